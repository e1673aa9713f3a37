/*
 * Runs the USB link against a simulated bus and compares what its functions return with what the
 * bus recorded. The link functions take no link argument, so whether the link is open is state
 * shared by all of them, and the order of calls matters. Scanners and opening faults are set up
 * before Usb_Open; queued input and transfer faults come before the transfer they affect. The
 * transcript holds the platform calls in order, and tests that must not count the opening clear it
 * first. Buffers are often filled with a marker value beforehand so that zeroed bytes can be told
 * from untouched ones.
 */
#include "device/usb_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "device/platform_table.h"
#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

using sim::Fault;
using sim::FaultAction;
using sim::Op;
using ::testing::ElementsAre;

// A firmware that answers IN 0x51 with four bytes and takes OUT 0x81.
std::shared_ptr<sim::FirmwareModel> SimpleFirmware(uint32_t replyBytes = 4) {
    auto model = std::make_shared<sim::FirmwareModel>();
    // The byte count is captured by value because the handler runs long after this function has
    // returned.
    model->on_in(0x51, [replyBytes](const sim::Request&, std::span<uint8_t> reply,
                                    uint32_t& moved) {
        // The loop stops at the shorter of the reply buffer and the byte count, and moved reports
        // that same number. With replyBytes 2 and a four-byte request, it writes 0x10 and 0x11 and
        // reports 2.
        for (size_t i = 0; i < reply.size() && i < replyBytes; ++i) reply[i] = uint8_t(0x10 + i);
        moved = std::min<uint32_t>(replyBytes, static_cast<uint32_t>(reply.size()));
        return true;
    });
    model->on_out(0x81, [](const sim::Request&) { return true; });
    return model;
}

// Keeps only the sizes, in order, so a test can compare how a transfer was split with a plain
// list.
std::vector<uint32_t> Lengths(const std::vector<sim::Event>& events) {
    std::vector<uint32_t> out;
    for (const auto& e : events) out.push_back(e.length);
    return out;
}

class UsbLinkTest : public testing::SimTest {
protected:
    // The bus keeps the device; the reference lets a test queue input, unplug it or inspect what
    // it received.
    sim::Device& AddScanner(sim::DeviceSpec spec = {}) {
        auto& d = bus.add_device(std::move(spec));
        d.set_model(SimpleFirmware());
        return d;
    }
};

TEST_F(UsbLinkTest, OpensTheDeviceItsPipesAndTheMarker) {
    AddScanner();
    EXPECT_EQ(Usb_Open(), 1);
    EXPECT_EQ(Usb_IsOpen(), 1);
    // One handle for the device itself and one for each of the two bulk pipes, opened in that
    // order. A pipe's name is the device path followed by a backslash and the pipe's index.
    EXPECT_EQ(bus.open_handles(), 3);
    EXPECT_EQ(bus.markers_held(kMarkerName), 1);
    EXPECT_THAT(Usb_DevicePath(), ::testing::HasSubstr("VID_5A3C&PID_0001"));
    const auto opens = bus.events(Op::Open);
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(opens[1].name, Usb_DevicePath() + "\\0");
    EXPECT_EQ(opens[2].name, Usb_DevicePath() + "\\1");

    EXPECT_EQ(Usb_Close(), 1);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_EQ(bus.open_handles(), 0);
    EXPECT_EQ(bus.markers_held(kMarkerName), 0);
    // A second close finds nothing to give back and still answers 1.
    EXPECT_EQ(Usb_Close(), 1);
}

TEST_F(UsbLinkTest, MarkerHeldByAnotherProcessAnswersTwoAndTakesNothing) {
    AddScanner();
    bus.hold_marker_elsewhere(kMarkerName);
    // 2 tells a link in use elsewhere from 0, a failed open. No open event is recorded, so the
    // marker is checked before the device is touched.
    EXPECT_EQ(Usb_Open(), 2);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_TRUE(bus.events(Op::Open).empty());
    EXPECT_EQ(bus.markers_held(kMarkerName), 0);

    bus.hold_marker_elsewhere(kMarkerName, false);
    EXPECT_EQ(Usb_Open(), 1);
}

