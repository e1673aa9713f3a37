/*
 * Installs the bus before each test and resets the library while the bus still exists.
 */
#include "support/sim_fixture.h"

#include "api/test_reset.h"

namespace tolmarix::testing {

void ResetLibrary() { ResetLibraryForTests(); }

SimTest::SimTest() { EXPECT_TRUE(bus.install()); }

SimTest::~SimTest() { ResetLibrary(); }

}  // namespace tolmarix::testing
