#include "docprint/common/FlowInvoices.h"

#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/Queries.h"
#include "ui/page/PageWriter.h"

namespace flow {

Recordset InvoiceLayout::selection(DirectTable& db, const PrintWindow& window) {
    return docquery::invoiceSelection(db, window);
}

QString InvoiceLayout::documentName(const Recordset& row) const {
    return QStringLiteral("Invoice ") + row.text(u"invno");
}

void InvoiceLayout::open(Job& job) {
    const PrintWindow& win = job.ctx.window;
    m_lines =
        docquery::invoiceLines(job.ctx.db, job.row.value(u"invno"), win.shipQtyOnly, win.itemOrder);
    // The packing list reads the customer before the frame's look-up.
    m_customer = job.ctx.db.seekEqual(QStringLiteral("customer"), QStringLiteral("uididx"),
                                      job.row.value(u"CustNo"));
}

bool InvoiceLayout::listsOnly(const PrintWindow& window) const {
    return !window.printInvoices && window.printPackingList;
}

void InvoiceLayout::lookups(Job& job) {
    job.steps.run(u"customer", [&] {
        m_customer = job.ctx.db.seekEqual(QStringLiteral("customer"), QStringLiteral("uididx"),
                                          job.row.value(u"CustNo"));
    });
    // A skipped look-up leaves the Terms cell empty, not the last invoice's text.
    m_terms.clear();
    job.steps.run(u"terms",
                  [&] { m_terms = flow::termsText(job.ctx.db, job.row.value(u"terms")); });
}

bool InvoiceLayout::afterDocument(Job& job, bool intoOpenDocument) {
    if (!job.ctx.window.printPackingList || !m_packingList)
        return true;
    // The packing lists of a preview follow each other in the one open document.
    if (intoOpenDocument && m_listsInDocument++ > 0)
        job.w.newPage();
    m_lines.moveFirst();
    // The packing list starts in the thinnest pen and at the page control's side margins, which
    // its frame and columns are drawn for: the invoice's own frame may leave others set. Its
    // pages are upright letter pages whatever way the invoice's turned: its frame is drawn for
    // them. The invoices after it keep their own.
    job.w.setPen(0, 0);
    job.w.setMarginLeft(720);
    job.w.setMarginRight(720);
    const QPageLayout::Orientation invoiceOrientation = job.w.orientation();
    job.w.setOrientation(QPageLayout::Portrait);
    PackingListCall call{job.ctx,     intoOpenDocument,        job.row, m_customer, m_lines,
                         m_headerTop, job.ctx.window.itemOrder};
    const bool done = m_packingList(call);
    job.w.setOrientation(invoiceOrientation);
    return done;
}

QString termsText(DirectTable& db, const QVariant& code) {
    const Recordset rs =
        docquery::rows(db, QStringLiteral("SELECT uname FROM terms WHERE uid = ?"), {code});
    if (rs.recordCount() > 0)
        return rs.text(u"uname");
    return NullJoin().field(code).take();
}

}  // namespace flow
