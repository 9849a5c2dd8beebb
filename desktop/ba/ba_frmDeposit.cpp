/*
 * Builds a bank deposit on two pages: receipts are ticked and given a bank and slip number on the
 * first, and the second shows their totals. setDefaults fills the receipt grid for a new deposit,
 * fillFields for a stored one. computeTotals turns the receipts into summary lines; writeRecord
 * stores those as header rows, writeDetail passes on the receipts, and postDocument hands both to
 * the server. The receipt grid, m_amounts and the two bank lists are matched by position, so rows
 * are added through appendReceipt, after loadBankLists.
 */
#include "desktop/ba/ba_frmDeposit.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QToolButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "desktop/DefaultBankHint.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

// In twips. The grids on both pages take their height from it and leave 570 free at the bottom:
// 5400 - 900 - 570 = 3930 for the receipts, 5400 - 60 - 570 = 4770 for the summary.
constexpr int kPageHeight = 5400;
// Stands in as the bank name when a stored receipt carries an account that is not among the
// accounts of type Bank; see loadBankLists.
const QString kNotExist = QStringLiteral("** Not Exist **");

// The receipt grid's columns.
enum ReceiptCol {
    // Columns count from 1 because column 0 is the row header. The order must match the headings
    // and widths in buildReceiptPage, and the locked blocks there rely on PayDate to Amount and
    // Source to CustName being adjacent.
    PayDate = 1,
    PayType,
    RefNo,
    Amount,
    Tick,
    Bank,
    BankName,
    Slip,
    Source,
    Type,
    CustName,
    kReceiptCols = CustName
};
// The summary grid's columns.
enum SummaryCol { SumBank = 1, SumName, SumSlip, SumTotal, SumKey, kSummaryCols = SumKey };

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

QString today() {
    return Module1::formatDateText(QDate::currentDate());
}

// For display. The double conversion is kept away from the sums, which work on the Money values in
// m_amounts.
QString amountText(Money amount) {
    return Module1::formatAmount(amount.toDouble());
}

// Headings go into row 0 and the row header column is hidden. A heading without a matching width
// gets width 0, since QList::value returns 0 past the end, so the two lists should have equal
// length.
grid::SpreadGrid* makeGrid(QWidget* parent, const char* name, const QStringList& headings,
                           const QList<double>& widths) {
    auto* g = new grid::SpreadGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setMaxCols(int(headings.size()));
    g->setMaxRows(0);
    for (int c = 1; c <= headings.size(); ++c) {
        g->setText(c, 0, headings.at(c - 1));
        g->setColWidthChars(c, widths.value(c - 1));
    }
    g->setColWidthChars(0, 0);
    g->verticalHeader()->hide();
    return g;
}

}  // namespace

