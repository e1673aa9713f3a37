// Each record's byte layout against a fixed byte vector, and each record written to the
// simulated firmware with its writers and read back with its reader.
#include "device/param_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

#include "device/command_set1.h"
#include "device/command_set2.h"
#include "support/firmware_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAreArray;
using testing::Family;

// Checks both directions against bytes written out by hand. A round trip alone would pass if
// encoder and decoder shared the same wrong field order. The record type needs an equality
// operator, and N ties the array's length to the fixed-size span the decoder takes.
template <class Record, size_t N, class DecodeFn>
void ExpectLayout(const Record& record, const std::array<uint8_t, N>& bytes, DecodeFn decode) {
    EXPECT_THAT(Encode(record), ElementsAreArray(bytes));
    EXPECT_EQ(decode(std::span<const uint8_t, N>(bytes)), record);
}

// The fields hold different values, so two swapped fields change the encoded bytes. The speed 3400
// is 0x0D48, which the layout test expects as 0x48 and then 0x0D.
AdcParamBlock SampleAdc() {
    AdcParamBlock p;
    p.Adc_gain0 = 0x01, p.Adc_offset0 = 0x02, p.Adc_bright0 = 0x03, p.Adc_contrast0 = 0x04;
    p.Adc_gain1 = 0x05, p.Adc_offset1 = 0x06, p.Adc_bright1 = 0x07, p.Adc_contrast1 = 0x08;
    p.Adc_rlevel = 0x09, p.Adc_speed = 0x0A, p.Adc_threshold0 = 0x0B, p.Adc_threshold1 = 0x0C;
    p.Scan_motor_speed = 3400, p.Scan_motor_dir = 1, p.Led_bright = 0xFE;
    return p;
}

// Values follow the byte positions, each one more than its offset: the speed 0x1211 gives 0x11 at
// byte 16 and 0x12 at byte 17, and the LED level 0x14 sits at byte 19. The exception is the
// direction at byte 18, which is 1 instead of 0x13.
TriAdcParamBlock SampleTriAdc() {
    TriAdcParamBlock p;
    p.Adc_gain0 = 0x01, p.Adc_offset0 = 0x02, p.Adc_bright0 = 0x03, p.Adc_contrast0 = 0x04;
    p.Adc_gain1 = 0x05, p.Adc_offset1 = 0x06, p.Adc_bright1 = 0x07, p.Adc_contrast1 = 0x08;
    p.Adc_gain2 = 0x09, p.Adc_offset2 = 0x0A, p.Adc_bright2 = 0x0B, p.Adc_contrast2 = 0x0C;
    p.Adc_rlevel = 0x0D, p.Adc_speed = 0x0E, p.Adc_threshold0 = 0x0F, p.Adc_threshold1 = 0x10;
    p.Scan_motor_speed = 0x1211, p.Scan_motor_dir = 1, p.Led_bright = 0x14;
    return p;
}

// Byte i of the block holds i + 1, so every field shows where it sits.
ColorConfigBlock SampleColour() {
    ColorConfigBlock c;
    auto group = [](uint8_t first) {
        return AdcGroup{first, uint8_t(first + 1), uint8_t(first + 2), uint8_t(first + 3)};
    };
    // For channel 1 the first side's group starts at value 5, so it fills bytes 4 to 7, and the
    // second side's starts at 20, bytes 19 to 22. Thresholds follow the groups of their own side,
    // at bytes 12 to 14 and 27 to 29, while both LED triples come last, from byte 32.
    for (uint8_t ch = 0; ch < 3; ++ch) {
        c.channel[0][ch] = group(uint8_t(1 + 4 * ch));
        c.channel[1][ch] = group(uint8_t(16 + 4 * ch));
        c.threshold[0][ch] = uint8_t(13 + ch);
        c.threshold[1][ch] = uint8_t(28 + ch);
        c.led[0][ch] = uint8_t(33 + ch);
        c.led[1][ch] = uint8_t(36 + ch);
    }
    c.motor_speed = 31;
    c.motor_dir = 1;  // byte 31 holds a direction, so a bit, not 32
    return c;
}

