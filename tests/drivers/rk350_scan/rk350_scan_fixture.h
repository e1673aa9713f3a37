// An RK350 scanning a sheet on the simulated bus, opened and switched on as an application does
// before it scans, with a caller's record guarded against writes past its claimed size.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "drivers/shared/working_storage.h"
#include "tests/drivers/rk350/rk350_fixture.h"

namespace tolmarix::testing {

// A face whose every pixel differs from its neighbours, never 0 and never 255.
inline sim::SheetFace PatternFace(int rows, int width, int seed) {
    sim::SheetFace face(width, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^
                         static_cast<uint32_t>(y + 7919 * seed) * 40503u;
            h ^= h >> 13;
            face.at(x, y) = static_cast<uint8_t>(1 + (h * 0x9E3779B1u >> 24) % 254);
        }
    return face;
}

inline std::shared_ptr<const sim::Sheet> PatternSheet(int rows, int width = 1728) {
    return std::make_shared<sim::Sheet>(
        sim::Sheet{PatternFace(rows, width, 0), PatternFace(rows, width, 1)});
}

// The caller's record: `width` × `lines` bytes, then guard bytes no scan may touch.
struct CallerRecord {
    static constexpr size_t kGuard = 4096;
    CallerRecord(int32_t width, int32_t lines)
        : claimed(static_cast<size_t>(width) * static_cast<size_t>(lines)),
          bytes(claimed + kGuard, 0xEE) {
        image = {width, 0, 0, bytes.data()};
    }
    size_t stride() const { return static_cast<size_t>((image.width * image.bits + 31) / 32 * 4); }
    std::vector<uint8_t> rows() const {
        const auto end = static_cast<std::ptrdiff_t>(stride() * static_cast<size_t>(image.height));
        return {bytes.begin(), bytes.begin() + end};
    }
    bool guard_intact() const {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(claimed), bytes.end(),
                           [](uint8_t b) { return b == 0xEE; });
    }
    size_t claimed;
    std::vector<uint8_t> bytes;
    ScanImage image;
};

// The first `rows` rows of `width` bytes of a stream, its marker zeroed as the host does.
inline std::vector<uint8_t> StreamRows(std::vector<uint8_t> stream, size_t marker_end,
                                       size_t marker_bytes, int rows, int width) {
    if (marker_end >= marker_bytes && marker_end <= stream.size())
        std::fill_n(stream.begin() + static_cast<std::ptrdiff_t>(marker_end - marker_bytes),
                    marker_bytes, uint8_t{0});
    stream.resize(static_cast<size_t>(rows) * static_cast<size_t>(width));
    return stream;
}

class Rk350ScanTest : public Rk350Test {
protected:
    ~Rk350ScanTest() override { shared::LimitWorkingStorageForTests(0); }

    // Opens the scanner with this sheet, switches it on, sets the resolution and line number.
    sim::Rk350Scanner& Ready(uint16_t word, std::shared_ptr<const sim::Sheet> sheet, uint32_t dpi,
                             uint32_t lines = 9999) {
        auto& s = OpenAndSwitchOn(word);
        s.sheet = std::move(sheet);
        EXPECT_EQ(VQ_SetImageDPI(dpi), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        bus.clear_transcript();
        return s;
    }
    // The first rows of the stream a front-side scan started now brings, as the host keeps them
    // (the four-byte marker zeroed where the transfer that holds the rows ends).
    std::vector<uint8_t> ExpectedRows(int rows) {
        constexpr size_t kChunk = 65024, kMarker = 4;
        const auto stream = scanner().stream(0);
        const int w = scanner().row_width();
        const size_t needed = static_cast<size_t>(rows) * static_cast<size_t>(w) + kMarker;
        const size_t marker_end = (needed + kChunk - 1) / kChunk * kChunk;
        return StreamRows(stream, marker_end, kMarker, rows, w);
    }
    size_t queued() { return bus.device(0).queued(bus.device(0).pipe_of(0x82)); }
    size_t pipe_reads() const { return bus.events(sim::Op::Read).size(); }
    // The n-th pipe read from now fails.
    void FailRead(int nth) {
        sim::Fault fault;
        fault.match.op = sim::Op::Read;
        fault.nth = nth;
        bus.inject(fault);
    }
};

}  // namespace tolmarix::testing
