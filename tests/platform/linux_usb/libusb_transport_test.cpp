// The link over the Linux platform's libusb transport, against scanners that umockdev emulates:
// every request and transfer goes through libusb and the kernel's usbfs interface (answered by
// the emulator) to the simulated firmware and its pipes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <libusb.h>
#include <stdlib.h>

#include <functional>
#include <numeric>
#include <set>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "platform/linux/transport.h"
#include "platform/linux/usb_devices.h"
#include "platform/os_platform.h"
#include "sim/usb_emulation/usb_emulator.h"
#include "support/sim_fixture.h"
#include "tolmarix.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The emulated devices' own default product is 0x0001, so a path with PID_0220 shows that a test's
// value reached the bus.
constexpr uint16_t kScannerProduct = 0x0220;

// Answers IN 0x53 with one byte, IN 0x50 with two, IN 0x51 with its value and index, and
// takes OUT 0x81; any other request stalls.
std::shared_ptr<sim::FirmwareModel> Firmware() {
    auto model = std::make_shared<sim::FirmwareModel>();
    model->on_in(0x53, [](const sim::Request&, std::span<uint8_t> reply, uint32_t& moved) {
        reply[0] = 0xE3;
        // One byte whatever length was asked for, so a request for four bytes ends short and the
        // link has to fill the rest.
        moved = 1;
        return true;
    });
    model->on_in(0x50, [](const sim::Request&, std::span<uint8_t> reply, uint32_t& moved) {
        const uint8_t word[2] = {0x17, 0xE3};
        // Never more than the request has room for: a one-byte request would get 0x17 alone.
        moved = static_cast<uint32_t>(std::min(reply.size(), sizeof word));
        std::copy_n(word, moved, reply.begin());
        return true;
    });
    model->on_in(0x51, [](const sim::Request& r, std::span<uint8_t> reply, uint32_t& moved) {
        // Low byte first, so value 0x1234 and index 0xBEEF come back as 34 12 EF BE, and a swapped
        // or lost half shows up in the reply.
        const uint8_t echo[4] = {uint8_t(r.value), uint8_t(r.value >> 8), uint8_t(r.index),
                                 uint8_t(r.index >> 8)};
        moved = static_cast<uint32_t>(std::min(reply.size(), sizeof echo));
        std::copy_n(echo, moved, reply.begin());
        return true;
    });
    model->on_out(0x81, [](const sim::Request&) { return true; });
    return model;
}

// Bytes that give away a lost, repeated or swapped piece. i * 7 alone repeats every 256 bytes, so
// each 16K piece would look the same; i / 251 shifts the later ones. Byte 0 is 0, byte 256 is 1
// and byte 16384, the first of the second 16K piece, is 65.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// One length per event, in bus order, so a test can compare how a transfer was cut into pieces.
std::vector<uint32_t> Lengths(const std::vector<sim::Event>& events) {
    std::vector<uint32_t> out;
    for (const auto& e : events) out.push_back(e.length);
    return out;
}

// Hotplug events reach libusb on its own thread; waits for their effect on the real clock.
bool Eventually(const std::function<bool()>& done) {
    // The condition is tried at least once and then about every 5 ms; after 5 seconds the answer
    // is false, so a lost event fails the test and does not hang it. The subtraction is unsigned
    // and survives a wrap of the tick count.
    const uint32_t start = PlatformTickMs();
    while (!done()) {
        if (PlatformTickMs() - start > 5000) return false;
        PlatformSleepMs(5);
    }
    return true;
}

// Asks for index 0, 1, 2 and so on until the platform answers something other than 1. A set,
// because the tests do not rely on the order in which libusb lists devices.
std::set<std::string> ListedPaths() {
    std::set<std::string> paths;
    char path[256];
    for (uint32_t i = 0; linux_platform::DevicePath(i, path, sizeof path) == 1; ++i)
        paths.insert(path);
    return paths;
}

