#pragma once

#include <QList>
#include <QObject>
#include <functional>

#include "desktop/so/OrderFigures.h"

class QLineEdit;
class QWidget;

// The order's totals: the recalculation over the line grid, and the boxes of the totals page
// (order discount as a rate or an amount with the flag saying which governs, sales tax rate and
// amount, commission rate, prepayment) with what leaving each does to the total.
class OrderTotalsEntry : public QObject {
    Q_OBJECT

public:
    // The boxes are the form's, found by name.
    explicit OrderTotalsEntry(QWidget* form);

    // The figures over the lines; false after the number error of the first bad line, the
    // boxes as they were. While saving (saveEnabled) a typed tax amount stands; otherwise the
    // tax is computed from its rate.
    bool RecalcOrderTotals(const QList<sofigures::LineCells>& lines, bool backOrder,
                           bool saveEnabled);

public slots:
    void totDcRate_LostFocus();
    void totDcAmt_LostFocus();
    void totTaxRate_LostFocus();
    void totTaxAmt_LostFocus();
    void totPrepayAmt_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* find(const char* name) const;
    // The discount and tax copies of the total panel, and the Total Amount.
    void showTotal();

    QWidget* m_form;
    QLineEdit *totSalesAmt, *totDcRate, *totDcAmt, *totDcAmtEntered, *totSubjTax, *totTaxRate,
        *totTaxAmt, *totSubjComm, *totCommRate, *totTotQty, *totTotAmt, *totDcAmtCopy,
        *totTaxAmtCopy, *txtTotalOrder, *totPrepayAmt;
};
