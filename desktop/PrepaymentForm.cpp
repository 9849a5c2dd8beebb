/*
 * Runs the entry form for deposits and prepayments of customers and vendors on top of CashForm.
 * The side chosen at construction selects a table of texts and names, from which the descriptor
 * for the base, the order lookup and the apply screen are set up. The base calls the overrides
 * here to fill, check, post and void a record, and these add the source order and the unapplied
 * amount. Editing holds two locks, the deposit's and that of the order it was loaded with; the
 * order's is taken in refuseEdit and given back in releaseOtherLocks or recordSaved. The apply
 * panel belongs to a stored deposit and is hidden during entry.
 */
#include "desktop/PrepaymentForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentFormDescriptor.h"
#include "desktop/DocumentLookups.h"
#include "desktop/LookupDispatch.h"
#include "desktop/LookupPick.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/Screens.h"
#include "desktop/ar/CustomerFields.h"
#include "server/CashPosting.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

// Height in twips allowed for the order row; the apply panel starts this much plus 120 below the
// row's top.
constexpr int kRow = 420;

using WindowPlacement::twips;

// The texts and values by which the two sides differ.
struct SideValues {
    // kCustomer and kVendor fill these fields by position, and apart from rightId they have the
    // same type, so a line added or moved in one place alone still compiles but shifts the texts
    // after it.
    const char* formName;
    const char* caption;
    int rightId;
    const char* numberSource;
    const char* headerTable;
    const char* lineTable;
    const char* lockTable;
    // Used for both locks: the descriptor takes it for the deposit, and lockOrder passes it on
    // when the source order is locked.
    const char* lockFormCaption;
    const char* voidQuestion;
    // Goes into SQL text by name, as a table name cannot be bound as a parameter. It must
    // therefore stay a constant and not come from input.
    const char* orderTable;
    const char* orderWord;     // "Sales Order No." / "Purchase Order No."
    const char* orderLabel;    // the box's label
    const char* orderHint;     // the hint beside it in add mode
    const char* orderHeading;  // the lookup's heading lead
    const char* orderTitles;   // the lookup's column titles
    const char* orderFields;   // the lookup's columns
    const char* partyTitle;    // "Cust." / "Vend."
    const char* partyName;     // "Customer" / "Vendor" in the applied list
    const char* orderColumn;   // "S/O No." / "P/O No."
    // The key under which btnApplyPayment_Click finds an open apply screen or shows a new one.
    const char* applyScreen;
};

const SideValues kCustomer = {
    "ar_frmprePay",
    " Customer Deposit / Prepayment Entry",
    16,
    "no_prepayment",
    "arpayheader",
    "arpay",
    "arpay",
    "Customer Deposit/Prepayment Entry",
    "Void current Customer Deposit/Preayment ?",
    "so",
    "Sales Order No.",
    "Sales Order No. :",
    "<-- Select the Source Sales Order No. for this deposit / prepayment if applicable",
    "Select a Sales Order ",
    "S/O No.|Status|Order Date|Ship Date|Cancel Date|Order Total|Customer No.|Name|Cust. P.O  ",
    "invno,ordstatus,invdate,orddate,canceldate,total,custno,badressname,custpo",
    "Cust.",
    "Customer",
    "S/O No.",
    "ar_frmprepayapply",
};

// The vendor's order list has eight columns against the customer's nine, as it has no custpo.
// btnbrowseSo_Click chooses widths, alignments and types by side to match these counts. The
// vendor's number and name also come from columns called custno and badressname.
const SideValues kVendor = {
    "ap_frmprePay",
    " Vendor Deposit / Prepayment Entry",
    38,
    "no_apprepayment",
    "apcheck",
    "appay",
    "appay",
    "Vendor Deposit/Prepayment Entry",
    "Void current Vendor Deposit/Preayment ?",
    "po",
    "Purchase Order No.",
    "P/O No. :",
    "<-- Select the Source Purchase Order No. for this deposit / prepay if applicable",
    "Select a Purchase Order ",
    "P/O No.|Status|Order Date|Require By|Cancel Date|Order Total|Vendor No.|Name  ",
    "invno,ordstatus,invdate,orddate,canceldate,total,custno,badressname",
    "Vend.",
    "Vendor",
    "P/O No.",
    "ap_frmprepayapply",
};

