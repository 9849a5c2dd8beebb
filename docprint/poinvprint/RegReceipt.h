#pragma once

#include "docprint/poinvprint/ReceiptStyles.h"

namespace poinv {

// REG: the receipt head, a heading row for each new item (not for "nm" lines), a row a line
// (a matrix cell as its row and column texts), the totals summed from the lines drawn on the
// last page and the remarks box; Print stamps "Page: n/N" and the company block.
class RegReceipt : public ReceiptStyle {
public:
    int limitAbove() const override { return ReceiptStyle::limitAbove(1600, 1); }
    void pageHead(docjob::Job& job) const override;
    bool body(docjob::Job& job, Recordset& lines) const override;
    void pageFoot(docjob::Job& job, bool last) const override;
    void overlay(docjob::Job& job, int n, int count) const override;
};

}  // namespace poinv
