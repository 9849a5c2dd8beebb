#pragma once

#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "ui/page/Document.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

// What a printed page looks like read back from its boxes: texts that print over each other,
// a text wider than the box it was laid out in, a rule drawn through a line of text. Each
// finding names the page and the texts, so that a failing test says where to look.
namespace pagegeometry {

inline QString describe(const page::TextRun& run) {
    return QStringLiteral("\"%1\" (%2,%3 %4x%5)")
        .arg(run.text.left(40))
        .arg(run.box.left())
        .arg(run.box.top())
        .arg(run.box.width())
        .arg(run.box.height());
}

// Two text boxes of one page that share any area.
inline QStringList overlappingTexts(const page::Document& doc) {
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const std::vector<page::TextRun> runs = doc.textRuns(p);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            for (std::size_t j = i + 1; j < runs.size(); ++j) {
                if (runs[j].box.top() >= runs[i].box.bottom() + 1)
                    break;  // reading order: the later runs all stand lower
                if (runs[i].box.intersects(runs[j].box))
                    found << QStringLiteral("page %1: %2 over %3")
                                 .arg(p)
                                 .arg(describe(runs[i]), describe(runs[j]));
            }
        }
    }
    return found;
}

// A text that reaches past an edge of the table cell (or text box) it was laid out in: drawn
// over its neighbour's room, or past the table's edge, whether the neighbour holds text or not.
inline QStringList textsPastTheirCells(const page::Document& doc) {
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const page::TextRun& run : doc.textRuns(p)) {
            if (run.cellLeft == 0 && run.cellRight == 0)
                continue;
            const int right = run.box.left() + run.box.width();
            if (run.box.left() < run.cellLeft || right > run.cellRight)
                found << QStringLiteral("page %1: %2 ends at %3 in a cell of %4-%5")
                             .arg(p)
                             .arg(describe(run))
                             .arg(right)
                             .arg(run.cellLeft)
                             .arg(run.cellRight);
        }
    }
    return found;
}

// A text that measures wider, in its own font, than the box it stands in, or that reaches past
// the cell it was laid out in.
inline QStringList textsWiderThanTheirBox(const page::Document& doc) {
    page::FontMetricsCache metrics;
    QStringList found = textsPastTheirCells(doc);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const page::TextRun& run : doc.textRuns(p)) {
            const int width = qCeil(metrics.width(run.font, run.text));
            if (width > run.box.width())
                found << QStringLiteral("page %1: %2 is %3 wide")
                             .arg(p)
                             .arg(describe(run))
                             .arg(width);
        }
    }
    return found;
}

// A rule that crosses a text box: a horizontal one between its top and its bottom edge, an
// upright one (a box's side, a rule between columns) between its left and its right edge.
inline QStringList rulesThroughText(const page::Document& doc) {
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const std::vector<page::TextRun> runs = doc.textRuns(p);
        for (const page::Op& op : doc.page(p).ops) {
            const auto* line = std::get_if<page::Line>(&op.what);
            if (!line)
                continue;
            if (line->from.x() == line->to.x()) {
                // An upright rule (a box's side, a rule between columns) through a text's line.
                const int x = line->from.x();
                const int top = qMin(line->from.y(), line->to.y());
                const int bottom = qMax(line->from.y(), line->to.y());
                for (const page::TextRun& run : runs) {
                    const QRect& b = run.box;
                    if (x > b.left() && x < b.left() + b.width() && top < b.top() + b.height() &&
                        bottom > b.top())
                        found << QStringLiteral("page %1: rule at x %2 (%3-%4) through %5")
                                     .arg(p)
                                     .arg(x)
                                     .arg(top)
                                     .arg(bottom)
                                     .arg(describe(run));
                }
                continue;
            }
            if (line->from.y() != line->to.y())
                continue;
            const int y = line->from.y();
            const int left = qMin(line->from.x(), line->to.x());
            const int right = qMax(line->from.x(), line->to.x());
            for (const page::TextRun& run : runs) {
                const QRect& b = run.box;
                if (y > b.top() && y < b.top() + b.height() && left < b.left() + b.width() &&
                    right > b.left())
                    found << QStringLiteral("page %1: rule at y %2 (%3-%4) through %5")
                                 .arg(p)
                                 .arg(y)
                                 .arg(left)
                                 .arg(right)
                                 .arg(describe(run));
            }
        }
    }
    return found;
}

