// VQ_DeviceOpen and VQ_DeviceClose on an RK220K: what the device receives, what the open reads
// into the driver's state, and how it treats a device that answers only in part.
#include "drivers/rk220k/rk220k_fixture.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Join;
using testing::LedWrite;
using testing::Out;
using testing::Strings;

// Opens and closes a simulated RK220K and compares the exact requests, the driver's state and the
// library's globals with what the device holds. A test attaches a scanner of a chosen firmware
// version, prepares its registers or makes a request fail, and then calls VQ_DeviceOpen; the
// preparation has to come first, because the open reads the device into the caches. Parameterized
// tests cover the firmware words, the stored image geometry and the states in which a close can
// happen. The requests below find the model and precede the driver's own.
const Strings kIdentification = {In(0x53, 4), In(0x53, 4), In(0x53, 1), In(0x50, 1)};

class Rk220kOpen : public testing::Rk220kTest {};

// The factory block: motor speed code 6, direction 0; LED levels C0 C1 C2 and D0 D1 D2.
TEST_F(Rk220kOpen, OpenSendsItsSettingsAndReadsTheConfigurationBack) {
    auto& fw = AttachRk220k(0xE5, 0x0B);
    // The first pair belongs to the stored image and the second to the one in RAM. The open sends
    // both back in 0x96 requests, the stored one marked by bit 15 of its first word: 0x8000 | 216.
    fw.state.print_geometry = {216, 300, 24, 384};
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);

    Strings caches(13, In(0xF0, 38));  // six ADC groups, threshold set 0, six LED levels
    // The order counts, since the lists are joined and compared position by position. The three
    // LED levels of a side are written one at a time, but each request carries all three, so the
    // same group is expected three times per side. Every one of these writes first reads the
    // 38-byte block, to keep the values it does not change.
    EXPECT_THAT(Seen(),
                ElementsAreArray(Join({
                    kIdentification,
                    {Out(0xC3), In(0x53, 1), In(0x50, 1), Out(0x74, 1), Out(0x70)},
                    {In(0xF0, 38), Out(0xF4, 6, 1)},  // motor direction 1
                    caches,
                    {Out(0xB6, 200)},
                    LedWrite(0, 0xC0, 0xC1, 0xC2), LedWrite(0, 0xC0, 0xC1, 0xC2),
                    LedWrite(0, 0xC0, 0xC1, 0xC2), LedWrite(1, 0xD0, 0xD1, 0xD2),
                    LedWrite(1, 0xD0, 0xD1, 0xD2), LedWrite(1, 0xD0, 0xD1, 0xD2),
                    {In(0xF0, 38), Out(0xF4, 6, 1), Out(0xBD, 10), Out(0xB5, 736, 960)},
                    {Out(0x9B, 2, 3), In(0x5B, 8), Out(0x96, 0x8000 | 216, 300), Out(0x96, 24, 384)},
                })));
    // Unlike every other model, the scanner is left on.
    EXPECT_EQ(g_scannerOn, 1);
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(g_imageDpi, 200);
    EXPECT_EQ(fw.state.model, 1);
    EXPECT_EQ(fw.state.restores, 1);
    EXPECT_EQ(fw.motor_dir(), 1);
}

TEST_F(Rk220kOpen, OpenFillsTheCachesFromTheDevice) {
    auto& fw = AttachRk220k();
    fw.set_channel(1, 2, {0x11, 0x22, 0x33, 0x44});
    fw.set_threshold(0, {1, 2, 3});
    // Set 1 gets other values than set 0, so a cache filled from the wrong set would show.
    fw.set_threshold(1, {7, 8, 9});
    fw.set_led(1, {0x55, 0x66, 0x77});
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);

    const auto& s = state();
    for (int side = 0; side < 2; ++side) {
        for (int ch = 0; ch < 3; ++ch) {
            const auto g = fw.channel(side, ch);
            EXPECT_EQ(s.adc_cache[side][ch], (AdcGroup{g[0], g[1], g[2], g[3]}))
                << "side " << side << " channel " << ch;
        }
    }
    // The loop compares the cache with the simulator's own values; this line ties one group to
    // literal numbers, so that side and channel cannot be swapped unnoticed.
    EXPECT_EQ(s.adc_cache[1][2], (AdcGroup{0x11, 0x22, 0x33, 0x44}));
    EXPECT_THAT(s.threshold_cache, ElementsAre(1, 2, 3));  // set 0 only
    EXPECT_THAT(s.led_cache[0], ElementsAre(0xC0, 0xC1, 0xC2));
    EXPECT_THAT(s.led_cache[1], ElementsAre(0x55, 0x66, 0x77));
    EXPECT_EQ(s.motor_speed_code, 6);
    // The factory block says direction 0; the 1 is what the open itself wrote before it filled the
    // caches.
    EXPECT_EQ(s.motor_dir, 1);
}

