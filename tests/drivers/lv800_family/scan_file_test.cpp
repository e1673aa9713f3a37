// Scans to files on the LV800 family, a row per model: the front side as a grey BMP file at each
// depth, a failed start and image storage that cannot be had writing no file; beside them each
// model's own: the LV800's held scans and its raw file of both sides, the LV800N's forward pass
// into the first file, its reverse pass into the second, the speed settings around them, and
// VQ_Scan's hold and eject.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "drivers/lv800_family/lv800_family_fixture.h"
#include "drivers/shared/working_storage.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const FamilyModel* kLv800Row = &kLv800Model;
constexpr const FamilyModel* kLv800nRow = &kLv800nModel;

class ScanFileTest : public Lv800FamilyTest {
protected:
    ~ScanFileTest() override { shared::LimitWorkingStorageForTests(0); }

    // The row's model opened on `word` (its default word unless given) and switched on, a
    // patterned sheet of 400 rows, the line number and pixel size set, the transcript cleared.
    sim::Lv800Scanner& Ready(uint32_t lines, uint32_t size = 8, uint16_t word = 0) {
        sim::Lv800Scanner& device = OpenLv800(word != 0 ? word : model().word);
        device.sheet = PatternSheet(400, sim::kLv800LinePixels);
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetPixelDataSize(size), TOLMARIX_OK);
        bus.clear_transcript();
        return device;
    }
    // The pixels of a BMP file written at `bits`, checked against its header.
    std::vector<uint8_t> Pixels(const std::string& path, int32_t rows, uint32_t bits = 8) {
        const std::vector<uint8_t> file = ReadFile(path);
        const uint32_t offset = bits == 8 ? 1078 : bits == 4 ? 118 : 62;
        if (file.size() < offset) return {};
        EXPECT_EQ(Le32At(file, 10), offset);
        EXPECT_EQ(Le32At(file, 18), 864u);
        EXPECT_EQ(Le32At(file, 22), static_cast<uint32_t>(rows));
        EXPECT_EQ(Le16At(file, 28), bits);
        EXPECT_EQ(Le32At(file, 38), 2u * 3940u);  // 200 dpi
        return {file.begin() + offset, file.end()};
    }
    // The first `rows` lines of the image the LV800N's reader builds of a side: the device's
    // lines, the first 32 blank but for the last two bytes of line 32.
    std::vector<uint8_t> BlankFirstBand(int side, int rows) const {
        std::vector<uint8_t> out = DeviceLines(side, rows);
        if (rows == 0) return out;
        const size_t band = out.size() / static_cast<size_t>(rows) * 32;
        const size_t blank = std::min(out.size(), band - 2);
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(blank), 0);
        return out;
    }
    TempDir dir;
};

template <class Case>
using ScanFileCase = FamilyRows<ScanFileTest, Case>;

// ---- the front side as a BMP file ------------------------------------------------------------

struct BmpDepth {
    const FamilyModel* model;
    const char* name;
    uint32_t size;
    uint32_t bits;
    uint32_t lines;       // the line number set
    int32_t rows;         // the rows of the file: the LV800 writes the lines set, the LV800N
                          // the lines it counted
    bool first_band_blank;
    std::string start;
    int rdelay;  // the RDelay an unheld scan leaves on the device (-1: the LV800N sends none)
};

using ScanToBmp = ScanFileCase<BmpDepth>;

TEST_P(ScanToBmp, WritesTheFrontLinesAsA200DpiGreyBmp) {
    const BmpDepth& c = GetParam();
    Ready(c.lines, c.size);
    const std::string path = dir.file("front.bmp");
    EXPECT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    EXPECT_EQ(Pixels(path, c.rows, c.bits),
              c.first_band_blank ? BlankFirstBand(0, c.rows) : DeviceLines(0, c.rows));
    EXPECT_THAT(Starts(), ElementsAre(c.start));
    if (c.rdelay >= 0) {
        EXPECT_EQ(device_state().rdelay, c.rdelay);
    }
    EXPECT_EQ(queued(), 0u);
}

