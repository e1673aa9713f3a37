#include "drivers/a6/a6_settings_file.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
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

// The local time as the log's lines begin: month/day hour:minute:second:milliseconds and a blank.
std::string LogTimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    if (const std::tm* t = std::localtime(&seconds)) local = *t;
    char text[96];
    std::snprintf(text, sizeof text, "%.2d/%.2d %.2d:%.2d:%.2d:%.3d ", local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
    return text;
}

}  // namespace

void A6_WriteLog(const char* text, const A6State& a) {
    if (a.log_path.empty()) return;
    const std::filesystem::path path(a.log_path);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    const bool restart = !error && size >= kLogRestartBytes;
    // Binary, so that the line ends in exactly "\r\n" on every system.
    std::ofstream file(path, std::ios::binary | (restart ? std::ios::trunc : std::ios::app));
    if (!file) return;
    file << LogTimeStamp() << (text != nullptr ? text : "") << "\r\n";
}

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
