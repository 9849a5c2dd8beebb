/*
 * Drives the opening balance form for customers and vendors through its own handlers, then checks
 * the list, the message boxes and the rows the save leaves in soinv and poinv. A test first puts
 * any stored invoices into the fixture's database, because the form loads its list on
 * Form_Activate. It then creates a Dialogs::Script to answer and log the boxes, fills the entry
 * boxes, accepts the line with btnOK_Click and posts the lot with btnSave_Click. Tests about focus
 * or keys need a shown, active window; the others call the handlers on a form that is not shown.
 */
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/Recordset.h"
#include "desktop/ar/BeginningBalanceForm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

// The customer and vendor opening balances: the list, the line checks, the due date, the lines
// Save sends and what the posting makes of them, the refusals, and the read-only state after a
// save.
class TestBegBal : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these three by name: initTestCase runs once, while init and cleanup run around
    // each test function and again around each of its data rows. A slot ending in _data supplies
    // the rows for the slot of the same name, so the two must be renamed together.
    void initTestCase();
    void init();
    void cleanup();

    void numberedByTheServer();
    void acceptChecks_data();
    void acceptChecks();
    void unknownParty_data();
    void unknownParty();
    void dueDate_data();
    void dueDate();
    void changedSavedLine_data();
    void changedSavedLine();
    void zeroLineDeleted();
    void savedLineKeepsItsNumber();
    void deleteLine();
    void nothingChangedNothingSent();
    void refusalKeepsLines();
    void tabFromBalanceAccepts();
    void amountEdges_data();
    void amountEdges();
    void releaseLoadsTheActiveLine();
    void partyBoxLeft_data();
    void partyBoxLeft();
    void manyInvoices();
    void render();

private:
    // The window is not shown here, so Form_Activate is called by hand to load the list. Tests
    // that look at the focus need shown() or their own show and activate steps instead.
    std::unique_ptr<BeginningBalanceForm> open(bool customers) {
        auto f = std::make_unique<BeginningBalanceForm>(customers);
        f->Form_Activate();
        return f;
    }
    static QLineEdit* box(BeginningBalanceForm* f, const char* name) {
        return child<QLineEdit>(f, name);
    }
    // Enters one line as a user would and accepts it. The invoice "Auto" stands for a ticked
    // Check1 with an empty number box, and any other value, the empty one included, leaves the box
    // unticked. The name is built as "Name " plus the number, which matches the names init()
    // stores. The line may still be refused, so callers check the row count or the messages.
    static void type(BeginningBalanceForm* f, const QString& party, const QString& invoice,
                     const QString& date, const QString& terms, const QString& balance,
                     const QString& total) {
        box(f, "txtCustNo")->setText(party);
        box(f, "txtCustName")->setText(party.isEmpty() ? QString() : "Name " + party);
        child<QCheckBox>(f, "Check1")->setChecked(invoice == "Auto");
        // setChecked does not emit clicked(), so the handler is called directly. It runs before
        // the number is set, so the number typed below is what the accept finds.
        f->Check1_Click();
        box(f, "txtInvoiceNo")->setText(invoice == "Auto" ? QString() : invoice);
        box(f, "TxtInvDate")->setText(date);
        box(f, "txtTerms")->setText(terms);
        box(f, "txtBalance")->setText(balance);
        box(f, "txtTotal")->setText(total);
        f->btnOK_Click();
    }
    // A stored opening invoice as an earlier save left it, with what was paid since.
    void addOpening(bool customers, const QString& invno, double total, double openBefore,
                    double balanceNow, int stamp) {
        QVariantList values{invno, "C1",  "Name C1",  QDate(2026, 1, 5),
                            total, total, balanceNow, stamp};
        // The customer row records what was paid before the opening as amtpaid: a total of 1000
        // with openBefore 800 gives 200. Payments made since show only as the gap between
        // openBefore and balanceNow. The vendor row has no such column, so openBefore has no
        // effect there.
        if (customers)
            m_fx->db().execute(
                "INSERT INTO soinv (invno, custno, badressname, invdate, duedate, total, amount, "
                "balance, versionstamp, amtpaid, type, arinvflag, terms, Memo) VALUES (?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, 'INV', 2, 'NT', 'Beginning Balance Invoice')",
                {invno, "C1", "Name C1", QDate(2026, 1, 5), QDate(2026, 1, 5), total, total,
                 balanceNow, stamp, total - openBefore});
        else
            m_fx->db().execute(
                "INSERT INTO poinv (invno, custno, badressname, invdate, duedate, total, amount, "
                "balance, versionstamp, type, apinvflag, terms, Memo) VALUES (?, ?, ?, ?, ?, ?, "
                "?, ?, ?, 'INV', 2, 'NT', 'Beginning Balance Invoice')",
                {invno, "V1", "Name V1", QDate(2026, 1, 5), QDate(2026, 1, 5), total, total,
                 balanceNow, stamp});
    }
    // A table name cannot be bound as a parameter, so it is joined into the text while the number
    // is bound. With no matching invoice the recordset is at eof, which the deletion tests rely
    // on.
    Recordset row(const QString& table, const QString& invno) {
        return m_fx->db().query("SELECT * FROM " + table + " WHERE invno = ?", {invno});
    }
    int count(const QString& table) {
        return m_fx->db().query("SELECT COUNT(*) AS n FROM " + table).toInt(u"n");
    }
    // A shown, active form with its list loaded.
    std::unique_ptr<BeginningBalanceForm> shown(bool customers) {
        // QVERIFY leaves the function with a bare return, which does not compile where a pointer
        // is returned. A window that fails to become active therefore gives a warning here, and
        // the focus checks in the calling test fail later.
        auto f = std::make_unique<BeginningBalanceForm>(customers);
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f.get()))
            qWarning("the form did not become active");
        f->Form_Activate();
        return f;
    }
    // Owns the database that the forms read and write, and lives for one test run or one data row.
    // Forms are locals of the test function, so they are destroyed before cleanup() releases it.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip in initTestCase skips the whole class, so no test runs its inserts and deletes against a
