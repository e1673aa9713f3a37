// Status, identification, settings, motor, lamp, sheet and scan-start requests.
#include "device/command_set1.h"
#include "device/command_set_layouts.h"

namespace tolmarix {

using namespace request;

int Cmd1_ReadStatus(uint32_t& status) { return ReadWord32Always(0x51, status); }
int Cmd1_ReadScanStatus(uint32_t& status) { return ReadWord32Always(0x4F, status); }
int Cmd1_ReadIrSensorStatus(uint32_t& status) { return ReadWord32Always(0x49, status); }

// Asks 0x53 for four bytes where Cmd1_ReadFirmwareMajor reads a single byte. On failure major
// keeps its earlier value.
int Cmd1_ReadFirmwareMajor4(uint8_t& major) {
    // Bytes 1-3 of the reply are not used.
    const auto r = Read<4>(0x53);
    if (r.ok) major = r.bytes[0];
    return r.ok;
}

int Cmd1_ReadFirmwareMajor(uint8_t& major) { return ReadByteOnSuccess(0x53, major); }
int Cmd1_ReadFirmwareMinor(uint8_t& minor) { return ReadByteOnSuccess(0x50, minor); }
int Cmd1_ReadUsbSpeed(uint8_t& speed) { return ReadByteOnSuccess(0x54, speed); }

int Cmd1_WriteLineNumber(uint32_t lines) { return SendValue(0x62, lines); }

int Cmd1_ReadLineNumber(uint32_t& lines) { return ReadCountAlways(0x55, lines); }

int Cmd1_WritePixelDataSize(uint8_t code) { return Out(0x63, code); }

int Cmd1_ReadPixelDataSize(uint8_t& code) {
    return In(0x56, 0, 0, std::span<uint8_t>(&code, 1));
}

int Cmd1_WriteModel(uint32_t value) { return SendValue(0x74, value); }
int Cmd1_LoadDefaultSetting() { return Out(0x70); }
int Cmd1_SaveDefaultSetting() { return Out(0x71); }
int Cmd1_SaveCalibration() { return Out(0x76); }
int Cmd1_WriteDpi(uint32_t dpi) { return SendValue(0xB6, dpi); }
int Cmd1_WriteMargin(uint32_t a, uint32_t b) { return SendPair(0xB5, a, b); }
int Cmd1_WriteHDelay(uint32_t value) { return SendValue(0xBD, value); }
int Cmd1_WriteRDelay(uint32_t value) { return SendValue(0xBE, value); }
int Cmd1_WriteBDelay(uint32_t value) { return SendValue(0xC0, value); }
int Cmd1_WriteUseOption(uint32_t a, uint32_t b) { return SendPair(0xC5, a, b); }
int Cmd1_PreparePaper(uint32_t value) { return SendValue(0xC2, value); }
int Cmd1_CheckDevice() { return Out(0xC3); }

int Cmd1_MotorStart() { return Out(0x81); }
int Cmd1_MotorStop() { return Out(0x82); }
int Cmd1_MotorGo(uint32_t count) { return SendValue(0x80, count); }
// The low four bits are set whatever the caller passes, so only the high four bits of state make a
// difference: 0x00 is sent as 0x0F and 0x10 as 0x1F.
int Cmd1_SetLed(uint8_t state) { return Out(0x83, state | 0x0F); }
int Cmd1_Eject(uint8_t mode, uint8_t arg) { return Out(0x72, mode, arg); }

// Starting a scan is a read request, yet its two reply bytes are dropped and only success is
// reported. Cmd1_StartScanCount sends the same fields and hands that word to the caller.
int Cmd1_StartScan(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag) {
    return Read<2>(0x85, ScanFields(hold, side, flag), p2).ok;
}

int Cmd1_StartReadScan(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag, uint8_t sel) {
    // Bit 15 is set for this form of the start request and sel sits in bits 12-14, so sel = 2 adds
    // 0xA000. The scan fields are ORed in and have to leave those four bits clear.
    const uint16_t value = ScanFields(hold, side, flag) | Pack({{sel, 12, 3}, {1, 15, 1}});
    return Read<2>(0x85, value, p2).ok;
}

// The reply is one byte but status is 32 bits wide, so it is read into a local and widened. Status
// changes only on success.
int Cmd1_ReadScanEndStatus(uint32_t& status) {
    uint8_t b = 0;
    const int ok = ReadByteOnSuccess(0x88, b);
    if (ok) status = b;
    return ok;
}

// The count is big-endian and is stored even when the read fails, unlike in
// Cmd1_ReadScanEndStatus. Callers must check the result before using lines.
int Cmd1_ReadScanLines(uint32_t& lines) {
    const auto r = Read<2>(0x89);
    lines = r.be16();
    return r.ok;
}

// The one reply byte is discarded; the return value says only whether the request succeeded.
int Cmd1_ReadScanBlock(uint8_t side) { return Read<1>(0x87, side).ok; }

// Reads under 0xC3, the code that Cmd1_CheckDevice sends as a write.
int Cmd1_StartCalibrationScan(uint8_t mode, uint16_t& length) {
    return ReadWord16Always(0xC3, mode, 0, length);
}

int Cmd1_StartTphScan(uint8_t hold, uint8_t b, uint16_t c, uint8_t d, uint32_t e, uint16_t f,
                      uint32_t g) {
    // The bit order differs from the parameter order: b is bit 0 and hold is bit 1, followed by d
    // and e, then four bits of c and eight of g. With hold = 1, d = 1, c = 3, g = 2 and the others
    // 0, the value is 0x0236.
    const uint16_t value =
        Pack({{b, 0, 1}, {hold, 1, 1}, {d, 2, 1}, {e, 3, 1}, {c, 4, 4}, {g, 8, 8}});
    return Read<2>(0x8A, value, f).ok;
}

int Cmd1_StartScanCount(uint8_t hold, uint8_t side, uint16_t p2, uint8_t flag,
                        uint16_t& length) {
    return ReadWord16Always(0x85, ScanFields(hold, side, flag), p2, length);
}

// Only side is sent in the value here; Cmd2_StartScanSelectEx uses 0x86 with the full set of scan
// fields.
int Cmd1_StartScanSelect(uint8_t side, uint16_t& length) {
    return ReadWord16Always(0x86, side, 0, length);
}

int Cmd1_WriteScanWidth(uint32_t width) { return SendValue(0x73, width); }

int Cmd1_ReadScanWidth(uint32_t& width) { return ReadCountAlways(0xA0, width); }

int Cmd1_ReadBufferInfo(uint32_t& a, uint32_t& b) { return ReadPairAlways(0x59, a, b); }
int Cmd1_LoadFactorySetting() { return Out(0x75); }
int Cmd1_WriteTDelay(uint32_t value) { return SendValue(0xBF, value); }
// As in Cmd1_SetLed, the low four bits are forced on, so state has an effect only through its high
// four bits.
int Cmd1_SetLamp(uint8_t state) { return Out(0x84, state | 0x0F); }
int Cmd1_WriteHvTime(uint32_t a, uint32_t b) { return SendPair(0xE0, a, b); }
// Cmd1_WriteDensity writes the same code, 0xC4, with a single byte in place of this pair.
int Cmd1_WriteUseOptionOld(uint32_t a, uint32_t b) { return SendPair(0xC4, a, b); }
int Cmd1_Req95(uint8_t value) { return Out(0x95, value); }
int Cmd1_Req8E(uint8_t value) { return Out(0x8E, value); }
int Cmd1_Req8F(uint32_t value) { return SendValue(0x8F, value); }
int Cmd1_Req99(uint32_t value) { return SendValue(0x99, value); }

}  // namespace tolmarix
