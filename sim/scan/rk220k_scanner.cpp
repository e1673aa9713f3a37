/*
 * Answers a scan start by building one marker stream from the sheet and the device's settings and
 * queueing it whole. scan_started picks the side, stream gathers colour mode, width and line count
 * from state, and ColourFaceAt thins the face when the device is at 100 DPI. Settings changed
 * after a start therefore affect the next stream, not the one already queued.
 */
#include "sim/scan/rk220k_scanner.h"

#include "sim/device.h"
#include "sim/scan/test_chart.h"

namespace tolmarix::sim {
namespace {

// The line count the device keeps until the host sends one.
constexpr uint16_t kFirstLineCount = 6000;

// Made once: every scanner shares it, as they share the grey chart.
std::shared_ptr<const ColourSheet> GreyChart() {
    static const auto colour = [] {
        const auto chart = TestChart();
        return std::make_shared<const ColourSheet>(
            ColourSheet{ColourFaceOf(chart->front), ColourFaceOf(chart->back)});
    }();
    return colour;
}

}  // namespace

ColourFace ColourFaceAt(const ColourFace& face, int dpi) {
    if (dpi != 100) return face;
    ColourFace half;
    for (size_t c = 0; c < face.channel.size(); ++c) {
        const SheetFace& from = face.channel[c];
        SheetFace& to = half.channel[c];
        // Rounding up keeps the last column of an odd size: width 5 gives 3 samples, from columns
        // 0, 2 and 4, so 2 * x stays inside the face.
        to = SheetFace((from.width + 1) / 2, (from.height + 1) / 2);
        for (int y = 0; y < to.height; ++y)
            for (int x = 0; x < to.width; ++x) to.at(x, y) = from.at(2 * x, 2 * y);
    }
    return half;
}

Rk220kScanner::Rk220kScanner(uint8_t major, uint8_t minor)
    : Rk220kFirmware(major, minor), sheet(GreyChart()), print_log(AttachRk220PrintHead(*this)) {
    state.line_number = kFirstLineCount;
    answer(0x4F, [this](const Request&) {
        // A word taken off the queue is also stored in state, so with A and B queued three reads
        // answer A, B, B.
        if (!scan_end_words.empty()) {
            state.scan_status = scan_end_words.front();
            scan_end_words.pop_front();
        }
        return Le32(state.scan_status);
    });
    take_sheet_out_on_eject();
}

int Rk220kScanner::row_width() const { return state.dpi == 100 ? 864 : 1728; }

std::vector<uint8_t> Rk220kScanner::stream(int side) const {
    const ColourFace& face = side == 0 ? sheet->front : sheet->back;
    ColourStreamSettings settings;
    settings.scan_color = state.scan_color;
    settings.width = row_width();
    settings.lines = state.line_number;
    return ColourMarkerStream(ColourFaceAt(face, state.dpi), settings, shape);
}

void Rk220kScanner::scan_started(const ScanStart& start) {
    if (start.code != 0x85 || start.calibration || device() == nullptr) return;
    const int in = device()->pipe_of(0x82);
    // Left in place, the old stream's unread bytes would reach the host ahead of the new stream.
    if (!keep_unread) device()->clear_queue(in);
    device()->queue(in, stream(start.value & 1));
}

}  // namespace tolmarix::sim
