/*
 * Builds and runs the entry window of a payment document, where descriptor flags decide between
 * customers and vendors and switch on the bank boxes, the invoice grid and the extra checks. A new
 * payment is filled by newRecord and a stored one by fillFields; entryEnabled then opens or locks
 * the controls, checkFields gates the save, and writeFields and postRecord turn the boxes into
 * header and line records for postPayment. A party number goes through m_party to partyAccepted,
 * which lists the open invoices. m_partyValid and m_lastPartyNo carry that result from leaving the
 * party box to the save. Reconciliation and deposit are asked without touching anything, but the
 * ledger check belongs under the payment's lock.
 */
#include "desktop/CashForm.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "desktop/BankFields.h"
#include "desktop/CustomerMemoPopup.h"
#include "desktop/DefaultBankHint.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/DocumentPrint.h"
#include "desktop/EntryLimits.h"
#include "desktop/FieldWidths.h"
#include "desktop/KeyEntry.h"
#include "desktop/Lookup.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/PayTypeFields.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/CustomerSearch.h"
#include "server/CashPosting.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// A code box: a whole code of ten characters.
constexpr int kCodeWidth = 1905;

using WindowPlacement::pixels;

// The entry panel in twips.
constexpr int kFrameHeight = 5520;
// Step from one row of boxes to the next. The combos and small buttons are 315 high, which leaves
// 105 between two rows.
constexpr int kRow = 420;
// Top of the grid when the form has neither extra top rows nor a bank row. The memo row then
// starts at 90 + 4 * 420 = 1770, and the constructor adds one kRow here for every further row.
constexpr int kGridTop = 2250;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Gives an invalid QDate when formatDateText cannot read the text, so callers have to test
// isValid. checkFields does that before writeFields stores the same box.
QDate dateOf(const QString& text) {
    const std::optional<QString> d = Module1::formatDateText(text);
    return d ? QDate::fromString(*d, QStringLiteral("MM/dd/yyyy")) : QDate();
}

// A lookup over the company database, Show All hidden; the pick, or nothing.
std::optional<QString> pickFrom(QWidget* owner, const lookup::LookupDefinition& d) {
    return desk::pickFromLookup(owner, d, {.hideShowAll = true, .newestOnTop = true});
}

// Base definition for the lists over a payment register, newest number first. The where text is
// added to a condition that already stands, so it begins with " and "; when it holds ? marks, the
// caller must set argExtendedParams in the same order. The titles are parted by "|" and need one
// entry per column.
lookup::LookupDefinition registerList(const QString& table, const QString& heading,
                                      const QString& where, const QString& titles) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = heading;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = table;
    d.argExtendedWhere = where;
    d.argOrderBy = QStringLiteral("order by transnum");
    d.argAscDes = QStringLiteral("DESC");
    d.argUniqueField = QStringLiteral("transnum");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField =
        QStringLiteral("transnum,paymentdate,custno,custname,paytype,cardno,amount");
    d.argDisplayingField = d.argSelectedField;
    // Positions count from 1: number, party number, party name, pay type and card number can be
    // searched, while the date (2) and the amount (7) cannot.
    d.argSearchableCol = QStringLiteral("|1|3|4|5|6|");
    d.argFieldTitle = titles;
    // Widths, alignments, colours and data types are matched to the seven selected columns by
    // position. A caller that adds a column has to replace each of these lists, as
    // checkNumberWarning does for type.
    d.argFieldWidth = QStringLiteral("8,8,10,15,11,10,10");
    d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,1");
    d.argFieldColor = QStringLiteral(",,,2,,1,3,");
    // The d falls on paymentdate, the second column, and the c on amount, the seventh.
    d.argColDataType = QStringLiteral(",d,,,,,c");
    return d;
}

}  // namespace

// Turns the payment form's descriptor into the one the frame needs. It is called while the base
// class is still to be constructed, so it may work from d alone and must not touch members.
MasterFormDescriptor CashForm::frameDescriptor(const CashFormDescriptor& d) {
    // Copies only the frame's part of d; the lines below fill in what the payment forms have in
    // common.
    MasterFormDescriptor frame = d;
    frame.keyBox = QStringLiteral("txtTransnum");
    frame.menuKey = docform::menuKeyOf(frame.formName);
    // Without a menu key both stay empty; otherwise the second key would become a bare "In".
    if (!frame.menuKey.isEmpty())
        frame.menuInKey = frame.menuKey + QStringLiteral("In");
    frame.cancelQuestion = QStringLiteral("Do you want to cancel ?");
    frame.cancelClearsDialogOK = true;
    // The posting checks the number (or draws it); the box may hold "Auto No.".
    frame.keyCheckedBeforeSave = false;
    frame.fillErrorCode = 1;
    frame.keyField = QStringLiteral("transnum");
    frame.table = d.headerTable;
    // A form that locks under a table name of its own sets it in its descriptor; the others share
    // this one.
    if (frame.lockTable.isEmpty())
        frame.lockTable = QStringLiteral("arpay");
    // The kind is used in two ways: as a bound value for the ? here, and written into the text of
    // browseCondition, which has no value list beside it.
    frame.kindCondition = QStringLiteral("type = ?");
    frame.kindValues = {d.documentKind};
    frame.browseCondition = QStringLiteral(" and type='") + d.documentKind + QStringLiteral("' ");
    frame.nameField = QStringLiteral("custno");
    frame.nameBox = QStringLiteral("txtCustNo");
    frame.moreBrowseFields = {QStringLiteral("custname")};
    frame.moreBrowseBoxes = {QStringLiteral("txtCustName")};
    frame.listWidthTwips = 2200;
    frame.deleteQuestion = d.voidQuestion;
    // These must be the object names the constructor gives the party boxes when vendors is set.
    // The columns stay custno and custname, because the vendor's number and name are stored under
    // those names too.
    if (d.vendors) {
        frame.nameBox = QStringLiteral("txtVendNo");
        frame.moreBrowseBoxes = {QStringLiteral("txtVendName")};
    }
    return frame;
}

