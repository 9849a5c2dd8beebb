/*
 * Keeps a pair of boxes, account number and name, in agreement with the glacct table for a form.
 * Typing completes the box in use and fills the other; leaving a box checks the number and loads
 * the account, and a lookup window offers the same choice by F2 or button. All events of both
 * boxes come through one event filter, which defers the check on leaving until the focus has
 * settled. The number last accepted or last seen on entering is remembered, so an unchanged entry
 * need not be checked again. The form steers the behaviour by rules and callbacks.
 */
#include "desktop/BankFields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace {

// Leaving for another window (a message box, the lookup) is not leaving the box.
bool leftTheBox(QEvent* event) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool sameStart(const QString& found, const QString& typed, int n) {
    // Compares only the first n characters, ignoring case: "1020" against a typed "10" with n = 2
    // matches. With n = 0 two empty pieces are compared, which is always a match.
    return found.left(n).compare(typed.left(n), Qt::CaseInsensitive) == 0;
}

}  // namespace

BankFields::BankFields(QWidget* form, Controls controls, std::function<bool()> editing,
                       Accounts accounts)
    : QObject(form),
      m_form(form),
      m_c(controls),
      m_accounts(accounts),
      m_type(accounts == Accounts::Bank ? QStringLiteral("Bank") : QStringLiteral("Expense")),
      m_editing(std::move(editing)) {
    // textEdited fires for the user's typing only, so numbers set by the program do not pass
    // through here.
    connect(m_c.number, &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(m_c.number, 1); });
    m_c.number->installEventFilter(this);
    m_c.name->installEventFilter(this);
    // A name longer than its box is shown from its start, not scrolled to its end.
    connect(m_c.name, &QLineEdit::textChanged, this, [this] {
        if (!m_c.name->hasFocus())
            m_c.name->setCursorPosition(0);
    });
    connect(m_c.byNumber, &QPushButton::clicked, this, [this] { btnbrowseBank_Click(0); });
    connect(m_c.byName, &QPushButton::clicked, this, [this] { btnbrowseBank_Click(1); });
}

void BankFields::setCheckNumber(QLineEdit* reference, std::function<bool()> isCheck,
                                Proposal proposal) {
    m_reference = reference;
    m_isCheck = std::move(isCheck);
    m_proposal = proposal;
}

