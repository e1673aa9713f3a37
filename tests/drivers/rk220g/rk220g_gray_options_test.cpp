// The RK220G's grey options: the pair writes of request 0x10 by selector, the block read, the
// driver's copy of the shading switch, and the scanner-on test before each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "drivers/rk220g/rk220g_gray_options.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

// Exercises the exported grey option calls on a simulated RK220G and compares three places: the
// requests on the bus, the nine-byte block inside the device and the driver's own copy of the
// switch. Each test starts with the device open and the scanner on, because these calls are
// refused while it is off. Tests that read seed the block directly in the simulated scanner, so
// the driver's copy stays as it was until a successful call updates it.
class Rk220gGrayOptions : public testing::Rk220gTest {
protected:
    void SetUp() override {
        OpenRk220g(0x17);
        ScannerOn();
        // Switching on sends requests after the open's transcript was cleared. Left in, they would
        // break the exact request lists below.
        bus.clear_transcript();
    }
    const std::array<uint8_t, 9>& DeviceBlock() { return scanner().rk220.gray_option.current; }
};

// One setter call with the request it must produce. The value packs the first byte argument high
// and the second low, so 10 and 20 give 0x0A14.
struct Write {
    const char* name;
    std::function<int()> call;
    uint16_t selector;
    uint16_t value;
};

void PrintTo(const Write& c, std::ostream* os) { *os << c.name; }

class Rk220gGrayOptionWrites : public Rk220gGrayOptions,
                               public ::testing::WithParamInterface<Write> {};

TEST_P(Rk220gGrayOptionWrites, EachWriteIsOneRequest0x10WithItsSelectorAndNoStore) {
    const Write& w = GetParam();
    EXPECT_EQ(w.call(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x10, w.value, w.selector)));
    // Byte 0 of the block is the switch and each later selector owns a pair, so selectors 1, 2, 3
    // and 4 start at bytes 1, 3, 5 and 7. Only the pair's first byte is compared here.
    const size_t at = w.selector == 0 ? 0 : 2 * w.selector - 1;
    EXPECT_EQ(DeviceBlock()[at], w.value >> 8);
}

// Side 0 picks the front selectors 1 and 2. Sides 2 and 1 are both tried for the back and must
// reach selectors 3 and 4. The switch value travels in the high byte, so 5 becomes 0x0500.
INSTANTIATE_TEST_SUITE_P(
    Selectors, Rk220gGrayOptionWrites,
    ::testing::Values(Write{"FrontGainOffset", [] { return VQ_SetGrayOption1(0, 10, 20); }, 1, 0x0A14},
                      Write{"BackGainOffset", [] { return VQ_SetGrayOption1(2, 10, 20); }, 3, 0x0A14},
                      Write{"FrontBrightContrast", [] { return VQ_SetGrayOption2(0, 127, 128); }, 2, 0x7F80},
                      Write{"BackBrightContrast", [] { return VQ_SetGrayOption2(1, 0x30, 0x40); }, 4, 0x3040},
                      Write{"Switch", [] { return VQ_SetGrayOption0(5); }, 0, 0x0500}),
    [](const auto& info) { return info.param.name; });

