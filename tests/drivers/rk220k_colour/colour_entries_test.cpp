// The colour model's image exports as an application reaches them: the BMP files by record and
// colour mode, and the deskew image before any scan.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api/connection_state.h"
#include "api/model_codes.h"
#include "tests/api/temp_dir.h"
#include "tests/drivers/rk220k_colour/colour_fixture.h"

namespace tolmarix {
namespace {

using testing::Bytes;

class ColourEntries : public testing::ColourPipeTest {
protected:
    ColourEntries() { g_modelCode = kModelRK220K; }
    testing::TempDir dir;
    std::string out = dir.file("out.bmp");
};

// In the colour mode the driver starts with (0), a record is written by its depth.
TEST_F(ColourEntries, SaveBmpWritesTheColourForms) {
    Bytes rows(1728 * 6, 40);
    ScanImage colour{1728, 6, 24, rows.data()}, three{1728, 4, 16, rows.data()};
    EXPECT_EQ(VQ_SaveBMP(out.c_str(), &colour, 2), 0);
    const Bytes file = testing::ReadFile(out);
    EXPECT_EQ(file.size(), 54u + 5184 * 2);
    EXPECT_EQ(testing::Le16At(file, 28), 24u);
    std::filesystem::remove(out);
    EXPECT_EQ(VQ_SaveBMP(out.c_str(), &three, 1), 7);  // three-colour only in modes 1 to 3
    EXPECT_EQ(VQ_SaveBMP16(out.c_str(), &three, 1), 7);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(VQ_SaveBMP("", &colour, 1), 4);
}

TEST_F(ColourEntries, GetDeskewImageBeforeAnyScanGivesEmptyRecords) {
    ScanImage first{9, 9, 9, nullptr};
    double angle = 3.0;
    EXPECT_EQ(VQ_GetDeskewImage(&first, nullptr, &angle), 0);
    EXPECT_EQ(first.width, 0);
    EXPECT_EQ(first.height, 0);
    EXPECT_EQ(first.bits, 0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(VQ_GetDeskewImage(&first, nullptr, nullptr), 8);
}

}  // namespace
}  // namespace tolmarix
