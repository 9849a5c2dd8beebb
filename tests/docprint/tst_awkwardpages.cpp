#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <vector>

#include "docprint/arinvprint/ArInvoiceLayout.h"
#include "docprint/checkprint/CheckLayout.h"
#include "docprint/cmprint/CreditMemoGrouped.h"
#include "docprint/cmprint/CreditMemoReg.h"
#include "docprint/dmprint/DebitMemoLayout.h"
#include "docprint/poinvprint/ReceiptStyles.h"
#include "docprint/poprint/AgreementPoLayout.h"
#include "docprint/poprint/GrpByDesc.h"
#include "docprint/poprint/PoLongDesc.h"
#include "docprint/poprint/RegPo.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"
#include "docprint/sopickprint/layouts/PickGrouped.h"
#include "docprint/sopickprint/layouts/PickGrpDesc.h"
#include "docprint/sopickprint/layouts/PickMatrixLandscape.h"
#include "docprint/sopickprint/layouts/Proforma.h"
#include "tests/docprint/AwkwardCompany.h"
#include "tests/docprint/InvoiceStyleRuns.h"
#include "tests/docprint/PageRender.h"
#include "tests/reports/PageGeometry.h"
#include "ui/Dialogs.h"

using namespace Qt::StringLiterals;

namespace {

// One print program in one of its styles: prints the awkward company's document of its kind
// and hands back the pages it made.
using Run = std::function<std::vector<page::Document>(PrintFixture&)>;

PrintWindow window(const QString& number) {
    PrintWindow w = PrintFixture::range(number, number);
    w.printPackingList = true;  // the invoice styles print their packing list too
    return w;
}

PrintWindow orders(bool picking) {
    PrintWindow w = PrintFixture::range(awkward::kOrder, awkward::kOrder);
    w.pickingSheets = picking;
    return w;
}

std::vector<page::Document> printed(PrintFixture& f) {
    std::vector<page::Document> out;
    for (const auto& job : f.sink.jobs())
        out.push_back(job.document);
    return out;
}

Run invoiceStyle(const QString& code) {
    return [code](PrintFixture& f) {
        // The layout of the style's Preview: the one style whose Print runs another has its
        // own only there.
        const QString layout = soinv::invoiceDispatch([] { return true; })
                                   .choose(code, printframe::Run::Preview)
                                   .layout;
        invoicestyles::KeptRawSink raw;
        invoicestyles::layouts().value(layout)(f.context(window(awkward::kInvoice)), raw);
        return printed(f);
    };
}

Run orderStyle(StandardOrderStyle (*style)(), bool picking) {
    return [style, picking](PrintFixture& f) {
        printStandardOrders(f.context(orders(picking)), style(), false);
        return printed(f);
    };
}

Run orderLayout(std::function<void(const LayoutContext&)> layout, bool picking) {
    return [layout, picking](PrintFixture& f) {
        layout(f.context(orders(picking)));
        return printed(f);
    };
}

Run purchaseOrder(std::function<void(const LayoutContext&)> layout) {
    return [layout](PrintFixture& f) {
        layout(f.context(window(awkward::kPurchaseOrder)));
        return printed(f);
    };
}

Run poStyle(std::shared_ptr<const po::PoStyle> style) {
    return purchaseOrder(
        [style](const LayoutContext& ctx) { po::runPurchaseOrders(ctx, *style, false); });
}

Run agreement(po::AgreementColumns (*columns)()) {
    return purchaseOrder(
        [columns](const LayoutContext& ctx) { po::printAgreementPo(ctx, columns(), false); });
}

Run receipt(std::shared_ptr<const docjob::Style> (*style)()) {
    return [style](PrintFixture& f) {
        poinv::runReceipts(f.context(window(awkward::kReceipt)), *style(), false);
        return printed(f);
    };
}

Run memoStyle(const QString& number, std::function<void(const LayoutContext&)> layout) {
    return [number, layout](PrintFixture& f) {
        layout(f.context(window(number)));
        return printed(f);
    };
}

Run check(const QString& number) {
    return [number](PrintFixture& f) {
        page::PageWriter writer;
        const checkprint::CheckOutcome o = checkprint::CheckPrint(
            {*f.table, writer, QDateTime(QDate(2025, 6, 10), QTime(14, 5)), u"JANE"_s}, number);
        std::vector<page::Document> out;
        if (o == checkprint::CheckOutcome::Drawn)
            out.push_back(*writer.document());
        return out;
    };
}

struct Row {
    const char* tag;
    Run run;
    QStringList codes;  // the codes and numbers its pages must show
};

QList<Row> rows() {
    using namespace awkward;
    const QStringList sale = {kInvoice, kItem};
    const QStringList order = {kOrder, kItem};
    const QStringList purchase = {kPurchaseOrder, kItem};
    QList<Row> out;
    for (const char* code :
         {"REGLINE2BAR", "REGLINE1BAR", "REGNOLINE1BAR", "REGLINE2BARNOSORT", "OSBREGLINE2BAR",
          "REGLINE1BAR02", "OSBREGLINE1BAR02", "OSBLINE1BARNOSORT", "REGLINEPASTDUE",
          "MATRIXLANDSCAPE", "GRPBYITEMGENERIC"})
        out.append({code, invoiceStyle(QString::fromLatin1(code)), sale});
    out.append({"sopick-REG-picking", orderStyle(regStyle, true), order});
    out.append({"sopick-REG-sales-order", orderStyle(regStyle, false), order});
    out.append({"sopick-REGBOX", orderStyle(regBoxStyle, true), order});
    out.append({"sopick-REGLOT", orderStyle(regLotStyle, true), {kOrder}});
    out.append({"sopick-REGGENERIC", orderStyle(regGenericStyle, true), order});
    out.append({"sopick-GRP-sales-order", orderStyle(grpSalesOrderStyle, false), order});
    out.append({"sopick-so-priced", orderStyle(soPricedStyle, false), order});
    out.append({"sopick-pick-plain", orderStyle(pickPlainStyle, true), order});
    out.append(
        {"sopick-IMPPROFORMA",
         orderLayout([](const LayoutContext& c) { printProforma(c, impProforma(), false, false); },
                     false),
         order});
    out.append(
        {"sopick-proforma-variant",
         orderLayout(
             [](const LayoutContext& c) { printProforma(c, proFormaVariant(), false, false); },
             false),
         order});
    out.append(
        {"sopick-MATRIXLANDSCAPE",
         orderLayout([](const LayoutContext& c) { printPickMatrixLandscape(c, false); }, true),
         order});
    out.append({"sopick-GRPDESC",
                orderLayout([](const LayoutContext& c) { printPickGrpDesc(c, false); }, true),
                {kOrder}});
    out.append({"sopick-GRP-picking",
                orderLayout([](const LayoutContext& c) { mDBStartPrintDoc(c, false); }, true),
                order});
    out.append({"po-REGPO", poStyle(std::make_shared<po::RegPo>()), purchase});
    out.append({"po-LONGDESC", poStyle(std::make_shared<po::PoLongDesc>(false)), purchase});
    out.append({"po-NOUNITPRICE", poStyle(std::make_shared<po::PoLongDesc>(true)), purchase});
    out.append({"po-GRPBYDESC",
                purchaseOrder([](const LayoutContext& c) { po::printGrpByDesc(c, false); }),
                {kPurchaseOrder}});
    out.append({"po-IMPPO", agreement(po::impPoColumns), purchase});
    out.append({"po-IMPPO-VENDITEM", agreement(po::vendItemColumns), purchase});
    out.append({"po-IMPPO-CARDNO", agreement(po::cardNoColumns), purchase});
    out.append({"po-LONGDESC-REMARK", agreement(po::longDescRemarkColumns), purchase});
    out.append({"poinv-REG", receipt(poinv::regReceipt), {kReceipt, kItem}});
    out.append({"poinv-GRP", receipt(poinv::grpReceipt), {kReceipt}});
    out.append({"poinv-GRPBYDESC", receipt(poinv::grpByDescReceipt), {kReceipt}});
    out.append({"cm-REG",
                memoStyle(kCreditMemo,
                          [](const LayoutContext& c) {
                              memo::run(c, cm::regStyle(), cm::creditMemoSelection(c.db, c.window),
                                        false);
                          }),
                {kCreditMemo, kItem, kSalesperson}});
    out.append({"cm-GRPBYDESC",
                memoStyle(kCreditMemo,
                          [](const LayoutContext& c) { cm::printCreditMemoGrpByDesc(c, false); }),
                {kCreditMemo}});
    out.append({"arinv",
                memoStyle(kArInvoice,
                          [](const LayoutContext& c) {
                              memo::run(c, arinv::rangeStyle(),
                                        arinv::rangeSelection(c.db, c.window), false);
                          }),
                {kArInvoice, kSalesperson}});
    out.append({"arinv-list",
                memoStyle(kArInvoice,
                          [](const LayoutContext& c) {
                              memo::run(c, arinv::listStyle(),
                                        arinv::listSelection(c.db, {kArInvoice}), false);
                          }),
                {kArInvoice, kSalesperson}});
    out.append({"dm",
                memoStyle(kDebitMemo,
                          [](const LayoutContext& c) {
                              memo::run(c, dm::style({}), dm::debitMemoSelection(c.db, kDebitMemo),
                                        false);
                          }),
                {kDebitMemo, kVendor, kItem}});
    out.append({"check-vendor-payment", check(kCheck), {kVendorInvoice}});
    out.append({"check-refund", check(kRefund), {kCreditMemo}});
    return out;
}

// Texts that print over a code or document number (one of ten letters W and M): the code
// reaches into the next cell, or a row into the next. Runs of one line that touch by a twip
// or two (their widths rounded) are not over each other.
QStringList textsOverCodes(const page::Document& d) {
    static const QRegularExpression code(u"(?<![A-Za-z0-9/])[WM]{10}(?![A-Za-z0-9/])"_s);
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p) {
        const std::vector<page::TextRun> runs = d.textRuns(p);
        for (std::size_t i = 0; i < runs.size(); ++i)
            for (std::size_t j = i + 1; j < runs.size(); ++j) {
                const QRect both = runs[i].box.intersected(runs[j].box);
                if (both.width() > 2 && both.height() > 2 &&
                    (code.match(runs[i].text).hasMatch() || code.match(runs[j].text).hasMatch()))
                    found << u"page %1: %2 over %3"_s.arg(p).arg(pagegeometry::describe(runs[i]),
                                                                 pagegeometry::describe(runs[j]));
            }
    }
    return found;
}

