/*
 * Prints invoices in the grouped-by-item style from a test database and checks the texts and
 * places on the resulting pages. Each test gets a new fixture, fills it with invoices, lines and
 * payments, prints through run() or printInvoices, and reads the captured documents back with the
 * small page helpers. Two tests stop earlier, at the work table, to check the split, the price
 * text and the sort without a page layout in between. The expected amounts, such as 1,234.50, come
 * from the fixture's invoice and not from the lines added here.
 */
#include <QTest>

#include "docprint/common/Queries.h"
#include "docprint/soinvprint/layouts/GrpByItemGeneric.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using memopages::allTexts;
using memopages::texts;

namespace {

const QString kStyle = u"GRPBYITEMGENERIC"_s;

// The body of a page: the texts between the column heads and the totals box.
QStringList bodyOf(const page::Document& d, int pageNo) {
    // Relies on the texts coming in the order they are drawn. If the page has no TOTAL head,
    // indexOf gives -1 and the body starts at the first text.
    const QStringList all = texts(d, pageNo);
    const qsizetype from = all.indexOf(u"TOTAL"_s) + 1;
    qsizetype to = from;
    // The prefix matches both the bare label and the label with its amount, so the body ends
    // correctly on earlier pages and on the last one. Without either, it runs to the page's end.
    while (to < all.size() && !all[to].startsWith(u"Sub Total :"_s))
        ++to;
    return all.mid(from, to - from);
}

// Counts pages, not occurrences, and compares whole texts: "Sub Total :" does not match "Sub Total
// : 1,234.50". The tests use this to tell label pages from the page with the amounts.
int pagesWith(const page::Document& d, const QString& text) {
    int n = 0;
    for (int p = 1; p <= d.pageCount(); ++p)
        n += texts(d, p).contains(text) ? 1 : 0;
    return n;
}

// The page a text first stands on, 0 when none.
int pageOf(const page::Document& d, const QString& text) {
    for (int p = 1; p <= d.pageCount(); ++p)
        if (texts(d, p).contains(text))
            return p;
    return 0;
}

}  // namespace

// The invoice grouped by item.
class TestGrpByItem : public QObject {
    Q_OBJECT

private slots:
    // Qt calls this before each test function and each data row, so invoice 10001 can be added
    // anew in each of them.
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        script->acknowledgeOkBoxes();
    }
    void cleanup() {
        // The script goes first, in the reverse order of creation, while the fixture is still
        // there.
        script.reset();
        f.reset();
    }

    void splitAndPriceText_data();
    void splitAndPriceText();
    void sortOrder_data();
    void sortOrder();
    void groupedRows_data();
    void groupedRows();
    void groupCutByPageBreakPrintsWhole();
    void pagePlaces();
    void amountsOncePerInvoice();
    void totalQty_data();
    void totalQty();
    void closingRows();
    void endPastTheLimitStillPrintsTheAmounts();
    void oversizedRemarkPrintsOnAFreshPage();
    void printJobsWithPackingLists();
    void previewIsOneDocument();

