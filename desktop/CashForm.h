#pragma once

#include "desktop/CashFormDescriptor.h"
#include "desktop/MasterForm.h"

class BankFields;
class CustomerFields;
class PayTypeFields;
class PaymentGrid;
class QComboBox;

// The frame of the cash forms (payments, post-dated checks, and the refunds, deposits and
// bounces that follow them): the entry-form frame with the register number, the customer pair,
// the pay type, reference, amount, date and memo, and the payment application grid. Saving
// hands a header and a line record set to the form's posting; voiding hands the number to its
// void. A form gives its descriptor and its posting and void.
class CashForm : public MasterForm {
    Q_OBJECT

public:
    explicit CashForm(CashFormDescriptor descriptor, QWidget* parent = nullptr);
    ~CashForm() override;

    const CashFormDescriptor& cashDescriptor() const { return m_cash; }
    PaymentGrid* paymentGrid() const { return m_grid; }
    // The bank account pair of the forms that have one, else null.
    BankFields* bankFields() const { return m_bank; }
    bool partyValid() const { return m_partyValid; }

    bool mf_CreateNewFieldHeader(Recordset& rs) { return mf_CreateNewField(rs); }
    // A list of a register's documents, newest first, with the usual seven columns.
    static lookup::LookupDefinition registerLookup(const QString& table, const QString& heading,
                                                   const QString& where, const QString& titles);
    // The register's list of the form's kind ("Select Registered <document>") and the number
    // box's near list ("Select a <document>"), which searches number, party and pay type only.
    static void setRegisterLists(CashFormDescriptor& d, const QString& document,
                                 const QString& titles);
    bool mf_CreateNewFieldDetail(Recordset& rs);

public slots:
    // The leave work of the boxes (also run when the focus leaves them).
    void txtCustNo_LostFocus();
    void txtAmount_LostFocus();
    void txtPayDate_LostFocus();
    void txtCardNo_LostFocus();
    void cmbPayType_Click();
    void btnCal_Click();
    void btnSelectCustomer_Click();
    void btnCreditCard_Click();
    void btnMuPaymentHistory_Click();
    void btnMuInvoiceHistory_Click();
    // The check print hand-off of a shown check.
    void btnPrint_Click();

protected:
    // --- what a cash form gives ---
    virtual QString postPayment(QString& key, int mode, const Recordset& header,
                                const Recordset& lines, int lastAutoNo) = 0;
    virtual QString voidPayment(const QString& key, const QString& memo) = 0;
    // The lookups of the side menu's payment history and the check-number warning: the titles.
    virtual QString historyTitles() const {
        return QStringLiteral("Reg. #|Pay. Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount");
    }
    // The reference box was left in add mode: the card masking and the check-number warning.
    virtual void referenceLeft();
    // A party on file was chosen and its open documents listed (party: its row, with ckmemo
    // and defglacct for vendors).
    virtual void partyChosen(const Recordset& party) { Q_UNUSED(party); }
    // The amount box: the payment total, which the vendor payment builds itself.
    virtual void amountLeft();
    // The save check's party tests; a payment to a payee typed as text has no party on file.
    virtual bool checkParty();
    virtual bool payeeOnly() const { return false; }
    // The pay type's default bank (payTypeDefaultBankTable) while adding or editing.
    void takeDefaultBank();

    // The frame's steps.
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& header) override;
    bool checkFields() override;
    bool refuseEditAtOnce(const QString& key) override;
    bool refuseEdit(const QString& key) override;
    bool refuseDelete(const QString& key) override;
    QString deleteRecord(const QString& key) override;
    void entryEnabled(bool editing) override;
    void newRecord() override;
    QWidget* firstField() const override;
    QWidget* editFocus() const override;
    QString callerAnswer(const QString& context) const override;

    // A bank deposit that a reconciliation cleared holds the document: its message, true.
    bool depositRefuses(const QString& key, bool voiding);
    // The ledger entries of a posted document go only on the user's Yes: true when kept.
    virtual bool postedRefuses(const QString& key);
    void clearParty();
    bool partyAccepted(const QString& number);
    void info(const QString& text);
    // The check-number warning over the last two months.
    void checkNumberWarning();
    // A bank reconciliation that cleared the document holds it: its message, true.
    bool reconciledRefuses(const QString& key, bool voiding);
    // "Customer" or "Vendor" in the party's texts.
    QString partyWord() const;
    // Where the grid's area starts (twips), for the controls of a form without the grid.
    int gridTopTwips() const { return m_gridTopTwips; }
    CustomerFields* partyFields() const { return m_party; }
    // The party was set from elsewhere (a deposit's order): valid, and left as it is.
    void partyTaken(const QString& number) {
        m_partyValid = true;
        m_lastPartyNo = number;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit *txtLastAutoNo, *txtCustNo, *txtCustName, *txtCardNo, *txtCardHolder, *txtExpDate,
        *txtAmount, *txtPayDate, *txtMemo;
    QPushButton *btnSelectCustomer, *btnCreditCard, *btnCal;
    QPushButton* btnbrowseCust[2];
    QComboBox *cmbPayType, *cmbPaySubType;
    QLabel *lblCkNo, *lblCardHolder, *lblExpDate, *lblApplied, *lblUnapplied;
    QPushButton *btnMuPaymentHistory, *btnMuInvoiceHistory;
    QLineEdit *txtBankNo = nullptr, *txtBankName = nullptr;
    QPushButton* btnbrowseBank[2] = {nullptr, nullptr};
    QPushButton* btnPrint = nullptr;
    QLabel* lblCustNo = nullptr;

private:
    static MasterFormDescriptor frameDescriptor(const CashFormDescriptor& d);
    void registerNumberEntry();
    void layOut();

    CashFormDescriptor m_cash;
    PaymentGrid* m_grid;
    CustomerFields* m_party;
    PayTypeFields* m_payType;
    BankFields* m_bank = nullptr;
    bool m_bankDefaultDue = false;
    bool m_partyValid = false;
    QString m_lastPartyNo;
    int m_gridTopTwips = 0;
};
