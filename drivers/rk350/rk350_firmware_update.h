// The RK350 family's firmware update: the family tree's ".frm", ".vqz" and ".rbn" updates
// (drivers/shared/firmware_update.h) with a driver's version range and log texts. The data area
// of a ".rbn" update comes back in one pipe read without the presence search.
#pragma once

#include "drivers/rk350/rk350_state.h"
#include "drivers/shared/firmware_file.h"
#include "drivers/shared/firmware_update.h"

namespace tolmarix::rk350 {

// What a driver of the family updates with: the update's variant and the names the ".frm" and
// ".vqz" updates print when they find the link closed.
struct FirmwareVariant {
    shared::FirmwareUpdateVariant update;
    const char* frm_name;
    const char* vqz_name;
};

// ".vqz" version words 0xF000 to 0xF1FF.
extern const FirmwareVariant kRk350Firmware;

// The update the path names; 0, 4, 7, 9 or 99 as the family's update answers. A ".frm" or
// ".vqz" update that finds the link closed answers 4 once the file has passed its tests, with
// "<name> : make sure that device is opended.\n" on standard output while the log switch is on.
int UpdateFirmware(const FirmwareVariant& v, const Rk350State& s, const char* path);

// One kind of update, as UpdateFirmware for a path of that kind.
int UpdateFirmwareKind(const FirmwareVariant& v, const Rk350State& s,
                       shared::FirmwareFileKind kind, const char* path);

// The RK350's single kinds.
int A4_FirmwareUpdate2(const char* path, const Rk350State& s = g_rk350);  // ".frm"
int A4_FirmwareUpdate1(const char* path, const Rk350State& s = g_rk350);  // ".vqz"
int RK350_UpdateFirmwareRbn(const char* path);                             // ".rbn"

}  // namespace tolmarix::rk350
