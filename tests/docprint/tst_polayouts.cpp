/*
 * Runs the purchase order job on a company database and checks the documents it makes, as text
 * runs with their positions on the page. A test adds orders and lines, calls run() with a style
 * and a range, then looks at the recording sink for prints or at the fake preview for a preview.
 * Three things are followed together: the text on the pages, the ordstatus mark that a successful
 * print sets to 1, and the messages caught by the dialog script. Since a print changes the mark,
 * tests that print the same order twice set it back in between.
 */
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include "base/Connection.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/poprint/PoLongDesc.h"
#include "docprint/poprint/RegPo.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"

using namespace Qt::StringLiterals;

namespace {

// Every page of a document into PNG files, when LEDGER_PRINT_PNG names a prefix.
void renderPages(const page::Document& d, const QString& name) {
    // Without the variable nothing is drawn, so ordinary test runs leave no files behind.
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    // Document pages count from 1, here and in textRuns().
    for (int n = 1; n <= d.pageCount(); ++n) {
        QImage img(850, 1100, QImage::Format_RGB32);
        img.fill(Qt::white);
        // The painter has to end before the image is saved, as it may still hold drawing that is
        // not in the image yet.
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(0, 0, 850, 1100));
        p.end();
        // With the prefix "out", the name "regpo-0" and page 1 the file is "out-regpo-0-1.png".
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
    }
}

// The text right of a label on its row, empty when there is none.
QString valueOf(const page::Document& d, int pageNo, const QString& label) {
    // Looks for the label only in the lower part of the page, below 10000, so that an equal text
    // higher up is not taken. If several match there, the last one counts.
    std::optional<page::TextRun> found;
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == label && r.box.top() > 10000)
            found = r;
    // A text of its own, so that a label that was not printed differs from a label without a
    // value, which gives an empty string.
    if (!found)
        return QStringLiteral("<no label>");
    // Label and value must have exactly the same top. The first run to the right in the document's
    // order is returned, which may be the next label when the value's cell is empty;
    // longDescMultiPage() relies on that.
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.box.top() == found->box.top() && r.box.left() > found->box.left())
            return r.text;
    return {};
}

// Each entry is a whole run, so contains() and count() on the list match complete cell texts and
// never a part of one.
QStringList texts(const page::Document& d, int pageNo) {
    QStringList out;
    for (const page::TextRun& r : d.textRuns(pageNo))
        out << r.text;
    return out;
}

}  // namespace

// The purchase order job frame and its layouts on a company database, printing to a recording
// sink and previewing into a fake preview window.
class TestPoLayouts : public QObject {
    Q_OBJECT

private slots:
    // Gives the rows that the defaults of addOrder() refer to: vendor V1, terms N30 and employee
    // JD. Tests for unknown codes override the order's field and leave these rows alone.
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        f->insert("vendor", {{"uid", "V1"},
                             {"uname", "Valley Mills"},
                             {"address1", "4 Mill Rd"},
                             {"address2", "Salem, OR"},
                             {"tel", "503-1"},
                             {"Fax", "503-2"}});
        f->insert("terms", {{"uid", "N30"}, {"uname", "Net 30 days"}});
        f->insert("employee", {{"uid", "JD"}, {"uname", "Jane Doe"}});
    }
    // Taken down in the reverse order of init(), so that the script goes while the fixture still
    // exists.
    void cleanup() {
        script.reset();
        f.reset();
    }

    void printTwoOrders();
    void previewIsOneDocument();
    void regPoTotals_data();
    void regPoTotals();
    void regPoCells();
    void matrixGroupRows();
    void groupRowsAcrossPages();
    void quantityBasis_data();
    void quantityBasis();
    void longDescTotalsAndMissingItem();
    void longDescMultiPage();
    void noUnitPrice_data();
    void noUnitPrice();
    void copies_data();
    void copies();
    void emptyRangePrintsNothing();
    void lockedOrderEndsTheRun();
    void sinkFailureTakesTheMarkBack();
    void nullAmountStopsTheJob_data();
    void nullAmountStopsTheJob();
    void nullTextPrintsEmpty();
    void markedTexts_data();
    void markedTexts();
    void rangeOfOrders();

