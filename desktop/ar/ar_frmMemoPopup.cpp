/*
 * Lists the memos of one customer that are marked to pop up, and stores a changed tick at once,
 * without a save step. Setting the text of txtCustNo starts it: the change signal runs showscreen,
 * which queries the server and fills the grid. A click on a tick then goes through right check,
 * lock and update, and a refusal at any of these puts the tick back. m_loading keeps ticks set by
 * code from being taken for clicks, and m_listLoaded records that a fill succeeded. The source
 * button takes a memo number from the same grid and opens it in the maintenance form.
 */
#include "desktop/ar/ar_frmMemoPopup.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupDispatch.h"
#include "desktop/Rights.h"
#include "desktop/Screens.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;
using WindowPlacement::twips;

// The resize rules are told for the whole window; the client area is this much smaller.
constexpr int kBorderWidth = 120;
constexpr int kBorderHeight = 450;
constexpr int kClientWidth = 9000;
constexpr int kClientHeight = 4800;
constexpr int kButtonHeight = 435;

// Grid columns of the two ticks. They must agree with the order of the headings in the
// constructor; the columns for number, memo and creation are written as 1, 2 and 5.
constexpr int kDone = 3;
constexpr int kPopup = 4;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void inform(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

}  // namespace

ar_frmMemoPopup::ar_frmMemoPopup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ar_frmMemoPopup"));
    setWindowTitle(QStringLiteral(" Customer Auto Popup Memo"));
    bkPanel = new QFrame(this);
    bkPanel->setObjectName(QStringLiteral("bkPanel"));
    bkPanel->setFrameShape(QFrame::StyledPanel);
    lblCustNo = new QLabel(QStringLiteral("Customer No. :"), bkPanel);
    lblCustNo->setGeometry(pixels(90), pixels(120), pixels(1380), pixels(285));
    txtCustNo = new QLineEdit(bkPanel);
    txtCustNo->setObjectName(QStringLiteral("txtCustNo"));
    txtCustNo->setReadOnly(true);
    txtCustNo->setGeometry(pixels(1500), pixels(90), pixels(1500), pixels(315));
    lblCustName = new QLabel(QStringLiteral("Name :"), bkPanel);
    lblCustName->setGeometry(pixels(3180), pixels(120), pixels(700), pixels(285));
    txtCustName = new QLineEdit(bkPanel);
    txtCustName->setObjectName(QStringLiteral("txtCustName"));
    txtCustName->setReadOnly(true);
    txtCustName->setGeometry(pixels(3900), pixels(90), pixels(3720), pixels(315));

    fGrid = new grid::SpreadGrid(bkPanel);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(5);
    const char* const headings[] = {"Reg. #", "Memo", "Done?", "Popup?", "Created"};
    const double widths[] = {9, 42, 6, 7, 14};
    // Grid columns count from 1 and row 0 holds the headings, while the arrays count from 0:
    // column 3 takes headings[2], "Done?".
    for (int c = 1; c <= 5; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headings[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    grid::SheetModel& sheet = fGrid->sheet();
    sheet.setKind(grid::Block::columns(kDone, kPopup), grid::CellKind::CheckBox);
    sheet.setAlign(grid::Block::columns(kDone, kPopup), grid::CellAlign::Center);
    // Everything but the two tick columns is locked, so the memo number read back from column 1 is
    // the one that was loaded.
    sheet.setLocked(grid::Block::columns(1, 2), true);
    sheet.setLocked(grid::Block::columns(5, 5), true);
    connect(fGrid, &grid::SpreadGrid::buttonClicked, this, &ar_frmMemoPopup::fGrid_ButtonClicked);

    btnSource = new QPushButton(QStringLiteral("Go To Memo .."), this);
    btnSource->setObjectName(QStringLiteral("btnSource"));
    btnSource->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    connect(btnSource, &QPushButton::clicked, this, &ar_frmMemoPopup::btnSource_Click);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    // The signal also fires when code sets the text, which is how a caller loads the list. Setting
    // the same number again changes nothing and so does not reload. The grid must exist before
    // this can run.
    connect(txtCustNo, &QLineEdit::textChanged, this, &ar_frmMemoPopup::showscreen);

    setMinimumSize(pixels(7900), pixels(3000));
    resize(pixels(kClientWidth), pixels(kClientHeight));
    WindowPlacement::centreWhenShown(this);
}

// At the starting client size of 9000 by 4800, w is 9120 and h is 5250. The panel then ends at 60
// + 4065 = 4125, and the buttons start below it at 4230. The grid and the exit button share a
// right edge, the grid measured inside the panel: 90 + 8595 and 7350 + 1335 are both 8685.
void ar_frmMemoPopup::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = twips(width()) + kBorderWidth;
    const int h = twips(height()) + kBorderHeight;
    bkPanel->setGeometry(pixels(90), pixels(60), pixels(w - 345), pixels(h - 1185));
    fGrid->setGeometry(pixels(90), pixels(450), pixels(w - 525), pixels(h - 1725));
    btnSource->setGeometry(pixels(90), pixels(h - 1020), pixels(1800), pixels(kButtonHeight));
    btnExit->setGeometry(pixels(w - 1770), pixels(h - 1020), pixels(1335), pixels(kButtonHeight));
}

