#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "base/Money.h"
#include "base/Recordset.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/OrderRun.h"

namespace page {
class PageWriter;
}

// What a row builder of a standard order layout has at hand.
struct OrderRowContext {
    const page::PageWriter& writer;
    bool backOrder = false;
    bool nullAsEmpty = false;     // a Null number prints empty too
    double* totalQty = nullptr;   // the order's picked quantity, where the layout counts it
    Money* orderTotal = nullptr;  // the sum of the printed lines' amounts

    // A number in its printed form into a joined text: a Null leaves the text without a value,
    // or counts as empty where the layout says so.
    NullJoin& number(NullJoin& j, const QVariant& v) const {
        return nullAsEmpty ? j.field(v) : j.number(v);
    }
    // The text, one blank and the leader of fill characters that runs it out towards the
    // right edge of the 4460 description column.
    QString filled(const QString& text, QChar fill) const;
    // The quantity the row shows: qbord on a back order, qord otherwise.
    QVariant quantity(const Recordset& line) const;
};

// The leader of a measured text: n fill characters, n = (4460 - w(text) - 2 w(fill)) / w(fill)
// rounded down, none below 1.
QString leader(int textWidth, int fillWidth, QChar fill);

// What the foot of a page shows: the rules, the totals block and the remark box.
struct OrderFootCall {
    const Recordset& order;
    bool lastPage = false;
    double totalQty = 0;
    Money orderTotal;
};

struct OrderFoot {
    std::vector<int> dividers;  // from the left margin, down from the top of the item area
    int toBottom = 7700;        // the divider that runs through the foot band
    int totalsBelow = 200;      // the totals' top under the foot rule
    // The totals rows: label, amount text, bold.
    struct Total {
        QString label;
        QString amount;
        bool bold = false;
    };
    std::function<std::vector<Total>(const Recordset& order)> totals;
    std::function<QString(const OrderFootCall&)> remark;  // none: no remark box
    QString totalsFormat = QStringLiteral(">1600|>1600");
    bool rule = true;  // the rule that closes the columns over the foot band
    // A foot of its own in place of the rules, totals and remark box above.
    std::function<void(page::PageWriter&, const OrderFootCall&)> draw;
    bool lastPageOnly = false;  // the other pages end with their last row
};

// One page kind of a layout (picking sheet or order page).
struct OrderPageKind {
    QString title;
    QString headingFormat;
    QString headingCaptions;
    QString rowFormat;
    QString matrixCellFormat;  // empty: rowFormat
    // A row's cells, so that a "|" or ";" in a stored text stays in its cell.
    using Row = std::function<QStringList(const Recordset& line, const OrderRowContext&)>;
    Row plainRow;
    Row matrixHeading;
    Row matrixCell;
    // A plain row starts 115 lower, under a rule.
    bool ruleBeforePlain = false;
    std::optional<OrderFoot> foot;  // none: the page ends with its last row
};

// A standard order layout as data: its code, its two page kinds, its lines, whether a Null number
// prints empty (a Null text always does), and where a page is full.
struct StandardOrderStyle {
    QString code;
    OrderPageKind picking;
    OrderPageKind order;
    // The order's lines; by linenum, autonum unless the layout reads them otherwise.
    std::function<Recordset(DirectTable& db, const QVariant& invno)> lines;
    bool nullAsEmpty = false;
    int limitAbove = 1600;  // a page is full once a row ends lower than PH - MB - limitAbove
    // The top of the foot band over the bottom limit: the row that passes the limit must not
    // cross it, so a row font taller than the room between them lowers the limit.
    int footTop = 1400;
    // The generic printers' head: the company block on every page, "DATE|ORDER NO." without
    // rules, the bar "PO. NO|TERMS|REP|SHIPPING DATE|VIA|F.O.B|CANCEL DATE"; a top margin of
    // 300; "All New" takes payflag below 2; printed pages are stamped "Page: p/N" alone.
    bool generic = false;
    // The grouped sales order: "Page:      " under the title, BILL TO|SHIP TO with the
    // countries, no item frame; printed pages are stamped "n/N" after "Page:" and a PACKED BY
    // line. The run adds the first config row to an empty table; an order's mark stands once
    // the printer took its document, the marks committed together, a failing mark repeated at
    // once while the run's count allows.
    bool grouped = false;
    // The one-document layouts: every page starts with "Page:" and its number within the order,
    // then the title in titlePoints; DATE|ORDER NO in a 2880 box, BILL TO|SHIP TO without the
    // account, the bill-to without telephone and contact, the ship-to from the order's address
    // lines (shipToBlankLine: under an empty first line). One document for the run, marked in a
    // preview too.
    bool numbered = false;
    double titlePoints = 15;
    bool shipToBlankLine = true;
    // Before each attempt of a grouped mark (the attempt's count): where tests step in.
    std::function<void(int attempt)> beforeMarkAttempt;
};

