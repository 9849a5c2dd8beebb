/*
 * Runs two registers with one form: a quantity adjustment of stock and a cost adjustment, told
 * apart by the kind given at construction. A line is typed in the boxes above the grid,
 * btnOK_Click writes it into the read-only grid, and loadLine brings a grid line back into the
 * boxes. A read-only item box means that the boxes hold a line of the grid, and m_itemChecked says
 * whether the typed item needs no further lookup. Leave handlers are queued by eventFilter, so
 * they run after the focus has moved. On saving, writeDetail reads the lines from the grid, not
 * from the boxes, and postDocument posts them under a lock on the stock.
 */
#include "desktop/in/inv_invAdjust.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include "base/Dates.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/GroupEntryGrid.h"
#include "desktop/KeyEntry.h"
#include "desktop/Lookup.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/PopupWindow.h"
#include "desktop/Rights.h"
#include "desktop/in/AdjustmentRules.h"
#include "desktop/in/inv_GroupInput.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

constexpr quint32 kGreyBgr = 12632256;
constexpr int kPageHeight = 1830;
constexpr int kGridHeight = 3900;
// Table, register caption, form caption and "ALL" together name the stock lock. postDocument
// passes the same values when it takes the lock and when it gives it back.
const QString kStockTable = QStringLiteral("stock");
const QString kAll = QStringLiteral("ALL");
const QString kRegisterCaption = QStringLiteral("Adjustment Register No.");

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Shared by the descriptor and postDocument, so both name the register in the same way.
QString lockCaption(inv_invAdjust::Kind kind) {
    return kind == inv_invAdjust::Kind::Cost ? QStringLiteral("Item Cost Adjustment Entry")
                                             : QStringLiteral("Inventory Adjustment Entry");
}

// The lists in this definition belong together by position: three fields, three titles, three
// widths, three alignments. A column added to one has to be added to the others, each with its own
// separator.
lookup::LookupDefinition registeredList(const QString& table) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a Registered Adjustment");
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = table;
    d.argOrderBy = QStringLiteral("order by invno");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argSelectedField = d.argDisplayingField = QStringLiteral("invno,invdate,memo");
    d.argSearchableCol = QStringLiteral("|1|");
    d.argFieldTitle = QStringLiteral("Reg. #|Adj. Date|Memo");
    d.argFieldWidth = QStringLiteral("10,8,40");
    d.argFieldAlign = QStringLiteral("0,0,0");
    d.argFieldColor = QStringLiteral("2,1,");
    d.argColDataType = QStringLiteral(",d,");
    return d;
}

// Finds items by description, in the order of the description and, where two are equal, of the
// number. The cost register shows the average cost as an additional column, so its lists have six
// entries where the quantity register has five.
lookup::LookupDefinition itemsByDescription(bool cost, const QString& description) {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Select a Item");
    d.argStartDesc = u' ' + description;
    d.argSelectStr = QStringLiteral("select top 15");
    d.argTableName = QStringLiteral("item");
    d.argOrderBy = QStringLiteral("order by uname ASC ,uid");
    d.argAscDes = QStringLiteral("ASC");
    d.argUniqueField = QStringLiteral("uid");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
    d.argDescField = QStringLiteral("uname");
    d.argDescFieldOp = QStringLiteral(">=");
    d.argDescFieldPos = QStringLiteral("2");
    if (cost) {
        d.argSelectedField = d.argDisplayingField =
            QStringLiteral("uid,uname,price,avecost,stock,pline");
        d.argFieldTitle = QStringLiteral(
            "Item No.|Description|Price|Unit Cost|Stock on hand|"
            "Product Line");
        d.argFieldWidth = QStringLiteral("15,20,10,10,10,10");
        d.argFieldAlign = QStringLiteral("0,0,1,1,1,2");
        d.argFieldColor = QStringLiteral("2,1,,,3,");
        d.argColDataType = QStringLiteral("s,s,c,c,i,s");
    } else {
        d.argSelectedField = d.argDisplayingField = QStringLiteral("uid,uname,price,stock,pline");
        d.argFieldTitle =
            QStringLiteral("Item No.|Description|Unit Cost|Stock on hand|Product Line");
        d.argFieldWidth = QStringLiteral("15,20,10,10,10");
        d.argFieldAlign = QStringLiteral("0,0,1,1,2");
        d.argFieldColor = QStringLiteral("2,1,,3,");
        d.argColDataType = QStringLiteral("s,s,c,i,s");
    }
    d.argSearchableCol = QStringLiteral("|1|2|5|");
    return d;
}

}  // namespace

// Takes the kind as an argument because the constructor calls it for the base class, before m_kind
// is set. The two registers differ in tables, rights, number source and captions and share the
// rest of the frame.
DocumentFormDescriptor inv_invAdjust::makeDescriptor(Kind kind) {
    const bool cost = kind == Kind::Cost;
    DocumentFormDescriptor d;
    d.formName = cost ? QStringLiteral("inv_invCostAdjust") : QStringLiteral("inv_invAdjust");
    d.caption = cost ? QStringLiteral(" Item Cost Adjustment Entry")
                     : QStringLiteral(" Inventory Adjustment Entry");
    d.table = cost ? QStringLiteral("itemcostaj") : QStringLiteral("itemaj");
    d.lineTable = cost ? QStringLiteral("itemcostajdetail") : QStringLiteral("itemajdetail");
    d.keyField = QStringLiteral("invno");
    d.keyLabel = QStringLiteral("Adjustment Register No. :");
    d.keyLabelWidth = 2400;
    d.rightId = cost ? 24 : 23;
    // The cost register's Add asks the right cached at the login.
    d.cachedAddRight = cost ? 40 : -1;
    d.numberSource = cost ? QStringLiteral("no_costadjust") : QStringLiteral("no_adjust");
    d.lockTable = kStockTable;
    d.lockKeyCaption = kRegisterCaption;
    d.lockFormCaption = lockCaption(kind);
    d.requiredKeyLabel = QStringLiteral("Adjustment Register No");
    d.notFoundText = QStringLiteral("Adjustment Entry No. : ");
    d.browseKeys = {QStringLiteral("Reg. No [Adjustment Register No.]")};
    d.nameField.clear();
    d.nameBox.clear();
    // The register number is checked by the posting, which draws "Auto No." too.
    d.keyCheckedBeforeSave = false;
    // Only the quantity register is marked as reaching the ledger.
    d.reachesLedger = !cost;
    d.callerContexts.clear();
    d.singlePage = true;
    d.pageCaptions = {QString()};
    // The list near a typed number and the list command use one definition, built for the table of
    // this register.
    d.nearList = registeredList(d.table);
    d.listDefinition = d.nearList;
    return d;
}

