/*
 * Holds the one platform table that the device code calls through. It starts as the operating
 * system's own, and a null pointer brings that one back. A replacement is copied in whole, and is
 * refused while the link is open or when a function in it is missing.
 */
#include "device/platform_table.h"

#include "device/usb_link.h"
#include "platform/os_platform.h"

namespace tolmarix {
namespace {

bool Complete(const tolmarix_platform& p) {
    return p.device_path && p.open && p.close && p.device_descriptor && p.pipe_configuration &&
           p.control && p.read && p.write && p.marker_create && p.marker_close && p.sleep_ms &&
           p.tick_ms;
}

tolmarix_platform& Installed() {
    static tolmarix_platform table = OsPlatform();
    return table;
}

}  // namespace

const tolmarix_platform& CurrentPlatform() { return Installed(); }

void ResetPlatformForTests() { Installed() = OsPlatform(); }

void PlatformSleepMs(uint32_t ms) {
    const auto& p = CurrentPlatform();
    p.sleep_ms(p.context, ms);
}

uint32_t PlatformTickMs() {
    const auto& p = CurrentPlatform();
    return p.tick_ms(p.context);
}

}  // namespace tolmarix

extern "C" TOLMARIX_API int tolmarix_set_platform(const tolmarix_platform* platform) {
    using namespace tolmarix;
    // Open handles have to be closed by the table that opened them.
    if (Usb_IsOpen()) return 0;
    if (platform == nullptr) {
        Installed() = OsPlatform();
        return 1;
    }
    // A table with a missing entry would crash the first call that needs it.
    if (!Complete(*platform)) return 0;
    Installed() = *platform;
    return 1;
}
