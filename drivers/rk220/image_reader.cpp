#include "drivers/rk220/image_reader.h"

#include <cstring>

#include "drivers/rk220/working_storage.h"

namespace tolmarix::rk220 {
namespace {

bool HalvedPacked(const BlockGeometry& g, int dpi) {
    return g.kind == LineKind::Packed && dpi == 100;
}

}  // namespace

bool AllocateImageRead(const ImageReadInputs& in, int32_t height, ImageReadStorage& s) {
    const BlockGeometry g = GeometryOf(LineKindOf(in.version_byte), in.dpi,
                                       BitsOfFormat(in.format_code), in.width,
                                       in.two_sided ? 2 : 1);
    s.geometry = g;
    s.expected_lines = ExpectedLines(in.lines, height);
    s.staged_row_bytes = HalvedPacked(g, in.dpi) ? g.line_bytes / 2 : g.line_bytes;
    const size_t staging = static_cast<size_t>(s.expected_lines) * s.staged_row_bytes;
    s.block = AllocateWorkingStorage(g.block_bytes);
    s.front = AllocateWorkingStorage(staging);
    s.back = in.two_sided ? AllocateWorkingStorage(staging) : nullptr;
    s.line = AllocateWorkingStorage(g.line_bytes);
    if (!s.block || !s.front || (in.two_sided && !s.back) || !s.line) return false;
    std::memset(s.block.get(), 0, g.block_bytes);
    return true;
}

void ReadImage(const ImageReadInputs& in, const ReaderVariant& variant, ImageReadStorage& storage,
               const BlockSource& source, ScanImage& record) {
    const BlockGeometry& g = storage.geometry;
    const uint32_t row_bytes = storage.staged_row_bytes;
    const bool halve = HalvedPacked(g, in.dpi);
    const int bits = BitsOfFormat(in.format_code);
    uint8_t* staged[2] = {storage.front.get(), storage.back.get()};
    size_t at = 0;  // bytes staged per side

    auto place = [&](const uint8_t* block) {
        for (int side = 0; side < g.sides; ++side) {
            const uint8_t* lines = block + kBlockStatusBytes + side * g.side_bytes;
            uint8_t* to = staged[side] + at;
            if (!halve) {
                std::memcpy(to, lines, g.side_bytes);
                continue;
            }
            for (int32_t i = 0; i < kBlockLines; ++i)
                HalveRow({lines + i * g.line_bytes, g.line_bytes}, {to + i * row_bytes, row_bytes},
                         bits);
        }
        at += static_cast<size_t>(kBlockLines) * row_bytes;
    };
    const StreamResult r = ReadBlockStream(source, {g.block_bytes, storage.expected_lines}, place);

    const StagedSide front{staged[0], r.lines, row_bytes};
    const StagedSide back{staged[1], r.lines, row_bytes};
    const StagedSide* back_side = in.two_sided ? &back : nullptr;
    if (g.kind == LineKind::EightBit) {
        EightBitAssembly how;
        how.bits = bits;
        how.b0 = in.b0;
        how.threshold[0] = in.threshold[0];
        how.threshold[1] = in.threshold[1];
        how.front_treatment = variant.front_treatment;
        how.front_context = variant.front_context;
        how.line_buffer = {storage.line.get(), g.line_bytes};
        how.front_bits_high_first_always = variant.front_bits_high_first_always;
        AssembleEightBit(how, front, back_side, static_cast<int32_t>(row_bytes), record);
    } else {
        const int32_t width = halve ? in.width / 2 : in.width;
        AssemblePacked(in.rotate, bits, front, back_side, width, record);
    }
}

}  // namespace tolmarix::rk220
