// Raw scans made up for the deskew's tests: a dark backing with a bright sheet on it, each scan
// line as many identical rows as the depth has planes.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "tolmarix.h"

namespace tolmarix::testing {

constexpr uint8_t kDark = 20;
constexpr uint8_t kBright = 230;

// A record over pixels of its own: `width` bytes per row, `rows` rows.
class RawScan {
public:
    RawScan(int width, int rows, int bits = 8, uint8_t fill = kDark)
        : width_(width), rows_(rows), bits_(bits),
          pixels_(static_cast<size_t>(width) * static_cast<size_t>(rows), fill) {}

    uint8_t& at(int x, int row) { return pixels_[static_cast<size_t>(row) * width_ + x]; }
    uint8_t at(int x, int row) const { return pixels_[static_cast<size_t>(row) * width_ + x]; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // The record, pointing at the pixels as they are now.
    ScanImage* record() {
        record_ = {width_, rows_, bits_, pixels_.data()};
        return &record_;
    }

    int width() const { return width_; }
    int rows() const { return rows_; }

private:
    int width_, rows_, bits_;
    std::vector<uint8_t> pixels_;
    ScanImage record_{};
};

inline int PlanesOf(int bits) { return bits == 24 ? 3 : bits == 16 ? 2 : 1; }

// A sheet of sheet_width x sheet_lines pixels on the backing, centred, turned by `degrees` about
// the image's centre: positive angles move its left edge rightward as the lines go down, which
// is what a turn by the same angle straightens. Each line is `PlanesOf(bits)` identical rows.
inline RawScan TurnedSheet(int width, int lines, int bits, double sheet_width, double sheet_lines,
                           double degrees) {
    const int planes = PlanesOf(bits);
    RawScan scan(width, lines * planes, bits);
    const double phi = degrees * std::numbers::pi / 180;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double cx = width / 2.0, cy = lines / 2.0;
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = dx * cs - dy * sn, v = dx * sn + dy * cs;
            if (std::fabs(u) <= sheet_width / 2 && std::fabs(v) <= sheet_lines / 2)
                for (int p = 0; p < planes; ++p) scan.at(x, y * planes + p) = kBright;
        }
    return scan;
}

// Bright from column left(row) for `columns` columns in each row from `first` to `last`.
inline RawScan Band(int width, int rows, int bits, int first, int last, int columns,
                    const std::function<int(int)>& left) {
    RawScan scan(width, rows, bits);
    for (int r = first; r <= last; ++r)
        for (int x = left(r); x < left(r) + columns; ++x) scan.at(x, r) = kBright;
    return scan;
}

}  // namespace tolmarix::testing
