/*
 * Answers whether AVX2 may be used, from a processor check cached on first use and a switch for
 * tests.
 */
#include "core/cpu_features.h"

namespace tolmarix {
namespace {

bool ProcessorHasAvx2() {
#if defined(TOLMARIX_X86_SIMD)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool g_avx2_allowed = true;

}  // namespace

bool Avx2Usable() {
    static const bool has = ProcessorHasAvx2();
    // The switch can only withhold AVX2, never claim it where the check failed.
    return has && g_avx2_allowed;
}

void AllowAvx2ForTests(bool allowed) { g_avx2_allowed = allowed; }

}  // namespace tolmarix
