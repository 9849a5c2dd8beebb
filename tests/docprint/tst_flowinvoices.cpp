/*
 * Prints sales invoices with OsbLine1BarNoSort, and in one set-up case with RegLinePastDue, and
 * checks the documents that reach the sink or the preview. A test adds invoices, lines and
 * payments through the fixture, sets the options of a PrintWindow and calls print; printed then
 * gives the document of one job. Many checks compare positions, in units of 1440 to the inch on a
 * sheet 15840 high, with the body of OsbLine1BarNoSort between 6048 and 13896. The later tests
 * follow a run over several invoices: the order of its jobs, the ordstatus marks and where it
 * stops on an error.
 */
#include <QTest>

#include "docprint/common/DocumentRun.h"
#include "docprint/common/FlowOverlayRun.h"
#include "docprint/soinvprint/layouts/OsbLine1BarNoSort.h"
#include "docprint/soinvprint/layouts/RegLinePastDue.h"
#include "tests/docprint/PageRender.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/docprint/TotalsBlock.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// The lines per page of OSBLINE1BARNOSORT's body (6048 down to 15840 - 1944).
constexpr int kLinesPerPage = 34;

// A missing text gives -1, which no position on the sheet equals, so a comparison with 6048 or a
// test for more than 0 fails.
int topOf(const page::Document& d, int pageNo, const QString& text) {
    const std::optional<page::TextRun> r = firstRun(d, pageNo, text);
    return r ? r->box.top() : -1;
}

// The texts of the row whose top is that of the run with the text.
QStringList rowOf(const page::Document& d, int pageNo, const QString& text) {
    const int top = topOf(d, pageNo, text);
    QStringList out;
    // Tops less than 20 apart count as one row: with a top of 4700, runs from 4681 to 4719 belong
    // to it.
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (qAbs(r.box.top() - top) < 20)
            out << r.text;
    return out;
}

// The frame's texts of a page: everything above the body and in the foot band.
QStringList frameTexts(const page::Document& d, int pageNo) {
    // The body ends at 13896 and the foot is taken from 13968 on. The texts keep the order of
    // textRuns, on which the comparison of the page heads relies.
    QStringList out;
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.box.top() < 6048 || r.box.top() >= 15840 - 1872)
            out << r.text;
    return out;
}

// A printer that counts the copies and pages it takes and keeps nothing.
class CountingSink : public page::PrintSink {
public:
    // Returning true reports each document as printed, so the run carries on to the next invoice.
    bool print(const page::Document& d, const page::PrintRequest&) override {
        ++calls;
        pages += d.pageCount();
        return true;
    }
    int calls = 0;
    int pages = 0;
};

}  // namespace

class TestFlowInvoices : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setUp_data();
    void setUp();
    void linesFlowOverThreePages();
    void labels_data();
    void labels();
    void balanceDueAfterAnAccountLine_data();
    void balanceDueAfterAnAccountLine();
    void creditsThenPayments();
    void totalsAddUp_data();
    void totalsAddUp();
    void closingMessage_data();
    void closingMessage();
    void informationBarZeros();
    void frameRulesClearOfTheTexts();
    void addresses_data();
    void addresses();
    void previewShowsTheFirstOnly();
    void copiesAreSinkCalls();
    void allNewTwice();
    void lockedRowEndsTheRun();
    void nullQuantityEndsTheRun();
    void previewOfPackingListsOnly();
    void packingListAfterEachInvoice();
    void shortAndLongInvoices();

private:
    void print(const PrintWindow& window, bool preview = false);
    const page::Document& printed(int job = 0);

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

// Message boxes are acknowledged in every test, and the error tests read them back from the
// script. The telephone and contact given to customer ACME are what addresses expects in the
// bill-to block.
void TestFlowInvoices::init() {
    f = std::make_unique<PrintFixture>();
    f->db.db().execute("UPDATE customer SET tel = ?, contact = ? WHERE uid = ?",
                       {"217-555-0111", "Pat Reed", "ACME"});
    script = std::make_unique<Dialogs::Script>();
    script->acknowledgeOkBoxes();
}

