/*
 * Drives the desktop's dialogs and main window under Qt Test and checks their place, size, text
 * limits and start-up settings. Each run of a test gets a fresh DesktopFixture. Tests that need
 * the main window first go through startLoggedIn(), which fills the fixture and signs in with a
 * scripted login, while the dialog tests build their dialog directly through makeDialog(). State
 * outside the fixture, such as the lookup settings and the desk globals, lives on in the process
 * from one test to the next.
 */
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmSelectDB.h"
#include "desktop/mm_selectCustomer.h"
#include "desktop/password.h"
#include "tests/desktop/DesktopFixture.h"

// What a new user sees first: the chooser, the login and the main window, where they are on
// the screen, at which size, and what their boxes take.
class TestFirstRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs the private slots in the order declared here. A slot ending in _data is no test
    // of its own: it supplies the rows for the slot of the same name, which then runs once per
    // row.
    void dialogsCentredAtTheirSize_data();
    void dialogsCentredAtTheirSize();
    void mainWindowOpensMaximized();
    void headingColumnHoldsItsHeadings();
    void entryBoxesHoldTheirColumns_data();
    void entryBoxesHoldTheirColumns();
    void showNameBoxHoldsTenCharacters();
    void renders();
    void startUpInstallsTheLookupSettings();

private:
    bool startLoggedIn();
    // Made in init() and dropped in cleanup(), so it is set throughout a test and nothing in it
    // carries over to the next one or to the next data row.
    std::unique_ptr<DesktopFixture> m_fx;
};

namespace {

// The available geometry leaves out space the desktop reserves, such as a task bar, so centred
// here means centred in what is left.
QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Centred within a pixel (odd differences round down).
void verifyCentred(const QWidget& w) {
    // The frame includes the title bar and borders, so it is the whole window that must be
    // centred, not just its contents. A failed check returns only from this helper: the test is
    // marked failed, but its remaining lines still run.
    const QRect frame = w.frameGeometry();
    const QPoint off = frame.center() - screenArea().center();
    QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                            .arg(w.objectName())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
}

// The caller owns the dialog. Any name other than the two tested for gives the customer selection.
std::unique_ptr<QDialog> makeDialog(const QString& name) {
    if (name == "password")
        return std::make_unique<password>();
    if (name == "mm_frmSelectDB")
        return std::make_unique<mm_frmSelectDB>();
    return std::make_unique<mm_selectCustomer>();
}

}  // namespace

// A skip here, before the first test, skips all the tests of the class.
void TestFirstRun::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestFirstRun::init() {
    m_fx = std::make_unique<DesktopFixture>();
}

// Runs after a failed check too, so an early return from a test still releases its fixture.
void TestFirstRun::cleanup() {
    m_fx.reset();
}

// Reports, company database, user and right are all in place before start(). The script is a local
// that lives until start() has returned, so the login is answered while start() runs. Callers must
// check the result before they use the window.
bool TestFirstRun::startLoggedIn() {
    // Reports of the customer module, general and custom, so both headings are listed.
    for (const QString program : {"arlist", "araged", "arcustom"})
        QFile::copy(QString(FAKE_REPORTS_DIR) + "/" + program,
                    m_fx->reportsFolder() + "/" + program);
    m_fx->useCompanyDatabase();
    m_fx->addUser("JANE", "ADMIN", "SECRET");
    m_fx->addRight("ADMIN", "90", "Allow Cost View", 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.onForm("password", typeLogin("JANE", "SECRET"));
    return m_fx->start();
}

void TestFirstRun::dialogsCentredAtTheirSize_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("login") << "password";
    QTest::newRow("company database chooser") << "mm_frmSelectDB";
}

void TestFirstRun::dialogsCentredAtTheirSize() {
    QFETCH(QString, form);
    std::unique_ptr<QDialog> d = makeDialog(form);
    d->show();
    // Position and frame are settled only once the window system has shown the window, so
    // measuring waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    verifyCentred(*d);
    // Nothing of it cut off.
    QVERIFY(d->width() >= d->minimumSizeHint().width());
    QVERIFY(d->height() >= d->minimumSizeHint().height());
    d->hide();
}

void TestFirstRun::mainWindowOpensMaximized() {
    QVERIFY(startLoggedIn());
    QVERIFY(QTest::qWaitForWindowExposed(m_fx->window.get()));
    // Nothing saved yet: maximized, so that the menus show unfolded, over a restored place of
    // 9600 x 7500 twips in the middle of the screen.
    QVERIFY(m_fx->window->isMaximized());
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, so 9600 x 7500 twips make 640 x 500
    // pixels.
    QCOMPARE(m_fx->window->normalGeometry().size(), QSize(640, 500));
    const QPoint off = m_fx->window->normalGeometry().center() - screenArea().center();
    // normalGeometry() leaves out the frame, so a title bar can push the centre of the contents
    // down by half its height; the vertical limit is wider to allow for that.
    QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 25,
             qPrintable(QStringLiteral("restored place off by %1,%2").arg(off.x()).arg(off.y())));
    // If the contents needed more than this, the window could not shrink to its restored size.
    const QSize least = m_fx->window->minimumSizeHint();
    QVERIFY2(least.width() <= 640 && least.height() <= 500,
             qPrintable(QStringLiteral("needs %1x%2").arg(least.width()).arg(least.height())));
}

