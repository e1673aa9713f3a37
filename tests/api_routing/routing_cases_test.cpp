// The routing's special cases: the open path, the colour model's close, the exports that serve
// every code, pointer checks, record ownership and the page count of the BMP files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "api/operations_lookup.h"
#include "api/identification.h"
#include "core/connection_state.h"
#include "device/usb_link.h"
#include "sim/firmware/firmware_by_version.h"
#include "support/sim_fixture.h"
#include "tests/api_routing/recorded_calls.h"
#include "tests/api_routing/recording_table.h"
#include "tests/support/temp_dir.h"
#include "tolmarix.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::kRecordedAnswer;
using testing::RecordedCalls;

// Drops the arguments and keeps the order of the log, so comparing the whole list also catches an
// extra or repeated call.
std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const auto& call : RecordedCalls()) names.push_back(call.entry);
    return names;
}

class RoutingCasesTest : public testing::SimTest {
protected:
    // The log and the answer are shared state that outlives the fixture, so both are put back here
    // for the next test.
    ~RoutingCasesTest() override {
        RecordedCalls().clear();
        testing::RecordedAnswer() = kRecordedAnswer;
    }
    // The recording table for every model code (the models' own come back at the reset).
    static void RecordEveryModel() {
        // Codes 0 and 6 are included although they have no operations of their own.
        for (int model = 0; model <= 10; ++model)
            InstallOperationsForTests(model, &testing::RecordingTable());
    }
    // The first call adds the bus device; later calls give that same device 0 another firmware, so
    // one test can walk through several versions. The returned reference stays valid until the
    // next call replaces firmware_.
    sim::CommandSetFirmware& AddScanner(uint8_t major, uint8_t minor = 0) {
        firmware_ = sim::FirmwareForVersion(major, minor);
        if (bus.device_count() == 0) bus.add_device();
        bus.device(0).set_model(firmware_);
        return *firmware_;
    }
    // Opens the link without VQ_DeviceOpen, so no model is identified and no model's open runs.
    // The code and the interface kind derived from it are set by hand instead, which lets a test
    // pick any code, even 0.
    void OpenLinkAs(int model) {
        bus.add_device().set_model(std::make_shared<sim::FirmwareModel>());
        ASSERT_EQ(Usb_Open(), 1);
        g_modelCode = model;
        g_interfaceKind = InterfaceKindFromModel(model);
    }

private:
    // Shared with the bus device, and keeps the reference returned by AddScanner alive.
    std::shared_ptr<sim::CommandSetFirmware> firmware_;
};

// Which entry each model's open is: ModelOperationsTable in operations_tables_test.cpp.
TEST_F(RoutingCasesTest, OpenCallsTheIdentifiedModelsOpenAndPassesItsAnswerOn) {
    struct Case {
        uint8_t major, minor;
        int model;
    };
    // Version bytes reported by the firmware and the model code they must lead to: major 0xE2 with
    // minor 0x10 is code 2. Codes 0 and 6 have no row because no version here opens as them.
    const Case cases[] = {{0xF1, 0, 1}, {0xE2, 0x10, 2}, {0xF2, 0, 3}, {0xE4, 0, 4}, {0xE3, 0x30, 5},
                          {0xB4, 0, 7}, {0xD5, 0, 8},    {0xB7, 0, 9}, {0xB3, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        AddScanner(c.major, c.minor);
        InstallOperationsForTests(c.model, &testing::RecordingTable());  // only this model's
        RecordedCalls().clear();
        EXPECT_EQ(VQ_DeviceOpen(), kRecordedAnswer);
        EXPECT_EQ(g_modelCode, c.model);
        EXPECT_THAT(Entries(), ElementsAre("deviceOpen"));
        // Closed while the recording table is still installed, so the close is recorded too; the
        // clear in the next round removes that entry.
        ASSERT_EQ(VQ_DeviceClose(), 0);
        InstallOperationsForTests(c.model, nullptr);
    }
    AddScanner(0x8D);
    RecordedCalls().clear();
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_NO_SUPPORTED_MODEL);
    EXPECT_THAT(Entries(), IsEmpty());
}

TEST_F(RoutingCasesTest, CodesZeroSixAndOutOfRangeHaveATableOfNulls) {
    // The two codes without a driver, and the nearest values outside 0 to 10. OperationsFor
    // returns a reference for these as well, so a caller can test a member for null without
    // checking the code first.
    for (const int model : {0, 6, -1, 11}) {
        const ModelOperations& operations = OperationsFor(model);
        EXPECT_EQ(operations.deviceOpen, nullptr) << model;
        EXPECT_EQ(operations.getStatus, nullptr) << model;
        EXPECT_EQ(operations.setImageDPI, nullptr) << model;
        EXPECT_EQ(operations.version, nullptr) << model;
    }
}

