// Printing on the LV800 family's head, a row per model: the length each model sends (the
// LV800's adjustment table, the LV800N's length as given but on its long-delay words), where a
// failing step ends the print, the paper tests, the scanner and motor the print needs, and the
// head move; beside them each model's own: the stored image loaded from flash on the LV800 and
// the canvas sent at print time on the LV800N, the sheet moved to the head, the prepared print.
#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/lv800/lv800_print.h"
#include "drivers/lv800_family/lv800_family_fixture.h"
#include "tests/drivers/lv800_firmware_print/lv800_print_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Bytes = std::vector<uint8_t>;

// Pointers, so that a table row can name its model in a plain aggregate; the values printed for
// both models then sit side by side in one table.
constexpr const FamilyModel* kLv800Row = &kLv800Model;
constexpr const FamilyModel* kLv800nRow = &kLv800nModel;

using PrintTest = FamilyTestOf<Lv800DeviceTest>;

template <class Case>
using PrintCase = FamilyRows<PrintTest, Case>;

// ---- the length sent ------------------------------------------------------------------------

struct Length {
    const FamilyModel* model;
    const char* name;
    // The firmware word the printer is opened on. On the LV800N it decides whether the given
    // length is sent at all, so the rows set it themselves instead of taking the model's default.
    uint16_t word;
    int length;
    // The length expected in the last field of the 0x88 request, which is not what was passed in
    // whenever the model adjusts it.
    uint16_t sent;
};

using PrintLength = PrintCase<Length>;

// The print request is looked up from the end because the head-up request 0x8B follows it: last is
// 0x8B, second to last is 0x88. Counting from the front would not work for both models, since they
// send different steps before the print.
TEST_P(PrintLength, IsSentAsTheModelAdjustsIt) {
    const Length& c = GetParam();
    OpenPrinter(c.word);
    EXPECT_EQ(VQ_TPHPrint(0, c.length), TOLMARIX_OK);
    const auto sent = Sent();
    // Stops the test here if fewer than two requests went out; the index size() - 2 would
    // otherwise wrap around and read outside the vector.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], Out(0x88, 0, c.sent));
}

Length Lv800Length(const char* name, int length, uint16_t sent) {
    return {kLv800Row, name, 0xB702, length, sent};
}

// Neighbouring lengths pin the steps of the LV800's table: 99 sends 0 but 100 sends 50, 199 sends
// 100 but 200 sends 150, 499 sends 416 but 500 sends 438. The LV800N's words are paired the same
// way: 0xB306 and 0xB200 pass 500 through, while 0xB307 and 0xB201 replace it. The row with 37
// shows that 110 is a fixed value and not an upper limit, as the shorter length is raised to it.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintLength,
    ::testing::Values(
        // The LV800's adjustment table.
        Lv800Length("Minus5", -5, 0), Lv800Length("L99", 99, 0), Lv800Length("L100", 100, 50),
        Lv800Length("L199", 199, 100), Lv800Length("L200", 200, 150),
        Lv800Length("L300", 300, 250), Lv800Length("L499", 499, 416),
        Lv800Length("L500", 500, 438), Lv800Length("L700", 700, 630),
        Lv800Length("L900", 900, 825), Lv800Length("L1000", 1000, 929),
        Lv800Length("L1100", 1100, 1032), Lv800Length("L1200", 1200, 1134),
        Lv800Length("L1300", 1300, 1235), Lv800Length("L1399", 1399, 1330),
        Lv800Length("L1400", 1400, 1337),
        // The LV800N passes the length through; its long-delay words always print 110.
        Length{kLv800nRow, "B300_L500", 0xB300, 500, 500},
        Length{kLv800nRow, "B306_L500", 0xB306, 500, 500},
        Length{kLv800nRow, "B307_L500", 0xB307, 500, 110},
        Length{kLv800nRow, "B3FF_L37", 0xB3FF, 37, 110},
        Length{kLv800nRow, "B201_L500", 0xB201, 500, 110},
        Length{kLv800nRow, "B200_L500", 0xB200, 500, 500},
        Length{kLv800nRow, "B300_L99", 0xB300, 99, 99},
        Length{kLv800nRow, "B300_L1400", 0xB300, 1400, 1400}),
    RowName<Length>);