inv_invAdjust::inv_invAdjust(Kind kind, QWidget* parent)
    : DocumentForm(makeDescriptor(kind), parent), m_kind(kind) {
    btnList->setText(QStringLiteral(" &List Adjustments .."));
    btnList->setFocusPolicy(Qt::NoFocus);
    removeCommand(btnDelete);
    removeCommand(btnPrint);
    // A saved cost register can only be viewed, so its Edit command is taken away along with
    // Delete and Print.
    if (cost())
        removeCommand(btnEdit);
    ribbonMenu->hide();
    ribbonIn->hide();
    // The number entry's messages name the register; showing one names the entry.
    if (const keyentry::Member* m = keyentry::member(descriptor().formName)) {
        // Changing a copy of the registered entry keeps the settings that are not named here.
        keyentry::Member entry = *m;
        entry.messageLabel = QStringLiteral("Adjustment Register No. : ");
        // The saved numbers' list of the company database.
        entry.table = cost() ? QStringLiteral("invcostaj") : QStringLiteral("invaj");
        keyentry::addMember(entry);
    }
    // The controls, the grid among them, have to exist before the frame is finished and before the
    // grid gets its place below.
    buildControls();
    finishDocument(kPageHeight, kGridHeight + 60);
    // Without page tabs the document status label would lie over the memo box and take its
    // clicks; a register has no status to show.
    lblStatus->hide();
    // The list command ends before the browse panel, which the long number caption nears.
    btnList->resize(pixels(1830), btnList->height());
    // No side menu: Browse stands at the right edge.
    ribbonBrowse->move(ribbonIn->geometry().right() - ribbonBrowse->width(), ribbonBrowse->y());
    fGrid->setGeometry(twips(0, kPageHeight + 60, kFormWidth - 240, kGridHeight));

    // Load: the saved widths of the group grid and the item defaults.
    GroupEntryGrid::applyGroupWidths(*fGrid, 4);
    GroupEntryGrid::applyItemDefaults(*fGrid);
    // Fetched once when the form opens; btnbrowseItem_Click uses it for each search by item
    // number.
    m_itemLookup = Module1::getLookupDefinition(QStringLiteral("item_lookupbyitemno-001"));
    if (txtUid->isEnabled())
        txtUid->setFocus();
}

inv_invAdjust::~inv_invAdjust() = default;

