#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "tests/reports/PagePicture.h"
#include "ui/grid/Sheet.h"
#include "ui/page/Document.h"

// A printed sheet read back page by page as a reader follows it: the lines of each page (the
// texts of one printed row, left to right), split into the title lines repeated on every page
// (the header, the column titles, the frozen rows) and the body. The checks name the page and
// the line of every finding, so that a failing test says where to look.
namespace sheetpages {

using Line = QStringList;

struct Page {
    QList<Line> titles;
    QList<Line> body;
};

// The index of a page's first body line among its lines.
using BodyStart = std::function<qsizetype(const QList<Line>&)>;

// The spread print layout: the body starts below its second rule of equal signs (the column
// titles stand between the two) and the `more` lines after it (the sheet's own heading rows,
// frozen under the layout's).
inline BodyStart belowRules(int more = 0) {
    return [more](const QList<Line>& lines) -> qsizetype {
        int rules = 0;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).value(0).startsWith(u"=====") && ++rules == 2)
                return qMin(lines.size(), i + 1 + more);
        return lines.size();
    };
}

// The body starts below the first line whose first text is the caption (the column titles).
inline BodyStart belowLineStarting(const QString& caption) {
    return [caption](const QList<Line>& lines) -> qsizetype {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).value(0) == caption)
                return i + 1;
        return lines.size();
    };
}

// The body starts below the first line one of whose texts holds `text` (the header's last line,
// with its page number).
inline BodyStart belowLineHolding(const QString& text) {
    return [text](const QList<Line>& lines) -> qsizetype {
        for (qsizetype i = 0; i < lines.size(); ++i)
            for (const QString& t : lines.at(i))
                if (t.contains(text))
                    return i + 1;
        return lines.size();
    };
}

// The lines of one page: runs whose boxes share height stand on one line (a larger title cell
// stands higher in its row than the cells beside it), each line's texts left to right.
inline QList<Line> pageLines(const page::Document& doc, int number) {
    struct Open {
        int top, bottom;
        std::vector<page::TextRun> runs;
    };
    std::vector<Open> lines;
    for (const page::TextRun& run : doc.textRuns(number)) {
        if (run.text.trimmed().isEmpty())
            continue;
        const int top = run.box.top();
        const int bottom = run.box.top() + run.box.height();
        if (!lines.empty() && top < lines.back().bottom && bottom > lines.back().top) {
            lines.back().bottom = qMax(lines.back().bottom, bottom);
            lines.back().runs.push_back(run);
        } else {
            lines.push_back({top, bottom, {run}});
        }
    }
    QList<Line> out;
    for (Open& line : lines) {
        std::stable_sort(line.runs.begin(), line.runs.end(),
                         [](const page::TextRun& a, const page::TextRun& b) {
                             return a.box.left() < b.box.left();
                         });
        Line texts;
        for (const page::TextRun& run : line.runs)
            texts << run.text.trimmed();
        out << texts;
    }
    return out;
}

inline QList<Page> readPages(const page::Document& doc, const BodyStart& start) {
    QList<Page> pages;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        const QList<Line> lines = pageLines(doc, p);
        const qsizetype first = start(lines);
        pages.append(Page{lines.mid(0, first), lines.mid(first)});
    }
    return pages;
}

inline qsizetype bodyLineCount(const QList<Page>& pages) {
    qsizetype n = 0;
    for (const Page& page : pages)
        n += page.body.size();
    return n;
}

// What a sheet's body lines are, told by what they print: a group's heading (the rows that
// head the rows under them), a closing line (a group's or a section's totals, the sheet's
// grand totals).
struct GroupLines {
    std::function<bool(const Line&)> heading;
    std::function<bool(const Line&)> closing;
};

