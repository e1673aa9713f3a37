// The PTW5 driver's paths for firmware of a class other than 2 and 3, which no open sets (the
// tests set the class): the stores resample every image to the print lines, the print tells the
// device those lines, and the firmware update writes a whole image keeping two 64 KiB areas.
#include <algorithm>
#include <cstdlib>

#include "core/connection_state.h"
#include "device/device_memory.h"
#include "drivers/ptw5/ptw5_firmware.h"
#include "drivers/ptw5/ptw5_print.h"
#include "drivers/ptw5_firmware_print/ptw5_device_memory_fixture.h"
#include "drivers/shared/print_image_buffer.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Bytes;
using testing::Out;
using testing::Picture;
using testing::RandomBytes;

class Ptw5OtherClasses : public testing::Ptw5DeviceMemoryTest {
protected:
    // The class is set after OpenPrinter because opening the device sets it from the firmware word
    // and would overwrite the 0.
    void SetUp() override {
        OpenPrinter();
        driver().firmware_class = 0;
    }
    // An 8-bit picture `lines` high whose row r is black in column r only.
    Picture Diagonal(int32_t lines) {
        // The background 0xFF prints white, being above 128 and odd, and 0 prints black. Black at
        // column r identifies the source row after resampling; lines must not exceed the 192
        // columns.
        Picture p(192, lines, 8, 0xFF);
        for (int32_t r = 0; r < lines; ++r) p.at(r, r) = 0;
        return p;
    }
};

TEST_F(Ptw5OtherClasses, TheStoresResampleTheImageToThePrintLines) {
    driver().print_lines = 8;  // twice the image
    Picture p = Diagonal(4);
    ASSERT_EQ(VQ_TPHSaveData(Bmp(p).c_str(), 1), TOLMARIX_OK);
    // The sizes sent follow print_lines and not the file: 8 lines of 24 bytes are 192 bytes, where
    // the 4-line picture itself would give 96.
    EXPECT_EQ(RequestsOf(0x92, false).at(0).value, 8 * 24);
    EXPECT_EQ(RequestsOf(0x96, false).at(0).index, 8);
    const Bytes& raster = device().memory.buffer[2];
    ASSERT_EQ(raster.size(), 8u * 24);
    // Source row r lands on rows 2r and 2r + 1, unmirrored (the class has no subclass).
    for (int row = 0; row < 8; ++row)
        for (int dot = 0; dot < 192; ++dot)
            ASSERT_EQ(testing::RasterBit(raster, row, dot), dot != row / 2) << row << " " << dot;
}

TEST_F(Ptw5OtherClasses, AStoreRefusesPrintLinesTheAreaCannotHold) {
    driver().print_lines = 0;
    Picture p = Diagonal(4);
    const std::string path = Bmp(p);
    bus.clear_transcript();
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_PRINT_IMAGE);
    // The picture is a valid 4-line file in both calls, so the refusal comes from print_lines
    // alone. 70000 would not fit the 16-bit index in which 0x96 carries the line count.
    driver().print_lines = 70000;
    EXPECT_EQ(VQ_TPHSaveData(path.c_str(), 0), TOLMARIX_PRINT_IMAGE);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Ptw5OtherClasses, ThePrintTellsThePrintLinesForEitherImage) {
    driver().print_lines = 50;
    ASSERT_EQ(VQ_TPHPrint(0, 300), TOLMARIX_OK);
    // The ROM image is loaded before printing: 0x91 points at 0x70000 and 0xB4 asks for 50 lines
    // of 24 bytes, 1200 in all. The RAM image already lies in the device's buffer, so its print
    // goes from 0x96 straight to 0x9B.
    EXPECT_EQ(Seen().at(0), Out(0x96, 24, 50)) << "bit 15 clear for the ROM image too";
    EXPECT_EQ(Seen().at(1), Out(0x91, 0, 7));
    EXPECT_EQ(Seen().at(2), Out(0xB4, 50 * 24, 0x2000));
    bus.clear_transcript();
    ASSERT_EQ(VQ_TPHPrint(1, 300), TOLMARIX_OK);
    EXPECT_EQ(Seen().at(0), Out(0x96, 24, 50));
    EXPECT_EQ(Seen().at(1), Out(0x9B, 1, 2)) << "nothing loaded for the RAM image";
    EXPECT_EQ(driver().print_lines, 50);
}

