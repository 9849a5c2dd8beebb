/*
 * Lists the items with their beginning quantity and unit cost, lets both be typed over, and posts
 * what differs. The first showing queues Form_Activate, which fills the grid once; columns 8 to 10
 * then keep the stored key and the quantity and cost as loaded. Leaving a cell tidies it, and
 * changedLines compares the typed columns with the kept ones to choose what is sent. Save checks
 * the date, settles an earlier save, takes the stock lock and only then posts. Nothing is reloaded
 * after a successful save, so the form turns read-only instead.
 */
#include "desktop/in/inv_BegInventory.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "base/Dates.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/GroupEntryGrid.h"
#include "desktop/mm_lookupsort.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

// These are twips, converted by twips() or pixels() on the way to a widget; a new size has to be
// given in the same unit.
constexpr int kWidth = 9900;
constexpr int kGridTop = 600;
constexpr int kGridHeight = 5700;
// Taking and giving back the lock in btnOK_Click share these two texts, so a change here keeps
// both calls in step.
const QString kLockKey = QStringLiteral("Beginning Inventory");
const QString kLockForm = QStringLiteral("Beginning Inventory Entry");
// What the messages of a save call the lines.
const QString kNoun = QStringLiteral("beginning inventory");

}  // namespace

// Builds the widgets and the column rules but reads no data; the query waits until the window is
// shown.
inv_BegInventory::inv_BegInventory(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inv_BegInventory"));
    setWindowTitle(QStringLiteral(" Beginning Inventory Entry"));

    auto* label = new QLabel(QStringLiteral("Beginning Inventory Register Date :"), this);
    label->setObjectName(QStringLiteral("lblDate"));
    label->setGeometry(twips(120, 150, 3420, 285));
    meinvdate = new QLineEdit(this);
    meinvdate->setObjectName(QStringLiteral("meinvdate"));
    meinvdate->setGeometry(twips(3570, 120, 1275, 315));
    meinvdate->setMaxLength(11);
    meinvdate->installEventFilter(this);
    btnCal = new QPushButton(QStringLiteral("..."), this);
    btnCal->setObjectName(QStringLiteral("btnCal"));
    btnCal->setGeometry(twips(4875, 120, 330, 315));
    btnCal->setFocusPolicy(Qt::NoFocus);

    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(twips(120, kGridTop, kWidth - 240, kGridHeight));
    fGrid->setMaxCols(kColumns);
    fGrid->setMaxRows(0);
    const char* const headers[kColumns] = {"Item No.", "Description",    "Color",     "Size",
                                           "W/H",      "Beginning Qty.", "Unit Cost", "AutoNum",
                                           "Org Qty.", "Org Cost"};
    // The quantity a little wider than designed, so that its bold heading fits.
    const double widths[kColumns] = {12.38, 27.5, 8.43, 8.43, 0, 12, 8.37, 0, 0, 0};
    // The grid counts columns from 1 and keeps its headings in row 0, while the arrays count from
    // 0, hence the c - 1.
    for (int c = 1; c <= kColumns; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headers[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    // The lock on all columns has to come before the opening of 6 and 7, or it would close them
    // again. The others stay closed because columns 1, 3 and 4 identify the line and 8 to 10
    // decide whether it is sent.
    fGrid->sheet().setLocked(grid::Block::columns(1, kColumns), true);
    fGrid->sheet().setLocked(grid::Block::columns(6, 7), false);
    fGrid->sheet().setAlign(grid::Block::columns(6, 7), grid::CellAlign::Right);
    m_entry = new GroupEntryGrid(fGrid);
    connect(fGrid, &grid::SpreadGrid::leaveCell, this,
            [this](int col, int row, int, int, bool*) { cellLeft(col, row); });

    const int below = kGridTop + kGridHeight + 90;
    auto* enter = new QLabel(QStringLiteral(" Enter : Next Line"), this);
    enter->setGeometry(twips(120, below + 45, 2000, 285));
    auto* plus = new QLabel(QStringLiteral(" Plus (+) : Previous Line"), this);
    plus->setGeometry(twips(2160, below + 45, 2600, 285));
    auto button = [this, below](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, below, 1215, 375));
        b->setAutoDefault(false);
        return b;
    };
    // The buttons are placed from the right edge: Cancel starts at 9900 - 120 - 1215 = 8565, Save
    // at 7290 and Sort at 6015, which leaves 60 twips between neighbours.
    btnSort = button("btnSort", QStringLiteral("Sort .."), kWidth - 120 - 3 * 1215 - 120);
    btnOK = button("btnOK", QStringLiteral("&Save"), kWidth - 120 - 2 * 1215 - 60);
    btnCancel = button("btnCancel", QStringLiteral("&Cancel"), kWidth - 120 - 1215);
    connect(btnCal, &QPushButton::clicked, this, &inv_BegInventory::btnCal_Click);
    connect(btnSort, &QPushButton::clicked, this, &inv_BegInventory::btnSort_Click);
    connect(btnOK, &QPushButton::clicked, this, &inv_BegInventory::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &inv_BegInventory::btnCancel_Click);
    setFixedSize(pixels(kWidth), pixels(below + 375 + 120));

    GroupEntryGrid::fitItemColumns(*fGrid, {6}, {7});
    GroupEntryGrid::applyGroupWidths(*fGrid, 4);
    GroupEntryGrid::applyItemDefaults(*fGrid);
    Module1::centerForm(this);
}

