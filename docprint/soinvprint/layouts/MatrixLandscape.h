#pragma once

#include <QString>
#include <optional>

#include "docprint/common/FlowInvoices.h"
#include "docprint/common/SizeColumnRows.h"

struct LayoutContext;

// MATRIXLANDSCAPE: the landscape matrix invoice in Arial. Under a top margin of 4176 the head
// band, the store row and the size-column lines flow down the pages, then the totals, the
// account sections, the closing block and the return policy of [Matrix Setup] tmpReturn; over
// every finished page the frame ("Page : n/N", "INVOICE", the company, the addresses, the
// information bar with the invoice's total quantity) and " CONTINUE .. " on all but the last.
// A failing step shows its message once and is tried again; failing steps are then skipped up
// to the next invoice's mark.
class MatrixLandscape : public flow::InvoiceLayout {
public:
    using flow::InvoiceLayout::InvoiceLayout;

    flow::Setup setup() const override;
    flow::ErrorRule errorRule() const override { return flow::ErrorRule::SkipSteps; }
    void open(flow::Job& job) override;
    void body(flow::Job& job) override;
    // The customer the frame prints; the matrix frame shows no terms text.
    void lookups(flow::Job& job) override;
    void frame(flow::Job& job, int n, int count) override;

    qint32 totalQty() const { return m_totalQty; }

private:
    void lineTable(flow::Job& job);
    void returnPolicy(flow::Job& job);

    std::optional<matrix::SizePositions> m_positions;  // read once a run
    std::optional<Recordset> m_frameCustomer;
    qint32 m_totalQty = 0;
};

// One Print (preview false) or Print Preview of MATRIXLANDSCAPE.
void printMatrixLandscape(const LayoutContext& ctx, bool preview);
