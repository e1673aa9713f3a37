// A block stream held in memory, handed to the reader block by block as a pipe would.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "drivers/shared/block_stream.h"

namespace tolmarix::testing {

class MemoryStream {
public:
    // Appends a block: status bytes s0 and s1, then for each side 32 lines of `line_bytes` bytes
    // made by line(side, line).
    void block(uint8_t s0, int sides, uint32_t line_bytes,
               const std::function<uint8_t(int side, int line, uint32_t byte)>& make,
               uint8_t s1 = 0) {
        bytes_.push_back(s0);
        bytes_.push_back(s1);
        for (int side = 0; side < sides; ++side)
            for (int line = 0; line < shared::kBlockLines; ++line)
                for (uint32_t b = 0; b < line_bytes; ++b) bytes_.push_back(make(side, line, b));
    }
    // `count` blocks of constant bytes, the last with status byte 0 `last`.
    void blocks(int count, uint32_t block_bytes, uint8_t last, uint8_t others = 0,
                uint8_t s1 = 0) {
        for (int i = 0; i < count; ++i) {
            bytes_.push_back(i == count - 1 ? last : others);
            bytes_.push_back(s1);
            bytes_.insert(bytes_.end(), block_bytes - 2, static_cast<uint8_t>(i));
        }
    }
    // The n-th read from now (1 = the next) fails.
    void fail_read(int n) { fail_at_ = reads_ + n; }

    shared::BlockSource source() {
        return [this](uint32_t n) -> const uint8_t* {
            ++reads_;
            if (fail_at_ && reads_ == *fail_at_) return nullptr;
            if (at_ + n > bytes_.size()) return nullptr;  // an empty pipe fails the read
            buffer_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                           bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
            at_ += n;
            ++delivered_;
            return buffer_.data();
        };
    }

    int delivered() const { return delivered_; }  // blocks the reader took
    size_t left() const { return bytes_.size() - at_; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint8_t> buffer_;
    size_t at_ = 0;
    int reads_ = 0;
    int delivered_ = 0;
    std::optional<int> fail_at_;
};

}  // namespace tolmarix::testing
