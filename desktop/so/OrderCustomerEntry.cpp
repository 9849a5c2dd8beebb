/*
 * Runs the header of an order form: customer, ship-to, codes, dates and order type, all found by
 * object name on the form. An event filter turns focus changes and F2 into checks and lookups,
 * most of them queued until the focus change is over. Typed numbers, lookups and the customer
 * search all end in LoadCustomer, which fills the header and applies the credit checks; a refusal
 * empties the customer through refuse. m_accepted holds the number last taken, so an unchanged box
 * is not loaded again. HeaderPolicy switches the steps that differ between forms.
 */
#include "desktop/so/OrderCustomerEntry.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Dates.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/LookupSource.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "desktop/CustomerMemoPopup.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/HeaderLookups.h"
#include "desktop/LookupDispatch.h"
#include "desktop/Screens.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/CustomerSearch.h"
#include "desktop/so/CustomerChecks.h"
#include "desktop/so/OrderLineGrid.h"
#include "desktop/so/SalesInvoiceRules.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// These two texts are both list entries and the values shipToChosen compares with, leading space
// included. Any other choice is looked up as a stored ship-to name.
const QString kNone = QStringLiteral(" None");
const QString kSameAsBillTo = QStringLiteral(" Same As Bill To");

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Leaving for another window (a message box, a lookup) is not leaving the box.
bool leftTheBox(QEvent* event) {
    // The cast is unchecked, so the caller must have made sure that the event is a focus event, as
    // eventFilter does by testing for FocusOut first.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isF2(QEvent* event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
}

// The code boxes' tables, the headers of their not-found texts and their lookups.
struct CodeTable {
    const char* box;
    const char* table;
    const char* header;
    const char* panel;
    const char* titles;
    const char* addTarget;
};
// The position is the code's number throughout: 0 terms, 1 salesperson, 2 ship via, 3 remark.
// codeLookup and codeLeft take it as their argument, so the order must not change. The remark row
// has null entries because it has no one-line box and no table to add to; codeLookup tests for
// them.
constexpr CodeTable kCodes[4] = {
    {"txtTerms", "terms", "Term Code :", "Select Terms", "Term Code|Description", "Terms"},
    {"txtSalesRep", "employee", "Salesperson Code :", "Select Salesperson", "Saleperson Code|Name",
     "SalesRep"},
    {"txtShipVia", "shipvia", "Shipping Code :", "Select Shipping Code", "Shipping Code|Name",
     "Shipvia"},
    {nullptr, "soremark", nullptr, "Select a Remark", "Remark Code|Remark", nullptr},
};

lookup::LookupDefinition customerDefinition(int index, const QString& number, const QString& name) {
    return headerlookups::partyDefinition(QStringLiteral("customer"),
                                          QStringLiteral("Select Customer"),
                                          QStringLiteral("Customer No"), index, number, name);
}

lookup::LookupDefinition codeDefinition(int which, const QString& start) {
    // The remark lookup takes no start text, unlike the three code lookups.
    if (which == 3)
        return headerlookups::remarkDefinition();
    const CodeTable& c = kCodes[which];
    return headerlookups::codeDefinition(QString::fromLatin1(c.panel), QString::fromLatin1(c.table),
                                         QString::fromLatin1(c.titles), start);
}

std::optional<QString> runLookup(QWidget* form, const lookup::LookupDefinition& definition,
                                 const QString& addTarget, const QString& addKey) {
    return headerlookups::run(form, definition, addTarget, addKey);
}

}  // namespace

template <class W>
W* OrderCustomerEntry::control(const QString& name) const {
    // Throws instead of returning null, so a form that lacks a needed control fails here with the
    // control's name and not later on a null pointer.
    W* w = m_form->findChild<W*>(name);
    if (!w)
        throw std::logic_error("the order form has no control " + name.toStdString());
    return w;
}

