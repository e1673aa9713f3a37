#include "drivers/lv800n/lv800n_state.h"

#include "device/command_set2.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/shared/firmware_update.h"

namespace tolmarix::lv800n {
namespace {

constexpr float kEjectFactors[] = {1.0f, 1.5f, 2.0f};
constexpr uint32_t kReadBackPiece = 16384;

int ReadDataArea(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadChunked(buffer, length, kReadBackPiece, moved);
}

// Command set 2's buffer requests; the data area comes back in one read after the presence
// search; no ".vqz" files.
const shared::FirmwareUpdateVariant kLv800nFirmwareUpdate = {
    .buffers = &kCommandSet2Buffers,
    .set_data_length = Cmd2_SetDataLength,
    .read_data_area = ReadDataArea,
    .takes_vqz = false,
};

Lv800nState LoadTimeState() {
    Lv800nState s;
    s.base.variant = &kLv800nVariant;
    s.base.motor_speed = kLoadMotorSpeed;
    s.base.motor_dir = 1;
    return s;
}

}  // namespace

// No firmware word has speed tables (an empty range): speed changes send no margins.
const lv800::Lv800Variant kLv800nVariant{
    .motor_running = 99,
    .log_prefix = "LV800N",
    .motor_checked_first = false,
    .table_words_first = 1,
    .table_words_last = 0,
    .eject_base = lv800::kEjectDelayBase,
    .eject_base_other = lv800::kEjectDelayBaseOther,
    .eject_factors = kEjectFactors,
    .dpi_sets_image_resolution = false,
    .firmware = &kLv800nFirmwareUpdate,
};

Lv800nState g_lv800n = LoadTimeState();

void ResetDriverState() { g_lv800n = LoadTimeState(); }

bool IsLongDelayWord(uint32_t word) { return word == 0xB201 || (word >= 0xB307 && word <= 0xB3FF); }

}  // namespace tolmarix::lv800n
