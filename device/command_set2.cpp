// Command set 2's own requests: those whose encoding differs from command set 1, and those only
// this set has.
#include "device/command_set2.h"

#include <algorithm>

#include "device/command_set_layouts.h"

namespace tolmarix {

using namespace request;

// The lamp state goes as it is (command set 1 ORs in 0x0F).
int Cmd2_SetLed(uint8_t state) { return Out(0x83, state); }
int Cmd2_SetLamp(uint8_t state) { return Out(0x84, state); }

// Buffer requests split the count 13/3 (command set 1: 14/2).
int Cmd2_BeginBufferWrite(uint32_t selector, uint32_t count) {
    return SendCountSelector(0x92, selector, count, kCountBits2);
}

int Cmd2_BeginBufferRead(uint32_t selector, uint32_t count) {
    return SendCountSelector(0x9A, selector, count, kCountBits2);
}

int Cmd2_BufferToFlash(uint32_t selector, uint32_t count) {
    return SendCountSelector(0x97, selector, count, kCountBits2);
}

int Cmd2_FlashToBuffer(uint32_t selector, uint32_t count) {
    return SendCountSelector(0xB4, selector, count, kCountBits2);
}

// The count is sent as its low 16 bits plus three high bits at the bottom of the second word, so
// it must fit in 19 bits. A count of 0x50000 goes out as 0 and 5, and that 5 needs the third bit
// which command set 1 does not have.
int Cmd2_SetDataLength(uint32_t count) {
    return Out(0xB1, Low16(count), Pack({{count >> 16, 0, kCountBits2}}));
}

// Sends 0xC2 with no argument, where Cmd1_PreparePaper passes a value.
int Cmd2_PreparePaper() { return Out(0xC2); }

// The mode is ignored. The scan is started through 0x85 with a fixed value and index, where
// command set 1 uses 0xC3 and passes the mode on.
int Cmd2_StartCalibrationScan(uint8_t /*mode*/, uint16_t& length) {
    return ReadWord16Always(0x85, kCalibrationScanValue, kCalibrationScanIndex, length);
}

// The reply is one byte, so the upper 24 bits of status are zero. Status is overwritten even on
// failure, so the result has to be checked.
int Cmd2_ReadIrSensorStatus(uint32_t& status) {
    const auto r = Read<1>(0x49);
    status = r.bytes[0];
    return r.ok;
}

int Cmd2_StartScanSelectEx(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag,
                           uint16_t& length) {
    return ReadWord16Always(0x86, ScanFields(hold, side, flag), p2, length);
}

int Cmd2_ReadTphStatus(uint32_t image, uint32_t length, uint32_t flag, uint8_t& status) {
    // Cleared before the read so that a value left from an earlier call cannot pass for a new
    // reply.
    status = 0;
    // Image and flag get a full byte each: image 1 with flag 2 gives 0x0201.
    return In(0x88, Pack({{image, 0, 8}, {flag, 8, 8}}), Low16(length),
              std::span<uint8_t>(&status, 1));
}

// These two settings use 0xD0 and 0xD1 because in this command set 0xC6 and 0xC7 are the option
// requests further down.
int Cmd2_WriteUseSensitivity(uint8_t value) { return Out(0xD0, value); }
int Cmd2_WriteSensitivity(uint8_t value) { return Out(0xD1, value); }

// Decodes big-endian words as Cmd1_ReadUserSensitivity does, but with its own request code and
// table size. A failed read leaves the table untouched.
int Cmd2_ReadUserSensitivity(uint32_t index,
                             std::array<uint32_t, kUserSensitivity8Entries>& table) {
    const auto r = Read<kUserSensitivity8Bytes>(0xD2, Low16(index));
    if (r.ok)
        for (size_t i = 0; i < table.size(); ++i) table[i] = r.be16(2 * i);
    return r.ok;
}

int Cmd2_ReqC7() { return Out(0xC7); }

// The reply goes through a local copy, so the caller's buffer changes only after a successful
// read.
int Cmd2_ReadOptionC6(std::span<uint8_t, kOptionC6Bytes> buffer) {
    const auto r = Read<kOptionC6Bytes>(0xC6);
    if (r.ok) std::copy(r.bytes.begin(), r.bytes.end(), buffer.begin());
    return r.ok;
}

int Cmd2_WriteUserSensitivity0(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return SendUserSensitivity(0xD7, a, b, c, d);
}

int Cmd2_WriteUserSensitivity1(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return SendUserSensitivity(0xD8, a, b, c, d);
}

int Cmd2_IrSensorCalibration(uint32_t a, uint32_t b) { return SendPair(0xD3, a, b); }
int Cmd2_PaperEject(uint8_t a, uint8_t b) { return Out(0x78, a, b); }
int Cmd2_WriteOptionC6(uint32_t value) { return SendValue(0xC6, value); }
int Cmd2_WriteOptionC6Pair(uint32_t a, uint32_t b) { return SendPair(0xC6, a, b); }
int Cmd2_WriteOptionC7Pair(uint32_t a, uint32_t b) { return SendPair(0xC7, a, b); }

int Cmd2_WriteTphOption(uint16_t value, uint16_t b, uint16_t flag) {
    // Bit 7 carries the flag, so value should fit in the seven bits below it. A value of 5 is sent
    // as 0x85 with the flag and as 0x05 without.
    return Out(0x8A, flag != 0 ? (value | 0x80) : (value & 0x7F), b);
}

}  // namespace tolmarix