private:
    // Returns the preview or the first print job only; tests that expect several jobs read f->sink
    // themselves. The reference points into the fixture and ends with it in cleanup(), so it must
    // not be kept beyond the test.
    const page::Document& run(const PrintWindow& window, bool preview = false) {
        printInvoices(f->context(window), kStyle, preview);
        // Static, so that the reference stays valid after the return when there is no document to
        // give.
        static page::Document empty;
        if (preview)
            return f->preview.shown ? *f->preview.shown : empty;
        if (f->sink.jobs().empty()) {
            // qFail records the failure but does not leave the test, so the caller goes on with
            // the empty document. The collected messages tell why nothing was printed.
            QTest::qFail(qPrintable(u"nothing printed: "_s + script->messages().join(u'/')),
                         __FILE__, __LINE__);
            return empty;
        }
        return f->sink.jobs().front().document;
    }
    // Lines "itemno:qty:unit", one description for all, so that they keep their order.
    void addLines(const QString& invno, const QStringList& lines) {
        int n = 0;
        for (const QString& line : lines) {
            // Each line needs all three parts, and the item number must not contain a colon, or
            // the indexes below read the wrong part or run past the list.
            const QStringList p = line.split(u':');
            ++n;
            f->addLine(invno, n, p[0], p[1].toDouble(),
                       {{"unit", p[2].toDouble()}, {"description", "Same"}});
        }
    }
    // Groups G01.. of two lines each, suffixes R and B, one shipped each.
    void addGroups(const QString& invno, int count) {
        QStringList lines;
        for (int i = 1; i <= count; ++i) {
            // Two padded digits keep the text order equal to the count, G02 before G10, for up to
            // 99 groups.
            const QString base = QStringLiteral("G%1").arg(i, 2, 10, QChar(u'0'));
            // R is entered before B on purpose of the checks: a printed "B-(1)  R-(1)" shows that
            // the sort ran. Each group comes to 2 pieces at 2.00, so 4.00.
            lines << base + u"-R:1:2"_s << base + u"-B:1:2"_s;
        }
        addLines(invno, lines);
    }

    // Holds the database, the print sink and the preview that run() returns documents from.
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestGrpByItem::splitAndPriceText_data() {
    QTest::addColumn<QString>("itemno");
    QTest::addColumn<double>("unit");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("suffix");
    // The prices are chosen around the rounding: 10.004 goes down and 9.996 goes up, both to
    // 10.00, and 0.5 has no leading zero.
    QTest::newRow("variant") << "ABC-RED" << 10.004 << "ABC"
                             << "10.00"
                             << "RED";
    QTest::newRow("second dash") << "ABC-RED-L" << 9.996 << "ABC"
                                 << "10.00"
                                 << "RED-L";
    QTest::newRow("no dash") << "ABC" << 0.5 << "ABC"
                             << ".50"
                             << ".";
    QTest::newRow("dash first") << "-X" << 1.0 << ""
                                << "1.00"
                                << "X";
    QTest::newRow("dash last") << "ABC-" << 1.0 << "ABC"
                               << "1.00"
                               << "";
}

void TestGrpByItem::splitAndPriceText() {
    QFETCH(QString, itemno);
    QFETCH(double, unit);
    f->addInvoice("10001");
    f->addLine("10001", 1, itemno, 1, {{"unit", unit}});
    Recordset lines = docquery::invoiceLines(*f->table, "10001", false, false, false, true);
    const TextTable t = grpbyitem::workTable(lines);
    // One heading row and one line; the data therefore starts at row 1.
    QCOMPARE(t.rowCount(), 2);
    // QTEST compares with the data column of the given name. The base is expected in both its
    // columns, the one that is shown and the one that is sorted.
    QTEST(t.text(1, grpbyitem::kBase), "base");
    QTEST(t.text(1, grpbyitem::kSortBase), "base");
    QTEST(t.text(1, grpbyitem::kPriceText), "price");
    QTEST(t.text(1, grpbyitem::kSuffix), "suffix");
    // The quantity text begins with a blank for a positive number, which is why the expected rows
    // in sortOrder_data end in "/ 1".
    QCOMPARE(t.text(1, grpbyitem::kQty), u" 1"_s);
}

void TestGrpByItem::sortOrder_data() {
    QTest::addColumn<QStringList>("lines");     // itemno:qty:unit in line order
    QTest::addColumn<QStringList>("expected");  // base/price/suffix/qty in table order
    QTest::newRow("numbers by value")
        << QStringList{"100:1:1", "99:1:1"} << QStringList{"99/1.00/./ 1", "100/1.00/./ 1"};
    QTest::newRow("text") << QStringList{"A99:1:1", "A100:1:1"}
                          << QStringList{"A100/1.00/./ 1", "A99/1.00/./ 1"};
    QTest::newRow("prices by value")
        << QStringList{"X:1:10", "X:1:9.5"} << QStringList{"X/9.50/./ 1", "X/10.00/./ 1"};
    QTest::newRow("suffix last") << QStringList{"A-RED:1:1", "A-BLUE:1:1"}
                                 << QStringList{"A/1.00/BLUE/ 1", "A/1.00/RED/ 1"};
    // B moves behind both A lines, while the A lines, equal in base, price and suffix, stay as
    // entered: 3 before 2. An unstable sort could swap them.
    QTest::newRow("equal keys keep line order")
        << QStringList{"A-RED:3:1", "B:1:1", "A-RED:2:1"}
        << QStringList{"A/1.00/RED/ 3", "A/1.00/RED/ 2", "B/1.00/./ 1"};
}

