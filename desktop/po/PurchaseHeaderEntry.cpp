/*
 * Runs the header part of a purchase form: the vendor and its addresses, the ship-to choice, the
 * code boxes, the dates, the order type and the remark. The constructor looks up the form's
 * finished controls by object name and hooks them with signals and one event filter. Leaving a
 * vendor, code or date box queues its check for the next turn of the event loop, and the check
 * asks the server, then fills, corrects or empties boxes. The lookups write their pick into the
 * same boxes and go through the same loading methods. The editing callback given by the form
 * decides whether a check may change the document, and the last accepted vendor number decides
 * whether a vendor is loaded again.
 */
#include "desktop/po/PurchaseHeaderEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "desktop/DesktopState.h"
#include "desktop/HeaderLookups.h"
#include "desktop/ar/CustomerFields.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// The leading blank is part of the text: shipToChosen compares the whole string, so the list
// entries and these constants must stay identical.
const QString kNone = QStringLiteral(" None");
const QString kSameAsBillTo = QStringLiteral(" Same As Bill To");
// Red, green and blue are all 192 here, so the BGR order makes no difference to this colour.
constexpr quint32 kGreyBgr = 12632256;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Switching to another window or opening a popup takes the focus without the user having finished
// with the box, so neither starts a check. The event must be a focus event, as the cast is
// unchecked; the caller tests the type first.
bool leftTheBox(QEvent* event) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isF2(QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
}

void say(QWidget* parent, const QString& text, MsgIcon icon = MsgIcon::None) {
    Dialogs::message(text, title(), icon, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// A null or disabled target is skipped and the focus stays where it is.
void focusIfEnabled(QWidget* w) {
    if (w && w->isEnabled())
        w->setFocus();
}

void paintGrey(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Focus::fromBgr(kGreyBgr));
    w->setPalette(p);
}

QString today() {
    return Module1::formatDateText(Clock::today());
}

// The code boxes' tables, the headings of their not-found texts and their lookups.
struct CodeTable {
    // The table the server searches for the code; the heading is handed over with it for the
    // not-found text.
    const char* table;
    const char* heading;
    const char* caption;
    const char* titles;
    // Null where the lookup gets no add target; codeLookup then passes an empty string.
    const char* addTarget;
};
// The position is the "which" of codeLookup and codeLeft and the index of codeButton: 0 terms, 1
// purchaser, 2 ship via. The box and button arrays in the constructor and the event filter keep
// the same order, so a change here has to be made there too.
constexpr CodeTable kCodes[3] = {
    {"terms", "Term Code :", "Select Terms", "Term Code|Description", "Terms"},
    {"employee", "Salesperson Code :", "Select Purchaser", "Saleperson Code|Name", nullptr},
    {"shipvia", "Shipping Code :", "Select Shipping Code", "Shipping Code|Name", "Shipvia"},
};

}  // namespace

// Finds a control at any depth below the form by object name and type. A missing name or another
// widget type throws at once, so a renamed control fails when the form opens and not later at a
// null pointer.
template <class W>
W* PurchaseHeaderEntry::control(const QString& name) const {
    W* w = m_form->findChild<W*>(name);
    if (!w)
        throw std::logic_error("the purchase form has no control " + name.toStdString());
    return w;
}

