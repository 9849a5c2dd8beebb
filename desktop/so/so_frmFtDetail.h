#pragma once

#include <QDialog>

class FreightBoxEntry;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The invoice's freight detail ("Ft. Detail Entry"): the number of boxes and their weights.
// OK writes the boxes' numbers and weights into the invoice's freight box grid (the charges of
// the rows that remain stay), with the count and the total weight; the freight stays.
class so_frmFtDetail : public QDialog {
    Q_OBJECT

public:
    // The invoice's box grid and its two totals boxes, written by OK.
    so_frmFtDetail(grid::SpreadGrid& invoiceBoxes, QLineEdit& totbox, QLineEdit& totWeight,
                   QWidget* parent = nullptr);

    // The invoice's boxes copied in, number and weight, with their count.
    void copyInvoiceBoxes();

public slots:
    void btnAddtoInv_Click();

private:
    grid::SpreadGrid& m_invoiceBoxes;
    QLineEdit& m_totbox;
    QLineEdit& m_totWeight;
    QLineEdit* txtNoOfbox;
    grid::SpreadGrid* fs;
    QPushButton *btnAddtoInv, *btnExit;
    FreightBoxEntry* m_entry;
};