// Each test's emulated bus is a device tree of its own: the platform's libusb context, made on
// the tree of the test that first used it, goes with the test.
class EmulatedBusTest : public ::testing::Test {
protected:
    // Runs before the members below are destroyed, so the context goes while the emulated tree
    // still exists. The library is reset before that, since libusb wants device handles closed
    // before their context is released. The time-out is set back first, so that a test's short one
    // does not reach the next test.
    void TearDown() override {
        linux_platform::SetTransferTimeoutForTests(0);
        testing::ResetLibrary();
        linux_platform::ReleaseUsbContextForTests();
    }

    // Not installed: the library talks through the operating system's platform, and the
    // emulator hands the transfers to this bus.
    sim::Bus bus;
    // Declared after the bus and so destroyed before it: the emulator never outlives the bus it
    // hands transfers to.
    sim::UsbEmulator usb;
};

class LibusbTransport : public EmulatedBusTest {
protected:
    // A skip here leaves out the test's body, but TearDown still runs, so every TearDown below has
    // to cope with a test that set nothing up. Tests on the base fixture are not skipped and run
    // without the preload library too.
    void SetUp() override {
        if (!usb.available())
            GTEST_SKIP() << "needs umockdev's preload library (LD_PRELOAD=libumockdev-preload.so.0)";
    }

    // The firmware model is in place before the device is plugged into the emulated tree, so a
    // request that comes as soon as libusb sees the device finds its answers. The reference is the
    // test's handle for queueing data and for asking the emulator about this device.
    sim::Device& Add(sim::DeviceSpec spec = {}, sim::EmulatedUsbSpec usbSpec = {}) {
        auto& device = bus.add_device(std::move(spec));
        device.set_model(Firmware());
        usb.add(bus, device, usbSpec);
        return device;
    }
    // Sets the product alone; vendor and pipes stay the defaults, which are one bulk IN pipe at
    // index 0 and one bulk OUT pipe at index 1.
    sim::Device& AddScanner(sim::EmulatedUsbSpec usbSpec = {}) {
        return Add({.product_id = kScannerProduct}, usbSpec);
    }
};

// Under umockdev an empty emulated bus (no device added); elsewhere this machine's own devices.
using LibusbTransportWithoutScanner = EmulatedBusTest;

// Holds on a real machine only while no scanner is plugged in, since the fixture does not require
// the emulator. The request at the end is made with nothing open and must answer 0, not crash.
TEST_F(LibusbTransportWithoutScanner, TheLinkFindsNone) {
    EXPECT_EQ(Usb_FindDevice(), 0);
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    uint8_t reply[4] = {1, 2, 3, 4};
    EXPECT_EQ(Usb_VendorRequestIn(0x53, 0, 0, 4, reply), 0);
}

// The same state seen through the public calls: the failed open leaves nothing to close, so the
// close answers the device error as well.
TEST_F(LibusbTransportWithoutScanner, OpenAnswersNotFound) {
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_DEVICE_ERROR);
}

// Ids are four upper-case hex digits, bus and address three decimal digits: address 17 gives
// ADDR_017, where hex would give 011. The device of the other vendor is listed too; choosing by
// vendor is left to the link, which finds the scanner alone.
TEST_F(LibusbTransport, ListsEveryUsbDeviceWithItsIdsBusAndAddress) {
    AddScanner({.bus = 1, .address = 2});
    Add({.vendor_id = 0x046d, .product_id = 0xc52b}, {.bus = 3, .address = 17});
    EXPECT_EQ(ListedPaths(), (std::set<std::string>{"VID_5A3C&PID_0220&BUS_001&ADDR_002",
                                                    "VID_046D&PID_C52B&BUS_003&ADDR_017"}));
    EXPECT_EQ(Usb_FindDevice(), 1);
    EXPECT_EQ(Usb_DevicePath(), "VID_5A3C&PID_0220&BUS_001&ADDR_002");
}

