// The sequences of the colour model RK220K.
#include <memory>

#include "fault_sweep/scenario_support.h"
#include "sim/rk220k/rk220k_scanner.h"

namespace tolmarix::testing::sweep {
namespace {

constexpr char kModel[] = "RK220K";
constexpr int32_t kWidth = 1728;
constexpr int32_t kLines = 40;
constexpr int32_t kDeviceLines = kLines + 246;

std::shared_ptr<sim::CommandSetFirmware> Rk220k() {
    auto s = std::make_shared<sim::Rk220kScanner>(0xE5, 0x0B);
    s->insert_sheet();
    return s;
}

// Firmware that lights its LEDs below full and takes a looser saturation share, with channels
// that saturate from the second gain tried: a calibration of a few scans.
std::shared_ptr<sim::CommandSetFirmware> LedTunedRk220k() {
    auto s = std::make_shared<sim::Rk220kScanner>(0xE5, 0x80);
    s->insert_sheet();
    s->calibration_sensor.adc = {{{100, 300, 1}, {100, 300, 1}, {100, 300, 1}}};
    return s;
}

void ScanSettings(Run&) { Expect0(VQ_SetLineNumber(kLines), "VQ_SetLineNumber"); }

// Select records of the line number's rows, with room for three rows a line.
template <class Scan>
int SelectScan(Scan scan) {
    const size_t bytes = 3 * static_cast<size_t>(kWidth) * kLines;
    CallerRecord front(kWidth, kLines, bytes), back(kWidth, kLines, bytes);
    return scan(&front.image, &back.image);
}

}  // namespace

void AddRk220kScenarios(std::vector<Scenario>& out) {
    out.push_back(OpenScenario(kModel, Rk220k));
    const ScanScenarios scans{out, kModel, Rk220k, ScanSettings};
    scans.add("VQ_ScanBuf", [](Run&) {
        CallerRecord record(kWidth, 1, 3 * static_cast<size_t>(kDeviceLines) * kWidth);
        return VQ_ScanBuf(&record.image);
    });
    for (uint32_t mode : {0u, 3u})
        scans.add("VQ_ScanSelectBuf mode " + std::to_string(mode), [mode](Run&) {
            return SelectScan([mode](ScanImage* f, ScanImage* b) {
                return VQ_ScanSelectBuf(f, b, mode);
            });
        });
    ScanScenarios{out, kModel, Rk220k,
                  [](Run& r) {
                      ScanSettings(r);
                      Expect0(VQ_SetScanColor(1), "VQ_SetScanColor");
                  }}
        .add("VQ_ScanSelectBuf16 colour mode 1", [](Run&) {
            return SelectScan(
                [](ScanImage* f, ScanImage* b) { return VQ_ScanSelectBuf16(f, b, 0); });
        });
    Scenario& calibration = out.emplace_back(Switched(
        kModel, Kind::Calibration, "VQ_Calibration", LedTunedRk220k,
        [](Run&) {
            // The fewest lines each calibration scan sends: 247 rows of 864 samples.
            Expect0(VQ_SetImageDPI(100), "VQ_SetImageDPI");
            Expect0(VQ_SetPixelDataSize(8), "VQ_SetPixelDataSize");
            Expect0(VQ_SetLineNumber(1), "VQ_SetLineNumber");
        },
        [](Run&) { return VQ_Calibration(0); }));
    // Every calibration scan of this model takes buffers for 10000 lines: its runs are long.
    calibration.parts = 8;
    out.push_back(FirmwareUpdateScenario(kModel, Rk220k));
    // Its print head comes with the simulated scanner.
    AddPrintHeadScenarios(out, kModel, Rk220k, {}, 500);
}

}  // namespace tolmarix::testing::sweep