// Every word the driver serves, at and around the thresholds where its firmware changes.
struct WordCase {
    uint8_t major, minor;
    int usb_check_supported;
};

std::ostream& operator<<(std::ostream& os, const WordCase& c) {
    return os << std::hex << "0x" << (c.major << 8 | c.minor);
}

class Rk220kOpenByWord : public testing::Rk220kTest,
                         public ::testing::WithParamInterface<WordCase> {};

// The word is the major byte above the minor one: 0xE5 and 0x0B give 0xE50B, the first word with
// the USB check.
TEST_P(Rk220kOpenByWord, OpenTakesTheWordAndTheUsbCheckFromThisDevice) {
    const WordCase& c = GetParam();
    auto& fw = AttachRk220k(c.major, c.minor);
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(g_modelCode, TOLMARIX_MODEL_RK220K);
    EXPECT_EQ(state().firmware_word, c.major << 8 | c.minor);
    EXPECT_EQ(state().usb_check_supported, c.usb_check_supported);
    EXPECT_EQ(g_scannerOn, 1);

    bus.clear_transcript();
    if (c.usb_check_supported) {
        EXPECT_EQ(VQ_SetUsbCheck(), TOLMARIX_OK);
        EXPECT_EQ(fw.colour.usb_check_passed, true);
    } else {
        // Without the check the driver answers by itself, and nothing reaches the device.
        EXPECT_EQ(VQ_SetUsbCheck(), TOLMARIX_NOT_SUPPORTED);
        EXPECT_THAT(Seen(), ElementsAre());
    }
}

// 0xE4FF shows that the whole word is compared: its low byte is above 0x0B, yet the word lies
// below 0xE50B.
INSTANTIATE_TEST_SUITE_P(Words, Rk220kOpenByWord,
                         ::testing::Values(WordCase{0xE4, 0x00, 0}, WordCase{0xE4, 0xFF, 0},
                                           WordCase{0xE5, 0x0A, 0}, WordCase{0xE5, 0x0B, 1},
                                           WordCase{0xE5, 0x7F, 1}, WordCase{0xE5, 0x80, 1},
                                           WordCase{0xE5, 0xFF, 1}));

TEST_F(Rk220kOpen, AVersionByteThatDoesNotArriveCountsAsZero) {
    struct Case {
        uint8_t code;
        // Identification reads 0x53 three times and 0x50 once, so the driver's own reads are the
        // fourth and the second. A lost 0x53 clears the high byte and a lost 0x50 the low one;
        // both words fall below 0xE50B, which turns the USB check off.
        int nth;  // the driver's own read, after the interface's
        uint16_t word;
    } const cases[] = {{0x53, 4, 0x000B}, {0x50, 2, 0xE500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case starts from a reset library and a newly installed bus, so the state of the
        // case before cannot pass for a result of this open.
        testing::ResetLibrary();
        ASSERT_TRUE(bus.install());
        AttachRk220k(0xE5, 0x0B);
        FailNth(c.code, true, c.nth);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        EXPECT_EQ(state().firmware_word, c.word);
        EXPECT_EQ(state().usb_check_supported, 0);
    }
}

// The flash holds a print image when either value of its geometry is non-zero.
struct GeometryCase {
    uint16_t bytes_per_line, lines;
    int stored;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "bytes_per_line", c.bytes_per_line, "lines", c.lines,
                                   "stored", c.stored);
}

class Rk220kOpenGeometry : public testing::Rk220kTest,
                           public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(Rk220kOpenGeometry, StoredImageShowsInTheStatusReport) {
    const GeometryCase& c = GetParam();
    auto& fw = AttachRk220k();
    // The second pair stays non-zero in all rows, so the row with 0, 0 also proves that an image
    // in RAM does not count as a stored one.
    fw.state.print_geometry = {c.bytes_per_line, c.lines, 216, 10};
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(state().image_stored, c.stored);
    EXPECT_THAT(state().rom_image_info, ElementsAre(c.bytes_per_line, c.lines));
    EXPECT_THAT(state().ram_image_info, ElementsAre(216, 10));

    uint32_t status = 0;
    ASSERT_EQ(VQ_GetStatus(&status), TOLMARIX_OK);
    // Bit 31 reports the stored image.
    EXPECT_EQ(status, c.stored ? 0x80000000u : 0u);  // idle flags set: bits 0-3 reported clear
}

INSTANTIATE_TEST_SUITE_P(Rom, Rk220kOpenGeometry,
                         ::testing::Values(GeometryCase{0, 0, 0}, GeometryCase{24, 0, 1},
                                           GeometryCase{0, 1, 1}));