// A text whose box reaches below the bottom margin of its page's body (pages the page writer
// laid out): it would print in the margin or off the sheet.
inline QStringList textsBelowTheBody(const page::Document& doc) {
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const int bottom = doc.page(p).bodyBottom;
        if (bottom <= 0)
            continue;
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.box.top() + run.box.height() > bottom)
                found << QStringLiteral("page %1: %2 reaches below the margin at %3")
                             .arg(p)
                             .arg(describe(run))
                             .arg(bottom);
    }
    return found;
}

// The lines the page writer laid out that do not stand on the pages exactly once (repetitions
// apart: a heading again, a table's header rows, a continued row's key cells). Only a document
// that kept its laid-out lines (page::PageWriter::setLaidLinesKept) is read.
inline QStringList linesNotPrintedOnce(const page::Document& doc) {
    QStringList found;
    if (doc.laidLines.empty())
        return found;
    QHash<QPair<int, QString>, int> count;
    for (const page::LaidOut& line : doc.laidLines)
        ++count[{line.call, line.text}];
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::Op& op : doc.page(p).ops)
            if (const auto* run = std::get_if<page::TextRun>(&op.what); run && !op.repeat)
                --count[{op.call, run->text}];
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() != 0)
            found << QStringLiteral("\"%1\" (call %2) printed %3 time(s) too %4")
                         .arg(it.key().second.left(40))
                         .arg(it.key().first)
                         .arg(qAbs(it.value()))
                         .arg(it.value() > 0 ? QStringLiteral("few") : QStringLiteral("many"));
    found.sort();
    return found;
}

// Texts that should print whole but stand on no page as they are: cut at a cell's edge, or
// shown as "#" marks.
inline QStringList textsNotPrintedWhole(const page::Document& doc, const QStringList& texts) {
    QSet<QString> printed;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            printed.insert(run.text.trimmed());
    QStringList found;
    for (const QString& text : texts)
        if (!text.trimmed().isEmpty() && !printed.contains(text.trimmed()))
            found << QStringLiteral("\"%1\" is not printed whole").arg(text);
    return found;
}

// Codes and document numbers of one of the `lengths` in letters W and M (the awkward
// company's) that do not stand whole on one line: a run holding only part of one (cut, or
// wrapped onto the next line), or one wider than its box. Such a code is a word of its own: a
// blank or the text's end on each side. The words of notCodes are no codes (a matrix item's
// size "M").
inline QStringList codesNotWhole(const page::Document& doc, const QList<int>& lengths,
                                 const QStringList& notCodes = {}) {
    static const QRegularExpression code(QStringLiteral("(?<![A-Za-z0-9/])[WM]+(?![A-Za-z0-9/])"));
    page::FontMetricsCache metrics;
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const page::TextRun& run : doc.textRuns(p)) {
            for (auto it = code.globalMatch(run.text); it.hasNext();) {
                const QString part = it.next().captured();
                if (notCodes.contains(part))
                    continue;
                if (!lengths.contains(int(part.size())))
                    found << QStringLiteral("page %1: %2 holds \"%3\" of a code")
                                 .arg(p)
                                 .arg(describe(run), part);
                else if (qCeil(metrics.width(run.font, run.text)) > run.box.width())
                    found << QStringLiteral("page %1: %2 is wider than its box")
                                 .arg(p)
                                 .arg(describe(run));
            }
        }
    }
    return found;
}

inline QStringList codesNotWhole(const page::Document& doc, int length,
                                 const QStringList& notCodes = {}) {
    return codesNotWhole(doc, QList<int>{length}, notCodes);
}

// Texts that reach nearer than `edge` twips to the right edge of their sheet: a table grown
// past the right margin.
inline QStringList textsPastTheRightEdge(const page::Document& doc, int edge) {
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const int limit = doc.page(p).sizeTwips.width() - edge;
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.box.left() + run.box.width() > limit)
                found << QStringLiteral("page %1: %2 passes x %3")
                             .arg(p)
                             .arg(describe(run))
                             .arg(limit);
    }
    return found;
}

