// Opening and closing the device: the link, the in-use marker and the connection state.
#include "core/connection_state.h"
#include "device/usb_link.h"
#include "tests/api/scanner_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Out;

// These tests drive the exported open and close calls against a simulated scanner and compare
// three views of the result: the requests the device received, the handles and markers the bus
// still counts, and the library's own globals. Some tests write those globals directly, which puts
// the library into a state without adding requests to the transcript. The last two tests use no
// simulated scanner and cover what the type and version queries answer from the model code alone.
class OpenCloseTest : public testing::ScannerTest {};

TEST_F(OpenCloseTest, NoScannerAnswersFourAndLeavesTheLinkClosed) {
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_EQ(bus.open_handles(), 0);
}

TEST_F(OpenCloseTest, AScannerInUseByAnotherProcessAnswersThreeAndSendsNothing) {
    AddScanner(0xE2, 0x10);
    // The marker is taken before the open, so the scanner is present and working but counted as in
    // use. The empty transcript shows that the open gives up before it sends the device a request.
    bus.hold_marker_elsewhere(kMarkerName);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_ALREADY_OPEN);
    EXPECT_EQ(Usb_IsOpen(), 0);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(OpenCloseTest, ASecondOpenAnswersThreeAndChangesNothing) {
    Open(0xB6, 0x01);
    // Set by hand so that a second open that reset the session would be noticed. The marker count
    // of 1 below shows that the refused open neither took the marker again nor released it.
    g_scannerOn = 1;
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_ALREADY_OPEN);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(g_modelCode, 9);
    EXPECT_EQ(g_scannerOn, 1);
    EXPECT_EQ(bus.markers_held(kMarkerName), 1);
}

TEST_F(OpenCloseTest, ADeviceOfNoSupportedModelAnswersTwoAndStaysOpenUntilClosed) {
    AddScanner(0x8D);
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_NO_SUPPORTED_MODEL);
    // Status 2 still leaves a link behind, so a caller that gets it must close the device.
    EXPECT_EQ(Usb_IsOpen(), 1);
    // This test opens without the fixture's Open, so the open's own requests have to be cleared
    // here.
    bus.clear_transcript();
    EXPECT_EQ(VQ_DeviceClose(), 0);
    EXPECT_THAT(Sent(), IsEmpty());  // nothing is sent to a device of no supported model
    EXPECT_EQ(Usb_IsOpen(), 0);
}

TEST_F(OpenCloseTest, CloseStopsTheMotorAndSwitchesTheLedOffInTheKindsEncoding) {
    struct Case {
        uint8_t major, minor;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {0xE2, 0x10, {Out(0x82), Out(0x83, 0x0F)}},  // kind 1 (OR 0x0F)
        {0xF1, 0x00, {Out(0x82), Out(0x83, 0x0F)}},
        {0xB4, 0x00, {Out(0x82), Out(0x83, 0x00)}},  // kind 2 (as given)
        {0xD2, 0x00, {Out(0x82), Out(0x83, 0x00)}},
    };
    // The version given here is replaced before the first open, because each pass loads its own
    // firmware into this one scanner.
    AddScanner(0xE2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.major);
        bus.device(0).set_model(sim::FirmwareForVersion(c.major, c.minor));  // one scanner, new firmware
        ASSERT_NE(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
        bus.clear_transcript();
        // No row calls VQ_ScannerOn first, so the motor stop and LED request are expected from the
        // close without it.
        EXPECT_EQ(VQ_DeviceClose(), 0);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(bus.open_handles(), 0);
        // A marker left over from this pass would make the next open answer 3, which the ASSERT_NE
        // above lets through.
        EXPECT_EQ(bus.markers_held(kMarkerName), 0);
    }
}

TEST_F(OpenCloseTest, CloseOfTheColourModelLeavesTheStopToItsDriver) {
    Open(0xE5, 0x0B);  // the colour driver's open leaves the scanner on
    EXPECT_EQ(VQ_DeviceClose(), 0);
    // The driver's own close, once: the USB check ended, the motor stopped, the LED off.
    EXPECT_THAT(Sent(), ::testing::ElementsAre(Out(0x32), Out(0x82), Out(0x83, 0x0F)));
    EXPECT_EQ(bus.open_handles(), 0);
}

