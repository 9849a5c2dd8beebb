// Measures how soon a report program's hand-off poll sees the desktop let go of it (its Running
// key emptied) against a bare Qt poll of the same file on the same 100 ms timer, reading the key
// with QSettings: from the desktop's write to the end, over rounds whose writes fall at spread
// moments between two ticks, the two sides taking turns.
// Run by hand: build/bench/corehandoffbench [--memory] [rounds]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include "BenchHarness.h"
#include "base/IniFile.h"
#include "common/ReportHandOff.h"

namespace {

using namespace bench;

const QString kProgram = QStringLiteral("minireport");
constexpr int kHangMs = 10000;

// The bare poll: each tick reads the key afresh and ends when it is empty, else waits again.
class BarePoll : public QObject {
    Q_OBJECT

public:
    explicit BarePoll(QString path) : m_path(std::move(path)) {
        m_timer.setSingleShot(true);
        m_timer.setInterval(report::HandOffPoller::kIntervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const QSettings ini(m_path, QSettings::IniFormat);
            if (ini.value(QStringLiteral("Running/") + kProgram).toString().isEmpty())
                emit endRequested();
            else
                m_timer.start();
        });
    }
    void start() { m_timer.start(); }

signals:
    void endRequested();

private:
    QString m_path;
    QTimer m_timer;
};

// One round: the key set, the poll started, the key emptied offsetMs later; the seconds from
// that write to the poll's end, or nothing when it never ended.
template <typename Poll>
std::optional<double> timeRound(const QString& path, int offsetMs) {
    IniFile::write(path, "Running", kProgram, QStringLiteral("4711"));
    Poll poll(path);
    QEventLoop loop;
    QElapsedTimer sinceWrite;
    std::optional<double> seconds;
    QObject::connect(&poll, &Poll::endRequested, &loop, [&] {
        seconds = bench::seconds(sinceWrite);
        loop.quit();
    });
    QTimer::singleShot(offsetMs, &loop, [&] {
        IniFile::write(path, "Running", kProgram, QString());
        sinceWrite.start();
    });
    QTimer::singleShot(kHangMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return seconds;
}

// The library's poll under the interface the round wants.
class LibraryPoll : public report::HandOffPoller {
public:
    explicit LibraryPoll(const QString& path) : HandOffPoller(path, kProgram) {}
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int rounds = options.count(1, 40);
    const ScratchFolder folder(options.memory());
    const QString path = folder.filePath(QStringLiteral("rpt.ini"));

    Turns sum;
    int ended[2] = {0, 0};
    for (int r = 0; r < rounds; ++r) {
        // Writes spread over the interval between two ticks, the same for both sides.
        const int offset = 5 + (r * 37) % report::HandOffPoller::kIntervalMs;
        if (const auto s = timeRound<LibraryPoll>(path, offset)) {
            sum.library += *s;
            ++ended[0];
        }
        if (const auto s = timeRound<BarePoll>(path, offset)) {
            sum.raw += *s;
            ++ended[1];
        }
    }
    Report report;
    report.equal("library: polls that saw the key emptied", ended[0], rounds);
    report.equal("bare Qt: polls that saw the key emptied", ended[1], rounds);
    if (ended[0] == 0 || ended[1] == 0)
        return report.finish();
    report.perOne(format("end after the desktop let go (%d rounds):", rounds), rounds, sum,
                  "%8.1f ms", 1e3, "hand-off poll", "bare Qt poll");
    report.within(1.5);
    return report.finish();
}

#include "corehandoffbench.moc"