// The object is a child of the form and is deleted with it. The constructor looks up the controls
// first, since the buttons and filters set up further down need them.
OrderCustomerEntry::OrderCustomerEntry(QWidget* form, std::function<bool()> editing,
                                       QString& priceGroup, Money& creditLimit, HeaderPolicy policy)
    : QObject(form),
      m_form(form),
      m_editing(std::move(editing)),
      m_policy(std::move(policy)),
      m_priceGroup(priceGroup),
      m_creditLimit(creditLimit) {
    txtCustNo = control<QLineEdit>(QStringLiteral("txtCustNo"));
    txtCustName = control<QLineEdit>(QStringLiteral("txtCustName"));
    const char* const parts[6] = {"Address1", "Address2", "City", "State", "Zip", "Country"};
    for (int i = 0; i < 6; ++i) {
        bill[i] = control<QLineEdit>(QStringLiteral("txtBillTo") + QLatin1String(parts[i]));
        ship[i] = control<QLineEdit>(QStringLiteral("txtShipTo") + QLatin1String(parts[i]));
    }
    cmbShipTo = control<QComboBox>(QStringLiteral("cmbShipTo"));
    cmbOrderType = control<QComboBox>(QStringLiteral("cmbOrderType"));
    txtTerms = control<QLineEdit>(QStringLiteral("txtTerms"));
    txtSalesRep = control<QLineEdit>(QStringLiteral("txtSalesRep"));
    txtShipVia = control<QLineEdit>(QStringLiteral("txtShipVia"));
    txtTypeRef = control<QLineEdit>(QStringLiteral("txtTypeRef"));
    txtSplitComm = control<QLineEdit>(QStringLiteral("txtSplitComm"));
    // Only as many date boxes as the policy names are looked up. Code that touches index 2 or 3
    // therefore needs a policy with four dates.
    for (int i = 0; i < m_policy.dates; ++i)
        meinvdate[i] = control<QLineEdit>(QStringLiteral("meinvdate(%1)").arg(i));
    totTaxRate = control<QLineEdit>(QStringLiteral("totTaxRate"));
    totDcRate = control<QLineEdit>(QStringLiteral("totDcRate"));
    totDcAmtEntered = control<QLineEdit>(QStringLiteral("totDcAmtEntered"));
    lblSalesRepName = control<QLabel>(QStringLiteral("lblSalesRepName"));
    bkTab = control<QTabWidget>(QStringLiteral("bkTab"));
    fGrid = control<grid::SpreadGrid>(QStringLiteral("fGrid"));
    txtRemark = control<QPlainTextEdit>(QStringLiteral("txtRemark"));

    // The two customer lookup buttons and the code boxes' buttons sit at the right end of
    // their boxes; the calendar buttons beside the dates, which keep their width for the date.
    QPushButton* byNumber = browseButton(txtCustNo, QStringLiteral("btnbrowseCust(0)"));
    QPushButton* byName = browseButton(txtCustName, QStringLiteral("btnbrowseCust(1)"));
    m_fields = new CustomerFields(form, txtCustNo, txtCustName, byNumber, byName, m_editing);
    // Index 0 stands for the number button and 1 for the name button, here and in
    // btnbrowseCust_Click.
    m_fields->setLookupHandler([this](int index) { btnbrowseCust_Click(index); });
    const char* const codeButtons[3] = {"btnbrowseTerms", "btnbrowseSalesRep", "btnbrowseShipVia"};
    QLineEdit* codeBoxes[3] = {txtTerms, txtSalesRep, txtShipVia};
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = browseButton(codeBoxes[i], QString::fromLatin1(codeButtons[i]));
        // The index is captured by value because the loop variable is gone by the time the button
        // is clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { codeLookup(i); });
        codeBoxes[i]->installEventFilter(this);
    }
    for (int i = 0; i < m_policy.dates; ++i) {
        QPushButton* b = browseButton(meinvdate[i], QStringLiteral("btnCal(%1)").arg(i), true);
        b->setText(QStringLiteral("..."));
        connect(b, &QPushButton::clicked, this, [this, i] { btnCal_Click(i); });
        meinvdate[i]->installEventFilter(this);
    }
    txtCustNo->installEventFilter(this);
    txtCustName->installEventFilter(this);
    txtTypeRef->installEventFilter(this);
    txtRemark->installEventFilter(this);
    // The remark and new ship-to buttons are optional: they are sought with findChild, not with
    // control, so a form without them still works.
    if (auto* remark = m_form->findChild<QPushButton*>(QStringLiteral("btnRemark")))
        connect(remark, &QPushButton::clicked, this, [this] { codeLookup(3); });
    if (auto* newShip = m_form->findChild<QPushButton*>(QStringLiteral("btnnewship")))
        connect(newShip, &QPushButton::clicked, this, &OrderCustomerEntry::btnnewship_Click);
    // activated comes only from a choice by the user. Code that sets the list's index must call
    // shipToChosen itself, as LoadCustomer and btnnewship_Click do.
    connect(cmbShipTo, &QComboBox::activated, this,
            [this](int index) { shipToChosen(cmbShipTo->itemText(index)); });
    // This signal also comes when code changes the index, for example while a stored document is
    // shown. orderTypeChanged therefore tests for editing itself.
    connect(cmbOrderType, &QComboBox::currentIndexChanged, this,
            &OrderCustomerEntry::orderTypeChanged);
}

