/*
 * Checks how order and invoice detail lines are gathered into rows of size columns, and how the
 * landscape invoice and picking sheet built from them are drawn. A printing test stores a header
 * and its detail rows in the fixture's database, runs a layout, and then compares the texts and
 * boxes of the document caught by the fixture's sink. The row builder is also driven straight from
 * a recordset, with no page involved. Size positions are stored before each test starts; settings,
 * company name and remarks have to be stored before the print call, since the checks look at a
 * finished document. The fixture and the dialog script are shared members, made anew for each data
 * row.
 */
#include <QTest>

#include "docprint/common/DocumentRun.h"
#include "docprint/common/FlowOverlayRun.h"
#include "docprint/common/MatrixPages.h"
#include "docprint/common/Queries.h"
#include "docprint/common/SizeColumnRows.h"
#include "docprint/soinvprint/layouts/MatrixLandscape.h"
#include "docprint/sopickprint/layouts/PickMatrixLandscape.h"
#include "tests/docprint/OrderFixture.h"
#include "tests/docprint/TotalsBlock.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// A detail row: item, colour, size, quantity, price and item type; "-" is a Null.
struct Row {
    // Only colour and size go through nullable(), so a "-" as the item would be stored as text.
    QString item, colour, size;
    double qty = 0;
    // At the default price of 10 an expected amount is ten times the counted quantity: 5 pieces
    // give 50.00.
    double price = 10;
    // "m" marks a matrix row, which may fill a size column; the tests pass "nm" for a row that
    // must not.
    QString itype = u"m"_s;
};

// Turns the "-" of the test tables into a Null for the database. An empty string is stored as it
// is, not as Null.
QVariant nullable(const QString& s) {
    return s == u"-" ? QVariant() : QVariant(s);
}

// The rows drawn with the texts of one writer call, on a page.
QStringList rowsWith(const page::Document& d, int pageNo, const QString& first) {
    // Keeps the order of the page. Callers end the prefix with "|" so that it matches a whole
    // first cell: "A100|" does not take a row of item A1000.
    QStringList out;
    for (const QString& r : drawnRows(d, pageNo))
        if (r.startsWith(first))
            out << r;
    return out;
}

// Finds the first run whose whole text equals the one asked for, blanks included; part of a longer
// run does not count. The result is empty when nothing matches, so it has to be tested before its
// box or font is read.
std::optional<page::TextRun> runOf(const page::Document& d, int pageNo, const QString& text) {
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == text)
            return r;
    return std::nullopt;
}

// Writes the pages as images for a person to look at, and does nothing unless the environment
// variable gives a path prefix. With the prefix "out" and the name "matrix-pick", page 1 becomes
// out-matrix-pick-1.png.
void renderLandscape(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    for (int n = 1; n <= d.pageCount(); ++n) {
        // An 11 by 8.5 inch sheet at 100 dots an inch. The target rectangle below has to keep the
        // same measures, or the page would be scaled or cut.
        QImage img(1100, 850, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        page::paintPage(d.page(n), p, QRectF(0, 0, 1100, 850));
        // The painter has to let go of the image before it is saved, so that all drawing has
        // reached it.
        p.end();
        img.save(QStringLiteral("%1-%2-%3.png").arg(prefix, name).arg(n));
    }
}

}  // namespace

// How the head prints a company name: at its own size, smaller but whole, or cut at the floor.
enum class NameFit { Kept, Smaller, Cut };

// The data tables hand these types to the tests through QTest columns, which need them known to
// the meta-type system.
Q_DECLARE_METATYPE(QList<Row>)
Q_DECLARE_METATYPE(NameFit)

class TestMatrixLayouts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, not just around each function, so no row
    // sees the invoices, settings or messages of another.
    void init();
    void cleanup();

    // Qt Test pairs a function with its data by name: rows_data fills the table that rows is run
    // over. Renaming one without the other leaves the test without its columns.
    void rows_data();
    void rows();
    void sizeDefects_data();
    void sizeDefects();
    void backOrderTakesQbord();
    void columnOutsideTheRange();
    void positionsReadOncePerRun();
    void heads_data();
    void heads();
    void landscapeSetUp();
    void pageLineAndContinuation_data();
    void pageLineAndContinuation();
    void companyBlock_data();
    void companyBlock();
    void companyNameClear_data();
    void companyNameClear();
    void addresses_data();
    void addresses();
    void invoicePolicy_data();
    void invoicePolicy();
    void pickPolicy_data();
    void pickPolicy();
    void invoiceTotalsAddUp_data();
    void invoiceTotalsAddUp();
    void pickTotalsKeepTheirRows();
    void pickKeepsOrderStatus();
    void manyMatrixRows();

private:
    void sizes();
    void addRows(bool invoice, const QString& no, const QList<Row>& rows);
    // Jobs count from 0 in the order they reached the sink.
    const page::Document& printed(int job = 0);
    void printInvoice(const QString& no, bool shipQtyOnly = false);
    void printPick(const QString& no, bool picking = true);

    // Holds the database, the settings path, the sink and the preview of the current test. What
    // printed() returns comes from its sink, so it must not be used after cleanup.
    std::unique_ptr<OrderFixture> f;
    // Answers the message boxes of the current test and keeps their texts, which
    // columnOutsideTheRange reads.
    std::unique_ptr<Dialogs::Script> script;
};

// The fixture comes first because sizes() writes into its database. Acknowledging the OK boxes
// lets a run that shows a message go on without a person.
void TestMatrixLayouts::init() {
    f = std::make_unique<OrderFixture>();
    script = std::make_unique<Dialogs::Script>();
    script->acknowledgeOkBoxes();
    sizes();
}

// Takes the two down in the reverse order of init.
void TestMatrixLayouts::cleanup() {
    script.reset();
    f.reset();
}

// Stores the size table the tests rely on. S, m, L and 5'6 stand in columns 1 to 4. Z has position
// 0, E has none and X lies beyond the 13 columns, for the odd cases. The "m" is in lower case
// while the rows say "M", so the expected results also hold the lookup to ignoring case.
void TestMatrixLayouts::sizes() {
    const QList<std::pair<QString, QVariant>> positions = {
        {u"S"_s, 1},          {u"m"_s, 2},  {u"L"_s, 3}, {u"5'6"_s, 4}, {u"Z"_s, 0},
        {u"E"_s, QVariant()}, {u"X"_s, 20}, {u"S"_s, 9}};  // the second S is never used: the first
                                                           // row counts
    for (const auto& [name, pos] : positions)
        f->insert("prtColPosition", {{"itemtype", "m"}, {"sizename", name}, {"colpos", pos}});
}

