// The RK220 driver's process-wide state, with its load-time values, and the firmware classes
// derived from the firmware identity.
//
// The RK220G driver keeps a state of the same shape of its own; the family's operations take the
// state they work on, so that one function serves both drivers. Nothing here is reset by open or
// close: only the operations that own an item change it (the open rewrites the firmware identity).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "device/param_records.h"
#include "drivers/shared/sheet_edges.h"

namespace tolmarix::rk220 {

// Which groups of the ADC cache hold a value that was read from the device or that the driver
// wrote to it. The cache is never sent with a group that holds neither.
struct AdcCacheKnown {
    bool config = false;       // Adc_rlevel, Adc_speed, Adc_threshold0, Adc_threshold1
    bool side0 = false;        // Adc_gain0, Adc_offset0, Adc_bright0, Adc_contrast0
    bool side1 = false;        // Adc_gain1, Adc_offset1, Adc_bright1, Adc_contrast1
    bool motor_speed = false;  // Scan_motor_speed
    bool motor_dir = false;    // Scan_motor_dir
    bool led = false;          // Led_bright

    bool all() const { return config && side0 && side1 && motor_speed && motor_dir && led; }
    bool operator==(const AdcCacheKnown&) const = default;
};

inline constexpr uint16_t kDefaultMotorSpeed = 3400;
inline constexpr uint16_t kDefaultScanWidth = 1728;
inline constexpr uint16_t kDefaultLineNumber = 9999;

struct Rk220State {
    // Firmware identity: the version byte (IN 0x53, byte 0), the sub-version byte (IN 0x50) and
    // the version word the open composes from them.
    uint8_t fw_version = 0;
    uint8_t fw_subversion = 0;
    uint16_t version_word = 0;

    // The ADC cache: one copy of each field of the device's parameter block.
    AdcParamBlock adc{.Scan_motor_speed = kDefaultMotorSpeed};
    AdcCacheKnown known;

    uint16_t scan_width = kDefaultScanWidth;    // pixels per line
    uint16_t line_number = kDefaultLineNumber;  // lines to scan; the open sends it
    uint8_t pixel_format = 0;                   // 0 = 8 bits, 1 = 4 bits, 2 = 1 bit
    int32_t tph_height = 260;                   // print image lines
    int32_t tph_width = 192;                    // print image dots
    std::array<int32_t, 2> tph_move_speed{3, 2};  // request 0x9B; the open and the print send it
    std::array<int32_t, 2> dpi_pair{};          // the margin pair of request 0xB5
    std::array<int32_t, 2> use_option{};        // request 0xC5 (0xC4 on bytes 0x8A and 0x8C)

    int32_t select_pending = 0;     // a select scan waits to be read; the device check clears it
    uint32_t read_scan_lines = 0;   // line count of the read-scan protocol
    uint8_t scan_start_index = 0;   // index byte of the scan start
    int32_t print_flag = 0;         // flag of the print request
    shared::SheetEdges sheet_edges;         // cleared by every calibration, set by its edge search

    int32_t log_mode = 0;  // 1: append to the log file, 2: standard output; nothing sets it
    std::string_view log_path = "/EXTRADisk/R6Ororezo.txt";
};

// The RK220 driver's state.
extern Rk220State g_rk220;

// The version byte of the RK220 driver, as the device probe of every open writes it: the byte
// of the last device opened, whatever its model.
extern uint8_t& g_rk220_fw_version;

// Back to the load-time values (tests).
void ResetDriverState();

// The firmware classes the driver's rules are stated for.
enum class FirmwareClass {
    Early,     // version byte 0x88, 0x89, 0x8A or 0x8C
    OddWord,   // not early, odd version word
    EvenWord,  // every other firmware served (0xE2 and 0xE3 with an even word, and 0x8B)
};

bool IsEarlyFirmware(uint8_t version_byte);
FirmwareClass FirmwareClassOf(const Rk220State& s);

}  // namespace tolmarix::rk220
