// The Linux platform's debug notes: with TOLMARIX_DEBUG=1 in the environment, why a device the
// platform found was not opened (libusb's error name and the device's node), on the standard
// error, for what no status code can say (a missing udev rule looks like no scanner at all).
// Off by default; nothing is written to any file.
#pragma once

namespace tolmarix::linux_platform {

// Whether the environment asks for the notes now.
bool DebugNotesOn();

// One line on the standard error, after "tolmarix: ", when the notes are on.
[[gnu::format(printf, 1, 2)]] void DebugNote(const char* format, ...);

}  // namespace tolmarix::linux_platform
