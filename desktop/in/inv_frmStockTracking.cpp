/*
 * Lists the stock movements of one item, or of one of its row and column cells, over a period,
 * with running stock and totals. Leaving the item box leads through itemLeft to loadItem, which
 * fills the description and the two lists; OK then reads the opening stock and the period's
 * movements, merges them and fills the grid and the total boxes. m_confirmed ties the events
 * together: it is true while the number in the box counts as loaded, which keeps itemLeft from
 * loading it again. F12 prints the grid under a heading made from the boxes.
 */
#include "desktop/in/inv_frmStockTracking.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/Lookup.h"
#include "desktop/PopupWindow.h"
#include "desktop/in/StockMovements.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;
using namespace stocktracking;

// The heights add up in twips: the grid gets 7020 - 960 - 720 - 60 = 5280, so it ends at 6240, 60
// above the totals at 6300.
constexpr int kFrameWidth = 12300;
constexpr int kFrameHeight = 7020;
constexpr int kBoxHeight = 315;
constexpr int kGridTop = 960;
constexpr int kTotalsHeight = 720;

using WindowPlacement::twips;

const QString kDateFormat = QStringLiteral("MM/dd/yyyy");

// A quantity as the plain text of its number.
QString quantity(double v) {
    // Comparing with zero also turns a negative zero into a plain "0". Fifteen significant digits
    // hide the rounding residue of binary sums, so 0.1 + 0.2 reads 0.3.
    return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15);
}

// Text that does not fit the format, such as an empty box, gives an invalid date; btnOk_Click
// relies on that to find boxes that still need checking.
QDate boxDate(const QLineEdit* box) {
    return QDate::fromString(box->text(), kDateFormat);
}

struct TotalBox {
    const char* name;
    const char* caption;
};
// The order is a contract with btnOk_Click, which passes its texts to showTotals by position. A
// total moved here has to move there too, or it appears under the wrong caption.
constexpr TotalBox kTotalBoxes[8] = {
    {"txtPurchase", "Purchase +"},   {"txtSales", "Sales -"},
    {"txtAdjustPlus", "Adjust +"},   {"txtAdjustMinus", "Adjust -"},
    {"txtSoReturn", "S.O Return +"}, {"txtPoReturn", "P.O Return -"},
    {"txtDamaged", "Damaged"},       {"txtEndingBalance", "Ending Stock"},
};

struct GridColumn {
    const char* header;
    double width;
    grid::CellAlign align;
};
// Widths in characters of the grid's font: wide enough for the longest kind text, the
// opening line's reference and the headers.
constexpr GridColumn kColumns[] = {
    {"Trans. No.", 9.12, grid::CellAlign::Left},
    {"Transaction Type", 14.5, grid::CellAlign::Left},
    {"Trans. Date", 8.7, grid::CellAlign::Center},  // its heading whole
    {"Stock In", 7.62, grid::CellAlign::Right},
    {"Stock Out", 8.25, grid::CellAlign::Right},
    {"Reference", 22.5, grid::CellAlign::Left},
    {"Stock On Hand", 12, grid::CellAlign::Right},
    {"More Reference ", 22, grid::CellAlign::Left},
};

}  // namespace

// Called while the base class is still to be constructed, so it must not depend on any member of
// the form.
MasterFormDescriptor inv_frmStockTracking::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("inv_frmStockTracking");
    d.caption = QStringLiteral(" Inventory Tracking");
    d.table = QStringLiteral("item");
    d.keyBox = QStringLiteral("txtItemNo");
    d.keyLabel = QStringLiteral("Item No. :");
    d.rightId = 22;
    d.browseKeys = {QStringLiteral("Item No [Item No.]"),
                    QStringLiteral("Description [Description]")};
    d.nameField = QStringLiteral("uname");
    d.nameBox = QStringLiteral("txtDescription");
    d.callerContexts.clear();
    d.frameFollowsMode = false;
    return d;
}