TEST_F(UsbLinkTest, NoScannerFailsReleasesTheMarkerAndOpensOnceOneIsThere) {
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_EQ(bus.markers_held(kMarkerName), 0);
    // Answering 0 again, not 2, shows that the failed attempt did not leave its own marker behind
    // to block the next one.
    EXPECT_EQ(Usb_Open(), 0);

    AddScanner();
    EXPECT_EQ(Usb_Open(), 1);
    EXPECT_EQ(bus.markers_held(kMarkerName), 1);
}

TEST_F(UsbLinkTest, MarkerThatCannotBeMadeLeavesTheOpenUnprotected) {
    AddScanner();
    // Failing to create the marker is not a reason to refuse the scanner: the open goes on, only
    // without a marker held.
    bus.inject({.match = {.op = Op::MarkerCreate}});
    EXPECT_EQ(Usb_Open(), 1);
    EXPECT_EQ(bus.markers_held(kMarkerName), 0);
}

struct OpenFailure {
    const char* what;
    Fault fault;
};

void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.what; }

class UsbLinkOpenFailureTest : public UsbLinkTest,
                               public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(UsbLinkOpenFailureTest, ClosesWhatItOpenedAndReleasesTheMarker) {
    AddScanner();
    bus.inject(GetParam().fault);
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    // The later the step that fails, the more there is to give back: when the bulk-out open fails,
    // the device and bulk-in handles are already open.
    EXPECT_EQ(bus.open_handles(), 0);
    EXPECT_EQ(bus.markers_held(kMarkerName), 0);
    // The fault was one-shot: the next open goes through.
    EXPECT_EQ(Usb_Open(), 1);
}

// Pipe -1 selects the open of the device itself, while 0 and 1 select its two pipes, so the five
// cases stop the open at five different points.
INSTANTIATE_TEST_SUITE_P(
    EachStep, UsbLinkOpenFailureTest,
    ::testing::Values(OpenFailure{"control", {.match = {.op = Op::Open, .pipe = -1}}},
                      OpenFailure{"descriptor", {.match = {.op = Op::Descriptor}}},
                      OpenFailure{"pipes", {.match = {.op = Op::PipeConfiguration}}},
                      OpenFailure{"bulk_in", {.match = {.op = Op::Open, .pipe = 0}}},
                      OpenFailure{"bulk_out", {.match = {.op = Op::Open, .pipe = 1}}}),
    [](const auto& info) { return std::string(info.param.what); });

struct PipeCase {
    const char* what;
    // A pipe's position in this list is its index, which is what bulkIn and bulkOut refer to.
    std::vector<uint8_t> addresses;
    // Left empty, the reported count is not overridden; a value makes the device claim a different
    // number of pipes than it has.
    std::optional<uint32_t> reportedCount;
    int bulkIn;
    int bulkOut;
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.what; }

class UsbLinkPipeTest : public UsbLinkTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(UsbLinkPipeTest, PicksThePipesByEndpointAddress) {
    sim::DeviceSpec spec;
    // The default device has pipes of its own, which would shift the indices if they stayed.
    spec.pipes.clear();
    for (uint8_t a : GetParam().addresses) spec.pipes.push_back({a});
    spec.reported_pipe_count = GetParam().reportedCount;
    AddScanner(spec);
    ASSERT_EQ(Usb_Open(), 1);
    const auto opens = bus.events(Op::Open);
    ASSERT_EQ(opens.size(), 3u);
    // The first open is the device itself; bulk-in always comes before bulk-out, whatever their
    // pipe indices.
    EXPECT_EQ(opens[1].pipe, GetParam().bulkIn);
    EXPECT_EQ(opens[2].pipe, GetParam().bulkOut);
}

