#include "desktop/LineGridOwner.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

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

namespace {

template <class W>
W* control(const LineGridOwner& owner, const char* name) {
    return owner.ownerWindow()->findChild<W*>(QString::fromLatin1(name));
}

}  // namespace

QString LineGridOwner::salesRep() const {
    const auto* b = control<QLineEdit>(*this, "txtSalesRep");
    return b ? b->text() : QString();
}

void LineGridOwner::setSalesRep(const QString& code) {
    if (auto* b = control<QLineEdit>(*this, "txtSalesRep"))
        b->setText(code);
}

QString LineGridOwner::salesRepName() const {
    const auto* l = control<QLabel>(*this, "lblSalesRepName");
    return l ? l->text() : QString();
}

void LineGridOwner::setSalesRepName(const QString& name) {
    if (auto* l = control<QLabel>(*this, "lblSalesRepName"))
        l->setText(name);
}

QString LineGridOwner::splitText() const {
    const auto* l = control<QLabel>(*this, "lblspSplit");
    return l ? l->text() : QString();
}

void LineGridOwner::setSplitText(const QString& text) {
    if (auto* l = control<QLabel>(*this, "lblspSplit"))
        l->setText(text);
}
