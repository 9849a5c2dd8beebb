/*
 * Enters, shows, edits and voids a transfer between two bank accounts, kept as one gljournal
 * record of type TRANSFER and two gljournaldetail lines that carry the same amount. The
 * constructor hands DocumentForm a descriptor and builds the page; the overrides below then supply
 * the record's own steps. Loading goes through findRecord and fillFields, while saving goes
 * through checkFields, the write methods and postDocument. The hidden txtAutoNo boxes carry each
 * stored line's autonum from loading to saving. A transfer with a reconciled line may be neither
 * edited nor voided, and both refusals rest on clearedBy.
 */
#include "desktop/ba/ba_frmFundTransfer.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/KeyEntry.h"
#include "desktop/NumberBoxes.h"
#include "desktop/PaymentAmounts.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

constexpr int kPageHeight = 2820;
// Written by writeFields and used as the filter of findRecord and of the descriptor's kind
// condition, so a transfer saved under another value would not be found again. The list definition
// and the browse condition spell the same word inside their SQL text and must change along with
// it.
const QString kTransfer = QStringLiteral("TRANSFER");

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// The focus moves only after the message is closed, and a disabled box is passed over, as it
// cannot take the focus.
void warning(const QString& text, QWidget* focus, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, parent);
    if (focus && focus->isEnabled())
        focus->setFocus();
}

// The text goes straight into the date box, so its format has to stay one that postingDate() can
// parse.
QString today() {
    return Module1::formatDateText(QDate::currentDate());
}

// The selected fields, titles, widths and data types are matched by position: the third entry of
// each belongs to postingamount, with the title Amount, width 10 and type c. A column added or
// moved in one list has to be added or moved in the others.
lookup::LookupDefinition transferList() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select Registered Transfer");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("gljournal");
    d.argExtendedWhere = QStringLiteral(" and type='TRANSFER' ");
    d.argOrderBy = QStringLiteral("order by entryno");
    d.argAscDes = QStringLiteral("DESC");
    d.argUniqueField = QStringLiteral("entryno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField =
        QStringLiteral("entryno,postingdate,postingamount,postingcomment");
    d.argSearchableCol = QStringLiteral("|1|4|");
    d.argFieldTitle = QStringLiteral("Reg. #|Transfer Date|Amount|Memo  ");
    d.argFieldWidth = QStringLiteral("8,9,10,30");
    d.argFieldAlign = QStringLiteral("0,0,0,0");
    d.argFieldColor = QStringLiteral(",,,2,,,");
    d.argColDataType = QStringLiteral(",d,c,,");
    return d;
}

}  // namespace

DocumentFormDescriptor ba_frmFundTransfer::makeDescriptor() {
    DocumentFormDescriptor d;
    d.formName = QStringLiteral("ba_frmFundTransfer");
    d.caption = QStringLiteral(" Fund Transfer Entry");
    d.table = QStringLiteral("gljournal");
    d.keyField = QStringLiteral("entryno");
    d.keyLabel = QStringLiteral("Fund Transfer No. :");
    d.keyLabelWidth = 1800;
    d.rightId = 41;
    d.numberSource = QStringLiteral("no_transfer");
    d.lockKeyCaption = QStringLiteral("Fund Transfer No.");
    d.lockFormCaption = QStringLiteral("Fund Transfer Entry");
    d.requiredKeyLabel = QStringLiteral("Fund Transfer No");
    d.notFoundText = QStringLiteral("Transfer Register # : ");
    d.browseKeys = {QStringLiteral("Reg. No [Fund Transfer No.]")};
    d.nameField = QStringLiteral("entryno");
    d.nameBox = QStringLiteral("txtTransnum");
    // The journal holds other entries (opening balances, reconciliations) under other types.
    d.kindCondition = QStringLiteral("type = ?");
    d.kindValues = {kTransfer};
    d.browseCondition = QStringLiteral(" and type='TRANSFER' ");
    d.callerContexts = {};
    d.singlePage = true;
    d.customerPanel = false;
    d.reachesLedger = true;
    // An empty number is the form's refusal, a number on file the posting's.
    d.keyCheckedBeforeSave = false;
    d.voidQuestion = QStringLiteral("Void current Transfer ?");
    d.voidQuestionTitle = QStringLiteral("Confirm Delete");
    // Copied from the lock captions set above, so these two lines must stay below those
    // assignments; otherwise the void would get empty captions.
    d.voidLockKeyCaption = d.lockKeyCaption;
    d.voidLockFormCaption = d.lockFormCaption;
    d.voidMemoCancelVoids = true;
    d.listDefinition = transferList();
    // Built as a second, separate definition, so that clearing its condition leaves the type
    // filter of listDefinition in place.
    d.nearList = transferList();
    d.nearList.argExtendedWhere.clear();
    return d;
}