// Unheld, the LV800 sends RDelay 76 and clears the hold delay, then starts with the motor
// direction (1) as its parameter.
BmpDepth Lv800Bmp(const char* name, uint32_t size) {
    return {kLv800Row, name, size, size, 64, 64, false, In(0x85, 2, 4, 0), 76};
}
BmpDepth Lv800nBmp(const char* name, uint32_t size) {
    return {kLv800nRow, name, size, size, 160, 159, true, In(0x85, 2, 6, 0), -1};
}

INSTANTIATE_TEST_SUITE_P(Depths, ScanToBmp,
                         ::testing::Values(Lv800Bmp("Bits8", 8), Lv800Bmp("Bits4", 4),
                                           Lv800Bmp("Bits1", 1), Lv800nBmp("Bits8", 8),
                                           Lv800nBmp("Bits4", 4), Lv800nBmp("Bits1", 1)),
                         RowName<BmpDepth>);

// ---- no file ---------------------------------------------------------------------------------

struct NoFileCase {
    const FamilyModel* model;
    const char* name;
    int failed_start;  // the answer when the start fails
    int no_storage;    // the answer when the image's storage cannot be had
};

using ScanFileWithout = ScanFileCase<NoFileCase>;

TEST_P(ScanFileWithout, AStartWritesNoFile) {
    Ready(64);
    const std::string path = dir.file("x.bmp");
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 0), GetParam().failed_start);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_P(ScanFileWithout, StorageForTheImageStartsNothingAndWritesNoFile) {
    Ready(64);
    const std::string path = dir.file("x.bmp");
    shared::LimitWorkingStorageForTests(1000);
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 0), GetParam().no_storage);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(queued(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

INSTANTIATE_TEST_SUITE_P(
    Models, ScanFileWithout,
    ::testing::Values(NoFileCase{kLv800Row, "Mode0", TOLMARIX_DEVICE_ERROR, TOLMARIX_FAILURE},
                      NoFileCase{kLv800nRow, "Mode0", 99, 99}),
    RowName<NoFileCase>);

// ---- the LV800's own -------------------------------------------------------------------------

using Lv800ScanFile = ScanFileTest;

TEST_F(Lv800ScanFile, ScanWithTheScannerOffStopsAtTheRDelayAfterTheLedWrite) {
    Ready(64);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xFF01), Out(0x71)));
}

TEST_F(Lv800ScanFile, AHeldScanOnFirmwareWithoutAHoldDelayScansNothing) {
    Ready(64, 8, 0xB600);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_FAILURE);
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_FAILURE);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.bmp")));
}

TEST_F(Lv800ScanFile, AHeldScanKeepsTheHoldAndSendsItsDelay) {
    Ready(64);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_OK);
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 6, 0)));
    EXPECT_EQ(device_state().hdelay, 5);
    EXPECT_EQ(g_useHold, 1);
}

