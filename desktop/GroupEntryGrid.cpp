/*
 * Gives an entry grid its row highlight, its keys for moving between lines and a note of a cell's
 * text before it is edited. Key presses come in through event filters on the grid, its window and
 * its cell editors and end in handleKey; focus changes go to focusMoved, and cell changes and edit
 * starts to remember. The grid must already be in its window when the constructor runs, because
 * the window is looked up only there. The functions at the end prepare a grid's columns and use no
 * state of the object.
 */
#include "desktop/GroupEntryGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/GridWidths.h"
#include "server/clsServer.h"
#include "ui/grid/SpreadGrid.h"

namespace {

QColor rgb(const int (&c)[3]) {
    return QColor(c[0], c[1], c[2]);
}

}  // namespace

GroupEntryGrid::GroupEntryGrid(grid::SpreadGrid* grid) : QObject(grid), m_grid(grid) {
    grid->setHighlight(grid::SpreadGrid::Highlight::Row, rgb(kRowBack), rgb(kOutline),
                       rgb(kEditCellBack), rgb(kStaticCellBack));
    grid->setRowHighlightShown(grid->hasFocus());
    grid->installEventFilter(this);
    // The keys work wherever the focus is in the window: what its controls leave reaches it.
    if (QWidget* window = grid->window(); window != grid)
        window->installEventFilter(this);
    // After the grid's own handler, which has told the owner about the cell left.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    remember(current.column() + 1, current.row() + 1);
                if (m_grid->hasFocus())
                    m_grid->setRowHighlightShown(true);
            });
    connect(grid, &grid::SpreadGrid::editMode, this, [this](int col, int row, int mode, bool) {
        // An edit that begins in the cell already noted keeps the earlier text, so reopening the
        // editor does not move the starting point.
        if (mode == 1 && (col != m_editStart.col || row != m_editStart.row))
            remember(col, row);
    });
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void GroupEntryGrid::remember(int col, int row) {
    m_editStart = {col, row, m_grid->getText(col, row)};
}

bool GroupEntryGrid::unchangedSinceStart(int col, int row, const QString& text) const {
    // Holds only for the cell noted last; any other cell counts as changed. The texts are compared
    // exactly, blanks and case included.
    return m_editStart.col == col && m_editStart.row == row && m_editStart.text == text;
}

void GroupEntryGrid::focusMoved(QWidget* now) {
    if (!m_grid || !now)
        return;  // another window took the focus: the look stays for the return
    const bool inside = now == m_grid || m_grid->isAncestorOf(now);
    m_grid->setRowHighlightShown(inside);
    // The cell editors come and go; each gets the keys of the grid.
    if (inside && now != m_grid && !now->property("groupEntryKeys").toBool()) {
        // The property shows that this editor already has the filter when the focus comes back to
        // it.
        now->setProperty("groupEntryKeys", true);
        now->installEventFilter(this);
    }
}

bool GroupEntryGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_grid) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only a widget inside the grid counts as an editor; for the grid itself or the window
        // there is no open text to commit. A handled key stops here and does not reach the widget.
        const bool editor = widget && widget != m_grid && m_grid->isAncestorOf(widget);
        if (handleKey(static_cast<QKeyEvent*>(event), editor ? widget : nullptr))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool GroupEntryGrid::handleKey(QKeyEvent* key, QWidget* editor) {
    grid::SpreadGrid& g = *m_grid;
    // Only the plus of the number pad moves up a line, so the other plus key can still type its
    // character.
    const bool plus = key->key() == Qt::Key_Plus && (key->modifiers() & Qt::KeypadModifier);
    const bool enter =
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!plus && !enter)
        return false;
    const int col = g.activeCol();
    const int row = g.activeRow();
    if (col < 1 || row < 1)
        return false;
    if (editor) {
        // The typed text goes into the cell before the line moves.
        g.commitEdit();
        g.setFocus();
    }
    if (plus) {
        // On the first line the key is used up without a move.
        if (row >= 2) {
            // True only while setActiveCell runs, so that code called during the move can tell a
            // step back from other moves.
            m_previousLine = true;
            g.setActiveCell(col, row - 1);
            m_previousLine = false;
        }
    } else if (row >= g.maxRows()) {
        g.setRowHighlightShown(false);
        emit pastLastLine();
    } else {
        g.setActiveCell(col, row + 1);
    }
    return true;
}

void GroupEntryGrid::applyGroupWidths(grid::SpreadGrid& grid, int lastColumn) {
    if (!desk::gServer)
        return;
    Module1::applyGridWidths(grid, QStringLiteral("fgridgroupso"), lastColumn);
}

void GroupEntryGrid::fitItemColumns(grid::SpreadGrid& grid, std::initializer_list<int> quantities,
                                    std::initializer_list<int> amounts) {
    desk::fields::fitColumns(grid, {1, 3, 4}, desk::fields::widestCode());
    desk::fields::fitColumns(grid, quantities, desk::fields::widestQuantity());
    desk::fields::fitColumns(grid, amounts, desk::fields::widestAmount());
    // Comes last, because fitNames gives column 2 only the room the columns fitted above leave.
    desk::fields::fitNames(grid, 2, desk::fields::kDescriptionLength);
}

void GroupEntryGrid::applyItemDefaults(grid::SpreadGrid& grid) {
    if (!desk::gServer)
        return;
    try {
        const Recordset row = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT setting01 FROM set_default WHERE form_name = ?"),
            {QStringLiteral("itemdefault")});
        // Without a stored row the three desk settings keep the values they had.
        if (row.eof() || !row.hasField(u"setting01"))
            return;
        // Read as stored: a blank description stays blank here.
        const QStringList f = row.text(u"setting01").split(u'|');
        // The first part is not used, and value() gives an empty text for a missing one.
        // "x|Size|Colour|1" sets both descriptions and the flag; "x|Size" leaves the second
        // description empty, clears the flag and hides column 4.
        desk::gRowDesc = f.value(1);
        desk::gColDesc = f.value(2);
        desk::gKeepGroupItemNo = f.value(3) == u"1";
        if (desk::gRowDesc.trimmed().isEmpty())
            grid.setColWidthChars(3, 0);
        else if (desk::gColDesc.trimmed().isEmpty())
            grid.setColWidthChars(4, 0);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
