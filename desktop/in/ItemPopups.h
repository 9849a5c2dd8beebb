#pragma once

#include <QString>
#include <functional>

#include "desktop/PopupRegistry.h"

class QWidget;

// How the entry forms open the item popups and keep them following the item of their current
// line.
namespace popups {

// Opens the stock status or the matrix stock popup for the item, in the order the forms use:
// the item (no row, no group, a plain item for now), the owner, shown in front of the owner,
// classified and drawn, and the focus back to the owner.
void openStockPopup(Kind kind, QWidget* owner, const QString& itemNo);

// The sales by item and customer popup for the item: it waits for "View History".
void openSalesByCustomer(QWidget* owner, const QString& itemNo);

// A popup key of the item form: opens the popup when it is not shown, unloads it when it is.
// True when it opened it.
bool toggleStockPopup(Kind kind, QWidget* owner, const QString& itemNo);

// The item form's popup keys, for the item that currentItem gives: F6 the stock status, F8 the
// price lookup for all customers, F9 the matrix stock. Each opens its popup, or unloads it when
// it is shown.
void installItemPopupKeys(QWidget* form, std::function<QString()> currentItem);

// The item of a form's current line changed. The stock status popup follows it while it is
// loaded with its Auto switch down. A matrix line hands over its row (and, from the invoice and
// credit memo forms, its size as the group); fromMatrixInput is the matrix input dialogs' call,
// which draws without classifying again.
struct LineItem {
    QString itemNo;
    QString row;
    QString size;
    bool matrixLine = false;
    bool fromMatrixInput = false;
};
void followStockStatus(const LineItem& line);

// The picture view from a form: the source form (the form's name), the item's picture when
// there is an item, shown in front of the owner, the focus back to the form.
void openPicture(QWidget* owner, const QString& formName, const QString& itemNo);
bool togglePicture(QWidget* owner, const QString& formName, const QString& itemNo);
// Follows the item of the named form's current line while the view's Auto switch is down.
void followPicture(const QString& formName, const QString& itemNo);

// The sales history popup from a document form's side menu: the item and customer (a purchase
// form hands over its vendor), the owner, shown in front of it, the focus back to the form.
void openSalesHistory(QWidget* owner, const QString& itemNo, const QString& custNo);
// Follows the item and customer of the form's current line while the popup is loaded with
// its Auto switch down.
void followSalesHistory(const QString& itemNo, const QString& custNo);

}  // namespace popups
