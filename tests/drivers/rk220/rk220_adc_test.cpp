// The RK220's ADC parameters through the exports: what each setter sends and stores, what each
// getter reads, and what the driver's cache holds afterwards.
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
namespace block = sim::rk220_block;

// Calls the ADC setters and getters and compares three copies of the parameters: the device's
// active block, its stored block and the driver's cache. A setter changes the active block, some
// then save it with 0x71, and the cache follows only when every request has succeeded. Getters
// read the whole 16-byte block but pass on a single group. The parameterized suites run the same
// checks for each group, while the single tests cover the LED value, the completion of the cache
// and the older operations.
class Rk220Adc : public testing::Rk220Test {};

struct SetterCase {
    const char* name;
    // The setters share this signature, so one test body can serve them all; the same holds for
    // the getters further down.
    int (*set)(uint8_t, uint8_t, uint8_t, uint8_t);
    uint8_t code;
    bool stores;  // followed by request 0x71
    size_t at;    // the group in the device's block
};

std::ostream& operator<<(std::ostream& os, const SetterCase& c) { return os << c.name; }

// Collects the named cache fields in the byte order of the device's group, so the result can be
// compared directly with fw.group(at). Any offset other than the two sides gives the configuration
// group.
std::array<uint8_t, 4> CachedGroup(const rk220::Rk220State& s, size_t at) {
    const AdcParamBlock& a = s.adc;
    if (at == block::kSide0) return {a.Adc_gain0, a.Adc_offset0, a.Adc_bright0, a.Adc_contrast0};
    if (at == block::kSide1) return {a.Adc_gain1, a.Adc_offset1, a.Adc_bright1, a.Adc_contrast1};
    return {a.Adc_rlevel, a.Adc_speed, a.Adc_threshold0, a.Adc_threshold1};
}

class Rk220AdcSetter : public testing::Rk220Test,
                       public ::testing::WithParamInterface<SetterCase> {};

TEST_P(Rk220AdcSetter, SendsItsGroupAndCachesIt) {
    const SetterCase& c = GetParam();
    auto& fw = OpenRk220();
    const auto stored_before = fw.stored_group(c.at);
    EXPECT_EQ(c.set(5, 1, 100, 150), TOLMARIX_OK);

    // The four bytes travel in pairs, the first of each pair in the high byte: 5 and 1 give
    // 0x0501, 100 and 150 give 0x6496.
    std::vector<std::string> expected = {Out(c.code, 0x0501, 0x6496)};
    if (c.stores) expected.push_back(Out(0x71));
    EXPECT_THAT(Seen(), ::testing::ElementsAreArray(expected));
    EXPECT_THAT(fw.group(c.at), ElementsAre(5, 1, 100, 150));
    EXPECT_THAT(CachedGroup(driver(), c.at), ElementsAre(5, 1, 100, 150));
    if (c.stores) {
        EXPECT_THAT(fw.stored_group(c.at), ElementsAre(5, 1, 100, 150));
    } else {
        // Without a save the new values are active only, and the stored block keeps the old ones.
        EXPECT_EQ(fw.stored_group(c.at), stored_before);
    }
}

