#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Windows1252.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/soinvprint/InvoiceDispatch.h"
#include "docprint/soinvprint/TextInvoices.h"
#include "docprint/soinvprint/layouts/InvoiceStyles.h"
#include "docprint/soinvprint/layouts/MatrixLandscape.h"
#include "docprint/soinvprint/layouts/OsbLine1BarNoSort.h"
#include "docprint/soinvprint/layouts/RegLinePastDue.h"
#include "ui/page/RawPrintSink.h"

// The invoice print window's Print over every style code it knows, as its style table runs
// them: the layout each code chooses, each layout by the name the table calls it.
namespace invoicestyles {

// The text printer's jobs, their texts kept.
class KeptRawSink : public rawprint::Sink {
public:
    QString send(const rawprint::Target&, const QString& path, const QString&) override {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            texts += windows1252::decode(f.readAll());
        return {};
    }
    QString texts;
};

using Layout = std::function<void(const LayoutContext&, rawprint::Sink&)>;

// Every style of the print window's style table, and codes it does not know (its default).
inline QStringList codes() {
    return {"REGLINE2BAR",       "OSBLINE1BARNOSORT", "MATNOLINE01",    "GRPBYDESC",
            "REGLINE2BARNOSORT", "OSBREGLINE2BAR",    "REGLINE1BAR",    "REGNOLINE1BAR",
            "REGLINE1BAR02",     "OSBREGLINE1BAR02",  "REGLINEPASTDUE", "MATRIXLANDSCAPE",
            "GRPBYITEMGENERIC",  "REGLINE1BARGENERIC"};
}

// The layouts by the names the style table calls, each on Print.
inline QHash<QString, Layout> layouts() {
    QHash<QString, Layout> out;
    const auto style = [](const char* code) {
        return [code](const LayoutContext& ctx, rawprint::Sink&) {
            printInvoices(ctx, QString::fromLatin1(code), false);
        };
    };
    out.insert(QStringLiteral("printRegLine2Bar"), style(soinv::kDefaultStyle));
    out.insert(QStringLiteral("printRegLine1Bar"), style("REGLINE1BAR"));
    out.insert(QStringLiteral("printRegNoLine1Bar"), style("REGNOLINE1BAR"));
    out.insert(QStringLiteral("printRegLine2BarNoSort"), style("REGLINE2BARNOSORT"));
    out.insert(QStringLiteral("printOsbRegLine2Bar"), style("OSBREGLINE2BAR"));
    out.insert(QStringLiteral("printRegLine1Bar02"), style("REGLINE1BAR02"));
    out.insert(QStringLiteral("printOsbRegLine1Bar02"), style("OSBREGLINE1BAR02"));
    out.insert(QStringLiteral("printGrpByItemGeneric"), style("GRPBYITEMGENERIC"));
    out.insert(
        QStringLiteral("printOsbLine1BarNoSort"),
        [](const LayoutContext& ctx, rawprint::Sink&) { printOsbLine1BarNoSort(ctx, false); });
    out.insert(QStringLiteral("printRegLinePastDue"),
               [](const LayoutContext& ctx, rawprint::Sink&) { printRegLinePastDue(ctx, false); });
    out.insert(QStringLiteral("printMatrixLandscape"),
               [](const LayoutContext& ctx, rawprint::Sink&) { printMatrixLandscape(ctx, false); });
    out.insert(QStringLiteral("printRegLine1BarGeneric"),
               [](const LayoutContext& ctx, rawprint::Sink& raw) {
                   textinv::printGeneric(ctx, {ctx.window.printer}, raw, false);
               });
    return out;
}

// The layout name Print runs for the code.
inline QString layoutOf(const QString& code) {
    return soinv::invoiceDispatch([] { return false; }).choose(code, printframe::Run::Print).layout;
}

// The text style prints to a text printer's queue.
inline bool printsText(const QString& layout) {
    return layout == QStringLiteral("printRegLine1BarGeneric");
}

}  // namespace invoicestyles
