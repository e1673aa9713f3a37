// A file the writer produces opens in an ordinary image tool (ImageMagick's identify).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>

#include "api/test_reset.h"
#include "core/bmp_writer.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

// The tool's report of a file, or nothing when it is not installed.
std::optional<std::string> Identify(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return std::nullopt;
#else
    if (std::system("command -v identify >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string command = "identify -format '%w %h %z %m' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string out;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
    pclose(pipe);
    return out;
#endif
}

TEST(BmpViewer, TheToolReadsSizeAndDepthOfEachGreyDepth) {
    testing::TempDir dir;
    struct Case {
        int32_t width, height, bits;
        uint32_t pages;
        const char* report;
    };
    for (const Case c : {Case{100, 10, 8, 1, "100 10 8"}, Case{37, 9, 4, 1, "37 9 4"},
                         Case{64, 20, 1, 2, "64 40 1"}}) {
        std::vector<uint8_t> rows(static_cast<size_t>((c.width * c.bits + 31) / 32 * 4) *
                                  c.height * c.pages);
        std::iota(rows.begin(), rows.end(), uint8_t{0});
        ScanImage image{c.width, c.height, c.bits, rows.data()};
        const std::string path = dir.file("view.bmp");
        ASSERT_EQ(SaveBmp(path.c_str(), &image, c.pages), 0);
        const auto report = Identify(path);
        if (!report) GTEST_SKIP() << "ImageMagick's identify is not installed";
        // Width, height and depth, a BMP format name, and no warning of any kind.
        EXPECT_THAT(*report, ::testing::MatchesRegex(std::string(c.report) + " BMP3?")) << c.bits;
    }
    ResetLibraryForTests();
}

}  // namespace
}  // namespace tolmarix
