/*
 * Checks that BesideThread has finished its work once its destructor returns, drops an exception
 * the work lets through, and puts the work on the expected processor. Each test keeps the thread
 * in an inner block, so the closing brace is the point after which the captured locals may be
 * read. The processor tests first narrow the test thread's own mask with Pinned and then compare
 * it with the mask the work saw.
 */
#include <sched.h>
#include <QTest>
#include <future>
#include <stdexcept>

#include "base/ThreadPlacement.h"

namespace {

cpu_set_t affinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

// The first `count` processors the calling thread may use, or fewer when it has fewer.
cpu_set_t firstAllowed(int count) {
    const cpu_set_t allowed = affinity();
    cpu_set_t picked;
    CPU_ZERO(&picked);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&picked) < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            CPU_SET(cpu, &picked);
    return picked;
}

// Runs the test thread on `set` while it lives.
class Pinned {
public:
    // m_before is filled before the body narrows the mask, so the destructor puts back the wider
    // one.
    explicit Pinned(const cpu_set_t& set) : m_before(affinity()) {
        sched_setaffinity(0, sizeof set, &set);
    }
    ~Pinned() { sched_setaffinity(0, sizeof m_before, &m_before); }

private:
    cpu_set_t m_before;
};

}  // namespace

class TestThreadPlacement : public QObject {
    Q_OBJECT

private slots:
    void destructionWaitsForTheWork();
    void anExceptionLetThroughIsDropped();
    void workRunsOffTheStartersProcessor();
    void oneProcessorIsKept();
};

void TestThreadPlacement::destructionWaitsForTheWork() {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool done = false;
    {
        BesideThread thread([&] {
            released.wait();
            done = true;
        });
        // The work still waits for release, which is set on the next line, so done can't be
        // written during this read.
        QVERIFY(!done);
        release.set_value();
    }
    QVERIFY(done);
}

void TestThreadPlacement::anExceptionLetThroughIsDropped() {
    bool ran = false;
    {
        BesideThread thread([&] {
            ran = true;
            throw std::runtime_error("lost");
        });
    }
    QVERIFY(ran);
}

void TestThreadPlacement::workRunsOffTheStartersProcessor() {
    const cpu_set_t two = firstAllowed(2);
    if (CPU_COUNT(&two) < 2)
        QSKIP("one processor only");
    const Pinned pinned(two);
    cpu_set_t seen;
    CPU_ZERO(&seen);
    int ranOn = -1;
    {
        BesideThread thread([&] {
            seen = affinity();
            ranOn = sched_getcpu();
        });
    }
    // Of the two the starter may use, the work keeps the one the starter was not on.
    cpu_set_t kept;
    // With two = {0, 1} and seen = {1}, kept is {1}; a seen of {5} would leave kept empty.
    CPU_AND(&kept, &seen, &two);
    QCOMPARE(CPU_COUNT(&seen), 1);
    QCOMPARE(CPU_COUNT(&kept), 1);
    QVERIFY(CPU_ISSET(ranOn, &seen));
}

void TestThreadPlacement::oneProcessorIsKept() {
    const cpu_set_t one = firstAllowed(1);
    const Pinned pinned(one);
    cpu_set_t seen;
    CPU_ZERO(&seen);
    {
        BesideThread thread([&] { seen = affinity(); });
    }
    QVERIFY(CPU_EQUAL(&seen, &one));
}

QTEST_APPLESS_MAIN(TestThreadPlacement)
#include "tst_threadplacement.moc"
