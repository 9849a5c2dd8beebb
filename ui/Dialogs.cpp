/*
 * Runs the programs' dialogs in one of two modes, chosen at each call by whether a Script is
 * registered in g_script. In real mode a Qt dialog runs its own event loop and its outcome is
 * turned into the program's types. In script mode the call is written down as a Call, matched by
 * takeAnswer against the front of the script's queue, and added to its log. A call without a
 * fitting answer goes through failTest to the fault handler and carries on with a cancelling
 * result. The script and the handler are plain globals without locking.
 */
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "ui/FileDialog.h"
#include "ui/Focus.h"
#include "ui/MessageBox.h"

namespace Dialogs {

struct Script::Private {
    // A modal form can be answered by Form or RunForm; the three file calls share File. Beeps have
    // no kind, as they take no answer.
    enum class Kind { Message, Input, File, Form, RunForm };
    // One record serves all kinds, and kind decides which fields are read: message for Message,
    // text for Input, fileStep or else text for File, formName with step for Form, formName with
    // timeoutMs for RunForm.
    struct Answer {
        Kind kind = Kind::Message;
        MsgAnswer message = MsgAnswer::Ok;
        // For an input box nullopt means cancelled, while an empty string is OK pressed on an
        // empty box. For a file dialog both end as an empty path.
        std::optional<QString> text;
        QString formName;
        FormStep step;
        FileDialogStep fileStep;
        int timeoutMs = 0;
    };