// server.
void TestBegBal::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The customers C1 and C2 and the vendor V1 share no number. partyBoxLeft needs this: a number
// known to one ledger must be unknown to the other.
void TestBegBal::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    for (const char* c : {"C1", "C2"})
        m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES (?, ?)",
                           {QString(c), "Name " + QString(c)});
    m_fx->db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Name V1')");
    // The one terms code with days. Codes such as NT and ZZZ have no row here, and lines that use
    // them are still accepted.
    m_fx->db().execute("INSERT INTO terms (uid, uname, tdays) VALUES ('NET30', 'Net 30', 30)");
}

// Qt Test also calls this after a failed test, so the next one starts from a new fixture.
void TestBegBal::cleanup() {
    m_fx.reset();
}

// Saves two automatic lines around one with a typed number. The automatic ones become BB-0000001
// and BB-0000002, so X1 between them uses up no number.
void TestBegBal::numberedByTheServer() {
    Dialogs::Script script;
    auto f = open(true);
    QCOMPARE(f->lastStamp(), 0);
    type(f.get(), "C1", "Auto", "01/10/2026", "NET30", "80", "100");
    type(f.get(), "C1", "X1", "01/11/2026", "NET30", "50", "50");
    type(f.get(), "C2", "Auto", "01/12/2026", "NET30", "30", "45");
    QCOMPARE(f->grid()->maxRows(), 3);
    QCOMPARE(f->grid()->getText(3, 1), QString("Auto No."));
    // NET30 was typed, yet the list holds NT. A line with a typed number keeps its own terms, as
    // dueDate shows.
    QCOMPARE(f->grid()->getText(6, 1), QString("NT"));  // the automatic line's terms
    f->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(f->mode(), 0);
    // The amount paid is the total less the opening balance: 100 - 80 = 20, 50 - 50 = 0 and 45 -
    // 30 = 15. X1 carries stamp 1 like the line before it, and only the second automatic number
    // moves the stamp to 2.
    const struct {
        const char* invno;
        double balance, amtpaid;
        qint64 stamp;
    } expected[] = {{"BB-0000001", 80, 20, 1}, {"X1", 50, 0, 1}, {"BB-0000002", 30, 15, 2}};
    for (const auto& e : expected) {
        const Recordset r = row("soinv", e.invno);
        // Stops the test before a missing row is read, and names the invoice in the failure.
        QVERIFY2(!r.eof(), e.invno);
        QCOMPARE(r.text(u"Memo"), QString("Beginning Balance Invoice"));
        QCOMPARE(r.toDouble(u"balance"), e.balance);
        QCOMPARE(r.toDouble(u"amtpaid"), e.amtpaid);
        QCOMPARE(r.toInt(u"versionstamp"), e.stamp);
        QCOMPARE(r.toInt(u"arinvflag"), 2);
    }
    // Read-only after the save.
    QVERIFY(!child<QPushButton>(f.get(), "btnSave")->isEnabled());
    QVERIFY(!child<QPushButton>(f.get(), "btnOK")->isEnabled());
    QVERIFY(!child<QPushButton>(f.get(), "btnRemove")->isEnabled());
    QVERIFY(child<QPushButton>(f.get(), "btnExit")->isEnabled());
}

