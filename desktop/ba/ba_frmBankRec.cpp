/*
 * Lets a user reconcile a bank account with its statement, or look at a stored reconciliation.
 * While adding, the first page takes the account, the date and the amounts; leaving it loads the
 * book balance and the uncleared items once and then locks account and date. Ticks on the other
 * two pages move the outstanding figures, and each change ends in recomputeDifference, which
 * enables Save when the difference reads zero. The lists m_out and m_in run parallel to the two
 * grids and are what gets posted. The flag m_loaded guards the single load, and m_filling silences
 * the tick handler while code writes to a grid.
 */
#include "desktop/ba/ba_frmBankRec.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/NumberBoxes.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

// Both heights are in the units that twips() takes, like the other positions in this form.
constexpr int kPageHeight = 3780;
constexpr int kSummaryHeight = 1380;
const QString kBank = QStringLiteral("Bank");

// The clearing lists' columns.
enum ListCol { Date = 1, Ref, Cleared, Amount, Text, Type, Key, kListCols = Key };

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

// A number as the boxes take it: commas in groups of three ("1,2,3" is none).
bool numeric(const QString& text) {
    return !text.trimmed().isEmpty() && desk::isNumberText(text);
}

// Builds one of two pick lists over the same table. The near one takes 15 rows in descending
// number order and leaves out the account; the other takes all rows and shows it.
lookup::LookupDefinition reconciliationList(bool near) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = near ? QStringLiteral("Select Registered Reconcile")
                                : QStringLiteral("Select a Bank Reconcile");
    d.argSelectStr = near ? QStringLiteral("select top 15") : QStringLiteral("select");
    d.argTableName = QStringLiteral("bankrec");
    d.argExtendedWhere = near ? QString() : QStringLiteral(" ");
    d.argOrderBy = QStringLiteral("order by transnum");
    d.argAscDes = near ? QStringLiteral("DESC") : QString();
    d.argUniqueField = QStringLiteral("transnum");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    if (near) {
        // The column settings below are matched by position to this field list, so a field added
        // or moved here needs the same change in titles, widths, alignments, colours and data
        // types.
        d.argSelectedField = d.argDisplayingField =
            QStringLiteral("transnum,statementdate,endbal,reference");
        d.argSearchableCol = QStringLiteral("|1|4|");
        d.argFieldTitle = QStringLiteral("Reg. #|Reconcile Date|Amount|Memo  ");
        d.argFieldWidth = QStringLiteral("8,9,10,30");
        d.argFieldAlign = QStringLiteral("0,0,0,0");
        d.argFieldColor = QStringLiteral(",,,2,,,");
        d.argColDataType = QStringLiteral(",d,c,,");
    } else {
        d.argSelectedField = d.argDisplayingField =
            QStringLiteral("transnum,accountno,statementdate,endbal,reference");
        d.argSearchableCol = QStringLiteral("|1|2|");
        d.argFieldTitle = QStringLiteral("Reg. #|Bank Acct No.|Date|Ending Balance|Memo");
        d.argFieldWidth = QStringLiteral("10,12,10,12,20");
        d.argFieldAlign = QStringLiteral("0,0,0,1,0");
        d.argFieldColor = QStringLiteral(",2,,,");
        d.argColDataType = QStringLiteral(",,d,c,");
    }
    return d;
}

// Both clearing lists are built here and share the ListCol layout, so one fill routine and one
// tick routine serve them. The headings must hold seven texts, one for each column up to Key.
grid::SpreadGrid* makeList(QWidget* page, const char* name, const QStringList& headings) {
    auto* g = new grid::SpreadGrid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setMaxCols(kListCols);
    g->setMaxRows(0);
    // The source type and key are what the posting finds a row by; the memo column shows the
    // type already.
    const double widths[] = {13, 14, 9, 13, 41, 0, 0};
    for (int c = 1; c <= kListCols; ++c) {
        g->setText(c, 0, headings.at(c - 1));
        g->setColWidthChars(c, widths[c - 1]);
    }
    // Column 0 holds the row headings; with no width and the header hidden, the list starts at the
    // date.
    g->setColWidthChars(0, 0);
    g->verticalHeader()->hide();
    grid::SheetModel& s = g->sheet();
    s.setKind(grid::Block::columns(Cleared, Cleared), grid::CellKind::CheckBox);
    // Columns 1 to 2 and 4 to 7 are locked, which leaves column 3, the tick, as the one a user can
    // change.
    s.setLocked(grid::Block::columns(Date, Ref), true);
    s.setLocked(grid::Block::columns(Amount, Key), true);
    s.setAlign(grid::Block::columns(Amount, Amount), grid::CellAlign(1));
    g->setGeometry(twips(60, 60, 9135, kPageHeight - 60 - 570));
    return g;
}

}  // namespace

