/*
 * Builds the scenarios that all models share and gathers every model's into the list the sweep
 * runs. A scenario is only a bundle of callbacks: nothing touches a device until the runner calls
 * `files`, then `prepare`, then `call`. Switched is the base of every kind but the open; it writes
 * the input files and switches the scanner on ahead of the model's own preparation. AllScenarios
 * finally repeats each scenario once for each of its parts.
 */
#include <gtest/gtest.h>

#include "core/bmp_writer.h"
#include "fault_sweep/scenario_support.h"
#include "support/test_bytes.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing::sweep {

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Open: return "open";
        case Kind::Scan: return "scan";
        case Kind::Calibration: return "calibration";
        case Kind::FirmwareUpdate: return "firmware update";
        case Kind::PrintStore: return "print store";
        case Kind::Print: return "print";
    }
    // Reached only by a value outside the enum, as every kind returns above.
    return "?";
}

// A failed expectation marks the test as failed but does not stop it, so the sequence still runs
// after a bad step.
void Expect0(int status, const char* what) {
    EXPECT_EQ(status, TOLMARIX_OK) << what << " before the sequence";
}

// Rows are padded to a multiple of four bytes: a width of 100 stays 100, 101 would become 104. The
// pattern is fixed, so every run prints the same picture.
void WritePrintFile(const std::string& dir, int32_t width, int32_t height) {
    const int32_t stride = (width + 3) / 4 * 4;
    std::vector<uint8_t> rows(static_cast<size_t>(stride) * height);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 37 % 255);
    const ScanImage image{width, height, 8, rows.data()};
    EXPECT_EQ(SaveBmp((dir + "/" + kPrintFile).c_str(), &image, 1), TOLMARIX_OK);
}

void WriteFrmFile(const std::string& dir) {
    WriteFile(dir + "/" + kFrmFile, RandomBytes(kFrmBytes, 20));
}

// Nothing here frees the two blocks: they pass to the export that receives them. They come from
// malloc, not new, to match that. For 100 × 40 the data is 4000 bytes.
ScanImage* HandedOverPicture(int32_t width, int32_t height) {
    const size_t bytes = static_cast<size_t>((width + 3) / 4 * 4) * height;
    auto* image = static_cast<ScanImage*>(std::malloc(sizeof(ScanImage)));
    auto* data = static_cast<uint8_t*>(std::malloc(bytes));
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(i * 37 % 255);
    *image = {width, height, 8, data};
    return image;
}

Scenario Switched(std::string model, Kind kind, std::string name, ScannerFactory scanner,
                  std::function<void(Run&)> prepare, std::function<int(Run&)> call,
                  std::vector<std::string> outputs) {
    Scenario s;
    s.model = std::move(model);
    s.kind = kind;
    s.name = std::move(name);
    s.scanner = std::move(scanner);
    // Both input files are written for every switched scenario, even one that reads neither, so a
    // model need not say which it uses.
    s.files = [](const std::string& dir) {
        WritePrintFile(dir, 100, 40);
        WriteFrmFile(dir);
    };
    // The runner has already opened the device by now. Switching on comes first because the
    // model's settings and head expect a scanner that is on; an empty `prepare` is allowed.
    s.prepare = [prepare = std::move(prepare)](Run& run) {
        Expect0(VQ_ScannerOn(), "VQ_ScannerOn");
        if (prepare) prepare(run);
    };
    s.call = std::move(call);
    s.outputs = std::move(outputs);
    return s;
}

// The model, scanner and preparation are copied into the scenario, so the ScanScenarios object may
// be a temporary. Only `out` is a reference and must still exist here.
void ScanScenarios::add(std::string name, std::function<int(Run&)> call,
                        std::vector<std::string> outputs) const {
    out.push_back(Switched(model, Kind::Scan, std::move(name), scanner, prepare, std::move(call),
                           std::move(outputs)));
}

void ScanScenarios::add_scan_to_file() const {
    add("VQ_Scan", [](Run& r) { return VQ_Scan(r.file(kScanFile).c_str()); }, {kScanFile});
}

void AddPrintHeadScenarios(std::vector<Scenario>& out, const std::string& model,
                           const ScannerFactory& scanner, const std::function<void(Run&)>& printer,
                           uint32_t length) {
    for (uint32_t image : {0u, 1u}) {
        const std::string n = std::to_string(image);
        out.push_back(Switched(model, Kind::PrintStore, "VQ_TPHSaveData image " + n, scanner,
                               printer, [image](Run& r) {
                                   return VQ_TPHSaveData(r.file(kPrintFile).c_str(), image);
                               }));
        // The print needs its image in the scanner, so the store moves into the preparation, where
        // it is not faulted. The scenario above sweeps the store itself.
        out.push_back(Switched(
            model, Kind::Print, "VQ_TPHPrint image " + n, scanner,
            [printer, image](Run& r) {
                // Switched sees only this lambda, which is never empty, so an empty `printer` has
                // to be caught here; the RK220K passes one.
                if (printer) printer(r);
                Expect0(VQ_TPHSaveData(r.file(kPrintFile).c_str(), image), "VQ_TPHSaveData");
            },
            [image, length](Run&) { return VQ_TPHPrint(image, length); }));
    }
}

Scenario FirmwareUpdateScenario(std::string model, ScannerFactory scanner) {
    return Switched(std::move(model), Kind::FirmwareUpdate, "VQ_FirmwareUpdate .frm",
                    std::move(scanner), {},
                    [](Run& r) { return VQ_FirmwareUpdate(r.file(kFrmFile).c_str()); });
}

// Does not go through Switched, since the open is itself the sequence: the scanner is neither
// opened nor switched on before. There are no input files and no outputs.
Scenario OpenScenario(std::string model, ScannerFactory scanner,
                      std::function<void(Run&)> prepare) {
    Scenario s;
    s.model = std::move(model);
    s.kind = Kind::Open;
    s.name = "VQ_DeviceOpen";
    s.scanner = std::move(scanner);
    s.prepare = std::move(prepare);
    s.call = [](Run&) { return VQ_DeviceOpen(); };
    return s;
}

// A scenario with 8 parts appears 8 times, with `part` from 0 to 7; one with the default single
// part appears once, as part 0. The copies are otherwise equal.
std::vector<Scenario> AllScenarios() {
    std::vector<Scenario> all;
    AddRk220FamilyScenarios(all);
    AddRk220kScenarios(all);
    AddRk350FamilyScenarios(all);
    AddPtw5FamilyScenarios(all);
    AddLv800FamilyScenarios(all);
    std::vector<Scenario> shared;
    for (const Scenario& s : all)
        for (int part = 0; part < s.parts; ++part) {
            shared.push_back(s);
            shared.back().part = part;
        }
    return shared;
}

}  // namespace tolmarix::testing::sweep
