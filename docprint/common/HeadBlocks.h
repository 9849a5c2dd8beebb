#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "base/Recordset.h"

namespace page {
class PageWriter;
}
namespace docrun {
struct Overlay;
}

// The head of invoice, order and packing list pages, as data that each layout fills and one
// routine draws: the title with the page label, the date box, the addresses, the bars of
// document data and the frame of the line area.
namespace head {

// One bar: bold captions over the values, both boxed with the bar's border.
struct Bar {
    QString captions;
    // The values row's cells of the document (and the total shipped quantity); a NullJoin
    // takes them.
    std::function<QStringList(const Recordset& document, double shippedTotal)> values;
};

struct Style {
    QString title;                                     // "INVOICE", "PACKING LIST"
    QString pageLabel = QStringLiteral("Page:     ");  // empty: the position alone is kept
    double pageLabelPoints = 10;
    // The label is "Page:" and the page's number as a quantity text ("Page: 1"), written by
    // the head itself.
    bool numberInLabel = false;
    QString dateFormat = QStringLiteral("^1440|^1640;");
    QString dateCaptions = QStringLiteral("DATE|INVOICE NO;");
    // Room under the date box's two rows, so that the rules drawn 100 and 50 above their ends
    // run under the letters, not through them.
    int dateCaptionSpacing = 70;
    int dateValueSpacing = 40;
    int dateBoxWidth = 3080;    // the box stands at W - R - 3080 ...
    int dateValuesInset = 200;  // ... its values at W - R - 2880
    // The rule between the box's rows stands dateRuleAbove over the captions' end, the values
    // row dateValuesGap under it, the bottom rule dateBottomUp over the values' end.
    int dateRuleAbove = 100;
    int dateValuesGap = 250;
    int dateBottomUp = 50;
    QString addressFormat = QStringLiteral("<5760|<5040;");
    QString addressCaptions = QStringLiteral("BILL TO|SHIP TO");
    // The bill-to caption names the account: "BILL TO ( Acct # : " + CustNo + " )".
    bool billToAccount = false;
    QString zipSeparator = QStringLiteral(" ");  // between state and zip
    std::optional<QString> billToZipSeparator;   // the bill-to cell's, where it differs
    bool billToTel = false;  // the bill-to cell ends "TEL : " and the customer's tel
    // Where the bars stand, or lower under an address block that reaches there (a wrapped name
    // takes the lines it needs): the bars and the line area move down.
    int barsY = 4420;
    QString barFormat = QStringLiteral("^2240|^1680|^1680|^1680|^1680|^1840;");
    int barBorder = 7;
    // The one-bar heads: each bar between rules drawn by hand, its captions 430 under the top
    // rule, the values 300 under the captions' rule; barSides closes the captions' part at
    // both ends.
    bool ruledBars = false;
    bool barSides = true;
    std::vector<Bar> bars;
    int frameRight = 12240;  // the line-area frame ends at frameRight - R, whatever W is
    bool frameSides = true;  // off: the line area has its top and bottom rules alone
    // Off: the ship-to cell has no name line, whatever sadressname says (its first line empty).
    bool shipToName = true;
    int belowFrame = 430;
};

// The ship-to markers of sadressname, exact and case-sensitive, with their leading blank.
inline constexpr QStringView kShipToNone = u" None";
inline constexpr QStringView kShipToSameAsBillTo = u" Same As Bill To";

// The two bars of the invoice and packing list heads: the order bar (PO. NO, TERMS, REP,
// SHIPPED, SHIPVIA, DUE DATE) and the shipping bar (DEPT NO., TOT QTY, NO. OF BOX, WEIGHT,
// F.O.B, ACCOUNT NO.).
std::vector<Bar> orderAndShippingBars();
// The one bar of the one-bar heads: PO. NO, TERMS, REP, SHIP (the order date), VIA, F.O.B, DUE
// DATE, the values row ending in an empty eighth cell.
Bar oneOrderBar();
// The values row of that bar: the customer's PO, terms, rep, the order date, ship via, F.O.B,
// then seventh (a date, or empty) and an empty eighth cell. Null texts are empty.
QStringList orderBarCells(const Recordset& document, const QString& seventh);
// The ruled one-bar head of the one-bar invoice and packing list styles: the bar at 4320.
Style oneBarHead(const QString& title);

// Where a page's head put things, for the page foot and the overlay pass.
struct Positions {
    QPoint pageLabel;  // just after the page label
    int dateBoxLeft = 0;
    int dateBoxTop = 0;
    int addressTop = 0;  // top of the address captions
    int lineTop = 0;     // top rule of the line-area frame
};

// The room of the company block the overlay pass writes beside the date box and above the
// addresses of a head drawn at these positions.
void keepCompanyBlock(docrun::Overlay& overlay, const Positions& at);
// The same beside a date box whose left edge is dateBoxLeft, above addresses from addressTop.
void keepCompanyBlock(docrun::Overlay& overlay, int dateBoxLeft, int addressTop);
// Between a head's block and a box beside it, twips.
inline constexpr int kBesideGap = 100;

// The bill-to cell of a customer row (nullopt: not found, an empty cell) and the ship-to cell
// of a document, without their separators. A " Same As Bill To" without a customer throws.
QString billTo(const std::optional<Recordset>& customer, const Style& style);
// nullopt: " None", the cell stays empty and the row has no closing ";".
std::optional<QString> shipTo(const Recordset& document, const std::optional<Recordset>& customer,
                              const Style& style);
// The address row's cells: bill-to and ship-to (none for " None").
QStringList addressRow(const Recordset& document, const std::optional<Recordset>& customer,
                       const Style& style);

// Draws the head of one page. headerTop is the run's: taken from y on its first page, and
// every later page starts there. shippedTotal feeds the bars. A document whose pages are
// numbered afterwards (numberedLater) keeps the label's place but not its text: the number
// "Page: n/N" is written there, and both texts on one line would overprint each other.
Positions draw(page::PageWriter& w, const Style& style, const Recordset& document,
               const std::optional<Recordset>& customer, double shippedTotal,
               std::optional<int>& headerTop, bool numberedLater = false, int pageNo = 0);

// The column heading under the frame: bold captions, a rule under them, 400 below.
void columnHeading(page::PageWriter& w, const QString& format, const QString& captions,
                   int frameRight = 12240);

}  // namespace head
