// Runs a scenario once as it should go and once for every fault of that good run, and checks
// each run: no hang on the virtual clock, no handle or marker left once the device is closed, no
// file left after a failure, and a failure code unless the failure is one the sequence ignores.
#pragma once

#include <string>
#include <vector>

#include "fault_sweep/injected_faults.h"
#include "fault_sweep/sweep.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing::sweep {

struct RunResult {
    int status = 0;
    std::vector<sim::Event> transcript;  // the good run's
    size_t touches = 0;  // calls on the bus: events and reads of the interface list
    uint32_t virtual_ms = 0;
    std::vector<std::string> problems;  // what the checks found wrong
};

class SweepRunner {
public:
    // Makes the scenario's input files in a directory of the runner's own and works there.
    explicit SweepRunner(const Scenario& scenario);
    ~SweepRunner();
    SweepRunner(const SweepRunner&) = delete;
    SweepRunner& operator=(const SweepRunner&) = delete;

    // One run, with the fault injected when there is one. The good run keeps its transcript.
    RunResult run(const InjectedFault* fault = nullptr);
    // Bounds the faulted runs by the good run's calls on the bus and virtual time.
    void limit_by(const RunResult& good);

private:
    const Scenario& scenario_;
    TempDir temp_;
    std::string dir_;
    std::string previous_dir_;
    size_t touch_limit_ = 200000;
    uint32_t ms_limit_ = 3600000;
};

}  // namespace tolmarix::testing::sweep
