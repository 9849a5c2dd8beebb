/*
 * Lists the transactions of one bank account from a start date on, with a running balance and
 * totals. A found account reaches fillFields, which puts the balance forward in grid row 1 and
 * then the transactions below it. The two steps share the hidden txtSystemBalance box: the first
 * writes the forward there and the second starts from it, so their order is fixed. Leaving the
 * date box, or returning from the calendar, shows the account again when the date has changed. The
 * preview works on the same grid and switches its mode for that time.
 */
#include "desktop/ba/gl_frmBankInquiry.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/ba/AccountForm.h"
#include "desktop/ba/BankJournal.h"
#include "desktop/ba/Reconciliation.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

// Sizes are in twips and pass through twips() or pixels() before they reach a widget.
constexpr int kFrameWidth = 10800;
constexpr int kGridTop = 540;
constexpr int kGridHeight = 5400;

// The journal's columns.
enum Col {
    // Counting starts at 1 because column 0 is the grid's row heading. The constructor's headings
    // and widths are read at c - 1, so a new column needs an entry at the same place in both
    // arrays.
    SourceNo = 1,
    SourceType,
    TransNo,
    JournalType,
    TransDate,
    Debit,
    Credit,
    Reference,
    Balance,
    MoreReference,
    kCols = MoreReference
};

using WindowPlacement::twips;

// startDate() parses the date box with this same format; changing one without the other would make
// the start date invalid and leave the journal empty.
QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

}  // namespace

// Starts from a copy of the bank account form's descriptor, so whatever is not set again below
// follows that form.
MasterFormDescriptor gl_frmBankInquiry::makeDescriptor() {
    // The bank accounts as their own form finds, lists and browses them.
    MasterFormDescriptor d = AccountForm::makeDescriptor(AccountForm::Kind::Bank);
    d.formName = QStringLiteral("gl_frmBankInquiry");
    d.caption = QStringLiteral(" Bank Transaction Journal");
    d.rightId = 42;
    d.deleteUnderLock = false;
    d.frameFollowsMode = false;
    d.callerContexts.clear();
    return d;
}

