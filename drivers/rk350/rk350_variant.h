// What a driver built on the RK350's operations does differently: its resolution table, what
// its open, status report, pixel data size and eject send, its log texts, how it reads the
// image stream and how it prepares the head for a print and scan. The RK350 entries pass
// kRk350Variant; another driver of the family passes its own description and state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "drivers/rk350/rk350_state.h"
#include "drivers/shared/pipe_block_source.h"

namespace tolmarix::rk350 {

// The settings a resolution brings with it.
struct ResolutionRow {
    uint8_t led = 0;
    uint8_t threshold = 0;     // sent as both thresholds
    uint16_t motor_speed = 0;  // Scan_motor_speed
    uint16_t hdelay = 0;       // request 0xBD
    std::array<uint16_t, 2> margins{};  // request 0xB5
};

struct Variant {
    // The row for 100, 200 or 300 DPI on the driver's firmware.
    ResolutionRow (*resolution_row)(const Rk350State& s, int dpi);
    // The driver keeps a motor speed code: the resolution's motor speed becomes it, the scans
    // choose it by firmware and resolution and the file and buffer scans send it once more
    // before they start. Without one, the scans send the resolution's motor speed alone.
    bool has_speed_code;
    // The motor speed the open writes: none for the motor speed code.
    std::optional<uint16_t> open_motor_speed;
    // Device status bits copied into the report besides the paper sensors.
    uint32_t status_bits;
    // The pixel data size entries take and give the device's code rather than bits.
    bool pixel_size_is_code;
    // The eject speed mode sent before an eject or reject, and whether the motor speed code
    // goes back into the device after the sheet.
    uint8_t eject_speed_mode;
    bool eject_restores_speed;
    // The operation names the refusal lines begin with.
    const char* set_pixel_size_name;
    const char* get_pixel_size_name;
    const char* scan_buf_name;
    // One read from the bulk-in pipe: a chunk of the image stream, the raw block, a print-buffer
    // dump.
    shared::PipeRead read_chunk;
    // The image is received straight into the caller's record, zero-filled over its width ×
    // height on entry, and packed there in place: no receive buffer of the reader's own.
    bool receive_in_record;
    // The head preparation of a print and scan, called with flag 1; its answer does not count.
    int (*prepare_head_for_scan)(uint8_t flag);
};

extern const Variant kRk350Variant;

}  // namespace tolmarix::rk350
