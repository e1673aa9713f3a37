/*
 * Checks that a marker name has one holder at a time, inside one process and between two, and that
 * it comes free on close or when the holder dies. HoldMarkerInChild forks a holder and returns
 * once the marker is taken; KillChild ends it, and each caller must do so or the child waits on.
 * The link test uses the same pair on the name the link itself takes, where Usb_Open answers 2
 * while it is held. A last test checks the platform's clock.
 */
#include "platform/linux/marker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "device/platform_table.h"
#include "device/usb_link.h"
#include "platform/os_platform.h"
#include "support/os_marker_fixture.h"

namespace tolmarix {
namespace {

// A child process that takes the marker, says so on a pipe, and waits until it is killed.
pid_t HoldMarkerInChild(const char* name) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        void* marker = nullptr;
        const char result = static_cast<char>(linux_platform::MarkerCreate(name, &marker));
        (void)!write(ready[1], &result, 1);
        // The marker lasts as long as this process, so the child must stay alive; _exit would skip
        // the exit handlers copied from the test program.
        pause();
        _exit(0);
    }
    char result = 0;
    // Blocks until the child has tried to take the marker, so the caller's own attempt cannot come
    // first.
    EXPECT_EQ(read(ready[0], &result, 1), 1);
    EXPECT_EQ(result, TOLMARIX_MARKER_CREATED);
    close(ready[0]);
    close(ready[1]);
    return child;
}

void KillChild(pid_t child) {
    kill(child, SIGKILL);
    // Waiting for the child's end, and not just sending the signal, makes sure the marker is
    // released before the next attempt.
    waitpid(child, nullptr, 0);
}

// The process id keeps test programs running at the same time off each other's markers.
std::string UniqueName(const char* what) { return std::string(what) + std::to_string(getpid()); }

TEST(LinuxMarker, SecondHolderInThisProcessSeesItExists) {
    const std::string name = UniqueName("here");
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(linux_platform::MarkerCreate(name.c_str(), &first), TOLMARIX_MARKER_CREATED);
    EXPECT_EQ(linux_platform::MarkerCreate(name.c_str(), &second), TOLMARIX_MARKER_EXISTS);
    EXPECT_EQ(second, nullptr);
    linux_platform::MarkerClose(first);
    ASSERT_EQ(linux_platform::MarkerCreate(name.c_str(), &second), TOLMARIX_MARKER_CREATED);
    linux_platform::MarkerClose(second);
}

TEST(LinuxMarker, AnotherProcessHoldsItUntilItDies) {
    const std::string name = UniqueName("there");
    const pid_t child = HoldMarkerInChild(name.c_str());
    void* marker = nullptr;
    EXPECT_EQ(linux_platform::MarkerCreate(name.c_str(), &marker), TOLMARIX_MARKER_EXISTS);
    // Killed without closing: the kernel gives the marker back.
    KillChild(child);
    ASSERT_EQ(linux_platform::MarkerCreate(name.c_str(), &marker), TOLMARIX_MARKER_CREATED);
    linux_platform::MarkerClose(marker);
}

TEST(LinuxMarker, NameTooLongFails) {
    void* marker = nullptr;
    const std::string name(200, 'x');
    EXPECT_EQ(linux_platform::MarkerCreate(name.c_str(), &marker), TOLMARIX_MARKER_FAILED);
    EXPECT_EQ(marker, nullptr);
}

using LinkWithRealMarker = testing::SimTestWithOsMarker;

TEST_F(LinkWithRealMarker, SecondProcessGetsTwoUntilTheFirstIsGone) {
    const pid_t child = HoldMarkerInChild(kMarkerName);
    EXPECT_EQ(Usb_Open(), 2);
    EXPECT_EQ(Usb_IsOpen(), 0);
    KillChild(child);
    EXPECT_EQ(Usb_Open(), 1);
    Usb_Close();
}

TEST(LinuxPlatform, ClockIsSteady) {
    const tolmarix_platform os = OsPlatform();
    const uint32_t before = os.tick_ms(nullptr);
    os.sleep_ms(nullptr, 20);
    // The unsigned difference stays right even if the tick count wraps between the two readings.
    EXPECT_GE(os.tick_ms(nullptr) - before, 20u);
}

}  // namespace
}  // namespace tolmarix
