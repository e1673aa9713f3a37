#include "platform/windows/interface_search.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
// clang-format on

#include <cstring>
#include <vector>

namespace tolmarix::windows_platform {
namespace {

// The still-image device interface class {6BDD1FC6-810F-11D0-BEC7-08002BE2092F}.
constexpr GUID kImageInterfaceClass = {
    0x6BDD1FC6, 0x810F, 0x11D0, {0xBE, 0xC7, 0x08, 0x00, 0x2B, 0xE2, 0x09, 0x2F}};

// A device information list, destroyed when it goes out of scope.
class InterfaceList {
public:
    InterfaceList()
        : list_(SetupDiGetClassDevsA(&kImageInterfaceClass, nullptr, nullptr,
                                     DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
    ~InterfaceList() {
        if (valid()) SetupDiDestroyDeviceInfoList(list_);
    }
    InterfaceList(const InterfaceList&) = delete;
    InterfaceList& operator=(const InterfaceList&) = delete;

    bool valid() const { return list_ != INVALID_HANDLE_VALUE; }
    HDEVINFO get() const { return list_; }

private:
    HDEVINFO list_;
};

}  // namespace

int DevicePath(uint32_t index, char* path, size_t size) {
    const InterfaceList list;
    if (!list.valid()) return 0;

    SP_DEVICE_INTERFACE_DATA data{};
    data.cbSize = sizeof data;
    if (!SetupDiEnumDeviceInterfaces(list.get(), nullptr, &kImageInterfaceClass, index, &data))
        return 0;

    constexpr size_t kHeader = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    DWORD required = 0;
    SetupDiGetDeviceInterfaceDetailA(list.get(), &data, nullptr, 0, &required, nullptr);
    // A path that cannot fit the caller's buffer is not fetched at all.
    if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) || required - kHeader > size)
        return -1;
    // Storage of 8-byte units keeps the detail record aligned.
    std::vector<uint64_t> storage((required + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
    detail->cbSize = sizeof *detail;
    if (!SetupDiGetDeviceInterfaceDetailA(list.get(), &data, detail, required, nullptr, nullptr))
        return -1;

    // The path ends within the storage the system asked for; it is zero-terminated there.
    const char* begin = detail->DevicePath;
    const size_t room = required - kHeader;
    const size_t length = strnlen(begin, room);
    if (length == room || length + 1 > size) return -1;
    std::memcpy(path, begin, length + 1);
    return 1;
}

}  // namespace tolmarix::windows_platform
