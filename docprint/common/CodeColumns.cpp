/*
 * Rewrites table formats so that their code columns are wide enough for a whole code. Each public
 * function parses the "|"-separated format into columns, moves width from plain columns to code
 * columns, then either composes the text again or returns the numbers. No state is kept between
 * calls, so equal formats and code widths give equal layouts.
 */
#include "docprint/common/CodeColumns.h"

#include <QtGlobal>
#include <vector>

#include "ui/page/CodeWidth.h"
#include "ui/page/PageWriter.h"

namespace codecols {

namespace {

struct Column {
    QString marks;  // the alignment, no-wrap and code marks before the width
    int width = 0;
    bool code = false;
};

// Splits each entry at its first digit: "^=1440" becomes marks "^=", width 1440 and code true.
// Empty entries are dropped, so giver indexes count the columns kept here. An entry without digits
// gets width 0.
std::vector<Column> parse(QStringView format) {
    std::vector<Column> columns;
    for (QStringView entry : format.split(u'|')) {
        entry = entry.trimmed();
        while (entry.endsWith(u';'))
            entry.chop(1);
        entry = entry.trimmed();
        if (entry.isEmpty())
            continue;
        Column c;
        qsizetype digits = 0;
        while (digits < entry.size() && !entry[digits].isDigit())
            ++digits;
        c.marks = entry.left(digits).toString();
        c.width = entry.mid(digits).toInt();
        c.code = c.marks.contains(u'=');
        columns.push_back(c);
    }
    return columns;
}

// The giver is the first of the widest columns without the mark; it stays -1 when all are code
// columns.
void widen(std::vector<Column>& columns, int need) {
    int giver = -1;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (!columns[c].code && (giver < 0 || columns[c].width > columns[std::size_t(giver)].width))
            giver = int(c);
    page::giveCodesRoom(columns, giver, need);
}

// Takes the shortfall from the givers in turn. With need 1800, a code column of 1440 and keep
// 1200, a first giver of 1440 yields 240 and the second 120. What they cannot yield widens the
// table.
void widenFrom(std::vector<Column>& columns, int need, const QList<int>& givers, int keep) {
    for (Column& c : columns) {
        if (!c.code || c.width >= need)
            continue;
        int lacking = need - c.width;
        c.width = need;
        for (int g : givers) {
            if (g < 0 || std::size_t(g) >= columns.size() || columns[std::size_t(g)].code)
                continue;
            Column& giver = columns[std::size_t(g)];
            // The lower bound 0 stops a giver already narrower than keep from being widened.
            const int given = qBound(0, giver.width - keep, lacking);
            giver.width -= given;
            lacking -= given;
        }
    }
}

QString compose(const std::vector<Column>& columns, QStringView format) {
    QStringList out;
    for (const Column& c : columns)
        out << c.marks + QString::number(c.width);
    return out.join(u'|') + (format.trimmed().endsWith(u';') ? QStringLiteral(";") : QString());
}

}  // namespace

int width(const page::PageWriter& w) {
    // Asks the writer to lay out a lone code column of width 0, so the answer is the writer's own
    // minimum for its current font.
    return w.columnWidths(u"=0").value(0);
}

int width(const QString& fontName, double points) {
    page::PageWriter w;
    w.setFontName(fontName);
    w.setFontSize(points);
    return width(w);
}

QString fitted(const page::PageWriter& w, QStringView format) {
    return fitted(format, width(w));
}

QString fitted(QStringView format, int codeWidth) {
    std::vector<Column> columns = parse(format);
    widen(columns, codeWidth);
    return compose(columns, format);
}

QString fitted(const page::PageWriter& w, QStringView format, const QList<int>& givers, int keep) {
    return fitted(format, width(w), givers, keep);
}

QString fitted(QStringView format, int codeWidth, const QList<int>& givers, int keep) {
    std::vector<Column> columns = parse(format);
    widenFrom(columns, codeWidth, givers, keep);
    return compose(columns, format);
}

QList<int> widths(QStringView format, int codeWidth) {
    std::vector<Column> columns = parse(format);
    widen(columns, codeWidth);
    QList<int> out;
    for (const Column& c : columns)
        out << c.width;
    return out;
}

int growth(QStringView format, int codeWidth) {
    int grown = 0;
    for (int w : widths(format, codeWidth))
        grown += w;
    for (int w : widths(format, 0))
        grown -= w;
    return grown;
}

// A running sum: widths 2000 and 1440 from left 100 give the edges 2100 and 3540.
QList<int> edges(QStringView format, int codeWidth, int left) {
    QList<int> out;
    for (int w : widths(format, codeWidth))
        out << (left += w);
    return out;
}

}  // namespace codecols
