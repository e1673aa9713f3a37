// The LV800N's print-head and flash operations that no export calls: the download print and
// its length, the print of image 0, the head's settings, the density, the dumps of both images,
// the flash write and read, and the two image steps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/lv800/lv800_firmware_update.h"
#include "drivers/lv800n/lv800n_firmware_update.h"
#include "drivers/lv800n/lv800n_print.h"
#include "drivers/lv800n/lv800n_print_image.h"
#include "drivers/shared/print_image_buffer.h"
#include "tests/drivers/lv800n_firmware_print/lv800n_print_fixture.h"
#include "tests/support/test_bytes.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;
using lv800n::g_lv800n;

// Adds two helpers to the device fixture: small 1-bit pictures to feed the store and print calls,
// and the tail of the transcript for calls whose last requests matter while the earlier ones are
// left unchecked.
class Lv800nPrintOperations : public Lv800nDeviceTest {
protected:
    // A 1-bit picture of `lines` rows, its first byte `first_byte` on every row.
    std::string Picture1Bit(int32_t lines, uint8_t first_byte, const std::string& name) {
        // The picture is one byte wide and starts white. A set bit is a white dot, so 0x7F makes
        // the leftmost dot black and 0x0F the left four.
        Picture picture(8, lines, 1, 0xFF);
        for (int32_t r = 0; r < lines; ++r) picture.at(r, 0) = first_byte;
        return Bmp(picture, name);
    }
    // Takes the last `n` entries of the transcript, or the whole of it when it is shorter. The
    // local copy is needed because both iterators must come from one and the same list.
    Strings Last(size_t n) const {
        const Strings seen = Seen();
        return {seen.end() - static_cast<std::ptrdiff_t>(std::min(n, seen.size())), seen.end()};
    }
};

// The length loses a ninth by taking 8/9 and dropping the fraction toward zero: 100 gives 88.9 and
// so 88, and -9 gives -8. Subtracting a truncated ninth would give 89 for 100, so the rounding
// matters.
TEST(Lv800nPrintLengths, CompensateByANinthAndComeFromTheMarginsOfADownloadPrint) {
    const int lengths[] = {90, 100, 9, 0, -9};
    const int compensated[] = {80, 88, 8, 0, -8};
    for (size_t i = 0; i < std::size(lengths); ++i)
        EXPECT_EQ(lv800n::LV800N_CompensateLength(lengths[i]), compensated[i]) << lengths[i];
    // With the last argument 1 the two margins are not set against each other: 10 × 2 / 2.54 is
    // 7.87, cut to 7, and 110 is added.
    EXPECT_EQ(lv800n::DownloadPrintLength(10, 0, 0, 1), 117);    // 7 + 110
    // With the last argument 0, the first margin and the image's lines come off the second margin:
    // 300 - 10 - 5 is 285, which gives 224 after the cut, and 40 less is 184.
    EXPECT_EQ(lv800n::DownloadPrintLength(10, 300, 5, 0), 184);  // 285 × 2 / 2.54 - 40
    // A negative distance is also cut toward zero: -100 × 2 / 2.54 is -78.7, so -78, and 40 less
    // is -118.
    EXPECT_EQ(lv800n::DownloadPrintLength(0, 0, 100, 0), -118);
    // The true result is near -6.8 billion, below what an int32_t holds, and INT32_MIN is
    // expected. Sums wrapping at 32 bits would leave a distance of 2 and answer -39 instead.
    EXPECT_EQ(lv800n::DownloadPrintLength(INT32_MAX, INT32_MIN, UINT32_MAX, 0), INT32_MIN);
}

TEST_F(Lv800nPrintOperations, ADownloadPrintStoresImage1AndPrintsItWithTheCompensatedLength) {
    for (const uint16_t word : {0xB300, 0xB307}) {  // no 110 on the long-delay words
        SCOPED_TRACE(word);
        OpenLv800nPrinter(word);
        const std::string path = Picture1Bit(5, 0x0F, "ram.bmp");
        // The picture's 5 lines enter the length, so this is the 184 of the length test above; 184
        // × 8 / 9 is 163.6 and goes out as 163.
        EXPECT_EQ(lv800n::LV800N_VQ_TPHDownloadPrint(path.c_str(), 10, 300, 0, g_lv800n),
                  TOLMARIX_OK);
        // The canvas is 24 bytes by 200 rows, the 4800 bytes seen in the next requests. The head's
        // move pair 2, 3 and two status reads come before the print, which names image 1 and the
        // length, and the head goes up last.
        EXPECT_THAT(Last(8), ElementsAre(Out(0x96, 24, 200), Out(0x91, 0x0000, 0x0007),
                                         Out(0xB4, 4800, 0x2000), Out(0x9B, 2, 3), In(0x51, 4),
                                         In(0x51, 4), Out(0x88, 1, 163), Out(0x8B)));
        ASSERT_FALSE(head->printed.empty());
        // Compares what the head printed with the RAM buffer of image 1, so a print that took
        // image 0 from flash would fail here.
        EXPECT_EQ(head->printed.back().raster, device_state().memory.buffer[2]);
    }
}

