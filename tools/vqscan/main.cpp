// vqscan: identify a scanner and scan a sheet to a BMP file.
#include <cstdio>
#include <cstring>
#include <string>

#include "sim/bus.h"
#include "tolmarix.h"

int main(int argc, char** argv) {
    bool simulate = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--simulate") == 0) simulate = true;
    if (!simulate) {
        std::fprintf(stderr, "vqscan: no model driver is built yet; try --simulate\n");
        return 1;
    }
    tolmarix::sim::Bus bus;
    bus.add_device();
    if (!bus.install()) {
        std::fprintf(stderr, "vqscan: the simulated bus could not be installed\n");
        return 1;
    }
    char path[4096];
    if (bus.device_path(0, path, sizeof path) == 1)
        std::printf("simulated bus: one scanner at %s\n", path);
    std::printf("No model driver is built yet, so nothing can be scanned.\n");
    return 0;
}
