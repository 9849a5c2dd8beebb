/*
 * Prints sample orders through the standard order layouts and reads the drawn pages back as text.
 * A fresh fixture gives the database, a sink that collects print jobs and a preview; a test adds
 * orders and lines, prints them with printStandardOrders, directly or through run(), and then
 * checks the jobs, the rows and the ordstatus left in the database. Rows come from drawnRows,
 * which joins the cells of a row with "|", so the expected strings show the cells in their order
 * across the page. The clock is fixed and dialogs are answered by a script, so that dates are
 * known and no box waits for a user. Tests of locks and commits open a second connection, or hook
 * into the sink or the style, to act in the middle of a run.
 */
#include <QTest>

#include "base/Clock.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "tests/docprint/MemoPages.h"
#include "tests/docprint/OrderFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// Left edge that the divider checks subtract from x, so the offsets they expect are relative to
// it.
const int kL = 720;
// Bottom limit of the page body, 15120. Page limits and the lower ends of the dividers are given
// as distances above it: kBottom - 1400 is 13720.
const int kBottom = 15840 - 720;

// Matches a whole row, not a part of one: a row with one more cell or a trailing blank does not
// count. Expected texts therefore keep their trailing spaces.
bool hasRow(const QStringList& rows, const QString& row) {
    return rows.contains(row);
}

// The rows that start with text.
QStringList rowsStarting(const QStringList& rows, const QString& text) {
    // Repeated rows are kept in page order, so size() tells how often something was drawn and
    // value(0) is the topmost.
    QStringList out;
    for (const QString& r : rows)
        if (r.startsWith(text))
            out << r;
    return out;
}

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around every data row. A slot
// with the suffix _data fills the table that the slot of the same name reads with QFETCH.
class TestOrderLayouts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pickingFrame();
    void backOrderLines();
    void matrixRows();
    void leaderCount_data();
    void leaderCount();
    void pageLimits_data();
    void pageLimits();
    void pageBreakAtTheLimit_data();
    void pageBreakAtTheLimit();
    void orderPage();
    void printRun();
    void previewShowsTheFirstOrder();
    void lockedOrderEndsTheRun();
    void boxAndLotHeadings();
    void lotLinesAndTotals_data();
    void lotLinesAndTotals();
    void lotBackOrderTotal();
    void lotLinesOfEditedCells_data();
    void lotLinesOfEditedCells();
    void missingCustomer_data();
    void missingCustomer();
    void genericAllNew();
    void genericTotal_data();
    void genericTotal();
    void genericPages();
    void genericMissingCustomer();
    void groupedPages();
    void groupedMarkRetries_data();
    void groupedMarkRetries();
    void groupedRunKeepsPrintedMarks_data();
    void groupedRunKeepsPrintedMarks();
    void groupedConfigRow_data();
    void groupedConfigRow();
    void oneDocumentLayouts_data();
    void oneDocumentLayouts();
    void oneDocumentPreviewMarks_data();
    void oneDocumentPreviewMarks();
    void remoteOrderCopies_data();
    void remoteOrderCopies();
    void nullFields_data();
    void nullFields();
    void markedTexts_data();
    void markedTexts();
    void rangeOfOrders_data();
    void rangeOfOrders();

private:
    // One Print (or Preview) in the style; the document printed first (or shown).
    const page::Document& run(const StandardOrderStyle& style, const PrintWindow& window,
                              bool preview = false);

    // Made anew for each data row, so orders, marks and print jobs do not carry over from one row
    // to the next.
    std::unique_ptr<OrderFixture> f;
    // Answers the message boxes a run opens and records them for messages() and calls().
    std::unique_ptr<Dialogs::Script> script;
};

void TestOrderLayouts::init() {
    f = std::make_unique<OrderFixture>();
    script = std::make_unique<Dialogs::Script>();
    script->acknowledgeOkBoxes();
    // The tests rely on this moment: printRun expects "03/10/24  14:05" in the page head, and
    // groupedConfigRow expects the date in a new config row.
    Clock::setForTesting(QDateTime(QDate(2024, 3, 10), QTime(14, 5, 30)));
}

// Runs after a failed check too, so the fixed clock does not leak into the next test. The script
// goes before the fixture, in the reverse order of init().
void TestOrderLayouts::cleanup() {
    Clock::setForTesting(std::nullopt);
    script.reset();
    f.reset();
}

// Returns a reference into the sink's first job, or to the shown preview. After sink.clear() it
// must not be used, so callers first copy out what they need. When a run makes several jobs, the
// later ones have to be read from f->sink.jobs().
const page::Document& TestOrderLayouts::run(const StandardOrderStyle& style,
                                            const PrintWindow& window, bool preview) {
    printStandardOrders(f->context(window), style, preview);
    // Static, because the function returns a reference and a local document would be gone by then.
    static page::Document empty;
    if (preview)
        return f->preview.shown ? *f->preview.shown : empty;
    if (f->sink.jobs().empty()) {
        // QFAIL would expand to a plain return, which does not fit a function with a result. qFail
        // records the failure, but the calling test goes on with the empty document. A preview
        // that was not shown gives the empty document without recording a failure here.
        QTest::qFail("nothing printed", __FILE__, __LINE__);
        return empty;
    }
    return f->sink.jobs().front().document;
}

void TestOrderLayouts::pickingFrame() {
    f->addOrder("S1");
    f->addOrderLines("S1", 2);
    // With true as the third argument REG prints the picking sheet; with false it prints the order
    // page that orderPage() checks.
    const page::Document& d = run(regStyle(), OrderFixture::orders("S1", "S1", true));
    const QStringList rows = drawnRows(d, 1);
    renderOrderPages(d, u"reg-picking"_s);
    // A help for writing expected rows: with the variable set, the drawn rows go to the debug
    // output. The checks stay the same.
    if (qEnvironmentVariableIsSet("LEDGER_DUMP_ROWS"))
        qDebug().noquote() << rows.join(u'\n');
    QVERIFY(hasRow(rows, u"PICKING SHEET"_s));
    QVERIFY(hasRow(rows, u"DATE|ORDER NO"_s));
    QVERIFY(hasRow(rows, u"03/01/24|S1"_s));
    QVERIFY(hasRow(rows, u"BILL TO ( Acct # : C100 )|SHIP TO"_s));
    const QStringList address = rowsStarting(rows, u"Bayside Traders"_s);
    // Billing and shipping address stand side by side, so the name at the start of the row makes
    // one row, and the phone and contact are looked for in that same row.
    QCOMPARE(address.size(), 1);
    QVERIFY2(address[0].contains(u"503-555-0199  Dana Lee"_s), qPrintable(address[0]));
    QVERIFY(hasRow(rows, u"ITEM NO|DESCRIPTION|ORDER|SHIPPED|BACK|ORDERED"_s));
    QVERIFY(hasRow(rows, u"PO. NO|TERMS|REP|SHIP|VIA|F.O.B|DUE DATE"_s));
    QVERIFY(hasRow(rows, u"PO-9|NET30|JD|02/28/24|UPS|ORIGIN"_s));
    // The picking sheet has no foot.
    QVERIFY(!d.contains(1, u"** REMARKS **"));
}

