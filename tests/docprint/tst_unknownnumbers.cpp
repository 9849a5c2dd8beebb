/*
 * Hands number X9, as both ends of the range, to a table of print entry points and checks the box
 * each one raises. A data row pairs a call, wrapped to one common signature, with the exact text
 * expected; the test body makes that call once as a preview and once as a print, then looks at the
 * fixture's preview counter, its job sink and the recorded messages. A second test covers a range
 * with two different ends, a run of new documents and the wording function itself. Fixture and
 * dialog script are built anew for each row, so counts and messages start from nothing.
 */
#include <QTest>
#include <functional>

#include "docprint/arinvprint/ArInvoiceLayout.h"
#include "docprint/cmprint/CreditMemoGrouped.h"
#include "docprint/cmprint/CreditMemoReg.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/MemoLayout.h"
#include "docprint/dmprint/DebitMemoLayout.h"
#include "docprint/poinvprint/ReceiptStyles.h"
#include "docprint/poprint/AgreementPoLayout.h"
#include "docprint/poprint/GrpByDesc.h"
#include "docprint/poprint/PoJobFrame.h"
#include "docprint/poprint/RegPo.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/RegLinePastDue.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "docprint/sopickprint/layouts/PickGrouped.h"
#include "docprint/sopickprint/layouts/PickGrpDesc.h"
#include "docprint/sopickprint/layouts/PickMatrixLandscape.h"
#include "docprint/sopickprint/layouts/Proforma.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

using Layout = std::function<void(const LayoutContext&, bool preview)>;
// The test table stores its cells through Qt's meta-type system, so the column type has to be
// known there for addColumn and QFETCH.
Q_DECLARE_METATYPE(Layout)

