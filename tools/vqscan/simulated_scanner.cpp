#include "tools/vqscan/simulated_scanner.h"

#include "sim/scan/rk220_scanner.h"
#include "sim/scan/sheet_file.h"

namespace vqscan {
namespace {

// An RK220 whose firmware packs both depths below 8 bits leftmost pixel first and turns the
// back upright (version word 0xE305).
constexpr uint8_t kMajor = 0xE3;
constexpr uint8_t kMinor = 0x05;

}  // namespace

bool SimulatedScanner::Start(const std::string& sheet_path, std::string& error) {
    auto firmware = std::make_shared<tolmarix::sim::Rk220Scanner>(kMajor, kMinor);
    if (!sheet_path.empty()) {
        auto face = tolmarix::sim::LoadSheetFace(sheet_path, error);
        if (!face) {
            error = sheet_path + ": " + error;
            return false;
        }
        // The same picture on both faces.
        firmware->sheet = std::make_shared<const tolmarix::sim::Sheet>(
            tolmarix::sim::Sheet{*face, *face});
    }
    bus_ = std::make_unique<tolmarix::sim::Bus>();
    bus_->add_device().set_model(firmware);
    if (!bus_->install()) {
        error = "the simulated bus could not be installed";
        return false;
    }
    return true;
}

}  // namespace vqscan
