#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "base/Recordset.h"
#include "docprint/common/DocumentRun.h"

struct CompanyHeader;
struct LayoutContext;

namespace page {
class PageWriter;
}  // namespace page

// The ruled one-party documents (receivables invoices, credit memos, debit memos) as a style
// table that one routine draws and one run prints: the title and the date box against the right
// margin, the party block, the reference box at a fixed height, the ruled line area with its
// column heading, one table row a line, and on every page the foot with the column rules, the
// totals and the remarks box. A print run makes each document a job of its own, stamped by the
// overlay pass; a preview run shows all of them as one document.
namespace memo {

// The text of a stored value where a Null is empty text, and of an amount or a date, which
// stop the run naming the document when they have none.
QString text(const Recordset& rs, QStringView column);
QString amount(const Recordset& document, const Recordset& rs, QStringView column,
               const QString& kind);
QString date(const Recordset& document, const Recordset& rs, QStringView column,
             const QString& kind);

struct TotalRow {
    QString label;
    // The amount cell; empty on a page whose document goes on when amountOnLastPageOnly.
    std::function<QString(const Recordset& document)> amount;
    bool bold = false;
    bool amountOnLastPageOnly = false;
};

struct Style {
    QString kind;  // "Credit memo": names the document in the failure messages
    std::function<QString(const Recordset& document)> title;
    // The "Page:     " label under the title, recorded for the overlay; preview pages show it.
    QString pageLabel;

    // What stands left of the date box (the shipper block), drawn from the line under the
    // title, inside the room it is given there: up to the date box, down to the party block.
    // None: nothing.
    std::function<void(page::PageWriter& w, const CompanyHeader& company, int pageLine,
                       const QRect& room)>
        besideDateBox;

    // The date box: captions over date and number, its rules drawn by hand.
    int dateBoxWidth = 2880;
    int dateValuesInset = 0;  // values at right - width + inset
    QString dateFormat = QStringLiteral("^1440|^=1440;");
    QString dateCaptions = QStringLiteral("DATE|MEMO NO;");
    int dateBottomLift = 50;  // the box's bottom rule this far above the values' end
    int belowDateBox = 250;

    // The party block: its captions row and the party's cells (the party row found by the
    // document's partyKey in partyTable on index uididx, nullopt when there is none). The value
    // rows are given as cells, so that a "|" or ";" in a stored text stays in its cell.
    QString partyTable = QStringLiteral("customer");
    QString partyKey = QStringLiteral("CustNo");
    QString partyFormat = QStringLiteral("<5760|<5040;");
    QString partyCaptions;
    bool partyCaptionsBold = false;
    std::function<QStringList(const Recordset& document, const std::optional<Recordset>& party)>
        partyBody;

    // The reference box at referenceY: captions boxed by hand, the values row under it.
    int referenceY = 4320;
    QString referenceFormat;
    QString referenceCaptions;
    std::function<QStringList(const Recordset& document, const std::optional<Recordset>& party)>
        referenceValues;

    // The line area: its column heading and one row a line.
    QString lineFormat;
    QString lineCaptions;
    QString lineCaptionFormat;
    QString linesSql;  // the document's lines, its invno bound
    std::function<QStringList(const Recordset& document, const Recordset& line)> lineBody;

    // The foot: column rules from the line area down to the foot rule (those in throughFoot
    // down to the bottom limit), the totals rows, the remarks box and any further boxes.
    std::vector<int> columnRules;
    std::vector<int> throughFoot;
    int remarksRuleBelow = 0;  // a rule under the remarks box this far below the foot rule
    int totalsBelowRule = 400;
    int totalsAlign = 2;  // against the right margin, under the price columns
    QString totalsFormat;
    std::vector<TotalRow> totals;
    int remarksHeight = 1200;
    QString signature;  // a box under the remarks; empty: none

    // The overlay pass of a print run.
    docrun::Overlay overlay;
    // A preview that offers its Print button (the printed pages carry no stamp).
    bool previewPrintable = false;
    int overlayAbovePageLine = 0;  // the page number this far above the line under the title
};

// The documents of the run (their selection fixed by the caller) drawn in the style; true when a
// print run went to its end, false after a preview or when a failure ended the run (its message
// shown, the unfinished document discarded).
//
// The documents come from next, one at a time (the current row of the record set it returns;
// null when there are no more); a document it cannot find it throws for, ending the run.
using Documents = std::function<const Recordset*()>;
bool run(const LayoutContext& ctx, const Style& style, const Documents& next, bool preview);
bool run(const LayoutContext& ctx, const Style& style, Recordset documents, bool preview);
// The documents of the run by number, in the order given: each the row that lookup gives for
// the number, which throws when there is none.
Documents byNumber(QStringList numbers, std::function<Recordset(const QString&)> lookup);

}  // namespace memo