// The value 5 must be kept as 5, not reduced to 1. The refused write of 0 then shows that the copy
// is updated after the device's answer, not before.
TEST_F(Rk220gGrayOptions, TheSwitchKeepsAnyNonZeroValueOnlyWhenTheDeviceTookIt) {
    ASSERT_EQ(VQ_SetGrayOption0(5), TOLMARIX_OK);
    EXPECT_EQ(rk220g::g_rk220g_gray_option0, 5);
    FailNth(0x10, false, 1);
    EXPECT_EQ(VQ_SetGrayOption0(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(rk220g::g_rk220g_gray_option0, 5);
}

TEST_F(Rk220gGrayOptions, TheBlockReadGivesTheCallerNineBytesAndTheSwitchItsFirst) {
    scanner().set_gray_options({1, 0x1E, 0x80, 0x7F, 0x80, 0x20, 0x82, 0x7F, 0x80});
    // The 0xAA fill exposes any write past the ninth byte: the tenth, checked below, must still
    // hold it.
    uint32_t words[4] = {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA};
    ASSERT_EQ(VQ_GetGrayOption(words), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x10, 9)));
    // The bytes lie packed in the caller's words, in the device's order.
    const auto* bytes = reinterpret_cast<const uint8_t*>(words);
    EXPECT_THAT(std::vector<uint8_t>(bytes, bytes + 10),
                ElementsAre(1, 0x1E, 0x80, 0x7F, 0x80, 0x20, 0x82, 0x7F, 0x80, 0xAA));
    EXPECT_EQ(rk220g::g_rk220g_gray_option0, 1);
}

// The front's values are bytes 1 to 4 and the back's bytes 5 to 8. Any other side, here 2, answers
// OK and leaves the outputs alone.
TEST_F(Rk220gGrayOptions, EachSidesFourValuesComeFromTheirPlaceInTheBlock) {
    scanner().set_gray_options({1, 0x1E, 0x80, 0x7F, 0x80, 0x20, 0x82, 0x7F, 0x80});
    std::array<uint8_t, 4> v{};
    ASSERT_EQ(rk220g::RK220G_ReadGrayOptionSide(1, &v[0], &v[1], &v[2], &v[3]), TOLMARIX_OK);
    EXPECT_THAT(v, ElementsAre(0x20, 0x82, 0x7F, 0x80));
    ASSERT_EQ(rk220g::RK220G_ReadGrayOptionSide(0, &v[0], &v[1], &v[2], &v[3]), TOLMARIX_OK);
    EXPECT_THAT(v, ElementsAre(0x1E, 0x80, 0x7F, 0x80));
    v = {9, 9, 9, 9};
    ASSERT_EQ(rk220g::RK220G_ReadGrayOptionSide(2, &v[0], &v[1], &v[2], &v[3]), TOLMARIX_OK);
    EXPECT_THAT(v, ElementsAre(9, 9, 9, 9));
}

TEST_F(Rk220gGrayOptions, AFailedBlockReadAnswers4AndLeavesTheCallerAndTheSwitch) {
    scanner().set_gray_options({1, 2, 3, 4, 5, 6, 7, 8, 9});
    FailNth(0x10, true, 1);
    uint32_t words[3] = {7, 7, 7};
    EXPECT_EQ(VQ_GetGrayOption(words), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(words, ElementsAre(7, 7, 7));
    // The block now starts with 1, but the copy still holds the 0 from the open, so a failed read
    // must not touch it.
    EXPECT_EQ(rk220g::g_rk220g_gray_option0, 0);
    FailNth(0x10, true, 1);
    uint8_t v[4] = {};
    EXPECT_EQ(rk220g::RK220G_ReadGrayOptionSide(0, &v[0], &v[1], &v[2], &v[3]),
              TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220gGrayOptions, WithTheScannerOffEveryOperationAnswers6AndSendsNothing) {
    // Sets the copy to 1 while writes are still accepted, so that the refused write of 0 below
    // would show if it reached the copy.
    ASSERT_EQ(VQ_SetGrayOption0(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    uint32_t words[3] = {};
    uint8_t v[4] = {};
    EXPECT_EQ(VQ_SetGrayOption0(0), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_SetGrayOption1(0, 1, 2), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_SetGrayOption2(1, 1, 2), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_GetGrayOption(words), TOLMARIX_SCANNER_OFF);
    // Any answer of the block read but 0 is 4 here.
    EXPECT_EQ(rk220g::RK220G_ReadGrayOptionSide(0, &v[0], &v[1], &v[2], &v[3]),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(Seen().empty());
    EXPECT_EQ(rk220g::g_rk220g_gray_option0, 1);
}

}  // namespace
}  // namespace tolmarix
