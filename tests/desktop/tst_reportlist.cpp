#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QAction>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "base/ProgramInfo.h"
#include "base/Workstation.h"
#include "common/ReportHandOff.h"
#include "desktop/Launcher.h"
#include "desktop/ProgramTables.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RenderPath.h"
#include "ui/MessageBox.h"
#include "ui/WindowPlacement.h"

namespace {

const QStringList kPrograms = {"arlist", "araged", "arcustom", "apvendors", "soinvprint", "noinfo"};

QStringList column(const QTableWidget* vp, int c) {
    QStringList texts;
    for (int r = 0; r < vp->rowCount(); ++r)
        texts.append(vp->item(r, c) ? vp->item(r, c)->text() : QString());
    return texts;
}

// The report table as the desktop reads it from a folder, one text a program, with the
// messages of the read after them.
QStringList reportTable(const QString& folder) {
    QStringList messages;
    QStringList texts;
    for (const desk::ReportRow& r : desk::listReportPrograms(folder, &messages))
        texts << QStringList{r.fileName, r.module, r.title, r.number, r.kind}.join(u'|');
    return texts + messages;
}

QJsonObject catalogueOf(const QString& folder) {
    QFile f(folder + u'/' + QLatin1String(programinfo::kCatalogueName));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object().value("programs").toObject();
}

}  // namespace

class TestReportList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void programInfoIsReadWithoutRunning_data();
    void programInfoIsReadWithoutRunning();
    void reportListOfModule_data();
    void reportListOfModule();
    void reportsMenuOfModule();
    void handOffFileListsEveryProgram();
    void addOnMenusAndStart();
    void addOnEntryByItsDigit_data();
    void addOnEntryByItsDigit();
    void titleUnderPointerLooksLikeLink();
    void titlesToldApartOnSmallScreen();
    void launchStartsRestoresAndRestarts();
    void launchTwiceAtOnceStartsOneCopy();
    void launchRefusesNamesOutsideReports_data();
    void launchRefusesNamesOutsideReports();
    void programWithoutExecutePermissionIsNamed();
    void programWithoutExecuteBitIsListedAndNamedAtItsStart();
    void unreadableReportsFolderIsNamed_data();
    void unreadableReportsFolderIsNamed();
    void programThatCannotStartSaysWhy_data();
    void programThatCannotStartSaysWhy();
    void errorOutputBoxWithinScreen_data();
    void errorOutputBoxWithinScreen();
    void otherDesktopComesAndGoesBesideRunningReport();
    void exitBesideOtherDesktopEndsOnlyOwnReports();
    void desktopWhoseIdWasReusedIsGone();
    void killedDesktopsReportEndsAtNextStart();
    void programFilesAreTheRunnableFiles();
    void catalogueGivesTheSameReportTable();
    void catalogueServesOnlyUnchangedPrograms();
    void stagedCatalogueListsEveryStagedProgram();

private:
    // The desktop started on the fixture's folder with the fake programs and the extra ones;
    // prepare, when given, changes the folder before the start, and heldToPermissions has the
    // start held to the files' permissions as any user is (also when the tests run as root).
    void startDesktop(const QStringList& extraPrograms = {},
                      const std::function<void()>& prepare = {}, bool heldToPermissions = false);
    QStringList launchLog() const;
    // A second desktop on the fixture's program folder, started and logged in.
    bool startOtherDesktop();
    // Its exit, as its user closes it; true when it ended normally.
    bool closeOtherDesktop();
    int sessionRows() {
        return m_fx->db.count("loginuser", "computername = ?", {Workstation::name()});
    }

    // Where the next fixture is made when set: a place the user the work runs as reaches.
    std::unique_ptr<otheruser::ReachableFolder> m_reachable;
    std::unique_ptr<DesktopFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
    QList<qint64> m_started;
    QProcess m_other;
};

void TestReportList::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestReportList::init() {
    startDesktop();
}

void TestReportList::startDesktop(const QStringList& extraPrograms,
                                  const std::function<void()>& prepare, bool heldToPermissions) {
    m_fx = std::make_unique<DesktopFixture>(m_reachable ? m_reachable->path() : QString());
    for (const QString& p : kPrograms + extraPrograms) {
        const QString target = m_fx->reportsFolder() + "/" + p;
        QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/" + p, target));
    }
    // Two add-on folders, one of them with two programs.
    const QList<std::pair<QString, QString>> addOns = {
        {"tools", "arlist"}, {"tools", "apvendors"}, {"zextra", "araged"}};
    for (const auto& [folder, program] : addOns) {
        const QString sub = m_fx->folder() + "/admodule/" + folder;
        QDir().mkpath(sub);
        QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/" + program, sub + "/" + program));
    }
    m_fx->useCompanyDatabase();
    m_script = std::make_unique<Dialogs::Script>();
    m_script->acknowledgeOkBoxes();
    m_script->onForm("password", typeLogin({}, {}));
    if (prepare)
        prepare();
    std::optional<otheruser::PermissionsHold> held;
    if (heldToPermissions)
        held.emplace();
    QVERIFY(m_fx->start());
}

