/*
 * Supplies what the RK220 family's operations need to act for the RK220G: a resolution row chosen
 * by motor speed, a treatment for front lines, and the kRk220gVariant record that ties these to
 * the driver's own entries. The choice for a scan is made once by Rk220gFrontLines and kept in the
 * caller's FrontLines, which TreatFrontLine then gets back as its context for the lines it treats.
 */
#include "drivers/rk220g/rk220g_variant.h"

#include <algorithm>
#include <array>

#include "core/connection_state.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_gray_options.h"
#include "drivers/rk220g/rk220g_shading.h"
#include "drivers/rk220g/rk220g_state.h"
#include "drivers/shared/block_stream.h"

namespace tolmarix::rk220g {
namespace {

constexpr std::array<int, 3> kResolutions{200, 158, 100};
constexpr uint16_t kFirstSpeed = 1;
constexpr uint16_t kLastSpeed = 10;

// LED brightness by resolution (200, 158, 100 DPI) and motor speed 1 to 10.
constexpr std::array<std::array<uint8_t, 10>, 3> kLed{{
    {88, 104, 128, 208, 216, 255, 255, 255, 255, 255},
    {72, 80, 104, 176, 184, 255, 255, 255, 255, 255},
    {52, 60, 64, 128, 128, 160, 180, 160, 160, 255},
}};

// The last return stands for 100 DPI: the caller has already matched the resolution against
// kResolutions.
std::array<int32_t, 2> Margins(int resolution, uint16_t speed) {
    if (resolution == 200) return {0, 320};
    if (resolution == 158) return {0, speed == 1 ? 384 : 256};
    return {0, 160};
}

// Edge columns cleared at each end of a front line: 24 of 1728, 12 of 864 at 100 DPI.
constexpr size_t kEdgeColumns = 24;

void TreatFrontLine(void* context, std::span<uint8_t> line) {
    const rk220::FrontLines& f = *static_cast<const rk220::FrontLines*>(context);
    // Correction has to precede the clearing, since on a 1728-pixel line it also changes columns
    // 16 to 23, which must end as zeros.
    if (f.correct) RK220G_CorrectLine(line, f.dpi, g_rk220g_shading.lines);
    // Half the line is the upper limit, so the two fills stay inside a short line: 10 pixels get 5
    // cleared from each end.
    const size_t edge = std::min(f.dpi == 100 ? kEdgeColumns / 2 : kEdgeColumns, line.size() / 2);
    std::fill_n(line.begin(), edge, uint8_t{0});
    std::fill_n(line.end() - static_cast<std::ptrdiff_t>(edge), edge, uint8_t{0});
}

}  // namespace

std::optional<rk220::ResolutionRow> Rk220gResolutionRow(const rk220::Rk220State& s,
                                                        int resolution) {
    const uint16_t speed = s.adc.Scan_motor_speed;
    // Keeps the index speed - 1 inside the ten entries of a kLed row.
    if (speed < kFirstSpeed || speed > kLastSpeed) return std::nullopt;
    for (size_t column = 0; column < kResolutions.size(); ++column) {
        if (kResolutions[column] != resolution) continue;
        // At 200 DPI and speed 3 this is kLed[0][2], brightness 128, with margins 0 and 320; at
        // 158 DPI and speed 1 it is 72 with 0 and 384.
        return rk220::ResolutionRow{speed, kLed[column][speed - kFirstSpeed],
                                    Margins(resolution, speed)};
    }
    return std::nullopt;
}

rk220::ReaderVariant Rk220gFrontLines(const rk220::Rk220State& s, rk220::FrontLines& lines) {
    const int bits = shared::BitsOfFormat(s.pixel_format);
    const bool b0 = (s.version_word & 1) != 0;
    const bool option = g_rk220g_gray_option0 != 0;
    // Resolution and correction are fixed here for the whole scan, so a later change of the option
    // does not switch treatment between lines.
    lines.dpi = g_imageDpi;
    lines.correct = option && ShadingUsable();
    rk220::ReaderVariant v;
    if (bits == 4 && !b0) return v;
    v.front_treatment = TreatFrontLine;
    // The variant keeps a bare pointer, so `lines` must outlive the scan that uses it.
    v.front_context = &lines;
    v.front_bits_high_first_always = bits == 1 && option;
    return v;
}

// The ADC calibration leaves the shading correction off: its values no longer fit the new gain
// and offset until a grey-option calibration (or the application) switches it on again.
const rk220::Variant kRk220gVariant{
    .resolution_row = Rk220gResolutionRow,
    .subversion_from = 0,
    .open_adc_speed = 1,
    .calibration_bad_side = TOLMARIX_NOT_SUPPORTED,
    .calibration_no_sheet = TOLMARIX_NO_SHEET,
    .set_image_dpi = RK220G_VQ_SetImageDPI,
    .eject = RK220G_VQ_Eject,
    .correction_off = [] { WriteGrayOption0(0); },
    .file_scan = rk220::FileScanForm::Raw,
    .front_lines = Rk220gFrontLines,
    .select_buffer_settings = false,
    .first_printing_version = 0,
};

}  // namespace tolmarix::rk220g
