#include "tools/vqscan/output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <random>
#endif

namespace vqscan {
namespace {

namespace fs = std::filesystem;

constexpr char kPictureName[] = "picture.bmp";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason(int error) { return std::strerror(error); }

// A new folder of this run's own in the system's temporary folder.
bool MakeOwnFolder(fs::path& folder, std::string& error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return false;
    }
#ifdef _WIN32
    // The temporary folder is the user's own; a name not taken yet is claimed by creating it.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && !ec; ++attempt) {
        const fs::path candidate = base / ("vqscan-" + std::to_string(random()));
        if (fs::create_directory(candidate, ec)) {
            folder = candidate;
            return true;
        }
    }
    error = "cannot create a folder in " + base.string() + ": " +
            (ec ? ec.message() : std::string("every name tried is taken"));
    return false;
#else
    // Made by mkdtemp: a new name, and a folder only this user may enter.
    std::string pattern = (base / "vqscan-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot create a folder in " + base.string() + ": " + Reason(errno);
        return false;
    }
    folder = pattern;
    return true;
#endif
}

}  // namespace

Output::Output(std::string target, std::FILE* standard_output)
    : target_(std::move(target)), standard_output_(standard_output) {}

Output::~Output() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
    // Only a plain file: a device or a pipe given as the output stays.
    if (!delivered_ && (created_ || replaced_) &&
        fs::is_regular_file(fs::symlink_status(target_, ec)))
        fs::remove(target_, ec);
}

std::string Output::name() const { return to_standard_output() ? "the standard output" : target_; }

std::string Output::picture_path() const { return (folder_ / kPictureName).string(); }

bool Output::Prepare(std::string& error) {
    if (!MakeOwnFolder(folder_, error)) return false;
    if (to_standard_output()) {
#ifdef _WIN32
        _setmode(_fileno(standard_output_), _O_BINARY);
#endif
        return true;
    }
    // A link counts as there, even when what it names is not.
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(target_, ec));
    // Appending creates a missing file and leaves an existing one as it is.
    File file(std::fopen(target_.c_str(), "ab"));
    if (!file) {
        error = "cannot write " + target_ + ": " + Reason(errno);
        return false;
    }
    created_ = !existed;
    return true;
}

bool Output::Deliver(std::string& error) {
    File picture(std::fopen(picture_path().c_str(), "rb"));
    if (!picture) {
        error = "cannot read the scanned picture " + picture_path() + ": " + Reason(errno);
        return false;
    }
    File file;
    std::FILE* out = standard_output_;
    if (!to_standard_output()) {
        file.reset(std::fopen(target_.c_str(), "wb"));
        if (!file) {
            error = "cannot write " + target_ + ": " + Reason(errno);
            return false;
        }
        replaced_ = true;  // what was there is gone: a failure from here on leaves nothing
        out = file.get();
    }
    const auto write_failed = [&] {
        error = "cannot write " + name() + ": " + Reason(errno);
        return false;
    };
    std::vector<char> buffer(size_t{1} << 16);
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), picture.get())) > 0)
        if (std::fwrite(buffer.data(), 1, n, out) != n) return write_failed();
    if (std::ferror(picture.get())) {
        error = "cannot read the scanned picture " + picture_path() + ": " + Reason(errno);
        return false;
    }
    if (std::fflush(out) != 0) return write_failed();
    if (file && std::fclose(file.release()) != 0) return write_failed();
    delivered_ = true;
    return true;
}

}  // namespace vqscan
