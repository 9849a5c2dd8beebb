/*
 * Offers the cells of a group, of one item or of all items for typing adjustments, either of
 * quantity or of cost, and hands the finished lines to the owner's grid. The kind given to the
 * constructor decides the headings, the open columns and how a left cell is worked out. The first
 * showing fills the grid from table item; cellLeft then keeps each line consistent. OK settles the
 * active cell, appends the qualifying lines to the owner and closes. Nothing is written to the
 * database here.
 */
#include "desktop/in/inv_GroupInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/GroupEntryGrid.h"
#include "desktop/LineGridOwner.h"
#include "desktop/in/AdjustmentRules.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

constexpr int kWidth = 10200;
constexpr int kGridHeight = 5400;

}  // namespace

// Both kinds share one column layout, and columns 6 to 8 change their meaning with the kind. Code
// that reads them has to look at m_kind first.
inv_GroupInput::inv_GroupInput(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind) {
    const bool cost = kind == Kind::Cost;
    setObjectName(cost ? QStringLiteral("inv_CostGroupInput") : QStringLiteral("inv_GroupInput"));
    setWindowTitle(cost ? QStringLiteral(" Item Cost Adjustment Entry")
                        : QStringLiteral(" Inventory Adjustment Entry"));
    setModal(true);

    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(twips(120, 120, kWidth - 240, kGridHeight));
    fGrid->setMaxCols(kColumns);
    fGrid->setMaxRows(0);
    const char* const headers[kColumns] = {
        "Item No.",     "Description",    "Color",    "Size",      "W/H",
        "Current Qty.", "Qty. to Adjust", "New Qty.", "Unit Cost", "AutoNum",
        "Org Qty.",     "Org Cost",       "Item Type"};
    for (int c = 1; c <= kColumns; ++c)
        fGrid->setText(c, 0, QString::fromLatin1(headers[c - 1]));
    if (cost) {
        fGrid->setText(6, 0, QStringLiteral("Stock Qty."));
        fGrid->setText(7, 0, QStringLiteral("Current Cost"));
        fGrid->setText(8, 0, QStringLiteral("New Cost"));
    }
    // The value columns a little wider than designed, so that their bold headings fit.
    const double widths[kColumns] = {12.38, 19.37, 8.43, 8.43, 0, 9.5, 10.5, 9.5, 0, 0, 0, 0, 0};
    for (int c = 1; c <= kColumns; ++c)
        fGrid->setColWidthChars(c, widths[c - 1]);
    // Only the typed columns take typing.
    fGrid->sheet().setLocked(grid::Block::columns(1, kColumns), true);
    // Quantity opens columns 7 and 8, since either can be typed and gives the other. Cost opens
    // only 8, as 7 shows the current cost.
    fGrid->sheet().setLocked(grid::Block::columns(cost ? 8 : 7, 8), false);
    fGrid->sheet().setAlign(grid::Block::columns(6, 8), grid::CellAlign::Right);
    m_entry = new GroupEntryGrid(fGrid);
    connect(fGrid, &grid::SpreadGrid::leaveCell, this,
            [this](int col, int row, int, int, bool*) { cellLeft(col, row); });

    const int below = 120 + kGridHeight + 90;
    lblEnter = new QLabel(QStringLiteral(" Enter : Next Line"), this);
    lblEnter->setObjectName(QStringLiteral("lblEnter"));
    lblEnter->setGeometry(twips(120, below, 2000, 285));
    lblPlus = new QLabel(QStringLiteral(" Plus (+) : Previous Line"), this);
    lblPlus->setObjectName(QStringLiteral("lblPlus"));
    lblPlus->setGeometry(twips(2160, below, 2600, 285));
    // Check1 exists only for the cost kind; cellLeft reaches it only after the quantity branch has
    // returned. Click focus keeps it out of the Tab order.
    if (cost) {
        Check1 = new QCheckBox(QStringLiteral("Update Cost line by line"), this);
        Check1->setObjectName(QStringLiteral("Check1"));
        Check1->setGeometry(twips(120, below + 360, 3600, 315));
        Check1->setFocusPolicy(Qt::ClickFocus);
    }
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(twips(kWidth - 120 - 2 * 1215 - 60, below, 1215, 375));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one instead of moving to the next line.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(twips(kWidth - 120 - 1215, below, 1215, 375));
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &inv_GroupInput::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &inv_GroupInput::btnCancel_Click);
    // The height leaves room for the check box row in both kinds: 5610 + 360 + 315 + 120 = 6405
    // twips.
    setFixedSize(pixels(kWidth), pixels(below + 360 + 315 + 120));

    // Loading: the saved widths and the item defaults, then the window in the middle.
    if (cost)
        GroupEntryGrid::fitItemColumns(*fGrid, {6}, {7, 8});
    else
        GroupEntryGrid::fitItemColumns(*fGrid, {6, 7, 8}, {});
    GroupEntryGrid::applyGroupWidths(*fGrid, 5);
    GroupEntryGrid::applyItemDefaults(*fGrid);
    Module1::centerForm(this);
}