// With ordtype 1 a plain line shows its qbord in place of the ordered quantity: P1 has 5 ordered
// and 3 in qbord, and prints 3. Lines with 0 or a negative qbord print no row.
void TestOrderLayouts::backOrderLines() {
    f->addOrder("S1", {{"ordtype", 1}});
    f->addOrderLine("S1", 1, "P1", 5, {{"qbord", 3}});
    f->addOrderLine("S1", 2, "P2", 5, {{"qbord", 0}});
    f->addOrderLine("S1", 3, "P3", 5, {{"qbord", -1}});
    // In REG a matrix cell needs a qbord above 0 to be in this set of lines, yet it prints the
    // ordered quantity: 2 ordered with a qbord of 1 gives 2. REGLOT differs, see
    // lotBackOrderTotal().
    f->addOrderLine("S1", 4, "A100", 2,
                    {{"qbord", 1},
                     {"itype", "m"},
                     {"rowtext", "RED"},
                     {"coltext", "S"},
                     {"description", "TEE"}});
    const page::Document& d = run(regStyle(), OrderFixture::orders("S1", "S1", true));
    const QStringList rows = drawnRows(d, 1);
    QCOMPARE(rowsStarting(rows, u"P1|"_s).size(), 1);
    QVERIFY(rowsStarting(rows, u"P1|"_s)[0].endsWith(u"| 3|_______|_______"_s));
    QVERIFY(rowsStarting(rows, u"P2|"_s).isEmpty());
    QVERIFY(rowsStarting(rows, u"P3|"_s).isEmpty());
    const QStringList cells = rowsStarting(rows, u"RED     S "_s);
    QCOMPARE(cells.size(), 1);
    QVERIFY2(cells[0].endsWith(u"| 2|_______|_______"_s), qPrintable(cells[0]));
}

// Consecutive matrix lines of one item share a heading row with the item number and description,
// and each cell then gets a row with its row and column text. Both "m" and "mp" count as cells.
void TestOrderLayouts::matrixRows() {
    f->addOrder("S1");
    for (int i = 1; i <= 3; ++i)
        f->addOrderLine("S1", i, "A100", 2,
                        {{"itype", i == 2 ? "mp" : "m"},
                         {"rowtext", "RED"},
                         {"coltext", QStringList{"S", "M", "L"}[i - 1]},
                         {"description", "TEE"}});
    f->addOrderLine("S1", 4, "P9", 1, {{"itype", "M"}});
    const page::Document& d = run(regStyle(), OrderFixture::orders("S1", "S1", true));
    const QStringList rows = drawnRows(d, 1);
    const QStringList heads = rowsStarting(rows, u"A100|"_s);
    // Three lines of A100 must give one heading. Stars fill up the heading's description, dashes
    // that of a cell.
    QCOMPARE(heads.size(), 1);
    QVERIFY(heads[0].startsWith(u"A100|TEE ****"_s));
    const QStringList cells = rowsStarting(rows, u"RED     "_s);
    QCOMPARE(cells.size(), 3);
    QVERIFY2(cells[0].startsWith(u"RED     S ---"_s), qPrintable(cells[0]));
    QVERIFY(cells[0].endsWith(u"| 2|_______|_______"_s));
    // A capital M is a plain line.
    QCOMPARE(rowsStarting(rows, u"P9|Widget P9 *"_s).size(), 1);
}

// The texts run from short to wider than the column, so that both a positive and a clamped count
// come up.
void TestOrderLayouts::leaderCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("fill");
    QTest::newRow("short, stars") << u"TEE"_s << QChar('*');
    QTest::newRow("cell text, dashes") << u"RED     S"_s << QChar('-');
    QTest::newRow("nearly the column") << QString(36, u'W') << QChar('*');
    QTest::newRow("as wide as the column") << QString(62, u'W') << QChar('*');
}

void TestOrderLayouts::leaderCount() {
    QFETCH(QString, text);
    QFETCH(QChar, fill);
    // The widths are measured with the writer's font, set just below, rather than written down as
    // numbers. The count thus follows the font metrics of the machine.
    page::PageWriter& w = f->preview.writer();
    w.setFontName(u"Courier New"_s);
    w.setFontSize(12);
    const int tw = w.textWidth(text);
    const int fw = w.textWidth(QString(fill));
    // Fill characters that fit in the 4460 wide column after the text, with room for two
    // characters left free. With a text of 1000 and a fill of 100: (4460 - 1000 - 200) / 100 =
    // 32.6, so 32. A text that is too wide makes this negative, and the comparison below clamps it
    // to 0. The width is that between the dividers at 2240 and 6700.
    const int n = int(std::floor(double(4460 - tw - 2 * fw) / fw));
    const QString fillText = leader(tw, fw, fill);
    QCOMPARE(fillText.size(), qMax(0, n));
    QVERIFY(fillText.count(fill) == fillText.size());
    if (tw >= 4460)
        QVERIFY(fillText.isEmpty());
    // Exactly as wide as the column: none.
    QVERIFY(leader(4460, fw, fill).isEmpty());
}

// The layout number is an index into the styles array in pageLimits(), so the two must keep the
// same order. An above of 0 is a marker that selects the range check instead of an exact value.
void TestOrderLayouts::pageLimits_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("above");  // the limit over the bottom limit; 0: under the foot rule
    QTest::newRow("REG") << 0 << 0;
    QTest::newRow("REGGENERIC") << 1 << 3200;
    QTest::newRow("without prices") << 2 << 600;
}

void TestOrderLayouts::pageLimits() {
    QFETCH(int, layout);
    QFETCH(int, above);
    const StandardOrderStyle styles[] = {regStyle(), regGenericStyle(), pickPlainStyle()};
    StandardOrderFrame frame(styles[layout]);
    page::PageWriter& w = f->preview.writer();
    // No order is printed here, so the range can stay empty: the frame takes just the writer and
    // the context to work out its limit.
    const LayoutContext ctx = f->context(OrderFixture::orders("", "", true));
    frame.begin(w, ctx);
    if (above > 0) {
        // For REGGENERIC this is 15120 - 3200 = 11920, and for the layout without prices 15120 -
        // 600 = 14520.
        QCOMPARE(frame.limit(), kBottom - above);
    } else {
        // A row of 12 points that passes the limit still ends above the foot rule.
        QVERIFY(frame.limit() <= kBottom - 1600);
        // Together the two checks keep the limit above 13320 and no lower on the page than 13520,
        // while the foot rule is at 13720.
        QVERIFY(frame.limit() > kBottom - 1400 - 400);
    }
}

void TestOrderLayouts::pageBreakAtTheLimit_data() {
    QTest::addColumn<bool>("generic");
    QTest::addColumn<int>("offset");  // the limit against the bottom of the kth row
    QTest::addColumn<bool>("nextRowOnPageOne");
    for (bool generic : {false, true}) {
        const char* name = generic ? "REGGENERIC: " : "REG: ";
        // The QString behind qPrintable lives to the end of the statement, which is enough because
        // newRow copies the name.
        QTest::newRow(qPrintable(name + u"row ends at the limit"_s)) << generic << 0 << true;
        QTest::newRow(qPrintable(name + u"one twip lower"_s)) << generic << -1 << false;
    }
}

