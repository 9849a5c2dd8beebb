/*
 * Prints one order after another through flow::run, which calls the methods of this layout. open()
 * settles the quantity column and fetches the lines, body() lays them out and adds up the
 * quantity, lookups() finds the customer, and frame() draws the head from what the others left in
 * m_totalQty and m_customer. Most of the drawing is split into named steps run through job.steps,
 * so that a failure can be held to its own step.
 */
#include "docprint/sopickprint/layouts/PickMatrixLandscape.h"

#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/AccountSections.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/MatrixPages.h"
#include "docprint/common/OrderRun.h"
#include "docprint/common/Queries.h"
#include "ui/page/PageWriter.h"

flow::Setup PickMatrixLandscape::setup() const {
    return matrixpage::landscapeSetup();
}

Recordset PickMatrixLandscape::selection(DirectTable& db, const PrintWindow& window) {
    return orderSelection(db, window);
}

QString PickMatrixLandscape::documentName(const Recordset& row) const {
    return QStringLiteral("Sales Order ") + row.text(u"invno");
}

void PickMatrixLandscape::open(flow::Job& job) {
    // Kept for the later orders of the run; each run makes a new layout and so reads them again.
    if (!m_positions)
        m_positions = matrix::SizePositions::read(job.ctx.db);
    // Set before the step, so that a failing order type leaves this order on qord and not on the
    // choice of the order before it.
    m_backOrder = false;
    job.steps.run(u"order type", [&] {
        const QVariant t = job.row.value(u"ordtype");
        bool ok = false;
        const double d = t.toString().trimmed().toDouble(&ok);
        if (t.isNull() || !ok)
            throw LayoutError(QStringLiteral("The order type of order %1 is no number.")
                                  .arg(job.row.text(u"invno")));
        // Any whole number but 0 is a back order. Halves round to even, so 0.5 becomes 0 and 1.5
        // becomes 2.
        m_backOrder = Rounding::wholeHalfEven(d) != 0;
    });
    m_lines = docquery::rows(job.ctx.db,
                             QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY "
                                            "linenum, autonum"),
                             {job.row.value(u"invno")});
}

void PickMatrixLandscape::body(flow::Job& job) {
    lines(job);
    // The totals rows of the invoice's block; an order has no balance row.
    PrintWindow totalsOnly = job.ctx.window;
    totalsOnly.showPayment = false;
    accounts::totals(job.w, job.steps, job.row, totalsOnly, accounts::matrixLandscape());
    closing(job);
}

void PickMatrixLandscape::lines(flow::Job& job) {
    page::PageWriter& w = job.w;
    flow::Steps& steps = job.steps;
    w.setTableBorder(0);
    w.setFontSize(9);
    w.setFontBold(false);
    // The lines keep under the information bar, which a wrapped value makes taller.
    w.setMarginTop(matrixpage::linesTop(w, job.row));
    w.setCurrentY(w.marginTop());
    // The store row stands full width above the head band.
    steps.run(u"store row", [&] {
        matrixpage::storeRow(w, job.row.value(u"Remark"), QStringLiteral("<1250|<12430;"));
    });
    w.setPen(10, 0);
    w.setTableBorder(7);
    steps.run(u"column heads", [&] { matrixpage::heads(w, job.ctx.configPath); });

    // Starts again for each order, since frame() prints it as the order's total.
    m_totalQty = 0;
    const matrix::SizeColumnRows builder(
        *m_positions,
        {m_backOrder ? QStringLiteral("qbord") : QStringLiteral("qord"), false, true});
    bool more = false;
    // The end test is a fatal step, unlike the rows: were it passed over, "more" would keep its
    // old value and the loop would lose its only regular way out.
    steps.fatal(u"more lines", [&] { more = !m_lines.eof(); });
    while (more) {
        // The loop has no moveNext of its own, so it relies on next() to move m_lines on.
        const matrix::SizeLine line = builder.next(m_lines, steps);
        steps.run(u"line row", [&] { matrixpage::lineRow(w, line.tableCells()); });
        // Added outside the step, so the quantity counts even when its row could not be drawn.
        m_totalQty += line.quantity;
        steps.fatal(u"more lines", [&] { more = !m_lines.eof(); });
    }
}

void PickMatrixLandscape::closing(flow::Job& job) {
    page::PageWriter& w = job.w;
    flow::setSpacing(w, 25);
    w.setTextAlign(6);
    w.setTableBorder(0);
    w.setPen(0, 0);
    w.setFontSize(10);
    // Bold stays on from the totals.
    job.steps.run(u"remark", [&] {
        const QVariant remark = job.row.value(u"Remark");
        // This return leaves the step only; the return policy below still gets its turn.
        if (remark.toString().trimmed().isEmpty())
            return;
        w.setTextAlign(0);
        w.paragraph(QStringLiteral("** REMARKS **\r") + remark.toString());
    });
    job.steps.run(u"return policy", [&] {
        const QString setting = Module1::readIniValue(
            QStringLiteral("Matrix Setup"), QStringLiteral("soReturn"), job.ctx.configPath);
        const std::optional<QString> text = matrixpage::policyRemark(job.ctx.db, setting);
        if (!text)
            return;
        w.paragraph();
        w.setFontBold(true);
        w.paragraph(QStringLiteral("< RETURN POLICY >"));
        w.setFontBold(false);
        w.paragraph(*text);
    });
}

void PickMatrixLandscape::lookups(flow::Job& job) {
    matrixpage::frameCustomer(job, m_customer);
}

void PickMatrixLandscape::frame(flow::Job& job, int n, int count) {
    const QString title = job.ctx.window.pickingSheets ? QStringLiteral("PICKING SHEET")
                                                       : QStringLiteral("SALES ORDER");
    // m_totalQty is the full sum only after lines() has ended, so the frame has to come after the
    // body, on the first page too.
    matrixpage::frame(
        job.w, job.steps,
        {title, QStringLiteral("5000|<1000|3300|<1200|3500"), QStringLiteral("Ord. Date")},
        {job.ctx.company, job.row, m_customer, m_totalQty}, n, count);
}

void printPickMatrixLandscape(const LayoutContext& ctx, bool preview) {
    PickMatrixLandscape layout;
    flow::run(ctx, layout, preview);
}
