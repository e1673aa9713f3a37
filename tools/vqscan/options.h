// vqscan's command line.
#pragma once

#include <optional>
#include <string>

namespace vqscan {

struct Options {
    std::string simulate;   // a model to simulate ("RK220"); empty: the real scanner
    int sides = 1;          // 1: the front, 2: both sides
    int dpi = 200;          // 200, 158 or 100
    int bits = 8;           // 8, 4 or 1
    std::string sheet;      // with --simulate: an 8-bit BMP to scan instead of the test chart
    std::string output;     // the BMP file to write
};

// The options, or nothing with the reason in `error` (empty for --help).
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);

extern const char kUsage[];

}  // namespace vqscan