void TestGrpByItem::sortOrder() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    f->addInvoice("10001");
    addLines("10001", lines);
    Recordset rs = docquery::invoiceLines(*f->table, "10001", false, false, false, true);
    const TextTable t = grpbyitem::workTable(rs);
    QStringList got;
    for (int r = 1; r < t.rowCount(); ++r)
        got << QStringList{t.text(r, grpbyitem::kSortBase), t.text(r, grpbyitem::kPriceText),
                           t.text(r, grpbyitem::kSuffix), t.text(r, grpbyitem::kQty)}
                   .join(u'/');
    QCOMPARE(got, expected);
}

void TestGrpByItem::groupedRows_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("rows");  // the body's texts
    // Each group gives five texts in a row: quantity, base, price, amount and variants. For A that
    // is 1 + 2 + 3 = 6 pieces at 4.00, so 24.00, with the two RED lines in one run of 5.
    QTest::newRow("variants and a plain item")
        << QStringList{"A-BLUE:1:4", "A-RED:2:4", "A-RED:3:4", "B:2:1.5"}
        << QStringList{"6", "A", "4.00", "24.00", "BLUE-(1)  RED-(5)",
                       "2", "B", "1.50", "3.00",  ".-(2)"};
    QTest::newRow("negative run") << QStringList{"A-RED:-5:4"}
                                  << QStringList{"-5", "A", "4.00", "-20.00", "RED--(5)"};
    // One item number at two prices makes two groups, since a group prints a single price.
    QTest::newRow("two prices") << QStringList{"A-X:1:4", "A-X:1:5"}
                                << QStringList{"1", "A", "4.00", "4.00", "X-(1)",
                                               "1", "A", "5.00", "5.00", "X-(1)"};
}

void TestGrpByItem::groupedRows() {
    QFETCH(QStringList, lines);
    f->addInvoice("10001");
    addLines("10001", lines);
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    // bodyOf reads page 1 alone, so the comparison below is complete only if there is no second
    // page.
    QCOMPARE(d.pageCount(), 1);
    QTEST(bodyOf(d, 1), "rows");
}

void TestGrpByItem::groupCutByPageBreakPrintsWhole() {
    f->addInvoice("10001");
    addGroups("10001", 40);
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    QVERIFY(d.pageCount() >= 2);
    // The page breaks after the first line of the group that closed the page's last one: that
    // group prints on the next page with both its lines.
    const QStringList first = bodyOf(d, 1);
    const QStringList second = bodyOf(d, 2);
    // The base is taken from the page itself, because which group falls on the break depends on
    // the layout. What counts is the rest: both pieces, 2 x 2.00 = 4.00 and both variants. value()
    // gives an empty text instead of failing on a short list.
    QCOMPARE(second.mid(0, 5), (QStringList{"2", second.value(1), "2.00", "4.00", "B-(1)  R-(1)"}));
    QVERIFY(!first.contains(second.value(1)));
    // Five texts make a group, so a remainder would mean that a part of the cut group was left on
    // the first page.
    QCOMPARE(first.size() % 5, 0);
    // Every group once, whole.
    QStringList all;
    for (int p = 1; p <= d.pageCount(); ++p)
        all << bodyOf(d, p);
    // 40 groups of five texts make 200: a group lost at a break, or printed on both sides of it,
    // changes the sum.
    QCOMPARE(all.size(), 40 * 5);
    QCOMPARE(all.count(u"B-(1)  R-(1)"_s), 40);
}