// Texts whose letters (their trailing blanks apart: the check's fields are padded) reach nearer
// than a quarter inch to the right edge of their sheet.
QStringList lettersPastTheRightEdge(const page::Document& d) {
    page::FontMetricsCache metrics;
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p) {
        const int limit = d.page(p).sizeTwips.width() - 360;
        for (const page::TextRun& r : d.textRuns(p)) {
            QString letters = r.text;
            while (letters.endsWith(u' '))
                letters.chop(1);
            const int right = r.box.left() + qCeil(metrics.width(r.font, letters));
            if (right > limit)
                found << u"page %1: %2 reaches x %3"_s.arg(p)
                             .arg(pagegeometry::describe(r))
                             .arg(right);
        }
    }
    return found;
}

// The words of the texts of a document, each a code when it is made of W and M only.
QStringList printedCodes(const page::Document& d) {
    static const QRegularExpression code(u"(?<![A-Za-z0-9/])[WM]{10}(?![A-Za-z0-9/])"_s);
    QStringList out;
    for (int p = 1; p <= d.pageCount(); ++p)
        for (const page::TextRun& r : d.textRuns(p))
            for (auto it = code.globalMatch(r.text); it.hasNext();)
                out << it.next().captured();
    return out;
}

}  // namespace

// Every document print program in each of its styles over the company of awkward data: every
// code and document number (ten letters W and M) stands whole on one line inside its box,
// none cut or wrapped; no text is wider than its box, none prints over another, and none
// reaches off the sheet.
class TestAwkwardPages : public QObject {
    Q_OBJECT

private slots:
    void init() {
        f = std::make_unique<PrintFixture>();
        script = std::make_unique<Dialogs::Script>();
        script->acknowledgeOkBoxes();
        awkward::addCompany(*f);
    }
    void cleanup() {
        script.reset();
        f.reset();
    }