// Only the colour model has a close of its own (ModelOperationsTable); the others stop the motor
// and the LED through the command set.
TEST_F(RoutingCasesTest, TheCloseRunsTheModelsCloseWhereItHasOne) {
    AddScanner(0xE4);
    VQ_DeviceOpen();
    // Installed only after the open, so the real open has run and the close is the first thing
    // recorded.
    InstallOperationsForTests(4, &testing::RecordingTable());
    RecordedCalls().clear();
    bus.clear_transcript();
    EXPECT_EQ(VQ_DeviceClose(), 0);
    EXPECT_THAT(Entries(), ElementsAre("deviceClose"));
    // The recorded close sends nothing itself, so an empty transcript shows that the library adds
    // no motor stop or LED command of its own.
    EXPECT_THAT(bus.requests(), IsEmpty());

    AddScanner(0xE2, 0x10);
    VQ_DeviceOpen();
    // A copy, because the shared table is const and one member has to be null here.
    ModelOperations withoutClose = testing::RecordingTable();
    withoutClose.deviceClose = nullptr;
    InstallOperationsForTests(2, &withoutClose);
    RecordedCalls().clear();
    bus.clear_transcript();
    EXPECT_EQ(VQ_DeviceClose(), 0);
    EXPECT_THAT(Entries(), IsEmpty());
    // Fatal on a wrong count, since the next two lines index the requests. Their order counts as
    // well: motor first, then LED.
    ASSERT_EQ(bus.requests().size(), 2u);
    EXPECT_EQ(bus.requests()[0].request, 0x82);  // motor stop
    EXPECT_EQ(bus.requests()[1].request, 0x83);  // LED off
}

// Codes 0 to 6 have no hold members (ModelOperationsTable); 7 to 10 record here.
TEST_F(RoutingCasesTest, UseHoldIsTheLibrarysFlagForCodesZeroToSix) {
    // Both hold exports answer TOLMARIX_DEVICE_ERROR while the link is closed, so it has to be
    // open first.
    OpenLinkAs(0);
    for (int model = 7; model <= 10; ++model)
        InstallOperationsForTests(model, &testing::RecordingTable());
    for (int model = 0; model <= 6; ++model) {
        g_modelCode = model;
        // The flag is normalised: 5 goes in, and 1 is stored and read back.
        EXPECT_EQ(VQ_SetUseHold(5), 0);
        EXPECT_EQ(g_useHold, 1);
        uint32_t hold = 0;
        EXPECT_EQ(VQ_GetUseHold(&hold), 0);
        EXPECT_EQ(hold, 1u);
        EXPECT_EQ(VQ_SetUseHold(0), 0);
        EXPECT_EQ(g_useHold, 0);
    }
    for (int model = 7; model <= 10; ++model) {
        g_modelCode = model;
        VQ_SetUseHold(1);
        EXPECT_EQ(g_useHold, 0) << model;  // the driver keeps it
    }
    // One setUseHold each for codes 7, 8, 9 and 10.
    EXPECT_EQ(RecordedCalls().size(), 4u);
}

