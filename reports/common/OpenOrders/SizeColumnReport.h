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
// receipts made from the chosen orders (every receipt line without an order criterion). A
// company that has set no size positions at all gets its sizes in the columns of their numbers
// in the items' grids, headed by the sizes placed there.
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

    // "q|-|-|q|||" cells of a size header from rows (position, size name), prtColPosition's
    // or the sizes placed: per position its names shorter than four characters joined by ",",
    // in the rows' order, "*" for a position without rows.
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
    page::PageWriter& m_w;
};

// The statement of the records: itemno, rowtext, colnum (the size's position), coltext, qty,
// unit; the positions from prtColPosition, or byGridColumns the sizes' column numbers.
Statement sizeColumnStatement(const Selection& selection, Connection::Engine engine,
                              bool byGridColumns = false);
// prtColPosition's rows (position, size name) in the order of the size header.
QList<std::pair<int, QString>> readSizePositions(report::ReportReader& reader);
// The body; answers the (position, size name) of every size it placed, in the order met.
QList<std::pair<int, QString>> writeSizeColumnBody(report::ReportReader& reader,
                                                   const Selection& selection,
                                                   page::PageWriter& writer,
                                                   bool byGridColumns = false);

}  // namespace openorders
