// An A6 scanning a sheet on the simulated bus, with the rows a scan must produce.
#pragma once

#include "tests/drivers/a6/a6_fixture.h"
#include "tests/drivers/ptw5_scan/ptw5_scan_fixture.h"

namespace tolmarix::testing {

inline constexpr uint16_t kDrainingWord = 0xD001;
inline constexpr uint16_t kCountingWord = 0xD105;

class A6ScanTest : public Ptw5FamilyScanTest<A6Test> {
protected:
    sim::A6Scanner& Ready(uint16_t word = kDrainingWord, int rows = 100, uint32_t lines = 100,
                           uint32_t bits = 8) {
        return Ptw5FamilyScanTest::Ready(word, rows, lines, bits);
    }
    // As if the open had not read the firmware's version: the whole-image reader reads, and the
    // device sends bare rows.
    void WithoutVersion() {
        driver().family.firmware_word = 0x55;
        firmware().whole_image = true;
    }
    // Rows `from` to `from + rows` of the record hold the face's rows 0 to `rows`, upright.
    void ExpectRows(const Ptw5Record& record, int32_t from, int side, int32_t rows, int bits) {
        for (int32_t r = 0; r < rows; ++r)
            ASSERT_EQ(record.row(from + r), FaceRow(side, r, bits)) << "side " << side << " row " << r;
    }
    size_t Reads() const { return bus.events(sim::Op::Read).size(); }
    size_t Queued() { return bus.device(0).queued(bus.device(0).pipe_of(0x82)); }
};

}  // namespace tolmarix::testing
