#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "base/Recordset.h"
#include "docprint/common/DunText.h"

namespace page {
class PageWriter;
}

// The foot of invoice and packing list pages, as a style table one routine draws: the rule
// over the foot band, the column rules of the line area, the totals block and the note box.
namespace foot {

struct TotalRow {
    QString label;
    QString field;  // the document's column, printed as an amount
    bool bold = false;
};

struct Style {
    int frameRight = 12240;  // rules end at frameRight - R
    int ruleAbove = 1400;    // the foot rule stands ruleAbove over the bottom limit
    bool rule = true;        // off: no foot rule
    bool noteBox = true;     // off: no note box
    // Column rules from the line area's top, as offsets from the left margin; those in
    // toBottom run down to the bottom limit, through the foot band, the others to the foot rule.
    std::vector<int> columnRules;
    std::vector<int> toBottom;
    // Totals against the right margin; none: no totals block.
    std::vector<TotalRow> totals;
    TotalRow balanceDue;  // printed only when the style asks for it at the run
    // The document's tax, a row of its own just before the row of the column "total", on
    // documents whose tax is not 0: their rows then add up to the total they show. None: the
    // totals as listed (a style whose total holds no tax).
    std::optional<TotalRow> tax;
    // The totals' labels while lines remain, in their rows' order, where they differ (an empty
    // text: the row's label).
    std::vector<QString> pendingLabels;
    QString totalsFormat = QStringLiteral(">1600|>1600");
    double fittingFontSize = 10;  // of a totals block too tall for the foot in the size in force
    int totalsBelowRule = 200;    // ...
    int totalsBelowRuleBalance = 100;  // ... when the balance due is printed
    double totalsFontSize = 0;         // 0: the size in force
    // The note box: dun text and remark, from the left margin and the bottom limit.
    int noteLeft = 400;
    int noteAbove = 1300;
    int noteWidth = 6000;
    int noteHeight = 1300;
    double noteFontSize = 0;  // 0: the size in force
    bool noteBold = false;
    double endFontSize = 12;
    // A dun text taken from a remark row starts with an empty line (the invoices do).
    bool paragraphBeforeRemarkDun = false;
    // The note box's text before the remark: the dun text, or none; while lines remain, this
    // text where it is set.
    bool dunInNote = true;
    std::optional<QString> noteWhileLinesRemain;

    // The totals as one text box instead of the table: a line a total, its label alone or the
    // label, a blank and the amount; with the total quantity a last line in "###00".
    struct TextBox {
        int left = 7500;   // from the left margin
        int above = 3900;  // its top over the bottom limit
        int width = 3000;
        int height = 1500;
    };
    std::optional<TextBox> totalsBox;
    QString totalQtyLabel = QStringLiteral("Total Qty :");
};

// The page's own part of the foot.
struct Values {
    int lineTop = 0;
    // Lines of the document remain for the next page: the totals show their labels alone.
    bool linesRemain = false;
    bool balanceDue = false;
    dun::Text dunText;
    QVariant remark;
    // The totals' values in their rows' order where they are not the document's columns (a sum
    // of the lines drawn, a negated column); empty: the columns.
    std::vector<QVariant> totals;
    // The note box's text where it is not the dun text with the remark.
    std::optional<QString> note;
    // The totals box's quantity line, when the style and the options want it.
    std::optional<double> totalQty;
};

void draw(page::PageWriter& w, const Style& style, const Recordset& document, const Values& values);

}  // namespace foot
