// The RK220 family's block reader on streams held in memory: how many lines a scan expects, how
// the stream ends and is drained, and how the staged lines become rows, by firmware, depth,
// resolution, sides and rotate option.
#include "drivers/rk220/image_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/shared/working_storage.h"
#include "support/print_fields.h"
#include "tests/drivers/rk220_scan/memory_stream.h"

namespace tolmarix::rk220 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::MemoryStream;

constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 64;

// The record a caller hands over: `height` rows of `width` bytes per side, then guard bytes.
struct Record {
    Record(int32_t width, int32_t height, int sides)
        : bytes(static_cast<size_t>(width) * std::max(height, 0) * sides + kGuardBytes, kGuard),
          end(bytes.size() - kGuardBytes) {
        image = {width, height, 0, bytes.data()};
    }
    // Row r of the record as its stride lays it out.
    std::vector<uint8_t> row(int32_t r) const {
        const size_t stride = static_cast<size_t>((image.width * image.bits + 31) / 32 * 4);
        return {bytes.begin() + static_cast<std::ptrdiff_t>(r * stride),
                bytes.begin() + static_cast<std::ptrdiff_t>((r + 1) * stride)};
    }
    bool guard_intact() const {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(end), bytes.end(),
                           [](uint8_t b) { return b == kGuard; });
    }
    std::vector<uint8_t> bytes;
    size_t end;
    ScanImage image;
};

// Reads as the scans do: the record's height set to the line number unless given.
Record Read(const ImageReadInputs& in, MemoryStream& stream, std::optional<int32_t> height = {},
            const ReaderVariant& variant = {}) {
    Record record(in.width, height.value_or(in.lines), in.two_sided ? 2 : 1);
    ImageReadStorage storage;
    EXPECT_TRUE(AllocateImageRead(in, record.image.height, storage));
    ReadImage(in, variant, storage, stream.source(), record.image);
    EXPECT_TRUE(record.guard_intact()) << "written past the rows the height allows";
    return record;
}

ImageReadInputs EightBitFirmware(int32_t width, int32_t lines, int format = 0, bool b0 = true) {
    ImageReadInputs in;
    in.version_byte = 227;
    in.b0 = b0;
    in.width = width;
    in.lines = lines;
    in.format_code = format;
    return in;
}

// ---- the expected line count ---------------------------------------------------------------

struct ExpectedCase {
    int32_t lines, height, expected;
};

void PrintTo(const ExpectedCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "lines", c.lines, "height", c.height,
                                   "expected", c.expected);
}

class ExpectedLinesTest : public ::testing::TestWithParam<ExpectedCase> {};

