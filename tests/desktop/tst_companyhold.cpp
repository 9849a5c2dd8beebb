#include <signal.h>
#include <QAction>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "base/CompanyFile.h"
#include "common/ReportHandOff.h"
#include "desktop/mm_frmSelectDB.h"
#include "server/clsServer.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/HeldCompanyFile.h"
#include "tests/support/StagedLibraries.h"

// The desktop keeps its hold on the company database it works on (base/CompanyFile.h) through
// everything that reaches files: the file dialogs of the backup, the chooser and the trade-show
// preparation, and the copies these make. Each path runs while the database is held open; then
// another program opens and closes the database, and what this one writes afterwards must be
// what a third program reads.
class TestCompanyHold : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void backupKeepsTheHold_data();
    void backupKeepsTheHold();
    void showPreparationKeepsTheHold();
    void chooserKeepsTheHold_data();
    void chooserKeepsTheHold();
    void newcomerOnTheSampleCompany();

private:
    QString company() const { return m_fx->db.dataSource(); }
    std::unique_ptr<DesktopFixture> m_fx;
};

namespace {

// Waits until the dialog lists the file, its icon and type included, as a user would see it.
void waitForListing(QFileDialog& d, const QString& file) {
    QFileSystemModel* model = d.findChild<QFileSystemModel*>();
    QVERIFY(model);
    QTRY_VERIFY_WITH_TIMEOUT(model->index(file).isValid(), 30000);
    model->data(model->index(file), Qt::DecorationRole);
    QTRY_VERIFY_WITH_TIMEOUT(!model->type(model->index(file)).isEmpty(), 30000);
}

// The dialog step: waits for the listing of a file, then picks target (empty: cancels).
Dialogs::Script::FileDialogStep listThenPick(const QString& listed, const QString& target) {
    return [=](QFileDialog& d) {
        waitForListing(d, listed);
        if (target.isEmpty()) {
            d.reject();
            return;
        }
        d.selectFile(target);
        static_cast<QDialog&>(d).accept();  // as the Open or Save button does
    };
}

QStringList journalsOf(const QString& db) {
    QStringList present;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFileInfo::exists(db + QLatin1String(suffix)))
            present << QLatin1String(suffix);
    }
    return present;
}

// Whether the process with that id has the database file open.
bool processHolds(qint64 pid, const QString& db) {
    const QFileInfo file(db);
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd :
         fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == file.absoluteFilePath())
            return true;
    }
    return false;
}

}  // namespace

void TestCompanyHold::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestCompanyHold::init() {
    m_fx = std::make_unique<DesktopFixture>();
    m_fx->useCompanyDatabase();
    desk::gIniPath = m_fx->configPath();
    m_fx->db.db().close();  // the witness below is this program's hold
}

void TestCompanyHold::cleanup() {
    m_fx.reset();
}

void TestCompanyHold::backupKeepsTheHold_data() {
    QTest::addColumn<bool>("written");
    QTest::newRow("dialog cancelled") << false;
    QTest::newRow("backup written") << true;
}

void TestCompanyHold::backupKeepsTheHold() {
    QFETCH(bool, written);
    HeldCompanyFile held(company());
    m_fx->window = std::make_unique<mm_frmmain>();
    const QString target = m_fx->folder() + "/tovandata.tbk";
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.showFileDialog(listThenPick(company(), written ? target : QString()));
    m_fx->window->backupData();
    QCOMPARE(script.messages(),
             written ? QStringList{"Data Backup finished successfully!"} : QStringList());
    QCOMPARE(QFileInfo::exists(target), written);
    if (written)
        QCOMPARE(HeldCompanyFile::peerReads(target, "SELECT COUNT(*) FROM heldwitness"),
                 QString("1"));
    VERIFY_HOLD_KEPT(held);
}

void TestCompanyHold::showPreparationKeepsTheHold() {
    HeldCompanyFile held(company());
    m_fx->window = std::make_unique<mm_frmmain>();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);
    m_fx->window->findChild<QAction*>("msh_1")->trigger();
    QCOMPARE(script.messages().mid(1), QStringList{"Show Data preparation finished successfully!"});
    const QString show = m_fx->folder() + "/showdata.tdb";
    QCOMPARE(HeldCompanyFile::peerReads(show, "SELECT COUNT(*) FROM showidentity"), QString("1"));
    QCOMPARE(journalsOf(show), QStringList());
    VERIFY_HOLD_KEPT(held);
}

void TestCompanyHold::chooserKeepsTheHold_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picked");  // in the program folder
    QTest::newRow("Open Company Database") << "btnOpen"
                                           << "other.tdb";
    QTest::newRow("Open Sample Company") << "btnOpenSampleCompany"
                                         << "sample.tdb";
    QTest::newRow("Create New Company Database") << "btnNew"
                                                 << "newcompany.tdb";
}

