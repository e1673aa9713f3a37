// The device's parameter records as the scanner sends them. Each record's layout holds every
// byte of its block: decoding any bytes and encoding the record gives the same bytes back. Then
// the command sets' readers take the records from the device's replies (whole, short or failed):
// a reader that answers a failure leaves what the caller held as it was.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "device/command_set1.h"
#include "device/command_set2.h"
#include "device/param_records.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;

// The block's bytes from the start of the input, zeros past its end.
template <size_t N>
std::array<uint8_t, N> Leading(std::span<const uint8_t> input) {
    std::array<uint8_t, N> bytes{};
    std::copy_n(input.begin(), std::min(N, input.size()), bytes.begin());
    return bytes;
}

template <size_t N, class Decode>
void RoundTrip(std::span<const uint8_t> input, Decode decode) {
    const std::array<uint8_t, N> bytes = Leading<N>(input);
    if (Encode(decode(std::span<const uint8_t, N>(bytes))) != bytes) __builtin_trap();
}

// A reader that fails must leave the caller's value as it was.
template <class T, class Read>
void KeptOnFailure(Read read, const T& before) {
    T value = before;
    if (read(value) != 1 && !(value == before)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    RoundTrip<kAdcParamBlockBytes>(input, DecodeAdcParamBlock);
    RoundTrip<kTriAdcParamBlockBytes>(input, DecodeTriAdcParamBlock);
    RoundTrip<kColorConfigBlockBytes>(input, DecodeColorConfigBlock);
    RoundTrip<kGrayOptionBlockBytes>(input, DecodeGrayOptionBlock);
    RoundTrip<kShadingLevelBlockBytes>(input, DecodeShadingLevelBlock);
    RoundTrip<kPrintImageInfoBytes>(input, DecodePrintImageInfo);
    RoundTrip<kUserSensitivityBytes>(input, DecodeUserSensitivityTable);

    if (!fuzzing::OpenFuzzedDevice()) return 0;
    fuzzing::FuzzInput in(data, size);
    const uint8_t seen = in.byte();  // what the caller's values held before each read
    fuzzing::FeedDevice(in.rest());
    KeptOnFailure([](AdcParamBlock& b) { return Cmd1_ReadAdcParamBlock(b); },
                  DecodeAdcParamBlock(Leading<kAdcParamBlockBytes>(std::span(&seen, 1))));
    KeptOnFailure([](TriAdcParamBlock& b) { return Cmd1_ReadTriAdcParamBlock(b); },
                  TriAdcParamBlock{.Adc_gain0 = seen, .Led_bright = seen});
    std::array<uint8_t, kColorConfigBlockBytes> colour;
    colour.fill(seen);
    KeptOnFailure([](std::array<uint8_t, kColorConfigBlockBytes>& b) {
        return Cmd1_ReadColorConfigBlock(b);
    }, colour);
    using Geometry = std::array<std::array<uint32_t, 2>, 2>;
    KeptOnFailure([](Geometry& g) { return Cmd1_ReadPrintImageInfo(g[0], g[1]); },
                  Geometry{{{seen, 1}, {2, seen}}});
    std::array<uint32_t, kUserSensitivityEntries> table;
    table.fill(seen);
    KeptOnFailure([](std::array<uint32_t, kUserSensitivityEntries>& t) {
        return Cmd1_ReadUserSensitivity(0, t);
    }, table);
    std::array<uint32_t, kUserSensitivity8Entries> table8;
    table8.fill(seen);
    KeptOnFailure([](std::array<uint32_t, kUserSensitivity8Entries>& t) {
        return Cmd2_ReadUserSensitivity(1, t);
    }, table8);
    std::array<uint8_t, kOptionC6Bytes> option{};
    option.fill(seen);
    KeptOnFailure([](std::array<uint8_t, kOptionC6Bytes>& b) { return Cmd2_ReadOptionC6(b); },
                  option);
    // The grey option and shading readers fill the caller's bytes in place: they must stay
    // within them, whatever the reply.
    std::array<uint8_t, kGrayOptionBlockBytes> grey{};
    Cmd1_ReadGrayOption(grey);
    std::array<uint8_t, kShadingLevelBlockBytes> levels{};
    Cmd1_ReadGrayCalibration(levels);
    return 0;
}
