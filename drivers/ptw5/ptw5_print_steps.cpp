/*
 * Binds the PTW5's names to the image steps it shares with other drivers, adding what is its own:
 * the kPtw5PrintHead variant, the command-set-2 buffers and the way the pipe is read. Image steps
 * work on the caller's record; storing and dumping talk to the device.
 */
#include "drivers/ptw5/ptw5_print_steps.h"

#include "core/bmp_loader.h"
#include "device/device_memory.h"
#include "drivers/ptw5/ptw5_print_head.h"
#include "drivers/rk220/rk220_print_image.h"
#include "drivers/shared/print_buffer_file.h"
#include "drivers/shared/print_image_transforms.h"

namespace tolmarix::ptw5 {

int PTW5_LoadBmp(ScanImage* record, const char* path) { return LoadBmp(record, path); }

int PTW5_WidenToPrintWidth(ScanImage* record, const Ptw5State& s) {
    // Tested here because PrintHeadFor takes the record by reference on the next line.
    if (record == nullptr || record->data == nullptr) return TOLMARIX_NO_IMAGE_DATA;
    return shared::PlaceOnPrintCanvas(record, PrintHeadFor(s, kPtw5PrintHead, *record));
}

int PTW5_RotateImage(int angle, ScanImage* record) {
    return shared::RotatePrintImage(angle, record);
}

int PTW5_AddTopMargin(ScanImage* record, int32_t rows) {
    return shared::PutBlankRowsInFront(record, rows);
}

int PTW5_SaveImageBmp(const char* path, const ScanImage* record) {
    return rk220::RK220_SaveImageBmp2(path, record);
}

int PTW5_SaveTPHImageBuffer(const ScanImage* record, Ptw5State& s) {
    // Works on a copy, so the caller's record keeps its size and depth.
    return StorePrintRecord(s, kPtw5PrintHead, record);
}

int PTW5_DumpPrintMemory(const char* path, int32_t lines) {
    // The comparison turns the status round: 1 means success here, while the functions above
    // answer 0.
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRamPrintImage, true) == TOLMARIX_OK;
}

int PTW5_DumpPrintArea(const char* path, int32_t lines) {
    return shared::ReadPrintBufferToFile(kCommandSet2Buffers, ReadPipeAtOnce, path, lines,
                                        kBufferRomPrintImage, false) == TOLMARIX_OK;
}

}  // namespace tolmarix::ptw5
