// What a simulated scanner's firmware holds: the state its requests read and change. Tests set
// it to shape the device and read it to see what the library did.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tolmarix::sim {

inline constexpr uint32_t kFlashBytes = 0x100000;
inline constexpr int kBufferSelectors = 8;
inline constexpr uint32_t kSensorLineBytes = 864;

// The parameter blocks, as the bytes the device sends for them.
struct ParameterBlocks {
    std::array<uint8_t, 16> adc{};             // IN 0x52

    bool operator==(const ParameterBlocks&) const = default;
};

// What OUT 0x71 (store), 0x70 (restore) and 0x75 (restore the factory's) do to a block.
enum class BlockCopy { Store, Restore, RestoreFactory };

// A parameter block that only one family has, current, stored and from the factory, as the
// bytes the device sends for it; the family copies it with the shared blocks.
template <size_t N>
struct SavedBlock {
    std::array<uint8_t, N> current{}, stored{}, factory{};

    // Current, stored and factory get these bytes.
    void set_all(const std::array<uint8_t, N>& bytes) { current = stored = factory = bytes; }
    void copy(BlockCopy what) {
        switch (what) {
            case BlockCopy::Store: stored = current; break;
            case BlockCopy::Restore: current = stored; break;
            case BlockCopy::RestoreFactory: current = factory; break;
        }
    }
};

// The geometry of the two stored print images (IN 0x5B).
struct PrintGeometry {
    uint16_t rom_bytes_per_line = 0;
    uint16_t rom_lines = 0;
    uint16_t ram_bytes_per_line = 0;
    uint16_t ram_lines = 0;
};

// A request that starts or steers a scan, as the device received it.
struct ScanStart {
    uint8_t code = 0;
    uint16_t value = 0;
    uint16_t index = 0;
    bool calibration = false;  // a calibration scan (IN 0xC3, or 0x85 with the marker pair)
};

// A request with two values the device only records (print, eject, ...).
struct Recorded {
    uint8_t code = 0;
    uint16_t value = 0;
    uint16_t index = 0;
};

struct DeviceMemory {
    std::vector<uint8_t> flash = std::vector<uint8_t>(kFlashBytes, 0xFF);
    std::array<std::vector<uint8_t>, kBufferSelectors> buffer;  // by selector
    uint32_t flash_address = 0;    // OUT 0x91
    uint32_t data_length = 0;      // OUT 0xB1
    uint32_t firmware_length = 0;  // OUT 0xC1
    int programs = 0;              // OUT 0x97 carried out
    int loads = 0;                 // OUT 0xB4 carried out
    int erases = 0;                // OUT 0x94
    int finished_updates = 0;      // OUT 0x98
    // The XOR of the little-endian words last programmed, which IN 0xC2 must carry.
    uint32_t programmed_check = 0;
    // What IN 0xC2 answers in byte 0 instead of 3 (agreed) or 2 (refused), when set.
    std::optional<uint8_t> confirmation;
    // The next this many IN 0x43 replies are wrong (a damaged transfer).
    int damaged_checksums = 0;

    // The bulk-out transfer announced by OUT 0x92.
    struct PendingWrite {
        uint32_t selector = 0;
        uint32_t remaining = 0;
    };
    std::optional<PendingWrite> pending_write;
};

struct FirmwareState {
    // Identification: IN 0x53 (1 or 4 bytes; bytes 1-3 of the long form) and IN 0x50.
    uint8_t firmware_major = 0;
    std::array<uint8_t, 3> major_tail{};
    uint8_t firmware_minor = 0;
    uint8_t usb_speed = 2;

    // Status words. Bits 4-8 of the status word are the paper sensors.
    uint32_t status = 0;            // IN 0x51
    uint32_t scan_status = 0;       // IN 0x4F
    uint32_t ir_sensor_status = 0;  // IN 0x49 (command set 2 sends the low byte)
    uint8_t scan_end_status = 0;    // IN 0x88 of command set 1
    uint16_t scan_lines = 0;        // IN 0x89 (big-endian)
    uint16_t scan_length = 0;       // the reply of the scan starts 0x85, 0x86, 0xC3