DocumentFormDescriptor ba_frmDeposit::makeDescriptor() {
    DocumentFormDescriptor d;
    d.formName = QStringLiteral("ba_frmDeposit");
    d.caption = QStringLiteral(" Bank Deposit Entry");
    // A little wider than the other documents: the number box and the long list caption.
    d.formWidthTwips = 10200;
    d.table = QStringLiteral("bankdeposit");
    // This number is not unique in the table: a deposit has one row per summary line, all with the
    // same transnum and told apart by transnumseq.
    d.keyField = QStringLiteral("transnum");
    d.keyLabel = QStringLiteral("Bank Deposit Register No. :");
    d.keyLabelWidth = 2640;
    d.rightId = 40;
    d.numberSource = QStringLiteral("no_deposit");
    d.lockKeyCaption = QStringLiteral("Bank Deposit Register No.");
    d.lockFormCaption = QStringLiteral("Bank Deposit Entry");
    d.requiredKeyLabel = QStringLiteral("Bank Deposit Register No");
    d.notFoundText = QStringLiteral("Bank Deposit Register No. : ");
    d.browseKeys = {QStringLiteral("Reg. No [Bank Deposit Register No.]")};
    d.nameField = QStringLiteral("transnum");
    d.nameBox = QStringLiteral("txtTransnum");
    d.callerContexts = {};
    d.pages = 2;
    d.customerPanel = false;
    d.pagesInView = true;
    d.reachesLedger = true;
    // The register check and the save's refusals are the form's and the posting's.
    d.keyCheckedBeforeSave = false;
    d.pageCaptions = {QStringLiteral("&1. Select Transactions to Deposit"),
                      QStringLiteral("&2. Deposit Summary && Save")};

    lookup::LookupDefinition list;
    list.argHeaderPanelText = QStringLiteral("Select Registered Bank Deposit");
    list.argStartDesc = QStringLiteral("^d01/01/1900");
    list.argSelectStr = QStringLiteral("select top 15");
    list.argTableName =
        QStringLiteral(" bankdeposit left join glacct on bankdeposit.bankid=glacct.uid");
    list.argExtendedWhere = QStringLiteral(" ");
    list.argOrderBy = QStringLiteral("order by depositdate DESC,transnum");
    list.argAscDes = QStringLiteral("DESC");
    list.argUniqueField = QStringLiteral("transnum");
    list.argUniqueFieldOp = QStringLiteral(">=");
    list.argUniqueFieldPos = QStringLiteral("1");
    list.argSelectFieldPos = QStringLiteral("1");
    list.argDescField = QStringLiteral("depositdate");
    list.argDescFieldOp = QStringLiteral(">=");
    list.argDescFieldPos = QStringLiteral("4");
    // The position arguments count along this list: 4 is depositdate, and the searchable 1, 2, 3
    // and 5 are the number, bank, bank name and slip. Titles, widths, alignments, colours and data
    // types also have one entry per column here, so a new column means changing them all.
    list.argSelectedField = QStringLiteral(
        "bankdeposit.transnum,bankdeposit.bankid,glacct.uname,bankdeposit.depositdate,"
        "bankdeposit.depositno,bankdeposit.amount");
    list.argDisplayingField = QStringLiteral("transnum,bankid,uname,depositdate,depositno,amount");
    list.argSearchableCol = QStringLiteral("|1|2|3|5|");
    list.argFieldTitle =
        QStringLiteral("Dep. Reg. #|Bank G/L Acct.|Bank Name|Dep. Date|Dep. Slip #|Dep. Amount");
    list.argFieldWidth = QStringLiteral("10,12,15,10,10,10");
    list.argFieldAlign = QStringLiteral("0,0,0,0,0,1");
    list.argFieldColor = QStringLiteral(",2,1,,,3");
    list.argColDataType = QStringLiteral(",,,d,,c");
    d.listDefinition = list;
    d.historyList = list;
    d.historyArgument = QStringLiteral("True");
    // The near list: the deposits whose numbers end in what was typed.
    lookup::LookupDefinition near = list;
    // Works on a copy, so the full list keeps its date search. With the date fields emptied, the
    // number remains as the search field and sets the order.
    near.argStartDesc.clear();
    near.argOrderBy = QStringLiteral("order by transnum");
    near.argDescField.clear();
    near.argDescFieldOp.clear();
    near.argDescFieldPos.clear();
    d.nearList = near;
    return d;
}

// The descriptor goes to the base class first; both pages are then filled before finishDocument.
// The ribbon is adjusted last because it measures controls that must already have their place and
// size.
ba_frmDeposit::ba_frmDeposit(QWidget* parent) : DocumentForm(makeDescriptor(), parent) {
    setObjectName(QStringLiteral("ba_frmDeposit"));
    btnList->setText(QStringLiteral(" &List Registered Bank Deposits .."));
    removeCommand(btnPrint);
    removeCommand(btnDelete);
    btnNext1->setText(QStringLiteral("&Next >>"));
    btnPrev1->setText(QStringLiteral("<< &Back "));
    buildReceiptPage();
    buildSummaryPage();
    finishDocument(kPageHeight);
    // The list's caption is long: the number box takes the width of its 10 characters only.
    txtUid->resize(desk::fields::leastWidth(txtUid), txtUid->height());
    // QRect::right() is x + width - 1, hence the + 1: a box at x 100 with width 80 has right() 179
    // and ends at 180. The list button then fills the space up to the browse ribbon, with a gap of
    // 60 twips on both sides.
    const int listLeft = txtUid->geometry().right() + 1 + pixels(60);
    btnList->setGeometry(listLeft, btnList->y(), ribbonBrowse->x() - pixels(60) - listLeft,
                         btnList->height());
}