// Both flags are set before the query, so a read that fails leaves the list marked as not loaded.
// The customer number is bound as a parameter, not put into the SQL text.
void ar_frmMemoPopup::showscreen(const QString& custNo) {
    m_loading = true;
    m_listLoaded = false;
    const Recordset rs = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnum, custname, memo, popupall, taskdone, createddate, "
                       "createdby FROM m_popup WHERE custno = ? AND popupall = 'Y' "
                       "ORDER BY transnum DESC"),
        {custNo});
    // Tests for the column, not for rows: a customer without popup memos is a normal result and
    // goes on to an empty grid.
    if (!rs.hasField(u"transnum")) {
        // Left loading: ticks are ignored until a fill succeeds.
        Module1::showErrorMessage(1, QStringLiteral("the memos could not be read"));
        return;
    }
    fGrid->setMaxRows(0);
    // The result is const, and stepping through it moves its cursor, so the loop works on a copy.
    Recordset rows = rs;
    if (!rows.eof())
        txtCustName->setText(rows.text(u"custname"));
    for (int r = 1; !rows.eof(); rows.moveNext(), ++r) {
        // The grid grows by one row before that row is written; r starts at 1 because row 0 is the
        // heading.
        fGrid->setMaxRows(r);
        fGrid->setText(1, r, rows.text(u"transnum"));
        fGrid->setText(2, r, rows.text(u"Memo"));
        fGrid->sheet().setValue(kDone, r, rows.textView(u"taskdone") == QLatin1String("Y") ? 1 : 0);
        fGrid->sheet().setValue(kPopup, r,
                                rows.textView(u"popupall") == QLatin1String("Y") ? 1 : 0);
        const QDate created = rows.date(u"createddate");
        // Two lines in one cell: the date, then the user after "BY : ". Without a valid date the
        // first line stays empty. The row height set below makes room for both.
        fGrid->setText(5, r,
                       (created.isValid() ? Module1::formatDateText(created) : QString()) +
                           QStringLiteral("\nBY : ") + rows.text(u"createdby"));
        fGrid->sheet().setRowHeight(r, 480);
    }
    m_loading = false;
    m_listLoaded = true;
}

// Sets a tick without fGrid_ButtonClicked acting on it. The earlier state of m_loading is
// restored, not simply cleared, so a call made while loading does not switch clicks back on too
// early.
void ar_frmMemoPopup::setTick(int col, int row, bool ticked) {
    const bool loading = m_loading;
    m_loading = true;
    fGrid->sheet().setValue(col, row, ticked ? 1 : 0);
    m_loading = loading;
}

