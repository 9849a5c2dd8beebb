/*
 * Enters the opening invoices of customers or vendors: existing ones are loaded into a grid, lines
 * are typed or corrected in the boxes below it, and new or changed lines are posted to the server
 * together. A line moves from the grid to the boxes through loadLine and back through btnOK_Click;
 * nothing is stored before btnSave_Click. Two read-only flags carry the state between the methods:
 * a read-only txtCustNo means the boxes hold a line of the grid, a read-only txtInvoiceNo means
 * that line is already stored. After a successful save the form takes no more entry.
 */
#include "desktop/ar/BeginningBalanceForm.h"

#include <algorithm>

#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <stdexcept>

#include "base/Dates.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/FieldWidths.h"
#include "desktop/LookupDispatch.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/ServerUnreachable.h"
#include "desktop/ar/AccountLookups.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/mm_lookupsort.h"
#include "server/NumberWidths.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

constexpr int kWidth = 11100;
constexpr int kGridHeight = 4200;
// The vertical layout is a chain in twips: the panel starts at 120 + 4200 + 120 = 4440 and the
// buttons at 4440 + 1500 + 90 = 6030. A taller grid moves all that lies below it, and the window
// grows with it.
constexpr int kPanelTop = 120 + kGridHeight + 120;
constexpr int kPanelHeight = 1500;
constexpr int kButtonsTop = kPanelTop + kPanelHeight + 90;
const QColor kGrey(0xC0, 0xC0, 0xC0);
// Stands in the invoice cell of a line whose number the system is to assign. The tick of Check1 is
// not kept with the line, so this text is all that changedLines passes on about it.
const QString kAutoNo = QStringLiteral("Auto No.");

// Changes the colours only. Whether the box can be typed in is set apart from this, by setEnabled
// or setReadOnly, and the callers must keep the two in step.
void setGrey(QLineEdit* box, bool grey) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, grey ? kGrey : QColor(Qt::white));
    // A disabled box's text stays readable on the grey.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    box->setPalette(p);
}

// Leaving for another window (a message box, a lookup) is not leaving the box.
bool leftTheBox(QEvent* event) {
    // The cast needs a focus event, so call this for FocusIn or FocusOut only.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Takes the full ISO date from the value column and falls back on the displayed text when that is
// empty or unreadable. The displayed date has a two-digit year, so reading it first could lose the
// century. If neither can be read, the result is an invalid date.
QDate cellDate(const QString& iso, const QString& shown) {
    QDate d = Dates::fromIsoDate(iso);
    if (!d.isValid())
        d = Dates::parseMdy(shown);
    return d;
}

}  // namespace

// The two sets of texts and queries that make one form serve both sides. They are built on first
// use and live until the program ends, so the form can hold a reference. The values are matched to
// the members by position: a new one must go to the same place in both. Only the customer query
// selects amtpaid, which loadList has to respect.
const BeginningBalanceSide& beginningBalanceSide(bool customers) {
    static const BeginningBalanceSide customer{
        true,
        QStringLiteral("ar_frmBegBal"),
        QStringLiteral(" Customer Beginning Balance"),
        QStringLiteral("Customer No."),
        QStringLiteral("Customer No"),
        QStringLiteral("customer"),
        QStringLiteral(
            "SELECT custno, badressname, invno, invdate, duedate, terms, amtpaid, total, "
            "versionstamp FROM soinv WHERE arinvflag = 2 ORDER BY versionstamp, "
            "badressname"),
        QStringLiteral("Customer No : "),
        QStringLiteral("Customer Beginning Balance Entry is empty!")};
    static const BeginningBalanceSide vendor{
        false,
        QStringLiteral("ap_frmBegBal"),
        QStringLiteral(" Vendor Beginning Balance"),
        QStringLiteral("Vendor No."),
        QStringLiteral("Vendor No"),
        QStringLiteral("vendor"),
        QStringLiteral("SELECT custno, badressname, invno, invdate, duedate, terms, total, "
                       "versionstamp FROM poinv WHERE apinvflag = 2 ORDER BY versionstamp, "
                       "badressname"),
        QStringLiteral("Vendor No. : "),
        QStringLiteral("Vendor Beginning Balance Entry is empty!")};
    return customers ? customer : vendor;
}

