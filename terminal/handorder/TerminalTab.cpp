#include "terminal/handorder/TerminalTab.h"

#include "ui/grid/SpreadGrid.h"

namespace linegrid {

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
    grid->setMaxCols(int(c.size()));
    grid->setMaxRows(0);
    // Each column as wide as its caption; the item and its description wider.
    for (int col = 1; col <= c.size(); ++col) {
        grid->setText(col, 0, c[col - 1]);
        double chars = qMax<double>(6, c[col - 1].size() + 2);
        if (col == ItemNo)
            chars = 14;
        else if (col == Description)
            chars = 26;
        grid->setColWidthChars(col, chars);
    }
}

}  // namespace linegrid
