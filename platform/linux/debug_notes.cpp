#include "platform/linux/debug_notes.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tolmarix::linux_platform {

bool DebugNotesOn() {
    const char* value = std::getenv("TOLMARIX_DEBUG");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void DebugNote(const char* format, ...) {
    if (!DebugNotesOn()) return;
    // One write for the line, so that it is not torn by another thread's output.
    char line[512];
    const int prefix = std::snprintf(line, sizeof line, "tolmarix: ");
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(line + prefix, sizeof line - static_cast<size_t>(prefix) - 1, format, args);
    va_end(args);
    std::strcat(line, "\n");
    std::fputs(line, stderr);
}

}  // namespace tolmarix::linux_platform