private:
    // Inserts an order that has not been printed, with ordstatus 0 and no charges. The given
    // fields replace defaults of the same name or add further columns; a QVariant() stores Null.
    void addOrder(const QString& invno, const QVariantMap& fields = {}) {
        QVariantMap row{{"invno", invno},
                        {"custno", "V1"},
                        {"invdate", QDate(2024, 5, 2)},
                        {"orddate", QDate(2024, 5, 9)},
                        {"canceldate", QDate(2024, 6, 1)},
                        {"terms", "N30"},
                        {"shipvia", "TRUCK"},
                        {"salesman", "JD"},
                        {"fob", "ORIGIN"},
                        {"payflag", 0},
                        {"ordtype", 0},
                        {"freight", 0},
                        {"tax", 0},
                        {"dc", 0},
                        {"remark", "Call first"},
                        {"ordstatus", 0}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("po", row);
    }
    // Inserts a line whose extended amount is quantity times unit, for example 2 at 25 gives 50. A
    // test can override the stored amount through the fields, to tell it from an amount worked out
    // while printing.
    void addLine(const QString& invno, int n, const QString& itemno, double qord, double unit,
                 const QVariantMap& fields = {}) {
        QVariantMap row{{"autonum", QStringLiteral("%1-%2").arg(invno).arg(n, 4, 10, QChar('0'))},
                        {"invno", invno},
                        {"itemno", itemno},
                        {"itype", "I"},
                        {"description", "Desc " + itemno},
                        {"qord", qord},
                        {"qbord", 0},
                        {"qshp", 0},
                        {"um", "EA"},
                        {"unit", unit},
                        {"extended", qord * unit}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        f->insert("podetail", row);
    }
    void addItem(const QString& uid, const QString& name, const QString& longName) {
        f->insert("item", {{"uid", uid},
                           {"itemrow", ""},
                           {"itemcol", ""},
                           {"uname", name},
                           {"unamelong", longName}});
    }
    // The order must exist, since the optional result is dereferenced without a test.
    int status(const QString& invno) {
        return f->db.db().queryValue("SELECT ordstatus FROM po WHERE invno = ?", {invno})->toInt();
    }
    // The number of copies is passed as text, the way it stands in the window's box, so copies()
    // can hand in "" or "ab".
    PrintWindow range(const QString& from, const QString& to, const QString& copies = "1") {
        PrintWindow w = PrintFixture::range(from, to);
        w.copies = copies;
        return w;
    }
    // True comes back only from a print that went through. A preview gives false as well, just
    // like an empty range or a failed run, so a false result needs further checks to tell these
    // apart.
    bool run(const po::PoStyle& style, const PrintWindow& w, bool preview) {
        const LayoutContext ctx = f->context(w);
        return po::runPurchaseOrders(ctx, style, preview);
    }
    // A reference into the sink's job list: it must not be used after f->sink.clear().
    const page::Document& printed(int job = 0) { return f->sink.jobs().at(job).document; }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
    po::RegPo regPo;
    // The same class serves two styles. The flag of the second leaves out the prices and the
    // totals, which noUnitPrice() checks.
    po::PoLongDesc longDesc{false};
    po::PoLongDesc noPrice{true};
};

// Each order becomes a print job of its own with its own page count, so both say "Page: 1/1" and
// neither says 1/2. The preview is unloaded once for the run, not once for each order.
void TestPoLayouts::printTwoOrders() {
    addOrder("P1001");
    addOrder("P1002");
    addLine("P1001", 1, "A1", 2, 5);
    addLine("P1002", 1, "A2", 1, 5);
    QVERIFY(run(regPo, range("P1001", "P1002"), false));
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    for (int job = 0; job < 2; ++job) {
        const page::Document& d = printed(job);
        renderPages(d, QStringLiteral("regpo-%1").arg(job));
        QCOMPARE(d.pageCount(), 1);
        const std::optional<page::TextRun> label = firstRun(d, 1, "Page: 1/1");
        const std::optional<page::TextRun> name = firstRun(d, 1, "Harbor Supply Co");
        QVERIFY(label && name);
        // Fixes the two heading rows to each other: the company name starts 300 units above the
        // page label.
        QCOMPARE(name->box.top(), label->box.top() - 300);
        QVERIFY(texts(d, 1).contains("503-555-0100  503-555-0101"));
    }
    QCOMPARE(status("P1001"), 1);
    QCOMPARE(status("P1002"), 1);
    QCOMPARE(f->preview.unloads, 1);
    QCOMPARE(script->messages(), QStringList());
}

// Both orders land in a single document of two pages, and nothing reaches the sink. The page label
// and the company's phone line, which printTwoOrders() finds on paper, are absent, and the orders
// stay unmarked because nothing was printed.
void TestPoLayouts::previewIsOneDocument() {
    addOrder("P1001");
    addOrder("P1002");
    addLine("P1001", 1, "A1", 2, 5);
    QVERIFY(!run(regPo, range("P1001", "P1002"), true));
    QCOMPARE(f->preview.shows, 1);
    QVERIFY(f->sink.jobs().empty());
    const page::Document& d = *f->preview.shown;
    renderPages(d, "regpo-preview");
    QCOMPARE(d.pageCount(), 2);
    QVERIFY(!firstRun(d, 1, "Page: 1/2"));
    QVERIFY(!firstRun(d, 1, "503-555-0100  503-555-0101"));
    QCOMPARE(status("P1001"), 0);
    QCOMPARE(f->preview.unloads, 0);
}

// With tax 2.5 in each row, the first total is 0.5 + 10 + 2.5 - 1 = 12.00 and the second 1234.5 +
// 11.5 = 1,246.00. Without lines the charges alone give 11.50. Amounts below one are printed
// without a leading zero.
void TestPoLayouts::regPoTotals_data() {
    QTest::addColumn<QList<double>>("amounts");
    QTest::addColumn<QStringList>("values");  // Sub Total, Freight, Discount, TOTAL
    QTest::newRow("below one") << QList<double>{0.5}
                               << QStringList{".50", "10.00", "1.00", "12.00"};
    QTest::newRow("grouped") << QList<double>{1000, 234.5}
                             << QStringList{"1,234.50", "10.00", "1.00", "1,246.00"};
    QTest::newRow("no lines") << QList<double>{} << QStringList{".00", "10.00", "1.00", "11.50"};
}

void TestPoLayouts::regPoTotals() {
    QFETCH(QList<double>, amounts);
    QFETCH(QStringList, values);
    // TOTAL = sum + freight + tax - dc; tax has no row of its own.
    addOrder("P1001", {{"freight", 10}, {"tax", 2.5}, {"dc", 1}});
    // The quantity is 1, so the extended amount of each line is the amount from the row.
    for (int i = 0; i < amounts.size(); ++i)
        addLine("P1001", i + 1, QStringLiteral("A%1").arg(i), 1, amounts[i]);
    QVERIFY(run(regPo, range("P1001", "P1001"), false));
    // takeFirst() uses the expected values up in step with the labels, so both lists must keep the
    // same order.
    for (const char* label : {"Sub Total", "Freight", "Discount", "TOTAL"})
        QCOMPARE(valueOf(printed(), 1, label), values.takeFirst());
}

// Codes without a matching row do not stop the print: the terms show their code and the vendor's
// name is left out. The second half corrects both codes and prints again, to show that the
// looked-up texts then appear.
void TestPoLayouts::regPoCells() {
    addOrder("P1001", {{"custno", "NOPE"}, {"terms", "X9"}, {"remark", "a|b;c"}});
    addLine("P1001", 1, "A1", 1, 1, {{"description", "wide | tall; deep"}});
    QVERIFY(run(regPo, range("P1001", "P1001"), false));
    const QStringList t = texts(printed(), 1);
    QVERIFY(t.contains("X9"));  // terms without a row: the code
    QVERIFY(!t.contains("Valley Mills"));
    QVERIFY(t.contains("Harbor Supply Co"));
    QVERIFY2(t.contains("wide | tall; deep"), qPrintable(t.join('/')));
    // Reset before the new one is made, because a plain assignment would create the second script
    // while the first still exists.
    script.reset();
    script = std::make_unique<Dialogs::Script>();
    // Emptied so that job 0, which printed() returns, is the one from the second run.
    f->sink.clear();
    f->db.db().execute("UPDATE po SET custno = 'V1', terms = 'N30', ordstatus = 0");
    QVERIFY(run(regPo, range("P1001", "P1001"), false));
    const QStringList u = texts(printed(), 1);
    QVERIFY(u.contains("Net 30 days"));
    QVERIFY(u.contains("Valley Mills"));
}

void TestPoLayouts::markedTexts_data() {
    QTest::addColumn<bool>("longStyle");
    QTest::addColumn<QString>("text");
    QTest::newRow("REGPO") << false << QStringLiteral("A|B;C");
    QTest::newRow("long descriptions") << true << QStringLiteral("A|B;C");
    QTest::newRow("REGPO, semicolon") << false << QStringLiteral("A;B");
}

// A "|" or ";" in the vendor's name and a description stays in its cell.
void TestPoLayouts::markedTexts() {
    QFETCH(bool, longStyle);
    QFETCH(QString, text);
    f->db.db().execute("UPDATE vendor SET uname = ? WHERE uid = 'V1'", {text});
    addOrder("P1001");
    addLine("P1001", 1, "A1", 1, 1, {{"description", text}});
    // The item gets the text in both its names, because the long style prints the item's name
    // where REGPO prints the line's description.
    addItem("A1", text, text);
    // The cast gives both branches a common type; the two style classes do not convert to each
    // other.
    QVERIFY(run(longStyle ? static_cast<const po::PoStyle&>(longDesc) : regPo,
                range("P1001", "P1001"), false));
    const QStringList t = texts(printed(), 1);
    // The name, and the description (REGPO shows it under the item's group row too).
    QVERIFY2(t.count(text) >= 2, qPrintable(t.join('/')));
    // "A|B;C" would fall into "A", "B" and "C" if the marks split cells, so none of these may
    // stand alone as a run.
    for (const QString& piece : text.split(QRegularExpression(u"[|;]"_s)))
        QVERIFY2(!t.contains(piece), qPrintable(t.join('/')));
}

// Lines of type "m" with the same item share one group row, so SHIRT is printed once and its lines
// show the row and column texts with four spaces between them. A line of type "nm" has no group
// row, and CAP appears only in the line itself.
void TestPoLayouts::matrixGroupRows() {
    addOrder("P1001");
    addLine("P1001", 1, "SHIRT", 1, 1, {{"itype", "m"}, {"rowtext", "RED"}, {"coltext", "L"}});
    addLine("P1001", 2, "SHIRT", 1, 1, {{"itype", "m"}, {"rowtext", "RED"}, {"coltext", "XL"}});
    addLine("P1001", 3, "CAP", 1, 1, {{"itype", "nm"}});
    QVERIFY(run(regPo, range("P1001", "P1001"), false));
    const QStringList t = texts(printed(), 1);
    QCOMPARE(t.count("SHIRT"), 1);
    QVERIFY(t.contains("RED    L"));
    QVERIFY(t.contains("RED    XL"));
    QCOMPARE(t.count("CAP"), 1);  // no group row for "nm"
}

// Matrix groups over several pages: each item's group row is drawn once in the whole order, so a
// group row that filled a page is not repeated on the next; every line is drawn.
void TestPoLayouts::groupRowsAcrossPages() {
    // Four items with 13 lines each make 52 lines. n runs on across the items, so the texts R1 to
    // R52 are unique and a line that is lost or drawn twice shows in the count.
    addOrder("P1001");
    int n = 0;
    for (const char* item : {"SHIRT", "PANTS", "SOCKS", "HAT"})
        for (int i = 0; i < 13; ++i) {
            ++n;
            addLine("P1001", n, item, 1, 1,
                    {{"itype", "m"}, {"rowtext", QStringLiteral("R%1").arg(n)}, {"coltext", "C"}});
        }
    QVERIFY(run(regPo, range("P1001", "P1001"), false));
    const page::Document& d = printed();
    QVERIFY(d.pageCount() > 1);
    QStringList all;
    for (int p = 1; p <= d.pageCount(); ++p)
        all << texts(d, p);
    for (const char* item : {"SHIRT", "PANTS", "SOCKS", "HAT"})
        QCOMPARE(all.count(item), 1);
    for (int i = 1; i <= n; ++i)
        QVERIFY2(all.count(QStringLiteral("R%1    C").arg(i)) == 1, qPrintable(all.join('/')));
    // 52 lines at 1.00 are summed over the whole order and not by page. The first page has the
    // label too but an empty value, as the sum is printed on the last page only.
    QCOMPARE(valueOf(d, d.pageCount(), "Sub Total"), u"52.00"_s);
    QCOMPARE(valueOf(d, 1, "Sub Total"), QString());
}

// The order's flags choose the quantity. An open order shows 4 ordered and the stored amount
// 99.00; ordtype 1 takes the 3 on back order, 3 x 2 = 6.00; payflag 3 takes the 2 received, 2 x 2
// = 4.00. The quantity texts begin with a space.
void TestPoLayouts::quantityBasis_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("amount");
    QTest::newRow("open") << 0 << 0 << " 4"
                          << "99.00";
    QTest::newRow("back order") << 0 << 1 << " 3"
                                << "6.00";
    QTest::newRow("received") << 3 << 0 << " 2"
                              << "4.00";
}

