// The print sequence that follows a stored image, one row per model with a print head: how its
// tests put the scanner on the bus and store the image, and the print export they call. The
// shared cases run over the rows; each model's own print cases stay in its folder.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bmp_writer.h"
#include "drivers/rk350/rk350_state.h"
#include "sim/firmware/command_set_firmware.h"
#include "sim/firmware/print_head.h"
#include "tests/api/scanner_fixture.h"
#include "tests/drivers/rk220_print_head/print_head_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

using Strings = std::vector<std::string>;

class PrintSequenceTest;

struct PrintModel {
    const char* name;
    // Puts the model's scanner on the bus, opens it as the model's print tests do, a sheet at
    // its paper sensors, and stores the image the print takes.
    void (*ready)(PrintSequenceTest& test);
    int (*print)();  // the print the model's tests call
    // The model's print request, as the device sees it for that print.
    std::string print_request;

    // Opens the scanner as the model's store tests do, and the picture they store.
    void (*ready_to_store)(PrintSequenceTest& test);
    Picture (*store_picture)();
    // The geometry the driver records for its two images (null: the rows do not check it), and
    // the pair a store of `store_picture` records.
    rk350::PrintImageGeometry* (*geometry)() = nullptr;
    int32_t stored_bytes_per_line = 0, stored_lines = 0;
    // The request that programs a stored ROM image (empty: the rows do not count it).
    std::string program_request = {};
};

extern const PrintModel kRk220kPrint, kRk350Print, kRk370xePrint;
inline const PrintModel* const k220k = &kRk220kPrint;
inline const PrintModel* const k350 = &kRk350Print;
inline const PrintModel* const k370 = &kRk370xePrint;

// A row's count or flag that the case does not check for that model.
inline constexpr int kUnchecked = -1;

inline void PrintTo(const PrintModel* m, std::ostream* os) { *os << m->name; }

class PrintSequenceTest : public ScannerTest {
public:
    // The stores leave their debug pictures in the current directory: a directory of the test's
    // own.
    PrintSequenceTest() : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.file(""));
    }
    ~PrintSequenceTest() override { std::filesystem::current_path(home_); }

    // `firmware` on the bus in place of the scanner there, opened through VQ_DeviceOpen.
    sim::CommandSetFirmware& Open(std::shared_ptr<sim::CommandSetFirmware> firmware) {
        VQ_DeviceClose();
        firmware_ = std::move(firmware);
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(firmware_);
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
        return *firmware_;
    }
    // The picture as a BMP file written by the library's own writer, in the test's directory.
    std::string File(Picture& picture, const std::string& name) {
        const std::string path = files.file(name);
        const ScanImage image = picture.view();
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }
    void ClearTranscript() { bus.clear_transcript(); }
    void Inject(const sim::Fault& fault) { bus.inject(fault); }

    std::shared_ptr<sim::PrintHeadLog> head;  // the head the model's tests attach, if any

protected:
    TempDir dir;    // the current directory while the test runs
    TempDir files;  // the images the tests hand the driver

private:
    std::filesystem::path home_;
    std::shared_ptr<sim::CommandSetFirmware> firmware_;
};

inline std::string ModelName(const PrintModel* m) { return m->name; }

}  // namespace tolmarix::testing
