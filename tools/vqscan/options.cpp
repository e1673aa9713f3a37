#include "tools/vqscan/options.h"

#include <cstring>
#include <initializer_list>

namespace vqscan {

const char kUsage[] =
    "usage: vqscan [--simulate RK220] [--sides 1|2] [--dpi 200|158|100] [--bits 8|4|1]\n"
    "              [--sheet FILE.bmp] -o OUT.bmp\n"
    "Scans a sheet into a BMP file: with --simulate from a simulated scanner (its built-in test\n"
    "chart, or the 8-bit BMP given with --sheet), otherwise from the scanner attached.\n";

namespace {

bool OneOf(const std::string& text, std::initializer_list<int> allowed, int& value) {
    for (int v : allowed)
        if (text == std::to_string(v)) {
            value = v;
            return true;
        }
    return false;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            error.clear();
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + arg;
            return std::nullopt;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (arg == "--simulate") {
            o.simulate = value;
            ok = value == "RK220";
        } else if (arg == "--sides") {
            ok = OneOf(value, {1, 2}, o.sides);
        } else if (arg == "--dpi") {
            ok = OneOf(value, {200, 158, 100}, o.dpi);
        } else if (arg == "--bits") {
            ok = OneOf(value, {8, 4, 1}, o.bits);
        } else if (arg == "--sheet") {
            o.sheet = value;
        } else if (arg == "-o") {
            o.output = value;
        } else {
            error = "unknown option: " + arg;
            return std::nullopt;
        }
        if (!ok) {
            error = "not a value for " + arg + ": " + value;
            return std::nullopt;
        }
    }
    if (o.output.empty()) {
        error = "no output file (-o OUT.bmp)";
        return std::nullopt;
    }
    if (!o.sheet.empty() && o.simulate.empty()) {
        error = "--sheet needs --simulate";
        return std::nullopt;
    }
    return o;
}

}  // namespace vqscan