// Prints the same eight cells twice: first without a break, to measure where the third row ends,
// then with the limit at that height or one twip above it. Measuring keeps the test independent of
// the row height that the font gives.
void TestOrderLayouts::pageBreakAtTheLimit() {
    QFETCH(bool, generic);
    QFETCH(int, offset);
    QFETCH(bool, nextRowOnPageOne);
    f->addOrder("S1");
    for (int i = 1; i <= 8; ++i)
        f->addOrderLine("S1", i, "A100", 1,
                        {{"itype", "m"},
                         {"rowtext", QStringLiteral("R%1").arg(i)},
                         {"coltext", "S"},
                         {"description", "TEE"}});
    // Where the rows end, from a run without a break.
    StandardOrderStyle style = generic ? regGenericStyle() : regStyle();
    // Negative distances put the limit and the foot far below the page, so all eight rows stay on
    // page one. The second run changes limitAbove alone; footTop keeps this value.
    style.limitAbove = -10000;
    style.footTop = -10000;
    const page::Document& whole = run(style, OrderFixture::orders("S1", "S1", true));
    int bottomOfThird = -1;
    // Takes the first run that starts with the third cell's text. bottom() is treated as the last
    // twip inside the box, so one more gives the edge on which the limit is placed.
    for (const page::TextRun& r : whole.textRuns(1))
        if (r.text.startsWith(u"R3     S") && bottomOfThird < 0)
            bottomOfThird = r.box.bottom() + 1;
    QVERIFY(bottomOfThird > 0);
    // Needed because run() returns the sink's first job: without it the second call would give the
    // first document again. The document behind whole ends here, and bottomOfThird has already
    // been copied from it.
    f->sink.clear();

    // If the third row ends at 6000, offset 0 gives 15120 - 6000 = 9120 and a limit of 6000;
    // offset -1 gives 9121 and a limit of 5999.
    style.limitAbove = kBottom - bottomOfThird - offset;
    const page::Document& d = run(style, OrderFixture::orders("S1", "S1", true));
    QVERIFY(d.pageCount() >= 2);
    // REGGENERIC draws a "__" cell before the cell's text, so its rows start differently.
    const QString cell = generic ? u"__|R"_s : u"R"_s;
    const QStringList one = drawnRows(d, 1);
    QCOMPARE(rowsStarting(one, cell + u"3     S"_s).size(), 1);
    // A row that ends exactly at the limit does not break the page: row 4 still follows on page
    // one, passes the limit there, and row 5 opens page two. With the limit one twip higher, row 3
    // has passed it already and row 4 moves over.
    QCOMPARE(rowsStarting(one, cell + u"4     S"_s).size(), nextRowOnPageOne ? 1 : 0);
    // The next page repeats the frame and the matrix heading row before the cells.
    const QStringList two = drawnRows(d, 2);
    QVERIFY(hasRow(two, u"PICKING SHEET"_s));
    QVERIFY(hasRow(two, u"BILL TO ( Acct # : C100 )|SHIP TO"_s));
    // value(0) gives an empty string when the heading is absent; indexOf then finds no such row
    // and the check on head fails, instead of an index out of range.
    const int head = int(two.indexOf(rowsStarting(two, u"A100|TEE"_s).value(0)));
    QVERIFY(head >= 0);
    // The cell must come directly under the repeated heading, so the test looks at that one row
    // rather than searching the page.
    const QString next = two.value(head + 1);
    QVERIFY2(next.startsWith(nextRowOnPageOne ? u"R5     S"_s : u"R4     S"_s) ||
                 next.startsWith(nextRowOnPageOne ? u"__|R5     S"_s : u"__|R4     S"_s),
             qPrintable(next));
}

// The order page repeats its headings, totals and remark on every page of a long order. S2 has a
// Null remark, to show what the foot does without one.
void TestOrderLayouts::orderPage() {
    f->addOrder("S1");
    f->addOrderLines("S1", 45);
    f->addOrder("S2", {{"remark", QVariant()}});
    f->addOrderLines("S2", 1);
    printStandardOrders(f->context(OrderFixture::orders("S1", "S2", false)), regStyle(), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const page::Document& d = f->sink.jobs()[0].document;
    renderOrderPages(d, u"reg-order"_s);
    QVERIFY(d.pageCount() >= 2);
    for (int p = 1; p <= d.pageCount(); ++p) {
        const QStringList rows = drawnRows(d, p);
        QVERIFY(hasRow(rows, u"Sales Order"_s));
        QVERIFY2(hasRow(rows, u"ITEM NO|DESCRIPTION|QTY|UNIT|PRICE|TOTAL"_s),
                 qPrintable(rows.join('\n')));
        QVERIFY(hasRow(rows, u"Sub Total|1,234.50"_s));
        QVERIFY(hasRow(rows, u"Freight|10.00"_s));
        QVERIFY(hasRow(rows, u"Discount|5.00"_s));
        // The total is the subtotal plus freight less discount: 1,234.50 + 10.00 - 5.00 =
        // 1,239.50.
        QVERIFY(hasRow(rows, u"TOTAL|1,239.50"_s));
        QVERIFY2(hasRow(rows, u"** REMARKS **|Call before delivery"_s),
                 qPrintable(rows.join('\n')));
    }
    QVERIFY(hasRow(drawnRows(d, 1), u"IT001|Widget IT001| 1|10.00|10.00"_s));
    const page::Document& second = f->sink.jobs()[1].document;
    // With a Null remark the heading is still drawn and stands alone in its row; with a remark the
    // text would follow after a "|".
    QVERIFY(hasRow(drawnRows(second, 1), u"** REMARKS **"_s));
}

void TestOrderLayouts::printRun() {
    for (const char* no : {"S1", "S2", "S3"}) {
        f->addOrder(no);
        f->addOrderLines(no, 2);
    }
    // S2 counts as printed before the run starts. An order named by the range is printed all the
    // same, and its mark stays 1.
    f->db.db().execute("UPDATE so SET ordstatus = 1 WHERE invno = 'S2'");
    printStandardOrders(f->context(OrderFixture::orders("S1", "S3", true)), regStyle(), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(3));
    for (const auto& job : f->sink.jobs()) {
        QCOMPARE(job.document.pageCount(), 1);
        QVERIFY(job.document.contains(1, u"03/10/24  14:05  Page: 1/1"));
        QVERIFY(job.document.contains(1, u"Harbor Supply Co"));
        QVERIFY(job.document.contains(1, u"503-555-0101"));
    }
    for (const char* no : {"S1", "S2", "S3"})
        QCOMPARE(f->orderStatus(no), 1);
    // The preview is unloaded once for the run, not once for each of the three orders.
    QCOMPARE(f->preview.unloads, 1);
    QVERIFY(script->messages().isEmpty());

    // A second run prints them again, unchanged.
    f->sink.clear();
    printStandardOrders(f->context(OrderFixture::orders("S1", "S3", true)), regStyle(), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(3));
    for (const char* no : {"S1", "S2", "S3"})
        QCOMPARE(f->orderStatus(no), 1);
}

// In REG a preview shows the first order of the range and leaves everything else alone: no job, no
// mark, no page number and no company block. REGGENERIC does draw the company block, and the
// one-document layouts do set marks.
void TestOrderLayouts::previewShowsTheFirstOrder() {
    for (const char* no : {"S1", "S2", "S3"}) {
        f->addOrder(no);
        f->addOrderLines(no, 2);
    }
    const page::Document& d = run(regStyle(), OrderFixture::orders("S1", "S3", true), true);
    QCOMPARE(f->preview.shows, 1);
    QCOMPARE(d.pageCount(), 1);
    QVERIFY(d.contains(1, u"S1"));
    QVERIFY(!d.contains(1, u"S2"));
    QVERIFY(!d.contains(1, u"Page:"));
    QVERIFY(!d.contains(1, u"Harbor Supply Co"));
    QVERIFY(f->sink.jobs().empty());
    for (const char* no : {"S1", "S2", "S3"})
        QCOMPARE(f->orderStatus(no), 0);
}

void TestOrderLayouts::lockedOrderEndsTheRun() {
    for (const char* no : {"S1", "S2", "S3"}) {
        f->addOrder(no);
        f->addOrderLines(no, 2);
    }
    // Another workstation gets the file between two commits of the run: here one a mark.
    const docrun::MarkBatchSize eachMark({1, 0});
    std::unique_ptr<Connection> other = f->db.connect();
    // Called before a print with the job's number, counted from 0. The lock is taken before the
    // first print and held until the run is over, so S1 can end with the mark 1 only if it was
    // committed before its print. S2's mark is the first to meet the lock.
    f->sink.beforePrint = [&](int job) {
        if (job != 0)
            return;
        other->begin();
        other->execute("UPDATE so SET memo = 'editing' WHERE invno = 'S2'");
    };
    printStandardOrders(f->context(OrderFixture::orders("S1", "S3", true)), regStyle(), false);
    // Gives up the lock and the change to memo, which served just to hold the file.
    other->rollback();
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), 0);
    QCOMPARE(f->orderStatus("S3"), 0);
    const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, u"Tovan"_s);
    QVERIFY2(boxes[0].text.endsWith(
                 u" Couldn't complete print job ! Please try again after few seconds ..."_s),
             qPrintable(boxes[0].text));
    // A run that ends early must not leave a begun document in the writer.
    QVERIFY(!f->preview.writer().document());
}