TEST_P(Rk220AdcSetter, FailedRequestLeavesTheCache) {
    const SetterCase& c = GetParam();
    OpenRk220();
    const auto cached = CachedGroup(driver(), c.at);
    FailNth(c.code, false, 1);
    EXPECT_EQ(c.set(5, 1, 100, 150), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(CachedGroup(driver(), c.at), cached);
    // After the failed request no 0x71 follows, even for the groups that normally save.
    EXPECT_THAT(Seen(), ElementsAre(Out(c.code, 0x0501, 0x6496)));
}

// Side 1 is the one group whose setter does not save.
INSTANTIATE_TEST_SUITE_P(
    Groups, Rk220AdcSetter,
    ::testing::Values(SetterCase{"config", VQ_SetAdcConfig, 0x64, true, block::kConfig},
                      SetterCase{"side 0", VQ_SetAdcParam0, 0x60, true, block::kSide0},
                      SetterCase{"side 1", VQ_SetAdcParam1, 0x61, false, block::kSide1}));

TEST_F(Rk220Adc, SideZeroWhoseSaveFailsIsActiveOnTheDeviceButNotCached) {
    auto& fw = OpenRk220();
    // The group request has already taken effect when the save fails, so device and cache differ
    // from here on: 9, 8, 7, 6 against the zeros the cache held before.
    FailNth(0x71, false, 1);
    EXPECT_EQ(VQ_SetAdcParam0(9, 8, 7, 6), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(fw.group(block::kSide0), ElementsAre(9, 8, 7, 6));
    EXPECT_THAT(CachedGroup(driver(), block::kSide0), ElementsAre(0, 0, 0, 0));
    EXPECT_FALSE(driver().known.side0);
}

TEST_F(Rk220Adc, BackSideWithoutASaveIsRestoredByTheNextOpen) {
    auto& fw = OpenRk220();
    const auto stored = fw.stored_group(block::kSide1);
    ASSERT_EQ(VQ_SetAdcParam1(10, 20, 30, 40), TOLMARIX_OK);
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    // Opening makes the stored block active again, which discards values that were set but never
    // saved.
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(fw.group(block::kSide1), stored);
}

struct GetterCase {
    const char* name;
    int (*get)(uint8_t*, uint8_t*, uint8_t*, uint8_t*);
    size_t at;
};

std::ostream& operator<<(std::ostream& os, const GetterCase& c) { return os << c.name; }

class Rk220AdcGetter : public testing::Rk220Test,
                       public ::testing::WithParamInterface<GetterCase> {};

TEST_P(Rk220AdcGetter, ReadsTheBlockAndTakesOnlyItsGroup) {
    const GetterCase& c = GetParam();
    auto& fw = OpenRk220();
    const rk220::Rk220State before = driver();
    // Changes the device behind the driver's back, so the values can only come from a fresh read
    // and not from the cache.
    fw.set_group(c.at, {11, 22, 33, 44});
    fw.state.current.adc[block::kLed] = 0x12;
    std::array<uint8_t, 4> out{};
    EXPECT_EQ(c.get(&out[0], &out[1], &out[2], &out[3]), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16)));
    EXPECT_THAT(out, ElementsAre(11, 22, 33, 44));
    EXPECT_THAT(CachedGroup(driver(), c.at), ElementsAre(11, 22, 33, 44));
    // The same read also brought the LED value 0x12, which must not slip into the cache along with
    // the group.
    EXPECT_EQ(driver().adc.Led_bright, before.adc.Led_bright);
    for (size_t other : {block::kSide0, block::kSide1, block::kConfig}) {
        if (other == c.at) continue;
        EXPECT_EQ(CachedGroup(driver(), other), CachedGroup(before, other));
    }
}

TEST_P(Rk220AdcGetter, FailedReadWritesNothing) {
    const GetterCase& c = GetParam();
    OpenRk220();
    const auto cached = CachedGroup(driver(), c.at);
    FailNth(0x52, true, 1);
    // Filled with known values so that any write to the caller's variables on failure would show.
    std::array<uint8_t, 4> out{1, 2, 3, 4};
    EXPECT_EQ(c.get(&out[0], &out[1], &out[2], &out[3]), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(out, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(CachedGroup(driver(), c.at), cached);
}

INSTANTIATE_TEST_SUITE_P(Groups, Rk220AdcGetter,
                         ::testing::Values(GetterCase{"config", VQ_GetAdcConfig, block::kConfig},
                                           GetterCase{"side 0", VQ_GetAdcParam0, block::kSide0},
                                           GetterCase{"side 1", VQ_GetAdcParam1, block::kSide1}));

TEST_F(Rk220Adc, LedBrightnessChangesOnlyTheLedOfRequest0x65) {
    auto& fw = OpenRk220();
    ASSERT_EQ(rk220::RK220_SetMotorSpeed(2700), TOLMARIX_OK);
    bus.clear_transcript();
    const auto cached_speed = driver().adc.Scan_motor_speed;
    // The motor speed is stored low byte first: 0x0D48 = 3400.
    fw.state.current.adc[block::kMotorSpeed] = 0x48;  // the device now reports 3400
    fw.state.current.adc[block::kMotorSpeed + 1] = 0x0D;

    EXPECT_EQ(VQ_SetLedBright(200), TOLMARIX_OK);
    // Request 0x65 carries speed and LED together, so the speed has to be sent along. It is the
    // 3400 just read and not the 2700 set before; 200 = 0xC8 goes into the high byte of the index.
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16), Out(0x65, 3400, 0xC801), Out(0x71)));
    EXPECT_EQ(fw.led_bright(), 200);
    EXPECT_EQ(fw.state.stored.adc[block::kLed], 200);
    EXPECT_EQ(driver().adc.Led_bright, 200);
    EXPECT_EQ(driver().adc.Scan_motor_speed, cached_speed);  // not taken from the read

    bus.clear_transcript();
    uint8_t led = 0;
    EXPECT_EQ(VQ_GetLedBright(&led), TOLMARIX_OK);
    EXPECT_EQ(led, 200);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16)));
}