DocumentFormDescriptor ba_frmBankRec::makeDescriptor() {
    DocumentFormDescriptor d;
    d.formName = QStringLiteral("ba_frmBankRec");
    d.caption = QStringLiteral(" Bank Reconcile ");
    d.table = QStringLiteral("bankrec");
    d.keyField = QStringLiteral("transnum");
    d.keyLabel = QStringLiteral("Reconcile Register No. :");
    d.keyLabelWidth = 2280;
    d.rightId = 44;
    d.numberSource = QStringLiteral("no_bankrec");
    d.requiredKeyLabel = QStringLiteral("Reconcile Register No.");
    d.notFoundText = QStringLiteral("Reconcile Register No. : ");
    d.browseKeys = {QStringLiteral("Reg. No [Bank Rec. Register No.]"),
                    QStringLiteral("Bank No. [Bank G/L Account No.]")};
    d.nameField = QStringLiteral("accountno");
    d.nameBox = QStringLiteral("txtAcctNo");
    d.callerContexts = {};
    d.customerPanel = false;
    d.pagesInView = true;
    // The save's checks are the form's, in its order; a number on file is the posting's.
    d.keyCheckedBeforeSave = false;
    // A single ampersand marks the shortcut key and a doubled one shows as a plain ampersand, so
    // the second tab reads "2. Checks & Credits" and answers to Alt+2.
    d.pageCaptions = {QStringLiteral("&1. Select a Bank"), QStringLiteral("&2. Checks && Credits"),
                      QStringLiteral("&3. Deposits && Debits")};
    d.listDefinition = reconciliationList(false);
    d.nearList = reconciliationList(true);
    return d;
}

// The order matters: the base class makes the page frames first, then the boxes and grids are put
// on them, and finishDocument runs once they exist.
ba_frmBankRec::ba_frmBankRec(QWidget* parent) : DocumentForm(makeDescriptor(), parent) {
    setObjectName(QStringLiteral("ba_frmBankRec"));
    btnList->setText(QStringLiteral("&List Bank Rec .."));
    // Saved reconciliations are final: no edit, void or print.
    removeCommand(btnEdit);
    removeCommand(btnDelete);
    removeCommand(btnPrint);
    buildAccountPage();
    fGrid = makeList(
        bkFrame2, "fGrid",
        {QStringLiteral("Check/Ref. Date"), QStringLiteral("Check/Ref. No."),
         QStringLiteral("Cleared?"), QStringLiteral("Amount"), QStringLiteral("Payee Info. / Memo"),
         QStringLiteral("Source Trans Type"), QStringLiteral("Source Trans No.")});
    fGrid2 = makeList(bkFrame3, "fGrid2",
                      {QStringLiteral("Deposit Date"), QStringLiteral("Deposit/Ref No."),
                       QStringLiteral("Cleared?"), QStringLiteral("Amount"), QStringLiteral("Memo"),
                       QStringLiteral("Source Trans Type"), QStringLiteral("Source Trans No.")});
    connect(fGrid, &grid::SpreadGrid::buttonClicked, this, &ba_frmBankRec::fGrid_ButtonClicked);
    connect(fGrid2, &grid::SpreadGrid::buttonClicked, this, &ba_frmBankRec::fGrid2_ButtonClicked);
    QFrame* pages[] = {bkFrame2, bkFrame3};
    for (int i = 0; i < 2; ++i) {
        // This gives 3780 - 375 - 90 = 3315. The grid above starts at 60 and is 3150 high, so it
        // ends at 3210 and the buttons stay clear of it.
        const int top = kPageHeight - 375 - 90;
        btnclearAll[i] = new QPushButton(QStringLiteral("Mark All"), pages[i]);
        btnclearAll[i]->setObjectName(QStringLiteral("btnclearAll_%1").arg(i));
        btnclearAll[i]->setGeometry(twips(120, top, 1215, 375));
        btnUnmarkAll[i] = new QPushButton(QStringLiteral("Unmark All"), pages[i]);
        btnUnmarkAll[i]->setObjectName(QStringLiteral("btnUnmarkAll_%1").arg(i));
        btnUnmarkAll[i]->setGeometry(twips(1395, top, 1215, 375));
        // In a dialog an auto-default button with the focus would take the Enter key, and one
        // press could change the ticks of a whole list.
        for (QPushButton* b : {btnclearAll[i], btnUnmarkAll[i]})
            b->setAutoDefault(false);
        // The index is captured by value, because the loop variable is gone when the click
        // arrives. Index 0 is the checks and credits, 1 the deposits and debits.
        connect(btnclearAll[i], &QPushButton::clicked, this, [this, i] { btnclearAll_Click(i); });
        connect(btnUnmarkAll[i], &QPushButton::clicked, this, [this, i] { btnUnmarkAll_Click(i); });
    }
    buildSummary();
    // After the frame's own page step: the pages beyond the first need an account and a date.
    connect(bkTab, &QTabWidget::currentChanged, this, &ba_frmBankRec::pageChanged);
    finishDocument(kPageHeight, kSummaryHeight);
    // The figures go below the pages: 420 + 3780 + 60 puts their top at 4260.
    Picture1->setGeometry(twips(0, 420 + kPageHeight + 60, 9375, kSummaryHeight - 60));
}

