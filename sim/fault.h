// Faults on demand: the n-th operation that matches fails, or moves only part of its bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "sim/transcript.h"

namespace tolmarix::sim {

struct FaultMatch {
    Op op = Op::Control;
    std::optional<bool> in;           // Control: direction
    std::optional<uint8_t> request;   // Control: request code
    std::optional<int> pipe;          // Read, Write, Open: pipe index (-1: the control channel)
    std::optional<int> device;        // index of the device on the bus
};

enum class FaultAction {
    Fail,          // the operation fails and moves nothing
    PartialFail,   // moves `bytes` (at most what it would have moved) and then fails
    Short,         // succeeds but moves at most `bytes`
    Unplug,        // the device is unplugged: this operation and every later one on it fail
};

struct Fault {
    FaultMatch match;
    int nth = 1;     // the first matching operation from now is 1
    int times = 1;   // how many consecutive matches, from the n-th, are hit
    FaultAction action = FaultAction::Fail;
    uint32_t bytes = 0;
};

}  // namespace tolmarix::sim