void TestOrderLayouts::boxAndLotHeadings() {
    f->addOrder("S1");
    f->addOrderLines("S1", 2);
    // The second argument is the lot. REGBOX does not show it, while REGLOT prints it in its own
    // column.
    f->addItem("IT001", "L1");
    f->addItem("IT002", "L2");
    const page::Document& box = run(regBoxStyle(), OrderFixture::orders("S1", "S1", true));
    renderOrderPages(box, u"regbox-picking"_s);
    const QStringList boxRows = drawnRows(box, 1);
    QVERIFY(hasRow(boxRows, u"ITEM NO|DESCRIPTION|ORDER|Box|SHIPPED|BK ORDER"_s));
    QVERIFY2(rowsStarting(boxRows, u"IT001|"_s).value(0).endsWith(u"| 1|___|_______|_______"_s),
             qPrintable(boxRows.join('\n')));
    // The fixture's order carries its discount as an amount, so the foot names that and not the
    // percentage. lotBackOrderTotal() sets dcamtentered to "N" and gets the percentage instead.
    QVERIFY(hasRow(boxRows, u"D/C $|5.00"_s));
    QVERIFY(!hasRow(boxRows, u"D/C %|2.50 %"_s));
    // Collects the column dividers: vertical lines that end at the foot rule, 13720. The
    // comparison with kL leaves out a line on the left edge itself.
    QList<int> boxDividers;
    for (const page::Op& op : box.page(1).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what))
            if (l->from.x() == l->to.x() && l->to.y() == kBottom - 1400 && l->from.x() > kL)
                boxDividers << l->from.x() - kL;
    // Makes the next run's document the first job again. The rows and dividers of the box layout
    // were copied out before, since box is no longer valid after this.
    f->sink.clear();
    const page::Document& lot = run(regLotStyle(), OrderFixture::orders("S1", "S1", true));
    renderOrderPages(lot, u"reglot-picking"_s);
    const QStringList lotRows = drawnRows(lot, 1);
    QVERIFY(hasRow(lotRows, u"ITEM NO|DESCRIPTION|ORDER|Lot|SHIP|BK ORD"_s));
    QVERIFY2(rowsStarting(lotRows, u"IT001|"_s).value(0).endsWith(u"| 1|L1|_____|_____"_s),
             qPrintable(lotRows.join('\n')));
    QList<int> lotDividers;
    for (const page::Op& op : lot.page(1).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what))
            if (l->from.x() == l->to.x() && l->to.y() == kBottom - 1400 && l->from.x() > kL)
                lotDividers << l->from.x() - kL;
    // Offsets from the left edge, so 2240 stands for x = 2960. Both layouts have the same first
    // two columns and differ in where the columns after the description begin.
    QCOMPARE(boxDividers, (QList<int>{2240, 6700, 8300, 9500}));
    QCOMPARE(lotDividers, (QList<int>{2240, 6700, 8700, 9700}));
}

// The total stands on the last page and counts 4 for each line: 3 lines give 12, 40 lines give
// 160. Earlier pages carry just the remark. Without a remark the total keeps its trailing blank,
// and an empty remark leaves a row of one blank on the first page.
void TestOrderLayouts::lotLinesAndTotals_data() {
    QTest::addColumn<QVariant>("remark");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("lastBox");
    QTest::addColumn<QString>("otherBox");
    QTest::newRow("remark, one page")
        << QVariant("Fragile") << 3 << u"Total Qty: 12   ** REMARKS **|Fragile"_s << QString();
    QTest::newRow("no remark, one page") << QVariant() << 3 << u"Total Qty: 12 "_s << QString();
    QTest::newRow("remark, two pages")
        << QVariant("Fragile") << 40 << u"Total Qty: 160   ** REMARKS **|Fragile"_s
        << u"** REMARKS **|Fragile"_s;
    QTest::newRow("empty remark, two pages")
        << QVariant("") << 40 << u"Total Qty: 160 "_s << u" "_s;
}

void TestOrderLayouts::lotLinesAndTotals() {
    QFETCH(QVariant, remark);
    QFETCH(int, lines);
    QFETCH(QString, lastBox);
    QFETCH(QString, otherBox);
    f->addOrder("S1", {{"remark", remark}});
    // Line numbers against the lots: the lots decide the order; a Null lot comes first.
    for (int i = 1; i <= lines; ++i) {
        const QString item = QStringLiteral("IT%1").arg(i, 3, 10, QChar('0'));
        f->addOrderLine("S1", i, item, 4);
        // Line i gets the lot L(100 - i): L99 for the first, L97 for the third, L60 for the
        // fortieth. All have two digits, so sorting them as text is the same as sorting by number,
        // and IT001 with the highest lot comes last.
        f->addItem(item, i == 2 ? QVariant() : QVariant(QStringLiteral("L%1").arg(100 - i)));
    }
    // Has an order line but no item record. REGLOT leaves it out, and its 7 must not get into the
    // total: 12, not 19.
    f->addOrderLine("S1", lines + 1, "NOCOPY", 7);
    const page::Document& d = run(regLotStyle(), OrderFixture::orders("S1", "S1", true));
    QStringList all;
    for (int p = 1; p <= d.pageCount(); ++p)
        all += drawnRows(d, p);
    QStringList items;
    for (const QString& r : all)
        if (r.startsWith(u"IT0"))
            items << r.section(u'|', 0, 0);
    QCOMPARE(items.size(), lines);
    QCOMPARE(items.first(), u"IT002"_s);
    QCOMPARE(items.last(), u"IT001"_s);
    // A Null lot adds no cell to the row: the quantity is followed directly by the two blanks to
    // fill in.
    QVERIFY(rowsStarting(all, u"IT002|"_s).value(0).endsWith(u"| 4|_____|_____"_s));
    QVERIFY(rowsStarting(all, u"NOCOPY"_s).isEmpty());
    const QStringList last = drawnRows(d, d.pageCount());
    QVERIFY2(hasRow(last, lastBox), qPrintable(last.join('\n')));
    // The first of several pages must show the remark without the total. When there is one page,
    // the data row has to leave this text empty.
    if (d.pageCount() > 1)
        QVERIFY2(hasRow(drawnRows(d, 1), otherBox), qPrintable(drawnRows(d, 1).join('\n')));
    else
        QVERIFY(otherBox.isEmpty());
}

