// One run of vqscan against the library's exports: open, report, scan to the file, close.
#pragma once

#include "tools/vqscan/options.h"

namespace vqscan {

// 0 when the file was written; 1 after a failure, which it has reported.
int Run(const Options& options);

}  // namespace vqscan
