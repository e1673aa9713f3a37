#include "drivers/rk220k/skew_estimate.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "drivers/rk220k/angle_sets.h"
#include "drivers/rk220k/content_box.h"
#include "drivers/rk220k/edge_finders.h"
#include "drivers/rk220k/raw_rows.h"
#include "drivers/rk220k/skew_angle.h"

namespace tolmarix::rk220k {
namespace {

constexpr int32_t kLeastSide = 100;
constexpr uint32_t kStartEdge = 1;  // left edge of rows, top edge of columns
constexpr uint32_t kEndEdge = 2;    // right edge of rows, bottom edge of columns

struct Box {
    int32_t top = 0, bottom = 0, left = 0, right = 0;
};

// The content box, or 0, 0, 0, 0 when there is none.
Box ContentBoxOrZero(ScanImage* image) {
    Box box;
    RK220K_FindContentBox(image, &box.top, &box.bottom, &box.left, &box.right);
    return box;
}

// A span of the box along one axis, with its middle.
struct Span {
    int64_t low, high, length, mid;
};

Span SpanOf(int32_t a, int32_t b) {
    const int64_t low = std::min(a, b);
    const int64_t high = std::max(a, b);
    const int64_t length = high - low;
    return {low, high, length, low + length / 2};
}

int64_t Offset(const Span& s, int p) { return s.length * p / 200; }

enum class Axis { Rows, Columns };

// The signed angle of the edge through two rows (columns) i1 != i2. Through rows: the edge's
// columns, a rightward step as the rows go down positive, the degrees per raw row times the
// planes of a line. Through columns: the edge's rows, an upward step as the columns go right
// positive, divided by the planes (a raw row is a fraction of a line). The steep-slope value
// keeps its sign.
double MeasurePair(ScanImage* image, Axis axis, int64_t i1, int64_t i2, uint32_t mode,
                   int planes) {
    const auto find = axis == Axis::Rows ? RK220K_FindRowEdges : RK220K_FindColumnEdges;
    int32_t e1 = 0, e2 = 0;
    find(static_cast<uint32_t>(i1), static_cast<uint32_t>(i2), mode, &e1, &e2, image);
    const int64_t de = static_cast<int64_t>(e2) - e1;
    double a = RK220K_AngleFromSlope(static_cast<double>(std::llabs(de)) /
                                     static_cast<double>(std::llabs(i2 - i1)));
    if (axis == Axis::Rows) {
        if (a != kSteepSlope) a *= de >= 0 ? 1 : -1;
        return a * planes;
    }
    if (a != kSteepSlope) a *= de > 0 ? -1 : 1;
    return a / planes;
}

// The checks both estimates make first: 24, 23, or 0 to go on.
int CheckImage(const ScanImage* image) {
    if (image == nullptr || image->data == nullptr) return TOLMARIX_BMP_NO_RECORD;
    if (image->height < kLeastSide || image->width < kLeastSide) return TOLMARIX_BMP_DEPTH;
    return TOLMARIX_OK;
}

}  // namespace

int RK220K_EstimateSkew1(double* angle, ScanImage* image) {
    if (const int r = CheckImage(image); r != TOLMARIX_OK) return r;
    const int planes = PlaneFactor(*image);
    if (planes == 0) {  // every entry would be multiplied by 0
        *angle = 0.0;
        return TOLMARIX_OK;
    }
    const Box box = ContentBoxOrZero(image);
    const Span rows = SpanOf(box.top, box.bottom);

    // aa: the upper half's left edges and the lower half's right edges; bb the others. A pair's
    // rows lie symmetrically about a quarter point, from 40 % of the height apart to 16 %.
    AngleSet aa{}, bb{};
    for (int p = 10; p <= 34; ++p) {
        const int64_t d = Offset(rows, p);
        const int upper = p - 10, lower = p + 15;
        if (rows.low + d == rows.mid - d) continue;  // the whole step: its entries stay 0
        const auto measure = [&](int64_t r1, int64_t r2, uint32_t mode) {
            return MeasurePair(image, Axis::Rows, r1, r2, mode, planes);
        };
        aa[upper] = measure(rows.low + d, rows.mid - d, kStartEdge);
        bb[upper] = measure(rows.low + d, rows.mid - d, kEndEdge);
        if (rows.mid + d == rows.high - d) continue;
        bb[lower] = measure(rows.mid + d, rows.high - d, kStartEdge);
        aa[lower] = measure(rows.mid + d, rows.high - d, kEndEdge);
    }
    *angle = ChooseAngle(aa, bb, ChoiceRules::All);
    return TOLMARIX_OK;
}

int RK220K_EstimateSkew2(double* angle, ScanImage* image) {
    if (const int r = CheckImage(image); r != TOLMARIX_OK) return r;
    const int planes = PlaneFactor(*image);
    if (planes == 0) {  // the column pairs would divide by 0; the row pairs give 0
        *angle = 0.0;
        return TOLMARIX_OK;
    }
    const Box box = ContentBoxOrZero(image);
    const bool tall = std::abs(static_cast<int64_t>(box.bottom) - box.top) / 3 >
                      std::abs(static_cast<int64_t>(box.right) - box.left);
    const Span span = tall ? SpanOf(box.top, box.bottom) : SpanOf(box.left, box.right);
    const Axis axis = tall ? Axis::Rows : Axis::Columns;

    // Pairs always half the span apart: aa the left (top) edges, bb the right (bottom) ones.
    AngleSet aa{}, bb{};
    for (int p = 50; p <= 99; ++p) {
        const int64_t d = Offset(span, p);
        if (span.low + d == span.mid + d) continue;
        aa[p - 50] = MeasurePair(image, axis, span.low + d, span.mid + d, kStartEdge, planes);
        bb[p - 50] = MeasurePair(image, axis, span.low + d, span.mid + d, kEndEdge, planes);
    }
    *angle = ChooseAngle(aa, bb, tall ? ChoiceRules::SpreadOnly : ChoiceRules::All);
    return TOLMARIX_OK;
}

}  // namespace tolmarix::rk220k