void ar_frmMemoPopup::fGrid_ButtonClicked(int col, int row) {
    if (m_loading)
        return;
    if (!m_listLoaded) {
        inform(QStringLiteral("A memo is not properly selected! Please select a memo first!"),
               this);
        return;
    }
    if (col != kDone && col != kPopup)
        return;
    // The cell already holds its new state here, so !ticked is the value before the click. If Done
    // was clear, ticked is now true and a refusal sets it back to false.
    const bool ticked = fGrid->sheet().isChecked(col, row);
    try {
        // A tick changes the memo as its form's Edit does, under the same right.
        if (!Module1::checkUserRight(12, QStringLiteral("edit"))) {
            setTick(col, row, !ticked);
            return;
        }
        const QString number = fGrid->getText(1, row);
        // Both flags are read and sent whichever was clicked, because the update takes them as a
        // pair.
        const QString done =
            fGrid->sheet().isChecked(kDone, row) ? QStringLiteral("Y") : QStringLiteral("N");
        // A memo whose popup tick is cleared stays on the grid until the next fill, when the query
        // no longer selects it.
        const QString popup =
            fGrid->sheet().isChecked(kPopup, row) ? QStringLiteral("Y") : QStringLiteral("N");
        const QString table = QStringLiteral("m_popup");
        const QString field = QStringLiteral("Memo Register No.");
        const QString form = QStringLiteral("Customer Memo Maintenance");
        // The 1 takes the lock and the 2 further down gives it back. An empty answer means the
        // lock was granted; other text is the reason to show. The lock must come before the
        // update, so that a memo held elsewhere is not changed.
        const QString refused = desk::gServer->Sets_Lock(table, field, form, number, 1,
                                                         desk::gWorkstation, desk::gUserId);
        if (!refused.isEmpty()) {
            inform(refused, this);
            setTick(col, row, !ticked);
            return;
        }
        const QString answer =
            desk::gServer->Update_CustMemoquick(number, done, popup, desk::gUserId, Clock::today());
        if (!answer.isEmpty()) {
            // Nothing stored: the lock goes back and the cell shows what is stored.
            desk::gServer->Sets_Lock(table, field, form, number, 2, desk::gWorkstation,
                                     desk::gUserId);
            Dialogs::message(answer, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            setTick(col, row, !ticked);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void ar_frmMemoPopup::btnSource_Click() {
    try {
        const int rows = fGrid->maxRows();
        if (rows == 0)
            return;
        const std::optional<QString> answer =
            Dialogs::input(QStringLiteral("Enter the Memo line # .."),
                           QStringLiteral("Select a memo"), QStringLiteral("1"), 0, false, this);
        bool numeric = false;
        const double value = answer ? answer->trimmed().toDouble(&numeric) : 0;
        const double line = numeric ? Rounding::wholeHalfEven(value) : 0;
        // Compared as a double before the cast to int, so a huge entry such as 1e12 is refused
        // here instead of overflowing.
        if (line <= 0 || line > rows) {
            Dialogs::beep();
            return;
        }
        const QString number = fGrid->getText(1, int(line));
        const QString name = QStringLiteral("ar_frmCustMemo");
        // The form is fetched first and shown only after the check, so a memo being added or
        // edited there is not overwritten by the number picked here.
        QWidget* memo = desk::openScreen(name);
        if (memo && memo->isVisible() && desk::isAddingOrEditing(memo)) {
            inform(QStringLiteral("Customer Memo Screen is open already and in ADD or EDIT mode!"),
                   this);
            return;
        }
        memo = desk::showScreen(name, this);
        if (!memo)
            return;
        // The key box is found by the object name given in the descriptor of ar_frmCustMemo. It is
        // filled before the load below, so the box and the loaded memo agree.
        if (auto* key = memo->findChild<QLineEdit*>(QStringLiteral("txtTransnum")))
            key->setText(number);
        // Called by name because only a QWidget is known here. The method name and its QString
        // argument are matched at run time, so renaming it would still compile but the memo would
        // not load. The direct connection runs it before this function goes on.
        QMetaObject::invokeMethod(memo, "showscreen", Qt::DirectConnection, Q_ARG(QString, number));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