TEST_F(LibusbTransport, ADeviceOfAnotherVendorIsNeitherMatchedNorTouched) {
    sim::Device& other = Add({.vendor_id = 0x046d, .product_id = 0xc52b});
    EXPECT_EQ(Usb_FindDevice(), 0);
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_EQ(usb.claimed_interface(other), -1);
    // No transfer at all, not even a read of its strings: looking for a scanner must not disturb
    // other devices.
    EXPECT_EQ(usb.urbs_submitted(other), 0);
}

// The two differ only by address, so the address must be part of the path. Which one comes first
// is libusb's choice; the test reads index 0 and works out from the opened path which device
// should be claimed and which left alone.
TEST_F(LibusbTransport, TwoScannersOfOneModelHaveTheirOwnPathsAndTheFirstListedIsOpened) {
    sim::Device& a = AddScanner({.address = 2});
    sim::Device& b = AddScanner({.address = 5});
    const auto paths = ListedPaths();
    EXPECT_EQ(paths, (std::set<std::string>{"VID_5A3C&PID_0220&BUS_001&ADDR_002",
                                            "VID_5A3C&PID_0220&BUS_001&ADDR_005"}));
    char first[256];
    ASSERT_EQ(linux_platform::DevicePath(0, first, sizeof first), 1);
    ASSERT_EQ(Usb_Open(), 1);
    EXPECT_EQ(Usb_DevicePath(), first);
    sim::Device& opened = Usb_DevicePath().ends_with("ADDR_002") ? a : b;
    sim::Device& other = &opened == &a ? b : a;
    EXPECT_EQ(usb.claimed_interface(opened), 0);
    EXPECT_EQ(usb.claimed_interface(other), -1);
}

// Interface 0 has only an interrupt endpoint and interface 1 has none, so the scanner's own is
// number 2 and is the one to be claimed. Taking interface 0 without looking would fail here.
TEST_F(LibusbTransport, OpenClaimsTheFirstInterfaceWithBulkEndpointsAndDescribesItsPipes) {
    sim::Device& scanner = Add(
        {.product_id = kScannerProduct,
         .bcd_device = 0x0123,
         .language_id = 0x0407,
         .pipes = {{.address = 0x83, .type = 3, .max_packet = 16, .interval = 4},
                   {.address = 0x82, .max_packet = 512},
                   {.address = 0x02, .max_packet = 64}}},
        {.interfaces_before = {{{{.address = 0x81, .type = 3, .max_packet = 8, .interval = 10}}},
                               {}}});
    ASSERT_EQ(Usb_Open(), 1);
    EXPECT_EQ(usb.claimed_interface(scanner), 2);

    DeviceDescriptor descriptor;
    ASSERT_EQ(Usb_GetDeviceDescriptor(descriptor), 1);
    EXPECT_EQ(descriptor.usVendorId, 0x5A3C);
    EXPECT_EQ(descriptor.usProductId, kScannerProduct);
    EXPECT_EQ(descriptor.usBcdDevice, 0x0123);
    EXPECT_EQ(descriptor.usLanguageId, 0x0407);

    PipeConfiguration pipes;
    ASSERT_EQ(Usb_GetPipeConfiguration(pipes), 1);
    ASSERT_EQ(pipes.NumberOfPipes, 3u);
    // In the order packet size, address, interval, type. Type 3 is interrupt and 2 is bulk, as in
    // USB endpoint descriptors. The interrupt pipe keeps its place at index 0, so the list is
    // neither sorted nor filtered.
    const PipeInfo expected[] = {{16, 0x83, 4, 3}, {512, 0x82, 0, 2}, {64, 0x02, 0, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pipes.Pipe[i].MaximumPacketSize, expected[i].MaximumPacketSize) << i;
        EXPECT_EQ(pipes.Pipe[i].EndpointAddress, expected[i].EndpointAddress) << i;
        EXPECT_EQ(pipes.Pipe[i].Interval, expected[i].Interval) << i;
        EXPECT_EQ(pipes.Pipe[i].PipeType, expected[i].PipeType) << i;
    }
    // The entry after the last pipe is zero, not left over from the stack.
    EXPECT_EQ(pipes.Pipe[3].EndpointAddress, 0);

    // The link's pipes are the endpoints 0x82 and 0x02, by their index in that list.
    const auto data = Pattern(300);
    // Index 1 is endpoint 0x82 and index 2 below is 0x02. A link that took the first pipe of the
    // list for its data would read from the interrupt pipe.
    scanner.queue(1, data);
    std::vector<uint8_t> got(300);
    EXPECT_EQ(Usb_BulkRead(got.data(), 300), 1);
    EXPECT_EQ(got, data);
    EXPECT_EQ(Usb_BulkWrite(data.data(), 100), 1);
    EXPECT_THAT(scanner.written(2), ElementsAreArray(data.begin(), data.begin() + 100));
}

