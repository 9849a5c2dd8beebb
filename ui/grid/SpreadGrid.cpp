/*
 * Shows a SheetModel as a table view and turns Qt's events into signals that count columns and
 * rows from 1, with 0 for a heading. The nested delegate makes the editors, writes their contents
 * back to the sheet and paints the cells, while the view handles layout, scrolling, modes and the
 * row highlight. Layout flows one way: a change in the sheet's settings leads to
 * applyLayoutSettings, which sets fonts and widths and then places the frozen rows. Those are a
 * second table view laid over the top of the first, sharing its model, selection and delegate.
 * Listeners can refuse a cell change or swallow a key by writing through a pointer the signal
 * carries, so they must be connected directly.
 */
#include "ui/grid/SpreadGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "ui/DateMaskEdit.h"
#include "ui/Fonts.h"
#include "ui/grid/GridScrollBar.h"

namespace grid {

// Editors by cell kind, the row highlight and text running on over empty cells.
class SpreadGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(SpreadGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Opens an edit: the cell's kind picks the editor, then the text before the edit and the
    // editor itself are remembered, and editMode goes out with 1. destroyEditor is the other half
    // and sends 0.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const SheetModel& s = m_grid->sheet();
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        QWidget* editor = nullptr;
        const auto validated = [&](const QString& pattern) {
            auto* edit = new QLineEdit(parent);
            // The validator is a child of its line edit, so it goes when the editor is destroyed.
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
            return edit;
        };
        switch (s.kind(col, row)) {
            case CellKind::ComboList: {
                auto* combo = new QComboBox(parent);
                combo->addItems(s.comboItems(col, row));
                editor = combo;
                break;
            }
            case CellKind::Integer: {
                // A minus can be typed unless the cell has a range that starts at 0 or above: with
                // 0 to 100 the pattern refuses "-5" as it is typed, while a cell without a range
                // accepts it. The upper bound is checked in setModelData.
                const auto range = s.integerRange(col, row);
                editor = validated(range && range->first >= 0 ? QStringLiteral("[0-9,]*")
                                                              : QStringLiteral("-?[0-9,]*"));
                break;
            }
            case CellKind::Number:
                editor = validated(s.decimals(col, row) == 0
                                       ? QStringLiteral("-?[0-9,]*")
                                       : QStringLiteral("-?[0-9,]*(\\.[0-9]{0,2})?"));
                break;
            case CellKind::Money:
                editor = validated(QStringLiteral("-?\\$?[0-9,]*(\\.[0-9]{0,2})?"));
                break;
            case CellKind::Date:
                editor = new DateMaskEdit(parent);
                break;
            default:
                editor = QStyledItemDelegate::createEditor(parent, option, index);
                break;
        }
        // Taken before the user can type, for destroyEditor to tell whether the edit changed the
        // cell.
        m_before = s.text(col, row);
        m_grid->m_editor = editor;
        emit m_grid->editMode(col, row, 1, false);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const SheetModel& s = m_grid->sheet();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(s.comboIndex(index.column() + 1, index.row() + 1));
            return;
        }
        if (auto* date = qobject_cast<DateMaskEdit*>(editor)) {
            const QVariant d = s.typedValue(index.column() + 1, index.row() + 1);
            date->setDate(d.toDate());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // Writes to the sheet itself rather than through the model argument. A combo's index is stored
    // in any case, but comboSelChange goes out only when it differs from the one before.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        SheetModel& s = m_grid->sheet();
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int before = s.comboIndex(col, row);
            s.setComboIndex(col, row, combo->currentIndex());
            if (before != combo->currentIndex())
                emit m_grid->comboSelChange(col, row);
        } else if (auto* date = qobject_cast<DateMaskEdit*>(editor)) {
            // A blank mask is stored as an empty text, not as the mask's own characters.
            s.setText(col, row, date->isBlank() ? QString() : date->text());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // An empty text skips the range check and clears the cell through the plain setText at
            // the end.
            if (s.kind(col, row) == CellKind::Integer && !edit->text().isEmpty()) {
                // A whole number outside the cell's range is not taken.
                const auto range = s.integerRange(col, row);
                // The new text is stored first and read back as a typed value, so the sheet's own
                // reading of it is what gets checked. With a range of 1 to 99, "150" is stored,
                // reads back as 150, and the earlier text is put back; a text that gives no valid
                // value goes the same way.
                const QString before = s.text(col, row);
                s.setText(col, row, edit->text());
                const QVariant v = s.typedValue(col, row);
                if (range && (!v.isValid() || v.toLongLong() < range->first ||
                              v.toLongLong() > range->second))
                    s.setText(col, row, before);
                return;
            }
            s.setText(col, row, edit->text());
        }
    }

    // Ends an edit, whether it was committed or dropped. The comparison uses what the sheet holds
    // now, so an integer that setModelData put back counts as unchanged.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        const bool changed = m_grid->sheet().text(col, row) != m_before;
        // commitEdit may have cleared the pointer already, so it is reset only if it still names
        // this editor. This comes before the signal, so a listener that calls commitEdit finds no
        // edit open.
        if (m_grid->m_editor == editor)
            m_grid->m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
        emit m_grid->editMode(col, row, 0, changed);
    }

    // Outside Normal mode this takes no event at all, so check cells cannot be turned over by
    // mouse or keyboard there.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (m_grid->mode() != SpreadGrid::Mode::Normal)
            return false;
        const SheetModel& s = m_grid->sheet();
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        if (s.kind(col, row) == CellKind::CheckBox && !s.locked(col, row)) {
            // A click anywhere in a check cell, or Space on it, turns the tick over.
            bool toggle = false;
            // The toggle waits for the release of the left button, and only inside the cell:
            // dragging out of it before letting go changes nothing.
            if (event->type() == QEvent::MouseButtonRelease) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                toggle = mouse->button() == Qt::LeftButton &&
                         option.rect.contains(mouse->position().toPoint());
            } else if (event->type() == QEvent::MouseButtonDblClick) {
                return true;  // the second click of a double click turns it back
            } else if (event->type() == QEvent::KeyPress) {
                toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
            }
            if (toggle)
                model->setData(index, s.value(col, row) ? Qt::Unchecked : Qt::Checked,
                               Qt::CheckStateRole);
            // An unlocked check cell never reaches the base class, which would apply its own rules
            // for the tick and could toggle it a second time.
            return toggle;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    // Paints in layers: first the background is settled, then the cell and its text are drawn,
    // then the sheet's lines, and the active row's outline last.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const SheetModel& s = m_grid->sheet();
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        const bool activeRow = m_grid->highlight() == SpreadGrid::Highlight::Row &&
                               m_grid->rowHighlightShown() &&
                               m_grid->currentIndex().row() == index.row();
        // The current row has three looks under Highlight::Row: its highlight colours, the paler
        // look of a grid without the focus, or none. In each the selected state is removed, since
        // the style would otherwise paint its selection colour over the chosen background.
        if (activeRow) {
            opt.backgroundBrush = m_grid->highlightBack(col, row);
            opt.state &= ~QStyle::State_Selected;
        } else if (m_grid->focusLook() && m_grid->highlight() == SpreadGrid::Highlight::Row &&
                   m_grid->currentIndex().row() == index.row()) {
            opt.state &= ~QStyle::State_Selected;
            opt.backgroundBrush = SpreadGrid::unfocusedRowBack();
        } else if (m_grid->highlight() == SpreadGrid::Highlight::Row &&
                   !m_grid->rowHighlightShown() && m_grid->currentIndex().row() == index.row()) {
            // The row's look is off altogether: over the row panel's selection too.
            opt.state &= ~QStyle::State_Selected;
            // Only a cell without a background of its own gets the base colour; a coloured cell
            // keeps its brush.
            if (opt.backgroundBrush.style() == Qt::NoBrush)
                opt.backgroundBrush = opt.palette.base();
        }
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        const QString text = opt.text;
        const bool left = !(opt.displayAlignment & (Qt::AlignRight | Qt::AlignHCenter));
        // The 6 pixels are the 3 left free on each side when the text is drawn below.
        const int textWidth = opt.fontMetrics.horizontalAdvance(text) + 6;
        if (s.overflow() && left && !text.isEmpty() && textWidth > opt.rect.width()) {
            // Run on over the empty cells to the right.
            QRect wide = opt.rect;
            // Widens the area until the text fits or a cell with data or a check box stands in the
            // way. A text needing 150 pixels in a 100 pixel column with an empty 60 pixel
            // neighbour stops at 160; if that neighbour held data, the text would be cut at 100. A
            // hidden column adds nothing, its width being 0.
            for (int c = col + 1; c <= s.maxCols() && wide.width() < textWidth; ++c) {
                if (s.hasData(c, row) || s.kind(c, row) == CellKind::CheckBox)
                    break;
                wide.setRight(wide.right() + m_grid->columnWidth(c - 1));
            }
            // The style draws the cell without its text, because it would shorten the text to the
            // cell. The text is then drawn by hand, clipped to the widened area.
            opt.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
            painter->save();
            painter->setClipRect(wide);
            painter->setFont(opt.font);
            const QColor fore = s.foreColor(col, row);
            painter->setPen(fore.isValid() ? fore : opt.palette.color(QPalette::Text));
            painter->drawText(wide.adjusted(3, 0, -3, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
                              text);
            painter->restore();
        } else {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        }
        if (const QColor line = s.bottomLineColor(col, row); line.isValid()) {
            painter->save();
            painter->setPen(line);
            const QRect r = opt.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->restore();
        }
        if (const QColor line = s.topLineColor(col, row); line.isValid()) {
            painter->save();
            painter->setPen(line);
            const QRect r = opt.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->restore();
        }
        // Drawn after the sheet's own lines, so the outline covers them where they meet. The
        // upright sides appear only on the first and last columns, which makes the row read as one
        // box.
        if (activeRow) {
            painter->save();
            painter->setPen(m_grid->rowOutline());
            const QRect r = opt.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            if (index.column() == 0)
                painter->drawLine(r.topLeft(), r.bottomLeft());
            if (index.column() == s.maxCols() - 1)
                painter->drawLine(r.topRight(), r.bottomRight());
            painter->restore();
        }
    }

