// The main of every test program. After each test the library's process-wide state goes back to
// its load-time values, so that a test that runs after others in the same process (the program
// run whole, shuffled or repeated) starts as it does in a process of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "api/test_reset.h"

namespace {

class LoadTimeStateAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { tolmarix::ResetLibraryForTests(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LoadTimeStateAfterEachTest);
    return RUN_ALL_TESTS();
}