ba_frmFundTransfer::ba_frmFundTransfer(QWidget* parent) : DocumentForm(makeDescriptor(), parent) {
    setObjectName(QStringLiteral("ba_frmFundTransfer"));
    // The number entry names the number as its box does; a transfer gone meanwhile is named
    // by its register.
    if (const keyentry::Member* entry = keyentry::member(descriptor().formName)) {
        // The registered entry is reached through a pointer to const, so a copy is changed and
        // registered again; its other settings carry over as they are.
        keyentry::Member m = *entry;
        m.messageLabel = QStringLiteral("Fund Transfer No. : ");
        keyentry::addMember(m);
    }
    btnList->setText(QStringLiteral(" &List Fund Transfers .."));
    btnDelete->setText(QStringLiteral("&Void"));
    removeCommand(btnPrint);
    for (const char* entry : {"  Payment History", "  [ F6 ]   Stock Status",
                              "  [ F5 ]   Sales History", "  [ F7 ]   Item Picture"})
        addMenuCommand(QString(), QString::fromLatin1(entry));

    QWidget* p = bkFrame1;
    // Labels sit 30 units lower and are 30 units shorter than the boxes of the same row, so both
    // end at the same height: for a row at 150, label and box both end at 465.
    auto label = [p](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, p);
        l->setGeometry(twips(left, top + 30, width, 285));
        return l;
    };
    auto box = [p](const char* name, int left, int top, int width, int maxLength) {
        auto* b = new QLineEdit(p);
        b->setObjectName(QString::fromLatin1(name));
        // A maxLength of 0 means no limit of the form's own; passing it on to setMaxLength would
        // leave a box that accepts no text.
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        b->setGeometry(twips(left, top, width, 315));
        return b;
    };
    auto button = [p](const char* name, const QString& text, int left, int top, int width) {
        auto* b = new QPushButton(text, p);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog an auto-default button can be pressed by Enter typed in a box; switching
        // this off keeps Enter from opening a calendar or a bank list.
        b->setAutoDefault(false);
        b->setGeometry(twips(left, top, width, 315));
        return b;
    };
    // Rows start at 150 and are 480 apart, with 120 more before the accounts and another 120
    // before the memo. The from row is thus at 150 + 960 + 120 = 1230, the to row at 1710 and the
    // memo at 2310. The memo box ends at 2625, within the page height of 2820; a further row needs
    // a larger kPageHeight.
    constexpr int kLabel = 120, kBox = 2100, kRow = 480, kTop = 150;
    label(QStringLiteral("Transfer Date :"), kLabel, kTop, 1900);
    txtPostingDate = box("txtPostingDate", kBox, kTop, 1300, 11);
    btnCal = button("btnCal", QStringLiteral("..."), kBox + 1320, kTop, 330);
    connect(btnCal, &QPushButton::clicked, this, &ba_frmFundTransfer::btnCal_Click);
    label(QStringLiteral("Transfer Amount :"), kLabel, kTop + kRow, 1900);
    txtAmount = box("txtAmount", kBox, kTop + kRow, 1650, 15);
    txtAmount->setAlignment(Qt::AlignRight);
    desk::markNumberBox(txtAmount, desk::NumberKind::Amount, desk::NumberFlag::Cents);

    // Builds one account row and returns its four widgets through the reference parameters: the
    // number and name boxes go into the form's members, the buttons into locals for BankFields.
    // Both buttons of a row get the same object name, so a lookup by name cannot tell them apart;
    // use the pointers.
    auto accountRow = [&](int top, const QString& caption, const char* number, const char* name,
                          const char* buttons, QLineEdit*& numberBox, QLineEdit*& nameBox,
                          QPushButton*& byNumber, QPushButton*& byName) {
        label(caption, kLabel, top, 1900);
        numberBox = box(number, kBox, top, 1320, 0);
        byNumber = button(buttons, QStringLiteral("..."), kBox + 1340, top, 330);
        label(QStringLiteral("Bank Name :"), 3840, top, 1240);
        nameBox = box(name, 5100, top, 3480, 0);
        byName = button(buttons, QStringLiteral("..."), 8600, top, 330);
    };
    QPushButton *fromByNumber, *fromByName, *toByNumber, *toByName;
    accountRow(kTop + 2 * kRow + 120, QStringLiteral("From Bank Acct. No.:"), "txtAcctNo",
               "txtAcctName", "btnbrowseAcct", txtAcctNo, txtAcctName, fromByNumber, fromByName);
    accountRow(kTop + 3 * kRow + 120, QStringLiteral("To Bank Acct. No :"), "txtAcctToNo",
               "txtAcctToName", "btnbrowseToAcct", txtAcctToNo, txtAcctToName, toByNumber,
               toByName);
    label(QStringLiteral("Memo :"), kLabel, kTop + 4 * kRow + 240, 1900);
    txtMemo = box("txtMemo", kBox, kTop + 4 * kRow + 240, 6890, 50);
    // These boxes are never shown. They hold the autonum of the from line and of the to line,
    // which fillFields loads and writeDetail puts back into the detail rows.
    txtAutoNo1 = box("txtAutoNo1", 0, 0, 100, 0);
    txtAutoNo2 = box("txtAutoNo2", 0, 0, 100, 0);
    txtAutoNo1->hide();
    txtAutoNo2->hide();

    // Passed as a callable rather than a value, because the mode changes during the form's life
    // and has to be read at the moment of use.
    auto editing = [this] { return mode() != View; };
    m_from = new BankFields(this, {txtAcctNo, txtAcctName, fromByNumber, fromByName}, editing);
    m_to = new BankFields(this, {txtAcctToNo, txtAcctToName, toByNumber, toByName}, editing);
    m_from->setPickFocus(txtAcctToNo);
    m_to->setPickFocus(txtMemo);
    // Each leave reads the account again, so a name typed over is put right.
    BankFields::LeaveRules rules;
    rules.recheckUnchangedName = true;
    rules.strictEntry = true;
    for (BankFields* pair : {m_from, m_to})
        pair->setLeaveRules(rules);

    // The tab order of the entry: date, calendar, amount, each account box and its button.
    QWidget* order[] = {txtPostingDate, btnCal,        txtAmount,  txtAcctNo,
                        fromByNumber,   txtAcctName,   fromByName, txtAcctToNo,
                        toByNumber,     txtAcctToName, toByName,   txtMemo};
    // Each call links one widget to the one before it, so the loop starts at the second entry and
    // the array order is the tab order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Only these two boxes have their leaving handled in eventFilter; the account boxes get their
    // leave rules through BankFields.
    for (QLineEdit* b : {txtPostingDate, txtAmount})
        b->installEventFilter(this);

    finishDocument(kPageHeight);
}

