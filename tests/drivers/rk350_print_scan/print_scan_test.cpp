// The print and scan of the RK350 and the RK370XE through VQ_TphScanBuf: the print's preparation,
// the start with the caller's byte and the corrected length, the resolution set again and the
// ADC configuration written back around the start, the image in the caller's record, and the
// failures that stop it before the scan or after.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/connection_state.h"
#include "drivers/rk350/rk350_print_scan.h"
#include "drivers/rk350/rk350_settings.h"
#include "drivers/rk370xe/rk370xe_print.h"
#include "drivers/rk370xe/rk370xe_state.h"
#include "sim/firmware/print_head.h"
#include "tests/drivers/rk350_scan/rk350_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::CallerRecord;
using testing::In;
using testing::Join;
using testing::Out;
using testing::Pause;
using testing::PatternSheet;
using testing::Strings;

constexpr int kLines = 40;

struct Model {
    const char* name;
    uint16_t word;
    bool rk370xe;
};
constexpr Model kRk350{"RK350", 0xF113, false};
constexpr Model kRk370xe{"RK370XE", 0xF200, true};

void PrintTo(const Model& m, std::ostream* os) { *os << m.name; }

class PrintScan : public testing::Rk350ScanTest, public ::testing::WithParamInterface<Model> {
protected:
    const Model& model() const { return GetParam(); }
    rk350::Rk350State& state() { return model().rk370xe ? rk370xe::g_rk370xe : driver(); }

    // The model holding a sheet at the resolution, line number 40, with a RAM image of 40 lines
    // of its head recorded in the driver.
    void Prepare(uint32_t dpi = 300) {
        auto& s = Ready(model().word, PatternSheet(kLines), dpi, kLines);
        ASSERT_EQ(g_modelCode, model().rk370xe ? 3 : 1);
        s.insert_sheet();
        line_bytes_ = model().rk370xe ? 216 : 24;
        state().print_geometry = {line_bytes_, 100, line_bytes_, kLines};
        bus.clear_transcript();
    }

    // What the device receives for a step, run on its own.
    Strings Sequence(const std::function<void()>& step) {
        bus.clear_transcript();
        step();
        const Strings seen = Seen();
        bus.clear_transcript();
        return seen;
    }

    // The head preparation of a print and scan, with the pauses around it.
    Strings HeadPreparation() const {
        if (model().rk370xe)
            return {Pause(200), Pause(200), Out(0xC0, 10), Out(0x87), Pause(200)};
        return {Pause(200), Out(0xC0, 10), Out(0x87), Pause(200), Pause(200)};
    }

    // The RAM image of 40 lines loaded for printing between the two sheet checks.
    Strings PrintPreparation() const {
        return {In(0x51, 4), Out(0x96, static_cast<uint16_t>(line_bytes_), kLines),
                Out(0x91, 0, 7), Out(0xB4, static_cast<uint16_t>(line_bytes_ * kLines), 0x4000),
                Out(0x9B, 2, 3), In(0x51, 4)};
    }

    // The LED brightness (and the RK350's motor speed code) the print and scan sends before it
    // scans.
    Strings LedAndSpeed() {
        return Sequence([this] {
            rk350::RK350_SetLedBright(state().led_bright, state());
            if (!model().rk370xe) rk350::RK350_SetMotorSpeed(state().motor_speed_code, state());
        });
    }

    std::vector<sim::Request> Starts() const { return RequestsOf(0x8A, true); }

    int32_t line_bytes_ = 24;
};

