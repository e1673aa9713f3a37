#include "drivers/rk220/rk220_variant.h"

#include <array>

#include "drivers/rk220/rk220_entries.h"

namespace tolmarix::rk220 {

namespace {

// Columns: 200, 158 and 100 DPI. Odd-word firmware takes small speed codes and an LED
// brightness with each resolution; the others take step rates and keep their LED.
constexpr std::array<int, 3> kResolutions{200, 158, 100};

constexpr std::array<std::array<ResolutionRow, 3>, 3> kRows{{
    // early firmware
    {{{3400, std::nullopt, {300, 300}}, {2700, std::nullopt, {300, 300}},
      {1700, std::nullopt, {300, 300}}}},
    // odd-word firmware
    {{{5, 255, {160, 320}}, {6, 210, {96, 256}}, {8, 150, {32, 160}}}},
    // even-word firmware
    {{{3400, std::nullopt, {120, 230}}, {2700, std::nullopt, {120, 180}},
      {1700, std::nullopt, {100, 150}}}},
}};

// Firmware word 0xE311 alone takes a dimmer LED at 200 DPI.
constexpr uint16_t kDimLedWord = 0xE311;
constexpr uint8_t kDimLed = 118;

size_t ClassIndex(FirmwareClass c) {
    switch (c) {
        case FirmwareClass::Early: return 0;
        case FirmwareClass::OddWord: return 1;
        case FirmwareClass::EvenWord: break;
    }
    return 2;
}

}  // namespace

std::optional<ResolutionRow> Rk220ResolutionRow(const Rk220State& s, int resolution) {
    for (size_t column = 0; column < kResolutions.size(); ++column) {
        if (kResolutions[column] != resolution) continue;
        ResolutionRow row = kRows[ClassIndex(FirmwareClassOf(s))][column];
        if (row.led && resolution == 200 && s.version_word == kDimLedWord) row.led = kDimLed;
        return row;
    }
    return std::nullopt;
}

const Variant kRk220Variant{
    .resolution_row = Rk220ResolutionRow,
    .set_image_dpi = RK220_VQ_SetImageDPI,
    .eject = RK220_VQ_Eject,
};

}  // namespace tolmarix::rk220
