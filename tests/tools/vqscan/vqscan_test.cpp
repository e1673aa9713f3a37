// vqscan run in this process against the simulated scanner of every model: the pictures it
// writes, what it refuses, where its messages go and in which order, what it leaves behind, and
// what the scanner saw of it all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/bus.h"
#include "support/sim_fixture.h"
#include "tests/support/temp_dir.h"
#include "tolmarix.h"
#include "tools/vqscan/run.h"

namespace tolmarix {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing::Le16At;
using testing::Le32At;
using testing::ReadFile;

using Bytes = std::vector<uint8_t>;

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char can have, hence the cast to
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What a BMP file says of itself, and whether its size agrees.
struct Picture {
    // A file that is too short or does not start with "BM" leaves the zeros and whole = false in
    // place, so a test fails on its checks instead of reading past the end.
    explicit Picture(const Bytes& file) {
        if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return;
        width = static_cast<int>(Le32At(file, 18));
        height = static_cast<int>(Le32At(file, 22));
        bits = static_cast<int>(Le16At(file, 28));
        // Rows are padded to 32 bits: 1728 pixels take 5184 bytes at 24 bits, 1728 at 8 and 216 at
        // 1.
        const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
        pixels_at = Le32At(file, 10);
        // The size must match exactly, so bytes left over at the end count against the file as
        // much as missing ones.
        whole = file.size() == pixels_at + stride * static_cast<size_t>(height);
    }
    int width = 0, height = 0, bits = 0;
    size_t pixels_at = 0;
    bool whole = false;
};

// The status starts at -1, a value no test here expects from a run.
struct Result {
    int status = -1;
    Bytes out;  // what went to the standard output
    std::string err;
};

// Run gives vqscan a pair of files as its output streams and reads them back; RunWith does the
// call itself, for tests that bring their own streams. The simulated scanner is a member, so its
// bus can still be questioned after the run. ScanStarts and DeviceOpened use that bus without a
// check, so they need a run that got as far as starting the simulation.
class Vqscan : public ::testing::Test {
protected:
    // The library is reset in the body, before the members, and with them the simulated scanner,
    // are destroyed.
    ~Vqscan() override { testing::ResetLibrary(); }

