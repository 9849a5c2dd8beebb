#pragma once

#include "desktop/CashForm.h"

// Post-dated customer checks: a check held against open invoices, saved through
// Update_PostdateCheck (which holds the amounts in soinv.cm), converted later into payments by
// ar_frmPdcDeposit.
class ar_frmPdc : public CashForm {
    Q_OBJECT

public:
    explicit ar_frmPdc(QWidget* parent = nullptr);

    static CashFormDescriptor makeDescriptor();

public slots:
    void btnDeposit_Click();

protected:
    QString postPayment(QString& key, int mode, const Recordset& header, const Recordset& lines,
                        int lastAutoNo) override;
    QString voidPayment(const QString& key, const QString& memo) override;
    QString historyTitles() const override;
    void entryEnabled(bool editing) override;

private:
    QPushButton* btnDeposit = nullptr;
};