// Each row fills the boxes ahead of the one under test with good values and leaves the later ones
// empty. The expected message thus also fixes the order of the checks: number, date, terms,
// balance, total.
void TestBegBal::acceptChecks_data() {
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("number") << ""
                            << ""
                            << ""
                            << ""
                            << ""
                            << "Invoice No. is required!"
                            << "txtInvoiceNo";
    QTest::newRow("date") << "A1"
                          << "13/45/2026"
                          << ""
                          << ""
                          << ""
                          << "Invoice Date is required!"
                          << "TxtInvDate";
    // A single space counts as no terms.
    QTest::newRow("terms") << "A1"
                           << "01/10/2026"
                           << " "
                           << ""
                           << ""
                           << "Invoice Terms is required!"
                           << "txtTerms";
    // Text that is not a number is reported as a missing balance, in the same words as the other
    // required fields.
    QTest::newRow("balance") << "A1"
                             << "01/10/2026"
                             << "NT"
                             << "x"
                             << ""
                             << "Invoice Balance is required!"
                             << "txtBalance";
    QTest::newRow("total") << "A1"
                           << "01/10/2026"
                           << "NT"
                           << "5"
                           << ""
                           << "Invoice Total is required!"
                           << "txtTotal";
}

// Comparing with a list of exactly one message proves that the first failed check ends the accept.
// The window must be active, because focusWidget() is null otherwise and the test would crash on
// objectName().
void TestBegBal::acceptChecks() {
    QFETCH(QString, invoice);
    QFETCH(QString, date);
    QFETCH(QString, terms);
    QFETCH(QString, balance);
    QFETCH(QString, total);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = std::make_unique<BeginningBalanceForm>(true);
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Form_Activate();
    type(form.get(), "C1", invoice, date, terms, balance, total);
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(script.calls(Dialogs::CallKind::Message).first().title, QString("Quillory Dorsk"));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(form->grid()->maxRows(), 0);
}

// The two ledgers word the message differently, down to the full stop after "No", so each has its
// own text.
void TestBegBal::unknownParty_data() {
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("message");
    QTest::newRow("customer") << true << "Customer No : ZZ not found!";
    QTest::newRow("vendor") << false << "Vendor No. : ZZ not found!";
}

// The other boxes hold good values, so the party is the one thing that can be refused. The typed
// name "Name ZZ" does not rescue an unknown number.
void TestBegBal::unknownParty() {
    QFETCH(bool, customers);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto f = open(customers);
    type(f.get(), "ZZ", "A1", "01/10/2026", "NT", "5", "5");
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(f->grid()->maxRows(), 0);
    // Both boxes empty: nothing happens and nothing is said.
    script.clearLog();
    // type() leaves the name empty when the number is empty. The log was cleared first, since the
    // refusal above would still be in it.
    type(f.get(), "", "A1", "01/10/2026", "NT", "5", "5");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(f->grid()->maxRows(), 0);
}

// Thirty days from 01/10/2026 takes 21 days to reach January 31 and 9 more to reach 02/09/2026.
// The lower-case code must still find NET30. An unknown code adds no days, so the due date equals
// the invoice date.
void TestBegBal::dueDate_data() {
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QString>("due");
    QTest::newRow("30 days") << "net30"
                             << "02/09/2026";
    QTest::newRow("unknown code") << "ZZZ"
                                  << "01/10/2026";
}

