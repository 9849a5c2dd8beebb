#pragma once

#include "docprint/poinvprint/GroupedRows.h"
#include "docprint/poinvprint/ReceiptStyles.h"

namespace poinv {

// GRPBYDESC: the lines grouped by description and unit price, bold group rows, the pieces
// received and the installation's DunMessage in the foot. The preview draws head and foot on
// every page while the groups flow; printing lets the groups flow between a top margin of 6400
// and a bottom margin of 2260 (2360 once a receipt has printed), draws the totals on the last
// page, and stamps the head with the vendor's phone, the frame, the message box, the page
// number and the company block on every page afterwards.
class GrpByDescReceipt : public ReceiptStyle {
public:
    int limitAbove() const override { return ReceiptStyle::limitAbove(1640, 2); }
    void setUp(page::PageWriter& w, bool preview) const override;
    void pageHead(docjob::Job& job) const override;
    bool body(docjob::Job& job, Recordset& lines) const override;
    void pageFoot(docjob::Job& job, bool last) const override;
    void overlay(docjob::Job& job, int n, int count) const override;
    bool stampsPreview() const override { return true; }
    void previewOverlay(page::PageWriter& w, const LayoutContext& ctx,
                        const docjob::RunMarks& marks, int n, int count) const override;
};

}  // namespace poinv