// The base is initialised before m_cash, so frameDescriptor still reads the whole descriptor
// before it is moved away. Swapping the use of the two would hand the frame an emptied one.
CashForm::CashForm(CashFormDescriptor descriptor, QWidget* parent)
    : MasterForm(frameDescriptor(descriptor), parent), m_cash(std::move(descriptor)) {
    // Copies the finished frame values back into m_cash. Later code reads keyField, table,
    // kindCondition and the lock names from m_cash and would otherwise miss what frameDescriptor
    // filled in.
    static_cast<MasterFormDescriptor&>(m_cash) = MasterForm::descriptor();
    btnList->setText(m_cash.listCaption);
    btnDelete->setText(QStringLiteral("&Void"));
    desk::limitToColumn(txtUid, m_cash.headerTable.toLatin1().constData(), "transnum");

    // A hidden carrier for the last line number in use: "00000" for a new payment, the stored
    // payment's last number after refuseEdit. postRecord hands it on as an integer.
    txtLastAutoNo = new QLineEdit(this);
    txtLastAutoNo->setObjectName(QStringLiteral("txtLastAutoNo"));
    txtLastAutoNo->hide();

    // The bank pair takes a row of its own above the memo.
    const int bankRow = m_cash.bankFields ? kRow : 0;
    const int topRows = m_cash.extraTopRows * kRow;
    const int kGridHeight = m_cash.gridHeightTwips;
    // With a bank row and no extra top rows, r3 is 1350, the bank pair goes to 1770 and the memo
    // moves down from 1770 to 2190.
    const int r0 = 90 + topRows, r1 = r0 + kRow, r2 = r1 + kRow, r3 = r2 + kRow,
              r4 = r3 + kRow + bankRow;
    const bool vendors = m_cash.vendors;
    lblCustNo = addLabel(
        QStringLiteral("lblCustNo"),
        vendors ? QStringLiteral("Vendor No. :") : QStringLiteral("Customer No. :"), 120, r0, 1560);
    // txtCustNo and txtCustName are the party's boxes on vendor forms as well; only the captions
    // and the object names differ. Code that looks a box up by name must allow for both.
    txtCustNo = addBox(vendors ? QStringLiteral("txtVendNo") : QStringLiteral("txtCustNo"), 1680,
                       r0, kCodeWidth, 10);
    addLabel(QStringLiteral("lblCustName"), QStringLiteral("Name :"), 3990, r0, 720);
    txtCustName = addBox(vendors ? QStringLiteral("txtVendName") : QStringLiteral("txtCustName"),
                         4710, r0, 2340, 35);
    for (int i = 0; i < 2; ++i) {
        btnbrowseCust[i] = new QPushButton(QStringLiteral("..."), bkFrame);
        btnbrowseCust[i]->setObjectName(
            (vendors ? QStringLiteral("btnbrowseVend(%1)") : QStringLiteral("btnbrowseCust(%1)"))
                .arg(i));
        btnbrowseCust[i]->setAutoDefault(false);
        // A click does not take the focus out of the number or name box, so the box's leave work
        // does not run before the lookup opens.
        btnbrowseCust[i]->setFocusPolicy(Qt::NoFocus);
    }
    btnbrowseCust[0]->setGeometry(twips(3615, r0, 330, 315));
    btnbrowseCust[1]->setGeometry(twips(7080, r0, 330, 315));
    btnSelectCustomer = new QPushButton(QStringLiteral("Sea&rch .."), bkFrame);
    btnSelectCustomer->setObjectName(QStringLiteral("btnSelectCustomer"));
    btnSelectCustomer->setAutoDefault(false);
    // Reached by click or its access key; Tab goes from the name on to the payment.
    btnSelectCustomer->setFocusPolicy(Qt::NoFocus);
    btnSelectCustomer->setGeometry(twips(7440, r0 - 15, 1290, 345));
    btnSelectCustomer->setVisible(!vendors);

    addLabel(QStringLiteral("lblPayType"), QStringLiteral("Payment Type :"), 120, r1, 1560);
    cmbPayType = new QComboBox(bkFrame);
    cmbPayType->setObjectName(QStringLiteral("cmbPayType"));
    cmbPayType->setGeometry(twips(1680, r1, 1800, 315));
    addLabel(QStringLiteral("lblPaySubType"), QStringLiteral("Pay. Sub Type :"), 3600, r1, 1500);
    cmbPaySubType = new QComboBox(bkFrame);
    cmbPaySubType->setObjectName(QStringLiteral("cmbPaySubType"));
    // Editable, so that setCurrentText can show a stored sub type that is not in the list. On a
    // plain combo such a text would be ignored. Ten characters at most can be typed.
    cmbPaySubType->setEditable(true);
    cmbPaySubType->lineEdit()->setMaxLength(10);
    cmbPaySubType->setGeometry(twips(5160, r1, 1335, 315));  // "DISCOVER" whole
    // The sub types are the card kinds of its list; one typed longer scrolls in the box.
    desk::fields::mark(cmbPaySubType->lineEdit(), desk::fields::Kind::Text);
    btnCreditCard = new QPushButton(QStringLiteral("Select Credit Card .."), bkFrame);
    btnCreditCard->setObjectName(QStringLiteral("btnCreditCard"));
    btnCreditCard->setAutoDefault(false);
    btnCreditCard->setGeometry(twips(6540, r1 - 15, 2190, 345));

    lblCkNo = addLabel(QStringLiteral("lblCkNo"), QStringLiteral("Check No. :"), 120, r2, 1560);
    txtCardNo = addBox(QStringLiteral("txtCardNo"), 1680, r2, 1800, 30);
    lblCardHolder =
        addLabel(QStringLiteral("lblCardHolder"), QStringLiteral("Card Holder :"), 3600, r2, 1500);
    txtCardHolder = addBox(QStringLiteral("txtCardHolder"), 5160, r2, 2220, 30);
    lblExpDate =
        addLabel(QStringLiteral("lblExpDate"), QStringLiteral("Exp. Date :"), 6840, r3, 1080);
    txtExpDate = addBox(QStringLiteral("txtExpDate"), 7890, r3, 1140, 10);

    addLabel(QStringLiteral("lblAmount"), m_cash.amountLabel, 120, r3, 1560);
    txtAmount = addBox(QStringLiteral("txtAmount"), 1680, r3, 1800, 0);
    txtAmount->setAlignment(Qt::AlignRight);
    desk::markNumberBox(txtAmount, desk::NumberKind::Amount, desk::NumberFlag::Cents);
    addLabel(QStringLiteral("lblPayDate"), m_cash.dateLabel, 3600, r3, 1500);
    txtPayDate = addBox(QStringLiteral("txtPayDate"), 5160, r3, 1260, 10);
    btnCal = new QPushButton(QStringLiteral("..."), bkFrame);
    btnCal->setObjectName(QStringLiteral("btnCal"));
    btnCal->setAutoDefault(false);
    btnCal->setFocusPolicy(Qt::NoFocus);
    btnCal->setGeometry(twips(6450, r3, 330, 315));

    if (m_cash.bankFields) {
        const int rb = r3 + kRow;
        addLabel(QStringLiteral("lblBankNo"), QStringLiteral("Bank G/L Acct. :"), 120, rb, 1560);
        txtBankNo = addBox(m_cash.bankNumberBox, 1680, rb, kCodeWidth, 10);
        addLabel(QStringLiteral("lblBankName"), QStringLiteral("Bank Name :"), 3990, rb, 1200);
        // The bank's name as the accounts carry it ("Harbor First Bank - Operating").
        txtBankName = addBox(m_cash.bankNameBox, 5190, rb, 2730, 45);
        for (int i = 0; i < 2; ++i) {
            btnbrowseBank[i] = new QPushButton(QStringLiteral("..."), bkFrame);
            btnbrowseBank[i]->setObjectName(m_cash.bankButtons + QStringLiteral("(%1)").arg(i));
            btnbrowseBank[i]->setAutoDefault(false);
            btnbrowseBank[i]->setFocusPolicy(Qt::NoFocus);
        }
        btnbrowseBank[0]->setGeometry(twips(3615, rb, 330, 315));
        btnbrowseBank[1]->setGeometry(twips(7950, rb, 330, 315));
    }
    addLabel(QStringLiteral("lblMemo"), QStringLiteral("Memo :"), 120, r4, 1560);
    const int frameWidth = m_cash.frameWidthTwips;
    txtMemo = addBox(QStringLiteral("txtMemo"), 1680, r4, frameWidth - 1800, 50);

    // Built for each form, even one without invoice application, because clearFields, clearParty,
    // partyAccepted and entryEnabled use m_grid without asking. The mode is passed as a function,
    // so the grid learns the current mode whenever it asks rather than the one at construction.
    m_grid = new PaymentGrid(
        this, bkFrame, m_cash.grid, [this] { return mode(); }, txtAmount, txtPayDate);
    const int gridTop = kGridTop + bankRow + topRows;
    m_grid->grid()->setGeometry(twips(120, gridTop, frameWidth - 240, kGridHeight));
    const int totals = gridTop + kGridHeight + 90;
    m_grid->autoApplyButton()->setGeometry(twips(120, totals, 2310, 375));
    m_grid->addInvoiceButton()->setGeometry(twips(2490, totals, 1650, 375));
    lblApplied = addLabel(QStringLiteral("lblApplied"), QStringLiteral("Applied Amount :"), 4560,
                          totals, 2100);
    lblApplied->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->appliedLabel()->setGeometry(twips(6720, totals + 30, 2010, 285));
    lblUnapplied = addLabel(QStringLiteral("lblUnapplied"), QStringLiteral("Unapplied Amount :"),
                            4560, totals + 360, 2100);
    lblUnapplied->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->unappliedLabel()->setGeometry(twips(6720, totals + 390, 2010, 285));
    m_gridTopTwips = gridTop;
    // The grid and its labels and buttons stay alive but hidden here, and entryEnabled leaves the
    // labels hidden by testing the same flag.
    if (!m_cash.applicationGrid) {
        // The form's own unapplied label takes the name.
        m_grid->unappliedLabel()->setObjectName(QString());
        for (QWidget* w :
             {static_cast<QWidget*>(m_grid->grid()), static_cast<QWidget*>(lblApplied),
              static_cast<QWidget*>(lblUnapplied), static_cast<QWidget*>(m_grid->appliedLabel()),
              static_cast<QWidget*>(m_grid->unappliedLabel()),
              static_cast<QWidget*>(m_grid->autoApplyButton()),
              static_cast<QWidget*>(m_grid->addInvoiceButton())})
            w->hide();
    }

    // These texts are what is stored as paytype, and fillFields finds them again by exact match.
    // Rewording one cuts off the payments stored under the old text.
    cmbPayType->addItems(m_cash.payTypes);
    cmbPaySubType->addItems(PayTypeFields::subTypes());
    m_payType = new PayTypeFields(this,
                                  {cmbPayType, cmbPaySubType, lblCkNo, txtCardNo, lblCardHolder,
                                   lblExpDate, txtCardHolder, txtExpDate, btnCreditCard},
                                  [this] { return mode(); });

    // The party can be picked or changed only while adding, which agrees with entryEnabled
    // shutting these boxes during an edit. partyAccepted has the last word on a number, and
    // clearParty replaces the plain emptying because the listed invoices must go with the party.
    m_party = new CustomerFields(this, txtCustNo, txtCustName, btnbrowseCust[0], btnbrowseCust[1],
                                 [this] { return mode() == Add; });
    m_party->setAcceptHandler([this](const QString& number) { return partyAccepted(number); });
    m_party->setClearHandler([this] { clearParty(); });
    m_party->setVendors(vendors);
    if (vendors)
        m_party->setTypeAheadFlag(&desk::gAutoVendSearch);
    if (vendors)
        m_party->setPickHandler([this] {
            if (cmbPayType->isEnabled())
                cmbPayType->setFocus();
        });
    txtCustNo->installEventFilter(this);
    txtCustName->installEventFilter(this);
    if (!vendors)
        custfields::installInquiryKey(this, txtCustNo);

    if (m_cash.bankFields) {
        m_bank = new BankFields(this, {txtBankNo, txtBankName, btnbrowseBank[0], btnbrowseBank[1]},
                                [this] { return mode() != View; });
        // The function reads the pay type at the moment a bank is loaded, so a check number is
        // proposed for CHECK alone. WhenEmpty keeps a number the user has typed; Always replaces
        // it with the chosen bank's next one.
        if (m_cash.bankProposesCheckNumber)
            m_bank->setCheckNumber(
                txtCardNo, [this] { return cmbPayType->currentText() == QLatin1String("CHECK"); },
                m_cash.bankCheckNumberAlways ? BankFields::Proposal::Always
                                             : BankFields::Proposal::WhenEmpty);
        // After a pick the focus goes on to the memo for vendors and to the amount for customers.
        m_bank->setPickFocus(vendors ? static_cast<QWidget*>(txtMemo)
                                     : static_cast<QWidget*>(txtAmount));
    }

    btnMuPaymentHistory =
        addMenuCommand(QStringLiteral("btnMuPaymentHistory"), QStringLiteral("  Payment History"));
    btnMuInvoiceHistory =
        addMenuCommand(QStringLiteral("btnMuInvoiceHistory"), QStringLiteral("  Invoice History"));
    btnMuPaymentHistory->setVisible(m_cash.paymentHistory);

    // editingFinished also comes on Enter, so these handlers can run while the focus is still in
    // the box and must bear being run again on their own result.
    connect(txtAmount, &QLineEdit::editingFinished, this, &CashForm::txtAmount_LostFocus);
    connect(txtPayDate, &QLineEdit::editingFinished, this, &CashForm::txtPayDate_LostFocus);
    connect(txtCardNo, &QLineEdit::editingFinished, this, &CashForm::txtCardNo_LostFocus);
    // textEdited fires for typing and not for setText. Changing the text in here therefore starts
    // no loop, and a loaded value keeps its stored spelling.
    connect(txtCardNo, &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(txtCardNo, 1); });
    connect(txtCardHolder, &QLineEdit::textEdited, this,
            [this] { Module1::setTextCase(txtCardHolder, 1); });
    // activated comes from the user's choice alone. The setCurrentIndex calls in fillFields and
    // newRecord do not reach this, so showing a stored payment does not pull in a default bank. A
    // number already typed is masked as soon as the type becomes a credit card.
    connect(cmbPayType, &QComboBox::activated, this, [this] {
        if (m_payType->isCreditCard())
            txtCardNo_LostFocus();
        takeDefaultBank();
    });
    connect(btnCal, &QPushButton::clicked, this, &CashForm::btnCal_Click);
    connect(btnSelectCustomer, &QPushButton::clicked, this, &CashForm::btnSelectCustomer_Click);
    connect(btnCreditCard, &QPushButton::clicked, this, &CashForm::btnCreditCard_Click);
    // The party number is read at the click, so the invoices offered are those of the party shown
    // at that moment.
    connect(m_grid, &PaymentGrid::addInvoiceClicked, this,
            [this] { m_grid->addInvoice(txtCustNo->text()); });
    connect(btnMuPaymentHistory, &QPushButton::clicked, this, &CashForm::btnMuPaymentHistory_Click);
    connect(btnMuInvoiceHistory, &QPushButton::clicked, this, &CashForm::btnMuInvoiceHistory_Click);

    if (!m_cash.extraCommandName.isEmpty())
        addCommand(m_cash.extraCommandName, m_cash.extraCommandText);
    if (m_cash.printsChecks) {
        btnPrint = addCommand(QStringLiteral("btnPrint"), QStringLiteral("&Print Check"));
        connect(btnPrint, &QPushButton::clicked, this, &CashForm::btnPrint_Click);
    }
    registerNumberEntry();
    // kFrameHeight reckons with a grid 2400 high. A grid of 3000 makes the panel 5520 + 600 = 6120
    // high, before the bank row and the extra top rows are added.
    finishForm(frameWidth, kFrameHeight + bankRow + topRows + m_cash.gridHeightTwips - 2400);
}