BeginningBalanceForm::BeginningBalanceForm(bool customers, QWidget* parent)
    : QWidget(parent), m_side(beginningBalanceSide(customers)) {
    setObjectName(m_side.formName);
    setWindowTitle(m_side.caption);

    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(twips(120, 120, kWidth - 240, kGridHeight));
    fGrid->setMaxCols(kColumns);
    fGrid->setMaxRows(0);
    const QString headers[kColumns] = {m_side.partyHeading,
                                       QStringLiteral("Name"),
                                       QStringLiteral("Invoice No."),
                                       QStringLiteral("Invoice Date"),
                                       QStringLiteral("Due Date"),
                                       QStringLiteral("Terms"),
                                       QStringLiteral("Balance"),
                                       QStringLiteral("Total"),
                                       QStringLiteral("AutoNum"),
                                       QStringLiteral("Edit Flag"),
                                       QString(),
                                       QString()};
    // The last four columns have width 0: they carry data that the code needs but the user does
    // not see, such as the stamp and the edit flag.
    const double widths[kColumns] = {11, 14, 11, 10, 10, 8, 11, 11, 0, 0, 0, 0};
    for (int c = 1; c <= kColumns; ++c) {
        fGrid->setText(c, 0, headers[c - 1]);
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    // The number, invoice and terms whole as codes, the balances as amounts.
    for (int c : {1, 3, 6})
        desk::fields::fitColumn(*fGrid, c, desk::fields::widestCode());
    for (int c : {int(Balance), int(Total)})
        desk::fields::fitColumn(*fGrid, c, desk::fields::widestAmount());
    desk::fields::fitColumns(*fGrid, {4, 5}, desk::fields::widestDate());
    desk::fields::fitNames(*fGrid, 2);
    fGrid->sheet().setLocked(grid::Block::columns(1, kColumns), true);
    fGrid->sheet().setAlign(grid::Block::columns(Balance, Total), grid::CellAlign::Right);
    connect(fGrid, &grid::SpreadGrid::cellClicked, this, &BeginningBalanceForm::fGrid_Click);
    // A press dragged from the loaded line onto another loads the line where the button comes
    // up.
    connect(fGrid, &grid::SpreadGrid::mouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                const int row = fGrid->activeRow();
                // Does nothing when the button comes up on the line already in the boxes, so a
                // plain click does not load it a second time. An empty txtLineNo means that no
                // line is loaded, and a drag then leaves the entry being typed alone.
                if (button != Qt::LeftButton || !editing() || txtLineNo->text().isEmpty() ||
                    row < 1 || row == int(Module1::controlValue(txtLineNo)))
                    return;
                fGrid->setFocus();
                // The column is raised to at least 1 because loadLine refuses column 0.
                fGrid_Click(std::max(fGrid->activeCol(), 1), row);
            });
    fGrid->installEventFilter(this);
    // The active line shows where the focus is: the row colours in the list, grey outside it.
    fGrid->setHighlight(grid::SpreadGrid::Highlight::Row, QColor(253, 251, 230));
    fGrid->setFocusLook(true);

    entryPanel = new QFrame(this);
    entryPanel->setObjectName(QStringLiteral("entryPanel"));
    entryPanel->setFrameShape(QFrame::StyledPanel);
    entryPanel->setGeometry(twips(120, kPanelTop, kWidth - 240, kPanelHeight));
    auto label = [this](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, entryPanel);
        l->setGeometry(twips(left, top, width, 255));
        return l;
    };
    auto box = [this](const char* name, int left, int top, int width, int maxLength) {
        auto* b = new QLineEdit(entryPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, top, width, 315));
        b->setMaxLength(maxLength);
        b->installEventFilter(this);
        return b;
    };
    auto browse = [this](const QString& name, int left, int top) {
        auto* b = new QPushButton(QStringLiteral("..."), entryPanel);
        b->setObjectName(name);
        b->setGeometry(twips(left, top, 330, 315));
        // Without a focus policy a click leaves the focus in the text box, so the checks made on
        // leaving a box do not run just because its lookup button was pressed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    constexpr int r1 = 60, b1 = 330, r2 = 750, b2 = 1020;
    label(QStringLiteral("#"), 120, r1, 810);
    txtLineNo = box("txtLineNo", 120, b1, 810, 6);
    // A line number: as many digits as the box takes.
    desk::fields::mark(txtLineNo, desk::fields::Kind::Number);
    label(m_side.partyLabel, 990, r1, 1905);
    // The record holds 10 characters of the number and 35 of the name.
    txtCustNo = box("txtCustNo", 990, b1, 1905, 10);
    btnbrowseCust[0] = browse(QStringLiteral("btnbrowseCust0"), 2925, b1);
    label(QStringLiteral("Name"), 3360, r1, 1905);
    txtCustName = box("txtCustName", 3360, b1, 1905, 35);
    btnbrowseCust[1] = browse(QStringLiteral("btnbrowseCust1"), 5295, b1);
    label(QStringLiteral("Invoice  No."), 5745, r1, 1905);
    txtInvoiceNo = box("txtInvoiceNo", 5745, b1, 1905, 10);
    Check1 = new QCheckBox(QStringLiteral("Let system assign Invoice No."), entryPanel);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twips(7770, b1, 3060, 315));
    Check1->setToolTip(QStringLiteral(
        "If Checked, system will assign Invoice No. automatically. Otherwise the user have to "
        "type in the Invoice No. in the Invoice No. Field."));
    Check1->setFocusPolicy(Qt::NoFocus);
    connect(Check1, &QCheckBox::clicked, this, &BeginningBalanceForm::Check1_Click);

    label(QStringLiteral("Invoice Date :"), 120, r2, 1500);
    TxtInvDate = box("TxtInvDate", 120, b2, 1275, 10);
    btnCal = browse(QStringLiteral("btnCal"), 1410, b2);
    label(QStringLiteral("Terms"), 1860, r2, 1905);
    // A terms code as the documents store it.
    txtTerms = box("txtTerms", 1860, b2, 1905, NumberWidths::limit(QStringLiteral("no_term")));
    btnbrowseTerms = browse(QStringLiteral("btnbrowseTerms"), 3795, b2);
    label(QStringLiteral("Balance"), 4245, r2, 1440);
    txtBalance = box("txtBalance", 4245, b2, 1440, 14);
    lblTotal = label(QStringLiteral("Total"), 5805, r2, 1440);
    txtTotal = box("txtTotal", 5805, b2, 1440, 14);
    // Opening balances of either sign (a credit is negative); the line's OK refuses other text.
    for (QLineEdit* b : {txtBalance, txtTotal})
        desk::markNumberBox(b, desk::NumberKind::Amount,
                            desk::NumberFlag::Negative | desk::NumberFlag::LineEntry);
    btnOK = new QPushButton(QStringLiteral("&OK"), entryPanel);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Vendors have no visible Total box, so OK takes its place at 5805; for customers it stands
    // behind it, at 5805 + 1440 + 120 = 7365.
    btnOK->setGeometry(twips(m_side.customers ? 7365 : 5805, b2 - 30, 1100, 375));
    btnOK->setAutoDefault(false);
    btnOK->installEventFilter(this);
    lblTotal->setVisible(m_side.customers);
    txtTotal->setVisible(m_side.customers);
    txtLastAutoNo = new QLineEdit(this);
    txtLastAutoNo->setObjectName(QStringLiteral("txtLastAutoNo"));
    txtLastAutoNo->hide();

    auto command = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, kButtonsTop, 1215, 375));
        b->setAutoDefault(false);
        return b;
    };
    btnRemove = command("btnRemove", QStringLiteral("&Delete Line"), 120);
    btnRemove->setFocusPolicy(Qt::NoFocus);
    btnSort = command("btnSort", QStringLiteral("Sort .."), 1395);
    btnSort->setFocusPolicy(Qt::NoFocus);
    btnSave = command("btnSave", QStringLiteral("&Save"), kWidth - 120 - 2 * 1215 - 60);
    btnExit = command("btnExit", QStringLiteral("E&xit"), kWidth - 120 - 1215);
    connect(btnOK, &QPushButton::clicked, this, &BeginningBalanceForm::btnOK_Click);
    connect(btnRemove, &QPushButton::clicked, this, &BeginningBalanceForm::btnRemove_Click);
    connect(btnSort, &QPushButton::clicked, this, &BeginningBalanceForm::btnSort_Click);
    connect(btnSave, &QPushButton::clicked, this, &BeginningBalanceForm::btnSave_Click);
    connect(btnExit, &QPushButton::clicked, this, &BeginningBalanceForm::btnExit_Click);
    connect(btnCal, &QPushButton::clicked, this, &BeginningBalanceForm::btnCal_Click);
    connect(btnbrowseTerms, &QPushButton::clicked, this,
            &BeginningBalanceForm::btnbrowseTerms_Click);

    // OK comes last because reaching it by Tab accepts the line. On the vendor side txtTotal is
    // hidden and Tab skips it, so Balance leads straight to OK.
    QWidget* order[] = {txtLineNo, txtCustNo,  txtCustName, txtInvoiceNo, TxtInvDate,
                        txtTerms,  txtBalance, txtTotal,    btnOK};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The condition keeps the party from being changed while a line of the grid is loaded, since
    // loadLine makes txtCustNo read-only.
    m_party = new CustomerFields(this, txtCustNo, txtCustName, btnbrowseCust[0], btnbrowseCust[1],
                                 [this] { return editing() && !txtCustNo->isReadOnly(); });
    m_party->setVendors(!m_side.customers);
    if (!m_side.customers)
        m_party->setNotFoundCaption(QStringLiteral("Vendor No. : "), true);

    setFixedSize(pixels(kWidth), pixels(kButtonsTop + 375 + 120));
    // clearEntry leaves the date and the terms alone, so the defaults set next are not reset after
    // a line but carry over to the following one.
    clearEntry();
    TxtInvDate->setText(Module1::formatDateText(QDate::currentDate()));
    txtTerms->setText(QStringLiteral("NT"));
    Module1::centerForm(this);
}

