// The LV800N's scans to BMP files: the forward pass into the first file, the reverse pass into
// the second, the speed settings around them, and VQ_Scan's hold and eject.
#include <filesystem>
#include <vector>

#include "drivers/shared/working_storage.h"
#include "tests/drivers/lv800n/lv800n_scan_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Takes the first list by value and appends to that copy, so the shared constants stay intact and
// calls can be nested to spell out a long transcript.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The speed settings of index 6 on a plain word: HDelay 1, LED 120 stored.
const std::vector<std::string> kSpeed6 = {Out(0xBD, 1), In(0x52, 16), Out(0x65, 6, 0x7801),
                                          Out(0x71)};
// The LED at its cached (load-time) brightness before a scan.
const std::vector<std::string> kLed = {In(0x52, 16), Out(0x65, 6, 0xFF01), Out(0x71)};

class Lv800nScanFileTest : public Lv800nScanTest {
protected:
    // Puts the limit back to 0 even when an assertion ends a test early; otherwise the 1000 set by
    // the storage test would carry over into later tests.
    ~Lv800nScanFileTest() override { shared::LimitWorkingStorageForTests(0); }

    // The pixels of a BMP file written at `bits`, checked against its header.
    std::vector<uint8_t> Pixels(const std::string& path, int32_t rows, uint32_t bits = 8) {
        const std::vector<uint8_t> file = ReadFile(path);
        // Pixels start after 54 bytes of headers and a palette of four bytes per colour: 54 + 256
        // × 4 = 1078, 54 + 16 × 4 = 118, 54 + 2 × 4 = 62.
        const uint32_t offset = bits == 8 ? 1078 : bits == 4 ? 118 : 62;
        // A truncated file yields no pixels, so the header reads below stay inside the buffer and
        // the caller's comparison fails.
        if (file.size() < offset) return {};
        // Positions in the BMP header: 10 is the pixel offset, 18 the width, 22 the height, 28 the
        // bits per pixel.
        EXPECT_EQ(Le32At(file, 10), offset);
        EXPECT_EQ(Le32At(file, 18), 864u);
        EXPECT_EQ(Le32At(file, 22), static_cast<uint32_t>(rows));
        EXPECT_EQ(Le16At(file, 28), bits);
        // Everything to the end of the file is returned, so surplus bytes fail the comparison too.
        // Rows need no padding: 864 pixels take 864, 432 or 108 bytes, all multiples of four.
        return {file.begin() + offset, file.end()};
    }
    TempDir dir;
};

// The size is what the application asks for through VQ_SetPixelDataSize, the bits what the file's
// header must then say.
struct BmpDepth {
    const char* name;
    uint32_t size;
    uint32_t bits;
    friend void PrintTo(const BmpDepth& c, std::ostream* os) { *os << c.name; }
};

class Lv800nScanToBmp : public Lv800nScanFileTest,
                        public ::testing::WithParamInterface<BmpDepth> {};

TEST_P(Lv800nScanToBmp, WritesTheForwardPassAsAGreyBmpOfTheLinesCounted) {
    Ready(400, 160, 0xB300, GetParam().size);
    const std::string path = dir.file("front.bmp");
    EXPECT_EQ(VQ_Scan(path.c_str()), TOLMARIX_OK);
    // One line fewer than the 160 counted, as in the scans to a record.
    EXPECT_EQ(Pixels(path, 159, GetParam().bits), Image(0, 159));
    EXPECT_EQ(queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, Lv800nScanToBmp,
                         ::testing::Values(BmpDepth{"Bits8", 8, 8}, BmpDepth{"Bits4", 4, 4},
                                           BmpDepth{"Bits1", 1, 1}),
                         CaseName<BmpDepth>);

// Unheld: the hold set with its delay for the scan, the speed settings around it, then the
// eject after RDelay 167 (speed index 6).
TEST_F(Lv800nScanFileTest, AnUnheldScanHoldsTheSheetForTheScanAndEjectsIt) {
    Ready(400, 64);
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_OK);
    // The LED goes out at 255 first, then the speed settings bring it to 120. In the start's value
    // 6, the 2 is the hold bit, set although the caller asked for no hold.
    EXPECT_THAT(Sent(), ElementsAreArray(Then(Then(Then(Then(kLed, {Out(0xBD, 5)}), kSpeed6),
                                                   Then({In(0x85, 2, 6, 0)}, kSpeed6)),
                                              {Out(0xBE, 167), Out(0x72, 0, 0)})));
    // The hold was raised for this scan only and has to be down again, or the next scan would
    // count as held.
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(driver().base.select_byte, 0);
}

