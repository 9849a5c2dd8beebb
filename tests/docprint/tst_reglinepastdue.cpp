/*
 * Prints invoices through one sales invoice layout into a recording sink and compares the text
 * runs on the pages, their positions and the invoices' ordstatus with expected values. A printing
 * test fills a fixture database, builds a print window, prints, and then finds rows by a text they
 * hold. init() and cleanup() give every test its own fixture, message script and fixed clock.
 * print() serves the tests that need the first job's document; those that print two invoices start
 * the run themselves and read the jobs from the sink. The label tests call their functions
 * directly, without printing.
 */
#include <QTest>

#include "base/Clock.h"
#include "docprint/common/AccountSections.h"
#include "docprint/soinvprint/layouts/RegLinePastDue.h"
#include "tests/docprint/PageRender.h"
#include "tests/docprint/PrintFixture.h"
#include "tests/docprint/TotalsBlock.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// Returns -1 for a text that isn't on the page. A check such as topOf(a) > topOf(b) therefore also
// passes when b is missing, so b needs a check of its own before it.
int topOf(const page::Document& d, int pageNo, const QString& text) {
    const std::optional<page::TextRun> r = firstRun(d, pageNo, text);
    return r ? r->box.top() : -1;
}

// The texts of the row whose top is that of the run with the text.
QStringList rowOf(const page::Document& d, int pageNo, const QString& text) {
    // For a missing text the top is -1, which matches nothing but runs at the very top edge, so a
    // comparison with an expected row fails.
    const int top = topOf(d, pageNo, text);
    QStringList out;
    // Tops less than 20 apart count as one row: 1000 and 1019 do, 1000 and 1020 don't. The runs
    // keep the document's order and aren't sorted by their left edge, so the expected lists follow
    // that order.
    for (const page::TextRun& r : d.textRuns(pageNo))
        if (qAbs(r.box.top() - top) < 20)
            out << r.text;
    return out;
}

}  // namespace

// Qt Test runs the private slots. A slot ending in _data supplies the rows for the slot of the
// same name, and init() and cleanup() run around each row, not once for the whole function.
class TestRegLinePastDue : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void footerOnTheLastPage();
    void statementAndNoPastDue();
    void units_data();
    void units();
    void barStandsAt4464();
    void failingRowIsSkipped();
    void failingMoveEndsTheRun();
    void nullTermsLeaveTheCellEmpty();
    void totals();
    void totalsAddUp_data();
    void totalsAddUp();
    void discountLabel_data();
    void discountLabel();
    void cardReference_data();
    void cardReference();
    void paymentReference();
    void openInvoicesAndChecks();
    void checksOnlyAfterOpenInvoices();

private:
    const page::Document& print(const PrintWindow& window);

    // print() returns a reference into this fixture's sink, so such a document must not be used
    // after cleanup() has reset it.
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

