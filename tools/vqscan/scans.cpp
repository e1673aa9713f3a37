#include "tools/vqscan/scans.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tolmarix.h"

namespace vqscan {
namespace {

// The most lines vqscan makes room for: a line count the scanners hold in 16 bits.
constexpr uint32_t kMostLines = 65535;
// The colour model scans this many lines more than its line number, 10000 at the most.
constexpr uint32_t kColourExtraLines = 246;
constexpr uint32_t kColourMostLines = 10000;

// A record and the room behind it, zeroed.
struct Record {
    Record(int32_t width, int32_t height, size_t bytes) : data(bytes) {
        image = {width, height, 0, data.data()};
    }
    std::vector<uint8_t> data;
    ScanImage image;
};

size_t Stride(const ScanImage& image) {
    return static_cast<size_t>((image.width * image.bits + 31) / 32 * 4);
}

class Scanning {
public:
    Scanning(const Model& model, const ScanRequest& request, const std::string& path,
             Messages& messages)
        : model_(model), request_(request), path_(path.c_str()), m_(messages) {}

    bool SetUp() {
        if (!m_.Check("VQ_ScannerOn", VQ_ScannerOn())) return false;
        if (model_.one_side == OneSide::kColour &&
            !m_.Check("VQ_SetScanColor", VQ_SetScanColor(0)))  // three colour rows a line
            return false;
        if (model_.sets_resolution &&
            !m_.Check("VQ_SetImageDPI", VQ_SetImageDPI(static_cast<uint32_t>(request_.dpi))))
            return false;
        return m_.Check("VQ_SetPixelDataSize", VQ_SetPixelDataSize(PixelDataSize()));
    }

    bool Scan() {
        if (request_.sides == 1) {
            switch (model_.one_side) {
                case OneSide::kScanToFile: return m_.Check("VQ_Scan", VQ_Scan(path_), path_);
                case OneSide::kBufferThenSave: return FrontIntoRecord();
                case OneSide::kColour: return ColourFront();
            }
            return false;
        }
        switch (model_.both_sides) {
            case BothSides::kSelectToFile:
                return m_.Check("VQ_ScanSelect", VQ_ScanSelect(path_, nullptr, 3), path_);
            case BothSides::kSelectIntoOneRecord: return BothIntoOneRecord();
            case BothSides::kSelectIntoTwoRecords: return BothIntoTwoRecords();
            case BothSides::kNone: break;
        }
        return false;
    }

private:
    uint32_t PixelDataSize() const {
        const auto bits = static_cast<uint32_t>(request_.bits);
        if (!model_.depth_as_format_code) return bits;
        return bits == 8 ? 0 : bits == 4 ? 1 : 2;
    }

    bool LineNumber(uint32_t& lines) {
        if (!m_.Check("VQ_GetLineNumber", VQ_GetLineNumber(&lines))) return false;
        if (lines == 0 || lines > kMostLines) {
            m_.Failure("VQ_GetLineNumber answered %u lines, not 1 to %u", lines, kMostLines);
            return false;
        }
        return true;
    }

    // The room of a line of the model's width at 8 bits, the most any depth takes.
    size_t LineBytes() const { return static_cast<size_t>(model_.line_width); }

    bool Save(const char* scan, const ScanImage& image, uint32_t pages) {
        if (image.height <= 0 || image.width <= 0) {
            m_.Failure("%s delivered no image (%d x %d pixels)", scan, image.width, image.height);
            return false;
        }
        ScanImage saved = image;
        return m_.Check("VQ_SaveBMP", VQ_SaveBMP(path_, &saved, pages), path_);
    }

    // A buffer scan of the front; the record's height becomes the line number.
    bool FrontIntoRecord() {
        uint32_t lines = 0;
        if (!LineNumber(lines)) return false;
        Record record(model_.line_width, static_cast<int32_t>(lines), lines * LineBytes());
        if (!m_.Check("VQ_ScanBuf", VQ_ScanBuf(&record.image))) return false;
        return Save("VQ_ScanBuf", record.image, 1);
    }

    // Both sides in one record: the front's rows, then the back's, written as two pages.
    bool BothIntoOneRecord() {
        uint32_t lines = 0;
        if (!LineNumber(lines)) return false;
        const auto height = static_cast<int32_t>(lines);
        Record both(model_.line_width, height, 2 * lines * LineBytes());
        ScanImage back = {model_.line_width, height, 0, nullptr};  // given its geometry only
        if (!m_.Check("VQ_ScanSelectBuf", VQ_ScanSelectBuf(&both.image, &back, 3))) return false;
        return Save("VQ_ScanSelectBuf", both.image, 2);
    }

    // A record for each side, joined into one of the front's rows then the back's.
    bool BothIntoTwoRecords() {
        uint32_t lines = 0;
        if (!LineNumber(lines)) return false;
        const auto height = static_cast<int32_t>(lines);
        const size_t side = lines * LineBytes();
        Record both(model_.line_width, height, 2 * side);
        ScanImage back = {model_.line_width, height, 0, both.data.data() + side};
        if (!m_.Check("VQ_ScanSelectBuf", VQ_ScanSelectBuf(&both.image, &back, 3))) return false;
        ScanImage& front = both.image;
        if (back.height != front.height || back.bits != front.bits) {
            m_.Failure("VQ_ScanSelectBuf delivered sides of %d and %d lines", front.height,
                       back.height);
            return false;
        }
        const size_t bytes = static_cast<size_t>(std::max(front.height, 0)) * Stride(front);
        if (bytes > side) {
            m_.Failure("VQ_ScanSelectBuf delivered more than the room given");
            return false;
        }
        std::memmove(front.data + bytes, back.data, bytes);
        front.height *= 2;
        return Save("VQ_ScanSelectBuf", front, 1);
    }

    // Colour mode 0: three rows of a channel's samples a line, written as a 24-bit file.
    bool ColourFront() {
        uint32_t lines = 0;
        if (!LineNumber(lines)) return false;
        const uint32_t scanned = std::min(lines + kColourExtraLines, kColourMostLines);
        const int32_t width = request_.dpi == 100 ? model_.line_width / 2 : model_.line_width;
        Record record(width, static_cast<int32_t>(scanned),
                      3 * size_t{scanned} * static_cast<size_t>(width));
        if (!m_.Check("VQ_ScanSelectBuf", VQ_ScanSelectBuf(&record.image, nullptr, 0)))
            return false;
        return Save("VQ_ScanSelectBuf", record.image, 1);
    }

    const Model& model_;
    const ScanRequest& request_;
    const char* path_;
    Messages& m_;
};

}  // namespace

bool ScanToBmp(const Model& model, const ScanRequest& request, const std::string& path,
               Messages& messages) {
    Scanning scanning(model, request, path, messages);
    if (!scanning.SetUp()) return false;
    messages.Progress("scanning %s at %d DPI%s, %d bits per pixel",
                      request.sides == 2 ? "both sides" : "the front", request.dpi,
                      model.one_side == OneSide::kColour ? " in colour" : "", request.bits);
    const bool scanned = scanning.Scan();
    VQ_ScannerOff();
    return scanned;
}

}  // namespace vqscan
