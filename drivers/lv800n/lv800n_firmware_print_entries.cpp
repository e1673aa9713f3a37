// The LV800N's entries for the firmware update and the print head.
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_firmware_update.h"
#include "drivers/lv800n/lv800n_print.h"

namespace tolmarix::lv800n {

int LV800N_VQ_FirmwareUpdate(const char* path) { return LV800N_FirmwareUpdate(path, g_lv800n); }

int LV800N_SaveTPHImage0(const char* path) { return LV800N_StoreImage0(path, g_lv800n); }

int LV800N_SaveTPHImage1(const char* path, uint32_t* height) {
    return LV800N_StoreImage1(path, height, g_lv800n);
}

int LV800N_VQ_TPHPrint(int image, int length) { return LV800N_TPHPrint(image, length, g_lv800n); }

int LV800N_VQ_TPHMove() { return LV800N_TPHMove(g_lv800n); }

}  // namespace tolmarix::lv800n
