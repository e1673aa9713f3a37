// Arbitrary bytes as the A6's settings file: read without stepping outside the file or the log
// path's bound, whatever the lines hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "drivers/a6/a6_settings_file.h"
#include "support/own_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tolmarix::fuzzing::WorkInOwnDirectory("tolmarix-a6-settings-fuzz");
    if (std::FILE* file = std::fopen(tolmarix::a6::kSettingsFileName, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    tolmarix::a6::A6State state;
    tolmarix::a6::A6_ReadIniFile(state);
    if (state.log_path.size() > tolmarix::a6::kLogPathChars || state.debug_flag > 1) std::abort();
    return 0;
}
