// The public header from C: a C translation unit calls the exports.
#include <gtest/gtest.h>

extern "C" int tolmarix_c_client_checks(void);

TEST(CClient, CallsTheExportsThroughThePublicHeader) { EXPECT_EQ(tolmarix_c_client_checks(), 0); }
