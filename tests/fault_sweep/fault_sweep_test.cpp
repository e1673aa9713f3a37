// Every model's sequences with each operation of a good run failed, cut short and the device
// unplugged from it on: the library returns, reports the failure (unless the sequence ignores
// that failure by design, as the table of ignored failures says), leaves no file behind after a
// failure and holds nothing once the device is closed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>

#include "fault_sweep/ignored_failures.h"
#include "fault_sweep/sweep_runner.h"
#include "tolmarix.h"

namespace tolmarix::testing::sweep {

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.title(); }

namespace {

class FaultSweep : public ::testing::TestWithParam<Scenario> {};

TEST_P(FaultSweep, EveryFaultOfTheGoodRunIsAnsweredAndLeavesNothingBehind) {
    const Scenario& s = GetParam();
    SweepRunner runner(s);
    const RunResult good = runner.run();
    ASSERT_EQ(good.status, 0) << s.title() << ": the good run";
    for (const auto& problem : good.problems) ADD_FAILURE() << s.title() << ": " << problem;
    const std::vector<Operation> operations = OperationsOf(good.transcript);
    ASSERT_FALSE(operations.empty());
    runner.limit_by(good);

    const std::vector<InjectedFault> faults = FaultsFor(operations);
    std::printf("%s: %zu operations, %zu faulted runs\n", s.title().c_str(), operations.size(),
                faults.size());

    const auto& table = IgnoredFailures();
    std::vector<bool> used(table.size(), false);
    for (size_t i = 0; i < faults.size(); ++i) {
        if (static_cast<int>(i % static_cast<size_t>(s.parts)) != s.part) continue;
        const InjectedFault& fault = faults[i];
        const RunResult r = runner.run(&fault);
        for (const auto& problem : r.problems)
            ADD_FAILURE() << s.title() << ", " << fault.text() << ": " << problem;
        if (r.status != 0) continue;
        bool ignored = false;
        for (size_t e = 0; e < table.size() && !ignored; ++e)
            if (table[e].covers(s, fault, operations)) ignored = used[e] = true;
        if (!ignored)
            ADD_FAILURE() << s.title() << ", " << fault.text()
                          << ": answered 0, and no entry says the sequence ignores this failure";
    }
    // A part sees only some of the runs: what an entry covers is judged on whole sequences.
    for (size_t e = 0; e < table.size() && s.parts == 1; ++e)
        if (table[e].applies_to(s) && !used[e])
            ADD_FAILURE() << s.title() << ": the ignored failure \"" << table[e].reason
                          << "\" covered no run";
}

std::string NameOf(const ::testing::TestParamInfo<Scenario>& info) {
    std::string name = info.param.model + "_" + info.param.name;
    if (info.param.parts > 1) name += "_part" + std::to_string(info.param.part + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(AllModels, FaultSweep, ::testing::ValuesIn(AllScenarios()), NameOf);

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
// A sequence that never returns once its device fails is stopped on the virtual clock and named.
TEST(FaultSweepRunner, StopsAndNamesARunThatNeverEnds) {
    Scenario s;
    s.model = "RK220";
    s.kind = Kind::Scan;
    s.name = "a status poll without end";
    s.scanner = AllScenarios().front().scanner;
    s.call = [](sweep::Run&) {
        uint32_t status = 0;
        while (VQ_GetStatus(&status) != 0) {
        }
        return 0;
    };
    EXPECT_DEATH(
        {
            SweepRunner runner(s);
            const RunResult good = runner.run();
            runner.limit_by(good);
            const InjectedFault unplug = FaultsFor(OperationsOf(good.transcript)).back();
            runner.run(&unplug);
        },
        "RK220 a status poll without end, #0 IN 0x51 .* unplugged: still running");
}
#endif

}  // namespace
}  // namespace tolmarix::testing::sweep
