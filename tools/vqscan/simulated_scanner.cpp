/*
 * Builds a scanner of the chosen model in software and installs it on a bus the library then talks
 * to. Start loads the sheet first, has Firmware make the matching scanner with that sheet in it,
 * and only then installs the bus. The bus lives as long as the SimulatedScanner or until the next
 * Start replaces it.
 */
#include "tools/vqscan/simulated_scanner.h"

#include <optional>

#include "sim/lv800/lv800n_scanner.h"
#include "sim/ptw5/a6_scanner.h"
#include "sim/rk220/rk220g_scanner.h"
#include "sim/rk220k/rk220k_scanner.h"
#include "sim/rk350/rk350_scanner.h"
#include "sim/scan/sheet_file.h"
#include "tolmarix.h"

namespace vqscan {
namespace {

namespace sim = tolmarix::sim;

constexpr uint16_t kLv800FactoryLines = 10000;

// The firmware of the model's simulated scanner, with `sheet` (when given) in its feeder, both
// faces alike.
std::shared_ptr<sim::FirmwareModel> Firmware(const Model& model,
                                             const std::optional<sim::SheetFace>& sheet) {
    // The high byte is the major number and the low byte the minor: 0x0203 gives 2 and 3.
    const auto major = static_cast<uint8_t>(model.simulated_word >> 8);
    const auto minor = static_cast<uint8_t>(model.simulated_word);
    // Reads `sheet` unchecked, so it may be called only when one was given.
    const auto grey = [&] { return std::make_shared<const sim::Sheet>(sim::Sheet{*sheet, *sheet}); };
    // Generic because each scanner has its own type. Without a sheet the firmware keeps the one it
    // already holds.
    const auto with_sheet = [&](auto firmware) {
        if (sheet) firmware->sheet = grey();
        return firmware;
    };
    switch (model.code) {
        case TOLMARIX_MODEL_RK220: return with_sheet(std::make_shared<sim::Rk220Scanner>(major, minor));
        case TOLMARIX_MODEL_RK220G: return with_sheet(std::make_shared<sim::Rk220gScanner>(minor));
        case TOLMARIX_MODEL_RK350:
        case TOLMARIX_MODEL_RK370XE:
            return with_sheet(std::make_shared<sim::Rk350Scanner>(major, minor));
        case TOLMARIX_MODEL_PTW5: return with_sheet(std::make_shared<sim::Ptw5Scanner>(major, minor));
        case TOLMARIX_MODEL_A6: return with_sheet(std::make_shared<sim::A6Scanner>(major, minor));
        case TOLMARIX_MODEL_LV800:
        case TOLMARIX_MODEL_LV800N: {
            auto firmware = model.code == TOLMARIX_MODEL_LV800
                                ? std::make_shared<sim::Lv800Scanner>(major, minor)
                                : std::make_shared<sim::Lv800nScanner>(major, minor);
            // The driver never sends its line number unless told to, and scans the line count
            // the scanner holds: the one it leaves its factory with, which the driver assumes.
            firmware->state.line_number = kLv800FactoryLines;
            // The chart as the simulated scanners of 864-pixel lines show it whole.
            firmware->sheet = sim::Ptw5Scanner(major).sheet;
            // Comes after the chart is set, so that a sheet from a file replaces the chart and not
            // the other way round.
            return with_sheet(firmware);
        }
        // This scanner holds a ColourSheet, which with_sheet cannot supply, so the face is
        // converted first. insert_sheet is called with the built-in sheet as well as with one from
        // a file.
        case TOLMARIX_MODEL_RK220K: {
            auto firmware = std::make_shared<sim::Rk220kScanner>(major, minor);
            if (sheet) {
                const sim::ColourFace face = sim::ColourFaceOf(*sheet);
                firmware->sheet = std::make_shared<const sim::ColourSheet>(sim::ColourSheet{face, face});
            }
            firmware->insert_sheet();
            return firmware;
        }
        default: return nullptr;
    }
}

}  // namespace

bool SimulatedScanner::Start(const Model& model, const std::string& sheet_path, std::string& error) {
    std::optional<sim::SheetFace> sheet;
    if (!sheet_path.empty()) {
        // Loaded before the bus is touched: an unreadable file leaves `bus_` as it was.
        sheet = sim::LoadSheetFace(sheet_path, error);
        if (!sheet) {
            // LoadSheetFace has put its reason in `error`; the path goes in front of it.
            error = sheet_path + ": " + error;
            return false;
        }
    }
    bus_ = std::make_unique<sim::Bus>();
    bus_->add_device().set_model(Firmware(model, sheet));
    if (!bus_->install()) {
        error = "the simulated bus could not be installed";
        // Dropped so that bus() answers null after a failed installation.
        bus_.reset();
        return false;
    }
    // Runs before Start returns, and so before the caller can open the device. Calling an empty
    // std::function would throw, hence the test.
    if (on_start) on_start(*bus_);
    return true;
}

}  // namespace vqscan
