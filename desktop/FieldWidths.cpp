/*
 * Measures in pixels the longest value a box or grid column has to show, and widens what is too
 * narrow. For a box, kindOf settles the kind of field, widestValue builds a sample text and fit
 * compares its width with textRoom. For a grid, fitColumn and fitNames widen through setChars and
 * note what they fitted in properties of the grid, which fittedColumns and nameColumns read back.
 * Set marks, lengths and fonts before measuring, and fit names columns after the others, since
 * they get only the room that is left.
 */
#include "desktop/FieldWidths.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>
#include <cmath>

#include "desktop/NumberBoxes.h"
#include "ui/grid/SpreadGrid.h"

namespace desk::fields {

namespace {

constexpr char kKindProperty[] = "fieldKind";
// QLineEdit's own margin between its contents rectangle and its text, on each side.
constexpr int kTextMargin = 2;
// QLineEdit's default maximum length: a box that still has it was given no limit.
constexpr int kNoLength = 32767;

int digitsOf(NumberKind kind) {
    switch (kind) {
        case NumberKind::Amount:
        case NumberKind::UnitCost:
            return kAmountDigits;
        case NumberKind::Quantity:
            return kQuantityDigits;
        case NumberKind::Rate:
            return kRateDigits;
        case NumberKind::Whole:
            return kWholeDigits;
    }
    return kAmountDigits;
}

constexpr char kColumnsProperty[] = "fieldColumns";

// A figure in a box that is no number box: the largest of its kind, an amount by default.
QString widestFigure(NumberKind kind = NumberKind::Amount) {
    switch (kind) {
        case NumberKind::Quantity:
            return widestQuantity();
        case NumberKind::Rate:
            return widestRate();
        case NumberKind::Whole:
            return widestWhole();
        case NumberKind::Amount:
        case NumberKind::UnitCost:
            break;
    }
    return widestAmount();
}

constexpr char kNamesProperty[] = "nameColumns";

// Widens a shown column to need pixels at least, in the grid's characters.
void setChars(grid::SpreadGrid& grid, int col, int need) {
    const double chars = grid.colWidthChars(col);
    // A width of 0 is a hidden column and stays hidden; a column that is wide enough already is
    // never narrowed.
    if (chars <= 0 || grid.pixelsForChars(chars) >= need)
        return;
    const double avg = QFontMetricsF(grid.font()).averageCharWidth();
    // Rounded up to hundredths of a character, so 7.123 becomes 7.13. The pixels of zero
    // characters are taken off first as the fixed part of the width, and the loop then adds
    // hundredths until the grid's own conversion really gives the pixels needed.
    double wanted = std::ceil((need - grid.pixelsForChars(0)) / avg * 100) / 100;
    while (grid.pixelsForChars(wanted) < need)
        wanted += 0.01;
    grid.setColWidthChars(col, wanted);
}

}  // namespace

QString widestCode(int length) {
    return page::widestCode(length);
}

QString widestDate() {
    return QStringLiteral("00/00/0000");
}

QString widestAmount() {
    return QStringLiteral("-9,999,999.99");
}

QString widestWhole() {
    return QString(kWholeDigits, u'9');
}

QString widestRate() {
    return QStringLiteral("-999.99");
}

QString widestQuantity() {
    return QStringLiteral("-999999.99");
}

int cellWidth(const grid::SpreadGrid& grid, const QString& text) {
    // The cell draws its text inside the focus frame's margin on each side, left of the grid
    // line that the view takes from the cell.
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.fontMetrics().horizontalAdvance(text) + 2 * margin + (grid.showGrid() ? 1 : 0);
}

void fitColumn(grid::SpreadGrid& grid, int col, const QString& widest) {
    if (col > grid.maxCols())
        return;  // a column the grid's layout leaves out
    QVariantMap marked = grid.property(kColumnsProperty).toMap();
    // Keyed by the column number as text, so fitting a column again replaces its mark. The width
    // does not shrink with it when the new text is shorter.
    marked.insert(QString::number(col), widest);
    grid.setProperty(kColumnsProperty, marked);
    setChars(grid, col, cellWidth(grid, widest));
}

void fitColumns(grid::SpreadGrid& grid, std::initializer_list<int> cols, const QString& widest) {
    for (int col : cols)
        fitColumn(grid, col, widest);
}

void markTicks(grid::SpreadGrid& grid, std::initializer_list<int> cols) {
    // The empty text still marks the column, but asks for no more width than the cell's margins
    // and grid line.
    fitColumns(grid, cols, QString());
}

QString widestName(int length) {
    return QString(length, u'x');
}

int nameRoom(const grid::SpreadGrid& grid, int col) {
    // The grid's inside, less a vertical scroll bar when the lines outgrow it.
    int room = grid.maximumViewportSize().width() -
               grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    // The grid counts its columns from 1, Qt's view from 0. The room can come out negative when
    // the other columns fill the grid; setChars then leaves the names column at its width.
    for (int c = 1; c <= grid.maxCols(); ++c)
        if (c != col && !grid.isColumnHidden(c - 1))
            room -= grid.columnWidth(c - 1);
    return room;
}

void fitNames(grid::SpreadGrid& grid, int col, int length) {
    QVariantMap marked = grid.property(kNamesProperty).toMap();
    marked.insert(QString::number(col), length);
    grid.setProperty(kNamesProperty, marked);
    // If the longest name needs 300 pixels and 220 are left, the column is widened to 220.
    setChars(grid, col, std::min(cellWidth(grid, widestName(length)), nameRoom(grid, col)));
}

QMap<int, int> nameColumns(const grid::SpreadGrid& grid) {
    QMap<int, int> columns;
    const QVariantMap marked = grid.property(kNamesProperty).toMap();
    for (auto it = marked.cbegin(); it != marked.cend(); ++it)
        columns.insert(it.key().toInt(), it.value().toInt());
    return columns;
}

QMap<int, QString> fittedColumns(const grid::SpreadGrid& grid) {
    QMap<int, QString> columns;
    const QVariantMap marked = grid.property(kColumnsProperty).toMap();
    for (auto it = marked.cbegin(); it != marked.cend(); ++it)
        columns.insert(it.key().toInt(), it.value().toString());
    return columns;
}

Kind kindOf(const QLineEdit* box) {
    // The order of the tests decides: a mark overrides them all, and a number box stays a Number
    // even when its name contains "date". The name test ignores case and matches anywhere in the
    // name, so a text box with such a name needs a mark to be read otherwise.
    const QVariant marked = box->property(kKindProperty);
    if (marked.isValid())
        return Kind(marked.toInt());
    if (isNumberBox(box))
        return Kind::Number;
    if (box->echoMode() != QLineEdit::Normal)
        return Kind::Text;
    if (box->inputMask().startsWith(QLatin1String("00/00/")) ||
        box->objectName().contains(QLatin1String("date"), Qt::CaseInsensitive))
        return Kind::Date;
    if (box->alignment() & Qt::AlignRight)
        return Kind::Number;
    // A box of 20 characters is a Code, one of 21 a Text, and so is a box without a limit.
    return box->maxLength() <= kKeyLength ? Kind::Code : Kind::Text;
}

void mark(QLineEdit* box, Kind kind) {
    box->setProperty(kKindProperty, int(kind));
}

constexpr char kFigureProperty[] = "figureKind";

void markFigure(QLineEdit* box, NumberKind kind) {
    // widestValue looks at the figure kind only for a Number, so both marks are needed. In a
    // number box the box's own kind goes first.
    mark(box, Kind::Number);
    box->setProperty(kFigureProperty, int(kind));
}

void markAddress(QLineEdit* city, QLineEdit* state, QLineEdit* zip) {
    // Without the marks a short zip box would be read as a Code and measured in the widest
    // letters. The state is left unmarked, so that its three letters normally are measured that
    // way.
    mark(city, Kind::Text);
    mark(zip, Kind::Text);
    state->setMaxLength(kStateLength);
}

QString widestValue(const QLineEdit* box) {
    switch (kindOf(box)) {
        case Kind::Code:
            // Only a box marked as a Code can get here without a limit, since kindOf reads an
            // unmarked one as a Text; it is measured at kCodeLength.
            return widestCode(box->maxLength() >= kNoLength ? kCodeLength : box->maxLength());
        case Kind::Text:
            return {};
        case Kind::Date:
            return widestDate();
        case Kind::Number:
            if (const std::optional<NumberKind> kind = numberKind(box))
                return widestNumberText(box, digitsOf(*kind));
            if (const QVariant figure = box->property(kFigureProperty); figure.isValid())
                return widestFigure(NumberKind(figure.toInt()));
            // A figure the form writes: as long as the box takes, at most an amount's.
            if (box->maxLength() < widestFigure().size())
                return QString(box->maxLength(), u'9');
            // The widest amount has 13 characters: a box of 8 gives eight nines above, one of 13
            // or more ends here.
            return widestFigure();
    }
    return {};
}

int textRoom(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QMargins m = box->textMargins();
    // The style gives the contents rectangle for the box's present size; the box's text margins
    // and QLineEdit's own then come off both sides.
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).width() - m.left() -
           m.right() - 2 * kTextMargin;
}

int neededWidth(const QLineEdit* box) {
    return box->fontMetrics().horizontalAdvance(widestValue(box));
}

int leastWidth(const QLineEdit* box) {
    // Width less text room is what the frame and margins take: a box of 100 with room for 90 that
    // needs 120 must be 130 wide.
    return neededWidth(box) + box->width() - textRoom(box);
}

int fit(QLineEdit* box) {
    const int more = neededWidth(box) - textRoom(box);
    if (more <= 0)
        return 0;
    QRect r = box->geometry();
    // Moving the left edge keeps the right edge in place, so a column of figures stays lined up.
    if (box->alignment() & Qt::AlignRight)
        r.setLeft(r.left() - more);
    else
        r.setWidth(r.width() + more);
    box->setGeometry(r);
    return more;
}

}  // namespace desk::fields