CashForm::~CashForm() {
    // A window deleted while shown closes after this part of it is gone: the boxes' leave
    // work (editingFinished on the focus-out) must not run then.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->blockSignals(true);
}

// Opens the file's own list builder to code outside it, so that other register lists keep the same
// columns.
lookup::LookupDefinition CashForm::registerLookup(const QString& table, const QString& heading,
                                                  const QString& where, const QString& titles) {
    return registerList(table, heading, where, titles);
}

// Fills the two register lists from headerTable and documentKind, so both must be set in d before
// the call. It also has to run before the form is constructed, because the constructor passes
// nearList on through registerNumberEntry.
void CashForm::setRegisterLists(CashFormDescriptor& d, const QString& document,
                                const QString& titles) {
    const QString where = QStringLiteral(" and type='") + d.documentKind + QStringLiteral("' ");
    d.listDefinition =
        registerList(d.headerTable, QStringLiteral("Select Registered ") + document, where, titles);
    d.nearList = registerList(d.headerTable, QStringLiteral("Select a ") + document, where, titles);
    // The list used for number entry drops column 6, the card or check number, from the searchable
    // ones.
    d.nearList.argSearchableCol = QStringLiteral("|1|3|4|5|");
}

// Tells the shared number entry how this form's documents are found. The key field and the kind
// condition come from the frame's part of m_cash, so this must follow the copy at the top of the
// constructor. The kind keeps numbers of other document types in the same table from being taken
// for this form's.
void CashForm::registerNumberEntry() {
    keyentry::Member m;
    m.form = m_cash.formName;
    m.table = m_cash.table;
    m.keyColumn = m_cash.keyField;
    m.numberSource = m_cash.numberSource;
    m.messageLabel = m_cash.numberEntryLabel;
    m.lookup = m_cash.nearList;
    m.lookupLimitedToCandidates = true;
    m.skipUnchangedShown = true;
    m.kindCondition = m_cash.kindCondition;
    m.kindValues = m_cash.kindValues;
    keyentry::addMember(m);
}