void TestBegBal::dueDate() {
    QFETCH(QString, terms);
    QFETCH(QString, due);
    Dialogs::Script script;
    auto f = open(true);
    type(f.get(), "C1", "A1", "01/10/2026", terms, "5", "5");
    QCOMPARE(f->grid()->getText(5, 1), due);
    QCOMPARE(f->grid()->getText(6, 1), terms.toUpper());
    // Reads the batch without saving, which shows that the dates leave the form as real dates with
    // the month and day in the right order.
    const Recordset sent = f->changedLines();
    QCOMPARE(sent.date(u"duedate"), QDate::fromString(due, "MM/dd/yyyy"));
    QCOMPARE(sent.date(u"invdate"), QDate(2026, 1, 10));
}

// Payments made since the opening must survive a change. For the customer, 800 - 700 = 100 was
// paid since, so a new opening balance of 600 is stored as 500, and amtpaid becomes 1000 - 600 =
// 400. For the vendor, 500 - 400 = 100 was paid since, so 400 is stored as 300 with a total of
// 400. The vendor's empty new total and its amtpaid of 0 are placeholders that the test does not
// use.
void TestBegBal::changedSavedLine_data() {
    QTest::addColumn<bool>("customers");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("openBefore");
    QTest::addColumn<double>("balanceNow");
    QTest::addColumn<QString>("newBalance");
    QTest::addColumn<QString>("newTotal");
    QTest::addColumn<double>("storedBalance");
    QTest::addColumn<double>("storedTotal");
    QTest::addColumn<double>("amtpaid");
    // 1000.00 of which 200.00 was paid before the opening and 100.00 since.
    QTest::newRow("customer") << true << 1000.0 << 800.0 << 700.0 << "600"
                              << "1000" << 500.0 << 1000.0 << 400.0;
    // 500.00 with 100.00 paid since.
    QTest::newRow("vendor") << false << 500.0 << 500.0 << 400.0 << "400"
                            << "" << 300.0 << 400.0 << 0.0;
}

void TestBegBal::changedSavedLine() {
    QFETCH(bool, customers);
    QFETCH(double, total);
    QFETCH(double, openBefore);
    QFETCH(double, balanceNow);
    QFETCH(QString, newBalance);
    QFETCH(QString, newTotal);
    QFETCH(double, storedBalance);
    QFETCH(double, storedTotal);
    QFETCH(double, amtpaid);
    addOpening(customers, "BB-0000007", total, openBefore, balanceNow, 7);
    Dialogs::Script script;
    auto f = open(customers);
    // The form picks up the stamp of the stored line when it loads; with an empty table it is 0,
    // as numberedByTheServer checks.
    QCOMPARE(f->lastStamp(), 7);
    grid::SpreadGrid& g = *f->grid();
    QCOMPARE(g.maxRows(), 1);
    // A loaded line shows a two-digit year, while the due date of a typed line has four digits.
    QCOMPARE(g.getText(4, 1), QString("01/05/26"));
    // The list shows the opening position; the vendor's both columns its total.
    QCOMPARE(Module1::toNumber(g.getText(7, 1)), openBefore);
    QCOMPARE(Module1::toNumber(g.getText(8, 1)), total);
    // The arguments are column, then row, as in getText. The click loads the line into the boxes,
    // and the next accept then changes that line.
    f->fGrid_Click(7, 1);
    QVERIFY(box(f.get(), "txtCustNo")->isReadOnly());
    QVERIFY(!box(f.get(), "txtCustName")->isEnabled());
    box(f.get(), "txtBalance")->setText(newBalance);
    // The vendor's total follows the balance, so it is not typed.
    if (customers)
        box(f.get(), "txtTotal")->setText(newTotal);
    f->btnOK_Click();
    // Still one row: the accept wrote back to the loaded line and did not append a second one.
    // Column 10 marks it as changed.
    QCOMPARE(g.maxRows(), 1);
    QCOMPARE(g.getText(10, 1), QString("Y"));
    f->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    const Recordset r = row(customers ? "soinv" : "poinv", "BB-0000007");
    QCOMPARE(r.toDouble(u"balance"), storedBalance);
    QCOMPARE(r.toDouble(u"total"), storedTotal);
    if (customers)
        QCOMPARE(r.toDouble(u"amtpaid"), amtpaid);
}

// Setting both amounts to zero is how a saved line is removed, since the remove button refuses it;
// see deleteLine. The row goes from the table at Save.
void TestBegBal::zeroLineDeleted() {
    addOpening(true, "BB-0000001", 300, 300, 300, 1);
    Dialogs::Script script;
    auto f = open(true);
    f->fGrid_Click(7, 1);
    box(f.get(), "txtBalance")->setText("0");
    box(f.get(), "txtTotal")->setText("0");
    f->btnOK_Click();
    f->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QVERIFY(row("soinv", "BB-0000001").eof());
}

