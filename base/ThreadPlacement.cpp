#include "base/ThreadPlacement.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace {

// Lets thread run on any processor it may use but the caller's, if there is another one.
void keepOffCallersProcessor([[maybe_unused]] std::thread& thread) {
#ifdef __linux__
    const int processor = sched_getcpu();
    if (processor < 0 || processor >= CPU_SETSIZE)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const pthread_t handle = thread.native_handle();
    if (pthread_getaffinity_np(handle, sizeof allowed, &allowed) != 0 ||
        !CPU_ISSET(processor, &allowed) || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(processor, &allowed);
    pthread_setaffinity_np(handle, sizeof allowed, &allowed);
#endif
}

}  // namespace

BesideThread::BesideThread(std::function<void()> work)
    : m_thread([work = std::move(work)] {
          try {
              work();
          } catch (...) {
          }
      }) {
    keepOffCallersProcessor(m_thread);
}

BesideThread::~BesideThread() {
    if (m_thread.joinable())
        m_thread.join();
}
