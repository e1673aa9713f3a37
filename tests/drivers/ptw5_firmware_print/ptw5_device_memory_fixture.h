// A PTW5 opened and switched on, with its print head attached, and the files the firmware and
// print-head tests hand it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/bmp_writer.h"
#include "drivers/ptw5/ptw5_fixture.h"
#include "drivers/rk220_print_head/print_head_fixture.h"
#include "sim/firmware/print_head.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

using Bytes = std::vector<uint8_t>;

// The two 64 KiB areas a whole-image update for firmware before the versioned line keeps, and
// where the second ends.
inline constexpr uint32_t kKeptAreaBytes = 0x10000;
inline constexpr uint32_t kKeptImageEnd = 0x80000;

// The status words of a PTW5 with and without a sheet at its first sensor.
inline constexpr uint32_t kSheetPresent = 0x2;
inline constexpr uint32_t kNoSheet = 0x3;

// The helpers of the device-memory tests over a scanner fixture that has a test directory `dir`.
template <class Base>
class DeviceMemoryTestOf : public Base {
protected:
    // A file of these bytes in the test's directory; its path.
    std::string File(const std::string& name, const Bytes& bytes) {
        const std::string path = this->dir.file(name);
        WriteFile(path, bytes);
        return path;
    }
    // The picture as a BMP file written by the library's own writer.
    std::string Bmp(Picture& picture, const std::string& name = "print.bmp") {
        const std::string path = this->dir.file(name);
        const ScanImage image = picture.view();
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }
    // What the device received on the bulk-out pipe, write by write.
    std::vector<Bytes> Written() const {
        std::vector<Bytes> out;
        for (const auto& e : this->bus.events(sim::Op::Write))
            if (e.ok) out.push_back(e.data);
        return out;
    }
    Bytes Flash(uint32_t at, uint32_t n) {
        const auto& f = this->device().memory.flash;
        return Bytes(f.begin() + at, f.begin() + at + n);
    }
    void FailWrite(int nth = 1) {
        sim::Fault fault;
        fault.match.op = sim::Op::Write;
        fault.nth = nth;
        this->bus.inject(fault);
    }

    std::shared_ptr<sim::PrintHeadLog> head;
};

class Ptw5WithDir : public Ptw5Test {
protected:
    TempDir dir;
};

class Ptw5DeviceMemoryTest : public DeviceMemoryTestOf<Ptw5WithDir> {
protected:
    // A PTW5 of this firmware word, switched on, its print head attached, no sheet present.
    sim::Ptw5Scanner& OpenPrinter(uint16_t word = 0xBA00) {
        auto& fw = OpenOn(word);
        head = sim::AttachRk220PrintHead(fw);
        bus.clear_transcript();
        return fw;
    }
};

}  // namespace tolmarix::testing
