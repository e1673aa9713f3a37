// For targets whose code reads or writes files in the current directory: a directory of the
// process's own, made the current one at the first call.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace tolmarix::fuzzing {

inline void WorkInOwnDirectory(const char* name) {
    static const bool moved = [name] {
        const auto dir = std::filesystem::temp_directory_path() /
                         (std::string(name) + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        return true;
    }();
    (void)moved;
}

}  // namespace tolmarix::fuzzing
