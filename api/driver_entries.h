// Every driver's entry points, for the exports that route to them.
#pragma once

#include "drivers/a6/a6_entries.h"
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/ptw5/ptw5_entries.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220g/rk220g_entries.h"
#include "drivers/rk220k/rk220k_entries.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/rk370xe/rk370xe_entries.h"
