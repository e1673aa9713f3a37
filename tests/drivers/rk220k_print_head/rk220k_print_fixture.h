// An RK220K with its print head on the simulated bus, opened, a sheet at its paper sensors, the
// current directory a private one (the stores write their debug pictures there); and the print
// images the tests hand it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/drivers/rk220k_scan/rk220k_scan_fixture.h"

namespace tolmarix::testing {

inline constexpr size_t kLine216 = 216;

// The bit of canvas column `column` in row `row` of a packed raster of 216-byte lines.
inline bool Bit216(std::span<const uint8_t> raster, int row, int column) {
    return (raster[static_cast<size_t>(row) * kLine216 + static_cast<size_t>(column) / 8] >>
            (7 - column % 8)) & 1;
}

// A 1-bit picture 8 pixels wide: pixel (x, row) set where (x + row) % 3 is 0.
inline Picture EightWide(int32_t lines) {
    Picture p(8, lines, 1);
    for (int32_t r = 0; r < lines; ++r)
        for (int32_t x = 0; x < 8; ++x) p.set_bit(r, x, (x + r) % 3 == 0);
    return p;
}

class Rk220kPrintTest : public Rk220kScanTest {
protected:
    Rk220kPrintTest() : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(std::filesystem::path(dir.file("x")).parent_path());
    }
    ~Rk220kPrintTest() override { std::filesystem::current_path(home_); }

    // The picture as a BMP file written by the library's own writer, in the test's directory.
    std::string File(Picture& picture, const std::string& name = "print.bmp") {
        const std::string path = dir.file(name);
        const ScanImage image = picture.view();
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
    std::vector<uint8_t> Written() const { return WrittenBytes(bus); }
    std::vector<uint8_t>& Buffer(int selector) { return scanner().state.memory.buffer[selector]; }
    const std::vector<sim::PrintedImage>& Printed() { return scanner().print_log->printed; }

    // The sheet leaves the paper sensors after this many status reads from now.
    void SheetLeavesAfter(int reads) {
        auto count = std::make_shared<int>(0);
        sim::Rk220kScanner& fw = scanner();
        fw.on_in(0x51, [&fw, count, reads](const sim::Request&, std::span<uint8_t> reply,
                                            uint32_t& moved) {
            if ((*count)++ == reads) fw.insert_sheet(false);
            moved = static_cast<uint32_t>(std::min<size_t>(4, reply.size()));
            for (uint32_t i = 0; i < moved; ++i)
                reply[i] = static_cast<uint8_t>(fw.state.status >> (8 * i));
            return true;
        });
    }

    TempDir dir;

private:
    std::filesystem::path home_;
};

}  // namespace tolmarix::testing
