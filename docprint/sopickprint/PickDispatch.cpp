/*
 * Builds the table that leads from a style code and the kind of document to a layout name, with
 * one more row as the fallback for codes that match none.
 */
#include "docprint/sopickprint/PickDispatch.h"

namespace sopick {

using printframe::DispatchRow;
using printframe::LayoutCall;

printframe::DispatchTable pickDispatch(std::function<bool()> picking, bool withMatrix) {
    const auto row = [](const QString& code, LayoutCall call, std::function<bool()> when = {},
                        bool stays = false) {
        return DispatchRow{code, std::move(when), call, call, stays};
    };
    // The opposite of picking, asked anew at each call. The two GRP rows carry these two
    // conditions, so exactly one of them applies at a time.
    const auto salesOrders = [picking] { return !picking(); };
    QList<DispatchRow> rows = {
        // The description layout prints picking sheets only, and leaves the window as it is.
        row(QStringLiteral("GRPDESC"), {QStringLiteral("printPickGrpDesc")}, picking, true),
        row(QStringLiteral("REG"), {QStringLiteral("printPickReg")}),
        row(QStringLiteral("REGGENERIC"), {QStringLiteral("printPickRegGeneric")}),
        row(QStringLiteral("REGBOX"), {QStringLiteral("printPickRegBox")}),
        row(QStringLiteral("REGLOT"), {QStringLiteral("printPickRegLot")}),
        row(QStringLiteral("IMPPROFORMA"), {QStringLiteral("printImpProforma")}),
        row(QStringLiteral("MATRIXLANDSCAPE"), {QStringLiteral("printPickMatrixLandscape"), 0}),
        row(QStringLiteral("GRP"), {QStringLiteral("printSoGrouped")}, salesOrders, true),
        row(QStringLiteral("GRP"), {QStringLiteral("mDBStartPrintDoc"), std::nullopt, true},
            picking),
    };
    // Without its row the matrix code finds no match and takes the fallback, printPickReg.
    if (!withMatrix)
        rows.removeIf([](const DispatchRow& r) { return r.code == u"MATRIXLANDSCAPE"; });
    return {std::move(rows), row(QString(), {QStringLiteral("printPickReg")})};
}

bool serverAgentIn(const QString& setting01) {
    return setting01.contains(u'S');
}

}  // namespace sopick
