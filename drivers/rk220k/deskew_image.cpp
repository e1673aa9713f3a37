/*
 * Hands out the stored deskew image by colour mode, and straightens BMP files through the same
 * two-pass deskew. Both paths meet in the shared deskew angle: a file deskew overwrites it, and
 * the next request for the stored image reports that value. Each exported entry only forwards to
 * its worker, adding the current settings where they are needed.
 */
#include "drivers/rk220k/deskew_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "drivers/rk220k/colour_bmp.h"
#include "drivers/rk220k/colour_planes.h"
#include "drivers/rk220k/deskew.h"
#include "drivers/rk220k/deskew_state.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk220k/rk220k_state.h"
#include "drivers/rk220k/skew_estimate.h"
#include "drivers/rk220k/stored_deskew_image.h"
#include "drivers/rk220k/three_colour.h"

namespace tolmarix::rk220k {
namespace {

// The null test lets callers leave out the second record.
void SetGeometry(ScanImage* record, const StoredDeskewImage& stored) {
    if (record == nullptr) return;
    record->width = stored.width;
    record->height = stored.height;
    record->bits = stored.bits;
}

// A record that receives lines reports how many.
void SetLines(ScanImage* record, int64_t lines) {
    if (record != nullptr) record->height = static_cast<int32_t>(lines);
}

void WriteFirstTurn(const ScanImage& image) { SaveGreyBmp(kFirstTurnPicture, &image); }
void WriteLastTurn(const ScanImage& image) { SaveGreyBmp(kLastTurnPicture, &image); }

}  // namespace

int GetDeskewImage(const ColourImageSettings& settings, ScanImage* first, ScanImage* second,
                   double* angle) {
    // Tested before anything is written, so a refused call leaves both records and the angle as
    // they were.
    if (first == nullptr || angle == nullptr) return TOLMARIX_OUT_OF_RANGE;
    *angle = g_rk220k_deskew.deskew_angle;
    const StoredDeskewImage& stored = TheStoredDeskewImage();
    SetGeometry(first, stored);
    SetGeometry(second, stored);
    const auto layout = LayoutOf(settings.scan_color);
    // Without stored data, a positive width or a known layout the call still succeeds, with the
    // angle and geometry filled in but no pixels. The width test also keeps the division below
    // from dividing by zero.
    if (stored.data == nullptr || stored.width <= 0 || !layout) return TOLMARIX_OK;

    const auto width = static_cast<uint32_t>(stored.width);
    // Whole rows only: 5500 bytes at width 1000 give 5 rows, from which a two-plane mode gets 2
    // lines, the fifth row left out.
    const auto rows = static_cast<int64_t>(stored.bytes / width);
    // Mode 0 hands out rows as they are; two-plane modes take two rows a line.
    const int64_t lines =
        std::min<int64_t>(stored.height, layout->rows_per_line == 2 ? rows / 2 : rows);
    if (lines <= 0) return TOLMARIX_OK;
    const uint8_t* data = stored.data.get();
    if (layout->rows_per_line == 3) {
        SetLines(first, lines);
        // The line count is reported even when the record has no buffer; only the copy is skipped.
        if (first->data != nullptr) std::memcpy(first->data, data, static_cast<size_t>(lines) * width);
    } else if (layout->rows_per_line == 2 && stored.bits == kThreeColourBits) {
        SetLines(first, lines);
        if (first->data != nullptr) PackThreeColour(data, width, lines, first->data);
    } else {
        SetLines(first, lines);
        // A layout without a second channel leaves the second record at the stored height set
        // earlier.
        if (layout->second_channel >= 0) SetLines(second, lines);
        SeparatePlanes(data, width, lines, *layout, settings, first, second);
    }
    return TOLMARIX_OK;
}

int DeskewFile(const char* path) {
    ScanImage image{0, 0, 0, nullptr};
    RK220K_LoadBmp(&image, path);  // a file that does not load leaves no data: 24 below
    const int result = TwoPassDeskew(image, {RK220K_EstimateSkew1, RK220K_EstimateSkew2,
                                             RotationFor(image.bits), WriteFirstTurn,
                                             WriteLastTurn});
    // Reached on success and failure alike; free accepts a null pointer, so a file that gave no
    // data needs no separate path.
    std::free(image.data);
    return result;
}

int RK220K_VQ_GetDeskewImage(ScanImage* first, ScanImage* second, double* angle) {
    return GetDeskewImage(RK220K_ColourImageSettings(), first, second, angle);
}

int RK220K_VQ_DeskewFile(const char* fileName) { return DeskewFile(fileName); }

}  // namespace tolmarix::rk220k