const SideValues& valuesOf(PrepaymentForm::Side side) {
    return side == PrepaymentForm::Side::Vendor ? kVendor : kCustomer;
}

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

// Starts from the base's register lookup, narrowed to type 'PRE', and replaces its columns. The
// lists below describe nine columns by position, so they have to change together.
lookup::LookupDefinition depositList(const SideValues& v, const QString& heading) {
    lookup::LookupDefinition d = CashForm::registerLookup(
        latin(v.headerTable), heading, QStringLiteral(" and type='PRE' "), QString());
    d.argSelectedField = d.argDisplayingField = QStringLiteral(
        "transnum,paymentdate,custno,custname,paytype,cardno,amount,unappliedamount,sono");
    // %1 stands twice and is filled with the same word: the vendor side reads "Vend. No.|Vend.
    // Name" and ends in "P/O No.".
    d.argFieldTitle = QStringLiteral(
                          "Reg. #|Pay. Date|%1 No.|%1 Name|Pay Type|Ref. No.|Total "
                          "$|Unapplied|%2")
                          .arg(latin(v.partyTitle), latin(v.orderColumn));
    d.argFieldWidth = QStringLiteral("8,8,8,10,8,8,7,7,9");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,1,1,0");
    d.argFieldColor = QStringLiteral(",,,2,,1,3,");
    d.argColDataType = QStringLiteral(",d,,,,,c,c,");
    // Names columns by number, counted from 1: the payment date (2) and the two amounts (7 and 8)
    // are left out.
    d.argSearchableCol = QStringLiteral("|1|3|4|5|6|9|");
    return d;
}

}  // namespace