void TestFlowInvoices::cleanup() {
    script.reset();
    f.reset();
}

void TestFlowInvoices::print(const PrintWindow& window, bool preview) {
    printOsbLine1BarNoSort(f->context(window), preview);
}

// Jobs count from 0, and each copy is a job of its own. Without such a job the test is marked as
// failed and a shared empty document is returned, so the caller still has something to refer to.
// Otherwise the reference points into the sink's jobs: use it before the sink is cleared.
const page::Document& TestFlowInvoices::printed(int job) {
    static page::Document empty;
    if (int(f->sink.jobs().size()) <= job) {
        QTest::qFail("not printed", __FILE__, __LINE__);
        return empty;
    }
    return f->sink.jobs()[std::size_t(job)].document;
}

void TestFlowInvoices::setUp_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("physicalPage");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QString>("font");
    QTest::newRow("OSBLINE1BARNOSORT") << "OSB" << true << 720 << 6048 << 1944 << "Courier New";
    // PhysicalPage and the side margins are not set: the kit's letter set-up stands.
    QTest::newRow("REGLINEPASTDUE") << "REG" << true << 720 << 5040 << 2376 << "Arial";
}

void TestFlowInvoices::setUp() {
    QFETCH(QString, style);
    QFETCH(bool, physicalPage);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QString, font);
    // The first branch is converted to a pointer to the base by hand. The conditional operator
    // needs a common type, and unique pointers to the two layouts do not convert to each other.
    const std::unique_ptr<flow::Layout> layout =
        style == u"OSB" ? std::unique_ptr<flow::Layout>(std::make_unique<OsbLine1BarNoSort>())
                        : std::make_unique<RegLinePastDue>();
    const flow::Setup s = layout->setup();
    // The set-up is applied to a bare writer first, so its values are checked apart from any
    // printing.
    page::PageWriter w;
    flow::applySetup(w, u"Test Printer"_s, s);
    QCOMPARE(w.physicalPage(), physicalPage);
    QCOMPARE(w.marginLeft(), left);
    // The column left serves both sides, as the two margins are equal.
    QCOMPARE(w.marginRight(), left);
    QCOMPARE(w.marginTop(), top);
    QCOMPARE(w.marginBottom(), bottom);
    QCOMPARE(s.fontName, font);
    QCOMPARE(w.device(), u"Test Printer"_s);

    // The body's first row stands at the top margin, in the set-up's font.
    f->addInvoice("10001");
    f->addLine("10001", 1, "FIRST", 2);
    const LayoutContext ctx = f->context(PrintFixture::range("10001", "10001"));
    if (style == u"OSB")
        printOsbLine1BarNoSort(ctx, false);
    else
        printRegLinePastDue(ctx, false);
    const std::optional<page::TextRun> first = firstRun(printed(), 1, u"FIRST"_s);
    QVERIFY(first);
    // The row may start up to 399 below the margin: from 6048 to 6447 for OSB, from 5040 to 5439
    // for REG.
    QVERIFY2(first->box.top() >= top && first->box.top() < top + 400,
             qPrintable(QString::number(first->box.top())));
    QCOMPARE(first->font.name, font);
}