// The form must have created and named its controls before this runs. The form is also the QObject
// parent, so this object is deleted with it. The editing callback is kept and asked at each event,
// because the mode changes while the form is open.
PurchaseHeaderEntry::PurchaseHeaderEntry(QWidget* form, const purchase::Policy& policy,
                                         std::function<bool()> editing)
    : QObject(form), m_form(form), m_policy(policy), m_editing(std::move(editing)) {
    txtVendNo = control<QLineEdit>(QStringLiteral("txtVendNo"));
    txtVendName = control<QLineEdit>(QStringLiteral("txtVendName"));
    const char* const parts[6] = {"Address1", "Address2", "City", "State", "Zip", "Country"};
    for (int i = 0; i < 6; ++i) {
        bill[i] = control<QLineEdit>(QStringLiteral("txtBillTo") + QLatin1String(parts[i]));
        ship[i] = control<QLineEdit>(QStringLiteral("txtShipTo") + QLatin1String(parts[i]));
    }
    cmbShipTo = control<QComboBox>(QStringLiteral("cmbShipTo"));
    cmbOrderType = control<QComboBox>(QStringLiteral("cmbOrderType"));
    // Looked up on the purchase order alone; elsewhere the code tests these two pointers before it
    // uses them.
    if (m_policy.isOrder()) {
        CkDropShip = control<QCheckBox>(QStringLiteral("CkDropShip"));
        txtCNo = control<QLineEdit>(QStringLiteral("txtCNo"));
    }
    // Read by dateLeft for the receipt's optional dates, the one place that needs them.
    if (m_policy.isReceipt()) {
        ckInvoice = control<QCheckBox>(QStringLiteral("ckInvoice"));
        ckItems = control<QCheckBox>(QStringLiteral("ckItems"));
    }
    txtTerms = control<QLineEdit>(QStringLiteral("txtTerms"));
    txtSalesRep = control<QLineEdit>(QStringLiteral("txtSalesRep"));
    txtShipVia = control<QLineEdit>(QStringLiteral("txtShipVia"));
    txtFob = control<QLineEdit>(QStringLiteral("txtFob"));
    txtMemo = control<QLineEdit>(QStringLiteral("txtMemo"));
    // The policy's captions set the number of date boxes. The index in this list is also the
    // number in the names of the box and its calendar button.
    for (int i = 0; i < m_policy.dateCaptions.size(); ++i)
        meinvdate << control<QLineEdit>(QStringLiteral("meinvdate(%1)").arg(i));
    lblSalesRepName = control<QLabel>(QStringLiteral("lblSalesRepName"));
    bkTab = control<QTabWidget>(QStringLiteral("bkTab"));
    fGrid = control<grid::SpreadGrid>(QStringLiteral("fGrid"));
    txtRemark = control<QPlainTextEdit>(QStringLiteral("txtRemark"));

    // The member m_editing is passed on, not the constructor's parameter, which was emptied when
    // it was moved into the member.
    m_fields = new CustomerFields(
        form, txtVendNo, txtVendName, control<QPushButton>(QStringLiteral("btnbrowseVend(0)")),
        control<QPushButton>(QStringLiteral("btnbrowseVend(1)")), m_editing);
    m_fields->setVendors(true);
    m_fields->setTypeAheadFlag(m_policy.vendorTypeAhead);
    m_fields->setLookupHandler([this](int index) { btnbrowseVend_Click(index); });
    txtVendNo->installEventFilter(this);
    txtVendName->installEventFilter(this);

    const char* const codeButtons[3] = {"btnbrowseTerms", "btnbrowseSalesRep", "btnbrowseShipVia"};
    QLineEdit* codeBoxes[3] = {txtTerms, txtSalesRep, txtShipVia};
    // The index is captured by value, so each button keeps its own code after the loop has ended.
    for (int i = 0; i < 3; ++i) {
        codeButton[i] = control<QPushButton>(QString::fromLatin1(codeButtons[i]));
        connect(codeButton[i], &QPushButton::clicked, this, [this, i] { codeLookup(i); });
        codeButton[i]->installEventFilter(this);
        codeBoxes[i]->installEventFilter(this);
    }
    for (int i = 0; i < meinvdate.size(); ++i) {
        connect(control<QPushButton>(QStringLiteral("btnCal(%1)").arg(i)), &QPushButton::clicked,
                this, [this, i] { btnCal_Click(i); });
        meinvdate[i]->installEventFilter(this);
    }
    txtRemark->installEventFilter(this);
    connect(control<QPushButton>(QStringLiteral("btnRemark")), &QPushButton::clicked, this,
            &PurchaseHeaderEntry::btnRemark_Click);
    // This signal comes from the user's choice alone. Code that sets the index, such as loadVendor
    // and clearVendor, therefore calls shipToChosen itself.
    connect(cmbShipTo, &QComboBox::activated, this,
            [this](int index) { shipToChosen(cmbShipTo->itemText(index)); });
    // Unlike the ship-to signal this one also fires when code changes the index, for instance
    // while a stored document is shown; orderTypeChanged decides by the mode whether to act.
    connect(cmbOrderType, &QComboBox::currentIndexChanged, this,
            &PurchaseHeaderEntry::orderTypeChanged);
    // The clicked signal follows the user's click and not a setChecked call, so showing a stored
    // drop shipment does not open the customer lookup.
    if (CkDropShip)
        connect(CkDropShip, &QCheckBox::clicked, this, &PurchaseHeaderEntry::CkDropShip_Click);
}