void TestGrpByItem::pagePlaces() {
    f->addInvoice("10001", {{"Remark", "Call first"}});
    addGroups("10001", 40);
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    // The rule 2800 over the bottom limit, from margin to margin of the letter width.
    bool rule = false;
    // The places are in twips: 720 to 11520 leaves 720 on either side of a letter page 12240 wide.
    // Both end points have to match, so a rule drawn from right to left would not count.
    for (const page::Op& op : d.page(1).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what))
            rule = rule || (l->from == QPoint(720, 12320) && l->to == QPoint(11520, 12320));
    QVERIFY(rule);
    // Page 1 is not the last page, so the label stands there without its amount and can be found
    // as a whole text.
    const std::optional<page::TextRun> totals = memopages::run(d, 1, u"Sub Total :"_s);
    QVERIFY(totals);
    QCOMPARE(totals->box.topLeft(), QPoint(8220, 11220));
    const std::optional<page::TextRun> remarks = memopages::run(d, 1, u"** REMARKS **"_s);
    QVERIFY(remarks);
    // The remarks start at the same height as the totals, 400 below the body limit of 10820.
    QCOMPARE(remarks->box.topLeft(), QPoint(1120, 11220));
    QVERIFY(texts(d, 1).contains(u"Call first"_s));
    // The page breaks once a group ends past the body limit 10820.
    int lastTop = 0;
    int lastBottom = 0;
    // A group's five texts end with the variants, so the fourth from the end is the base of the
    // last group on the page.
    const QString lastGroup = bodyOf(d, 1).value(bodyOf(d, 1).size() - 4);
    // The variants text is the same for all groups, so lastBottom is overwritten until the last
    // one on the page remains. The base is unique and gives the top of that same group.
    for (const page::TextRun& r : d.textRuns(1)) {
        if (r.text == lastGroup)
            lastTop = r.box.top();
        if (r.text == u"B-(1)  R-(1)"_s)
            lastBottom = r.box.bottom();
    }
    // Together the two checks hold the break in place: the last group starts no later than the
    // limit and ends no more than 40 twips short of it. If no variants text were found, lastBottom
    // would stay 0 and the second check would fail.
    QVERIFY2(lastTop <= 10820, qPrintable(QString::number(lastTop)));
    QVERIFY2(lastBottom > 10820 - 40, qPrintable(QString::number(lastBottom)));
    // The head: the account in the bill-to caption, the heads of the grouped columns.
    QVERIFY(texts(d, 1).contains(u"BILL TO ( Acct # : ACME )"_s));
    for (const char* head : {"QTY", "DESCRIPTION", "PRICE", "TOTAL"})
        QVERIFY(texts(d, 2).contains(QString::fromLatin1(head)));
    memopages::renderPages(d, u"grpbyitem"_s);
}

void TestGrpByItem::amountsOncePerInvoice() {
    f->addInvoice("10001");
    // 70 groups fill at least three pages, so there is a page that is neither first nor last.
    addGroups("10001", 70);
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    QVERIFY(d.pageCount() >= 3);
    QCOMPARE(pagesWith(d, u"Sub Total : 1,234.50"_s), 1);
    QCOMPARE(pageOf(d, u"Sub Total : 1,234.50"_s), d.pageCount());
    // The other pages carry the bare label. pagesWith compares whole texts, so the page with the
    // amount is not counted here.
    QCOMPARE(pagesWith(d, u"Sub Total :"_s), d.pageCount() - 1);
    QVERIFY(texts(d, d.pageCount()).contains(u"Freight   : 10.00"_s));
    QVERIFY(texts(d, d.pageCount()).contains(u"Discount  : .00"_s));
    QVERIFY(texts(d, d.pageCount()).contains(u"Balance   : 1,144.50"_s));
    // Either form of the page number will do, but the total must be right on the first page
    // already, so the page count has to be known when the numbers are written.
    for (int p = 1; p <= d.pageCount(); ++p)
        QVERIFY(texts(d, p).contains(QStringLiteral("%1/%2").arg(p).arg(d.pageCount())) ||
                texts(d, p).contains(QStringLiteral("Page: %1/%2").arg(p).arg(d.pageCount())));
}

void TestGrpByItem::totalQty_data() {
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("shipQtyOnly");
    QTest::addColumn<QString>("line");  // on the page with the amounts; empty: none
    // 3 + 4 + 0 = 7, printed with two digits as 07.
    QTest::newRow("shown") << true << false << "Total Qty : 07";
    QTest::newRow("zero lines hidden, still counted") << true << true << "Total Qty : 07";
    QTest::newRow("not shown") << false << false << "";
}

