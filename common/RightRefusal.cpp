/*
 * Words the refusal of a user right and shows it, with the screen, right and level supplied by the
 * caller in a Refusal.
 */
#include "common/RightRefusal.h"

#include "ui/Dialogs.h"

namespace rights {

QString screenName(const QString& caption) {
    return QStringLiteral("The screen \"%1\"").arg(caption.trimmed());
}

QString programName(const QString& programId) {
    return QStringLiteral("The program \"%1\"").arg(programId.trimmed());
}

// Evens out the case of any action text: " ADD " gives "Add" and "vOID" gives "Void". Blank input
// gives an empty string.
QString rightName(const QString& action) {
    const QString a = action.trimmed();
    if (a.isEmpty())
        return a;
    return a.left(1).toUpper() + a.mid(1).toLower();
}

// The level clause is left out when the level is blank, so the sentence still reads whole for an
// unknown user.
QString refusalText(const Refusal& r) {
    QString line = r.what + QStringLiteral(" needs the ") + r.right + QStringLiteral(" right");
    if (!r.level.trimmed().isEmpty())
        line += QStringLiteral(", which level ") + r.level.trimmed() + QStringLiteral(" lacks");
    return QString::fromLatin1(kDeniedText) + u'\n' + line +
           QStringLiteral(". An administrator grants it in Security Setup.");
}

bool showRefusal(const Refusal& refusal) {
    Dialogs::beep();
    Dialogs::message(refusalText(refusal), QStringLiteral("USER RIGHT"), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok);
    return false;
}

}  // namespace rights
