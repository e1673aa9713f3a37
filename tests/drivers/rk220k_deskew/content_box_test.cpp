// The sheet's content box and its edges in single rows and columns of a raw scan.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "drivers/rk220k/content_box.h"
#include "drivers/rk220k/edge_finders.h"
#include "tests/drivers/rk220k_deskew/synthetic_scan.h"

namespace tolmarix {
namespace {

using rk220k::RK220K_FindColumnEdges;
using rk220k::RK220K_FindContentBox;
using rk220k::RK220K_FindRowEdges;
using testing::kBright;
using testing::RawScan;

struct Box {
    int32_t top = -1, bottom = -1, left = -1, right = -1;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "{" << b.top << ", " << b.bottom << ", " << b.left << ", " << b.right << "}";
}

int FindBox(RawScan& scan, Box& box) {
    return RK220K_FindContentBox(scan.record(), &box.top, &box.bottom, &box.left, &box.right);
}

void FillRect(RawScan& scan, int x0, int x1, int y0, int y1, uint8_t value = kBright) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) scan.at(x, y) = value;
}

struct Rect {
    int x0, x1, y0, y1;
    uint8_t value = kBright;
};

// Top and left are the first bright row and column, bottom one past the last bright row,
// right the last bright column itself.
TEST(ContentBox, SpansTheBrightRowsAndColumns) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<Rect> rects;
        Box box;
    };
    const Case cases[] = {
        {"rectangle", 1728, 600, {{200, 1499, 100, 399}}, {100, 400, 200, 1499}},
        // Row 50 is hit 1, rows 100 to 118 hits 2 to 20: top is 118 - 19.
        {"one more row above", 1728, 600, {{200, 1499, 100, 399}, {200, 1499, 50, 50}},
         {99, 400, 200, 1499}},
        {"the whole image", 300, 200, {{0, 299, 0, 199}}, {0, 200, 0, 299}},
        {"just above the threshold", 300, 200, {{10, 289, 10, 189, 129}}, {10, 190, 10, 289}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawScan scan(c.width, c.height);
        for (const auto& r : c.rects) FillRect(scan, r.x0, r.x1, r.y0, r.y1, r.value);
        Box box;
        ASSERT_EQ(FindBox(scan, box), TOLMARIX_OK);
        EXPECT_EQ(box, c.box);
    }
}

TEST(ContentBox, NeedsThreeBrightPixelsInARowOrAColumn) {
    // Rows whose bright pixels stand two by two never hit, nor do columns bright in every
    // second row.
    RawScan scan(300, 200);
    for (int y = 20; y < 180; ++y)
        for (int x = 20; x < 280; ++x)
            if (x % 3 != 0) scan.at(x, y) = kBright;
    Box box;
    EXPECT_EQ(FindBox(scan, box), TOLMARIX_BMP_DEPTH);
    EXPECT_EQ(box, Box{});

    RawScan striped(300, 200);
    for (int y = 20; y < 180; y += 2) FillRect(striped, 20, 279, y, y);
    Box rows_only;
    EXPECT_EQ(FindBox(striped, rows_only), TOLMARIX_BMP_DEPTH);
    EXPECT_EQ(rows_only, Box{});
}

