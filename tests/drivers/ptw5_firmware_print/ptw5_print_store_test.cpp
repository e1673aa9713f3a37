// Storing the PTW5's print images from BMP files: the conversion to the 192-dot raster, the
// requests of the ROM and RAM stores, and the images they refuse.
#include "drivers/ptw5/ptw5_print.h"
#include "drivers/ptw5_firmware_print/print_raster.h"
#include "drivers/ptw5_firmware_print/ptw5_device_memory_fixture.h"

namespace tolmarix {
namespace {

using testing::Bytes;
using ::testing::ElementsAre;
using testing::In;
using ::testing::IsEmpty;
using testing::Out;
using testing::Picture;
using testing::RandomPicture;

// The stores send this address as request 0x91 with value 0 and index 7.
constexpr uint32_t kRomAddress = 0x70000;

// Image column x in canvas column 191 - x (mirrored) or x.
Bytes ExpectedRaster(Picture& p, bool mirrored) {
    // These tests need two of the three placements; the mirror within the stored row is not used
    // for the PTW5.
    return testing::ExpectedRaster(p, mirrored ? testing::RasterMirror::Canvas
                                               : testing::RasterMirror::None);
}

class Ptw5PrintStore : public testing::Ptw5DeviceMemoryTest {};

struct Placement {
    const char* what;
    uint16_t word;  // firmware word: its class and subclass
    int32_t bits, width;
    bool mirrored;
};

void PrintTo(const Placement& c, std::ostream* os) { *os << c.what; }

// Each row opens a printer with its own firmware word and stores a picture as the ROM image. The
// expected raster is computed from the picture separately and compared with both the bulk data and
// the flash.
class Ptw5PrintPlacement : public Ptw5PrintStore,
                           public ::testing::WithParamInterface<Placement> {};

TEST_P(Ptw5PrintPlacement, TheRomImageIsTheBmpOnTheHeadCanvasMirroredByFirmwareClass) {
    const auto& c = GetParam();
    OpenPrinter(c.word);
    // The firmware word doubles as the seed. Random bytes also fill the padding at the end of each
    // stored row, so a conversion that placed padding on the canvas would differ from the expected
    // white.
    Picture picture = RandomPicture(c.width, 40, c.bits, c.word);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 0), TOLMARIX_OK);
    const Bytes expected = ExpectedRaster(picture, c.mirrored);
    // A single element is expected: the 40 lines of 24 bytes, 960 in all, arrive in one write.
    EXPECT_THAT(Written(), ElementsAre(expected));
    EXPECT_EQ(Flash(kRomAddress, 40 * 24), expected);
}

// The rows for class 2 and for class 3 subclass 1 are placed as they are, those for subclasses 2
// and 3 mirrored. Narrow widths matter in the mirrored rows: a 101-pixel 8-bit BMP row is padded
// to 104 bytes, and mirroring those 104 would shift the picture by three dots.
INSTANTIATE_TEST_SUITE_P(
    ClassesAndDepths, Ptw5PrintPlacement,
    ::testing::Values(Placement{"class2_1bit_100", 0xB400, 1, 100, false},
                      Placement{"class3_subclass1_1bit_100", 0xBA00, 1, 100, false},
                      Placement{"class3_subclass2_1bit_100", 0xBA01, 1, 100, true},
                      Placement{"class3_subclass3_8bit_192", 0xBA03, 8, 192, true},
                      Placement{"class2_8bit_192", 0xB5FF, 8, 192, false},
                      Placement{"class3_subclass3_8bit_101", 0xBB05, 8, 101,
                                true},  // fill bytes not placed
                      Placement{"class3_subclass2_1bit_7", 0xBB03, 1, 7, true},  // nor a fill bit
                      Placement{"class3_subclass1_1bit_192", 0xBB06, 1, 192, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Ptw5PrintStore, EightBitValuesPrintAboveHalfAndOddOnly) {
    OpenPrinter(0xB400);
    Picture picture(8, 1, 8);
    // 255, 129 and 131 are above 128 and odd and give 1. 254 and 200 are even, 128 is not above
    // the limit, and 0 and 1 are below it, so the byte reads 11000100 from the left.
    const uint8_t values[] = {255, 129, 254, 200, 128, 131, 0, 1};
    std::copy(std::begin(values), std::end(values), picture.rows.begin());
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 0), TOLMARIX_OK);
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(Written()[0].at(0), 0b11000100);
    EXPECT_EQ(Written()[0].at(1), 0xFF);  // white past the image
}

