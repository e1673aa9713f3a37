// The RK220K's pixel data size (as the device's format codes), line number, use-hold and scan
// width.
#include "drivers/rk220k/rk220k_fixture.h"
#include "drivers/rk220k/rk220k_settings.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

// Checks settings from three sides: the requests in the bus transcript, the simulated device's own
// state and the driver's state(). OpenRk220k() has to come first in a test, because it provides
// the device and leaves the starting values that the refusal tests expect, such as format 24 here
// and 6000 lines further down.
class Rk220kPixelSize : public testing::Rk220kTest {};

TEST_F(Rk220kPixelSize, EachSizeGoesOutAsItsFormatCode) {
    // Bits asked for, then the code sent: 8 bits goes out as 0 and 1 bit as 2, while 16 and 24 are
    // their own codes.
    const std::pair<uint32_t, uint8_t> cases[] = {{1, 2}, {4, 1}, {8, 0}, {16, 16}, {24, 24}};
    auto& fw = OpenRk220k();
    for (const auto& [bits, code] : cases) {
        SCOPED_TRACE(bits);
        // The transcript builds up over the loop, so it is emptied to leave just this size's
        // request to compare.
        bus.clear_transcript();
        EXPECT_EQ(VQ_SetPixelDataSize(bits), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAre(Out(0x63, code)));
        EXPECT_EQ(fw.state.pixel_size, code);
        EXPECT_EQ(state().pixel_format, code);
    }
}

TEST_F(Rk220kPixelSize, SizesWithoutAFormatCodeAreRefusedWithNothingSent) {
    OpenRk220k();
    // 0x108 is 264, whose low byte is 8: the whole value has to be checked before it is narrowed,
    // or it would pass as 8 bits.
    for (uint32_t bits : {0u, 2u, 12u, 32u, 0x108u}) {
        EXPECT_EQ(VQ_SetPixelDataSize(bits), TOLMARIX_OUT_OF_RANGE) << bits;
    }
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_EQ(state().pixel_format, 24);
}

TEST_F(Rk220kPixelSize, TheDeviceCodeComesBackAsBitsForTheThreeSmallCodesAndAsItselfOtherwise) {
    // Code 7 stands for no size that can be set, yet reading it succeeds and hands back 7.
    const std::pair<uint8_t, uint32_t> cases[] = {{0, 8}, {1, 4}, {2, 1}, {16, 16}, {24, 24}, {7, 7}};
    auto& fw = OpenRk220k();
    for (const auto& [code, bits] : cases) {
        SCOPED_TRACE(code);
        fw.state.pixel_size = code;
        bus.clear_transcript();
        uint32_t got = 99;
        EXPECT_EQ(VQ_GetPixelDataSize(&got), TOLMARIX_OK);
        EXPECT_EQ(got, bits);
        // The driver keeps the raw code, not the bits: after code 0 the caller has 8 and the state
        // has 0.
        EXPECT_EQ(state().pixel_format, code);
        EXPECT_THAT(Seen(), ElementsAre(In(0x56, 1)));
    }
}

TEST_F(Rk220kPixelSize, FailedRequestsLeaveTheFormatAndTheCallerWithZero) {
    auto& fw = OpenRk220k();
    // Code 1 would read back as 4 bits, so a read that got through by mistake would show in both
    // the caller's value and the format.
    fw.state.pixel_size = 1;
    FailRequest(0x63, false);
    EXPECT_EQ(VQ_SetPixelDataSize(8), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(state().pixel_format, 24);

    FailRequest(0x56, true);
    uint32_t got = 99;
    EXPECT_EQ(VQ_GetPixelDataSize(&got), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(state().pixel_format, 24);
}

TEST_F(Rk220kPixelSize, BothNeedTheScannerOn) {
    OpenRk220k();
    g_scannerOn = 0;
    uint32_t got = 99;
    EXPECT_EQ(VQ_SetPixelDataSize(8), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_GetPixelDataSize(&got), TOLMARIX_SCANNER_OFF);
    // With the scanner off the call returns before it touches the output, unlike a failed read,
    // which zeroes it.
    EXPECT_EQ(got, 99u);
    EXPECT_THAT(Seen(), ElementsAre());
}

// The device is told the line number plus 246, at most 10000; the driver keeps the sum.
struct LineCase {
    uint32_t lines;
    // The smaller of lines + 246 and 10000, which is also what the device then holds.
    uint16_t sent;
    // The sum without the cap; it has to fit in 16 bits.
    uint16_t kept;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "lines", c.lines, "sent", c.sent, "kept", c.kept);
}

class Rk220kLineNumber : public testing::Rk220kTest,
                         public ::testing::WithParamInterface<LineCase> {};

TEST_P(Rk220kLineNumber, SendsTheCountCappedAndKeepsItWhole) {
    const LineCase c = GetParam();
    auto& fw = OpenRk220k();
    g_scannerOn = 0;  // not needed
    EXPECT_EQ(VQ_SetLineNumber(c.lines), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x62, c.sent)));
    EXPECT_EQ(fw.state.line_number, c.sent);
    EXPECT_EQ(state().device_lines, c.kept);
    EXPECT_EQ(state().line_number, c.lines);
}