// The high digit tells the two halves apart: 0x1_ values belong to the top and 0x2_ values to the
// bottom.
GrayOptionBlock SampleGray() { return {1, 0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24}; }

std::array<uint8_t, 38> ColourBytes() {
    std::array<uint8_t, 38> b{};
    std::iota(b.begin(), b.end(), 1);
    // Counting up put 32 here; the sample block has direction 1 in this byte, so the expected
    // bytes must match it.
    b[31] = 1;
    return b;
}

TEST(ParamRecordsTest, AdcParamBlockHasItsMotorSpeedLittleEndianAtBytes12And13) {
    ExpectLayout(SampleAdc(),
                 std::array<uint8_t, 16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x48, 0x0D, 1, 0xFE},
                 DecodeAdcParamBlock);
}

TEST(ParamRecordsTest, TriAdcParamBlockHasThreeGroupsThenConfigurationThenMotor) {
    ExpectLayout(SampleTriAdc(),
                 std::array<uint8_t, 20>{1,  2,  3,  4,  5,  6,  7,  8,  9,    10,
                                         11, 12, 13, 14, 15, 16, 0x11, 0x12, 1, 0x14},
                 DecodeTriAdcParamBlock);
}

TEST(ParamRecordsTest, ColorConfigBlockInterleavesSidesThresholdsAndLedLevels) {
    ExpectLayout(SampleColour(), ColourBytes(), DecodeColorConfigBlock);
}

TEST(ParamRecordsTest, GrayOptionBlockHasTheOptionThenTopThenBottom) {
    ExpectLayout(SampleGray(),
                 std::array<uint8_t, 9>{1, 0x11, 0x12, 0x13, 0x14, 0x21, 0x22, 0x23, 0x24},
                 DecodeGrayOptionBlock);
}

TEST(ParamRecordsTest, ShadingLevelBlockIsOneByteAPerLevelFromLevelZero) {
    ShadingLevelBlock s;
    // Sixteen values from 0xF0 end exactly at 0xFF, so the count does not wrap and each level is
    // distinct.
    std::iota(s.level.begin(), s.level.end(), 0xF0);
    std::array<uint8_t, 16> b{};
    std::iota(b.begin(), b.end(), 0xF0);
    ExpectLayout(s, b, DecodeShadingLevelBlock);
}

TEST(ParamRecordsTest, PrintImageInfoIsFourLittleEndianWordsRomFirst) {
    ExpectLayout(PrintImageInfo{24, 0x0104, 0x0201, 7},
                 std::array<uint8_t, 8>{24, 0, 0x04, 0x01, 0x01, 0x02, 7, 0},
                 DecodePrintImageInfo);
    // Presence depends on the ROM pair alone: a nonzero second word is enough with the first at 0,
    // and RAM values of 24 and 100 do not count.
    EXPECT_TRUE((PrintImageInfo{0, 1, 0, 0}).rom_present());
    EXPECT_FALSE((PrintImageInfo{0, 0, 24, 100}).rom_present());
}

TEST(ParamRecordsTest, UserSensitivityTableIsBigEndian) {
    UserSensitivityTable t;
    t.value[0] = 258;
    t.value[29] = 0xABCD;
    std::array<uint8_t, 60> b{};
    // 258 is 0x0102 and is stored high byte first, the reverse of the motor speed in the ADC
    // records. Entry 29 lands at bytes 58 and 59. The zeros between them also require the
    // untouched entries of a new table to be 0.
    b[0] = 0x01, b[1] = 0x02, b[58] = 0xAB, b[59] = 0xCD;
    ExpectLayout(t, b, DecodeUserSensitivityTable);
}

class ParamRecordsRoundTripTest : public testing::FirmwareTest {};

