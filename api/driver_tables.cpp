#include "api/driver_tables.h"

#include "api/driver_entries.h"

namespace tolmarix {

int OpenUnsupported() { return TOLMARIX_NO_SUPPORTED_MODEL; }
int GetStatusUnsupported(uint32_t*) { return TOLMARIX_NOT_SUPPORTED; }
int SetImageDpiUnsupported(int) { return TOLMARIX_NOT_SUPPORTED; }
int NotSupportedStub(void*) { return TOLMARIX_NOT_SUPPORTED; }

namespace {
// Some drivers take the resolution unsigned; the table passes what the export received.
int SetDpiRK350(int dpi) { return rk350::RK350_VQ_SetImageDPI(static_cast<uint32_t>(dpi)); }
// The cast keeps the bits, so a resolution of -1 arrives at the driver as 4294967295.
int SetDpiRK370XE(int dpi) { return rk370xe::RK370XE_VQ_SetImageDPI(static_cast<uint32_t>(dpi)); }
int SetDpiRK220K(int dpi) { return rk220k::RK220K_VQ_SetImageDPI(static_cast<uint32_t>(dpi)); }
int SetDpiLV800(int dpi) { return lv800::LV800_VQ_SetImageDPI(static_cast<uint32_t>(dpi)); }

template <class Entry>
Entry At(const std::array<Entry, kModelCount>& table, int model) {
    // Both bounds are tested before the index is used: -1 and 11 both land on the kModelNone slot.
    return table[model >= 0 && model < kModelCount ? model : kModelNone];
}
}  // namespace

const std::array<OpenEntry, kModelCount> OpenTable = {
    OpenUnsupported,
    rk350::RK350_VQ_DeviceOpen,
    rk220::RK220_VQ_DeviceOpen,
    rk370xe::RK370XE_VQ_DeviceOpen,
    rk220k::RK220K_VQ_DeviceOpen,
    rk220g::RK220G_VQ_DeviceOpen,
    OpenUnsupported,
    ptw5::PTW5_VQ_DeviceOpen,
    a6::A6_VQ_DeviceOpen,
    lv800::LV800_VQ_DeviceOpen,
    lv800n::LV800N_VQ_DeviceOpen,
};

const std::array<StatusEntry, kModelCount> StatusTable = {
    GetStatusUnsupported,
    rk350::RK350_VQ_GetStatus,
    rk220::RK220_VQ_GetStatus,
    rk370xe::RK370XE_VQ_GetStatus,
    rk220k::RK220K_VQ_GetStatus,
    rk220g::RK220G_VQ_GetStatus,
    GetStatusUnsupported,
    ptw5::PTW5_VQ_GetStatus,
    a6::A6_VQ_GetStatus,
    lv800::LV800_VQ_GetStatus,
    lv800n::LV800N_VQ_GetStatus,
};

const std::array<SetDpiEntry, kModelCount> SetDpiTable = {
    SetImageDpiUnsupported,
    SetDpiRK350,
    rk220::RK220_VQ_SetImageDPI,
    SetDpiRK370XE,
    SetDpiRK220K,
    rk220g::RK220G_VQ_SetImageDPI,
    SetImageDpiUnsupported,
    SetImageDpiUnsupported,
    SetImageDpiUnsupported,
    SetDpiLV800,
    SetImageDpiUnsupported,
};

OpenEntry OpenEntryFor(int model) { return At(OpenTable, model); }
StatusEntry StatusEntryFor(int model) { return At(StatusTable, model); }
SetDpiEntry SetDpiEntryFor(int model) { return At(SetDpiTable, model); }

}  // namespace tolmarix