// 9754 + 246 is exactly the cap, 9800 keeps 10046 but sends 10000, and 65289 gives 65535, the
// largest sum 16 bits can hold.
INSTANTIATE_TEST_SUITE_P(Counts, Rk220kLineNumber,
                         ::testing::Values(LineCase{100, 346, 346}, LineCase{0, 246, 246},
                                           LineCase{9754, 10000, 10000},
                                           LineCase{9800, 10000, 10046},
                                           LineCase{65289, 10000, 65535}));

class Rk220kLineCount : public testing::Rk220kTest {};

TEST_F(Rk220kLineCount, LineNumbersWhoseCountWouldWrapAreRefused) {
    OpenRk220k();
    // 65290 + 246 is 65536, the first sum beyond 16 bits. 0xFFFFFFFF + 246 wraps to 245 even in 32
    // bits, so a test of that sum alone would let it through.
    for (uint32_t lines : {65290u, 70000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OUT_OF_RANGE) << lines;
    }
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_EQ(state().device_lines, 6000);
    EXPECT_EQ(state().line_number, 6000u);
}

TEST_F(Rk220kLineCount, AFailedRequestKeepsTheOldCounts) {
    OpenRk220k();
    FailRequest(0x62, false);
    EXPECT_EQ(VQ_SetLineNumber(100), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(state().device_lines, 6000);
    EXPECT_EQ(state().line_number, 6000u);
}

TEST_F(Rk220kLineCount, GetGivesTheApplicationsNumberAndTakesTheDevicesCount) {
    auto& fw = OpenRk220k();
    // Leaves 10046 in device_lines, so the 10000 found after the read must have come from the
    // device.
    ASSERT_EQ(VQ_SetLineNumber(9800), TOLMARIX_OK);
    bus.clear_transcript();
    uint32_t lines = 0;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x55, 2)));
    EXPECT_EQ(lines, 9800u);
    EXPECT_EQ(state().device_lines, 10000);

    // A read that got through would put 500 in device_lines; after the failure both the old count
    // and the caller's 7 stay.
    fw.state.line_number = 500;
    FailRequest(0x55, true);
    lines = 7;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lines, 7u);
    EXPECT_EQ(state().device_lines, 10000);
}

class Rk220kUseHoldAndWidth : public testing::Rk220kTest {};

// Use-hold lives in the driver alone: a nonzero value is stored as 1, and neither setting nor
// getting sends a request.
TEST_F(Rk220kUseHoldAndWidth, UseHoldIsZeroOrOne) {
    OpenRk220k();
    uint32_t hold = 9;
    EXPECT_EQ(rk220k::RK220K_SetUseHold(5), TOLMARIX_OK);
    EXPECT_EQ(g_useHold, 1);
    EXPECT_EQ(rk220k::RK220K_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 1u);
    EXPECT_EQ(rk220k::RK220K_SetUseHold(0), TOLMARIX_OK);
    EXPECT_EQ(rk220k::RK220K_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 0u);
    EXPECT_THAT(Seen(), ElementsAre());
}

TEST_F(Rk220kUseHoldAndWidth, ScanWidthGoesToTheDeviceAndComesBack) {
    auto& fw = OpenRk220k();
    EXPECT_EQ(rk220k::RK220K_SetScanWidth(1000), TOLMARIX_OK);
    EXPECT_EQ(state().scan_width, 1000);
    // Changed on the device only, so getting 864 shows that the getter asks the device instead of
    // repeating the stored 1000, and that it refreshes the stored width.
    fw.state.scan_width = 864;
    uint32_t width = 0;
    EXPECT_EQ(rk220k::RK220K_GetScanWidth(&width), TOLMARIX_OK);
    EXPECT_EQ(width, 864u);
    EXPECT_EQ(state().scan_width, 864);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x73, 1000), In(0xA0, 2)));

    FailRequest(0x73, false);
    EXPECT_EQ(rk220k::RK220K_SetScanWidth(500), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(state().scan_width, 864);
}

}  // namespace
}  // namespace tolmarix
