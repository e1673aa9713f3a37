/*
 * Simulates the sheet's travel with two request handlers that share one record. The preparation
 * sets an arrival time, and the first status read at or after that time puts the sensor bits into
 * the firmware state. No timer runs, so the state changes only when the host polls IN 0x51.
 */
#include "sim/firmware/rk220_sheet_feed.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "sim/bus.h"
#include "sim/device.h"

namespace tolmarix::sim {

void FeedSheetOnPrepare(CommandSetFirmware& firmware, SheetFeed feed) {
    struct Feed {
        SheetFeed spec;
        bool waiting = true;                // still at the entry
        std::optional<uint32_t> arrives_ms;  // drawn in, on its way to the sensors
    };
    auto sheet = std::make_shared<Feed>(Feed{feed});
    FirmwareState& state = firmware.state;
    CommandSetFirmware* model = &firmware;
    const auto now = [model] { return model->device()->bus().now_ms(); };

    firmware.on_out(0xC2, [&state, sheet, now](const Request& r) {
        state.prepared_paper = r.value;
        // Nothing sets `waiting` again, so a second preparation neither restarts the travel nor
        // brings another sheet.
        if (r.value == kPrepareToSensors && sheet->waiting) {
            sheet->waiting = false;
            sheet->arrives_ms = now() + sheet->spec.travel_ms;
        }
        return true;
    });
    firmware.on_in(0x51, [&state, sheet, now](const Request&, std::span<uint8_t> reply,
                                              uint32_t& moved) {
        // A sheet prepared at 100 ms with 50 ms of travel is seen from 150 ms on. Clearing the
        // time applies the bits once, so bits cleared later by other code stay cleared.
        if (sheet->arrives_ms && now() >= *sheet->arrives_ms) {
            state.status |= sheet->spec.sensor_bits;
            sheet->arrives_ms.reset();
        }
        const uint8_t word[4] = {static_cast<uint8_t>(state.status),
                                 static_cast<uint8_t>(state.status >> 8),
                                 static_cast<uint8_t>(state.status >> 16),
                                 static_cast<uint8_t>(state.status >> 24)};
        moved = static_cast<uint32_t>(std::min(reply.size(), sizeof word));
        std::copy_n(word, moved, reply.begin());
        return true;
    });
}

}  // namespace tolmarix::sim