TEST_F(OpenCloseTest, CloseResetsTheSessionStateAndKeepsTheDevicesIdentity) {
    Open(0xE3, 0x20);
    // Each value set here differs from the one expected after the close, for example density 50
    // against 127 and resolution 100 against 200, so a missing reset shows.
    g_scannerOn = 1;
    g_motorRunning = 1;
    g_useHold = 1;
    g_density = 50;
    g_imageDpi = 100;
    ASSERT_EQ(VQ_SetRotateImage(180), 0);

    EXPECT_EQ(VQ_DeviceClose(), 0);
    EXPECT_EQ(g_scannerOn, 0);
    EXPECT_EQ(g_motorRunning, 0);
    EXPECT_EQ(g_useHold, 0);
    EXPECT_EQ(g_density, 127);
    EXPECT_EQ(g_imageDpi, 200);
    // The model code, interface kind and major byte outlive the link, which is why the type query
    // below still answers 5. The rotation is also kept, unlike the density and the resolution.
    EXPECT_EQ(g_modelCode, 5);
    EXPECT_EQ(g_interfaceKind, 1);
    EXPECT_EQ(g_firmwareMajor, 0xE3);
    EXPECT_EQ(g_rotateImage, 180);
    int type = -1;
    VQ_GetDeviceType(&type);
    EXPECT_EQ(type, 5);
}

TEST_F(OpenCloseTest, ASecondCloseAnswersFourAndSendsNothing) {
    Open(0xE2, 0x10);
    EXPECT_EQ(VQ_DeviceClose(), 0);
    bus.clear_transcript();
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(OpenCloseTest, TheDeviceOpensAgainAfterAClose) {
    Open(0xB6, 0x02);
    ASSERT_EQ(VQ_DeviceClose(), 0);
    EXPECT_NE(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Usb_IsOpen(), 1);
    // Exactly one marker means that the first close released its own and the second open took a
    // new one.
    EXPECT_EQ(bus.markers_held(kMarkerName), 1);
}

TEST_F(OpenCloseTest, StopRequestsThatFailAtCloseAreNotReported) {
    Open(0xE2, 0x10);
    // One failure is armed for the motor stop and one for the LED request. The close must still
    // answer 0 and drop the link.
    FailRequest(0x82, false);
    FailRequest(0x83, false);
    EXPECT_EQ(VQ_DeviceClose(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
}

TEST(DeviceType, BeforeAnyOpenTheTypeIsZeroAndThereIsNoVersionText) {
    // Starting from -1 proves that the call wrote the zero.
    int type = -1;
    VQ_GetDeviceType(&type);
    EXPECT_EQ(type, 0);
    // A null pointer must be tolerated; the test passes this line simply by returning from the
    // call.
    VQ_GetDeviceType(nullptr);
    EXPECT_EQ(VQ_GetLibVer(), nullptr);
}

TEST(LibraryVersion, EachModelCodeHasItsDriversText) {
    // The index is the model code. Codes 0 and 6 have no text, and the library answers a null
    // pointer for them.
    const char* const texts[] = {nullptr,
                                 "Tolmarix_RK350.A.14",
                                 "Tolmarix_RK220.B.7",
                                 "Tolmarix_RK370XE.A.4",
                                 "Tolmarix_RK220K.A.18",
                                 "Tolmarix_RK220.G.0",
                                 nullptr,
                                 "Tolmarix_PTW5.B.0",
                                 "Tolmarix_A6.A.19",
                                 "Tolmarix_LV800.A.6",
                                 "Tolmarx_PTW5.7"};
    for (int model = 0; model <= 10; ++model) {
        // The code is set directly, with no device open, because the text depends on nothing else.
        g_modelCode = model;
        if (texts[model] == nullptr) {
            EXPECT_EQ(VQ_GetLibVer(), nullptr) << model;
        } else {
            EXPECT_STREQ(VQ_GetLibVer(), texts[model]) << model;
        }
    }
}

}  // namespace
}  // namespace tolmarix
