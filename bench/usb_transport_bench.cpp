// What the presence test before each request costs on the Linux transport: a vendor request
// through the link (presence test, lock, request) against the same request sent straight
// through the transport, both to a scanner that umockdev emulates. Run under umockdev's preload
// library (make bench does); elsewhere the benchmarks skip.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "platform/os_platform.h"
#include "sim/bus.h"
#include "sim/usb_emulation/usb_emulator.h"

namespace {

using namespace tolmarix;

constexpr uint8_t kStatusRequest = 0x51;

std::shared_ptr<sim::FirmwareModel> StatusFirmware() {
    auto model = std::make_shared<sim::FirmwareModel>();
    model->on_in(kStatusRequest, [](const sim::Request&, std::span<uint8_t> reply,
                                    uint32_t& moved) {
        std::memset(reply.data(), 0x5A, reply.size());
        moved = static_cast<uint32_t>(reply.size());
        return true;
    });
    return model;
}

// Two emulated scanners: the link opens the first it finds, the bench the other one directly.
struct Rig {
    sim::Bus bus;
    sim::UsbEmulator usb;
    tolmarix_platform os = OsPlatform();
    void* direct = nullptr;
    std::string why;

    Rig() {
        if (!usb.available()) {
            why = "not under umockdev's preload library (LD_PRELOAD=libumockdev-preload.so.0)";
            return;
        }
        for (uint8_t i = 0; i < 2; ++i) {
            auto& device = bus.add_device();
            device.set_model(StatusFirmware());
            usb.add(bus, device, {.address = static_cast<uint8_t>(2 + i)});
        }
        if (Usb_Open() != 1) {
            why = "the link did not open the emulated scanner";
            return;
        }
        char path[256];
        for (uint32_t i = 0; !direct && os.device_path(nullptr, i, path, sizeof path) == 1; ++i)
            if (Usb_DevicePath() != path)
                direct = os.open(nullptr, path, TOLMARIX_ACCESS_READ | TOLMARIX_ACCESS_WRITE);
        if (!direct) why = "the second emulated scanner did not open";
    }
    ~Rig() {
        Usb_Close();
        if (direct) os.close(nullptr, direct);
    }
    bool ready(benchmark::State& state) {
        if (why.empty()) return true;
        state.SkipWithError(why.c_str());
        return false;
    }
    void trim() {
        if (bus.transcript().size() > 10000) bus.clear_transcript();
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void BM_VendorRequestThroughLink(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ready(state)) return;
    uint8_t reply[4];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Usb_VendorRequestIn(kStatusRequest, 0, 0, sizeof reply, reply));
        rig.trim();
    }
}
BENCHMARK(BM_VendorRequestThroughLink)->UseRealTime();

void BM_VendorRequestWithoutPresenceTest(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ready(state)) return;
    uint8_t reply[4];
    uint32_t moved = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.os.control(nullptr, rig.direct, 0xC0, kStatusRequest, 0, 0,
                                                reply, sizeof reply, &moved));
        rig.trim();
    }
}
BENCHMARK(BM_VendorRequestWithoutPresenceTest)->UseRealTime();

// The presence test alone.
void BM_PresenceTest(benchmark::State& state) {
    Rig& rig = TheRig();
    if (!rig.ready(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(Usb_FindDevice());
}
BENCHMARK(BM_PresenceTest)->UseRealTime();

}  // namespace
