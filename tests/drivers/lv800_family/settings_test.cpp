// The LV800 family's settings, status and sheet handling, a row per model: the entries that
// refuse with the scanner off and the line each logs, the ADC groups written and read back, the
// line number, the motor direction's refusal, the status bits and the eject delay; beside them
// each model's own: the LV800's hold table, its eject checks and margins table, the LV800N's
// hold flag of its own, its speed settings and its LED writes.
#include <array>
#include <cstdio>
#include <functional>

#include "drivers/lv800/lv800_settings.h"
#include "drivers/lv800/lv800_sheet.h"
#include "drivers/lv800_family/lv800_family_fixture.h"
#include "drivers/lv800n/lv800n_entries.h"
#include "drivers/lv800n/lv800n_settings.h"
#include "tests/drivers/lv800n/lv800n_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const FamilyModel* kLv800Row = &kLv800Model;
constexpr const FamilyModel* kLv800nRow = &kLv800nModel;

// Offsets into the 16-byte block that request 0x52 reads. The two bytes travel together as wIndex
// of request 0x65, direction in the low byte and LED in the high byte, so LED 0x42 with direction
// 0 goes out as 0x4200. A driver that changes one of them has to send the other along.
constexpr size_t kMotorDirAt = 14;
constexpr size_t kLedAt = 15;

template <class Case>
using SettingsCase = FamilyCaseOf<Lv800Test, Case>;

// ---- the scanner off -------------------------------------------------------------------------

// An entry reached through its export, and the line it logs when it refuses.
struct Refusal {
    // Both models have rows with the same entry name, such as GetStatus, so a row is identified by
    // model and name together.
    const FamilyModel* model;
    const char* name;
    std::function<int()> call;
    // A plain pointer, so it has to point at text that outlives the row, as the FEEDER literals
    // do. An empty string means the entry refuses without logging.
    const char* logged;
    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.model->name << c.name; }
};

// At namespace scope so that the rows' lambdas can use them without a capture.
uint32_t g_word = 0;
uint8_t g_serial[24] = {};
// The record claims 864 × 32 = 27648 bytes but points at a buffer of 24. It fits only calls that
// are refused before a line is placed. Its data pointer is not null, so that a scan entry which
// tests the record first still gets as far as the scanner's state.
ScanImage g_record{864, 32, 8, g_serial};

using ScannerOff = SettingsCase<Refusal>;

// Runs the same call twice on one device, with the log switch on and then off. The refusal
// therefore has to leave nothing behind that would change the second answer.
TEST_P(ScannerOff, RefusesWith6SendingNothingAndLogsOnlyWhileTheSwitchIsOn) {
    // The second argument leaves the scanner off, which is the state the rows need.
    OpenLv800(model().word, false);
    lv800::LV800_EnableLog(state());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetParam().call(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), GetParam().logged);
    EXPECT_THAT(Sent(), IsEmpty());

    // Status 6 has to come back here as well: the switch silences the line but does not lift the
    // refusal.
    lv800::LV800_DisableLog(state());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(GetParam().call(), TOLMARIX_SCANNER_OFF);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Joins adjacent literals at compile time, so `name` must itself be a string literal. The result
// is compared byte for byte with the captured output, spelling and newline included.
#define FEEDER(name) name " : make sure that feeder eanbled.\n"

Refusal Lv800Refusal(const char* name, std::function<int()> call, const char* logged) {
    return {kLv800Row, name, std::move(call), logged};
}
Refusal Lv800nRefusal(const char* name, std::function<int()> call, const char* logged) {
    return {kLv800nRow, name, std::move(call), logged};
}

// GoogleTest rejects two parameters of the same name in a suite. GetStatus, SetLineNumber and
// others occur for both models, so a new row needs a name that is unique within its model.
INSTANTIATE_TEST_SUITE_P(
    Entries, ScannerOff,
    ::testing::Values(
        // The LV800 logs its driver's names (some of them another entry's).
        Lv800Refusal("GetStatus", [] { return VQ_GetStatus(&g_word); },
                     FEEDER("LV800_VQ_GetStatus")),
        Lv800Refusal("SetImageDPI", [] { return VQ_SetImageDPI(200); }, FEEDER("LV800_KM_SetDPI")),
        Lv800Refusal("SetLedBright", [] { return VQ_SetLedBright(9); },
                     FEEDER("LV800_VQ_SetLedBright")),
        Lv800Refusal("LEDOn", [] { return VQ_LEDOn(); }, FEEDER("LV800_VQ_LEDOn")),
        Lv800Refusal("LEDOff", [] { return VQ_LEDOff(); }, FEEDER("LV800_VQ_LEDOn")),
        Lv800Refusal("SetPixelDataSize", [] { return VQ_SetPixelDataSize(4); },
                     FEEDER("LV800_VQ_PixelDataSize")),
        Lv800Refusal("GetPixelDataSize", [] { return VQ_GetPixelDataSize(&g_word); },
                     FEEDER("LV800_VQ_GetPixelDataSize")),
        Lv800Refusal("SetLineNumber", [] { return VQ_SetLineNumber(64); },
                     FEEDER("LV800_VQ_SetLineNumber")),
        Lv800Refusal("GetLineNumber", [] { return VQ_GetLineNumber(&g_word); },
                     FEEDER("LV800_VQ_GetLineNumber")),
        Lv800Refusal("SetMotorDir", [] { return VQ_SetMotorDir(1); },
                     FEEDER("LV800_VQ_SetMotorDir")),
        Lv800Refusal("GetMotorDir", [] { return VQ_GetMotorDir(&g_word); },
                     FEEDER("LV800_VQ_GetMotorDir")),
        Lv800Refusal("Eject", [] { return VQ_Eject(3); }, FEEDER("LV800_VQ_Eject")),
        Lv800Refusal("Reject", [] { return VQ_Reject(3); }, FEEDER("LV800_VQ_Reject")),
        Lv800Refusal("SetUseHold", [] { return VQ_SetUseHold(1); },
                     FEEDER("LV800_VQ_Setg_UseHold_")),
        Lv800Refusal("GetSerial", [] { return VQ_GetSerial(g_serial); },
                     FEEDER("LV800_VQ_GetTPHDensity")),
        Lv800Refusal("SetSerial", [] { return VQ_SetSerial(g_serial); },
                     FEEDER("LV800_VQ_GetTPHDensity")),
        Lv800Refusal("ScanBuf", [] { return VQ_ScanBuf(&g_record); }, FEEDER("LV800_VQ_ScanBuf")),
        Lv800Refusal("ScanSelect", [] { return VQ_ScanSelect("x.bmp", nullptr, 0); },
                     FEEDER("A6_KM_SetMargine")),
        Lv800Refusal("ScanSelectBuf", [] { return VQ_ScanSelectBuf(&g_record, nullptr, 0); }, ""),
        // The LV800N logs the exports' names.
        Lv800nRefusal("GetStatus", [] { return VQ_GetStatus(&g_word); }, FEEDER("VQ_GetStatus")),
        Lv800nRefusal("SetLineNumber", [] { return VQ_SetLineNumber(32); },
                      FEEDER("VQ_SetLineNumber")),
        Lv800nRefusal("SetUseHold", [] { return VQ_SetUseHold(1); }, FEEDER("VQ_Setg_UseHold_")),
        Lv800nRefusal("GetSerial", [] { return VQ_GetSerial(g_serial); }, FEEDER("VQ_GetSerial")),
        Lv800nRefusal("LEDOff", [] { return VQ_LEDOff(); }, FEEDER("VQ_LEDOff")),
        Lv800nRefusal("GetMotorDir", [] { return VQ_GetMotorDir(&g_word); },
                      FEEDER("VQ_GetMotorDir"))),
    RowName<Refusal>);