gl_frmBankInquiry::gl_frmBankInquiry(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    setObjectName(QStringLiteral("gl_frmBankInquiry"));
    // The number box takes the bank account form's entry rules, registered under this form's name
    // and without the offer to add an account, since nothing is written here.
    keyentry::Member entry = AccountForm::numberEntry(AccountForm::Kind::Bank);
    entry.form = descriptor().formName;
    entry.offersAdd = false;
    keyentry::addMember(entry);
    // The filter gives this box F2 for the list and F12 for the preview; the date box gets it
    // further down for F12 and for leaving the box.
    txtUid->installEventFilter(this);
    // The journal only reads: Exit is its one command.
    for (QPushButton* b : {btnAdd, btnEdit, btnSave, btnCancel, btnDelete})
        removeCommand(b);

    addLabel(QStringLiteral("Label1"), QStringLiteral("Bank Name :"), 120, 150, 1260);
    txtUname = addBox(QStringLiteral("txtUname"), 1440, 120, 4080, 0);
    txtUname->setReadOnly(true);
    addLabel(QStringLiteral("Label2"), QStringLiteral("Show Transactions From :"), 5700, 150, 2340);
    txtPostingDate = addBox(QStringLiteral("txtPostingDate"), 8100, 120, 1300, 11);
    txtPostingDate->installEventFilter(this);
    btnCal = new QPushButton(QStringLiteral("..."), bkFrame);
    btnCal->setObjectName(QStringLiteral("btnCal"));
    btnCal->setAutoDefault(false);
    // Without focus of its own the button does not take it from the date box when clicked;
    // btnCal_Click sets the focus itself.
    btnCal->setFocusPolicy(Qt::NoFocus);
    btnCal->setGeometry(twips(9420, 120, 330, 315));
    connect(btnCal, &QPushButton::clicked, this, &gl_frmBankInquiry::btnCal_Click);
    // The balance forward as the listing reads it back; not shown.
    txtSystemBalance = addBox(QStringLiteral("txtSystemBalance"), 0, 0, 100, 0);
    txtSystemBalance->hide();

    fGrid = new grid::SpreadGrid(bkFrame);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(kCols);
    fGrid->setMaxRows(0);
    const char* headings[] = {"Soruce No.",      "Source Type.",   "Trans. No.", "Journal Type",
                              "Trans. Date",     "Debit",          "Credit",     "Reference",
                              "Running Balance", "More Reference "};
    // The first three columns have width 0 and stay out of sight; listTransactions still fills
    // TransNo among them.
    const double widths[] = {0, 0, 0, 13, 10.5, 9.5, 9.5, 26, 13.5, 21.5};
    for (int c = 1; c <= kCols; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headings[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    fGrid->setColWidthChars(0, 0);
    fGrid->verticalHeader()->hide();
    fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
    fGrid->sheet().setAlign(grid::Block::columns(Debit, Credit), grid::CellAlign(1));
    fGrid->sheet().setAlign(grid::Block::columns(Balance, Balance), grid::CellAlign(1));
    fGrid->setGeometry(twips(60, kGridTop, kFrameWidth - 120, kGridHeight));
    // The fitting comes after the fixed widths above, because it works on columns that already
    // have their designed width.
    desk::fields::fitColumns(*fGrid, {TransDate}, desk::fields::widestDate());
    desk::fields::fitColumns(*fGrid, {Debit, Credit, Balance}, desk::fields::widestAmount());
    for (int c : {JournalType, Reference, MoreReference})
        desk::fields::fitNames(*fGrid, c, desk::fields::kDescriptionLength);

    // The totals stand 90 twips below the grid: 540 + 5400 + 90 = 6030.
    const int totalsTop = kGridTop + kGridHeight + 90;
    // Builds one caption with its read-only box, 60 twips apart. For the debit total the box
    // starts at 60 + 1320 + 60 = 1440 and ends at 3140, just before the credit caption at 3240; a
    // wider caption must keep clear of its neighbour in the same way.
    auto total = [&](const char* name, const QString& caption, int left, int labelWidth) {
        auto* l = addLabel(QString::fromLatin1(name) + QStringLiteral("Label"), caption, left,
                           totalsTop + 30, labelWidth);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLineEdit* b =
            addBox(QString::fromLatin1(name), left + labelWidth + 60, totalsTop, 1700, 0);
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight);
        return b;
    };
    txtDebit = total("txtDebit", QStringLiteral(" Total Debit :"), 60, 1320);
    txtCredit = total("txtCredit", QStringLiteral(" Total Credit :"), 3240, 1380);
    txtEndingBalance = total("txtEndingBalance", QStringLiteral(" Ending Balance :"), 6540, 1620);

    finishForm(kFrameWidth, totalsTop + 315 + 120);
    // Exit alone: a command's size at the right, not the whole row.
    const QRect row = btnExit->geometry();
    // The button's place is read after finishForm, which is given the final frame size; the right
    // side of that place is kept and only the width shrinks.
    btnExit->setGeometry(row.right() - pixels(1500), row.y(), pixels(1500), row.height());
    // The first day of the month at opening.
    const QDate today = Clock::today();
    // Setting the text moves no focus, so m_lastStartDate stays null here. The first time the date
    // box is left with an account in place, the journal is therefore read again even if the date
    // was not touched.
    txtPostingDate->setText(dateText(QDate(today.year(), today.month(), 1)));
}

FieldList gl_frmBankInquiry::recordLayout() const {
    return forms::accountFields();
}

// A text that does not fit the format gives an invalid date, which fillFields checks for before it
// reads anything.
QDate gl_frmBankInquiry::startDate() const {
    return QDate::fromString(txtPostingDate->text(), QStringLiteral("MM/dd/yyyy"));
}

// The record supplies only the name; the account number comes from the number box and the period
// from the date box. With no valid date or no account the grid stays empty and the server is not
// asked.
void gl_frmBankInquiry::fillFields(const Recordset& row) {
    fGrid->setMaxRows(0);
    txtUname->setText(Module1::nullToEmpty(row.value(u"uname")));
    const QString account = txtUid->text();
    if (!startDate().isValid() || account.isEmpty())
        return;
    BusyCursor busy;
    // The listing runs only if the balance forward succeeded, since it needs that balance and the
    // row it fills. A failure in either one, already reported there, is marked in the ending
    // balance so that a partial list is not taken for a full one.
    if (!showBalanceForward(account, startDate()) || !listTransactions(account, startDate()))
        txtEndingBalance->setText(QStringLiteral("** Error **"));
}

// The start date is left alone, so it carries over from one account to the next.
void gl_frmBankInquiry::clearFields() {
    for (QLineEdit* b : {txtUname, txtSystemBalance, txtEndingBalance, txtCredit, txtDebit})
        b->clear();
    fGrid->setMaxRows(0);
}

// Keeps the balance in two forms: txtSystemBalance holds the text the listing reads back, while
// row 1 shows the wording of forwardText. Errors end here as a message and false, which stops
// fillFields from listing.
bool gl_frmBankInquiry::showBalanceForward(const QString& account, const QDate& start) {
    try {
        fGrid->setMaxRows(0);
        const Money forward = bankjournal::balanceForward(*desk::gServer, account, start);
        txtSystemBalance->setText(bankrec::amountText(forward));
        fGrid->setMaxRows(1);
        fGrid->setText(Reference, 1, QStringLiteral("System Balance Forward"));
        fGrid->setText(Balance, 1, bankjournal::forwardText(forward));
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// Expects showBalanceForward to have run for the same account and date. The opening balance makes
// its way through the box as text, so amountText and shownValue must stay each other's reverse.
bool gl_frmBankInquiry::listTransactions(const QString& account, const QDate& start) {
    try {
        const bankjournal::Journal j = bankjournal::listTransactions(
            *desk::gServer, account, start, bankrec::shownValue(txtSystemBalance->text()));
        // One row more than the transactions, for the balance forward: three transactions need
        // four rows and fill rows 2 to 4.
        fGrid->setMaxRows(int(j.rows.size()) + 1);
        int r = 2;
        for (const bankjournal::Row& row : j.rows) {
            fGrid->setText(TransNo, r, row.transNo);
            fGrid->setText(JournalType, r, row.journalType);
            fGrid->setText(TransDate, r, row.date);
            fGrid->setText(Debit, r, row.debit);
            fGrid->setText(Credit, r, row.credit);
            fGrid->setText(Reference, r, row.reference);
            fGrid->setText(Balance, r, row.balance);
            fGrid->setText(MoreReference, r, row.moreReference);
            ++r;
        }
        // The totals are taken as the journal computed them, not added up from the texts in the
        // grid.
        txtCredit->setText(bankrec::amountText(j.totalCredit));
        txtDebit->setText(bankrec::amountText(j.totalDebit));
        txtEndingBalance->setText(bankrec::amountText(j.ending));
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// An empty date or one that fails the check becomes today, so a usable date is in place before the
// comparison.
void gl_frmBankInquiry::txtPostingDate_LostFocus() {
    if (txtPostingDate->text().trimmed().isEmpty() ||
        !Module1::validateDateField(txtPostingDate, 0))
        txtPostingDate->setText(dateText(Clock::today()));
    // Comparing with the last date spares a new reading when the box is merely passed through.
    if (!txtUid->text().isEmpty() && startDate() != m_lastStartDate)
        showscreen(txtUid->text());
    m_lastStartDate = startDate();
}

// The calendar writes to the date box while another window is active, and eventFilter ignores a
// focus loss of that kind. The handler is therefore called directly afterwards; if the date is the
// same as before, it reads nothing.
void gl_frmBankInquiry::btnCal_Click() {
    txtPostingDate->setFocus();
    mm_frmcal calendar(this);
    calendar.getCntr(txtPostingDate, 0, 0);
    Dialogs::execDialog(calendar);
    txtPostingDate_LostFocus();
}

void gl_frmBankInquiry::printPreview() {
    BusyCursor busy;
    const QDateTime now = Clock::now();
    const QString heading = QStringLiteral("Bank Transaction Journal /n Bank No : ") +
                            txtUid->text() + QStringLiteral(" ( ") + txtUname->text() +
                            QStringLiteral(" )     From : ") + txtPostingDate->text() +
                            QStringLiteral("  To: ") + dateText(now.date());
    grid::SheetPrintSettings& print = fGrid->sheet().print;
    print.colHeaders = true;
    print.rowHeaders = false;
    print.border = false;
    print.grid = false;
    print.color = false;
    print.shadows = true;
    print.useDataMax = true;
    print.marginTop = print.marginBottom = print.marginLeft = print.marginRight = 360;
    print.header = QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1") + heading +
                   QStringLiteral("/n/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2 Print Date ") +
                   dateText(now.date()) + QStringLiteral("  ") +
                   now.time().toString(QStringLiteral("hh:mm")) +
                   QStringLiteral("/r Page : /p // /pc /n/n");
    // The grid leaves its selection mode for the preview and gets it back afterwards, so both
    // calls must stay paired.
    fGrid->setMode(grid::SpreadGrid::Mode::Normal);
    {
        // The inner block destroys the preview, which has the grid as its source, before the
        // grid's mode changes again.
        fS_spreadpreview preview(this);
        preview.setSourceSheet(fGrid);
        Dialogs::execDialog(preview);
    }
    fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
}

void gl_frmBankInquiry::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F12) {
        event->accept();
        printPreview();
        return;
    }
    MasterForm::keyPressEvent(event);
}

bool gl_frmBankInquiry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true ends the key here. Passed on, F12 could climb from the box to
        // keyPressEvent and open a second preview.
        if (key == Qt::Key_F12) {
            printPreview();
            return true;
        }
        if (watched == txtUid && key == Qt::Key_F2) {
            btnList_Click();
            return true;
        }
    }
    if (watched == txtPostingDate && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup is not leaving the box: a half-typed date
        // must not be replaced by today in that case.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtPostingDate_LostFocus();
    }
    // The focus event goes on to the base filter, so the box still gets its own handling of it.
    return MasterForm::eventFilter(watched, event);
}