// Builds the entry boxes of the first page on one panel. The common parent lets enableControls and
// disableControls switch them together, and eventFilter recognises them by it.
void ba_frmBankRec::buildAccountPage() {
    inputPanel = new QFrame(bkFrame1);
    inputPanel->setObjectName(QStringLiteral("bkAccountPanel"));
    inputPanel->setGeometry(twips(60, 60, 9135, kPageHeight - 540));
    QWidget* p = inputPanel;
    auto label = [p](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, p);
        l->setGeometry(twips(left, top + 30, width, 285));
        return l;
    };
    auto box = [p, this](const char* name, int left, int top, int width, int maxLength) {
        auto* b = new QLineEdit(p);
        b->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        b->setGeometry(twips(left, top, width, 315));
        // The form sees the focus and key events of the box through this filter, which is how the
        // leave handlers and F2 are reached.
        b->installEventFilter(this);
        return b;
    };
    auto button = [p](const char* name, int left, int top) {
        auto* b = new QPushButton(QStringLiteral("..."), p);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setGeometry(twips(left, top, 330, 315));
        return b;
    };
    // Row n starts at 90 + 450 * n, so the service charge in row 4 stands at 1890.
    constexpr int kLabel = 60, kBox = 1800, kRow = 450, kTop = 90;
    label(QStringLiteral("Bank G/L Acct. :"), kLabel, kTop, 1700);
    txtAcctNo = box("txtAcctNo", kBox, kTop, 1905, 10);
    btnbrowseAcct[0] = button("btnbrowseAcct", kBox + 1925, kTop);
    label(QStringLiteral("Bank Name :"), 4115, kTop, 1250);
    txtAcctName = box("txtAcctName", 5385, kTop, 3195, 35);
    btnbrowseAcct[1] = button("btnbrowseAcct", 8600, kTop);
    label(QStringLiteral("Statement Date :"), kLabel, kTop + kRow, 1700);
    txtStatementDate = box("txtStatementDate", kBox, kTop + kRow, 1320, 11);
    btnCal = button("btnCal", kBox + 1340, kTop + kRow);
    // A click must not take the focus from the date box: losing it would run the leave handler,
    // which fills an empty date with today before the calendar opens.
    btnCal->setFocusPolicy(Qt::NoFocus);
    connect(btnCal, &QPushButton::clicked, this, &ba_frmBankRec::btnCal_Click);
    // One call lays out a whole amount line: caption, right-aligned box and hint. The row number
    // counts from 0 at the account line.
    auto amountRow = [&](int row, const QString& caption, const char* name, const QString& hint) {
        label(caption, kLabel, kTop + row * kRow, 1700);
        QLineEdit* b = box(name, kBox, kTop + row * kRow, 1660, 15);
        b->setAlignment(Qt::AlignRight);
        label(hint, kBox + 1740, kTop + row * kRow, 5400);
        return b;
    };
    txtAmount = amountRow(2, QStringLiteral("Ending Balance :"), "txtAmount",
                          QStringLiteral("( Bank Statement Ending Balance )"));
    label(QStringLiteral("Memo :"), kLabel, kTop + 3 * kRow, 1700);
    txtMemo = box("txtMemo", kBox, kTop + 3 * kRow, 7120, 100);
    txtServiceCharge = amountRow(4, QStringLiteral("Service Charge :"), "txtServiceCharge",
                                 QStringLiteral("( Total of Bank Service Charge )"));
    txtOtherCharge = amountRow(5, QStringLiteral("Other Charges :"), "txtOtherCharge",
                               QStringLiteral("( Total of Bank Other Charges )"));
    txtOtherIncome =
        amountRow(6, QStringLiteral("Other Incomes :"), "txtOtherIncome",
                  QStringLiteral("( Total of Other Incomes such as  interest income .. )"));
    // The statement's balance may be overdrawn; the charges and the income are amounts.
    desk::markNumberBox(txtAmount, desk::NumberKind::Amount,
                        desk::NumberFlag::Negative | desk::NumberFlag::Cents);
    // Without the Negative flag these three differ from the ending balance: a charge is entered as
    // a positive amount and difference() subtracts it.
    for (QLineEdit* b : {txtServiceCharge, txtOtherCharge, txtOtherIncome})
        desk::markNumberBox(b, desk::NumberKind::Amount, desk::NumberFlag::Cents);

    // The pair takes entries while adding, until the lists are loaded for it.
    m_account = new BankFields(this, {txtAcctNo, txtAcctName, btnbrowseAcct[0], btnbrowseAcct[1]},
                               [this] { return mode() == Add && !m_loaded; });
    m_account->setPickFocus(txtStatementDate);
    // The selection locks the boxes read-only; an account left as it was is not read again.
    BankFields::LeaveRules rules;
    rules.recheckUnchangedNumber = rules.recheckUnchangedName = false;
    rules.strictEntry = true;
    m_account->setLeaveRules(rules);
    // A refusal from the name box shows the page of the boxes.
    m_account->setRefusedHandler([this](bool fromName) {
        if (fromName)
            bkTab->setCurrentIndex(0);
    });
    // The name follows from the number: Tab goes on from the number to the statement date;
    // the name box and the lookups are reached by click (F2 opens the lookups).
    txtAcctName->setFocusPolicy(Qt::ClickFocus);
    for (QPushButton* b : btnbrowseAcct)
        b->setFocusPolicy(Qt::NoFocus);
    QWidget* order[] = {txtAcctNo,        btnbrowseAcct[0], txtAcctName, btnbrowseAcct[1],
                        txtStatementDate, txtAmount,        txtMemo,     txtServiceCharge,
                        txtOtherCharge,   txtOtherIncome,   btnNext1};
    // Each call puts one widget directly after its predecessor, so the chain has to be built from
    // the front. Widgets that refuse Tab focus may stand in it; Tab passes over them.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Builds the strip of figures from a table. Each entry carries the address of the member pointer
