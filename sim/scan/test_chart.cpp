/*
 * Draws the built-in two-sided chart. Front and Back each start from an all-white face and lay
 * shapes on it at fixed pixel positions, later shapes overwriting earlier ones. Ring writes its
 * pixels itself; the other shapes, text included, come down to Fill, which clips to the face.
 * TestChart builds both faces on its first call and hands out the same constant sheet from then
 * on.
 */
#include "sim/scan/test_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace tolmarix::sim {
namespace {

// A 5 × 7 font for the labels: each glyph is seven rows of five columns, '#' for ink.
struct Glyph {
    char c;
    const char* rows[7];
};

constexpr Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
};

const Glyph* Find(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;  // a space, or a letter the labels do not use
}

// Covers [x0, x1) by [y0, y1), so neighbouring rectangles can share an edge value without
// overlapping. The limits are clipped to the face first, which lets callers pass positions outside
// it; a rectangle that is empty after clipping draws nothing.
void Fill(SheetFace& f, int x0, int y0, int x1, int y1, uint8_t level) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, f.width);
    y1 = std::min(y1, f.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f.at(x, y) = level;
}

// Text with its top left corner at (x, y), each font dot `scale` pixels square.
void Text(SheetFace& f, int x, int y, int scale, std::string_view text, uint8_t level = 0) {
    for (char c : text) {
        if (const Glyph* g = Find(c)) {
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[r][col] == '#')
                        Fill(f, x + col * scale, y + r * scale, x + (col + 1) * scale,
                             y + (r + 1) * scale, level);
        }
        // Five dots of glyph and one of gap. The step is taken for characters without a glyph too,
        // which is what makes a space.
        x += 6 * scale;
    }
}

// The gap after the last character is not counted, so centring goes by the ink cells: "FRONT" at
// scale 40 is 5 * 240 - 40 = 1160 pixels wide.
int TextWidth(std::string_view text, int scale) {
    return static_cast<int>(text.size()) * 6 * scale - scale;
}

void CentredText(SheetFace& f, int y, int scale, std::string_view text) {
    Text(f, (f.width - TextWidth(text, scale)) / 2, y, scale, text);
}

// Four bars that overlap in the corners; the thickness grows inward from the inset, leaving a
// margin of `inset` pixels outside.
void Frame(SheetFace& f, int inset, int thickness) {
    Fill(f, inset, inset, f.width - inset, inset + thickness, 0);
    Fill(f, inset, f.height - inset - thickness, f.width - inset, f.height - inset, 0);
    Fill(f, inset, inset, inset + thickness, f.height - inset, 0);
    Fill(f, f.width - inset - thickness, inset, f.width - inset, f.height - inset, 0);
}

// A grey ramp across [x0, x1): black to white, or white to black when `falling`.
void Ramp(SheetFace& f, int x0, int y0, int x1, int y1, bool falling) {
    for (int x = x0; x < x1; ++x) {
        // Dividing by one less than the width makes the last column reach exactly 255, so the ramp
        // must be at least two columns wide. Across 256 columns the level rises by one per column.
        const int level = (x - x0) * 255 / (x1 - x0 - 1);
        Fill(f, x, y0, x + 1, y1, static_cast<uint8_t>(falling ? 255 - level : level));
    }
}

// A ramp down [y0, y1): black at the top.
void VerticalRamp(SheetFace& f, int x0, int y0, int x1, int y1) {
    // Needs at least two rows, for the same divisor as in Ramp.
    for (int y = y0; y < y1; ++y)
        Fill(f, x0, y, x1, y + 1, static_cast<uint8_t>((y - y0) * 255 / (y1 - y0 - 1)));
}

// Sixteen steps of the 4-bit grey levels.
void StepWedge(SheetFace& f, int x0, int y0, int step_width, int height) {
    // 15 * 17 is 255, so the steps run evenly from full black to full white.
    for (int i = 0; i < 16; ++i)
        Fill(f, x0 + i * step_width, y0, x0 + (i + 1) * step_width, y0 + height,
             static_cast<uint8_t>(i * 17));
}

