// The RK350's three ADC sets and ADC configuration through the exports: what the device
// receives and holds, and what the driver keeps.
#include "drivers/rk350/rk350_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

using Setter = int (*)(uint8_t, uint8_t, uint8_t, uint8_t);
using Getter = int (*)(uint8_t*, uint8_t*, uint8_t*, uint8_t*);

struct GroupCase {
    const char* name;
    Setter set;
    Getter get;
    // The code of the write only. Reads of any group go through 0xF0 in the other direction, which
    // is why the tests name a direction when they fail or count a request.
    uint8_t request;
    size_t at;  // the group's place in the block
};

std::ostream& operator<<(std::ostream& os, const GroupCase& c) { return os << c.name; }

const GroupCase kGroups[] = {
    {"set 0", VQ_SetAdcParam0, VQ_GetAdcParam0, 0xF0, 0},
    {"set 1", VQ_SetAdcParam1, VQ_GetAdcParam1, 0xF1, 4},
    {"set 2", VQ_SetAdcParam2, VQ_GetAdcParam2, 0xF2, 8},
    {"configuration", VQ_SetAdcConfig, VQ_GetAdcConfig, 0xF3, 12},
};

class AdcGroupAccess : public testing::Rk350Test,
                       public ::testing::WithParamInterface<GroupCase> {
protected:
    // The driver's own copy, in the argument order of the setter, so it compares directly with
    // what was passed. Offsets 0, 4 and 8 become adc[0], adc[1] and adc[2]; offset 12 is the
    // configuration, which has a structure of its own.
    std::array<uint8_t, 4> Kept() {
        const auto& d = driver();
        if (GetParam().at == 12)
            return {d.adc_config.rlevel, d.adc_config.speed, d.adc_config.threshold0,
                    d.adc_config.threshold1};
        const AdcGroup& g = d.adc[GetParam().at / 4];
        return {g.gain, g.offset, g.bright, g.contrast};
    }
};

// The four bytes travel in pairs, first one high: 10 and 20 make 0x0A14, 30 and 40 make 0x1E28.
// The write alone changes the working values; 0x71 then stores them.
TEST_P(AdcGroupAccess, ASetSendsItsGroupAndStoresItAndTheDriverKeepsIt) {
    auto& scanner = OpenRk350();
    EXPECT_EQ(GetParam().set(10, 20, 30, 40), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(GetParam().request, 0x0A14, 0x1E28), Out(0x71)));
    EXPECT_THAT(scanner.group(GetParam().at, true), ElementsAre(10, 20, 30, 40));
    EXPECT_THAT(Kept(), ElementsAre(10, 20, 30, 40));
}

// The driver's copy changes only after both steps succeed. A failed write must not be followed by
// a store, and a failed store leaves the device working with 1, 2, 3, 4 while the driver still
// holds the earlier values.
TEST_P(AdcGroupAccess, AFailedWriteOrStoreAnswers4AndKeepsNothing) {
    auto& scanner = OpenRk350();
    const auto before = Kept();
    FailNth(GetParam().request, false);
    EXPECT_EQ(GetParam().set(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(RequestsOf(0x71, false), ElementsAre());
    FailNth(0x71, false);
    EXPECT_EQ(GetParam().set(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Kept(), before);
    // The values reached the device; they were not stored.
    EXPECT_THAT(scanner.group(GetParam().at), ElementsAre(1, 2, 3, 4));
    EXPECT_NE(scanner.group(GetParam().at, true), scanner.group(GetParam().at));
}

TEST_P(AdcGroupAccess, AGetReadsTheWholeBlockAndKeepsItsGroup) {
    auto& scanner = OpenRk350();
    // Changes the device behind the driver's back, so the values found in the driver afterwards
    // can only come from the read.
    scanner.set_group(GetParam().at, {5, 6, 7, 8});
    uint8_t v[4] = {};
    EXPECT_EQ(GetParam().get(&v[0], &v[1], &v[2], &v[3]), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 20)));
    EXPECT_THAT(v, ElementsAre(5, 6, 7, 8));
    EXPECT_THAT(Kept(), ElementsAre(5, 6, 7, 8));
}

TEST_P(AdcGroupAccess, AFailedGetLeavesTheCallersBytesAndTheKeptValues) {
    auto& scanner = OpenRk350();
    scanner.set_group(GetParam().at, {5, 6, 7, 8});
    const auto before = Kept();
    FailNth(0xF0, true);
    // The filler differs from the 5, 6, 7, 8 on the device, so a byte written in spite of the
    // failure would show.
    uint8_t v[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(GetParam().get(&v[0], &v[1], &v[2], &v[3]), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(v, ElementsAre(0xEE, 0xEE, 0xEE, 0xEE));
    EXPECT_EQ(Kept(), before);
}

INSTANTIATE_TEST_SUITE_P(Groups, AdcGroupAccess, ::testing::ValuesIn(kGroups));

class Rk350Adc : public testing::Rk350Test {};

TEST_F(Rk350Adc, ConfigurationSendsBothThresholdsSoDeviceAndDriverAgree) {
    auto& scanner = OpenRk350();
    EXPECT_EQ(VQ_SetAdcConfig(1, 2, 3, 4), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xF3, 0x0102, 0x0304), Out(0x71)));
    EXPECT_THAT(scanner.group(sim::rk350_block::kConfig), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(driver().adc_config, (rk350::AdcConfig{1, 2, 3, 4}));
}

// A get is not answered from the driver's copy: four calls make four block reads, even though each
// read brings all the groups.
TEST_F(Rk350Adc, EachGetReadsTheBlockAgain) {
    OpenRk350();
    uint8_t a, b, c, d;
    VQ_GetAdcParam0(&a, &b, &c, &d);
    VQ_GetAdcParam1(&a, &b, &c, &d);
    VQ_GetAdcParam2(&a, &b, &c, &d);
    VQ_GetAdcConfig(&a, &b, &c, &d);
    EXPECT_EQ(RequestsOf(0xF0, true).size(), 4u);
}

}  // namespace
}  // namespace tolmarix