TEST_F(RoutingCasesTest, NullOutPointersAnswerEightBeforeAnyEntry) {
    // Stands in for the valid pointers. The lambdas capture it by reference, so they must run
    // inside this test.
    uint8_t b = 0;
    struct Case {
        const char* name;
        int model;
        std::function<int()> call;
    };
    // Each row passes exactly one null pointer. The four plain ADC getters put it in the third,
    // first, fourth and second place, so that between them each position is tried.
    const Case cases[] = {
        {"GetPixelDataSize", 7, [] { return VQ_GetPixelDataSize(nullptr); }},
        {"GetLineNumber", 9, [] { return VQ_GetLineNumber(nullptr); }},
        {"GetMotorDir", 10, [] { return VQ_GetMotorDir(nullptr); }},
        {"GetStatus", 1, [] { return VQ_GetStatus(nullptr); }},
        {"GetAdcConfig", 2, [&] { return VQ_GetAdcConfig(&b, &b, nullptr, &b); }},
        {"GetAdcParam0", 8, [&] { return VQ_GetAdcParam0(nullptr, &b, &b, &b); }},
        {"GetAdcParam1", 5, [&] { return VQ_GetAdcParam1(&b, &b, &b, nullptr); }},
        {"GetAdcParam2", 3, [&] { return VQ_GetAdcParam2(&b, nullptr, &b, &b); }},
        {"GetColorAdcParam", 4, [&] { return VQ_GetColorAdcParam(0, 0, &b, &b, &b, nullptr); }},
        {"GetThresholdColor", 4, [&] { return VQ_GetThresholdColor(0, &b, nullptr, &b); }},
        {"GetColorLedBright", 4, [] { return VQ_GetColorLedBright(0, 0, nullptr); }},
        {"GetScanColor", 4, [] { return VQ_GetScanColor(nullptr); }},
        {"GetGrayOption", 5, [] { return VQ_GetGrayOption(nullptr); }},
        {"GetSerial", 7, [] { return VQ_GetSerial(nullptr); }},
        {"SetSerial", 2, [] { return VQ_SetSerial(nullptr); }},
        {"GetUserSensitivity", 2, [] { return VQ_GetUserSensitivity(0, nullptr); }},
        {"GetIRSensorStatus", 5, [] { return VQ_GetIRSensorStatus(nullptr); }},
        {"ReadScanEndStatus", 2, [] { return VQ_ReadScanEndStatus(nullptr); }},
        {"GetUseHold", 10, [] { return VQ_GetUseHold(nullptr); }},
        {"GetImageDPI", 1, [] { return VQ_GetImageDPI(nullptr); }},
    };
    OpenLinkAs(0);
    // With all members present, a missed pointer check would reach the recorder and show in the
    // log, instead of passing as an unsupported operation.
    RecordEveryModel();
    for (const Case& c : cases) {
        g_modelCode = c.model;
        EXPECT_EQ(c.call(), TOLMARIX_OUT_OF_RANGE) << c.name;
    }
    EXPECT_THAT(Entries(), IsEmpty());
}

TEST_F(RoutingCasesTest, ARecordTheExportRefusesStaysTheCallers) {
    // 16 pixels by 2 rows at 8 bits make 32 bytes, so data[31] below is the last one.
    auto* record = static_cast<ScanImage*>(std::malloc(sizeof(ScanImage)));
    *record = {16, 2, 8, static_cast<uint8_t*>(std::malloc(32))};
    // Closed: the export answers by itself.
    InstallOperationsForTests(2, &testing::RecordingTable());
    // The member is there for code 2, so only the closed link keeps the record from reaching it.
    g_modelCode = 2;
    EXPECT_EQ(VQ_TPHSaveRAMBuf(record), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Entries(), IsEmpty());
    // A model without the operation.
    OpenLinkAs(4);
    ASSERT_EQ(OperationsFor(4).tphSaveRAMBuf, nullptr);
    EXPECT_EQ(VQ_TPHSaveRAMBuf(record), TOLMARIX_NOT_SUPPORTED);
    // Still the caller's: using and releasing it is sound (the sanitizer build checks this).
    record->data[31] = 1;
    std::free(record->data);
    std::free(record);
}

// With the models' own tables: the grey writer, one page or the pages named.
TEST_F(RoutingCasesTest, BmpFilesHoldTwoPagesOnlyForTheModelsThatScanTwoSidesIntoOneRecord) {
    testing::TempDir dir;
    std::vector<uint8_t> rows(16 * 8, 0x80);  // two pages of 4 rows
    // The record describes one page of 4 rows, while the buffer behind it holds 8. The page count
    // passed to the export decides whether the second half is read.
    ScanImage image{16, 4, 8, rows.data()};
    OpenLinkAs(0);
    for (int model = 0; model <= 10; ++model) {
        if (model == 4) continue;  // the colour model's own writers
        g_modelCode = model;
        const std::string path = dir.file("pages.bmp");
        // Two pages are requested for each code; the single-page models still answer 0 and write
        // only the first.
        ASSERT_EQ(VQ_SaveBMP(path.c_str(), &image, 2), 0) << model;
        const auto file = testing::ReadFile(path);
        const bool twoPages = model == 2 || model == 5 || model == 8;
        // Offset 22 of a BMP file is the image height: 4 rows for one page, 8 for two.
        EXPECT_EQ(testing::Le32At(file, 22), twoPages ? 8u : 4u) << model;
        // 1078 is the 14-byte file header, the 40-byte info header and 256 palette entries of 4
        // bytes. Rows of 16 bytes need no padding, so a page adds 16 * 4 = 64.
        EXPECT_EQ(file.size(), 1078u + (twoPages ? 128u : 64u)) << model;
    }
    g_modelCode = 2;
    const std::string refused = dir.file("three.bmp");
    EXPECT_EQ(VQ_SaveBMP(refused.c_str(), &image, 3), TOLMARIX_OUT_OF_RANGE);
    // The page count has to be refused before the file is created.
    EXPECT_FALSE(std::filesystem::exists(refused));
}

}  // namespace
}  // namespace tolmarix