void ba_frmDeposit::buildReceiptPage() {
    QWidget* p = bkFrame1;
    inputPanel = new QFrame(p);
    inputPanel->setObjectName(QStringLiteral("bkFrame"));
    inputPanel->setGeometry(twips(60, 60, 9100, 780));
    auto* l = new QLabel(QStringLiteral("Deposit Date :"), inputPanel);
    l->setGeometry(twips(60, 60, 1380, 285));
    txtDepositDate = new QLineEdit(inputPanel);
    txtDepositDate->setObjectName(QStringLiteral("txtDepositDate"));
    txtDepositDate->setMaxLength(11);
    txtDepositDate->setGeometry(twips(1440, 30, 1300, 315));
    // Brings the box's focus and key events to eventFilter, which checks the date on leaving and
    // opens the calendar on F2.
    txtDepositDate->installEventFilter(this);
    btnCal = new QPushButton(QStringLiteral("..."), inputPanel);
    btnCal->setObjectName(QStringLiteral("btnCal"));
    // Clicking the button leaves the focus in the date box, so a half-typed date is not checked
    // and replaced before the calendar opens.
    btnCal->setFocusPolicy(Qt::NoFocus);
    btnCal->setGeometry(twips(2760, 30, 300, 315));
    connect(btnCal, &QPushButton::clicked, this, &ba_frmDeposit::btnCal_Click);
    auto* m = new QLabel(QStringLiteral("Memo :"), inputPanel);
    m->setGeometry(twips(3180, 60, 700, 285));
    txtMemo = new QLineEdit(inputPanel);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setMaxLength(50);
    txtMemo->setGeometry(twips(3880, 30, 5120, 315));
    // Unticked at the start, which means a changed slip number is passed on to the rows below by
    // fGrid_EditMode.
    Check1 = new QCheckBox(QStringLiteral("Update Deposit Slip # line by line"), inputPanel);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(
        QStringLiteral("If checked, the Deposit slip # you entered will not update "
                       "other line's Deposit Slip #"));
    Check1->setGeometry(twips(60, 420, 4000, 315));
    btnAddInvoice = new QPushButton(QStringLiteral("Add Undeposited Transaction .."), inputPanel);
    btnAddInvoice->setObjectName(QStringLiteral("btnAddInvoice"));
    // In a QDialog an auto-default button can become the one that Enter presses; this keeps Enter
    // from opening the prompt by accident.
    btnAddInvoice->setAutoDefault(false);
    // A command that is clicked; Tab goes from the option into the receipts.
    btnAddInvoice->setFocusPolicy(Qt::NoFocus);
    btnAddInvoice->setGeometry(twips(6000, 390, 3000, 360));
    connect(btnAddInvoice, &QPushButton::clicked, this, &ba_frmDeposit::btnAddInvoice_Click);

    fGrid = makeGrid(
        p, "fGrid",
        {QStringLiteral("Pay. Date"), QStringLiteral("Pay. Type"), QStringLiteral("Ref. No."),
         QStringLiteral("Amount"), QStringLiteral("Deposit?"), QStringLiteral("Deposit To"),
         QStringLiteral("Bank Name"), QStringLiteral("Deposit Slip #"),
         QStringLiteral("Src.Trans. No."), QStringLiteral("Type"), QStringLiteral("Customer Name")},
        {10, 9, 9, 10, 7, 10, 16, 11, 11, 5, 20});
    fGrid->setGeometry(twips(60, 900, frameWidth() - 150, kPageHeight - 900 - 570));
    grid::SheetModel& s = fGrid->sheet();
    // Tick, Bank, BankName and Slip stay open to the user. The other columns are locked below
    // because they show the receipt as it was recorded.
    s.setKind(grid::Block::columns(Tick, Tick), grid::CellKind::CheckBox);
    s.setKind(grid::Block::columns(Bank, BankName), grid::CellKind::ComboList);
    s.setLocked(grid::Block::columns(PayDate, Amount), true);
    s.setLocked(grid::Block::columns(Source, CustName), true);
    s.setAlign(grid::Block::columns(Amount, Amount), grid::CellAlign(1));
    connect(fGrid, &grid::SpreadGrid::comboSelChange, this, &ba_frmDeposit::fGrid_ComboSelChange);
    connect(fGrid, &grid::SpreadGrid::editMode, this, &ba_frmDeposit::fGrid_EditMode);
    // The horizontal scroll bar only while the grid (or its cell editor) has the focus.
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cell editor is a descendant of the grid, so isAncestorOf keeps the bar while a cell is
    // being edited. When the application loses the focus, now is null and the bar goes too.
    // Passing this as context ends the connection with the form.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const bool inside = now && (now == fGrid || fGrid->isAncestorOf(now));
        fGrid->setHorizontalScrollBarPolicy(inside ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
    });
}

