// The colour configuration of the RK220K: ADC groups, colour thresholds, LED levels and the
// motor settings, as the device receives them and as the driver's caches keep them.
#include <functional>

#include "drivers/rk220k/rk220k_fixture.h"
#include "drivers/rk220k/rk220k_settings.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using testing::Strings;

class Rk220kColorConfig : public testing::Rk220kTest {};

struct AdcWriteCase {
    uint8_t channel, side;
    uint8_t request;
    int side_index;
};

void PrintTo(const AdcWriteCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "channel", c.channel, "side", c.side, "request", c.request,
                                   "side_index", c.side_index);
}

class Rk220kAdcWrite : public testing::Rk220kTest,
                       public ::testing::WithParamInterface<AdcWriteCase> {};

TEST_P(Rk220kAdcWrite, GroupGoesToItsChannelAndSideAndIsStored) {
    const AdcWriteCase& c = GetParam();
    auto& fw = OpenRk220k();
    EXPECT_EQ(VQ_SetColorAdcParam(c.channel, c.side, 0x12, 0x34, 0x56, 0x78), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(c.request, 0x1234, 0x5678), Out(0x71)));
    EXPECT_THAT(fw.channel(c.side_index, c.channel, true), ElementsAre(0x12, 0x34, 0x56, 0x78));
    EXPECT_EQ(state().adc_cache[c.side_index][c.channel], (AdcGroup{0x12, 0x34, 0x56, 0x78}));
}

// Any side other than 0 is the back.
INSTANTIATE_TEST_SUITE_P(
    ChannelsAndSides, Rk220kAdcWrite,
    ::testing::Values(AdcWriteCase{0, 0, 0xF0, 0}, AdcWriteCase{1, 0, 0xF1, 0},
                      AdcWriteCase{2, 0, 0xF2, 0}, AdcWriteCase{0, 1, 0xF8, 1},
                      AdcWriteCase{1, 1, 0xF9, 1}, AdcWriteCase{2, 7, 0xFA, 1}));

TEST_F(Rk220kColorConfig, GetterReportsTheDeviceGroupAndRefreshesTheCache) {
    auto& fw = OpenRk220k();
    fw.set_channel(1, 1, {9, 8, 7, 6});
    uint8_t gain = 0, offset = 0, bright = 0, contrast = 0;
    EXPECT_EQ(VQ_GetColorAdcParam(1, 200, &gain, &offset, &bright, &contrast), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 38)));
    EXPECT_EQ((AdcGroup{gain, offset, bright, contrast}), (AdcGroup{9, 8, 7, 6}));
    EXPECT_EQ(state().adc_cache[1][1], (AdcGroup{9, 8, 7, 6}));
}

// Channels are 0, 1 and 2. The ADC setter answers 4, the others 8; none sends anything or
// writes the caller's variables.
TEST_F(Rk220kColorConfig, ChannelOutsideTheThreeIsRefusedWithNothingSent) {
    OpenRk220k();
    const auto cache = state();
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(VQ_SetColorAdcParam(3, 0, 1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_GetColorAdcParam(3, 0, &out[0], &out[1], &out[2], &out[3]), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(VQ_SetColorLedBright(255, 0, 9), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(VQ_GetColorLedBright(3, 1, &out[0]), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_THAT(out, ElementsAre(0xAA, 0xAA, 0xAA, 0xAA));
    EXPECT_EQ(state().adc_cache, cache.adc_cache);
    EXPECT_EQ(state().led_cache, cache.led_cache);
}

TEST_F(Rk220kColorConfig, OnlyThresholdSetZeroIsKept) {
    auto& fw = OpenRk220k();
    EXPECT_EQ(VQ_SetThresholdColor(0, 10, 20, 30), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetThresholdColor(1, 40, 50, 60), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xF3, 0x000A, 0x141E), Out(0x71), Out(0xF3, 0x0128, 0x323C),
                                    Out(0x71)));
    EXPECT_THAT(fw.threshold(1), ElementsAre(40, 50, 60));
    EXPECT_THAT(state().threshold_cache, ElementsAre(10, 20, 30));

    // Reading set 1 (or any set but 0) reports bytes 27-29 and leaves the cache alone.
    fw.set_threshold(0, {1, 2, 3});
    uint8_t r = 0, g = 0, b = 0;
    EXPECT_EQ(VQ_GetThresholdColor(5, &r, &g, &b), TOLMARIX_OK);
    EXPECT_THAT((std::array{r, g, b}), ElementsAre(40, 50, 60));
    EXPECT_THAT(state().threshold_cache, ElementsAre(10, 20, 30));
    EXPECT_EQ(VQ_GetThresholdColor(0, &r, &g, &b), TOLMARIX_OK);
    EXPECT_THAT((std::array{r, g, b}), ElementsAre(1, 2, 3));
    EXPECT_THAT(state().threshold_cache, ElementsAre(1, 2, 3));
}

TEST_F(Rk220kColorConfig, LedLevelKeepsTheOtherChannelsTheDeviceReports) {
    auto& fw = OpenRk220k();
    fw.set_led(0, {255, 255, 255});
    state().led_cache[0] = {1, 2, 3};  // the cache is not what goes out
    EXPECT_EQ(VQ_SetColorLedBright(1, 0, 200), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 38), Out(0xF6, 0xFFC8, 0x00FF), Out(0x71)));
    EXPECT_THAT(state().led_cache[0], ElementsAre(1, 200, 3));
    EXPECT_THAT(fw.led(0, true), ElementsAre(255, 200, 255));

    bus.clear_transcript();
    EXPECT_EQ(VQ_SetColorLedBright(2, 9, 0x11), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 38), Out(0xF7, 0xD0D1, 0x0011), Out(0x71)));
}