BeginningBalanceForm::~BeginningBalanceForm() = default;

void BeginningBalanceForm::info(const QString& text) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, this);
}

void BeginningBalanceForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The zero timer lets the show event finish before the list is read. Form_Activate runs at
    // each show but loads only until one load has succeeded: unsaved lines survive hiding and
    // showing the window, and a failed read is tried again at the next show.
    QTimer::singleShot(0, this, &BeginningBalanceForm::Form_Activate);
}

void BeginningBalanceForm::Form_Activate() {
    if (!m_loaded)
        loadList();
}

// --- the list --------------------------------------------------------------------------------

void BeginningBalanceForm::loadList() {
    BusyCursor busy;
    grid::SheetModel& sheet = fGrid->sheet();
    try {
        const Recordset rs = desk::gServer->Get_sqlResult(m_side.loadQuery);
        // A readable but empty list still has its columns. A missing column therefore means that
        // the statement failed, and it must not pass for a list without invoices.
        if (!rs.hasField(u"invno"))
            throw std::runtime_error("the opening invoices could not be read");
        sheet.setRedraw(false);
        fGrid->setMaxRows(rs.recordCount());
        int row = 0;
        int stamp = 0;
        for (Recordset r = rs; !r.eof(); r.moveNext()) {
            ++row;
            const QDate invDate = r.date(u"invdate");
            const QDate dueDate = r.date(u"duedate");
            const double total = r.toDouble(u"total");
            // The balance is what is still unpaid: a total of 500.00 with 120.00 paid shows
            // 380.00. For vendors amtpaid is not in the query and must not be read; the whole
            // total counts as open.
            const double open = m_side.customers ? total - r.toDouble(u"amtpaid") : total;
            sheet.setText(Party, row, r.text(u"custno"));
            sheet.setText(Name, row, r.text(u"badressname"));
            sheet.setText(Invoice, row, r.text(u"invno"));
            sheet.setText(InvDate, row, invDate.toString(QStringLiteral("MM/dd/yy")));
            sheet.setText(DueDate, row, dueDate.toString(QStringLiteral("MM/dd/yy")));
            sheet.setText(Terms, row, r.text(u"terms"));
            sheet.setText(Balance, row, Module1::formatAmount(open));
            sheet.setText(Total, row, Module1::formatAmount(total));
            sheet.setText(AutoNum, row, r.text(u"versionstamp"));
            // Keeps the date with its full year beside the short one shown. changedLines and
            // loadLine read this cell first, through cellDate.
            sheet.setText(InvDateValue, row, invDate.toString(Qt::ISODate));
            sheet.setText(DueDateValue, row, dueDate.toString(Qt::ISODate));
            // Overwritten on each row, so the stamp of the last row remains. The query sorts by
            // versionstamp first, which makes the last row the one that matters; with another
            // order a different stamp would go to the server. An empty list gives 0.
            stamp = r.toInt(u"versionstamp");
        }
        sheet.setRedraw(true);
        // Kept apart from the grid, so adding, deleting or sorting lines does not change the stamp
        // that btnSave_Click passes on.
        m_lastStamp = stamp;
        txtLastAutoNo->setText(QString::number(stamp));
        m_loaded = true;
    } catch (const std::exception& e) {
        // An error in the loop arrives here with redrawing still off; without this the grid would
        // stay frozen.
        sheet.setRedraw(true);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The record set that carries lines to the server. The stamp is text, not a number, so that a new
// line can go out with an empty one. The widths of 10 and 35 agree with the lengths the entry
// boxes allow.
FieldList BeginningBalanceForm::recordLayout() {
    return {{QStringLiteral("custno"), FieldType::Text, 10},
            {QStringLiteral("badressname"), FieldType::Text, 35},
            {QStringLiteral("invno"), FieldType::Text, 10},
            {QStringLiteral("invdate"), FieldType::Date, 0},
            {QStringLiteral("duedate"), FieldType::Date, 0},
            {QStringLiteral("terms"), FieldType::Text, 10},
            {QStringLiteral("balance"), FieldType::Double, 0},
            {QStringLiteral("total"), FieldType::Double, 0},
            {QStringLiteral("versionstamp"), FieldType::Text, 10},
            {QStringLiteral("editflag"), FieldType::Text, 15},
            {QStringLiteral("inputdate"), FieldType::Date, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("userid"), FieldType::Text, 10}};
}

// Collects the lines to post. A line is left out only if it has a stamp and no edit flag, that is,
// if it was loaded and never accepted again. Of three lines, one with stamp 7 and no flag, one
// with stamp 8 and flag Y and one without a stamp, the last two are returned.
Recordset BeginningBalanceForm::changedLines() const {
    Recordset rs = Recordset::inMemory(recordLayout());
    // Date and time are taken once before the loop, so all lines of one save carry the same
    // moment.
    const QDate today = QDate::currentDate();
    const QTime now = QTime::currentTime();
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        const QString stamp = fGrid->getText(AutoNum, r);
        if (!stamp.isEmpty() && fGrid->getText(EditFlag, r).isEmpty())
            continue;
        rs.addNew();
        rs.setValue(u"custno", fGrid->getText(Party, r));
        rs.setValue(u"badressname", fGrid->getText(Name, r));
        rs.setValue(u"invno", fGrid->getText(Invoice, r));
        rs.setValue(u"invdate",
                    cellDate(fGrid->getText(InvDateValue, r), fGrid->getText(InvDate, r)));
        rs.setValue(u"duedate",
                    cellDate(fGrid->getText(DueDateValue, r), fGrid->getText(DueDate, r)));
        rs.setValue(u"terms", fGrid->getText(Terms, r));
        rs.setValue(u"balance", Module1::toNumber(fGrid->getText(Balance, r)));
        rs.setValue(u"total", Module1::toNumber(fGrid->getText(Total, r)));
        rs.setValue(u"versionstamp", stamp);
        rs.setValue(u"editflag", fGrid->getText(EditFlag, r));
        rs.setValue(u"inputdate", today);
        rs.setValue(u"inputtime", now);
        rs.setValue(u"userid", desk::gUserId);
        rs.update();
    }
    return rs;
}

// --- the entry boxes -------------------------------------------------------------------------

void BeginningBalanceForm::clearEntry() {
    // Empties the boxes and ends any loaded line: txtCustNo becomes writable again, so the next OK
    // adds a line instead of replacing one. Date and terms are kept on purpose for the next line,
    // as opening invoices often share them.
    for (QLineEdit* b : {txtLineNo, txtCustNo, txtCustName, txtBalance, txtTotal, txtInvoiceNo})
        b->clear();
    txtCustNo->setReadOnly(false);
    for (QLineEdit* b : {txtLineNo, txtCustNo, txtCustName, txtBalance, txtTotal}) {
        b->setEnabled(true);
        setGrey(b, false);
    }
    // Comes after txtInvoiceNo is emptied and also lifts its read-only state, or the next new line
    // would be taken for a stored one.
    setSavedLine(false);
}

// A saved line keeps its invoice number: the server finds it by that number.
void BeginningBalanceForm::setSavedLine(bool saved) {
    // Automatic numbering applies to lines not yet stored; a stored line keeps its number even
    // while the box is ticked. The terms are locked along with the number because btnOK_Click
    // writes NT into an automatically numbered line.
    const bool automatic = Check1->isChecked() && !saved;
    Check1->setEnabled(!saved && editing());
    txtInvoiceNo->setEnabled(!automatic);
    txtInvoiceNo->setReadOnly(saved);
    setGrey(txtInvoiceNo, automatic || saved);
    txtTerms->setEnabled(!automatic);
    btnbrowseTerms->setEnabled(!automatic);
    setGrey(txtTerms, automatic);
}

void BeginningBalanceForm::Check1_Click() {
    // Hands the present state back in, so ticking the box recalculates which boxes are open
    // without changing whether the line counts as stored.
    setSavedLine(txtInvoiceNo->isReadOnly());
}

// Tells a missing party from a failed read: no row gives false, while a result without the uid
// column throws, so that the user is not told a number does not exist when the query failed. An
// empty number is false without a query.
bool BeginningBalanceForm::partyOnFile(const QString& number) {
    if (number.isEmpty())
        return false;
    // A table name cannot be bound as a parameter, so it is joined into the text; it comes from
    // the two fixed sides and not from input. The number itself is bound.
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uid FROM ") + m_side.partyTable + QStringLiteral(" WHERE uid = ?"),
        {number});
    if (!row.hasField(u"uid"))
        throw std::runtime_error("the party could not be read");
    return !row.eof();
}