// --- the record -------------------------------------------------------------------------------

FieldList ba_frmFundTransfer::recordLayout() const {
    return forms::transferHeaderFields();
}

FieldList ba_frmFundTransfer::detailLayout() const {
    return forms::transferLineFields();
}

// The type is part of the condition because the journal also holds other kinds of entries; the
// number of one of those yields no record here.
Recordset ba_frmFundTransfer::findRecord(const QString& key) {
    return desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM gljournal WHERE entryno = ? AND type = ?"), {key, kTransfer});
}

// Shows the header from the given row, then reads the two account lines by the number in txtUid,
// which must therefore already hold this transfer's key. Null amounts and dates are shown as empty
// boxes, not as zero or a made-up date.
void ba_frmFundTransfer::fillFields(const Recordset& row) {
    txtAmount->setText(
        row.isNull(u"postingamount") ? QString() : payamounts::text(row.money(u"postingamount")));
    txtPostingDate->setText(
        row.isNull(u"postingdate") ? QString() : Module1::formatDateText(row.date(u"postingdate")));
    txtMemo->setText(Module1::nullToEmpty(row.value(u"postingcomment")));
    try {
        Recordset lines = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT glacct, description, autonum FROM gljournaldetail WHERE "
                           "entryno = ? ORDER BY autonum"),
            {txtUid->text()});
        // The sides are filled in autonum order: the line with the lowest autonum is taken as the
        // from account, the next as the to account. Nothing in the line's debit or credit is
        // consulted, so writeDetail has to keep adding the from line first.
        QLineEdit* sides[2][3] = {{txtAcctNo, txtAcctName, txtAutoNo1},
                                  {txtAcctToNo, txtAcctToName, txtAutoNo2}};
        for (auto& side : sides) {
            // Ends the filling when the query gave no such field or the lines run out. With a
            // single stored line only the from boxes are set, and the to boxes keep what they
            // held.
            if (!lines.hasField(u"autonum") || lines.eof())
                break;
            side[0]->setText(Module1::nullToEmpty(lines.value(u"glacct")));
            side[1]->setText(Module1::nullToEmpty(lines.value(u"description")));
            side[2]->setText(Module1::nullToEmpty(lines.value(u"autonum")));
            lines.moveNext();
        }
    } catch (const std::exception& e) {
        // A failed read of the lines is reported, but the header fields set above stay on the
        // screen.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The two hidden autonum boxes are cleared too; left filled, they would give a new transfer's
// lines the numbers of the one shown before.
void ba_frmFundTransfer::clearFields() {
    for (QLineEdit* b : {txtPostingDate, txtAmount, txtMemo, txtAcctNo, txtAcctName, txtAcctToNo,
                         txtAcctToName, txtAutoNo1, txtAutoNo2})
        b->clear();
}

// Accepts only the full form: 03/15/1997 parses, while 03/15/97 or an empty box gives an invalid
// date. checkFields tests this before the date is written to header and lines.
QDate ba_frmFundTransfer::postingDate() const {
    return QDate::fromString(txtPostingDate->text(), QStringLiteral("MM/dd/yyyy"));
}

void ba_frmFundTransfer::writeRecord(Recordset& rs) {
    // The posting writes the transfer's number into the entry.
    rs.addNew();
    writeFields(rs);
    rs.update();
}

// Sets the header values only, without adding or updating the record; writeRecord wraps it in
// addNew and update for a new entry. The input date, time and user are set afresh on each call, so
// they tell of the latest write.
void ba_frmFundTransfer::writeFields(Recordset& rs) {
    const QTime now = QTime::currentTime();
    rs.setValue(u"postingdate", postingDate());
    rs.setValue(u"postingamount", desk::storedMoney(txtAmount).toDouble());
    rs.setValue(u"postingcomment", txtMemo->text());
    rs.setValue(u"type", kTransfer);
    rs.setValue(u"inputdate", QDate::currentDate());
    // Rebuilt from its parts to drop the milliseconds: 14:05:09.734 is stored as 14:05:09.
    rs.setValue(u"inputtime", QTime(now.hour(), now.minute(), now.second()));
    rs.setValue(u"userid", desk::gUserId);
}

// Writes both sides of the transfer from the boxes. For an amount of 250.00 the from line gets
// debit 0 and credit 250, the to line debit 250 and credit 0, so the entry balances. Date and memo
// are repeated on both lines and match the header, since they come from the same boxes.
void ba_frmFundTransfer::writeDetail(Recordset& detail) {
    const double amount = desk::storedMoney(txtAmount).toDouble();
    struct Side {
        QLineEdit *number, *name, *autonum;
        double debit, credit;
    };
    // The money leaves the from account (credit) and reaches the to account (debit).
    const Side sides[] = {{txtAcctNo, txtAcctName, txtAutoNo1, 0.0, amount},
                          {txtAcctToNo, txtAcctToName, txtAutoNo2, amount, 0.0}};
    for (const Side& s : sides) {
        detail.addNew();
        detail.setValue(u"entryno", txtUid->text());
        detail.setValue(u"glacct", s.number->text());
        detail.setValue(u"Description", s.name->text());
        detail.setValue(u"debit", s.debit);
        detail.setValue(u"credit", s.credit);
        detail.setValue(u"postingdate", postingDate());
        detail.setValue(u"postingcomment", txtMemo->text());
        // Holds the stored line's number when fillFields loaded one; after clearFields it is empty
        // text.
        detail.setValue(u"autonum", s.autonum->text());
        detail.update();
    }
}

QString ba_frmFundTransfer::postDocument(QString& key, int mode, const Recordset& header,
                                         const Recordset& detail, int) {
    return desk::gServer->Update_Transfer(key, mode, header, detail);
}

// Stops at the first failure, shows one message and puts the focus on the box concerned. The order
// is number, from account, to account, date, amount, so with both the date and the amount missing
// only the date is reported.
bool ba_frmFundTransfer::checkFields() {
    if (txtUid->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Must have Fund Transfer No !"), txtUid, this);
        return false;
    }
    for (QLineEdit* number : {txtAcctNo, txtAcctToNo}) {
        if (number->text().trimmed().isEmpty()) {
            warning(QStringLiteral("Must have G/L Bank Account No !"), number, this);
            return false;
        }
    }
    if (!postingDate().isValid()) {
        warning(QStringLiteral("Date format or date invalid! Date format should be MM/DD/YY or "
                               "MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"),
                txtPostingDate, this);
        return false;
    }
    if (txtAmount->text().trimmed().isEmpty()) {
        warning(QStringLiteral("Must have a transfer amount!"), txtAmount, this);
        return false;
    }
    return true;
}

// --- edit and void ----------------------------------------------------------------------------

std::optional<QString> ba_frmFundTransfer::clearedBy(const QString& key) {
    const Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT btransnum, autonum FROM gljournaldetail WHERE entryno = ? AND "
                       "bposted = ? ORDER BY autonum"),
        {key, 1});
    // A failed query guards the change: it is no "none".
    if (!r.hasField(u"btransnum"))
        throw std::runtime_error("The reconciled lines of the transfer cannot be read.");
    if (r.eof())
        return std::nullopt;
    return Module1::nullToEmpty(r.value(u"btransnum"));
}

