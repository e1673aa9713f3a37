/*
 * Counts elapsed milliseconds on the steady clock, which setting the system time does not move.
 */
#include "platform/linux/clock.h"

#include <chrono>
#include <thread>

namespace tolmarix::linux_platform {

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t TickMs() {
    using namespace std::chrono;
    // Initialised once, by the first call.
    static const auto start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace tolmarix::linux_platform
