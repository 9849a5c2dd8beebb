/*
 * Loops between the password box and the server's check until the password matches or the user
 * gives up. The form's "Tag" property carries the typed text from one to the other.
 */
#include "desktop/so/MinimumPriceOverride.h"

#include <QVariant>
#include <QWidget>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace sooverride {

bool minimumPriceOverride(clsServer& server, QWidget* form) {
    const QString title = QString::fromLatin1(Module1::kDesktopTitle);
    // Whether one is stored is read as whether the table holds a row, never its value.
    const Recordset stored =
        server.Get_sqlResult(QStringLiteral("SELECT COUNT(*) AS n FROM overridepassword"));
    // Without the column the count could not be read, and the override is refused.
    if (!stored.hasField(u"n"))
        return false;
    if (stored.eof() || stored.toInt(u"n") == 0) {
        Dialogs::message(QStringLiteral("No override password has been set up!"), title,
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, form);
        return false;
    }
    for (;;) {
        // Emptied before each try, so a box closed without an entry cannot pass on the text of the
        // try before.
        form->setProperty("Tag", QString());
        {
            mm_ovpass box(form);
            box.setcurform(form);
            Dialogs::execDialog(box);
        }
        if (server.Verify_OverridePassword(form->property("Tag").toString()))
            return true;
        if (Dialogs::message(
                QStringLiteral("Password check failed! Do you want to re-enter the password ?"),
                title, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes,
                form) != MsgAnswer::Yes)
            return false;
    }
}

}  // namespace sooverride
