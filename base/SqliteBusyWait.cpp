#include "base/SqliteBusyWait.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace sqlitewait {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTurn = std::chrono::milliseconds(1);

// count is how often the engine asked before for the same lock: a thread waits for one lock at a
// time, so the start of the wait is the thread's.
int tryAgain(void* timeout, int count) {
    thread_local Clock::time_point started;
    const Clock::time_point now = Clock::now();
    if (count == 0)
        started = now;
    const auto limit = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeout));
    const auto waited = now - started;
    if (waited >= limit)
        return 0;
    std::this_thread::sleep_for(std::min<Clock::duration>(kTurn, limit - waited));
    return 1;
}

}  // namespace

void waitForLocks(sqlite3* db, int milliseconds) {
    if (milliseconds <= 0)
        sqlite3_busy_handler(db, nullptr, nullptr);
    else
        sqlite3_busy_handler(db, &tryAgain,
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(milliseconds)));
}

}  // namespace sqlitewait