private:
    SpreadGrid* m_grid;
    // Text of the cell when its editor opened; mutable because the delegate's editor methods are
    // const.
    mutable QString m_before;
};

// The order matters: setModel creates the selection model and connects the headers to the sheet,
// so the connections to currentChanged and to the sheet's signals come after it. When columns are
// inserted, the header therefore knows them before applyLayoutSettings sets their widths.
SpreadGrid::SpreadGrid(QWidget* parent)
    : QTableView(parent), m_sheet(new SheetModel(this)), m_delegate(new Delegate(this)) {
    setModel(m_sheet);
    setItemDelegate(m_delegate);
    // The view's own connections to its bars go with the bars it had: made again.
    setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            &SpreadGrid::horizontalScrollbarAction);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &SpreadGrid::horizontalScrollbarValueChanged);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &SpreadGrid::verticalScrollbarAction);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SpreadGrid::verticalScrollbarValueChanged);
    // Scrolling by item makes the vertical bar's value a number of rows, not pixels. topRow,
    // setTopRow and scrollTo all calculate with it that way.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Headings keep their weight whatever is selected: a bold heading of a selected row's
    // columns would no longer fit the width its column was given for it.
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setMode(Mode::Normal);
    connect(m_sheet, &SheetModel::checkChanged, this, &SpreadGrid::buttonClicked);
    connect(m_sheet, &SheetModel::layoutSettingsChanged, this, &SpreadGrid::applyLayoutSettings);
    connect(m_sheet, &SheetModel::rowHeightChanged, this, [this](int row, int twips) {
        // Twips at the screens' 15 a pixel; 0 goes back to the font's height.
        const int px = twips > 0 ? qMax(1, twips / 15) : verticalHeader()->defaultSectionSize();
        setRowHeight(row - 1, px);
        if (m_frozenView)
            m_frozenView->setRowHeight(row - 1, px);
        updateFrozenGeometry();
    });
    connect(m_sheet, &QAbstractItemModel::columnsInserted, this, &SpreadGrid::applyLayoutSettings);
    connect(m_sheet, &QAbstractItemModel::modelReset, this, &SpreadGrid::applyLayoutSettings);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &SpreadGrid::onCurrentChanged);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.column() + 1, i.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.column() + 1, i.row() + 1); });
    // A click on a column heading is reported as row 0 of that column.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(section + 1, 0); });
    applyLayoutSettings();
}