void TestMatrixLayouts::addRows(bool invoice, const QString& no, const QList<Row>& rows) {
    int n = 0;
    for (const Row& r : rows) {
        ++n;
        // qbord is ten times the quantity so that a sheet reading the wrong quantity field shows
        // it at once: 2 would print as 20.
        const QVariantMap fields{{"rowtext", nullable(r.colour)},
                                 {"coltext", nullable(r.size)},
                                 {"itype", r.itype},
                                 {"unit", r.price},
                                 {"description", "TEE"},
                                 {"qbord", r.qty * 10}};
        if (invoice)
            f->addLine(no, n, r.item, r.qty, fields);
        else
            f->addOrderLine(no, n, r.item, r.qty, fields);
    }
}

// A missing job marks the test as failed but cannot stop the caller, so an empty document is
// handed back and the checks after it still have something to read. It is static because a
// reference is returned.
const page::Document& TestMatrixLayouts::printed(int job) {
    static page::Document empty;
    if (int(f->sink.jobs().size()) <= job) {
        QTest::qFail("not printed", __FILE__, __LINE__);
        return empty;
    }
    return f->sink.jobs()[std::size_t(job)].document;
}

// A range from a number to itself selects one invoice. The last argument, false, sends it to the
// sink and not to the preview.
void TestMatrixLayouts::printInvoice(const QString& no, bool shipQtyOnly) {
    PrintWindow w = PrintFixture::range(no, no);
    w.shipQtyOnly = shipQtyOnly;
    printMatrixLandscape(f->context(w), false);
}

// With picking set the document is headed "PICKING SHEET", without it "SALES ORDER".
void TestMatrixLayouts::printPick(const QString& no, bool picking) {
    printPickMatrixLandscape(f->context(OrderFixture::orders(no, no, picking)), false);
}

// An expected line holds 19 cells: item, colour, description, 13 sizes, quantity, price and
// amount. Empty cells are kept here, so the place of a number shows its size column. In "TEE|2|3|"
// the 2 stands in column 1 (S) and the 3 in column 2 (M).
void TestMatrixLayouts::rows_data() {
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<bool>("shipQtyOnly");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("total");
    const Row s2{u"A100"_s, u"RED"_s, u"S"_s, 2};
    const Row m3{u"A100"_s, u"RED"_s, u"M"_s, 3};
    for (const bool invoice : {true, false}) {
        const QByteArray kind = invoice ? "invoice: " : "picking sheet: ";
        // Neighbouring rows of the same item and colour become one line: 2 + 3 = 5 pieces, 5 x
        // 10.00 = 50.00.
        QTest::newRow(kind + "two sizes")
            << invoice << false << QList<Row>{s2, m3}
            << QStringList{u"A100|RED|TEE|2|3||||||||||||5|10.00|50.00;"_s} << 5;
        // The small "s" is the same size as "S", so both quantities add up in column 1: 2 + 3 = 5.
        QTest::newRow(kind + "one size twice")
            << invoice << false << QList<Row>{s2, {u"A100"_s, u"RED"_s, u"s"_s, 3}}
            << QStringList{u"A100|RED|TEE|5|||||||||||||5|10.00|50.00;"_s} << 5;
        // Only neighbours are joined. The B200 row ends the first A100 line, and the A100 row
        // after it opens a new one, so three lines come out with 2 + 1 + 3 = 6 pieces.
        QTest::newRow(kind + "split by another item")
            << invoice << false << QList<Row>{s2, {u"B200"_s, u"RED"_s, u"S"_s, 1}, m3}
            << QStringList{u"A100|RED|TEE|2|||||||||||||2|10.00|20.00;"_s,
                           u"B200|RED|TEE|1|||||||||||||1|10.00|10.00;"_s,
                           u"A100|RED|TEE||3||||||||||||3|10.00|30.00;"_s}
            << 6;
        // A non-matrix row makes a line of its own with all 13 size cells empty; 4 x 2.50 = 10.00.
        QTest::newRow(kind + "non-matrix row")
            << invoice << false << QList<Row>{{u"NM1"_s, u"-"_s, u"-"_s, 4, 2.5, u"nm"_s}}
            << QStringList{u"NM1||TEE||||||||||||||4|2.50|10.00;"_s} << 4;
        // The size cell shows the stored 2.5, but the line counts whole pieces: quantity 2 and
        // amount 2 x 10.00 = 20.00.
        QTest::newRow(kind + "2.5 in an empty cell")
            << invoice << false << QList<Row>{{u"A100"_s, u"RED"_s, u"S"_s, 2.5}}
            << QStringList{u"A100|RED|TEE|2.5|||||||||||||2|10.00|20.00;"_s} << 2;
        // The line takes the price of its first row. The L row's 99 is left out, and 2 + 1 = 3
        // pieces give 3 x 10.00 = 30.00.
        QTest::newRow(kind + "later price ignored")
            << invoice << false << QList<Row>{s2, {u"A100"_s, u"RED"_s, u"L"_s, 1, 99}}
            << QStringList{u"A100|RED|TEE|2||1|||||||||||3|10.00|30.00;"_s} << 3;
    }
    // Cells that are all 0 (0.4 counts 0): not printed under "Show Ship Qty > 0 Only".
    QTest::newRow("invoice: zero cells, ship qty > 0 only")
        << true << true << QList<Row>{{u"A100"_s, u"RED"_s, u"S"_s, 0.4}, m3}
        << QStringList{u"A100|RED|TEE|0.4|3||||||||||||3|10.00|30.00;"_s} << 3;
    // The 0.4 counts as 0, so the builder returns a line that is not to be printed, and the list
    // of lines stays empty.
    QTest::newRow("invoice: only zero cells, ship qty > 0 only")
        << true << true << QList<Row>{{u"A100"_s, u"RED"_s, u"S"_s, 0.4}} << QStringList{} << 0;
    // The same row without the option is printed, with the quantity 0 and the amount as ".00", no
    // zero before the point.
    QTest::newRow("invoice: zero cells printed without the option")
        << true << false << QList<Row>{{u"A100"_s, u"RED"_s, u"S"_s, 0.4}}
        << QStringList{u"A100|RED|TEE|0.4|||||||||||||0|10.00|.00;"_s} << 0;
}

