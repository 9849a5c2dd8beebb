/*
 * Prints and previews invoices from a fixture database in several layouts and checks the pages
 * drawn: which texts appear, where they stand, in what order and on which page. A test stores
 * invoices, lines and payments in the fixture, then calls run, which hands back the previewed
 * document or the last one printed. The helpers at the top search that document's text runs and
 * drawing operations. Each test, and each data row of a test, starts with a new fixture and a
 * fixed clock, so expected dates and counts do not depend on what ran before.
 */
#include <QTest>

#include "docprint/common/Queries.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/OsbRegLine2Bar.h"
#include "docprint/soinvprint/layouts/RegLine2BarNoSort.h"
#include "tests/docprint/PageChecks.h"
#include "tests/docprint/PageRender.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

// The discount, ordered-shipped-back-ordered and second-form one-bar invoice styles:
// REGLINE2BARNOSORT, OSBREGLINE2BAR, REGLINE1BAR02 and OSBREGLINE1BAR02.

namespace {

// Positions are measured from the top of a page 12240 wide and 15840 high, which is 8.5 by 11
// inches at 1440 to the inch, with y growing downwards. That puts kLimit at 15120 and kRule at
// 13720.
const int kLimit = 15840 - 720;   // bottom limit H - B
const int kRule = kLimit - 1400;  // the foot rule

// Stands in for the fixture's sink when a test needs totals and not the pages themselves: a
// document is counted and then dropped. Tests using it cannot go through run, which reads its
// result from the fixture's own sink.
class CountingSink : public page::PrintSink {
public:
    bool print(const page::Document& d, const page::PrintRequest&) override {
        ++calls;
        pages += d.pageCount();
        return true;
    }
    int calls = 0;
    int pages = 0;
};

// Returns a copy of the first run, in the order given by textRuns, whose whole text equals the one
// asked for. The exact match matters: a search for SubTot does not find SubTotal, and blanks
// inside or after a caption count. Where a test reads the result without checking it, the text
// must be on the page.
std::optional<page::TextRun> runWith(const page::Document& d, int pageNo, const QString& text) {
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (r.text == text)
            return r;
    return std::nullopt;
}

// Counts whole-text matches, as runWith finds them. Two hits of the same amount show that a foot
// was drawn twice over itself, which a plain search for the text could not tell.
int countOf(const page::Document& d, int pageNo, const QString& text) {
    int n = 0;
    for (const page::TextRun& r : d.textRuns(pageNo))
        n += r.text == text;
    return n;
}

// The operations a page drew in its foot band (from the foot rule down) after the text after,
// in the order drawn, as comparable texts.
QStringList footOps(const page::Document& d, int pageNo, const QString& after) {
    // The start text itself is left out, and if it was not drawn the list stays empty, so callers
    // check for that before they compare. Operations other than texts and lines are passed over.
    QStringList out;
    bool started = false;
    for (const page::Op& op : d.page(pageNo).ops) {
        if (!started) {
            const auto* t = std::get_if<page::TextRun>(&op.what);
            started = t && t->text == after;
            continue;
        }
        if (const auto* t = std::get_if<page::TextRun>(&op.what)) {
            // A text belongs to the band by the top of its box, so the remaining cells of a line
            // row, drawn after the start text but higher up the page, drop out here.
            if (t->box.top() >= kRule)
                out << u"T %1 %2,%3 %4 %5"_s.arg(t->text)
                           .arg(t->box.x())
                           .arg(t->box.y())
                           .arg(t->font.size)
                           .arg(t->font.bold);
        } else if (const auto* l = std::get_if<page::Line>(&op.what)) {
            // A line belongs to the band if its lower end reaches it, so an upright line that
            // starts above the foot rule and runs into the band is kept.
            if (std::max(l->from.y(), l->to.y()) >= kRule)
                out << u"L %1,%2 %3,%4"_s.arg(l->from.x())
                           .arg(l->from.y())
                           .arg(l->to.x())
                           .arg(l->to.y());
        }
    }
    return out;
}

// The head of a page at four times the size, where rules and texts come closest, when
// LEDGER_PRINT_PNG names a prefix.
void renderHead(const page::Document& d, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    QImage top(1700, 700, QImage::Format_RGB32);
    top.fill(Qt::white);
    QPainter q(&top);
    // The page is laid out 3400 by 4400 pixels, 400 to the inch, and shifted left by 1700 and up
    // by 100. The 1700 by 700 picture therefore shows the right half of the page, from a quarter
    // of an inch to two inches down.
    page::paintPage(d.page(1), q, QRectF(-1700, -100, 3400, 4400));
    // The painter has to let go of the image before the image is saved.
    q.end();
    top.save(QStringLiteral("%1-%2-head.png").arg(prefix, name));
}

// A row of a foot's totals as printed: its label and its amount.
struct FootRow {
    QString label;
    double amount = 0;
    QRect box;
};

// Reads a printed amount, or gives nothing if the text is not one. The decimal point is required:
// 1,234.50 becomes 1234.5 and .00 becomes 0, but a quantity such as 9 or an invoice number such as
// 10001 is refused. The text is taken by value, since the separators are removed from it.
std::optional<double> amountOf(QString text) {
    text.remove(u',');
    text.remove(u'$');
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && text.contains(u'.') ? std::optional<double>(v) : std::nullopt;
}

// The totals of a page's foot band (from top down) in reading order: a label run with the
// amount run on its line, or one run of a label and its amount.
std::vector<FootRow> footRows(const page::Document& d, int pageNo, int top) {
    std::vector<FootRow> rows;
    const std::vector<page::TextRun> runs = d.textRuns(pageNo);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const page::TextRun& r = runs[i];
        // An amount is never a label. This also skips the second half of a pair already taken on
        // the round before, so the loop need not step over it.
        if (r.box.top() < top || amountOf(r.text))
            continue;
        // The pairing relies on the amount being drawn straight after its label and with exactly
        // the same top. A label whose amount comes later in the drawing order is not joined to it.
        if (i + 1 < runs.size() && runs[i + 1].box.top() == r.box.top()) {
            if (const std::optional<double> v = amountOf(runs[i + 1].text)) {
                rows.push_back({r.text.trimmed(), *v, r.box.united(runs[i + 1].box)});
                continue;
            }
        }
        // One run holding both is cut at its last blank, so a text like "Tax : 7.65" gives the
        // label "Tax :" and 7.65. The blank must not be the first character, as the label would
        // then be empty. Runs that fit neither shape, such as notes, are left out.
        const qsizetype blank = r.text.lastIndexOf(u' ');
        if (blank > 0)
            if (const std::optional<double> v = amountOf(r.text.mid(blank + 1)))
                rows.push_back({r.text.left(blank).trimmed(), *v, r.box});
    }
    return rows;
}

// A label as the styles word it, without the colon some set after it.
QString bareLabel(QString label) {
    if (label.endsWith(u':'))
        label.chop(1);
    return label.trimmed().toUpper();
}

