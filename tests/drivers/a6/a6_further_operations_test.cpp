// The A6 driver's operations that no export reaches: single requests, the option bytes, the
// release of a held sheet, the motor and reset, closing, the buffer dump, the log writer and the
// print-image steps.
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "drivers/a6/a6_fixture.h"
#include "drivers/a6/a6_print.h"
#include "drivers/a6/a6_requests.h"
#include "drivers/a6/a6_scan.h"
#include "drivers/a6/a6_settings.h"
#include "drivers/a6/a6_settings_file.h"
#include "drivers/a6/a6_sheet.h"
#include "device/usb_link.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;
using testing::ReadFile;
using testing::WriteFile;

// The tests here call the driver's functions directly on a simulated device and check three
// things: the answer, the exact requests sent, and the state left in the driver. OpenOn comes
// first wherever a scanner is needed, and Sent then holds just what the test itself caused until
// clear_transcript empties it. FailNth makes a coming request fail, counting from the moment it is
// set. The globals for the scanner, the motor and the hold decide which calls are refused, so
// tests set them by hand to reach one refusal at a time. The log and image tests need no open
// device.
class A6Further : public testing::A6Test {};

// A single request: what it sends and answers, and what it answers when that request fails.
struct RequestCase {
    const char* name;
    std::function<int()> call;
    std::string sent;
    uint8_t code;
    bool in;
    int failed;  // the answer when the request fails
};

// GoogleTest finds this overload by the argument's type and shows the case's name in failure
// messages. Without it the struct would be printed as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds GetParam to a fixture that already derives from a GoogleTest test class;
// TestWithParam would bring in that base a second time.
class A6SingleRequest : public testing::A6Test, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(A6SingleRequest, SendsItsRequestAndAnswersItsOutcome) {
    const RequestCase& c = GetParam();
    OpenOn();
    // Two conventions meet in the table. The scan width calls answer 1 for success and 0 for
    // failure, the others TOLMARIX_OK and 4, so the failure value tells which success to expect: 0
    // gives 1, and 4 gives TOLMARIX_OK.
    const int ok = c.failed == 0 ? 1 : TOLMARIX_OK;
    EXPECT_EQ(c.call(), ok);
    // ElementsAre with one entry also rules out extra requests, such as a status read before the
    // command.
    EXPECT_THAT(Sent(), ElementsAre(c.sent));
    // The same request has already succeeded once above; the count of 1 means the next one from
    // here on.
    FailNth(c.code, c.in, 1);
    EXPECT_EQ(c.call(), c.failed);
}

// The table's lambdas capture nothing and run long after the table is built, so their output
// arguments need static storage. The values read into them are not checked here.
uint8_t g_byte = 0;
uint32_t g_word = 0;

