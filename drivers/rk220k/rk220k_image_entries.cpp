// The colour driver's image entries: the stored deskew image, the file deskew and the BMP files.
#include "drivers/rk220k/colour_bmp.h"
#include "drivers/rk220k/colour_image_settings.h"
#include "drivers/rk220k/deskew_image.h"
#include "drivers/rk220k/rk220k_entries.h"

namespace tolmarix::rk220k {

int RK220K_VQ_GetDeskewImage(ScanImage* first, ScanImage* second, double* angle) {
    return GetDeskewImage(RK220K_ColourImageSettings(), first, second, angle);
}

int RK220K_VQ_DeskewFile(const char* fileName) { return DeskewFile(fileName); }

int RK220K_VQ_SaveBMP(const char* fileName, ScanImage* image) {
    return SaveColourBmp(fileName, image, RK220K_ColourImageSettings());
}

int RK220K_VQ_SaveBMP16(const char* fileName, ScanImage* image) {
    return SaveThreeColourBmp(fileName, image, RK220K_ColourImageSettings());
}

}  // namespace tolmarix::rk220k
