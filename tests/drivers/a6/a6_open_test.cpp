// VQ_DeviceOpen on an A6: the settings by version group, the fallback when the version cannot be
// read, the settings file, and what the open leaves in the driver's state.
#include "drivers/a6/a6_fixture.h"
#include "drivers/a6/a6_requests.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using Strings = std::vector<std::string>;

// The factory block holds motor speed step 6, direction 0 and LED 180 (0xB4); the simulated
// device's serial number is all zeros.
Strings VersionedOpen(uint16_t margin_a, uint16_t margin_b, bool options) {
    // The requests of an open that could read the version, in order. The two version bytes come
    // first, because the margins and the option reads depend on them. Request 0x65 carries speed,
    // LED and direction together, so it is sent twice: first with the factory step 6 to set the
    // direction, then with speed 9.
    Strings s = {In(0x53, 1), In(0x50, 1), Out(0xC3), Out(0x74, 0), Out(0x70),
                 In(0x52, 16), Out(0x65, 6, 0xB401),  // direction 1
                 In(0x52, 16), Out(0x65, 9, 0xB401),  // motor speed 9
                 Out(0xB6, 200), Out(0xB5, margin_a, margin_b), Out(0xBE, 500)};
    // Inserts ten equal entries: the open asks for the whole ten-byte block ten times over.
    if (options) s.insert(s.end(), 10, In(0xC6, 10));
    // The line number, the serial number read, and the pair that switches the scanner off again,
    // so an open ends with the scanner off.
    const Strings tail = {Out(0x62, 6000), In(0x45, 24), Out(0x83, 0), Out(0x82)};
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
}

// With fewer than n requests it returns them all, because stepping back n places would leave the
// vector. A short transcript then fails the comparison by its length.
Strings Tail(const Strings& seen, size_t n) {
    return n > seen.size() ? seen : Strings(seen.end() - static_cast<std::ptrdiff_t>(n), seen.end());
}

struct GroupCase {
    uint16_t word;
    a6::VersionGroup group;
    // Sent together in request 0xB5, the first as wValue and the second as wIndex.
    uint16_t margin_a, margin_b;
    // Kept apart from the group because the group does not decide it: 0xD104 and 0xD602 are both
    // in group B, but only the second reads the option bytes.
    bool options;
};

// Shows the firmware word in hexadecimal in test output, the form the table below uses.
std::ostream& operator<<(std::ostream& os, const GroupCase& c) {
    return os << std::hex << "0x" << c.word;
}

class A6OpenByWord : public testing::A6Test, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(A6OpenByWord, SendsTheMarginsOfItsGroupAndReadsOptionBytesWhereTheWordAsks) {
    const GroupCase c = GetParam();
    Attach(c.word);
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const Strings expected = VersionedOpen(c.margin_a, c.margin_b, c.options);
    // Only the end of the transcript is compared, since the interface's own identification
    // requests come before the driver's.
    EXPECT_THAT(Tail(Sent(), expected.size()), ElementsAreArray(expected));
    EXPECT_EQ(a6::VersionGroupOf(c.word), c.group);
    EXPECT_EQ(driver().family.firmware_word, c.word);
    EXPECT_EQ(driver().family.motor_speed, 9);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(VQ_GetLibVer(), std::string("Tolmarix_A6.A.19"));
}

using G = a6::VersionGroup;
// The groups do not follow the order of the words, so neighbours are listed on purpose: 0xD104,
// 0xD105 and 0xD107 fall into B, C and D, and 0xD108 is C again. Option reads differ within a
// group as well: 0xD703 is in group C like 0xD707 but makes none.
INSTANTIATE_TEST_SUITE_P(
    Words, A6OpenByWord,
    ::testing::Values(GroupCase{0xD000, G::A, 0, 300, false}, GroupCase{0xD001, G::A, 0, 300, false},
                      GroupCase{0xD601, G::A, 0, 300, false}, GroupCase{0xD003, G::C, 352, 288, true},
                      GroupCase{0xD100, G::D, 0, 300, false}, GroupCase{0xD103, G::A, 0, 300, false},
                      GroupCase{0xD104, G::B, 256, 288, false}, GroupCase{0xD105, G::C, 352, 288, true},
                      GroupCase{0xD107, G::D, 0, 300, false}, GroupCase{0xD108, G::C, 352, 288, true},
                      GroupCase{0xD1FF, G::C, 352, 288, true}, GroupCase{0xD200, G::D, 0, 300, false},
                      GroupCase{0xD602, G::B, 256, 288, true}, GroupCase{0xD700, G::D, 0, 300, false},
                      GroupCase{0xD703, G::C, 352, 288, false}, GroupCase{0xD704, G::D, 0, 300, false},
                      GroupCase{0xD706, G::B, 256, 288, true}, GroupCase{0xD707, G::C, 352, 288, true},
                      GroupCase{0xD7FF, G::C, 352, 288, true}));