SpreadGrid::~SpreadGrid() = default;

// Turns a width in characters into pixels by the font's average character, plus the cell padding:
// 10 characters averaging 7 pixels give 76. It reads the view's current font, so that must be set
// first.
int SpreadGrid::pixelsForChars(double chars) const {
    const QFontMetricsF m(font());
    return qRound(chars * m.averageCharWidth() + 6);
}

// Brings both views in line with the sheet and can be run again at any time. The font comes first,
// as row heights and column widths are measured from it; the frozen rows are placed last, as their
// position depends on the results.
void SpreadGrid::applyLayoutSettings() {
    const page::Font f = m_sheet->font();
    QFont qf(Fonts::substitute(f.name));
    qf.setPointSizeF(f.size);
    qf.setBold(f.bold);
    if (font() != qf)
        setFont(qf);
    // The frozen count may exceed the rows the sheet has, so it is limited to them here and
    // wherever else it is used.
    const int frozen = qMin(m_sheet->frozenRows(), m_sheet->maxRows());
    // Made once, when rows are first frozen; with the count back at 0 it is hidden and kept for
    // later.
    if (frozen > 0 && !m_frozenView) {
        m_frozenView = new QTableView(this);
        m_frozenView->setObjectName(QStringLiteral("frozenRows"));
        m_frozenView->setModel(m_sheet);
        // With one selection model the two views agree on the current cell, and onCurrentChanged
        // hears of moves made in either.
        m_frozenView->setSelectionModel(selectionModel());
        m_frozenView->setItemDelegate(m_delegate);
        m_frozenView->setFocusPolicy(Qt::NoFocus);
        m_frozenView->horizontalHeader()->hide();
        m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozenView->setFrameStyle(QFrame::NoFrame);
        m_frozenView->setHorizontalScrollMode(ScrollPerPixel);
        m_frozenView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozenView->setEditTriggers(editTriggers());
        m_frozenView->setSelectionBehavior(selectionBehavior());
        // The frozen rows must lie above the main viewport, which goes on drawing its scrolled
        // rows beneath them.
        viewport()->stackUnder(m_frozenView);
        // The frozen view has no visible bars and follows the main one sideways.
        connect(horizontalScrollBar(), &QScrollBar::valueChanged,
                m_frozenView->horizontalScrollBar(), &QScrollBar::setValue);
        // A click here does not reach the main view's own clicked signal, so it is passed on with
        // the same numbering.
        connect(m_frozenView, &QAbstractItemView::clicked, this,
                [this](const QModelIndex& i) { emit cellClicked(i.column() + 1, i.row() + 1); });
        connect(
            m_frozenView, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.column() + 1, i.row() + 1); });
    }
    const int rowPx = QFontMetrics(qf).height() + 6;
    verticalHeader()->setDefaultSectionSize(rowPx);
    if (m_frozenView) {
        m_frozenView->setFont(qf);
        m_frozenView->verticalHeader()->setDefaultSectionSize(rowPx);
        m_frozenView->setVisible(frozen > 0);
    }
    for (int c = 1; c <= m_sheet->maxCols(); ++c) {
        const double w = m_sheet->colWidth(c);
        const bool hidden = w <= 0;
        // A width of 0 or less hides the column. It is shown again before its width is set,
        // because a hidden section only remembers a new size.
        setColumnHidden(c - 1, hidden);
        if (!hidden)
            setColumnWidth(c - 1, pixelsForChars(w));
        if (m_frozenView) {
            m_frozenView->setColumnHidden(c - 1, hidden);
            if (!hidden)
                m_frozenView->setColumnWidth(c - 1, pixelsForChars(w));
        }
    }
    updateFrozenGeometry();
}

