// PTW5 scans to files: one side to a BMP file, and the raw data of the select scan.
#include <cstdlib>
#include <filesystem>

#include "core/bmp_loader.h"
#include "drivers/ptw5_scan/ptw5_scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;
using testing::ReadFile;

// Runs the scans that write to a path and compares the file, or the requests the device received,
// with values worked out from the simulated sheet. Ready comes first in each test: it opens the
// scanner, places the sheet and empties the transcript, so later checks see only what the test
// itself caused.
class Ptw5ScanFile : public testing::Ptw5ScanTest {
protected:
    testing::TempDir dir;
};

TEST_F(Ptw5ScanFile, ScanWritesTheFrontUprightToABmpFile) {
    Ready(0xBA00, 100, 100);
    const std::string path = dir.file("front.bmp");
    ASSERT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    ScanImage loaded{};
    ASSERT_EQ(LoadBmp(&loaded, path.c_str()), TOLMARIX_OK);
    EXPECT_EQ(loaded.width, 864);
    ASSERT_EQ(loaded.height, 100);
    // At 8 bits a row is 864 bytes, a multiple of four, so the rows follow each other without
    // padding and row r starts at r * 864.
    for (int32_t r = 0; r < 100; ++r)
        ASSERT_EQ(testing::Bytes(loaded.data + r * 864, loaded.data + (r + 1) * 864),
                  FaceRow(0, r, 8))
            << r;
    std::free(loaded.data);
}

TEST_F(Ptw5ScanFile, ScanSendsTheCachedParameterBlockBeforeTheModeTable) {
    Ready(0xBA00);
    ASSERT_EQ(VQ_SetAdcParam1(1, 2, 3, 4), TOLMARIX_OK);
    // Without this the setter's own request would stay in the transcript and could pass for one
    // the scan sent.
    bus.clear_transcript();
    ASSERT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_OK);
    const auto sent = Sent();
    const auto block = std::find(sent.begin(), sent.end(), Out(0x60, 0x3012, 0x8084));
    ASSERT_NE(block, sent.end());
    EXPECT_THAT(std::vector<std::string>(block, block + 5),
                ElementsAre(Out(0x60, 0x3012, 0x8084), Out(0x61, 0x0102, 0x0304),
                            Out(0x64, 0x4001, 0x8090),
                            Out(0x65, 6, 0x0001),  // the LED cache: nothing has set it yet
                            Out(0xB5, 288, 96)));
}

TEST_F(Ptw5ScanFile, ScanAnswersDeviceErrorWhenTheBlockCannotBeSentAndStartsNothing) {
    Ready(0xBA00);
    FailNth(0x61, false, 1);
    EXPECT_EQ(VQ_Scan(dir.file("a.bmp").c_str()), TOLMARIX_DEVICE_ERROR);
    // The block stops at its failed second group: 0x64 is not tried.
    EXPECT_TRUE(RequestsOf(0x64, false).empty());
    EXPECT_TRUE(Starts().empty());
}

TEST_F(Ptw5ScanFile, ScanAnswersTheWritersCodeForAFileThatCannotBeCreated) {
    Ready(0xBA00);
    EXPECT_EQ(VQ_Scan(dir.file("no/such/dir.bmp").c_str()), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(VQ_Scan(""), TOLMARIX_FILE_ERROR);
}

TEST_F(Ptw5ScanFile, ScanSelectWritesTheStreamAsItArrivesForTheLinesTheDeviceAnnounced) {
    for (uint32_t mode : {0u, 3u}) {
        SCOPED_TRACE(mode);
        auto& fw = Ready(0xBA00, 70, 100);
        const bool two_sided = mode == 3;
        const std::vector<uint8_t> stream = sim::BandStream(
            *fw.sheet, fw.settings(two_sided), fw.shape, sim::BandPass::Forward);
        const std::string path = dir.file("raw" + std::to_string(mode));
        ASSERT_EQ(VQ_ScanSelect(path.c_str(), "unused", mode), TOLMARIX_OK);
        // One side is 864 * 70 = 60480 bytes, two are 120960; the line number 100 does not count.
        const size_t bytes = size_t{864} * 70 * (two_sided ? 2 : 1);  // the reply: 70 lines
        EXPECT_EQ(ReadFile(path), std::vector<uint8_t>(stream.begin(), stream.begin() + bytes));
        EXPECT_EQ(Starts().back().value, two_sided ? 5 : 4);
        // Drops what is still queued, so that the next mode cannot read bytes of this one.
        bus.device(0).clear_queue(bus.device(0).pipe_of(0x82));
    }
}

TEST_F(Ptw5ScanFile, ScanSelectOfAnotherModeAnswersOkAfterThePreamble) {
    Ready(0xBA00);
    EXPECT_EQ(VQ_ScanSelect(dir.file("x").c_str(), nullptr, 1), TOLMARIX_OK);
    EXPECT_TRUE(Starts().empty());
    EXPECT_FALSE(RequestsOf(0xBD, false).empty());
}

TEST_F(Ptw5ScanFile, ScanSelectWritesNothingWhenTheReadComesShort) {
    auto& fw = Ready(0xBA00, 70, 100);
    fw.shape.blocks = 1;  // the device sends less than it announced
    const std::string path = dir.file("short.raw");
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 0), TOLMARIX_DEVICE_ERROR);
    // Not even an empty file may remain, so the file can be created only after the announced lines
    // have all been read.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Ptw5ScanFile, ScanSelectAnswersDeviceErrorForAFileThatCannotBeCreated) {
    Ready(0xBA00, 70, 100);
    // Unlike VQ_Scan, which answers TOLMARIX_FILE_ERROR here, the select scan reports a file
    // failure as a device error.
    EXPECT_EQ(VQ_ScanSelect(dir.file("no/such/dir.raw").c_str(), nullptr, 0),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_ScanSelect(nullptr, nullptr, 0), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
