/*
 * Reads a firmware file into memory under a size limit and turns its bytes into a padded image
 * with the checks that go with it. ReadFirmwareFile supplies the bytes, FirmwareKindOf tells from
 * the path which parser fits, and the parser copies what it needs, so its result does not depend
 * on the input span. Nothing here talks to the device.
 */
#include "drivers/shared/firmware_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "device/device_memory.h"

namespace tolmarix::shared {

namespace {

constexpr size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

uint32_t Le32At(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The file's bytes padded with 0xFF to `padded` bytes.
FirmwareImage Padded(std::span<const uint8_t> file, size_t padded) {
    FirmwareImage image;
    image.bytes.reserve(padded);
    image.bytes.assign(file.begin(), file.end());
    image.bytes.resize(padded, kErasedByte);
    image.size = static_cast<uint32_t>(file.size());
    return image;
}

}  // namespace

FirmwareFileKind FirmwareKindOf(const char* path, bool takes_vqz) {
    if (path == nullptr) return FirmwareFileKind::None;
    if (std::strstr(path, ".frm") != nullptr) return FirmwareFileKind::Frm;
    if (takes_vqz && std::strstr(path, ".vqz") != nullptr) return FirmwareFileKind::Vqz;
    if (std::strstr(path, ".rbn") != nullptr) return FirmwareFileKind::Rbn;
    return FirmwareFileKind::None;
}

uint32_t FirmwareWordXor(std::span<const uint8_t> bytes) {
    uint32_t x = 0;
    // Adding on the left avoids a subtraction that would wrap for inputs under four bytes; those
    // give 0.
    for (size_t at = 0; at + kWordBytes <= bytes.size(); at += kWordBytes) x ^= Le32At(bytes, at);
    return x;
}

std::optional<FirmwareImage> ParseFrmFile(std::span<const uint8_t> file, size_t max_bytes) {
    // An empty image would finish an update that wrote nothing.
    if (file.empty() || file.size() > max_bytes || RoundUp(file.size(), kWordBytes) > max_bytes)
        return std::nullopt;
    FirmwareImage image = Padded(file, RoundUp(file.size(), kWordBytes));
    // The XOR takes in the padding: a file of 5 bytes is checked as 8, the last three 0xFF.
    image.check = FirmwareWordXor(image.bytes);
    return image;
}

std::optional<VqzFile> ParseVqzFile(std::span<const uint8_t> file, size_t max_bytes) {
    // Past this test at least one payload byte exists, and the subtractions and trailer reads
    // below stay inside the file.
    if (file.size() <= kVqzTrailerBytes) return std::nullopt;
    const size_t payload = file.size() - kVqzTrailerBytes;
    const size_t padded = RoundUp(payload, kWordBytes);  // at most 3 bytes into the trailer
    if (padded > max_bytes) return std::nullopt;
    VqzFile v;
    // Bytes 1, 2, 3, 4 give 0x1234.
    for (size_t i = 0; i < 4; ++i) v.version = (v.version << 4) | file[payload + i];
    const size_t at = file.size() - 4;
    v.check_word = static_cast<uint32_t>(file[at]) << 24 | static_cast<uint32_t>(file[at + 1]) << 16 |
                   static_cast<uint32_t>(file[at + 2]) << 8 | file[at + 3];
    // This XOR runs on into the version bytes and is compared with the file's own check word;
    // image.check below covers the padded payload alone and is the one meant for the device.
    v.computed = FirmwareWordXor(file.first(at));
    // A file of 13 bytes has 5 of payload, and the image takes 8: the payload and the first three
    // version bytes.
    v.image.bytes.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(padded));
    v.image.size = static_cast<uint32_t>(payload);
    v.image.check = FirmwareWordXor(v.image.bytes);
    return v;
}

std::optional<FirmwareImage> ParseRbnFile(std::span<const uint8_t> file, size_t max_bytes) {
    const size_t padded = RoundUp(file.size(), kRbnBlockBytes);
    // The lower bound guarantees room for the data area that the update later copies into the
    // image.
    if (padded < size_t{kDataAreaAddress} + kDataAreaBytes || padded > max_bytes)
        return std::nullopt;
    return Padded(file, padded);
}

int ReadFirmwareFile(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (path == nullptr) return 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file) return 0;
    constexpr size_t kPiece = 65536;
    for (;;) {
        const size_t at = bytes.size();
        // One byte past the limit tells a file that is too large.
        const size_t room = max_bytes - at;
        // With a limit of 100000 the second read asks for 34465 bytes: a file of exactly 100000
        // comes up one short and is accepted, one byte more is refused. Since the size never
        // passes the limit here, `room` cannot wrap.
        const size_t want = room < kPiece ? room + 1 : kPiece;
        bytes.resize(at + want);
        const size_t got = std::fread(bytes.data() + at, 1, want, file.get());
        bytes.resize(at + got);
        if (bytes.size() > max_bytes || std::ferror(file.get())) {
            bytes.clear();
            return 0;
        }
        // Read errors were ruled out above, so a short read means the end of the file. An empty
        // file also answers 1 and is left to the parsers to refuse.
        if (got < want) return 1;
    }
}

}  // namespace tolmarix::shared
