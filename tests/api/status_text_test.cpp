// The status codes' texts that the public header defines for applications' messages.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <set>
#include <string>

#include "tolmarix.h"

namespace {

// The tests check the text lookup from both sides: the codes listed here must each have a distinct
// text, and a sample of other numbers must get the fallback text. The list is kept by hand, so a
// new status code is covered only once it is added here.
constexpr int kCodes[] = {
    TOLMARIX_OK,                 TOLMARIX_NO_SUPPORTED_MODEL, TOLMARIX_ALREADY_OPEN,
    TOLMARIX_DEVICE_ERROR,       TOLMARIX_SCANNER_OFF,        TOLMARIX_NOT_SUPPORTED,
    TOLMARIX_OUT_OF_RANGE,       TOLMARIX_FIRMWARE_FILE,      TOLMARIX_FILE_ERROR,
    TOLMARIX_NO_IMAGE_DATA,      TOLMARIX_PRINT_IMAGE,        TOLMARIX_CALIBRATION_SEARCH,
    TOLMARIX_CALIBRATION_VALUE,  TOLMARIX_MOTOR_RUNNING,      TOLMARIX_NO_SHEET,
    TOLMARIX_EDGES_MOVED,        TOLMARIX_BMP_OPEN,           TOLMARIX_BMP_DEPTH,
    TOLMARIX_BMP_NO_RECORD,      TOLMARIX_FAILURE,
};

TEST(StatusText, EveryCodeTheLibraryAnswersHasATextOfItsOwn) {
    std::set<std::string> texts;
    for (int code : kCodes) {
        const std::string text = tolmarix_status_text(code);
        EXPECT_NE(text, "unknown status") << code;
        texts.insert(text);
    }
    // A set drops duplicates, so two codes sharing one text would make it smaller than the list.
    EXPECT_EQ(texts.size(), std::size(kCodes));
    EXPECT_STREQ(tolmarix_status_text(TOLMARIX_OK), "success");
    EXPECT_STREQ(tolmarix_status_text(TOLMARIX_NO_SHEET),
                 "no sheet present, or the sheet was removed during calibration or printing");
}

TEST(StatusText, AnyOtherCodeIsUnknown) {
    // The sample takes both ends of the int range, a negative value and numbers between the
    // defined codes. A new status that uses one of these numbers has to be removed from here.
    for (int code : {INT_MIN, -1, 1, 5, 18, 21, 25, 98, 100, INT_MAX})
        EXPECT_STREQ(tolmarix_status_text(code), "unknown status") << code;
}

}  // namespace