void inv_invAdjust::buildControls() {
    // The line boxes belong to the page, while the grid is a child of the outer frame and lies
    // below it.
    QFrame* page = bkFrame1;
    auto label = [page](const char* name, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, page);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(twips(left, top, width, 285));
        return l;
    };
    auto box = [page](const char* name, int left, int top, int width, int maxLength) {
        auto* b = new QLineEdit(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, top, width, 315));
        if (maxLength > 0)
            b->setMaxLength(maxLength);
        return b;
    };
    auto button = [page](const char* name, const QString& text, int left, int top, int width,
                         int height) {
        auto* b = new QPushButton(text, page);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, top, width, height));
        b->setAutoDefault(false);
        return b;
    };

    label("lblDate", QStringLiteral("Adjustment Date :"), 120, 150, 1680);
    meinvdate = box("meinvdate", 1830, 120, 1275, 11);
    btnCal = button("btnCal", QStringLiteral("..."), 3120, 120, 330, 315);
    btnCal->setFocusPolicy(Qt::NoFocus);
    label("lblMemo", QStringLiteral("Memo :"), 3600, 150, 720);
    txtMemo = box("txtMemo", 4350, 120, 4905, 30);

    const int labelTop = 600;
    const int boxTop = 885;
    label("lblLineNo", QStringLiteral("#"), 120, labelTop, 435);
    txtLineNo = box("txtLineNo", 120, boxTop, 435, 0);
    // Line number and description can be reached by a click but not by Tab, so that typing a line
    // goes from the item straight to its value.
    txtLineNo->setFocusPolicy(Qt::ClickFocus);
    label("lblItemNo", QStringLiteral("Item No"), 585, labelTop, 1530);
    txtItemNo = box("txtItemNo", 585, boxTop, 1530, 20);
    desk::limitToColumn(txtItemNo, "itemajdetail", "itemno");
    btnbrowseItem[0] = button("btnbrowseItem(0)", QStringLiteral("..."), 2115, boxTop, 300, 315);
    label("lblDescription", QStringLiteral("Description"), 2445, labelTop, 2400);
    txtDescription = box("txtDescription", 2445, boxTop, 2400, 45);
    desk::limitToColumn(txtDescription, "itemajdetail", "description");
    txtDescription->setFocusPolicy(Qt::ClickFocus);
    btnbrowseItem[1] = button("btnbrowseItem(1)", QStringLiteral("..."), 4845, boxTop, 300, 315);
    // The index is captured by value, as each button needs its own: 0 searches by number, 1 by
    // description.
    for (int i = 0; i < 2; ++i) {
        btnbrowseItem[i]->setFocusPolicy(Qt::NoFocus);
        connect(btnbrowseItem[i], &QPushButton::clicked, this,
                [this, i] { btnbrowseItem_Click(i); });
    }
    // The three value boxes stand for grid columns 6, 7 and 8 in both registers. For quantities
    // they are current, adjust by and new quantity; for costs they are stock quantity, current
    // cost and new cost. The names of the boxes do not follow the kind.
    label("lblOrder", cost() ? QStringLiteral("Stock Qty.") : QStringLiteral("Current Qty."), 5175,
          labelTop, 1155);
    txtOrder = box("txtOrder", 5175, boxTop, 1155, 14);
    label("lblShip", cost() ? QStringLiteral("Current Cost") : QStringLiteral("Qty. to Adjust"),
          6360, labelTop, 1275);
    txtShip = box("txtShip", 6360, boxTop, 1275, 14);
    label("lblBkOrd", cost() ? QStringLiteral("New Cost") : QStringLiteral("New Qty."), 7665,
          labelTop, 1155);
    txtBkOrd = box("txtBkOrd", 7665, boxTop, 1200, 14);
    for (QLineEdit* b : {txtOrder, txtShip, txtBkOrd})
        b->setAlignment(Qt::AlignRight);
    // Quantities are adjusted either way; a cost is a unit cost. The line's OK refuses any
    // other text.
    using desk::NumberFlag;
    const desk::NumberFlags signedLine = NumberFlag::Negative | NumberFlag::LineEntry;
    if (cost()) {
        desk::markNumberBox(txtOrder, desk::NumberKind::Quantity, signedLine);
        desk::markNumberBox(txtShip, desk::NumberKind::UnitCost, NumberFlag::LineEntry);
        desk::markNumberBox(txtBkOrd, desk::NumberKind::UnitCost, NumberFlag::LineEntry);
    } else {
        for (QLineEdit* b : {txtOrder, txtShip, txtBkOrd})
            desk::markNumberBox(b, desk::NumberKind::Quantity, signedLine);
    }
    btnOK = button("btnOK", QStringLiteral("&OK"), 8850, boxTop - 30, 465, 375);

    const int cellTop = 1365;
    lblColor = label("lblColor", QStringLiteral("Color :"), 585, cellTop + 30, 690);
    TxtRowText = box("TxtRowText", 1275, cellTop, 1335, 14);
    lblSize = label("lblSize", QStringLiteral("Size :"), 2715, cellTop + 30, 600);
    TxtColText = box("TxtColText", 3315, cellTop, 1335, 14);
    // Colour and size only show what a loaded line or a pick holds. They are grey but enabled, so
    // their text stays fully legible.
    for (QLineEdit* b : {TxtRowText, TxtColText}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        setBoxState(b, true, true);
    }
    btnRemove = button("btnRemove", QStringLiteral("&Delete Line"), 5175, cellTop - 30, 1530, 375);
    btnLoadAll =
        button("btnLoadAll", QStringLiteral("&Load All Items"), 6735, cellTop - 30, 1950, 375);
    // A click on these commands does not take the focus, so the box being typed in is not left by
    // it.
    btnRemove->setFocusPolicy(Qt::NoFocus);
    btnLoadAll->setFocusPolicy(Qt::NoFocus);

    fGrid = new grid::SpreadGrid(bkFrame);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(kColumns);
    // The grid starts without rows. btnOK_Click adds them one by one, and checkRecord takes a
    // count below 1 as an empty register.
    fGrid->setMaxRows(0);
    const char* const headers[kColumns] = {
        "Item No.",     "Description",    "Color",    "Size",      "W/H",
        "Current Qty.", "Qty. to Adjust", "New Qty.", "Unit Cost", "AutoNum",
        "Org Qty.",     "Org Cost",       "Item Type"};
    for (int c = 1; c <= kColumns; ++c)
        fGrid->setText(c, 0, QString::fromLatin1(headers[c - 1]));
    // The heading texts are those of the quantity register; the cost register replaces the three
    // that mean something else there.
    if (cost()) {
        fGrid->setText(6, 0, QStringLiteral("Stock Qty."));
        fGrid->setText(7, 0, QStringLiteral("Current Cost"));
        fGrid->setText(8, 0, QStringLiteral("New Cost"));
    }
    // The value columns a little wider than designed, so that their bold headings fit.
    const double widths[kColumns] = {12.38, 19.37, 8.43, 8.43, 0, 9.5, 10.5, 9.5, 0, 0, 0, 0, 0};
    // Columns 5 and 9 to 13 have width 0: they are not for the user. Among them, column 10 holds
    // the number of a saved line, column 11 the value saved earlier and column 13 the item type.
    for (int c = 1; c <= kColumns; ++c)
        fGrid->setColWidthChars(c, widths[c - 1]);
    fGrid->sheet().setAlign(grid::Block::columns(6, 8), grid::CellAlign::Right);
    // Lines change only through the boxes and the code behind them, which keeps the two quantities
    // of a line in step.
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->installEventFilter(this);
    // The key is passed as a pointer so that gridKey can set it to 0 and keep the grid from acting
    // on it.
    connect(fGrid, &grid::SpreadGrid::keyDown, this,
            [this](int* key, Qt::KeyboardModifiers) { gridKey(key); });
    // Row 0 is the heading and loads nothing. The grid takes the focus before loadLine, because
    // loadLine may move it on to a value box; the other way round the grid would take it back.
    connect(fGrid, &grid::SpreadGrid::cellClicked, this, [this](int col, int row) {
        if (row >= 1) {
            fGrid->setFocus();
            loadLine(col, row);
        }
    });

    // Leaving these boxes, F2 and the arrow keys are handled in eventFilter; a box missing here
    // would get none of its rules.
    for (QLineEdit* b : {txtItemNo, txtLineNo, txtShip, txtBkOrd, meinvdate, txtOrder})
        b->installEventFilter(this);
    btnOK->installEventFilter(this);
    Module1::keepTextCase(txtItemNo, 1);
    // What was looked up is no longer what the box holds.
    connect(txtItemNo, &QLineEdit::textEdited, this, [this] { m_itemChecked = false; });

    connect(btnOK, &QPushButton::clicked, this, &inv_invAdjust::btnOK_Click);
    connect(btnRemove, &QPushButton::clicked, this, &inv_invAdjust::btnRemove_Click);
    connect(btnLoadAll, &QPushButton::clicked, this, &inv_invAdjust::btnLoadAll_Click);
    connect(btnCal, &QPushButton::clicked, this, &inv_invAdjust::btnCal_Click);

    // Tab order: number, date, memo, item, the typed value(s), OK, then the commands.
    QWidget* chain[] = {txtUid, meinvdate, txtMemo, txtItemNo, txtShip,   txtBkOrd,
                        btnOK,  btnAdd,    btnEdit, btnSave,   btnCancel, btnExit};
    // The loop joins neighbours, so it stops one short of the end: twelve controls make eleven
    // pairs.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

// --- line boxes -------------------------------------------------------------------------------

void inv_invAdjust::setBoxState(QLineEdit* box, bool enabled, bool grey) {
    // Enabled and grey are separate choices: the item box of a loaded line is grey but enabled,
    // and can still take the focus and a click.
    box->setEnabled(enabled);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, grey ? Focus::fromBgr(kGreyBgr) : QColor(Qt::white));
    // A grey box shows its figure as plainly as a white one.
    if (grey)
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(Qt::black));
    box->setPalette(p);
}

// The read-only flag of the box is itself the record of whether a grid line is loaded; there is no
// other member for it. btnOK_Click uses it to choose between rewriting a line and adding one, so
// nothing else may set the flag.
bool inv_invAdjust::itemLocked() const {
    return txtItemNo->isReadOnly();
}

void inv_invAdjust::setItemLocked(bool locked) {
    // The box is locked against typing but stays enabled, because a mouse press in it is the way
    // back to a new line.
    txtItemNo->setReadOnly(locked);
    setBoxState(txtItemNo, true, locked);
}

void inv_invAdjust::showCellBoxes(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblColor, TxtRowText, lblSize, TxtColText})
        w->setVisible(shown);
}

QLineEdit* inv_invAdjust::valueBox() const {
    return cost() ? txtBkOrd : txtShip;
}

// Grid column that belongs to a value box, so that the arrow keys stay in the same column when
// they change the line.
int inv_invAdjust::valueColumn(const QLineEdit* box) const {
    return box == txtShip ? 7 : 8;
}

