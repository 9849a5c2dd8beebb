#pragma once

#include <QHash>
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
    // The heading rows drawn again at the top of the body, of the groups the page goes on with
    // (each without its mark "(continued)"): no part of the body. A body whose first line is a
    // heading that names what it goes on with has that line without its mark too.
    QList<Line> continued;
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
// `repeated`, when given, tells for each line whether it was drawn again (a group's heading
// at the top of a page that goes on with the group).
inline QList<Line> pageLines(const page::Document& doc, int number,
                             QList<bool>* repeated = nullptr) {
    struct Run {
        page::TextRun run;
        bool repeat;
    };
    std::vector<Run> runs;
    if (number >= 1 && number <= doc.pageCount())
        for (const page::Op& op : doc.page(number).ops)
            if (const auto* run = std::get_if<page::TextRun>(&op.what))
                runs.push_back({*run, op.repeat});
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.run.box.top() != b.run.box.top() ? a.run.box.top() < b.run.box.top()
                                                  : a.run.box.left() < b.run.box.left();
    });
    struct Open {
        int top, bottom;
        std::vector<Run> runs;
    };
    std::vector<Open> lines;
    for (const Run& r : runs) {
        if (r.run.text.trimmed().isEmpty())
            continue;
        const int top = r.run.box.top();
        const int bottom = r.run.box.top() + r.run.box.height();
        if (!lines.empty() && top < lines.back().bottom && bottom > lines.back().top) {
            lines.back().bottom = qMax(lines.back().bottom, bottom);
            lines.back().runs.push_back(r);
        } else {
            lines.push_back({top, bottom, {r}});
        }
    }
    QList<Line> out;
    for (Open& line : lines) {
        std::stable_sort(line.runs.begin(), line.runs.end(), [](const Run& a, const Run& b) {
            return a.run.box.left() < b.run.box.left();
        });
        Line texts;
        bool repeat = true;
        for (const Run& r : line.runs) {
            texts << r.run.text.trimmed();
            repeat = repeat && r.repeat;
        }
        out << texts;
        if (repeated)
            repeated->append(repeat);
    }
    return out;
}

inline QList<Page> readPages(const page::Document& doc, const BodyStart& start) {
    QList<Page> pages;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        QList<bool> repeated;
        const QList<Line> lines = pageLines(doc, p, &repeated);
        qsizetype first = start(lines);
        Page page{lines.mid(0, first), {}, {}};
        for (; first < lines.size() && repeated.at(first); ++first) {
            Line line = lines.at(first);
            if (!line.isEmpty() && line.last() == page::continuedMark())
                line.removeLast();
            page.continued << line;
        }
        page.body = lines.mid(first);
        // A heading row that starts the body names what it goes on with, marked continued.
        if (!page.body.isEmpty() && page.body.first().size() > 1 &&
            page.body.first().last() == page::continuedMark())
            page.body.first().removeLast();
        pages.append(page);
    }
    return pages;
}

