#pragma once

#include <memory>
#include <optional>

#include "base/Recordset.h"
#include "docprint/common/DocumentRun.h"

class DirectTable;
struct LayoutContext;
struct PrintWindow;

namespace page {
class PageWriter;
}

// The printed marks of the order being printed: mark before its document is printed; printed()
// once the printer took it, takeBack() when it did not or the run ends through a failure;
// commit() before the run waits for the user with marks that stand.
class OrderMarks {
public:
    virtual ~OrderMarks() = default;
    virtual void mark(const QVariant& key) = 0;  // throws DbError
    virtual void printed() = 0;
    virtual bool takeBack() noexcept = 0;
    virtual void commit() noexcept {}
};

// The kit's marks of an order run: committed together, taken back when the document did not
// print; a failing mark tried again as retry says, else as the table's retry policy.
std::unique_ptr<OrderMarks> orderMarks(DirectTable& db,
                                       std::optional<docrun::MarkRetry> retry = std::nullopt);

// What a sales order layout gives the order run: the lines of an order, its pages, and the stamp
// over the pages of an ended document.
class OrderLayout {
public:
    virtual ~OrderLayout() = default;

    // The orders of the run; orderSelection unless the layout selects otherwise.
    virtual Recordset selection(DirectTable& db, const PrintWindow& window) const;
    // Once a run, after the page set-up and before the first document.
    virtual void begin(page::PageWriter&, const LayoutContext&) {}
    // The lines of one order, in the layout's order.
    virtual Recordset lines(DirectTable& db, const Recordset& order) const = 0;
    // Every page of one order into the open document; picking: picking sheets, else order
    // pages. customer: nullopt when the order's customer is not on file.
    virtual void drawOrder(page::PageWriter& w, const Recordset& order, Recordset& lines,
                           const std::optional<Recordset>& customer, bool picking) = 0;
    // Over every page of a printed document, after it ended.
    virtual void stamp(page::PageWriter& w, const LayoutContext& ctx) = 0;
    // The marks of the run: the kit's (committed together, taken back when the document did
    // not print) unless the layout keeps its own.
    virtual std::unique_ptr<OrderMarks> marks(DirectTable& db) const;
    // One document for the run, each order on a new page, marked in a preview too; the pages
    // carry their own numbers, so nothing is stamped.
    virtual bool oneDocument() const { return false; }
};

// The sales orders a run prints, in invno order: the new ones (ordstatus 0), or those whose invno
// lies between the From and To texts as typed, compared as text.
Recordset orderSelection(DirectTable& db, const PrintWindow& window);

// The orders of a run as orderSelection gives them, except that "All New" takes every order
// whose payflag is below 2 (printed or not).
Recordset openOrderSelection(DirectTable& db, const PrintWindow& window);

// One Print or Print Preview of sales orders in a layout: on Print one document per order,
// stamped and printed, each new order marked printed (ordstatus 0 to 1) before its document is
// printed; on Print Preview the first order alone, neither stamped nor marked, shown modal with
// Print hidden. The pointer is busy while it runs. A failure shows its message (code 3; a failed
// mark the print-job message) and ends the run: the document being built is discarded, and the
// mark of an order whose document did not print is taken back; earlier orders stay printed and
// marked.
void runOrders(const LayoutContext& ctx, OrderLayout& layout, bool preview);