// The automatic box is ticked before a saved line is loaded. Loading must lock both the box and
// the number, or the accept would replace BB-0000001 with "Auto No.".
void TestBegBal::savedLineKeepsItsNumber() {
    addOpening(true, "BB-0000001", 300, 300, 300, 1);
    Dialogs::Script script;
    auto f = open(true);
    auto* check = child<QCheckBox>(f.get(), "Check1");
    check->setChecked(true);
    f->Check1_Click();
    f->fGrid_Click(3, 1);
    QVERIFY(box(f.get(), "txtInvoiceNo")->isReadOnly());
    QVERIFY(!check->isEnabled());
    box(f.get(), "txtBalance")->setText("250");
    box(f.get(), "txtTotal")->setText("300");
    f->btnOK_Click();
    QCOMPARE(f->grid()->getText(3, 1), QString("BB-0000001"));
    // A new line afterwards takes the automatic number again.
    QVERIFY(check->isEnabled());
    QVERIFY(!box(f.get(), "txtInvoiceNo")->isEnabled());
    f->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    // Nothing was paid since the opening, so the stored balance is exactly the 250 typed.
    QCOMPARE(row("soinv", "BB-0000001").toDouble(u"balance"), 250.0);
}

// Row 1 is the saved invoice and row 2 the new one. The button works on the list's active cell, so
// setActiveCell picks the line without loading it into the boxes.
void TestBegBal::deleteLine() {
    addOpening(true, "BB-0000001", 300, 300, 300, 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto f = open(true);
    type(f.get(), "C1", "N1", "01/10/2026", "NT", "5", "5");
    grid::SpreadGrid& g = *f->grid();
    g.setActiveCell(1, 1);
    f->btnRemove_Click();
    QCOMPARE(script.messages(),
             QStringList{"Cannot delete saved Beginning Balance Invoices ! To delete saved "
                         "Beginning Balance Invoice, change the Balance and Total Amount to 0 "
                         "(zero) !"});
    QCOMPARE(g.maxRows(), 2);
    script.clearLog();
    // The answer has to be in place before the click, because the question is asked while the
    // handler runs.
    script.answer(MsgAnswer::Yes);
    g.setActiveCell(1, 2);
    f->btnRemove_Click();
    const Dialogs::Call asked = script.calls(Dialogs::CallKind::Message).first();
    QCOMPARE(asked.text, QString("Delete Current Row :2 ?"));
    QCOMPARE(asked.title, QString("Confirm Delete"));
    // With No as the default, a stray Enter does not delete the line.
    QCOMPARE(asked.defaultAnswer, MsgAnswer::No);
    QCOMPARE(g.maxRows(), 1);
}

// A loaded but untouched list gives an empty batch, and Save then ends without a box and leaves
// the form in mode 1, where numberedByTheServer ends in mode 0.
void TestBegBal::nothingChangedNothingSent() {
    addOpening(true, "BB-0000001", 300, 300, 300, 1);
    // Every box would fail the script: the posting's answer to an empty batch included.
    Dialogs::Script script;
    auto f = open(true);
    QCOMPARE(f->changedLines().recordCount(), 0);
    f->btnSave_Click();
    QCOMPARE(script.log().size(), 0);
    QCOMPARE(f->mode(), 1);
    // An empty list says so.
    m_fx->db().execute("DELETE FROM soinv");
    script.acknowledgeOkBoxes();
    // A second form is needed because the first one loaded its list before the delete.
    auto empty = open(true);
    empty->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{"Customer Beginning Balance Entry is empty!"});
}

