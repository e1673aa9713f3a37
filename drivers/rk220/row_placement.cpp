/*
 * Decides where each arriving scan line goes in the image and writes it there. One of the plan
 * functions first turns the scan's options into an ImagePlan, PlaceLine then uses that plan for
 * each line, and SettleRows closes the gaps once the number of lines is known. The record must
 * have room for the expected lines of every side from the start, because rows are addressed as if
 * all of them will come.
 */
#include "drivers/rk220/row_placement.h"

#include <cstring>

#include "core/scan_image.h"

namespace tolmarix::rk220 {
namespace {

// The first row of a side's run when the image has `rows` lines per side.
int64_t RunStart(const SidePlan& side, int32_t rows) {
    // Widened before the multiplication, so the row numbers and the byte offsets built from them
    // are 64-bit.
    return static_cast<int64_t>(side.run) * rows;
}

uint32_t Stride(int32_t width, int bits) {
    return static_cast<uint32_t>(ScanImageStride(width, bits));
}

}  // namespace

ImagePlan EightBitPlan(int bits, bool b0, const uint8_t threshold[2], int sides,
                       uint32_t line_bytes, int32_t expected) {
    ImagePlan plan;
    plan.bits = bits;
    // These lines arrive with one byte per pixel, so their byte count is also the pixel width;
    // only the stride depends on the depth.
    plan.width = static_cast<int32_t>(line_bytes);
    plan.stride = Stride(plan.width, bits);
    plan.line_bytes = line_bytes;
    plan.sides = sides;
    plan.expected = expected;
    const shared::PackOrder order = b0 ? shared::PackOrder::HighFirst : shared::PackOrder::LowFirst;
    plan.side[0] = {.run = 0, .order = order, .threshold = threshold[0]};
    plan.side[1] = {.run = 1, .upside_down = bits == 8 || b0, .order = order,
                    .threshold = threshold[1]};
    return plan;
}

ImagePlan PackedPlan(int bits, int rotate, bool halve, int sides, uint32_t line_bytes,
                     int32_t width, int32_t expected) {
    ImagePlan plan = UnchangedPlan(bits, halve, line_bytes, width, expected);
    plan.sides = sides;
    if (rotate == 180) {
        // With one side this is run 0, so a lone front still begins at the top of the record; with
        // two sides it is run 1.
        plan.side[0] = {.run = sides - 1, .upside_down = true, .work = LineWork::BitSwap};
        plan.side[1] = {.run = 0, .upside_down = true, .work = LineWork::ByteReverse};
    } else {
        plan.side[0] = {.run = 0, .work = LineWork::ByteReverse};
        plan.side[1] = {.run = 1, .work = LineWork::BitSwap};
    }
    return plan;
}

ImagePlan UnchangedPlan(int bits, bool halve, uint32_t line_bytes, int32_t width,
                        int32_t expected) {
    ImagePlan plan;
    plan.bits = bits;
    plan.width = width;
    plan.stride = Stride(width, bits);
    plan.line_bytes = line_bytes;
    plan.halve = halve;
    plan.expected = expected;
    plan.side[0] = {.run = 0, .work = LineWork::Copy};
    return plan;
}

void PlaceLine(const ImagePlan& plan, int side, int32_t k, const uint8_t* line,
               std::span<uint8_t> scratch, ScanImage& record) {
    const SidePlan& s = plan.side[side];
    const int64_t row =
        RunStart(s, plan.expected) + (s.upside_down ? plan.expected - 1 - k : k);
    const std::span<uint8_t> out{record.data + row * plan.stride, plan.stride};
    std::span<const uint8_t> in{line, plan.line_bytes};
    if (plan.halve) {
        const std::span<uint8_t> half = scratch.first(plan.line_bytes / 2);
        shared::HalveRow(in, half, plan.bits);
        in = half;
    } else if (s.treatment != nullptr) {
        // The treatment works in place, so it gets a copy and the caller's line stays as it came.
        // A halved line never reaches this branch.
        const std::span<uint8_t> copy = scratch.first(in.size());
        std::memcpy(copy.data(), in.data(), in.size());
        s.treatment(s.context, copy);
        in = copy;
    }
    switch (s.work) {
        case LineWork::Pack:
            if (plan.bits == 4) {
                shared::PackNibbles(in, out, s.order);
                // The packers clear the rest of the row themselves, so they skip the clearing at
                // the end.
                return;
            }
            if (plan.bits == 1) {
                shared::PackBits(in, out, s.threshold, s.order);
                return;
            }
            std::memcpy(out.data(), in.data(), std::min(in.size(), out.size()));
            break;
        case LineWork::ByteReverse: shared::ByteReversedRow(in, out); break;
        case LineWork::BitSwap: shared::BitSwappedRow(in, out, plan.bits); break;
        case LineWork::Copy:
            std::memcpy(out.data(), in.data(), std::min(in.size(), out.size()));
            break;
    }
    // A line shorter than the row leaves a tail, which would otherwise keep whatever the record's
    // memory held.
    const size_t n = std::min(in.size(), out.size());
    std::memset(out.data() + n, 0, out.size() - n);
}

// Call this once per image, with `rows` from 0 to `expected`: it looks for the rows where
// PlaceLine put them, and after a move they are no longer there.
void SettleRows(const ImagePlan& plan, int32_t rows, ScanImage& record) {
    record.width = plan.width;
    record.height = rows;
    record.bits = plan.bits;
    if (rows == plan.expected || rows == 0) return;
    // Runs move only toward the start of the record: the first run first, so that it never
    // lands on rows of the second that have yet to move.
    for (int run = 0; run < plan.sides; ++run)
        for (int side = 0; side < plan.sides; ++side) {
            const SidePlan& s = plan.side[side];
            if (s.run != run) continue;
            // Upside-down lines fill their run from the bottom, so the rows that arrived are its
            // last ones. With 90 of 100 lines, such a side in run 1 moves from row 110 to row 90;
            // the two ranges overlap, hence memmove.
            const int64_t from =
                RunStart(s, plan.expected) + (s.upside_down ? plan.expected - rows : 0);
            const int64_t to = RunStart(s, rows);
            std::memmove(record.data + to * plan.stride, record.data + from * plan.stride,
                         static_cast<size_t>(rows) * plan.stride);
        }
}

}  // namespace tolmarix::rk220
