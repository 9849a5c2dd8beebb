#pragma once

#include <memory>

#include "docprint/common/DocumentJob.h"

// The receipt styles of the purchase invoice print program on the document job frame: the
// receipts (purchase invoices) of the run in number order, their lines in line order, only
// those with a received quantity when the window asks so. Printing marks nothing.
namespace poinv {

class ReceiptStyle : public docjob::Style {
public:
    Recordset lines(const LayoutContext& ctx, const QVariant& invno) const override;

    // The rows drawn after the last page-break test that passed (one line's row, a group's
    // two) still stand above the foot rule, 1400 above the bottom limit, however tall our
    // fonts make them.
    static int limitAbove(int breakAbove, int rows);
};

// REG, the standard receipt.
std::shared_ptr<const docjob::Style> regReceipt();
// GRP, the lines grouped by the item number's stem and the unit price.
std::shared_ptr<const docjob::Style> grpReceipt();
// GRPBYDESC, the lines grouped by description and unit price.
std::shared_ptr<const docjob::Style> grpByDescReceipt();

// One Print or Print Preview of a receipt style.
docjob::Outcome runReceipts(const LayoutContext& ctx, const docjob::Style& style, bool preview);

}  // namespace poinv
