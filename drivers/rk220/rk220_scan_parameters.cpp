#include "drivers/rk220/rk220_scan_parameters.h"

#include "core/connection_state.h"
#include "core/status_helpers.h"
#include "device/command_set1.h"
#include "device/device_memory.h"
#include "device/usb_link.h"
#include "drivers/rk220/rk220_adc.h"

namespace tolmarix::rk220 {

int RK220_VQ_SetPixelDataSize(uint32_t bits, Rk220State& s) {
    const uint8_t code = PixelCodeForBits(bits);
    if (Cmd1_WritePixelDataSize(code) != 1) return TOLMARIX_DEVICE_ERROR;
    s.pixel_format = code;
    return TOLMARIX_OK;
}

int RK220_VQ_GetPixelDataSize(uint32_t* bits, Rk220State& s) {
    uint8_t PxlFmt = 0;
    if (Cmd1_ReadPixelDataSize(PxlFmt) != 1) return TOLMARIX_DEVICE_ERROR;
    // A code without a pixel size would leave the caller without a value and the scans
    // without a line layout.
    const auto size = BitsForPixelCode(PxlFmt);
    if (!size) return TOLMARIX_DEVICE_ERROR;
    s.pixel_format = PxlFmt;
    *bits = *size;
    return TOLMARIX_OK;
}

int RK220_VQ_SetLineNumber(uint32_t lines, Rk220State& s) {
    if (Cmd1_WriteLineNumber(lines) != 1) return TOLMARIX_DEVICE_ERROR;
    s.line_number = static_cast<uint16_t>(lines & 0xFFFF);
    return TOLMARIX_OK;
}

int ReadLineNumber(uint32_t* lines) {
    uint32_t ScanLines = 0;
    if (Cmd1_ReadLineNumber(ScanLines) != 1) return TOLMARIX_DEVICE_ERROR;
    *lines = ScanLines;
    return TOLMARIX_OK;
}

int RK220_VQ_SetMotorDir(uint32_t direction, Rk220State& s) {
    const auto dir = static_cast<uint8_t>(direction & 0xFF);
    if (const int r = SendMotorLedFromDevice(std::nullopt, dir, std::nullopt); r != TOLMARIX_OK)
        return r;
    s.adc.Scan_motor_dir = dir;
    s.known.motor_dir = true;
    return TOLMARIX_OK;
}

int ReadMotorDir(uint32_t* direction) {
    AdcParamBlock block;
    if (Cmd1_ReadAdcParamBlock(block) != 1) return TOLMARIX_DEVICE_ERROR;
    *direction = block.Scan_motor_dir;
    return TOLMARIX_OK;
}

int RK220_MotorStop() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    const int result = Cmd1_MotorStop();
    g_motorRunning = 0;
    return FromCommand(result);
}

bool SendScanWidth(uint32_t width, uint16_t& kept) {
    if (Cmd1_WriteScanWidth(width) != 1) return false;
    kept = static_cast<uint16_t>(width);
    return true;
}

bool FetchScanWidth(uint32_t& width, uint16_t& kept) {
    uint32_t read = 0;
    if (Cmd1_ReadScanWidth(read) != 1) return false;
    kept = static_cast<uint16_t>(read);
    width = read;
    return true;
}

int RK220_SetScanWidth(uint32_t width, Rk220State& s) {
    return SendScanWidth(width, s.scan_width) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK220_GetScanWidth(uint32_t* width, Rk220State& s) {
    return FetchScanWidth(*width, s.scan_width) ? TOLMARIX_OK : TOLMARIX_DEVICE_ERROR;
}

int RK220_MotorStart() {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    if (g_motorRunning != 0) return TOLMARIX_OK;
    g_motorRunning = 1;
    return FromCommand(Cmd1_MotorStart());
}

int RK220_MotorGo(uint32_t value) {
    if (g_scannerOn != 1) return TOLMARIX_SCANNER_OFF;
    return FromCommand(Cmd1_MotorGo(value));
}

int RK220_KM_FlashWrite(std::span<const uint8_t> buffer, uint32_t address, uint32_t length) {
    if (buffer.size() < length) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(WriteFlashPage(kCommandSet1Buffers, buffer, address, length));
}

int RK220_KM_FlashRead(std::span<uint8_t> buffer, uint32_t address, uint32_t length) {
    if (buffer.size() < length) return TOLMARIX_OUT_OF_RANGE;
    return FromCommand(ReadFlashPage(kCommandSet1Buffers, buffer, address, length, Usb_BulkRead));
}

}  // namespace tolmarix::rk220
