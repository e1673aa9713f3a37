// Rotation of raw line data about its centre: where each output pixel comes from, the planes
// moving together, and images of any size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bench/reference/rotation_reference.h"
#include "core/cpu_features.h"
#include "drivers/rk220k/rotation.h"
#include "drivers/shared/working_storage.h"
#include "tests/drivers/rk220k_deskew/synthetic_scan.h"
#include "tests/support/test_bytes.h"

namespace tolmarix {
namespace {

using rk220k::RK220K_RotatePlane1;
using rk220k::RK220K_RotatePlanes2;
using rk220k::RK220K_RotatePlanes3;
using rk220k::Rotation;
using testing::RawScan;

struct Member {
    const char* name;
    Rotation rotate;
    int planes;
    Rotation every_pixel_on_its_own;  // the same tests, made and copied pixel by pixel
};
const Member kMembers[] = {{"three planes", RK220K_RotatePlanes3, 3, reference::RotatePlanes3},
                           {"two planes", RK220K_RotatePlanes2, 2, reference::RotatePlanes2},
                           {"one plane", RK220K_RotatePlane1, 1, reference::RotatePlane1}};
const Member kRounding[] = {kMembers[1], kMembers[2]};

// Every byte different from its neighbours and none 0, each plane of a line its own values.
RawScan Numbered(int width, int rows) {
    RawScan scan(width, rows);
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x) scan.at(x, r) = static_cast<uint8_t>(1 + (x * 7 + r * 31) % 251);
    return scan;
}

// Plane p of line `line` at column x.
uint8_t At(const RawScan& scan, const Member& m, int x, int line, int p) {
    return scan.at(x, line * m.planes + p);
}

TEST(Rotation, WithoutDataIs24) {
    for (const auto& m : kMembers) {
        ScanImage empty{10, 12, 8, nullptr};
        EXPECT_EQ(m.rotate(1.0, &empty), TOLMARIX_BMP_NO_RECORD) << m.name;
        EXPECT_EQ(m.rotate(1.0, nullptr), TOLMARIX_BMP_NO_RECORD) << m.name;
    }
}

TEST(Rotation, ByZeroChangesNothing) {
    for (const auto& m : kMembers) {
        RawScan scan = Numbered(11, 13);
        const auto before = scan.pixels();
        EXPECT_EQ(m.rotate(0.0, scan.record()), TOLMARIX_OK) << m.name;
        EXPECT_EQ(scan.pixels(), before) << m.name;
    }
}

// By 0.001 degrees every source position lies within a few hundred-thousandths of the output
// position: the rounding members keep every pixel, and the last column, which always counts as
// outside, becomes 0.
TEST(Rotation, ByATinyAngleRoundingMembersKeepEveryPixelButTheLastColumn) {
    for (const auto& m : kRounding) {
        SCOPED_TRACE(m.name);
        RawScan scan = Numbered(10, 6 * m.planes);
        const RawScan before = scan;
        ASSERT_EQ(m.rotate(0.001, scan.record()), TOLMARIX_OK);
        for (int r = 0; r < scan.rows(); ++r)
            for (int x = 0; x < scan.width(); ++x)
                EXPECT_EQ(scan.at(x, r), x == 9 ? 0 : before.at(x, r)) << x << ", " << r;
    }
}

// The three-plane member truncates toward zero: a position just left of (or above) a pixel
// takes the one before it, while one just left of 0 still counts as 0. By 0.001 degrees on
// 10 columns and 6 lines (centre column 5, line 3), the upper lines take the column to the
// left, the columns right of the centre take the line above, and only where a line's
// position stays at 9 does the last column go dark.
TEST(Rotation, ThreePlanesTruncateTowardZero) {
    const Member& m = kMembers[0];
    RawScan scan = Numbered(10, 18);
    const RawScan before = scan;
    ASSERT_EQ(m.rotate(0.001, scan.record()), TOLMARIX_OK);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            const int ix = y < 3 && x > 0 ? x - 1 : x;
            const int iy = x > 5 && y > 0 ? y - 1 : y;
            for (int p = 0; p < 3; ++p) {
                SCOPED_TRACE(::testing::Message() << "line " << y << ", column " << x);
                EXPECT_EQ(At(scan, m, x, y, p), ix == 9 ? 0 : At(before, m, ix, iy, p));
            }
        }
    EXPECT_EQ(At(scan, m, 1, 0, 0), At(before, m, 0, 0, 0));
}

