/*
 * Opens, toggles and refreshes the item popups. The open functions take the popup's instance for
 * its kind, hand it the item and the owner, then show it. The toggle functions close a popup that
 * is shown and otherwise open it, and the follow functions pass on a new item only while isAuto()
 * holds for the popup.
 */
#include "desktop/in/ItemPopups.h"

#include <QKeySequence>
#include <QShortcut>

#include "desktop/DesktopState.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/in/inv_SalesByCustMatDet.h"
#include "desktop/in/inv_StockMatDet.h"
#include "desktop/in/inv_Stockdet.h"
#include "desktop/in/inv_frmPicture.h"
#include "desktop/so/so_Salesdet.h"

namespace popups {

namespace {

// Kinds other than MatrixStock end up as the stock status popup, so toggleStockPopup() needs one
// of these two: it tests isShown() on the kind it was given.
StockPopup& stockInstance(Kind kind) {
    if (kind == Kind::MatrixStock)
        return instance<inv_StockMatDet>(kind);
    return instance<inv_Stockdet>(Kind::StockStatus);
}

}  // namespace

void openStockPopup(Kind kind, QWidget* owner, const QString& itemNo) {
    StockPopup& p = stockInstance(kind);
    p.set_custItem(itemNo, QString(), QString(), StockPopup::PlainItem);
    p.set_ownerForm(owner);
    showOwned(p, nullptr);
    p.ms_txtItemNoLostFocus();
    // Done after the item has been processed, and in this order: Qt gives a widget keyboard focus
    // only while its window is active.
    if (owner) {
        owner->window()->activateWindow();
        owner->setFocus();
    }
}

void openSalesByCustomer(QWidget* owner, const QString& itemNo) {
    auto& p = instance<inv_SalesByCustMatDet>(Kind::SalesByCustomer);
    p.set_custItem(itemNo, QString(), QString(), StockPopup::PlainItem);
    p.set_ownerForm(owner);
    showOwned(p, owner);
}

bool toggleStockPopup(Kind kind, QWidget* owner, const QString& itemNo) {
    if (isShown(kind)) {
        loaded(kind)->close();
        return false;
    }
    openStockPopup(kind, owner, itemNo);
    return true;
}

void installItemPopupKeys(QWidget* form, std::function<QString()> currentItem) {
    const std::pair<Qt::Key, Kind> keys[] = {{Qt::Key_F6, Kind::StockStatus},
                                             {Qt::Key_F9, Kind::MatrixStock}};
    for (const auto& [key, kind] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), form);
        shortcut->setContext(Qt::WindowShortcut);
        // currentItem is copied into the handler and called at the key press, so whatever it
        // refers to must live as long as the form. An empty function is not called, as that would
        // throw; the popup then gets an empty item number.
        QObject::connect(shortcut, &QShortcut::activated, form, [form, kind, currentItem] {
            toggleStockPopup(kind, form, currentItem ? currentItem() : QString());
        });
    }
    auto* price = new QShortcut(QKeySequence(Qt::Key_F8), form);
    price->setContext(Qt::WindowShortcut);
    QObject::connect(price, &QShortcut::activated, form, [form, currentItem] {
        togglePriceLookup(form, currentItem ? currentItem() : QString(),
                          QString::fromLatin1(kAllCustomer));
    });
}

void followStockStatus(const LineItem& line) {
    if (!isAuto(Kind::StockStatus))
        return;
    // The cast and the pointer are used untested, which relies on isAuto() being true only while
    // an inv_Stockdet is loaded under this kind.
    auto* p = static_cast<inv_Stockdet*>(loaded(Kind::StockStatus));
    if (line.matrixLine) {
        p->set_custItem(line.itemNo, line.row, line.size, StockPopup::MatrixItem);
        if (line.fromMatrixInput)
            p->showscreen();
        else
            p->ms_txtItemNoLostFocus();
        return;
    }
    p->set_custItem(line.itemNo, QString(), QString(), StockPopup::PlainItem);
    // With gAutoDash off the popup goes straight to showscreen(), as it does for a line from
    // matrix input.
    if (desk::gAutoDash)
        p->ms_txtItemNoLostFocus();
    else
        p->showscreen();
}

void openPicture(QWidget* owner, const QString& formName, const QString& itemNo) {
    auto& p = instance<inv_frmPicture>(Kind::Picture);
    p.SetSourceForm(formName);
    // With no item the form name is still set, but SetPicture() is skipped.
    if (!itemNo.isEmpty())
        p.SetPicture(itemNo, formName);
    p.set_ownerForm(owner);
    showOwned(p, owner);
}

bool togglePicture(QWidget* owner, const QString& formName, const QString& itemNo) {
    if (isShown(Kind::Picture)) {
        loaded(Kind::Picture)->close();
        return false;
    }
    openPicture(owner, formName, itemNo);
    return true;
}

void followPicture(const QString& formName, const QString& itemNo) {
    if (!isAuto(Kind::Picture))
        return;
    auto* p = static_cast<inv_frmPicture*>(loaded(Kind::Picture));
    p->SetSourceForm(formName);
    if (!itemNo.isEmpty())
        p->SetPicture(itemNo, formName);
}

void openSalesHistory(QWidget* owner, const QString& itemNo, const QString& custNo) {
    auto& p = instance<so_Salesdet>(Kind::SalesHistory);
    p.set_custItem(itemNo, custNo);
    p.set_ownerForm(owner);
    showOwned(p, owner);
}

void followSalesHistory(const QString& itemNo, const QString& custNo) {
    if (!isAuto(Kind::SalesHistory))
        return;
    auto* p = static_cast<so_Salesdet*>(loaded(Kind::SalesHistory));
    // Empty values are not filtered here, unlike in followPicture(): an empty item or customer is
    // passed on before the redraw.
    p->set_custItem(itemNo, custNo);
    p->showscreen();
}

}  // namespace popups
