// Steps every export shares: the open test, the null test of out pointers, and command results
// (1 success, 0 failure) turned into status codes.
#pragma once

#include "device/usb_link.h"
#include "tolmarix.h"

namespace tolmarix {

inline bool LinkIsOpen() { return Usb_IsOpen() == 1; }

template <class... T>
constexpr bool AnyNull(const T*... pointers) {
    return ((pointers == nullptr) || ...);
}

inline int FromCommand(int result) { return result == 1 ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR; }

}  // namespace tolmarix