// ---- the ADC groups --------------------------------------------------------------------------

// Written and stored with the scanner off, and read back from the device.
struct AdcGroupCase {
    const FamilyModel* model;
    const char* name;
    size_t at;  // where the group lies in the device's block
    // The setters and getters are wrapped to one shape, because the exports take four separate
    // bytes or pointers while the test handles a group as one array.
    std::function<int(const lv800::AdcGroupBytes&)> set;
    std::function<int(lv800::AdcGroupBytes&)> get;
    friend void PrintTo(const AdcGroupCase& c, std::ostream* os) {
        *os << c.model->name << c.name;
    }
};

using AdcGroup = SettingsCase<AdcGroupCase>;

// Follows a group through three places: the device's current block, its stored copy, and the
// values handed back by the getter. None of this needs the scanner on, unlike the entries in the
// refusal rows.
TEST_P(AdcGroup, IsWrittenStoredAndReadBackWithTheScannerOff) {
    const AdcGroupCase& c = GetParam();
    OpenLv800(model().word, false);
    // Four different values, so that swapped bytes or a group written at the wrong offset show up.
    const lv800::AdcGroupBytes values{0x21, 0x43, 0x65, 0x87};
    EXPECT_EQ(c.set(values), TOLMARIX_OK);
    // Both copies are checked because writing and storing are separate requests: a setter that
    // left out the store would still pass on `current` alone.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(device_state().current.adc[c.at + i], values[i]);
        EXPECT_EQ(device_state().stored.adc[c.at + i], values[i]);
    }
    // Only the first byte is changed behind the driver's back. A getter that answered from its
    // cache would return 0x21 there instead of 0x99.
    device_state().current.adc[c.at] = 0x99;  // the device's own change shows in the read
    lv800::AdcGroupBytes read{};
    EXPECT_EQ(c.get(read), TOLMARIX_OK);
    EXPECT_EQ(read, (lv800::AdcGroupBytes{0x99, 0x43, 0x65, 0x87}));
}

AdcGroupCase Param0(const FamilyModel* model) {
    return {model, "Param0", 0,
            [](const lv800::AdcGroupBytes& v) { return VQ_SetAdcParam0(v[0], v[1], v[2], v[3]); },
            [](lv800::AdcGroupBytes& v) { return VQ_GetAdcParam0(&v[0], &v[1], &v[2], &v[3]); }};
}
// Offset 8 puts this group after Param0 at 0 to 3 and Param1 at 4 to 7.
AdcGroupCase Config(const FamilyModel* model) {
    return {model, "Config", 8,
            [](const lv800::AdcGroupBytes& v) { return VQ_SetAdcConfig(v[0], v[1], v[2], v[3]); },
            [](lv800::AdcGroupBytes& v) { return VQ_GetAdcConfig(&v[0], &v[1], &v[2], &v[3]); }};
}

INSTANTIATE_TEST_SUITE_P(
    Groups, AdcGroup,
    ::testing::Values(Param0(kLv800Row), Config(kLv800Row),
                      AdcGroupCase{kLv800Row, "Param1", 4,
                                   [](const lv800::AdcGroupBytes& v) {
                                       // This group is reached through the driver's own function
                                       // on the driver's global state, while the Param0 and Config
                                       // rows go through the exports.
                                       return lv800::LV800_SetAdcParam1(v, lv800::g_lv800);
                                   },
                                   [](lv800::AdcGroupBytes& v) {
                                       return lv800::LV800_GetAdcParam1(v, lv800::g_lv800);
                                   }},
                      Param0(kLv800nRow), Config(kLv800nRow)),
    RowName<AdcGroupCase>);

// ---- the line number -------------------------------------------------------------------------