// The foot band of a page at three times the size, when LEDGER_PRINT_PNG names a prefix.
void renderFoot(const page::Document& d, int pageNo, const QString& name) {
    const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
    if (prefix.isEmpty())
        return;
    QImage foot(2550, 1000, QImage::Format_RGB32);
    foot.fill(Qt::white);
    QPainter q(&foot);
    // At 2550 by 3300 pixels, 300 to the inch, and shifted up by 2300, the picture holds the
    // lowest 1000 pixels of the page. It begins at about 11040 in page units, well above the foot
    // rule at 13720.
    page::paintPage(d.page(pageNo), q, QRectF(0, -2300, 2550, 3300));
    q.end();
    foot.save(QStringLiteral("%1-invoice-foot-%2.png").arg(prefix, name));
}

}  // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each data row. A
// slot ending in _data only fills the table for the test of the same name, and QFETCH reads the
// current row by column name, so the names and types in both must agree.
class TestInvoiceStyles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void discountPercent_data();
    void discountPercent();
    void noSortLineOrder();
    void noSortClosingRows();
    void osbLineRow();
    void osbClosingRows_data();
    void osbClosingRows();
    void osbPendingTotals();
    void lastLineFillsThePage_data();
    void lastLineFillsThePage();
    void openInvoicesBreak();
    void oneBar02Head();
    void oneBar02TotalQty_data();
    void oneBar02TotalQty();
    void oneBar02OpenInvoices();
    void oneBar02LineOrder_data();
    void oneBar02LineOrder();
    void printAndPreview_data();
    void printAndPreview();
    void apostropheRange();
    void osbOneBar02Rows();
    void packingLists_data();
    void packingLists();
    void pictures();
    void rangeOfInvoices_data();
    void rangeOfInvoices();
    void footShowsTheTax_data();
    void footShowsTheTax();
    void taxLabelWhileLinesRemain();

private:
    // Prints or previews the window's range in one style. The reference points into the fixture,
    // or to a shared empty document if nothing came out, so read what you need from it before the
    // next run or before the fixture goes.
    const page::Document& run(const QString& style, const PrintWindow& window,
                              bool preview = false);
    // The smallest number of lines whose last line fills the first page.
    int fillingLines(const QString& style);
    // Changes the stored customer ACME, whose telephone number the one-bar head prints as "TEL :
    // 555-0100".
    void setTel(const QString& tel) {
        f->db.db().execute("UPDATE customer SET tel = ? WHERE uid = ?", {tel, "ACME"});
    }

    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
    std::function<QDateTime()> clock;
};

void TestInvoiceStyles::init() {
    f = std::make_unique<PrintFixture>();
    script = std::make_unique<Dialogs::Script>();
    // Today is fixed at 10 March 2024. The overdue texts depend on it: an invoice due on 5 March
    // is 5 days over, and one due on 10 March is not over at all.
    clock = [] { return QDateTime(QDate(2024, 3, 10), QTime(9, 0)); };
    setTel("555-0100");
}

void TestInvoiceStyles::cleanup() {
    script.reset();
    f.reset();
}

const page::Document& TestInvoiceStyles::run(const QString& style, const PrintWindow& window,
                                             bool preview) {
    LayoutContext ctx = f->context(window);
    // The fixture's context gets the fixed clock before printing, as the styles work out days
    // overdue from it.
    ctx.clock = clock;
    printInvoices(ctx, style, preview);
    // Gives a reference to return when there is no document. It has no pages, so a caller's page
    // count check fails on it.
    static page::Document empty;
    // A preview that showed nothing is not reported here; the caller sees it as a document of no
    // pages. The shown document stays in the fixture until it is replaced or reset, so a test that
    // previews repeatedly may reset it first.
    if (preview)
        return f->preview.shown ? *f->preview.shown : empty;
    if (f->sink.jobs().empty()) {
        // Marks the test as failed, but does not leave the caller's function; the caller goes on
        // with the empty document.
        QTest::qFail("nothing printed", __FILE__, __LINE__);
        return empty;
    }
    // With several invoices or copies this is the last job alone. Tests that care about the others
    // read the sink's jobs themselves.
    return f->sink.jobs().back().document;
}

int TestInvoiceStyles::fillingLines(const QString& style) {
    // Finds the count by trying: a new invoice F15, F16 and so on, each with that many lines,
    // previewed on its own. These invoices stay in the fixture afterwards, so the caller's range
    // must not take them in.
    for (int n = 15; n < 60; ++n) {
        const QString no = u"F%1"_s.arg(n);
        f->addInvoice(no);
        f->addLines(no, n);
        const page::Document& d = run(style, PrintFixture::range(no, no), true);
        // Filled: the foot with amounts twice on the one page (the filled page's, the end's).
        if (d.pageCount() == 1 && countOf(d, 1, u"1,234.50"_s) == 2)
            return n;
        // Once an invoice has run onto a second page, longer ones will not fit on one page either,
        // so the search ends and the caller gets -1.
        if (d.pageCount() > 1)
            break;
    }
    return -1;
}

void TestInvoiceStyles::discountPercent_data() {
    QTest::addColumn<QVariant>("dcpercent");
    QTest::addColumn<double>("unit");
    QTest::addColumn<double>("dcamount");
    QTest::addColumn<QString>("unitCell");
    QTest::addColumn<QString>("percentCell");
    // The columns are the stored percent, the unit price after discount and the discount amount.
    // The unit cell shows the price before discount, here 8.75 + 1.25 = 10.00, and a stored
    // percent other than zero is printed as it is.
    QTest::newRow("stored percent") << QVariant(12.5) << 8.75 << 1.25 << "10.00"
                                    << "12.50";
    // Without a stored percent it is worked out from the price before discount: 1 / 3.00 is 33.33
    // percent, rounded to 33.3 and only then set with two decimals, hence 33.30 and not 33.33.
    QTest::newRow("computed to one decimal first") << QVariant(0) << 2.0 << 1.0 << "3.00"
                                                   << "33.30";
    // The price before discount is 1 - 1 = 0, so no division is possible and the percent falls
    // back to zero. Zero is printed as .00, without a leading digit.
    QTest::newRow("nothing to divide by") << QVariant(0) << 1.0 << -1.0 << ".00"
                                          << ".00";
    QTest::newRow("no discount") << QVariant(0) << 5.0 << 0.0 << "5.00"
                                 << ".00";
    // 0.01 / 20.00 is 0.05 percent, exactly between two tenths, and goes up to 0.1.
    QTest::newRow("half a tenth rounds away") << QVariant(0) << 19.99 << 0.01 << "20.00"
                                              << ".10";
}

