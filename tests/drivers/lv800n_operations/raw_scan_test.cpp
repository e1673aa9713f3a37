// The LV800 family's raw scan to a file and raw buffer read, which no export calls: what the
// device receives, what lands in the file or buffer, how many reads the data takes, and each
// driver's answers to the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "drivers/lv800/lv800_scan.h"
#include "drivers/lv800n/lv800n_scan.h"
#include "sim/lv800/lv800n_scanner.h"
#include "tests/drivers/lv800/lv800_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<uint8_t>;

// One row holds everything that differs between the two drivers, so each test body runs unchanged
// for both. The two callables take only the arguments that vary and supply the driver's own state
// themselves, because no export leads to these functions.
struct RawCase {
    const char* name;
    bool lv800n;
    uint16_t word;
    std::function<int(const char* path, uint8_t select, uint8_t param)> scan;
    std::function<int(std::span<uint8_t>, uint32_t&, uint32_t&)> read_buffer;
    std::vector<std::string> block;  // the parameter block from the caches after the open
    // At 864 bytes a line, 40 lines are 34560 bytes; the LV800 row expects them in 3 reads, the
    // LV800N row in 1.
    size_t file_reads;               // reads of a 40-line raw front
    size_t buffer_reads;             // reads of the 65536-byte buffer
    // The answers when request 0x61 fails, when the start 0x85 fails, and when the file cannot be
    // completed, be it for a broken read or a path that cannot be created. The drivers agree on
    // none of the three.
    int block_failed, start_failed, not_written;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in place of a dump
// of its bytes.
void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

class RawScans : public Lv800Test, public ::testing::WithParamInterface<RawCase> {
protected:
    // The type chosen here must follow the same flag that Stream() tests, since Stream() casts the
    // scanner back without a check.
    std::shared_ptr<sim::Lv800Scanner> MakeScanner(uint8_t major, uint8_t minor) override {
        if (GetParam().lv800n) return std::make_shared<sim::Lv800nScanner>(major, minor);
        return Lv800Test::MakeScanner(major, minor);
    }
    // The stream the device queues for a one-sided forward start.
    Bytes Stream() {
        if (!GetParam().lv800n) return scanner().band_stream(false);
        return static_cast<sim::Lv800nScanner&>(scanner()).pass_stream(false, false);
    }
    TempDir dir;
};

TEST_P(RawScans, WriteTheFrontTheStartAnnouncesIntoAFile) {
    const RawCase& c = GetParam();
    auto& s = OpenLv800(c.word);
    ASSERT_EQ(VQ_SetLineNumber(64), TOLMARIX_OK);
    // Drops the requests of the open and the line setting, so that Sent() below holds the scan's
    // alone.
    bus.clear_transcript();
    // Differs from the 64 lines set above on purpose: a file of 40 lines shows that the device's
    // announcement decides the length, not the setting.
    s.announced_lines = 40;
    const std::string path = dir.file("raw.bin");
    EXPECT_EQ(c.scan(path.c_str(), 3, 1), TOLMARIX_OK);
    std::vector<std::string> expected = c.block;
    // The start must come fifth and last, after the block's four requests; the match is exact in
    // order and count.
    expected.push_back(In(0x85, 2, 1 << 2, 3));
    EXPECT_THAT(Sent(), ::testing::ElementsAreArray(expected));
    const Bytes stream = Stream();
    // Guards the slice below, which would run past the end of a shorter stream.
    ASSERT_GE(stream.size(), 864u * 40);
    EXPECT_EQ(ReadFile(path), Bytes(stream.begin(), stream.begin() + 864 * 40));
    EXPECT_EQ(reads(), c.file_reads);
}

TEST_P(RawScans, AnswerEachFailureWithTheirOwnCode) {
    const RawCase& c = GetParam();
    const std::string path = dir.file("raw.bin");
    OpenLv800(c.word);
    // Request 0x61 is the second of the block, so the scan has to stop before any start goes out.
    FailNth(0x61, false, 1);
    EXPECT_EQ(c.scan(path.c_str(), 0, 0), c.block_failed);
    EXPECT_TRUE(Starts().empty());

    OpenLv800(c.word);
    FailNth(0x85, true, 1);
    EXPECT_EQ(c.scan(path.c_str(), 0, 0), c.start_failed);

    OpenLv800(c.word);
    ASSERT_EQ(VQ_SetLineNumber(64), TOLMARIX_OK);
    // The first read breaks off, so the scan has already begun when it fails.
    FailRead(1, sim::FaultAction::PartialFail, 1000);
    EXPECT_EQ(c.scan(path.c_str(), 0, 0), c.not_written);
    OpenLv800(c.word);
    ASSERT_EQ(VQ_SetLineNumber(64), TOLMARIX_OK);
    EXPECT_EQ(c.scan(dir.file("no/such/dir/raw.bin").c_str(), 0, 0), c.not_written);
    // Looks at the path the three failed scans above shared, not at the missing directory: none of
    // them may leave a partial file behind.
    EXPECT_FALSE(std::filesystem::exists(path));

    OpenLv800(c.word, false);
    EXPECT_EQ(c.scan(path.c_str(), 0, 0), TOLMARIX_SCANNER_OFF);
    // Needed beside the status: the LV800 also answers TOLMARIX_SCANNER_OFF to a failed block, but
    // there requests had already gone out.
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_P(RawScans, ReadTheRawBufferAfterItsTwoWords) {
    const RawCase& c = GetParam();
    OpenLv800(c.word);
    // Two different values, so that swapped outputs would show.
    device_state().buffer_info = {7, 9};
    const Bytes data = RandomBytes(65536, 5);
    bus.device(0).queue_in(data);
    Bytes buffer(65536);
    uint32_t a = 0, b = 0;
    EXPECT_EQ(c.read_buffer(buffer, a, b), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x59, 4)));
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 9u);
    EXPECT_EQ(buffer, data);
    EXPECT_EQ(reads(), c.buffer_reads);
}

