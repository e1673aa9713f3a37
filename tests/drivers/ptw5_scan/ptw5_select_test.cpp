// PTW5 select scans into records: the front, the back by a reverse pass of the held sheet, the
// front then the back, both at once; what the device receives for each.
#include "drivers/ptw5/ptw5_sheet.h"
#include "drivers/ptw5_scan/ptw5_scan_fixture.h"

namespace tolmarix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::In;
using testing::Out;
using testing::Ptw5Record;
using testing::Sleep;
using Strings = std::vector<std::string>;

class Ptw5Select : public testing::Ptw5ScanTest {
protected:
    // What was sent after the preamble and the first mode table (block read, 0x65, 0x71).
    Strings AfterFirstTable() const {
        const Strings seen = Seen();
        const auto store = std::find(seen.begin(), seen.end(), Out(0x71));
        return store == seen.end() ? Strings{} : Strings(store + 1, seen.end());
    }
};

TEST_F(Ptw5Select, Mode0GivesTheFrontUprightAndAtMostTheRecordsHeight) {
    Ready(0xBA00);
    Ptw5Record front(50), back(1);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 0), TOLMARIX_OK);
    ExpectFace(front, 0, 50, 8);  // the line number is 100; the record holds 50 rows
    EXPECT_EQ(Starts().at(0).value, 4);
}

TEST_F(Ptw5Select, Mode1FeedsTheSheetThenReadsTheBackByAReversePass) {
    Ready(0xBA00);
    Ptw5Record front(1), back(100);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 1), TOLMARIX_OK);
    // The hold flag is clear: eject speed 2 with its hold delay 18, the feed step, the delay the
    // preamble set (0) back, the pause, the default speed and the reverse pass without hold.
    EXPECT_THAT(AfterFirstTable(),
                ElementsAre(In(0x52, 16), Out(0x65, 2, 0xB401), Out(0xBD, 18), Out(0xC7),
                            Out(0xBD, 0), Sleep(200), In(0x52, 16), Out(0x65, 6, 0xB401),
                            In(0x86, 2, 0, 0)));
    ExpectFace(back, 1, 100, 8);
    EXPECT_EQ(front.image.height, 1);  // untouched
}

TEST_F(Ptw5Select, Mode1WithTheHoldFlagSendsDelayR1AndTheHoldStart) {
    Ready(0xBA00);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    ASSERT_EQ(VQ_ScanPaperEject(0, 0, 4), TOLMARIX_OK);  // index 4
    bus.clear_transcript();
    Ptw5Record back(100);
    ASSERT_EQ(VQ_ScanSelectBuf(&back.image, &back.image, 1), TOLMARIX_OK);
    const Strings after = AfterFirstTable();
    ASSERT_GE(after.size(), 2u);
    EXPECT_THAT(Strings(after.end() - 2, after.end()),
                ElementsAre(Out(0xBD, 1), In(0x86, 2, 6, 4)));
    EXPECT_EQ(driver().hdelay, 1);  // not put back
}

TEST_F(Ptw5Select, Mode2ReadsTheFrontHeldThenTheBackWithTableBOnClass3) {
    Ready(0xBA00);
    ASSERT_EQ(VQ_SetUseHold(1), TOLMARIX_OK);
    bus.clear_transcript();
    Ptw5Record front(100), back(100);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 2), TOLMARIX_OK);
    EXPECT_THAT(AfterFirstTable(),
                ElementsAre(Out(0xBD, 8), In(0x85, 2, 6, 0), Sleep(250), Out(0xB5, 384, 128),
                            In(0x52, 16), Out(0x65, 6, 0xB401), Out(0x71),
                            Out(0xBD, 3),  // delay R2 at speed 6
                            In(0x86, 2, 6, 0)));
    ExpectFace(front, 0, 100, 8);
    ExpectFace(back, 1, 100, 8);
}

TEST_F(Ptw5Select, Mode2ForcesTheHoldBitAndStartsTheReversePassWithoutItWhenTheFlagIsClear) {
    Ready(0xB401, 100, 100, 4);
    Ptw5Record front(100), back(100);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 2), TOLMARIX_OK);
    ASSERT_EQ(Starts().size(), 2u);
    EXPECT_EQ(Starts()[0].value, 6);
    EXPECT_EQ(Starts()[1].value, 0);
    ExpectFace(front, 0, 100, 4);
    ExpectFace(back, 1, 100, 4);
}

