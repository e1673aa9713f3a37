// One run of vqscan: the command line, the simulated scanner when asked for, the output made
// ready, and the session with the scanner.
#pragma once

#include <cstdio>

#include "tools/vqscan/simulated_scanner.h"

namespace vqscan {

// The exit status: 0 when the picture was delivered (or after --help and --version), 1 after a
// failure, 2 after a usage error or a refusal of the options. `out` and `err` stand for the
// standard output and error; `simulated` is the caller's, started here with --simulate.
int Run(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
        SimulatedScanner& simulated);

}  // namespace vqscan
