// Arbitrary bytes as the A6's settings file: read without stepping outside the file or the log
// path's bound, whatever the lines hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "drivers/a6/a6_settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool moved = [] {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("tolmarix-a6-settings-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        return true;
    }();
    (void)moved;
    if (std::FILE* file = std::fopen(tolmarix::a6::kSettingsFileName, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    tolmarix::a6::A6State state;
    tolmarix::a6::A6_ReadIniFile(state);
    if (state.log_path.size() > tolmarix::a6::kLogPathChars || state.debug_flag > 1) std::abort();
    return 0;
}
