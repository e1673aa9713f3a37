// The open as the scanner answers it: the version probes (request 0x53 in both forms, the minor
// byte, the command set's word), the model they identify, and that model's open sequence with
// the parameter records, serial number and settings it reads; then the close. Whatever the
// replies, the open ends with a model code the library knows, and the close leaves nothing open.
#include <cstdint>

#include "api/test_reset.h"
#include "core/connection_state.h"
#include "device/usb_link.h"
#include "support/fuzzed_device.h"
#include "tolmarix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tolmarix;
    // Every open starts from the library's load-time state, as a process's first does.
    ResetLibraryForTests();
    if (!fuzzing::InstallFuzzedDevice()) return 0;
    fuzzing::FeedDevice({data, size});
    VQ_DeviceOpen();
    if (g_modelCode < 0 || g_modelCode > 10) __builtin_trap();
    int type = -1;
    VQ_GetDeviceType(&type);
    VQ_DeviceClose();
    if (Usb_IsOpen() != 0) __builtin_trap();
    return 0;
}
