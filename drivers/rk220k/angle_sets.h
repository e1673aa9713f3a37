// The two sets of sampled edge angles a skew estimate collects, their statistics, and the rule
// that takes the most frequent angle of the steadier set.
#pragma once

#include <array>

namespace tolmarix::rk220k {

inline constexpr int kAngleSetSize = 50;
using AngleSet = std::array<double, kAngleSetSize>;  // degrees

struct AngleSetStatistics {
    double least = 100.0;  // the entry of smallest magnitude (the first of equal ones)
    double greatest = 0.0;  // the entry of largest magnitude (the first of equal ones)
    double spread = 0.0;    // greatest - least
    double mode = 0.0;      // the value met most often (the first of equally frequent ones)
};

// Entries in index order: one replaces least when |least| > |entry| (an entry of magnitude 100
// or more never does) and greatest when |entry| > |greatest|. Values count as the same only
// when exactly equal.
AngleSetStatistics StatisticsOf(const AngleSet& set);

enum class ChoiceRules {
    All,         // a constant set yields to the other when its sum of least and greatest is
                 // larger in magnitude; then the set of smaller spread
    SpreadOnly,  // only the spreads decide
};

// The mode of `aa` or of `bb`:
//   1. (All) least(aa) = greatest(aa) and |least(aa) + greatest(aa)| >
//      |least(bb) + greatest(bb)|: bb;
//   2. (All) the same with the sets exchanged: aa;
//   3. |spread(bb)| > |spread(aa)|: aa;
//   4. otherwise, ties included: bb.
double ChooseAngle(const AngleSet& aa, const AngleSet& bb, ChoiceRules rules);

}  // namespace tolmarix::rk220k
