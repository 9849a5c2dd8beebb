/*
 * Opens the window that applies a deposit to open invoices, for both ledgers, and checks what
 * reaches the grid, the labels and the tables. A test stores invoices and a deposit, lets openFor
 * hand their numbers to a MemoApplyForm, ticks rows in its grid and saves, cancels or voids. Under
 * the topic "PREPAY" the window enters edit mode by itself once events have run, so those tests
 * poll for the mode; under "Form1" they load the deposit with showscreen. The answer to the caller
 * travels through desk::gDialogOK and desk::gDialogText.
 */
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "base/Recordset.h"
#include "desktop/PaymentGrid.h"
#include "desktop/PrepaymentForm.h"
#include "desktop/Screens.h"
#include "desktop/ar/MemoApplyForm.h"
#include "desktop/ar/MemoApplyGrid.h"
#include "tests/desktop/AccountRecords.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The deposit and prepayment application windows: a deposit opened by the deposit window
// ("PREPAY") straight into edit mode, the ticks, the save and its refusal by the posting, the
// commands of a deposit with and without lines, the payables' own unapplied figure and invoice
// numbers, the void, and Auto Apply over many invoices.
class TestPrepayApplyForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registered();
    void openedByApplyButton();
    void commandsByLines_data();
    void commandsByLines();
    void openedByDeposit();
    void savedAnswersUnapplied();
    void aboveDepositRefused();
    void withoutOpenInvoices_data();
    void withoutOpenInvoices();
    void vendorPrepayment();
    void voided();
    void autoApplyOverMany();
    void render();

private:
    using Source = MemoApplyForm::Source;
    // Deposit D1 of C1 for 100.00; I1 (250.00 due) and I2 (40.00) open; applied: 30.00 to I1.
    void addDepositCase(bool applied) {
        // The figures are stored by hand and must agree with each other: with applied set, I1 is
        // 250 less 30 = 220, the deposit 100 less 30 = 70, and the line carries the same 30.
        Connection& db = m_fx->db();
        accountrecords::soinv(db, "I1", "INV", QDate(2026, 1, 1), 250, applied ? 220 : 250);
        accountrecords::soinv(db, "I2", "INV", QDate(2026, 1, 2), 40, 40);
        accountrecords::header(db, "arpayheader", "D1", "PRE", QDate(2026, 1, 3), 100,
                               applied ? 70 : 100,
                               {{"custname", "Name C1"}, {"paytype", "CHECK"}, {"cardno", "555"}});
        if (applied)
            accountrecords::line(db, "arpay", "D1", "D100001", "P/A", "I1", QDate(2026, 1, 4), 30);
    }
    // Plays the part of the calling window: topic and numbers are in place before show(), because
    // opening acts on them. The caller owns the result, which may not have reached edit mode yet.
    std::unique_ptr<MemoApplyForm> openFor(bool receivables, const QString& context,
                                           const QString& deposit,
                                           const QString& invoice = QString()) {
        auto f = std::make_unique<MemoApplyForm>(receivables, Source::Deposit);
        f->setLinkTopic(context);
        child<QLineEdit>(f.get(), "txtTransnum")->setText(deposit);
        child<QLineEdit>(f.get(), "txtInvNo")->setText(invoice);
        // This flag is global and outlives a window, so a yes left by an earlier test must not
        // pass for the answer of this one.
        desk::gDialogOK = false;
        f->show();
        f->activateWindow();
        // A window that does not become active only warns; the test goes on and is judged by its
        // own checks.
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("form not active");
        // Runs what showing and activating have queued, so the window has had its turn before a
        // test looks at it.
        QApplication::processEvents();
        return f;
    }
    static QString label(QWidget* f, const char* name) { return child<QLabel>(f, name)->text(); }
    // The query must name its column v, as count() below needs n; both read by that name.
    double value(const QString& sql) {
        const Recordset r = m_fx->db().query(sql);
        return r.toDouble(u"v");
    }
    int count(const QString& sql) { return m_fx->db().query(sql).toInt(u"n"); }
    // Rebuilt for each test and each data row, so register numbers such as D1 can be used again.
    // The windows are locals of the tests and are gone before cleanup() drops the connection.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPrepayApplyForm::initTestCase() {
    // A skip in initTestCase skips the whole class, so init() does not run against a server
    // either.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestPrepayApplyForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Name C1')");
    m_fx->db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Name V1')");
}