void TestFlowInvoices::linesFlowOverThreePages() {
    f->addInvoice("10001", {{"remark", "Leave at the back door"}});
    // 2 * 34 + 20 = 88 lines: 34 on each of the first two pages and 20 on the third. Page 2
    // therefore starts with IT035 and page 3 with IT069.
    f->addLines("10001", 2 * kLinesPerPage + 20);
    print(PrintFixture::range("10001", "10001"));
    const page::Document& d = printed();
    renderPages(d, u"osbline1barnosort"_s);
    QCOMPARE(d.pageCount(), 3);
    // The rows start at 6048 and go on at the top margin of the next pages by themselves.
    QCOMPARE(topOf(d, 1, u"IT001"_s), 6048);
    QCOMPARE(topOf(d, 2, QStringLiteral("IT%1").arg(kLinesPerPage + 1, 3, 10, QChar('0'))), 6048);
    QCOMPARE(topOf(d, 3, QStringLiteral("IT%1").arg(2 * kLinesPerPage + 1, 3, 10, QChar('0'))),
             6048);

    for (int n = 1; n <= 3; ++n) {
        QVERIFY2(d.contains(n, QStringLiteral("Page : %1/3  ").arg(n)),
                 qPrintable(QString::number(n)));
        // The foot depends on the page: all but the last say CONTINUE, and the last has the totals
        // and the remark instead.
        QCOMPARE(d.contains(n, u" CONTINUE .. "_s), n < 3);
        QCOMPARE(d.contains(n, u"SUB TOTAL           :"_s), n == 3);
        QCOMPARE(d.contains(n, u"Leave at the back door"_s), n == 3);
    }
    // The frames are the same but for the page number and the foot.
    const auto head = [&](int n) {
        QStringList t = frameTexts(d, n);
        t.removeAll(QStringLiteral("Page : %1/3  ").arg(n));
        // Drops texts from the end until the bare TOTAL is last, which cuts off the foot. The
        // foot's own total label is no match, being filled with blanks up to a colon.
        while (t.size() > 0 && t.last() != u"TOTAL"_s)
            t.removeLast();
        return t;
    };
    // These two checks give the comparison its worth: without a TOTAL each page would be stripped
    // to an empty list, and empty lists are equal.
    QVERIFY(head(1).contains(u"Harbor Supply Co"_s));
    QVERIFY(head(1).contains(u"TERMS"_s));
    QCOMPARE(head(2), head(1));
    QCOMPARE(head(3), head(1));
}

// Each label has 20 characters and a colon. DISCOUNT (5.00)% has 16 and gets 4 blanks; DISCOUNT (
// )% has 14 and gets 6. A percent that is null or not a number leaves the brackets blank.
void TestFlowInvoices::labels_data() {
    QTest::addColumn<QVariant>("percent");
    QTest::addColumn<QString>("label");
    QTest::newRow("5") << QVariant(5) << "DISCOUNT (5.00)%    :";
    QTest::newRow("2.5") << QVariant(2.5) << "DISCOUNT (2.50)%    :";
    QTest::newRow("Null") << QVariant() << "DISCOUNT (  )%      :";
    QTest::newRow("text") << QVariant(u"abc"_s) << "DISCOUNT (  )%      :";
}

void TestFlowInvoices::labels() {
    QFETCH(QVariant, percent);
    QFETCH(QString, label);
    QCOMPARE(OsbLine1BarNoSort::discountLabel(percent), label);
    QCOMPARE(label.size(), 21);
    QCOMPARE(OsbLine1BarNoSort::label(u"SHIPPING CHG"_s), u"SHIPPING CHG        :"_s);
}

void TestFlowInvoices::balanceDueAfterAnAccountLine_data() {
    QTest::addColumn<bool>("showCM");
    QTest::addColumn<bool>("balance");
    QTest::newRow("no account line") << false << false;
    QTest::newRow("a credit row") << true << true;
}

