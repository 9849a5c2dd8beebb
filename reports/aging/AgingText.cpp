#include "reports/aging/AgingText.h"

#include <QtMath>
#include <cstdint>
#include <vector>

#include "base/NumberFormat.h"
#include "common/report/PageFlow.h"
#include "common/report/PagedReport.h"
#include "ui/page/CellText.h"
#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

namespace aging {

namespace {

// The two masks straight from the amount's ten-thousandths, as NumberFormat gives them: cents
// rounded half away from zero, a minus only before a value that does not round to zero, every
// digit of the whole part. Reports print hundreds of thousands of them.
QString twoPlaces(Money value, bool wholeDigit) {
    const std::int64_t raw = value.raw();
    const std::uint64_t magnitude =
        raw < 0 ? std::uint64_t(0) - std::uint64_t(raw) : std::uint64_t(raw);
    const std::uint64_t cents = (magnitude + 50) / 100;
    char text[32];
    int end = int(sizeof text);
    std::uint64_t rest = cents;
    text[--end] = char('0' + rest % 10);
    rest /= 10;
    text[--end] = char('0' + rest % 10);
    rest /= 10;
    text[--end] = '.';
    if (rest == 0 && wholeDigit)
        text[--end] = '0';
    for (; rest > 0; rest /= 10)
        text[--end] = char('0' + rest % 10);
    if (raw < 0 && cents != 0)
        text[--end] = '-';
    return QString::fromLatin1(text + end, qsizetype(sizeof text) - end);
}

}  // namespace

QString amount(Money value) {
    return twoPlaces(value, false);
}

QString documentTotal(Money value) {
    return twoPlaces(value, true);
}

QString shortDate(QDate date) {
    const int year = date.isValid() ? date.year() : 0;
    if (year < 1 || year > 9999)
        return NumberFormat::formatDate(date, u"mm/dd/yy");
    const auto two = [](char* at, int n) {
        at[0] = char('0' + n / 10);
        at[1] = char('0' + n % 10);
    };
    char text[8];
    two(text, date.month());
    text[2] = '/';
    two(text + 3, date.day());
    text[5] = '/';
    two(text + 6, year % 100);
    return QString::fromLatin1(text, 8);
}

namespace {

// A table format's columns: the marks before each width, and the width.
struct FormatColumn {
    QString marks;
    int width = 0;
};

std::vector<FormatColumn> formatColumns(const QString& format) {
    std::vector<FormatColumn> columns;
    for (const QString& entry : QString(format).remove(u';').split(u'|')) {
        FormatColumn c;
        bool inMark = false;  // the length of a code column's codes, "=(6)"
        for (QChar ch : entry) {
            if (c.width == 0 && (inMark || ch == u'(')) {
                c.marks += ch;
                inMark = ch != u')';
            } else if (ch.isDigit())
                c.width = c.width * 10 + ch.digitValue();
            else if (c.width == 0)
                c.marks += ch;
        }
        columns.push_back(c);
    }
    return columns;
}

int padding(int width) {
    return qMin(50, width / 4);
}

}  // namespace

QString fittedFormat(page::PageWriter& w, const QString& format, const QStringList& cells) {
    // The last format read, as most rows of a report share one.
    static QString lastFormat;
    static std::vector<FormatColumn> lastColumns;
    if (format != lastFormat) {
        lastFormat = format;
        lastColumns = formatColumns(format);
    }
    static page::FontMetricsCache metrics;
    const std::vector<FormatColumn>& columns = lastColumns;
    const int n = int(qMin<qsizetype>(cells.size(), qsizetype(columns.size())));
    // What each cell needs: a number its whole width and the padding, a text no more than the
    // column gives it (it wraps).
    std::vector<int> need(columns.size(), 0);
    bool over = false;
    const page::Font font = w.font();
    for (int i = 0; i < n; ++i) {
        const QString& text = cells.at(i);
        if (text.isEmpty())
            continue;
        const int width = columns[i].width;
        const int wanted = qCeil(metrics.width(font, text)) + 2 * padding(qMax(width, 200)) + 1;
        if (wanted <= width) {
            need[i] = wanted;
        } else if (page::readsAsNumber(text)) {
            need[i] = wanted;
            over = true;
        } else {
            need[i] = width;
        }
    }
    if (!over)
        return format;
    // A figure wider than its column takes the room from the columns on its left, the nearest
    // first, so that the columns keep their right edges where they can and the row its width.
    std::vector<int> right(columns.size());
    int edge = 0;
    for (std::size_t i = 0; i < columns.size(); ++i)
        right[i] = edge += columns[i].width;
    std::vector<int> fitted = right;
    for (std::size_t i = columns.size() - 1; i > 0; --i)
        fitted[i - 1] = qMin(right[i - 1], fitted[i] - need[i]);
    if (fitted[0] < need[0])
        return format;  // the row cannot hold them all: the figures print as marks
    QString out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            out += u'|';
        out += columns[i].marks + QString::number(fitted[i] - (i > 0 ? fitted[i - 1] : 0));
    }
    if (format.trimmed().endsWith(u';'))
        out += u';';
    return out;
}