TEST_F(Lv800ScanFile, AFileThatCannotBeWrittenAnswersTheWritersStatusAfterTheScan) {
    Ready(64);
    EXPECT_EQ(VQ_ScanSelect("", nullptr, 0), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(VQ_ScanSelect(dir.file("no/such/dir.bmp").c_str(), nullptr, 0), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(Starts().size(), 2u);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(Lv800ScanFile, OtherModesThanFrontAndBothSidesSendNothing) {
    Ready(64);
    for (const uint32_t mode : {1u, 2u, 4u, 99u})
        EXPECT_EQ(VQ_ScanSelect(dir.file("x.raw").c_str(), nullptr, mode), TOLMARIX_OK);
    EXPECT_THAT(Sent(), IsEmpty());
}

struct RawDepth {
    const char* name;
    uint32_t size;
    size_t bytes;  // for 64 announced lines
    friend void PrintTo(const RawDepth& c, std::ostream* os) { *os << c.name; }
};

class Lv800ScanToRaw : public ScanFileTest, public ::testing::WithParamInterface<RawDepth> {};

TEST_P(Lv800ScanToRaw, WritesBothSidesAsTheDeviceSentThemForTheAnnouncedLines) {
    sim::Lv800Scanner& device = Ready(10000, GetParam().size);
    device.raw_two_sided = true;
    device.announced_lines = 64;
    const std::string path = dir.file("both.raw");
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 3), TOLMARIX_OK);
    const std::vector<uint8_t> file = ReadFile(path);
    EXPECT_EQ(file.size(), GetParam().bytes);
    EXPECT_EQ(file, device.raw_rows(64));
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 5, 0)));
    EXPECT_EQ(queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, Lv800ScanToRaw,
                         ::testing::Values(RawDepth{"Bits8", 8, 2 * 864 * 64},
                                           RawDepth{"Bits4", 4, 864 * 64},
                                           RawDepth{"Bits1", 1, 864 * 64 / 4}),
                         CaseName<RawDepth>);

TEST_F(Lv800ScanFile, ARawStreamThatFailsOrAFileThatCannotBeCreatedAnswers4) {
    sim::Lv800Scanner& device = Ready(64);
    device.raw_two_sided = true;
    device.announced_lines = 80;
    const std::string path = dir.file("both.raw");
    FailRead(3);  // the third 16384-byte piece of 138240 bytes
    EXPECT_EQ(VQ_ScanSelect(path.c_str(), nullptr, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(VQ_ScanSelect("", nullptr, 3), TOLMARIX_DEVICE_ERROR);
}

// ---- the LV800N's own ------------------------------------------------------------------------

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The speed settings of index 6 on a plain word: HDelay 1, LED 120 stored.
const std::vector<std::string> kSpeed6 = {Out(0xBD, 1), In(0x52, 16), Out(0x65, 6, 0x7801),
                                          Out(0x71)};
// The LED at its cached (load-time) brightness before a scan.
const std::vector<std::string> kLed = {In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71)};

class Lv800nScanFile : public ScanFileTest {
protected:
    void SetUp() override { Use(kLv800nModel); }
    lv800n::Lv800nState& driver() { return lv800n::g_lv800n; }
    // The LED byte of the device's current parameter block.
    uint8_t device_led() { return device_state().current.adc[15]; }
};

// Unheld: the hold set with its delay for the scan, the speed settings around it, then the
// eject after RDelay 167 (speed index 6).
TEST_F(Lv800nScanFile, AnUnheldScanHoldsTheSheetForTheScanAndEjectsIt) {
    Ready(64);
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(Then(Then(Then(Then(kLed, {Out(0xBD, 5)}), kSpeed6),
                                                   Then({In(0x85, 2, 6, 0)}, kSpeed6)),
                                              {Out(0xBE, 167), Out(0x72, 0, 0)})));
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(driver().base.select_byte, 0);
}

TEST_F(Lv800nScanFile, AHeldScanLeavesTheSheetAndClearsTheHold) {
    Ready(64);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(Then(Then(kLed, kSpeed6),
                                              Then({In(0x85, 2, 6, 0)}, kSpeed6))));
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(driver().base.select_byte, 1);
}

TEST_F(Lv800nScanFile, AScanWhoseHoldDelayFailsScansNothing) {
    Ready(64);
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), 99);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(driver().hold, 1);
}