// The lines that print the sheet's rows `picked` chooses (from `firstRow` on), as they print
// when all their columns stand on one page: the row's texts left to right.
inline std::function<bool(const Line&)> rowsLike(const grid::SheetModel& sheet, int firstRow,
                                                 const std::function<bool(int row)>& picked) {
    QSet<QString> lines;
    for (int r = firstRow; r <= sheet.lastDataRow(); ++r) {
        if (!picked(r))
            continue;
        QStringList texts;
        for (int c = 1; c <= sheet.lastDataCol(); ++c)
            if (const QString text = sheet.text(c, r).trimmed(); !text.isEmpty())
                texts << text;
        lines.insert(texts.join(u'|'));
    }
    return [lines](const Line& line) { return lines.contains(line.join(u'|')); };
}

// Pages that cut a group from its rows: one that ends with a heading (but the last), one that
// starts with a closing line (but the first), and a page without a body.
inline QStringList flowBreaks(const QList<Page>& pages, const GroupLines& lines) {
    QStringList found;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QList<Line>& body = pages.at(i).body;
        const qsizetype p = i + 1;
        if (body.isEmpty()) {
            found << QStringLiteral("page %1 has no body").arg(p);
            continue;
        }
        if (i > 0 && lines.closing && lines.closing(body.first()))
            found << QStringLiteral("page %1 starts with a closing line: \"%2\"")
                         .arg(p)
                         .arg(body.first().join(u'|').left(60));
        if (i + 1 < pages.size() && lines.heading && lines.heading(body.last()))
            found << QStringLiteral("page %1 ends with a heading: \"%2\"")
                         .arg(p)
                         .arg(body.last().join(u'|').left(60));
    }
    return found;
}

// The texts of a sheet's key columns (1 to keyCols) in its rows from `firstRow` on.
inline QSet<QString> keyTexts(const grid::SheetModel& sheet, int keyCols, int firstRow) {
    QSet<QString> keys;
    for (int r = firstRow; r <= sheet.lastDataRow(); ++r)
        for (int c = 1; c <= keyCols; ++c)
            if (const QString text = sheet.text(c, r).trimmed(); !text.isEmpty())
                keys.insert(text);
    return keys;
}

// Pages of columns that print figures without their keys: a page whose title lines have no
// line that starts with the key columns' captions, or a body line whose first text is none of
// the keys (unless its row has no key: `keyless`). A key cut at its column's edge prints as its
// first characters (three at least).
inline QStringList pagesWithoutKeys(const QList<Page>& pages, const QStringList& captions,
                                    const QSet<QString>& keys,
                                    const std::function<bool(const Line&)>& keyless = {}) {
    const auto isKey = [&keys](const QString& text) {
        if (keys.contains(text))
            return true;
        return text.size() >= 3 && std::any_of(keys.begin(), keys.end(), [&text](const QString& k) {
                   return k.startsWith(text);
               });
    };
    QStringList found;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const qsizetype p = i + 1;
        const Page& page = pages.at(i);
        const bool captioned =
            captions.isEmpty() ||
            std::any_of(page.titles.begin(), page.titles.end(), [&captions](const Line& l) {
                return l.mid(0, captions.size()) == captions;
            });
        if (!captioned)
            found
                << QStringLiteral("page %1 has no key captions %2").arg(p).arg(captions.join(u'|'));
        for (const Line& line : page.body)
            if (!isKey(line.value(0)) && !(keyless && keyless(line)))
                found << QStringLiteral("page %1: \"%2\" without its key")
                             .arg(p)
                             .arg(line.join(u'|').left(60));
    }
    return found;
}

// Pictures of the first, a middle and the last page, named "<name>-<page>.png" (the name's
// blanks and punctuation as "-").
inline void saveFirstMiddleLast(const page::Document& doc, const QString& name) {
    QString file = name;
    for (QChar& c : file)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            c = u'-';
    for (int p : {1, (doc.pageCount() + 1) / 2, doc.pageCount()})
        picture::savePage(doc, p, QStringLiteral("%1-%2.png").arg(file).arg(p));
}

}  // namespace sheetpages
