#include <sys/mman.h>
#include <sys/resource.h>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "base/ThreadHeap.h"

namespace {

long threadFaults() {
    rusage used{};
    getrusage(RUSAGE_THREAD, &used);
    return used.ru_minflt;
}

struct Counts {
    long faults = 0;     // page faults while the thread filled `bytes` of small blocks
    bool intact = true;  // every block read back what was written into it
};

// In a thread of its own: the heap prepared for `room` bytes (none when 0), then `bytes` of
// 200-byte blocks written, half of them freed and as many taken again, as a schema's parse
// does, and the page faults all that took.
Counts fillInThread(std::size_t room, std::size_t bytes) {
    Counts counts;
    std::thread([&] {
        if (room > 0)
            prepareThreadHeap(room);
        constexpr std::size_t kBlock = 200;
        std::vector<char*> blocks;
        blocks.reserve(2 * bytes / kBlock);
        const long before = threadFaults();
        for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
            char* b = static_cast<char*>(std::malloc(kBlock));
            std::memset(b, int(blocks.size() & 0x7f), kBlock);
            blocks.push_back(b);
        }
        for (std::size_t i = 0; i < blocks.size(); i += 2) {
            std::free(blocks[i]);
            blocks[i] = static_cast<char*>(std::malloc(kBlock));
            std::memset(blocks[i], int(i & 0x7f), kBlock);
        }
        counts.faults = threadFaults() - before;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            counts.intact = counts.intact && blocks[i][kBlock - 1] == char(i & 0x7f);
            std::free(blocks[i]);
        }
    }).join();
    return counts;
}

// Whether this kernel takes pages in one call (Linux 5.14 and later).
bool kernelPopulates() {
#ifdef MADV_POPULATE_WRITE
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return false;
    const bool ok = madvise(page, 4096, MADV_POPULATE_WRITE) == 0;
    munmap(page, 4096);
    return ok;
#else
    return false;
#endif
}

}  // namespace

class TestThreadHeap : public QObject {
    Q_OBJECT

private slots:
    // Blocks taken within the prepared room find their pages in place: a few faults (the
    // vector's own growth) where the same blocks without the room fault once per page.
    void preparedRoomTakesItsPagesAtOnce() {
        if (!kernelPopulates())
            QSKIP("this kernel puts pages in place only at their first touch");
        constexpr std::size_t kBytes = 512 * 1024;
        const Counts bare = fillInThread(0, kBytes);
        const Counts prepared = fillInThread(768 * 1024, kBytes);
        QVERIFY(bare.intact);
        QVERIFY(prepared.intact);
        QVERIFY2(bare.faults >= 100, qPrintable(QString::number(bare.faults)));
        QVERIFY2(prepared.faults * 4 < bare.faults,
                 qPrintable(QStringLiteral("%1 against %2").arg(prepared.faults).arg(bare.faults)));
    }

    // More than the room holds: the heap grows past it as it would have without it.
    void beyondTheRoomTheHeapGrowsOn() {
        const Counts counts = fillInThread(96 * 1024, 2 * 1024 * 1024);
        QVERIFY(counts.intact);
    }
};

QTEST_GUILESS_MAIN(TestThreadHeap)
#include "tst_threadheap.moc"
