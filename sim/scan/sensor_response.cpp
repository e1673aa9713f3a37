/*
 * Turns a sheet pixel into the level a sensor reports, in 64-bit arithmetic that is clipped to a
 * byte only at the end.
 */
#include "sim/scan/sensor_response.h"

#include <algorithm>

namespace tolmarix::sim {

int SignedOffset(uint8_t offset) { return offset < 128 ? offset : -(offset - 128); }

uint8_t SensorLevel(const SensorResponse& response, uint8_t pixel, uint8_t gain, uint8_t offset,
                    uint8_t bright) {
    const int64_t white = response.white_at_gain0 + int64_t{response.per_gain} * gain;
    const int64_t shift =
        response.bright_steps != 0 ? SignedOffset(bright) / response.bright_steps : 0;
    // With the default response, pixel 255 at gain 10 and offset 130 gives 205 - 2 = 203.
    const int64_t level =
        pixel * white / 255 + int64_t{response.per_offset} * SignedOffset(offset) + shift;
    return static_cast<uint8_t>(std::clamp<int64_t>(level, 0, 255));
}

}  // namespace tolmarix::sim