// Texts that reach nearer than `edge` twips to the left or the right edge of their sheet: a
// table grown past a margin, a rule of dashes started left of its cell.
inline QStringList textsInTheSideMargins(const page::Document& doc, int edge) {
    QStringList found = textsPastTheRightEdge(doc, edge);
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.box.left() < edge)
                found << QStringLiteral("page %1: %2 starts left of x %3")
                             .arg(p)
                             .arg(describe(run))
                             .arg(edge);
    return found;
}

// Dates (mm/dd/yy) and telephone numbers wrapped inside themselves: a run that ends with the
// beginning of a date ("02/21/", "02/", "01/0") or of a telephone number ("503-555-20"), the
// rest gone to the next line, or a run that is only a date's end ("5/26", "/24").
inline QStringList datesNotWhole(const page::Document& doc) {
    static const QRegularExpression begun(QStringLiteral(
        "(?<![0-9/])\\d{2}/(\\d?|\\d{2}/\\d?)$|(?<![0-9-])\\d{3}-(\\d{0,2}|\\d{3}-\\d{0,3})$"));
    static const QRegularExpression end(QStringLiteral("^(\\d?/\\d{2}|/\\d{0,2})$"));
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p)) {
            const QString text = run.text.trimmed();
            if (begun.match(text).hasMatch() || end.match(text).hasMatch())
                found << QStringLiteral("page %1: %2 holds part of a date or a telephone number")
                             .arg(p)
                             .arg(describe(run));
        }
    return found;
}

// Words of the names given broken inside a word with no mark: a run that holds a word's
// beginning or its end only (a part of three letters or more, a word of its own), unless "..."
// follows the part.
inline QStringList namesBrokenInWords(const page::Document& doc, const QStringList& words) {
    static const QRegularExpression word(
        QStringLiteral("(?<![A-Za-z0-9])[A-Za-z]{3,}(?![A-Za-z0-9])(\\.\\.\\.)?"));
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const page::TextRun& run : doc.textRuns(p)) {
            for (auto it = word.globalMatch(run.text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                if (!m.captured(1).isEmpty())
                    continue;
                const QString part = m.captured();
                for (const QString& w : words)
                    if (part != w && part.size() < w.size() &&
                        (w.startsWith(part) || w.endsWith(part))) {
                        found << QStringLiteral("page %1: %2 holds \"%3\" of \"%4\"")
                                     .arg(p)
                                     .arg(describe(run), part, w);
                        break;
                    }
            }
        }
    }
    return found;
}