// The language id comes from the device's strings; having none is no reason to refuse the open.
TEST_F(LibusbTransport, ADeviceWithoutStringsReportsLanguageZero) {
    AddScanner({.has_strings = false});
    ASSERT_EQ(Usb_Open(), 1);
    DeviceDescriptor descriptor;
    ASSERT_EQ(Usb_GetDeviceDescriptor(descriptor), 1);
    EXPECT_EQ(descriptor.usLanguageId, 0);
}

// Finding and opening have different conditions: the vendor id is enough to be found, but an open
// needs a bulk endpoint. The refused device is left with no interface claimed.
TEST_F(LibusbTransport, ADeviceWithoutBulkEndpointsDoesNotOpen) {
    sim::Device& scanner = Add({.pipes = {{.address = 0x81, .type = 3, .max_packet = 8}}});
    EXPECT_EQ(Usb_FindDevice(), 1);
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_EQ(usb.claimed_interface(scanner), -1);
}

// Both halves matter: a driver left bound would keep the interface from being claimed, and one not
// given back would leave the device without its driver after the program is done.
TEST_F(LibusbTransport, AKernelDriverIsDetachedForTheOpenAndGivenBackOnClose) {
    sim::Device& scanner = AddScanner({.kernel_driver_bound = true});
    ASSERT_TRUE(usb.kernel_driver_bound(scanner, 0));
    ASSERT_EQ(Usb_Open(), 1);
    EXPECT_FALSE(usb.kernel_driver_bound(scanner, 0));
    EXPECT_EQ(usb.claimed_interface(scanner), 0);
    Usb_Close();
    EXPECT_TRUE(usb.kernel_driver_bound(scanner, 0));
    EXPECT_EQ(usb.claimed_interface(scanner), -1);
}

TEST_F(LibusbTransport, IdentificationRequestsReadShortRepliesAndZeroTheRest) {
    AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    // Filled with 0xAA so that the three bytes the device does not send can be told from zeros the
    // link wrote. One byte moves, and the answer is still success.
    uint8_t major[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    uint32_t moved = 0;
    EXPECT_EQ(Usb_VendorRequestIn(0x53, 0, 0, 4, major, &moved), 1);
    EXPECT_EQ(moved, 1u);
    EXPECT_THAT(major, ElementsAre(0xE3, 0, 0, 0));
    uint8_t word[2] = {};
    EXPECT_EQ(Usb_VendorRequestIn(0x50, 0, 0, 2, word, &moved), 1);
    EXPECT_EQ(moved, 2u);
    EXPECT_THAT(word, ElementsAre(0x17, 0xE3));
    const auto requests = bus.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].request_type, 0xC0);
    EXPECT_EQ(requests[0].request, 0x53);
    // The device is asked for the four bytes the caller wanted, not for the one it has; the short
    // reply is its own doing.
    EXPECT_EQ(requests[0].length, 4);
}