TEST_F(Ptw5OtherClasses, ThePrintLinesRequestAndTheResamplingByThemselves) {
    ASSERT_EQ(ptw5::PTW5_SetPrintLines(77), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0x96, 24, 77)));
    // The occurrence counts from here on, so the request that succeeded above does not use it up
    // and the next 0x96 fails.
    FailNth(0x96, false, 1);
    EXPECT_EQ(ptw5::PTW5_SetPrintLines(77), TOLMARIX_DEVICE_ERROR);

    driver().print_lines = 3;
    Picture p = Diagonal(6);
    shared::OwnedPrintRecord record;
    ScanImage* handed = p.handed_over();  // record and data from malloc
    record.image = *handed;               // the data now released with `record`
    // This releases the record's own memory and leaves the pixels alone, because record.image took
    // over their pointer in the copy above.
    std::free(handed);
    ASSERT_EQ(ptw5::PTW5_ResampleToPrintLines(&record.image), TOLMARIX_OK);
    ASSERT_EQ(record.image.height, 3);
    // Six rows become three, so output row 1 comes from source row 2, whose black pixel is in
    // column 2. The neighbouring column 3 is still white, which tells it apart from source row 3.
    EXPECT_EQ(record.image.data[1 * 192 + 2], 0) << "row r takes source row 2r";
    EXPECT_EQ(record.image.data[1 * 192 + 3], 0xFF);
    ScanImage empty{192, 2, 8, nullptr};
    EXPECT_EQ(ptw5::PTW5_ResampleToPrintLines(&empty), TOLMARIX_NO_IMAGE_DATA);
}

// ---- firmware update -------------------------------------------------------------------------

TEST_F(Ptw5OtherClasses, TheUpdateWritesAWholeImageKeepingTwoAreas) {
    // The areas have different seeds from each other and from the image, so swapping them or
    // keeping the file's bytes would show. The block from 0x60000 to 0x6FFFF between them does
    // come from the file.
    const Bytes first = RandomBytes(testing::kKeptAreaBytes, 21), second = RandomBytes(testing::kKeptAreaBytes, 22);
    std::copy(first.begin(), first.end(), device().memory.flash.begin() + 0x50000);
    std::copy(second.begin(), second.end(), device().memory.flash.begin() + 0x70000);
    const Bytes image = RandomBytes(testing::kKeptImageEnd, 23);
    ASSERT_EQ(VQ_FirmwareUpdate(File("old.rbn", image).c_str()), TOLMARIX_OK);
    EXPECT_EQ(Seen().at(0), Out(0x91, 0x0000, 0x0005));
    // Saving an area takes four requests (address, load, begin read, checksum), so the second area
    // starts at index 4.
    EXPECT_EQ(Seen().at(4), Out(0x91, 0x0000, 0x0007));
    Bytes expected = image;
    std::copy(first.begin(), first.end(), expected.begin() + 0x50000);
    std::copy(second.begin(), second.end(), expected.begin() + 0x70000);
    EXPECT_EQ(Flash(0, testing::kKeptImageEnd), expected);
    EXPECT_EQ(device().memory.finished_updates, 1);
}

TEST_F(Ptw5OtherClasses, TheUpdateRefusesRawFirmwareAndUnusableFilesWithNothingSent) {
    // A ".frm" file is a known kind that this class does not take and gets its own answer, while
    // "notes.txt" is long enough but names no kind.
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_FirmwareUpdate(File("notes.txt", Bytes(testing::kKeptImageEnd, 1)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    // 0x7FF00 bytes is 256 short of 0x80000, so the second kept area would not lie wholly inside
    // the image.
    EXPECT_EQ(ptw5::PTW5_FirmwareUpdateKeepAreas(File("short.rbn", Bytes(0x7FF00, 1)).c_str()),
              TOLMARIX_FIRMWARE_FILE);
    EXPECT_THAT(Seen(), IsEmpty());
    // The second 0xB4 loads the second area. Both areas have to be read before the erase, so a
    // failure at this point leaves the flash untouched.
    FailNth(0xB4, false, 2);
    EXPECT_EQ(ptw5::PTW5_FirmwareUpdateKeepAreas(File("old.rbn", Bytes(testing::kKeptImageEnd, 1)).c_str()),
              TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(device().memory.erases, 0);
}

}  // namespace
}  // namespace tolmarix
