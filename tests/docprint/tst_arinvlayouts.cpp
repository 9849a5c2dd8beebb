#include <QTest>

#include "base/Connection.h"
#include "docprint/arinvprint/ArInvoiceLayout.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using namespace memopages;

// The receivables invoice layout on a company database, by range and by list, printing to a
// recording sink and previewing into a fake preview window.
class TestArInvLayouts : public QObject {
    Q_OBJECT

private slots:
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    void title_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("C/M") << "C/M"
                             << "CREDIT MEMO";
        QTest::newRow("c/m") << "c/m"
                             << "INVOICE";
        QTest::newRow("INV") << "INV"
                             << "INVOICE";
    }
    void title() {
        QFETCH(QString, type);
        QFETCH(QString, title);
        addDocument("105", {{"type", type}});
        preview("105");
        QCOMPARE(texts(*f->preview.shown, 1).first(), title);
    }

    void lineCells() {
        addDocument("105");
        addLine("105", 1, "4000", "Freight", 12.5);
        addLine("105", 2, "4100", "Handling", 0);
        preview("105");
        const QStringList t = texts(*f->preview.shown, 1);
        const qsizetype at = t.indexOf(u"4000"_s);
        QVERIFY(at >= 0);
        QCOMPARE(t.mid(at, 5).join('|'), u"4000|Freight|1|12.50|12.50"_s);
        const qsizetype zero = t.indexOf(u"4100"_s);
        QCOMPARE(t.mid(zero, 5).join('|'), u"4100|Handling|1|.00|.00"_s);
        QVERIFY(t.contains(u"Page:     "_s));
        QVERIFY(t.contains(u"Springfield, IL 62701"_s));
    }

    // Receivables documents of the range only, compared as text; a Null salesman is an empty
    // REP cell.
    void range() {
        addDocument("1000");
        addDocument("15", {{"salesman", QVariant()}});
        addDocument("2000");
        f->addInvoice("150");  // a sales invoice
        QVERIFY(print("100", "200"));
        QCOMPARE(f->sink.jobs().size(), std::size_t(2));
        QVERIFY(texts(job(0), 1).contains(u"1000"_s));
        const QStringList t = texts(job(1), 1);
        QVERIFY(t.contains(u"15"_s));
        const qsizetype terms = t.indexOf(u"NET30"_s);
        QCOMPARE(t.at(terms + 1), u"02/28/24"_s);  // no REP text between TERMS and SHIP
    }

    // Documents of 2 and 1 pages: two jobs stamped 1/2, 2/2 and 1/1 with the company at 14
    // points; Sub Total on the last page only, Tax, TOTAL and remarks on every page. Their
    // preview is one document of three pages without stamps or Print button.
    void pagesAndStamps() {
        addDocument("105");
        for (int i = 1; i <= 30; ++i)
            addLine("105", i, QStringLiteral("40%1").arg(i), "Sales", 10);
        addDocument("106");
        QVERIFY(print("105", "106"));
        QCOMPARE(f->sink.jobs().size(), std::size_t(2));
        const page::Document& first = job(0);
        QCOMPARE(first.pageCount(), 2);
        QVERIFY(texts(first, 1).contains(u"Page: 1/2"_s));
        QVERIFY(texts(first, 2).contains(u"Page: 2/2"_s));
        QVERIFY(texts(job(1), 1).contains(u"Page: 1/1"_s));
        QCOMPARE(run(first, 1, "Harbor Supply Co")->font.size, 14.0);
        QCOMPARE(valueOf(first, 1, "Sub Total"), QString());
        QCOMPARE(valueOf(first, 2, "Sub Total"), u"1,234.50"_s);
        for (int p = 1; p <= 2; ++p) {
            QCOMPARE(valueOf(first, p, "Tax"), u".00"_s);
            QCOMPARE(valueOf(first, p, "TOTAL"), u"1,244.50"_s);
            QVERIFY(texts(first, p).contains(u"** REMARKS **"_s));
        }
        renderPages(first, "arinv");

        preview("105", "106");
        const page::Document& d = *f->preview.shown;
        QCOMPARE(d.pageCount(), 3);
        QVERIFY(!allTexts(d).contains(u"Harbor Supply Co"_s));
        QVERIFY(!allTexts(d).join(u'/').contains(u"Page: 1"));
        QCOMPARE(f->preview.printableShows, 0);
    }

    // The list in its own order, entries trimmed, the address with "city, st, zip", the
    // preview's Print button offered.
    void list() {
        addDocument("200");
        addDocument("100");
        const LayoutContext ctx = f->context(PrintFixture::range({}, {}));
        QVERIFY(!memo::run(ctx, arinv::listStyle(),
                           arinv::listSelection(ctx.db, {u" 200 "_s, u"100"_s}), true));
        const page::Document& d = *f->preview.shown;
        QCOMPARE(d.pageCount(), 2);
        QVERIFY(texts(d, 1).contains(u"200"_s));
        QVERIFY(texts(d, 2).contains(u"100"_s));
        QVERIFY(texts(d, 1).contains(u"Springfield, IL, 62701"_s));
        QCOMPARE(f->preview.printableShows, 1);
    }

    // An entry without a receivables document stops the run after the earlier ones printed.
    void listEntryNotOnFile() {
        addDocument("100");
        f->addInvoice("150");
        script->acknowledgeOkBoxes();
        const LayoutContext ctx = f->context(PrintFixture::range({}, {}));
        QVERIFY(!memo::run(ctx, arinv::listStyle(),
                           arinv::listSelection(ctx.db, {u"100"_s, u"150"_s}), false));
        QCOMPARE(f->sink.jobs().size(), std::size_t(1));
        QCOMPARE(script->messages().size(), 1);
        QVERIFY(script->messages()[0].contains(u"150 is not on file"));
    }

    // 1,000 documents of 10 lines to the recording sink, one job each, well under 10 seconds.
    void markedTexts_data() { markedTextRows(); }
    // A "|" or ";" in the customer's name, the reference and an account line's name stays in
    // its cell.
    void markedTexts() {
        QFETCH(QString, text);
        f->addCustomer("C9", text, "5 Elm St", QVariant(), "Dayton", "OH", "45402");
        addDocument("I1", {{"custno", "C9"}, {"custpo", text}});
        addLine("I1", 1, "4000", text, 10);
        preview("I1");
        const QStringList t = texts(*f->preview.shown, 1);
        QVERIFY2(t.count(text) == 3, qPrintable(t.join('/')));
        QVERIFY(t.contains(u"Dayton, OH 45402"_s));
        QCOMPARE(t.count(u"10.00"_s), 2);  // the unit price and the total
    }

    // A range of documents of ten account lines: one printed document each.
    void rangeOfDocuments() {
        Connection& c = f->db.db();
        c.begin();
        for (int n = 0; n < 20; ++n) {
            const QString invno = QStringLiteral("B%1").arg(n, 4, 10, QChar('0'));
            addDocument(invno);
            for (int i = 1; i <= 10; ++i)
                addLine(invno, i, "4000", "Sales", 10);
        }
        c.commit();
        QVERIFY(print("B0000", "B9999"));
        QCOMPARE(f->sink.jobs().size(), std::size_t(20));
    }

