// A failed request or transfer while a model stores a print image: the answer, the geometry the
// driver records, and whether the ROM image was programmed. One row per model and step.
#include <algorithm>
#include <string>

#include "tests/drivers/print_sequence/print_sequence_fixture.h"

namespace tolmarix::testing {
namespace {

struct PrintStoreFailure {
    const PrintModel* model;
    const char* step;
    int image;     // 0: the ROM image, 1: the RAM image
    sim::Op op;    // a control request with `code`, or a bulk write
    uint8_t code;
    int nth;
    int result;
    int geometry_renewed;  // the image's pair in the driver's geometry is the new one (0, 1)
    int programmed;        // the program requests sent
};

void PrintTo(const PrintStoreFailure& c, std::ostream* os) { *os << c.model->name << c.step; }

class PrintStoreFailureTest : public PrintSequenceTest,
                              public ::testing::WithParamInterface<PrintStoreFailure> {};

TEST_P(PrintStoreFailureTest, AnswersByWhatFailed) {
    const PrintStoreFailure& c = GetParam();
    c.model->ready_to_store(*this);
    rk350::PrintImageGeometry expected{};
    if (c.model->geometry != nullptr) {
        expected = *c.model->geometry();
        if (c.geometry_renewed == 1 && c.image == 0) {
            expected.rom_bytes_per_line = c.model->stored_bytes_per_line;
            expected.rom_lines = c.model->stored_lines;
        } else if (c.geometry_renewed == 1) {
            expected.ram_bytes_per_line = c.model->stored_bytes_per_line;
            expected.ram_lines = c.model->stored_lines;
        }
    }
    Picture p = c.model->store_picture();
    const std::string path = File(p, "print.bmp");
    ClearTranscript();
    sim::Fault fault;
    fault.match.op = c.op;
    if (c.op == sim::Op::Control) {
        fault.match.in = false;
        fault.match.request = c.code;
    }
    fault.nth = c.nth;
    Inject(fault);
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), static_cast<uint32_t>(c.image)), c.result);
    if (c.geometry_renewed != kUnchecked) {
        EXPECT_EQ(*c.model->geometry(), expected);
    }
    if (c.programmed != kUnchecked) {
        const Strings sent = Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), c.model->program_request), c.programmed);
    }
}

constexpr int kError = TOLMARIX_DEVICE_ERROR;
constexpr sim::Op kControl = sim::Op::Control, kWrite = sim::Op::Write;

std::string StepName(const ::testing::TestParamInfo<PrintStoreFailure>& info) {
    return info.param.step;
}

// The RK220K sends each image twice; only the last pass's transfer decides, and the RAM image's
// geometry request does not count.
INSTANTIATE_TEST_SUITE_P(
    Rk220k, PrintStoreFailureTest,
    ::testing::Values(
        PrintStoreFailure{k220k, "RomAddress", 0, kControl, 0x91, 1, kError, kUnchecked, 0},
        PrintStoreFailure{k220k, "RomSecondLength", 0, kControl, 0xB1, 2, kError, kUnchecked, 0},
        PrintStoreFailure{k220k, "RomFirstTransfer", 0, kWrite, 0, 1, TOLMARIX_OK, kUnchecked, 1},
        PrintStoreFailure{k220k, "RomSecondTransfer", 0, kWrite, 0, 2, kError, kUnchecked, 0},
        PrintStoreFailure{k220k, "RomProgramming", 0, kControl, 0x97, 1, kError, kUnchecked, 1},
        PrintStoreFailure{k220k, "RomGeometry", 0, kControl, 0x96, 1, kError, kUnchecked, 1},
        PrintStoreFailure{k220k, "RamAnnouncement", 1, kControl, 0x92, 2, kError, kUnchecked, 0},
        PrintStoreFailure{k220k, "RamFirstTransfer", 1, kWrite, 0, 1, TOLMARIX_OK, kUnchecked, 0},
        PrintStoreFailure{k220k, "RamSecondTransfer", 1, kWrite, 0, 2, kError, kUnchecked, 0},
        PrintStoreFailure{k220k, "RamGeometryDoesNotCount", 1, kControl, 0x96, 1, TOLMARIX_OK,
                          kUnchecked, 0}),
    StepName);

// The RK350: every request and transfer of a store counts; the geometry takes the new pair only
// once the image is in the device.
INSTANTIATE_TEST_SUITE_P(
    Rk350, PrintStoreFailureTest,
    ::testing::Values(
        PrintStoreFailure{k350, "RomAddress", 0, kControl, 0x91, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RomSecondAddress", 0, kControl, 0x91, 2, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RomDataLength", 0, kControl, 0xB1, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RomBeginWrite", 0, kControl, 0x92, 2, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RomFirstBulkWrite", 0, kWrite, 0, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RomSecondBulkWrite", 0, kWrite, 0, 2, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RomProgram", 0, kControl, 0x97, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RomGeometry", 0, kControl, 0x96, 1, kError, 1, kUnchecked},
        PrintStoreFailure{k350, "RamBeginWrite", 1, kControl, 0x92, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RamSecondBeginWrite", 1, kControl, 0x92, 2, kError, 0,
                          kUnchecked},
        PrintStoreFailure{k350, "RamFirstBulkWrite", 1, kWrite, 0, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RamSecondBulkWrite", 1, kWrite, 0, 2, kError, 0, kUnchecked},
        PrintStoreFailure{k350, "RamGeometry", 1, kControl, 0x96, 1, kError, 1, kUnchecked}),
    StepName);

// The RK370XE: every request and transfer counts; the pair changes only once the image is in.
INSTANTIATE_TEST_SUITE_P(
    Rk370xe, PrintStoreFailureTest,
    ::testing::Values(
        PrintStoreFailure{k370, "RomAddress", 0, kControl, 0x91, 2, kError, 0, kUnchecked},
        PrintStoreFailure{k370, "RomLength", 0, kControl, 0xB1, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k370, "RomBegin", 0, kControl, 0x92, 2, kError, 0, kUnchecked},
        PrintStoreFailure{k370, "RomBulk", 0, kWrite, 0, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k370, "RomProgram", 0, kControl, 0x97, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k370, "RomGeometry", 0, kControl, 0x96, 1, kError, 1, kUnchecked},
        PrintStoreFailure{k370, "RamBegin", 1, kControl, 0x92, 1, kError, 0, kUnchecked},
        PrintStoreFailure{k370, "RamSecondBulk", 1, kWrite, 0, 2, kError, 0, kUnchecked},
        PrintStoreFailure{k370, "RamGeometry", 1, kControl, 0x96, 1, kError, 1, kUnchecked}),
    StepName);

}  // namespace
}  // namespace tolmarix::testing
