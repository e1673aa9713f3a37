// The RK220G's entries for the grey options (VQ_SetGrayOption0 to 2, VQ_GetGrayOption).
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220g/rk220g_gray_options.h"

namespace tolmarix::rk220g {

int RK220G_VQ_SetGrayOption0(uint8_t value) { return WriteGrayOption0(value); }

int RK220G_VQ_SetGrayOption1(uint8_t side, uint8_t gain, uint8_t offset) {
    return WriteGrayOption1(side, gain, offset);
}

int RK220G_VQ_SetGrayOption2(uint8_t side, uint8_t bright, uint8_t contrast) {
    return WriteGrayOption2(side, bright, contrast);
}

// The block is 9 bytes in the device's order, whatever type the caller holds it in.
int RK220G_VQ_GetGrayOption(uint8_t* block) { return ReadGrayOptions(block); }

}  // namespace tolmarix::rk220g
