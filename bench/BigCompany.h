#pragma once

// The large company of the report benchmarks, made by the test generator (tests/support/
// bigcompany); a benchmark that includes this defines BIGCOMPANY_PATH and BENCH_STAGE_DIR.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchHarness.h"

namespace bench {

// Runs the generator into path: so many documents, with its further options; false when it
// failed.
inline bool generateBigCompany(const QString& path, int documents,
                               const QStringList& options = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(BIGCOMPANY_PATH),
            QStringList{path, QStringLiteral("--documents"), QString::number(documents)} + options +
                QStringList{QStringLiteral("--template"),
                            QStringLiteral(BENCH_STAGE_DIR "/veskdata.org")});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The same for a benchmark that cannot go on without the company: says how long the generator
// took, or ends the benchmark when it failed.
inline void generateBigCompanyOrExit(const QString& path, int documents) {
    QElapsedTimer timer;
    timer.start();
    if (!generateBigCompany(path, documents)) {
        std::fprintf(stderr, "the generator failed\n");
        std::exit(1);
    }
    std::printf("generated %d documents in %.1f s\n", documents, timer.nsecsElapsed() / 1e9);
}

// The sizes a report benchmark runs at: the one asked for (documents above 0), else 10,000,
// 100,000 and 1,000,000 documents in turn (each with the generator's 20,000 customers), so that
// a cost that follows the customers rather than the documents, or a plan the statistics turn at
// one size, shows where it happens.
inline std::vector<int> companySizes(int documents) {
    return documents > 0 ? std::vector<int>{documents} : std::vector<int>{10000, 100000, 1000000};
}

// run(path, documents) on a company generated afresh for each of those sizes, as fileName in a
// scratch folder of its own (in /dev/shm when memory), removed before the next is generated.
template <typename Run>
void eachGeneratedCompany(int documents, bool memory, const QString& fileName, Run&& run) {
    for (const int size : companySizes(documents)) {
        ScratchFolder folder(memory);
        const QString path = folder.filePath(fileName);
        generateBigCompanyOrExit(path, size);
        run(path, size);
    }
}

}  // namespace bench