// ---- where a failing step ends the print -----------------------------------------------------

struct PrintFailure {
    const FamilyModel* model;
    const char* name;
    // Request code, direction and count together pick the step that fails. The code alone is not
    // enough, because the status read 0x51 goes out several times in one print.
    uint8_t code;
    bool in;
    // Counted from the moment FailNth is called, not from the opening of the device. On the LV800
    // the 0x51 reads are 1 for the paper test, 2 for the sensors before the load and 3 for the
    // sensors after the head-move pair; on the LV800N they are 1 for the status word and 2 for the
    // paper test.
    int nth;
    int answer;
    bool head_raised;  // the last request is the head going up
    bool printed;
};

using PrintStepFailure = PrintCase<PrintFailure>;

TEST_P(PrintStepFailure, EndsThePrintWithItsStatus) {
    const PrintFailure& c = GetParam();
    OpenPrinter(model().word);
    FailNth(c.code, c.in, c.nth);
    EXPECT_EQ(VQ_TPHPrint(0, 500), c.answer);
    // Comparing two booleans checks the rows with false as well: there the last request must be
    // something other than head-up, so a print that ended early but still raised the head would
    // fail the row.
    EXPECT_EQ(Sent().back() == Out(0x8B), c.head_raised);
    // A row can have an error answer and still be printed: when the LV800's head-up fails, the
    // 0x88 request has already done its work and just the answer changes.
    EXPECT_EQ(!head->printed.empty(), c.printed);
}

constexpr int k4 = TOLMARIX_DEVICE_ERROR, k99 = TOLMARIX_FAILURE;

// Rows follow the order in which the model sends its steps. The LV800 answers k4 wherever it
// fails; the LV800N answers k99 for a failure up to its status word and k4 for the print request
// itself. A step added to a print needs a row here, and a new 0x51 read shifts the nth of the
// reads behind it.
INSTANTIATE_TEST_SUITE_P(
    EachStep, PrintStepFailure,
    ::testing::Values(
        PrintFailure{kLv800Row, "paper_test", 0x51, true, 1, k4, false, false},
        PrintFailure{kLv800Row, "sensors", 0x51, true, 2, k4, false, false},
        PrintFailure{kLv800Row, "geometry", 0x96, false, 1, k4, false, false},
        PrintFailure{kLv800Row, "flash_address", 0x91, false, 1, k4, false, false},
        PrintFailure{kLv800Row, "load", 0xB4, false, 1, k4, false, false},
        PrintFailure{kLv800Row, "head_move_pair", 0x9B, false, 1, k4, false, false},
        PrintFailure{kLv800Row, "sensors_again", 0x51, true, 3, k4, false, false},
        PrintFailure{kLv800Row, "print", 0x88, false, 1, k4, true, false},
        PrintFailure{kLv800Row, "head_up", 0x8B, false, 1, k4, true, true},
        PrintFailure{kLv800nRow, "geometry", 0x96, false, 1, k99, false, false},
        PrintFailure{kLv800nRow, "flash_address", 0x91, false, 1, k99, false, false},
        PrintFailure{kLv800nRow, "load", 0xB4, false, 1, k99, false, false},
        PrintFailure{kLv800nRow, "head_move_pair", 0x9B, false, 1, k99, false, false},
        PrintFailure{kLv800nRow, "status_word", 0x51, true, 1, k99, false, false},
        // The paper test's answer is not used.
        PrintFailure{kLv800nRow, "paper_test", 0x51, true, 2, TOLMARIX_OK, true, true},
        // The head goes up exactly when the print request went out.
        PrintFailure{kLv800nRow, "print", 0x88, false, 1, k4, true, false},
        // The head-up result is not looked at.
        PrintFailure{kLv800nRow, "head_up", 0x8B, false, 1, TOLMARIX_OK, true, true}),
    RowName<PrintFailure>);

