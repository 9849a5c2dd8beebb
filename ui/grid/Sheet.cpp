/*
 * Keeps a grid's texts, headings, styles and row settings in memory, and offers them through calls
 * that count columns and rows from 1 and through Qt's item model, which counts from 0. In the
 * calls row 0 stands for the column headings and column 0 for the row headings. A style is looked
 * up field by field, first on the cell, then on its column, then as a default, and the setters
 * that take a Block write it through applyStyle. Cell edits from a view pass through setData to
 * setText, which stores the text and sends the signals. With redraw off the cells' change signals
 * are held back, while inserted and removed rows and columns are still announced, as views need
 * for their indexes.
 */
#include "ui/grid/Sheet.h"

#include <QFont>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "ui/Fonts.h"
#include "ui/page/PageFonts.h"

namespace grid {

namespace {

constexpr double kDefaultColWidth = 9;  // characters
constexpr int kRowPadding = 60;         // twips above and below the text of a row

// The kinds that stand right by default and for which setData refuses text that is no number.
bool isNumericKind(CellKind k) {
    return k == CellKind::Integer || k == CellKind::Number || k == CellKind::Money;
}

// Tries the formats in order and returns the first valid date, or a null date when none fits. Only
// a format ending in "/yy" is shifted: "1/5/29" is read as 1929 and becomes 2029, while "1/5/1929"
// stays in 1929.
QDate readDate(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "MM/dd/yy", "M/d/yy", "yyyy-MM-dd"}) {
        QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid()) {
            // Two-digit years: 00-29 this century, 30-99 the last, as the date boxes read them.
            if (QString::fromLatin1(format).endsWith(QLatin1String("/yy")) && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

}  // namespace

// Reads an amount as people type it: " -$1,234.50 " loses its spaces, comma and dollar sign and
// gives -1234.5. The decimal sign is a point whatever the system's locale. An empty text or a lone
// "$" is no number, which callers must tell apart from 0.
std::optional<double> readNumber(QString text) {
    text = text.trimmed();
    text.remove(QLatin1Char(','));
    if (text.startsWith(QLatin1Char('$')))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-$")))
        text.remove(1, 1);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    // "inf", "nan" and digits beyond a double's range read as doubles, but as no number.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The settings of one cell or one column. An empty field means "not set here" and sends resolve on
// to the next place, so it differs from a field set to false or 0. A field added here also needs
// its line in applyStyle's clearing of cells.
struct SheetModel::Style {
    std::optional<CellKind> kind;
    std::optional<int> decimals;
    std::optional<std::pair<qint64, qint64>> range;
    std::optional<CellAlign> align;
    std::optional<bool> bold;
    std::optional<double> fontSize;
    std::optional<bool> locked;
    std::optional<QColor> back;
    std::optional<QColor> fore;
    std::optional<QColor> bottomLine;
    std::optional<QColor> topLine;
    // One list shared by the cells or columns of a block; null means no list is set here.
    std::shared_ptr<const QStringList> items;
};

// A cell without settings of its own has no Style at all, and resolve goes straight to the
// column's.
struct SheetModel::Cell {
    QString text;
    int comboIndex = -1;
    std::unique_ptr<Style> style;

    Cell() = default;
    // A copy gets a Style of its own, so that a later change to one cell cannot show in the other.
    Cell(const Cell& o)
        : text(o.text),
          comboIndex(o.comboIndex),
          style(o.style ? std::make_unique<Style>(*o.style) : nullptr) {}
    // noexcept matters here: a vector that grows moves its cells only when their move cannot
    // throw, and would otherwise copy every text and Style.
    Cell(Cell&&) noexcept = default;
    Cell& operator=(const Cell& o) {
        if (this != &o) {
            text = o.text;
            comboIndex = o.comboIndex;
            style = o.style ? std::make_unique<Style>(*o.style) : nullptr;
        }
        return *this;
    }
    Cell& operator=(Cell&&) noexcept = default;
    // For writing only: it makes the Style when there is none, which a lookup has no need to do.
    Style& ownStyle() {
        if (!style)
            style = std::make_unique<Style>();
        return *style;
    }
};

// One row with all that travels with it when rows are inserted, deleted or sorted. cells holds
// exactly m_cols entries, column 1 at index 0; makeRow and setMaxCols keep it so.
struct SheetModel::Row {
    QString heading;
    // In twips; 0 means no height was set, and rowHeightTwips then works one out from the fonts.
    int height = 0;
    RowKeep keep = RowKeep::Free;
    int groupHeading = 0;
    int groupEnd = 0;
    QString groupName;
    std::vector<Cell> cells;
};

// Counts in letters without a zero, which is why col is lowered before each division: 26 gives "Z"
// and 27 "AA". For 28, 27 % 26 = 1 gives "B", then the 1 left over gives "A", so "AB". 0 gives an
// empty text.
QString columnLetters(int col) {
    QString s;
    while (col > 0) {
        --col;
        s.prepend(QChar(u'A' + col % 26));
        col /= 26;
    }
    return s;
}

// The arrays kept per column have an entry 0 for the row headings' column, even in a sheet without
// columns, so that a column's number is its index.
SheetModel::SheetModel(QObject* parent) : QAbstractTableModel(parent) {
    m_colHeadings.resize(1);
    m_colStyles.resize(1);
    m_colWidths.resize(1, kDefaultColWidth);
}

// Defined here, where Row, Cell and Style are complete, as destroying the containers that hold
// them requires.
SheetModel::~SheetModel() = default;

// --- size ---------------------------------------------------------------------------------------

SheetModel::Row SheetModel::makeRow() const {
    Row r;
    r.cells.resize(std::size_t(m_cols));
    return r;
}

int SheetModel::maxRows() const {
    return int(m_rows.size());
}

// Adds blank rows at the end or cuts rows off there; what the cut rows held is lost. A negative
// count is taken as 0. Growing from 3 rows to 5 announces the model's rows 3 to 4, and going back
// to 3 announces the same two as removed.
void SheetModel::setMaxRows(int rows) {
    rows = qMax(0, rows);
    const int old = maxRows();
    if (rows == old)
        return;
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        // Grown by doubling: builders that add a row or two at a time stay linear.
        if (m_rows.capacity() < std::size_t(rows))
            m_rows.reserve(std::max(std::size_t(rows), m_rows.capacity() * 2));
        for (int i = old; i < rows; ++i)
            m_rows.push_back(makeRow());
        endInsertRows();
    } else {
        beginRemoveRows({}, rows, old - 1);
        m_rows.resize(std::size_t(rows));
        endRemoveRows();
    }
}

void SheetModel::setMaxCols(int cols) {
    cols = qMax(0, cols);
    if (cols == m_cols)
        return;
    const int old = m_cols;
    if (cols > old)
        beginInsertColumns({}, old, cols - 1);
    else
        beginRemoveColumns({}, cols, old - 1);
    // Between the begin and end calls the rows and the arrays kept per column must all reach the
    // new size, since the lookups test against m_cols alone. The arrays have one entry more than
    // there are columns, for column 0. Columns cut off lose their texts and settings, and come
    // back blank.
    m_cols = cols;
    for (Row& r : m_rows)
        r.cells.resize(std::size_t(cols));
    m_colHeadings.resize(std::size_t(cols) + 1);
    m_colStyles.resize(std::size_t(cols) + 1);
    m_colWidths.resize(std::size_t(cols) + 1, kDefaultColWidth);
    if (cols > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

// --- cells --------------------------------------------------------------------------------------

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void outsideSheet(const char* what, int col, int row,
                                                         int cols, int rows) {
    throw SheetError(QStringLiteral("%1: cell (%2, %3) is outside the sheet of %4 x %5")
                         .arg(QLatin1String(what))
                         .arg(col)
                         .arg(row)
                         .arg(cols)
                         .arg(rows)
                         .toStdString());
}

}  // namespace

// The cell lookups below are taken in place by every reader and writer of a cell, the text
// of each of an order's lines among them; the failure alone is a call.
__attribute__((always_inline)) inline void SheetModel::requireCell(int col, int row,
                                                                   const char* what) const {
    // Column 0 and row 0 pass, as they name the headings, so passing this check does not yet mean
    // that there is a cell. text and setText deal with the headings before they look a cell up.
    const int rows = int(m_rows.size());
    if (col < 0 || col > m_cols || row < 0 || row > rows)
        outsideSheet(what, col, row, m_cols, rows);
}

__attribute__((always_inline)) inline const SheetModel::Cell* SheetModel::cellAt(int col,
                                                                                 int row) const {
    // Headings and places outside the sheet give nullptr here instead of an exception, so readers
    // such as hasData and comboIndex can answer for them.
    if (col < 1 || col > m_cols || row < 1 || row > int(m_rows.size()))
        return nullptr;
    return &m_rows[std::size_t(row - 1)].cells[std::size_t(col - 1)];
}

// Both numbers must be at least 1 and inside the sheet: they are lowered by one and used as
// indexes as they are.
__attribute__((always_inline)) inline SheetModel::Cell& SheetModel::cellRef(int col, int row) {
    return m_rows[std::size_t(row - 1)].cells[std::size_t(col - 1)];
}

__attribute__((always_inline)) inline const SheetModel::Style* SheetModel::columnStyle(
    int col) const {
    // Also nullptr for a column that was never given a setting for all of its rows.
    if (col < 1 || col > m_cols)
        return nullptr;
    return m_colStyles[std::size_t(col)].get();
}

// Looks up one field. A cell's Style that leaves the field empty does not stop the search: a cell
// with only bold set in a Money column is bold and still of kind Money. For row 0 or a row past
// the end the column's setting alone answers. get must return something that tests false when
// unset, such as an optional or a shared pointer.
template <typename Get>
auto SheetModel::resolve(int col, int row, Get get) const {
    if (const Cell* c = cellAt(col, row); c && c->style) {
        if (auto v = get(*c->style))
            return v;
    }
    if (const Style* s = columnStyle(col))
        return get(*s);
    return decltype(get(std::declval<const Style&>())){};
}

// Takes sheet numbers and tells the views of one cell. Headings have no index in the model, so a 0
// is turned away before it would become -1.
void SheetModel::changed(int col, int row) {
    if (!m_redraw || col < 1 || row < 1)
        return;
    const QModelIndex i = index(row - 1, col - 1);
    emit dataChanged(i, i);
}

void SheetModel::changedAll() {
    // A sheet without rows or columns has no first and last index to send.
    if (!m_redraw || m_rows.empty() || m_cols == 0)
        return;
    emit dataChanged(index(0, 0), index(maxRows() - 1, m_cols - 1));
    emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

QString SheetModel::text(int col, int row) const {
    requireCell(col, row, "GetText");
    // The corner belongs to neither kind of heading and reads as empty.
    if (row == 0)
        return col == 0 ? QString() : m_colHeadings[std::size_t(col)];
    if (col == 0)
        return m_rows[std::size_t(row - 1)].heading;
    return cellAt(col, row)->text;
}

void SheetModel::setText(int col, int row, const QString& text) {
    requireCell(col, row, "SetText");
    // Headings are stored apart from the cells and have their own signal. A text written to the
    // corner is dropped.
    if (row == 0) {
        if (col > 0) {
            m_colHeadings[std::size_t(col)] = text;
            if (m_redraw)
                emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
        }
        return;
    }
    if (col == 0) {
        m_rows[std::size_t(row - 1)].heading = text;
        if (m_redraw)
            emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        return;
    }
    Cell& c = cellRef(col, row);
    const CellKind k = kind(col, row);
    // A text written again as it stands changes nothing to draw. A check box still tells its
    // click and a list finds its entry again, as they did.
    if (k != CellKind::CheckBox && k != CellKind::ComboList && c.text == text)
        return;
    c.text = text;
    if (k == CellKind::ComboList) {
        const QStringList items = comboItems(col, row);
        // -1 when the text is not in the list; the text is kept all the same. Of equal entries the
        // first is found.
        c.comboIndex = int(items.indexOf(text));
    }
    // Signals go out last, once text and index are stored, so a receiver that reads the cell finds
    // the new state. checkChanged is sent even while redraw is off.
    changed(col, row);
    if (k == CellKind::CheckBox)
        emit checkChanged(col, row);
}

// What is shown above a column: its own text or else its letters. text returns the stored heading
// instead, which may be empty.
QString SheetModel::colHeading(int col) const {
    const QString& t = m_colHeadings.at(std::size_t(col));
    return t.isEmpty() ? columnLetters(col) : t;
}

// Views are told at once, whether or not redraw is on.
void SheetModel::setHeadingsBold(bool on) {
    m_headingsBold = on;
    if (m_cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

QString SheetModel::rowHeading(int row) const {
    const QString& t = m_rows.at(std::size_t(row - 1)).heading;
    return t.isEmpty() ? QString::number(row) : t;
}

// A check box counts any number but 0 as ticked, so "0.5" gives 1 and "x" gives 0. In other kinds
// only a plain whole number is read: "12" gives 12, while "12.5" and an empty text give 0.
int SheetModel::value(int col, int row) const {
    const QString t = text(col, row).trimmed();
    if (kind(col, row) == CellKind::CheckBox) {
        bool ok = false;
        const double v = QLocale::c().toDouble(t, &ok);
        return ok && v != 0 ? 1 : 0;
    }
    return t.toInt();
}

// For a check box any v but 0 is stored as "1", so value reads back 1 or 0 and not v itself.
void SheetModel::setValue(int col, int row, int v) {
    if (kind(col, row) == CellKind::CheckBox)
        setText(col, row, v ? QStringLiteral("1") : QStringLiteral("0"));
    else
        setText(col, row, QString::number(v));
}

// The text as a value of the cell's kind. An invalid QVariant means that the text is empty or does
// not read as that kind, so a blank amount is not mistaken for 0.
QVariant SheetModel::typedValue(int col, int row) const {
    const QString t = text(col, row);
    switch (kind(col, row)) {
        case CellKind::CheckBox:
            return value(col, row);
        case CellKind::Integer: {
            // The range test must stay ahead of the cast in the condition, because casting a
            // double too large for a qint64 is undefined. "1,200.0" gives 1200; "12.5" is not
            // whole and gives no value.
            const auto v = readNumber(t);
            // Whole and within a 64-bit integer (2^63 itself is not).
            if (!v || std::fabs(*v) >= 9223372036854775808.0 || *v != double(qint64(*v)))
                return {};
            return qlonglong(*v);
        }
        case CellKind::Number:
        case CellKind::Money: {
            const auto v = readNumber(t);
            return v ? QVariant(*v) : QVariant();
        }
        case CellKind::Date: {
            const QDate d = readDate(t);
            return d.isValid() ? QVariant(d) : QVariant();
        }
        default:
            return t;
    }
}

// Text alone counts, a single space included; a colour or another setting does not. Headings and
// places outside the sheet have no data.
bool SheetModel::hasData(int col, int row) const {
    const Cell* c = cellAt(col, row);
    return c && !c->text.isEmpty();
}

// --- rows ---------------------------------------------------------------------------------------

void SheetModel::insertRowsAt(int row, int n) {
    if (n <= 0)
        return;
    // One past the last row is allowed and appends.
    if (row < 1 || row > maxRows() + 1)
        throw SheetError(QStringLiteral("insert rows: row %1 is outside the sheet of %2 rows")
                             .arg(row)
                             .arg(maxRows())
                             .toStdString());
    // The model's numbers start at 0 and include both ends: 2 rows put in at row 3 are its rows 2
    // to 3.
    beginInsertRows({}, row - 1, row + n - 2);
    // The new rows are made first and moved in with one insert, so the rows below shift once and
    // not n times.
    std::vector<Row> fresh;
    fresh.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        fresh.push_back(makeRow());
    m_rows.insert(m_rows.begin() + (row - 1), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    endInsertRows();
}

void SheetModel::deleteRowsAt(int row, int n) {
    if (n <= 0)
        return;
    if (row < 1 || row > maxRows())
        throw SheetError(QStringLiteral("delete rows: row %1 is outside the sheet of %2 rows")
                             .arg(row)
                             .arg(maxRows())
                             .toStdString());
    // Cuts n off at the sheet's end: 5 rows from row 8 of 10 become 3, the model's rows 7 to 9.
    // The row to start at must exist, though.
    n = qMin(n, maxRows() - row + 1);
    beginRemoveRows({}, row - 1, row + n - 2);
    m_rows.erase(m_rows.begin() + (row - 1), m_rows.begin() + (row - 1 + n));
    endRemoveRows();
}

// Sorts whole rows, so headings, heights, styles and group settings go along and the block's
// columns play no part. A block row below 1 means all rows. Only the first three keys are used.
void SheetModel::sortRows(Block block, const QList<SortKey>& keys) {
    const int first = block.row < 1 ? 1 : block.row;
    const int last = block.row < 1 ? maxRows() : qMin(maxRows(), qMax(block.row2, block.row));
    if (last <= first || keys.isEmpty())
        return;
    QList<SortKey> used = keys.mid(0, 3);
    // Keys are checked before the views are told of a new layout, so a bad key throws with the
    // sheet and its views as they were.
    for (const SortKey& k : used) {
        if (k.col < 1 || k.col > m_cols)
            throw SheetError(QStringLiteral("sort: key column %1 is outside the sheet")
                                 .arg(k.col)
                                 .toStdString());
    }
    // Date columns compare as dates; decided per key column from its kind.
    std::vector<bool> dateKey;
    for (const SortKey& k : used) {
        // Only the column's own kind is asked; a Date kind set on single cells does not make the
        // key a date key.
        const Style* s = columnStyle(k.col);
        dateKey.push_back(s && s->kind == CellKind::Date);
    }
    // Returns a negative number, 0 or a positive one. Dates are tried in date columns, then
    // numbers, then text without regard to case. Both cells must read the same way: "$9" comes
    // before "10" as a number, but "9" and "n/a" are compared as text.
    const auto compareCells = [&](const Cell& a, const Cell& b, std::size_t key) {
        if (dateKey[key]) {
            const QDate da = readDate(a.text), db = readDate(b.text);
            if (da.isValid() && db.isValid())
                return da < db ? -1 : (db < da ? 1 : 0);
        }
        const auto na = readNumber(a.text), nb = readNumber(b.text);
        if (na && nb)
            return *na < *nb ? -1 : (*nb < *na ? 1 : 0);
        return QString::compare(a.text, b.text, Qt::CaseInsensitive);
    };
    emit layoutAboutToBeChanged();
    // The sort is stable, so rows equal in every key keep their order.
    std::stable_sort(m_rows.begin() + (first - 1), m_rows.begin() + last,
                     [&](const Row& a, const Row& b) {
                         for (std::size_t i = 0; i < std::size_t(used.size()); ++i) {
                             const std::size_t c = std::size_t(used[qsizetype(i)].col - 1);
                             int r = compareCells(a.cells[c], b.cells[c], i);
                             // Turning the sign round, and not the result of the test, leaves
                             // equal cells equal, so the next key still gets its say and a row
                             // never sorts before itself.
                             if (!used[qsizetype(i)].ascending)
                                 r = -r;
                             if (r != 0)
                                 return r < 0;
                         }
                         return false;
                     });
    emit layoutChanged();
}

// --- look and kinds -----------------------------------------------------------------------------

template <typename Apply>
void SheetModel::applyStyle(Block block, Apply apply) {
    // A negative col or row takes in everything that way, and a negative col2 or row2 runs to the
    // last one; an end before its start is moved up to the start. With 5 columns, col 2 and col2
    // -1 give columns 2 to 5.
    const bool allCols = block.col < 0;
    const bool allRows = block.row < 0;
    const int c1 = allCols ? 1 : block.col;
    const int c2 = allCols ? m_cols : qMax(block.col, block.col2 < 0 ? m_cols : block.col2);
    const int r1 = allRows ? 1 : block.row;
    const int r2 = allRows ? maxRows() : qMax(block.row, block.row2 < 0 ? maxRows() : block.row2);
    // Checked before anything is written, so a block that throws has changed nothing. The rows are
    // not checked for a block of all rows, which lets columns be set up while the sheet has no
    // rows.
    if (c1 < 1 || c2 > m_cols || (!allRows && (r1 < 1 || r2 > maxRows())))
        throw SheetError(QStringLiteral("block (%1, %2)-(%3, %4) is outside the sheet of %5 x %6")
                             .arg(c1)
                             .arg(r1)
                             .arg(c2)
                             .arg(r2)
                             .arg(m_cols)
                             .arg(maxRows())
                             .toStdString());
    for (int c = c1; c <= c2; ++c) {
        // A block of all rows is not the same as one from row 1 to the last: the first sets the
        // column and holds for rows added later, the second sets only the cells there now.
        if (allRows) {
            // The column's own setting, for the rows to come as well; cells of the column give
            // up their own.
            auto& s = m_colStyles[std::size_t(c)];
            if (!s)
                s = std::make_unique<Style>();
            apply(*s);
            for (Row& row : m_rows) {
                Cell& cell = row.cells[std::size_t(c - 1)];
                if (cell.style) {
                    // Running apply on an empty Style shows which fields it sets. If a column is
                    // set bold, a cell's own bold is dropped but its own colour stays.
                    Style cleared;
                    apply(cleared);
                    // Drop the field the block just set, so that the column's value holds.
                    if (cleared.kind)
                        cell.style->kind.reset();
                    if (cleared.decimals)
                        cell.style->decimals.reset();
                    if (cleared.range)
                        cell.style->range.reset();
                    if (cleared.align)
                        cell.style->align.reset();
                    if (cleared.bold)
                        cell.style->bold.reset();
                    if (cleared.fontSize)
                        cell.style->fontSize.reset();
                    if (cleared.locked)
                        cell.style->locked.reset();
                    if (cleared.back)
                        cell.style->back.reset();
                    if (cleared.fore)
                        cell.style->fore.reset();
                    if (cleared.bottomLine)
                        cell.style->bottomLine.reset();
                    if (cleared.topLine)
                        cell.style->topLine.reset();
                    if (cleared.items)
                        cell.style->items.reset();
                }
            }
        } else {
            for (int r = r1; r <= r2; ++r)
                apply(cellRef(c, r).ownStyle());
        }
    }
    // One signal for the whole block, however many cells it has.
    changedAll();
}

CellKind SheetModel::kind(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.kind; }).value_or(CellKind::Edit);
}

void SheetModel::setKind(Block block, CellKind k) {
    applyStyle(block, [k](Style& s) { s.kind = k; });
}

int SheetModel::decimals(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.decimals; }).value_or(2);
}

// Only 0 and 2 are ever stored: 0 stays 0, and any other number, 1 or 3 as well, becomes 2. A cell
// with nothing set also has 2.
void SheetModel::setDecimals(Block block, int d) {
    applyStyle(block, [d](Style& s) { s.decimals = d == 0 ? 0 : 2; });
}

// Has no default: an empty result means that neither the cell nor its column was given a range.
std::optional<std::pair<qint64, qint64>> SheetModel::integerRange(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.range; });
}

void SheetModel::setIntegerRange(Block block, qint64 min, qint64 max) {
    applyStyle(block, [=](Style& s) { s.range = std::make_pair(min, max); });
}

// An alignment set on the cell or its column wins over the one that follows from the kind, so a
// later change of kind moves the text only where none was set.
CellAlign SheetModel::align(int col, int row) const {
    if (auto a = resolve(col, row, [](const Style& s) { return s.align; }))
        return *a;
    // Numbers stand right and check boxes in the middle unless told otherwise.
    const CellKind k = kind(col, row);
    if (isNumericKind(k))
        return CellAlign::Right;
    if (k == CellKind::CheckBox)
        return CellAlign::Center;
    return CellAlign::Left;
}

void SheetModel::setAlign(Block block, CellAlign a) {
    applyStyle(block, [a](Style& s) { s.align = a; });
}

bool SheetModel::bold(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.bold; }).value_or(false);
}

