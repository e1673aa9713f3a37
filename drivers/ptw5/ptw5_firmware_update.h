// The PTW5 family's firmware update: ".frm" and ".rbn" files over command set 2, through device
// buffer 0, with the family's shared update sequences. The A6 updates the same way.
#pragma once

#include "drivers/rk220/firmware_update.h"

namespace tolmarix::ptw5 {

// Command set 2's buffer requests and data length; the data area comes back in one pipe read
// after the presence search; no ".vqz" files.
extern const rk220::FirmwareUpdateVariant kPtw5FirmwareUpdate;

// 6 while the scanner is off, nothing read or sent; else the update the path names (".frm"
// before ".rbn", by substring): 0; 9 when it names neither or the file is unusable (nothing
// sent); 4 when a request or transfer fails or the device does not confirm the image.
int FirmwareUpdate(const char* path);

// The two updates by themselves (no scanner-on test): 0, 4 or 9.
int PTW5_FirmwareUpdateFrm(const char* path);
int PTW5_FirmwareUpdateRbn(const char* path);

}  // namespace tolmarix::ptw5
