#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "base/Notifier.h"

class QDialog;
class QFileDialog;
class QWidget;

// Every message box, input box, file dialog and modal form of the programs opens through here,
// so that tests can answer them in advance: in script mode (Dialogs::Script) nothing is shown,
// each call takes the next queued answer and is logged, and a call with no answer queued fails
// the running test at once instead of waiting on a window.
namespace Dialogs {

MsgAnswer message(const QString& text, const QString& title, MsgIcon icon = MsgIcon::Information,
                  MsgButtons buttons = MsgButtons::Ok, MsgAnswer defaultAnswer = MsgAnswer::Ok,
                  QWidget* parent = nullptr);
void beep();
// Why a program does not start (base/ProgramStart.h), in a box with the program's title or
// title where given; returns the program's exit code.
int refuseStart(const QString& text, const QString& title = {});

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

// Shows a form modal and returns its result (QDialog::Accepted or Rejected). In script mode
// the form is not shown: the next queued form step acts on it (types, clicks, presses keys) and
// a form the step leaves open is closed as by its close box (Rejected).
int execDialog(QDialog& dialog);

// Qt's filter text for a filter in the programs' form: each "description|patterns" pair
// becomes "description (patterns)", with ";" between patterns turned into blanks and "*.*"
// into "*" (a name without a dot is a file too here).
QString qtFilter(const QString& filter);

// The notifier that shows the posting library's messages as boxes through message().
Notifier& notifier();

// --- script mode ---

enum class CallKind { Message, Beep, Input, OpenFile, SaveFile, ChooseFolder, Form };

// One call as the script saw it. For a message: text, title, icon, buttons, defaultAnswer and
// the answer given. For an input box: text is the prompt, defaultText the proposed text,
// password and maxLength as asked, answer the text given (cancelled: nullopt in inputAnswer).
// For a file dialog: text is the filter, defaultText the initial folder joined with the file
// name, answer the chosen path. For a form: title is its window title, text its object name.
struct Call {
    CallKind kind = CallKind::Message;
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
    QString defaultText;
    bool password = false;
    int maxLength = 0;
    MsgAnswer answer = MsgAnswer::Ok;
    std::optional<QString> inputAnswer;
    bool answered = false;  // false when the call found no answer queued for it
};

// Puts the service into script mode for its lifetime (one at a time; nothing is ever shown
// while it lives). Answers are taken in the order queued, and each must fit the call that
// takes it: a message answer for a message box, a text or cancel for an input box, a path for
// a file dialog, a step for a form. A call that finds no answer, or an answer of another kind,
// fails the running test at once (through the fault handler, naming the call) and then goes on as
// if the user had cancelled: No or Cancel for a question, Ok for an Ok box, nullopt for an input,
// an empty path for a file dialog, Rejected for a form. Beeps need no answer; they are logged.
// Answers still queued when the script ends fail the test as well: their dialogs never came.
// Where the script reports a fault of the test that uses it: a dialog with no fitting answer,
// or (leftOver) answers that no dialog took. The test support installs a handler that fails
// the running test; without one the fault is logged.
using ScriptFaultHandler = void (*)(const QString& message, bool leftOver);
void setScriptFaultHandler(ScriptFaultHandler handler);

class Script {
public:
    using FormStep = std::function<void(QDialog&)>;
    using FileDialogStep = std::function<void(QFileDialog&)>;

    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    Script& answer(MsgAnswer a);
    Script& answerInput(const QString& text);
    Script& cancelInput();
    // For openFile, saveFile and chooseFolder; an empty path is a cancelled dialog.
    Script& answerFile(const QString& path);
    // For the next openFile, saveFile or chooseFolder: the real dialog is built as in real mode
    // and shown, and step acts on it (waits for its listing, picks, accepts or cancels); the
    // call answers what the dialog chose. A dialog the step leaves open is cancelled.
    Script& showFileDialog(FileDialogStep step);
    // For the next modal form: step runs on it, unshown; formName, when given, must be the
    // form's object name.
    Script& onForm(const QString& formName, FormStep step);
    // For the next modal form: its own event loop runs, unshown, until it closes itself (a
    // timer closing a wait box). A form still open after timeoutMs fails the test.
    Script& runForm(const QString& formName, int timeoutMs = 5000);
    // Message boxes with the Ok button alone answer themselves (they ask nothing) and take no
    // queued answer; they are still logged. Off by default, so that every box of a test is
    // accounted for.
    Script& acknowledgeOkBoxes(bool on = true);

    int pending() const;  // answers not yet taken
    const QList<Call>& log() const;
    QList<Call> calls(CallKind kind) const;
    // Texts of the message boxes, in order.
    QStringList messages() const;
    int beeps() const;
    void clearLog();

    // The running script; nullptr in real mode.
    static Script* active();

    // The script's state, opaque outside the service.
    struct Private;
    Private* d_ptr() const { return d.get(); }

private:
    std::unique_ptr<Private> d;
};

}  // namespace Dialogs
