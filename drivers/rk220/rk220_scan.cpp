#include "drivers/rk220/rk220_scan.h"

#include <memory>

#include "core/connection_state.h"
#include "device/command_set1.h"
#include "drivers/rk220/raw_image_file.h"
#include "drivers/rk220/rk220_entries.h"
#include "drivers/rk220/rk220_raw_readers.h"
#include "drivers/rk220/rk220_scan_parameters.h"
#include "drivers/rk220/rk220_scan_support.h"
#include "drivers/rk220/rk220_support.h"
#include "drivers/shared/pipe_block_source.h"
#include "drivers/shared/working_storage.h"

namespace tolmarix::rk220 {
namespace {

constexpr uint8_t kSelectFlag = 1;

bool StartScan(int sides, int index, int flags) {
    return Cmd1_StartScan(g_useHold, static_cast<uint8_t>(sides - 1), static_cast<uint16_t>(index),
                          static_cast<uint8_t>(flags)) == 1;
}

bool HasData(const ScanImage* image) { return image != nullptr && image->data != nullptr; }

int SelectSides(uint32_t mode) { return mode == 0 ? 1 : mode == 3 ? 2 : 0; }

// The buffer scans' reader over the driver's state, one side or both, for the caller's record
// of the line number's rows: false when its storage cannot be had.
bool PrepareBufferScan(PreparedRead& read, int sides, const Rk220State& s) {
    const int32_t lines = s.line_number;
    return PrepareImageRead(read, kScanWidth, lines, s.pixel_format, sides == 2, lines, s);
}

// Where a scan to a file puts its lines, in the variant's form: `prepare` makes the storage ready
// before anything is sent (false: it cannot be had); `finish` reads the started scan's stream and
// writes the file, and its answer is the scan's.
class FileScan {
public:
    FileScan(Rk220State& s, const Variant& v) : s_(s), form_(v.file_scan) {}

    bool prepare(int sides) {
        sides_ = sides;
        if (form_ == FileScanForm::Raw) {
            const shared::BlockGeometry g =
                StreamGeometry(kScanWidth, s_.pixel_format, sides, s_);
            return PrepareRawImage(raw_, g.line_bytes, s_.line_number, sides);
        }
        // A record of its own: 1728 pixels by the line number, for one or both sides.
        const int32_t lines = s_.line_number;
        data_ = shared::AllocateWorkingStorage(static_cast<size_t>(kScanWidth) * lines * sides);
        image_ = {kScanWidth, lines, 0, data_.get()};
        return data_ != nullptr && PrepareBufferScan(read_, sides, s_);
    }

