// The PTW5 driver's process-wide state, with its load-time values, and the firmware class and
// subclass derived from the firmware word.
//
// The A6 driver keeps a state of the same shape of its own; the operations of the family take
// the state they work on, so that one function serves both. Nothing here is reset by open or
// close: only the operations that own an item change it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/param_records.h"
#include "drivers/shared/sheet_edges.h"

namespace tolmarix::ptw5 {

inline constexpr uint16_t kDefaultScanWidth = 864;
inline constexpr uint16_t kDefaultLineNumber = 6000;

struct Ptw5State {
    uint16_t firmware_word = 0;   // major byte << 8 | minor byte, read at open
    uint8_t firmware_class = 0;   // 2 or 3 once opened
    uint8_t firmware_subclass = 0;  // 1, 2 or 3, set by an open of a class-3 scanner

    uint16_t scan_width = kDefaultScanWidth;
    uint16_t line_number = kDefaultLineNumber;
    uint16_t motor_speed = 1900;  // the Scan_motor_speed last written; a step 1 to 10 once opened
    int32_t default_motor_speed = 6;  // sent at open and before every scan
    int32_t eject_speed = 2;          // the feed step of the back-side scan
    int32_t hdelay = 22;              // the last request 0xBD the device accepted
    uint8_t scan_start_index = 0;     // wIndex of every scan start
    uint8_t pixel_code = 0;           // 0 = 8 bits, 1 = 4 bits, 2 = 1 bit (or what the device said)

    // Copies of the parameter block's fields; Scan_motor_speed is kept in motor_speed.
    AdcParamBlock adc{};
    std::array<int32_t, 2> use_option{4, 0};  // the pair last sent with request 0xC5

    // Print head: the lines of the image last printed, the geometry of the two stored images
    // (bytes per line, lines) as the device last reported or was told it, and the print mode
    // (1: prepare the head and check the sheet) that a print with a mode leaves for later prints.
    int32_t print_lines = 260;
    std::array<uint32_t, 2> rom_geometry{192, 192};
    std::array<uint32_t, 2> ram_geometry{192, 192};
    uint32_t print_mode = 0;

    // Calibration: set while a calibration runs; the sensor edges its first gain tests found
    // (cleared when a calibration starts, kept afterwards).
    bool calibrating = false;
    shared::SheetEdges calibration_edges{};
};

extern Ptw5State g_ptw5;

// Back to the load-time values (tests).
void ResetDriverState();

// Firmware classes by version word, as data: words from `first` to `last` have `firmware_class`;
// every other word the default class.
struct VersionGroup {
    uint16_t first = 0;
    uint16_t last = 0;
    uint8_t firmware_class = 0;
};

// Class-3 subclasses: even words 1; odd words 2, but 3 for the listed words and from `odd_from`.
struct SubclassRule {
    std::span<const uint16_t> odd_words_of_subclass3;
    uint16_t odd_from = 0;
};

struct FirmwareClassTable {
    std::span<const VersionGroup> groups;
    uint8_t default_class = 0;
    uint8_t subclassed_class = 0;  // the class whose words carry a subclass
    SubclassRule subclass;
};

// The PTW5's: 0xB400 to 0xB5FF class 2, any other class 3.
const FirmwareClassTable& Ptw5FirmwareClasses();

// The class of a word: the first group that holds it, else the default class.
uint8_t ClassOfWord(uint16_t word, const FirmwareClassTable& table);

// Sets the class, and for the subclassed class the subclass, from the state's firmware word.
void DeriveFirmwareClass(Ptw5State& s, const FirmwareClassTable& table);

// Classes 2 and 3, the only ones an open sets; the driver keeps a path for any other.
inline bool ServedFirmwareClass(const Ptw5State& s) {
    return s.firmware_class == 2 || s.firmware_class == 3;
}

}  // namespace tolmarix::ptw5