void SheetModel::setBold(Block block, bool on) {
    applyStyle(block, [on](Style& s) { s.bold = on; });
}

// Falls back to the sheet's own font, so cells without a size follow setFont.
double SheetModel::fontSize(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.fontSize; }).value_or(m_font.size);
}

void SheetModel::setFontSize(Block block, double points) {
    // A size of 0 or less is ignored, so it cannot be used to take a size back.
    if (points > 0)
        applyStyle(block, [points](Style& s) { s.fontSize = points; });
}

// The largest size among the row's cells that have text, and never less than the sheet's. With a
// sheet font of 10, a filled cell of 14 gives 14, while an empty one of 20 or a filled one of 8
// leaves 10.
double SheetModel::rowFontSize(int row) const {
    double size = m_font.size;
    if (row < 1 || row > maxRows())
        return size;
    const Row& r = m_rows[std::size_t(row - 1)];
    for (int c = 1; c <= m_cols; ++c) {
        const Cell& cell = r.cells[std::size_t(c - 1)];
        if (cell.text.isEmpty())
            continue;
        size = qMax(size, fontSize(c, row));
    }
    return size;
}

// A Static cell is locked even where setLocked was given false. The lock holds for edits through
// setData; the program's own setText still writes to the cell.
bool SheetModel::locked(int col, int row) const {
    if (kind(col, row) == CellKind::Static)
        return true;
    return resolve(col, row, [](const Style& s) { return s.locked; }).value_or(false);
}

