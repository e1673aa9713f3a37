// The faults of a sweep, made from the operations of a good run: each control request, pipe read,
// pipe write and open in turn failed, a read cut short, and the device unplugged from it on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/fault.h"
#include "sim/transcript.h"

namespace tolmarix::testing::sweep {

enum class Action { Fail, Cut, Unplug };
const char* ActionName(Action action);

// An operation of the good run the sweep can hit.
struct Operation {
    size_t index = 0;  // among the good run's operations, from 0
    sim::Op op = sim::Op::Control;
    bool in = false;          // Control: the direction
    uint8_t request = 0;      // Control: the request code
    int pipe = -1;            // Read, Write, Open: the pipe (-1: the control channel)
    uint32_t length = 0;      // bytes asked for
    uint32_t moved = 0;       // bytes moved in the good run
    bool ok = false;          // it succeeded in the good run
    int nth = 1;              // among the good run's operations of the same kind, code and pipe
};

// "IN 0x52", "OUT 0x83", "read", "write", "open".
std::string OperationText(const Operation& op);

struct InjectedFault {
    Operation operation;
    Action action = Action::Fail;
    sim::Fault fault;

    std::string text() const;  // e.g. "#17 IN 0x52 (2nd) cut short"
};

// The control requests, pipe reads and writes and opens of a transcript.
std::vector<Operation> OperationsOf(const std::vector<sim::Event>& transcript);

// For each operation: failed (when it succeeded in the good run), cut short to half its bytes
// (a read that moved two bytes or more) and the device unplugged from it on.
std::vector<InjectedFault> FaultsFor(const std::vector<Operation>& operations);

}  // namespace tolmarix::testing::sweep