void TestPoLayouts::quantityBasis() {
    QFETCH(int, payflag);
    QFETCH(int, ordtype);
    QFETCH(QString, qty);
    QFETCH(QString, amount);
    addOrder("P1001", {{"payflag", payflag}, {"ordtype", ordtype}});
    // The stored 99 differs from 4 x 2 = 8 on purpose: only so can the test tell that an open
    // order prints the stored amount.
    addLine("P1001", 1, "A1", 4, 2, {{"qbord", 3}, {"qshp", 2}, {"extended", 99}});
    for (const po::PoStyle* style :
         {static_cast<const po::PoStyle*>(&regPo), static_cast<const po::PoStyle*>(&longDesc)}) {
        f->sink.clear();
        // The first style's print set the mark, so it is taken back before the second style prints
        // the same order.
        f->db.db().execute("UPDATE po SET ordstatus = 0");
        QVERIFY(run(*style, range("P1001", "P1001"), false));
        const QStringList t = texts(printed(), 1);
        QVERIFY2(t.contains(qty) && t.contains(amount), qPrintable(t.join('/')));
    }
}

// The line of the deleted item counts in both sums: 2 x 25 + 5 x 10 + 10 + 2.5 - 1 = 111.50, and 2
// + 5 = 7 pieces. Unit prices have four decimals in this style.
void TestPoLayouts::longDescTotalsAndMissingItem() {
    addOrder("P1001", {{"freight", 10}, {"tax", 2.5}, {"dc", 1}});
    addItem("A1", "Anvil", "Anvil, forged steel");
    addLine("P1001", 1, "A1", 2, 25);
    addLine("P1001", 2, "GONE", 5, 10);  // its item was deleted: still printed and counted
    QVERIFY(run(longDesc, range("P1001", "P1001"), false));
    const page::Document& d = printed();
    renderPages(d, "longdesc");
    const QStringList t = texts(d, 1);
    QVERIFY(t.contains("Anvil, forged steel"));
    QVERIFY(t.contains("GONE"));
    QVERIFY(t.contains("25.0000"));
    QCOMPARE(valueOf(d, 1, "TOTAL:"), u"111.50"_s);
    QCOMPARE(valueOf(d, 1, "Qty Total:"), u"7"_s);
    QVERIFY(t.contains("Jane Doe"));
    const std::optional<page::TextRun> label = firstRun(d, 1, "Page: 1/1");
    const std::optional<page::TextRun> title = firstRun(d, 1, "Purchase Order");
    QVERIFY(label && title);
    // On the title's line, left of it, and over the date box's top rule at the title's end.
    QVERIFY(label->box.right() < title->box.left());
    QVERIFY(label->box.top() > title->box.top());
    QVERIFY(label->box.top() + label->box.height() < title->box.bottom() + 1);
}

