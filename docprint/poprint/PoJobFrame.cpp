/*
 * Runs a range of purchase orders through one style, which draws the pages while the run controls
 * documents, marks and failures. In a preview the orders share one document that is shown at the
 * end. In a print each order is closed, overlaid with its page count and sent on its own before
 * the next is opened. An order is marked before it prints, so a failure has to take marks back.
 * The basis functions decide which quantity and amount of a line count.
 */
#include "docprint/poprint/PoJobFrame.h"

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "ui/page/PageWriter.h"

namespace po {

// The payflag is tested first and outranks ordtype: payflag 3 with ordtype 1 is Received. A Null
// converts to 0, so an order with both columns Null is Ordered.
Basis basisOf(const Recordset& order) {
    if (order.value(u"payflag").toInt() >= 3)
        return Basis::Received;
    return order.value(u"ordtype").toInt() == 0 ? Basis::Ordered : Basis::BackOrdered;
}

// Only the ordered basis uses the stored extended; the others multiply, so unit 2.50 with qbord 3
// gives 7.50. Null columns count as 0 here, which is why checkAmounts exists.
LineAmount lineAmount(Basis basis, const Recordset& line) {
    LineAmount a;
    switch (basis) {
        case Basis::Ordered:
            a.quantity = line.value(u"qord").toDouble();
            a.amount = Money::fromDouble(line.value(u"extended").toDouble());
            break;
        case Basis::BackOrdered:
            a.quantity = line.value(u"qbord").toDouble();
            a.amount = Money::fromDouble(line.value(u"unit").toDouble() * a.quantity);
            break;
        case Basis::Received:
            a.quantity = line.value(u"qshp").toDouble();
            a.amount = Money::fromDouble(line.value(u"unit").toDouble() * a.quantity);
            break;
    }
    return a;
}

// A position exactly at the limit still counts as having room.
bool PoJob::full() const {
    return w.currentY() > limit;
}

Money PoJob::money(const Recordset& rs, QStringView column) const {
    const QVariant v = rs.value(column);
    if (v.isNull())
        throw LayoutError(QStringLiteral("Purchase order %1: %2 has no value")
                              .arg(order.text(u"invno"), column.toString()));
    return rs.money(column);
}

// Called for the throw alone; the values are dropped. The unit must be present under every basis,
// even Ordered, whose amount does not use it.
void PoJob::checkAmounts(const Recordset& line, Basis basis) const {
    money(line, u"unit");
    if (basis == Basis::Ordered)
        money(line, u"extended");
}

std::optional<Recordset> PoJob::vendor() const {
    return ctx.db.seekEqual(QStringLiteral("vendor"), QStringLiteral("uididx"),
                            order.value(u"custno"));
}

Recordset PoStyle::lines(DirectTable& db, const QVariant& invno) const {
    return docquery::rows(
        db, QStringLiteral("SELECT * FROM podetail WHERE invno = ? ORDER BY autonum"), {invno});
}

namespace {

// The marking path ends the run with its own message.
struct MarkFailed {
    // The wrapper sets an error from marking apart from one raised by a query, so run() can report
    // it differently.
    DbError error;
};

class Run {
public:
    Run(const LayoutContext& ctx, const PoStyle& style, bool preview)
        : m_ctx(ctx),
          m_style(style),
          m_preview(preview),
          m_w(ctx.preview.writer()),
          m_marks(ctx.db, QStringLiteral("po")) {}

    bool run();

private:
    // The pages of the current order; false when its print ended the run.
    bool drawOrder(const Recordset& order);

    const LayoutContext& m_ctx;
    const PoStyle& m_style;
    const bool m_preview;
    page::PageWriter& m_w;
    docrun::PrintMarks m_marks;
    int m_limit = 0;
    // True while the open document has no page drawn yet; it keeps drawOrder from starting with a
    // blank page.
    bool m_first = true;
};

bool Run::run() {
    const PrintWindow& win = m_ctx.window;
    docrun::OneAttempt once(m_ctx.db);
    m_w.setPrintSink(m_ctx.sink);
    try {
        pagecontrol::setUpLetter(m_w, win.printer);
        Recordset orders = docquery::rows(
            m_ctx.db,
            QStringLiteral("SELECT * FROM po WHERE invno >= ? AND invno <= ? ORDER BY invno"),
            {win.from, win.to});
        // Needs the page set up above, since height and bottom margin are read from the writer. A
        // larger limitAbove ends the body higher on the page.
        m_limit = qint16(m_w.pageHeight() - m_w.marginBottom() - m_style.limitAbove());
        m_w.setTableBorder(0);
        m_w.startDoc();
        m_first = true;
        while (!orders.eof()) {
            // The recordset is both cursor and current order, so it moves on only after the order
            // is completely drawn and printed.
            if (!drawOrder(orders))
                return false;
            orders.moveNext();
        }
        if (m_preview) {
            m_w.endDoc();
            m_ctx.preview.showModal();
            return false;
        }
        // The document opened for an order that never came is not printed.
        if (m_w.documentOpen())
            m_w.killDoc();
        // Reached only when every order of a print run went through; a preview has already
        // returned false.
        m_ctx.preview.unload();
        return true;
    } catch (const MarkFailed& f) {
        docrun::reportMarkFailure(f.error);
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
    }
    // Both failure paths end here: the marks are undone and the unfinished document is dropped.
    m_marks.takeBack();
    m_w.killDoc();
    return false;
}

bool Run::drawOrder(const Recordset& order) {
    Recordset lines = m_style.lines(m_ctx.db, order.value(u"invno"));
    PoJob job{m_ctx, m_w, order};
    job.preview = m_preview;
    job.limit = m_limit;
    if (!m_first)
        m_w.newPage();
    // Runs at least once, so an order without lines still gets a page with head and foot. The same
    // recordset goes to body on each pass, which lets the lines continue from page to page; the
    // foot learns whether its page is the last.
    for (;;) {
        m_first = false;
        m_style.pageHead(job);
        const bool more = m_style.body(job, lines);
        m_style.pageFoot(job, !more);
        if (!more)
            break;
        m_w.newPage();
    }
    // Only a status of 0 is marked. Null is tested separately because it would also convert to 0.
    if (!m_preview && !order.value(u"ordstatus").isNull() &&
        order.value(u"ordstatus").toInt() == 0) {
        try {
            m_marks.mark(order.value(u"invno"));
        } catch (const DbError& e) {
            throw MarkFailed{e};
        }
    }
    if (m_preview) {
        m_w.setPreview(true);
        return true;
    }

    // The page count is final only once the document is closed, so the overlays come after: for
    // three pages, n runs from 1 to 3 with count 3.
    m_w.endDoc();
    const int count = m_w.pageCount();
    m_w.setFontSize(10);
    m_w.setTextAlign(8);
    for (int n = 1; n <= count; ++n) {
        m_w.startOverlay(n);
        m_style.overlay(job, n, count);
        m_w.endOverlay();
    }
    m_w.setPreview(false);
    if (!docrun::printEnded(m_w, m_ctx.window.copies, m_marks,
                            QStringLiteral("Purchase order ") + order.text(u"invno")))
        return false;
    // The next order is a document of its own, numbered from 1.
    m_first = true;
    // Opened before it is known whether another order follows; after the last one, run() discards
    // it.
    m_w.startDoc();
    return true;
}

}  // namespace

bool runPurchaseOrders(const LayoutContext& ctx, const PoStyle& style, bool preview) {
    return Run(ctx, style, preview).run();
}

}  // namespace po