struct LineNumberCase {
    const FamilyModel* model;
    const char* name;
    // Wider than 16 bits on purpose: 0x12345 loses its top digit and becomes 0x2345, and 70000 −
    // 65536 leaves 4464.
    uint32_t set;
    uint16_t device;    // the low 16 bits
    uint32_t reported;  // from the driver's cache: the LV800 keeps the low 16 bits, the LV800N all
};

using LineNumber = SettingsCase<LineNumberCase>;

// Shows that the getter never asks the device. After the write the device's number is replaced by
// 7, yet the getter gives the number set before, and the transcript holds nothing but the one 0x62
// write.
TEST_P(LineNumber, GoesToTheDeviceAndIsReportedFromTheCache) {
    const LineNumberCase& c = GetParam();
    OpenLv800(model().word);
    EXPECT_EQ(VQ_SetLineNumber(c.set), TOLMARIX_OK);
    EXPECT_EQ(device_state().line_number, c.device);
    device_state().line_number = 7;
    uint32_t lines = 0;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, c.reported);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x62, c.device)));
}

// The cache may change only after the write has succeeded. If the driver stored the number first,
// the getter would answer 32 here.
TEST_P(LineNumber, AFailedWriteKeepsTheCachedNumber) {
    const LineNumberCase& c = GetParam();
    OpenLv800(model().word);
    EXPECT_EQ(VQ_SetLineNumber(c.set), TOLMARIX_OK);
    // The count starts when the fault is armed, so 1 means the next 0x62 write, not the one
    // already sent above.
    FailNth(0x62, false, 1);
    EXPECT_EQ(VQ_SetLineNumber(32), TOLMARIX_DEVICE_ERROR);
    uint32_t lines = 0;
    EXPECT_EQ(VQ_GetLineNumber(&lines), TOLMARIX_OK);
    EXPECT_EQ(lines, c.reported);
}

INSTANTIATE_TEST_SUITE_P(Models, LineNumber,
                         ::testing::Values(LineNumberCase{kLv800Row, "Above16Bits", 0x12345,
                                                          0x2345, 0x2345},
                                           LineNumberCase{kLv800nRow, "Above16Bits", 70000,
                                                          4464, 70000}),
                         RowName<LineNumberCase>);

// ---- the motor direction ---------------------------------------------------------------------

struct MotorDirCase {
    const FamilyModel* model;
    const char* name;
    // The models differ here: a caller that tests for one particular failure code on the LV800
    // will not see it on the LV800N.
    int refused;  // the answer to a direction above 1
};

using MotorDir = SettingsCase<MotorDirCase>;

