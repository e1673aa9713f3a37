// Model codes and interface kinds: which driver serves a device and which command set it speaks.
#pragma once

#include "tolmarix.h"

namespace tolmarix {

inline constexpr int kModelNone = TOLMARIX_MODEL_NONE;
inline constexpr int kModelRK350 = TOLMARIX_MODEL_RK350;
inline constexpr int kModelRK220 = TOLMARIX_MODEL_RK220;
inline constexpr int kModelRK370XE = TOLMARIX_MODEL_RK370XE;
inline constexpr int kModelRK220K = TOLMARIX_MODEL_RK220K;
inline constexpr int kModelRK220G = TOLMARIX_MODEL_RK220G;
inline constexpr int kModelUnused6 = 6;  // names no model
inline constexpr int kModelPTW5 = TOLMARIX_MODEL_PTW5;
inline constexpr int kModelA6 = TOLMARIX_MODEL_A6;
inline constexpr int kModelLV800 = TOLMARIX_MODEL_LV800;
inline constexpr int kModelLV800N = TOLMARIX_MODEL_LV800N;
inline constexpr int kModelCount = 11;  // codes 0 to 10

inline constexpr int kKindCommandSet1 = 1;
inline constexpr int kKindCommandSet2 = 2;
inline constexpr int kKindNone = 7;  // no supported model; 0 (before the first open) counts as 7

}  // namespace tolmarix