// Hands out an empty line record. If the layout cannot be had, the error is shown, rs keeps what
// it held and the answer is false.
bool CashForm::mf_CreateNewFieldDetail(Recordset& rs) {
    try {
        rs = CashPosting::paymentLineRecord(CashPosting::LineLayout::Payment);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

void CashForm::info(const QString& text) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
}

// --- the frame's steps -----------------------------------------------------------------------

FieldList CashForm::recordLayout() const {
    // The Refund layout goes with headerWithBank, the same flag under which writeFields sets
    // bankid. The two places must stay in step, or a value would be written to a field the layout
    // was not chosen for.
    return CashPosting::paymentHeaderRecord(m_cash.headerWithBank
                                                ? CashPosting::HeaderLayout::Refund
                                                : CashPosting::HeaderLayout::Payment)
        .fields();
}

// Shows a stored payment. The order matters: the bank and the pay type come first, and the texts
// they could influence are set after them, so the stored values stand at the end.
void CashForm::fillFields(const Recordset& row) {
    txtCustNo->setText(row.text(u"custno"));
    txtCustName->setText(row.text(u"custname"));
    // The stored check number is shown, not the bank's next one.
    if (m_bank)
        m_bank->showStored(row.text(m_cash.bankColumn));
    // A stored type that is not in this form's list gives -1, and the combo is then left as it
    // was.
    const int type = m_cash.payTypes.indexOf(row.text(u"paytype"));
    if (type >= 0)
        cmbPayType->setCurrentIndex(type);
    // Comes before the sub type and the card boxes are filled, so that whatever it arranges for
    // the type cannot replace their stored contents.
    m_payType->payTypeChosen();
    cmbPaySubType->setCurrentText(row.text(u"paysubtype"));
    txtCardNo->setText(row.text(u"cardno"));
    txtCardHolder->setText(row.text(u"cardholder"));
    txtExpDate->setText(row.text(u"expdate"));
    const Money amount = row.money(u"amount");
    txtAmount->setText(payamounts::text(amount));
    const QDate date = row.date(u"paymentdate");
    txtPayDate->setText(date.isValid() ? Module1::formatDateText(date) : QString());
    txtMemo->setText(row.text(u"Memo"));
    // The stored party counts as the last one, so partyAccepted can tell an unchanged number from
    // a new one and leave the listed lines alone.
    m_lastPartyNo = txtCustNo->text();
    if (!m_cash.applicationGrid)
        return;
    m_grid->setTotals(amount, Money());
    const QString number = row.text(u"transnum");
    // showLines stands first in the condition because the lines must be shown on each form;
    // linesRequired only decides whether missing ones are reported.
    if (!m_grid->showLines(number) && m_cash.linesRequired)
        info(m_cash.notFoundText + number + QStringLiteral(" detail not found!"));
}

// Empties the boxes and also forgets the party state, so nothing of the last payment reaches the
// next.
void CashForm::clearFields() {
    for (QLineEdit* b : {txtCustNo, txtCustName, txtCardNo, txtCardHolder, txtExpDate, txtAmount,
                         txtPayDate, txtMemo, txtLastAutoNo})
        b->clear();
    // No type is chosen at all, not the first one; newRecord picks the first itself.
    cmbPayType->setCurrentIndex(-1);
    cmbPaySubType->setCurrentText(QString());
    m_grid->clear();
    if (m_bank)
        m_bank->clear();
    // With the last number forgotten, the next party is read and its invoices listed afresh, even
    // when it is the same party again.
    m_partyValid = false;
    m_lastPartyNo.clear();
}

// Copies the boxes into the header as they stand, without checks; it relies on checkFields having
// passed. That holds above all for the date, which dateOf would otherwise turn into an invalid
// one.
void CashForm::writeFields(Recordset& rs) {
    const bool card = m_payType->isCreditCard();
    rs.setValue(u"custno", txtCustNo->text());
    rs.setValue(u"custname", txtCustName->text());
    // A form may keep the bank in its header without having the bank boxes. txtBankNo is then null
    // and an empty bank is stored.
    if (m_cash.headerWithBank)
        rs.setValue(u"bankid", txtBankNo ? txtBankNo->text() : QString());
    rs.setValue(u"PayType", cmbPayType->currentText());
    rs.setValue(u"paysubtype", cmbPaySubType->currentText());
    rs.setValue(u"cardno", txtCardNo->text());
    // Holder and expiry date are stored for credit cards only. Something typed before the type was
    // changed to CHECK is dropped here, though the box may still hold it.
    rs.setValue(u"cardholder", card ? txtCardHolder->text() : QString());
    rs.setValue(u"expdate", card ? txtExpDate->text() : QString());
    rs.setValue(u"paymentdate", dateOf(txtPayDate->text()));
    rs.setValue(u"amount", QVariant::fromValue(desk::storedMoney(txtAmount)));
    rs.setValue(u"Memo", txtMemo->text());
    rs.setValue(u"Type", m_cash.documentKind);
    rs.setValue(u"inputdate", Clock::today());
    rs.setValue(u"inputtime", QTime::currentTime());
    rs.setValue(u"userid", desk::gUserId);
}

// The line record is made for each form but filled only where invoices are applied, so the other
// forms post a header with an empty set of lines. "00012" in the hidden box becomes 12 here and an
// empty box becomes 0. The key is passed by reference, so a number drawn by the posting can come
// back through it.
QString CashForm::postRecord(QString& key, int mode, const Recordset& header) {
    Recordset lines = CashPosting::paymentLineRecord(CashPosting::LineLayout::Payment);
    if (m_cash.applicationGrid)
        m_grid->fillLines(lines, cmbPayType->currentText(), cmbPaySubType->currentText(),
                          txtCardNo->text(), txtCustNo->text());
    return postPayment(key, mode, header, lines, txtLastAutoNo->text().toInt());
}

// Stops at the first thing wrong, tells the user and returns false. The tests run from the boxes
// to the grid, and the party file is asked last, when the rest of the entry is already in order.
bool CashForm::checkFields() {
    // Returns false so that a test can warn and refuse in one statement. The focus moves only to a
    // box that can take it: the party boxes, for one, are disabled during an edit.
    auto warn = [this](const QString& text, QWidget* focus) {
        Dialogs::message(text, title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, this);
        if (focus && focus->isEnabled())
            focus->setFocus();
        return false;
    };
    if (m_bank && m_cash.bankRequired && txtBankNo->text().trimmed().isEmpty()) {
        QString text = QStringLiteral("Must have a Bank G/L Account No !");
        // The hint names no bank by itself; it is fetched only on forms that have a default table,
        // for the sub type now chosen.
        const QString hint =
            m_cash.payTypeDefaultBankTable.isEmpty()
                ? QString()
                : desk::defaultBankHint(*desk::gServer, m_cash.payTypeDefaultBankTable,
                                        cmbPaySubType->currentText());
        if (!hint.isEmpty())
            text += QLatin1Char('\n') + hint;
        return warn(text, txtBankNo);
    }
    if (!checkParty())
        return false;
    if (!dateOf(txtPayDate->text()).isValid())
        return warn(QStringLiteral("Date format or date invalid! Date format should be MM/DD/YY or "
                                   "MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"),
                    txtPayDate);
    if (txtAmount->text().trimmed().isEmpty())
        return warn(m_cash.amountRequired, txtAmount);
    // requireField answers true when it finds the box wanting, so true means refuse.
    if (Module1::requireField(cmbPaySubType->lineEdit(), m_cash.subTypeLabel, cmbPaySubType))
        return false;
    // A number or reference is wanted for cash as well as for checks and cards; the pay type
    // changes only the wording. With checkReferenceOnly the text asks for a check number whatever
    // the type.
    if (txtCardNo->text().trimmed().isEmpty()) {
        const QString type = cmbPayType->currentText();
        QString text;
        if (m_cash.checkReferenceOnly || type == QLatin1String("CHECK"))
            text = QStringLiteral("Enter a check # here!");
        else if (type == QLatin1String("CREDIT CARD"))
            text = QStringLiteral("Enter a card # here!");
        else if (type == QLatin1String("OTHER"))
            text = QStringLiteral("Enter a reference # here!");
        else if (type == QLatin1String("CASH"))
            text = QStringLiteral("Enter a reference here!");
        if (!text.isEmpty())
            info(text);
        txtCardNo->setFocus();
        return false;
    }
    // No row takes its document below 0.
    if (m_cash.applicationGrid && !m_grid->checkOpenAmounts())
        return false;
    // The whole amount has to be applied: 100.00 entered with 90.00 applied leaves 10.00 and stops
    // the save.
    if (m_cash.applicationGrid && !m_grid->unapplied().isZero()) {
        info(QStringLiteral("Please apply the unapplied amount of ") +
             m_grid->unappliedLabel()->text() + QStringLiteral(" then save again!"));
        return false;
    }
    // Trimmed and upper-cased in the box itself, so the number looked up below is the one
    // writeFields stores.
    const QString number = txtCustNo->text().trimmed().toUpper();
    txtCustNo->setText(number);
    // Where payeeOnly holds, the number is not looked up in the party file.
    if (payeeOnly())
        return true;
    const QString party = partyWord();
    // The answer has three forms: empty when the row exists, "Not Found" when it does not, and any
    // other text is an error message to show.
    const QString found = desk::gServer->Gets_FindRecord(
        m_cash.vendors ? QStringLiteral("SELECT uid FROM vendor WHERE uid = ?")
                       : QStringLiteral("SELECT uid FROM customer WHERE uid = ?"),
        {number});
    if (found.isEmpty())
        return true;
    if (found == QLatin1String("Not Found")) {
        // The party may have gone from the file since the payment was entered, so the user can
        // still save. The preset answer is No, and declining puts the focus back on the number.
        if (Dialogs::message(party + QStringLiteral(" No : '") + number +
                                 QStringLiteral("' not found! Do you want to save anyway ?"),
                             title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No,
                             this) == MsgAnswer::Yes)
            return true;
        txtCustNo->setFocus();
        return false;
    }
    info(found);
    return false;
}

// Asks for a number and, when adding, for one that partyAccepted has passed since a party box last
// got the focus. An edit skips the second test, because its party boxes are disabled and
// m_partyValid is not set for a loaded payment.
bool CashForm::checkParty() {
    const QString party = partyWord();
    if (txtCustNo->text().trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Must have %1 No !").arg(party), title(), MsgIcon::Warning,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        if (txtCustNo->isEnabled())
            txtCustNo->setFocus();
        return false;
    }
    if (mode() == Add && !m_partyValid) {
        info(QStringLiteral("%1 is not properly selected ! Select a %1 again and try again!")
                 .arg(party));
        return false;
    }
    return true;
}

// True, after telling the user, when the payment belongs to a bank deposit marked bposted. It
// throws when the deposits cannot be read, and its callers treat that as a refusal.
bool CashForm::depositRefuses(const QString& key, bool voiding) {
    if (!m_cash.bankDepositCheck)
        return false;
    const Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT arpayheader.btransnum, bankdeposit.transnum FROM arpayheader INNER "
                       "JOIN bankdeposit ON arpayheader.deposittransnum = bankdeposit.transnum "
                       "WHERE arpayheader.transnum = ? AND bankdeposit.bposted = 1"),
        {key});
    // A result without the column means that the query failed, while an existing column with no
    // row means that no such deposit exists. Testing eof alone would mistake a failure for a free
    // payment.
    if (!r.hasField(u"transnum"))
        throw std::runtime_error("the bank deposits could not be read");
    if (r.eof())
        return false;
    info(m_cash.depositedText + r.text(u"transnum") +
         (voiding ? QStringLiteral(" , This transaction cannot be voided!")
                  : QStringLiteral(" , This transaction cannot be edited!")));
    return true;
}