// Brings the boxes to the state for a new line: item open, its type and lookup forgotten, colour
// and size hidden. The current value stays closed, and the adjust-by box opens only in the
// quantity register, since for costs it shows the current cost.
void inv_invAdjust::clearLineEntry() {
    for (QLineEdit* b : {txtLineNo, txtItemNo, txtDescription, txtOrder, txtShip, txtBkOrd,
                         TxtRowText, TxtColText})
        b->clear();
    txtLineNo->setReadOnly(false);
    setBoxState(txtLineNo, true, false);
    setItemLocked(false);
    setBoxState(txtDescription, true, false);
    setBoxState(txtOrder, false, true);
    setBoxState(txtShip, !cost(), cost());
    setBoxState(txtBkOrd, true, false);
    showCellBoxes(false);
    m_itemChecked = false;
    m_itemType.clear();
}

void inv_invAdjust::information(const QString& text) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
}

void inv_invAdjust::loadLine(int col, int row) {
    // A row or column outside the grid is ignored, and the boxes keep what they hold.
    if (col < 1 || row < 1 || row > fGrid->maxRows())
        return;
    try {
        fGrid->setActiveCell(col, row);
        txtLineNo->setText(QString::number(row));
        txtItemNo->setText(fGrid->getText(1, row));
        txtDescription->setText(fGrid->getText(2, row));
        TxtRowText->setText(fGrid->getText(3, row));
        TxtColText->setText(fGrid->getText(4, row));
        txtOrder->setText(fGrid->getText(6, row));
        txtShip->setText(fGrid->getText(7, row));
        txtBkOrd->setText(fGrid->getText(8, row));
        // From here on the boxes count as holding a line of the grid, and OK rewrites that line.
        setItemLocked(true);
        showCellBoxes(!TxtRowText->text().isEmpty() || !TxtColText->text().isEmpty());
        setBoxState(txtLineNo, false, true);
        // In View a line can be looked at but not changed, so its boxes turn grey. Current cost
        // stays closed in each mode.
        const bool entry = mode() != View;
        setBoxState(txtDescription, entry, !entry);
        setBoxState(txtOrder, false, true);
        setBoxState(txtShip, entry && !cost(), !entry || cost());
        setBoxState(txtBkOrd, entry, !entry);
        // The item came from the grid and needs no lookup when the box is left.
        m_itemChecked = true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        clearLineEntry();
        txtItemNo->setFocus();
        return;
    }
    QWidget* target = nullptr;
    // The clicked column decides where the cursor goes: description to its box, column 7 or 8 to
    // its value box, item number and current value to the grid. For the other columns the line is
    // loaded and the focus stays where it is.
    switch (col) {
        case 1:
        case 6:
            target = fGrid;
            break;
        case 2:
            target = txtDescription;
            break;
        case 7:
            target = txtShip;
            break;
        case 8:
            target = txtBkOrd;
            break;
        default:
            return;
    }
    // A closed box cannot take the focus, for example column 7 in the cost register or a value box
    // in View; the grid gets it instead.
    if (target != fGrid && !target->isEnabled())
        target = fGrid;
    target->setFocus();
}

// --- item box ---------------------------------------------------------------------------------

void inv_invAdjust::itemKeyReleased(int key) {
    // Escape and Enter change no text, and the number of a loaded line may not change, so there is
    // nothing to look up.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || itemLocked() ||
        !desk::gServer)
        return;
    const QString typed = txtItemNo->text();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        const Recordset rs = desk::gServer->Get_A_Item(typed, QString(), QString());
        m_itemChecked = !rs.eof() && rs.hasField(u"uid");
        return;
    }
    if (!desk::gAutoItemSearch)
        return;
    popupwin::completeItemBox(txtItemNo);
}

void inv_invAdjust::txtItemNo_LostFocus() {
    // An open search still works on this box, a loaded line has its item already, and in View
    // nothing is entered; in these cases the leave has no effect.
    if (itemLocked() || desk::gSearchOpen || mode() == View)
        return;
    const QString number = txtItemNo->text().trimmed();
    if (number.isEmpty()) {
        m_itemChecked = false;
        return;
    }
    // Saves a second query for an item already looked up. Typing clears the mark, and so does
    // coming back into the box.
    if (m_itemChecked)
        return;
    // Set before the query and taken back when the item is not found or the query fails, so the
    // next leave asks again.
    m_itemChecked = true;
    try {
        const Recordset rs = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT uid, style, itemtype, stock, uname, avecost FROM item WHERE "
                           "uid = ?"),
            {number});
        if (rs.eof() || !rs.hasField(u"uid")) {
            Dialogs::message(
                QStringLiteral("Item No : ' ") + number + QStringLiteral(" ' not found !"),
                QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            txtItemNo->clear();
            txtItemNo->setFocus();
            m_itemChecked = false;
            return;
        }
        const int type = rs.toInt(u"itemtype");
        // Such an item is entered through the group window and not as one line. The box is emptied
        // first, and the return leaves the description and the values of the single line
        // untouched.
        if (adjust::opensGroupInput(type)) {
            txtItemNo->clear();
            openGroupInput(rs.text(u"style"), number);
            return;
        }
        // The stored spelling of the number replaces the typed one.
        txtItemNo->setText(rs.text(u"uid"));
        txtDescription->setText(rs.text(u"uname"));
        txtOrder->setText(adjust::numberText(rs.toDouble(u"stock")));
        // The average cost becomes the current cost and the new cost is left for the user. For
        // quantities both boxes start empty, as either of them can be typed and the other follows
        // from it.
        if (cost()) {
            txtShip->setText(adjust::numberText(rs.toDouble(u"avecost")));
            txtBkOrd->clear();
        } else {
            txtShip->clear();
            txtBkOrd->clear();
        }
        TxtRowText->clear();
        TxtColText->clear();
        showCellBoxes(false);
        // Kept until btnOK_Click writes it into column 13 of the new line.
        m_itemType = adjust::lineItemType(type);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        m_itemChecked = false;
    }
}

// Opens the group window for a group or, with both texts empty, for "Load All Items". The call
// returns when the window is closed; whatever was in the line boxes is then discarded and the
// cursor waits for the next item.
void inv_invAdjust::openGroupInput(const QString& group, const QString& itemNo) {
    inv_GroupInput dlg(cost() ? inv_GroupInput::Kind::Cost : inv_GroupInput::Kind::Quantity, this);
    dlg.setGroupName(group);
    dlg.setowner(this);
    dlg.ms_setItem(itemNo);
    Dialogs::execDialog(dlg);
    if (txtItemNo->isEnabled()) {
        clearLineEntry();
        txtItemNo->setFocus();
    }
}

