// A6 scans to files: one side to a BMP file, and the raw data of the select scan.
#include <cstdlib>
#include <filesystem>

#include "core/bmp_loader.h"
#include "drivers/a6/a6_scan.h"
#include "drivers/a6/a6_scan_fixture.h"
#include "drivers/a6/a6_settings.h"
#include "sim/ptw5/a6_band_stream.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::kDrainingWord;
using testing::Out;
using testing::ReadFile;

// Runs VQ_Scan and VQ_ScanSelect on the simulated scanner and compares the files they leave with
// the simulated sheet. Ready sets up the device, WithoutVersion then switches to the whole-image
// reader where a case needs it, and ExpectFrontFile reads the BMP back. The select scan's file is
// compared with the device's byte stream instead of picture rows. The Sent checks fix the request
// order, which differs between the two calls.
class A6ScanFile : public testing::A6ScanTest {
protected:
    // The BMP file holds `rows` rows of the front, upright, at the depth.
    void ExpectFrontFile(const std::string& path, int32_t rows, int bits) {
        ScanImage loaded{};
        ASSERT_EQ(LoadBmp(&loaded, path.c_str()), TOLMARIX_OK);
        EXPECT_EQ(loaded.width, 864);
        EXPECT_EQ(loaded.bits, bits);
        ASSERT_EQ(loaded.height, rows);
        // A row takes 864, 432 or 108 bytes at 8, 4 or 1 bits. Each is a multiple of 4, so BMP row
        // padding adds nothing to the stride.
        const size_t stride = static_cast<size_t>(864 * bits / 8);
        for (int32_t r = 0; r < rows; ++r)
            ASSERT_EQ(testing::Bytes(loaded.data + r * stride, loaded.data + (r + 1) * stride),
                      FaceRow(0, r, bits))
                << r;
        std::free(loaded.data);
    }
};

TEST_F(A6ScanFile, ScanWritesTheFrontUprightFromEitherReader) {
    for (const bool versioned : {true, false}) {
        SCOPED_TRACE(versioned);
        Ready(kDrainingWord, 100, 100, 8);
        // This must come after Ready, because it overrides the firmware word that Ready was given.
        if (!versioned) WithoutVersion();
        const std::string path = dir.file(versioned ? "bands.bmp" : "whole.bmp");
        ASSERT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
        ExpectFrontFile(path, 100, 8);
    }
}

TEST_F(A6ScanFile, AScanAfterTheScanWidthWasChangedStillWrites864PixelRows) {
    // One width lies below 864 and one above, so neither a shorter nor a longer setting may reach
    // the band reader's file.
    for (const uint32_t width : {100u, 2000u}) {
        SCOPED_TRACE(width);
        Ready(kDrainingWord, 100, 100, 8);
        ASSERT_EQ(a6::A6_SetScanWidth(driver().family, width), 1);
        const std::string path = dir.file("narrow.bmp");
        ASSERT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
        ExpectFrontFile(path, 100, 8);
    }
    // The reader of a scanner opened without its version reads lines of the scan width.
    Ready(kDrainingWord, 100, 100, 8);
    WithoutVersion();
    ASSERT_EQ(a6::A6_SetScanWidth(driver().family, 100), 1);
    ASSERT_EQ(VQ_Scan(dir.file("whole.bmp").c_str()), TOLMARIX_OK);
    ScanImage loaded{};
    ASSERT_EQ(LoadBmp(&loaded, dir.file("whole.bmp").c_str()), TOLMARIX_OK);
    // Only the width is checked here; the rows are not compared with the face.
    EXPECT_EQ(loaded.width, 864);
    std::free(loaded.data);
}

TEST_F(A6ScanFile, ScanSendsTheHoldSequenceBeforeThePreambleReads) {
    Ready(0xD105);
    ASSERT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_OK);
    // With the hold off, word 0xD105 at the open's speed 9 takes four hold requests. VQ_Scan sends
    // them before reading 0x56 and 0x55, while VQ_ScanBuf reads those two first.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 100), Out(0xBD, 200), Out(0xBE, 100),
                                    Out(0xB5, 352, 288), In(0x56, 1), In(0x55, 2),
                                    In(0x85, 2, 4, 0)));
}

