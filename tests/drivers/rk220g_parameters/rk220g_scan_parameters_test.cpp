// The RK220G's pixel data size, line number and motor direction: the family's operations over
// the RK220G's own cache, which its open and its scans then use; the RK220's cache is not
// touched.
#include "drivers/rk220/rk220_scan_parameters.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"
#include "tests/drivers/rk220g_scan/rk220g_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::In;
using testing::Out;

class Rk220gScanParameters : public testing::Rk220gTest {};

TEST_F(Rk220gScanParameters, SettersReachTheDeviceAndTheRk220gsCacheAlone) {
    auto& scanner = OpenRk220g();
    const uint16_t speed = scanner.motor_speed();
    const uint8_t led = scanner.led_bright();
    EXPECT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetLineNumber(70000), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetMotorDir(3), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x63, 1), Out(0x62, 4464), In(0x52, 16),
                                    Out(0x65, speed, static_cast<uint16_t>(led << 8 | 1))));
    EXPECT_EQ(scanner.state.pixel_size, 1);
    EXPECT_EQ(scanner.state.line_number, 4464);
    EXPECT_EQ(scanner.motor_dir(), 1);
    EXPECT_EQ(state().pixel_format, 1);
    EXPECT_EQ(state().line_number, 4464);
    EXPECT_EQ(state().adc.Scan_motor_dir, 3);
    EXPECT_EQ(rk220::g_rk220.pixel_format, 0);
    EXPECT_EQ(rk220::g_rk220.line_number, 9999);
    EXPECT_EQ(rk220::g_rk220.adc.Scan_motor_dir, 0);
}

TEST_F(Rk220gScanParameters, ReadersAskTheDeviceAndOnlyThePixelSizeRefreshesTheCache) {
    auto& scanner = OpenRk220g();
    scanner.state.pixel_size = 2;
    scanner.state.line_number = 1234;
    scanner.state.current.adc[sim::rk220_block::kMotorDir] = 0;
    uint32_t bits = 0, lines = 0, dir = 9;
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x56, 1), In(0x55, 2), In(0x52, 16)));
    EXPECT_EQ(bits, 1u);
    EXPECT_EQ(lines, 1234u);
    EXPECT_EQ(dir, 0u);
    EXPECT_EQ(state().pixel_format, 2);
    EXPECT_EQ(state().line_number, 9999);
    EXPECT_EQ(state().adc.Scan_motor_dir, 1);  // the open's
    EXPECT_EQ(rk220::g_rk220.pixel_format, 0);
}

TEST_F(Rk220gScanParameters, FailedRequestsAnswer4AndLeaveCacheAndCallerAlone) {
    struct Case {
        const char* what;
        uint8_t code;
        bool in;
        int (*call)();
    };
    static uint32_t out = 77;
    const Case cases[] = {
        {"pixel size write", 0x63, false, [] { return VQ_SetPixelDataSize(1); }},
        {"pixel size read", 0x56, true, [] { return VQ_GetPixelDataSize(&out); }},
        {"line number write", 0x62, false, [] { return VQ_SetLineNumber(64); }},
        {"line number read", 0x55, true, [] { return VQ_GetLineNumber(&out); }},
        {"block read before the direction", 0x52, true, [] { return VQ_SetMotorDir(0); }},
        {"direction write", 0x65, false, [] { return VQ_SetMotorDir(0); }},
        {"direction read", 0x52, true, [] { return VQ_GetMotorDir(&out); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenRk220g();
        FailNth(c.code, c.in, 1);
        EXPECT_EQ(c.call(), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(out, 77u);
        EXPECT_EQ(state().pixel_format, 0);
        EXPECT_EQ(state().line_number, 9999);
        EXPECT_EQ(state().adc.Scan_motor_dir, 1);
    }
}

TEST_F(Rk220gScanParameters, BlockReadThatFailsSendsNoDirection) {
    OpenRk220g();
    FailNth(0x52, true, 1);
    EXPECT_EQ(VQ_SetMotorDir(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16)));
}

TEST_F(Rk220gScanParameters, PixelCodeWithoutADepthIsAFailedRead) {
    auto& scanner = OpenRk220g();
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    scanner.state.pixel_size = 3;
    uint32_t bits = 99;
    EXPECT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(bits, 99u);
    EXPECT_EQ(state().pixel_format, 1);
}

TEST_F(Rk220gScanParameters, TheNextOpenSendsTheLineNumberLastSet) {
    OpenRk220g();
    ASSERT_EQ(VQ_SetLineNumber(640), TOLMARIX_OK);
    VQ_DeviceClose();
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), Contains(Out(0x62, 640)));
    EXPECT_EQ(scanner().state.line_number, 640);
}

class Rk220gScanSettings : public testing::Rk220gScanTest {};

TEST_F(Rk220gScanSettings, BufferScanTakesTheDepthAndLinesSetThroughTheExports) {
    const std::pair<uint32_t, uint32_t> cases[] = {{8, 64}, {4, 32}, {1, 96}};
    for (const auto& [bits, lines] : cases) {
        SCOPED_TRACE(bits);
        OpenRk220gScanner(0x17);
        ASSERT_EQ(VQ_SetPixelDataSize(bits), TOLMARIX_OK);
        ASSERT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        testing::CallerRecord record(static_cast<int32_t>(lines), 1);
        ASSERT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_OK);
        EXPECT_EQ(record.image.bits, static_cast<int32_t>(bits));
        EXPECT_EQ(record.image.height, static_cast<int32_t>(lines));
        EXPECT_EQ(record.image.width, 1728);
        EXPECT_TRUE(record.guard_intact());
    }
}

}  // namespace
}  // namespace tolmarix
