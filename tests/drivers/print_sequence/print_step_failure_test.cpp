// A failed request anywhere in a model's print sequence: the answer, whether the head goes up
// again, and whether the print request went out. One row per model and step; the steps and
// what follows each are the model's own.
#include <algorithm>
#include <string>
#include <tuple>

#include "tests/drivers/print_sequence/print_sequence_fixture.h"

namespace tolmarix::testing {
namespace {

struct PrintStepFailure {
    const PrintModel* model;
    const char* step;
    uint8_t code;
    bool in;
    int nth;
    int result;
    bool ends_with_head_up;  // the head was raised last
    int head_ups;            // the head-up requests sent (or kUnchecked)
    int prints;              // the print requests sent (or kUnchecked)
};

void PrintTo(const PrintStepFailure& c, std::ostream* os) { *os << c.model->name << c.step; }

class PrintStepFailureTest : public PrintSequenceTest,
                             public ::testing::WithParamInterface<PrintStepFailure> {};

TEST_P(PrintStepFailureTest, AnswersAndLeavesTheHead) {
    const PrintStepFailure& c = GetParam();
    c.model->ready(*this);
    ClearTranscript();
    FailNth(c.code, c.in, c.nth);
    EXPECT_EQ(c.model->print(), c.result);
    const Strings seen = Seen();
    ASSERT_FALSE(seen.empty());
    if (c.ends_with_head_up) {
        EXPECT_EQ(seen.back(), Out(0x8B));
    }
    if (c.head_ups != kUnchecked) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), Out(0x8B)), c.head_ups);
    }
    if (c.prints != kUnchecked) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c.model->print_request), c.prints);
    }
}

constexpr int kError = TOLMARIX_DEVICE_ERROR;

// The RK220K: 4 with nothing printed; the head is raised only once the print request went out.
INSTANTIATE_TEST_SUITE_P(
    Rk220k, PrintStepFailureTest,
    ::testing::Values(PrintStepFailure{k220k, "FirstStatus", 0x51, true, 1, kError, false, 0, 0},
                      PrintStepFailure{k220k, "SecondStatus", 0x51, true, 2, kError, false, 0, 0},
                      PrintStepFailure{k220k, "ThirdStatus", 0x51, true, 3, kError, false, 0, 0},
                      PrintStepFailure{k220k, "Move", 0x87, false, 1, kError, false, 0, 0},
                      PrintStepFailure{k220k, "Geometry", 0x96, false, 1, kError, false, 0, 0},
                      PrintStepFailure{k220k, "FlashAddress", 0x91, false, 1, kError, false, 0, 0},
                      PrintStepFailure{k220k, "FlashLoad", 0xB4, false, 1, kError, false, 0, 0},
                      PrintStepFailure{k220k, "MoveSpeed", 0x9B, false, 1, kError, false, 0, 0},
                      PrintStepFailure{k220k, "Print", 0x88, false, 1, kError, false, 1, 1},
                      PrintStepFailure{k220k, "HeadUp", 0x8B, false, 1, kError, false, 1, 1}),
    [](const auto& info) { return std::string(info.param.step); });

// The RK350: 4; once the head was prepared it goes up again, except when the preparation
// itself or the first sheet check failed.
INSTANTIATE_TEST_SUITE_P(
    Rk350, PrintStepFailureTest,
    ::testing::Values(
        PrintStepFailure{k350, "HeadMove", 0x87, false, 1, kError, false, 0, kUnchecked},
        PrintStepFailure{k350, "FirstSheetCheck", 0x51, true, 1, kError, false, 0, kUnchecked},
        PrintStepFailure{k350, "Geometry", 0x96, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k350, "LoadImage", 0xB4, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k350, "MoveSpeed", 0x9B, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k350, "SecondSheetCheck", 0x51, true, 2, kError, true, kUnchecked,
                         kUnchecked},
        PrintStepFailure{k350, "Print", 0x88, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k350, "HeadUp", 0x8B, false, 1, kError, true, kUnchecked, kUnchecked}),
    [](const auto& info) { return std::string(info.param.step); });

// The RK370XE's A4 print: every failure raises the head; a status that cannot be read at the
// first check counts as no sheet, at the second as a failed request; the print request itself
// counts.
INSTANTIATE_TEST_SUITE_P(
    Rk370xe, PrintStepFailureTest,
    ::testing::Values(
        PrintStepFailure{k370, "HeadMove", 0x87, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k370, "FirstSheetCheck", 0x51, true, 1, TOLMARIX_NO_SHEET, true,
                         kUnchecked, kUnchecked},
        PrintStepFailure{k370, "Geometry", 0x96, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k370, "LoadImage", 0xB4, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k370, "MoveSpeed", 0x9B, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k370, "SecondSheetCheck", 0x51, true, 2, kError, true, kUnchecked,
                         kUnchecked},
        PrintStepFailure{k370, "Print", 0x88, false, 1, kError, true, kUnchecked, kUnchecked},
        PrintStepFailure{k370, "HeadUp", 0x8B, false, 1, kError, true, kUnchecked, kUnchecked}),
    [](const auto& info) { return std::string(info.param.step); });

}  // namespace
}  // namespace tolmarix::testing
