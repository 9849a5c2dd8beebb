/*
 * Lets the user edit a working copy of an invoice's boxes and writes it back only on OK. The
 * caller constructs the dialog over the invoice's own grid and totals boxes and fills the copy
 * with copyInvoiceBoxes. FreightBoxEntry sizes the grid from the count and checks the weights.
 * Exit rejects the dialog and leaves the invoice as it was.
 */
#include "desktop/so/so_frmFtDetail.h"

#include <QLineEdit>
#include <QPushButton>

#include "desktop/FormControls.h"
#include "desktop/so/FreightBoxEntry.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using WindowPlacement::pixels;
using WindowPlacement::twips;

// The grid and the two totals boxes are held by reference, so they must outlive the dialog.
// Nothing is copied in here; that is left to copyInvoiceBoxes.
so_frmFtDetail::so_frmFtDetail(grid::SpreadGrid& invoiceBoxes, QLineEdit& totbox,
                               QLineEdit& totWeight, QWidget* parent)
    : QDialog(parent), m_invoiceBoxes(invoiceBoxes), m_totbox(totbox), m_totWeight(totWeight) {
    setObjectName(QStringLiteral("so_frmFtDetail"));
    setWindowTitle(QStringLiteral("Ft. Detail Entry"));
    desk::form::label(this, QStringLiteral("# of Box :"), 180, 180, 1020);
    txtNoOfbox = desk::form::box(this, QStringLiteral("txtNoOfbox"), 1200, 180, 900, 3);
    txtNoOfbox->setAlignment(Qt::AlignRight);
    fs = new grid::SpreadGrid(this);
    fs->setObjectName(QStringLiteral("fs"));
    fs->setGeometry(twips(180, 660, 3300, 3000));
    fs->setMaxCols(2);
    fs->setMaxRows(0);
    fs->setText(1, 0, QStringLiteral("Box #"));
    fs->setText(2, 0, QStringLiteral("Weight"));
    fs->setColWidthChars(1, 8);
    fs->setColWidthChars(2, 12);
    fs->sheet().setLocked(grid::Block::columns(1, 1), true);
    btnAddtoInv = new QPushButton(QStringLiteral("&OK"), this);
    btnAddtoInv->setObjectName(QStringLiteral("btnAddtoInv"));
    btnAddtoInv->setGeometry(twips(720, 3840, 1260, 375));
    btnAddtoInv->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(twips(2100, 3840, 1260, 375));
    btnExit->setAutoDefault(false);
    setTabOrder(txtNoOfbox, fs);
    setTabOrder(fs, btnAddtoInv);
    setTabOrder(btnAddtoInv, btnExit);

    m_entry = new FreightBoxEntry(txtNoOfbox, fs, this);
    connect(m_entry, &FreightBoxEntry::countEntered, this, [this] {
        // The rows must be there before the focus leaves the count box, because the grid is next
        // in the tab order.
        m_entry->applyCount();
        Focus::next(txtNoOfbox);
    });
    connect(btnAddtoInv, &QPushButton::clicked, this, &so_frmFtDetail::btnAddtoInv_Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Focus::install(this);
    setFixedSize(pixels(3660), pixels(4380));
    WindowPlacement::centreWhenShown(this);
}

void so_frmFtDetail::copyInvoiceBoxes() {
    const int rows = m_invoiceBoxes.maxRows();
    fs->setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        fs->setText(1, r, m_invoiceBoxes.getText(1, r));
        fs->setText(2, r, m_invoiceBoxes.getText(2, r));
        fs->sheet().setRowHeight(r, 15 * 15);
    }
    m_entry->setWeightColumn();
    txtNoOfbox->setText(QString::number(rows));
}

void so_frmFtDetail::btnAddtoInv_Click() {
    // Takes in a weight still being typed, so that the check, the copy and the total all see it.
    fs->commitEdit();
    if (!m_entry->checkWeights(this))
        return;
    // The charges of the boxes that remain stay with them.
    const int rows = fs->maxRows();
    // Sizing the invoice grid first drops only the surplus rows: with 5 boxes cut to 3, rows 4 and
    // 5 go with their charges, while rows 1 to 3 get new numbers and weights in columns 1 and 2
    // and keep their other columns.
    m_invoiceBoxes.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        m_invoiceBoxes.setText(1, r, fs->getText(1, r));
        m_invoiceBoxes.setText(2, r, fs->getText(2, r));
    }
    m_totbox.setText(QString::number(rows));
    m_totWeight.setText(QString::number(m_entry->totalWeight()));
    // Accepted last, when the grid and both totals already agree.
    accept();
}
