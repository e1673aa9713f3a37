// The colour driver's deskew state: the brightness threshold of the edge finders, the table of
// tangents that turns an edge slope into degrees, and the angle of the last deskew. The driver's
// state holds it as it is.
#pragma once

#include <array>
#include <cstdint>

namespace tolmarix::rk220k {

// Entry k is tan(k degrees): six decimals, entries 1 to 5 seven, entry 45 exactly 1. Written
// out rather than computed so that every build looks up the same values; it rises strictly.
inline constexpr std::array<double, 46> kTanTable{
    0.0,      0.0174551, 0.0349208, 0.0524078, 0.0699268, 0.0874887, 0.105104, 0.122785,
    0.140541, 0.158384,  0.176327,  0.19438,   0.212557,  0.230868,  0.249328, 0.267949,
    0.286745, 0.305731,  0.32492,   0.344328,  0.36397,   0.383864,  0.404026, 0.424475,
    0.445229, 0.466308,  0.487733,  0.509525,  0.531709,  0.554309,  0.57735,  0.600861,
    0.624869, 0.649408,  0.674509,  0.700208,  0.726543,  0.753554,  0.781286, 0.809784,
    0.8391,   0.869287,  0.900404,  0.932515,  0.965689,  1.0};

struct DeskewState {
    int32_t edge_threshold = 128;                // a sample above it is bright; never changed
    std::array<double, 46> tan_table = kTanTable;  // never changed
    double deskew_angle = 0.0;                   // total degrees of the last deskew
};

// The deskew state the operations use: a name for the object that holds it, so that a state of
// the whole driver can hold it as a member and this name be bound to that (rk220k_state.cpp).
extern DeskewState& g_rk220k_deskew;

// Back to the load-time values (tests).
void ResetDeskewState();

}  // namespace tolmarix::rk220k
