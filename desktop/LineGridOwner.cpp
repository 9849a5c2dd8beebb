#include "desktop/LineGridOwner.h"

#include <QComboBox>

#include "ui/grid/Sheet.h"
#include "ui/grid/SpreadGrid.h"

int LineGridOwner::rowCount() {
    return lineGrid().maxRows();
}

int LineGridOwner::activeRow() {
    return lineGrid().activeRow();
}

QString LineGridOwner::cellText(int col, int row) {
    return lineGrid().getText(col, row);
}

void LineGridOwner::setCellText(int col, int row, const QString& text) {
    lineGrid().setText(col, row, text);
}

void LineGridOwner::insertRow(int row) {
    grid::SpreadGrid& g = lineGrid();
    if (row < 1 || row > g.maxRows())
        g.setMaxRows(g.maxRows() + 1);
    else
        g.sheet().insertRowsAt(row, 1);
}

int LineGridOwner::orderTypeIndex() {
    QComboBox* box = orderTypeBox();
    return box ? box->currentIndex() : -1;
}
