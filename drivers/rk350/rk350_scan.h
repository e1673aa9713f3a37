// The RK350 family's scans: one side into a BMP file, into the caller's record, or (the
// side-select scans) a chosen side into a raw file or a record. Each checks the connection
// state, sends the feed motor speed for the resolution, the scan start (IN 0x85) and reads the
// image stream.
#pragma once

#include <cstdint>

#include "drivers/rk350/rk350_state.h"
#include "drivers/rk350/rk350_variant.h"
#include "tolmarix.h"

namespace tolmarix::rk350 {

enum class ScanKind { File, Buffer, Select };

// The feed motor speed a resolution scans at: 8 at 100 and 200 DPI, 6 at 300.
uint32_t ResolutionScanSpeed(int dpi);
// The motor speed code of a scan: file and buffer scans 6 from version word 0xF113, else (and
// the side-select scans always) the resolution's speed.
uint32_t ScanMotorSpeedCode(ScanKind kind, const Rk350State& s, int dpi);

// 6 with the scanner off, 15 while the motor runs; the motor speed code; the start with the
// use-hold flag, side 0, `index` and bit 2 = `bit2`; the image into a record of the scan width
// by the line number; then the BMP file. 0; 4 when the record cannot be had, the start or the
// read failed; the BMP writer's 10, 11 (an image of no rows is a picture of no rows).
int RK350_ScanToBmp(const char* path, uint16_t index, uint8_t bit2, const Variant& v,
                    Rk350State& s);
// As RK350_ScanToBmp into the caller's record, whose height becomes the line number once the
// start is sent (whether or not it succeeded); 11 for a record without data, nothing sent.
int RK350_ScanToBuffer(ScanImage* record, uint16_t index, uint8_t bit2, const Variant& v,
                       Rk350State& s);

int Scan(const char* path, const Variant& v, Rk350State& s);
int ScanBuf(ScanImage* record, const Variant& v, Rk350State& s);
int ScanSelect(const char* path, int option, const Variant& v, Rk350State& s);
int ScanSelectBuf(ScanImage* record, int option, const Variant& v, Rk350State& s);

// The shared writer for a scan's image, 1 page (no rows: a picture of no rows).
int RK350_SaveImageBmp(const char* path, const ScanImage* record);
int RK350_SetUseHold(uint32_t value);  // the use-hold flag 1 for any value but 0; 0

// The use-hold flag made 0 or 1 for a scan (RK350_SetUseHold) and put back as it was when this
// goes out of scope, also after a failed scan.
class KeptUseHold {
public:
    KeptUseHold();
    ~KeptUseHold();
    KeptUseHold(const KeptUseHold&) = delete;
    KeptUseHold& operator=(const KeptUseHold&) = delete;
    uint8_t value() const { return hold_; }

private:
    uint8_t hold_;
};

inline bool HasData(const ScanImage* record) {
    return record != nullptr && record->data != nullptr;
}

// 6 with the scanner off; 7 below version word 0xF000; prints "HVTime[first][second]\n";
// request 0xE0; the HV flag set on success. No export reaches them.
int RK350_SetHVTime(uint32_t first, uint32_t second, Rk350State& s);
int RK350_HVTime(uint32_t first, uint32_t second, Rk350State& s);

}  // namespace tolmarix::rk350