void TestFlowInvoices::balanceDueAfterAnAccountLine() {
    QFETCH(bool, showCM);
    QFETCH(bool, balance);
    f->addInvoice("10001", {{"tdcpercent", 5}});
    f->addLines("10001", 2);
    // The credit is on file in both rows and only showCM differs, so the balance due depends on
    // the credit being printed, not on its existence.
    f->addPay("CM7", "1", "C/A", "10001", QDate(2024, 3, 2), 100, {{"paydate", QDate(2024, 3, 2)}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = showCM;
    print(w);
    const page::Document& d = printed();
    QCOMPARE(d.contains(1, u"BALANCE DUE         :"_s), balance);
    QVERIFY(d.contains(1, u"DISCOUNT (5.00)%    :"_s));
    QVERIFY(d.contains(1, u"TOTAL               :"_s));
    QVERIFY(d.contains(1, u"1,234.50"_s));
}

void TestFlowInvoices::creditsThenPayments() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    f->addPay("CM7", "1", "C/A", "10001", QDate(2024, 3, 2), 100);
    f->addPay("CM8", "1", "C/A", "10001", QDate(2024, 3, 2), 50);
    f->addPay("P1", "1", "P/A", "10001", QDate(2024, 3, 3), 25,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = true;
    w.showPayment = true;
    print(w);
    const page::Document& d = printed();
    const std::vector<page::TextRun> runs = d.textRuns(1);
    QStringList body;
    for (const page::TextRun& r : runs)
        if (r.box.top() >= 6048 && r.box.top() < 15840 - 2880)
            body << r.text;
    // The list fixes the order as well as the texts: the item, the two credits, then the payment
    // with its paydate and paysubtype.
    QCOMPARE(body, (QStringList{"0", "1", "0", "EA", "IT001", "Widget IT001", "10.00", "10.00",
                                "Credit Applied:", "100.00", "Credit Applied:", "50.00",
                                "Payment (Pre):   03/03/24", "CHECK", "25.00"}));
    // One empty paragraph before the credits, none between credits and payments.
    const int row = topOf(d, 1, u"50.00"_s) - topOf(d, 1, u"100.00"_s);
    // The two credits are neighbours, so their distance is one row. The first stands two rows
    // under the item, which leaves one row empty.
    QCOMPARE(topOf(d, 1, u"100.00"_s) - topOf(d, 1, u"IT001"_s), 2 * row);
    QCOMPARE(topOf(d, 1, u"CHECK"_s) - topOf(d, 1, u"50.00"_s), row);
}

void TestFlowInvoices::totalsAddUp_data() {
    QTest::addColumn<double>("tax");
    QTest::addColumn<bool>("balanceDue");  // a credit row in the body brings the balance due
    QTest::newRow("taxed") << 7.65 << false;
    QTest::newRow("taxed, balance due") << 7.65 << true;
    QTest::newRow("untaxed") << 0.0 << false;
    QTest::newRow("untaxed, balance due") << 0.0 << true;
}

// An invoice of 90.00 whose total holds its tax: the foot's rows above the total add up to it,
// the tax a row of its own (none without a tax), on the page and clear of the remarks beside
// them, and over the sheet's bottom margin of half an inch, as an untaxed invoice's rows with
// its balance due are.
void TestFlowInvoices::totalsAddUp() {
    QFETCH(double, tax);
    QFETCH(bool, balanceDue);
    const QString remark = u"Leave at the back door\rRing twice\rThen wait"_s;
    // With the tax of 7.65 the total is 97.65 and the balance 87.65. The balance is filled in
    // without a credit too, yet the foot may show it just when the credit row is there.
    f->addInvoice("T1", {{"amount", 90},
                         {"freight", 0},
                         {"dc", 0},
                         {"tax", tax},
                         {"total", 90 + tax},
                         {"balance", 80 + tax},
                         {"remark", remark}});
    f->addLines("T1", 1);
    if (balanceDue)
        f->addPay("CM7", "1", "C/A", "T1", QDate(2024, 3, 2), 10);
    // The untaxed invoice with its balance due: the block as it has always been, the tallest.
    f->addInvoice("T2", {{"amount", 90},
                         {"freight", 0},
                         {"dc", 0},
                         {"tax", 0},
                         {"total", 90},
                         {"balance", 80},
                         {"remark", remark}});
    f->addLines("T2", 1);
    f->addPay("CM8", "1", "C/A", "T2", QDate(2024, 3, 2), 10);
    PrintWindow w = PrintFixture::range("T1", "T2");
    w.showCM = true;
    print(w);
    const page::Document& d = printed();
    QCOMPARE(d.pageCount(), 1);
    const int foot = 15840 - 1872;
    const std::vector<TotalsRow> rows = totalsRows(d, 1, foot);
    verifyTotals(d, 1, rows, {90, tax, u"TOTAL"_s, balanceDue ? u"BALANCE DUE"_s : QString()});
    // A failed check in verifyTotals leaves that helper alone, so the test has to stop itself
    // here, before it takes the last of the rows.
    if (QTest::currentTestFailed())
        return;
    // Job 1 is T2, printed in the same run.
    const std::vector<TotalsRow> always = totalsRows(printed(1), 1, foot);
    QCOMPARE(int(always.size()), 5);
    QVERIFY2(rows.back().box.bottom() <= 15840 - 720,
             qPrintable(QString::number(rows.back().box.bottom())));
    QVERIFY2(always.back().box.bottom() <= 15840 - 720,
             qPrintable(QString::number(always.back().box.bottom())));
    // The tax's label in the width of the others.
    QCOMPARE(d.contains(1, u"Tax                 :"_s), tax != 0);
    // The remarks keep their place and size whatever the totals do: 14168 is 200 under the foot
    // rule at 13968.
    const std::optional<page::TextRun> remarks = firstRun(d, 1, u"** REMARKS **"_s);
    QVERIFY(remarks);
    QCOMPARE(remarks->font.size, 10.0);
    QCOMPARE(remarks->box.top(), 15840 - 1672);
    // The rows stand 320 under the foot rule in 10 points where they end over the margin there;
    // otherwise higher, from 150 under it, in the size that ends them over it.
    const std::optional<page::TextRun> subTotal = firstRun(d, 1, u"90.00"_s);
    QVERIFY(subTotal);
    // In numbers, 14288 or 14118. The size is fixed at 10 points for the lower place alone.
    QVERIFY(subTotal->box.top() == foot + 320 || subTotal->box.top() == foot + 150);
    if (subTotal->box.top() == foot + 320)
        QCOMPARE(subTotal->font.size, 10.0);
    // The four data rows give four different names, so no rendering replaces another.
    renderTotals(d, 1, foot - 300,
                 u"OSBLINE1BARNOSORT"_s + (balanceDue ? u"-balance"_s : QString()) +
                     (tax == 0 ? u"-untaxed"_s : QString()));
}

void TestFlowInvoices::closingMessage_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("linesBelow");  // of the text under the last row; 0: none printed
    QTest::newRow("empty") << ""
                           << "" << 0;
    QTest::newRow("plain") << "Thank you"
                           << "Thank you" << 3;
    QTest::newRow("code") << "CODENAME&=R1"
                          << "Net 30 please" << 2;
    QTest::newRow("unknown code") << "CODENAME&=R9"
                                  << "" << 0;
}

// A message such as CODENAME&=R1 is a reference: what prints is the uname of the soremark row with
// the uid R1. A code without a row prints nothing.
void TestFlowInvoices::closingMessage() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QFETCH(int, linesBelow);
    f->insert("soremark", {{"uid", "R1"}, {"uname", "Net 30 please"}});
    f->setDunMessage(message);
    f->addInvoice("10001");
    f->addLines("10001", 2);
    print(PrintFixture::range("10001", "10001"));
    const page::Document& d = printed();
    // The row height is measured between the two items, so the distances hold for whatever height
    // the font gives.
    const int row = topOf(d, 1, u"IT002"_s) - topOf(d, 1, u"IT001"_s);
    // Without a text there is no position to measure; it is enough that the text of R1 did not
    // appear.
    if (linesBelow == 0) {
        QVERIFY(!d.contains(1, u"Net 30 please"_s));
        return;
    }
    const std::optional<page::TextRun> r = firstRun(d, 1, text);
    QVERIFY(r);
    QVERIFY(r->font.bold);
    QCOMPARE(r->box.top() - topOf(d, 1, u"IT002"_s), linesBelow * row);
}

