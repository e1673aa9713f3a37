// The simulated scanner vqscan --simulate talks to: an RK220 on a simulated bus installed as the
// library's platform, feeding the test chart or a sheet from a BMP file.
#pragma once

#include <memory>
#include <string>

#include "sim/bus.h"

namespace vqscan {

class SimulatedScanner {
public:
    // False, with the reason in `error`, when the sheet cannot be read or the bus not installed.
    bool Start(const std::string& sheet_path, std::string& error);

private:
    std::unique_ptr<tolmarix::sim::Bus> bus_;
};

}  // namespace vqscan
