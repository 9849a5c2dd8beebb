#pragma once

#include "desktop/CashForm.h"

class AccountLines;
class QRadioButton;
class QTabWidget;

// Vendor payments: a check (or other payment) out of a bank account, an apcheck row of type
// "PAY", either to a vendor and applied to the vendor's open purchase invoices, or to a payee
// typed as text ("Other Payable"); either may be spread over expense accounts on the second
// tab. The total is built from what is applied. Saved through Update_ApPayment; its check goes
// to the check print program.
class ap_frmApPay : public CashForm {
    Q_OBJECT

public:
    explicit ap_frmApPay(QWidget* parent = nullptr);

    static CashFormDescriptor makeDescriptor();
    AccountLines* accountLines() const { return m_lines; }
    bool mf_CreateNewFieldAcctDetail(Recordset& rs);

public slots:
    void Option1_Click();
    void Option2_Click();

protected:
    QString postPayment(QString& key, int mode, const Recordset& header, const Recordset& lines,
                        int lastAutoNo) override;
    QString voidPayment(const QString& key, const QString& memo) override;
    QString historyTitles() const override;
    void partyChosen(const Recordset& party) override;
    void amountLeft() override;
    bool checkParty() override;
    bool payeeOnly() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    bool refuseEdit(const QString& key) override;
    void entryEnabled(bool editing) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The kind's layout (vendor fields or payee); entering: also the grids emptied.
    void showKind(bool vendor, bool entering);

    QRadioButton *Option1, *Option2;
    QLabel *lblPayTo, *lblAmount;
    QLineEdit* txtPayTo;
    QTabWidget* SSTab1;
    AccountLines* m_lines;
};
