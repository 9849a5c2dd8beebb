#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>

#include "base/Clock.h"
#include "base/Money.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/invregister/ItemSummary.h"
#include "reports/invregister/RegisterByDate.h"
#include "reports/invregister/RegisterList.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/Document.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PaintPage.h"

using invregister::Kind;
using invregister::RegisterByDate;
using invregister::RegisterList;
using invregister::Scope;
using invregister::Selection;

Q_DECLARE_METATYPE(invregister::Selection)

namespace {

constexpr int kTop = 1700;
constexpr int kPagedInvoices = 80;

// An invoice header; its total is its amount and freight.
void invoice(Connection& c, const QString& invno, QDate date, const QVariant& housefactor,
             double amount, double freight = 0, int arinvflag = 0,
             const QString& custno = QStringLiteral("C1"),
             const QVariant& shipName = QStringLiteral("Ship Co"),
             const QVariant& custpo = QStringLiteral("PO"), const QVariant& remark = {},
             const QVariant& pick = {}, const QString& type = QStringLiteral("INV"),
             const QString& terms = QStringLiteral("NET30")) {
    c.execute(
        "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, sadressname, custpo, amount, "
        "freight, total, housefactor, remark, terms, srcpickno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?)",
        {invno, type, arinvflag, custno, date, shipName, custpo, amount, freight, amount + freight,
         housefactor, remark, terms, pick});
}

int gLine = 0;
// A line of the invoice, dated as given (the invoice's own date unless said otherwise).
void line(Connection& c, const QString& invno, QDate date, const QString& item, double qty,
          double unit = 1, double actual = 1) {
    c.execute(
        "INSERT INTO soinvdetail (autonum, invno, itemno, invdate, qshp, actualqty, unit) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {QString::number(++gLine), invno, item, date, qty, actual, unit});
}

Selection byDate(QDate from, QDate to) {
    Selection s;
    s.byDate = true;
    s.from = from;
    s.to = to;
    s.fromText = from.toString(u"MM/dd/yyyy");
    s.toText = to.toString(u"MM/dd/yyyy");
    return s;
}

Selection byNumber(const QString& from, const QString& to) {
    Selection s;
    s.byNumber = true;
    s.fromNumber = from;
    s.toNumber = to;
    return s;
}

using Body = std::function<void(page::PageWriter&, report::ReportReader&)>;

// The statements the last build ran, for the query plans.
QList<report::ReportReader::Statement> gStatements;

std::shared_ptr<const page::Document> build(Connection& c, const QString& format,
                                            const QString& headings, const QString& selection,
                                            const Body& body, bool landscape = false) {
    page::PageWriter w;
    report::PagedReport paged(&w);
    const report::PageSetup setup = invregister::pageSetup({}, landscape);
    const report::PageHeader header =
        invregister::pageHeader(QStringLiteral("  Invoice Register Report "), selection,
                                QStringLiteral("ANN"), format, headings);
    const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
        report::ReportReader reader(c);
        body(writer, reader);
        gStatements = reader.statements();
    });
    return ok ? w.document() : nullptr;
}

std::shared_ptr<const page::Document> list(Connection& c, const Selection& s, Kind kind,
                                           bool shipTo = false, bool detail = false) {
    const RegisterList r(s, kind, shipTo, detail);
    return build(
        c, r.format(), r.headings(), s.selectionLine(),
        [&](page::PageWriter& w, report::ReportReader& reader) { r.write(w, reader); }, true);
}

std::shared_ptr<const page::Document> byDay(Connection& c, const RegisterByDate& r) {
    return build(c, RegisterByDate::format(), RegisterByDate::headings(), r.selectionLine(),
                 [&](page::PageWriter& w, report::ReportReader& reader) { r.write(w, reader); });
}

QStringList bodyOf(const std::shared_ptr<const page::Document>& doc) {
    return doc ? listingpages::body(*doc, kTop) : QStringList{QStringLiteral("no document")};
}

const QDate kJan1(2026, 1, 1), kJan31(2026, 1, 31);

// The plan of a statement on SQLite when it scans the invoices or their lines; empty when it
// searches them by an index (soinvcb is a short list of its own).
QString scanOf(Connection& c, const QString& sql, const QVariantList& params) {
    Recordset plan = c.query(u"EXPLAIN QUERY PLAN "_qs + sql, params);
    QStringList details;
    for (plan.moveFirst(); !plan.eof(); plan.moveNext())
        details << plan.value(u"detail").toString();
    const QString text = details.join(u'\n');
    static const QRegularExpression scan(QStringLiteral("SCAN (h|d|soinv|soinvdetail)( |$)"),
                                         QRegularExpression::MultilineOption);
    return text.contains(scan) ? sql + u'\n' + text : QString();
}

}  // namespace

