// The RK220G's open: the device check that must answer, the family's settings with the RK220G's
// differences, the grey options and the shading model the device stores, the scanner off again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/connection_state.h"
#include "core/model_codes.h"
#include "sim/firmware/firmware_by_version.h"
#include "support/print_fields.h"
#include "tests/drivers/rk220g/rk220g_fixture.h"

namespace tolmarix {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;
using testing::In;
using testing::Out;
using testing::Pause;

class Rk220gOpen : public testing::Rk220gTest {
protected:
    // What the driver's open sent: everything after the interface's identification requests.
    std::vector<std::string> OpenSequence() const {
        const std::vector<std::string> all = Seen();
        const auto check = std::find(all.begin(), all.end(), Out(0xC3));
        return {check, all.end()};
    }
};

TEST_F(Rk220gOpen, FirstOpenSendsTheSettingsGreyOptionsAndShadingInOrderAndEndsWithTheScannerOff) {
    AttachRk220g(0x17);
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    // The cached motor speed is 3400 at load: the resolution goes out with margins 0 and 0 and
    // no line delay.
    EXPECT_THAT(OpenSequence(),
                ElementsAre(Out(0xC3), Pause(1000), Out(0x62, 9999), Out(0x74, 1), Out(0x70),
                            In(0x52, 16), Out(0x65, 3400, 0xFF01),                  // direction 1
                            In(0x52, 16), Out(0x65, 3400, 0xFF01), Out(0x71),       // LED 255
                            In(0x53, 4), In(0x50, 1),                              // identity
                            Out(0xB6, 200), Out(0xB5, 0, 0), Out(0x9B, 3, 2),
                            In(0x52, 16), Out(0x64, 0x4001, 0x8090), Out(0x71),     // ADC speed 1
                            In(0x10, 9),                                           // grey options
                            In(0x52, 16), Out(0x65, 3400, 0xFF01), Out(0x71),       // LED again
                            Out(0x91, 0x0000, 0x0006), Out(0xB4, 0x6C00, 0xC000),   // table
                            Out(0x9A, 0x6C00, 0xC000), In(0x43, 4, 0x6C00, 0xC000),
                            In(0x11, 16),                                          // levels
                            Out(0x82)));
    EXPECT_EQ(g_modelCode, kModelRK220G);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
}

TEST_F(Rk220gOpen, AFailingDeviceCheckAnswers4WithTheScannerOffAndNothingMoreSent) {
    AttachRk220g(0x17);
    FailNth(0xC3, false, 1);
    bus.clear_transcript();
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(OpenSequence(), ElementsAre(Out(0xC3)));
    EXPECT_EQ(g_scannerOn, 0);
}

// Version word 0xE317 and above is an RK220G; below it the RK220 driver opens the scanner.
struct Firmware {
    uint8_t minor;
    int model;
    uint16_t word;  // the RK220G's version word after its open (0: not opened by it)
};

void PrintTo(const Firmware& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "minor", c.minor, "model", c.model, "word", c.word);
}

class Rk220gOpenFirmware : public Rk220gOpen, public ::testing::WithParamInterface<Firmware> {};