    // First in, first out across all kinds. An answer of the wrong kind stays at the front.
    QList<Answer> queue;
    QList<Call> log;
    bool acknowledgeOk = false;
};

namespace {

// Not owned: the Script constructor sets it and the destructor clears it.
Script* g_script = nullptr;

const char* kindName(CallKind kind) {
    switch (kind) {
        case CallKind::Message:
            return "message box";
        case CallKind::Beep:
            return "beep";
        case CallKind::Input:
            return "input box";
        case CallKind::OpenFile:
            return "open file dialog";
        case CallKind::SaveFile:
            return "save file dialog";
        case CallKind::ChooseFolder:
            return "folder dialog";
        case CallKind::Form:
            return "modal form";
    }
    return "dialog";
}

// Outlives the scripts: no Script sets or resets it, so one installation serves all that follow.
ScriptFaultHandler g_faultHandler = nullptr;

// The message goes through "%s", so that a percent sign in a dialog's text is not read as a
// format. Without a handler the leftOver flag is not reported.
void reportScriptFault(const QString& message, bool leftOver) {
    if (g_faultHandler)
        g_faultHandler(message, leftOver);
    else
        qCritical("Dialogs::Script: %s", qPrintable(message));
}

// Marks the running test failed where the unexpected dialog opened. The caller goes on with a
// cancelling answer, so that the code under test finishes instead of waiting on a window.
void failTest(const Call& call, const QString& why) {
    // The arguments go in with one arg call, which replaces all places in a single pass, so that a
    // "%1" inside a dialog's own text stays as it is. An example result: input box opened with no
    // answer queued: "Name?" (title "Setup").
    const QString message =
        QStringLiteral("%1 %2: \"%3\" (title \"%4\")")
            .arg(QString::fromLatin1(kindName(call.kind)), why, call.text, call.title);
    reportScriptFault(message, false);
}

// Never gives RunForm, which takeAnswer accepts separately for a form. The default stands for the
// three file calls; beep() does not come here.
Script::Private::Kind answerKindFor(CallKind kind) {
    switch (kind) {
        case CallKind::Message:
            return Script::Private::Kind::Message;
        case CallKind::Input:
            return Script::Private::Kind::Input;
        case CallKind::Form:
            return Script::Private::Kind::Form;
        default:
            return Script::Private::Kind::File;
    }
}

// Takes the answer queued for the call, or fails the test. The call is logged either way.
std::optional<Script::Private::Answer> takeAnswer(Script::Private& d, Call& call) {
    // The entry in the log is made by the callers, after this returns, because the answer given
    // still has to be filled in.
    std::optional<Script::Private::Answer> taken;
    const auto wanted = answerKindFor(call.kind);
    if (d.queue.isEmpty()) {
        failTest(call, QStringLiteral("opened with no answer queued"));
    } else {
        const auto front = d.queue.front().kind;
        // Only the front is looked at. With Input and then Message queued, a message box fails the
        // test and leaves both in place, and an input box opened next still takes the Input
        // answer.
        const bool fits = front == wanted || (wanted == Script::Private::Kind::Form &&
                                              front == Script::Private::Kind::RunForm);
        if (!fits)
            failTest(call, QStringLiteral("opened while the next queued answer is for another "
                                          "kind of dialog"));
        else
            taken = d.queue.takeFirst();
    }
    // Tells whether an answer was found, not what it was: a queued cancel counts as answered.
    call.answered = taken.has_value();
    return taken;
}

// Used in both modes: for a scripted call without an answer, and for a real box that ended without
// a known button. A box with Ok alone has nothing to refuse with, so it gives Ok.
MsgAnswer cancellingAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::YesNo:
            return MsgAnswer::No;
        case MsgButtons::OkCancel:
            return MsgAnswer::Cancel;
        case MsgButtons::Ok:
            break;
    }
    return MsgAnswer::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(MsgAnswer answer) {
    switch (answer) {
        case MsgAnswer::Ok:
            return QMessageBox::Ok;
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// A box or form without an owner that opens while none of the program's windows is active (a
// report program refusing at its start, before its form shows) has nothing to open over: the
// window system may put it behind the program that started this one, where nothing seems to
// happen. For as long as it is shown it is kept above the other windows and, once shown, raised
// and given the focus.
class FrontWhenAlone {
public:
    // All conditions are read before the window is shown, since showing it would change them. A
    // window that already stays on top is left out, so that the destructor does not take away a
    // flag it did not set. A visible one is left out because changing window flags hides it.
    explicit FrontWhenAlone(QWidget& window)
        : m_window(&window),
          m_on(!window.parentWidget() && !window.isVisible() && !QApplication::activeWindow() &&
               !window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        if (!m_on)
            return;
        window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // Runs in the window's own event loop, after exec has shown it.
        QTimer::singleShot(0, &window, [w = &window] {
            // The timer has the window as its context object, so this does not run if the window
            // is destroyed first.
            w->raise();
            w->activateWindow();
        });
    }
    ~FrontWhenAlone() {
        // A form shown again later over an active window opens as any other.
        if (m_on && m_window)
            m_window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
    FrontWhenAlone(const FrontWhenAlone&) = delete;
    FrontWhenAlone& operator=(const FrontWhenAlone&) = delete;

private:
    // A form can be deleted while its loop runs; the pointer is then null and the destructor
    // leaves it alone.
    QPointer<QWidget> m_window;
    bool m_on;
};

// Folder "C:/data" and name "a.txt" give "C:/data/a.txt". An absolute file name wins over the
// folder, as QDir::filePath returns it unchanged.
QString initialPath(const QString& folder, const QString& fileName) {
    if (folder.isEmpty())
        return fileName;
    if (fileName.isEmpty())
        return folder;
    return QDir(folder).filePath(fileName);
}

FileDialog::Kind fileDialogKind(CallKind kind) {
    switch (kind) {
        case CallKind::OpenFile:
            return FileDialog::Kind::Open;
        case CallKind::SaveFile:
            return FileDialog::Kind::Save;
        default:
            return FileDialog::Kind::Folder;
    }
}

// The real dialog, shown: modal in real mode; in script mode the step acts on it and a dialog
// it leaves open is cancelled.
QString runFileDialog(CallKind kind, const QString& title, const QString& filter,
                      const QString& start, QWidget* parent,
                      const Script::FileDialogStep& step = {}) {
    // The filter is translated only here, so the script's log keeps it in the programs' own form.
    const auto dialog =
        FileDialog::make(fileDialogKind(kind), title, qtFilter(filter), start, parent);
    if (!step) {
        dialog->exec();
        return FileDialog::chosenPath(*dialog);
    }
    // show returns at once, where exec would wait for the dialog to close and the step would never
    // get its turn.
    dialog->setModal(true);
    dialog->show();
    step(*dialog);
    // A step that accepted or cancelled has already hidden the dialog, and its result stands.
    // Otherwise reject sets the result from which chosenPath gives an empty path.
    if (dialog->isVisible())
        dialog->reject();
    return FileDialog::chosenPath(*dialog);
}

QString fileCall(CallKind kind, const QString& title, const QString& filter, const QString& folder,
                 const QString& fileName, QWidget* parent) {
    // Worked out before the modes part, so that the log shows the same start path the real dialog
    // gets.
    const QString start = initialPath(folder, fileName);
    if (Script* script = Script::active()) {
        Call call;
        call.kind = kind;
        call.title = title;
        call.text = filter;
        call.defaultText = start;
        auto& d = *script->d_ptr();
        const auto taken = takeAnswer(d, call);
        QString path;
        // A step wins over a path. Without either, or without an answer at all, the path stays
        // empty, which callers read as cancelled.
        if (taken && taken->fileStep)
            path = runFileDialog(kind, title, filter, start, parent, taken->fileStep);
        else if (taken)
            path = taken->text.value_or(QString());
        // A cancelled file dialog is logged as an empty string, not as nullopt as a cancelled
        // input box is.
        call.inputAnswer = path;
        // Logged after the step has run, so calls made during the step stand before this one in
        // the log.
        d.log.append(call);
        return path;
    }
    return runFileDialog(kind, title, filter, start, parent);
}

// Passes no parent, so its boxes have no owner and FrontWhenAlone may apply to them.
class DialogNotifier final : public Notifier {
public:
    void beep() override { Dialogs::beep(); }
    MsgAnswer message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                      MsgAnswer defaultAnswer) override {
        return Dialogs::message(text, title, icon, buttons, defaultAnswer);
    }
};

}  // namespace

MsgAnswer message(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                  MsgAnswer defaultAnswer, QWidget* parent) {
    if (Script* script = Script::active()) {
        auto& d = *script->d_ptr();
        Call call;
        call.kind = CallKind::Message;
        call.title = title;
        call.text = text;
        call.icon = icon;
        call.buttons = buttons;
        call.defaultAnswer = defaultAnswer;
        // Checked before the queue, so an Ok answer queued for a later dialog is not used up here.
        // Boxes with a choice still need their answer.
        if (buttons == MsgButtons::Ok && d.acknowledgeOk) {
            call.answered = true;
            call.answer = MsgAnswer::Ok;
        } else {
            const auto taken = takeAnswer(d, call);
            call.answer = taken ? taken->message : cancellingAnswer(buttons);
        }
        d.log.append(call);
        return call.answer;
    }

    // Long text scrolls inside the box, which keeps to its screen.
    MessageBox box(qtIcon(icon), title, text, parent);
    // The escape button is what Qt reports as clicked when the box is closed by Escape or its
    // close box, so the answer is then No, Cancel or Ok according to the buttons.
    switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
    }
    // button gives null when the default answer is not among the buttons, as with the parameter's
    // default Ok on a Yes/No box; Qt then picks the default button itself.
    if (QAbstractButton* preferred = box.button(qtButton(defaultAnswer)))
        box.setDefaultButton(qobject_cast<QPushButton*>(preferred));
    // Has to exist before exec shows the box. Declared after the box, it is also destroyed before
    // it.
    const FrontWhenAlone front(box);
    box.exec();
    // When the box ended without a clicked button this is NoButton, which falls to the default
    // case.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        default:
            return cancellingAnswer(buttons);
    }
}