// By 90 degrees the sine is 1 and the cosine a few hundred-millionths: output (x, y) takes
// source column y - cy + cx and line cy - x + cx. On 10 columns and 6 lines (cx 5, cy 3) that is
// column y + 2 of line 8 - x, for x from 3 to 8. Column 9 lands on line -1, and -1 + 0.5
// truncated toward zero is line 0; columns 0 to 2 lie below the last line.
TEST(Rotation, ByNinetyDegreesTurnsTheLinesIntoColumns) {
    for (const auto& m : kRounding) {
        SCOPED_TRACE(m.name);
        RawScan scan = Numbered(10, 6 * m.planes);
        const RawScan before = scan;
        ASSERT_EQ(m.rotate(90.0, scan.record()), TOLMARIX_OK);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x)
                for (int p = 0; p < m.planes; ++p) {
                    SCOPED_TRACE(::testing::Message() << "line " << y << ", column " << x);
                    const int line = x == 9 ? 0 : 8 - x;
                    EXPECT_EQ(At(scan, m, x, y, p), x >= 3 ? At(before, m, y + 2, line, p) : 0);
                }
    }
}

TEST(Rotation, LeavesRowsAfterTheLastWholeLine) {
    for (const auto& m : kMembers) {
        SCOPED_TRACE(m.name);
        RawScan scan = Numbered(10, 6 * m.planes + m.planes - 1);
        const RawScan before = scan;
        ASSERT_EQ(m.rotate(30.0, scan.record()), TOLMARIX_OK);
        for (int r = 6 * m.planes; r < scan.rows(); ++r)
            for (int x = 0; x < 10; ++x) EXPECT_EQ(scan.at(x, r), before.at(x, r));
    }
}

TEST(Rotation, OfTinyImagesStaysInside) {
    struct Case {
        int width, rows;
    };
    const Case cases[] = {{1, 3}, {1, 1}, {2, 6}, {3, 2}, {0, 6}, {5, 0}, {-4, 6}};
    for (const auto& m : kMembers)
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << m.name << ", " << c.width << " x " << c.rows);
            std::vector<uint8_t> pixels(
                static_cast<size_t>(std::max(c.width, 0) * std::max(c.rows, 0)) + 1, 9);
            ScanImage image{c.width, c.rows, 8, pixels.data()};
            EXPECT_EQ(m.rotate(10.0, &image), TOLMARIX_OK);
            if (c.width == 1 && c.rows >= m.planes) {
                // One column is the last column: all of it outside.
                for (int r = 0; r < c.rows / m.planes * m.planes; ++r) EXPECT_EQ(pixels[r], 0);
            }
        }
}

// An angle that is not a number puts every source position outside; no position is turned
// into an integer it cannot be.
TEST(Rotation, ByAnAngleThatIsNotANumberDarkensEveryLine) {
    for (const double angle : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1e300}) {
        for (const auto& m : kMembers) {
            SCOPED_TRACE(::testing::Message() << m.name << ", " << angle);
            RawScan scan = Numbered(8, 4 * m.planes);
            ASSERT_EQ(m.rotate(angle, scan.record()), TOLMARIX_OK);
            for (const uint8_t v : scan.pixels()) EXPECT_EQ(v, 0);
        }
    }
}

// Wider than 2000 columns and longer than 10000 lines: every table entry the rotation reads is
// one it wrote (the sanitizer sees any other), and the tiny angle keeps the pixels.
TEST(Rotation, ServesImagesOfAnySize) {
    struct Case {
        int width, lines;
    };
    for (const Case c : {Case{2100, 7}, Case{6, 10050}}) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.lines);
        RawScan scan = Numbered(c.width, c.lines);
        const RawScan before = scan;
        ASSERT_EQ(RK220K_RotatePlane1(0.001, scan.record()), TOLMARIX_OK);
        int moved = 0;
        for (int r = 0; r < c.lines; ++r)
            for (int x = 0; x + 1 < c.width; ++x) moved += scan.at(x, r) != before.at(x, r);
        EXPECT_EQ(moved, 0);
    }
}

// Turning a centred square by an angle and back leaves it where it was: to within half a pixel
// where positions are rounded; truncation moves it by up to a pixel per turn.
TEST(Rotation, ThereAndBackKeepsACentredSquareInPlace) {
    for (const auto& m : kMembers) {
        SCOPED_TRACE(m.name);
        RawScan scan = testing::TurnedSheet(200, 160, m.planes == 3 ? 24 : m.planes == 2 ? 16 : 8,
                                            60, 60, 0.0);
        auto centroid = [&](double& cx, double& cy) {
            double n = 0;
            cx = cy = 0;
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 200; ++x)
                    if (At(scan, m, x, y, 0) == testing::kBright) {
                        cx += x;
                        cy += y;
                        n += 1;
                    }
            cx /= n;
            cy /= n;
        };
        double x0, y0, x1, y1;
        centroid(x0, y0);
        ASSERT_EQ(m.rotate(17.0, scan.record()), TOLMARIX_OK);
        ASSERT_EQ(m.rotate(-17.0, scan.record()), TOLMARIX_OK);
        centroid(x1, y1);
        const double tolerance = m.planes == 3 ? 1.5 : 0.5;
        EXPECT_NEAR(x1, x0, tolerance);
        EXPECT_NEAR(y1, y0, tolerance);
    }
}