TEST_P(Rk220gOpenFirmware, TheVersionWordIsRebuiltFromThisDeviceAtEveryOpen) {
    const Firmware f = GetParam();
    OpenRk220g(0x20);  // an earlier device leaves its word behind
    auto firmware = sim::FirmwareForVersion(0xE3, f.minor);
    bus.device(0).set_model(firmware);
    VQ_DeviceClose();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(g_modelCode, f.model);
    EXPECT_EQ(state().version_word, f.word == 0 ? 0xE320 : f.word);
    EXPECT_EQ(state().fw_subversion, f.word == 0 ? 0x20 : f.word & 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Words, Rk220gOpenFirmware,
                         ::testing::Values(Firmware{0x16, kModelRK220, 0},
                                           Firmware{0x17, kModelRK220G, 0xE317},
                                           Firmware{0x18, kModelRK220G, 0xE318},
                                           Firmware{0xFF, kModelRK220G, 0xE3FF}));

TEST_F(Rk220gOpen, TheRk220StateIsLeftAloneButForTheVersionByteOfTheProbe) {
    OpenRk220g(0x17);
    EXPECT_EQ(rk220::g_rk220.fw_version, 0xE3);  // every open's probe writes it
    EXPECT_EQ(rk220::g_rk220.version_word, 0);
    EXPECT_FALSE(rk220::g_rk220.known.led);
    EXPECT_EQ(state().fw_version, 0xE3);
    EXPECT_TRUE(state().known.led);
}

TEST_F(Rk220gOpen, TheSubVersionIsAskedForEvenWhenTheVersionByteCouldNotBeRead) {
    auto& scanner = AttachRk220g(0x17);
    sim::AnswerVersionOnlyInShortForm(scanner);  // identification by the short form alone
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto sequence = OpenSequence();
    const auto identity = std::find(sequence.begin(), sequence.end(), In(0x53, 4));
    ASSERT_NE(identity, sequence.end());
    EXPECT_EQ(*std::next(identity), In(0x50, 1));
    EXPECT_THAT(sequence, Contains(Out(0x64, 0x4001, 0x8090)));  // ADC speed 1 all the same
    EXPECT_EQ(state().version_word, 0x0017);
}

TEST_F(Rk220gOpen, AnAdcConfigurationThatCannotBeReadIsNotWrittenBack) {
    AttachRk220g(0x17);
    FailNth(0x52, true, 3);  // direction, LED, then the configuration's read
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_THAT(OpenSequence(), Not(Contains(Out(0x64, 0x4001, 0x8090))));
    EXPECT_THAT(OpenSequence(), Contains(In(0x10, 9)));
}

TEST_F(Rk220gOpen, ASpeedOfOneToTenCachedBeforeTheOpenBringsItsRowOfSettings) {
    OpenRk220g(0x17);
    ASSERT_EQ(VQ_SetMotorSpeed(2), TOLMARIX_OK);
    VQ_DeviceClose();
    bus.clear_transcript();
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    const auto sequence = OpenSequence();
    EXPECT_THAT(sequence, Contains(Out(0xBD, 20)));
    EXPECT_THAT(sequence, Contains(Out(0xB5, 0, 320)));
    EXPECT_EQ(scanner().led_bright(), 255);  // the open's own LED setting comes last
}

TEST_F(Rk220gOpen, TheGreyOptionAndTheShadingModelComeFromTheDevice) {
    auto& scanner = AttachRk220g(0x17);
    scanner.set_gray_options({1, 0x1E, 0x80, 0x7F, 0x80, 0x20, 0x82, 0x7F, 0x80});
    scanner.set_shading_levels(testing::RisingLevels());
    scanner.store_shading_table(testing::TableOf([](int c) { return c % 2 == 0 ? 5 : -7; }));
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(rk220g::g_rk220g_gray_option0, 1);
    EXPECT_EQ(shading().levels[0], 20);
    EXPECT_EQ(shading().levels[15], 230);
    EXPECT_EQ(shading().corrections[0][100], 5);
    EXPECT_EQ(shading().corrections[15][101], -7);
    EXPECT_TRUE(rk220g::ShadingUsable());
}

TEST_F(Rk220gOpen, EveryOpenClearsTheShadingModelBeforeLoadingIt) {
    auto& scanner = AttachRk220g(0x17);
    scanner.set_shading_levels(testing::RisingLevels());
    scanner.store_shading_table(testing::TableOf([](int) { return 9; }));
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    ASSERT_EQ(shading().corrections[3][500], 9);
    VQ_DeviceClose();
    FailNth(0xB4, false, 1);  // the table does not load this time
    FailNth(0x11, true, 1);   // nor do the levels
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    EXPECT_EQ(shading().corrections[3][500], 0);
    EXPECT_EQ(shading().levels[15], 0);
    EXPECT_FALSE(rk220g::ShadingUsable());
}

}  // namespace
}  // namespace tolmarix