// Returning true swallows the event; otherwise the widget handles it as usual. The checks on
// leaving are queued with a zero timer so that they run after the focus has arrived at its new
// place, and a check that fails can then bring it back.
bool PurchaseHeaderEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The right button opens the ship-via lookup, and on the memo the terms and purchaser
        // lookups too, as the left one does; elsewhere it does nothing.
        for (int i = 0; i < 3; ++i) {
            auto* button = codeButton[i];
            if (watched != button)
                continue;
            const bool opens = i == 2 || m_policy.isDebitMemo();
            // The release must fall inside the button, so pressing and dragging off it cancels, as
            // with a normal click.
            if (opens && button->isEnabled() &&
                button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                codeLookup(i);
                return true;
            }
            return false;
        }
    }
    if (watched == txtRemark && event->type() == QEvent::FocusIn) {
        // The order and receipt go on writing after the remark; the memo's is offered whole.
        if (m_policy.isDebitMemo())
            txtRemark->selectAll();
        else
            txtRemark->moveCursor(QTextCursor::End);
        return QObject::eventFilter(watched, event);
    }
    if (watched == txtRemark && event->type() == QEvent::KeyPress) {
        // Enter moves on from an empty remark; in a remark it starts a new line.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && txtRemark->toPlainText().isEmpty()) {
            Focus::next(txtRemark);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    // From here on only line edits matter; the code buttons, which are watched for the right click
    // alone, leave here.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    const bool focusOut = event->type() == QEvent::FocusOut && leftTheBox(event);
    if (box == txtVendName && m_policy.isDebitMemo()) {
        // The memo's vendor is fixed once its source invoice is chosen: the name completes
        // nothing while the number box is off, and F2 opens the lookup only while its button
        // is on.
        if (event->type() == QEvent::KeyRelease && !txtVendNo->isEnabled())
            return true;
        if (isF2(event) &&
            !m_form->findChild<QWidget*>(QStringLiteral("btnbrowseVend(1)"))->isEnabled())
            return true;
    }
    if (box == txtVendNo || box == txtVendName) {
        // From one box to the other the box left is checked first: its check decides the
        // number kept, not the text it leaves behind.
        if (event->type() == QEvent::FocusIn && !m_leavePending) {
            m_lastVendNo = txtVendNo->text();
        } else if (focusOut) {
            m_leavePending = true;
            const bool number = box == txtVendNo;
            QTimer::singleShot(0, this, [this, number] {
                number ? numberLeft() : nameLeft();
                // Cleared after the check, so focus moves made by the check itself do not replace
                // the kept number either.
                m_leavePending = false;
            });
        }
        return QObject::eventFilter(watched, event);
    }
    const QLineEdit* codes[3] = {txtTerms, txtSalesRep, txtShipVia};
    for (int i = 0; i < 3; ++i) {
        if (box != codes[i])
            continue;
        // F2 is swallowed even when the document is not being edited; it just opens nothing then.
        if (isF2(event)) {
            if (m_editing())
                codeLookup(i);
            return true;
        }
        if (focusOut)
            QTimer::singleShot(0, this, [this, i] { codeLeft(i); });
    }
    for (int i = 0; i < meinvdate.size(); ++i) {
        if (box != meinvdate[i])
            continue;
        if (isF2(event)) {
            if (m_editing())
                btnCal_Click(i);
            return true;
        }
        if (focusOut)
            QTimer::singleShot(0, this, [this, i] { dateLeft(i); });
    }
    return QObject::eventFilter(watched, event);
}

