/*
 * The vendor payment window, built on CashForm: it pays a vendor's open invoices and account
 * lines, or a payee known only by name. makeDescriptor tells the base its texts, tables and
 * switches, and the constructor moves the base's invoice grid into a tab beside the AccountLines
 * list. txtAmount is the shared total; its textChanged signal carries every change to the label
 * over the tabs and to the grid's totals. showKind switches between the two kinds of payment. On
 * saving, postPayment adds the account lines to the header and invoice lines it is given and hands
 * all of them to the server.
 */
#include "desktop/ap/ap_frmApPay.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FormControls.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ap/AccountLines.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

// Used for the register lists and for the history, so both show the same columns in the same
// order.
const QString kTitles =
    QStringLiteral("Reg. #|Pay. Date|Vend. No.|Vendor Name|Pay Type|Ref. No.|Amount");

// A text that is no date gives a null QDate, which AccountLines::fillLines stores as null.
QDate dateOf(const QString& text) {
    const std::optional<QString> d = Module1::formatDateText(text);
    return d ? QDate::fromString(*d, QStringLiteral("MM/dd/yyyy")) : QDate();
}

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace

// Runs before CashForm is constructed, so it must not touch any member of the window.
CashFormDescriptor ap_frmApPay::makeDescriptor() {
    CashFormDescriptor d;
    d.formName = QStringLiteral("ap_frmApPay");
    d.caption = QStringLiteral(" A/P Payment Entry");
    d.keyLabel = QStringLiteral("Pay. Register No. :");
    d.amountLabel = QStringLiteral("Total Amount :");
    d.rightId = 28;
    d.numberSource = QStringLiteral("no_appayment");
    d.lineTable = QStringLiteral("appay");
    d.lockTable = QStringLiteral("appay");
    d.lockKeyCaption = QStringLiteral("Pay. Register No.");
    d.lockFormCaption = QStringLiteral("Vendor Payment Entry");
    d.notFoundText = QStringLiteral("Payment Register # : ");
    d.numberEntryLabel = QStringLiteral("Payment Register No. : ");
    d.documentKind = QStringLiteral("PAY");
    d.reachesLedger = true;
    d.bankDepositCheck = false;
    d.reconciledCheck = true;
    d.payTypes = {QStringLiteral("CHECK"), QStringLiteral("CASH"), QStringLiteral("CREDIT CARD"),
                  QStringLiteral("OTHER")};
    d.browseKeys = {QStringLiteral("Reg. No [Payment Register No.]"),
                    QStringLiteral("Vend. No [Vendor No]"),
                    QStringLiteral("Vend. Name [Vendor Name]")};
    d.callerContexts = {};
    d.headerTable = QStringLiteral("apcheck");
    d.headerWithBank = true;
    d.vendors = true;
    d.historyKinds = QStringLiteral("(type='PAY' or type='PRE')");
    d.companyCards = true;
    d.cardDefaultBankTable = QStringLiteral("apcheckdefault");
    d.bankFields = true;
    d.payTypeDefaultBankTable = QStringLiteral("apcheckdefault");
    // A payment may consist of account lines alone, as every payment to a payee without a vendor
    // number does.
    d.linesRequired = false;
    d.printsChecks = true;
    d.extraTopRows = 1;
    d.gridHeightTwips = 3480;
    setRegisterLists(d, QStringLiteral("Payment"), kTitles);
    PaymentGridTexts& g = d.grid;
    // Lists what is still to be paid, oldest invoice first, with a missing balance or cm counted
    // as 0: a balance of 120 with a cm of 20 leaves 100 and is listed, 50 with 50 leaves 0 and is
    // not.
    g.openQuery = PaymentGrid::openItemsHead(QStringLiteral("poinv"), {QStringLiteral("custpo")}) +
                  QStringLiteral(
                      " WHERE poinv.custno = ? AND COALESCE(poinv.balance, 0) - "
                      "COALESCE(poinv.cm, 0) > 0 ORDER BY poinv.invdate, poinv.invno");
    // A vendor without open invoices is paid on account lines.
    g.noOpenItems.clear();
    g.enterAmount.clear();
    g.documentTable = QStringLiteral("poinv");
    g.lineTable = QStringLiteral("appay");
    g.linesOfTypeOnly = false;
    g.selectPartyFirst = QStringLiteral("Select a Vendor first!");
    g.notPartysInvoice = QStringLiteral(" is not the selected Vendor's invoice!");
    g.vendorColumns = true;
    g.storedOpen = PaymentGridTexts::StoredOpen::PlusAmountPlusDc;
    g.amountFromApplied = true;
    return d;
}

