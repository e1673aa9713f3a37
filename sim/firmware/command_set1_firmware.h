// The firmware of the scanners of interface kind 1: the shared request core, command set 1's
// own requests, and the requests whose meaning depends on the family.
#pragma once

#include <array>
#include <cstdint>

#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::sim {

// Raw status bits of the sheet sensors: command set 1 sets bits 4 to 8 while they see a sheet.
inline constexpr uint32_t kSet1SheetBits = 0x1F0;

class CommandSet1Firmware : public CommandSetFirmware {
public:
    // The command set's requests alone. The families differ in the blocks behind IN 0xF0 and
    // OUT 0xF0-0xFA, in what OUT 0xCA and 0xF6 mean, and in which of the optional requests they
    // know: those requests are added by the family's class (sim/rk220/rk220_scanner.h,
    // sim/rk220k/rk220k_scanner.h, sim/rk350/rk350_scanner.h).
    CommandSet1Firmware();

    // A sheet at the paper sensors (status bits 4 to 8) or not.
    void insert_sheet(bool present = true);
    bool sheet_present() const;

protected:
    // An eject or reject (OUT 0x72) sends the sheet out of the feeder.
    void take_sheet_out_on_eject();

private:
    void add_scan_protocol();
    void add_tables();
};

}  // namespace tolmarix::sim
