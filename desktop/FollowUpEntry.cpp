#include "desktop/FollowUpEntry.h"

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
    return desk::showScreen(screen, owner);
}

bool run(QWidget* entry, const QString& linkTopic) {
    entry->setProperty("LinkTopic", linkTopic);
    desk::gDialogOK = false;
    if (auto* form = qobject_cast<MasterForm*>(entry))
        form->Form_Activate();
    desk::runApplicationModal(entry);
    return desk::gDialogOK;
}

}  // namespace followup