// The batch holds a new line, N1, and a change to an invoice that no longer exists. One refused
// line cancels them all, so N1 must not be stored either. The form keeps both lines and leaves
// Save enabled, so nothing has to be typed again.
void TestBegBal::refusalKeepsLines() {
    addOpening(true, "BB-0000001", 300, 300, 300, 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto f = open(true);
    type(f.get(), "C1", "N1", "01/10/2026", "NT", "5", "5");
    f->fGrid_Click(7, 1);
    box(f.get(), "txtBalance")->setText("200");
    box(f.get(), "txtTotal")->setText("300");
    f->btnOK_Click();
    // Deleted elsewhere in the meantime.
    m_fx->db().execute("DELETE FROM soinv WHERE invno = 'BB-0000001'");
    f->btnSave_Click();
    QCOMPARE(script.messages(),
             QStringList{"Error : Beginning Balance Invoice No. : BB-0000001 not found ! Update "
                         "canceled !"});
    QCOMPARE(f->mode(), 1);
    QCOMPARE(f->grid()->maxRows(), 2);
    QVERIFY(row("soinv", "N1").eof());
    QVERIFY(child<QPushButton>(f.get(), "btnSave")->isEnabled());
}

// The date and terms boxes are not touched, so the line is accepted with what the form put there.
// Return moves on from the balance, and the accept follows without a call to btnOK_Click.
void TestBegBal::tabFromBalanceAccepts() {
    Dialogs::Script script;
    auto f = std::make_unique<BeginningBalanceForm>(false);
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->Form_Activate();
    box(f.get(), "txtCustNo")->setText("V1");
    box(f.get(), "txtCustName")->setText("Name V1");
    box(f.get(), "txtInvoiceNo")->setText("VI-1");
    box(f.get(), "txtBalance")->setFocus();
    box(f.get(), "txtBalance")->setText("75");
    QTest::keyClick(box(f.get(), "txtBalance"), Qt::Key_Return);
    // The accept may follow from queued focus events, so the check runs the event loop until the
    // row appears or the time is up.
    QTRY_COMPARE(f->grid()->maxRows(), 1);
    QCOMPARE(f->grid()->getText(7, 1), QString("75"));
    // One amount was typed, and the vendor line takes it as the total too.
    QCOMPARE(f->grid()->getText(8, 1), QString("75"));
    QCOMPARE(QApplication::focusWidget(), box(f.get(), "txtCustNo"));
    // The number stays in the box but selected, so typing the next one replaces it.
    QCOMPARE(box(f.get(), "txtCustNo")->selectedText(), QString("V1"));
}

// An arrow key leaves an amount box only from the edge of its text: Left at position 0, Right at
// the end. The rows also check that the move does not reload the line and lose the 600 typed over
// the stored 800.
void TestBegBal::amountEdges_data() {
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("entry");  // "loaded": row 1 in the boxes; "empty"; "typed"
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("caret");  // -1: at the end
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("lineNo");  // the "#" box afterwards
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("rows");
    // A changed saved line keeps what was typed.
    QTest::newRow("loaded, Left in balance") << true << "loaded"
                                             << "txtBalance" << int(Qt::Key_Left) << 0 << "txtTerms"
                                             << "1"
                                             << "600" << 1;
    QTest::newRow("loaded, Left in total") << true << "loaded"
                                           << "txtTotal" << int(Qt::Key_Left) << 0 << "txtBalance"
                                           << "1"
                                           << "600" << 1;
    QTest::newRow("loaded, Right in balance")
        << true << "loaded"
        << "txtBalance" << int(Qt::Key_Right) << -1 << "txtTotal"
        << "1"
        << "600" << 1;
    // Inside the text, or Right in the total box: the caret moves as usual.
    QTest::newRow("Left inside the text") << true << "loaded"
                                          << "txtBalance" << int(Qt::Key_Left) << 2 << "txtBalance"
                                          << "1"
                                          << "600" << 1;
    QTest::newRow("Right in total") << true << "loaded"
                                    << "txtTotal" << int(Qt::Key_Right) << -1 << "txtTotal"
                                    << "1"
                                    << "600" << 1;
    // An empty entry takes the list's active line; a typed new line stays.
    QTest::newRow("empty, Left in balance") << true << "empty"
                                            << "txtBalance" << int(Qt::Key_Left) << 0 << "txtTerms"
                                            << "1"
                                            << "800.00" << 1;
    // The line number stays empty because the typed line is not in the list yet. The row count of
    // 1 is the stored invoice alone.
    QTest::newRow("typed, Left in balance") << true << "typed"
                                            << "txtBalance" << int(Qt::Key_Left) << 0 << "txtTerms"
                                            << ""
                                            << "600" << 1;
    // The vendor's next field after the balance is OK, which accepts the line.
    QTest::newRow("vendor, Right in balance")
        << false << "typed"
        << "txtBalance" << int(Qt::Key_Right) << -1 << "txtCustNo"
        << ""
        << "" << 2;
}

void TestBegBal::amountEdges() {
    QFETCH(bool, customers);
    QFETCH(QString, entry);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, caret);
    QFETCH(QString, focus);
    QFETCH(QString, lineNo);
    QFETCH(QString, balance);
    QFETCH(int, rows);
    // The total is 1000 and the opening balance 800, so a reloaded line shows 800.00 and a kept
    // entry shows 600.
    addOpening(customers, "BB-0000001", 1000, 800, 800, 1);
    Dialogs::Script script;
    auto f = shown(customers);
    // This is the line an empty entry picks up. For "empty" neither branch below runs, and the
    // boxes stay as the form left them.
    f->grid()->setActiveCell(1, 1);
    if (entry == "loaded") {
        f->fGrid_Click(7, 1);
        box(f.get(), "txtBalance")->setText("600");
    } else if (entry == "typed") {
        box(f.get(), "txtCustNo")->setText(customers ? "C1" : "V1");
        box(f.get(), "txtCustName")->setText(customers ? "Name C1" : "Name V1");
        box(f.get(), "txtInvoiceNo")->setText("N1");
        box(f.get(), "txtBalance")->setText("600");
    }
    QLineEdit* b = box(f.get(), qPrintable(from));
    b->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), b);
    // With a selection, an arrow key would first collapse it and not act from the caret, so it is
    // dropped before the caret is placed. A caret of -1 becomes the text length, 3 for "600".
    b->deselect();
    b->setCursorPosition(caret < 0 ? int(b->text().size()) : caret);
    QTest::keyClick(b, Qt::Key(key));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(box(f.get(), "txtLineNo")->text(), lineNo);
    QCOMPARE(box(f.get(), "txtBalance")->text(), balance);
    QCOMPARE(f->grid()->maxRows(), rows);
    QCOMPARE(script.messages(), QStringList());
}

