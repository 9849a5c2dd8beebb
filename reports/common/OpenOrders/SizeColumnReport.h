#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <utility>

#include "base/Money.h"
#include "reports/common/OpenOrders/OpenOrderSelection.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The open purchase orders by size column, as pages: one line per item and row text with its
// sizes in the seven columns that prtColPosition gives their item type and size ("-" for a
// column before the line's last size that holds none), the line's quantity, dozens and amount;
// "*** Ord|Tot" after each item and "*** Grd|Tot" at the end with the totals per column. The
// quantities are the open quantities of the chosen order lines plus the receipt lines of the
// receipts made from the chosen orders (every receipt line without an order criterion).
namespace openorders {

struct SizeRecord {
    QString item;
    QString rowText;
    int position = 0;  // 1 to 7
    Money quantity;
    Money amount;
};

class SizeColumnReport {
public:
    static constexpr int kPositions = 7;
    static const QString& bodyFormat();
    static const QString& headerFormat();

    // "q|-|-|q|||" cells of a size header from prtColPosition's rows (position, size name) in
    // position order: per position its names shorter than four characters joined by ",", "*"
    // for a position without rows.
    static QString sizeHeader(const QList<std::pair<int, QString>>& rows);
    // As many "=" as fill the printable width, measured in "-" of the writer's font.
    static QString ruleText(const page::PageWriter& writer);

    explicit SizeColumnReport(page::PageWriter& writer) : m_w(writer) {}
    // Writes the body lines and the totals of the records (sorted by item, row text and
    // position). Throws DbError for a position outside 1 to 7.
    void writeBody(const std::function<bool(SizeRecord&)>& next);
    // The header of every page of the ended document: the title, "Page: k/n", the rules
    // around the column titles.
    void writeHeaders(const QString& title, const QString& sizeHeader);

private:
    void printLine(const QStringList& cells);

    page::PageWriter& m_w;
};

// The statement of the records: itemno, rowtext, colpos, qty, unit.
Statement sizeColumnStatement(const Selection& selection, Connection::Engine engine);
QString readSizeHeader(report::ReportReader& reader);
void writeSizeColumnBody(report::ReportReader& reader, const Selection& selection,
                         page::PageWriter& writer);

}  // namespace openorders
