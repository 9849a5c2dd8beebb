#pragma once

#include "docprint/poinvprint/GroupedRows.h"
#include "docprint/poinvprint/ReceiptStyles.h"

namespace poinv {

// GRP: the receipt head with "Page:     " under the title, the lines grouped by the item
// number's stem (before its first "-") and unit price, the stored totals on the last page and
// the remark; Print numbers the pages n/N after "Page:     " and stamps the company block,
// the preview gets the company block alone.
class GrpReceipt : public ReceiptStyle {
public:
    int limitAbove() const override { return ReceiptStyle::limitAbove(1640, 2); }
    void pageHead(docjob::Job& job) const override;
    bool body(docjob::Job& job, Recordset& lines) const override;
    void pageFoot(docjob::Job& job, bool last) const override;
    void overlay(docjob::Job& job, int n, int count) const override;
    bool stampsPreview() const override { return true; }
    void previewOverlay(page::PageWriter& w, const LayoutContext& ctx,
                        const docjob::RunMarks& marks, int n, int count) const override;
};

}  // namespace poinv