void TestReportList::cleanup() {
    // The report programs the desktop started end when the hand-off file goes with the exit;
    // any still running is ended here, by its own process id.
    if (m_fx && m_fx->window)
        m_fx->window->close();
    for (qint64 pid : std::as_const(m_started)) {
        if (report::isProcessAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    m_started.clear();
    if (m_other.state() != QProcess::NotRunning) {
        m_other.kill();
        m_other.waitForFinished(60000);
    }
    m_script.reset();
    m_fx.reset();
    m_reachable.reset();
}

QStringList TestReportList::launchLog() const {
    QFile f(m_fx->reportsFolder() + "/launch.log");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

void TestReportList::programInfoIsReadWithoutRunning_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::newRow("general report") << "araged"
                                    << "AR"
                                    << "Aged Receivables"
                                    << "G";
    QTest::newRow("custom report") << "arcustom"
                                   << "AR"
                                   << "Custom Statement & Labels"
                                   << "C";
    QTest::newRow("print program") << "soinvprint"
                                   << "IV"
                                   << "Invoice Print"
                                   << "G";
    QTest::newRow("no record") << "noinfo"
                               << ""
                               << ""
                               << "";
}

void TestReportList::programInfoIsReadWithoutRunning() {
    QFETCH(QString, program);
    QFETCH(QString, module);
    QFETCH(QString, title);
    QFETCH(QString, kind);
    const programinfo::ReadResult r = programinfo::read(m_fx->reportsFolder() + "/" + program);
    QCOMPARE(r.status == programinfo::ReadStatus::Ok, !module.isEmpty());
    QCOMPARE(r.info.comments.value_or(""), module);
    QCOMPARE(r.info.fileDescription.value_or(""), title);
    QCOMPARE(r.info.companyName.value_or("").left(1), kind);
    QVERIFY(launchLog().isEmpty());
}

void TestReportList::reportListOfModule_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("files");     // column 1
    QTest::addColumn<QStringList>("headings");  // column 3
    QTest::addColumn<QStringList>("titles");    // column 4
    QTest::newRow("general and custom reports")
        << "AR" << QStringList({"", "", "arlist", "araged", "", "arcustom"})
        << QStringList({"", " A/R Report (General)", "", "", " A/R Report(Custom)", ""})
        << QStringList(
               {"", "", "Customer List", "Aged Receivables", "", "Custom Statement & Labels"});
    QTest::newRow("general only") << "AP" << QStringList({"", "", "apvendors"})
                                  << QStringList({"", " A/P Report (General)", ""})
                                  << QStringList({"", "", "Vendor List"});
    QTest::newRow("no reports") << "SO" << QStringList({"", ""})
                                << QStringList({"", " S/O Report (General)"})
                                << QStringList({"", ""});
}

void TestReportList::reportListOfModule() {
    QFETCH(QString, key);
    QFETCH(QStringList, files);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, titles);
    m_fx->window->showModule(key);
    auto* vp = m_fx->window->findChild<QTableWidget*>("vp");
    QVERIFY(vp);
    QCOMPARE(column(vp, 0), files);
    QCOMPARE(column(vp, 2), headings);
    QCOMPARE(column(vp, 3), titles);
    QCOMPARE(m_fx->window->shownModule(), key);
    const auto* button = m_fx->window->findChild<QAction*>("tlbar_" + key);
    QVERIFY(button && button->isChecked());
    QVERIFY(m_fx->window->findChild<QWidget*>("bkFrameAR")->isVisibleTo(m_fx->window.get()) ==
            (key == "AR"));
}

void TestReportList::reportsMenuOfModule() {
    QStringList shown;
    for (int n = 1; n <= 20; ++n) {
        auto* a = m_fx->window->findChild<QAction*>(QString("mrar_%1").arg(n));
        QVERIFY(a);
        if (a->isVisible())
            shown.append(a->text());
    }
    // A title's own "&" is doubled in the menu, so that it shows as it stands.
    QCOMPARE(shown, QStringList({"01.   Customer List", "02.   Aged Receivables",
                                 "03.   Custom Statement && Labels"}));
    // The start told about the program without version information.
    QVERIFY(m_script->messages().contains("No Version Info available!"));
}

void TestReportList::handOffFileListsEveryProgram() {
    const IniFile rpt(m_fx->reportsFolder() + "/veskRpt.ini");
    QStringList keys = rpt.keys("Running");
    keys.sort();
    QStringList expected = kPrograms;
    expected.sort();
    QCOMPARE(keys, expected);
    QVERIFY(rpt.contains("WindowState", "Normal"));
}

void TestReportList::addOnMenusAndStart() {
    QStringList groups;
    for (int g = 1; g <= 10; ++g) {
        auto* menu = m_fx->window->findChild<QMenu*>(QString("modad%1s").arg(g));
        QVERIFY(menu);
        if (!menu->menuAction()->isVisible())
            continue;
        QStringList entries;
        for (QAction* a : menu->actions()) {
            if (a->isVisible())
                entries.append(a->text());
        }
        groups.append(menu->title() + ": " + entries.join(", "));
    }
    QCOMPARE(groups, QStringList({"&J. tools: 1.   Vendor List, 2.   Customer List",
                                  "&K. zextra: 1.   Aged Receivables"}));
    QCOMPARE(IniFile(m_fx->folder() + "/admodule/veskApp.ini").sections(),
             QStringList({"Running", "WindowState"}));

    // The add-on starts from its own folder; without a hand-off file there it ends at once.
    m_fx->window->runAddOn("Vendor List");
    m_fx->window->runAddOn("Payroll");
    QCOMPARE(m_script->messages().last(), QString("Program File : Payroll not found!"));
    QVERIFY(!m_script->messages().join('\n').contains("<"));
}

void TestReportList::addOnEntryByItsDigit_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("entry");  // the entry started, 0 for none
    QTest::newRow("1, purchase orders shown") << "PO" << int(Qt::Key_1) << 1;
    QTest::newRow("1, receivables shown") << "AR" << int(Qt::Key_1) << 1;
    QTest::newRow("2") << "PO" << int(Qt::Key_2) << 2;
    QTest::newRow("digit of no entry") << "PO" << int(Qt::Key_3) << 0;
    QTest::newRow("module letter") << "PO" << int(Qt::Key_B) << 0;
}