inv_GroupInput::~inv_GroupInput() = default;

void inv_GroupInput::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, &inv_GroupInput::Form_Activate);
}

// Only a fill that worked sets m_filled. Group and item therefore have to be set before the first
// showing; later changes would not be read.
void inv_GroupInput::Form_Activate() {
    if (m_filled)
        return;
    fill();
}

void inv_GroupInput::fill() {
    BusyCursor busy;
    try {
        QString select = QStringLiteral(
            "SELECT uid, uname, itemrow, itemcol, stock, avecost, itemtype FROM item");
        QVariantList values;
        // A group wins over an item number, and with neither set the whole item table is listed.
        // The values are bound to the placeholders, so quotes in an item number cannot break the
        // statement.
        if (!m_group.isEmpty()) {
            select += QStringLiteral(" WHERE style = ?");
            values << m_group;
        } else if (!m_item.isEmpty()) {
            select += QStringLiteral(" WHERE uid = ?");
            values << m_item;
        }
        select += QStringLiteral(" ORDER BY uidcopy");
        Recordset rs = desk::gServer->Get_sqlResult(select, values);
        grid::SheetModel& sheet = fGrid->sheet();
        sheet.setRedraw(false);
        fGrid->hide();
        fGrid->setMaxRows(0);
        if (rs.hasField(u"uid")) {
            rs.moveLast();
            fGrid->setMaxRows(rs.recordCount());
            int row = 0;
            const bool cost = m_kind == Kind::Cost;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                ++row;
                sheet.setText(1, row, rs.text(u"uid"));
                sheet.setText(2, row, rs.text(u"uname"));
                sheet.setText(3, row, rs.text(u"itemrow"));
                sheet.setText(4, row, rs.text(u"itemcol"));
                sheet.setText(6, row, adjust::numberText(rs.toDouble(u"stock")));
                // For cost, column 7 shows the unformatted average cost as the current one. For
                // quantity it starts empty, so an untouched line does not qualify later.
                if (cost)
                    sheet.setText(7, row, adjust::numberText(rs.toDouble(u"avecost")));
                sheet.setText(9, row, Module1::formatAmount(rs.toDouble(u"avecost")));
                // A null item type is passed on as no value, because toInt alone could not tell it
                // from a stored number.
                sheet.setText(
                    13, row,
                    adjust::groupItemType(rs.isNull(u"itemtype")
                                              ? std::nullopt
                                              : std::optional<int>(rs.toInt(u"itemtype"))));
            }
        }
        sheet.setRedraw(true);
        fGrid->show();
    } catch (const std::exception& e) {
        // The grid may be hidden with redrawing off at this point, so both are restored before the
        // message appears.
        fGrid->sheet().setRedraw(true);
        fGrid->show();
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    btnOK->setFocus();
    QApplication::processEvents();
    // Typing starts in the first open column of the kind: 8 for cost, 7 for quantity.
    if (fGrid->maxRows() >= 1)
        fGrid->setActiveCell(m_kind == Kind::Cost ? 8 : 7, 1);
    m_filled = true;
    fGrid->setFocus();
}