void TestRegLinePastDue::init() {
    // The day on which due dates are judged: an invoice due on 9 March is past due, one due on 10
    // March is not yet. Moving this date changes the asterisks expected in
    // openInvoicesAndChecks().
    Clock::setForTesting(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    f = std::make_unique<PrintFixture>();
    script = std::make_unique<Dialogs::Script>();
    script->acknowledgeOkBoxes();
}

void TestRegLinePastDue::cleanup() {
    // Takes things down in the reverse order of init(). The clock is set through a static call and
    // would outlive the fixture, so it has to be put back separately.
    script.reset();
    f.reset();
    Clock::setForTesting(std::nullopt);
}

const page::Document& TestRegLinePastDue::print(const PrintWindow& window) {
    printRegLinePastDue(f->context(window), false);
    // Static, so that a reference can be returned even without a job. qFail() records the failure
    // but doesn't leave the calling test, which goes on with this document instead of reading the
    // front of an empty job list.
    static page::Document empty;
    if (f->sink.jobs().empty()) {
        QTest::qFail("nothing printed", __FILE__, __LINE__);
        return empty;
    }
    return f->sink.jobs().front().document;
}

void TestRegLinePastDue::footerOnTheLastPage() {
    f->addInvoice("10001");
    f->addLines("10001", 50);
    // Two other open invoices: 1,000.00 due before the clock's day, 234.50 after it.
    f->addInvoice("9001", {{"balance", 1000}, {"duedate", QDate(2024, 3, 1)}, {"ordstatus", 1}});
    // Both balances count, whether due or not: 1,000.00 + 234.50 gives the 1,234.50 expected in
    // the received line.
    f->addInvoice("9002", {{"balance", 234.5}, {"duedate", QDate(2024, 4, 1)}, {"ordstatus", 1}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showOverdue = true;
    const page::Document& d = print(w);
    renderPages(d, u"reglinepastdue"_s);
    QCOMPARE(d.pageCount(), 3);
    for (int n = 1; n <= 3; ++n) {
        QVERIFY(d.contains(n, QStringLiteral("Page : %1/3  ").arg(n)));
        // The continuation mark stands on pages 1 and 2 and must be absent from page 3.
        QCOMPARE(d.contains(n, u" CONTINUE .. "_s), n < 3);
    }
    const QString received =
        u"Past Due Amount : $ 1,234.50     Amount Received (CASH) $ ______    (CHECK) $ ______ (CK. No.) ______"_s;
    QVERIFY(!d.contains(2, received));
    const std::optional<page::TextRun> line = firstRun(d, 3, received);
    QVERIFY(line);
    // 2160 over the sheet's foot, or higher, under the body's end, as far as the statement
    // needs to end over the margin.
    QVERIFY(line->box.top() <= 15840 - 2160);
    // With the bound above, the line's top may lie from 12960 to 13680.
    QVERIFY(line->box.top() >= 15840 - 2880);
    // The foot is checked from top to bottom: received line, signature, statement. A missing
    // signature gives -1 and fails the next check, since the line's top is known to be at least
    // 12960.
    const int sign = topOf(d, 3, u"     Customer Sign  __________________________________"_s);
    QVERIFY(sign > line->box.top());
    bool statement = false;
    for (const page::TextRun& r : d.textRuns(3))
        if (r.box.top() > sign && r.text.startsWith(u"The Perishable"_s)) {
            // Without this flag the test would pass when the loop finds no statement, as the font
            // size would then never be compared.
            statement = true;
            QCOMPARE(r.font.size, 6.0);
        }
    QVERIFY(statement);
    // Checking the end and a joint in the middle catches a text that is cut short or has lost the
    // space between two sentences.
    QVERIFY(RegLinePastDue::builtInStatement().endsWith(u"in connection with the transaction"_s));
    QVERIFY(RegLinePastDue::builtInStatement().contains(u"499E(C)) The seller"_s));
}

void TestRegLinePastDue::statementAndNoPastDue() {
    // The memo of the m_cust row with this uid is printed in place of the built-in statement, in
    // the same size of 6.
    f->insert("m_cust", {{"uid", "ZZZZZZZZZZ"}, {"memo", "Payable in 30 days."}});
    f->addInvoice("10001");
    f->addLines("10001", 2);
    const page::Document& d = print(PrintFixture::range("10001", "10001"));
    QCOMPARE(d.pageCount(), 1);
    const std::optional<page::TextRun> memo = firstRun(d, 1, u"Payable in 30 days."_s);
    QVERIFY(memo);
    QCOMPARE(memo->font.size, 6.0);
    QVERIFY(!d.contains(1, u"The Perishable"_s));
    // A zero amount prints as a blank to fill in by hand, not as "$ .00".
    QVERIFY(d.contains(1, RegLinePastDue::receivedLine(Money())));
    QVERIFY(
        RegLinePastDue::receivedLine(Money()).startsWith(u"Past Due Amount : _________     "_s));
}

void TestRegLinePastDue::units_data() {
    QTest::addColumn<double>("unit");
    QTest::addColumn<QString>("text");
    // Prices show at least two and at most three decimals, with a comma for thousands and no zero
    // before the point. So 12 becomes 12.00, 0.125 becomes .125, and 1234.5678 is rounded to
    // 1,234.568.
    QTest::newRow("12") << 12.0 << "12.00";
    QTest::newRow("0.125") << 0.125 << ".125";
    QTest::newRow("1234.5678") << 1234.5678 << "1,234.568";
}

void TestRegLinePastDue::units() {
    QFETCH(double, unit);
    QFETCH(QString, text);
    f->addInvoice("10001");
    // The extended amount is stored with the line, not worked out while printing: 2.5 at 12.00
    // still prints .00 in the last cell.
    f->addLine("10001", 1, "IT1", 2.5, {{"unit", unit}, {"extended", 0}});
    const page::Document& d = print(PrintFixture::range("10001", "10001"));
    QCOMPARE(rowOf(d, 1, u"IT1"_s), (QStringList{"IT1", "Widget IT1", "2.5", "EA", text, ".00"}));
}

void TestRegLinePastDue::barStandsAt4464() {
    // Four lines parted by carriage returns make this the tall address; the second invoice keeps
    // the fixture's default. The bar under the address must stand at the same height for both.
    f->addInvoice("10001", {{"sadressname", "Dock\rGate B\rBay 3\rRear"}});
    f->addInvoice("10002");
    PrintWindow w = PrintFixture::range("10001", "10002");
    printRegLinePastDue(f->context(w), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const int tall = topOf(f->sink.jobs()[0].document, 1, u"Po. No"_s);
    const int plain = topOf(f->sink.jobs()[1].document, 1, u"Po. No"_s);
    QCOMPARE(tall, plain);
    // Equal tops alone would also hold if the text were missing from both pages, as -1 equals -1.
    // This range rules that out and leaves up to 199 for the text's offset inside the bar.
    QVERIFY2(tall >= 4464 && tall < 4464 + 200, qPrintable(QString::number(tall)));
}

void TestRegLinePastDue::failingRowIsSkipped() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 3);
    f->addLines("10002", 1);
    // Two failing rows in the first invoice, one in the second.
    f->db.db().execute(
        "UPDATE soinvdetail SET qshp = NULL WHERE invno = '10001' AND linenum IN (2, 3)");
    // A NULL qshp is what makes a row fail. This takes the only line of 10002, which must still
    // come out as a job of its own.
    f->db.db().execute("UPDATE soinvdetail SET qshp = NULL WHERE invno = '10002'");
    printRegLinePastDue(f->context(PrintFixture::range("10001", "10002")), false);
    // One message for the first invoice, one for the second: the mark arms the rule again.
    const QStringList messages = script->messages();
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages[0].startsWith(u"Error occured! Error Msg: "_s), qPrintable(messages[0]));
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    const page::Document& d = f->sink.jobs()[0].document;
    QVERIFY(d.contains(1, u"IT001"_s));
    QVERIFY(!d.contains(1, u"Widget IT002"_s));
    QVERIFY(!d.contains(1, u"Widget IT003"_s));
    // The totals still follow after the skipped rows.
    QVERIFY(d.contains(1, u"Sub Total"_s));
    // A skipped row doesn't keep its invoice from being marked as printed.
    QCOMPARE(f->ordstatus("10001"), 1);
    QCOMPARE(f->ordstatus("10002"), 1);
}

void TestRegLinePastDue::failingMoveEndsTheRun() {
    f->addInvoice("10001");
    f->addInvoice("10002");
    f->addLines("10001", 1);
    f->addLines("10002", 2);
    // The layout is created here, not through printRegLinePastDue(), because the hook has to be
    // set on it before the run.
    RegLinePastDue layout;
    int moves = 0;
    layout.setBeforeStep([&](QStringView step) {
        // Other steps aren't counted, as && stops before the increment. The line of 10001 takes
        // the first move and those of 10002 the second and third, so the error strikes while 10002
        // is being printed.
        if (step == u"next line" && ++moves == 3)
            throw std::runtime_error("the row cannot be read");
    });
    flow::run(f->context(PrintFixture::range("10001", "10002")), layout, false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(1));
    QCOMPARE(f->ordstatus("10001"), 1);
    // Unlike a failing row, a failing move gives up the invoice: it yields no job and stays
    // unmarked, while 10001, finished before it, keeps its job and its mark.
    QCOMPARE(f->ordstatus("10002"), 0);
    const QStringList messages = script->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].contains(u"the row cannot be read"_s), qPrintable(messages[0]));
    // The half-built document must not be left in the preview.
    QVERIFY(!f->preview.writer().document());
}

