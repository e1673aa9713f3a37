// The RK350's stored-image bit in its status report (the report's words are tested with the
// RK370XE's in tests/drivers/rk350_family_status), eject and reject with their speed values,
// eject lengths, the scan-eject and paper-out speeds and the serial number, through the exports.
#include "drivers/rk350/rk350_fixture.h"
#include "drivers/rk350/rk350_status.h"
#include "support/print_fields.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;

class Rk350Status : public testing::Rk350Test {};

TEST_F(Rk350Status, TheStoredImageBitFollowsTheLastOpen) {
    auto& scanner = Attach(0xF113);
    // The geometry must be there before VQ_DeviceOpen, because the bit reflects what the device
    // held at the open.
    scanner.state.print_geometry = {24, 384, 0, 0};
    ASSERT_EQ(VQ_DeviceOpen(), TOLMARIX_OK);
    uint32_t word = 0;
    ASSERT_EQ(VQ_GetStatus(&word), TOLMARIX_OK);
    EXPECT_NE(word & rk350::kImageStoredBit, 0u);
    // Clearing the geometry on the open device does not clear the bit: a status read does not look
    // at it again.
    scanner.state.print_geometry = {0, 0, 0, 0};
    ASSERT_EQ(VQ_GetStatus(&word), TOLMARIX_OK);
    EXPECT_NE(word & rk350::kImageStoredBit, 0u);
}

TEST_F(Rk350Status, SheetOperationsRefuseWhileOffOrWhileTheMotorRuns) {
    OpenRk350();
    // The four entries share one signature, so one loop covers them. With the scanner off they
    // refuse before the motor matters.
    for (auto op : {VQ_Eject, VQ_Reject, VQ_EjectLength, VQ_RejectLength})
        EXPECT_EQ(op(100), TOLMARIX_SCANNER_OFF);
    ASSERT_EQ(VQ_ScannerOn(), TOLMARIX_OK);
    ASSERT_EQ(VQ_MotorStart(), TOLMARIX_OK);
    // Drops the requests of switching on and starting the motor, so the empty transcript below is
    // about the refused calls.
    bus.clear_transcript();
    for (auto op : {VQ_Eject, VQ_Reject, VQ_EjectLength, VQ_RejectLength})
        EXPECT_EQ(op(100), TOLMARIX_MOTOR_RUNNING);
    EXPECT_THAT(Seen(), ElementsAre());
}

TEST_F(Rk350Status, AnEjectSendsItsSpeedTheSheetRequestAndTheScanSpeedBack) {
    auto& scanner = OpenAndSwitchOn();
    scanner.insert_sheet();
    // 0x1FF does not fit in a byte; the sheet request carries the low byte 0xFF.
    EXPECT_EQ(VQ_Eject(0x1FF), TOLMARIX_OK);
    // 50 is what EjectSpeedValue gives for mode 2 at speed 6. The sheet request follows, and 0xF4
    // then puts the scan's motor speed 6 back, after a read that supplies the LED and direction.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 50), Out(0x72, 0, 0xFF), In(0xF0, 20),
                                    Out(0xF4, 6, 0xF001)));
    EXPECT_FALSE(scanner.sheet_present());
    bus.clear_transcript();
    EXPECT_EQ(VQ_Reject(0), TOLMARIX_OK);
    // A reject is the same sequence with 1 in place of 0 as the first value of 0x72.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 50), Out(0x72, 1, 0), In(0xF0, 20),
                                    Out(0xF4, 6, 0xF001)));
}

