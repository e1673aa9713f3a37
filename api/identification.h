// Model identification: the firmware's version byte to a model code, the model code to an
// interface kind, and the firmware version word.
#pragma once

#include <cstdint>

namespace tolmarix {

// The model code of a version byte: 1, 2, 4, 7, 8, 9 or 10, else 0. Codes 3 and 5 come only
// from the version word (see PromotedModel).
int ModelFromFirmwareByte(uint8_t byte);

// 1 for codes 1 to 5, 2 for codes 7 to 10, 7 for any other value.
int InterfaceKindFromModel(int model);

// The model code once the version word is known: a word from 0xF200 up to 0xF400 is an RK370XE,
// an RK220 with a word of 0xE317 or above an RK220G.
int PromotedModel(int model, uint16_t version);

// The firmware version word through the command set of `kind`: the major byte high, the minor
// byte low; on kind 1 a major byte of 140 or less is the word alone. Answers 1 when every byte
// the word is made of was read, else 0 (a byte that could not be read counts as 0), or 7 for a
// kind other than 1 and 2, the word then not written.
int ReadFirmwareVersion(int kind, uint16_t& version);

}  // namespace tolmarix
