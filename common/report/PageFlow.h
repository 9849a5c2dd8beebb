#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace page {
class PageWriter;
}

namespace report {

// The keep-together rule of the paged reports, one for every program and every group it
// prints (customer, vendor, salesperson, document, day, section, the report's closing totals).
// The body is handed over piece by piece, each piece named for the part it plays, and the flow
// draws the pieces in their order, starting a new page before one where the page would
// otherwise break the rule:
//  - a heading never ends a page: it goes onto the next page with what follows it, down to
//    the first row of its group. A row that heads rows of its own (a document over its items)
//    is handed over as a heading too, with the heading of its group as `again`;
//  - a page a group's rows run onto starts with the group's heading again: the headings handed
//    over last (a run of them in a row, the one around the first as its `again`) name the rows
//    and blocks after them down to the next closing lines, unless a row brings its own `again`;
//  - a group's or a section's closing lines never open a page alone: the last row before them
//    goes with them, and so do the report's totals after the last group's closing lines;
//  - a block prints whole on one page where a page holds it; one taller starts where it
//    stands (below its headings and a first line) and goes on over the next pages, as rows
//    taller than a page do (the page writer splits them between their lines, and keeps their
//    last lines with the closing lines after them).
// Rows in between flow as the page control breaks them.
//
// The flow holds a piece until it knows what follows it, and where it has to know how high
// pieces are it draws them first on a writer of its own that measures them, in the state the
// page writer stands in. So a piece draws on the writer it is given and only draws and sets
// that writer's state (font, bold, pen): it changes nothing else (a piece that notes the page
// it lands on does so only where measuring() says it is not measured, and not when it is drawn
// again: PageWriter::repeating()), and everything the body draws goes through the flow. A
// heading drawn again at the top of a page draws while the writer is repeating, so a row that
// is counted (a document's) can mark itself continued there. flush() draws what is held: before
// the builder draws on the page writer itself (a page break of its own, a look at the page
// count), and at the end of the body. Table spacing is not carried to the measuring writer:
// pieces leave it at none.
class PageFlow {
public:
    using Piece = std::function<void(page::PageWriter&)>;
    // Whether a heading names its rows again on the pages they run onto.
    enum class Again { OnEveryPage, Never };

    explicit PageFlow(page::PageWriter& writer);
    ~PageFlow();
    PageFlow(const PageFlow&) = delete;
    PageFlow& operator=(const PageFlow&) = delete;

    page::PageWriter& writer() { return m_w; }

    // A group's or a section's heading, with the caption rows under it. `again`, when given,
    // starts the page the flow moves the heading onto (the heading of the group around it).
    // Never: a heading the page header repeats by itself (its rows' pages name nothing).
    void heading(Piece piece, Piece again = {}, Again repeats = Again::OnEveryPage);
    // A row of a group. `again`, when given, starts each page the group's rows run onto (its
    // heading again) before this row, in place of the headings handed over last.
    void row(Piece piece, Piece again = {});
    // Lines that print whole on one page; to the rule a row.
    void block(Piece piece);
    // A group's or a section's closing lines, or the report's totals.
    void closing(Piece piece);
    // Draws what is held, placed by the rule.
    void flush();

    // How many rows of one line handed over from here finish the current page: as many as it
    // has room for in the writer's font and spacing, the one that starts the next page, and
    // the one after it, which the flow waits for before it places that. Taller rows finish it
    // sooner.
    int rowsToFinishPage() const;

    // Whether the writer is one the flow measures pieces on: hooks that record what is drawn
    // leave it out.
    static bool measuring(const page::PageWriter& writer);

private:
    enum class Role { Heading, Row, Block, Closing };
    struct Held {
        Role role;
        Piece piece;
        Piece again;
    };

    // Whether the held pieces end a group's opening (headings only so far).
    bool holdsOnlyHeadings() const;
    // The headings that name the rows handed over now, drawn one after the other.
    Piece naming() const;
    void hold(Role role, Piece piece, Piece again);
    void place();
    // Where each held piece ends, measured from where the first begins.
    std::vector<int> measure();

    page::PageWriter& m_w;
    std::unique_ptr<page::PageWriter> m_scratch;
    std::vector<Held> m_held;
    std::vector<Piece> m_naming;
    bool m_afterHeading = false;
};

}  // namespace report