void TestRegLinePastDue::nullTermsLeaveTheCellEmpty() {
    f->addInvoice("10001");
    f->addInvoice("10002", {{"terms", QVariant()}});
    printRegLinePastDue(f->context(PrintFixture::range("10001", "10002")), false);
    QCOMPARE(f->sink.jobs().size(), std::size_t(2));
    // A NULL here is no error, in contrast to the NULL qshp in failingRowIsSkipped().
    QCOMPARE(script->messages(), QStringList());
    QVERIFY(f->sink.jobs()[0].document.contains(1, u"NET30"_s));
    // The empty cell adds no text run at all, so the row has seven texts and no empty string among
    // them.
    QCOMPARE(rowOf(f->sink.jobs()[1].document, 1, u"PO-77"_s),
             (QStringList{"03/01/24", "PO-77", "JD", "2", "12.50", "UPS", "ORIGIN"}));
}

void TestRegLinePastDue::totals() {
    // The percentage feeds the label and dc the amount. With 2.5 and 0 the row reads "Discount
    // (2.50)%" and "$ .00", though 2.5 percent of 1,234.50 would be 30.86.
    f->addInvoice("10001", {{"tdcpercent", 2.5}, {"dc", 0}});
    f->addLines("10001", 1);
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showPayment = true;
    const page::Document& d = print(w);
    QCOMPARE(rowOf(d, 1, u"Sub Total"_s), (QStringList{"Sub Total", "$ 1,234.50"}));
    QCOMPARE(rowOf(d, 1, u"Discount (2.50)%"_s), (QStringList{"Discount (2.50)%", "$ .00"}));
    QCOMPARE(rowOf(d, 1, u"Shipping Charge"_s), (QStringList{"Shipping Charge", "$ 10.00"}));
    // 1,234.50 less no discount plus 10.00 shipping. The Balance Due row below comes with
    // showPayment.
    QCOMPARE(rowOf(d, 1, u"Invoice Total"_s), (QStringList{"Invoice Total", "$ 1,244.50"}));
    QCOMPARE(rowOf(d, 1, u"Balance Due"_s), (QStringList{"Balance Due", "$ 1,144.50"}));
}

