// The status report of the RK350 family (VQ_GetStatus), one row per model and device word: the
// device's flags inverted, the sensors copied, bits 22 to 26 copied, the stored-image bit from
// the driver; bit 12 copied by the RK350 only.
#include <string>
#include <tuple>

#include "drivers/rk370xe/rk370xe_state.h"
#include "support/print_fields.h"
#include "tests/drivers/rk350/rk350_fixture.h"

namespace tolmarix {
namespace {

struct StatusModel {
    const char* name;
    uint16_t word;                 // the firmware word the open finds
    rk350::Rk350State* driver;     // the driver state the model's open fills
};

const StatusModel kRk350{"Rk350", 0xF113, &rk350::g_rk350};
const StatusModel kRk370xe{"Rk370xe", 0xF200, &rk370xe::g_rk370xe};

struct ReportCase {
    const StatusModel* model;
    uint32_t device;
    uint8_t stored;
    uint32_t reported;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "model", c.model->name, "device", c.device, "stored",
                                   c.stored, "reported", c.reported);
}

class StatusReport : public testing::Rk350Test, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(StatusReport, InvertsTheFlagsCopiesSensorsAndAddsTheStoredImage) {
    const ReportCase& c = GetParam();
    auto& scanner = OpenRk350(c.model->word);
    scanner.state.status = c.device;
    c.model->driver->image_stored = c.stored;
    uint32_t word = 0;
    ASSERT_EQ(VQ_GetStatus(&word), TOLMARIX_OK);
    EXPECT_EQ(word, c.reported);
}

INSTANTIATE_TEST_SUITE_P(
    Rk350, StatusReport,
    ::testing::Values(ReportCase{&kRk350, 0, 0, 0xF}, ReportCase{&kRk350, 0, 1, 0x8000000F},
                      ReportCase{&kRk350, 0xFFFFFFFF, 0, 0x07C011F0},
                      ReportCase{&kRk350, 0xFFFFFFFF, 1, 0x87C011F0},
                      ReportCase{&kRk350, 0x1F5, 0, 0x1FA},
                      ReportCase{&kRk350, 0x00201000 | 0x0800, 0, 0x100F}));

// The RK370XE never copies bit 12.
INSTANTIATE_TEST_SUITE_P(
    Rk370xe, StatusReport,
    ::testing::Values(ReportCase{&kRk370xe, 0, 0, 0xF}, ReportCase{&kRk370xe, 0, 1, 0x8000000F},
                      ReportCase{&kRk370xe, 0xFFFFFFFF, 0, 0x07C001F0},
                      ReportCase{&kRk370xe, 0xFFFFFFFF, 1, 0x87C001F0},
                      ReportCase{&kRk370xe, 1u << 12, 0, 0xF}));

class StatusReadFailure : public testing::Rk350Test,
                          public ::testing::WithParamInterface<const StatusModel*> {};

TEST_P(StatusReadFailure, Answers4AndLeavesTheWord) {
    OpenRk350(GetParam()->word);
    FailNth(0x51, true);
    uint32_t word = 0x1234;
    EXPECT_EQ(VQ_GetStatus(&word), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(word, 0x1234u);
}

INSTANTIATE_TEST_SUITE_P(Models, StatusReadFailure, ::testing::Values(&kRk350, &kRk370xe),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
}  // namespace tolmarix