// Lays the frozen view over the first rows, row headings included. With a frame of 1, a heading 24
// high and two frozen rows of 20, it sits at y 25 and is 40 high. Actual row heights are summed,
// so a change to one of them must end in a call here.
void SpreadGrid::updateFrozenGeometry() {
    if (!m_frozenView)
        return;
    const int frozen = qMin(m_sheet->frozenRows(), m_sheet->maxRows());
    int height = 0;
    for (int r = 0; r < frozen; ++r)
        height += rowHeight(r);
    m_frozenView->verticalHeader()->setFixedWidth(verticalHeader()->width());
    m_frozenView->setVisible(frozen > 0);
    m_frozenView->setGeometry(
        frameWidth(),
        frameWidth() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0),
        verticalHeader()->width() + viewport()->width(), height);
    // The new size can change the scroll range, so the sideways position is matched again.
    m_frozenView->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void SpreadGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

// Qt calls this when headers or scroll bars change the viewport's margins without the widget
// itself being resized, so resizeEvent alone would leave the frozen rows misplaced.
void SpreadGrid::updateGeometries() {
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

void SpreadGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int frozen = qMin(m_sheet->frozenRows(), m_sheet->maxRows());
    // The base class would scroll the rows to bring this one into the main viewport, so the
    // vertical position is saved and put back.
    if (frozen > 0 && index.row() < frozen) {
        // A frozen row is always in sight: only the columns scroll.
        const int v = verticalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        verticalScrollBar()->setValue(v);
        return;
    }
    QTableView::scrollTo(index, hint);
    if (frozen > 0) {
        // Rows just below the top are under the frozen rows: scroll them out from under.
        const int v = verticalScrollBar()->value();
        // With 2 frozen rows and a bar value of 5, rows 5 and 6 (from 0) are covered. Asking for
        // row 6 sets the value to 4, which puts it first below the frozen rows when the rows are
        // equally high.
        if (index.row() < v + frozen)
            verticalScrollBar()->setValue(index.row() - frozen);
    }
}