    void codesPrintWhole_data() {
        QTest::addColumn<int>("row");
        const QList<Row> all = rows();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].tag) << i;
    }
    void codesPrintWhole() {
        QFETCH(int, row);
        const Row r = rows().at(row);
        const std::vector<page::Document> docs = r.run(*f);
        QVERIFY2(script->messages().isEmpty(), qPrintable(script->messages().join(u'\n')));
        QVERIFY(!docs.empty());
        QStringList found, codes;
        for (std::size_t j = 0; j < docs.size(); ++j) {
            const page::Document& doc = docs[j];
            renderPages(doc, u"awkward-%1-%2"_s.arg(QString::fromLatin1(r.tag)).arg(j + 1));
            codes += printedCodes(doc);
            for (const QString& d : pagegeometry::codesNotWhole(doc, 10) +
                                        pagegeometry::textsWiderThanTheirBox(doc) +
                                        textsOverCodes(doc) + lettersPastTheRightEdge(doc))
                found << u"document %1, %2"_s.arg(j + 1).arg(d);
        }
        for (const QString& code : r.codes)
            if (!codes.contains(code))
                found << u"%1 is not printed"_s.arg(code);
        QVERIFY2(found.isEmpty(),
                 qPrintable(u"%1 finding(s)\n"_s.arg(found.size()) + found.mid(0, 16).join(u'\n')));
    }

private:
    std::unique_ptr<PrintFixture> f;
    std::unique_ptr<Dialogs::Script> script;
};

QTEST_MAIN(TestAwkwardPages)
#include "tst_awkwardpages.moc"
