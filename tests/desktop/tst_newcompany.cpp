#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "base/Workstation.h"
#include "common/ReportBase.h"
#include "common/ReportServer.h"
#include "desktop/Screens.h"
#include "desktop/in/inv_addrwcol.h"
#include "desktop/in/inv_frmitem.h"
#include "desktop/sy/mm_frmUserList.h"
#include "desktop/sy/mm_frmUserRight.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"

// A company made from the empty database, all the way through the desktop's own forms: the
// chooser creates it, the installation's bootstrap user sets up a security level and the first
// user, an administrator, who signs on next and adds a clerk of that level; each signs on and
// finds what the rights allow.
class TestNewCompany : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fromTheEmptyDatabaseToItsUsers();

private:
    // The installation as the build stages it: the add-on programs in admodule/terminal and a
    // report program in Reports, beside the program.
    void stagePrograms();
    // One start of the desktop; false when the start-up ended the program.
    bool start(Dialogs::Script& script, const QString& userId, const QString& password);
    void signOut();
    template <class Form>
    Form* screen(const char* name) {
        return qobject_cast<Form*>(desk::showScreen(QString::fromLatin1(name), m_fx->window.get()));
    }
    // A user of the user form: Administrator, or User of level.
    void addUser(mm_frmUserList* form, const QString& name, const QString& level,
                 const QString& password);
    // What the first sale needs, as the company comes with it: the term the new customer and
    // vendor propose, and matrix items by row and column.
    void firstSaleSetUp(Dialogs::Script& script);
    // The right check of the program with that id, as the program makes it at its start.
    bool programRight(const QString& id);

    std::unique_ptr<DesktopFixture> m_fx;
};

namespace {

const QString kStage = qEnvironmentVariable("LEDGER_STAGE_DIR");
const QString kDenied = QStringLiteral("Access Denied! Need Permission!");

void clickButton(QWidget* form, const char* name) {
    auto* b = form->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

QCheckBox* tick(QWidget* form, const char* kind, int row) {
    return form->findChild<QCheckBox*>(QStringLiteral("%1(%2)").arg(QLatin1String(kind)).arg(row));
}

int gridRow(QTableWidget* grid, const QString& uid) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 4)->text() == uid)
            return r;
    return -1;
}

}  // namespace

void TestNewCompany::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
    QVERIFY(!kStage.isEmpty());
}

void TestNewCompany::cleanup() {
    report::gReportServer.reset();
    m_fx.reset();
}

void TestNewCompany::stagePrograms() {
    const QString addOns = m_fx->folder() + QStringLiteral("/admodule/terminal");
    QVERIFY(QDir().mkpath(addOns));
    for (const QString name : {"handorder", "radiolink"})
        QVERIFY(QFile::copy(kStage + QStringLiteral("/admodule/terminal/") + name,
                            addOns + u'/' + name));
    QVERIFY(QFile::copy(kStage + QStringLiteral("/Reports/custlist"),
                        m_fx->reportsFolder() + QStringLiteral("/custlist")));
}

bool TestNewCompany::start(Dialogs::Script& script, const QString& userId,
                           const QString& password) {
    script.acknowledgeOkBoxes();
    script.onForm(QStringLiteral("password"), typeLogin(userId, password));
    return m_fx->start();
}

void TestNewCompany::signOut() {
    m_fx->window->close();
    m_fx->window.reset();
}

void TestNewCompany::addUser(mm_frmUserList* form, const QString& name, const QString& level,
                             const QString& password) {
    clickButton(form, "btnAdd");
    QCOMPARE(form->mode(), int(MasterForm::Add));
    QCOMPARE(text(form, "txtUid"), QString::fromLatin1(MasterForm::kAutoNo));
    setText(form, "txtUname", name);
    if (!level.isEmpty()) {
        form->findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->click();
        setText(form, "txtSLevel", level);
    }
    auto* box = form->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    box->setFocus();
    QTest::keyClicks(box, password);
    clickButton(form, "btnSave");
}

