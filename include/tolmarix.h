/* tolmarix: driver library for sheet-fed USB document scanners. */
#ifndef TOLMARIX_H
#define TOLMARIX_H

#include "tolmarix_platform.h"

#endif