void SheetModel::setLocked(Block block, bool on) {
    applyStyle(block, [on](Style& s) { s.locked = on; });
}

QColor SheetModel::backColor(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.back; }).value_or(QColor());
}

// An invalid colour set on a cell still counts as set: it hides the column's colour and the cell
// shows none. The other colours work the same way.
void SheetModel::setBackColor(Block block, const QColor& color) {
    applyStyle(block, [color](Style& s) { s.back = color; });
}

QColor SheetModel::foreColor(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.fore; }).value_or(QColor());
}

void SheetModel::setForeColor(Block block, const QColor& color) {
    applyStyle(block, [color](Style& s) { s.fore = color; });
}

// data has no role for the line colours, so whoever draws the lines asks for them here and in
// topLineColor.
QColor SheetModel::bottomLineColor(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.bottomLine; }).value_or(QColor());
}

void SheetModel::setBottomLineColor(Block block, const QColor& color) {
    applyStyle(block, [color](Style& s) { s.bottomLine = color; });
}

QColor SheetModel::topLineColor(int col, int row) const {
    return resolve(col, row, [](const Style& s) { return s.topLine; }).value_or(QColor());
}

void SheetModel::setTopLineColor(Block block, const QColor& color) {
    applyStyle(block, [color](Style& s) { s.topLine = color; });
}

