/*
 * Checks the arithmetic of the totals page by writing finished lines straight into the form's
 * grid, so no item, price or source document is involved. setLines() fills the cells; entering the
 * page through showTotals(), or calling RecalcDocumentTotals(), makes the form sum them, and the
 * tests read the boxes back as text. The boxes that feed the calculation, such as rates and
 * freight, are filled before the page is entered.
 */
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "desktop/so/SalesInvoiceForm.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

namespace {

// A grid line: kind, shipped quantity, extended amount, taxable, subject to commission, factor.
struct Line {
    // The values are text because grid cells are text, which also lets a test put in something
    // that is no number. The tables name fields as in {.extended = "1.00"}, and such initializers
    // must follow the declaration order, so keep the order of these fields.
    QString kind = QStringLiteral("nm");
    QString ship = QStringLiteral("1");
    QString extended;
    QString taxable = QStringLiteral("Y");
    QString commission = QStringLiteral("Y");
    QString factor = QStringLiteral("1");
};

}  // namespace

// Lets a QTest data column carry the list of lines. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Line>)

// The totals of the invoice and credit memo forms: the recalculation over the lines when the
// totals page is entered and before saving, and the rules of the totals boxes.
class TestInvoiceTotals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void recalc_data();
    void recalc();
    void numberErrorKeepsTheBoxes();
    void taxTypedStandsWhileSaving();
    void boxRules_data();
    void boxRules();

private:
    std::unique_ptr<SalesInvoiceForm> newDocument(bool creditMemo) {
        auto form = std::make_unique<SalesInvoiceForm>(
            creditMemo ? SalesInvoicePolicy::creditMemoPolicy() : SalesInvoicePolicy::invoice());
        form->show();
        click(form.get(), "btnAdd");
        // The customer is put in as text only; the box is not entered or left here.
        box(form.get(), "txtCustNo")->setText("C1");
        return form;
    }
    static void setLines(SalesInvoiceForm* form, const QList<Line>& lines) {
        // The parameter hides the helper function of the same name, hence the leading colons. The
        // grid counts rows from 1 and the list from 0, which explains the index r - 1 below.
        grid::SpreadGrid* g = ::lines(form);
        g->setMaxRows(int(lines.size()));
        for (int r = 1; r <= lines.size(); ++r) {
            const Line& l = lines[r - 1];
            g->setText(1, r, "B1");
            g->setText(7, r, l.ship);
            g->setText(11, r, l.extended);
            g->setText(12, r, l.taxable);
            g->setText(16, r, l.commission);
            g->setText(18, r, l.kind);
            g->setText(19, r, l.factor);
        }
    }
    // Page 2 is the totals page. Events are processed so that work queued by the page change is
    // done before a test reads the boxes.
    static void showTotals(SalesInvoiceForm* form) {
        child<QTabWidget>(form, "bkTab")->setCurrentIndex(2);
        QApplication::processEvents();
    }
    std::unique_ptr<OrderEntryFixture> m_fx;
};

// A skip raised here applies to the whole class.
void TestInvoiceTotals::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestInvoiceTotals::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    m_fx->fx.numbering("no_salesinvoice1", 1, "IN", 5, 124);
    m_fx->fx.numbering("no_salescm", 1, "CM", 5, 1);
}

void TestInvoiceTotals::cleanup() {
    m_fx.reset();
}