// Feeds stored rows straight to the line builder and compares the cells it returns, without a
// layout. No header is needed, as the recordset reads the detail lines by number.
void TestMatrixLayouts::rows() {
    QFETCH(bool, invoice);
    QFETCH(bool, shipQtyOnly);
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, lines);
    QFETCH(int, total);
    addRows(invoice, u"10001"_s, rows);
    // The order of reading decides which rows are neighbours and so which are joined; the order's
    // lines are therefore sorted by line number here.
    Recordset rs = invoice ? docquery::invoiceLines(*f->table, u"10001"_s, shipQtyOnly, false)
                           : docquery::rows(*f->table,
                                            u"SELECT * FROM sodetail WHERE invno = ? ORDER BY "
                                            "linenum, autonum"_s,
                                            {u"10001"_s});
    // Read from the table that init filled, before the first line is built.
    const matrix::SizePositions positions = matrix::SizePositions::read(*f->table);
    // An invoice counts the shipped quantity, qshp; an order counts the ordered one, qord.
    const matrix::SizeColumnRows builder(positions,
                                         {invoice ? u"qshp"_s : u"qord"_s, shipQtyOnly, !invoice});
    flow::Steps steps(flow::ErrorRule::EndRun);
    QStringList got;
    int sum = 0;
    // Each call of next() uses up all the rows that go into one line and moves the recordset on,
    // which is what ends this loop.
    while (!rs.eof()) {
        const matrix::SizeLine line = builder.next(rs, steps);
        QCOMPARE(line.tableCells().size(), 19);
        if (line.print)
            got << line.tableCells().join(u'|') + u';';
        // Lines that are not printed are added too, so the total is checked apart from what shows
        // on the paper.
        sum += line.quantity;
    }
    QCOMPARE(got, lines);
    QCOMPARE(sum, total);
}

// The expected texts are rows as drawn, where empty cells leave no trace. "TEE|1|1|10.00" is a
// size cell of 1 and a quantity of 1, while "TEE|2|10.00" is a quantity with no size cell filled.
void TestMatrixLayouts::sizeDefects_data() {
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("drawn");
    QTest::addColumn<int>("total");
    for (const bool invoice : {true, false}) {
        const QByteArray kind = invoice ? "invoice: " : "picking sheet: ";
        // Size Q is not in the position table. Its row gets a line of its own with no size cell,
        // and it parts S from M, which would otherwise share a line. Its pieces still count: 1 + 2
        // + 3 = 6.
        QTest::newRow(kind + "size without a row")
            << invoice
            << QList<Row>{{u"A100"_s, u"RED"_s, u"S"_s, 1},
                          {u"A100"_s, u"RED"_s, u"Q"_s, 2},
                          {u"A100"_s, u"RED"_s, u"M"_s, 3}}
            << QStringList{u"A100|RED|TEE|1|1|10.00|10.00"_s, u"A100|RED|TEE|2|10.00|20.00"_s,
                           u"A100|RED|TEE|3|3|10.00|30.00"_s}
            << 6;
        // A size whose position is Null is handled like one that is not in the table: its own
        // line, no size cell, quantity counted.
        QTest::newRow(kind + "empty ColPos")
            << invoice
            << QList<Row>{{u"A100"_s, u"RED"_s, u"E"_s, 2}, {u"A100"_s, u"RED"_s, u"S"_s, 1}}
            << QStringList{u"A100|RED|TEE|2|10.00|20.00"_s, u"A100|RED|TEE|1|1|10.00|10.00"_s} << 3;
        // The item type decides before the size does: an "nm" row leaves the size cells empty
        // although S has a column, and the matrix row after it does not join it.
        QTest::newRow(kind + "nm row with a positioned size")
            << invoice
            << QList<Row>{{u"A100"_s, u"RED"_s, u"S"_s, 1, 10, u"nm"_s},
                          {u"A100"_s, u"RED"_s, u"M"_s, 3}}
            << QStringList{u"A100|RED|TEE|1|10.00|10.00"_s, u"A100|RED|TEE|3|3|10.00|30.00"_s} << 4;
        // Without a colour the row is not spread over the sizes although S has a column: a single
        // 2 is drawn, the quantity.
        QTest::newRow(kind + "Null colour") << invoice << QList<Row>{{u"A100"_s, u"-"_s, u"S"_s, 2}}
                                            << QStringList{u"A100|TEE|2|10.00|20.00"_s} << 2;
        // The apostrophe in the size name must not upset the lookup: 7 appears both in its size
        // column and as the quantity.
        QTest::newRow(kind + "5'6 found")
            << invoice << QList<Row>{{u"A100"_s, u"RED"_s, u"5'6"_s, 7}}
            << QStringList{u"A100|RED|TEE|7|7|10.00|70.00"_s} << 7;
    }
    // ColPos 0 keeps the quantity nowhere: the invoice prints no line, the picking sheet an
    // empty one.
    QTest::newRow("invoice: ColPos 0")
        << true << QList<Row>{{u"A100"_s, u"RED"_s, u"Z"_s, 5}} << QStringList{} << 0;
    // The line itself stays on the picking sheet, but the 5 pieces reach neither its quantity nor
    // the total.
    QTest::newRow("picking sheet: ColPos 0")
        << false << QList<Row>{{u"A100"_s, u"RED"_s, u"Z"_s, 5}}
        << QStringList{u"A100|RED|TEE|0|10.00|.00"_s} << 0;
}

// Prints the odd rows through the whole layout. The header goes in first, then the lines, then the
// print call.
void TestMatrixLayouts::sizeDefects() {
    QFETCH(bool, invoice);
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, drawn);
    QFETCH(int, total);
    if (invoice)
        f->addInvoice(u"10001"_s);
    else
        f->addOrder(u"10001"_s);
    addRows(invoice, u"10001"_s, rows);
    if (invoice)
        printInvoice(u"10001"_s);
    else
        printPick(u"10001"_s);
    // None of these rows may stop the document: exactly one job has to arrive.
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    const page::Document& d = printed();
    QCOMPARE(rowsWith(d, 1, u"A100|"_s), drawn);
    // The information bar's Total Qty.
    QVERIFY(drawnRows(d, 1).last().endsWith(u'|' + QString::number(total)));
}