void inv_invAdjust::btnbrowseItem_Click(int index) {
    if (itemLocked() || mode() == View)
        return;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        // The first button searches by number with the definition fetched in the constructor, the
        // second builds a search starting from the typed description.
        if (index == 0)
            dlg.set_InitialArgumentImport(QString(), txtItemNo->text(), QString(), m_itemLookup);
        else
            dlg.set_InitialArgument(itemsByDescription(cost(), txtDescription->text()));
        desk::gDialogOK = false;
        // Both texts are kept aside and the boxes are empty while the window is open. They are put
        // back right after it closes, so leaving it without a pick changes nothing.
        const QString item = txtItemNo->text();
        const QString description = txtDescription->text();
        txtItemNo->clear();
        txtDescription->clear();
        desk::offerAdd(dlg, QStringLiteral("Item"), txtItemNo->text());
        Dialogs::execDialog(dlg);
        txtItemNo->setText(item);
        txtDescription->setText(description);
        if (!dlg.dialogOK()) {
            QWidget* back = index == 1 ? static_cast<QWidget*>(txtDescription) : txtItemNo;
            if (back->isEnabled())
                back->setFocus();
            return;
        }
        // A cell comes as "item|order|row|column".
        const QStringList key = dlg.dialogText().split(u'|');
        // A pick of "SHIRT|2|Red|M|L" gives item SHIRT, colour Red and size "M|L": whatever
        // follows the third bar is joined again, as a size may contain a bar. A plain item without
        // bars leaves colour and size empty.
        txtItemNo->setText(key.value(0));
        TxtRowText->setText(key.value(2));
        TxtColText->setText(key.size() > 3 ? key.mid(3).join(u'|') : QString());
        // The pick was set by code, so the mark is cleared by hand. The Tab sent afterwards leaves
        // the box, and that runs the lookup in txtItemNo_LostFocus which fills the rest of the
        // line.
        m_itemChecked = false;
        if (txtItemNo->isEnabled()) {
            txtItemNo->setFocus();
            Module1::sendTabKey(txtItemNo);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- quantities -------------------------------------------------------------------------------

void inv_invAdjust::txtShip_LostFocus() {
    // In the cost register this box shows the current cost and is not an entry; without an item
    // there is no current quantity to work from.
    if (cost() || txtItemNo->text().isEmpty())
        return;
    // The adjustment was typed, so the new quantity is worked out from it and the current one. If
    // the texts give no result both boxes are emptied, so that no old figure stays beside a new
    // one.
    const std::optional<adjust::Quantities> q =
        adjust::fromAdjustBy(txtOrder->text(), txtShip->text());
    txtShip->setText(q ? q->adjustBy : QString());
    txtBkOrd->setText(q ? q->newQty : QString());
}

void inv_invAdjust::txtBkOrd_LostFocus() {
    if (txtItemNo->text().isEmpty())
        return;
    // Nothing is worked out from a new cost; a text that is not a number is only removed, together
    // with the current cost.
    if (cost()) {
        if (!adjust::numberOf(txtBkOrd->text())) {
            txtShip->clear();
            txtBkOrd->clear();
        }
        return;
    }
    // The opposite way to txtShip_LostFocus: the new quantity was typed and the adjustment
    // follows. Whichever of the two boxes is left last decides.
    const std::optional<adjust::Quantities> q =
        adjust::fromNewQty(txtOrder->text(), txtBkOrd->text());
    txtShip->setText(q ? q->adjustBy : QString());
    txtBkOrd->setText(q ? q->newQty : QString());
}

void inv_invAdjust::txtLineNo_LostFocus() {
    if (txtLineNo->isReadOnly() || !txtLineNo->isEnabled())
        return;
    bool ok = false;
    // With five lines in the grid, 3 loads the third line, while 6, 0 or a word clears the boxes
    // for a new line.
    const int row = txtLineNo->text().trimmed().toInt(&ok);
    if (ok && row >= 1 && row <= fGrid->maxRows())
        loadLine(1, row);
    else
        clearLineEntry();
}

void inv_invAdjust::btnOK_Click() {
    if (mode() == View)
        return;
    // With no item and no description there is no line to add. This is a normal case, since Tab
    // reaching OK runs this method too, so the cursor goes back without a message.
    if (txtItemNo->text().isEmpty() && txtDescription->text().isEmpty()) {
        txtItemNo->setFocus();
        return;
    }
    if (!desk::numberBoxesValid(this, true))
        return;
    // The value the user has to give is asked for by name. In the quantity register both figures
    // are needed, as both are stored with the line.
    if (cost()) {
        if (!adjust::numberOf(txtBkOrd->text())) {
            information(QStringLiteral("New Cost is required!"));
            txtBkOrd->setFocus();
            return;
        }
    } else {
        if (!adjust::numberOf(txtShip->text())) {
            information(QStringLiteral("Adjust By Qty. is required!"));
            txtShip->setFocus();
            return;
        }
        if (!adjust::numberOf(txtBkOrd->text())) {
            information(QStringLiteral("New Qty. is required!"));
            txtBkOrd->setFocus();
            return;
        }
    }
    QString prefix;
    try {
        // A locked item box means the boxes came from the grid, so the line is written back to the
        // row in txtLineNo; otherwise a row is added at the end.
        const bool loaded = itemLocked();
        int row = 0;
        if (fGrid->maxRows() == 0) {
            fGrid->setMaxRows(1);
            row = 1;
        } else if (loaded) {
            row = int(Module1::controlValue(txtLineNo));
        } else {
            row = fGrid->maxRows() + 1;
            fGrid->setMaxRows(row);
            fGrid->setActiveCell(1, row);
        }
        // The row comes from a text box, so it is checked before the grid is written; the
        // exception is shown by the handler below.
        if (row < 1 || row > fGrid->maxRows())
            throw std::out_of_range("Subscript out of range");
        // Worked out now, while the item number is still in its box; clearLineEntry empties it
        // further down. A line that was only changed gives no prefix for the next one.
        if (!loaded && !txtItemNo->text().isEmpty() && desk::gAutoDash)
            prefix = adjust::nextLinePrefix(txtItemNo->text(), desk::gItemNoSeparator);
        // Colour, size, the saved line number and the earlier value are not written here, so a
        // loaded line keeps them.
        fGrid->setText(1, row, txtItemNo->text());
        fGrid->setText(2, row, txtDescription->text());
        fGrid->setText(5, row, QStringLiteral("001"));
        fGrid->setText(6, row, txtOrder->text());
        fGrid->setText(7, row, txtShip->text());
        fGrid->setText(8, row, txtBkOrd->text());
        // A line typed here carries the item type worked out for it.
        if (!loaded)
            fGrid->setText(13, row, m_itemType);
        clearLineEntry();
        if (fGrid->activeRow() > 8)
            fGrid->setTopRow(fGrid->activeRow() - 8);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Reached after an error as well, so the form is ready for a new item in either case.
    setItemLocked(false);
    txtItemNo->setFocus();
    // The start of the next number is set after the focus has moved, with the cursor behind it and
    // nothing selected, so that typing continues the text and does not replace it.
    if (!prefix.isEmpty()) {
        txtItemNo->setText(prefix);
        txtItemNo->setCursorPosition(int(prefix.size()));
        txtItemNo->deselect();
    }
}

void inv_invAdjust::btnRemove_Click() {
    if (mode() == View)
        return;
    try {
        const int row = fGrid->activeRow();
        if (row >= 1 && row <= fGrid->maxRows()) {
            Dialogs::beep();
            // Column 10 is filled only for lines that were loaded from the database. In Edit these
            // cannot be removed, while lines added since then can.
            if (mode() == Edit && !fGrid->getText(10, row).isEmpty()) {
                information(QStringLiteral("Cannot delete saved items in the Edit Mode! "));
            } else if (Dialogs::message(QStringLiteral("Delete Current Row : %1 ?").arg(row),
                                        QStringLiteral("Confirm Delete"), MsgIcon::Question,
                                        MsgButtons::YesNo, MsgAnswer::No, this) == MsgAnswer::Yes) {
                fGrid->deleteActiveRow();
            }
        }
        // The line above becomes the selected one, also when the question was answered with No or
        // the deletion was refused.
        if (fGrid->activeRow() >= 1)
            fGrid->selectRow(fGrid->activeRow() - 1);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // The boxes may still hold the line just removed; clearing them keeps OK from writing to a row
    // that is no longer the same.
    clearLineEntry();
    if (txtItemNo->isEnabled())
        txtItemNo->setFocus();
}

void inv_invAdjust::btnLoadAll_Click() {
    if (mode() == View)
        return;
    // Empties the item box and opens the group window without a group or an item.
    txtItemNo->clear();
    openGroupInput(QString(), QString());
}

void inv_invAdjust::btnCal_Click() {
    if (mode() == View)
        return;
    // The date box gets the focus first, as it is the control the calendar is given to work on.
    meinvdate->setFocus();
    mm_frmcal cal(this);
    cal.getCntr(meinvdate, 0, 0);
    Dialogs::execDialog(cal);
}

void inv_invAdjust::meinvdate_LostFocus() {
    const QString today = Module1::formatDateText(QDate::currentDate());
    // An empty date and one that validateDateField refuses both become today, so the user is not
    // held in the box.
    if (meinvdate->text().trimmed().isEmpty()) {
        meinvdate->setText(today);
        return;
    }
    if (!Module1::validateDateField(meinvdate, 0))
        meinvdate->setText(today);
}

// --- moving between lines ---------------------------------------------------------------------

void inv_invAdjust::moveLine(int row, int col) {
    fGrid->setActiveCell(col, row);
    fGrid->setTopRow(row > 10 ? row - 9 : 1);
    loadLine(col, row);
}

// Arrow keys in a value box. The answer true means the key was used and must not reach the box;
// false leaves it to normal editing.
bool inv_invAdjust::valueBoxKey(QLineEdit* box, QKeyEvent* key) {
    const int col = valueColumn(box);
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Before moving off a loaded line its figures are worked out here and now, because the
            // queued leave handler would run only after the other line is in the boxes. An empty
            // value is not written.
            if (itemLocked()) {
                if (box == txtShip)
                    txtShip_LostFocus();
                else
                    txtBkOrd_LostFocus();
                if (!box->text().isEmpty() && mode() != View)
                    btnOK_Click();
            }
            // Read after btnOK_Click, which leaves the active row as it is for a loaded line. At
            // the first or last line the key has no further effect but is still used up.
            const int row = fGrid->activeRow();
            if (key->key() == Qt::Key_Down && row >= 1 && row < fGrid->maxRows())
                moveLine(row + 1, col);
            else if (key->key() == Qt::Key_Up && row > 1)
                moveLine(row - 1, col);
            return true;
        }
        case Qt::Key_Left:
            // Left moves out of the box only from the very start of the text and without a
            // selection; elsewhere it moves the cursor. The active line is loaded again first,
            // which drops a change not yet confirmed with OK.
            if (box->cursorPosition() == 0 && !box->hasSelectedText()) {
                if (fGrid->activeRow() >= 1)
                    loadLine(col, fGrid->activeRow());
                Focus::previous(box);
                return true;
            }
            return false;
        case Qt::Key_Right:
            // Right leaves the box only at the end of its text. txtBkOrd is left out because it is
            // the last value: going on from there would reach OK and commit the line.
            if (box != txtBkOrd && box->cursorPosition() == box->text().size() &&
                !box->hasSelectedText()) {
                if (fGrid->activeRow() >= 1)
                    loadLine(col, fGrid->activeRow());
                Module1::sendTabKey(box);
                return true;
            }
            return false;
        default:
            return false;
    }
}

void inv_invAdjust::gridKey(int* key) {
    const int row = fGrid->activeRow();
    // Without an active column the first is used, as loadLine ignores columns below 1.
    const int col = qMax(1, fGrid->activeCol());
    // Moving past either end of the list leaves the grid and starts a new line. An empty grid also
    // ends here, since its row is not above 1.
    if ((*key == Qt::Key_Up && row <= 1) || (*key == Qt::Key_Down && row >= fGrid->maxRows())) {
        clearLineEntry();
        if (txtItemNo->isEnabled())
            txtItemNo->setFocus();
    } else if (*key == Qt::Key_Up) {
        // loadLine makes the row active itself, so the grid does not have to move. Depending on
        // the column it may also send the cursor on to the description or a value box.
        loadLine(col, row - 1);
    } else if (*key == Qt::Key_Down) {
        loadLine(col, row + 1);
    }
    // The grid takes no typing and moves by itself no cell.
    *key = 0;
}

bool inv_invAdjust::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Going to another window or a popup does not count as leaving a box, or a message shown by a
    // leave handler would set off the next leave.
    const bool leaving =
        type == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    if (watched == txtItemNo) {
        // Coming back to the item box makes the next leave look the item up again. For a loaded
        // line the grey is set once more, queued so that it comes after the rest of the focus
        // handling has painted the box.
        if (type == QEvent::FocusIn) {
            m_itemChecked = false;
            if (itemLocked())
                QTimer::singleShot(0, txtItemNo, [this] { setBoxState(txtItemNo, true, true); });
        } else if (type == QEvent::MouseButtonPress) {
            // A press in the item box gives up the loaded line and opens the box for a new one;
            // without it the box would stay locked.
            clearLineEntry();
        } else if (type == QEvent::KeyRelease) {
            itemKeyReleased(static_cast<QKeyEvent*>(event)->key());
        } else if (type == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && mode() != View) {
            btnbrowseItem_Click(0);
            return true;
        } else if (leaving) {
            // Queued and not called directly, because the handler may show a message or move the
            // focus, which is only sound once the current focus change is complete.
            QTimer::singleShot(0, this, &inv_invAdjust::txtItemNo_LostFocus);
        }
    } else if (watched == txtLineNo) {
        // As with the item box, a mouse press starts afresh; a number typed then selects the line
        // when the box is left.
        if (type == QEvent::MouseButtonPress)
            clearLineEntry();
        else if (leaving)
            QTimer::singleShot(0, this, &inv_invAdjust::txtLineNo_LostFocus);
    } else if (watched == txtShip || watched == txtBkOrd) {
        auto* box = static_cast<QLineEdit*>(watched);
        // A key used for moving between lines or boxes ends here and is not seen by the box.
        if (type == QEvent::KeyPress && valueBoxKey(box, static_cast<QKeyEvent*>(event)))
            return true;
        // When Tab goes on to OK, FocusOut comes before the button's FocusIn, so this handler is
        // queued first and the figures are worked out before btnOK_Click reads them.
        if (leaving)
            QTimer::singleShot(0, this,
                               box == txtShip ? &inv_invAdjust::txtShip_LostFocus
                                              : &inv_invAdjust::txtBkOrd_LostFocus);
    } else if (watched == meinvdate) {
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
            mode() != View) {
            btnCal_Click();
            return true;
        }
        if (leaving)
            QTimer::singleShot(0, this, &inv_invAdjust::meinvdate_LostFocus);
    } else if (watched == btnOK) {
        // Tabbing past the last value commits the line; a click commits by itself.
        if (type == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, &inv_invAdjust::btnOK_Click);
    } else if (watched == fGrid) {
        // The horizontal scroll bar shows only while the grid has the focus, and only if it is
        // needed.
        if (type == QEvent::FocusIn)
            fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        else if (type == QEvent::FocusOut)
            fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    return DocumentForm::eventFilter(watched, event);
}

// --- the frame's steps ------------------------------------------------------------------------

FieldList inv_invAdjust::recordLayout() const {
    // Both registers use this header, with the column widths taken from the quantity register's
    // table.
    return {{QStringLiteral("invno"), FieldType::Text, desk::columnWidth("itemaj", "invno")},
            {QStringLiteral("invdate"), FieldType::Date, 0},
            {QStringLiteral("memo"), FieldType::Text, 30},
            {QStringLiteral("inputdate"), FieldType::Date, 0},
            {QStringLiteral("inputtime"), FieldType::Time, 0},
            {QStringLiteral("userid"), FieldType::Text, desk::columnWidth("itemaj", "userid")}};
}

FieldList inv_invAdjust::detailLayout() const {
    // The layout serves both registers: for a cost adjustment qord, qshp and qbord carry the stock
    // quantity, the current cost and the new cost. writeDetail fills the fields by these names.
    auto width = [](const char* column) { return desk::columnWidth("itemajdetail", column); };
    return {{QStringLiteral("invno"), FieldType::Text, width("invno")},
            {QStringLiteral("itemno"), FieldType::Text, width("itemno")},
            {QStringLiteral("description"), FieldType::Text, width("description")},
            {QStringLiteral("rowtext"), FieldType::Text, width("rowtext")},
            {QStringLiteral("coltext"), FieldType::Text, width("coltext")},
            {QStringLiteral("qord"), FieldType::Double, 0},
            {QStringLiteral("qshp"), FieldType::Double, 0},
            {QStringLiteral("qbord"), FieldType::Double, 0},
            {QStringLiteral("orgqty"), FieldType::Double, 0},
            {QStringLiteral("autonum"), FieldType::Text, width("autonum")},
            {QStringLiteral("itype"), FieldType::Text, width("itype")}};
}

void inv_invAdjust::fillFields(const Recordset& row) {
    meinvdate->setText(Module1::formatDateText(row.date(u"invdate")));
    txtMemo->setText(row.text(u"memo"));
    // The table name cannot be a bound parameter and comes from the descriptor; the number typed
    // by the user is bound. The order by autonum brings the lines back in the order of their saved
    // numbers.
    const Recordset lines = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM %1 WHERE invno = ? ORDER BY autonum")
            .arg(documentDescriptor().lineTable),
        {txtUid->text()});
    grid::SheetModel& sheet = fGrid->sheet();
    // Old lines are dropped before it is known whether there are new ones, so a register without
    // lines shows an empty grid.
    fGrid->setMaxRows(0);
    if (lines.hasField(u"autonum")) {
        Recordset rs = lines;
        rs.moveLast();
        // Drawing is held back while the rows are filled and then returned to the state it was in,
        // which need not have been on.
        const bool redraw = sheet.redraw();
        sheet.setRedraw(false);
        fGrid->setMaxRows(rs.recordCount());
        int r = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            ++r;
            sheet.setText(1, r, rs.text(u"itemno"));
            sheet.setText(2, r, rs.text(u"description"));
            sheet.setText(3, r, rs.text(u"rowtext"));
            sheet.setText(4, r, rs.text(u"coltext"));
            sheet.setText(6, r, adjust::numberText(rs.toDouble(u"qord")));
            // The cost register stores the old cost and the change, not the new cost. With cost 5
            // and unit -2, column 7 shows 5, column 8 shows 5 + -2 = 3 and column 11 keeps -2.
            if (cost()) {
                const double was = rs.toDouble(u"cost");
                const double change = rs.toDouble(u"unit");
                sheet.setText(7, r, adjust::numberText(was));
                sheet.setText(8, r, adjust::numberText(was + change));
                sheet.setText(11, r, adjust::numberText(change));
            } else {
                sheet.setText(7, r, adjust::numberText(rs.toDouble(u"qshp")));
                sheet.setText(8, r, adjust::numberText(rs.toDouble(u"qbord")));
                // The adjustment as it was saved is kept beside the one shown. writeDetail sends
                // it as orgqty in Edit, so the posting gets the earlier and the changed figure
                // together.
                sheet.setText(11, r, adjust::numberText(rs.toDouble(u"qshp")));
            }
            sheet.setText(13, r, rs.text(u"itype"));
            // A filled column 10 marks the line as saved, which btnRemove_Click checks, and
            // carries its number back to the posting.
            sheet.setText(10, r, rs.text(u"autonum"));
        }
        sheet.setRedraw(redraw);
    }
    // In a saved register the figure is the one from the time of the entry, so the heading says
    // "Old". enableControls sets it back to "Current" for a new register.
    if (cost())
        fGrid->setText(7, 0, QStringLiteral("Old Cost"));
    else
        fGrid->setText(6, 0, QStringLiteral("Old Qty."));
}

