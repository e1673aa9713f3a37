/*
 * Turns the record of a good run into a numbered list of operations, and that list into the faults
 * to try one at a time. Events that cannot be hit are dropped before numbering, so they use up no
 * index. Each fault carries both the operation it came from, for messages and the table lookup,
 * and the rule the simulated bus matches against.
 */
#include "fault_sweep/injected_faults.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>

namespace tolmarix::testing::sweep {
namespace {

bool Hittable(sim::Op op) {
    return op == sim::Op::Control || op == sim::Op::Read || op == sim::Op::Write ||
           op == sim::Op::Open;
}

bool IsRead(const Operation& o) {
    return o.op == sim::Op::Read || (o.op == sim::Op::Control && o.in);
}

const char* OrdinalSuffix(int n) {
    // The teens come first because 11, 12 and 13 would otherwise end in "st", "nd" and "rd"; 111
    // is covered too, while 21 gives "21st".
    if (n % 100 >= 11 && n % 100 <= 13) return "th";
    return n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
}

}  // namespace

const char* ActionName(Action action) {
    switch (action) {
        case Action::Fail: return "failed";
        case Action::Cut: return "cut short";
        case Action::Unplug: return "unplugged";
    }
    return "?";
}

std::string OperationText(const Operation& op) {
    char text[32];
    switch (op.op) {
        case sim::Op::Control:
            std::snprintf(text, sizeof text, "%s 0x%02X", op.in ? "IN" : "OUT", op.request);
            return text;
        case sim::Op::Read: return "read";
        case sim::Op::Write: return "write";
        case sim::Op::Open:
            if (op.pipe < 0) return "open";
            std::snprintf(text, sizeof text, "open pipe %d", op.pipe);
            return text;
        default: return "?";
    }
}

std::string InjectedFault::text() const {
    std::ostringstream out;
    out << '#' << operation.index << ' ' << OperationText(operation) << " (" << operation.nth
        << OrdinalSuffix(operation.nth) << ", " << operation.moved << " of " << operation.length
        << " bytes) " << ActionName(action);
    return out.str();
}

std::vector<Operation> OperationsOf(const std::vector<sim::Event>& transcript) {
    std::vector<Operation> out;
    std::map<std::tuple<sim::Op, bool, uint8_t, int>, int> seen;
    for (const sim::Event& e : transcript) {
        if (!Hittable(e.op)) continue;
        Operation o;
        o.index = out.size();
        o.op = e.op;
        o.ok = e.ok;
        o.moved = e.moved;
        if (e.op == sim::Op::Control) {
            o.in = e.request.in();
            o.request = e.request.request;
            o.length = e.request.length;
        } else {
            o.pipe = e.pipe;
            o.length = e.length;
        }
        // The key holds the same fields that FaultsFor puts into the match, so the count picks the
        // same operation there. IN 0x53, OUT 0xC3, IN 0x53 are counted 1, 1, 2.
        o.nth = ++seen[{o.op, o.in, o.request, o.pipe}];
        out.push_back(o);
    }
    return out;
}

std::vector<InjectedFault> FaultsFor(const std::vector<Operation>& operations) {
    std::vector<InjectedFault> out;
    for (const Operation& o : operations) {
        sim::Fault fault;
        fault.match.op = o.op;
        if (o.op == sim::Op::Control) {
            fault.match.in = o.in;
            fault.match.request = o.request;
        } else {
            fault.match.pipe = o.pipe;
        }
        fault.nth = o.nth;
        // The match and count are shared by the operation's faults; each call sets the action and
        // stores a copy.
        auto add = [&](Action action, sim::FaultAction on_bus, uint32_t bytes) {
            fault.action = on_bus;
            fault.bytes = bytes;
            out.push_back({o, action, fault});
        };
        // A failure the good run already had is part of it; only the unplug is new there.
        if (o.ok) add(Action::Fail, sim::FaultAction::Fail, 0);
        // Two bytes are the least that can be split: 5 moved bytes become 2, but 1 would become 0,
        // no different from a plain failure.
        if (o.ok && IsRead(o) && o.moved >= 2)
            add(Action::Cut, sim::FaultAction::PartialFail, o.moved / 2);
        add(Action::Unplug, sim::FaultAction::Unplug, 0);
    }
    return out;
}

}  // namespace tolmarix::testing::sweep
