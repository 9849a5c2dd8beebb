/*
 * Provides four small modal boxes: a text prompt, an override password prompt, a wait box for
 * taking a lock and saving, and a calendar. The prompts filter the key presses of their line edit
 * to decide what Enter does. The wait box carries most of the logic: a repeating timer asks for
 * the lock, a single-shot timer limits the wait, and endPause is where the timers and the Close
 * button meet. A save handed to it runs inside the box, and its exception is carried out of the
 * event loop before it is thrown again.
 */
#include "common/SmallDialogs.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "common/Module1.h"
#include "ui/Dialogs.h"

namespace {

// Return is the main key and Enter the one on the keypad; both count. Key releases do not, so one
// stroke acts once.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// --- mm_inputbox ---

mm_inputbox::mm_inputbox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_inputbox"));
    setWindowTitle(QStringLiteral("Input Box"));
    panelInputMessage = new QLabel(this);
    panelInputMessage->setObjectName(QStringLiteral("panelInputMessage"));
    panelInputMessage->setFrameShape(QFrame::StyledPanel);
    txtAnswer = new QLineEdit(this);
    txtAnswer->setObjectName(QStringLiteral("txtAnswer"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panelInputMessage);
    layout->addWidget(txtAnswer);
    layout->addLayout(buttons);
    // The order matters for the Enter key too: eventFilter turns Enter in the answer into a Tab,
    // which lands on OK.
    setTabOrder(txtAnswer, btnOK);
    setTabOrder(btnOK, btnCancel);
    txtAnswer->setFocus(Qt::OtherFocusReason);

    txtAnswer->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &mm_inputbox::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &mm_inputbox::btnCancel_Click);
    adjustSize();
    Module1::centerForm(this);
}

void mm_inputbox::setPrompt(const QString& prompt) {
    panelInputMessage->setText(prompt);
}

QString mm_inputbox::prompt() const {
    return panelInputMessage->text();
}

