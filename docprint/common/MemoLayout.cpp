#include "docprint/common/MemoLayout.h"

#include <algorithm>
#include <memory>

#include "common/DirectTable.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/DocumentRun.h"
#include "docprint/common/FootFit.h"
#include "docprint/common/FrameRules.h"
#include "docprint/common/HeadBlocks.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace memo {

QString text(const Recordset& rs, QStringView column) {
    const QVariant v = rs.value(column);
    return v.isNull() ? QString() : v.toString();
}

namespace {

void requireValue(const Recordset& document, const Recordset& rs, QStringView column,
                  const QString& kind) {
    if (rs.value(column).isNull())
        throw LayoutError(QStringLiteral("%1 %2: %3 has no value")
                              .arg(kind, text(document, u"invno"), column.toString()));
}

}  // namespace

QString amount(const Recordset& document, const Recordset& rs, QStringView column,
               const QString& kind) {
    requireValue(document, rs, column, kind);
    return docfmt::amount(rs.value(column));
}

QString date(const Recordset& document, const Recordset& rs, QStringView column,
             const QString& kind) {
    requireValue(document, rs, column, kind);
    return docfmt::date(rs.value(column));
}

namespace {

const QString kCr = QStringLiteral("\r");

// The foot's room above the bottom margin: its rule, the totals and the remarks below it.
constexpr int kFootHeight = 1400;

class Run {
public:
    Run(const LayoutContext& ctx, const Style& style, bool preview)
        : m_ctx(ctx), m_style(style), m_preview(preview), m_w(ctx.preview.writer()) {}

    bool run(const Documents& next);

private:
    bool document(const Recordset& d);
    void head(const Recordset& d, const std::optional<Recordset>& party);
    // The lines from the cursor on until the page is full; true while lines remain.
    bool lines(const Recordset& d, Recordset& cursor);
    void foot(const Recordset& d, bool linesRemain);

