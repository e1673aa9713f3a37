// A sheet face from an 8-bit BMP file, as vqscan --sheet and tests give it.
#pragma once

#include <optional>
#include <string>

#include "sim/scan/sheet.h"

namespace tolmarix::sim {

// Reads an uncompressed 8-bit BMP (rows bottom-up or top-down), mapping each palette entry to
// its grey level. Nothing, with the reason in `error`, for a file that does not open or is not
// such a BMP (the headers and the pixel data must lie within the file).
std::optional<SheetFace> LoadSheetFace(const std::string& path, std::string& error);

}  // namespace tolmarix::sim
