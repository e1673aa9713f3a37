// The PTW5 driver's flash and print-head operations that no export reaches: the flash write and
// read, a caller's record stored as the RAM image, the print buffers read back into files, and
// the single print-head reads.
#include "core/connection_state.h"
#include "drivers/ptw5/ptw5_firmware.h"
#include "drivers/ptw5/ptw5_print.h"
#include "drivers/ptw5_firmware_print/ptw5_device_memory_fixture.h"

namespace tolmarix {
namespace {

using testing::Bytes;
using ::testing::ElementsAre;
using testing::In;
using ::testing::IsEmpty;
using testing::Out;
using testing::Picture;

class Ptw5UnreachedOperations : public testing::Ptw5DeviceMemoryTest {
protected:
    void SetUp() override { OpenPrinter(); }
};

TEST_F(Ptw5UnreachedOperations, FlashWriteProgramsExactlyTheAnnouncedBytes) {
    const Bytes data = testing::RandomBytes(1000, 3);
    EXPECT_EQ(ptw5::PTW5_KM_FlashWrite(data.data(), 0x0A1234, 1000), 1);
    // The address 0x0A1234 travels as low word 0x1234 and high word 0x0A. Request 0x92 announces
    // the 1000 bytes for buffer 0, and 0x97 then programs them from there into flash.
    EXPECT_THAT(Seen(),
                ElementsAre(Out(0x91, 0x1234, 0x0A), Out(0x92, 1000, 0), Out(0x97, 1000, 0)));
    // The payload goes out as a single bulk write of exactly 1000 bytes, with no padding.
    EXPECT_THAT(Written(), ElementsAre(data));
    EXPECT_EQ(Flash(0x0A1234, 1000), data);
}

TEST_F(Ptw5UnreachedOperations, FlashWriteAndReadGoThroughBuffer0) {
    const Bytes data = testing::RandomBytes(1000, 4);
    ASSERT_EQ(ptw5::PTW5_KM_FlashWrite(data.data(), 0x60000, 1000), 1);
    EXPECT_EQ(Flash(0x60000, 1000), data);
    bus.clear_transcript();
    Bytes back(1000, 0);
    EXPECT_EQ(ptw5::PTW5_KM_FlashRead(back.data(), 0x60000, 1000), 1);
    // Reading runs the other way: set the address, load flash into buffer 0 with 0xB4, then ask
    // for the buffer's bytes with 0x9A. A read therefore overwrites whatever buffer 0 held.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 6), Out(0xB4, 1000, 0), Out(0x9A, 1000, 0)));
    EXPECT_EQ(back, data);

    // These functions answer 1 or 0, not TOLMARIX codes. Each pass breaks one step, and the fault
    // is used up by that call, so the next pass fails at its own step only.
    for (uint8_t code : {0x91, 0x92, 0x97}) {
        SCOPED_TRACE(code);
        FailNth(code, false, 1);
        EXPECT_EQ(ptw5::PTW5_KM_FlashWrite(data.data(), 0x60000, 1000), 0);
    }
    // This time the requests succeed and the bulk data itself fails, which must be reported as
    // well.
    FailWrite();
    EXPECT_EQ(ptw5::PTW5_KM_FlashWrite(data.data(), 0x60000, 1000), 0);
    for (uint8_t code : {0x91, 0xB4, 0x9A}) {
        SCOPED_TRACE(code);
        FailNth(code, false, 1);
        EXPECT_EQ(ptw5::PTW5_KM_FlashRead(back.data(), 0x60000, 1000), 0);
    }
    EXPECT_EQ(ptw5::PTW5_KM_FlashWrite(nullptr, 0x60000, 10), 0);
}

TEST_F(Ptw5UnreachedOperations, ARecordIsStoredAsTheRamImageFromACopy) {
    Picture picture(16, 5, 8);
    for (size_t i = 0; i < picture.rows.size(); ++i) picture.rows[i] = i % 3 == 0 ? 255 : 0;
    const Bytes before = picture.rows;
    // The record points into picture.rows, so any change made in place during the conversion would
    // show up in the comparison with the earlier copy.
    const ScanImage record = picture.view();
    EXPECT_EQ(ptw5::PTW5_SaveTPHImageBuffer(&record), TOLMARIX_OK);
    // Five lines make 5 * 24 = 120 bytes. The data goes first, the geometry after it, and the
    // 8-byte read of 0x5B comes last.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x92, 120, 0x4000), Out(0x96, 24, 5), In(0x5B, 8)));
    EXPECT_EQ(picture.rows, before);
    EXPECT_EQ(record.data, picture.rows.data());
    const auto& raster = device().memory.buffer[2];
    ASSERT_EQ(raster.size(), 120u);
    EXPECT_TRUE(testing::RasterBit(raster, 0, 0));
    EXPECT_FALSE(testing::RasterBit(raster, 0, 1));
    EXPECT_TRUE(testing::RasterBit(raster, 0, 16));  // white past the image
}

TEST_F(Ptw5UnreachedOperations, UnusableRecordsAreRefusedWithNothingSent) {
    // A depth of 4 bits is not accepted, and 200 pixels exceed the 192 dots of a 24-byte raster
    // line. The checks come before any request, so the device keeps its stored image.
    Picture deep(16, 5, 4), wide(200, 5, 8);
    ScanImage no_data{16, 5, 8, nullptr};
    const ScanImage deep_record = deep.view(), wide_record = wide.view();
    EXPECT_EQ(ptw5::PTW5_SaveTPHImageBuffer(nullptr), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(ptw5::PTW5_SaveTPHImageBuffer(&no_data), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(ptw5::PTW5_SaveTPHImageBuffer(&deep_record), TOLMARIX_PRINT_IMAGE);
    EXPECT_EQ(ptw5::PTW5_SaveTPHImageBuffer(&wide_record), TOLMARIX_PRINT_IMAGE);
    EXPECT_THAT(Seen(), IsEmpty());
}

TEST_F(Ptw5UnreachedOperations, TheStoredImagesAreReadBackIntoFiles) {
    Picture picture(16, 10, 8);
    ASSERT_EQ(VQ_TPHSaveData(Bmp(picture).c_str(), 0), TOLMARIX_OK);
    const Bytes rom = Flash(0x70000, 240);
    // Buffer 1 gets bytes unlike the ROM image, so the two dumps can't be mistaken for each other.
    device().memory.buffer[1] = testing::RandomBytes(240, 6);
    bus.clear_transcript();

    const std::string memory = dir.file("memory.bin"), area = dir.file("area.bin");
    EXPECT_EQ(ptw5::PTW5_DumpPrintMemory(memory.c_str(), 10), 1);
    EXPECT_EQ(ptw5::PTW5_DumpPrintArea(area.c_str(), 10), 1);
    // The memory dump loads flash into the buffer at 0x4000, the one that also holds the RAM
    // image, and so overwrites it. The area dump loads nothing and reads the buffer at 0x2000 as
    // it stands.
    EXPECT_THAT(Seen(), ElementsAre(Out(0x91, 0, 7), Out(0xB4, 240, 0x4000), Out(0x9A, 240, 0x4000),
                                    Out(0x9A, 240, 0x2000)));
    EXPECT_EQ(testing::ReadFile(memory), rom);
    EXPECT_EQ(testing::ReadFile(area), device().memory.buffer[1]);

    bus.clear_transcript();
    // A file that can't be opened and a line count of 0 are both refused before the device is
    // asked for anything.
    EXPECT_EQ(ptw5::PTW5_DumpPrintArea(dir.file("no/such/dir.bin").c_str(), 10), 0);
    EXPECT_EQ(ptw5::PTW5_DumpPrintArea(area.c_str(), 0), 0);
    EXPECT_THAT(Seen(), IsEmpty());
    FailNth(0xB4, false, 1);
    EXPECT_EQ(ptw5::PTW5_DumpPrintMemory(memory.c_str(), 10), 0);
    sim::Fault fault;
    // The fault matches a read operation and not a request code, so it is the transfer of the
    // buffer's bytes that fails here.
    fault.match.op = sim::Op::Read;
    bus.inject(fault);
    EXPECT_EQ(ptw5::PTW5_DumpPrintArea(area.c_str(), 10), 0);
}

TEST_F(Ptw5UnreachedOperations, SinglePrintHeadReadsGiveTheDevicesValues) {
    // The ROM line count is the second geometry value, so a read of 4 bytes is enough to reach the
    // 77. The move speed is likewise the first of its pair.
    device().print_geometry = {24, 77, 24, 9};
    device().head_move_speed = {300, 400};
    device().density = 90;
    uint32_t lines = 0, speed = 0;
    uint8_t density = 0;
    EXPECT_EQ(ptw5::PTW5_ReadRomImageLines(lines), TOLMARIX_OK);
    EXPECT_EQ(ptw5::PTW5_ReadTPHMoveSpeed(speed), TOLMARIX_OK);
    EXPECT_EQ(ptw5::PTW5_GetTPHDensity(density), TOLMARIX_OK);
    EXPECT_EQ(ptw5::PTW5_TPHDown(), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x5B, 4), In(0x5C, 4), In(0xC4, 1), Out(0x8C)));
    EXPECT_EQ(lines, 77u);
    EXPECT_EQ(speed, 300u);
    EXPECT_EQ(density, 90);
    // Reading the density also updates the connection's own value, the one that later prints send.
    EXPECT_EQ(g_density, 90);
    EXPECT_TRUE(device().head_down);

    FailNth(0x5B, true, 1);
    FailNth(0x5C, true, 1);
    FailNth(0xC4, true, 1);
    FailNth(0x8C, false, 1);
    // The 1s are markers: a failed read must leave the caller's variable as it was and not clear
    // it.
    lines = speed = 1;
    EXPECT_EQ(ptw5::PTW5_ReadRomImageLines(lines), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(ptw5::PTW5_ReadTPHMoveSpeed(speed), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(ptw5::PTW5_GetTPHDensity(density), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(ptw5::PTW5_TPHDown(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lines, 1u);
    EXPECT_EQ(speed, 1u);
    EXPECT_EQ(g_density, 90);
}

}  // namespace
}  // namespace tolmarix