QStringList SheetModel::comboItems(int col, int row) const {
    const auto items = resolve(col, row, [](const Style& s) { return s.items; });
    return items ? *items : QStringList();
}

// Replaces the list but leaves the texts and indexes of cells as they stand. Writing a ComboList
// cell's text again looks its index up in the new list.
void SheetModel::setComboItems(Block block, const QStringList& items) {
    auto shared = std::make_shared<const QStringList>(items);
    applyStyle(block, [shared](Style& s) { s.items = shared; });
}

int SheetModel::comboIndex(int col, int row) const {
    const Cell* c = cellAt(col, row);
    return c ? c->comboIndex : -1;
}

// Sets index and text together; an index outside the list clears both. Unlike setText it keeps the
// very entry chosen: in a list A, B, A the index 2 stays 2, where writing "A" would give 0.
void SheetModel::setComboIndex(int col, int row, int i) {
    requireCell(col, row, "ComboIndex");
    const QStringList items = comboItems(col, row);
    Cell& c = cellRef(col, row);
    c.comboIndex = i >= 0 && i < items.size() ? i : -1;
    c.text = c.comboIndex >= 0 ? items.at(c.comboIndex) : QString();
    changed(col, row);
}

// In characters, not pixels; column 0 is the row headings'. A column outside the sheet has width 0
// and does not throw.
double SheetModel::colWidth(int col) const {
    return col >= 0 && col < int(m_colWidths.size()) ? m_colWidths[std::size_t(col)] : 0;
}