// ---- the answers of each model ----------------------------------------------------------------

struct Answers {
    const FamilyModel* model;
    const char* name;
    int motor_running;         // a print or head move while the motor runs
    // Null also leaves the log switch off for that row and skips the comparison of the output.
    const char* scanner_off;   // logged by a print and a head move while switched off, or null
    // Follows from the order of steps: the LV800 reads the sensors before it loads, so nothing has
    // been loaded yet, while the LV800N loads first and reads afterwards.
    int loads_before_paper;    // image loads before the paper test finds no sheet
};

using PrintAnswers = PrintCase<Answers>;

TEST_P(PrintAnswers, PrintAndMoveNeedTheScannerOnAndTheMotorStopped) {
    const Answers& c = GetParam();
    // The second argument leaves the scanner switched off, which the first half of the test
    // depends on; VQ_ScannerOn() below ends that state.
    OpenPrinter(model().word, false);
    state().log_enabled = c.scanner_off ? 1 : 0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_SCANNER_OFF);
    const std::string log = ::testing::internal::GetCapturedStdout();
    if (c.scanner_off) {
        // One exact comparison covers both calls, so the print's message must come first and
        // nothing else may be logged.
        EXPECT_EQ(log, c.scanner_off);
    }
    state().log_enabled = 0;
    // The scanner has to be on before the motor is tried, or both calls would keep answering
    // TOLMARIX_SCANNER_OFF. Clearing the transcript afterwards lets the last check prove that a
    // running motor stops both calls before any request or pause.
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    bus.clear_transcript();
    g_motorRunning = 1;
    EXPECT_EQ(VQ_TPHPrint(0, 500), c.motor_running);
    EXPECT_EQ(VQ_TPHMove(), c.motor_running);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_P(PrintAnswers, NoSheetAtEitherSensorAnswers16WithoutPrintingOrRaisingTheHead) {
    auto& device = OpenPrinter(model().word);
    device.state.status = kNoPaper;
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    // The print ends on a status read, so no 0x88 can have followed it. The check after this one
    // looks through the whole transcript for a head-up, not just at its end.
    EXPECT_EQ(Sent().back(), In(0x51, 4));
    EXPECT_THAT(Seen(), Not(Contains(Out(0x8B))));
    EXPECT_EQ(device.state.memory.loads, GetParam().loads_before_paper);
    EXPECT_TRUE(head->printed.empty());
}

TEST_P(PrintAnswers, HeadMovePausesThenSendsTheBDelayAndTheMove) {
    OpenPrinter(model().word);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Pause(200), Out(0xC0, 0, 0), Out(0x87)));
    EXPECT_THAT(device_state().head_moves, ElementsAre(0));

    // Starts the second half with an empty transcript. Both requests are made to fail, yet 0x87 is
    // still the last one seen, so a failed 0xC0 does not stop the move.
    bus.clear_transcript();
    FailNth(0xC0, false, 1);  // not looked at
    FailNth(0x87, false, 1);
    EXPECT_EQ(VQ_TPHMove(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().back(), Out(0x87));
}

