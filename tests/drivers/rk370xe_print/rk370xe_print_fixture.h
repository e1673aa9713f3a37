// An RK370XE with its 1728-dot print head on the simulated bus, switched on with a sheet at the
// paper sensors, each test in a directory of its own: every store leaves its pictures in the
// current directory.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/bmp_writer.h"
#include "sim/firmware/print_head.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/drivers/rk370xe/rk370xe_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

inline constexpr int kRk370xeLine = 216;

// Dot `column` of line `row` of a raster of 216-byte lines.
inline bool HeadDot(std::span<const uint8_t> raster, int row, int column) {
    return (raster[static_cast<size_t>(row) * kRk370xeLine + static_cast<size_t>(column / 8)] >>
            (7 - column % 8)) & 1;
}

class Rk370xePrintTest : public Rk370xeTest {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // The RK370XE opened, switched on, its head attached and a sheet at the sensors.
    sim::Rk350Scanner& OpenPrinter() {
        auto& s = OpenAndSwitchOn(kWord);
        head = sim::AttachRk370xePrintHead(s);
        s.insert_sheet();
        bus.clear_transcript();
        return s;
    }
    // The picture as a BMP file written by the library's own writer, outside the current
    // directory.
    std::string File(Picture& picture, const std::string& name = "print.bmp") {
        const std::string path = files.file(name);
        const ScanImage image = picture.view();
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }
    std::vector<uint8_t> Written() const { return WrittenBytes(bus); }
    std::vector<uint8_t> RomFlash(size_t n) {
        const auto rom = sim::RomPrintImage(scanner(), n);
        return {rom.begin(), rom.end()};
    }

    TempDir dir;    // the current directory while the test runs
    TempDir files;  // the images the tests hand the driver
    std::shared_ptr<sim::PrintHeadLog> head;

private:
    std::filesystem::path previous_;
};

}  // namespace tolmarix::testing
