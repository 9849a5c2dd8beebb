#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "common/DirectTable.h"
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
#include "tests/docprint/InvoiceStyleRuns.h"
#include "tests/docprint/PrintFixture.h"

// Every document print program in each of its styles, run on one document of its kind of a
// company: the pages each run made, for the page tests.
namespace everystyle {

// What a run prints on: a company's table, the run context of a print window over it, and the
// sink its printed documents go to.
struct Target {
    DirectTable& table;
    std::function<LayoutContext(const PrintWindow&)> context;
    page::RecordingPrintSink& sink;
    // The last number of the range a run prints from a number; a number it does not hold: that
    // document alone.
    QHash<QString, QString> through = {};

    QString last(const QString& first) const { return through.value(first, first); }
};

// One print program in one of its styles: prints the company's document of its kind and hands
// back the pages it made.
using Run = std::function<std::vector<page::Document>(Target&)>;

// The numbers of one document of each kind the print programs print; an empty one: the company
// has none of that kind.
struct Numbers {
    QString invoice, order, purchaseOrder, receipt, creditMemo, arInvoice, debitMemo, check, refund;
};

inline PrintWindow window(const Target& f, const QString& number) {
    PrintWindow w = PrintFixture::range(number, f.last(number));
    w.printPackingList = true;  // the invoice styles print their packing list too
    return w;
}

inline PrintWindow orders(const Target& f, const QString& number, bool picking) {
    PrintWindow w = PrintFixture::range(number, f.last(number));
    w.pickingSheets = picking;
    return w;
}

inline std::vector<page::Document> printed(Target& f) {
    std::vector<page::Document> out;
    for (const auto& job : f.sink.jobs())
        out.push_back(job.document);
    return out;
}

inline Run invoiceStyle(const QString& code, const QString& number) {
    return [code, number](Target& f) {
        // The layout of the style's Preview: the one style whose Print runs another has its
        // own only there.
        const QString layout = soinv::invoiceDispatch([] { return true; })
                                   .choose(code, printframe::Run::Preview)
                                   .layout;
        invoicestyles::KeptRawSink raw;
        invoicestyles::layouts().value(layout)(f.context(window(f, number)), raw);
        return printed(f);
    };
}

inline Run orderStyle(StandardOrderStyle (*style)(), bool picking, const QString& number) {
    return [style, picking, number](Target& f) {
        printStandardOrders(f.context(orders(f, number, picking)), style(), false);
        return printed(f);
    };
}

inline Run orderLayout(std::function<void(const LayoutContext&)> layout, bool picking,
                       const QString& number) {
    return [layout, picking, number](Target& f) {
        layout(f.context(orders(f, number, picking)));
        return printed(f);
    };
}

inline Run purchaseOrder(std::function<void(const LayoutContext&)> layout, const QString& number) {
    return [layout, number](Target& f) {
        layout(f.context(window(f, number)));
        return printed(f);
    };
}

inline Run poStyle(std::shared_ptr<const po::PoStyle> style, const QString& number) {
    return purchaseOrder(
        [style](const LayoutContext& ctx) { po::runPurchaseOrders(ctx, *style, false); }, number);
}

inline Run agreement(po::AgreementColumns (*columns)(), const QString& number) {
    return purchaseOrder(
        [columns](const LayoutContext& ctx) { po::printAgreementPo(ctx, columns(), false); },
        number);
}

inline Run receipt(std::shared_ptr<const docjob::Style> (*style)(), const QString& number) {
    return [style, number](Target& f) {
        poinv::runReceipts(f.context(window(f, number)), *style(), false);
        return printed(f);
    };
}

inline Run memoStyle(const QString& number, std::function<void(const LayoutContext&)> layout) {
    return [number, layout](Target& f) {
        layout(f.context(window(f, number)));
        return printed(f);
    };
}

inline Run check(const QString& number) {
    return [number](Target& f) {
        page::PageWriter writer;
        const checkprint::CheckOutcome o = checkprint::CheckPrint(
            {f.table, writer, QDateTime(QDate(2025, 6, 10), QTime(14, 5)), QStringLiteral("JANE")},
            number);
        std::vector<page::Document> out;
        if (o == checkprint::CheckOutcome::Drawn)
            out.push_back(*writer.document());
        return out;
    };
}

struct Row {
    QByteArray tag;
    Run run;
    QString number;     // the document it prints
    QStringList codes;  // the codes and numbers its pages must show
};

// Every document print program in each of its styles over the documents of the numbers, of the
// kinds the company has, whose lines name the item; the vendor's and salesperson's codes, the
// vendor invoice's number where the company shows them.
struct Codes {
    QString item, salesperson, vendor, vendorInvoice;
};

inline QList<Row> rows(const Numbers& n, const Codes& c) {
    QList<Row> out;
    const auto add = [&out](const char* tag, Run run, const QString& number, QStringList codes) {
        if (number.isEmpty())
            return;
        codes.removeAll(QString());
        out.append({tag, std::move(run), number, codes});
    };
    const QStringList sale = {n.invoice, c.item};
    const QStringList order = {n.order, c.item};
    const QStringList purchase = {n.purchaseOrder, c.item};
    for (const char* code :
         {"REGLINE2BAR", "REGLINE1BAR", "REGNOLINE1BAR", "REGLINE2BARNOSORT", "OSBREGLINE2BAR",
          "REGLINE1BAR02", "OSBREGLINE1BAR02", "OSBLINE1BARNOSORT", "REGLINEPASTDUE",
          "MATRIXLANDSCAPE", "GRPBYITEMGENERIC"})
        add(code, invoiceStyle(QString::fromLatin1(code), n.invoice), n.invoice, sale);
    const QString& o = n.order;
    add("sopick-REG-picking", orderStyle(regStyle, true, o), o, order);
    add("sopick-REG-sales-order", orderStyle(regStyle, false, o), o, order);
    add("sopick-REGBOX", orderStyle(regBoxStyle, true, o), o, order);
    add("sopick-REGLOT", orderStyle(regLotStyle, true, o), o, {o});
    add("sopick-REGGENERIC", orderStyle(regGenericStyle, true, o), o, order);
    add("sopick-GRP-sales-order", orderStyle(grpSalesOrderStyle, false, o), o, order);
    add("sopick-so-priced", orderStyle(soPricedStyle, false, o), o, order);
    add("sopick-pick-plain", orderStyle(pickPlainStyle, true, o), o, order);
    add("sopick-IMPPROFORMA",
        orderLayout([](const LayoutContext& x) { printProforma(x, impProforma(), false, false); },
                    false, o),
        o, order);
    add("sopick-proforma-variant",
        orderLayout(
            [](const LayoutContext& x) { printProforma(x, proFormaVariant(), false, false); },
            false, o),
        o, order);
    add("sopick-MATRIXLANDSCAPE",
        orderLayout([](const LayoutContext& x) { printPickMatrixLandscape(x, false); }, true, o), o,
        order);
    add("sopick-GRPDESC",
        orderLayout([](const LayoutContext& x) { printPickGrpDesc(x, false); }, true, o), o, {o});
    add("sopick-GRP-picking",
        orderLayout([](const LayoutContext& x) { mDBStartPrintDoc(x, false); }, true, o), o, order);
    const QString& p = n.purchaseOrder;
    add("po-REGPO", poStyle(std::make_shared<po::RegPo>(), p), p, purchase);
    add("po-LONGDESC", poStyle(std::make_shared<po::PoLongDesc>(false), p), p, purchase);
    add("po-NOUNITPRICE", poStyle(std::make_shared<po::PoLongDesc>(true), p), p, purchase);
    add("po-GRPBYDESC",
        purchaseOrder([](const LayoutContext& x) { po::printGrpByDesc(x, false); }, p), p, {p});
    add("po-IMPPO", agreement(po::impPoColumns, p), p, purchase);
    add("po-IMPPO-VENDITEM", agreement(po::vendItemColumns, p), p, purchase);
    add("po-IMPPO-CARDNO", agreement(po::cardNoColumns, p), p, purchase);
    add("po-LONGDESC-REMARK", agreement(po::longDescRemarkColumns, p), p, purchase);
    const QString& r = n.receipt;
    add("poinv-REG", receipt(poinv::regReceipt, r), r, {r, c.item});
    add("poinv-GRP", receipt(poinv::grpReceipt, r), r, {r});
    add("poinv-GRPBYDESC", receipt(poinv::grpByDescReceipt, r), r, {r});
    add("cm-REG",
        memoStyle(n.creditMemo,
                  [](const LayoutContext& x) {
                      memo::run(x, cm::regStyle(), cm::creditMemoSelection(x.db, x.window), false);
                  }),
        n.creditMemo, {n.creditMemo, c.item, c.salesperson});
    add("cm-GRPBYDESC",
        memoStyle(n.creditMemo,
                  [](const LayoutContext& x) { cm::printCreditMemoGrpByDesc(x, false); }),
        n.creditMemo, {n.creditMemo});
    const QString a = n.arInvoice;
    add("arinv",
        memoStyle(a,
                  [](const LayoutContext& x) {
                      memo::run(x, arinv::rangeStyle(), arinv::rangeSelection(x.db, x.window),
                                false);
                  }),
        a, {a, c.salesperson});
    add("arinv-list",
        memoStyle(a,
                  [a](const LayoutContext& x) {
                      memo::run(x, arinv::listStyle(), arinv::listSelection(x.db, {a}), false);
                  }),
        a, {a, c.salesperson});
    const QString d = n.debitMemo;
    add("dm",
        memoStyle(d,
                  [d](const LayoutContext& x) {
                      memo::run(x, dm::style({}), dm::debitMemoSelection(x.db, d), false);
                  }),
        d, {d, c.vendor, c.item});
    add("check-vendor-payment", check(n.check), n.check, {c.vendorInvoice});
    add("check-refund", check(n.refund), n.refund, {n.refund.isEmpty() ? QString() : n.creditMemo});
    return out;
}

}  // namespace everystyle
