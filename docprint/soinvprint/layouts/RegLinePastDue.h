#pragma once

#include <QString>

#include "base/Money.h"
#include "docprint/common/FlowInvoices.h"

struct LayoutContext;

// REGLINEPASTDUE: the ruled invoice in Arial whose line table flows from 5040 down the pages,
// followed by the totals, the account sections and the closing block; over every finished page
// the frame (company and "INVOICE", BILL TO, SHIP TO and Contact, the information bar) and on
// the last page the past-due footer with the signature line and the terms statement. A failing
// step shows its message once and is tried again; failing steps are then skipped up to the next
// invoice's mark.
class RegLinePastDue : public flow::InvoiceLayout {
public:
    using flow::InvoiceLayout::InvoiceLayout;

    flow::Setup setup() const override;
    flow::ErrorRule errorRule() const override { return flow::ErrorRule::SkipSteps; }
    void body(flow::Job& job) override;
    void frame(flow::Job& job, int n, int count) override;

    // The statement of the last page when m_cust 'ZZZZZZZZZZ' has no memo.
    static const QString& builtInStatement();
    // The received line of the footer for a past-due amount.
    static QString receivedLine(Money pastDue);

private:
    void lineTable(flow::Job& job);
    void pageEnd(flow::Job& job, bool last);
    const QString& statement(flow::Job& job);

    Money m_pastDue;
    std::optional<QString> m_statement;  // read once a run
};

// One Print (preview false) or Print Preview of REGLINEPASTDUE.
void printRegLinePastDue(const LayoutContext& ctx, bool preview);
