// The RK350 family's print and scan: the stored image printed while the sheet is scanned. The
// head is prepared and the sheet checked, the image loaded for printing as for a print, and the
// scan started with IN 0x8A, whose stream the device sends as for an ordinary scan; the head goes
// up after the image is read.
#pragma once

#include <cstdint>

#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

// The print length a print and scan sends: 0 below 200 (negative lengths too), else
// length - length / k, k growing with the length from 1.5 (200 to 299) to 2.6 (1900 and up).
double CorrectedPrintLength(int32_t length);

// 6 with the scanner off, 15 while the motor runs, 11 for a record without data (nothing sent).
// The resolution switched to 300 DPI for the start and back to the kept one before the image is
// read; the ADC configuration written back as read (0xF3 and 0x71) before the start and again
// after the read. IN 0x8A: wValue value << 8 | field << 4 | image << 3 | hv << 2 | hold << 1
// (image 1 for any image but 0, the ROM image), wIndex the corrected length; then the record's
// height is the line number and the image is read into it as a buffer scan reads it. 0; 4 when
// the start or the read failed, or the read's storage cannot be had (nothing sent).
int RK350_ScanWhilePrinting(ScanImage* record, uint8_t field, uint8_t hv, uint32_t image,
                            uint32_t length, uint32_t value, const Variant& v, Rk350State& s);

// 15 while the motor runs, 11 for a record without data, before anything is sent. A pause of
// 200 ms, the variant's head preparation, 200 ms; the sheet checked (16 without one, with the
// log line; 4 when the status cannot be read), the image loaded for printing and the head's move
// speeds sent (4), the sheet checked again; the LED brightness and, for a driver with a motor
// speed code, the code (4); then RK350_ScanWhilePrinting with the use-hold flag 1 (the HV flag
// as hv, both HV flag and select index cleared after), or with the flag made 0 or 1 and put back.
// The head stays where it is after a failure before the scan; after the scan it is raised, and
// the scan's failure wins over the head-up's answer.
int PrintAndScan(ScanImage* record, uint32_t image, uint32_t length, uint32_t value,
                 const Variant& v, Rk350State& s);

}  // namespace tolmarix::rk350