TEST_F(Ptw5Select, Mode2StopsWhenTheFrontPassBringsNothing) {
    Ready(0xBA00);
    FailRead(1);
    Ptw5Record front(100), back(100, 5);
    EXPECT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 2), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(Starts().size(), 1u);
    EXPECT_EQ(back.image.height, 5);
}

class Ptw5Duplex : public Ptw5Select, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(Ptw5Duplex, Mode3GivesBothFacesUprightFromOnePass) {
    const uint32_t bits = GetParam();
    Ready(0xBA01, 100, 100, bits);
    Ptw5Record front(100), back(100);
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 3), TOLMARIX_OK);
    EXPECT_EQ(Starts().at(0).value, 5);
    ExpectFace(front, 0, 100, static_cast<int>(bits));
    ExpectFace(back, 1, 100, static_cast<int>(bits));
}

INSTANTIATE_TEST_SUITE_P(Depths, Ptw5Duplex, ::testing::Values(8u, 4u, 1u));

TEST_F(Ptw5Select, Mode3ReadsTransfersOfBothBandsWhateverWidthTheCallerGave) {
    Ready(0xBA01, 100, 100);
    Ptw5Record front(100), back(60);
    front.image.width = 432;  // the stream is 864 pixels wide all the same
    back.image.width = 100;
    ASSERT_EQ(VQ_ScanSelectBuf(&front.image, &back.image, 3), TOLMARIX_OK);
    uint32_t first_transfer = 0;
    for (const auto& e : bus.events(sim::Op::Read)) {
        first_transfer += e.length;
        if (first_transfer >= 55298) break;
    }
    EXPECT_EQ(first_transfer, 55298u);
    ExpectFace(front, 0, 60, 8);  // at most the smaller record's height
    ExpectFace(back, 1, 60, 8);
}

TEST_F(Ptw5Select, Modes4And5AreNotSupportedAndHigherModesDoNothingAfterThePreamble) {
    Ready(0xBA00);
    Ptw5Record record(100);
    EXPECT_EQ(VQ_ScanSelectBuf(&record.image, &record.image, 4), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, 5), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(VQ_ScanSelectBuf(nullptr, nullptr, 9), TOLMARIX_OK);
    EXPECT_TRUE(Starts().empty());
    EXPECT_EQ(RequestsOf(0xBD, false).size(), 3u);  // each sent the hold delay
    EXPECT_EQ(RequestsOf(0x56, true).size(), 3u);
}

}  // namespace
}  // namespace tolmarix

namespace tolmarix {
namespace {

TEST_F(Ptw5Select, TheEjectSpeedChosenForTheFeedStepGivesItsHoldDelay) {
    Ready(0xBA00);
    ASSERT_EQ(ptw5::SetEjectSpeed(driver(), 5), TOLMARIX_OK);
    EXPECT_THAT(Sent(), ElementsAre(In(0x52, 16), Out(0x65, 5, 0xB401), Out(0xBE, 20)));
    EXPECT_EQ(driver().eject_speed, 5);
    bus.clear_transcript();
    testing::Ptw5Record back(100);
    ASSERT_EQ(VQ_ScanSelectBuf(&back.image, &back.image, 1), TOLMARIX_OK);
    const Strings after = AfterFirstTable();
    ASSERT_GE(after.size(), 3u);
    EXPECT_THAT(Strings(after.begin(), after.begin() + 3),
                ElementsAre(In(0x52, 16), Out(0x65, 5, 0xB401), Out(0xBD, 10)));
}

TEST_F(Ptw5Select, AFailedEjectSpeedKeepsTheOldOneAndStillSendsTheDelayOfTheSpeedInForce) {
    Ready(0xBA00);
    FailNth(0x65, false, 1);
    EXPECT_EQ(ptw5::SetEjectSpeed(driver(), 9), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(driver().eject_speed, 2);
    EXPECT_EQ(RequestsOf(0xBE, false).at(0).value, 18);  // motor speed 6 is still in force
}

}  // namespace
}  // namespace tolmarix