// --- the vendor -------------------------------------------------------------------------------

void PurchaseHeaderEntry::refuse() {
    clearVendor();
    bkTab->setCurrentIndex(0);
    txtVendNo->setFocus();
}

// Checks the number typed or put there by the name's type-ahead. An empty box empties the whole
// vendor. An unchanged number returns without a load, which keeps terms, purchaser or ship via
// that the user has changed since the vendor was loaded.
void PurchaseHeaderEntry::numberLeft() {
    if (desk::gSearchOpen || !m_editing())
        return;
    if (bkTab->currentIndex() != 0)
        paintGrey(txtVendNo);
    const QString number = txtVendNo->text();
    if (number.isEmpty()) {
        clearVendor();
        return;
    }
    if (number == m_lastVendNo)
        return;
    try {
        // Asked before loading so that an unknown number gets its own message; loadVendor clears
        // without one when it finds no row.
        if (!m_fields->isNumberOnFile(number)) {
            say(m_form, QStringLiteral("Vendor No : ") + number + QStringLiteral(" not found!"));
            refuse();
            return;
        }
        if (!loadVendor(number)) {
            refuse();
            return;
        }
        m_lastVendNo = number;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void PurchaseHeaderEntry::nameLeft() {
    if (desk::gSearchOpen || !m_editing())
        return;
    if (bkTab->currentIndex() != 0)
        paintGrey(txtVendName);
    // The name box is checked by the number its type-ahead put beside it.
    numberLeft();
}

// Index 0 searches from the number box and 1 from the name box. A good pick moves on to the first
// date on the memo and to the ship-to on the others; a vendor that fails to load leads back to the
// number. A cancelled or empty pick, or an error, returns to the box the search came from.
void PurchaseHeaderEntry::btnbrowseVend_Click(int index) {
    QLineEdit* from = index == 0 ? txtVendNo : txtVendName;
    try {
        const std::optional<QString> pick = headerlookups::run(
            m_form,
            headerlookups::partyDefinition(
                QStringLiteral("vendor"), QStringLiteral("Select Vendor"),
                QStringLiteral("Vendor No"), index, txtVendNo->text(), txtVendName->text()),
            QStringLiteral("Vendor"), txtVendNo->text());
        if (pick && !pick->isEmpty()) {
            if (loadVendor(*pick))
                focusIfEnabled(m_policy.isDebitMemo() ? static_cast<QWidget*>(meinvdate[0])
                                                      : cmbShipTo);
            else
                txtVendNo->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    focusIfEnabled(from);
}

// Fills the vendor, its address and its default codes, replacing what those boxes held. Returns
// false after clearing when there is no such vendor, and false after a message when the server
// call throws.
bool PurchaseHeaderEntry::loadVendor(const QString& vendNo) {
    try {
        const Recordset row = desk::gServer->Get_A_Vendor(vendNo);
        if (row.eof() || !row.hasField(u"uid")) {
            clearVendor();
            txtVendNo->setFocus();
            return false;
        }
        txtVendNo->setText(row.text(u"uid"));
        // The number just loaded counts as checked, so leaving the box after a lookup does not
        // load the vendor a second time.
        m_lastVendNo = txtVendNo->text();
        txtVendName->setText(row.text(u"uname"));
        const char* const fields[6] = {"address1", "address2", "city", "st", "zip", "country"};
        for (int i = 0; i < 6; ++i)
            bill[i]->setText(row.text(QString::fromLatin1(fields[i])));
        txtTerms->setText(row.text(u"terms"));
        txtSalesRep->setText(row.text(u"salesperson"));
        // Setting the text does not show the purchaser's name; this check fetches it for the
        // label.
        codeLeft(1);
        txtShipVia->setText(row.text(u"ShipVia"));
        // A drop shipment keeps the customer it goes to.
        if (!(CkDropShip && CkDropShip->isChecked())) {
            resetShipToList();
            // Entry 1 is the bill-to choice that resetShipToList has just added. Setting the index
            // does not raise the activated signal, hence the direct call after it.
            cmbShipTo->setCurrentIndex(1);
            shipToChosen(kSameAsBillTo);
        }
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Empties what loadVendor fills and sets the ship-to back to none. Forgetting the last number
// matters: the same number typed again is then checked and loaded afresh. Dates, memo text and
// remark are left alone.
void PurchaseHeaderEntry::clearVendor() {
    txtVendNo->clear();
    txtVendName->clear();
    m_lastVendNo.clear();
    for (QLineEdit* b : bill)
        b->clear();
    for (QLineEdit* b : {txtTerms, txtSalesRep, txtShipVia})
        b->clear();
    lblSalesRepName->clear();
    resetShipToList();
    cmbShipTo->setCurrentIndex(0);
    shipToChosen(kNone);
}

// Also drops the address names a drop shipment added. The order is relied on: clearVendor selects
// position 0 and loadVendor position 1.
void PurchaseHeaderEntry::resetShipToList() {
    cmbShipTo->clear();
    cmbShipTo->addItems({kNone, kSameAsBillTo});
}

// Takes address lines, city, state, zip and country in that order. A position past the end of the
// list reads as empty, so an empty list clears all six boxes.
void PurchaseHeaderEntry::fillShipTo(const QStringList& values) {
    for (int i = 0; i < 6; ++i)
        ship[i]->setText(values.value(i));
}

// Copies the bill-to address on the memo alone; on the order and receipt both fixed choices leave
// the ship-to boxes empty. Any other text is taken as an address name of the customer in txtCNo,
// and without that box, or without a matching row, the address is emptied.
void PurchaseHeaderEntry::shipToChosen(const QString& choice) {
    try {
        if (choice == kSameAsBillTo && m_policy.isDebitMemo()) {
            QStringList address;
            for (QLineEdit* b : bill)
                address << b->text();
            fillShipTo(address);
            return;
        }
        if (choice == kNone || choice == kSameAsBillTo || !txtCNo) {
            fillShipTo({});
            return;
        }
        const Recordset row = desk::gServer->Get_Selected_ShippingAddress(txtCNo->text(), choice);
        if (row.eof() || !row.hasField(u"address1")) {
            fillShipTo({});
            return;
        }
        fillShipTo({row.text(u"address1"), row.text(u"address2"), row.text(u"city"),
                    row.text(u"State"), row.text(u"zip"), row.text(u"country")});
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Acts on ticking while editing, not on unticking. The picked customer's own name and address come
// first, then its stored shipping addresses join the list. A cancelled lookup leaves the ship-to
// as it was.
void PurchaseHeaderEntry::CkDropShip_Click() {
    if (!CkDropShip || !m_editing() || !CkDropShip->isChecked())
        return;
    try {
        const std::optional<QString> pick =
            headerlookups::run(m_form,
                               headerlookups::partyDefinition(
                                   QStringLiteral("customer"), QStringLiteral("Select Customer"),
                                   QStringLiteral("Customer No"), 1, QString(), QString()),
                               QStringLiteral("Customer"), QString());
        if (!pick || pick->isEmpty())
            return;
        resetShipToList();
        const Recordset customer = desk::gServer->Get_A_Customer(*pick);
        if (!customer.eof() && customer.hasField(u"uid")) {
            // shipToChosen needs this number later to find the address the user picks from the
            // list.
            txtCNo->setText(customer.text(u"uid"));
            cmbShipTo->setEditText(customer.text(u"uname"));
            fillShipTo({customer.text(u"address1"), customer.text(u"address2"),
                        customer.text(u"city"), customer.text(u"st"), customer.text(u"zip"),
                        customer.text(u"country")});
        }
        // The customer's name is edit text and not a list entry, so it is kept aside and put back
        // once the list is filled.
        const QString shown = cmbShipTo->currentText();
        Recordset names = desk::gServer->Get_A_ShippingAddress(*pick);
        if (names.hasField(u"shiptoname"))
            for (; !names.eof(); names.moveNext())
                cmbShipTo->addItem(names.text(u"shiptoname"));
        cmbShipTo->setEditText(shown);
        focusIfEnabled(txtMemo);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- code boxes -------------------------------------------------------------------------------

void PurchaseHeaderEntry::codeLookup(int which) {
    QLineEdit* box = which == 0 ? txtTerms : which == 1 ? txtSalesRep : txtShipVia;
    try {
        const CodeTable& c = kCodes[which];
        const QString start = box->text();
        const std::optional<QString> pick = headerlookups::run(
            m_form,
            headerlookups::codeDefinition(QString::fromLatin1(c.caption),
                                          QString::fromLatin1(c.table),
                                          QString::fromLatin1(c.titles), start),
            c.addTarget ? QString::fromLatin1(c.addTarget) : QString(), start.toUpper());
        if (!pick) {
            box->setFocus();
            return;
        }
        box->setText(*pick);
        if (which == 0) {
            // On the receipt and memo the terms decide the due and discount dates, so the picked
            // code is run through the check that works them out.
            if (!m_policy.isOrder())
                codeLeft(0);
            focusIfEnabled(txtSalesRep);
        } else if (which == 1) {
            codeLeft(1);
            focusIfEnabled(txtShipVia);
        } else {
            focusIfEnabled(txtFob);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Checks one code against its table. An empty code is accepted, a known one may fill the
// purchaser's name or the dates, and an unknown one is refused with a message while the box can be
// edited.
void PurchaseHeaderEntry::codeLeft(int which) {
    // A leave that runs once the document is no longer added or edited (queued as the save
    // disabled the box) changes nothing of the document shown: a stored one shows what was
    // stored. Only the rep's name is shown, as the stored document's display asks for it.
    if (!m_editing() && which != 1)
        return;
    QLineEdit* box = which == 0 ? txtTerms : which == 1 ? txtSalesRep : txtShipVia;
    if (m_editing())
        box->setText(box->text().toUpper());
    // While a lookup is open only the ship via is checked; the memo checks every code.
    if (desk::gSearchOpen && which != 2 && !m_policy.isDebitMemo())
        return;
    const QString code = box->text();
    if (code.isEmpty()) {
        if (which == 1)
            lblSalesRepName->clear();
        return;
    }
    try {
        QString description;
        const CodeTable& c = kCodes[which];
        // An empty return means the code was found and the description is filled in; otherwise the
        // return is the message to show.
        const QString notFound = desk::gServer->Gets_Description(
            QString::fromLatin1(c.table), QStringLiteral("uid"), QStringLiteral("uname"), code,
            description, QString::fromLatin1(c.heading));
        if (which == 1)
            lblSalesRepName->setText(notFound.isEmpty() ? description : QString());
        if (notFound.isEmpty()) {
            if (which == 0 && !m_policy.isOrder())
                dateFromTerms(code);
            return;
        }
        // A stored document with an unknown purchaser shows an empty name and no message, since
        // nothing there can be corrected.
        if (box->isEnabled() && m_editing()) {
            say(m_form, notFound);
            box->clear();
            box->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Adds the terms' two day counts to the document date. With tdays 30 and ddays 10, a document
// dated the 1st of a 31-day month falls due on the 31st and has its discount date on the 11th.
// Terms that are not on file leave both dates as they are.
void PurchaseHeaderEntry::dateFromTerms(const QString& code) {
    // The receipt's due and discount dates are boxes 1 and 2, the memo's (hidden) 2 and 3.
    const int due = m_policy.isReceipt() ? 1 : 2;
    // Both boxes must exist: the receipt needs at least three date boxes and the memo four.
    if (meinvdate.size() <= due + 1)
        return;
    const Recordset days = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT tdays, ddays FROM terms WHERE uid = ?"), {code});
    if (days.eof() || !days.hasField(u"tdays"))
        return;
    // The typed text is first brought to one format and then parsed in that format. Text that
    // cannot be formatted gives a null date, so both failures end at the one validity test.
    const std::optional<QString> base = Module1::formatDateText(meinvdate[0]->text());
    const QDate from = base ? QDate::fromString(*base, QStringLiteral("MM/dd/yyyy")) : QDate();
    if (!from.isValid()) {
        Module1::showErrorMessage(1, QStringLiteral("the document date is not a date"));
        return;
    }
    meinvdate[due]->setText(Module1::formatDateText(from.addDays(days.toInt(u"tdays"))));
    meinvdate[due + 1]->setText(Module1::formatDateText(from.addDays(days.toInt(u"ddays"))));
}

// --- dates, type, remark ----------------------------------------------------------------------

void PurchaseHeaderEntry::dateLeft(int index) {
    if (!m_editing())
        return;
    QLineEdit* box = meinvdate[index];
    const bool optional = m_policy.isReceipt() && index >= 3;
    if (box->text().trimmed().isEmpty()) {
        if (!optional)
            box->setText(today());
    } else if (optional && !(index == 3 ? ckInvoice : ckItems)->isChecked()) {
        // The arrival and receiving dates belong to an invoice and goods that came.
        box->clear();
    } else if (!Module1::validateDateField(box, 0)) {
        box->setText(today());
    }
    // A changed memo date moves the dates that depend on it. This comes after the correction above
    // because dateFromTerms reads box 0. The terms are looked up here first since dateFromTerms
    // says nothing when they are missing, and the user has to be told that both dates fall back to
    // today.
    if (m_policy.isDebitMemo() && index == 0 && !txtTerms->text().isEmpty()) {
        const QString code = txtTerms->text();
        const Recordset days = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT tdays, ddays FROM terms WHERE uid = ?"), {code});
        if (!days.eof() && days.hasField(u"tdays")) {
            dateFromTerms(code);
        } else {
            say(m_form,
                QStringLiteral("Term Code : ") + code +
                    QStringLiteral(" not found! Due date and Discount date will be defaulted to "
                                   "Today!"),
                MsgIcon::Information);
            meinvdate[2]->setText(today());
            meinvdate[3]->setText(today());
        }
    }
}

// The box gets the focus before the calendar opens, so the date is checked by dateLeft when the
// user later leaves the box. The dialog's own opening is a window change, which leftTheBox does
// not count as leaving.
void PurchaseHeaderEntry::btnCal_Click(int index) {
    QLineEdit* box = meinvdate[index];
    box->setFocus();
    mm_frmcal calendar(m_form);
    calendar.getCntr(box, 0, 0);
    Dialogs::execDialog(calendar);
}

void PurchaseHeaderEntry::orderTypeChanged() {
    // The memo's type follows its lines in every mode.
    if (!m_policy.isDebitMemo() && !m_editing())
        return;
    // No selection, index -1, is treated like the first type.
    const bool first = cmbOrderType->currentIndex() <= 0;
    // Rows count from 1, and the grid takes the column before the row. Column 8 becomes 0 under
    // the first type and a copy of column 6 under the others; rows with column 6 empty keep
    // theirs. Where column 1 is filled, column 11 is worked out again as column 6 times column 10,
    // so 5 and 2.50 give 12.50 whichever type is chosen.
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        const QString order = fGrid->getText(6, r);
        if (!order.isEmpty())
            fGrid->setText(8, r, first ? QStringLiteral("0") : order);
        if (!fGrid->getText(1, r).isEmpty())
            fGrid->setText(11, r,
                           Module1::formatAmount(Module1::toNumber(order) *
                                                 Module1::toNumber(fGrid->getText(10, r))));
    }
}

// A picked remark replaces the whole text instead of being added to it, and the focus moves on. A
// cancel keeps the text and stays in the remark.
void PurchaseHeaderEntry::btnRemark_Click() {
    try {
        txtRemark->setFocus();
        const std::optional<QString> pick =
            headerlookups::run(m_form, headerlookups::remarkDefinition());
        if (pick) {
            txtRemark->setPlainText(*pick);
            Focus::next(txtRemark);
        } else {
            txtRemark->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
