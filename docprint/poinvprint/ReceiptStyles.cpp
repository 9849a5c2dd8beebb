/*
 * Reads a receipt's lines for the receipt styles, works out how low the rows of a page may reach,
 * and hands a whole run to the shared document job.
 */
#include "docprint/poinvprint/ReceiptStyles.h"

#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"
#include "ui/page/PageFonts.h"

namespace poinv {

Recordset ReceiptStyle::lines(const LayoutContext& ctx, const QVariant& invno) const {
    return docquery::receiptLines(ctx.db, invno, ctx.window.shipQtyOnly);
}

int ReceiptStyle::limitAbove(int breakAbove, int rows) {
    page::FontMetricsCache metrics;
    page::Font rowFont;
    rowFont.name = QStringLiteral("Courier New");
    rowFont.size = 12;
    // The row is measured in 12-point Courier New; breakAbove stays the floor where the measured
    // rows need less.
    return qMax(breakAbove, 1400 + rows * metrics.lineHeight(rowFont));
}

docjob::Outcome runReceipts(const LayoutContext& ctx, const docjob::Style& style, bool preview) {
    static const docjob::Source receipts{QStringLiteral("Receipt"), &docquery::receiptSelection,
                                         QString()};
    return docjob::run(ctx, receipts, style, preview);
}

}  // namespace poinv
