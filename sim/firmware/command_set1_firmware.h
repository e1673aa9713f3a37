// The firmware of the scanners of interface kind 1: the shared request core, command set 1's
// own requests, and the requests whose meaning depends on the family.
#pragma once

#include <array>
#include <cstdint>

#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {

// Raw status bits of the sheet sensors: command set 1 sets bits 4 to 8 while they see a sheet.
inline constexpr uint32_t kSet1SheetBits = 0x1F0;
// The check value the colour model's firmware takes in OUT 0x31 (wValue, wIndex) as a pass.
inline constexpr std::array<uint16_t, 2> kColourUsbCheckValue = {0x7C35, 0x1E92};

class CommandSet1Firmware : public CommandSetFirmware {
public:
    // The families differ in the blocks behind IN 0xF0 and OUT 0xF0-0xFA, in what OUT 0xCA and
    // 0xF6 mean, and in which of the optional requests they know.
    enum class Family {
        Rk220,   // AdcParamBlock, infrared sensitivity, grey options and shading levels
        Colour,  // ColorConfigBlock, scan colour, USB check, eject speed and sleep time
    };

    // The command set's requests alone: the requests whose meaning depends on the family are
    // added by the family's class (sim/rk350/rk350_scanner.h).
    CommandSet1Firmware();
    explicit CommandSet1Firmware(Family family);

    // A sheet at the paper sensors (status bits 4 to 8) or not.
    void insert_sheet(bool present = true);
    bool sheet_present() const;

protected:
    // An eject or reject (OUT 0x72) sends the sheet out of the feeder.
    void take_sheet_out_on_eject();

    void add_rk220_family();
    void add_colour_model();

private:
    void add_scan_protocol();
    void add_tables();
};

}  // namespace tolmarix::sim