ap_frmApPay::ap_frmApPay(QWidget* parent) : CashForm(makeDescriptor(), parent) {
    auto twips = [](int left, int top, int width, int height) {
        return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
    };
    Option1 = new QRadioButton(QStringLiteral("Payable to Vendor"), bkFrame);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(twips(1680, 90, 2400, 315));
    Option2 = new QRadioButton(QStringLiteral("Other Payable"), bkFrame);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(twips(4200, 90, 2400, 315));
    Option1->setChecked(true);
    lblPayTo = addLabel(QStringLiteral("lblPayTo"), QStringLiteral("Pay To :"), 120, 510, 1560);
    txtPayTo = addBox(QStringLiteral("txtPayTo"), 1680, 510, 5280, 35);
    // The total is the sum of the applied lines.
    desk::form::displayOnly(txtAmount);

    // The invoice grid on tab 0, the account lines on tab 1.
    PaymentGrid* g = paymentGrid();
    // Taken before the grid goes into the tab's layout, which gives it a new parent and a new
    // geometry.
    const QRect area = g->grid()->geometry();
    // Over the entry panel, not in it: a saved payment's tabs turn in view mode too, while
    // the grids themselves take nothing then.
    SSTab1 = new QTabWidget(bkFrame->parentWidget());
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The grid's place is measured within bkFrame, but the tabs belong to the frame's parent, so
    // the frame's own position is added: a left edge of 10 in a frame at 15 becomes 25.
    SSTab1->setGeometry(area.translated(bkFrame->pos()));
    SSTab1->raise();
    auto* invoices = new QWidget;
    auto* layout = new QVBoxLayout(invoices);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(g->grid());
    SSTab1->addTab(invoices, QStringLiteral("&Invoices"));
    auto* accounts = new QWidget;
    SSTab1->addTab(accounts, QStringLiteral("&G/L Account Lines"));
    m_lines = new AccountLines(
        this, accounts, [this] { return mode(); }, txtAmount);

    // The total in sight over the tabs, whichever is shown: a copy of the total box.
    lblAmount = new QLabel(SSTab1->parentWidget());
    lblAmount->setObjectName(QStringLiteral("lblAmount"));
    lblAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setBold(lblAmount, true);
    const QRect tabs = SSTab1->geometry();
    lblAmount->setGeometry(tabs.x() + tabs.width() / 2, tabs.y(), tabs.width() / 2 - pixels(60),
                           SSTab1->tabBar()->sizeHint().height());
    lblAmount->raise();
    // textChanged also fires on setText, by which the account lines move the total; textEdited
    // would follow typing only.
    connect(txtAmount, &QLineEdit::textChanged, lblAmount, &QLabel::setText);
    // The total is summed from what is applied, so nothing of it is ever left unapplied.
    connect(txtAmount, &QLineEdit::textChanged, this, [this](const QString& amount) {
        paymentGrid()->setTotals(payamounts::valueOf(amount), Money());
    });
    // Tab from the memo goes on into the shown tab.
    txtMemo->installEventFilter(this);

    // clicked comes from the user alone. showKind sets the buttons with setChecked, which does not
    // emit it, so the switch does not call itself again.
    connect(Option1, &QRadioButton::clicked, this, &ap_frmApPay::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &ap_frmApPay::Option2_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1 && m_lines->txtAcctNo->isEnabled() && mode() != View)
            m_lines->txtAcctNo->setFocus();
    });
    // Has to stay last, since it reaches into the tabs, the labels and the boxes made above.
    showKind(true, false);
}

