#include "drivers/lv800/lv800_state.h"

#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/shared/firmware_update.h"

namespace tolmarix::lv800 {
namespace {

// By motor speed index 0 to 10; index 0 sends no margins.
constexpr MarginPair kMargins[] = {
    {0, 0},     {120, 180}, {120, 180}, {120, 180}, {250, 100}, {250, 100},
    {280, 100}, {270, 100}, {300, 80},  {350, 100}, {370, 100},
};
constexpr float kEjectFactors[] = {1.0f, 1.5f};
constexpr uint8_t kHoldDelay[] = {10, 10, 10, 8, 6, 4, 2, 0, 0, 0, 0};
constexpr uint8_t kHoldDelayAlt[] = {10, 10, 10, 8, 6, 4, 2, 0, 0, 5, 0};
constexpr uint32_t kHoldDelayAltWords[] = {0xB702, 0xB704};

// Command set 2's buffer requests; the data area comes back in 16 K pieces after the presence
// search; ".vqz" files of firmware words 0xB600 to 0xB7FF.
const shared::FirmwareUpdateVariant kLv800FirmwareUpdate = {
    .buffers = &kCommandSet2Buffers,
    .set_data_length = Cmd2_SetDataLength,
    .read_data_area = Usb_BulkRead16K,
    .takes_vqz = true,
    .vqz_first_version = 0xB600,
    .vqz_last_version = 0xB7FF,
};

}  // namespace

const Lv800Variant kLv800Variant{
    .table_words_first = 0xB700,
    .table_words_last = 0xB705,
    .geometry_words_above = 0xB705,
    .margins = kMargins,
    .eject_base = kEjectDelayBase,
    .eject_base_other = kEjectDelayBaseOther,
    .eject_factors = kEjectFactors,
    .hold_delay = kHoldDelay,
    .hold_delay_alt = kHoldDelayAlt,
    .hold_delay_alt_words = kHoldDelayAltWords,
    .firmware = &kLv800FirmwareUpdate,
};

Lv800State g_lv800{.variant = &kLv800Variant};

void ResetDriverState() { g_lv800 = Lv800State{.variant = &kLv800Variant}; }

int LV800_EnableLog(Lv800State& s) {
    s.log_enabled = 1;
    return 0;
}

int LV800_DisableLog(Lv800State& s) {
    s.log_enabled = 0;
    return 0;
}

bool HasSpeedTables(const Lv800State& s) {
    return s.fw_word >= s.variant->table_words_first && s.fw_word <= s.variant->table_words_last;
}

}  // namespace tolmarix::lv800
