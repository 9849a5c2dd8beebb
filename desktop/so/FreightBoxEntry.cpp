/*
 * Ties a box count field to a grid of weights through event filters on both widgets and two grid
 * signals. Enter in the count box is only announced by signal; the form is expected to answer it,
 * for instance with applyCount, which sizes the grid. In the grid, Enter arrives by two routes,
 * the keyDown signal while no editor is open and the editor's own key press while one is. Both end
 * in enterInGrid, which steps down the weight column and leaves the grid after the last row.
 */
#include "desktop/so/FreightBoxEntry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "common/Module1.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/grid/SpreadGrid.h"

namespace {

constexpr int kRowHeightTwips = 15 * 15;  // row height 15 points

// The keypad modifier is not among those tested, so Enter on the number pad counts as well.
bool isEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

}  // namespace

FreightBoxEntry::FreightBoxEntry(QLineEdit* count, grid::SpreadGrid* boxes, QObject* parent)
    : QObject(parent), m_count(count), m_grid(boxes) {
    m_count->installEventFilter(this);
    m_grid->installEventFilter(this);
    // The box count is a whole number of the count box's own: Enter is the form's, not a move.
    Focus::setEnterMovesOn(m_count, false);
    connect(m_grid, &grid::SpreadGrid::keyDown, this, [this](int* key, Qt::KeyboardModifiers m) {
        // The key comes by pointer and is zeroed before the move, so whatever reads it after this
        // handler finds no Enter.
        if ((*key == Qt::Key_Return || *key == Qt::Key_Enter) && !(m & Qt::ShiftModifier) &&
            m_grid->activeCol() == kWeightCol) {
            *key = 0;
            enterInGrid();
        }
    });
    // Enter that ends the edit of a weight moves on as well, once the edit is over.
    connect(m_grid, &grid::SpreadGrid::editMode, this, [this](int col, int, int mode, bool) {
        if (mode != 1 || col != kWeightCol)
            return;
        // The editor is a line edit under the viewport, looked up each time an edit starts.
        // Installing the same filter twice on one object does not make it run twice.
        for (QLineEdit* editor : m_grid->viewport()->findChildren<QLineEdit*>())
            editor->installEventFilter(this);
    });
}

int FreightBoxEntry::count() const {
    return m_count->text().trimmed().toInt();
}

void FreightBoxEntry::applyCount() {
    const int before = m_grid->maxRows();
    const int rows = count();
    m_grid->setMaxRows(rows);
    // Only rows added by this call are filled, so weights already entered stay. Going from 3 boxes
    // to 5 writes rows 4 and 5; going from 5 to 3 writes none.
    for (int r = before + 1; r <= rows; ++r) {
        m_grid->setText(kBoxCol, r, QString::number(r));
        m_grid->setText(kWeightCol, r, QStringLiteral("0"));
        m_grid->sheet().setRowHeight(r, kRowHeightTwips);
    }
    setWeightColumn();
}

void FreightBoxEntry::setWeightColumn() {
    grid::SheetModel& s = m_grid->sheet();
    s.setKind(grid::Block::columns(kWeightCol, kWeightCol), grid::CellKind::Integer);
    s.setIntegerRange(grid::Block::columns(kWeightCol, kWeightCol), 0, kMaxWeight);
    s.setAlign(grid::Block::columns(kWeightCol, kWeightCol), grid::CellAlign::Right);
}

QString FreightBoxEntry::zeroWeightMessage() const {
    for (int r = 1; r <= m_grid->maxRows(); ++r)
        if (Module1::toNumber(m_grid->getText(kWeightCol, r)) == 0)
            return QStringLiteral("box #:") + m_grid->getText(kBoxCol, r) +
                   QStringLiteral(" has 0 weight!\rMust have more than 0");
    return {};
}

bool FreightBoxEntry::checkWeights(QWidget* parent) const {
    const QString message = zeroWeightMessage();
    if (message.isEmpty())
        return true;
    Dialogs::message(message, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
    return false;
}

qint64 FreightBoxEntry::totalWeight() const {
    qint64 sum = 0;
    for (int r = 1; r <= m_grid->maxRows(); ++r)
        sum += qint64(Module1::toNumber(m_grid->getText(kWeightCol, r)));
    // Each weight is cut to a whole number before it is added, so 2.7 counts as 2. The sum is 64
    // bits wide because 21475 boxes of the greatest weight would already overflow 32 bits.
    return sum;
}

void FreightBoxEntry::enterInGrid() {
    const int row = m_grid->activeRow();
    if (row < m_grid->maxRows()) {
        m_grid->setActiveCell(kWeightCol, row + 1);
        return;
    }
    // Emitted before the focus moves, so a directly connected slot can still enable or fill the
    // control that comes next.
    emit leftLastRow();
    // The grid's own Tab moves between its cells: the control after it in the tab order.
    for (QWidget* w = m_grid->nextInFocusChain(); w && w != m_grid; w = w->nextInFocusChain()) {
        // Skips what Tab could not reach and the grid's own children, which also stand in the
        // focus chain. If nothing qualifies, the focus stays in the grid.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(m_grid->window()) && w->window() == m_grid->window() &&
            !m_grid->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool FreightBoxEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_count) {
        if (event->type() == QEvent::FocusIn)
            Module1::highlightField(m_count);
        else if (event->type() == QEvent::FocusOut) {
            Module1::unhighlightField(m_count);
            // A message box or a list over the window is not leaving the box.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                emit countLeft();
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isEnter(key)) {
                emit countEntered();
                return true;
            }
            const QString typed = key->text();
            // Codes up to 26 are control characters, such as 8 for Backspace, and must pass for
            // editing to work. Any other first character outside 0 to 9 beeps and is swallowed.
            if (!typed.isEmpty() && typed.at(0).unicode() > 26 &&
                (typed.at(0) < u'0' || typed.at(0) > u'9')) {
                Dialogs::beep();
                return true;
            }
        }
        return false;
    }
    // The row test matters because an empty grid has no row 1 to activate.
    if (watched == m_grid && event->type() == QEvent::FocusIn && m_grid->maxRows() > 0) {
        // Entering the grid starts at the first weight, unless a click chose another cell.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason)
            m_grid->setActiveCell(kWeightCol, 1);
        return false;
    }
    // The result stays false so the editor still receives Enter and commits the weight. The zero
    // timer runs after that, and the column is tested again then because the active cell may have
    // changed.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched) &&
        watched->parent() == m_grid->viewport() && isEnter(static_cast<QKeyEvent*>(event))) {
        // The editor ends the edit with this key; the move follows it.
        QTimer::singleShot(0, this, [this] {
            if (m_grid->activeCol() == kWeightCol)
                enterInGrid();
        });
    }
    return false;
}