void SheetModel::setColWidth(int col, double chars) {
    requireCell(col, 0, "ColWidth");
    m_colWidths[std::size_t(col)] = qMax(0.0, chars);
    emit layoutSettingsChanged();
}

// Gives the height as it was set, 0 for none; rowHeightTwips gives the height the row really
// takes.
int SheetModel::rowHeight(int row) const {
    requireCell(0, row, "RowHeight");
    return row == 0 ? 0 : m_rows[std::size_t(row - 1)].height;
}

void SheetModel::setRowHeight(int row, int twips) {
    requireCell(0, row, "RowHeight");
    // Row 0 passes the check but has nowhere to keep a height, so the call does nothing. The other
    // row setters below treat it the same way.
    if (row > 0) {
        m_rows[std::size_t(row - 1)].height = qMax(0, twips);
        emit rowHeightChanged(row, qMax(0, twips));
    }
}

RowKeep SheetModel::rowKeep(int row) const {
    requireCell(0, row, "RowKeep");
    return row == 0 ? RowKeep::Free : m_rows[std::size_t(row - 1)].keep;
}

// The keep and group settings change without a signal, so views are not told of them.
void SheetModel::setRowKeep(int row, RowKeep keep) {
    requireCell(0, row, "RowKeep");
    if (row > 0)
        m_rows[std::size_t(row - 1)].keep = keep;
}

