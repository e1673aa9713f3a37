// A scanner that answers from the fuzzer's bytes. It is installed as the library's platform (and
// the link opened on it once per process, for the readers); every control request to the host and
// every bulk-in read takes the next transfer of the input, in order, as a device answers them.
// Requests to the device and bulk writes always succeed; sleeps advance a virtual clock.
//
// A transfer, as the input gives it:
//   header   bits 0-1: 0 or 3 all bytes arrive, 1 fewer arrive (success), 2 the transfer fails
//            bits 2-3: the time it takes on the clock: 0, 40 ms, 1.5 s or 20 s
//            bit 4:    the pattern ends at the transfer's end (else it starts at its start)
//   n        the pattern's length, 0 to 255 (0: zeros)
//   pattern  n bytes, repeated over the whole transfer
//   arrived  only for 1 and 2: the 256ths of the transfer that arrived
// Once the input runs out, every transfer fails at once with nothing moved, as a scanner that
// stopped answering. With TOLMARIX_FUZZ_TRACE set in the environment each transfer asked for is
// printed (what it is, its length, what the input had left): a help for writing seed inputs.
#pragma once

#include <cstdint>
#include <span>

namespace tolmarix::fuzzing {

// Installs the platform (again after a reset of the library); false when that failed.
bool InstallFuzzedDevice();

// Installs the platform and opens the link on it (once); false when that failed.
bool OpenFuzzedDevice();

// The same, and the connection state of a scanner switched on with its motor stopped, as the
// scans and calibrations need it.
bool OpenFuzzedScanner();

// The device's transfers from now on, and the clock back at 0.
void FeedDevice(std::span<const uint8_t> transfers);

// Transfers taken since the last FeedDevice.
uint32_t TransfersTaken();

}  // namespace tolmarix::fuzzing
