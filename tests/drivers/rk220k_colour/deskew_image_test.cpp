// The deskewed images handed out: the stored deskew image converted for the colour mode, a
// select scan's copy straightened and handed over, and a BMP file deskewed into its pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bmp_writer.h"
#include "core/connection_state.h"
#include "core/model_codes.h"
#include "core/scan_image.h"
#include "drivers/rk220k/colour_readers.h"
#include "drivers/rk220k/deskew.h"
#include "drivers/rk220k/deskew_image.h"
#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/rotation.h"
#include "drivers/rk220k/skew_estimate.h"
#include "drivers/rk220k/stored_deskew_image.h"
#include "drivers/rk220k/three_colour.h"
#include "tests/drivers/rk220k_colour/colour_fixture.h"
#include "tests/drivers/rk220k_deskew/synthetic_scan.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::rk220k {
namespace {

using testing::Bytes;
using testing::PackedRow;
using testing::Record;

// Gives the three thresholds different values so that a wrong pick shows in the packed bits. By
// the case table below, mode 1 at 1 bit takes 100 for the first image and 200 for the second, mode
// 3 takes 50 and 100, and mode 6 takes 50. The deskew option is on, which the select scan test
// needs for its read to leave a stored image behind.
ColourImageSettings Mode(uint8_t mode) {
    ColourImageSettings s;
    s.scan_color = mode;
    s.threshold_cache = {100, 200, 50};
    s.deskew_option = 1;
    return s;
}

// Stored rows of `width` bytes: row r holds r * 7 + x.
Bytes StoredRows(uint32_t width, int rows) {
    Bytes b(static_cast<size_t>(width) * static_cast<size_t>(rows));
    // Neighbouring rows differ by 7, so a line taken from the wrong row fails the comparison. At
    // 64 bytes wide, 21 rows reach 20 * 7 + 63 = 203, so no value wraps round in these tests.
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i / width * 7 + i % width);
    return b;
}

// Copies row r out of the 8-bit rows, as the source that the expected packed line is made from.
Bytes Row(const Bytes& rows, uint32_t width, int r) {
    return Bytes(rows.begin() + static_cast<std::ptrdiff_t>(r) * width,
                 rows.begin() + static_cast<std::ptrdiff_t>(r + 1) * width);
}

// Expects nothing stored yet and a zero angle. The next test fills both, so this one has to run
// before it when they share a process.
TEST(GetDeskewImage, BeforeAnyDeskewedScanBothRecordsAreEmptyAndTheAngleZero) {
    uint8_t data[4] = {9, 9, 9, 9};
    // The records start with a false geometry and the angle with 7, so zeros afterwards must have
    // been written by the call.
    ScanImage first{5, 5, 8, data}, second{5, 5, 8, data};
    double angle = 7.0;
    EXPECT_EQ(GetDeskewImage(Mode(1), &first, &second, &angle), 0);
    EXPECT_EQ(angle, 0.0);
    for (const ScanImage& r : {first, second}) {
        EXPECT_EQ(r.width, 0);
        EXPECT_EQ(r.height, 0);
        EXPECT_EQ(r.bits, 0);
    }
    // Emptying a record clears its geometry and leaves the pixel buffer as it was.
    EXPECT_EQ(data[0], 9);
    // The first record and the angle are required, and 8 answers a null for either. A null second
    // record is accepted, as the later tests show.
    EXPECT_EQ(GetDeskewImage(Mode(1), nullptr, &second, &angle), 8);
    EXPECT_EQ(GetDeskewImage(Mode(1), &first, &second, nullptr), 8);
}

