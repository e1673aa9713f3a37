// Arbitrary bytes as a firmware file of each kind, and as a path naming a kind: refused or
// parsed, never read outside the file's bytes, and every image within its limit.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "drivers/shared/firmware_file.h"

namespace {
// Small enough that the limit tests are reached by small inputs, large enough for an ".rbn".
constexpr size_t kLimit = 0xA0000 + 512;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolmarix::shared;
    const std::span<const uint8_t> file(data, size);

    if (const auto frm = ParseFrmFile(file, kLimit)) {
        if (frm->bytes.size() % 4 != 0 || frm->bytes.size() > kLimit || frm->size != size)
            std::abort();
    }
    if (const auto vqz = ParseVqzFile(file, kLimit)) {
        if (vqz->image.bytes.size() % 4 != 0 || vqz->image.size + kVqzTrailerBytes != size ||
            vqz->image.bytes.size() > size - 4 || vqz->version > 0xFFFFF)
            std::abort();
    }
    if (const auto rbn = ParseRbnFile(file, kLimit)) {
        if (rbn->bytes.size() % kRbnBlockBytes != 0 || rbn->bytes.size() < 0xA0000 ||
            rbn->bytes.size() > kLimit)
            std::abort();
    }
    const std::string path(reinterpret_cast<const char*>(data), size);
    FirmwareKindOf(path.c_str(), true);
    return 0;
}