TEST_P(ExpectedLinesTest, AreTheLineNumberInWholeBlocksWithinTheHeight) {
    const ExpectedCase c = GetParam();
    EXPECT_EQ(shared::ExpectedLines(c.lines, c.height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExpectedLinesTest,
    ::testing::Values(ExpectedCase{9999, 9999, 9984},  // the default: rounded down
                      ExpectedCase{64, 64, 64}, ExpectedCase{33, 33, 32},
                      ExpectedCase{31, 31, 0},  // below one block: nothing expected
                      ExpectedCase{0, 0, 0}, ExpectedCase{64, 40, 32},
                      ExpectedCase{9999, 20000, 10016},  // rounded up where the height allows
                      ExpectedCase{100, 10, 0}, ExpectedCase{100, -5, 0}),
    [](const auto& info) {
        const ExpectedCase& c = info.param;
        return "Lines" + std::to_string(c.lines) + "Height" +
               (c.height < 0 ? "Minus" + std::to_string(-c.height) : std::to_string(c.height));
    });

// ---- block sizes ---------------------------------------------------------------------------

struct GeometryCase {
    uint8_t version;
    int dpi, format, sides;
    uint32_t block_bytes;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "version", c.version, "dpi", c.dpi, "format", c.format,
                                   "sides", c.sides, "block_bytes", c.block_bytes);
}

class BlockSizeTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(BlockSizeTest, FollowsFirmwareResolutionDepthAndSides) {
    const GeometryCase c = GetParam();
    const shared::BlockGeometry g =
        shared::GeometryOf(shared::LineKindOf(c.version), c.dpi, shared::BitsOfFormat(c.format), 1728, c.sides);
    EXPECT_EQ(g.block_bytes, c.block_bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockSizeTest,
    ::testing::Values(GeometryCase{136, 200, 0, 1, 55298}, GeometryCase{138, 100, 0, 2, 110594},
                      GeometryCase{140, 158, 1, 1, 27650}, GeometryCase{139, 200, 1, 2, 55298},
                      GeometryCase{136, 100, 2, 1, 6914}, GeometryCase{138, 200, 2, 2, 13826},
                      GeometryCase{226, 200, 2, 1, 55298}, GeometryCase{227, 158, 1, 2, 110594},
                      GeometryCase{226, 100, 0, 1, 27650}, GeometryCase{227, 100, 2, 2, 55298},
                      // A size code with no depth is taken as 8 bits.
                      GeometryCase{138, 200, 3, 1, 55298}),
    [](const auto& info) {
        const GeometryCase& c = info.param;
        return "Version" + std::to_string(c.version) + "Dpi" + std::to_string(c.dpi) + "Format" +
               std::to_string(c.format) + "Sides" + std::to_string(c.sides);
    });

// ---- how the stream ends -------------------------------------------------------------------

struct StreamCase {
    const char* name;
    int32_t lines;
    int blocks;           // in the stream
    int end_at;           // 1-based block whose status byte 0 ends the image; 0: none
    uint8_t end_value;
    uint8_t others;       // status byte 0 of the other blocks
    int fail_read;        // 1-based read that fails; 0: none
    int32_t rows;         // lines per side in the record
    int taken;            // blocks the reader took from the stream
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StreamEndTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamEndTest, PlacesTheBlocksOfTheImageAndDrainsWhatFollows) {
    const StreamCase c = GetParam();
    const ImageReadInputs in = EightBitFirmware(16, c.lines);
    const uint32_t block = 2 + 32 * 16;
    MemoryStream stream;
    for (int i = 1; i <= c.blocks; ++i) {
        const uint8_t s0 = i == c.end_at ? c.end_value : c.others;
        // Status byte 1 carries 1 and 2 as well: it must not end anything.
        stream.block(s0, 1, 16, [i](int, int, uint32_t) { return static_cast<uint8_t>(i); },
                     static_cast<uint8_t>(1 + i % 2));
    }
    if (c.fail_read) stream.fail_read(c.fail_read);
    const Record r = Read(in, stream);
    EXPECT_EQ(r.image.height, c.rows);
    EXPECT_EQ(stream.delivered(), c.taken);
    // A failed read takes nothing from this stream.
    EXPECT_EQ(stream.left(), static_cast<size_t>(c.blocks - c.taken) * block);
    // Every row holds the block it came from, in order.
    for (int32_t row = 0; row < r.image.height; ++row)
        EXPECT_EQ(r.row(row)[0], static_cast<uint8_t>(row / 32 + 1)) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamEndTest,
    ::testing::Values(
        // 313 blocks for 9999 lines: 312 placed, the end block drained.
        StreamCase{"DefaultLineNumberFullSheet", 9999, 313, 313, 1, 0, 0, 9984, 313},
        StreamCase{"SheetEndsEarly", 9999, 10, 3, 1, 0, 0, 96, 3},
        StreamCase{"EndValueTwoEndsAlike", 9999, 10, 3, 2, 0, 0, 96, 3},
        StreamCase{"OtherStatusValuesDoNotEnd", 9999, 4, 4, 1, 3, 0, 128, 4},
        // 64 lines: two blocks placed, then up to 255 drained; the empty pipe stops it.
        StreamCase{"ExpectedLinesInThenDrain", 64, 5, 0, 1, 0, 0, 64, 5},
        StreamCase{"DrainStopsAtTheEndValue", 64, 8, 6, 2, 0, 0, 64, 6},
        StreamCase{"DrainStopsAfter255Blocks", 64, 300, 0, 1, 0, 0, 64, 257},
        StreamCase{"BelowOneBlockEverythingIsDrained", 31, 10, 10, 1, 0, 0, 0, 10},
        // A block whose read failed is not placed, and nothing more is read.
        StreamCase{"FirstReadFails", 9999, 5, 5, 1, 0, 1, 0, 0},
        StreamCase{"ReadFailsMidStream", 9999, 5, 5, 1, 0, 3, 64, 2},
        StreamCase{"ReadFailsWhileDraining", 64, 5, 0, 1, 0, 4, 64, 3}),
    [](const auto& info) { return info.param.name; });

// ---- 8-bit lines packed by the host --------------------------------------------------------

TEST(EightBitLines, FourBitsPackNibblesInTheOrderBitZeroOfTheWordSelects) {
    for (const bool b0 : {true, false}) {
        ImageReadInputs in = EightBitFirmware(16, 32, 1, b0);
        in.two_sided = true;
        MemoryStream stream;
        stream.block(1, 2, 16, [](int, int, uint32_t b) -> uint8_t {
            return b == 0 ? 0x12 : b == 1 ? 0xAB : 0;
        });
        const Record r = Read(in, stream);
        EXPECT_EQ(r.image.width, 16);
        EXPECT_EQ(r.image.bits, 4);
        EXPECT_EQ(r.row(0)[0], b0 ? 0x1A : 0xA1) << "B0 " << b0;
        EXPECT_EQ(r.row(32)[0], b0 ? 0x1A : 0xA1) << "back, B0 " << b0;
    }
}

TEST(EightBitLines, OneBitIsSetAboveEachSidesThreshold) {
    ImageReadInputs in = EightBitFirmware(16, 32, 2, true);
    in.two_sided = true;
    in.threshold[0] = 128;
    in.threshold[1] = 10;
    const uint8_t line[16] = {128, 129, 0, 255, 10, 11, 127, 200, 0, 0, 0, 0, 0, 0, 0, 0};
    MemoryStream stream;
    stream.block(1, 2, 16, [&](int, int, uint32_t b) { return line[b]; });
    const Record r = Read(in, stream);
    EXPECT_EQ(r.image.bits, 1);
    // Front at 128: 0 1 0 1 0 0 0 1; back at 10: 1 1 0 1 0 1 1 1.
    EXPECT_THAT(r.row(0), ElementsAre(0b01010001, 0, 0, 0));
    EXPECT_THAT(r.row(32), ElementsAre(0b11010111, 0, 0, 0));
}

TEST(EightBitLines, OneBitOrderFollowsBitZeroOfTheWord) {
    for (const bool b0 : {true, false}) {
        const ImageReadInputs in = EightBitFirmware(16, 32, 2, b0);
        MemoryStream stream;
        stream.block(1, 1, 16, [](int, int, uint32_t b) -> uint8_t { return b == 0 ? 255 : 0; });
        const Record r = Read(in, stream);
        EXPECT_EQ(r.row(0)[0], b0 ? 0x80 : 0x01) << "B0 " << b0;
    }
}

TEST(EightBitLines, At100DpiTheLinesAreHalfWidth) {
    ImageReadInputs in = EightBitFirmware(1728, 64, 0);
    in.dpi = 100;
    in.two_sided = true;
    MemoryStream stream;
    stream.blocks(2, 55298, 1);
    const Record r = Read(in, stream);
    EXPECT_EQ(r.image.width, 864);
    EXPECT_EQ(r.image.height, 64);
    EXPECT_EQ(stream.left(), 0u);
}

struct LayoutCase {
    int format;
    bool b0;
    bool back_upside_down;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "format", c.format, "b0", c.b0,
                                   "back_upside_down", c.back_upside_down);
}

class TwoSidedEightBitTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TwoSidedEightBitTest, PutsTheBackAfterTheFrontTurnedAsTheDepthAndFirmwareSay) {
    const LayoutCase c = GetParam();
    // 64 lines expected and sent; then 9984 expected and the sheet ending after 64.
    for (const int32_t lines : {64, 9999}) {
        SCOPED_TRACE(lines);
        ImageReadInputs in = EightBitFirmware(16, lines, c.format, c.b0);
        in.two_sided = true;
        in.threshold[0] = in.threshold[1] = 127;
        // Only each side's first line is white: where it lands shows the side's order.
        MemoryStream stream;
        for (int block = 0; block < 2; ++block)
            stream.block(block == 1 ? 1 : 0, 2, 16, [block](int, int line, uint32_t) -> uint8_t {
                return block == 0 && line == 0 ? 255 : 0;
            });
        const Record r = Read(in, stream);
        ASSERT_EQ(r.image.height, 64);
        const uint8_t white = 0xFF;
        EXPECT_EQ(r.row(0)[0], white) << "the front's first line comes first";
        EXPECT_EQ(r.row(1)[0], 0);
        EXPECT_EQ(r.row(63)[0], 0);
        EXPECT_EQ(r.row(c.back_upside_down ? 127 : 64)[0], white) << "the back's first line";
        EXPECT_EQ(r.row(c.back_upside_down ? 64 : 127)[0], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoSidedEightBitTest,
                         ::testing::Values(LayoutCase{0, true, true}, LayoutCase{0, false, true},
                                           LayoutCase{1, true, true}, LayoutCase{1, false, false},
                                           LayoutCase{2, true, true}, LayoutCase{2, false, false}),
                         [](const auto& info) {
                             return "Format" + std::to_string(info.param.format) + "B0" +
                                    std::to_string(info.param.b0);
                         });

// ---- packed lines (firmware below 0xE0) ----------------------------------------------------

ImageReadInputs PackedFirmware(int32_t width, int32_t lines, int format, uint8_t version = 138) {
    ImageReadInputs in;
    in.version_byte = version;
    in.width = width;
    in.lines = lines;
    in.format_code = format;
    return in;
}

TEST(PackedLines, At100DpiEightAndFourBitsKeepEverySecondByte) {
    for (const int format : {0, 1}) {
        ImageReadInputs in = PackedFirmware(16, 32, format);
        in.dpi = 100;
        const uint32_t line_bytes = format == 0 ? 16 : 8;
        MemoryStream stream;
        stream.block(1, 1, line_bytes, [](int, int, uint32_t b) { return static_cast<uint8_t>(b); });
        const Record r = Read(in, stream);
        EXPECT_EQ(r.image.width, 8);
        // Bytes 0, 2, 4, ... kept, then the front's row reversed (rotate 0).
        if (format == 0)
            EXPECT_THAT(r.row(0), ElementsAre(14, 12, 10, 8, 6, 4, 2, 0));
        else
            EXPECT_THAT(r.row(0), ElementsAre(6, 4, 2, 0));
    }
}

TEST(PackedLines, At100DpiOneBitAndsNeighbouringBits) {
    ImageReadInputs in = PackedFirmware(32, 32, 2, 136);
    in.dpi = 100;
    const uint8_t line[4] = {0x0F, 0xF0, 0x55, 0xAA};
    MemoryStream stream;
    stream.block(1, 1, 4, [&](int, int, uint32_t b) { return line[b]; });
    const Record r = Read(in, stream);
    EXPECT_EQ(r.image.width, 16);
    // (0x0F, 0xF0) → 0xC3 and (0x55, 0xAA) → 0x00; the front's two bytes then reversed.
    EXPECT_THAT(r.row(0), ElementsAre(0x00, 0xC3, 0, 0));
}

// A two-sided packed stream of 64 lines whose bytes say side, line and position.
MemoryStream NumberedPackedStream(uint32_t line_bytes) {
    MemoryStream stream;
    for (int block = 0; block < 2; ++block)
        stream.block(block == 1 ? 1 : 0, 2, line_bytes, [block](int side, int line, uint32_t b) {
            return static_cast<uint8_t>((side << 7) | ((block * 32 + line) & 0x3F) << 1 | (b & 1));
        });
    return stream;
}

uint8_t Numbered(int side, int line, uint32_t b) {
    return static_cast<uint8_t>((side << 7) | (line & 0x3F) << 1 | (b & 1));
}

struct RotateCase {
    int rotate;
    int format;
};

void PrintTo(const RotateCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "rotate", c.rotate, "format", c.format);
}

class PackedRotateTest : public ::testing::TestWithParam<RotateCase> {};

TEST_P(PackedRotateTest, OrdersRowsBytesAndBitsByTheRotateOption) {
    const RotateCase c = GetParam();
    const int bits = shared::BitsOfFormat(c.format);
    const uint32_t line_bytes = 16 * bits / 8;
    auto reversed = [&](int side, int line) {
        std::vector<uint8_t> row(line_bytes);
        for (uint32_t j = 0; j < line_bytes; ++j) row[j] = Numbered(side, line, line_bytes - 1 - j);
        return row;
    };
    auto swapped = [&](int side, int line) {
        std::vector<uint8_t> row(line_bytes);
        for (uint32_t j = 0; j < line_bytes; ++j) {
            const uint8_t v = Numbered(side, line, j);
            uint8_t s = v;
            if (bits == 4) s = static_cast<uint8_t>(v << 4 | v >> 4);
            if (bits == 1) {
                s = 0;
                for (int k = 0; k < 8; ++k) s = static_cast<uint8_t>(s | ((v >> k) & 1) << (7 - k));
            }
            row[j] = s;
        }
        return row;
    };
    auto first = [](std::vector<uint8_t> row, size_t n) {
        row.resize(n);
        return row;
    };
    // 64 lines expected and sent; then 9984 expected and the sheet ending after 64.
    for (const int32_t lines : {64, 9999}) {
        SCOPED_TRACE(lines);
        ImageReadInputs in = PackedFirmware(16, lines, c.format, 138);
        in.two_sided = true;
        in.rotate = c.rotate;
        MemoryStream stream = NumberedPackedStream(line_bytes);
        const Record r = Read(in, stream);
        ASSERT_EQ(r.image.height, 64);
        EXPECT_EQ(r.image.bits, bits);
        for (int i = 0; i < 64; ++i) {
            if (c.rotate == 180) {
                // The back first, upside down and byte-reversed; then the front, upside down
                // and bit-swapped.
                EXPECT_EQ(first(r.row(i), line_bytes), reversed(1, 63 - i)) << "row " << i;
                EXPECT_EQ(first(r.row(64 + i), line_bytes), swapped(0, 63 - i)) << "row " << 64 + i;
            } else {
                // 0, and any other option taken as 0: front byte-reversed, back bit-swapped.
                EXPECT_EQ(first(r.row(i), line_bytes), reversed(0, i)) << "row " << i;
                EXPECT_EQ(first(r.row(64 + i), line_bytes), swapped(1, i)) << "row " << 64 + i;
            }
        }
    }
}

TEST(PackedLines, OneSidedAtRotate180AreTurnedUpsideDownAndBitSwapped) {
    for (const int32_t lines : {64, 9999}) {
        SCOPED_TRACE(lines);
        ImageReadInputs in = PackedFirmware(16, lines, 2, 140);
        in.rotate = 180;
        MemoryStream stream;
        for (int block = 0; block < 2; ++block)
            stream.block(block == 1 ? 2 : 0, 1, 2, [block](int, int line, uint32_t b) {
                return static_cast<uint8_t>(b == 0 && block == 0 && line == 0 ? 0x01 : 0);
            });
        const Record r = Read(in, stream);
        ASSERT_EQ(r.image.height, 64);
        EXPECT_EQ(r.row(63)[0], 0x80) << "the first line, last, with its bits reversed";
        EXPECT_EQ(r.row(0)[0], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PackedRotateTest,
                         ::testing::Values(RotateCase{0, 0}, RotateCase{0, 1}, RotateCase{0, 2},
                                           RotateCase{180, 0}, RotateCase{180, 1},
                                           RotateCase{180, 2}, RotateCase{90, 0},
                                           RotateCase{270, 2}),
                         [](const auto& info) {
                             return "Rotate" + std::to_string(info.param.rotate) + "Format" +
                                    std::to_string(info.param.format);
                         });

// ---- the caller's buffer -------------------------------------------------------------------

TEST(CallersBuffer, IsNeverWrittenPastTheRowsTheHeightAllows) {
    // The line number asks for far more than the record's height: the height less 32 rounded up
    // to whole blocks reach the record, and no byte after its rows is touched.
    for (const bool packed : {false, true}) {
        ImageReadInputs in = packed ? PackedFirmware(16, 9999, 0) : EightBitFirmware(16, 9999);
        in.two_sided = true;
        MemoryStream stream;
        stream.blocks(20, 2 + 2 * 32 * 16, 1);
        const Record r = Read(in, stream, 70);
        EXPECT_EQ(r.image.height, 64);
    }
}

TEST(WorkingStorage, ThatCannotBeHadIsReportedBeforeAnythingIsRead) {
    const ImageReadInputs in = EightBitFirmware(1728, 9999);
    ImageReadStorage storage;
    shared::LimitWorkingStorageForTests(1024);  // less than a block
    EXPECT_FALSE(AllocateImageRead(in, 9999, storage));
    shared::LimitWorkingStorageForTests(0);
    EXPECT_TRUE(AllocateImageRead(in, 9999, storage));
}

// ---- a variant's front-line treatment ------------------------------------------------------

TEST(ReaderVariant, TreatsEachFrontLineBeforePackingAndLeavesTheBack) {
    ImageReadInputs in = EightBitFirmware(16, 32, 2, false);
    in.two_sided = true;
    in.threshold[0] = in.threshold[1] = 127;
    int treated = 0;
    ReaderVariant variant;
    variant.front_context = &treated;
    variant.front_treatment = [](void* context, std::span<uint8_t> line) {
        ++*static_cast<int*>(context);
        line[1] = 255;  // a treatment that lights the second pixel
    };
    variant.front_bits_high_first_always = true;
    MemoryStream stream;
    stream.block(1, 2, 16, [](int, int, uint32_t b) -> uint8_t { return b == 0 ? 255 : 0; });
    const Record r = Read(in, stream, {}, variant);
    EXPECT_EQ(treated, 32);
    EXPECT_EQ(r.row(0)[0], 0xC0) << "front: treated, leftmost pixel in the high bit";
    EXPECT_EQ(r.row(32)[0], 0x01) << "back: untreated, in B0 = 0's order";
}

}  // namespace
}  // namespace tolmarix::rk220