void TestFlowInvoices::informationBarZeros() {
    // Zero and null differ: no boxes prints as 0 and no weight as .00, while the null fob adds no
    // text, which leaves seven in the row.
    f->addInvoice("10001", {{"nofbox", 0}, {"weight", 0}, {"fob", QVariant()}});
    f->addLines("10001", 1);
    print(PrintFixture::range("10001", "10001"));
    const page::Document& d = printed();
    QVERIFY(topOf(d, 1, u"# OF BOX"_s) > 4464);
    QCOMPARE(rowOf(d, 1, u"03/01/24"_s),
             (QStringList{"03/01/24", "PO-77", "NET30", "JD", "0", ".00", "UPS"}));
}

// No rule of the page frame runs through a text of the frame: each stands between rows.
void TestFlowInvoices::frameRulesClearOfTheTexts() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    print(PrintFixture::range("10001", "10001"));
    const page::Document& d = printed();
    // The count keeps the test from passing on a frame without rules; a rule added to the frame
    // above the body changes it.
    int rules = 0;
    for (const page::Op& op : d.page(1).ops) {
        const auto* line = std::get_if<page::Line>(&op.what);
        if (!line || line->from.y() != line->to.y() || line->from.y() >= 6048)
            continue;
        ++rules;
        const int y = line->from.y();
        // A rule may touch the edge of a text's box but not run inside it: with a box from 1000 to
        // 1200, a rule at 1000 or 1200 passes and one at 1100 fails. Blank texts are passed over.
        for (const page::TextRun& r : d.textRuns(1))
            QVERIFY2(r.text.trimmed().isEmpty() || y <= r.box.top() || y >= r.box.bottom(),
                     qPrintable(QStringLiteral("rule at %1 through \"%2\" (%3 to %4)")
                                    .arg(y)
                                    .arg(r.text)
                                    .arg(r.box.top())
                                    .arg(r.box.bottom())));
    }
    QCOMPARE(rules, 5);
}

