#pragma once

#include "desktop/DocumentForm.h"
#include "desktop/ba/Reconciliation.h"

class BankFields;
namespace grid {
class SpreadGrid;
}

// A bank reconciliation: a bank account and a statement date on page 1 with the statement's
// ending balance and charges, the uncleared checks and credits on page 2 and the deposits and
// debits on page 3, ticked as the statement shows them; saved once the difference is zero. A
// saved reconciliation is shown read-only: the form only adds and views.
class ba_frmBankRec : public DocumentForm {
    Q_OBJECT

public:
    explicit ba_frmBankRec(QWidget* parent = nullptr);
    static DocumentFormDescriptor makeDescriptor();

    BankFields& account() const { return *m_account; }

public slots:
    // The book balance, then the uncleared transactions, once per new reconciliation.
    bool computeSystemBalance(const QString& account, const QDate& statementDate);
    bool loadUnclearedItems(const QString& account, const QDate& statementDate);
    void recomputeDifference();
    void fGrid_ButtonClicked(int col, int row);
    void fGrid2_ButtonClicked(int col, int row);
    void btnclearAll_Click(int index);
    void btnUnmarkAll_Click(int index);
    void txtStatementDate_LostFocus();
    void txtAmount_LostFocus();
    void chargeLeft(QLineEdit* box);
    void btnCal_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    bool checkFields() override;
    QWidget* firstField() const override;
    void enableControls() override;
    void disableControls() override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAccountPage();
    void buildSummary();
    void pageChanged();
    QDate statementDate() const;
    void fillList(grid::SpreadGrid* grid, QList<bankrec::Item>& rows,
                  const QList<bankrec::Item>& items);
    void ticked(grid::SpreadGrid* grid, QList<bankrec::Item>& rows, QLineEdit* total, int col,
                int row);
    void setAllTicks(int index, bool ticked);
    // The account and the date are fixed once the lists hold their transactions.
    void lockSelection(bool locked);

    QFrame *inputPanel, *Picture1;
    QLineEdit *txtAcctNo, *txtAcctName, *txtStatementDate, *txtAmount, *txtMemo;
    QLineEdit *txtServiceCharge, *txtOtherCharge, *txtOtherIncome;
    QLineEdit *txtSystemBalance, *txtEndingBalance, *txtOutStandingChecks, *txtDepositsinTransit,
        *txtDifference, *txtLastReconciled, *txtLastBalance;
    QPushButton *btnCal, *btnbrowseAcct[2];
    QPushButton *btnclearAll[2], *btnUnmarkAll[2];
    grid::SpreadGrid *fGrid, *fGrid2;
    BankFields* m_account;
    QList<bankrec::Item> m_out, m_in;  // the lists' rows, their ticks kept in step
    bool m_loaded = false;
    bool m_filling = false;
};
