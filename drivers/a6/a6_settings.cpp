#include "drivers/a6/a6_settings.h"

#include "device/command_set2.h"
#include "device/param_records.h"
#include "drivers/ptw5/ptw5_requests.h"
#include "drivers/ptw5/ptw5_settings.h"

namespace tolmarix::a6 {

int ReadPixelDataSize(ptw5::Ptw5State& s, int32_t& bits) {
    bits = 0;
    return ptw5::GetPixelDataSize(s, bits);
}

int A6_SetLedRaw(uint8_t value) { return ptw5::SetLed(value); }

int A6_GetLedBright(uint8_t& level) {
    AdcParamBlock block;
    if (Cmd2_ReadAdcParamBlock(block) != 1) return 4;
    level = block.Led_bright;
    return 0;
}

int A6_SetScanWidth(ptw5::Ptw5State& s, uint32_t width) {
    if (Cmd2_WriteScanWidth(width) != 1) return 0;
    s.scan_width = static_cast<uint16_t>(width);
    return 1;
}

int A6_GetScanWidth(ptw5::Ptw5State& s, uint32_t& width) {
    uint32_t read = 0;
    if (Cmd2_ReadScanWidth(read) != 1) return 0;
    s.scan_width = static_cast<uint16_t>(read);
    width = read;
    return 1;
}

}  // namespace tolmarix::a6