TEST(ContentBox, IsRefusedWithoutTwentyHitsWhenItsEndsCrossOrTheImageIsEmpty) {
    struct Case {
        const char* what;
        void (*draw)(RawScan&);
    };
    const Case cases[] = {
        {"black", [](RawScan&) {}},
        {"at the threshold", [](RawScan& s) { FillRect(s, 10, 289, 10, 189, 128); }},
        {"19 rows", [](RawScan& s) { FillRect(s, 10, 289, 50, 68); }},
        {"19 columns", [](RawScan& s) { FillRect(s, 100, 118, 10, 189); }},
        // Twenty hit rows, the 20th from the top 40 rows below the 20th from the bottom.
        {"rows cross",
         [](RawScan& s) {
             FillRect(s, 10, 289, 10, 10);
             FillRect(s, 10, 289, 31, 49);
         }},
        {"columns cross",
         [](RawScan& s) {
             FillRect(s, 10, 10, 10, 189);
             FillRect(s, 31, 49, 10, 189);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawScan scan(300, 200);
        c.draw(scan);
        Box box;
        EXPECT_EQ(FindBox(scan, box), TOLMARIX_BMP_DEPTH);
        EXPECT_EQ(box, Box{});  // nothing written
    }
    uint8_t bright = kBright;
    for (ScanImage image : {ScanImage{0, 0, 8, &bright}, ScanImage{-300, 200, 8, &bright},
                            ScanImage{300, -200, 24, &bright}}) {
        SCOPED_TRACE(::testing::Message() << image.width << " x " << image.height);
        Box box;
        EXPECT_EQ(RK220K_FindContentBox(&image, &box.top, &box.bottom, &box.left, &box.right),
                  TOLMARIX_BMP_DEPTH);
    }
}

TEST(ContentBox, WithoutDataIs24) {
    Box box;
    ScanImage empty{300, 200, 8, nullptr};
    EXPECT_EQ(RK220K_FindContentBox(&empty, &box.top, &box.bottom, &box.left, &box.right),
              TOLMARIX_BMP_NO_RECORD);
    EXPECT_EQ(RK220K_FindContentBox(nullptr, &box.top, &box.bottom, &box.left, &box.right),
              TOLMARIX_BMP_NO_RECORD);
    EXPECT_EQ(box, Box{});
}

// A 1-bit record holds rows of its stride: 40 rows of 4 bytes for a width of 30. The box is
// looked for in those bytes only.
TEST(ContentBox, OfPackedRowsReadsOnlyTheBytesTheRecordHolds) {
    std::vector<uint8_t> packed(4 * 40, 0xFF);
    ScanImage image{30, 40, 1, packed.data()};
    Box box;
    EXPECT_EQ(RK220K_FindContentBox(&image, &box.top, &box.bottom, &box.left, &box.right),
              TOLMARIX_BMP_DEPTH);  // four byte columns: fewer than 20 hit
    EXPECT_EQ(box.top, -1);
}

struct Edges {
    int32_t first = -1, second = -1;
};

TEST(RowEdges, AreTheSecondBrightPixelFromEachSide) {
    RawScan scan(200, 10);
    // Row 1: bright at 10, 12, 13, 150, 180 (not adjacent ones count too); row 2 at 40 alone;
    // row 3 at 60 and 61.
    for (int x : {10, 12, 13, 150, 180}) scan.at(x, 1) = kBright;
    scan.at(40, 2) = kBright;
    scan.at(60, 3) = scan.at(61, 3) = kBright;
    struct Case {
        uint32_t row1, row2, mode;
        int32_t edge1, edge2;
    };
    const Case cases[] = {
        {1, 3, 1, 12, 61}, {1, 3, 2, 150, 60}, {3, 1, 1, 61, 12},
        {2, 0, 1, 0, 0},   // fewer than two bright pixels: 0
        {2, 1, 2, 0, 150},
        {1, 3, 0, 0, 0},   // other modes leave both 0
        {1, 3, 3, 0, 0},
        {10, 1, 1, 0, 12},  // a row outside the image has no edge
        {1, 0xFFFFFFFF, 2, 150, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row1 << ", " << c.row2 << " mode " << c.mode);
        Edges e;
        ASSERT_EQ(RK220K_FindRowEdges(c.row1, c.row2, c.mode, &e.first, &e.second, scan.record()),
                  TOLMARIX_OK);
        EXPECT_EQ(e.first, c.edge1);
        EXPECT_EQ(e.second, c.edge2);
    }
}

TEST(ColumnEdges, AreTheSecondBrightPixelFromTopAndBottom) {
    RawScan scan(10, 200);
    for (int y : {5, 7, 100, 190}) scan.at(2, y) = kBright;
    scan.at(4, 50) = kBright;
    struct Case {
        uint32_t column1, column2, mode;
        int32_t edge1, edge2;
    };
    const Case cases[] = {
        {2, 4, 1, 7, 0},  {2, 4, 2, 100, 0}, {4, 2, 1, 0, 7},
        {2, 2, 7, 0, 0},  {10, 2, 2, 0, 100},  // column 10 lies outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.column1 << ", " << c.column2 << " mode " << c.mode);
        Edges e;
        ASSERT_EQ(RK220K_FindColumnEdges(c.column1, c.column2, c.mode, &e.first, &e.second,
                                         scan.record()),
                  TOLMARIX_OK);
        EXPECT_EQ(e.first, c.edge1);
        EXPECT_EQ(e.second, c.edge2);
    }
}

TEST(EdgeFinders, WithoutDataAre24AndLeaveTheOutputs) {
    ScanImage empty{200, 200, 8, nullptr};
    Edges e;
    EXPECT_EQ(RK220K_FindRowEdges(1, 2, 1, &e.first, &e.second, &empty), TOLMARIX_BMP_NO_RECORD);
    EXPECT_EQ(RK220K_FindColumnEdges(1, 2, 1, &e.first, &e.second, &empty),
              TOLMARIX_BMP_NO_RECORD);
    EXPECT_EQ(e.first, -1);
    EXPECT_EQ(e.second, -1);
}

}  // namespace
}  // namespace tolmarix