// The whole sequence: the preparation of a print, the LED, the resolution switched to 300 DPI
// and the configuration written back before the start, the start with the caller's byte, image
// and corrected length, the caller's resolution and the configuration again, the head raised.
TEST_P(PrintScan, PrintsTheStoredImageWhileTheCallersRecordTakesTheScan) {
    Prepare(300);
    const Strings led_speed = LedAndSpeed();
    const Strings resolution = Sequence([] { VQ_SetImageDPI(300); });
    const Strings config = {Out(0xF3, 0x4001, 0xDCDC), Out(0x71)};
    CallerRecord record(2592, kLines);

    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAreArray(Join({HeadPreparation(), PrintPreparation(), led_speed,
                                               resolution, {In(0xF0, 20)}, config,
                                               {In(0x8A, 2, 0x0308, 565)}, resolution, config,
                                               {Out(0x8B)}})));
    EXPECT_EQ(record.image.width, 2592);
    EXPECT_EQ(record.image.height, kLines);
    EXPECT_EQ(record.image.bits, 8);
    EXPECT_EQ(record.rows(), ExpectedRows(kLines));
    EXPECT_TRUE(record.guard_intact());
    EXPECT_FALSE(scanner().state.head_down);
    EXPECT_EQ(g_imageDpi, 300);
}

// The device streams at the resolution it holds when the host reads: the caller's, set again
// before the read, so the rows arrive as wide as the reader takes them.
TEST_P(PrintScan, TheImageComesAtTheCallersResolution) {
    Prepare(200);
    CallerRecord record(2592, kLines);
    ASSERT_EQ(VQ_TphScanBuf(&record.image, 0, 500, 0), TOLMARIX_OK);
    EXPECT_EQ(g_imageDpi, 200);
    EXPECT_EQ(scanner().state.dpi, 200);
    EXPECT_EQ(record.image.width, 1728);
    EXPECT_EQ(record.image.height, kLines);
    EXPECT_EQ(record.rows(), ExpectedRows(kLines));
}

// The scan by itself, as the print and scan calls it: the field in bits 4 to 7, the HV bit as
// given; 6 with the scanner off and 15 while the motor runs, nothing sent.
TEST_P(PrintScan, TheScanWhilePrintingCarriesItsFieldAndRefusesWhenItCannotScan) {
    Prepare(300);
    const auto scan = [this](ScanImage* record) {
        return model().rk370xe
                   ? rk370xe::RK370XE_ScanWhilePrinting(record, 5, 1, 1, 77, 0x12)
                   : rk350::RK350_ScanWhilePrinting(record, 5, 1, 1, 77, 0x12, rk350::kRk350Variant,
                                                    driver());
    };
    CallerRecord record(2592, kLines);
    g_useHold = 1;
    ASSERT_EQ(scan(&record.image), TOLMARIX_OK);
    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].value, 0x125E);
    EXPECT_EQ(starts[0].index, 77);
    EXPECT_EQ(record.rows(), ExpectedRows(kLines));
    EXPECT_THAT(Seen(), Not(Contains(Out(0x8B))));  // the scan leaves the head to its caller

    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(scan(&record.image), TOLMARIX_MOTOR_RUNNING);
    g_scannerOn = 0;
    EXPECT_EQ(scan(&record.image), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, PrintScan, ::testing::Values(kRk350, kRk370xe),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the start request -----------------------------------------------------------------------

struct StartCase {
    const char* name;
    uint32_t image;
    uint32_t length;
    uint32_t value;
    uint8_t hold;
    bool hv;
    uint16_t wvalue;
    uint16_t windex;
};

const StartCase kStartCases[] = {
    {"RamImageValue3", 1, 1000, 3, 0, false, 0x0308, 565},
    {"HoldTwoSendsTheHoldBit", 1, 1000, 3, 2, false, 0x030A, 565},
    {"HeldWithHv", 1, 1000, 3, 1, true, 0x030E, 565},
    {"HvIgnoredWithoutHold", 0, 1000, 0, 0, true, 0x0000, 565},
    {"RomImage", 0, 199, 0xFF, 0, false, 0xFF00, 0},
    {"AnyOtherImageIsTheRamImage", 2, 200, 1, 0, false, 0x0108, 66},
    {"Length1900", 1, 1900, 0, 0, false, 0x0008, 1169},
    {"NegativeLength", 1, static_cast<uint32_t>(-500), 0, 0, false, 0x0008, 0},
};

class PrintScanStart : public PrintScan {};

// wValue carries the caller's byte, the image, the HV flag (held scans only) and the hold bit;
// wIndex the corrected length. The use-hold value is as before afterwards, and a held scan uses
// the HV flag up.
TEST_P(PrintScanStart, CarriesTheCallersByteImageHoldAndCorrectedLength) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        Prepare(300);
        g_useHold = c.hold;
        state().hv_flag = c.hv ? 1 : 0;
        CallerRecord record(2592, kLines);
        ASSERT_EQ(VQ_TphScanBuf(&record.image, static_cast<int>(c.image),
                                static_cast<int>(c.length), static_cast<int>(c.value)),
                  TOLMARIX_OK);
        const auto starts = Starts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].value, c.wvalue);
        EXPECT_EQ(starts[0].index, c.windex);
        EXPECT_EQ(g_useHold, c.hold);
        EXPECT_EQ(state().hv_flag, c.hv && c.hold != 1 ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, PrintScanStart, ::testing::Values(kRk350, kRk370xe),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectedPrintLength, ShortensByADivisorThatGrowsWithTheLength) {
    const struct {
        int32_t length;
        double corrected;
    } cases[] = {{-1, 0},          {0, 0},           {199, 0},         {200, 200 - 200 / 1.5},
                 {299, 299 - 299 / 1.5}, {300, 150},  {499, 499 - 499 / 2.0},
                 {500, 500 - 500 / 2.1}, {700, 700 - 700 / 2.2}, {900, 900 - 900 / 2.3},
                 {1000, 1000 - 1000 / 2.3}, {1100, 1100 - 1100 / 2.4},
                 {1500, 1500 - 1500 / 2.5}, {1899, 1899 - 1899 / 2.5},
                 {1900, 1900 - 1900 / 2.6}, {100000, 100000 - 100000 / 2.6}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rk350::CorrectedPrintLength(c.length), c.corrected) << c.length;
    EXPECT_EQ(static_cast<int>(rk350::CorrectedPrintLength(1000)), 565);
    EXPECT_EQ(static_cast<int>(rk350::CorrectedPrintLength(200)), 66);
}