INSTANTIATE_TEST_SUITE_P(
    Models, PrintAnswers,
    ::testing::Values(Answers{kLv800Row, "Lv800", TOLMARIX_MOTOR_RUNNING, nullptr, 0},
                      Answers{kLv800nRow, "Lv800n", TOLMARIX_FAILURE,
                              "VQ_TPHPrint : make sure that feeder eanbled.\n"
                              "VQ_TPHMove : make sure that feeder eanbled.\n",
                              1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the LV800's own ---------------------------------------------------------------------------

class Lv800Print : public PrintTest {
protected:
    // These tests are not table rows, so the model is chosen here, before a test body opens the
    // printer.
    void SetUp() override { Use(kLv800Model); }
    // Image `index` stored from a 1-bit picture of `lines` rows, 8 pixels wide; its raster.
    Bytes Store(int index, int32_t lines, uint8_t first_byte = 0x80) {
        Picture picture(8, lines, 1, 0x00);
        for (int32_t r = 0; r < lines; ++r) picture.at(r, 0) = first_byte;
        EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), index), TOLMARIX_OK);
        bus.clear_transcript();
        // Image 0 is read back from flash at 24 bytes a row, so 3 rows give 72 bytes; another
        // index is read from the device's memory buffer. The result is what the printed raster is
        // later compared with.
        return index == 0 ? Flash(kRomPrintImageAddress, 24 * static_cast<uint32_t>(lines))
                          : device_state().memory.buffer[2];
    }
};

TEST_F(Lv800Print, StoredImage0IsLoadedFromFlashAndPrintedWithTheAdjustedLength) {
    OpenPrinter();
    const Bytes raster = Store(0, 3);
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_OK);
    // Seen() includes the pauses, so their places are checked too. With 3 rows stored, 0x96
    // carries 3 and 0xB4 carries 24 * 3 = 72; the length 500 goes out as 438. The third status
    // read sits between the head-move pair and the print, to catch a sheet that has gone
    // meanwhile.
    EXPECT_THAT(Seen(),
                ElementsAre(Pause(200), In(0x51, 4), Pause(200), In(0x51, 4),
                            Out(0x96, 0x8018, 3), Out(0x91, 0x0000, 0x0007), Out(0xB4, 72, 0x2000),
                            Out(0x9B, 2, 3), In(0x51, 4), Out(0x88, 0, 438), Out(0x8B)));
    ASSERT_EQ(head->printed.size(), 1u);
    EXPECT_EQ(head->printed[0].image, 0);
    EXPECT_EQ(head->printed[0].steps, 438u);
    EXPECT_EQ(head->printed[0].raster, raster);
    EXPECT_FALSE(device_state().head_down);
}

TEST_F(Lv800Print, Image1StillLoadsItsSizeFromTheRomImagesFlashBeforeThePrint) {
    OpenPrinter();
    const Bytes raster = Store(1, 5, 0x0F);
    // Index 5 is sent as 1 in the 0x88 request and prints the same raster. The 5 rows give a load
    // of 24 * 5 = 120, and the length 100 goes out as 50.
    for (int image : {1, 5}) {
        SCOPED_TRACE(image);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHPrint(image, 100), TOLMARIX_OK);
        EXPECT_THAT(Sent(), ElementsAre(In(0x51, 4), In(0x51, 4), Out(0x96, 0x0018, 5),
                                        Out(0x91, 0x0000, 0x0007), Out(0xB4, 120, 0x2000),
                                        Out(0x9B, 2, 3), In(0x51, 4), Out(0x88, 1, 50), Out(0x8B)));
        EXPECT_EQ(head->printed.back().raster, raster);
    }
}

TEST_F(Lv800Print, SheetMissingAtTheFirstSensorIsMovedToTheHeadBeforeBothAreRead) {
    auto& device = OpenPrinter();
    device.state.status = kOnlySecondSensorSeesPaper;
    EXPECT_EQ(VQ_TPHPrint(0, 100), TOLMARIX_OK);
    const auto seen = Seen();
    // The seven entries taken below need at least seven in the vector; iterators past its end
    // would be undefined behaviour. The rest of the sequence is left to the other tests.
    ASSERT_GE(seen.size(), 7u);
    EXPECT_THAT(std::vector<std::string>(seen.begin(), seen.begin() + 7),
                ElementsAre(Pause(200), In(0x51, 4), Pause(200), Out(0xC0, 0, 0), Out(0x87),
                            Pause(200), In(0x51, 4)));
    EXPECT_EQ(head->printed.size(), 1u);
}