// An order of type 1 takes its quantities from qbord. The rows of 1 and 2 print as 10 and 20,
// together 30 x 10.00 = 300.00; the non-matrix 3 prints as 30 x 1.00 = 30.00, and the total is 30
// + 30 = 60.
void TestMatrixLayouts::backOrderTakesQbord() {
    f->addOrder(u"20001"_s, {{"ordtype", 1}});
    // qbord is ten times qord.
    addRows(false, u"20001"_s,
            {{u"A100"_s, u"RED"_s, u"S"_s, 1},
             {u"A100"_s, u"RED"_s, u"M"_s, 2},
             {u"NM1"_s, u"-"_s, u"-"_s, 3, 1, u"nm"_s}});
    printPick(u"20001"_s);
    const page::Document& d = printed();
    QCOMPARE(rowsWith(d, 1, u"A100|"_s), QStringList{u"A100|RED|TEE|10|20|30|10.00|300.00"_s});
    QCOMPARE(rowsWith(d, 1, u"NM1|"_s), QStringList{u"NM1|TEE|30|1.00|30.00"_s});
    QVERIFY(drawnRows(d, 1).last().endsWith(u"|60"_s));
}

// X has position 20. Unlike a size without a position it does not break the line: S and M stay
// together, and the 5 pieces of X are missing from the quantity, 1 + 2 = 3, and from the amount,
// 30.00.
void TestMatrixLayouts::columnOutsideTheRange() {
    f->addInvoice(u"10001"_s);
    addRows(true, u"10001"_s,
            {{u"A100"_s, u"RED"_s, u"S"_s, 1},
             {u"A100"_s, u"RED"_s, u"X"_s, 5},
             {u"A100"_s, u"RED"_s, u"M"_s, 2}});
    printInvoice(u"10001"_s);
    // The placing step fails under the skip rule: its message once, the quantity not placed,
    // the line goes on; the invoice still prints.
    const QStringList messages = script->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.at(0).contains(u"outside 0 to 13"_s));
    QCOMPARE(rowsWith(printed(), 1, u"A100|"_s), QStringList{u"A100|RED|TEE|1|2|3|10.00|30.00"_s});
}

