#pragma once

#include "desktop/CustomerItemPopup.h"

namespace grid {
class SpreadGrid;
}

// The sales history popup beside a document form: the newest four invoice lines of one item
// for one customer, and the list of every invoice and credit memo line of the pair.
class so_Salesdet : public CustomerItemPopup {
    Q_OBJECT

public:
    // The property by which an owner form says it is a purchase form: its "customer" is a
    // vendor, whose sales the popup does not show.
    static constexpr char kPurchaseFormProperty[] = "purchaseForm";

    explicit so_Salesdet(QWidget* parent = nullptr);

    void showscreen() override;

public slots:
    void btnDetail_Click();

protected:
    void selectChanged(bool down) override;

private:
    bool ownerIsPurchaseForm() const;
    void setHeight(int twips);

    grid::SpreadGrid* fGrid;
    QPushButton* btnDetail;
};
