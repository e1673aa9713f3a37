// The failures a sequence does not report: the operations whose failure still lets the sequence
// answer 0, each entry with the reason the scanner's protocol gives for it. An entry that covers
// no run of a sequence it speaks of is itself a failure: the table stays as the library is.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "fault_sweep/injected_faults.h"
#include "fault_sweep/sweep.h"

namespace tolmarix::testing::sweep {

// An operation of the good run: its text ("IN 0x53", "read") and which of those, counted from 1.
struct At {
    const char* op;
    int nth = 1;
};

struct IgnoredFailure {
    std::vector<std::string> models;
    Kind kind;
    std::vector<std::string> scenarios;  // the sequences' names; empty: every one of the kind
    std::vector<std::string> ops;        // the operations' texts; empty: every operation
    int first = 1;                       // of those, the first and last covered, counted in the
    int last = INT_MAX;                  //   good run from 1
    std::optional<At> from;              // only operations from this one on
    std::optional<At> before;            // only operations before this one
    std::vector<Action> actions;         // empty: every action
    const char* reason;

    // The entry speaks of this model's sequence (and then must cover one of its runs).
    bool applies_to(const Scenario& s) const;
    bool covers(const Scenario& s, const InjectedFault& f,
                const std::vector<Operation>& good_run) const;
};

const std::vector<IgnoredFailure>& IgnoredFailures();

}  // namespace tolmarix::testing::sweep
