#pragma once

#include "desktop/DocumentForm.h"

class BankFields;

// A transfer of one amount from one bank account to another: a journal entry of type
// "TRANSFER" with a credit line on the from account and a debit line on the to account. A
// transfer with a line the bank reconciliation has cleared is neither changed nor voided.
class ba_frmFundTransfer : public DocumentForm {
    Q_OBJECT

public:
    explicit ba_frmFundTransfer(QWidget* parent = nullptr);
    static DocumentFormDescriptor makeDescriptor();

    BankFields& fromAccount() const { return *m_from; }
    BankFields& toAccount() const { return *m_to; }

public slots:
    void btnCal_Click();
    void txtPostingDate_LostFocus();
    void txtAmount_LostFocus();

protected:
    FieldList recordLayout() const override;
    Recordset findRecord(const QString& key) override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    void writeRecord(Recordset& rs) override;
    bool checkFields() override;
    bool refuseEditAtOnce(const QString& key) override;
    bool refuseVoid(const QString& key) override;
    QString postVoid(const QString& key, const QString& memo) override;
    QWidget* firstField() const override;
    QWidget* editFocus() const override;
    void setDefaults() override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The first cleared line of the transfer: its reconciliation number, or nothing.
    std::optional<QString> clearedBy(const QString& key);
    QDate postingDate() const;

    QLineEdit *txtPostingDate, *txtAmount, *txtMemo;
    QLineEdit *txtAcctNo, *txtAcctName, *txtAcctToNo, *txtAcctToName;
    QLineEdit *txtAutoNo1, *txtAutoNo2;
    QPushButton* btnCal;
    BankFields *m_from, *m_to;
};