// Pages that go on with a group without naming it: a page whose body starts inside a group
// (with no heading) and does not begin with the group's heading drawn again. `named` tells
// the headings.
inline QStringList groupsNotNamed(const QList<Page>& pages,
                                  const std::function<bool(const Line&)>& named) {
    QStringList found;
    for (qsizetype i = 1; i < pages.size(); ++i) {
        const Page& page = pages.at(i);
        if (page.body.isEmpty() || named(page.body.first()))
            continue;
        if (page.continued.isEmpty() || !named(page.continued.first()))
            found << QStringLiteral("page %1 goes on with a group without naming it: \"%2\"")
                         .arg(i + 1)
                         .arg(page.body.first().join(u'|').left(60));
    }
    return found;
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

// The lines that print the sheet's rows `picked` chooses (from `firstRow` on): the row's texts
// left to right (a heading row at a page's top with the name it prints in its empty first cell,
// too), all of them where all the columns stand on one page; where the columns print over
// several pages side by side, those of one page's columns, starting with the row's first text
// (the first column prints on every one of them).
inline std::function<bool(const Line&)> rowsLike(const grid::SheetModel& sheet, int firstRow,
                                                 const std::function<bool(int row)>& picked) {
    QHash<QString, QList<QStringList>> rows;
    for (int r = firstRow; r <= sheet.lastDataRow(); ++r) {
        if (!picked(r))
            continue;
        QStringList texts;
        for (int c = 1; c <= sheet.lastDataCol(); ++c)
            if (const QString text = sheet.text(c, r).trimmed(); !text.isEmpty())
                texts << text;
        if (texts.isEmpty())
            continue;
        rows[texts.first()].append(texts);
        if (const QString name = sheet.rowGroupName(r);
            !name.isEmpty() && sheet.text(1, r).isEmpty())
            rows[name].append(QStringList{name} + texts);
    }
    return [rows](const Line& line) {
        if (line.isEmpty())
            return false;
        const auto within = [&line](const QStringList& texts) {
            // The line's texts in the row's order.
            qsizetype at = 0;
            for (const QString& text : line) {
                while (at < texts.size() && texts.at(at) != text)
                    ++at;
                if (at++ == texts.size())
                    return false;
            }
            return true;
        };
        const QList<QStringList> candidates = rows.value(line.first());
        return std::any_of(candidates.begin(), candidates.end(), within);
    };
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

// The flow of a sheet whose groups (customers, a matrix item's bands) head with a bold row and
// close with rows whose first text starts with "*" (the open order sheets), printed as `doc`:
// no page cuts a group from its rows, and each page that goes on with a group names it.
inline QStringList groupFlowBreaks(const page::Document& doc, const grid::SheetModel& s,
                                   const BodyStart& start) {
    const int first = s.frozenRows() + 1;
    const auto heading =
        rowsLike(s, first, [&s](int r) { return s.bold(1, r) && !s.text(1, r).startsWith(u'*'); });
    const auto closing = [](const Line& l) { return l.value(0).startsWith(u'*'); };
    const QList<Page> pages = readPages(doc, start);
    return flowBreaks(pages, {heading, closing}) + groupsNotNamed(pages, heading);
}

// The rows of a sheet from `firstRow` on that print a line (those with a text), in order.
inline std::vector<int> printedRows(const grid::SheetModel& sheet, int firstRow) {
    std::vector<int> rows;
    for (int r = firstRow; r <= sheet.lastDataRow(); ++r)
        for (int c = 1; c <= sheet.lastDataCol(); ++c)
            if (!sheet.text(c, r).trimmed().isEmpty()) {
                rows.push_back(r);
                break;
            }
    return rows;
}

// The item each row of a matrix sheet belongs to (by row; empty for none): the rows from an
// item's first band header (its number in column 1, over the band's column texts) down to its
// last band's total row, which the next row with a text of its own in column 1 (a customer, a
// customer's total, the grand total, the next item) or an empty row ends.
inline std::vector<QString> matrixItems(const grid::SheetModel& sheet, int firstRow) {
    std::vector<QString> items(std::size_t(qMax(0, sheet.lastDataRow()) + 1));
    QString item;
    for (int r = firstRow; r <= sheet.lastDataRow(); ++r) {
        const QString first = sheet.text(1, r).trimmed();
        bool empty = true;
        for (int c = 1; c <= sheet.lastDataCol() && empty; ++c)
            empty = sheet.text(c, r).trimmed().isEmpty();
        if (empty)
            item.clear();
        else if (sheet.bold(1, r) && !first.isEmpty() && !first.startsWith(u'*') &&
                 sheet.text(2, r).trimmed().isEmpty())
            item = first;
        else if (!first.isEmpty() && !first.contains(u"Ord Tot"))
            item.clear();
        items[std::size_t(r)] = item;
    }
    return items;
}

// Pages of a sheet printed on one page of columns that go on with an item without naming it:
// a page whose first body row lies inside an item (`itemOf`, by row) and none of whose lines
// at its top (the headings drawn again, its first body line) starts with the item's number.
// The body lines follow the printed rows one for one; a sheet whose pages print another count
// of lines is a finding of its own.
inline QStringList itemsNotNamed(const QList<Page>& pages, const grid::SheetModel& sheet,
                                 int firstRow, const std::vector<QString>& itemOf) {
    const std::vector<int> rows = printedRows(sheet, firstRow);
    if (bodyLineCount(pages) != qsizetype(rows.size()))
        return {QStringLiteral("the pages print %1 body lines for %2 rows")
                    .arg(bodyLineCount(pages))
                    .arg(rows.size())};
    QStringList found;
    std::size_t at = 0;
    for (qsizetype i = 0; i < pages.size(); at += std::size_t(pages.at(i).body.size()), ++i) {
        const Page& page = pages.at(i);
        if (i == 0 || page.body.isEmpty())
            continue;
        const int row = rows[at];
        const QString item = itemOf[std::size_t(row)];
        if (item.isEmpty())
            continue;
        const QList<Line> top = page.continued + QList<Line>{page.body.first()};
        if (std::none_of(top.begin(), top.end(),
                         [&item](const Line& l) { return l.value(0) == item; }))
            found << QStringLiteral("page %1 goes on with item %2 without naming it: \"%3\"")
                         .arg(i + 1)
                         .arg(item, page.body.first().join(u'|').left(60));
    }
    return found;
}

// The pages (counted from 0) of a matrix sheet printed on one page of columns that start in
// an item's band after its first: at that band's header (bold, without the item's number in
// column 1) or below it. `itemOf` as matrixItems gives it.
inline QList<qsizetype> laterBandPages(const QList<Page>& pages, const grid::SheetModel& sheet,
                                       int firstRow, const std::vector<QString>& itemOf) {
    const std::vector<int> rows = printedRows(sheet, firstRow);
    const auto laterHeader = [&sheet](int r) {
        return sheet.bold(3, r) && sheet.text(1, r).trimmed().isEmpty();
    };
    QList<qsizetype> found;
    std::size_t at = 0;
    for (qsizetype i = 0; i < pages.size() && at < rows.size();
         at += std::size_t(pages.at(i++).body.size())) {
        const int row = rows[at];
        const QString& item = itemOf[std::size_t(row)];
        if (i == 0 || item.isEmpty())
            continue;
        int r = row;
        while (r > firstRow && itemOf[std::size_t(r)] == item && !laterHeader(r) &&
               sheet.text(1, r).trimmed() != item)
            --r;
        if (itemOf[std::size_t(r)] == item && laterHeader(r))
            found << i;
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