// Add-ons by its access key, its group J, then a key: the digit of an entry starts that entry;
// no key typed in the menu reaches the main window, whose digits run the shown module's
// commands and whose letters change the module.
void TestReportList::addOnEntryByItsDigit() {
    QFETCH(QString, module);
    QFETCH(int, key);
    QFETCH(int, entry);
    mm_frmmain& w = *m_fx->window;
    w.showModule(module);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto* addOns = w.findChild<QMenu*>("mnuAddOns");
    auto* group = w.findChild<QMenu*>("modad1s");
    QVERIFY(addOns && group);
    QSignalSpy first(w.findChild<QAction*>("modad1s_1"), &QAction::triggered);
    QSignalSpy second(w.findChild<QAction*>("modad1s_2"), &QAction::triggered);
    auto windows = [] {
        QStringList names;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && !qobject_cast<QMenu*>(t))
                names.append(t->objectName());
        names.sort();
        return names;
    };
    const QStringList before = windows();

    QTest::keyClick(&w, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(addOns->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), addOns);
    QTest::keyClick(addOns, Qt::Key_J);
    QTRY_VERIFY(group->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), group);
    QTest::keyClick(group, Qt::Key(key));
    QCoreApplication::processEvents();

    QCOMPARE(int(first.size()), entry == 1 ? 1 : 0);
    QCOMPARE(int(second.size()), entry == 2 ? 1 : 0);
    QCOMPARE(group->isVisible(), entry == 0);
    QCOMPARE(windows(), before);
    QCOMPARE(w.shownModule(), module);
    group->close();
    addOns->close();
}

void TestReportList::titleUnderPointerLooksLikeLink() {
    m_fx->window->showModule("AR");
    auto* vp = m_fx->window->findChild<QTableWidget*>("vp");
    auto linked = [&](int row) {
        return vp->item(row, 3) && vp->item(row, 3)->font().underline() &&
               vp->item(row, 3)->foreground().color() == QColor(255, 0, 0);
    };
    m_fx->window->highlightListCell(2, 3);
    QVERIFY(linked(2));
    m_fx->window->highlightListCell(1, 2);  // the heading: nothing, and the title lets go
    QVERIFY(!linked(2));
    QVERIFY(!linked(1));
    m_fx->window->highlightListCell(3, 3);
    QVERIFY(linked(3));
}

// On a screen of 640 x 500 the list's titles that begin alike ("Sales Report By ...") still
// look different: a title longer than its column keeps its end, and shows whole under the
// pointer.
void TestReportList::titlesToldApartOnSmallScreen() {
    cleanup();
    startDesktop({"salescust", "salesitem", "salesrep"});
    mm_frmmain* window = m_fx->window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // As large as the screen, the way the desktop opens maximized.
    window->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    window->resize(640, 500);
    WindowPlacement::keepInside(window, QRect(0, 0, 640, 500));
    window->showModule("AR");
    QApplication::processEvents();
    // The window within the screen, its module page scrolling where it is lower.
    QVERIFY2(QRect(0, 0, 640, 500).contains(window->frameGeometry()),
             qPrintable(QString("%1x%2 at %3,%4")
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())));
    auto* vp = window->findChild<QTableWidget*>("vp");
    QList<QImage> drawn;
    QStringList titles;
    int cut = 0;
    for (int r = 0; r < vp->rowCount(); ++r) {
        if (!vp->item(r, 0) || vp->item(r, 0)->text().isEmpty())
            continue;
        const QTableWidgetItem* title = vp->item(r, 3);
        QCOMPARE(title->toolTip(), title->text());
        const QRect cell = vp->visualRect(vp->model()->index(r, 3));
        if (vp->fontMetrics().horizontalAdvance(title->text()) > cell.width())
            ++cut;
        drawn << vp->viewport()->grab(cell).toImage();
        titles << title->text();
    }
    window->grab().save(renderPath("mainwindow-640x500.png"));
    QVERIFY(titles.contains("Sales Report By Salesperson"));
    // The window's width leaves some titles less room than they need.
    QVERIFY(cut > 0);
    for (qsizetype i = 0; i < drawn.size(); ++i)
        for (qsizetype j = i + 1; j < drawn.size(); ++j)
            QVERIFY2(drawn.at(i) != drawn.at(j),
                     qPrintable(titles.at(i) + " and " + titles.at(j) + " look the same"));
    vp->grab().save(renderPath("reportlist-640x500.png"));
}

