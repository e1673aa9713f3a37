// The cost of the link's own work per request over the simulated bus.
#include <benchmark/benchmark.h>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "sim/bus.h"

namespace {

void BM_VendorRequestOut(benchmark::State& state) {
    tolmarix::sim::Bus bus;
    auto model = std::make_shared<tolmarix::sim::FirmwareModel>();
    model->on_out(0x81, [](const tolmarix::sim::Request&) { return true; });
    bus.add_device().set_model(model);
    bus.install();
    tolmarix::Usb_Open();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tolmarix::Usb_VendorRequestOut(0x81, 0, 0));
        if (bus.transcript().size() > 100000) bus.clear_transcript();
    }
    tolmarix::Usb_Close();
    bus.uninstall();
}
BENCHMARK(BM_VendorRequestOut);

}  // namespace
