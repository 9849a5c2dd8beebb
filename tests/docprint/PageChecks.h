#pragma once

#include <QFontMetricsF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtMath>
#include <variant>
#include <vector>

#include "tests/reports/PageGeometry.h"
#include "ui/page/Document.h"
#include "ui/page/PageFonts.h"

// A document's pages as a reader checks them, read back from their boxes: letters over letters,
// letters in the sheet's margins, rules drawn through letters.
namespace pagechecks {

// Where the letters of a text run stand: across, its text without the blanks at either end
// where its alignment puts it; down, its line without the room over the capitals and under the
// descenders (about a sixth of the line each way), which the lines of a block set close share.
inline QRect letters(const page::TextRun& r, page::FontMetricsCache& metrics) {
    const QString text = r.text.trimmed();
    const int width = qCeil(metrics.width(r.font, text));
    int left = r.box.left();
    if (r.align == page::HAlign::Right)
        left = r.box.left() + r.box.width() - width -
               qFloor(metrics.width(r.font, r.text.mid(r.text.lastIndexOf(text) + text.size())));
    else if (r.align == page::HAlign::Center)
        left = r.box.left() + (r.box.width() - width) / 2;
    else
        left += qFloor(metrics.width(r.font, r.text.left(r.text.indexOf(text))));
    const int inset = r.box.height() / 6;
    return QRect(left, r.box.top() + inset, width, r.box.height() - 2 * inset);
}

// Texts whose letters print over the letters of other texts, by more than a twip or two each
// way (runs of one line that touch, their widths rounded, are not over each other). A text drawn
// again in its own place, in its own face, is no other text: it reads as it did.
inline QStringList textsOverTexts(const page::Document& d) {
    page::FontMetricsCache metrics;
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p) {
        const std::vector<page::TextRun> runs = d.textRuns(p);
        std::vector<QRect> ink;
        for (const page::TextRun& r : runs)
            ink.push_back(r.text.trimmed().isEmpty() ? QRect() : letters(r, metrics));
        for (std::size_t i = 0; i < runs.size(); ++i)
            for (std::size_t j = i + 1; j < runs.size(); ++j) {
                if (ink[i].isNull() || ink[j].isNull())
                    continue;
                if (runs[i].text == runs[j].text && runs[i].box == runs[j].box &&
                    runs[i].font == runs[j].font)
                    continue;
                const QRect both = ink[i].intersected(ink[j]);
                if (both.width() > 2 && both.height() > 2)
                    found << QStringLiteral("page %1: %2 over %3")
                                 .arg(p)
                                 .arg(pagegeometry::describe(runs[i]),
                                      pagegeometry::describe(runs[j]));
            }
    }
    return found;
}

// Texts whose letters reach into the sheet's margins of half an inch, by more than a twip or two
// (widths rounded): below the bottom one, or past the left or the right one. (Some styles draw
// their frame from a quarter inch under the top edge.)
inline QStringList lettersInTheMargins(const page::Document& d) {
    constexpr int kMargin = 720 - 2;
    page::FontMetricsCache metrics;
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p) {
        const QSize sheet = d.page(p).sizeTwips;
        for (const page::TextRun& r : d.textRuns(p)) {
            if (r.text.trimmed().isEmpty())
                continue;
            const QRect ink = letters(r, metrics);
            if (ink.left() < kMargin)
                found << QStringLiteral("page %1: %2 starts at x %3")
                             .arg(p)
                             .arg(pagegeometry::describe(r))
                             .arg(ink.left());
            if (ink.left() + ink.width() > sheet.width() - kMargin)
                found << QStringLiteral("page %1: %2 reaches x %3")
                             .arg(p)
                             .arg(pagegeometry::describe(r))
                             .arg(ink.left() + ink.width());
            if (r.box.top() + r.box.height() > sheet.height() - kMargin)
                found << QStringLiteral("page %1: %2 reaches y %3")
                             .arg(p)
                             .arg(pagegeometry::describe(r))
                             .arg(r.box.top() + r.box.height());
        }
    }
    return found;
}

// Where a text run's glyphs may print: across, its letters as letters() finds them; down, from
// the top of its box, where the text is drawn, to the font's ascent and descent below it.
inline QRect glyphs(const page::TextRun& r, page::FontMetricsCache& metrics) {
    const QRect across = letters(r, metrics);
    const QFontMetricsF& m = metrics.metrics(r.font);
    return QRect(across.left(), r.box.top(), across.width(), qCeil(m.ascent() + m.descent()));
}

// Texts whose glyphs a drawn rule crosses: a line, or a rectangle's edge, that passes through
// the room from the text's ascent to its descent by more than a twip or two (the pen's own width
// counted; a rule the text hangs from or stands on runs along that room's edge). The rules of
// the pages run across or down.
inline QStringList rulesThroughLetters(const page::Document& d) {
    constexpr int kTolerance = 2;
    page::FontMetricsCache metrics;
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p) {
        std::vector<page::TextRun> runs;
        std::vector<QRect> ink;
        for (const page::TextRun& r : d.textRuns(p)) {
            if (r.text.trimmed().isEmpty())
                continue;
            runs.push_back(r);
            ink.push_back(glyphs(r, metrics));
        }
        for (const page::Op& op : d.page(p).ops) {
            const auto* line = std::get_if<page::Line>(&op.what);
            if (!line || line->style == Qt::NoPen)
                continue;
            const int half = line->widthTwips / 2;
            const QRect rule = QRect(QPoint(qMin(line->from.x(), line->to.x()) - half,
                                            qMin(line->from.y(), line->to.y()) - half),
                                     QPoint(qMax(line->from.x(), line->to.x()) + half,
                                            qMax(line->from.y(), line->to.y()) + half));
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const QRect& g = ink[i];
                // A rule of no width is a rectangle of one twip here: QRect counts its corners.
                const QRect inner = g.adjusted(kTolerance, kTolerance, -kTolerance, -kTolerance);
                if (!inner.isValid() || !rule.intersects(inner))
                    continue;
                found << QStringLiteral(
                             "page %1: rule (%2,%3)-(%4,%5) pen %6 through %7, glyphs %8-%9")
                             .arg(p)
                             .arg(line->from.x())
                             .arg(line->from.y())
                             .arg(line->to.x())
                             .arg(line->to.y())
                             .arg(line->widthTwips)
                             .arg(pagegeometry::describe(runs[i]))
                             .arg(g.top())
                             .arg(g.top() + g.height());
            }
        }
    }
    return found;
}

// Texts cut short: a line that ends with "..." (the writer's mark of a text cut after its last
// whole word that fits), the rest of its text left out. The picking sheet's "Reprint..." and
// "Preview..." in the place of a transaction number are the layout's own words.
inline QStringList textsCutShort(const page::Document& d) {
    static const QStringList own{QStringLiteral("Reprint..."), QStringLiteral("Preview...")};
    QStringList found;
    for (int p = 1; p <= d.pageCount(); ++p)
        for (const page::TextRun& r : d.textRuns(p)) {
            const QString t = r.text.trimmed();
            if (t.endsWith(QStringLiteral("...")) && !own.contains(t.mid(t.lastIndexOf(u' ') + 1)))
                found << QStringLiteral("page %1: %2 is cut short")
                             .arg(p)
                             .arg(pagegeometry::describe(r));
        }
    return found;
}

}  // namespace pagechecks