// to set, so a new figure needs a member and one line here.
void ba_frmBankRec::buildSummary() {
    Picture1 = new QFrame(bkFrame);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    struct Figure {
        const char* name;
        const char* caption;
        QLineEdit** box;
    };
    const Figure figures[] = {
        {"txtSystemBalance", "System Balance", &txtSystemBalance},
        {"txtEndingBalance", "Ending Balance", &txtEndingBalance},
        {"txtOutStandingChecks", "Outstanding Checks", &txtOutStandingChecks},
        {"txtDepositsinTransit", "Deposits in Transit", &txtDepositsinTransit},
        {"txtDifference", "Differences", &txtDifference},
        {"txtLastReconciled", "Last Reconciled", &txtLastReconciled},
        {"txtLastBalance", "Last  Balance", &txtLastBalance}};
    // Four figures a row, each caption above its box.
    constexpr int kWidth = 2220, kStep = 2310, kRowStep = 630;
    int n = 0;
    for (const Figure& f : figures) {
        // Figure 4, the difference, opens the second row at left 60 and top 675; figure 6, the
        // last balance, stands at left 60 + 2 * 2310 = 4680.
        const int left = 60 + (n % 4) * kStep;
        const int top = 45 + (n / 4) * kRowStep;
        auto* l = new QLabel(QString::fromLatin1(f.caption), Picture1);
        l->setGeometry(twips(left, top, kWidth, 270));
        auto* b = new QLineEdit(Picture1);
        b->setObjectName(QString::fromLatin1(f.name));
        // The figures are filled by code and read back from these boxes as numbers, so the user
        // must not be able to type into them.
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAlignment(Qt::AlignRight);
        b->setGeometry(twips(left, top + 270, kWidth, 315));
        *f.box = b;
        ++n;
    }
    QFont bold = txtDifference->font();
    bold.setBold(true);
    txtDifference->setFont(bold);
}

// --- the record -------------------------------------------------------------------------------

FieldList ba_frmBankRec::recordLayout() const {
    return forms::reconciliationHeaderFields();
}

FieldList ba_frmBankRec::detailLayout() const {
    return forms::reconciliationLineFields();
}

// A text in any other form than 07/31/2024 gives an invalid date instead of an error, so callers
// that depend on the date test isValid() first.
QDate ba_frmBankRec::statementDate() const {
    return QDate::fromString(txtStatementDate->text(), QStringLiteral("MM/dd/yyyy"));
}

