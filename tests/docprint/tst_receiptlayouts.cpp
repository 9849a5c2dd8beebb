/*
 * Runs three receipt styles, reg, grp and desc, over a fixture database and reads the resulting
 * pages back as texts and rows. A test adds receipts and lines, builds a print window with
 * f->receipts() and calls f->run(), whose last argument chooses between a preview and print jobs;
 * the pages are then in f->preview.shown or f->printed(). The reg tests cover single lines and
 * computed totals, the grp and desc tests cover merged lines and stored totals. init() and
 * cleanup() renew the fixture and the dialog script around each test, while the style objects are
 * shared by all of them.
 */
#include <QMap>
#include <QTest>

#include "docprint/poinvprint/ReceiptStyles.h"
#include "tests/docprint/PageRender.h"
#include "tests/docprint/ReceiptFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;
using docjob::Outcome;

// The receipt styles of the purchase invoice print program on a company database, printing to a
// recording sink and previewing into a fake preview window.
class TestReceiptLayouts : public QObject {
    Q_OBJECT

private slots:
    // Unlike the tests that expect an error box, most tests here leave the script without
    // acknowledgeOkBoxes(); those that need it call it before f->run(), as the box opens during
    // the run.
    void init() {
        f = std::make_unique<ReceiptFixture>();
        script = std::make_unique<Dialogs::Script>();
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    void regRows();
    void regTotalsOnTheLastPage();
    void regWithoutLines();
    void regReceivedOnly_data();
    void regReceivedOnly();
    void regNullTextsPrintEmpty();
    void regNullAmountStops_data();
    void regNullAmountStops();
    void regSeparatorStaysInItsCell();
    void regMissingVendor();
    void regOnlyReceipts();
    void regPrinting();
    void regCopies_data();
    void regCopies();
    void regPreview();

    void grpGroups_data();
    void grpGroups();
    void grpTotalsAreStored();
    void lastGroupPastTheBreak_data();
    void lastGroupPastTheBreak();
    void grpPrinting();
    void grpPreview();
    void grpNullAmountStops();

    void descGroups_data();
    void descGroups();
    void descPieces();
    void descPrinting();
    void descPreview();
    void descDiscount_data();
    void descDiscount();

    void previewOfARange();

private:
    // Whether every row of the line area ends above the foot rule of a preview page.
    static bool bodyAboveFoot(const page::Document& d) {
        // Looks for texts that begin in the line area (between 6400 and 13720) but reach its lower
        // edge. A text that begins at 13720 or below belongs to the foot and is not judged.
        for (int p = 1; p <= d.pageCount(); ++p)
            for (const page::TextRun& r : d.textRuns(p))
                if (r.box.top() > 6400 && r.box.top() < 13720 && r.box.bottom() >= 13720)
                    return false;
        return true;
    }
    // The bodies of the group and members rows of a document's pages, in order, as cells
    // joined by "|" (empty cells kept).
    static QStringList groupBodies(const page::Document& d);
    std::unique_ptr<ReceiptFixture> f;
    std::unique_ptr<Dialogs::Script> script;
    // Created once with the test object and used by every test, so a style must not carry anything
    // over from one run to the next.
    std::shared_ptr<const docjob::Style> reg = poinv::regReceipt();
    std::shared_ptr<const docjob::Style> grp = poinv::grpReceipt();
    std::shared_ptr<const docjob::Style> desc = poinv::grpByDescReceipt();
};

QStringList TestReceiptLayouts::groupBodies(const page::Document& d) {
    // The group row's cells (>1000|<130|<6460|>1600|>1600) from the left margin; the members
    // row's one text stands in its fifth cell, which starts where the group name does.
    QStringList out;
    for (int p = 1; p <= d.pageCount(); ++p) {
        // Texts with the same top form one row, and QMap keeps its keys sorted, so the rows come
        // out from top to bottom whatever order they were drawn in.
        QMap<int, QList<page::TextRun>> rows;
        for (const page::TextRun& r : d.textRuns(p))
            if (r.box.top() > 6400 && r.box.top() < 13700)
                rows[r.box.top()] << r;
        for (const QList<page::TextRun>& row : rows) {
            const int first = row[0].box.left() - 720;
            // A lone text starting just right of 1130 is a members row. It is written as
            // "||||text|", which keeps it apart from a group row such as "10||ABC|10.00|100.00".
            if (row.size() == 1 && first >= 1130 && first < 1300) {
                out << QStringLiteral("||||%1|").arg(row[0].text);
                continue;
            }
            QStringList cells(5);
            for (const page::TextRun& r : row) {
                const int x = r.box.left() - 720;
                // The limits are the running sums of the column widths: 1000, 1130, 7590 and 9190.
                // A text at x 7000 is thus the name in cell 2, and one at x 8000 the price in cell
                // 3. Two texts in the same cell would overwrite each other, the later one winning.
                cells[x < 1000 ? 0 : x < 1130 ? 1 : x < 7590 ? 2 : x < 9190 ? 3 : 4] = r.text;
            }
            out << cells.join(u'|');
        }
    }
    return out;
}

void TestReceiptLayouts::regRows() {
    f->addReceipt("R100");
    for (int i = 1; i <= 3; ++i)
        f->addLine("R100", i, "M1", 1, 10,
                   {{"itype", "m"}, {"rowtext", "RED"}, {"coltext", i == 3 ? "L" : "XL"}});
    f->addLine("R100", 4, "NM9", 2, 5, {{"itype", "nm"}, {"description", "Handling"}});
    f->addLine("R100", 5, "M1", 1, 10, {{"itype", "m"}, {"rowtext", "BLU"}, {"coltext", "S"}});
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    renderPages(d, "reg-rows");
    QCOMPARE(d.pageCount(), 1);
    const QStringList t = pageTexts(d, 1);
    // One heading row for the matrix item; after the "nm" line the item gets none again.
    QCOMPARE(t.count("M1"), 1);
    QCOMPARE(rowOf(d, 1, "M1"), (QStringList{"M1", "Desc M1"}));
    // Two equal lines stay two rows, each with its own quantity of 1.
    QCOMPARE(t.count("RED    XL"), 2);
    QCOMPARE(rowOf(d, 1, "RED    L"), (QStringList{"RED    L", " 1", "10.00", "10.00"}));
    QCOMPARE(rowOf(d, 1, "Handling"), (QStringList{"NM9", "Handling", " 2", "5.00", "10.00"}));
    QCOMPARE(rowOf(d, 1, "BLU    S"), (QStringList{"BLU    S", " 1", "10.00", "10.00"}));
    QVERIFY(t.contains("PO RECEIPT"));
    QCOMPARE(rowOf(d, 1, "OUR REF"), (QStringList{"OUR REF", "TERMS", "VIA", "FOB"}));
    // Cells are compared in drawing position, left to right, so this also fixes each value under
    // its heading in the row checked above.
    QCOMPARE(rowOf(d, 1, "R100"), (QStringList{"R100", "NET30", "TRUCK", "ORIGIN"}));
    QCOMPARE(rowOf(d, 1, "05/02/24"), (QStringList{"05/02/24", "VI-881"}));
    QVERIFY(t.contains("Valley Mills"));
    QVERIFY(t.contains("Salem, OR 97301"));
    // 40 + 10 + 7.50 + 2.50 - 4.
    QCOMPARE(rowOf(d, 1, "Sub Total"), (QStringList{"Sub Total", "50.00"}));
    QCOMPARE(footRow(d, 1, "TOTAL"), (QStringList{"TOTAL", "56.00"}));
    QVERIFY(t.contains("** REMARKS **"));
    QVERIFY(t.contains("Dock 3"));
    // The reference box stands at its fixed height, under the vendor's address.
    QCOMPARE(firstRun(d, 1, "OUR REF")->box.top(), 4320 + 430);
    // The address has to end above 4320; otherwise its last line would run into the reference box.
    QVERIFY(firstRun(d, 1, "Salem, OR 97301")->box.bottom() < 4320);
}

void TestReceiptLayouts::regTotalsOnTheLastPage() {
    f->addReceipt("R100");
    // Forty lines of 1 at 2.00 give the 80.00 expected as the subtotal. The two-digit numbers keep
    // item names equally long, IT01 to IT40.
    for (int i = 1; i <= 40; ++i)
        f->addLine("R100", i, QStringLiteral("IT%1").arg(i, 2, 10, QChar('0')), 1, 2);
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    renderPages(d, "reg-pages");
    QVERIFY(d.pageCount() >= 2);
    QVERIFY(bodyAboveFoot(d));
    // Pages before the last show the labels of the totals without values, so a reader cannot take
    // a page's figure for the receipt's.
    for (int p = 1; p < d.pageCount(); ++p) {
        QCOMPARE(rowOf(d, p, "Sub Total"), QStringList{"Sub Total"});
        QCOMPARE(footRow(d, p, "TOTAL"), QStringList{"TOTAL"});
        QVERIFY(pageTexts(d, p).contains("OUR REF"));
    }
    QCOMPARE(rowOf(d, d.pageCount(), "Sub Total"), (QStringList{"Sub Total", "80.00"}));
    // Every line once, none lost at a page break.
    int rows = 0;
    for (int p = 1; p <= d.pageCount(); ++p)
        for (const QString& s : pageTexts(d, p))
            rows += s.startsWith(u"Desc IT") ? 1 : 0;
    QCOMPARE(rows, 80);  // the heading row and the line of each item
}

// A receipt without lines still makes a page. The total comes from the charges alone: 0 + 7.50 +
// 2.50 - 4.00 = 6.00, and the empty subtotal prints as ".00".
void TestReceiptLayouts::regWithoutLines() {
    f->addReceipt("R100", {{"freight", 7.5}, {"tax", 2.5}, {"dc", 4}});
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    QCOMPARE(d.pageCount(), 1);
    QCOMPARE(rowOf(d, 1, "Sub Total"), (QStringList{"Sub Total", ".00"}));
    QCOMPARE(rowOf(d, 1, "Freight"), (QStringList{"Freight", "7.50"}));
    QCOMPARE(rowOf(d, 1, "Discount"), (QStringList{"Discount", "4.00"}));
    QCOMPARE(footRow(d, 1, "TOTAL"), (QStringList{"TOTAL", "6.00"}));
}

// Ticked, the option drops only the line with quantity 0; the negative line A3 is a return of
// goods in sign only and stays in both rows.
void TestReceiptLayouts::regReceivedOnly_data() {
    QTest::addColumn<bool>("receivedOnly");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("ticked") << true << QStringList{"A1", "A3"};
    QTest::newRow("clear") << false << QStringList{"A1", "A2", "A3"};
}
void TestReceiptLayouts::regReceivedOnly() {
    QFETCH(bool, receivedOnly);
    QFETCH(QStringList, items);
    f->addReceipt("R100");
    f->addLine("R100", 1, "A1", 2, 1);
    f->addLine("R100", 2, "A2", 0, 1);
    f->addLine("R100", 3, "A3", -3, 1);
    PrintWindow w = f->receipts("R100", "R100");
    w.shipQtyOnly = receivedOnly;
    QCOMPARE(f->run(*reg, w, true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    // Each item's description appears twice, in its heading row and in its line. Cutting off "Desc
    // " leaves the item number, and removeDuplicates() keeps the first of each in page order.
    QStringList found;
    for (const QString& s : pageTexts(d, 1))
        if (s.startsWith(u"Desc "))
            found << s.mid(5);
    found.removeDuplicates();
    QCOMPARE(found, items);
    QCOMPARE(rowOf(d, 1, "-3")[0], u"A3"_s);
}

// A Null text prints as an empty text: the remark, terms, via, a description.
void TestReceiptLayouts::regNullTextsPrintEmpty() {
    f->addReceipt("R100", {{"remark", QVariant()}, {"terms", QVariant()}, {"shipvia", QVariant()}});
    f->addLine("R100", 1, "A1", 1, 1, {{"description", QVariant()}});
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100"), false), Outcome::Printed);
    QCOMPARE(script->messages(), QStringList());
    const QStringList t = pageTexts(f->printed(), 1);
    QVERIFY(t.contains("** REMARKS **"));
    // Only drawn texts make up a row, so empty terms and via vanish from it and R100 is followed
    // directly by ORIGIN.
    QCOMPARE(rowOf(f->printed(), 1, "R100"), (QStringList{"R100", "ORIGIN"}));
}

// Columns the regular style cannot print without: two of the line and two of the receipt, among
// them a date. Contrast the texts in regNullTextsPrintEmpty(), where Null is allowed.
void TestReceiptLayouts::regNullAmountStops_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::newRow("unit") << "poinvdetail"
                          << "unit";
    QTest::newRow("qshp") << "poinvdetail"
                          << "qshp";
    QTest::newRow("freight") << "poinv"
                             << "freight";
    QTest::newRow("invdate") << "poinv"
                             << "invdate";
}
void TestReceiptLayouts::regNullAmountStops() {
    QFETCH(QString, table);
    QFETCH(QString, column);
    f->addReceipt("R100");
    f->addLine("R100", 1, "A1", 1, 1);
    // The column is emptied after the rows exist, which works for both tables with one statement;
    // with a single receipt and line it touches one row.
    f->db.db().execute(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, column));
    script->acknowledgeOkBoxes();
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100"), false), Outcome::Failed);
    QVERIFY(f->sink.jobs().empty());
    const QStringList m = script->messages();
    QCOMPARE(m.size(), 1);
    // The message has to name the receipt and the column at fault, for example "Receipt R100:
    // unit".
    QVERIFY2(m[0].startsWith(u"Error occured! Error Msg: Receipt R100: "_s + column),
             qPrintable(m[0]));
    // No half-built document may remain in the writer after the failure.
    QVERIFY(!f->preview.writer().document());
}

// Cells are joined with "|" elsewhere, so a description containing that character could be split
// in two. It has to come out whole both times it is printed, in the heading row and in the line.
void TestReceiptLayouts::regSeparatorStaysInItsCell() {
    f->addReceipt("R100");
    f->addLine("R100", 1, "A1", 1, 1, {{"description", "Bolt | nut"}});
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100"), true), Outcome::Previewed);
    QCOMPARE(pageTexts(*f->preview.shown, 1).count("Bolt | nut"), 2);
}

// A vendor number without a vendor does not stop the run: the VENDOR box and the reference box are
// drawn, only the address is absent.
void TestReceiptLayouts::regMissingVendor() {
    f->addReceipt("R100", {{"custno", "NOBODY"}});
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    const QStringList t = pageTexts(d, 1);
    QVERIFY(t.contains("VENDOR"));
    QVERIFY(!t.contains("Valley Mills"));
    QVERIFY(t.contains("OUR REF"));
}

// Debit memos and payables documents share the table and the numbers: never printed here.
void TestReceiptLayouts::regOnlyReceipts() {
    f->addReceipt("R100");
    f->addReceipt("R101", {{"type", "D/M"}});
    f->addReceipt("R102", {{"apinvflag", 1}});
    f->addReceipt("R103");
    // Of the four numbers in the range, R101 is dropped for its type and R102 for its apinvflag,
    // which leaves two jobs.
    QCOMPARE(f->run(*reg, f->receipts("R100", "R199"), false), Outcome::Printed);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    QVERIFY(pageTexts(f->printed(0), 1).contains("R100"));
    QVERIFY(pageTexts(f->printed(1), 1).contains("R103"));
    // "All New Purchase Orders": the receipts with ordstatus 0, the same again next time.
    f->sink.clear();
    PrintWindow all = f->receipts("", "");
    all.allNew = true;
    // Two rounds show that printing does not use up the selection: if the first marked the
    // receipts, the second would find none.
    for (int i = 0; i < 2; ++i) {
        f->sink.clear();
        QCOMPARE(f->run(*reg, all, false), Outcome::Printed);
        QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    }
}

void TestReceiptLayouts::regPrinting() {
    f->addReceipt("R100");
    for (int i = 1; i <= 30; ++i)
        f->addLine("R100", i, QStringLiteral("IT%1").arg(i, 2, 10, QChar('0')), 1, 2);
    f->addReceipt("R101");
    f->addLine("R101", 1, "B1", 1, 2);
    // Count and sum of ordstatus in one text, such as "2/..." for two receipts. Marking, adding or
    // deleting a receipt would change it, so comparing it after the run shows that printing left
    // the table alone.
    const QString before =
        f->db.db().queryValue("SELECT COUNT(*) || '/' || SUM(ordstatus) FROM poinv")->toString();
    QCOMPARE(f->run(*reg, f->receipts("R100", "R101"), false), Outcome::Printed);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const page::Document& first = f->printed(0);
    renderPages(first, "reg-print");
    // Thirty lines need three pages when printed. The count belongs to the receipt, not the run:
    // the first shows 1/3 to 3/3 and the second starts again at 1/1.
    QCOMPARE(first.pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QStringList t = pageTexts(first, p);
        QVERIFY(t.contains(QStringLiteral("Page: %1/3").arg(p)));
        QVERIFY(t.contains("Harbor Supply Co"));
        QVERIFY(t.contains("503-555-0101"));
        const std::optional<page::TextRun> name = firstRun(first, p, "Harbor Supply Co");
        QCOMPARE(name->font.size, 20.0);
        QCOMPARE(name->box.left(), 720);
    }
    QVERIFY(pageTexts(f->printed(1), 1).contains("Page: 1/1"));
    // The preview is unloaded once for the whole run, not once for each receipt.
    QCOMPARE(f->preview.unloads, 1);
    QCOMPARE(
        f->db.db().queryValue("SELECT COUNT(*) || '/' || SUM(ordstatus) FROM poinv")->toString(),
        before);
}

// Copies arrive as text. Zero, letters and an empty text all fall back to one copy, and "2.7" is
// cut to 2 rather than rounded to 3.
void TestReceiptLayouts::regCopies_data() {
    QTest::addColumn<QString>("copies");
    QTest::addColumn<int>("prints");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("abc") << "abc" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("2.7") << "2.7" << 2;
}
void TestReceiptLayouts::regCopies() {
    QFETCH(QString, copies);
    QFETCH(int, prints);
    f->addReceipt("R100");
    QCOMPARE(f->run(*reg, f->receipts("R100", "R100", copies), false), Outcome::Printed);
    // Each copy is a job of its own in the sink.
    QCOMPARE(int(f->sink.jobs().size()), prints);
}

// Two receipts share one preview window and one document, a page each, even though R100 has no
// lines. This style previews without page numbers and without the company name; the grouped styles
// differ, see grpPreview().
void TestReceiptLayouts::regPreview() {
    f->addReceipt("R100");
    f->addReceipt("R101");
    f->addLine("R101", 1, "B1", 1, 2);
    QCOMPARE(f->run(*reg, f->receipts("R100", "R101"), true), Outcome::Previewed);
    QCOMPARE(f->preview.shows, 1);
    QVERIFY(f->sink.jobs().empty());
    const page::Document& d = *f->preview.shown;
    renderPages(d, "reg-preview");
    QCOMPARE(d.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        for (const QString& s : pageTexts(d, p))
            QVERIFY2(!s.startsWith(u"Page"), qPrintable(s));
        QVERIFY(!pageTexts(d, p).contains("Harbor Supply Co"));
    }
}

void TestReceiptLayouts::grpGroups_data() {
    QTest::addColumn<QVariantList>("lines");  // itemno, qshp, unit
    QTest::addColumn<QStringList>("bodies");
    // Shortens the rows below: item number, received quantity, unit price, in the order
    // grpGroups() unpacks them.
    const auto l = [](const char* item, double q, double u) {
        return QVariant(QVariantList{item, q, u});
    };
    // A group is a run of lines with the same text before the first dash and the same price. Here
    // 5 + 3 + 2 = 10 pieces of ABC at 10.00 make 100.00, and the two RED lines join to RED-(8).
    // XYZ has no dash, so its member is shown as ".". The last ABC costs 12 and opens a new group.
    QTest::newRow("stems and prices")
        << QVariantList{l("ABC-RED", 5, 10), l("ABC-RED", 3, 10), l("ABC-BLU", 2, 10),
                        l("XYZ", 7, 4), l("ABC-RED", 1, 12)}
        << QStringList{"10||ABC|10.00|100.00", "||||RED-(8)  BLU-(2)|", "7||XYZ|4.00|28.00",
                       "||||.-(7)|",           "1||ABC|12.00|12.00",    "||||RED-(1)|"};
    QTest::newRow("one group") << QVariantList{l("ABC-RED", 5, 10), l("ABC-RED", 3, 10)}
                               << QStringList{"8||ABC|10.00|80.00", "||||RED-(8)|"};
    // Only neighbouring equal labels are added up. RED comes back after BLU and gets a second
    // entry, while the group's quantity still counts all three: 5 + 2 + 1 = 8.
    QTest::newRow("returning label")
        << QVariantList{l("A-RED", 5, 1), l("A-BLU", 2, 1), l("A-RED", 1, 1)}
        << QStringList{"8||A|1.00|8.00", "||||RED-(5)  BLU-(2)  RED-(1)|"};
    // The item is split at its first dash only, so A-B-C gives group A with member B-C.
    QTest::newRow("further dashes")
        << QVariantList{l("A-B-C", 5, 1)} << QStringList{"5||A|1.00|5.00", "||||B-C-(5)|"};
    // "A-" has a dash with nothing after it: the label stays empty, unlike the "." for an item
    // without a dash.
    QTest::newRow("empty label") << QVariantList{l("A-", 5, 1)}
                                 << QStringList{"5||A|1.00|5.00", "||||-(5)|"};
    // The minus sign stands before the bracket, hence the two dashes in "RED--(3)".
    QTest::newRow("negative") << QVariantList{l("ABC-RED", -3, 10)}
                              << QStringList{"-3||ABC|10.00|-30.00", "||||RED--(3)|"};
    // Quantities are rounded for display, 2.5 to 3, but the amount uses the exact quantity: 2.5 x
    // 10 = 25.00, not 30.00.
    QTest::newRow("a half") << QVariantList{l("ABC-RED", 2.5, 10)}
                            << QStringList{"3||ABC|10.00|25.00", "||||RED-(3)|"};
    // Equal stems are merged only when they follow each other. With B-1 between them the two A-1
    // lines remain separate groups, so the order of the lines decides the result.
    QTest::newRow("not neighbours")
        << QVariantList{l("A-1", 1, 1), l("B-1", 1, 1), l("A-1", 1, 1)}
        << QStringList{"1||A|1.00|1.00", "||||1-(1)|",     "1||B|1.00|1.00",
                       "||||1-(1)|",     "1||A|1.00|1.00", "||||1-(1)|"};
}
void TestReceiptLayouts::grpGroups() {
    QFETCH(QVariantList, lines);
    QFETCH(QStringList, bodies);
    f->addReceipt("R100");
    int n = 0;
    // Line numbers are counted up from 1 in the order of the data, which is the order the grouping
    // depends on.
    for (const QVariant& v : lines) {
        const QVariantList l = v.toList();
        f->addLine("R100", ++n, l[0].toString(), l[1].toDouble(), l[2].toDouble());
    }
    PrintWindow w = f->receipts("R100", "R100");
    w.shipQtyOnly = true;
    QCOMPARE(f->run(*grp, w, true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    if (QByteArray(QTest::currentDataTag()) == "stems and prices")
        renderPages(d, "grp-groups");
    QCOMPARE(groupBodies(d), bodies);
    // The taller head of the grouped styles still ends the vendor's address above the box.
    QVERIFY(firstRun(d, 1, "Salem, OR 97301")->box.bottom() < 4320);
}

// The Sub Total and TOTAL are the receipt's stored ones, also when lines are left out.
void TestReceiptLayouts::grpTotalsAreStored() {
    // Stored amounts chosen so that they cannot be mistaken for sums: the only line printed is
    // worth 10.00, while the subtotal must read 123.45.
    f->addReceipt("R100", {{"amount", 123.45}, {"total", 130}, {"dc", 0.95}});
    f->addLine("R100", 1, "A-1", 1, 10);
    f->addLine("R100", 2, "A-2", 0, 10);
    PrintWindow w = f->receipts("R100", "R100");
    w.shipQtyOnly = true;
    QCOMPARE(f->run(*grp, w, true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    QCOMPARE(footRow(d, 1, "Sub Total"), (QStringList{"Sub Total", "123.45"}));
    QCOMPARE(footRow(d, 1, "Discount"), (QStringList{"Discount", ".95"}));
    QCOMPARE(footRow(d, 1, "TOTAL"), (QStringList{"TOTAL", "130.00"}));
    // The line with quantity 0 is left out of the group altogether, so it adds neither a member
    // nor a count.
    QCOMPARE(groupBodies(d), (QStringList{"1||A|10.00|10.00", "||||1-(1)|"}));
}

// The group closed in the last line's turn passes the page-break line: that page shows the
// totals' labels alone, and the last group follows on a new page with the values, once.
void TestReceiptLayouts::lastGroupPastTheBreak_data() {
    // The grouped style names its rows by the item stem and the other by the description, hence
    // the two prefixes searched for on the second page.
    QTest::addColumn<bool>("byDescription");
    QTest::addColumn<QString>("name");  // how the group rows' names begin
    QTest::newRow("GRP") << false << "G";
    QTest::newRow("GRPBYDESC") << true << "Desc G";
}
void TestReceiptLayouts::lastGroupPastTheBreak() {
    QFETCH(bool, byDescription);
    QFETCH(QString, name);
    const docjob::Style& style = byDescription ? *desc : *grp;
    f->addReceipt("R100");
    // One group a line, two rows a group: the first count that needs a second page puts the
    // page-break test of the last line's turn just past the line.
    int groups = 0;
    // Tries 1, 2, 3 and more lines until the preview needs a second page, so the test does not
    // depend on an exact row height. In a pass with groups equal to 2, the lines are G00-X, G01-X
    // and G02-X, each a group of its own.
    for (;; ++groups) {
        f->db.db().execute("DELETE FROM poinvdetail");
        for (int g = 0; g <= groups; ++g)
            f->addLine("R100", g + 1, QStringLiteral("G%1-X").arg(g, 2, 10, QChar('0')), 1, 1);
        // Dropped before the run, so that the page count read next can only come from this pass.
        f->preview.shown.reset();
        QCOMPARE(f->run(style, f->receipts("R100", "R100"), true), Outcome::Previewed);
        if (f->preview.shown->pageCount() > 1)
            break;
        // Stops the search if the pages never break; without it a fault in the page break would
        // loop forever.
        QVERIFY(groups < 60);
    }
    const page::Document& d = *f->preview.shown;
    renderPages(d, QStringLiteral("break-%1").arg(QTest::currentDataTag()));
    QCOMPARE(d.pageCount(), 2);
    QVERIFY(bodyAboveFoot(d));
    QCOMPARE(footRow(d, 1, "Sub Total"), QStringList{"Sub Total"});
    // The 100.00 is not the sum of the lines, which are worth 1.00 each; it is the receipt's
    // stored amount, in both styles.
    QCOMPARE(footRow(d, 2, "Sub Total"), (QStringList{"Sub Total", "100.00"}));
    // Every group once; the last alone on the second page.
    const QStringList bodies = groupBodies(d);
    // Two rows for each of the groups + 1 lines: a group lost at the break or printed on both
    // pages would change the number.
    QCOMPARE(bodies.size(), 2 * (groups + 1));
    QCOMPARE(bodies.last(), u"||||X-(1)|"_s);
    int onSecond = 0;
    for (const page::TextRun& r : d.textRuns(2))
        onSecond += r.text.startsWith(name) ? 1 : 0;
    QCOMPARE(onSecond, 1);
}

void TestReceiptLayouts::grpPrinting() {
    // A remark of blanks counts as none here, so the remarks heading must be missing from every
    // page.
    f->addReceipt("R100", {{"remark", "  "}});
    for (int i = 1; i <= 40; ++i)
        f->addLine("R100", i, QStringLiteral("G%1-X").arg(i, 2, 10, QChar('0')), 1, 1);
    QCOMPARE(f->run(*grp, f->receipts("R100", "R100"), false), Outcome::Printed);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    const page::Document& d = f->printed();
    renderPages(d, "grp-print");
    const int count = d.pageCount();
    QVERIFY(count >= 2);
    for (int p = 1; p <= count; ++p) {
        // In this style label and number are two texts. The label carries trailing spaces, and the
        // number is set to the same right edge and height, so it lands in the room those spaces
        // leave. Both searches are verified before the positions are read.
        const std::optional<page::TextRun> label = firstRun(d, p, "Page:     ");
        const std::optional<page::TextRun> number =
            firstRun(d, p, QStringLiteral("%1/%2").arg(p).arg(count));
        QVERIFY(label && number);
        QCOMPARE(number->box.top(), label->box.top());
        QCOMPARE(number->box.right(), label->box.right());
        QCOMPARE(firstRun(d, p, "Harbor Supply Co")->font.size, 20.0);
        QVERIFY(!pageTexts(d, p).contains("** REMARKS **"));
    }
    QCOMPARE(f->preview.unloads, 1);
}

void TestReceiptLayouts::grpPreview() {
    f->addReceipt("R100");
    f->addReceipt("R101");
    f->addLine("R101", 1, "A-1", 1, 1);
    QCOMPARE(f->run(*grp, f->receipts("R100", "R101"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    renderPages(d, "grp-preview");
    QCOMPARE(d.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        const QStringList t = pageTexts(d, p);
        // The preview shows the label but leaves the number out, neither counted over the document
        // (1/2) nor over the receipt (1/1). Company name and remarks are present, unlike in the
        // regular style's preview.
        QVERIFY(t.contains("Page:     "));
        QVERIFY(!t.contains("1/2") && !t.contains("1/1"));
        QVERIFY(t.contains("Harbor Supply Co"));
        QVERIFY(t.contains("** REMARKS **"));
    }
}

void TestReceiptLayouts::grpNullAmountStops() {
    // The total is read from the receipt in this style, so a Null there cannot be printed and
    // stops the run before any window is shown.
    f->addReceipt("R100", {{"total", QVariant()}});
    f->addLine("R100", 1, "A-1", 1, 1);
    script->acknowledgeOkBoxes();
    QCOMPARE(f->run(*grp, f->receipts("R100", "R100"), true), Outcome::Failed);
    QCOMPARE(f->preview.shows, 0);
    QCOMPARE(script->messages().size(), 1);
    QVERIFY(script->messages()[0].contains(u"Receipt R100: total"));
}

void TestReceiptLayouts::descGroups_data() {
    QTest::addColumn<QVariantList>("lines");  // itemno, description, qshp, unit
    QTest::addColumn<QStringList>("bodies");
    // As in grpGroups_data(), with the description added in second place because this style groups
    // by it.
    const auto l = [](const char* item, const char* d, double q, double u) {
        return QVariant(QVariantList{item, d, q, u});
    };
    // Lines with the same description and price form a group, and the part of the item after the
    // dash names its members. Shirt holds 2 + 3 + 4 = 9 pieces at 5.00, which is 45.00; the
    // neighbouring RED lines join to RED-(5). Item B has no dash and shows as ".".
    QTest::newRow("runs and groups")
        << QVariantList{l("A-RED", "Shirt", 2, 5), l("A-RED", "Shirt", 3, 5),
                        l("A-BLUE", "Shirt", 4, 5), l("B", "Cap", 1, 5)}
        << QStringList{"9||Shirt|5.00|45.00", "||||RED-(5)  BLUE-(4)|", "1||Cap|5.00|5.00",
                       "||||.-(1)|"};
    QTest::newRow("returning suffix")
        << QVariantList{l("A-RED", "Shirt", 2, 5), l("A-BLUE", "Shirt", 1, 5),
                        l("A-RED", "Shirt", 3, 5)}
        << QStringList{"6||Shirt|5.00|30.00", "||||RED-(2)  BLUE-(1)  RED-(3)|"};
    // The same item and description at 5 and at 6 give two groups, since the price is part of what
    // is compared.
    QTest::newRow("two prices") << QVariantList{l("A-RED", "Shirt", 2, 5),
                                                l("A-RED", "Shirt", 2, 6)}
                                << QStringList{"2||Shirt|5.00|10.00", "||||RED-(2)|",
                                               "2||Shirt|6.00|12.00", "||||RED-(2)|"};
}
void TestReceiptLayouts::descGroups() {
    QFETCH(QVariantList, lines);
    QFETCH(QStringList, bodies);
    f->addReceipt("R100");
    int n = 0;
    for (const QVariant& v : lines) {
        const QVariantList l = v.toList();
        f->addLine("R100", ++n, l[0].toString(), l[2].toDouble(), l[3].toDouble(),
                   {{"description", l[1]}});
    }
    QCOMPARE(f->run(*desc, f->receipts("R100", "R100"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    if (QByteArray(QTest::currentDataTag()) == "runs and groups")
        renderPages(d, "desc-groups");
    QCOMPARE(groupBodies(d), bodies);
    // The group rows are bold, the members rows not.
    QVERIFY(firstRun(d, 1, bodies[0].section(u'|', 2, 2))->font.bold);
    // Field 2 of a group row is its name, and field 4 of a members row its text, following the
    // layout groupBodies() writes.
    QVERIFY(!firstRun(d, 1, bodies[1].section(u'|', 4, 4))->font.bold);
}

// Two different roundings meet here. The group adds first, 2.5 + 2.5 = 5, worth 10.00 at a price
// of 2; the piece count comes to 4, which matches counting each 2.5 as 2 before adding.
void TestReceiptLayouts::descPieces() {
    f->addReceipt("R100");
    f->addLine("R100", 1, "A-RED", 2.5, 2, {{"description", "Shirt"}});
    f->addLine("R100", 2, "A-RED", 2.5, 2, {{"description", "Shirt"}});
    QCOMPARE(f->run(*desc, f->receipts("R100", "R100"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    QCOMPARE(groupBodies(d)[0], u"5||Shirt|2.00|10.00"_s);
    QVERIFY(pageTexts(d, 1).contains("Total Pcs.:4"));
}

void TestReceiptLayouts::descPrinting() {
    f->setDunMessage("Thank you");
    f->addReceipt("R100", {{"remark", "Dock 3"}});
    // Sixty different descriptions give sixty groups, enough for several pages, and each can be
    // counted by its "Item " prefix.
    for (int i = 1; i <= 60; ++i)
        f->addLine("R100", i, QStringLiteral("A-%1").arg(i), 1, 1,
                   {{"description", QStringLiteral("Item %1").arg(i)}});
    f->addReceipt("R101");
    f->addLine("R101", 1, "B-1", 1, 1, {{"description", "Cap"}});
    const QString before =
        f->db.db().queryValue("SELECT COUNT(*) || '/' || SUM(ordstatus) FROM poinv")->toString();
    QCOMPARE(f->run(*desc, f->receipts("R100", "R101"), false), Outcome::Printed);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const page::Document& d = f->printed();
    renderPages(d, "desc-print");
    const int count = d.pageCount();
    QVERIFY(count >= 2);
    int groups = 0;
    for (int p = 1; p <= count; ++p) {
        const QStringList t = pageTexts(d, p);
        QVERIFY(t.contains("PO RECEIPT"));
        QVERIFY(t.contains("Phone : 503-555-0199"));
        QVERIFY(firstRun(d, p, "Phone : 503-555-0199")->box.bottom() < 4320);
        QVERIFY(t.contains("Harbor Supply Co"));
        QCOMPARE(firstRun(d, p, "Harbor Supply Co")->font.size, 24.0);
        const std::optional<page::TextRun> label = firstRun(d, p, "Page:     ");
        // The count covers this receipt's pages only, although a second receipt is printed in the
        // same run.
        const std::optional<page::TextRun> number =
            firstRun(d, p, QStringLiteral("%1/%2").arg(p).arg(count));
        QVERIFY(label && number);
        QCOMPARE(number->box.right(), label->box.right());
        // The message box: its second line holds the DunMessage text, the remark under it.
        const std::optional<page::TextRun> dun = firstRun(d, p, "Thank you");
        QVERIFY(dun);
        // The box begins at 15840 - 720 - 1300 = 13820, and one line height below that is its
        // second line.
        QCOMPARE(dun->box.top(), 15840 - 720 - 1300 + dun->box.height());
        QVERIFY(t.contains("Dock 3"));
        // Printed, the remark stands in the message box without a heading; the preview shows the
        // heading instead, see descPreview().
        QVERIFY(!t.contains("** REMARKS **"));
        QCOMPARE(t.contains("Total Pcs.:60"), p == count);
        // The label may appear on earlier pages, but a second cell, the value, may appear on the
        // last one only. The piece count above follows the same rule.
        QCOMPARE(t.contains("Sub Total") && footRow(d, p, "Sub Total").size() == 2, p == count);
        // The body between the top margin and the bottom margin.
        for (const page::TextRun& r : d.textRuns(p)) {
            if (!r.text.startsWith(u"Item "))
                continue;
            ++groups;
            QVERIFY(r.box.top() >= 6400);
            // While the first receipt is laid out, its lines have to end by 15840 - 2260 = 13580,
            // which is 100 lower than the margin left for the receipts after it allows.
            QVERIFY(r.box.bottom() <= 15840 - 2260);
        }
    }
    // Counted over all pages: a line dropped or repeated at a page break would miss 60.
    QCOMPARE(groups, 60);
    QVERIFY(pageTexts(f->printed(1), 1).contains("1/1"));
    // After the first receipt's closing block the later ones flow above 2360.
    QCOMPARE(f->preview.writer().marginBottom(), 2360);
    QCOMPARE(
        f->db.db().queryValue("SELECT COUNT(*) || '/' || SUM(ordstatus) FROM poinv")->toString(),
        before);
}

void TestReceiptLayouts::descPreview() {
    f->setDunMessage("Thank you");
    f->addReceipt("R100", {{"remark", "Dock 3"}});
    for (int i = 1; i <= 30; ++i)
        f->addLine("R100", i, QStringLiteral("A-%1").arg(i), 1, 1,
                   {{"description", QStringLiteral("Item %1").arg(i)}});
    QCOMPARE(f->run(*desc, f->receipts("R100", "R100"), true), Outcome::Previewed);
    const page::Document& d = *f->preview.shown;
    renderPages(d, "desc-preview");
    QVERIFY(d.pageCount() >= 2);
    QVERIFY(bodyAboveFoot(d));
    for (int p = 1; p <= d.pageCount(); ++p) {
        const QStringList t = pageTexts(d, p);
        QVERIFY(t.contains("Page:     "));
        // In the preview, piece count and message are drawn as one text, and on every page,
        // whereas the printed receipt keeps them apart and shows the count at the end only.
        QVERIFY(t.contains("Total Pcs.:30Thank you"));
        QVERIFY(t.contains("** REMARKS **"));
        QVERIFY(!t.contains("Phone : 503-555-0199"));
        QVERIFY(t.contains("Harbor Supply Co"));
        // Label and value on the last page, the label alone before it.
        QCOMPARE(footRow(d, p, "Sub Total").size(), p == d.pageCount() ? 2 : 1);
    }
}

// This style prints the discount as a negative amount, 5 as "-5.00", while the other two show it
// without a sign. Zero must not turn into "-.00".
void TestReceiptLayouts::descDiscount_data() {
    QTest::addColumn<double>("dc");
    QTest::addColumn<QString>("shown");
    QTest::newRow("5") << 5.0 << "-5.00";
    QTest::newRow("0") << 0.0 << ".00";
}
void TestReceiptLayouts::descDiscount() {
    QFETCH(double, dc);
    QFETCH(QString, shown);
    f->addReceipt("R100", {{"dc", dc}});
    QCOMPARE(f->run(*desc, f->receipts("R100", "R100"), true), Outcome::Previewed);
    QCOMPARE(footRow(*f->preview.shown, 1, "Discount"), (QStringList{"Discount", shown}));
}

// A preview of a range of receipts of 20 lines each in the standard and the grouped styles: a
// page or more for each receipt.
void TestReceiptLayouts::previewOfARange() {
    // One transaction around all 400 lines, so the database does not commit each insert by itself.
    f->db.db().begin();
    for (int o = 0; o < 20; ++o) {
        const QString no = QStringLiteral("R%1").arg(o, 5, 10, QChar('0'));
        f->addReceipt(no);
        for (int l = 1; l <= 20; ++l)
            f->addLine(no, l, QStringLiteral("A%1-%2").arg(l / 4).arg(l % 4), 1, 2);
    }
    f->db.db().commit();
    for (const auto& style : {reg, grp, desc}) {
        // The five-digit, zero-padded numbers lie within R00000 to R99999 also when compared as
        // text, so the range takes in all twenty receipts.
        QCOMPARE(f->run(*style, f->receipts("R00000", "R99999"), true), Outcome::Previewed);
        QVERIFY(f->preview.shown->pageCount() >= 20);
    }
}

QTEST_MAIN(TestReceiptLayouts)
#include "tst_receiptlayouts.moc"
