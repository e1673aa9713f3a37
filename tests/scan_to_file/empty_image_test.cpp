// Scans to a file of an image the device left empty, on every model family that scans to a file:
// a transfer that failed before any line came answers the model's failure code and leaves no
// file; a scan that brought no rows without any failure writes a picture of no rows and answers
// 0, as for any other picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "sim/lv800/lv800_scanner.h"
#include "sim/lv800/lv800n_scanner.h"
#include "sim/ptw5/a6_scanner.h"
#include "sim/ptw5/ptw5_scanner.h"
#include "sim/rk220/rk220_scanner.h"
#include "sim/rk220/rk220g_scanner.h"
#include "sim/rk350/rk350_scanner.h"
#include "support/sim_fixture.h"
#include "tests/support/temp_dir.h"
#include "tolmarix.h"

namespace tolmarix::testing {
namespace {

constexpr int kNoFile = -1;

struct EmptyScan {
    const char* name;
    std::function<std::shared_ptr<sim::CommandSetFirmware>()> scanner;
    uint32_t line_number;
    bool first_read_fails;
    std::function<int(const std::string& path)> scan;
    int status;
    int rows;          // of the picture written, or kNoFile
    uint32_t width = 0;  // of the picture written
};

void PrintTo(const EmptyScan& c, std::ostream* os) { *os << c.name; }

template <class Firmware>
std::function<std::shared_ptr<sim::CommandSetFirmware>()> Make(uint8_t major, uint8_t minor) {
    return [major, minor] { return std::make_shared<Firmware>(major, minor); };
}

std::shared_ptr<sim::CommandSetFirmware> Rk220g() {
    auto s = std::make_shared<sim::Rk220gScanner>(0x17);
    s->state.status |= 0x08;  // at the scan position
    return s;
}

int Scan(const std::string& path) { return VQ_Scan(path.c_str()); }
std::function<int(const std::string&)> Select(uint32_t mode) {
    return [mode](const std::string& path) { return VQ_ScanSelect(path.c_str(), nullptr, mode); };
}
// The LV800N's reverse pass writes the second file.
int ReversePass(const std::string& path) { return VQ_ScanSelect("unused.bmp", path.c_str(), 1); }

class EmptyImage : public SimTest, public ::testing::WithParamInterface<EmptyScan> {
protected:
    TempDir dir;
};

TEST_P(EmptyImage, FailsWithoutAFileOrWritesAPictureOfNoRows) {
    const EmptyScan& c = GetParam();
    auto firmware = c.scanner();
    bus.add_device().set_model(firmware);
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetLineNumber(c.line_number), TOLMARIX_OK);
    if (c.first_read_fails) bus.inject({.match = {.op = sim::Op::Read}});
    const std::string path = dir.file("scan.bmp");

    EXPECT_EQ(c.scan(path), c.status);
    if (c.rows == kNoFile) {
        EXPECT_FALSE(std::filesystem::exists(path));
        return;
    }
    const auto file = ReadFile(path);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(Le32At(file, 18), c.width);
    EXPECT_EQ(Le32At(file, 22), static_cast<uint32_t>(c.rows));
    EXPECT_EQ(Le32At(file, 2), file.size()) << "the file is as long as its header says";
    EXPECT_EQ(Le32At(file, 10) + Le32At(file, 34), file.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rk220Family, EmptyImage,
    ::testing::Values(
        EmptyScan{"Rk220ScanFirstTransferFailed", Make<sim::Rk220Scanner>(0xE2, 0x10), 64, true,
                  Scan, TOLMARIX_DEVICE_ERROR, kNoFile},
        EmptyScan{"Rk220SelectBothSidesFirstTransferFailed", Make<sim::Rk220Scanner>(0xE2, 0x10),
                  64, true, Select(3), TOLMARIX_DEVICE_ERROR, kNoFile},
        EmptyScan{"Rk220ScanBelowOneBlock", Make<sim::Rk220Scanner>(0xE2, 0x10), 10, false, Scan,
                  TOLMARIX_OK, 0, 1728},
        EmptyScan{"Rk220SelectFrontBelowOneBlock", Make<sim::Rk220Scanner>(0xE2, 0x10), 10,
                  false, Select(0), TOLMARIX_OK, 0, 1728},
        EmptyScan{"Rk220SelectBothSidesBelowOneBlock", Make<sim::Rk220Scanner>(0xE2, 0x10), 31,
                  false, Select(3), TOLMARIX_OK, 0, 1728},
        // The RK220G writes raw files: nothing of a stream whose first transfer failed.
        EmptyScan{"Rk220gRawScanFirstTransferFailed", Rk220g, 64, true, Scan,
                  TOLMARIX_DEVICE_ERROR, kNoFile},
        EmptyScan{"Rk220gRawSelectBothSidesFirstTransferFailed", Rk220g, 64, true, Select(3),
                  TOLMARIX_DEVICE_ERROR, kNoFile}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Rk350Family, EmptyImage,
    ::testing::Values(EmptyScan{"Rk350ScanFirstTransferFailed", Make<sim::Rk350Scanner>(0xF1, 0x13),
                                60, true, Scan, TOLMARIX_DEVICE_ERROR, kNoFile},
                      EmptyScan{"Rk350ScanOfNoLines", Make<sim::Rk350Scanner>(0xF1, 0x13), 0,
                                false, Scan, TOLMARIX_OK, 0, 2592},
                      EmptyScan{"Rk370xeScanFirstTransferFailed",
                                Make<sim::Rk350Scanner>(0xF2, 0x00), 60, true, Scan,
                                TOLMARIX_DEVICE_ERROR, kNoFile}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Ptw5Family, EmptyImage,
    ::testing::Values(
        EmptyScan{"Ptw5ScanFirstTransferFailed", Make<sim::Ptw5Scanner>(0xBA, 0x00), 64, true,
                  Scan, TOLMARIX_DEVICE_ERROR, kNoFile},
        EmptyScan{"Ptw5ScanOfNoLines", Make<sim::Ptw5Scanner>(0xBA, 0x00), 0, false, Scan,
                  TOLMARIX_OK, 0, 864},
        EmptyScan{"A6ScanFirstTransferFailed", Make<sim::A6Scanner>(0xD1, 0x05), 64, true, Scan,
                  TOLMARIX_DEVICE_ERROR, kNoFile},
        // This firmware's last band is not part of the image: a scan of one band brings none.
        EmptyScan{"A6ScanOfOneBand", Make<sim::A6Scanner>(0xD1, 0x05), 32, false, Scan,
                  TOLMARIX_OK, 0, 864}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Lv800Family, EmptyImage,
    ::testing::Values(
        EmptyScan{"Lv800ScanFirstTransferFailed", Make<sim::Lv800Scanner>(0xB7, 0x02), 64, true,
                  Scan, TOLMARIX_DEVICE_ERROR, kNoFile},
        EmptyScan{"Lv800SelectFrontFirstTransferFailed", Make<sim::Lv800Scanner>(0xB7, 0x02), 64,
                  true, Select(0), TOLMARIX_DEVICE_ERROR, kNoFile},
        // The LV800N answers 99 for what fails in its scans to files.
        EmptyScan{"Lv800nScanFirstTransferFailed", Make<sim::Lv800nScanner>(0xB3, 0x00), 64,
                  true, Scan, 99, kNoFile},
        EmptyScan{"Lv800nReversePassFirstTransferFailed", Make<sim::Lv800nScanner>(0xB3, 0x00),
                  64, true, ReversePass, 99, kNoFile}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolmarix::testing