// The total adds up the qbord of the printed lines: 3 for P1 and 2 for the cell make 5, and P2
// with 0 prints no row. Here the cell shows its qbord 2, not the 5 ordered.
void TestOrderLayouts::lotBackOrderTotal() {
    f->addOrder("S1", {{"ordtype", 1}, {"remark", QVariant()}, {"dcamtentered", "N"}});
    f->addOrderLine("S1", 1, "P1", 5, {{"qbord", 3}});
    f->addOrderLine("S1", 2, "P2", 5, {{"qbord", 0}});
    f->addOrderLine("S1", 3, "A1", 5,
                    {{"qbord", 2},
                     {"itype", "m"},
                     {"rowtext", "RED"},
                     {"coltext", "S"},
                     {"description", "TEE"}});
    for (const char* item : {"P1", "P2", "A1"})
        f->addItem(item, "L1");
    const page::Document& d = run(regLotStyle(), OrderFixture::orders("S1", "S1", true));
    const QStringList rows = drawnRows(d, 1);
    QVERIFY2(hasRow(rows, u"Total Qty: 5 "_s), qPrintable(rows.join('\n')));
    QVERIFY(rowsStarting(rows, u"RED     S"_s).value(0).endsWith(u"| 2|L1|_____|_____"_s));
    QVERIFY(hasRow(rows, u"D/C %|2.50 %"_s));
}

void TestOrderLayouts::lotLinesOfEditedCells_data() {
    QTest::addColumn<bool>("editedCells");
    QTest::newRow("one copy row") << false;
    QTest::newRow("copy rows of edited cells") << true;
}

// A matrix item's copy row is keyed like its first cell, and an edited cell adds one of its
// own: each line prints once, with the item's lot, whichever cell it is in.
void TestOrderLayouts::lotLinesOfEditedCells() {
    QFETCH(bool, editedCells);
    f->addOrder("S1", {{"remark", QVariant()}});
    f->addOrderLine("S1", 1, "M1", 2, {{"rowtext", "RED"}, {"coltext", "S"}});
    // No copy row has BLUE with L: the copy rows hold BLUE with M and RED with L. The line must
    // still print, with the item's lot.
    f->addOrderLine("S1", 2, "M1", 7, {{"rowtext", "BLUE"}, {"coltext", "L"}});
    f->addOrderLine("S1", 3, "M1", 4, {{"rowtext", "BLUE"}, {"coltext", "M"}});
    f->addOrderLine("S1", 4, "P1", 5);
    f->addItem("P1", "LP");
    const auto copyRow = [this](const char* row, const char* col) {
        f->insert("itemcopy", {{"uid", "M1"}, {"itemrow", row}, {"itemcol", col}, {"lotno", "LM"}});
    };
    copyRow("RED", "S");
    if (editedCells) {
        copyRow("BLUE", "M");
        copyRow("RED", "L");
    }
    const page::Document& d = run(regLotStyle(), OrderFixture::orders("S1", "S1", true));
    const QStringList rows = drawnRows(d, 1);
    // Three order lines against three copy rows could pair up into nine. The count and the total 2
    // + 7 + 4 + 5 = 18 show that nothing is dropped or doubled.
    QCOMPARE(rowsStarting(rows, u"M1|"_s).size(), 3);
    for (const QString& r : rowsStarting(rows, u"M1|"_s))
        QVERIFY2(r.endsWith(u"|LM|_____|_____"_s), qPrintable(r));
    QCOMPARE(rowsStarting(rows, u"P1|"_s).size(), 1);
    QVERIFY2(hasRow(rows, u"Total Qty: 18 "_s), qPrintable(rows.join('\n')));
}

void TestOrderLayouts::missingCustomer_data() {
    QTest::addColumn<int>("layout");  // 0 REG, 1 REGBOX
    QTest::addColumn<bool>("shipToCell");
    QTest::newRow("REG: both cells empty") << 0 << false;
    QTest::newRow("REGBOX: the order's ship-to") << 1 << true;
}

// The order names a customer that has no record. The account number still prints, as it comes from
// the order. REG leaves both address cells empty, REGBOX fills the second from the order's own
// ship-to, and neither shows a message.
void TestOrderLayouts::missingCustomer() {
    QFETCH(int, layout);
    QFETCH(bool, shipToCell);
    f->addOrder("S1", {{"custno", "GONE"}});
    f->addOrderLines("S1", 1);
    const page::Document& d =
        run(layout == 0 ? regStyle() : regBoxStyle(), OrderFixture::orders("S1", "S1", false));
    QVERIFY(script->messages().isEmpty());
    const QStringList rows = drawnRows(d, 1);
    QVERIFY(hasRow(rows, u"BILL TO ( Acct # : GONE )|SHIP TO"_s));
    QVERIFY(!d.contains(1, u"Bayside Traders"));
    QCOMPARE(d.contains(1, u"Bayside Dock"), shipToCell);
}

// With allNew set, REGGENERIC picks orders by payflag and not by ordstatus: S1 is marked already
// and prints, while S3 with payflag 2 is left out and keeps its 0.
void TestOrderLayouts::genericAllNew() {
    f->addOrder("S1", {{"payflag", 0}, {"ordstatus", 1}});
    f->addOrder("S2", {{"payflag", 1}});
    f->addOrder("S3", {{"payflag", 2}});
    // The range is empty, so it is allNew alone that selects the orders.
    PrintWindow w = OrderFixture::orders("", "", false);
    w.allNew = true;
    printStandardOrders(f->context(w), regGenericStyle(), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    QVERIFY(f->sink.jobs()[0].document.contains(1, u"S1"));
    QVERIFY(f->sink.jobs()[1].document.contains(1, u"S2"));
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), 1);
    QCOMPARE(f->orderStatus("S3"), 0);
}

// The total has at least two digits before the point, so 5 prints as 05.00 and zero as 00.00; from
// a thousand on it is grouped. In the second row the line has a qbord of 0 and is not printed, so
// its 5.00 is not added.
void TestOrderLayouts::genericTotal_data() {
    QTest::addColumn<double>("extended");
    QTest::addColumn<double>("qbord");
    QTest::addColumn<QString>("total");
    QTest::newRow("five") << 5.0 << 1.0 << u"05.00"_s;
    QTest::newRow("nothing printed") << 5.0 << 0.0 << u"00.00"_s;
    QTest::newRow("grouped") << 1234.5 << 1.0 << u"1,234.50"_s;
}

void TestOrderLayouts::genericTotal() {
    QFETCH(double, extended);
    QFETCH(double, qbord);
    QFETCH(QString, total);
    f->addOrder("S1", {{"ordtype", 1}});
    f->addOrderLine("S1", 1, "P1", 1, {{"qbord", qbord}, {"extended", extended}});
    const page::Document& d = run(regGenericStyle(), OrderFixture::orders("S1", "S1", true));
    const QStringList rows = drawnRows(d, 1);
    renderOrderPages(d, u"reggeneric-"_s + QTest::currentDataTag());
    QVERIFY2(hasRow(rows, u"Total :|"_s + total), qPrintable(rows.join('\n')));
    QVERIFY(hasRow(rows, u"**REMARKS**|Call before delivery"_s));
    // The two-line headings may come back from the page as one text or as two, so either form of
    // the row is accepted.
    QVERIFY(hasRow(rows, u"PO. NO|TERMS|REP|SHIPPING|DATE|VIA|F.O.B|CANCEL|DATE"_s) ||
            hasRow(rows, u"PO. NO|TERMS|REP|SHIPPING DATE|VIA|F.O.B|CANCEL DATE"_s));
    QCOMPARE(rowsStarting(rows, u"P1|"_s).size(), qbord > 0 ? 1 : 0);
}

