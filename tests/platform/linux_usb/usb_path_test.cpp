/*
 * Checks the text names of USB devices and pipes: a device name is formatted, parsed back and
 * refused when malformed, and a pipe name is split into its device and index. Both parsers answer
 * with a value that tests false for refused text, so the tests check it before they read a field.
 */
#include "platform/linux/usb_path.h"

#include <gtest/gtest.h>

namespace tolmarix::linux_platform {
namespace {

TEST(UsbDeviceName, CarriesUpperCaseIdsBusAndAddress) {
    EXPECT_EQ(FormatDeviceName({0x5a3c, 0x00ab, 1, 2}), "VID_5A3C&PID_00AB&BUS_001&ADDR_002");
    // The ids are padded to four hexadecimal digits, so 0 gives 0000, while bus and address are
    // three decimal digits.
    EXPECT_EQ(FormatDeviceName({0xFFFF, 0, 255, 127}), "VID_FFFF&PID_0000&BUS_255&ADDR_127");
}

TEST(UsbDeviceName, ParsesBackWhatItFormatsInEitherCase) {
    for (const char* text : {"VID_5A3C&PID_00AB&BUS_001&ADDR_002",
                             "vid_5a3c&pid_00ab&bus_001&addr_002"}) {
        const auto name = ParseDeviceName(text);
        ASSERT_TRUE(name) << text;
        EXPECT_EQ(name->vendor_id, 0x5A3C);
        EXPECT_EQ(name->product_id, 0x00AB);
        EXPECT_EQ(name->bus, 1);
        EXPECT_EQ(name->address, 2);
    }
}

TEST(UsbDeviceName, RefusesEverythingElse) {
    // Each text departs from the format in one way: a part left out, a G among the hexadecimal
    // digits, 256 as a bus, a digit too many, or something after the address.
    for (const char* text : {"", "VID_5A3C", "VID_5A3C&PID_0001&BUS_001",
                             "VID_5A3C&PID_0001&BUS_001&ADDR_",
                             "VID_5A3G&PID_0001&BUS_001&ADDR_002",
                             "VID_5A3&PID_0001&BUS_001&ADDR_002",
                             "VID_5A3C&PID_0001&BUS_256&ADDR_002",
                             "VID_5A3C&PID_0001&BUS_0001&ADDR_002",
                             "VID_5A3C&PID_0001&BUS_001&ADDR_002\\0",
                             "VID_5A3C&PID_0001&BUS_001&ADDR_002 ",
                             "VID_5A3C&PID_0001&BUS_-01&ADDR_002"})
        EXPECT_FALSE(ParseDeviceName(text)) << text;
}

TEST(UsbPipeName, SplitsAtTheLastBackslash) {
    struct Case {
        const char* text;
        const char* device;
        int index;  // -1: not a pipe name
    } cases[] = {
        {"DEV\\0", "DEV", 0},       {"DEV\\7", "DEV", 7},   {"A\\B\\3", "A\\B", 3},
        {"DEV\\255", "DEV", 255},   {"\\1", "", 1},         {"DEV\\256", nullptr, -1},
        {"DEV\\", nullptr, -1},     {"DEV\\-1", nullptr, -1}, {"DEV\\1a", nullptr, -1},
        {"DEV\\0001", nullptr, -1}, {"DEV\\ 1", nullptr, -1}, {"DEV", nullptr, -1},
        {"DEV\\1\\", nullptr, -1},
    };
    for (const auto& c : cases) {
        const auto pipe = ParsePipeName(c.text);
        if (c.index < 0) {
            EXPECT_FALSE(pipe) << c.text;
            continue;
        }
        ASSERT_TRUE(pipe) << c.text;
        EXPECT_EQ(pipe->device, c.device);
        EXPECT_EQ(pipe->index, c.index);
    }
}

}  // namespace
}  // namespace tolmarix::linux_platform