// Forty lines of quantity 0 fill more than one page and leave each amount at 0, which shows how
// the style prints zero: the quantity total is left empty, while the freight shows ".00" on the
// last page.
void TestPoLayouts::longDescMultiPage() {
    addOrder("P1001", {{"custno", "NOPE"}});
    for (int i = 1; i <= 40; ++i)
        addLine("P1001", i, QStringLiteral("A%1").arg(i), 0, 1);
    QVERIFY(run(longDesc, range("P1001", "P1001"), false));
    const page::Document& d = printed();
    QVERIFY(d.pageCount() > 1);
    for (int p = 1; p <= d.pageCount(); ++p) {
        const QStringList t = texts(d, p);
        QVERIFY(
            t.contains("Our P/O number must appear on all invoices,shipping papers and packages"));
        // No values before the last page; a quantity total of 0 prints empty on it.
        QCOMPARE(valueOf(d, p, "Qty Total:"), u"Sub Total:"_s);
        QCOMPARE(valueOf(d, p, "Freight:"), p < d.pageCount() ? QString() : u".00"_s);
    }
    const std::optional<page::TextRun> person = firstRun(d, 1, "ORDER PERSON: ");
    QVERIFY(person);
    QCOMPARE(person->box.left(), 6657);
}

// The printed quantity is the ordered one divided by the scale: 24 / 12 = 2 and 10 / 4 = 2.5. A
// scale of 0 leaves the quantity undivided. Whole numbers keep their decimal point, hence "2." and
// "24.".
void TestPoLayouts::noUnitPrice_data() {
    QTest::addColumn<double>("qord");
    QTest::addColumn<QVariant>("scale");
    QTest::addColumn<QString>("qty");
    QTest::newRow("24 by 12") << 24.0 << QVariant(12) << "2.";
    QTest::newRow("scale 0") << 24.0 << QVariant(0) << "24.";
    QTest::newRow("10 by 4") << 10.0 << QVariant(4) << "2.5";
}

