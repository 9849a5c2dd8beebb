#pragma once

#include "desktop/PopupWindow.h"

class QLabel;
namespace grid {
class SpreadGrid;
}

// The sales history popup beside a document form: the newest four invoice lines of one item
// for one customer, and the list of every invoice and credit memo line of the pair.
class so_Salesdet : public PopupWindow {
    Q_OBJECT

public:
    // The property by which an owner form says it is a purchase form: its "customer" is a
    // vendor, whose sales the popup does not show.
    static constexpr char kPurchaseFormProperty[] = "purchaseForm";

    explicit so_Salesdet(QWidget* parent = nullptr);

    void set_custItem(const QString& argItemNo, const QString& argCustNo);
    void showscreen() override;
    // The item box left: the typed number looked up in table item.
    void ms_txtItemNoLostFocus() override;
    void txtCustNo_LostFocus();

    QString itemNo() const { return m_item; }
    QString custNo() const { return m_cust; }

public slots:
    void btnDetail_Click();
    void btnbrowseCust_Click();

protected:
    void selectChanged(bool down) override;
    // Without a choice the item box and the item are emptied.
    void itemNotPicked() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ownerIsPurchaseForm() const;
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
};
