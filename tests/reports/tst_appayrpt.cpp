/*
 * Builds the payables payment report from a fixture of payments, their account and invoice lines
 * and voided checks, and compares the rows with values worked out by hand. The tests either write
 * the pages directly through a private helper or drive the form and catch the printed document in
 * a recording sink. The fixture is written at the start, and one test adds its own rows on a July
 * day that no other test asks for. Further tests read the query plans, check page headings when
 * the list of voids fills several pages, and save pictures.
 */
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "base/Clock.h"
#include "base/Money.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PeriodRange.h"
#include "reports/appayrpt/PaymentPages.h"
#include "reports/appayrpt/r_sales.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

namespace {

// The main period. The fixture has payments and voids on both sides of its end to show what is
// left out.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// Wraps an amount in cents as a bindable value; 150000 stands for 1500.00.
QVariant m(qint64 cents) {
    return QVariant::fromValue(Money::fromCents(cents));
}

// Inserts a payment or a voided one, as both tables take the same columns. A table name cannot be
// bound as a parameter, so it is joined into the text, while the values are bound. The check
// number is a QVariant because it may be null, and the input date stays null unless a void is
// being written.
void payment(Connection& c, const char* table, const QString& transnum, const QString& type,
             const QVariant& cardno, QDate paid, qint64 cents, const QVariant& inputdate = {}) {
    c.execute(
        QStringLiteral("INSERT INTO ") + QLatin1String(table) +
            QStringLiteral(" (transnum, type, bankid, paysubtype, cardno, paymentdate, "
                           "amount, custname, inputdate) VALUES (?, ?, 'B1', 'Check', ?, ?, "
                           "?, ?, ?)"),
        {transnum, type, cardno, paid, m(cents), QStringLiteral("Payee ") + transnum, inputdate});
}

}  // namespace

