// PTW5 settings through the exports: what the device holds afterwards, what the driver caches,
// and what a failed request leaves.
#include <cstring>
#include <functional>

#include "drivers/ptw5/ptw5_fixture.h"
#include "drivers/ptw5/ptw5_sheet.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

// Each test starts with a subclass 1 scanner that is open and switched on, with an empty
// transcript.
class Ptw5Settings : public testing::Ptw5Test {
protected:
    void SetUp() override { OpenOn(0xBA00); }
    // Copies four neighbouring bytes of the device's block: offset 0 is side 0, 4 is side 1 and 8
    // is the configuration. With stored set they come from the saved copy, so a test can tell a
    // saved value from one merely in use.
    std::array<uint8_t, 4> DeviceGroup(size_t at, bool stored = false) {
        const auto& b = stored ? device().stored.adc : device().current.adc;
        return {b[at], b[at + 1], b[at + 2], b[at + 3]};
    }
};

// A depth passed to the setter and the code the device must then hold.
struct PixelCase {
    uint32_t bits;
    uint8_t code;
};

TEST_F(Ptw5Settings, PixelDataSizeSendsTheCodeOfTheDepthAndReadsTheDepthBack) {
    // Only 4 and 1 have codes of their own. The other depths tried, 0 and 7 among them, become
    // code 0, so a caller who sets 7 reads back 8.
    const PixelCase cases[] = {{8, 0}, {0, 0}, {7, 0}, {4, 1}, {1, 2}};
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.bits);
        ASSERT_EQ(VQ_SetPixelDataSize(c.bits), TOLMARIX_OK);
        EXPECT_EQ(device().pixel_size, c.code);
        EXPECT_EQ(driver().pixel_code, c.code);
        // No valid depth, so a getter that wrote nothing would be noticed.
        uint32_t bits = 99;
        ASSERT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_OK);
        EXPECT_EQ(bits, c.code == 0 ? 8u : c.code == 1 ? 4u : 1u);
    }
}

// The getter answers OK even though it has no depth to give. A caller can notice this only by
// setting its variable beforehand, as the 42 here does.
TEST_F(Ptw5Settings, ACodeWithoutADepthIsCachedAndLeavesTheCallersValue) {
    device().pixel_size = 3;
    uint32_t bits = 42;
    ASSERT_EQ(VQ_GetPixelDataSize(&bits), TOLMARIX_OK);
    EXPECT_EQ(bits, 42u);
    EXPECT_EQ(driver().pixel_code, 3);
}

// 70000 does not fit in 16 bits: 70000 - 65536 leaves 4464, in the device and in the driver alike.
TEST_F(Ptw5Settings, LineNumberGoesToTheDeviceAndTheDriverKeepsItsLow16Bits) {
    ASSERT_EQ(VQ_SetLineNumber(70000), TOLMARIX_OK);
    EXPECT_EQ(device().line_number, 70000 & 0xFFFF);
    EXPECT_EQ(driver().line_number, 70000 & 0xFFFF);
    // Makes the device differ from the driver. The getter returns the device's 1234 but leaves the
    // cached 4464, unlike the scan width getter, which refreshes its cache.
    device().line_number = 1234;
    uint32_t lines = 0;
    ASSERT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, 1234u);
    EXPECT_EQ(driver().line_number, 70000 & 0xFFFF);  // reading does not change it
}

// One request carries speed, direction and LED, so the setter must first read the block and put
// the other two back. Here 9 and 0x55 return unchanged and only the low byte of the index becomes
// the new direction: 0x5500.
TEST_F(Ptw5Settings, MotorDirectionReplacesOnlyThatFieldOfTheDeviceBlock) {
    device().current.adc[12] = 9;     // motor speed step
    device().current.adc[15] = 0x55;  // LED
    ASSERT_EQ(VQ_SetMotorDir(0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0x5500)));
    EXPECT_EQ(driver().adc.Scan_motor_dir, 0);
    device().current.adc[14] = 1;
    uint32_t direction = 7;
    ASSERT_EQ(VQ_GetMotorDir(&direction), TOLMARIX_OK);
    EXPECT_EQ(direction, 1u);
}

// The index is 77 in the high byte and the open's direction 1 in the low byte, 0x4D01, and 6 is
// the speed the open set. Request 0x71 then makes the device save the block.
TEST_F(Ptw5Settings, LedBrightnessIsWrittenInTheBlockAndStored) {
    ASSERT_EQ(VQ_SetLedBright(77), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 6, 77 << 8 | 1), Out(0x71)));
    EXPECT_EQ(device().stored.adc[15], 77);
    EXPECT_EQ(driver().adc.Led_bright, 77);
    // Switching the LED uses its own request and the device's led value, apart from the brightness
    // kept in the block.
    ASSERT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(device().led, 16);
    ASSERT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_EQ(device().led, 0);
}

