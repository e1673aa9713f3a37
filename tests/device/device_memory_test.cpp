// The buffer checksum, and bytes moved between host, device buffer and flash with it.
#include "device/device_memory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "device/command_set1.h"
#include "device/command_set2.h"
#include "support/firmware_fixture.h"
#include "support/test_bytes.h"

namespace tolmarix {
namespace {

using testing::RandomBytes;

using sim::Op;
using testing::Family;

uint32_t HostChecksum(const std::vector<uint8_t>& b) {
    // The checksum functions take a 32-bit length, so the vector's size is narrowed here once for
    // the tests that use the host side.
    return Cmd1_BufferChecksum(b.data(), static_cast<uint32_t>(b.size()));
}

struct ChecksumVector {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t checksum;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure names the case instead
// of dumping the struct's raw bytes.
void PrintTo(const ChecksumVector& v, std::ostream* os) { *os << v.what; }

class BufferChecksumTest : public ::testing::TestWithParam<ChecksumVector> {};

TEST_P(BufferChecksumTest, GivesTheWorkedValue) {
    EXPECT_EQ(HostChecksum(GetParam().bytes), GetParam().checksum);
    // Both command sets must give the same value for the same bytes, so one expected number serves
    // two functions.
    EXPECT_EQ(Cmd2_BufferChecksum(GetParam().bytes.data(),
                                  static_cast<uint32_t>(GetParam().bytes.size())),
              GetParam().checksum);
}

// The name function turns each label into part of a test name, so labels must be unique and hold
// only letters, digits and underscores. In the last vector the first four bytes make 0x80000000,
// and it takes the fifth byte to push that top bit out; with four bytes the result would just be
// that number.
INSTANTIATE_TEST_SUITE_P(
    Vectors, BufferChecksumTest,
    ::testing::Values(ChecksumVector{"empty", {}, 0},
                      // Up to four bytes come out as a big-endian number.
                      ChecksumVector{"abc", {'a', 'b', 'c'}, 0x00616263},
                      ChecksumVector{"four_bytes", {0xDE, 0xAD, 0xBE, 0xEF}, 0xDEADBEEF},
                      // The first bit shifted out feeds the polynomial back in.
                      ChecksumVector{"top_bit_fed_back", {0x80, 0, 0, 0, 0}, 0x99BD2F41}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BufferChecksumAgreementTest, HostAndDeviceAgreeOverADataAreaOfRandomBytes) {
    // The device computes its checksum bit by bit; the host a byte at a time.
    const auto bytes = RandomBytes(0x50000, 7);
    EXPECT_EQ(HostChecksum(bytes), sim::CommandSetFirmware::BufferChecksum(bytes));
    // 4099 is 4096 + 3, so blocks of 4, 8 or 16 bytes leave three over and the run of 0xFF goes
    // through the tail handling too.
    const std::vector<uint8_t> erased(4099, 0xFF);
    EXPECT_EQ(HostChecksum(erased), sim::CommandSetFirmware::BufferChecksum(erased));
}

// The host takes whole blocks of bytes, then the rest one at a time: every length around the
// block sizes, from every start within a word, comes out as the device's bit-by-bit value.
TEST(BufferChecksumAgreementTest, HostAndDeviceAgreeAtEveryLengthAndStart) {
    const auto bytes = RandomBytes(300, 11);
    // The upper end of n shrinks as start grows, which keeps the span inside the 300 bytes:
    // lengths 0 to 300 from start 0, 0 to 293 from start 7. The ASSERT stops at the first
    // mismatch, which is then the shortest failing length for that start.
    for (size_t start = 0; start < 8; ++start)
        for (size_t n = 0; start + n <= bytes.size(); ++n) {
            const std::span<const uint8_t> part(bytes.data() + start, n);
            ASSERT_EQ(Cmd1_BufferChecksum(part.data(), static_cast<uint32_t>(n)),
                      sim::CommandSetFirmware::BufferChecksum(part))
                << n << " bytes from " << start;
        }
}

struct SetCase {
    const char* what;
    Family family;
    const BufferRequests* set;
    // 6240 is below 65536, so no bit of the count reaches wIndex and only the selector shows: 1 <<
    // 14 gives 0x4000 for command set 1, 1 << 13 gives 0x2000 for command set 2.
    uint16_t begin_write_index;  // wIndex of 0x92 for selector 1 and 6240 bytes
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.what; }

// The parameter comes in through WithParamInterface because FirmwareTest already brings
// GoogleTest's Test base; TestWithParam would add a second one.
class DeviceMemoryTest : public testing::FirmwareTest,
                         public ::testing::WithParamInterface<SetCase> {
protected:
    const BufferRequests& set() { return *GetParam().set; }
};

// ReadDeviceBuffer takes its bulk read as a function with three arguments. This one makes a single
// pipe read per call, so the read events on the bus count the attempts directly.
int ReadSingle(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadSingle(buffer, length, moved);
}

TEST_P(DeviceMemoryTest, PrintImageGoesToFlashAndComesBackEqual) {
    Attach(GetParam().family);
    const auto image = RandomBytes(6240, 11);
    ASSERT_EQ(WriteDeviceBuffer(set(), kBufferRomPrintImage, image), 1);
    ASSERT_EQ(ProgramFlash(set(), kRomPrintImageAddress, kBufferRomPrintImage, 6240), 1);
    EXPECT_TRUE(std::equal(image.begin(), image.end(),
                           state().memory.flash.begin() + kRomPrintImageAddress));
    // The buffer-write count travels in the set's own split, the checksum's in the 14/2 split.
    const auto requests = bus.requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].request, 0x92);
    EXPECT_EQ(requests[0].index, GetParam().begin_write_index);
    EXPECT_EQ(requests[1].request, 0x43);
    EXPECT_EQ(requests[1].index, 0x4000);

