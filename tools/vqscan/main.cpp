// vqscan: identify a scanner and scan a sheet to a BMP file, against the attached scanner or a
// simulated one.
#include <cstdio>
#include <string>

#include "tools/vqscan/options.h"
#include "tools/vqscan/session.h"
#include "tools/vqscan/simulated_scanner.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = vqscan::ParseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "vqscan: %s\n", error.c_str());
        std::fputs(vqscan::kUsage, error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    vqscan::SimulatedScanner simulated;
    if (!options->simulate.empty()) {
        if (!simulated.Start(options->sheet, error)) {
            std::fprintf(stderr, "vqscan: %s\n", error.c_str());
            return 1;
        }
        std::printf("simulated %s on a simulated bus\n", options->simulate.c_str());
    }
    return vqscan::Run(*options);
}
