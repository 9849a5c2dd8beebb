#pragma once

#include "desktop/CashForm.h"

class QFrame;

// Deposits and prepayments: money a customer pays before it is invoiced, or the company pays a
// vendor before the vendor's invoice, a "PRE" header without lines that stays unapplied until
// the application window spends it. It may name the party's order (typed: the order's party is
// taken over), whose prepayment figures the posting sets. The vendor side pays out of a bank
// account (its next check number proposed, never advanced) and prints its check.
class PrepaymentForm : public CashForm {
    Q_OBJECT

public:
    enum class Side { Customer, Vendor };

    PrepaymentForm(Side side, QWidget* parent = nullptr);

    static CashFormDescriptor makeDescriptor(Side side);

public slots:
    // The order check of the order box.
    void txtSoNo_LostFocus();
    void btnbrowseSo_Click();
    void btnApplyPayment_Click();
    void btnViewApplied_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postPayment(QString& key, int mode, const Recordset& header, const Recordset& lines,
                        int lastAutoNo) override;
    QString voidPayment(const QString& key, const QString& memo) override;
    QString historyTitles() const override;
    bool refuseEdit(const QString& key) override;
    QString releaseOtherLocks() override;
    void recordSaved() override;
    void entryEnabled(bool editing) override;
    void newRecord() override;
    void startForCaller() override;
    void referenceLeft() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool vendors() const { return m_side == Side::Vendor; }
    QString orderTable() const;
    QString lockOrder(const QString& order, int action);
    // The unapplied amount of the deposit shown and the apply buttons that follow it.
    void showUnapplied(const Recordset& row);

    Side m_side;
    QLineEdit *txtSoNo, *txtOrgSono, *txtOrgAmount;
    QPushButton* btnbrowseSo;
    QLabel* lblHint;
    QFrame* applyPanel;
    QLabel* lblUnappliedAmount;
    QPushButton *btnApplyPayment, *btnViewApplied;
    int m_postedMode = 0;
};

class ar_frmprePay : public PrepaymentForm {
public:
    explicit ar_frmprePay(QWidget* parent = nullptr) : PrepaymentForm(Side::Customer, parent) {}
};

class ap_frmprePay : public PrepaymentForm {
public:
    explicit ap_frmprePay(QWidget* parent = nullptr) : PrepaymentForm(Side::Vendor, parent) {}
};