// Groups of vertical bars, 1, 2, 4 and 8 pixels wide with gaps as wide, each with its label.
void LineGroups(SheetFace& f, int x0, int y0, int height) {
    static constexpr struct {
        int width;
        const char* label;
    } kGroups[] = {{1, "1"}, {2, "2"}, {4, "4"}, {8, "8"}};
    int x = x0;
    for (const auto& g : kGroups) {
        // The label is 7 * 4 = 28 pixels high, which leaves 12 pixels clear above the bars at y0 +
        // 40.
        Text(f, x, y0, 4, g.label);
        for (int bar = 0; bar < 8; ++bar)
            Fill(f, x + 2 * bar * g.width, y0 + 40, x + (2 * bar + 1) * g.width, y0 + 40 + height,
                 0);
        // Eight bars with their gaps take 16 widths, and 60 pixels separate the groups, which
        // start 0, 76, 168 and 292 pixels from x0.
        x += 16 * g.width + 60;
    }
}

// Horizontal lines 1 to 8 pixels thick.
void HorizontalLines(SheetFace& f, int x0, int y0, int x1) {
    int y = y0;
    // The thickness doubles, giving four lines of 1, 2, 4 and 8 pixels, whose tops lie 0, 12, 28
    // and 52 pixels below y0.
    for (int t = 1; t <= 8; t *= 2) {
        Fill(f, x0, y, x1, y + t, 0);
        y += t + 3 * t + 8;
    }
}

void Ring(SheetFace& f, int cx, int cy, int radius, int thickness) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            // Pixels are set directly through at(), which does not check its arguments, so a ring
            // crossing the edge has to be cut here.
            if (x < 0 || y < 0 || x >= f.width || y >= f.height) continue;
            const double d = std::hypot(x - cx, y - cy);
            // The band lies inside the radius: radius 210 with thickness 8 inks distances above
            // 202 up to 210.
            if (d <= radius && d > radius - thickness) f.at(x, y) = 0;
        }
}

// Each diagonal is drawn as one-row pieces, so the thickness is measured along the row. It extends
// to the right, making the cross size + thickness - 1 columns wide: 425 for size 420 and thickness
// 6.
void Cross(SheetFace& f, int x0, int y0, int size, int thickness) {
    for (int i = 0; i < size; ++i) {
        Fill(f, x0 + i, y0 + i, x0 + i + thickness, y0 + i + 1, 0);
        Fill(f, x0 + size - 1 - i, y0 + i, x0 + size - 1 - i + thickness, y0 + i + 1, 0);
    }
}

// Inks the cells whose row and column add up to an even number, the top left one included; the
// others keep what was there.
void Checkerboard(SheetFace& f, int x0, int y0, int cells, int cell) {
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            if ((r + c) % 2 == 0)
                Fill(f, x0 + c * cell, y0 + r * cell, x0 + (c + 1) * cell, y0 + (r + 1) * cell, 0);
}

SheetFace Front() {
    SheetFace f(kChartWidth, kChartHeight);
    Frame(f, 40, 12);
    CentredText(f, 100, 10, "TOLMARIX TEST CHART");
    Ramp(f, 120, 220, kChartWidth - 120, 380, false);
    StepWedge(f, 144, 420, 90, 120);
    VerticalRamp(f, 80, 620, 140, kChartHeight - 200);
    CentredText(f, 700, 40, "FRONT");
    LineGroups(f, 220, 1080, 200);
    HorizontalLines(f, 220, 1400, kChartWidth - 220);
    // The cross and the larger ring fill the same band, rows 1560 to 1980, so a change to one must
    // allow for the other beside it.
    Cross(f, 260, 1560, 420, 6);
    Ring(f, 1200, 1770, 210, 8);
    Ring(f, 1200, 1770, 120, 8);
    CentredText(f, kChartHeight - 180, 10, "TOP TO BOTTOM");
    return f;
}

// Differs from the front in more than its label: the frame is twice as thick and the ramp falls
// from white to black.
SheetFace Back() {
    SheetFace f(kChartWidth, kChartHeight);
    Frame(f, 40, 24);
    CentredText(f, 100, 10, "TOLMARIX TEST CHART");
    Ramp(f, 120, 220, kChartWidth - 120, 380, true);
    CentredText(f, 440, 40, "BACK");
    StepWedge(f, 144, 780, 90, 120);
    // The 800 in the centring is the board's side, 8 cells of 100, and has to change with them.
    Checkerboard(f, (kChartWidth - 800) / 2, 960, 8, 100);
    for (int r = 40; r <= 200; r += 40) Ring(f, kChartWidth / 2, 2000, r, 6);
    return f;
}

}  // namespace

std::shared_ptr<const Sheet> TestChart() {
    static const auto chart = std::make_shared<const Sheet>(Sheet{Front(), Back()});
    return chart;
}

}  // namespace tolmarix::sim
