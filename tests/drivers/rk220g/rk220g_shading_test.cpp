// The RK220G's shading model and its copy in the scanner: the table in flash loaded with its
// checksum confirmed and stored, the level block loaded and stored.
#include "drivers/rk220g/rk220g_shading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using testing::In;
using testing::Out;

// Moves the shading model between the host and the simulated flash and checks the bytes, requests
// and retries on the way. The table is 16 levels of 1728 signed bytes, 27648 or 0x6C00 in all, and
// goes through the pipe with a checksum confirmed on loading; the 16 levels travel in control
// requests. A load may replace the host's copy only once everything has succeeded, so failure
// tests mark that copy first. The last test covers the line table derived from both halves.
class Rk220gShading : public testing::Rk220gTest {
protected:
    void SetUp() override { OpenRk220g(0x17); }
    long Tries() const {
        // Kept in a local because Seen() is called for a list, and both iterators must belong to
        // the same one.
        const auto seen = Seen();
        // Each attempt sends one checksum request, so counting them counts attempts. The length is
        // fixed at 0x6C00, which makes this fit one-sided loads only.
        return std::count(seen.begin(), seen.end(), Out(0x9A, 0x6C00, 0xC000));
    }
    // Marks the host's table so that an untouched table can be told apart.
    void MarkHostTable() {
        for (auto& row : shading().corrections) row.fill(33);
    }
    bool HostTableMarked() {
        // One column per level is enough, as a load replaces whole rows and no table used with
        // this check holds 33.
        return std::all_of(shading().corrections.begin(), shading().corrections.end(),
                           [](const auto& row) { return row[700] == 33; });
    }
};

TEST_F(Rk220gShading, TheStoredTableLoadsSignExtendedLevelByLevelAfterItsChecksumAgrees) {
    scanner().store_shading_table(testing::TableOf([](int c) { return c == 7 ? 200 : c % 5; }));
    std::vector<uint8_t> level3(1728, 0x80);
    // Overwrites level 3 straight in flash, where the table starts at 0x60000. Finding -128 in row
    // 3 shows that rows lie one after another, 1728 bytes apart.
    std::copy(level3.begin(), level3.end(), scanner().state.memory.flash.begin() + 0x60000 + 3 * 1728);
    bus.clear_transcript();
    ASSERT_EQ(rk220g::RK220G_LoadCorrectionTable(0), TOLMARIX_OK);
    // The address 0x60000 is sent low word first, as 0x0000 and 0x0006, and the length as 0x6C00.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0xB4, 0x6C00, 0xC000),
                                    Out(0x9A, 0x6C00, 0xC000), In(0x43, 4, 0x6C00, 0xC000)));
    std::vector<uint32_t> reads;
    for (const auto& e : bus.events(sim::Op::Read)) reads.push_back(e.length);
    // The 27648 bytes arrive in two pipe reads, 16384 and the remaining 11264.
    EXPECT_THAT(reads, ElementsAre(16384, 11264));
    // The stored byte 200 is read as signed: 200 minus 256 is -56.
    EXPECT_EQ(shading().corrections[0][7], -56);
    EXPECT_EQ(shading().corrections[15][9], 4);
    EXPECT_EQ(shading().corrections[3][100], -128);
}

TEST_F(Rk220gShading, ATwoSidedLoadReadsAndConfirmsBothHalvesButTakesTheFirst) {
    std::vector<uint8_t> both = testing::TableOf([](int) { return 3; }, 2 * rk220g::kShadingTableBytes);
    // The halves differ so that taking the wrong one would show: the last cell would be 85 instead
    // of 3.
    std::fill(both.begin() + rk220g::kShadingTableBytes, both.end(), 0x55);
    scanner().store_shading_table(both);
    bus.clear_transcript();
    ASSERT_EQ(rk220g::RK220G_LoadCorrectionTable(1), TOLMARIX_OK);
    EXPECT_THAT(Seen(), Contains(In(0x43, 4, 0xD800, 0xC000)));  // 55296 bytes
    EXPECT_EQ(shading().corrections[15][1727], 3);
}

