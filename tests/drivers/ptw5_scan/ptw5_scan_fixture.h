// A scanner of the PTW5 family scanning a sheet on the simulated bus, opened and switched on,
// with the rows a scan must produce from each face of the sheet.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "drivers/shared/working_storage.h"
#include "sim/ptw5/ptw5_band_stream.h"
#include "tests/drivers/ptw5/ptw5_fixture.h"
#include "tests/drivers/rk220_scan/scan_fixture.h"

namespace tolmarix::testing {

using Bytes = std::vector<uint8_t>;

inline constexpr int32_t kPtw5Width = 864;

// A caller's record: `rows` rows of 864 bytes, then guard bytes no scan may touch.
struct Ptw5Record {
    static constexpr size_t kGuard = 256;
    explicit Ptw5Record(int32_t rows, int32_t height = -1)
        : bytes(static_cast<size_t>(rows) * kPtw5Width + kGuard, 0xEE) {
        image = {kPtw5Width, height < 0 ? rows : height, 0, bytes.data()};
    }
    size_t stride() const { return static_cast<size_t>((image.width * image.bits + 31) / 32 * 4); }
    Bytes row(int32_t r) const {
        return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(r * stride()),
                     bytes.begin() + static_cast<std::ptrdiff_t>((r + 1) * stride()));
    }
    bool guard_intact() const {
        return std::all_of(bytes.end() - kGuard, bytes.end(), [](uint8_t b) { return b == 0xEE; });
    }
    Bytes bytes;
    ScanImage image;
};

template <class Base>
class Ptw5FamilyScanTest : public Base {
protected:
    ~Ptw5FamilyScanTest() override { shared::LimitWorkingStorageForTests(0); }

    // Opens a scanner of this word with a patterned sheet of `rows` rows, switched on, line number
    // `lines` and depth `bits`, and forgets what that sent.
    auto& Ready(uint16_t word, int rows = 100, uint32_t lines = 100, uint32_t bits = 8) {
        auto& fw = this->OpenOn(word);
        fw.sheet = PatternSheet(rows, kPtw5Width);
        EXPECT_EQ(VQ_SetLineNumber(lines), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetPixelDataSize(bits), TOLMARIX_OK);
        this->bus.clear_transcript();
        return fw;
    }
    // Row r of the image of a face, upright, at the depth: the face's rows from the bottom up,
    // packed leftmost pixel in the high bits.
    Bytes FaceRow(int side, int32_t r, int bits) {
        const sim::SheetFace& face =
            side == 0 ? this->firmware().sheet->front : this->firmware().sheet->back;
        std::vector<uint8_t> pixels(kPtw5Width, 255);
        const int row = face.height - 1 - r;
        std::copy_n(face.pixels.begin() + static_cast<std::ptrdiff_t>(row) * face.width,
                    kPtw5Width, pixels.begin());
        const uint8_t threshold = this->firmware().state.current.adc[10 + side];
        return sim::PackRow(pixels, bits, threshold, true);
    }
    // The record holds `rows` rows of the face, upright.
    void ExpectFace(const Ptw5Record& record, int side, int32_t rows, int bits) {
        ASSERT_EQ(record.image.height, rows);
        ASSERT_EQ(record.image.bits, bits);
        ASSERT_EQ(record.image.width, kPtw5Width);
        for (int32_t r = 0; r < rows; ++r) ASSERT_EQ(record.row(r), FaceRow(side, r, bits)) << r;
        EXPECT_TRUE(record.guard_intact());
    }
    // The n-th pipe read from now fails.
    void FailRead(int nth) {
        sim::Fault fault;
        fault.match.op = sim::Op::Read;
        fault.nth = nth;
        this->bus.inject(fault);
    }
    // With the scanner switched off every scan answers 6 and the device receives nothing.
    void ExpectScansRefusedWhileOff() {
        ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
        this->bus.clear_transcript();
        Ptw5Record record(100);
        EXPECT_EQ(VQ_Scan("never.bmp"), TOLMARIX_SCANNER_OFF);
        EXPECT_EQ(VQ_ScanBuf(&record.image), TOLMARIX_SCANNER_OFF);
        EXPECT_EQ(VQ_ScanSelect("never.raw", nullptr, 0), TOLMARIX_SCANNER_OFF);
        EXPECT_EQ(VQ_ScanSelectBuf(&record.image, &record.image, 0), TOLMARIX_SCANNER_OFF);
        EXPECT_TRUE(this->bus.requests().empty());
    }
    std::vector<sim::Request> Starts() const {
        std::vector<sim::Request> out;
        for (const auto& r : this->bus.requests())
            if (r.in() && (r.request == 0x85 || r.request == 0x86)) out.push_back(r);
        return out;
    }
};

class Ptw5ScanTest : public Ptw5FamilyScanTest<Ptw5Test> {
protected:
    sim::Ptw5Scanner& Ready(uint16_t word = 0xBA00, int rows = 100, uint32_t lines = 100,
                             uint32_t bits = 8) {
        return Ptw5FamilyScanTest::Ready(word, rows, lines, bits);
    }
};

}  // namespace tolmarix::testing
