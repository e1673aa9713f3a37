// The first bytes of a fuzz input as the parameters of a call: each read takes the next byte or
// two (0 once they run out), so a target reads a fixed header and hands the rest on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolmarix::fuzzing {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : bytes_(data, size) {}

    uint8_t byte() {
        if (bytes_.empty()) return 0;
        const uint8_t b = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return b;
    }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    bool flag() { return (byte() & 1) != 0; }
    // A value from `low` to `high`, taking two bytes.
    int32_t range(int32_t low, int32_t high) {
        return low + static_cast<int32_t>(u16() % static_cast<uint32_t>(high - low + 1));
    }
    // One of the values, taking a byte.
    template <class T, size_t N>
    T pick(const T (&values)[N]) {
        return values[byte() % N];
    }
    // What the parameters left.
    std::span<const uint8_t> rest() const { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
};

}  // namespace tolmarix::fuzzing
