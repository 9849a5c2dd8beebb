#pragma once

#include "desktop/in/StockPopup.h"

namespace grid {
class SpreadGrid;
}

// The stock status popup: the stock figures of the item on an entry form's current line, one
// column for a plain item, one per size of the selected row of a matrix item, one per member of
// a group that has the selected row; four lines in the sell or the stock view.
class inv_Stockdet : public StockPopup {
    Q_OBJECT

public:
    explicit inv_Stockdet(QWidget* parent = nullptr);

    void showscreen() override;

    // The sizes the figures set, in twips.
    int gridWidthTwips() const { return m_gridWidth; }
    int windowWidthTwips() const { return m_windowWidth; }
    int windowHeightTwips() const { return m_windowHeight; }

public slots:
    void btnDetail_Click();

protected:
    void loadSteps() override;
    void selectChanged(bool down) override;
    void classified(int flag) override;

private:
    void setHeight(int twips);
    void setColumns(int columns);

    grid::SpreadGrid* fGrid;
    QPushButton* btnDetail;
    int m_gridWidth = 625;
    int m_windowWidth = 2770;
    int m_windowHeight = 1560;
};