// Words the layouts gave the writer that print cut inside themselves, read against the words
// given (Document::givenWords, kept with the laid lines): a line of a cell or text box that ends
// with a part of a word whose rest starts the next line of the same cell ("Shi" / "p" / "To" of
// "Ship To", "555-" / "0100" of a telephone number), or a line that ends with a word's beginning
// alone, cut at its cell's edge (with or without "..."). A word that stands whole, or a line
// broken between words, is none.
inline QStringList wordsCutInside(const page::Document& doc) {
    QStringList found;
    if (doc.givenWords.isEmpty())
        return found;
    std::vector<QString> sorted(doc.givenWords.begin(), doc.givenWords.end());
    std::sort(sorted.begin(), sorted.end());
    // Whether a given word other than the text itself begins with it.
    const auto beginsAWord = [&sorted](const QString& text) {
        auto it = std::lower_bound(sorted.begin(), sorted.end(), text);
        for (; it != sorted.end() && it->startsWith(text); ++it)
            if (*it != text)
                return true;
        return false;
    };
    const auto given = [&doc](const QString& word) { return doc.givenWords.contains(word); };
    const auto lastWord = [](const QString& text) {
        const QString t = text.trimmed();
        return t.mid(t.lastIndexOf(u' ') + 1);
    };
    const auto firstWord = [](const QString& text) {
        const QString t = text.trimmed();
        const qsizetype blank = t.indexOf(u' ');
        return blank < 0 ? t : t.left(blank);
    };
    for (int p = 1; p <= doc.pageCount(); ++p) {
        std::vector<page::TextRun> runs;
        for (const page::TextRun& run : doc.textRuns(p))
            if ((run.cellLeft != 0 || run.cellRight != 0) && !run.text.trimmed().isEmpty())
                runs.push_back(run);
        // The lines of each cell, top to bottom.
        std::stable_sort(runs.begin(), runs.end(),
                         [](const page::TextRun& a, const page::TextRun& b) {
                             if (a.cellLeft != b.cellLeft)
                                 return a.cellLeft < b.cellLeft;
                             if (a.cellRight != b.cellRight)
                                 return a.cellRight < b.cellRight;
                             return a.box.top() < b.box.top();
                         });
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const page::TextRun& upper = runs[i];
            const QString a = lastWord(upper.text);
            // The cell's next line, when it follows this one at once.
            const page::TextRun* lower = nullptr;
            if (i + 1 < runs.size() && runs[i + 1].cellLeft == upper.cellLeft &&
                runs[i + 1].cellRight == upper.cellRight) {
                const int gap = runs[i + 1].box.top() - upper.box.top();
                if (gap > 0 && gap <= upper.box.height() * 3 / 2)
                    lower = &runs[i + 1];
            }
            if (lower) {
                const QString b = firstWord(lower->text);
                const QString joined = a + b;
                if ((!given(a) || !given(b)) && (given(joined) || beginsAWord(joined))) {
                    found << QStringLiteral("page %1: %2 over %3 cut \"%4\"")
                                 .arg(p)
                                 .arg(describe(upper), describe(*lower), joined);
                    continue;
                }
            }
            // A rule of dashes or equal signs is drawn as long as its cell, no word.
            static const QRegularExpression rule(QStringLiteral("^([-=])\\1*$"));
            if (rule.match(a).hasMatch())
                continue;
            QString part = a;
            if (part.endsWith(QStringLiteral("...")))
                part.chop(3);
            if (!part.isEmpty() && !given(a) && !given(part) && beginsAWord(part))
                found << QStringLiteral("page %1: %2 ends with \"%3\", a word cut")
                             .arg(p)
                             .arg(describe(upper), part);
        }
    }
    return found;
}

// Texts made of "#" marks only: figures too wide for the cells they stand in.
inline QStringList figuresAsMarks(const page::Document& doc) {
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p)) {
            const QString text = run.text.trimmed();
            if (!text.isEmpty() && text.count(u'#') == text.size())
                found << QStringLiteral("page %1: %2").arg(p).arg(describe(run));
        }
    return found;
}

// The flow of a report's body from page to page, read back from its lines (the runs of one
// line joined by "|"): what a line is, each told by a pattern it matches.
struct FlowParts {
    QRegularExpression heading;  // a group's or section's heading and its caption rows
    QRegularExpression closing;  // a group's or section's closing lines, the report's totals
    // A line that names a group (its heading): when set, every page after the first starts with
    // one, as a page that goes on with a group names it at its top.
    QRegularExpression named;
};

// The first writer call of the page headers: the page kit draws the body first, page after
// page, and the header over every finished page after it, so the header's calls come after
// every call of the body (and the last page's first drawing is the body's).
inline int headerCallsFrom(const page::Document& doc) {
    if (doc.pageCount() < 2 || doc.page(doc.pageCount()).ops.empty())
        return std::numeric_limits<int>::max();
    const int lastPageBody = doc.page(doc.pageCount()).ops.front().call;
    for (const page::Op& op : doc.page(1).ops)
        if (op.call > lastPageBody)
            return op.call;
    return std::numeric_limits<int>::max();
}