// Runs when a cell is left and again from btnOK_Click for the cell still active. Columns that are
// not typed in the current kind are ignored.
void inv_GroupInput::cellLeft(int col, int row) {
    if (row < 1 || row > fGrid->maxRows())
        return;
    try {
        if (m_kind == Kind::Quantity) {
            if (col != 7 && col != 8)
                return;
            const QString current = fGrid->getText(6, row);
            // The column just left is the one that counts, and its partner is worked out from it
            // and the current quantity. Both are then rewritten, or both blanked when no result
            // comes back, so the pair cannot disagree.
            const std::optional<adjust::Quantities> q =
                col == 7 ? adjust::fromAdjustBy(current, fGrid->getText(7, row))
                         : adjust::fromNewQty(current, fGrid->getText(8, row));
            fGrid->setText(7, row, q ? q->adjustBy : QString());
            fGrid->setText(8, row, q ? q->newQty : QString());
            return;
        }
        if (col != 8)
            return;
        QString text = fGrid->getText(8, row);
        // Text that is not a number is cleared, and the blank is then handled like any other new
        // cost, including the copying below.
        if (!adjust::numberOf(text)) {
            text.clear();
            fGrid->setText(8, row, text);
        }
        // Passing through a cell without changing it must not copy its cost down, or it would
        // overwrite costs already typed in the following cells. The check box turns the copying
        // off altogether.
        if (Check1->isChecked() || m_entry->unchangedSinceStart(8, row, text))
            return;
        // A new cost for one cell is the item's new cost: its following cells take it too.
        const QString itemNo = fGrid->getText(1, row);
        // Copying goes downwards only and stops at the first other item number. With one item in
        // rows 4 to 6, a cost typed in row 5 reaches row 6 but not row 4. It relies on the cells
        // of an item standing next to each other.
        for (int r = row + 1; r <= fGrid->maxRows() && fGrid->getText(1, r) == itemNo; ++r)
            fGrid->setText(8, r, text);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// A quantity line needs a number in both columns 7 and 8. For cost, the new cost alone decides, as
// column 7 was filled on loading.
bool inv_GroupInput::lineQualifies(int row) const {
    if (!adjust::numberOf(fGrid->getText(8, row)))
        return false;
    return m_kind == Kind::Cost || adjust::numberOf(fGrid->getText(7, row)).has_value();
}

void inv_GroupInput::copyLinesToOwner() {
    if (!m_owner)
        return;
    QList<int> lines;
    for (int row = 1; row <= fGrid->maxRows(); ++row)
        if (lineQualifies(row))
            lines << row;
    // Without a qualifying line the owner's grid keeps its rows and its active cell.
    if (lines.isEmpty())
        return;
    // The lines go after the owner's, in the grid's order; the last one added is active.
    grid::SpreadGrid& target = m_owner->lineGrid();
    grid::SheetModel& sheet = target.sheet();
    int added = target.maxRows();
    // All rows are added at once and then filled: with 3 rows at the owner and 2 lines here, the
    // grid grows to 5 and rows 4 and 5 are written.
    target.setMaxRows(added + int(lines.size()));
    for (int row : std::as_const(lines)) {
        ++added;
        for (int c : {1, 2, 3, 4})
            sheet.setText(c, added, fGrid->getText(c, row));
        // Column 5 is never filled in this dialog, so the owner's line gets this fixed text
        // instead of a copy.
        sheet.setText(5, added, QStringLiteral("001"));
        // The unit cost in column 9 is not handed over. Columns 6 to 8 arrive with the meaning of
        // this dialog's kind.
        for (int c : {6, 7, 8, 13})
            sheet.setText(c, added, fGrid->getText(c, row));
    }
    target.setActiveCell(1, added);
}

void inv_GroupInput::btnOK_Click() {
    // What is being typed counts, and the line computes as when the cell is left.
    fGrid->commitEdit();
    const int col = fGrid->activeCol();
    const int row = fGrid->activeRow();
    // A cell not touched since it was entered needs no new calculation; row 0 or less means that
    // no line is active.
    if (row >= 1 && !m_entry->unchangedSinceStart(col, row, fGrid->getText(col, row)))
        cellLeft(col, row);
    // The lines have to be in the owner's grid before accept() ends the dialog, so that whoever
    // opened it finds them there.
    copyLinesToOwner();
    accept();
}

// Typed values live only in this dialog's grid until OK, so rejecting leaves the owner's lines as
// they were.
void inv_GroupInput::btnCancel_Click() {
    reject();
}

void inv_GroupInput::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btnCancel_Click();
        return;
    }
    // Enter belongs to the grid, never to a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