void inv_invAdjust::clearFields() {
    meinvdate->clear();
    txtMemo->clear();
    fGrid->setMaxRows(0);
    clearLineEntry();
}

void inv_invAdjust::setDefaults() {
    meinvdate->setText(Module1::formatDateText(QDate::currentDate()));
}

void inv_invAdjust::enableControls() {
    // Only Add needs the headings changed back; in Edit the lines are saved ones and keep the
    // headings set by fillFields.
    if (mode() == Add) {
        if (cost())
            fGrid->setText(7, 0, QStringLiteral("Current Cost"));
        else
            fGrid->setText(6, 0, QStringLiteral("Current Qty."));
    }
    for (QPushButton* b : {btnOK, btnRemove, btnLoadAll})
        b->setEnabled(true);
}

void inv_invAdjust::disableControls() {
    for (QPushButton* b : {btnOK, btnRemove, btnLoadAll})
        b->setEnabled(false);
}

QWidget* inv_invAdjust::firstField() const {
    return meinvdate;
}

QWidget* inv_invAdjust::editFocus() const {
    return meinvdate;
}

QWidget* inv_invAdjust::lineGrid() const {
    return fGrid;
}

QWidget* inv_invAdjust::itemNumberBox() const {
    return txtItemNo;
}

QWidget* inv_invAdjust::descriptionBox() const {
    return txtDescription;
}

