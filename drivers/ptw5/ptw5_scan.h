// The PTW5 family's scans: one side to a BMP file or into the caller's record, raw data to a
// file, and the select scans into records (front, back by a reverse pass of the held sheet,
// front then back, both at once).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "drivers/ptw5/ptw5_band_reader.h"
#include "drivers/ptw5/ptw5_scan_modes.h"
#include "drivers/ptw5/ptw5_state.h"
#include "tolmarix.h"

namespace tolmarix::ptw5 {

// What a driver of the family scans with.
struct ScanVariant {
    const ScanModeSet* modes = nullptr;
    // The steps before every scan start: 6 when the scanner is off, else 0.
    int (*preamble)(Ptw5State& s) = nullptr;
};

const ScanVariant& Ptw5Scans();

// The reverse-pass delays by motor speed: R1 (1, 2: 11; 3: 8; 4: 2; any other 1) before a
// back-only pass, R2 (the same, and 3 at speed 6) before the back pass after a front pass.
uint32_t ReversePassDelayR1(uint32_t motor_speed);
uint32_t ReversePassDelayR2(uint32_t motor_speed);

// The transfer buffer of a read, sized by the state's scan width and pixel code for one or two
// sides and zeroed; allocated before the scan starts, so that a scan the host cannot take is
// never begun.
struct TransferBuffer {
    BandGeometry geometry;
    uint32_t bytes = 0;
    std::unique_ptr<uint8_t[]> data;

    bool allocate(const Ptw5State& s, int sides);
};

// One side read from the pipe into the record: at most `capacity` rows of `lines` (the stream's
// expected lines are `lines` rounded up to whole transfers). 4 when the scan expected lines and
// not one transfer arrived, else 0.
int PTW5_ReadScanBlocks(TransferBuffer& buffer, ScanImage& record, int32_t lines,
                        int32_t capacity, RowOrder order);
// Both sides of one pass: the front mirrored, the back's pixels swapped within each byte.
int PTW5_ReadDuplexBlocks(TransferBuffer& buffer, ScanImage& front, ScanImage& back,
                          int32_t lines, int32_t capacity);
// `lines` lines of the scan width at the depth, twice for two sides, in one read (`bytes` of
// them); null when the read failed or came short, or the size is beyond the link's reads.
std::unique_ptr<uint8_t[]> ReadWholeLines(const Ptw5State& s, uint32_t lines, bool two_sided,
                                          uint32_t& bytes);
// `lines` lines of the scan width at the depth, twice for two sides, in one read, written to the
// file as they arrive: 0, or 4 when the read (also a short one) or the file fails.
int PTW5_ReadRawToFile(const char* path, const Ptw5State& s, uint32_t lines, bool two_sided);

int ScanToFile(Ptw5State& s, const ScanVariant& v, const char* path);
int ScanToRecord(Ptw5State& s, const ScanVariant& v, ScanImage* record);
// Request 0x85: wValue 4 | hold << 1 | two-sided, wIndex the state's scan-start index;
// `lines` the device's reply.
bool StartScan(const Ptw5State& s, uint8_t hold, bool two_sided, uint16_t& lines);

int ScanRawToFile(Ptw5State& s, const char* path, uint32_t mode,
                  const ScanVariant& v = Ptw5Scans());
int ScanSelectToRecords(Ptw5State& s, const ScanVariant& v, ScanImage* front, ScanImage* back,
                        uint32_t mode);

// The device's raw buffer, which no export reaches: 6 while the scanner is off; 8 for a buffer
// under 65536 bytes (nothing sent); request 0x59 into the two values, then 65536 bytes in one
// pipe read after the presence search; 0, or 4 when either fails.
int PTW5_ReadBufferDump(std::span<uint8_t> buffer, uint32_t& a, uint32_t& b);

}  // namespace tolmarix::ptw5
