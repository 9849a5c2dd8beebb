#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

class QSocketNotifier;
class ProgramStart;

struct LaunchResult {
    bool ok = false;
    int errorNumber = 0;  // 0 when ok
    QString text;         // what went wrong; empty when ok
    qint64 pid = 0;       // the started process; 0 when not ok
    // The started program's first moments; null when not ok, or once the program has ended
    // and the watch has gone.
    QPointer<ProgramStart> start;
};

// Starts other programs (report programs, add-ons, the database repair program) as independent
// processes: the program file itself is executed with the arguments as they are, never through
// a shell, in a session of its own, so that the new process outlives the caller and nothing
// aimed at the caller's terminal or process group reaches it. It inherits the caller's working
// folder and environment.
class ProcessLauncher {
public:
    // The numbers the callers show as "<" + number + ">" + text; they are the run-time error
    // numbers the programs' start command raised.
    static constexpr int kFileNotFound = 53;
    static constexpr int kFileAccessError = 75;

    static LaunchResult start(const QString& programPath, const QStringList& args = {});
};

// A started program's first moments. A program can be started and still end at once: the
// dynamic loader does not find a library, a plugin is missing, it crashes while it sets up.
// Such a program ends with a failing exit code or a signal of its own fault, having said why
// on its error output; so for the start window that error output goes into a file of the
// launcher's that keeps its head (the first 16 KiB; writes past it fail), and a program that
// ends within the window that way reports failed() with that head. A program that ends within the
// window by itself (a second copy, a hand-off file that is missing) or by another's signal has not
// failed to start. After the window the program runs on untouched; its later error output is
// dropped (the file is sealed against writes). The watch lives until the program ends (it is a
// child of the caller, and is reaped then).
class ProgramStart : public QObject {
    Q_OBJECT

public:
    // How long a program's end counts as "at once".
    static constexpr int kWindowMs = 3000;

    ~ProgramStart() override;

    qint64 pid() const { return m_pid; }
    // Whether the start window is over or the program has ended.
    bool isSettled() const { return m_settled; }

signals:
    // The program ended within the start window with a failing exit code or a signal of its
    // own fault; why is the head of its error output followed by how it ended.
    void failed(const QString& why);
    // Once: runsOn when the start window has passed with the program running, false when it
    // ended within the window (after failed(), if it failed).
    void settled(bool runsOn);

private:
    friend class ProcessLauncher;
    ProgramStart(qint64 pid, int errorFile);
    void checkEnd();
    void endWindow();

    qint64 m_pid;
    int m_errorFile;  // -1 once closed
    int m_pidFile = -1;
    std::unique_ptr<QSocketNotifier> m_ended;
    QTimer m_poll;  // where no process file descriptor can be had
    QTimer m_window;
    bool m_settled = false;
};