// The body lines of one page, top to bottom, without the header drawn over it.
inline QStringList bodyLines(const page::Document& doc, int p, int headerFrom) {
    std::vector<page::TextRun> runs;
    for (const page::Op& op : doc.page(p).ops)
        if (const auto* run = std::get_if<page::TextRun>(&op.what);
            run && op.call < headerFrom && !run->text.trimmed().isEmpty())
            runs.push_back(*run);
    std::stable_sort(runs.begin(), runs.end(), [](const page::TextRun& a, const page::TextRun& b) {
        return a.box.top() != b.box.top() ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    QStringList lines;
    int y = -1;
    for (const page::TextRun& run : runs) {
        if (run.box.top() == y && !lines.isEmpty())
            lines.last() += u'|' + run.text.trimmed();
        else
            lines.append(run.text.trimmed());
        y = run.box.top();
    }
    return lines;
}

// Pages where the body breaks the flow: one that starts with a closing line (a group's summary
// or the report's totals cut from the rows they close), one that ends with a heading (cut from
// the rows it heads), one that goes on with a group without naming it.
inline QStringList flowBreaks(const page::Document& doc, const FlowParts& parts) {
    QStringList found;
    const bool headings = !parts.heading.pattern().isEmpty();
    const bool closings = !parts.closing.pattern().isEmpty();
    const bool named = !parts.named.pattern().isEmpty();
    const int headerFrom = headerCallsFrom(doc);
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const QStringList lines = bodyLines(doc, p, headerFrom);
        if (lines.isEmpty())
            continue;
        if (p > 1 && closings && parts.closing.match(lines.first()).hasMatch())
            found << QStringLiteral("page %1 starts with a closing line: \"%2\"")
                         .arg(p)
                         .arg(lines.first().left(60));
        if (p < doc.pageCount() && headings && parts.heading.match(lines.last()).hasMatch())
            found << QStringLiteral("page %1 ends with a heading: \"%2\"")
                         .arg(p)
                         .arg(lines.last().left(60));
        if (p > 1 && named && !parts.named.match(lines.first()).hasMatch())
            found << QStringLiteral("page %1 goes on without naming its group: \"%2\"")
                         .arg(p)
                         .arg(lines.first().left(60));
    }
    return found;
}

// The cells of a table format ("<1400|^700|>700;") drawn from x `left`: each column's left and
// right edge, twips. In a font, as the page writer lays the table out in it (its code columns
// widened); without one, the widths as the format gives them.
inline std::vector<std::pair<int, int>> formatCells(QStringView format, int left,
                                                    std::optional<page::Font> font = {}) {
    std::vector<std::pair<int, int>> cells;
    QList<int> widths;
    if (font) {
        page::PageWriter w;
        w.setFontName(font->name);
        w.setFontSize(font->size);
        w.setFontBold(font->bold);
        w.setFontItalic(font->italic);
        widths = w.columnWidths(format);
    } else {
        for (QStringView column : format.split(u'|')) {
            QString width = column.toString();
            width.remove(QRegularExpression(QStringLiteral("\\(\\d+\\)|[<^>~=; ]")));
            if (!width.isEmpty())
                widths.append(width.toInt());
        }
    }
    for (int width : widths) {
        cells.emplace_back(left, left + width);
        left += width;
    }
    return cells;
}

// Whether a text box lies inside one of the cells, left to right.
inline bool insideOneCell(const QRect& box, const std::vector<std::pair<int, int>>& cells) {
    return std::any_of(cells.begin(), cells.end(), [&box](const std::pair<int, int>& cell) {
        return box.left() >= cell.first && box.left() + box.width() <= cell.second;
    });
}

// The texts drawn again at the top of a page, below `top` (a heading repeated where its group
// goes on, marked continued or not), that do not lie inside one cell of the heading's format
// drawn from x `left` (laid out in the font given, its code columns widened, or as it stands).
inline QStringList repeatedTextsOutsideTheirCells(const page::Document& doc, QStringView format,
                                                  int left, int top,
                                                  std::optional<page::Font> font = {}) {
    const std::vector<std::pair<int, int>> cells = formatCells(format, left, font);
    QStringList found;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::Op& op : doc.page(p).ops)
            if (const auto* run = std::get_if<page::TextRun>(&op.what);
                run && op.repeat && run->box.top() >= top && !insideOneCell(run->box, cells))
                found << QStringLiteral("page %1: %2 outside the cells of %3")
                             .arg(p)
                             .arg(describe(*run), format.toString());
    return found;
}

// Every finding of the geometry checks, and of the body's lines read against what was laid
// out.
inline QStringList defects(const page::Document& doc) {
    return overlappingTexts(doc) + textsWiderThanTheirBox(doc) + rulesThroughText(doc) +
           textsBelowTheBody(doc) + linesNotPrintedOnce(doc);
}

}  // namespace pagegeometry
