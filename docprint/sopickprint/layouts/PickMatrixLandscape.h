#pragma once

#include <QString>
#include <optional>

#include "docprint/common/FlowOverlayRun.h"
#include "docprint/common/SizeColumnRows.h"

struct LayoutContext;

// MATRIXLANDSCAPE of the sales order and picking sheet program: each order a landscape
// document of its own in Arial. Under a top margin of 4176 the store row, the head band and
// the size-column lines (qbord of a back order, else qord), then the totals, the remarks and
// the return policy of [Matrix Setup] soReturn; over every finished page the frame ("SALES
// ORDER" or "PICKING SHEET", the company, the addresses, the information bar with the order's
// total quantity) and " CONTINUE .. " on all but the last. Orders keep their ordstatus. A
// failing step shows its message once and is tried again; failing steps are then skipped up to
// the next order's end of body.
class PickMatrixLandscape : public flow::Layout {
public:
    flow::Setup setup() const override;
    flow::ErrorRule errorRule() const override { return flow::ErrorRule::SkipSteps; }
    std::function<void(QStringView)> beforeStep() const override { return m_beforeStep; }
    Recordset selection(DirectTable& db, const PrintWindow& window) override;
    QString markTable() const override { return QStringLiteral("so"); }
    bool marksPrinted() const override { return false; }
    // A preview without orders shows nothing.
    bool previewsEmptyRun() const override { return false; }
    QString documentKind() const override { return QStringLiteral("Sales Order"); }
    QString documentName(const Recordset& row) const override;
    QString copies(const PrintWindow&) const override { return QStringLiteral("1"); }
    void open(flow::Job& job) override;
    void body(flow::Job& job) override;
    void lookups(flow::Job& job) override;
    void frame(flow::Job& job, int n, int count) override;

    qint32 totalQty() const { return m_totalQty; }
    // A step's test hook (tests make a named step fail).
    void setBeforeStep(std::function<void(QStringView)> hook) { m_beforeStep = std::move(hook); }

private:
    void lines(flow::Job& job);
    void closing(flow::Job& job);

    std::function<void(QStringView)> m_beforeStep;
    std::optional<matrix::SizePositions> m_positions;  // read once a run
    Recordset m_lines;
    std::optional<Recordset> m_customer;
    bool m_backOrder = false;
    qint32 m_totalQty = 0;
};

// One Print (preview false) or Print Preview of the matrix picking sheet.
void printPickMatrixLandscape(const LayoutContext& ctx, bool preview);