// A press dragged from the loaded line to another loads the line under the release; the list
// shows its active line in the row colours while it has the focus.
void TestBegBal::releaseLoadsTheActiveLine() {
    // The opening balances differ, 300 and 400, so the balance box tells which line was loaded.
    addOpening(true, "BB-0000001", 300, 300, 300, 1);
    addOpening(true, "BB-0000002", 500, 400, 400, 2);
    Dialogs::Script script;
    auto f = shown(true);
    grid::SpreadGrid& g = *f->grid();
    QVERIFY(g.focusLook());
    f->fGrid_Click(7, 1);
    QCOMPARE(QApplication::focusWidget(), box(f.get(), "txtBalance"));
    QVERIFY(!g.rowHighlightShown());
    // The press went down on line 1 and the drag made line 2 active.
    g.setActiveCell(7, 2);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {},
                        g.visualRect(g.sheet().index(1, 6)).center());
    QCOMPARE(box(f.get(), "txtLineNo")->text(), QString("2"));
    QCOMPARE(box(f.get(), "txtInvoiceNo")->text(), QString("BB-0000002"));
    QCOMPARE(Module1::toNumber(box(f.get(), "txtBalance")->text()), 400.0);
    // As a click on the active cell: the balance column's box takes the focus.
    QTRY_COMPARE(QApplication::focusWidget(), box(f.get(), "txtBalance"));
    // A release on the loaded line itself changes nothing.
    box(f.get(), "txtBalance")->setText("450");
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {},
                        g.visualRect(g.sheet().index(1, 6)).center());
    QCOMPARE(box(f.get(), "txtBalance")->text(), QString("450"));
    // A click in the number column leaves the focus in the list, which shows its line so.
    f->fGrid_Click(1, 2);
    QTRY_VERIFY(g.rowHighlightShown());
}

// Each row pairs a number the ledger knows with one that exists only in the other ledger. A lookup
// across both tables would wrongly find the second.
void TestBegBal::partyBoxLeft_data() {
    QTest::addColumn<bool>("customers");
    QTest::addColumn<QString>("known");
    QTest::addColumn<QString>("message");
    QTest::newRow("customer") << true << "C2"
                              << "Customer No : V1 not found!";
    QTest::newRow("vendor") << false << "V1"
                            << "Vendor No. : C2 not found!";
}

