/*
 * Prints or previews documents with their lines grouped by description, both modes drawing through
 * one page writer. Line rows become grouping input and a quantity total; a Run then walks the
 * selected documents, taking cells and texts from the style. A preview draws head and foot in the
 * flow, page by page, and lays the company block over the pages at the end. A print run lays out
 * and ends each body first, so that the page count is known when head, rule and message box are
 * stamped over it.
 */
#include "docprint/common/OverlayGroupedLayout.h"

#include <optional>

#include "base/DbError.h"
#include "base/Rounding.h"
#include "base/TextTable.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/ItemNumberSplit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/MarkedRun.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace grouped {

namespace {

const QString kCr = QStringLiteral("\r");
constexpr QStringView kGroupFormat = u">1000|<130|<6460|>1600|>1600;";
constexpr QStringView kFootFormat = u">1600|>1600";

// The work grid's columns, as the grouping reads them back.
enum Column { Description = 1, Quantity = 2, Price = 12, Suffix = 13, Columns = 14 };

// A remark of blanks alone yields nothing, so neither caption nor empty line shows. Otherwise the
// text brings its own leading carriage return and callers append it directly.
QString remarkLines(const Recordset& doc, const OverlayGroupedOptions& options) {
    const QString remark = doc.text(u"Remark");
    return remark.trimmed().isEmpty() ? QString() : kCr + options.remarkCaption + remark;
}

// One object serves one run. The options are read once, on construction; the context and the style
// are held by reference and must outlive it.
class Run {
public:
    Run(const LayoutContext& ctx, const OverlayGroupedStyle& style, bool preview)
        : m_ctx(ctx),
          m_style(style),
          m_preview(preview),
          m_options(style.options()),
          m_w(ctx.preview.writer()),
          m_marks(ctx.db, style.table()) {}

    bool run();

private:
    bool document(const Recordset& doc);
    void group(const grouping::DescriptionGroup& g);
    void totals(const Recordset& doc, bool amounts);
    void previewFoot(const Recordset& doc, const GroupedLines& lines, bool amounts);
    void closingFoot(const Recordset& doc, const GroupedLines& lines);
    void stamp(const Recordset& doc, const sheethead::Texts& texts, int n, int count);