TEST_F(Rk350Status, ThePaperOutSpeedGovernsTheNextEjectOnly) {
    // The paper-out speed needs firmware 0xF100 or later, so the default word is not relied on.
    OpenAndSwitchOn(0xF100);
    ASSERT_EQ(VQ_SetPaperOutSpeed(9), TOLMARIX_OK);
    EXPECT_EQ(driver().paper_out_speed, 9);
    ASSERT_EQ(VQ_Eject(0), TOLMARIX_OK);
    ASSERT_EQ(VQ_Eject(0), TOLMARIX_OK);
    // Speed 9 gives 65 for the first eject. The second is back at 50, so the setting is used up by
    // one eject.
    EXPECT_THAT(RequestsOf(0xBE, false), ElementsAre(::testing::Field(&sim::Request::value, 65),
                                                     ::testing::Field(&sim::Request::value, 50)));
}

TEST_F(Rk350Status, AFailedSpeedRequestStopsTheEjectAndAFailedSheetRequestStillSendsTheSpeed) {
    OpenAndSwitchOn();
    FailNth(0xBE, false);
    EXPECT_EQ(VQ_Eject(0), TOLMARIX_DEVICE_ERROR);
    // The speed goes first. When it is refused, neither the sheet request nor the restoring 0xF4
    // is sent.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 50)));
    bus.clear_transcript();
    FailNth(0x72, false);
    EXPECT_EQ(VQ_Reject(0), TOLMARIX_DEVICE_ERROR);
    // Here the eject speed has already been taken, so the motor speed must be restored even though
    // the sheet request failed. The caller still gets the error.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xBE, 50), Out(0x72, 1, 0), In(0xF0, 20),
                                    Out(0xF4, 6, 0xF001)));
}

TEST_F(Rk350Status, EjectSpeedValuesFollowTheTableForEachMode) {
    struct Row {
        uint16_t speed;
        uint32_t mode0, mode1, mode2;
    };
    // Speeds past 10 give the values of speed 0, as 11 and 3400 show.
    const Row rows[] = {{0, 63, 94, 25},   {1, 64, 96, 25},   {3, 89, 133, 30},
                        {6, 167, 250, 50}, {8, 187, 280, 60}, {10, 218, 327, 70},
                        {11, 63, 94, 25},  {3400, 63, 94, 25}};
    for (const Row& r : rows) {
        EXPECT_EQ(rk350::EjectSpeedValue(0, r.speed), r.mode0) << r.speed;
        EXPECT_EQ(rk350::EjectSpeedValue(1, r.speed), r.mode1) << r.speed;
        EXPECT_EQ(rk350::EjectSpeedValue(2, r.speed), r.mode2) << r.speed;
        // A mode outside 0 to 2 is treated as mode 0.
        EXPECT_EQ(rk350::EjectSpeedValue(5, r.speed), r.mode0) << r.speed;
    }
}

// The speed is signed as in the driver's field, the length unsigned as the caller passes it.
struct LengthCase {
    int32_t paper_out_speed;
    uint32_t length;
    int result;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    tolmarix::testing::PrintFields(os, "paper_out_speed", c.paper_out_speed, "length", c.length,
                                   "result", c.result);
}

class EjectLength : public testing::Rk350Test, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(EjectLength, IsRefusedBelowTwiceTheMinimumForThePaperOutSpeed) {
    OpenAndSwitchOn();
    // Written straight into the field, so that speeds such as 0 and 11 can be tried without a
    // request or a firmware check.
    driver().paper_out_speed = GetParam().paper_out_speed;
    EXPECT_EQ(VQ_EjectLength(GetParam().length), GetParam().result);
    EXPECT_EQ(VQ_RejectLength(GetParam().length), GetParam().result);
    if (GetParam().result == TOLMARIX_OK) {
        const auto l = static_cast<uint16_t>(GetParam().length);
        // Eject and reject share the code 0xF6 and differ in the first value, 0 against 1. A
        // length that passes goes out unchanged.
        EXPECT_THAT(Seen(), ElementsAre(Out(0xF6, 0, l), Out(0xF6, 1, l)));
    } else {
        EXPECT_THAT(Seen(), ElementsAre());
    }
}