int SheetModel::rowGroupHeading(int row) const {
    requireCell(0, row, "RowGroupHeading");
    return row == 0 ? 0 : m_rows[std::size_t(row - 1)].groupHeading;
}

// A negative level is stored as 0, which is also what a new row has.
void SheetModel::setRowGroupHeading(int row, int level) {
    requireCell(0, row, "RowGroupHeading");
    if (row > 0)
        m_rows[std::size_t(row - 1)].groupHeading = qMax(0, level);
}

int SheetModel::rowGroupEnd(int row) const {
    requireCell(0, row, "RowGroupEnd");
    return row == 0 ? 0 : m_rows[std::size_t(row - 1)].groupEnd;
}

void SheetModel::setRowGroupEnd(int row, int level) {
    requireCell(0, row, "RowGroupEnd");
    if (row > 0)
        m_rows[std::size_t(row - 1)].groupEnd = qMax(0, level);
}

QString SheetModel::rowGroupName(int row) const {
    requireCell(0, row, "RowGroupName");
    return row == 0 ? QString() : m_rows[std::size_t(row - 1)].groupName;
}

void SheetModel::setRowGroupName(int row, const QString& name) {
    requireCell(0, row, "RowGroupName");
    if (row > 0)
        m_rows[std::size_t(row - 1)].groupName = name;
}

