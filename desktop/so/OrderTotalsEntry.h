#pragma once

#include <QList>
#include <QObject>
#include <functional>

#include "desktop/so/OrderDiscounts.h"
#include "desktop/so/OrderFigures.h"

class QLineEdit;
class QWidget;

// What the recalculation of one document's totals does its own way (the sales order's rules
// are the defaults).
struct TotalsPolicy {
    // Under the rate, the discount is worked out from the rate only while a discount amount
    // stands (the pick ticket), not whenever the rate is above 0.
    bool rateNeedsAmount = false;
    // The recalculation writes the freight box back in the amount format.
    bool formatsFreight = true;
};

// The totals of the sales documents: the recalculation over the line grid, and the boxes of
// the totals page (document discount as a rate or an amount with the flag saying which
// governs, sales tax rate and amount, commission rate, prepayment; the invoice's and credit
// memo's freight, payment and weight) with what leaving each does to the total. A box the form
// does not have is left out.
class OrderTotalsEntry : public QObject {
    Q_OBJECT

public:
    // The boxes are the form's, found by name.
    explicit OrderTotalsEntry(QWidget* form, TotalsPolicy policy = {});

    // The figures over the lines; false after the number error of the first bad line, the
    // boxes as they were. While saving (saveEnabled) a typed tax amount stands; otherwise the
    // tax is computed from its rate.
    bool RecalcOrderTotals(const QList<sofigures::LineCells>& lines, bool backOrder,
                           bool saveEnabled);
    // The invoice's and credit memo's: the shipped quantity, whole after each line, and the
    // freight in the total.
    bool RecalcDocumentTotals(const QList<sofigures::LineCells>& lines, bool saveEnabled);
    // Their line sums alone (quantity, subject to tax and to commission), as a document made
    // from another shows them before its totals are worked out; false after the number error.
    bool DocumentLineSums(const QList<sofigures::LineCells>& lines);

public slots:
    void totDcRate_LostFocus();
    void totDcAmt_LostFocus();
    void totTaxRate_LostFocus();
    void totTaxAmt_LostFocus();
    void totPrepayAmt_LostFocus();
    void totFreight_LostFocus();
    void totCommRate_LostFocus();
    void totWeight_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* find(const char* name) const;
    bool recalc(const QList<sofigures::LineCells>& lines, sodiscount::Counted counted,
                bool wholeEachLine, bool saveEnabled);
    bool badLine(const sodiscount::Recalc& r) const;
    // The discount and tax copies of the total panel, and the Total Amount.
    void showTotal();

    QWidget* m_form;
    TotalsPolicy m_policy;
    QLineEdit *totSalesAmt, *totDcRate, *totDcAmt, *totDcAmtEntered, *totSubjTax, *totTaxRate,
        *totTaxAmt, *totSubjComm, *totCommRate, *totTotQty, *totTotAmt, *totDcAmtCopy,
        *totTaxAmtCopy, *txtTotalOrder, *totPrepayAmt, *totFreight, *totFreightCopy, *txtPayment,
        *totWeight;
};
