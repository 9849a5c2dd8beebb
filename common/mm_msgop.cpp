#include "common/mm_msgop.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Module1.h"
#include "ui/Dialogs.h"

mm_msgop::mm_msgop(UserRightCheck check, QWidget* parent)
    : QDialog(parent), m_check(std::move(check)) {
    setObjectName(QStringLiteral("mm_msgop"));
    setWindowTitle(QStringLiteral(" Enter Override Password ..."));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Label1_2 = new QLabel(QStringLiteral("User ID :"), Frame1);
    Label1_2->setObjectName(QStringLiteral("Label1_2"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Label1_1 = new QLabel(QStringLiteral("Password :"), Frame1);
    Label1_1->setObjectName(QStringLiteral("Label1_1"));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Every typed character shows as a blank.
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setStyleSheet(QStringLiteral("lineedit-password-character: 32;"));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Enter belongs to the two boxes, never to the button.
    Command1->setAutoDefault(false);

    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(Label1_2, 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(Label1_1, 1, 0);
    grid->addWidget(Text2, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Command1, 0, Qt::AlignRight);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    Text1->setFocus(Qt::OtherFocusReason);

    Module1::keepTextCase(Text1, 1);
    Module1::keepTextCase(Text2, 1);
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &mm_msgop::Command1_Click);

    adjustSize();
    Module1::centerForm(this);
}

void mm_msgop::setFormid(const QString& argFormid) {
    m_formid = argFormid;
}

void mm_msgop::setFormid(int argFormid) {
    m_formid = QString::number(argFormid);
}

void mm_msgop::Command1_Click() {
    m_overrideOK = false;
    reject();
}

bool mm_msgop::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text1) {
                Module1::sendTabKey(Text1);
                return true;
            }
            if (watched == Text2) {
                confirm();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void mm_msgop::confirm() {
    const QString result =
        m_check ? m_check(Text1->text(), Text2->text(), m_formid) : QStringLiteral("False");
    if (!result.isEmpty()) {
        Dialogs::message(result, Module1::programTitle(), MsgIcon::Information, MsgButtons::Ok,
                         MsgAnswer::Ok, this);
        m_overrideOK = false;
        reject();
        return;
    }
    m_overrideOK = true;
    accept();
}