void TestReportList::launchStartsRestoresAndRestarts() {
    const QString rptIni = m_fx->reportsFolder() + "/veskRpt.ini";
    auto running = [&] { return IniFile::read(rptIni, "Running", "araged"); };
    m_fx->window->showModule("AR");
    auto* vp = m_fx->window->findChild<QTableWidget*>("vp");
    const int row = int(column(vp, 0).indexOf("araged"));
    QVERIFY(row > 0);

    m_fx->window->launchListedReport(row);
    QTRY_VERIFY_WITH_TIMEOUT(!running().isEmpty(), 30000);
    const qint64 first = running().toLongLong();
    m_started.append(first);
    // The report registers before it writes its log line.
    QTRY_VERIFY_WITH_TIMEOUT(!launchLog().isEmpty(), 30000);
    QCOMPARE(launchLog(), QStringList({QString("started %1").arg(first)}));

    // Running: asked to restore, not started again.
    m_fx->window->launchListedReport(row);
    QTRY_VERIFY_WITH_TIMEOUT(launchLog().size() == 2, 30000);
    QCOMPARE(launchLog().at(1), QString("restored %1").arg(first));
    QCOMPARE(IniFile::read(rptIni, "WindowState", "Normal"), QString());  // taken by the report

    // Its process died without clearing its key: started anew.
    ::kill(pid_t(first), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(first), 30000);
    QCOMPARE(running(), QString::number(first));
    m_fx->window->launchModuleReport("AR", 2);  // the Reports menu's entry 2
    QTRY_VERIFY_WITH_TIMEOUT(launchLog().size() >= 3, 30000);
    QVERIFY(launchLog().at(2).startsWith("started "));
    const qint64 second = launchLog().at(2).section(' ', 1).toLongLong();
    m_started.append(second);
    QVERIFY(second != first);
    // Its id now another program's (reused after a restart): the stale value is let go and
    // the report starts.
    ::kill(pid_t(second), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(second), 30000);
    QProcess other;
    other.start("sleep", {"30"});
    QVERIFY(other.waitForStarted());
    IniFile::write(rptIni, "Running", "araged", QString::number(other.processId()));
    m_fx->window->launchListedReport(row);
    QTRY_VERIFY_WITH_TIMEOUT(launchLog().size() >= 4, 30000);
    QVERIFY2(launchLog().at(3).startsWith("started "), qPrintable(launchLog().at(3)));
    m_started.append(launchLog().at(3).section(' ', 1).toLongLong());
    QTRY_VERIFY_WITH_TIMEOUT(running() == launchLog().at(3).section(' ', 1), 30000);
    other.kill();
    other.waitForFinished();
    QVERIFY(m_script->calls(Dialogs::CallKind::Message).size() ==
            m_script->messages().size());  // no failure box among them
    QVERIFY(!m_script->messages().join('\n').contains("<"));
}

void TestReportList::launchTwiceAtOnceStartsOneCopy() {
    const QString rptIni = m_fx->reportsFolder() + "/veskRpt.ini";
    auto running = [&] { return IniFile::read(rptIni, "Running", "araged"); };
    // Asked again before the report has written its Running entry.
    const desk::LaunchOutcome first = desk::launchReport(m_fx->reportsFolder(), "araged");
    const desk::LaunchOutcome second = desk::launchReport(m_fx->reportsFolder(), "araged");
    QCOMPARE(int(first.kind), int(desk::LaunchOutcome::Kind::Started));
    m_started.append(first.pid);
    if (second.pid)
        m_started.append(second.pid);
    QCOMPARE(int(second.kind), int(desk::LaunchOutcome::Kind::Restored));
    QTRY_VERIFY_WITH_TIMEOUT(!running().isEmpty(), 30000);
    QCOMPARE(running(), QString::number(first.pid));
    // The one copy takes the restore; no second copy logs its start. A later request that the
    // copy answers shows the log is complete up to it.
    QTRY_VERIFY_WITH_TIMEOUT(launchLog().size() >= 2, 30000);
    const desk::LaunchOutcome later = desk::launchReport(m_fx->reportsFolder(), "araged");
    QCOMPARE(int(later.kind), int(desk::LaunchOutcome::Kind::Restored));
    QTRY_VERIFY_WITH_TIMEOUT(launchLog().size() >= 3, 30000);
    QCOMPARE(launchLog(), QStringList({QString("started %1").arg(first.pid),
                                       QString("restored %1").arg(first.pid),
                                       QString("restored %1").arg(first.pid)}));

    // Once it has ended, the next request starts a copy again.
    ::kill(pid_t(first.pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(first.pid), 30000);
    const desk::LaunchOutcome third = desk::launchReport(m_fx->reportsFolder(), "araged");
    QCOMPARE(int(third.kind), int(desk::LaunchOutcome::Kind::Started));
    m_started.append(third.pid);
    QTRY_VERIFY_WITH_TIMEOUT(running() == QString::number(third.pid), 30000);
}

void TestReportList::launchRefusesNamesOutsideReports_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("path upwards") << "../ledgerdesk";
    QTest::newRow("absolute path") << "/bin/sh";
    QTest::newRow("missing program") << "nothere";
    QTest::newRow("not a program") << "veskRpt.ini";
    QTest::newRow("empty") << "";
}

void TestReportList::launchRefusesNamesOutsideReports() {
    QFETCH(QString, name);
    const desk::LaunchOutcome o = desk::launchReport(m_fx->reportsFolder(), name);
    QCOMPARE(int(o.kind), int(desk::LaunchOutcome::Kind::Failed));
    QCOMPARE(o.message, QString("<53>File not found"));
    QCOMPARE(IniFile::read(m_fx->reportsFolder() + "/veskRpt.ini", "WindowState", "Normal"),
             QString());
}

