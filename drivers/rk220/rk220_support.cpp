/*
 * Hands scan images to the shared BMP writer and writes log messages to a file or standard output,
 * as the state's log mode says.
 */
#include "drivers/rk220/rk220_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/bmp_writer.h"
#include "device/platform_table.h"

namespace tolmarix::rk220 {


int RK220_SaveImageBmp(const char* path, const ScanImage* image, uint32_t pages) {
    return SaveScannedBmp(path, image, pages);
}

void RK220_WriteLog(const char* message, size_t length, const Rk220State& s) {
    if (message == nullptr) return;
    // The length bounds the text, so the message needs no terminating zero.
    const std::string_view text(message, length);
    if (s.log_mode == 2) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return;
    }
    if (s.log_mode != 1) return;
    const std::filesystem::path path(s.log_path);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A missing file sets error and is then created by append mode. A file of exactly 1024000
    // bytes still grows; one byte more and it is truncated.
    const bool restart = !error && size > static_cast<uintmax_t>(kLogFileLimit);
    std::ofstream file(path, std::ios::binary | (restart ? std::ios::trunc : std::ios::app));
    if (!file) return;
    // No line break is added, so the message must bring its own.
    file << '[' << PlatformTickMs() << " ms] " << text;
}

}  // namespace tolmarix::rk220
