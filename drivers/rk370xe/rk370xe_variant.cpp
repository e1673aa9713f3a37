// The RK370XE's description: one resolution table for all its firmware, no motor speed code
// (the open writes 6, the scans the resolution's speed, an eject puts nothing back), status
// bit 12 not reported, pixel data sizes as the device's codes, and the image stream read into
// the caller's record with a presence search before every chunk; the head prepared for a print
// and scan after a pause of its own.
#include "drivers/rk370xe/rk370xe_variant.h"

#include "device/command_set1.h"
#include "device/device_memory.h"
#include "drivers/rk370xe/rk370xe_print.h"

namespace tolmarix::rk370xe {
namespace {

constexpr uint32_t kStatusBits22To26 = 0x1Fu << 22;
constexpr uint16_t kOpenMotorSpeed = 6;

// 100, 200 and 300 DPI.
constexpr rk350::ResolutionRow kRows[3] = {
    {100, 240, 8, 40, {0, 110}}, {180, 220, 8, 40, {4, 256}}, {240, 220, 6, 40, {10, 416}}};

rk350::ResolutionRow Rk370xeResolutionRow(const rk350::Rk350State&, int dpi) {
    return kRows[dpi == 100 ? 0 : dpi == 200 ? 1 : 2];
}

}  // namespace

const rk350::Variant kRk370xeVariant{
    .resolution_row = Rk370xeResolutionRow,
    .has_speed_code = false,
    .open_motor_speed = kOpenMotorSpeed,
    .status_bits = kStatusBits22To26,
    .pixel_size_is_code = true,
    .eject_speed_mode = 0,
    .eject_restores_speed = false,
    .set_pixel_size_name = "RK370_VQ_PixelDataSize",
    .get_pixel_size_name = "RK370_VQ_GetPixelDataSize",
    .scan_buf_name = "RK370_VQ_ScanBuf",
    .read_chunk = ReadPipeAtOnce,
    .receive_in_record = true,
    .prepare_head_for_scan = RK370XE_PrepareHeadForScan,
};

const rk350::FirmwareVariant kRk370xeFirmware = {
    .update =
        {
            .buffers = &kCommandSet1Buffers,
            .set_data_length = Cmd1_SetDataLength,
            .read_data_area = ReadPipeAtOnce,
            .takes_vqz = true,
            .vqz_first_version = 0xF200,
            .vqz_last_version = 0xF3FF,
        },
    .frm_name = "A4_370_FirmwareUpdate2",
    .vqz_name = "A4_370_FirmwareUpdate1",
};

}  // namespace tolmarix::rk370xe
