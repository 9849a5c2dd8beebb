#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QtMath>
#include <vector>

#include "tests/reports/PageGeometry.h"
#include "ui/page/Document.h"
#include "ui/page/PageFonts.h"

// A document's pages as a reader checks them, read back from their boxes: letters over letters,
// letters in the sheet's margins.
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
// way (runs of one line that touch, their widths rounded, are not over each other).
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
// (widths rounded): below the bottom one, or past the right one.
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

}  // namespace pagechecks
