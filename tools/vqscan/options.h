// vqscan's command line.
#pragma once

#include <optional>
#include <string>

namespace vqscan {

struct Options {
    enum class Action { kScan, kHelp, kVersion };
    Action action = Action::kScan;
    std::string simulate;   // the model to simulate, as its name is written ("RK220"); empty: the
                            // scanner attached
    int sides = 1;          // 1: the front, 2: both sides
    int dpi = 0;            // 0: the model's own (200 DPI on every model)
    int bits = 0;           // 0: the model's own (8 bits of grey, colour on the colour model)
    std::string sheet;      // with --simulate: an 8-bit BMP to scan instead of the test chart
    std::string output;     // the BMP file to write; "-" for the standard output
};

// The options, or nothing with the reason in `error`. Values that no model takes are refused
// here; what the model scanned takes is checked once it is known.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error);

extern const char kUsage[];

}  // namespace vqscan