// With the hold already set, neither the hold delay nor the closing delay and eject is sent. The
// flag is used up by the scan, so a caller wanting the sheet held again must set it again.
TEST_F(Lv800nScanFileTest, AHeldScanLeavesTheSheetAndClearsTheHold) {
    Ready(400, 64);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(Then(Then(kLed, kSpeed6),
                                              Then({In(0x85, 2, 6, 0)}, kSpeed6))));
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(driver().base.select_byte, 1);
}

TEST_F(Lv800nScanFileTest, AScanWhoseHoldDelayFailsScansNothing) {
    Ready(400, 64);
    // The first 0xBD is the hold delay of 5; the one in the speed settings comes later.
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_Scan(dir.file("x.bmp").c_str()), 99);
    EXPECT_THAT(Starts(), IsEmpty());
    // The flag is raised before its delay is sent and is not taken back when that fails, so it
    // stays set for the next scan.
    EXPECT_EQ(driver().hold, 1);
}

// Mode 1: the sheet out by one step, 300 ms, the reverse speed index (0 after load) with its
// settings (HDelay 0, LED 130), the reverse pass into the second file, the speed put back.
TEST_F(Lv800nScanFileTest, TheReversePassWritesTheBackIntoTheSecondFile) {
    Ready(400, 64);
    const std::string forward = dir.file("forward.bmp"), reverse = dir.file("reverse.bmp");
    EXPECT_EQ(VQ_ScanSelect(forward.c_str(), reverse.c_str(), 1), TOLMARIX_OK);
    // Each block write carries over what it does not change. Going to speed 0 keeps LED 120
    // (0x7801) until the reverse settings make it 130 (0x8201); going back to speed 6 still
    // carries 130, and only the closing speed settings restore 120.
    EXPECT_THAT(Sent(),
                ElementsAreArray(Then(
                    Then(kSpeed6, {Out(0x72, 0, 1), In(0x52, 16), Out(0x65, 0, 0x7801),
                                   Out(0xBD, 0), In(0x52, 16), Out(0x65, 0, 0x8201), Out(0x71),
                                   In(0x86, 2, 4, 0), In(0x52, 16), Out(0x65, 6, 0x8201)}),
                    kSpeed6)));
    // Waits are bus events of their own and do not show in the request list, so the pause is
    // checked separately.
    const auto sleeps = bus.events(sim::Op::Sleep);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].length, 300u);
    EXPECT_EQ(Pixels(reverse, 63), Image(1, 63));
    EXPECT_FALSE(std::filesystem::exists(forward));
    EXPECT_EQ(driver().base.motor_speed, 6);
    EXPECT_EQ(device_led(), 120);
}

// The passes run one after the other in a single call, each with its own start and its own file.
TEST_F(Lv800nScanFileTest, BothPassesWriteBothFilesAndAnswerTheSecondFilesStatus) {
    Ready(400, 64);
    const std::string forward = dir.file("forward.bmp"), reverse = dir.file("reverse.bmp");
    EXPECT_EQ(VQ_ScanSelect(forward.c_str(), reverse.c_str(), 2), TOLMARIX_OK);
    EXPECT_THAT(Starts(), ElementsAre(In(0x85, 2, 6, 0), In(0x86, 2, 4, 0)));
    EXPECT_EQ(Pixels(forward, 63), Image(0, 63));
    EXPECT_EQ(Pixels(reverse, 63), Image(1, 63));
    // No sheet step before the reverse pass of both passes.
    EXPECT_TRUE(device_state().ejects.empty());

    // Removing the earlier output makes the check below prove that this call wrote the forward
    // file, although it answers a file error.
    std::filesystem::remove(forward);
    EXPECT_EQ(VQ_ScanSelect(forward.c_str(), "", 2), TOLMARIX_FILE_ERROR);
    EXPECT_TRUE(std::filesystem::exists(forward));
    EXPECT_EQ(VQ_ScanSelect("", reverse.c_str(), 2), TOLMARIX_OK);
}

