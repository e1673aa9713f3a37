// The RK350 family's image reader: the marker stream of a started scan gathered into a receive
// buffer as large as the caller's record (width × height on entry), its rows counted (bytes
// stored / row width, at most the line count rounded up to 32 and the record's height), cropped
// to their content when the crop option is set, and delivered into the record at 8, 4 or 1 bit
// per pixel (1 bit: above the kept Adc_threshold0), leftmost pixel in the high bits.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "drivers/rk350/marker_stream.h"
#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

// Pixels per received row at the image resolution: 864, 1728 or 2592; `width` at any other.
uint32_t RowWidthAt(int dpi, int32_t width);

// A read whose working storage is had before the scan is started, so that a scan the host
// cannot take is never begun.
struct MarkerRead {
    uint32_t row_width = 0;
    int32_t line_count = 0;
    int bits = 8;
    uint8_t threshold = 0;
    bool crop = false;
    EndMarker marker = EndMarker::Full;
    shared::PipeRead read = nullptr;
    int32_t entry_height = 0;
    size_t capacity = 0;
    // The variant receiving into the record: the bytes of it zero-filled first (its width ×
    // height on entry); `receive` is then not had.
    bool in_record = false;
    size_t fill = 0;
    std::unique_ptr<uint8_t[]> receive, chunk;
};

// For a record of `width` × `height` on entry (the receive capacity), `line_count` lines at the
// pixel code: false when the storage cannot be had.
bool PrepareMarkerRead(MarkerRead& read, int32_t width, int32_t height, int32_t line_count,
                       int pixel_code, const Variant& v, const Rk350State& s);

// 1 with the image in the record (width, height, bits and rows); 0 when a read failed or the
// stream did not end, the record untouched.
int ReadPreparedImage(MarkerRead& read, ScanImage& record);

// Both in one, for a scan already started: the record's width and height on entry give the
// capacity. 0 also when the storage cannot be had. `side` is not used.
int RK350_ReadImageData(ScanImage* record, int32_t width, int32_t line_count, int pixel_code,
                        int side, const Variant& v, Rk350State& s);

// A raw image file's read: the image is read as RK350_ReadImageData reads it into a record of
// `width` × `line_count` and written without a header, its rows at their stride one after
// another. Its storage is had before the scan is started.
struct RawFileRead {
    MarkerRead read;
    ScanImage image{};
    std::unique_ptr<uint8_t[]> data;
};
bool PrepareRawFileRead(RawFileRead& raw, int32_t width, int32_t line_count, int pixel_code,
                        const Variant& v, const Rk350State& s);
// 0; 4 when the stream could not be read, or the file cannot be created or written (the stream
// is read first).
int ReadRawFile(RawFileRead& raw, const char* path);

// Both in one, for a scan already started; 4 also when the storage cannot be had. `two_sides`
// is not used: the served firmware sends one side.
int RK350_ReadBlocksToFile(const char* path, int32_t width, int32_t line_count, int pixel_code,
                           int two_sides, const Variant& v, Rk350State& s);

inline constexpr uint32_t kRawBlockBytes = 65536;

// 6 with the scanner off, 15 while the motor runs; IN 0x59 into the two values (4 when it
// fails); then one read of 65536 bytes into the buffer, as the variant reads its image stream
// (4 when it fails); 0. No operation calls it.
int RK350_ReadRawBlock(std::span<uint8_t, kRawBlockBytes> buffer, uint32_t* first,
                       uint32_t* second, const Variant& v = kRk350Variant);

}  // namespace tolmarix::rk350
