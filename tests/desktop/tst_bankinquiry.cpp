/*
 * Drives the bank journal form against a database set up anew for every test run. Small helpers
 * insert checks, deposits, bounced checks and ledger lines for bank 100; openShowing then types
 * the start date and the account and leaves the account box, which loads the grid. Rows therefore
 * have to be in the database before openShowing is called. Expectations are the texts on screen:
 * grid row 1 is the balance forward, the movements begin at row 2, and the totals are read from
 * their boxes.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "base/Clock.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/ba/gl_frmBankInquiry.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"

namespace {
// The same day as the 06/01/2025 that openShowing types, so a negative offset puts a movement into
// the balance forward and an offset of zero or more puts it into the list.
const QDate kStart(2025, 6, 1);
}  // namespace

// The bank transaction journal: the balance forward, the movements in their order with the
// running balance, the totals, the kinds of movement and their references, the preview.
class TestBankInquiry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void workedExample();
    void negativeForward();
    void kindsOfMovement_data();
    void kindsOfMovement();
    void oneDateInOrder();
    void startDateAndClick();
    void previewHeader();
    void thousandMovements();
    void render();

private:
    // Usable only between init and cleanup, because the connection is reached through the fixture.
    Connection& db() { return m_fx->db(); }
    // The bank is fixed to 100; workedExample makes another bank's check by updating the row
    // afterwards.
    void check(const QString& number, const QString& type, const QString& amount, const QDate& date,
               const QString& cardno = "1001") {
        db().execute(
            "INSERT INTO apcheck (transnum, type, custname, cardno, amount, paymentdate, bankid, "
            "paysubtype, memo) VALUES (?, ?, 'Paper Supply', ?, ?, ?, '100', 'CHECK', 'June')",
            {number, type, cardno, amount, date});
    }
    // Every deposit has the transnum D1, so seq is what tells two deposits apart, and it is the
    // number the journal lists.
    void deposit(const QString& seq, const QString& slip, const QString& amount,
                 const QDate& date) {
        db().execute(
            "INSERT INTO bankdeposit (transnum, transnumseq, bankid, depositdate, depositno, "
            "amount, memo) VALUES ('D1', ?, '100', ?, ?, ?, 'Morning')",
            {seq, date, slip, amount});
    }
    // The bank goes into glacct here, while the check and deposit tables hold it in bankid.
    void bounce(const QString& number, const QString& amount, const QDate& date) {
        db().execute(
            "INSERT INTO arpayheader (transnum, type, custno, custname, cardno, amount, "
            "paymentdate, glacct, paysubtype) VALUES (?, 'NSF', 'C1', 'First Customer', '771', ?, "
            "?, '100', 'CHECK')",
            {number, amount, date});
    }
    // The posting date is fixed at three days after the start. A test that needs another date
    // updates the row, as oneDateInOrder does.
    void journal(const QString& autonum, const QString& type, const QString& debit,
                 const QString& credit, const QString& description) {
        db().execute(
            "INSERT INTO gljournaldetail (autonum, entryno, glacct, postingdate, debit, credit, "
            "postingcomment, description, type) VALUES (?, 'E1', '100', ?, ?, ?, 'Moved', ?, ?)",
            {autonum, kStart.addDays(3), debit, credit, description, type});
    }
    // Leaving the account box is what fills the list, so the date must already be in its box by
    // then.
    std::unique_ptr<gl_frmBankInquiry> openShowing() {
        auto form = openForm<gl_frmBankInquiry>();
        setText(form.get(), "txtPostingDate", "06/01/2025");
        setText(form.get(), "txtUid", "100");
        form->txtUid_LostFocus();
        return form;
    }
    static grid::SpreadGrid* journalGrid(QWidget* f) { return child<grid::SpreadGrid>(f, "fGrid"); }
    // Takes kind, debit, credit, description and running balance, in that order. Columns 3
    // (number), 5 (date) and 10 (memo or customer) are read separately where a test needs them.
    static QStringList row(grid::SpreadGrid* g, int r) {
        QStringList out;
        for (int c : {4, 6, 7, 8, 9})
            out << g->getText(c, r);
        return out;
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestBankInquiry::initTestCase() {
    // A skip raised in initTestCase skips the whole class, so the DELETE in init is not run
    // against a server.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The account table is emptied first so that 100 and 200 are the only accounts, and the name First
// Bank can come from nowhere else.
void TestBankInquiry::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    db().execute("DELETE FROM glacct");
    db().execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('100', 'First Bank', 'Bank'), "
        "('200', 'Second Bank', 'Bank')");
}

void TestBankInquiry::cleanup() {
    // previewHeader pins the clock for the whole process; without this reset the pinned time would
    // carry over into later tests.
    Clock::setForTesting(std::nullopt);
    m_fx.reset();
}

// The deposit of 1,000.00 lies three days before the start and becomes the balance forward. From
// there the balance runs 1,000 + 500 = 1,500, - 200 = 1,300, - 50 = 1,250. The debit total of
// 500.00 leaves the forward out, and the credit total is 200 + 50 = 250.00.
void TestBankInquiry::workedExample() {
    deposit("D10001", "9", "1000", kStart.addDays(-3));
    deposit("D10002", "17", "500", kStart.addDays(1));
    check("C1", "PAY", "200", kStart.addDays(1));
    bounce("N1", "50", kStart.addDays(2));
    // Another bank's check is not listed.
    check("C9", "PAY", "70", kStart.addDays(1));
    // The helper always writes bank 100, so the row is moved to 200 before the form loads. If it
    // were listed, there would be five rows and the balances would be 70.00 lower.
    db().execute("UPDATE apcheck SET bankid = '200' WHERE transnum = 'C9'");
    Dialogs::Script script;
    auto form = openShowing();
    grid::SpreadGrid* g = journalGrid(form.get());
    QCOMPARE(g->maxRows(), 4);
    QCOMPARE(row(g, 1), (QStringList{"", "", "", "System Balance Forward", "1,000.00"}));
    QCOMPARE(row(g, 2),
             (QStringList{"Deposit to Bank", "500.00", "", "  DEPOSIT SLIP # : 17", "1,500.00"}));
    QCOMPARE(row(g, 3), (QStringList{"A/P Payment", "", "200.00", "  CHECK : 1001 ( Paper Supply )",
                                     "1,300.00"}));
    QCOMPARE(row(g, 4), (QStringList{"Bounce Check", "", "50.00", "  CHECK : 771", "1,250.00"}));
    QCOMPARE(g->getText(10, 3), QStringLiteral("June"));
    QCOMPARE(g->getText(10, 4), QStringLiteral("First Customer"));
    QCOMPARE(g->getText(5, 2), QStringLiteral("06/02/2025"));
    QCOMPARE(text(form.get(), "txtDebit"), QStringLiteral("500.00"));
    QCOMPARE(text(form.get(), "txtCredit"), QStringLiteral("250.00"));
    QCOMPARE(text(form.get(), "txtEndingBalance"), QStringLiteral("1,250.00"));
    QCOMPARE(text(form.get(), "txtUname"), QStringLiteral("First Bank"));
}

void TestBankInquiry::negativeForward() {
    check("C1", "PAY", "250", kStart.addDays(-1));
    deposit("D10001", "", "100", kStart);
    deposit("D10002", "", "-100", kStart.addDays(1));
    Dialogs::Script script;
    auto form = openShowing();
    grid::SpreadGrid* g = journalGrid(form.get());
    // The forward is -250 but its cell shows no sign. The next row gives the true sign away: -250
    // + 100 = -150.00.
    QCOMPARE(g->getText(9, 1), QStringLiteral("250.00"));
    QCOMPARE(row(g, 2), (QStringList{"Deposit to Bank", "100.00", "", "", "-150.00"}));
    // A negative deposit shows under Credit, and lowers the balance and the debit total.
    QCOMPARE(row(g, 3), (QStringList{"Deposit to Bank", "", "100.00", "", "-250.00"}));
    // 100.00 and -100.00 add up to zero, which the form writes as .00 without a leading digit.
    QCOMPARE(text(form.get(), "txtDebit"), QStringLiteral(".00"));
    QCOMPARE(text(form.get(), "txtEndingBalance"), QStringLiteral("-250.00"));
}

// No movement lies before the start, so the balance forward is zero and the running balance equals
// the one movement, negative when money leaves the bank.
void TestBankInquiry::kindsOfMovement_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("refund check") << "RFN"
                                  << QStringList{"Refund to Customer", "", "10.00",
                                                 "  CHECK : 1001", "-10.00"};
    // PRE has no wording of its own: the code itself is shown as the kind, and the description
    // lacks the CHECK label that RFN gets.
    QTest::newRow("prepayment check")
        << "PRE" << QStringList{"PRE", "", "10.00", "  1001", "-10.00"};
    QTest::newRow("reconciliation charge")
        << "BANKREC" << QStringList{"Bank Rec.", "", "10.00", "  SERVICECHR", "-10.00"};
    QTest::newRow("transfer in") << "TRANSFER"
                                 << QStringList{"TRANSFER", "10.00", "", "  TRANSFER", "10.00"};
    QTest::newRow("opening balance")
        << "BANKBEGBAL" << QStringList{"Bank Beginning Balance", "10.00", "", "", "10.00"};
}

void TestBankInquiry::kindsOfMovement() {
    QFETCH(QString, kind);
    QFETCH(QStringList, shown);
    // RFN and PRE are stored as checks, the other kinds as ledger lines. BANKREC is a credit and
    // so lowers the balance; TRANSFER and BANKBEGBAL are debits here.
    if (kind == "RFN" || kind == "PRE")
        check("C1", kind, "10", kStart);
    else if (kind == "BANKREC")
        journal("J1", kind, "0", "10", "SERVICECHR");
    else
        journal("J1", kind, "10", "0", "Moved in");
    Dialogs::Script script;
    auto form = openShowing();
    QCOMPARE(row(journalGrid(form.get()), 2), shown);
}

void TestBankInquiry::oneDateInOrder() {
    // C2 goes in before C1 so that the expected order cannot come from the order of insertion.
    check("C2", "PAY", "5", kStart);
    check("C1", "PAY", "5", kStart);
    deposit("D19999", "", "20", kStart);
    bounce("N1", "1", kStart);
    journal("J1", "TRANSFER", "0", "3", "Moved out");
    // The helper posts three days later, so the transfer is moved to the shared date; otherwise it
    // would sort by its date and not by its kind.
    db().execute("UPDATE gljournaldetail SET postingdate = ?", {kStart});
    Dialogs::Script script;
    auto form = openShowing();
    QStringList numbers;
    // Starts at row 2 because row 1 is the balance forward. On one date the order is deposit,
    // checks by number, transfer, bounced check.
    for (int r = 2; r <= journalGrid(form.get())->maxRows(); ++r)
        numbers << journalGrid(form.get())->getText(3, r);
    QCOMPARE(numbers, (QStringList{"D19999", "C1", "C2", "J1", "N1"}));
}

void TestBankInquiry::startDateAndClick() {
    // Ten days before the start is 22 May: inside the forward when the list starts on 1 June, a
    // listed row when it starts on 1 May. The ending balance is 150.00 either way.
    deposit("D10001", "", "100", kStart.addDays(-10));
    deposit("D10002", "", "50", kStart.addDays(1));
    Dialogs::Script script;
    auto form = openShowing();
    grid::SpreadGrid* g = journalGrid(form.get());
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->getText(9, 1), QStringLiteral("100.00"));
    // An earlier start lists the earlier deposit and leaves nothing forward.
    setText(form.get(), "txtPostingDate", "05/01/2025");
    form->txtPostingDate_LostFocus();
    QCOMPARE(g->maxRows(), 3);
    QCOMPARE(g->getText(9, 1), QStringLiteral(".00"));
    QCOMPARE(text(form.get(), "txtEndingBalance"), QStringLiteral("150.00"));
    // A click into the account box empties the list and the totals.
    form->txtUid_Click();
    QCOMPARE(g->maxRows(), 0);
    QCOMPARE(text(form.get(), "txtEndingBalance"), QString());
    QCOMPARE(text(form.get(), "txtUid"), QString());
}

void TestBankInquiry::previewHeader() {
    deposit("D10002", "17", "500", kStart.addDays(1));
    // Pinned before the form opens, since both the To date and the print time in the header are
    // taken from the clock.
    Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 5)));
    Dialogs::Script script;
    auto form = openShowing();
    std::shared_ptr<const page::Document> doc;
    // The handler runs while the preview is open. The sheet is rendered there, and the shared
    // pointer keeps the document for the checks after the dialog has been rejected.
    script.onForm("fS_spreadpreview", [&](QDialog& d) {
        doc = grid::renderSheet(*static_cast<fS_spreadpreview&>(d).sourceSheet());
        d.reject();
    });
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(child<QWidget>(form.get(), "txtUid"), &f12);
    QVERIFY(doc);
    const QStringList lines = doc->textLines(1);
    QCOMPARE(lines.value(0).trimmed(), QString("Bank Transaction Journal"));
    QCOMPARE(lines.value(1).trimmed(),
             QString("Bank No : 100 ( First Bank )     From : 06/01/2025  To: 03/04/2026"));
    QCOMPARE(lines.value(2).trimmed(), QString("Print Date 03/04/2026  09:05"));
    QCOMPARE(lines.value(3).trimmed(), QString("Page : 1 / 1"));
    // Returns an empty run when nothing on page 1 starts with the text, so a missing title fails
    // the bold check.
    auto run = [&doc](const QString& start) {
        for (const page::TextRun& r : doc->textRuns(1))
            if (r.text.trimmed().startsWith(start))
                return r;
        return page::TextRun{};
    };
    QVERIFY(run("Bank Transaction").font.bold);
    // The title counts as centred when the middle of its box is less than 30 page units from the
    // middle of the page.
    QVERIFY(qAbs(run("Bank Transaction").box.center().x() - page::kLetterWidth / 2) < 30);
    QVERIFY(lines.join(' ').contains("DEPOSIT SLIP # : 17"));
    // The grid must be back in single selection after the preview, so that it still works as a
    // list.
    QCOMPARE(journalGrid(form.get())->mode(), grid::SpreadGrid::Mode::SingleSelect);
}

void TestBankInquiry::thousandMovements() {
    // One transaction around the thousand inserts avoids a commit for each row.
    db().execute("BEGIN");
    for (int i = 0; i < 500; ++i) {
        // Dates repeat after 300 days, so the first 200 days hold two checks and two deposits, and
        // the list has to order equal dates too.
        const QDate date = kStart.addDays(i % 300);
        check(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')), "PAY", "12.5", date);
        deposit(QStringLiteral("D%1").arg(i, 6, 10, QLatin1Char('0')), "7", "20", date);
    }
    db().execute("COMMIT");
    Dialogs::Script script;
    auto form = openForm<gl_frmBankInquiry>();
    setText(form.get(), "txtPostingDate", "06/01/2025");
    setText(form.get(), "txtUid", "100");
    form->txtUid_LostFocus();
    // A thousand movements and the balance forward. The ending balance is 500 x (20 - 12.5) =
    // 3,750.00.
    QCOMPARE(journalGrid(form.get())->maxRows(), 1001);
    QCOMPARE(text(form.get(), "txtEndingBalance"), QStringLiteral("3,750.00"));
}

void TestBankInquiry::render() {
    deposit("D10001", "9", "1000", kStart.addDays(-3));
    deposit("D10002", "17", "500", kStart.addDays(1));
    check("C1", "PAY", "200", kStart.addDays(1));
    bounce("N1", "50", kStart.addDays(2));
    Dialogs::Script script;
    auto form = openShowing();
    // The picture is for looking at; the row count is what the test checks.
    form->grab().save(renderPath("bankinquiry.png"));
    QCOMPARE(journalGrid(form.get())->maxRows(), 4);
}

// Supplies main with a QApplication. The moc file has to be included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestBankInquiry)
#include "tst_bankinquiry.moc"
