// The LV800's entries for the print head.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800/lv800_print.h"
#include "drivers/lv800/lv800_print_store.h"

namespace tolmarix::lv800 {

// A length of 150 goes out as 75 and one below 100 as 0; LV800_TPHPrint sends what it is given, so
// the adjustment belongs here.
int LV800_TPHPrintAdjustLength(int image, int length) {
    return LV800_TPHPrint(image, AdjustPrintLength(length), g_lv800);
}

int LV800_VQ_TPHSaveData(const char* path, int index) {
    return LV800_StorePrintImage(path, index, g_lv800);
}

int LV800_VQ_TPHMove() { return LV800_TPHMove(g_lv800); }

}  // namespace tolmarix::lv800