// The summary is output: it is read-only in all modes and filled by addSummaryLine. Its last
// column has width 0 and carries transnumseq, so the key of a stored row travels from loading to
// writeRecord without being shown.
void ba_frmDeposit::buildSummaryPage() {
    fdepGrid = makeGrid(bkFrame2, "fdepGrid",
                        {QStringLiteral("Deposit To"), QStringLiteral("Bank Name"),
                         QStringLiteral("Deposit Slip #"), QStringLiteral("Deposit Total"),
                         QStringLiteral("OrgTNumSeq")},
                        {12, 30, 14, 14, 0});
    fdepGrid->setGeometry(twips(60, 60, frameWidth() - 150, kPageHeight - 60 - 570));
    fdepGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fdepGrid->sheet().setAlign(grid::Block::columns(SumTotal, SumTotal), grid::CellAlign(1));
}

// --- the record -------------------------------------------------------------------------------

FieldList ba_frmDeposit::recordLayout() const {
    return forms::bankDepositHeaderFields();
}

FieldList ba_frmDeposit::detailLayout() const {
    return forms::bankDepositLineFields();
}

// Returns all rows of the deposit, not just one; fillFields turns each into a summary line. The
// left join keeps a row whose bank account is missing from glacct, with an empty name.
Recordset ba_frmDeposit::findRecord(const QString& key) {
    return desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT d.transnumseq, d.transnum, d.bankid, d.depositno, d.depositdate, "
                       "d.amount, d.memo, g.uname FROM bankdeposit d LEFT JOIN glacct g ON "
                       "d.bankid = g.uid WHERE d.transnum = ? ORDER BY d.transnumseq"),
        {key});
}

void ba_frmDeposit::fillFields(const Recordset& row) {
    // A copy, because walking through the rows moves the cursor and the argument is const.
    Recordset r = row;
    r.moveFirst();
    const QString number = r.text(u"transnum");
    txtDepositDate->setText(
        r.isNull(u"depositdate") ? QString() : Module1::formatDateText(r.date(u"depositdate")));
    // Date and memo are taken from the first row; writeRecord puts the same values into all rows
    // of a deposit.
    txtMemo->setText(Module1::nullToEmpty(r.value(u"memo")));
    fdepGrid->setMaxRows(0);
    for (; !r.eof(); r.moveNext())
        addSummaryLine(r.text(u"bankid"), Module1::nullToEmpty(r.value(u"uname")),
                       r.text(u"depositno"), r.money(u"amount"), r.text(u"transnumseq"));
    // Must come before fillReceipts: appendReceipt looks each receipt's bank up in these lists.
    // The number is passed so that accounts used by this deposit are listed even if they are no
    // longer banks.
    loadBankLists(number);
    // The aliases uid and nextdepositno are the names appendReceipt reads, so stored receipts and
    // undeposited ones go through the same code. The link from receipt to deposit is
    // deposittransnum.
    fillReceipts(desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT a.paymentdate, a.paysubtype, a.cardno, a.amount, a.glacct AS uid, "
                       "a.transnum, a.type, a.custname, a.depositno AS nextdepositno FROM "
                       "arpayheader a WHERE a.type IN (?, ?, ?) AND a.deposittransnum = ? "
                       "ORDER BY a.paysubtype, a.transnum"),
        {QStringLiteral("PAY"), QStringLiteral("PRE"), QStringLiteral("RFN"), number}));
    if (fGrid->maxRows() == 0)
        information(
            QStringLiteral("Bank Deposit Register # : %1.  Detail records not found!").arg(number),
            this);
}

void ba_frmDeposit::clearFields() {
    txtDepositDate->clear();
    txtMemo->clear();
    fGrid->setMaxRows(0);
    fdepGrid->setMaxRows(0);
    // The amounts belong to the grid rows by position and must go with them. Edit column and row 0
    // mean that no cell is remembered, as cells count from 1.
    m_amounts.clear();
    m_editCol = m_editRow = 0;
}

void ba_frmDeposit::writeFields(Recordset&) {
    // The header rows are written by writeRecord, one per deposit line.
}

// Adds one header row per summary line, so it depends on the summary being current. Number, date,
// memo, user and input time repeat in each row; bank, slip, amount and transnumseq differ.
void ba_frmDeposit::writeRecord(Recordset& rs) {
    // Text in any other form gives a null date; checkFields refuses such text with the same
    // format.
    const QDate date = QDate::fromString(txtDepositDate->text(), QStringLiteral("MM/dd/yyyy"));
    // Read once before the loop, so all rows of the deposit carry the same time.
    const QTime now = QTime::currentTime();
    for (int r = 1; r <= fdepGrid->maxRows(); ++r) {
        rs.addNew();
        rs.setValue(u"transnumseq", fdepGrid->getText(SumKey, r));
        rs.setValue(u"transnum", txtUid->text());
        rs.setValue(u"bankid", fdepGrid->getText(SumBank, r));
        rs.setValue(u"depositno", fdepGrid->getText(SumSlip, r));
        rs.setValue(u"depositdate", date);
        // The amount is read back from the displayed text, so thousands separators have to go
        // first: 1,234.50 becomes 1234.50. Text that cannot be parsed is written as 0.
        const auto total = Money::parse(QString(fdepGrid->getText(SumTotal, r)).remove(u','));
        rs.setValue(u"amount", total ? total->toDouble() : 0.0);
        rs.setValue(u"Memo", txtMemo->text());
        rs.setValue(u"inputdate", QDate::currentDate());
        // Drops the milliseconds: 14:05:09.731 is stored as 14:05:09.
        rs.setValue(u"inputtime", QTime(now.hour(), now.minute(), now.second()));
        rs.setValue(u"userid", desk::gUserId);
        rs.update();
    }
}