    // vqscan with these arguments; its standard output and error are files of the test's own.
    Result Run(std::vector<std::string> args) {
        const std::string out_path = dir.file("stdout"), err_path = dir.file("stderr");
        std::FILE* out = std::fopen(out_path.c_str(), "wb");
        std::FILE* err = std::fopen(err_path.c_str(), "wb");
        Result r;
        r.status = RunWith(std::move(args), out, err);
        // Both files are closed before they are read, so that buffered text has reached them.
        std::fclose(out);
        std::fclose(err);
        r.out = ReadFile(out_path);
        r.err = Text(ReadFile(err_path));
        return r;
    }
    int RunWith(std::vector<std::string> args, std::FILE* out, std::FILE* err) {
        // The program's name comes first, as in a real argv. It has to be inserted before the
        // pointers are taken, because growing the vector may move the strings they point into.
        args.insert(args.begin(), "vqscan");
        std::vector<const char*> argv;
        for (const auto& a : args) argv.push_back(a.c_str());
        return vqscan::Run(static_cast<int>(argv.size()), argv.data(), out, err, simulated);
    }
    // The scan starts the scanner received (IN 0x85; IN 0x86, a second pass).
    int ScanStarts() {
        int starts = 0;
        // Each comparison adds 0 or 1. Requests towards the device that have the same number are
        // not counted.
        for (const auto& r : simulated.bus()->requests())
            starts += r.in() && (r.request == 0x85 || r.request == 0x86);
        return starts;
    }
    bool DeviceOpened() { return !simulated.bus()->events(sim::Op::Open).empty(); }
    // The scan start fails on the scanner.
    void FailTheScanStart() {
        // The hook stays in place for later runs of the same test, so one call covers them all.
        // The fault matches the first of the two requests that ScanStarts counts.
        simulated.on_start = [](sim::Bus& bus) {
            sim::Fault fault;
            fault.match.op = sim::Op::Control;
            fault.match.in = true;
            fault.match.request = 0x85;
            bus.inject(fault);
        };
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

    testing::TempDir dir;
    vqscan::SimulatedScanner simulated;
};

// --- every model ----------------------------------------------------------------------------

struct ModelCase {
    const char* name;
    int code;
    int width;   // of the picture, at 200 DPI
    int height;  // the lines the model delivers of the simulated chart
    int bits;
    // GoogleTest finds this function through its argument's type and prints the case's name
    // instead of its raw bytes.
    friend void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }
};

// The RK350 family's and the colour model's streams end in whole transfers, whose padding comes
// as black lines; the A6 drops the band its stream ends with, the LV800N the first line.
const ModelCase kModels[] = {
    {"RK350", TOLMARIX_MODEL_RK350, 1728, 2333, 8},
    {"RK220", TOLMARIX_MODEL_RK220, 1728, 2304, 8},
    {"RK370XE", TOLMARIX_MODEL_RK370XE, 1728, 2333, 8},
    {"RK220K", TOLMARIX_MODEL_RK220K, 1728, 2307, 24},
    {"RK220G", TOLMARIX_MODEL_RK220G, 1728, 2304, 8},
    {"PTW5", TOLMARIX_MODEL_PTW5, 864, 1152, 8},
    {"A6", TOLMARIX_MODEL_A6, 864, 1088, 8},
    {"LV800", TOLMARIX_MODEL_LV800, 864, 1152, 8},
    {"LV800N", TOLMARIX_MODEL_LV800N, 864, 1151, 8},
};

class VqscanModel : public Vqscan, public ::testing::WithParamInterface<ModelCase> {};

// With a file as the target, the progress lines go to the standard output; the first, the model's
// and the last are checked. The numbers in the last line must be those of the file's own header,
// which ties the message to what was written.
TEST_P(VqscanModel, ScansTheFrontOfTheChartIntoAWholeBmpFileAndClosesTheScanner) {
    const ModelCase& c = GetParam();
    const std::string path = dir.file("front.bmp");
    // The name in any case, given with "=".
    const Result r = Run({"--simulate=" + Lower(c.name), "-o", path});
    // The run's error text is added to the failure, since nothing below makes sense without a
    // picture.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, IsEmpty());
    const std::string out = Text(r.out);
    EXPECT_THAT(out, StartsWith(std::string("simulated ") + c.name + " on a simulated bus\n"));
    EXPECT_THAT(out, HasSubstr("model: " + std::string(c.name) + " (code " +
                               std::to_string(c.code) + ")\n"));
    const Picture picture(ReadFile(path));
    EXPECT_TRUE(picture.whole);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    EXPECT_EQ(picture.bits, c.bits);
    EXPECT_THAT(out, EndsWith("wrote " + path + ": " + std::to_string(c.width) + " x " +
                              std::to_string(c.height) + " pixels, " + std::to_string(c.bits) +
                              " bits per pixel, the front\n"));
    EXPECT_EQ(ScanStarts(), 1);
    // No handle may be left open once the run has ended.
    EXPECT_EQ(simulated.bus()->open_handles(), 0);
}

// The last argument makes the case's name the test's suffix. GoogleTest wants these unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryModel, VqscanModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

// The models that scan both sides in one pass put the back above the front: the picture's lower
// half is the front as a one-sided scan delivers it.
class VqscanBothSides : public Vqscan, public ::testing::WithParamInterface<const char*> {};

// The first run scans the front alone, as the reference; the second scans both sides. The chart is
// the same for both, so the front's pixels must agree byte for byte.
TEST_P(VqscanBothSides, PutTheBackAboveTheFrontInOnePass) {
    const std::string front_path = dir.file("front.bmp"), both_path = dir.file("both.bmp");
    ASSERT_EQ(Run({"--simulate", GetParam(), "-o", front_path}).status, 0);
    // The second run starts from the library's load-time state, as a new process would.
    testing::ResetLibrary();
    const Result r = Run({"--simulate", GetParam(), "--sides", "2", "-o", both_path});
    ASSERT_EQ(r.status, 0) << r.err;
    // Two runs have scanned by now, so a count of one means that the bus asked here belongs to the
    // second run.
    EXPECT_EQ(ScanStarts(), 1);
    const Bytes front = ReadFile(front_path), both = ReadFile(both_path);
    const Picture one(front), two(both);
    ASSERT_TRUE(two.whole);
    // Equal halves below depend on this: for the RK220 the picture has 2 × 2304 = 4608 rows.
    ASSERT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(two.width, one.width);
    // For the RK220 half is 2304 × 1728 = 3981312 bytes. The file stores its bottom row first, so
    // the first half of the pixel bytes is the lower half of the picture.
    const size_t half = (both.size() - two.pixels_at) / 2;
    const Bytes lower(both.begin() + static_cast<std::ptrdiff_t>(two.pixels_at),
                      both.begin() + static_cast<std::ptrdiff_t>(two.pixels_at + half));
    const Bytes upper(both.begin() + static_cast<std::ptrdiff_t>(two.pixels_at + half), both.end());
    EXPECT_TRUE(lower == Bytes(front.begin() + static_cast<std::ptrdiff_t>(one.pixels_at),
                               front.end()));
    EXPECT_FALSE(upper == lower);  // the chart's back differs from its front
    EXPECT_THAT(Text(r.out), HasSubstr("scanning both sides at 200 DPI, 8 bits per pixel\n"));
    EXPECT_THAT(Text(r.out), HasSubstr(" pixels, 8 bits per pixel, the back above the front\n"));
}

INSTANTIATE_TEST_SUITE_P(OnePassModels, VqscanBothSides,
                         ::testing::Values("RK220", "RK220G", "PTW5", "A6"));

// Resolutions and depths as each model takes them (the RK370XE takes its depth as the device's
// format code, the colour model its resolution by its own row widths).
struct SettingCase {
    const char* name;
    // Without the output option, which the test adds.
    std::vector<std::string> args;
    int width;
    int bits;
    friend void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }
};