// Goes through message(), so a script must answer or acknowledge this box as any other Ok box. The
// exit code is 1 whatever the answer.
int refuseStart(const QString& text, const QString& title) {
    message(text, title.isEmpty() ? QCoreApplication::applicationName() : title, MsgIcon::Critical);
    return 1;
}

void beep() {
    if (Script* script = Script::active()) {
        Call call;
        call.kind = CallKind::Beep;
        // Set because a beep needs no answer, so that a search of the log for unanswered calls
        // does not find it.
        call.answered = true;
        script->d_ptr()->log.append(call);
        return;
    }
    QApplication::beep();
}

std::optional<QString> input(const QString& prompt, const QString& title,
                             const QString& defaultText, int maxLength, bool password,
                             QWidget* parent) {
    if (Script* script = Script::active()) {
        auto& d = *script->d_ptr();
        Call call;
        call.kind = CallKind::Input;
        call.title = title;
        call.text = prompt;
        call.defaultText = defaultText;
        call.password = password;
        call.maxLength = maxLength;
        const auto taken = takeAnswer(d, call);
        // A queued cancel and a missing answer both give nullopt here; call.answered tells them
        // apart.
        std::optional<QString> text = taken ? taken->text : std::nullopt;
        // The real box takes no more than maxLength characters.
        if (text && maxLength > 0)
            text = text->left(maxLength);
        // The text is logged after the cut: with maxLength 3, "Miller" is logged and returned as
        // "Mil".
        call.inputAnswer = text;
        d.log.append(call);
        return text;
    }

    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setTextValue(defaultText);
    // QInputDialog offers no access to its edit, so it is looked up among the children, after text
    // mode has been set. Setting the maximum length also cuts a proposed text that is longer.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        // Enter in the box is the box's OK: the Enter-moves-on of the form that asks (the box
        // is its child) would only move to the OK button.
        Focus::setEnterMovesOn(edit, false);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString openFile(const QString& title, const QString& filter, const QString& initialFolder,
                 const QString& fileName, QWidget* parent) {
    return fileCall(CallKind::OpenFile, title, filter, initialFolder, fileName, parent);
}

QString saveFile(const QString& title, const QString& filter, const QString& initialFolder,
                 const QString& fileName, QWidget* parent) {
    return fileCall(CallKind::SaveFile, title, filter, initialFolder, fileName, parent);
}

// With no file name, initialPath hands on the folder as it is.
QString chooseFolder(const QString& title, const QString& initialFolder, QWidget* parent) {
    return fileCall(CallKind::ChooseFolder, title, QString(), initialFolder, QString(), parent);
}

int execDialog(QDialog& dialog) {
    Script* script = Script::active();
    if (!script) {
        const FrontWhenAlone front(dialog);
        return dialog.exec();
    }

    auto& d = *script->d_ptr();
    Call call;
    call.kind = CallKind::Form;
    call.title = dialog.windowTitle();
    call.text = dialog.objectName();
    auto taken = takeAnswer(d, call);
    // An empty formName fits any form. Unlike an answer of the wrong kind, a step for another form
    // has already left the queue and is lost, so the next form meets the answer after it.
    if (taken && !taken->formName.isEmpty() && taken->formName != dialog.objectName()) {
        failTest(call, QStringLiteral("opened while the next queued step is for form \"%1\"")
                           .arg(taken->formName));
        // takeAnswer had set it to true.
        call.answered = false;
        taken.reset();
    }
    // Logged before the step runs, so the form stands before the dialogs its step opens. The log
    // holds a copy, so a form that times out below stays logged as answered.
    d.log.append(call);

    // The step, or the form itself, may delete the dialog; after that the reference must not be
    // touched.
    QPointer<QDialog> guard(&dialog);
    bool closed = false;
    int result = QDialog::Rejected;
    // The form is never shown, so its visibility cannot tell whether it was closed; the finished
    // signal does. The lambda refers to locals, hence the disconnect before returning.
    const auto connection = QObject::connect(&dialog, &QDialog::finished, [&](int r) {
        closed = true;
        result = r;
    });
    // An empty step does nothing, and the form is then rejected below.
    if (taken && taken->kind == Script::Private::Kind::Form) {
        if (taken->step)
            taken->step(dialog);
    } else if (taken) {
        // Ends at the first of two events: the form finishing or the timeout. Both quit
        // connections go with the loop. A form deleted meanwhile is not reported as still open.
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(taken->timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        if (!closed && guard)
            failTest(call, QStringLiteral("still open after %1 ms").arg(taken->timeoutMs));
    }
    // The dialog took its connections with it. The result is what it finished with, or Rejected if
    // it never did.
    if (!guard)
        return result;
    QObject::disconnect(connection);
    // The recording lambda is disconnected by now, so the result is set by hand.
    if (!closed) {
        dialog.reject();
        result = QDialog::Rejected;
    }
    return result;
}

// "Text (*.txt;*.csv)|*.txt;*.csv|All Files (*.*)|*.*" becomes "Text (*.txt *.csv);;All Files
// (*)".
QString qtFilter(const QString& filter) {
    if (filter.isEmpty())
        return {};
    // Matches only the last pair of parentheses, at the very end of the description, with the
    // blanks around it.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (int i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // An odd number of parts leaves the last description without patterns.
        QString patterns = i + 1 < parts.size() ? parts.at(i + 1) : QString();
        if (patterns.trimmed().isEmpty()) {
            // A description alone names its patterns in its parentheses.
            const auto m = trailingPatterns.match(description);
            // For "Images (*.png)" the match is " (*.png)"; trimmed and stripped of its first and
            // last character it leaves "*.png". Without parentheses every file is listed.
            patterns =
                m.hasMatch() ? m.captured(0).trimmed().mid(1).chopped(1) : QStringLiteral("*");
        }
        // Taken off because the patterns are added again in parentheses below and would otherwise
        // stand there twice.
        description.remove(trailingPatterns);
        QStringList list;
        for (const QString& p :
             patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
            list.append(p == u"*.*" ? QStringLiteral("*") : p);
        // Reached when the patterns were separators only, such as ";".
        if (list.isEmpty())
            list.append(QStringLiteral("*"));
        // "|*.txt" gives "*.txt (*.txt)", so that the entry still has a name to show.
        if (description.isEmpty())
            description = list.join(u' ');
        filters.append(description + QStringLiteral(" (") + list.join(u' ') + u')');
    }
    // FileDialog::make splits the text at the same ";;".
    return filters.join(QStringLiteral(";;"));
}

// Built at the first call and kept until the program ends, so the reference can be held.
Notifier& notifier() {
    static DialogNotifier instance;
    return instance;
}

// --- Script ---

Script::Script() : d(std::make_unique<Private>()) {
    Q_ASSERT_X(!g_script, "Dialogs::Script", "one script at a time");
    g_script = this;
}

// Unregisters before it reports, so the fault handler already runs in real mode. The handler must
// not throw here, as an exception leaving a destructor ends the program.
Script::~Script() {
    if (g_script == this)
        g_script = nullptr;
    // An answer nobody took is a dialog that never came: a failure too, unless the test has
    // failed already.
    if (!d->queue.isEmpty())
        reportScriptFault(
            QStringLiteral("%1 queued answer(s) not taken: the dialogs they were for never opened")
                .arg(d->queue.size()),
            true);
}

// A null handler brings back the logging through qCritical.
void setScriptFaultHandler(ScriptFaultHandler handler) {
    g_faultHandler = handler;
}

Script* Script::active() {
    return g_script;
}

Script& Script::answer(MsgAnswer a) {
    Private::Answer x;
    x.kind = Private::Kind::Message;
    x.message = a;
    d->queue.append(x);
    return *this;
}

// An empty text is an answer too, not a cancel; cancelInput is for that.
Script& Script::answerInput(const QString& text) {
    Private::Answer x;
    x.kind = Private::Kind::Input;
    x.text = text;
    d->queue.append(x);
    return *this;
}

Script& Script::cancelInput() {
    Private::Answer x;
    // text stays nullopt, which input() hands on as cancelled.
    x.kind = Private::Kind::Input;
    d->queue.append(x);
    return *this;
}

// The path is returned as given, without a look at whether it exists.
Script& Script::answerFile(const QString& path) {
    Private::Answer x;
    x.kind = Private::Kind::File;
    x.text = path;
    d->queue.append(x);
    return *this;
}

// An empty step leaves the answer with neither step nor path, which fileCall treats as cancelled.
Script& Script::showFileDialog(FileDialogStep step) {
    Private::Answer x;
    x.kind = Private::Kind::File;
    x.fileStep = std::move(step);
    d->queue.append(x);
    return *this;
}

Script& Script::onForm(const QString& formName, FormStep step) {
    Private::Answer x;
    x.kind = Private::Kind::Form;
    x.formName = formName;
    x.step = std::move(step);
    d->queue.append(x);
    return *this;
}

Script& Script::runForm(const QString& formName, int timeoutMs) {
    Private::Answer x;
    x.kind = Private::Kind::RunForm;
    x.formName = formName;
    x.timeoutMs = timeoutMs;
    d->queue.append(x);
    return *this;
}

// Takes effect from the next box on and can be switched during a script.
Script& Script::acknowledgeOkBoxes(bool on) {
    d->acknowledgeOk = on;
    return *this;
}

int Script::pending() const {
    return int(d->queue.size());
}

// Refers to the live list: later calls add to it, clearLog empties it, and it ends with the
// script. Use calls() for a copy to keep.
const QList<Call>& Script::log() const {
    return d->log;
}

QList<Call> Script::calls(CallKind kind) const {
    QList<Call> result;
    for (const Call& c : d->log) {
        if (c.kind == kind)
            result.append(c);
    }
    return result;
}

// Includes boxes that acknowledged themselves and those that found no answer.
QStringList Script::messages() const {
    QStringList result;
    for (const Call& c : d->log) {
        if (c.kind == CallKind::Message)
            result.append(c.text);
    }
    return result;
}

int Script::beeps() const {
    return int(calls(CallKind::Beep).size());
}

// Leaves the queue alone, so pending() does not change; messages() and beeps() start again from
// nothing.
void Script::clearLog() {
    d->log.clear();
}

}  // namespace Dialogs
