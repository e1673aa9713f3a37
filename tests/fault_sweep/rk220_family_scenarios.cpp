// The sequences of the RK220 and the RK220G.
#include <memory>

#include "fault_sweep/scenario_support.h"
#include "sim/firmware/print_head.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/rk220/rk220g_scanner.h"
#include "sim/scan/calibration_stream.h"

namespace tolmarix::testing::sweep {
namespace {

constexpr uint32_t kSheetOnSensors = 0x10;  // status bit 4
// Status bit 3. The RK220G starts with it set, and Printer takes care not to lose it.
constexpr uint32_t kScanPosition = 0x08;
constexpr uint32_t kLines = 64;             // two blocks

struct Variant {
    const char* model;
    std::function<std::shared_ptr<sim::CommandSetFirmware>()> scanner;
};

std::shared_ptr<sim::CommandSetFirmware> Rk220() {
    return std::make_shared<sim::Rk220Scanner>(0xE2, 0x10);
}

// The bit is added to the status the simulated scanner starts with, so its other bits stay as they
// are.
std::shared_ptr<sim::CommandSetFirmware> Rk220g() {
    auto s = std::make_shared<sim::Rk220gScanner>(0x17);
    s->state.status |= kScanPosition;
    return s;
}

void ScanSettings(Run&) { Expect0(VQ_SetLineNumber(kLines), "VQ_SetLineNumber"); }

// A record of the line number's rows of 1728 bytes for each side.
int BufferScan(int sides, const std::function<int(ScanImage*)>& scan) {
    // For two sides only the buffer doubles, to 64 × 1728 × 2 = 221184 bytes; the height in the
    // record stays 64.
    CallerRecord record(1728, kLines, static_cast<size_t>(kLines) * 1728 * sides);
    return scan(&record.image);
}

// A white sheet in the feeder on which both sensors saturate within a few gains.
void CalibrationSheet(Run& run) {
    // Also used for the RK220G, so that scanner must be an Rk220Scanner for the unchecked cast to
    // hold.
    auto& s = run.device<sim::Rk220Scanner>();
    s.sheet = sim::CalibrationSheet(14, 1713);
    // Or-ed in, so the RK220G keeps its scan position bit.
    s.state.status |= kSheetOnSensors;
    // The first value works out at 131, which two steps of 123 bring to 377. Both sensors get the
    // same response.
    s.sensors[0] = {377 - 123 * 2, 123, 1};
    s.sensors[1] = {377 - 123 * 2, 123, 1};
}

// Readies the head for storing and printing. The status is rebuilt from the idle flags and the
// sheet bit; of the old value only the scan position bit survives. A plain assignment would drop
// the bit Rk220g set.
void Printer(Run& run) {
    sim::AttachRk220PrintHead(*run.firmware);
    run.firmware->state.status = sim::kRk220IdleFlags | kSheetOnSensors |
                                 (run.firmware->state.status & kScanPosition);
}

void Add(std::vector<Scenario>& out, const Variant& v) {
    out.push_back(OpenScenario(v.model, v.scanner));
    const ScanScenarios scans{out, v.model, v.scanner, ScanSettings};
    scans.add_scan_to_file();
    scans.add("VQ_ScanBuf", [](Run&) { return BufferScan(1, VQ_ScanBuf); });
    for (uint32_t mode : {0u, 3u}) {
        scans.add("VQ_ScanSelect mode " + std::to_string(mode),
             [mode](Run& r) { return VQ_ScanSelect(r.file(kScanFile).c_str(), nullptr, mode); },
             {kScanFile});
        scans.add("VQ_ScanSelectBuf mode " + std::to_string(mode), [mode](Run&) {
            // Mode 3 is given room for both sides in the one record, as the second record passed
            // is null.
            return BufferScan(mode == 3 ? 2 : 1,
                              [mode](ScanImage* i) { return VQ_ScanSelectBuf(i, nullptr, mode); });
        });
    }
    out.push_back(Switched(v.model, Kind::Calibration, "VQ_Calibration both sides", v.scanner,
                           CalibrationSheet, [](Run&) { return VQ_Calibration(3); }));
    out.push_back(FirmwareUpdateScenario(v.model, v.scanner));
    AddPrintHeadScenarios(out, v.model, v.scanner, Printer, 500);
    // The picture is allocated inside the call because the export takes it over. One made
    // beforehand and shared would be handed over again by the next run.
    out.push_back(Switched(v.model, Kind::PrintStore, "VQ_TPHSaveRAMBuf", v.scanner, Printer,
                           [](Run&) { return VQ_TPHSaveRAMBuf(HandedOverPicture(100, 40)); }));
}

}  // namespace

void AddRk220FamilyScenarios(std::vector<Scenario>& out) {
    Add(out, {"RK220", Rk220});
    Add(out, {"RK220G", Rk220g});
}

}  // namespace tolmarix::testing::sweep
