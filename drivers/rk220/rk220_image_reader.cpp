/*
 * Reads a scan in two steps, so that memory can be had before the scan starts: PrepareImageRead
 * copies the settings and allocates, and ReadPreparedImage then takes the stream from the pipe
 * into the record. The second step needs a PreparedRead for which the first answered true.
 */
#include "drivers/rk220/rk220_image_reader.h"

#include "core/connection_state.h"
#include "drivers/shared/pipe_block_source.h"

namespace tolmarix::rk220 {

bool PrepareImageRead(PreparedRead& read, int32_t width, int32_t lines, int32_t format,
                      bool two_sided, int32_t height, const Rk220State& s) {
    ImageReadInputs& in = read.inputs;
    in.version_byte = s.fw_version;
    // ReadFirmwareIdentity builds the word as fw_version << 8 | fw_subversion, so this tests the
    // sub-version's lowest bit: 0x0503 gives true, 0x0502 false.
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
    return ReadImage(read.inputs, variant, read.storage, shared::PipeBlocks(read.storage.block_buffer()), record);
}

int RK220_ReadImageToBuffer(ScanImage* record, int32_t width, int32_t lines, int32_t format,
                            int32_t twoSided) {
    PreparedRead read;
    if (!PrepareImageRead(read, width, lines, format, twoSided != 0, record->height))
        return TOLMARIX_DEVICE_ERROR;
    ReadPreparedImage(read, *record);
    return 1;
}

}  // namespace tolmarix::rk220
