// vqscan: identify a scanner and scan a sheet to a BMP file, against the attached scanner or a
// simulated one.
#include <cstdio>

#include "tools/vqscan/run.h"

int main(int argc, char** argv) {
    vqscan::SimulatedScanner simulated;
    return vqscan::Run(argc, argv, stdout, stderr, simulated);
}
