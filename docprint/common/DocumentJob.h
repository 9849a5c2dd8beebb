#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>
#include <any>
#include <functional>
#include <optional>

#include "base/Money.h"
#include "base/Recordset.h"

class DirectTable;
struct LayoutContext;
struct PrintWindow;

namespace page {
class PageWriter;
}

// The print job of the styles that draw one document (a purchase order, a receipt) page by
// page under their head, body and foot: the documents of the run, each drawn page by page, on
// Print ended, stamped and printed with its copies as a document of its own; on Print Preview
// one document for the run, stamped where the style stamps previews, and shown modal. Where the
// documents carry a printed mark, each printed one is marked. The style supplies what is drawn;
// the frame owns the order of the steps, the marks and the two error paths.
namespace docjob {

// What the documents of a run are: their name in messages, the selection and, where printing
// marks them, the table whose ordstatus is set.
struct Source {
    QString label;  // "Purchase order", "Receipt"
    std::function<Recordset(DirectTable&, const PrintWindow&)> selection;
    QString markTable;  // empty: printing marks nothing
};

// What the run keeps from page to page and from document to document: where the first page
// head put its title, and where the last one put its page label.
struct RunMarks {
    std::optional<int> titleLine;
    QPoint pageLabel;
    // The date box's left edge and the top of the addresses under it: the company block the
    // overlay writes keeps to the room beside and above them.
    int dateBoxLeft = 0;
    int addressTop = 0;
};

// What a style's hooks draw with: the writer, the run's context and the document with its
// per-document state, which survives its page breaks.
struct Job {
    Job(const LayoutContext& c, page::PageWriter& writer, const Source& s, const Recordset& d,
        RunMarks& m)
        : ctx(c), w(writer), source(s), order(d), marks(m) {}

    const LayoutContext& ctx;
    page::PageWriter& w;
    const Source& source;
    const Recordset& order;  // the document's row
    RunMarks& marks;
    bool preview = false;
    int limit = 0;  // bottom limit: a page is full once y passes it
    // Where a page's rows must end, above the foot's rule: the row that passes the limit is
    // taller than the room left under it when it has further lines.
    int rowsEnd = 0;
    int headerY = 0;        // where the overlay pass writes
    int lineTop = 0;        // top of the line table frame
    int captionBottom = 0;  // of its column heads
    Money total;            // of the document's lines drawn so far
    double quantity = 0;
    QString lastItem;     // of the last group row
    std::any styleState;  // what a style keeps of the document from page to page

    bool full() const;
    // Whether the row, drawn now, would reach below the rows' end: unless it is the page's first,
    // it then opens the next page.
    bool overruns(QStringView format, const QStringList& cells) const;
    // A money column of the document or a line: a Null stops the job naming the document.
    Money money(const Recordset& rs, QStringView column) const;
    // A date column as "mm/dd/yy": a Null stops the job naming the document.
    QString date(const Recordset& rs, QStringView column) const;
    // A failure naming the document and the column without a value.
    [[noreturn]] void noValue(QStringView column) const;
    // The document's vendor, nullopt when there is none.
    std::optional<Recordset> vendor() const;
};

class Style {
public:
    virtual ~Style() = default;
    // The bottom limit's distance above the bottom margin.
    virtual int limitAbove() const { return 1600; }
    // The foot's rule's distance above the bottom margin.
    virtual int footRuleAbove() const { return 1400; }
    // The page set-up after the letter margins, before the document starts.
    virtual void setUp(page::PageWriter& w, bool preview) const;
    // The document's lines, in entry order.
    virtual Recordset lines(const LayoutContext& ctx, const QVariant& invno) const = 0;
    // The head of every page; records job.headerY.
    virtual void pageHead(Job& job) const = 0;
    // The column heads and the lines from the cursor until the page is full; true while the
    // document goes on on another page.
    virtual bool body(Job& job, Recordset& lines) const = 0;
    // The foot of every page; last on the page the lines ended on.
    virtual void pageFoot(Job& job, bool last) const = 0;
    // What the overlay pass stamps on page n of count (print only).
    virtual void overlay(Job& job, int n, int count) const = 0;
    // Whether the ended preview document gets a stamp on each page, and what it is.
    virtual bool stampsPreview() const { return false; }
    virtual void previewOverlay(page::PageWriter& w, const LayoutContext& ctx,
                                const RunMarks& marks, int n, int count) const;
};

// How a run ended: a failure ended it (its message shown, the unfinished document discarded,
// the marks of a document that did not print taken back), the preview was shown and closed, or
// every document printed.
enum class Outcome { Failed, Previewed, Printed };

// One Print or Print Preview of the style.
Outcome run(const LayoutContext& ctx, const Source& source, const Style& style, bool preview);

}  // namespace docjob