// A number the company has no document for, handed to a print program, is named in a box:
// neither a preview of an empty page nor a print that sends nothing passes for a run that did
// its work. Every family of runs of the print kit, in preview and in print.
class TestUnknownNumbers : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row, not once per test function; the message list compared at the end
    // of a row therefore holds that row's boxes alone.
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        script->acknowledgeOkBoxes();
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    // Qt Test calls this once, before init() has made a fixture for the rows, so f is null here. A
    // row must take everything from the context it is passed and may not capture f.
    void namedInABox_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("message");
        // Takes the style and selection as functions, not results: the selection needs the
        // database and window of a context that exists only when the row runs. Both pointers are
        // captured by value because the returned Layout outlives this function.
        const auto memoRun = [](const memo::Style& (*style)(),
                                Recordset (*selection)(DirectTable&, const PrintWindow&)) {
            return Layout([style, selection](const LayoutContext& ctx, bool preview) {
                memo::run(ctx, style(), selection(ctx.db, ctx.window), preview);
            });
        };
        // The X9 in the expected texts must match the number namedInABox() puts into its range;
        // change them together.
        const QString order = u"Sales Order No : X9 not found! No sales order selected."_s;
        QTest::newRow("sales orders") << Layout([](const LayoutContext& ctx, bool preview) {
            printStandardOrders(ctx, regStyle(), preview);
        }) << order;
        QTest::newRow("grouped picking sheet") << Layout(&mDBStartPrintDoc) << order;
        QTest::newRow("picking sheet by description")
            << Layout(
                   [](const LayoutContext& ctx, bool preview) { printPickGrpDesc(ctx, preview); })
            << order;
        QTest::newRow("matrix picking sheet") << Layout(&printPickMatrixLandscape) << order;
        QTest::newRow("proforma") << Layout([](const LayoutContext& ctx, bool preview) {
            printProforma(ctx, impProforma(), preview, false);
        }) << order;
        const QString invoice = u"Invoice No : X9 not found! No invoice selected."_s;
        QTest::newRow("invoices") << Layout([](const LayoutContext& ctx, bool preview) {
            printInvoices(ctx, QString(), preview);
        }) << invoice;
        QTest::newRow("flow invoices") << Layout(&printRegLinePastDue) << invoice;
        QTest::newRow("A/R invoices and credit memos")
            << memoRun(&arinv::rangeStyle, &arinv::rangeSelection)
            << u"Receivables Document No : X9 not found! No receivables document selected."_s;
        const QString memo = u"Credit Memo No : X9 not found! No credit memo selected."_s;
        QTest::newRow("credit memos") << memoRun(&cm::regStyle, &cm::creditMemoSelection) << memo;
        QTest::newRow("credit memos by description")
            << Layout([](const LayoutContext& ctx, bool preview) {
                   cm::printCreditMemoGrpByDesc(ctx, preview);
               })
            << memo;
        QTest::newRow("debit memo") << Layout([](const LayoutContext& ctx, bool preview) {
            // Not built with memoRun because this selection takes the window's from number alone,
            // not the whole window.
            memo::run(ctx, dm::style({}), dm::debitMemoSelection(ctx.db, ctx.window.from), preview);
        }) << u"Debit Memo No : X9 not found! No debit memo selected."_s;
        const QString po = u"Purchase Order No : X9 not found! No purchase order selected."_s;
        QTest::newRow("purchase orders") << Layout([](const LayoutContext& ctx, bool preview) {
            po::runPurchaseOrders(ctx, po::RegPo(), preview);
        }) << po;
        QTest::newRow("purchase orders by description")
            << Layout(
                   [](const LayoutContext& ctx, bool preview) { po::printGrpByDesc(ctx, preview); })
            << po;
        QTest::newRow("agreement purchase orders")
            << Layout([](const LayoutContext& ctx, bool preview) {
                   po::printAgreementPo(ctx, po::vendItemColumns(), preview);
               })
            << po;
        QTest::newRow("receipts") << Layout([](const LayoutContext& ctx, bool preview) {
            poinv::runReceipts(ctx, *poinv::regReceipt(), preview);
        }) << u"Receipt No : X9 not found! No receipt selected."_s;
    }
    void namedInABox() {
        QFETCH(Layout, layout);
        QFETCH(QString, message);
        // Both passes share one fixture, so the checks are cumulative: after the print, the
        // preview counter must still be 0 and the sink still empty.
        for (const bool preview : {true, false}) {
            layout(f->context(PrintFixture::range(u"X9"_s, u"X9"_s)), preview);
            QCOMPARE(f->preview.shows, 0);
            QVERIFY(f->sink.jobs().empty());
        }
        // Exactly one box per pass, in the same words: a silent pass leaves one entry, a doubled
        // box makes three, and either fails the comparison.
        QCOMPARE(script->messages(), (QStringList{message, message}));
    }

    // A range is named by both its ends; the run of the new documents that finds none stays
    // silent.
    void rangeAndAllNew() {
        // The blank after A9 is deliberate: the expected text reads "A1 - A9 not found!", so the
        // end is named without it.
        printStandardOrders(f->context(PrintFixture::range(u"A1"_s, u"A9 "_s)), regStyle(), true);
        PrintWindow allNew = PrintFixture::range({}, {});
        allNew.allNew = true;
        printStandardOrders(f->context(allNew), regStyle(), false);
        // One entry after two runs: it comes from the A1 to A9 preview, which shows that the
        // allNew run added none.
        QCOMPARE(script->messages(),
                 QStringList{u"Sales Order No : A1 - A9 not found! No sales order selected."_s});
        // Calls the wording directly: " C1 " and "C1" differ only in blanks and count as one
        // number, giving "C1" and not "C1 - C1". The document name appears as "Credit Memo" in
        // front and "credit memo" in the second sentence.
        QCOMPARE(docrun::notFound(u"Credit memo"_s, u" C1 "_s, u"C1"_s),
                 u"Credit Memo No : C1 not found! No credit memo selected."_s);
    }

private:
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

QTEST_MAIN(TestUnknownNumbers)
#include "tst_unknownnumbers.moc"