void TestInvoiceStyles::discountPercent() {
    QFETCH(QVariant, dcpercent);
    QFETCH(double, unit);
    QFETCH(double, dcamount);
    QFETCH(QString, unitCell);
    QFETCH(QString, percentCell);
    f->addInvoice("10001");
    f->addLine("10001", 1, "A100", 2,
               {{"dcpercent", dcpercent}, {"unit", unit}, {"dcamount", dcamount}});
    Recordset lines = docquery::invoiceLines(*f->table, "10001", false, false);
    // The leading colons are needed: inside this class the plain name means the test slot, which
    // hides the function being tested.
    QCOMPARE(::discountPercent(lines), percentCell);
    const QStringList row = regLine2BarNoSortRow(lines);
    QCOMPARE(row.size(), 8);
    // Cells count from 0, so 4 is the price before discount and 5 the percent.
    QCOMPARE(row.at(4), unitCell);
    QCOMPARE(row.at(5), percentCell);
}

void TestInvoiceStyles::noSortLineOrder() {
    // Entered 1, 2, 3 with line numbers 3, 1, 2: printed in the order of entry.
    f->addInvoice("10001");
    // Sorting by line number would print SECOND, THIRD, FIRST, so the expected order cannot come
    // about that way. The autonum values rise with the order of entry.
    f->addLine("10001", 3, "FIRST", 1, {{"autonum", "A1"}});
    f->addLine("10001", 1, "SECOND", 1, {{"autonum", "A2"}});
    f->addLine("10001", 2, "THIRD", 1, {{"autonum", "A3"}});
    const page::Document& d = run(u"REGLINE2BARNOSORT"_s, PrintFixture::range("10001", "10001"));
    const int first = runWith(d, 1, "FIRST")->box.top();
    const int second = runWith(d, 1, "SECOND")->box.top();
    const int third = runWith(d, 1, "THIRD")->box.top();
    QVERIFY(first < second && second < third);
    QVERIFY(runWith(d, 1, "DC %"));
    QVERIFY(runWith(d, 1, "PRICE"));
}

void TestInvoiceStyles::noSortClosingRows() {
    f->addInvoice("10001");
    f->addLines("10001", 2);
    f->addPay("CM1", "1", "C/A", "10001", QDate(2024, 3, 1), 20);
    // The payment carries two dates, 2 March and a paydate of 3 March. The caption expected below
    // starts with 03/03/24, so the paydate is the one printed.
    f->addPay("P1", "1", "P/A", "10001", QDate(2024, 3, 2), 30,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}});
    f->addPay("P2", "1", "PAY", "10001", QDate(2024, 3, 4), 40,
              {{"paydate", QDate(2024, 3, 4)}, {"paysubtype", "CASH"}});
    // The credit memo is an invoice of its own, with the same number as the C/A entry above. That
    // number ties its line RET1 to invoice 10001 when the credit memo detail is asked for.
    f->addInvoice("CM1", {{"type", "C/M"}, {"ordstatus", 1}});
    f->addLine("CM1", 1, "RET1", 2, {{"unit", 4}, {"dcamount", 1}, {"extended", 8}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = w.showPayment = w.showCMDetail = true;
    const page::Document& d = run(u"REGLINE2BARNOSORT"_s, w);
    QVERIFY(runWith(d, 1, "Credit Applied :  "));
    QVERIFY(runWith(d, 1, "03/03/24 Payment (Pre):"));
    QVERIFY(runWith(d, 1, "03/04/24 Payment :"));
    QVERIFY(runWith(d, 1, "CHECK"));
    // The credit memo's line: PRICE and TOTAL, its UNIT and DC % cells empty.
    const page::TextRun ret = *runWith(d, 1, "RET1");
    // The row is gathered in two bands, its topmost unit and the height below, so that cells
    // starting a little lower than the item number are found as well.
    const QStringList row = textsIn(d, 1, QRect(0, ret.box.top(), 12240, 1)) +
                            textsIn(d, 1, QRect(0, ret.box.top() + 1, 12240, ret.box.height()));
    QVERIFY(row.contains(u"4.00"_s));
    QVERIFY(row.contains(u"8.00"_s));
    // With unit 4 and discount 1 a filled UNIT cell would read 5.00, so its absence shows that the
    // cell was left empty.
    QVERIFY(!row.contains(u"5.00"_s));
    QVERIFY(runWith(d, 1, "BALANCE DUE"));
}

void TestInvoiceStyles::osbLineRow() {
    f->addInvoice("10001");
    f->addLine("10001", 1, "A100", 2,
               {{"qord", 3}, {"qbord", 1}, {"description", "TEE"}, {"extended", 20}});
    Recordset lines = docquery::invoiceLines(*f->table, "10001", false, true);
    // The cells run ordered, shipped, back-ordered, unit of measure, item, description, price and
    // total. The 2 shipped is the quantity given to addLine, while 3 and 1 come from qord and
    // qbord.
    QCOMPARE(osbRegLine2BarRow(lines).join(u'|'), u"3|2|1|EA|A100|TEE|10.00|20.00"_s);
}

void TestInvoiceStyles::osbClosingRows_data() {
    QTest::addColumn<bool>("credits");
    QTest::addColumn<bool>("payments");
    QTest::newRow("credits and payments") << true << true;
    QTest::newRow("payments alone") << false << true;
    QTest::newRow("credits alone") << true << false;
    QTest::newRow("neither") << false << false;
}

void TestInvoiceStyles::osbClosingRows() {
    QFETCH(bool, credits);
    QFETCH(bool, payments);
    f->addInvoice("10001");
    f->addLines("10001", 2);
    if (credits)
        f->addPay("CM1", "1", "C/A", "10001", QDate(2024, 3, 1), 20);
    if (payments) {
        f->addPay("D1", "1", "D/A", "10001", QDate(2024, 3, 2), 30);
        f->addPay("P1", "1", "PAY", "10001", QDate(2024, 3, 3), 40);
        // This style lists D/A and PAY entries but not P/A. The amount 50 occurs nowhere else in
        // the data, so the check below for 50.00 shows that the entry was left out.
        f->addPay("X1", "1", "P/A", "10001", QDate(2024, 3, 3), 50);  // not this style's
    }
    PrintWindow w = PrintFixture::range("10001", "10001");
    // Both switches are on in all four data rows; what varies is whether there are entries to
    // show.
    w.showCM = w.showPayment = true;
    const page::Document& d = run(u"OSBREGLINE2BAR"_s, w);
    const int lastLine = runWith(d, 1, "IT002")->box.bottom();
    const std::optional<page::TextRun> credit = runWith(d, 1, "Credit Applied :  ");
    const std::optional<page::TextRun> deposit = runWith(d, 1, "Deposit Applied :  ");
    QCOMPARE(credit.has_value(), credits);
    QCOMPARE(deposit.has_value(), payments);
    QCOMPARE(runWith(d, 1, "Payment :  ").has_value(), payments);
    QVERIFY(!d.contains(1, u"50.00"));
    // The bottom of a QRect is its last row inside, top + height - 1, so a text directly beneath
    // starts at bottom + 1.
    if (credits && payments)  // the payments follow the credits without a blank line
        QCOMPARE(deposit->box.top(), credit->box.bottom() + 1);
    else if (payments)  // one blank line first
        QVERIFY(deposit->box.top() > lastLine + 100);
    // The balance, only after a row of the blocks.
    const std::optional<page::TextRun> balance = runWith(d, 1, "Balance :  ");
    QCOMPARE(balance.has_value(), credits || payments);
    // The same 1,144.50 is expected whether credits of 20, payments of 70 or both are listed, so
    // the figure is not reckoned from the rows printed above it.
    if (balance)
        QVERIFY(textsIn(d, 1, QRect(0, balance->box.top(), 12240, 1)).contains(u"1,144.50"_s));
    QVERIFY(!d.contains(1, u"BALANCE DUE"));
}

void TestInvoiceStyles::osbPendingTotals() {
    f->addInvoice("10001");
    f->addLines("10001", 70);
    const page::Document& d = run(u"OSBREGLINE2BAR"_s, PrintFixture::range("10001", "10001"));
    renderPages(d, "osbregline2bar-pending");
    QCOMPARE(d.pageCount(), 3);
    for (int p = 1; p <= 2; ++p) {
        // While lines remain, the foot has the long labels and no amounts. The last page has the
        // short labels SubTot and D/C, so the wording tells the two feet apart, and the exact
        // match of runWith is what makes that work.
        for (const char* label : {"SubTotal", "Freight", "Discount", "TOTAL"})
            QVERIFY2(runWith(d, p, label), label);
        QVERIFY(!runWith(d, p, "SubTot"));
        QVERIFY(!d.contains(p, u"1,234.50"));
    }
    for (const char* label : {"SubTot", "Freight", "D/C", "TOTAL"})
        QVERIFY2(runWith(d, 3, label), label);
    QVERIFY(!runWith(d, 3, "SubTotal"));
    QVERIFY(runWith(d, 3, "1,234.50"));
    QVERIFY(runWith(d, 3, "1,244.50"));
}

void TestInvoiceStyles::lastLineFillsThePage_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("creditText");
    for (const char* s :
         {"REGLINE2BARNOSORT", "OSBREGLINE2BAR", "REGLINE1BAR02", "OSBREGLINE1BAR02"})
        QTest::newRow(s) << QString::fromLatin1(s) << u"Credit Applied :  "_s;
}