INSTANTIATE_TEST_SUITE_P(
    Requests, A6SingleRequest,
    ::testing::Values(
        RequestCase{"TDelay", [] { return a6::A6_KM_TDelay(7); }, Out(0xBF, 7), 0xBF, false, 4},
        RequestCase{"FirmwareMajor2", [] { return a6::A6_ReadFirmwareMajor2(g_byte); },
                    In(0x53, 1), 0x53, true, 4},
        RequestCase{"UsbSpeed", [] { return a6::A6_ReadUsbSpeed(g_byte); }, In(0x54, 1), 0x54,
                    true, 4},
        RequestCase{"ProbeStatus", [] { return a6::A6_ProbeStatus(); }, In(0x51, 4), 0x51, true,
                    4},
        RequestCase{"LedRaw", [] { return a6::A6_SetLedRaw(0x31); }, Out(0x83, 0x31), 0x83,
                    false, 4},
        RequestCase{"LedBright", [] { return a6::A6_GetLedBright(g_byte); }, In(0x52, 16), 0x52,
                    true, 4},
        RequestCase{"Reset", [] { return a6::A6_Reset(); }, Out(0x8D), 0x8D, false, 4},
        RequestCase{"HeadDown", [] { return a6::A6_TPHDown(); }, Out(0x8C), 0x8C, false, 4},
        RequestCase{"RomImageLines", [] { return a6::A6_ReadRomImageLines(g_word); }, In(0x5B, 4),
                    0x5B, true, 4},
        RequestCase{"HeadMoveSpeed", [] { return a6::A6_ReadTPHMoveSpeed(g_word); }, In(0x5C, 4),
                    0x5C, true, 4},
        RequestCase{"Density", [] { return a6::A6_GetTPHDensity(g_byte); }, In(0xC4, 1), 0xC4,
                    true, 4},
        RequestCase{"SetScanWidth",
                    [] { return a6::A6_SetScanWidth(a6::g_a6.family, 1000); }, Out(0x73, 1000),
                    0x73, false, 0},
        RequestCase{"GetScanWidth",
                    [] { return a6::A6_GetScanWidth(a6::g_a6.family, g_word); }, In(0xA0, 2),
                    0xA0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The get writes the device's value both to its output and to the driver's own copy, while a
// failed set must leave that copy alone. Otherwise the driver would count on a width the device
// never took.
TEST_F(A6Further, ReadsGiveTheDevicesValuesAndTheScanWidthFollowsOnlyASuccess) {
    auto& fw = OpenOn();
    // Changed after the open, so 432 can reach the driver only through the request made by the
    // call below.
    fw.state.scan_width = 432;
    uint32_t width = 0;
    ASSERT_EQ(a6::A6_GetScanWidth(driver().family, width), 1);
    EXPECT_EQ(width, 432u);
    EXPECT_EQ(driver().family.scan_width, 432);
    FailNth(0x73, false, 1);
    EXPECT_EQ(a6::A6_SetScanWidth(driver().family, 500), 0);
    EXPECT_EQ(driver().family.scan_width, 432);
    uint8_t led = 0;
    ASSERT_EQ(a6::A6_GetLedBright(led), TOLMARIX_OK);
    // The brightness is the last of the 16 bytes that request 0x52 returns, hence index 15.
    EXPECT_EQ(led, device().current.adc[15]);
    uint32_t speed = 0;
    ASSERT_EQ(a6::A6_GetMotorSpeed(speed), TOLMARIX_OK);
    EXPECT_EQ(speed, 9u);  // the open's
    // Starts at a value the flag does not have, so the 1 below must have been written by the call.
    uint32_t hold = 7;
    g_useHold = 1;
    ASSERT_EQ(a6::A6_GetUseHold(hold), TOLMARIX_OK);
    EXPECT_EQ(hold, 1u);
}

TEST_F(A6Further, WritingAnOptionByteSendsThePairAndKeepsTheDevicesReply) {
    auto& fw = OpenOn();
    // The simulated reply holds 0x44 in fourth place. Option indexes count from 1, so index 4 is
    // kept in option_bytes[3].
    fw.state.option_c6 = {1, 2, 3, 0x44, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(a6::A6_WriteSpeedByte(driver(), 4, 0x44), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xC6, 4, 0x44), In(0xC6, 10)));
    EXPECT_EQ(driver().option_bytes[3], 0x44);
    // This call takes the value first and the index second, the reverse of A6_WriteSpeedByte. On
    // the bus both put the index in wValue and the byte in wIndex, as the two checks below show.
    ASSERT_EQ(a6::A6_SetSpeedByteC7(driver(), 0x55, 2), TOLMARIX_OK);
    EXPECT_EQ(RequestsOf(0xC7, false).back().value, 2);
    EXPECT_EQ(RequestsOf(0xC7, false).back().index, 0x55);
    EXPECT_EQ(driver().option_bytes[1], 0x55);
    // Indexes outside 1 to 10 are sent but keep nothing.
    const auto kept = driver().option_bytes;
    // 11 and 0 lie just outside the range at either end. The calls still answer TOLMARIX_OK, so
    // success does not tell a caller that a byte was kept.
    ASSERT_EQ(a6::A6_SetSpeedByteC7(driver(), 0x66, 11), TOLMARIX_OK);
    ASSERT_EQ(a6::A6_WriteSpeedByte(driver(), 0, 1), TOLMARIX_OK);
    EXPECT_EQ(driver().option_bytes, kept);
}

TEST_F(A6Further, AFailedOptionWriteOrReadAnswers4AndKeepsTheCopies) {
    OpenOn();
    // Taken once before the three failures, so the comparison at the end covers them all.
    const auto kept = driver().option_bytes;
    FailNth(0xC6, false, 1);
    EXPECT_EQ(a6::A6_WriteSpeedByte(driver(), 3, 9), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(RequestsOf(0xC6, true).size(), 0u);  // nothing read after a failed write
    // Now the write goes out and the read after it fails. The copy stays as it was even so,
    // because it is updated only from a completed exchange.
    FailNth(0xC6, true, 1);
    EXPECT_EQ(a6::A6_WriteSpeedByte(driver(), 3, 9), TOLMARIX_DEVICE_ERROR);
    FailNth(0xC7, false, 1);
    EXPECT_EQ(a6::A6_SetSpeedByteC7(driver(), 9, 3), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().option_bytes, kept);
}

TEST_F(A6Further, ClearingOptionByte9NeedsTheScannerOnTheMotorStillAndASheet) {
    auto& fw = OpenOn();
    fw.state.status = 0;  // a sheet at the first sensor
    ASSERT_EQ(a6::A6_ClearSpeedByte9(), TOLMARIX_OK);
    // The order matters: the status is read first, and the write of 0 to index 9 follows only if a
    // sheet is there. The read of ten bytes afterwards is the one that every option write makes.
    EXPECT_THAT(Sent(), ElementsAre(In(0x51, 4), Out(0xC6, 9, 0), In(0xC6, 10)));
    // The successful call wrote 0xC6 once. Clearing here lets the count of 0 below speak for the
    // refused calls alone.
    bus.clear_transcript();
    FailNth(0x51, true, 1);
    EXPECT_EQ(a6::A6_ClearSpeedByte9(), TOLMARIX_DEVICE_ERROR);
    // With both low bits set the status shows no sheet, and the call answers a device error, the
    // same as for a failed status read.
    fw.state.status = 0x3;
    EXPECT_EQ(a6::A6_ClearSpeedByte9(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(RequestsOf(0xC6, false).size(), 0u);
    g_motorRunning = 1;
    EXPECT_EQ(a6::A6_ClearSpeedByte9(), TOLMARIX_MOTOR_RUNNING);
    // Put back so that the last answer can come only from the scanner being off.
    g_motorRunning = 0;
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(a6::A6_ClearSpeedByte9(), TOLMARIX_SCANNER_OFF);
}

TEST_F(A6Further, AHeldSheetLeavesAtTheGivenSpeedAndTheSpeedFromBeforeComesBack) {
    OpenOn();
    ASSERT_EQ(a6::A6_ReleaseHeldPaper(driver().family, 1, 3), TOLMARIX_OK);
    EXPECT_TRUE(Sent().empty());  // no sheet is held
    g_useHold = 1;
    ASSERT_EQ(a6::A6_ReleaseHeldPaper(driver().family, 1, 3), TOLMARIX_OK);
    // Request 0x65 carries the speed in wValue and, in wIndex, the LED value 0xB4 above the
    // direction 1. The sheet leaves at speed 3, and then the 9 set by the open is written again. A
    // read of 0x52 goes before each of the two writes.
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 3, 0xB401), Out(0x72, 0, 0),
                                    In(0x52, 16), Out(0x65, 9, 0xB401)));
    bus.clear_transcript();
    // The first 0x65 sets speed 2 and the second restores the old speed. Failing the second shows
    // that the call reports an error even though the sheet has already been sent out.
    FailNth(0x65, false, 2);  // the speed put back
    EXPECT_EQ(a6::A6_ReleaseHeldPaper(driver().family, 0, 2), TOLMARIX_DEVICE_ERROR);
    // The flag is inverted on the bus: the argument 0 is sent as 1, and the argument 1 above was
    // sent as 0.
    EXPECT_EQ(RequestsOf(0x72, false).at(0).value, 1);  // rejected
}

TEST_F(A6Further, TheMotorStartsOnlyWhileOnAndStill) {
    auto& fw = OpenOn();
    ASSERT_EQ(a6::A6_MotorStart(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x81)));
    EXPECT_EQ(g_motorRunning, 1);
    EXPECT_TRUE(fw.state.motor_running);
    // The refusal comes from g_motorRunning, which the first start set to 1.
    EXPECT_EQ(a6::A6_MotorStart(), TOLMARIX_MOTOR_RUNNING);
    // Only the driver's flag is put back, so that the next start gets past the check and reaches
    // the request that is to fail.
    g_motorRunning = 0;
    FailNth(0x81, false, 1);
    EXPECT_EQ(a6::A6_MotorStart(), TOLMARIX_DEVICE_ERROR);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    // Drops the requests of the switch-off, so the empty transcript below covers just the two
    // refused calls.
    bus.clear_transcript();
    EXPECT_EQ(a6::A6_MotorStart(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(a6::A6_Reset(), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(A6Further, ClosingSwitchesOffAndClosesTheLink) {
    OpenOn();
    g_motorRunning = 1;
    ASSERT_EQ(a6::A6_DeviceClose(), TOLMARIX_OK);
    // The same pair ends an open. No separate request stops the motor although its flag was 1; the
    // close simply leaves the flag at 0.
    EXPECT_THAT(Sent(), ElementsAre(Out(0x83, 0), Out(0x82)));
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_EQ(VQ_GetStatus(nullptr), TOLMARIX_DEVICE_ERROR);  // not open any more
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);                   // and free to open again
}

TEST_F(A6Further, TheBufferDumpTakesTheTwoValuesAndThe64KiBBehindThem) {
    auto& fw = OpenOn();
    fw.state.buffer_info = {0x1234, 0x5678};
    std::vector<uint8_t> stream(a6::kBufferDumpBytes);
    // The pattern repeats only after 256 bytes, since 7 and 256 share no factor, so data shifted
    // by fewer bytes would not match. For example, index 37 gives 259, which is stored as 3.
    for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i * 7);
    bus.device(0).queue_in(stream);
    std::vector<uint8_t> buffer(a6::kBufferDumpBytes);
    uint32_t a = 0, b = 0;
    ASSERT_EQ(a6::A6_ReadBufferDump(buffer, a, b), TOLMARIX_OK);
    EXPECT_EQ(a, 0x1234u);
    EXPECT_EQ(b, 0x5678u);
    EXPECT_EQ(buffer, stream);
    // The four bytes are the two 16-bit values. The 64 KiB arrive as a stream and do not appear
    // among the requests.
    EXPECT_THAT(Sent(), ElementsAre(In(0x59, 4)));
}

TEST_F(A6Further, TheBufferDumpFailsWithoutTheStreamTheRequestOrRoom) {
    OpenOn();
    std::vector<uint8_t> buffer(a6::kBufferDumpBytes);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(a6::A6_ReadBufferDump(buffer, a, b), TOLMARIX_DEVICE_ERROR);  // nothing queued
    FailNth(0x59, true, 1);
    EXPECT_EQ(a6::A6_ReadBufferDump(buffer, a, b), TOLMARIX_DEVICE_ERROR);
    bus.clear_transcript();
    // A span shorter than kBufferDumpBytes is refused instead of being filled in part.
    EXPECT_EQ(a6::A6_ReadBufferDump(std::span(buffer).first(1000), a, b), TOLMARIX_OUT_OF_RANGE);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(a6::A6_ReadBufferDump(buffer, a, b), TOLMARIX_SCANNER_OFF);
    EXPECT_TRUE(Sent().empty());
}

// Keeps each byte as it is, so the CR LF line ends remain visible to the checks.
std::string Text(const std::string& path) {
    const auto bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

TEST_F(A6Further, TheLogAppendsATimeStampedLineToTheSettingsFilesPath) {
    WriteSettings("Path=" + dir.file("a6.log") + "\r\n");
    // The open reads the settings file and takes the log path from it, so it has to come after
    // WriteSettings and before the first log line.
    OpenA6();
    a6::A6_WriteLog("first");
    a6::A6_WriteLog("second");
    const std::regex line(R"(\d\d/\d\d \d\d:\d\d:\d\d:\d\d\d (first|second)\r\n)");
    const std::string text = Text(dir.file("a6.log"));
    const size_t end = text.find("\r\n") + 2;
    EXPECT_TRUE(std::regex_match(text.substr(0, end), line)) << text;
    // regex_match must cover the whole remainder, so this also shows that nothing follows the
    // second line.
    EXPECT_TRUE(std::regex_match(text.substr(end), line)) << text;
    EXPECT_NE(text.find("first"), std::string::npos);
    EXPECT_LT(text.find("first"), text.find("second"));
}

TEST_F(A6Further, TheLogStartsAfreshOnceItHasReachedItsLimit) {
    driver().log_path = dir.file("a6.log");
    // One byte below the limit. The size is checked before writing, so "kept" is still appended
    // and takes the file past the limit; the next line then replaces the whole content.
    WriteFile(driver().log_path, std::vector<uint8_t>(a6::kLogRestartBytes - 1, 'x'));
    a6::A6_WriteLog("kept");
    EXPECT_GT(ReadFile(driver().log_path).size(), a6::kLogRestartBytes);
    a6::A6_WriteLog("alone");
    const std::string text = Text(driver().log_path);
    // The time stamp with its closing blank takes 19 characters, "alone" 5 and CR LF 2, so the
    // file holds 26 bytes and nothing of the old content.
    EXPECT_EQ(text.size(), 19u + 5u + 2u);
    EXPECT_EQ(text.substr(19), "alone\r\n");
}

TEST_F(A6Further, TheLogWritesNothingWithoutAPathOrWhereItCannotOpen) {
    driver().log_path.clear();
    a6::A6_WriteLog("nowhere");
    driver().log_path = dir.file("no/such/folder/a6.log");
    a6::A6_WriteLog("nowhere");
    driver().log_path = dir.file("");  // a folder
    a6::A6_WriteLog("nowhere");
    size_t files = 0;
    // The test's folder is also the current directory, so a file made from an empty path would be
    // counted here too, as would a newly made "no" folder.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.file("")))
        ++files;
    EXPECT_EQ(files, 0u);
}

// An 8-bit record of the given rows, each `width` bytes.
struct Grey {
    Grey(int32_t width, std::vector<std::vector<uint8_t>> rows) {
        // The pixels come from malloc because the destructor gives them to free. A row longer than
        // `width` would run into the next one, or past the end of the block for the last.
        data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            std::copy(rows[r].begin(), rows[r].end(), data + r * static_cast<size_t>(width));
        record = {width, static_cast<int32_t>(rows.size()), 8, data};
    }
    // Frees the record's pointer, not `data`: a step that makes the image taller may have put
    // another buffer into the record. For the same reason row() reads through the record.
    ~Grey() { std::free(record.data); }
    std::vector<uint8_t> row(int32_t r) const {
        const uint8_t* p = record.data + static_cast<size_t>(r) * record.width;
        return {p, p + record.width};
    }
    uint8_t* data;
    ScanImage record;
};

TEST_F(A6Further, TheMirrorTurnsEachRowLeftToRight) {
    Grey image(3, {{1, 2, 3}, {4, 5, 6}});
    ASSERT_EQ(a6::A6_MirrorImage(&image.record), TOLMARIX_OK);
    EXPECT_EQ(image.row(0), std::vector<uint8_t>({3, 2, 1}));
    EXPECT_EQ(image.row(1), std::vector<uint8_t>({6, 5, 4}));
    EXPECT_EQ(image.record.width, 3);
    EXPECT_EQ(image.record.height, 2);
    // Only the label changes, not the pixels; the mirror refuses a record that is not 8-bit by
    // this field.
    image.record.bits = 1;
    EXPECT_EQ(a6::A6_MirrorImage(&image.record), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(a6::A6_MirrorImage(nullptr), TOLMARIX_NO_IMAGE_DATA);
}

TEST_F(A6Further, ThePrintStepsWorkOnTheA6sPrintLines) {
    // Twice the image's two rows, so source row r lands on row 2r.
    driver().family.print_lines = 4;
    Grey image(2, {{1, 2}, {3, 4}});
    // The family's stretch: source row 1 lands on row 2 and fills the rows from the previous
    // row's place; row 3 stays white.
    ASSERT_EQ(a6::A6_ResampleToPrintLines(&image.record), TOLMARIX_OK);
    EXPECT_EQ(image.record.height, 4);
    EXPECT_EQ(image.row(2), std::vector<uint8_t>({3, 4}));
    EXPECT_EQ(image.row(3), std::vector<uint8_t>({255, 255}));
    // The white row on top moves the others down by one: the {3, 4} of row 2 is now in row 3 of 5.
    ASSERT_EQ(a6::A6_AddTopMargin(&image.record, 1), TOLMARIX_OK);
    EXPECT_EQ(image.record.height, 5);
    EXPECT_EQ(image.row(0), std::vector<uint8_t>({255, 255}));
    ASSERT_EQ(a6::A6_RotateImage(180, &image.record), TOLMARIX_OK);
    // Half a turn takes row 3 of 5 to row 5 - 1 - 3 = 1 and also reverses it, so {3, 4} becomes
    // {4, 3}.
    EXPECT_EQ(image.row(1), std::vector<uint8_t>({4, 3}));
    EXPECT_EQ(a6::A6_RotateImage(45, &image.record), TOLMARIX_OUT_OF_RANGE);
    ASSERT_EQ(a6::A6_SaveImageBmp(dir.file("steps.bmp").c_str(), &image.record), TOLMARIX_OK);
    EXPECT_TRUE(std::filesystem::exists(dir.file("steps.bmp")));
    EXPECT_EQ(a6::A6_SaveImageBmp("", &image.record), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(a6::A6_ResampleToPrintLines(nullptr), TOLMARIX_NO_IMAGE_DATA);
    EXPECT_EQ(a6::A6_AddTopMargin(nullptr, 1), TOLMARIX_NO_IMAGE_DATA);
}

}  // namespace
}  // namespace tolmarix
