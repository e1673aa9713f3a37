// The sequences of the PTW5 and the A6.
#include <memory>

#include "fault_sweep/scenario_support.h"
#include "sim/firmware/print_head.h"
#include "sim/ptw5/a6_scanner.h"
#include "sim/ptw5/ptw5_scanner.h"
#include "sim/scan/calibration_stream.h"

namespace tolmarix::testing::sweep {
namespace {

constexpr int32_t kWidth = 864;
constexpr uint32_t kLines = 64;
constexpr uint32_t kNoDirection = 0xFFFFFFFF;

// The two models differ in the calibration export they call and in the VQ_ScanSelectBuf modes they
// run; Add builds everything else alike.
struct Variant {
    const char* model;
    std::function<std::shared_ptr<sim::CommandSetFirmware>()> scanner;
    std::function<int()> calibration;
    std::vector<uint32_t> select_buffer_modes;
};

// The cast is unchecked: the A6 scanner must be a Ptw5Scanner too, since the calibration below
// sets it up through this reference.
sim::Ptw5Scanner& Scanner(Run& r) { return r.device<sim::Ptw5Scanner>(); }

void ScanSettings(Run&) { Expect0(VQ_SetLineNumber(kLines), "VQ_SetLineNumber"); }

// Both sides get their own zeroed buffer of 864 × 64 = 55296 bytes, whether or not the export uses
// the second. They last until the scan returns.
int BufferScan(const std::function<int(ScanImage*, ScanImage*)>& scan) {
    const size_t bytes = static_cast<size_t>(kWidth) * kLines;
    CallerRecord front(kWidth, kLines, bytes), back(kWidth, kLines, bytes);
    return scan(&front.image, &back.image);
}

void Add(std::vector<Scenario>& out, const Variant& v) {
    out.push_back(OpenScenario(v.model, v.scanner));
    const ScanScenarios scans{out, v.model, v.scanner, ScanSettings};
    scans.add_scan_to_file();
    // VQ_ScanBuf takes one record, so the back one is left unused.
    scans.add("VQ_ScanBuf", [](Run&) {
        return BufferScan([](ScanImage* f, ScanImage*) { return VQ_ScanBuf(f); });
    });
    // Both modes write the same raw file name. The runner removes declared outputs before each
    // run, so one run's file is not mistaken for another's.
    for (uint32_t mode : {0u, 3u})
        scans.add("VQ_ScanSelect mode " + std::to_string(mode),
             [mode](Run& r) { return VQ_ScanSelect(r.file(kRawFile).c_str(), nullptr, mode); },
             {kRawFile});
    // `mode` is captured by value, as the loop and `v` are both gone when the scenario runs.
    for (uint32_t mode : v.select_buffer_modes)
        scans.add("VQ_ScanSelectBuf mode " + std::to_string(mode), [mode](Run&) {
            return BufferScan(
                [mode](ScanImage* f, ScanImage* b) { return VQ_ScanSelectBuf(f, b, mode); });
        });
    // The name is a general one because the export behind it depends on the model.
    out.push_back(Switched(
        v.model, Kind::Calibration, "calibration", v.scanner,
        [](Run& r) {
            Scanner(r).sheet = sim::CalibrationSheet(100, 763);
            Scanner(r).state.status = 0;
            // Only the first sensor's response is changed; any other keeps what the simulated
            // scanner starts with.
            Scanner(r).sensors[0].white_at_gain0 = 400;
        },
        [calibration = v.calibration](Run&) { return calibration(); }));
    out.push_back(FirmwareUpdateScenario(v.model, v.scanner));
    AddPrintHeadScenarios(out, v.model, v.scanner,
                          [](Run& r) { sim::AttachRk220PrintHead(*r.firmware); }, 300);
}

}  // namespace

void AddPtw5FamilyScenarios(std::vector<Scenario>& out) {
    // The PTW5 runs four VQ_ScanSelectBuf modes and calibrates through VQ_CalibrationNew; the A6
    // runs modes 0 and 3 and uses VQ_Calibration.
    Add(out, {"PTW5", [] { return std::make_shared<sim::Ptw5Scanner>(0xBA, 0x00); },
              [] { return VQ_CalibrationNew(1, kNoDirection, 1); }, {0, 1, 2, 3}});
    Add(out, {"A6", [] { return std::make_shared<sim::A6Scanner>(0xD1, 0x05); },
              [] { return VQ_Calibration(5); }, {0, 3}});
}

}  // namespace tolmarix::testing::sweep
