/*
 * Prints orders as pro-forma invoices and picking sheets into a recording sink, then checks texts,
 * positions and order status on the recorded pages. Each test fills the database through
 * OrderFixture, prints, and reads the documents from f->sink or f->preview. The print() helper
 * serves tests that look at the first job only; tests with several orders, a preview or the second
 * variant call printProforma() themselves. init() fixes the clock, because the date and time are
 * part of the expected page texts.
 */
#include <QTest>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "docprint/sopickprint/layouts/Proforma.h"
#include "tests/docprint/OrderFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// Returns -1 when the text is missing, which no expected position equals. In a "greater than"
// check a missing right-hand text would pass, so its position has to be verified first.
int topOf(const page::Document& d, int pageNo, const QString& text) {
    const std::optional<page::TextRun> r = firstRun(d, pageNo, text);
    return r ? r->box.top() : -1;
}

// Whether the page has a horizontal rule at y.
bool ruleAt(const page::Document& d, int pageNo, int y) {
    // Only a line running exactly from x 720 to x 11520 (12240 - 720) counts; a shorter rule at
    // the same height is passed over.
    for (const page::Op& op : d.page(pageNo).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what))
            if (l->from.y() == y && l->to.y() == y && l->from.x() == 720 &&
                l->to.x() == 12240 - 720)
                return true;
    return false;
}

}  // namespace

class TestProforma : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void headerOnEveryPage_data();
    void headerOnEveryPage();
    void remarksAndTotals_data();
    void remarksAndTotals();
    void discountLabel_data();
    void discountLabel();
    void backOrderLines();
    void stagedOrders_data();
    void stagedOrders();
    void repAndTerms();
    void addresses_data();
    void addresses();
    void previewMarksNothing();
    void secondProForma();

private:
    // The reference points into the fixture's sink, so it must not be used after f->sink.clear()
    // or after cleanup().
    const page::Document& print(const PrintWindow& window,
                                const ProformaDescriptor& d = impProforma(),
                                bool serverAgent = false);

    std::unique_ptr<OrderFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestProforma::init() {
    // Gives the "03/15/04" and "14:05" that the header checks look for.
    Clock::setForTesting(QDateTime(QDate(2004, 3, 15), QTime(14, 5)));
    f = std::make_unique<OrderFixture>();
    // These two rows let repAndTerms() tell a code that has a name from one that has none: JD
    // becomes John Doe and NET30 becomes Net 30.
    f->insert("employee", {{"uid", "JD"}, {"uname", "John Doe"}});
    f->insert("terms", {{"uid", "NET30"}, {"uname", "Net 30"}});
    script = std::make_unique<Dialogs::Script>();
    script->acknowledgeOkBoxes();
}

void TestProforma::cleanup() {
    script.reset();
    f.reset();
    // The clock setting is static and would otherwise outlast the fixture.
    Clock::setForTesting(std::nullopt);
}

const page::Document& TestProforma::print(const PrintWindow& window, const ProformaDescriptor& d,
                                          bool serverAgent) {
    // Fills the unit of measure in sodetail only. Lines already moved to sodetailserver are not
    // reached, and tests that bypass this helper have to set um themselves.
    f->db.db().execute("UPDATE sodetail SET um = 'EA' WHERE um IS NULL");
    printProforma(f->context(window), d, false, serverAgent);
    // qFail() records the failure but does not leave the calling test, so a valid reference is
    // still needed; being static, the empty document outlives this call.
    static page::Document empty;
    if (f->sink.jobs().empty()) {
        QTest::qFail("nothing printed", __FILE__, __LINE__);
        return empty;
    }
    return f->sink.jobs().front().document;
}

// Both kinds share the header and differ in the title and its size, 20 points against 12.
void TestProforma::headerOnEveryPage_data() {
    QTest::addColumn<bool>("picking");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("points");
    QTest::newRow("sales order") << false << "PROFORMA INVOICE" << 20.0;
    QTest::newRow("picking sheet") << true << "PICKING SHEET" << 12.0;
}