void TestPrepayApplyForm::cleanup() {
    m_fx.reset();
}

void TestPrepayApplyForm::registered() {
    for (const char* name : {"ar_frmprepayapply", "ap_frmprepayapply"})
        QVERIFY2(desk::hasScreen(QString::fromLatin1(name)), name);
}

// Goes the whole way from the deposit window: the apply button opens the second window, the save
// there closes it, and the first window must then show the new remainder, 100 less 40 = 60.
void TestPrepayApplyForm::openedByApplyButton() {
    addDepositCase(false);
    ar_frmprePay deposit;
    deposit.show();
    deposit.showscreen("D1");
    QCOMPARE(label(&deposit, "lblUnappliedAmount"), QString("100.00"));
    // The application window opened through the registry: I2 ticked and saved.
    int rows = -1;
    // Queued before the click because the window is worked while the click is still running: rows
    // is read right after it. The start value -1 stays if no window in edit mode was found, so the
    // comparison with 2 fails.
    QTimer::singleShot(0, [&rows] {
        auto* apply = qobject_cast<MemoApplyForm*>(desk::openScreen("ar_frmprepayapply"));
        if (!apply || apply->mode() != MasterForm::Edit)
            return;
        rows = apply->applyGrid()->rows();
        // Row 1 is I1 and row 2 is I2, the later invoice. The tick alone fills in its open 40.00.
        apply->applyGrid()->core()->setTicked(2, true);
        apply->btnSave_Click();
    });
    child<QPushButton>(&deposit, "btnApplyPayment")->click();
    QCOMPARE(rows, 2);
    QCOMPARE(label(&deposit, "lblUnappliedAmount"), QString("60.00"));
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay WHERE type = 'P/A' AND invno = 'I2'"), 1);
    // The edit took a lock; saving must have given it back by the time the click returns.
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
}

void TestPrepayApplyForm::commandsByLines_data() {
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("appliedTotal");
    QTest::addColumn<QString>("unapplied");
    // Zero is shown as ".00", without a leading digit.
    QTest::newRow("no line") << false << ".00"
                             << "100.00";
    QTest::newRow("with a line") << true << "30.00"
                                 << "70.00";
}

// The window is opened without a number and stays in view mode, where showscreen loads D1. The
// flag of the data row doubles as the expected state of Edit and Delete: both work on stored lines
// and are off when there are none.
void TestPrepayApplyForm::commandsByLines() {
    QFETCH(bool, applied);
    QFETCH(QString, appliedTotal);
    QFETCH(QString, unapplied);
    addDepositCase(applied);
    auto f = openFor(true, "Form1", QString());
    f->showscreen("D1");
    QCOMPARE(child<QLineEdit>(f.get(), "txtAmount")->text(), QString("100.00"));
    QCOMPARE(child<QLineEdit>(f.get(), "txtCardNo")->text(), QString("555"));
    QCOMPARE(label(f.get(), "lblCkNo"), QString("Check No. :"));
    QCOMPARE(label(f.get(), "lblAppliedAmount"), appliedTotal);
    QCOMPARE(label(f.get(), "lblUnappliedAmount"), unapplied);
    QCOMPARE(child<QPushButton>(f.get(), "btnEdit")->isEnabled(), applied);
    QCOMPARE(child<QPushButton>(f.get(), "btnDelete")->isEnabled(), applied);
    QVERIFY(child<QPushButton>(f.get(), "btnSelectDeposit")->isEnabled());
    // isHidden() tells that the button itself was hidden, whatever the state of its parents.
    QVERIFY(child<QPushButton>(f.get(), "btnAdd")->isHidden());
}

