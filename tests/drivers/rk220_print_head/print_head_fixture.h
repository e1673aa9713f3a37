// An RK220 with its print head on the simulated bus, and the print images the tests hand it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/bmp_writer.h"
#include "core/scan_image.h"
#include "drivers/rk220/rk220_fixture.h"
#include "sim/firmware/print_head.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

inline constexpr size_t kRasterBytes = 260 * 24;
inline constexpr uint32_t kSheetOnSensors = 0x10;  // status bit 4

// Stored rows of an image: width × height pixels at `bits`, each row at the BMP row stride, the
// fill bytes given a value of their own so that a test sees where they go.
struct Picture {
    int32_t width = 0, height = 0, bits = 8;
    std::vector<uint8_t> rows;

    Picture(int32_t w, int32_t h, int32_t b, uint8_t fill = 0x00)
        : width(w), height(h), bits(b),
          rows(static_cast<size_t>(ScanImageStride(w, b)) * static_cast<size_t>(h), fill) {}
    size_t stride() const { return static_cast<size_t>(ScanImageStride(width, bits)); }
    uint8_t& at(int32_t row, int32_t byte) { return rows[row * stride() + byte]; }
    // 1 bit: pixel x of a row, the most significant bit first.
    void set_bit(int32_t row, int32_t x, bool set) {
        uint8_t& b = at(row, x / 8);
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
        b = set ? (b | mask) : (b & ~mask);
    }
    ScanImage view() { return {width, height, bits, rows.data()}; }
    // A record and its data from malloc, as an application hands it over.
    ScanImage* handed_over() const {
        auto* image = static_cast<ScanImage*>(std::malloc(sizeof(ScanImage)));
        auto* data = static_cast<uint8_t*>(std::malloc(rows.size()));
        std::memcpy(data, rows.data(), rows.size());
        *image = {width, height, bits, data};
        return image;
    }
};

// The bit of canvas column `column` in row `row` of a packed 24-byte-a-line raster.
inline bool RasterBit(std::span<const uint8_t> raster, int row, int column) {
    return (raster[static_cast<size_t>(row) * 24 + column / 8] >> (7 - column % 8)) & 1;
}

// The two vectors one after the other.
template <class T>
std::vector<T> Then(std::vector<T> first, const std::vector<T>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// What a print of the family's sends to load and set up the stored image: density, geometry, the
// ROM image into the print buffer, the head move speed pair (the state's defaults 3 and 2).
inline std::vector<std::string> PrintPreparation(uint8_t density = 127, uint16_t a = 3,
                                                 uint16_t b = 2) {
    return {Out(0xC4, density), Out(0x96, 24, 260), Out(0x91, 0x0000, 0x0007),
            Out(0xB4, 6240, 0x4000), Out(0x9B, a, b)};
}
// The preparation, then the head move, the firmware test's two pauses and the sheet test.
inline std::vector<std::string> PreparationWithFirmwareTest(uint8_t density = 127,
                                                            uint16_t a = 3, uint16_t b = 2) {
    return Then(PrintPreparation(density, a, b),
                {Out(0xBD, 10), Out(0x87), Pause(100), Pause(100), In(0x51, 4)});
}

// The names the print-head tests take from gmock and from here (`using namespace` in a test).
namespace print_head_names {
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using tolmarix::testing::In;
using tolmarix::testing::kRasterBytes;
using tolmarix::testing::Out;
using tolmarix::testing::Pause;
using tolmarix::testing::PreparationWithFirmwareTest;
using tolmarix::testing::PrintPreparation;
using tolmarix::testing::Picture;
using tolmarix::testing::RasterBit;
using tolmarix::testing::Then;
}  // namespace print_head_names

// The bytes the host wrote to the bulk-out pipe since the transcript was cleared.
inline std::vector<uint8_t> WrittenBytes(const sim::Bus& bus) {
    std::vector<uint8_t> out;
    for (const auto& e : bus.transcript())
        if (e.op == sim::Op::Write && e.ok) out.insert(out.end(), e.data.begin(), e.data.end());
    return out;
}

// The picture as a BMP file in `dir`, written by the library's own writer.
inline std::string BmpFileOf(const TempDir& dir, Picture& picture,
                             const std::string& name = "print.bmp") {
    const std::string path = dir.file(name);
    const ScanImage image = picture.view();
    EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
    return path;
}

class PrintHeadTest : public Rk220Test {
protected:
    // An RK220 of this firmware, its print head attached, switched on, a sheet present.
    sim::Rk220Scanner& OpenPrinter(uint8_t major = 0xE2, uint8_t minor = 0x10) {
        auto& fw = OpenRk220(major, minor);
        head = sim::AttachRk220PrintHead(fw);
        fw.state.status = sim::kRk220IdleFlags | kSheetOnSensors;
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        bus.clear_transcript();
        return fw;
    }
    std::string File(Picture& picture, const std::string& name = "print.bmp") {
        return BmpFileOf(dir, picture, name);
    }
    std::vector<uint8_t> Written() const { return WrittenBytes(bus); }
    std::vector<uint8_t>& Buffer(int selector) { return firmware().state.memory.buffer[selector]; }

    TempDir dir;
    std::shared_ptr<sim::PrintHeadLog> head;
};

}  // namespace tolmarix::testing