    const LayoutContext& m_ctx;
    const OverlayGroupedStyle& m_style;
    const bool m_preview;
    const OverlayGroupedOptions m_options;
    page::PageWriter& m_w;
    docrun::PrintMarks m_marks;
    int m_limit = 0;
    // True while the writer's current document has no page in use, so that document() does not
    // begin a new one.
    bool m_first = true;
    std::optional<int> m_top;
    QPoint m_label;
    // The company block's right edge and bottom (sheethead::Places).
    QPoint m_company;
};

bool Run::run() {
    return docrun::markedRun(m_ctx, m_marks, [this] {
        // The set-up puts all margins at 720, so it must come before the print margins. Those keep
        // the body clear of the bands stamped later.
        pagecontrol::setUpLetter(m_w, m_ctx.window.printer);
        if (!m_preview) {
            m_w.setMarginTop(6400);
            m_w.setMarginBottom(2260);
        }
        Recordset docs = m_style.documents(m_ctx);
        if (!docrun::foundAny(docs, m_ctx.window, m_style.documentKind()))
            return false;
        // With a page height of 15840 and the preview's bottom margin of 720 this is 13480, which
        // is 240 above the foot rule at 13720.
        m_limit = qint16(m_w.pageHeight() - m_w.marginBottom() - 1640);
        m_w.setTableBorder(0);
        m_w.startDoc();
        m_first = true;
        for (; !docs.eof(); docs.moveNext()) {
            if (!document(docs))
                return false;
        }
        if (m_preview) {
            m_w.endDoc();
            m_w.setPreview(true);
            // An empty selection drew no head: its blank page gets the block only where the
            // sheet places it.
            if (const std::optional<int> top = m_top ? m_top : m_options.emptyPreviewTop) {
                // Counted after endDoc; pages are numbered from 1. The block's right edge and
                // bottom come from the last head drawn and serve all pages.
                const int count = m_w.pageCount();
                for (int p = 1; p <= count; ++p) {
                    m_w.startOverlay(p);
                    sheethead::companyBlock(m_w, m_ctx.company, *top,
                                            m_options.previewCompanyPoints, m_company.x(),
                                            m_company.y());
                    m_w.endOverlay();
                }
            }
            m_ctx.preview.showModal();
            return false;
        }
        docrun::endPrintRun(m_ctx);
        return true;
    });
}

void Run::group(const grouping::DescriptionGroup& g) {
    m_w.setCurrentX(m_w.marginLeft());
    m_w.setFontBold(true);
    m_w.addTableCells(kGroupFormat, {m_style.groupCells(g)});
    m_w.setFontBold(false);
    m_w.setCurrentX(m_w.marginLeft());
    // One cell a column, one more than the format's bars: the default's five bars give six cells.
    // A style's format needs at least five columns, because the suffixes go to index 4.
    QStringList cells(m_options.variantFormat.count(QLatin1Char('|')) + 1);
    cells[4] = g.variants;
    m_w.addTableCells(m_options.variantFormat, {cells});
}

// Both modes draw a group whenever the grouping hands one back; finish gives the last, which no
// further line closes. False comes only from a print that failed, and ends the whole run.
bool Run::document(const Recordset& doc) {
    const GroupedLines lines = m_style.lines(m_ctx, doc);
    if (!m_first)
        m_w.newPage();
    m_w.setTableBorder(0);
    const sheethead::Texts texts = m_style.head(m_ctx, doc, m_preview);

    // The key compared as the sheet compares it: on the purchase order description and price
    // each on its own.
    grouping::DescriptionGrouping grouping(grouping::MinusPlace::BeforeEntry, m_options.groupKey);
    if (m_preview) {
        const auto head = [&] {
            const sheethead::Places at = sheethead::draw(m_w, texts, sheethead::Mode::Flow, m_top);
            m_top = at.top;
            m_label = at.pageLabel;
            m_company = QPoint(at.companyRight, at.companyBottom);
            m_first = false;
        };
        // The amounts stand once, on the page of the last group: a page left for the rest
        // shows the labels alone.
        const auto newPage = [&] {
            // The foot belongs to the page being left, so it is drawn before the writer moves on.
            previewFoot(doc, lines, false);
            m_w.newPage();
            head();
            m_w.setTableBorder(0);
        };
        // A group's two rows never cross the foot's rule: one that would starts the next page.
        const int footRule = m_w.pageHeight() - m_w.marginBottom() - 1400;
        const auto draw = [&](const grouping::DescriptionGroup& g) {
            if (m_w.currentY() + 2 * m_w.textHeight(QStringLiteral("X")) > footRule)
                newPage();
            group(g);
        };
        head();
        for (qsizetype r = 0; r < lines.lines.size(); ++r) {
            if (const auto g = grouping.add(lines.lines[r]))
                draw(*g);
            // Tested after every line, even when no group was drawn. The last group is drawn after
            // the loop, so no break separates it from the foot with the amounts.
            if (m_w.currentY() > m_limit)
                newPage();
        }
        if (const auto g = grouping.finish())
            draw(*g);
        previewFoot(doc, lines, true);
        m_first = false;
        return true;
    }

    m_w.setFontBold(false);
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontSize(12);
    m_w.setTableBorder(0);
    m_w.setCurrentY(m_w.marginTop());
    for (const grouping::DescriptionLine& line : lines.lines) {
        if (const auto g = grouping.add(line))
            group(*g);
    }
    if (const auto g = grouping.finish())
        group(*g);

    // Marked before the document goes to the printer; taken back when it does not get there.
    docrun::markUnprinted(m_marks, doc);
    closingFoot(doc, lines);

    // The closing foot had to be drawn before this, as part of the last page; the stamps come
    // after it, because the count in "n/N" is final only now.
    m_w.endDoc();
    // Stamping changes both, so they are kept here and put back before the next document starts.
    const double fontSize = m_w.fontSize();
    const int align = m_w.textAlign();
    const int count = m_w.pageCount();
    for (int p = 1; p <= count; ++p)
        stamp(doc, texts, p, count);
    m_w.setPreview(false);
    const QString copies = m_options.copies.isEmpty() ? m_ctx.window.copies : m_options.copies;
    if (!docrun::printEnded(m_w, copies, m_marks, m_style.documentName(doc)))
        return false;
    m_w.setFontSize(fontSize);
    m_w.setTextAlign(align);
    m_first = true;
    m_w.startDoc();
    return true;
}

void Run::totals(const Recordset& doc, bool amounts) {
    for (const FootRow& row : m_style.totals(doc, amounts)) {
        m_w.setFontBold(row.bold);
        // On its line, its amount whole: smaller where a large one would not fit.
        headfit::figures(
            m_w, kFootFormat,
            row.labelOnly ? QStringList{row.label} : QStringList{row.label, row.amount});
    }
    m_w.setFontBold(false);
}

void Run::previewFoot(const Recordset& doc, const GroupedLines& lines, bool amounts) {
    const int left = m_w.marginLeft();
    // The foot stands at fixed heights, wherever the body stopped: for a limit of 15120 the rule
    // is at 13720, the box at 13820 and the totals at 13920.
    const int bottom = m_w.pageHeight() - m_w.marginBottom();
    m_w.setCurrentX(12240 - left - m_w.marginRight() - 4000);
    m_w.setCurrentY(bottom - 1400);
    m_w.drawLine(left, bottom - 1400, 12240 - m_w.marginRight(), bottom - 1400);
    m_w.setCurrentY(bottom - 1200);
    m_w.setTextAlign(2);
    totals(doc, amounts);
    const QString foot = m_options.quantityCaption + docfmt::number(lines.total, u"#####0") +
                         m_style.standingMessage(m_ctx) + remarkLines(doc, m_options);
    m_w.setTextAlign(0);
    m_w.setFontBold(m_options.boldFootBox);
    m_w.boxText(foot, left + 400, bottom - 1300, amounts ? 7000 : m_options.labelsBoxWidth, 1300);
    m_w.setFontBold(false);
}

void Run::closingFoot(const Recordset& doc, const GroupedLines& lines) {
    const int left = m_w.marginLeft();
    // The 720 is written out because the margin in force is the larger print margin; the rule thus
    // falls where stamp() draws its own.
    const int rule = m_w.pageHeight() - 720 - 1400;
    m_w.setCurrentX(12240 - left - m_w.marginRight() - 4000);
    m_w.setCurrentY(rule);
    m_w.drawLine(left, rule, 12240 - m_w.marginRight(), rule);
    m_w.setCurrentY(rule + 200);
    m_w.setTextAlign(2);
    // The totals stand below the body's bottom margin: on a page 15840 high they start at 13920,
    // while a margin of 2260 ends the body at 13580. Lowering it first keeps the rows on this
    // page.
    m_w.setMarginBottom(720);
    totals(doc, true);
    m_w.setMarginBottom(2360);
    m_w.setTextAlign(0);
    m_w.setFontBold(m_options.boldFootBox);
    // This box has the same place, size and weight as the one in stamp(), which leaves its first
    // line blank for this quantity. Move one and the other must follow, or their texts overprint.
    m_w.boxText(m_options.quantityCaption + docfmt::number(lines.total, u"#####0"), left + 400,
                m_w.pageHeight() - 720 - 1300, 7000, 1300);
    m_w.setFontBold(false);
}

void Run::stamp(const Recordset& doc, const sheethead::Texts& texts, int n, int count) {
    m_w.startOverlay(n);
    const sheethead::Places at = sheethead::draw(m_w, texts, sheethead::Mode::Fixed);
    m_top = at.top;
    m_label = at.pageLabel;
    m_first = false;
    const int left = m_w.marginLeft();
    const int rule = m_w.pageHeight() - 720 - 1400;
    m_w.setCurrentY(rule);
    m_w.drawLine(left, rule, 12240 - m_w.marginRight(), rule);
    // The first line is the one the last page's quantity total stands on.
    const QString box =
        QStringLiteral(" ") + kCr + m_style.standingMessage(m_ctx) + remarkLines(doc, m_options);
    m_w.setTextAlign(0);
    m_w.setFontBold(m_options.boldFootBox);
    m_w.boxText(box, left + 400, m_w.pageHeight() - 720 - 1300, 7000, 1300);
    m_w.setFontBold(false);
    m_w.setFontSize(12);
    m_w.setTextAlign(8);
    m_w.setCurrentX(at.pageLabel.x());
    m_w.setCurrentY(at.pageLabel.y());
    m_w.paragraph(QStringLiteral("%1/%2").arg(n).arg(count));
    sheethead::companyBlock(m_w, m_ctx.company, at.top, 24, at.companyRight, at.companyBottom);
    m_w.endOverlay();
}

}  // namespace