// In the reversed case 0x81 is an IN endpoint too, but 0x82 is matched by its exact address, so
// pipe 2 is read and not pipe 0.
INSTANTIATE_TEST_SUITE_P(
    Configurations, UsbLinkPipeTest,
    ::testing::Values(PipeCase{"usual", {0x82, 0x02}, {}, 0, 1},
                      PipeCase{"reversed", {0x81, 0x02, 0x82}, {}, 2, 1},
                      // No 0x82: pipe 0 is read; of two 0x02 pipes the later one is written.
                      PipeCase{"no_bulk_in_two_bulk_out", {0x02, 0x81, 0x02}, {}, 0, 2},
                      // A count beyond the eight records is clamped, not read past the record.
                      PipeCase{"count_clamped", {0x82, 0x02}, 1000, 0, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UsbLinkTest, SamePipeForBothDirectionsFailsTheOpen) {
    sim::DeviceSpec spec;
    spec.pipes = {{0x81}, {0x83}};  // neither address: both directions use pipe 0
    AddScanner(spec);
    // Falling back to pipe 0 is accepted as long as the other direction ends up on a different
    // pipe; here both would share one, so the open is refused.
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(bus.open_handles(), 0);
}

struct PathCase {
    const char* what;
    std::vector<std::string> paths;
    int unreadableFirst;
    // Counts devices only. Unreadable interfaces have no index, so the case with two of them in
    // front still expects 0.
    int expected;  // index of the device that is opened, -1: none
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.what; }

class UsbLinkSearchTest : public UsbLinkTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(UsbLinkSearchTest, FindsTheFirstPathWithTheVendorIdText) {
    for (int i = 0; i < GetParam().unreadableFirst; ++i) bus.add_unreadable_interface();
    for (const auto& p : GetParam().paths) AddScanner({.path = p});
    // With no match there is no open event to look at, so this branch checks both results and
    // leaves before the event list is indexed.
    if (GetParam().expected < 0) {
        EXPECT_EQ(Usb_FindDevice(), 0);
        EXPECT_EQ(Usb_Open(), 0);
        return;
    }
    ASSERT_EQ(Usb_Open(), 1);
    EXPECT_EQ(bus.events(Op::Open)[0].device, GetParam().expected);
}

// Matching ignores letter case and accepts the text anywhere in the path, even as the whole of it.
// The seven characters of the short path cannot hold the eight of the vendor text.
INSTANTIATE_TEST_SUITE_P(
    Paths, UsbLinkSearchTest,
    ::testing::Values(PathCase{"lower_case", {"\\\\?\\usb#vid_5a3c&pid_0002#x"}, 0, 0},
                      PathCase{"other_vendor_then_ours", {"usb#vid_1234&pid_0001", "usb#VID_5A3C"},
                               0, 1},
                      PathCase{"first_of_two_wins", {"a#VID_5A3C#1", "b#VID_5A3C#2"}, 0, 0},
                      PathCase{"text_too_short", {"VID_5A3"}, 0, -1},
                      PathCase{"exactly_the_text", {"vid_5a3c"}, 0, 0},
                      // An interface whose path cannot be read is skipped, not the end.
                      PathCase{"after_unreadable", {"usb#vid_5a3c"}, 2, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UsbLinkTest, ShortControlReplyCountsAsSuccessAndTheRestIsZero) {
    // Added without the helper, whose firmware answers with four bytes; this one sends two of the
    // four requested.
    bus.add_device().set_model(SimpleFirmware(2));
    ASSERT_EQ(Usb_Open(), 1);
    uint8_t reply[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    uint32_t moved = 99;
    EXPECT_EQ(Usb_VendorRequestIn(0x51, 0, 0, 4, reply, &moved), 1);
    EXPECT_THAT(reply, ElementsAre(0x10, 0x11, 0, 0));
    EXPECT_EQ(moved, 2u);
}

TEST_F(UsbLinkTest, RequestsCarryTheirTypeValueIndexAndLength) {
    AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    // Afterwards the first recorded request is the one made below, not one left over from opening.
    bus.clear_transcript();
    uint8_t reply[4];
    EXPECT_EQ(Usb_VendorRequestIn(0x51, 0x1234, 0x5678, 4, reply), 1);
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 7, 9), 1);
    const auto r = bus.requests();
    ASSERT_EQ(r.size(), 2u);
    // In the USB request type the top bit gives the direction and 0x40 marks a vendor request to
    // the device, so vendor IN is 0xC0 and vendor OUT is 0x40. OUT requests here carry no data
    // stage, hence length 0.
    EXPECT_EQ(r[0].request_type, 0xC0);
    EXPECT_EQ(r[0].request, 0x51);
    EXPECT_EQ(r[0].value, 0x1234);
    EXPECT_EQ(r[0].index, 0x5678);
    EXPECT_EQ(r[0].length, 4);
    EXPECT_EQ(r[1].request_type, 0x40);
    EXPECT_EQ(r[1].value, 7);
    EXPECT_EQ(r[1].index, 9);
    EXPECT_EQ(r[1].length, 0);
}

TEST_F(UsbLinkTest, StalledRequestFailsAndLeavesZeros) {
    AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    uint8_t reply[2] = {0xAA, 0xAA};
    EXPECT_EQ(Usb_VendorRequestIn(0x99, 0, 0, 2, reply), 0);  // no handler: a stall
    // The reply is zeroed even though the request failed, so a caller that ignores the result does
    // not see its old bytes.
    EXPECT_THAT(reply, ElementsAre(0, 0));
    EXPECT_EQ(Usb_VendorRequestOut(0x99, 0, 0), 0);
}

TEST_F(UsbLinkTest, BulkWriteGoesInPiecesOf16K) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    std::vector<uint8_t> data(40000);
    std::iota(data.begin(), data.end(), 0);
    EXPECT_EQ(Usb_BulkWrite(data.data(), 40000), 1);
    // 40000 is 2 * 16384 + 7232, so the last piece is the remainder and not padded to full size.
    EXPECT_THAT(Lengths(bus.events(Op::Write)), ElementsAre(16384, 16384, 7232));
    EXPECT_EQ(d.written_out(), data);
}

TEST_F(UsbLinkTest, FailedPieceEndsTheWriteAndKeepsWhatMoved) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    // The second piece fails, so the third is never sent. The caller gets only 0, while the device
    // has already taken the first 16384 bytes.
    bus.inject({.match = {.op = Op::Write}, .nth = 2});
    std::vector<uint8_t> data(40000, 1);
    EXPECT_EQ(Usb_BulkWrite(data.data(), 40000), 0);
    EXPECT_EQ(bus.events(Op::Write).size(), 2u);
    EXPECT_EQ(d.written_out().size(), 16384u);
}

struct ReadCase {
    const char* what;
    int (*read)(void*, uint32_t, uint32_t*);
    uint32_t length;
    // The sizes of the pipe reads expected on the bus, in order.
    std::vector<uint32_t> pieces;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

// These wrappers give every read function the same three-argument signature, since a function
// pointer cannot carry default arguments. The chunked read is also given its piece size here.
int Chunked(void* b, uint32_t n, uint32_t* m) { return Usb_BulkReadChunked(b, n, 16384, m); }
int Read16(void* b, uint32_t n, uint32_t* m) { return Usb_BulkRead(b, n, m); }
int Read16K(void* b, uint32_t n, uint32_t* m) { return Usb_BulkRead16K(b, n, m); }
int Read32K(void* b, uint32_t n, uint32_t* m) { return Usb_BulkRead32K(b, n, m); }
int ReadLarge(void* b, uint32_t n, uint32_t* m) { return Usb_BulkReadLarge(b, n, m); }
int Single(void* b, uint32_t n, uint32_t* m) { return Usb_BulkReadSingle(b, n, m); }

class UsbLinkReadTest : public UsbLinkTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(UsbLinkReadTest, ReadsInItsPieceSize) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    std::vector<uint8_t> stream(GetParam().length);
    std::iota(stream.begin(), stream.end(), 3);
    // Exactly the requested number of bytes is queued, so a piece cannot come up short and change
    // the split.
    d.queue_in(stream);
    std::vector<uint8_t> got(GetParam().length);
    uint32_t moved = 0;
    EXPECT_EQ(GetParam().read(got.data(), GetParam().length, &moved), 1);
    EXPECT_EQ(Lengths(bus.events(Op::Read)), GetParam().pieces);
    EXPECT_EQ(got, stream);
    // The count is the sum over the pieces: 40000 for the first variant, not the 7232 of its last
    // read.
    EXPECT_EQ(moved, GetParam().length);
}

// Each list follows from the length: 70000 leaves 4464 after two pieces of 32768, and 4976 after
// one of 65024. A length equal to the piece size gives one read, with no empty one after it.
INSTANTIATE_TEST_SUITE_P(
    Variants, UsbLinkReadTest,
    ::testing::Values(ReadCase{"read_16k", Read16, 40000, {16384, 16384, 7232}},
                      ReadCase{"read_16k_second_entry", Read16K, 20000, {16384, 3616}},
                      ReadCase{"read_32k_one_piece", Read32K, 32768, {32768}},
                      ReadCase{"read_32k", Read32K, 70000, {32768, 32768, 4464}},
                      ReadCase{"read_large", ReadLarge, 70000, {65024, 4976}},
                      // The piece size is ignored: the whole length is one read.
                      ReadCase{"chunked_one_read", Chunked, 0x50000, {0x50000}},
                      ReadCase{"single", Single, 65024, {65024}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UsbLinkTest, ShortPipeReadCountsAsSuccessAndTheRestIsZero) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    const uint8_t bytes[3] = {1, 2, 3};
    d.queue_in(bytes);
    uint8_t got[6] = {9, 9, 9, 9, 9, 9};
    uint32_t moved = 0;
    EXPECT_EQ(Usb_BulkReadSingle(got, 6, &moved), 1);
    // The last three bytes were 9 before the call, so the zeros come from the read, not from the
    // device.
    EXPECT_THAT(got, ElementsAre(1, 2, 3, 0, 0, 0));
    EXPECT_EQ(moved, 3u);
    // Nothing queued now: the read fails at once rather than waiting.
    EXPECT_EQ(Usb_BulkReadSingle(got, 6, &moved), 0);
}

TEST_F(UsbLinkTest, ReadThatFailsPartWayKeepsTheBytesThatArrived) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    std::vector<uint8_t> stream(100, 7);
    d.queue_in(stream);
    // The read delivers 40 of the 100 queued bytes and then reports failure.
    bus.inject({.match = {.op = Op::Read}, .action = FaultAction::PartialFail, .bytes = 40});
    std::vector<uint8_t> got(100, 0xEE);
    uint32_t moved = 0;
    EXPECT_EQ(Usb_BulkReadChunked(got.data(), 100, 16384, &moved), 0);
    // The count is valid even when the answer is 0, so a caller can tell how much arrived. Byte 40
    // changed from 0xEE to 0: what did not arrive is zeroed.
    EXPECT_EQ(moved, 40u);
    EXPECT_EQ(got[39], 7);
    EXPECT_EQ(got[40], 0);
}

TEST_F(UsbLinkTest, AfterUnplugSearchedOperationsSendNothingButTheSingleReadReachesThePipe) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    d.unplug();
    bus.clear_transcript();
    uint8_t buffer[16];
    // These five look for the device before acting and give up when it is gone, so nothing reaches
    // the bus.
    EXPECT_EQ(Usb_VendorRequestIn(0x51, 0, 0, 4, buffer), 0);
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0, 0), 0);
    EXPECT_EQ(Usb_BulkWrite(buffer, 16), 0);
    EXPECT_EQ(Usb_BulkRead(buffer, 16), 0);
    EXPECT_EQ(Usb_BulkReadChunked(buffer, 16, 16384), 0);
    EXPECT_TRUE(bus.transcript().empty());

    // The single read makes no such search. It reaches the pipe and fails there, which leaves one
    // event marked as not ok.
    EXPECT_EQ(Usb_BulkReadSingle(buffer, 16), 0);
    const auto reads = bus.events(Op::Read);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_FALSE(reads[0].ok);
    // The link stays open until it is closed.
    EXPECT_EQ(Usb_IsOpen(), 1);
    // The handles from the first open work again once the device is back, without another
    // Usb_Open.
    d.replug();
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0, 0), 1);
}