// True, after telling the user, when the payment or, for a receipt, its deposit is marked bposted.
// Like depositRefuses it throws when the marks cannot be read, so an unknown state is not taken
// for a free one.
bool CashForm::reconciledRefuses(const QString& key, bool voiding) {
    if (!m_cash.reconciledCheck)
        return false;
    // The table is the form's own register.
    Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT btransnum FROM %1 WHERE transnum = ? AND bposted = 1")
            .arg(m_cash.headerTable),
        {key});
    if (!r.hasField(u"btransnum"))
        throw std::runtime_error("the bank reconciliation marks could not be read");
    // A receipt is also cleared by its reconciled deposit.
    if (r.eof() && m_cash.headerTable == QLatin1String("arpayheader")) {
        // The result takes the place of the first one, so the test and the message below serve
        // both queries.
        r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT bankdeposit.btransnum FROM arpayheader INNER JOIN bankdeposit "
                           "ON arpayheader.deposittransnum = bankdeposit.transnum WHERE "
                           "arpayheader.transnum = ? AND bankdeposit.bposted = 1"),
            {key});
        if (!r.hasField(u"btransnum"))
            throw std::runtime_error("the bank deposits could not be read");
    }
    if (r.eof())
        return false;
    info(CashPosting::reconciledText(r.text(u"btransnum"), voiding));
    return true;
}

