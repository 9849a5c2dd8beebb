#include "docprint/common/PageFoot.h"

#include <algorithm>

#include "docprint/common/ValueFormats.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

namespace foot {

namespace {

std::vector<TotalRow> rowsOf(const Style& style, const Values& values) {
    std::vector<TotalRow> rows = style.totals;
    if (values.balanceDue && !values.linesRemain && !style.balanceDue.label.isEmpty())
        rows.push_back(style.balanceDue);
    return rows;
}

QString body(const Style& style, const TotalRow& row, std::size_t index, const Recordset& document,
             const Values& values) {
    if (values.linesRemain) {
        const bool own =
            index < style.pendingLabels.size() && !style.pendingLabels[index].isEmpty();
        return (own ? style.pendingLabels[index] : row.label) + u'|';
    }
    const QVariant value =
        index < values.totals.size() ? values.totals[index] : document.value(row.field);
    return row.label + u'|' + docfmt::amount(value) + u';';
}

// The totals box's text: its lines joined by a carriage return alone.
QString totalsText(const Style& style, const Recordset& document, const Values& values) {
    QStringList lines;
    for (std::size_t i = 0; i < style.totals.size(); ++i) {
        const TotalRow& row = style.totals[i];
        if (values.linesRemain) {
            lines << row.label;
            continue;
        }
        const QVariant value =
            i < values.totals.size() ? values.totals[i] : document.value(row.field);
        lines << row.label + u' ' + docfmt::amount(value);
    }
    if (values.totalQty)
        lines << (values.linesRemain
                      ? style.totalQtyLabel
                      : style.totalQtyLabel + u' ' + docfmt::number(*values.totalQty, u"###00"));
    return lines.join(u'\r');
}

}  // namespace

void draw(page::PageWriter& w, const Style& style, const Recordset& document,
          const Values& values) {
    const int left = w.marginLeft();
    const int right = style.frameRight - w.marginRight();
    const int limit = w.pageHeight() - w.marginBottom();
    const int rule = limit - style.ruleAbove;

    // The foot is a band of fixed place: nothing of it flows onto a page of its own.
    const double bottomMargin = w.marginBottom();
    w.setMarginBottom(0);

    w.setCurrentX(style.frameRight - left - w.marginRight() - 4000);
    w.setCurrentY(rule);
    if (style.rule)
        w.drawLine(left, rule, right, rule);
    for (int x : style.columnRules) {
        const bool through =
            std::find(style.toBottom.begin(), style.toBottom.end(), x) != style.toBottom.end();
        w.drawLine(left + x, values.lineTop, left + x, through ? limit : rule);
    }

    if (style.totalsBox) {
        w.setTextAlign(0);
        if (style.totalsFontSize > 0)
            w.setFontSize(style.totalsFontSize);
        const Style::TextBox& box = *style.totalsBox;
        const QString text = totalsText(style, document, values);
        // Lines that would be cut at the box's bottom (six of 12 points are) in a smaller size.
        page::FontMetricsCache metrics;
        if (int(text.count(u'\r') + 1) * metrics.lineHeight(w.font()) > box.height)
            w.setFontSize(style.fittingFontSize);
        w.boxText(text, left + box.left, limit - box.above, box.width, box.height);
    } else if (!style.totals.empty()) {
        w.setCurrentY(rule +
                      (values.balanceDue ? style.totalsBelowRuleBalance : style.totalsBelowRule));
        w.setTextAlign(2);
        if (style.totalsFontSize > 0)
            w.setFontSize(style.totalsFontSize);
        const std::vector<TotalRow> rows = rowsOf(style, values);
        // The block in the size in force, unless its rows would pass the bottom of the frame
        // (five rows of 12 points do): then in the closing rows' 10 points.
        page::FontMetricsCache metrics;
        if (w.currentY() + int(rows.size()) * metrics.lineHeight(w.font()) > limit)
            w.setFontSize(style.fittingFontSize);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            w.setFontBold(rows[i].bold);
            if (i == 0)
                w.addTable(style.totalsFormat, u"", body(style, rows[i], i, document, values),
                           std::nullopt, std::nullopt, false);
            else
                w.addTable(style.totalsFormat, u"", body(style, rows[i], i, document, values));
        }
        w.setFontBold(false);
    }

    if (!style.noteBox) {
        w.setMarginBottom(bottomMargin);
        return;
    }
    if (style.noteFontSize > 0)
        w.setFontSize(style.noteFontSize);
    if (style.paragraphBeforeRemarkDun && values.dunText.fromRemark)
        w.paragraph();
    w.setTextAlign(0);
    w.setFontBold(style.noteBold);
    QString lead = style.dunInNote ? values.dunText.text : QString();
    if (values.linesRemain && style.noteWhileLinesRemain)
        lead = *style.noteWhileLinesRemain;
    w.boxText(values.note ? *values.note : dun::withRemark(lead, values.remark),
              left + style.noteLeft, limit - style.noteAbove, style.noteWidth, style.noteHeight);
    w.setFontBold(false);
    if (style.endFontSize > 0)
        w.setFontSize(style.endFontSize);
    w.setMarginBottom(bottomMargin);
}

}  // namespace foot
