/*
 * Paints a terminal's tab from values held in memory and sets up the grid it paints into. Other
 * code changes the lines or label texts and raises linesChanged or labelsChanged; draw() then
 * brings the widgets up to date and does nothing when neither flag is set. setUp() gives the grid
 * its columns and captions, which draw() fills by column constant.
 */
#include "terminal/handorder/TerminalTab.h"

#include <QLabel>
#include <algorithm>

#include "ui/grid/SpreadGrid.h"

void TerminalTab::draw() {
    using namespace linegrid;
    // Without a grid the flag stays raised, so the lines are drawn by a later call once there is
    // one.
    if (linesChanged && fGrid) {
        linesChanged = false;
        SpreadGrid& grid = *fGrid;
        // The lines are drawn once they are all in the grid, rather than cell by cell. The rows
        // of the order before are written over rather than removed and made again, the texts
        // alike in every line written once, to the rows that lack them.
        grid.sheet().setRedraw(false);
        // Cut before the resize as well as after it, because the grid may have been emptied in
        // between, as setUp() does. With alikeRows 5, a grid of 0 rows and 3 new lines, the second
        // cut alone would give 3 and leave the new rows without their fixed texts.
        alikeRows = std::min(alikeRows, grid.maxRows());
        grid.setMaxRows(int(lines.size()));
        // Rows dropped by a shorter order lose their texts. Going from 10 lines to 4 makes this 4;
        // a next order of 6 lines then writes the fixed texts to rows 5 and 6 only.
        alikeRows = std::min(alikeRows, grid.maxRows());
        for (int r = 1; r <= int(lines.size()); ++r) {
            // Grid rows count from 1, since row 0 holds the captions, while lines counts from 0.
            const TabLine& l = lines[std::size_t(r - 1)];
            grid.setText(ItemNo, r, l.item);
            grid.setText(Description, r, l.description);
            grid.setText(Color, r, l.color);
            grid.setText(Size, r, l.size);
            grid.setText(Order, r, l.ordered);
            grid.setText(Um, r, l.um);
            grid.setText(UnitPrice, r, l.unit);
            grid.setText(Extended, r, l.extended);
            grid.setText(Taxable, r, l.taxable ? QStringLiteral("Y") : QStringLiteral("N"));
            grid.setText(DcPercent, r, l.dcPercent);
            grid.setText(DcAmount, r, l.dcAmount);
            grid.setText(SubjToComm, r, l.commission ? QStringLiteral("Y") : QStringLiteral("N"));
            grid.setText(CommPercent, r, l.commPercent);
            grid.setText(SalesFactor, r, l.salesFactor);
            // Only texts that are the same for every line of every order belong in this block. A
            // value that varies must be written above it, or a reused row would go on showing the
            // one from the order before.
            if (r > alikeRows) {
                grid.setText(Warehouse, r, QString());
                grid.setText(Ship, r, QStringLiteral("0"));
                grid.setText(BackOrder, r, QStringLiteral("0"));
                grid.setText(DcAmtEntered, r, QStringLiteral("N"));
                grid.setText(ItemType, r, QStringLiteral("nm"));
                grid.setText(AutoNum, r, QString());
                grid.setText(EditFlag, r, QString());
                grid.setText(MinPrice, r, QString());
                alikeRows = r;
            }
        }
        grid.sheet().redrawTexts();
    }
    // Independent of the grid: the labels are updated even while the lines still wait for one.
    if (labelsChanged) {
        labelsChanged = false;
        lblInvNo->setText(invNo);
        lblCustName->setText(custName);
        lblOrderTotal->setText(orderTotal);
    }
}

namespace linegrid {

// The order must follow the column constants of linegrid, as the first caption goes to column 1
// and draw() writes by constant. A caption put in the middle without its constant would shift the
// headings against the data.
QStringList captions() {
    return {QStringLiteral("Item No."),
            QStringLiteral("Description"),
            QStringLiteral("Color"),
            QStringLiteral("Size"),
            QStringLiteral("W/H"),
            QStringLiteral("Order"),
            QStringLiteral("Ship"),
            QStringLiteral("Bk Ord"),
            QStringLiteral("U/M"),
            QStringLiteral("Unit Price"),
            QStringLiteral("Extended Price"),
            QStringLiteral("Taxable"),
            QStringLiteral("DC %"),
            QStringLiteral("DC Amount"),
            QStringLiteral("DC Amt Entered?"),
            QStringLiteral("Subj to Comm ?"),
            QStringLiteral("Comm %"),
            QStringLiteral("Item Type"),
            QStringLiteral("Sales Factor"),
            QStringLiteral("AutoNum"),
            QStringLiteral("EditFlag"),
            QStringLiteral("Min. Price")};
}

void setUp(SpreadGrid* grid) {
    const QStringList c = captions();
    // The number of captions decides the number of columns, so a new caption brings its column
    // with it.
    grid->setMaxCols(int(c.size()));
    grid->setMaxRows(0);
    // Each column as wide as its caption; the item and its description wider.
    for (int col = 1; col <= c.size(); ++col) {
        grid->setText(col, 0, c[col - 1]);
        // Two characters of room around the caption, but at least 6 in all: "U/M" would need 5 and
        // gets 6, "Extended Price" gets 16.
        double chars = qMax<double>(6, c[col - 1].size() + 2);
        if (col == ItemNo)
            chars = 14;
        else if (col == Description)
            chars = 26;
        grid->setColWidthChars(col, chars);
    }
}

}  // namespace linegrid
