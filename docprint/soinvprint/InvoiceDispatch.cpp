/*
 * Holds the fixed tables that turn an invoice style code into the layouts to run and the controls
 * to show, and pads fields for text output. The two sides are independent: a code may have options
 * without a dispatch row, and it then runs the default layout. The lookups written here match
 * codes exactly, case included.
 */
#include "docprint/soinvprint/InvoiceDispatch.h"

namespace soinv {

using printframe::DispatchRow;
using printframe::LayoutCall;

printframe::DispatchTable invoiceDispatch(std::function<bool()> showDcPercent) {
    // Print passes preview 0, Preview -1; the second value is the item order (-1 by item
    // number, 0 in entry order) of the layouts that take one.
    const auto one = [](const QString& code, const QString& layout) {
        // The same layout serves both runs and gets no argument, unlike the rows made by two().
        return DispatchRow{code, {}, LayoutCall{layout}, LayoutCall{layout}, false};
    };
    const auto two = [](const QString& code, const QString& layout, int print, int preview,
                        std::function<bool()> when = {}) {
        // An empty when puts no condition on the row.
        return DispatchRow{code, std::move(when), LayoutCall{layout, print},
                           LayoutCall{layout, preview}, false};
    };
    QList<DispatchRow> rows = {
        one(QStringLiteral("REGLINE1BAR"), QStringLiteral("printRegLine1Bar")),
        one(QStringLiteral("REGLINE1BARGENERIC"), QStringLiteral("printRegLine1BarGeneric")),
        one(QStringLiteral("REGNOLINE1BAR"), QStringLiteral("printRegNoLine1Bar")),
        two(QStringLiteral("OSBREGLINE2BAR"), QStringLiteral("printOsbRegLine2Bar"), -1, -1),
        two(QStringLiteral("REGLINE1BAR02"), QStringLiteral("printRegLine1Bar02"), 0, -1),
        // Only Preview has a branch of its own; Print runs the default layout.
        DispatchRow{QStringLiteral("OSBREGLINE1BAR02"),
                    {},
                    std::nullopt,
                    LayoutCall{QStringLiteral("printOsbRegLine1Bar02"), -1},
                    false},
        two(QStringLiteral("REGLINE2BARNOSORT"), QStringLiteral("printRegLine2BarNoSort"), 0, 0,
            std::move(showDcPercent)),
        two(QStringLiteral("OSBLINE1BARNOSORT"), QStringLiteral("printOsbLine1BarNoSort"), 0, 0),
        two(QStringLiteral("REGLINEPASTDUE"), QStringLiteral("printRegLinePastDue"), 0, 0),
        two(QStringLiteral("MATRIXLANDSCAPE"), QStringLiteral("printMatrixLandscape"), 0, 0),
        one(QStringLiteral("GRPBYITEMGENERIC"), QStringLiteral("printGrpByItemGeneric")),
    };
    // The row for codes not listed above. REGLINE2BAR, the default style, has no row of its own
    // and reaches printRegLine2Bar this way.
    return {std::move(rows), two(QString(), QStringLiteral("printRegLine2Bar"), 0, 0)};
}

// Values are given by position in the field order of StyleOptions, and those left out stay false.
// MATNOLINE02, for example, sets the second, fourth and seventh: cm, payment and hideShipQty. A
// new field therefore belongs at the end of the struct, or the rows shift.
StyleOptions styleOptionsFor(const QString& code) {
    struct Row {
        QStringList codes;
        StyleOptions options;
    };
    //                      D/C%   CM     CMDET  PAYMNT TOTQTY open   noShip noCopy port
    static const QList<Row> rows = {
        {{"REGLINE2BAR", "REGLINE2BARNOSORT", "REGLINE2BAROSBNOSORT", "OSBREGLINE2BAR"},
         {true, true, true, true, false}},
        {{"REGNOLINE1BAR", "GRPBYDESCGENERIC", "REGDOTMATRIX1BAR"},
         {false, true, true, true, true}},
        {{"OSBLINE1BARNOSORT"}, {false, true, true, true, false}},
        {{"REGLINE1BAR02", "REGLINEPASTDUE"}, {false, true, true, true, false, true}},
        {{"MATNOLINE02"}, {false, true, false, true, false, false, true}},
        {{"REGDOTAGING", "REGDOTNOLINE"}, {}},
        {{"GRPBYITEMGENERIC"}, {false, false, false, false, false, false, false, true}},
        {{"REGLINE1BARGENERIC"}, {false, false, false, false, false, false, false, true, true}},
        {{"MATRIXLANDSCAPE"}, {false, true, false, true, false, true}},
    };
    for (const Row& r : rows) {
        if (r.codes.contains(code))
            return r.options;
    }
    // A code in no row, such as REGLINE1BAR, shows none of the options and hides nothing.
    return {};
}

bool showsExport(const QString& code) {
    static const QStringList codes = {"REGLINE2BARNOSORT", "REGLINE2BAR", "REGLINE1BAR",
                                      "REGLINE1BAR02"};
    return codes.contains(code);
}

// With width 4, "ABCDEF" becomes "ABCD" in the result and in the caller's variable, while "AB"
// returns as "  AB" and the variable stays "AB". A negative width counts as 0 and empties both.
QString padText(QString& text, int width, bool leftAlign) {
    const int w = qMax(0, width);
    if (text.size() > w)
        text.truncate(w);
    return leftAlign ? text.leftJustified(w) : text.rightJustified(w);
}

}  // namespace soinv