// Called in the initializer list, before the CashForm base exists, so it may use its argument and
// the constants above but no member of the form.
CashFormDescriptor PrepaymentForm::makeDescriptor(Side side) {
    const SideValues& v = valuesOf(side);
    const bool vendor = side == Side::Vendor;
    CashFormDescriptor d;
    d.formName = latin(v.formName);
    d.caption = latin(v.caption);
    d.keyLabel = QStringLiteral("Register No. :");
    d.rightId = v.rightId;
    d.numberSource = latin(v.numberSource);
    d.headerTable = latin(v.headerTable);
    d.lineTable = latin(v.lineTable);
    d.lockTable = latin(v.lockTable);
    d.lockKeyCaption = QStringLiteral("Register No.");
    d.lockFormCaption = latin(v.lockFormCaption);
    d.notFoundText = QStringLiteral("Prepayment/Deposit Register # : ");
    d.numberEntryLabel = QStringLiteral("Deposit/Prepay Register No. : ");
    // The same kind that depositList filters on; if the two differed, the list would not show the
    // deposits entered here.
    d.documentKind = QStringLiteral("PRE");
    d.reachesLedger = true;
    d.voidQuestion = latin(v.voidQuestion);
    // The order matters: referenceLeft takes index 2 for a credit card, so a type inserted before
    // it would move the masking to another entry.
    d.payTypes = {QStringLiteral("CHECK"), QStringLiteral("CASH"), QStringLiteral("CREDIT CARD"),
                  QStringLiteral("OTHER")};
    const QString party = vendor ? QStringLiteral("Vend.") : QStringLiteral("Cust.");
    const QString word = vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer");
    d.browseKeys = {QStringLiteral("Reg. No [Payment Register No.]"),
                    party + QStringLiteral(" No [") + word + QStringLiteral(" No]"),
                    party + QStringLiteral(" Name [") + word + QStringLiteral(" Name]")};
    // recordSaved compares the link topic with these names and does not show the saved deposit
    // again when one of them opened the form.
    d.callerContexts = {QString::fromLatin1(vendor ? "PURCHASEORDER" : docform::kSalesOrder)};
    d.listDefinition = depositList(v, QStringLiteral("Select Registered Deposit/Prepayment"));
    d.nearList = depositList(v, QStringLiteral("Select a Deposit/Prepayment"));
    // Unlike the list above, column 6, the reference number, is not searchable here.
    d.nearList.argSearchableCol = QStringLiteral("|1|3|4|5|9|");
    d.applicationGrid = false;
    // A deposit is stored without application lines, and postPayment ignores the line records it
    // is handed.
    d.linesRequired = false;
    d.checkNumberWarning = false;
    d.gridHeightTwips = 400;
    // The customer side is finished inside this block; the settings after it are made for vendors
    // alone, and the customer's descriptor keeps its defaults for them.
    if (!vendor) {
        // The customer's receipts of every kind; a deposit in a reconciled bank deposit is held.
        d.historyKinds = QStringLiteral("(1 = 1)");
        d.depositedText =
            QStringLiteral("This transaction has been deposited already! Bank Deposit REF. # : ");
        return d;
    }
    // Only the vendor's own checks: the register also holds the customers' refund checks.
    d.historyKinds = QStringLiteral("(type='PAY' or type='PRE')");
    d.headerWithBank = true;
    d.vendors = true;
    d.vendorCheckMemo = false;
    d.bankDepositCheck = false;
    d.reconciledCheck = true;
    d.companyCards = true;
    d.cardDefaultBankTable = QStringLiteral("apcheckdefault");
    d.bankFields = true;
    d.bankNumberBox = QStringLiteral("txtAcctNo");
    d.bankNameBox = QStringLiteral("txtAcctName");
    d.bankButtons = QStringLiteral("btnbrowseAcct");
    d.bankCheckNumberAlways = true;
    d.bankRequired = false;
    d.payTypeDefaultBankTable = QStringLiteral("apcheckdefault");
    d.printsChecks = true;
    return d;
}

