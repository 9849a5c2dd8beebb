/*
 * Prints or previews sales orders: runOrders prepares the page writer, gets the orders and the
 * marks from the layout, and then prints a job for each order or hands over to runOneDocument for
 * one joint document. In both paths an order is drawn first and marked after, before its document
 * goes to the printer. Errors thrown in either path end in the handlers of runOrders, which take
 * back the marks and discard the document.
 */
#include "docprint/common/OrderRun.h"

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "ui/BusyCursor.h"
#include "ui/page/PageWriter.h"

namespace {

// The marking path ends the run with its own message.
struct MarkFailed {
    // Not derived from std::exception, so it passes the general handler of runOrders and reaches
    // the one that shows the mark message.
    DbError error;
};

class KitMarks : public OrderMarks {
public:
    KitMarks(DirectTable& db, std::optional<docrun::MarkRetry> retry)
        : m_marks(db, QStringLiteral("so"), std::move(retry)) {}
    void mark(const QVariant& key) override { m_marks.mark(key); }
    void printed() override { m_marks.printed(); }
    bool takeBack() noexcept override { return m_marks.takeBack(); }
    void commit() noexcept override { m_marks.commit(); }

private:
    docrun::PrintMarks m_marks;
};

}  // namespace

std::unique_ptr<OrderMarks> orderMarks(DirectTable& db, std::optional<docrun::MarkRetry> retry) {
    return std::make_unique<KitMarks>(db, std::move(retry));
}

std::unique_ptr<OrderMarks> OrderLayout::marks(DirectTable& db) const {
    return orderMarks(db);
}

// Both ends of the range are included, and a From above To selects nothing. As text, 100 to 200
// also takes in 1000.
Recordset orderSelection(DirectTable& db, const PrintWindow& window) {
    if (window.allNew)
        return docquery::rows(db,
                              QStringLiteral("SELECT * FROM so WHERE ordstatus = ? "
                                             "ORDER BY invno"),
                              {0});
    return docquery::rows(db,
                          QStringLiteral("SELECT * FROM so WHERE invno BETWEEN ? AND ? "
                                         "ORDER BY invno"),
                          {window.from, window.to});
}

// With the bound 2, a payflag of 0 or 1 is selected and 2 is not; a Null payflag fails the
// comparison and stays out too.
Recordset openOrderSelection(DirectTable& db, const PrintWindow& window) {
    if (!window.allNew)
        return orderSelection(db, window);
    return docquery::rows(db, QStringLiteral("SELECT * FROM so WHERE payflag < ? ORDER BY invno"),
                          {2});
}

Recordset OrderLayout::selection(DirectTable& db, const PrintWindow& window) const {
    return orderSelection(db, window);
}

namespace {

// Expects the document already started and orders on its first row. Exceptions pass to the
// handlers of runOrders.
void runOneDocument(const LayoutContext& ctx, OrderLayout& layout, bool preview, Recordset& orders,
                    OrderMarks& marks) {
    page::PageWriter& w = ctx.preview.writer();
    bool first = true;
    while (!orders.eof()) {
        Recordset lines = layout.lines(ctx.db, orders);
        const std::optional<Recordset> customer = ctx.db.seekEqual(
            QStringLiteral("customer"), QStringLiteral("uididx"), orders.value(u"CustNo"));
        // The break comes before every order but the first, so three orders get two breaks and no
        // blank page leads or trails.
        if (!first)
            w.newPage();
        first = false;
        layout.drawOrder(w, orders, lines, customer, ctx.window.pickingSheets);
        const QVariant status = orders.value(u"ordstatus");
        try {
            if (!status.isNull() && status.toInt() == 0)
                marks.mark(orders.value(u"invno"));
        } catch (const DbError& e) {
            throw MarkFailed{e};
        }
        // A preview marks as a print does.
        if (preview)
            marks.printed();
        orders.moveNext();
    }
    if (preview) {
        w.endDoc();
        w.setPreview(true);
        // Committed before the modal window opens, so the marks are not left pending while the
        // user reads.
        marks.commit();
        ctx.preview.showModal();
        return;
    }
    if (first) {
        w.killDoc();
    } else {
        w.endDoc();
        w.setJobTitle(QStringLiteral("Sales Orders"));
        if (!pagecontrol::sendToPrinter(w)) {
            // Taken back before the message, which tells the user whether that worked.
            const bool takenBack = marks.takeBack();
            w.killDoc();
            docrun::reportNotPrinted(QStringLiteral("Sales Orders"), takenBack, w.printError());
            return;
        }
        marks.printed();
    }
    w.setPreview(false);
    ctx.preview.unload();
}

}  // namespace