bool inv_invAdjust::checkFields() {
    // requireField answers true when the field is missing, hence the return of false.
    if (Module1::requireField(txtUid, documentDescriptor().requiredKeyLabel))
        return false;
    // The date is checked again here, although leaving the box has already corrected it: a save
    // can start before the queued leave handler has run.
    if (!Module1::validateDateField(meinvdate, 1)) {
        meinvdate->setFocus();
        return false;
    }
    return true;
}

bool inv_invAdjust::checkRecord() {
    if (fGrid->maxRows() < 1) {
        information(QStringLiteral("Adjustment data is empty!"));
        return false;
    }
    return true;
}

void inv_invAdjust::writeFields(Recordset& rs) {
    rs.setValue(u"invdate", Dates::parseMdy(meinvdate->text()));
    rs.setValue(u"memo", txtMemo->text());
    // Date, time and user are those of this save, separate from the adjustment date the user
    // typed.
    rs.setValue(u"inputdate", QDate::currentDate());
    rs.setValue(u"inputtime", QTime::currentTime());
    rs.setValue(u"userid", desk::gUserId);
}

void inv_invAdjust::writeDetail(Recordset& detail) {
    const QString number = txtUid->text();
    // The grid is the source of the lines. A line still in the boxes and not confirmed with OK is
    // not part of the posting.
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        detail.addNew();
        detail.setValue(u"invno", number);
        detail.setValue(u"itemno", fGrid->getText(1, r));
        detail.setValue(u"description", fGrid->getText(2, r));
        detail.setValue(u"rowtext", fGrid->getText(3, r));
        detail.setValue(u"coltext", fGrid->getText(4, r));
        detail.setValue(u"qord", Module1::toNumber(fGrid->getText(6, r)));
        detail.setValue(u"qshp", Module1::toNumber(fGrid->getText(7, r)));
        detail.setValue(u"qbord", Module1::toNumber(fGrid->getText(8, r)));
        // Only a saved register has earlier figures; in Add the field is left unset.
        if (mode() == Edit)
            detail.setValue(u"orgqty", Module1::toNumber(fGrid->getText(11, r)));
        // Empty for a line added since the register was loaded, and the saved number for the
        // others, so the two can be told apart.
        detail.setValue(u"autonum", fGrid->getText(10, r));
        detail.setValue(u"itype", fGrid->getText(13, r));
        detail.update();
    }
}