TEST_F(Ptw5Settings, AdcGroupsAreStoredInTheDeviceAndReadBackFromIt) {
    // Each setter writes its group and then has the device save it, which is why three calls count
    // three saves.
    ASSERT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetAdcParam1(5, 6, 7, 8), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetAdcConfig(9, 10, 11, 12), TOLMARIX_OK);
    EXPECT_EQ(DeviceGroup(0, true), (std::array<uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(DeviceGroup(4, true), (std::array<uint8_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(DeviceGroup(8, true), (std::array<uint8_t, 4>{9, 10, 11, 12}));
    EXPECT_EQ(device().saves, 3);

    // The device's own values come back, and the caches take them.
    device().current.adc = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 6, 0, 1, 0};
    std::array<uint8_t, 4> g0{}, g1{}, config{};
    ASSERT_EQ(VQ_GetAdcParam0(&g0[0], &g0[1], &g0[2], &g0[3]), TOLMARIX_OK);
    ASSERT_EQ(VQ_GetAdcParam1(&g1[0], &g1[1], &g1[2], &g1[3]), TOLMARIX_OK);
    ASSERT_EQ(VQ_GetAdcConfig(&config[0], &config[1], &config[2], &config[3]), TOLMARIX_OK);
    EXPECT_EQ(g0, (std::array<uint8_t, 4>{21, 22, 23, 24}));
    EXPECT_EQ(g1, (std::array<uint8_t, 4>{25, 26, 27, 28}));
    EXPECT_EQ(config, (std::array<uint8_t, 4>{29, 30, 31, 32}));
    // Side 1 is worth checking here because the open does not fill it; these values can only come
    // from the calls above.
    const AdcParamBlock& c = driver().adc;
    EXPECT_EQ((AdcGroup{c.Adc_gain1, c.Adc_offset1, c.Adc_bright1, c.Adc_contrast1}),
              (AdcGroup{25, 26, 27, 28}));
    EXPECT_EQ((AdcGroup{c.Adc_rlevel, c.Adc_speed, c.Adc_threshold0, c.Adc_threshold1}),
              (AdcGroup{29, 30, 31, 32}));
}

// An operation whose request fails answers 4 and leaves the driver's caches as they were.
struct FailureCase {
    // Only printed, never part of a test name, so spaces are allowed.
    const char* name;
    uint8_t code;
    bool in;
    std::function<int()> call;
};

// Puts the case's name in googletest's messages.
std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class Ptw5SettingFailure : public Ptw5Settings,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Ptw5SettingFailure, AnswersDeviceErrorAndKeepsTheCaches) {
    // A full copy taken before the call. The state after it is a reference to the live object, so
    // the two can differ.
    const ptw5::Ptw5State before = driver();
    FailNth(GetParam().code, GetParam().in, 1);
    EXPECT_EQ(GetParam().call(), TOLMARIX_DEVICE_ERROR);
    const ptw5::Ptw5State& after = driver();
    EXPECT_EQ(after.adc, before.adc);
    EXPECT_EQ(after.pixel_code, before.pixel_code);
    EXPECT_EQ(after.line_number, before.line_number);
}

// Targets for the getters in the table below, whose lambdas capture nothing. Their contents are
// never checked.
uint8_t g_byte;
uint32_t g_word;

// Operations with several requests appear once for each step that can fail. In the store cases the
// write has already reached the device, so the device holds the new value while the driver's cache
// keeps the old one. The cache is updated only after the last request succeeds.
INSTANTIATE_TEST_SUITE_P(
    Requests, Ptw5SettingFailure,
    ::testing::Values(
        FailureCase{"pixel size write", 0x63, false, [] { return VQ_SetPixelDataSize(4); }},
        FailureCase{"pixel size read", 0x56, true, [] { return VQ_GetPixelDataSize(&g_word); }},
        FailureCase{"line number write", 0x62, false, [] { return VQ_SetLineNumber(99); }},
        FailureCase{"line number read", 0x55, true, [] { return VQ_GetLineNumber(&g_word); }},
        FailureCase{"direction block read", 0x52, true, [] { return VQ_SetMotorDir(0); }},
        FailureCase{"direction write", 0x65, false, [] { return VQ_SetMotorDir(0); }},
        FailureCase{"LED write", 0x65, false, [] { return VQ_SetLedBright(9); }},
        FailureCase{"LED store", 0x71, false, [] { return VQ_SetLedBright(9); }},
        FailureCase{"LED on", 0x83, false, [] { return VQ_LEDOn(); }},
        FailureCase{"side 0 write", 0x60, false, [] { return VQ_SetAdcParam0(1, 1, 1, 1); }},
        FailureCase{"side 1 store", 0x71, false, [] { return VQ_SetAdcParam1(1, 1, 1, 1); }},
        FailureCase{"configuration write", 0x64, false,
                    [] { return VQ_SetAdcConfig(1, 1, 1, 1); }},
        FailureCase{"side 0 read", 0x52, true,
                    [] { return VQ_GetAdcParam0(&g_byte, &g_byte, &g_byte, &g_byte); }},
        FailureCase{"configuration read", 0x52, true,
                    [] { return VQ_GetAdcConfig(&g_byte, &g_byte, &g_byte, &g_byte); }},
        FailureCase{"status read", 0x51, true, [] { return VQ_GetStatus(&g_word); }},
        FailureCase{"serial read", 0x45, true,
                    [] {
                        static uint8_t serial[24];
                        return VQ_GetSerial(serial);
                    }}));

// One device status word and what VQ_GetStatus must make of it for each kind of scanner.
struct StatusCase {
    uint32_t device;
    uint32_t reported;           // on every subclass but 3
    uint32_t reported_subclass3;
};

TEST_F(Ptw5Settings, StatusReportsTheSheetSensorsAndOnSubclass3TheUpperBits) {
    // The sensor bits are reported inverted: device bit 0 clear gives 0x10, and bit 1 clear gives
    // 0x01. Subclass 3 also reports bits 28 to 30 inverted, so 0x9 in the top digit becomes 0x6.
    // The 0x200 appears in the two rows where device bits 0, 1 and 31 are all set.
    const StatusCase cases[] = {
        {0x00000000, 0x11, 0x70000011},
        {0xFFFFFFFF, 0x00, 0x200},
        {0x00000001, 0x01, 0x70000001},
        {0x00000002, 0x10, 0x70000010},
        {0x90000003, 0x00, 0x60000200},
    };
    for (uint16_t word : {0xBA00, 0xBA03}) {
        // Opening again sets the subclass: 1 for 0xBA00 and 3 for 0xBA03. The scanner is off after
        // this, and the status can still be read.
        OpenPtw5(word);
        for (const StatusCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << std::hex << word << " " << c.device);
            device().status = c.device;
            uint32_t reported = 0xDEAD;
            ASSERT_EQ(VQ_GetStatus(&reported), TOLMARIX_OK);
            EXPECT_EQ(reported, word == 0xBA03 ? c.reported_subclass3 : c.reported);
        }
    }
}

