// The sequences of the LV800 and the LV800N.
#include <memory>

#include "fault_sweep/scenario_support.h"
#include "sim/firmware/print_head.h"
#include "sim/lv800/lv800_scanner.h"
#include "sim/lv800/lv800n_scanner.h"
#include "sim/scan/calibration_stream.h"

namespace tolmarix::testing::sweep {
namespace {

// With kLines this sizes a one-sided record: 864 × 64 = 55296 bytes, one byte a pixel.
constexpr int32_t kWidth = 864;
constexpr uint32_t kLines = 64;
constexpr uint32_t kSheetPresent = 0x2;  // a sheet at the first sensor
constexpr uint32_t kBothSensorsSeePaper = 0x0;
constexpr char kReverseFile[] = "reverse.bmp";

// The flag decides which VQ_ScanSelect modes Add builds; the sensor response is handed to the
// simulated scanner only for calibration.
struct Variant {
    const char* model;
    bool lv800n;
    std::function<std::shared_ptr<sim::CommandSetFirmware>()> scanner;
    sim::SensorResponse sensor;
};

// Run::device casts without a check, so both factories must make an object that is an
// Lv800Scanner.
sim::Lv800Scanner& Scanner(Run& r) { return r.device<sim::Lv800Scanner>(); }

void ScanSettings(Run&) { Expect0(VQ_SetLineNumber(kLines), "VQ_SetLineNumber"); }

// The record lives only as long as this call, so every run scans into a fresh, zeroed buffer.
int BufferScan(const std::function<int(ScanImage*)>& scan) {
    CallerRecord record(kWidth, kLines, static_cast<size_t>(kWidth) * kLines);
    return scan(&record.image);
}

// The scenarios run long after this returns, when `v` (a temporary of the caller) is gone. What
// they need from it must therefore be copied into them, never held by reference.
void Add(std::vector<Scenario>& out, const Variant& v) {
    out.push_back(OpenScenario(v.model, v.scanner));
    const ScanScenarios scans{out, v.model, v.scanner, ScanSettings};
    scans.add_scan_to_file();
    scans.add("VQ_ScanBuf", [](Run&) { return BufferScan(VQ_ScanBuf); });
    if (v.lv800n) {
        // The last argument names the file a failed scan must not leave: the front for mode 0, the
        // reverse for mode 1. Both names are passed in every mode, but mode 2 declares no output,
        // so nothing is checked for it.
        for (uint32_t mode : {0u, 1u, 2u})
            scans.add("VQ_ScanSelect mode " + std::to_string(mode),
                 [mode](Run& r) {
                     return VQ_ScanSelect(r.file(kScanFile).c_str(), r.file(kReverseFile).c_str(),
                                          mode);
                 },
                 mode == 0   ? std::vector<std::string>{kScanFile}
                 : mode == 1 ? std::vector<std::string>{kReverseFile}
                             : std::vector<std::string>{});
    } else {
        // Only the first file name is given here; the second stays null.
        scans.add("VQ_ScanSelect mode 0",
             [](Run& r) { return VQ_ScanSelect(r.file(kScanFile).c_str(), nullptr, 0); },
             {kScanFile});
        // The two-sided scan to a file takes the raw rows the device sends.
        ScanScenarios{out, v.model, v.scanner,
                      [](Run& r) {
                          // This replaces the shared preparation, so the line number has to be set
                          // here as well.
                          ScanSettings(r);
                          // The flag sits on the simulated scanner, which is new for each run, so
                          // it does not reach the other scenarios.
                          Scanner(r).raw_two_sided = true;
                      }}
            .add("VQ_ScanSelect mode 3",
                 [](Run& r) { return VQ_ScanSelect(r.file(kRawFile).c_str(), nullptr, 3); },
                 {kRawFile});
    }
    for (uint32_t mode : {0u, 1u, 3u})
        scans.add("VQ_ScanSelectBuf mode " + std::to_string(mode), [mode](Run&) {
            return BufferScan([mode](ScanImage* i) { return VQ_ScanSelectBuf(i, nullptr, mode); });
        });
    // The sensor response is captured by value because the preparation runs after `v` is gone.
    out.push_back(Switched(
        v.model, Kind::Calibration, "VQ_Calibration", v.scanner,
        [sensor = v.sensor](Run& r) {
            // These two settings go through the library and must answer 0; the sheet, sensor and
            // status below are written straight into the simulated device.
            Expect0(VQ_SetPixelDataSize(4), "VQ_SetPixelDataSize");
            Expect0(VQ_SetLineNumber(200), "VQ_SetLineNumber");
            Scanner(r).sheet = sim::CalibrationSheet(40, 820);
            Scanner(r).sensor = sensor;
            Scanner(r).state.status = kSheetPresent;
        },
        [](Run&) { return VQ_Calibration(0); }));
    out.push_back(FirmwareUpdateScenario(v.model, v.scanner));
    AddPrintHeadScenarios(
        out, v.model, v.scanner,
        [](Run& r) {
            // The status is assigned whole, not merged, and after the head is attached, so the run
            // starts with exactly this value.
            sim::AttachLv800PrintHead(Scanner(r));
            Scanner(r).state.status = kBothSensorsSeePaper;
        },
        300);
}

}  // namespace

void AddLv800FamilyScenarios(std::vector<Scenario>& out) {
    Add(out, {"LV800", false, [] { return std::make_shared<sim::Lv800Scanner>(0xB7, 0x02); },
              {255, 5, 1}});
    Add(out, {"LV800N", true, [] { return std::make_shared<sim::Lv800nScanner>(0xB3, 0x00); },
              {600, 5, 1, 1}});
}

}  // namespace tolmarix::testing::sweep
