/*
 * Registers a customer's bounced check on top of the shared cash form. The descriptor sets that
 * form's texts, lists and switches, the constructor rearranges its entry panel, and the overrides
 * add the bounce fee and the payment that bounced. A check number, typed or picked, is traced to a
 * payment in arpayheader, whose register number is kept in txtSourceTransnum, steers the next
 * search and is saved as sono. The customer has to be filled in first, because the searches for a
 * check are limited to that customer. Posting and voiding are left to the server object.
 */
#include "desktop/ar/ar_frmBounce.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/PaymentAmounts.h"
#include "server/Bounces.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

// The rows of the entry panel in twips: the check takes the pay type's row, the fee the one
// the amount leaves.
constexpr int kCheckRow = 510, kAmountRow = 930, kFeeRow = 1350;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// A payment or deposit named by a live bounce cannot bounce again.
const QString kNotBounced = QStringLiteral(
    " and transnum not in (select sono from arpayheader where type='NSF' and sono is not null) ");

// Builds the two lists of the descriptor, which differ only in their searchable columns. Titles,
// fields, widths and alignments pair up by position, so a new column needs an entry in each
// string. The fee is read from unappliedamount, where writeFields puts it, and the pay type has
// width 0.
lookup::LookupDefinition bounceList(const QString& heading, const QString& searchable) {
    lookup::LookupDefinition d = CashForm::registerLookup(
        QStringLiteral("arpayheader"), heading, QStringLiteral(" and type='NSF' "),
        QStringLiteral("Reg. #|Bounce Date|Cust. No.|Customer Name|Pay Type|Check No.|Amount|"
                       "Bounce Fee"));
    d.argSelectedField = d.argDisplayingField = QStringLiteral(
        "transnum,paymentdate,custno,custname,paytype,cardno,amount,unappliedamount");
    d.argFieldWidth = QStringLiteral("8,9,10,15,0,10,10,10");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,1,1");
    d.argFieldColor = QStringLiteral(",,,2,,1,3,,");
    d.argColDataType = QStringLiteral(",d,,,,,c,c");
    d.argSearchableCol = searchable;
    return d;
}

}  // namespace

// Its result is the argument of the base constructor, so it runs before any box of the form exists
// and may only fill in plain values.
CashFormDescriptor ar_frmBounce::makeDescriptor() {
    CashFormDescriptor d;
    d.formName = QStringLiteral("ar_frmBounce");
    d.caption = QStringLiteral(" Bounce Check Entry") + QString(28, u' ');
    d.keyLabel = QStringLiteral("Register No. :");
    d.amountLabel = QStringLiteral("Check Amount :");
    d.dateLabel = QStringLiteral("Bounce Date :");
    d.listCaption = QStringLiteral(" &List Bounce Checks ..");
    d.rightId = 3;
    d.numberSource = QStringLiteral("no_bounce");
    d.lineTable = QStringLiteral("arpay");
    d.lockKeyCaption = QStringLiteral("Bounce Check Register No.");
    d.lockFormCaption = QStringLiteral("Bounce Check Entry");
    d.notFoundText = QStringLiteral("Bounce Check Register # : ");
    d.numberEntryLabel = QStringLiteral("Bounce Check Register No. : ");
    // The lists and kNotBounced select on this same kind in arpayheader, so the texts have to
    // agree.
    d.documentKind = QStringLiteral("NSF");
    d.reachesLedger = true;
    d.bankDepositCheck = false;
    d.reconciledCheck = true;
    d.voidQuestion = QStringLiteral("Void current Bounce Check ?");
    d.amountRequired = QStringLiteral("Must have a Check amount!");
    d.checkReferenceOnly = true;
    d.payTypes = {QStringLiteral("CHECK")};
    d.browseKeys = {QStringLiteral("Reg. No [Bounce Check Register No.]"),
                    QStringLiteral("Cust. No [Customer No]")};
    d.callerContexts = {};
    d.listDefinition =
        bounceList(QStringLiteral("Select Registered Bounce Check"), QStringLiteral("|1|3|4|5|6|"));
    d.nearList =
        bounceList(QStringLiteral("Select Registered Bounce Check"), QStringLiteral("|1|3|4|5|"));
    // The customer's payments only, and a pick is not a bounce to show.
    d.historyKinds = QStringLiteral("(type='PAY')");
    d.historyPickShows = false;
    d.checkNumberWarning = false;
    d.applicationGrid = false;
    d.linesRequired = false;
    // No grid: the panel ends below the memo.
    d.gridHeightTwips = -840;
    d.bankFields = true;
    d.bankNumberBox = QStringLiteral("txtAcctNo");
    d.bankNameBox = QStringLiteral("txtAcctName");
    d.bankButtons = QStringLiteral("btnbrowseAcct");
    // The same column is read from the source payment in findSourceCheck and written back in
    // writeFields.
    d.bankColumn = QStringLiteral("glacct");
    // The check number is the customer's, not one of the bank's.
    d.bankProposesCheckNumber = false;
    // Asked after the customer (checkParty).
    d.bankRequired = false;
    return d;
}

