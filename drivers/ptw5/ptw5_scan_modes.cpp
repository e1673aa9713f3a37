/*
 * Turns a scan mode into the margins and LED brightness sent to the device. The firmware class and
 * subclass choose a table for the mode, and the motor speed chooses the column, so the speed must
 * be settled first.
 */
#include "drivers/ptw5/ptw5_scan_modes.h"

#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"

namespace tolmarix::ptw5 {
namespace {

// Values index the rows of kMargins, so both keep the same order.
enum Table : int8_t { kA, kB, kC, kD };

// Motor speed:        1, 2       3          4          5          6          7
//                     8          9          10         other
constexpr MarginRow kMargins[] = {
    {{{128, 160}, {160, 160}, {224, 128}, {256, 96}, {288, 96}, {288, 96},
      {320, 96}, {352, 64}, {384, 64}, {288, 64}}},
    {{{224, 160}, {256, 160}, {320, 128}, {356, 128}, {384, 128}, {384, 128},
      {416, 128}, {448, 96}, {512, 96}, {352, 96}}},
    {{{128, 192}, {160, 160}, {224, 96}, {256, 96}, {288, 96}, {288, 96},
      {320, 96}, {352, 96}, {384, 96}, {288, 96}}},
    {{{64, 320}, {64, 320}, {128, 256}, {160, 224}, {192, 224}, {192, 224},
      {192, 224}, {224, 192}, {256, 192}, {224, 192}}},
};

// The first match wins, so the subclass 1 row must stand before the class 3 row whose 0 accepts
// any subclass.
constexpr ModeChoice kChoices[] = {
    {2, 0, {kD, kB, kC, kD}},
    {3, 1, {kA, kB, kC, kNoTable}},
    {3, 0, {kA, kB, kC, kD}},
};

constexpr ScanModeSet kPtw5Modes{kMargins, {60, 100, 140, 160, 180, 255, 255, 255, 255, 180},
                                 kChoices};

}  // namespace

// Speed 3 gives column 1 and 10 gives column 8; 0 or 11 falls to the last, column 9.
size_t SpeedColumn(uint32_t speed) {
    if (speed == 1 || speed == 2) return 0;
    if (speed >= 3 && speed <= 10) return speed - 2;
    return kSpeedColumns - 1;
}

const ScanModeSet& Ptw5ScanModes() { return kPtw5Modes; }

int TableOfMode(const ScanModeSet& set, const Ptw5State& s, uint32_t mode) {
    if (mode >= 4) return kNoTable;
    for (const ModeChoice& c : set.choices)
        if (c.firmware_class == s.firmware_class &&
            (c.subclass == 0 || c.subclass == s.firmware_subclass))
            return c.table_of_mode[mode];
    return kNoTable;
}

// At speed 5 the column is 3, so table kB sends margins 356 and 128 with LED 160. With no table,
// the device keeps its earlier settings.
int ApplyScanModeTable(Ptw5State& s, const ScanModeSet& set, uint32_t mode) {
    const int table = TableOfMode(set, s, mode);
    if (table == kNoTable) return 0;
    const size_t column = SpeedColumn(s.motor_speed);
    const MarginPair m = set.margins[static_cast<size_t>(table)][column];
    PTW5_KM_SetMargine(m.a, m.b);
    return SetLedBright(s, set.led[column]);
}

}  // namespace tolmarix::ptw5
