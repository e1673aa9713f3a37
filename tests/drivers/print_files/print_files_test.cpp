// Print images from BMP files on one model of each print family (RK220 family, PTW5 and A6,
// LV800 and LV800N, RK350): a file another program wrote stores the same print as the picture
// it shows written by the library; the library's own files store what they always stored; and
// compressed or top-down files are refused before anything reaches the device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bmp_writer.h"
#include "support/image_tool.h"
#include "tests/api/scanner_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::IsEmpty;
using testing::GreyPicture;
using Bytes = std::vector<uint8_t>;

struct Printer {
    const char* name;
    uint8_t major, minor;
    int refused;  // the driver's answer to a file it cannot use
};

void PrintTo(const Printer& c, std::ostream* os) { *os << c.name; }
const Printer kPrinters[] = {{"RK220", 0xE2, 0x10, TOLMARIX_PRINT_IMAGE},
                             {"PTW5", 0xBA, 0x00, TOLMARIX_PRINT_IMAGE},
                             {"LV800", 0xB7, 0x02, TOLMARIX_DEVICE_ERROR},  // every failure
                             {"RK350", 0xF1, 0x13, TOLMARIX_PRINT_IMAGE}};

// What the device received while an image was stored: its requests and the bulk-out bytes.
struct Received {
    std::vector<std::string> requests;
    Bytes written;
    bool operator==(const Received&) const = default;
};

class PrintFiles : public testing::ScannerTest, public ::testing::WithParamInterface<Printer> {
protected:
    // Stores the file as the RAM image (image 1) on a freshly opened, switched-on scanner with a
    // sheet at its sensors; the status and what the device received.
    std::pair<int, Received> Store(const std::string& path) {
        auto& firmware = OpenAfresh(GetParam().major, GetParam().minor);
        firmware.state.status = GetParam().major >= 0xE0 ? sim::kSet1SheetBits : 0;
        EXPECT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
        bus.clear_transcript();
        const int status = VQ_TPHSaveData(path.c_str(), 1);
        Received r{Sent(), {}};
        for (const auto& e : bus.events(sim::Op::Write))
            if (e.ok) r.written.insert(r.written.end(), e.data.begin(), e.data.end());
        return {status, r};
    }
    // The rows as a BMP file of the library's writer.
    std::string LibraryFile(int32_t width, int32_t height, int32_t bits, Bytes& rows,
                            const std::string& name) {
        const std::string path = dir.file(name);
        const ScanImage image{width, height, bits, rows.data()};
        EXPECT_EQ(SaveBmp(path.c_str(), &image, 1), TOLMARIX_OK);
        return path;
    }

    testing::TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Families, PrintFiles, ::testing::ValuesIn(kPrinters),
                         [](const auto& info) { return std::string(info.param.name); });

// 64-bit FNV-1a over what the device received, to pin it in a line.
uint64_t Digest(const Received& r) {
    uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&h](uint8_t b) { h = (h ^ b) * 0x100000001B3ull; };
    for (const auto& s : r.requests) {
        for (const char c : s) add(static_cast<uint8_t>(c));
        add('\n');
    }
    for (const uint8_t b : r.written) add(b);
    return h;
}

TEST_P(PrintFiles, OtherProgramsFilesPrintAsTheyLook) {
    if (!testing::HaveImageTool()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const GreyPicture picture = testing::DrawnPicture(150, 90);
    for (const testing::ToolBmp& c : testing::ToolBmps()) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("tool.bmp");
        ASSERT_TRUE(testing::WriteWithImageTool(picture, c.options, c.format + path, dir.file("")));
        const auto seen = testing::ReadWithImageTool(path, 150, 90, dir.file(""));
        ASSERT_TRUE(seen);
        Bytes rows = testing::StoredRows(*seen, c.bits);
        const std::string reference = LibraryFile(150, 90, c.bits, rows, "reference.bmp");

        const auto [status, received] = Store(path);
        EXPECT_EQ(status, TOLMARIX_OK);
        const auto [reference_status, expected] = Store(reference);
        ASSERT_EQ(reference_status, TOLMARIX_OK);
        EXPECT_FALSE(expected.written.empty());
        EXPECT_EQ(received, expected);
    }
}

