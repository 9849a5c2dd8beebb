#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
struct OrderLineBoxes;

// The line's discount and commission boxes, D/C $, D/C % and Comm %: which of the two
// discounts governs (the hidden flag, set by the keys typed), and what leaving each box does to
// the unit price and the line amount.
class OrderDiscountEntry : public QObject {
    Q_OBJECT

public:
    explicit OrderDiscountEntry(OrderLineBoxes& boxes, QObject* parent = nullptr);

    // The leave handling of the three boxes (the arrow keys run it before they move).
    void boxLeft(QLineEdit* box);

public slots:
    void txtDcAmount_LostFocus();
    void txtDCPercent_LostFocus();
    void txtCommPercent_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The item's list price; nullopt (said, both discounts emptied) when the item is gone.
    std::optional<double> listPrice();
    void clearDiscounts();
    double lineQuantity() const;
    bool unchanged(QLineEdit* box) const;

    OrderLineBoxes& m_boxes;
    // The texts of D/C $ and D/C % when they last got the focus.
    QString m_keptAmount, m_keptPercent;
};
