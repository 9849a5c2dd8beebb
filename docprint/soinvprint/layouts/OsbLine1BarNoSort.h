#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "docprint/common/FlowInvoices.h"

struct LayoutContext;

// OSBLINE1BARNOSORT: the one-bar invoice in Courier New whose line table flows from 6048 down
// the pages, with the account lines and the closing message under it; the frame (header,
// addresses, the information bar, column heads, and the totals or " CONTINUE .. ") is drawn
// over every finished page. A failing step ends the run.
class OsbLine1BarNoSort : public flow::InvoiceLayout {
public:
    using flow::InvoiceLayout::InvoiceLayout;

    flow::Setup setup() const override;
    void body(flow::Job& job) override;
    void frame(flow::Job& job, int n, int count) override;

    // A totals label: the words padded with blanks to 20 characters, then ":".
    static QString label(const QString& words);
    // The discount label: "DISCOUNT (" + "######.00" + ")%" padded, or "DISCOUNT (  )%      :"
    // for a Null or a value that is no number; a percent too long for the label fails.
    static QString discountLabel(const QVariant& tdcpercent);

private:
    void lineTable(flow::Job& job);
    void accountLines(flow::Job& job);
    void closingMessage(flow::Job& job);
    void totals(flow::Job& job);
    void continuation(flow::Job& job);

    bool m_accountLinesPrinted = false;
};

// One Print (preview false) or Print Preview of OSBLINE1BARNOSORT.
void printOsbLine1BarNoSort(const LayoutContext& ctx, bool preview);