void ba_frmDeposit::writeDetail(Recordset& detail) {
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        detail.addNew();
        // Unticked receipts are sent as well, with 0. The flag, not a missing row, tells the
        // posting which receipts are left out of the deposit.
        detail.setValue(u"deposit", fGrid->sheet().isChecked(Tick, r) ? 1 : 0);
        detail.setValue(u"transnum", fGrid->getText(Source, r));
        detail.setValue(u"depositno", fGrid->getText(Slip, r));
        detail.setValue(u"glacct", fGrid->getText(Bank, r));
        detail.update();
    }
}

QString ba_frmDeposit::postDocument(QString& key, int mode, const Recordset& header,
                                    const Recordset& detail, int) {
    // The posting closes the record sets it is handed: these copies are this save's own.
    Recordset rsHeader = header;
    Recordset rsDetail = detail;
    return desk::gServer->Update_BankDeposit(key, mode, rsHeader, rsDetail);
}

// The checks run in order and stop at the first failure, so the user sees one message at a time.
bool ba_frmDeposit::checkFields() {
    if (txtUid->text().trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Must have Bank Deposit Register No !"), title(),
                         MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtUid->setFocus();
        return false;
    }
    // Applies to a new deposit; an existing one passes this check with an empty summary.
    if (mode() == Add && fdepGrid->maxRows() == 0) {
        information(QStringLiteral("Deposit list is empty!"), this);
        return false;
    }
    if (!QDate::fromString(txtDepositDate->text(), QStringLiteral("MM/dd/yyyy")).isValid()) {
        Dialogs::message(
            QStringLiteral("Date format or date invalid! Date format should be MM/DD/YY or "
                           "MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"),
            title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, this);
        // The date box is on the first page, so that page has to be in front before the box can
        // take the focus.
        bkTab->setCurrentIndex(0);
        txtDepositDate->setFocus();
        return false;
    }
    // A ticked receipt without a bank would be deposited where no reconciliation finds it.
    if (const int row = deposit::firstTickedWithoutBank(receiptRows())) {
        // The row counts from 1 like the grid, and 0 means that none was found, which is why it
        // can serve as the condition.
        information(withoutBankMessage(row), this);
        return false;
    }
    return true;
}

// One reconciled row is enough to refuse the edit of the whole deposit, even if its other summary
// lines are still open. Returns true when the edit is refused, after telling the user.
bool ba_frmDeposit::refuseEditAtOnce(const QString& key) {
    const Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT btransnum FROM bankdeposit WHERE transnum = ? AND bposted = ?"),
        {key, 1});
    if (r.eof())
        return false;
    information(QStringLiteral("This transaction has been reconciled already! Bank Rec. REF # : "
                               "%1 , This transaction cannot be edited!")
                    .arg(Module1::nullToEmpty(r.value(u"btransnum"))),
                this);
    return true;
}

void ba_frmDeposit::prepareEdit() {
    // Edit begins on the receipts; the summary is built again from them before Save.
    bkTab->setCurrentIndex(0);
}

QWidget* ba_frmDeposit::firstField() const {
    return txtDepositDate;
}

QWidget* ba_frmDeposit::editFocus() const {
    return txtDepositDate;
}

void ba_frmDeposit::setDefaults() {
    // The lists come first, as the receipts look up their bank in them. Without a register number
    // they hold just the blank entry and the accounts of type Bank.
    loadBankLists(QString());
    fillReceipts(deposit::undepositedReceipts(*desk::gServer));
    txtDepositDate->setText(today());
}

void ba_frmDeposit::enableControls() {
    fGrid->setMode(grid::SpreadGrid::Mode::Normal);
    // Covers the date, memo and slip option in one step, as they are children of this panel. The
    // summary grid is not switched here because it stays read-only.
    inputPanel->setEnabled(true);
    btnAddInvoice->setEnabled(true);
}