void TestMatrixLayouts::positionsReadOncePerRun() {
    // Both invoices get the same lines, so a difference between their printed rows can come only
    // from the size positions.
    for (const QString& no : {u"10001"_s, u"10002"_s}) {
        f->addInvoice(no);
        addRows(true, no, {{u"A100"_s, u"RED"_s, u"S"_s, 2}, {u"A100"_s, u"RED"_s, u"M"_s, 3}});
    }
    // The table emptied after the first invoice: the run keeps what it read. The other
    // connection writes between two commits of the run, here one a mark.
    const docrun::MarkBatchSize eachMark({1, 0});
    f->sink.beforePrint = [this](int job) {
        if (job == 0)
            f->db.db().execute("DELETE FROM prtColPosition");
    };
    // The hook has to be set before this call, as it fires while the run is under way.
    printMatrixLandscape(f->context(PrintFixture::range(u"10001"_s, u"10002"_s)), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    // Had the positions been read again for the second invoice, S and M would have none and would
    // print as two lines without size cells.
    QCOMPARE(rowsWith(printed(1), 1, u"A100|"_s), QStringList{u"A100|RED|TEE|2|3|5|10.00|50.00"_s});
}

void TestMatrixLayouts::heads_data() {
    QTest::addColumn<bool>("invoice");
    QTest::newRow("invoice") << true;
    QTest::newRow("picking sheet") << false;
}

// Prints 70 lines under size heads set in the configuration and checks where the heads stand,
// their grey ground, and that they are not repeated on the following pages.
void TestMatrixLayouts::heads() {
    QFETCH(bool, invoice);
    // "Up1" is the upper head of size column 1, "Un1" the lower head of the same column and "Up13"
    // the upper head of the last one. They have to be written before the print call.
    IniFile::write(f->configPath(), "Matrix Setup", "Up1", "XS");
    IniFile::write(f->configPath(), "Matrix Setup", "Un1", "2T");
    IniFile::write(f->configPath(), "Matrix Setup", "Up13", "XL");
    const QVariantMap remark{{"remark", "deliver to store #12"}};
    QList<Row> rows;
    // Item codes I000 to I069 all differ, so no two rows join and 70 lines are drawn, enough to
    // fill several pages.
    for (int i = 0; i < 70; ++i)
        rows << Row{QStringLiteral("I%1").arg(i, 3, 10, QChar('0')), u"RED"_s, u"S"_s, 1};
    if (invoice)
        f->addInvoice(u"10001"_s, remark);
    else
        f->addOrder(u"10001"_s, remark);
    addRows(invoice, u"10001"_s, rows);
    if (invoice)
        printInvoice(u"10001"_s);
    else
        printPick(u"10001"_s);
    const page::Document& d = printed();
    renderLandscape(d, invoice ? u"matrix-invoice"_s : u"matrix-pick"_s);
    QVERIFY(d.pageCount() >= 2);
    const std::optional<page::TextRun> style = runOf(d, 1, u"STYLE"_s);
    const std::optional<page::TextRun> xs = runOf(d, 1, u"XS"_s);
    const std::optional<page::TextRun> lower = runOf(d, 1, u"2T"_s);
    const std::optional<page::TextRun> xxl = runOf(d, 1, u"XL"_s);
    const std::optional<page::TextRun> qty = runOf(d, 1, u"Qty"_s);
    // All five heads have to be found before their boxes are read below.
    QVERIFY(style && xs && lower && xxl && qty);
    // The three head tables share their top edge; the lower heads stand under the upper.
    QVERIFY(lower->box.top() > xs->box.top());
    // "Qty" stands between the two rows of size heads in height, and within 20 twips of "STYLE".
    QVERIFY(qty->box.top() > xs->box.top() && qty->box.top() < lower->box.top());
    QVERIFY(qAbs(style->box.top() - qty->box.top()) < 20);
    // The lines start below both rows of size heads.
    QVERIFY(runOf(d, 1, u"I000"_s)->box.top() > lower->box.bottom());
    // Column 1 starts at 1080 + 5480, column 13 ends at 1080 + 5480 + 5720.
    QVERIFY(xs->box.left() > 6560 && xs->box.right() < 7000);
    // The 13 columns share 5720 twips, 440 each. Column 1 thus runs from 6560 to 7000 and column
    // 13 from 11840 to 12280, and each head has to lie inside its own.
    QVERIFY(xxl->box.left() > 11840 && xxl->box.right() < 12280);
    // Counts the light grey fills in the top part of page 1; the limit of 5000 leaves out fills
    // further down the page.
    int grey = 0;
    for (const page::Op& op : d.page(1).ops)
        if (const auto* fill = std::get_if<page::Fill>(&op.what))
            if (fill->color == QColor(220, 220, 220) && fill->box.top() < 5000)
                ++grey;
    QVERIFY(grey >= 4);
    QVERIFY(d.contains(1, u"store #12"_s));
    // Heads and store row on the first page only (the picking sheet's remarks close its last
    // page).
    QVERIFY(d.pageCount() >= 3);
    // The last page is left out, so at least three pages are needed: with two, the loop would end
    // before its first check.
    for (int n = 2; n < d.pageCount(); ++n) {
        QVERIFY(!runOf(d, n, u"STYLE"_s));
        QVERIFY(!d.contains(n, u"store #12"_s));
    }
}

// Both layouts have to ask for the same sheet. The setup is applied to a new writer for each, so
// nothing carries over from the first to the second.
void TestMatrixLayouts::landscapeSetUp() {
    for (const flow::Setup& s : {MatrixLandscape().setup(), PickMatrixLandscape().setup()}) {
        page::PageWriter w;
        flow::applySetup(w, u"Test Printer"_s, s);
        QCOMPARE(w.orientation(), QPageLayout::Landscape);
        QCOMPARE(w.marginLeft(), 1080);
        QCOMPARE(w.marginRight(), 1080);
        QCOMPARE(w.marginTop(), 4176);
        QCOMPARE(w.marginBottom(), 2376);
        QCOMPARE(s.fontName, u"Arial"_s);
    }
    // An invoice without lines still prints a page, which is enough to see that the finished sheet
    // is wider than high.
    f->addInvoice(u"10001"_s);
    printInvoice(u"10001"_s);
    const QSize sheet = printed().page(1).sizeTwips;
    QVERIFY(sheet.width() > sheet.height());
}

void TestMatrixLayouts::pageLineAndContinuation_data() {
    heads_data();
}

// Every page has to carry its number, the page count and the document's title, and each page but
// the last the continuation mark. The 75 differing items keep the rows from joining and bring at
// least three pages.
void TestMatrixLayouts::pageLineAndContinuation() {
    QFETCH(bool, invoice);
    QList<Row> rows;
    for (int i = 0; i < 75; ++i)
        rows << Row{QStringLiteral("I%1").arg(i, 3, 10, QChar('0')), u"RED"_s, u"S"_s, 1};
    if (invoice)
        f->addInvoice(u"10001"_s);
    else
        f->addOrder(u"10001"_s);
    addRows(invoice, u"10001"_s, rows);
    if (invoice)
        printInvoice(u"10001"_s);
    else
        printPick(u"10001"_s);
    const page::Document& d = printed();
    const int count = d.pageCount();
    QVERIFY(count >= 3);
    for (int n = 1; n <= count; ++n) {
        // The total is part of the text already on page 1, so this line can be right only once the
        // whole document has been laid out. The two blanks at the end belong to the text, as runOf
        // compares it whole.
        const std::optional<page::TextRun> line =
            runOf(d, n, QStringLiteral("Page : %1/%2  ").arg(n).arg(count));
        QVERIFY(line);
        QCOMPARE(line->font.size, 8.0);
        QVERIFY(line->font.bold);
        // Comparing with n < count checks both sides: the mark is there on earlier pages and
        // absent on the last.
        QCOMPARE(bool(runOf(d, n, u" CONTINUE .. "_s)), n < count);
        QVERIFY(d.contains(n, invoice ? u"INVOICE"_s : u"PICKING SHEET"_s));
    }
    // 12240 twips is the height of an 8.5 inch sheet. The check below works out to 10748, with 20
    // twips of play, and so holds the mark near the foot of the page.
    const std::optional<page::TextRun> cont = runOf(d, 1, u" CONTINUE .. "_s);
    QVERIFY(cont->box.top() >= 12240 - 1872 + 400 - 20);
}

// The length of the name decides how it is placed: 21 characters are still centred, 22 start at
// the left.
void TestMatrixLayouts::companyBlock_data() {
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("centred");
    for (const bool invoice : {true, false}) {
        const QByteArray kind = invoice ? "invoice " : "picking sheet ";
        QTest::newRow(kind + "21") << invoice << 21 << true;
        QTest::newRow(kind + "22") << invoice << 22 << false;
    }
}

void TestMatrixLayouts::companyBlock() {
    QFETCH(bool, invoice);
    QFETCH(int, length);
    QFETCH(bool, centred);
    // The full text has 22 characters; cut to 21 it loses just the full stop, so the two cases
    // differ by one narrow sign and not by a real change in width.
    const QString name = u"Harbor Supply Company."_s.left(length);
    f->db.db().execute("UPDATE companyinfo SET CompanyName = ?", {name});
    if (invoice) {
        f->addInvoice(u"10001"_s);
        printInvoice(u"10001"_s);
    } else {
        f->addOrder(u"10001"_s);
        printPick(u"10001"_s);
    }
    const std::optional<page::TextRun> r = runOf(printed(), 1, name);
    QVERIFY(r);
    // A centred name has its middle within 60 twips of 3580, and a longer one begins close to the
    // left margin of 1080.
    if (centred)
        QVERIFY(qAbs(r->box.center().x() - (1080 + 2500)) < 60);
    else
        QVERIFY(r->box.left() < 1300);
}

// Gives names of growing width with the fit each must get. The width counts and not just the
// length: 21 letters W already need a smaller size, while the 13 characters of "Harbor Supply"
// keep theirs.
void TestMatrixLayouts::companyNameClear_data() {
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<QString>("name");
    QTest::addColumn<NameFit>("fit");
    QTest::addColumn<QString>("png");
    // The column holds 100 characters.
    QString longest;
    // The phrase has 24 characters, so five rounds give 120, which are then cut to the 100 the
    // column holds.
    while (longest.size() < 100)
        longest += u"Harbor Supply Wholesale "_s;
    longest.truncate(100);
    for (const bool invoice : {true, false}) {
        const QByteArray kind = invoice ? "invoice: " : "picking sheet: ";
        // The pages of the sample's and of a 50-character name, as images when asked for.
        const auto png = [invoice](const QString& n) {
            return (invoice ? u"matrixlandscape-"_s : u"matrixpick-"_s) + n;
        };
        QTest::newRow(kind + "short")
            << invoice << u"Harbor Supply"_s << NameFit::Kept << QString();
        QTest::newRow(kind + "sample, 32")
            << invoice << u"Harbor Supply Wholesale (Sample)"_s << NameFit::Smaller << png(u"32"_s);
        // Wide letters in the centred column.
        QTest::newRow(kind + "21 W")
            << invoice << QString(21, u'W') << NameFit::Smaller << QString();
        QTest::newRow(kind + "50 W")
            << invoice << QString(50, u'W') << NameFit::Cut << png(u"50"_s);
        QTest::newRow(kind + "100") << invoice << longest << NameFit::Cut << QString();
    }
}

// The company name stays in one line beside "BILL TO:" and touches no other text, on the
// sheet: whole while some size down to the floor holds it, cut only at the floor.
void TestMatrixLayouts::companyNameClear() {
    QFETCH(bool, invoice);
    QFETCH(QString, name);
    QFETCH(NameFit, fit);
    QFETCH(QString, png);
    f->db.db().execute("UPDATE companyinfo SET CompanyName = ?", {name});
    if (invoice) {
        f->addInvoice(u"10001"_s);
        printInvoice(u"10001"_s);
    } else {
        f->addOrder(u"10001"_s);
        printPick(u"10001"_s);
    }
    const page::Document& d = printed();
    if (!png.isEmpty())
        renderLandscape(d, png);
    const std::optional<page::TextRun> billTo = runOf(d, 1, u"BILL TO:"_s);
    QVERIFY(billTo);
    // The name's runs: the head's texts that are part of the name.
    std::vector<page::TextRun> nameRuns, others;
    // The information bar begins at 3600, so texts from there down never count as the name. Asking
    // whether the name contains the text, and not whether they are equal, also catches a name that
    // was cut.
    for (const page::TextRun& r : d.textRuns(1))
        (r.box.top() < 3600 && name.contains(r.text) ? nameRuns : others).push_back(r);
    // Exactly one run means that the name was neither wrapped into a second line nor lost.
    QCOMPARE(nameRuns.size(), std::size_t(1));
    const page::TextRun& run = nameRuns.front();
    const QString lines = d.textLines(1).join(u" / "_s);
    QVERIFY2(!run.box.intersects(billTo->box), qPrintable(lines));
    // Not touching "BILL TO:" is not enough: the name has to end to the left of it.
    QVERIFY(run.box.right() < billTo->box.left());
    for (const page::TextRun& o : others)
        QVERIFY2(!run.box.intersects(o.box), qPrintable(o.text));
    const QRect sheet(QPoint(0, 0), d.page(1).sizeTwips);
    QVERIFY(sheet.contains(run.box));
    QVERIFY(run.box.left() >= 1080);
    QVERIFY(run.font.bold);
    switch (fit) {
        case NameFit::Kept:
            QCOMPARE(run.text, name);
            QCOMPARE(run.font.size, matrixpage::kCompanyNamePoints);
            break;
        case NameFit::Smaller:
            QCOMPARE(run.text, name);
            QVERIFY(run.font.size < matrixpage::kCompanyNamePoints);
            QVERIFY(run.font.size >= matrixpage::kCompanyNameFloor);
            break;
        // A cut name is a plain beginning of the full one, with nothing put in place of the rest,
        // and keeps at least 10 characters. The cut is allowed only once the size has come down to
        // the floor.
        case NameFit::Cut:
            QVERIFY2(run.text.size() < name.size() && name.startsWith(run.text),
                     qPrintable(run.text));
            QVERIFY(run.text.size() >= 10);
            QCOMPARE(run.font.size, matrixpage::kCompanyNameFloor);
            break;
    }
}

// The shown texts have to be on the page and the absent ones must not be. The cases change the
// second bill-to line and the ship-to name.
void TestMatrixLayouts::addresses_data() {
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<QVariant>("baddress2");
    QTest::addColumn<QVariant>("sadressname");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    for (const bool invoice : {true, false}) {
        const QByteArray kind = invoice ? "invoice: " : "picking sheet: ";
        QTest::newRow(kind + "bill-to of four lines")
            << invoice << QVariant(u"Floor 2"_s) << QVariant(u"Dockside"_s)
            << QStringList{u"Bill Co"_s, u"1 Bill St"_s, u"Floor 2"_s, u"Billtown, IL 60000"_s}
            << QStringList{};
        QTest::newRow(kind + "bill-to of three lines")
            << invoice << QVariant() << QVariant(u"Dockside"_s)
            << QStringList{u"Bill Co"_s, u"1 Bill St"_s, u"Billtown, IL 60000"_s}
            << QStringList{u"Floor 2"_s};
        // Without a ship-to name the rest of that address is still printed.
        QTest::newRow(kind + "Null ship-to name")
            << invoice << QVariant() << QVariant()
            << QStringList{u"9 Depot Rd"_s, u"Joliet, IL 60431"_s} << QStringList{u"Dockside"_s};
        // The name "None", here with a blank before it, stands for no ship-to at all: the street
        // stored with it must not appear.
        QTest::newRow(kind + "None") << invoice << QVariant() << QVariant(u" None"_s)
                                     << QStringList{u"Bill Co"_s} << QStringList{u"9 Depot Rd"_s};
    }
}

void TestMatrixLayouts::addresses() {
    QFETCH(bool, invoice);
    QFETCH(QVariant, baddress2);
    QFETCH(QVariant, sadressname);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    // The picking sheet's customer C100 has a second address line: a Null name then joins the
    // city line with blanks.
    QVariantMap fields{{"badressname", "Bill Co"},
                       {"baddress1", "1 Bill St"},
                       {"baddress2", baddress2},
                       {"bcity", "Billtown"},
                       {"bstate", "IL"},
                       {"bzip", "60000"},
                       {"sadressname", sadressname},
                       {"saddress1", "9 Depot Rd"},
                       {"saddress2", QVariant()},
                       {"scity", "Joliet"},
                       {"sstate", "IL"},
                       {"szip", "60431"}};
    if (invoice) {
        f->addInvoice(u"10001"_s, fields);
        printInvoice(u"10001"_s);
    } else {
        fields.insert("custno", "ACME");
        f->addOrder(u"10001"_s, fields);
        printPick(u"10001"_s);
    }
    const page::Document& d = printed();
    const QStringList lines = d.textLines(1);
    for (const QString& s : shown)
        QVERIFY2(d.contains(1, s), qPrintable(s + u" in "_s + lines.join(u" / ")));
    for (const QString& s : absent)
        QVERIFY2(!d.contains(1, s), qPrintable(s));
    // The information bar at 3600 whatever the address height.
    const std::optional<page::TextRun> bar = runOf(d, 1, invoice ? u"Inv. Date"_s : u"Ord. Date"_s);
    // The bar keeps its place whether the bill-to has three lines or four, so the address block
    // must not push it down.
    QVERIFY(bar);
    QVERIFY(bar->box.top() >= 3600 && bar->box.top() < 3750);
}

// The setting is either the policy text itself or a marker followed by the code of a stored
// remark. The two print under different headings, with two angle brackets or with one.
void TestMatrixLayouts::invoicePolicy_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << u"No returns after 30 days"_s << u"<< RETURN POLICY >>"_s
                           << u"No returns after 30 days"_s;
    // RET30 is looked up among the stored remarks, and its text is printed in place of the
    // setting.
    QTest::newRow("remark code") << u"CODENAME&=RET30"_s << u"< RETURN POLICY >"_s
                                 << u"Thirty days with receipt"_s;
    // The marker counts only in capitals; written small, the setting is printed as plain text,
    // marker and all.
    QTest::newRow("marker in another case")
        << u"codename&=RET30"_s << u"<< RETURN POLICY >>"_s << u"codename&=RET30"_s;
    // A code with no remark behind it prints neither heading nor text; the empty heading tells the
    // test to expect that.
    QTest::newRow("unknown code") << u"CODENAME&=NONE"_s << QString() << QString();
}

