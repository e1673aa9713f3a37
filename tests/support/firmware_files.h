// Firmware files a test writes into a directory of its own, and the flash of a simulated scanner
// as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/firmware/firmware_state.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

class FirmwareFiles {
public:
    // The bytes as a file of this name; its path.
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string path = dir_.file(name);
        WriteFile(path, bytes);
        return path;
    }

private:
    TempDir dir_;
};

inline std::vector<uint8_t> FlashBytes(const sim::DeviceMemory& memory, uint32_t at, uint32_t n) {
    return {memory.flash.begin() + at, memory.flash.begin() + at + n};
}

}  // namespace tolmarix::testing
