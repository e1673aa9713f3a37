// What vqscan knows of each scanner model: its name and code, what it scans (resolutions,
// depths, sides) and by which of the library's calls, and the firmware its simulated scanner runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vqscan {

// How a model scans one side into a BMP file.
enum class OneSide {
    kScanToFile,      // VQ_Scan writes the BMP file
    kBufferThenSave,  // VQ_ScanBuf into a record, VQ_SaveBMP writes it (VQ_Scan writes raw data)
    kColour,          // colour mode 0, VQ_ScanSelectBuf mode 0, VQ_SaveBMP writes the 24-bit file
};

// How a model scans both sides of a sheet in one pass into one picture, the back above the front.
enum class BothSides {
    kNone,                  // it does not: one side at a time, or the back by another pass
    kSelectToFile,          // VQ_ScanSelect mode 3 writes the BMP file
    kSelectIntoOneRecord,   // VQ_ScanSelectBuf mode 3 puts both into the first record; VQ_SaveBMP
                            // with two pages
    kSelectIntoTwoRecords,  // VQ_ScanSelectBuf mode 3 fills a record per side; joined, then saved
};

struct Model {
    const char* name;
    int code;                      // as VQ_GetDeviceType reports it
    int line_width;                // pixels a line at 200 DPI
    std::vector<int> resolutions;  // DPI, the first the default
    bool sets_resolution;          // has VQ_SetImageDPI; else it scans at its one resolution
    std::vector<int> depths;       // bits per pixel, the first the default
    bool depth_as_format_code;     // VQ_SetPixelDataSize takes 0, 1, 2 for 8, 4, 1 bits
    OneSide one_side;
    BothSides both_sides;
    uint16_t simulated_word;       // the firmware version word of its simulated scanner
};

// Why the model cannot scan so ("the LV800 scans at 200 DPI only, not 300"), or empty when it can.
std::string Refusal(const Model& model, int dpi, int bits, int sides);

// The model of that name in any case, or null.
const Model* ModelNamed(std::string_view name);
// The model of that code, or null.
const Model* ModelOfCode(int code);
// Every model's name, in code order, separated by ", ".
std::string ModelNames();

}  // namespace vqscan
