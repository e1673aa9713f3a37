// An RK370XE (an RK350-family scanner of version word 0xF200 to 0xF3FF, model code 3) on the
// simulated bus, opened through VQ_DeviceOpen.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "drivers/rk370xe/rk370xe_state.h"
#include "tests/drivers/rk350_scan/rk350_scan_fixture.h"

namespace tolmarix::testing {

// An operation that sends one request or a few: what the device receives, and the request whose
// failure makes it answer 4.
struct OneRequestOperation {
    const char* name;
    std::function<int()> call;
    Strings sent;
    uint8_t failing;
    bool in;
};

class Rk370xeTest : public Rk350ScanTest {
protected:
    static constexpr uint16_t kWord = 0xF200;

    rk350::Rk350State& rk370() { return rk370xe::g_rk370xe; }

    // Each operation answers 0 with its requests sent, and 4 when the failing one fails.
    void ExpectEachSendsAndFails(std::span<const OneRequestOperation> operations) {
        for (const OneRequestOperation& op : operations) {
            SCOPED_TRACE(op.name);
            bus.clear_transcript();
            EXPECT_EQ(op.call(), TOLMARIX_OK);
            EXPECT_THAT(Seen(), ::testing::ElementsAreArray(op.sent));
            FailRequest(op.failing, op.in);
            EXPECT_EQ(op.call(), TOLMARIX_DEVICE_ERROR);
        }
    }
};

}  // namespace tolmarix::testing
