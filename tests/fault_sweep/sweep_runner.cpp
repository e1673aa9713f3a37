/*
 * Runs one scenario against a simulated scanner, with or without a fault, and reports its answer,
 * its cost and what it left behind. Each run starts from a reset library, a new bus and a new
 * scanner, so runs do not affect each other. The good run comes first: its transcript is the
 * source of the faults, and limit_by turns its cost into the bounds for the faulted runs. The
 * current directory is changed for the whole process while a runner exists.
 */
#include "fault_sweep/sweep_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "device/usb_link.h"
#include "support/sim_fixture.h"
#include "tolmarix.h"

namespace tolmarix::testing::sweep {

namespace fs = std::filesystem;

// The old directory is noted in the initialiser list, before the body changes it.
SweepRunner::SweepRunner(const Scenario& scenario)
    : scenario_(scenario), dir_(temp_.path().string()), previous_dir_(fs::current_path().string()) {
    // Drivers read settings files from and write debug pictures into the current directory.
    fs::current_path(dir_);
    if (scenario_.files) scenario_.files(dir_);
}

// The error code overload keeps a failure from throwing out of the destructor. The temporary
// directory is a member, so it is destroyed only after the process has left it.
SweepRunner::~SweepRunner() {
    std::error_code ignored;
    fs::current_path(previous_dir_, ignored);
}

// A good run of 2000 touches and 500 virtual ms allows 200000 touches and 3610000 ms. The fixed
// parts keep the bounds wide for very short sequences.
void SweepRunner::limit_by(const RunResult& good) {
    // A faulted run may wait out the time-outs the library bounds its polls with, and drain or
    // retry more than the good run did; far beyond that it hangs.
    touch_limit_ = 50 * good.touches + 100000;
    ms_limit_ = 20 * good.virtual_ms + 3600000;
}

// A null `fault` means the good run, the only one whose transcript is returned.
RunResult SweepRunner::run(const InjectedFault* fault) {
    RunResult result;
    ResetLibrary();
    // Output left by an earlier run would otherwise be blamed on this one in the check at the end.
    for (const auto& name : scenario_.outputs) {
        std::error_code ignored;
        fs::remove(fs::path(dir_) / name, ignored);
    }
    {
        sim::Bus bus;
        sim::Device& device = bus.add_device();
        Run run{bus, scenario_.scanner(), dir_};
        device.set_model(run.firmware);
        if (!bus.install()) {
            result.problems.push_back("the simulated bus could not be installed");
            return result;
        }
        if (scenario_.kind != Kind::Open) Expect0(VQ_DeviceOpen(), "VQ_DeviceOpen");
        if (scenario_.prepare) scenario_.prepare(run);
        // Clearing after the preparation makes the transcript begin with the sequence's own first
        // operation. The fault goes in after that too, so opening and setting up are not hit.
        bus.clear_transcript();
        if (fault) bus.inject(fault->fault);

        const uint32_t start_ms = bus.now_ms();
        const std::string what = scenario_.title() + (fault ? ", " + fault->text() : ", good run");
        size_t& touches = result.touches;
        // Aborting ends the whole test program, since a call stuck in a loop cannot be made to
        // return from here.
        bus.watch([&, this] {
            if (++touches > touch_limit_ || bus.now_ms() - start_ms > ms_limit_) {
                // The library would never return: nothing after this can be checked.
                std::fprintf(stderr,
                             "%s: still running after %zu calls on the bus and %u virtual ms\n",
                             what.c_str(), touches, bus.now_ms() - start_ms);
                std::abort();
            }
        });
        result.status = scenario_.call(run);
        result.virtual_ms = bus.now_ms() - start_ms;
        // The watch refers to locals of this block and is taken off before the close, whose
        // touches are not counted.
        bus.watch({});
        // The close below runs without the injected fault, so anything still held afterwards was
        // lost by the sequence or the close itself.
        bus.clear_faults();
        // Copied before the close, so the close's operations do not become faults of the sweep.
        if (!fault) result.transcript = bus.transcript();

        VQ_DeviceClose();
        if (const int open = bus.open_handles())
            result.problems.push_back(std::to_string(open) +
                                      " handle(s) open after VQ_DeviceClose");
        if (bus.markers_held(kMarkerName) != 0)
            result.problems.push_back("the in-use marker is held after VQ_DeviceClose");
        // Files are checked only when the sequence failed; a successful one is expected to leave
        // them.
        if (result.status != TOLMARIX_OK)
            for (const auto& name : scenario_.outputs)
                if (fs::exists(fs::path(dir_) / name))
                    result.problems.push_back("answered " + std::to_string(result.status) +
                                              " and left " + name);
        // Done while the bus still exists, as the block's end destroys it.
        ResetLibrary();
    }
    return result;
}

}  // namespace tolmarix::testing::sweep