// A report program that lost its execute permission is named, with the cause.
void TestReportList::programWithoutExecutePermissionIsNamed() {
    const QString path = m_fx->reportsFolder() + "/araged";
    QVERIFY(QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const desk::LaunchOutcome o = desk::launchReport(m_fx->reportsFolder(), "araged");
    QCOMPARE(int(o.kind), int(desk::LaunchOutcome::Kind::Failed));
    QCOMPARE(o.message, "<75>The report program " + QFileInfo(path).absoluteFilePath() +
                            " cannot be started: it is not marked executable (its execute "
                            "permission is missing).");
}

// A report program that lost its execute bit keeps its row in the report list, and starting
// it from there names the cause, as the desktop's message for a program that cannot run says.
void TestReportList::programWithoutExecuteBitIsListedAndNamedAtItsStart() {
    cleanup();
    const auto path = [this] { return m_fx->reportsFolder() + "/araged"; };
    startDesktop({}, [&] {
        QVERIFY(QFile::setPermissions(
            path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    });
    QVERIFY(!QFileInfo(path()).isExecutable());
    m_fx->window->showModule("AR");
    auto* vp = m_fx->window->findChild<QTableWidget*>("vp");
    QVERIFY(vp);
    QCOMPARE(column(vp, 0), QStringList({"", "", "arlist", "araged", "", "arcustom"}));
    QCOMPARE(column(vp, 3).at(3), QString("Aged Receivables"));
    const qsizetype before = m_script->calls(Dialogs::CallKind::Message).size();
    m_fx->window->launchListedReport(3);
    const QList<Dialogs::Call> boxes = m_script->calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), before + 1);
    QCOMPARE(boxes.last().text, "<75>The report program " + QFileInfo(path()).absoluteFilePath() +
                                    " cannot be started: it is not marked executable (its "
                                    "execute permission is missing).");
    QCOMPARE(boxes.last().title, QString("Quillory Dorsk"));
    QCOMPARE(int(boxes.last().icon), int(MsgIcon::Critical));
    QCOMPARE(IniFile::read(m_fx->reportsFolder() + "/veskRpt.ini", "Running", "araged"), QString());
}

void TestReportList::unreadableReportsFolderIsNamed_data() {
    QTest::addColumn<int>("mode");  // of the Reports folder, the same to its owner and others
    QTest::newRow("entered, not listed") << 0311;
    QTest::newRow("not entered") << 0200;
}

// A Reports folder the user cannot read is named with the cause at the start, where its
// programs would be listed: to another user than its owner, and to a desktop held to the
// permissions as any user is.
void TestReportList::unreadableReportsFolderIsNamed() {
    QFETCH(int, mode);
    cleanup();
    // The fixture where the other user reaches it.
    m_reachable = std::make_unique<otheruser::ReachableFolder>();
    if (!m_reachable->isValid())
        QSKIP(qPrintable(m_reachable->error()));
    QString reports;
    startDesktop(
        {},
        [&] {
            reports = m_fx->reportsFolder();
            QCOMPARE(::chmod(QFile::encodeName(m_fx->folder()).constData(), 0711), 0);
            QCOMPARE(::chmod(QFile::encodeName(reports).constData(), mode_t(mode)), 0);
        },
        true);
    const auto restore =
        qScopeGuard([&] { ::chmod(QFile::encodeName(reports).constData(), 0755); });
    const QString expected = "The Reports folder " + reports +
                             " cannot be read (Permission denied): its report programs are not "
                             "listed.";
    // Another user (as root: nobody) lists the folder as the desktop does.
    const std::optional<QByteArray> said = otheruser::run([&] {
        DIR* listing = ::opendir(QFile::encodeName(reports).constData());
        if (listing) {
            ::closedir(listing);
            return QByteArray("listed");
        }
        QStringList messages;
        const QList<desk::ReportRow> rows = desk::listReportPrograms(reports, &messages);
        return (QString::number(rows.size()) + u'|' + messages.join(u'|')).toUtf8();
    });
    QVERIFY(said);
    if (*said == "listed")
        QSKIP("This user can list any folder (a capability that overrides permissions).");
    QCOMPARE(QString::fromUtf8(*said), "0|" + expected);
    // The desktop said so at its start, and lists no report.
    {
        const otheruser::PermissionsHold held;
        if (DIR* listing = ::opendir(QFile::encodeName(reports).constData())) {
            ::closedir(listing);
            QSKIP("The desktop's start could not be held to the permissions here.");
        }
    }
    QVERIFY2(m_script->messages().contains(expected), qPrintable(m_script->messages().join('\n')));
    m_fx->window->showModule("AR");
    auto* vp = m_fx->window->findChild<QTableWidget*>("vp");
    QVERIFY(vp);
    QCOMPARE(column(vp, 0), QStringList({"", ""}));
}

void TestReportList::programThatCannotStartSaysWhy_data() {
    QTest::addColumn<bool>("report");  // through the report launcher, else as an add-on
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("why");  // %1: the program's path
    // A staged report program that needs a library the system does not have (its copy names
    // another version of Qt Widgets): the dynamic loader ends it before it runs.
    QTest::newRow("report that cannot load its libraries")
        << true << "custlist"
        << "%1: error while loading shared libraries: libQt6Widgets.so.9: cannot open shared "
           "object file: No such file or directory\nIt ended at once with exit code 127.";
    QTest::newRow("add-on that crashes at its start")
        << false << "crasher"
        << "It ended at once on signal 11 (Segmentation fault).";
}

// A report or add-on program that ends at once with a failure is not silently gone: the
// desktop says it could not start, with what it wrote and how it ended.
void TestReportList::programThatCannotStartSaysWhy() {
    QFETCH(bool, report);
    QFETCH(QString, program);
    QFETCH(QString, why);
    QString path;
    if (report) {
        path = m_fx->reportsFolder() + "/" + program;
        QFile staged(qEnvironmentVariable("LEDGER_STAGE_DIR") + "/Reports/" + program);
        QVERIFY(staged.open(QIODevice::ReadOnly));
        QByteArray elf = staged.readAll();
        // The first such name is the dynamic string table's, which the loader reads.
        const QByteArray needed("libQt6Widgets.so.6\0", 19);
        const qsizetype at = elf.indexOf(needed);
        QVERIFY(at > 0);
        elf[at + needed.size() - 2] = '9';
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(elf) == elf.size());
        copy.close();
        QVERIFY(copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        path = m_fx->folder() + "/admodule/tools/" + program;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nkill -SEGV $$\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const desk::LaunchOutcome o =
        report ? desk::launchReport(m_fx->reportsFolder(), program) : desk::startProgram(path);
    QCOMPARE(int(o.kind), int(desk::LaunchOutcome::Kind::Started));
    QVERIFY(o.start);
    QSignalSpy settled(o.start, &ProgramStart::settled);
    QVERIFY(settled.wait(30000));
    const QList<Dialogs::Call> boxes = m_script->calls(Dialogs::CallKind::Message);
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.last().text, "<75>The program could not start: " + path + "\n" + why.arg(path));
    QCOMPARE(boxes.last().title, QString("Quillory Dorsk"));
    QCOMPARE(int(boxes.last().icon), int(MsgIcon::Critical));
}

void TestReportList::errorOutputBoxWithinScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("640x500") << QSize(640, 500);
}

