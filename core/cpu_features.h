// The processor's optional instructions that the image stages use where it has them. Each such
// stage also has a path that needs none of them and gives the same bytes; tests turn the
// optional instructions off to try that path.
#pragma once

// Code for x86-64 compilers that can build one function for AVX2 and the rest without.
#if defined(__x86_64__) && defined(__GNUC__)
#define TOLMARIX_X86_SIMD 1
#endif

namespace tolmarix {

// The processor has AVX2 and the operating system keeps its registers (checked once), and no
// test turned it off.
bool Avx2Usable();

// For tests: false sends every stage down its plain path; true gives back what the processor has.
void AllowAvx2ForTests(bool allowed);

}  // namespace tolmarix