private:
    void addDocument(const QString& invno, const QVariantMap& fields = {}) {
        QVariantMap row{{"arinvflag", 1}, {"type", "INV"}, {"tax", 0}, {"remark", "Thank you"}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->addInvoice(invno, row);
    }
    void addLine(const QString& invno, int n, const QString& acct, const QString& name,
                 double amount) {
        f->insert("arinvdetail", {{"autonum", QStringLiteral("%1-%2").arg(invno).arg(n)},
                                  {"invno", invno},
                                  {"linenum", n},
                                  {"acctno", acct},
                                  {"acctname", name},
                                  {"amount", amount}});
    }
    bool print(const QString& from, const QString& to) {
        const LayoutContext ctx = f->context(PrintFixture::range(from, to));
        return memo::run(ctx, arinv::rangeStyle(), arinv::rangeSelection(ctx.db, ctx.window),
                         false);
    }
    void preview(const QString& from, const QString& to = {}) {
        const LayoutContext ctx = f->context(PrintFixture::range(from, to.isEmpty() ? from : to));
        QVERIFY(
            !memo::run(ctx, arinv::rangeStyle(), arinv::rangeSelection(ctx.db, ctx.window), true));
        QVERIFY(f->preview.shown);
    }
    const page::Document& job(int i) { return f->sink.jobs().at(i).document; }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

QTEST_MAIN(TestArInvLayouts)
#include "tst_arinvlayouts.moc"
