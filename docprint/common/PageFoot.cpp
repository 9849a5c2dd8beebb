#include "docprint/common/PageFoot.h"

#include <algorithm>

#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

namespace foot {

namespace {

// A row of the totals block, with the index of its value and pending label among the style's
// totals; none for the rows the style adds (the tax, the balance due).
struct Shown {
    TotalRow row;
    std::optional<std::size_t> index;
};

bool showsTax(const Style& style, const Recordset& document) {
    if (!style.tax)
        return false;
    const QVariant tax = document.value(style.tax->field);
    return !tax.isNull() && tax.toDouble() != 0;
}

std::vector<Shown> rowsOf(const Style& style, const Recordset& document, const Values& values,
                          bool withBalance) {
    const bool tax = showsTax(style, document);
    std::vector<Shown> rows;
    for (std::size_t i = 0; i < style.totals.size(); ++i) {
        if (tax && style.totals[i].field == u"total")
            rows.push_back({*style.tax, std::nullopt});
        rows.push_back({style.totals[i], i});
    }
    if (withBalance && values.balanceDue && !values.linesRemain &&
        !style.balanceDue.label.isEmpty())
        rows.push_back({style.balanceDue, std::nullopt});
    return rows;
}

QVariant valueOf(const Shown& shown, const Recordset& document, const Values& values) {
    if (shown.index && *shown.index < values.totals.size())
        return values.totals[*shown.index];
    return document.value(shown.row.field);
}

QString body(const Style& style, const Shown& shown, const Recordset& document,
             const Values& values) {
    if (values.linesRemain) {
        const bool own = shown.index && *shown.index < style.pendingLabels.size() &&
                         !style.pendingLabels[*shown.index].isEmpty();
        return (own ? style.pendingLabels[*shown.index] : shown.row.label) + u'|';
    }
    return shown.row.label + u'|' + docfmt::amount(valueOf(shown, document, values)) + u';';
}

// The totals box's text: its lines joined by a carriage return alone.
QString totalsText(const Style& style, const Recordset& document, const Values& values) {
    QStringList lines;
    for (const Shown& shown : rowsOf(style, document, values, false)) {
        if (values.linesRemain)
            lines << shown.row.label;
        else
            lines << shown.row.label + u' ' + docfmt::amount(valueOf(shown, document, values));
    }
    if (values.totalQty)
        lines << (values.linesRemain
                      ? style.totalQtyLabel
                      : style.totalQtyLabel + u' ' + docfmt::number(*values.totalQty, u"###00"));
    return lines.join(u'\r');
}

// The totals in the size in force, unless their lines would not fit the room (six of 12 points
// in a totals box, five rows of 12 points over the bottom of the frame): then in the style's
// fitting size, or smaller still where even that does not fit (a taxed invoice's six rows with
// its balance due), by half points.
void fitTotals(page::PageWriter& w, const Style& style, int lines, int room) {
    constexpr double kSmallest = 6;
    page::FontMetricsCache metrics;
    const auto tooTall = [&] { return lines * metrics.lineHeight(w.font()) > room; };
    if (!tooTall())
        return;
    w.setFontSize(style.fittingFontSize);
    while (tooTall() && w.fontSize() > kSmallest)
        w.setFontSize(w.fontSize() - 0.5);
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
    // The column rules through the foot band stop at its rule where the totals' letters stand
    // (their labels while lines remain are longer than the amounts' own): drawn last.
    int lettersLeft = w.pageWidth();
    const auto columnRules = [&] {
        for (int x : style.columnRules) {
            const bool through = std::find(style.toBottom.begin(), style.toBottom.end(), x) !=
                                     style.toBottom.end() &&
                                 left + x <= lettersLeft;
            w.drawLine(left + x, values.lineTop, left + x, through ? limit : rule);
        }
    };

    if (style.totalsBox) {
        w.setTextAlign(0);
        if (style.totalsFontSize > 0)
            w.setFontSize(style.totalsFontSize);
        const Style::TextBox& box = *style.totalsBox;
        const QString text = totalsText(style, document, values);
        // Lines the box's bottom would cut, in a smaller size.
        fitTotals(w, style, int(text.count(u'\r') + 1), box.height);
        const int top = limit - box.above;
        const QStringList lines = text.split(u'\r');
        // A box that reaches past the foot rule: the line the rule would run through starts
        // under the rule, and those after it follow; the lines over it keep their places.
        qsizetype through = lines.size();
        if (style.rule) {
            page::FontMetricsCache metrics;
            const int line = metrics.lineHeight(w.font());
            const int depth = framerule::letterDepth(w);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const int y = top + int(i) * line;
                if (y < rule + framerule::kClearance && y + depth > rule) {
                    through = i;
                    break;
                }
            }
        }
        if (through == lines.size()) {
            w.boxText(text, left + box.left, top, box.width, box.height);
        } else {
            const int below = rule + framerule::kClearance;
            if (through > 0)
                w.boxText(lines.mid(0, through).join(u'\r'), left + box.left, top, box.width,
                          rule - top);
            w.boxText(lines.mid(through).join(u'\r'), left + box.left, below, box.width,
                      top + box.height - below);
        }
    } else if (!style.totals.empty()) {
        w.setCurrentY(rule +
                      (values.balanceDue ? style.totalsBelowRuleBalance : style.totalsBelowRule));
        w.setTextAlign(2);
        if (style.totalsFontSize > 0)
            w.setFontSize(style.totalsFontSize);
        const std::vector<Shown> rows = rowsOf(style, document, values, true);
        // Rows that would pass the bottom of the frame, in a smaller size.
        fitTotals(w, style, int(rows.size()), limit - w.currentY());
        // The table stands against the right margin; its cells' texts against their right
        // edges, inside the page writer's padding.
        const QList<int> widths = w.columnWidths(style.totalsFormat);
        int tableLeft = w.pageWidth() - w.marginRight();
        for (int width : widths)
            tableLeft -= width;
        for (const Shown& shown : rows) {
            w.setFontBold(shown.row.bold);
            const QStringList cells = body(style, shown, document, values).split(u'|');
            int cellRight = tableLeft;
            for (qsizetype c = 0; c < cells.size() && c < widths.size(); ++c) {
                cellRight += widths[c];
                QString text = cells[c];
                if (text.endsWith(u';'))
                    text.chop(1);
                if (!text.trimmed().isEmpty())
                    lettersLeft = std::min(lettersLeft, cellRight - page::PageWriter::kCellPadding -
                                                            w.textWidth(text));
            }
        }
        // Each row on its line, its amount whole: smaller where a large one would not fit.
        for (const Shown& shown : rows) {
            w.setFontBold(shown.row.bold);
            QString text = body(style, shown, document, values);
            if (text.endsWith(u';'))
                text.chop(1);
            headfit::figures(w, style.totalsFormat, text.split(u'|'));
        }
        w.setFontBold(false);
    }

    columnRules();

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
    // A note box that starts over the foot rule ends over it: a long remark prints smaller
    // there rather than under the rule's stroke.
    const int noteTop = limit - style.noteAbove;
    int noteHeight = style.noteHeight;
    if (style.rule && noteTop < rule && noteTop + noteHeight > rule - framerule::kClearance)
        noteHeight = rule - framerule::kClearance - noteTop;
    w.boxText(values.note ? *values.note : dun::withRemark(lead, values.remark),
              left + style.noteLeft, noteTop, style.noteWidth, noteHeight);
    w.setFontBold(false);
    if (style.endFontSize > 0)
        w.setFontSize(style.endFontSize);
    w.setMarginBottom(bottomMargin);
}

}  // namespace foot
