#pragma once

#include "desktop/in/StockPopup.h"

namespace grid {
class SpreadGrid;
}

// The matrix stock popup: every row of a matrix item as a block of seven lines (stock, the
// sales figures, the purchase figures) with a column per size. A plain item or a group member
// shows the four lines of the stock status popup.
class inv_StockMatDet : public StockPopup {
    Q_OBJECT

public:
    explicit inv_StockMatDet(QWidget* parent = nullptr);

    void showscreen() override;

    static constexpr int kBlockLines = 7;

public slots:
    void btnDetail_Click(int index);

protected:
    void viewChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawMatrix();
    void drawFourLines();

    grid::SpreadGrid* fGrid;
    QPushButton* btnDetail[2];
};