// The base constructor has already built the common boxes; from here on they are hidden, moved or
// joined by the three controls a bounce adds. Widgets looked up by object name are passed over
// when the name is not found.
ar_frmBounce::ar_frmBounce(QWidget* parent) : CashForm(makeDescriptor(), parent) {
    // No pay type, sub type or card: a bounce is of a check.
    for (const char* name :
         {"lblPayType", "cmbPayType", "lblPaySubType", "cmbPaySubType", "btnCreditCard"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    for (QWidget* w : {static_cast<QWidget*>(lblCardHolder), static_cast<QWidget*>(txtCardHolder),
                       static_cast<QWidget*>(lblExpDate), static_cast<QWidget*>(txtExpDate)})
        w->hide();
    btnMuInvoiceHistory->hide();

    lblCkNo->setGeometry(twips(120, kCheckRow, 1560, 315));
    txtCardNo->setGeometry(twips(1680, kCheckRow, 1800, 315));
    btnSelectCheck = new QPushButton(QStringLiteral("Select Chec&k .."), bkFrame);
    btnSelectCheck->setObjectName(QStringLiteral("btnSelectCheck"));
    btnSelectCheck->setAutoDefault(false);
    // Without a focus policy, a click leaves the focus where it is. Otherwise clicking while in
    // the check box would leave that box and start its search before the lookup opens.
    btnSelectCheck->setFocusPolicy(Qt::NoFocus);
    btnSelectCheck->setGeometry(twips(3600, kCheckRow - 15, 1800, 345));
    // The bounced payment's register number, as the form found it.
    txtSourceTransnum = addBox(QStringLiteral("txtSourceTransnum"), 5520, kCheckRow, 1905, 10);
    // Filled by code alone: the register number comes from a found or picked payment or from the
    // stored record, never from typing.
    txtSourceTransnum->setReadOnly(true);
    txtSourceTransnum->setFocusPolicy(Qt::NoFocus);

    if (auto* l = findChild<QLabel*>(QStringLiteral("lblAmount")))
        l->setGeometry(twips(120, kAmountRow, 1560, 315));
    txtAmount->setGeometry(twips(1680, kAmountRow, 1800, 315));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblPayDate")))
        l->setGeometry(twips(3600, kAmountRow, 1500, 315));
    txtPayDate->setGeometry(twips(5160, kAmountRow, 1260, 315));
    btnCal->setGeometry(twips(6450, kAmountRow, 330, 315));
    addLabel(QStringLiteral("lblBounceFee"), QStringLiteral("Bounce Fee :"), 120, kFeeRow, 1560);
    txtBounceFee = addBox(QStringLiteral("txtBounceFee"), 1680, kFeeRow, 1800, 0);
    txtBounceFee->setAlignment(Qt::AlignRight);
    desk::markNumberBox(txtBounceFee, desk::NumberKind::Amount, desk::NumberFlag::Cents);

    // The check number's leave work runs on leaving it, changed or not (FindSourceCheck).
    disconnect(txtCardNo, &QLineEdit::editingFinished, this, &CashForm::txtCardNo_LostFocus);
    // The filter queues the handler disconnected above when the check box loses the focus. The fee
    // box shares the filter for its highlight and the Enter key, but keeps its own leave work on
    // editingFinished.
    txtCardNo->installEventFilter(this);
    txtBounceFee->installEventFilter(this);
    connect(txtBounceFee, &QLineEdit::editingFinished, this, &ar_frmBounce::txtBounceFee_LostFocus);
    connect(btnSelectCheck, &QPushButton::clicked, this, &ar_frmBounce::btnSelectCheck_Click);
    bankFields()->setPickFocus(txtMemo);

    // Each call puts the second box right after the first, so the pairs form one chain and have to
    // stay in this sequence.
    setTabOrder(txtCustName, txtCardNo);
    setTabOrder(txtCardNo, txtAmount);
    setTabOrder(txtAmount, txtPayDate);
    setTabOrder(txtPayDate, txtBounceFee);
    setTabOrder(txtBounceFee, txtBankNo);
    setTabOrder(txtBankNo, txtBankName);
    setTabOrder(txtBankName, txtMemo);
}

ar_frmBounce::~ar_frmBounce() {
    // The window closes after this part of it is gone: its boxes' focus-out must not reach it.
    for (QLineEdit* box : {txtCardNo, txtBounceFee})
        box->removeEventFilter(this);
}

// --- the record ------------------------------------------------------------------------------

FieldList ar_frmBounce::recordLayout() const {
    // The field list comes from the server module's bounce record, so the form and the posting
    // work from one definition.
    return Bounces::bounceHeaderRecord().fields();
}

void ar_frmBounce::fillFields(const Recordset& row) {
    CashForm::fillFields(row);
    txtSourceTransnum->setText(row.text(u"sono"));
    txtBounceFee->setText(payamounts::text(row.money(u"unappliedamount")));
    // Remembering the number just shown lets referenceLeft see it as unchanged, so leaving the box
    // without typing keeps the stored source payment.
    m_lastCheck = txtCardNo->text();
}

void ar_frmBounce::clearFields() {
    CashForm::clearFields();
    txtSourceTransnum->clear();
    txtBounceFee->clear();
    m_lastCheck.clear();
}

// The fee goes into unappliedamount and the bounced payment's register number into sono, where
// fillFields finds them again. sono is also what kNotBounced reads, so a payment named there by a
// bounce is no longer offered by pickCheck.
void ar_frmBounce::writeFields(Recordset& rs) {
    CashForm::writeFields(rs);
    rs.setValue(u"unappliedamount", QVariant::fromValue(desk::storedMoney(txtBounceFee)));
    rs.setValue(u"sono", txtSourceTransnum->text());
    rs.setValue(u"glacct", txtBankNo->text());
}

// The lines and the last line number stay unused because a bounce has no lines. The source payment
// and the fee are passed as arguments of their own beside the header.
QString ar_frmBounce::postPayment(QString& key, int mode, const Recordset& header, const Recordset&,
                                  int) {
    return desk::gServer->Update_Bounce(key, mode, header, txtSourceTransnum->text(),
                                        desk::storedMoney(txtBounceFee).toDouble());
}

QString ar_frmBounce::voidPayment(const QString& key, const QString& memo) {
    return desk::gServer->Update_BounceVoid(key, memo, desk::gUserId);
}

// --- the checks ------------------------------------------------------------------------------

bool ar_frmBounce::checkParty() {
    // The customer first, then the bank, then whether the customer was chosen properly.
    if (txtCustNo->text().trimmed().isEmpty())
        return CashForm::checkParty();
    // bankRequired is off in the descriptor, so an empty or blank bank account is refused here,
    // after the customer is known to be filled in.
    if (txtBankNo->text().trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Must have G/L Bank Account No !"), title(),
                         MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, this);
        if (txtBankNo->isEnabled())
            txtBankNo->setFocus();
        return false;
    }
    if (!CashForm::checkParty())
        return false;
    // No fee is a fee of 0.
    if (txtBounceFee->text().trimmed().isEmpty())
        txtBounceFee->setText(QStringLiteral("0"));
    return true;
}

// Adds a second test to the base's: the invoice made for the fee may be posted although the bounce
// itself is not refused. It is made only while gCheckPosted is set. An empty answer allows the
// change; NOEDIT refuses it without a message from here, and any other text is shown and refuses
// it.
bool ar_frmBounce::postedRefuses(const QString& key) {
    if (CashForm::postedRefuses(key))
        return true;
    if (!desk::gCheckPosted)
        return false;
    // The fee invoice carries the bounce's number.
    const QString posted =
        desk::gServer->ckPosted(QStringLiteral("soinv"), QStringLiteral("invno"), key, true);
    if (!posted.isEmpty() && posted != QLatin1String("NOEDIT"))
        info(posted);
    return !posted.isEmpty();
}

bool ar_frmBounce::refuseEdit(const QString& key) {
    // A bounce sends no lines: no line counter to read.
    return postedRefuses(key);
}

// --- the modes -------------------------------------------------------------------------------

void ar_frmBounce::entryEnabled(bool editing) {
    // The base goes first, since the lines below override its choice for the check number and the
    // amount.
    CashForm::entryEnabled(editing);
    // An edit keeps the customer, the check and its amount.
    const bool fixed = editing && mode() == Edit;
    txtCardNo->setEnabled(!fixed);
    txtAmount->setEnabled(!fixed);
    // With editing false, fixed is false as well, so the button needs the extra test to be off
    // outside an entry.
    btnSelectCheck->setEnabled(editing && !fixed);
}

// The bounce date is the first box that stays open in an edit, as the customer, the check and the
// amount before it are kept.
QWidget* ar_frmBounce::editFocus() const {
    return txtPayDate;
}

// Serves the check number and fee boxes. Apart from Enter, which is consumed, their events still
// reach the base afterwards.
bool ar_frmBounce::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCardNo || watched == txtBounceFee) {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
            case QEvent::FocusIn:
                // The number on entry is the one referenceLeft compares with, to tell whether
                // another check was typed.
                if (box == txtCardNo)
                    m_lastCheck = txtCardNo->text();
                Module1::highlightField(box);
                break;
            case QEvent::FocusOut: {
                // Leaving for another window (a message box, the lookup) is not leaving the box.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // The handler is queued with a zero timer, so it runs after the focus change is
                // complete; it may then open a message or lookup, or put the focus back. Having
                // the form as its receiver, the call is dropped if the form is destroyed first.
                if (box == txtCardNo && reason != Qt::ActiveWindowFocusReason &&
                    reason != Qt::PopupFocusReason)
                    QTimer::singleShot(0, this, &CashForm::txtCardNo_LostFocus);
                break;
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                // Enter acts like Tab. The box never sees the key, so its leave work starts from
                // the focus change alone and not a second time from Enter.
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    focusNextChild();
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return CashForm::eventFilter(watched, event);
}

// --- the bounced check -----------------------------------------------------------------------

void ar_frmBounce::txtBounceFee_LostFocus() {
    // A text that is no amount stays as it stands, for the save to refuse.
    if (txtBounceFee->text().trimmed().isEmpty())
        txtBounceFee->clear();
    else if (const std::optional<Money> fee = desk::moneyIn(txtBounceFee))
        txtBounceFee->setText(payamounts::text(*fee));
}

// Decides whether the payment already found still belongs to the number in the box. Say check 1001
// was picked as register 52: while the box still reads 1001, the 52 stays and the search goes by
// register number. If it is changed to 1002, the 52 is cleared and the search goes by check
// number.
void ar_frmBounce::referenceLeft() {
    const QString check = txtCardNo->text();
    // With no check number there is no bounced payment, so the register number and the amount
    // taken from it go too.
    if (check.isEmpty()) {
        txtSourceTransnum->clear();
        txtAmount->clear();
        m_lastCheck.clear();
        return;
    }
    // Another number: the payment found for the last one is forgotten.
    if (check != m_lastCheck)
        txtSourceTransnum->clear();
    // The number is read again after the search, because fillFromCheck has rewritten the box from
    // the record.
    if (findSourceCheck()) {
        m_lastCheck = txtCardNo->text();
        return;
    }
    // Reached when nothing was found, an error was shown or a payment was only picked. The focus
    // returns to the box, and in the last case leaving it again completes the entry.
    if (txtCardNo->isEnabled())
        txtCardNo->setFocus();
}

// Returns true only when exactly one payment was found and its values were filled in. A register
// number in txtSourceTransnum takes precedence over the check number, since one number can occur
// on several checks. Either way the row has to belong to the current customer.
bool ar_frmBounce::findSourceCheck() {
    const QString check = txtCardNo->text();
    try {
        // Only the customer's check payments and deposits can bounce.
        const QString kinds = QStringLiteral(
            " AND custno = ? AND paytype = 'CHECK' AND (type = 'PAY' OR type = 'PRE')");
        const QString source = txtSourceTransnum->text();
        const Recordset r =
            source.isEmpty()
                ? desk::gServer->Get_sqlResult(
                      QStringLiteral("SELECT transnum, cardno, amount, glacct FROM arpayheader "
                                     "WHERE cardno = ?") +
                          kinds + QStringLiteral(" ORDER BY transnum DESC"),
                      {check, txtCustNo->text()})
                : desk::gServer->Get_sqlResult(
                      QStringLiteral("SELECT transnum, cardno, amount, glacct FROM arpayheader "
                                     "WHERE transnum = ?") +
                          kinds,
                      {source, txtCustNo->text()});
        // A result without the column means that the query failed. Throwing keeps that apart from
        // an empty result, which is reported as an unknown check number.
        if (!r.hasField(u"transnum"))
            throw std::runtime_error("the customer's checks could not be read");
        if (r.eof()) {
            info(QStringLiteral("Check # : ") + check + QStringLiteral(" not found!"));
            return false;
        }
        if (r.recordCount() == 1) {
            fillFromCheck(r);
            return true;
        }
        // The same number on several checks: the one picked is filled on the next leave.
        if (const std::optional<QString> pick = pickCheck(check)) {
            // The two are set together: as m_lastCheck equals the number in the box, referenceLeft
            // keeps the register number, and the next search goes straight to the picked payment.
            txtSourceTransnum->setText(*pick);
            m_lastCheck = check;
        }
        return false;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Copies the payment into the entry boxes, replacing what was typed for the amount and the bank
// account. numberLeft is called by hand, after the number is in place, because setText does not
// emit editingFinished.
void ar_frmBounce::fillFromCheck(const Recordset& check) {
    txtCardNo->setText(check.text(u"cardno"));
    txtSourceTransnum->setText(check.text(u"transnum"));
    txtAmount->setText(payamounts::text(check.money(u"amount")));
    txtBankNo->setText(check.text(u"glacct"));
    bankFields()->numberLeft();
}

// Offers the customer's check payments and deposits that no bounce names yet, the newest first. An
// empty checkNo lists them all, otherwise only those with that number. nullopt covers a closed
// lookup, an empty pick and an error, which has been shown by then.
std::optional<QString> ar_frmBounce::pickCheck(const QString& checkNo) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a check");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("arpayheader");
    d.argExtendedWhere =
        QStringLiteral(" and custno = ? and (type='PAY' or type='PRE') and paytype='CHECK' ") +
        kNotBounced;
    d.argExtendedParams = {txtCustNo->text()};
    if (!checkNo.isEmpty()) {
        // The condition and its value are added together and after the customer's, because the
        // parameters are matched to the placeholders by position.
        d.argExtendedWhere += QStringLiteral(" and cardno = ? ");
        d.argExtendedParams.append(checkNo);
    }
    d.argOrderBy = QStringLiteral("order by transnum");
    d.argAscDes = QStringLiteral("DESC");
    d.argUniqueField = QStringLiteral("transnum");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    // The positions set to 1 above count within this list, so transnum has to stay first. Titles,
    // widths and alignments follow the same five columns, with the date type on the second and the
    // amount type on the fifth.
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("transnum,paymentdate,paytype,cardno,amount");
    d.argSearchableCol = QStringLiteral("|1|3|4|5|");
    d.argFieldTitle = QStringLiteral("Reg. #|Pay. Date|Pay Type|Check No.|Amount");
    d.argFieldWidth = QStringLiteral("10,11,12,12,14");
    d.argFieldAlign = QStringLiteral("0,0,0,0,1");
    d.argFieldColor = QStringLiteral(",,2,1,3,");
    d.argColDataType = QStringLiteral(",d,,,c");
    try {
        const auto pick = desk::pickFromLookup(this, d, {.newestOnTop = true});
        if (pick && !pick->isEmpty())
            return pick;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    return std::nullopt;
}

// Picks from all the customer's open checks, whatever number is in the box, and then takes the
// same path as a typed number.
void ar_frmBounce::btnSelectCheck_Click() {
    if (txtCustNo->text().isEmpty()) {
        info(QStringLiteral("Select a Customer first!"));
        if (txtCustNo->isEnabled())
            txtCustNo->setFocus();
        return;
    }
    const std::optional<QString> pick = pickCheck(QString());
    // Closing the lookup without a choice changes nothing in the form.
    if (!pick)
        return;
    // The register number has to be in place before the search, which would otherwise go by
    // whatever check number the box still holds.
    txtSourceTransnum->setText(*pick);
    if (findSourceCheck()) {
        // If the check box still has the focus, moving on queues its leave work, and a number
        // differing from m_lastCheck would drop the payment just picked. The fee comes next
        // because the check has already supplied the amount and the bank.
        m_lastCheck = txtCardNo->text();
        txtBounceFee->setFocus();
    } else if (txtCardNo->isEnabled()) {
        txtCardNo->setFocus();
    }
}
