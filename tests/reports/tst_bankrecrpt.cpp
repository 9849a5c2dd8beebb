#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "reports/bankrecrpt/ReconciliationPages.h"
#include "reports/bankrecrpt/br_rptbankrec.h"
#include "tests/reports/CashRecords.h"
#include "tests/reports/ListingPages.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

using namespace cashrecords;

namespace {

// endbal is the amount a reconciliation brings in itself: the report prints it as this statement's
// balance, or as the last statement's balance when a later one is reported. It is given in cents,
// so 160000 prints as 1,600.00.
void reconciliation(Connection& c, const QString& transnum, const QString& account, QDate date,
                    qint64 cents) {
    c.execute(
        "INSERT INTO bankrec (transnum, accountno, statementdate, endbal) VALUES (?, ?, ?, ?)",
        {transnum, account, date, money(cents)});
}

// Each check belongs to account 1010 and carries R3 in btransnum whether it cleared or not;
// bposted decides between the cleared block (1) and the outstanding one (0). C1 and C3 therefore
// land on different pages though both are tied to R3.
void check(Connection& c, const QString& transnum, const QString& cardno, const QString& payee,
           QDate date, qint64 cents, int cleared) {
    c.execute(
        "INSERT INTO apcheck (transnum, type, bankid, cardno, custname, paymentdate, amount, "
        "btransnum, bposted) VALUES (?, 'PAY', '1010', ?, ?, ?, ?, 'R3', ?)",
        {transnum, cardno, payee, date, money(cents), cleared});
}

// One row can hold both sides, and the report takes them apart: a credit is listed with the
// checks, a debit with the deposits. The credit row shows the type and the comment, "GJ|Fee", the
// debit row the entry number and the type, "E2|GJ".
void journal(Connection& c, const QString& autonum, const QString& entry, QDate date, qint64 debit,
             qint64 credit, int cleared) {
    c.execute(
        "INSERT INTO gljournaldetail (autonum, entryno, glacct, postingdate, debit, credit, "
        "postingcomment, type, btransnum, bposted) VALUES (?, ?, '1010', ?, ?, ?, 'Fee', "
        "'GJ', 'R3', ?)",
        {autonum, entry, date, money(debit), money(credit), cleared});
}

// The deposit number is the transnum with an S in front, SD1 for D1, while the report is expected
// to show D1. Because the two differ, printing the other column would fail the test.
void deposit(Connection& c, const QString& transnum, QDate date, qint64 cents, int cleared) {
    c.execute(
        "INSERT INTO bankdeposit (transnum, transnumseq, bankid, depositdate, depositno, "
        "amount, btransnum, bposted) VALUES (?, '1', '1010', ?, ?, ?, 'R3', ?)",
        {transnum, date, QStringLiteral("S") + transnum, money(cents), cleared});
}

}  // namespace

