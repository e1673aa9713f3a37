#include "platform/windows/marker.h"

#include <windows.h>

#include "tolmarix_platform.h"

namespace tolmarix::windows_platform {

int MarkerCreate(const char* name, void** marker) {
    *marker = nullptr;
    SetLastError(ERROR_SUCCESS);
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex) return TOLMARIX_MARKER_FAILED;
    *marker = mutex;
    return GetLastError() == ERROR_ALREADY_EXISTS ? TOLMARIX_MARKER_EXISTS
                                                  : TOLMARIX_MARKER_CREATED;
}

void MarkerClose(void* marker) {
    // Never owned, so there is nothing to release: closing the handle gives the marker back.
    if (marker) CloseHandle(marker);
}

}  // namespace tolmarix::windows_platform
