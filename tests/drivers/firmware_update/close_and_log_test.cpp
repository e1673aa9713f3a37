// The RK350 family's updates on a closed link: the export answers 4 by itself; the model's own
// update answers 4 once the file has passed its tests and, with the log switch on, names the
// update that found the link closed.
#include "drivers/firmware_update/firmware_update_fixture.h"

namespace tolmarix::testing {
namespace {

using ::testing::IsEmpty;

using ClosedLink = EachModel;

TEST_P(ClosedLink, DriversUpdateAnswers4AndLogsTheUpdatesName) {
    const Model& m = model();
    const std::string frm = File("fw.frm", {1, 2, 3, 4});
    const std::string vqz = File("fw.vqz", VqzFile({1, 2, 3, 4}, m.vqz_version));
    const std::string other = File("fw.vqz2.vqz", VqzFile({1, 2, 3, 4}, m.vqz_other));
    ASSERT_EQ(VQ_DeviceClose(), TOLMARIX_OK);
    bus.clear_transcript();
    EXPECT_EQ(VQ_FirmwareUpdate(frm.c_str()), TOLMARIX_DEVICE_ERROR);

    m.log_on();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(m.entry(frm.c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(m.entry(vqz.c_str()), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(m.entry(other.c_str()), TOLMARIX_NOT_SUPPORTED);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              std::string(m.frm_log) + " : make sure that device is opended.\n" + m.vqz_log +
                  " : make sure that device is opended.\n");
    EXPECT_THAT(Seen(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Models, ClosedLink, ::testing::ValuesIn(kLoggingModels), ModelName);

}  // namespace
}  // namespace tolmarix::testing