void TestNewCompany::firstSaleSetUp(Dialogs::Script& script) {
    // The first customer and vendor take the system default term the company comes with.
    for (const char* name : {"ar_frmcust", "ap_frmvend"}) {
        auto* form = screen<MasterForm>(name);
        QVERIFY2(form, name);
        clickButton(form, "btnAdd");
        QCOMPARE(text(form, "txtTerms"), QStringLiteral("NT"));
        setText(form, "txtTerms", QStringLiteral("nt"));
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(text(form, "txtTerms"), QStringLiteral("NT"));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("lblTermsName"))->text(),
                 QStringLiteral("No Term"));
        script.answer(MsgAnswer::Yes);  // "Do you want to cancel ?"
        clickButton(form, "btnCancel");
        QCOMPARE(script.pending(), 0);
        QCOMPARE(form->mode(), int(MasterForm::View));
        script.clearLog();
    }
    // The first matrix item lays out its colours as rows and its sizes as columns.
    auto* item = screen<inv_frmitem>("inv_frmitem");
    QVERIFY(item);
    QCOMPARE(item->rowDescription(), QStringLiteral("Color"));
    QCOMPARE(item->colDescription(), QStringLiteral("Size"));
    inv_addrwcol setup(item);
    QCOMPARE(setup.findChild<QLabel*>(QStringLiteral("lblList(0)"))->text(),
             QStringLiteral("Color list to be added"));
    QCOMPARE(setup.findChild<QLabel*>(QStringLiteral("lblList(1)"))->text(),
             QStringLiteral("Size list to be added"));
    QCOMPARE(script.messages(), QStringList());
}

bool TestNewCompany::programRight(const QString& id) {
    const QString config = m_fx->folder() + QStringLiteral("/program.ini");
    IniFile::write(config, QStringLiteral("Access"), QStringLiteral("DBName"),
                   m_fx->ini(QStringLiteral("Access"), QStringLiteral("DBName")));
    IniFile::write(config, QStringLiteral("Access"), QStringLiteral("DBType"), QStringLiteral("0"));
    report::gReportServer = std::make_unique<report::clsServer>(config);
    const bool allowed = report::checkReportRight(id);
    report::gReportServer.reset();
    return allowed;
}

