// The RK220's raw readers fed as the scanner feeds them: the block stream's lines to a file, the
// whole image in one read to a file, the select reader's front lines into a record, and the
// 65536-byte raw image. Each writes exactly the lines it promises (zero where none arrived),
// never more rows than the record holds, whatever the device sends or leaves out.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "core/connection_state.h"
#include "drivers/rk220/rk220_raw_readers.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "support/fuzz_input.h"
#include "support/fuzzed_device.h"

namespace {

using namespace tolmarix;
using namespace tolmarix::rk220;
using namespace tolmarix::shared;

constexpr uint8_t kVersionBytes[] = {136, 138, 140, 226, 227};
constexpr int kDpis[] = {200, 158, 100};

uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? UINTMAX_MAX : size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path =
        "/tmp/tolmarix-raw-readers-fuzz-" + std::to_string(getpid()) + ".raw";
    if (!fuzzing::OpenFuzzedScanner()) return 0;
    fuzzing::FuzzInput in(data, size);
    g_rk220 = Rk220State{};
    g_rk220.fw_version = in.pick(kVersionBytes);
    g_imageDpi = in.pick(kDpis);
    const int reader = in.byte() % 4;
    const int32_t format = in.byte() % 4;
    const bool two_sided = in.flag();
    const int32_t lines = in.range(0, 320);
    const int32_t height = in.range(0, 320);
    fuzzing::FeedDevice(in.rest());
    const int sides = two_sided ? 2 : 1;
    const BlockGeometry g = StreamGeometry(kScanWidth, format, sides, g_rk220);
    std::filesystem::remove(path);

    switch (reader) {
        case 0: {
            const int answer = RK220_ReadImageToFile(path.c_str(), kScanWidth, lines, format, two_sided);
            const uintmax_t expected = uintmax_t{g.line_bytes} * lines * sides;
            if (answer == TOLMARIX_OK && FileSize(path) != expected) __builtin_trap();
            break;
        }
        case 1: {
            const int answer =
                RK220_ReadWholeImageToFile(path.c_str(), kScanWidth, lines, format, two_sided);
            const uintmax_t expected =
                uintmax_t{kScanWidth} * lines * BitsOfFormat(format) / 8 * sides;
            if (answer == TOLMARIX_OK && FileSize(path) != expected) __builtin_trap();
            if (answer != TOLMARIX_OK && FileSize(path) != UINTMAX_MAX) __builtin_trap();
            break;
        }
        case 2: {
            // The caller's record: its height's rows of a full 8-bit line.
            std::vector<uint8_t> pixels(static_cast<size_t>(height) * kScanWidth + 1);
            ScanImage record{kScanWidth, height, 0, pixels.data()};
            RK220_ReadSelectImageToBuffer(&record, kScanWidth, lines, format, two_sided);
            if (record.height < 0 || record.height > height) __builtin_trap();
            break;
        }
        default: {
            std::vector<uint8_t> buffer(65536);
            uint32_t value0 = 0, value1 = 0;
            RK220_ReadRawImage(buffer, &value0, &value1);
            break;
        }
    }
    return 0;
}
