#include "base/ThreadPlacement.h"

#include <sched.h>
#include <cerrno>
#include <memory>
#include <system_error>

namespace {

void* runWork(void* argument) {
    const std::unique_ptr<std::function<void()>> work(
        static_cast<std::function<void()>*>(argument));
    try {
        (*work)();
    } catch (...) {
    }
    return nullptr;
}

// Sets attributes to every processor the caller may use but its own, if there is another one;
// false when they are left as they were.
bool keepOffCallersProcessor([[maybe_unused]] pthread_attr_t& attributes) {
#ifdef __linux__
    const int processor = sched_getcpu();
    if (processor < 0 || processor >= CPU_SETSIZE)
        return false;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(processor, &allowed) ||
        CPU_COUNT(&allowed) < 2)
        return false;
    CPU_CLR(processor, &allowed);
    return pthread_attr_setaffinity_np(&attributes, sizeof allowed, &allowed) == 0;
#else
    return false;
#endif
}

}  // namespace

BesideThread::BesideThread(std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    const bool placed = keepOffCallersProcessor(attributes);
    int rc = pthread_create(&m_thread, &attributes, runWork, owned.get());
    pthread_attr_destroy(&attributes);
    // A set the system refuses (a processor taken away meanwhile) only costs the placement.
    if (rc == EINVAL && placed)
        rc = pthread_create(&m_thread, nullptr, runWork, owned.get());
    if (rc != 0)
        throw std::system_error(rc, std::generic_category(), "no thread could be started");
    owned.release();  // the thread's now
}

BesideThread::~BesideThread() {
    pthread_join(m_thread, nullptr);
}