void TestFlowInvoices::addresses_data() {
    QTest::addColumn<QVariant>("customerNo");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("address2");
    QTest::addColumn<QStringList>("shipTo");
    QTest::newRow("named, customer without address2")
        << QVariant("ACME") << QVariant("Acme Warehouse") << QVariant("Dock 4")
        << QStringList{"Acme Warehouse", "9 Depot Rd", "Joliet, IL 60431"};
    // The leading blank belongs to both fixed entries. None suppresses the ship-to although the
    // invoice has a street and city; Same As Bill To takes the customer's address and so prints
    // nothing for an unknown customer.
    QTest::newRow("None") << QVariant("ACME") << QVariant(" None") << QVariant() << QStringList{};
    QTest::newRow("Same As Bill To")
        << QVariant("ACME") << QVariant(" Same As Bill To") << QVariant()
        << QStringList{"Acme Stores", "1 Main St", "Springfield, IL 62701"};
    QTest::newRow("Same As Bill To, no customer")
        << QVariant("NOBODY") << QVariant(" Same As Bill To") << QVariant() << QStringList{};
    QTest::newRow("no name, no customer") << QVariant("NOBODY") << QVariant() << QVariant("Dock 4")
                                          << QStringList{"9 Depot Rd", "Joliet, IL 60431"};
}

void TestFlowInvoices::addresses() {
    QFETCH(QVariant, customerNo);
    QFETCH(QVariant, name);
    QFETCH(QVariant, address2);
    QFETCH(QStringList, shipTo);
    f->addInvoice("10001",
                  {{"custno", customerNo}, {"sadressname", name}, {"saddress2", address2}});
    f->addLines("10001", 1);
    print(PrintFixture::range("10001", "10001"));
    const page::Document& d = printed();
    const int heads = topOf(d, 1, u"BILL TO :"_s);
    // Both areas below are measured from the headings, so these must be found first.
    QVERIFY(heads > 0);
    // The ship-to area starts at 7520 and the bill-to area at 1760. Each is 4700 wide, so the
    // bill-to ends at 6460 and neither picks up the other's texts.
    QCOMPARE(textsIn(d, 1, QRect(720 + 5760 + 1060 - 20, heads + 100, 4700, 4464 - heads - 100)),
             shipTo);
    const QStringList billTo =
        textsIn(d, 1, QRect(720 + 1060 - 20, heads + 100, 4700, 4464 - heads - 100));
    if (customerNo == u"ACME"_s)
        QCOMPARE(billTo, (QStringList{"Acme Stores", "1 Main St", "Springfield, IL 62701",
                                      "TEL:217-555-0111", "ATTN :Pat Reed"}));
    else
        QVERIFY(billTo.isEmpty());
}