void TestPrepayApplyForm::openedByDeposit() {
    addDepositCase(false);
    auto f = openFor(true, "PREPAY", "D1");
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    MemoApplyGrid& g = *f->applyGrid();
    QCOMPARE(g.rows(), 2);
    // Auto Apply is offered because no single invoice was handed over; savedAnswersUnapplied has
    // the opposite case.
    QVERIFY(g.core()->autoApplyButton()->isEnabled());
    // While a deposit is being edited it can be neither exchanged for another nor left by Exit.
    QVERIFY(!child<QPushButton>(f.get(), "btnSelectDeposit")->isEnabled());
    QVERIFY(!child<QPushButton>(f.get(), "btnExit")->isEnabled());
    // A tick proposes the smaller of the open and the unapplied amount.
    g.core()->setTicked(2, true);
    // The deposit has 100 free and I2 has 40 open, so 40 is proposed and 60 stays free.
    QCOMPARE(g.cell(MemoApplyGrid::Applied, 2), QString("40.00"));
    g.core()->setTicked(1, true);
    // I1 has 250 open but only 60 is left of the deposit, so 60 is proposed and nothing remains.
    QCOMPARE(g.cell(MemoApplyGrid::Applied, 1), QString("60.00"));
    QCOMPARE(label(f.get(), "lblUnappliedAmount"), QString(".00"));
    // The lock is filed under arpay, the table of the lines, not under arpayheader.
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable WHERE tablename = 'arpay'"), 1);
}

void TestPrepayApplyForm::savedAnswersUnapplied() {
    addDepositCase(true);
    // From the invoice window: the stored line and the invoice just saved.
    auto f = openFor(true, "PREPAY", "D1", "I2");
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    MemoApplyGrid& g = *f->applyGrid();
    // Row 1 is the stored application to I1, row 2 the invoice handed over, which has no line yet.
    QCOMPARE(g.rows(), 2);
    QCOMPARE(g.cell(MemoApplyGrid::Invoice, 2), QString("I2"));
    QVERIFY(!g.core()->autoApplyButton()->isEnabled());
    QVERIFY(!child<QPushButton>(f.get(), "btnSelectDeposit")->isEnabled());
    // Of the 70 still free I2 takes its 40, which leaves the 30.00 checked in the answer and in
    // the header.
    g.core()->setTicked(2, true);
    f->btnSave_Click();
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString("30.00"));
    QVERIFY(!f->isVisible());
    QCOMPARE(value("SELECT balance AS v FROM soinv WHERE invno = 'I2'"), 0.0);
    QCOMPARE(value("SELECT unappliedamount AS v FROM arpayheader WHERE transnum = 'D1'"), 30.0);
    // The line stored beforehand and the new one: saving again must neither drop nor double the
    // first.
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay WHERE type = 'P/A'"), 2);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
}

void TestPrepayApplyForm::aboveDepositRefused() {
    addDepositCase(false);
    auto f = openFor(true, "PREPAY", "D1");
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    MemoApplyGrid& g = *f->applyGrid();
    // 150 is below the 250 open on I1 but above the deposit of 100, so only the limit of the
    // deposit is broken. Text put into the cell does not pass through a tick, hence the explicit
    // normalizing on the next line.
    g.grid()->setText(MemoApplyGrid::Applied, 1, "150.00");
    g.core()->NormalizeAppliedCell(MemoApplyGrid::Applied, 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    f->btnSave_Click();
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().first().contains("Update canceled"),
             qPrintable(script.messages().first()));
    // A refused save keeps the edit and the typed amount, and nothing of it stays in the tables.
    QCOMPARE(f->mode(), int(MasterForm::Edit));
    QCOMPARE(g.cell(MemoApplyGrid::Applied, 1), QString("150.00"));
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay"), 0);
    QCOMPARE(value("SELECT balance AS v FROM soinv WHERE invno = 'I1'"), 250.0);
    // Cancel gives the lock back and answers no.
    script.answer(MsgAnswer::Yes);
    // Cancel asks first; the Yes scripted above lets it go through.
    f->btnCancel_Click();
    QVERIFY(!desk::gDialogOK);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
}

void TestPrepayApplyForm::withoutOpenInvoices_data() {
    QTest::addColumn<bool>("receivables");
    QTest::addColumn<QString>("shown");
    // The customer's deposit stays in view; the vendor's window is emptied.
    QTest::newRow("customer") << true << "D1";
    QTest::newRow("vendor") << false << "";
}