// The reconciliation is asked first, so its message is the one shown when both apply. If the
// server cannot answer, the edit is refused rather than let through.
bool CashForm::refuseEditAtOnce(const QString& key) {
    try {
        return reconciledRefuses(key, false) || depositRefuses(key, false);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return true;
    }
}

// True when the ledger stops the edit or void. An empty answer from ckPosted lets it go on,
// "NOEDIT" refuses without a further message, and other text is shown. The call can cost the
// payment its ledger entries, so it must be made only while the lock is held, as both callers do.
bool CashForm::postedRefuses(const QString& key) {
    if (!m_cash.reachesLedger || !desk::gCheckPosted)
        return false;
    const QString posted =
        desk::gServer->ckPosted(m_cash.headerTable, QStringLiteral("transnum"), key, true);
    // "NOEDIT": the user kept the ledger entries. A failure is said, not passed over.
    if (!posted.isEmpty() && posted != QLatin1String("NOEDIT"))
        info(posted);
    return !posted.isEmpty();
}

bool CashForm::refuseEdit(const QString& key) {
    // Asked under the lock, so nobody else edits the payment whose ledger entries go.
    if (postedRefuses(key))
        return true;
    // The highest transnumseq of the payment, in one row. Lines added during the edit must not
    // reuse a number, so postPayment is told where the stored ones end.
    const Recordset last = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnumseq FROM %1 WHERE transnum = ? ORDER BY transnumseq DESC "
                       "LIMIT 1")
            .arg(m_cash.lineTable),
        {key});
    if (!last.hasField(u"transnumseq")) {
        Module1::showErrorMessage(3, QStringLiteral("the payment's lines could not be read"));
        return true;
    }
    // The last five characters are the line's own number: a transnumseq ending in 00012 puts
    // "00012" in the box. A payment without lines starts at "00000", like a new one.
    txtLastAutoNo->setText(last.eof() ? QStringLiteral("00000")
                                      : last.text(u"transnumseq").right(5));
    return false;
}

// The same two questions as before an edit, with the wording for a void. The ledger is left out
// here because deleteRecord asks it once it holds the lock.
bool CashForm::refuseDelete(const QString& key) {
    try {
        return reconciledRefuses(key, true) || depositRefuses(key, true);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return true;
    }
}

// Voids the payment in fixed steps: memo, lock, ledger question, void. It returns an empty text on
// success, the refusal to show, or refusalShown() when the user has already been told. An input
// box closed without an answer gives an empty memo, and the void goes on.
QString CashForm::deleteRecord(const QString& key) {
    const QString memo = Dialogs::input(QStringLiteral("Enter Void Memo.."),
                                        QStringLiteral("Void Memo"), QString(), 50, false, this)
                             .value_or(QString());
    // The same caption has to be used for taking the lock and for giving it back, so it is settled
    // once for all the calls below.
    const QString& caption =
        m_cash.voidLockFormCaption.isEmpty() ? m_cash.lockFormCaption : m_cash.voidLockFormCaption;
    // The argument after the key says what is done: 1 takes the lock, 2 gives it back. A text in
    // return means that the lock was not had, so there is nothing to give back on that path.
    const QString locked =
        desk::gServer->Sets_Lock(m_cash.lockTableName(), m_cash.lockKeyCaption, caption, key, 1,
                                 desk::gWorkstation, desk::gUserId);
    if (!locked.isEmpty()) {
        info(locked);
        return refusalShown();
    }
    // Under the lock, as for an edit; kept entries give the lock back.
    if (postedRefuses(key)) {
        desk::gServer->Sets_Lock(m_cash.lockTableName(), m_cash.lockKeyCaption, caption, key, 2,
                                 desk::gWorkstation, desk::gUserId);
        return refusalShown();
    }
    const QString refused = voidPayment(key, memo);
    // A refused void leaves nobody locked out of the payment.
    if (!refused.isEmpty())
        desk::gServer->Sets_Lock(m_cash.lockTableName(), m_cash.lockKeyCaption, caption, key, 2,
                                 desk::gWorkstation, desk::gUserId);
    return refused;
}

// Sets the controls for viewing, adding or editing. It is also the point where a new payment gets
// its default bank, because the mode has been switched by then.
void CashForm::entryEnabled(bool editing) {
    const bool adding = editing && mode() == Add;
    m_grid->grid()->setMode(editing ? grid::SpreadGrid::Mode::Normal
                                    : grid::SpreadGrid::Mode::ReadOnly);
    auto& sheet = m_grid->grid()->sheet();
    // Locks the whole sheet first and then opens only the columns from Paid to Discount. In the
    // other order the general lock would close them again.
    sheet.setLocked(grid::Block::all(), true);
    sheet.setLocked(grid::Block::columns(PaymentGrid::Paid, PaymentGrid::Discount), !editing);
    if (m_cash.applicationGrid)
        for (QWidget* w : {static_cast<QWidget*>(lblApplied), static_cast<QWidget*>(lblUnapplied),
                           static_cast<QWidget*>(m_grid->appliedLabel()),
                           static_cast<QWidget*>(m_grid->unappliedLabel())})
            w->setVisible(editing);
    // Automatic application is for a new payment only, while single invoices can also be added
    // during an edit.
    m_grid->autoApplyButton()->setEnabled(adding);
    m_grid->addInvoiceButton()->setEnabled(editing);
    // Open while viewing and while adding, shut while editing: the party of a stored payment
    // cannot be changed, since its lines belong to that party's documents.
    for (QWidget* w :
         {static_cast<QWidget*>(txtCustNo), static_cast<QWidget*>(txtCustName),
          static_cast<QWidget*>(btnbrowseCust[0]), static_cast<QWidget*>(btnbrowseCust[1]),
          static_cast<QWidget*>(btnSelectCustomer)})
        w->setEnabled(!editing || adding);
    btnCreditCard->setEnabled(editing && m_payType->isCreditCard());
    // The flag is taken down before the call, so the default comes once per new payment and a
    // later edit keeps its stored bank.
    if (editing && m_bankDefaultDue) {
        m_bankDefaultDue = false;
        takeDefaultBank();
    }
}

// Sets the starting values of a payment: today, the first pay type of the descriptor's list and
// the sub type CHECK. The sub type is set after payTypeChosen so that it has the last word.
void CashForm::newRecord() {
    txtPayDate->setText(Module1::formatDateText(Clock::today()));
    cmbPayType->setCurrentIndex(0);
    m_payType->payTypeChosen();
    cmbPaySubType->setCurrentText(QStringLiteral("CHECK"));
    txtLastAutoNo->setText(QStringLiteral("00000"));
    // The default bank of a check comes once the frame is in add mode (entryEnabled).
    m_bankDefaultDue = true;
}

// Does nothing while viewing, which is why newRecord only leaves a flag instead of calling it
// directly.
void CashForm::takeDefaultBank() {
    if (!m_bank || m_cash.payTypeDefaultBankTable.isEmpty() || mode() == View)
        return;
    const QString subType = cmbPaySubType->currentText();
    // Only the sub type CHECK asks for the number's leave work, which proposes the bank's next
    // check number. For other sub types, such as a card, the two bank boxes are set and the
    // reference is left alone.
    m_bank->takeDefault(m_cash.payTypeDefaultBankTable, subType, subType == QLatin1String("CHECK"));
}

