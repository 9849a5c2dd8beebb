/*
 * Ties a number box and a name box together so that they describe the same bank account. An event
 * filter on both boxes turns key releases into completion, F2 into the lookup and loss of focus
 * into a check. Completion fills both boxes from the first account the server offers, while the
 * leave check and the lookup go through loadBankAccount, which reads the row afresh. The caller's
 * editing function is asked before completion, checks and lookups, so a form that is only showing
 * a record is left alone. Errors thrown in these server calls are shown as messages and do not
 * leave the class.
 */
#include "desktop/ba/BankAccountFields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace {

const QString kBank = QStringLiteral("Bank");

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Leaving for another window (a message box, the lookup) is not leaving the box.
bool leftTheBox(QEvent* event) {
    // The cast holds because the filter calls this for FocusOut events only.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

// The form is the parent and so deletes this object. The boxes are only pointed to and must live
// as long as their events can arrive. The editing function must not be empty, as it is called
// without a test, whereas the refused handler may be left unset.
BankAccountFields::BankAccountFields(QWidget* form, QLineEdit* number, QLineEdit* name,
                                     QPushButton* byNumber, QPushButton* byName,
                                     std::function<bool()> editing)
    : QObject(form), m_form(form), m_number(number), m_name(name), m_editing(std::move(editing)) {
    // textEdited comes from the user's typing only, so the setText calls in completion and loading
    // do not set it off.
    connect(m_number, &QLineEdit::textEdited, this, [this] { Module1::setTextCase(m_number, 1); });
    m_number->installEventFilter(this);
    m_name->installEventFilter(this);
    connect(byNumber, &QPushButton::clicked, this, [this] { btnbrowseAcct_Click(0); });
    connect(byName, &QPushButton::clicked, this, [this] { btnbrowseAcct_Click(1); });
}

// Apart from F2, events are passed on after they have been noted, so the boxes keep their normal
// behaviour.
bool BankAccountFields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != m_number && box != m_name)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            m_atFocus = m_number->text();
            break;
        case QEvent::MouseButtonRelease:
            Module1::highlightField(box);
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F2) {
                if (m_editing())
                    btnbrowseAcct_Click(box == m_number ? 0 : 1);
                // F2 is swallowed even when the form takes no entries, so the key never reaches
                // the box.
                return true;
            }
            break;
        }
        case QEvent::KeyRelease:
            keyReleased(box, static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::FocusOut:
            // The check is put off until the event loop runs again, because at this point the
            // change of focus is still under way and the check may show a message or move the
            // focus back. With this object as the timer's context, the call is dropped if the
            // object is gone by then.
            if (leftTheBox(event))
                QTimer::singleShot(0, this,
                                   box == m_number ? &BankAccountFields::numberLeft
                                                   : &BankAccountFields::nameLeft);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

// Works on release, when the box already holds the new text. Keys that only move or leave must not
// complete, or the selection would change under the user's hands.
void BankAccountFields::keyReleased(QLineEdit* box, int key) {
    if (!m_editing() || box->isReadOnly())
        return;
    switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_F2:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
            return;
        // Erasing never completes, since that would put back what was just deleted. The other box
        // is emptied unless the remaining text is itself a bank account's number or name.
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            try {
                if (box == m_number) {
                    if (!desk::gServer->is_AcctNo_Exist(m_number->text(), kBank))
                        m_name->clear();
                } else if (!desk::gServer->is_AcctName_Exist(m_name->text(), kBank)) {
                    m_number->clear();
                }
            } catch (const std::exception& e) {
                Module1::showErrorMessage(1, QString::fromStdString(e.what()));
            }
            return;
        default:
            break;
    }
    // The workstation's switch governs completion only; the clearing after a deletion above
    // happens either way.
    if (!desk::gAutoCustSearch)
        return;
    if (box == m_number)
        completeAccountNo();
    else
        completeAccountName();
}