// Pairs around each limit: speed 4 refuses 28 and takes 29, speed 2 refuses 7 and takes 8, speed
// 10 refuses 38 and takes 39. Speeds 0 and 11 have no minimum, so even 0 passes at speed 0. Above
// 65535 the answer is out of range, but 0x80000000 gets the answer of a too short length, as a
// negative number would.
INSTANTIATE_TEST_SUITE_P(
    Lengths, EjectLength,
    ::testing::Values(LengthCase{4, 28, TOLMARIX_NOT_SUPPORTED}, LengthCase{4, 29, TOLMARIX_OK},
                      LengthCase{2, 7, TOLMARIX_NOT_SUPPORTED}, LengthCase{2, 8, TOLMARIX_OK},
                      LengthCase{1, 0, TOLMARIX_NOT_SUPPORTED}, LengthCase{10, 39,
                                                                          TOLMARIX_OK},
                      LengthCase{10, 38, TOLMARIX_NOT_SUPPORTED}, LengthCase{0, 0, TOLMARIX_OK},
                      LengthCase{11, 65535, TOLMARIX_OK},
                      LengthCase{0, 65536, TOLMARIX_OUT_OF_RANGE},
                      LengthCase{11, 0x7FFFFFFF, TOLMARIX_OUT_OF_RANGE},
                      LengthCase{0, 0x80000000u, TOLMARIX_NOT_SUPPORTED}));

TEST_F(Rk350Status, ScanEjectSpeedAndDirectionOnlyOnFirmware0xF107) {
    auto& scanner = OpenRk350(0xF107);
    // The request has 16 bits for the speed, so 0x12345 goes out as 0x2345, and the 3 and 1 are
    // packed into 7. The driver keeps the three arguments uncut.
    EXPECT_EQ(VQ_SetScanEjectSpeedandDir(0x12345, 3, 1), TOLMARIX_OK);
    EXPECT_THAT(Seen(), ElementsAre(Out(0xF5, 0x2345, 7)));
    EXPECT_THAT(driver().scan_eject, ElementsAre(0x12345, 3, 1));
    EXPECT_THAT(scanner.state.scan_eject_speed_dir, ElementsAre(0x2345, 7));
    FailNth(0xF5, false);
    EXPECT_EQ(VQ_SetScanEjectSpeedandDir(1, 1, 1), TOLMARIX_DEVICE_ERROR);
    // The failed call must not leave part of its 1, 1, 1 behind.
    EXPECT_THAT(driver().scan_eject, ElementsAre(0x12345, 3, 1));

    // The words on either side and a later one show that the test is for equality with 0xF107, not
    // for a minimum.
    for (const uint16_t word : {0xF106, 0xF108, 0xF113}) {
        OpenRk350(word);
        EXPECT_EQ(VQ_SetScanEjectSpeedandDir(1, 3, 1), TOLMARIX_NOT_SUPPORTED);
        EXPECT_THAT(Seen(), ElementsAre());
    }
}

TEST_F(Rk350Status, PaperOutSpeedNeedsFirmware0xF100AndWritesTheMotorSpeed) {
    EXPECT_EQ(VQ_SetPaperOutSpeed(5), TOLMARIX_NOT_SUPPORTED);  // before any open: word 0
    // 0xF0FF is the last word below the limit and 0xF100 the first one accepted.
    OpenRk350(0xF0FF);
    EXPECT_EQ(VQ_SetPaperOutSpeed(5), TOLMARIX_NOT_SUPPORTED);
    EXPECT_THAT(Seen(), ElementsAre());
    OpenRk350(0xF100);
    EXPECT_EQ(VQ_SetPaperOutSpeed(5), TOLMARIX_OK);
    // The speed is sent at once as the motor speed, with the LED and direction just read back.
    EXPECT_THAT(Seen(), ElementsAre(In(0xF0, 20), Out(0xF4, 5, 0xF001)));
    EXPECT_EQ(driver().paper_out_speed, 5);
    EXPECT_EQ(driver().written_motor_speed, 5);
    FailNth(0xF4, false);
    EXPECT_EQ(VQ_SetPaperOutSpeed(7), TOLMARIX_DEVICE_ERROR);
    // The refused 7 does not replace the 5 that the device took.
    EXPECT_EQ(driver().paper_out_speed, 5);
}

