#include "desktop/FollowUpEntry.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QVariant>

#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupDispatch.h"
#include "desktop/MasterForm.h"
#include "desktop/Screens.h"
#include "ui/Dialogs.h"

namespace followup {

QWidget* open(const QString& screen, const QString& busyButton, const QString& busyText,
              QWidget* owner) {
    if (QWidget* running = desk::openScreen(screen)) {
        auto* button = running->findChild<QPushButton*>(busyButton);
        if (button && !button->isEnabled()) {
            Dialogs::message(busyText, QString::fromLatin1(Module1::kDesktopTitle),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, owner);
            return nullptr;
        }
        running->close();
    }
    return desk::freshScreen(screen, owner);
}

bool run(QWidget* entry, const QString& linkTopic) {
    QPointer<QWidget> guard(entry);
    entry->setProperty("LinkTopic", linkTopic);
    desk::gDialogOK = false;
    // Modal from its only show: a window made modal by hiding it and showing it again may be
    // left unmapped by a window manager still mapping the first show, and the program would
    // wait on a window nobody can see.
    entry->setWindowModality(Qt::ApplicationModal);
    try {
        entry->show();
        // Only a window system raises windows; the offscreen platform of the tests has none.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            entry->raise();
            entry->activateWindow();
        }
        // The caller context is handled at the entry's first activation; at once here, so that
        // it is ready (its document shown and locked, its rows listed) when the wait starts.
        if (auto* form = qobject_cast<MasterForm*>(entry))
            form->Form_Activate();
    } catch (...) {
        delete guard.data();
        throw;
    }
    if (guard && guard->isVisible())
        desk::waitWhileShown(guard);
    // An entry left over (hidden, or after a failure) goes, and with it any lock it holds.
    if (guard && !guard->isVisible())
        guard->deleteLater();
    return desk::gDialogOK;
}

}  // namespace followup