// A height that was set wins. Otherwise the row is as tall as a line of its largest filled cell
// plus the padding: a line of 240 twips gives 300. The font's name is the sheet's for all cells,
// and a row outside the sheet is measured at the sheet's size.
int SheetModel::rowHeightTwips(int row) const {
    const int own = row >= 1 && row <= maxRows() ? m_rows[std::size_t(row - 1)].height : 0;
    if (own > 0)
        return own;
    page::Font tallest = m_font;
    tallest.size = rowFontSize(row);
    page::FontMetricsCache metrics;
    return metrics.lineHeight(tallest) + kRowPadding;
}

// Not held to the number of rows, so it can be set before the rows are there and may exceed them.
void SheetModel::setFrozenRows(int rows) {
    m_frozenRows = qMax(0, rows);
    emit layoutSettingsChanged();
}

void SheetModel::setFrozenCols(int cols) {
    m_frozenCols = qMax(0, cols);
    emit layoutSettingsChanged();
}

void SheetModel::setOverflow(bool on) {
    m_overflow = on;
    emit layoutSettingsChanged();
}

// Reaches further than the texts: cells without a size of their own and rows without a set height
// are measured by this font.
void SheetModel::setFont(const page::Font& font) {
    m_font = font;
    emit layoutSettingsChanged();
}

// Calls do not nest: after two calls with false, one with true turns redraw on again. The reset
// then makes the views read everything anew, because changes in between were not reported; it also
// costs them their selection and current cell.
void SheetModel::setRedraw(bool on) {
    if (m_redraw == on)
        return;
    m_redraw = on;
    if (on) {
        beginResetModel();
        endResetModel();
    }
}

// Turns redraw on without a reset, so views keep their selection and current cell. It reports the
// cells only: headings changed while redraw was off are not announced, and setRedraw is the call
// for those.
void SheetModel::redrawTexts() {
    if (m_redraw)
        return;
    m_redraw = true;
    if (!m_rows.empty() && m_cols > 0)
        emit dataChanged(index(0, 0), index(maxRows() - 1, m_cols - 1));
}

int SheetModel::lastDataCol() const {
    int last = 0;
    for (const Row& r : m_rows) {
        // Each row is searched only to the right of the best column so far, from the end back, and
        // the search ends once the last column is reached. Headings do not count, and a sheet
        // without text gives 0.
        for (int c = m_cols; c > last; --c) {
            if (!r.cells[std::size_t(c - 1)].text.isEmpty()) {
                last = c;
                break;
            }
        }
        if (last == m_cols)
            break;
    }
    return last;
}

// Goes up from the bottom and stops at the first row with any text in its cells; a row heading
// alone does not count.
int SheetModel::lastDataRow() const {
    for (int r = maxRows(); r >= 1; --r) {
        for (const Cell& c : m_rows[std::size_t(r - 1)].cells) {
            if (!c.text.isEmpty())
                return r;
        }
    }
    return 0;
}

