// The cross-process in-use marker on Windows: a named mutex, created not owned. The system
// drops it when its last handle is closed, also when the holding process dies.
#pragma once

namespace tolmarix::windows_platform {

// TOLMARIX_MARKER_CREATED with the mutex in *marker; TOLMARIX_MARKER_EXISTS when another holder
// has it, with the handle this call opened in *marker (the caller closes it);
// TOLMARIX_MARKER_FAILED with nothing.
int MarkerCreate(const char* name, void** marker);
void MarkerClose(void* marker);

}  // namespace tolmarix::windows_platform