void TestInvoiceStyles::lastLineFillsThePage() {
    QFETCH(QString, style);
    QFETCH(QString, creditText);
    // Measured for each style and not written down as a number, since the styles fit different
    // numbers of lines on a page.
    const int n = fillingLines(style);
    QVERIFY(n > 0);
    f->addInvoice("10001");
    f->addLines("10001", n);
    // The credit is what forces a second page: the lines alone end exactly at the foot of the
    // first, so the closing block has no room left there.
    f->addPay("CM1", "1", "C/A", "10001", QDate(2024, 3, 1), 20);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = true;
    const page::Document& d = run(style, w);
    QCOMPARE(d.pageCount(), 2);
    // The filled page: its foot with amounts, drawn twice alike.
    const QStringList ops = footOps(d, 1, u"IT%1"_s.arg(n, 3, 10, QChar('0')));
    QVERIFY(!ops.isEmpty() && ops.size() % 2 == 0);
    // An even count alone would not do. The first half must equal the second operation by
    // operation, in text, position, size and weight, so that the second foot lands exactly on the
    // first.
    QCOMPARE(ops.mid(0, ops.size() / 2), ops.mid(ops.size() / 2));
    QCOMPARE(countOf(d, 1, u"1,234.50"_s), 2);
    QVERIFY(!d.contains(1, creditText));
    // The credits under the next head, where the first line stood on page 1: no blank line.
    QVERIFY(runWith(d, 2, "INVOICE"));
    QCOMPARE(runWith(d, 2, creditText)->box.top(), runWith(d, 1, "IT001")->box.top());
    QCOMPARE(countOf(d, 2, u"1,234.50"_s), 1);
}