// Returning true swallows the key. Passed on, it would reach QDialog, which presses the default
// button, and the answer would be confirmed at once instead of the focus moving on.
bool mm_inputbox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAnswer && isEnter(event)) {
        Module1::sendTabKey(txtAnswer);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void mm_inputbox::btnOK_Click() {
    // An answer of blanks only is refused: the prompt is shown again as a message and the box
    // stays open.
    if (txtAnswer->text().trimmed().isEmpty()) {
        Dialogs::message(prompt(), QString::fromLatin1(Module1::kDesktopTitle),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtAnswer->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Both fields are set before accept() ends the dialog, so they are ready when the caller
    // resumes. The text is kept as typed, with any blanks around it.
    m_dialogOK = true;
    m_dialogText = txtAnswer->text();
    accept();
}

void mm_inputbox::btnCancel_Click() {
    m_dialogOK = false;
    m_dialogText.clear();
    reject();
}

// --- mm_ovpass ---

mm_ovpass::mm_ovpass(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_ovpass"));
    setWindowTitle(QStringLiteral(" Enter Override Password .."));
    Label1 = new QLabel(QStringLiteral("Override Password :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Every typed character shows as a blank.
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 32;"));
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Text1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    Text1->setFocus(Qt::OtherFocusReason);

    Text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &mm_ovpass::Command1_Click);
    adjustSize();
    Module1::centerForm(this);
}

// Call this before the box is shown; without a form the typed password is delivered nowhere.
void mm_ovpass::setcurform(QWidget* argform) {
    m_form = argform;
}

bool mm_ovpass::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && isEnter(event)) {
        Command1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The password is not checked here. It is left in the form's "Tag" property, where the form can
// read it after the box closes, and the box accepts whatever was typed, even nothing.
void mm_ovpass::Command1_Click() {
    if (m_form)
        m_form->setProperty("Tag", Text1->text());
    accept();
}

// --- mm_wait ---

mm_wait::mm_wait(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_wait"));
    setWindowTitle(QStringLiteral("  Please Wait while Saving .."));
    lblStatus = new QLabel(QStringLiteral("Initializing .."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kPauseMs);
    Timer1->setSingleShot(true);
    // Repeats, unlike Timer1. Its timeout is connected only while the asking form of pauseForLock
    // runs.
    askTimer_ = new QTimer(this);
    askTimer_->setInterval(kAskMs);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblStatus);
    layout->addWidget(btnClose, 0, Qt::AlignRight);
    connect(Timer1, &QTimer::timeout, this, &mm_wait::Timer1_Timer);
    connect(btnClose, &QPushButton::clicked, this, &mm_wait::btnClose_Click);
    adjustSize();
    Module1::centerForm(this);
}

// A plain pause that asks for no lock: it ends when Timer1 runs out or Close is pressed.
int mm_wait::pauseForLock() {
    lblStatus->setText(QStringLiteral("Initializing .."));
    Timer1->start();
    return Dialogs::execDialog(*this);
}

// Holds the box open until lockTaken() gives true or the time is up, and returns whether the lock
// was obtained. Without elapsedMs the time comes from a timer started here.
bool mm_wait::pauseForLock(const std::function<bool()>& lockTaken,
                           const std::function<qint64()>& elapsedMs) {
    QElapsedTimer own;
    own.start();
    // The caller's clock need not begin at zero: if it reads 5000 now and 5400 later, 400 ms have
    // passed.
    const qint64 start = elapsedMs ? elapsedMs() : 0;
    const auto elapsed = [&] { return elapsedMs ? elapsedMs() - start : own.elapsed(); };
    taken_ = false;
    bool asked = false;
    // The lambda refers to locals of this call, so the connection must be cut before returning; a
    // later tick would otherwise use variables that are gone.
    const auto asking = connect(askTimer_, &QTimer::timeout, this, [&] {
        // Painted before the first ask: on a server an ask holds this thread until the lock is
        // given, and the box reads "Initializing .." meanwhile. Painted now, the save that
        // follows the lock repaints only its status.
        if (!std::exchange(asked, true))
            repaint();
        // The second is over: no more asking, the screen goes on without the lock.
        if (elapsed() >= kPauseMs)
            endPause(false);
        else if (lockTaken())
            endPause(true);
    });
    lblStatus->setText(QStringLiteral("Initializing .."));
    Timer1->start();
    askTimer_->start();
    Dialogs::execDialog(*this);
    // Escape can close the dialog without passing endPause, so both timers may still be running
    // here.
    askTimer_->stop();
    disconnect(asking);
    Timer1->stop();
    return taken_;
}

// Runs save once, whichever way the pause ends, and tells it whether the lock was taken. An
// exception from save reaches the caller after the box is closed.
void mm_wait::pauseThenSave(const std::function<bool()>& lockTaken,
                            const std::function<qint64()>& elapsedMs,
                            const std::function<void(bool)>& save) {
    save_ = save;
    saveError_ = nullptr;
    const bool taken = pauseForLock(lockTaken, elapsedMs);
    // endPause empties save_ when it runs the save. If something is still there, the box was
    // closed another way, and the save is made up for here.
    if (const auto left = std::exchange(save_, {}))
        showSavingWhile([&] { left(taken); });
    close();
    if (const std::exception_ptr error = std::exchange(saveError_, nullptr))
        std::rethrow_exception(error);
}

void mm_wait::endPause(bool lockTaken) {
    // Stopped first: a save that opens a box of its own runs events, and must not be asked
    // into again.
    askTimer_->stop();
    Timer1->stop();
    // A lock once taken stays taken: a later call with false, from Close for instance, cannot undo
    // it.
    taken_ = taken_ || lockTaken;
    // save_ is emptied before the save runs, so a second endPause during it finds nothing to run
    // and the data is not saved twice.
    if (const auto save = std::exchange(save_, {})) {
        lblStatus->setText(QStringLiteral("Saving .."));
        // Painted at once, because the save may keep the event loop from painting until it is
        // over.
        lblStatus->repaint();
        // Kept for pauseThenSave to throw on: nothing may be thrown through the event loop.
        try {
            save(taken_);
        } catch (...) {
            saveError_ = std::current_exception();
        }
    }
    // The dialog code is Accepted with or without the lock; taken_ holds the difference.
    done(QDialog::Accepted);
}

// Shown non-modally so that show() returns and the caller can go on to save. Timer1 is stopped, or
// its timeout would end the box in the middle of the save.
void mm_wait::showSaving() {
    Timer1->stop();
    lblStatus->setText(QStringLiteral("Saving .."));
    setModal(false);
    show();
}

void mm_wait::showSavingWhile(const std::function<void()>& save) {
    showSaving();
    // Lets the box appear before the save blocks the thread. User input is held back, so no click
    // can start anything ahead of the save.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The box is closed on both paths, and the exception goes on to the caller.
    try {
        save();
    } catch (...) {
        close();
        throw;
    }
    close();
}

QString mm_wait::status() const {
    return lblStatus->text();
}

void mm_wait::Timer1_Timer() {
    endPause(false);
}

// Giving up by hand counts the same as running out of time: the work goes on without a lock unless
// one was already taken.
void mm_wait::btnClose_Click() {
    Timer1_Timer();
}

// --- mm_frmcalendar ---

mm_frmcalendar::mm_frmcalendar(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_frmcalendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("calendar"));
    // Today is selected from the start, so OK without a choice means today's date.
    calendar->setSelectedDate(QDate::currentDate());
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    // Double-clicking a date or pressing Enter on it confirms at once, just as OK does.
    connect(calendar, &QCalendarWidget::activated, this, &mm_frmcalendar::btnOK_Click);
    connect(btnOK, &QPushButton::clicked, this, &mm_frmcalendar::btnOK_Click);
    adjustSize();
    Module1::centerForm(this);
}

// No date is copied here; the choice remains the calendar's selected date after the box closes.
void mm_frmcalendar::btnOK_Click() {
    accept();
}