TEST_F(Ptw5PrintStore, RomStoreProgramsTheRasterAndTellsItsGeometry) {
    OpenPrinter();
    // The device starts with 7 ROM lines and 9 RAM lines. The 9 turning up in the driver's
    // ram_geometry afterwards shows that the values were read from the device and not just set
    // from the stored picture.
    device().print_geometry = {24, 7, 24, 9};
    Picture picture = RandomPicture(192, 100, 8, 1);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 0), TOLMARIX_OK);
    // 100 lines of 24 bytes are 2400. In 0x96 the value 0x8018 is 24 bytes a line with bit 15 set
    // for the ROM image, and 0x5B then reads the geometry back.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 7), Out(0xB1, 2400, 0), Out(0x92, 2400, 0x2000),
                                    Out(0x97, 2400, 0x2000), Out(0x96, 0x8018, 100), In(0x5B, 8)));
    EXPECT_THAT(Written(), ElementsAre(ExpectedRaster(picture, false)));
    EXPECT_EQ(Flash(kRomAddress, 2400), ExpectedRaster(picture, false));
    EXPECT_EQ(device().print_geometry.rom_lines, 100);
    // The read-back gives both pairs as the device holds them.
    EXPECT_EQ(driver().rom_geometry, (std::array<uint32_t, 2>{24, 100}));
    EXPECT_EQ(driver().ram_geometry, (std::array<uint32_t, 2>{24, 9}));
}

TEST_F(Ptw5PrintStore, RamStoreSendsTheRasterIntoBuffer2AndTellsItsGeometry) {
    OpenPrinter();
    Picture picture = RandomPicture(100, 100, 1, 2);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 1), TOLMARIX_OK);
    // The RAM store has neither an address nor a program request, its 0x96 leaves bit 15 clear,
    // and no geometry is read back, so the driver's pair comes from the store itself.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 2400, 0x4000), Out(0x96, 24, 100)));
    EXPECT_EQ(device().memory.buffer[2], ExpectedRaster(picture, false));
    EXPECT_EQ(driver().ram_geometry, (std::array<uint32_t, 2>{24, 100}));
    EXPECT_EQ(device().print_geometry.ram_lines, 100);
    EXPECT_EQ(device().memory.programs, 0);
}

TEST_F(Ptw5PrintStore, StoresNeedNeitherTheScannerOnNorAStoppedMotor) {
    OpenPrinter();
    // The motor is started first and the scanner switched off after it, so both stores run with
    // neither condition met that a scan or print might ask for.
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    Picture picture(16, 3, 8);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 0), TOLMARIX_OK);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 1), TOLMARIX_OK);
}

TEST_F(Ptw5PrintStore, AnImageValueOtherThan0Or1ReachesNoStore) {
    OpenPrinter();
    Picture picture(16, 3, 8);
    const std::string path = Bmp(picture);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 2), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Ptw5PrintStore, UnusableImagesAreRefusedWithNothingSent) {
    OpenPrinter();
    const auto rom_before = driver().rom_geometry;
    // Each picture breaks one limit: 193 is one dot wider than the head, and the tall ones are 8
    // dots wide and one line over their area's limit, so nothing but the height can refuse them.
    Picture wide(193, 10, 8), deep(16, 4, 4), fine(16, 4, 8);
    Picture tall_rom(8, ptw5::kPtw5PrintHead.max_rom_lines + 1, 1);
    Picture tall_ram(8, ptw5::kPtw5PrintHead.max_ram_lines + 1, 1);
    const std::string truncated = dir.file("truncated.bmp");
    {
        Bytes bytes = testing::ReadFile(Bmp(fine, "fine.bmp"));
        // Dropping one byte leaves the header intact but the last row incomplete, so the header
        // alone does not reveal the damage.
        bytes.resize(bytes.size() - 1);
        testing::WriteFile(truncated, bytes);
    }
    const std::string negative = dir.file("negative.bmp");
    {
        Bytes bytes = testing::ReadFile(Bmp(fine, "fine.bmp"));
        // Bytes 22 to 25 of a BMP file hold the height as a little-endian signed number; FC FF FF
        // FF is -4, the way a top-down image is marked.
        bytes[22] = 0xFC, bytes[23] = bytes[24] = bytes[25] = 0xFF;  // height -4
        testing::WriteFile(negative, bytes);
    }
    const struct {
        const char* what;
        std::string path;
        uint32_t image;
        int answer;
    } cases[] = {
        {"wider than the head", Bmp(wide, "wide.bmp"), 0, TOLMARIX_PRINT_IMAGE},
        {"4 bits", Bmp(deep, "deep.bmp"), 1, TOLMARIX_PRINT_IMAGE},
        {"taller than the ROM area", Bmp(tall_rom, "tall_rom.bmp"), 0, TOLMARIX_PRINT_IMAGE},
        {"taller than 0x96 tells", Bmp(tall_ram, "tall_ram.bmp"), 1, TOLMARIX_PRINT_IMAGE},
        {"missing", dir.file("missing.bmp"), 0, TOLMARIX_FILE_ERROR},
        {"truncated", truncated, 1, TOLMARIX_PRINT_IMAGE},
        {"negative height", negative, 0, TOLMARIX_PRINT_IMAGE},
        {"empty name", "", 0, TOLMARIX_FILE_ERROR},
    };
    // One check after the loop covers the whole table, so the transcript is cleared here once and
    // not for each row.
    bus.clear_transcript();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VQ_TPHSaveData(c.path.c_str(), c.image), c.answer);
    }
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_TRUE(bus.events(sim::Op::Write).empty());
    EXPECT_EQ(driver().rom_geometry, rom_before);
}

