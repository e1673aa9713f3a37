// Steps every export shares: the open test, the null test of out pointers, and command results
// (1 success, 0 failure) turned into status codes; the drivers' request wrappers use the last.
#pragma once

#include <cstdint>

#include "device/usb_link.h"
#include "tolmarix.h"

namespace tolmarix {

inline bool LinkIsOpen() { return Usb_IsOpen() == 1; }

template <class... T>
constexpr bool AnyNull(const T*... pointers) {
    return ((pointers == nullptr) || ...);
}

inline int FromCommand(int result) { return result == 1 ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR; }

// A one-byte read of a command set into `out` on success: 0, or 4 with `out` untouched.
inline int ReadByteInto(int (*read)(uint8_t&), uint8_t* out) {
    uint8_t value = 0;
    if (read(value) != 1) return TOLMARIX_DEVICE_ERROR;
    *out = value;
    return TOLMARIX_OK;
}

}  // namespace tolmarix