// The remark and the setting are stored before printing. The dunning message, the order's remark
// and the total are checked in each case, so a policy must not push them off the page.
void TestMatrixLayouts::invoicePolicy() {
    QFETCH(QString, setting);
    QFETCH(QString, heading);
    QFETCH(QString, text);
    f->insert("soremark", {{"uid", "RET30"}, {"uname", "Thirty days with receipt"}});
    IniFile::write(f->configPath(), "Matrix Setup", "tmpReturn", setting);
    f->setDunMessage(u"Thank you for your business"_s);
    f->addInvoice(u"10001"_s, {{"remark", "Leave at the back door"}});
    addRows(true, u"10001"_s, {{u"A100"_s, u"RED"_s, u"S"_s, 2}, {u"A100"_s, u"RED"_s, u"M"_s, 3}});
    printInvoice(u"10001"_s);
    const page::Document& d = printed();
    renderLandscape(d, u"matrix-invoice-policy"_s);
    QVERIFY(d.contains(1, u"Thank you for your business"_s));
    QVERIFY(d.contains(1, u"** REMARKS **"_s));
    // The total comes from the invoice's header, not from its lines, which add up to just 5 x
    // 10.00 = 50.00.
    QCOMPARE(rowsWith(d, 1, u"Total|"_s), QStringList{u"Total|$ 1,244.50"_s});
    if (heading.isEmpty()) {
        QVERIFY(!d.contains(1, u"< RETURN POLICY >"_s));
        QVERIFY(!d.contains(1, u"<< RETURN POLICY >>"_s));
        return;
    }
    // The plain heading contains the other one, so the two can be told apart only by comparing a
    // run's whole text, as runOf does.
    const std::optional<page::TextRun> h = runOf(d, 1, heading);
    const std::optional<page::TextRun> t = runOf(d, 1, text);
    QVERIFY(h && t);
    QVERIFY(h->font.bold);
    QVERIFY(!t->font.bold);
    QVERIFY(t->box.top() > h->box.top());
}

