// Firmware files as the scanners of interface kind 1 and 2 take them, parsed from the file's
// bytes before anything is sent: the kind a path names, and the image the host writes for it.
//
// ".frm": a raw firmware image of any length, padded with 0xFF to whole 32-bit words and proven
// by the XOR of its little-endian words. ".vqz": the same image followed by four version digits
// and a big-endian XOR word over the file before it. ".rbn": a whole flash image from address 0,
// padded to 256 bytes, into which the device's own data area is copied before it is written.
//
// A firmware file is outside input: every size is checked before it sizes a buffer or a request,
// and a file too short for what is read from it is unusable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tolmarix::shared {

enum class FirmwareFileKind { None, Frm, Vqz, Rbn };

// The first of ".frm", ".vqz" (only where the driver takes it) and ".rbn" that the path contains
// anywhere, upper and lower case distinct; None for a null path or none of them.
FirmwareFileKind FirmwareKindOf(const char* path, bool takes_vqz);

inline constexpr size_t kWordBytes = 4;
inline constexpr size_t kRbnBlockBytes = 256;
inline constexpr size_t kVqzTrailerBytes = 8;
inline constexpr uint8_t kErasedByte = 0xFF;

// The XOR of the little-endian 32-bit words of `bytes` (whole words only), starting from 0.
uint32_t FirmwareWordXor(std::span<const uint8_t> bytes);

// An image as the host writes it to the device buffer.
struct FirmwareImage {
    std::vector<uint8_t> bytes;  // the padded image
    uint32_t size = 0;           // the image's own size, before padding
    uint32_t check = 0;          // the XOR word of the padded image (".frm", ".vqz")
};

// The ".frm" image of a file: its bytes and 0xFF up to a whole word. None when the file is
// empty or its padded size exceeds `max_bytes`.
std::optional<FirmwareImage> ParseFrmFile(std::span<const uint8_t> file, size_t max_bytes);

// A ".vqz" file: the trailer's version word and check word, the XOR the file's words give, and
// the payload image. The payload's last word is completed with the trailer bytes that follow
// it, as the device receives it.
struct VqzFile {
    uint32_t version = 0;      // the four digit bytes, most significant first (v = v * 16 | b)
    uint32_t check_word = 0;   // the last four bytes, big-endian
    uint32_t computed = 0;     // XOR of the first (size - 4) / 4 little-endian words
    FirmwareImage image;
    bool valid() const { return check_word == computed; }
};

// None when the file is shorter than its trailer, its payload is empty, or the payload's padded
// size exceeds `max_bytes`.
std::optional<VqzFile> ParseVqzFile(std::span<const uint8_t> file, size_t max_bytes);

// The ".rbn" image of a file: its bytes and 0xFF up to a whole block of 256. None when the image
// does not reach the end of the device's data area (which is copied into it) or exceeds
// `max_bytes`.
std::optional<FirmwareImage> ParseRbnFile(std::span<const uint8_t> file, size_t max_bytes);

// Reads the whole file at `path`: 1 with its bytes, 0 when it does not open, cannot be read or
// is larger than `max_bytes` (nothing more than that is read).
int ReadFirmwareFile(const char* path, size_t max_bytes, std::vector<uint8_t>& bytes);

}  // namespace tolmarix::shared
