#pragma once

#include "desktop/CustomerItemPopup.h"

namespace grid {
class SpreadGrid;
}

// The price lookup beside an entry form: the price code that applies to one item for one
// customer, level by level with the upper quantity, the standard price, the sales price and the
// discount, and the lists of the price codes of the customer or of the item.
class inv_Pricedet : public CustomerItemPopup {
    Q_OBJECT

public:
    explicit inv_Pricedet(QWidget* parent = nullptr);

    void showscreen() override;

    const grid::SpreadGrid& grid() const { return *fGrid; }

public slots:
    void btnDetail_Click();

protected:
    void selectChanged(bool down) override;

private:
    void draw();
    void setColumns(int columns);
    void setHeight(int twips);

    grid::SpreadGrid* fGrid;
    QPushButton* btnDetail;
    int m_columns = 1;
    int m_heightTwips = 1560;
};
