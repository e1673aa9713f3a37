// No USB transport is built yet: the platform reports no interfaces, so no scanner is found.
#include "platform/linux/transport.h"

namespace tolmarix::linux_platform {

int DevicePath(uint32_t, char*, size_t) { return 0; }
void* Open(const char*, int) { return nullptr; }
void Close(void*) {}
int DeviceDescriptor(void*, uint8_t*) { return 0; }
int PipeConfiguration(void*, uint8_t*) { return 0; }
int Control(void*, uint8_t, uint8_t, uint16_t, uint16_t, void*, uint16_t, uint32_t* moved) {
    *moved = 0;
    return 0;
}
int Read(void*, void*, uint32_t, uint32_t* moved) {
    *moved = 0;
    return 0;
}
int Write(void*, const void*, uint32_t, uint32_t* moved) {
    *moved = 0;
    return 0;
}

}  // namespace tolmarix::linux_platform
