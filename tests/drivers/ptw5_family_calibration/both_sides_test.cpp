// Both sides calibrated in one run, one row per model: each side keeps the gain it found first
// and both groups are stored; the back saturates at gain 10, the front at 20.
#include <string>
#include <vector>

#include "tests/drivers/ptw5_family_calibration/calibration_models_fixture.h"

namespace tolmarix::testing {
namespace {

using G = std::vector<uint8_t>;

struct BothSides {
    const CalibrationModel* model;
    uint32_t selection;  // both sides: the PTW5's bits 3, the A6's mode 2
    G front, back;       // the groups found
    int scans;
    size_t back_writes;       // side 1's group writes: 11 gain trials, the offset trials, the result
    uint8_t first_offset_gain;  // the gain the first offset trial carries
    bool last_write_is_result;  // the A6 writes the back's group last
};

void PrintTo(const BothSides& c, std::ostream* os) { *os << c.model->name; }

using BothSidesTest = EachCalibrationModel<BothSides>;

TEST_P(BothSidesTest, KeepTheGainEachFoundFirstAndStoreBothGroups) {
    const BothSides& c = GetParam();
    auto& fw = Ready();
    fw.calibration_sides = 2;
    fw.sensors[1].per_gain = 10;
    EXPECT_EQ(model().calibrate(c.selection, kNoDirection, 1), TOLMARIX_OK);
    EXPECT_EQ(Group(0), c.front);
    EXPECT_EQ(Group(1), c.back);
    EXPECT_EQ(StoredGroup(1), c.back);
    EXPECT_EQ(fw.calibration_scans, c.scans);
    const auto back = RequestsOf(0x61, false);
    ASSERT_EQ(back.size(), c.back_writes);
    EXPECT_EQ(back[10].value, 10 << 8 | 0);
    EXPECT_EQ(back[11].value, c.first_offset_gain << 8 | 255);
    EXPECT_EQ(back[11].index, 0 << 8 | 120);
    if (c.last_write_is_result) {
        EXPECT_EQ(back.back().value, c.back[0] << 8 | c.back[1]);
    }
}

// The PTW5: 21 gain trials and 128 offset trials (255 down to 128), no lower range, the gain
// found carried on. The A6: the gain found raised by 3.
INSTANTIATE_TEST_SUITE_P(
    Models, BothSidesTest,
    ::testing::Values(BothSides{&kPtw5Calibration, 3, {20, 128, 0, 120}, {10, 128, 0, 120},
                                21 + 128, 11u + 128u + 1u, 10, false},
                      BothSides{&kA6Calibration, 2, {23, 143, 0, 120}, {13, 158, 0, 120},
                                21 + 113, 11u + 98u + 1u, 13, true}),
    [](const auto& info) { return std::string(info.param.model->name); });

}  // namespace
}  // namespace tolmarix::testing