// Both ledgers open on a deposit with nothing to apply it to. The window tells so, falls back to
// view mode and leaves no lock.
void TestPrepayApplyForm::withoutOpenInvoices() {
    QFETCH(bool, receivables);
    QFETCH(QString, shown);
    accountrecords::header(m_fx->db(), receivables ? "arpayheader" : "apcheck", "D1", "PRE",
                           QDate(2026, 1, 3), 100, 100,
                           {{"custno", receivables ? "C1" : "V1"}, {"paytype", "CHECK"}});
    Dialogs::Script script;
    // Scripted before the window opens, because the message comes out of the opening itself.
    script.acknowledgeOkBoxes();
    auto f = openFor(receivables, "PREPAY", "D1");
    QTRY_COMPARE(script.messages(), QStringList{"No unpaid invoice found!"});
    QCOMPARE(f->mode(), int(MasterForm::View));
    QCOMPARE(child<QLineEdit>(f.get(), "txtTransnum")->text(), shown);
    // Expected to be shown exactly when the data row names a number.
    QCOMPARE(f->recordShown(), !shown.isEmpty());
    if (!receivables)
        QCOMPARE(child<QLineEdit>(f.get(), "txtVendNo")->text(), QString());
    QCOMPARE(f->applyGrid()->rows(), 0);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
}

void TestPrepayApplyForm::vendorPrepayment() {
    Connection& db = m_fx->db();
    // P1 has no number of the vendor's own, P2 has one; the grid has to cope with both.
    for (const auto& [invno, custpo, balance] :
         {std::tuple{"P1", "", 80.0}, std::tuple{"P2", "VREF2", 50.0}})
        accountrecords::insert(db, "poinv",
                               {{"invno", invno},
                                {"custpo", custpo},
                                {"custno", "V1"},
                                {"type", "INV"},
                                {"total", balance},
                                {"balance", balance},
                                {"invdate", QDate(2026, 1, 1)}});
    // The stored unapplied figure is off: the window computes its own.
    accountrecords::header(db, "apcheck", "VP1", "PRE", QDate(2026, 1, 3), 100, 5,
                           {{"custno", "V1"}, {"custname", "Name V1"}, {"paytype", "CHECK"}});
    auto f = openFor(false, "PREPAY", "VP1");
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    MemoApplyGrid& g = *f->applyGrid();
    // 100 is the amount less its lines, of which there are none; the stored 5 is ignored.
    QCOMPARE(label(f.get(), "lblUnappliedAmount"), QString("100.00"));
    QCOMPARE(g.rows(), 2);
    // On this side the Invoice column shows custpo, empty for P1, while Register carries our own
    // invno.
    QCOMPARE(g.cell(MemoApplyGrid::Invoice, 1), QString());
    QCOMPARE(g.cell(MemoApplyGrid::Register, 1), QString("P1"));
    QCOMPARE(g.cell(MemoApplyGrid::Invoice, 2), QString("VREF2"));
    // Added by its number while listed: refused with its line.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answerInput(QStringLiteral("P2"));
    // addInvoice asks for the number in an input box, which takes the answer scripted just before.
    g.addInvoice("V1");
    // P2 is recognized by its register number although its row shows VREF2.
    QCOMPARE(script.messages(), QStringList{"Invoice No : P2 is already in the list! Line # : 2"});
    // Added by number, an invoice and a debit memo alike show the vendor's own number.
    for (const auto& [invno, type, custpo] :
         {std::tuple{"P3", "INV", "VREF3"}, std::tuple{"DM1", "D/M", "DMREF"}}) {
        // These are stored after the window has loaded, with nothing open on them, so they get
        // into the grid only by being asked for.
        accountrecords::insert(db, "poinv",
                               {{"invno", invno},
                                {"custpo", custpo},
                                {"custno", "V1"},
                                {"type", type},
                                {"total", 0.0},
                                {"balance", 0.0},
                                {"invdate", QDate(2026, 1, 2)}});
        script.answerInput(QString::fromLatin1(invno));
        g.addInvoice("V1");
        // An added invoice goes to the end, so the last row is the new one.
        QCOMPARE(g.cell(MemoApplyGrid::Invoice, g.rows()), QString::fromLatin1(custpo));
        QCOMPARE(g.cell(MemoApplyGrid::Register, g.rows()), QString::fromLatin1(invno));
    }
    QCOMPARE(g.rows(), 4);
    // Only P1 is ticked: its 80 out of 100 leaves the 20.00 answered below. The other three rows
    // stay without an application.
    g.core()->setTicked(1, true);
    script.clearLog();
    f->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{});
    QCOMPARE(count("SELECT COUNT(*) AS n FROM appay WHERE invno = 'P1' AND type = 'P/A'"), 1);
    QCOMPARE(value("SELECT balance AS v FROM poinv WHERE invno = 'P1'"), 0.0);
    QCOMPARE(desk::gDialogText, QString("20.00"));
    // Shown again: the lines are the vendor's, the void asks no posted question.
    auto shown = openFor(false, "Form1", QString());
    // A second window reads everything back from the tables, so the 20.00 does not come from the
    // state of the first.
    shown->showscreen("VP1");
    QCOMPARE(label(shown.get(), "lblUnappliedAmount"), QString("20.00"));
    QCOMPARE(shown->applyGrid()->cell(MemoApplyGrid::Invoice, 1), QString());
    script.clearLog();
    script.answer(MsgAnswer::Yes);
    shown->btnVoid_Click();
    // The list is compared whole, so a second question would fail the test.
    QCOMPARE(script.messages(), QStringList{"Void applied records ?"});
    QCOMPARE(count("SELECT COUNT(*) AS n FROM appay"), 0);
    // Taking the line away puts its 80 back on P1.
    QCOMPARE(value("SELECT balance AS v FROM poinv WHERE invno = 'P1'"), 80.0);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
}