TEST_F(Rk220kOpen, GeometryThatCannotBeReadCountsAsNoStoredImage) {
    auto& fw = AttachRk220k();
    // The device does hold an image here; the failed read alone makes the driver treat the
    // geometry as zeros. The open still succeeds and sends both 0x96 requests, with zero sizes.
    fw.state.print_geometry = {216, 300, 216, 300};
    FailNth(0x5B, true, 1);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto seen = Seen();
    EXPECT_THAT(Strings(seen.end() - 2, seen.end()),
                ElementsAre(Out(0x96, 0x8000, 0), Out(0x96, 0, 0)));
    EXPECT_EQ(state().image_stored, 0);
    EXPECT_THAT(state().rom_image_info, ElementsAre(0, 0));
}

TEST_F(Rk220kOpen, FailedDeviceCheckAnswers4AndSendsNothingMore) {
    AttachRk220k();
    // 0xC3 comes right after identification and before the version bytes are read, which is why
    // the firmware word is still 0 and the scanner not yet on.
    FailNth(0xC3, false, 1);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().back(), Out(0xC3));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(state().firmware_word, 0);

    // The link stayed open; the close switches the LED off and nothing else.
    bus.clear_transcript();
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x83, 0x0F)));
    EXPECT_EQ(bus.open_handles(), 0);
}

TEST_F(Rk220kOpen, DeviceThatRefusesTheConfigurationStillOpensWithTheCachesAsTheyWere) {
    AttachRk220k();
    // A full open reads the block 21 times, so 1000 failures outlast it.
    FailRequest(0xF0, true, 1000);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto seen = Seen();
    // Nothing that needs the block is sent: no motor, LED or store request.
    for (const char* code : {"OUT F4", "OUT F6", "OUT F7", "OUT 71"})
        EXPECT_THAT(seen, ::testing::Not(::testing::Contains(::testing::StartsWith(code))));
    EXPECT_THAT(seen, ::testing::Contains(Out(0xB5, 736, 960)));
    // A newly constructed state holds the values from before any open, which the caches must still
    // equal.
    const rk220k::Rk220kState loaded;
    EXPECT_EQ(state().adc_cache, loaded.adc_cache);
    EXPECT_EQ(state().led_cache, loaded.led_cache);
    EXPECT_EQ(state().threshold_cache, loaded.threshold_cache);
    EXPECT_EQ(state().motor_dir, 0);
    EXPECT_EQ(g_scannerOn, 1);
}

// The close ends the USB check and stops the motor only while the scanner is on, and always
// switches the LED off; VQ_DeviceClose then closes the link.
struct CloseCase {
    const char* name;
    uint8_t minor;
    bool switch_off_first;
    Strings sent;
};

std::ostream& operator<<(std::ostream& os, const CloseCase& c) { return os << c.name; }

class Rk220kClose : public testing::Rk220kTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Rk220kClose, CloseSwitchesTheScannerOffAndClosesTheLink) {
    const CloseCase& c = GetParam();
    auto& fw = OpenRk220k(0xE5, c.minor);
    if (c.switch_off_first) {
        ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
        bus.clear_transcript();
    }
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(c.sent));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(fw.state.led, 0x0F);
    EXPECT_EQ(bus.open_handles(), 0);
}

// 0x32 ends the USB check, 0x82 stops the motor and 0x83 with 0x0F puts the LED out. With the
// scanner already off, just the LED request remains.
INSTANTIATE_TEST_SUITE_P(
    States, Rk220kClose,
    ::testing::Values(
        CloseCase{"scanner on", 0x0B, false, {Out(0x32), Out(0x82), Out(0x83, 0x0F)}},
        // Firmware without the check takes its end all the same.
        CloseCase{"scanner on, no USB check", 0x0A, false, {Out(0x32), Out(0x82), Out(0x83, 0x0F)}},
        CloseCase{"scanner off", 0x0B, true, {Out(0x83, 0x0F)}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(Rk220kOpen, ReopenAfterCloseReadsTheDeviceAgain) {
    auto& fw = OpenRk220k(0xE5, 0x0B);
    ASSERT_EQ(VQ_SetColorLedBright(0, 1, 0x42), TOLMARIX_OK);
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    // The device changes while the link is closed. The open writes its cached LED levels back, so
    // a cache left over with 0x42 would overwrite these three values; the checks on both the cache
    // and the device rule that out.
    fw.set_led(1, {0x01, 0x02, 0x03});
    bus.clear_transcript();

    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_THAT(state().led_cache[1], ElementsAre(0x01, 0x02, 0x03));
    EXPECT_THAT(fw.led(1), ElementsAre(0x01, 0x02, 0x03));
    EXPECT_EQ(g_scannerOn, 1);
}

}  // namespace
}  // namespace tolmarix