    // Parameter blocks: 0x71 stores current, 0x70 restores it, 0x75 restores the factory's.
    ParameterBlocks current, stored, factory;
    int saves = 0;               // OUT 0x71
    int restores = 0;            // OUT 0x70
    int factory_restores = 0;    // OUT 0x75
    int calibration_saves = 0;   // OUT 0x76

    // Scan settings.
    uint16_t line_number = 0;    // OUT 0x62 / IN 0x55
    uint8_t pixel_size = 0;      // OUT 0x63 / IN 0x56
    uint16_t model = 0;          // OUT 0x74
    uint16_t dpi = 0;            // OUT 0xB6
    uint16_t scan_width = 0;     // OUT 0x73 / IN 0xA0
    std::array<uint16_t, 2> margin{};        // OUT 0xB5
    std::array<uint16_t, 2> use_option{};    // OUT 0xC5
    std::array<uint16_t, 2> buffer_info{};   // IN 0x59
    std::array<uint16_t, 2> hv_time{};       // OUT 0xE0
    uint16_t hdelay = 0, rdelay = 0, tdelay = 0, bdelay = 0;  // OUT 0xBD, 0xBE, 0xBF, 0xC0
    uint16_t prepared_paper = 0;             // OUT 0xC2
    int device_checks = 0;                   // OUT 0xC3

    // Motor, lamp and sheet.
    bool motor_running = false;
    std::vector<uint16_t> motor_go;          // OUT 0x80 counts
    uint16_t led = 0;                        // OUT 0x83 wValue as received
    uint16_t lamp = 0;                       // OUT 0x84 wValue as received
    std::vector<Recorded> ejects;            // OUT 0x72, 0x78, and 0xF6 as eject length

    // Scans: every start and scan-protocol request in order.
    std::vector<ScanStart> scans;

    // Print head.
    PrintGeometry print_geometry;            // IN 0x5B / OUT 0x96
    std::vector<Recorded> prints;            // OUT 0x88 (and IN 0x88 of command set 2)
    uint8_t print_status = 0;                // the reply of command set 2's IN 0x88
    std::vector<uint16_t> head_moves;        // OUT 0x87 wValue
    bool head_down = false;                  // OUT 0x8C / 0x8B
    uint8_t density = 127;                   // OUT 0xC4 / IN 0xC4
    std::array<uint16_t, 2> head_move_speed{};  // OUT 0x9B / IN 0x5C
    std::vector<Recorded> head_options;      // OUT 0x8A of command set 2

    DeviceMemory memory;
    std::array<uint8_t, 24> serial{};        // IN 0x45 / OUT 0xB7-0xBC
    int resets = 0;                          // OUT 0x8D

    std::array<uint16_t, 2> scan_eject_speed_dir{};  // OUT 0xF5 of the colour and RK350 families

    // Infrared sensitivity.
    uint16_t use_sensitivity = 0;            // OUT 0xC6 (command set 2: 0xD0)
    uint16_t sensitivity = 0;                // OUT 0xC7 (command set 2: 0xD1)
    std::vector<Recorded> user_sensitivity;  // OUT 0xC8 / 0xCA (command set 2: 0xD7 / 0xD8)
    std::map<uint16_t, std::array<uint16_t, 8>> user_sensitivity8_tables;  // IN 0xD2 by index
    std::vector<Recorded> ir_calibrations;   // OUT 0xC9 (command set 2: 0xD3)

    // Tables no exported operation reads.
    std::array<uint8_t, 44> table_e0{}, table_e2{};
    std::array<uint8_t, 144> table_e1{}, table_e3{};
    uint16_t table_select = 0;               // OUT 0xE1

    // Command set 2's options.
    std::array<uint8_t, 10> option_c6{};     // IN 0xC6
    std::vector<Recorded> options;           // OUT 0xC6, 0xC7
    // The sensor line sent on the bulk-in pipe after OUT 0x8F.
    std::vector<uint8_t> sensor_line = std::vector<uint8_t>(kSensorLineBytes, 0x80);

    // Other requests the device takes without a meaning of its own (0x8E, 0x95, 0x99, ...).
    std::vector<Recorded> others;
};

}  // namespace tolmarix::sim
