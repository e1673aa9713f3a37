// One session of vqscan with the scanner, through the library's exports: open, report the model,
// firmware and library version, check the options against the model, scan into the picture's
// file, close, and deliver the picture to the output.
#pragma once

#include "tools/vqscan/messages.h"
#include "tools/vqscan/options.h"
#include "tools/vqscan/output.h"

namespace vqscan {

// 0 when the picture was delivered; 1 after a failure and 2 after a refusal of the options,
// which it has reported. The output has been prepared.
int RunSession(const Options& options, Output& output, Messages& messages);

}  // namespace vqscan