// An add-on that writes more than the 16 KiB kept of its error output and fails: the box that
// says so, with what it wrote, stays within the screen, its text scrolling and its OK on the
// screen.
void TestReportList::errorOutputBoxWithinScreen() {
    QFETCH(QSize, screen);
    const QString path = m_fx->folder() + "/admodule/tools/talker";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "#!/bin/sh\ni=0\nwhile [ $i -lt 400 ]; do\n"
        "  echo \"line $i: the loader could not find libledger-$i.so in the program folder\" >&2\n"
        "  i=$((i + 1))\ndone\nexit 1\n");
    f.close();
    QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const desk::LaunchOutcome o = desk::startProgram(path);
    QVERIFY(o.start);
    QSignalSpy settled(o.start, &ProgramStart::settled);
    QVERIFY(settled.wait(30000));
    const QList<Dialogs::Call> boxes = m_script->calls(Dialogs::CallKind::Message);
    QVERIFY(!boxes.isEmpty());
    const QString text = boxes.last().text;
    QVERIFY(text.startsWith("<75>The program could not start: " + path));
    QVERIFY(text.size() > 16 * 1024);

    const QRect area(QPoint(0, 0), screen);
    MessageBox box(QMessageBox::Critical, boxes.last().title, text, nullptr, area);
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QApplication::processEvents();
    QVERIFY(area.contains(box.frameGeometry()));
    QVERIFY(box.textScroll());
    const QAbstractButton* ok = box.button(QMessageBox::Ok);
    QVERIFY(area.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
}

bool TestReportList::startOtherDesktop() {
    m_other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_other.start(OTHERDESKTOP_PATH, {m_fx->folder()});
    while (!m_other.canReadLine()) {
        if (!m_other.waitForReadyRead(60000))
            return false;
    }
    return m_other.readLine().trimmed() == "started";
}

bool TestReportList::closeOtherDesktop() {
    m_other.write("\n");
    return m_other.waitForFinished(60000) && m_other.exitStatus() == QProcess::NormalExit &&
           m_other.exitCode() == 0;
}

// Two users at one computer run the desktop from one program folder: the second one's start
// and exit leave the first one's report program, the hand-off file and the session alone.
void TestReportList::otherDesktopComesAndGoesBesideRunningReport() {
    const QString rptIni = m_fx->reportsFolder() + "/veskRpt.ini";
    auto running = [&] { return IniFile::read(rptIni, "Running", "araged"); };
    QVERIFY(desk::launchReport(m_fx->reportsFolder(), "araged").kind ==
            desk::LaunchOutcome::Kind::Started);
    QTRY_VERIFY_WITH_TIMEOUT(!running().isEmpty(), 30000);
    const qint64 report = running().toLongLong();
    m_started.append(report);
    QCOMPARE(sessionRows(), 1);

    QVERIFY(startOtherDesktop());
    QCOMPARE(IniFile(rptIni).keys("Desktops").size(), 2);
    QCOMPARE(running(), QString::number(report));  // its start emptied no key
    QVERIFY(closeOtherDesktop());

    QVERIFY(QFileInfo::exists(rptIni));
    const QStringList desktops = IniFile(rptIni).keys("Desktops");
    QCOMPARE(desktops.size(), 1);
    QVERIFY(desktops.at(0).startsWith(QString::number(QCoreApplication::applicationPid()) + ':'));
    QCOMPARE(running(), QString::number(report));
    QCOMPARE(sessionRows(), 1);
    // The report still runs: asked to restore, it answers.
    QVERIFY(desk::launchReport(m_fx->reportsFolder(), "araged").kind ==
            desk::LaunchOutcome::Kind::Restored);
    QTRY_VERIFY_WITH_TIMEOUT(launchLog().contains(QString("restored %1").arg(report)), 30000);
    QVERIFY(report::isProcessAlive(report));
    // A report program started now still finds the hand-off file and runs.
    QVERIFY(desk::launchReport(m_fx->reportsFolder(), "arlist").kind ==
            desk::LaunchOutcome::Kind::Started);
    QTRY_VERIFY_WITH_TIMEOUT(!IniFile::read(rptIni, "Running", "arlist").isEmpty(), 30000);
    m_started.append(IniFile::read(rptIni, "Running", "arlist").toLongLong());

    // The last desktop's exit ends them all, as a desktop alone does.
    m_fx->window->close();
    QVERIFY(!QFileInfo::exists(rptIni));
    QCOMPARE(sessionRows(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(report), 30000);
}

void TestReportList::exitBesideOtherDesktopEndsOnlyOwnReports() {
    const QString rptIni = m_fx->reportsFolder() + "/veskRpt.ini";
    QVERIFY(startOtherDesktop());
    QVERIFY(desk::launchReport(m_fx->reportsFolder(), "araged").kind ==
            desk::LaunchOutcome::Kind::Started);
    QTRY_VERIFY_WITH_TIMEOUT(!IniFile::read(rptIni, "Running", "araged").isEmpty(), 30000);
    const qint64 own = IniFile::read(rptIni, "Running", "araged").toLongLong();
    m_started.append(own);
    // A Running value of the other desktop's report program (a process that runs here).
    QProcess othersReport;
    othersReport.start("sleep", {"60"});
    QVERIFY(othersReport.waitForStarted());
    QVERIFY(
        IniFile::write(rptIni, "Running", "apvendors", QString::number(othersReport.processId())));

    m_fx->window->close();
    QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(own), 30000);
    QVERIFY(QFileInfo::exists(rptIni));
    QCOMPARE(IniFile::read(rptIni, "Running", "araged"), QString());
    QVERIFY(!IniFile(rptIni).contains("Started", "araged"));
    QCOMPARE(IniFile::read(rptIni, "Running", "apvendors"),
             QString::number(othersReport.processId()));
    const QStringList desktops = IniFile(rptIni).keys("Desktops");
    QCOMPARE(desktops.size(), 1);
    QVERIFY(desktops.at(0).startsWith(QString::number(m_other.processId()) + ':'));
    QCOMPARE(sessionRows(), 1);

    QVERIFY(closeOtherDesktop());
    QVERIFY(!QFileInfo::exists(rptIni));
    QCOMPARE(sessionRows(), 0);
    othersReport.kill();
    othersReport.waitForFinished(60000);
}

