// The RK220 family's access to the device's parameter block (IN 0x52): the configuration group,
// the two side groups and the LED brightness, each keeping the driver's ADC cache, and the motor
// and LED request 0x65 that re-sends what the device reported.
//
// Every get reads the whole block and takes its own group into the cache; every set sends only
// its own request (with request 0x71 where stated) and takes its values into the cache once all
// its requests have succeeded. The RK220 entries call these with the RK220's state.
#pragma once

#include <cstdint>
#include <optional>

#include "device/param_records.h"
#include "drivers/rk220/rk220_state.h"

namespace tolmarix::rk220 {

int RK220_VQ_GetAdcConfig(uint8_t* rlevel, uint8_t* speed, uint8_t* threshold0,
                          uint8_t* threshold1, Rk220State& s);
// Requests 0x64 and 0x71.
int RK220_VQ_SetAdcConfig(uint8_t rlevel, uint8_t speed, uint8_t threshold0, uint8_t threshold1,
                          Rk220State& s);
int RK220_VQ_GetAdcParam0(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                          Rk220State& s);
// Requests 0x60 and 0x71.
int RK220_VQ_SetAdcParam0(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                          Rk220State& s);
int RK220_VQ_GetAdcParam1(uint8_t* gain, uint8_t* offset, uint8_t* bright, uint8_t* contrast,
                          Rk220State& s);
// Request 0x61 alone: the back side's values are in effect but become the device's stored
// defaults only with the next request 0x71 of another setter.
int RK220_VQ_SetAdcParam1(uint8_t gain, uint8_t offset, uint8_t bright, uint8_t contrast,
                          Rk220State& s);
// Requests 0x52, 0x65 (the motor speed and direction the device reported, the new LED) and
// 0x71.
int RK220_VQ_SetLedBright(uint8_t led, Rk220State& s);

// Request 0x52: the device's LED brightness. No operation calls it.
int RK220_GetLedBright(uint8_t* led);

// Reads the block and sends request 0x65 with the block's motor speed, direction and LED
// brightness, each replaced by the value given for it: 4 when the read fails (nothing is sent)
// or the request fails, else 0. The cache is not touched.
int SendMotorLedFromDevice(std::optional<uint16_t> speed, std::optional<uint8_t> dir,
                           std::optional<uint8_t> led);

// Fills every group of the cache that holds neither a value read from the device nor one the
// driver wrote, from one read of the block; nothing is sent when every group is known. 0, or 4
// when the read fails (the cache is then unchanged). An operation that sends the whole cached
// block calls it first, so that no value the device never reported and the application never set
// reaches the device.
int CompleteAdcCache(Rk220State& s = g_rk220);

// The single-parameter operations of an older firmware: 7 with every firmware the driver
// serves, nothing sent. No operation calls them.
int RK220_SetAdcGainOld(uint8_t value);
int RK220_SetAdcOffsetOld(uint8_t value);
int RK220_SetAdcThresholdOld(uint8_t value);
int RK220_SendAdcThresholdOld(uint8_t value);
int RK220_ReadAdcThresholdOld(uint8_t* value);
int RK220_GetAdcGainOld(uint8_t* value);
int RK220_GetAdcOffsetOld(uint8_t* value);
int RK220_GetAdcThresholdOld(uint8_t* value);

}  // namespace tolmarix::rk220