void TestGrpByItem::totalQty() {
    QFETCH(bool, show);
    QFETCH(bool, shipQtyOnly);
    QFETCH(QString, line);
    f->addInvoice("10001");
    addLines("10001", {"A-RED:3:1", "A-BLUE:4:1", "B:0:1"});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showTotalQty = show;
    w.shipQtyOnly = shipQtyOnly;
    const page::Document& d = run(w);
    // An empty line means that the caption may not occur at all; the texts are joined so that it
    // is found inside a longer text too.
    if (line.isEmpty())
        QVERIFY(!allTexts(d).join(u'\n').contains(u"Total Qty"_s));
    else
        QVERIFY2(texts(d, 1).contains(line), qPrintable(texts(d, 1).join(u'/')));
    // B ships 0 and has no dash, so its variants text is ".-(0)". With shipQtyOnly that group
    // disappears from the body, and the total stays 7.
    QCOMPARE(bodyOf(d, 1).contains(u".-(0)"_s), !shipQtyOnly);
}

void TestGrpByItem::closingRows() {
    f->addInvoice("10001");
    addLines("10001", {"A:1:4"});
    // Each memo needs two records: a payment that applies it to invoice 10001, and an invoice of
    // type C/M with a line of its own for the detail section. The amounts are 1,000, 2,000 and
    // 3,000 on successive days.
    for (int i = 1; i <= 3; ++i) {
        const QString memo = QStringLiteral("CM%1").arg(i);
        f->addPay(memo, "1", "C/A", "10001", QDate(2024, 3, i), 1000 * i);
        f->addInvoice(memo, {{"type", "C/M"}});
        f->addLine(memo, 1, "M" + QString::number(i), 1, {{"description", "Memo line " + memo}});
    }
    f->addPay("P1", "1", "P/A", "10001", QDate(2024, 3, 3), 50,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = w.showCMDetail = w.showPayment = true;
    const page::Document& d = run(w);
    memopages::renderPages(d, u"grpbyitem-closing"_s);
    const QStringList body = bodyOf(d, 1);
    QVERIFY2(body.contains(u"Credit Applied :  "_s), qPrintable(body.join(u'/')));
    // The caption is repeated for each of the three memos. Its trailing blanks belong to the text,
    // since the list is compared by whole texts.
    QCOMPARE(body.count(u"Credit Applied :  "_s), 3);
    QVERIFY(body.contains(u"1,000.00"_s));
    QVERIFY(body.contains(u"3,000.00"_s));
    // The P/A entry prints as a prepayment, with its paydate and its subtype CHECK.
    QVERIFY(body.contains(u"03/03/24  Payment (Pre):  "_s));
    QVERIFY(body.contains(u"CHECK"_s));
    QVERIFY(body.contains(u" Credit Memo Detail ============"_s));
    // All three memos have a credit row, but the detail shows the lines of CM3 alone, the one
    // added last and dated latest.
    QVERIFY(body.contains(u"Memo line CM3"_s));
    QVERIFY(!body.contains(u"Memo line CM1"_s));
    QVERIFY(!body.contains(u"Memo line CM2"_s));
}

void TestGrpByItem::endPastTheLimitStillPrintsTheAmounts() {
    // Invoices with 1 to 45 payment rows after their one group: some end at or past the body
    // limit; each gets its amounts exactly once, on its last page.
    bool freshPage = false;
    for (int i = 1; i <= 45; ++i) {
        // Four padded digits give 10001 to 10045, which matches the range printed below.
        const QString no = QStringLiteral("1%1").arg(i, 4, 10, QChar(u'0'));
        f->addInvoice(no);
        addLines(no, {"A:1:4"});
        for (int k = 1; k <= i; ++k)
            f->addPay(no + u'P', QString::number(k), "PAY", no, QDate(2024, 3, 1), k,
                      {{"paydate", QDate(2024, 3, 1)}, {"paysubtype", "CASH"}});
    }
    PrintWindow w = PrintFixture::range("10001", "10045");
    w.showPayment = true;
    // Called directly, since run() would hand back only the first of the 45 jobs.
    printInvoices(f->context(w), kStyle, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(45));
    for (const auto& job : f->sink.jobs()) {
        const page::Document& d = job.document;
        QCOMPARE(pagesWith(d, u"Sub Total : 1,234.50"_s), 1);
        QCOMPARE(pageOf(d, u"Sub Total : 1,234.50"_s), d.pageCount());
        // A last page without a payment row means that the rows had used up the page before and
        // the amounts needed one of their own.
        if (d.pageCount() > 1 && !bodyOf(d, d.pageCount()).contains(u"CASH"_s))
            freshPage = true;
    }
    // Makes sure that this case really came up among the 45 lengths; otherwise the loop would pass
    // without having tested it.
    QVERIFY(freshPage);
}

void TestGrpByItem::oversizedRemarkPrintsOnAFreshPage() {
    QStringList lines;
    // Taller than the room under a page's head, not than the page; within the column's 255.
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("R%1").arg(i, 2, 10, QChar(u'0'));
    f->insert("soremark", {{"uid", "BIG"}, {"uname", lines.join(u'\r')}});
    // The marker names the soremark record BIG, whose text prints in place of the message; the
    // word before the marker must not appear on the pages.
    f->setDunMessage(u"Ignored CODENAME&=BIG"_s);
    f->addInvoice("10001");
    addLines("10001", {"A:1:4"});
    const page::Document& d = run(PrintFixture::range("10001", "10001"));
    // The remark opens a fresh page and prints there whole, ending past the limit: that page
    // closes with the labels, the amounts close the next one.
    QCOMPARE(d.pageCount(), 3);
    // The first and the last line on the same page show that the remark was not split.
    QCOMPARE(pageOf(d, u"R01"_s), 2);
    QCOMPARE(pageOf(d, u"R30"_s), 2);
    QVERIFY(!allTexts(d).join(u'\n').contains(u"Ignored"_s));
    QCOMPARE(pagesWith(d, u"Sub Total : 1,234.50"_s), 1);
    QCOMPARE(pageOf(d, u"Sub Total : 1,234.50"_s), 3);
}

void TestGrpByItem::printJobsWithPackingLists() {
    for (const char* no : {"10001", "10002", "10003"}) {
        f->addInvoice(no);
        addLines(no, {"A-RED:1:4", "A-BLUE:2:4"});
    }
    PrintWindow w = PrintFixture::range("10001", "10003");
    w.printPackingList = true;
    w.copies = "3";
    printInvoices(f->context(w), kStyle, false);
    const auto& jobs = f->sink.jobs();
    // Three invoices with a packing list each. The three copies do not multiply the jobs.
    QCOMPARE(jobs.size(), std::size_t(6));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const QStringList t = allTexts(jobs[i].document);
        // The jobs alternate, each invoice followed by its own packing list. Jobs 4 and 5 both
        // give 4 / 2 + 1 = 3 and 5 / 2 + 1 = 3, so both belong to 10003.
        const bool packing = i % 2 == 1;
        QVERIFY2(t.contains(u"PACKING LIST"_s) == packing, qPrintable(QString::number(i)));
        QVERIFY(t.contains(QStringLiteral("1000%1").arg(i / 2 + 1)));
        if (!packing)
            QVERIFY(t.contains(u"Sub Total : 1,234.50"_s));
    }
    // A printed order ends with status 1; after a preview it is still 0, as previewIsOneDocument
    // checks.
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10003"), 1);
}

void TestGrpByItem::previewIsOneDocument() {
    for (const char* no : {"10001", "10002"}) {
        f->addInvoice(no);
        addLines(no, {"A:1:4"});
    }
    const page::Document& d = run(PrintFixture::range("10001", "10002"), true);
    QCOMPARE(d.pageCount(), 2);
    QVERIFY(f->sink.jobs().empty());
    // Both invoices keep their own amounts, although they share one document.
    QCOMPARE(pagesWith(d, u"Sub Total : 1,234.50"_s), 2);
    // Pages are numbered within each invoice: two invoices of one page must not read as page 1 of
    // 2.
    QVERIFY(!allTexts(d).contains(u"1/2"_s));
    QVERIFY(!allTexts(d).contains(u"Page: 1/2"_s));
    QVERIFY(allTexts(d).contains(u"Harbor Supply Co"_s));
    QCOMPARE(f->ordstatus("10001"), 0);
}

// Creates an application object, which Qt needs for the fonts that measure and draw the pages.
QTEST_MAIN(TestGrpByItem)
#include "tst_grpbyitem.moc"