// Random pixels of `lines` lines turned by the member and pixel by pixel by the same tests; both
// answer 0 and give the same bytes.
void ExpectTurnedAsEveryPixelsOwnTestsSay(const Member& m, int width, int lines, double angle,
                                          uint32_t seed) {
    const auto pixels =
        testing::RandomBytes(static_cast<size_t>(width) * lines * m.planes, seed);
    auto ours = pixels, theirs = pixels;
    ScanImage a{width, lines * m.planes, 8, ours.data()};
    ScanImage b{width, lines * m.planes, 8, theirs.data()};
    ASSERT_EQ(m.rotate(angle, &a), TOLMARIX_OK);
    ASSERT_EQ(m.every_pixel_on_its_own(angle, &b), TOLMARIX_OK);
    ASSERT_EQ(ours, theirs);
}

// Both the plain path and, where the processor has them, the one with vector instructions.
template <class Each>
void OnEveryPath(Each each) {
    for (const bool vectors : {false, true}) {
        AllowAvx2ForTests(vectors);
        SCOPED_TRACE(vectors ? "vector path" : "plain path");
        each();
    }
    AllowAvx2ForTests(true);
}

// The rotation copies runs and blocks of pixels that lie side by side in up to a few source
// lines, found where the position tests change their answer, and goes pixel by pixel at large
// angles. At every angle, small and large, of either sign, and at angles whose positions land
// on or a hair off whole pixels (90, 180 degrees), on images of odd and even sizes, each pixel
// is the one its own tests pick.
TEST(Rotation, EveryPixelIsTheOneItsOwnPositionTestsPickAtEveryAngle) {
    const double angles[] = {0.001, -0.001, 1e-4, 1e-30, 1e-300, 0.01,  0.4,   -0.4, 1.7,
                             -1.7,  3.0,    4.0,  -4.5,  5.0,    10.0,  30.0,  44.9, 45.0,
                             60.0,  89.9,   90.0, 90.1,  135.0,  180.0, -135., 270., 359.9,
                             1000., -3e4};
    struct Size {
        int width, lines;
    };
    const Size sizes[] = {{1, 1}, {2, 3}, {7, 5}, {9, 9}, {64, 40}, {101, 77}, {333, 2}, {3, 201}};
    uint32_t seed = 1;
    OnEveryPath([&] {
        for (const auto& m : kMembers)
            for (const Size size : sizes)
                for (const double angle : angles) {
                    SCOPED_TRACE(::testing::Message() << m.name << ", " << size.width << " x "
                                                      << size.lines << ", " << angle);
                    ExpectTurnedAsEveryPixelsOwnTestsSay(m, size.width, size.lines, angle, ++seed);
                }
    });
}

// A scan's size, at the angles a deskew turns by.
TEST(Rotation, ASheetSizedScanIsTurnedAsEveryPixelsOwnTestsSay) {
    OnEveryPath([] {
        for (const auto& m : kMembers)
            for (const double angle : {1.7, -0.3, 4.0}) {
                SCOPED_TRACE(::testing::Message() << m.name << ", " << angle);
                ExpectTurnedAsEveryPixelsOwnTestsSay(m, 1728, 300, angle, 77);
            }
    });
}

// The image is turned in place, keeping copies of the source lines it still has to read: when
// that memory cannot be had, the rotation answers 99 before it changes anything.
TEST(Rotation, WithoutMemoryForItsWorkAnswers99AndChangesNothing) {
    shared::LimitWorkingStorageForTests(1);
    for (const auto& m : kMembers) {
        SCOPED_TRACE(m.name);
        RawScan scan = Numbered(120, 90 * m.planes);
        const auto before = scan.pixels();
        EXPECT_EQ(m.rotate(2.0, scan.record()), TOLMARIX_FAILURE);
        EXPECT_EQ(scan.pixels(), before);
    }
    shared::LimitWorkingStorageForTests(0);
}

TEST(Rotation, MemberForADepth) {
    EXPECT_EQ(rk220k::RotationFor(24), RK220K_RotatePlanes3);
    EXPECT_EQ(rk220k::RotationFor(16), RK220K_RotatePlanes2);
    for (const int depth : {8, 4, 1, 32, 0}) EXPECT_EQ(rk220k::RotationFor(depth), RK220K_RotatePlane1);
}

}  // namespace
}  // namespace tolmarix
