// The library's reset for tests: what one test changes of the process-wide state, the next test
// of the same program does not see.
#include "api/test_reset.h"

#include <gtest/gtest.h>

#include "drivers/shared/working_storage.h"

namespace tolmarix {
namespace {

TEST(TestReset, LiftsTheWorkingStorageLimitATestSet) {
    shared::LimitWorkingStorageForTests(1000);
    ASSERT_EQ(shared::AllocateWorkingStorage(2000), nullptr);
    ResetLibraryForTests();
    EXPECT_NE(shared::AllocateWorkingStorage(2000), nullptr);
}

}  // namespace
}  // namespace tolmarix
