/*
 * A login runs from the OK button through a fixed order: is there a user at all, does the password
 * hold, does the user's security level exist, can the session be registered. Only then are the
 * rights cached and the form accepted. Each check that fails shows its message and leaves the form
 * open for another try. The m_loginDone flag carries the result: it lets the form close without
 * the exit question, and it tells a login from an exit after the form is gone. The server object
 * must exist, or OK does nothing.
 */
#include "desktop/password.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/Rights.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

const QString kTitle = QString::fromLatin1(Module1::kDesktopTitle);

void titled(const QString& text, MsgIcon icon = MsgIcon::None) {
    Dialogs::message(text, kTitle, icon, MsgButtons::Ok, MsgAnswer::Ok);
}

// The C locale keeps the AM and PM texts the same on every machine: 14:05 reads "02:05 PM".
QString timeText() {
    return QLocale::c().toString(QTime::currentTime(), QStringLiteral("hh:mm AP"));
}

}  // namespace

// Fills the date, the time and the connection count once; afterwards the timer renews the time
// alone. The main window may be null, and the code that uses it checks for that.
password::password(QWidget* mainWindow) : QDialog(mainWindow), m_main(mainWindow) {
    setObjectName(QStringLiteral("password"));
    setWindowTitle(QStringLiteral("Quillory Login"));
    auto make = [this](const QString& name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto* caption0 = make(QStringLiteral("Label1_0"), QStringLiteral("User ID"));
    auto* caption1 = make(QStringLiteral("Label1_1"), QStringLiteral("Password"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    desk::limitToColumn(Text1, "userinfo", "uid");
    // The password column keeps a hash; a password as entered has at most this many characters.
    Text2->setMaxLength(desk::kPasswordLength);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter is handled by the event filter, which sends it from the id box to the password box
    // first; an auto-default button would log in at once.
    btnOK->setAutoDefault(false);
    d = make(QStringLiteral("d"));
    t = make(QStringLiteral("t"));
    Label3 = make(QStringLiteral("Label3"), QStringLiteral("** Please Check Date And Time"));
    lblDataLocation = make(QStringLiteral("lblDataLocation"));
    lblConnectionCount = make(QStringLiteral("lblConnectionCount"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Date:"), this), 0, 0);
    grid->addWidget(d, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time :"), this), 1, 0);
    grid->addWidget(t, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(caption0, 3, 0);
    grid->addWidget(Text1, 3, 1);
    grid->addWidget(caption1, 4, 0);
    grid->addWidget(Text2, 4, 1);
    grid->addWidget(btnOK, 5, 1);
    grid->addWidget(lblDataLocation, 6, 0, 1, 2);
    grid->addWidget(lblConnectionCount, 7, 0, 1, 2);

    // Load.
    const QDate today = QDate::currentDate();
    d->setText(today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" (") +
               QLocale::c().dayName(today.dayOfWeek()) + QStringLiteral(" )"));
    t->setText(timeText());
    // The form can open without a server and then shows 0 users.
    int others = 0;
    if (desk::gServer)
        others = desk::gServer->connectedComputers(desk::gWorkstation);
    lblConnectionCount->setText(QString::number(others) +
                                QStringLiteral(" user(s) currently connected"));

    Module1::keepTextCase(Text1, 1);
    Module1::keepTextCase(Text2, 1);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &password::btnOK_Click);
    connect(Timer1, &QTimer::timeout, this, &password::Timer1_Timer);
    Timer1->start();
    WindowPlacement::centreWhenShown(this);
}

void password::setDataLocation(const QString& text) {
    lblDataLocation->setText(text);
}

// Besides moving the focus, this turns the tab order round, so that Tab leads from the password
// box to the id already filled in.
void password::prefillUserId(const QString& userId) {
    Text1->setText(userId);
    setTabOrder(Text2, Text1);
    Text2->setFocus();
}

void password::Timer1_Timer() {
    t->setText(timeText());
}

// Installed on the two entry boxes. Focus events are also passed on, because the box needs them
// itself; Enter, from either part of the keyboard, is swallowed after it has been acted on.
bool password::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == Text1 || watched == Text2))
        Module1::highlightField(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut && (watched == Text1 || watched == Text2))
        Module1::unhighlightField(static_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text1)
                Text2->setFocus();
            else if (watched == Text2)
                btnOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An empty answer means the session was registered; any other answer is shown to the user and
// takes the login back. Callers must set gUserId first, since it is sent along, and must test
// m_loginDone afterwards.
void password::registerSession() {
    m_loginDone = true;
    const QString result = desk::gServer->Sets_User(1, desk::gWorkstation, desk::gUserId);
    if (!result.isEmpty()) {
        titled(result, MsgIcon::Information);
        m_loginDone = false;
    }
}

void password::refuse(QLineEdit* emptied) {
    Dialogs::beep();
    titled(QStringLiteral("Login failed!"));
    if (emptied)
        emptied->clear();
}

void password::btnOK_Click() {
    if (!desk::gServer)
        return;
    // Held in an optional so that the wait cursor can be ended early: every path resets it before
    // a message box or before the form closes.
    std::optional<BusyCursor> busy(std::in_place, this);
    const QString typedId = Text1->text();
    // The main window's panel is found by its object name, and a window without it is passed over.
    // This happens before any check, so the panel shows the data location even if the login then
    // fails.
    if (m_main) {
        if (auto* bar = m_main->findChild<QLabel*>(QStringLiteral("tPanel_1")))
            bar->setText(lblDataLocation->text());
    }
    const Recordset any =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT uid FROM userinfo LIMIT 1"));
    // An answer without the uid column is a failed read, not an empty table. Treating it as empty
    // would open the bootstrap login, so it is refused here first, and the boxes keep what was
    // typed.
    if (!any.hasField(u"uid")) {
        busy.reset();
        refuse(nullptr);
        return;
    }
    if (any.eof()) {
        // A new company: nobody can be checked yet, so only the installation's own bootstrap
        // id comes in, and no other.
        const QString bootstrap = desk::bootstrapUserId();
        // With no bootstrap id configured, an empty id box would compare as equal, so that case is
        // refused before the comparison. Letter case does not matter.
        if (bootstrap.isEmpty() || typedId.compare(bootstrap, Qt::CaseInsensitive) != 0) {
            busy.reset();
            refuse(Text1);
            return;
        }
        // The configured spelling is kept, not the typed one, and the password box is not read on
        // this path.
        desk::gUserId = bootstrap;
        registerSession();
        busy.reset();
        if (!m_loginDone)
            return;
        Module1::loadRightCache(desk::gUserId);
        if (m_main)
            m_main->setWindowTitle(
                m_main->windowTitle() +
                QStringLiteral("  ** Please add users in User Setup Menu in Company Module."));
        hide();
        accept();
        return;
    }
    // Every typed id goes through the same check, known or not, so neither the answer nor
    // the time it takes tells which ids exist.
    if (!desk::gServer->Verify_UserPassword(typedId, Text2->text())) {
        busy.reset();
        refuse(Text2);
        return;
    }
    const Recordset user = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uid, slevel FROM userinfo WHERE uid = ?"), {typedId});
    // The password has been accepted by now, but the row is read separately and may fail to come;
    // the refusal is then the same as for a wrong password.
    if (!user.hasField(u"uid") || user.eof()) {
        busy.reset();
        refuse(Text2);
        return;
    }
    // The id is taken from the table, so the session and the rights use the stored spelling.
    desk::gUserId = user.text(u"uid");
    const QString level = user.text(u"slevel");
    const Recordset cost = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT vwr FROM userright WHERE slevel = ? AND uname = ? "
                       "ORDER BY uid LIMIT 1"),
        {level, QStringLiteral("Allow Cost View")});
    // This one row answers two questions. Its absence means the security level was never set up
    // and ends the login with a message; its value decides the cost view.
    if (!cost.hasField(u"vwr") || cost.eof()) {
        Dialogs::beep();
        busy.reset();
        titled(QStringLiteral("Security Level : ") + level +
               QStringLiteral(" not found! The security level has to be setup in the Security "
                              "Setup Menu in Company Module !"));
        return;
    }
    // Only a value of 1 grants the view; null and any other number deny it.
    desk::gAllowCostView = !cost.isNull(u"vwr") && cost.toInt(u"vwr") == 1;
    busy.reset();
    registerSession();
    if (!m_loginDone)
        return;
    Module1::loadRightCache(desk::gUserId);
    hide();
    accept();
}

// Asked by Escape and by the close box. Yes hides the form and sets gDialogOK but leaves
// m_loginDone false, so loginDone() still tells an exit from a login. No keeps the form open.
bool password::askExit() {
    if (m_loginDone)
        return true;
    if (Dialogs::message(QStringLiteral("Do you want to Exit?"), kTitle, MsgIcon::None,
                         MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
        return false;
    hide();
    desk::gDialogOK = true;
    return true;
}

void password::reject() {
    if (askExit())
        QDialog::reject();
}

void password::closeEvent(QCloseEvent* event) {
    // The close box: the same question as Escape.
    if (!askExit()) {
        event->ignore();
        return;
    }
    event->accept();
    // The base class is called directly, because this class's own reject() would ask the question
    // a second time.
    QDialog::reject();
}
