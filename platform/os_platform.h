// The operating system's own platform table: what tolmarix_set_platform(NULL) puts back.
// Defined once per operating system (platform/linux or platform/windows).
#pragma once

#include "tolmarix_platform.h"

namespace tolmarix {

tolmarix_platform OsPlatform();

}  // namespace tolmarix