void TestNewCompany::fromTheEmptyDatabaseToItsUsers() {
    m_fx = std::make_unique<DesktopFixture>();
    stagePrograms();
    const QString company = m_fx->folder() + QStringLiteral("/acme");
    QVERIFY(QDir().mkpath(company));
    const QString dbPath = company + QStringLiteral("/tovandata.tdb");

    // --- The first start: the chooser makes the company, the bootstrap user signs on.
    {
        Dialogs::Script script;
        script.onForm(QStringLiteral("mm_frmSelectDB"),
                      [](QDialog& d) { clickButton(&d, "btnNew"); });
        script.answerFile(dbPath);
        QVERIFY(start(script, {}, {}));
        QVERIFY(QFileInfo(dbPath).isFile());
        QCOMPARE(desk::gUserId, QStringLiteral("SETUP"));
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("Please add users in User Setup Menu in Company "
                                            "Module.")});

        // The start-up sent the user to the security setup, which lists the staged programs
        // under their right ids.
        auto* rights = qobject_cast<mm_frmUserRight*>(desk::openScreen("mm_frmUserRight"));
        QVERIFY(rights && rights->isVisible());
        auto* fs = rights->findChild<QTableWidget*>(QStringLiteral("fs"));
        auto* fP = rights->findChild<QTableWidget*>(QStringLiteral("fP"));
        QCOMPARE(fs->rowCount(), 1);
        QCOMPARE(fP->rowCount(), 2);
        const int handorder = gridRow(fP, QStringLiteral("handorder"));
        QVERIFY(handorder >= 0 && gridRow(fP, QStringLiteral("radiolink")) >= 0);

        // A level for the sales counter: customers to view, sales orders to enter, the
        // customer list and the order terminal; no term codes, no users, no costs.
        clickButton(rights, "btnAdd");
        QCOMPARE(rights->mode(), int(MasterForm::Add));
        setText(rights, "txtUname", QStringLiteral("Sales counter"));
        tick(rights, "ckview", 0)->click();
        tick(rights, "ckedit", 13)->click();
        fs->item(gridRow(fs, QStringLiteral("custlist")), 2)->setCheckState(Qt::Checked);
        fP->item(handorder, 2)->setCheckState(Qt::Checked);
        auto* tabs = rights->findChild<QTabWidget*>(QStringLiteral("Tab1"));
        tabs->setCurrentIndex(4);
        const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->folder());
        QVERIFY(rights->grab().save(dir + QStringLiteral("/newcompany_addons.png")));
        script.clearLog();
        clickButton(rights, "btnSave");
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(rights->mode(), int(MasterForm::View));
        const QString level = text(rights, "txtUid");
        QCOMPARE(level, QStringLiteral("SL00001"));
        auto stored = Connection::sqliteFile(dbPath);
        const auto count = [&](const QString& where, const QVariantList& params = {}) {
            return stored
                ->query(QStringLiteral("SELECT COUNT(*) AS n FROM userright WHERE ") + where,
                        params)
                .toInt(u"n");
        };
        QCOMPARE(count(QStringLiteral("slevel = ?"), {level}), 55 + 1 + 2);
        // ADMIN has every right of the programs too.
        QCOMPARE(count(QStringLiteral("slevel = 'ADMIN' AND vwr = 1 AND edr = 1")), 55 + 1 + 2);

        // The first user, an administrator: the sign-on without a password ends with it.
        auto* users = screen<mm_frmUserList>("mm_frmUserList");
        QVERIFY(users);
        script.clearLog();
        addUser(users, QStringLiteral("Ann Boss"), {}, QStringLiteral("bosspw"));
        QCOMPARE(text(users, "txtUid"), QStringLiteral("U00001"));
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral(
                     "User ID : 'U00001' is the first user of this company: signing on without a "
                     "password has ended, and this session has no rights any more. Exit the "
                     "program, start it again and sign on as 'U00001' with its password.")});
        QCOMPARE(script.log().last().icon, MsgIcon::Information);
        script.clearLog();
        clickButton(users, "btnAdd");
        QCOMPARE(refusalsCut(script.messages()), QStringList{kDenied});
        QCOMPARE(users->mode(), int(MasterForm::View));
        stored.reset();
        signOut();
    }

    // --- The administrator signs on, sees costs, and adds a clerk of the level.
    {
        Dialogs::Script script;
        QVERIFY(start(script, QStringLiteral("U00001"), QStringLiteral("BOSSPW")));
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(desk::gUserId, QStringLiteral("U00001"));
        QVERIFY(desk::gAllowCostView);
        auto* users = screen<mm_frmUserList>("mm_frmUserList");
        QVERIFY(users);
        addUser(users, QStringLiteral("Cal Clerk"), QStringLiteral("SL00001"),
                QStringLiteral("clerkpw"));
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(text(users, "txtUid"), QStringLiteral("U00002"));
        QVERIFY(screen<QWidget>("mm_frmUserRight"));
        QVERIFY(screen<QWidget>("ar_frmTermCode"));
        QVERIFY(programRight(QStringLiteral("radiolink")));
        QCOMPARE(script.messages(), QStringList());
        firstSaleSetUp(script);
        signOut();
    }

    // --- The clerk signs on: what the level grants opens, the rest is refused.
    {
        Dialogs::Script script;
        QVERIFY(start(script, QStringLiteral("u00002"), QStringLiteral("clerkpw")));
        QCOMPARE(script.messages(), QStringList());
        QCOMPARE(desk::gUserId, QStringLiteral("U00002"));
        QVERIFY(!desk::gAllowCostView);
        QVERIFY(screen<QWidget>("so_frmso"));
        QCOMPARE(script.messages(), QStringList());
        QVERIFY(!screen<QWidget>("mm_frmUserList"));
        QCOMPARE(refusalsCut(script.messages()), QStringList{kDenied});
        QVERIFY(!screen<QWidget>("ar_frmTermCode"));
        QCOMPARE(script.messages().size(), 2);
        // The programs check their own rights under the ids the level was saved with.
        QVERIFY(programRight(QStringLiteral("custlist")));
        QVERIFY(programRight(QStringLiteral("handorder")));
        QCOMPARE(script.messages().size(), 2);
        QVERIFY(!programRight(QStringLiteral("radiolink")));
        QCOMPARE(script.messages().size(), 3);
        QCOMPARE(refusalCut(script.messages().last()), kDenied);
        signOut();
    }
}

QTEST_MAIN(TestNewCompany)
#include "tst_newcompany.moc"
