#pragma once

// The large company of the report benchmarks, made by the test generator (tests/support/
// bigcompany); a benchmark that includes this defines BIGCOMPANY_PATH and BENCH_STAGE_DIR.

#include <QProcess>
#include <QString>
#include <QStringList>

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

}  // namespace bench
