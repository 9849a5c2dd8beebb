#pragma once

#include <QObject>
#include <QString>

#include "desktop/so/SalesOrderSetup.h"

class QLineEdit;
class Recordset;
struct OrderLineBoxes;

// How an item reaches the order form's line boxes: typed with type-ahead on the items (each key
// one index seek, never a read of the whole item table), stepped through with the arrow keys,
// picked in the lookups by number or description, or scanned; what the item fills in, the messages
// on the way, the hand-over of group and matrix items to their input dialogs, and the quantity and
// price boxes re-pricing a new line.
class OrderItemEntry : public QObject {
    Q_OBJECT

public:
    struct Setup {
        sosetup::ItemInputOptions options;
        QString groupWidths;
        QString lookupByNumber, lookupByDescription;  // "^"-joined definitions
    };

    OrderItemEntry(OrderLineBoxes& boxes, QObject* parent = nullptr);
    void setSetup(const Setup& setup) { m_setup = setup; }

    // The leave handling of a line box (the arrow keys run it before they move).
    void boxLeft(QLineEdit* box);

public slots:
    void lookUpLineItem();
    void itemNoTypeAhead();
    void descTypeAhead();
    // Up or Down in the item box.
    void browseItem(bool up);
    void btnbrowseItem_Click(int index);
    void txtDescription_LostFocus();
    void txtOrder_LostFocus();
    // The shipped or credited quantity of the invoice and credit memo, the received or debited
    // one of the receipt and debit memo.
    void txtShip_LostFocus();
    void txtBkOrd_LostFocus();
    void txtUnit_LostFocus();
    void txtTax_LostFocus();
    void refreshItemPopups();
    void btnBarcodeScan_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void routeToInput(const QString& name, const Recordset& cells, bool matrix);
    void fillPlainLine(const Recordset& item);
    // The purchase documents' plain line: the cost proposed, their own quantities.
    void fillCostLine(const Recordset& item);
    // The unit cost proposed for a quantity: the last cost paid, else the standard cost.
    double mf_GetItemCost(const QString& quantityText) const;
    // Prices a new line on the quantity text; false (the line cleared) when that failed.
    bool reprice(const QString& quantityText);
    void setDescriptionWide(bool wide);

    OrderLineBoxes& m_boxes;
    Setup m_setup;
    int m_descriptionWidth = 0;
};
