// The RK220's reset and use-hold operations, which no export reaches (its serial number is
// tested with the RK220G's in tests/drivers/rk220_family_serial).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drivers/rk220/rk220_fixture.h"
#include "drivers/rk220/rk220_serial.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Out;

class Rk220ResetAndUseHold : public testing::Rk220Test {};

TEST_F(Rk220ResetAndUseHold, ResetNeedsTheScannerOn) {
    auto& fw = OpenRk220();
    EXPECT_EQ(rk220::RK220_Reset(), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Seen(), IsEmpty());
    ScannerOn();
    EXPECT_EQ(rk220::RK220_Reset(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x8D)));
    EXPECT_EQ(fw.state.resets, 1);
    FailNth(0x8D, false, 1);
    EXPECT_EQ(rk220::RK220_Reset(), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220ResetAndUseHold, UseHoldIsAFlagOfZeroOrOne) {
    uint32_t flag = 7;
    for (const auto& [set, held] : {std::pair{5u, 1u}, std::pair{0u, 0u}, std::pair{1u, 1u}}) {
        EXPECT_EQ(rk220::RK220_SetUseHold(set), TOLMARIX_OK);
        EXPECT_EQ(g_useHold, held);
        EXPECT_EQ(rk220::RK220_GetUseHold(&flag), TOLMARIX_OK);
        EXPECT_EQ(flag, held);
    }
}

}  // namespace
}  // namespace tolmarix
