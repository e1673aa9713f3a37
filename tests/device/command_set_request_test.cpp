// Every request function of both command sets, against the simulated firmware of its family:
// the requests the device receives (direction, code, wValue, wIndex, wLength) and the result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "device/command_set1.h"
#include "device/command_set2.h"
#include "support/firmware_fixture.h"

namespace tolmarix {
namespace {

using testing::Family;

// Runs each table row against simulated firmware and compares the control requests that reached
// the bus with those the row expects. A row joins a name, a device family, a call with fixed
// arguments, the expected requests and the result. The parameterised test attaches the family,
// makes the call, reduces the bus transcript to Sent values and compares them in order and number.
// The calls write into shared globals that no test examines, so reply contents play no part. Each
// command set has its own table, because the two pack some of the same codes differently.
struct Sent {
    uint8_t type;
    uint8_t code;
    uint16_t value;
    uint16_t index;
    uint16_t length;
    // Compares all five fields, so a right code with a wrong direction or length still fails. The
    // matcher in the test needs this operator.
    bool operator==(const Sent&) const = default;
};

// An expected request with a reply. 0xC0 is the USB request type of a vendor request to the device
// whose data comes back to the host. The length is worth checking because one code can be read at
// different sizes: 0x53 asks for 4 bytes in Cmd1_ReadFirmwareMajor4 and for 1 in
// Cmd1_ReadFirmwareMajor.
constexpr Sent In(uint8_t code, uint16_t value, uint16_t index, uint16_t length) {
    return {0xC0, code, value, index, length};
}
// An expected request without a data stage. 0x40 is the USB type of a vendor request from host to
// device, and the length is fixed at 0, so the arguments have to fit in the 32 bits of wValue and
// wIndex. That is why the 16 bytes of an AdcParamBlock go out as four requests. The defaults let a
// bare command be written as Out(0x81).
constexpr Sent Out(uint8_t code, uint16_t value = 0, uint16_t index = 0) {
    return {0x40, code, value, index, 0};
}

// GoogleTest finds this overload through the namespace of Sent and uses it in failure messages.
// Without it a mismatch would be shown as raw bytes. It has to stay in the same namespace as the
// type.
void PrintTo(const Sent& s, std::ostream* os) {
    // The longest text, an OUT request with a five-digit length, takes 50 characters and the
    // terminator, so it fits.
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%02X wValue 0x%04X wIndex 0x%04X wLength %u",
                  s.type == 0xC0 ? "IN" : "OUT", s.code, s.value, s.index, s.length);
    *os << text;
}

// One row of a table. The fields are filled by position, so their order here must match the order
// in the rows, and a new field belongs at the end with a default, as `result` has.
struct RequestCase {
    // Becomes the last part of the test name through CaseName, so it may hold only letters, digits
    // and underscores and must be unique within its table.
    const char* name;
    // Chooses the simulated firmware that answers. It matters for the result: a row expects 1 only
    // where that firmware accepts the request.
    Family family;
    // Runs inside the test body, after the device is attached. Building the table sends nothing.
    std::function<int()> call;
    // The complete list in sending order. An empty list states that the function refuses its
    // arguments before anything reaches the device, as Cmd1_WriteSerialChunk does with chunk 6.
    std::vector<Sent> sent;
    // 1 is success. A row gives 0 in two situations: nothing was sent, or the request went out and
    // the device refused it.
    int result = 1;
};

// Buffers the calls send or fill: bytes 0, 1, 2, ... in order.
std::array<uint8_t, 24> Serial24() {
    std::array<uint8_t, 24> b{};
    // Each byte equals its position, so the expected words can be read off directly. Chunk n
    // starts at byte 4n and the lower byte comes first: chunk 2 covers bytes 8 to 11 and gives
    // wValue 0x0908 and wIndex 0x0B0A. Its code is 0xB7 + 2 = 0xB9. Chunk 5 is the last one, since
    // 6 * 4 is already the full 24 bytes.
    std::iota(b.begin(), b.end(), 0);
    return b;
}
std::array<uint8_t, 16> Serial16() {
    // The same pattern for the short serial number. It has four chunks, so number 3 is the last
    // one sent (bytes 12 to 15, wValue 0x0D0C) and number 4 is refused.
    std::array<uint8_t, 16> b{};
    std::iota(b.begin(), b.end(), 0);
    return b;
}

// The twelve converter bytes are all different: the high digit is the group and the low digit the
// place in it, so a swapped byte shows at once. Within a group the first byte goes into the upper
// half of the word, the reverse of the serial chunks: 0x11, 0x12 gives wValue 0x1112. The last
// group holds speed 3400 in wValue, and brightness 0x80 over direction 1 as wIndex 0x8001.
AdcParamBlock SampleAdc() {
    return {0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x31, 0x32, 0x33, 0x34, 3400, 1, 0x80};
}

// The same scheme with a fourth group of converter bytes, so five requests in all. The direction
// is 3 here on purpose: only its bit 0 is sent, and wIndex is 0x8001, the same as for direction 1.
TriAdcParamBlock SampleTriAdc() {
    return {0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24, 0x31, 0x32,
            0x33, 0x34, 0x41, 0x42, 0x43, 0x44, 3400, 3, 0x80};
}

// Out-values the readers fill; their contents are not the point here.
uint8_t g_byte;
// These are globals because the lambdas in the tables capture nothing and run long after the table
// functions have returned. Several rows share one variable, so a value seen here depends on which
// test ran last.
uint16_t g_word16;
uint32_t g_word32, g_second;
// Two values each, for the rom and ram halves of the 8-byte reply to 0x5B.
std::array<uint32_t, 2> g_rom, g_ram;
// Sized for the longest replies in the tables, the 144 bytes of 0xE1 and 0xE3.
std::array<uint8_t, 144> g_bytes;
// 30 entries come from a 60-byte reply, so each is sent as 16 bits and widened to 32 in the
// caller's table.
std::array<uint32_t, 30> g_table30;
// The table of command set 2 is shorter: 8 entries from 16 bytes.
std::array<uint32_t, 8> g_table8;

// A view of the first N bytes of the shared buffer. N is part of the span's type, so a row such as
// Bytes<38>() states the reply size its reader takes. It can be at most 144, the size of g_bytes.
template <size_t N>
std::span<uint8_t, N> Bytes() {
    return std::span<uint8_t, N>(g_bytes.data(), N);
}

// Sixteen levels whose second byte is not zero, except in the first. Uncut, they would spill into
// the neighbouring level: level 1 is 0x0101, and levels 0 and 1 must still give wValue 0x0001, not
// 0x0101. Four levels fit in a request, which makes the four codes 0x12 to 0x15.
std::array<uint32_t, 16> LevelsWithHighBits() {
    std::array<uint32_t, 16> l{};
    for (uint32_t i = 0; i < 16; ++i) l[i] = 0x100 * i + i;  // only the low byte is sent
    return l;
}

// The rows of command set 1. The table is a static inside the function, built on the first call,
// so it is ready when the suite below asks for it during static initialisation, whatever the order
// of other globals. A row named with _cut passes arguments too wide for their field and shows
// which bits survive: a line count of 65536 + 100 arrives as 100. When a packing changes, the
// ordinary row and its _cut row both need a look, because the ordinary one often cannot tell a
// masked field from an unmasked one.
const std::vector<RequestCase>& CommandSet1Cases() {
    // Packing worked out for the crowded rows. StartScan puts its first argument in bit 1, the
    // second in bit 0 and the fourth from bit 2 up: 2, 3 and 0xFF give 0 + 1 + 0x3FC = 0x03FD.
    // StartReadScan adds bit 15 and the last argument from bit 12, so 2 gives 0xA000. TphPrintEx
    // keeps seven bits of the first argument, puts the flag in bit 7 and moves bits 16 to 23 of
    // the length into the upper byte: 1, 0x012345, 1 becomes 0x0181 and 0x2345. TphPrintA4 uses
    // bit 6 too, so its first argument keeps only six bits.
    static const std::vector<RequestCase> cases = {
        // Status and identification.
        {"ReadStatus", Family::Rk220, [] { return Cmd1_ReadStatus(g_word32); }, {In(0x51, 0, 0, 4)}},
        {"ReadScanStatus", Family::Colour, [] { return Cmd1_ReadScanStatus(g_word32); }, {In(0x4F, 0, 0, 4)}},
        {"ReadIrSensorStatus", Family::Rk220, [] { return Cmd1_ReadIrSensorStatus(g_word32); }, {In(0x49, 0, 0, 4)}},
        {"ReadFirmwareMajor4", Family::Rk220, [] { return Cmd1_ReadFirmwareMajor4(g_byte); }, {In(0x53, 0, 0, 4)}},
        {"ReadFirmwareMajor", Family::Rk350, [] { return Cmd1_ReadFirmwareMajor(g_byte); }, {In(0x53, 0, 0, 1)}},
        {"ReadFirmwareMinor", Family::Rk220, [] { return Cmd1_ReadFirmwareMinor(g_byte); }, {In(0x50, 0, 0, 1)}},
        {"ReadUsbSpeed", Family::Rk220, [] { return Cmd1_ReadUsbSpeed(g_byte); }, {In(0x54, 0, 0, 1)}},
        // Scan settings; a line count above 16 bits is cut.
        {"WriteLineNumber_cut", Family::Rk220, [] { return Cmd1_WriteLineNumber(65536 + 100); }, {Out(0x62, 100)}},
        {"ReadLineNumber", Family::Rk220, [] { return Cmd1_ReadLineNumber(g_word32); }, {In(0x55, 0, 0, 2)}},
        {"WritePixelDataSize", Family::Rk220, [] { return Cmd1_WritePixelDataSize(2); }, {Out(0x63, 2)}},
        {"ReadPixelDataSize", Family::Rk220, [] { return Cmd1_ReadPixelDataSize(g_byte); }, {In(0x56, 0, 0, 1)}},
        {"WriteModel", Family::Rk220, [] { return Cmd1_WriteModel(1); }, {Out(0x74, 1)}},
        {"LoadDefaultSetting", Family::Rk220, [] { return Cmd1_LoadDefaultSetting(); }, {Out(0x70)}},
        {"SaveDefaultSetting", Family::Rk220, [] { return Cmd1_SaveDefaultSetting(); }, {Out(0x71)}},
        {"SaveCalibration", Family::Rk220, [] { return Cmd1_SaveCalibration(); }, {Out(0x76)}},
        {"WriteDpi", Family::Rk220, [] { return Cmd1_WriteDpi(300); }, {Out(0xB6, 300)}},
        {"WriteMargin_cut", Family::Rk220, [] { return Cmd1_WriteMargin(0x12345, 7); }, {Out(0xB5, 0x2345, 7)}},
        {"WriteHDelay_cut", Family::Rk220, [] { return Cmd1_WriteHDelay(0x10020); }, {Out(0xBD, 0x20)}},
        {"WriteRDelay", Family::Colour, [] { return Cmd1_WriteRDelay(5); }, {Out(0xBE, 5)}},
        {"WriteBDelay", Family::Rk350, [] { return Cmd1_WriteBDelay(6); }, {Out(0xC0, 6)}},
        {"WriteUseOption", Family::Rk220, [] { return Cmd1_WriteUseOption(1, 2); }, {Out(0xC5, 1, 2)}},
        {"PreparePaper", Family::Rk220, [] { return Cmd1_PreparePaper(128); }, {Out(0xC2, 128)}},
        {"CheckDevice", Family::Rk220, [] { return Cmd1_CheckDevice(); }, {Out(0xC3)}},
        // Motor, lamp and sheet.
        {"MotorStart", Family::Rk220, [] { return Cmd1_MotorStart(); }, {Out(0x81)}},
        {"MotorStop", Family::Rk220, [] { return Cmd1_MotorStop(); }, {Out(0x82)}},
        {"MotorGo", Family::Colour, [] { return Cmd1_MotorGo(30); }, {Out(0x80, 30)}},
        {"SetLed_on", Family::Rk220, [] { return Cmd1_SetLed(0x30); }, {Out(0x83, 0x3F)}},
        {"SetLed_off", Family::Rk220, [] { return Cmd1_SetLed(0); }, {Out(0x83, 0x0F)}},
        {"Eject", Family::Rk220, [] { return Cmd1_Eject(1, 200); }, {Out(0x72, 1, 200)}},
        // Scan start and scan protocol.
        {"StartScan", Family::Rk220, [] { return Cmd1_StartScan(1, 1, 0, 1); }, {In(0x85, 0x0007, 0, 2)}},
        {"StartScan_cut", Family::Rk220, [] { return Cmd1_StartScan(2, 3, 0x1234, 0xFF); }, {In(0x85, 0x03FD, 0x1234, 2)}},
        {"StartReadScan", Family::Rk220, [] { return Cmd1_StartReadScan(0, 1, 0, 1, 2); }, {In(0x85, 0xA005, 0, 2)}},
        {"StartReadScan_cut", Family::Rk220, [] { return Cmd1_StartReadScan(1, 0, 5, 0, 9); }, {In(0x85, 0x9002, 5, 2)}},
        {"ReadScanEndStatus", Family::Rk220, [] { return Cmd1_ReadScanEndStatus(g_word32); }, {In(0x88, 0, 0, 1)}},
        {"ReadScanLines", Family::Rk220, [] { return Cmd1_ReadScanLines(g_word32); }, {In(0x89, 0, 0, 2)}},
        {"ReadScanBlock", Family::Rk220, [] { return Cmd1_ReadScanBlock(1); }, {In(0x87, 1, 0, 1)}},
        {"StartCalibrationScan", Family::Rk220, [] { return Cmd1_StartCalibrationScan(3, g_word16); }, {In(0xC3, 3, 0, 2)}},
        {"StartTphScan", Family::Rk350, [] { return Cmd1_StartTphScan(1, 0, 5, 1, 1, 300, 0x40); }, {In(0x8A, 0x405E, 300, 2)}},
        // b, hold, d and e keep one bit, c four, g eight: none reaches another field.
        {"StartTphScan_cut", Family::Rk350, [] { return Cmd1_StartTphScan(3, 2, 0x1F, 2, 2, 7, 0x1FF); }, {In(0x8A, 0xFFF2, 7, 2)}},
        {"StartScanCount", Family::Rk220, [] { return Cmd1_StartScanCount(0, 1, 9, 0, g_word16); }, {In(0x85, 1, 9, 2)}},
        {"StartScanSelect", Family::Rk220, [] { return Cmd1_StartScanSelect(1, g_word16); }, {In(0x86, 1, 0, 2)}},
        {"WriteScanWidth", Family::Rk220, [] { return Cmd1_WriteScanWidth(1728); }, {Out(0x73, 1728)}},
        {"ReadScanWidth", Family::Rk220, [] { return Cmd1_ReadScanWidth(g_word32); }, {In(0xA0, 0, 0, 2)}},
        {"ReadBufferInfo", Family::Rk220, [] { return Cmd1_ReadBufferInfo(g_word32, g_second); }, {In(0x59, 0, 0, 4)}},
        {"LoadFactorySetting", Family::Rk220, [] { return Cmd1_LoadFactorySetting(); }, {Out(0x75)}},
        {"WriteTDelay", Family::Rk220, [] { return Cmd1_WriteTDelay(9); }, {Out(0xBF, 9)}},
        {"SetLamp", Family::Rk220, [] { return Cmd1_SetLamp(0x30); }, {Out(0x84, 0x3F)}},
        {"WriteHvTime_cut", Family::Rk350, [] { return Cmd1_WriteHvTime(0x10001, 0x20002); }, {Out(0xE0, 1, 2)}},
        {"WriteUseOptionOld", Family::Rk220, [] { return Cmd1_WriteUseOptionOld(3, 4); }, {Out(0xC4, 3, 4)}},
        {"Req95", Family::Rk220, [] { return Cmd1_Req95(7); }, {Out(0x95, 7)}},
        {"Req8E", Family::Rk220, [] { return Cmd1_Req8E(8); }, {Out(0x8E, 8)}},
        {"Req8F_cut", Family::Rk220, [] { return Cmd1_Req8F(0x10009); }, {Out(0x8F, 9)}},
        {"Req99", Family::Rk220, [] { return Cmd1_Req99(10); }, {Out(0x99, 10)}},
        {"ReadAdcParamBlockOld", Family::Rk220, [] { AdcParamBlock b; return Cmd1_ReadAdcParamBlockOld(b); }, {In(0x52, 0, 0, 16)}},
        {"ReadAdcConfigByte", Family::Rk220, [] { return Cmd1_ReadAdcConfigByte(g_byte); }, {In(0x58, 0, 0, 1)}},
        {"WriteAdcParam8", Family::Rk220, [] { return Cmd1_WriteAdcParam8(1, 2, 3, 4); }, {Out(0x60, 0x0102, 0x0304)}},
        {"WriteMotorLed8", Family::Rk220, [] { return Cmd1_WriteMotorLed8(3400, 3, 255); }, {Out(0x61, 0x0D48, 0xFF01)}},
        {"WriteAdcConfigByte", Family::Rk220, [] { return Cmd1_WriteAdcConfigByte(9); }, {Out(0x64, 9)}},
        {"WriteAdcParamBlockOld", Family::Rk220, [] { return Cmd1_WriteAdcParamBlockOld(1, 2, 3, 4, 3400, 1, 0x80); },
         {Out(0x60, 0x0102, 0x0304), Out(0x61, 0x0D48, 0x8001)}},
        // Parameter blocks.
        {"WriteAdcParam0", Family::Rk220, [] { return Cmd1_WriteAdcParam0(0x12, 0x34, 0x56, 0x78); }, {Out(0x60, 0x1234, 0x5678)}},
        {"WriteAdcParam1", Family::Rk220, [] { return Cmd1_WriteAdcParam1(0x12, 0x34, 0x56, 0x78); }, {Out(0x61, 0x1234, 0x5678)}},
        {"WriteAdcConfig", Family::Rk220, [] { return Cmd1_WriteAdcConfig(1, 2, 3, 4); }, {Out(0x64, 0x0102, 0x0304)}},
        // Only bit 0 of the direction is sent.
        {"WriteMotorLed", Family::Rk220, [] { return Cmd1_WriteMotorLed(3400, 3, 255); }, {Out(0x65, 0x0D48, 0xFF01)}},
        {"ReadAdcParamBlock", Family::Rk220, [] { AdcParamBlock b; return Cmd1_ReadAdcParamBlock(b); }, {In(0x52, 0, 0, 16)}},
        {"WriteAdcParamBlock", Family::Rk220, [] { return Cmd1_WriteAdcParamBlock(SampleAdc()); },
         {Out(0x60, 0x1112, 0x1314), Out(0x61, 0x2122, 0x2324), Out(0x64, 0x3132, 0x3334), Out(0x65, 3400, 0x8001)}},
        {"ReadTriAdcParamBlock", Family::Rk350, [] { TriAdcParamBlock b; return Cmd1_ReadTriAdcParamBlock(b); }, {In(0xF0, 0, 0, 20)}},
        {"WriteTriAdcParamBlock", Family::Rk350, [] { return Cmd1_WriteTriAdcParamBlock(SampleTriAdc()); },
         {Out(0xF0, 0x1112, 0x1314), Out(0xF1, 0x2122, 0x2324), Out(0xF2, 0x3132, 0x3334), Out(0xF3, 0x4142, 0x4344),
          Out(0xF4, 3400, 0x8001)}},
        {"ReadColorConfigBlock", Family::Colour, [] { return Cmd1_ReadColorConfigBlock(Bytes<38>()); }, {In(0xF0, 0, 0, 38)}},
        // Print-image geometry and serial number.
        {"ReadPrintImageInfo", Family::Rk220, [] { return Cmd1_ReadPrintImageInfo(g_rom, g_ram); }, {In(0x5B, 0, 0, 8)}},
        {"ReadPrintImageInfo4", Family::Rk220, [] { return Cmd1_ReadPrintImageInfo4(g_word32, g_second); }, {In(0x5B, 0, 0, 4)}},
        {"WritePrintImageInfo_rom", Family::Rk350, [] { return Cmd1_WritePrintImageInfo(0, 24, 260); }, {Out(0x96, 0x8018, 260)}},
        {"WritePrintImageInfo_ram", Family::Rk350, [] { return Cmd1_WritePrintImageInfo(1, 24, 260); }, {Out(0x96, 0x0018, 260)}},
        {"WritePrintImageInfo_ram_bit15", Family::Rk350, [] { return Cmd1_WritePrintImageInfo(5, 0x8018, 2); }, {Out(0x96, 0x0018, 2)}},
        {"WritePrintImageInfoRaw_cut", Family::Rk220, [] { return Cmd1_WritePrintImageInfoRaw(24, 0x10064); }, {Out(0x96, 24, 100)}},
        {"ReadSerial", Family::Rk220, [] { return Cmd1_ReadSerial(Bytes<24>()); }, {In(0x45, 0, 0, 24)}},
        {"WriteSerialChunk_2", Family::Rk220, [] { return Cmd1_WriteSerialChunk(Serial24(), 2); }, {Out(0xB9, 0x0908, 0x0B0A)}},
        {"WriteSerialChunk_5", Family::Rk220, [] { return Cmd1_WriteSerialChunk(Serial24(), 5); }, {Out(0xBC, 0x1514, 0x1716)}},
        {"WriteSerialChunk_6", Family::Rk220, [] { return Cmd1_WriteSerialChunk(Serial24(), 6); }, {}, 0},
        {"ReadSerial16", Family::Rk220, [] { return Cmd1_ReadSerial16(Bytes<16>()); }, {In(0x45, 0, 0, 16)}},
        {"WriteSerialChunk16_3", Family::Rk220, [] { return Cmd1_WriteSerialChunk16(Serial16(), 3); }, {Out(0xBA, 0x0D0C, 0x0F0E)}},
        {"WriteSerialChunk16_4", Family::Rk220, [] { return Cmd1_WriteSerialChunk16(Serial16(), 4); }, {}, 0},
        {"Reset", Family::Rk220, [] { return Cmd1_Reset(); }, {Out(0x8D)}},
        // Device memory: 32-bit address split, count/selector split 14/2.
        {"SetFlashAddress", Family::Rk220, [] { return Cmd1_SetFlashAddress(0xB0010); }, {Out(0x91, 0x0010, 0x000B)}},
        {"BeginBufferWrite_rom", Family::Rk220, [] { return Cmd1_BeginBufferWrite(1, 6240); }, {Out(0x92, 6240, 0x4000)}},
        {"BeginBufferWrite_large", Family::Rk220, [] { return Cmd1_BeginBufferWrite(0, 0xA0000); }, {Out(0x92, 0, 0x000A)}},
        {"BeginBufferWrite_shading", Family::Rk220, [] { return Cmd1_BeginBufferWrite(3, 55296); }, {Out(0x92, 55296, 0xC000)}},
        {"BeginBufferWrite_selector_cut", Family::Rk220, [] { return Cmd1_BeginBufferWrite(4, 16); }, {Out(0x92, 16, 0)}},
        {"BeginBufferRead", Family::Rk220, [] { return Cmd1_BeginBufferRead(1, 6240); }, {Out(0x9A, 6240, 0x4000)}},
        {"BufferToFlash", Family::Rk220, [] { return Cmd1_BufferToFlash(0, 0x50000); }, {Out(0x97, 0, 0x0005)}},
        {"FlashToBuffer", Family::Rk220, [] { return Cmd1_FlashToBuffer(1, 6240); }, {Out(0xB4, 6240, 0x4000)}},
        {"SetDataLength", Family::Rk220, [] { return Cmd1_SetDataLength(0x50000); }, {Out(0xB1, 0, 0x0005)}},
        {"SetDataLength_cut", Family::Rk220, [] { return Cmd1_SetDataLength(0xFFFFFFFF); }, {Out(0xB1, 0xFFFF, 0x3FFF)}},
        {"EraseFlash", Family::Rk220, [] { return Cmd1_EraseFlash(); }, {Out(0x94)}},
        {"FinishUpdate", Family::Rk220, [] { return Cmd1_FinishUpdate(); }, {Out(0x98)}},
        {"SetFirmwareLength", Family::Rk220, [] { return Cmd1_SetFirmwareLength(0x12345678); }, {Out(0xC1, 0x5678, 0x1234)}},
        // Nothing was programmed, so the device refuses the check value.
        {"ReadFirmwareChecksum", Family::Rk220, [] { return Cmd1_ReadFirmwareChecksum(0x44332211); }, {In(0xC2, 0x2211, 0x4433, 4)}, 0},
        {"ReadBufferChecksum", Family::Rk220, [] { return Cmd1_ReadBufferChecksum(1, 6240, g_word32); }, {In(0x43, 6240, 0x4000, 4)}},
        // Print head.
        {"TphMove", Family::Rk220, [] { return Cmd1_TphMove(); }, {Out(0x87)}},
        {"TphMoveDir_cut", Family::Rk350, [] { return Cmd1_TphMoveDir(3); }, {Out(0x87, 1)}},
        {"TphPrint", Family::Colour, [] { return Cmd1_TphPrint(1, 300); }, {Out(0x88, 1, 300)}},
        {"TphPrint_cut", Family::Colour, [] { return Cmd1_TphPrint(0x10001, 0x10005); }, {Out(0x88, 1, 5)}},
        {"TphPrintEx", Family::Rk220, [] { return Cmd1_TphPrintEx(1, 0x012345, 1); }, {Out(0x88, 0x0181, 0x2345)}},
        {"TphPrintEx_cut", Family::Rk220, [] { return Cmd1_TphPrintEx(0x81, 0x01FF0000, 2); }, {Out(0x88, 0xFF01, 0)}},
        {"TphPrintDir", Family::Rk350, [] { return Cmd1_TphPrintDir(1, 300, 1); }, {Out(0x88, 0x0081, 300)}},
        {"TphPrintDir_cut", Family::Rk350, [] { return Cmd1_TphPrintDir(2, 0x10000 + 300, 2); }, {Out(0x88, 0x0002, 300)}},
        {"TphPrintA4", Family::Rk350, [] { return Cmd1_TphPrintA4(1, 500, 1, 1); }, {Out(0x88, 0x00C1, 500)}},
        {"TphPrintA4_cut", Family::Rk350, [] { return Cmd1_TphPrintA4(0x41, 5, 2, 2); }, {Out(0x88, 0x0001, 5)}},
        {"WriteTphMoveSpeed", Family::Rk220, [] { return Cmd1_WriteTphMoveSpeed(3, 2); }, {Out(0x9B, 3, 2)}},
        {"ReadTphMoveSpeed", Family::Rk220, [] { return Cmd1_ReadTphMoveSpeed(g_word32, g_second); }, {In(0x5C, 0, 0, 4)}},
        {"TphUp", Family::Rk220, [] { return Cmd1_TphUp(); }, {Out(0x8B)}},
        {"TphDown", Family::Rk220, [] { return Cmd1_TphDown(); }, {Out(0x8C)}},
        {"WriteDensity", Family::Rk220, [] { return Cmd1_WriteDensity(127); }, {Out(0xC4, 127)}},
        {"ReadDensity", Family::Rk220, [] { return Cmd1_ReadDensity(g_byte); }, {In(0xC4, 0, 0, 1)}},
        // Three-channel and colour parameters.
        {"WriteAdcParamCh0", Family::Colour, [] { return Cmd1_WriteAdcParamCh0(1, 2, 3, 4); }, {Out(0xF0, 0x0102, 0x0304)}},
        {"WriteAdcParamCh1", Family::Colour, [] { return Cmd1_WriteAdcParamCh1(1, 2, 3, 4); }, {Out(0xF1, 0x0102, 0x0304)}},
        {"WriteAdcParamCh2", Family::Rk350, [] { return Cmd1_WriteAdcParamCh2(1, 2, 3, 4); }, {Out(0xF2, 0x0102, 0x0304)}},
        {"WriteAdcParamCh0Side1", Family::Colour, [] { return Cmd1_WriteAdcParamCh0Side1(1, 2, 3, 4); }, {Out(0xF8, 0x0102, 0x0304)}},
        {"WriteAdcParamCh1Side1", Family::Colour, [] { return Cmd1_WriteAdcParamCh1Side1(1, 2, 3, 4); }, {Out(0xF9, 0x0102, 0x0304)}},
        {"WriteAdcParamCh2Side1", Family::Colour, [] { return Cmd1_WriteAdcParamCh2Side1(1, 2, 3, 4); }, {Out(0xFA, 0x0102, 0x0304)}},
        {"WriteAdcConfig3", Family::Rk350, [] { return Cmd1_WriteAdcConfig3(1, 2, 3, 4); }, {Out(0xF3, 0x0102, 0x0304)}},
        {"WriteThresholdColor", Family::Colour, [] { return Cmd1_WriteThresholdColor(1, 10, 20, 30); }, {Out(0xF3, 0x010A, 0x141E)}},
        {"WriteMotorLed3", Family::Rk350, [] { return Cmd1_WriteMotorLed3(3400, 3, 255); }, {Out(0xF4, 0x0D48, 0xFF01)}},
        {"WriteColorLedSide0", Family::Colour, [] { return Cmd1_WriteColorLedSide0(1, 2, 3); }, {Out(0xF6, 0x0102, 3)}},
        {"WriteColorLedSide1", Family::Colour, [] { return Cmd1_WriteColorLedSide1(1, 2, 3); }, {Out(0xF7, 0x0102, 3)}},
        // Scan colour, eject and sleep.
        {"WriteScanColor", Family::Colour, [] { return Cmd1_WriteScanColor(4); }, {Out(0xCA, 4)}},
        {"ReadScanColor", Family::Colour, [] { return Cmd1_ReadScanColor(g_byte); }, {In(0xCA, 0, 0, 1)}},
        {"WriteScanEjectSpeedDir", Family::Colour, [] { return Cmd1_WriteScanEjectSpeedDir(5, 1, 1); }, {Out(0xF5, 5, 3)}},
        // b keeps one bit, so it cannot set a's.
        {"WriteScanEjectSpeedDir_cut", Family::Rk350, [] { return Cmd1_WriteScanEjectSpeedDir(0x10005, 0x8001, 2); }, {Out(0xF5, 5, 2)}},
        {"WriteHoldEjectSleepTime", Family::Colour, [] { return Cmd1_WriteHoldEjectSleepTime(1000); }, {Out(0xFB, 1000)}},
        {"WriteEjectLength_cut", Family::Rk350, [] { return Cmd1_WriteEjectLength(1, 0x10200); }, {Out(0xF6, 1, 0x0200)}},
        {"DcMotorCalibration", Family::Rk350, [] { return Cmd1_DcMotorCalibration(); }, {Out(0xFF)}},
        // USB check.
        {"WriteUsbCheckOption", Family::Colour, [] { return Cmd1_WriteUsbCheckOption(1, 0); }, {Out(0x30, 1, 0)}},
        {"SendUsbCheck", Family::Colour, [] { return Cmd1_SendUsbCheck(kUsbCheckValue0, kUsbCheckValue1); },
         {Out(0x31, kUsbCheckValue0, kUsbCheckValue1)}},
        {"EndUsbCheck", Family::Colour, [] { return Cmd1_EndUsbCheck(); }, {Out(0x32)}},
        // Infrared sensitivity: b goes to the low nibble, c to bits 4-7.
        {"WriteUseSensitivity", Family::Rk220, [] { return Cmd1_WriteUseSensitivity(1); }, {Out(0xC6, 1)}},
        {"WriteSensitivity", Family::Rk220, [] { return Cmd1_WriteSensitivity(2); }, {Out(0xC7, 2)}},
        {"WriteUserSensitivity0", Family::Rk220, [] { return Cmd1_WriteUserSensitivity0(0x1AB, 0x12, 0x34, 0x7FF); }, {Out(0xC8, 0xAB42, 0x3FF)}},
        {"WriteUserSensitivity1", Family::Rk220, [] { return Cmd1_WriteUserSensitivity1(0x1AB, 0x12, 0x34, 0x7FF); }, {Out(0xCA, 0xAB42, 0x3FF)}},
        {"ReadUserSensitivity", Family::Rk220, [] { return Cmd1_ReadUserSensitivity(3, g_table30); }, {In(0xC8, 3, 0, 60)}},
        {"IrSensorCalibration", Family::Rk220, [] { return Cmd1_IrSensorCalibration(100, 1); }, {Out(0xC9, 100, 1)}},
        // Grey options and shading levels.
        {"WriteGrayOption", Family::Rk220, [] { return Cmd1_WriteGrayOption(2, 0x40, 0x50); }, {Out(0x10, 0x4050, 2)}},
        {"ReadGrayOption", Family::Rk220, [] { return Cmd1_ReadGrayOption(Bytes<9>()); }, {In(0x10, 0, 0, 9)}},
        {"StartGrayCalibration", Family::Rk220, [] { return Cmd1_StartGrayCalibration(1, 1, 22); }, {Out(0x11, 0x90, 22)}},
        {"StartGrayCalibration_mode_cut", Family::Rk220, [] { return Cmd1_StartGrayCalibration(0, 9, 1); }, {Out(0x11, 0x10, 1)}},
        {"ReadGrayCalibration", Family::Rk220, [] { return Cmd1_ReadGrayCalibration(Bytes<16>()); }, {In(0x11, 0, 0, 16)}},
        {"WriteGrayTable", Family::Rk220, [] { return Cmd1_WriteGrayTable(LevelsWithHighBits()); },
         {Out(0x12, 0x0001, 0x0203), Out(0x13, 0x0405, 0x0607), Out(0x14, 0x0809, 0x0A0B), Out(0x15, 0x0C0D, 0x0E0F)}},
        // Tables.
        {"ReadTableE0", Family::Rk350, [] { return Cmd1_ReadTableE0(Bytes<44>()); }, {In(0xE0, 0, 0, 44)}},
        {"ReadTableE1", Family::Rk350, [] { return Cmd1_ReadTableE1(Bytes<144>()); }, {In(0xE1, 0, 0, 144)}},
        {"WriteTableSelect", Family::Rk350, [] { return Cmd1_WriteTableSelect(2); }, {Out(0xE1, 2)}},
        {"ReadTableE2", Family::Rk350, [] { return Cmd1_ReadTableE2(Bytes<44>()); }, {In(0xE2, 0, 0, 44)}},
        {"ReadTableE3", Family::Rk350, [] { return Cmd1_ReadTableE3(Bytes<144>()); }, {In(0xE3, 0, 0, 144)}},
    };
    // A code alone does not identify a request in these rows. Direction matters: 0xC3 is
    // CheckDevice as OUT and StartCalibrationScan as IN, and 0x88 prints as OUT but reads the scan
    // end status as IN. The family matters too: IN 0xF0 returns 20 bytes on Rk350 and 38 on
    // Colour, and OUT 0xF6 sets a lamp group on Colour but the eject length on Rk350. Moving a row
    // to another family can therefore change its meaning. The static outlives every caller, so
    // returning a reference is enough.
    return cases;
}

// The rows of command set 2, in three groups: requests equal to command set 1, the same codes with
// another encoding, and codes used here in their own way. The second group needs the most care
// when code is shared between the sets. SetLed(0) sends 0 here but 0x0F in set 1, which adds the
// low four bits. The infrared status is read with 1 byte here and with 4 there.
// StartCalibrationScan goes out as 0x85 with two fixed words, and its argument 3 appears in
// neither, while set 1 sends it as wValue of 0xC3.
const std::vector<RequestCase>& CommandSet2Cases() {
    constexpr Family S = Family::Set2;
    // Here the selector takes the top three bits of wIndex and the count the lower 13, where set 1
    // splits 2 and 14. Selector 1 is therefore 0x2000 and not 0x4000, and selector 4, lost in set
    // 1, arrives as 0x8000. FlashToBuffer(2, 0x20000) combines both parts: 2 << 13 is 0x4000, the
    // count's upper half is 2, and wIndex is 0x4002. A full 32-bit count in SetDataLength keeps
    // 0x1FFF instead of 0x3FFF. Using the packing of the other set would name a wrong selector for
    // the same call.
    static const std::vector<RequestCase> cases = {
        // The same as command set 1.
        {"ReadStatus", S, [] { return Cmd2_ReadStatus(g_word32); }, {In(0x51, 0, 0, 4)}},
        {"ReadAdcParamBlock", S, [] { AdcParamBlock b; return Cmd2_ReadAdcParamBlock(b); }, {In(0x52, 0, 0, 16)}},
        {"ReadFirmwareMajor", S, [] { return Cmd2_ReadFirmwareMajor(g_byte); }, {In(0x53, 0, 0, 1)}},
        {"ReadFirmwareMajorB", S, [] { return Cmd2_ReadFirmwareMajorB(g_byte); }, {In(0x53, 0, 0, 1)}},
        {"ReadFirmwareMinor", S, [] { return Cmd2_ReadFirmwareMinor(g_byte); }, {In(0x50, 0, 0, 1)}},
        {"ReadUsbSpeed", S, [] { return Cmd2_ReadUsbSpeed(g_byte); }, {In(0x54, 0, 0, 1)}},
        {"ReadLineNumber", S, [] { return Cmd2_ReadLineNumber(g_word32); }, {In(0x55, 0, 0, 2)}},
        {"ReadPixelDataSize", S, [] { return Cmd2_ReadPixelDataSize(g_byte); }, {In(0x56, 0, 0, 1)}},
        {"WriteAdcParam0", S, [] { return Cmd2_WriteAdcParam0(1, 2, 3, 4); }, {Out(0x60, 0x0102, 0x0304)}},
        {"WriteAdcParam1", S, [] { return Cmd2_WriteAdcParam1(1, 2, 3, 4); }, {Out(0x61, 0x0102, 0x0304)}},
        {"WriteAdcConfig", S, [] { return Cmd2_WriteAdcConfig(1, 2, 3, 4); }, {Out(0x64, 0x0102, 0x0304)}},
        {"WriteMotorLed", S, [] { return Cmd2_WriteMotorLed(3400, 3, 255); }, {Out(0x65, 0x0D48, 0xFF01)}},
        {"WriteAdcParamBlock", S, [] { return Cmd2_WriteAdcParamBlock(SampleAdc()); },
         {Out(0x60, 0x1112, 0x1314), Out(0x61, 0x2122, 0x2324), Out(0x64, 0x3132, 0x3334), Out(0x65, 3400, 0x8001)}},
        {"WriteLineNumber", S, [] { return Cmd2_WriteLineNumber(0x10000 + 864); }, {Out(0x62, 864)}},
        {"WritePixelDataSize", S, [] { return Cmd2_WritePixelDataSize(0); }, {Out(0x63, 0)}},
        {"WriteModel", S, [] { return Cmd2_WriteModel(0); }, {Out(0x74, 0)}},
        {"LoadDefaultSetting", S, [] { return Cmd2_LoadDefaultSetting(); }, {Out(0x70)}},
        {"SaveDefaultSetting", S, [] { return Cmd2_SaveDefaultSetting(); }, {Out(0x71)}},
        {"SaveCalibration", S, [] { return Cmd2_SaveCalibration(); }, {Out(0x76)}},
        {"MotorStart", S, [] { return Cmd2_MotorStart(); }, {Out(0x81)}},
        {"MotorStop", S, [] { return Cmd2_MotorStop(); }, {Out(0x82)}},
        {"Eject", S, [] { return Cmd2_Eject(0, 5); }, {Out(0x72, 0, 5)}},
        {"StartScan", S, [] { return Cmd2_StartScan(1, 1, 3, 1, g_word16); }, {In(0x85, 7, 3, 2)}},
        {"StartScanSide", S, [] { return Cmd2_StartScanSide(1, g_word16); }, {In(0x86, 1, 0, 2)}},
        {"TphMove", S, [] { return Cmd2_TphMove(); }, {Out(0x87)}},
        {"TphPrint", S, [] { return Cmd2_TphPrint(1, 300); }, {Out(0x88, 1, 300)}},
        {"TphPrintEx", S, [] { return Cmd2_TphPrintEx(1, 300, 1); }, {Out(0x88, 0x81, 300)}},
        {"WritePrintImageInfoRaw", S, [] { return Cmd2_WritePrintImageInfoRaw(24, 100); }, {Out(0x96, 24, 100)}},
        {"WritePrintImageInfo", S, [] { return Cmd2_WritePrintImageInfo(0, 24, 260); }, {Out(0x96, 0x8018, 260)}},
        {"WritePrintImageInfoB", S, [] { return Cmd2_WritePrintImageInfoB(1, 24, 260); }, {Out(0x96, 0x0018, 260)}},
        {"WriteTphMoveSpeed", S, [] { return Cmd2_WriteTphMoveSpeed(3, 2); }, {Out(0x9B, 3, 2)}},
        {"SetFlashAddress", S, [] { return Cmd2_SetFlashAddress(0xB0010); }, {Out(0x91, 0x0010, 0x000B)}},
        {"EraseFlash", S, [] { return Cmd2_EraseFlash(); }, {Out(0x94)}},
        {"FinishUpdate", S, [] { return Cmd2_FinishUpdate(); }, {Out(0x98)}},
        {"ReadPrintImageInfo", S, [] { return Cmd2_ReadPrintImageInfo(g_rom, g_ram); }, {In(0x5B, 0, 0, 8)}},
        {"ReadPrintImageInfo4", S, [] { return Cmd2_ReadPrintImageInfo4(g_word32, g_second); }, {In(0x5B, 0, 0, 4)}},
        {"ReadSerial", S, [] { return Cmd2_ReadSerial(Bytes<24>()); }, {In(0x45, 0, 0, 24)}},
        {"WriteSerialChunk", S, [] { return Cmd2_WriteSerialChunk(Serial24(), 0); }, {Out(0xB7, 0x0100, 0x0302)}},
        {"TphUp", S, [] { return Cmd2_TphUp(); }, {Out(0x8B)}},
        {"TphDown", S, [] { return Cmd2_TphDown(); }, {Out(0x8C)}},
        {"Reset", S, [] { return Cmd2_Reset(); }, {Out(0x8D)}},
        {"WriteMargin", S, [] { return Cmd2_WriteMargin(1, 2); }, {Out(0xB5, 1, 2)}},
        {"WriteDpi", S, [] { return Cmd2_WriteDpi(200); }, {Out(0xB6, 200)}},
        {"WriteHDelay", S, [] { return Cmd2_WriteHDelay(3); }, {Out(0xBD, 3)}},
        {"WriteRDelay", S, [] { return Cmd2_WriteRDelay(4); }, {Out(0xBE, 4)}},
        {"WriteBDelay", S, [] { return Cmd2_WriteBDelay(5); }, {Out(0xC0, 5)}},
        // IN 0x43 keeps the 14/2 split of command set 1.
        {"ReadBufferChecksum", S, [] { return Cmd2_ReadBufferChecksum(1, 6240, g_word32); }, {In(0x43, 6240, 0x4000, 4)}},
        {"CheckDevice", S, [] { return Cmd2_CheckDevice(); }, {Out(0xC3)}},
        {"WriteDensity", S, [] { return Cmd2_WriteDensity(100); }, {Out(0xC4, 100)}},
        {"ReadDensity", S, [] { return Cmd2_ReadDensity(g_byte); }, {In(0xC4, 0, 0, 1)}},
        {"SetFirmwareLength", S, [] { return Cmd2_SetFirmwareLength(0x12345); }, {Out(0xC1, 0x2345, 1)}},
        {"ReadFirmwareChecksum", S, [] { return Cmd2_ReadFirmwareChecksum(0); }, {In(0xC2, 0, 0, 4)}},
        {"WriteUseOption", S, [] { return Cmd2_WriteUseOption(1, 2); }, {Out(0xC5, 1, 2)}},
        {"WriteUseOptionB", S, [] { return Cmd2_WriteUseOptionB(3, 4); }, {Out(0xC5, 3, 4)}},
        {"ReadScanWidth", S, [] { return Cmd2_ReadScanWidth(g_word32); }, {In(0xA0, 0, 0, 2)}},
        {"WriteScanWidth", S, [] { return Cmd2_WriteScanWidth(864); }, {Out(0x73, 864)}},
        {"ReadBufferInfo", S, [] { return Cmd2_ReadBufferInfo(g_word32, g_second); }, {In(0x59, 0, 0, 4)}},
        {"MotorGo", S, [] { return Cmd2_MotorGo(30); }, {Out(0x80, 30)}},
        {"Req95", S, [] { return Cmd2_Req95(1); }, {Out(0x95, 1)}},
        {"Req8E", S, [] { return Cmd2_Req8E(2); }, {Out(0x8E, 2)}},
        {"Req8F", S, [] { return Cmd2_Req8F(3); }, {Out(0x8F, 3)}},
        {"Req99", S, [] { return Cmd2_Req99(4); }, {Out(0x99, 4)}},
        {"WriteTDelay", S, [] { return Cmd2_WriteTDelay(6); }, {Out(0xBF, 6)}},
        {"LoadFactorySetting", S, [] { return Cmd2_LoadFactorySetting(); }, {Out(0x75)}},
        {"WriteHvTime", S, [] { return Cmd2_WriteHvTime(7, 8); }, {Out(0xE0, 7, 8)}},
        {"ReadTphMoveSpeed", S, [] { return Cmd2_ReadTphMoveSpeed(g_word32, g_second); }, {In(0x5C, 0, 0, 4)}},
        {"ReadSerial16", S, [] { return Cmd2_ReadSerial16(Bytes<16>()); }, {In(0x45, 0, 0, 16)}},
        {"WriteSerialChunk16", S, [] { return Cmd2_WriteSerialChunk16(Serial16(), 1); }, {Out(0xB8, 0x0504, 0x0706)}},
        // The same codes, other encodings.
        {"SetLed", S, [] { return Cmd2_SetLed(0x10); }, {Out(0x83, 0x10)}},
        {"SetLed_off", S, [] { return Cmd2_SetLed(0); }, {Out(0x83, 0)}},
        {"SetLamp", S, [] { return Cmd2_SetLamp(0x30); }, {Out(0x84, 0x30)}},
        {"BeginBufferWrite_rom", S, [] { return Cmd2_BeginBufferWrite(1, 6240); }, {Out(0x92, 6240, 0x2000)}},
        {"BeginBufferWrite_large", S, [] { return Cmd2_BeginBufferWrite(0, 0xA0000); }, {Out(0x92, 0, 0x000A)}},
        {"BeginBufferWrite_selector4", S, [] { return Cmd2_BeginBufferWrite(4, 16); }, {Out(0x92, 16, 0x8000)}},
        {"BeginBufferRead", S, [] { return Cmd2_BeginBufferRead(1, 6240); }, {Out(0x9A, 6240, 0x2000)}},
        // A count beyond the device's flash: sent cut to its fields, refused by the device.
        {"BufferToFlash_cut", S, [] { return Cmd2_BufferToFlash(0xF, 0xFFFFFFFF); }, {Out(0x97, 0xFFFF, 0xFFFF)}, 0},
        {"FlashToBuffer", S, [] { return Cmd2_FlashToBuffer(2, 0x20000); }, {Out(0xB4, 0, 0x4002)}},
        {"SetDataLength_cut", S, [] { return Cmd2_SetDataLength(0xFFFFFFFF); }, {Out(0xB1, 0xFFFF, 0x1FFF)}},
        {"PreparePaper", S, [] { return Cmd2_PreparePaper(); }, {Out(0xC2, 0)}},
        {"StartCalibrationScan", S, [] { return Cmd2_StartCalibrationScan(3, g_word16); }, {In(0x85, 0xAAAA, 0x5555, 2)}},
        {"ReadIrSensorStatus", S, [] { return Cmd2_ReadIrSensorStatus(g_word32); }, {In(0x49, 0, 0, 1)}},
        {"StartScanSelectEx", S, [] { return Cmd2_StartScanSelectEx(1, 0, 4, 1, g_word16); }, {In(0x86, 6, 4, 2)}},
        {"StartScanSelectExB", S, [] { return Cmd2_StartScanSelectExB(0, 1, 0, 0, g_word16); }, {In(0x86, 1, 0, 2)}},
        {"ReadTphStatus", S, [] { return Cmd2_ReadTphStatus(1, 300, 1, g_byte); }, {In(0x88, 0x0101, 300, 1)}},
        {"ReadTphStatus_cut", S, [] { return Cmd2_ReadTphStatus(0x1FF, 0x10005, 0x102, g_byte); }, {In(0x88, 0x02FF, 5, 1)}},
        // Only in command set 2.
        {"WriteUseSensitivity", S, [] { return Cmd2_WriteUseSensitivity(0); }, {Out(0xD0, 0)}},
        {"WriteSensitivity", S, [] { return Cmd2_WriteSensitivity(3); }, {Out(0xD1, 3)}},
        {"ReadUserSensitivity", S, [] { return Cmd2_ReadUserSensitivity(0, g_table8); }, {In(0xD2, 0, 0, 16)}},
        {"ReqC7", S, [] { return Cmd2_ReqC7(); }, {Out(0xC7)}},
        {"ReadOptionC6", S, [] { return Cmd2_ReadOptionC6(Bytes<10>()); }, {In(0xC6, 0, 0, 10)}},
        {"WriteUserSensitivity0", S, [] { return Cmd2_WriteUserSensitivity0(0x1AB, 0x12, 0x34, 0x7FF); }, {Out(0xD7, 0xAB42, 0x3FF)}},
        {"WriteUserSensitivity1", S, [] { return Cmd2_WriteUserSensitivity1(1, 2, 3, 4); }, {Out(0xD8, 0x0132, 4)}},
        {"IrSensorCalibration", S, [] { return Cmd2_IrSensorCalibration(1, 2); }, {Out(0xD3, 1, 2)}},
        {"PaperEject", S, [] { return Cmd2_PaperEject(1, 2); }, {Out(0x78, 1, 2)}},
        {"WriteOptionC6", S, [] { return Cmd2_WriteOptionC6(0x10005); }, {Out(0xC6, 5)}},
        {"WriteOptionC6Pair", S, [] { return Cmd2_WriteOptionC6Pair(1, 2); }, {Out(0xC6, 1, 2)}},
        {"WriteOptionC7Pair", S, [] { return Cmd2_WriteOptionC7Pair(3, 4); }, {Out(0xC7, 3, 4)}},
        {"WriteTphOption_flag", S, [] { return Cmd2_WriteTphOption(0x105, 9, 1); }, {Out(0x8A, 0x185, 9)}},
        {"WriteTphOption_no_flag", S, [] { return Cmd2_WriteTphOption(0x1FF, 9, 0); }, {Out(0x8A, 0x7F, 9)}},
    };
    // Two rows near the end pack unevenly. ReadTphStatus puts the low byte of the third argument
    // above the low byte of the first, so 0x1FF and 0x102 give 0x02FF. WriteTphOption depends on
    // its flag: with 1 it sets bit 7 and keeps the bits above it (0x105 becomes 0x185), and with 0
    // it keeps only the low seven bits (0x1FF becomes 0x7F). The sensitivity writers pack as in
    // set 1 but under the codes 0xD7 and 0xD8: 1, 2, 3 gives 0x0132, with the third argument above
    // the second.
    return cases;
}

// Shows a row by its name in failure messages and test listings. The struct holds a std::function
// and vectors, whose bytes would tell a reader nothing.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// Joins the firmware fixture with the row as parameter, which TEST_P requires. GoogleTest builds a
// new fixture object for each row, so the bus of one row does not carry over to the next.
class CommandSetRequestTest : public testing::FirmwareTest,
                              public ::testing::WithParamInterface<RequestCase> {};

// The result and the requests are checked separately, so a function that sends the right request
// but reports it wrongly fails just as one that sends a wrong request and returns 1.
TEST_P(CommandSetRequestTest, SendsTheRequestItsLayoutGives) {
    // Has to come before the call, which needs a device to talk to. It adds nothing to the list
    // compared below: rows with an empty list could not pass otherwise.
    Attach(GetParam().family);
    // EXPECT rather than ASSERT: after a wrong result the requests are still compared, and they
    // usually show the cause.
    EXPECT_EQ(GetParam().call(), GetParam().result);
    std::vector<Sent> sent;
    // Keeps the five setup fields and drops whatever else the bus records. A refused request is in
    // the transcript too, which is how rows with result 0 can still list one.
    for (const auto& r : bus.requests())
        sent.push_back({r.request_type, r.request, r.value, r.index, r.length});
    // Order and number must both match, so a repeated, extra or missing request fails. For the
    // block writers this also fixes the order of the groups, 0x60, 0x61, 0x64, 0x65.
    EXPECT_THAT(sent, ::testing::ElementsAreArray(GetParam().sent));
}

// Without this function GoogleTest would number the rows, and inserting one would rename all that
// follow. With it a single row can be run by name through the test filter.
std::string CaseName(const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; }

// Each table becomes its own suite, and the prefix keeps names apart that occur in both, such as
// ReadStatus. ValuesIn copies the rows, so the tests do not refer back to the table.
INSTANTIATE_TEST_SUITE_P(CommandSet1, CommandSetRequestTest,
                         ::testing::ValuesIn(CommandSet1Cases()), CaseName);
// Set 2 runs through the same test body, so a change to the comparison applies to both tables. Its
// rows all use Family::Set2.
INSTANTIATE_TEST_SUITE_P(CommandSet2, CommandSetRequestTest,
                         ::testing::ValuesIn(CommandSet2Cases()), CaseName);

}  // namespace
}  // namespace tolmarix