// A desktop that ended without its exit steps, whose process id another program has now: the
// last desktop's exit deletes the file and ends the session, handing it to nobody.
void TestReportList::desktopWhoseIdWasReusedIsGone() {
    const QString rptIni = m_fx->reportsFolder() + "/veskRpt.ini";
    QProcess other;
    other.start("sleep", {"60"});
    QVERIFY(other.waitForStarted());
    QVERIFY(IniFile::write(rptIni, "Desktops", QString::number(other.processId()) + ":1", "ADMIN"));
    QCOMPARE(sessionRows(), 1);
    m_fx->window->close();
    QVERIFY(!QFileInfo::exists(rptIni));
    QCOMPARE(sessionRows(), 0);
    other.kill();
    other.waitForFinished(60000);
}

// A desktop killed after it started a report program, beside this desktop and its own report
// program: the next desktop's start takes the killed one's name out and ends its program; this
// desktop, its program and a program whose starter is not known go on.
void TestReportList::killedDesktopsReportEndsAtNextStart() {
    const QString folder = m_fx->reportsFolder();
    const QString rptIni = folder + "/veskRpt.ini";
    auto running = [&](const char* program) { return IniFile::read(rptIni, "Running", program); };
    auto desktopPids = [&] {
        QStringList pids;
        for (const QString& key : IniFile(rptIni).keys("Desktops"))
            pids.append(key.section(':', 0, 0));
        pids.sort();
        return pids;
    };
    const desk::LaunchOutcome own = desk::launchReport(folder, "araged");
    QCOMPARE(int(own.kind), int(desk::LaunchOutcome::Kind::Started));
    m_started.append(own.pid);
    QTRY_VERIFY_WITH_TIMEOUT(running("araged") == QString::number(own.pid), 30000);
    QProcess unknown;  // a program started before starters were recorded
    unknown.start("sleep", {"60"});
    QVERIFY(unknown.waitForStarted());
    QVERIFY(IniFile::write(rptIni, "Running", "apvendors", QString::number(unknown.processId())));

    // The other desktop: a child of this process that names itself, starts arlist, tells its
    // id and waits to be killed (or for this process to go).
    int ready[2];
    int hold[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(hold) == 0);
    const pid_t killed = ::fork();
    QVERIFY(killed >= 0);
    if (killed == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        qint64 report = 0;
        if (desk::resetReportHandOff(folder, ::getpid())) {
            const desk::LaunchOutcome o = desk::launchReport(folder, "arlist");
            if (o.kind == desk::LaunchOutcome::Kind::Started)
                report = o.pid;
        }
        char end;
        if (::write(ready[1], &report, sizeof report) == sizeof report)
            (void)::read(hold[0], &end, 1);
        ::_exit(1);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    bool reaped = false;
    const auto reap = qScopeGuard([&] {
        ::close(ready[0]);
        ::close(hold[1]);
        if (!reaped) {
            ::kill(killed, SIGKILL);
            ::waitpid(killed, nullptr, 0);
        }
    });
    qint64 report = 0;
    QCOMPARE(::read(ready[0], &report, sizeof report), ssize_t(sizeof report));
    QVERIFY(report > 0);
    m_started.append(report);
    QTRY_VERIFY_WITH_TIMEOUT(running("arlist") == QString::number(report), 30000);
    const QString self = QString::number(QCoreApplication::applicationPid());
    QStringList both = {self, QString::number(killed)};
    both.sort();
    QCOMPARE(desktopPids(), both);
    QStringList starters = IniFile(rptIni).keys("Started");
    starters.sort();
    QCOMPARE(starters, QStringList({"araged", "arlist"}));
    // The report program itself ends at its next poll once its desktop is gone: held still
    // until the next start has run (after its own write, which it logs), it leaves that start
    // to show what it does.
    QTRY_VERIFY_WITH_TIMEOUT(launchLog().contains(QString("started %1").arg(report)), 30000);
    QCOMPARE(::kill(pid_t(report), SIGSTOP), 0);
    const auto resume = qScopeGuard([&] { ::kill(pid_t(report), SIGCONT); });
    int status = 0;
    QCOMPARE(::kill(killed, SIGKILL), 0);
    QCOMPARE(::waitpid(killed, &status, 0), killed);
    reaped = true;
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QVERIFY(report::isProcessAlive(report));

    QVERIFY(startOtherDesktop());
    QStringList live = {self, QString::number(m_other.processId())};
    live.sort();
    QCOMPARE(desktopPids(), live);
    QCOMPARE(running("arlist"), QString());
    QVERIFY(report::isProcessAlive(report));
    ::kill(pid_t(report), SIGCONT);
    QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(report), 30000);
    QCOMPARE(IniFile(rptIni).keys("Started"), QStringList({"araged"}));
    QCOMPARE(running("araged"), QString::number(own.pid));
    QVERIFY(report::isProcessAlive(own.pid));
    QCOMPARE(running("apvendors"), QString::number(unknown.processId()));

    QVERIFY(closeOtherDesktop());
    QCOMPARE(desktopPids(), QStringList({self}));
    QCOMPARE(running("araged"), QString::number(own.pid));
    unknown.kill();
    unknown.waitForFinished(60000);
}

