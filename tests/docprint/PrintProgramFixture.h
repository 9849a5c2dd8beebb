#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "docprint/common/PrintDispatch.h"
#include "tests/common/ReportFixture.h"
#include "ui/Dialogs.h"
#include "ui/page/PrinterCatalog.h"

// A print program's installation for its window in this process: the company database, its
// veskacc.ini, the Reports folder with veskRpt.ini naming the program, the report base's state
// pointed at them, and two printers.
class PrintProgramFixture : public ReportFixture {
public:
    explicit PrintProgramFixture(const QString& program) : program(program) {
        writeHandOffFile({program});
        report::gRptIniPath = rptIniPath();
        report::gProgramFile = program;
        report::gConfigPath = configPath();
        page::PrinterCatalog::setForTesting(QStringList{"Alpha", "Beta"});
    }
    ~PrintProgramFixture() { page::PrinterCatalog::setForTesting(std::nullopt); }

    std::unique_ptr<DirectTable> database() { return std::make_unique<DirectTable>(db.connect()); }

    QString config(const QString& section, const QString& key) const {
        return IniFile::read(configPath(), section, key);
    }
    void setConfig(const QString& section, const QString& key, const QString& value) {
        IniFile::write(configPath(), section, key, value);
    }
    QString handOff(const QString& section, const QString& key) const {
        return IniFile::read(rptIniPath(), section, key);
    }
    void setHandOff(const QString& section, const QString& key, const QString& value) {
        IniFile::write(rptIniPath(), section, key, value);
    }

    QString program;
};

// Layouts that record their calls: the layout's name and its arguments, in order.
struct LayoutRecorder {
    struct Call {
        QString layout;
        printframe::LayoutArgs args;
    };
    QList<Call> calls;

    void registerAll(printframe::LayoutRegistry& registry, const QStringList& names) {
        for (const QString& n : names)
            registry.add(n, [this, n](const printframe::LayoutArgs& a) {
                calls.push_back({n, a});
            });
    }
};

inline printframe::LayoutArgs args(bool preview, std::optional<int> second = std::nullopt) {
    printframe::LayoutArgs a;
    a.preview = preview;
    a.second = second;
    return a;
}

// A picture of a window when LEDGER_PRINT_PNG names a file prefix, to look at it.
inline void savePng(QWidget& w, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (!prefix.isEmpty())
        w.grab().save(QStringLiteral("%1-%2.png").arg(prefix, name));
}

// The set-up of a print window's tests, a base of the test class beside QObject: per test
// function the program's installation and the scripted message boxes (startWindowTest in init,
// finishWindowTest in cleanup), the window opened on the fixture's database, its controls by
// name, the hand-off poll and the start-up on a database that does not open.
template <class Form>
class PrintWindowTest {
protected:
    void startWindowTest(const QString& program) {
        m_fx = std::make_unique<PrintProgramFixture>(program);
        m_script = std::make_unique<Dialogs::Script>();
    }
    void finishWindowTest() {
        m_form.reset();
        m_script.reset();
        m_fx.reset();
    }

    void open() {
        m_form = std::make_unique<Form>();
        QVERIFY(m_form->Form_Load(m_fx->database()));
    }
    void poll() { m_form->frame().session().poller().pollOnce(); }
    // A company database that does not open: one message, the program's Running emptied, and
    // the start-up refused.
    void verifyFailedDatabaseOpen() {
        m_script->acknowledgeOkBoxes();
        m_form = std::make_unique<Form>();
        m_fx->setConfig("Access", "DBName", m_fx->db.folder() + "/missing.tdb");
        QVERIFY(!m_form->Form_Load());
        QCOMPARE(m_script->messages().size(), 1);
        QCOMPARE(m_fx->handOff("Running", m_fx->program), QString());
    }
    template <class W>
    W* child(const char* name) {
        W* w = m_form->template findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }

    std::unique_ptr<PrintProgramFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
    std::unique_ptr<Form> m_form;
};

// The set-up of the tests that run a print program as a process of its own, a base of the test
// class beside QObject: the installation with a user logged in, the built program copied into
// its Reports folder and started, the waits for the program's Running key and for its poll, and
// the process ended after each test (endProgram in cleanup).
class ProgramProcessTest {
protected:
    // The installation of the program with JANE logged in as ADMIN.
    void install(const QString& program) {
        m_fx = std::make_unique<PrintProgramFixture>(program);
        m_fx->logIn("JANE", "ADMIN");
    }
    // The built program copied in as the installation's own, and started unless told not to.
    void startProgram(const QString& built, bool run = true) {
        const QString path = m_fx->reportsFolder + u'/' + m_fx->program;
        QVERIFY(m_fx->installReport(built, m_fx->program));
        if (run)
            m_run.start(path);
    }
    // Whether the program's Running key comes to hold value while the process runs; the
    // deadline only catches a program that hangs.
    bool waitForRunning(const QString& value) {
        const auto running = [&] {
            return IniFile::read(m_fx->rptIniPath(), "Running", m_fx->program) == value;
        };
        const bool seen = QTest::qWaitFor(
            [&] { return running() || m_run.state() == QProcess::NotRunning; }, kHangMs);
        return seen && running();
    }
    // Whether the program's hand-off poll has run since this call: the poll empties the
    // WindowState key that names the program, and the poll starts only once the window's
    // start-up has ended.
    bool waitForPoll() {
        IniFile::write(m_fx->rptIniPath(), "WindowState", "Normal", m_fx->program);
        const auto polled = [&] {
            return IniFile::read(m_fx->rptIniPath(), "WindowState", "Normal").isEmpty();
        };
        const bool seen = QTest::qWaitFor(
            [&] { return polled() || m_run.state() == QProcess::NotRunning; }, kHangMs);
        return seen && polled();
    }
    void endProgram() {
        if (m_run.state() != QProcess::NotRunning) {
            m_run.kill();
            m_run.waitForFinished();
        }
        m_fx.reset();
    }

    // The deadline of a wait for the program: long enough for a loaded machine, so that it
    // only catches a hang.
    static constexpr int kHangMs = 60000;

    std::unique_ptr<PrintProgramFixture> m_fx;
    QProcess m_run;
};