// REGGENERIC differs from REG in its frame: the page number stands without the time, and the foot
// with the total is drawn on the last page alone.
void TestOrderLayouts::genericPages() {
    f->addOrder("S1");
    f->addOrderLines("S1", 30);
    const page::Document& d = run(regGenericStyle(), OrderFixture::orders("S1", "S1", false));
    renderOrderPages(d, u"reggeneric-pages"_s);
    QCOMPARE(d.pageCount(), 2);
    for (int p = 1; p <= 2; ++p) {
        QVERIFY(d.contains(p, QStringLiteral("Page: %1/2").arg(p)));
        QVERIFY(d.contains(p, u"Harbor Supply Co"));
        // The clock is fixed at 14:05, so finding no such text means that no time is drawn.
        QVERIFY(!d.contains(p, u"14:05"));
    }
    // The foot on the last page only.
    QVERIFY(!d.contains(1, u"Total :"));
    QVERIFY(d.contains(2, u"Total :"));
    QVERIFY(hasRow(drawnRows(d, 1), u"IT001|Widget IT001 ****************| 1|10.00|10.00"_s));

    // The preview has the company block, not the page numbers.
    run(regGenericStyle(), OrderFixture::orders("S1", "S1", false), true);
    QVERIFY(f->preview.shown->contains(1, u"Harbor Supply Co"));
    QVERIFY(!f->preview.shown->contains(1, u"Page:"));
}

void TestOrderLayouts::genericMissingCustomer() {
    f->addOrder("S1", {{"custno", "GONE"}});
    f->addOrderLines("S1", 1);
    const page::Document& d = run(regGenericStyle(), OrderFixture::orders("S1", "S1", true));
    QVERIFY(script->messages().isEmpty());
    const QStringList rows = drawnRows(d, 1);
    QVERIFY(hasRow(rows, u"BILL TO ( Acct # : GONE )|SHIP TO"_s));
    // The ship-to starts the row because the billing cell beside it is empty.
    QVERIFY(rowsStarting(rows, u"Bayside Dock"_s).size() == 1);
}

// The grouped layout prints one document per order, with page number, packer's line and total on
// each page. An address line of "-" is printed as it is.
void TestOrderLayouts::groupedPages() {
    f->insert("customer", {{"uid", "C200"},
                           {"uname", "Gull Rock"},
                           {"address1", "1 Cliff Rd"},
                           {"address2", "-"},
                           {"city", "Newport"},
                           {"st", "OR"},
                           {"zip", "97365"},
                           {"country", "USA"}});
    const QVariantMap fields{{"custno", "C200"}, {"scountry", "USA"}};
    f->addOrder("S1", fields);
    f->addOrderLines("S1", 65);
    // A matrix line in this layout has no heading row: it prints its description, indented, and
    // the quantity, without item number or prices.
    f->addOrderLine("S1", 66, "A100", 2, {{"itype", "m"}, {"description", "TEE RED S"}});
    f->addOrder("S2", fields);
    f->addOrderLines("S2", 1);
    printStandardOrders(f->context(OrderFixture::orders("S1", "S2", false)), grpSalesOrderStyle(),
                        false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const page::Document& d = f->sink.jobs()[0].document;
    renderOrderPages(d, u"grp"_s);
    QCOMPARE(d.pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        const QStringList rows = drawnRows(d, p);
        QVERIFY(hasRow(rows, u"Sales Order"_s));
        QVERIFY(hasRow(rows, u"Page:          "_s));
        QVERIFY(hasRow(rows, QStringLiteral("%1/3").arg(p)));
        QVERIFY(hasRow(rows, u"PACKED BY "_s + QString(35, u'_')));
        QVERIFY(hasRow(rows, u"BILL TO|SHIP TO"_s));
        QVERIFY(hasRow(rows, u"TOTAL|1,239.50"_s));
    }
    QVERIFY(
        rowsStarting(drawnRows(d, 1), u"Gull Rock|1 Cliff Rd|-|Newport, OR, 97365|USA"_s).size() ==
        1);
    QVERIFY(hasRow(drawnRows(d, 1), u"IT001|Widget IT001| 1|10.00|10.00"_s));
    QVERIFY(hasRow(drawnRows(d, 3), u"     TEE RED S| 2"_s));
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), 1);
}

// The first row frees the file before the third attempt. In the second the number of attempts
// never passes 100, so the lock outlasts the run's retries.
void TestOrderLayouts::groupedMarkRetries_data() {
    QTest::addColumn<int>("lockedAttempts");
    QTest::addColumn<bool>("marked");
    QTest::newRow("locked twice, then freed") << 2 << true;
    QTest::newRow("locked longer") << 100 << false;
}

void TestOrderLayouts::groupedMarkRetries() {
    QFETCH(int, lockedAttempts);
    QFETCH(bool, marked);
    const QVariantMap fields{{"saddress2", "-"}};
    for (const char* no : {"S1", "S2", "S3"}) {
        f->addOrder(no, fields);
        f->addOrderLines(no, 1);
    }
    std::unique_ptr<Connection> other = f->db.connect();
    bool held = false;
    int attempts = 0;
    StandardOrderStyle style = grpSalesOrderStyle();
    // Called before each attempt to mark an order. One job in the sink means that S1 is printed
    // and S2 is next, so the other orders' attempts are neither counted nor blocked.
    style.beforeMarkAttempt = [&](int attempt) {
        if (f->sink.jobs().size() != 1)
            return;
        ++attempts;
        if (attempt == 1 && !held) {
            other->begin();
            other->execute("UPDATE so SET memo = 'editing' WHERE invno = 'S2'");
            held = true;
        }
        // With lockedAttempts 2, the first attempt takes the lock, the second meets it, and before
        // the third it is given back: 3 attempts, and the run goes on to S3.
        if (attempts > lockedAttempts && held) {
            other->rollback();
            held = false;
        }
    };
    printStandardOrders(f->context(OrderFixture::orders("S1", "S3", false)), style, false);
    // The lock may still be held when the run gave up. The flag keeps a second rollback from being
    // called without a transaction.
    if (held)
        other->rollback();
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), marked ? 1 : 0);
    QCOMPARE(f->orderStatus("S3"), marked ? 1 : 0);
    QCOMPARE(f->sink.jobs().size(), std::size_t(marked ? 3 : 1));
    if (marked) {
        QCOMPARE(attempts, 3);
        QVERIFY(script->messages().isEmpty());
    } else {
        // After six failed attempts the run ends with one message; S2 is neither marked nor
        // printed, and S3 is not reached.
        QCOMPARE(attempts, 6);
        const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.endsWith(
            u" Couldn't complete print job ! Please try again after few seconds ..."_s));
    }
}

void TestOrderLayouts::groupedRunKeepsPrintedMarks_data() {
    QTest::addColumn<bool>("offline");
    QTest::newRow("the printer goes offline at the fourth") << true;
    QTest::newRow("the fourth order is held elsewhere") << false;
}

