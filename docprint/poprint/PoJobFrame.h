#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "base/Money.h"
#include "base/Recordset.h"

class DirectTable;
struct LayoutContext;

namespace page {
class PageWriter;
}

// The print job of every purchase order style: the orders of the range, each drawn page by page
// under the style's head, body and foot, marked printed, and on Print ended, stamped and printed
// with its copies as a document of its own; on Print Preview one document for the run, shown
// modal. The style supplies what is drawn; the frame owns the order of the steps, the marks and
// the two error paths.
namespace po {

// Which quantity of a line an order prints, fixed by the order's payflag and ordtype.
enum class Basis { Ordered, BackOrdered, Received };
Basis basisOf(const Recordset& order);

// A line's quantity and amount under the basis: qord with the stored extended, qbord or qshp
// with unit times that quantity, rounded to currency.
struct LineAmount {
    double quantity = 0;
    Money amount;
};
LineAmount lineAmount(Basis basis, const Recordset& line);

// What a style's hooks draw with: the writer, the run's context and the order with its
// per-order state, which survives its page breaks.
struct PoJob {
    PoJob(const LayoutContext& c, page::PageWriter& writer, const Recordset& o)
        : ctx(c), w(writer), order(o) {}

    const LayoutContext& ctx;
    page::PageWriter& w;
    const Recordset& order;
    bool preview = false;
    int limit = 0;          // bottom limit: a page is full once y passes it
    int headerY = 0;        // where the overlay pass writes
    int lineTop = 0;        // top of the line table frame
    int captionBottom = 0;  // of its column heads
    Money total;            // of the order's lines drawn so far
    double quantity = 0;
    QString lastItem;  // of the last group row

    bool full() const;
    // A money column of the order or a line: a Null stops the job naming the order.
    Money money(const Recordset& rs, QStringView column) const;
    // The money columns a line's amount comes from under the basis: a Null stops the job.
    void checkAmounts(const Recordset& line, Basis basis) const;
    // The order's vendor, nullopt when there is none.
    std::optional<Recordset> vendor() const;
};

class PoStyle {
public:
    virtual ~PoStyle() = default;
    // The bottom limit's distance above the bottom margin.
    virtual int limitAbove() const { return 1600; }
    // The order's lines, in entry order.
    virtual Recordset lines(DirectTable& db, const QVariant& invno) const;
    // The head of every page; records job.headerY.
    virtual void pageHead(PoJob& job) const = 0;
    // The column heads and the lines from the cursor until the page is full; true while the
    // order goes on on another page.
    virtual bool body(PoJob& job, Recordset& lines) const = 0;
    // The foot of every page; last on the page the lines ended on.
    virtual void pageFoot(PoJob& job, bool last) const = 0;
    // What the overlay pass stamps on page n of count (print only).
    virtual void overlay(PoJob& job, int n, int count) const = 0;
};

// One Print or Print Preview of the style; true when a print run went to its end (the
// window then closes), false after a preview or when a failure ended the run (its message
// shown, the unfinished document discarded, the marks of an order that did not print taken
// back).
bool runPurchaseOrders(const LayoutContext& ctx, const PoStyle& style, bool preview);

}  // namespace po