TEST_F(A6ScanFile, ScanAnswersTheWritersCodes) {
    Ready(kDrainingWord);
    EXPECT_EQ(VQ_Scan(dir.file("no/such/dir.bmp").c_str()), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(VQ_Scan(""), TOLMARIX_FILE_ERROR);
    firmware().shape.blocks = 1;
    firmware().shape.end_value = 2;
    ASSERT_EQ(VQ_SetLineNumber(0), TOLMARIX_OK);
    // No rows came, and none failed: a picture of no rows.
    const std::string empty = dir.file("empty.bmp");
    EXPECT_EQ(VQ_Scan(empty.c_str()), TOLMARIX_OK);
    const auto file = testing::ReadFile(empty);
    // 1078 bytes are the 14-byte file header, the 40-byte info header and 256 palette entries of 4
    // bytes, with no pixel data after them.
    ASSERT_EQ(file.size(), 1078u);
    // A BMP header keeps the width at offset 18 and the height at 22, both little-endian.
    EXPECT_EQ(testing::Le32At(file, 18), 864u);
    EXPECT_EQ(testing::Le32At(file, 22), 0u);
}

TEST_F(A6ScanFile, TheScanBmpWriterRefusesAPageCountOtherThan1Or2First) {
    uint8_t pixels[864 * 2] = {};
    ScanImage record{864, 1, 8, pixels};
    // The same path gives a file error with a count of 2, so the range answer for 3 and 0 shows
    // that the count is checked before the file is opened.
    EXPECT_EQ(a6::A6_SaveScanBmp("", &record, 3), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(a6::A6_SaveScanBmp("", &record, 0), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(a6::A6_SaveScanBmp("", &record, 2), TOLMARIX_FILE_ERROR);
    const std::string path = dir.file("two.bmp");
    ASSERT_EQ(a6::A6_SaveScanBmp(path.c_str(), &record, 2), TOLMARIX_OK);
    ScanImage loaded{};
    ASSERT_EQ(LoadBmp(&loaded, path.c_str()), TOLMARIX_OK);
    // The record's height counts one page: 1 row times 2 pages gives 2 rows in the file, which is
    // why pixels holds two rows.
    EXPECT_EQ(loaded.height, 2);
    std::free(loaded.data);
}

TEST_F(A6ScanFile, ScanSelectWritesTheStreamAsItArrivesForTheLinesTheDeviceAnnounced) {
    for (uint32_t mode : {0u, 3u}) {
        SCOPED_TRACE(mode);
        auto& fw = Ready(kDrainingWord, 70, 100);
        const bool two_sided = mode == 3;
        const std::vector<uint8_t> stream =
            sim::A6BandStream(*fw.sheet, fw.settings(two_sided), fw.shape);
        const std::string path = dir.file("raw" + std::to_string(mode));
        ASSERT_EQ(VQ_ScanSelect(path.c_str(), "unused", mode), TOLMARIX_OK);
        // The count follows the 70 lines of the start's reply, not the line number of 100: 60480
        // bytes for one side and 120960 for both.
        const size_t bytes = size_t{864} * 70 * (two_sided ? 2 : 1);  // the reply: 70 lines
        EXPECT_EQ(ReadFile(path), std::vector<uint8_t>(stream.begin(), stream.begin() + bytes));
        EXPECT_THAT(Sent(), ElementsAre(In(0x56, 1), In(0x55, 2), Out(0xBE, 100), Out(0xBD, 200),
                                        Out(0xB5, 256, 288), In(0x85, 2, two_sided ? 5 : 4, 0)));
        // Drops whatever the scan left unread, so that the next mode does not begin with old data.
        bus.device(0).clear_queue(bus.device(0).pipe_of(0x82));
    }
}

TEST_F(A6ScanFile, ScanSelectOfAnotherModeAnswersOkAfterThePreambleAndStartsNothing) {
    Ready(kDrainingWord);
    EXPECT_EQ(VQ_ScanSelect(dir.file("x").c_str(), nullptr, 2), TOLMARIX_OK);
    EXPECT_TRUE(Starts().empty());
    // The hold delay was sent, so the call got past the preamble before it ended without a start
    // or a file.
    EXPECT_FALSE(RequestsOf(0xBD, false).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("x")));
}

}  // namespace
}  // namespace tolmarix