// A grouped run that ends at its fourth order: the marks are committed together, none while
// the run goes; the three printed before stay marked, committed before the message is shown;
// the fourth and fifth stay new.
void TestOrderLayouts::groupedRunKeepsPrintedMarks() {
    QFETCH(bool, offline);
    const QStringList orders{"S1", "S2", "S3", "S4", "S5"};
    for (const QString& no : orders) {
        f->addOrder(no, {{"saddress2", "-"}});
        f->addOrderLines(no, 2);
    }
    // Keeps the usual number of marks in a batch but makes the second limit very large, so that a
    // slow test run does not commit halfway. The test can then expect 0 visible marks before each
    // print.
    const docrun::MarkBatchSize size({docrun::MarkBatch{}.marks, 3600 * 1000});
    const auto marked = [&] {
        return f->db.db().queryValue("SELECT COUNT(*) FROM so WHERE ordstatus = 1")->toInt();
    };
    QList<int> seenBeforePrint;  // marks another connection sees before each print
    f->sink.beforePrint = [&](int job) {
        seenBeforePrint << marked();
        // Jobs count from 0, so failing from 3 on hits the fourth order, S4.
        if (offline)
            f->sink.setFailing(job >= 3);
    };
    StandardOrderStyle style = grpSalesOrderStyle();
    std::unique_ptr<Connection> other = f->db.connect();
    bool held = false;
    if (!offline)
        style.beforeMarkAttempt = [&](int) {
            // Three jobs in the sink mean that the next mark is that of S4. The flag makes the
            // lock be taken once, although the attempts repeat.
            if (f->sink.jobs().size() == 3 && !held) {
                other->begin();
                other->execute("UPDATE so SET memo = 'editing' WHERE invno = 'S4'");
                held = true;
            }
        };
    QStringList messages;
    QList<int> seen;  // by another connection while the message is shown
    bool uncommitted = false;
    // Takes the text and looks at the database at the moment the message comes up. Whoever reads
    // the message may leave it open for long, so no transaction may be pending then and the marks
    // of S1 to S3 must already be visible to others.
    const docrun::MessageReceiver receiver([&](const QString& text) {
        messages << text;
        uncommitted = f->table->connection().inTransaction();
        for (const QString& no : orders)
            seen << f->orderStatus(no);
    });
    printStandardOrders(f->context(OrderFixture::orders("S1", "S5", true)), style, false);
    if (held)
        other->rollback();
    QCOMPARE(messages.size(), 1);
    if (offline)
        QCOMPARE(messages[0],
                 u"Sales Order S4: the document did not print and was not marked as printed."_s);
    else
        QVERIFY2(messages[0].endsWith(u" Couldn't complete print job ! Please try again after "
                                      u"few seconds ..."_s),
                 qPrintable(messages[0]));
    // The step before a mark attempt sees what is written committed: the batch alone shows.
    if (offline)
        QCOMPARE(seenBeforePrint, (QList<int>{0, 0, 0, 0}));
    QVERIFY(!uncommitted);
    QCOMPARE(seen, (QList<int>{1, 1, 1, 0, 0}));
    QCOMPARE(f->sink.jobs().size(), std::size_t(3));
    // Compares the names as text, so S1 to S3 expect 1 and S4 and S5 expect 0. For S4 that also
    // means no mark is left behind by a print that failed.
    for (const QString& no : orders)
        QCOMPARE(f->orderStatus(no), no < u"S4"_s ? 1 : 0);
    QVERIFY(!f->table->connection().inTransaction());
}

void TestOrderLayouts::groupedConfigRow_data() {
    QTest::addColumn<bool>("filled");
    QTest::newRow("empty") << false;
    QTest::newRow("filled") << true;
}

// A run of the grouped layout creates the config row if there is none, with today's date and trno
// 0, and leaves an existing row as it is. It does so for a preview too, which is what is run here.
void TestOrderLayouts::groupedConfigRow() {
    QFETCH(bool, filled);
    f->db.db().execute("DELETE FROM config");
    if (filled)
        f->insert("config", {{"trdate", QDate(2024, 1, 2)}, {"trno", 7}});
    f->addOrder("S1", {{"saddress2", "-"}});
    printStandardOrders(f->context(OrderFixture::orders("S1", "S1", false)), grpSalesOrderStyle(),
                        true);
    QCOMPARE(f->db.db().queryValue("SELECT COUNT(*) FROM config")->toInt(), 1);
    QCOMPARE(f->db.db().queryValue("SELECT trno FROM config")->toInt(), filled ? 7 : 0);
    QCOMPARE(
        QDate::fromString(f->db.db().queryValue("SELECT trdate FROM config")->toString().left(10),
                          Qt::ISODate),
        filled ? QDate(2024, 1, 2) : QDate(2024, 3, 10));
}

void TestOrderLayouts::oneDocumentLayouts_data() {
    QTest::addColumn<bool>("priced");
    QTest::addColumn<QString>("mRow");
    QTest::addColumn<QString>("plainRow");
    QTest::newRow("with prices") << true << u"     TEE RED S| 2"_s
                                 << u"IT001|Widget IT001| 1|10.00|10.00"_s;
    QTest::newRow("without prices")
        << false << u"TEE RED S| 2|_______|_______"_s << u"IT001|Widget IT001| 1|_______|_______"_s;
}

// These layouts put the orders of a range into one document, and the page number starts again with
// each order: the third page, the first of S2, says "Page: 1".
void TestOrderLayouts::oneDocumentLayouts() {
    QFETCH(bool, priced);
    QFETCH(QString, mRow);
    QFETCH(QString, plainRow);
    f->addOrder("S1");
    // Enough lines to carry S1 onto a second page in either layout, the one without prices taking
    // more rows to a page.
    f->addOrderLines("S1", priced ? 30 : 40);
    // Line number 99 puts the matrix line behind the others, and so on page two.
    f->addOrderLine("S1", 99, "A100", 2, {{"itype", "m"}, {"description", "TEE RED S"}});
    f->addOrder("S2");
    f->addOrderLines("S2", 1);
    const StandardOrderStyle style = priced ? soPricedStyle() : pickPlainStyle();
    const page::Document& d = run(style, OrderFixture::orders("S1", "S2", false));
    renderOrderPages(d, priced ? u"sopriced"_s : u"pickplain"_s);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QCOMPARE(d.pageCount(), 3);
    QVERIFY(hasRow(drawnRows(d, 1), u"Page: 1"_s));
    QVERIFY(hasRow(drawnRows(d, 2), u"Page: 2"_s));
    QVERIFY(hasRow(drawnRows(d, 3), u"Page: 1"_s));
    QVERIFY(d.contains(3, u"S2"));
    QVERIFY(hasRow(drawnRows(d, 1), plainRow));
    QVERIFY2(hasRow(drawnRows(d, 2), mRow), qPrintable(drawnRows(d, 2).join('\n')));
    QVERIFY(hasRow(drawnRows(d, 1), priced ? u"Sales Order"_s : u"PICKING SHEET"_s));
    QCOMPARE(d.contains(1, u"Sub Total"), priced);
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), 1);
}

void TestOrderLayouts::oneDocumentPreviewMarks_data() {
    QTest::addColumn<bool>("priced");
    QTest::newRow("with prices") << true;
    QTest::newRow("without prices") << false;
}

// Unlike REG, these layouts set the marks on a preview as well, and show both orders of the range
// in it.
void TestOrderLayouts::oneDocumentPreviewMarks() {
    QFETCH(bool, priced);
    f->addOrder("S1");
    f->addOrderLines("S1", 1);
    f->addOrder("S2");
    f->addOrderLines("S2", 1);
    const page::Document& d = run(priced ? soPricedStyle() : pickPlainStyle(),
                                  OrderFixture::orders("S1", "S2", true), true);
    QCOMPARE(d.pageCount(), 2);
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), 1);
    QVERIFY(f->sink.jobs().empty());
}

// The range comes from the arguments if they are given, and from the two boxes, here R2 and R3, if
// they are empty.
void TestOrderLayouts::remoteOrderCopies_data() {
    QTest::addColumn<int>("layout");  // 0 GRP, 1 REGGENERIC, 2 with prices, 3 without
    QTest::addColumn<QString>("fromArg");
    QTest::addColumn<QString>("toArg");
    QTest::addColumn<QStringList>("printed");
    const QStringList layouts{"GRP", "REGGENERIC", "with prices", "without prices"};
    for (int l = 0; l < 4; ++l) {
        QTest::newRow(qPrintable(layouts[l] + u": empty arguments take the boxes"_s))
            << l << QString() << QString() << QStringList{"R2", "R3"};
        QTest::newRow(qPrintable(layouts[l] + u": arguments given"_s))
            << l << u"R1"_s << u"R1"_s << QStringList{"R1"};
    }
}

