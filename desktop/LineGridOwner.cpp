/*
 * Gives the line-entry dialogs one way into a document form: grid calls go straight to lineGrid(),
 * and the default header accessors look their controls up by object name under ownerWindow(). A
 * form without such a control reads as empty text and ignores writes, so it needs to override only
 * what it keeps elsewhere. Nothing read from the form is cached.
 */
#include "desktop/LineGridOwner.h"

#include <QComboBox>
#include <QHash>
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

// A row below 1 counts as past the end and appends as well. In a grid of 10 rows, insertRow(4, 2)
// leaves rows 4 and 5 blank and moves the old row 4 to 6, while insertRow(11, 2) raises the row
// count to 12.
void LineGridOwner::insertRow(int row, int count) {
    grid::SpreadGrid& g = lineGrid();
    if (row < 1 || row > g.maxRows())
        g.setMaxRows(g.maxRows() + count);
    else
        g.sheet().insertRowsAt(row, count);
}

int LineGridOwner::orderTypeIndex() {
    QComboBox* box = orderTypeBox();
    return box ? box->currentIndex() : -1;
}

// Names match letter case included, so a form whose object name is changed or not set becomes
// Other without any message.
LineGridOwner::DocumentKind LineGridOwner::documentKind() const {
    static const QHash<QString, DocumentKind> kinds = {
        {QStringLiteral("so_frmso"), DocumentKind::SalesOrder},
        {QStringLiteral("so_frmsoinv"), DocumentKind::SalesInvoice},
        {QStringLiteral("so_frmsocrd"), DocumentKind::SalesCreditMemo},
        {QStringLiteral("so_frmPickticket"), DocumentKind::PickTicket},
        {QStringLiteral("po_frmpo"), DocumentKind::PurchaseOrder},
        {QStringLiteral("po_frmpoinv"), DocumentKind::Receiving},
        {QStringLiteral("po_frmpocrd"), DocumentKind::PurchaseDebitMemo},
    };
    return kinds.value(formName(), DocumentKind::Other);
}

namespace {

// Searches at any depth for both class and object name; nullptr when either differs, which the
// accessors below test for.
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