TEST_F(Rk220gShading, AChecksumThatAgreesOnTheFifthTryLoadsTheTable) {
    scanner().store_shading_table(testing::TableOf([](int) { return 1; }));
    // Four damaged checksums leave the fifth attempt, the last one allowed, to succeed. With five
    // damaged, as in the next test, the load gives up.
    scanner().state.memory.damaged_checksums = 4;
    bus.clear_transcript();
    ASSERT_EQ(rk220g::RK220G_LoadCorrectionTable(0), TOLMARIX_OK);
    EXPECT_EQ(Tries(), 5);
    EXPECT_EQ(shading().corrections[0][0], 1);
}

TEST_F(Rk220gShading, ATableWhoseChecksumNeverAgreesIsNotTaken) {
    scanner().store_shading_table(testing::TableOf([](int) { return 1; }));
    scanner().state.memory.damaged_checksums = 5;
    MarkHostTable();
    bus.clear_transcript();
    EXPECT_EQ(rk220g::RK220G_LoadCorrectionTable(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Tries(), 5);
    EXPECT_TRUE(HostTableMarked());
}

TEST_F(Rk220gShading, AFailedRequestOrTransferAnswers4AndLeavesTheHostTable) {
    const struct {
        uint8_t code;
        bool in;
    } failures[] = {{0x91, false}, {0xB4, false}, {0x9A, false}, {0x43, true}};
    for (const auto& f : failures) {
        // Marked again for each case, so that a table changed by one failure cannot hide or cause
        // the result of the next.
        MarkHostTable();
        FailNth(f.code, f.in, 1);
        EXPECT_EQ(rk220g::RK220G_LoadCorrectionTable(0), TOLMARIX_DEVICE_ERROR) << int(f.code);
        EXPECT_TRUE(HostTableMarked()) << int(f.code);
    }
}

TEST_F(Rk220gShading, TheSavedTableIsEachCorrectionLimitedToAByte) {
    for (auto& row : shading().corrections) row.fill(-5);
    // Two values beyond a signed byte and one within it. 200 is limited to 127 and -300 to -128,
    // stored as 0x80, while -56 is kept as 0xC8. Cutting to the low byte instead would turn 200
    // into -56.
    shading().corrections[0][0] = 200;
    shading().corrections[1][2] = -300;
    shading().corrections[2][3] = -56;
    bus.clear_transcript();
    ASSERT_EQ(rk220g::RK220G_SaveCorrectionTable(0), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0x0000, 0x0006), Out(0xB1, 0x6C00, 0x0000),
                                    Out(0x92, 0x6C00, 0xC000), Out(0x97, 0x6C00, 0xC000)));
    const auto stored = scanner().stored_shading_table();
    EXPECT_EQ(stored[0], 127);
    EXPECT_EQ(stored[1728 + 2], 0x80);
    EXPECT_EQ(stored[2 * 1728 + 3], 0xC8);
    EXPECT_EQ(stored[15 * 1728 + 1727], 0xFB);
    // Loaded back, what a byte could hold comes back as it was.
    for (auto& row : shading().corrections) row.fill(0);
    // The model was zeroed just before, so the values checked next must come from flash. The
    // limited ones return as 127 and -128, not as the original 200 and -300.
    ASSERT_EQ(rk220g::RK220G_LoadCorrectionTable(0), TOLMARIX_OK);
    EXPECT_EQ(shading().corrections[0][0], 127);
    EXPECT_EQ(shading().corrections[1][2], -128);
    EXPECT_EQ(shading().corrections[2][3], -56);
    EXPECT_EQ(shading().corrections[9][9], -5);
}

TEST_F(Rk220gShading, ATwoSidedSaveSendsTheTableFollowedByZeros) {
    for (auto& row : shading().corrections) row.fill(7);
    // Fills both halves of the flash with 0xEE beforehand, so the zeros found in the second half
    // must have been written by the save.
    scanner().store_shading_table(std::vector<uint8_t>(2 * rk220g::kShadingTableBytes, 0xEE));
    ASSERT_EQ(rk220g::RK220G_SaveCorrectionTable(1), TOLMARIX_OK);
    const auto stored = scanner().stored_shading_table(2 * rk220g::kShadingTableBytes);
    EXPECT_EQ(stored[rk220g::kShadingTableBytes - 1], 7);
    EXPECT_TRUE(std::all_of(stored.begin() + rk220g::kShadingTableBytes, stored.end(),
                            [](uint8_t b) { return b == 0; }));
}