// The order row is placed where the base would have its application grid, which the descriptor
// switches off. The controls added here come after the base's own, which already exist at this
// point.
PrepaymentForm::PrepaymentForm(Side side, QWidget* parent)
    : CashForm(makeDescriptor(side), parent), m_side(side) {
    const SideValues& v = valuesOf(side);
    const int top = gridTopTwips();
    addLabel(QStringLiteral("lblSoNo"), latin(v.orderLabel), 120, top, 1560);
    txtSoNo = addBox(QStringLiteral("txtSoNo"), 1680, top, 1905, 10);
    btnbrowseSo = new QPushButton(QStringLiteral("..."), bkFrame);
    btnbrowseSo->setObjectName(QStringLiteral("btnbrowseSo"));
    btnbrowseSo->setAutoDefault(false);
    // The click itself does not take the focus out of the order box, so it does not end editing
    // there before the lookup opens.
    btnbrowseSo->setFocusPolicy(Qt::NoFocus);
    btnbrowseSo->setGeometry(twips(3615, top, 330, 315));
    lblHint = addLabel(QStringLiteral("Label1(7)"), latin(v.orderHint), 4065, top - 60, 4965);
    lblHint->setWordWrap(true);
    lblHint->setGeometry(twips(4065, top - 60, 4965, 450));
    lblHint->hide();
    // This hidden box and the next keep the order and amount as loaded. An edit is posted with the
    // old values beside the new ones, and the order's lock is given back under the old number even
    // when another has been typed.
    txtOrgSono = new QLineEdit(this);
    txtOrgSono->setObjectName(QStringLiteral("txtOrgSono"));
    txtOrgSono->hide();
    txtOrgAmount = new QLineEdit(this);
    txtOrgAmount->setObjectName(QStringLiteral("txtOrgAmount"));
    txtOrgAmount->hide();

    // On the form, not the entry panel: the apply buttons act in view mode, where the panel is
    // disabled.
    applyPanel = new QFrame(this);
    applyPanel->setObjectName(QStringLiteral("applyPanel"));
    // The top is measured inside bkFrame while the panel is a child of the form, so the frame's
    // own position is added.
    applyPanel->setGeometry(twips(120, top + kRow + 120, 8610, 420).translated(bkFrame->pos()));
    auto* caption = new QLabel(QStringLiteral("Unapplied Amount :"), applyPanel);
    caption->setGeometry(twips(0, 45, 1800, 315));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblUnappliedAmount = new QLabel(QStringLiteral(".00"), applyPanel);
    lblUnappliedAmount->setObjectName(QStringLiteral("lblUnappliedAmount"));
    lblUnappliedAmount->setGeometry(twips(1860, 45, 1500, 315));
    lblUnappliedAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblUnappliedAmount->setFrameShape(QFrame::Panel);
    lblUnappliedAmount->setFrameShadow(QFrame::Sunken);
    btnApplyPayment = new QPushButton(QStringLiteral("Apply to Invoices .."), applyPanel);
    btnApplyPayment->setObjectName(QStringLiteral("btnApplyPayment"));
    btnApplyPayment->setAutoDefault(false);
    btnApplyPayment->setGeometry(twips(3600, 0, 2400, 375));
    btnViewApplied = new QPushButton(QStringLiteral("View Applied .."), applyPanel);
    btnViewApplied->setObjectName(QStringLiteral("btnViewApplied"));
    btnViewApplied->setAutoDefault(false);
    btnViewApplied->setGeometry(twips(6120, 0, 2400, 375));
    applyPanel->hide();

    txtSoNo->installEventFilter(this);
    connect(txtSoNo, &QLineEdit::editingFinished, this, &PrepaymentForm::txtSoNo_LostFocus);
    // textEdited comes from the user's typing and not from setText, so an order number filled in
    // by code keeps its case.
    connect(txtSoNo, &QLineEdit::textEdited, this, [this] { Module1::setTextCase(txtSoNo, 1); });
    connect(btnbrowseSo, &QPushButton::clicked, this, &PrepaymentForm::btnbrowseSo_Click);
    connect(btnApplyPayment, &QPushButton::clicked, this, &PrepaymentForm::btnApplyPayment_Click);
    connect(btnViewApplied, &QPushButton::clicked, this, &PrepaymentForm::btnViewApplied_Click);

    // A picked party goes on to its order.
    partyFields()->setPickHandler([this] {
        // The box is disabled outside entry, when it could not take the focus.
        if (txtSoNo->isEnabled())
            txtSoNo->setFocus();
    });
    if (vendors()) {
        // The vendor and bank boxes type ahead under the customer search setting.
        partyFields()->setTypeAheadFlag(&desk::gAutoCustSearch);
        bankFields()->setPickFocus(txtAmount);
    }
    setTabOrder(txtMemo, txtSoNo);
}

QString PrepaymentForm::orderTable() const {
    return latin(valuesOf(m_side).orderTable);
}

FieldList PrepaymentForm::recordLayout() const {
    return CashPosting::paymentHeaderRecord(vendors() ? CashPosting::HeaderLayout::VendorDeposit
                                                      : CashPosting::HeaderLayout::Deposit)
        .fields();
}

// The base goes first, because it fills txtAmount, which is copied here as the original amount and
// read again by showUnapplied.
void PrepaymentForm::fillFields(const Recordset& row) {
    CashForm::fillFields(row);
    txtSoNo->setText(row.text(u"sono"));
    txtOrgSono->setText(txtSoNo->text());
    txtOrgAmount->setText(txtAmount->text());
    showUnapplied(row);
}