// The payables payment report on a fixture of payments, account lines, paid invoices and voids,
// on the database under test, and its form.
class TestApPayRpt : public QObject {
    Q_OBJECT

private slots:
    // Writes the payments, then the lines that belong to T1, then the voids. T4 in April and
    // VPRE000001 in May lie outside the March period, and the latter is the one payment of its
    // day.
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        payment(c, "apcheck", "T1", "PAY", "1001", QDate(2024, 3, 5), 150000);
        payment(c, "apcheck", "T2", "PRE", "1002", QDate(2024, 3, 6), 2500);
        payment(c, "apcheck", "T3", "RFN", QVariant(), QDate(2024, 3, 7), 1000);
        payment(c, "apcheck", "T4", "PAY", "0999", QDate(2024, 4, 7), 99900);
        payment(c, "apcheck", "VPRE000001", "PRE", "1003", QDate(2024, 5, 10), 52426);
        // A2 is inserted before A1, so the expected order, Phone and then Rent, shows that lines
        // are sorted by autonum and not by insertion.
        c.execute(
            "INSERT INTO glckdetail (autonum, invno, itemno, description, invdate, amount) VALUES "
            "('A2', 'T1', '6100', 'Rent', ?, ?), ('A1', 'T1', '6200', 'Phone', ?, ?)",
            {kFrom, m(20000), kFrom, m(0)});
        // Invoice P1 is dated in February yet prints in the March report, because it follows its
        // payment T1. Its 1300.00 and the 200.00 of the account lines make up T1's 1500.00.
        c.execute(
            "INSERT INTO appay (transnum, transnumseq, invno, custno, balance, invdate, amount) "
            "VALUES ('T1', '1', 'P1', 'V1', ?, ?, ?)",
            {m(0), QDate(2024, 2, 20), m(130000)});
        // Voids are picked by the date they were entered, not by the check's date: T9 was paid in
        // February and voided on 9 March, so it is listed; T8 was paid on 2 March but voided in
        // April, so it is not.
        payment(c, "apcheckvoid", "T9", "PAY", "0998", QDate(2024, 2, 1), 4000, QDate(2024, 3, 9));
        payment(c, "apcheckvoid", "T8", "PAY", "0997", QDate(2024, 3, 2), 5000, QDate(2024, 4, 9));
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        m_big.reset();
        Clock::setForTesting(std::nullopt);
    }

    // T3 has no check number and comes first although it has the latest date of the three; the
    // others follow by number. The total is 10 + 1500 + 25 = 1,535.00, and the void of 40.00 is
    // listed after it without being counted.
    void withDetail() {
        const auto doc = build(kFrom, kTo, true);
        QVERIFY(doc);
        const QStringList expected{"T3|B1|Refund|Check|03/07/24|10.00|Payee T3",
                                   "T1|B1|Payment|Check|1001|03/05/24|1500.00|Payee T1",
                                   "6200|Phone|0.00",
                                   "6100|Rent|200.00",
                                   "P1|V1|02/20/24|.00|1,300.00",
                                   "T2|B1|Prepayment|Check|1002|03/06/24|25.00|Payee T2",
                                   " Total Payment : 1,535.00",
                                   " ** Void Transaction List **",
                                   "Void Date|Type|Ref. No|Date|Check Amount|Pay To",
                                   "03/09/24|Check|0998|02/01/24|40.00|Payee T9"};
        QCOMPARE(listingpages::body(*doc, 1900), expected);
        // The fifth row of the page holds the titles of the detail lines.
        QCOMPARE(
            listingpages::rows(*doc, 1).value(4),
            QStringLiteral("Invoice No.|Vendor No/GL Acct #|Invoice Date|Amount Due|Amount Paid"));
    }

    // A period of one day takes in that day, since both ends count. With no void entered on it,
    // the void heading is left out as well, and a period without payments still prints a total of
    // .00.
    void withoutDetailOrVoids() {
        const auto doc = build(QDate(2024, 3, 6), QDate(2024, 3, 6), false);
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, 1900),
                 (QStringList{"T2|B1|Prepayment|Check|1002|03/06/24|25.00|Payee T2",
                              " Total Payment : 25.00"}));
        QVERIFY(!doc->contains(1, u"Amount Due"));
        const auto empty = build(QDate(2020, 1, 1), QDate(2020, 1, 1), true);
        QVERIFY(empty);
        QCOMPARE(listingpages::body(*empty, 1900), QStringList{" Total Payment : .00"});
    }

    // The longest payment numbers the numbering gives stand on one line in their column.
    void paymentNumberOnOneLine() {
        // On this day the fixture has just the payment with the ten-character number, so its row
        // and the total are the whole body.
        const auto doc = build(QDate(2024, 5, 10), QDate(2024, 5, 10), false);
        QVERIFY(doc);
        QCOMPARE(
            listingpages::body(*doc, 1900),
            (QStringList{"VPRE000001|B1|Prepayment|Check|1003|05/10/24|524.26|Payee VPRE000001",
                         " Total Payment : 524.26"}));
    }

    void queriesReadByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        appayrpt::PaymentRun run{kFrom, kTo, true};
        // All four statements of the report are checked, with detail switched on in the run.
        for (const appayrpt::Statement& q :
             {appayrpt::paymentsQuery(run), appayrpt::accountLinesQuery(run),
              appayrpt::invoicesQuery(run), appayrpt::voidsQuery(run)}) {
            const QString text = plan(m_db.db(), q);
            // SQLite writes SCAN for a walk through a whole table and SEARCH for a lookup by key.
            // The trailing space makes the check hold for any table name.
            QVERIFY2(!text.contains(u"SCAN "), qPrintable(text));
        }
    }

    // The header shows the period boxes as typed; a box without a date fails with its message.
    void formRun() {
        r_sales form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral("A/P Payment Report"));
        // Both the period's start and the pinned clock are 2 April 2024: the form opens on the
        // current day.
        QCOMPARE(form.period().from(), QDate(2024, 4, 2));
        QVERIFY(!form.detail()->isChecked());
        // One year is typed with two digits and the other with four, so the header check below can
        // tell the typed text from a reformatted date.
        form.period().box(0)->setText(QStringLiteral("03/01/24"));
        form.period().box(1)->setText(QStringLiteral("03/31/2024"));
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        form.button(0)->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        const QString head = listingpages::rows(sink.jobs().front().document, 1).value(1);
        QCOMPARE(head,
                 u"Selected Date :"_qs + form.period().fromText() + u'~' + form.period().toText());
        QVERIFY(head.startsWith(u"Selected Date :03/01/24"));
        QVERIFY(head.endsWith(u"~03/31/2024"));
        // There is no month 13, so the run has to show a message, which the script answers, and
        // return false.
        form.period().box(0)->setText(QStringLiteral("13/45/24"));
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.printPaymentReport(false));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        // The count is still the one from the first print: the failed run sent nothing to the
        // sink.
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(script.messages().size(), 1);
    }

    // A void list that runs over pages of its own prints under its own column titles there: the
    // pages that hold only voids head with the void titles, not with the payment titles.
    void voidPagesHeadWithTheVoidTitles_data() {
        QTest::addColumn<bool>("detail");
        QTest::newRow("without detail") << false;
        QTest::newRow("with detail") << true;
    }
    // Prints one payment and 150 voids of a single day, which is enough to give at least two pages
    // that hold voids alone, and checks the heading of each page.
    void voidPagesHeadWithTheVoidTitles() {
        QFETCH(bool, detail);
        Connection& c = m_db.db();
        const QDate july(2024, 7, 1);
        // The test runs once for each data row on the same database, so the July rows are inserted
        // the first time and found the second time.
        if (c.query("SELECT transnum FROM apcheckvoid WHERE inputdate = ?", {july}).eof()) {
            payment(c, "apcheck", "J1", "PAY", "2001", july, 1000);
            // The numbers are padded to three digits, giving JV000 to JV149 and checks 3000 to
            // 3149. Each amount is 9,999,999.99, a wide text for its column, which matters to the
            // geometry check below.
            for (int i = 0; i < 150; ++i)
                payment(c, "apcheckvoid", QStringLiteral("JV%1").arg(i, 3, 10, QChar(u'0')), "PAY",
                        QStringLiteral("3%1").arg(i, 3, 10, QChar(u'0')), july, 999999999, july);
        }
        r_sales form;
        form.Form_Load(m_direct.get());
        form.period().box(0)->setText(QStringLiteral("07/01/2024"));
        form.period().box(1)->setText(QStringLiteral("07/01/2024"));
        form.detail()->setChecked(detail);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        form.button(0)->click();
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        QVERIFY(doc.pageCount() >= 3);
        const QString payments =
            QStringLiteral("Trans. No.|Bank No|Type|CK/Ref No|Date|Amount|Pay To");
        const QString voids = QStringLiteral("Void Date|Type|Ref. No|Date|Check Amount|Pay To");
        // The first page holds the payment and the start of the voids under its own titles.
        const QStringList first = listingpages::rows(doc, 1);
        QCOMPARE(first.value(3), payments);
        QVERIFY(first.contains(voids));
        // From the second page on, the void titles take the place of the payment titles in the
        // fourth row.
        for (int p = 2; p <= doc.pageCount(); ++p) {
            const QStringList rows = listingpages::rows(doc, p);
            QCOMPARE(rows.value(3), voids);
            QVERIFY2(!rows.contains(payments), qPrintable(QString::number(p)));
            QVERIFY2(!doc.contains(p, u"Amount Due"), qPrintable(QString::number(p)));
            // The first void follows the titles directly, also with detail on: the second line of
            // titles does not print on these pages. The 3 is the start of the check number.
            QVERIFY(rows.value(4).startsWith(u"07/01/24|Check|3"));
        }
        const QStringList defects = pagegeometry::defects(doc);
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join(u'\n')));
        // The bool becomes 0 or 1 in the file name, so the two data rows do not overwrite each
        // other's picture.
        picture::savePage(doc, 2, u"appayrpt-voids-%1.png"_qs.arg(detail));
    }

    // Saves pictures of the form, loaded here without a table, and of the first page of the March
    // report.
    void render() {
        r_sales form;
        form.Form_Load(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(renderPath(QStringLiteral("i77-r_sales.png"))));
        const auto doc = build(kFrom, kTo, true);
        QVERIFY(doc);
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(doc->page(1), painter, QRectF(0, 0, 850, 1100));
        painter.end();
        image.save(renderPath(QStringLiteral("i77-appayrpt.png")));
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY): a month built, and no
    // statement scans a table.
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // The member keeps the connection open until the cleanup; build() and plan() use it but do
        // not own it.
        m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        const auto doc = build(QDate(2024, 6, 1), QDate(2024, 6, 30), true, m_big.get());
        QVERIFY(doc);
        if (!server) {
            appayrpt::PaymentRun run{QDate(2024, 6, 1), QDate(2024, 6, 30), true};
            for (const appayrpt::Statement& q :
                 {appayrpt::paymentsQuery(run), appayrpt::accountLinesQuery(run),
                  appayrpt::invoicesQuery(run), appayrpt::voidsQuery(run)}) {
                const QString text = plan(*m_big, q);
                QVERIFY2(!text.contains(u"SCAN "), qPrintable(text));
            }
        }
    }