void ba_frmDeposit::disableControls() {
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    inputPanel->setEnabled(false);
    btnAddInvoice->setEnabled(false);
}

// --- the receipt rows -------------------------------------------------------------------------

void ba_frmDeposit::loadBankLists(const QString& registerNo) {
    try {
        // Both lists start with a blank entry and grow together, so one index means the same
        // account in either. Adding to one without the other would pair numbers with wrong names.
        m_bankNumbers = {QString()};
        m_bankNames = {QString()};
        for (Recordset b = desk::gServer->Get_sqlResult(
                 QStringLiteral("SELECT uid, uname FROM glacct WHERE accttype = ? ORDER BY uid"),
                 {QStringLiteral("Bank")});
             b.hasField(u"uid") && !b.eof(); b.moveNext()) {
            m_bankNumbers << Module1::nullToEmpty(b.value(u"uid"));
            m_bankNames << Module1::nullToEmpty(b.value(u"uname"));
        }
        // Adds accounts that this deposit's receipts carry but the query above did not return, so
        // their rows can still show the account. A null account becomes empty text, which matches
        // the blank first entry and is not added again.
        if (!registerNo.isEmpty()) {
            for (Recordset a = desk::gServer->Get_sqlResult(
                     QStringLiteral("SELECT DISTINCT glacct FROM arpayheader WHERE "
                                    "deposittransnum = ? ORDER BY glacct"),
                     {registerNo});
                 a.hasField(u"glacct") && !a.eof(); a.moveNext()) {
                const QString account = Module1::nullToEmpty(a.value(u"glacct"));
                if (!m_bankNumbers.contains(account)) {
                    m_bankNumbers << account;
                    m_bankNames << kNotExist;
                }
            }
        }
        fGrid->sheet().setComboItems(grid::Block::columns(Bank, Bank), m_bankNumbers);
        fGrid->sheet().setComboItems(grid::Block::columns(BankName, BankName), m_bankNames);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void ba_frmDeposit::setBankIndex(int row, const QString& bank) {
    // With the numbers blank, 1010 and 1020, bank 1020 gives index 2 in both columns. An empty or
    // unknown bank gives -1, no selection, rather than index 0, the blank entry.
    const int at = bank.isEmpty() ? -1 : int(m_bankNumbers.indexOf(bank));
    fGrid->sheet().setComboIndex(Bank, row, at);
    fGrid->sheet().setComboIndex(BankName, row, at);
}

void ba_frmDeposit::appendReceipt(const Recordset& r) {
    // Takes the record set's current row and leaves the cursor where it is; fillReceipts does the
    // moving. Also serves btnAddInvoice_Click.
    const int row = fGrid->maxRows() + 1;
    fGrid->setMaxRows(row);
    // The cells get their lists before setBankIndex picks an entry by position.
    fGrid->sheet().setComboItems(grid::Block::cell(Bank, row), m_bankNumbers);
    fGrid->sheet().setComboItems(grid::Block::cell(BankName, row), m_bankNames);
    fGrid->setText(
        PayDate, row,
        r.isNull(u"paymentdate") ? QString() : Module1::formatDateText(r.date(u"paymentdate")));
    fGrid->setText(PayType, row, Module1::nullToEmpty(r.value(u"paysubtype")));
    fGrid->setText(RefNo, row, Module1::nullToEmpty(r.value(u"cardno")));
    const Money amount = r.isNull(u"amount") ? Money() : r.money(u"amount");
    // Grid row r belongs to m_amounts[r - 1]. The exact amount is kept here because the cell holds
    // formatted text; a null amount counts as zero, so the list still grows with the grid.
    m_amounts.append(amount);
    fGrid->setText(Amount, row, amountText(amount));
    // Receipts start ticked: a new deposit proposes them all, and those of a stored deposit
    // already belong to it.
    fGrid->sheet().setValue(Tick, row, 1);
    setBankIndex(row, Module1::nullToEmpty(r.value(u"uid")));
    fGrid->setText(Slip, row, Module1::nullToEmpty(r.value(u"nextdepositno")));
    fGrid->setText(Source, row, Module1::nullToEmpty(r.value(u"transnum")));
    fGrid->setText(Type, row, Module1::nullToEmpty(r.value(u"type")));
    fGrid->setText(CustName, row, Module1::nullToEmpty(r.value(u"custname")));
}

void ba_frmDeposit::fillReceipts(Recordset r) {
    // Rows and amounts are emptied together, since appendReceipt adds to both and the positions
    // would shift otherwise.
    fGrid->setMaxRows(0);
    m_amounts.clear();
    try {
        for (; r.hasField(u"transnum") && !r.eof(); r.moveNext())
            appendReceipt(r);
        // The sub types are collected into a list that counts from 0 while grid rows count from 1,
        // hence start + 1 below: a group starting at index 2 gets its line above row 3.
        QStringList subTypes;
        for (int row = 1; row <= fGrid->maxRows(); ++row)
            subTypes << fGrid->getText(PayType, row);
        // A line along the top of each new pay sub type group.
        for (int start : deposit::groupStarts(subTypes))
            fGrid->sheet().setTopLineColor(grid::Block::rows(start + 1, start + 1),
                                           QColor(0, 0, 128));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

QString ba_frmDeposit::withoutBankMessage(int row) const {
    QString text = deposit::withoutBankMessage(row);
    // Looks for a hint on the default bank by the pay type of the refused row. An empty hint
    // leaves the message as it is; otherwise it follows on a line of its own.
    const QString hint = desk::defaultBankHint(*desk::gServer, QStringLiteral("bankdepositdefault"),
                                               fGrid->getText(PayType, row));
    if (!hint.isEmpty())
        text += QLatin1Char('\n') + hint;
    return text;
}

QList<deposit::ReceiptRow> ba_frmDeposit::receiptRows() const {
    // Takes a snapshot of the grid for the deposit functions, so that checks and totals work from
    // the same data. List index 0 is grid row 1; the amount comes from m_amounts, not from the
    // cell text.
    QList<deposit::ReceiptRow> rows;
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        rows.append({fGrid->sheet().isChecked(Tick, r), fGrid->getText(Bank, r),
                     fGrid->getText(BankName, r), fGrid->getText(Slip, r), m_amounts.value(r - 1)});
    return rows;
}

// Carries over the position rather than the text, because two accounts may share a bank name and a
// name alone would not identify one.
void ba_frmDeposit::fGrid_ComboSelChange(int col, int row) {
    if (mode() == View)
        return;
    // Both lists hold the same accounts in the same order.
    if (col == Bank)
        fGrid->sheet().setComboIndex(BankName, row, fGrid->sheet().comboIndex(Bank, row));
    else if (col == BankName)
        fGrid->sheet().setComboIndex(Bank, row, fGrid->sheet().comboIndex(BankName, row));
}

void ba_frmDeposit::fGrid_EditMode(int col, int row, int editing, bool) {
    if (editing == 1) {
        // Remembers the text before the edit, once per cell. Starting again on the same cell keeps
        // the remembered text, which the end of this method brings up to date after a change.
        if (col != m_editCol || row != m_editRow) {
            m_editCol = col;
            m_editRow = row;
            m_editOldText = fGrid->getText(col, row);
        }
        return;
    }
    // Goes on when editing ends in a slip cell whose start was recorded; for any other cell the
    // old text would belong elsewhere.
    if (col != Slip || col != m_editCol || row != m_editRow)
        return;
    const QString slip = fGrid->getText(Slip, row);
    if (slip == m_editOldText)
        return;
    if (!Check1->isChecked()) {
        QStringList slips;
        for (int r = 1; r <= fGrid->maxRows(); ++r)
            slips << fGrid->getText(Slip, r);
        // Takes the edited row as a list index, so row 2 is passed as 1, along with the old slip
        // text. Only the rows below are written back afterwards: with four rows, 3 and 4 from
        // slips 2 and 3.
        deposit::copySlipDown(slips, row - 1, m_editOldText);
        for (int r = row + 1; r <= fGrid->maxRows(); ++r)
            fGrid->setText(Slip, r, slips.at(r - 1));
    }
    // The next edit of this cell compares with the new text, so leaving it unchanged does not copy
    // again.
    m_editOldText = slip;
}

void ba_frmDeposit::btnAddInvoice_Click() {
    const std::optional<QString> answer = Dialogs::input(
        QStringLiteral("Type in the Customer Payment (or Prepayment/depsoit) Register # to add to "
                       "the list then click OK.."),
        QStringLiteral("Add a Undeposited Transaction"), {}, 0, false, this);
    // No value means the prompt was cancelled; an empty answer is dropped separately below, also
    // without a message.
    if (!answer)
        return;
    // Brings the number into one form before the exact comparison with the list and the query: "
    // p123 " becomes P123.
    const QString number = answer->trimmed().toUpper();
    if (number.isEmpty())
        return;
    // A receipt listed twice would count twice in the totals, so the existing line is named
    // instead.
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        if (fGrid->getText(Source, r) == number) {
            Dialogs::message(QStringLiteral("Register # : %1 is in the list already! Line # : %2")
                                 .arg(number)
                                 .arg(r),
                             QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            return;
        }
    }
    try {
        const Recordset r = deposit::undepositedReceipt(*desk::gServer, number);
        if (r.eof()) {
            information(
                QStringLiteral("Register # :%1 is deposited already or invalid!").arg(number),
                this);
            return;
        }
        // The receipt goes in ticked at the end, outside the pay type grouping, and no group line
        // is drawn for it. The summary takes it in when computeTotals next runs.
        appendReceipt(r);
        information(QStringLiteral("Register # : %1 has been added to the last line of the list!")
                        .arg(number),
                    this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- the summary ------------------------------------------------------------------------------

void ba_frmDeposit::addSummaryLine(const QString& bank, const QString& name, const QString& slip,
                                   Money total, const QString& key) {
    // Shared by fillFields, which passes stored rows, and computeTotals, which passes computed
    // lines, so both look alike and keep their key in the last column.
    const int row = fdepGrid->maxRows() + 1;
    fdepGrid->setMaxRows(row);
    fdepGrid->setText(SumBank, row, bank);
    fdepGrid->setText(SumName, row, name);
    fdepGrid->setText(SumSlip, row, slip);
    // A zero total shows as a plain 0, which writeRecord reads back as zero.
    fdepGrid->setText(SumTotal, row, total.isZero() ? QStringLiteral("0") : amountText(total));
    fdepGrid->setText(SumKey, row, key);
}

// Rebuilds the summary from the receipts and returns true, or returns false with the first page in
// front. A new deposit without receipts has its summary emptied; a ticked receipt without a bank
// leaves the summary as it was.
bool ba_frmDeposit::computeTotals() {
    if (mode() == Add && fGrid->maxRows() == 0) {
        fdepGrid->setMaxRows(0);
        bkTab->setCurrentIndex(0);
        return false;
    }
    const QList<deposit::ReceiptRow> rows = receiptRows();
    if (const int row = deposit::firstTickedWithoutBank(rows)) {
        information(withoutBankMessage(row), this);
        bkTab->setCurrentIndex(0);
        return false;
    }
    // Begins after the refusals, so their message boxes do not appear under a busy cursor.
    BusyCursor busy;
    QList<deposit::SummaryLine> lines;
    // When editing, the present lines go in with their transnumseq but an empty amount: the keys
    // stay known, and the stored totals are not added to the new ones. A new deposit starts from
    // an empty list.
    if (mode() == Edit)
        for (int r = 1; r <= fdepGrid->maxRows(); ++r)
            lines.append({fdepGrid->getText(SumBank, r), fdepGrid->getText(SumName, r),
                          fdepGrid->getText(SumSlip, r), Money(), fdepGrid->getText(SumKey, r)});
    deposit::buildSummary(rows, lines, mode() == Edit);
    // Cleared after the lines above were read from it; doing this earlier would lose the keys.
    fdepGrid->setMaxRows(0);
    for (const deposit::SummaryLine& l : lines)
        addSummaryLine(l.bank, l.bankName, l.slip, l.total, l.transnumSeq);
    return true;
}

// --- the date ---------------------------------------------------------------------------------

void ba_frmDeposit::txtDepositDate_LostFocus() {
    if (mode() == View)
        return;
    // The blank test comes first, so an empty box is not handed to validateDateField. Blank or
    // invalid input becomes today's date, and the box does not stay empty after the user leaves
    // it.
    if (txtDepositDate->text().trimmed().isEmpty() ||
        !Module1::validateDateField(txtDepositDate, 0))
        txtDepositDate->setText(today());
}

void ba_frmDeposit::btnCal_Click() {
    if (mode() == View)
        return;
    // The button takes no focus itself, so the date box is given it before the calendar opens. The
    // calendar gets the box through getCntr; no result is read back here.
    txtDepositDate->setFocus();
    mm_frmcal calendar(this);
    calendar.getCntr(txtDepositDate, 0, 0);
    Dialogs::execDialog(calendar);
}

bool ba_frmDeposit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDepositDate) {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup also sends FocusOut, but the user has
            // not left the box then; a half-typed date is kept in these cases.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                txtDepositDate_LostFocus();
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && mode() != View) {
            // Returning true uses up F2, so the box does not see the key. FocusOut is passed on
            // below, because the line edit has to handle it as well.
            btnCal_Click();
            return true;
        }
    }
    return DocumentForm::eventFilter(watched, event);
}