void TestPrepayApplyForm::voided() {
    addDepositCase(true);
    auto f = openFor(true, "Form1", QString());
    f->showscreen("D1");
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    f->btnVoid_Click();
    QCOMPARE(script.messages(), QStringList{"Void applied records ?"});
    QCOMPARE(count("SELECT COUNT(*) AS n FROM arpay"), 0);
    QCOMPARE(value("SELECT balance AS v FROM soinv WHERE invno = 'I1'"), 250.0);
    // The void removes the applications and not the deposit: the header stays and has 70 plus 30 =
    // 100 free again.
    QCOMPARE(value("SELECT unappliedamount AS v FROM arpayheader WHERE transnum = 'D1'"), 100.0);
    QCOMPARE(count("SELECT COUNT(*) AS n FROM locktable"), 0);
    QVERIFY(!f->recordShown());
}

void TestPrepayApplyForm::autoApplyOverMany() {
    Connection& db = m_fx->db();
    constexpr int kInvoices = 500;
    // One transaction around all the inserts spares a commit for each of the 500.
    db.begin();
    // Numbers run from B00001 to B00500, padded so that they sort as text. Dates wrap after 300
    // days: B00001 falls on January 2 and B00300 on January 1, so order by date and order by
    // number differ.
    for (int i = 1; i <= kInvoices; ++i)
        accountrecords::soinv(db, QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')), "INV",
                              QDate(2026, 1, 1).addDays(i % 300), 10, 10);
    db.commit();
    // Enough to take every invoice: each row is applied.
    accountrecords::header(db, "arpayheader", "D1", "PRE", QDate(2026, 1, 3), 6000, 6000);
    auto f = openFor(true, "PREPAY", "D1");
    QTRY_COMPARE(f->mode(), int(MasterForm::Edit));
    MemoApplyGrid& g = *f->applyGrid();
    QCOMPARE(g.rows(), kInvoices);
    g.core()->btnAutoApply_Click();
    // 500 invoices of 10 make 5,000, below the deposit of 6,000, so the deposit does not run out
    // on the way.
    QCOMPARE(label(f.get(), "lblAppliedAmount"), QString("5,000.00"));
}

void TestPrepayApplyForm::render() {
    addDepositCase(true);
    for (bool receivables : {true, false}) {
        auto f = openFor(receivables, "Form1", QString());
        // Only the receivables have a deposit here; the payables' window is drawn empty.
        if (receivables)
            f->showscreen("D1");
        const QString path = QDir::temp().filePath(
            QStringLiteral("prepayapply-%1.png").arg(receivables ? "ar" : "ap"));
        QVERIFY(f->grab().save(path));
    }
    auto edit = openFor(true, "PREPAY", "D1");
    QTRY_COMPARE(edit->mode(), int(MasterForm::Edit));
    QVERIFY(edit->grab().save(QDir::temp().filePath("prepayapply-edit.png")));
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    // Ends the edit in the regular way, with the question answered, before the window is
    // destroyed.
    edit->btnCancel_Click();
}

// The class with Q_OBJECT is defined in this source file, so the output of moc has to be included
// after it.
QTEST_MAIN(TestPrepayApplyForm)
#include "tst_prepayapplyform.moc"
