/*
 * Links style codes to layouts in two halves that meet by name: poStyleDispatch maps a code to a
 * layout name, and registerLayouts stores under that name the callable which prints it. A name
 * therefore has to be spelled the same in both functions. Each callable asks for a context, runs
 * its layout with the preview flag and writes the result to the shared printed flag.
 */
#include "docprint/poprint/PoStyleDispatch.h"

#include "docprint/common/LayoutContext.h"
#include "docprint/poprint/AgreementPoLayout.h"
#include "docprint/poprint/GrpByDesc.h"
#include "docprint/poprint/PoLongDesc.h"
#include "docprint/poprint/RegPo.h"

namespace po {

using printframe::DispatchRow;
using printframe::LayoutCall;

printframe::DispatchTable poStyleDispatch() {
    // Both calls of a row are the same LayoutCall, so Print and Print Preview cannot drift apart;
    // the preview flag reaches the layout later, through LayoutArgs.
    const auto row = [](const QString& code, const QString& layout) {
        const LayoutCall call{layout};
        return DispatchRow{code, {}, call, call, false};
    };
    QList<DispatchRow> rows = {
        row(QStringLiteral("IMPPO"), QStringLiteral("printImpPo")),
        row(QStringLiteral("IMPPO-VENDITEM"), QStringLiteral("printImpPoVendItem")),
        row(QStringLiteral("IMPPO-CARDNO"), QStringLiteral("printImpPoCardNo")),
        row(QStringLiteral("PO-LONGDESC"), QStringLiteral("printPoLongDesc")),
        row(QStringLiteral("PO-NOUNITPRICE"), QStringLiteral("printPoNoUnitPrice")),
        row(QStringLiteral("PO-LONGDESC-REMARK"), QStringLiteral("printPoLongDescRemark")),
        row(QStringLiteral("GRPBYDESC"), QStringLiteral("printGrpByDesc")),
    };
    // The row with the empty code is the fallback. REGPO has no row of its own above, so it gets
    // to printRegPo this way too.
    return {std::move(rows), row(QString(), QStringLiteral("printRegPo"))};
}

// The stored callables keep a reference to printed, so the caller's variable must outlive every
// use of the registry. The context function is copied and called at each run, not here.
void registerLayouts(printframe::LayoutRegistry& registry,
                     const std::function<LayoutContext()>& context, bool& printed) {
    // The outer lambda may capture by reference because it is used only within this function; the
    // inner one is stored, so it copies the context function and shares ownership of the style.
    const auto add = [&](const QString& name, std::shared_ptr<const PoStyle> style) {
        registry.add(name, [context, style, &printed](const printframe::LayoutArgs& a) {
            printed = runPurchaseOrders(context(), *style, a.preview);
        });
    };
    add(QStringLiteral("printRegPo"), std::make_shared<RegPo>());
    add(QStringLiteral("printPoLongDesc"), std::make_shared<PoLongDesc>(false));
    // Same class as the line above; the flag alone switches it to the form without unit prices.
    add(QStringLiteral("printPoNoUnitPrice"), std::make_shared<PoLongDesc>(true));
    registry.add(QStringLiteral("printGrpByDesc"),
                 [context, &printed](const printframe::LayoutArgs& a) {
                     printed = printGrpByDesc(context(), a.preview);
                 });
    registry.add(QStringLiteral("printImpPoVendItem"),
                 [context, &printed](const printframe::LayoutArgs& a) {
                     printed = printAgreementPo(context(), vendItemColumns(), a.preview);
                 });
    registry.add(QStringLiteral("printPoLongDescRemark"),
                 [context, &printed](const printframe::LayoutArgs& a) {
                     printed = printAgreementPo(context(), longDescRemarkColumns(), a.preview);
                 });
    registry.add(QStringLiteral("printImpPo"),
                 [context, &printed](const printframe::LayoutArgs& a) {
                     printed = printAgreementPo(context(), impPoColumns(), a.preview);
                 });
    registry.add(QStringLiteral("printImpPoCardNo"),
                 [context, &printed](const printframe::LayoutArgs& a) {
                     printed = printAgreementPo(context(), cardNoColumns(), a.preview);
                 });
}

}  // namespace po
