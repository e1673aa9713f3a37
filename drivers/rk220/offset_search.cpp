/*
 * Chooses between a coarse and a fine offset search by firmware class, lists the offsets each
 * phase tries, and corrects the values a side keeps once a phase has found its offset.
 */
#include "drivers/rk220/offset_search.h"

namespace tolmarix::rk220 {
namespace {

constexpr int kCoarseStep = 4;
constexpr int kCoarseHalfStep = 2;
constexpr int kFineGainRaise = 5;
constexpr uint8_t kFineHighOffset = 163;
constexpr int kFineOffsetDrop = 35;

}  // namespace

OffsetSearch OffsetSearchFor(const Rk220State& s) {
    return FirmwareClassOf(s) == FirmwareClass::OddWord ? OffsetSearch::Fine
                                                        : OffsetSearch::Coarse;
}

std::array<OffsetPhase, 2> OffsetPhases(OffsetSearch search) {
    if (search == OffsetSearch::Coarse)
        return {{{255, -kCoarseStep, 32}, {0, kCoarseStep, 32}}};
    return {{{255, -1, 128}, {0, 1, 128}}};
}

void AdjustFound(OffsetSearch search, int phase, uint8_t& gain, uint8_t& offset) {
    if (search == OffsetSearch::Coarse) {
        // The coarse steps try 255, 251, 247 and so on, so 255 is the one value that adding 2
        // would wrap; 251 becomes 253.
        if (phase == 0 && offset != 255) offset = static_cast<uint8_t>(offset + kCoarseHalfStep);
        if (phase == 1 && offset != 0) offset = static_cast<uint8_t>(offset - kCoarseHalfStep);
        return;
    }
    if (phase != 0) return;
    gain = static_cast<uint8_t>(gain + kFineGainRaise);
    // The threshold keeps the result in the upper half: 163 becomes 128 and 200 becomes 165, while
    // 162 stays.
    if (offset >= kFineHighOffset) offset = static_cast<uint8_t>(offset - kFineOffsetDrop);
}

}  // namespace tolmarix::rk220
