// The sequences of the RK350 and the RK370XE.
#include <memory>

#include "fault_sweep/scenario_support.h"
#include "sim/firmware/print_head.h"
#include "sim/rk350/rk350_scanner.h"
#include "sim/scan/calibration_stream.h"

namespace tolmarix::testing::sweep {
namespace {

constexpr int32_t kWidth = 1728;  // at 200 DPI
constexpr uint32_t kLines = 60;

// `word` holds the two bytes given to the simulated scanner, high byte first; `rk370xe` picks the
// print head and the exports to run.
struct Variant {
    const char* model;
    uint16_t word;
    bool rk370xe;
};

sim::Rk350Scanner& Scanner(Run& r) { return r.device<sim::Rk350Scanner>(); }

// Unlike most models' settings this also fixes the resolution, since kWidth holds for 200 DPI
// only.
void ScanSettings(Run&) {
    Expect0(VQ_SetImageDPI(200), "VQ_SetImageDPI");
    Expect0(VQ_SetLineNumber(kLines), "VQ_SetLineNumber");
}

// The record states a height of 0, while its buffer has room for kLines rows: 1728 × 60 = 103680
// bytes.
int BufferScan(const std::function<int(ScanImage*)>& scan) {
    CallerRecord record(kWidth, 0, static_cast<size_t>(kWidth) * kLines);
    return scan(&record.image);
}

// The fields of `v` are copied into locals first, so that the lambdas can capture them by value
// and outlive it.
void Add(std::vector<Scenario>& out, const Variant& v) {
    const uint16_t word = v.word;
    const bool rk370xe = v.rk370xe;
    // The word is split into bytes: 0xF113 becomes 0xF1 and 0x13. The second cast keeps just the
    // low byte.
    auto scanner = [word] {
        return std::make_shared<sim::Rk350Scanner>(static_cast<uint8_t>(word >> 8),
                                                   static_cast<uint8_t>(word));
    };
    // Shared by all the printing scenarios of the model. It attaches the head that belongs to the
    // model, then puts in a sheet.
    auto printer = [rk370xe](Run& r) {
        if (rk370xe)
            sim::AttachRk370xePrintHead(*r.firmware);
        else
            sim::AttachRk220PrintHead(*r.firmware);
        Scanner(r).insert_sheet();
    };
    out.push_back(OpenScenario(v.model, scanner));
    const ScanScenarios scans{out, v.model, scanner, ScanSettings};
    scans.add_scan_to_file();
    scans.add("VQ_ScanBuf", [](Run&) { return BufferScan(VQ_ScanBuf); });
    // The RK370XE gets no select scans; its only scans are VQ_Scan, VQ_ScanBuf and the one made
    // while printing.
    if (!rk370xe)
        for (uint32_t mode : {0u, 3u}) {
            scans.add("VQ_ScanSelect mode " + std::to_string(mode),
                 [mode](Run& r) { return VQ_ScanSelect(r.file(kRawFile).c_str(), nullptr, mode); },
                 {kRawFile});
            scans.add("VQ_ScanSelectBuf mode " + std::to_string(mode), [mode](Run&) {
                return BufferScan(
                    [mode](ScanImage* i) { return VQ_ScanSelectBuf(i, nullptr, mode); });
            });
        }
    out.push_back(Switched(
        v.model, Kind::Calibration, "VQ_Calibration", scanner,
        [](Run& r) {
            // The calibration sheet replaces the default one before a sheet is inserted.
            Scanner(r).sheet = sim::CalibrationSheet(60, 1667);
            Scanner(r).insert_sheet();
            // White from gain 0 on: each search passes its first trials.
            for (auto& segment : Scanner(r).segments) segment.response.white_at_gain0 = 300;
        },
        [](Run&) { return VQ_Calibration(0); }));
    out.push_back(FirmwareUpdateScenario(v.model, scanner));
    AddPrintHeadScenarios(out, v.model, scanner, printer, 500);
    // Storing from memory is run for the RK350 only.
    if (!rk370xe)
        out.push_back(Switched(v.model, Kind::PrintStore, "VQ_TPHSaveRAMBuf", scanner, printer,
                               [](Run&) { return VQ_TPHSaveRAMBuf(HandedOverPicture(100, 40)); }));
    // Prints and scans in one call. Image 1 is stored while preparing, where no fault is injected,
    // so the sweep hits the operations of the combined call and not those of the store.
    out.push_back(Switched(
        v.model, Kind::Print, "VQ_TphScanBuf", scanner,
        [printer](Run& r) {
            printer(r);
            ScanSettings(r);
            Expect0(VQ_TPHSaveData(r.file(kPrintFile).c_str(), 1), "VQ_TPHSaveData");
        },
        [](Run&) {
            // The print and scan scans at 300 DPI: 2592 pixels a line.
            CallerRecord record(2592, 0, 2592 * static_cast<size_t>(kLines));
            // The width follows from the resolution: 1728 pixels at 200 DPI are 1728 × 300 / 200 =
            // 2592 at 300. The buffer holds 60 such rows, 155520 bytes.
            return VQ_TphScanBuf(&record.image, 1, 500, 0);
        }));
    // The A4 print is run for the RK370XE only, again with image 1 stored beforehand.
    if (rk370xe)
        out.push_back(Switched(
            v.model, Kind::Print, "VQ_TPHPrintA4", scanner,
            [printer](Run& r) {
                printer(r);
                Expect0(VQ_TPHSaveData(r.file(kPrintFile).c_str(), 1), "VQ_TPHSaveData");
            },
            [](Run&) { return VQ_TPHPrintA4(1, 500, 0, 0); }));
}

}  // namespace

void AddRk350FamilyScenarios(std::vector<Scenario>& out) {
    // Both models use the same simulated scanner class and differ in the word and the flag.
    Add(out, {"RK350", 0xF113, false});
    Add(out, {"RK370XE", 0xF200, true});
}

}  // namespace tolmarix::testing::sweep
