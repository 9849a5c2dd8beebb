/*
 * Settles a save of unknown outcome before the next one is posted. answered has to see each
 * posting's answer, because that is where the save is picked up that proceed later asks about.
 */
#include "desktop/LastSave.h"

#include "desktop/DesktopState.h"
#include "desktop/ServerUnreachable.h"
#include "ui/Dialogs.h"

namespace desk {

std::function<void(const QString&)> messageBoxOver(QWidget* parent, const QString& title) {
    // parent is captured as a bare pointer and must outlive the returned function.
    return [parent, title](const QString& text) {
        Dialogs::message(text, title, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, parent);
    };
}

bool LastSave::proceed(const QString& noun, const std::function<void()>& saved,
                       const std::function<void(const QString&)>& refused, const QString& command) {
    if (!m_save)
        return true;
    QString said;
    switch (gServer->saveOutcome(*m_save, said)) {
        case clsServer::SaveOutcome::Saved:
            // Copied before the reset, which destroys the save, and before saved runs, so the
            // callback can read storedNumber.
            m_storedNumber = m_save->number;
            m_save.reset();
            saved();
            return false;
        case clsServer::SaveOutcome::NotSaved:
            m_save.reset();
            return true;
        case clsServer::SaveOutcome::Unknown:
            // m_save is kept, so the next attempt asks again.
            break;
    }
    refused(unsettledSave(said, noun, command));
    return false;
}

QString LastSave::answered(const QString& answer, const QString& noun, const QString& command) {
    if (isSaveUnsettled(answer))
        m_save = gServer->takeUnsettledSave();
    return unreachableSave(answer, noun, command);
}

}  // namespace desk