void TestRegLinePastDue::totalsAddUp_data() {
    QTest::addColumn<double>("tax");
    QTest::addColumn<bool>("showPayment");
    QTest::newRow("taxed") << 7.65 << false;
    QTest::newRow("taxed, balance due") << 7.65 << true;
    QTest::newRow("untaxed") << 0.0 << false;
}

// An invoice of 90.00 whose total holds its tax: the rows above the total add up to it, the tax
// a row of its own (none without a tax), the block under the lines and clear of the rest.
void TestRegLinePastDue::totalsAddUp() {
    QFETCH(double, tax);
    QFETCH(bool, showPayment);
    f->addInvoice("T1", {{"amount", 90},
                         {"freight", 0},
                         {"dc", 0},
                         {"tax", tax},
                         {"total", 90 + tax},
                         {"balance", 90 + tax}});
    f->addLines("T1", 1);
    PrintWindow w = PrintFixture::range("T1", "T1");
    w.showPayment = showPayment;
    const page::Document& d = print(w);
    QCOMPARE(d.pageCount(), 1);
    const std::optional<page::TextRun> line = firstRun(d, 1, u"Widget IT001"_s);
    QVERIFY(line);
    const std::vector<TotalsRow> rows = totalsRows(d, 1, line->box.bottom());
    verifyTotals(d, 1, rows,
                 {90, tax, u"Invoice Total"_s, showPayment ? u"Balance Due"_s : QString()});
    // A failed check inside verifyTotals() leaves just that helper, so the test has to stop
    // itself. Going on could call rows.front() on an empty list.
    if (QTest::currentTestFailed())
        return;
    if (tax != 0) {
        QCOMPARE(rowOf(d, 1, u"Tax"_s), (QStringList{"Tax", "$ 7.65"}));
        // The run can be read without a check, since the row compared just above holds it and a
        // failed QCOMPARE leaves the function.
        QCOMPARE(firstRun(d, 1, u"Tax"_s)->font.bold, true);
    }
    // The picture starts 600 above the first totals row. The suffixes keep the three data rows
    // from sharing one name.
    renderTotals(d, 1, rows.front().box.top() - 600,
                 u"REGLINEPASTDUE"_s + (showPayment ? u"-balance"_s : QString()) +
                     (tax == 0 ? u"-untaxed"_s : QString()));
}

