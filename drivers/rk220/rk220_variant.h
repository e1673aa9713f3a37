// What a driver built on the RK220's operations does differently: its resolution table, what its
// open reads and writes back, its calibration's answers and the operations it calls back, where a
// scan to a file goes, how its buffer scans treat the front lines, what its select buffer scan
// sends first and from which firmware it prints. The RK220 entries pass kRk220Variant; the RK220G
// passes its own description with its own state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "drivers/rk220/image_reader.h"
#include "drivers/rk220/rk220_single_requests.h"
#include "drivers/rk220/rk220_state.h"
#include "tolmarix.h"

namespace tolmarix::rk220 {

// The settings a resolution brings with it on one firmware: the scan motor speed, the LED
// brightness where the firmware takes one, and the margin pair.
struct ResolutionRow {
    uint16_t motor_speed = 0;
    std::optional<uint8_t> led;
    std::array<int32_t, 2> margins{};
};

// Where the lines of a scan to a file go: a BMP file of the assembled image, or the lines as
// they came, without a header (the front's, then the back's).
enum class FileScanForm { Bmp, Raw };

// What a buffer scan's front-line treatment works from, decided when the scan begins.
struct FrontLines {
    int dpi = 200;
    bool correct = false;  // the driver's own correction is on
};

struct Variant {
    // The row for a resolution (200, 158 or 100 DPI) with the driver's state, or none where the
    // driver sends only the resolution and the margin pair it holds (null: never a row).
    std::optional<ResolutionRow> (*resolution_row)(const Rk220State& s, int resolution) = nullptr;

    // The open asks for the sub-version byte (request 0x50) from this version byte on.
    uint8_t subversion_from = kFirstMinorVersionByte;
    // The open writes the ADC configuration back with this ADC speed on every firmware; none: on
    // early firmware (speed 0) and version bytes 0xE0 to 0xEF (speed 1) only.
    std::optional<uint8_t> open_adc_speed;

    // The calibration's answers for a side code other than 1, 2 or 3 and for no sheet in the
    // feeder at the start.
    int calibration_bad_side = TOLMARIX_DEVICE_ERROR;
    int calibration_no_sheet = TOLMARIX_DEVICE_ERROR;
    // The driver's resolution operation and eject, which the calibration calls.
    int (*set_image_dpi)(int resolution) = nullptr;
    int (*eject)(uint32_t value) = nullptr;
    // Switches the driver's image correction off: once the calibration has written the ADC
    // configuration back, and again just before its answer (null: the driver has none). Its
    // answers are not examined.
    void (*correction_off)() = nullptr;

    FileScanForm file_scan = FileScanForm::Bmp;
    // The buffer scans' front-line treatment, decided from the state when the scan begins and
    // kept in `lines` (null: the lines as they came).
    ReaderVariant (*front_lines)(const Rk220State& s, FrontLines& lines) = nullptr;
    // The select buffer scan sends the scan motor speed first (and, on version bytes 226 and 227
    // with bit 0 of the version word set, the image resolution again); else nothing.
    bool select_buffer_settings = true;
    // Version bytes below this one do not print (7, nothing sent).
    uint8_t first_printing_version = 0xE0;
};

// The RK220's table: every firmware class has a row for 200, 158 and 100 DPI; none for other
// resolutions.
std::optional<ResolutionRow> Rk220ResolutionRow(const Rk220State& s, int resolution);

extern const Variant kRk220Variant;

}  // namespace tolmarix::rk220