    // Emptying the device buffer means the bytes read back below can only have come from flash,
    // not from the earlier write.
    state().memory.buffer[kBufferRomPrintImage].clear();
    ASSERT_EQ(LoadFlash(set(), kRomPrintImageAddress, kBufferRomPrintImage, 6240), 1);
    std::vector<uint8_t> back(6240);
    ASSERT_EQ(ReadDeviceBuffer(set(), kBufferRomPrintImage, back, ReadSingle), 1);
    EXPECT_EQ(back, image);
}

TEST_P(DeviceMemoryTest, DamagedTransfersAreTriedAgainUpToFiveTimes) {
    Attach(GetParam().family);
    const auto data = RandomBytes(1000, 3);
    // Four spoiled checksums use up attempts one to four and the fifth succeeds. 1000 bytes fit in
    // one bulk write, so five write events mean five attempts.
    state().memory.damaged_checksums = 4;
    EXPECT_EQ(WriteDeviceBuffer(set(), kBufferFirmware, data), 1);
    auto writes = bus.events(Op::Write);
    EXPECT_EQ(writes.size(), 5u);

    bus.clear_transcript();
    state().memory.damaged_checksums = 5;
    EXPECT_EQ(WriteDeviceBuffer(set(), kBufferFirmware, data), 0);
    EXPECT_EQ(bus.events(Op::Write).size(), 5u);

    bus.clear_transcript();
    // The write above used up its five spoiled checksums, so the count is set again for the read,
    // which has the same limit of five.
    state().memory.damaged_checksums = 5;
    std::vector<uint8_t> back(1000);
    EXPECT_EQ(ReadDeviceBuffer(set(), kBufferFirmware, back, ReadSingle), 0);
    EXPECT_EQ(bus.events(Op::Read).size(), 5u);
}

TEST_P(DeviceMemoryTest, AFailedRequestEndsTheTransferAtOnce) {
    Attach(GetParam().family);
    // The fault hits the checksum request once. A retry would therefore succeed, giving 1 and two
    // writes; the 0 and the single write show that a failed request, unlike a checksum mismatch,
    // is not tried again.
    bus.inject({.match = {.op = Op::Control, .request = 0x43}});
    EXPECT_EQ(WriteDeviceBuffer(set(), kBufferFirmware, RandomBytes(64, 1)), 0);
    EXPECT_EQ(bus.events(Op::Write).size(), 1u);
}

TEST_P(DeviceMemoryTest, FirmwareConfirmationComparesTheWordsProgrammed) {
    Attach(GetParam().family);
    // The words 0x04030201 and 0x40302010 XOR to 0x44332211.
    const std::vector<uint8_t> image = {1, 2, 3, 4, 0x10, 0x20, 0x30, 0x40};
    ASSERT_EQ(WriteDeviceBuffer(set(), kBufferFirmware, image), 1);
    ASSERT_EQ(ProgramFlash(set(), kFirmwareAddress, kBufferFirmware, 8), 1);
    EXPECT_EQ(Cmd1_ReadFirmwareChecksum(0x44332211), 1);
    // The expected checksum travels in the request itself, low half in wValue and high half in
    // wIndex.
    EXPECT_EQ(bus.requests().back().value, 0x2211);
    EXPECT_EQ(bus.requests().back().index, 0x4433);
    EXPECT_EQ(Cmd1_ReadFirmwareChecksum(0x44332210), 0);
    // With this confirmation value, even the checksum that matched above is answered with 0.
    state().memory.confirmation = 2;
    EXPECT_EQ(Cmd1_ReadFirmwareChecksum(0x44332211), 0);
}

TEST_P(DeviceMemoryTest, DataTooLongForTheRequestsIsRefusedWithNothingSent) {
    Attach(GetParam().family);
    // The same requests with a count field of four bits.
    BufferRequests narrow = set();
    // This changes a copy, so the shared request set keeps its own limit. 15 is the largest
    // four-bit count, and the 16 bytes below are one too many.
    narrow.max_count = 15;
    EXPECT_EQ(WriteDeviceBuffer(narrow, kBufferFirmware, RandomBytes(16, 5)), 0);
    std::vector<uint8_t> back(16);
    EXPECT_EQ(ReadDeviceBuffer(narrow, kBufferFirmware, back, ReadSingle), 0);
    EXPECT_TRUE(bus.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    BothSets, DeviceMemoryTest,
    ::testing::Values(SetCase{"command_set_1", Family::Rk220, &kCommandSet1Buffers, 0x4000},
                      SetCase{"command_set_2", Family::Set2, &kCommandSet2Buffers, 0x2000}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tolmarix
