/*
 * Checks the search for still-image interfaces and what the USB link makes of its result. One
 * group of tests runs with no scanner attached; the other writes the registry entries of a scanner
 * that is not there, which takes wine. DevicePath answers 1 for a path, 0 when there is none at
 * that index and -1 when the path does not fit. A path that is found still does not open, so these
 * tests also check that a failed open gives the marker back.
 */
#include "platform/windows/interface_search.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device/usb_link.h"
#include "tolmarix.h"
#include "platform/windows/marker.h"
#include "support/sim_fixture.h"

namespace tolmarix {
namespace {

constexpr char kImageClass[] = "{6bdd1fc6-810f-11d0-bec7-08002be2092f}";
constexpr char kEnumRoot[] = "System\\CurrentControlSet\\Enum\\USB\\VID_5A3C&PID_7E57";
// The interface names its device by this instance, so it has to match the key that SetUp writes:
// kEnumRoot without its Enum prefix, followed by TOLMARIX.
constexpr char kInstance[] = "USB\\VID_5A3C&PID_7E57\\TOLMARIX";

bool UnderWine() {
    // Wine's ntdll exports this function and the one of Windows does not.
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

void SetString(HKEY root, const std::string& path, const char* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

void SetDword(HKEY root, const std::string& path, const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// With no scanner attached, the system reports no still-image interface at all.
class NoInterface : public ::testing::Test {
protected:
    ~NoInterface() override { testing::ResetLibrary(); }
};

TEST_F(NoInterface, SearchEndsAtTheFirstIndex) {
    // The text placed in the buffer shows that an answer of 0 leaves it as it was.
    char path[4096] = "untouched";
    EXPECT_EQ(windows_platform::DevicePath(0, path, sizeof path), 0);
    EXPECT_STREQ(path, "untouched");
}

TEST_F(NoInterface, OpenFindsNoScannerAndGivesTheMarkerBack) {
    EXPECT_EQ(Usb_FindDevice(), 0);
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    // Another holder can take the marker: the failed open did not keep it.
    void* marker = nullptr;
    EXPECT_EQ(windows_platform::MarkerCreate(kMarkerName, &marker), TOLMARIX_MARKER_CREATED);
    windows_platform::MarkerClose(marker);
    // The marker is free again, so the answer is 0 for no scanner, not the 2 given while another
    // process holds it.
    EXPECT_EQ(Usb_Open(), 0);
}

TEST_F(NoInterface, DeviceOpenAnswersNotFound) {
    EXPECT_EQ(VQ_DeviceOpen(), TOLMARIX_DEVICE_ERROR);
    EXPECT_EQ(VQ_DeviceClose(), TOLMARIX_DEVICE_ERROR);
}

// A still-image interface of a scanner that is not there: wine's device registry gets the
// interface and its device instance, as the system records a plugged-in device. Under wine only:
// on Windows these keys belong to the system.
class RegisteredInterface : public NoInterface {
protected:
    void SetUp() override {
        if (!UnderWine()) GTEST_SKIP() << "registers a device in wine's registry";
        // Clears what an interrupted earlier run may have left, so that each test starts with the
        // interface registered but not linked.
        Unregister();
        path = std::string("\\\\?\\usb#vid_5a3c&pid_7e57#tolmarix#") + kImageClass;
        SetString(HKEY_LOCAL_MACHINE, kEnumRoot + std::string("\\TOLMARIX"), "ClassGUID",
                  kImageClass);
        SetString(HKEY_LOCAL_MACHINE, InterfaceKey(), "DeviceInstance", kInstance);
        SetString(HKEY_LOCAL_MACHINE, InterfaceKey() + "\\#", "SymbolicLink", path);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skipped the test; the condition keeps the keys of a real
        // Windows untouched.
        if (UnderWine()) Unregister();
    }

    // The interface is present while it is linked.
    void Link() { SetDword(HKEY_LOCAL_MACHINE, InterfaceKey() + "\\#\\Control", "Linked", 1); }

    static std::string InterfaceKey() {
        return std::string("System\\CurrentControlSet\\Control\\DeviceClasses\\") + kImageClass +
               "\\##?#USB#VID_5A3C&PID_7E57#TOLMARIX#" + kImageClass;
    }
    static void Unregister() {
        // The results are ignored because the keys may not exist. Only this interface's own key
        // goes, not the whole class.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, InterfaceKey().c_str());
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, InterfaceKey().c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kEnumRoot);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kEnumRoot);
    }

    std::string path;
};

TEST_F(RegisteredInterface, SearchReportsItsPathWhileItIsPresent) {
    char found[4096] = {};
    // Registered but not yet linked, the interface is not reported.
    EXPECT_EQ(windows_platform::DevicePath(0, found, sizeof found), 0);
    Link();
    ASSERT_EQ(windows_platform::DevicePath(0, found, sizeof found), 1);
    EXPECT_STRCASEEQ(found, path.c_str());
    EXPECT_EQ(windows_platform::DevicePath(1, found, sizeof found), 0);
}

TEST_F(RegisteredInterface, PathThatDoesNotFitWithItsZeroIsUnreadable) {
    Link();
    char found[4096];
    // The size must count the terminating zero: one byte less answers -1, and exactly this many is
    // enough.
    const size_t exact = path.size() + 1;
    EXPECT_EQ(windows_platform::DevicePath(0, found, exact - 1), -1);
    ASSERT_EQ(windows_platform::DevicePath(0, found, exact), 1);
    EXPECT_EQ(std::strlen(found), path.size());
}

TEST_F(RegisteredInterface, LinkFindsTheScannerButItsDeviceDoesNotOpen) {
    Link();
    EXPECT_EQ(Usb_FindDevice(), 1);
    // HasSubstr minds the case, so the link's path must carry this part in upper case although the
    // path registered above is in lower case.
    EXPECT_THAT(Usb_DevicePath(), ::testing::HasSubstr("VID_5A3C&PID_7E57#TOLMARIX#"));
    EXPECT_EQ(Usb_Open(), 0);
    EXPECT_EQ(Usb_IsOpen(), 0);
    void* marker = nullptr;
    EXPECT_EQ(windows_platform::MarkerCreate(kMarkerName, &marker), TOLMARIX_MARKER_CREATED);
    windows_platform::MarkerClose(marker);
}

}  // namespace
}  // namespace tolmarix