// The picking sheet prints a policy only through a remark code. Plain text, which the invoice
// prints, is left out here, and the marker may stand behind other words, as in "see
// CODENAME&=RET30".
void TestMatrixLayouts::pickPolicy_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("printed");
    QTest::newRow("remark code") << u"see CODENAME&=RET30"_s << true;
    QTest::newRow("plain") << u"No returns"_s << false;
    QTest::newRow("unknown code") << u"CODENAME&=NONE"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestMatrixLayouts::pickPolicy() {
    QFETCH(QString, setting);
    QFETCH(bool, printed);
    f->insert("soremark", {{"uid", "RET30"}, {"uname", "Thirty days with receipt"}});
    IniFile::write(f->configPath(), "Matrix Setup", "soReturn", setting);
    f->addOrder(u"10001"_s);
    printPick(u"10001"_s);
    // The column variable "printed" hides the method of the same name, hence the call through
    // this.
    const page::Document& d = this->printed();
    QCOMPARE(d.contains(1, u"< RETURN POLICY >"_s), printed);
    QCOMPARE(d.contains(1, u"Thirty days with receipt"_s), printed);
    QVERIFY(!d.contains(1, u"No returns"_s));
    // The remark and the totals.
    QVERIFY(d.contains(1, u"** REMARKS **"_s));
    QVERIFY(d.contains(1, u"Call before delivery"_s));
    QCOMPARE(rowsWith(d, 1, u"Discount ("_s), QStringList{u"Discount (2.50)%|$ 5.00"_s});
    QCOMPARE(rowsWith(d, 1, u"Total|"_s), QStringList{u"Total|$ 1,239.50"_s});
}