void TestFlowInvoices::previewShowsTheFirstOnly() {
    for (const char* no : {"10001", "10002", "10003"}) {
        f->addInvoice(no);
        f->addLines(no, 1);
    }
    // All three invoices are selected but just the first is shown. A preview sends nothing to the
    // sink and leaves ordstatus at 0.
    print(PrintFixture::range("10001", "10003"), true);
    QCOMPARE(f->preview.shows, 1);
    QVERIFY(f->preview.shown);
    QVERIFY(f->preview.shown->contains(1, u"10001"_s));
    QVERIFY(!f->preview.shown->contains(1, u"10002"_s));
    QVERIFY(f->sink.jobs().empty());
    for (const char* no : {"10001", "10002", "10003"})
        QCOMPARE(f->ordstatus(no), 0);
}

void TestFlowInvoices::copiesAreSinkCalls() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 1);
    f->addLines("10002", 1);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.copies = "3";
    print(w);
    // Two invoices in three copies make six calls, with the copies of one invoice together: jobs 0
    // to 2 are 10001, jobs 3 to 5 are 10002.
    QCOMPARE(f->sink.jobs().size(), std::size_t(6));
    for (int i = 0; i < 6; ++i)
        QVERIFY(printed(i).contains(1, i < 3 ? u"10001"_s : u"10002"_s));
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 1);
    QCOMPARE(f->preview.unloads, 1);
}

void TestFlowInvoices::allNewTwice() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    PrintWindow w = PrintFixture::range({}, {});
    // Printing marks both invoices, so the second run finds nothing new and ends without a
    // message.
    w.allNew = true;
    print(w);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    f->sink.clear();
    print(w);
    QVERIFY(f->sink.jobs().empty());
    QVERIFY(script->messages().isEmpty());
}

void TestFlowInvoices::lockedRowEndsTheRun() {
    for (const char* no : {"10001", "10002", "10003"}) {
        f->addInvoice(no);
        f->addLines(no, 2);
    }
    // Another workstation gets the file between two commits of the run: here one a mark.
    const docrun::MarkBatchSize eachMark({1, 0});
    std::unique_ptr<Connection> other = f->db.connect();
    // Called from within the run before a job is taken. At job 0 the second connection changes a
    // row and keeps its transaction open until the rollback below, which blocks the run's next
    // write.
    f->sink.beforePrint = [&](int job) {
        if (job != 0)
            return;
        other->begin();
        other->execute("UPDATE soinv SET memo = 'editing' WHERE invno = '10002'");
    };
    print(PrintFixture::range("10001", "10003"));
    other->rollback();
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    // 10001 is marked although the lock was taken before its print, so its mark is committed
    // before the print. The run stops at 10002 and does not reach 10003.
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 0);
    QCOMPARE(f->ordstatus("10003"), 0);
    const QStringList messages = script->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].endsWith(
                 u" Couldn't complete print job ! Please try again after few seconds ..."_s),
             qPrintable(messages[0]));
    // No document may be left in the writer when a run breaks off.
    QVERIFY(!f->preview.writer().document());
}

