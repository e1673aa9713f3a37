// The statistics of a set of sampled angles and the choice of the steadier set.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "drivers/rk220k/angle_sets.h"

namespace tolmarix {
namespace {

using rk220k::AngleSet;
using rk220k::ChoiceRules;
using rk220k::ChooseAngle;
using rk220k::StatisticsOf;

// A set whose first entries are `head`, the rest `fill`.
AngleSet Set(std::initializer_list<double> head, double fill = 0.0) {
    AngleSet s;
    s.fill(fill);
    std::copy(head.begin(), head.end(), s.begin());
    return s;
}

TEST(AngleSetStatistics, LeastAndGreatestByMagnitudeTheFirstOfEqualOnesKept) {
    const auto s = StatisticsOf(Set({1.5, -0.5, 0.5, -3.0, 3.0, 2.0}, 1.0));
    EXPECT_EQ(s.least, -0.5);
    EXPECT_EQ(s.greatest, -3.0);
    EXPECT_EQ(s.spread, -2.5);
}

TEST(AngleSetStatistics, AnEntryOf100OrMoreNeverBecomesLeast) {
    const auto s = StatisticsOf(Set({}, -135.0));
    EXPECT_EQ(s.least, 100.0);
    EXPECT_EQ(s.greatest, -135.0);
    EXPECT_EQ(s.spread, -235.0);
    EXPECT_EQ(s.mode, -135.0);
}

TEST(AngleSetStatistics, ModeIsTheFirstOfTheMostFrequentValues) {
    AngleSet s;
    for (int i = 0; i < 50; ++i) s[i] = i < 20 ? (i % 2 == 0 ? 1.2 : 0.9) : 2.0 + i;
    EXPECT_EQ(StatisticsOf(s).mode, 1.2);  // 1.2 and 0.9 ten times each, 1.2 first
    s[1] = 0.9 + 1e-12;                    // only exactly equal values count as one
    EXPECT_EQ(StatisticsOf(s).mode, 1.2);
    s[1] = 0.9;
    s[0] = 0.7;                            // now 0.9 leads with ten
    EXPECT_EQ(StatisticsOf(s).mode, 0.9);
}

TEST(AngleChoice, FollowsTheFourRules) {
    struct Case {
        const char* what;
        AngleSet aa, bb;
        ChoiceRules rules;
        double expected;
    };
    const Case cases[] = {
        // Rule 1: aa constant at 2.0, its sum 4.0 beats bb's 1.0 + 0.5: the mode of bb.
        {"rule 1", Set({}, 2.0), Set({1.0, 0.5}, 0.5), ChoiceRules::All, 0.5},
        // Rule 2: the same with the sets exchanged: the mode of aa.
        {"rule 2", Set({1.0, 0.5}, 0.5), Set({}, 2.0), ChoiceRules::All, 0.5},
        // Both constant: the larger sum yields to the other (rule 2 here).
        {"both constant", Set({}, 2.0), Set({}, 3.0), ChoiceRules::All, 2.0},
        // Both constant with sums of equal magnitude: on to the spreads, both 0: bb.
        {"equal sums", Set({}, 2.0), Set({}, -2.0), ChoiceRules::All, -2.0},
        // Constant aa but the smaller sum: rule 1 does not apply; spreads 0 and 0.5: aa.
        {"constant, smaller sum", Set({}, 0.2), Set({1.0, 0.5}, 0.5), ChoiceRules::All, 0.2},
        // Rule 3: bb spreads more than aa: the mode of aa.
        {"rule 3", Set({1.0, 1.5}, 1.5), Set({0.5, 3.0}, 2.0), ChoiceRules::All, 1.5},
        // Rule 4: spreads -3.0 and 3.0 are equal in magnitude: the mode of bb.
        {"rule 4 tie", Set({3.0, 0.0}, 1.0), Set({-3.0, 0.0}, -1.0), ChoiceRules::All, -1.0},
        {"rule 4", Set({1.0, 4.0}, 1.0), Set({0.5}, 0.7), ChoiceRules::All, 0.7},
        // The row branch of the second estimate knows only rules 3 and 4: a constant aa of
        // the larger sum is not passed over.
        {"spread only", Set({}, 2.0), Set({1.0, 0.5}, 0.5), ChoiceRules::SpreadOnly, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseAngle(c.aa, c.bb, c.rules), c.expected);
    }
}

TEST(AngleChoice, OfTwoEmptySetsIsZero) {
    EXPECT_EQ(ChooseAngle(AngleSet{}, AngleSet{}, ChoiceRules::All), 0.0);
}

}  // namespace
}  // namespace tolmarix