TEST_F(Rk220Adc, LedBrightnessStopsAtItsFirstFailedRequest) {
    struct Step {
        uint8_t code;
        bool in;
        // Number of requests seen, the failed one included: a failure at the second step gives 2,
        // and the 0x71 is then not sent.
        size_t sent;
    };
    for (const Step step : {Step{0x52, true, 1}, Step{0x65, false, 2}, Step{0x71, false, 3}}) {
        SCOPED_TRACE(int(step.code));
        OpenRk220();
        FailNth(step.code, step.in, 1);
        EXPECT_EQ(VQ_SetLedBright(100), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(Seen().size(), step.sent);
        // The cache takes the new value only after the save, so a failure at any of the steps
        // leaves 255.
        EXPECT_EQ(driver().adc.Led_bright, 255);
    }
}

TEST_F(Rk220Adc, LedReaderNoExportCallsReadsTheDevice) {
    auto& fw = OpenRk220();
    fw.state.current.adc[block::kLed] = 0x42;
    uint8_t led = 0;
    EXPECT_EQ(rk220::RK220_GetLedBright(&led), TOLMARIX_OK);
    EXPECT_EQ(led, 0x42);
    // The value was read successfully a moment ago, yet this call fails: the reader asks the
    // device each time and does not fall back on the cache.
    FailNth(0x52, true, 1);
    EXPECT_EQ(rk220::RK220_GetLedBright(&led), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220Adc, CacheIsCompletedFromTheDeviceOnlyWhereNothingIsKnown) {
    auto& fw = OpenRk220();
    ASSERT_EQ(VQ_SetAdcParam1(10, 20, 30, 40), TOLMARIX_OK);
    // From here the device disagrees with the cache on two groups, which shows whether the
    // completion overwrites what the driver already knows.
    fw.set_group(block::kSide1, {1, 1, 1, 1});
    fw.set_group(block::kConfig, {2, 2, 2, 2});
    bus.clear_transcript();

    ASSERT_EQ(rk220::CompleteAdcCache(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x52, 16)));
    // Side 0 is the group that gets filled. Side 1 keeps what the setter cached, and the
    // configuration keeps its earlier values instead of the 2, 2, 2, 2 now on the device.
    EXPECT_EQ(CachedGroup(driver(), block::kSide0), fw.group(block::kSide0));
    EXPECT_THAT(CachedGroup(driver(), block::kSide1), ElementsAre(10, 20, 30, 40));
    EXPECT_THAT(CachedGroup(driver(), block::kConfig), ElementsAre(0x40, 1, 0x80, 0x90));

    bus.clear_transcript();
    ASSERT_EQ(rk220::CompleteAdcCache(), TOLMARIX_OK);
    // Everything is known after the first call, so the second needs no read.
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Rk220Adc, FailedCompletionLeavesTheCacheAsItWas) {
    OpenRk220();
    const auto before = driver();
    FailNth(0x52, true, 1);
    EXPECT_EQ(rk220::CompleteAdcCache(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().adc, before.adc);
    // The flags must stay as they were too: a group marked as known after a failed read would be
    // skipped by the next completion and keep wrong values.
    EXPECT_EQ(driver().known, before.known);
}

TEST_F(Rk220Adc, OlderFirmwaresSingleParameterOperationsAreNotSupported) {
    OpenRk220(0x88, 0);
    uint8_t value = 9;
    const int answers[] = {
        rk220::RK220_SetAdcGainOld(3),        rk220::RK220_SetAdcOffsetOld(3),
        rk220::RK220_SetAdcThresholdOld(3),   rk220::RK220_SendAdcThresholdOld(3),
        rk220::RK220_ReadAdcThresholdOld(&value), rk220::RK220_GetAdcGainOld(&value),
        rk220::RK220_GetAdcOffsetOld(&value), rk220::RK220_GetAdcThresholdOld(&value),
    };
    for (const int answer : answers) EXPECT_EQ(answer, TOLMARIX_NOT_SUPPORTED);
    // The readers must leave the caller's variable alone, and the empty transcript shows that the
    // refusal comes without asking the device.
    EXPECT_EQ(value, 9);
    EXPECT_THAT(Seen(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix
