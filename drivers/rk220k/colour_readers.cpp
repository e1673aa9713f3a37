/*
 * Reads a scan's chunk stream into working storage and delivers it to image records as raw rows,
 * separated planes or packed three-colour lines. ReadRawScan gathers the whole stream first, so a
 * failed read leaves the records as they were. Each reader notes the first record's entry size
 * before it overwrites width, height and depth, because that size is the measure of how much may
 * be written. The row width depends on the global resolution, g_imageDpi.
 */
#include "drivers/rk220k/colour_readers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "core/connection_state.h"
#include "device/usb_link.h"
#include "drivers/rk220k/colour_planes.h"
#include "drivers/rk220k/deskew.h"
#include "drivers/rk220k/stored_deskew_image.h"
#include "drivers/rk220k/three_colour.h"
#include "drivers/rk350/marker_stream.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220k {
namespace {

// The stream as it came: the rows received of `width` bytes (a part row dropped).
struct RawScan {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t width = 0;
    int64_t rows = 0;
    // The view borrows from `bytes`, so it is valid only while this scan lives, and `count` must
    // not exceed `rows`.
    std::span<const uint8_t> first_rows(int64_t count) const {
        return {bytes.get(), static_cast<size_t>(count) * width};
    }
};

// The first record's size on entry, negative values as 0.
struct Entry {
    int64_t height = 0;
    int64_t width = 0;
};

Entry EntryOf(const ScanImage& record) {
    // The clamp matters because these values are later cast to unsigned, where a negative size
    // would become an enormous capacity.
    return {std::max<int64_t>(record.height, 0), std::max<int64_t>(record.width, 0)};
}

// `factor` is the number of bytes kept per pixel of the entry size. Nothing is returned when
// storage cannot be allocated or the gathering fails; the caller's record is not touched here in
// either case.
std::optional<RawScan> ReadRawScan(uint64_t factor, const Entry& entry, uint32_t width,
                                   uint32_t lines, shared::PipeRead read) {
    using rk350::kChunkBytes;
    RawScan raw;
    raw.width = LineWidth(g_imageDpi, width);
    const uint64_t longest = LongestScanChunks(raw.width);
    // No scan fills more than its longest stream: a larger capacity would never be used.
    const auto area = static_cast<uint64_t>(entry.height) * static_cast<uint64_t>(entry.width);
    // Dividing the limit by `factor`, instead of multiplying the area first, keeps the comparison
    // from overflowing for very large entry sizes; the product is formed only once it is known to
    // be within the limit.
    const uint64_t capacity =
        area > longest * kChunkBytes / factor ? longest * kChunkBytes : factor * area;
    raw.bytes = shared::AllocateWorkingStorage(static_cast<size_t>(capacity));
    const auto chunk = shared::AllocateWorkingStorage(kChunkBytes);
    if (!raw.bytes || !chunk) return std::nullopt;
    const rk350::Gathered g = rk350::GatherMarkerStream(
        {raw.bytes.get(), static_cast<size_t>(capacity)},
        std::span<uint8_t, kChunkBytes>(chunk.get(), kChunkBytes), lines, rk350::EndMarker::Full,
        read, longest);
    if (!g.ok) return std::nullopt;
    // Whole rows only: 5000 stored bytes at width 1728 make 2 rows. The test for width 0 avoids a
    // division by zero.
    raw.rows = raw.width == 0 ? 0 : static_cast<int64_t>(g.stored / raw.width);
    return raw;
}

// The most rows a colour mode keeps of a first record `height` lines high.
int64_t CapByMode(uint8_t mode, int64_t rows, int64_t height) {
    // For a record 300 lines high, mode 0 keeps up to 900 rows, mode 2 up to 600 and mode 5 up to
    // 300. Modes above 6 need no cap, as both callers return for them before copying rows.
    if (mode == 0) return std::min(rows, 3 * height);
    if (mode <= 3) return std::min(rows, 2 * height);
    if (mode <= 6) return std::min(rows, height);
    return rows;
}

// What the select and three-colour readers received: the first record's entry size, the rows,
// and how many of them the colour mode keeps.
struct SelectScan {
    Entry entry;
    RawScan raw;
    int64_t rows = 0;
};

// Nothing without a first record (nothing is read then) or when the stream failed.
std::optional<SelectScan> ReadSelectRows(const ScanImage* first, uint32_t width, uint32_t lines,
                                         uint8_t mode, shared::PipeRead read) {
    if (first == nullptr) return std::nullopt;
    const Entry entry = EntryOf(*first);
    // Factor 6 can bring in more bytes than the record has room for, so the callers limit the line
    // count again before they write.
    std::optional<RawScan> raw = ReadRawScan(6, entry, width, lines, read);
    if (!raw) return std::nullopt;
    const int64_t rows = CapByMode(mode, raw->rows, entry.height);
    return SelectScan{entry, std::move(*raw), rows};
}

void SetGeometry(ScanImage* record, uint32_t width, int32_t bits) {
    if (record == nullptr) return;
    record->width = static_cast<int32_t>(width);
    record->bits = bits;
}

void SetHeight(ScanImage* record, int64_t height) {
    if (record != nullptr) record->height = static_cast<int32_t>(height);
}

// The raw copy kept as the stored deskew image, and straightened.
void KeepDeskewCopy(const RawScan& raw, int64_t rows, int64_t height, int32_t bits,
                    uint32_t depth) {
    // The copy is made from the raw rows, before any plane is separated, and `height` counts scan
    // lines while `rows` counts raw rows.
    uint8_t* copy = StoreDeskewImage(static_cast<int32_t>(raw.width), static_cast<int32_t>(height),
                                     bits, raw.first_rows(rows));
    // `depth` is 8 bits for each raw row of a line: 24, 16 or 8. Without a stored copy the
    // straightening is skipped and the scan is still delivered.
    if (copy != nullptr)
        RK220K_DeskewImage(raw.width, static_cast<uint32_t>(rows), depth, copy);
}

// Lines of planes a record holds, by its entry size at the depth it gets.
int64_t PlaneLinesThatFit(const Entry& entry, const ScanImage* record, uint32_t width,
                          int64_t lines) {
    if (record == nullptr) return lines;
    // The record's own width and height may already hold new values here, so the room comes from
    // the entry size; only the depth is read from the record. The second record is measured by the
    // first one's entry size too, and must be at least as large.
    const uint64_t room = static_cast<uint64_t>(entry.height) *
                          PlaneLineBytes(static_cast<uint32_t>(entry.width), record->bits);
    return LinesThatFit(room, PlaneLineBytes(width, record->bits), lines);
}

}  // namespace

