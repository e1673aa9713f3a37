// The LV800 family's open, a row per model: what the device receives on each firmware the open
// tells apart, what the driver keeps from it, and where a failing step ends it; beside them
// each model's own quirks (the LV800's resolution and scanner off, the LV800N's messages).
#include <algorithm>
#include <cstdio>
#include <optional>

#include "drivers/lv800/lv800_open.h"
#include "drivers/lv800/lv800_requests.h"
#include "drivers/lv800_family/lv800_family_fixture.h"
#include "drivers/lv800n/lv800n_open.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// The requests of the driver's own open: from its device check on.
Strings OpenRequests(const Strings& sent) {
    // Requests sent before the device check are dropped, so setup traffic does not count. With no
    // 0xC3 in the transcript the search ends at sent.end(), the result is empty, and the
    // comparison fails instead of reading past the end.
    const auto from = std::find(sent.begin(), sent.end(), Out(0xC3));
    return {from, sent.end()};
}

// The first list is taken by value, so the shared constants below are copied and stay as they are.
// Nested calls read left to right in sending order.
Strings Then(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What every LV800 open sends before the firmware-dependent steps, with the factory block's
// motor speed 5 and LED 200 (0xC8) in the direction write.
const Strings kLv800OpenStart = {Out(0xC3),    Out(0x74, 0), Out(0x70),         In(0x52, 16),
                                 Out(0x65, 5, 0xC801),       Out(0xB6, 200),    In(0x53, 1),
                                 In(0x50, 1),  In(0x52, 16), Out(0x65, 9, 0xC801)};
// The reads 0x54 and 0x56 fill usb_speed and pixel_format in the driver's state; the 150 is the
// value OpenKeeps finds again in the device's rdelay.
const Strings kLv800Tail = {In(0x54, 1), In(0x56, 1), Out(0xBE, 150)};
// The open does not stop on a failure of these two reads. The last two requests are the ones a
// scanner off sends, which is why a completed open ends with g_scannerOn at 0.
const Strings kLv800AdcReadsAndOff = {In(0x52, 16), In(0x52, 16), Out(0x82), Out(0x83, 0)};
// At speed index 9 the table's margins are the same two numbers, so rows for the table words use
// this constant twice, once for each pair.
const Strings kFixedMargins = {Out(0xB5, 350, 100)};

// A row spells out just the middle part. For 0xB600 that is 10 opening requests, 1 margin pair, 3
// of the tail and 4 at the end, 18 in all; the geometry read and its two writes make it 21 for
// 0xB706.
Strings Lv800OpenSteps(const Strings& middle) {
    return Then(Then(kLv800OpenStart, middle), kLv800AdcReadsAndOff);
}

// The LV800N's open is the same on every word; with the factory block's motor speed 5 and LED
// 200 in the direction write, and the load-time speed index 6 after it.
const Strings kLv800nOpen = {
    Out(0xC3),    In(0x53, 1),  In(0x50, 1),    Out(0x74, 0),         Out(0x70),
    In(0x52, 16), Out(0x65, 5, 0xC801),         In(0x52, 16),         Out(0x65, 6, 0xC801),
    Out(0xB6, 200),             Out(0xB5, 100, 200),                  In(0x53, 1),
    In(0x54, 1),  In(0x56, 1),  Out(0xBE, 150), In(0x52, 16),         In(0x52, 16),
    In(0x52, 16), Out(0x82),    Out(0x83, 0)};

// One firmware word with the geometry planted in the device, the full request sequence it must
// cause, and what the driver's state must hold afterwards.
struct OpenCase {
    const FamilyModel* model;
    const char* name;
    uint16_t word;
    sim::PrintGeometry geometry;  // what the device holds
    Strings requests;
    std::optional<lv800::PrintImageGeometry> image0;  // kept from the device, where it reads it
    // Expected image_stored: 1 for a geometry such as 24 x 300, 0 when the device reports 0 x 0.
    // Left empty on the LV800N's rows, which skips the check.
    std::optional<uint8_t> stored;
    // GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class OpenOnFirmware : public Lv800FamilyTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // Selects the row's model before the body runs, so one body serves both drivers.
    void SetUp() override { Use(*GetParam().model); }
};

TEST_P(OpenOnFirmware, SendsTheStepsOfItsWordAndKeepsWhatItFinds) {
    const OpenCase& c = GetParam();
    // The geometry has to be in the device before the open, because the words above 0xB705 read it
    // during the open.
    AddLv800(c.word).state.print_geometry = c.geometry;
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    // Order and count both matter here: an extra, missing or swapped request fails the row.
    EXPECT_THAT(OpenRequests(Sent()), ElementsAreArray(c.requests));
    EXPECT_EQ(state().fw_word, c.word);
    if (c.image0) {
        EXPECT_EQ(state().print_images[0], *c.image0);
    }
    if (c.stored) {
        EXPECT_EQ(state().image_stored, *c.stored);
    }
    // The open switches the scanner on for its own requests and must switch it off again before it
    // returns successfully.
    EXPECT_EQ(g_scannerOn, 0);
}

// The words sit on both sides of the limits, such as 0xB705 and 0xB706 or 0xB306 and 0xB307, so a
// limit moved by one gives a row the wrong sequence. In the geometry writes, bit 15 marks the ROM
// image: 24 is 0x0018 and goes out as 0x8018, while the RAM width 12 goes out unchanged.
INSTANTIATE_TEST_SUITE_P(
    Words, OpenOnFirmware,
    ::testing::Values(
        // LV800: below the table words only the fixed margins go out.
        OpenCase{&kLv800Model, "Lv800_B600", 0xB600, {}, Lv800OpenSteps(Then(kFixedMargins, kLv800Tail)),
                 lv800::PrintImageGeometry{24, 192}, 1},
        // The table words send the speed's margins (350, 100 at index 9), then the fixed pair.
        OpenCase{&kLv800Model, "Lv800_B702", 0xB702, {},
                 Lv800OpenSteps(Then(Then(kFixedMargins, kFixedMargins), kLv800Tail)),
                 lv800::PrintImageGeometry{24, 192}, 1},
        // Up to 0xB705 the geometry is not asked for: the load-time 24 x 192 counts as stored.
        OpenCase{&kLv800Model, "Lv800_B705", 0xB705, {},
                 Lv800OpenSteps(Then(Then(kFixedMargins, kFixedMargins), kLv800Tail)),
                 lv800::PrintImageGeometry{24, 192}, 1},
        // Above it the device's geometry is read and sent back, ROM with bit 15.
        OpenCase{&kLv800Model, "Lv800_B706Empty", 0xB706, {0, 0, 0, 0},
                 Lv800OpenSteps(Then(Then(kFixedMargins, kLv800Tail),
                                {In(0x5B, 8), Out(0x96, 0x8000, 0), Out(0x96, 0, 0)})),
                 lv800::PrintImageGeometry{0, 0}, 0},
        OpenCase{&kLv800Model, "Lv800_B7FFStored", 0xB7FF, {24, 300, 12, 40},
                 Lv800OpenSteps(Then(Then(kFixedMargins, kLv800Tail),
                                {In(0x5B, 8), Out(0x96, 0x8018, 300), Out(0x96, 12, 40)})),
                 lv800::PrintImageGeometry{24, 300}, 1},
        // LV800N: plain words and the long-delay words (0xB201, 0xB307 and up).
        OpenCase{&kLv800nModel, "Lv800n_B200", 0xB200, {}, kLv800nOpen, {}, {}},
        OpenCase{&kLv800nModel, "Lv800n_B201", 0xB201, {}, kLv800nOpen, {}, {}},
        OpenCase{&kLv800nModel, "Lv800n_B306", 0xB306, {}, kLv800nOpen, {}, {}},
        OpenCase{&kLv800nModel, "Lv800n_B307", 0xB307, {}, kLv800nOpen, {}, {}},
        OpenCase{&kLv800nModel, "Lv800n_B3FF", 0xB3FF, {}, kLv800nOpen, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the open keeps of the device, per model: the speed index it leaves (the LV800's table
// speed 9, the LV800N's load-time 6) and the margins it sends.
struct KeptCase {
    const FamilyModel* model;
    const char* name;
    uint16_t word;
    // Planted in the device and expected back as pixel_format. The rows use different values, 1
    // and 2, so a constant in the driver could not satisfy both.
    uint8_t pixel_size;
    uint8_t motor_speed;
    // In the order of the 0xB5 request's two arguments.
    std::array<uint16_t, 2> margin;
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

class OpenKeeps : public Lv800FamilyTest, public ::testing::WithParamInterface<KeptCase> {
protected:
    void SetUp() override { Use(*GetParam().model); }
};

TEST_P(OpenKeeps, TheDeviceParametersAndLeavesTheScannerOff) {
    const KeptCase& c = GetParam();
    sim::Lv800Scanner& device = AddLv800(c.word);
    // Set before the open, so finding 0x11 in the driver's state shows that it came from the
    // device.
    device.state.usb_speed = 0x11;
    device.state.pixel_size = c.pixel_size;
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const lv800::Lv800State& s = state();
    // The first 0x65 write carries the factory block's speed 5; the second carries the index
    // expected here, 9 or 6, and that one stays.
    EXPECT_EQ(s.motor_speed, c.motor_speed);
    EXPECT_EQ(s.motor_dir, 1);
    EXPECT_EQ(s.usb_speed, 0x11);
    EXPECT_EQ(s.pixel_format, c.pixel_size);
    // Bytes 0 to 3 of the block become side0 and bytes 8 to 11 config. Bytes 4 to 7 are checked as
    // side1 in the LV800N's own test.
    const auto block = sim::Lv800Scanner::FactoryBlock();
    EXPECT_EQ(s.adc.side0, (lv800::AdcGroupBytes{block[0], block[1], block[2], block[3]}));
    EXPECT_EQ(s.adc.config, (lv800::AdcGroupBytes{block[8], block[9], block[10], block[11]}));
    EXPECT_EQ(device.state.margin, c.margin);
    EXPECT_EQ(device.state.rdelay, 150);
    EXPECT_EQ(g_scannerOn, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Models, OpenKeeps,
    ::testing::Values(KeptCase{&kLv800Model, "Lv800", 0xB703, 1, 9, {350, 100}},
                      KeptCase{&kLv800nModel, "Lv800n", 0xB300, 2, 6, {100, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each step that can fail ends the open right there with the model's status for it, the
// scanner left switched on.
struct FailingStep {
    const FamilyModel* model;
    const char* name;
    uint16_t word;
    uint8_t code;
    // True for a read from the device, false for a write to it.
    bool in;
    // Counts requests with the same code and direction, since some repeat within one open. On the
    // LV800N the 0x52 reads number five: the first serves the direction write, the second the
    // speed write, the third the ADC config, and the fifth the second ADC group.
    int nth;
    int status;
    std::string last_sent;
    friend void PrintTo(const FailingStep& c, std::ostream* os) { *os << c.name; }
};

class OpenFailure : public Lv800FamilyTest, public ::testing::WithParamInterface<FailingStep> {
protected:
    void SetUp() override { Use(*GetParam().model); }
};

TEST_P(OpenFailure, EndsTheOpenAtTheFailingStepWithTheScannerLeftOn) {
    const FailingStep& c = GetParam();
    // Prepares the device without opening it and leaves the scanner off, so a g_scannerOn of 1 at
    // the end is the open's own doing.
    OpenLv800(c.word, false);
    FailNth(c.code, c.in, c.nth);
    // Calls the model's entry directly, so the status compared is the driver's own.
    EXPECT_EQ(model().device_open(), c.status);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // sent.
    ASSERT_FALSE(Sent().empty());
    // The failing request is itself recorded and must be the last one. No 0x82 or 0x83 follows it,
    // which is why the scanner stays on.
    EXPECT_EQ(Sent().back(), c.last_sent);
    EXPECT_EQ(g_scannerOn, 1);
}

constexpr const FamilyModel* kLv800Row = &kLv800Model;
constexpr const FamilyModel* kLv800nRow = &kLv800nModel;

// The LV800 answers 4 at every step listed. The LV800N answers 99 for the model, resolution and
// ADC steps and 4 for the others. The LV800 rows use 0xB600 because it sends a single margin pair;
// on a table word the first 0xB5 would be the speed table's, whose failure does not end the open.
INSTANTIATE_TEST_SUITE_P(
    Steps, OpenFailure,
    ::testing::Values(
        FailingStep{kLv800Row, "Lv800_DeviceCheck", 0xB600, 0xC3, false, 1, 4, Out(0xC3)},
        FailingStep{kLv800Row, "Lv800_Model", 0xB600, 0x74, false, 1, 4, Out(0x74, 0)},
        FailingStep{kLv800Row, "Lv800_DefaultSetting", 0xB600, 0x70, false, 1, 4, Out(0x70)},
        FailingStep{kLv800Row, "Lv800_DirectionRead", 0xB600, 0x52, true, 1, 4, In(0x52, 16)},
        FailingStep{kLv800Row, "Lv800_DirectionWrite", 0xB600, 0x65, false, 1, 4,
                    Out(0x65, 5, 0xC801)},
        FailingStep{kLv800Row, "Lv800_Dpi", 0xB600, 0xB6, false, 1, 4, Out(0xB6, 200)},
        FailingStep{kLv800Row, "Lv800_Major", 0xB600, 0x53, true, 1, 4, In(0x53, 1)},
        FailingStep{kLv800Row, "Lv800_Minor", 0xB600, 0x50, true, 1, 4, In(0x50, 1)},
        FailingStep{kLv800Row, "Lv800_SpeedWrite", 0xB600, 0x65, false, 2, 4,
                    Out(0x65, 9, 0xC801)},
        FailingStep{kLv800Row, "Lv800_Margins", 0xB600, 0xB5, false, 1, 4, Out(0xB5, 350, 100)},
        FailingStep{kLv800Row, "Lv800_UsbSpeed", 0xB600, 0x54, true, 1, 4, In(0x54, 1)},
        FailingStep{kLv800Row, "Lv800_PixelFormat", 0xB600, 0x56, true, 1, 4, In(0x56, 1)},
        FailingStep{kLv800Row, "Lv800_RDelay", 0xB600, 0xBE, false, 1, 4, Out(0xBE, 150)},
        FailingStep{kLv800nRow, "Lv800n_DeviceCheck", 0xB300, 0xC3, false, 1, 4, Out(0xC3)},
        FailingStep{kLv800nRow, "Lv800n_Major", 0xB300, 0x53, true, 1, 4, In(0x53, 1)},
        FailingStep{kLv800nRow, "Lv800n_Minor", 0xB300, 0x50, true, 1, 4, In(0x50, 1)},
        FailingStep{kLv800nRow, "Lv800n_Model", 0xB300, 0x74, false, 1, 99, Out(0x74, 0)},
        FailingStep{kLv800nRow, "Lv800n_DefaultSetting", 0xB300, 0x70, false, 1, 4, Out(0x70)},
        FailingStep{kLv800nRow, "Lv800n_Direction", 0xB300, 0x65, false, 1, 4,
                    Out(0x65, 5, 0xC801)},
        FailingStep{kLv800nRow, "Lv800n_Speed", 0xB300, 0x52, true, 2, 4, In(0x52, 16)},
        FailingStep{kLv800nRow, "Lv800n_Dpi", 0xB300, 0xB6, false, 1, 99, Out(0xB6, 200)},
        FailingStep{kLv800nRow, "Lv800n_Margins", 0xB300, 0xB5, false, 1, 4,
                    Out(0xB5, 100, 200)},
        FailingStep{kLv800nRow, "Lv800n_MajorAgain", 0xB300, 0x53, true, 2, 4, In(0x53, 1)},
        FailingStep{kLv800nRow, "Lv800n_UsbSpeed", 0xB300, 0x54, true, 1, 4, In(0x54, 1)},
        FailingStep{kLv800nRow, "Lv800n_PixelFormat", 0xB300, 0x56, true, 1, 4, In(0x56, 1)},
        FailingStep{kLv800nRow, "Lv800n_RDelay", 0xB300, 0xBE, false, 1, 4, Out(0xBE, 150)},
        FailingStep{kLv800nRow, "Lv800n_AdcConfig", 0xB300, 0x52, true, 3, 99, In(0x52, 16)},
        FailingStep{kLv800nRow, "Lv800n_AdcGroup1", 0xB300, 0x52, true, 5, 99, In(0x52, 16)}),
    [](const auto& info) { return std::string(info.param.name); });

using FamilyOpen = EachFamilyModel;

// Capture starts once the device is added, so the text compared is what the open itself prints.
TEST_P(FamilyOpen, PrintsNothingWhileTheLogSwitchIsOff) {
    AddLv800(model().word);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_P(FamilyOpen, ReportsTheModelsVersionText) {
    OpenLv800(model().word);
    EXPECT_STREQ(VQ_GetLibVer(), model().version);
}

INSTANTIATE_TEST_SUITE_P(Models, FamilyOpen, ::testing::Values(kLv800Row, kLv800nRow),
                         FamilyModelName);

// ---- the LV800's own -----------------------------------------------------------------------------

using Lv800Open = Lv800FamilyTest;

// The direction and speed writes carry LED 200, so the LED at 0 shows that the closing requests
// took effect after them.
TEST_F(Lv800Open, LeavesTheDeviceAt200DpiWithTheMotorAndLedOff) {
    sim::Lv800Scanner& device = AddLv800(0xB703);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(device.state.dpi, 200);
    EXPECT_FALSE(device.state.motor_running);
    EXPECT_EQ(device.state.led, 0);
}

// Neither the close nor the next open may reset the whole state. Values set between opens, here
// 640 and 17, would otherwise be lost on every reconnect.
TEST_F(Lv800Open, AnOpenAfterACloseRenewsOnlyWhatItsStepsWrite) {
    OpenLv800(0xB706);
    lv800::g_lv800.line_number = 640;
    lv800::g_lv800.led_bright = 17;
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(lv800::g_lv800.line_number, 640);
    EXPECT_EQ(lv800::g_lv800.led_bright, 17);
}

// Steps whose results the open does not look at.
TEST_F(Lv800Open, GoesOnPastTheSpeedTableMarginsTheGeometryAndTheAdcReads) {
    OpenLv800(0xB702, false);
    FailNth(0xB5, false, 1);  // the speed table's pair; the fixed pair follows
    EXPECT_EQ(model().device_open(), TOLMARIX_OK);

    // The second half needs a word above 0xB705, because lower words never send the geometry read
    // 0x5B.
    OpenLv800(0xB706, false);
    // The device holds 24 x 100 and the load-time value is 24 x 192. The 0 x 0 expected below can
    // come from neither, so a failed read must leave an empty geometry.
    scanner().state.print_geometry = {24, 100, 24, 100};
    FailNth(0x5B, true, 1);
    // The first two 0x52 reads belong to the direction and speed writes, where a failure ends the
    // open; the third is the first of the two closing ADC reads.
    FailNth(0x52, true, 3);
    EXPECT_EQ(model().device_open(), TOLMARIX_OK);
    EXPECT_EQ(lv800::g_lv800.print_images[0], (lv800::PrintImageGeometry{0, 0}));
    EXPECT_EQ(lv800::g_lv800.image_stored, 0);
    EXPECT_EQ(Sent().back(), Out(0x83, 0));
    EXPECT_EQ(g_scannerOn, 0);
}

// The new resolution is kept despite the error, so g_imageDpi can differ from what the device
// uses. The LV800N leaves it alone in the same case.
TEST_F(Lv800Open, TheResolutionRequestSetsTheResolutionEvenWhenItFails) {
    OpenLv800();
    FailNth(0xB6, false, 1);
    EXPECT_EQ(lv800::LV800_KM_SetDPI(300, lv800::g_lv800), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_imageDpi, 300);
}

TEST_F(Lv800Open, ScannerOffSendsNothingWhenTheScannerIsAlreadyOff) {
    OpenLv800(0xB702, false);
    EXPECT_EQ(lv800::LV800_ScannerOff(lv800::g_lv800), TOLMARIX_OK);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Lv800Open, TheStatusNeedsARecordAndTheScannerOnAndPrintsNothing) {
    AddLv800();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    // The scanner is already off at this point, yet the answer is out of range: the null check
    // comes before the scanner check.
    EXPECT_EQ(VQ_GetStatus(nullptr), TOLMARIX_OUT_OF_RANGE);
    uint32_t status = 0;
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// ---- the LV800N's own ----------------------------------------------------------------------------

class Lv800nOpen : public Lv800FamilyTest {
protected:
    void SetUp() override { Use(kLv800nModel); }
    // The state shared with the LV800 sits in base; line_number and hold are read from the
    // LV800N's own part.
    lv800n::Lv800nState& driver() { return lv800n::g_lv800n; }
};

TEST_F(Lv800nOpen, KeepsTheSecondAdcGroupAndTheBlocksSpeedAndDirectionNoImageStored) {
    sim::Lv800Scanner& device = AddLv800(0xB300);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const lv800::Lv800State& s = driver().base;
    const auto block = sim::Lv800Scanner::FactoryBlock();
    EXPECT_EQ(s.adc.side1, (lv800::AdcGroupBytes{block[4], block[5], block[6], block[7]}));
    // The block arrived with speed 5; the second 0x65 write replaced it with the load-time index 6
    // in the device as well.
    EXPECT_EQ(device.state.current.adc[12], 6);  // Scan_motor_speed
    EXPECT_EQ(device.state.current.adc[14], 1);  // Scan_motor_dir
    EXPECT_EQ(s.image_stored, 0);
}

// A failing resolution request answers 99 and leaves the image resolution as it was.
TEST_F(Lv800nOpen, AFailedResolutionRequestAnswers99AndLeavesTheResolution) {
    OpenLv800(0xB300);
    FailNth(0xB6, false, 1);
    g_imageDpi = 200;
    EXPECT_EQ(model().device_open(), 99);
    EXPECT_EQ(g_imageDpi, 200);
}

TEST_F(Lv800nOpen, ScannerOnAndOffTellWhenTheyHaveNothingToDo) {
    AddLv800(0xB300);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    // Drops the open's requests, so the empty list expected below speaks for the scanner off
    // alone.
    bus.clear_transcript();

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(lv800n::LV800N_ScannerOff(driver()), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Scanner is already closed\n");
    EXPECT_THAT(Sent(), IsEmpty());
    // This first call really switches the scanner on and runs outside the capture. The second one
    // finds it on and prints the message, which is compared letter for letter.
    EXPECT_EQ(lv800n::LV800N_ScannerOn(driver()), TOLMARIX_OK);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(lv800n::LV800N_ScannerOn(driver()), TOLMARIX_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Scanner is alreadly opened\n");
    EXPECT_EQ(g_scannerOn, 1);
}

TEST_F(Lv800nOpen, WithTheLogSwitchOnTheOpenTellsItsFirmwareReadsAndAFailedAdcRead) {
    OpenLv800(0xB300, false);
    lv800::LV800_EnableLog(driver().base);
    // The fifth 0x52 read is the second ADC group, near the end of the open, so the messages of
    // the earlier firmware reads are printed first. The major version shows twice because the open
    // reads 0x53 twice.
    FailNth(0x52, true, 5);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(model().device_open(), 99);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LV800N_KM_GetFirmwareMajorVersion : succeeded\n"
              "LV800N_KM_GetFirmwareMinorVersion : succeeded\n"
              "LV800N_KM_GetFirmwareMajorVersion : succeeded\n"
              "LV800N_KM_GetAdcParam1 : failure in getting the option.\n");
    // Both failures are armed together but hit different opens. The first open ends at its 0x53
    // read and never reaches 0x70, so that failure waits for the second open.
    FailNth(0x53, true, 1);
    FailNth(0x70, false, 1);
    ::testing::internal::CaptureStdout();
    // The failed open above left the scanner on, and so does this one, so both outputs begin with
    // the message that the scanner is already open.
    EXPECT_EQ(model().device_open(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(model().device_open(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Scanner is alreadly opened\n"
              "LV800N_KM_GetFirmwareMajorVersion : Failure\n"
              "Scanner is alreadly opened\n"
              "LV800N_KM_GetFirmwareMajorVersion : succeeded\n"
              "LV800N_KM_GetFirmwareMinorVersion : succeeded\n"
              "LV800N_KM_DefaultSetting : failure in setting option\n");
}

// Code that relies on g_motorRunning cannot take a scanner off as clearing it: the stop requests
// go out and g_scannerOn falls to 0, but the flag keeps its 1.
TEST_F(Lv800nOpen, ScannerOffStopsTheMotorWithoutTouchingTheMotorRunningFlag) {
    OpenLv800(0xB300);
    g_motorRunning = 1;
    EXPECT_EQ(lv800n::LV800N_ScannerOff(driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x82), Out(0x83, 0)));
    EXPECT_EQ(g_motorRunning, 1);
    EXPECT_EQ(g_scannerOn, 0);
}

TEST_F(Lv800nOpen, AnOpenAfterACloseRenewsOnlyWhatItsStepsWrite) {
    OpenLv800(0xB300);
    // Both values are set through the exported calls and read back from the driver's state after
    // the close and the second open.
    ASSERT_EQ(VQ_SetLineNumber(640), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().line_number, 640u);
    EXPECT_EQ(driver().hold, 1);
}

// The driver does send the resolution request 0xB6 within its open, but the exported call is
// refused before anything reaches the device.
TEST_F(Lv800nOpen, HasNoResolutionOperation) {
    OpenLv800(0xB300);
    EXPECT_EQ(VQ_SetImageDPI(200), TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