TEST_F(ParamRecordsRoundTripTest, AdcParamBlockOfBothCommandSets) {
    // The record is written with the first set's function and read with the second's on each
    // family, so the two sets must agree on it. The trace adds the family number to a failure
    // inside the loop.
    for (Family family : {Family::Rk220, Family::Set2}) {
        SCOPED_TRACE(static_cast<int>(family));
        Attach(family);
        ASSERT_EQ(Cmd1_WriteAdcParamBlock(SampleAdc()), 1);
        // Looking at the simulated firmware's own bytes catches a writer and reader that are wrong
        // in the same way.
        EXPECT_THAT(state().current.adc, ElementsAreArray(Encode(SampleAdc())));
        AdcParamBlock back;
        ASSERT_EQ(Cmd2_ReadAdcParamBlock(back), 1);
        EXPECT_EQ(back, SampleAdc());
    }
}

TEST_F(ParamRecordsRoundTripTest, TriAdcParamBlock) {
    Attach(Family::Rk350);
    ASSERT_EQ(Cmd1_WriteTriAdcParamBlock(SampleTriAdc()), 1);
    // The three-group record lives in the Rk350 model's own state, so the scanner type asked for
    // here has to match the family attached above.
    EXPECT_THAT(scanner<sim::Rk350Scanner>().rk350.tri_adc.current, ElementsAreArray(Encode(SampleTriAdc())));
    TriAdcParamBlock back;
    ASSERT_EQ(Cmd1_ReadTriAdcParamBlock(back), 1);
    EXPECT_EQ(back, SampleTriAdc());
}

TEST_F(ParamRecordsRoundTripTest, ColorConfigBlockThroughItsGroupWriters) {
    Attach(Family::Colour);
    const ColorConfigBlock c = SampleColour();
    using Writer = int (*)(uint8_t, uint8_t, uint8_t, uint8_t);
    // Indexed by side, then channel, in the same order as the block's channel array, so one loop
    // can drive six separate functions.
    const Writer side[2][3] = {
        {Cmd1_WriteAdcParamCh0, Cmd1_WriteAdcParamCh1, Cmd1_WriteAdcParamCh2},
        {Cmd1_WriteAdcParamCh0Side1, Cmd1_WriteAdcParamCh1Side1, Cmd1_WriteAdcParamCh2Side1}};
    // No single call writes the whole block. Six groups of four bytes, two threshold triples, the
    // two motor bytes and two LED triples make 24 + 6 + 2 + 6 = 38, so the full comparison below
    // shows that no part was left out.
    for (int s = 0; s < 2; ++s) {
        for (int ch = 0; ch < 3; ++ch) {
            const AdcGroup& g = c.channel[s][ch];
            ASSERT_EQ(side[s][ch](g.gain, g.offset, g.bright, g.contrast), 1);
        }
        const auto& t = c.threshold[s];
        ASSERT_EQ(Cmd1_WriteThresholdColor(uint8_t(s), t[0], t[1], t[2]), 1);
    }
    ASSERT_EQ(Cmd1_WriteMotorLed3(c.motor_speed, c.motor_dir, 0), 1);
    ASSERT_EQ(Cmd1_WriteColorLedSide0(c.led[0][0], c.led[0][1], c.led[0][2]), 1);
    ASSERT_EQ(Cmd1_WriteColorLedSide1(c.led[1][0], c.led[1][1], c.led[1][2]), 1);

    EXPECT_THAT(scanner<sim::Rk220kScanner>().colour.block.current, ElementsAreArray(ColourBytes()));
    std::array<uint8_t, 38> back{};
    ASSERT_EQ(Cmd1_ReadColorConfigBlock(back), 1);
    EXPECT_EQ(DecodeColorConfigBlock(back), c);
}

TEST_F(ParamRecordsRoundTripTest, GrayOptionBlockBySelector) {
    Attach(Family::Rk220);
    const GrayOptionBlock g = SampleGray();
    // Selector 0 carries only the option byte, so its second value is 0; selectors 1 to 4 carry
    // two fields each, which makes the nine bytes read back.
    ASSERT_EQ(Cmd1_WriteGrayOption(0, g.option0, 0), 1);
    ASSERT_EQ(Cmd1_WriteGrayOption(1, g.top_gain, g.top_offset), 1);
    ASSERT_EQ(Cmd1_WriteGrayOption(2, g.top_bright, g.top_contrast), 1);
    ASSERT_EQ(Cmd1_WriteGrayOption(3, g.bottom_gain, g.bottom_offset), 1);
    ASSERT_EQ(Cmd1_WriteGrayOption(4, g.bottom_bright, g.bottom_contrast), 1);
    std::array<uint8_t, 9> back{};
    ASSERT_EQ(Cmd1_ReadGrayOption(back), 1);
    EXPECT_EQ(DecodeGrayOptionBlock(back), g);
}