class A6Open : public testing::A6Test {
protected:
    // Opens the word once, then again with the driver's own read of `code` failing (the last
    // of the reads the first open made, after the interface's identification); `forget` puts
    // the driver's state back to its load-time values in between.
    void ReopenWithFailedRead(uint16_t word, uint8_t code, bool forget = false) {
        Attach(word);
        bus.clear_transcript();
        ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        // The code may also be read during identification, so the number of reads is counted, not
        // assumed. If the first open makes two, the second one is the driver's and is the one to
        // fail.
        const auto reads = RequestsOf(code, true).size();
        ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
        // Without this the driver still has the major byte from the first open and uses it when
        // the read fails.
        if (forget) a6::ResetDriverState();
        bus.clear_transcript();
        // Set after the first open and its close, so the count applies to the second open alone.
        FailNth(code, true, static_cast<int>(reads));
        ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    }
};

TEST_F(A6Open, CopiesOptionBytes1To9FromTheDeviceAndNeverThe10th) {
    auto& fw = Attach(0xD105);
    // Set between attaching and opening, so that the open itself reads these values. The device
    // sends all ten, yet the last place of the copy stays 0.
    fw.state.option_c6 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(driver().option_bytes, (std::array<uint8_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

TEST_F(A6Open, WithoutAVersionSendsTheFallbackSettingsAtSpeed1500OrWithDebug1900) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // A text with neither setting in it leaves the debug flag at 0, which is the case for
        // speed 1500.
        WriteSettings(debug ? "Debug=1\n" : "nothing\n");
        ReopenWithFailedRead(0xD105, 0x53, true);  // as if no open had read the major byte
        const uint16_t speed = debug ? 1900 : 1500;
        const Strings expected = {Out(0x74, 0), Out(0x70), In(0x52, 16), Out(0x65, 6, 0xB401),
                                  In(0x52, 16), Out(0x65, speed, 0xB401), Out(0xB6, 200),
                                  Out(0xB5, 300, 500), Out(0x62, 6000), In(0x45, 24),
                                  Out(0x83, 0), Out(0x82)};
        EXPECT_THAT(Tail(Sent(), expected.size()), ElementsAreArray(expected));
        // The word used when no major byte is known, neither from this open nor from an earlier
        // one.
        EXPECT_EQ(driver().family.firmware_word, 0x55);
        EXPECT_EQ(driver().family.motor_speed, speed);
        // Searched in the whole transcript, since the comparison above sees only its end. These
        // two requests belong to an open that knows the version.
        EXPECT_TRUE(RequestsOf(0xC3, false).empty());
        EXPECT_TRUE(RequestsOf(0xBE, false).empty());
    }
}

TEST_F(A6Open, DebugDoesNotChangeTheSpeedOfAnOpenThatFoundTheVersion) {
    WriteSettings("Debug=1\n");
    OpenA6(0xD105);
    // Shows that the flag was really read, so the speed of 9 is not due to a missing setting.
    EXPECT_EQ(driver().debug_flag, 1);
    EXPECT_EQ(driver().family.motor_speed, 9);
}

TEST_F(A6Open, AFailedMajorReadAfterAnOpenKeepsTheMajorByteItRead) {
    ReopenWithFailedRead(0xD602, 0x53);
    EXPECT_EQ(driver().firmware_major, 0xD6);
    // The kept 0xD6 is joined with the minor byte 0x02 read afresh. The word is complete again, so
    // the margins are those of group B and not the fallback's 300 and 500.
    EXPECT_EQ(driver().family.firmware_word, 0xD602);
    EXPECT_EQ(ValuesOf(0xB5), (std::vector<std::pair<uint16_t, uint16_t>>{{256, 288}}));
}

TEST_F(A6Open, AFailedMinorReadGivesTheMajorByteAloneAsTheWord) {
    ReopenWithFailedRead(0xD707, 0x50);
    // The missing minor byte counts as 0, which can change the group: 0xD707 is in C with margins
    // 352 and 288, but 0xD700 is in D with 0 and 300.
    EXPECT_EQ(driver().family.firmware_word, 0xD700);
    EXPECT_EQ(ValuesOf(0xB5), (std::vector<std::pair<uint16_t, uint16_t>>{{0, 300}}));
}

TEST_F(A6Open, DoesNotFillTheAdcCachesOrTouchThePrintImageGeometry) {
    OpenA6(0xD105);
    EXPECT_EQ(driver().family.adc.Adc_gain0, 0);
    EXPECT_EQ(driver().family.adc.Adc_rlevel, 0);
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    // Cleared after the close, so the checks below look at one complete open.
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    for (uint8_t code : {0x5B, 0xD2}) EXPECT_TRUE(RequestsOf(code, true).empty()) << int{code};
    for (uint8_t code : {0x96, 0xD0, 0xD1, 0xC5}) EXPECT_TRUE(RequestsOf(code, false).empty());
}

TEST_F(A6Open, TheStateSurvivesCloseAndTheNextOpenSendsTheKeptLineNumber) {
    OpenOn(0xD105);
    driver().family.line_number = 100;
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    EXPECT_EQ(driver().family.line_number, 100);
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    // 100 takes the place of the 6000 that a first open sends, so a line number set by a caller
    // outlives the close.
    EXPECT_EQ(RequestsOf(0x62, false).at(0).value, 100);
}

// The settings file: what each content leaves in the debug flag and the log path, starting from
// a flag of 1 and the path "kept".
struct SettingsCase {
    const char* name;
    std::string text;
    // The test starts from 1, so a 0 here means that reading the file cleared the flag.
    int32_t debug;
    std::string path;
};

std::ostream& operator<<(std::ostream& os, const SettingsCase& c) { return os << c.name; }

class A6SettingsFile : public testing::A6Test,
                       public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(A6SettingsFile, SetsTheDebugFlagAndTheLogPath) {
    const SettingsCase& c = GetParam();
    WriteSettings(c.text);
    driver().debug_flag = 1;
    driver().log_path = "kept";
    // Called directly, without a device, so nothing but the file can change the two values.
    a6::A6_ReadIniFile();
    EXPECT_EQ(driver().debug_flag, c.debug);
    EXPECT_EQ(driver().log_path, c.path);
}

// Well above the limit of 223. With the five characters of "Path=" that makes 228 characters of
// the line that count.
const std::string kLongValue(1000, 'x');

// A line is matched by what it contains, but the path is taken from a fixed place: "MyPath=abc"
// loses "MyPat" and leaves "h=abc". In the same way "XDebug=12" contains "Debug=1" and sets the
// flag. The NUL case passes its length of 17, since a string built from the literal alone would
// end at the first NUL; its lines are read as "Pa" and "De" and match nothing.
INSTANTIATE_TEST_SUITE_P(
    Contents, A6SettingsFile,
    ::testing::Values(
        SettingsCase{"debug and path", "Debug=1\nPath=C:\\log.txt\n", 1, "C:\\log.txt"},
        SettingsCase{"lines ended by CR LF", "Debug=1\r\nPath=C:\\log.txt\r\n", 1, "C:\\log.txt"},
        SettingsCase{"last line without its end", "Path=a.log", 0, "a.log"},
        SettingsCase{"the value after the line's first five characters", "MyPath=abc\n", 0,
                     "h=abc"},
        SettingsCase{"Debug=1 anywhere in a line", "XDebug=12\n", 1, "kept"},
        SettingsCase{"Debug=0", "Debug=0\n", 0, "kept"},
        SettingsCase{"the last path wins", "Path=one\nPath=two\n", 0, "two"},
        SettingsCase{"a long value cut at 223 characters", "Path=" + kLongValue + "\n", 0,
                     std::string(223, 'x')},
        SettingsCase{"a NUL byte ends the line as read", std::string("Pa\0th=x\nDe\0bug=1\n", 17),
                     0, "kept"},
        SettingsCase{"an empty file", "", 0, "kept"}));

TEST_F(A6Open, AMissingOrUnreadableSettingsFileClearsOnlyTheDebugFlag) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory);
        std::filesystem::remove_all(a6::kSettingsFileName);
        // A folder of that name exists but cannot be read as a file, and must have the same effect
        // as no file at all.
        if (directory) std::filesystem::create_directory(a6::kSettingsFileName);
        driver().debug_flag = 1;
        driver().log_path = "kept";
        OpenA6(0xD105);
        EXPECT_EQ(driver().debug_flag, 0);
        EXPECT_EQ(driver().log_path, "kept");
    }
}

