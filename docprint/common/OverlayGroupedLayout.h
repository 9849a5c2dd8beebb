#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "base/Recordset.h"
#include "docprint/common/DescriptionGroups.h"
#include "docprint/common/SheetOverlayHead.h"

class DirectTable;
struct LayoutContext;

// The documents grouped by description under the stamped head of the grouped sheets (purchase
// orders, receipts, credit memos, the picking sheet). A preview is one document for the run: the
// head in the flow of every page, a page begun when the body passes 1640 above the bottom margin, a
// footer on every page (the labels alone, or the amounts on the page of the last group) and the
// company block (20 pt by default) over every page at the end. A print run makes each document a
// document of its own, its body between margins of 6400 and 2260, the totals on its last page,
// marks it printed and stamps the head, the standing message box, "n/N" and the company block at 24
// pt over every page before it goes to the printer with its copies.
namespace grouped {

// A document's lines through the work grid, and its quantity total (a whole number rounded
// after each addition, halves to even).
struct GroupedLines {
    QList<grouping::DescriptionLine> lines;
    qint32 total = 0;
};

// Fills the work grid from line rows (Description, qord, unit, itemno) and reads the grouping's
// lines back from it: the price through "######.00", the suffix of the item number. A Null
// description prints empty; a Null quantity or price stops the job naming the document.
GroupedLines gridLines(Recordset& rows, const QString& documentName);

// One row of the totals under the footer rule.
struct FootRow {
    QString label;
    QString amount;  // empty: the label alone
    bool bold = false;
    bool labelOnly = false;  // one cell: the amount column left out
};

// Where a sheet of the family differs from the purchase order's.
struct OverlayGroupedOptions {
    grouping::GroupKey groupKey = grouping::GroupKey::TwoFields;
    // The row of a group's item suffixes, the suffixes in its fifth column.
    QString variantFormat = QStringLiteral(">1000|>100|>10|<20|<8060|>1600");
    QString quantityCaption = QStringLiteral("Total Qty.:");
    // Before the remark in the footer box.
    QString remarkCaption;
    bool boldFootBox = true;
    // The preview's footer box on a page that shows the labels alone.
    int labelsBoxWidth = 6000;
    double previewCompanyPoints = 20;
    // The company block's top on the blank page of an empty preview; none: no block.
    std::optional<int> emptyPreviewTop;
    // The copies of a printed document; empty: the window's.
    QString copies;
};

// What a program gives the layout: its documents, lines, head and texts.
class OverlayGroupedStyle {
public:
    virtual ~OverlayGroupedStyle() = default;

    // The table whose ordstatus the print run marks.
    virtual QString table() const = 0;
    // The selected documents in print order.
    virtual Recordset documents(const LayoutContext& ctx) const = 0;
    // "Purchase Order P1001", for the messages.
    virtual QString documentName(const Recordset& doc) const = 0;
    // Their kind in messages ("Sales Order").
    virtual QString documentKind() const = 0;
    virtual GroupedLines lines(const LayoutContext& ctx, const Recordset& doc) const = 0;
    // The head's texts; the address cell reads the account row's seek of the document.
    virtual sheethead::Texts head(const LayoutContext& ctx, const Recordset& doc,
                                  bool preview) const = 0;
    // The bold row of a group (quantity, blank, description, price, amount).
    virtual QStringList groupCells(const grouping::DescriptionGroup& g) const = 0;
    // The totals rows; amounts false: the labels alone.
    virtual QList<FootRow> totals(const Recordset& doc, bool amounts) const = 0;
    // The standing message of the footer box.
    virtual QString standingMessage(const LayoutContext& ctx) const = 0;
    virtual OverlayGroupedOptions options() const { return {}; }
};

// One Print or Print Preview; true when a print run went to its end.
bool printOverlayGrouped(const LayoutContext& ctx, const OverlayGroupedStyle& style, bool preview);

}  // namespace grouped