TEST_F(Rk220kColorConfig, LedGetterReportsTheDeviceAndLeavesTheCache) {
    auto& fw = OpenRk220k();
    fw.set_led(1, {7, 8, 9});
    uint8_t level = 0;
    EXPECT_EQ(VQ_GetColorLedBright(2, 1, &level), TOLMARIX_OK);
    EXPECT_EQ(level, 9);
    EXPECT_THAT(state().led_cache[1], ElementsAre(0xD0, 0xD1, 0xD2));
}

// Direction and speed share request 0xF4: each setter takes the other value from the device.
TEST_F(Rk220kColorConfig, MotorSettersTakeTheOtherValueFromTheDevice) {
    auto& fw = OpenRk220k();
    fw.set_motor(9, 0);
    state().motor_speed_code = 2;
    EXPECT_EQ(VQ_SetMotorDir(3), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 38), Out(0xF4, 9, 1)));  // bit 0 of 3
    EXPECT_EQ(state().motor_dir, 3);
    EXPECT_EQ(state().motor_speed_code, 2);

    fw.set_motor(9, 1);
    bus.clear_transcript();
    EXPECT_EQ(rk220k::RK220K_SetScanMotorSpeed(0x105), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 38), Out(0xF4, 5, 1)));
    EXPECT_EQ(state().motor_speed_code, 5);
    uint32_t code = 0;
    EXPECT_EQ(rk220k::RK220K_GetScanMotorSpeed(&code), TOLMARIX_OK);
    EXPECT_EQ(code, 5u);

    fw.set_motor(5, 0);
    uint32_t dir = 0xFFFFFFFF;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_EQ(dir, 0u);
}

TEST_F(Rk220kColorConfig, MoveSpeedKeepsItsSecondValue) {
    auto& fw = OpenRk220k();
    EXPECT_EQ(rk220k::RK220K_SetTPHMoveSpeed(9), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x9B, 9, 3)));
    EXPECT_THAT(fw.state.head_move_speed, ElementsAre(9, 3));
    EXPECT_THAT(state().tph_move_speed, ElementsAre(9, 3));
}