    const LayoutContext& m_ctx;
    const Style& m_style;
    const bool m_preview;
    page::PageWriter& m_w;
    int m_limit = 0;
    bool m_first = true;
    std::optional<int> m_titleTop;
    int m_pageLine = 0;
    int m_lineTop = 0;
    QPoint m_label;
    int m_dateBoxLeft = 0;
    int m_partyTop = 0;
};

bool Run::run(const Documents& next) {
    m_w.setPrintSink(m_ctx.sink);
    try {
        pagecontrol::setUpLetter(m_w, m_ctx.window.printer);
        m_limit = qint16(m_w.pageHeight() - m_w.marginBottom() - 1600);
        m_w.setTableBorder(0);
        m_w.startDoc();
        m_first = true;
        while (const Recordset* d = next()) {
            if (!document(*d))
                return false;
        }
        if (m_preview) {
            m_w.endDoc();
            m_w.setPreview(true);
            if (m_style.previewPrintable)
                m_ctx.preview.showModalPrintable();
            else
                m_ctx.preview.showModal();
            return false;
        }
        // The document opened for one that never came is not printed.
        if (m_w.documentOpen())
            m_w.killDoc();
        m_ctx.preview.unload();
        return true;
    } catch (const std::exception& e) {
        docrun::reportFailure(e);
    }
    m_w.killDoc();
    return false;
}

bool Run::document(const Recordset& d) {
    Recordset cursor = docquery::rows(m_ctx.db, m_style.linesSql, {d.value(u"invno")});
    const std::optional<Recordset> party =
        m_ctx.db.seekEqual(m_style.partyTable, QStringLiteral("uididx"), d.value(m_style.partyKey));
    if (!m_first)
        m_w.newPage();
    for (;;) {
        m_first = false;
        head(d, party);
        const bool more = lines(d, cursor);
        foot(d, more);
        if (!more)
            break;
        m_w.newPage();
    }
    if (m_preview)
        return true;

    m_w.endDoc();
    docrun::Overlay overlay = m_style.overlay;
    overlay.pageLabel = m_style.pageLabel.isEmpty()
                            ? QPoint(m_w.marginLeft(), m_pageLine - m_style.overlayAbovePageLine)
                            : m_label;
    overlay.headerTop = m_titleTop.value_or(720);
    head::keepCompanyBlock(overlay, m_dateBoxLeft, m_partyTop);
    docrun::finishPages(m_w, m_ctx.company, overlay);
    m_w.setPreview(false);
    m_w.setJobTitle(m_style.kind + u' ' + text(d, u"invno"));
    if (!pagecontrol::sendToPrinter(m_w))
        throw LayoutError(
            QStringLiteral("%1 %2 did not print").arg(m_style.kind, text(d, u"invno")) +
            (m_w.printError().isEmpty() ? QString() : QStringLiteral(": ") + m_w.printError()));
    pagecontrol::refresh(m_w);
    // The next document is a job of its own, numbered from 1.
    m_first = true;
    m_titleTop.reset();
    m_w.startDoc();
    return true;
}

void Run::head(const Recordset& d, const std::optional<Recordset>& party) {
    const Style& s = m_style;
    const int left = m_w.marginLeft();
    const int right = 12240 - m_w.marginRight();
    const int dateRight = m_w.pageWidth() - m_w.marginRight();

    // Title, with the page label under it.
    m_w.setFontBold(true);
    m_w.setFontName(QStringLiteral("Arial"));
    m_w.setFontSize(15);
    m_w.setTextAlign(8);
    if (!m_titleTop)
        m_titleTop = m_w.currentY();
    else
        m_w.setCurrentY(*m_titleTop);
    m_w.text(s.title(d) + kCr);
    m_w.setFontBold(false);
    m_w.setFontName(QStringLiteral("Courier New"));
    m_w.setFontSize(10);
    m_w.paragraph();
    m_pageLine = m_w.currentY();
    // A print run writes "Page: n/N" in the label's place afterwards.
    if (!s.pageLabel.isEmpty() && m_preview)
        m_w.text(s.pageLabel);
    m_label = QPoint(m_w.currentX(), m_w.currentY());
    if (!s.pageLabel.isEmpty())
        m_w.paragraph();
    m_w.setFontSize(12);

    // The date box against the right margin.
    m_w.setTextAlign(8);
    // The number's column holds a document number whole: the box grows to the left.
    const int code = codecols::width(m_w);
    const QString dateFormat = codecols::fitted(s.dateFormat, code);
    const int x0 = dateRight - s.dateBoxWidth - codecols::growth(s.dateFormat, code);
    m_w.setCurrentX(x0);
    const int y0 = m_w.currentY();
    m_w.drawLine(x0, y0, dateRight, y0);
    const int captionsTop = y0 + 350;
    m_w.setCurrentY(captionsTop);
    m_w.setTableBorder(0);
    // Room under the two rows, so that the rules drawn above their ends run under the letters;
    // lower where a font's descent reaches them.
    m_w.setTableSpacing(0, 70);
    m_w.addTable(dateFormat, u"", s.dateCaptions);
    m_w.setTableSpacing(0, 40);
    const int captionsRule = framerule::under(m_w, captionsTop, m_w.currentY() - 100);
    m_w.drawLine(x0, captionsRule, dateRight, captionsRule);
    const int valuesTop = m_w.currentY() + 250;
    m_w.setCurrentY(valuesTop);
    m_w.setCurrentX(x0 + s.dateValuesInset);
    m_w.addTableCells(dateFormat, {{date(d, d, u"invdate", s.kind), text(d, u"invno")}});
    m_w.setTableSpacing(0, 0);
    // The blocks below stand from the left margin.
    m_w.setTextAlign(6);
    m_w.setCurrentY(m_w.currentY() - s.dateBottomLift);
    // The blocks below keep their place whatever the bottom rule needs.
    const int below = m_w.currentY() + s.belowDateBox;
    const int y1 = framerule::under(m_w, valuesTop, m_w.currentY());
    m_w.drawLine(x0, y1, dateRight, y1);
    m_w.drawLine(x0, y0, x0, y1);
    const int divider = x0 + codecols::widths(dateFormat, code).value(0);
    m_w.drawLine(divider, y0, divider, y1);
    m_w.drawLine(dateRight, y0, dateRight, y1);
    m_dateBoxLeft = x0;
    m_partyTop = below;

    if (s.besideDateBox) {
        const int top = m_pageLine - 200;
        s.besideDateBox(m_w, m_ctx.company, m_pageLine,
                        QRect(left, top, x0 - head::kBesideGap - left, below - top));
        m_w.setTextAlign(6);
        m_w.setFontSize(12);
    }
    m_w.setCurrentY(below);

    // The party block keeps above the reference box: smaller, or cut, where it is too tall.
    m_w.setTableBorder(0);
    m_w.setCurrentX(left);
    m_w.setFontBold(s.partyCaptionsBold);
    m_w.addTable(s.partyFormat, u"", s.partyCaptions);
    m_w.setFontBold(false);
    m_w.setCurrentX(left);
    headfit::row(m_w, s.partyFormat, s.partyBody(d, party), s.referenceY - 40);
    m_w.setFontSize(12);

    // The reference box at its fixed height, whatever the party block took.
    const int refTop = s.referenceY;
    m_w.setCurrentY(refTop);
    m_w.drawLine(left, refTop, right, refTop);
    m_w.setCurrentY(refTop + 430);
    m_w.setTableBorder(0);
    m_w.setCurrentX(left);
    m_w.addTable(codecols::fitted(m_w, s.referenceFormat), u"", s.referenceCaptions);
    const int refBottom = m_w.currentY();
    m_w.drawLine(left, refBottom, right, refBottom);
    m_w.drawLine(left, refTop, left, refBottom);
    m_w.drawLine(right, refTop, right, refBottom);
    m_w.setCurrentY(refBottom + 300);
    m_w.setCurrentX(left);
    m_w.addTableCells(codecols::fitted(m_w, s.referenceFormat), {s.referenceValues(d, party)});

    // The line area's frame down to the bottom limit, its column heading.
    const int bottom = m_w.pageHeight() - m_w.marginBottom();
    m_lineTop = m_w.currentY();
    m_w.drawLine(left, m_lineTop, right, m_lineTop);
    m_w.drawLine(left, m_lineTop, left, bottom);
    m_w.drawLine(right, m_lineTop, right, bottom);
    m_w.drawLine(left, bottom, right, bottom);
    m_w.setCurrentY(m_lineTop + 430);
    m_w.setCurrentX(left);
    m_w.addTable(s.lineCaptionFormat, u"", s.lineCaptions);
    m_w.drawLine(left, m_w.currentY(), right, m_w.currentY());
    m_w.setCurrentY(m_w.currentY() + 400);
    m_w.setTableBorder(0);
}

bool Run::lines(const Recordset& d, Recordset& cursor) {
    // A line of several lines that would reach the foot's rule opens the next page.
    const int rowsTop = m_w.currentY();
    const int rowsEnd = m_w.pageHeight() - m_w.marginBottom() - kFootHeight - framerule::kClearance;
    while (!cursor.eof()) {
        m_w.setCurrentX(m_w.marginLeft());
        const QStringList row = m_style.lineBody(d, cursor);
        if (m_w.currentY() > rowsTop &&
            m_w.currentY() + m_w.rowHeight(m_style.lineFormat, row) > rowsEnd)
            return true;
        m_w.addTableCells(m_style.lineFormat, {row});
        cursor.moveNext();
        if (m_w.currentY() > m_limit)
            return !cursor.eof();
    }
    return false;
}

void Run::foot(const Recordset& d, bool linesRemain) {
    const Style& s = m_style;
    const int left = m_w.marginLeft();
    const int right = 12240 - m_w.marginRight();
    const int bottom = m_w.pageHeight() - m_w.marginBottom();
    const int rule = bottom - kFootHeight;

    // The foot has a fixed place: nothing of it flows onto a page of its own.
    const int bottomMargin = m_w.marginBottom();
    m_w.setMarginBottom(0);
    const int totalsX = 12240 - left - m_w.marginRight() - 4000;
    m_w.setCurrentX(totalsX);
    m_w.setCurrentY(rule);
    m_w.drawLine(left, rule, right, rule);
    if (s.remarksRuleBelow > 0) {
        // The rule under the remarks closes them at the column rule through the foot it meets,
        // not past it towards the totals' letters.
        int end = totalsX + 740;
        for (int x : s.throughFoot)
            if (left + x < end && left + x > totalsX)
                end = left + x;
        m_w.drawLine(left, rule + s.remarksRuleBelow, end, rule + s.remarksRuleBelow);
    }
    for (int x : s.columnRules) {
        const bool through =
            std::find(s.throughFoot.begin(), s.throughFoot.end(), x) != s.throughFoot.end();
        m_w.drawLine(left + x, m_lineTop, left + x, through ? bottom : rule);
    }
    // The totals under the rule, raised as far as their rows need to end over the margin.
    const int rowsHeight = int(s.totals.size()) * m_w.textHeight(QStringLiteral(" "));
    m_w.setCurrentY(
        footfit::topOverRule(m_w, rule + s.totalsBelowRule, rowsHeight, rule + 100, bottom));
    if (s.totalsAlign >= 0)
        m_w.setTextAlign(s.totalsAlign);
    // Each row on its line, its amount whole: smaller where a large one would not fit.
    for (const TotalRow& row : s.totals) {
        m_w.setCurrentX(totalsX);
        m_w.setFontBold(row.bold);
        const QStringList cells = row.amountOnLastPageOnly && linesRemain
                                      ? QStringList{row.label}
                                      : QStringList{row.label, row.amount(d)};
        headfit::figures(m_w, s.totalsFormat, cells);
    }
    m_w.setFontBold(false);
    m_w.setTextAlign(0);
    m_w.boxText(QStringLiteral("** REMARKS **") + kCr + text(d, u"Remark"), left + 400,
                bottom - 1250, 6000, s.remarksHeight);
    if (!s.signature.isEmpty())
        m_w.boxText(s.signature, left + 400, bottom - 350, 6000, 300);
    m_w.setMarginBottom(bottomMargin);
}

}  // namespace

bool run(const LayoutContext& ctx, const Style& style, const Documents& next, bool preview) {
    return Run(ctx, style, preview).run(next);
}

bool run(const LayoutContext& ctx, const Style& style, Recordset documents, bool preview) {
    if (!docrun::foundAny(documents, ctx.window, style.kind))
        return false;
    bool started = false;
    return run(
        ctx, style,
        [&]() -> const Recordset* {
            if (started)
                documents.moveNext();
            started = true;
            return documents.eof() ? nullptr : &documents;
        },
        preview);
}

Documents byNumber(QStringList numbers, std::function<Recordset(const QString&)> lookup) {
    auto current = std::make_shared<std::optional<Recordset>>();
    auto at = std::make_shared<qsizetype>(0);
    return [numbers = std::move(numbers), lookup = std::move(lookup), current,
            at]() -> const Recordset* {
        if (*at >= numbers.size())
            return nullptr;
        *current = lookup(numbers.at((*at)++));
        return &**current;
    };
}

}  // namespace memo
