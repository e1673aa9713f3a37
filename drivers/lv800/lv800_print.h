// The LV800 family's print head: storing print images in the scanner, printing a stored image
// (alone, or with a scan of the same sheet), moving the sheet to the head, and the head's
// settings; and the LV800's entries for them. Statuses: 0; 6 scanner off (after the log line
// while the log switch is on); 15 motor running; 4 a request failed; 16 no sheet.
//
// Image 0 is stored in device flash at 0x70000 (buffer selector 1, the ROM image), image 1 in
// the device's RAM buffer (selector 2). Each is the prepared BMP file's packed raster, 24 bytes
// a line, sent twice, each time after its own announcement; the image's geometry (24, lines)
// then goes to the state and the device.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "drivers/lv800/lv800_state.h"
#include "tolmarix.h"

namespace tolmarix::lv800 {

// The length the device is sent for a print of `length`: length - length / k, k growing with
// the length from 2 (100 to 199) to 22 (1400 and above); 0 below 100.
int AdjustPrintLength(int length);

// The print of image 0 (`image` 0) or image 1 (any other), `length` sent as given: on the
// unprepared path a paper test after 200 ms that moves a sheet missing at the first sensor to
// the head, and 200 ms; both sensors read (16 when neither sees the sheet); the image's geometry
// (0x96) and its bytes per line × lines loaded from flash 0x70000 into buffer 1 (0x91, 0xB4),
// for either image; the head-move pair (0x9B); the sensors again; the print (OUT 0x88, or on the
// prepared path after a status test the IN form on firmware words from 0xB704); the head
// raised (0x8B), also after a failed or refused print. The device is sent image 0 or 1.
int LV800_TPHPrint(int image, int length, Lv800State& s);

// The steps a print shares with the print with a scan. 16 when neither sensor sees the sheet
// (after `no_paper_line` while the log switch is on), 4 for a failed read, else 0.
int NeedPaper(Lv800State& s, const char* no_paper_line);
// The image's geometry (0x96) and its bytes per line × lines loaded from flash 0x70000 into
// buffer 1 (0x91, 0xB4), for either image, then the head-move pair (0x9B); 4 when one fails.
int LoadPrintImage(int image, Lv800State& s);

// The sheet moved to the head: the scanner-on test under `name` and the motor test (the
// variant's status while the motor runs: 15 on the LV800), 200 ms, then LV800_TPHMoveRaw.
int TPHMoveStep(const char* name, Lv800State& s);
int LV800_TPHMove(Lv800State& s);  // "LV800_VQ_TPHMove"
// BDelay 0 (not looked at), then the head move 0x87.
int LV800_TPHMoveRaw(Lv800State& s);
int LV800_TPHUp(Lv800State& s);    // 0x8B
int LV800_TPHDown(Lv800State& s);  // 0x8C

// IN 0x51: `no_paper` 1 when neither sensor sees a sheet (device bits 0 and 1 both set), else 0;
// not written on a failed read.
int LV800_ReadPaperSensors(uint32_t& no_paper, Lv800State& s);
// 0x91 0x70000 and 0xB4 (selector 1) with print stride × lines.
int LV800_SetPrintReadArea(uint32_t lines, Lv800State& s);
int LV800_SetTPHMove(uint32_t first, uint32_t second, Lv800State& s);  // 0x9B

// No export reaches the following; all but LV800_PreparePrint need the scanner on.
// The head raised (after the log line while the switch is on) or lowered (without one).
int LV800_TPHUpWhenOn(Lv800State& s);
int LV800_TPHDownWhenOn(Lv800State& s);
// 0x9B with (value, second value); on success the first head-move value := value.
int LV800_SetTPHMoveSpeed(uint32_t value, Lv800State& s);
// IN 0x5C; on success the first u16 to the caller and to the first head-move value.
int LV800_GetTPHMoveSpeed(uint32_t& value, Lv800State& s);
// 0xC4 for a density below 128 (else 4, nothing sent); on success the print density := it.
// The scanner-on test under `name`.
int SetTPHDensityStep(uint8_t density, const char* name, Lv800State& s);
int LV800_SetTPHDensity(uint8_t density, Lv800State& s);  // "LV800_VQ_SetTPHDensity"
// IN 0xC4 into the caller's byte and, on success, the print density.
int GetTPHDensityStep(uint8_t& density, const char* name, Lv800State& s);
int LV800_GetTPHDensity(uint8_t& density, Lv800State& s);  // "LV800_VQ_GetTPHDensity"
// 7 below firmware word 0xB702; 200 ms; 0xC5 (a, b); the paper test, a sheet missing at the
// first sensor moved to the head; then every later print takes the prepared path.
int LV800_PreparePrint(uint32_t a, uint32_t b, Lv800State& s);

// A print with a scan of the same sheet, which no export reaches: the head prints while the
// front side is read into the caller's record.

// The length adjusted as for a print, then with `flag` 0 lowered by 500 from 500 up and raised
// by 500 below; margins (416, 0) (not looked at); then LV800_TPHPrintAndScan.
int LV800_TPHPrintAndScanAdjustLength(ScanImage* record, int image, int length, int flag,
                                      Lv800State& s);

// 6 scanner off, 15 motor running; 11 for a record without data and 8 for one whose
// width × height is no capacity, both before anything is sent. 200 ms; with `flag` the sheet
// moved to the head, 200 ms and a paper test (16 without a sheet); the image's geometry and
// its bytes loaded from flash as for a print, the head-move pair (4 when one fails); with
// `flag` a second paper test; HDelay 6 (not looked at); the print with the scan (0x8A: the
// image, bit 7 the flag; wIndex `length`); the head raised: its failure answers 4, else the
// front side is read into the record, 500 ms, and the answer is 1 (read) or 99 (the stream
// overran the record or its time).
int LV800_TPHPrintAndScan(ScanImage* record, int image, int length, int flag, Lv800State& s);

// Storing print images.

// Frees the data of a converted image that a store owns, on every path.
struct FreeImageData {
    void operator()(ScanImage* image) const;
};
using ImageDataOwner = std::unique_ptr<ScanImage, FreeImageData>;

// What became of a raster sent twice.
enum class PrintImageSent { RequestFailed, LastTransferFailed, Sent };

// Twice: for image 0 requests 0x91 (0x70000), 0xB1 and 0x92 (selector 1), for any other image
// request 0x92 (selector 2), with the raster's size, then the raster on the bulk-out pipe. A
// failed request ends it at once; of the transfers the last counts, as it replaces the first.
PrintImageSent SendPrintImage(uint32_t image, std::span<const uint8_t> raster);

// Image 0, with no scanner-on or motor test: the raster sent, request 0x97 (selector 1)
// programs it, the geometry follows. 0; 10, 11 or 12 from the preparation, nothing sent; 4 a
// request or the last transfer failed (nothing programmed, no geometry), or the programming
// failed (the geometry still sent).
int LV800_SaveTPHImage0(const char* path, Lv800State& s);
// Image 1 after the scanner-on (6) and motor (15) tests and a pause of 200 ms.
int LV800_VQ_TPHDownloadPrint(const char* path, Lv800State& s);
// Image 1 without those tests: the raster sent, the geometry follows unless a request failed.
// 0, 4, 10, 11, 12.
int LV800_SaveTPHImage1(const char* path, Lv800State& s);

// Index 0 stores image 0, any other image 1; 0 when stored, 4 for every failure.
int LV800_StorePrintImage(const char* path, int index, Lv800State& s);

}  // namespace tolmarix::lv800