TEST_F(ParamRecordsRoundTripTest, ShadingLevelsThroughTheGreyTable) {
    Attach(Family::Rk220);
    std::array<uint32_t, 16> levels{};
    // The writer takes 32-bit levels but the reader returns bytes. 0xC0 to 0xCF fit in a byte, so
    // nothing is lost in the comparison.
    for (uint32_t i = 0; i < 16; ++i) levels[i] = 0xC0 + i;
    ASSERT_EQ(Cmd1_WriteGrayTable(levels), 1);
    std::array<uint8_t, 16> back{};
    ASSERT_EQ(Cmd1_ReadGrayCalibration(back), 1);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(back[i], levels[i]) << i;
}

TEST_F(ParamRecordsRoundTripTest, PrintImageGeometryOfBothImages) {
    Attach(Family::Set2);
    // The first argument picks the image, 0 for ROM and 1 for RAM. 260 (0x0104) and 1000 (0x03E8)
    // need both bytes of a word, so a lost high byte would show.
    ASSERT_EQ(Cmd2_WritePrintImageInfo(0, 24, 260), 1);
    ASSERT_EQ(Cmd2_WritePrintImageInfo(1, 24, 1000), 1);
    std::array<uint32_t, 2> rom{}, ram{};
    ASSERT_EQ(Cmd2_ReadPrintImageInfo(rom, ram), 1);
    EXPECT_THAT(rom, ::testing::ElementsAre(24u, 260u));
    EXPECT_THAT(ram, ::testing::ElementsAre(24u, 1000u));
}

TEST_F(ParamRecordsRoundTripTest, SerialNumberInSixChunks) {
    Attach(Family::Rk350);
    std::array<uint8_t, 24> serial{};
    std::iota(serial.begin(), serial.end(), 'A');
    // Each call is given the whole serial number and a chunk index. The letters A to X are all
    // different, so a chunk put in the wrong place shows in the comparison with the model.
    for (uint32_t i = 0; i < 6; ++i) ASSERT_EQ(Cmd1_WriteSerialChunk(serial, i), 1);
    EXPECT_EQ(state().serial, serial);
    std::array<uint8_t, 24> back{};
    ASSERT_EQ(Cmd1_ReadSerial(back), 1);
    EXPECT_EQ(back, serial);
}

TEST_F(ParamRecordsRoundTripTest, UserSensitivityTablesOfBothCommandSets) {
    Attach(Family::Rk220);
    std::array<uint16_t, 30> table{};
    std::iota(table.begin(), table.end(), 0x0102);
    // The table is placed straight into the model, so only the reader is under test. Index 2 shows
    // that the requested table is the one returned.
    scanner<sim::Rk220Scanner>().rk220.user_sensitivity_tables[2] = table;
    std::array<uint32_t, 30> back{};
    ASSERT_EQ(Cmd1_ReadUserSensitivity(2, back), 1);
    EXPECT_EQ(back[0], 258u);
    // The last entry is 0x011F, or 287; with its bytes swapped it would read 0x1F01.
    EXPECT_EQ(back[29], 0x0102u + 29);

    Attach(Family::Set2);
    // 0xFFFF must come back as 65535 when widened to 32 bits, not sign-extended. This command
    // set's tables have eight entries instead of thirty.
    state().user_sensitivity8_tables[0] = {0x0102, 2, 3, 4, 5, 6, 7, 0xFFFF};
    std::array<uint32_t, 8> back8{};
    ASSERT_EQ(Cmd2_ReadUserSensitivity(0, back8), 1);
    EXPECT_THAT(back8, ::testing::ElementsAre(258u, 2u, 3u, 4u, 5u, 6u, 7u, 0xFFFFu));
}

}  // namespace
}  // namespace tolmarix