TEST_F(UsbLinkTest, LengthZeroMovesNothing) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    uint8_t buffer[1];
    bus.clear_transcript();
    // With the device present, a zero length succeeds without a pipe transfer.
    EXPECT_EQ(Usb_BulkWrite(buffer, 0), 1);
    EXPECT_EQ(Usb_BulkRead(buffer, 0), 1);
    EXPECT_EQ(Usb_BulkRead32K(buffer, 0), 1);
    EXPECT_EQ(Usb_BulkReadChunked(buffer, 0, 16384), 1);
    EXPECT_TRUE(bus.transcript().empty());
    d.unplug();
    // The same call now answers 0, so the presence test comes before the length is looked at.
    EXPECT_EQ(Usb_BulkWrite(buffer, 0), 0);
    EXPECT_EQ(Usb_BulkReadChunked(buffer, 0, 16384), 0);
}

TEST_F(UsbLinkTest, ClosedLinkAnswersZeroWithoutTouchingThePlatform) {
    auto& d = AddScanner();
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // Bytes are waiting in the device, so a read that got through would put 1 to 4 into the
    // buffer.
    d.queue_in(bytes);
    uint8_t buffer[4] = {5, 5, 5, 5};
    EXPECT_EQ(Usb_VendorRequestIn(0x51, 0, 0, 4, buffer), 0);
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0, 0), 0);
    EXPECT_EQ(Usb_BulkWrite(buffer, 4), 0);
    EXPECT_EQ(Usb_BulkRead(buffer, 4), 0);
    EXPECT_EQ(Usb_BulkReadSingle(buffer, 4), 0);
    EXPECT_EQ(Usb_ReadOnce(Usb_BulkInHandle(), buffer, 4), 0);
    EXPECT_EQ(Usb_WriteOnce(Usb_BulkOutHandle(), buffer, 4), 0);
    // Checked once after all calls: the buffer ends as zeros although every call answered 0.
    EXPECT_THAT(buffer, ElementsAre(0, 0, 0, 0));
    EXPECT_TRUE(bus.transcript().empty());
    // Not even a search for the device takes place while the link is closed.
    EXPECT_EQ(bus.enumerations(), 0u);
}

