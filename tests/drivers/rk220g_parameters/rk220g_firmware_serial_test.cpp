// The RK220G's firmware update and serial number: the RK220's, as the RK220G receives them.
#include <algorithm>

#include "device/device_memory.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"
#include "tests/support/temp_dir.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::In;
using testing::Out;
using testing::RandomBytes;
using Bytes = std::vector<uint8_t>;

// These tests hand files and serial numbers to the exported functions and compare both the
// requests sent and the simulated device's memory with what is expected. A .frm file is programmed
// at the firmware address, while a .rbn file covers flash from address 0 to the end of the data
// area, whose existing contents must survive. Serial numbers travel in four-byte chunks and are
// read back in one request.
constexpr uint32_t kImageEnd = kDataAreaAddress + kDataAreaBytes;

class Rk220gFirmwareUpdate : public testing::Rk220gTest {
protected:
    std::string File(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.file(name);
        testing::WriteFile(path, bytes);
        return path;
    }
    // Returns a copy of n bytes from address at; the range must lie within the flash, as nothing
    // here checks it.
    Bytes Flash(uint32_t at, uint32_t n) {
        const auto& f = scanner().state.memory.flash;
        return Bytes(f.begin() + at, f.begin() + at + n);
    }

private:
    testing::TempDir dir_;
};

TEST_F(Rk220gFirmwareUpdate, FrmImageIsPaddedProgrammedAtTheFirmwareAddressAndConfirmed) {
    auto& scanner = OpenRk220g();
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4, 5}).c_str()), TOLMARIX_OK);
    // The confirmation word is the XOR of the padded image's little-endian words. Bytes 1 to 4
    // give 0x04030201, and 5 with three 0xFF fill bytes gives 0xFFFFFF05, so x is 0xFBFCFD04, sent
    // as value 0xFD04 and index 0xFBFC.
    const uint32_t x = 0x04030201u ^ 0xFFFFFF05u;
    EXPECT_THAT(Seen(), ElementsAre(Out(0xC1, 5, 0), Out(0x91, 0x0010, 0x000B), Out(0x92, 8, 0),
                                    Out(0xB1, 8, 0), Out(0x97, 8, 0),
                                    In(0xC2, 4, x & 0xFFFF, x >> 16), Out(0x98)));
    EXPECT_EQ(Flash(kFirmwareAddress, 8), (Bytes{1, 2, 3, 4, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(scanner.state.memory.finished_updates, 1);
}

TEST_F(Rk220gFirmwareUpdate, UnconfirmedFrmImageFailsWithoutFinishing) {
    auto& scanner = OpenRk220g();
    // Makes the device give an answer to the 0xC2 read that the driver does not accept as
    // confirmation.
    scanner.state.memory.confirmation = 2;
    EXPECT_EQ(VQ_FirmwareUpdate(File("new.frm", {1, 2, 3, 4}).c_str()), TOLMARIX_DEVICE_ERROR);
    // Four bytes need no padding, so the word is the image itself, 0x04030201. With 0xC2 as the
    // last request, the closing 0x98 of a successful update was not sent.
    EXPECT_EQ(Seen().back(), In(0xC2, 4, 0x0201, 0x0403));
    EXPECT_EQ(scanner.state.memory.finished_updates, 0);
}

TEST_F(Rk220gFirmwareUpdate, RbnImageKeepsTheDevicesDataArea) {
    auto& scanner = OpenRk220g();
    const Bytes area = RandomBytes(kDataAreaBytes, 9);
    // The area must be in flash before the update starts, because the driver has to preserve what
    // the device already holds. Its seed differs from the image's, so keeping the file's own bytes
    // there would show up in the comparison.
    std::copy(area.begin(), area.end(), scanner.state.memory.flash.begin() + kDataAreaAddress);
    const Bytes image = RandomBytes(kImageEnd, 1);
    EXPECT_EQ(VQ_FirmwareUpdate(File("full.rbn", image).c_str()), TOLMARIX_OK);
    Bytes expected = image;
    std::copy(area.begin(), area.end(), expected.begin() + kDataAreaAddress);
    EXPECT_EQ(Flash(0, kImageEnd), expected);
    EXPECT_EQ(scanner.state.memory.erases, 1);
    EXPECT_EQ(Seen().back(), Out(0x98));
}

TEST_F(Rk220gFirmwareUpdate, FilesOfNoKindItTakesAnswer9WithNothingSent) {
    OpenRk220g();
    // The contents are the same each time, so the name decides. NEW.FRM shows that the extension
    // is matched with its case.
    for (const char* name : {"NEW.FRM", "new.bin", "new.vqz"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(VQ_FirmwareUpdate(File(name, Bytes(20, 1)).c_str()), TOLMARIX_FIRMWARE_FILE);
    }
    EXPECT_THAT(Seen(), IsEmpty());
}

class Rk220gSerial : public testing::Rk220gTest {};

TEST_F(Rk220gSerial, SetSendsSixChunksAndGetReadsTheDevicesBytesBack) {
    auto& scanner = OpenRk220g();
    auto serial = testing::CountingSerial(0x01);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_OK);
    // Each request carries four bytes, two in the value and two in the index, low byte first: 01
    // 02 03 04 becomes 0x0201 and 0x0403. Six of them cover the 24 bytes.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0201, 0x0403), Out(0xB8, 0x0605, 0x0807),
                                    Out(0xB9, 0x0A09, 0x0C0B), Out(0xBA, 0x0E0D, 0x100F),
                                    Out(0xBB, 0x1211, 0x1413), Out(0xBC, 0x1615, 0x1817)));
    EXPECT_EQ(scanner.state.serial, serial);
    bus.clear_transcript();
    std::array<uint8_t, 24> read{};
    EXPECT_EQ(VQ_GetSerial(read.data()), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(In(0x45, 24)));
    EXPECT_EQ(read, serial);
}

TEST_F(Rk220gSerial, FailedChunkStopsTheWriteWith4) {
    auto& scanner = OpenRk220g();
    const auto old_serial = testing::CountingSerial(0x80);
    scanner.state.serial = old_serial;
    auto serial = testing::CountingSerial(0x01);
    // 0xB9 carries the third chunk, so two chunks have already reached the device when the write
    // stops.
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial.data()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().size(), 3u);
    auto expected = old_serial;
    // Nothing is rolled back: the first 2 × 4 = 8 bytes are new and the other 16 are still the old
    // serial number.
    std::copy_n(serial.begin(), 8, expected.begin());
    EXPECT_EQ(scanner.state.serial, expected);
    FailNth(0x45, true, 1);
    EXPECT_EQ(VQ_GetSerial(serial.data()), TOLMARIX_DEVICE_ERROR);
}

}  // namespace
}  // namespace tolmarix
