/*
 * Lists postdated checks from arpayheader in a grid and turns the ticked ones into customer
 * payments with one server call. The first time the window is shown, the list is filled from a
 * number handed in beforehand or, without one, with the checks due by today; the two add buttons
 * append to the same grid. Saving copies the ticked rows into a record set and sends it whole,
 * after m_lastSave has settled any earlier attempt. Success makes the window read only for the
 * rest of its life.
 */
#include "desktop/ar/ar_frmPdcDeposit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/Lookup.h"
#include "desktop/LookupPick.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/Rights.h"
#include "desktop/ar/ar_frmPdc.h"
#include "server/PostdatedChecks.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

// One string for the whole process, shared by every window of this class, which is why a number
// can be set for a window and still be there after it has closed.
QString& handedNumber() {
    static QString number;
    return number;
}

// An invalid date gives an empty cell. The two-digit year written here is what formatDateText has
// to read back when the payment date is left as filled in.
QString shortDate(QDate d) {
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yy")) : QString();
}

// Headings and widths follow the order of the Column enum, and the constructor reads both at c - 1
// for columns 1 to 7. A new column needs an entry in the enum and in both arrays, and a higher
// count in the constructor.
const char* const kHeadings[] = {"Reg. No.", "Postdate Check No.", "Check Date", "Check Amount",
                                 "Convert?", "Payment Date",       "Customer"};
constexpr double kWidths[] = {10, 17, 10, 12, 8, 12, 22};

// Both list queries add their WHERE clause straight to this text, so the space at its end is
// needed. appendRow reads these five columns by name.
const QString kListColumns =
    QStringLiteral("SELECT transnum, cardno, paymentdate, amount, custname FROM arpayheader ");

}  // namespace