bool ap_frmApPay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtMemo && event->type() == QEvent::FocusOut && mode() != View &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (SSTab1->currentIndex() == 0) {
                if (paymentGrid()->grid()->isEnabled())
                    paymentGrid()->grid()->setFocus(Qt::TabFocusReason);
            } else if (m_lines->txtAcctNo->isEnabled()) {
                m_lines->txtAcctNo->setFocus(Qt::TabFocusReason);
            }
        });
    return CashForm::eventFilter(watched, event);
}

QString ap_frmApPay::historyTitles() const {
    return kTitles;
}

bool ap_frmApPay::mf_CreateNewFieldAcctDetail(Recordset& rs) {
    try {
        rs = AccountLines::record();
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

// --- the kind of payment ---------------------------------------------------------------------

void ap_frmApPay::showKind(bool vendor, bool entering) {
    Option1->setChecked(vendor);
    Option2->setChecked(!vendor);
    setBold(Option1, vendor);
    setBold(Option2, !vendor);
    for (QWidget* w : {static_cast<QWidget*>(lblCustNo), static_cast<QWidget*>(txtCustNo),
                       static_cast<QWidget*>(txtCustName), static_cast<QWidget*>(btnbrowseCust[0]),
                       static_cast<QWidget*>(btnbrowseCust[1])})
        w->setVisible(vendor);
    if (auto* name = findChild<QLabel*>(QStringLiteral("lblCustName")))
        name->setVisible(vendor);
    lblPayTo->setVisible(!vendor);
    txtPayTo->setVisible(!vendor);
    if (!vendor)
        clearParty();
    // Turning to tab 1 during entry runs the currentChanged handler, which puts the focus in the
    // account number.
    SSTab1->setCurrentIndex(vendor ? 0 : 1);
    if (!entering)
        return;
    paymentGrid()->clear();
    m_lines->clear();
    if (vendor) {
        txtAmount->setText(payamounts::text(Money()));
    } else {
        paymentGrid()->setTotals(payamounts::valueOf(txtAmount->text()), Money());
    }
}

void ap_frmApPay::Option1_Click() {
    showKind(true, mode() != View);
    if (txtCustNo->isEnabled())
        txtCustNo->setFocus();
}

void ap_frmApPay::Option2_Click() {
    showKind(false, mode() != View);
    // Comes after showKind, whose change of tab may just have moved the focus to the account
    // lines.
    if (txtPayTo->isEnabled())
        txtPayTo->setFocus();
}

bool ap_frmApPay::payeeOnly() const {
    return Option2->isChecked();
}

bool ap_frmApPay::checkParty() {
    if (!payeeOnly())
        return CashForm::checkParty();
    // A payee has no number to check, so the name is all that is asked for; spaces alone count as
    // empty.
    if (!txtPayTo->text().trimmed().isEmpty())
        return true;
    Dialogs::message(QStringLiteral("Pay To information is required!"),
                     QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning, MsgButtons::Ok,
                     MsgAnswer::Ok, this);
    txtPayTo->setFocus();
    return false;
}

// --- the party and the total -----------------------------------------------------------------

void ap_frmApPay::partyChosen(const Recordset& party) {
    // The former vendor's account lines go before the new default account is proposed, as
    // setDefaultAccount fills only the entry boxes and leaves the list alone.
    m_lines->clear();
    m_lines->setDefaultAccount(Module1::nullToEmpty(party.value(u"defglacct")));
    PaymentGrid* g = paymentGrid();
    // Set directly as well, because textChanged stays silent when the amount's text is the same as
    // before.
    g->setTotals(payamounts::valueOf(txtAmount->text()), Money());
    SSTab1->setCurrentIndex(g->rows() > 0 ? 0 : 1);
}

void ap_frmApPay::amountLeft() {
    // The total is the window's own sum.
}

// --- the frame's steps -----------------------------------------------------------------------

void ap_frmApPay::fillFields(const Recordset& row) {
    CashForm::fillFields(row);
    // A stored payment without a vendor number is one to a payee, whose name stands in custname;
    // writeFields stores it that way.
    const bool vendor = !row.textView(u"custno").isEmpty();
    const QString payee = row.text(u"custname");
    showKind(vendor, false);
    // Only after showKind, which clears the vendor's boxes and brings the Pay To box into sight.
    if (!vendor)
        txtPayTo->setText(payee);
    m_lines->showLines(row.text(u"transnum"));
    // Overrides the tab showKind chose: a vendor payment made up of account lines alone opens on
    // those.
    SSTab1->setCurrentIndex(paymentGrid()->rows() > 0 ? 0 : 1);
}

void ap_frmApPay::clearFields() {
    CashForm::clearFields();
    txtPayTo->clear();
    m_lines->clear();
    showKind(true, false);
}

void ap_frmApPay::writeFields(Recordset& rs) {
    CashForm::writeFields(rs);
    // The vendor number decides, not the option buttons, which works because showKind clears the
    // vendor when the kind is a payee. The empty custno is what fillFields later tells the kind
    // by.
    const bool vendor = !txtCustNo->text().isEmpty();
    rs.setValue(u"custno", vendor ? txtCustNo->text() : QString());
    rs.setValue(u"custname", vendor ? txtCustName->text() : txtPayTo->text());
}

bool ap_frmApPay::refuseEdit(const QString& key) {
    if (CashForm::refuseEdit(key))
        return true;
    // More than a check: it loads the counter that postPayment sends along for numbering added
    // lines. If it cannot be read the edit is refused, since a count from a wrong start could give
    // a new line a key already in use.
    if (!m_lines->readLastCounter(key)) {
        Module1::showErrorMessage(3,
                                  QStringLiteral("the payment's account lines could not be read"));
        return true;
    }
    return false;
}

void ap_frmApPay::entryEnabled(bool editing) {
    CashForm::entryEnabled(editing);
    // The totals stay in sight; the kind is fixed once the payment is saved.
    for (const char* name :
         {"lblApplied", "lblUnapplied", "lblAppliedAmount", "lblUnappliedAmount"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setVisible(true);
    // Open in view mode and while adding; closed only while a saved payment is edited.
    const bool adding = editing && mode() == Add;
    Option1->setEnabled(!editing || adding);
    Option2->setEnabled(!editing || adding);
    m_lines->setEditing(editing);
}

QString ap_frmApPay::postPayment(QString& key, int mode, const Recordset& header,
                                 const Recordset& lines, int lastAutoNo) {
    Recordset accounts;
    if (!mf_CreateNewFieldAcctDetail(accounts))
        return refusalShown();
    m_lines->fillLines(accounts, key, dateOf(txtPayDate->text()));
    // An empty box gives 0, the same as "0000" for a payment without account lines.
    int lastAcct = m_lines->txtLastAcctAutoNo->text().toInt();
    const QString answer =
        desk::gServer->Update_ApPayment(key, mode, header, lines, accounts, lastAutoNo, lastAcct);
    // The posting raises the counter by the lines a committed edit added.
    m_lines->txtLastAcctAutoNo->setText(
        QStringLiteral("%1").arg(lastAcct, 4, 10, QLatin1Char('0')));
    return answer;
}

// No lines are sent: the server gets only the payment's key, the memo and the user.
QString ap_frmApPay::voidPayment(const QString& key, const QString& memo) {
    return desk::gServer->Update_ApPaymentVoid(key, memo, desk::gUserId);
}