void runOrders(const LayoutContext& ctx, OrderLayout& layout, bool preview) {
    const BusyCursor busy;
    page::PageWriter& w = ctx.preview.writer();
    // Held outside the try block so that the handlers can still take back marks.
    const std::unique_ptr<OrderMarks> held = layout.marks(ctx.db);
    OrderMarks& marks = *held;
    w.setPrintSink(ctx.sink);
    try {
        pagecontrol::setUpLetter(w, ctx.window.printer);
        Recordset orders = layout.selection(ctx.db, ctx.window);
        if (!docrun::foundAny(orders, ctx.window, QStringLiteral("Sales Order")))
            return;
        layout.begin(w, ctx);
        w.setTableBorder(0);
        w.startDoc();
        if (layout.oneDocument()) {
            runOneDocument(ctx, layout, preview, orders, marks);
            return;
        }
        while (!orders.eof()) {
            Recordset lines = layout.lines(ctx.db, orders);
            const std::optional<Recordset> customer = ctx.db.seekEqual(
                QStringLiteral("customer"), QStringLiteral("uididx"), orders.value(u"CustNo"));
            layout.drawOrder(w, orders, lines, customer, ctx.window.pickingSheets);
            // Leaves before the marking and with the document still open; it is ended after the
            // loop.
            if (preview)
                break;
            const QVariant status = orders.value(u"ordstatus");
            const QString invno = orders.text(u"invno");
            try {
                // A Null converts to 0 and would pass for a new order, hence the separate test. An
                // order with status 1 is printed again without a new mark.
                if (!status.isNull() && status.toInt() == 0)
                    marks.mark(orders.value(u"invno"));
            } catch (const DbError& e) {
                throw MarkFailed{e};
            }
            // Kept across the stamping and the refresh, so the next order starts with the size and
            // alignment the last drawing left.
            const double size = w.fontSize();
            const int align = w.textAlign();
            w.endDoc();
            layout.stamp(w, ctx);
            w.setJobTitle(QStringLiteral("Sales Order ") + invno);
            if (!pagecontrol::sendToPrinter(w)) {
                const bool takenBack = marks.takeBack();
                w.killDoc();
                docrun::reportNotPrinted(QStringLiteral("Sales Order ") + invno, takenBack,
                                         w.printError());
                return;
            }
            // Confirmed before the next order is marked, so a later failure does not undo an order
            // already on paper.
            marks.printed();
            pagecontrol::refresh(w);
            w.setFontSize(size);
            w.setTextAlign(align);
            orders.moveNext();
            // Started only when another order follows, so no empty document is left open at the
            // end.
            if (!orders.eof())
                w.startDoc();
        }
        if (preview) {
            w.endDoc();
            w.setPreview(true);
            ctx.preview.showModal();
            return;
        }
        // An empty selection leaves the first document without pages.
        if (orders.recordCount() == 0)
            w.killDoc();
        w.setPreview(false);
        ctx.preview.unload();
    } catch (const MarkFailed& f) {
        docrun::reportMarkFailure(f.error);
        marks.takeBack();
        w.killDoc();
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
        marks.takeBack();
        w.killDoc();
    }
}
