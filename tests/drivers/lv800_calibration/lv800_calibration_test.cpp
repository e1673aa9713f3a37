// The LV800's calibration through VQ_Calibration, against the simulated scanner whose front
// sensor answers the gain and offset the driver sets: what the device receives, the ADC values
// it ends with, and the failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/scan/sheet.h"
#include "tests/drivers/lv800/lv800_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

constexpr uint32_t kSheetPresent = 0x2;  // device bit 0 clear: a sheet at the first sensor
constexpr uint16_t kTrialIndex = 180;    // bright 0, contrast 180

// A white sheet lit from column `first` to `last` on both faces, dark beside them.
std::shared_ptr<sim::Sheet> WhiteSheet(int first = 40, int last = 820) {
    auto sheet = std::make_shared<sim::Sheet>(
        sim::Sheet{sim::SheetFace(864, 64, 0), sim::SheetFace(864, 64, 0)});
    for (sim::SheetFace* face : {&sheet->front, &sheet->back})
        for (int y = 0; y < face->height; ++y)
            for (int x = first; x <= last; ++x) face->at(x, y) = 255;
    return sheet;
}

class Lv800Calibration : public Lv800Test {
protected:
    // Opened and switched on, 4 bits and 200 lines set, with a white sheet in the feeder whose
    // white first saturates at gain `saturates_at` (offset 0).
    sim::Lv800Scanner& Ready(int saturates_at = 20) {
        auto& s = OpenLv800();
        EXPECT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
        EXPECT_EQ(VQ_SetLineNumber(200), TOLMARIX_OK);
        s.sheet = WhiteSheet();
        s.sensor = {255 - 5 * saturates_at, 5, 1};
        s.state.status = kSheetPresent;
        bus.clear_transcript();
        return s;
    }
    // Takes the sheet out of the feeder during calibration scan `scan` (0 the first).
    void RemoveSheetDuring(int scan) {
        scanner().before_calibration_scan = [this, scan](int n) {
            if (n == scan) scanner().state.status = sim::kSet2NoSheetBits;
        };
    }
    std::vector<uint8_t> Group0() const {
        const auto& adc = scanner_state().current.adc;
        return {adc[0], adc[1], adc[2], adc[3]};
    }
    const sim::FirmwareState& scanner_state() const {
        return const_cast<Lv800Calibration*>(this)->device_state();
    }
    bool Ejected() const {
        const auto sent = Sent();
        return std::find(sent.begin(), sent.end(), Out(0x72, 0, 0)) != sent.end();
    }
};

const std::vector<uint8_t> kFactoryGroup0 = {0x30, 0x12, 0x80, 0x84};

std::string Trial(uint8_t gain, uint8_t offset) {
    return Out(0x60, static_cast<uint16_t>(gain << 8 | offset), kTrialIndex);
}

TEST_F(Lv800Calibration, FindsTheGainAndOffsetStoresThemAndPutsTheSettingsBack) {
    Ready(20);
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_OK);

    Strings expected = {In(0x51, 4), In(0x56, 1), Out(0x63, 0), Out(0x62, 32), In(0x52, 16),
                        In(0x52, 16), Out(0x65, 0x0009, 0xC801), Out(0xC2), Pause(100),
                        In(0x51, 4), In(0x52, 16), Out(0x64, 0x4001, 0x8090), Out(0x71)};
    for (int g = 0; g <= 20; ++g)  // saturated at 20: the offsets run at 22
        expected.insert(expected.end(),
                        {In(0x51, 4), Trial(static_cast<uint8_t>(g), 0), In(0x85, 2, 0xAAAA, 0x5555)});
    expected.insert(expected.end(),
                    {In(0x51, 4), Trial(22, 0), In(0x85, 2, 0xAAAA, 0x5555), Trial(22, 0),
                     Out(0x71), Out(0x76), Out(0x71), In(0x51, 4), Out(0xBE, 202), Out(0x72, 0, 0),
                     Pause(500), Out(0x62, 200), Out(0x63, 1)});
    EXPECT_THAT(Seen(), ElementsAreArray(expected));
    EXPECT_THAT(Group0(), ElementsAre(22, 0, 0, 180));
}

struct FailureCase {
    const char* name;
    int saturates_at;        // the gain at which white first saturates
    int remove_during_scan;  // the sheet is taken out during this calibration scan; -1: stays
    uint8_t fail_code;       // 0: no request fails
    bool fail_in;
    int fail_nth;
    int result;
    bool ejected;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class Failures : public Lv800Calibration, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, WriteTheSavedValuesBackAndPutTheSettingsBack) {
    const FailureCase& c = GetParam();
    Ready(c.saturates_at);
    if (c.remove_during_scan >= 0) RemoveSheetDuring(c.remove_during_scan);
    if (c.fail_code != 0) FailNth(c.fail_code, c.fail_in, c.fail_nth);
    EXPECT_EQ(VQ_Calibration(0), c.result);
    EXPECT_THAT(Group0(), ElementsAreArray(kFactoryGroup0));
    EXPECT_EQ(Ejected(), c.ejected);
    const Strings sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], Out(0x62, 200));
    EXPECT_EQ(sent.back(), Out(0x63, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Calibrations, Failures,
    ::testing::Values(
        FailureCase{"NoGainSaturates", 100, -1, 0, false, 0, TOLMARIX_CALIBRATION_VALUE, true},
        FailureCase{"FirstSaturationAt35", 35, -1, 0, false, 0, TOLMARIX_CALIBRATION_VALUE, true},
        FailureCase{"SheetGoneInTheGainSearch", 20, 5, 0, false, 0, TOLMARIX_DEVICE_ERROR, false},
        FailureCase{"SheetGoneInTheOffsetSearch", 20, 20, 0, false, 0, TOLMARIX_DEVICE_ERROR,
                    false},
        FailureCase{"TrialWriteFailsInTheGainSearch", 20, -1, 0x60, false, 3,
                    TOLMARIX_CALIBRATION_SEARCH, true},
        FailureCase{"ScanStartFailsInTheGainSearch", 20, -1, 0x85, true, 2,
                    TOLMARIX_CALIBRATION_SEARCH, true},
        FailureCase{"ScanStartFailsInTheOffsetSearch", 20, -1, 0x85, true, 22,
                    TOLMARIX_CALIBRATION_VALUE, true},
        FailureCase{"SavedValuesUnreadable", 20, -1, 0x52, true, 1, TOLMARIX_DEVICE_ERROR, true}),
    CaseName<FailureCase>);

TEST_F(Lv800Calibration, AnswersWithoutASheetBeforeChangingAnything) {
    Ready();
    scanner().state.status = sim::kSet2NoSheetBits;
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x51, 4)));
    EXPECT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_Calibration(0), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
}

}  // namespace
}  // namespace tolmarix::testing
