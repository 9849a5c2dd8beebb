#pragma once

#include "desktop/PopupWindow.h"

class QLabel;

// The popups that answer for one item and one customer (the price lookup, the sales history):
// the pair they are given or typed, its two boxes with their lookups, and the refresh that does
// nothing while the pair is the one shown. A kind draws the pair.
class CustomerItemPopup : public PopupWindow {
    Q_OBJECT

public:
    // Stores the pair; a shown popup refreshes.
    void set_custItem(const QString& argItemNo, const QString& argCustNo);
    // The box left: a number on file becomes the popup's and the popup refreshes; any other
    // text empties the box and the popup's number, and the display stays.
    void ms_txtItemNoLostFocus() override;
    void txtCustNo_LostFocus();

    QString itemNo() const { return m_item; }
    QString custNo() const { return m_cust; }

public slots:
    void btnbrowseCust_Click();

protected:
    CustomerItemPopup(const ConfigKeys& keys, const QString& customerLabel,
                      QWidget* parent = nullptr);

    // The first steps of a refresh: false when the pair is the one shown (nothing to do);
    // otherwise both boxes show the pair, which becomes the one shown.
    bool takePair();
    // The caption while an input is missing ("** No Customer Selected  "); empty when both
    // are there.
    static QString missingCaption(const QString& item, const QString& cust);

    // A pick of a lookup becomes the popup's number as it is; without one the box and the
    // number are emptied.
    void itemPicked() override;
    void itemNotPicked() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* lblCustNo;
    QLabel* lblItemNo;
    QLineEdit* txtCustNo;
    QPushButton* btnbrowseCust;
    QString m_item, m_cust;

private:
    QString m_shownItem, m_shownCust;
    bool m_everShown = false;
    bool m_activated = false;
};
