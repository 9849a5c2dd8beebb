#pragma once

#include "desktop/KeyEntry.h"
#include "desktop/MasterForm.h"

class QComboBox;

// The accounts of table glacct: the bank accounts (with their next check and deposit slip
// numbers and an opening balance, which the save turns into a journal) and the income and
// expense accounts. Both kinds draw their numbers from one series and are one form, told apart
// by its kind's value table.
class AccountForm : public MasterForm {
    Q_OBJECT

public:
    enum class Kind : quint8 { Bank, IncomeExpense };

    explicit AccountForm(Kind kind, QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor(Kind kind);
    // The number box's entry: a short number completed by its trailing digits, the list of
    // several, each kind's own accounts only.
    static keyentry::Member numberEntry(Kind kind);

    Kind kind() const { return m_kind; }
    // The type a new income or expense account starts with: "Income" when the opener said so.
    QString defaultType() const;

public slots:
    // The receivables menu's choice, kept while the form is loaded.
    void setIncomeExpense(const QString& choice);
    void txtAmount_LostFocus();
    void txtPostingDate_LostFocus();
    void btnCal_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool checkFields() override;
    QWidget* editFocus() const override;
    void showEvent(QShowEvent* event) override;

private:
    void addBankFields();
    void readOpeningBalance(const QString& account);

    Kind m_kind;
    QString m_incomeExpense;
    bool m_activated = false;
    QLineEdit* txtUname;
    QComboBox* cmbAcctType;
    QComboBox* cmbGltype = nullptr;
    QLineEdit* txtNextNo = nullptr;
    QLineEdit* txtNextDepositNo = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtPostingDate = nullptr;
    QPushButton* btnCal = nullptr;
    QLineEdit* txtSourceTransnum = nullptr;
    QLineEdit* txtSourceType = nullptr;
};
