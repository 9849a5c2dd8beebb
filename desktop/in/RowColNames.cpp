#include "desktop/in/RowColNames.h"

#include <QLineEdit>

#include "common/Module1.h"
#include "desktop/in/ItemRecord.h"
#include "ui/Dialogs.h"

namespace items {

void setUpNameBox(QLineEdit* box) {
    box->setMaxLength(10);
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { Module1::setTextCase(box, 1); });
}

bool nameAccepted(const QString& name, const QString& description, QWidget* parent) {
    const QString character = refusedCharacter(name);
    if (character.isEmpty())
        return true;
    Dialogs::message(refusedCharacterMessage(description, character),
                     QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
    return false;
}

void showDuplicateName(const QString& description, QWidget* parent) {
    Dialogs::message(
        QStringLiteral("Same ") + description + QStringLiteral(" description is not allowded !"),
        QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information, MsgButtons::Ok,
        MsgAnswer::Ok, parent);
}

}  // namespace items