// 2 is the smallest value that is refused. The empty transcript shows that the check comes before
// the driver reads the device's block, which it does for a direction it accepts.
TEST_P(MotorDir, RefusesAbove1WithTheModelsStatusSendingNothing) {
    OpenLv800(model().word);
    EXPECT_EQ(VQ_SetMotorDir(2), GetParam().refused);
    EXPECT_THAT(Sent(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, MotorDir,
                         ::testing::Values(MotorDirCase{kLv800Row, "Two", TOLMARIX_DEVICE_ERROR},
                                           MotorDirCase{kLv800nRow, "Two", 99}),
                         RowName<MotorDirCase>);

// ---- the status ------------------------------------------------------------------------------

// The sheet sensors and bit 12; bit 31 for a stored print image: the LV800 on 0xB702 keeps the
// load-time geometry, which counts as stored; on 0xB706 it asks its device, which has none; the
// LV800N never sets it.
struct StatusCase {
    const FamilyModel* model;
    const char* name;
    // Kept per row rather than taken from the model, because the LV800's answer depends on which
    // of its words is open.
    uint16_t word;
    // The sensor bits are active low: a clear bit 0 is reported as 0x10 and a clear bit 1 as 0x01.
    // So device status 0x2 gives 0x10, 0x1 gives 0x01, and 0x3 gives neither.
    uint32_t device;
    uint32_t reported;
};

using Status = SettingsCase<StatusCase>;

TEST_P(Status, ReportsTheSheetSensorsBit12AndAStoredPrintImage) {
    const StatusCase& c = GetParam();
    OpenLv800(c.word);
    device_state().status = c.device;
    // Starts with stray bits set, so that an entry which merely ORs its bits into the caller's
    // word would be caught.
    uint32_t status = 0xDEAD;
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_OK);
    EXPECT_EQ(status, c.reported);
}

constexpr uint32_t kStored = 0x80000000u;

// The AllElse rows prove that other device bits are dropped. 0xFFFFEFFC has bits 0, 1 and 12 clear
// and the rest set, and reports just 0x11. 0xFFFFFFFF has both sensor bits set, meaning no sheet,
// and leaves only 0x1000.
INSTANTIATE_TEST_SUITE_P(
    Words, Status,
    ::testing::Values(
        StatusCase{kLv800Row, "B702_NoSheet", 0xB702, 0x3, 0x0 | kStored},
        StatusCase{kLv800Row, "B702_SheetAtTheFirst", 0xB702, 0x2, 0x10 | kStored},
        StatusCase{kLv800Row, "B702_SheetAtTheSecond", 0xB702, 0x1, 0x01 | kStored},
        StatusCase{kLv800Row, "B702_SheetAtBoth", 0xB702, 0x0, 0x11 | kStored},
        StatusCase{kLv800Row, "B702_Bit12", 0xB702, 0x1003, 0x1000 | kStored},
        StatusCase{kLv800Row, "B702_AllElse", 0xB702, 0xFFFFEFFC, 0x11 | kStored},
        StatusCase{kLv800Row, "B706_NoSheet", 0xB706, 0x3, 0x0},
        StatusCase{kLv800Row, "B706_SheetAtTheFirst", 0xB706, 0x2, 0x10},
        StatusCase{kLv800Row, "B706_SheetAtTheSecond", 0xB706, 0x1, 0x01},
        StatusCase{kLv800Row, "B706_SheetAtBoth", 0xB706, 0x0, 0x11},
        StatusCase{kLv800Row, "B706_Bit12", 0xB706, 0x1003, 0x1000},
        StatusCase{kLv800Row, "B706_AllElse", 0xB706, 0xFFFFEFFC, 0x11},
        StatusCase{kLv800nRow, "NoSheet", 0xB300, 0x3, 0x0},
        StatusCase{kLv800nRow, "SheetAtBoth", 0xB300, 0x0, 0x11},
        StatusCase{kLv800nRow, "SheetAtTheFirst", 0xB300, 0x2, 0x10},
        StatusCase{kLv800nRow, "Bit12AndAllElse", 0xB300, 0xFFFFFFFF, 0x1000}),
    RowName<StatusCase>);

// ---- the eject delay -------------------------------------------------------------------------

// The speed's base times the code's factor, cut toward zero; the LV800N doubles for code 2.
struct EjectDelayCase {
    const FamilyModel* model;
    const char* name;
    uint16_t speed;
    uint8_t code;
    uint32_t delay;
};

using EjectDelay = SettingsCase<EjectDelayCase>;

// The speed is written straight into the driver's state, so the calculation is tested alone,
// without the requests a speed change would send.
TEST_P(EjectDelay, IsTheSpeedsBaseTimesTheCodesFactor) {
    const EjectDelayCase& c = GetParam();
    OpenLv800(model().word);
    state().motor_speed = c.speed;
    EXPECT_EQ(lv800::EjectDelay(c.code, state()), c.delay);
}

EjectDelayCase Lv800Delay(const char* name, uint16_t speed, uint8_t code, uint32_t delay) {
    return {kLv800Row, name, speed, code, delay};
}
EjectDelayCase Lv800nDelay(const char* name, uint16_t speed, uint8_t code, uint32_t delay) {
    return {kLv800nRow, name, speed, code, delay};
}

// Code 1 multiplies by 1.5: at speed 6 the base 167 gives 250.5, cut to 250. Code 2 gives 334 on
// the LV800N but leaves the LV800's base as it is, 218 at speed 10. Speeds past the table fall
// back to base 63, so speed 200 with code 1 gives 94.5, cut to 94, and speed 12 with code 2 gives
// 126. An unknown code such as 7 counts as factor 1.
INSTANTIATE_TEST_SUITE_P(
    Speeds, EjectDelay,
    ::testing::Values(
        Lv800Delay("S0C0", 0, 0, 63), Lv800Delay("S1C0", 1, 0, 64), Lv800Delay("S2C1", 2, 1, 96),
        Lv800Delay("S3C1", 3, 1, 133), Lv800Delay("S6C1", 6, 1, 250),
        Lv800Delay("S9C1", 9, 1, 303), Lv800Delay("S9C0", 9, 0, 202),
        Lv800Delay("S10C2", 10, 2, 218), Lv800Delay("S11C0", 11, 0, 63),
        Lv800Delay("S200C1", 200, 1, 94), Lv800Delay("S5C0", 5, 0, 148),
        Lv800Delay("S8C1", 8, 1, 280),
        Lv800nDelay("S6C2", 6, 2, 334), Lv800nDelay("S6C1", 6, 1, 250),
        Lv800nDelay("S6C0", 6, 0, 167), Lv800nDelay("S3C1", 3, 1, 133),
        Lv800nDelay("S9C2", 9, 2, 404), Lv800nDelay("S12C2", 12, 2, 126),
        Lv800nDelay("S6C7", 6, 7, 167)),
    RowName<EjectDelayCase>);

// ---- the LV800's own -------------------------------------------------------------------------

using Lv800Settings = Lv800Test;

// Fails the two steps in turn: Param0 at its store, Config at its write. Even in the first case,
// where the bytes have already gone to the device, the cache must not take them over, so the whole
// cache is compared with a copy made beforehand.
TEST_F(Lv800Settings, AFailedGroupWriteOrStoreLeavesTheCacheAsItWas) {
    OpenLv800();
    const lv800::AdcCache before = lv800::g_lv800.adc;
    FailNth(0x71, false, 1);
    EXPECT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    FailNth(0x64, false, 1);
    EXPECT_EQ(VQ_SetAdcConfig(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800::g_lv800.adc, before);
}

struct PixelSize {
    uint32_t size;
    uint8_t code;
};

// The mapping is not symmetric. Writing knows 1 and 4 and turns the other sizes tried here, 2 and
// 16 included, into code 0, the code for 8 bits. Reading turns the unknown code 3 into size 0.
TEST_F(Lv800Settings, PixelDataSizesMapToTheDeviceCodeAndBack) {
    OpenLv800();
    for (const PixelSize c : {PixelSize{1, 2}, {4, 1}, {8, 0}, {2, 0}, {16, 0}}) {
        EXPECT_EQ(VQ_SetPixelDataSize(c.size), TOLMARIX_OK);
        EXPECT_EQ(device_state().pixel_size, c.code) << c.size;
        EXPECT_EQ(lv800::g_lv800.pixel_format, c.code) << c.size;
    }
    // The code is planted in the device, so a right answer can only come from a read. That read
    // also refreshes the driver's cached format, code 3 included.
    for (const PixelSize c : {PixelSize{8, 0}, {4, 1}, {1, 2}, {0, 3}}) {
        device_state().pixel_size = c.code;
        // 99 is no possible answer, so the 0 expected for code 3 must have been written by the
        // entry.
        uint32_t size = 99;
        EXPECT_EQ(VQ_GetPixelDataSize(&size), TOLMARIX_OK);
        EXPECT_EQ(size, c.size) << int{c.code};
        EXPECT_EQ(lv800::g_lv800.pixel_format, c.code);
    }
}

// Direction and LED share one request, so the driver first reads the block to carry the LED over.
// The 0x42 exists only in the device. Had the driver used its cached brightness, wIndex would be
// 0xFF00 instead of 0x4200.
TEST_F(Lv800Settings, TheMotorDirectionKeepsTheBlocksSpeedAndLed) {
    OpenLv800();
    device_state().current.adc[kLedAt] = 0x42;
    EXPECT_EQ(VQ_SetMotorDir(0), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0x4200)));
    EXPECT_EQ(lv800::g_lv800.motor_dir, 0);
    // Changed in the device alone: the getter answers 1 although the driver's cached direction is
    // 0.
    device_state().current.adc[kMotorDirAt] = 1;
    uint32_t dir = 7;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_EQ(dir, 1u);
}