TEST_F(LibusbTransport, RequestsInBothDirectionsCarryTheirTypeValueIndexAndLength) {
    AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    uint8_t echo[4] = {};
    EXPECT_EQ(Usb_VendorRequestIn(0x51, 0x1234, 0xBEEF, 4, echo), 1);
    EXPECT_THAT(echo, ElementsAre(0x34, 0x12, 0xEF, 0xBE));
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0xABCD, 0x0102), 1);
    const auto requests = bus.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Type 0xC0 is a vendor request from the device and 0x40 one to it. The OUT request carries
    // everything in value and index, so its length is 0.
    const sim::Request sent[] = {{0xC0, 0x51, 0x1234, 0xBEEF, 4}, {0x40, 0x81, 0xABCD, 0x0102, 0}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(requests[i].request_type, sent[i].request_type) << i;
        EXPECT_EQ(requests[i].request, sent[i].request) << i;
        EXPECT_EQ(requests[i].value, sent[i].value) << i;
        EXPECT_EQ(requests[i].index, sent[i].index) << i;
        EXPECT_EQ(requests[i].length, sent[i].length) << i;
    }
}

TEST_F(LibusbTransport, ARequestTheFirmwareRefusesAnswersZero) {
    AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    uint8_t reply[4] = {9, 9, 9, 9};
    EXPECT_EQ(Usb_VendorRequestIn(0x7E, 0, 0, 4, reply), 0);
    // The buffer is cleared on failure too, so a caller that ignores the answer sees zeros and not
    // its old 9s.
    EXPECT_THAT(reply, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(Usb_VendorRequestOut(0x7E, 0, 0), 0);
    // The pipe is usable again afterwards.
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0, 0), 1);
}

TEST_F(LibusbTransport, BulkWritesReachTheDeviceInPiecesOfAtMost16K) {
    sim::Device& scanner = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    const auto data = Pattern(40000);
    EXPECT_EQ(Usb_BulkWrite(data.data(), 40000), 1);
    // 40000 bytes are two full pieces of 16384, 32768 together, and a last one of 7232.
    EXPECT_THAT(Lengths(bus.events(sim::Op::Write)), ElementsAre(16384, 16384, 7232));
    EXPECT_EQ(scanner.written_out(), data);
}

// One reader, the length asked of it and the lengths of the reads the bus should then see, in
// order.
struct ChunkedRead {
    const char* name;
    int (*read)(void* buffer, uint32_t length, uint32_t* moved);
    uint32_t length;
    std::vector<uint32_t> pieces;
};

// Lets googletest name the case in its messages; otherwise it would print the struct's raw bytes.
void PrintTo(const ChunkedRead& c, std::ostream* os) { *os << c.name; }

class LibusbChunkedRead : public LibusbTransport,
                          public ::testing::WithParamInterface<ChunkedRead> {};

