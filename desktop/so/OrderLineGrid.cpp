/*
 * Moves order lines between Recordset records and a SpreadGrid, with one line in each grid row and
 * one value in each column. setUp lays out the columns and empties the grid, so it comes before
 * any row is filled. fillRow then copies a stored line as it is, while fillSourceRow takes its
 * quantities from the caller and works out the extended price again. cellsOf and cellsOfAll hand
 * the cell texts to the sofigures code, and writeLines turns the rows back into records. The
 * grid's text is the only state these functions share; rows and columns count from 1, and row 0
 * holds the headings.
 */
#include "desktop/so/OrderLineGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/FieldWidths.h"
#include "desktop/so/OrderLineBoxes.h"
#include "ui/grid/SpreadGrid.h"

namespace solines {

namespace {

// The design of one grid column. A width of 0 gives the column no width, which keeps its value in
// the grid without showing it.
struct ColumnDesign {
    const char* header;
    double width;  // < 0: the grid's default width
    grid::CellAlign align;
};

constexpr grid::CellAlign L = grid::CellAlign::Left;
constexpr grid::CellAlign R = grid::CellAlign::Right;
constexpr grid::CellAlign C = grid::CellAlign::Center;

// The entries stand in column order: column c reads entry c - 1, so a new column needs its entry
// at the matching place. "Color" and "Size" are placeholders that setUp replaces with the caller's
// captions.
constexpr ColumnDesign kColumns[ColumnCount] = {
    {"Item No.", 12.38, L},
    {"Description", 20, L},
    {"Color", -1, L},
    {"Size", -1, L},
    {"W/H", 0, L},
    {"Order", 5.25, R},
    {"Ship", 5.12, R},
    {"Bk Ord", 5, R},
    {"U/M", 5.75, C},
    {"Unit Price", 6.62, R},
    {"Extended Price", 9.75, R},
    {"Taxable", 6.25, C},
    {"DC %", -1, R},
    {"DC Amount", -1, R},
    {"DC Amt Entered?", 0, L},
    {"Subj to Comm ?", 0, L},
    {"Comm %", -1, R},
    {"Item Type", 0, L},
    {"Sales Factor", 0, R},
    {"AutoNum", 0, L},
    {"EditFlag", 0, L},
    {"Min. Price", 0, R},
};

// A null rate gives an empty cell, so a line without a rate differs from one with a rate of 0.
QString percent(const Recordset& line, const char* field) {
    const QString name = QString::fromLatin1(field);
    return line.isNull(name) ? QString() : NumberFormat::format(line.toDouble(name), u"######.00");
}

// Unlike percent, a null amount is shown as a formatted 0, never as an empty cell.
QString amount(const Recordset& line, const char* field) {
    const QString name = QString::fromLatin1(field);
    return Module1::formatAmount(line.isNull(name) ? 0.0 : line.toDouble(name));
}

// Accepts the spellings 1, -1 and true in any letter case, with blanks around them ignored.
// Everything else, an empty or null-like text included, becomes "N".
QString flag(const Recordset& line, const char* field) {
    const QString v = line.text(QString::fromLatin1(field)).trimmed();
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0 ||
                   v.compare(u"-1", Qt::CaseInsensitive) == 0
               ? QStringLiteral("Y")
               : QStringLiteral("N");
}

// The width, in the grid's characters, that a heading takes with the header's margins.
double headingChars(const grid::SpreadGrid& grid, const QString& heading) {
    const QHeaderView* header = grid.horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The heading needs its text width plus the margin on both sides.
    const int needed = QFontMetrics(header->font()).horizontalAdvance(heading) + 2 * margin;
    // The grid gives a column its characters at the average width plus 6 pixels, rounded.
    const double chars = (needed - 6.5) / QFontMetricsF(grid.font()).averageCharWidth();
    // Rounding up to hundredths keeps the heading from losing a pixel. With 70 pixels needed and
    // an average width of 7, 63.5 / 7 = 9.071 becomes 9.08, and the grid gives 9.08 * 7 + 6 =
    // 69.56, rounded to 70.
    return std::ceil(chars * 100) / 100;
}

}  // namespace

void setUp(grid::SpreadGrid& grid, const QString& rowCaption, const QString& colCaption,
           bool withSourceLine) {
    // The source line column exists only on request; fillSourceRow looks at the column count to
    // learn whether it is there.
    grid.setMaxCols(withSourceLine ? SourceLine : ColumnCount);
    grid.setMaxRows(0);
    for (int c = 1; c <= ColumnCount; ++c) {
        const ColumnDesign& d = kColumns[c - 1];
        grid.setText(c, 0, QString::fromLatin1(d.header));
        // A shown column is never narrower than its heading ("Unit Price" was cut), also in
        // the grid's own font ("Extended Price").
        const double heading = std::max(0.8 * double(std::strlen(d.header)),
                                        headingChars(grid, QString::fromLatin1(d.header)));
        // A negative width passes both branches, so the column keeps the grid's default width.
        if (d.width > 0)
            grid.setColWidthChars(c, std::max(d.width, heading));
        else if (d.width == 0)
            grid.setColWidthChars(c, 0);
        grid.sheet().setAlign(grid::Block::columns(c, c), d.align);
    }
    // These captions must follow the loop, which has just written the placeholder headings into
    // the same cells.
    grid.setText(RowText, 0, rowCaption);
    grid.setText(ColText, 0, colCaption);
    if (withSourceLine) {
        grid.setText(SourceLine, 0, QStringLiteral("S/O No."));
        grid.setColWidthChars(SourceLine, 9);
    }
}

void fitColumns(grid::SpreadGrid& grid) {
    using namespace desk::fields;
    // The full qualification is needed: inside this function the plain name finds
    // solines::fitColumns first, which takes only the grid.
    desk::fields::fitColumns(
        grid, {ItemNo, RowText, ColText, Warehouse, Unit, ItemType, SourceLine}, widestCode());
    // The flags show "Y" or "N".
    desk::fields::fitColumns(grid, {Taxable, DcAmountEntered, SubjectToCommission}, widestCode(1));
    desk::fields::fitColumns(grid, {Order, Ship, BackOrder, SalesFactor}, widestQuantity());
    desk::fields::fitColumns(grid, {UnitPrice, Extended, DcAmount, MinPrice}, widestAmount());
    desk::fields::fitColumns(grid, {DcPercent, CommPercent}, widestRate());
    fitNames(grid, Description, kDescriptionLength);
}

// Fills a row the caller has already chosen; no row is added here. MinPrice is not touched, and
// EditFlag is cleared so that a loaded line starts without a mark.
void fillRow(grid::SpreadGrid& grid, int row, const Recordset& line) {
    auto put = [&](int col, const QString& text) { grid.setText(col, row, text); };
    put(ItemNo, line.text(u"itemno"));
    put(Description, line.text(u"description"));
    put(RowText, line.text(u"rowtext"));
    put(ColText, line.text(u"coltext"));
    put(Order, line.text(u"qord"));
    put(Ship, line.text(u"qshp"));
    put(BackOrder, line.text(u"qbord"));
    put(Unit, line.text(u"um"));
    put(UnitPrice, amount(line, "unit"));
    put(Extended, amount(line, "extended"));
    put(Taxable, flag(line, "applytax"));
    put(DcPercent, percent(line, "dcpercent"));
    put(DcAmount, amount(line, "dcamount"));
    const QString entered = line.text(u"dcamtentered");
    // An empty mark counts as "N", the same value writeLines stores for a cell that is not "Y".
    put(DcAmountEntered, entered.isEmpty() ? QStringLiteral("N") : entered);
    put(SubjectToCommission, flag(line, "commission"));
    put(CommPercent, percent(line, "commrate"));
    put(ItemType, line.text(u"itype"));
    put(SalesFactor, line.text(u"actualqty"));
    put(AutoNum, line.text(u"autonum"));
    put(EditFlag, QString());
}

// Fills a row from a line of another document, with the quantities in q instead of the stored
// ones. AutoNum is left alone, because the record's autonum identifies the source line and goes to
// the SourceLine column.
void fillSourceRow(grid::SpreadGrid& grid, int row, const Recordset& line,
                   const SourceQuantities& q) {
    auto put = [&](int col, const QString& text) { grid.setText(col, row, text); };
    put(ItemNo, line.text(u"itemno"));
    put(Description, line.text(u"description"));
    put(RowText, line.text(u"rowtext"));
    put(ColText, line.text(u"coltext"));
    put(Order, numberText(q.order));
    put(Ship, numberText(q.ship));
    put(BackOrder, numberText(q.backOrder));
    put(Unit, line.text(u"um"));
    const Money unit = line.isNull(u"unit") ? Money() : line.money(u"unit");
    put(UnitPrice, Module1::formatAmount(unit.toDouble()));
    // The extended price follows the shipped quantity, not the ordered one: 10 ordered, 4 shipped
    // at 2.50 gives 10.00. The product is rounded to cents before it is formatted.
    put(Extended, Module1::formatAmount(unit.timesQuantity(q.ship).roundedToCents().toDouble()));
    put(Taxable, flag(line, "applytax"));
    put(DcPercent, percent(line, "dcpercent"));
    put(DcAmount, amount(line, "dcamount"));
    const QString entered = line.text(u"dcamtentered");
    put(DcAmountEntered, entered.isEmpty() ? QStringLiteral("N") : entered);
    put(SubjectToCommission, flag(line, "commission"));
    put(CommPercent, percent(line, "commrate"));
    put(ItemType, line.text(u"itype"));
    put(SalesFactor, line.text(u"actualqty"));
    put(EditFlag, QString());
    if (grid.maxCols() >= SourceLine)
        put(SourceLine, line.text(u"autonum"));
}

// The cells are passed on as text, so an empty quantity stays distinct from a 0.
sofigures::LineCells cellsOf(const grid::SpreadGrid& grid, int row) {
    sofigures::LineCells c;
    c.kind = grid.getText(ItemType, row);
    c.order = grid.getText(Order, row);
    c.ship = grid.getText(Ship, row);
    c.backOrder = grid.getText(BackOrder, row);
    c.unitPrice = grid.getText(UnitPrice, row);
    c.extended = grid.getText(Extended, row);
    c.taxable = grid.getText(Taxable, row);
    c.subjectToCommission = grid.getText(SubjectToCommission, row);
    c.factor = grid.getText(SalesFactor, row);
    return c;
}

// Grid row r lands at index r - 1 of the list; a grid without rows gives an empty list.
QList<sofigures::LineCells> cellsOfAll(const grid::SpreadGrid& grid) {
    QList<sofigures::LineCells> cells;
    cells.reserve(grid.maxRows());
    for (int r = 1; r <= grid.maxRows(); ++r)
        cells << cellsOf(grid, r);
    return cells;
}

namespace {

// A quantity cell that is 0: a number of value 0 (an empty cell is not 0).
bool zeroCell(const QString& text) {
    const std::optional<double> v = sofigures::cellNumber(text);
    return v && *v == 0;
}

}  // namespace

// Adds one record for each row that is not skipped and does not remove or look up existing ones.
// The numbering starts at 0, so rows with zero quantities ahead of the first counted line get
// number 0.
void writeLines(Recordset& rs, const grid::SpreadGrid& g, const LineRecord& how) {
    int lineNo = 0;
    for (int r = 1; r <= g.maxRows(); ++r) {
        auto cell = [&](int c) { return g.getText(c, r); };
        auto number = [&](int c) { return Module1::toNumber(cell(c)); };
        // A line whose quantities are all 0 shares the number of the line before it.
        const bool none = how.credited ? zeroCell(cell(Ship))
                                       : zeroCell(cell(Order)) && zeroCell(cell(Ship)) &&
                                             zeroCell(cell(BackOrder));
        // Rows with quantities 5, 0 and 2 get the numbers 1, 1 and 2. A row with empty quantity
        // cells does count, since an empty cell is not 0.
        if (!none)
            ++lineNo;
        const QString kind = cell(ItemType);
        // These kinds are not stored, but the skip comes after the count, so such a row can use up
        // a number and leave a gap in linenum.
        if (kind == u"mh" || kind == u"ph")
            continue;
        rs.addNew();
        rs.setValue(u"invno", how.documentNo);
        rs.setValue(u"itemno", cell(ItemNo));
        rs.setValue(u"description", cell(Description));
        if (how.credited) {
            // A credited line takes all three quantities from the Ship cell with the sign turned:
            // 3 shipped is stored as -3 in qord, qshp and qbord, and an extended 30.00 as -30.00.
            const double credited = -number(Ship);
            for (const char* q : {"qord", "qshp", "qbord"})
                rs.setValue(QString::fromLatin1(q), credited);
            rs.setValue(u"extended", -number(Extended));
        } else {
            rs.setValue(u"qord", number(Order));
            rs.setValue(u"qshp", number(Ship));
            rs.setValue(u"qbord", number(BackOrder));
            rs.setValue(u"extended", number(Extended));
        }
        rs.setValue(u"um", cell(Unit));
        rs.setValue(u"unit", number(UnitPrice));
        // The "1" and "0" stored here are what flag turns back into "Y" and "N" when the line is
        // loaded.
        rs.setValue(u"applytax", cell(Taxable) == u"Y" ? QStringLiteral("1") : QStringLiteral("0"));
        rs.setValue(u"commission",
                    cell(SubjectToCommission) == u"Y" ? QStringLiteral("1") : QStringLiteral("0"));
        rs.setValue(u"actualqty", 1.0);
        rs.setValue(u"itype", kind);
        rs.setValue(u"rowtext", cell(RowText));
        rs.setValue(u"coltext", cell(ColText));
        rs.setValue(u"invdate", how.invdate);
        rs.setValue(u"shpdate", how.shpdate);
        rs.setValue(u"canceldate", how.canceldate);
        rs.setValue(u"linenum", lineNo);
        rs.setValue(u"commrate", number(CommPercent));
        rs.setValue(u"dcamount", number(DcAmount));
        rs.setValue(u"dcamtentered",
                    cell(DcAmountEntered) == u"Y" ? QStringLiteral("Y") : QStringLiteral("N"));
        rs.setValue(u"dcpercent", number(DcPercent));
        rs.setValue(u"scalefactor", 1.0);
        rs.setValue(u"autonum", cell(AutoNum));
        // Reads a column that exists only when setUp was called with withSourceLine, so the two
        // settings belong together.
        if (how.sourceLine)
            rs.setValue(u"soautonum", cell(SourceLine));
        // Outside editing the flag is stored empty, whatever the cell holds.
        rs.setValue(u"editflag", how.editing ? cell(EditFlag) : QString());
        rs.update();
    }
}

}  // namespace solines