void TestInvoiceStyles::openInvoicesBreak() {
    // A zero balance keeps the printed invoice itself out of the list of open invoices, leaving
    // just the sixty O numbers.
    f->addInvoice("10001", {{"balance", 0}});
    f->addLines("10001", 3);
    // They fall due on 20 March, after the fixed date, so they are open but not overdue and still
    // have to be listed.
    for (int i = 1; i <= 60; ++i)
        f->addInvoice(u"O%1"_s.arg(i, 3, 10, QChar('0')),
                      {{"balance", 10}, {"ordstatus", 1}, {"duedate", QDate(2024, 3, 20)}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showOverdue = true;
    const page::Document& d = run(u"REGLINE1BAR02"_s, w);
    renderPages(d, "regline1bar02-open");
    QCOMPARE(d.pageCount(), 2);
    QVERIFY(runWith(d, 1, "Invoice #"));
    QVERIFY(!runWith(d, 2, "Invoice #"));  // the titles once
    QVERIFY(runWith(d, 1, "O001"));
    QVERIFY(runWith(d, 2, "O060"));
    QVERIFY(runWith(d, 2, "INVOICE"));
    // Under the next head: the first row where page 1's first line stood.
    int firstOnTwo = 0;
    // The runs come in drawing order, so the first number starting with O0 is the top row of the
    // list on page 2. Which invoice it is depends on where page 1 ended, so the test does not name
    // it.
    for (const page::TextRun& r : d.textRuns(2))
        if (r.text.startsWith(u"O0")) {
            firstOnTwo = r.box.top();
            break;
        }
    QCOMPARE(firstOnTwo, runWith(d, 1, "IT001")->box.top());
    // All lines are done on page 1, so both pages have the foot with its amounts, not the one with
    // labels alone.
    for (int p = 1; p <= 2; ++p)
        QVERIFY(runWith(d, p, "1,234.50"));
    for (int p = 1; p <= 2; ++p)
        for (const page::TextRun& r : d.textRuns(p))
            if (r.text.startsWith(u"O0"))
                QVERIFY(r.box.bottom() <= kRule);
}

void TestInvoiceStyles::oneBar02Head() {
    f->addInvoice("10001");
    // With this ship-to name the second page is expected to repeat the bill-to name and address in
    // the ship-to block, without the telephone number.
    f->addInvoice("10002", {{"sadressname", " Same As Bill To"}});
    f->addLines("10001", 1);
    f->addLines("10002", 1);
    const page::Document& d = run(u"REGLINE1BAR02"_s, PrintFixture::range("10001", "10002"), true);
    renderPages(d, "regline1bar02-head");
    renderHead(d, "regline1bar02");
    QCOMPARE(d.pageCount(), 2);
    const int shipToLeft = 720 + 5760;
    // The area is 5700 wide from 720, so it stops at 6420, short of the ship-to block at 6480, and
    // the two addresses cannot mix.
    const QStringList bill = textsIn(d, 1, QRect(720, 2000, 5700, 2400));
    const int at = bill.indexOf(u"Acme Stores"_s);
    QVERIFY(at >= 0);
    // Five lines, the empty address2 drawing nothing.
    QCOMPARE(bill.mid(at),
             (QStringList{"Acme Stores", "1 Main St", "Springfield, IL 62701", "TEL : 555-0100"}));
    // The height of one line is taken from the first two. The telephone then stands four lines
    // under the name, not three, so the empty second address line draws nothing but keeps its
    // place.
    const int line =
        runWith(d, 1, "1 Main St")->box.top() - runWith(d, 1, "Acme Stores")->box.top();
    QCOMPARE(runWith(d, 1, "TEL : 555-0100")->box.top() - runWith(d, 1, "Acme Stores")->box.top(),
             4 * line);
    // The bar stands under the fifth line, never over it.
    QVERIFY(runWith(d, 1, "TEL : 555-0100")->box.bottom() < runWith(d, 1, "PO. NO")->box.top());
    const QStringList same = textsIn(d, 2, QRect(shipToLeft, 2000, 5700, 2400));
    const int from = same.indexOf(u"Acme Stores"_s);
    QVERIFY(from >= 0);
    QCOMPARE(same.mid(from), (QStringList{"Acme Stores", "1 Main St", "Springfield, IL 62701"}));
    for (const char* caption :
         {"PO. NO", "TERMS", "REP", "SHIPPED", "SHIPVIA", "TOT. QTY", "DUE DATE"})
        QVERIFY2(runWith(d, 1, caption), caption);
    // The date box: the values 150 under the captions' row (its letters and 110 under them);
    // both rules under the descent of the letters of their rows, the middle one over the values.
    const page::TextRun caption = *runWith(d, 1, "DATE");
    const page::TextRun date = *runWith(d, 1, "03/01/24");
    QCOMPARE(date.box.top(), caption.box.top() + caption.box.height() + 110 + 150);
    std::vector<int> rules;
    for (const page::Op& op : d.page(1).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what))
            if (l->from.y() == l->to.y() && l->from.x() == 12240 - 720 - 3080)
                rules.push_back(l->from.y());
    QCOMPARE(rules.size(), std::size_t(3));
    page::FontMetricsCache metrics;
    // The box of a run is higher than its letters, so the distance to a rule is measured from the
    // glyphs, descenders included.
    const QRect captionInk = pagechecks::glyphs(caption, metrics);
    const QRect dateInk = pagechecks::glyphs(date, metrics);
    QVERIFY2(rules[1] > captionInk.top() + captionInk.height() && rules[1] < date.box.top(),
             qPrintable(QString::number(rules[1])));
    QVERIFY2(rules[2] > dateInk.top() + dateInk.height(), qPrintable(QString::number(rules[2])));
    // No page numbers in a preview; the company name 18 points, bold.
    QVERIFY(!d.contains(1, u"Page: 1"));
    const page::TextRun name = *runWith(d, 1, "Harbor Supply Co");
    QCOMPARE(name.font.size, 18.0);
    QVERIFY(name.font.bold);
}

void TestInvoiceStyles::oneBar02TotalQty_data() {
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::addColumn<QString>("cell");
    // 10 + 2.6 = 12.6 is shown as a whole number, rounded to 13. A sum of zero leaves the cell
    // empty and does not print 0.
    QTest::newRow("12.6") << 10.0 << 2.6 << "13";
    QTest::newRow("0") << 0.0 << 0.0 << "";
}

void TestInvoiceStyles::oneBar02TotalQty() {
    QFETCH(double, first);
    QFETCH(double, second);
    QFETCH(QString, cell);
    f->addInvoice("10001");
    f->addLine("10001", 1, "A100", first);
    f->addLine("10001", 2, "B200", second);
    const page::Document& d = run(u"REGLINE1BAR02"_s, PrintFixture::range("10001", "10001"));
    // The values' row of the bar, under TOT. QTY.
    const page::TextRun caption = *runWith(d, 1, "TOT. QTY");
    const page::TextRun due = *runWith(d, 1, "DUE DATE");
    const QStringList values =
        textsIn(d, 1, QRect(caption.box.left() - 300, caption.box.bottom() + 1, 900, 300));
    // The area is wider than the caption and may catch values of the neighbouring cells, so only
    // texts made of digits alone are compared.
    QCOMPARE(values.filter(QRegularExpression(u"^\\d+$"_s)),
             cell.isEmpty() ? QStringList() : QStringList{cell});
    QVERIFY(due.box.top() == caption.box.top());
}

void TestInvoiceStyles::oneBar02OpenInvoices() {
    // Each invoice here tests one condition of the list: I1 is due today, I2 is five days late, I3
    // has no balance, C1 is a credit memo and X1 belongs to another customer. Just the first two
    // may appear.
    f->addInvoice("I1", {{"balance", 100}, {"duedate", QDate(2024, 3, 10)}});
    f->addInvoice("I2", {{"balance", 50}, {"duedate", QDate(2024, 3, 5)}, {"ordstatus", 1}});
    f->addInvoice("I3", {{"balance", 0}, {"ordstatus", 1}});
    f->addInvoice("C1", {{"type", "C/M"}, {"balance", 70}, {"ordstatus", 1}});
    f->addCustomer("OTHER", "Other Co", "2 Side St", QVariant(), "Salem", "OR", "97301");
    f->addInvoice("X1", {{"custno", "OTHER"}, {"balance", 80}, {"ordstatus", 1}});
    f->addLines("I1", 1);
    f->addPay("P1", "1", "P/A", "I1", QDate(2024, 3, 2), 30,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}});
    PrintWindow w = PrintFixture::range("I1", "I1");
    w.showOverdue = w.showPayment = true;
    const page::Document& d = run(u"REGLINE1BAR02"_s, w);
    renderPages(d, "regline1bar02-openinvoices");
    QVERIFY(runWith(d, 1, "03/03/24 Payment(Pre) :"));
    QVERIFY(runWith(d, 1, "Inv. Date"));
    // The list's rows, under its titles (the date box holds "I1" too).
    const int titles = runWith(d, 1, "Inv. Date")->box.top();
    const auto listed = [&](const QString& invno) {
        // Compares whole texts, so a number that is merely part of a longer text does not count as
        // listed.
        return textsIn(d, 1, QRect(0, titles + 1, 12240, kRule - titles)).contains(invno);
    };
    // This row is looked up by its balance, as the first I1 on the page is the one in the date
    // box.
    const page::TextRun i1 = *firstRun(d, 1, "100.00");
    const page::TextRun i2 = *runWith(d, 1, "I2");
    QVERIFY(i1.box.top() < i2.box.top());  // by invno
    QCOMPARE(textsIn(d, 1, QRect(0, i2.box.top(), 12240, 1)),
             (QStringList{"I2", "03/01/2024", "50.00", " ** 5 Days Over due **"}));
    // Due on the very day of the fixed clock, so there is no overdue text after the balance.
    QCOMPARE(textsIn(d, 1, QRect(0, i1.box.top(), 12240, 1)),
             (QStringList{"I1", "03/01/2024", "100.00"}));
    QVERIFY(listed(u"I1"_s));
    QVERIFY(!listed(u"I3"_s));
    QVERIFY(!listed(u"C1"_s));
    QVERIFY(!listed(u"X1"_s));
}