TEST_P(LibusbChunkedRead, DeliversEveryByteInTheReadsThePipeIsAskedFor) {
    const ChunkedRead& c = GetParam();
    sim::Device& scanner = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    const auto data = Pattern(c.length);
    // Everything is queued before the read starts, so the pieces seen on the bus come from the
    // reader and not from data arriving in portions.
    scanner.queue_in(data);
    std::vector<uint8_t> got(c.length);
    uint32_t moved = 0;
    EXPECT_EQ(c.read(got.data(), c.length, &moved), 1);
    EXPECT_EQ(moved, c.length);
    EXPECT_EQ(got, data);
    EXPECT_EQ(Lengths(bus.events(sim::Op::Read)), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LibusbChunkedRead,
    ::testing::Values(
        ChunkedRead{"BulkRead", Usb_BulkRead, 40000, {16384, 16384, 7232}},
        ChunkedRead{"BulkRead32K", Usb_BulkRead32K, 40000, {32768, 7232}},
        ChunkedRead{"BulkReadChunked",
                    [](void* b, uint32_t n, uint32_t* m) {
                        // This reader takes the piece size as well; the lambda fixes it at 16K
                        // and, capturing nothing, converts to the plain function pointer of the
                        // table. The bus is still expected to see one read of all 0x50000 bytes,
                        // unlike the 40000-byte reads above, which are cut up.
                        return Usb_BulkReadChunked(b, n, kPiece16K, m);
                    },
                    0x50000,
                    {0x50000}},
        ChunkedRead{"BulkReadSingle", Usb_BulkReadSingle, 65024, {65024}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LibusbTransport, AShortBulkReadSucceedsWithTheRestZeroed) {
    sim::Device& scanner = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    const auto data = Pattern(100);
    scanner.queue_in(data);
    // The 0xAA filling shows that the 412 bytes after the data are cleared by the read. A caller
    // can tell real data from that filling only by the moved count, 100 here.
    std::vector<uint8_t> got(512, 0xAA);
    uint32_t moved = 0;
    EXPECT_EQ(Usb_BulkReadSingle(got.data(), 512, &moved), 1);
    EXPECT_EQ(moved, 100u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
    EXPECT_TRUE(std::all_of(got.begin() + 100, got.end(), [](uint8_t b) { return b == 0; }));
}

// Here the emulator does not hold the read, so it fails at once; the next test covers a device
// that stays silent. Both the single and the split reader must pass the failure on.
TEST_F(LibusbTransport, AReadFromAnEmptyPipeFails) {
    AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    uint8_t got[64];
    EXPECT_EQ(Usb_BulkReadSingle(got, sizeof got), 0);
    EXPECT_EQ(Usb_BulkRead(got, sizeof got), 0);
}

TEST_F(LibusbTransport, AReadTheDeviceNeverAnswersEndsAtTheTimeOutAsAFailure) {
    sim::Device& scanner = AddScanner({.hold_empty_reads = true});
    ASSERT_EQ(Usb_Open(), 1);
    // Set after the open, so it must take effect on a device that is open already.
    linux_platform::SetTransferTimeoutForTests(100);
    uint8_t got[64];
    const uint32_t start = PlatformTickMs();
    EXPECT_EQ(Usb_BulkReadSingle(got, sizeof got), 0);
    // Ten milliseconds short of the 100 to allow for clock rounding, while still showing that the
    // read waited and did not fail at once.
    EXPECT_GE(PlatformTickMs() - start, 90u);
    // The timed-out transfer has to be cancelled: left pending, it could take the data queued next
    // and write it into a buffer the caller has back.
    EXPECT_EQ(usb.urbs_cancelled(scanner), 1);
    // The device is still usable.
    const auto data = Pattern(64);
    scanner.queue_in(data);
    EXPECT_EQ(Usb_BulkReadSingle(got, sizeof got), 1);
    EXPECT_THAT(got, ElementsAreArray(data));
}

// No wait after the unplug, so the request may set out before the hotplug event is handled; it
// must fail either way and clear the reply. Losing the device does not close the link: it counts
// as open until Usb_Close, which still succeeds.
TEST_F(LibusbTransport, TheRequestAfterAnUnplugAnswersZero) {
    sim::Device& scanner = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    usb.unplug(scanner);
    uint8_t reply[4] = {5, 5, 5, 5};
    EXPECT_EQ(Usb_VendorRequestIn(0x51, 0, 0, 4, reply), 0);
    EXPECT_THAT(reply, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0, 0), 0);
    EXPECT_EQ(Usb_IsOpen(), 1);
    EXPECT_EQ(Usb_Close(), 1);
}

TEST_F(LibusbTransport, OnceTheDepartureIsKnownRequestsFailWithoutReachingTheDevice) {
    sim::Device& scanner = AddScanner();
    ASSERT_EQ(Usb_Open(), 1);
    // Without hotplug events the list would keep the unplugged scanner, and the wait below could
    // only run out.
    ASSERT_TRUE(linux_platform::UsbListFollowsHotplug());
    usb.unplug(scanner);
    ASSERT_TRUE(Eventually([] { return Usb_FindDevice() == 0; }));
    // Taken once the departure is known. The count staying the same over the next four calls shows
    // that they are refused by the presence test and do not merely fail on the bus.
    const int submitted = usb.urbs_submitted(scanner);
    uint8_t buffer[64] = {};
    EXPECT_EQ(Usb_VendorRequestIn(0x51, 0, 0, 4, buffer), 0);
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0, 0), 0);
    EXPECT_EQ(Usb_BulkWrite(buffer, sizeof buffer), 0);
    EXPECT_EQ(Usb_BulkRead(buffer, sizeof buffer), 0);
    EXPECT_EQ(usb.urbs_submitted(scanner), submitted);
    // The single read skips the presence test: it reaches the gone device and fails there.
    EXPECT_EQ(Usb_BulkReadSingle(buffer, sizeof buffer), 0);
    EXPECT_EQ(Usb_Close(), 1);
    // Closing and opening again starts a new search, which finds nothing.
    EXPECT_EQ(Usb_Open(), 0);
}

TEST_F(LibusbTransport, AScannerPluggedInLaterIsFound) {
    EXPECT_EQ(Usb_FindDevice(), 0);  // the device list exists before the scanner arrives
    AddScanner();
    ASSERT_TRUE(Eventually([] { return Usb_FindDevice() == 1; }));
    EXPECT_EQ(Usb_Open(), 1);
    // A request that gets through shows that the late arrival can be used, not only listed.
    EXPECT_EQ(Usb_VendorRequestOut(0x81, 0, 0), 1);
}

// The transport's own checks on the handles and names the link gives it.
TEST_F(LibusbTransport, PipesOpenOnlyOnTheOpenDeviceByAValidIndexAndOnlyOnce) {
    AddScanner();
    const tolmarix_platform os = OsPlatform();
    char path[256];
    ASSERT_EQ(os.device_path(nullptr, 0, path, sizeof path), 1);
    // A pipe's name is the device's path, a backslash and the pipe's index in the pipe list, so
    // the names below are built by adding to this copy.
    const std::string device = path;
    const int rw = TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE;
    EXPECT_EQ(os.open(nullptr, (device + "\\0").c_str(), TOLMARIX_ACCESS_READ), nullptr)
        << "a pipe of a device that is not open";
    void* control = os.open(nullptr, device.c_str(), rw);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(os.open(nullptr, device.c_str(), rw), nullptr) << "opened without sharing";
    // With two pipes, index 2 is the first one past the end; 9 is far past it, x is no digit and
    // the last name has no index.
    for (const char* bad : {"\\2", "\\9", "\\x", "\\"})
        EXPECT_EQ(os.open(nullptr, (device + bad).c_str(), TOLMARIX_ACCESS_READ), nullptr) << bad;
    EXPECT_EQ(os.open(nullptr, "VID_5A3C&PID_0220&BUS_001&ADDR_099", rw), nullptr);

    // Opened for both, so that only the endpoints' directions stand in the way below.
    void* in = os.open(nullptr, (device + "\\0").c_str(), rw);
    void* out = os.open(nullptr, (device + "\\1").c_str(), rw);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // Asking for less access does not help: a pipe that is open is refused until it is closed.
    EXPECT_EQ(os.open(nullptr, (device + "\\0").c_str(), TOLMARIX_ACCESS_READ), nullptr);
    // Each pipe moves data only in its endpoint's direction, and a pipe is no control channel.
    const auto queued = Pattern(8);
    // With data waiting, the refused read below cannot be put down to an empty pipe.
    bus.device(0).queue_in(queued);
    uint8_t buffer[8] = {};
    uint32_t moved = 0;
    EXPECT_EQ(os.write(nullptr, in, buffer, sizeof buffer, &moved), 0);
    EXPECT_EQ(os.read(nullptr, out, buffer, sizeof buffer, &moved), 0);
    EXPECT_EQ(os.control(nullptr, in, 0x40, 0x81, 0, 0, nullptr, 0, &moved), 0);
    // Nothing reached the bus: the three calls were turned down by the transport itself, not by
    // the device.
    EXPECT_EQ(bus.events(sim::Op::Write).size(), 0u);
    EXPECT_EQ(bus.events(sim::Op::Read).size(), 0u);
    EXPECT_EQ(bus.requests().size(), 0u);
    // The pipes belong to the open device, so they are closed before its control handle.
    os.close(nullptr, out);
    os.close(nullptr, in);
    os.close(nullptr, control);
}

// With TOLMARIX_DEBUG=1 the platform says on the standard error why a scanner it found did not
// open: libusb's error name and the device's node. Without it, nothing.
class LibusbDebugNotes : public LibusbTransport {
protected:
    void TearDown() override {
        // The environment belongs to the whole test program, and a value left set would switch the
        // notes on for later tests.
        unsetenv("TOLMARIX_DEBUG");
        // Null when the test was skipped or its set-up stopped early. The order follows libusb's
        // rules: release the interface, close the handle, then end the context it was opened in.
        if (holder_) {
            libusb_release_interface(holder_, 0);
            libusb_close(holder_);
        }
        if (other_program_) libusb_exit(other_program_);
        LibusbTransport::TearDown();
    }
    // A scanner whose pipes are on its second interface, the first held by another program.
    void AddScannerHeldElsewhere() {
        AddScanner({.interfaces_before = {{{{.address = 0x83, .type = 3, .max_packet = 8}}}}});
        // A context of its own stands in for the other program, so its handle and claim are
        // separate from the platform's.
        ASSERT_EQ(libusb_init(&other_program_), 0);
        holder_ = libusb_open_device_with_vid_pid(other_program_, 0x5A3C, kScannerProduct);
        ASSERT_NE(holder_, nullptr);
        // Holding interface 0 is enough to make the open fail as busy, although the pipes are on
        // interface 1. An ASSERT in here leaves only this helper, not the test that called it.
        ASSERT_EQ(libusb_claim_interface(holder_, 0), 0);
    }
    // What VQ_DeviceOpen wrote on the standard error; it answers 4.
    std::string OpenFails() {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
        return ::testing::internal::GetCapturedStderr();
    }

private:
    libusb_context* other_program_ = nullptr;
    libusb_device_handle* holder_ = nullptr;
};

TEST_F(LibusbDebugNotes, AScannerThatDoesNotOpenIsNamedWithLibusbsReasonAndItsNode) {
    AddScannerHeldElsewhere();
    setenv("TOLMARIX_DEBUG", "1", 1);
    // The node is built from bus and address: bus 1, address 2 gives 001/002. The reason names the
    // libusb call that failed and then its error.
    EXPECT_EQ(OpenFails(),
              "tolmarix: VID_5A3C&PID_0220&BUS_001&ADDR_002 (/dev/bus/usb/001/002) not opened: "
              "libusb_claim_interface: LIBUSB_ERROR_BUSY\n");
}

// No libusb call fails here, so the reason is in plain words. PID_0001 is the emulated device's
// default product, since this test sets only the pipes.
TEST_F(LibusbDebugNotes, ADeviceWithoutBulkEndpointsIsNamedWithWhatItLacks) {
    Add({.pipes = {{.address = 0x81, .type = 3, .max_packet = 8}}});
    setenv("TOLMARIX_DEBUG", "1", 1);
    EXPECT_EQ(OpenFails(),
              "tolmarix: VID_5A3C&PID_0001&BUS_001&ADDR_002 (/dev/bus/usb/001/002) not opened: "
              "no interface with a bulk endpoint\n");
}

TEST_F(LibusbDebugNotes, AreOffUnlessAskedFor) {
    AddScannerHeldElsewhere();
    // Only "1" switches the notes on: unset, "0", empty and "yes" all keep them off. The cast
    // gives the null the same type as the strings, without which the list's element type could not
    // be deduced.
    for (const char* value : {static_cast<const char*>(nullptr), "0", "", "yes"}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            setenv("TOLMARIX_DEBUG", value, 1);
        else
            unsetenv("TOLMARIX_DEBUG");
        // The open fails for the same reason each time, as OpenFails checks, so silence means the
        // note was held back and not that there was nothing to report.
        EXPECT_EQ(OpenFails(), "");
    }
}

}  // namespace
}  // namespace tolmarix
