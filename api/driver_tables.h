// The three tables of driver functions indexed by model code (0 to 10), and the stand-ins for
// the codes without a driver. Results pass through unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "core/model_codes.h"

namespace tolmarix {

using OpenEntry = int (*)();
using StatusEntry = int (*)(uint32_t* status);
using SetDpiEntry = int (*)(int dpi);

extern const std::array<OpenEntry, kModelCount> OpenTable;
extern const std::array<StatusEntry, kModelCount> StatusTable;
extern const std::array<SetDpiEntry, kModelCount> SetDpiTable;

// The entry of a model code; a code outside 0 to 10 gets the stand-in.
OpenEntry OpenEntryFor(int model);
StatusEntry StatusEntryFor(int model);
SetDpiEntry SetDpiEntryFor(int model);

int OpenUnsupported();                       // 2
int GetStatusUnsupported(uint32_t* status);  // 7, writes nothing
int SetImageDpiUnsupported(int dpi);         // 7
int NotSupportedStub(void* unused);          // 7; no table or export refers to it

}  // namespace tolmarix
