#pragma once

#include "desktop/PopupWindow.h"

class QLabel;
namespace grid {
class SpreadGrid;
}

// The price lookup beside an entry form: the price code that applies to one item for one
// customer, level by level with the upper quantity, the standard price, the sales price and the
// discount, and the lists of the price codes of the customer or of the item.
class inv_Pricedet : public PopupWindow {
    Q_OBJECT

public:
    explicit inv_Pricedet(QWidget* parent = nullptr);

    void set_custItem(const QString& argItemNo, const QString& argCustNo);
    void showscreen() override;
    // The item box left: the typed number looked up in table item.
    void ms_txtItemNoLostFocus() override;
    void txtCustNo_LostFocus();

    QString itemNo() const { return m_item; }
    QString custNo() const { return m_cust; }
    const grid::SpreadGrid& grid() const { return *fGrid; }

public slots:
    void btnDetail_Click();
    void btnbrowseCust_Click();

protected:
    void selectChanged(bool down) override;
    void itemPicked() override;
    // Without a choice the item box and the item are emptied.
    void itemNotPicked() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();
    void setColumns(int columns);
    void setHeight(int twips);

    grid::SpreadGrid* fGrid;
    QPushButton* btnDetail;
    QLabel* lblCustNo;
    QLabel* lblItemNo;
    QLineEdit* txtCustNo;
    QPushButton* btnbrowseCust;
    QString m_item, m_cust;
    QString m_shownItem, m_shownCust;
    bool m_everShown = false;
    bool m_activated = false;
    int m_columns = 1;
    int m_heightTwips = 1560;
};
