/*
 * Gives the shared connection values their load-time settings, which ResetConnectionState assigns
 * again one by one, so a new value or a changed default belongs in both lists.
 */
#include "core/connection_state.h"

namespace tolmarix {

int g_modelCode = 0;
int g_interfaceKind = 0;
uint8_t g_firmwareMajor = 0;
int g_scannerOn = 0;
int g_motorRunning = 0;
uint8_t g_useHold = 0;
int g_rotateImage = 0;
int g_imageDpi = kDefaultImageDpi;
uint8_t g_density = kDefaultDensity;

void ResetConnectionState() {
    g_modelCode = 0;
    g_interfaceKind = 0;
    g_firmwareMajor = 0;
    g_scannerOn = 0;
    g_motorRunning = 0;
    g_useHold = 0;
    g_rotateImage = 0;
    g_imageDpi = kDefaultImageDpi;
    g_density = kDefaultDensity;
}

}  // namespace tolmarix
