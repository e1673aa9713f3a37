/*
 * Checks the simulated bus by calling its own entries directly. The fixture gives each test a new
 * bus; a test adds devices, opens a device path for control requests or a pipe path for reads and
 * writes, and compares return codes, byte counts and the recorded transcript. The entries return 1
 * on success and 0 on failure, while the device list also uses -1 for an entry that exists but
 * cannot be read. Models supply the answers to control requests, injected faults alter chosen
 * operations, and time moves only when a test sleeps or advances the clock.
 */
#include "sim/bus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tolmarix::sim {
namespace {

using ::testing::ElementsAre;

// The bus's own entries, used directly: no library involved.
class BusTest : public ::testing::Test {
protected:
    Bus bus;
    // A pipe's path is the device path, a backslash and the pipe's index, so pipe 0 of "second"
    // ends in a backslash and 0. The number is the index that queue() and queued() take, not the
    // endpoint address. The joined string is a temporary that lives just until open() returns.
    void* OpenPipe(Device& d, int pipe, int access) {
        return bus.open((d.path() + "\\" + std::to_string(pipe)).c_str(), access);
    }
};

TEST_F(BusTest, ListsPresentDevicesInOrderAndReportsUnreadableOnes) {
    auto& a = bus.add_device();
    bus.add_unreadable_interface();
    auto& b = bus.add_device({.path = "second"});
    char path[256];
    EXPECT_EQ(bus.device_path(0, path, sizeof path), 1);
    EXPECT_EQ(std::string(path), a.path());
    EXPECT_EQ(bus.device_path(1, path, sizeof path), -1);
    EXPECT_EQ(bus.device_path(2, path, sizeof path), 1);
    EXPECT_STREQ(path, "second");
    // 0 marks the end of the list, whereas -1 marks one bad entry, so a caller has to go on after
    // -1 and stop at 0.
    EXPECT_EQ(bus.device_path(3, path, sizeof path), 0);
    // A path that does not fit is reported as unreadable, never cut.
    EXPECT_EQ(bus.device_path(2, path, 4), -1);
    // Unplugging removes the entry and moves the later ones up: the unreadable interface goes from
    // index 1 to 0 and "second" from 2 to 1.
    a.unplug();
    EXPECT_EQ(bus.device_path(0, path, sizeof path), -1);
    EXPECT_EQ(bus.device_path(1, path, sizeof path), 1);
    (void)b;
}

TEST_F(BusTest, PipesAreByteStreamsThatNeverBlock) {
    auto& d = bus.add_device();
    void* in = OpenPipe(d, 0, TOLMARIX_ACCESS_READ);
    ASSERT_NE(in, nullptr);
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    d.queue(0, bytes);
    uint8_t got[8] = {};
    uint32_t moved = 0;
    // Of the 5 queued bytes this takes 3. The next read asks for 8, gets the remaining 2 and still
    // succeeds. A read of the empty pipe then fails at once with 0 moved instead of waiting.
    EXPECT_EQ(bus.read(in, got, 3, &moved), 1);
    EXPECT_EQ(moved, 3u);
    EXPECT_EQ(bus.read(in, got, 8, &moved), 1);
    EXPECT_EQ(moved, 2u);
    EXPECT_THAT(std::vector<uint8_t>(got, got + 2), ElementsAre(4, 5));
    EXPECT_EQ(bus.read(in, got, 8, &moved), 0);
    EXPECT_EQ(moved, 0u);
}

TEST_F(BusTest, ChannelsOpenWithoutSharingAndHonourTheirAccess) {
    auto& d = bus.add_device();
    void* ctrl = bus.open(d.path().c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    ASSERT_NE(ctrl, nullptr);
    // A second open of the same path fails while the first handle is held, even for reading only.
    // The pipe below has a path of its own, so it still opens.
    EXPECT_EQ(bus.open(d.path().c_str(), TOLMARIX_ACCESS_READ), nullptr);
    void* in = OpenPipe(d, 0, TOLMARIX_ACCESS_READ);
    uint8_t b[1] = {0};
    uint32_t moved;
    EXPECT_EQ(bus.write(in, b, 1, &moved), 0);
    EXPECT_EQ(OpenPipe(d, 5, TOLMARIX_ACCESS_READ), nullptr);  // no such pipe
    EXPECT_EQ(bus.open("nobody", TOLMARIX_ACCESS_READ), nullptr);
    // Paths are matched without regard to case, as the library opens the upper-cased path.
    bus.close(ctrl);
    std::string upper = d.path();
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // This succeeds only because ctrl was closed first; otherwise the refusal to share would hide
    // the result of the case-blind match.
    EXPECT_NE(bus.open(upper.c_str(), TOLMARIX_ACCESS_READ), nullptr);
}

TEST_F(BusTest, RequestsWithoutAModelOrHandlerStall) {
    auto& d = bus.add_device();
    void* ctrl = bus.open(d.path().c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    uint32_t moved;
    // With no model set, nothing can answer the request, so it fails. The handle stays usable and
    // works once a model is attached below.
    EXPECT_EQ(bus.control(ctrl, 0x40, 0x81, 0, 0, nullptr, 0, &moved), 0);
    auto model = std::make_shared<FirmwareModel>();
    model->on_out(0x81, [](const Request&) { return true; });
    // An IN handler fills the reply and sets the count of bytes it produced; that count decides
    // how much data the transcript entry keeps.
    model->on_in(0x81, [](const Request&, std::span<uint8_t> r, uint32_t& m) {
        r[0] = 0x42;
        m = 1;
        return true;
    });
    d.set_model(model);
    uint8_t reply[1] = {};
    // 0x40 and 0xC0 differ in the top bit, which gives the direction: clear for OUT, set for IN.
    // Handlers are looked up by direction and code together.
    EXPECT_EQ(bus.control(ctrl, 0x40, 0x81, 0, 0, nullptr, 0, &moved), 1);
    // The same code IN is another request.
    EXPECT_EQ(bus.control(ctrl, 0xC0, 0x81, 0, 0, reply, 1, &moved), 1);
    EXPECT_EQ(reply[0], 0x42);
    EXPECT_EQ(bus.control(ctrl, 0x40, 0x82, 0, 0, nullptr, 0, &moved), 0);
    // The refused 0x82 request is recorded last, so the IN request with its reply byte is the
    // entry before it.
    const auto& t = bus.transcript();
    ASSERT_EQ(t.back().op, Op::Control);
    EXPECT_FALSE(t.back().ok);
    EXPECT_THAT(t[t.size() - 2].data, ElementsAre(0x42));
}

TEST_F(BusTest, FaultHitsTheNthMatchForItsTimes) {
    auto& d = bus.add_device();
    auto model = std::make_shared<FirmwareModel>();
    model->on_out(0x81, [](const Request&) { return true; });
    model->on_out(0x82, [](const Request&) { return true; });
    d.set_model(model);
    void* ctrl = bus.open(d.path().c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    // Only OUT requests with code 0x81 count towards nth. The second and third of them fail and
    // the fourth works again; the 0x82 requests in between neither advance the count nor fail.
    bus.inject({.match = {.op = Op::Control, .in = false, .request = 0x81}, .nth = 2, .times = 2});
    uint32_t moved;
    std::vector<int> results;
    for (int i = 0; i < 5; ++i) {
        results.push_back(bus.control(ctrl, 0x40, 0x81, 0, 0, nullptr, 0, &moved));
        results.push_back(bus.control(ctrl, 0x40, 0x82, 0, 0, nullptr, 0, &moved));
    }
    // Results come in pairs, 0x81 then 0x82, so the two zeros at positions 2 and 4 are the 0x81
    // calls of rounds 1 and 2.
    EXPECT_THAT(results, ElementsAre(1, 1, 0, 1, 0, 1, 1, 1, 1, 1));
}

TEST_F(BusTest, ShortAndPartialFaultsCutTheBytesMoved) {
    auto& d = bus.add_device();
    void* in = OpenPipe(d, 0, TOLMARIX_ACCESS_READ);
    const std::vector<uint8_t> bytes(10, 1);
    d.queue(0, bytes);
    // Both faults watch the same reads, and the read hit by the first one also counts for the
    // second, whose nth is 2. Short moves 4 bytes and succeeds; PartialFail moves 3 and fails.
    bus.inject({.match = {.op = Op::Read}, .action = FaultAction::Short, .bytes = 4});
    bus.inject({.match = {.op = Op::Read}, .nth = 2, .action = FaultAction::PartialFail,
                .bytes = 3});
    uint8_t got[10];
    uint32_t moved;
    EXPECT_EQ(bus.read(in, got, 10, &moved), 1);
    EXPECT_EQ(moved, 4u);
    EXPECT_EQ(bus.read(in, got, 10, &moved), 0);
    EXPECT_EQ(moved, 3u);
    // Bytes moved by the failed read are gone from the queue as well: 10 - 4 - 3 = 3.
    EXPECT_EQ(d.queued(0), 3u);
}

TEST_F(BusTest, AnUnplugFaultTakesTheDeviceAwayFromItsOperationOn) {
    auto& d = bus.add_device();
    auto model = std::make_shared<FirmwareModel>();
    model->on_out(0x81, [](const Request&) { return true; });
    d.set_model(model);
    void* ctrl = bus.open(d.path().c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    void* in = OpenPipe(d, 0, TOLMARIX_ACCESS_READ);
    d.queue(0, std::vector<uint8_t>(8, 1));
    bus.inject({.match = {.op = Op::Read}, .nth = 2, .action = FaultAction::Unplug});
    uint8_t got[4];
    uint32_t moved;
    EXPECT_EQ(bus.read(in, got, 4, &moved), 1);
    EXPECT_TRUE(d.present());
    // Four bytes are still queued here, yet the faulted read delivers none of them, because the
    // device leaves before the operation moves data.
    EXPECT_EQ(bus.read(in, got, 4, &moved), 0);
    EXPECT_EQ(moved, 0u);
    EXPECT_FALSE(d.present());
    EXPECT_EQ(bus.control(ctrl, 0x40, 0x81, 0, 0, nullptr, 0, &moved), 0);
    char path[256];
    EXPECT_EQ(bus.device_path(0, path, sizeof path), 0);
    // Handles still close once the device is gone.
    bus.close(in);
    bus.close(ctrl);
    EXPECT_EQ(bus.open_handles(), 0);
}

TEST_F(BusTest, AWatcherIsToldOfEveryEventAndEveryReadOfTheInterfaceList) {
    auto& d = bus.add_device();
    std::vector<size_t> seen;  // the transcript's length at each call
    // The lambda refers to a local vector, so the watcher must not be called after the test body
    // ends.
    bus.watch([&] { seen.push_back(bus.transcript().size()); });
    void* ctrl = bus.open(d.path().c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    char path[256];
    bus.device_path(0, path, sizeof path);
    bus.sleep(5);
    // An empty function removes the watcher, which keeps the close below out of the list.
    bus.watch({});
    bus.close(ctrl);
    // The open is already in the transcript when the watcher runs, giving 1. Reading the device
    // list calls the watcher but adds no event, so 1 again, and the sleep makes it 2.
    EXPECT_THAT(seen, ElementsAre(1, 1, 2));
}

TEST_F(BusTest, MarkerExistsWhileHeldHereOrElsewhere) {
    void* first = nullptr;
    void* second = nullptr;
    EXPECT_EQ(bus.marker_create("m", &first), TOLMARIX_MARKER_CREATED);
    EXPECT_EQ(bus.marker_create("m", &second), TOLMARIX_MARKER_EXISTS);
    // Both creators close their marker, including the one that was told it exists, before the held
    // count is back at 0.
    bus.marker_close(second);
    bus.marker_close(first);
    EXPECT_EQ(bus.markers_held("m"), 0);
    bus.hold_marker_elsewhere("m");
    EXPECT_EQ(bus.marker_create("m", &first), TOLMARIX_MARKER_EXISTS);
    bus.marker_close(first);
}

// Keeps each time the bus reports, to show that models receive the absolute clock value and not
// the step.
struct Ticker : FirmwareModel {
    std::vector<uint32_t> seen;
    void time_passed(uint32_t now) override { seen.push_back(now); }
};

TEST_F(BusTest, SleepAdvancesTheVirtualClockAtOnceAndTellsTheModels) {
    auto ticker = std::make_shared<Ticker>();
    bus.add_device().set_model(ticker);
    bus.sleep(100);
    bus.advance(5);
    bus.sleep(20);
    EXPECT_EQ(bus.now_ms(), 125u);
    EXPECT_THAT(ticker->seen, ElementsAre(100, 105, 125));
    // advance() moves the clock and tells the models without recording a Sleep event, so there are
    // two events for three steps. at_ms is the time at which a sleep began: 100 + 5 = 105, not the
    // 125 at its end.
    const auto sleeps = bus.events(Op::Sleep);
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[1].at_ms, 105u);
}

TEST_F(BusTest, DescriptorAndPipeConfigurationUseTheLittleEndianLayouts) {
    auto& d = bus.add_device({.product_id = 0x1234, .pipes = {{.address = 0x82, .max_packet = 0x200},
                                                            {.address = 0x02, .interval = 3}}});
    void* ctrl = bus.open(d.path().c_str(), TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
    uint8_t desc[8];
    ASSERT_EQ(bus.device_descriptor(ctrl, desc), 1);
    // The product id 0x1234 appears as 0x34, 0x12 in the third and fourth bytes.
    EXPECT_THAT(desc, ElementsAre(0x3C, 0x5A, 0x34, 0x12, 0x00, 0x01, 0x09, 0x04));
    uint8_t conf[68];
    ASSERT_EQ(bus.pipe_configuration(ctrl, conf), 1);
    // A four-byte pipe count comes first, then eight bytes for each pipe: packet size in two,
    // address, interval, and a four-byte value. Two pipes thus fill 4 + 2 × 8 = 20 bytes. The
    // second pipe names no packet size and reports 0x200 as its default.
    EXPECT_THAT(std::vector<uint8_t>(conf, conf + 20),
                ElementsAre(2, 0, 0, 0, 0x00, 0x02, 0x82, 0, 2, 0, 0, 0, 0x00, 0x02, 0x02, 3, 2, 0,
                            0, 0));
}

}  // namespace
}  // namespace tolmarix::sim
