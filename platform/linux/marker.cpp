/*
 * Uses the bind of an abstract Unix socket as a lock: one socket at a time can hold a name, and
 * the descriptor handed back in marker keeps it until MarkerClose.
 */
#include "platform/linux/marker.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "tolmarix_platform.h"

namespace tolmarix::linux_platform {
namespace {
constexpr char kPrefix[] = "tolmarix/";
}

int MarkerCreate(const char* name, void** marker) {
    *marker = nullptr;
    const std::string full = std::string(kPrefix) + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract names start with a zero byte; the rest must fit in sun_path.
    if (full.size() + 1 > sizeof address.sun_path) return TOLMARIX_MARKER_FAILED;
    std::memcpy(address.sun_path + 1, full.data(), full.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return TOLMARIX_MARKER_FAILED;
    // Every byte counts in an abstract name, so the length stops at the last used one: "ab" gives
    // 2 + 1 + 11 = 14, with no trailing zeros.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + full.size());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(fd);
        return error == EADDRINUSE ? TOLMARIX_MARKER_EXISTS : TOLMARIX_MARKER_FAILED;
    }
    *marker = new int(fd);
    return TOLMARIX_MARKER_CREATED;
}

void MarkerClose(void* marker) {
    if (!marker) return;
    auto* fd = static_cast<int*>(marker);
    close(*fd);
    delete fd;
}

}  // namespace tolmarix::linux_platform