// ---- failures --------------------------------------------------------------------------------

struct StopCase {
    const char* name;
    uint8_t code;
    bool in;
    int nth;
    int result;
};

class PrintScanStops : public PrintScan {};

// A failed step of the print's preparation stops the print and scan before the scan starts,
// with the head left where the preparation put it.
TEST_P(PrintScanStops, BeforeTheScanWithTheHeadLeftDown) {
    const StopCase cases[] = {
        {"FirstSheetCheck", 0x51, true, 1, TOLMARIX_DEVICE_ERROR},
        {"Geometry", 0x96, false, 1, TOLMARIX_DEVICE_ERROR},
        {"LoadImage", 0xB4, false, 1, TOLMARIX_DEVICE_ERROR},
        {"MoveSpeed", 0x9B, false, 1, TOLMARIX_DEVICE_ERROR},
        {"SecondSheetCheck", 0x51, true, 2, TOLMARIX_DEVICE_ERROR},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(300);
        FailNth(c.code, c.in, c.nth);
        CallerRecord record(2592, kLines);
        EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), c.result);
        EXPECT_THAT(Starts(), IsEmpty());
        EXPECT_THAT(Seen(), Not(Contains(Out(0x8B))));
        EXPECT_EQ(record.image.height, 0);
    }
}

