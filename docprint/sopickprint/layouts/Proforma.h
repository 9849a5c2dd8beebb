#pragma once

#include <QString>
#include <functional>

#include "docprint/common/FlowOverlayRun.h"

struct LayoutContext;

// What tells the proforma layout and its second variant apart.
struct ProformaDescriptor {
    QString procedure;          // the layout's name in the print window's registry
    bool staged = true;         // orders of soserver when the server agent runs and so has none
    bool autonumOrder = false;  // lines by autonum alone, else by linenum, then autonum
    // Every order's body starts where the first one's did (the top margin), else at 6148.
    bool keepBodyStart = false;
    bool allBackOrderLines = false;  // back-order lines printed whatever qbord
    bool datedPageLine = true;       // "mm/dd/yy  hh:mm  Page: i/N", else "Page : i/N  "
    bool emailLine = false;          // "E-Mail : " under the telephone line
    QString orderTitle = QStringLiteral("PROFORMA INVOICE");
    double orderTitlePoints = 20;
};

// IMPPROFORMA, and the second pro-forma, which no style code offers.
ProformaDescriptor impProforma();
ProformaDescriptor proFormaVariant();

// The sales orders (or picking sheets) as pro-forma invoices on the flow run: the lines from
// 6148 under a top margin of 6048, the remarks and the totals at 14050 of the last page, and
// over every finished page the page line and the header. A failing step ends the run; from the
// mark of an order to its printing with the print-job message.
class ProformaLayout : public flow::Layout {
public:
    // serverAgent: the print program's flag of the sales order defaults.
    ProformaLayout(ProformaDescriptor descriptor, bool serverAgent);

    flow::Setup setup() const override;
    Recordset selection(DirectTable& db, const PrintWindow& window) override;
    QString markTable() const override;
    QString documentName(const Recordset& row) const override;
    QString documentKind() const override { return QStringLiteral("Sales Order"); }
    QString copies(const PrintWindow&) const override { return QStringLiteral("1"); }
    void open(flow::Job& job) override;
    void body(flow::Job& job) override;
    void lookups(flow::Job& job) override;
    void frame(flow::Job& job, int n, int count) override;
    bool markPathToPrint() const override { return true; }

    // The totals' discount label: "DISCOUNT (" + "######.00" + ")%:", or "DISCOUNT (  )%   :".
    static QString discountLabel(const QVariant& tdcpercent);

private:
    void header(flow::Job& job);

    ProformaDescriptor m_d;
    bool m_serverAgent = false;
    bool m_staged = false;
    std::optional<int> m_bodyStart;
    bool m_backOrder = false;
    Recordset m_lines;
    std::optional<Recordset> m_customer;
    QString m_rep;
    QString m_terms;
    QString m_email;
};

// One Print (preview false) or Print Preview of a proforma layout.
void printProforma(const LayoutContext& ctx, const ProformaDescriptor& descriptor, bool preview,
                   bool serverAgent);