// Reads from the current row to the end without rewinding; no rows give no lines and a total of 0.
GroupedLines gridLines(Recordset& rows, const QString& documentName) {
    TextTable grid(Columns);
    grid.addRow();  // the fixed first row
    double total = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const QVariant qord = rows.value(u"qord");
        const QVariant unit = rows.value(u"unit");
        if (qord.isNull() || unit.isNull())
            throw LayoutError(
                QStringLiteral("A line of %1 has no quantity or price.").arg(documentName));
        const int r = grid.addRow();
        grid.setText(r, Description, rows.text(u"Description"));
        // Seventeen significant digits let the double survive the trip through text unchanged.
        grid.setText(r, Quantity, QString::number(qord.toDouble(), 'g', 17));
        // Prices differing only beyond the second decimal reach the grouping as the same text.
        grid.setText(r, Price, docfmt::number(unit, u"######.00"));
        grid.setText(r, Suffix, ItemNumberSplit::of(rows.text(u"itemno")).suffix);
        // Rounding at each step can differ from rounding the sum: 1.5 and 1.5 give 2, then 3.5 and
        // so 4, not 3.
        total = Rounding::wholeHalfEven(total + qord.toDouble());
    }
    GroupedLines out;
    // Starts at 1 to skip the fixed row.
    for (int r = 1; r < grid.rowCount(); ++r)
        out.lines.append({grid.text(r, Description), grid.text(r, Price), grid.text(r, Suffix),
                          grid.text(r, Quantity).toDouble()});
    out.total = qint32(total);
    return out;
}

// A preview returns false even when it was shown, so callers cannot read false as a failure.
bool printOverlayGrouped(const LayoutContext& ctx, const OverlayGroupedStyle& style, bool preview) {
    return Run(ctx, style, preview).run();
}

}  // namespace grouped