void TestInvoiceStyles::oneBar02LineOrder_data() {
    QTest::addColumn<bool>("itemOrder");
    QTest::addColumn<QStringList>("order");
    // Both rows are printed, and the itemOrder switch alone decides the order. The autonum values
    // A3, A1, A2 differ from the line numbers, so an order of entry could not pass for the first
    // row.
    QTest::newRow("Print: by line number") << false << QStringList{"ZED", "ALPHA", "MID"};
    QTest::newRow("Preview: by item number") << true << QStringList{"ALPHA", "MID", "ZED"};
}

void TestInvoiceStyles::oneBar02LineOrder() {
    QFETCH(bool, itemOrder);
    QFETCH(QStringList, order);
    f->addInvoice("10001");
    f->addLine("10001", 1, "ZED", 1, {{"autonum", "A3"}});
    f->addLine("10001", 2, "ALPHA", 1, {{"autonum", "A1"}});
    f->addLine("10001", 3, "MID", 1, {{"autonum", "A2"}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.itemOrder = itemOrder;
    const page::Document& d = run(u"REGLINE1BAR02"_s, w);
    QVERIFY(runWith(d, 1, order[0])->box.top() < runWith(d, 1, order[1])->box.top());
    QVERIFY(runWith(d, 1, order[1])->box.top() < runWith(d, 1, order[2])->box.top());
}

void TestInvoiceStyles::printAndPreview_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<double>("namePoints");
    QTest::addColumn<double>("previewAddressPoints");  // 12 on Print
    QTest::newRow("REGLINE2BARNOSORT") << u"REGLINE2BARNOSORT"_s << 14.0 << 10.0;
    QTest::newRow("OSBREGLINE2BAR") << u"OSBREGLINE2BAR"_s << 14.0 << 10.0;
    QTest::newRow("REGLINE1BAR02") << u"REGLINE1BAR02"_s << 18.0 << 12.0;
    QTest::newRow("OSBREGLINE1BAR02") << u"OSBREGLINE1BAR02"_s << 18.0 << 12.0;
}

void TestInvoiceStyles::printAndPreview() {
    QFETCH(QString, style);
    QFETCH(double, namePoints);
    QFETCH(double, previewAddressPoints);
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 2);
    f->addLines("10002", 2);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.copies = u"3"_s;
    // The preview comes first because printing sets ordstatus to 1; after a print it could no
    // longer be shown that a preview leaves it at 0. The three copies asked for have no effect on
    // the preview: it is shown once, with one page for each invoice.
    run(style, w, true);
    QCOMPARE(f->preview.shows, 1);
    QCOMPARE(runWith(*f->preview.shown, 2, "Harbor Supply Co")->font.size, namePoints);
    QCOMPARE(runWith(*f->preview.shown, 2, "12 Dock Street")->font.size, previewAddressPoints);
    QCOMPARE(f->preview.shown->pageCount(), 2);
    QVERIFY(!f->preview.shown->contains(1, u"Page: 1"));
    QCOMPARE(f->ordstatus("10001"), 0);
    QCOMPARE(f->ordstatus("10002"), 0);

    run(style, w);
    // Two documents, three copies each.
    QCOMPARE(f->sink.jobs().size(), std::size_t(6));
    for (std::size_t i = 0; i < 6; ++i) {
        const page::Document& d = f->sink.jobs()[i].document;
        QCOMPARE(d.pageCount(), 1);
        QVERIFY(d.contains(1, u"Page: 1/1"));
        // The copies of one invoice stay together: jobs 0 to 2 are 10001 and jobs 3 to 5 are
        // 10002.
        QVERIFY(d.contains(1, i < 3 ? u"10001"_s : u"10002"_s));
        QCOMPARE(runWith(d, 1, "Harbor Supply Co")->font.size, namePoints);
        QCOMPARE(runWith(d, 1, "12 Dock Street")->font.size, 12.0);
    }
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 1);
}

void TestInvoiceStyles::apostropheRange() {
    // An apostrophe ends a text in SQL, so numbers like these break a query that has them pasted
    // in as they are. The range from O'1 to O'9 takes in the first two and leaves out P1. O'1 has
    // no lines and still gets its page.
    f->addInvoice("O'1");
    f->addInvoice("O'5");
    f->addInvoice("P1");
    f->addLines("O'5", 1);
    for (const char* style : {"REGLINE2BARNOSORT", "OSBREGLINE2BAR", "REGLINE1BAR02"}) {
        // Without this reset, a style that showed nothing would be judged by the preview of the
        // style before it.
        f->preview.shown.reset();
        const page::Document& d =
            run(QString::fromLatin1(style), PrintFixture::range("O'1", "O'9"), true);
        QVERIFY(script->messages().isEmpty());
        QCOMPARE(d.pageCount(), 2);
        QVERIFY(d.contains(1, u"O'1"));
        QVERIFY(d.contains(2, u"O'5"));
    }
}

