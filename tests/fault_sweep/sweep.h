// The fault sweep: a sequence of exports run once against a simulated scanner to record what it
// does on the device, then again once for each operation of that good run, the operation failed,
// cut short or the device unplugged from it on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/bus.h"
#include "sim/firmware/command_set_firmware.h"

namespace tolmarix::testing::sweep {

// What a sequence does with the scanner.
enum class Kind { Open, Scan, Calibration, FirmwareUpdate, PrintStore, Print };
const char* KindName(Kind kind);

// One run's world: the bus with the one scanner, and the directory the run's files live in.
struct Run {
    sim::Bus& bus;
    std::shared_ptr<sim::CommandSetFirmware> firmware;
    std::string dir;

    std::string file(const std::string& name) const { return dir + "/" + name; }
    template <class Firmware>
    Firmware& device() const {
        return static_cast<Firmware&>(*firmware);
    }
};

// A sequence of one model: the scanner, what is done before it (without faults), the exports it
// calls, and the files it writes.
struct Scenario {
    std::string model;  // "RK220", ...
    Kind kind;
    std::string name;   // the exports and their arguments, e.g. "VQ_ScanSelect mode 3"
    // A new scanner for each run.
    std::function<std::shared_ptr<sim::CommandSetFirmware>()> scanner;
    // Once per test: the input files the sequence reads, in the test's directory.
    std::function<void(const std::string& dir)> files;
    // Opens the scanner (every kind but Open) and sets it up; nothing here is failed.
    std::function<void(Run&)> prepare;
    // The sequence: its answer.
    std::function<int(Run&)> call;
    // Files the sequence writes (names in the run's directory), which a failure must not leave.
    std::vector<std::string> outputs;
    // A long sequence's faulted runs are shared out among this many tests, each running those
    // whose position modulo `parts` is its `part`.
    int parts = 1;
    int part = 0;

    std::string title() const {
        const std::string of =
            parts > 1 ? " (part " + std::to_string(part + 1) + " of " + std::to_string(parts) + ")"
                      : "";
        return model + " " + name + of;
    }
};

// Every model's sequences.
std::vector<Scenario> AllScenarios();
void AddRk220FamilyScenarios(std::vector<Scenario>& out);
void AddRk220kScenarios(std::vector<Scenario>& out);
void AddRk350FamilyScenarios(std::vector<Scenario>& out);
void AddPtw5FamilyScenarios(std::vector<Scenario>& out);
void AddLv800FamilyScenarios(std::vector<Scenario>& out);

// Scenarios prepare the scanner through the library: a step that must answer 0.
void Expect0(int status, const char* what);

}  // namespace tolmarix::testing::sweep
