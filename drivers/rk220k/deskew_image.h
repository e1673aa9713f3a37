// The deskewed images handed out: the stored deskew image of the last select scan, converted
// for the current colour mode, and a BMP file straightened with its turns written as pictures.
// Their entries (rk220k_entries.h) stand beside them and pass the driver's current settings.
#pragma once

#include "drivers/rk220k/colour_image_settings.h"
#include "tolmarix.h"

namespace tolmarix::rk220k {

// The pictures of a file deskew, in the current directory: after the first turn, and at the end.
inline constexpr char kFirstTurnPicture[] = "rotate1.bmp";
inline constexpr char kLastTurnPicture[] = "rotate2.bmp";

// The angle of the last deskew, and the stored image's width, height and bits given to both
// records (`second` may be null); then its data by the colour mode: mode 0 the rows as they are;
// modes 1 to 3 at 16 bits the three-colour image into `first`, at 8, 4 and 1 bits the even rows
// into `first` and the odd into `second` (at 1 bit with the mode's thresholds); modes 4 to 6
// every row into `first`. A record receives no more lines than the stored rows hold for the
// mode, and reports the lines it received; the records' data must hold what a select scan of
// the mode delivers. 0; 8 without `first` or `angle`.
int GetDeskewImage(const ColourImageSettings& settings, ScanImage* first, ScanImage* second,
                   double* angle);

// A 1-, 4- or 8-bit BMP file deskewed in two passes, the angle kept for VQ_GetDeskewImage; the
// picture after the first turn written as rotate1.bmp and the result as rotate2.bmp (grey
// files; nothing when the file needs no turn). The file itself is not changed, nor is the
// colour mode. 0; 24 when the file does not load; 23 under 100 × 100 pixels; or a turn's
// failure. A 4- or 1-bit file is measured as straight.
int DeskewFile(const char* path);

}  // namespace tolmarix::rk220k
