// A print image handed over in a record is released by the call that reaches the driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/connection_state.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix {
namespace {

class RecordHandoverTest : public testing::ScannerTest {};

TEST_F(RecordHandoverTest, TheDriversTakeTheRecordOverOnEveryModelThatHasTheOperation) {
    // The sanitizer build reports a leak if the record is not released.
    for (const uint8_t major : {0xF1, 0xE2}) {
        OpenAfresh(major, 0x10);
        auto* record = static_cast<ScanImage*>(std::malloc(sizeof(ScanImage)));
        *record = {8, 1, 8, static_cast<uint8_t*>(std::malloc(8))};
        VQ_TPHSaveRAMBuf(record);
    }
    OpenAfresh(0xE3, 0x20);
    VQ_TPHSaveRAMBuf(nullptr);  // no record: nothing to release, no crash
}

}  // namespace
}  // namespace tolmarix
