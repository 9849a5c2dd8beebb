/*
 * Walks the bank reconciliation form through adding, saving, finding and viewing, with real rows
 * in the database. The helpers write checks, deposits and bounced checks for bank 100; openAdding
 * puts the form into adding, and enter types the first page and turns to the second, where the
 * clearing lists and figures are. The figures follow one equation: the ending balance less
 * outstanding checks plus deposits in transit must equal the book balance less charges, and Save
 * is enabled when the difference is zero. Saving stamps the cleared rows with the reconciliation
 * number, which later views and later reconciliations depend on.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "base/Recordset.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/BankFields.h"
#include "desktop/ba/ba_frmBankRec.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// The same day as the 06/30/2025 that enter types. The helpers' dates are offsets from it, and
// rows dated after it are not listed.
const QDate kStatement(2025, 6, 30);

// The form with its record rows open to the test.
class BankRecProbe : public ba_frmBankRec {
public:
    using ba_frmBankRec::detailLayout;
    using ba_frmBankRec::writeDetail;
};

}  // namespace

// The bank reconciliation on screen: the clearing lists and their figures, the save, finding
// and viewing a saved reconciliation.
class TestBankRecForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void workedFigures_data();
    void workedFigures();
    void listedRows();
    void markAllFollowsTicks();
    void secondPageNeedsAccountAndDate();
    void tabFromTheAccountToTheDate();
    void emptyHandNumberRefused();
    void saveMarksTheRows();
    void shortNumberFound_data();
    void shortNumberFound();
    void nearListHighestFirst();
    void viewFillsChargesAndTicks();
    void browseByBank();
    void viewAfterALaterOne();
    void twoThousandRows();
    void render();

private:
    // Usable only between init and cleanup, because the connection is reached through the fixture.
    Connection& db() { return m_fx->db(); }
    // By default an open payment ten days before the statement, so it is listed. A bposted of 1
    // marks a check as already cleared: it counts in the book balance but is neither listed nor
    // outstanding.
    void check(const QString& number, const QString& cardno, const QString& amount,
               const QDate& date = kStatement.addDays(-10), int bposted = 0,
               const QString& type = "PAY") {
        db().execute(
            "INSERT INTO apcheck (transnum, type, custname, cardno, amount, paymentdate, bankid, "
            "bposted) VALUES (?, ?, 'Paper Supply', ?, ?, ?, '100', ?)",
            {number, type, cardno, amount, date, bposted});
    }
    // All deposits have the transnum D1; seq is the number that the list shows in column 7 and
    // that is written to the detail rows.
    void deposit(const QString& seq, const QString& slip, const QString& amount,
                 const QDate& date = kStatement.addDays(-20), int bposted = 0) {
        db().execute(
            "INSERT INTO bankdeposit (transnum, transnumseq, bankid, depositdate, depositno, "
            "amount, memo, bposted) VALUES ('D1', ?, '100', ?, ?, ?, 'Morning', ?)",
            {seq, date, slip, amount, bposted});
    }
    // Bounced checks come from the receipts table, with the bank in glacct, yet the form lists
    // them among the deposits with a negative amount.
    void bounce(const QString& number, const QString& amount) {
        db().execute(
            "INSERT INTO arpayheader (transnum, type, custno, custname, cardno, amount, "
            "paymentdate, glacct, memo, bposted) VALUES (?, 'NSF', 'C1', 'First Customer', "
            "'771', ?, ?, '100', 'Returned', 0)",
            {number, amount, kStatement.addDays(-5)});
    }
    // The worked case: a cleared deposit of 1,210.00, a check of 250.00 and a deposit of 40.00
    // not yet cleared: the book balance is 1,000.00.
    void addWorkedCase() {
        // Already posted, so it counts in the book balance without being listed: 1,210 - 250 + 40
        // = 1,000. With an ending balance of 1,195 and a service charge of 15, both sides come to
        // 985: 1,195 - 250 + 40 and 1,000 - 15.
        deposit("D10001", "17", "1210", kStatement.addDays(-40), 1);
        check("C1", "1001", "250");
        deposit("D10002", "18", "40");
    }
    std::unique_ptr<ba_frmBankRec> openAdding() {
        auto form = openForm<ba_frmBankRec>();
        // The account and date boxes are filled in adding mode, so doadd has to come before enter.
        form->doadd();
        return form;
    }
    // Account 100 and the statement date typed, the ending balance and charges given, page 2.
    void enter(ba_frmBankRec& form, const QString& ending, const QString& service = {}) {
        // setText alone does not run the form's handlers, so each box is followed by the call that
        // leaving it would make.
        setText(&form, "txtAcctNo", "100");
        form.account().numberLeft();
        setText(&form, "txtStatementDate", "06/30/2025");
        form.txtStatementDate_LostFocus();
        setText(&form, "txtAmount", ending);
        form.txtAmount_LostFocus();
        auto* charge = child<QLineEdit>(&form, "txtServiceCharge");
        charge->setText(service);
        form.chargeLeft(charge);
        // Turned last, because the form goes back to the first page while the account or the date
        // is missing.
        tabs(&form)->setCurrentIndex(1);
    }
    // A saved reconciliation row, written directly.
    void stored(const QString& number, const QString& account) {
        db().execute(
            "INSERT INTO bankrec (transnum, accountno, statementdate, endbal, reference) VALUES "
            "(?, ?, ?, 100, 'June')",
            {number, account, kStatement});
    }
    static QTabWidget* tabs(QWidget* f) { return child<QTabWidget>(f, "bkTab"); }
    // fGrid holds the checks and fGrid2 the deposits. In both, column 3 is the tick box and column
    // 7 the transaction number.
    static grid::SpreadGrid* checks(QWidget* f) { return child<grid::SpreadGrid>(f, "fGrid"); }
    static grid::SpreadGrid* deposits(QWidget* f) { return child<grid::SpreadGrid>(f, "fGrid2"); }
    // Reads the column from top to bottom, so a comparison checks the number and the order of the
    // rows as well as their text.
    static QStringList column(grid::SpreadGrid* g, int col) {
        QStringList out;
        for (int r = 1; r <= g->maxRows(); ++r)
            out << g->getText(col, r);
        return out;
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestBankRecForm::initTestCase() {
    // Skipping here skips every test of the class, so init never empties the account table of a
    // server database.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestBankRecForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    db().execute("DELETE FROM glacct");
    db().execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('100', 'First Bank', 'Bank'), "
        "('200', 'Second Bank', 'Bank')");
    // Mode 1 numbers by itself: the prefix BR and five digits, so the first saved reconciliation
    // is BR00001. emptyHandNumberRefused switches to mode 2.
    m_fx->numbering("no_bankrec", 1, "BR", 5);
}

void TestBankRecForm::cleanup() {
    // workedFigures changes the default locale of the whole process, and later tests expect the US
    // one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_fx.reset();
}

// Both locales expect the same texts. Under the German one, a conversion that followed the locale
// would read or write 1,000.00 with comma and point swapped.
void TestBankRecForm::workedFigures_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

void TestBankRecForm::workedFigures() {
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    addWorkedCase();
    Dialogs::Script script;
    auto form = openAdding();
    enter(*form, "1195", "15");
    QCOMPARE(tabs(form.get())->currentIndex(), 1);
    QCOMPARE(text(form.get(), "txtSystemBalance"), QStringLiteral("1,000.00"));
    QCOMPARE(text(form.get(), "txtEndingBalance"), QStringLiteral("1,195.00"));
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral("250.00"));
    QCOMPARE(text(form.get(), "txtDepositsinTransit"), QStringLiteral("40.00"));
    QCOMPARE(text(form.get(), "txtDifference"), QStringLiteral(".00"));
    auto* save = child<QPushButton>(form.get(), "btnSave");
    QVERIFY(save->isEnabled());
    // The 250.00 check cleared on the statement, then not.
    checks(form.get())->sheet().setValue(3, 1, 1);
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral(".00"));
    QCOMPARE(text(form.get(), "txtDifference"), QStringLiteral("250.00"));
    QVERIFY(!save->isEnabled());
    checks(form.get())->sheet().setValue(3, 1, 0);
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral("250.00"));
    QCOMPARE(text(form.get(), "txtDifference"), QStringLiteral(".00"));
    QVERIFY(save->isEnabled());
}

void TestBankRecForm::listedRows() {
    // Two amounts of 10.004 tell rounding per row from rounding of the sum: 10.00 + 10.00 is
    // 20.00, while 20.008 would show as 20.01.
    check("C1", "1001", "10.004", kStatement);
    check("C2", "1002", "20", kStatement.addDays(1));
    check("C3", "0999", "30", kStatement.addDays(-3), 1);
    check("C4", "1003", "10.004", kStatement);
    bounce("N1", "40");
    Dialogs::Script script;
    auto form = openAdding();
    enter(*form, "0");
    // On the statement date listed; the day after neither listed nor in the balance; cleared
    // earlier neither listed nor outstanding.
    QCOMPARE(column(checks(form.get()), 7), (QStringList{"C1", "C4"}));
    // The book takes the unrounded amounts: 10.004 + 10.004 + 30 + 40 = 90.008, shown as -90.01.
    // The posted C3 is included; C2, a day after the statement, is not.
    QCOMPARE(text(form.get(), "txtSystemBalance"), QStringLiteral("-90.01"));
    // Summed as shown.
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral("20.00"));
    QCOMPARE(column(deposits(form.get()), 4), QStringList{"-40.00"});
    QCOMPARE(column(deposits(form.get()), 6), QStringList{"BOUNCE"});
    QCOMPARE(column(deposits(form.get()), 5), QStringList{"( BOUNCE ) Returned"});
    QCOMPARE(text(form.get(), "txtDepositsinTransit"), QStringLiteral("-40.00"));
    // A ticked bounce leaves the transit sum like any deposit, here from -40.00 to .00.
    deposits(form.get())->sheet().setValue(3, 1, 1);
    QCOMPARE(text(form.get(), "txtDepositsinTransit"), QStringLiteral(".00"));
}

void TestBankRecForm::markAllFollowsTicks() {
    addWorkedCase();
    check("C2", "1002", "100");
    Dialogs::Script script;
    auto form = openAdding();
    enter(*form, "1195", "15");
    // The argument picks the list: 0 is the checks, 1 the deposits. The sums have to follow at
    // once, as they do for single ticks.
    form->btnclearAll_Click(0);
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral(".00"));
    QVERIFY(checks(form.get())->sheet().isChecked(3, 2));
    form->btnclearAll_Click(1);
    QCOMPARE(text(form.get(), "txtDepositsinTransit"), QStringLiteral(".00"));
    form->btnUnmarkAll_Click(0);
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral("350.00"));
    // Only the 100.00 check cleared: the difference is that of the worked case.
    checks(form.get())->sheet().setValue(3, 2, 1);
    form->btnUnmarkAll_Click(1);
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral("250.00"));
    QCOMPARE(text(form.get(), "txtDepositsinTransit"), QStringLiteral("40.00"));
    QCOMPARE(text(form.get(), "txtSystemBalance"), QStringLiteral("900.00"));
    QCOMPARE(text(form.get(), "txtDifference"), QStringLiteral("100.00"));
}

void TestBankRecForm::secondPageNeedsAccountAndDate() {
    addWorkedCase();
    Dialogs::Script script;
    auto form = openAdding();
    // The page is refused silently: the index falls back to 0 and no message appears, first with
    // nothing entered and then with the account but no date.
    tabs(form.get())->setCurrentIndex(1);
    QCOMPARE(tabs(form.get())->currentIndex(), 0);
    setText(form.get(), "txtAcctNo", "100");
    form->account().numberLeft();
    tabs(form.get())->setCurrentIndex(2);
    QCOMPARE(tabs(form.get())->currentIndex(), 0);
    QCOMPARE(script.messages(), QStringList());
    enter(*form, "1195", "15");
    QCOMPARE(tabs(form.get())->currentIndex(), 1);
    // Loaded, the account and the date stay as they are until Cancel.
    QVERIFY(child<QLineEdit>(form.get(), "txtAcctNo")->isReadOnly());
    QVERIFY(child<QLineEdit>(form.get(), "txtStatementDate")->isReadOnly());
    QCOMPARE(checks(form.get())->maxRows(), 1);
}

void TestBankRecForm::tabFromTheAccountToTheDate() {
    // Uses real key presses and focus, because the jump from the account past the name to the date
    // happens only when focus moves.
    Dialogs::Script script;
    // An unexpected message box is answered and recorded instead of blocking the run; the last
    // check then fails on it.
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    auto* account = child<QLineEdit>(form.get(), "txtAcctNo");
    account->setFocus();
    // Focus arrives through the event loop, so it is waited for; keys sent earlier might be
    // handled before the box is active.
    QTRY_VERIFY_WITH_TIMEOUT(account->hasFocus(), 30000);
    QTest::keyClicks(account, "100");
    QTest::keyClick(account, Qt::Key_Tab);
    QTRY_COMPARE_WITH_TIMEOUT(text(form.get(), "txtAcctName"), QString("First Bank"), 30000);
    auto* date = child<QLineEdit>(form.get(), "txtStatementDate");
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(date), 30000);
    QTest::keyClicks(date, "06/30/2025");
    QCOMPARE(date->text(), QString("06/30/2025"));
    // Enter in the name box goes on to the date as well.
    auto* name = child<QLineEdit>(form.get(), "txtAcctName");
    name->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), 30000);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(date), 30000);
    QCOMPARE(script.messages(), QStringList());
}

void TestBankRecForm::emptyHandNumberRefused() {
    addWorkedCase();
    // Mode 2 leaves the number to the user. It is set before the form opens and replaces the mode
    // from init.
    m_fx->numbering("no_bankrec", 2);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    // These figures balance, so the empty number is the one reason left to refuse the save.
    enter(*form, "1195", "15");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{"Reconcile Register No. is required ! "});
    // The refusal must come before anything is written, so no header row may remain.
    QCOMPARE(m_fx->fx.db.count("bankrec"), 0);
}

void TestBankRecForm::saveMarksTheRows() {
    addWorkedCase();
    check("C2", "1002", "100");
    Dialogs::Script script;
    auto form = openAdding();
    // C2 is the check that cleared. The book is 900, less the charge 885, and 1,095 - 250 + 40 =
    // 885, so the difference is zero and Save is allowed.
    enter(*form, "1095", "15");
    checks(form.get())->sheet().setValue(3, 2, 1);
    // The rows handed on: every row of the checks as "cr", then the deposits as "dr".
    Recordset lines = Recordset::inMemory(static_cast<BankRecProbe*>(form.get())->detailLayout());
    static_cast<BankRecProbe*>(form.get())->writeDetail(lines);
    QStringList handed;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext())
        handed << lines.text(u"drcr") + u' ' + lines.text(u"transnum") + u' ' +
                      lines.text(u"cleared");
    // Unticked rows are handed on too, with cleared 0; the save needs to know about them as well
    // as about the ticked one.
    QCOMPARE(handed, (QStringList{"cr C1 0", "cr C2 1", "dr D10002 0"}));
    QVERIFY(child<QPushButton>(form.get(), "btnSave")->isEnabled());
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), int(MasterForm::View));
    QCOMPARE(text(form.get(), "txtTransnum"), QStringLiteral("BR00001"));
    QVERIFY(form->recordShown());
    // The saved record is shown for viewing, so the tick column must no longer take input.
    QVERIFY(!checks(form.get())->takesTyping(3, 1));
    QVERIFY(child<QPushButton>(form.get(), "btnAdd")->hasFocus());
    QCOMPARE(db().query("SELECT bposted, btransnum FROM apcheck WHERE transnum = 'C2'")
                 .text(u"btransnum"),
             QStringLiteral("BR00001"));

    // The next reconciliation lists the check left open again, not the one cleared.
    form->doadd();
    enter(*form, "1095");
    QCOMPARE(column(checks(form.get()), 7), QStringList{"C1"});
    QCOMPARE(column(deposits(form.get()), 7), QStringList{"D10002"});
}

// The user types only the last digits; the prefix and the leading zeros are filled in, 12 becoming
// BR00012.
void TestBankRecForm::shortNumberFound_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12") << "12"
                        << "BR00012";
    QTest::newRow("345") << "345"
                         << "BR00345";
}

void TestBankRecForm::shortNumberFound() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    stored("BR00012", "100");
    stored("BR00345", "100");
    Dialogs::Script script;
    auto form = openForm<ba_frmBankRec>();
    setText(form.get(), "txtTransnum", typed);
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtTransnum"), shown);
    // The account name shows that the whole record was loaded and not just the number completed.
    QVERIFY(form->recordShown());
    QCOMPARE(text(form.get(), "txtAcctName"), QStringLiteral("First Bank"));
}

void TestBankRecForm::nearListHighestFirst() {
    // Neither number is BR00012, which 12 would complete to, so the form offers the numbers that
    // end in 12 for choosing.
    stored("A00012", "100");
    stored("B00012", "100");
    Dialogs::Script script;
    QStringList listed;
    // The handler fills the list itself through Form_Activate, copies the first column and rejects
    // the dialog, so nothing is chosen and lost focus can return.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        d.reject();
    });
    auto form = openForm<ba_frmBankRec>();
    setText(form.get(), "txtTransnum", "12");
    form->txtUid_LostFocus();
    QCOMPARE(listed, (QStringList{"B00012", "A00012"}));
}

void TestBankRecForm::viewFillsChargesAndTicks() {
    stored("BR00001", "100");
    check("C1", "1001", "250", kStatement, 1);
    check("C2", "1002", "50", kStatement, 0);
    // Both checks carry the reconciliation number, but only C1 is posted. The number decides what
    // is listed, bposted decides what is ticked.
    db().execute("UPDATE apcheck SET btransnum = 'BR00001'");
    // The charges are found by entry number and account name. The bank line balances them: 15 + 20
    // - 5 = 30 on the credit side.
    db().execute(
        "INSERT INTO gljournaldetail (autonum, entryno, glacct, debit, credit) VALUES "
        "('BR000010000', 'BR00001', '100', 0, 30), ('BR000010001', 'BR00001', 'SERVICECHR', 15, "
        "0), ('BR000010002', 'BR00001', 'OTHERCHR', 20, 0), ('BR000010003', 'BR00001', "
        "'OTHERINC', 0, 5)");
    Dialogs::Script script;
    auto form = openForm<ba_frmBankRec>();
    form->showscreen("BR00001");
    QCOMPARE(text(form.get(), "txtServiceCharge"), QStringLiteral("15.00"));
    QCOMPARE(text(form.get(), "txtOtherCharge"), QStringLiteral("20.00"));
    QCOMPARE(text(form.get(), "txtOtherIncome"), QStringLiteral("5.00"));
    QCOMPARE(text(form.get(), "txtAmount"), QStringLiteral("100.00"));
    QCOMPARE(text(form.get(), "txtStatementDate"), QStringLiteral("06/30/2025"));
    grid::SpreadGrid* g = checks(form.get());
    QCOMPARE(column(g, 7), (QStringList{"C1", "C2"}));
    QVERIFY(g->sheet().isChecked(3, 1));
    QVERIFY(!g->sheet().isChecked(3, 2));
    // The next one has no service charge: its box is empty.
    stored("BR00002", "100");
    form->showscreen("BR00002");
    QCOMPARE(text(form.get(), "txtServiceCharge"), QString());
    QCOMPARE(g->maxRows(), 0);
}

void TestBankRecForm::browseByBank() {
    stored("R1", "200");
    stored("R2", "100");
    stored("R3", "100");
    Dialogs::Script script;
    auto form = openForm<ba_frmBankRec>();
    // The text of this label selects the browsing order. By bank, R2 and R3 of bank 100 come
    // before R1 of bank 200, although R1 is the lowest number.
    child<QLabel>(form.get(), "lblBrowseBy")->setText("Bank No.");
    QStringList seen;
    // Arrow 0 goes to the first record, arrow 2 to the next one.
    form->btnarrow_Click(0);
    seen << text(form.get(), "txtTransnum");
    // One step more than there are records left: the third stays on R1 and gives the single beep.
    for (int i = 0; i < 3; ++i) {
        form->btnarrow_Click(2);
        seen << text(form.get(), "txtTransnum");
    }
    QCOMPARE(seen, (QStringList{"R2", "R3", "R1", "R1"}));
    QCOMPARE(script.beeps(), 1);
}

void TestBankRecForm::viewAfterALaterOne() {
    addWorkedCase();
    check("C2", "1002", "100");
    Dialogs::Script script;
    auto form = openAdding();
    // The figures of saveMarksTheRows, which balance with C2 ticked.
    enter(*form, "1095", "15");
    checks(form.get())->sheet().setValue(3, 2, 1);
    form->btnSave_Click();
    // The second lists C1 and the deposit again and clears them; the first's service charge is
    // in the book.
    form->doadd();
    // The book is now 900 - 15 = 885. With everything cleared the statement must say 885 too, so
    // no new charge is entered.
    enter(*form, "885");
    form->btnclearAll_Click(0);
    form->btnclearAll_Click(1);
    form->btnSave_Click();
    QCOMPARE(m_fx->fx.db.count("bankrec"), 2);
    form->showscreen("BR00001");
    // C1 was on screen when BR00001 was saved, but now carries the number of BR00002. A view lists
    // by that number, so the first one shows C2 alone and no deposits.
    QCOMPARE(column(checks(form.get()), 7), QStringList{"C2"});
    QCOMPARE(deposits(form.get())->maxRows(), 0);
    form->showscreen("BR00002");
    QCOMPARE(column(checks(form.get()), 7), QStringList{"C1"});
    QCOMPARE(column(deposits(form.get()), 7), QStringList{"D10002"});
}

void TestBankRecForm::twoThousandRows() {
    // One transaction around the two thousand inserts avoids a commit for each row.
    db().execute("BEGIN");
    for (int i = 0; i < 1000; ++i) {
        check(QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')),
              QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), "12.5");
        deposit(QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0')), QString::number(i), "20");
    }
    db().execute("COMMIT");
    Dialogs::Script script;
    auto form = openAdding();
    // The steps of enter without an amount or a charge; the lists need only the account and the
    // date.
    setText(form.get(), "txtAcctNo", "100");
    form->account().numberLeft();
    setText(form.get(), "txtStatementDate", "06/30/2025");
    form->txtStatementDate_LostFocus();
    tabs(form.get())->setCurrentIndex(1);
    QCOMPARE(checks(form.get())->maxRows() + deposits(form.get())->maxRows(), 2000);
    // The book is 1000 x (20 - 12.5) = 7,500.00 and the open checks are 1000 x 12.5 = 12,500.00.
    QCOMPARE(text(form.get(), "txtSystemBalance"), QStringLiteral("7,500.00"));
    QCOMPARE(text(form.get(), "txtOutStandingChecks"), QStringLiteral("12,500.00"));
}

void TestBankRecForm::render() {
    addWorkedCase();
    // The bounce lowers the book by 40 and the deposits in transit by 40, so 1,195 with a charge
    // of 15 still balances at 945 and the save below goes through.
    bounce("N1", "40");
    Dialogs::Script script;
    auto form = openAdding();
    setText(form.get(), "txtAcctNo", "100");
    form->account().numberLeft();
    form->grab().save(renderPath("bankrec-page1.png"));
    enter(*form, "1195", "15");
    form->grab().save(renderPath("bankrec-page2.png"));
    tabs(form.get())->setCurrentIndex(2);
    form->grab().save(renderPath("bankrec-page3.png"));
    form->btnSave_Click();
    // Checked before the last picture, so the image of the view cannot quietly be one of the form
    // still in adding.
    QCOMPARE(form->mode(), int(MasterForm::View));
    form->grab().save(renderPath("bankrec-view.png"));
}

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestBankRecForm)
#include "tst_bankrecform.moc"
