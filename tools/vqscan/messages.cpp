/*
 * Writes vqscan's one-line messages and turns a library status into a failure line. Progress and
 * Failure each start a va_list and pass it to Line, which adds prefix and newline and flushes;
 * Check reports through Failure.
 */
#include "tools/vqscan/messages.h"

#include <cstdarg>

#include "tolmarix.h"

namespace vqscan {
namespace {

void Line(std::FILE* stream, const char* prefix, const char* format, std::va_list args) {
    std::fputs(prefix, stream);
    std::vfprintf(stream, format, args);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void Messages::Progress(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    Line(progress_, "", format, args);
    va_end(args);
}

void Messages::Failure(const char* format, ...) {
    std::fflush(progress_);  // what came before comes out first
    std::va_list args;
    va_start(args, format);
    Line(errors_, "vqscan: ", format, args);
    va_end(args);
}

bool Messages::Check(const char* call, int status, const char* file) {
    if (status == TOLMARIX_OK) return true;
    // The file is named just for TOLMARIX_FILE_ERROR: a different failure leaves `file` out even
    // when the caller gave one.
    if (file && status == TOLMARIX_FILE_ERROR)
        Failure("%s failed: status %d (%s) writing %s", call, status,
                tolmarix_status_text(status), file);
    else
        Failure("%s failed: status %d (%s)", call, status, tolmarix_status_text(status));
    return false;
}

}  // namespace vqscan
