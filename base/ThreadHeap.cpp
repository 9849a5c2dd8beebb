#include "base/ThreadHeap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

#ifdef __GLIBC__
// Freed when the thread ends. Standing between the prepared room and the heap's top, it keeps
// glibc from trimming that room, and with it the pages already in place, back off the heap.
struct RoomGuard {
    void* block = nullptr;
    ~RoomGuard() { std::free(block); }
};
thread_local RoomGuard t_guard;

// The pages of [from, to) put in place in one call: this kernel takes a third less time for
// them so than for a fault at each first touch. False where the kernel cannot (before 5.14).
bool populate(std::uintptr_t from, std::uintptr_t to) {
#ifdef MADV_POPULATE_WRITE
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    from = (from + page - 1) & ~(page - 1);
    to &= ~(page - 1);
    return to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) == 0;
#else
    (void)from;
    (void)to;
    return false;
#endif
}
#endif

}  // namespace

void prepareThreadHeap(std::size_t bytes) {
#ifdef __GLIBC__
    // Below malloc's smallest mmap threshold (128 KiB), so that every block comes from the
    // thread's heap and widens it; one after the other, from the heap's top.
    constexpr std::size_t kStep = 96 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / kStep + 1);
    for (std::size_t taken = 0; taken < bytes; taken += kStep)
        if (void* block = std::malloc(kStep))
            blocks.push_back(block);
    if (blocks.empty())
        return;
    const auto first = std::uintptr_t(blocks.front());
    const auto end = std::uintptr_t(blocks.back()) + kStep;
    // Only a room in one piece is kept; the guard is taken from the top, right after it.
    if (t_guard.block == nullptr && end - first < blocks.size() * (kStep + 64) &&
        populate(first, end))
        t_guard.block = std::malloc(16);
    // Freed in order, the blocks join into one free room: with the guard after it the thread's
    // allocations are then served from pages already in place; without, the room joins the
    // heap's top and glibc trims it (its widening stays, so later growth makes no system call).
    for (void* block : blocks)
        std::free(block);
#else
    (void)bytes;
#endif
}