// Subclass 3 is still in the state after the class 2 open, so the status code must test the class
// too. By subclass alone, status 0 would be reported as 0x70000011.
TEST_F(Ptw5Settings, AClass2ScannerOpenedAfterASubclass3OneReportsNoUpperBits) {
    OpenPtw5(0xBB05);
    OpenPtw5(0xB401);
    device().status = 0;
    uint32_t reported = 0;
    ASSERT_EQ(VQ_GetStatus(&reported), TOLMARIX_OK);
    EXPECT_EQ(reported, 0x11u);
}

TEST_F(Ptw5Settings, PaperPresenceReportsOnlyTheFirstSensorInAClearedWord) {
    // All bits are set in advance, so the exact 0x10 shows that the word was cleared first.
    uint32_t word = 0xFFFFFFFF;
    device().status = 0xFFFFFFFE;  // a sheet at the first sensor only
    ASSERT_EQ(ptw5::ReadPaperPresent(word), TOLMARIX_OK);
    EXPECT_EQ(word, 0x10u);
    // Bit 1 is clear here, which VQ_GetStatus would report as 0x01. This read ignores it and gives
    // 0.
    device().status = 1;
    ASSERT_EQ(ptw5::ReadPaperPresent(word), TOLMARIX_OK);
    EXPECT_EQ(word, 0u);
    FailNth(0x51, true, 1);
    EXPECT_EQ(ptw5::ReadPaperPresent(word), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Ptw5Settings, SerialNumberIsReadAsTheDeviceHoldsItAndWrittenInSixChunks) {
    for (size_t i = 0; i < 24; ++i) device().serial[i] = static_cast<uint8_t>('A' + i);
    uint8_t serial[24] = {};
    ASSERT_EQ(VQ_GetSerial(serial), TOLMARIX_OK);
    EXPECT_EQ(std::memcmp(serial, device().serial.data(), 24), 0);

    // Each byte holds its own position, so the requests below show where every byte went. Each
    // chunk takes four bytes, two in the value and two in the index, low byte first: bytes 0 to 3
    // travel as 0x0100 and 0x0302.
    for (size_t i = 0; i < 24; ++i) serial[i] = static_cast<uint8_t>(i);
    bus.clear_transcript();
    ASSERT_EQ(VQ_SetSerial(serial), TOLMARIX_OK);
    EXPECT_EQ(std::memcmp(serial, device().serial.data(), 24), 0);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB7, 0x0100, 0x0302), Out(0xB8, 0x0504, 0x0706),
                                    Out(0xB9, 0x0908, 0x0B0A), Out(0xBA, 0x0D0C, 0x0F0E),
                                    Out(0xBB, 0x1110, 0x1312), Out(0xBC, 0x1514, 0x1716)));
}

// Nothing is rolled back. The chunks before 0xBA cover bytes 0 to 11, which hold the new serial,
// while bytes 12 to 23 keep the old one.
TEST_F(Ptw5Settings, ASerialWriteStopsAtTheFirstFailedChunkAndKeepsTheChunksBeforeIt) {
    device().serial.fill('x');
    uint8_t serial[24];
    std::memset(serial, '7', sizeof serial);
    FailNth(0xBA, false, 1);  // chunk 3
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(RequestsOf(0xBB, false).size(), 0u);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(device().serial[i], i < 12 ? '7' : 'x') << i;
}

}  // namespace
}  // namespace tolmarix