// 7.65 on 90.00 gives a total of 97.65; the second case also asks for the balance row.
void TestMatrixLayouts::invoiceTotalsAddUp_data() {
    QTest::addColumn<double>("tax");
    QTest::addColumn<bool>("showPayment");
    QTest::newRow("taxed") << 7.65 << false;
    QTest::newRow("taxed, balance") << 7.65 << true;
    QTest::newRow("untaxed") << 0.0 << false;
}

// An invoice of 90.00 whose total holds its tax: the rows above the total add up to it, the tax
// a row of its own (none without a tax), the block under the lines and clear of the rest.
void TestMatrixLayouts::invoiceTotalsAddUp() {
    QFETCH(double, tax);
    QFETCH(bool, showPayment);
    f->setDunMessage(u"Thank you for your business"_s);
    f->addInvoice(u"T1"_s, {{"amount", 90},
                            {"freight", 0},
                            {"dc", 0},
                            {"tax", tax},
                            {"total", 90 + tax},
                            {"balance", 90 + tax},
                            {"remark", "Leave at the back door"}});
    // Nine pieces at 10.00 make the 90.00 of the header's amount, so lines and totals agree.
    addRows(true, u"T1"_s, {{u"A100"_s, u"RED"_s, u"S"_s, 9}});
    PrintWindow w = PrintFixture::range(u"T1"_s, u"T1"_s);
    w.showPayment = showPayment;
    printMatrixLandscape(f->context(w), false);
    const page::Document& d = printed();
    QCOMPARE(d.pageCount(), 1);
    const std::optional<page::TextRun> line = runOf(d, 1, u"A100"_s);
    QVERIFY(line);
    // Rows are gathered from below the only detail line, so the line's own figures are not taken
    // for totals.
    const std::vector<TotalsRow> rows = totalsRows(d, 1, line->box.bottom());
    verifyTotals(d, 1, rows, {90, tax, u"Total"_s, showPayment ? u"Balance"_s : QString()});
    // A failed check inside verifyTotals returns only from that function. Without this stop the
    // test would go on to rows.front(), which needs at least one row.
    if (QTest::currentTestFailed())
        return;
    // The tax row is there only when there is a tax: at 0 it is missing, not printed as a zero.
    QCOMPARE(rowsWith(d, 1, u"Tax|"_s), tax != 0 ? QStringList{u"Tax|$ 7.65"_s} : QStringList{});
    // The names keep the three cases apart: MATRIXLANDSCAPE, MATRIXLANDSCAPE-balance and
    // MATRIXLANDSCAPE-untaxed.
    renderTotals(d, 1, rows.front().box.top() - 600,
                 u"MATRIXLANDSCAPE"_s + (showPayment ? u"-balance"_s : QString()) +
                     (tax == 0 ? u"-untaxed"_s : QString()));
}

// The sales order's block is the invoice's without the tax row, also for a taxed order.
void TestMatrixLayouts::pickTotalsKeepTheirRows() {
    // The tax is held in the total, 1239.50 + 7.65 = 1247.15, and that total is printed although
    // no row names the tax.
    f->addOrder(u"10001"_s, {{"tax", 7.65}, {"total", 1247.15}});
    printPick(u"10001"_s);
    const page::Document& d = printed();
    QCOMPARE(rowsWith(d, 1, u"Tax|"_s), QStringList{});
    QCOMPARE(rowsWith(d, 1, u"Freight|"_s), QStringList{u"Freight|$ 10.00"_s});
    QCOMPARE(rowsWith(d, 1, u"Total|"_s), QStringList{u"Total|$ 1,247.15"_s});
}

// Printing orders as sales orders and not as picking sheets leaves their status at 0. The same two
// orders then serve for the preview.
void TestMatrixLayouts::pickKeepsOrderStatus() {
    f->addOrder(u"10001"_s);
    f->addOrder(u"10002"_s);
    printPickMatrixLandscape(f->context(OrderFixture::orders(u"10001"_s, u"10002"_s, false)),
                             false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    QVERIFY(printed(1).contains(1, u"SALES ORDER"_s));
    QCOMPARE(f->orderStatus(u"10001"_s), 0);
    QCOMPARE(f->orderStatus(u"10002"_s), 0);
    // A preview shows the first order alone.
    printPickMatrixLandscape(f->context(OrderFixture::orders(u"10001"_s, u"10002"_s, true)), true);
    // One show for a range of two orders, and it holds the first of them.
    QCOMPARE(f->preview.shows, 1);
    QVERIFY(f->preview.shown->contains(1, u"10001    "_s));
    // A preview of no order shows nothing.
    printPickMatrixLandscape(f->context(OrderFixture::orders(u"90000"_s, u"90001"_s, true)), true);
    // The count stays at 1 for an empty range, and the sink still holds its 2 jobs, so no preview
    // was sent to the printer.
    QCOMPARE(f->preview.shows, 1);
    QVERIFY(f->sink.jobs().size() == 2);
}

// An invoice of 200 matrix lines: every line counted in one document.
void TestMatrixLayouts::manyMatrixRows() {
    // The 200 rows make 25 styles, ST0000 to ST0024, in two colours and four sizes: every four
    // rows share item and colour and can join into one line, 50 lines in all.
    f->addInvoice(u"10001"_s);
    const QStringList sizes{u"S"_s, u"m"_s, u"L"_s, u"5'6"_s};
    // On a server a transaction is opened before the rows are stored and has to be committed
    // before the run below.
    if (TestDatabase::onServer())
        f->table->connection().execute(u"BEGIN"_s);
    for (int i = 0; i < 200; ++i)
        f->addLine(
            u"10001"_s, i + 1, QStringLiteral("ST%1").arg(i / 8, 4, 10, QChar('0')), 1,
            {{"rowtext", i % 8 < 4 ? "RED" : "BLUE"}, {"coltext", sizes[i % 4]}, {"itype", "m"}});
    if (TestDatabase::onServer())
        f->table->connection().execute(u"COMMIT"_s);
    // The layout is made here and handed to the run, and not printed through printInvoice, because
    // its total is read from it afterwards.
    MatrixLandscape layout;
    flow::run(f->context(PrintFixture::range(u"10001"_s, u"10001"_s)), layout, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    // One piece a row: 50 lines of 4 make 200, so a row lost or counted twice where lines or pages
    // change would show.
    QCOMPARE(layout.totalQty(), 200);
}

QTEST_MAIN(TestMatrixLayouts)
#include "tst_matrixlayouts.moc"