QString CashForm::partyWord() const {
    return m_cash.vendors ? QStringLiteral("Vendor") : QStringLiteral("Customer");
}

void CashForm::btnPrint_Click() {
    // Counts as a check only when CHECK is chosen and also stands first in the form's list of pay
    // types.
    desk::printCheck(
        this, mode(), recordShown(),
        cmbPayType->currentIndex() == 0 && cmbPayType->currentText() == QLatin1String("CHECK"),
        txtUid->text());
}

QWidget* CashForm::firstField() const {
    return txtCustNo;
}

// The party boxes are disabled during an edit, so the focus starts at the first entry that can be
// changed.
QWidget* CashForm::editFocus() const {
    return cmbPayType;
}

QString CashForm::callerAnswer(const QString&) const {
    return txtAmount->text();
}

// --- the boxes -------------------------------------------------------------------------------

bool CashForm::eventFilter(QObject* watched, QEvent* event) {
    // Entering a party box withdraws the earlier approval until partyAccepted gives it again. The
    // number held on entry is remembered, so leaving it unchanged does not list the invoices anew
    // and lose the amounts typed in the grid.
    if ((watched == txtCustNo || watched == txtCustName) && event->type() == QEvent::FocusIn) {
        m_partyValid = false;
        m_lastPartyNo = txtCustNo->text();
    }
    // The event is passed on in either case; the focus change is only noted here and not used up.
    return MasterForm::eventFilter(watched, event);
}

// The grid is emptied with the boxes because its rows are the open invoices of that party.
void CashForm::clearParty() {
    txtCustNo->clear();
    txtCustName->clear();
    m_grid->clear();
    m_partyValid = false;
    m_lastPartyNo.clear();
}

// Decides whether a number stands as the payment's party and, if so, fills in the name, the open
// invoices and the vendor's memo. False means that the number is unknown, the row could not be
// read or the invoices could not be listed.
bool CashForm::partyAccepted(const QString& number) {
    // Left unchanged: the listed invoices stand.
    if (!number.isEmpty() && number == m_lastPartyNo && m_grid->rows() > 0) {
        m_partyValid = true;
        return true;
    }
    // The vendor's row brings two more columns: ckmemo for the memo box below, and defglacct,
    // which travels with the row to partyChosen.
    const Recordset c = desk::gServer->Get_sqlResult(
        m_cash.vendors
            ? QStringLiteral("SELECT uid, uname, ckmemo, defglacct FROM vendor WHERE uid = ?")
            : QStringLiteral("SELECT uid, uname FROM customer WHERE uid = ?"),
        {number});
    if (!c.hasField(u"uid") || c.eof())
        return false;
    // The number is taken from the row rather than from the typed text, so the box shows it as the
    // file spells it.
    txtCustNo->setText(c.text(u"uid"));
    txtCustName->setText(c.text(u"uname"));
    m_lastPartyNo = c.text(u"uid");
    // A vendor's checks carry the memo the vendor asks for.
    if (m_cash.vendors && m_cash.vendorCheckMemo)
        txtMemo->setText(Module1::nullToEmpty(c.value(u"ckmemo")));
    if (m_cash.applicationGrid && !m_grid->listOpenItems(c.text(u"uid")))
        return false;
    // Set only after the row has been read and the open items listed; checkParty asks for it at
    // the save of a new payment.
    m_partyValid = true;
    m_lastPartyNo = c.text(u"uid");
    partyChosen(c);
    if (m_cash.vendors)
        return true;
    // The customer is already accepted at this point, so a memo that cannot be shown does not undo
    // the choice.
    try {
        Module1::showCustomerMemoPopup(c.text(u"uid"), 1, this);
    } catch (const std::exception&) {
    }
    return true;
}

void CashForm::txtCustNo_LostFocus() {
    m_party->numberLeft();
}

void CashForm::txtAmount_LostFocus() {
    amountLeft();
}

// With an invoice grid the amount also drives the unapplied total, so the grid, which was given
// this box at construction, does the work. Other forms only have the text put into the usual form,
// and blanks count as empty.
void CashForm::amountLeft() {
    if (m_cash.applicationGrid) {
        m_grid->amountLeft();
        return;
    }
    // A text that is no amount stays as it stands, for the save to refuse.
    if (txtAmount->text().trimmed().isEmpty())
        txtAmount->clear();
    else if (const std::optional<Money> amount = desk::moneyIn(txtAmount))
        txtAmount->setText(payamounts::text(*amount));
}

// Leaves today's date in the box when it was empty or its text was refused.
void CashForm::txtPayDate_LostFocus() {
    const QString today = Module1::formatDateText(Clock::today());
    if (txtPayDate->text().trimmed().isEmpty()) {
        txtPayDate->setText(today);
        return;
    }
    // The check runs first and may change the box, so the text is read again after it. A box it
    // has emptied gets today's date as well, even when the answer was true.
    if (!Module1::validateDateField(txtPayDate, 0) || txtPayDate->text().isEmpty())
        txtPayDate->setText(today);
}

void CashForm::cmbPayType_Click() {
    m_payType->payTypeChosen();
    takeDefaultBank();
}

// While viewing, the stored reference is left exactly as shown and no warning appears.
void CashForm::txtCardNo_LostFocus() {
    if (mode() == View)
        return;
    referenceLeft();
}

void CashForm::referenceLeft() {
    const QString reference = txtCardNo->text();
    // A text of nine or more characters is masked and eight or fewer stay as typed. The masked
    // text replaces the box's content, and that content is what writeFields stores.
    if (m_payType->isCreditCard() && reference.size() >= 9)
        txtCardNo->setText(CashPosting::maskedCard(QStringLiteral("CREDIT CARD"), reference));
    if (m_cash.checkNumberWarning && mode() == Add &&
        cmbPayType->currentText() == QLatin1String("CHECK"))
        checkNumberWarning();
}