bool BankFields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != m_c.number && box != m_c.name)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            // Taken on entering either box, because checkLeft compares the number even when the
            // name box is left.
            m_lastNumber = m_c.number->text();
            break;
        case QEvent::MouseButtonRelease:
            Module1::highlightField(box);
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
                // F2 is swallowed in any case; the lookup opens only while the form is being
                // edited, by number or by name depending on the box.
                if (m_editing())
                    btnbrowseBank_Click(box == m_c.number ? 0 : 1);
                return true;
            }
            break;
        case QEvent::KeyRelease:
            keyReleased(box, static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::FocusOut:
            if (box == m_c.name)
                box->setCursorPosition(0);
            // The zero timer runs the check after the focus change is finished. Run directly, a
            // message box or a setFocus from the check would interfere with a change still in
            // progress. With this object as context, the call is dropped if it is destroyed first.
            if (leftTheBox(event))
                QTimer::singleShot(
                    0, this, box == m_c.number ? &BankFields::numberLeft : &BankFields::nameLeft);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void BankFields::keyReleased(QLineEdit* box, int key) {
    if (!m_editing() || (m_rules.strictEntry && box->isReadOnly()))
        return;
    switch (key) {
        // These keys do not add text, so they must not start a completion, which would query the
        // server and move the selection.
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
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            // After a deletion nothing is completed, or the erased end would come straight back.
            // The other box is emptied only if what remains is not a complete entry on file.
            if (box == m_c.number) {
                if (!isNumberOnFile(m_c.number->text()))
                    m_c.name->clear();
            } else if (!isNameOnFile(m_c.name->text())) {
                m_c.number->clear();
            }
            return;
        default:
            break;
    }
    // The bank boxes follow the customer search setting.
    if (!desk::gAutoCustSearch || box->isReadOnly())
        return;
    if (box == m_c.number)
        completeByNumber();
    else
        completeByName();
}

void BankFields::completeByNumber() {
    try {
        const QString typed = m_c.number->text();
        // With a selection the cursor may stand at either end of it, so its start is used: that is
        // where the user's own text ends and the completed part begins.
        const int caret = m_c.number->selectionStart() >= 0 ? m_c.number->selectionStart()
                                                            : m_c.number->cursorPosition();
        const Recordset first = desk::gServer->Get_Any_First_AcctNo(typed, m_type);
        if (first.eof() || !first.hasField(u"uid")) {
            m_c.name->clear();
            return;
        }
        const QString uid = first.text(u"uid");
        // Typing "10" when the first account found is "1020" shows "1020" with "20" selected, so
        // the next key replaces the proposal. If the beginnings differ, the typed number stays and
        // only the name is emptied.
        if (!typed.isEmpty() && sameStart(uid, typed, caret)) {
            m_c.number->setText(uid);
            m_c.name->setText(first.text(u"uname"));
            // The length given may reach past the end of the text; QLineEdit limits the selection
            // to what is there.
            m_c.number->setSelection(caret, int(uid.size()));
        } else {
            m_c.name->clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void BankFields::completeByName() {
    try {
        const QString typed = m_c.name->text();
        const int caret = m_c.name->selectionStart() >= 0 ? m_c.name->selectionStart()
                                                          : m_c.name->cursorPosition();
        // The mirror of completeByNumber: a matching name also fills the number, the value that
        // checkLeft later tests.
        const Recordset first = desk::gServer->Get_Any_First_AcctName(typed, QString(), m_type);
        if (first.eof() || !first.hasField(u"uname")) {
            m_c.number->clear();
            return;
        }
        const QString uname = first.text(u"uname");
        if (!typed.isEmpty() && sameStart(uname, typed, caret)) {
            m_c.name->setText(uname);
            m_c.number->setText(first.text(u"uid"));
            m_c.name->setSelection(caret, int(uname.size()));
        } else {
            m_c.number->clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

bool BankFields::isNumberOnFile(const QString& number) {
    try {
        return desk::gServer->is_AcctNo_Exist(number, m_type);
    } catch (const std::exception& e) {
        // A failed query is reported and then counts as not on file, so callers cannot tell it
        // from an unknown number.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

bool BankFields::isNameOnFile(const QString& name) {
    try {
        return desk::gServer->is_AcctName_Exist(name, m_type);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

void BankFields::clear() {
    // A form that sets m_cleared takes over the whole job: the boxes are then not emptied here.
    if (m_cleared) {
        m_cleared();
        return;
    }
    m_c.number->clear();
    m_c.name->clear();
}

void BankFields::refuse(const QString& text, bool fromName) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::None,
                     MsgButtons::Ok, MsgAnswer::Ok, m_form);
    // Both branches empty the two boxes by default. The rule only avoids clear(), and with it the
    // form's m_cleared callback, which may reset more than these boxes.
    if (m_rules.refusalKeepsEntry) {
        m_c.number->clear();
        m_c.name->clear();
    } else {
        clear();
    }
    // The focus goes to the number box even when the name box was left. The form's callback runs
    // last, so it can still move the focus elsewhere.
    m_c.number->setFocus();
    if (m_refused)
        m_refused(fromName);
}

void BankFields::numberLeft() {
    checkLeft(false);
}

void BankFields::nameLeft() {
    checkLeft(true);
}

void BankFields::checkLeft(bool fromName) {
    // Leaving for the lookup, or while the form takes no entries, is no leave.
    if (desk::gSearchOpen || !m_editing() || (m_rules.strictEntry && m_c.number->isReadOnly()))
        return;
    // From the name box the completion filled the number; the typed name itself is not tested.
    const QString number = m_c.number->text();
    // An empty number clears the pair without a message, even if a name is still in its box.
    if (number.trimmed().isEmpty()) {
        clear();
        return;
    }
    const bool recheck = fromName ? m_rules.recheckUnchangedName : m_rules.recheckUnchangedNumber;
    // An unchanged number with a name beside it is accepted without a query unless the rules ask
    // for one. If the name is empty the account is read again to fill it.
    if (!recheck && number == m_lastNumber && !m_c.name->text().isEmpty())
        return;
    if (!isNumberOnFile(number)) {
        QString lead = fromName ? m_rules.nameRefusal : m_rules.numberRefusal;
        // For bank accounts an empty lead falls back to a fixed text, giving for example "Bank G/L
        // Account No : 1020 not found!". For expense accounts the number's own text stands in.
        if (lead.isEmpty())
            lead = m_accounts == Accounts::Bank ? QStringLiteral("Bank G/L Account No : ")
                                                : m_rules.numberRefusal;
        refuse(lead + number + QStringLiteral(" not found!"), fromName);
        return;
    }
    // Gone between the two reads (load emptied the boxes), or unreadable.
    if (!load(number)) {
        m_c.number->setFocus();
        if (m_refused)
            m_refused(fromName);
    }
}

bool BankFields::load(const QString& number) {
    try {
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM glacct WHERE uid = ? AND accttype = ?"),
            {number, m_type});
        // A result without the column counts as a failed read and goes to the handler below; a
        // result with the column but no row means that the account is not there.
        if (!r.hasField(u"uid"))
            throw std::runtime_error("the bank account could not be read");
        if (r.eof()) {
            clear();
            m_c.number->setFocus();
            return false;
        }
        // The stored spelling replaces the typed one and becomes the number to compare with, so
        // leaving the box again counts as unchanged.
        m_c.number->setText(r.text(u"uid"));
        m_c.name->setText(Module1::nullToEmpty(r.value(u"uname")));
        m_lastNumber = m_c.number->text();
        const QString next =
            m_accounts == Accounts::Bank ? Module1::nullToEmpty(r.value(u"nextno")) : QString();
        // The account's next number is proposed only if the form gave a reference box and a test,
        // the test says check, and a number exists. Unless the proposal is Always, a reference
        // that is already filled in is kept.
        if (m_reference && m_isCheck && m_isCheck() && !next.isEmpty() &&
            (m_proposal == Proposal::Always || m_reference->text().isEmpty()))
            m_reference->setText(next);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

lookup::LookupDefinition BankFields::bankLookup(int index, const QString& number,
                                                const QString& name) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a Bank G/L Account");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("glacct");
    // The placeholder is filled from argExtendedParams, so the two must change together.
    d.argExtendedWhere = QStringLiteral(" and accttype = ?");
    d.argExtendedParams = {QStringLiteral("Bank")};
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    // Index 0 starts the list at the typed number, in number order; any other index starts it at
    // the typed name, in name order.
    if (index == 0) {
        d.argStartID = number;
        d.argOrderBy = QStringLiteral("order by uid ");
    } else {
        d.argStartDesc = name + u' ';
        d.argOrderBy = QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = QStringLiteral("ASC");
        d.argDescField = QStringLiteral("uname");
        d.argDescFieldOp = QStringLiteral(">=");
        d.argDescFieldPos = QStringLiteral("2");
    }
    // The selected fields, searchable columns, titles, widths and alignments are parallel lists,
    // here of four columns. Adding or removing a column means changing each of them.
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,accttype,gltype");
    d.argSearchableCol = QStringLiteral("|1|2|3|4|");
    d.argFieldTitle = QStringLiteral("Bank G/L Account No|Bank Name|Account Type|G/L Type");
    d.argFieldWidth = QStringLiteral("15,20,10,10");
    d.argFieldAlign = QStringLiteral("0,0,0,0");
    d.argFieldColor = QStringLiteral("2,1,3,");
    return d;
}

lookup::LookupDefinition BankFields::expenseLookup(int index, const QString& number,
                                                   const QString& name) {
    // Starts from the bank definition and replaces what differs. Without gltype there are three
    // columns, so every parallel list set here is shortened to three; search order and start
    // values are kept.
    lookup::LookupDefinition d = bankLookup(index, number, name);
    d.argHeaderPanelText = QStringLiteral("Select G/L Account");
    d.argExtendedParams = {QStringLiteral("Expense")};
    d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,accttype");
    d.argSearchableCol = QStringLiteral("|1|2|3|");
    d.argFieldTitle = QStringLiteral("G/L Account No|Name|Account Type");
    d.argFieldWidth = QStringLiteral("15,20,10");
    d.argFieldAlign = QStringLiteral("0,0,0");
    return d;
}

void BankFields::btnbrowseBank_Click(int index) {
    if (m_rules.strictEntry && !m_editing())
        return;
    QLineEdit* from = index == 0 ? m_c.number : m_c.name;
    try {
        const QString number = m_c.number->text(), name = m_c.name->text();
        if (const auto pick = desk::pickFromLookup(
                m_form, m_accounts == Accounts::Bank ? bankLookup(index, number, name)
                                                     : expenseLookup(index, number, name))) {
            const QString picked = *pick;
            // A pick without a number loads nothing but still counts as done: the boxes stay as
            // they are and the focus moves on.
            if (picked.isEmpty() || load(picked)) {
                m_lastNumber = m_c.number->text();
                if (m_pickFocus && m_pickFocus->isEnabled())
                    m_pickFocus->setFocus();
            } else {
                m_c.number->setFocus();
            }
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Reached when the lookup gave no pick or an error was reported; the user returns to the box
    // the lookup was opened for.
    if (from->isEnabled())
        from->setFocus();
}

// Displays the account of a stored record without refusing it: a number no longer on file stays
// visible, with a marker as its name.
void BankFields::showStored(const QString& bankId) {
    m_c.number->setText(bankId);
    m_c.name->clear();
    try {
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT uname FROM glacct WHERE uid = ? AND accttype = ?"),
            {bankId, m_type});
        m_c.name->setText(!r.hasField(u"uname") || r.eof()
                              ? QStringLiteral("** Not Found **")
                              : Module1::nullToEmpty(r.value(u"uname")));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // With the number remembered and the marker in the name box, checkLeft passes an unchanged
    // entry, so an old record is not refused just because its account is gone, unless the rules
    // demand a recheck.
    m_lastNumber = bankId;
}

bool BankFields::takeDefault(const QString& table, const QString& subType, bool confirm) {
    try {
        // The table is the form's own value, never typed.
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT uid, uname FROM %1 WHERE paysubtype = ?").arg(table), {subType});
        // A sub type set up without a bank gives none.
        if (!r.hasField(u"uid") || r.eof() || Module1::nullToEmpty(r.value(u"uid")).isEmpty())
            return false;
        m_c.number->setText(Module1::nullToEmpty(r.value(u"uid")));
        m_c.name->setText(Module1::nullToEmpty(r.value(u"uname")));
        // Sends the default through the same check as a typed number. The result stays true even
        // if that check refuses it, so true means only that a default was found.
        if (confirm)
            numberLeft();
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}
