#pragma once

// The large company of the report benchmarks, made by the test generator (tests/support/
// bigcompany); a benchmark that includes this defines BIGCOMPANY_PATH and BENCH_STAGE_DIR.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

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

}  // namespace bench
