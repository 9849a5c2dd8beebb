#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace page {
class PageWriter;
}

namespace report {

// The keep-together rule of the paged reports, one for every program and every group it
// prints (customer, vendor, salesperson, day, section, the report's closing totals). The body
// is handed over piece by piece, each piece named for the part it plays, and the flow draws
// the pieces in their order, starting a new page before one where the page would otherwise
// break the rule:
//  - a heading never ends a page: it goes onto the next page with what follows it, down to
//    the first row of its group;
//  - a group's or a section's closing lines never open a page alone: the last row before them
//    goes with them, and so do the report's totals after the last group's closing lines;
//  - a block prints whole on one page (one taller than a page starts a page of its own).
// Rows in between flow as the page control breaks them; a page a group's rows run onto starts
// with its heading again where the builder hands that heading over with them.
//
// The flow holds a piece until it knows what follows it, and where it has to know how high
// pieces are it draws them first on a writer of its own that measures them, in the state the
// page writer stands in. So a piece draws on the writer it is given and only draws and sets
// that writer's state (font, bold, pen): it changes nothing else (a piece that notes the page
// it lands on does so only where measuring() says it is not measured), and everything the
// body draws goes through the flow. flush() draws what is held: before the builder draws on
// the page writer itself (a page break of its own, a look at the page count), and at the end
// of the body. Table spacing is not carried to the measuring writer: pieces leave it at none.
class PageFlow {
public:
    using Piece = std::function<void(page::PageWriter&)>;

    explicit PageFlow(page::PageWriter& writer);
    ~PageFlow();
    PageFlow(const PageFlow&) = delete;
    PageFlow& operator=(const PageFlow&) = delete;

    page::PageWriter& writer() { return m_w; }

    // A group's or a section's heading, with the caption rows under it. `again`, when given,
    // starts the page the flow moves the heading onto (the heading of the group around it).
    void heading(Piece piece, Piece again = {});
    // A row of a group. `again`, when given, starts the page the group's rows run onto (its
    // heading again) before this row.
    void row(Piece piece, Piece again = {});
    // Lines that print whole on one page; to the rule a row.
    void block(Piece piece);
    // A group's or a section's closing lines, or the report's totals.
    void closing(Piece piece);
    // Draws what is held, placed by the rule.
    void flush();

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
    void place();
    int measure();

    page::PageWriter& m_w;
    std::unique_ptr<page::PageWriter> m_scratch;
    std::vector<Held> m_held;
};

}  // namespace report
