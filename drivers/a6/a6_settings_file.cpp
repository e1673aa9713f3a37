#include "drivers/a6/a6_settings_file.h"

#include <cstdio>
#include <string_view>

namespace tolmarix::a6 {
namespace {

constexpr std::string_view kDebugKey = "Debug=1";
constexpr std::string_view kPathKey = "Path=";

void ApplyLine(std::string_view line, A6State& a) {
    if (line.find(kDebugKey) != std::string_view::npos) a.debug_flag = 1;
    if (line.find(kPathKey) == std::string_view::npos) return;
    std::string_view value = line.substr(kPathKey.size());
    // The line's end is not part of a file name.
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
    a.log_path.assign(value.substr(0, kLogPathChars));
}

}  // namespace

void A6_ReadIniFile(A6State& a) {
    a.debug_flag = 0;
    std::FILE* file = std::fopen(kSettingsFileName, "r");
    if (file == nullptr) return;
    char line[kSettingsLineChars + 1];
    // A line read stops at a NUL byte it holds, as any C string does.
    while (std::fgets(line, sizeof line, file) != nullptr) ApplyLine(std::string_view(line), a);
    std::fclose(file);
}

}  // namespace tolmarix::a6
