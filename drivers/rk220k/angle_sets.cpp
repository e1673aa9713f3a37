/*
 * Reduces each set of angles to its extremes by magnitude, its spread and its most frequent value,
 * then returns the most frequent value of one set. ChooseAngle decides on these statistics alone
 * and does not look at the entries again.
 */
#include "drivers/rk220k/angle_sets.h"

#include <cmath>

namespace tolmarix::rk220k {

AngleSetStatistics StatisticsOf(const AngleSet& set) {
    AngleSetStatistics s;
    // The histogram in order of first appearance; a set has at most 50 distinct values.
    std::array<double, kAngleSetSize> values{};
    std::array<int, kAngleSetSize> counts{};
    int distinct = 0;
    for (const double e : set) {
        if (std::fabs(s.least) > std::fabs(e)) s.least = e;
        if (std::fabs(e) > std::fabs(s.greatest)) s.greatest = e;
        int i = 0;
        while (i < distinct && !(values[i] == e)) ++i;
        if (i == distinct) values[distinct++] = e;
        ++counts[i];
    }
    // The spread is signed: entries 1 and -4 give -5, which is why ChooseAngle compares
    // magnitudes.
    s.spread = s.greatest - s.least;
    int best = 0;
    for (int i = 1; i < distinct; ++i)
        if (counts[i] > counts[best]) best = i;
    s.mode = values[best];
    return s;
}

double ChooseAngle(const AngleSet& aa, const AngleSet& bb, ChoiceRules rules) {
    const AngleSetStatistics a = StatisticsOf(aa);
    const AngleSetStatistics b = StatisticsOf(bb);
    if (rules == ChoiceRules::All) {
        const double sum_a = std::fabs(a.least + a.greatest);
        const double sum_b = std::fabs(b.least + b.greatest);
        // The sum of a constant set is twice its value: 3 throughout gives 6, so a set running
        // from 1 to 4, with sum 5, is taken instead.
        if (a.least == a.greatest && sum_a > sum_b) return b.mode;
        if (b.least == b.greatest && sum_b > sum_a) return a.mode;
    }
    return std::fabs(b.spread) > std::fabs(a.spread) ? a.mode : b.mode;
}

}  // namespace tolmarix::rk220k
