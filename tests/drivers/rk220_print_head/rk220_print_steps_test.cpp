// The RK220's smaller print-head operations, which no export reaches: single requests, density,
// geometry and move speed reads, the stores that take the canvas size from the file, the
// read-back of a stored image into a file and the print of a RAM image with blank lines.
#include <functional>

#include "drivers/rk220/rk220_print.h"
#include "drivers/rk220/rk220_print_steps.h"
#include "print_head_fixture.h"

namespace tolmarix {
namespace {

using namespace testing::print_head_names;
using namespace rk220;

// The tests call the step functions directly against a simulated device and compare the transcript
// from Seen() with the exact requests expected, so request order counts as much as the answer.
// OpenPrinter() starts each scenario with an empty transcript, FailNth() makes one chosen request
// fail, and clear_transcript() separates setup traffic from the call under test.
class Rk220PrintSteps : public testing::PrintHeadTest {};

TEST_F(Rk220PrintSteps, SingleRequestsSendTheirRequestAndAnswerItsFailure) {
    struct Case {
        const char* name;
        std::function<int()> call;
        std::vector<std::string> sent;
    };
    // The requests are listed in sending order, and the lengths are lines times 24 bytes: 10 lines
    // give 240, 260 lines give 6240. The checked and the raw read area send the same pair of
    // requests and differ only in the scanner-state test.
    const Case cases[] = {
        {"up", [] { return RK220_TPHUp(); }, {Out(0x8B)}},
        {"down", [] { return RK220_TPHDown(); }, {Out(0x8C)}},
        {"move", [] { return RK220_TPHMoveRequest(); }, {Out(0x87)}},
        {"length", [] { return RK220_SendPrintLength(300); }, {Out(0x96, 24, 300)}},
        {"checked length", [] { return RK220_SetPrintLength(260); }, {Out(0x96, 24, 260)}},
        {"same speed", [] { return RK220_SetTPHMoveSpeedSame(7); }, {Out(0x9B, 7, 7)}},
        {"read area", [] { return RK220_SetPrintReadArea(10); },
         {Out(0x91, 0, 7), Out(0xB4, 240, 0x4000)}},
        {"raw read area", [] { return RK220_SetPrintReadAreaRaw(260); },
         {Out(0x91, 0, 7), Out(0xB4, 6240, 0x4000)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPrinter();
        EXPECT_EQ(c.call(), TOLMARIX_OK);
        EXPECT_THAT(Seen(), ElementsAreArray(c.sent));
        bus.clear_transcript();
        const std::string& first = c.sent.front();
        // Characters 4 and 5 of a transcript entry hold the request code in hex, so the code to
        // fail comes from the expected list itself and the table needs no extra column for it.
        FailNth(static_cast<uint8_t>(std::stoi(first.substr(4, 2), nullptr, 16)), false, 1);
        EXPECT_EQ(c.call(), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(Seen().size(), 1u);  // a failed flash address stops the read area
    }
    EXPECT_EQ(driver().tph_move_speed, (std::array<int32_t, 2>{3, 2}));
}

// Both bad states are set at first and the scanner-off answer must win, which fixes the order of
// the two tests; with the scanner on, the running motor is reported. The device is opened once, so
// the empty transcript at the end covers all ten calls.
TEST_F(Rk220PrintSteps, CheckedStepsAnswerTheScannerStateWithNothingSent) {
    uint8_t density = 0;
    uint32_t lines = 0;
    const std::function<int()> calls[] = {
        [] { return RK220_SetDensity(40); },
        [&] { return RK220_GetDensity(&density); },
        [] { return RK220_SetPrintLength(260); },
        [] { return RK220_SetPrintReadArea(260); },
        [&] { return RK220_ReadPrintImageInfo4Checked(&lines); },
    };
    OpenPrinter();
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        g_scannerOn = 0;
        g_motorRunning = 1;
        EXPECT_EQ(calls[i](), TOLMARIX_SCANNER_OFF);
        g_scannerOn = 1;
        EXPECT_EQ(calls[i](), TOLMARIX_MOTOR_RUNNING);
        g_motorRunning = 0;
    }
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Rk220PrintSteps, DensityWritesAndReadsKeepTheConnectionStateByte) {
    auto& fw = OpenPrinter();
    // A density of 128 gets the same answer as a failed transfer; only the empty transcript shows
    // that it was refused before reaching the device.
    EXPECT_EQ(RK220_SetDensity(128), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(RK220_SetDensity(40), TOLMARIX_OK);
    EXPECT_EQ(g_density, 40);
    // The state byte follows the device and not the request: a write of 50 that fails leaves the
    // 40 accepted before.
    FailNth(0xC4, false, 1);
    EXPECT_EQ(RK220_SetDensity(50), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(g_density, 40);

    // The value is changed in the device alone, so 33 can only come from a real read, which must
    // update both the caller's variable and g_density.
    fw.state.density = 33;
    uint8_t density = 0;
    EXPECT_EQ(RK220_GetDensity(&density), TOLMARIX_OK);
    EXPECT_EQ(density, 33);
    EXPECT_EQ(g_density, 33);
    EXPECT_EQ(RK220_GetDensity(nullptr), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(Seen().back(), In(0xC4, 1));
}

TEST_F(Rk220PrintSteps, ReadsTakeTheGeometryAndSpeedsTheDeviceReports) {
    auto& fw = OpenPrinter();
    // 260 is the only value of its kind among the four, so an answer taken from a neighbouring
    // field would show up as 24 or 11.
    fw.state.print_geometry = {24, 260, 24, 11};
    fw.state.head_move_speed = {5, 9};
    uint32_t lines = 0, speed = 0, speed2 = 0;
    EXPECT_EQ(RK220_ReadPrintImageInfo4(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, 260u);
    EXPECT_EQ(RK220_ReadTphMoveSpeed(&speed), TOLMARIX_OK);
    EXPECT_EQ(speed, 5u);
    // Cleared so that the 5 expected next must be written by the second function and is not left
    // over from the first.
    speed = 0;
    EXPECT_EQ(RK220_ReadTphMoveSpeedAlt(&speed, &speed2), TOLMARIX_OK);
    EXPECT_EQ(speed, 5u);
    EXPECT_EQ(speed2, 9u);
    EXPECT_THAT(Seen(), ElementsAre(In(0x5B, 4), In(0x5C, 4), In(0x5C, 4)));
    FailNth(0x5B, true, 1);
    // 77 is a marker: a failed read must leave the caller's variable as it was.
    lines = 77;
    EXPECT_EQ(RK220_ReadPrintImageInfo4(&lines), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lines, 77u);
    EXPECT_EQ(RK220_ReadPrintImageInfo4(nullptr), TOLMARIX_OUT_OF_RANGE);
}

TEST_F(Rk220PrintSteps, StoresOfTheFilesOwnSizeKeepThatSizeForLaterPrints) {
    auto& fw = OpenPrinter();
    Picture p(100, 50, 8, 255);
    // The mirrored column is 99 - 0 = 99, and one black column in a white picture makes its
    // landing place visible in a single bit.
    for (int r = 0; r < 50; ++r) p.at(r, 0) = 0;  // image column 0 lands in canvas column 99
    const std::string path = File(p);
    // 100 dots pack to 16 bytes a line: 50 lines are 800 bytes.
    ASSERT_EQ(RK220_StoreTPHImageFlash(path.c_str()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 7), Out(0xB1, 800, 0), Out(0x92, 800, 0x4000),
                                    Out(0x97, 800, 0x4000)));
    EXPECT_EQ(driver().tph_width, 100);
    EXPECT_EQ(driver().tph_height, 50);
    const auto rom = sim::RomPrintImage(fw, 800);
    EXPECT_EQ(rom[0], 0xFF);
    // Byte 12 begins at column 12 * 8 = 96. A set bit is white, so 0xE0 (1110 0000) reads as three
    // white columns, the black one and four unused bits left at 0.
    EXPECT_EQ(rom[12], 0xE0);  // columns 96-98 white, 99 black, 100-103 past the canvas
    EXPECT_EQ(rom[16], 0xFF);  // the next line
    bus.clear_transcript();
    ASSERT_EQ(VQ_TPHPrint(0, 100), TOLMARIX_OK);
    // The line count of a later print follows the stored height of 50, while the bytes per line
    // stay at 24 even though the stored lines are 16 bytes long.
    EXPECT_EQ(Seen()[1], Out(0x96, 24, 50));

    ASSERT_EQ(RK220_StoreTPHImageRAM(path.c_str()), TOLMARIX_OK);
    EXPECT_EQ(Buffer(2).size(), 800u);
    // A black 101-dot image: canvas lines of 101 bytes packed to 16. Its stored rows are 104
    // bytes, so image columns 0-2 mirror past the canvas and columns 0-2 stay white.
    Picture odd(101, 2, 8, 0);
    ASSERT_EQ(RK220_StoreTPHImageRAM(File(odd, "odd.bmp").c_str()), TOLMARIX_OK);
    std::vector<uint8_t> line(16, 0x00);
    // With 104-byte rows, image column x lands at 103 - x: column 3 at 100 and column 100 at 3.
    // That leaves canvas columns 0-2 white, the top three bits, and everything after them 0.
    line[0] = 0xE0;
    EXPECT_EQ(Buffer(2), testing::Then(line, line));
    // One dot more than the 192 the head can print.
    Picture wide(193, 1, 8);
    EXPECT_EQ(RK220_StoreTPHImageRAM(File(wide, "wide.bmp").c_str()), TOLMARIX_PRINT_IMAGE);
    g_scannerOn = 0;
    EXPECT_EQ(RK220_StoreTPHImageFlash(path.c_str()), TOLMARIX_SCANNER_OFF);
}

TEST_F(Rk220PrintSteps, StoredImageReadsBackIntoAFileWhole) {
    auto& fw = OpenPrinter();
    Picture p(192, 260, 8);
    for (size_t i = 0; i < p.rows.size(); ++i) p.rows[i] = i % 3 ? 255 : 0;
    ASSERT_EQ(VQ_TPHSaveData(File(p).c_str(), 0), TOLMARIX_OK);
    const auto rom = sim::RomPrintImage(fw, kRasterBytes);
    // Drops the requests of the store, so that the list below holds the read-back alone.
    bus.clear_transcript();

    const std::string out = dir.file("rom.bin");
    ASSERT_EQ(RK220_ReadTPHFlashToFile(out.c_str(), 260), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 7), Out(0xB4, 6240, 0x4000),
                                    Out(0x9A, 6240, 0x4000)));
    const auto bytes = testing::ReadFile(out);
    // The four-iterator form also compares lengths, so a file that is too short or has extra bytes
    // fails too.
    EXPECT_TRUE(std::equal(rom.begin(), rom.end(), bytes.begin(), bytes.end()));
    // Nothing of the image stays behind in the pipe for the next reader.
    EXPECT_EQ(bus.device(0).queued(bus.device(0).pipe_of(0x82)), 0u);

    bus.clear_transcript();
    // This variant sends just the transfer request and no flash address or read length. Writing to
    // the same path also shows that the old content is replaced: 6240 bytes become 10 * 24 = 240.
    ASSERT_EQ(RK220_ReadTPHDataToFile(out.c_str(), 10), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x9A, 240, 0x4000)));
    EXPECT_EQ(testing::ReadFile(out).size(), 240u);
}

// The target file and the line count are both checked before the first request, so a bad argument
// leaves the device untouched. The last call repeats a refused path with 10 lines and does reach
// the device, where the failed transfer gives a different answer.
TEST_F(Rk220PrintSteps, ReadBackRefusesWhatItCannotWriteWithNothingSent) {
    OpenPrinter();
    EXPECT_EQ(RK220_ReadTPHFlashToFile(dir.file("no/dir/x.bin").c_str(), 260), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(RK220_ReadTPHDataToFile("", 260), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(RK220_ReadTPHDataToFile(dir.file("a.bin").c_str(), 0), TOLMARIX_OUT_OF_RANGE);
    EXPECT_EQ(RK220_ReadTPHDataToFile(dir.file("a.bin").c_str(), 70000), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), IsEmpty());
    FailNth(0x9A, false, 1);
    EXPECT_EQ(RK220_ReadTPHDataToFile(dir.file("a.bin").c_str(), 10), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Rk220PrintSteps, RamPrintWithBlankLinesStoresThemInFrontAndPrintsTheLineCount) {
    OpenPrinter();
    Picture p(192, 260, 8, 0);
    const std::string path = File(p);
    // 20 lines bring 20 + 2 blank lines: 282 lines of 24 bytes.
    ASSERT_EQ(RK220_PrintTPHDataOffset(path.c_str(), 20), TOLMARIX_OK);
    // The index carries the line count 20 itself, not motor steps as in VQ_TPHPrint. The value
    // 0x0001 also lacks the 0x80 that VQ_TPHPrint sends, which the simulated head reports as
    // direction false.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 6768, 0x8000), Out(0x88, 0x0001, 20), Out(0x8B)));
    ASSERT_EQ(Buffer(2).size(), 6768u);
    // The 22 blank lines fill bytes 0 to 527, so byte 527 is the last white one and byte 528
    // begins the black picture.
    EXPECT_EQ(Buffer(2)[22 * 24 - 1], 0xFF);
    EXPECT_EQ(Buffer(2)[22 * 24], 0x00);
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_FALSE(head->printed[0].direction);

    bus.clear_transcript();
    EXPECT_EQ(RK220_PrintTPHDataOffset(dir.file("missing.bmp").c_str(), 20), TOLMARIX_FILE_ERROR);
    EXPECT_EQ(RK220_PrintTPHDataOffset(path.c_str(), -1), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), IsEmpty());
    // Zero lines is accepted and gets as far as the print request. When that request fails it is
    // the last one sent: no 0x8B follows, whereas VQ_TPHPrint sends it even then.
    FailNth(0x88, false, 1);
    EXPECT_EQ(RK220_PrintTPHDataOffset(path.c_str(), 0), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().back(), Out(0x88, 0x0001, 0));
}

}  // namespace
}  // namespace tolmarix
