// The PTW5 band reader on streams held in memory: line counts, the drain, the capacity bound,
// failed reads and the row orders at each depth.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "drivers/ptw5/ptw5_band_reader.h"
#include "tests/drivers/rk220_scan/memory_stream.h"

namespace tolmarix::ptw5 {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::MemoryStream;
using Bytes = std::vector<uint8_t>;

// 16 pixels a line keeps the streams small.
constexpr int32_t kWidth = 16;

struct Record {
    // The buffer is sized for 8 bits a pixel, with guard bytes of 0xEE behind the rows that reveal
    // a write past the end. The image points into this object's own bytes, so a copied Record
    // would still refer to the original.
    explicit Record(int32_t rows, size_t guard = 64) : bytes(rows * kWidth + guard, 0xEE) {
        image = {0, 0, 0, bytes.data()};
    }
    // Row r at the stride of the depth: whole 32-bit words, the bytes after the pixels cleared.
    Bytes row(int32_t r, int bits) const {
        // For 16 pixels this gives 16 bytes at 8 bits, 8 at 4 bits and 4 at 1 bit, where (16 + 31)
        // / 32 * 4 rounds two bytes of pixels up to a whole word.
        const size_t stride = (kWidth * bits + 31) / 32 * 4;
        return Bytes(bytes.begin() + r * stride, bytes.begin() + (r + 1) * stride);
    }
    Bytes bytes;
    ScanImage image;
};

// Line l of side s in transfer t: every byte t * 64 + l, plus 100 on the back.
uint8_t Pattern(int t, int side, int line) { return static_cast<uint8_t>(t * 64 + line + side * 100); }

void AddTransfers(MemoryStream& stream, int count, uint8_t last, int sides, uint32_t line_bytes,
                  int first = 0) {
    // Only the final transfer carries the status `last`; the others carry 0, which means more
    // follows. Passing `first` continues the numbering, so a second call adds lines with a pattern
    // of their own.
    for (int t = first; t < first + count; ++t)
        stream.block(t == first + count - 1 ? last : 0, sides, line_bytes,
                     [t](int side, int line, uint32_t) { return Pattern(t, side, line); });
}

BandReadResult ReadOneSide(MemoryStream& stream, Record& record, int32_t lines, int32_t capacity,
                           uint8_t code = 0, RowOrder order = RowOrder::AsSent) {
    // The expected line count and the capacity are separate arguments because the first decides
    // how much of the stream is read and the second how many rows are placed.
    const SideTarget side[] = {{&record.image, order}};
    return ReadBands(stream.source(), BandGeometryOf(kWidth, code), WholeBands(lines), capacity,
                     side);
}

TEST(Ptw5BandReader, ThirtyThreeLinesEndedBySecondTransferAreTwoTransfersAndNoDrain) {
    MemoryStream stream;
    // A transfer holds 32 lines, so 33 lines need a second one. Its status 2 ends the image, and
    // reading any further would eat into the next image queued below.
    AddTransfers(stream, 2, 2, 1, kWidth);
    AddTransfers(stream, 3, 1, 1, kWidth, 2);  // the next image: not read
    Record record(33);
    const BandReadResult r = ReadOneSide(stream, record, 33, 33);
    EXPECT_EQ(r.rows, 33);
    EXPECT_TRUE(r.arrived);
    EXPECT_EQ(stream.delivered(), 2);
    EXPECT_EQ(record.image.height, 33);
    EXPECT_EQ(record.image.width, kWidth);
    EXPECT_EQ(record.image.bits, 8);
    // Row 32 is the first line of transfer 1, so each of its bytes is 64.
    EXPECT_EQ(record.row(32, 8), Bytes(kWidth, Pattern(1, 0, 0)));
    EXPECT_EQ(record.bytes[33 * kWidth], 0xEE);  // line 34 of the band is not placed
}

TEST(Ptw5BandReader, WithoutAnEndStatusUpTo255TransfersAreDrainedAfterTheExpectedLines) {
    MemoryStream stream;
    // None of the 302 transfers reports an end, so the drain stops by its own bound and leaves 45
    // of them unread.
    AddTransfers(stream, 2 + 300, 0, 1, kWidth);
    Record record(33);
    EXPECT_EQ(ReadOneSide(stream, record, 33, 33).rows, 33);
    EXPECT_EQ(stream.delivered(), 2 + 255);
}

TEST(Ptw5BandReader, TheDrainStopsAtTheTransferThatEndsTheImage) {
    MemoryStream stream;
    // The 64 lines fill two transfers, and ten more follow. Status 1 on the twelfth ends the drain
    // well before its bound.
    AddTransfers(stream, 2 + 10, 1, 1, kWidth);
    Record record(64);
    EXPECT_EQ(ReadOneSide(stream, record, 64, 64).rows, 64);
    EXPECT_EQ(stream.delivered(), 12);
}

TEST(Ptw5BandReader, SixThousandLinesRead188TransfersDrainAndGive6000Rows) {
    MemoryStream stream;
    // 6000 / 32 is 187.5, so 188 transfers are read and 16 of their 6016 lines are dropped. The 5
    // spare transfers prove that the drain stops at 255 and not because the stream ran out.
    AddTransfers(stream, 188 + 255 + 5, 0, 1, kWidth);
    Record record(6000);
    const BandReadResult r = ReadOneSide(stream, record, 6000, 6000);
    EXPECT_EQ(r.rows, 6000);
    EXPECT_EQ(stream.delivered(), 188 + 255);
    EXPECT_EQ(record.bytes[6000 * kWidth], 0xEE);
}

TEST(Ptw5BandReader, NoMoreRowsThanTheCapacityArePlaced) {
    MemoryStream stream;
    AddTransfers(stream, 4, 1, 1, kWidth);
    Record record(40);
    // The second transfer is placed only in part: 32 rows come from the first and 8 from the
    // second, and the remaining two are read and dropped.
    EXPECT_EQ(ReadOneSide(stream, record, 128, 40).rows, 40);
    EXPECT_EQ(record.image.height, 40);
    EXPECT_EQ(stream.delivered(), 4);  // the stream is still read to its end
    EXPECT_EQ(record.bytes[40 * kWidth], 0xEE);
}

TEST(Ptw5BandReader, AFailedReadEndsTheImageWithTheTransfersThatArrivedWhole) {
    MemoryStream stream;
    AddTransfers(stream, 4, 1, 1, kWidth);
    // The second read fails, so the 32 rows of the first transfer stay valid and `arrived` remains
    // true. The caller learns of the loss only from a row count below the 100 it asked for.
    stream.fail_read(2);
    Record record(100);
    const BandReadResult r = ReadOneSide(stream, record, 100, 100);
    EXPECT_EQ(r.rows, 32);
    EXPECT_TRUE(r.arrived);
    EXPECT_EQ(record.row(31, 8), Bytes(kWidth, Pattern(0, 0, 31)));  // the band's last bytes too
}

TEST(Ptw5BandReader, AStreamWhoseFirstReadFailsGivesNoRowsAndNothingArrived) {
    MemoryStream stream;
    AddTransfers(stream, 4, 1, 1, kWidth);
    stream.fail_read(1);
    Record record(64);
    const BandReadResult r = ReadOneSide(stream, record, 64, 64);
    EXPECT_EQ(r.rows, 0);
    // With 0 rows, `arrived` tells that not even one transfer came in. The height is set to 0 too,
    // so the record doesn't claim rows it lacks.
    EXPECT_FALSE(r.arrived);
    EXPECT_EQ(record.image.height, 0);
}

TEST(Ptw5BandReader, LineNumber0PlacesNothingAndDrainsToTheEnd) {
    MemoryStream stream;
    AddTransfers(stream, 3, 1, 1, kWidth);
    Record record(0);
    // With no lines expected, all three transfers count as drain, which empties the stream without
    // touching the record.
    EXPECT_EQ(ReadOneSide(stream, record, 0, 0).rows, 0);
    EXPECT_EQ(stream.delivered(), 3);
    EXPECT_EQ(record.bytes[0], 0xEE);
}

// Two lines of 16 pixels in each row order and depth: what the record holds.
struct OrderCase {
    const char* name;
    uint8_t code;
    RowOrder order;
    Bytes line;      // as sent
    Bytes expected;  // as placed
};

// GoogleTest uses this operator to print a parameter, so a failing case is reported by its name
// and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

class Ptw5RowOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Ptw5RowOrder, PlacesEachLineInItsOrder) {
    const OrderCase& c = GetParam();
    MemoryStream stream;
    // All 32 lines of the one transfer are the same, which lets the first and the last row be
    // checked against a single expected line.
    stream.block(1, 1, static_cast<uint32_t>(c.line.size()),
                 [&](int, int, uint32_t b) { return c.line[b]; });
    Record record(32);
    ReadOneSide(stream, record, 32, 32, c.code, c.order);
    // The code selects the depth: 0 is 8 bits, 1 is 4 bits and 2 is 1 bit a pixel.
    const int bits = c.code == 1 ? 4 : c.code == 2 ? 1 : 8;
    EXPECT_THAT(record.row(0, bits), ElementsAreArray(c.expected));
    EXPECT_THAT(record.row(31, bits), ElementsAreArray(c.expected));
    EXPECT_EQ(record.image.bits, bits);
}

