#pragma once

#include "desktop/CashForm.h"

// Customer payment entry: a customer's payment spread over the open invoices, saved through
// Update_Payment. The sales invoice window opens it in the "INVOICE" context with the customer,
// the invoice and the amount it took.
class ar_frmqkPay : public CashForm {
    Q_OBJECT

public:
    explicit ar_frmqkPay(QWidget* parent = nullptr);

    static CashFormDescriptor makeDescriptor();

public slots:
    // The "INVOICE" context: what the invoice window hands over before it shows this window.
    void setLinkTopic(const QString& argCustNo, const QString& argInvoiceNo, double argAmount);

protected:
    QString postPayment(QString& key, int mode, const Recordset& header, const Recordset& lines,
                        int lastAutoNo) override;
    QString voidPayment(const QString& key, const QString& memo) override;
    void startForCaller() override;
    void unloading() override;

private:
    QString m_linkCustNo, m_linkInvoiceNo;
    Money m_linkAmount;
};

namespace cashforms {

// The sales invoice window's call: a new payment of the customer with the invoice ticked at the
// amount, shown modal over owner. The amount text saved, or nothing when the payment was
// cancelled (or the window could not start one).
QString payFromInvoice(QWidget* owner, const QString& custNo, const QString& invoiceNo,
                       Money amount);

}  // namespace cashforms