inv_frmStockTracking::inv_frmStockTracking(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    txtUid->setMaxLength(30);
    // An item number is a code, however long its column.
    desk::fields::mark(txtUid, desk::fields::Kind::Code);
    // These buttons take no focus, so clicking one does not count as leaving the item or date box
    // and starts no leave check.
    auto smallButton = [](QWidget* parent, const QString& name, const QString& text) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnBrowseItem[0] = smallButton(this, QStringLiteral("btnBrowseItem(0)"), QStringLiteral(".."));

    // The item's description, row and column.
    addLabel(QStringLiteral("Label2"), QStringLiteral("Description :"), 120, 120, 1140);
    txtDescription = addBox(QStringLiteral("txtDescription"), 1320, 120, 3840, 50);
    btnBrowseItem[1] =
        smallButton(bkFrame, QStringLiteral("btnBrowseItem(1)"), QStringLiteral(".."));
    btnBrowseItem[1]->setGeometry(twips(5190, 120, 330, kBoxHeight));
    lblColor = addLabel(QStringLiteral("lblColor"), desk::gRowDesc, 5700, 120, 1020);
    lblColor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto combo = [this](const char* name, int left) {
        auto* c = new QComboBox(bkFrame);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(twips(left, 120, 1860, kBoxHeight));
        c->hide();
        return c;
    };
    TxtRowText = combo("TxtRowText", 6780);
    lblSize = addLabel(QStringLiteral("lblSize"), desk::gColDesc, 8760, 120, 1020);
    lblSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtColText = combo("TxtColText", 9840);
    // The row and column fields stay hidden until loadItem finds names for them.
    lblColor->hide();
    lblSize->hide();

    // The period.
    addLabel(QStringLiteral("Label3"), QStringLiteral(" From :"), 120, 540, 615);
    txtFromDate = addBox(QStringLiteral("txtFromDate"), 780, 540, 1260, 10);
    btnCalFrom = smallButton(bkFrame, QStringLiteral("btnCalFrom"), QStringLiteral("..."));
    btnCalFrom->setGeometry(twips(2070, 540, 330, kBoxHeight));
    addLabel(QStringLiteral("Label4"), QStringLiteral("To :"), 2580, 540, 420);
    txtToDate = addBox(QStringLiteral("txtToDate"), 3060, 540, 1260, 10);
    btnCal = smallButton(bkFrame, QStringLiteral("btnCal"), QStringLiteral("..."));
    btnCal->setGeometry(twips(4350, 540, 330, kBoxHeight));
    btnOk = new QPushButton(QStringLiteral("&OK"), bkFrame);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    btnOk->setGeometry(twips(4860, 510, 1200, 375));

    // The tracking list.
    fGrid = new grid::SpreadGrid(bkFrame);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(
        twips(60, kGridTop, kFrameWidth - 120, kFrameHeight - kGridTop - kTotalsHeight - 60));
    fGrid->setMaxCols(colCount);
    fGrid->setMaxRows(0);
    // The first two columns get no width and so stay out of sight; the visible ones begin at
    // colNumber.
    fGrid->setColWidthChars(1, 0);
    fGrid->setColWidthChars(2, 0);
    for (int c = colNumber; c <= colCount; ++c) {
        // kColumns starts at the first visible column, so colNumber takes entry 0. The table needs
        // an entry for each column up to colCount, or this reads past its end.
        const GridColumn& g = kColumns[c - colNumber];
        fGrid->setText(c, 0, QString::fromLatin1(g.header));
        fGrid->setColWidthChars(c, g.width);
        fGrid->sheet().setAlign(grid::Block::columns(c, c), g.align);
    }
    fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
    // The numbers, dates and quantities whole, as long as their fields make them.
    desk::fields::fitColumn(*fGrid, colNumber, desk::fields::widestCode());
    // The sample has the shape of the list's dates, which are written with a two-digit year,
    // unlike those in the period boxes.
    desk::fields::fitColumn(*fGrid, colDate, QStringLiteral("00/00/00"));
    for (int c : {colIn, colOut, colOnHand})
        desk::fields::fitColumn(*fGrid, c, desk::fields::widestQuantity());

    // The totals, each under its caption.
    const int step = (kFrameWidth - 120) / 8;
    const int totalsTop = kFrameHeight - kTotalsHeight;
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(kTotalBoxes[i].caption), bkFrame);
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(twips(60 + i * step + 30, totalsTop, step - 60, 285));
        QLineEdit*& box = m_totals[i];
        box = new QLineEdit(bkFrame);
        box->setObjectName(QString::fromLatin1(kTotalBoxes[i].name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setFocusPolicy(Qt::ClickFocus);
        box->setGeometry(twips(60 + i * step + 30, totalsTop + 300, step - 60, kBoxHeight));
    }

    finishForm(kFrameWidth, kFrameHeight);
    // An inquiry: OK and Exit are its commands; the item sits in the key box.
    QWidget* const unused[] = {btnList,   btnAdd,    btnEdit,    btnSave,
                               btnCancel, btnDelete, ribbonMenu, ribbonIn};
    // The base form's command buttons are hidden, not removed, so base code that refers to them
    // still finds them.
    for (QWidget* w : unused)
        w->hide();
    btnBrowseItem[0]->setGeometry(txtUid->geometry().right() + pixels(45), txtUid->y(), pixels(330),
                                  txtUid->height());
    const int panelWidth = btnpanel->width();
    btnExit->setGeometry(panelWidth - pixels(1590), pixels(30), pixels(1500), pixels(435));
    setWindowTitle(descriptor().caption);
    // Each call links one pair, so together they form a chain from the item box to Exit. Hidden
    // row and column lists are passed over by the Tab key.
    QWidget::setTabOrder(txtUid, txtDescription);
    QWidget::setTabOrder(txtDescription, TxtRowText);
    QWidget::setTabOrder(TxtRowText, TxtColText);
    QWidget::setTabOrder(TxtColText, txtFromDate);
    QWidget::setTabOrder(txtFromDate, txtToDate);
    QWidget::setTabOrder(txtToDate, btnOk);
    QWidget::setTabOrder(btnOk, btnExit);

    for (QWidget* w : std::initializer_list<QWidget*>{txtFromDate, txtToDate})
        w->installEventFilter(this);
    connect(btnBrowseItem[0], &QPushButton::clicked, this, [this] { btnBrowseItem_Click(0); });
    connect(btnBrowseItem[1], &QPushButton::clicked, this, [this] { btnBrowseItem_Click(1); });
    connect(btnCalFrom, &QPushButton::clicked, this, [this] { btnCal_Click(0); });
    connect(btnCal, &QPushButton::clicked, this, [this] { btnCal_Click(1); });
    connect(btnOk, &QPushButton::clicked, this, &inv_frmStockTracking::btnOk_Click);
    auto* print = new QShortcut(QKeySequence(Qt::Key_F12), this);
    print->setContext(Qt::WindowShortcut);
    connect(print, &QShortcut::activated, this, &inv_frmStockTracking::printGrid);

    // Load: the lookup definitions and the period of this month.
    try {
        m_defByNumber = Module1::getLookupDefinition(QStringLiteral("item_lookupbyitemno-001"));
        m_defByDesc = Module1::getLookupDefinition(QStringLiteral("item_lookupbydesc-001"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    const QDate today = Clock::today();
    // Opened on the 17th, the form proposes the 1st to the 17th of the current month.
    txtFromDate->setText(Module1::formatDateText(QDate(today.year(), today.month(), 1)));
    txtToDate->setText(Module1::formatDateText(today));
}

// The layout holds just the key; its length of 30 matches the limit set on the item box in the
// constructor.
FieldList inv_frmStockTracking::recordLayout() const {
    return {{QStringLiteral("uid"), FieldType::Text, 30}};
}

// --- screen -----------------------------------------------------------------------------------

void inv_frmStockTracking::clearscreen() {
    for (QLineEdit* box : m_totals)
        box->clear();
    fGrid->setMaxRows(0);
}

// Starts a new entry: the item, its lists and the results go, while the period stays.
void inv_frmStockTracking::clearItem() {
    txtUid->clear();
    txtDescription->clear();
    for (QComboBox* c : {TxtRowText, TxtColText}) {
        c->setCurrentIndex(-1);
        c->hide();
    }
    lblColor->hide();
    lblSize->hide();
    clearscreen();
}

void inv_frmStockTracking::showTotals(const QStringList& texts) {
    // Stops at the shorter of the two, so a list with fewer than eight texts leaves the remaining
    // boxes as they are.
    for (int i = 0; i < 8 && i < texts.size(); ++i)
        m_totals[i]->setText(texts[i]);
}

void inv_frmStockTracking::showscreen(const QString& key) {
    // Dropping the confirmation makes the call to itemLeft below load the key even if the same
    // item was loaded before. It is called directly because setting the text moves no focus.
    m_confirmed = false;
    clearscreen();
    TxtRowText->clear();
    TxtColText->clear();
    txtUid->setText(key);
    itemLeft();
}

// --- item -------------------------------------------------------------------------------------

void inv_frmStockTracking::itemLeft() {
    Module1::unhighlightField(txtUid);
    if (desk::gSearchOpen)
        return;
    if (txtUid->text().isEmpty()) {
        m_confirmed = false;
        return;
    }
    if (m_confirmed)
        return;
    // Set before loading, because the messages and focus changes inside loadItem can lead back
    // here, and the item must not be loaded a second time. loadItem takes the confirmation back
    // when the item is missing or cannot be read.
    m_confirmed = true;
    loadItem();
}

void inv_frmStockTracking::loadItem() {
    const QString item = txtUid->text();
    try {
        const Recordset cells = desk::gServer->Get_A_Item(item, QString(), QString(), false);
        // A result without the uid field means the read failed; one with the field but no record
        // means the item does not exist. The first is thrown to the catch below, the second gets
        // its own message and empties the box.
        if (!cells.hasField(u"uid"))
            throw std::runtime_error("the item could not be read");
        if (cells.eof()) {
            Dialogs::message(
                QStringLiteral("Item No : ' ") + item + QStringLiteral(" ' not found !"),
                Module1::programTitle(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            txtUid->clear();
            if (txtUid->isEnabled())
                txtUid->setFocus();
            m_confirmed = false;
            return;
        }
        TxtRowText->clear();
        TxtColText->clear();
        // Both lists start with a blank entry, so that an item without rows or columns gives an
        // empty name in btnOk_Click.
        TxtRowText->addItem(QString());
        TxtColText->addItem(QString());
        const int type = cells.toInt(u"itemtype");
        if (type >= 1 && type <= 4) {
            // A column name cannot be a bound parameter, so it is put into the statement as text.
            // That requires fixed names like the two passed below; the item number, which the user
            // enters, is bound.
            auto distinct = [&item](const char* column, QComboBox* list) {
                const QString c = QString::fromLatin1(column);
                const Recordset rs = desk::gServer->Get_sqlResult(
                    QStringLiteral("SELECT DISTINCT %1 FROM item WHERE uid = ? ORDER BY %1").arg(c),
                    {item});
                if (!rs.hasField(c))
                    throw std::runtime_error("the rows and columns of the item could not be read");
                // rs is const and moveNext changes the record position, so the loop walks over a
                // copy. Empty names are skipped because the blank entry is already there.
                for (Recordset r = rs; !r.eof(); r.moveNext())
                    if (!r.text(c).isEmpty())
                        list->addItem(r.text(c));
            };
            distinct("itemrow", TxtRowText);
            distinct("itemcol", TxtColText);
        }
        txtDescription->setText(cells.text(u"uname"));
        const struct {
            QComboBox* list;
            QLabel* label;
        } lists[] = {{TxtRowText, lblColor}, {TxtColText, lblSize}};
        for (const auto& l : lists) {
            // Two entries mean the blank one plus at least one real name. With Blue and Red the
            // list holds blank, Blue, Red, and index 1 selects Blue; with the blank alone, index 0
            // is selected and the list and its label stay hidden.
            const bool shown = l.list->count() >= 2;
            l.list->setCurrentIndex(shown ? 1 : 0);
            l.list->setVisible(shown);
            l.label->setVisible(shown);
        }
        // The first list shown takes the focus, rows before columns. With neither shown, the focus
        // stays where the user moved it.
        if (TxtRowText->isVisible())
            TxtRowText->setFocus();
        else if (TxtColText->isVisible())
            TxtColText->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        // Lets the next leaving of the box try again after a failed read.
        m_confirmed = false;
    }
}

void inv_frmStockTracking::itemKeyReleased(int key) {
    // A deletion is checked against the server and returns from here, so it does not reach the
    // completion at the end. If what remains in the box is itself an item number, it is confirmed;
    // if not, leaving the box will look it up.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // A number left whole after a deletion counts as loaded: leaving loads nothing.
        try {
            const Recordset rs =
                desk::gServer->Get_A_Item(txtUid->text(), QString(), QString(), false);
            if (!rs.hasField(u"uid"))
                throw std::runtime_error("the item could not be read");
            m_confirmed = !rs.eof();
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
            m_confirmed = false;
        }
        return;
    }
    // Escape and Return end an entry and do not extend it, so they bring up no completion; the
    // global switch turns completion off altogether.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
        !desk::gAutoItemSearch)
        return;
    popupwin::completeItemBox(txtUid);
}

// Index 0 searches by item number, index 1 by description. The dialog receives the texts before
// the boxes are emptied, and they are put back before its answer is used, so a cancelled search
// leaves them as they were.
void inv_frmStockTracking::btnBrowseItem_Click(int index) {
    bool picked = false;
    QString key;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        if (index == 0)
            dlg.set_InitialArgumentImport(QString(), txtUid->text(), QString(), m_defByNumber);
        else
            dlg.set_InitialArgumentImport(QString(), txtUid->text(), txtDescription->text(),
                                          m_defByDesc);
        desk::gDialogOK = false;
        // The boxes stay empty while the list is open, so that nothing reads them half-way.
        const QString item = txtUid->text();
        const QString description = txtDescription->text();
        txtUid->clear();
        txtDescription->clear();
        Dialogs::execDialog(dlg);
        txtUid->setText(item);
        txtDescription->setText(description);
        picked = dlg.dialogOK();
        key = dlg.dialogText();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (picked) {
        if (index == 1)
            Module1::unhighlightField(txtDescription);
        // The answer may carry more after a bar: "A100|Shirt" puts A100 into the box. Without a
        // bar the whole text is the number.
        const int bar = key.indexOf(u'|');
        txtUid->setText(bar < 0 ? key : key.left(bar));
        // Even when the same number is picked again, it has to load anew.
        m_confirmed = false;
        if (txtUid->isEnabled())
            txtUid->setFocus();
        // Leaving the box loads the item; a box that could not take the focus loads it here.
        if (txtUid->hasFocus())
            Module1::sendTabKey(txtUid);
        else
            itemLeft();
    } else {
        QLineEdit* box = index == 1 ? txtDescription : txtUid;
        if (box->isEnabled())
            box->setFocus();
    }
    // Runs after a cancelled search as well, so the listed movements go in both cases.
    fGrid->setMaxRows(0);
}

// --- dates ------------------------------------------------------------------------------------

void inv_frmStockTracking::dateLeft(QLineEdit* box) {
    Module1::unhighlightField(box);
    try {
        if (box->text().trimmed().isEmpty() || !Module1::validateDateField(box, 0))
            box->setText(Module1::formatDateText(Clock::today()));
    } catch (const std::exception&) {
        // A date box's check goes on with what it has.
    }
}

void inv_frmStockTracking::btnCal_Click(int index) {
    QLineEdit* box = index == 0 ? txtFromDate : txtToDate;
    // The box gets the focus before the calendar opens, so a different date box is left first and
    // has its own check queued.
    box->setFocus();
    {
        mm_frmcal cal(this);
        cal.getCntr(box, 0, 0);
        Dialogs::execDialog(cal);
    }
    // The calendar is destroyed at the end of its block. Pending events, such as queued leave
    // checks, are then handled before the chosen date is checked.
    QApplication::processEvents();
    dateLeft(box);
}

// --- inquiry ----------------------------------------------------------------------------------

void inv_frmStockTracking::btnOk_Click() {
    // A date typed and not yet left is checked first, as leaving it would.
    for (QLineEdit* box : {txtFromDate, txtToDate})
        if (!boxDate(box).isValid())
            dateLeft(box);
    BusyCursor busy;
    clearscreen();
    // The item and dates are taken from the boxes once, so that both reads work on the same cell
    // and period.
    const ItemCell cell{txtUid->text(), TxtRowText->currentText(), TxtColText->currentText()};
    const QDate from = boxDate(txtFromDate);
    const QDate to = boxDate(txtToDate);

    // The opening line.
    fGrid->setMaxRows(1);
    double opening = 0;
    try {
        opening = readOpeningStock(*desk::gServer, cell, from);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    fGrid->setText(colReference, 1,
                   QStringLiteral("Stock As Of : ") + from.addDays(-1).toString(kDateFormat));
    fGrid->setText(colOnHand, 1, quantity(opening));

    // The period.
    Tracking t;
    try {
        t = merge(opening, readPeriod(*desk::gServer, cell, from, to));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    grid::SheetModel& sheet = fGrid->sheet();
    // Painting is held back while the rows are filled. Both reads are finished by now, so the
    // early returns above cannot leave the grid with painting switched off.
    sheet.setRedraw(false);
    fGrid->setMaxRows(1 + int(t.lines.size()));
    // Row 1 is the opening line. The counter rises before each use, so the first movement goes to
    // row 2 and n movements need n + 1 rows.
    int row = 1;
    for (const Line& l : std::as_const(t.lines)) {
        ++row;
        const Movement& m = l.movement;
        // The cells of a new row are empty: only texts are written.
        if (!m.number.isEmpty())
            fGrid->setText(colNumber, row, m.number);
        fGrid->setText(colKind, row, kindText(m.kind));
        fGrid->setText(colDate, row, m.date.toString(QStringLiteral("MM/dd/yy")));
        // An unset amount leaves its cell blank, which differs from a set amount of zero, shown as
        // "0".
        if (l.placement.stockIn)
            fGrid->setText(colIn, row, quantity(*l.placement.stockIn));
        if (l.placement.stockOut)
            fGrid->setText(colOut, row, quantity(*l.placement.stockOut));
        if (!m.reference.isEmpty())
            fGrid->setText(colReference, row, m.reference);
        fGrid->setText(colOnHand, row, quantity(l.onHand));
        if (!m.moreReference.isEmpty())
            fGrid->setText(colMore, row, m.moreReference);
    }
    sheet.setRedraw(true);
    const Totals& s = t.totals;
    // Same order as kTotalBoxes. The ending stock comes last and is taken from the merged result,
    // not from the last grid row, so it is also there when the period has no movements.
    showTotals({quantity(s.purchase), quantity(s.sales), quantity(s.adjustPlus),
                quantity(s.adjustMinus), quantity(s.soReturn), quantity(s.poReturn),
                quantity(s.damaged), quantity(t.ending)});
}

// --- printing ---------------------------------------------------------------------------------

QString inv_frmStockTracking::printHeader() const {
    QString itemLine = QStringLiteral("Item No : ") + txtUid->text();
    // isVisibleTo asks whether the list would show along with the form, so the answer does not
    // depend on the form itself being on screen.
    if (TxtRowText->isVisibleTo(this) || TxtColText->isVisibleTo(this))
        itemLine += lblColor->text() + TxtRowText->currentText() + QStringLiteral("  ") +
                    lblSize->text() + TxtColText->currentText();
    // Read once, so that the printed date and time belong to the same moment even around midnight.
    const QDateTime now = Clock::now();
    return QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") +
           QStringLiteral("Inventory Tracking") + QStringLiteral(" /n ") + itemLine +
           QStringLiteral(" Description : ") + txtDescription->text() + QStringLiteral(" /n ") +
           QStringLiteral("From : ") + txtFromDate->text() + QStringLiteral("  To: ") +
           txtToDate->text() + QStringLiteral("/n") +
           QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") + QStringLiteral("/l/f2 Print Date ") +
           now.date().toString(kDateFormat) + QStringLiteral("  ") +
           now.time().toString(QStringLiteral("hh:mm")) +
           QStringLiteral("/r Page : /p // /pc /n/n");
}

void inv_frmStockTracking::printGrid() {
    BusyCursor busy;
    // A reference to the grid's own settings: what is set here stays with the sheet after
    // printing, and the heading is built anew each time.
    grid::SheetPrintSettings& print = fGrid->sheet().print;
    print.colHeaders = true;
    print.rowHeaders = false;
    print.border = false;
    print.color = false;
    print.grid = false;
    print.shadows = true;
    print.useDataMax = true;
    print.marginTop = print.marginBottom = print.marginLeft = print.marginRight = 360;
    print.header = printHeader();
    // Single selection is suspended for the preview and restored below. The inner block destroys
    // the preview before the grid changes back.
    fGrid->setMode(grid::SpreadGrid::Mode::Normal);
    {
        fS_spreadpreview preview(this);
        preview.setSourceSheet(fGrid);
        Dialogs::execDialog(preview);
    }
    fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
}

// --- events -----------------------------------------------------------------------------------

bool inv_frmStockTracking::eventFilter(QObject* watched, QEvent* event) {
    // Switching to another window or opening a popup moves the focus without the user leaving the
    // box, so those reasons do not count. The cast is valid for focus events alone, so the event
    // type must be checked before this is called.
    const auto leftForReal = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (watched == txtUid) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                // A click into the box starts a new entry by clearing the item and its results.
                // The confirmation is dropped even when the box is disabled and nothing is
                // cleared.
                if (txtUid->isEnabled())
                    clearItem();
                m_confirmed = false;
                break;
            case QEvent::FocusIn:
                if (leftForReal())
                    m_confirmed = false;
                break;
            case QEvent::FocusOut:
                if (leftForReal())
                    QTimer::singleShot(0, this, &inv_frmStockTracking::itemLeft);
                break;
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
                    btnBrowseItem_Click(0);
                    return true;
                }
                break;
            case QEvent::KeyRelease:
                // Handled on release, when the box already contains the effect of the key.
                itemKeyReleased(static_cast<QKeyEvent*>(event)->key());
                break;
            default:
                break;
        }
        // The frame's own key box steps (a click's clearing, the leave check of a key) are
        // the inquiry's above.
        return QWidget::eventFilter(watched, event);
    }
    if ((watched == txtFromDate || watched == txtToDate) && event->type() == QEvent::FocusOut &&
        leftForReal()) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Deferred like the item check, since validating may show a message or rewrite the box.
        // The box is captured by value because the local pointer is gone when the timer fires.
        QTimer::singleShot(0, this, [this, box] { dateLeft(box); });
    }
    return MasterForm::eventFilter(watched, event);
}
