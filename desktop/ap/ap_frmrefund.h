#pragma once

#include "desktop/CashForm.h"

// Refunds from vendors: money a vendor pays back, an arpayheader row of type "RFN" spread over
// the vendor's documents with a credit balance (and others added by number), saved through
// Update_ApRefund.
class ap_frmrefund : public CashForm {
    Q_OBJECT

public:
    explicit ap_frmrefund(QWidget* parent = nullptr);

    static CashFormDescriptor makeDescriptor();

protected:
    QString postPayment(QString& key, int mode, const Recordset& header, const Recordset& lines,
                        int lastAutoNo) override;
    QString voidPayment(const QString& key, const QString& memo) override;
    QString historyTitles() const override;
};