void TestPoLayouts::noUnitPrice() {
    QFETCH(double, qord);
    QFETCH(QVariant, scale);
    QFETCH(QString, qty);
    addOrder("P1001", {{"freight", 10}});
    addItem("A1", "Anvil", "Anvil, forged steel");
    addLine("P1001", 1, "A1", qord, 3, {{"scalefactor", scale}, {"dupid", QVariant()}});
    QVERIFY(run(noPrice, range("P1001", "P1001"), false));
    const page::Document& d = printed();
    renderPages(d, "nounitprice");
    const QStringList t = texts(d, 1);
    QVERIFY2(t.contains(qty), qPrintable(t.join('/')));
    QVERIFY(t.contains("Anvil"));
    QVERIFY(t.contains("( A1 )"));
    // Freight is 10 on this order, so "10.00" would appear if the style printed the charges.
    QVERIFY(!t.contains("Qty Total:"));
    QVERIFY(!t.contains("10.00"));
    QVERIFY(t.contains("** REMARKS **"));
}

// "2.5" gives 2 copies. An empty box, 0 and letters still give one, so a print never silently
// comes to nothing because of this box.
void TestPoLayouts::copies_data() {
    QTest::addColumn<QString>("copies");
    QTest::addColumn<int>("prints");
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("2.5") << "2.5" << 2;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("letters") << "ab" << 1;
}

