#pragma once

#include <functional>
#include <thread>

// A thread that works beside the one starting it. Linux queues a new thread on its starter's
// processor first, where it waits for the starter's time slice to end (a few milliseconds on a
// busy start-up) and the two then take turns until the scheduler moves one of them away; this
// one is moved to another processor before it first runs.
class BesideThread {
public:
    // Starts work. Its failures are its own to hand over (in a promise): an exception it lets
    // through is dropped, as that of a std::async whose future is never read.
    explicit BesideThread(std::function<void()> work);
    // Waits for the work to end.
    ~BesideThread();

    BesideThread(const BesideThread&) = delete;
    BesideThread& operator=(const BesideThread&) = delete;

private:
    std::thread m_thread;
};
