// An A6 of a chosen firmware word on the simulated bus, opened through VQ_DeviceOpen, in a
// current directory of the test's own (where the driver looks for its settings file).
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "drivers/a6/a6_settings_file.h"
#include "drivers/a6/a6_state.h"
#include "sim/ptw5/a6_scanner.h"
#include "tests/drivers/ptw5/ptw5_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix::testing {

class A6Test : public Ptw5FamilyTest<sim::A6Scanner, 0xD105> {
protected:
    A6Test() : home_(std::filesystem::current_path()) { std::filesystem::current_path(dir.file("")); }
    ~A6Test() override { std::filesystem::current_path(home_); }

    sim::A6Scanner& OpenA6(uint16_t word = 0xD105) { return OpenScanner(word); }
    // The settings file the next open reads.
    void WriteSettings(const std::string& text) {
        WriteFile(a6::kSettingsFileName, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // The (wValue, wIndex) pairs of the OUT requests with this code.
    std::vector<std::pair<uint16_t, uint16_t>> ValuesOf(uint8_t code) const {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (const auto& r : RequestsOf(code, false)) out.emplace_back(r.value, r.index);
        return out;
    }
    a6::A6State& driver() { return a6::g_a6; }

    TempDir dir;

private:
    std::filesystem::path home_;
};

}  // namespace tolmarix::testing
