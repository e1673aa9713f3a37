// The LV800's scans to files: the front side as a BMP file and both sides as a raw file.
#include <cstdio>
#include <vector>

#include "drivers/shared/working_storage.h"
#include "tests/drivers/lv800/lv800_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture for the scans to files: a temporary directory for the output and Ready(), which leaves a
// device prepared to scan with an empty transcript.
class Lv800ScanFileTest : public Lv800Test {
protected:
    // The storage limit is global and would outlast the test that sets it. Resetting it here also
    // covers a test that ends early at a failed ASSERT.
    ~Lv800ScanFileTest() override { shared::LimitWorkingStorageForTests(0); }

    // Opens the driver, puts in a sheet of 400 pattern lines and sets line count and depth.
    // Clearing the transcript must stay last, so that tests see the requests of their scan alone.
    sim::Lv800Scanner& Ready(uint32_t lines, uint32_t size = 8, uint16_t word = 0xB702) {
        sim::Lv800Scanner& device = OpenLv800(word);
        device.sheet = PatternSheet(400, sim::kLv800LinePixels);
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetPixelDataSize(size), TOLMARIX_OK);
        bus.clear_transcript();
        return device;
    }
    TempDir dir;
};

struct BmpDepth {
    const char* name;
    uint32_t size;
    uint32_t bits;
    // File header (14), info header (40) and 4 bytes for each palette entry: 54 + 256 * 4 = 1078,
    // 54 + 16 * 4 = 118, 54 + 2 * 4 = 62.
    uint32_t pixel_offset;
    friend void PrintTo(const BmpDepth& c, std::ostream* os) { *os << c.name; }
};

class Lv800ScanToBmp : public Lv800ScanFileTest, public ::testing::WithParamInterface<BmpDepth> {};

TEST_P(Lv800ScanToBmp, WritesTheFrontLinesAsA200DpiGreyBmp) {
    const BmpDepth& c = GetParam();
    Ready(64, c.size);
    const std::string path = dir.file("front.bmp");
    EXPECT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    const std::vector<uint8_t> file = ReadFile(path);
    // Must be fatal: with a shorter file the header reads and the iterator below would run past
    // its end.
    ASSERT_GT(file.size(), c.pixel_offset);
    EXPECT_EQ(Le32At(file, 10), c.pixel_offset);
    EXPECT_EQ(Le32At(file, 18), 864u);
    EXPECT_EQ(Le32At(file, 22), 64u);
    EXPECT_EQ(Le16At(file, 28), c.bits);
    EXPECT_EQ(Le32At(file, 38), 2u * 3940u);
    const std::vector<uint8_t> pixels(file.begin() + c.pixel_offset, file.end());
    // The rows need no padding: 864 pixels take 864, 432 or 108 bytes, all multiples of four, so
    // the pixel data can be compared directly.
    EXPECT_EQ(pixels, DeviceLines(0, 64));
    // Unheld: RDelay 76 and the hold delay cleared, then the start with the motor direction
    // (1) as its parameter.
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 4, 0)));
    EXPECT_EQ(device_state().rdelay, 76);
    EXPECT_EQ(queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, Lv800ScanToBmp,
                         ::testing::Values(BmpDepth{"Bits8", 8, 8, 1078},
                                           BmpDepth{"Bits4", 4, 4, 118},
                                           BmpDepth{"Bits1", 1, 1, 62}),
                         CaseName<BmpDepth>);

TEST_F(Lv800ScanFileTest, ScanWithTheScannerOffStopsAtTheRDelayAfterTheLedWrite) {
    Ready(64);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_SCANNER_OFF);
    // The LED write goes out even with the scanner off: 0xFF01 is LED 255 in the high byte and
    // direction 1 in the low one. The refusal comes after it.
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xFF01), Out(0x71)));
}

TEST_F(Lv800ScanFileTest, AHeldScanOnFirmwareWithoutAHoldDelayScansNothing) {
    Ready(64, 8, 0xB600);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_FAILURE);
    // The scan after the refused hold fails as well, before a start request and before a file is
    // created.
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_FAILURE);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.bmp")));
}