// True refuses the edit. Only a completed query without a reconciled line returns false; the
// message and the caught error both run on to the final return, so a transfer whose state cannot
// be read stays closed to editing.
bool ba_frmFundTransfer::refuseEditAtOnce(const QString& key) {
    try {
        const std::optional<QString> cleared = clearedBy(key);
        if (!cleared)
            return false;
        Dialogs::message(QStringLiteral("This transaction has been reconciled already! Bank Rec. "
                                        "REF # : %1 , This transaction cannot be edited!")
                             .arg(*cleared),
                         title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
    return true;
}

// Follows the same rule as refuseEditAtOnce: one reconciled line is enough to refuse, and an error
// while checking refuses as well.
bool ba_frmFundTransfer::refuseVoid(const QString& key) {
    try {
        if (!clearedBy(key))
            return false;
        Dialogs::message(QStringLiteral("There's a transaction associated with this Transfer No. "
                                        "Transaction # : %1 , This transfer cannot be voided!")
                             .arg(key),
                         title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
    return true;
}

QString ba_frmFundTransfer::postVoid(const QString& key, const QString& memo) {
    return desk::gServer->Update_TransferVoid(key, memo, desk::gUserId);
}

QWidget* ba_frmFundTransfer::firstField() const {
    return txtPostingDate;
}

QWidget* ba_frmFundTransfer::editFocus() const {
    return txtPostingDate;
}

void ba_frmFundTransfer::setDefaults() {
    txtPostingDate->setText(today());
}

// --- the date and the amount ------------------------------------------------------------------

void ba_frmFundTransfer::txtPostingDate_LostFocus() {
    if (mode() == View)
        return;
    if (txtPostingDate->text().trimmed().isEmpty() ||
        !Module1::validateDateField(txtPostingDate, 0))
        txtPostingDate->setText(today());
}

// A box of blanks becomes empty, and a readable amount is rewritten in the format fillFields uses,
// so typed and loaded amounts look alike.
void ba_frmFundTransfer::txtAmount_LostFocus() {
    if (mode() == View)
        return;
    // A text that is no amount stays as it stands, for the save to refuse.
    if (txtAmount->text().trimmed().isEmpty())
        txtAmount->clear();
    else if (const std::optional<Money> amount = desk::moneyIn(txtAmount))
        txtAmount->setText(payamounts::text(*amount));
}

void ba_frmFundTransfer::btnCal_Click() {
    if (mode() == View)
        return;
    // The date box gets the focus before the calendar opens, so the focus is there and not on the
    // button when the calendar closes.
    txtPostingDate->setFocus();
    mm_frmcal calendar(this);
    calendar.getCntr(txtPostingDate, 0, 0);
    Dialogs::execDialog(calendar);
}

// Runs the leave handlers of the date and amount boxes and opens the calendar on F2 in the date
// box. Focus events are passed on to the base class, because the line edit has to see them as
// well.
bool ba_frmFundTransfer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPostingDate || watched == txtAmount) {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup, such as the box's context menu, is
            // not leaving the field. Without this test a half-typed date would be replaced by
            // today's when the calendar window comes up.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                if (watched == txtPostingDate)
                    txtPostingDate_LostFocus();
                else
                    txtAmount_LostFocus();
            }
        } else if (watched == txtPostingDate && event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && mode() != View) {
            btnCal_Click();
            // Marks the key as handled, so F2 reaches neither the box nor the base class. In View
            // mode the condition fails and the key takes its usual way.
            return true;
        }
    }
    return DocumentForm::eventFilter(watched, event);
}
