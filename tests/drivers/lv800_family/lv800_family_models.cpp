// The rows of the LV800 family's suites.
#include "drivers/lv800/lv800_entries.h"
#include "drivers/lv800_family/lv800_family_fixture.h"
#include "drivers/lv800n/lv800n_entries.h"

namespace tolmarix::testing {

// The fixture header's extern declaration gives this const external linkage; without it the row
// would be private to this file.
const FamilyModel kLv800Model = {
    .name = "Lv800",
    .make = [](uint8_t major, uint8_t minor) {
        return std::make_shared<sim::Lv800Scanner>(major, minor);
    },
    .word = 0xB702,
    .device_open = lv800::LV800_VQ_DeviceOpen,
    .version = "Tolmarix_LV800.A.6",
    .state = []() -> lv800::Lv800State& { return lv800::g_lv800; },
};

const FamilyModel kLv800nModel = {
    .name = "Lv800n",
    .make = [](uint8_t major, uint8_t minor) -> std::shared_ptr<sim::Lv800Scanner> {
        // The lambda names its return type because it must match the `make` pointer exactly, and
        // make_shared alone would give a pointer to the derived scanner.
        return std::make_shared<sim::Lv800nScanner>(major, minor);
    },
    .word = 0xB300,
    .device_open = lv800n::LV800N_VQ_DeviceOpen,
    .version = "Tolmarx_PTW5.7",
    .state = []() -> lv800::Lv800State& { return lv800n::g_lv800n.base; },
};

}  // namespace tolmarix::testing