    int finish(const char* path) {
        if (form_ == FileScanForm::Raw) return ReadRawImageFile(raw_, path);
        const shared::StreamResult stream = ReadPreparedImage(read_, image_);
        // A transfer that failed before any line came is no picture of the sheet.
        if (image_.height == 0 && stream.failed) return TOLMARIX_DEVICE_ERROR;
        return RK220_SaveImageBmp(path, &image_, static_cast<uint32_t>(sides_));
    }

private:
    Rk220State& s_;
    FileScanForm form_;
    int sides_ = 1;
    RawImageRead raw_;
    PreparedRead read_;
    ScanImage image_{};
    std::unique_ptr<uint8_t[]> data_;
};

// On version bytes 226 and 227 with bit 0 of the version word set, the image resolution with
// the variant's table again; then the select buffer scan's motor speed. No answer is used.
void SelectBufferSettings(Rk220State& s, const Variant& v) {
    const bool resends = (s.fw_version == 226 || s.fw_version == 227) && (s.version_word & 1) != 0;
    if (resends) SetImageResolution(g_imageDpi, s, v);
    SetScanMotorSpeed(s, ScanOperation::ScanSelectBuf);
}

ReaderVariant FrontLinesOf(const Rk220State& s, const Variant& v, FrontLines& lines) {
    return v.front_lines != nullptr ? v.front_lines(s, lines) : ReaderVariant{};
}

}  // namespace

bool PrepareImageRead(PreparedRead& read, int32_t width, int32_t lines, int32_t format,
                      bool two_sided, int32_t height, const Rk220State& s) {
    ImageReadInputs& in = read.inputs;
    in.version_byte = s.fw_version;
    in.b0 = (s.version_word & 1) != 0;
    in.dpi = g_imageDpi;
    in.format_code = format;
    in.two_sided = two_sided;
    in.width = width;
    in.lines = lines;
    in.threshold[0] = s.adc.Adc_threshold0;
    in.threshold[1] = s.adc.Adc_threshold1;
    in.rotate = g_rotateImage;
    return AllocateImageRead(in, height, read.storage);
}

shared::StreamResult ReadPreparedImage(PreparedRead& read, ScanImage& record,
                                       const ReaderVariant& variant) {
    return ReadImage(read.inputs, variant, read.storage,
                     shared::PipeBlocks(read.storage.block_buffer()), record);
}

int RK220_ReadImageToBuffer(ScanImage* record, int32_t width, int32_t lines, int32_t format,
                            int32_t twoSided) {
    PreparedRead read;
    if (!PrepareImageRead(read, width, lines, format, twoSided != 0, record->height))
        return TOLMARIX_DEVICE_ERROR;
    ReadPreparedImage(read, *record);
    return 1;
}

int ScanToFile(const char* path, int index, int flags, Rk220State& s, const Variant& v) {
    if (const int refused = ScanPreconditions()) return refused;
    FileScan file(s, v);
    if (!file.prepare(1)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(s, ScanOperation::Scan);
    // The whole cached block goes out: groups never read or set are read from the device first.
    if (CompleteAdcCache(s) != TOLMARIX_OK || Cmd1_WriteAdcParamBlock(s.adc) != 1)
        return TOLMARIX_DEVICE_ERROR;
    if (!StartScan(1, index, flags)) return TOLMARIX_DEVICE_ERROR;
    return file.finish(path);
}

int SelectScanToFile(const char* path0, uint32_t mode, Rk220State& s, const Variant& v) {
    if (const int refused = ScanPreconditions()) return refused;
    const int sides = SelectSides(mode);
    FileScan file(s, v);
    if (sides != 0 && !file.prepare(sides)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(s, ScanOperation::ScanSelect);
    if (sides == 0) return TOLMARIX_OK;  // no scan for the other modes
    if (!StartScan(sides, 0, kSelectFlag)) return TOLMARIX_DEVICE_ERROR;
    return file.finish(path0);
}

int ScanToBuffer(ScanImage* image, int index, int flags, Rk220State& s, const Variant& v) {
    FrontLines lines;
    const ReaderVariant reader = FrontLinesOf(s, v, lines);
    if (const int refused = ScanPreconditions()) return refused;
    if (!HasData(image)) return TOLMARIX_NO_IMAGE_DATA;
    PreparedRead read;
    if (!PrepareBufferScan(read, 1, s)) return TOLMARIX_DEVICE_ERROR;
    SetScanMotorSpeed(s, ScanOperation::ScanBuf);
    const bool started = StartScan(1, index, flags);
    image->height = s.line_number;
    if (!started) return TOLMARIX_DEVICE_ERROR;
    ReadPreparedImage(read, *image, reader);
    return TOLMARIX_OK;
}

int SelectScanToBuffer(ScanImage* image0, uint32_t mode, Rk220State& s, const Variant& v) {
    FrontLines lines;
    const ReaderVariant reader = FrontLinesOf(s, v, lines);
    if (const int refused = ScanPreconditions()) return refused;
    const int sides = SelectSides(mode);
    PreparedRead read;
    if (sides != 0) {
        if (!HasData(image0)) return TOLMARIX_NO_IMAGE_DATA;
        if (!PrepareBufferScan(read, sides, s)) return TOLMARIX_DEVICE_ERROR;
    }
    if (v.select_buffer_settings) SelectBufferSettings(s, v);
    if (sides == 0) return TOLMARIX_OK;
    if (!StartScan(sides, 0, kSelectFlag)) return TOLMARIX_DEVICE_ERROR;
    image0->height = s.line_number;
    ReadPreparedImage(read, *image0, reader);
    return TOLMARIX_OK;
}

int RK220_VQ_Scan(const char* path, int index, int flags) {
    return ScanToFile(path, index, flags, g_rk220, kRk220Variant);
}

int RK220_VQ_ScanBuf(ScanImage* image, int index, int flags) {
    return ScanToBuffer(image, index, flags, g_rk220, kRk220Variant);
}

int RK220_VQ_ScanSelect(const char* path0, const char* /*path1*/, uint32_t mode) {
    return SelectScanToFile(path0, mode, g_rk220, kRk220Variant);
}

int RK220_VQ_ScanSelectBuf(ScanImage* image0, ScanImage* /*image1*/, uint32_t mode) {
    return SelectScanToBuffer(image0, mode, g_rk220, kRk220Variant);
}

}  // namespace tolmarix::rk220