// The invoice registers, as lists and by date, on a fixture of invoices on the database under
// test, with the page frame of the form.
class TestInvRegister : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2026, 2, 3), QTime(14, 7)));
        Connection& c = m_db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme Ltd'), ('C2', 'Bravo')");

        // January: the lists. 999 and the credit memo are outside, 1500 a receivables invoice,
        // 1600 a beginning balance.
        invoice(c, "1000", QDate(2026, 1, 5), "H", 0, 0, 0, "C1", " Same As Bill To", "PO-1",
                "A long remark text");
        invoice(c, "10000", QDate(2026, 1, 6), "F", 1234.5, 0, 0, "C9", " Same As Bill To",
                QVariant(), QVariant(), "P7", "INV", "COD");
        invoice(c, "999", QDate(2026, 1, 5), "H", 50);
        invoice(c, "1500", QDate(2026, 1, 7), "", 10, 1, 1, "C2");
        invoice(c, "1600", QDate(2026, 1, 7), "", 7, 0, 2, "C2");
        invoice(c, "1700", QDate(2026, 1, 8), "H", 3, 0, 0, "C2", "Ship Co", "PO", {}, {}, "C/M");
        invoice(c, "1800", QDate(2026, 1, 31), "H", -5, 0, 0, "C2");
        line(c, "1000", QDate(2026, 1, 5), "A", 2, 3);
        line(c, "1000", QDate(2026, 1, 5), "B", 1.5, 2);
        line(c, "10000", QDate(2026, 1, 6), "A", 1, 3);
        line(c, "1500", QDate(2026, 1, 7), "B", 4, 2);
        line(c, "999", QDate(2026, 1, 5), "A", 100, 3);
        line(c, "1600", QDate(2026, 1, 7), "A", 5, 3);
        line(c, "1700", QDate(2026, 1, 8), "C", 9, 3);

        // February: by date. 02/02 house only; 02/03 factor and another status whose lines
        // sum to 0; 02/04 the statuses "H ", "h", Null and "".
        invoice(c, "D01", QDate(2026, 2, 2), "H", 100);
        line(c, "D01", QDate(2026, 2, 2), "A", 2.5);
        invoice(c, "D02", QDate(2026, 2, 3), "X", 20);
        line(c, "D02", QDate(2026, 2, 3), "A", 1);
        line(c, "D02", QDate(2026, 2, 3), "A", -1);
        invoice(c, "D03", QDate(2026, 2, 3), "F", 30, 2);
        line(c, "D03", QDate(2026, 2, 3), "B", 1.5);
        line(c, "D03", QDate(2026, 2, 3), "B", 2);
        // The server's one-character column cannot hold "H " (the file's can): "H" there.
        invoice(c, "D04", QDate(2026, 2, 4), TestDatabase::onServer() ? "H" : "H ", 1);
        invoice(c, "D05", QDate(2026, 2, 4), "h", 2);
        invoice(c, "D06", QDate(2026, 2, 4), QVariant(), 4);
        invoice(c, "D07", QDate(2026, 2, 4), "", 8);
        for (const char* no : {"D04", "D05", "D06", "D07"})
            line(c, QLatin1String(no), QDate(2026, 2, 4), "C", 1);

        // March: two house days of 2.5 each.
        invoice(c, "E01", QDate(2026, 3, 2), "H", 1);
        line(c, "E01", QDate(2026, 3, 2), "A", 2.5);
        invoice(c, "E02", QDate(2026, 3, 3), "H", 1);
        line(c, "E02", QDate(2026, 3, 3), "A", 2.5);

        // April: by original status. H1 is listed in soinvcb; on 04/02 F2 is listed but the
        // date has no house invoice.
        invoice(c, "H1", QDate(2026, 4, 1), "H", 100);
        invoice(c, "H2", QDate(2026, 4, 1), "H", 50);
        invoice(c, "F1", QDate(2026, 4, 1), "F", 30);
        invoice(c, "F2", QDate(2026, 4, 2), "F", 10);
        line(c, "H1", QDate(2026, 4, 1), "A", 1);
        line(c, "H2", QDate(2026, 4, 1), "A", 2);
        line(c, "F1", QDate(2026, 4, 1), "A", 4);
        line(c, "F2", QDate(2026, 4, 2), "A", 8);
        c.execute("INSERT INTO soinvcb (invno) VALUES ('H1'), ('F2')");

        // May: receivables invoices by date, one numbered with an apostrophe; S1 is a sales
        // invoice.
        invoice(c, "R1", QDate(2026, 5, 1), "H", 10, 0, 1);
        invoice(c, "R2", QDate(2026, 5, 1), "F", 20, 0, 1);
        invoice(c, "R3", QDate(2026, 5, 2), "H", 5, 0, 1);
        invoice(c, "R'4", QDate(2026, 5, 2), "F", 7, 0, 1);
        invoice(c, "S1", QDate(2026, 5, 1), "H", 99);
        line(c, "R1", QDate(2026, 5, 1), "A", 1);
        line(c, "R2", QDate(2026, 5, 1), "B", 2);
        line(c, "R3", QDate(2026, 5, 2), "A", 3);
        line(c, "R'4", QDate(2026, 5, 2), "B", 4);
        line(c, "S1", QDate(2026, 5, 1), "A", 10);
    }

    // The rows of the list of all invoices by number: text comparison of the range, the
    // cells, Nulls, money, the remark on its one line, a cut shown; without and with "Po# and
    // Ship To Name".
    void listRows_data() {
        QTest::addColumn<bool>("shipTo");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("customer")
            << false
            << QStringList{"1000|01/05/26|C1|Acme Ltd|4|.00|.00|.00|H|A long...|NET30",
                           "10000|01/06/26|C9|**Not Found**|1|1,234.50|.00|1,234.50|F|COD|P7",
                           "1500|01/07/26|C2|Bravo|4|10.00|1.00|11.00|NET30",
                           "1600|01/07/26|C2|Bravo|5|7.00|.00|7.00|NET30",
                           "1800|01/31/26|C2|Bravo|0|-5.00|.00|-5.00|H|NET30",
                           "Register Total :|1,246.50|1.00|1,247.50"};
        QTest::newRow("ship to")
            << true
            << QStringList{"1000|01/05/26|Acme Ltd|PO-1|4|.00|.00|.00|H|A long...|NET30",
                           "10000|01/06/26| Same As Bill To|1|1,234.50|.00|1,234.50|F|COD|P7",
                           "1500|01/07/26|Ship Co|PO|4|10.00|1.00|11.00|NET30",
                           "1600|01/07/26|Ship Co|PO|5|7.00|.00|7.00|NET30",
                           "1800|01/31/26|Ship Co|PO|0|-5.00|.00|-5.00|H|NET30",
                           "Register Total :|1,246.50|1.00|1,247.50"};
    }
    void listRows() {
        QFETCH(bool, shipTo);
        QFETCH(QStringList, rows);
        const auto doc = list(m_db.db(), byNumber("1000", "2000"), Kind::All, shipTo);
        QCOMPARE(bodyOf(doc), rows);
    }

    // The list in case-blind number order, not by date nor by character code, each invoice's
    // quantity from all of its lines (one dated another day, one giving the number in another
    // case), an invoice without lines at 0, a credit memo of the period left out.
    void listOrderAndQuantities() {
        Connection& c = m_db.db();
        const QDate first(2026, 9, 1), second(2026, 9, 2), third(2026, 9, 3);
        if (c.query("SELECT invno FROM soinv WHERE invno = 'a9'").eof()) {
            invoice(c, "a9", third, "H", 1);
            invoice(c, "B20", second, "H", 2);
            invoice(c, "c3", first, "H", 4);
            invoice(c, "B19", second, "H", 8, 0, 0, "C1", "Ship Co", "PO", {}, {}, "C/M");
            line(c, "a9", third, "A", 2);
            line(c, "a9", QDate(2026, 8, 30), "A", 3);
            line(c, "A9", third, "B", 4);
            line(c, "c3", first, "A", 1.5, 1, 2);
            line(c, "B19", second, "A", 16);
        }
        const QStringList rows =
            bodyOf(list(c, byDate(first, QDate(2026, 9, 30)), Kind::All, false, true));
        QStringList listed;
        for (const QString& r : rows)
            if (r.contains(u"/26|"))
                listed << r.section(u'|', 0, 0) + u'|' + r.section(u'|', 4, 4);
        QCOMPARE(listed, (QStringList{"a9|9", "B20|0", "c3|3"}));
        QVERIFY(rows.contains(QStringLiteral("Register Total :|7.00|.00|7.00")));
    }

    // The sales-order list leaves out receivables invoices and beginning balances; the
    // receivables list shows exactly the receivables invoices; each item summary adds the
    // lines of the invoices it lists.
    void listKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<QStringList>("summary");
        // By text 999 comes last; its lines are in the summary.
        QTest::newRow("all") << int(Kind::All)
                             << QStringList{"1000", "10000", "1500", "1600", "1800", "999"}
                             << QStringList{"A|108|324.00", "B|6|11.00"};
        QTest::newRow("sales orders")
            << int(Kind::SalesOrder) << QStringList{"1000", "10000", "1800", "999"}
            << QStringList{"A|103|309.00", "B|2|3.00"};
        QTest::newRow("receivables")
            << int(Kind::Receivables) << QStringList{"1500"} << QStringList{"B|4|8.00"};
    }
    void listKinds() {
        QFETCH(int, kind);
        QFETCH(QStringList, invoices);
        QFETCH(QStringList, summary);
        const QStringList rows =
            bodyOf(list(m_db.db(), byDate(kJan1, kJan31), Kind(kind), false, true));
        QStringList listed;
        for (const QString& r : rows)
            if (r.contains(u"/26|"))
                listed << r.section(u'|', 0, 0);
        QCOMPARE(listed, invoices);
        const qsizetype heading = rows.indexOf(QStringLiteral("[ Invoice Detail ]"));
        QVERIFY(heading > 0);
        QCOMPARE(rows.at(heading + 1), QStringLiteral("Item No|Qty|Amount"));
        QCOMPARE(rows.mid(heading + 2), summary);
    }

    // Registers longer than the reader's pieces (a first of 100 rows, then 200, 400...): every
    // invoice and every day once, in their order, with the sums the whole selection gives.
    void longRegistersReadInPieces() {
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme Ltd')");
        const QDate first(2025, 1, 1);
        constexpr int kInvoices = 700;
        const QVariant marks[] = {u"F"_qs,    u"h"_qs, u"H"_qs, u" "_qs,
                                  QVariant(), u"X"_qs, u"f"_qs, u""_qs};
        QStringList numbers;
        QMap<QDate, std::array<std::array<double, 4>, 3>> days;  // qty, amount, freight, total
        double amountSum = 0, freightSum = 0;
        c.begin();
        for (int n = 0; n < kInvoices; ++n) {
            // Upper and lower case in turn, numbered down: the key's order is neither the
            // order written nor that of the letters' codes.
            const QString invno =
                (n % 2 ? u"a"_qs : u"A"_qs) + u"%1"_qs.arg(kInvoices - n, 4, 10, QChar(u'0'));
            numbers << invno;
            const QDate date = first.addDays(n / 2);
            const QVariant mark = marks[n % 8];
            const double amount = 1.25 * (n % 5 + 1), freight = n % 2, qty = 1 + n % 3;
            invoice(c, invno, date, mark, amount, freight);
            line(c, invno, date, u"IT1"_qs, qty);
            const QString m = mark.toString().trimmed().toUpper();
            const int cls = m == u"F" ? 0 : m == u"H" ? 1 : 2;
            auto& slot = days[date][cls];
            slot[0] += qty;
            slot[1] += amount;
            slot[2] += freight;
            slot[3] += amount + freight;
            amountSum += amount;
            freightSum += freight;
        }
        c.commit();
        std::sort(numbers.begin(), numbers.end(),
                  [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
        const Selection s = byDate(first, first.addDays(kInvoices));

        const QStringList listed = bodyOf(list(c, s, Kind::All));
        QStringList invoices;
        for (const QString& r : listed)
            if (r.contains(u"/25|") || r.contains(u"/26|"))
                invoices << r.section(u'|', 0, 0);
        QCOMPARE(invoices, numbers);
        const QString money = invregister::moneyText(Money::fromDouble(amountSum));
        const QString freight = invregister::moneyText(Money::fromDouble(freightSum));
        const QString total = invregister::moneyText(Money::fromDouble(amountSum + freightSum));
        QCOMPARE(listed.last(), u"Register Total :|%1|%2|%3"_qs.arg(money, freight, total));

        const auto text = [](const QString& first, const QString& label,
                             const std::array<double, 4>& f) {
            return QStringList{first,
                               label,
                               invregister::wholeQuantityText(f[0]),
                               invregister::moneyText(Money::fromDouble(f[1])),
                               invregister::moneyText(Money::fromDouble(f[2])),
                               invregister::moneyText(Money::fromDouble(f[3]))}
                .join(u'|');
        };
        QStringList expected;
        std::array<std::array<double, 4>, 3> sums{};
        for (auto d = days.cbegin(); d != days.cend(); ++d) {
            const QString date = d.key().toString(u"MM/dd/yy");
            const auto& day = d.value();
            std::array<double, 4> grand{};
            for (int cls = 0; cls < 3; ++cls)
                for (int i = 0; i < 4; ++i) {
                    grand[i] += day[cls][i];
                    sums[cls][i] += day[cls][i];
                }
            expected << text(date, u"***FACTOR TOTAL***"_qs, day[0])
                     << text(date, u"***HOUSE TOTAL***"_qs, day[1]);
            if (day[2][0] != 0)
                expected << text(date, u"***OTHER TOTAL***"_qs, day[2]);
            expected << text(date, u"***GRAND TOTAL***"_qs, grand);
        }
        std::array<double, 4> all{};
        for (const auto& slot : sums)
            for (int i = 0; i < 4; ++i)
                all[i] += slot[i];
        expected << text({}, u"Factor Total:"_qs, sums[0]).mid(1)
                 << text({}, u"House Total:"_qs, sums[1]).mid(1)
                 << text({}, u"Other Total:"_qs, sums[2]).mid(1)
                 << text({}, u"Register Total:"_qs, all).mid(1);
        QCOMPARE(days.size(), kInvoices / 2);
        QCOMPARE(bodyOf(byDay(c, RegisterByDate(s, Kind::All, Scope::All, false))), expected);
    }

    // A long register's page 1 is finished after the rows it prints and the two after it (the
    // row that starts page 2 and the one the page flow waits for to place it) are read, in a
    // first piece of no more rows than the page has lines for and two; the pieces after it go on
    // from 200 rows, and every invoice is listed once, in order. Names long enough to wrap take
    // two lines, so page 1 then holds fewer rows and is still finished by its first piece.
    void pageOneAfterItsOwnRows_data() {
        QTest::addColumn<int>("nameLength");
        QTest::newRow("one line a row") << 8;
        QTest::newRow("two lines a row") << 48;
    }
    void pageOneAfterItsOwnRows() {
        QFETCH(int, nameLength);
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', ?)",
                  {QStringLiteral("Acme Trading Company Limited Of Greater Springfield")
                       .repeated(2)
                       .left(nameLength)});
        constexpr int kInvoices = 400;
        QStringList numbers;
        c.begin();
        for (int n = 0; n < kInvoices; ++n) {
            numbers << u"X%1"_qs.arg(n, 5, 10, QChar(u'0'));
            invoice(c, numbers.last(), kJan1.addDays(n % 300), u"F"_qs, 1.0 + n);
        }
        c.commit();
        const Selection s = byNumber(numbers.first(), numbers.last());
        const RegisterList r(s, Kind::All, false, false);
        page::PageWriter w;
        report::PagedReport paged(&w);
        const report::PageHeader header =
            invregister::pageHeader(QStringLiteral("Invoice Register Report"), s.selectionLine(),
                                    QStringLiteral("ANN"), r.format(), r.headings());
        quint64 before = 0, atPageOne = 0;
        int lines = 0;
        QVERIFY(paged.run(
            invregister::pageSetup({}, true), header, true, [&](page::PageWriter& writer) {
                lines = (writer.pageHeight() - writer.marginBottom() - writer.currentY()) /
                        writer.textHeight(QString());
                writer.setPageFinished([&](const page::Page&, int number) {
                    if (number == 1)
                        atPageOne = report::ReportReader::rowsRead() - before;
                });
                report::ReportReader reader(c);
                before = report::ReportReader::rowsRead();
                r.write(writer, reader);
                gStatements = reader.statements();
            }));
        const std::shared_ptr<const page::Document> doc = w.document();
        QVERIFY(doc && doc->pageCount() > 2);
        QStringList pageOne;
        for (const QString& row : listingpages::rows(*doc, 1))
            if (row.startsWith(u"X0"))
                pageOne << row.section(u'|', 0, 0);
        QVERIFY(!pageOne.isEmpty());
        QCOMPARE(atPageOne, quint64(lines + 2));
        QVERIFY2(qsizetype(atPageOne) >= pageOne.size() + 2,
                 qPrintable(u"%1 rows read, %2 printed"_qs.arg(atPageOne).arg(pageOne.size())));
        if (nameLength > 40)
            QVERIFY(pageOne.size() < lines);
        QCOMPARE(pageOne, numbers.mid(0, pageOne.size()));
        QList<qint64> asked;
        for (const report::ReportReader::Statement& st : gStatements)
            if (st.sql.contains(u"piecekey") && !st.params.isEmpty())
                asked << st.params.last().toLongLong();
        QCOMPARE(asked.value(0), qint64(lines + 2));
        QCOMPARE(asked.value(1), qint64(200));
        QStringList listed;
        for (const QString& row : bodyOf(doc))
            if (row.startsWith(u"X0"))
                listed << row.section(u'|', 0, 0);
        QCOMPARE(listed, numbers);
    }

    // A period of no more invoices than the reader's first piece (100), or of no more than ten
    // pieces' (1,000) and a twentieth of the invoices, is read in one, its date searched; any
    // other in pieces by the number key: the same invoices in the same order either way, the
    // receivables ones alone in both, and the invoices around the period left out. Undated
    // invoices are among the invoices outside it.
    void shortPeriodsReadInOne_data() {
        QTest::addColumn<int>("invoices");
        QTest::addColumn<int>("outside");
        QTest::addColumn<int>("undated");
        QTest::addColumn<bool>("inOne");
        QTest::newRow("as many as the first piece") << 100 << 2 << 0 << true;
        QTest::newRow("one more") << 101 << 2 << 0 << false;
        QTest::newRow("a few") << 3 << 2 << 0 << true;
        QTest::newRow("one more, a twentieth") << 101 << 1919 << 0 << true;
        QTest::newRow("one more, more than a twentieth") << 101 << 1918 << 0 << false;
        QTest::newRow("one more, a twentieth with undated") << 101 << 1900 << 19 << true;
        QTest::newRow("a twentieth") << 150 << 2850 << 0 << true;
        QTest::newRow("more than a twentieth") << 150 << 2849 << 0 << false;
        QTest::newRow("more than ten pieces") << 1001 << 21000 << 0 << false;
    }
    void shortPeriodsReadInOne() {
        QFETCH(int, invoices);
        QFETCH(int, outside);
        QFETCH(int, undated);
        QFETCH(bool, inOne);
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme Ltd')");
        QStringList all, receivables;
        c.begin();
        for (int n = 0; n < invoices; ++n) {
            // Upper and lower case in turn, numbered down, every third one a receivables one.
            const QString invno =
                (n % 2 ? u"b"_qs : u"B"_qs) + u"%1"_qs.arg(invoices - n, 4, 10, QChar(u'0'));
            invoice(c, invno, kJan1.addDays(n % 31), u"F"_qs, 1.0 + n, 0, n % 3 == 0 ? 1 : 0);
            all << invno;
            if (n % 3 == 0)
                receivables << invno;
        }
        // Before the period and after it, numbered around its invoices.
        for (int n = 0; n < outside; ++n)
            invoice(c, (n % 2 ? u"A"_qs : u"Z"_qs) + u"%1"_qs.arg(n, 5, 10, QChar(u'0')),
                    n % 2 ? kJan1.addDays(-1 - n % 300) : kJan31.addDays(1 + n % 300), u"F"_qs,
                    1.0);
        for (int n = 0; n < undated; ++n)
            invoice(c, u"U%1"_qs.arg(n, 5, 10, QChar(u'0')), QDate(), u"F"_qs, 1.0);
        c.commit();
        const auto byKey = [](QStringList numbers) {
            std::sort(numbers.begin(), numbers.end(),
                      [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
            return numbers;
        };
        const auto listed = [&](Kind kind) {
            QStringList numbers;
            for (const QString& r : bodyOf(list(c, byDate(kJan1, kJan31), kind)))
                if (r.contains(u"/26|"))
                    numbers << r.section(u'|', 0, 0);
            return numbers;
        };
        QCOMPARE(listed(Kind::All), byKey(all));
        // The date searched by its index in the statement that read the rows.
        bool searched = false;
        for (const report::ReportReader::Statement& st : gStatements)
            searched = searched ||
                       (st.sql.contains(u" AND h.invdate BETWEEN") && st.sql.contains(u"piecekey"));
        if (c.engine() == Connection::Engine::Sqlite)
            QCOMPARE(searched, inOne);
        QCOMPARE(listed(Kind::Receivables), byKey(receivables));
    }

    // A name or remark holding the table's own marks "|" and ";" prints them as look-alikes in
    // its own cell, the cells after it where they stand.
    void marksInCellsPrintAsText() {
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme | Co; Ltd')");
        invoice(c, u"M0001"_qs, kJan1, u"F"_qs, 12.5, 0, 0, u"C1"_qs, u"Ship Co"_qs, u"PO"_qs,
                u"Rush;now"_qs, u"PK1"_qs);
        const QStringList rows = bodyOf(list(c, byDate(kJan1, kJan31), Kind::All));
        const QString bar(QChar(0x00A6)), semicolon(QChar(0x037E));
        const QStringList row = rows.value(0).split(u'|');
        QCOMPARE(row.value(0), u"M0001"_qs);
        QCOMPARE(row.value(3), u"Acme %1 Co%2 Ltd"_qs.arg(bar, semicolon));
        QVERIFY2(row.contains(u"Rush%1now"_qs.arg(semicolon)), qPrintable(rows.value(0)));
        QCOMPARE(row.last(), u"PK1"_qs);
    }

    // A short period counted on one run and read in one by that count: invoices posted into
    // it before the next run, by this connection or another, are read by the next run too.
    void shortPeriodCountedAgainAfterPostings() {
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme Ltd')");
        const auto post = [&](int from, int to) {
            c.begin();
            for (int n = from; n < to; ++n)
                invoice(c, u"P%1"_qs.arg(n, 4, 10, QChar(u'0')), kJan1.addDays(n % 31), u"F"_qs,
                        1.0 + n);
            c.commit();
        };
        const auto listed = [&] {
            QStringList numbers;
            for (const QString& r : bodyOf(list(c, byDate(kJan1, kJan31), Kind::All)))
                if (r.startsWith(u"P0"))
                    numbers << r.section(u'|', 0, 0);
            return numbers.size();
        };
        post(0, 5);
        QCOMPARE(listed(), 5);
        QCOMPARE(listed(), 5);
        post(5, 8);
        QCOMPARE(listed(), 8);
        // Through another connection to the same file, as another workstation posts.
        if (c.engine() == Connection::Engine::Sqlite) {
            auto other = db.connect();
            other->begin();
            invoice(*other, u"P0100"_qs, kJan1, u"F"_qs, 1.0);
            other->commit();
            QCOMPARE(listed(), 9);
        }
    }

    // The registers by date: the day blocks by status class, the other line only with a
    // quantity, the statuses "H ", "h", Null and "" in the same classes on the day lines and
    // in the totals, quantities printed half to even from exact sums, an empty selection.
    void registerByDate_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("statuses") << QDate(2026, 2, 1) << QDate(2026, 2, 28)
                                  << QStringList{"02/02/26|***FACTOR TOTAL***|0|.00|.00|.00",
                                                 "02/02/26|***HOUSE TOTAL***|2|100.00|.00|100.00",
                                                 "02/02/26|***GRAND TOTAL***|2|100.00|.00|100.00",
                                                 "02/03/26|***FACTOR TOTAL***|4|30.00|2.00|32.00",
                                                 "02/03/26|***HOUSE TOTAL***|0|.00|.00|.00",
                                                 "02/03/26|***GRAND TOTAL***|4|50.00|2.00|52.00",
                                                 "02/04/26|***FACTOR TOTAL***|0|.00|.00|.00",
                                                 "02/04/26|***HOUSE TOTAL***|2|3.00|.00|3.00",
                                                 "02/04/26|***OTHER TOTAL***|2|12.00|.00|12.00",
                                                 "02/04/26|***GRAND TOTAL***|4|15.00|.00|15.00",
                                                 "Factor Total:|4|30.00|2.00|32.00",
                                                 "House Total:|4|103.00|.00|103.00",
                                                 "Other Total:|2|32.00|.00|32.00",
                                                 "Register Total:|10|165.00|2.00|167.00"};
        QTest::newRow("2.5 + 2.5") << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                                   << QStringList{"03/02/26|***FACTOR TOTAL***|0|.00|.00|.00",
                                                  "03/02/26|***HOUSE TOTAL***|2|1.00|.00|1.00",
                                                  "03/02/26|***GRAND TOTAL***|2|1.00|.00|1.00",
                                                  "03/03/26|***FACTOR TOTAL***|0|.00|.00|.00",
                                                  "03/03/26|***HOUSE TOTAL***|2|1.00|.00|1.00",
                                                  "03/03/26|***GRAND TOTAL***|2|1.00|.00|1.00",
                                                  "Factor Total:|0|.00|.00|.00",
                                                  "House Total:|5|2.00|.00|2.00",
                                                  "Register Total:|5|2.00|.00|2.00"};
        QTest::newRow("empty") << QDate(2026, 6, 1) << QDate(2026, 6, 30)
                               << QStringList{"Factor Total:|0|.00|.00|.00",
                                              "House Total:|0|.00|.00|.00",
                                              "Register Total:|0|.00|.00|.00"};
    }
    void registerByDate() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        const auto doc = byDay(m_db.db(), RegisterByDate(invregister::Selection(byDate(from, to)),
                                                         Kind::All, Scope::All, false));
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        QCOMPARE(bodyOf(doc), rows);
    }

    // An empty line stands after every day block but the last, which the rule follows.
    void dayBlocksAreSpaced() {
        const auto doc =
            byDay(m_db.db(), RegisterByDate(byDate(QDate(2026, 2, 1), QDate(2026, 2, 28)),
                                            Kind::All, Scope::All, false));
        QVERIFY(doc);
        QList<int> tops;
        for (const page::TextRun& run : doc->textRuns(1))
            if (run.box.top() >= kTop && (tops.isEmpty() || tops.last() != run.box.top()))
                tops << run.box.top();
        QCOMPARE(tops.size(), 14);
        const int step = tops.at(1) - tops.at(0);
        QCOMPARE(tops.at(3) - tops.at(2), 2 * step);   // after 02/02
        QCOMPARE(tops.at(6) - tops.at(5), 2 * step);   // after 02/03
        QCOMPARE(tops.at(10) - tops.at(9), 2 * step);  // the rule's empty line
    }

    // By original status: on a date with house invoices the ones listed in soinvcb count as
    // factor; on a date without, nothing moves; the selection line says so; no item summary.
    void originalStatus() {
        const auto doc =
            byDay(m_db.db(),
                  RegisterByDate::originalStatus(byDate(QDate(2026, 4, 1), QDate(2026, 4, 30))));
        QVERIFY(doc);
        QCOMPARE(bodyOf(doc), (QStringList{"04/01/26|***FACTOR TOTAL***|5|130.00|.00|130.00",
                                           "04/01/26|***HOUSE TOTAL***|2|50.00|.00|50.00",
                                           "04/01/26|***GRAND TOTAL***|7|180.00|.00|180.00",
                                           "04/02/26|***FACTOR TOTAL***|8|10.00|.00|10.00",
                                           "04/02/26|***HOUSE TOTAL***|0|.00|.00|.00",
                                           "04/02/26|***GRAND TOTAL***|8|10.00|.00|10.00",
                                           "Factor Total:|13|140.00|.00|140.00",
                                           "House Total:|2|50.00|.00|50.00",
                                           "Register Total:|15|190.00|.00|190.00"}));
        QCOMPARE(listingpages::rows(*doc, 1).at(1),
                 QStringLiteral("Selected Date :04/01/2026~04/30/2026 , Original House/Factor "
                                "Status"));
    }

    // The receivables by date: the scope keeps one status on the day lines, the totals and
    // the item summary; the day quantity counts every line of the date and status; a number
    // with an apostrophe is matched as typed.
    void receivablesByDate_data() {
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("rows");
        const Selection may = byDate(QDate(2026, 5, 1), QDate(2026, 5, 31));
        QTest::newRow("house") << may << int(Scope::House)
                               << QStringList{"05/01/26|***HOUSE TOTAL***|11|10.00|.00|10.00",
                                              "05/02/26|***HOUSE TOTAL***|3|5.00|.00|5.00",
                                              "House Total:|14|15.00|.00|15.00",
                                              "[ Invoice Detail ]",
                                              "Item No|Qty|Amount",
                                              "A|4|4.00"};
        QTest::newRow("factor") << may << int(Scope::Factor)
                                << QStringList{"05/01/26|***FACTOR TOTAL***|2|20.00|.00|20.00",
                                               "05/02/26|***FACTOR TOTAL***|4|7.00|.00|7.00",
                                               "Factor Total:|6|27.00|.00|27.00",
                                               "[ Invoice Detail ]",
                                               "Item No|Qty|Amount",
                                               "B|6|6.00"};
        QTest::newRow("apostrophe") << byNumber("R'4", "R'4") << int(Scope::All)
                                    << QStringList{"05/02/26|***FACTOR TOTAL***|4|7.00|.00|7.00",
                                                   "05/02/26|***HOUSE TOTAL***|0|.00|.00|.00",
                                                   "05/02/26|***GRAND TOTAL***|4|7.00|.00|7.00",
                                                   "Factor Total:|4|7.00|.00|7.00",
                                                   "House Total:|0|.00|.00|.00",
                                                   "Register Total:|4|7.00|.00|7.00",
                                                   "[ Invoice Detail ]",
                                                   "Item No|Qty|Amount",
                                                   "B|4|4.00"};
    }
    void receivablesByDate() {
        QFETCH(Selection, selection);
        QFETCH(int, scope);
        QFETCH(QStringList, rows);
        const auto doc =
            byDay(m_db.db(), RegisterByDate(selection, Kind::Receivables, Scope(scope), true));
        QCOMPARE(bodyOf(doc), rows);
    }

    // The selection line of every page header, by the ranges on.
    void selectionLine() {
        Selection s = byDate(kJan1, kJan31);
        s.fromText = QStringLiteral("01/01/26");
        s.toText = QStringLiteral("01/31/26");
        s.byNumber = true;
        s.fromNumber = QStringLiteral("1000");
        s.toNumber = QStringLiteral("1999");
        QCOMPARE(s.selectionLine(),
                 QStringLiteral("Selected Date :01/01/26~01/31/26 , Selected Inv No :1000~1999"));
        QCOMPARE(byNumber("1000", "1999").selectionLine(),
                 QStringLiteral(" , Selected Inv No :1000~1999"));
    }

    // A list of five pages: every page has its title, selection, date line, page number and
    // headings, the last one holding only item summary rows; an empty list is one page.
    void pageHeaders() {
        Connection& c = m_db.db();
        const QDate july(2026, 7, 1);
        c.execute("DELETE FROM soinv WHERE invdate = ?", {july});
        for (int i = 0; i < kPagedInvoices; ++i) {
            const QString no = QStringLiteral("3%1").arg(i, 3, 10, QChar(u'0'));
            invoice(c, no, july, "H", 1);
            line(c, no, july, QStringLiteral("K%1").arg(i, 3, 10, QChar(u'0')), 1);
        }
        const auto doc = list(c, byDate(july, july), Kind::All, false, true);
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 5);
        for (int p = 1; p <= 5; ++p) {
            const QStringList head = listingpages::rows(*doc, p).mid(0, 4);
            QCOMPARE(head.at(0), QStringLiteral("Invoice Register Report"));
            QCOMPARE(head.at(1), QStringLiteral("Selected Date :07/01/2026~07/01/2026"));
            QCOMPARE(head.at(2), QStringLiteral("Date :02/03/26 14:07  By:ANN|Page: %1/5").arg(p));
            QCOMPARE(head.at(3), RegisterList::headings(false).chopped(1));
        }
        const QStringList last = listingpages::rows(*doc, 5, kTop);
        QVERIFY(!last.isEmpty());
        for (const QString& r : last)
            QVERIFY2(r.startsWith(u'K'), qPrintable(r));

        const auto empty =
            list(c, byDate(QDate(2026, 6, 1), QDate(2026, 6, 30)), Kind::All, false, true);
        QVERIFY(empty);
        QCOMPARE(empty->pageCount(), 1);
        QCOMPARE(bodyOf(empty), (QStringList{"Register Total :|.00|.00|.00", "[ Invoice Detail ]",
                                             "Item No|Qty|Amount"}));
    }

    // The figures of a large company print whole in every list layout: an invoice of 9999999
    // pieces, lines of 9,999,999.99 and register totals of 99,999,999.90, the rows still ending
    // at the rule.
    void largeFiguresPrintWhole_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shipTo");
        for (const auto& [name, kind] :
             {std::pair{"all", Kind::All}, std::pair{"sales orders", Kind::SalesOrder},
              std::pair{"receivables", Kind::Receivables}}) {
            QTest::addRow("%s", name) << int(kind) << false;
            QTest::addRow("%s, ship to", name) << int(kind) << true;
        }
    }
    void largeFiguresPrintWhole() {
        QFETCH(int, kind);
        QFETCH(bool, shipTo);
        Connection& c = m_db.db();
        // Sales invoices on the 3rd, receivables invoices on the 4th.
        const QDate august(2026, 8, kind == int(Kind::Receivables) ? 4 : 3);
        if (c.query("SELECT invno FROM soinv WHERE invdate = ?", {august}).eof()) {
            const int flag = kind == int(Kind::Receivables) ? 1 : 0;
            for (int i = 0; i < 10; ++i)
                c.execute(
                    "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, sadressname, "
                    "custpo, amount, freight, total, housefactor, terms) VALUES (?, 'INV', ?, "
                    "'C1', ?, 'Ship Co', 'PO', 9999999.99, 9999999.99, 9999999.99, 'H', 'NET30')",
                    {QStringLiteral("G%1%2").arg(flag).arg(i, 2, 10, QChar(u'0')), flag, august});
            line(c, QStringLiteral("G%1").arg(flag * 100, 3, 10, QChar(u'0')), august,
                 QStringLiteral("A"), 9999999);
        }
        const auto doc = list(c, byDate(august, august), Kind(kind), shipTo);
        QVERIFY(doc);
        const QStringList marks = pagegeometry::figuresAsMarks(*doc);
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(
            *doc, {QStringLiteral("9999999"), QStringLiteral("9,999,999.99"),
                   QStringLiteral("99,999,999.90")});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QStringList rows = bodyOf(doc);
        QCOMPARE(rows.last(), QStringLiteral("Register Total :|99,999,999.90|99,999,999.90|"
                                             "99,999,999.90"));
        const int ruleEnd = doc->page(1).sizeTwips.width() - 480 - 60;
        for (const page::TextRun& run : doc->textRuns(1))
            if (run.box.top() >= kTop)
                QVERIFY2(run.box.right() < ruleEnd, qPrintable(pagegeometry::describe(run)));
    }

    // The register totals of a company of a million documents (three quarters of a billion)
    // print whole in every list layout, in the room their row leaves beside them, over no other
    // text and before the rule's end.
    void millionDocumentTotalsPrintWhole_data() { largeFiguresPrintWhole_data(); }
    void millionDocumentTotalsPrintWhole() {
        QFETCH(int, kind);
        QFETCH(bool, shipTo);
        Connection& c = m_db.db();
        const QDate october(2026, 10, kind == int(Kind::Receivables) ? 4 : 3);
        const int flag = kind == int(Kind::Receivables) ? 1 : 0;
        if (c.query("SELECT invno FROM soinv WHERE invdate = ?", {october}).eof())
            for (int i = 0; i < 10; ++i)
                c.execute(
                    "INSERT INTO soinv (invno, type, arinvflag, custno, invdate, sadressname, "
                    "custpo, amount, freight, total, housefactor, terms) VALUES (?, 'INV', ?, "
                    "'C1', ?, 'Ship Co', 'PO', 75222002.17, 480093.51, 75702095.68, 'H', "
                    "'NET30')",
                    {QStringLiteral("M%1%2").arg(flag).arg(i, 2, 10, QChar(u'0')), flag, october});
        const auto doc = list(c, byDate(october, october), Kind(kind), shipTo);
        QVERIFY(doc);
        QStringList found =
            pagegeometry::figuresAsMarks(*doc) + pagegeometry::textsWiderThanTheirBox(*doc) +
            pagegeometry::overlappingTexts(*doc) +
            pagegeometry::textsNotPrintedWhole(
                *doc, {QStringLiteral("752,220,021.70"), QStringLiteral("4,800,935.10"),
                       QStringLiteral("757,020,956.80")});
        const int ruleEnd = doc->page(1).sizeTwips.width() - 480 - 60;
        for (const page::TextRun& run : doc->textRuns(1))
            if (run.box.top() >= kTop && run.box.right() >= ruleEnd)
                found << pagegeometry::describe(run);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // A term code as long as the number setup draws them (its prefix TM and eight digits) prints
    // on one line of its row in every list layout, the rows still ending at the rule.
    void termCodesPrintWhole_data() { largeFiguresPrintWhole_data(); }
    void termCodesPrintWhole() {
        QFETCH(int, kind);
        QFETCH(bool, shipTo);
        Connection& c = m_db.db();
        const QDate september(2026, 9, kind == int(Kind::Receivables) ? 4 : 3);
        const QString term = QStringLiteral("TM00000001");
        const int flag = kind == int(Kind::Receivables) ? 1 : 0;
        const QString number = QStringLiteral("T%1").arg(flag);
        if (c.query("SELECT invno FROM soinv WHERE invno = ?", {number}).eof())
            invoice(c, number, september, QStringLiteral("H"), 10, 0, flag, QStringLiteral("C1"),
                    QStringLiteral("Ship Co"), QStringLiteral("PO"), {}, {}, QStringLiteral("INV"),
                    term);
        const auto doc = list(c, byDate(september, september), Kind(kind), shipTo);
        QVERIFY(doc);
        const QStringList cut = pagegeometry::textsNotPrintedWhole(*doc, {term});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const int ruleEnd = doc->page(1).sizeTwips.width() - 480 - 60;
        for (const page::TextRun& run : doc->textRuns(1))
            if (run.box.top() >= kTop)
                QVERIFY2(run.box.right() < ruleEnd, qPrintable(pagegeometry::describe(run)));
    }

    // Looked at by hand: a page of the list with the item summary, of the register by date and
    // of the register by original status.
    void renderPages() {
        Connection& c = m_db.db();
        const std::pair<const char*, std::shared_ptr<const page::Document>> pages[] = {
            {"list", list(c, byDate(kJan1, kJan31), Kind::All, true, true)},
            {"bydate", byDay(c, RegisterByDate(byDate(QDate(2026, 2, 1), QDate(2026, 5, 31)),
                                               Kind::All, Scope::All, true))},
            {"orighf", byDay(c, RegisterByDate::originalStatus(
                                    byDate(QDate(2026, 4, 1), QDate(2026, 4, 30))))}};
        for (const auto& [name, doc] : pages) {
            QVERIFY(doc);
            QImage image(850, 1100, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            page::paintPage(doc->page(1), painter, QRectF(0, 0, 850, 1100));
            painter.end();
            QVERIFY(image.save(renderPath(QStringLiteral("invregister-%1.png").arg(name))));
        }
    }

    // Each statement searches the invoice tables by an index.
    void queriesReadByIndex() {
        Connection& c = m_db.db();
        if (c.engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        QList<QPair<QString, QVariantList>> queries;
        for (const Selection& s : {byDate(kJan1, kJan31), byNumber("1000", "2000")}) {
            for (Kind kind : {Kind::All, Kind::SalesOrder, Kind::Receivables}) {
                const RegisterList::Query l = RegisterList(s, kind, false, true).listQuery();
                queries.append({l.sql, l.params});
                for (Scope scope : {Scope::All, Scope::House}) {
                    const RegisterByDate r(s, kind, scope, true);
                    const RegisterByDate::Query d = r.dailyQuery(c.engine());
                    queries.append({d.sql, d.params});
                    invregister::ItemSummary summary;
                    summary.selection = s;
                    summary.conditions = r.summaryConditions();
                    const invregister::ItemSummaryQuery q = invregister::itemSummaryQuery(summary);
                    queries.append({q.sql, q.params});
                }
            }
        }
        for (const RegisterByDate::Query& q :
             {RegisterByDate::quantityQuery(kJan1, kJan31, c.engine()),
              RegisterByDate::movedQuantityQuery(kJan1, kJan31),
              RegisterByDate::movedAmountQuery(kJan1, kJan31)})
            queries.append({q.sql, q.params});
        for (const auto& [sql, params] : queries) {
            const QString scan = scanOf(c, sql, params);
            QVERIFY2(scan.isEmpty(), qPrintable(scan));
        }
        // A period's list and days come in their order from an index, without a sort, and so
        // does each next piece of them, from the last key read.
        for (Kind kind : {Kind::All, Kind::SalesOrder, Kind::Receivables}) {
            const Selection s = byDate(kJan1, kJan31);
            const report::ReportReader::Pieces pieces[] = {
                RegisterList(s, kind, false, true).listPieces(),
                RegisterByDate(s, kind, Scope::All, true).dailyPieces(c.engine())};
            const QVariant keys[] = {u"1000"_qs, kJan1};
            for (int i = 0; i < 2; ++i) {
                const report::ReportReader::Pieces& p = pieces[i];
                for (const auto& [sql, params] :
                     {std::pair{p.whole(), p.params},
                      std::pair{p.next(), p.params + QVariantList{keys[i], 200}}}) {
                    const QString scan = scanOf(c, sql, params);
                    QVERIFY2(scan.isEmpty(), qPrintable(scan));
                    Recordset plan = c.query(u"EXPLAIN QUERY PLAN "_qs + sql, params);
                    for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                        QVERIFY2(!plan.text(u"detail").contains(u"TEMP B-TREE"),
                                 qPrintable(sql + u'\n' + plan.text(u"detail")));
                }
            }
            // A short period's count reads an index by date alone, and its one read searches
            // the dates.
            const report::ReportReader::Pieces& p = pieces[0];
            if (c.engine() != Connection::Engine::Sqlite)
                continue;
            QVERIFY(!p.few.isEmpty() && !p.searched.isEmpty());
            const QVariantList count = p.fewParams + QVariantList{101};
            const QString few = u"SELECT count(*) FROM ("_qs + p.few + u" LIMIT ?)"_qs;
            Recordset plan = c.query(u"EXPLAIN QUERY PLAN "_qs + few, count);
            QStringList details;
            for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                details << plan.text(u"detail");
            QVERIFY2(details.join(u'\n').contains(u"COVERING INDEX"),
                     qPrintable(details.join(u'\n')));
            QVERIFY2(scanOf(c, few, count).isEmpty(), qPrintable(details.join(u'\n')));
            // So does the count of the invoices outside the period, each of its parts.
            const QString rest = u"SELECT count(*) FROM ("_qs + p.rest + u" LIMIT ?)"_qs;
            const QVariantList restCount = p.restParams + QVariantList{1919};
            const QString scanned = scanOf(c, rest, restCount);
            QVERIFY2(scanned.isEmpty(), qPrintable(scanned));
            Recordset restPlan = c.query(u"EXPLAIN QUERY PLAN "_qs + rest, restCount);
            int searches = 0;
            for (restPlan.moveFirst(); !restPlan.eof(); restPlan.moveNext())
                searches += restPlan.text(u"detail").contains(u"COVERING INDEX") ? 1 : 0;
            QCOMPARE(searches, 3);
            const QString one = p.searched + u" ORDER BY "_qs + p.key + u" LIMIT ?"_qs;
            const QString scan = scanOf(c, one, p.params + QVariantList{100});
            QVERIFY2(scan.isEmpty(), qPrintable(scan));
        }
    }

    // The register by date reads its invoices from the register's index by date and each
    // line's status from the index of the number and the status, both holding every column
    // read, whether the file has statistics or not: without them the planner would search the
    // index by type and date, and the key's own index, and read every invoice's row.
    void byDateReadsCoveringIndexes_data() {
        QTest::addColumn<bool>("statistics");
        QTest::newRow("without statistics") << false;
        QTest::newRow("with statistics") << true;
    }
    void byDateReadsCoveringIndexes() {
        QFETCH(bool, statistics);
        Connection& c = m_db.db();
        if (c.engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        struct Statistics {
            Connection& c;
            ~Statistics() {
                c.execute(u"DROP TABLE IF EXISTS sqlite_stat1"_qs);
                c.execute(u"ANALYZE sqlite_master"_qs);
            }
        } dropped{c};
        if (statistics)
            c.execute(u"ANALYZE"_qs);
        const auto plan = [&](const QString& sql, const QVariantList& params) {
            Recordset rows = c.query(u"EXPLAIN QUERY PLAN "_qs + sql, params);
            QStringList details;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                details << rows.text(u"detail");
            return details.join(u'\n');
        };
        for (Kind kind : {Kind::All, Kind::SalesOrder, Kind::Receivables}) {
            for (Scope scope : {Scope::All, Scope::House}) {
                const RegisterByDate::Query d =
                    RegisterByDate(byDate(kJan1, kJan31), kind, scope, true).dailyQuery(c.engine());
                const QString daily = plan(d.sql, d.params);
                QVERIFY2(daily.contains(u"COVERING INDEX soinv_registeridx"), qPrintable(daily));
            }
        }
        const RegisterByDate::Query q = RegisterByDate::quantityQuery(kJan1, kJan31, c.engine());
        const QString lines = plan(q.sql, q.params);
        QVERIFY2(lines.contains(u"COVERING INDEX soinv_invnohfidx"), qPrintable(lines));
    }

    // By hand, on the report generator's database: LEDGER_BIG_COMPANY names its file (or, with
    // "DSN=" or "DRIVER=", its server database). Whole registers built, pages and all, from a few
    // statements that search indexes.
    void bigCompany_data() {
        QTest::addColumn<int>("builder");  // 0 list, 1 by date, 2 original status, 3 receivables
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate year(2024, 1, 1), end(2024, 12, 31);
        QTest::newRow("list, a month, with items") << 0 << QDate(2024, 6, 1) << QDate(2024, 6, 30);
        QTest::newRow("by date, a year") << 1 << year << end;
        QTest::newRow("original status, a year") << 2 << year << end;
        QTest::newRow("receivables by date, a year") << 3 << year << end;
        QTest::newRow("list, a year, with items") << 0 << year << end;
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(int, builder);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        const Selection s = byDate(from, to);
        std::shared_ptr<const page::Document> doc;
        switch (builder) {
            case 0:
                doc = list(*m_big, s, Kind::All, false, true);
                break;
            case 1:
                doc = byDay(*m_big, RegisterByDate(s, Kind::All, Scope::All, true));
                break;
            case 2:
                doc = byDay(*m_big, RegisterByDate::originalStatus(s));
                break;
            default:
                doc = byDay(*m_big, RegisterByDate(s, Kind::Receivables, Scope::House, true));
                break;
        }
        QVERIFY(doc);
        // The quantities come from grouped statements, not one per invoice or day: a few, and
        // as many for each piece the invoices or days are read in (each twice as long as the
        // one before: a million rows take 14).
        qsizetype pieces = 0;
        for (const report::ReportReader::Statement& st : gStatements)
            pieces += st.sql.endsWith(u" LIMIT ?") ? 1 : 0;
        QVERIFY2(pieces >= 1 && pieces <= 14, qPrintable(QString::number(pieces)));
        QVERIFY2(gStatements.size() <= 1 + 4 * pieces, qPrintable(QString::number(pieces)));
        if (!server) {
            for (const report::ReportReader::Statement& st : gStatements) {
                const QString scan = scanOf(*m_big, st.sql, st.params);
                QVERIFY2(scan.isEmpty(), qPrintable(scan));
            }
        }
    }

private:
    TestDatabase m_db;
    // The benchmarks' database, closed before the application ends.
    std::unique_ptr<Connection> m_big;
};

QTEST_MAIN(TestInvRegister)
#include "tst_invregister.moc"