void TestProforma::headerOnEveryPage() {
    QFETCH(bool, picking);
    QFETCH(QString, title);
    QFETCH(double, points);
    f->addOrder("S1");
    f->addOrderLines("S1", 80);
    const page::Document& d = print(OrderFixture::orders("S1", "S1", picking));
    // Rendered ahead of the checks, since a failing QCOMPARE returns from the test at once.
    renderOrderPages(d, QStringLiteral("proforma-%1").arg(picking ? "picking" : "order"));
    QCOMPARE(d.pageCount(), 3);
    // The header has to repeat in full on all three pages, with the page number counted against
    // the total, as in "Page: 2/3".
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(d.contains(n, u"Harbor Supply Co"_s));
        const std::optional<page::TextRun> t = firstRun(d, n, title);
        QVERIFY(t);
        QCOMPARE(t->font.size, points);
        QVERIFY(d.contains(n, u"DATE   :"_s));
        QVERIFY(d.contains(n, u"03/15/04"_s));
        QVERIFY(d.contains(n, u"PO-9"_s));
        QVERIFY(ruleAt(d, n, 4608));
        QVERIFY(d.contains(n, QStringLiteral("03/15/04  14:05  Page: %1/3").arg(n)));
        QCOMPARE(topOf(d, n, QStringLiteral("03/15/04  14:05  Page: %1/3").arg(n)), 720);
    }
    // The body starts 100 under the top margin on the first page, at the margin after it.
    QCOMPARE(topOf(d, 1, u"IT001"_s), 6148);
    // The totals belong to the last page; the first must not carry even their label.
    QVERIFY(d.contains(3, u"SUB TOTAL        :"_s));
    QVERIFY(!d.contains(1, u"SUB TOTAL        :"_s));
}

// The last row is long enough to push the totals onto a second page, while the first two show that
// a blank or Null remark still gets the remarks heading.
void TestProforma::remarksAndTotals_data() {
    QTest::addColumn<QVariant>("remark");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::newRow("blank remark") << QVariant("   ") << 1 << 1;
    QTest::newRow("Null remark") << QVariant() << 1 << 1;
    QTest::newRow("remarks ending below 14050") << QVariant("Call first") << 30 << 2;
}

void TestProforma::remarksAndTotals() {
    QFETCH(QVariant, remark);
    QFETCH(int, lines);
    QFETCH(int, pages);
    f->addOrder("S1", {{"remark", remark}});
    f->addOrderLines("S1", lines);
    const page::Document& d = print(OrderFixture::orders("S1", "S1", false));
    QCOMPARE(d.pageCount(), pages);
    QVERIFY(d.contains(1, u"** REMARKS **"_s));
    // The totals stand at a fixed height, 14050, on the last page however far down the lines
    // reach. The amounts are the same for 1 line and for 30, so they do not follow the number of
    // lines.
    const std::optional<page::TextRun> sub = firstRun(d, pages, u"SUB TOTAL        :"_s);
    QVERIFY(sub);
    QCOMPARE(sub->box.top(), 14050);
    QVERIFY(drawnRows(d, pages).contains(u"SUB TOTAL        :|1,234.50"_s));
    QVERIFY(drawnRows(d, pages).contains(u"TOTAL            :|1,239.50"_s));
}

// Zero and Null differ: zero prints as ".00" without a leading digit, while Null leaves the
// brackets blank and moves the colon.
void TestProforma::discountLabel_data() {
    QTest::addColumn<QVariant>("percent");
    QTest::addColumn<QString>("label");
    QTest::newRow("5") << QVariant(5) << "DISCOUNT (5.00)%:";
    QTest::newRow("0") << QVariant(0) << "DISCOUNT (.00)%:";
    QTest::newRow("Null") << QVariant() << "DISCOUNT (  )%   :";
}

void TestProforma::discountLabel() {
    QFETCH(QVariant, percent);
    QFETCH(QString, label);
    // The label is checked on its own first and then on the page, so a failure shows whether the
    // text or the drawing is wrong. The discount amount beside it stays 5.00 whatever the
    // percentage, also for Null.
    QCOMPARE(ProformaLayout::discountLabel(percent), label);
    f->addOrder("S1", {{"tdcpercent", percent}});
    f->addOrderLines("S1", 1);
    const page::Document& d = print(OrderFixture::orders("S1", "S1", false));
    QVERIFY(drawnRows(d, 1).contains(label + u"|5.00"_s));
}