void TestInvoiceStyles::osbOneBar02Rows() {
    f->addInvoice("10001");
    f->addLine("10001", 1, "A100", 2,
               {{"itype", "m"}, {"rowtext", "RED"}, {"coltext", "S"}, {"extended", 20}});
    f->addLine("10001", 2, "B200", 1,
               {{"description", "Socks"}, {"um", "PR"}, {"unit", 3}, {"extended", 3}});
    // Open, overdue and asked for by showOverdue, yet this style prints no list of open invoices,
    // which is what the checks for I9 and its titles prove.
    f->addInvoice("I9", {{"balance", 50}, {"duedate", QDate(2024, 3, 1)}, {"ordstatus", 1}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showOverdue = true;
    const page::Document& d = run(u"OSBREGLINE1BAR02"_s, w);
    renderPages(d, "osbregline1bar02");
    const page::TextRun matrix = *runWith(d, 1, "A100");
    QCOMPARE(matrix.font.size, 12.0);
    QVERIFY(matrix.font.bold);
    // A line of type m has its row and column texts in place of a description, here RED and S with
    // blanks between. The plain line below prints its own description.
    QCOMPARE(textsIn(d, 1, QRect(0, matrix.box.top(), 12240, 1)),
             (QStringList{"A100", "RED    S", " 2", "EA", "10.00", "20.00"}));
    const page::TextRun plain = *runWith(d, 1, "B200");
    QVERIFY(plain.font.bold);
    QCOMPARE(textsIn(d, 1, QRect(0, plain.box.top(), 12240, 1)),
             (QStringList{"B200", "Socks", " 1", "PR", "3.00", "3.00"}));
    QVERIFY(!runWith(d, 1, "Invoice #"));
    QVERIFY(!runWith(d, 1, "I9"));
    QVERIFY(d.contains(1, u"Page: 1/1"));
    QCOMPARE(f->ordstatus("10001"), 1);
}

void TestInvoiceStyles::packingLists_data() {
    QTest::addColumn<QString>("style");
    for (const char* s :
         {"REGLINE2BARNOSORT", "OSBREGLINE2BAR", "REGLINE1BAR02", "OSBREGLINE1BAR02"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

void TestInvoiceStyles::packingLists() {
    QFETCH(QString, style);
    // 10001's lines are all hidden by "Show Ship Qty > 0 Only".
    f->addInvoice("10001");
    f->addInvoice("10002");
    // A shipped quantity of 0 hides the line under shipQtyOnly. The invoice and its packing list
    // still have to come out, with no lines on them.
    f->addLine("10001", 1, "ZERO", 0);
    f->addLines("10002", 2);
    PrintWindow w = PrintFixture::range("10001", "10002");
    w.shipQtyOnly = true;
    w.printPackingList = true;
    run(style, w);
    QVERIFY(script->messages().isEmpty());
    QStringList kinds;
    for (const auto& job : f->sink.jobs())
        kinds << (job.document.contains(1, u"PACKING LIST") ? u"P"_s : u"I"_s) +
                     (job.document.contains(1, u"10001") ? u"1"_s : u"2"_s);
    QCOMPARE(kinds, (QStringList{"I1", "P1", "I2", "P2"}));
    // The list compared above has four entries, so job 1 exists and is the packing list of 10001.
    QVERIFY(!f->sink.jobs()[1].document.contains(1, u"ZERO"));

    f->preview.shown.reset();
    // The same four parts come as one previewed document of four pages, where printing made four
    // jobs.
    const page::Document& d = run(style, w, true);
    QCOMPARE(d.pageCount(), 4);
    QVERIFY(d.contains(1, u"INVOICE"));
    QVERIFY(d.contains(2, u"PACKING LIST"));
    QVERIFY(d.contains(3, u"10002"));
    QVERIFY(d.contains(4, u"PACKING LIST"));
}

void TestInvoiceStyles::pictures() {
    // A page of each style with its closing blocks, for LEDGER_PRINT_PNG.
    f->addInvoice("10001", {{"remark", "Deliver to Store #12"}});
    f->addLine("10001", 0, "A100", 2,
               {{"itype", "m"},
                {"rowtext", "RED"},
                {"coltext", "S"},
                {"qord", 3},
                {"qbord", 1},
                {"dcamount", 1},
                {"extended", 20}});
    f->addLines("10001", 5);
    f->addPay("CM1", "1", "C/A", "10001", QDate(2024, 3, 1), 20);
    // Both a D/A and a P/A entry are stored because the styles differ in what they list:
    // OSBREGLINE2BAR shows the first and not the second.
    f->addPay("D1", "1", "D/A", "10001", QDate(2024, 3, 2), 30);
    f->addPay("P1", "1", "P/A", "10001", QDate(2024, 3, 2), 30,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}});
    f->addInvoice("CM1", {{"type", "C/M"}, {"ordstatus", 1}});
    f->addLine("CM1", 1, "RET1", 2, {{"unit", 4}, {"extended", 8}});
    f->addInvoice("I2", {{"balance", 50}, {"duedate", QDate(2024, 3, 5)}, {"ordstatus", 1}});
    f->setDunMessage(u"Thank you for your business"_s);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showCM = w.showPayment = w.showCMDetail = w.showOverdue = true;
    for (const char* style :
         {"REGLINE2BARNOSORT", "OSBREGLINE2BAR", "REGLINE1BAR02", "OSBREGLINE1BAR02"}) {
        const page::Document& d = run(QString::fromLatin1(style), w);
        // All the closing blocks have to fit beneath six lines on one page, which is checked even
        // when no pictures are asked for.
        QCOMPARE(d.pageCount(), 1);
        renderPages(d, QString::fromLatin1(style).toLower());
    }
}

void TestInvoiceStyles::rangeOfInvoices_data() {
    QTest::addColumn<QString>("style");
    for (const char* s :
         {"REGLINE2BARNOSORT", "OSBREGLINE2BAR", "REGLINE1BAR02", "OSBREGLINE1BAR02"})
        QTest::newRow(s) << QString::fromLatin1(s);
}

// A range of invoices of 30 lines with credit memos and payments: one document each.
void TestInvoiceStyles::rangeOfInvoices() {
    QFETCH(QString, style);
    // One transaction around all the inserts, so that the ten invoices with their 300 lines are
    // not committed row by row.
    f->db.db().execute("BEGIN");
    for (int i = 0; i < 10; ++i) {
        // Padded to five digits, so B00000 to B00009 sort as text in the order of their numbers
        // and the range below covers all ten.
        const QString no = u"B%1"_s.arg(i, 5, 10, QChar('0'));
        f->addInvoice(no);
        f->addLines(no, 30);
        f->addPay(u"C"_s + no, "1", "C/A", no, QDate(2024, 3, 1), 20);
        f->addPay(u"P"_s + no, "1", "PAY", no, QDate(2024, 3, 2), 30,
                  {{"paydate", QDate(2024, 3, 2)}, {"paysubtype", "CASH"}});
    }
    f->db.db().execute("COMMIT");
    PrintWindow w = PrintFixture::range("B00000", "B00009");
    w.showCM = w.showPayment = true;
    LayoutContext ctx = f->context(w);
    CountingSink counting;
    // Replaces the fixture's sink for this one print. The context holds just a pointer, so the
    // counting sink has to live until printInvoices returns.
    ctx.sink = &counting;
    printInvoices(ctx, style, false);
    QCOMPARE(counting.calls, 10);
}

void TestInvoiceStyles::footShowsTheTax_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<double>("tax");
    QTest::addColumn<bool>("balanceDue");
    QTest::addColumn<QString>("balanceLabel");  // the row after the total; empty: none
    QTest::addColumn<QString>("discountLabel");
    struct Style {
        const char* code;
        const char* balance;  // with "Show Payment/Deposit" (the grouped style's always)
        const char* discount;
    };
    // The labels are written as each style prints them, colons and inner blanks included; the
    // comparison evens them out through bareLabel. OSBREGLINE2BAR and REGLINE1BAR have no balance
    // row in the foot.
    const Style styles[] = {
        {"REGLINE2BAR", "BALANCE DUE", "Discount"},
        {"REGLINE1BAR", "", "Discount"},
        {"REGNOLINE1BAR", "BALANCE", "Discount"},
        {"REGLINE2BARNOSORT", "BALANCE DUE", "Discount"},
        {"OSBREGLINE2BAR", "", "D/C"},
        {"REGLINE1BAR02", "BALANCE DUE", "Discount"},
        {"OSBREGLINE1BAR02", "BALANCE DUE", "Discount"},
        {"GRPBYITEMGENERIC", "Balance   :", "Discount  :"},
    };
    for (const Style& s : styles) {
        const QString code = QString::fromLatin1(s.code);
        const QString balance = QString::fromLatin1(s.balance);
        const QString discount = QString::fromLatin1(s.discount);
        // Seven styles show a balance in the foot at most when payments are asked for. The grouped
        // style shows it in all its rows, so the plain and the untaxed row expect it too.
        const QString always = code == u"GRPBYITEMGENERIC" ? balance : QString();
        QTest::addRow("%s", s.code) << code << 7.65 << false << always << discount;
        // The tallest block: the balance due, and the total quantity where the style has it.
        QTest::addRow("%s balance due", s.code) << code << 7.65 << true << balance << discount;
        QTest::addRow("%s untaxed", s.code) << code << 0.0 << false << always << discount;
    }
}

// An invoice of 90.00 whose total holds its tax: the foot's rows above the total add up to it,
// the tax a row of its own (none without a tax), all of them in the foot band, clear of its
// rules.
void TestInvoiceStyles::footShowsTheTax() {
    QFETCH(QString, style);
    QFETCH(double, tax);
    QFETCH(bool, balanceDue);
    QFETCH(QString, balanceLabel);
    QFETCH(QString, discountLabel);
    // Freight and discount are set to 0 so that the fixture's own values do not enter the sum: 90
    // + 0 - 0 + 7.65 = 97.65.
    f->addInvoice("T1", {{"amount", 90},
                         {"freight", 0},
                         {"dc", 0},
                         {"tax", tax},
                         {"total", 90 + tax},
                         {"balance", 90 + tax}});
    f->addLine("T1", 1, "A100", 9);
    PrintWindow w = PrintFixture::range("T1", "T1");
    // The payment and total quantity switches go together, which makes the foot as tall as it
    // gets. The quantity has no decimal point, so footRows does not take it for a row of the
    // totals.
    w.showPayment = balanceDue;
    w.showTotalQty = balanceDue;
    const page::Document& d = run(style, w);
    QCOMPARE(d.pageCount(), 1);
    // Below the last line: the totals block and the note box.
    const int lineBottom = runWith(d, 1, "A100")->box.bottom();
    // Starting beneath the item's line keeps its price and total from being read as rows of the
    // foot.
    const std::vector<FootRow> rows = footRows(d, 1, lineBottom + 1);
    QStringList shown;
    for (const FootRow& r : rows)
        shown << u"%1 %2"_s.arg(r.label).arg(r.amount, 0, 'f', 2);
    const QByteArray why = shown.join(u", ").toUtf8();
    // Gives the index of the first row with this label, or -1. An index of 0 is a real row, so the
    // checks for "found" and for "not the first" differ.
    const auto at = [&](const QString& label) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (bareLabel(rows[i].label) == bareLabel(label))
                return int(i);
        return -1;
    };
    const int total = at(u"TOTAL"_s);
    const int taxRow = at(u"Tax"_s);
    QVERIFY2(total > 0, why);
    QCOMPARE(rows[std::size_t(total)].amount, 90 + tax);
    if (tax != 0) {
        // The tax must stand directly over the total, not merely somewhere in the foot.
        QVERIFY2(taxRow == total - 1, why);
        QCOMPARE(rows[std::size_t(taxRow)].amount, tax);
    } else {
        QVERIFY2(taxRow < 0, why);
    }
    QVERIFY2(at(u"Sub Total"_s) == 0 || at(u"SubTot"_s) == 0, why);
    QVERIFY2(at(u"Freight"_s) > 0, why);
    QVERIFY2(at(discountLabel) > 0, why);
    double sum = 0;
    for (int i = 0; i < total; ++i) {
        const FootRow& r = rows[std::size_t(i)];
        // The discount is printed as a positive amount under its label, so it is taken off here;
        // the other rows are added.
        sum += bareLabel(r.label) == bareLabel(discountLabel) ? -r.amount : r.amount;
    }
    QVERIFY2(qAbs(sum - (90 + tax)) < 0.001, why);
    // The balance after the total, and nothing else.
    QCOMPARE(int(rows.size()), total + 1 + (balanceLabel.isEmpty() ? 0 : 1));
    if (!balanceLabel.isEmpty())
        QCOMPARE(bareLabel(rows.back().label), bareLabel(balanceLabel));
    // One under the other over the bottom limit, no rule through their letters.
    std::vector<int> rules;
    for (const page::Op& op : d.page(1).ops)
        if (const auto* l = std::get_if<page::Line>(&op.what); l && l->from.y() == l->to.y())
            rules.push_back(l->from.y());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRect& box = rows[i].box;
        QVERIFY2(box.bottom() < kLimit, qPrintable(rows[i].label));
        if (i > 0)
            QVERIFY2(box.top() > rows[i - 1].box.bottom(), qPrintable(rows[i].label));
        // A rule may touch the upper or lower fifth of a text's box, where the letters leave room.
        // For a box from 14000 to 14249, 250 high, a rule below 14050 or above 14199 passes. Only
        // y is compared, so rules beside the text count too.
        for (int y : rules)
            QVERIFY2(y < box.top() + box.height() / 5 || y > box.bottom() - box.height() / 5,
                     qPrintable(rows[i].label));
    }
    // The name differs for each of the three data rows of a style, so their pictures do not
    // overwrite each other.
    const QString name = style.toLower() + (balanceDue ? u"-balance"_s : QString()) +
                         (tax == 0 ? u"-untaxed"_s : QString());
    renderFoot(d, 1, name);
}

void TestInvoiceStyles::taxLabelWhileLinesRemain() {
    f->addInvoice("T1", {{"amount", 700}, {"tax", 7.65}, {"total", 717.65}});
    f->addLines("T1", 70);
    const page::Document& d = run(u"REGLINE2BAR"_s, PrintFixture::range("T1", "T1"));
    QVERIFY(d.pageCount() > 1);
    // The pages before the last: the labels alone, the tax's among them.
    for (int p = 1; p < d.pageCount(); ++p) {
        QVERIFY(runWith(d, p, "Tax"));
        QVERIFY(!d.contains(p, u"7.65"));
    }
    const int last = d.pageCount();
    const page::TextRun taxLabel = *runWith(d, last, "Tax");
    // The amount is looked for at the height of its label, so a 7.65 elsewhere on the page would
    // not do.
    QVERIFY(textsIn(d, last, QRect(0, taxLabel.box.top(), 12240, 1)).contains(u"7.65"_s));
    QVERIFY(runWith(d, last, "717.65"));
}

// Supplies main and runs the class. As the class with Q_OBJECT is defined in a source file and not
// in a header, its moc output has to be included here, after the definition.
QTEST_MAIN(TestInvoiceStyles)
#include "tst_invoicestyles.moc"