// Cells are parted by tabs, and each line, the last one too, ends with a line feed. Ends beyond
// the sheet are cut off without an exception.
QString SheetModel::copyText(Block block, bool headings) const {
    // With headings the copy starts at the corner, whatever the block's own start. The corner adds
    // no text, so the first line begins with a tab, ahead of the first column's heading.
    const int c1 = headings ? 0 : qMax(1, block.col);
    const int r1 = headings ? 0 : qMax(1, block.row);
    const int c2 = block.col2 < 0 ? m_cols : qMin(m_cols, block.col2);
    const int r2 = block.row2 < 0 ? maxRows() : qMin(maxRows(), block.row2);
    QString out;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                out += QLatin1Char('\t');
            if (r == 0 && c > 0)
                out += colHeading(c);
            else if (c == 0 && r > 0)
                out += rowHeading(r);
            else if (r > 0 && c > 0)
                out += cellAt(c, r)->text;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

// Takes over size, column widths and texts, and the headings when asked. Styles, list indexes, row
// heights and group settings are not copied; rows and columns that were here before keep their
// own.
void SheetModel::copyCellsFrom(const SheetModel& other, bool headings) {
    const bool was = m_redraw;
    // Set directly and put back below as it was, so that a caller's own setRedraw(false) stays in
    // force afterwards.
    m_redraw = false;
    setMaxCols(other.maxCols());
    setMaxRows(other.maxRows());
    for (int c = 1; c <= m_cols; ++c) {
        m_colWidths[std::size_t(c)] = other.colWidth(c);
        if (headings)
            m_colHeadings[std::size_t(c)] = other.m_colHeadings[std::size_t(c)];
    }
    for (int r = 1; r <= maxRows(); ++r) {
        Row& mine = m_rows[std::size_t(r - 1)];
        const Row& theirs = other.m_rows[std::size_t(r - 1)];
        if (headings)
            mine.heading = theirs.heading;
        for (int c = 1; c <= m_cols; ++c)
            mine.cells[std::size_t(c - 1)].text = theirs.cells[std::size_t(c - 1)].text;
    }
    m_redraw = was;
    // Texts were written straight into the cells, without setText's signals, so one reset stands
    // in for them, and it is sent even while redraw is off.
    beginResetModel();
    endResetModel();
    emit layoutSettingsChanged();
}

// --- the item model -----------------------------------------------------------------------------

int SheetModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : maxRows();
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // From here on the numbers are the sheet's, one more than the model's.
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const Cell* c = cellAt(col, row);
    if (!c)
        return {};
    switch (role) {
        case Qt::DisplayRole:
            // A check box shows its mark through CheckStateRole; its "1" or "0" would otherwise be
            // written beside it. EditRole still gives that text.
            return kind(col, row) == CellKind::CheckBox ? QVariant() : QVariant(c->text);
        case Qt::EditRole:
            return c->text;
        case Qt::CheckStateRole:
            if (kind(col, row) == CellKind::CheckBox)
                return value(col, row) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole: {
            const CellAlign a = align(col, row);
            const Qt::Alignment h = a == CellAlign::Right    ? Qt::AlignRight
                                    : a == CellAlign::Center ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
            return int(h | Qt::AlignVCenter);
        }
        case Qt::FontRole: {
            QFont f(Fonts::substitute(m_font.name));
            f.setPointSizeF(fontSize(col, row));
            // A bold sheet font makes every cell bold; setBold with false on a cell does not undo
            // it.
            f.setBold(bold(col, row) || m_font.bold);
            return f;
        }
        case Qt::BackgroundRole: {
            const QColor back = backColor(col, row);
            return back.isValid() ? QVariant(back) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor fore = foreColor(col, row);
            return fore.isValid() ? QVariant(fore) : QVariant();
        }
        default:
            return {};
    }
}

// The way edits come in from a view. False means that nothing was stored: the cell is locked, the
// role is another one, or the text does not suit the kind.
bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (locked(col, row))
        return false;
    if (role == Qt::CheckStateRole && kind(col, row) == CellKind::CheckBox) {
        setValue(col, row, value.toInt() == Qt::Checked ? 1 : 0);
        return true;
    }
    if (role == Qt::EditRole) {
        // A number cell takes only what reads as a number, as its editor does.
        const QString typed = value.toString();
        // A blank text is let through, so a number cell can be emptied. What is accepted is stored
        // as typed: "1,200" keeps its comma.
        if (isNumericKind(kind(col, row)) && !typed.trimmed().isEmpty() && !readNumber(typed))
            return false;
        setText(col, row, typed);
        return true;
    }
    return false;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (locked(col, row))
        return f;
    // A check box is ticked, not typed into, so it is checkable and not editable.
    if (kind(col, row) == CellKind::CheckBox)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the column headings turn bold; for row headings the request goes on to the base class.
    if (role == Qt::FontRole && orientation == Qt::Horizontal && m_headingsBold) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Sections count from 0. One outside the sheet gives an empty text before colHeading or
    // rowHeading would index past the end.
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_cols ? colHeading(section + 1) : QString();
    return section >= 0 && section < maxRows() ? rowHeading(section + 1) : QString();
}

}  // namespace grid