void TestOrderLayouts::remoteOrderCopies() {
    QFETCH(int, layout);
    QFETCH(QString, fromArg);
    QFETCH(QString, toArg);
    QFETCH(QStringList, printed);
    // The remote program's own database, not the print program's.
    OrderFixture remote;
    for (const char* no : {"R1", "R2", "R3"}) {
        remote.addOrder(no);
        remote.addOrderLines(no, 1);
    }
    const StandardOrderStyle styles[] = {grpSalesOrderStyle(), regGenericStyle(), soPricedStyle(),
                                         pickPlainStyle()};
    // Named variables, because the call writes back to them: empty arguments hold the range from
    // the boxes afterwards, and given ones stay unchanged.
    QString from = fromArg;
    QString to = toArg;
    printRemoteOrders(remote.context(OrderFixture::orders("", "", false)), styles[layout], false,
                      {from, to, u"R2"_s, u"R3"_s, u"REMOTE ORDER"_s});
    QCOMPARE(from, fromArg.isEmpty() ? u"R2"_s : fromArg);
    QCOMPARE(to, toArg.isEmpty() ? u"R3"_s : toArg);
    QVERIFY(script->messages().isEmpty());
    QStringList found;
    for (const auto& job : remote.sink.jobs())
        for (int p = 1; p <= job.document.pageCount(); ++p) {
            QVERIFY(hasRow(drawnRows(job.document, p), u"REMOTE ORDER"_s));
            // Looks for each number on each page, because the layouts make either one job per
            // order or a single job for the range.
            for (const QString& no : {u"R1"_s, u"R2"_s, u"R3"_s})
                if (job.document.contains(p, no) && !found.contains(no))
                    found << no;
        }
    QCOMPARE(found, printed);
    for (const QString& no : printed)
        QCOMPARE(remote.orderStatus(no), 1);
    // The fixture of the print program must see no job: everything goes through the context that
    // was passed in.
    QVERIFY(f->sink.jobs().empty());
}

void TestOrderLayouts::nullFields_data() {
    QTest::addColumn<int>("layout");  // 0 REG, 1 REGBOX
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("fails");
    QTest::newRow("REG: a Null text prints empty") << 0 << "so"
                                                   << "custpo" << false;
    QTest::newRow("REGBOX: a Null text prints empty") << 1 << "so"
                                                      << "custpo" << false;
    QTest::newRow("REG: a Null quantity counts as empty") << 0 << "sodetail"
                                                          << "qord" << false;
    QTest::newRow("REGBOX: a Null quantity ends the run") << 1 << "sodetail"
                                                          << "qord" << true;
}

void TestOrderLayouts::nullFields() {
    QFETCH(int, layout);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, fails);
    f->addOrder("S1");
    f->addOrderLines("S1", 1);
    f->addOrder("S2");
    f->addOrderLines("S2", 1);
    // Table and column names cannot be bound as parameters, so they are set into the text; they
    // come from the data rows above. Only S2 gets the Null, so S1 shows that an order printed
    // before the failure keeps its mark.
    f->db.db().execute(
        QStringLiteral("UPDATE %1 SET %2 = NULL WHERE invno = 'S2'").arg(table, column));
    printStandardOrders(f->context(OrderFixture::orders("S1", "S2", true)),
                        layout == 0 ? regStyle() : regBoxStyle(), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(fails ? 1 : 2));
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), fails ? 0 : 1);
    const QList<Dialogs::Call> boxes = script->calls(Dialogs::CallKind::Message);
    QCOMPARE(boxes.size(), fails ? 1 : 0);
    if (fails)
        QVERIFY2(boxes[0].text.startsWith(u"Error occured! Error Msg: "_s),
                 qPrintable(boxes[0].text));
}

void TestOrderLayouts::rangeOfOrders_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("REG") << 0;
    QTest::newRow("REGBOX") << 1;
    QTest::newRow("REGLOT") << 2;
}

// A range of orders of 30 lines prints one document per order.
void TestOrderLayouts::rangeOfOrders() {
    QFETCH(int, layout);
    // One transaction for the 600 order lines and the items, instead of a commit for each insert.
    // It is committed before the run, which has marks of its own to write.
    f->db.db().begin();
    for (int o = 1; o <= 20; ++o) {
        // Padded to four digits, so the numbers sort as text in the same order as they count and
        // the range B0001 to B0020 takes in all twenty.
        const QString no = QStringLiteral("B%1").arg(o, 4, 10, QChar('0'));
        f->addOrder(no);
        for (int i = 1; i <= 30; ++i)
            f->addOrderLine(no, i, QStringLiteral("IT%1").arg(i, 3, 10, QChar('0')), 1);
    }
    // REGLOT prints just the lines whose item has a record here, so each of the thirty items needs
    // one.
    for (int i = 1; i <= 30; ++i)
        f->addItem(QStringLiteral("IT%1").arg(i, 3, 10, QChar('0')), "L1");
    f->db.db().commit();
    const StandardOrderStyle style = layout == 0   ? regStyle()
                                     : layout == 1 ? regBoxStyle()
                                                   : regLotStyle();
    printStandardOrders(f->context(OrderFixture::orders("B0001", "B0020", true)), style, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(20));
}

// Expands to main(), which runs the slots declared in the class. The class is defined in a .cpp,
// so its moc output has to be included at the end.
QTEST_MAIN(TestOrderLayouts)
void TestOrderLayouts::markedTexts_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("picking");
    QTest::addColumn<QString>("text");
    const QString text = QStringLiteral("A|B;C");
    QTest::newRow("REG picking") << 0 << true << text;
    QTest::newRow("REG order") << 0 << false << text;
    QTest::newRow("REGBOX") << 1 << true << text;
    QTest::newRow("REGLOT") << 2 << true << text;
    QTest::newRow("REGGENERIC") << 3 << true << text;
    QTest::newRow("GRP") << 4 << true << text;
    QTest::newRow("SOPRICED") << 5 << true << text;
    QTest::newRow("PICKPLAIN") << 6 << true << text;
    QTest::newRow("REG, semicolon only") << 0 << true << QStringLiteral("A;B");
}

// A "|" or ";" in the customer's name, the PO number, a description and a lot stays in its
// cell.
void TestOrderLayouts::markedTexts() {
    QFETCH(int, style);
    QFETCH(bool, picking);
    QFETCH(QString, text);
    const StandardOrderStyle styles[] = {regStyle(),        regBoxStyle(),        regLotStyle(),
                                         regGenericStyle(), grpSalesOrderStyle(), soPricedStyle(),
                                         pickPlainStyle()};
    f->db.db().execute("UPDATE customer SET uname = ? WHERE uid = 'C100'", {text});
    f->addOrder("S1", {{"custpo", text}});
    f->addOrderLine("S1", 1, "A1", 2, {{"description", text}});
    f->addItem("A1", text);
    const page::Document& d = run(styles[style], OrderFixture::orders("S1", "S1", picking));
    // Reads the single texts of the page rather than drawnRows: there the cells are joined with
    // "|", and a "|" inside a cell could not be told from a border between two.
    const QStringList t = memopages::texts(d, 1);
    // Texts that a leader runs out stand with it in one run.
    const auto cells = [&](const QString& s) {
        // Accepts the text alone or followed by a blank, as in "A|B;C ****". A text that was cut
        // at the mark, such as "A", does not count.
        return int(std::count_if(t.begin(), t.end(), [&](const QString& r) {
            return r == s || r.startsWith(s + u' ');
        }));
    };
    // The three are the customer's name, the PO number and the description.
    const int expected = style == 2 ? 4 : 3;  // REGLOT shows the lot
    QVERIFY2(cells(text) == expected, qPrintable(t.join('/')));
}

#include "tst_orderlayouts.moc"
