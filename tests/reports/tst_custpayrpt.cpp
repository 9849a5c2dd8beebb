/*
 * Checks the customer payment report in its two forms, by deposit and by customer, and the form
 * that starts it. The report tests run the page writers directly through build(), which returns
 * the finished document or null, and compare its rows as texts with cells joined by a bar. The
 * records are seeded once, with March 2004 as the main period; receipts that a single test needs
 * lie in other months, and the posting test uses a database of its own. The form tests cover the
 * starting state, the switch between the two reports, a bad date and a filtered print run.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PeriodRange.h"
#include "reports/custpayrpt/CustomerPages.h"
#include "reports/custpayrpt/DepositPages.h"
#include "reports/custpayrpt/ar_rptcash.h"
#include "server/Posting.h"
#include "tests/reports/CashRecords.h"
#include "tests/reports/ListingPages.h"
#include "tests/server/BankRecords.h"
#include "tests/support/CompanyUser.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

using namespace cashrecords;

namespace {

// The main period, both days included. Seeded receipts and deposits of April must stay out of it.
// kFrom is also the invoice date of the lines that line() writes, hence the many "03/01/04" in the
// expected rows.
const QDate kFrom(2004, 3, 1);
const QDate kTo(2004, 3, 31);

// Writes one deposit header. The lines are not tied to it by transnum: transno is the number that
// line() refers to, and postno tells which table the lines are in. Amounts are given in cents.
void deposit(Connection& c, const QString& transnum, const QString& bank, QDate date,
             const QString& number, qint64 cents, int standsForInvoice, const QVariant& postno,
             const QVariant& transno, const QString& ref = QString()) {
    c.execute(QStringLiteral("INSERT INTO bankdeposit (transnum, transnumseq, bankid, depositdate, "
                             "depositno, amount, deposit, postno, transno, ref) VALUES (?, '1', ?, "
                             "?, ?, ?, ?, ?, ?, ?)"),
              {transnum, bank, date, number, money(cents), standsForInvoice, postno, transno, ref});
}

// Writes one line of a deposit into arpay or aprefund. The first amount is what was paid and the
// second the line's total, so 10000 and 15000 print as "150.00|100.00", the total first.
void line(Connection& c, const char* table, const QString& link, const QString& invno,
          const QString& custno, const QString& memo, qint64 cents, qint64 lineCents) {
    // The two tables differ in columns: arpay also takes transnum and transnumseq. The column list
    // and the list of values must switch together, 8 bound values for arpay and 7 for aprefund.
    const bool arpay = QLatin1String(table) == QLatin1String("arpay");
    c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                  (arpay ? QStringLiteral(" (transnum, transnumseq, invno, custno, memo, invdate, "
                                          "amount, lineamount, custchecktransnum) VALUES (?, '1', "
                                          "?, ?, ?, ?, ?, ?, ?)")
                         : QStringLiteral(" (invno, custno, memo, invdate, amount, lineamount, "
                                          "custchecktransnum) VALUES (?, ?, ?, ?, ?, ?, ?)")),
              arpay
                  ? QVariantList{QStringLiteral("L") + link, invno, custno, memo, kFrom,
                                 money(cents), money(lineCents), link}
                  : QVariantList{invno, custno, memo, kFrom, money(cents), money(lineCents), link});
}

}  // namespace

// The customer payment report by deposit and by customer on the database under test, and its
// form.
class TestCustPayRpt : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The sums in the expected pages come from these records; a
    // receipt added to March 2004 would change several tests at once.
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2004, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        customer(c, QStringLiteral("A1"), QStringLiteral("Alpha Co"), QStringLiteral("Boston"));
        // Beta has an empty city, which groupedByCity() expects as the first group, under a
        // heading without a name.
        customer(c, QStringLiteral("B2"), QStringLiteral("Beta"), QString());
        customer(c, QStringLiteral("R1"), QStringLiteral("Refundee"), QStringLiteral("Boston"));
        c.execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vend One')");
        // Receipts: a check and its bounce, cash and a "Check" prepayment, a refund only, a
        // card payment of a customer the table does not hold, one after the period.
        receipt(c, "arpayheader", "P1", "PAY", "A1", QDate(2004, 3, 3), 10000, "CHECK", "555");
        // The bounce repeats the amount and check number of P1, so A1 ends with 100.00 received,
        // 100.00 bounced and a summary of .00.
        receipt(c, "arpayheader", "N1", "NSF", "A1", QDate(2004, 3, 10), 10000, "CHECK", "555");
        receipt(c, "arpayheader", "P2", "PAY", "B2", QDate(2004, 3, 4), 4000, "CASH");
        // "Check" is spelled differently from "CHECK" on purpose of the totals: the expected page
        // counts its 10.00 under OTHER, not under CHECK.
        receipt(c, "arpayheader", "P3", "PRE", "B2", QDate(2004, 3, 5), 1000, "Check", "77");
        receipt(c, "apcheck", "F1", "RFN", "R1", QDate(2004, 3, 6), 5000, "CHECK", "901");
        receipt(c, "arpayheader", "P4", "PAY", "Z9", QDate(2004, 3, 7), 500, "CREDIT CARD", "4111");
        // Dated one day after kTo, so it tests the end of the period.
        receipt(c, "arpayheader", "P5", "PAY", "A1", QDate(2004, 4, 1), 700, "CASH");
        // Lies inside the period, yet the expected page for A1 does not list it: receipts of type
        // PDC are left out.
        receipt(c, "arpayheader", "D1", "PDC", "A1", QDate(2004, 3, 8), 900, "CHECK");
        // May: a customer whose receipts fill more than a page.
        customer(c, QStringLiteral("M1"), QStringLiteral("Many Receipts"),
                 QStringLiteral("Boston"));
        // The numbers run from M001 to M070, and the day 1 + i % 28 stays between 1 and 28, so
        // each date is valid. Seventy receipts of 1.00 give the 70.00 that customerContinued()
        // looks for.
        for (int i = 1; i <= 70; ++i)
            receipt(c, "arpayheader", QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), "PAY",
                    "M1", QDate(2004, 5, 1 + i % 28), 100, "CASH");

        // Deposits: one standing for an invoice, a refund deposit and a deposit of receipts,
        // both numbered 12; one of April.
        deposit(c, "B3", "BANK1", QDate(2004, 3, 4), "INV7", 3000, -1, 0, 31, "R7");
        // This deposit and the next share transno 12 and differ in postno: -2 leads to the lines
        // in aprefund, 0 to those in arpay. Mixing them up would print the refund under the wrong
        // deposit.
        deposit(c, "B2", "BANK2", QDate(2004, 3, 5), "099", 0, 0, -2, 12);
        deposit(c, "B1", "BANK1", QDate(2004, 3, 5), "100", 99900, 0, 0, 12);
        deposit(c, "B4", "BANK1", QDate(2004, 4, 5), "101", 100, 0, 0, 13);
        line(c, "arpay", "12-1", "INV1", "A1", "CK1", 10000, 15000);
        line(c, "arpay", "12-2", "INV2", "Z9", "CK2", 50, 50);
        // Link 123-1 begins with the same digits as deposit 12. It must not be taken for one of
        // its lines, which a plain comparison of the beginning would do; the refund line "123"
        // below tests the same for aprefund.
        line(c, "arpay", "123-1", "INV3", "A1", "CK3", 700, 700);
        line(c, "aprefund", "12", "P1", "V1", "RM", 2000, 2500);
        line(c, "aprefund", "123", "P2", "V1", "RM2", 800, 800);
        // INV7 is the invoice that the first deposit stands for; its customer and date fill the
        // row "INV7|R7|A1|Alpha Co|03/02/04|-30.00".
        c.execute(
            "INSERT INTO soinv (invno, custno, invdate, total, amount) VALUES ('INV7', "
            "'A1', ?, ?, ?)",
            {QDate(2004, 3, 2), money(3000), money(3000)});
        // BANK2 goes in before BANK1, so the sorted bank list in formStart() cannot come from the
        // order of insertion.
        c.execute("INSERT INTO bank (uid, uname) VALUES ('BANK2', 'Second'), ('BANK1', 'First')");
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void byDeposit_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<bool>("names");
        QTest::addColumn<QStringList>("expected");
        // The total adds what was paid, not the deposit amounts: 30.00 + 20.00 + 100.00 + 0.50 =
        // 150.50, although deposit 100 itself says 999.00. On 03/05 deposit 099 of BANK2 precedes
        // 100 of BANK1, so the rows do not follow the bank.
        QTest::newRow("all banks, names")
            << QString() << true
            << QStringList{"BANK1|INV7|03/04/04|30.00",
                           "INV7|R7|A1|Alpha Co|03/02/04|-30.00",
                           "BANK2|099|03/05/04|.00",
                           "P1|RM (Refund)|V1 (Vendor No.)|Vend One|03/01/04|25.00|20.00",
                           "BANK1|100|03/05/04|999.00",
                           "INV1|CK1|A1|Alpha Co|03/01/04|150.00|100.00",
                           "INV2|CK2|Z9|** Not Found **|03/01/04|.50|0.50",
                           " Total Cash Receipt : 150.50"};
        // Without BANK2 its refund of 20.00 drops out and 130.50 remains. Without names the name
        // cell is missing altogether, not left blank.
        QTest::newRow("one bank, no names")
            << QStringLiteral("BANK1") << false
            << QStringList{"BANK1|INV7|03/04/04|30.00",     "INV7|R7|A1|03/02/04|-30.00",
                           "BANK1|100|03/05/04|999.00",     "INV1|CK1|A1|03/01/04|150.00|100.00",
                           "INV2|CK2|Z9|03/01/04|.50|0.50", " Total Cash Receipt : 130.50"};
    }
    void byDeposit() {
        QFETCH(QString, bank);
        QFETCH(bool, names);
        QFETCH(QStringList, expected);
        const auto doc = buildDeposits({kFrom, kTo, bank, names});
        QVERIFY(doc);
        // The limit 1900 equals the top margin set in build(), so the page header stays out of the
        // compared rows.
        QCOMPARE(listingpages::body(*doc, 1900), expected);
        const QStringList head = listingpages::rows(*doc, 1);
        QCOMPARE(head.value(1), QStringLiteral("Selected Date :03/01/04~03/31/04"));
        QCOMPARE(head.value(2), QStringLiteral("Date :04/02/04 09:05  By:ANN|Page: 1/1"));
        QCOMPARE(head.value(3), QStringLiteral("Bank ID|Deposit No|Deposit Date|Deposit Amount"));
        // The column headings depend on the names option, and the two versions also differ in the
        // case of "Ck/Ref" and "CK/Ref"; the comparison is exact.
        QCOMPARE(head.value(4),
                 names
                     ? QStringLiteral("Invoice No.|Ck/Ref No|Customer No|Name|Date|Total|Amount "
                                      "Paid")
                     : QStringLiteral("Invoice No.|CK/Ref No|Customer No|Date|Total|Amount Paid"));
    }

    // A period without deposits is not a failure: the run still gives one page, which holds
    // nothing but a total of .00.
    void noDeposit() {
        const auto doc = buildDeposits({QDate(2003, 1, 1), QDate(2003, 1, 31), {}, true});
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(listingpages::body(*doc, 1900), QStringList{" Total Cash Receipt : .00"});
    }

    // Each customer's summary is receipts less bounces less refunds, for R1 .00 - .00 - 50.00 =
    // -50.00. The closing total works differently: 40.00 + 100.00 + 5.00 + 10.00 = 155.00 are the
    // receipts alone, with bounces and refunds listed below and not taken off.
    void byCustomer() {
        const auto doc = buildCustomers({kFrom, kTo, false, {}, {}, 0});
        QVERIFY(doc);
        const QStringList expected{
            "A1|Alpha Co|555-0100",
            "P1|Payment|CHECK :|555|03/03/04|100.00",
            "N1|Bounce|CHECK :|555 (Bounce)|03/10/04|100.00",
            " Payment Receipt Summary : .00       [ 100.00 (Total Receipt) - 100.00 (Bounce)  - "
            ".00 (Refund) ]",
            "B2|Beta|555-0100",
            "P2|Payment|CASH :|03/04/04|40.00",
            "P3|Prepayment|Check :|77|03/05/04|10.00",
            " Payment Receipt Summary : 50.00       [ 50.00 (Total Receipt) - .00 (Bounce)  - "
            ".00 (Refund) ]",
            "R1|Refundee|555-0100",
            "F1|Refund|CHECK :|901|03/06/04|50.00",
            " Payment Receipt Summary : -50.00       [ .00 (Total Receipt) - .00 (Bounce)  - "
            "50.00 (Refund) ]",
            "Z9|*** Not Found ***",
            "P4|Payment|CREDIT CARD :|4111|03/07/04|5.00",
            " Payment Receipt Summary : 5.00       [ 5.00 (Total Receipt) - .00 (Bounce)  - .00 "
            "(Refund) ]",
            " TOTAL SUMMARY :",
            "CASH  :|40.00",
            "CHECK :|100.00",
            "CREDIT CARD :|5.00",
            "OTHER :|10.00",
            "=============",
            "PAYMENT RECEIPT TOTAL :|155.00",
            "BOUNCE :|100.00",
            "REFUND :|50.00"};
        // Both sides are trimmed cell by cell, so the blanks that only place the text on the page
        // do not matter here.
        QCOMPARE(trimmed(listingpages::body(*doc, 1900)), trimmed(expected));
        QCOMPARE(listingpages::rows(*doc, 1).value(3), QStringLiteral("Cust No|Name|Telephone"));
    }

    // Without receipts only the closing totals print, without the rows that are 0.
    void noReceipt() {
        const auto doc = buildCustomers({QDate(2003, 1, 1), QDate(2003, 1, 2), false, {}, {}, 0});
        QVERIFY(doc);
        // CASH, CHECK and the receipt total stay even at .00; the rows for cards, other payments,
        // bounces and refunds are the ones that disappear.
        QCOMPARE(trimmed(listingpages::body(*doc, 1900)),
                 (QStringList{"TOTAL SUMMARY :", "CASH  :|.00", "CHECK :|.00",
                              "=============", "PAYMENT RECEIPT TOTAL :|.00"}));
    }

    // A receipt without a customer number comes before every customer, on both engines.
    void blankCustomerFirst() {
        // These receipts go into the shared database, but in June 2004, which no other test reads.
        Connection& c = m_db.db();
        receipt(c, "arpayheader", "J1", "PAY", QStringLiteral("A1"), QDate(2004, 6, 1), 300,
                "CASH");
        // The customer number is NULL and the date is later than that of J1, so J2 can come first
        // only through the order by customer. Where a plain sort puts NULL depends on the database
        // engine.
        receipt(c, "arpayheader", "J2", "PAY", QVariant(), QDate(2004, 6, 2), 200, "CASH");
        const auto doc = buildCustomers({QDate(2004, 6, 1), QDate(2004, 6, 30), false, {}, {}, 0});
        QVERIFY(doc);
        const QStringList body = trimmed(listingpages::body(*doc, 1900));
        QCOMPARE(body.mid(0, 2), (QStringList{"** NO CUSTOMER NO|*** Customer not Specified",
                                              "J2|Payment|CASH :|06/02/04|2.00"}));
        // Greater than 2 also fails when the row is missing, since indexOf() then gives -1.
        QVERIFY(body.indexOf(QStringLiteral("A1|Alpha Co|555-0100")) > 2);
    }

    // By City: the empty city first, under a heading with nothing after the caption; the
    // customer the table does not hold under "Not Found".
    void groupedByCity() {
        const auto doc = buildCustomers({kFrom, kTo, false, {}, {}, 1});
        QVERIFY(doc);
        // The rows stay untrimmed because the heading of the empty city ends in a blank that is
        // part of what is checked.
        const QStringList body = listingpages::body(*doc, 1900);
        QStringList headings;
        QStringList summaries;
        for (const QString& row : body) {
            if (row.startsWith(u"Group Field: "))
                headings << row;
            // Keeps the part before the bracket, that is the group's net amount. Boston holds A1
            // with .00 and R1 with -50.00, which gives -50.00.
            if (row.startsWith(u" Group Payment"))
                summaries << row.left(row.indexOf(u'['));
        }
        QCOMPARE(headings,
                 (QStringList{"Group Field: ", "Group Field: Boston", "Group Field: Not Found"}));
        QCOMPARE(summaries, (QStringList{" Group Payment Receipt Summary : 50.00       ",
                                         " Group Payment Receipt Summary : -50.00       ",
                                         " Group Payment Receipt Summary : 5.00       "}));
        // When grouped, the closing block has its own caption and a longer line of equals signs,
        // while the receipt total stays 155.00 as in byCustomer().
        QVERIFY(trimmed(body).contains(QStringLiteral("Total Payment Receipt Summary :")));
        QVERIFY(trimmed(body).contains(QStringLiteral("PAYMENT RECEIPT TOTAL :|155.00")));
        QVERIFY(body.contains(QStringLiteral("===============")));
    }

    // A customer whose receipts run onto a new page starts it with its line again, under its
    // group's heading when grouped; its last receipt stays with its summary.
    void customerContinued_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("opening");
        QTest::newRow("ungrouped") << 0 << QStringList{"M1|Many Receipts|555-0100"};
        QTest::newRow("by city") << 1
                                 << QStringList{"Group Field: Boston", "M1|Many Receipts|555-0100"};
    }
    void customerContinued() {
        QFETCH(int, group);
        QFETCH(QStringList, opening);
        const auto doc =
            buildCustomers({QDate(2004, 5, 1), QDate(2004, 5, 31), false, {}, {}, group});
        QVERIFY(doc);
        // The test means something only if the receipts really run over a page break.
        QVERIFY(doc->pageCount() >= 2);
        int receipts = 0;
        QStringList summaryPage;
        for (int p = 1; p <= doc->pageCount(); ++p) {
            const QStringList body = listingpages::rows(*doc, p, 1900);
            int here = 0;
            // All receipt rows begin with "M0", from M001 to M070, while the customer's own line
            // begins with "M1", so only receipts are counted.
            for (const QString& row : body)
                here += row.startsWith(u"M0") ? 1 : 0;
            // A page without receipts, such as one with nothing but the closing totals, need not
            // begin with the customer's line.
            if (here > 0)
                QCOMPARE(body.mid(0, opening.size()), opening);
            receipts += here;
            // The leading blank and wording match the customer's summary alone; those of a group
            // or of the whole report begin with " Group" or " Total".
            for (const QString& row : body)
                if (row.startsWith(u" Payment Receipt Summary"))
                    summaryPage = body;
        }
        // Shows that no receipt was lost or printed twice where the pages change.
        QCOMPARE(receipts, 70);
        qsizetype summary = -1;
        for (qsizetype i = 0; i < summaryPage.size(); ++i)
            if (summaryPage.at(i).startsWith(u" Payment Receipt Summary : 70.00 "))
                summary = i;
        // Must be greater than 0, not just found: the next check reads the row before the summary,
        // and at index 0 there would be none.
        QVERIFY2(summary > 0, qPrintable(summaryPage.join(u"\n")));
        QVERIFY(summaryPage.at(summary - 1).startsWith(u"M0"));
        // The closing totals stand together under their caption.
        const QStringList last = listingpages::rows(*doc, doc->pageCount(), 1900);
        QVERIFY(last.contains(group ? QStringLiteral(" Total Payment Receipt Summary : ")
                                    : QStringLiteral(" TOTAL SUMMARY : ")));
        QVERIFY(last.contains(QStringLiteral("       PAYMENT RECEIPT TOTAL : |70.00")));
    }

    // Receipts with applied lines, an open prepayment and a refund received from a vendor,
    // deposited through the bank deposit posting, print under their deposit rows: a line
    // without a memo shows its receipt's check number, the prepayment its own amount, and the
    // total is what went into the bank.
    void postedDeposit() {
        // Posts a deposit through the server and then prints it, so the report is tested on rows
        // written by the posting itself and not by deposit() and line(). The separate database
        // keeps them away from the other tests.
        TestDatabase posted;
        Connection& c = posted.db();
        bank::insertBank(c, QStringLiteral("BK1"), QStringLiteral("005"));
        bank::setNumbering(c, QStringLiteral("no_deposit"), QStringLiteral("DEP"), 3, 7);
        customer(c, QStringLiteral("C1"), QStringLiteral("Customer One"));
        c.execute(
            "INSERT INTO soinv (invno, custno, invdate, total) VALUES ('I1', 'C1', ?, ?), "
            "('I2', 'C1', ?, ?)",
            {kFrom, money(15000), kFrom, money(8000)});
        bank::insertReceipt(c, QStringLiteral("P1"));
        bank::insertReceipt(c, QStringLiteral("P2"), 80);
        bank::insertReceipt(c, QStringLiteral("PR1"), 40, QStringLiteral("PRE"));
        // A refund received from a vendor for a debit memo.
        bank::insertReceipt(c, QStringLiteral("RF1"), 70, QStringLiteral("RFN"));
        c.execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor One')");
        // A debit memo has a negative total. The page shows it as -70.00 beside the 70.00
        // received, and the received amount is the one that enters the total.
        c.execute("INSERT INTO poinv (invno, custno, total) VALUES ('D1', 'V1', ?)",
                  {money(-7000)});
        c.execute(
            "INSERT INTO appay (transnum, transnumseq, type, custno, invno, invdate, amount, "
            "memo) VALUES ('RF1', '1', 'RFN', 'V1', 'D1', ?, ?, 'RM')",
            {kFrom, money(7000)});
        // The line of P2 has no memo, so its row must show 1001, the check number of the receipt,
        // where the line of P1 shows its memo CK7.
        c.execute(
            "INSERT INTO arpay (transnum, transnumseq, invno, custno, invdate, amount, memo) "
            "VALUES ('P1', '1', 'I1', 'C1', ?, ?, 'CK7'), ('P2', '1', 'I2', 'C1', ?, ?, "
            "NULL)",
            {kFrom, money(10000), kFrom, money(8000)});
        clsServer server;
        server.setDataSource(posted.dataSource());
        testsupport::signInAs(server, c, QStringLiteral("PC1"), QStringLiteral("ANN"));
        // Asks the posting to assign the deposit number itself instead of taking one from the
        // caller.
        QString number = Posting::kAutoNo;
        // The header amounts must agree with the receipts below: 100 + 80 + 40 = 220 for deposit
        // 005, and 70 for deposit 006.
        Recordset header =
            bank::depositHeader({{{}, QStringLiteral("BK1"), QStringLiteral("005"), 220},
                                 {{}, QStringLiteral("BK1"), QStringLiteral("006"), 70}});
        Recordset detail = bank::depositLines(
            {{1, QStringLiteral("P1"), QStringLiteral("005"), QStringLiteral("BK1")},
             {1, QStringLiteral("P2"), QStringLiteral("005"), QStringLiteral("BK1")},
             {1, QStringLiteral("PR1"), QStringLiteral("005"), QStringLiteral("BK1")},
             {1, QStringLiteral("RF1"), QStringLiteral("006"), QStringLiteral("BK1")}});
        // An empty text means that the posting succeeded; otherwise the failure shows the returned
        // message.
        QCOMPARE(server.Update_BankDeposit(number, 1, header, detail), QString());
        DirectTable direct(posted.connect());
        page::PageWriter w;
        report::PagedReport paged(&w);
        report::PageSetup setup;
        setup.marginTop = 1900;
        // A period of a single day, with the posting date at both ends, so both limits have to be
        // inclusive.
        const custpay::DepositRun run{bank::kDate, bank::kDate, {}, true};
        QVERIFY(paged.run(setup, custpay::depositHeader({}, run.from, run.to, true, {}), true,
                          [&](page::PageWriter& writer) {
                              report::ReportReader reader(direct.connection());
                              custpay::writeDeposits(writer, reader, run);
                          }));
        // PR1 is applied to no invoice, so its row shows the receipt's own number, date and amount
        // and has no cell for a total. The sum is 220.00 + 70.00 = 290.00.
        QCOMPARE(
            listingpages::body(*w.document(), 1900),
            (QStringList{"BK1|005|06/02/25|220.00", "I1|CK7|C1|Customer One|03/01/04|150.00|100.00",
                         "I2|1001|C1|Customer One|03/01/04|80.00|80.00",
                         "PR1|1001|C1|Customer One|06/02/25|40.00", "BK1|006|06/02/25|70.00",
                         "D1|RM (Refund)|V1 (Vendor No.)|Vendor One|03/01/04|-70.00|70.00",
                         " Total Cash Receipt : 290.00"}));
    }

    // Guards against report queries that read a whole table. Query plans differ between engines,
    // so the test is skipped on any other than SQLite.
    void queriesReadByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        const QStringList tables{"arpayheader", "apcheck", "bankdeposit", "arpay",
                                 "aprefund",    "soinv",   "customer",    "vendor"};
        // The deposit and receipt queries appear in more than one variant, with and without a
        // bank, grouped and with a customer filter, because each variant is a different statement
        // with a plan of its own.
        QList<custpay::Statement> statements{
            custpay::depositsQuery({kFrom, kTo, {}, true}),
            custpay::depositsQuery({kFrom, kTo, QStringLiteral("BANK1"), true}),
            custpay::receiptLinesQuery(12),
            custpay::unappliedReceiptsQuery(QStringLiteral("D1"), QStringLiteral("BANK1"),
                                            QStringLiteral("100"), 12),
            custpay::refundLinesQuery(12),
            custpay::invoiceQuery(QStringLiteral("INV7")),
            custpay::receiptsQuery({kFrom, kTo, false, {}, {}, 2}),
            custpay::receiptsQuery({kFrom,
                                    kTo,
                                    true,
                                    QStringLiteral(" AND customer.uid BETWEEN ? AND ?"),
                                    {QStringLiteral("A"), QStringLiteral("B")},
                                    0})};
        for (const custpay::Statement& q : statements) {
            const QString scan = scans(m_db.db(), q.sql, q.params, tables);
            // An empty answer passes. On failure the statement is printed together with what
            // scans() reported.
            QVERIFY2(scan.isEmpty(), qPrintable(q.sql + u'\n' + scan));
        }
    }

    void formStart() {
        ar_rptcash form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Customer Payment Report"));
        QVERIFY(form.criteria().option(0)->isChecked());
        QCOMPARE(form.criteria().option(0)->text(), QStringLiteral("All Customers"));
        QVERIFY(form.reportType(0)->isChecked());
        QCOMPARE(form.reportType(0)->text(), QStringLiteral("Report By Customer "));
        // Both ends of the period start on the current day, which is the fixed test clock's 2
        // April 2004.
        QCOMPARE(form.period().from(), QDate(2004, 4, 2));
        QCOMPARE(form.period().to(), QDate(2004, 4, 2));
        QCOMPARE(form.bankList()->currentText(), QStringLiteral("ALL"));
        QCOMPARE(listOf(form.bankList()), (QStringList{"ALL", "BANK1", "BANK2"}));
        // isHidden() is used because the form is not shown here: isVisible() would be false for
        // all its controls, whether or not the form had hidden them.
        QVERIFY(form.bankList()->isHidden());
        QVERIFY(form.customerName()->isChecked());
        QVERIFY(form.customerName()->isHidden());
        QCOMPARE(form.groupList()->currentText(), QStringLiteral("NONE"));
        QCOMPARE(form.title()->text(), QStringLiteral("Customer Payment Report"));
        QCOMPARE(form.criteria().fieldList(0)->count(), 16);
        // Unlike the customer list, this form starts with no field picked in row 1.
        QCOMPARE(form.criteria().fieldList(0)->currentIndex(), -1);
        QCOMPARE(form.criteria().fieldList(0)->itemText(15), QStringLiteral("Register Date"));
    }

    // By deposit greys the criteria and the group and keeps their values.
    void formReportType() {
        ar_rptcash form;
        form.Form_Load(m_direct.get());
        // The form has to be shown, since isVisible() is true only if the parent windows are
        // visible too.
        form.show();
        // click() emits clicked() as a user would, so the form's own handlers run and need not be
        // called by hand.
        form.criteria().option(1)->click();
        form.criteria().rangeBox(0)->setText(QStringLiteral("A1"));
        form.groupList()->setCurrentIndex(2);
        form.reportType(1)->click();
        QVERIFY(!form.criteria().isEnabled());
        QVERIFY(!form.groupFrame()->isEnabled());
        QVERIFY(form.bankList()->isVisible());
        QVERIFY(form.customerName()->isVisible());
        // Going back must find the option, the range and the group as they were; the switch may
        // disable the controls but not reset them.
        form.reportType(0)->click();
        QVERIFY(form.criteria().isEnabled());
        QVERIFY(form.criteria().option(1)->isChecked());
        QCOMPARE(form.criteria().rangeBox(0)->text(), QStringLiteral("A1"));
        QCOMPARE(form.groupList()->currentIndex(), 2);
        QVERIFY(form.bankList()->isHidden());
    }

    // "ALL" comes from the form and not from the bank table, so the list is never without a
    // choice.
    void formEmptyBankTable() {
        TestDatabase empty;
        DirectTable direct(empty.connect());
        ar_rptcash form;
        form.Form_Load(&direct);
        QCOMPARE(listOf(form.bankList()), QStringList{"ALL"});
    }

    void formBadPeriod() {
        ar_rptcash form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The text has the right shape but names a day that does not exist, so it gets as far as
        // the check made when printing.
        form.period().box(0)->setText(QStringLiteral("02/30/2004"));
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        // The run must report failure, show one message and put the focus on the box with the bad
        // date. The last point is why the window had to be exposed first.
        QVERIFY(!form.printByCustomer(false));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().first().startsWith(u"Date format or date invalid!"));
        QCOMPARE(QApplication::focusWidget(), form.period().box(0));
    }

    // The form's run: the filter row in the selection line with its trailing blank, and only
    // the customers it chooses.
    void formFilterRun() {
        ar_rptcash form;
        form.Form_Load(m_direct.get());
        form.period().box(0)->setText(QStringLiteral("03/01/2004"));
        form.period().box(1)->setText(QStringLiteral("03/31/2004"));
        form.criteria().option(2)->click();
        // Field 0 is Customer No and condition 0 is "Begin With", as the selection line checked
        // below spells out. With the value "A" just A1 remains.
        form.criteria().fieldList(0)->setCurrentIndex(0);
        form.criteria().conditionList(0)->setCurrentIndex(0);
        form.criteria().valueBox(0)->setText(QStringLiteral("A"));
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        QVERIFY(form.printByCustomer(false));
        // Printing unloads the preview window with its page control.
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        // The filter row is still filled in, but the report by deposit does not use it: its total
        // is 150.50, the same as for all banks in byDeposit().
        form.reportType(1)->click();
        QVERIFY(form.printByDeposit(false));
        // The sink is a local variable, so the page control must let go of it before the function
        // ends.
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 2);
        const page::Document& doc = sink.jobs().front().document;
        QCOMPARE(listingpages::rows(doc, 1).value(1),
                 QStringLiteral("Selected Date:03/01/04~03/31/04 , Customer No Begin With A "));
        const QStringList body = listingpages::body(doc, 1900);
        QCOMPARE(body.value(0), QStringLiteral("A1|Alpha Co|555-0100"));
        QVERIFY(!body.contains(QStringLiteral("B2|Beta|555-0100")));
        QVERIFY(listingpages::body(sink.jobs().back().document, 1900)
                    .contains(QStringLiteral(" Total Cash Receipt : 150.50")));
    }

    // Saves pictures of the form and of both reports for viewing. Their content is not compared;
    // the test checks that the windows can be saved and that both documents get built.
    void render() {
        ar_rptcash form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString dir = renderDir();
        QVERIFY(form.grab().save(dir + QStringLiteral("/custpayrpt-form.png")));
        form.criteria().option(2)->click();
        form.reportType(1)->click();
        QVERIFY(form.grab().save(dir + QStringLiteral("/custpayrpt-form-deposit.png")));
        const auto deposits = buildDeposits({kFrom, kTo, {}, true});
        const auto customers = buildCustomers({kFrom, kTo, false, {}, {}, 1});
        QVERIFY(deposits && customers);
        paint(*deposits, dir + QStringLiteral("/custpayrpt-deposit.png"));
        paint(*customers, dir + QStringLiteral("/custpayrpt-customer.png"));
    }

private:
    // Strips the blanks around each cell and keeps the bars, so empty cells and the number of
    // columns still count in a comparison.
    static QStringList trimmed(const QStringList& rows) {
        QStringList out;
        for (const QString& row : rows) {
            QStringList cells = row.split(u'|');
            for (QString& cell : cells)
                cell = cell.trimmed();
            out << cells.join(u'|');
        }
        return out;
    }
    static QStringList listOf(QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // Draws the first page only. A new QImage has undefined content, so it is filled with white
    // first, and the painter is ended before the image is saved.
    static void paint(const page::Document& doc, const QString& file) {
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(doc.page(1), painter, QRectF(0, 0, 850, 1100));
        painter.end();
        image.save(file);
    }

    // The common path of both reports: sets the page up, lets the given writer fill it through a
    // reader and returns the document, or null when the run fails. Callers must therefore check
    // the result before using it. Without a connection of its own a call reads through m_direct.
    template <typename Writer>
    std::shared_ptr<const page::Document> build(const report::PageHeader& header, Connection* c,
                                                Writer write) {
        page::PageWriter w;
        report::PagedReport paged(&w);
        report::PageSetup setup;
        // The tests pass the same 1900 to the listingpages functions to cut off the header; the
        // two values must change together.
        setup.marginTop = 1900;
        const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
            report::ReportReader reader(c ? *c : m_direct->connection());
            write(writer, reader);
        });
        return ok ? w.document() : nullptr;
    }
    // The report title and user given here are fixed; the period and the names option go both to
    // the header and to the writer, so that headings and rows fit together.
    std::shared_ptr<const page::Document> buildDeposits(const custpay::DepositRun& run,
                                                        Connection* c = nullptr) {
        return build(custpay::depositHeader(QStringLiteral("Customer Payment Report"), run.from,
                                            run.to, run.names, QStringLiteral("ANN")),
                     c, [&](page::PageWriter& w, report::ReportReader& reader) {
                         custpay::writeDeposits(w, reader, run);
                     });
    }
    // The selection text for the header stays empty, so a filter passed in the run affects the
    // rows but is not named on the page. formFilterRun() covers that line through the form.
    std::shared_ptr<const page::Document> buildCustomers(const custpay::CustomerRun& run,
                                                         Connection* c = nullptr) {
        return build(custpay::customerHeader(QStringLiteral("Customer Payment Report"), run.from,
                                             run.to, {}, QStringLiteral("ANN")),
                     c, [&](page::PageWriter& w, report::ReportReader& reader) {
                         custpay::writeCustomers(w, reader, run);
                     });
    }

    // Declared before m_direct so that it is destroyed after it, once the second connection is
    // closed.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestCustPayRpt)
#include "tst_custpayrpt.moc"