TEST_P(PrintFiles, TheLibrarysOwnFilesStoreWhatTheyAlwaysStored) {
    // Every grey value, and a 1-bit pattern, in files of the library's writer; the digests are
    // those of the bytes these files stored before the loader read palettes.
    Bytes grey(152 * 90), bits(20 * 90);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i * 7 + i / 152);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 37 + 11);
    const std::string grey_file = LibraryFile(150, 90, 8, grey, "grey.bmp");
    const std::string bit_file = LibraryFile(150, 90, 1, bits, "bits.bmp");
    struct Digests {
        const char* name;
        uint64_t grey, bits;
    };
    const Digests digests[] = {
        {"RK220", 0xd9530033d62b01be, 0x87fcd65036eac50c},
        {"PTW5", 0x1f08e135e6cadd15, 0x00de06431f5cb9a7},
        {"LV800", 0xc04a7522c7eb9e44, 0x5bc632629043725c},
        {"RK350", 0xfb9677ea67a3e784, 0x8d834caf764a5ecc},
    };
    for (const Digests& d : digests) {
        if (std::string(d.name) != GetParam().name) continue;
        const auto [grey_status, grey_received] = Store(grey_file);
        EXPECT_EQ(grey_status, TOLMARIX_OK);
        EXPECT_EQ(Digest(grey_received), d.grey) << std::hex << Digest(grey_received);
        const auto [bit_status, bit_received] = Store(bit_file);
        EXPECT_EQ(bit_status, TOLMARIX_OK);
        EXPECT_EQ(Digest(bit_received), d.bits) << std::hex << Digest(bit_received);
    }
}

TEST_P(PrintFiles, CompressedAndTopDownFilesAreRefusedWithNothingSent) {
    if (!testing::HaveImageTool()) GTEST_SKIP() << "ImageMagick's convert is not installed";
    const GreyPicture picture = testing::DrawnPicture(150, 90);
    const std::string rle = dir.file("rle.bmp");
    ASSERT_TRUE(testing::WriteWithImageTool(
        picture, "-colorspace Gray -type Palette -depth 8 -compress RLE", "BMP3:" + rle,
        dir.file("")));
    ASSERT_EQ(testing::Le32At(testing::ReadFile(rle), 30), 1u);  // RLE8

    // The tool's uncompressed file turned into its top-down form: rows reversed, height -90.
    const std::string top_down = dir.file("top-down.bmp");
    ASSERT_TRUE(testing::WriteWithImageTool(
        picture, "-colorspace Gray -type Palette -depth 8 -compress none", "BMP3:" + top_down,
        dir.file("")));
    Bytes file = testing::ReadFile(top_down);
    const uint32_t off = testing::Le32At(file, 10);
    ASSERT_EQ(file.size(), off + 152u * 90);
    for (int r = 0; r < 45; ++r)
        std::swap_ranges(file.begin() + off + 152 * r, file.begin() + off + 152 * (r + 1),
                         file.begin() + off + 152 * (89 - r));
    const uint32_t minus_90 = static_cast<uint32_t>(-90);
    for (int i = 0; i < 4; ++i) file[22 + i] = static_cast<uint8_t>(minus_90 >> (8 * i));
    testing::WriteFile(top_down, file);

    for (const std::string& path : {rle, top_down}) {
        SCOPED_TRACE(path);
        const auto [status, received] = Store(path);
        EXPECT_EQ(status, GetParam().refused);
        EXPECT_THAT(received.requests, IsEmpty());
        EXPECT_THAT(received.written, IsEmpty());
    }
}

}  // namespace
}  // namespace tolmarix