// A folder's programs are its regular files this user may run, links to such files included, and
// those that are programs by their first bytes but have lost their execute bit, in name order
// (capitals first); hidden names, plain files, folders and broken links are none.
void TestReportList::programFilesAreTheRunnableFiles() {
    QTemporaryDir dir;
    const auto file = [&](const QString& name, QFileDevice::Permissions permissions,
                          const QByteArray& content = "#!/bin/sh\n") {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        QVERIFY(f.setPermissions(permissions));
    };
    const QFileDevice::Permissions runnable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions notRunnable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    file(QStringLiteral("arlist"), runnable);
    file(QStringLiteral("Zeta"), runnable);
    file(QStringLiteral("notes.txt"), notRunnable, "Notes\n");
    file(QStringLiteral("settings.ini"), runnable, "[Running]\n");
    // Programs by their first bytes that lost their execute bit stay programs, for the
    // desktop to name the cause when one is started.
    file(QStringLiteral("lostbit"), notRunnable);
    file(QStringLiteral("lostelf"), notRunnable,
         QByteArray("\x7f"
                    "ELF\2\1\1",
                    7));
    file(QStringLiteral(".hidden"), runnable);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("subfolder")));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("arlist")),
                        dir.filePath(QStringLiteral("linked"))));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("broken"))));
    QCOMPARE(desk::programFiles(dir.path()),
             QStringList({"Zeta", "arlist", "linked", "lostbit", "lostelf", "settings.ini"}));
    QCOMPARE(desk::programFiles(dir.filePath(QStringLiteral("missing"))), QStringList());
}

// The Reports folder's catalogue is no program, and the table read with it is the table read
// from the programs themselves, the program without version information included.
void TestReportList::catalogueGivesTheSameReportTable() {
    QTemporaryDir dir;
    for (const QString& p : kPrograms)
        QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/" + p, dir.filePath(p)));
    const QStringList fromPrograms = reportTable(dir.path());
    QVERIFY(fromPrograms.contains("arcustom|AR|Custom Statement & Labels|01|C"));
    QVERIFY(fromPrograms.contains("No Version Info available!"));
    QVERIFY(programinfo::updateCatalogue(dir.path(), desk::programFiles(dir.path()), true));
    QCOMPARE(catalogueOf(dir.path()).keys().size(), kPrograms.size());
    QCOMPARE(reportTable(dir.path()), fromPrograms);
    QStringList programs = kPrograms;
    programs.sort();
    QCOMPARE(desk::programFiles(dir.path()), programs);
}

// A program the catalogue lists as it is now is taken from the catalogue; one put in by hand
// since, or replaced, is read from its file.
void TestReportList::catalogueServesOnlyUnchangedPrograms() {
    QTemporaryDir dir;
    for (const char* p : {"arlist", "araged", "noinfo"})
        QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/" + p, dir.filePath(p)));
    QVERIFY(programinfo::updateCatalogue(dir.path(), desk::programFiles(dir.path()), true));
    // The catalogue's word counts while the program is the one catalogued: a title changed
    // there shows.
    QFile file(dir.filePath(programinfo::kCatalogueName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject catalogue = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject programs = catalogue.value("programs").toObject();
    QJsonObject arlist = programs.value("arlist").toObject();
    QJsonObject record = arlist.value("record").toObject();
    record.insert("FileDescription", "Catalogued List");
    arlist.insert("record", record);
    programs.insert("arlist", arlist);
    catalogue.insert("programs", programs);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(catalogue).toJson());
    file.close();
    // By hand: a program added, and araged replaced by another program (of another time).
    QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/arcustom", dir.filePath("arcustom")));
    QVERIFY(QFile::remove(dir.filePath("araged")));
    QVERIFY(QFile::copy(QString(FAKE_REPORTS_DIR) + "/apvendors", dir.filePath("araged")));
    QFile replaced(dir.filePath("araged"));
    QVERIFY(replaced.open(QIODevice::ReadWrite));
    QVERIFY(replaced.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                 QFileDevice::FileModificationTime));
    replaced.close();
    QCOMPARE(reportTable(dir.path()),
             QStringList(
                 {"araged|AP|Vendor List|01|G", "arcustom|AR|Custom Statement & Labels|01|C",
                  "arlist|AR|Catalogued List|01|G", "noinfo||||", "No Version Info available!"}));
}

// The build's staging writes the Reports folder's catalogue: it lists every staged program
// with the record the program holds.
void TestReportList::stagedCatalogueListsEveryStagedProgram() {
    const QString reports = qEnvironmentVariable("LEDGER_STAGE_DIR") + "/Reports";
    const QStringList programs = desk::programFiles(reports);
    QVERIFY(programs.size() > 40);
    const QJsonObject catalogue = catalogueOf(reports);
    QCOMPARE(catalogue.keys(), programs);
    const QList<programinfo::ReadResult> listed = programinfo::readPrograms(reports, programs);
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const QString path = reports + u'/' + programs.at(i);
        const programinfo::ReadResult read = programinfo::read(path);
        QCOMPARE(read.status, programinfo::ReadStatus::Ok);
        QCOMPARE(listed.at(i).status, read.status);
        QCOMPARE(programinfo::encode(listed.at(i).info), programinfo::encode(read.info));
        QCOMPARE(catalogue.value(programs.at(i)).toObject().value("size").toInteger(),
                 QFileInfo(path).size());
    }
}

QTEST_MAIN(TestReportList)
#include "tst_reportlist.moc"
