// What the RK370XE does differently from the RK350 on the family's operations.
#pragma once

#include "drivers/rk350/rk350_variant.h"

namespace tolmarix::rk370xe {

extern const rk350::Variant kRk370xeVariant;

}  // namespace tolmarix::rk370xe