// A setter whose block read fails sends nothing; one whose request or store fails keeps its
// cache as it was (a failed store leaves the device with the value, not as its default).
struct FailureCase {
    const char* name;
    uint8_t failing;
    bool in;
    std::function<int()> call;
    std::function<bool(const rk220k::Rk220kState&)> cache_changed;
    Strings sent;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class Rk220kSetterFailure : public testing::Rk220kTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Rk220kSetterFailure, FailedRequestAnswers4AndKeepsTheCache) {
    const FailureCase& c = GetParam();
    OpenRk220k();
    FailNth(c.failing, c.in, 1);
    EXPECT_EQ(c.call(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAreArray(c.sent));
    EXPECT_FALSE(c.cache_changed(state()));
}

const auto AdcChanged = [](const rk220k::Rk220kState& s) { return s.adc_cache[0][1].gain == 0x77; };
const auto LedChanged = [](const rk220k::Rk220kState& s) { return s.led_cache[1][0] == 0x77; };
const auto ThresholdChanged = [](const rk220k::Rk220kState& s) {
    return s.threshold_cache[0] == 0x77;
};
const auto DirChanged = [](const rk220k::Rk220kState& s) { return s.motor_dir != 1; };
const auto SpeedChanged = [](const rk220k::Rk220kState& s) { return s.motor_speed_code != 6; };

INSTANTIATE_TEST_SUITE_P(
    Setters, Rk220kSetterFailure,
    ::testing::Values(
        FailureCase{"adc_write", 0xF1, false, [] { return VQ_SetColorAdcParam(1, 0, 0x77, 0, 0, 0); },
                    AdcChanged, {Out(0xF1, 0x7700, 0)}},
        FailureCase{"adc_store", 0x71, false, [] { return VQ_SetColorAdcParam(1, 0, 0x77, 0, 0, 0); },
                    AdcChanged, {Out(0xF1, 0x7700, 0), Out(0x71)}},
        FailureCase{"threshold_store", 0x71, false,
                    [] { return VQ_SetThresholdColor(0, 0x77, 0, 0); }, ThresholdChanged,
                    {Out(0xF3, 0x0077, 0), Out(0x71)}},
        FailureCase{"led_read", 0xF0, true, [] { return VQ_SetColorLedBright(0, 1, 0x77); },
                    LedChanged, {In(0xF0, 38)}},
        FailureCase{"led_write", 0xF7, false, [] { return VQ_SetColorLedBright(0, 1, 0x77); },
                    LedChanged, {In(0xF0, 38), Out(0xF7, 0x77D1, 0xD2)}},
        FailureCase{"led_store", 0x71, false, [] { return VQ_SetColorLedBright(0, 1, 0x77); },
                    LedChanged, {In(0xF0, 38), Out(0xF7, 0x77D1, 0xD2), Out(0x71)}},
        FailureCase{"dir_read", 0xF0, true, [] { return VQ_SetMotorDir(0); }, DirChanged,
                    {In(0xF0, 38)}},
        FailureCase{"dir_write", 0xF4, false, [] { return VQ_SetMotorDir(0); }, DirChanged,
                    {In(0xF0, 38), Out(0xF4, 6, 0)}},
        FailureCase{"speed_read", 0xF0, true, [] { return rk220k::RK220K_SetScanMotorSpeed(3); },
                    SpeedChanged, {In(0xF0, 38)}},
        FailureCase{"move_speed", 0x9B, false, [] { return rk220k::RK220K_SetTPHMoveSpeed(9); },
                    [](const rk220k::Rk220kState& s) { return s.tph_move_speed[0] != 2; },
                    {Out(0x9B, 9, 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rk220kColorConfig, FailedStoreLeavesTheDeviceWithTheValueButNotAsItsDefault) {
    auto& fw = OpenRk220k();
    FailNth(0x71, false, 1);
    EXPECT_EQ(VQ_SetColorAdcParam(2, 1, 1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(fw.channel(1, 2), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(fw.channel(1, 2, true), ElementsAre(0x32, 0x0A, 0x52, 0xE2));
}

TEST_F(Rk220kColorConfig, GettersAnswer4AndWriteNothingWhenTheBlockCannotBeRead) {
    OpenRk220k();
    FailRequest(0xF0, true, 4);
    uint8_t v[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    uint32_t dir = 0xAA;
    EXPECT_EQ(VQ_GetColorAdcParam(0, 0, &v[0], &v[1], &v[2], &v[3]), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_GetThresholdColor(0, &v[0], &v[1], &v[2]), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_GetColorLedBright(0, 0, &v[0]), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(v, ElementsAre(0xAA, 0xAA, 0xAA, 0xAA));
    EXPECT_EQ(dir, 0xAAu);
}

TEST_F(Rk220kColorConfig, NoneOfThemNeedsTheScannerOn) {
    OpenRk220k();
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    uint8_t v[4] = {};
    uint32_t dir = 0;
    EXPECT_EQ(VQ_SetColorAdcParam(0, 0, 1, 2, 3, 4), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetColorAdcParam(0, 0, &v[0], &v[1], &v[2], &v[3]), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetThresholdColor(0, 1, 2, 3), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetThresholdColor(0, &v[0], &v[1], &v[2]), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetColorLedBright(0, 0, 5), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetColorLedBright(0, 0, &v[0]), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetMotorDir(1), TOLMARIX_OK);
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
}

}  // namespace
}  // namespace tolmarix