// A matrix line: itype exactly "m" or "mp".
bool isMatrixLine(const Recordset& line);

// The standard order frame: on every page the title, the DATE|ORDER NO box, the bill-to and
// ship-to block, the terms box at 4320, the frame of the item area and the column heading; then
// the lines with the back-order skip, the matrix heading rows and the page-break rule, and the
// page kind's foot. Printed documents are stamped with the date, time, "Page: i/n" and the
// company block.
class StandardOrderFrame : public OrderLayout {
public:
    explicit StandardOrderFrame(StandardOrderStyle style) : m_style(std::move(style)) {}

    const StandardOrderStyle& style() const { return m_style; }

    Recordset selection(DirectTable& db, const PrintWindow& window) const override;
    void begin(page::PageWriter& w, const LayoutContext& ctx) override;
    std::unique_ptr<OrderMarks> marks(DirectTable& db) const override;
    bool oneDocument() const override { return m_style.numbered; }
    Recordset lines(DirectTable& db, const Recordset& order) const override;
    void drawOrder(page::PageWriter& w, const Recordset& order, Recordset& lines,
                   const std::optional<Recordset>& customer, bool picking) override;
    void stamp(page::PageWriter& w, const LayoutContext& ctx) override;

    int limit() const { return m_limit; }

    // The address row under "BILL TO ( Acct # : ...)|SHIP TO".
    static QStringList addressRow(const Recordset& order, const std::optional<Recordset>& customer,
                                  bool nullAsEmpty);

private:
    void pageHead(page::PageWriter& w, const Recordset& order,
                  const std::optional<Recordset>& customer, const OrderPageKind& kind);
    void groupedHead(page::PageWriter& w, const Recordset& order,
                     const std::optional<Recordset>& customer, const OrderPageKind& kind);
    void numberedHead(page::PageWriter& w, const Recordset& order,
                      const std::optional<Recordset>& customer, const OrderPageKind& kind);
    void dateBox(page::PageWriter& w, const Recordset& order, int width = 3080,
                 const QString& format = QStringLiteral("^1440|^=1640;"));
    void termsAndFrame(page::PageWriter& w, const Recordset& order, const OrderPageKind& kind);
    // The item area under the bar: its top rule (framed: the frame down to the bottom limit),
    // the column heading and the rule under it, the rows 400 below.
    void itemArea(page::PageWriter& w, const OrderPageKind& kind, bool framed);
    void genericHead(page::PageWriter& w, const Recordset& order,
                     const std::optional<Recordset>& customer, const OrderPageKind& kind);
    void pageFoot(page::PageWriter& w, const OrderPageKind& kind, const OrderFootCall& call);

    StandardOrderStyle m_style;
    int m_limit = 0;
    std::optional<int> m_top;
    int m_titleX = 0;
    int m_titleY = 0;
    // The room the grouped head leaves after its "Page: " for the page and page count the
    // stamp writes there, twips.
    int m_pageRoom = 0;
    int m_itemTop = 0;
    // The date box's left edge and the top of the addresses: the company block keeps to the
    // room beside and above them.
    int m_dateBoxLeft = 0;
    int m_addressTop = 0;
    CompanyHeader m_company;
    int m_pageNo = 0;
};