TEST(GetDeskewImage, HandsOutTheStoredImageInTheFormOfTheColourMode) {
    constexpr uint32_t W = 64;
    const Bytes rows = StoredRows(W, 20);
    // One stored image and the form it is handed out in. The bits and height are those given at
    // storing, while the mode is the one asked for at hand-out; the last two cases make them
    // disagree.
    struct Case {
        const char* what;
        uint8_t mode;
        int32_t bits, height;      // as stored
        int32_t lines;             // lines handed out
        // With step 2 and offset 0 the first image takes rows 0, 2, 4 and so on, and the second
        // takes rows 1, 3, 5. With step 1 the first image takes the rows in turn and the second
        // gets no pixels.
        int first_step, first_at;  // line i of the first record: stored row i * step + at
        int second_at;             // line i of the second: row 2i + this, -1 none
        uint8_t first_threshold, second_threshold;
    };
    // In the two-image modes the line count follows the rows held, not the stored height: 20 rows
    // give 10 lines even where the stored height is 19. In the one-image modes it is the stored
    // height, so a height of 10 hands out rows 0 to 9 and leaves the other ten.
    const Case cases[] = {
        {"mode 0 as it is", 0, 8, 18, 18, 1, 0, -1, 0, 0},
        {"mode 1 at 8 bits", 1, 8, 10, 10, 2, 0, 1, 0, 0},
        {"mode 1 at 1 bit", 1, 1, 10, 10, 2, 0, 1, 100, 200},
        {"mode 2 at 4 bits", 2, 4, 10, 10, 2, 0, 1, 0, 0},
        {"mode 3 at 1 bit", 3, 1, 10, 10, 2, 0, 1, 50, 100},
        {"mode 5 at 8 bits", 5, 8, 19, 19, 1, 0, -1, 0, 0},
        {"mode 6 at 1 bit", 6, 1, 19, 19, 1, 0, -1, 50, 0},
        {"mode 4 at 4 bits", 4, 4, 19, 19, 1, 0, -1, 0, 0},
        {"stored in mode 4, handed out in mode 1", 1, 8, 19, 10, 2, 0, 1, 0, 0},
        {"stored in mode 1, handed out in mode 0", 0, 8, 10, 10, 1, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows go in at one byte a pixel whatever the bits say. Packing to 4 or 1 bit happens
        // at hand-out, which is why the mode can still change the result.
        StoreDeskewImage(W, c.height, c.bits, rows);
        // The angle is kept apart from the stored pixels, so it is set by hand here.
        g_rk220k_deskew.deskew_angle = 1.5;
        Record first(1, 1, 20 * W), second(1, 1, 20 * W);
        double angle = 0.0;
        ASSERT_EQ(GetDeskewImage(Mode(c.mode), &first.image, &second.image, &angle), 0);
        EXPECT_EQ(angle, 1.5);
        EXPECT_EQ(first.image.width, 64);
        EXPECT_EQ(first.image.bits, c.bits);
        EXPECT_EQ(first.image.height, c.lines);
        // Without a second image the second record still gets the stored height, though its buffer
        // stays untouched.
        EXPECT_EQ(second.image.height, c.second_at < 0 ? c.height : c.lines);
        // A line of 64 pixels takes 64 bytes at 8 bits, 32 at 4 bits and 8 at 1 bit.
        const size_t stride = static_cast<size_t>(ScanImageStride(W, c.bits));
        for (int i = 0; i < c.lines; ++i) {
            EXPECT_EQ(first.data(static_cast<size_t>(i) * stride, stride),
                      PackedRow(Row(rows, W, i * c.first_step + c.first_at), c.bits,
                                c.first_threshold, stride))
                << "line " << i;
            if (c.second_at >= 0) {
                EXPECT_EQ(second.data(static_cast<size_t>(i) * stride, stride),
                          PackedRow(Row(rows, W, 2 * i + c.second_at), c.bits, c.second_threshold,
                                    stride))
                    << "line " << i;
            }
        }
        // The byte after the last line must still be the guard, so the call wrote no line too
        // many.
        EXPECT_EQ(first.storage[static_cast<size_t>(c.lines) * stride], Record::kGuard);
        if (c.second_at < 0) {
            EXPECT_EQ(second.storage[0], Record::kGuard);
        }
    }
}

// The stored 16 bits decide the form here, not the mode: mode 2 splits a 4-bit image into two, but
// this one comes out as a single image of words. The line count is the stored 9, although 21 rows
// would make 10 pairs; the reader stores the same shape, 21 / 2 - 1 = 9.
TEST(GetDeskewImage, AStoredThreeColourScanIsHandedOutAsThreeColourWords) {
    constexpr uint32_t W = 64;
    const Bytes rows = StoredRows(W, 21);
    StoreDeskewImage(W, 9, 16, rows);
    Record first(1, 1, 20 * W);
    double angle = 0.0;
    ASSERT_EQ(GetDeskewImage(Mode(2), &first.image, nullptr, &angle), 0);
    EXPECT_EQ(first.image.height, 9);
    EXPECT_EQ(first.image.bits, 16);
    // Eight pixels make a two-byte word, so a line of 64 takes 16 bytes and nine lines take 144.
    Bytes expected(9 * W / 4);
    PackThreeColour(rows.data(), W, 9, expected.data());
    EXPECT_EQ(first.data(0, expected.size()), expected);
    EXPECT_EQ(first.storage[expected.size()], Record::kGuard);
}

class DeskewHandOver : public testing::ColourPipeTest {};

// Runs the whole path: the read delivers the scan unturned and stores a deskewed copy, and
// GetDeskewImage then hands that copy out. The read has to come first, as it sets both the copy
// and the angle.
TEST_F(DeskewHandOver, ASelectScanOfATurnedSheetIsHandedOutStraightWithItsAngle) {
    constexpr int W = 1728, kLines = 600;
    testing::RawScan turned = testing::TurnedSheet(W, kLines, 8, 1100, 420, 2.5);
    sim::SheetFace grey(W, kLines);
    grey.pixels = turned.pixels();
    Send(sim::ColourMarkerStream(sim::ColourFaceOf(grey), {.scan_color = 5, .width = W}));
    Record first(W, 700, 700 * W);
    ASSERT_EQ(RK220K_ReadSelectScanData(&first.image, nullptr, W, 6246, 0, 0, Mode(5)), 1);
    const Bytes as_read = first.data(0, static_cast<size_t>(first.image.height) * W);

    Record straight(1, 1, 700 * W);
    double angle = 0.0;
    ASSERT_EQ(GetDeskewImage(Mode(5), &straight.image, nullptr, &angle), 0);
    EXPECT_EQ(angle, g_rk220k_deskew.deskew_angle);
    // The sign is left out of the comparison; the size must come within 0.2 of the 2.5 degrees the
    // sheet was turned by.
    EXPECT_NEAR(std::fabs(angle), 2.5, 0.2);
    EXPECT_EQ(straight.image.height, first.image.height);
    EXPECT_NE(straight.data(0, as_read.size()), as_read);  // the records got the scan as read
    // Starts far outside the limit, so an estimate that left the value alone would fail. Measuring
    // the straightened image again shows that the turn went the right way, since a wrong one would
    // roughly double the skew.
    double left = 9.0;
    ASSERT_EQ(RK220K_EstimateSkew1(&left, &straight.image), 0);
    EXPECT_LT(std::fabs(left), 0.5);
}

// Works inside a temporary directory, because DeskewFile is given no place for its pictures and
// the tests look for them there. The destructor body goes back to the old directory before the
// members, and with them the temporary directory, are destroyed.
class DeskewFileTest : public ::testing::Test {
protected:
    DeskewFileTest() : was_(std::filesystem::current_path()) {
        std::filesystem::current_path(std::filesystem::path(dir.file("x")).parent_path());
    }
    ~DeskewFileTest() override { std::filesystem::current_path(was_); }

    // An 8-bit grey file of the scan's rows.
    std::string Write(testing::RawScan& scan, int32_t bits = 8) {
        // The copy shares the scan's pixels, so changing its bits alters what the file says and
        // not the scan.
        ScanImage image = *scan.record();
        image.bits = bits;
        EXPECT_EQ(SaveBmp(input.c_str(), &image, 1), 0);
        return input;
    }
    bool Exists(const char* name) const { return std::filesystem::exists(dir.file(name)); }
    // An 8-bit BMP has 14 + 40 bytes of headers and 256 * 4 of palette, so its rows start at 1078.
    // A shorter file gives no rows instead of an iterator beyond its end.
    Bytes Rows(const char* name) const {
        const Bytes file = testing::ReadFile(dir.file(name));
        return file.size() < 1078 ? Bytes{} : Bytes(file.begin() + 1078, file.end());
    }

    testing::TempDir dir;
    std::string input = dir.file("sheet.bmp");

private:
    std::filesystem::path was_;
};

TEST_F(DeskewFileTest, ATurnedSheetIsWrittenAfterEachTurnAndItsAngleKept) {
    testing::RawScan sheet = testing::TurnedSheet(700, 800, 8, 450, 600, 2.5);
    Write(sheet);
    const Bytes before = testing::ReadFile(input);
    ASSERT_EQ(DeskewFile(input.c_str()), 0);
    EXPECT_EQ(testing::ReadFile(input), before);
    ASSERT_TRUE(Exists(kFirstTurnPicture));
    ASSERT_TRUE(Exists(kLastTurnPicture));

    // The pictures are the file's rows after the first turn and after both.
    const double total = g_rk220k_deskew.deskew_angle;
    EXPECT_NEAR(total, 2.5, 0.15);
    // Rotation works in place, so each expected picture starts from its own copy of the unturned
    // sheet.
    testing::RawScan once = sheet, both = sheet;
    double a1 = 0.0;
    // Repeats the first turn by hand: measure, fold the angle, rotate. The second copy goes
    // through the full deskew instead, which must end at the same total angle as the file did.
    ASSERT_EQ(RK220K_EstimateSkew1(&a1, once.record()), 0);
    ASSERT_EQ(RK220K_RotatePlane1(FoldAngle(a1), once.record()), 0);
    EXPECT_EQ(Rows(kFirstTurnPicture), once.pixels());
    ASSERT_EQ(RK220K_DeskewImage(700, 800, 8, both.record()->data), 0);
    EXPECT_EQ(g_rk220k_deskew.deskew_angle, total);
    EXPECT_EQ(Rows(kLastTurnPicture), both.pixels());
}

TEST_F(DeskewFileTest, FilesThatNeedNoTurnOrCannotBeMeasuredWriteNoPicture) {
    struct Case {
        const char* what;
        int width, rows, bits;
        double degrees;
        int result;
    };
    // Both sides need at least 100, and the columns are counted with the fill bytes of the row. A
    // width of 95 is padded to 96 and answers 23, while 99 is padded to 100 and is measured. Files
    // of 1 and 4 bits answer 0 without a turn, even with a sheet at 3 degrees.
    const Case cases[] = {
        {"straight sheet", 400, 300, 8, 0.0, 0},
        {"99 rows", 400, 99, 8, 3.0, 23},
        {"96 columns (95 pixels and a fill byte)", 95, 300, 8, 3.0, 23},
        {"99 pixels: 100 columns with the fill byte", 99, 300, 8, 0.0, 0},
        {"1 bit, 1001 wide", 1001, 300, 1, 3.0, 0},
        {"4 bits", 400, 300, 4, 3.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the pictures a failing earlier case may have left, so that each case answers for
        // itself.
        std::filesystem::remove(dir.file(kFirstTurnPicture));
        std::filesystem::remove(dir.file(kLastTurnPicture));
        // Packed files: rows of the packed size, so the sheet's bytes are the file's.
        const int bytes_wide = static_cast<int>(ScanImageStride(c.width, c.bits));
        testing::RawScan sheet = testing::TurnedSheet(bytes_wide, c.rows, 8, bytes_wide * 0.6,
                                                      c.rows * 0.6, c.degrees);
        ScanImage image{c.width, c.rows, c.bits, sheet.record()->data};
        ASSERT_EQ(SaveBmp(input.c_str(), &image, 1), 0);
        // An angle left from an earlier deskew must be reset to zero, also when the file is
        // refused with 23.
        g_rk220k_deskew.deskew_angle = 4.0;
        EXPECT_EQ(DeskewFile(input.c_str()), c.result);
        EXPECT_EQ(g_rk220k_deskew.deskew_angle, 0.0);
        EXPECT_FALSE(Exists(kFirstTurnPicture));
        EXPECT_FALSE(Exists(kLastTurnPicture));
    }
}

TEST_F(DeskewFileTest, AFileThatDoesNotLoadAnswers24) {
    EXPECT_EQ(DeskewFile(dir.file("missing.bmp").c_str()), 24);
    EXPECT_EQ(DeskewFile(nullptr), 24);
    testing::RawScan colour(400, 300);
    ScanImage image = *colour.record();
    // At 24 bits, 100 pixels take 300 bytes a row, which stays within the 400 by 300 bytes of the
    // scan.
    image.width = 100;
    image.bits = 24;
    ASSERT_EQ(SaveBmp(input.c_str(), &image, 1), 0);
    EXPECT_EQ(DeskewFile(input.c_str()), 24);
}

TEST_F(DeskewFileTest, AShortFileIsDeskewedAsFarAsItGoesWithTheRestWhite) {
    // The file ends 30.5 rows early; the same sheet with those bytes 0xFF, written whole, is
    // what the deskew must see.
    testing::RawScan sheet = testing::TurnedSheet(700, 800, 8, 450, 600, 2.5);
    Write(sheet);
    Bytes file = testing::ReadFile(input);
    // Keeps 769 full rows and half of the next: 538650 of the 560000 pixel bytes. A width of 700
    // needs no fill bytes, so a file offset less 1078 is also the offset in the scan's buffer.
    const size_t kept = 1078 + 700 * 769 + 350;
    file.resize(kept);
    testing::WriteFile(input, file);
    ASSERT_EQ(DeskewFile(input.c_str()), 0);
    const double angle = g_rk220k_deskew.deskew_angle;
    ASSERT_TRUE(Exists(kFirstTurnPicture));
    ASSERT_TRUE(Exists(kLastTurnPicture));
    // Read before the second run, which writes its pictures under the same names.
    const Bytes first = Rows(kFirstTurnPicture), last = Rows(kLastTurnPicture);

    testing::RawScan whole = sheet;
    std::fill(whole.record()->data + (kept - 1078), whole.record()->data + 700 * 800, 0xFF);
    Write(whole);
    ASSERT_EQ(DeskewFile(input.c_str()), 0);
    EXPECT_EQ(g_rk220k_deskew.deskew_angle, angle);
    EXPECT_EQ(Rows(kFirstTurnPicture), first);
    EXPECT_EQ(Rows(kLastTurnPicture), last);
}

TEST_F(DeskewFileTest, AFileThatCannotHoldItsHeadersAnswers24) {
    testing::RawScan sheet = testing::TurnedSheet(400, 300, 8, 250, 200, 2.0);
    Write(sheet);
    const Bytes file = testing::ReadFile(input);
    // The headers end at 54, so 53 is one byte short of them, and 600 falls within the palette,
    // which ends at 1078. A file cut later, among its pixels, is still deskewed, as the test above
    // shows.
    for (const size_t size : {0, 20, 53, 600}) {  // inside the headers, then the palette
        SCOPED_TRACE(size);
        testing::WriteFile(input, Bytes(file.begin(), file.begin() + size));
        EXPECT_EQ(DeskewFile(input.c_str()), 24);
        EXPECT_FALSE(Exists(kFirstTurnPicture));
    }
}

// The missing file tells how far the call gets: 24 means that loading was tried, and 7 that the
// model was refused before it.
TEST_F(DeskewFileTest, TheExportNeedsNoOpenDeviceAndAnswersForTheColourModelOnly) {
    g_modelCode = kModelRK220K;
    EXPECT_EQ(VQ_DeskewFile(dir.file("missing.bmp").c_str()), 24);
    g_modelCode = kModelRK220;
    EXPECT_EQ(VQ_DeskewFile(dir.file("missing.bmp").c_str()), 7);
}

}  // namespace
}  // namespace tolmarix::rk220k