// The result stays unset when there is nothing to go by, which is not the same as zero: unset
// shows the full amount, zero means the deposit is used up. A vendor deposit of 500.00 with
// applications of 120.00 shows 380.00.
void PrepaymentForm::showUnapplied(const Recordset& row) {
    std::optional<Money> unapplied;
    try {
        if (vendors()) {
            // Worked out from the application lines, whatever the header holds.
            const Recordset r = desk::gServer->Get_sqlResult(
                QStringLiteral("SELECT SUM(amount) AS sumapplied FROM appay WHERE transnum = ?"),
                {row.text(u"transnum")});
            // A result without the column is a failed read and is reported as such; without this
            // test it would pass for a deposit with no applications.
            if (!r.hasField(u"sumapplied"))
                throw std::runtime_error("the prepayment's applications could not be read");
            // SUM over no lines still returns a row, holding null, so the null test is the one
            // that finds a deposit not yet applied.
            if (!r.eof() && !r.value(u"sumapplied").isNull())
                unapplied = payamounts::valueOf(txtAmount->text()) - r.money(u"sumapplied");
        } else if (!row.value(u"unappliedamount").isNull()) {
            // The customer side trusts the header's stored figure and makes no query.
            unapplied = row.money(u"unappliedamount");
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Nothing stored or applied yet: the whole amount.
    lblUnappliedAmount->setText(unapplied ? payamounts::text(*unapplied) : txtAmount->text());
    // Switched off when nothing is left. A negative remainder keeps the button on, but
    // btnApplyPayment_Click returns for anything not above zero.
    btnApplyPayment->setEnabled(!unapplied || !unapplied->isZero());
    btnViewApplied->setEnabled(true);
    applyPanel->show();
}

// The original order has to go as well: releaseOtherLocks and recordSaved take a number left in
// that box for a lock to give back.
void PrepaymentForm::clearFields() {
    CashForm::clearFields();
    for (QLineEdit* b : {txtSoNo, txtOrgSono, txtOrgAmount})
        b->clear();
    lblHint->hide();
    applyPanel->hide();
    lblUnappliedAmount->setText(QStringLiteral(".00"));
}

// The original order and amount are sent for an edit alone, as a new deposit has no earlier values
// to compare with or undo.
void PrepaymentForm::writeFields(Recordset& rs) {
    CashForm::writeFields(rs);
    rs.setValue(u"sono", txtSoNo->text());
    if (mode() == Edit) {
        rs.setValue(u"orgsono", txtOrgSono->text());
        rs.setValue(u"orgamount", QVariant::fromValue(payamounts::valueOf(txtOrgAmount->text())));
    }
}

QString PrepaymentForm::postPayment(QString& key, int mode, const Recordset& header,
                                    const Recordset&, int) {
    // Remembered for recordSaved, which needs the mode the record was posted in to know whether an
    // order lock was held.
    m_postedMode = mode;
    return vendors() ? desk::gServer->Update_apPrePayment(key, mode, header)
                     : desk::gServer->Update_PrePayment(key, mode, header);
}

QString PrepaymentForm::voidPayment(const QString& key, const QString& memo) {
    return vendors() ? desk::gServer->Update_apPrepaymentVoid(key, memo, desk::gUserId)
                     : desk::gServer->Update_PrepaymentVoid(key, memo, desk::gUserId);
}

QString PrepaymentForm::historyTitles() const {
    return vendors()
               ? QStringLiteral("Reg. #|Pay. Date|Vend. No.|Vendor Name|Pay Type|Ref. No.|Amount")
               : CashForm::historyTitles();
}

// Callers pass 1 to take the lock and 2 to give it back. The text returned is empty on success,
// otherwise it is the reason to show.
QString PrepaymentForm::lockOrder(const QString& order, int action) {
    const SideValues& v = valuesOf(m_side);
    return desk::gServer->Sets_Lock(orderTable(), latin(v.orderWord), latin(v.lockFormCaption),
                                    order, action, desk::gWorkstation, desk::gUserId);
}

// Returns true when the edit must not start. The base's own check comes first, and a deposit
// without an order needs nothing more. At this point txtSoNo still holds the loaded order, the
// same number as txtOrgSono, which the two releasing methods use.
bool PrepaymentForm::refuseEdit(const QString& key) {
    if (CashForm::refuseEdit(key))
        return true;
    const QString order = txtSoNo->text();
    if (order.isEmpty())
        return false;
    // A refused order lock gives the deposit's lock back (the frame does it on true).
    const QString refused = lockOrder(order, 1);
    if (refused.isEmpty())
        return false;
    info(refused);
    return true;
}

// Covers an edit that ends without posting. If the deposit was loaded with order 1001 and 1002 was
// typed since, 1001 is the one to free, because the lock was taken before the change. Outside an
// edit no order is locked and the text is empty.
QString PrepaymentForm::releaseOtherLocks() {
    if (mode() != Edit || txtOrgSono->text().isEmpty())
        return {};
    return lockOrder(txtOrgSono->text(), 2);
}

// Runs after a successful posting, going by the mode kept in postPayment. When another form opened
// this one for its own deposit, the record is not shown again.
void PrepaymentForm::recordSaved() {
    // The posting gives the deposit's lock back; the order's goes back here.
    if (m_postedMode == Edit && !txtOrgSono->text().isEmpty()) {
        // The deposit is already stored here, so a lock that cannot be released is reported and
        // does not make the save look failed.
        try {
            lockOrder(txtOrgSono->text(), 2);
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        }
    }
    // Reset, so that a later call cannot take this edit for its own.
    m_postedMode = View;
    // Shown again, so the unapplied amount and the apply buttons appear.
    if (!cashDescriptor().callerContexts.contains(linkTopic()))
        showscreen(txtUid->text());
}

// The hint belongs to add mode alone. The apply panel is hidden on entry but not brought back
// here: showUnapplied does that when a stored record is filled in.
void PrepaymentForm::entryEnabled(bool editing) {
    CashForm::entryEnabled(editing);
    lblHint->setVisible(editing && mode() == Add);
    if (editing)
        applyPanel->hide();
    txtSoNo->setEnabled(editing);
    btnbrowseSo->setEnabled(editing);
}

void PrepaymentForm::newRecord() {
    CashForm::newRecord();
    lblHint->show();
}

// Starts a new deposit with the values a calling form has put into the boxes. They are read before
// doadd and put back after it, so that what add mode does to the boxes cannot lose them.
void PrepaymentForm::startForCaller() {
    const QString order = txtSoNo->text(), party = txtCustNo->text(), amount = txtAmount->text();
    doadd();
    // Add mode can be refused, and then the caller's values must not be written over a record that
    // is merely being viewed.
    if (mode() != Add)
        return;
    // An order wins over a party, since looking up the order fills in the party as well. A failure
    // in this block shows no message of its own, and the amount and the focus are still set.
    try {
        if (!order.isEmpty()) {
            txtSoNo->setText(order);
            BusyCursor busy;
            txtSoNo_LostFocus();
        } else if (!party.isEmpty()) {
            txtCustNo->setText(party);
            txtCustNo_LostFocus();
        }
    } catch (const std::exception&) {
    }
    // As the caller put it, not re-formatted.
    txtAmount->setText(amount);
    if (cmbPayType->isEnabled())
        cmbPayType->setFocus();
}

// Keeps the first and last four characters: "1234567890123456" becomes "1234xxxx3456". Masking
// that text again gives the same result, so leaving the box twice does no harm.
void PrepaymentForm::referenceLeft() {
    // A card number is masked whatever its length.
    const QString reference = txtCardNo->text();
    if (cmbPayType->currentIndex() == 2 && !reference.isEmpty())
        txtCardNo->setText(reference.left(4) + QStringLiteral("xxxx") + reference.right(4));
}

// The order box is handled here and what is not consumed goes to the base, including the focus
// event, which must still reach the box.
bool PrepaymentForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSoNo) {
        if (event->type() == QEvent::FocusIn)
            Module1::highlightField(txtSoNo);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F2 && mode() != View) {
                btnbrowseSo_Click();
                return true;
            }
            // Enter only moves the focus. The box then loses it and editingFinished runs
            // txtSoNo_LostFocus; consuming the key keeps Enter from reaching the box and emitting
            // the signal a second time.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        }
    }
    return CashForm::eventFilter(watched, event);
}

