// The connection state that the exports and the drivers share: process-wide, initialised when the
// library is loaded, read and written without a lock (calls come one at a time).
#pragma once

#include <cstdint>

namespace tolmarix {

extern int g_modelCode;         // 0 to 10; set at open, kept after close
extern int g_interfaceKind;     // 1, 2 or 7; 0 before the first open; kept after close
extern uint8_t g_firmwareMajor; // high byte of the version word read at open; kept after close
extern int g_scannerOn;         // 1 while switched on; scans and most operations answer 6 without it
extern int g_motorRunning;      // 1 while the feed motor runs; several operations answer 15 then
extern uint8_t g_useHold;       // use-hold flag the drivers send with their scan start
extern int g_rotateImage;       // rotate option of the RK220 and RK220G block readers
extern int g_imageDpi;          // image resolution; 200 after load and after close
extern uint8_t g_density;       // thermal print density 0 to 127; 127 after load and after close

inline constexpr int kDefaultImageDpi = 200;
inline constexpr uint8_t kDefaultDensity = 127;
inline constexpr uint8_t kMaxDensity = 127;

// Puts every value back to its load-time value (tests).
void ResetConnectionState();

}  // namespace tolmarix
