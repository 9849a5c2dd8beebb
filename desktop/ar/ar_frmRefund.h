#pragma once

#include "desktop/CashForm.h"

// Refunds to customers: a check (or other payment) out of a bank account, an apcheck row of
// type "RFN", applied against the customer's credits (items with a balance below 0) through
// Update_Refund; its check goes to the check print program.
class ar_frmRefund : public CashForm {
    Q_OBJECT

public:
    explicit ar_frmRefund(QWidget* parent = nullptr);

    static CashFormDescriptor makeDescriptor();

protected:
    QString postPayment(QString& key, int mode, const Recordset& header, const Recordset& lines,
                        int lastAutoNo) override;
    QString voidPayment(const QString& key, const QString& memo) override;
    void fillFields(const Recordset& row) override;
};