TEST_F(Lv800Print, SheetGoneAfterTheImageWasLoadedAnswers16WithoutPrinting) {
    auto& device = OpenPrinter();
    // The third status read, after the head-move pair, finds no sheet.
    device.on_out(0x9B, [&device](const sim::Request&) {
        device.state.status = kNoPaper;
        return true;
    });
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    // No image is stored in this test, so the load has the size of the 192 rows already on the
    // device: 24 * 192 = 4608 bytes. Its presence shows that the print got past the first sensor
    // checks.
    EXPECT_THAT(Sent(), ::testing::Contains(Out(0xB4, 24 * 192, 0x2000)));
    EXPECT_EQ(Sent().back(), In(0x51, 4));
    EXPECT_TRUE(head->printed.empty());
}

// The prepared print, which no export reaches.
class Lv800PreparedPrint : public Lv800Print {
protected:
    void Prepare(uint16_t word) {
        OpenPrinter(word);
        ASSERT_EQ(lv800::LV800_PreparePrint(4, 0, lv800::g_lv800), TOLMARIX_OK);
        EXPECT_EQ(device_state().use_option, (std::array<uint16_t, 2>{4, 0}));
        // Drops what opening and preparing sent, so the tests see the requests of the print alone.
        bus.clear_transcript();
    }
};

TEST_F(Lv800PreparedPrint, IsRefusedBelowFirmwareWord0xB702) {
    // The highest word that is still refused, one below the limit; the refusal must come before
    // anything is sent and leave the prepared flag at 0.
    OpenPrinter(0xB701);
    EXPECT_EQ(lv800::LV800_PreparePrint(4, 0, lv800::g_lv800), TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_EQ(lv800::g_lv800.print_prepared, 0);
}

TEST_F(Lv800PreparedPrint, LaterFirmwareAnswersTheStatusFormAndEarlierThePlainPrint) {
    const struct {
        uint16_t word;
        // The 0x88 request expected on this word: an In request that reads an answer back from
        // 0xB704, a plain Out on 0xB703. Both carry the adjusted length 438.
        std::string print;
    } cases[] = {{0xB704, In(0x88, 1, 0x0100, 438)}, {0xB703, Out(0x88, 0, 438)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        Prepare(c.word);
        EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_OK);
        // Unlike the unprepared print, there are no pauses, one status read comes before the load
        // instead of two, and two follow the head-move pair.
        EXPECT_THAT(Seen(), ElementsAre(In(0x51, 4), Out(0x96, 0x8018, 192),
                                        Out(0x91, 0x0000, 0x0007), Out(0xB4, 24 * 192, 0x2000),
                                        Out(0x9B, 2, 3), In(0x51, 4), In(0x51, 4), c.print,
                                        Out(0x8B)));
        EXPECT_EQ(head->printed.size(), 1u);
    }
}

TEST_F(Lv800PreparedPrint, RefusedStatusRaisesTheHeadAndNoPaperAtTheSecondSensorDoesNot) {
    // Needs the later word: on 0xB703 the print is a plain Out, and a refusal set in print_status
    // could not be read back through it.
    Prepare(0xB704);
    device_state().print_status = 1;
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(Sent().back(), Out(0x8B));

    // The refusal is cleared so that the second print can fail for its own reason, the sensors. It
    // ends before 0x88, hence the head is not raised; the empty printed list at the end covers
    // both prints.
    device_state().print_status = 0;
    device_state().status = kOnlyFirstSensorSeesPaper;
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(Sent().back(), In(0x51, 4));
    EXPECT_TRUE(head->printed.empty());
}

// ---- the LV800N's own --------------------------------------------------------------------------

class Lv800nPrint : public PrintTest {
protected:
    void SetUp() override { Use(kLv800nModel); }
    // Image `index` stored from a 1-bit picture of `lines` rows; its raster.
    Bytes Store(int index, int32_t lines, uint8_t first_byte) {
        Picture picture(8, lines, 1, 0xFF);
        for (int32_t r = 0; r < lines; ++r) picture.at(r, 0) = first_byte;
        EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), index), TOLMARIX_OK);
        bus.clear_transcript();
        // The whole canvas is read back whatever `lines` was: 24 bytes by 200 rows is 4800. The
        // LV800's Store() reads just the stored rows.
        return index == 0 ? Flash(kRomPrintImageAddress, 4800) : device_state().memory.buffer[2];
    }
};