// The order is read the block, write it with the new LED, store it, and then update the cache. A
// failure at an earlier step ends the sequence and keeps the cached 77.
TEST_F(Lv800Settings, TheLedBrightnessIsStoredAndCachedOnlyWhenEveryStepWentThrough) {
    OpenLv800();
    EXPECT_EQ(VQ_SetLedBright(77), TOLMARIX_OK);
    // The shift binds tighter than the OR: 77 is 0x4D, so wIndex is 0x4D01, with direction 1 in
    // the low byte.
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 77 << 8 | 1), Out(0x71)));
    EXPECT_EQ(device_state().stored.adc[kLedAt], 77);
    EXPECT_EQ(lv800::g_lv800.led_bright, 77);

    bus.clear_transcript();
    FailNth(0x52, true, 1);
    EXPECT_EQ(VQ_SetLedBright(5), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16)));
    // Here the write of 6 has already gone out when the store fails, so the device may be running
    // at a brightness that the cache does not show.
    FailNth(0x71, false, 1);
    EXPECT_EQ(VQ_SetLedBright(6), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(lv800::g_lv800.led_bright, 77);
}

// Switching on repeats the whole brightness sequence with the cached 255 before 0x83 turns the
// light on. Switching off sends 0x83 alone.
TEST_F(Lv800Settings, TheLedGoesOnWithTheCachedBrightnessAndOffAlone) {
    OpenLv800();
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xFF01), Out(0x71), Out(0x83, 16),
                                    Out(0x83, 0)));
    bus.clear_transcript();
    // A failed brightness write ends the entry at once: neither the store nor the 0x83 follows, so
    // the light is not switched on.
    FailNth(0x65, false, 1);
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 9, 0xFF01)));
}

// The word is both input and output. With a sheet at the first sensor (status 0x2) 0x10 is added
// to what the caller had, 0x3 becoming 0x13. With status 0x1, a sheet at the second sensor alone,
// the whole word becomes 0, not just that bit.
TEST_F(Lv800Settings, ThePaperTestAddsBit4ForASheetAndClearsTheWordWithout) {
    OpenLv800();
    uint32_t paper = 0x3;
    device_state().status = 0x2;
    EXPECT_EQ(lv800::LV800_ReadPaperPresent(paper, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_EQ(paper, 0x13u);
    device_state().status = 0x1;
    EXPECT_EQ(lv800::LV800_ReadPaperPresent(paper, lv800::g_lv800), TOLMARIX_OK);
    EXPECT_EQ(paper, 0u);
}

struct HoldCase {
    const char* name;
    uint16_t word;
    uint16_t speed;
    uint32_t value;
    // Does not by itself tell whether the hold is on: several rows answer 99 and still expect
    // `hold` 1.
    int status;
    std::vector<std::string> sent;
    uint8_t hold;
    friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

class Lv800UseHold : public Lv800Test, public ::testing::WithParamInterface<HoldCase> {};

// Checks the flag both in the shared global and through the getter, since this driver keeps its
// hold there, unlike the LV800N.
TEST_P(Lv800UseHold, SendsTheDelayOfTheWordAndSpeed) {
    const HoldCase& c = GetParam();
    OpenLv800(c.word);
    lv800::g_lv800.motor_speed = c.speed;
    EXPECT_EQ(VQ_SetUseHold(c.value), c.status);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(g_useHold, c.hold);
    uint32_t hold = 9;
    EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
    EXPECT_EQ(hold, c.hold);
}

// The delay depends on word and speed: at speed 9, 0xB702 sends 5 while 0xB703 sends 0. Where no
// delay is found the answer is 99, but the flag has already been set. A value of 2 is refused
// before that, so its flag stays 0. Switching off sends delay 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lv800UseHold,
    ::testing::Values(
        HoldCase{"B702Speed9", 0xB702, 9, 1, 0, {Out(0xBD, 5)}, 1},
        HoldCase{"B703Speed9", 0xB703, 9, 1, 0, {Out(0xBD, 0)}, 1},
        HoldCase{"B700Speed3", 0xB700, 3, 1, 0, {Out(0xBD, 8)}, 1},
        HoldCase{"B704Speed0", 0xB704, 0, 1, 0, {Out(0xBD, 10)}, 1},
        HoldCase{"MinusOneCountsAsOn", 0xB702, 9, 0xFFFFFFFF, 0, {Out(0xBD, 5)}, 1},
        // No table: nothing is sent, yet the hold is on.
        HoldCase{"B600", 0xB600, 9, 1, 99, {}, 1},
        HoldCase{"B706", 0xB706, 9, 1, 99, {}, 1},
        HoldCase{"SpeedAbove10", 0xB702, 11, 1, 99, {}, 1},
        HoldCase{"Off", 0xB702, 9, 0, 0, {Out(0xBD, 0)}, 0},
        HoldCase{"TwoAnswers6", 0xB702, 9, 2, 6, {}, 0}),
    CaseName<HoldCase>);

// At speed 9 the base is 202, sent unchanged for both. In request 0x72 the value tells eject (0)
// from reject (1) and wIndex carries the argument, which reject replaces with 0.
TEST_F(Lv800Settings, EjectAndRejectSendTheSpeedsDelayAndRejectIgnoresItsArgument) {
    OpenLv800();
    EXPECT_EQ(VQ_Eject(3), TOLMARIX_OK);
    EXPECT_EQ(VQ_Reject(3), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 202), Out(0x72, 0, 3), Out(0xBE, 202),
                                    Out(0x72, 1, 0)));
    bus.clear_transcript();
    // The delay has to be accepted before the sheet is moved: when it fails, no 0x72 goes out.
    FailNth(0xBE, false, 1);
    EXPECT_EQ(VQ_Eject(3), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xBE, 202)));
}

