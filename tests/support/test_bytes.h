// Byte patterns the tests hand the library and the simulated devices: random data of a seed,
// and ".vqz" firmware files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace tolmarix::testing {

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> b(n);
    for (auto& x : b) x = static_cast<uint8_t>(gen());
    return b;
}

// A ".vqz" file: the payload, four version digits, and the big-endian XOR of the file's first
// (size - 4) / 4 little-endian words (or `check`, where given).
inline std::vector<uint8_t> VqzFile(std::vector<uint8_t> payload, std::array<uint8_t, 4> digits,
                                    std::optional<uint32_t> check = {}) {
    std::vector<uint8_t> file = std::move(payload);
    file.insert(file.end(), digits.begin(), digits.end());
    uint32_t x = 0;
    for (size_t i = 0; i + 4 <= file.size(); i += 4)
        x ^= file[i] | file[i + 1] << 8 | file[i + 2] << 16 | static_cast<uint32_t>(file[i + 3]) << 24;
    x = check.value_or(x);
    for (int shift : {24, 16, 8, 0}) file.push_back(static_cast<uint8_t>(x >> shift));
    return file;
}

}  // namespace tolmarix::testing
