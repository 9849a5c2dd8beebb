#include "base/ThreadHeap.h"

#include <cstdlib>
#include <vector>

void prepareThreadHeap(std::size_t bytes) {
#ifdef __GLIBC__
    // Below malloc's smallest mmap threshold (128 KiB), so that every block comes from the
    // thread's heap and widens it. Freed in order, each joins the one before and the last all of
    // them to the heap's top, which glibc then trims once by giving the pages back (madvise),
    // leaving the widened room open.
    constexpr std::size_t kStep = 96 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / kStep + 1);
    for (std::size_t taken = 0; taken < bytes; taken += kStep)
        if (void* block = std::malloc(kStep))
            blocks.push_back(block);
    for (void* block : blocks)
        std::free(block);
#else
    (void)bytes;
#endif
}
