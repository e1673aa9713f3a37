/*
 * Checks the marker, a named mutex that lets one process at a time hold the scanner. The second
 * process is this same program, started again with a flag that makes it take the marker and wait.
 * Two pipes join them: one brings back the holder's answer, and closing the other tells it to
 * finish. The tests cover a marker held twice in one process, released by a closing process, left
 * by a killed one, and met by Usb_Open.
 */
#include "platform/windows/marker.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "support/os_marker_fixture.h"

namespace tolmarix {
namespace {

constexpr char kHolderFlag[] = "--hold-marker=";

// Started with --hold-marker=NAME, this program is the other process of the tests below: it
// takes the marker, writes the result as one byte to its standard output and holds the marker
// until its standard input ends (the test closes it, or dies). It never reaches the tests.
[[maybe_unused]] const bool g_markerHolder = [] {
    const char* flag = std::strstr(GetCommandLineA(), kHolderFlag);
    if (!flag) return false;
    // The name is the rest of the command line, so the flag must be the last argument.
    const std::string name(flag + std::strlen(kHolderFlag));
    void* marker = nullptr;
    const char result = static_cast<char>(windows_platform::MarkerCreate(name.c_str(), &marker));
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), &result, 1, &n, nullptr);
    char byte = 0;
    // The bytes themselves do not matter: the loop ends when the read fails or brings nothing, as
    // it does once the write end of the pipe is closed.
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &n, nullptr) && n > 0) {
    }
    windows_platform::MarkerClose(marker);
    // This runs while globals are initialised, before main, so leaving here keeps googletest from
    // starting in the holder.
    ExitProcess(0);
    return true;
}();

// This test program started again as the marker's holder.
class MarkerHolder {
public:
    explicit MarkerHolder(const std::string& name) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr, childOut = nullptr;
        EXPECT_TRUE(CreatePipe(&childIn, &toChild_, &inherit, 0));
        EXPECT_TRUE(CreatePipe(&fromChild_, &childOut, &inherit, 0));
        // The child must not inherit the test's ends. With its own copy of the write end of its
        // input, it would never see that input end.
        SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);

        char program[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        // The quotes keep a program path with spaces in one piece.
        std::string line = std::string("\"") + program + "\" " + kHolderFlag + name;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = childOut;
        EXPECT_TRUE(CreateProcessA(program, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &startup, &process_));
        // With the test's copies of the child's ends closed, the read below fails if the child
        // dies early, instead of waiting for ever.
        CloseHandle(childIn);
        CloseHandle(childOut);

        char result = -1;
        DWORD n = 0;
        // Waits for the child's answer, so its attempt at the marker is over when the constructor
        // returns.
        EXPECT_TRUE(ReadFile(fromChild_, &result, 1, &n, nullptr) && n == 1);
        result_ = result;
    }
    ~MarkerHolder() {
        // Closing the input comes first because it is what ends the holder; the wait then gives it
        // up to ten seconds to release the marker before the test goes on.
        CloseHandle(toChild_);
        if (process_.hProcess) WaitForSingleObject(process_.hProcess, 10000);
        CloseHandle(fromChild_);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    // The object owns its handles, and a copy would close them a second time.
    MarkerHolder(const MarkerHolder&) = delete;
    MarkerHolder& operator=(const MarkerHolder&) = delete;

    // What the holder's MarkerCreate answered.
    int result() const { return result_; }

    // Ends the holder without letting it close anything.
    void Kill() {
        TerminateProcess(process_.hProcess, 1);
        // TerminateProcess returns before the process is gone, and its handles are closed only as
        // it ends.
        WaitForSingleObject(process_.hProcess, 10000);
    }

private:
    HANDLE toChild_ = nullptr;
    HANDLE fromChild_ = nullptr;
    PROCESS_INFORMATION process_{};
    int result_ = -1;
};

std::string UniqueName(const char* what) {
    // The process id keeps test programs that run at the same time from meeting at one marker.
    return std::string("tolmarix_test_") + what + std::to_string(GetCurrentProcessId());
}

TEST(WindowsMarker, SecondHolderInThisProcessSeesItExistsUntilEveryHandleIsClosed) {
    const std::string name = UniqueName("here");
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &first), TOLMARIX_MARKER_CREATED);
    ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &second), TOLMARIX_MARKER_EXISTS);
    // The second call opened the existing mutex; closing that handle leaves the first holder's.
    ASSERT_NE(second, nullptr);
    windows_platform::MarkerClose(second);
    ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &second), TOLMARIX_MARKER_EXISTS);
    windows_platform::MarkerClose(second);

    windows_platform::MarkerClose(first);
    // The last handle is closed, so the mutex is gone and the same name is created anew.
    ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &second), TOLMARIX_MARKER_CREATED);
    windows_platform::MarkerClose(second);
}

TEST(WindowsMarker, AnotherProcessHoldsItUntilItCloses) {
    const std::string name = UniqueName("closed");
    void* marker = nullptr;
    {
        MarkerHolder holder(name);
        ASSERT_EQ(holder.result(), TOLMARIX_MARKER_CREATED);
        ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &marker), TOLMARIX_MARKER_EXISTS);
        // An answer of EXISTS also brings a handle. Left open, it would keep the mutex alive here,
        // and the call after the holder's end could not answer CREATED.
        windows_platform::MarkerClose(marker);
    }
    ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &marker), TOLMARIX_MARKER_CREATED);
    windows_platform::MarkerClose(marker);
}

TEST(WindowsMarker, AnotherProcessHoldsItUntilItDies) {
    const std::string name = UniqueName("killed");
    MarkerHolder holder(name);
    ASSERT_EQ(holder.result(), TOLMARIX_MARKER_CREATED);
    void* marker = nullptr;
    ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &marker), TOLMARIX_MARKER_EXISTS);
    windows_platform::MarkerClose(marker);
    // Killed without closing: the system gives the marker back.
    holder.Kill();
    ASSERT_EQ(windows_platform::MarkerCreate(name.c_str(), &marker), TOLMARIX_MARKER_CREATED);
    windows_platform::MarkerClose(marker);
}

using LinkWithRealMarker = testing::SimTestWithOsMarker;

TEST_F(LinkWithRealMarker, SecondProcessGetsTwoUntilTheFirstIsGone) {
    {
        MarkerHolder holder(kMarkerName);
        ASSERT_EQ(holder.result(), TOLMARIX_MARKER_CREATED);
        EXPECT_EQ(Usb_Open(), 2);
        EXPECT_EQ(Usb_IsOpen(), 0);
        // The marker is asked for before the device: a refused open never reached the bus.
        EXPECT_TRUE(bus.events(sim::Op::Open).empty());
        holder.Kill();
    }
    EXPECT_EQ(Usb_Open(), 1);
    // While this process holds the device, another process finds the marker taken.
    EXPECT_EQ(MarkerHolder(kMarkerName).result(), TOLMARIX_MARKER_EXISTS);
    Usb_Close();
    // The temporary holder lives until the end of its statement, so the one above has already
    // ended and cannot affect this answer.
    EXPECT_EQ(MarkerHolder(kMarkerName).result(), TOLMARIX_MARKER_CREATED);
}

}  // namespace
}  // namespace tolmarix
