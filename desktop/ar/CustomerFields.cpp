/*
 * Keeps a pair of number and name boxes in step for a customer or, with m_vendors set, a vendor.
 * Key releases complete the typed text from the server, leaving a box checks the party, and F2 or
 * the browse buttons open the lookup. A picked number goes through numberLeft, the same check as a
 * typed one. Forms adjust this through callbacks: m_editing gates entry, m_accept may refuse a
 * party, m_cleared and m_picked report changes, and m_lookup replaces the built-in lookup and
 * switches off the leave checks.
 */
#include "desktop/ar/CustomerFields.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupDispatch.h"
#include "desktop/LookupPick.h"
#include "desktop/Screens.h"
#include "desktop/ar/AccountLookups.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"

namespace {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Leaving for another window (a message box, the lookup) is not leaving the box.
bool leftTheBox(QEvent* event) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The first n characters of both texts alike, in any letter case.
bool sameStart(const QString& found, const QString& typed, int n) {
    // "C100" and "c1" match for n = 2. A found text shorter than n is compared whole, so it cannot
    // match a longer typed start.
    return found.left(n).compare(typed.left(n), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Being a child of the form, the object is deleted with it. The boxes are only referenced, so they
// must live as long as the form does.
CustomerFields::CustomerFields(QWidget* form, QLineEdit* number, QLineEdit* name,
                               QPushButton* byNumber, QPushButton* byName,
                               std::function<bool()> editing)
    : QObject(form), m_form(form), m_number(number), m_name(name), m_editing(std::move(editing)) {
    connect(m_number, &QLineEdit::textEdited, this, [this] { Module1::setTextCase(m_number, 1); });
    m_number->installEventFilter(this);
    m_name->installEventFilter(this);
    // m_lookup is tested at the click, not here, so a form may set it after construction. Index 0
    // means search by number, 1 by name.
    connect(byNumber, &QPushButton::clicked, this,
            [this] { m_lookup ? m_lookup(0) : btnbrowseCust_Click(0); });
    connect(byName, &QPushButton::clicked, this,
            [this] { m_lookup ? m_lookup(1) : btnbrowseCust_Click(1); });
}

bool CustomerFields::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box != m_number && box != m_name)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonRelease:
            Module1::highlightField(box);
            break;
        case QEvent::KeyPress:
            // F2 is consumed only while editing; otherwise it passes on like any other key.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && m_editing()) {
                if (m_lookup)
                    m_lookup(box == m_number ? 0 : 1);
                else
                    btnbrowseCust_Click(box == m_number ? 0 : 1);
                return true;
            }
            break;
        case QEvent::KeyRelease:
            // Handled on release because by then the box already contains the typed character,
            // which the completion needs.
            keyReleased(box, static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::FocusOut:
            // The check waits until the event loop runs again, when the focus change is complete;
            // it may open a message box or move the focus itself. With this object as context, the
            // call is dropped if the form is deleted first.
            if (!m_lookup && leftTheBox(event))
                QTimer::singleShot(
                    0, this,
                    box == m_number ? &CustomerFields::numberLeft : &CustomerFields::nameLeft);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CustomerFields::keyReleased(QLineEdit* box, int key) {
    if (!m_editing())
        return;
    // These keys add no text. Completing after them would select the tail again and undo the
    // user's cursor movement or selection.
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
        // No completion after a deletion, or the removed tail would come straight back. The other
        // box is emptied only when the remaining text matches no record, so the pair does not show
        // a party that no longer fits.
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            if (box == m_number) {
                if (!isNumberOnFile(m_number->text()))
                    m_name->clear();
            } else if (!isNameOnFile(m_name->text())) {
                m_number->clear();
            }
            return;
        default:
            break;
    }
    // A setting made for this pair takes precedence over the program-wide one, whether it switches
    // completion on or off.
    if (!(m_typeAhead ? *m_typeAhead : desk::gAutoCustSearch) || box->isReadOnly())
        return;
    if (box == m_number)
        completeByNumber();
    else
        completeByName();
}

// With "C1" typed and "C100" the first record, the box shows "C100" with "00" selected, so typing
// 5 next replaces the tail and gives "C15". If the first record does not start with the typed
// text, that text stays and only the name is emptied.
void CustomerFields::completeByNumber() {
    try {
        const QString typed = m_number->text();
        // selectionStart is -1 without a selection. With one, its start marks where the user's own
        // typing ends and the completed tail begins.
        const int caret = m_number->selectionStart() >= 0 ? m_number->selectionStart()
                                                          : m_number->cursorPosition();
        const Recordset first = m_vendors ? desk::gServer->Get_Any_First_VendNo(typed)
                                          : desk::gServer->Get_Any_First_CustNo(typed);
        if (first.eof() || !first.hasField(u"uid")) {
            m_name->clear();
            return;
        }
        const QString uid = first.text(u"uid");
        if (sameStart(uid, typed, caret) && !typed.isEmpty()) {
            m_number->setText(uid);
            m_name->setText(first.text(u"uname"));
            // The length reaches past the end of the text; QLineEdit stops the selection at the
            // last character.
            m_number->setSelection(caret, int(uid.size()));
        } else {
            m_name->clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The mirror of completeByNumber: the name is completed and the number filled in from the same
// record, or emptied when nothing fits.
void CustomerFields::completeByName() {
    try {
        const QString typed = m_name->text();
        const int caret =
            m_name->selectionStart() >= 0 ? m_name->selectionStart() : m_name->cursorPosition();
        const Recordset first = m_vendors ? desk::gServer->Get_Any_First_VendName(typed, QString())
                                          : desk::gServer->Get_Any_First_CustName(typed, QString());
        if (first.eof() || !first.hasField(u"uname")) {
            m_number->clear();
            return;
        }
        const QString uname = first.text(u"uname");
        if (sameStart(uname, typed, caret) && !typed.isEmpty()) {
            m_name->setText(uname);
            m_number->setText(first.text(u"uid"));
            m_name->setSelection(caret, int(uname.size()));
        } else {
            m_number->clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// A failed query is reported and then counts as not on file, so keyReleased empties the name as
// well.
bool CustomerFields::isNumberOnFile(const QString& number) {
    try {
        return m_vendors ? desk::gServer->is_VendNo_Exist(number)
                         : desk::gServer->is_CustNo_Exist(number);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

bool CustomerFields::isNameOnFile(const QString& name) {
    try {
        return m_vendors ? desk::gServer->is_VendName_Exist(name)
                         : desk::gServer->is_CustName_Exist(name);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Settles the pair from the number alone: a known number brings its name, an unknown one leads to
// the lookup or a message. It is also called after a pick and from nameLeft, so a change here
// affects all three ways.
void CustomerFields::numberLeft() {
    // The boxes take entries only while the form adds or edits; a box that loses the focus
    // because the form went back to view has nothing to check.
    if (desk::gSearchOpen || !m_editing())
        return;
    const QString number = m_number->text();
    if (number.isEmpty()) {
        // With m_cleared set, the form must hear that the party is gone so it can drop what
        // depends on it.
        if (m_cleared)
            clearBoxes();
        else
            m_name->clear();
        return;
    }
    const Recordset row = desk::gServer->Get_sqlResult(
        m_vendors ? QStringLiteral("SELECT uid, uname FROM vendor WHERE uid = ?")
                  : QStringLiteral("SELECT uid, uname FROM customer WHERE uid = ?"),
        {number});
    // A result without the uid column means the query failed, which is different from an empty
    // result. It must be tested before eof, or a failed read would be reported as an unknown
    // number.
    if (!row.hasField(u"uid")) {
        Module1::showErrorMessage(1, m_vendors ? QStringLiteral("the vendor could not be read")
                                               : QStringLiteral("the customer could not be read"));
        clearBoxes();
        return;
    }
    if (!row.eof()) {
        m_name->setText(row.text(u"uname"));
        // m_accept receives the number as stored, not as typed. On refusal both boxes are emptied
        // and the user starts again at the number.
        if (m_accept && !m_accept(row.text(u"uid"))) {
            clearBoxes();
            m_number->setFocus();
        }
        return;
    }
    // An unknown vendor is only said; an unknown customer may open the lookup.
    if (desk::gAutoCustPopup && !m_vendors) {
        // The lookup calls numberLeft itself after a pick, so nothing is left to do here.
        btnbrowseCust_Click(0);
        return;
    }
    const QString caption = !m_notFoundCaption.isEmpty() ? m_notFoundCaption
                            : m_vendors                  ? QStringLiteral("Vendor No : ")
                                                         : QStringLiteral("Customer No : ");
    // The message uses the copy taken at the start. The boxes are emptied only after it closes, so
    // the user still sees the entry while reading.
    Dialogs::message(caption + number + QStringLiteral(" not found!"), title(),
                     m_notFoundInformation ? MsgIcon::Information : MsgIcon::None, MsgButtons::Ok,
                     MsgAnswer::Ok, m_form);
    clearBoxes();
    m_number->setFocus();
}

// The callback runs last, when both boxes are already empty, so a form reading them sees the
// cleared state.
void CustomerFields::clearBoxes() {
    m_number->clear();
    m_name->clear();
    if (m_cleared)
        m_cleared();
}

void CustomerFields::nameLeft() {
    if (desk::gSearchOpen || !m_editing())
        return;
    // The number decides when there is one: numberLeft replaces an edited name with the one on
    // file.
    if (!m_number->text().isEmpty()) {
        numberLeft();
        return;
    }
    // Forms that list the party's documents drop the party with its number (a customer's
    // only while no lookup opens for unknown customers).
    if (m_cleared && (m_vendors || !desk::gAutoCustPopup))
        clearBoxes();
}

// Runs the lookup modally. On a pick the number is checked like a typed one; after a cancel or an
// error the focus returns to the box the search started from.
void CustomerFields::btnbrowseCust_Click(int index) {
    QLineEdit* from = index == 0 ? m_number : m_name;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), m_form);
        if (m_vendors)
            dlg.set_InitialArgument(
                accountlookups::vendorLookup(index, m_number->text(), m_name->text()));
        else if (index == 0)
            dlg.set_InitialArgumentImport(QStringLiteral("cust_lookupByCustNo-001"),
                                          m_number->text(), QString(), QString());
        else
            dlg.set_InitialArgumentImport(QStringLiteral("cust_lookupByCustName-001"),
                                          m_number->text(), u' ' + m_name->text(), QString());
        desk::offerAdd(dlg, m_vendors ? QStringLiteral("Vendor") : QStringLiteral("Customer"),
                       m_number->text());
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            m_number->setText(dlg.dialogText());
            // Fills in the name and applies m_accept. It may empty the boxes again, and m_picked
            // still runs afterwards, so that callback must cope with an empty number.
            numberLeft();
            if (m_picked)
                m_picked();
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (from->isEnabled())
        from->setFocus();
}

namespace custfields {

void paintPanelBox(QLineEdit* box, int page) {
    // The panel's grey behind the box (12632256 as the forms give it).
    const QColor grey = Focus::fromBgr(12632256);
    // Works on a copy of the box's own palette, so colours not set here are kept.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, page == 1 ? QColor(Qt::white) : grey);
    // A disabled box's grey text would vanish on the grey.
    p.setColor(QPalette::Disabled, QPalette::Text,
               page == 1 ? QApplication::palette().color(QPalette::Disabled, QPalette::Text)
                         : QColor(Qt::black));
    box->setPalette(p);
}

void showCustomerInquiry(QWidget* owner, const QString& custNo) {
    QWidget* inquiry =
        desk::showScreen(QStringLiteral("ar_frmcustInquiry"), owner, {"setCustomerNo", custNo});
    // When no screen is returned there is nothing to run, and the call ends quietly.
    if (inquiry)
        desk::runApplicationModal(inquiry);
}

// The shortcut belongs to the form and works wherever the focus is in its window. The number is
// read when F4 is pressed, so the inquiry gets the current entry.
void installInquiryKey(QWidget* form, QLineEdit* number) {
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), form);
    f4->setContext(Qt::WindowShortcut);
    QObject::connect(f4, &QShortcut::activated, form,
                     [form, number] { showCustomerInquiry(form, number->text()); });
}

}  // namespace custfields