void TestCompanyHold::chooserKeepsTheHold() {
    QFETCH(QString, button);
    QFETCH(QString, picked);
    for (const char* name : {"other.tdb", "sample.tdb"})
        QVERIFY(QFile::copy(m_fx->folder() + "/veskdata.org", m_fx->folder() + "/" + name));
    // The company held open lies in the listed folder, named as a sample.
    const QString heldPath = m_fx->folder() + "/sample-held.tdb";
    QVERIFY(QFile::copy(m_fx->folder() + "/veskdata.org", heldPath));
    HeldCompanyFile held(heldPath);
    const QString path = m_fx->folder() + "/" + picked;
    mm_frmSelectDB chooser;
    Dialogs::Script script;
    script.showFileDialog(listThenPick(heldPath, path));
    chooser.findChild<QPushButton*>(button)->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(m_fx->ini("Access", "DBName"), path);
    QVERIFY(QFileInfo(path).isFile());
    VERIFY_HOLD_KEPT(held);
}

// A new user's first steps on the shipped sample company, with the staged Customer List: the
// report program coming and going before and after a look at the backup dialog leaves the
// journal in place, and what the desktop saves afterwards is what other programs read.
void TestCompanyHold::newcomerOnTheSampleCompany() {
    const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
    const QString sample = m_fx->folder() + "/sample.tdb";
    QVERIFY(QFile::copy(stage + "/sample.tdb", sample));
    QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QDir().mkpath(m_fx->folder() + "/item_picture"));
    const QString program = m_fx->reportsFolder() + "/custlist";
    QVERIFY(QFile::copy(stage + "/Reports/custlist", program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(linkStagedLibraries(m_fx->folder()));
    // A first start, from the staged configuration template.
    QVERIFY(QFile::remove(m_fx->configPath()));
    QVERIFY(QFile::remove(m_fx->folder() + "/veskorg.INI"));
    QVERIFY(QFile::copy(stage + "/veskorg.INI", m_fx->folder() + "/veskorg.INI"));

    // 1. The desktop on the sample, signed in.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("mm_frmSelectDB",
                  [](QDialog& d) { d.findChild<QPushButton*>("btnOpenSampleCompany")->click(); });
    script.answerFile(sample);
    script.onForm("password", typeLogin("ADMIN", "harbor-adm"));
    script.answer(MsgAnswer::No);  // the sample's post-dated checks stay as they are
    QVERIFY2(m_fx->start(), qPrintable(script.messages().join(u'\n')));
    QCOMPARE(journalsOf(sample), QStringList({"-wal", "-shm"}));

    // The Customer List of A > Reports, opened and closed as the user would: it runs with the
    // database open, and it ends when its key in the hand-off file is emptied.
    const QString handOff = report::rptIniPathIn(m_fx->reportsFolder());
    qint64 pid = 0;
    const auto noneLeft = qScopeGuard([&] {
        if (pid > 0 && report::isProcessAlive(pid))
            ::kill(pid_t(pid), SIGKILL);
    });
    auto openAndCloseCustomerList = [&] {
        m_fx->window->showModule("AR");
        auto* list = m_fx->window->findChild<QTableWidget*>("vp");
        QVERIFY(list);
        int row = -1;
        for (int r = 0; r < list->rowCount() && row < 0; ++r) {
            if (list->item(r, 3) && list->item(r, 3)->text() == "Customer List")
                row = r;
        }
        QVERIFY(row >= 0);
        m_fx->window->launchListedReport(row);
        pid = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            (pid = IniFile::read(handOff, "Running", "custlist").toLongLong()) > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(processHolds(pid, sample), 60000);
        IniFile::write(handOff, "Running", "custlist", "");
        QTRY_VERIFY_WITH_TIMEOUT(!report::isProcessAlive(pid), 60000);
    };

    // 2. Opened and closed once: the journal stands.
    openAndCloseCustomerList();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(journalsOf(sample), QStringList({"-wal", "-shm"}));

    // 3. G. Company > Data Backup: the dialog lists the sample; Cancel.
    script.showFileDialog(listThenPick(sample, QString()));
    m_fx->window->runPanelCommand("SY", 5);
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).value(0).title, QString("Backup Data"));

    // 4. Opened and closed again: the journal still stands, held by no deleted file here.
    openAndCloseCustomerList();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(journalsOf(sample), QStringList({"-wal", "-shm"}));
    QVERIFY(CompanyFile::isOpenHere(sample + "-wal"));
    // What the desktop saves now, a third program reads.
    desk::gServer->connection().execute(
        "UPDATE customer SET uname = 'Saved After The Reports' WHERE uid = (SELECT MIN(uid) "
        "FROM customer)");
    QCOMPARE(HeldCompanyFile::peerReads(
                 sample, "SELECT uname FROM customer WHERE uid = (SELECT MIN(uid) FROM customer)"),
             QString("Saved After The Reports"));
}

QTEST_MAIN(TestCompanyHold)
#include "tst_companyhold.moc"
