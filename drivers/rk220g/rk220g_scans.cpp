/*
 * Supplies the hooks through which the family's scan readers treat front lines and fill a raw
 * image. FrontLines::variant samples resolution, grey option and shading state once, and
 * TreatFrontLine applies that decision to each line it is given. The hooks keep pointers to their
 * FrontLines or RawFileScan object, which must stay alive and in place while they are in use.
 */
#include "drivers/rk220g/rk220g_scans.h"

#include <algorithm>

#include "core/connection_state.h"
#include "drivers/rk220/rk220_raw_readers.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/shared/block_stream.h"

namespace tolmarix::rk220g {
namespace {

// Edge columns cleared at each end of a front line: 24 of 1728, 12 of 864 at 100 DPI.
constexpr size_t kEdgeColumns = 24;

void TreatFrontLine(void* context, std::span<uint8_t> line) {
    const FrontLines& f = *static_cast<const FrontLines*>(context);
    if (f.correct) RK220G_CorrectLine(line, f.dpi, g_rk220g_shading.lines);
    // Half the line is the cap, so both fills stay inside a short one: 20 bytes give an edge of
    // 10. Clearing after the correction leaves the edges 0 whatever it produced.
    const size_t edge = std::min(f.dpi == 100 ? kEdgeColumns / 2 : kEdgeColumns, line.size() / 2);
    std::fill_n(line.begin(), edge, uint8_t{0});
    std::fill_n(line.end() - static_cast<std::ptrdiff_t>(edge), edge, uint8_t{0});
}

}  // namespace

rk220::ReaderVariant FrontLines::variant(const rk220::Rk220State& s) {
    const int bits = shared::BitsOfFormat(s.pixel_format);
    const bool b0 = (s.version_word & 1) != 0;
    const bool option = g_rk220g_gray_option0 != 0;
    dpi = g_imageDpi;
    correct = option && ShadingUsable();
    rk220::ReaderVariant v;
    // Here the default variant carries no treatment, so lines are neither corrected nor cleared at
    // the edges, even when correct is true.
    if (bits == 4 && !b0) return v;
    v.front_treatment = TreatFrontLine;
    v.front_context = this;
    v.front_bits_high_first_always = bits == 1 && option;
    return v;
}

rk220::FileScanOutput RawFileScan::output() {
    // Geometry is worked out when the callback runs, so pixel format and line number must be set
    // by then.
    return {[this](int sides) {
                const rk220::Rk220State& s = g_rk220g;
                const shared::BlockGeometry g =
                    rk220::StreamGeometry(rk220::kScanWidth, s.pixel_format, sides, s);
                return rk220::PrepareRawImage(raw, g.line_bytes, s.line_number, sides);
            },
            [this](const char* path) { return rk220::ReadRawImageFile(raw, path); }};
}

}  // namespace tolmarix::rk220g