// Leaving the number box checks the number among the ledger's own parties.
void TestBegBal::partyBoxLeft() {
    QFETCH(bool, customers);
    QFETCH(QString, known);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto f = std::make_unique<BeginningBalanceForm>(customers);
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    f->Form_Activate();
    QLineEdit* number = box(f.get(), "txtCustNo");
    number->setFocus();
    number->setText(known);
    box(f.get(), "txtInvoiceNo")->setFocus();
    // Leaving the box fills in the name from the party's record; the test never types it.
    QTRY_COMPARE(box(f.get(), "txtCustName")->text(), "Name " + known);
    QCOMPARE(script.messages(), QStringList());
    number->setFocus();
    number->setText(customers ? "V1" : "C2");
    box(f.get(), "txtInvoiceNo")->setFocus();
    QTRY_COMPARE(script.messages(), QStringList{message});
    // The customer message has no icon and the vendor message has the information icon.
    QCOMPARE(script.calls(Dialogs::CallKind::Message).first().icon,
             customers ? MsgIcon::None : MsgIcon::Information);
    // A refused number is cleared together with the name, so the name of the party found before
    // does not stay behind.
    QCOMPARE(number->text(), QString());
    QCOMPARE(box(f.get(), "txtCustName")->text(), QString());
}

// Checks loading and posting at volume: 2000 stored invoices read into the list, then 500 new
// lines in one save. The inserts share one transaction, which spares a commit for each row, and it
// is committed before the form reads the table.
void TestBegBal::manyInvoices() {
    Connection& db = m_fx->db();
    db.execute("BEGIN");
    for (int i = 1; i <= 2000; ++i)
        db.execute(
            "INSERT INTO soinv (invno, custno, badressname, invdate, duedate, total, amount, "
            "balance, amtpaid, versionstamp, type, arinvflag, terms) VALUES (?, 'C1', 'Name C1', "
            "'2026-01-05', '2026-02-04', 100, 100, 100, 0, ?, 'INV', 2, 'NT')",
            {QStringLiteral("BB-%1").arg(i, 7, 10, QLatin1Char('0')), i});
    db.execute("COMMIT");
    Dialogs::Script script;
    auto f = open(true);
    QCOMPARE(f->grid()->maxRows(), 2000);
    // The stamps run from 1 to 2000, and the form reports the highest.
    QCOMPARE(f->lastStamp(), 2000);

    db.execute("DELETE FROM soinv");
    auto fresh = open(true);
    grid::SpreadGrid& g = *fresh->grid();
    // The rows go straight into the grid without btnOK_Click, so this part measures Save and not
    // the line checks. Columns 1 to 8 are party number, name, invoice number, invoice date, due
    // date, terms, balance and total.
    g.setMaxRows(500);
    for (int r = 1; r <= 500; ++r) {
        g.setText(1, r, "C1");
        g.setText(2, r, "Name C1");
        g.setText(3, r, "Auto No.");
        g.setText(4, r, "01/10/2026");
        g.setText(5, r, "01/10/2026");
        g.setText(6, r, "NT");
        g.setText(7, r, "10");
        g.setText(8, r, "10");
    }
    fresh->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    // The table was emptied first, so 500 rows means that each automatic line was stored.
    QCOMPARE(count("soinv"), 500);
}

// Writes pictures of both forms for viewing. Nothing compares them, so apart from the focus checks
// the test fails only if a picture cannot be saved.
void TestBegBal::render() {
    addOpening(true, "BB-0000001", 1000, 800, 700, 1);
    Dialogs::Script script;
    for (bool customers : {true, false}) {
        auto f = std::make_unique<BeginningBalanceForm>(customers);
        f->show();
        f->Form_Activate();
        type(f.get(), customers ? "C1" : "V1", "X1", "01/10/2026", "NET30", "80", "100");
        f->fGrid_Click(7, 1);
        const QString path = renderPath(customers ? "begbal-ar.png" : "begbal-ap.png");
        QVERIFY(f->grab().save(path));
        qInfo("rendered %s", qPrintable(path));
        if (!customers)
            continue;
        // The list with the focus: its active line in the row colours.
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        f->fGrid_Click(1, 2);
        QTRY_VERIFY(f->grid()->rowHighlightShown());
        const QString focused = renderPath("begbal-ar-list.png");
        QVERIFY(f->grab().save(focused));
        qInfo("rendered %s", qPrintable(focused));
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBegBal)
#include "tst_begbal.moc"
