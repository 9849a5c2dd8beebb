/*
 * Creates the name boxes shared by the row and column dialogs and shows the messages that refuse a
 * name. The character rule itself lives in refusedCharacter; here its answer becomes a message box
 * and a yes or no for the caller.
 */
#include "desktop/in/RowColNames.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Module1.h"
#include "desktop/in/ItemRecord.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace items {

// textEdited reports the user's typing and not text set by code, so changing the case inside the
// handler does not start it again.
void setUpNameBox(QLineEdit* box) {
    box->setMaxLength(10);
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { Module1::setTextCase(box, 1); });
}

NameEntry addNameEntry(QWidget* dialog, int index, int left, int halfWidth, int okWidth,
                       const QString& caption) {
    using WindowPlacement::pixels;
    const auto twips = [](int l, int t, int w, int h) {
        return QRect(pixels(l), pixels(t), pixels(w), pixels(h));
    };
    // The dialog is the parent of all three widgets and deletes them; the returned struct only
    // points to them.
    NameEntry e;
    e.caption = new QLabel(caption, dialog);
    e.caption->setObjectName(QStringLiteral("lblCaption(%1)").arg(index));
    e.caption->setGeometry(twips(left, 120, halfWidth, 285));
    e.box = new QLineEdit(dialog);
    e.box->setObjectName(QStringLiteral("Text1(%1)").arg(index));
    e.box->setGeometry(twips(left, 420, 1980, 315));
    setUpNameBox(e.box);
    // Lets the dialog see the box's events before the box does.
    e.box->installEventFilter(dialog);
    e.ok = new QPushButton(QStringLiteral("OK"), dialog);
    e.ok->setObjectName(QStringLiteral("cmdOK(%1)").arg(index));
    // In a QDialog a push button is otherwise an auto-default one, which Enter can press.
    e.ok->setAutoDefault(false);
    // The box ends at left + 1980, so the button starts 60 twips after it.
    e.ok->setGeometry(twips(left + 2040, 390, okWidth, 375));
    return e;
}

// An empty name is accepted too, as it holds neither character.
bool nameAccepted(const QString& name, const QString& description, QWidget* parent) {
    const QString character = refusedCharacter(name);
    if (character.isEmpty())
        return true;
    Dialogs::message(refusedCharacterMessage(description, character),
                     QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
    return false;
}

// Only shows the message; finding the duplicate is up to the caller.
void showDuplicateName(const QString& description, QWidget* parent) {
    Dialogs::message(
        QStringLiteral("Same ") + description + QStringLiteral(" description is not allowded !"),
        QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information, MsgButtons::Ok,
        MsgAnswer::Ok, parent);
}

}  // namespace items