// Warns when the same party already has this check number on a payment of the last two months. It
// only informs: nothing is returned and the entry goes on whatever the user sees.
void CashForm::checkNumberWarning() {
    const QString party = txtCustNo->text();
    const QString check = txtCardNo->text();
    if (party.isEmpty() || check.isEmpty())
        return;
    try {
        // The limit day itself does not count, because the condition asks for a later date: on 15
        // March, payments from 16 January on are compared. When the earlier month is shorter its
        // last day is used, so 30 April leads back to the end of February.
        const QDate since = Clock::today().addMonths(-2);
        // The same condition serves the quick query and the list after it. Its ? marks stand for
        // party, date and check number, in that order, and both value lists must keep it.
        const QString where = QStringLiteral(
                                  " and custno = ? and paymentdate > ? and cardno = ? "
                                  "and ") +
                              m_cash.historyKinds + u' ';
        const Recordset r = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT cardno FROM %1 WHERE 1 = 1").arg(m_cash.headerTable) + where,
            {party, since, check});
        if (!r.hasField(u"cardno") || r.eof())
            return;
        info(
            QStringLiteral("Same Check No. registered in 2 months found! Check on the list if the "
                           "same check has been registered!"));
        lookup::LookupDefinition d = registerList(
            m_cash.headerTable, QStringLiteral("List of same check(s) registered in 2 months"),
            where, historyTitles() + QStringLiteral("|Type"));
        d.argExtendedParams = {party, since, check};
        // The kind is added as an eighth column, so the column lists below are given again in
        // full. custno gets width 0, since all the rows belong to one party.
        d.argSelectedField =
            QStringLiteral("transnum,Paymentdate,custno,custname,paytype,cardno,amount,type");
        d.argDisplayingField =
            QStringLiteral("transnum,paymentdate,custno,custname,paytype,cardno,amount,type");
        d.argSearchableCol = QStringLiteral("|1|3|4|5|");
        d.argFieldWidth = QStringLiteral("8,8,0,15,11,10,10,7");
        d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,1,2");
        d.argFieldColor = QStringLiteral(",,,2,,1,3,,");
        d.argColDataType = QStringLiteral(",d,,,,,c,");
        // The list is there to look at; the pick is not used.
        pickFrom(this, d);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void CashForm::btnCal_Click() {
    // The calendar button takes no focus itself. With the focus put in the date box, its leave
    // check runs when the user moves on from the date that was picked.
    txtPayDate->setFocus();
    mm_frmcal calendar(this);
    calendar.getCntr(txtPayDate, 0, 0);
    Dialogs::execDialog(calendar);
}

void CashForm::btnSelectCustomer_Click() {
    // The flag stays up for as long as the search window exists; the inner block destroys the
    // window before the flag is taken down.
    desk::gSearchOpen = true;
    {
        ar_frmCustSearch search(this);
        Dialogs::execDialog(search);
    }
    desk::gSearchOpen = false;
    if (desk::gDialogText.isEmpty()) {
        txtCustNo->setFocus();
        return;
    }
    // A picked number goes through the same leave work as a typed one, so it too has to pass
    // partyAccepted. An empty answer above means that nothing was picked.
    txtCustNo->setText(desk::gDialogText);
    m_party->numberLeft();
}

// Lets the user pick a stored card and copies it into the payment. The cards are the company's own
// or those of the party in the number box, as companyCards says.
void CashForm::btnCreditCard_Click() {
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        // The customer's few cards at once, without paging arrows.
        dlg.setPagingEnabled(false);
        lookup::LookupDefinition d;
        const bool company = m_cash.companyCards;
        d.argHeaderPanelText = QStringLiteral("Select Credit Card Info.");
        d.argSelectStr = QStringLiteral("select");
        d.argTableName = company ? QStringLiteral("companyccinfo") : QStringLiteral("ccinfo");
        // Company cards belong to no customer, so the condition and its value are set only for
        // customer cards.
        if (!company) {
            d.argExtendedWhere = QStringLiteral(" and custno = ? ");
            d.argExtendedParams = {txtCustNo->text()};
        }
        d.argOrderBy = QStringLiteral("order by transnum");
        d.argUniqueField = QStringLiteral("transnum");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        d.argSelectedField =
            QStringLiteral("transnum,custno,custname,paysubtype,cardno,cardholder,expdate,memo");
        d.argDisplayingField = d.argSelectedField;
        d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|8|");
        d.argFieldTitle = QStringLiteral(
            "Reg. #|Cust. No.|Customer Name|Sub Type|Card No.|Card Holder|Exp. Date|Memo");
        d.argFieldWidth = QStringLiteral("8,10,13,7,10,10,7,10");
        d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0,0");
        d.argFieldColor = QStringLiteral(",,2,,1,3,");
        // The company's table is listed without the customer number and name, so the columns,
        // titles, widths, alignments and colours all shrink to six entries together.
        if (company) {
            d.argSelectedField = d.argDisplayingField =
                QStringLiteral("transnum,paysubtype,cardno,cardholder,expdate,memo");
            d.argFieldTitle = QStringLiteral("Reg. #|Sub Type|Card No.|Card Holder|Exp. Date|Memo");
            d.argFieldWidth = QStringLiteral("8,7,10,10,7,10");
            d.argFieldAlign = QStringLiteral("0,0,0,0,0,0");
            d.argFieldColor = QStringLiteral(",,,1,3,");
        }
        dlg.set_InitialArgument(d);
        // Add and Source open the customer's card window.
        desk::offerAdd(dlg, QStringLiteral("CreditCard"), txtCustNo->text());
        desk::offerSource(dlg, QStringLiteral("ar_frmCreditCard"));
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (!dlg.dialogOK())
            return;
        // The lookup answers with the registration number only, so the card's row is read again by
        // it.
        const Recordset card = desk::gServer->Get_sqlResult(
            company ? QStringLiteral("SELECT * FROM companyccinfo WHERE transnum = ?")
                    : QStringLiteral("SELECT * FROM ccinfo WHERE transnum = ?"),
            {dlg.dialogText()});
        if (!card.hasField(u"transnum") || card.eof())
            return;
        cmbPaySubType->setCurrentText(card.text(u"paysubtype"));
        // Masked before it reaches the box, so the stored card's number is not shown as it is on
        // file.
        txtCardNo->setText(
            CashPosting::maskedCard(QStringLiteral("CREDIT CARD"), card.text(u"cardno")));
        txtCardHolder->setText(card.text(u"cardholder"));
        txtExpDate->setText(card.text(u"expdate"));
        // Without a bank, the card's default bank (no check number for a card).
        if (m_bank && !m_cash.cardDefaultBankTable.isEmpty() && txtBankNo->text().isEmpty())
            m_bank->takeDefault(m_cash.cardDefaultBankTable, card.text(u"paysubtype"), false);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void CashForm::btnMuPaymentHistory_Click() {
    const QString party = txtCustNo->text();
    if (party.isEmpty()) {
        info(QStringLiteral("Select a %1 first!").arg(partyWord()));
        return;
    }
    try {
        // historyKinds is a piece of condition text that settles which document kinds are listed.
        // The one ? before it is the party number set below.
        lookup::LookupDefinition d = registerList(
            m_cash.headerTable,
            QStringLiteral("Payment History for %1 No. : ").arg(partyWord()) + party,
            QStringLiteral(" and custno = ? and ") + m_cash.historyKinds + u' ', historyTitles());
        d.argExtendedParams = {party};
        d.argSearchableCol = QStringLiteral("|1|3|4|5|");
        const std::optional<QString> pick = pickFrom(this, d);
        // A picked payment is shown only while viewing. During an add or edit it would replace the
        // entry in progress, so the list is then just for reading.
        if (pick && mode() == View && m_cash.historyPickShows)
            showscreen(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void CashForm::btnMuInvoiceHistory_Click() {
    const QString party = txtCustNo->text();
    if (party.isEmpty()) {
        info(QStringLiteral("Select a %1 first!").arg(partyWord()));
        return;
    }
    try {
        const bool vendors = m_cash.vendors;
        lookup::LookupDefinition d = doclookups::invoiceHistory(
            vendors ? QStringLiteral("Invoice List ( Purchase/Payable Invoice )")
                    : QStringLiteral("Invoice List ( Sales/Debit Invoice )"),
            vendors ? QStringLiteral("poinv") : QStringLiteral("soinv"),
            vendors ? QStringLiteral("Vendor No.") : QStringLiteral("Customer No."));
        // Both invoice tables keep the party under custno, vendors included, and the type limits
        // the list to INV documents. The pick is not used.
        d.argExtendedWhere = vendors ? QStringLiteral(" and custno = ? and poinv.type='INV' ")
                                     : QStringLiteral(" and custno = ? and soinv.type='INV' ");
        d.argExtendedParams = {party};
        pickFrom(this, d);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