private:
    // Writes the report straight to pages, without the form. Without a connection argument it
    // reads the fixture through m_direct. A failed run gives a null document, which callers check
    // before they read it.
    std::shared_ptr<const page::Document> build(QDate from, QDate to, bool detail,
                                                Connection* c = nullptr) {
        page::PageWriter w;
        report::PagedReport paged(&w);
        report::PageSetup setup;
        // The same value is passed to listingpages::body() when the tests read the rows back, so
        // the two have to be changed together.
        setup.marginTop = 1900;
        const appayrpt::PaymentRun run{from, to, detail};
        // The detail flag goes both to the header and to the run: one decides on the second line
        // of titles, the other on the lines under each payment.
        const bool ok = paged.run(setup, appayrpt::paymentHeader({}, {}, detail, {}), true,
                                  [&](page::PageWriter& writer) {
                                      report::ReportReader reader(c ? *c : m_direct->connection());
                                      appayrpt::writePayments(writer, reader, run);
                                  });
        return ok ? w.document() : nullptr;
    }
    // Returns the plan's lines as one text, so a failing check can print the whole plan.
    static QString plan(Connection& c, const appayrpt::Statement& q) {
        Recordset rs = c.query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
        QStringList details;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            details << rs.value(u"detail").toString();
        return details.join(u'\n');
    }

    // Declared before the connection opened from it, so it is destroyed after it.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    std::unique_ptr<Connection> m_big;
};

QTEST_MAIN(TestApPayRpt)
#include "tst_appayrpt.moc"