TEST_P(PrintScanStops, WithoutASheetAnswers16AndLogsOnlyAtTheFirstCheck) {
    Prepare(300);
    scanner().insert_sheet(false);
    state().log = 1;
    CallerRecord record(2592, kLines);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_NO_SHEET);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "A6_KM_TPHPrint : No Paper.\n");
    EXPECT_THAT(Seen(), ElementsAreArray(Join({HeadPreparation(), {In(0x51, 4)}})));

    // A sheet gone by the second check: 16 without a line.
    Prepare(300);
    scanner().on_out(0x9B, [this](const sim::Request&) {
        scanner().insert_sheet(false);
        return true;
    });
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_NO_SHEET);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_THAT(Starts(), IsEmpty());
}

TEST_P(PrintScanStops, WhileTheMotorRunsOrWithoutARecordNothingIsSent) {
    Prepare(300);
    CallerRecord record(2592, kLines);
    ScanImage no_data{2592, 0, 0, nullptr};
    EXPECT_EQ(VQ_TphScanBuf(&no_data, 1, 1000, 3), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(VQ_TphScanBuf(nullptr, 1, 1000, 3), TOLMARIX_NO_IMAGE_DATA);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Seen(), IsEmpty());
}

// A scan that fails after the print was prepared answers its own failure, and the head goes up.
TEST_P(PrintScanStops, AFailedStartOrReadAnswers4AfterTheHeadWentUp) {
    Prepare(300);
    const Strings resolution = Sequence([] { VQ_SetImageDPI(300); });
    FailRequest(0x8A, true);
    CallerRecord record(2592, kLines);
    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_DEVICE_ERROR);
    Strings seen = Seen();
    const auto start = std::find(seen.begin(), seen.end(), In(0x8A, 2, 0x0308, 565));
    ASSERT_NE(start, seen.end());
    // The resolution is set again; the configuration is not written a second time.
    EXPECT_THAT(Strings(start + 1, seen.end()),
                ElementsAreArray(Join({resolution, {Out(0x8B)}})));
    EXPECT_EQ(record.image.height, kLines);  // set to the line number with the start
    EXPECT_EQ(record.image.width, 2592);

    Prepare(300);
    FailRead(1);
    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_DEVICE_ERROR);
    seen = Seen();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), Out(0x8B));
    EXPECT_EQ(seen[seen.size() - 2], Out(0x71));
    EXPECT_EQ(seen[seen.size() - 3], Out(0xF3, 0x4001, 0xDCDC));
}

TEST_P(PrintScanStops, TheScannerOffIsFoundOnlyByTheScanWhichRaisesTheHead) {
    Prepare(300);
    g_scannerOn = 0;
    CallerRecord record(2592, kLines);
    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Starts(), IsEmpty());
    const Strings seen = Seen();
    EXPECT_THAT(seen, Contains(Out(0x9B, 2, 3)));
    EXPECT_EQ(seen.back(), Out(0x8B));
}

TEST_P(PrintScanStops, AHeadThatDoesNotGoUpAfterAGoodScanAnswers4) {
    Prepare(300);
    FailRequest(0x8B, false);
    CallerRecord record(2592, kLines);
    EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(record.image.height, kLines);
    EXPECT_EQ(record.rows(), ExpectedRows(kLines));
}

// Only the RK350 sends its motor speed code before it scans, and a failure there stops it;
// the RK370XE's next motor and LED write is the LED of the resolution's sequence, which does
// not count.
TEST_P(PrintScanStops, AFailedMotorSpeedStopsOnlyTheRk350) {
    Prepare(300);
    FailNth(0xF4, false, 2);
    CallerRecord record(2592, kLines);
    if (model().rk370xe) {
        EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_OK);
        EXPECT_EQ(Starts().size(), 1u);
    } else {
        EXPECT_EQ(VQ_TphScanBuf(&record.image, 1, 1000, 3), TOLMARIX_DEVICE_ERROR);
        EXPECT_THAT(Starts(), IsEmpty());
        EXPECT_THAT(Seen(), Not(Contains(Out(0x8B))));
    }
}

INSTANTIATE_TEST_SUITE_P(Models, PrintScanStops, ::testing::Values(kRk350, kRk370xe),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolmarix
