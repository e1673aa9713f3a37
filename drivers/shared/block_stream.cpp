/*
 * Works out how large the blocks of a scan are and moves them from a source to a sink. The helpers
 * turn version byte, format code and size into numbers, and BlockLoop takes two of these: the
 * block size and the expected lines. ReadBlockStream keeps its progress in its result alone, so no
 * state outlasts a call.
 */
#include "drivers/shared/block_stream.h"

#include <algorithm>

namespace tolmarix::shared {
namespace {

bool EndsImage(const uint8_t* block) { return block[0] == 1 || block[0] == 2; }

}  // namespace

LineKind LineKindOf(uint8_t version_byte) {
    return version_byte >= 0xE0 ? LineKind::EightBit : LineKind::Packed;
}

int BitsOfFormat(int format_code) {
    switch (format_code) {
        case 1: return 4;
        case 2: return 1;
        default: return 8;
    }
}

BlockGeometry GeometryOf(LineKind kind, int dpi, int bits, int32_t width, int sides) {
    BlockGeometry g;
    g.kind = kind;
    g.sides = sides;
    const auto w = static_cast<uint32_t>(std::max<int32_t>(width, 0));
    // EightBit ignores `bits`: 1728 pixels make 864 bytes at 100 DPI and 1728 otherwise. Packed at
    // 1 bit makes 216.
    if (kind == LineKind::EightBit)
        g.line_bytes = dpi == 100 ? w / 2 : w;
    else
        g.line_bytes = w * static_cast<uint32_t>(bits) / 8;
    g.side_bytes = static_cast<uint32_t>(kBlockLines) * g.line_bytes;
    g.block_bytes = kBlockStatusBytes + g.side_bytes * static_cast<uint32_t>(sides);
    return g;
}

int32_t ExpectedLines(int32_t line_number, int32_t height) {
    auto round_up = [](int64_t n) { return (n + kBlockLines - 1) / kBlockLines * kBlockLines; };
    int64_t e = round_up(line_number);
    if (e > height) e = round_up(static_cast<int64_t>(height) - kBlockLines);
    return static_cast<int32_t>(std::clamp<int64_t>(e, 0, std::max(height, 0)));
}

StreamResult ReadBlockStream(const BlockSource& source, const BlockLoop& loop,
                             const BlockSink& sink) {
    StreamResult r;
    // Placed and dropped blocks both count towards the announced number, so one limit covers both
    // loops.
    auto limit_reached = [&] { return loop.block_limit && r.blocks + r.drained >= *loop.block_limit; };
    bool ended = false;
    while (r.lines < loop.expected_lines) {
        const uint8_t* block = source(loop.block_bytes);
        if (block == nullptr) {
            r.failed = true;
            return r;
        }
        sink(block);
        ++r.blocks;
        r.lines += kBlockLines;
        if (EndsImage(block) || limit_reached()) {
            ended = true;
            break;
        }
    }
    // Draining is left for a loop that ran out of expected lines; with none expected it starts at
    // once.
    if (ended) return r;
    while (r.drained < kDrainLimit && !limit_reached()) {
        const uint8_t* block = source(loop.block_bytes);
        if (block == nullptr) {
            r.failed = true;
            break;
        }
        ++r.drained;
        if (EndsImage(block)) break;
    }
    return r;
}

}  // namespace tolmarix::shared