TEST_F(Rk350Status, PaperOutSpeedAfterACloseSendsNothing) {
    OpenRk350(0xF113);
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    bus.clear_transcript();
    // The answer is a device error, not the TOLMARIX_NOT_SUPPORTED given before any open, and the
    // 5 is not kept.
    EXPECT_EQ(VQ_SetPaperOutSpeed(5), TOLMARIX_DEVICE_ERROR);
    EXPECT_THAT(Seen(), ElementsAre());
    EXPECT_EQ(driver().paper_out_speed, 2);
}

TEST_F(Rk350Status, SerialNumberIsReadInPlaceAndWrittenInSixChunks) {
    auto& scanner = OpenRk350();
    // Each byte gets its own value, so a swapped or shifted one shows in the comparison.
    for (size_t i = 0; i < scanner.state.serial.size(); ++i)
        scanner.state.serial[i] = static_cast<uint8_t>('A' + i);
    // Eight bytes longer than the serial number, so the 0xEE at index 24 would reveal a write past
    // its end.
    uint8_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    EXPECT_EQ(VQ_GetSerial(buffer), TOLMARIX_OK);
    EXPECT_TRUE(std::equal(scanner.state.serial.begin(), scanner.state.serial.end(), buffer));
    EXPECT_EQ(buffer[24], 0xEE);

    uint8_t serial[24];
    for (int i = 0; i < 24; ++i) serial[i] = static_cast<uint8_t>(i + 1);
    bus.clear_transcript();
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_OK);
    // Each request carries four bytes as two words with the low byte first: bytes 1, 2, 3, 4 go
    // out as 0x0201 and 0x0403. Six codes of four bytes make the 24.
    EXPECT_THAT(Seen(), ElementsAre(Out(0xB7, 0x0201, 0x0403), Out(0xB8, 0x0605, 0x0807),
                                    Out(0xB9, 0x0A09, 0x0C0B), Out(0xBA, 0x0E0D, 0x100F),
                                    Out(0xBB, 0x1211, 0x1413), Out(0xBC, 0x1615, 0x1817)));
    EXPECT_TRUE(std::equal(scanner.state.serial.begin(), scanner.state.serial.end(), serial));

    bus.clear_transcript();
    // 0xB9 carries the third chunk. The write stops there, with the first two already sent.
    FailNth(0xB9, false);
    EXPECT_EQ(VQ_SetSerial(serial), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Seen().size(), 3u);
}

TEST_F(Rk350Status, EjectByMotorDirectionEjectsForwardOrBackByTheDevicesDirection) {
    auto& scanner = OpenAndSwitchOn();
    ASSERT_EQ(rk350::RK350_EjectByMotorDir(rk350::kRk350Variant, driver()), TOLMARIX_OK);
    // The open leaves direction 1, so the first call ejects. Changing the device's own block, not
    // the driver's field, turns the second call into a reject.
    scanner.rk350.tri_adc.current[sim::rk350_block::kMotorDir] = 0;
    ASSERT_EQ(rk350::RK350_EjectByMotorDir(rk350::kRk350Variant, driver()), TOLMARIX_OK);
    const auto ejects = RequestsOf(0x72, false);
    ASSERT_EQ(ejects.size(), 2u);
    EXPECT_EQ(ejects[0].value, 0);
    EXPECT_EQ(ejects[1].value, 1);
    // This path uses the mode 1 value, 250 at speed 6, where VQ_Eject sends 50.
    EXPECT_EQ(RequestsOf(0xBE, false)[0].value, 250);  // mode 1 at speed 6
}

}  // namespace
}  // namespace tolmarix
