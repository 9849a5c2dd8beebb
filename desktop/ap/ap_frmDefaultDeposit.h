#pragma once

#include <QWidget>

class QPushButton;
class Recordset;
namespace grid {
class SpreadGrid;
}

// The bank account that outgoing payments of each pay sub type take by default
// (apcheckdefault): one row per sub type, its account number and name picked from two paired
// lists of the bank accounts. A save rewrites every row.
class ap_frmDefaultDeposit : public QWidget {
    Q_OBJECT

public:
    explicit ap_frmDefaultDeposit(QWidget* parent = nullptr);

    bool mf_CreateNewField(Recordset& rs);

public slots:
    void fGrid_ComboSelChange(int col, int row);
    void btnSave_Click();
    void btnExit_Click();

private:
    void load();

    grid::SpreadGrid* fGrid;
    QPushButton *btnSave, *btnExit;
};