TEST_F(A6Open, TheSerialTailIsCharacters11To14AsADecimalNumber) {
    struct Case {
        const char* chars;
        int32_t number;
    };
    // Leading blanks and a sign are accepted and the number ends at the first character that is
    // not a digit, so "+12a" gives 12. Without any digit the result is 0.
    const Case cases[] = {{"1234", 1234}, {"  -7", -7}, {"+12a", 12}, {"abcd", 0}, {"\0\0\0\0", 0}};
    auto& fw = OpenA6(0xD105);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chars);
        // Digits all around the four characters reveal a read that is too long or misplaced: one
        // character too many would turn 1234 into 12349.
        fw.state.serial.fill('9');
        // Copies exactly four characters, NULs included, so no end mark gets into the serial
        // number.
        std::copy_n(c.chars, 4, fw.state.serial.begin() + 11);
        // None of the cases gives 55, so a result that was never written shows up, even where 0 is
        // expected.
        int32_t tail = 55;
        ASSERT_EQ(a6::A6_ReadSerialTail(tail), TOLMARIX_OK);
        EXPECT_EQ(tail, c.number);
    }
    FailNth(0x45, true, 1);
    int32_t tail = 55;
    EXPECT_EQ(a6::A6_ReadSerialTail(tail), TOLMARIX_DEVICE_ERROR);
    // After a failed read the caller's variable keeps its old value, so the answer must be checked
    // before the number is used.
    EXPECT_EQ(tail, 55);
}

}  // namespace
}  // namespace tolmarix