TEST_F(Lv800nPrintOperations, ADownloadPrintAnswers99ForAnUnusableImageOrARunningMotor) {
    OpenLv800nPrinter();
    // Three bytes are too few for a bitmap header, so the picture is turned down before a request
    // goes out.
    const std::string bad = File("bad.bmp", {'B', 'M', 0});
    EXPECT_EQ(lv800n::LV800N_VQ_TPHDownloadPrint(bad.c_str(), 0, 0, 1, g_lv800n), 99);
    EXPECT_THAT(Sent(), IsEmpty());
    g_motorRunning = 1;
    EXPECT_EQ(lv800n::LV800N_VQ_TPHDownloadPrint(bad.c_str(), 0, 0, 1, g_lv800n), 99);
    g_motorRunning = 0;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    // The same unusable picture now gives the scanner-off answer, which shows that the scanner
    // test comes before the picture is looked at.
    EXPECT_EQ(lv800n::LV800N_VQ_TPHDownloadPrint(bad.c_str(), 0, 0, 1, g_lv800n),
              TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
}

// Image 0 is printed with a fixed length that depends on the device word alone. It goes out
// uncompensated: 110 cut by a ninth would be 97.
TEST_F(Lv800nPrintOperations, ThePrintOfImage0SendsLength0Or110) {
    const struct {
        uint16_t word;
        uint16_t sent;
    } cases[] = {{0xB300, 0}, {0xB307, 110}, {0xB201, 110}};
    for (const auto& c : cases) {
        OpenLv800nPrinter(c.word);
        EXPECT_EQ(lv800n::LV800N_TPHPrintImage0(g_lv800n), TOLMARIX_OK);
        // The first value of 0x88 is the image number, 0 here and 1 in the download print; the
        // head-up request follows in both.
        EXPECT_THAT(Last(2), ElementsAre(Out(0x88, 0, c.sent), Out(0x8B))) << c.word;
    }
}

TEST_F(Lv800nPrintOperations, SaveDataStoresImage0WithTheScannerOn) {
    OpenLv800nPrinter();
    const std::string path = Picture1Bit(3, 0x7F, "rom.bmp");
    EXPECT_EQ(lv800n::LV800N_VQ_TPHSaveData(path.c_str(), g_lv800n), TOLMARIX_OK);
    const Bytes rom = Flash(kRomPrintImageAddress, 4800);
    EXPECT_EQ(rom[0], 0xFF);  // mirrored onto the canvas: the first dots white
    // A blank canvas would also pass the check of the first byte, so this one makes sure that the
    // black dots arrived somewhere.
    EXPECT_NE(rom, Bytes(4800, 0xFF));
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(lv800n::LV800N_VQ_TPHSaveData(path.c_str(), g_lv800n), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
}

struct HeadCase {
    const char* name;
    std::function<int()> call;
    // The complete list of requests in order, not just its tail; bulk data such as a flash page is
    // not part of it.
    Strings sent;
    uint8_t fail_code;
    // True when the request to fail is a read from the device, false for one that writes. 0xC4 is
    // used both ways for the density, so the code alone would not tell them apart.
    bool fail_in;
    // The answer differs by operation: the head moves give the device error 4, while the density
    // and the flash write give 99.
    int failed;
};

// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the struct would be shown as raw bytes.
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class Lv800nHeadOperations : public Lv800nDeviceTest,
                             public ::testing::WithParamInterface<HeadCase> {};

// Opens the printer afresh before the second call, so the failure run starts from the state of a
// new connection and not from what the first call left.
TEST_P(Lv800nHeadOperations, SendTheirRequestAndAnswerItsFailure) {
    const HeadCase& c = GetParam();
    OpenLv800nPrinter();
    EXPECT_EQ(c.call(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(c.sent));
    OpenLv800nPrinter();
    FailNth(c.fail_code, c.fail_in, 1);
    EXPECT_EQ(c.call(), c.failed);
}

// These stand at namespace scope so that the cases' lambdas can pass them by reference without a
// capture. Their values are not checked here.
uint32_t word_out = 0;
uint8_t byte_out = 0;
Bytes page(lv800::kFlashPageBytes, 0x5A);

// The case name also becomes part of the test name, so it must be unique and free of spaces. The
// flash write shows how 0x10000 is sent, low half first: 0x0000, then 0x0001.
INSTANTIATE_TEST_SUITE_P(
    Operations, Lv800nHeadOperations,
    ::testing::Values(
        HeadCase{"MoveSpeed", [] { return lv800n::LV800N_VQ_SetTPHMoveSpeed(5, g_lv800n); },
                 {Out(0x9B, 5, 3)}, 0x9B, false, 4},
        HeadCase{"ReadMoveSpeed",
                 [] { return lv800n::LV800N_VQ_GetTPHMoveSpeed(word_out, g_lv800n); },
                 {In(0x5C, 4)}, 0x5C, true, 4},
        HeadCase{"HeadUp", [] { return lv800n::LV800N_VQ_TPHUp(g_lv800n); }, {Out(0x8B)}, 0x8B,
                 false, 4},
        HeadCase{"HeadDown", [] { return lv800n::LV800N_VQ_TPHDown(g_lv800n); }, {Out(0x8C)},
                 0x8C, false, 4},
        HeadCase{"Density", [] { return lv800n::LV800N_VQ_SetTPHDensity(100, g_lv800n); },
                 {Out(0xC4, 100)}, 0xC4, false, 99},
        HeadCase{"ReadDensity", [] { return lv800n::LV800N_VQ_GetTPHDensity(byte_out, g_lv800n); },
                 {In(0xC4, 1)}, 0xC4, true, 99},
        HeadCase{"PrintImageLines",
                 [] { return lv800n::LV800N_ReadPrintImageLines(word_out, g_lv800n); },
                 {In(0x5B, 4)}, 0x5B, true, 4},
        HeadCase{"FlashWrite",
                 [] { return lv800n::LV800N_FlashWrite(page, 0x10000, 0x10000, g_lv800n); },
                 {Out(0x91, 0x0000, 0x0001), Out(0x92, 0, 1), Out(0x97, 0, 1)}, 0x97, false, 99}),
    CaseName<HeadCase>);

TEST_F(Lv800nPrintOperations, HeadSettingsKeepWhatTheDeviceTook) {
    OpenLv800nPrinter();
    // The device holds 7 where the driver holds 2, so the read below can show which of the two it
    // returns.
    device_state().head_move_speed = {7, 8};
    uint32_t speed = 0;
    EXPECT_EQ(lv800n::LV800N_VQ_GetTPHMoveSpeed(speed, g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(speed, 7u);
    EXPECT_EQ(g_lv800n.base.head_move[0], 2u);  // the driver's pair stays
    EXPECT_EQ(lv800n::LV800N_VQ_SetTPHMoveSpeed(5, g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(g_lv800n.base.head_move[0], 5u);
    FailNth(0x9B, false, 1);
    EXPECT_EQ(lv800n::LV800N_VQ_SetTPHMoveSpeed(6, g_lv800n), TOLMARIX_DEVICE_ERROR);
    // The refused 6 leaves the earlier 5 in place: the driver's pair changes only after the device
    // took the request.
    EXPECT_EQ(g_lv800n.base.head_move[0], 5u);

    EXPECT_EQ(lv800n::LV800N_VQ_SetTPHDensity(100, g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(g_density, 100);
    bus.clear_transcript();
    // 128 is refused before a request is made, unlike 100, and the answer is 99.
    EXPECT_EQ(lv800n::LV800N_VQ_SetTPHDensity(128, g_lv800n), 99);
    EXPECT_THAT(Sent(), IsEmpty());
    device_state().density = 40;
    uint8_t density = 0;
    EXPECT_EQ(lv800n::LV800N_VQ_GetTPHDensity(density, g_lv800n), TOLMARIX_OK);
    EXPECT_EQ(density, 40);
    // Unlike the move speed, a density read from the device also replaces the driver's own value.
    EXPECT_EQ(g_density, 40);
}

TEST_F(Lv800nPrintOperations, DumpsWriteEitherImageAsTheDeviceHoldsIt) {
    OpenLv800nPrinter();
    ASSERT_EQ(VQ_TPHSaveData(Picture1Bit(3, 0x7F, "rom.bmp").c_str(), 0), TOLMARIX_OK);
    ASSERT_EQ(VQ_TPHSaveData(Picture1Bit(5, 0x0F, "ram.bmp").c_str(), 1), TOLMARIX_OK);
    const std::string rom = dir.file("rom.bin"), ram = dir.file("ram.bin");
    bus.clear_transcript();
    EXPECT_EQ(lv800n::LV800N_DumpTPHImage0(rom.c_str(), 200, g_lv800n), TOLMARIX_OK);
    // Image 0 lies in flash, so it is first loaded to 0x2000 in the device's memory and read back
    // from there. Its address 0x70000 goes out as halves, and 200 lines of 24 bytes make 4800.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0xB4, 4800, 0x2000),
                                    Out(0x9A, 4800, 0x2000)));
    EXPECT_EQ(ReadFile(rom), Flash(kRomPrintImageAddress, 4800));
    bus.clear_transcript();
    EXPECT_EQ(lv800n::LV800N_DumpTPHImage1(ram.c_str(), 100, g_lv800n), TOLMARIX_OK);
    // Image 1 is already in device memory at 0x4000, so no load comes first; 100 lines make 2400
    // bytes.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x9A, 2400, 0x4000)));
    const Bytes& buffer = device_state().memory.buffer[2];
    EXPECT_EQ(ReadFile(ram), Bytes(buffer.begin(), buffer.begin() + 2400));
    EXPECT_EQ(reads(), 1u);
}

TEST_F(Lv800nPrintOperations, ADumpThatCannotBeHadWritesNothing) {
    OpenLv800nPrinter();
    const std::string path = dir.file("dump.bin");
    FailNth(0xB4, false, 1);
    EXPECT_EQ(lv800n::LV800N_DumpTPHImage0(path.c_str(), 200, g_lv800n), 99);
    FailNth(0x9A, false, 1);
    EXPECT_EQ(lv800n::LV800N_DumpTPHImage1(path.c_str(), 200, g_lv800n), 99);
    // Here the request goes through and the data transfer after it fails.
    FailRead(1);
    EXPECT_EQ(lv800n::LV800N_DumpTPHImage1(path.c_str(), 200, g_lv800n), 99);
    // Checked after the three failures above: the file is created once the bytes have arrived, so
    // none of them leaves an empty or partial one.
    EXPECT_FALSE(std::filesystem::exists(path));
    // The bytes can be had this time, but the parent directory does not exist and the file cannot
    // be opened.
    EXPECT_EQ(lv800n::LV800N_DumpTPHImage1(dir.file("no/such/dir").c_str(), 200, g_lv800n), 99);
}

TEST_F(Lv800nPrintOperations, TheFlashReadTakesTheBytesInOneTransferWithoutTheScannerOn) {
    OpenLv800nPrinter(0xB300, false);
    ASSERT_EQ(VQ_TPHSaveData(Picture1Bit(3, 0x7F, "rom.bmp").c_str(), 0), TOLMARIX_OK);
    bus.clear_transcript();
    Bytes buffer(4800);
    EXPECT_EQ(lv800n::LV800N_FlashRead(buffer, kRomPrintImageAddress, 4800, g_lv800n),
              TOLMARIX_OK);
    // Same steps as the dump of image 0, but through address 0x0000 instead of 0x2000.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x91, 0x0000, 0x0007), Out(0xB4, 4800, 0x0000),
                                    Out(0x9A, 4800, 0x0000)));
    EXPECT_EQ(buffer, Flash(kRomPrintImageAddress, 4800));
    EXPECT_EQ(reads(), 1u);

    bus.clear_transcript();
    Bytes small(100);
    // The buffer must hold the requested length; 100 bytes for 4800 are refused before the device
    // is asked.
    EXPECT_EQ(lv800n::LV800N_FlashRead(small, kRomPrintImageAddress, 4800, g_lv800n), 99);
    const Bytes short_page(100);
    // A write of less than a flash page is refused as well, even though buffer and length agree at
    // 100.
    EXPECT_EQ(lv800n::LV800N_FlashWrite(short_page, 0x10000, 100, g_lv800n), 99);
    EXPECT_THAT(Sent(), IsEmpty());
    FailNth(0x9A, false, 1);
    EXPECT_EQ(lv800n::LV800N_FlashRead(buffer, kRomPrintImageAddress, 4800, g_lv800n), 99);
}

TEST_F(Lv800nPrintOperations, TheFlashWriteSendsAPageWithoutTheScannerOn) {
    OpenLv800nPrinter(0xB300, false);
    // Varied bytes reveal swapped or repeated pieces, which a page of one value would hide.
    const Bytes data = RandomBytes(lv800::kFlashPageBytes, 3);
    EXPECT_EQ(lv800n::LV800N_FlashWrite(data, 0x10000, 0x10000, g_lv800n), TOLMARIX_OK);
    Bytes written;
    // Joins the transfers before comparing, so the test does not depend on how the page is cut up.
    for (const Bytes& w : Written()) written.insert(written.end(), w.begin(), w.end());
    EXPECT_EQ(written, data);
    EXPECT_EQ(Flash(0x10000, 0x10000), data);
}

// An 8-bit record of `width` × `height` from malloc, row r filled with r.
struct Rows {
    Rows(int32_t width, int32_t height, int32_t bits = 8) {
        // Allocates one byte per pixel whatever `bits` says, so a 1-bit record here has more bytes
        // than it needs.
        const size_t n = static_cast<size_t>(width) * height;
        record.image = {width, height, bits, static_cast<uint8_t*>(std::malloc(n))};
        for (int32_t r = 0; r < height; ++r)
            std::memset(record.image.data + static_cast<size_t>(r) * width, r, width);
    }
    // Reads size and data from the record at the time of the call, so it still fits after a step
    // has changed them. Row and column must lie within the current size.
    uint8_t at(int32_t row, int32_t col) const {
        return record.image.data[static_cast<size_t>(row) * record.image.width + col];
    }
    shared::OwnedPrintRecord record;
};

TEST(Lv800nPrintImageSteps, RotateAndStretchAnswer99WithoutData) {
    ScanImage empty{4, 4, 8, nullptr};
    EXPECT_EQ(lv800n::LV800N_RotateImage(90, &empty), 99);
    EXPECT_EQ(lv800n::LV800N_ScaleImageHeight(&empty), 99);
    EXPECT_EQ(lv800n::LV800N_RotateImage(90, nullptr), 99);
    Rows rows(4, 4);
    // There is data here, so it is the angle that is refused, with an answer of its own.
    EXPECT_EQ(lv800n::LV800N_RotateImage(45, &rows.record.image), TOLMARIX_OUT_OF_RANGE);
    Rows one_bit(4, 4, 1);
    // The stretch needs 8-bit pixels; a 1-bit record gets 99 although it has data.
    EXPECT_EQ(lv800n::LV800N_ScaleImageHeight(&one_bit.record.image), 99);
}

TEST(Lv800nPrintImageSteps, RotateTurnsARecordAQuarter) {
    Rows rows(3, 2);  // rows 0 0 0 / 1 1 1
    ASSERT_EQ(lv800n::LV800N_RotateImage(90, &rows.record.image), TOLMARIX_OK);
    EXPECT_EQ(rows.record.image.width, 2);
    EXPECT_EQ(rows.record.image.height, 3);
    // The bottom row becoming the left column makes this a clockwise turn; a turn the other way
    // would put 0 here.
    EXPECT_EQ(rows.at(0, 0), 1);  // row 1 of the source lands on column 0
    EXPECT_EQ(rows.at(0, 1), 0);
}

TEST(Lv800nPrintImageSteps, ScaleStretchesBy260OverTheHeightAndCutsAt200Lines) {
    Rows rows(4, 100);
    // The factor is 260 / 100 = 2.6, so 260 lines would result, and those from 200 on are dropped.
    ASSERT_EQ(lv800n::LV800N_ScaleImageHeight(&rows.record.image), TOLMARIX_OK);
    EXPECT_EQ(rows.record.image.height, 200);
    EXPECT_EQ(rows.record.image.width, 4);
    // Row 1 goes to row 2 and fills rows 0 to 2; row 2 to row 5, filling 2 to 5.
    EXPECT_EQ(rows.at(0, 0), 1);
    EXPECT_EQ(rows.at(2, 0), 2);
    EXPECT_EQ(rows.at(4, 3), 2);
    EXPECT_EQ(rows.at(5, 0), 3);
    EXPECT_EQ(rows.at(199, 0), 0xFF);  // row 77 would land on 200: nothing there
}

}  // namespace
}  // namespace tolmarix::testing