// Finds the highest line number in use, so that lines added in Edit can be numbered after it. The
// last five characters are the counter: a value ending in 00012 makes lastLineNumber return 12,
// and a register without lines gives 0.
void inv_invAdjust::prepareEdit() {
    const Recordset last = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT autonum FROM %1 WHERE invno = ? ORDER BY autonum DESC LIMIT 1")
            .arg(documentDescriptor().lineTable),
        {txtUid->text()});
    m_lastAutoNo = last.eof() || !last.hasField(u"autonum") ? QStringLiteral("00000")
                                                            : last.text(u"autonum").right(5);
}

int inv_invAdjust::lastLineNumber() const {
    // Outside Edit the answer is 0, whatever an earlier Edit left in m_lastAutoNo.
    return mode() == Edit ? int(Module1::toNumber(m_lastAutoNo)) : 0;
}

QString inv_invAdjust::postDocument(QString& key, int mode, const Recordset& header,
                                    const Recordset& detail, int lastLineNo) {
    // Cleared on each attempt, or a later refusal by the posting would be shown as a refused lock.
    m_lockRefused = false;
    clsServer& server = *desk::gServer;
    const QString caption = lockCaption(m_kind);
    // The 1 takes the lock and the 2 used further down gives it back. An empty answer means it was
    // granted; any other text is returned before anything is posted.
    const QString refused = server.Sets_Lock(kStockTable, kRegisterCaption, caption, kAll, 1,
                                             desk::gWorkstation, desk::gUserId);
    if (!refused.isEmpty()) {
        m_lockRefused = true;
        return refused;
    }
    QString answer;
    try {
        // The posting gives the stock lock back on every way out.
        answer = cost() ? server.Update_CostAdjustment(key, mode, header, detail, lastLineNo)
                        : server.Update_Adjustment(key, mode, header, detail, lastLineNo);
    } catch (...) {
        // If the posting fails with an exception the lock is given back first and the error then
        // goes on to the caller; otherwise the stock could stay locked for other workstations.
        server.Sets_Lock(kStockTable, kRegisterCaption, caption, kAll, 2, desk::gWorkstation,
                         desk::gUserId);
        throw;
    }
    if (answer.isEmpty())
        server.Sets_Lock(kStockTable, kRegisterCaption, caption, kAll, 2, desk::gWorkstation,
                         desk::gUserId);
    return answer;
}

void inv_invAdjust::saveRefused(const QString& text) {
    // A refused lock only means that the stock is in use at the moment, so its text is shown as
    // plain information. Refusals by the posting take the usual way of the document frame.
    if (m_lockRefused) {
        information(text);
        return;
    }
    DocumentForm::saveRefused(text);
}