// The typed part stays and the rest of the found number is added as a selection, so the next key
// replaces it. With "10" typed and "1010" found, the caret is 2, the box shows "1010" and the last
// two characters are selected.
void BankAccountFields::completeAccountNo() {
    try {
        const QString typed = m_number->text();
        // When a completed tail is still selected, the typed part ends where the selection starts;
        // without a selection it ends at the cursor.
        const int caret = m_number->selectionStart() >= 0 ? m_number->selectionStart()
                                                          : m_number->cursorPosition();
        const Recordset first = desk::gServer->Get_Any_First_AcctNo(typed, kBank);
        const QString found = first.eof() ? QString() : first.text(u"uid");
        // The account found need not begin with the typed text. With "25" typed and "3000"
        // returned, "30" differs from "25", so the number stays as typed and only the name is
        // emptied.
        if (typed.isEmpty() || found.isEmpty() ||
            found.left(caret).compare(typed.left(caret), Qt::CaseInsensitive) != 0) {
            m_name->clear();
            return;
        }
        m_number->setText(found);
        m_name->setText(Module1::nullToEmpty(first.value(u"uname")));
        // Must come after setText, which drops any selection and moves the cursor to the end.
        m_number->setSelection(caret, int(found.size()) - caret);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The mirror of completeAccountNo: the name is completed and the number follows it. When nothing
// matches, the number is emptied, so no number is left beside a name it does not belong to.
void BankAccountFields::completeAccountName() {
    try {
        const QString typed = m_name->text();
        const int caret =
            m_name->selectionStart() >= 0 ? m_name->selectionStart() : m_name->cursorPosition();
        const Recordset first = desk::gServer->Get_Any_First_AcctName(typed, QString(), kBank);
        const QString found = first.eof() ? QString() : Module1::nullToEmpty(first.value(u"uname"));
        if (typed.isEmpty() || first.eof() ||
            found.left(caret).compare(typed.left(caret), Qt::CaseInsensitive) != 0) {
            m_number->clear();
            return;
        }
        m_name->setText(found);
        m_number->setText(first.text(u"uid"));
        m_name->setSelection(caret, int(found.size()) - caret);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void BankAccountFields::clearBoxes() {
    m_number->clear();
    m_name->clear();
}

// The type is part of the condition, so an income or expense account's number counts as not found.
// A database error also gives false, but leaves boxes and focus as they were.
bool BankAccountFields::loadBankAccount(const QString& number) {
    try {
        const Recordset row = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT uid, uname, nextno FROM glacct WHERE uid = ? AND accttype = ?"),
            {number, kBank});
        if (row.eof()) {
            clearBoxes();
            m_number->setFocus();
            return false;
        }
        m_number->setText(row.text(u"uid"));
        m_name->setText(Module1::nullToEmpty(row.value(u"uname")));
        // The loaded number becomes the one to compare with, so the leave check can treat it as
        // unchanged.
        m_atFocus = m_number->text();
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

void BankAccountFields::numberLeft() {
    checkLeft(false);
}

void BankAccountFields::nameLeft() {
    checkLeft(true);
}

// Both boxes are judged by the number alone; fromName only changes the message and is passed to
// the refused handler. A name without a number is therefore emptied.
void BankAccountFields::checkLeft(bool fromName) {
    // Leaving for the lookup, or while the form takes no entries, is no leave.
    if (desk::gSearchOpen || !m_editing() || m_number->isReadOnly())
        return;
    try {
        const QString number = m_number->text();
        if (number.trimmed().isEmpty()) {
            clearBoxes();
            return;
        }
        // An empty name defeats the skip, so a number whose name is not filled in is still
        // checked.
        if (m_skipUnchanged && number == m_atFocus && !m_name->text().isEmpty())
            return;
        // Loading also replaces a name that was edited by hand with the stored one. It can still
        // fail after the number was found, and the handler is then told as for an unknown number.
        if (desk::gServer->is_AcctNo_Exist(number, kBank)) {
            if (!loadBankAccount(number) && m_refused)
                m_refused(fromName);
            return;
        }
        Dialogs::message((fromName ? QStringLiteral("Bank G/L Account No : ")
                                   : QStringLiteral("Account No : ")) +
                             number + QStringLiteral(" not found!"),
                         title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, m_form);
        clearBoxes();
        m_number->setFocus();
        if (m_refused)
            m_refused(fromName);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Index 0 starts at the typed number in uid order; the button for names passes 1, which starts at
// the typed name and sorts by uname, then uid. Either way the pick is an account number, which
// loadBankAccount turns into both boxes.
void BankAccountFields::btnbrowseAcct_Click(int index) {
    if (!m_editing())
        return;
    QLineEdit* from = index == 0 ? m_number : m_name;
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Select a Bank G/L Account");
        d.argStartID = index == 0 ? m_number->text() : QString();
        d.argStartDesc = index == 0 ? QString() : m_name->text() + u' ';
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = QStringLiteral("glacct");
        d.argExtendedWhere = QStringLiteral(" and accttype = ?");
        d.argExtendedParams = {kBank};
        d.argOrderBy = index == 0 ? QStringLiteral("order by uid ")
                                  : QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = index == 0 ? QString() : QStringLiteral("ASC");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        // Only the search by name needs a description column; uname is the second of the selected
        // fields.
        if (index == 1) {
            d.argDescField = QStringLiteral("uname");
            d.argDescFieldOp = QStringLiteral(">=");
            d.argDescFieldPos = QStringLiteral("2");
        }
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,accttype,gltype");
        d.argSearchableCol = QStringLiteral("|1|2|3|4|");
        d.argFieldTitle = QStringLiteral("Bank G/L Account No|Bank Name|Account Type|G/L Type");
        d.argFieldWidth = QStringLiteral("15,20,10,10");
        d.argFieldAlign = QStringLiteral("0,0,0,0");
        d.argFieldColor = QStringLiteral("2,1,3,");
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), m_form);
        dlg.set_InitialArgument(d);
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            const QString picked = dlg.dialogText();
            // When the pick cannot be loaded the method ends here, so the focus is not moved on to
            // the next field. An empty pick skips the loading and goes on.
            if (!picked.isEmpty() && !loadBankAccount(picked))
                return;
            if (m_next && m_next->isEnabled())
                m_next->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Reached when the lookup was cancelled or failed: the user returns to the box the search
    // started from.
    if (from->isEnabled())
        from->setFocus();
}
