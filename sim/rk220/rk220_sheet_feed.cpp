// The simulated RK220's waiting sheet: drawn in by the paper preparation with 128, seen by the
// sensors once it has travelled, on the bus's clock. Before that, and after a preparation with
// any other value, the status word is what the firmware state holds.
#include <algorithm>
#include <memory>
#include <optional>

#include "sim/bus.h"
#include "sim/device.h"
#include "sim/rk220/rk220_scanner.h"

namespace tolmarix::sim {

void Rk220Scanner::feed_sheet_on_prepare(SheetFeed feed) {
    struct Feed {
        SheetFeed spec;
        bool waiting = true;                // still at the entry
        std::optional<uint32_t> arrives_ms;  // drawn in, on its way to the sensors
    };
    auto waiting = std::make_shared<Feed>(Feed{feed});
    const auto now = [this] { return device()->bus().now_ms(); };

    on_out(0xC2, [this, waiting, now](const Request& r) {
        state.prepared_paper = r.value;
        if (r.value == kPrepareToSensors && waiting->waiting) {
            waiting->waiting = false;
            waiting->arrives_ms = now() + waiting->spec.travel_ms;
        }
        return true;
    });
    on_in(0x51, [this, waiting, now](const Request&, std::span<uint8_t> reply, uint32_t& moved) {
        if (waiting->arrives_ms && now() >= *waiting->arrives_ms) {
            state.status |= waiting->spec.sensor_bits;
            waiting->arrives_ms.reset();
        }
        return Reply(Le32(state.status), reply, moved);
    });
}

}  // namespace tolmarix::sim