// The bank reconciliation report on the database under test, and its form.
class TestBankRecRpt : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the tests, which share these rows: another item for 1010 changes
    // the totals that report() spells out. Account 1030 gets no reconciliation, which formRun()
    // needs for a run that prints nothing.
    void initTestCase() {
        // An afternoon hour with a one-digit minute and second pins the time format: 14:05:07 is
        // expected in the header as 2:5:7 PM, without leading zeros.
        Clock::setForTesting(QDateTime(QDate(2004, 3, 2), QTime(14, 5, 7)));
        Connection& c = m_db.db();
        c.execute(
            "INSERT INTO glacct (uid, uname, accttype) VALUES ('1010', 'Checking', 'Bank'), "
            "('1020', 'Savings', 'Bank'), ('1030', 'New Bank', 'Bank'), ('4000', 'Sales', "
            "'Income')");
        c.execute("UPDATE companyinfo SET CompanyName = 'Acme Supply'");
        // Two reconciliations of the latest date: the higher number is reported.
        reconciliation(c, "R1", "1010", QDate(2004, 1, 31), 100000);
        // Shares its date with R3, so the date alone cannot choose; if R2 won, the statement
        // balance would read 1,500.00. The last statement's balance has to pass over R2 as well
        // and come from R1, 1,000.00 of 01/31/04.
        reconciliation(c, "R2", "1010", QDate(2004, 2, 29), 150000);
        reconciliation(c, "R3", "1010", QDate(2004, 2, 29), 160000);
        reconciliation(c, "S1", "1020", QDate(2004, 2, 29), 7500);
        // The check numbers run against the dates: 1001 is dated a day after 1002 and is still
        // expected first, so the order comes from the number.
        check(c, "C1", "1002", "Payee A", QDate(2004, 2, 5), 20000, 1);
        check(c, "C2", "1001", "Payee B", QDate(2004, 2, 6), 75, 1);
        check(c, "C3", "1003", "Payee C", QDate(2004, 2, 7), 30000, 0);
        journal(c, "J1", "E1", QDate(2004, 2, 10), 0, 5000, 1);
        journal(c, "J2", "E2", QDate(2004, 2, 11), 8000, 0, 1);
        // Not cleared, but without an amount on either side, so neither outstanding block may list
        // it.
        journal(c, "J3", "E3", QDate(2004, 2, 12), 0, 0, 0);
        // Both sides are filled, so the entry prints twice, 10.00 among the checks and 20.00 among
        // the deposits, and not once as a net 10.00.
        journal(c, "J4", "E4", QDate(2004, 2, 13), 2000, 1000, 1);
        deposit(c, "D1", QDate(2004, 2, 12), 50000, 1);
        deposit(c, "D2", QDate(2004, 2, 27), 25000, 0);
        // A bounced payment takes money back, so it stands among the deposits with a minus and
        // lowers their total: 500.00 + 80.00 + 20.00 - 40.00 = 560.00.
        c.execute(
            "INSERT INTO arpayheader (transnum, type, custno, paymentdate, amount, cardno, "
            "glacct, btransnum, bposted) VALUES ('N1', 'NSF', 'A1', ?, ?, '555', '1010', "
            "'R3', 1)",
            {QDate(2004, 2, 20), money(4000)});
        // An account whose statements brought a service charge and other income: the
        // reconciliation posting journals them under its own number, cleared, unmarked.
        c.execute("INSERT INTO glacct (uid, uname, accttype) VALUES ('1040', 'Payroll', 'Bank')");
        reconciliation(c, "R8", "1040", QDate(2004, 1, 31), 0);
        // The balance the cleared items must lead to once R9's own charge and income are counted:
        // 0.00 - 212.50 + 505.00 = 292.50.
        reconciliation(c, "R9", "1040", QDate(2004, 2, 29), 29250);
        c.execute(
            "INSERT INTO apcheck (transnum, type, bankid, cardno, custname, paymentdate, amount, "
            "btransnum, bposted) VALUES ('C9', 'PAY', '1040', '2001', 'Payee D', ?, ?, 'R9', 1)",
            {QDate(2004, 2, 3), money(20000)});
        c.execute(
            "INSERT INTO bankdeposit (transnum, transnumseq, bankid, depositdate, amount, "
            "btransnum, bposted) VALUES ('D9', '1', '1040', ?, ?, 'R9', 1)",
            {QDate(2004, 2, 4), money(50000)});
        // Leaves btransnum out of the insert, so the entry number, R8 or R9, is what ties a line
        // to its reconciliation.
        const auto ownLine = [&c](const char* autonum, const char* entry, const char* account,
                                  QDate date, qint64 debit, qint64 credit) {
            c.execute(
                "INSERT INTO gljournaldetail (autonum, entryno, glacct, postingdate, debit, "
                "credit, postingcomment, type, bposted) VALUES (?, ?, ?, ?, ?, ?, 'Bank "
                "Reconcile Journal', 'BANKREC', 1)",
                {autonum, entry, account, date, money(debit), money(credit)});
        };
        // Belongs to the January statement. If it were taken in for R9, the cleared checks would
        // come to 215.50 and the balances would no longer meet.
        ownLine("R80001", "R8", "1040", QDate(2004, 1, 31), 0, 300);
        ownLine("R90001", "R9", "1040", QDate(2004, 2, 29), 0, 1250);
        // The other half of the 12.50 charge, on another account. It has R9's entry number too, so
        // a search by entry number without the account would list it among the deposits of 1040.
        ownLine("R90002", "R9", "SERVICECHR", QDate(2004, 2, 29), 1250, 0);
        ownLine("R90003", "R9", "1040", QDate(2004, 2, 29), 500, 0);
        ownLine("R90004", "R9", "OTHERINC", QDate(2004, 2, 29), 0, 500);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    // Passing no time lifts the fixed clock that initTestCase() set.
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    // Each block starts a page of its own, so 1010 gives four pages although some hold a single
    // item. Rows read from 1700 down leave out the header, because build() sets that as the top
    // margin.
    void report() {
        const auto doc = build(QStringLiteral("1010"));
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 4);
        const QStringList page1 = listingpages::rows(*doc, 1);
        QCOMPARE(page1.value(0), QStringLiteral("Bank Reconciliation Report"));
        QCOMPARE(page1.value(1), QStringLiteral("( Acme Supply )"));
        QCOMPARE(page1.value(2),
                 QStringLiteral("Printed Date: 03/02/04  2:5:7 PM , Bank : Checking Bank "
                                "Reconciled for statement date 02/29/04|Page: 1/4"));
        QCOMPARE(page1.value(3), QStringLiteral("Date|Check/Ref No.|Payee|Memo|Amount"));
        // The header comes back on later pages with their own number. The last cell is enough
        // here, since the text before it was compared on page 1.
        QCOMPARE(listingpages::rows(*doc, 3).value(2).section(u'|', -1),
                 QStringLiteral("Page: 3/4"));
        // Checks come first by number, then journal credits by date: .75 + 200.00 + 50.00 + 10.00
        // = 260.75. An amount below one dollar prints without a leading zero.
        QCOMPARE(listingpages::rows(*doc, 1, 1700),
                 (QStringList{"Cleared Checks & Credits", "02/06/04|1001|Payee B|.75",
                              "02/05/04|1002|Payee A|200.00", "02/10/04|GJ|Fee|50.00",
                              "02/13/04|GJ|Fee|10.00", "Total Cleared Checks & Credits : 260.75"}));
        QCOMPARE(listingpages::rows(*doc, 2, 1700),
                 (QStringList{"Outstanding Checks & Credits", "02/07/04|1003|Payee C|300.00",
                              "Total Outstanding Checks & Credits : 300.00"}));
        QCOMPARE(
            listingpages::rows(*doc, 3, 1700),
            (QStringList{"Cleared Deposits & Debits", "02/12/04|D1|DEPOSIT|500.00",
                         "02/11/04|E2|GJ|80.00", "02/13/04|E4|GJ|20.00",
                         "02/20/04|N1|BOUNCE|-40.00", "Total Cleared Deposits & Debits : 560.00"}));
        const QStringList last = listingpages::rows(*doc, 4, 1700);
        // The fourth page holds its block and the summary after it, so the first three rows are
        // compared apart from the rest.
        QCOMPARE(last.mid(0, 3),
                 (QStringList{"Deposits & Debits in transit", "02/27/04|D2|DEPOSIT|250.00",
                              "Total Deposits & Debits in transit: 250.00"}));
        // The system balance starts from this statement: 1,600.00 - 300.00 + 250.00 = 1,550.00.
        // The statement balance itself is the stored endbal and not a sum of the lines above it,
        // which in this fixture would give 1,000.00 - 260.75 + 560.00 = 1,299.25.
        QCOMPARE(trimmedCells(last.mid(3)),
                 (QStringList{QString(115, u'='), "<< SUMMARY >>", "Amount|Date",
                              "< Last Statement Balance >|1,000.00|01/31/04",
                              "< Cleared Checks & Credits >|(-)|260.75",
                              "< Cleared Deposits & Debits >|(+)|560.00", QString(49, u'-'),
                              "< This Statement Balance >|1,600.00|02/29/04",
                              "< Outstanding Checks & Credits >|(-)|300.00",
                              "< Deposits in transit >|(+)|250.00", QString(49, u'-'),
                              "< System Balance >|(+)|1,550.00"}));
    }

    // One reconciliation: no last balance; empty blocks print their title, rule and ".00".
    void oneReconciliation() {
        const auto doc = build(QStringLiteral("1020"));
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 4);
        QCOMPARE(listingpages::rows(*doc, 2, 1700),
                 (QStringList{"Outstanding Checks & Credits",
                              "Total Outstanding Checks & Credits : .00"}));
        const QStringList last = listingpages::rows(*doc, 4, 1700);
        QVERIFY(last.contains(QStringLiteral("< Last Statement > -- N/A")));
        // With nothing outstanding, the system balance is the 75.00 that S1 brought in.
        QVERIFY(trimmedCells(last).contains(QStringLiteral("< System Balance >|(+)|75.00")));
    }

    // The statement's charge and other income, journalled by the reconciliation itself, are
    // among its cleared items: the cleared totals lead from the last statement balance to this
    // one. Another reconciliation's charge is not.
    void ownJournalClears() {
        const auto doc = build(QStringLiteral("1040"));
        QVERIFY(doc);
        // The check's 200.00 and the 12.50 of R90001 make 212.50; the 3.00 of R80001 stays out.
        QCOMPARE(listingpages::rows(*doc, 1, 1700),
                 (QStringList{"Cleared Checks & Credits", "02/03/04|2001|Payee D|200.00",
                              "02/29/04|BANKREC|Bank Reconcile Journal|12.50",
                              "Total Cleared Checks & Credits : 212.50"}));
        QCOMPARE(
            listingpages::rows(*doc, 3, 1700),
            (QStringList{"Cleared Deposits & Debits", "02/04/04|D9|DEPOSIT|500.00",
                         "02/29/04|R9|BANKREC|5.00", "Total Cleared Deposits & Debits : 505.00"}));
        const QStringList summary = trimmedCells(listingpages::rows(*doc, 4, 1700));
        QVERIFY(summary.contains(QStringLiteral("< Last Statement Balance >|.00|01/31/04")));
        QVERIFY(summary.contains(QStringLiteral("< Cleared Checks & Credits >|(-)|212.50")));
        QVERIFY(summary.contains(QStringLiteral("< Cleared Deposits & Debits >|(+)|505.00")));
        QVERIFY(summary.contains(QStringLiteral("< This Statement Balance >|292.50|02/29/04")));
        // Nothing is outstanding for 1040, so the statement and the system balance have to agree.
        QVERIFY(summary.contains(QStringLiteral("< System Balance >|(+)|292.50")));
    }

    // Puts the queries for the latest and the previous statement and for the blocks through
    // scans(), which is told the five tables to watch. Any text it returns fails the test and is
    // shown under the SQL it belongs to.
    void queriesReadByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        QList<bankrec::Statement> statements{
            bankrec::latestQuery(QStringLiteral("1010")),
            bankrec::previousQuery(QStringLiteral("1010"), QDate(2004, 2, 29))};
        // Blocks are counted from 1; a fifth one would have to be added to this range to be
        // checked.
        for (int b = 1; b <= 4; ++b)
            statements << bankrec::blockQuery(b, QStringLiteral("1010"), QStringLiteral("R3"));
        for (const bankrec::Statement& q : statements) {
            const QString scan =
                scans(m_db.db(), q.sql, q.params,
                      {"bankrec", "apcheck", "gljournaldetail", "bankdeposit", "arpayheader"});
            QVERIFY2(scan.isEmpty(), qPrintable(q.sql + u'\n' + scan));
        }
    }

    // 4000 is an income account and is still accepted, so the check asks whether the account
    // exists and not whether it is a bank; the lookup is where the Bank condition applies. A blank
    // code is refused too, but without the "Not Exist" text.
    void codeCheck_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("trimmed") << " 1010 "
                                 << "1010"
                                 << "Checking" << true;
        QTest::newRow("not a bank account") << "4000"
                                            << "4000"
                                            << "Sales" << true;
        QTest::newRow("unknown") << "9999"
                                 << "9999"
                                 << "** Not Exist **" << false;
        QTest::newRow("blank") << "   "
                               << ""
                               << "" << false;
    }
    void codeCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, found);
        br_rptbankrec form;
        form.Form_Load(m_direct.get());
        // A stale name that the check has to replace in each row, even for the blank code, where
        // the box must end up empty.
        form.bankName()->setText(QStringLiteral("old"));
        form.bankCode()->setText(typed);
        QCOMPARE(form.validateCodeField(), found);
        QCOMPARE(form.bankCode()->text(), code);
        QCOMPARE(form.bankName()->text(), name);
    }

    // The form's run: the last reconciliation in the two boxes; none ends the run with nothing
    // printed and "N/A" shown.
    void formRun() {
        // Three runs share one sink. The job count has to stay at 1 after the first, which shows
        // that the other two ended before anything was printed.
        br_rptbankrec form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Bank Reconciliation Report"));
        page::RecordingPrintSink sink;
        // The printer belongs to a shared instance that outlives this test, while the sink is
        // local, so the sink has to be taken off again before the function ends.
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        form.bankCode()->setText(QStringLiteral("1010"));
        form.button(0)->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(form.lastDate()->text(), QStringLiteral("02/29/04"));
        QCOMPARE(form.lastBalance()->text(), QStringLiteral("1,600.00"));
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        form.bankCode()->setText(QStringLiteral("1030"));
        // Gathers the messages raised while it lives. There must be none: for an account without a
        // reconciliation, the N/A in the two boxes is the whole answer.
        Dialogs::Script script;
        QVERIFY(!form.printBankReconciliation(false));
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(form.lastDate()->text(), QStringLiteral("N/A"));
        QCOMPARE(form.lastBalance()->text(), QStringLiteral("N/A"));
        QVERIFY(script.messages().isEmpty());
        // The run checks the code itself: nothing here calls validateCodeField(), and still the
        // name box ends with the "Not Exist" text.
        form.bankCode()->setText(QStringLiteral("9999"));
        QVERIFY(!form.printBankReconciliation(false));
        QCOMPARE(form.bankName()->text(), QStringLiteral("** Not Exist **"));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
    }

    // Tries both ways into the lookup, the button and F2. Focus can only be checked in a window
    // that is really up, so the test waits for it first.
    void lookup() {
        br_rptbankrec form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        lookup::LookupDefinition seen;
        // Captured by reference, so the reset further down changes what the same runner returns:
        // first a picked account, then nothing, as when the user cancels.
        std::optional<QString> answer = QStringLiteral("1020");
        form.setLookupRunner([&](const lookup::LookupDefinition& d) {
            seen = d;
            return answer;
        });
        form.bankCode()->setText(QStringLiteral("10"));
        form.bankCode()->setFocus();
        form.lookupButton()->click();
        QCOMPARE(seen.argStartID, QStringLiteral("10"));
        // The text opens with " and", so it can only continue a condition that is already there.
        QCOMPARE(seen.argExtendedWhere, QStringLiteral(" and accttype='Bank'"));
        QCOMPARE(form.bankCode()->text(), QStringLiteral("1020"));
        QCOMPARE(QApplication::focusWidget(), form.button(0));
        QCOMPARE(form.bankName()->text(), QStringLiteral("Savings"));
        // Without a pick, the focus belongs in the code box and does not move on to the print
        // button as it did after one.
        answer.reset();
        QTest::keyClick(form.bankCode(), Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), form.bankCode());
    }

    void emptyCompany() {
        // A database of its own, because the delete would take away the company name that report()
        // expects from m_db.
        TestDatabase empty;
        empty.db().execute("DELETE FROM companyinfo");
        report::ReportReader reader(empty.db());
        QCOMPARE(bankrec::companyName(reader), QString());
        // The name is set between two blanks inside the parentheses, "( Acme Supply )", so an
        // empty one leaves both blanks standing.
        const report::PageHeader header = bankrec::reconciliationHeader({}, {}, {});
        QCOMPARE(header.criteriaLines, QStringList{"(  )"});
    }

    // Leaves pictures for a person to look at; what they show is not compared with anything.
    void render() {
        br_rptbankrec form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.bankCode()->setText(QStringLiteral("1010"));
        form.validateCodeField();
        const QString dir = renderDir();
        QVERIFY(form.grab().save(dir + QStringLiteral("/bankrecrpt-form.png")));
        const auto doc = build(QStringLiteral("1010"));
        QVERIFY(doc);
        // Page 1 shows a block under the header, page 4 the summary. At 850 by 1100 the image has
        // the proportions of a letter sheet, 100 pixels to the inch.
        for (int p : {1, 4}) {
            QImage image(850, 1100, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            page::paintPage(doc->page(p), painter, QRectF(0, 0, 850, 1100));
            painter.end();
            image.save(dir + QStringLiteral("/bankrecrpt-page%1.png").arg(p));
        }
    }

private:
    // Drops the blanks around each cell but keeps the number of cells, so padding does not matter
    // while a lost column still fails the comparison.
    static QStringList trimmedCells(const QStringList& rows) {
        QStringList out;
        for (const QString& row : rows) {
            QStringList cells = row.split(u'|');
            for (QString& cell : cells)
                cell = cell.trimmed();
            out << cells.join(u'|');
        }
        return out;
    }

    // Writes an account's report straight through the bankrec functions, without form or printer.
    // Gives null when the account has no reconciliation or the run fails, so callers check the
    // pointer before they read pages. Reads through m_direct's connection unless another is
    // passed.
    std::shared_ptr<const page::Document> build(const QString& account, Connection* c = nullptr) {
        Connection& conn = c ? *c : m_direct->connection();
        std::optional<bankrec::Reconciliation> rec;
        QString company;
        {
            // This reader ends with the block, before the page writer's callback opens another on
            // the same connection; what it found lives on in rec and company.
            report::ReportReader reader(conn);
            rec = bankrec::findReconciliation(reader, account);
            company = bankrec::companyName(reader);
        }
        if (!rec)
            return nullptr;
        page::PageWriter w;
        report::PagedReport paged(&w);
        report::PageSetup setup;
        // Goes together with the 1700 that the tests pass to rows(): with a smaller margin, body
        // rows could lie above that line and drop out of the comparison.
        setup.marginTop = 1700;
        const bool ok = paged.run(
            setup,
            bankrec::reconciliationHeader(company, QStringLiteral("Checking"), rec->statementDate),
            true, [&](page::PageWriter& writer) {
                report::ReportReader reader(conn);
                bankrec::writeReconciliation(writer, reader, *rec);
            });
        return ok ? w.document() : nullptr;
    }

    // Declared before m_direct and so destroyed after it, which lets the table built on one of its
    // connections go first.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// Supplies main() with a QApplication, which the form tests need for their widgets. The moc
// include after it is required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestBankRecRpt)
#include "tst_bankrecrpt.moc"
