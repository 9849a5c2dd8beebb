/*
 * Writes matrix records to a sheet as bands: an item with more columns than fit side by side is
 * continued in further blocks of rows below. fill() gathers neighbouring records into an Item, and
 * writeItem() lays it out once it is complete, because the number of bands and the totals depend
 * on all its records. Records must therefore arrive grouped by item and row text, and by customer
 * where the style has customers. m_row is the next row to write, m_lastRow the last one written,
 * and the customer and grand sums grow with each item.
 */
#include "reports/common/OpenOrders/MatrixBands.h"

#include <QRegularExpression>
#include <array>

#include "base/DbError.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"

namespace openorders {

namespace {

// Used for both column limits, too many column texts and a column number out of range; only the
// message tells them apart.
DbError limitError(const QString& what) {
    return DbError(DbError::Kind::Other, 9, what);
}

}  // namespace

MatrixBandStyle MatrixBandStyle::byItem() {
    MatrixBandStyle s;
    s.totalLabel = QStringLiteral("*** Ord Tot");
    s.totalColumn = 1;
    s.blankZeroOnLast = true;
    return s;
}

MatrixBandStyle MatrixBandStyle::byItemBands() {
    return MatrixBandStyle{};
}

// Customer headings and totals divide this sheet, so its items follow one another without an empty
// row.
MatrixBandStyle MatrixBandStyle::byCustomer() {
    MatrixBandStyle s;
    s.customers = true;
    s.gapBetweenItems = false;
    return s;
}

// One item of one customer, gathered before it is written: its row texts in record order, each
// with its cells by column number.
struct MatrixBands::Item {
    // Cells are indexed by the column number from 1, hence the extra element; index 0 stays
    // unused. The has flags tell a cell whose quantity is zero, which is written, from one without
    // a record, which is left empty.
    struct Line {
        QString text;
        std::array<Money, kMaxColumns + 1> cells{};
        std::array<bool, kMaxColumns + 1> has{};
        Money quantity;
        Money amount;
    };
    QString customer;
    QString customerName;
    QString item;
    QList<Line> lines;
    std::array<Money, kMaxColumns + 1> columnTotals{};
    int largestColumn = 0;
    Money quantity;
    Money amount;
};

// The width is raised to at least 1 because the band calculations divide by it.
MatrixBands::MatrixBands(grid::SheetModel& sheet, int bandWidth, MatrixBandStyle style,
                         ColumnTexts columnTexts)
    : m_sheet(sheet),
      m_c(qMax(1, bandWidth)),
      m_style(std::move(style)),
      m_columnTexts(std::move(columnTexts)) {}

const QString& MatrixBands::rewriteNumberMessage() {
    static const QString text = QStringLiteral("Rewrite Number");
    return text;
}

// An empty text takes the largest column number, at least 1. Otherwise the leading digits count,
// capped by largest when that is positive: with largest 8, "12" gives 8 and "5 wide" gives 5. Text
// without leading digits, or with zero, gives no value. Taking six digits at most keeps toInt()
// from overflowing.
std::optional<int> MatrixBands::bandWidth(int largest, const QString& columnText) {
    if (columnText.trimmed().isEmpty())
        return qMax(1, largest);
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = digits.match(columnText);
    const int value = m.hasMatch() ? m.captured(1).left(6).toInt() : 0;
    if (largest > 0 && value > largest)
        return largest;
    if (value > 0)
        return value;
    return std::nullopt;
}

QString MatrixBands::customerTotalText(bool last) {
    return QStringLiteral("*** Customer Total  ") + QString(last ? 125 : 136, u'-');
}

QString MatrixBands::grandTotalText() {
    return QStringLiteral("*** Grand Total     ") + QString(149, u'=');
}

// Columns 1 and 2 hold the item and the row text, so cells start at 3. With a band width of 4,
// column 6 is the second of its band and lands in sheet column 4.
int MatrixBands::cellColumn(int column) const {
    return (column - 1) % m_c + 3;
}

int MatrixBands::bandOf(int column) const {
    return (column - 1) / m_c;
}

void MatrixBands::writeTotals(int row, Money quantity, Money amount, bool blankZero) {
    m_sheet.setText(m_c + 3, row, OpenQtySheet::quantityText(quantity, blankZero));
    m_sheet.setText(m_c + 4, row, OpenQtySheet::dozensText(quantity));
    m_sheet.setText(m_c + 5, row, OpenQtySheet::amountText(amount));
}

// Needs at least one line, as the first row text is used to look up the column texts; fill()
// ensures this, since the record that opens an item always joins it.
void MatrixBands::writeItem(const Item& it, bool lastOfSheet) {
    const QStringList texts = m_columnTexts(it.item, it.lines.constFirst().text);
    if (texts.size() > kMaxColumns)
        throw limitError(
            QStringLiteral("Item %1 has more than %2 column texts.").arg(it.item).arg(kMaxColumns));
    const int n = int(texts.size());
    // Records may use columns beyond the given texts; those cells are still written, under an
    // empty heading. Both values are at most kMaxColumns, which keeps the array indexes below in
    // range.
    const int positions = qMax(n, it.largestColumn);
    // Rounded up: 10 positions at width 4 make 3 bands.
    const int bands = qMax(1, (positions + m_c - 1) / m_c);
    const int r = int(it.lines.size());
    const int first = m_row;
    // Each band takes a heading, r lines and a total row. With r = 3, 3 bands and first = 5, the
    // bands start at rows 5, 10 and 15, the last total is in row 19 and end is 20.
    const int end = first + bands * (r + 2);  // the row after the item's last total row
    if (end + 2 > m_sheet.maxRows())
        m_sheet.setMaxRows(end + 2);
    const bool blank = lastOfSheet && m_style.blankZeroOnLast;

    m_sheet.setText(1, first, it.item);
    for (int b = 0; b < bands; ++b) {
        const int base = first + b * (r + 2);
        const bool lastBand = b == bands - 1;
        m_sheet.setBold(grid::Block{1, base, m_c + 5, base}, true);
        // Printed, a band's column texts head its first line, its total row closes its last,
        // and a page that goes on with the band begins with its column texts again; a later
        // band's header at a page's top names the item, which the sheet writes on the first.
        m_sheet.setRowKeep(base, grid::RowKeep::WithNext);
        // The columns below are numeric, so the heading cells need a kind of their own.
        m_sheet.setKind(grid::Block{3, base, m_c + 2, base}, grid::CellKind::Edit);
        m_sheet.setRowGroupHeading(base, 2);
        if (b > 0)
            m_sheet.setRowGroupName(base, it.item);
        for (int k = b * m_c + 1; k <= qMin(n, (b + 1) * m_c); ++k)
            m_sheet.setText(cellColumn(k), base, texts.at(k - 1));
        for (int j = 1; j <= r; ++j) {
            const Item::Line& line = it.lines.at(j - 1);
            const int row = base + j;
            m_sheet.setText(2, row, line.text);
            for (int k = b * m_c + 1; k <= qMin(positions, (b + 1) * m_c); ++k) {
                if (line.has[std::size_t(k)])
                    m_sheet.setText(cellColumn(k), row,
                                    OpenQtySheet::quantityText(line.cells[std::size_t(k)], false));
            }
            // Quantity and amount cover the whole line across its bands, so they are written once,
            // in the last band. Zero blanking touches only the final line and the total row of the
            // sheet's last item.
            if (lastBand)
                writeTotals(row, line.quantity, line.amount, blank && j == r);
        }
        const int total = base + r + 1;
        m_sheet.setText(m_style.totalColumn, total, m_style.totalLabel);
        m_sheet.setRowKeep(total, grid::RowKeep::WithPrevious);
        m_sheet.setRowGroupEnd(total, 2);
        for (int k = b * m_c + 1; k <= qMin(positions, (b + 1) * m_c); ++k)
            m_sheet.setText(cellColumn(k), total,
                            OpenQtySheet::quantityText(it.columnTotals[std::size_t(k)], false));
        if (lastBand)
            writeTotals(total, it.quantity, it.amount, blank);
    }
    m_lastRow = end - 1;
    m_row = end;
    m_customerQuantity += it.quantity;
    m_customerAmount += it.amount;
    m_grandQuantity += it.quantity;
    m_grandAmount += it.amount;
}

// Sums are cleared here for the next customer, so they must be written first. Moving on by two
// leaves an empty row before the next heading or the grand total.
void MatrixBands::writeCustomerTotal(bool last) {
    if (m_row + 3 > m_sheet.maxRows())
        m_sheet.setMaxRows(m_row + 3);
    m_sheet.setKind(grid::Block::cell(1, m_row), grid::CellKind::Static);
    m_sheet.setText(1, m_row, customerTotalText(last));
    m_sheet.setRowKeep(m_row, grid::RowKeep::WithPrevious);
    m_sheet.setRowGroupEnd(m_row, 1);
    writeTotals(m_row, m_customerQuantity, m_customerAmount, false);
    m_sheet.setBold(grid::Block{1, m_row, m_c + 5, m_row}, true);
    m_lastRow = m_row;
    m_customerQuantity = Money();
    m_customerAmount = Money();
    m_row += 2;
}

void MatrixBands::fill(const std::function<bool(MatrixRecord&)>& next) {
    m_sheet.setOverflow(true);
    m_sheet.setMaxRows(0);
    m_sheet.setMaxRows(kStartRows);
    m_sheet.setMaxCols(0);
    m_sheet.setMaxCols(m_c + 5);
    m_sheet.setAlign(grid::Block::columns(3, m_c + 5), grid::CellAlign::Right);
    // Quantities and the amount, beside the column texts over them: a workbook takes them as
    // numbers, the column texts (kept as texts in their rows) as texts.
    m_sheet.setKind(grid::Block::columns(3, m_c + 4), grid::CellKind::Integer);
    m_sheet.setKind(grid::Block::columns(m_c + 5, m_c + 5), grid::CellKind::Money);
    // The customer and item numbers are codes, whatever their digits.
    m_sheet.setKind(grid::Block::columns(1, 1), grid::CellKind::Code);
    // The item number and the row text lead every printed page of the sheet's columns.
    m_sheet.print.keyCols = 2;
    // The position and sums start over, so the same object can fill its sheet again.
    m_row = 1;
    m_lastRow = 0;
    m_customerQuantity = m_customerAmount = m_grandQuantity = m_grandAmount = Money();

    MatrixRecord rec;
    bool have = next(rec);
    // Without records the sheet keeps its layout but gets no total row, and m_lastRow stays 0.
    if (!have)
        return;
    QString customer;
    bool firstItem = true;
    while (have) {
        // firstItem makes the first record open a customer whatever its number is. A later change
        // writes the previous customer's total before the new heading.
        if (m_style.customers && (firstItem || rec.customer != customer)) {
            if (!firstItem)
                writeCustomerTotal(false);
            customer = rec.customer;
            if (m_row + 2 > m_sheet.maxRows())
                m_sheet.setMaxRows(m_row + 2);
            m_sheet.setText(1, m_row, rec.customer);
            m_sheet.setText(2, m_row, rec.customerName);
            m_sheet.setBold(grid::Block{1, m_row, m_c + 5, m_row}, true);
            // A page that goes on with the customer's items begins with its row again.
            m_sheet.setRowKeep(m_row, grid::RowKeep::WithNext);
            m_sheet.setRowGroupHeading(m_row, 1);
            ++m_row;
        } else if (!m_style.customers && !firstItem && m_style.gapBetweenItems) {
            ++m_row;
        }
        Item it;
        it.customer = rec.customer;
        it.customerName = rec.customerName;
        it.item = rec.item;
        // With customers, a change of customer ends the item even if the number stays the same;
        // without them, records of one item are added up across customers.
        while (have && rec.item == it.item && (!m_style.customers || rec.customer == customer)) {
            // Checked before the number is used as an index into the arrays.
            if (rec.column < 1 || rec.column > kMaxColumns)
                throw limitError(QStringLiteral("Column number %1 of item %2 is out of range.")
                                     .arg(rec.column)
                                     .arg(rec.item));
            // Only the latest line is compared, so a row text that returns after another one opens
            // a second line. Records for the same row text and column are added into one cell.
            if (it.lines.isEmpty() || it.lines.constLast().text != rec.rowText) {
                it.lines.append(Item::Line{});
                it.lines.last().text = rec.rowText;
            }
            Item::Line& line = it.lines.last();
            const auto c = std::size_t(rec.column);
            line.cells[c] += rec.quantity;
            line.has[c] = true;
            line.quantity += rec.quantity;
            line.amount += rec.amount;
            it.columnTotals[c] += rec.quantity;
            it.largestColumn = qMax(it.largestColumn, rec.column);
            it.quantity += rec.quantity;
            it.amount += rec.amount;
            have = next(rec);
        }
        // The next record has already been read, so !have tells whether this was the last item of
        // the sheet.
        writeItem(it, !have);
        firstItem = false;
    }
    // The last customer's total is still open, as only a following customer would have written it.
    // The row reserve made there also covers the grand total: a total in row 38 ensures 41 rows,
    // and the grand total goes to row 40.
    if (m_style.customers) {
        writeCustomerTotal(true);
        m_sheet.setKind(grid::Block::cell(1, m_row), grid::CellKind::Static);
        m_sheet.setText(1, m_row, grandTotalText());
        // The grand total, the empty row above it and the last customer's total together.
        m_sheet.setRowKeep(m_row - 1, grid::RowKeep::WithPrevious);
        m_sheet.setRowKeep(m_row, grid::RowKeep::WithPrevious);
        writeTotals(m_row, m_grandQuantity, m_grandAmount, false);
        m_sheet.setBold(grid::Block{1, m_row, m_c + 5, m_row}, true);
    } else {
        // Without customers the grand total follows directly on the last item's total row, within
        // the two spare rows writeItem() reserved.
        m_sheet.setText(1, m_row, QStringLiteral("*** Grd Tot ***"));
        m_sheet.setRowKeep(m_row, grid::RowKeep::WithPrevious);
        writeTotals(m_row, m_grandQuantity, m_grandAmount, m_style.blankZeroOnLast);
    }
    m_lastRow = m_row;
    if (m_row + 2 > m_sheet.maxRows())
        m_sheet.setMaxRows(m_row + 2);
}

}  // namespace openorders
