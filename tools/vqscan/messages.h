// vqscan's messages, in the order they happen: progress on one stream (the standard output, or
// the standard error while the picture goes to the standard output), failures on the standard
// error. Every message is flushed as it is written, so that both streams captured into one file
// or pipe keep their order.
#pragma once

#include <cstdio>

namespace vqscan {

class Messages {
public:
    Messages(std::FILE* progress, std::FILE* errors) : progress_(progress), errors_(errors) {}

    // From now on progress goes where failures go.
    void ProgressWithErrors() { progress_ = errors_; }

    // One line of progress (the newline added).
    [[gnu::format(printf, 2, 3)]] void Progress(const char* format, ...);
    // One line of failure, after "vqscan: " (the newline added).
    [[gnu::format(printf, 2, 3)]] void Failure(const char* format, ...);
    // A library call that answered `status`: false, with a failure naming the call, the status
    // and its meaning, unless the status is 0; a file error names the file the call writes, when
    // given.
    bool Check(const char* call, int status, const char* file = nullptr);

private:
    std::FILE* progress_;
    std::FILE* errors_;
};

}  // namespace vqscan