void TestInvoiceTotals::recalc_data() {
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("rate");  // typed discount rate, or amount with the flag "Y"
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("taxRate");
    QTest::addColumn<QString>("freight");
    // Sales, subject to tax, subject to commission, quantity, discount rate and amount, tax,
    // total.
    QTest::addColumn<QStringList>("expected");
    // 10 % of 123.45 is 12.345 and the discount is 12.34, not 12.35; the total is 123.45 - 12.34 =
    // 111.11.
    QTest::newRow("10 % of 123.45")
        << false << QList<Line>{{.extended = "123.45"}} << "10"
        << ""
        << ""
        << "" << QStringList{"123.45", "123.45", "123.45", "1", "10.00", "12.34", ".00", "111.11"};
    // 7.5 % of 99.99 is 7.49925. Rounding to the nearest cent would give 7.50, but the part below
    // a cent is cut off, leaving 7.49.
    QTest::newRow("7.5 % of 99.99 never rounds up")
        << false << QList<Line>{{.extended = "99.99"}} << "7.5"
        << ""
        << ""
        << "" << QStringList{"99.99", "99.99", "99.99", "1", "7.50", "7.49", ".00", "92.50"};
    // An exact result must stay 10.00: cutting off must not lose a cent to floating point.
    QTest::newRow("10 % of 100.00")
        << true << QList<Line>{{.extended = "100.00"}} << "10"
        << ""
        << ""
        << "" << QStringList{"100.00", "100.00", "100.00", "1", "10.00", "10.00", ".00", "90.00"};
    // The other direction: the amount is typed and the rate follows from it, 25.00 / 200.00 =
    // 12.50 %.
    QTest::newRow("25.00 typed on 200.00")
        << false << QList<Line>{{.extended = "200.00"}} << ""
        << "25.00"
        << ""
        << "" << QStringList{"200.00", "200.00", "200.00", "1", "12.50", "25.00", ".00", "175.00"};
    // The second line is left out of the commission base and the third out of the tax base. Tax is
    // 1,234.56 x 7.25 % = 89.5056, rounded up to 89.51, unlike the discount. The total is 1,300.00
    // + 89.51 + 10.00 freight.
    QTest::newRow("tax on 1,234.56 at 7.25, freight")
        << false
        << QList<Line>{{.extended = "1,000.00"},
                       {.extended = "234.56", .commission = "N"},
                       {.extended = "65.44", .taxable = "N"}}
        << ""
        << ""
        << "7.25"
        << "10"
        << QStringList{"1,300.00", "1,234.56", "1,065.44", "3", ".00", ".00", "89.51", "1,399.51"};
    // Sales are 10.00 + 10.00 + 5.00. The quantity fits rounding after each line with halves going
    // to the even number: 1.5 becomes 2, 3.5 becomes 4, and 4 + 1 x 0.5 = 4.5 becomes 4. The mh
    // line holds x in both cells and must be passed over without an error.
    QTest::newRow("only nm, m and mp count; quantity whole after each line")
        << true
        << QList<Line>{{.ship = "1.5", .extended = "10.00"},
                       {.kind = "ni", .ship = "9", .extended = "10.00"},
                       {.kind = "mh", .ship = "x", .extended = "x"},
                       {.kind = "m", .ship = "1.5", .extended = "10.00"},
                       {.kind = "mp", .ship = "1", .extended = "5.00", .factor = "0.5"}}
        << ""
        << ""
        << ""
        << "" << QStringList{"25.00", "25.00", "25.00", "4", ".00", ".00", ".00", "25.00"};
}

void TestInvoiceTotals::recalc() {
    QFETCH(bool, creditMemo);
    QFETCH(QList<Line>, lines);
    QFETCH(QString, rate);
    QFETCH(QString, amount);
    QFETCH(QString, taxRate);
    QFETCH(QString, freight);
    QFETCH(QStringList, expected);
    Dialogs::Script script;
    auto form = newDocument(creditMemo);
    setLines(form.get(), lines);
    box(form.get(), "totDcRate")->setText(rate);
    box(form.get(), "totDcAmt")->setText(amount);
    // The flag tells the form which of the two discount boxes leads: Y keeps the amount and
    // derives the rate, N does the reverse.
    box(form.get(), "totDcAmtEntered")->setText(amount.isEmpty() ? "N" : "Y");
    box(form.get(), "totTaxRate")->setText(taxRate);
    box(form.get(), "totFreight")->setText(freight);
    showTotals(form.get());
    QStringList shown;
    for (const char* name : {"totSalesAmt", "totSubjTax", "totSubjComm", "totTotQty", "totDcRate",
                             "totDcAmt", "totTaxAmt", "totTotAmt"})
        shown << text(form.get(), name);
    QCOMPARE(shown, expected);
    // The copies have to follow the calculated boxes; entries 5 and 6 are the discount and tax
    // amounts.
    QCOMPARE(text(form.get(), "totDcAmtCopy"), expected[5]);
    QCOMPARE(text(form.get(), "totTaxAmtCopy"), expected[6]);
    QCOMPARE(script.messages(), QStringList());
}