TEST_F(Ptw5PrintStore, TheTallestRomImageEndsBeforeTheFirmware) {
    OpenPrinter();
    const int32_t lines = ptw5::kPtw5PrintHead.max_rom_lines;
    Picture tallest(8, lines, 1);
    EXPECT_EQ(VQ_TPHSaveData(Bmp(tallest).c_str(), 0), TOLMARIX_OK);
    // The raw firmware is written at 0xB0010, so a ROM image has 0x40010 bytes from 0x70000 on. At
    // 24 bytes a line that is room for at most 10923 lines; raising max_rom_lines beyond it would
    // let a picture overwrite the firmware.
    EXPECT_LE(kRomAddress + static_cast<uint32_t>(lines) * 24, 0xB0010u);
    // The length can exceed 16 bits, so its high part is added to the index beside 0x2000. For
    // example, 3000 lines would be 72000 bytes, 0x11940, sent as value 0x1940 and index 0x2001.
    EXPECT_EQ(Seen().at(3),
              Out(0x97, static_cast<uint16_t>(lines * 24), 0x2000 | (lines * 24) >> 16));
}

// One failing step of a store, with the full list of requests expected. geometry_told says whether
// the driver's pair for that image changes even though the store answers an error.
struct StoreFailure {
    const char* what;
    uint32_t image;
    sim::Op op;
    uint8_t code;
    bool in;
    std::vector<std::string> seen;  // the failing request included
    bool geometry_told;
};

void PrintTo(const StoreFailure& c, std::ostream* os) { *os << c.what; }

class Ptw5PrintStoreFailure : public Ptw5PrintStore,
                              public ::testing::WithParamInterface<StoreFailure> {};

TEST_P(Ptw5PrintStoreFailure, AnswersDeviceErrorAndTellsTheGeometryOnlyOnceTheImageWentOut) {
    const auto& c = GetParam();
    OpenPrinter();
    Picture picture(16, 10, 8);
    const std::string path = Bmp(picture);
    // Both pairs are copied before the store, since the driver's own are changed in place and
    // could not serve as the comparison.
    const auto rom_before = driver().rom_geometry, ram_before = driver().ram_geometry;
    bus.clear_transcript();
    if (c.op == sim::Op::Write)
        FailWrite();
    else
        FailNth(c.code, c.in, 1);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), c.image), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen(), c.seen);
    const auto& pair = c.image == 0 ? driver().rom_geometry : driver().ram_geometry;
    const auto& before = c.image == 0 ? rom_before : ram_before;
    // The new pair is 24 bytes a line and the picture's 10 lines. Where the geometry was not told,
    // the old pair has to survive, as the device still holds the earlier image's lines.
    if (c.geometry_told)
        EXPECT_EQ(pair, (std::array<uint32_t, 2>{24, 10}));
    else
        EXPECT_EQ(pair, before);
}

// The 10 lines make 240 bytes. A failed ROM transfer stops before 0x97, but a failed 0x97 is still
// followed by 0x96 and the read-back, and a failed RAM transfer by 0x96. The error is kept and
// answered at the end in these cases, so the last two kinds of row expect the geometry to be told.
INSTANTIATE_TEST_SUITE_P(
    EachStep, Ptw5PrintStoreFailure,
    ::testing::Values(
        StoreFailure{"rom_address", 0, sim::Op::Control, 0x91, false, {Out(0x91, 0, 7)}, false},
        StoreFailure{"rom_length",
                     0,
                     sim::Op::Control,
                     0xB1,
                     false,
                     {Out(0x91, 0, 7), Out(0xB1, 240, 0)},
                     false},
        StoreFailure{"rom_begin_write",
                     0,
                     sim::Op::Control,
                     0x92,
                     false,
                     {Out(0x91, 0, 7), Out(0xB1, 240, 0), Out(0x92, 240, 0x2000)},
                     false},
        // A raster that did not arrive whole is not programmed.
        StoreFailure{"rom_transfer",
                     0,
                     sim::Op::Write,
                     0,
                     false,
                     {Out(0x91, 0, 7), Out(0xB1, 240, 0), Out(0x92, 240, 0x2000)},
                     false},
        StoreFailure{"rom_program",
                     0,
                     sim::Op::Control,
                     0x97,
                     false,
                     {Out(0x91, 0, 7), Out(0xB1, 240, 0), Out(0x92, 240, 0x2000),
                      Out(0x97, 240, 0x2000), Out(0x96, 0x8018, 10), In(0x5B, 8)},
                     true},
        StoreFailure{
            "ram_begin_write", 1, sim::Op::Control, 0x92, false, {Out(0x92, 240, 0x4000)}, false},
        StoreFailure{"ram_transfer",
                     1,
                     sim::Op::Write,
                     0,
                     false,
                     {Out(0x92, 240, 0x4000), Out(0x96, 24, 10)},
                     true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tolmarix