// On a picking sheet for an order with ordtype 1 the quantity comes from qbord: A1 prints 2 and
// not 3, and A2 with nothing on back order is left out.
void TestProforma::backOrderLines() {
    f->addOrder("S1", {{"ordtype", 1}});
    f->addOrderLine("S1", 1, "A1", 3, {{"qbord", 2}});
    f->addOrderLine("S1", 2, "A2", 3, {{"qbord", 0}});
    const page::Document& d = print(OrderFixture::orders("S1", "S1", true));
    QVERIFY(drawnRows(d, 1).contains(u"A1|Widget A1 | 2|_______|_______"_s));
    QVERIFY(!d.contains(1, u"A2"_s));
}

void TestProforma::stagedOrders_data() {
    QTest::addColumn<bool>("allNew");
    QTest::newRow("range") << false;
    QTest::newRow("All New Sales Orders") << true;
}

void TestProforma::stagedOrders() {
    QFETCH(bool, allNew);
    f->addOrder("S1", {{"custpo", "STAGED-PO"}});
    // Moves S1 from so to soserver by copying whole rows, which needs both tables to have the same
    // columns in the same order. T9 is added after the move, so the following update marks T9
    // alone and leaves S1 new.
    f->db.db().execute("INSERT INTO soserver SELECT * FROM so");
    f->db.db().execute("DELETE FROM so");
    f->addOrder("T9");
    f->db.db().execute("UPDATE so SET ordstatus = 1");
    // The unit is given here because the line leaves sodetail before print() fills the empty ones.
    f->addOrderLine("S1", 1, "ST1", 4, {{"um", "EA"}});
    f->db.db().execute("INSERT INTO sodetailserver SELECT * FROM sodetail");
    f->db.db().execute("DELETE FROM sodetail");
    PrintWindow w = OrderFixture::orders("S1", "S1", false);
    w.allNew = allNew;
    // With the server agent flag set, S1 is found among the staged orders both by range and by
    // "All New", and its printed mark goes to soserver.
    const page::Document& d = print(w, impProforma(), true);
    QVERIFY(d.contains(1, u"STAGED-PO"_s));
    QVERIFY(d.contains(1, u"ST1"_s));
    QCOMPARE(
        f->db.db().queryValue("SELECT ordstatus FROM soserver WHERE invno = ?", {"S1"})->toInt(),
        1);

    // The second pro-forma never turns to the staged orders.
    f->sink.clear();
    // Clearing the sink ended the life of d. The same window now finds nothing: S1 is not in so,
    // and T9 is neither in the range nor new.
    printProforma(f->context(w), proFormaVariant(), false, true);
    QVERIFY(f->sink.jobs().empty());
}