Bytes Iota(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i + 1);
    return b;
}

Bytes Reversed(Bytes b) {
    std::reverse(b.begin(), b.end());
    return b;
}

// Mirroring reverses the whole line by pixels, while swapping reverses the pixels inside each byte
// and leaves the bytes in place: 0x80, 0x03 becomes 0xC0, 0x01 mirrored and 0x01, 0xC0 swapped. At
// 8 bits a byte is one pixel, so swapping changes nothing. The zeros after the 1-bit lines fill
// the 4-byte row.
INSTANTIATE_TEST_SUITE_P(
    Depths, Ptw5RowOrder,
    ::testing::Values(
        OrderCase{"8 bits mirrored", 0, RowOrder::Mirrored, Iota(16), Reversed(Iota(16))},
        OrderCase{"8 bits swapped", 0, RowOrder::PixelsSwapped, Iota(16), Iota(16)},
        OrderCase{"4 bits mirrored", 1, RowOrder::Mirrored,
                  {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
                  {0x0F, 0xED, 0xCB, 0xA9, 0x87, 0x65, 0x43, 0x21}},
        OrderCase{"4 bits swapped", 1, RowOrder::PixelsSwapped,
                  {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
                  {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F}},
        OrderCase{"4 bits as sent", 1, RowOrder::AsSent,
                  {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0},
                  {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}},
        OrderCase{"1 bit mirrored", 2, RowOrder::Mirrored, {0x80, 0x03}, {0xC0, 0x01, 0, 0}},
        OrderCase{"1 bit swapped", 2, RowOrder::PixelsSwapped, {0x80, 0x03}, {0x01, 0xC0, 0, 0}}));

TEST(Ptw5BandReader, BothSidesOfATransferGoToTheirRecordsFrontMirroredBackSwapped) {
    MemoryStream stream;
    stream.block(0, 2, 8, [](int side, int line, uint32_t b) {
        return static_cast<uint8_t>(side == 0 ? 0x10 + b : 0x12 + line);
    });
    // Status 2 ends the image after 64 lines although 100 were expected, and the capacity of 50
    // then limits both records.
    stream.block(2, 2, 8, [](int side, int, uint32_t) { return uint8_t(side == 0 ? 0x55 : 0x34); });
    Record front(100), back(50);
    const SideTarget sides[] = {{&front.image, RowOrder::Mirrored},
                                {&back.image, RowOrder::PixelsSwapped}};
    const BandReadResult r = ReadBands(stream.source(), BandGeometryOf(kWidth, 1),
                                       WholeBands(100), 50, sides);
    EXPECT_EQ(r.rows, 50);
    EXPECT_EQ(front.image.height, 50);
    EXPECT_EQ(back.image.height, 50);
    EXPECT_EQ(back.image.width, kWidth);
    // The front line was sent as 0x10 to 0x17. Mirrored, the last byte comes first with its two
    // pixels exchanged, so 0x17 turns into 0x71.
    EXPECT_THAT(front.row(0, 4), ElementsAre(0x71, 0x61, 0x51, 0x41, 0x31, 0x21, 0x11, 0x01));
    EXPECT_EQ(back.row(3, 4), Bytes(8, 0x51));  // 0x15 swapped
    EXPECT_EQ(back.row(40, 4), Bytes(8, 0x43));
    EXPECT_EQ(back.bytes[50 * 8], 0xEE);
}

}  // namespace
}  // namespace tolmarix::ptw5