TEST_F(UsbLinkTest, PresenceTestBeforeEachSearchedOperationOnly) {
    auto& d = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    const uint8_t bytes[8] = {};
    // Eight bytes serve the two four-byte reads below, so neither fails for lack of data.
    d.queue_in(bytes);
    uint8_t buffer[8];
    // Taken after the open, which does a search of its own, so only the calls below are counted.
    const auto before = bus.enumerations();
    Usb_VendorRequestOut(0x81, 0, 0);
    EXPECT_EQ(bus.enumerations(), before + 1);
    Usb_BulkReadSingle(buffer, 4);
    EXPECT_EQ(bus.enumerations(), before + 1);
    Usb_BulkRead(buffer, 4);
    EXPECT_EQ(bus.enumerations(), before + 2);
}

TEST_F(UsbLinkTest, PlatformCannotBeChangedWhileOpen) {
    AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    // A copy of the table already installed, so putting it back after the close leaves the
    // simulated bus in use.
    const tolmarix_platform table = bus.platform();
    // The open handles came from the current platform, so no other table is accepted until they
    // are closed; a null table is refused as well.
    EXPECT_EQ(tolmarix_set_platform(&table), 0);
    EXPECT_EQ(tolmarix_set_platform(nullptr), 0);
    Usb_Close();
    EXPECT_EQ(tolmarix_set_platform(&table), 1);
}

TEST_F(UsbLinkTest, IncompleteTableIsRefused) {
    tolmarix_platform table = bus.platform();
    // One missing function is enough to refuse the whole table, and the one installed before stays
    // in force.
    table.read = nullptr;
    EXPECT_EQ(tolmarix_set_platform(&table), 0);
    // The bus stays installed.
    AddScanner();
    EXPECT_EQ(Usb_Open(), 1);
}

TEST_F(UsbLinkTest, ClockGoesThroughThePlatform) {
    PlatformSleepMs(250);
    // The simulated clock starts at 0 here, so after one sleep the tick count equals the
    // milliseconds slept.
    EXPECT_EQ(PlatformTickMs(), 250u);
    const auto sleeps = bus.events(Op::Sleep);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].length, 250u);
}

}  // namespace
}  // namespace tolmarix