// Mode 1: the sheet out by one step, 300 ms, the reverse speed index (0 after load) with its
// settings (HDelay 0, LED 130), the reverse pass into the second file, the speed put back.
TEST_F(Lv800nScanFile, TheReversePassWritesTheBackIntoTheSecondFile) {
    Ready(64);
    const std::string forward = dir.file("forward.bmp"), reverse = dir.file("reverse.bmp");
    EXPECT_EQ(VQ_ScanSelect(forward.c_str(), reverse.c_str(), 1), TOLMARIX_OK);
    EXPECT_THAT(Sent(),
                ElementsAreArray(Then(
                    Then(kSpeed6, {Out(0x72, 0, 1), In(0x52, 16), Out(0x65, 0, 0x7801),
                                   Out(0xBD, 0), In(0x52, 16), Out(0x65, 0, 0x8201), Out(0x71),
                                   In(0x86, 2, 4, 0), In(0x52, 16), Out(0x65, 6, 0x8201)}),
                    kSpeed6)));
    const auto sleeps = bus.events(sim::Op::Sleep);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].length, 300u);
    EXPECT_EQ(Pixels(reverse, 63), BlankFirstBand(1, 63));
    EXPECT_FALSE(std::filesystem::exists(forward));
    EXPECT_EQ(driver().base.motor_speed, 6);
    EXPECT_EQ(device_led(), 120);
}

TEST_F(Lv800nScanFile, BothPassesWriteBothFilesAndAnswerTheSecondFilesStatus) {
    Ready(64);
    const std::string forward = dir.file("forward.bmp"), reverse = dir.file("reverse.bmp");
    EXPECT_EQ(VQ_ScanSelect(forward.c_str(), reverse.c_str(), 2), TOLMARIX_OK);
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 6, 0), In(0x86, 2, 4, 0)));
    EXPECT_EQ(Pixels(forward, 63), BlankFirstBand(0, 63));
    EXPECT_EQ(Pixels(reverse, 63), BlankFirstBand(1, 63));
    // No sheet step before the reverse pass of both passes.
    EXPECT_TRUE(device_state().ejects.empty());

    std::filesystem::remove(forward);
    EXPECT_EQ(VQ_ScanSelect(forward.c_str(), "", 2), TOLMARIX_FILE_ERROR);
    EXPECT_TRUE(std::filesystem::exists(forward));
    EXPECT_EQ(VQ_ScanSelect("", reverse.c_str(), 2), TOLMARIX_OK);
}

TEST_F(Lv800nScanFile, AFailedForwardStartOfBothPassesAnswers4WithoutTheSettingsAfter) {
    Ready(64);
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), dir.file("b.bmp").c_str(), 2),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAreArray(Then(kSpeed6, {In(0x85, 2, 6, 0)})));
}

TEST_F(Lv800nScanFile, AFailedReverseStartAnswers99Or4AfterTheSpeedIsPutBack) {
    for (const auto& [mode, status] : {std::pair{1u, 99}, std::pair{2u, 4}}) {
        Ready(64);
        FailNth(0x86, true, 1);
        EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), dir.file("b.bmp").c_str(), mode),
                  status);
        const std::vector<std::string> sent = Sent();
        ASSERT_GE(sent.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(sent.end() - 6, sent.end()),
                  Then({In(0x52, 16), Out(0x65, 6, 0x8201)}, kSpeed6));
        EXPECT_FALSE(std::filesystem::exists(dir.file("b.bmp")));
    }
}

TEST_F(Lv800nScanFile, AStreamWithoutItsEndStatusWritesNoFile) {
    auto& device = static_cast<sim::Lv800nScanner&>(Ready(64));
    device.shape.blocks = 400;
    device.shape.marks_end = false;
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), nullptr, 0), 99);
    EXPECT_EQ(reads(), 2u + 255u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.bmp")));
}

TEST_F(Lv800nScanFile, ImageStorageThatCannotBeHadAnswers99InTheBufferScansWithNothingStarted) {
    Ready(64);
    shared::LimitWorkingStorageForTests(1000);
    Record record(864, 64);
    EXPECT_EQ(VQ_ScanBuf(&record.image), 99);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), 99);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(queued(), 0u);
}

TEST_F(Lv800nScanFile, OtherModesScanNothingButSendTheSpeedSettingsTwice) {
    Ready(64);
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), dir.file("b.bmp").c_str(), 3),
              TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(Then(kSpeed6, kSpeed6)));
}

}  // namespace
}  // namespace tolmarix::testing
