#pragma once

#include "docprint/poprint/PoJobFrame.h"

namespace po {

// PO-LONGDESC: title, company block, date box, addresses with the vendor's phone lines and the
// ordering employee, the information bar, two rows a line (the line, the item's long
// description), the quantity and money totals, remarks, signature and the note to the vendor.
// Without unit prices (PO-NOUNITPRICE) a line shows its duplicate id, the item name and the
// quantity over its scale factor with the item number below, and the totals stay blank.
class PoLongDesc : public PoStyle {
public:
    explicit PoLongDesc(bool noUnitPrice) : m_noUnitPrice(noUnitPrice) {}

    int limitAbove() const override { return 2200; }
    Recordset lines(const LayoutContext& ctx, const QVariant& invno) const override;
    void pageHead(PoJob& job) const override;
    bool body(PoJob& job, Recordset& lines) const override;
    void pageFoot(PoJob& job, bool last) const override;
    void overlay(PoJob& job, int n, int count) const override;

    // The QTY text of PO-NOUNITPRICE: the quantity over the scale factor (itself when 0).
    static QString scaledQuantity(double quantity, double scaleFactor);

private:
    bool m_noUnitPrice;
};

}  // namespace po