// The same failed start answers 4 when both passes were asked for and 99 for the forward pass
// alone. In mode 2 the call ends right at the start request, so neither the closing speed settings
// nor the reverse pass follow.
TEST_F(Lv800nScanFileTest, AFailedForwardStartOfBothPassesAnswers4WithoutTheSettingsAfter) {
    Ready(400, 64);
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), dir.file("b.bmp").c_str(), 2),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAreArray(Then(kSpeed6, {In(0x85, 2, 6, 0)})));
    FailNth(0x85, true, 1);
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), nullptr, 0), 99);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.bmp")));
}

TEST_F(Lv800nScanFileTest, AFailedReverseStartAnswers99Or4AfterTheSpeedIsPutBack) {
    for (const auto& [mode, status] : {std::pair{1u, 99}, std::pair{2u, 4}}) {
        // Each round opens afresh and clears the transcript, so the tail examined below belongs to
        // that round's mode.
        Ready(400, 64);
        FailNth(0x86, true, 1);
        EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), dir.file("b.bmp").c_str(), mode),
                  status);
        const std::vector<std::string> sent = Sent();
        // Stops the test before the iterator arithmetic below could step in front of the first
        // element.
        ASSERT_GE(sent.size(), 6u);
        // Six requests: two putting the speed back to 6, then the four speed settings. They must
        // go out even after a failed start, or the next forward pass would run at the reverse
        // speed.
        EXPECT_EQ(std::vector<std::string>(sent.end() - 6, sent.end()),
                  Then({In(0x52, 16), Out(0x65, 6, 0x8201)}, kSpeed6));
        EXPECT_FALSE(std::filesystem::exists(dir.file("b.bmp")));
    }
}

TEST_F(Lv800nScanFileTest, AStreamWithoutItsEndStatusWritesNoFile) {
    sim::Lv800nScanner& device = Ready(400, 64);
    // More transfers than the driver will read, so its own limit ends the wait and not an empty
    // pipe.
    device.shape.blocks = 400;
    device.shape.marks_end = false;
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), nullptr, 0), 99);
    // Two transfers of 32 lines reach the line number 64, then up to 255 more are read in search
    // of the end status.
    EXPECT_EQ(reads(), 2u + 255u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.bmp")));
}

TEST_F(Lv800nScanFileTest, ImageStorageThatCannotBeHadAnswers99WithNothingStarted) {
    Ready(400, 64);
    // Far below the 864 × 64 = 55296 bytes of this image. The storage is obtained before the start
    // request, so a refusal leaves the device idle and its pipe empty.
    shared::LimitWorkingStorageForTests(1000);
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), nullptr, 0), 99);
    Record record(864, 64);
    EXPECT_EQ(VQ_ScanBuf(&record.image), 99);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, nullptr, 0), 99);
    EXPECT_THAT(Starts(), IsEmpty());
    EXPECT_EQ(queued(), 0u);
}

// Mode 3 means both sides to VQ_ScanSelectBuf, but here it selects no pass: the settings before
// and after still go out and the call answers OK.
TEST_F(Lv800nScanFileTest, OtherModesScanNothingButSendTheSpeedSettingsTwice) {
    Ready(400, 64);
    EXPECT_EQ(VQ_ScanSelect(dir.file("a.bmp").c_str(), dir.file("b.bmp").c_str(), 3),
              TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAreArray(Then(kSpeed6, kSpeed6)));
}

}  // namespace
}  // namespace tolmarix::testing
