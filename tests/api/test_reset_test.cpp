// The library's reset for tests: what one test changes of the process-wide state, the next test
// of the same program does not see.
#include "api/test_reset.h"

#include <gtest/gtest.h>

#include "drivers/rk220/working_storage.h"

namespace tolmarix {
namespace {

TEST(TestReset, LiftsTheWorkingStorageLimitATestSet) {
    rk220::LimitWorkingStorageForTests(1000);
    ASSERT_EQ(rk220::AllocateWorkingStorage(2000), nullptr);
    ResetLibraryForTests();
    EXPECT_NE(rk220::AllocateWorkingStorage(2000), nullptr);
}

}  // namespace
}  // namespace tolmarix
