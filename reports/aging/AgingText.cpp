#include "reports/aging/AgingText.h"

#include <cstdint>
#include <vector>

#include "base/NumberFormat.h"
#include "common/report/PageFlow.h"
#include "common/report/PagedReport.h"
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

}  // namespace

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
    // A column marked "~" (a memo) holds one line: a longer text is cut after its last whole
    // word that fits its cell as the page lays the table out, and ends with "...", so that the
    // reader sees something is left out.
    if (format.contains(u'~')) {
        // The columns of the last format read, as the rows of a report share one.
        static QString lastFormat;
        static std::vector<FormatColumn> lastColumns;
        if (format != lastFormat) {
            lastColumns = formatColumns(format);
            lastFormat = format;
        }
        for (std::size_t i = 0; i < lastColumns.size() && qsizetype(i) < safe.size(); ++i)
            if (lastColumns[i].marks.contains(u'~'))
                safe[qsizetype(i)] = w.oneLineCell(format, int(i), safe.at(qsizetype(i)));
    }
    w.addTableCells(format, {safe});
}

}  // namespace aging