// Counted from 1, so 0 means there is no current cell; activeRow does the same.
int SpreadGrid::activeCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

int SpreadGrid::activeRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

// A position outside the sheet is ignored. A leaveCell listener may refuse the move, so the view
// scrolls only if the cell really became current.
void SpreadGrid::setActiveCell(int col, int row) {
    const QModelIndex i = m_sheet->index(row - 1, col - 1);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    if (currentIndex() == i)
        scrollTo(i);
}

// Asks leaveCell listeners before accepting a move, with 0, 0 as the target when there is no new
// cell. Qt has already changed the current cell by then, so a refusal means moving back.
void SpreadGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (m_revertingCurrent)
        return;
    if (previous.isValid()) {
        bool cancel = false;
        emit leaveCell(previous.column() + 1, previous.row() + 1,
                       current.isValid() ? current.column() + 1 : 0,
                       current.isValid() ? current.row() + 1 : 0, &cancel);
        if (cancel) {
            // Moving back raises currentChanged again at once; without the flag, listeners would
            // be asked about leaving the cell they had just refused.
            m_revertingCurrent = true;
            selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
            m_revertingCurrent = false;
            return;
        }
    }
    if (m_highlight == Highlight::Row) {
        // The highlight spans the whole row, so both the old and the new row need repainting, not
        // just the two cells.
        viewport()->update();
        if (m_frozenView)
            m_frozenView->viewport()->update();
    }
}