TEST_F(Lv800Settings, EjectAndRejectRefuseWhileTheMotorRuns) {
    OpenLv800();
    EXPECT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    // Starting the motor sends requests of its own, which would otherwise spoil the check that the
    // refusals send none.
    bus.clear_transcript();
    EXPECT_EQ(VQ_Eject(1), TOLMARIX_MOTOR_RUNNING);
    EXPECT_EQ(VQ_Reject(1), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Sent(), IsEmpty());
}

struct SpeedMargins {
    uint16_t word;
    uint16_t speed;
    // Empty where the change of speed must send no margins.
    std::vector<std::string> margins;
};

// 0xB6FF and 0xB706 lie just outside the words that have margins, and speeds 0 and 11 just outside
// the speeds. All of these still take the new speed and answer OK, so missing margins are not an
// error.
TEST_F(Lv800Settings, ASpeedChangeSendsItsMarginsOnlyOnTheTableWords) {
    const SpeedMargins cases[] = {{0xB701, 4, {Out(0xB5, 250, 100)}},
                                  {0xB705, 1, {Out(0xB5, 120, 180)}},
                                  {0xB700, 8, {Out(0xB5, 300, 80)}},
                                  {0xB701, 0, {}},
                                  {0xB701, 11, {}},
                                  {0xB706, 4, {}},
                                  {0xB6FF, 4, {}}};
    for (const SpeedMargins& c : cases) {
        OpenLv800(c.word);
        EXPECT_EQ(lv800::LV800_SetMotorSpeedIndex(c.speed, lv800::g_lv800), TOLMARIX_OK);
        // 0xC801 is the device's own LED byte, 200, with direction 1. Both are read from the block
        // and sent back unchanged with the new speed.
        std::vector<std::string> expected = {In(0x52, 16), Out(0x65, c.speed, 0xC801)};
        expected.insert(expected.end(), c.margins.begin(), c.margins.end());
        EXPECT_EQ(Sent(), expected) << std::hex << c.word << " " << c.speed;
        EXPECT_EQ(lv800::g_lv800.motor_speed, c.speed);
    }
}

// Any change to the accepted values has to keep the check ahead of the request: 300 must leave the
// transcript empty.
TEST_F(Lv800Settings, OnlyTheResolution200IsTaken) {
    OpenLv800();
    EXPECT_EQ(VQ_SetImageDPI(300), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(VQ_SetImageDPI(200), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB6, 200)));
}

TEST_F(Lv800Settings, TheSerialNumberIsReadAndWrittenInSixChunks) {
    OpenLv800();
    for (uint8_t i = 0; i < 24; ++i) device_state().serial[i] = static_cast<uint8_t>(0xA0 + i);
    uint8_t read[24] = {};
    EXPECT_EQ(VQ_GetSerial(read), TOLMARIX_OK);
    EXPECT_TRUE(std::equal(std::begin(read), std::end(read), device_state().serial.begin()));

    uint8_t serial[24];
    // Multiples of 3 up to 69 fit a byte and are all different, so a chunk sent twice or out of
    // order would show.
    for (uint8_t i = 0; i < 24; ++i) serial[i] = static_cast<uint8_t>(i * 3);
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_OK);
    EXPECT_TRUE(std::equal(std::begin(serial), std::end(serial), device_state().serial.begin()));

    bus.clear_transcript();
    // Each request carries four bytes, low byte first: 0, 3, 6, 9 become 0x0300 and 0x0906. The
    // third chunk, bytes 8 to 11 (24, 27, 30, 33), fails and the remaining three are not sent. The
    // first eight bytes are on the device by then, so a failed write can leave a mixed serial
    // number.
    FailNth(0xB9, false, 1);
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), ElementsAre(Out(0xB7, 0x0300, 0x0906), Out(0xB8, 0x0F0C, 0x1512),
                                    Out(0xB9, 0x1B18, 0x211E)));
}

// ---- the LV800N's own ------------------------------------------------------------------------

using Lv800nSettings = Lv800nTest;

// The delay is 5 for all four words here, where the LV800 would look it up by word and speed. Code
// that needs this driver's hold must read its own flag, as g_useHold stays 0 throughout.
TEST_F(Lv800nSettings, TheHoldFlagIsTheDriversOwnAndSendsItsDelayOnEveryWord) {
    for (const uint16_t word : {0xB200, 0xB201, 0xB300, 0xB3FF}) {
        OpenLv800n(word);
        EXPECT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
        EXPECT_EQ(device_state().hdelay, 5) << std::hex << word;
        uint32_t hold = 7;
        EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
        EXPECT_EQ(hold, 1u);
        EXPECT_EQ(g_useHold, 0);  // the connection's flag is not this driver's
        EXPECT_EQ(VQ_SetUseHold(0), TOLMARIX_OK);
        EXPECT_EQ(VQ_GetUseHold(&hold), TOLMARIX_OK);
        EXPECT_EQ(hold, 0u);
        EXPECT_THAT(Sent(), ElementsAre(Out(0xBD, 5), Out(0xBD, 0)));
    }
}