TEST_P(RawScans, RefuseARawBufferThatIsShortOrDoesNotArrive) {
    const RawCase& c = GetParam();
    OpenLv800(c.word);
    Bytes buffer(65536);
    uint32_t a = 0, b = 0;
    Bytes small(100);
    EXPECT_EQ(c.read_buffer(small, a, b), TOLMARIX_OUT_OF_RANGE);
    // The size is checked first: a 100-byte buffer is refused before request 0x59 is sent.
    EXPECT_THAT(Sent(), IsEmpty());
    FailNth(0x59, true, 1);
    EXPECT_EQ(c.read_buffer(buffer, a, b), TOLMARIX_DEVICE_ERROR);
    // The fault above hit only the first 0x59, so this call gets past the request and fails on the
    // data instead: 1000 bytes of the 65536.
    bus.device(0).queue_in(RandomBytes(1000, 1));
    EXPECT_EQ(c.read_buffer(buffer, a, b), TOLMARIX_DEVICE_ERROR);
    // Comes last, since the cases above need the scanner switched on to reach their own failures.
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    EXPECT_EQ(c.read_buffer(buffer, a, b), TOLMARIX_SCANNER_OFF);
}

// The LV800 holds no side-1 values after its open; the LV800N reads them.
INSTANTIATE_TEST_SUITE_P(
    Drivers, RawScans,
    ::testing::Values(
        RawCase{"LV800", false, 0xB702,
                [](const char* p, uint8_t sel, uint8_t param) {
                    // Passes the driver's global state, where the open left the cached values that
                    // the expected block is built from.
                    return lv800::LV800_ScanToRawFile(p, sel, param, lv800::g_lv800);
                },
                [](std::span<uint8_t> buf, uint32_t& a, uint32_t& b) {
                    return lv800::LV800_ReadRawBuffer(buf, a, b, lv800::g_lv800);
                },
                {Out(0x60, 0x3012, 0x8084), Out(0x61, 0x0000, 0x0000), Out(0x64, 0x4001, 0x8090),
                 Out(0x65, 0x0009, 0xFF01)},
                3, 4, TOLMARIX_SCANNER_OFF, TOLMARIX_DEVICE_ERROR, TOLMARIX_FAILURE},
        RawCase{"LV800N", true, 0xB300,
                [](const char* p, uint8_t sel, uint8_t param) {
                    return lv800n::LV800N_ScanToRawFile(p, sel, param, lv800n::g_lv800n);
                },
                [](std::span<uint8_t> buf, uint32_t& a, uint32_t& b) {
                    return lv800n::LV800N_ReadRawBuffer(buf, a, b, lv800n::g_lv800n);
                },
                {Out(0x60, 0x3012, 0x8084), Out(0x61, 0x3214, 0x8286), Out(0x64, 0x4001, 0x8090),
                 Out(0x65, 0x0006, 0xFF01)},
                1, 1, TOLMARIX_DEVICE_ERROR, TOLMARIX_FAILURE, TOLMARIX_DEVICE_ERROR}),
    CaseName<RawCase>);

}  // namespace
}  // namespace tolmarix::testing
