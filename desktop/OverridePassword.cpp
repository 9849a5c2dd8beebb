#include "desktop/OverridePassword.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace overridepassword {

namespace {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Whether a password is stored at all: the table holds a row. Its value is never read here.
// nullopt when the table cannot be read (the server has shown its warning).
std::optional<bool> passwordStored(Kind kind) {
    const QString sql = kind == Kind::Credit
                            ? QStringLiteral("SELECT COUNT(*) AS n FROM rtpassword")
                            : QStringLiteral("SELECT COUNT(*) AS n FROM overridepassword");
    const Recordset rs = desk::gServer->Get_sqlResult(sql);
    if (rs.eof() || !rs.hasField(u"n"))
        return std::nullopt;
    return rs.toInt(u"n") > 0;
}

}  // namespace

bool ask(QWidget* form, Kind kind) {
    const std::optional<bool> stored = passwordStored(kind);
    if (!stored)
        return false;
    if (!*stored) {
        Dialogs::message(QStringLiteral("No override password has been set up!"), title(),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, form);
        return false;
    }
    for (;;) {
        form->setProperty("Tag", QString());
        {
            mm_ovpass dialog(form);
            dialog.setcurform(form);
            Dialogs::execDialog(dialog);
        }
        const QString entry = form->property("Tag").toString();
        const bool match = kind == Kind::Credit ? desk::gServer->Verify_rtPassword(entry)
                                                : desk::gServer->Verify_OverridePassword(entry);
        form->setProperty("Tag", QString());
        if (match)
            return true;
        const MsgAnswer again = Dialogs::message(
            QStringLiteral("Password check failed! Do you want to re-enter the password ?"),
            title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes, form);
        if (again != MsgAnswer::Yes) {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            return false;
        }
    }
}

}  // namespace overridepassword
