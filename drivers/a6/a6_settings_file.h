// The A6's settings file "R6Ororezo.inf" in the current directory, read at every open, and the
// log its "Path=" line names.
//
// Lines are read as a text reader with a 1024-byte line buffer reads them: up to and including
// the line's end, at most 1023 characters (a longer line goes on as the next one). A line that
// holds "Debug=1" anywhere sets the debug flag; one that holds "Path=" anywhere sets the log path
// to its text after its first five characters. Nothing in the file can make the reader step
// outside it or the path grow past 223 characters.
#pragma once

#include <cstdint>

#include "drivers/a6/a6_state.h"

namespace tolmarix::a6 {

inline constexpr char kSettingsFileName[] = "R6Ororezo.inf";
inline constexpr size_t kSettingsLineChars = 1023;

// The debug flag cleared, then the file applied when it opens; a missing file changes nothing
// more.
void A6_ReadIniFile(A6State& a = g_a6);

// A log file that has reached this size is started afresh by the next line.
inline constexpr uintmax_t kLogRestartBytes = 0x100001;

// Appends the local time ("MM/DD hh:mm:ss:mmm "), the text and "\r\n" to the file at the log
// path, a file of kLogRestartBytes or more started afresh first. Nothing is written for an
// empty path or a file that cannot be opened; nothing else is written anywhere. No export
// reaches it.
void A6_WriteLog(const char* text, const A6State& a = g_a6);

}  // namespace tolmarix::a6
