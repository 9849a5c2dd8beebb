/*
 * Follows a report program through the hand-off file from its start to its end. StartWatch looks
 * at the file while the start-up check runs; afterwards a ReportSession registers the process and
 * lets a HandOffPoller look on a timer. The poller turns the result of pollHandOff into signals,
 * and the session answers them by ending the program or raising its form. For print programs the
 * poller also asks HandedNumber whether the range boxes change. An empty Running key means the
 * program is to end, so the session writes the key before the first poll and stops polling before
 * it empties it.
 */
#include "common/ReportHandOff.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>

#include "base/ConfigPaths.h"
#include "base/IniFile.h"
#include "base/SessionHolder.h"
#include "common/OwnerWindow.h"
#include "common/ReportBase.h"
#include "ui/ArrivalClicks.h"

namespace report {

namespace {

const QString kRunning = QString::fromLatin1(kRunningSection);

QString withoutExe(const QString& name) {
    return name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// Empties the program's Running key and its Started record where they still name this process
// (a desktop started since may have started another copy, which owns them then).
void letGoOfOwnRecords(const QString& rptIniPath, const QString& programFile) {
    // Each record is judged by itself: with own id 4711, a Running value of 4711 is emptied, while
    // a Started record that begins with 4712 stays.
    const QString own = QString::number(QCoreApplication::applicationPid());
    const IniFile file(rptIniPath);
    if (file.value(kRunning, programFile).trimmed() == own)
        IniFile::write(rptIniPath, kRunning, programFile, QString());
    const QString started = QString::fromLatin1(kStartedSection);
    if (starterOf(file.value(started, programFile)).programPid == own.toLongLong())
        IniFile(rptIniPath).removeKey(started, programFile);
}

}  // namespace

const QList<PrintKind>& printKinds() {
    // Built once, at the first call, and constant from then on, so the pointers printKindOfProgram
    // hands out into this list stay valid while the program runs.
    static const QList<PrintKind> kinds = {
        {QStringLiteral("SoPrint"), QStringLiteral("sopickprint"), false},
        {QStringLiteral("InvoicePrint"), QStringLiteral("soinvprint"), false},
        {QStringLiteral("CMPrint"), QStringLiteral("cmprint"), false},
        {QStringLiteral("POPrint"), QStringLiteral("poprint"), true},
        {QStringLiteral("POInvPrint"), QStringLiteral("poinvprint"), true},
        {QStringLiteral("PODMPrint"), QStringLiteral("dmprint"), false},
        {QStringLiteral("ArInvPrint"), QStringLiteral("arinvprint"), true},
        {QStringLiteral("CheckPrint"), QStringLiteral("checkprint"), false},
    };
    return kinds;
}

const PrintKind* printKindOfProgram(const QString& programFile) {
    const QString name = withoutExe(programFile);
    for (const PrintKind& k : printKinds()) {
        // Letter case does not matter here: POPrint.EXE is cut to POPrint and finds the entry
        // whose program is poprint.
        if (k.program.compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

QString rptIniPathIn(const QString& folder) {
    return resolveCaseInsensitive(folder, QString::fromLatin1(kRptIniName));
}

Starter starterOf(const QString& value) {
    Starter s;
    // A value of "4711,812:5530" gives programPid 4711 and desktop "812:5530". An empty or
    // non-numeric first field gives 0, which matches no running program's own id.
    s.programPid = value.section(u',', 0, 0).trimmed().toLongLong();
    // Takes everything after the first comma, so a desktop key that held a comma itself would stay
    // whole.
    s.desktop = value.section(u',', 1).trimmed();
    return s;
}

QString desktopKey(qint64 pid) {
    return QString::number(pid) + u':' + session::processStart(pid);
}

qint64 desktopPidOf(const QString& key) {
    bool ok = false;
    const qint64 pid = key.section(u':', 0, 0).trimmed().toLongLong(&ok);
    return ok ? pid : 0;
}

bool desktopRuns(const QString& key) {
    const qint64 pid = desktopPidOf(key);
    // The key is rebuilt from the process that has the id now and compared as a whole. If 812 has
    // passed to a process with another start, "812:5530" no longer matches and the desktop counts
    // as gone. Ids of 0 or below, which unreadable keys yield, are turned down before the process
    // is looked up.
    return pid > 0 && isProcessAlive(pid) && desktopKey(pid) == key.trimmed();
}

void registerRunning(const QString& rptIniPath, const QString& programFile, qint64 pid) {
    IniFile::write(rptIniPath, kRunning, programFile, QString::number(pid));
}

void unregisterRunning(const QString& rptIniPath, const QString& programFile) {
    // Only a file that is there: the desktop deletes it when it exits.
    if (QFile::exists(rptIniPath))
        IniFile::write(rptIniPath, kRunning, programFile, QString());
}

void clearHandedNumber(const QString& rptIniPath, const QString& section) {
    if (QFile::exists(rptIniPath))
        IniFile::write(rptIniPath, section, QString::fromLatin1(kNumberKey), QString());
}

PollResult pollHandOff(const QString& rptIniPath, const QString& programFile) {
    PollResult r;
    const IniFile file(rptIniPath);
    // Comes before the look at Normal, so a program that is about to end leaves a restore request
    // in the file unconsumed.
    if (file.value(kRunning, programFile).isEmpty()) {
        r.end = true;
        return r;
    }
    // Only a record of this very process: one left by an earlier copy names another id.
    const Starter starter =
        starterOf(file.value(QString::fromLatin1(kStartedSection), programFile));
    // A process without a Started record of its own is not ended here; for it the Running key
    // alone decides.
    if (starter.programPid == QCoreApplication::applicationPid() && !starter.desktop.isEmpty() &&
        !desktopRuns(starter.desktop)) {
        letGoOfOwnRecords(rptIniPath, programFile);
        r.end = true;
        return r;
    }
    const QString section = QString::fromLatin1(kWindowStateSection);
    const QString key = QString::fromLatin1(kNormalKey);
    // The request is emptied as soon as it is seen; otherwise each later poll would raise the
    // window again.
    if (file.value(section, key) == programFile) {
        r.restore = true;
        IniFile::write(rptIniPath, section, key, QString());
    }
    return r;
}

bool desktopGoneAtStart(const QString& rptIniPath, const QString& programFile, bool& seen) {
    if (!QFileInfo::exists(rptIniPath))
        return true;
    const IniFile file(rptIniPath);
    const Starter starter =
        starterOf(file.value(QString::fromLatin1(kStartedSection), programFile));
    // Only a record of this very process: one left by an earlier copy names another id.
    if (starter.programPid != QCoreApplication::applicationPid() || starter.desktop.isEmpty())
        return seen;
    // Remembered by the caller between looks, because a missing record means two things: before
    // the first sighting it is no reason to end, after it the desktop has let go. No record, then
    // a live one, then none gives false, false, true.
    seen = true;
    return !desktopRuns(starter.desktop);
}

StartWatch::StartWatch(QString rptIniPath, QString programFile, QObject* parent)
    : QObject(parent), m_path(std::move(rptIniPath)), m_programFile(std::move(programFile)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(HandOffPoller::kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &StartWatch::tick);
    // The first look at once: a program whose desktop went before its start ends before any box.
    tick();
}

void StartWatch::tick() {
    if (!desktopGoneAtStart(m_path, m_programFile, m_seen)) {
        m_timer.start();
        return;
    }
    // Set before the loops are ended, so the start-up code that resumes after a closed box finds
    // ended() true. When the first look already fails, in the constructor, ended() is likewise
    // what tells the caller.
    m_ended = true;
    // Every event loop of the program ends, the one of a box waiting for the user too, and
    // none starts again until its main one has returned.
    QCoreApplication::exit(0);
}

bool HandedNumber::take(const QString& number, const std::function<QString()>& number2,
                        QString& from, QString* to) {
    if (number.isEmpty())
        return false;
    // With both boxes empty, m_last plays no part: if the user clears them while the file still
    // holds 100, the next poll fills in 100 again.
    if (from.isEmpty() && (!to || to->isEmpty())) {
        from = number;
        if (to) {
            *to = number;
            // Number2 is fetched through a function so that the file is read for it only when
            // empty boxes are being filled. Number 100 with Number2 105 gives 100 to 105; without
            // Number2 the range is 100 to 100.
            const QString end = number2 ? number2() : QString();
            if (!end.isEmpty())
                *to = end;
        }
        m_last = number;
        return true;
    }
    // One box still showing the last number is enough. After 100 to 105 was filled in, a new
    // number 200 sets both boxes to 200, even if To was retyped. If From was changed to 150 as
    // well, neither box equals 100 and 200 is ignored.
    const bool showsLast = from == m_last || (to && *to == m_last);
    if (!showsLast || number == m_last)
        return false;
    from = number;
    if (to)
        *to = number;
    m_last = number;
    return true;
}

// Does not start the timer: polling begins with start(), and the first poll comes one interval
// later.
HandOffPoller::HandOffPoller(QString rptIniPath, QString programFile, QObject* parent)
    : QObject(parent), m_path(std::move(rptIniPath)), m_programFile(std::move(programFile)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &HandOffPoller::tick);
}

void HandOffPoller::start() {
    m_timer.start();
}

void HandOffPoller::stop() {
    m_timer.stop();
}

void HandOffPoller::setRangeBoxes(const QString& section, bool readsNumber2, QLineEdit* from,
                                  QLineEdit* to) {
    m_section = section;
    m_readsNumber2 = readsNumber2;
    m_from = from;
    m_to = to;
}

void HandOffPoller::tick() {
    pollOnce();
    // Ending stops the polls; otherwise the next one comes 100 ms after this one finished.
    if (!m_ended)
        m_timer.start();
}

void HandOffPoller::pollOnce() {
    const PollResult r = pollHandOff(m_path, m_programFile);
    if (r.end) {
        m_ended = true;
        emit endRequested();
        return;
    }
    if (r.restore)
        emit restoreRequested();
    // The boxes are held by QPointer, so a From box that has been destroyed ends the number
    // handling here, while the end and restore checks go on.
    if (m_section.isEmpty() || !m_from)
        return;
    const QString number = IniFile::read(m_path, m_section, QString::fromLatin1(kNumberKey));
    // take works on copies of the texts, and the boxes are written only when it reports a change,
    // so unchanged polls do not disturb what the user is typing.
    QString from = m_from->text();
    QString to = m_to ? m_to->text() : QString();
    const auto number2 = [this] {
        return m_readsNumber2 ? IniFile::read(m_path, m_section, QString::fromLatin1(kNumber2Key))
                              : QString();
    };
    if (m_number.take(number, number2, from, m_to ? &to : nullptr)) {
        m_from->setText(from);
        if (m_to)
            m_to->setText(to);
        emit numberTaken(from, to);
    }
}

ReportSession::ReportSession(QWidget* mainForm)
    : QObject(mainForm),
      m_form(mainForm),
      m_poller(new HandOffPoller(gRptIniPath, gProgramFile, this)) {
    // Must come before the poller starts, since a first poll that found the key empty would end
    // the program. The poller copies gRptIniPath and gProgramFile when it is constructed, so both
    // have to be set before the session is made.
    registerRunning(gRptIniPath, gProgramFile, QCoreApplication::applicationPid());
    followOwnerWindow(mainForm);
    endWithOwnWindows(mainForm);
    connect(m_poller, &HandOffPoller::endRequested, this, [this] {
        // The desktop has let go of the program: no unload, the key is empty already.
        m_ended = true;
        QCoreApplication::exit(0);
    });
    connect(m_poller, &HandOffPoller::restoreRequested, this, [this] {
        if (!m_form)
            return;
        // Only a minimized form is changed to its normal state; calling showNormal on a maximized
        // one would shrink it.
        if (m_form->isMinimized())
            m_form->showNormal();
        m_form->raise();
        m_form->activateWindow();
        ArrivalClicks::arrived(m_form);
    });
    m_poller->start();
}

ReportSession::~ReportSession() {
    // The poller is still usable here, as QObject deletes children only after this destructor body
    // has run.
    unload();
}

void ReportSession::unload() {
    if (m_ended)
        return;
    m_ended = true;
    // Stopped before the key is emptied, or a later poll would take the program's own unload for
    // the desktop's request to end.
    m_poller->stop();
    unloadReportProgram();
}

void ReportSession::setRangeBoxes(QLineEdit* from, QLineEdit* to) {
    if (const PrintKind* kind = printKindOfProgram(gProgramFile))
        m_poller->setRangeBoxes(kind->section, kind->readsNumber2, from, to);
}

}  // namespace report