void TestProforma::repAndTerms() {
    f->addOrder("S1");
    // XX has no employee row and COD no terms row. The unknown salesman leaves no cell in the
    // printed row, while the unknown terms print as their code.
    f->addOrder("S2", {{"salesman", "XX"}, {"terms", "COD"}});
    printProforma(f->context(OrderFixture::orders("S1", "S2", false)), impProforma(), false, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    QVERIFY(drawnRows(f->sink.jobs()[0].document, 1)
                .contains(u"S1|02/28/24|UPS|John Doe|Net 30|ORIGIN"_s));
    QVERIFY(drawnRows(f->sink.jobs()[1].document, 1).contains(u"S2|02/28/24|UPS|COD|ORIGIN"_s));
    QCOMPARE(f->orderStatus("S1"), 1);
    QCOMPARE(f->orderStatus("S2"), 1);
}

// An empty shipTo means that only the billing address is expected. " None" and " Same As Bill To"
// start with a space, which is part of the stored value. The comma in the city line also depends
// on the case: "Astoria, OR 97103" in general, but "Astoria OR, 97103" without a name and with a
// second address line.
void TestProforma::addresses_data() {
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("address2");
    QTest::addColumn<QString>("shipTo");
    QTest::newRow("named") << QVariant("Bayside Dock") << QVariant("Gate 3")
                           << "Bayside Dock|7 Quay St|Gate 3|Astoria, OR 97103";
    QTest::newRow("no name, second line")
        << QVariant() << QVariant("Gate 3") << "7 Quay St|Gate 3|Astoria OR, 97103";
    QTest::newRow("no name") << QVariant() << QVariant() << "7 Quay St|Astoria, OR 97103";
    QTest::newRow("None") << QVariant(" None") << QVariant("Gate 3") << "";
    QTest::newRow("Same As Bill To") << QVariant(" Same As Bill To") << QVariant()
                                     << "Bayside Traders|5 Pier Road|Suite 2|Salem, OR 97301";
}

void TestProforma::addresses() {
    QFETCH(QVariant, name);
    QFETCH(QVariant, address2);
    QFETCH(QString, shipTo);
    f->addOrder("S1", {{"sadressname", name}, {"saddress2", address2}});
    const page::Document& d = print(OrderFixture::orders("S1", "S1", false));
    const QString billTo =
        u"Bayside Traders|5 Pier Road|Suite 2|Salem, OR 97301|TEL:503-555-0199|ATTN :Dana Lee"_s;
    // Both addresses are expected joined as one row, billing cells first, so a shipping cell in
    // the wrong place fails too.
    QVERIFY(drawnRows(d, 1).contains(shipTo.isEmpty() ? billTo : billTo + u'|' + shipTo));
}

void TestProforma::previewMarksNothing() {
    f->addOrder("S1");
    f->addOrder("S2");
    // The third argument asks for a preview: one window is shown, its first page holds S1 without
    // S2, no job is made, and S1 stays unprinted.
    printProforma(f->context(OrderFixture::orders("S1", "S2", false)), impProforma(), true, false);
    QCOMPARE(f->preview.shows, 1);
    QVERIFY(f->preview.shown->contains(1, u"S1"_s));
    QVERIFY(!f->preview.shown->contains(1, u"S2"_s));
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(f->orderStatus("S1"), 0);
}

void TestProforma::secondProForma() {
    IniFile::write(f->configPath(), "PICKINGSHEET", "EMail", "orders@harbor.example");
    f->addOrder("S1", {{"ordtype", 1}});
    // autonum order differs from linenum order.
    f->addOrderLine("S1", 2, "B2", 1, {{"autonum", "S1-0001"}, {"qbord", 0}});
    f->addOrderLine("S1", 1, "A1", 1, {{"autonum", "S1-0002"}, {"qbord", 3}});
    f->addOrder("S2");
    f->addOrderLine("S2", 1, "C1", 1);
    // This test does not go through print(), which shows only the first job, so the units are
    // filled here.
    f->db.db().execute("UPDATE sodetail SET um = 'EA'");
    printProforma(f->context(OrderFixture::orders("S1", "S2", false)), proFormaVariant(), false,
                  false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const page::Document& d = f->sink.jobs()[0].document;
    renderOrderPages(d, u"proforma-variant"_s);
    // B2 has the higher line number but the lower autonum and comes first, so this variant sorts
    // by autonum. Its body starts at 6048, 100 above the first page of the other pro-forma.
    QCOMPARE(topOf(d, 1, u"B2"_s), 6048);
    QVERIFY(topOf(d, 1, u"A1"_s) > topOf(d, 1, u"B2"_s));
    // Although the order has ordtype 1, a line with qbord 0 is still printed here, with 0 as its
    // quantity; the picking sheet in backOrderLines() drops such a line.
    QVERIFY(drawnRows(d, 1).contains(u"B2|Widget B2| 0|EA|10.00|10.00"_s));
    QVERIFY(d.contains(1, u"Page : 1/1  "_s));
    QVERIFY(d.contains(1, u"E-Mail : orders@harbor.example"_s));
    const std::optional<page::TextRun> t = firstRun(d, 1, u"PRO-FORMA INVOICE"_s);
    QVERIFY(t);
    QCOMPARE(t->font.size, 12.0);
    QVERIFY(ruleAt(d, 1, 4608));
    // The next order starts where the first did.
    QCOMPARE(topOf(f->sink.jobs()[1].document, 1, u"C1"_s), 6048);
}

QTEST_MAIN(TestProforma)
#include "tst_proforma.moc"
