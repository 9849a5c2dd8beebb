#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class QWidget;
class PopupWindow;

// The one instance of each popup kind for the whole program: created on first use, forgotten
// when it unloads; the next use creates a fresh one. Each kind answers for itself whether it is
// loaded and whether its Auto switch is down, so closing one kind leaves the others followed.
namespace popups {

enum class Kind { StockStatus, MatrixStock, SalesByCustomer, Picture, SalesHistory, PriceLookup };

// The instance of the kind while it is loaded, else nullptr.
PopupWindow* loaded(Kind kind);
bool isLoaded(Kind kind);
// Loaded, and its Auto switch down: the forms follow it.
bool isAuto(Kind kind);
// Loaded and shown.
bool isShown(Kind kind);

// Makes the window the kind's instance and runs its load steps (it is parented, for now, to the
// form that is active).
void adopt(Kind kind, PopupWindow* popup);

// The kind's instance, created and loaded on first use.
template <class P>
P& instance(Kind kind) {
    if (!loaded(kind))
        adopt(kind, new P());
    return *static_cast<P*>(loaded(kind));
}

// Shows the loaded popup modeless in front of its owner, then gives the owner the focus back so
// that typing goes on in the form.
void showOwned(PopupWindow& popup, QWidget* owner);

// Unloads every popup (the end of the program; tests between cases).
void unloadAll();

}  // namespace popups
