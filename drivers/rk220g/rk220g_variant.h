// The RK220G's description as a variant of the RK220 family: its resolution table, chosen by the
// cached scan motor speed; an open that always asks for the sub-version byte and writes the ADC
// configuration back with ADC speed 1 on every firmware; its calibration's answers and its
// shading switch; scans to a file that write the raw lines instead of a BMP file; buffer scans
// that clear the sheet's edge columns of the front lines and, while grey option 0 is on, correct
// them with the shading model first; a select buffer scan that sends nothing first; and a print
// on every firmware it serves.
#pragma once

#include <optional>

#include "drivers/rk220/rk220_variant.h"

namespace tolmarix::rk220g {

// The row for 200, 158 or 100 DPI when the cached motor speed is 1 to 10: the line delay, that
// speed sent again, the LED brightness of the table and the margin pair. No row for any other
// speed (3400 at load among them): the resolution then goes out with the margin pair as it
// stands.
std::optional<rk220::ResolutionRow> Rk220gResolutionRow(const rk220::Rk220State& s,
                                                        int resolution);

// The treatment of a buffer scan's front lines, decided from the driver's state when the scan
// begins and kept in `lines`. At 8 bits, at 4 bits with bit 0 of the version word (B0) set, and
// at 1 bit: corrected while grey option 0 is on (and the model is usable), then the edge columns
// cleared (0-23 and 1704-1727 of 1728 pixels, 0-11 and 852-863 of 864 at 100 DPI). At 4 bits
// with B0 clear: as they came. At 1 bit with grey option 0 on, packed leftmost pixel in the high
// bit whatever B0. The back side is never treated.
rk220::ReaderVariant Rk220gFrontLines(const rk220::Rk220State& s, rk220::FrontLines& lines);

extern const rk220::Variant kRk220gVariant;

}  // namespace tolmarix::rk220g