uint64_t LongestScanChunks(uint64_t row_bytes) {
    const uint64_t bytes = kLongestScanLines * kMostRowsPerLine * row_bytes;
    // Rounding up counts a partly filled last chunk, and the extra one leaves room for a marker
    // that arrives after exactly full chunks.
    return (bytes + rk350::kChunkBytes - 1) / rk350::kChunkBytes + 1;
}

int ReadChunkFromPipe(void* buffer, uint32_t length, uint32_t* moved) {
    return Usb_BulkReadSingle(buffer, length, moved);
}

int RK220K_ReadScanData(ScanImage* image, uint32_t width, uint32_t lines, uint32_t format,
                        uint32_t /*option*/, shared::PipeRead read) {
    if (image == nullptr || image->data == nullptr) return 0;
    const Entry entry = EntryOf(*image);
    const std::optional<RawScan> raw = ReadRawScan(3, entry, width, lines, read);
    if (!raw) return 0;
    const int64_t rows = std::min(raw->rows, 3 * entry.height);
    SetGeometry(image, raw->width, BitsOfPixelFormat(format, image->bits));
    // The height is one less than the rows copied: 900 rows are all copied and reported as 899.
    image->height = static_cast<int32_t>(std::max<int64_t>(rows - 1, 0));
    // This fits even when the raw row is wider than the entry width, because the capacity already
    // held the gathered bytes to 3 × the entry area.
    std::memcpy(image->data, raw->bytes.get(), static_cast<size_t>(rows) * raw->width);
    return 1;
}

