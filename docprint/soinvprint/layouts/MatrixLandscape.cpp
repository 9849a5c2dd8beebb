/*
 * Lays out the landscape matrix invoice as a set of overrides that the flow run calls for each
 * invoice. The body prints the lines, then the totals, the account sections, the closing block and
 * the return policy. Two members carry data between the overrides: lookups fills the customer and
 * lineTable sums the quantity, and frame prints both, so it must come after them.
 */
#include "docprint/soinvprint/layouts/MatrixLandscape.h"

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/AccountSections.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/MatrixPages.h"
#include "docprint/soinvprint/layouts/PackingList.h"
#include "ui/page/PageWriter.h"

flow::Setup MatrixLandscape::setup() const {
    return matrixpage::landscapeSetup();
}

void MatrixLandscape::open(flow::Job& job) {
    flow::InvoiceLayout::open(job);
    // The positions outlive the single invoice, but each print makes a new layout object and so
    // reads the table afresh.
    if (!m_positions)
        m_positions = matrix::SizePositions::read(job.ctx.db);
}

void MatrixLandscape::body(flow::Job& job) {
    lineTable(job);
    accounts::Differences totals = accounts::matrixLandscape();
    totals.taxRow = true;
    accounts::totals(job.w, job.steps, job.row, job.ctx.window, totals);
    accounts::sections(job.w, job.steps, job.ctx.db, job.row, job.ctx.window, job.ctx.now().date());
    accounts::closing(job.w, job.steps, job.ctx.db, job.ctx.configPath, job.row);
    returnPolicy(job);
}

void MatrixLandscape::lineTable(flow::Job& job) {
    page::PageWriter& w = job.w;
    flow::Steps& steps = job.steps;
    w.setFontSize(9);
    w.setFontBold(false);
    // The lines keep under the information bar, which a wrapped value makes taller.
    w.setMarginTop(matrixpage::linesTop(w, job.row));
    w.setCurrentY(w.marginTop());
    w.setPen(10, 0);
    w.setTableBorder(7);
    steps.run(u"column heads", [&] { matrixpage::heads(w, job.ctx.configPath); });
    steps.run(u"store row",
              [&] { matrixpage::storeRow(w, job.row.value(u"Remark"), matrixpage::lineFormat()); });

    // One layout object serves all invoices of a run; without this reset the quantity would carry
    // over from the invoice before.
    m_totalQty = 0;
    const matrix::SizeColumnRows builder(
        *m_positions, {QStringLiteral("qshp"), job.ctx.window.shipQtyOnly, false});
    Recordset& rows = lines();
    bool more = false;
    steps.fatal(u"more lines", [&] { more = !rows.eof(); });
    // The loop never moves the recordset itself. It relies on builder.next to read past the
    // records of the line it returns.
    while (more) {
        const matrix::SizeLine line = builder.next(rows, steps);
        if (line.print)
            steps.run(u"line row", [&] { matrixpage::lineRow(w, line.tableCells()); });
        // A line that is not printed still counts: 12 printed and 5 unprinted make 17.
        m_totalQty += line.quantity;
        steps.fatal(u"more lines", [&] { more = !rows.eof(); });
    }
}

void MatrixLandscape::returnPolicy(flow::Job& job) {
    page::PageWriter& w = job.w;
    job.steps.run(u"return policy", [&] {
        const QString setting = Module1::readIniValue(
            QStringLiteral("Matrix Setup"), QStringLiteral("tmpReturn"), job.ctx.configPath);
        QString text;
        w.setFontBold(true);
        // A setting with this marker points to a stored remark; other text is the policy itself.
        // If no remark is found, the heading is left out and the text stays empty.
        if (setting.contains(u"CODENAME&=")) {
            if (const std::optional<QString> remark =
                    matrixpage::policyRemark(job.ctx.db, setting)) {
                w.paragraph();
                w.paragraph(QStringLiteral("< RETURN POLICY >"));
                text = *remark;
            }
        } else if (!setting.isEmpty()) {
            w.paragraph();
            w.paragraph(QStringLiteral("<< RETURN POLICY >>"));
            text = setting;
        }
        // Only the heading is bold. The paragraph below is put out even when the text is empty.
        w.setFontBold(false);
        w.paragraph(text);
    });
}

void MatrixLandscape::lookups(flow::Job& job) {
    matrixpage::frameCustomer(job, m_frameCustomer);
}

// The frame goes over finished pages, so even page 1 can show the quantity summed over all the
// lines.
void MatrixLandscape::frame(flow::Job& job, int n, int count) {
    matrixpage::frame(job.w, job.steps,
                      {QStringLiteral("INVOICE"), QStringLiteral("5000|<1000|3500|<1000|3500"),
                       QStringLiteral("Inv. Date")},
                      {job.ctx.company, job.row, m_frameCustomer, m_totalQty}, n, count);
}

void printMatrixLandscape(const LayoutContext& ctx, bool preview) {
    MatrixLandscape layout(printPackingList);
    flow::run(ctx, layout, preview);
}
