// A6 settings and status: where they differ from the PTW5's, and that they work on the A6's own
// caches.
#include "drivers/a6/a6_fixture.h"
#include "drivers/ptw5/ptw5_state.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using testing::In;
using testing::Out;

// Checks the settings calls three ways: by the values they return, by the requests the device
// receives and by the cached state they leave. The A6 keeps its settings in driver().family, while
// g_ptw5 belongs to the PTW5 code that it partly shares. A setter that writes the wrong one of the
// two would still look right on the bus, so both are inspected.
class A6Settings : public testing::A6Test {};

TEST_F(A6Settings, GetPixelDataSizeGivesBitsAndLeaves0ForAFailedReadOrACodeOfNoDepth) {
    struct Case {
        uint8_t code;
        bool fails;
        int result;
        uint32_t bits;
    };
    const Case cases[] = {{0, false, TOLMARIX_OK, 8},
                          {1, false, TOLMARIX_OK, 4},
                          {2, false, TOLMARIX_OK, 1},
                          {3, false, TOLMARIX_OK, 0},
                          {1, true, TOLMARIX_DEVICE_ERROR, 0}};
    auto& fw = OpenOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.code});
        fw.state.pixel_size = c.code;
        if (c.fails) FailNth(0x56, true, 1);
        // A start value that is no valid answer shows that the call really writes 0 when it has no
        // depth to give.
        uint32_t bits = 77;
        EXPECT_EQ(VQ_GetPixelDataSize(&bits), c.result);
        EXPECT_EQ(bits, c.bits);
        if (!c.fails) {
            // A code that names no depth, such as 3, is cached too, and the call answers OK with 0
            // bits.
            EXPECT_EQ(driver().family.pixel_code, c.code);
        }
    }
}

TEST_F(A6Settings, TheLedGoesOnWith48AndOffWith0) {
    OpenOn();
    ASSERT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(device().led, 48);
    ASSERT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x83, 48), Out(0x83, 0)));
}

TEST_F(A6Settings, StatusReportsOnlyTheTwoSheetBits) {
    struct Case {
        uint32_t device, reported;
    };
    // The report is inverted: a status of 0 gives 0x11 and one with every bit set gives 0.
    // 0x80000002 leaves only 0x10, 0x70000001 leaves only 0x01, and bits 2 to 27 change nothing.
    const Case cases[] = {
        {0, 0x11}, {0xFFFFFFFF, 0}, {0x80000002, 0x10}, {0x70000001, 0x01}, {0x0FFFFFFC, 0x11}};
    // Opened without being switched on, since the status call does not need the scanner on.
    auto& fw = OpenA6(0xD7FF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        fw.state.status = c.device;
        uint32_t word = 0xABCD;
        ASSERT_EQ(VQ_GetStatus(&word), TOLMARIX_OK);
        EXPECT_EQ(word, c.reported);
    }
}

TEST_F(A6Settings, SettingsGoToTheA6sOwnCachesButTheAdcConfigurationToThePtw5s) {
    OpenOn();
    ASSERT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetLineNumber(123), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    ASSERT_EQ(VQ_SetAdcConfig(5, 6, 7, 8), TOLMARIX_OK);
    EXPECT_EQ(driver().family.adc.Adc_gain0, 1);
    EXPECT_EQ(driver().family.line_number, 123);
    // A depth of 4 bits is cached as code 1, the code the device uses for it.
    EXPECT_EQ(driver().family.pixel_code, 1);
    EXPECT_EQ(ptw5::g_ptw5.adc.Adc_gain0, 0);
    EXPECT_EQ(ptw5::g_ptw5.line_number, 6000);
    // VQ_SetAdcConfig is the exception: its 5 lands in the PTW5's cache and in the device, while
    // the A6's own field stays 0. Code that needs this value has to look there.
    EXPECT_EQ(ptw5::g_ptw5.adc.Adc_rlevel, 5);
    EXPECT_EQ(driver().family.adc.Adc_rlevel, 0);
    EXPECT_EQ(device().current.adc[8], 5);
}

TEST_F(A6Settings, SetSerialReadsTheSerialNumberBackAfterAllSixChunks) {
    OpenOn();
    uint8_t serial[24] = {};
    for (int i = 0; i < 24; ++i) serial[i] = static_cast<uint8_t>('A' + i);
    ASSERT_EQ(VQ_SetSerial(serial), TOLMARIX_OK);
    // Each request carries four bytes, two in the value and two in the index, low byte first: 'A'
    // and 'B' are 0x41 and 0x42 and travel as 0x4241. Six requests cover the 24 bytes.
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB7, 0x4241, 0x4443), Out(0xB8, 0x4645, 0x4847),
                                    Out(0xB9, 0x4A49, 0x4C4B), Out(0xBA, 0x4E4D, 0x504F),
                                    Out(0xBB, 0x5251, 0x5453), Out(0xBC, 0x5655, 0x5857),
                                    In(0x45, 24)));
    bus.clear_transcript();
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_DEVICE_ERROR);
    // The third chunk fails, so neither the fourth chunk nor the read-back follows.
    EXPECT_EQ(RequestsOf(0xBA, false).size(), 0u);
    EXPECT_TRUE(RequestsOf(0x45, true).empty());
}

}  // namespace
}  // namespace tolmarix
