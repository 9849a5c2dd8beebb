#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "base/Notifier.h"

class QWidget;

// Every message box, input box and file dialog of the programs opens through here, so that
// tests can answer them in advance: in script mode (Dialogs::Script) nothing is shown, each
// call takes the next queued answer and is logged, and a call with no answer queued fails the
// test at once instead of waiting on a window.
namespace Dialogs {

MsgAnswer message(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Information,
                  MsgButtons buttons = MsgButtons::Ok, MsgAnswer defaultAnswer = MsgAnswer::Ok,
                  QWidget* parent = nullptr);
void beep();

// One line of text; nullopt when cancelled. maxLength 0 = no limit; password hides the typing.
std::optional<QString> input(const QString& prompt, const QString& title,
                             const QString& defaultText = {}, int maxLength = 0,
                             bool password = false, QWidget* parent = nullptr);

// filter in the programs' own form: "Name (*.x)|*.x|All Files (*.*)|*.*". Empty = cancelled.
QString openFile(const QString& title, const QString& filter, const QString& initialFolder = {},
                 const QString& fileName = {}, QWidget* parent = nullptr);
QString saveFile(const QString& title, const QString& filter, const QString& initialFolder = {},
                 const QString& fileName = {}, QWidget* parent = nullptr);
QString chooseFolder(const QString& title, const QString& initialFolder = {},
                     QWidget* parent = nullptr);

// Qt's filter text for a filter in the programs' form.
QString qtFilter(const QString& filter);

// The notifier that shows the posting library's messages as boxes through message().
Notifier& notifier();

}  // namespace Dialogs
