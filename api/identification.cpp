#include "api/identification.h"

#include "core/model_codes.h"
#include "device/command_set1.h"
#include "device/command_set2.h"
#include "tolmarix.h"

namespace tolmarix {
namespace {

// Kind 1 firmware up to this major byte has no minor byte: the word is the byte alone.
constexpr uint8_t kLastSingleByteFirmware = 140;

}  // namespace

int ModelFromFirmwareByte(uint8_t byte) {
    switch (byte) {
        case 0xF0: case 0xF1: case 0xF2: case 0xF3: return kModelRK350;
        case 0x88: case 0x89: case 0x8A: case 0x8B: case 0x8C:
        case 0xE2: case 0xE3: return kModelRK220;
        case 0xE4: case 0xE5: return kModelRK220K;
        case 0xB4: case 0xB5: case 0xBA: case 0xBB: return kModelPTW5;
        case 0xD0: case 0xD1: case 0xD2: case 0xD3:
        case 0xD4: case 0xD5: case 0xD6: case 0xD7: return kModelA6;
        case 0xB6: case 0xB7: return kModelLV800;
        case 0xB2: case 0xB3: return kModelLV800N;
        default: return kModelNone;
    }
}

int InterfaceKindFromModel(int model) {
    if (model >= kModelRK350 && model <= kModelRK220G) return kKindCommandSet1;
    if (model >= kModelPTW5 && model <= kModelLV800N) return kKindCommandSet2;
    return kKindNone;
}

int PromotedModel(int model, uint16_t version) {
    if (version >= 0xF200 && version < 0xF400) model = kModelRK370XE;
    if (model == kModelRK220 && version >= 0xE317) model = kModelRK220G;
    return model;
}

int ReadFirmwareVersion(int kind, uint16_t& version) {
    uint8_t major = 0;  // each read writes only on success
    uint8_t minor = 0;
    bool ok = false;
    if (kind == kKindCommandSet1) {
        // Firmware that refuses the 4-byte form still gives its byte in the 1-byte form; the
        // word must not come out 0 then, or an RK370XE or RK220G is taken for another model.
        const bool longForm = Cmd1_ReadFirmwareMajor4(major) == 1;
        ok = longForm || Cmd1_ReadFirmwareMajor(major) == 1;
        if (major <= kLastSingleByteFirmware) {
            version = major;
            return ok ? 1 : 0;
        }
        if (longForm) Cmd1_ReadFirmwareMajor(major);  // the byte again, in the 1-byte form
        ok = Cmd1_ReadFirmwareMinor(minor) == 1;
    } else if (kind == kKindCommandSet2) {
        ok = Cmd2_ReadFirmwareMajor(major) == 1;
        ok = Cmd2_ReadFirmwareMinor(minor) == 1 && ok;
    } else {
        return TOLMARIX_NOT_SUPPORTED;
    }
    version = static_cast<uint16_t>(major << 8 | minor);
    return ok ? 1 : 0;
}

}  // namespace tolmarix
