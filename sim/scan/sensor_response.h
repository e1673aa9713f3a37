// How the simulated RK220's sensors answer the ADC gain and offset of their side: a simple model,
// monotonic in both.
//
// A sheet pixel p (0 dark to 255 white) gives the analog level p × (white_at_gain0 + per_gain ×
// gain) / 255. The offset byte then shifts it in sign-and-magnitude form: 0 to 127 raise it by
// per_offset × offset, 128 to 255 lower it by per_offset × (offset − 128). The result is clipped
// to 0..255. So a higher gain never darkens an image, and the offsets taken from 255 down to 128
// and then from 0 up to 127 brighten it step by step; the dark backing (p = 0) reads 0 at any
// gain and offset 0. Where the sensor answers a brightness byte too (the LV800N's), it shifts the
// level in the same sign-and-magnitude form by one step per `bright_steps` of its magnitude,
// truncated toward 0; 0 steps: the brightness has no effect.
#pragma once

#include <cstdint>

namespace tolmarix::sim {

struct SensorResponse {
    int white_at_gain0 = 155;  // white paper at gain 0, offset 0 (may be below 0)
    int per_gain = 5;          // added per gain step: white saturates first at gain 20
    int per_offset = 1;        // per step of the offset's magnitude
    int bright_steps = 0;      // brightness steps per level; 0: none
};

// Signed offset of an offset byte: 0..127 as they are, 128..255 as -(byte - 128).
int SignedOffset(uint8_t offset);

uint8_t SensorLevel(const SensorResponse& response, uint8_t pixel, uint8_t gain, uint8_t offset,
                    uint8_t bright = 0);

}  // namespace tolmarix::sim