void TestRegLinePastDue::discountLabel_data() {
    QTest::addColumn<QVariant>("percent");
    QTest::addColumn<QString>("label");
    QTest::newRow("2.5") << QVariant(2.5) << "Discount (2.50)%";
    QTest::newRow("0") << QVariant(0) << "Discount (.00)%";
    // Null gives the label in capitals, while a text that isn't a number keeps the usual spelling.
    // Both leave two blanks in place of the number.
    QTest::newRow("Null") << QVariant() << "DISCOUNT (  )%";
    QTest::newRow("text") << QVariant(u"abc"_s) << "Discount (  )%";
}

void TestRegLinePastDue::discountLabel() {
    QFETCH(QVariant, percent);
    QFETCH(QString, label);
    QCOMPARE(accounts::discountLabel(percent), label);
}

void TestRegLinePastDue::cardReference_data() {
    QTest::addColumn<QVariant>("cardno");
    QTest::addColumn<QString>("reference");
    // More than four characters become eight X and the last four, whatever the length, so 12345
    // turns into XXXXXXXX2345. Four or fewer stay as they are.
    QTest::newRow("16 digits") << QVariant("1234567890123456") << "XXXXXXXX3456";
    QTest::newRow("5") << QVariant("12345") << "XXXXXXXX2345";
    QTest::newRow("4") << QVariant("1234") << "1234";
    QTest::newRow("empty") << QVariant("") << "";
}

void TestRegLinePastDue::cardReference() {
    QFETCH(QVariant, cardno);
    QFETCH(QString, reference);
    QCOMPARE(accounts::cardReference(cardno), reference);
}

