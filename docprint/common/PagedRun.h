#pragma once

#include <functional>

#include "base/Recordset.h"

namespace page {
class PageWriter;
struct Font;
}  // namespace page

// Where a page of a document goes on after its head: the resume points of the invoice layouts'
// page protocol. Each section keeps its own record-set cursor, so a continuation page picks up
// at the row after the last one printed.
enum class Resume {
    Lines = 1,         // the line table, from the current line
    Finished = 4,      // the document is done: its last page foot
    Credits = 10,      // credits applied, before the first row
    CreditRows = 11,   // credits applied, from the current row
    Payments = 12,     // payments, before the first row
    PaymentRows = 13,  // payments, from the current row
    MemoDetail = 14,   // credit memo detail, from its empty row
    MemoLines = 15,    // credit memo detail, from the current line (after its heading)
    MemoHeading = 16,  // credit memo detail, from its heading row
    MemoLine = 17,     // credit memo detail, from the current line
    Policy = 18,       // the return-policy row of a dun message
    PolicyCode = 19,   // the remark row a dun message names, before its room test
    PolicyRow = 20,    // the same row, after it
    OpenRows = 21,     // the customer's open invoices, from the current row
};

// The limit a page's rows are tested against: 1600 above the bottom limit, which leaves 200 for
// the row that passes it above a foot rule 1400 above the bottom limit. A row taller than that
// would cross the foot rule, so the limit is lowered by what the row font's line is taller.
int pageFullLimit(const page::PageWriter& w, int footRuleAbove, const page::Font& rowFont);

// The page protocol: a page is full when y passes the limit, tested after each row, so the row
// that passes it is still on the page. A full page with more to come ends with the page foot,
// a new page and the page head, which goes on at the section's resume point.
class PagedRun {
public:
    struct Hooks {
        // The head of a page and what the resume point repeats under it (the column heading,
        // the store row of the line table).
        std::function<void(Resume)> pageHead;
        // The foot of a page; linesRemain while the line table goes on on the next page.
        std::function<void(bool linesRemain)> pageFoot;
    };

    PagedRun(page::PageWriter& writer, int limit, Hooks hooks);

    int limit() const { return m_limit; }
    Resume stage() const { return m_stage; }
    void setStage(Resume stage) { m_stage = stage; }
    bool full() const;

    // The head of the document's first page, going on at point.
    void start(Resume point);
    // The page foot, a new page, and its head going on at point.
    void breakAt(Resume point, bool linesRemain = false);
    // The foot of the page the document ends on (or that its last line filled).
    void foot(bool linesRemain = false);
    // Before a section's first row: a full page breaks at point.
    void testBefore(Resume point);

    // Where the rows of a page must end, above the foot's rule: the row that passes the limit
    // is taller than the room left under it when it has further lines. 0: anywhere.
    void setRowsEnd(int y) { m_rowsEnd = y; }
    // Whether a row of the height drawn now would reach below the rows' end on a page that
    // already holds rows: it then goes to the next page.
    bool overruns(int height) const;

    // The rows of a section from its cursor on: each drawn, then the page-full test; a full page
    // with rows left breaks at point. True when the last row left the page full. height, when
    // given, measures a row before it is drawn: one that overruns breaks the page first.
    bool rows(Recordset& cursor, Resume point, const std::function<void(const Recordset&)>& draw,
              bool linesRemainOnBreak = false,
              const std::function<int(const Recordset&)>& height = {});

private:
    page::PageWriter& m_w;
    int m_limit;
    Hooks m_hooks;
    Resume m_stage = Resume::Lines;
    int m_rowsEnd = 0;
    int m_rowsTop = 0;  // where the current page's rows began, under its head
};