// Checks the typed order and takes its party over. Nothing happens while a lookup is open, since
// the focus is then away just for the moment, and an empty box is allowed because a deposit need
// not have an order.
void PrepaymentForm::txtSoNo_LostFocus() {
    if (desk::gSearchOpen || mode() == View)
        return;
    const QString order = txtSoNo->text();
    if (order.isEmpty())
        return;
    const SideValues& v = valuesOf(m_side);
    const QString lead = latin(v.orderWord) + QStringLiteral(": ") + order;
    // Refusing empties the box and returns to it, so an order that failed the check cannot be
    // saved with the deposit.
    auto refuse = [&](const QString& tail) {
        info(lead + tail);
        txtSoNo->clear();
        txtSoNo->setFocus();
    };
    try {
        // The table is the side's own.
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT custno, badressname FROM %1 WHERE invno = ?").arg(orderTable()),
            {order});
        // Tested before eof, so that a failed read is reported as an error and not as an order
        // that does not exist.
        if (!r.hasField(u"custno"))
            throw std::runtime_error("the order could not be read");
        if (r.eof())
            return refuse(QStringLiteral(" not found ! Check the Order No. then try again!"));
        const QString party = r.text(u"custno");
        // View mode has returned above, so this is an edit: the stored deposit keeps its party,
        // and an order of another party is refused.
        if (mode() != Add && txtCustNo->text() != party)
            return refuse(QStringLiteral(" does not belong to the selected %1!").arg(partyWord()));
        // Typed in add mode, the order's party replaces the one entered.
        txtCustNo->setText(party);
        txtCustName->setText(r.text(u"badressname"));
        partyTaken(party);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Offers the orders of the entered party, or of all parties when none is entered, in both cases
// limited to payflag 0.
void PrepaymentForm::btnbrowseSo_Click() {
    const SideValues& v = valuesOf(m_side);
    const QString party = txtCustNo->text();
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText =
            latin(v.orderHeading) + (party.isEmpty()
                                         ? QStringLiteral("(All Open Order)")
                                         : QStringLiteral("(For %1 No. : ").arg(partyWord()) +
                                               party + QStringLiteral(" )"));
        d.argSelectStr = QStringLiteral("select");
        d.argTableName = orderTable();
        if (party.isEmpty()) {
            d.argExtendedWhere = QStringLiteral(" and payflag=0 ");
        } else {
            // The party number comes from a text box, so it is bound as a parameter and not joined
            // into the condition.
            d.argExtendedWhere = QStringLiteral(" and custno = ? and payflag=0 ");
            d.argExtendedParams = {party};
        }
        d.argOrderBy = QStringLiteral("order by invno");
        d.argUniqueField = QStringLiteral("invno");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        d.argSelectedField = d.argDisplayingField = latin(v.orderFields);
        // Column 9 is the customer's purchase order number, which the vendor's list does not have.
        // The widths, alignments and types below differ by side for the same reason.
        d.argSearchableCol = vendors() ? QStringLiteral("|1|7|8|") : QStringLiteral("|1|7|8|9|");
        d.argFieldTitle = latin(v.orderTitles);
        d.argFieldWidth =
            vendors() ? QStringLiteral("9,5,9,9,9,9,9,10") : QStringLiteral("9,5,9,9,9,9,9,10,8");
        d.argFieldAlign =
            vendors() ? QStringLiteral("0,2,1,1,1,1,0,0") : QStringLiteral("0,2,1,1,1,1,0,0,0");
        d.argFieldColor = QStringLiteral("1,,2,,,3,");
        d.argFieldToConvert = QStringLiteral("|ordstatus|");
        // Pairs of stored value and shown text: status 0 reads "New" and status 1 reads "B/O".
        d.argValueToConvert = QStringLiteral("|0|New|1|B/O|");
        d.argColDataType =
            vendors() ? QStringLiteral(",,d,d,d,c,,") : QStringLiteral(",,d,d,d,c,,,");
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        if (auto* all = dlg.findChild<QPushButton*>(QStringLiteral("btnShowAll")))
            all->setEnabled(false);
        dlg.set_InitialArgument(d);
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            txtSoNo->setText(dlg.dialogText());
            // Called directly, because setText does not emit editingFinished; without it the
            // picked order would be neither checked nor followed by its party.
            txtSoNo_LostFocus();
            if (cmbPayType->isEnabled())
                cmbPayType->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Reached when the lookup was closed without a choice or failed: the user goes back to the
    // order box.
    if (txtSoNo->isEnabled())
        txtSoNo->setFocus();
}

// Opens the apply screen for the deposit shown and waits for it. The amount is read back from the
// label, so the test goes by what the user sees; with nothing left above zero the click does
// nothing.
void PrepaymentForm::btnApplyPayment_Click() {
    if (!(payamounts::valueOf(lblUnappliedAmount->text()) > Money()))
        return;
    const QString screen = latin(valuesOf(m_side).applyScreen);
    try {
        if (QWidget* open = desk::openScreen(screen); open && open->isVisible()) {
            // A disabled Exit button is the sign that the open screen is in the middle of an
            // entry. It is then left alone, as closing it would lose that work; an idle one is
            // closed and opened afresh.
            auto* exit = open->findChild<QPushButton*>(QStringLiteral("btnExit"));
            if (exit && !exit->isEnabled()) {
                info(QStringLiteral(
                    "Deposit/Prepayment Apply Entry is open already and in ADD or EDIT Mode ! "));
                return;
            }
            open->close();
        }
        QWidget* apply = desk::showScreen(screen, this);
        if (!apply)
            return;
        // The topic and the register number are handed over before Form_Activate, so the screen
        // has both when it is activated.
        apply->setProperty("LinkTopic", QStringLiteral("PREPAY"));
        if (auto* number = apply->findChild<QLineEdit*>(QStringLiteral("txtTransnum")))
            number->setText(txtUid->text());
        // Cleared before the screen runs, so that a true value afterwards comes from this run. The
        // deposit is then read again to show the new unapplied amount.
        desk::gDialogOK = false;
        if (auto* form = qobject_cast<MasterForm*>(apply))
            form->Form_Activate();
        desk::runApplicationModal(apply);
        if (desk::gDialogOK)
            showscreen(txtUid->text());
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void PrepaymentForm::btnViewApplied_Click() {
    const QString lines = latin(valuesOf(m_side).lineTable);
    try {
        // This deposit's lines alone.
        lookup::LookupDefinition d = doclookups::depositApplications(
            QStringLiteral("Applied Deposit/Prepayment Detail"), !vendors());
        // Put in front of the lookup's own condition and qualified with the side's line table,
        // "arpay.transnum = ?" for a customer. The parameter list is replaced by this one key, so
        // the whole condition may hold no other placeholder.
        d.argExtendedWhere.prepend(QStringLiteral(" and %1.transnum = ?").arg(lines));
        d.argExtendedParams = {txtUid->text()};
        d.argSearchableCol = QStringLiteral("|2|4|5|8|");
        const auto pick = desk::pickFromLookup(this, d, {.hideShowAll = true, .newestOnTop = true});
        // A pick shows the chosen register number in this form; closing the list or an empty pick
        // leaves the present deposit in view.
        if (pick && !pick->isEmpty())
            showscreen(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