class VqscanSetting : public Vqscan, public ::testing::WithParamInterface<SettingCase> {};

// The height is merely required to be above zero, since the cases do not state one.
TEST_P(VqscanSetting, GivesThePictureItsWidthAndDepth) {
    const SettingCase& c = GetParam();
    const std::string path = dir.file("picture.bmp");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", path});
    const Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture picture(ReadFile(path));
    // The stride is worked out from the depth, so this also shows that the pixels are packed: a
    // row of 1728 pixels takes 864 bytes at 4 bits and 216 at 1.
    EXPECT_TRUE(picture.whole);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.bits, c.bits);
    EXPECT_GT(picture.height, 0);
}

// The widths follow the resolution from 1728 or 864 pixels at 200 DPI: 1728 becomes 864 at 100 DPI
// and 2592 at 300 DPI. A change of depth leaves them alone.
INSTANTIATE_TEST_SUITE_P(
    Models, VqscanSetting,
    ::testing::Values(
        SettingCase{"Rk220FourBits", {"--simulate", "RK220", "--bits", "4"}, 1728, 4},
        SettingCase{"Rk220At100Dpi", {"--simulate", "RK220", "--dpi", "100"}, 864, 8},
        SettingCase{"Rk220gOneBitBothSides",
                    {"--simulate", "RK220G", "--bits", "1", "--sides", "2"}, 1728, 1},
        SettingCase{"Rk350At300Dpi", {"--simulate", "RK350", "--dpi", "300"}, 2592, 8},
        SettingCase{"Rk370xeOneBit", {"--simulate", "RK370XE", "--bits", "1"}, 1728, 1},
        SettingCase{"Rk370xeFourBits", {"--simulate", "RK370XE", "--bits", "4"}, 1728, 4},
        SettingCase{"Rk220kAt100Dpi", {"--simulate", "RK220K", "--dpi", "100"}, 864, 24},
        SettingCase{"Ptw5FourBitsBothSides",
                    {"--simulate", "PTW5", "--bits", "4", "--sides", "2"}, 864, 4},
        SettingCase{"A6OneBitBothSides", {"--simulate", "A6", "--bits", "1", "--sides", "2"}, 864,
                    1},
        SettingCase{"Lv800FourBits", {"--simulate", "LV800", "--bits", "4"}, 864, 4},
        SettingCase{"Lv800nOneBit", {"--simulate", "LV800N", "--bits", "1"}, 864, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- refusals ------------------------------------------------------------------------------

// A command line and the message vqscan refuses it with.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    // Without the "vqscan: " before it and the line end after it, which the tests add.
    const char* message;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

// What a model does not scan is refused once the model is known, before the sheet moves; the
// output file made for it goes again.
class VqscanRefusal : public Vqscan, public ::testing::WithParamInterface<RefusalCase> {};

// The command line itself is valid here, so the simulation starts and its bus can be asked what
// happened. The message has to be the whole error output, with no usage after it.
TEST_P(VqscanRefusal, NamesWhatTheModelScansAndScansNothing) {
    const RefusalCase& c = GetParam();
    const std::string path = dir.file("never.bmp");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", path});
    const Result r = Run(args);
    // Refusals end with status 2, here as for a bad command line; a run that fails while working
    // ends with 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("vqscan: ") + c.message + "\n");
    EXPECT_EQ(ScanStarts(), 0);
    EXPECT_EQ(simulated.bus()->open_handles(), 0);
    // Checked because a refused run must not leave an empty file behind.
    EXPECT_FALSE(Exists(path));
}

// The values are ones that some other model takes, such as 158 DPI, which the RK220 scans, or 24
// bits, which the RK220K delivers. That is why they get past the command line and are refused by
// the model. Each message lists the resolutions or depths the model does have.
INSTANTIATE_TEST_SUITE_P(
    Models, VqscanRefusal,
    ::testing::Values(
        RefusalCase{"Rk350BothSides", {"--simulate", "RK350", "--sides", "2"},
                    "the RK350 does not scan both sides in one pass: --sides 1 only"},
        RefusalCase{"Rk370xeBothSides", {"--simulate", "RK370XE", "--sides", "2"},
                    "the RK370XE does not scan both sides in one pass: --sides 1 only"},
        RefusalCase{"Rk220kBothSides", {"--simulate", "RK220K", "--sides", "2"},
                    "the RK220K does not scan both sides in one pass: --sides 1 only"},
        RefusalCase{"Lv800BothSides", {"--simulate", "LV800", "--sides", "2"},
                    "the LV800 does not scan both sides in one pass: --sides 1 only"},
        RefusalCase{"Lv800nBothSides", {"--simulate", "LV800N", "--sides", "2"},
                    "the LV800N does not scan both sides in one pass: --sides 1 only"},
        RefusalCase{"Rk220At300Dpi", {"--simulate", "RK220", "--dpi", "300"},
                    "the RK220 scans at 200, 158 or 100 DPI, not 300"},
        RefusalCase{"Rk350At158Dpi", {"--simulate", "RK350", "--dpi", "158"},
                    "the RK350 scans at 200, 300 or 100 DPI, not 158"},
        RefusalCase{"Rk220kAt158Dpi", {"--simulate", "RK220K", "--dpi", "158"},
                    "the RK220K scans at 200 or 100 DPI, not 158"},
        RefusalCase{"Ptw5At100Dpi", {"--simulate", "PTW5", "--dpi", "100"},
                    "the PTW5 scans at 200 DPI only, not 100"},
        RefusalCase{"Lv800At300Dpi", {"--simulate", "LV800", "--dpi", "300"},
                    "the LV800 scans at 200 DPI only, not 300"},
        RefusalCase{"Rk220kInGrey", {"--simulate", "RK220K", "--bits", "8"},
                    "the RK220K scans in colour, 24 bits per pixel, not 8"},
        RefusalCase{"Rk220InColour", {"--simulate", "RK220", "--bits", "24"},
                    "the RK220 scans 8, 4 or 1 bits per pixel, not 24"},
        RefusalCase{"A6InColour", {"--simulate", "A6", "--bits", "24"},
                    "the A6 scans 8, 4 or 1 bits per pixel, not 24"}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line no model takes is refused before anything starts, with the usage.
class VqscanUsage : public Vqscan, public ::testing::WithParamInterface<RefusalCase> {};

// The status is the same as for a model's refusal; the usage text and the missing bus tell the two
// apart.
TEST_P(VqscanUsage, IsRefusedWithTheUsageBeforeAnythingStarts) {
    const Result r = Run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, StartsWith(std::string("vqscan: ") + GetParam().message + "\nusage: "));
    EXPECT_THAT(r.out, IsEmpty());
    // No bus exists, so the simulation was not started. For the same reason ScanStarts cannot be
    // called here.
    EXPECT_EQ(simulated.bus(), nullptr);
}

// 150 DPI and 2 bits belong to no model, so they are refused here without one being named. The
// cases cover both spellings, "--bits=2" and "--sides 3", as well as missing values and options
// that depend on each other.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, VqscanUsage,
    ::testing::Values(
        RefusalCase{"UnknownModel", {"--simulate", "RK999", "-o", "x.bmp"},
                  "not a value for --simulate: RK999 (one of RK350, RK220, RK370XE, RK220K, "
                  "RK220G, PTW5, A6, LV800, LV800N)"},
        RefusalCase{"UnknownModelWithEquals", {"--simulate=", "-o", "x.bmp"},
                  "not a value for --simulate:  (one of RK350, RK220, RK370XE, RK220K, RK220G, "
                  "PTW5, A6, LV800, LV800N)"},
        RefusalCase{"NoScannerScansThatResolution", {"--dpi", "150", "-o", "x.bmp"},
                  "not a value for --dpi: 150"},
        RefusalCase{"NoScannerScansThatDepth", {"--bits=2", "-o", "x.bmp"},
                  "not a value for --bits: 2"},
        RefusalCase{"ThreeSides", {"--sides", "3", "-o", "x.bmp"}, "not a value for --sides: 3"},
        RefusalCase{"NoOutput", {"--simulate", "RK220"},
                  "no output file (-o OUT.bmp, or -o - for the standard output)"},
        RefusalCase{"EmptyOutput", {"--simulate", "RK220", "-o", ""}, "not a value for -o: "},
        RefusalCase{"MissingValue", {"--simulate", "RK220", "-o"}, "missing value for -o"},
        RefusalCase{"SheetWithoutSimulation", {"--sheet", "s.bmp", "-o", "x.bmp"},
                  "--sheet needs --simulate"},
        RefusalCase{"UnknownOption", {"--colour", "-o", "x.bmp"}, "unknown option: --colour"},
        RefusalCase{"VersionWithAValue", {"--version=2"}, "--version takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asking for help wins over the model named before it: the run succeeds and no simulation is
// started.
TEST_F(Vqscan, VersionAndHelpGoToTheStandardOutput) {
    const Result version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(Text(version.out), "vqscan " + std::to_string(TOLMARIX_VERSION_MAJOR) + "." +
                                     std::to_string(TOLMARIX_VERSION_MINOR) + "." +
                                     std::to_string(TOLMARIX_VERSION_PATCH) + "\n");
    const Result help = Run({"--simulate", "RK220", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(Text(help.out), StartsWith("usage: vqscan [--simulate MODEL]"));
    EXPECT_THAT(help.err, IsEmpty());
    EXPECT_EQ(simulated.bus(), nullptr);
}

// --- the output -----------------------------------------------------------------------------

TEST_F(Vqscan, ToTheStandardOutputWritesThePictureThereAndTheMessagesToTheStandardError) {
    // A run into a file supplies the bytes that the run to the standard output has to reproduce.
    const std::string path = dir.file("file.bmp");
    ASSERT_EQ(Run({"--simulate", "RK220K", "-o", path}).status, 0);
    testing::ResetLibrary();
    const Result r = Run({"--simulate", "RK220K", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A single message among these bytes would spoil the picture, so with "-" as the target the
    // progress lines move to the standard error.
    EXPECT_TRUE(r.out == ReadFile(path));
    EXPECT_THAT(r.err, StartsWith("simulated RK220K on a simulated bus\nmodel: RK220K (code 4)\n"));
    EXPECT_THAT(r.err, EndsWith("wrote the standard output: 1728 x 2307 pixels, 24 bits per "
                                "pixel, the front\n"));
    // The dash must not be taken for the name of a file in the current directory.
    EXPECT_FALSE(Exists("-"));
}

// The PTW5's pixels take 864 × 1152 = 995328 bytes, far less than the old file's 20 million. If
// the old tail stayed behind, the size would no longer agree with the header.
TEST_F(Vqscan, AnExistingFileIsReplacedWhole) {
    const std::string path = dir.file("old.bmp");
    testing::WriteFile(path, Bytes(20'000'000, 0x5A));  // longer than the picture
    ASSERT_EQ(Run({"--simulate", "PTW5", "-o", path}).status, 0);
    EXPECT_TRUE(Picture(ReadFile(path)).whole);
}

// A run that cannot deliver its picture should not move a sheet. The bus can be asked here, so the
// simulation was running, but the output is tried before the device is opened.
TEST_F(Vqscan, AnOutputThatCannotBeWrittenFailsBeforeTheScannerIsOpened) {
    const std::string missing = (dir.path() / "no-such-folder" / "x.bmp").string();
    const Result r = Run({"--simulate", "RK220", "-o", missing});
    EXPECT_EQ(r.status, 1);
    // The system's own wording is looked up at run time, as it differs between platforms.
    EXPECT_EQ(r.err, "vqscan: cannot write " + missing + ": " + std::strerror(ENOENT) + "\n");
    EXPECT_FALSE(DeviceOpened());
    EXPECT_EQ(ScanStarts(), 0);

    testing::ResetLibrary();
    // An existing directory is a different failure from a missing one, so just the start of the
    // message is compared.
    const std::string folder = dir.path().string();
    const Result to_folder = Run({"--simulate", "LV800", "-o", folder});
    EXPECT_EQ(to_folder.status, 1);
    EXPECT_THAT(to_folder.err, StartsWith("vqscan: cannot write " + folder + ": "));
    EXPECT_FALSE(DeviceOpened());
    // Clearing up after the failure must not take away what was there before the run.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// The two runs use models that scan through different library calls, VQ_Scan and VQ_ScanBuf, as
// their messages show. The fault set once applies to both.
TEST_F(Vqscan, AFailedScanKeepsAnExistingFileAndLeavesNoNewOne) {
    const std::string kept = dir.file("kept.bmp"), fresh = dir.file("fresh.bmp");
    testing::WriteFile(kept, {'o', 'l', 'd'});
    FailTheScanStart();
    Result r = Run({"--simulate", "RK220", "-o", kept});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("vqscan: VQ_Scan failed: status 4 (") +
                         tolmarix_status_text(TOLMARIX_DEVICE_ERROR) + ")\n");
    // The old content survives, so an existing file may not be emptied or replaced before the scan
    // has succeeded.
    EXPECT_EQ(Text(ReadFile(kept)), "old");

    testing::ResetLibrary();
    r = Run({"--simulate", "RK220G", "-o", fresh});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, StartsWith("vqscan: VQ_ScanBuf failed: status 4 ("));
    // Here there was no file before the run, so none may remain after it.
    EXPECT_FALSE(Exists(fresh));
    EXPECT_EQ(simulated.bus()->open_handles(), 0);
}

TEST_F(Vqscan, AScannerThatIsGoneFailsTheOpenAndLeavesNothingOpen) {
    // The hook runs before the device is opened, so the scanner is already gone when the library
    // looks for it and the open is what fails.
    simulated.on_start = [](sim::Bus& bus) { bus.device(0).unplug(); };
    const Result r = Run({"--simulate", "A6", "-o", dir.file("x.bmp")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("vqscan: VQ_DeviceOpen failed: status 4 (") +
                         tolmarix_status_text(TOLMARIX_DEVICE_ERROR) + ")\n");
    // A failed open must release whatever it had acquired on the way.
    EXPECT_EQ(simulated.bus()->open_handles(), 0);
    EXPECT_FALSE(Exists(dir.file("x.bmp")));
}

// Progress and failures written to one file through two streams, as a shell's 2>&1 does: each
// message is there when it happens.
TEST_F(Vqscan, MessagesComeOutInTheOrderTheyHappen) {
    // Append mode makes each write go to the file's current end. Two streams with positions of
    // their own would otherwise overwrite each other.
    const std::string log = dir.file("log");
    std::FILE* out = std::fopen(log.c_str(), "ab");
    std::FILE* err = std::fopen(log.c_str(), "ab");
    FailTheScanStart();
    EXPECT_EQ(RunWith({"--simulate", "LV800N", "-o", dir.file("x.bmp")}, out, err), 1);
    // The error stream is closed first. If messages waited in the buffers until the close, the
    // failure would land ahead of the progress lines and the comparison below would fail.
    std::fclose(err);
    std::fclose(out);
    // The whole log is compared, so an extra, missing or displaced line fails. The same fault that
    // gives status 4 on the RK220 and RK220G is reported as 99 on this model.
    EXPECT_EQ(Text(ReadFile(log)),
              "simulated LV800N on a simulated bus\n"
              "model: LV800N (code 10)\n"
              "firmware word: 0xB300\n"
              "library version: Tolmarx_PTW5.7\n"
              "scanning the front at 200 DPI, 8 bits per pixel\n"
              "vqscan: VQ_Scan failed: status 99 (driver failure without a code of its own)\n");
}

// The sheet is read before the simulation starts, hence no bus and no output file. The command
// line was valid, so the status is 1 and not the 2 of a refusal.
TEST_F(Vqscan, ASheetThatCannotBeReadIsNamed) {
    const std::string sheet = dir.file("missing-sheet.bmp");
    const Result r = Run({"--simulate", "RK220", "--sheet", sheet, "-o", dir.file("x.bmp")});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, StartsWith("vqscan: " + sheet + ": "));
    EXPECT_EQ(simulated.bus(), nullptr);
    EXPECT_FALSE(Exists(dir.file("x.bmp")));
}

}  // namespace
}  // namespace tolmarix
