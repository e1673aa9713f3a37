/*
 * Turns the command line into an Options, or into an error text. ParseOptions goes through the
 * arguments once, left to right: it splits off or fetches an option's value, checks it and stores
 * it, so a repeated option keeps its last value. Rules that involve more than one option wait
 * until the loop is done.
 */
#include "tools/vqscan/options.h"

#include <initializer_list>
#include <string_view>

#include "tools/vqscan/models.h"

namespace vqscan {

// Keep the models, resolutions and depths here in step with kModels and with the lists in
// ParseOptions; nothing ties them together.
const char kUsage[] =
    "usage: vqscan [--simulate MODEL] [--sides 1|2] [--dpi 300|200|158|100] [--bits 24|8|4|1]\n"
    "              [--sheet FILE.bmp] -o OUT.bmp|-\n"
    "       vqscan --version | --help\n"
    "Scans a sheet into a BMP file, or with -o - to the standard output: with --simulate from a\n"
    "simulated scanner of that model (its built-in test chart, or the 8-bit BMP given with\n"
    "--sheet), otherwise from the scanner attached. MODEL is one of RK350, RK220, RK370XE,\n"
    "RK220K, RK220G, PTW5, A6, LV800, LV800N (in any case). Each model takes the resolutions,\n"
    "depths and sides it scans, 200 DPI and 8 bits of grey at first; the colour model RK220K\n"
    "scans in colour, 24 bits per pixel.\n";

namespace {

// Compares text, not numbers, so "0200" or "200dpi" is refused and no conversion can overflow.
// `value` is left alone on failure.
bool OneOf(std::string_view text, std::initializer_list<int> allowed, int& value) {
    for (int v : allowed)
        if (text == std::to_string(v)) {
            value = v;
            return true;
        }
    return false;
}

// An option added here needs its own branch in ParseOptions, where the last else takes whatever is
// left as -o.
bool TakesValue(std::string_view option) {
    for (std::string_view o : {"--simulate", "--sides", "--dpi", "--bits", "--sheet", "-o"})
        if (option == o) return true;
    return false;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::optional<std::string> value;
        // --option=value as well as --option value.
        if (const size_t equals = option.find('='); option.starts_with("--") &&
                                                    equals != std::string::npos) {
            // Cuts at the first '=': "--sheet=a=b.bmp" gives "a=b.bmp". "--sheet=" gives an empty
            // value, which still counts as given, so the next argument is not taken for it.
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        if (option == "--help" || option == "-h" || option == "--version") {
            if (value) {
                error = option + " takes no value";
                return std::nullopt;
            }
            (option == "--version" ? version : help) = true;
            // Reading goes on after --help or --version, so a bad option later on is still an
            // error.
            continue;
        }
        if (!TakesValue(option)) {
            error = "unknown option: " + option;
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= argc) {
                error = "missing value for " + option;
                return std::nullopt;
            }
            value = argv[++i];
        }
        bool ok = true;
        if (option == "--simulate") {
            const Model* model = ModelNamed(*value);
            ok = model != nullptr;
            if (ok) o.simulate = model->name;
        } else if (option == "--sides") {
            ok = OneOf(*value, {1, 2}, o.sides);
        } else if (option == "--dpi") {
            ok = OneOf(*value, {300, 200, 158, 100}, o.dpi);
        } else if (option == "--bits") {
            ok = OneOf(*value, {24, 8, 4, 1}, o.bits);
        } else if (option == "--sheet") {
            o.sheet = *value;
            ok = !value->empty();
        } else {
            o.output = *value;
            ok = !value->empty();
        }
        if (!ok) {
            error = "not a value for " + option + ": " + *value;
            if (option == "--simulate") error += " (one of " + ModelNames() + ")";
            return std::nullopt;
        }
    }
    // Comes before the checks below, so that --help and --version work without -o; --help wins
    // when both are given.
    if (help || version) {
        o.action = help ? Options::Action::kHelp : Options::Action::kVersion;
        return o;
    }
    if (o.output.empty()) {
        error = "no output file (-o OUT.bmp, or -o - for the standard output)";
        return std::nullopt;
    }
    if (!o.sheet.empty() && o.simulate.empty()) {
        error = "--sheet needs --simulate";
        return std::nullopt;
    }
    return o;
}

}  // namespace vqscan
