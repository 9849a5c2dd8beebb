#pragma once

#include <pthread.h>
#include <functional>

// A thread that works beside the one starting it. Linux queues a new thread on its starter's
// processor first, where it waits for the starter's time slice to end (a few milliseconds on a
// busy start-up) and the two then take turns until the scheduler moves one of them away; this
// one is made with the starter's processor left out of those it may run on.
class BesideThread {
public:
    // Starts work (std::system_error when no thread can be made). Its failures are its own to
    // hand over (in a promise): an exception it lets through is dropped, as that of a
    // std::async whose future is never read.
    explicit BesideThread(std::function<void()> work);
    // Waits for the work to end.
    ~BesideThread();

    BesideThread(const BesideThread&) = delete;
    BesideThread& operator=(const BesideThread&) = delete;

private:
    pthread_t m_thread{};
};