int RK220K_ReadSelectScanData(ScanImage* first, ScanImage* second, uint32_t width,
                              uint32_t lines, uint32_t format, uint32_t /*side*/,
                              const ColourImageSettings& settings, shared::PipeRead read) {
    const uint8_t mode = settings.scan_color;
    const std::optional<SelectScan> scan = ReadSelectRows(first, width, lines, mode, read);
    if (!scan) return 0;
    const auto& [entry, raw_scan, received] = *scan;
    const RawScan* raw = &raw_scan;
    int64_t rows = received;

    SetGeometry(first, raw->width, BitsOfPixelFormat(format, first->bits));
    // The depth argument is evaluated before SetGeometry can test for null, hence the test here.
    SetGeometry(second, raw->width, second ? BitsOfPixelFormat(format, second->bits) : 0);
    // A provisional height, which remains only for a mode without a layout; the branches below
    // replace it.
    SetHeight(first, rows <= entry.height ? rows : lines);
    SetHeight(second, 0);  // unless the mode gives it a plane
    const std::optional<ModeLayout> layout = LayoutOf(mode);
    if (!layout) return 1;
    const bool deskew = settings.deskew_option != 0;

    if (layout->rows_per_line == 3) {
        if (deskew) {
            // The deskewed copy needs complete groups of three rows, so 901 rows become 900. This
            // shortens the delivered rows as well.
            rows -= rows % 3;
            KeepDeskewCopy(*raw, rows, rows, first->bits, 24);
        }
        // The row cap alone is not enough when the raw row is wider than the record was: an entry
        // of 100 × 1000 has 300000 bytes, which hold 173 rows of 1728 and not the 300 the mode
        // allows.
        rows = LinesThatFit(3 * static_cast<uint64_t>(entry.height * entry.width), raw->width,
                            rows);
        first->height = static_cast<int32_t>(rows);
        if (first->data != nullptr)
            std::memcpy(first->data, raw->bytes.get(), static_cast<size_t>(rows) * raw->width);
        return 1;
    }

    int64_t n = 0;
    if (layout->rows_per_line == 2) {
        if (deskew) KeepDeskewCopy(*raw, rows, rows / 2, first->bits, 16);
        n = rows / 2;
    } else {
        if (deskew) KeepDeskewCopy(*raw, rows, std::max<int64_t>(rows - 1, 0), first->bits, 8);
        n = std::max<int64_t>(rows - 1, 0);
    }
    // The limits are applied after the deskew copy, so that copy can hold more lines than the
    // records.
    n = std::min<int64_t>(n, settings.device_lines);
    n = PlaneLinesThatFit(entry, first, raw->width, n);
    if (layout->second_channel >= 0) {
        // Both planes share one line count, so the smaller room decides for the two records.
        n = PlaneLinesThatFit(entry, second, raw->width, n);
        SetHeight(second, n);
    }
    first->height = static_cast<int32_t>(n);
    SeparatePlanes(raw->bytes.get(), raw->width, n, *layout, settings, first, second);
    return 1;
}

int RK220K_ReadThreeColorScanData(ScanImage* first, ScanImage* second, uint32_t width,
                                  uint32_t lines, uint32_t /*format*/, uint32_t /*side*/,
                                  const ColourImageSettings& settings, shared::PipeRead read) {
    const std::optional<SelectScan> scan =
        ReadSelectRows(first, width, lines, settings.scan_color, read);
    if (!scan) return 0;
    const uint8_t mode = settings.scan_color;
    const Entry& entry = scan->entry;
    const RawScan* raw = &scan->raw;
    const int64_t rows = scan->rows;

    SetGeometry(first, raw->width, kThreeColourBits);
    SetGeometry(second, raw->width, kThreeColourBits);
    // Otherwise the entry height stays, and it limits the line count below.
    if (rows <= entry.height) first->height = static_cast<int32_t>(rows);
    SetHeight(second, 0);  // it gets no data
    if (mode < 1 || mode > 3) return 1;

    // Two raw rows make a line and the last line is left out: 401 rows give 199 lines. The clamp
    // covers scans of fewer than two rows.
    const int64_t lines_received = std::max<int64_t>(rows / 2 - 1, 0);
    if (settings.deskew_option != 0)
        KeepDeskewCopy(*raw, rows, lines_received, kThreeColourBits, 16);
    // Three limits meet here: the lines received, the height set above and the bytes of the entry
    // size at the three-colour stride.
    const int64_t n = LinesThatFit(
        static_cast<uint64_t>(entry.height) * ThreeColourLineBytes(static_cast<uint32_t>(entry.width)),
        ThreeColourLineBytes(raw->width), std::min<int64_t>(lines_received, first->height));
    first->height = static_cast<int32_t>(n);
    if (first->data != nullptr) PackThreeColour(raw->bytes.get(), raw->width, n, first->data);
    return 1;
}

}  // namespace tolmarix::rk220k