QPushButton* OrderCustomerEntry::browseButton(QLineEdit* box, const QString& name, bool beside) {
    // The old rectangle is kept because the button is placed from it after the box has shrunk. A
    // box at x 100, 120 wide and 20 high, shrinks to a width of 98, and its button covers 200 to
    // 219, leaving a gap of 2. Beside the box, the width stays and the button starts at 222.
    const QRect r = box->geometry();
    const int side = r.height();
    if (!beside)
        box->setGeometry(r.x(), r.y(), r.width() - side - 2, r.height());
    auto* b = new QPushButton(QStringLiteral("..."), box->parentWidget());
    b->setObjectName(name);
    b->setAutoDefault(false);
    // Without focus of its own, the button does not take it from the box when clicked, so a click
    // does not set off the box's leave check.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(beside ? r.right() + 3 : r.right() - side + 1, r.y(), side, side);
    // A child added to a parent that is already visible stays hidden until it is shown.
    b->show();
    return b;
}

// Returning true swallows the event, which happens only for Enter in an empty remark and for F2 in
// a code or date box. The leave checks let the event through and run later.
bool OrderCustomerEntry::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the remark moves on only while it is empty; in a remark it starts a new line.
    if (watched == txtRemark && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            static_cast<QPlainTextEdit*>(txtRemark)->toPlainText().isEmpty()) {
            Focus::next(txtRemark);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    const bool focusOut = event->type() == QEvent::FocusOut && leftTheBox(event);
    if (box == txtCustNo || box == txtCustName) {
        // Going from one box to the other, the box left is checked first: its check decides
        // the accepted number, not the text it leaves behind.
        if (event->type() == QEvent::FocusIn && !m_leavePending) {
            m_accepted = txtCustNo->text();
        } else if (focusOut) {
            // Set at once, while the check itself waits. With A10 accepted and B20 typed, moving
            // to the name box brings that box's FocusIn before the check; without the flag it
            // would take B20 as accepted, and numberLeft would see no change and skip the load.
            m_leavePending = true;
            const bool number = box == txtCustNo;
            QTimer::singleShot(0, this, [this, number] {
                number ? numberLeft() : nameLeft();
                // Cleared last, so that focus moves made by the check itself do not take over the
                // accepted number halfway.
                m_leavePending = false;
            });
        }
        return QObject::eventFilter(watched, event);
    }
    if (box == txtTypeRef) {
        // A price group typed by hand counts from the moment the box is left; until then the one
        // set by LoadCustomer holds.
        if (focusOut)
            m_priceGroup = txtTypeRef->text();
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
        // Queued because the check may show a message and set the focus back, which has to wait
        // until the present focus change is finished.
        if (focusOut)
            QTimer::singleShot(0, this, [this, i] { codeLeft(i); });
    }
    for (int i = 0; i < m_policy.dates; ++i) {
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

void OrderCustomerEntry::focusIfEnabled(QWidget* w) {
    if (w->isEnabled())
        w->setFocus();
}

void OrderCustomerEntry::refuse() {
    // Clearing also empties m_accepted, so typing the refused number again runs the full check
    // again.
    ClearCustomer();
    bkTab->setCurrentIndex(0);
    txtCustNo->setFocus();
}

// --- customer boxes ---------------------------------------------------------------------------

void OrderCustomerEntry::numberLeft() {
    // While a search is open the boxes lose focus without the user being done with them, so
    // nothing is checked.
    if (desk::gSearchOpen || !m_editing())
        return;
    const QString number = txtCustNo->text();
    if (number.isEmpty()) {
        ClearCustomer();
        return;
    }
    // An unchanged number is not loaded again, since that would overwrite addresses, terms and
    // rates changed by hand since the customer was taken.
    if (number == m_accepted)
        return;
    try {
        if (desk::gServer->is_CustNo_Exist(number)) {
            if (LoadCustomer(number))
                m_accepted = txtCustNo->text();
            else
                refuse();
            return;
        }
        // An unknown number has two outcomes: with the automatic popup off it is reported and
        // refused, with it on the customer lookup opens instead.
        if (!desk::gAutoCustPopup) {
            Dialogs::message(
                QStringLiteral("Customer No : ") + number + QStringLiteral(" not found!"), title(),
                MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, m_form);
            refuse();
            return;
        }
        btnbrowseCust_Click(0);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OrderCustomerEntry::nameLeft() {
    if (desk::gSearchOpen || !m_editing())
        return;
    // The name box is judged by the number, not by the name typed. A number that is present,
    // changed and known is loaded just as in numberLeft.
    const QString number = txtCustNo->text();
    try {
        // With the popup on, an empty number goes on to the lookup by name further down, which
        // opens only if a name was typed.
        if (number.isEmpty() && !desk::gAutoCustPopup) {
            ClearCustomer();
            return;
        }
        if (!number.isEmpty() && number == m_accepted)
            return;
        if (!number.isEmpty() && desk::gServer->is_CustNo_Exist(number)) {
            if (LoadCustomer(number))
                m_accepted = txtCustNo->text();
            else
                refuse();
            return;
        }
        if (desk::gAutoCustPopup) {
            if (!txtCustName->text().isEmpty())
                btnbrowseCust_Click(1);
            return;
        }
        Dialogs::message(QStringLiteral("Customer No : ") + number + QStringLiteral(" not found!"),
                         title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, m_form);
        refuse();
    } catch (const std::exception& e) {
        // As in the number box: the error shown, the customer not accepted.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        refuse();
    }
}

void OrderCustomerEntry::btnbrowseCust_Click(int index) {
    QLineEdit* from = index == 0 ? txtCustNo : txtCustName;
    try {
        // A pick and a cancel part here: a pick is loaded like a typed number, with all its
        // checks, and a cancel falls through to the focus call at the end.
        const std::optional<QString> pick =
            runLookup(m_form, customerDefinition(index, txtCustNo->text(), txtCustName->text()),
                      m_policy.lookupAddsCustomer ? QStringLiteral("Customer") : QString(),
                      txtCustNo->text());
        if (pick) {
            txtCustNo->setText(*pick);
            if (LoadCustomer(*pick)) {
                m_accepted = txtCustNo->text();
                // After a good load the focus goes to the box the policy names; after a refusal it
                // stays with the customer number.
                focusIfEnabled(control<QWidget>(m_policy.afterPickBox));
            } else {
                txtCustNo->setFocus();
            }
            return;
        }
        // With the automatic popup on, cancelling empties both boxes, so typed text that was never
        // matched to a customer does not remain. With it off the text stays.
        if (desk::gAutoCustPopup) {
            txtCustNo->clear();
            txtCustName->clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    focusIfEnabled(from);
}

void OrderCustomerEntry::btnSelectCustomer_Click() {
    // The leave checks wait from the press on; the search clears the flag when it closes.
    desk::gSearchOpen = true;
    QString shipTo;
    {
        ar_frmCustSearch search(m_form);
        Dialogs::execDialog(search);
        shipTo = search.chosenShipTo();
    }
    // Must be false again before numberLeft is called, which returns at once while it is set.
    desk::gSearchOpen = false;
    if (desk::gDialogText.isEmpty()) {
        txtCustNo->setFocus();
        return;
    }
    txtCustNo->setText(desk::gDialogText);
    numberLeft();
    // numberLeft returns nothing, so an emptied number box is how its refusal is recognized here.
    if (txtCustNo->text().isEmpty())
        return;
    // A ship-to row picked in the search is the order's ship-to, not the customer's default.
    if (m_policy.listShipTos && !shipTo.isEmpty()) {
        // Runs after numberLeft because loading the customer is what fills the list. A name not
        // found there leaves the customer's default ship-to standing.
        const int at = cmbShipTo->findText(shipTo, Qt::MatchExactly);
        if (at >= 0) {
            cmbShipTo->setCurrentIndex(at);
            shipToChosen(shipTo);
        }
    }
    if (m_policy.afterPickBox == QLatin1String("cmbShipTo"))
        txtCustNo->setFocus();
    else
        focusIfEnabled(control<QWidget>(m_policy.afterPickBox));
}

// --- loading ----------------------------------------------------------------------------------

bool OrderCustomerEntry::LoadCustomer(const QString& custNo) {
    // The checks fall on both sides of the filling: a credit hold is refused before any box is
    // written, while the credit limit and past due checks come once the customer is shown. A
    // refusal there, or an exception, empties the boxes again through refuse. True means the
    // customer was taken.
    try {
        // The finder binds the number, so it is passed as typed.
        const Recordset row = desk::gServer->Get_A_Customer(custNo);
        // Covers both a number that finds no row and a result without the expected column.
        if (row.eof() || !row.hasField(u"uid")) {
            refuse();
            return false;
        }
        if (m_policy.creditChecks && custchecks::refuseCreditHold(m_form, row)) {
            refuse();
            return false;
        }
        // A null limit becomes zero, and zero means no limit check further down.
        m_creditLimit = row.isNull(u"creditlimit") ? Money() : row.money(u"creditlimit");
        // The number as stored replaces the one typed and is also recorded as accepted. Otherwise
        // a difference in spelling would look like a change the next time the box is left.
        txtCustNo->setText(row.text(u"uid"));
        m_accepted = txtCustNo->text();
        txtCustName->setText(row.text(u"uname"));
        const char* const billFields[6] = {"address1", "address2", "city", "st", "zip", "country"};
        // Without the policy's country flag the loop stops at the zip, and the country box is not
        // touched.
        for (int i = 0; i < (m_policy.billToCountry ? 6 : 5); ++i)
            bill[i]->setText(row.text(QString::fromLatin1(billFields[i])));
        auto rate = [&](QStringView field) {
            return NumberFormat::format(row.isNull(field) ? 0.0 : row.toDouble(field),
                                        u"######.00");
        };
        // Any text in the exemption field sets the tax rate to .00, whatever rate the customer
        // has. A null rate counts as 0.
        totTaxRate->setText(row.textView(u"taxexempt").isEmpty() ? rate(u"taxrate")
                                                                 : QStringLiteral(".00"));
        totDcRate->setText(rate(u"dcpercent"));
        if (!row.isNull(u"dcpercent") && row.toDouble(u"dcpercent") > 0)
            totDcAmtEntered->setText(QStringLiteral("N"));
        desk::putStored(txtTerms, row.text(u"terms"));
        // Has to follow the filling of the terms box, because applyTermsDates reads the code from
        // there. An unknown code gives no message at this point and leaves the dates as they are.
        if (m_policy.dueDates == HeaderPolicy::DueDates::FromTerms) {
            applyTermsDates();
        } else if (m_policy.dueDates == HeaderPolicy::DueDates::DocumentDate) {
            // Both dates are set to the document date, which needs a policy with four date boxes.
            meinvdate[2]->setText(meinvdate[0]->text());
            meinvdate[3]->setText(meinvdate[0]->text());
        }
        desk::putStored(txtSalesRep, row.text(u"salesperson"));
        // Called directly to show the salesperson's name, since filling the box from code causes
        // no leave event.
        codeLeft(1);
        desk::putStored(txtShipVia, row.text(u"ShipVia"));
        m_priceGroup = row.text(u"pricelevel");
        txtTypeRef->setText(m_priceGroup);

        if (m_policy.invoiceStyle) {
            auto* style = control<QComboBox>(QStringLiteral("cmbInvoiceFormat"));
            const int onorder = row.isNull(u"onorder") ? 0 : row.toInt(u"onorder");
            // The stored value serves as the list index only from 0 to 2 and only while number
            // styles are on. A 5, a negative or a null gives entry 0.
            style->setCurrentIndex(
                desk::gInvoiceNumberStyles && onorder >= 0 && onorder <= 2 ? onorder : 0);
        }

        if (m_policy.listShipTos) {
            QStringList names;
            const Recordset shipTos = desk::gServer->Get_A_ShippingAddress(custNo);
            if (shipTos.hasField(u"shiptoname"))
                for (Recordset rs = shipTos; !rs.eof(); rs.moveNext())
                    names << rs.text(u"shiptoname");
            rebuildShipToList(names);
            const QString defaultShipTo = row.text(u"ShipTo");
            // A default that is not among the listed names is put in as free text instead. The
            // call after this fills the address in both cases, because setting the index from code
            // does not raise activated.
            const int at = cmbShipTo->findText(defaultShipTo, Qt::MatchExactly);
            if (at >= 0)
                cmbShipTo->setCurrentIndex(at);
            else
                cmbShipTo->setEditText(defaultShipTo);
            shipToChosen(defaultShipTo);
        } else {
            // The ship-to boxes keep what they hold.
            rebuildShipToList({});
        }
        // Paints at once, so the customer's data is visible behind the message boxes that the
        // checks below may open.
        m_form->repaint();

        const QString number = txtCustNo->text();
        // A policy without credit checks ends here, skipping the status inquiry, the limit and the
        // past due balance alike.
        if (!m_policy.creditChecks)
            return showMemo();
        // The server is asked only if the inquiry is not set to show always but is set to show on
        // credit; the order of the conditions saves the call otherwise.
        if (m_policy.statusInquiry &&
            (desk::gCustStatusAlways ||
             (desk::gCustStatusOnCredit &&
              desk::gServer->Get_PopupCustomerStatus(number, true) == QLatin1String("True")))) {
            Dialogs::beep();
            custfields::showCustomerInquiry(m_form, number);
        }
        // The current order is passed as zero, so only what the customer already owes and has on
        // order is measured against the limit.
        if (m_creditLimit > Money() &&
            !custchecks::CheckCreditLimit(m_form, number, m_creditLimit, Money())) {
            refuse();
            return false;
        }
        if (m_policy.pastDueCheck && desk::gOverDueDays > 0) {
            const std::optional<Money> pastDue =
                custchecks::pastDueBalance(number, desk::gOverDueDays, Clock::today());
            // No value means the balance could not be read, and that refuses the customer. A
            // balance of zero or less passes without a question.
            if (!pastDue || (*pastDue > Money() && !custchecks::CheckPastDueBalance(
                                                       m_form, number, *pastDue, desk::gOverDueDays,
                                                       m_policy.pastDueDocuments))) {
                refuse();
                return false;
            }
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        // The exception may have come after some boxes were filled, so the half-loaded customer is
        // removed.
        refuse();
        return false;
    }
    return showMemo();
}

// Returns true in every case, so LoadCustomer can hand the result on as its own success.
bool OrderCustomerEntry::showMemo() {
    try {
        Module1::showCustomerMemoPopup(txtCustNo->text(), 1, m_form);
    } catch (const std::exception&) {
        // The customer is loaded; a memo that cannot be shown does not undo it.
    }
    return true;
}

void OrderCustomerEntry::ClearCustomer() {
    txtCustNo->clear();
    txtCustName->clear();
    m_accepted.clear();
    for (QLineEdit* b : bill)
        b->clear();
    txtTerms->clear();
    txtSalesRep->clear();
    txtShipVia->clear();
    m_priceGroup.clear();
    // The list is rebuilt before index 0 is set, as that index is the " None" entry only in a
    // fresh list. Choosing kNone then empties the ship-to boxes without asking the server.
    rebuildShipToList({});
    cmbShipTo->setCurrentIndex(0);
    shipToChosen(kNone);
    m_creditLimit = Money();
}

void OrderCustomerEntry::rebuildShipToList(const QStringList& names) {
    cmbShipTo->clear();
    // The two fixed entries come first, ahead of the customer's names, because ClearCustomer
    // counts on " None" being at index 0.
    cmbShipTo->addItem(kNone);
    cmbShipTo->addItem(kSameAsBillTo);
    cmbShipTo->addItems(names);
}

// --- ship-to ----------------------------------------------------------------------------------

void OrderCustomerEntry::fillShipTo(const QString& a1, const QString& a2, const QString& city,
                                    const QString& state, const QString& zip,
                                    const QString& country) {
    // The order must match the name parts in the constructor: two address lines, city, state, zip,
    // country. The bill and ship arrays share it, which is what lets the bill-to be copied by
    // index.
    const QString values[6] = {a1, a2, city, state, zip, country};
    for (int i = 0; i < 6; ++i)
        ship[i]->setText(values[i]);
}

void OrderCustomerEntry::fillShipToFrom(const Recordset& row) {
    fillShipTo(row.text(u"address1"), row.text(u"address2"), row.text(u"city"), row.text(u"State"),
               row.text(u"zip"), row.text(u"country"));
}

void OrderCustomerEntry::shipToChosen(const QString& choice) {
    try {
        if (choice == kSameAsBillTo) {
            // Copies the boxes as they stand now. Changes made to the bill-to afterwards do not
            // carry over until the entry is chosen again.
            fillShipTo(bill[0]->text(), bill[1]->text(), bill[2]->text(), bill[3]->text(),
                       bill[4]->text(), bill[5]->text());
            return;
        }
        if (choice == kNone) {
            fillShipTo({}, {}, {}, {}, {}, {});
            return;
        }
        const Recordset row =
            desk::gServer->Get_Selected_ShippingAddress(txtCustNo->text(), choice);
        // A name with no stored address, such as free text or an empty default, empties the boxes,
        // so the previous ship-to's address does not stay under a new name.
        if (row.eof() || !row.hasField(u"address1"))
            fillShipTo({}, {}, {}, {}, {}, {});
        else
            fillShipToFrom(row);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OrderCustomerEntry::btnnewship_Click() {
    try {
        // The screen returns its new key through this shared text. It is emptied first so that a
        // value left by an earlier dialog is not mistaken for a new address.
        desk::gDialogText.clear();
        desk::gDialogOK = false;
        QWidget* screen = desk::showScreen(QStringLiteral("so_frmShiptoAdd"), m_form);
        if (!screen)
            return;
        screen->setProperty("LinkTopic", QStringLiteral("LOOKUP"));
        if (auto* box = screen->findChild<QLineEdit*>(QStringLiteral("txtCustNo")))
            box->setText(txtCustNo->text());
        desk::runApplicationModal(screen);
        const QString key = desk::gDialogText;
        // No key means the screen was closed without a new ship-to, and the list and address stay
        // as they were.
        if (key.isEmpty())
            return;
        const Recordset row = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT custno, shiptoname FROM shipto WHERE uid = ?"), {key});
        if (row.eof() || !row.hasField(u"shiptoname"))
            return;
        const QString name = row.text(u"shiptoname");
        // The name is appended to the present list, not loaded afresh, so the last index is the
        // new entry. The address then has to be fetched explicitly.
        cmbShipTo->addItem(name);
        cmbShipTo->setCurrentIndex(cmbShipTo->count() - 1);
        shipToChosen(name);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- code boxes -------------------------------------------------------------------------------

void OrderCustomerEntry::codeLookup(int which) {
    // Null for the remark, which is a multi-line box. The code after the remark branch uses the
    // pointer unchecked and relies on that branch returning.
    QLineEdit* box =
        which < 3 ? control<QLineEdit>(QString::fromLatin1(kCodes[which].box)) : nullptr;
    try {
        const QString start = box ? box->text() : QString();
        const QString addTarget =
            kCodes[which].addTarget ? QString::fromLatin1(kCodes[which].addTarget) : QString();
        const std::optional<QString> pick =
            runLookup(m_form, codeDefinition(which, start), addTarget, start.toUpper());
        if (which == 3) {
            auto* remark = static_cast<QPlainTextEdit*>(txtRemark);
            if (pick) {
                remark->setPlainText(*pick);
                Focus::next(remark);
            } else {
                remark->setFocus();
            }
            return;
        }
        if (!pick) {
            box->setFocus();
            return;
        }
        desk::putStored(box, *pick);
        if (which == 0) {
            // A pick moves the focus along the header: terms to salesperson, salesperson to ship
            // via, ship via to the commission split. A cancel returns to the box the lookup
            // started from.
            focusIfEnabled(txtSalesRep);
        } else if (which == 1) {
            // Shows the name of the salesperson just picked, since the box was filled from code.
            codeLeft(1);
            focusIfEnabled(txtShipVia);
        } else {
            focusIfEnabled(txtSplitComm);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OrderCustomerEntry::codeLeft(int which) {
    // A leave that runs once the document is no longer added or edited (queued as the save
    // disabled the box) changes nothing of the document shown: a stored one shows what was
    // stored. Only the rep's name is shown, as the stored document's display asks for it.
    if (!m_editing() && which != 1)
        return;
    QLineEdit* box = which == 0 ? txtTerms : which == 1 ? txtSalesRep : txtShipVia;
    // Codes are put in capitals before they are looked up, but only during editing, so a stored
    // document is shown as it was saved.
    if (m_editing())
        box->setText(box->text().toUpper());
    // While a lookup or search is open only the ship via box is checked.
    if (desk::gSearchOpen && which != 2)
        return;
    const QString code = box->text();
    // An empty code is allowed and brings no message; for the salesperson it also removes the name
    // shown before.
    if (code.isEmpty()) {
        if (which == 1)
            lblSalesRepName->clear();
        return;
    }
    try {
        QString description;
        const CodeTable& c = kCodes[which];
        // The call returns the not-found text, empty when the code exists, and hands the
        // description back through its argument. The tests below therefore read an empty result as
        // success.
        const QString notFound = desk::gServer->Gets_Description(
            QString::fromLatin1(c.table), QStringLiteral("uid"), QStringLiteral("uname"), code,
            description, QString::fromLatin1(c.header));
        if (which == 1)
            lblSalesRepName->setText(notFound.isEmpty() ? description : QString());
        // A valid terms code recalculates the due and discount dates, but only on forms that have
        // all four date boxes.
        if (which == 0 && notFound.isEmpty() && m_policy.dates == 4)
            applyTermsDates();
        // Outside editing an unknown code is passed over in silence. The message and the clearing
        // are kept for a box the user can correct.
        if (!notFound.isEmpty() && box->isEnabled() && m_editing()) {
            Dialogs::message(notFound, title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok,
                             m_form);
            box->clear();
            box->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- dates and order type ---------------------------------------------------------------------

void OrderCustomerEntry::dateLeft(int index) {
    QLineEdit* box = meinvdate[index];
    if (!m_editing())
        return;
    // A date box is never left empty or invalid during editing: today's date goes in for both,
    // without a message from this method.
    if (box->text().trimmed().isEmpty())
        box->setText(Module1::formatDateText(Clock::today()));
    else if (!Module1::validateDateField(box, 0))
        box->setText(Module1::formatDateText(Clock::today()));
    // The document date moves the due and discount dates with it.
    if (index != 0 || m_policy.dates < 4 || txtTerms->text().isEmpty())
        return;
    if (!applyTermsDates()) {
        Dialogs::message(QStringLiteral("Term Code : ") + txtTerms->text() +
                             QStringLiteral(" not found! Due date and Discount date will be "
                                            "defaulted to Today!"),
                         title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, m_form);
        // With an unknown terms code both dates become today, not the document date, as the
        // message says.
        meinvdate[2]->setText(Module1::formatDateText(Clock::today()));
        meinvdate[3]->setText(Module1::formatDateText(Clock::today()));
    }
}

// False means just one thing, that the terms code could not be read. A form with fewer dates or a
// document date that does not parse returns true with nothing changed, so dateLeft does not blame
// the code for it.
bool OrderCustomerEntry::applyTermsDates() {
    if (m_policy.dates < 4)
        return true;
    const Recordset terms = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT tdays, ddays FROM terms WHERE uid = ?"), {txtTerms->text()});
    if (terms.eof() || !terms.hasField(u"tdays"))
        return false;
    const QDate from = Dates::parseMdy(meinvdate[0]->text());
    if (!from.isValid())
        return true;
    // The days are passed on as the stored text, and termsDates does the calculation from the
    // document date.
    const soinvrules::TermsDates d =
        soinvrules::termsDates(from, terms.text(u"tdays"), terms.text(u"ddays"));
    meinvdate[2]->setText(Module1::formatDateText(d.due));
    meinvdate[3]->setText(Module1::formatDateText(d.discount));
    return true;
}

void OrderCustomerEntry::btnCal_Click(int index) {
    QLineEdit* box = meinvdate[index];
    // The button takes no focus itself, so the box is given it here. When the user moves on,
    // dateLeft then checks the picked date as it would a typed one.
    box->setFocus();
    mm_frmcal calendar(m_form);
    calendar.getCntr(box, 0, 0);
    Dialogs::execDialog(calendar);
}

// Goes through all lines whenever the type changes. With an order quantity of 12, any type but the
// first puts 12 in the back order column, and the first puts 0 there.
void OrderCustomerEntry::orderTypeChanged() {
    if (!m_editing())
        return;
    // Every type but the first (a back order, a shortage, damage) keeps the order open.
    const bool backOrder = cmbOrderType->currentIndex() > 0;
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        const QString order = fGrid->getText(solines::Order, r);
        // Lines without an order quantity keep their back order cell as it is.
        if (!order.isEmpty())
            fGrid->setText(solines::BackOrder, r, backOrder ? order : QStringLiteral("0"));
        if (!fGrid->getText(solines::ItemNo, r).isEmpty()) {
            const double unit = Module1::toNumber(fGrid->getText(solines::UnitPrice, r));
            // The policy names the column that is charged. It is read after the back order has
            // been written, so a form that charges back orders gets the new quantity: a price of
            // 2.50 and a quantity of 4 extend to 10.
            const double qty =
                Module1::toNumber(fGrid->getText(m_policy.extendedQuantityColumn, r));
            fGrid->setText(solines::Extended, r, Module1::formatAmount(unit * qty));
        }
    }
}
