// The simulated scanner vqscan --simulate talks to: a scanner of the chosen model on a simulated
// bus installed as the library's platform, with the built-in test chart or a sheet from a BMP
// file in its feeder. The library must have closed the device before it goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sim/bus.h"
#include "tools/vqscan/models.h"

namespace vqscan {

class SimulatedScanner {
public:
    // False, with the reason in `error`, when the sheet cannot be read or the bus not installed.
    bool Start(const Model& model, const std::string& sheet_path, std::string& error);

    // The bus, once started: tests look at what the library did on it.
    tolmarix::sim::Bus* bus() { return bus_.get(); }
    // Run once the bus is installed: tests arrange faults there.
    std::function<void(tolmarix::sim::Bus&)> on_start;

private:
    std::unique_ptr<tolmarix::sim::Bus> bus_;
};

}  // namespace vqscan