void TestRegLinePastDue::paymentReference() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    f->addPay(
        "P1", "1", "PAY", "10001", QDate(2024, 3, 2), 25,
        {{"paydate", QDate(2024, 3, 2)}, {"paysubtype", "VISA"}, {"cardno", "1234567890123456"}});
    // P/A prints as a prepayment and PAY as a payment. The trailing blank in the expected label
    // belongs to the printed text.
    f->addPay("P2", "1", "P/A", "10001", QDate(2024, 3, 3), 5,
              {{"paydate", QDate(2024, 3, 3)}, {"paysubtype", "CHECK"}, {"cardno", "1234"}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showPayment = true;
    const page::Document& d = print(w);
    QVERIFY(d.contains(1, u"<< Payment Applied >>"_s));
    QCOMPARE(rowOf(d, 1, u"VISA"_s),
             (QStringList{"Payment", "03/02/24", "VISA", "25.00", "XXXXXXXX3456"}));
    QCOMPARE(rowOf(d, 1, u"CHECK"_s),
             (QStringList{"PrePayment(Deposit) ", "03/03/24", "CHECK", "5.00", "1234"}));
}

void TestRegLinePastDue::openInvoicesAndChecks() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    f->addInvoice("9001", {{"balance", 100}, {"duedate", QDate(2024, 3, 9)}, {"ordstatus", 1}});
    // Due on the clock's own day, so it gets no asterisk, whereas 9001, due one day earlier, does.
    f->addInvoice("9002", {{"balance", 200}, {"duedate", QDate(2024, 3, 10)}, {"ordstatus", 1}});
    f->addInvoice("9003", {{"balance", 300}, {"duedate", QDate(2024, 3, 11)}, {"ordstatus", 1}});
    f->addInvoice("9004", {{"balance", 400}, {"duedate", QDate(2024, 2, 1)}, {"ordstatus", 1}});
    // Not listed: a credit memo, a paid invoice.
    f->addInvoice("9005", {{"balance", 50}, {"type", "C/M"}, {"ordstatus", 1}});
    f->addInvoice("9006", {{"balance", 0}, {"ordstatus", 1}});
    f->insert("arpayheader", {{"transnum", "T1"},
                              {"type", "PDC"},
                              {"custno", "ACME"},
                              {"cardno", "5501"},
                              {"paymentdate", QDate(2024, 4, 1)},
                              {"amount", 75}});
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showOverdue = true;
    const page::Document& d = print(w);
    // Three invoices share a row and the fourth starts the next one. The printed date is not the
    // due date, which differs for each of them; the due date shows just in the asterisk.
    QCOMPARE(rowOf(d, 1, u"9001"_s),
             (QStringList{"9001", "03/01/2024", "100.00", "*", "9002", "03/01/2024", "200.00",
                          "9003", "03/01/2024", "300.00"}));
    QCOMPARE(rowOf(d, 1, u"9004"_s), (QStringList{"9004", "03/01/2024", "400.00", "*"}));
    QVERIFY(!d.contains(1, u"9005"_s));
    QVERIFY(!d.contains(1, u"9006"_s));
    QVERIFY(topOf(d, 1, u"<< Postdate Checks >>"_s) > topOf(d, 1, u"9004"_s));
    QCOMPARE(rowOf(d, 1, u"5501"_s), (QStringList{"5501", "04/01/2024", "75.00"}));
    // 100 + 200 + 300 + 400 = 1000. Neither the credit memo of 50 nor the postdated check of 75 is
    // taken off.
    QVERIFY(d.contains(1, RegLinePastDue::receivedLine(Money::fromDouble(1000))));
}

void TestRegLinePastDue::checksOnlyAfterOpenInvoices() {
    f->addInvoice("10001");
    f->addLines("10001", 1);
    f->insert("arpayheader", {{"transnum", "T1"},
                              {"type", "PDC"},
                              {"custno", "ACME"},
                              {"cardno", "5501"},
                              {"paymentdate", QDate(2024, 4, 1)},
                              {"amount", 75}});
    // The same check and the same option as in openInvoicesAndChecks(), but no other open invoice:
    // the check list is printed just when the open invoice list is.
    PrintWindow w = PrintFixture::range("10001", "10001");
    w.showOverdue = true;
    const page::Document& d = print(w);
    QVERIFY(!d.contains(1, u"<< Postdate Checks >>"_s));
    QVERIFY(!d.contains(1, u"5501"_s));
}

QTEST_MAIN(TestRegLinePastDue)
#include "tst_reglinepastdue.moc"