ar_frmPdcDeposit::ar_frmPdcDeposit(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ar_frmPdcDeposit"));
    setWindowTitle(QStringLiteral(" Convert Postdate Check(s) to Payments"));
    headerPanel = new QLabel(
        QStringLiteral("List of Postdate Checks to be converted and registered as payments"), this);
    headerPanel->setObjectName(QStringLiteral("headerPanel"));
    headerPanel->setAlignment(Qt::AlignCenter);
    headerPanel->setFrameShape(QFrame::StyledPanel);
    QFont bold = headerPanel->font();
    bold.setBold(true);
    headerPanel->setFont(bold);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(7);
    fGrid->setMaxRows(0);
    auto& sheet = fGrid->sheet();
    for (int c = 1; c <= 7; ++c) {
        // Row 0 of the sheet holds the headings; checks start at row 1.
        sheet.setText(c, 0, QString::fromLatin1(kHeadings[c - 1]));
        fGrid->setColWidthChars(c, kWidths[c - 1]);
    }
    sheet.setKind(grid::Block::columns(Convert, Convert), grid::CellKind::CheckBox);
    sheet.setAlign(grid::Block::columns(Amount, Amount), grid::CellAlign::Right);
    sheet.setAlign(grid::Block::columns(Convert, Convert), grid::CellAlign::Center);
    // Only the tick and the payment date are the user's to change.
    sheet.setLocked(grid::Block::all(), true);
    // Must come after the lock on the whole sheet, which would otherwise close these columns
    // again. Convert and PayDate are neighbours (5 and 6); a column put between them would become
    // editable too.
    sheet.setLocked(grid::Block::columns(Convert, PayDate), false);
    Label1 = new QLabel(QStringLiteral("Postdate Checks checked on the \"Convert?\" Colunm will be "
                                       "converted and registered to the Customer Payments."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btnAddAllPdc = button(
        "btnAddAllPdc", QStringLiteral("Load All Postdate Checks to be converted as of today .."));
    btnAddInvoice = button("btnAddInvoice", QStringLiteral("Add a Postdate Check .."));
    btnSave = button(
        "btnSave", QStringLiteral("Convert Checked Postdate Checks to Customer Payments && &Save"));
    btnExit = button("btnExit", QStringLiteral("E&xit"));

    constexpr int width = 10200;
    headerPanel->setGeometry(twips(120, 120, width - 240, 375));
    fGrid->setGeometry(twips(120, 570, width - 240, 4200));
    desk::fields::fitColumns(*fGrid, {RegNo, CheckNo}, desk::fields::widestCode());
    desk::fields::fitColumns(*fGrid, {CheckDate, PayDate}, desk::fields::widestDate());
    desk::fields::fitColumns(*fGrid, {Amount}, desk::fields::widestAmount());
    desk::fields::markTicks(*fGrid, {Convert});
    desk::fields::fitNames(*fGrid, Customer);
    Label1->setGeometry(twips(120, 4830, width - 240, 540));
    btnAddAllPdc->setGeometry(twips(120, 5430, 5700, 405));
    btnAddInvoice->setGeometry(twips(5940, 5430, 2700, 405));
    btnSave->setGeometry(twips(120, 5910, 6300, 405));
    btnExit->setGeometry(twips(width - 1500, 5910, 1380, 405));
    setFixedSize(pixels(width), pixels(6450));

    connect(btnAddAllPdc, &QPushButton::clicked, this, &ar_frmPdcDeposit::LoadDuePdcs);
    connect(btnAddInvoice, &QPushButton::clicked, this, &ar_frmPdcDeposit::btnAddInvoice_Click);
    connect(btnSave, &QPushButton::clicked, this, &ar_frmPdcDeposit::btnSave_Click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    WindowPlacement::centreWhenShown(this);
}

ar_frmPdcDeposit::~ar_frmPdcDeposit() = default;

QString ar_frmPdcDeposit::storedTransnum() {
    return handedNumber();
}

// Only stores the number. Nothing is listed until Form_Activate reads it, so a number set after
// the list has been filled does not change that window.
void ar_frmPdcDeposit::setPdcTransnum(const QString& argTransnum) {
    handedNumber() = argTransnum;
}

void ar_frmPdcDeposit::info(const QString& text) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, this);
}

// A failure is reported here, so the caller only has to stop when it gets false.
bool ar_frmPdcDeposit::mf_CreateNewFieldHeader(Recordset& rs) {
    try {
        rs = PostdatedChecks::pdcConvertRecord();
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

void ar_frmPdcDeposit::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs once control is back in the event loop, so the window is already shown when a message
    // comes up, and a number set straight after show() is still seen.
    QTimer::singleShot(0, this, &ar_frmPdcDeposit::Form_Activate);
}

void ar_frmPdcDeposit::Form_Activate() {
    if (m_listed)
        return;
    // Set before loading: show events come again whenever the window is hidden and shown, and a
    // second filling would throw away the user's ticks and payment dates. A load that fails counts
    // as done as well.
    m_listed = true;
    try {
        fGrid->setMaxRows(0);
        // A handed number wins over the due checks: the list then starts with that single check,
        // whatever its date.
        if (!handedNumber().isEmpty())
            AddPdcToList(handedNumber());
        else
            LoadDuePdcs();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Searches the grid's own text, ignoring case, so "ab12" finds "AB12". Rows count from 1, which
// lets callers use the result directly as a condition.
int ar_frmPdcDeposit::lineOf(const QString& transnum) const {
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        if (fGrid->getText(RegNo, r).compare(transnum, Qt::CaseInsensitive) == 0)
            return r;
    return 0;
}

// Adds the current record of r without moving it and without looking for a duplicate; the callers
// do that where it is needed.
void ar_frmPdcDeposit::appendRow(const Recordset& r) {
    const int row = fGrid->maxRows() + 1;
    fGrid->setMaxRows(row);
    fGrid->setText(RegNo, row, r.text(u"transnum"));
    fGrid->setText(CheckNo, row, r.text(u"cardno"));
    fGrid->setText(CheckDate, row, shortDate(r.date(u"paymentdate")));
    fGrid->setText(Amount, row, payamounts::text(r.money(u"amount")));
    // A new row starts ticked and dated today, so a list left untouched converts in full. The
    // value 1 is what saving tests for.
    fGrid->sheet().setValue(Convert, row, 1);
    fGrid->setText(PayDate, row, shortDate(Clock::today()));
    fGrid->setText(Customer, row, r.text(u"custname"));
}

void ar_frmPdcDeposit::LoadDuePdcs() {
    // Taken before anything is added, so duplicates are looked for only when the list held rows
    // beforehand. Loading 40 checks into an empty list does no searching; with 3 of them already
    // listed, those 3 are reported and skipped and the other 37 are added.
    const int starting = fGrid->maxRows();
    // Checks dated today are included, and the oldest come first.
    const Recordset due = desk::gServer->Get_sqlResult(
        kListColumns +
            QStringLiteral("WHERE type = 'PDC' AND paymentdate <= ? ORDER BY paymentdate"),
        {Clock::today()});
    // A result without the column means the query failed, while one with the column but no rows
    // means nothing is due. That is why the field is tested before eof.
    if (!due.hasField(u"transnum"))
        throw std::runtime_error("the post-dated checks could not be read");
    if (due.eof())
        return;
    BusyCursor busy;
    for (Recordset r = due; !r.eof(); r.moveNext()) {
        if (starting > 0) {
            if (const int line = lineOf(r.text(u"transnum"))) {
                info(QStringLiteral("Check No. : ") + r.text(u"cardno") +
                     QStringLiteral(" is already in the list! Line # : ") + QString::number(line));
                // Skips just this check; the loop's own step still moves to the next record.
                continue;
            }
        }
        appendRow(r);
    }
}

// Does not ask whether the check is due, so a later one can be converted early. The type condition
// keeps other payments out, and a number that matches no postdated check leaves the list
// unchanged.
void ar_frmPdcDeposit::AddPdcToList(const QString& transnum) {
    const Recordset r = desk::gServer->Get_sqlResult(
        kListColumns + QStringLiteral("WHERE transnum = ? AND type = 'PDC'"), {transnum});
    if (!r.hasField(u"transnum"))
        throw std::runtime_error("the post-dated check could not be read");
    if (r.eof())
        return;
    // Searches with the number as stored, not as passed in, since the stored form is what the grid
    // shows.
    if (const int line = lineOf(r.text(u"transnum"))) {
        info(QStringLiteral("Check No. : ") + r.text(u"cardno") +
             QStringLiteral(" is already in the list! Line # : ") + QString::number(line));
        return;
    }
    appendRow(r);
}

void ar_frmPdcDeposit::btnAddInvoice_Click() {
    try {
        // The post-dated check form's own near list.
        const lookup::LookupDefinition d = ar_frmPdc::makeDescriptor().nearList;
        // Leaving the list without a choice gives an empty result, and nothing is added.
        if (const auto pick =
                desk::pickFromLookup(this, d, {.hideShowAll = true, .newestOnTop = true}))
            AddPdcToList(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Stops at the first ticked row whose payment date cannot be read. Rows before it are already in
// rs by then, but btnSave_Click drops the whole set on false, so a partial conversion is not sent.
bool ar_frmPdcDeposit::FillPdcConvertRecords(Recordset& rs) {
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        // Unticked rows are passed over before their date is looked at, so a bad date there does
        // not hold up the others.
        if (fGrid->sheet().value(Convert, r) != 1)
            continue;
        const std::optional<QString> date = Module1::formatDateText(fGrid->getText(PayDate, r));
        if (!date) {
            info(QStringLiteral("Payment Date's Date format is incorrect ! Line # : ") +
                 QString::number(r));
            return false;
        }
        rs.addNew();
        rs.setValue(u"transnum", fGrid->getText(RegNo, r));
        // Parses the text returned by formatDateText, not the cell: the pattern wants a four-digit
        // year, and the cell is filled with two.
        rs.setValue(u"Paymentdate", QDate::fromString(*date, QStringLiteral("MM/dd/yyyy")));
        rs.setValue(u"inputdate", Clock::today());
        rs.setValue(u"inputtime", QTime::currentTime());
        rs.setValue(u"userid", desk::gUserId);
        rs.update();
    }
    return true;
}

void ar_frmPdcDeposit::btnSave_Click() {
    // Keeps a finished window from converting twice even if the slot is called by other means than
    // the disabled button.
    if (m_done)
        return;
    const QString noun = QStringLiteral("conversion");
    const auto show = desk::messageBoxOver(this);
    // Comes before the tick and right checks, so that an earlier attempt whose answer was lost is
    // settled first. showSaved is passed along so that an attempt found to be stored ends in the
    // same state as a fresh success.
    if (!m_lastSave.proceed(
            noun, [this] { showSaved(); }, show))
        return;  // stored before: not converted again, or the server cannot tell yet
    bool any = false;
    // The second condition ends the search at the first ticked row.
    for (int r = 1; r <= fGrid->maxRows() && !any; ++r)
        any = fGrid->sheet().value(Convert, r) == 1;
    if (!any) {
        info(
            QStringLiteral("At least one Postdate check has to be marked to save! Click on the "
                           "'Convert?' Column to select."));
        return;
    }
    // Converting posts customer payments.
    if (!Module1::checkUserRight(2, QStringLiteral("add")))
        return;
    try {
        BusyCursor busy;
        Recordset rs;
        // The order matters: rows can be added only once the record set has its fields. Both calls
        // show their own message on failure.
        if (!mf_CreateNewFieldHeader(rs) || !FillPdcConvertRecords(rs))
            return;
        const QString refused = desk::gServer->Update_PostdateCheckConvert(rs);
        // Any text in the answer is a refusal. It goes through m_lastSave, which gives the message
        // to show; the grid stays editable, so the user can correct it and save again.
        if (!refused.isEmpty()) {
            show(m_lastSave.answered(refused, noun));
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    // Outside the try block, so the busy cursor is gone before the success message waits for the
    // user.
    showSaved();
}

// Reached after a fresh conversion or through m_lastSave for an earlier one. The flag and the
// read-only mode are set before the message, so the list is already closed to changes while it is
// open.
void ar_frmPdcDeposit::showSaved() {
    m_done = true;
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    info(QStringLiteral("Postdate Check(s) converted to the Customer Payment(s) successfully!"));
    btnSave->setEnabled(false);
    btnAddInvoice->setEnabled(false);
    btnAddAllPdc->setEnabled(false);
    Dialogs::beep();
    // The save button that was just used is now disabled, so the focus is moved to the one button
    // still of use.
    btnExit->setFocus();
}

void ar_frmPdcDeposit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F12) {
        // Accepted so that F12 does not travel on to a parent widget; other keys get the default
        // handling.
        event->accept();
        printList();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ar_frmPdcDeposit::printList() {
    BusyCursor busy;
    // A reference to the sheet's own settings, so what is set below stays with the grid after
    // printing.
    grid::SheetPrintSettings& print = fGrid->sheet().print;
    print.colHeaders = true;
    print.rowHeaders = false;
    print.border = false;
    print.color = false;
    print.grid = false;
    print.shadows = true;
    print.useDataMax = true;
    print.marginTop = print.marginBottom = print.marginLeft = print.marginRight = 360;
    // Read once, so the printed date and time belong to the same moment even around midnight.
    const QDateTime now = Clock::now();
    print.header =
        QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") +
        headerPanel->text() + QStringLiteral("/n") +
        QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") + QStringLiteral("/l/f2 Print Date ") +
        now.date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("  ") +
        now.time().toString(QStringLiteral("hh:mm")) + QStringLiteral("/r Page : /p // /pc /n/n");
    // Remembered because the grid is switched to Normal for the preview and has to return to its
    // earlier mode.
    const grid::SpreadGrid::Mode kept = fGrid->mode();
    fGrid->setMode(grid::SpreadGrid::Mode::Normal);
    {
        // The inner block destroys the preview, which works on this grid, before the mode is put
        // back.
        fS_spreadpreview preview(this);
        preview.setSourceSheet(fGrid);
        Dialogs::execDialog(preview);
    }
    // After a conversion the list stays as converted.
    fGrid->setMode(m_done ? grid::SpreadGrid::Mode::ReadOnly : kept);
}