// As a signed number 0xFFFFFFFF is −1, which is not above 1 and not zero, so it switches the hold
// on and is kept as 1. An unsigned comparison would refuse it as it refuses 2.
TEST_F(Lv800nSettings, TheHoldValueIsCheckedAsSigned) {
    OpenLv800n();
    EXPECT_EQ(VQ_SetUseHold(2), TOLMARIX_OUT_OF_RANGE);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(driver().hold, 0);
    EXPECT_EQ(VQ_SetUseHold(0xFFFFFFFF), TOLMARIX_OK);  // -1 counts as on
    EXPECT_EQ(driver().hold, 1);
}

// The flag is set before the delay is sent and is not taken back when that request fails. With the
// scanner off the refusal comes earlier, so the flag keeps its old value.
TEST_F(Lv800nSettings, AFailedHoldDelayAnswers99AndKeepsTheNewFlag) {
    OpenLv800n();
    FailNth(0xBD, false, 1);
    EXPECT_EQ(VQ_SetUseHold(1), 99);
    EXPECT_EQ(driver().hold, 1);
    // Switching the scanner off does not reset the hold either: it is still 1 at the end of the
    // test.
    ASSERT_EQ(VQ_ScannerOff(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_SetUseHold(0), TOLMARIX_SCANNER_OFF);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(driver().hold, 1);
}

struct SpeedCase {
    const char* name;
    uint16_t word;
    uint32_t speed;
    uint16_t hold_delay;
    uint8_t led;
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
};

class Lv800nSpeedSettings : public Lv800nTest, public ::testing::WithParamInterface<SpeedCase> {};

// One call has to reach several places: the hold delay in the device, the LED in its current and
// stored blocks, and the driver's cached brightness, which later LED writes send again.
TEST_P(Lv800nSpeedSettings, SendTheHoldDelayAndStoreTheLedOfTheSpeed) {
    const SpeedCase& c = GetParam();
    OpenLv800n(c.word);
    lv800n::LV800N_ApplySpeedSettings(c.speed, driver());
    EXPECT_EQ(device_state().hdelay, c.hold_delay);
    EXPECT_EQ(device_led(), c.led);
    EXPECT_EQ(device_state().stored.adc[15], c.led);
    EXPECT_EQ(driver().base.led_bright, c.led);
}

// The hold delay depends on the speed and on the kind of word: index 4 gives 9 on 0xB307 but 4 on
// 0xB300. The LED follows the speed alone, index 8 giving 130 on both kinds. 0xB306 and 0xB307
// mark where the long delays begin, and 0xB200 and 0xB201 do the same in the lower range.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lv800nSpeedSettings,
    ::testing::Values(SpeedCase{"LongDelayIndex4", 0xB307, 4, 9, 100},
                      SpeedCase{"PlainIndex4", 0xB300, 4, 4, 100},
                      SpeedCase{"LongDelayIndex8", 0xB201, 8, 5, 130},
                      SpeedCase{"PlainIndex8", 0xB306, 8, 0, 130},
                      SpeedCase{"PlainIndex1", 0xB200, 1, 11, 45},
                      SpeedCase{"LongDelayIndex2", 0xB3FF, 2, 16, 45},
                      SpeedCase{"PlainIndex3", 0xB300, 3, 9, 60},
                      SpeedCase{"PlainIndex5", 0xB300, 5, 2, 110},
                      SpeedCase{"PlainIndex6", 0xB300, 6, 1, 120},
                      SpeedCase{"LongDelayIndex7", 0xB307, 7, 5, 130},
                      SpeedCase{"PlainIndex0", 0xB300, 0, 0, 130}),
    CaseName<SpeedCase>);

// The pair 64, 224 does not come from a table by speed as on the LV800; it depends on the word
// alone.
TEST_F(Lv800nSettings, TheMotorSpeedSendsNoMarginsButTheFixedPairOnLongDelayWords) {
    OpenLv800n(0xB300);
    EXPECT_EQ(lv800n::LV800N_VQ_SetMotorSpeed(4, driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 4, 0xC801)));
    OpenLv800n(0xB307);
    EXPECT_EQ(lv800n::LV800N_VQ_SetMotorSpeed(4, driver()), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 4, 0xC801), Out(0xB5, 64, 224)));
    EXPECT_EQ(driver().base.motor_speed, 4);
    // The margins go out last, so the new speed has already been sent when this failure is
    // reported.
    FailNth(0xB5, false, 1);
    EXPECT_EQ(lv800n::LV800N_VQ_SetMotorSpeed(5, driver()), TOLMARIX_DEVICE_ERROR);
}

// Unlike the LV800, this model ejects with the scanner off and the motor running, and sends no
// 0xBE delay first. Just the low byte of the argument is used, 0x1203 becoming 3, and reject
// passes its argument on instead of sending 0.
TEST_F(Lv800nSettings, EjectAndRejectGoOutWithoutAnyCheck) {
    OpenLv800n(0xB300, false);
    g_motorRunning = 1;
    EXPECT_EQ(VQ_Eject(0x1203), TOLMARIX_OK);
    EXPECT_EQ(VQ_Reject(0x07), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(Out(0x72, 0, 3), Out(0x72, 1, 7)));
    FailNth(0x72, false, 1);
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_DEVICE_ERROR);
}

TEST_F(Lv800nSettings, StatusTellsAFailedRead) {
    OpenLv800n();
    uint32_t status = 0;
    lv800::LV800_EnableLog(driver().base);
    ::testing::internal::CaptureStdout();
    FailNth(0x51, true, 1);
    EXPECT_EQ(VQ_GetStatus(&status), TOLMARIX_DEVICE_ERROR);
    // A failed read is logged under the driver's inner name, whereas the refusal with the scanner
    // off logs the export's name.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "LV800N_KM_GetStatus : failure in getting sensor status.\n");
}