void TestInvoiceTotals::numberErrorKeepsTheBoxes() {
    Dialogs::Script script;
    auto form = newDocument(false);
    setLines(form.get(), {{.extended = "1.00"},
                          {.extended = "2.00"},
                          {.kind = "ph", .extended = "x"},
                          {.extended = "abc"}});
    box(form.get(), "totSalesAmt")->setText("7.00");
    box(form.get(), "totDcRate")->setText("5");
    script.answer(MsgAnswer::Ok);
    QVERIFY(!form->RecalcDocumentTotals());
    QCOMPARE(script.messages(),
             QStringList{"Number Error ! Line # : 4 Check the line in Line Items Tab then try "
                         "again!"});
    // The two good lines before the bad one would add up to 3.00. The box still shows 7.00, and
    // the rate is not even reformatted to 5.00, so nothing is written until the lines have been
    // read through.
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("7.00"));
    QCOMPARE(text(form.get(), "totDcRate"), QString("5"));
    // The totals page is not entered.
    script.answer(MsgAnswer::Ok);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(2);
    QApplication::processEvents();
    // The same error on the way to the totals page leaves saving disabled;
    // taxTypedStandsWhileSaving shows the button enabled after a good entry.
    QVERIFY(!child<QPushButton>(form.get(), "btnSave")->isEnabled());
}

void TestInvoiceTotals::taxTypedStandsWhileSaving() {
    Dialogs::Script script;
    auto form = newDocument(false);
    setLines(form.get(), {{.extended = "100.00"}});
    box(form.get(), "totTaxRate")->setText("5");
    showTotals(form.get());
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("5.00"));
    QVERIFY(child<QPushButton>(form.get(), "btnSave")->isEnabled());
    // The rate is still 5 and would give 5.00 again. The recalculation called directly with the
    // page open keeps the typed tax, formats it to 4.50 and adds it to 100.00.
    box(form.get(), "totTaxAmt")->setText("4.5");
    QVERIFY(form->RecalcDocumentTotals());
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("4.50"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("104.50"));
}

void TestInvoiceTotals::boxRules_data() {
    QTest::addColumn<bool>("creditMemo");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("total");
    // Each row starts from one line of 100.00. Freight is part of the total, 100.00 + 12.50, while
    // the commission rate and the amount paid are formatted but leave the total alone.
    QTest::newRow("freight") << false << "totFreight"
                             << "12.5"
                             << "12.50"
                             << "112.50";
    // A text that is no number stays as it stands for the save to refuse, and the totals
    // made from it wait.
    QTest::newRow("freight not a number") << true << "totFreight"
                                          << "x"
                                          << "x"
                                          << "100.00";
    QTest::newRow("commission rate") << false << "totCommRate"
                                     << "3"
                                     << "3.00"
                                     << "100.00";
    QTest::newRow("commission rate not a number") << true << "totCommRate"
                                                  << "x"
                                                  << "x"
                                                  << "100.00";
    QTest::newRow("credit memo weight not a number") << true << "totWeight"
                                                     << "heavy"
                                                     << "heavy"
                                                     << "100.00";
    QTest::newRow("amount paid") << false << "txtPayment"
                                 << "20"
                                 << "20.00"
                                 << "100.00";
}

void TestInvoiceTotals::boxRules() {
    QFETCH(bool, creditMemo);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    Dialogs::Script script;
    auto form = newDocument(creditMemo);
    form->activateWindow();
    // The box rules run when focus leaves a box, and focus events need an active window, so the
    // test waits for it.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    setLines(form.get(), {{.extended = "100.00"}});
    showTotals(form.get());
    // The fetched column is also called box, so the helper needs the leading colons here and
    // below.
    QLineEdit* b = ::box(form.get(), qPrintable(box));
    // The box must hold the focus first, or moving on to totDcRate would not count as leaving it.
    b->setFocus();
    QApplication::processEvents();
    b->setText(typed);
    ::box(form.get(), "totDcRate")->setFocus();
    QApplication::processEvents();
    QTEST(b->text(), "shown");
    QTEST(text(form.get(), "totTotAmt"), "total");
    // Leaving a box with text that is no number raises no message, even in the rows that type x or
    // heavy.
    QCOMPARE(script.messages(), QStringList());
}

QTEST_MAIN(TestInvoiceTotals)
#include "tst_invoicetotals.moc"
