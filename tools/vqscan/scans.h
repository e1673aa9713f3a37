// How vqscan scans a sheet on each model into a BMP file, through the calls the model's driver
// serves: the scanner switched on, the resolution, colour mode and depth set, then the scan the
// model writes its picture with (see models.h).
#pragma once

#include <string>

#include "tools/vqscan/messages.h"
#include "tools/vqscan/models.h"

namespace vqscan {

struct ScanRequest {
    int dpi = 200;
    int bits = 8;
    int sides = 1;  // 2: both sides, the back above the front
};

// Writes the picture to `path`; false after a failure, which it has reported. The request is one
// the model takes (Refusal is empty for it).
bool ScanToBmp(const Model& model, const ScanRequest& request, const std::string& path,
               Messages& messages);

}  // namespace vqscan