// A copy is a full print job of its own in the sink. The order has no lines and is printed all the
// same.
void TestPoLayouts::copies() {
    QFETCH(QString, copies);
    QFETCH(int, prints);
    addOrder("P1001");
    QVERIFY(run(regPo, range("P1001", "P1001", copies), false));
    QCOMPARE(int(f->sink.jobs().size()), prints);
}

// An empty range prints nothing and says so: the run does not pass for one that printed.
void TestPoLayouts::emptyRangePrintsNothing() {
    addOrder("P1001");
    script->acknowledgeOkBoxes();
    // The range runs backwards, from P2000 to P1000, so no order can lie in it, not even the P1001
    // that exists.
    QVERIFY(!run(regPo, range("P2000", "P1000"), false));
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(script->messages(),
             QStringList{"Purchase Order No : P2000 - P1000 not found! No purchase order "
                         "selected."});
    QCOMPARE(f->preview.unloads, 0);
    QCOMPARE(status("P1001"), 0);
}

// The first order is printed and marked, the second is locked by another connection, and the run
// ends there without going on to P1003. Orders already printed keep their mark.
void TestPoLayouts::lockedOrderEndsTheRun() {
    script->acknowledgeOkBoxes();
    for (const char* no : {"P1001", "P1002", "P1003"})
        addOrder(no);
    // Another workstation gets the file between two commits of the run: here one a mark.
    const docrun::MarkBatchSize eachMark({1, 0});
    std::unique_ptr<Connection> other = f->db.connect();
    // The lock is taken as the first job is about to print and is held until the rollback after
    // the run, so the run meets it at P1002.
    f->sink.beforePrint = [&](int job) {
        if (job != 0)
            return;
        other->begin();
        other->execute("UPDATE po SET memo = 'editing' WHERE invno = 'P1002'");
    };
    QVERIFY(!run(regPo, range("P1001", "P1003"), false));
    // Ends the other transaction before the marks are read, so its unfinished change plays no part
    // in them.
    other->rollback();
    QCOMPARE(docrun::PrintMarks::lastAttempts(), 1);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QCOMPARE(status("P1001"), 1);
    QCOMPARE(status("P1002"), 0);
    QCOMPARE(status("P1003"), 0);
    const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, u"Tovan"_s);
    QVERIFY(boxes[0].text.endsWith(
        u" Couldn't complete print job ! Please try again after few seconds ..."_s));
    QCOMPARE(f->table->retryPolicy().attempts, 3);  // the run's single attempt is its own
}

