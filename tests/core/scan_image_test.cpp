// The row stride of a ScanImage and the byte size of its rows.
#include "core/scan_image.h"

#include <gtest/gtest.h>

namespace tolmarix {
namespace {

// Pins the row arithmetic of the scan image: width times bits is rounded up to whole bytes and
// then to 4-byte words, so 5 pixels of 24 bits take 15 bytes and a stride of 16, and a total that
// cannot be used is answered with no value.
TEST(ScanImageStride, RowsAreFilledToWholeWords) {
    struct Case {
        int64_t width, bits, stride;
    };
    for (const Case c : {Case{100, 8, 100}, Case{101, 8, 104}, Case{10, 1, 4}, Case{3, 4, 4},
                         Case{32, 1, 4}, Case{33, 1, 8}, Case{8, 4, 4}, Case{9, 4, 8},
                         Case{1728, 8, 1728}, Case{864, 1, 108}, Case{5, 24, 16}, Case{0, 8, 0}})
        EXPECT_EQ(ScanImageStride(c.width, c.bits), c.stride) << c.width << "x" << c.bits;
}

TEST(ScanImageBytes, RefusesNegativeValuesAndTotalsAboveTheLimit) {
    EXPECT_EQ(ScanImageBytes(100, 8, 10), 1000u);
    EXPECT_EQ(ScanImageBytes(-1, 8, 10), std::nullopt);
    EXPECT_EQ(ScanImageBytes(100, 8, -10), std::nullopt);
    // The limit is inclusive: 1000 bytes fail against 999 and pass against 1000.
    EXPECT_EQ(ScanImageBytes(100, 8, 10, 999), std::nullopt);
    EXPECT_EQ(ScanImageBytes(100, 8, 10, 1000), 1000u);
    EXPECT_EQ(ScanImageBytes(INT32_MAX, 24, INT32_MAX), std::nullopt);  // no wrap-around
    // Raising the limit does not help here: a row takes about 2^59 bytes and 2^31 rows make 2^90,
    // beyond 64 bits.
    EXPECT_EQ(ScanImageBytes(INT32_MAX, INT32_MAX, INT32_MAX, UINT64_MAX), std::nullopt);
}

}  // namespace
}  // namespace tolmarix
