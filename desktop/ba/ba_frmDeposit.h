#pragma once

#include "desktop/DocumentForm.h"
#include "desktop/ba/DepositRules.h"

class QCheckBox;
namespace grid {
class SpreadGrid;
}

// The bank deposit register: the undeposited receipts on page 1, each ticked into the deposit
// with its bank account and slip number, and on page 2 the deposit lines built from them, one
// per bank and slip, which the save stores and the receipts are marked with.
class ba_frmDeposit : public DocumentForm {
    Q_OBJECT

public:
    explicit ba_frmDeposit(QWidget* parent = nullptr);
    static DocumentFormDescriptor makeDescriptor();

public slots:
    void btnAddInvoice_Click();
    void btnCal_Click();
    void txtDepositDate_LostFocus();
    void fGrid_ComboSelChange(int col, int row);
    void fGrid_EditMode(int col, int row, int mode, bool changeMade);

protected:
    FieldList recordLayout() const override;
    Recordset findRecord(const QString& key) override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    void writeRecord(Recordset& rs) override;
    bool checkFields() override;
    bool refuseEditAtOnce(const QString& key) override;
    void prepareEdit() override;
    QWidget* firstField() const override;
    QWidget* editFocus() const override;
    void setDefaults() override;
    void enableControls() override;
    void disableControls() override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    bool computeTotals() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildReceiptPage();
    void buildSummaryPage();
    // The bank lists of the receipt rows; a stored deposit's accounts that are no longer
    // banks are added as "** Not Exist **".
    void loadBankLists(const QString& registerNo);
    // Adds a receipt row: its account and slip from the record (the default bank and its next
    // slip, or the stored deposit's).
    void appendReceipt(const Recordset& r);
    void fillReceipts(Recordset r);
    void addSummaryLine(const QString& bank, const QString& name, const QString& slip, Money total,
                        const QString& key);
    void setBankIndex(int row, const QString& bank);
    QList<deposit::ReceiptRow> receiptRows() const;
    // The form's message for a ticked receipt without a bank, with where its default is set.
    QString withoutBankMessage(int row) const;

    grid::SpreadGrid *fGrid, *fdepGrid;
    QFrame* inputPanel;
    QLineEdit *txtDepositDate, *txtMemo;
    QPushButton *btnCal, *btnAddInvoice;
    QCheckBox* Check1;
    QStringList m_bankNumbers, m_bankNames;
    QList<Money> m_amounts;  // the receipt rows' amounts as stored
    int m_editCol = 0, m_editRow = 0;
    QString m_editOldText;
};