void TestFlowInvoices::nullQuantityEndsTheRun() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 2);
    f->addLines("10002", 2);
    // The null is in the second line, so the run fails after a good line has been read.
    f->db.db().execute("UPDATE soinvdetail SET qshp = NULL WHERE invno = '10001' AND linenum = 2");
    print(PrintFixture::range("10001", "10002"));
    // A document is not printed in part, and 10002 is not tried after the error.
    QVERIFY(f->sink.jobs().empty());
    QCOMPARE(f->ordstatus("10001"), 0);
    QCOMPARE(f->ordstatus("10002"), 0);
    const QStringList messages = script->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(u"Error occured! Error Msg: "_s), qPrintable(messages[0]));
    QVERIFY(!f->preview.writer().document());
}

void TestFlowInvoices::previewOfPackingListsOnly() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 1);
    f->addLines("10002", 1);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.printInvoices = false;
    w.printPackingList = true;
    print(w, true);
    QCOMPARE(f->preview.shows, 1);
    QVERIFY(f->preview.shown);
    // Both packing lists share one preview document, a page each, while a preview of invoices
    // stops at the first.
    QCOMPARE(f->preview.shown->pageCount(), 2);
    QVERIFY(f->preview.shown->contains(1, u"PACKING LIST"_s));
    QVERIFY(f->preview.shown->contains(2, u"10002"_s));
    QCOMPARE(f->ordstatus("10001"), 0);
}

void TestFlowInvoices::packingListAfterEachInvoice() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 1);
    f->addLines("10002", 1);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.printPackingList = true;
    w.copies = "2";
    print(w);
    // Each invoice with its copies, then its packing list with its copies.
    QCOMPARE(f->sink.jobs().size(), std::size_t(8));
    const QList<bool> packing{false, false, true, true, false, false, true, true};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(printed(i).contains(1, u"PACKING LIST"_s), packing[i]);
        QVERIFY(printed(i).contains(1, i < 4 ? u"10001"_s : u"10002"_s));
    }
}

// Invoices of 100 lines take three pages each, invoices of 1,000 lines 29 or more: the overlay
// pass follows the flow however long the document.
void TestFlowInvoices::shortAndLongInvoices() {
    // The 4,000 lines go in as one transaction instead of being committed one by one. It is closed
    // before printing, because the run makes commits of its own.
    f->db.db().execute("BEGIN");
    for (int i = 0; i < 10; ++i) {
        // Padding to five digits makes the numbers sort as text in their numeric order, so the
        // range B00000 to B00009 takes all ten short invoices.
        const QString no = QStringLiteral("B%1").arg(i, 5, 10, QChar('0'));
        f->addInvoice(no);
        f->addLines(no, 100);
    }
    for (int i = 0; i < 3; ++i) {
        const QString no = QStringLiteral("L%1").arg(i, 5, 10, QChar('0'));
        f->addInvoice(no);
        f->addLines(no, 1000);
    }
    f->db.db().execute("COMMIT");
    // Within this test the lambda hides the member print; it sends the documents to a counting
    // sink in place of the fixture's.
    const auto print = [&](const QString& from, const QString& to, CountingSink& counting) {
        LayoutContext ctx = f->context(PrintFixture::range(from, to));
        ctx.sink = &counting;
        printOsbLine1BarNoSort(ctx, false);
    };
    CountingSink shortOnes;
    print(u"B00000"_s, u"B00009"_s, shortOnes);
    QCOMPARE(shortOnes.calls, 10);
    // 100 lines are 34 + 34 + 32, so three pages, and 30 for ten invoices.
    QCOMPARE(shortOnes.pages, 30);

    CountingSink longOnes;
    print(u"L00000"_s, u"L00002"_s, longOnes);
    QCOMPARE(longOnes.calls, 3);
    // 1,000 lines fill 29 pages of 34 and leave 14 over. The bound counts 29 for each of the three
    // invoices, 87 in all, and leaves the exact number open.
    QVERIFY2(longOnes.pages >= 87, qPrintable(QString::number(longOnes.pages)));
}

QTEST_MAIN(TestFlowInvoices)
#include "tst_flowinvoices.moc"
