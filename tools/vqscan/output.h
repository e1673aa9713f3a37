// Where vqscan's picture goes: a file, or the standard output ("-").
//
// The output is made ready before anything is scanned: a file is created (an existing one is only
// found writable, and keeps its contents until the picture replaces it), so a path that cannot be
// written fails before the sheet moves. The library writes the picture into a folder of this
// run's own in the system's temporary folder; once it is complete it is copied into the output.
// A failed run leaves no file it created behind.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace vqscan {

class Output {
public:
    // `standard_output` is where "-" writes.
    Output(std::string target, std::FILE* standard_output);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // False, with what failed in `error` (the path and the system's reason).
    bool Prepare(std::string& error);
    // The file the library writes the picture to.
    std::string picture_path() const;
    // Copies the picture into the output; false, with what failed in `error`.
    bool Deliver(std::string& error);

    bool to_standard_output() const { return target_ == "-"; }
    // The output as messages name it.
    std::string name() const;

private:
    std::string target_;
    std::FILE* standard_output_;
    std::filesystem::path folder_;  // this run's own temporary folder; empty until made
    bool created_ = false;          // the output file did not exist before this run
    bool replaced_ = false;         // its contents have been given up for the picture's
    bool delivered_ = false;
};

}  // namespace vqscan