TEST_F(Lv800ScanFileTest, AHeldScanKeepsTheHoldAndSendsItsDelay) {
    Ready(64);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_OK);
    // 6 is the unheld start's 4 plus 2 for the hold.
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 6, 0)));
    EXPECT_EQ(device_state().hdelay, 5);
    EXPECT_EQ(g_useHold, 1);
}

TEST_F(Lv800ScanFileTest, AFileThatCannotBeWrittenAnswersTheWritersStatusAfterTheScan) {
    Ready(64);
    EXPECT_EQ(VQ_ScanSelect("", nullptr, 0), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(VQ_ScanSelect(dir.file("no/such/dir.bmp").c_str(), nullptr, 0), TOLMARIX_FILE_ERROR);
    // Both scans ran and were read to the end before the file failed, so the paper has gone
    // through although nothing was saved.
    EXPECT_EQ(Starts().size(), 2u);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(Lv800ScanFileTest, AFailedStartOrAnImageWithoutStorageWritesNoFile) {
    Ready(64);
    const std::string path = dir.file("x.bmp");
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 0), TOLMARIX_DEVICE_ERROR);
    // The image needs 864 * 64 = 55296 bytes, far above 1000, so the scan must give up before it
    // starts the device. The limit is set after the first scan, which has to fail at its start
    // request instead.
    shared::LimitWorkingStorageForTests(1000);
    bus.clear_transcript();
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 0), TOLMARIX_FAILURE);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(Lv800ScanFileTest, OtherModesThanFrontAndBothSidesSendNothing) {
    Ready(64);
    // 0 is the front side and 3 both sides; other modes answer OK without scanning, so OK does not
    // mean that a file exists.
    for (const uint32_t mode : {1u, 2u, 4u, 99u})
        EXPECT_EQ(VQ_ScanSelect(dir.file("x.raw").c_str(), nullptr, mode), TOLMARIX_OK);
    EXPECT_THAT(Sent(), IsEmpty());
}

struct RawDepth {
    const char* name;
    uint32_t size;
    // Two sides of 864 pixels: 110592 bytes at 8 bits, half of that at 4 bits and an eighth,
    // 13824, at 1 bit.
    size_t bytes;  // for 64 announced lines
    friend void PrintTo(const RawDepth& c, std::ostream* os) { *os << c.name; }
};

class Lv800ScanToRaw : public Lv800ScanFileTest, public ::testing::WithParamInterface<RawDepth> {};

TEST_P(Lv800ScanToRaw, WritesBothSidesAsTheDeviceSentThemForTheAnnouncedLines) {
    // The 10000 lines asked for differ on purpose from the 64 announced: the size of the file must
    // follow the device.
    sim::Lv800Scanner& device = Ready(10000, GetParam().size);
    device.raw_two_sided = true;
    device.announced_lines = 64;
    const std::string path = dir.file("both.raw");
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 3), TOLMARIX_OK);
    const std::vector<uint8_t> file = ReadFile(path);
    EXPECT_EQ(file.size(), GetParam().bytes);
    EXPECT_EQ(file, device.raw_rows(64));
    // 5 is the front start's 4 plus 1 for both sides.
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 5, 0)));
    EXPECT_EQ(queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, Lv800ScanToRaw,
                         ::testing::Values(RawDepth{"Bits8", 8, 2 * 864 * 64},
                                           RawDepth{"Bits4", 4, 864 * 64},
                                           RawDepth{"Bits1", 1, 864 * 64 / 4}),
                         CaseName<RawDepth>);

TEST_F(Lv800ScanFileTest, ARawStreamThatFailsOrAFileThatCannotBeCreatedAnswers4) {
    sim::Lv800Scanner& device = Ready(64);
    device.raw_two_sided = true;
    device.announced_lines = 80;
    const std::string path = dir.file("both.raw");
    // 2 * 864 * 80 = 138240 bytes make nine pieces, so the stream breaks off after 32768 bytes and
    // no partial file may remain.
    FailRead(3);  // the third 16384-byte piece of 138240 bytes
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The front-side scan answers TOLMARIX_FILE_ERROR for the same empty path.
    EXPECT_EQ(VQ_ScanSelect("", nullptr, 3), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix::testing