inv_BegInventory::~inv_BegInventory() = default;

void inv_BegInventory::information(const QString& text) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, this);
}

// The zero timer lets the show event finish first, so the query and a possible error message run
// from the event loop and not in the middle of showing.
void inv_BegInventory::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &inv_BegInventory::Form_Activate);
}

// m_filled is set only at the end of a fill that worked. A failed read is therefore tried again at
// the next showing, while a form shown again keeps what was typed.
void inv_BegInventory::Form_Activate() {
    if (!m_filled)
        fill();
}

void inv_BegInventory::fill() {
    BusyCursor busy;
    grid::SheetModel& sheet = fGrid->sheet();
    try {
        // The left join keeps items that have no itembeg row yet; their begstock, begcost and
        // transnum come back null. Item number, row and column together make the match, since one
        // item number can have several cells.
        Recordset rs = desk::gServer->Get_sqlResult(QStringLiteral(
            "SELECT item.uid, item.uname, item.itemrow, item.itemcol, item.cost, "
            "itembeg.begstock, itembeg.begcost, itembeg.transnum FROM item LEFT JOIN itembeg ON "
            "item.uid = itembeg.uid AND item.itemrow = itembeg.itemrow AND item.itemcol = "
            "itembeg.itemcol ORDER BY item.uidcopy"));
        sheet.setRedraw(false);
        fGrid->hide();
        fGrid->setMaxRows(0);
        QDate date = QDate::currentDate();
        const bool rows = rs.hasField(u"uid") && !rs.eof();
        if (rows) {
            // One date serves the whole register, so any single itembeg row can supply it. Without
            // a stored row or a valid date, today stays.
            const Recordset first =
                desk::gServer->Get_sqlResult(QStringLiteral("SELECT begdate FROM itembeg LIMIT 1"));
            if (!first.eof() && first.hasField(u"begdate") && first.date(u"begdate").isValid())
                date = first.date(u"begdate");
        }
        meinvdate->setText(Module1::formatDateText(date));
        if (rows) {
            rs.moveLast();
            fGrid->setMaxRows(rs.recordCount());
            int r = 0;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                ++r;
                sheet.setText(1, r, rs.text(u"uid"));
                sheet.setText(2, r, rs.text(u"uname"));
                sheet.setText(3, r, rs.text(u"itemrow"));
                sheet.setText(4, r, rs.text(u"itemcol"));
                // A null transnum marks an item without a beginning row: its quantity is left
                // blank and its cost is proposed from the item itself. A stored row shows its own
                // figures, even a quantity of 0.
                const bool stored = !rs.isNull(u"transnum");
                const QString quantity =
                    stored ? NumberFormat::plainText(rs.toDouble(u"begstock")) : QString();
                const QString cost =
                    Module1::formatAmount(stored ? rs.toDouble(u"begcost") : rs.toDouble(u"cost"));
                sheet.setText(6, r, quantity);
                sheet.setText(7, r, cost);
                sheet.setText(8, r, rs.text(u"transnum"));
                // The kept copies take the same formatted text as columns 6 and 7. An untouched
                // line thus compares equal in changedLines even if formatting has dropped
                // decimals.
                sheet.setText(9, r, quantity);
                sheet.setText(10, r, cost);
            }
        }
        sheet.setRedraw(true);
        fGrid->show();
    } catch (const std::exception& e) {
        // The grid was hidden with redrawing off, so the failure path has to undo both as well.
        // Returning here leaves m_filled false.
        sheet.setRedraw(true);
        fGrid->show();
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    if (fGrid->maxRows() >= 1)
        fGrid->setActiveCell(6, 1);
    QApplication::processEvents();
    m_filled = true;
    fGrid->setFocus();
}

