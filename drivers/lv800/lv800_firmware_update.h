// The LV800 family's firmware update: the ".frm", ".vqz" and ".rbn" files of the family tree
// over command set 2, with the scanner switched on; and a flash write and read of its own,
// which no update uses.
#pragma once

#include <cstdint>
#include <span>

#include "drivers/lv800/lv800_state.h"

namespace tolmarix::lv800 {

// 6 while the scanner is off, nothing read or sent; else the update the path names with the
// variant's files: 0; 9 no kind or an unusable file; 7 a ".vqz" of another model; 99 a ".vqz"
// whose check word does not match; 4 a request or transfer failed or the device did not
// confirm the image.
int LV800_FirmwareUpdate(const char* path, Lv800State& s);

// The three updates by kind (".rbn", ".vqz", ".frm"), without the scanner-on test.
int A6_FirmwareUpdate0(const char* path, const Lv800State& s);
int A6_FirmwareUpdate1(const char* path, const Lv800State& s);
int A6_FirmwareUpdate2(const char* path, const Lv800State& s);

inline constexpr uint32_t kFlashPageBytes = 65536;

// The flash write and read below without their scanner-on test: true when every step went
// through. The read takes the variant's data-area read.
bool WriteFlashPage(std::span<const uint8_t> page, uint32_t address, uint32_t length,
                    const Lv800State& s);
bool ReadFlash(std::span<uint8_t> buffer, uint32_t address, uint32_t length, const Lv800State& s);

// 6 while the scanner is off. Requests 0x91 (address), 0x92 (selector 0, length), a whole page
// of 65536 bytes from `page` on the bulk-out pipe whatever the length, 0x97 (selector 0,
// length): 1 done, 0 at the first failure, or with nothing sent for a page shorter than 65536
// bytes.
int LV800_KM_FlashWrite(std::span<const uint8_t> page, uint32_t address, uint32_t length,
                        Lv800State& s);
// 6 while the scanner is off. Requests 0x91 (address), 0xB4 and 0x9A (selector 0, length), then
// `length` bytes from the bulk-in pipe (the LV800 in 16 K pieces): 1 done, 0 at the first failure, or with
// nothing sent for a buffer shorter than `length`.
int LV800_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length,
                       Lv800State& s);

}  // namespace tolmarix::lv800
