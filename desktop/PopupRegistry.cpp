/*
 * Keeps one guarded pointer per popup kind; adopt fills it, the queries read it through loaded,
 * and unloadAll deletes what is left.
 */
#include "desktop/PopupRegistry.h"

#include <QApplication>
#include <QPointer>
#include <array>

#include "desktop/PopupWindow.h"

namespace popups {

namespace {

// PriceLookup is 5, giving 6 slots; a kind added after it must take its place here, or slot reads
// past the array.
constexpr int kKinds = static_cast<int>(Kind::PriceLookup) + 1;

QPointer<PopupWindow>& slot(Kind kind) {
    static std::array<QPointer<PopupWindow>, kKinds> instances;
    return instances[static_cast<int>(kind)];
}

}  // namespace

PopupWindow* loaded(Kind kind) {
    // A closed popup may still exist, so the pointer alone does not prove it loaded.
    PopupWindow* p = slot(kind).data();
    return p && !p->unloaded() ? p : nullptr;
}

bool isLoaded(Kind kind) {
    return loaded(kind) != nullptr;
}

bool isAuto(Kind kind) {
    PopupWindow* p = loaded(kind);
    return p && p->autoDown();
}

bool isShown(Kind kind) {
    PopupWindow* p = loaded(kind);
    return p && p->isVisible();
}

void adopt(Kind kind, PopupWindow* popup) {
    if (PopupWindow* old = loaded(kind); old && old != popup)
        old->close();
    QWidget* active = QApplication::activeWindow();
    // The flags are passed again because setParent without them would turn the popup into an
    // embedded child.
    if (active && active != popup)
        popup->setParent(active, popup->windowFlags());
    slot(kind) = popup;
    popup->load();
}

void showOwned(PopupWindow& popup, QWidget* owner) {
    popup.show();
    popup.raise();
    if (owner) {
        owner->window()->activateWindow();
        owner->setFocus();
    }
}

void unloadAll() {
    for (int k = 0; k < kKinds; ++k) {
        QPointer<PopupWindow>& p = slot(static_cast<Kind>(k));
        if (p) {
            p->close();
            // If closing already deleted the popup, p is null and this delete does nothing.
            delete p.data();
        }
        p = nullptr;
    }
}

}  // namespace popups
