#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

#include "base/RunningProcess.h"

class QLineEdit;
class QWidget;

// The hand-off file veskRpt.ini, through which the desktop and the running report programs
// talk: section Running holds one key per report program (its file name), empty while it does
// not run and its process id while it does; section WindowState, key Normal, names the program
// whose window is to be restored; one section per print kind hands a document number (Number,
// and for some kinds the end of a range in Number2) to the print program of that kind. Every
// access is one whole-key read or write of the file.
namespace report {

inline constexpr char kRptIniName[] = "veskRpt.ini";
inline constexpr char kRunningSection[] = "Running";
inline constexpr char kWindowStateSection[] = "WindowState";
inline constexpr char kNormalKey[] = "Normal";
inline constexpr char kNumberKey[] = "Number";
inline constexpr char kNumber2Key[] = "Number2";

// The print kinds: section, print program, whether the program reads Number2 into its To box.
struct PrintKind {
    QString section;
    QString program;
    bool readsNumber2 = false;
};
const QList<PrintKind>& printKinds();
// The print kind of a program (by file name, with or without ".exe"); nullptr for others.
const PrintKind* printKindOfProgram(const QString& programFile);

// veskRpt.ini in folder, its name matched without regard to case.
QString rptIniPathIn(const QString& folder);

// Whether a Running value still names a live copy of a program (base/RunningProcess.h).
using RunningProcess::isProcessAlive;
using RunningProcess::processRunsProgram;
using RunningProcess::runningValueBlocks;

// Section Started, which the desktops write: per report program (its Running key) the process
// id a desktop started and that desktop's key ("<pid>,<desktop key>"); a desktop's key is its
// process id and start ("<pid>:<start>"), so that a later process given the same id is not
// taken for it.
inline constexpr char kStartedSection[] = "Started";
struct Starter {
    qint64 programPid = 0;
    QString desktop;
};
Starter starterOf(const QString& value);
QString desktopKey(qint64 pid);
qint64 desktopPidOf(const QString& key);
// Whether a desktop key names a desktop that still runs: the process of that id, started then.
bool desktopRuns(const QString& key);

// The program's Running key: its process id, or empty.
void registerRunning(const QString& rptIniPath, const QString& programFile, qint64 pid);
void unregisterRunning(const QString& rptIniPath, const QString& programFile);

// Empties the handed number of a print kind, as the print programs that take each number once
// do after printing it.
void clearHandedNumber(const QString& rptIniPath, const QString& section);

// One poll of the file. end: the program's Running key is empty (or the file is gone), or the
// desktop that started this process (section Started) has ended, and the program ends at once:
// without its desktop nothing lets go of it, and it would hold the company database and the
// program folder's run lock (which keeps every update out) for as long as it is left open. Its
// desktop gone, the program's own records (its Running key and its Started record, where they
// still name this process) are emptied first: no desktop is left to let go of them. restore:
// Normal named the program exactly (letter case counts); the key has been emptied. A name in
// another case, or another program's name, is left.
struct PollResult {
    bool end = false;
    bool restore = false;
};
PollResult pollHandOff(const QString& rptIniPath, const QString& programFile);

// One look at the file while the program is at its start, before its Running key is written
// (its right check and the boxes of that check open): true when the desktop that started it is
// gone and the program ends at once: the file is gone (the last desktop's exit), or the desktop
// that its record in section Started names has ended, or that record, seen at an earlier look
// (seen keeps it), is gone (its desktop let go of it beside another desktop, or a desktop start
// wrote the file anew).
bool desktopGoneAtStart(const QString& rptIniPath, const QString& programFile, bool& seen);

// The watch of a report program's start, for as long as it lives (initReportProgram): at once
// and then every 100 ms, also while a box or the password dialog of the start waits for the user,
// it looks whether the desktop that started the program has gone (desktopGoneAtStart); then it ends
// the program's event loops (the box's among them) and ended() says so, so that the start ends the
// program without a window.
class StartWatch : public QObject {
    Q_OBJECT

public:
    StartWatch(QString rptIniPath, QString programFile, QObject* parent = nullptr);
    bool ended() const { return m_ended; }

private:
    void tick();

    QString m_path;
    QString m_programFile;
    QTimer m_timer;
    bool m_seen = false;
    bool m_ended = false;
};

// The range boxes' rule for handed numbers, kept from one poll to the next: boxes that are
// both empty take the number (and the To box Number2, where the kind reads it); boxes that
// still show the last handed number take a new, different one; once the user has typed over
// both, numbers are ignored until both are emptied again. to is nullptr for a program with one
// number box. True when the boxes changed.
class HandedNumber {
public:
    bool take(const QString& number, const std::function<QString()>& number2, QString& from,
              QString* to);
    QString lastHandedNumber() const { return m_last; }

private:
    QString m_last;
};

// The 100 ms poll of a report program's main form on a timer: each tick stops the timer, polls,
// and starts it again. A print program names its kind's section and its range boxes.
class HandOffPoller : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 100;

    HandOffPoller(QString rptIniPath, QString programFile, QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

    void setRangeBoxes(const QString& section, bool readsNumber2, QLineEdit* from, QLineEdit* to);

    // One poll, as a tick runs it (the timer is left as it was).
    void pollOnce();

signals:
    void endRequested();
    void restoreRequested();
    void numberTaken(const QString& from, const QString& to);

private:
    void tick();

    QString m_path;
    QString m_programFile;
    QTimer m_timer;
    QString m_section;
    bool m_readsNumber2 = false;
    QPointer<QLineEdit> m_from;
    QPointer<QLineEdit> m_to;
    HandedNumber m_number;
    bool m_ended = false;
};

// The main form's part of the hand-off, for a form that passed initReportProgram: writes the
// process id under Running, polls every 100 ms, restores the window when asked (Linux does not
// let the desktop raise another program's window, so the program raises itself), and ends
// the program at once (QCoreApplication::exit) when its key is emptied. When the form goes
// away otherwise (closed, the program's main returning) it unloads: key emptied, data object
// released. A child of the form.
class ReportSession : public QObject {
    Q_OBJECT

public:
    explicit ReportSession(QWidget* mainForm);
    ~ReportSession() override;

    HandOffPoller& poller() { return *m_poller; }
    // A print program's From and To boxes (to is nullptr for one number box), for the print
    // kind of gProgramFile; nothing for a program of no print kind.
    void setRangeBoxes(QLineEdit* from, QLineEdit* to);
    // The form's unload, once: the poll stopped, the key emptied, the data object released.
    // The destructor runs it when the form has not (and the program was not ended by the
    // desktop).
    void unload();

private:
    QPointer<QWidget> m_form;
    HandOffPoller* m_poller;
    bool m_ended = false;
};

}  // namespace report