// Stores and closes the open edit, if there is one. The pointer is cleared first because
// committing can emit signals, and a listener calling this again would commit the same editor
// twice. NoHint keeps the view from opening another cell.
void SpreadGrid::commitEdit() {
    if (!m_editor)
        return;
    QWidget* editor = m_editor;
    m_editor = nullptr;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Without an active cell the rows go in at row 1, whereas deleteActiveRow then does nothing.
void SpreadGrid::insertActiveRows(int n) {
    m_sheet->insertRowsAt(qMax(1, activeRow()), n);
}

void SpreadGrid::deleteActiveRow() {
    if (activeRow() >= 1)
        m_sheet->deleteRowsAt(activeRow(), 1);
}

// The first row below the frozen ones: 3 when 2 rows are frozen and nothing is scrolled.
int SpreadGrid::topRow() const {
    const int frozen = qMin(m_sheet->frozenRows(), m_sheet->maxRows());
    return verticalScrollBar()->value() + frozen + 1;
}

void SpreadGrid::setTopRow(int row) {
    const int frozen = qMin(m_sheet->frozenRows(), m_sheet->maxRows());
    // Rows added since the last layout are not in the scroll range yet, which would clamp the
    // value; lay them out first, shown or hidden.
    executeDelayedItemsLayout();
    updateGeometries();
    // The reverse of topRow: row 10 with 2 frozen rows gives a bar value of 7. A row among the
    // frozen ones would give a negative value and is held at 0.
    verticalScrollBar()->setValue(qMax(0, row - 1 - frozen));
}

// Normal and ReadOnly select rows or cells according to the highlight; SingleSelect takes whole
// rows whatever the highlight.
void SpreadGrid::setMode(Mode mode) {
    m_mode = mode;
    switch (mode) {
        case Mode::Normal:
            setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
            setSelectionBehavior(m_highlight == Highlight::Row ? SelectRows : SelectItems);
            setSelectionMode(ExtendedSelection);
            break;
        case Mode::ReadOnly:
            setEditTriggers(NoEditTriggers);
            setSelectionBehavior(m_highlight == Highlight::Row ? SelectRows : SelectItems);
            setSelectionMode(ExtendedSelection);
            break;
        case Mode::SingleSelect:
            setEditTriggers(NoEditTriggers);
            setSelectionBehavior(SelectRows);
            setSelectionMode(SingleSelection);
            break;
    }
    if (m_frozenView) {
        m_frozenView->setEditTriggers(editTriggers());
        m_frozenView->setSelectionBehavior(selectionBehavior());
    }
}

void SpreadGrid::setHighlight(Highlight highlight, const QColor& rowBack, const QColor& rowOutline,
                              const QColor& editCellBack, const QColor& staticCellBack) {
    m_highlight = highlight;
    m_rowBack = rowBack;
    m_rowOutline = rowOutline;
    m_editCellBack = editCellBack;
    m_staticCellBack = staticCellBack;
    // The selection behaviour depends on the highlight, so the current mode is applied again after
    // the new one is stored.
    setMode(m_mode);
    viewport()->update();
}

bool SpreadGrid::takesTyping(int col, int row) const {
    const QModelIndex i = m_sheet->index(row - 1, col - 1);
    return i.isValid() && m_mode == Mode::Normal && (m_sheet->flags(i) & Qt::ItemIsEditable);
}

// The current cell may have its own colour, one for cells that take typing and another for the
// rest. An invalid colour falls back to that of the row.
QColor SpreadGrid::highlightBack(int col, int row) const {
    const QModelIndex current = currentIndex();
    if (current.row() == row - 1 && current.column() == col - 1) {
        const QColor own = takesTyping(col, row) ? m_editCellBack : m_staticCellBack;
        if (own.isValid())
            return own;
    }
    return m_rowBack;
}

void SpreadGrid::setRowHighlightShown(bool shown) {
    if (m_rowHighlightShown == shown)
        return;
    m_rowHighlightShown = shown;
    viewport()->update();
    if (m_frozenView)
        m_frozenView->viewport()->update();
}

// Ties the highlight to the keyboard focus. It turns the row highlight on if needed, and switching
// the look off leaves that highlight in place.
void SpreadGrid::setFocusLook(bool on) {
    m_focusLook = on;
    // The earlier connection is dropped first, so repeated calls do not pile up watchers.
    QObject::disconnect(m_focusWatch);
    if (on) {
        if (m_highlight != Highlight::Row)
            setHighlight(Highlight::Row, m_rowBack, m_rowOutline, m_editCellBack, m_staticCellBack);
        // Another window taking the focus (a message, a lookup) leaves the look as it is.
        m_focusWatch =
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                if (now && now->window() == window())
                    setRowHighlightShown(now == this || isAncestorOf(now));
            });
    }
    // focusChanged reports later moves only, so the present state is set here; with the look off,
    // the highlight is always shown.
    setRowHighlightShown(!on || hasFocus());
    viewport()->update();
}