// Shows a zero quantity as blank and a zero cost as a formatted zero. The checks skip the heading
// row, rows outside the grid and a grid that showSaved has made read-only. The setText calls touch
// only the cell being left.
void inv_BegInventory::cellLeft(int col, int row) {
    if (row < 1 || row > fGrid->maxRows() || fGrid->mode() != grid::SpreadGrid::Mode::Normal)
        return;
    if (col == 6 && Module1::toNumber(fGrid->getText(6, row)) == 0)
        fGrid->setText(6, row, QString());
    else if (col == 7 && Module1::toNumber(fGrid->getText(7, row)) == 0)
        fGrid->setText(7, row, Module1::formatAmount(0));
}

// Text widths come from the itembeg columns, so a line has the room its table has. changedLines
// leaves the modified and input fields unset.
FieldList inv_BegInventory::lineLayout() {
    auto width = [](const char* column) { return desk::columnWidth("itembeg", column); };
    return {{QStringLiteral("transnum"), FieldType::Text, width("transnum")},
            {QStringLiteral("uid"), FieldType::Text, width("uid")},
            {QStringLiteral("uname"), FieldType::Text, width("uname")},
            {QStringLiteral("begstock"), FieldType::Double, 0},
            {QStringLiteral("begcost"), FieldType::Double, 0},
            {QStringLiteral("itemrow"), FieldType::Text, width("itemrow")},
            {QStringLiteral("itemcol"), FieldType::Text, width("itemcol")},
            {QStringLiteral("stockdiff"), FieldType::Double, 0},
            {QStringLiteral("modifieddate"), FieldType::Date, 0},
            {QStringLiteral("modifiedtime"), FieldType::Time, 0},
            {QStringLiteral("modifiedby"), FieldType::Text, 10},
            {QStringLiteral("inputdate"), FieldType::Date, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("inputby"), FieldType::Text, 10}};
}

// Reads the grid and changes nothing in it, so it can be called at any time; an edit still open in
// a cell must be committed first to be counted.
Recordset inv_BegInventory::changedLines() const {
    Recordset rs = Recordset::inMemory(lineLayout());
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        const double quantity = Module1::toNumber(fGrid->getText(6, r));
        const double cost = Module1::toNumber(fGrid->getText(7, r));
        const QString key = fGrid->getText(8, r);
        const double loadedQuantity = Module1::toNumber(fGrid->getText(9, r));
        const double loadedCost = Module1::toNumber(fGrid->getText(10, r));
        // A line without a key is new and goes only with a quantity; a changed cost alone does not
        // send it. A line with a key goes on either change, so a stored 10 set to 0 is still sent.
        const bool sent =
            key.isEmpty() ? quantity != 0 : cost != loadedCost || quantity != loadedQuantity;
        if (!sent)
            continue;
        rs.addNew();
        rs.setValue(u"transnum", key);
        rs.setValue(u"uid", fGrid->getText(1, r));
        rs.setValue(u"uname", fGrid->getText(2, r));
        rs.setValue(u"begstock", quantity);
        rs.setValue(u"begcost", cost);
        rs.setValue(u"itemrow", fGrid->getText(3, r));
        rs.setValue(u"itemcol", fGrid->getText(4, r));
        // The difference is signed: 10 loaded and 14 typed gives 4, 10 loaded and 6 typed gives
        // -4. When only the cost changed it is 0.
        rs.setValue(u"stockdiff", quantity - loadedQuantity);
        rs.update();
    }
    return rs;
}

