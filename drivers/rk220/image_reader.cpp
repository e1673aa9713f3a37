/*
 * Sizes the storage for a scan, turns the scan's settings into a placement plan, and runs the
 * block stream through it. The three read functions share one loop and differ in the plan they
 * hand it. Storage must have been allocated with the same settings first, because the loop takes
 * the block layout and expected line count from there. Lines go straight from the block to their
 * rows in the record, with one scratch line between.
 */
#include "drivers/rk220/image_reader.h"

#include <cstring>

#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220 {
namespace {

// Just packed lines are halved by the host at 100 DPI; for 8-bit lines the plan takes the line
// length from the geometry as it is.
bool Halved(const shared::BlockGeometry& g, int dpi) { return g.kind == shared::LineKind::Packed && dpi == 100; }

ImagePlan PlanOf(const ImageReadInputs& in, const ReaderVariant& variant, const shared::BlockGeometry& g,
                 int32_t expected) {
    const int bits = shared::BitsOfFormat(in.format_code);
    if (g.kind == shared::LineKind::Packed) {
        const bool halve = Halved(g, in.dpi);
        return PackedPlan(bits, in.rotate, halve, g.sides, g.line_bytes,
                          halve ? in.width / 2 : in.width, expected);
    }
    ImagePlan plan = EightBitPlan(bits, in.b0, in.threshold, g.sides, g.line_bytes, expected);
    // A variant changes side 0, the front; the back keeps what the common plan gave it.
    plan.side[0].treatment = variant.front_treatment;
    plan.side[0].context = variant.front_context;
    if (variant.front_bits_high_first_always) plan.side[0].order = shared::PackOrder::HighFirst;
    return plan;
}

}  // namespace

bool AllocateImageRead(const ImageReadInputs& in, int32_t height, ImageReadStorage& s) {
    const shared::BlockGeometry g = shared::GeometryOf(shared::LineKindOf(in.version_byte), in.dpi,
                                       shared::BitsOfFormat(in.format_code), in.width, in.two_sided ? 2 : 1);
    return AllocateBlockStorage(g, shared::ExpectedLines(in.lines, height), s);
}

bool AllocateBlockStorage(const shared::BlockGeometry& geometry, int32_t expected_lines,
                          ImageReadStorage& s) {
    // Geometry and line count are set even when an allocation then fails, so after false the
    // storage must not be read into.
    s.geometry = geometry;
    s.expected_lines = expected_lines;
    s.block = shared::AllocateWorkingStorage(s.geometry.block_bytes);
    s.line = shared::AllocateWorkingStorage(s.geometry.line_bytes);
    if (!s.block || !s.line) return false;
    std::memset(s.block.get(), 0, s.geometry.block_bytes);
    return true;
}

shared::StreamResult ReadPlanned(const ImagePlan& plan, std::optional<uint32_t> block_limit,
                 ImageReadStorage& storage, const shared::BlockSource& source, ScanImage& record) {
    const shared::BlockGeometry& g = storage.geometry;
    const std::span<uint8_t> scratch{storage.line.get(), g.line_bytes};
    int32_t placed = 0;  // lines per side so far
    auto place = [&](const uint8_t* block) {
        for (int side = 0; side < g.sides; ++side) {
            const uint8_t* lines = block + shared::kBlockStatusBytes + side * g.side_bytes;
            for (int32_t k = 0; k < shared::kBlockLines; ++k)
                PlaceLine(plan, side, placed + k, lines + k * g.line_bytes, scratch, record);
        }
        placed += shared::kBlockLines;
    };
    const shared::StreamResult r =
        shared::ReadBlockStream(source, {g.block_bytes, storage.expected_lines, block_limit}, place);
    // Must come after the stream, since the number of lines that arrived is not known until then
    // and the runs are settled by it.
    SettleRows(plan, r.lines, record);
    return r;
}

shared::StreamResult ReadImage(const ImageReadInputs& in, const ReaderVariant& variant,
                       ImageReadStorage& storage, const shared::BlockSource& source, ScanImage& record) {
    return ReadPlanned(PlanOf(in, variant, storage.geometry, storage.expected_lines), std::nullopt,
                storage, source, record);
}

void ReadSideImage(const ImageReadInputs& in, std::optional<uint32_t> block_limit,
                   ImageReadStorage& storage, const shared::BlockSource& source, ScanImage& record) {
    const shared::BlockGeometry& g = storage.geometry;
    // The resolution alone decides here, because this protocol belongs to packed firmware. A
    // 1728-pixel line becomes 864 pixels at 100 DPI.
    const bool halve = in.dpi == 100;
    const ImagePlan plan = UnchangedPlan(shared::BitsOfFormat(in.format_code), halve, g.line_bytes,
                                         halve ? in.width / 2 : in.width, storage.expected_lines);
    ReadPlanned(plan, block_limit, storage, source, record);
}

}  // namespace tolmarix::rk220
