/*
 * Checks the Windows device calls without a scanner. The first part compares the bytes of a vendor
 * request block with the layout the driver expects, once for each direction. The second opens a
 * temporary file through the same Open, Read, Write and Close that serve a pipe, and shows how
 * success, short reads and failures are reported. Since Open shares nothing, a test has to close
 * one handle before the next open can succeed.
 */
#include "platform/windows/device_io.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <string>

#include "platform/windows/still_image_records.h"
#include "tolmarix_platform.h"

namespace tolmarix::windows_platform {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct BlockCase {
    const char* what;
    uint8_t requestType;
    uint8_t request;
    uint16_t value;
    uint16_t index;
    uint16_t length;
    uint8_t directionIn;
};

// googletest calls this to show a failing case by its name instead of its raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }

class RequestBlockTest : public ::testing::TestWithParam<BlockCase> {};

// The 24 bytes the driver reads: value, length, the data pointer, index, then the request, its
// type and the direction.
TEST_P(RequestBlockTest, CarriesTheRequestInTheDriversLayout) {
    const BlockCase& c = GetParam();
    uint8_t data[8];
    const IO_BLOCK_EX block =
        VendorRequestBlock(c.requestType, c.request, c.value, c.index, data, c.length);
    // The copy needs a block of at most 24 bytes; the checks below then go by offset, not by field
    // name.
    std::array<uint8_t, 24> bytes;
    std::memcpy(bytes.data(), &block, sizeof block);

    // Value and length each take four bytes, low byte first: 0x1234 gives 34 12 00 00, and a
    // length of 4 gives 04 00 00 00.
    EXPECT_THAT(std::span(bytes).first(8),
                ElementsAre(c.value & 0xFF, c.value >> 8, 0, 0, c.length & 0xFF, c.length >> 8, 0, 0));
    uint8_t* pointer = nullptr;
    std::memcpy(&pointer, bytes.data() + 8, sizeof pointer);
    EXPECT_EQ(pointer, data);
    // For index 0xABCD these are CD AB 00 00, then 53, C0 and 1. The direction follows the top bit
    // of the request type: 0xC0 gives 1 and 0x40 gives 0. The last byte, at offset 23, is not
    // compared.
    EXPECT_THAT(std::span(bytes).subspan(16, 7),
                ElementsAre(c.index & 0xFF, c.index >> 8, 0, 0, c.request, c.requestType,
                            c.directionIn));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, RequestBlockTest,
    ::testing::Values(BlockCase{"to_the_host", 0xC0, 0x53, 0x1234, 0xABCD, 4, 1},
                      BlockCase{"to_the_device", 0x40, 0x85, 0x0002, 0x0001, 0, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// A plain file stands in for a pipe: it shows how names open and what reads and writes report.
class FileAsPipeTest : public ::testing::Test {
protected:
    FileAsPipeTest() {
        char dir[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, dir);
        // The process id keeps test programs that run at the same time from using one file.
        name = std::string(dir) + "tolmarix_pipe_" + std::to_string(GetCurrentProcessId());
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        // Created without sharing, the file could not be opened by a test while this handle lives.
        CloseHandle(file);
    }
    ~FileAsPipeTest() override { DeleteFileA(name.c_str()); }

    std::string name;
};

TEST_F(FileAsPipeTest, WritesAndReadsReportTheBytesMoved) {
    void* out = Open(name.c_str(), TOLMARIX_ACCESS_WRITE);
    ASSERT_NE(out, nullptr);
    const uint8_t sent[5] = {1, 2, 3, 4, 5};
    uint32_t moved = 0;
    EXPECT_EQ(Write(out, sent, sizeof sent, &moved), 1);
    EXPECT_EQ(moved, 5u);
    Close(out);

    void* in = Open(name.c_str(), TOLMARIX_ACCESS_READ);
    ASSERT_NE(in, nullptr);
    uint8_t got[16] = {};
    // Fewer bytes than asked for is a success that says how many came.
    EXPECT_EQ(Read(in, got, sizeof got, &moved), 1);
    EXPECT_EQ(moved, 5u);
    EXPECT_THAT(std::span(got).first(5), ElementsAreArray(sent));
    // A pipe opened for reading only cannot be written.
    EXPECT_EQ(Write(in, sent, sizeof sent, &moved), 0);
    EXPECT_EQ(moved, 0u);
    Close(in);
}

TEST_F(FileAsPipeTest, OpensWithoutSharing) {
    void* first = Open(name.c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Open(name.c_str(), TOLMARIX_ACCESS_READ), nullptr);
    Close(first);
    void* again = Open(name.c_str(), TOLMARIX_ACCESS_READ);
    EXPECT_NE(again, nullptr);
    Close(again);
}

TEST_F(FileAsPipeTest, DeviceRequestsOnWhatIsNoScannerFail) {
    void* file = Open(name.c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    ASSERT_NE(file, nullptr);
    uint8_t descriptor[8];
    uint8_t pipes[68];
    uint8_t reply[4];
    // Starts at 99 so that the 0 checked below must come from the failed request.
    uint32_t moved = 99;
    EXPECT_EQ(DeviceDescriptor(file, descriptor), 0);
    EXPECT_EQ(PipeConfiguration(file, pipes), 0);
    EXPECT_EQ(Control(file, 0xC0, 0x53, 0, 0, reply, sizeof reply, &moved), 0);
    EXPECT_EQ(moved, 0u);
    Close(file);
}

TEST(WindowsDeviceIo, NameThatDoesNotExistDoesNotOpen) {
    EXPECT_EQ(Open("\\\\?\\usb#vid_5a3c&pid_0001#none#{6bdd1fc6-810f-11d0-bec7-08002be2092f}",
                   TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE),
              nullptr);
}

}  // namespace
}  // namespace tolmarix::windows_platform
