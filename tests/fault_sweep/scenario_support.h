// What the models' scenarios share: the input files, the caller's records, and the sequences
// every model runs the same way.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fault_sweep/sweep.h"
#include "tolmarix.h"

namespace tolmarix::testing::sweep {

inline constexpr char kScanFile[] = "scan.bmp";
inline constexpr char kRawFile[] = "scan.raw";
inline constexpr char kPrintFile[] = "print.bmp";
inline constexpr char kFrmFile[] = "update.frm";

// A ".frm" image of three 16 K pieces: the last written in part.
inline constexpr size_t kFrmBytes = 2 * 16384 + 10;

// An 8-bit picture of `width` × `height` as a BMP file, and a ".frm" image, in `dir`.
void WritePrintFile(const std::string& dir, int32_t width, int32_t height);
void WriteFrmFile(const std::string& dir);

// A caller's record of `rows` rows of `stride` bytes each side, for `sides` sides.
struct CallerRecord {
    CallerRecord(int32_t width, int32_t height, size_t bytes) : data(bytes, 0) {
        image = {width, height, 8, data.data()};
    }
    std::vector<uint8_t> data;
    ScanImage image;
};

// A record and its data from malloc, as VQ_TPHSaveRAMBuf takes them over.
ScanImage* HandedOverPicture(int32_t width, int32_t height);

using ScannerFactory = std::function<std::shared_ptr<sim::CommandSetFirmware>()>;

// The scenario of an export called with the scanner opened and switched on.
Scenario Switched(std::string model, Kind kind, std::string name, ScannerFactory scanner,
                  std::function<void(Run&)> prepare, std::function<int(Run&)> call,
                  std::vector<std::string> outputs = {});

// The scan sequences of one model: each an export called with the scanner switched on and
// `prepare` (the scan's settings) run first.
struct ScanScenarios {
    std::vector<Scenario>& out;
    std::string model;
    ScannerFactory scanner;
    std::function<void(Run&)> prepare;

    void add(std::string name, std::function<int(Run&)> call,
             std::vector<std::string> outputs = {}) const;
    // VQ_Scan into the scan file.
    void add_scan_to_file() const;
};

// VQ_TPHSaveData of image 0 and of image 1, and VQ_TPHPrint(image, length) of each once it is
// stored; `printer` readies the scanner's head before either.
void AddPrintHeadScenarios(std::vector<Scenario>& out, const std::string& model,
                           const ScannerFactory& scanner, const std::function<void(Run&)>& printer,
                           uint32_t length);

// VQ_FirmwareUpdate of the ".frm" image.
Scenario FirmwareUpdateScenario(std::string model, ScannerFactory scanner);

// The open of the model's scanner.
Scenario OpenScenario(std::string model, ScannerFactory scanner,
                      std::function<void(Run&)> prepare = {});

}  // namespace tolmarix::testing::sweep
