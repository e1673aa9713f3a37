// The LV800N's firmware update: the family's ".frm" and ".rbn" files (no ".vqz"), every
// failure reported as 99.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/lv800n/lv800n_state.h"

namespace tolmarix::lv800n {

// 6 while the scanner is off (after "VQ_FirmwareUpdate : make sure that feeder eanbled.\n"
// while the log switch is on), nothing read or sent; else the ".frm" or ".rbn" update the path
// names: 0, or 99 for a path of no such kind, an unusable file or any failed step.
int LV800N_FirmwareUpdate(const char* path, Lv800nState& s);

// The two updates by kind, without the scanner-on test: 0 or the shared update's status.
int LV800N_UpdateFirmwareFrm(const char* path, const Lv800nState& s);
int LV800N_UpdateFirmwareRbn(const char* path, const Lv800nState& s);

// The flash write and read of the LV800 family without a scanner-on test (no update uses
// them): 0, or 99 at the first failure. The write sends a whole page of 65536 bytes whatever
// the length (99, nothing sent, for a shorter page); the read takes `length` bytes into
// `buffer` in one transfer (99, nothing sent, for a shorter buffer).
int LV800N_FlashWrite(std::span<const uint8_t> page, uint32_t address, uint32_t length,
                      Lv800nState& s);
int LV800N_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length,
                     Lv800nState& s);

}  // namespace tolmarix::lv800n