TEST_F(Rk220gShading, AFailedSaveStepAnswers4) {
    // These are the four requests of a save in the order they are sent; a failure at any of them
    // has to reach the caller.
    for (uint8_t code : {0x91, 0xB1, 0x92, 0x97}) {
        FailNth(code, false, 1);
        EXPECT_EQ(rk220g::RK220G_SaveCorrectionTable(0), TOLMARIX_DEVICE_ERROR) << int(code);
    }
}

TEST_F(Rk220gShading, LevelsLoadFromTheLevelBlockAndStoreTheirLowBytes) {
    scanner().set_shading_levels(testing::RisingLevels());
    ASSERT_EQ(rk220g::RK220G_LoadLevelTable(), TOLMARIX_OK);
    EXPECT_EQ(shading().levels[1], 34);
    EXPECT_EQ(shading().levels[15], 230);
    std::array<int32_t, 16> levels{};
    // Values above 255 show that only the low byte is sent: 0x100 to 0x10F go out as 0x00 to 0x0F.
    for (int k = 0; k < 16; ++k) levels[k] = 0x100 + k;
    bus.clear_transcript();
    ASSERT_EQ(rk220g::RK220G_SaveLevelTable(levels), TOLMARIX_OK);
    // Each request carries four levels, two in each word with the earlier one in the high byte, so
    // levels 0 to 3 become 0x0001 and 0x0203.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x12, 0x0001, 0x0203), Out(0x13, 0x0405, 0x0607),
                                    Out(0x14, 0x0809, 0x0A0B), Out(0x15, 0x0C0D, 0x0E0F)));
    FailNth(0x11, true, 1);
    EXPECT_EQ(rk220g::RK220G_LoadLevelTable(), TOLMARIX_DEVICE_ERROR);
    // Still the value loaded at the start: neither saving a separate array nor the failed load may
    // change the model's levels.
    EXPECT_EQ(shading().levels[15], 230);
    FailNth(0x13, false, 1);
    EXPECT_EQ(rk220g::RK220G_SaveLevelTable(levels), TOLMARIX_DEVICE_ERROR);
}

// The scans correct through the line table: every load and every clearing makes it follow the
// model, each half on its own.
TEST_F(Rk220gShading, TheLineTableFollowsTheModelAfterEachLoadAndClearing) {
    // Compares the driver's line table with one built afresh from the current model, by what they
    // do to a line and not by their contents.
    auto follows = [&] {
        const auto fresh = std::make_unique<rk220g::ShadingLineTable>();
        rk220g::BuildShadingLineTable(shading(), *fresh);
        std::vector<uint8_t> line(1728), expected(1728);
        // With 256 shifts, every column is given each byte value exactly once, since 3 * c + shift
        // wraps at 256. A stale entry for any column and value at this setting would therefore
        // show.
        for (int shift = 0; shift < 256; ++shift) {
            for (int c = 0; c < 1728; ++c)
                line[c] = expected[c] = static_cast<uint8_t>(3 * c + shift);
            rk220g::RK220G_CorrectLine(line, 200, rk220g::g_rk220g_shading.lines);
            rk220g::RK220G_CorrectLine(expected, 200, *fresh);
            if (line != expected) return false;
        }
        return true;
    };
    // Levels are loaded first and corrections second, with a check after each. A load that changed
    // the model without rebuilding its part of the line table would fail at its own step.
    scanner().set_shading_levels(testing::RisingLevels());
    ASSERT_EQ(rk220g::RK220G_LoadLevelTable(), TOLMARIX_OK);
    EXPECT_TRUE(follows());
    // The corrections run from -3 to 3, so both signs pass through the line table.
    scanner().store_shading_table(testing::TableOf([](int c) { return c % 7 - 3; }));
    ASSERT_EQ(rk220g::RK220G_LoadCorrectionTable(0), TOLMARIX_OK);
    EXPECT_TRUE(follows());
    rk220g::ClearShading();
    EXPECT_TRUE(follows());
}

}  // namespace
}  // namespace tolmarix