// Returns the due date as text, or an empty string when the terms code is not accepted or has no
// row; the caller then uses the invoice date. With tdays of 30, an invoice of 15 January falls due
// on 14 February.
QString BeginningBalanceForm::dueDate(const QString& terms, QDate invoiceDate) {
    QString description;
    if (!desk::gServer
             ->Gets_Description(QStringLiteral("terms"), QStringLiteral("uid"),
                                QStringLiteral("uname"), terms, description,
                                QStringLiteral("Term Code :"))
             .isEmpty())
        return {};
    const Recordset t = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT tdays, ddays FROM terms WHERE uid = ?"), {terms});
    if (!t.hasField(u"tdays") || t.eof())
        return {};
    return Module1::formatDateText(invoiceDate.addDays(t.toInt(u"tdays")));
}

// Checks the entry and writes it to the grid, as a new line or over the loaded one. The checks on
// the boxes all come before the grid is touched, so a refused entry leaves no half-filled row
// behind and keeps its text for correction. It also runs when Tab or Enter reaches the button, not
// only on a click.
void BeginningBalanceForm::btnOK_Click() {
    if (!editing())
        return;
    try {
        const QString number = txtCustNo->text();
        // Tabbing through an empty entry ends here too, so it returns to the number without a
        // message.
        if (number.isEmpty() && txtCustName->text().isEmpty()) {
            if (txtCustNo->isEnabled())
                txtCustNo->setFocus();
            return;
        }
        if (!partyOnFile(number)) {
            info(m_side.notFoundPrefix + number + QStringLiteral(" not found!"));
            txtCustNo->setFocus();
            return;
        }
        // Read before the boxes are changed. A stored line keeps its own number and terms even
        // while automatic numbering is ticked.
        const bool saved = txtInvoiceNo->isReadOnly();
        const bool automatic = Check1->isChecked() && !saved;
        txtInvoiceNo->setText(txtInvoiceNo->text().trimmed());
        if (automatic) {
            txtInvoiceNo->setText(kAutoNo);
        } else if (txtInvoiceNo->text().isEmpty()) {
            info(QStringLiteral("Invoice No. is required!"));
            txtInvoiceNo->setFocus();
            return;
        }
        const QDate invoiceDate = Dates::parseMdy(TxtInvDate->text());
        if (!invoiceDate.isValid()) {
            info(QStringLiteral("Invoice Date is required!"));
            TxtInvDate->setFocus();
            return;
        }
        txtTerms->setText(txtTerms->text().trimmed());
        if (automatic) {
            txtTerms->setText(QStringLiteral("NT"));
        } else if (txtTerms->text().isEmpty()) {
            info(QStringLiteral("Invoice Terms is required!"));
            txtTerms->setFocus();
            return;
        }
        // Tests whether the text is an amount, not whether it is above zero: 0 must pass, because
        // setting balance and total to 0 is how a stored invoice is removed.
        if (!payamounts::parse(txtBalance->text())) {
            info(QStringLiteral("Invoice Balance is required!"));
            if (txtBalance->isEnabled())
                txtBalance->setFocus();
            return;
        }
        if (m_side.customers && !payamounts::parse(txtTotal->text())) {
            info(QStringLiteral("Invoice Total is required!"));
            if (txtTotal->isEnabled())
                txtTotal->setFocus();
            return;
        }

        // The read-only party box is the sign that loadLine filled the entry. The line number
        // decides which row is then replaced; for a new entry a number typed there plays no part,
        // and the line is appended.
        const bool loaded = txtCustNo->isReadOnly();
        int row = 0;
        if (loaded) {
            row = int(Module1::controlValue(txtLineNo));
        } else {
            row = fGrid->maxRows() + 1;
            fGrid->setMaxRows(row);
        }
        // Keeps a line number that no longer fits the list from writing outside it; the catch
        // below shows the message.
        if (row < 1 || row > fGrid->maxRows())
            throw std::runtime_error("the line is no longer in the list");
        fGrid->setText(Party, row, number);
        fGrid->setText(Name, row, txtCustName->text());
        fGrid->setText(Invoice, row, txtInvoiceNo->text());
        fGrid->setText(InvDate, row, TxtInvDate->text());
        fGrid->setText(InvDateValue, row, invoiceDate.toString(Qt::ISODate));
        txtTerms->setText(txtTerms->text().toUpper());
        fGrid->setText(Terms, row, txtTerms->text());
        // Looked up after the code has been put into capitals, the same form that goes into the
        // grid.
        const QString due = dueDate(txtTerms->text(), invoiceDate);
        // Without usable terms the invoice falls due on its own date. The shown text and the ISO
        // value must be written from the same choice, since cellDate prefers the value and would
        // otherwise send an outdated date.
        fGrid->setText(DueDate, row, due.isEmpty() ? TxtInvDate->text() : due);
        fGrid->setText(DueDateValue, row,
                       (due.isEmpty() ? invoiceDate : Dates::parseMdy(due)).toString(Qt::ISODate));
        fGrid->setText(Balance, row, txtBalance->text());
        // Vendors do not see a Total box, so their total is the balance.
        fGrid->setText(Total, row, m_side.customers ? txtTotal->text() : txtBalance->text());
        // Marks a loaded line as changed, which is what makes changedLines send a stored one. A
        // new line needs no mark, because its empty stamp is enough.
        fGrid->setText(EditFlag, row, loaded ? QStringLiteral("Y") : QString());
        if (!loaded)
            fGrid->setActiveCell(Party, row);

        clearEntry();
        // Scrolls so that the accepted line is the fourteenth from the top: row 20 puts row 7 at
        // the top. The first 13 rows do not scroll the list.
        if (row > 13)
            fGrid->setTopRow(row - 13);
        if (txtCustNo->isEnabled()) {
            txtCustNo->setFocus();
            // The party number is put back and selected, so the next invoice of the same party
            // needs no retyping and another number simply replaces it. It comes from the copy made
            // at the start, as clearEntry has emptied the box.
            txtCustNo->setText(number);
            txtCustNo->selectAll();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void BeginningBalanceForm::fGrid_Click(int col, int row) {
    // The normal way to load a line, shared by the mouse, the arrow keys and a typed line number;
    // it moves the focus to the box that belongs to the column.
    loadLine(col, row, true);
}

// Copies a grid line into the boxes and locks what must not change. Text in the boxes that was not
// accepted with OK is replaced. With moveFocus false the focus stays where the caller put it,
// which amountEdge relies on.
void BeginningBalanceForm::loadLine(int col, int row, bool moveFocus) {
    // Row 0 holds the headings and an empty list has no rows, so neither can be loaded.
    if (col < 1 || row < 1 || row > fGrid->maxRows() || !editing())
        return;
    try {
        fGrid->setActiveCell(col, row);
        txtLineNo->setText(QString::number(row));
        txtCustNo->setText(fGrid->getText(Party, row));
        txtCustName->setText(fGrid->getText(Name, row));
        txtInvoiceNo->setText(fGrid->getText(Invoice, row));
        // The short date in the grid is turned back into the full form through the ISO value; if
        // no date can be read, the text is shown as it stands so that the user can correct it.
        const QDate d = cellDate(fGrid->getText(InvDateValue, row), fGrid->getText(InvDate, row));
        TxtInvDate->setText(d.isValid() ? Module1::formatDateText(d)
                                        : fGrid->getText(InvDate, row));
        desk::putStored(txtTerms, fGrid->getText(Terms, row));
        txtBalance->setText(fGrid->getText(Balance, row));
        txtTotal->setText(fGrid->getText(Total, row));
        for (QLineEdit* b : {txtLineNo, txtCustName}) {
            b->setEnabled(false);
            setGrey(b, true);
        }
        // This is the mark of a loaded line, which btnOK_Click, amountKey and the party lookup
        // test. The party itself stays fixed for the line.
        txtCustNo->setReadOnly(true);
        setGrey(txtCustNo, true);
        // A stamp means the line came from the server. A line added in this session has none, so
        // its invoice number can still be changed.
        setSavedLine(!fGrid->getText(AutoNum, row).isEmpty());
        if (!moveFocus)
            return;
        QLineEdit* to = nullptr;
        switch (col) {
            case Invoice:
                to = txtInvoiceNo;
                break;
            case InvDate:
                to = TxtInvDate;
                break;
            case Terms:
                to = txtTerms;
                break;
            case Balance:
                to = txtBalance;
                break;
            case Total:
                to = m_side.customers ? txtTotal : nullptr;
                break;
            case Party:
            case Name:
                fGrid->setFocus();
                break;
            default:
                break;
        }
        if (to) {
            // The wanted box may be closed, such as the invoice number of a stored line; the focus
            // then goes to the grid, where the arrow keys go on working.
            if (to->isEnabled() && !to->isReadOnly())
                to->setFocus();
            else
                fGrid->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        // Some boxes may already hold the new line and others the old one, so the entry is emptied
        // rather than left mixed.
        clearEntry();
        if (txtCustNo->isEnabled())
            txtCustNo->setFocus();
    }
}

void BeginningBalanceForm::moveToRow(int row, int col) {
    fGrid->setActiveCell(col, row);
    // Keeps the line tenth from the top once the list is longer than that: row 11 puts row 2 at
    // the top, while rows 1 to 10 show the list from its start.
    fGrid->setTopRow(row > 10 ? row - 9 : 1);
    fGrid_Click(col, row);
}

void BeginningBalanceForm::btnRemove_Click() {
    if (!editing())
        return;
    try {
        const int row = fGrid->activeRow();
        if (row >= 1 && row <= fGrid->maxRows()) {
            Dialogs::beep();
            // Only lines not yet stored can be taken out of the grid. Deleting a stored one here
            // would change nothing on the server, since changedLines sends the rows that are
            // present and has no way to report a missing one.
            if (!fGrid->getText(AutoNum, row).isEmpty()) {
                info(QStringLiteral(
                    "Cannot delete saved Beginning Balance Invoices ! To delete saved Beginning "
                    "Balance Invoice, change the Balance and Total Amount to 0 (zero) !"));
                return;
            }
            if (Dialogs::message(QStringLiteral("Delete Current Row :") + QString::number(row) +
                                     QStringLiteral(" ?"),
                                 QStringLiteral("Confirm Delete"), MsgIcon::Question,
                                 MsgButtons::YesNo, MsgAnswer::No, this) == MsgAnswer::Yes)
                fGrid->sheet().deleteRowsAt(row);
        }
        // Runs after No as well as after Yes. After a deletion the rows below move up by one, so a
        // line number left in the box could point to a different line, and the next OK would
        // overwrite it.
        clearEntry();
        if (txtCustNo->isEnabled())
            txtCustNo->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void BeginningBalanceForm::btnSort_Click() {
    mm_lookupsort sort(this);
    sort.setSourceVaSpread(fGrid);
    Dialogs::execDialog(sort);
}

void BeginningBalanceForm::btnSave_Click() {
    if (!editing())
        return;
    const QString noun = desk::documentNoun(m_side.caption);
    // Comes before the list is looked at; if it answers false, nothing is sent.
    if (!m_lastSave.proceed(
            noun, [this] { showSaved(); },  // stored before: not stored again
            desk::messageBoxOver(this)))
        return;
    if (fGrid->maxRows() == 0) {
        info(m_side.emptyText);
        return;
    }
    QString answer;
    // The busy cursor lives inside this block, so it has ended before any message below is shown.
    // On an exception the form stays open for entry with its lines intact, and the user can save
    // again.
    try {
        BusyCursor busy;
        const Recordset lines = changedLines();
        // Nothing new or changed: nothing to post.
        if (lines.recordCount() == 0)
            return;
        QString number;
        answer = m_side.customers
                     ? desk::gServer->Update_CustomerBegBal(number, 1, lines, m_lastStamp)
                     : desk::gServer->Update_VendorBegBal(number, 1, lines, m_lastStamp);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    // An empty answer means success. Any other text is shown and the form remains editable, with
    // the edit flags still set, so a later save collects the same lines.
    if (!answer.isEmpty()) {
        Dialogs::message(m_lastSave.answered(answer, noun), QString(), MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    showSaved();
}

// Ends entry after a save. The grid still holds the lines without new stamps and with their old
// flags, so a second save from the same list would collect them all again; with the buttons and
// the panel disabled this cannot start here.
void BeginningBalanceForm::showSaved() {
    Dialogs::beep();
    m_mode = 0;
    // Disabling the panel also disables the boxes and buttons inside it.
    for (QWidget* w : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btnRemove),
                       static_cast<QWidget*>(btnSave), static_cast<QWidget*>(entryPanel)})
        w->setEnabled(false);
    btnExit->setEnabled(true);
}

void BeginningBalanceForm::btnCal_Click() {
    TxtInvDate->setFocus();
    mm_frmcal cal(this);
    cal.getCntr(TxtInvDate, 0, 0);
    Dialogs::execDialog(cal);
}

void BeginningBalanceForm::btnbrowseTerms_Click() {
    try {
        // A pick goes on to the balance, the next thing to fill in; a cancelled or failed lookup
        // leaves the terms as they were and returns to their box.
        if (const auto pick = desk::pickFromLookup(
                this, accountlookups::codeLookup(accountlookups::Code::Terms, m_side.customers,
                                                 txtTerms->text())
                          .definition)) {
            desk::putStored(txtTerms, *pick);
            (txtBalance->isEnabled() ? txtBalance : txtTerms)->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    txtTerms->setFocus();
}

// --- leaving the boxes -----------------------------------------------------------------------

void BeginningBalanceForm::termsLeft() {
    // Tested again because this runs from a zero timer: a lookup may have opened since the focus
    // left.
    if (desk::gSearchOpen)
        return;
    txtTerms->setText(txtTerms->text().toUpper());
    if (txtTerms->text().isEmpty())
        return;
    QString description;
    // A code the lookup does not accept becomes NT, so it does not reach the grid. An
    // automatically numbered line has its terms box disabled and is left alone.
    if (!desk::gServer
             ->Gets_Description(QStringLiteral("terms"), QStringLiteral("uid"),
                                QStringLiteral("uname"), txtTerms->text(), description,
                                QStringLiteral("Term Code :"))
             .isEmpty() &&
        txtTerms->isEnabled())
        txtTerms->setText(QStringLiteral("NT"));
}

void BeginningBalanceForm::dateLeft() {
    // An empty date and one that fails the check both become today, so leaving the box always
    // leaves a date in it.
    const QString today = Module1::formatDateText(QDate::currentDate());
    if (TxtInvDate->text().trimmed().isEmpty())
        TxtInvDate->setText(today);
    else if (!Module1::validateDateField(TxtInvDate, 0))
        TxtInvDate->setText(today);
}

void BeginningBalanceForm::balanceLeft() {
    // Without a party there is no entry yet, so the amounts are left alone.
    if (txtCustNo->text().isEmpty())
        return;
    // A readable balance is copied to the total with two decimals, 1250.5 becoming 1250.50; this
    // saves typing where nothing has been paid yet. An unreadable one empties both boxes, so that
    // btnOK_Click asks for them again.
    if (const auto amount = payamounts::parse(txtBalance->text())) {
        txtTotal->setText(QString::number(amount->toDouble(), 'f', 2));
    } else {
        txtBalance->clear();
        txtTotal->clear();
    }
}

void BeginningBalanceForm::totalLeft() {
    // An unreadable total also clears the balance, so both amounts are typed again as a pair.
    if (!txtCustNo->text().isEmpty() && !payamounts::parse(txtTotal->text())) {
        txtBalance->clear();
        txtTotal->clear();
    }
}

void BeginningBalanceForm::lineNoLeft() {
    // Typing a number is a way to open that line: 3 in a list of 5 loads the third. A number
    // outside the list, or text that is no number, empties the entry, while an empty box leaves it
    // untouched.
    const QString text = txtLineNo->text().trimmed();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int row = text.toInt(&ok);
    if (ok && row >= 1 && row <= fGrid->maxRows())
        fGrid_Click(Party, row);
    else
        clearEntry();
}

// Up and Down in an amount box step through the list; a changed loaded line is accepted first.
void BeginningBalanceForm::amountKey(QLineEdit* box, int key) {
    const int col = box == txtBalance ? Balance : Total;
    if (txtCustNo->isReadOnly()) {
        // The focus has not left the box yet, so its leaving check is made here, before the line
        // is accepted.
        box == txtBalance ? balanceLeft() : totalLeft();
        if (!box->text().isEmpty() && editing()) {
            // The line number is read first because btnOK_Click empties its box. Setting the
            // active cell back to that row makes the step below count from the line just edited.
            const int row = int(Module1::controlValue(txtLineNo));
            btnOK_Click();
            fGrid->setActiveCell(col, row);
        }
    }
    // At either end of the list the key does nothing more.
    const int row = fGrid->activeRow();
    if (key == Qt::Key_Down && row >= 1 && row < fGrid->maxRows())
        moveToRow(row + 1, col);
    else if (key == Qt::Key_Up && row > 1)
        moveToRow(row - 1, col);
}

// Left at the start or Right at the end of an amount box: on to the box before or after. An
// empty entry then takes the list's active line; a line typed or loaded stays as it is.
void BeginningBalanceForm::amountEdge(QLineEdit* box, bool left) {
    const bool empty = !txtCustNo->isReadOnly() && txtCustNo->text().isEmpty() &&
                       txtCustName->text().isEmpty() && txtInvoiceNo->text().isEmpty() &&
                       txtBalance->text().isEmpty() && txtTotal->text().isEmpty();
    focusNextPrevChild(!left);
    const int row = fGrid->activeRow();
    // The focus has already moved, so the line is loaded without moving it again.
    if (empty && row >= 1 && row <= fGrid->maxRows())
        loadLine(box == txtBalance ? Balance : Total, row, false);
}

// Gives the form its keyboard behaviour: accepting on reaching OK, stepping through the grid, and
// the checks on leaving a box. Returning true stops the event, so a handled key does not also act
// in the widget itself.
bool BeginningBalanceForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnOK) {
        // Tab or Enter from the last box accepts the line.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Posted, because btnOK_Click moves the focus itself and should not do so in the
            // middle of a focus change. A mouse click on the button has another focus reason, so
            // it does not accept the line twice.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                QTimer::singleShot(0, this, &BeginningBalanceForm::btnOK_Click);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == fGrid) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const int row = fGrid->activeRow();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // Moving past the first or last line leaves the list and starts a new entry. In an
                // empty list both keys do this.
                if ((key == Qt::Key_Up && row <= 1) ||
                    (key == Qt::Key_Down && row >= fGrid->maxRows())) {
                    clearEntry();
                    if (txtCustNo->isEnabled())
                        txtCustNo->setFocus();
                } else {
                    moveToRow(key == Qt::Key_Up ? row - 1 : row + 1, fGrid->activeCol());
                }
                return true;
            }
            // Of the remaining keys only Tab and Backtab reach the grid, so typing cannot act on
            // its cells; changes go through the boxes.
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            Module1::highlightField(box);
            break;
        case QEvent::MouseButtonPress:
            // Clicking the line number starts over, ready for a number to be typed. It is posted
            // so that the box handles the click first.
            if (box == txtLineNo && box->isEnabled())
                QTimer::singleShot(0, this, &BeginningBalanceForm::clearEntry);
            break;
        case QEvent::FocusOut:
            Module1::unhighlightField(box);
            // Switching windows or opening a popup or lookup must not trigger the checks, or a
            // half-typed value would be replaced while the user is still at it.
            if (!leftTheBox(event) || desk::gSearchOpen || !editing())
                break;
            // Terms, date and line number are posted, as their checks may query the server or move
            // the focus. The amounts are checked at once, so they are settled before an accept
            // posted by reaching OK reads them.
            if (box == txtTerms)
                QTimer::singleShot(0, this, &BeginningBalanceForm::termsLeft);
            else if (box == TxtInvDate)
                QTimer::singleShot(0, this, &BeginningBalanceForm::dateLeft);
            else if (box == txtBalance)
                balanceLeft();
            else if (box == txtTotal)
                totalLeft();
            else if (box == txtLineNo)
                QTimer::singleShot(0, this, &BeginningBalanceForm::lineNoLeft);
            else if (box == txtInvoiceNo)
                txtInvoiceNo->setText(txtInvoiceNo->text().toUpper());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter moves on like Tab, so on the last box it leads to OK and accepts the line.
                Module1::sendTabKey(box);
                return true;
            }
            if (key == Qt::Key_F2 && editing()) {
                if (box == TxtInvDate) {
                    btnCal_Click();
                    return true;
                }
                if (box == txtTerms) {
                    btnbrowseTerms_Click();
                    return true;
                }
            }
            if ((key == Qt::Key_Up || key == Qt::Key_Down) &&
                (box == txtBalance || box == txtTotal)) {
                // Returning true keeps the key from the line edit, whose text may already belong
                // to another line.
                amountKey(box, key);
                return true;
            }
            // Left at the start works in both amount boxes, Right at the end only in Balance. With
            // selected text or a modifier the key keeps its usual meaning, so the selection can
            // still be undone or extended.
            const bool atStart = key == Qt::Key_Left && box->cursorPosition() == 0;
            const bool atEnd = key == Qt::Key_Right && box == txtBalance &&
                               box->cursorPosition() == box->text().size();
            if ((box == txtBalance || box == txtTotal) && (atStart || atEnd) &&
                !box->hasSelectedText() &&
                static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                amountEdge(box, atStart);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