void TestFirstRun::headingColumnHoldsItsHeadings() {
    QVERIFY(startLoggedIn());
    QVERIFY(QTest::qWaitForWindowExposed(m_fx->window.get()));
    auto* vp = m_fx->window->findChild<QTableWidget*>("vp");
    QVERIFY(vp);
    m_fx->window->showModule("AR");
    // Makes sure the custom heading is really listed, second row from the end, before the widths
    // are measured; its leading space is part of the text.
    QCOMPARE(vp->item(vp->rowCount() - 2, 2)->text(), " A/R Report(Custom)");
    for (const QString key : {"AR", "SO", "IN", "AP", "PO", "BA", "SY"}) {
        m_fx->window->showModule(key);
        for (int r = 0; r < vp->rowCount(); ++r) {
            const QTableWidgetItem* cell = vp->item(r, 2);
            if (!cell || cell->text().isEmpty())
                continue;
            const int needed = QFontMetrics(cell->font()).horizontalAdvance(cell->text());
            // Counts only the part of the cell inside the viewport. A cell from 30 to 229 in a
            // viewport 180 wide has min(229, 180) - max(30, 0) = 150 pixels for its text.
            const int has = qMin(vp->visualItemRect(cell).right(), vp->viewport()->width()) -
                            qMax(vp->visualItemRect(cell).left(), 0);
            QVERIFY2(has >= needed, qPrintable(QStringLiteral("%1: \"%2\" needs %3, has %4")
                                                   .arg(key, cell->text())
                                                   .arg(needed)
                                                   .arg(has)));
        }
    }
}

void TestFirstRun::entryBoxesHoldTheirColumns_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("width");
    QTest::newRow("login: user id") << "password"
                                    << "Text1" << 10;
    QTest::newRow("login: password") << "password"
                                     << "Text2" << 10;
    QTest::newRow("customer selection: number") << "mm_selectCustomer"
                                                << "tbox_0" << 20;
    QTest::newRow("customer selection: name") << "mm_selectCustomer"
                                              << "tbox_1" << 50;
    QTest::newRow("customer selection: telephone") << "mm_selectCustomer"
                                                   << "tbox_2" << 20;
    QTest::newRow("customer selection: invoice") << "mm_selectCustomer"
                                                 << "tbox_3" << 20;
    QTest::newRow("customer selection: address") << "mm_selectCustomer"
                                                 << "tbox_4" << 50;
    QTest::newRow("customer selection: zip code") << "mm_selectCustomer"
                                                  << "tbox_5" << 15;
}

void TestFirstRun::entryBoxesHoldTheirColumns() {
    QFETCH(QString, form);
    QFETCH(QString, box);
    QFETCH(int, width);
    std::unique_ptr<QDialog> d = makeDialog(form);
    auto* edit = d->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    edit->setEnabled(true);  // the customer selection's further boxes are off at first
    QCOMPARE(edit->maxLength(), width);
    edit->setFocus();
    // Types five characters too many: a box for 10 gets 15 and must keep 10. The letters must be
    // accepted by the number, telephone and zip code boxes as well.
    QTest::keyClicks(edit, QString(width + 5, u'A'));
    QCOMPARE(edit->text().size(), width);
}

void TestFirstRun::showNameBoxHoldsTenCharacters() {
    QVERIFY(startLoggedIn());
    Dialogs::Script script;
    // The answer has 14 characters, so the name stored at the end shows the cut to the first 10.
    script.answerInput("EXPO2027SUMMER");
    m_fx->window->tradeShowCommand(2);
    const QList<Dialogs::Call> inputs = script.calls(Dialogs::CallKind::Input);
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(inputs.at(0).maxLength, 10);
    QCOMPARE(desk::gShowName, QString("EXPO2027SU"));
}

void TestFirstRun::renders() {
    // The login, the chooser and the main window drawn as a user sees them; the images stay in
    // LEDGER_RENDER_DIR when it is set, for a look.
    QTemporaryDir temp;
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : temp.path();
    for (const QString form : {"password", "mm_frmSelectDB", "mm_selectCustomer"}) {
        std::unique_ptr<QDialog> d = makeDialog(form);
        // Only a dialog that has this label gets the text; for the others findChild() returns
        // null.
        if (auto* location = d->findChild<QLabel*>("lblDataLocation"))
            location->setText("Data : " + m_fx->db.dataSource());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QVERIFY(d->grab().save(dir + "/" + form + ".png"));
        d->hide();
    }
    QVERIFY(startLoggedIn());
    for (const QString key : {"AR", "SY"}) {
        m_fx->window->showModule(key);
        // Lets the events pending after the module change run before the picture is taken.
        QCoreApplication::processEvents();
        QVERIFY(m_fx->window->grab().save(dir + "/mm_frmmain_" + key + ".png"));
    }
}

// The desktop's lookups add and view through its screens and write its result globals: the
// start-up installs them once.
void TestFirstRun::startUpInstallsTheLookupSettings() {
    // The settings are static and may still be there from an earlier test's start; emptied first,
    // they can only come from the start below.
    lookup::mm_lookup::setProgram({});
    QVERIFY(!lookup::mm_lookup::program().dispatcher);
    QVERIFY(startLoggedIn());
    const lookup::LookupProgram& p = lookup::mm_lookup::program();
    QVERIFY(p.dispatcher);
    QVERIFY(p.sortDialog);
    // Compares addresses, not values: the lookups must write straight into the desktop's own
    // globals.
    QCOMPARE(p.dialogOK, &desk::gDialogOK);
    QCOMPARE(p.dialogText, &desk::gDialogText);
    QCOMPARE(p.searchOpen, &desk::gSearchOpen);
}

QTEST_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