// Gives column and row counted from 1: (c, 0) for a column heading, (0, r) for a row heading and
// (-1, -1) for no cell.
QPoint SpreadGrid::cellAt(const QPoint& globalPos) const {
    const QPoint inHeader = horizontalHeader()->mapFromGlobal(globalPos);
    if (horizontalHeader()->isVisible() && horizontalHeader()->rect().contains(inHeader)) {
        const int c = horizontalHeader()->logicalIndexAt(inHeader);
        return c >= 0 ? QPoint(c + 1, 0) : QPoint(-1, -1);
    }
    // Asked before the main viewport, because a point on a frozen row also lies over the scrolled
    // row hidden beneath it.
    if (m_frozenView && m_frozenView->isVisible()) {
        const QPoint inFrozen = m_frozenView->viewport()->mapFromGlobal(globalPos);
        if (m_frozenView->viewport()->rect().contains(inFrozen)) {
            const QModelIndex i = m_frozenView->indexAt(inFrozen);
            return i.isValid() ? QPoint(i.column() + 1, i.row() + 1) : QPoint(-1, -1);
        }
    }
    const QPoint inRows = verticalHeader()->mapFromGlobal(globalPos);
    if (verticalHeader()->isVisible() && verticalHeader()->rect().contains(inRows)) {
        const int r = verticalHeader()->logicalIndexAt(inRows);
        return r >= 0 ? QPoint(0, r + 1) : QPoint(-1, -1);
    }
    const QPoint local = viewport()->mapFromGlobal(globalPos);
    if (!viewport()->rect().contains(local))
        return {-1, -1};
    const QModelIndex i = indexAt(local);
    return i.isValid() ? QPoint(i.column() + 1, i.row() + 1) : QPoint(-1, -1);
}

// Listeners see the key first and swallow it by setting it to 0, which also skips keyPress. Any
// other value they write is not used: the base class gets the event as it came.
void SpreadGrid::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    emit keyDown(&key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    // keyPress covers printable characters only, so arrows and Enter are announced through keyDown
    // alone.
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        int ascii = event->text().at(0).unicode();
        emit keyPress(&ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The base class runs first, so cellClicked reaches listeners before mouseUp.
    QTableView::mouseReleaseEvent(event);
    emit mouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

}  // namespace grid