TEST_F(Lv800nPrint, SendsTheCanvasGeometryAndLoadForEitherImageThenPrintsTheLengthAsGiven) {
    OpenPrinter(0xB300);
    // Both images are stored before the loop, with different row counts and bytes, so that neither
    // print can pass by finding the other's raster.
    const Bytes rom = Store(0, 3, 0x7F);
    const Bytes ram = Store(1, 5, 0x0F);
    const struct {
        int image;
        const Bytes& raster;
    } cases[] = {{0, rom}, {1, ram}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        bus.clear_transcript();
        EXPECT_EQ(VQ_TPHPrint(c.image, 500), TOLMARIX_OK);
        // Geometry and load are the same for 3 and 5 stored rows, 200 rows and 24 * 200 = 4800
        // bytes; the image index shows up in 0x88 alone.
        EXPECT_THAT(Seen(), ElementsAre(Out(0x96, 24, 200), Out(0x91, 0x0000, 0x0007),
                                        Out(0xB4, 4800, 0x2000), Out(0x9B, 2, 3), In(0x51, 4),
                                        In(0x51, 4), Out(0x88, c.image, 500), Out(0x8B)));
        ASSERT_FALSE(head->printed.empty());
        EXPECT_EQ(head->printed.back().steps, 500u);
        EXPECT_EQ(head->printed.back().raster, c.raster);
    }
    // Guards the test itself: with equal rasters the comparison in the loop could not tell which
    // image was printed.
    EXPECT_NE(rom, ram);
    EXPECT_FALSE(device_state().head_down);
}

TEST_F(Lv800nPrint, SheetSeenOnlyByTheSecondSensorIsMovedToTheHeadBeforeThePrint) {
    const struct {
        const char* name;
        uint32_t status;
        bool moved;
    } cases[] = {{"both", kBothSensorsSeePaper, false},
                 {"first_only", kOnlyFirstSensorSeesPaper, false},
                 {"second_only", kOnlySecondSensorSeesPaper, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case, so the sensor state and transcript of the case before do not
        // carry over.
        auto& device = OpenPrinter(0xB300);
        device.state.status = c.status;
        EXPECT_EQ(VQ_TPHPrint(1, 300), TOLMARIX_OK);
        const auto seen = Seen();
        // Skips the six requests that come first in every case: 0x96, 0x91, 0xB4, 0x9B and two
        // 0x51 reads. What remains is the optional move to the head, then the print and the
        // head-up.
        const std::vector<std::string> tail(seen.begin() + 6, seen.end());
        if (c.moved)
            EXPECT_THAT(tail, ElementsAre(Pause(200), Out(0xC0, 0, 0), Out(0x87), Pause(200),
                                          Out(0x88, 1, 300), Out(0x8B)));
        else
            EXPECT_THAT(tail, ElementsAre(Out(0x88, 1, 300), Out(0x8B)));
    }
}

TEST_F(Lv800nPrint, NoSheetAtEitherSensorSaysSoWithTheLogSwitchOn) {
    auto& device = OpenPrinter(0xB300);
    device.state.status = kNoPaper;
    // The message depends on this switch, so it is set before the capture begins; the exact
    // comparison also rules out further output from the print.
    state().log_enabled = 1;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(VQ_TPHPrint(0, 500), TOLMARIX_NO_SHEET);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "VQ_TPHPrint : No Paper.\n");
}

}  // namespace
}  // namespace tolmarix::testing