QString underColumns(const page::PageWriter& w, const QString& table, const QString& sums) {
    const QList<int> widths = w.columnWidths(table);
    const std::vector<FormatColumn> columns = formatColumns(sums);
    const qsizetype k = qsizetype(columns.size());
    const qsizetype n = widths.size();
    if (k == 0 || n < k)
        return sums;
    QString out;
    for (qsizetype i = 0; i < k; ++i) {
        int width = 0;
        if (i == 0)
            for (qsizetype t = 0; t <= n - k; ++t)
                width += widths.at(t);
        else
            width = widths.at(n - k + i);
        if (i > 0)
            out += u'|';
        out += columns[std::size_t(i)].marks + QString::number(width);
    }
    if (sums.trimmed().endsWith(u';'))
        out += u';';
    return out;
}

namespace {
QStringList* gRecorded = nullptr;
}  // namespace

void recordTableRows(QStringList* rows) {
    gRecorded = rows;
}

void tableRow(page::PageWriter& w, const QString& format, const QStringList& cells, bool closed) {
    if (gRecorded && !report::PageFlow::measuring(w))
        gRecorded->append(report::tableRowText(cells) + (closed ? QStringLiteral(";") : QString()));
    // An open row without text gives no row at all.
    if (!closed && (cells.isEmpty() || (cells.size() == 1 && cells.first().isEmpty())))
        return;
    // The cells as they are, without joining them to split them again; a cell's own "|" or
    // ";" prints as its look-alike as in a joined row.
    QStringList safe = cells;
    for (QString& cell : safe) {
        if (cell.contains(u'|') || cell.contains(u';'))
            cell = report::tableRowText({cell});
    }
    const QString fitted = fittedFormat(w, format, cells);
    // A column marked "~" (a memo) holds one line: a longer text is cut after its last whole
    // word that fits and ends with "...", so that the reader sees something is left out.
    if (fitted.contains(u'~')) {
        static page::FontMetricsCache metrics;
        // The columns of the last format cut, as the rows of a report share one (a row is
        // drawn twice where the page flow measures it first).
        static QString lastFitted;
        static std::vector<FormatColumn> lastColumns;
        if (fitted != lastFitted) {
            lastColumns = formatColumns(fitted);
            lastFitted = fitted;
        }
        const page::Font font = w.font();
        const std::vector<FormatColumn>& columns = lastColumns;
        for (std::size_t i = 0; i < columns.size() && qsizetype(i) < safe.size(); ++i) {
            if (!columns[i].marks.contains(u'~'))
                continue;
            const int inner = columns[i].width - 2 * padding(columns[i].width);
            safe[qsizetype(i)] = page::fitWords(safe.at(qsizetype(i)), inner, [&](QStringView t) {
                return metrics.width(font, t);
            });
        }
    }
    w.addTableCells(fitted, {safe});
}

}  // namespace aging