// The print fails after the order was taken up, and its mark must be 0 again afterwards; otherwise
// an order that never reached paper would pass for a printed one. The user gets a single message.
void TestPoLayouts::sinkFailureTakesTheMarkBack() {
    script->acknowledgeOkBoxes();
    addOrder("P1001");
    f->sink.setFailing(true);
    QVERIFY(!run(regPo, range("P1001", "P1001"), false));
    QCOMPARE(status("P1001"), 0);
    QCOMPARE(script->messages().size(), 1);
}

void TestPoLayouts::nullAmountStopsTheJob_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("named");
    QTest::newRow("freight") << "po"
                             << "freight"
                             << "freight";
    QTest::newRow("order date") << "po"
                                << "orddate"
                                << "orddate";
    QTest::newRow("line unit") << "podetail"
                               << "unit"
                               << "unit";
    QTest::newRow("line extended") << "podetail"
                                   << "extended"
                                   << "extended";
}

// A Null in an amount or in the order date is an error and is not printed as zero. The job stops
// before anything reaches the sink, the order stays unmarked, and the message names the order and
// the column, such as "Purchase order P1001: freight".
void TestPoLayouts::nullAmountStopsTheJob() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, named);
    script->acknowledgeOkBoxes();
    addOrder("P1001");
    addLine("P1001", 1, "A1", 1, 1);
    // Table and column are put into the statement as text, because SQL parameters can stand for
    // values only.
    f->db.db().execute(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, column));
    QVERIFY(!run(regPo, range("P1001", "P1001"), false));
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(status("P1001"), 0);
    const QStringList m = script->messages();
    QCOMPARE(m.size(), 1);
    QVERIFY2(m[0].startsWith(u"Error occured! Error Msg: Purchase order P1001: "_s + named),
             qPrintable(m[0]));
    // No half-built document may stay behind in the preview's writer.
    QVERIFY(!f->preview.writer().document());
}

// A Null text prints as an empty text.
void TestPoLayouts::nullTextPrintsEmpty() {
    // QVariant() replaces the default text with Null in the row. The heading of the remarks is
    // printed even though there is no remark below it.
    addOrder("P1001", {{"remark", QVariant()}, {"shipvia", QVariant()}});
    addLine("P1001", 1, "A1", 1, 1, {{"description", QVariant()}});
    QVERIFY(run(regPo, range("P1001", "P1001"), false));
    QVERIFY(texts(printed(), 1).contains("** REMARKS **"));
}

// A range of orders of 20 lines: a page or more each in the preview, one document each printed.
void TestPoLayouts::rangeOfOrders() {
    // One transaction holds the 20 orders and their 400 lines, which spares a commit for each
    // insert. It must be committed before the run starts.
    f->db.db().begin();
    for (int o = 0; o < 20; ++o) {
        // Padded to five digits, P00000 to P00019, so that the numbers sort as text and lie within
        // the range P00000 to P99999.
        const QString no = QStringLiteral("P%1").arg(o, 5, 10, QChar('0'));
        addOrder(no);
        for (int l = 1; l <= 20; ++l)
            addLine(no, l, QStringLiteral("A%1").arg(l), 1, 2);
    }
    f->db.db().commit();
    // The preview comes first because it leaves the marks alone; the print after it still finds
    // the orders unprinted.
    run(regPo, range("P00000", "P99999"), true);
    QVERIFY(f->preview.shown->pageCount() >= 20);
    run(regPo, range("P00000", "P99999"), false);
    QCOMPARE(int(f->sink.jobs().size()), 20);
}

QTEST_MAIN(TestPoLayouts)
#include "tst_polayouts.moc"
