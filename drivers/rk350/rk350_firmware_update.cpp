/*
 * Runs a firmware update of one file kind with a driver's variant. The kind comes from the path or
 * is fixed by the caller, and either way UpdateFirmwareKind picks the shared update that does the
 * work. The driver state serves only to decide whether a closed link is logged.
 */
#include "drivers/rk350/rk350_firmware_update.h"

#include <cstdio>

#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/rk350/rk350_entries.h"
#include "drivers/shared/firmware_file.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

namespace {

// The closed link makes the update's first request fail, after the file's own tests.
int Reported(int result, const char* name, const Rk350State& s) {
    // The link is looked at after the update has returned, and the result is passed on unchanged.
    // A device error on a link that is still open prints nothing.
    if (result == TOLMARIX_DEVICE_ERROR && Usb_IsOpen() == 0 && s.log != 0)
        std::printf("%s : make sure that device is opended.\n", name);
    return result;
}

}  // namespace

const FirmwareVariant kRk350Firmware = {
    .update =
        {
            .buffers = &kCommandSet1Buffers,
            .set_data_length = Cmd1_SetDataLength,
            .read_data_area = Usb_BulkReadSingle,
            .takes_vqz = true,
            .vqz_first_version = 0xF000,
            .vqz_last_version = 0xF1FF,
        },
    .frm_name = "A4_FirmwareUpdate2",
    .vqz_name = "A4_FirmwareUpdate1",
};

int UpdateFirmwareKind(const FirmwareVariant& v, const Rk350State& s, shared::FirmwareFileKind kind,
                       const char* path) {
    switch (kind) {
        case shared::FirmwareFileKind::Frm:
            return Reported(shared::UpdateFirmwareFrm(v.update, path), v.frm_name, s);
        case shared::FirmwareFileKind::Vqz:
            return Reported(shared::UpdateFirmwareVqz(v.update, path), v.vqz_name, s);
        // This kind has no log name, so its result goes back without the closed-link message.
        case shared::FirmwareFileKind::Rbn: return shared::UpdateFirmwareRbn(v.update, path);
        case shared::FirmwareFileKind::None: break;
    }
    // Reached for a path of no known kind, before any update has started.
    return TOLMARIX_FIRMWARE_FILE;
}

int UpdateFirmware(const FirmwareVariant& v, const Rk350State& s, const char* path) {
    // The variant's takes_vqz goes into the choice of kind, so the path is classified by what this
    // driver accepts.
    return UpdateFirmwareKind(v, s, shared::FirmwareKindOf(path, v.update.takes_vqz), path);
}

// The kind is fixed here, so the path is not classified first.
int A4_FirmwareUpdate2(const char* path, const Rk350State& s) {
    return UpdateFirmwareKind(kRk350Firmware, s, shared::FirmwareFileKind::Frm, path);
}

int A4_FirmwareUpdate1(const char* path, const Rk350State& s) {
    return UpdateFirmwareKind(kRk350Firmware, s, shared::FirmwareFileKind::Vqz, path);
}

int RK350_UpdateFirmwareRbn(const char* path) {
    return UpdateFirmwareKind(kRk350Firmware, g_rk350, shared::FirmwareFileKind::Rbn, path);
}

// The RK350's entry.
int RK350_VQ_FirmwareUpdate(const char* path) {
    return UpdateFirmware(kRk350Firmware, g_rk350, path);
}

}  // namespace tolmarix::rk350