// The range check sees the low byte too: 0x100 is accepted as 0, although the whole number is
// above 1, while 2 is refused.
TEST_F(Lv800nSettings, TheMotorDirectionTakesTheLowByte) {
    sim::Lv800nScanner& device = OpenLv800n();
    EXPECT_EQ(VQ_SetMotorDir(0x100), TOLMARIX_OK);  // low byte 0
    EXPECT_EQ(device.state.current.adc[14], 0);
    uint32_t dir = 9;
    EXPECT_EQ(VQ_GetMotorDir(&dir), TOLMARIX_OK);
    EXPECT_EQ(dir, 0u);
    EXPECT_EQ(driver().base.motor_dir, 0);
}

// Both entries send the cached brightness first, 90 being 0x5A in the high byte of wIndex. This
// differs from the LV800, whose LEDOff sends 0x83 alone.
TEST_F(Lv800nSettings, TheLedEntriesWriteTheCachedBrightnessFirstAndAnswer99ForTheState) {
    OpenLv800n();
    ASSERT_EQ(VQ_SetLedBright(90), TOLMARIX_OK);
    EXPECT_EQ(device_state().stored.adc[15], 90);
    bus.clear_transcript();
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(VQ_LEDOff(), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 6, 0x5A01), Out(0x71), Out(0x83, 16),
                                    In(0x52, 16), Out(0x65, 6, 0x5A01), Out(0x71), Out(0x83, 0)));
    // The failed block read stops the brightness from being written but not the light from going
    // on, where the LV800 would give up. The answer depends on 0x83 alone, and its failure is told
    // as 99.
    FailNth(0x52, true, 1);  // the brightness is not looked at
    EXPECT_EQ(VQ_LEDOn(), TOLMARIX_OK);
    EXPECT_EQ(device_state().led, 16);
    FailNth(0x83, false, 1);
    EXPECT_EQ(VQ_LEDOff(), 99);
}

// The config is set while the scanner is still off and reaches the cache all the same. The pixel
// size has to wait until the scanner is on.
TEST_F(Lv800nSettings, PixelSizeReadsBackFromTheDeviceAndTheAdcConfigIsCached) {
    sim::Lv800nScanner& device = OpenLv800n(0xB300, false);
    EXPECT_EQ(VQ_SetAdcConfig(5, 6, 7, 8), TOLMARIX_OK);
    EXPECT_EQ(driver().base.adc.config, (lv800::AdcGroupBytes{5, 6, 7, 8}));

    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    EXPECT_EQ(VQ_SetPixelDataSize(4), TOLMARIX_OK);
    EXPECT_EQ(device.state.pixel_size, 1);
    uint32_t size = 0;
    EXPECT_EQ(VQ_GetPixelDataSize(&size), TOLMARIX_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(driver().base.pixel_format, 1u);
}

TEST_F(Lv800nSettings, FailedAdcRequestsTellWhichRequestFailedWhileTheLogSwitchIsOn) {
    OpenLv800n();
    for (const bool log : {false, true}) {
        driver().base.log_enabled = log ? 1 : 0;
        // The three faults are meant for three different calls, so the order of the calls matters.
        // The config setter stops at its 0x64 write and never reaches a store, which leaves the
        // 0x71 fault for Param0; the 0x52 fault then meets the getter. Each fault is used up once,
        // so both passes arm them again.
        FailNth(0x64, false, 1);
        FailNth(0x71, false, 1);
        FailNth(0x52, true, 1);
        uint8_t v[4] = {};
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(VQ_SetAdcConfig(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(VQ_SetAdcParam0(1, 2, 3, 4), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(VQ_GetAdcParam0(&v[0], &v[1], &v[2], &v[3]), TOLMARIX_DEVICE_ERROR);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  log ? "LV800N_KM_SetAdcConfig : fail in SET_OPTOIN2 setting.\n"
                        "LV800N_KM_SetAdcParam0 : fail in SET_DEFAULT setting.\n"
                        "LV800N_KM_GetAdcParam0 : failure in getting the option.\n"
                      : "");
    }
    // After two failed stores and two failed reads the cached group holds neither the refused 1,
    // 2, 3, 4 nor anything from the getter's buffer.
    EXPECT_EQ(driver().base.adc.side0, (lv800::AdcGroupBytes{0x30, 0x12, 0x80, 0x84}));
}

// The caller's buffer is filled only after the whole read has succeeded. A driver that read
// straight into it could leave part of a serial number behind on failure.
TEST_F(Lv800nSettings, TheSerialNumberReachesTheCallerOnlyWhenItsReadWentThrough) {
    sim::Lv800nScanner& device = OpenLv800n();
    for (size_t i = 0; i < device.state.serial.size(); ++i)
        device.state.serial[i] = static_cast<uint8_t>('A' + i);
    std::array<uint8_t, 24> buffer{};
    EXPECT_EQ(VQ_GetSerial(buffer.data()), TOLMARIX_OK);
    EXPECT_EQ(buffer, device.state.serial);
    std::array<uint8_t, 24> kept;
    // A known fill value makes any byte written by the failing read visible. The same bytes then
    // serve as the serial number to write.
    kept.fill(0x5A);
    FailNth(0x45, true, 1);
    EXPECT_EQ(VQ_GetSerial(kept.data()), TOLMARIX_DEVICE_ERROR);
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](uint8_t b) { return b == 0x5A; }));
    EXPECT_EQ(VQ_SetSerial(kept.data()), TOLMARIX_OK);
    EXPECT_EQ(device.state.serial, kept);
}

}  // namespace
}  // namespace tolmarix::testing