// Shows a stored reconciliation. Lists, header and charges are read in separate try blocks, so
// that a failure in one is reported and the others are still shown. The register number must
// already be in txtUid, since the lists and the charges are found by it.
void ba_frmBankRec::fillFields(const Recordset& row) {
    const QString number = txtUid->text();
    try {
        const bankrec::Lists lists = bankrec::markedItems(*desk::gServer, number);
        fillList(fGrid, m_out, lists.out);
        fillList(fGrid2, m_in, lists.in);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    try {
        const QString account = Module1::nullToEmpty(row.value(u"accountno"));
        txtAcctNo->setText(account);
        // An account that is no longer on file still shows its number, with a marker in place of
        // the name.
        if (desk::gServer->is_AcctNo_Exist(account, kBank))
            m_account->load(account);
        else
            txtAcctName->setText(QStringLiteral("** Not Found **"));
        txtAmount->setText(row.isNull(u"endbal") ? QString()
                                                 : bankrec::amountText(row.money(u"endbal")));
        txtStatementDate->setText(row.isNull(u"statementdate")
                                      ? QString()
                                      : Module1::formatDateText(row.date(u"statementdate")));
        txtMemo->setText(Module1::nullToEmpty(row.value(u"reference")));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // The charges and the income as the reconciliation journalled them.
    for (QLineEdit* b : {txtServiceCharge, txtOtherCharge, txtOtherIncome})
        b->clear();
    try {
        // The journal lines carry the register number as their entry number. Testing for the
        // column in the loop condition makes a result without it end the loop at once, leaving the
        // three boxes blank.
        for (Recordset l = desk::gServer->Get_sqlResult(
                 QStringLiteral("SELECT glacct, debit, credit FROM gljournaldetail WHERE "
                                "entryno = ?"),
                 {number});
             l.hasField(u"glacct") && !l.eof(); l.moveNext()) {
            // Upper case makes the comparison independent of how the account was stored. Charges
            // were journalled as debits and income as a credit, so each box reads its own side.
            const QString account = l.text(u"glacct").toUpper();
            auto amount = [&l](QStringView column) {
                return bankrec::amountText(l.isNull(column) ? Money() : l.money(column));
            };
            if (account == QLatin1String("SERVICECHR"))
                txtServiceCharge->setText(amount(u"debit"));
            else if (account == QLatin1String("OTHERCHR"))
                txtOtherCharge->setText(amount(u"debit"));
            else if (account == QLatin1String("OTHERINC"))
                txtOtherIncome->setText(amount(u"credit"));
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Returns the form to the state before a reconciliation: boxes, grids and the lists behind them
// are emptied together, since a grid row and its list item are matched by position.
void ba_frmBankRec::clearFields() {
    for (QLineEdit* b :
         {txtAcctNo, txtAcctName, txtStatementDate, txtAmount, txtMemo, txtServiceCharge,
          txtOtherCharge, txtOtherIncome, txtSystemBalance, txtEndingBalance, txtOutStandingChecks,
          txtDepositsinTransit, txtDifference, txtLastReconciled, txtLastBalance})
        b->clear();
    fGrid->setMaxRows(0);
    fGrid2->setMaxRows(0);
    m_out.clear();
    m_in.clear();
    // Without this reset the next reconciliation would skip its load and keep the account and date
    // locked.
    m_loaded = false;
    lockSelection(false);
}

// Fills the header record from the boxes. The date and amounts are taken as they stand, so this
// relies on checkFields having accepted them.
void ba_frmBankRec::writeFields(Recordset& rs) {
    const QTime now = QTime::currentTime();
    rs.setValue(u"accountno", txtAcctNo->text());
    rs.setValue(u"Description", txtAcctName->text());
    rs.setValue(u"statementdate", statementDate());
    rs.setValue(u"endbal", desk::storedMoney(txtAmount).toDouble());
    rs.setValue(u"reference", txtMemo->text());
    rs.setValue(u"ServiceCharge", desk::storedMoney(txtServiceCharge).toDouble());
    rs.setValue(u"OtherCharge", desk::storedMoney(txtOtherCharge).toDouble());
    rs.setValue(u"OtherIncome", desk::storedMoney(txtOtherIncome).toDouble());
    rs.setValue(u"inputdate", QDate::currentDate());
    // Rebuilding the time from its parts drops the milliseconds.
    rs.setValue(u"inputtime", QTime(now.hour(), now.minute(), now.second()));
    rs.setValue(u"userid", desk::gUserId);
}

void ba_frmBankRec::writeDetail(Recordset& detail) {
    // Every listed row, ticked or not: the checks and credits first.
    const std::pair<const QList<bankrec::Item>*, const char*> lists[] = {{&m_out, "cr"},
                                                                         {&m_in, "dr"}};
    // The lists and not the grids are the source here, so a tick counts once ticked() or
    // setAllTicks() has written it to the item. The cr and dr marks tell the two lists apart after
    // they are joined in one detail set.
    for (const auto& [rows, drcr] : lists) {
        for (const bankrec::Item& i : *rows) {
            detail.addNew();
            detail.setValue(u"drcr", QString::fromLatin1(drcr));
            detail.setValue(u"cleared", i.cleared ? 1 : 0);
            // Type and key together identify the source row, because keys from different tables
            // can be the same.
            detail.setValue(u"Type", i.type);
            detail.setValue(u"transnum", i.key);
            detail.update();
        }
    }
}

// The posting is left to the server, and the text it returns is handed on unchanged. The two int
// arguments play no part, as a reconciliation can be added but not edited.
QString ba_frmBankRec::postDocument(QString& key, int, const Recordset& header,
                                    const Recordset& detail, int) {
    return desk::gServer->Update_Bankrec(key, header, detail);
}

// Checks run in a fixed order and the first refusal ends them, so the user sees one message at a
// time. Blank charges are filled in at the very end, after nothing can refuse any more.
bool ba_frmBankRec::checkFields() {
    // The test reads the displayed text, the same one recomputeDifference uses for the Save
    // button, so both reach the same verdict.
    if (!bankrec::shownValue(txtDifference->text()).isZero()) {
        information(QStringLiteral("Difference should be 0 to save !"), this);
        return false;
    }
    if (Module1::requireField(txtUid, QStringLiteral("Reconcile Register No.")))
        return false;
    if (Module1::requireField(txtAcctNo, QStringLiteral("Bank G/L Account No.")))
        return false;
    // Blank is refused too, because it would otherwise be stored as though the statement ended at
    // zero.
    if (!numeric(txtAmount->text())) {
        information(QStringLiteral("Enter the ending balance !"), this);
        // The box is on the first page, which must be in front before the box can take the focus.
        bkTab->setCurrentIndex(0);
        txtAmount->setFocus();
        return false;
    }
    if (!statementDate().isValid()) {
        information(QStringLiteral("Enter the statement date !"), this);
        return false;
    }
    for (QLineEdit* b : {txtServiceCharge, txtOtherCharge})
        if (b->text().trimmed().isEmpty())
            b->setText(QStringLiteral(".00"));
    if (txtOtherIncome->text().trimmed().isEmpty())
        txtOtherIncome->setText(QStringLiteral("0"));
    return true;
}

QWidget* ba_frmBankRec::firstField() const {
    return txtAcctNo;
}

void ba_frmBankRec::enableControls() {
    inputPanel->setEnabled(true);
    for (grid::SpreadGrid* g : {fGrid, fGrid2})
        g->setMode(grid::SpreadGrid::Mode::Normal);
    for (int i = 0; i < 2; ++i) {
        btnclearAll[i]->setEnabled(true);
        btnUnmarkAll[i]->setEnabled(true);
    }
    Picture1->setEnabled(true);
    // This comes last, since it also decides the state of the Save button. It does nothing in a
    // mode other than Add.
    recomputeDifference();
}

// The grids are switched to read-only mode while the panels and buttons are disabled outright.
void ba_frmBankRec::disableControls() {
    inputPanel->setEnabled(false);
    for (grid::SpreadGrid* g : {fGrid, fGrid2})
        g->setMode(grid::SpreadGrid::Mode::ReadOnly);
    for (int i = 0; i < 2; ++i) {
        btnclearAll[i]->setEnabled(false);
        btnUnmarkAll[i]->setEnabled(false);
    }
    Picture1->setEnabled(false);
}

// The loaded items belong to one account and one date, so both are frozen once the lists are
// there. The amounts and the memo stay open, as they do not affect which items are listed.
void ba_frmBankRec::lockSelection(bool locked) {
    for (QLineEdit* b : {txtAcctNo, txtAcctName, txtStatementDate})
        b->setReadOnly(locked);
    for (QPushButton* b : {btnbrowseAcct[0], btnbrowseAcct[1], btnCal})
        b->setEnabled(!locked);
}

// --- the pages --------------------------------------------------------------------------------

void ba_frmBankRec::pageChanged() {
    // Nothing is loaded while viewing, because fillFields has already shown the stored lists, nor
    // on a return to the first page.
    if (mode() == View || page() == 1)
        return;
    if (!statementDate().isValid() || txtAcctNo->text().trimmed().isEmpty()) {
        // Changing the page here raises the same signal again; the nested call then ends at the
        // first test, as page 1 is in front.
        bkTab->setCurrentIndex(0);
        return;
    }
    // The load happens on the first move off page 1. If the balance cannot be read the items are
    // not loaded either, m_loaded stays false, and the next page change tries again.
    if (!m_loaded) {
        const QString account = txtAcctNo->text();
        if (computeSystemBalance(account, statementDate()))
            loadUnclearedItems(account, statementDate());
    }
    recomputeDifference();
}

// --- the clearing lists and the figures -------------------------------------------------------

bool ba_frmBankRec::computeSystemBalance(const QString& account, const QDate& date) {
    // Account and date are locked after the load, so the balance shown still fits them and need
    // not be read again.
    if (m_loaded)
        return true;
    try {
        BusyCursor busy;
        // The before argument is left at false, so movements dated on the statement date itself
        // are part of the balance.
        txtSystemBalance->setText(
            bankrec::amountText(bankrec::bookBalance(*desk::gServer, account, date)));
        // The account's reconciliation before this one, for comparison.
        Recordset last = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT statementdate, endbal FROM bankrec WHERE accountno = ? ORDER "
                           "BY statementdate DESC, transnum DESC"),
            {account});
        // The query sorts the latest date first and breaks ties by the higher number, so the first
        // row is the one wanted. An account without earlier reconciliations leaves both boxes as
        // they were.
        if (last.hasField(u"endbal") && !last.eof()) {
            txtLastReconciled->setText(last.isNull(u"statementdate")
                                           ? QString()
                                           : Module1::formatDateText(last.date(u"statementdate")));
            txtLastBalance->setText(
                bankrec::amountText(last.isNull(u"endbal") ? Money() : last.money(u"endbal")));
        }
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

bool ba_frmBankRec::loadUnclearedItems(const QString& account, const QDate& date) {
    if (m_loaded)
        return true;
    try {
        BusyCursor busy;
        const bankrec::Lists lists = bankrec::unclearedItems(*desk::gServer, account, date);
        fillList(fGrid, m_out, lists.out);
        fillList(fGrid2, m_in, lists.in);
        // Uncleared items arrive unticked, so at this point each figure is the sum of its whole
        // list. Checks of 300 and 120 start the outstanding checks at 420.
        txtOutStandingChecks->setText(bankrec::amountText(bankrec::outstanding(m_out)));
        txtDepositsinTransit->setText(bankrec::amountText(bankrec::outstanding(m_in)));
        // The flag is set after both lists and figures are in place. An exception before this line
        // leaves it false and the selection open, so the load can be repeated.
        m_loaded = true;
        lockSelection(true);
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Replaces the list and the grid together. Grid row r, counted from 1, stands for rows[r - 1] from
// here on, and ticked(), setAllTicks() and writeDetail() rely on that match.
void ba_frmBankRec::fillList(grid::SpreadGrid* g, QList<bankrec::Item>& rows,
                             const QList<bankrec::Item>& items) {
    // Writing the tick cells must not count as the user ticking them, or the figures would move
    // during the fill.
    m_filling = true;
    rows = items;
    g->setMaxRows(int(rows.size()));
    for (int r = 1; r <= rows.size(); ++r) {
        const bankrec::Item& i = rows.at(r - 1);
        g->setText(Date, r, i.date.isValid() ? Module1::formatDateText(i.date) : QString());
        g->setText(Ref, r, i.reference);
        g->sheet().setValue(Cleared, r, i.cleared ? 1 : 0);
        g->setText(Amount, r, bankrec::amountText(i.amount));
        g->setText(Text, r, i.text);
        g->setText(Type, r, i.type);
        g->setText(Key, r, i.key);
    }
    m_filling = false;
}

// Carries one tick from the grid to the item and moves the figure by that amount, without adding
// up the list again. With 500 outstanding, ticking a check of 120 gives 380 and unticking it gives
// 500 again. A bounced check of -80 works the other way: ticking it raises the deposits in transit
// by 80.
void ba_frmBankRec::ticked(grid::SpreadGrid* g, QList<bankrec::Item>& rows, QLineEdit* total,
                           int col, int row) {
    // The row is tested before it is used as an index; row 0 is the heading.
    if (m_filling || mode() == View || col != Cleared || row < 1 || row > rows.size())
        return;
    bankrec::Item& item = rows[row - 1];
    const bool now = g->sheet().isChecked(Cleared, row);
    // A signal that brings no change ends here; otherwise the same amount would be taken off
    // twice.
    if (now == item.cleared)
        return;
    item.cleared = now;
    // Both values are read as displayed, in keeping with outstanding(), so single ticks and a full
    // recount give the same figure.
    const Money amount = bankrec::shownValue(g->getText(Amount, row));
    const Money figure = bankrec::shownValue(total->text());
    total->setText(bankrec::amountText(now ? figure - amount : figure + amount));
    recomputeDifference();
}

void ba_frmBankRec::fGrid_ButtonClicked(int col, int row) {
    ticked(fGrid, m_out, txtOutStandingChecks, col, row);
}

void ba_frmBankRec::fGrid2_ButtonClicked(int col, int row) {
    ticked(fGrid2, m_in, txtDepositsinTransit, col, row);
}

// Sets the ticks of a whole list in one go. The tick handler is silenced meanwhile, and the figure
// is added up once at the end, so with every row ticked it comes to zero whatever it was before.
void ba_frmBankRec::setAllTicks(int index, bool tick) {
    if (mode() != Add)
        return;
    grid::SpreadGrid* g = index == 0 ? fGrid : fGrid2;
    QList<bankrec::Item>& rows = index == 0 ? m_out : m_in;
    m_filling = true;
    for (int r = 1; r <= rows.size(); ++r) {
        if (g->sheet().isChecked(Cleared, r) != tick)
            g->sheet().setValue(Cleared, r, tick ? 1 : 0);
        // The item is set even when the cell already agrees, which brings the list in line with
        // the grid.
        rows[r - 1].cleared = tick;
    }
    m_filling = false;
    // The figures follow the ticks, so that Save does.
    (index == 0 ? txtOutStandingChecks : txtDepositsinTransit)
        ->setText(bankrec::amountText(bankrec::outstanding(rows)));
    recomputeDifference();
}

void ba_frmBankRec::btnclearAll_Click(int index) {
    setAllTicks(index, true);
}

void ba_frmBankRec::btnUnmarkAll_Click(int index) {
    setAllTicks(index, false);
}

void ba_frmBankRec::recomputeDifference() {
    if (mode() != Add)
        return;
    // A box that holds no number stays as it stands for the save to refuse, and the difference
    // made from it waits: it would read the box as another number.
    for (const QLineEdit* b : {txtAmount, txtServiceCharge, txtOtherCharge, txtOtherIncome})
        if (!desk::moneyIn(b))
            return;
    // A blank ending balance reads as 0 and could make the difference zero by chance, so Save also
    // asks for a number in that box.
    const bool endingGiven = numeric(txtEndingBalance->text());
    bankrec::Figures f;
    // The figures are taken from the texts on the screen, so the difference is the one a user gets
    // from the numbers shown.
    f.ending = bankrec::shownValue(txtEndingBalance->text());
    f.system = bankrec::shownValue(txtSystemBalance->text());
    f.outstandingChecks = bankrec::shownValue(txtOutStandingChecks->text());
    f.depositsInTransit = bankrec::shownValue(txtDepositsinTransit->text());
    f.serviceCharge = bankrec::shownValue(txtServiceCharge->text());
    f.otherCharge = bankrec::shownValue(txtOtherCharge->text());
    f.otherIncome = bankrec::shownValue(txtOtherIncome->text());
    txtDifference->setText(bankrec::amountText(bankrec::difference(f)));
    // The verdict is taken from the text just written, so Save opens exactly when the box reads
    // zero and an ending balance is given.
    btnSave->setEnabled(endingGiven && bankrec::shownValue(txtDifference->text()).isZero());
}

// --- the boxes of page 1 ----------------------------------------------------------------------

void ba_frmBankRec::txtStatementDate_LostFocus() {
    // After the load the date box is read-only and its date must stay the one the lists were read
    // for, so leaving it changes nothing.
    if (mode() != Add || txtStatementDate->isReadOnly())
        return;
    if (txtStatementDate->text().trimmed().isEmpty() ||
        !Module1::validateDateField(txtStatementDate, 0))
        txtStatementDate->setText(today());
}

// Leaving the box rewrites the amount in display form and copies it to the figure in the summary,
// from which the difference is worked out. Typing alone does not move the difference.
void ba_frmBankRec::txtAmount_LostFocus() {
    if (mode() != Add)
        return;
    const std::optional<Money> amount = desk::moneyIn(txtAmount);
    // Both tests are needed: moneyIn may accept a text that numeric() turns down, such as a blank
    // one, and that must not count as an ending balance.
    if (amount && numeric(txtAmount->text())) {
        const QString shown = bankrec::amountText(*amount);
        txtAmount->setText(shown);
        txtEndingBalance->setText(shown);
    } else {
        // A text that is no amount stays as it stands, for the save to refuse.
        if (amount)
            txtAmount->clear();
        // With this figure empty the summary no longer shows an ending balance that the entry box
        // does not hold.
        txtEndingBalance->clear();
    }
    recomputeDifference();
}

// Serves the three boxes for charges and income. They have no copy in the summary, as
// recomputeDifference reads them directly.
void ba_frmBankRec::chargeLeft(QLineEdit* box) {
    if (mode() != Add)
        return;
    // A text that is no amount stays as it stands, for the save to refuse.
    if (const std::optional<Money> amount = desk::moneyIn(box))
        box->setText(bankrec::amountText(*amount));
    recomputeDifference();
}

// The button and F2 both come here, so the test for a locked date covers the key as well, which a
// disabled button alone would not.
void ba_frmBankRec::btnCal_Click() {
    if (mode() != Add || txtStatementDate->isReadOnly())
        return;
    // Moving the focus first makes the box being left run its own leave handling before the
    // calendar opens.
    txtStatementDate->setFocus();
    mm_frmcal calendar(this);
    calendar.getCntr(txtStatementDate, 0, 0);
    Dialogs::execDialog(calendar);
}

// Turns focus and key events of the first page's boxes into the form's handlers. Focus events are
// passed on to the base class afterwards, so its own handling still takes place.
bool ba_frmBankRec::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && box->parentWidget() == inputPanel) {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup such as the context menu also takes
            // the focus, but the user has not finished with the box, so its text is left alone.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                if (box == txtStatementDate)
                    txtStatementDate_LostFocus();
                else if (box == txtAmount)
                    txtAmount_LostFocus();
                else if (box == txtServiceCharge || box == txtOtherCharge || box == txtOtherIncome)
                    chargeLeft(box);
            }
        } else if (box == txtStatementDate && event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            btnCal_Click();
            // Returning true ends the key press here, so neither the box nor the base class acts
            // on F2 a second time.
            return true;
        }
    }
    return DocumentForm::eventFilter(watched, event);
}
