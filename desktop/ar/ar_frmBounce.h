#pragma once

#include "desktop/CashForm.h"

// Bounced customer checks: the customer's check payment or deposit that came back unpaid,
// found by its check number or picked, with the bounce date, the fee charged and the bank. The
// "NSF" header names the bounced payment in sono, the bank in glacct and the fee in
// unappliedamount; Update_Bounce reopens what the check paid and books the fee as a "B/F"
// invoice under the bounce's number. An edit changes only the date, the fee, the bank and the
// memo.
class ar_frmBounce : public CashForm {
    Q_OBJECT

public:
    explicit ar_frmBounce(QWidget* parent = nullptr);
    ~ar_frmBounce() override;

    static CashFormDescriptor makeDescriptor();

public slots:
    void btnSelectCheck_Click();
    void txtBounceFee_LostFocus();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postPayment(QString& key, int mode, const Recordset& header, const Recordset& lines,
                        int lastAutoNo) override;
    QString voidPayment(const QString& key, const QString& memo) override;
    void referenceLeft() override;
    bool checkParty() override;
    bool postedRefuses(const QString& key) override;
    bool refuseEdit(const QString& key) override;
    void entryEnabled(bool editing) override;
    QWidget* editFocus() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // FindSourceCheck: the bounced payment by txtSourceTransnum, else by the check number; true
    // when exactly one fills the boxes. Several open the lookup, whose pick is filled when the
    // check number is left again.
    bool findSourceCheck();
    // The customer's check payments and deposits that no bounce names yet, newest first.
    std::optional<QString> pickCheck(const QString& checkNo);
    void fillFromCheck(const Recordset& check);

    QLineEdit *txtSourceTransnum, *txtBounceFee;
    QPushButton* btnSelectCheck;
    QString m_lastCheck;
};