void inv_BegInventory::btnOK_Click() {
    // The slot is public and can be called without a click, so the disabled button is checked here
    // too; it stays disabled after a successful save.
    if (!btnOK->isEnabled())
        return;
    // Save can be chosen while a cell is still being edited. Its text is committed and the cell
    // treated as left, so that changedLines sees the tidied value.
    fGrid->commitEdit();
    if (fGrid->activeRow() >= 1)
        cellLeft(fGrid->activeCol(), fGrid->activeRow());
    // The date is checked before any lock is taken, so this way out has nothing to give back.
    const QDate date = Dates::parseMdy(meinvdate->text());
    if (!date.isValid()) {
        information(QStringLiteral("Date or Date format is invalid!"));
        meinvdate->setFocus();
        return;
    }
    if (!m_lastSave.proceed(
            kNoun, [this] { showSaved(); },  // stored before: not stored again
            desk::messageBoxOver(this)))
        return;
    clsServer& server = *desk::gServer;
    // Mode 1 takes the lock and mode 2, further down, gives it back. An empty answer means it was
    // granted; any other text is the message shown to the user, and nothing is posted.
    const QString refused =
        server.Sets_Lock(QStringLiteral("stock"), kLockKey, kLockForm, QStringLiteral("ALL"), 1,
                         desk::gWorkstation, desk::gUserId);
    if (!refused.isEmpty()) {
        information(refused);
        return;
    }
    QString answer;
    {
        // The block ends the busy cursor before the answer is shown, so the message box does not
        // open under it.
        BusyCursor busy;
        try {
            const Recordset lines = changedLines();
            // The posting gives the stock lock back on every way out of it.
            answer = server.Update_BegInventory(lines, date);
        } catch (const std::exception& e) {
            // Stopped before the posting: the lock taken above goes back here.
            server.Sets_Lock(QStringLiteral("stock"), kLockKey, kLockForm, QStringLiteral("ALL"), 2,
                             desk::gWorkstation, desk::gUserId);
            Module1::showErrorMessage(3, QString::fromStdString(e.what()));
            return;
        }
    }
    // An empty answer means the lines were stored. Any other goes through m_lastSave, which
    // proceed() consults at the next Save, and the grid stays open for typing.
    if (!answer.isEmpty()) {
        Dialogs::message(m_lastSave.answered(answer, kNoun), QString(), MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    showSaved();
}

// Reached after a posting and also from proceed() when the earlier save turns out to be stored.
// Columns 8 to 10 still hold the values from before the save, so a second posting would send the
// same differences again; the read-only grid and the disabled button prevent that.
void inv_BegInventory::showSaved() {
    Dialogs::beep();
    information(QStringLiteral("Beginning Inventory updated successfully!"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    btnOK->setEnabled(false);
    btnCancel->setText(QStringLiteral("E&xit"));
}

void inv_BegInventory::btnCancel_Click() {
    close();
}

// The open edit is committed first so that the sort works on what was typed. changedLines compares
// cells within one row, so key and loaded values have to move together with their line.
void inv_BegInventory::btnSort_Click() {
    fGrid->commitEdit();
    mm_lookupsort sort(this);
    sort.setSourceVaSpread(fGrid);
    Dialogs::execDialog(sort);
}

// The button itself never takes the focus, so the date field is given it before the calendar opens
// on that field.
void inv_BegInventory::btnCal_Click() {
    meinvdate->setFocus();
    mm_frmcal cal(this);
    cal.getCntr(meinvdate, 0, 0);
    Dialogs::execDialog(cal);
}

// An empty or invalid date is replaced by today's, so leaving the field does not trap the user in
// it.
void inv_BegInventory::meinvdate_LostFocus() {
    Module1::unhighlightField(meinvdate);
    const QString today = Module1::formatDateText(QDate::currentDate());
    if (meinvdate->text().trimmed().isEmpty())
        meinvdate->setText(today);
    else if (!Module1::validateDateField(meinvdate, 0))
        meinvdate->setText(today);
}

bool inv_BegInventory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == meinvdate) {
        switch (event->type()) {
            case QEvent::FocusIn:
                Module1::highlightField(meinvdate);
                break;
            case QEvent::FocusOut: {
                // Switching to another window or opening a popup is not leaving the field, so a
                // half-typed date is not replaced then. A real exit is checked through a zero
                // timer, after the focus change has finished.
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    QTimer::singleShot(0, this, &inv_BegInventory::meinvdate_LostFocus);
                break;
            }
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    // Enter acts as Tab in the date field; returning true keeps the key from the
                    // line edit itself.
                    Module1::sendTabKey(meinvdate);
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Escape closes the form like Cancel, without asking about typed lines.
void inv_BegInventory::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btnCancel_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}
