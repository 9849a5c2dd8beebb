/*
 * Links a style code to a layout name, and the name to a receipt run. The two functions share
 * nothing but these names, so each name in the table must also be registered, or its code has no
 * layout to run.
 */
#include "docprint/poinvprint/PoInvDispatch.h"

#include <memory>

#include "docprint/common/DocumentJob.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/poinvprint/ReceiptStyles.h"

namespace poinv {

using printframe::DispatchRow;
using printframe::LayoutCall;

printframe::DispatchTable poInvStyleDispatch() {
    const auto row = [](const QString& code, const QString& layout) {
        const LayoutCall call{layout};
        return DispatchRow{code, {}, call, call, false};
    };
    QList<DispatchRow> rows = {
        row(QStringLiteral("REG"), QStringLiteral("printReg")),
        row(QStringLiteral("GRP"), QStringLiteral("printGrp")),
        row(QStringLiteral("GRPBYDESC"), QStringLiteral("printGrpByDesc")),
    };
    // The second member is the row for codes not in the list; it leads to the layout that draws
    // nothing and keeps the window open.
    return {std::move(rows), row(QString(), QString::fromLatin1(kNoLayout))};
}

// closeWindow is captured by reference and must outlive the registered layouts. The context
// function is copied and called anew for each run.
void registerLayouts(printframe::LayoutRegistry& registry,
                     const std::function<LayoutContext()>& context, bool& closeWindow) {
    registry.add(QString::fromLatin1(kNoLayout),
                 [&closeWindow](const printframe::LayoutArgs&) { closeWindow = false; });
    const auto add = [&](const QString& name, std::shared_ptr<const docjob::Style> style,
                         bool closesAfterPreview) {
        registry.add(name, [context, style, closesAfterPreview,
                            &closeWindow](const printframe::LayoutArgs& a) {
            const docjob::Outcome o = runReceipts(context(), *style, a.preview);
            // Assigned on every run, so an earlier true does not linger. A previewed printReg
            // gives false, a previewed printGrp true.
            closeWindow = o == docjob::Outcome::Printed ||
                          (closesAfterPreview && o == docjob::Outcome::Previewed);
        });
    };
    add(QStringLiteral("printReg"), regReceipt(), false);
    add(QStringLiteral("printGrp"), grpReceipt(), true);
    add(QStringLiteral("printGrpByDesc"), grpByDescReceipt(), true);
}

}  // namespace poinv
