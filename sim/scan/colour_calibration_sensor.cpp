/*
 * Computes the three colour rows of one line and repeats them for the whole scan. For each element
 * the LED level is scaled by sensitivity, then converted with the gain and offset of the channel
 * serving that element.
 */
#include "sim/scan/colour_calibration_sensor.h"

#include <algorithm>

#include "sim/scan/colour_marker_stream.h"

namespace tolmarix::sim {

std::vector<uint8_t> ColourCalibrationSensor::WeakElements(int every, int first, uint8_t percent) {
    std::vector<uint8_t> out(kColourSensorElements, 100);
    // A step of 0 would keep the loop below from ending, so such input gives a line of equal
    // elements.
    if (every <= 0) return out;
    for (int x = std::max(first, 0); x < kColourSensorElements; x += every)
        out[static_cast<size_t>(x)] = percent;
    return out;
}

std::vector<uint8_t> ColourCalibrationRows(const ColourCalibrationSensor& sensor,
                                           const ColourCalibrationFrame& frame) {
    const int step = frame.dpi == 100 ? 2 : 1;
    const int width = kColourSensorElements / step;
    // Every line of a white sheet reads the same: one line's rows, then copies of it.
    std::vector<uint8_t> line;
    line.reserve(3 * static_cast<size_t>(width));
    for (const int colour : ColourRowChannels(0, true)) {
        for (int i = 0; i < width; ++i) {
            // Positions, channels and dead elements are all counted in full-line elements: at 100
            // DPI sample 863 is element 1726, and odd elements are not read.
            const int x = i * step;
            const bool on_sheet = frame.sheet && x >= sensor.sheet_first && x <= sensor.sheet_last;
            // A sensitivity list shorter than the line leaves the remaining elements at 100
            // percent.
            const uint8_t percent = static_cast<size_t>(x) < sensor.sensitivity.size()
                                        ? sensor.sensitivity[static_cast<size_t>(x)]
                                        : 100;
            // A level of 200 at 94 percent gives 188. Percentages above 100 can pass 255, hence
            // the cap before the narrowing cast.
            const int light = on_sheet ? frame.leds[static_cast<size_t>(colour)] * percent / 100 : 0;
            const auto ch = static_cast<size_t>(ChannelOfElement(x));
            uint8_t sample = SensorLevel(sensor.adc[ch], static_cast<uint8_t>(std::min(light, 255)),
                                         frame.gains[ch], frame.offsets[ch]);
            // Set after the conversion, so that a dead element reads 0 whatever its gain and
            // offset would give.
            if (std::find(sensor.dead_elements.begin(), sensor.dead_elements.end(), x) !=
                sensor.dead_elements.end())
                sample = 0;
            line.push_back(sample);
        }
    }
    std::vector<uint8_t> rows;
    const int lines = std::max(frame.lines, 0);
    rows.reserve(line.size() * static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) rows.insert(rows.end(), line.begin(), line.end());
    return rows;
}

}  // namespace tolmarix::sim
