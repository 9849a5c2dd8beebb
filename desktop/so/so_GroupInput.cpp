/*
 * Shows the items of one style in a modal grid, takes quantities and prices for them, and on OK
 * writes the rows with a quantity into the owner document's line grid. One class serves sales and
 * purchasing; sales() switches the query, the columns and the pricing. setGroupName has to run
 * before the first show, since fill queries by the stored group. From then on cellLeft reprices a
 * row as its cells are left, and btnOK_Click calls it once more for the active cell before
 * copying. m_cost and m_approved are tied to grid rows by number, so the rows must keep their
 * order after fill.
 */
#include "desktop/so/so_GroupInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/GroupEntryGrid.h"
#include "desktop/LineGridOwner.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/so/LineInputRules.h"
#include "desktop/so/OrderLineBoxes.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;
using Kind = LineGridOwner::DocumentKind;

using WindowPlacement::twips;

constexpr int kGridHeight = 4800;
// In twips, as layOut uses them: the row of buttons starts at 5010 and the dialog is 5505 high.
constexpr int kBelow = 120 + kGridHeight + 90;
constexpr int kHeight = kBelow + 375 + 120;
// What the labels and buttons below the grid need, so that none is cut off by a narrow grid.
constexpr int kLeastWidth = 120 + 2000 + 60 + 2600 + 60 + 2790;

// The designed widths, in characters; 0 for the columns the dialog does not show. The price
// and commission columns a little wider than designed, so that their bold headings fit.
constexpr double kSalesWidths[so_GroupInput::kColumns] = {
    12.38, 17.62, 8.43, 8.43, 0, 8.5, 0, 0, 0, 8, 0, 3.75, 4.87, 5.75, 0, 0, 7};
// Ten values are given and the language sets the rest to 0, so the columns after the tenth stay
// hidden for a purchase.
constexpr double kPurchaseWidths[so_GroupInput::kColumns] = {12.38, 17.62, 8.43, 8.43, 0,
                                                             8.5,   0,     0,    0,    8};

QString amount(double value) {
    return Module1::formatAmount(value);
}

// An amount rounded as the amount format shows it, exact: 12.245 shows as 12.25.
QString amount(Money value) {
    return amount(Pricing::roundedByMask(value, Module1::gAmountFormat).toDouble());
}

// Text that isNumeric rejects gives nullopt and not 0, so a typed 0 still counts as a number.
// btnOK_Click decides by this which rows become lines.
std::optional<double> numberOf(const QString& text) {
    if (!solines::isNumeric(text))
        return std::nullopt;
    return Module1::toNumber(text);
}

// The code goes into the ItemType column, where refreshItemPopups looks for "m". Types 2 to 4 give
// "m", 6 gives "ni", and null or any other type gives "nm".
QString lineKind(const Recordset& rs) {
    if (rs.isNull(u"itemtype"))
        return QStringLiteral("nm");
    switch (rs.toInt(u"itemtype")) {
        case 2:
        case 3:
        case 4:
            return QStringLiteral("m");
        case 6:
            return QStringLiteral("ni");
        default:
            return QStringLiteral("nm");
    }
}

}  // namespace

so_GroupInput::so_GroupInput(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode) {
    // The name also tells the two modes apart outside this class: refreshItemPopups passes it to
    // popups::followPicture.
    setObjectName(sales() ? QStringLiteral("so_GroupInput") : QStringLiteral("po_GroupInput"));
    setWindowTitle(sales() ? QStringLiteral(" Group Input Entry")
                           : QStringLiteral(" Purchase Group Input Entry"));
    setModal(true);

    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(kColumns);
    fGrid->setMaxRows(0);
    const char* const headers[kColumns] = {
        "Item No.",       "Description", "Color",      "Size",         "W/H",
        "Qty.",           "Ship",        "Bk Ord",     "U/M",          "Unit Price",
        "Extended Price", "Tax",         "DC %",       "DC $",         "DC Amt Entered?",
        "Subj to Comm ?", "Comm %",      "Item Type",  "Sales Factor", "AutoNum",
        "EditFlag",       "Min. Price",  "PriceGroup", "Org. Price"};
    for (int c = 1; c <= kColumns; ++c)
        fGrid->setText(c, 0, QString::fromLatin1(headers[c - 1]));
    if (!sales()) {
        fGrid->setText(UnitPrice, 0, QStringLiteral("Unit Cost"));
        fGrid->setText(Extended, 0, QStringLiteral("Extended"));
    }
    const double* widths = sales() ? kSalesWidths : kPurchaseWidths;
    for (int c = 1; c <= kColumns; ++c)
        fGrid->setColWidthChars(c, widths[c - 1]);
    grid::SheetModel& sheet = fGrid->sheet();
    // Everything is locked first and the editable columns are then opened; the other way round
    // would lock them again.
    sheet.setLocked(grid::Block::columns(1, kColumns), true);
    for (int c = 1; c <= kColumns; ++c)
        if (editable(c))
            sheet.setLocked(grid::Block::columns(c, c), false);
    for (int c : {int(Qty), int(UnitPrice), int(DcPercent), int(DcAmount), int(CommPercent)})
        sheet.setAlign(grid::Block::columns(c, c), grid::CellAlign::Right);
    // The helper remembers the text a cell held when its edit began and whether the cursor is
    // moving to the line before; cellLeft asks it for both.
    m_entry = new GroupEntryGrid(fGrid);
    connect(fGrid, &grid::SpreadGrid::leaveCell, this, &so_GroupInput::cellLeft);

    lblEnter = new QLabel(QStringLiteral(" Enter : Next Line"), this);
    lblEnter->setObjectName(QStringLiteral("Label1_0"));
    lblPlus = new QLabel(QStringLiteral(" Plus (+) : Previous Line"), this);
    lblPlus->setObjectName(QStringLiteral("Label1_1"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Buttons in a QDialog are auto-default unless told otherwise and could then react to Enter,
    // which in this dialog moves to the next line.
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &so_GroupInput::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &so_GroupInput::btnCancel_Click);
    connect(m_entry, &GroupEntryGrid::pastLastLine, this, [this] { btnOK->setFocus(); });
    layOut(m_gridWidth);
    // The design widths fit the longest values; the widths the user saved hold as saved.
    solines::fitColumns(*fGrid);
}

so_GroupInput::~so_GroupInput() = default;

// The one rule for which cells take input: the constructor unlocks columns by it, and cellLeft
// validates no others. A purchase takes quantity and cost alone.
bool so_GroupInput::editable(int col) const {
    if (col == Qty || col == UnitPrice)
        return true;
    return sales() && (col == Tax || col == DcPercent || col == DcAmount || col == CommPercent);
}

void so_GroupInput::layOut(int gridWidth) {
    // A grid narrower than kLeastWidth (7630) is widened to it. For 6000 the dialog becomes 7885
    // wide and OK starts at 5095, clear of the second label, which ends at 4780.
    const int width = std::max(gridWidth, kLeastWidth) + 255;
    fGrid->setGeometry(twips(120, 120, width - 255, kGridHeight));
    lblEnter->setGeometry(twips(120, kBelow + 45, 2000, 285));
    lblPlus->setGeometry(twips(2180, kBelow + 45, 2600, 285));
    btnOK->setGeometry(twips(width - 2790, kBelow, 1215, 375));
    btnCancel->setGeometry(twips(width - 1440, kBelow, 1215, 375));
    setFixedSize(pixels(width), pixels(kHeight));
}

// --- what the owner hands over -----------------------------------------------------------------

void so_GroupInput::setGroupName(const QString& group, const QString& customerNo,
                                 const QString& priceGroup, bool insert, bool groupPrice) {
    // The values are stored here and used later: the group by fill, the customer and price group
    // by priceRow, the insert flag by btnOK_Click, the group price flag by spreadPrice.
    m_group = group;
    m_customer = customerNo;
    m_priceGroup = priceGroup;
    m_insert = insert;
    m_groupPrice = groupPrice;
    setWindowTitle(QStringLiteral(" Item Group : ") + group);
}

void so_GroupInput::setGridWidth(const QString& widths) {
    // "|" before each value of columns 1 to 20, in thousandths of a character; a column
    // without a value (or with an empty or negative one) keeps its designed width.
    QString rest = widths.mid(1);
    double total = 0;
    for (int c = 1; c <= 20; ++c) {
        const qsizetype bar = rest.indexOf(u'|');
        // A value counts when a bar ends it, which is why groupWidthText closes its text with one.
        if (bar < 0)
            break;
        const QString value = rest.left(bar).trimmed();
        rest.remove(0, bar + 1);
        if (value.isEmpty() || !solines::isNumeric(value) || Module1::toNumber(value) < 0)
            continue;
        // A stored 12380 is 12.38 characters.
        const double chars = Module1::toNumber(value) / 1000;
        total += chars;
        // The columns the dialog does not show stay hidden.
        if (fGrid->colWidthChars(c) > 0)
            fGrid->setColWidthChars(c, chars);
    }
    // Turns the characters into the twips layOut expects: 80 characters give 80 * 121 + 700 =
    // 10380. A text without values gives 700, which layOut raises to its least width.
    m_gridWidth = int(total * 121 + 700);
    layOut(m_gridWidth);
    Module1::centerForm(this);
}

// --- filling ---------------------------------------------------------------------------------

void so_GroupInput::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fill is posted to the event loop, so the show event finishes before the query runs.
    QTimer::singleShot(0, this, &so_GroupInput::Form_Activate);
}

void so_GroupInput::Form_Activate() {
    // This runs after every show, but a filled grid keeps what was typed. When fill fails,
    // m_filled stays unset and the next show tries again.
    if (m_filled)
        return;
    fill();
}

void so_GroupInput::fill() {
    BusyCursor busy;
    grid::SheetModel& sheet = fGrid->sheet();
    // The row of the item m_item names, where the cursor is to start; 0 means none was found and
    // the first row is taken.
    int start = 0;
    try {
        // The cost, so that a cost-plus rule prices a member as it prices the item on a line.
        const QString select =
            sales() ? QStringLiteral(
                          "SELECT uid, uname, itemrow, itemcol, um, price, taxable, commission, "
                          "itemtype, price8, pricecode, cost FROM item WHERE style = ? ORDER BY "
                          "rownum, colnum, uid")
                    : QStringLiteral(
                          "SELECT uid, uname, itemrow, itemcol, um, itemtype, cost, lastcost "
                          "FROM item WHERE style = ? ORDER BY matrixseq, uid");
        Recordset rs = desk::gServer->Get_sqlResult(select, {m_group});
        // Redraw is off and the grid hidden while rows are written; the normal end and the catch
        // block both have to undo this, or the grid would stay invisible.
        sheet.setRedraw(false);
        fGrid->hide();
        fGrid->setMaxRows(0);
        // Costs and accepted prices belong to row numbers, so they go together with the old rows.
        m_cost.clear();
        m_approved.clear();
        if (rs.hasField(u"uid")) {
            fGrid->setMaxRows(rs.recordCount());
            int row = 0;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                ++row;
                const QString uid = rs.text(u"uid");
                if (start == 0 && !m_item.isEmpty() && uid == m_item)
                    start = row;
                sheet.setText(ItemNo, row, uid);
                sheet.setText(Description, row, rs.text(u"uname"));
                sheet.setText(Color, row, rs.text(u"itemrow"));
                sheet.setText(Size, row, rs.text(u"itemcol"));
                sheet.setText(Unit, row, rs.text(u"um"));
                sheet.setText(ItemType, row, lineKind(rs));
                sheet.setText(SalesFactor, row, QStringLiteral("1"));
                // One cost is added per row, before the purchase branch continues the loop, and a
                // null cost becomes zero. That keeps the cost of a row at index row - 1, where
                // priceRow looks for it.
                m_cost << (rs.isNull(u"cost") ? Money() : rs.money(u"cost"));
                if (!sales()) {
                    // The last cost goes before cost unless it is null or 0: lastcost 0 with cost
                    // 4.50 shows 4.50.
                    const double last = rs.isNull(u"lastcost") ? 0 : rs.toDouble(u"lastcost");
                    sheet.setText(
                        UnitPrice, row,
                        Module1::formatUnitCost(last != 0 ? last : m_cost.last().toDouble()));
                    continue;
                }
                const double price = rs.isNull(u"price") ? 0 : rs.toDouble(u"price");
                sheet.setText(UnitPrice, row, amount(price));
                sheet.setText(
                    Tax, row,
                    rs.toInt(u"taxable") == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
                sheet.setText(
                    SubjectToCommission, row,
                    rs.toInt(u"commission") == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
                sheet.setText(MinPrice, row,
                              amount(rs.isNull(u"price8") ? 0 : rs.toDouble(u"price8")));
                sheet.setText(PriceGroup, row, rs.text(u"pricecode"));
                // Keeps the list price as the query gave it, without the amount format. Discounts,
                // restoreListPrice and priceRow all start from this cell, never from the changing
                // unit price.
                sheet.setText(OrgPrice, row, rs.text(u"price"));
            }
        }
        sheet.setRedraw(true);
        fGrid->show();
    } catch (const std::exception& e) {
        sheet.setRedraw(true);
        fGrid->show();
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    m_filled = true;
    // A group without items has no cell to activate.
    if (fGrid->maxRows() >= 1) {
        fGrid->setActiveCell(Qty, start > 0 ? start : 1);
        QApplication::processEvents();
    }
    fGrid->setFocus();
}

// --- leaving a cell ----------------------------------------------------------------------------

void so_GroupInput::restoreListPrice(int row) {
    // Takes the row back to its list price without a discount. Quantity and commission stay as
    // they are.
    fGrid->setText(UnitPrice, row, amount(Module1::toNumber(fGrid->getText(OrgPrice, row))));
    fGrid->setText(DcPercent, row, QString());
    fGrid->setText(DcAmount, row, QString());
    fGrid->setText(DcAmountEntered, row, QStringLiteral("N"));
}

bool so_GroupInput::minimumPriceStands(int row) {
    const double minimum = Module1::toNumber(fGrid->getText(MinPrice, row));
    const double unit = Module1::toNumber(fGrid->getText(UnitPrice, row));
    // A minimum of 0 or less sets no limit, and a price equal to the minimum passes.
    if (!(minimum > 0 && unit < minimum))
        return true;
    // A price let stand once is not asked about again while it stays.
    if (m_approved.contains(row) && m_approved.value(row) == unit)
        return true;
    if (!lineinput::minimumPriceAccepted(this))
        return false;
    // The accepted price is kept with the row: with a minimum of 10.00, 9.00 once accepted passes
    // silently, while a later 8.50 asks again and replaces it.
    m_approved.insert(row, unit);
    return true;
}

// With a group price, copies price, discount and commission of this row to every row, those
// without a quantity included, and marks them "T" in EditFlag. cellLeft reads that mark to leave
// the shared price alone when a quantity is entered. For purchases or without a group price it
// does nothing.
void so_GroupInput::spreadPrice(int row) {
    if (!sales() || !m_groupPrice)
        return;
    // Indexed by column number, which starts at 1, hence the extra element.
    QString texts[kColumns + 1];
    for (int c :
         {int(UnitPrice), int(DcPercent), int(DcAmount), int(DcAmountEntered), int(CommPercent)})
        texts[c] = fGrid->getText(c, row);
    grid::SheetModel& sheet = fGrid->sheet();
    for (int r = 1; r <= fGrid->maxRows(); ++r) {
        for (int c : {int(UnitPrice), int(DcPercent), int(DcAmount), int(DcAmountEntered),
                      int(CommPercent)})
            sheet.setText(c, r, texts[c]);
        sheet.setText(EditFlag, r, QStringLiteral("T"));
    }
}

void so_GroupInput::priceRow(int row) {
    const QString itemNo = fGrid->getText(ItemNo, row);
    const QString quantity = fGrid->getText(Qty, row);
    if (itemNo.isEmpty() || quantity.isEmpty())
        return;
    // Pricing starts from the list price, so changing a quantity twice does not apply a quantity
    // break on top of an earlier one.
    const Money list = Money::fromDouble(Module1::toNumber(fGrid->getText(OrgPrice, row)));
    const Pricing::QtyBreakPrice p = Pricing::priceOfItem(
        *desk::gServer, itemNo, list, m_cost.value(row - 1), fGrid->getText(PriceGroup, row),
        quantity, m_customer, m_priceGroup, lineinput::groupAmountMethod(m_owner));
    // A failed calculation leaves a price of 0 in the row after the message, not the price of the
    // former quantity.
    if (p.failed) {
        Module1::showErrorMessage(1, QStringLiteral("The price could not be computed."));
        fGrid->setText(UnitPrice, row, amount(0.0));
        return;
    }
    fGrid->setText(UnitPrice, row, amount(p.price));
    // Without this flag the result brings a price alone, and the discount and commission cells
    // keep their contents.
    if (!p.boxesSet)
        return;
    // No discount leaves the discount cells empty.
    const bool below = list - p.price > Money();
    // With a list price of 10.00, a price of 9.00 fills both discount cells, while 10.00 or 11.00
    // empties them.
    fGrid->setText(DcAmount, row, below ? p.dcAmount : QString());
    fGrid->setText(DcPercent, row, below ? p.dcPercent : QString());
    fGrid->setText(CommPercent, row, p.commPercent);
    if (!p.amountFlag.isEmpty())
        fGrid->setText(DcAmountEntered, row, p.amountFlag);
}

// Handles a cell the cursor leaves: first empty or unchanged text, then the checks on leaving a
// row, last the column's own calculation. Setting *cancel reports a refused value; btnOK_Click
// reads it the same way and stays open.
void so_GroupInput::cellLeft(int col, int row, int, int newRow, bool* cancel) {
    if (row < 1 || row > fGrid->maxRows())
        return;
    // The keypad's "+" goes to the line before even where a value is refused.
    const bool mayCancel = !m_entry->movingToPreviousLine();
    auto refuse = [&] {
        if (mayCancel)
            *cancel = true;
    };
    // Needs a real target row, since the popups follow it. The price checks further down test
    // newRow != row instead, so the row 0 that btnOK_Click passes also counts as leaving the row.
    const bool otherRow = newRow >= 1 && newRow != row;
    try {
        if (!editable(col)) {
            if (otherRow)
                refreshItemPopups(newRow);
            return;
        }
        const QString text = fGrid->getText(col, row);
        const GroupEntryGrid::EditStart& start = m_entry->editStart();
        // The remembered text may belong to another cell, so it is compared only when column and
        // row match.
        const bool atStart = start.col == col && start.row == row;
        if (text.isEmpty() || (atStart && start.text == text)) {
            // A cell that was filled and is now empty takes the discount with it, and in sales the
            // list price returns. Under a group price an emptied quantity leaves the price alone,
            // because the other rows share it. A purchase cost stays empty, and btnOK_Click asks
            // for it if the row has a quantity.
            if (atStart && text.isEmpty() && !start.text.isEmpty()) {
                if (col == Qty || col == UnitPrice || col == DcPercent || col == DcAmount) {
                    if (!(m_groupPrice && col == Qty)) {
                        fGrid->setText(DcPercent, row, QString());
                        fGrid->setText(DcAmount, row, QString());
                        fGrid->setText(DcAmountEntered, row, QStringLiteral("N"));
                        if (sales())
                            fGrid->setText(
                                UnitPrice, row,
                                amount(Module1::toNumber(fGrid->getText(OrgPrice, row))));
                    }
                } else if (col == CommPercent) {
                    // Spreads the emptied commission, so that the group's rows lose theirs too.
                    spreadPrice(row);
                }
            }
            if (otherRow)
                refreshItemPopups(newRow);
            return;
        }
        // Reached with changed text only, and asked when the cursor leaves the row, not on each
        // step between its cells.
        if (sales() && newRow != row) {
            if (!minimumPriceStands(row)) {
                restoreListPrice(row);
                refuse();
                return;
            }
            if (desk::gAutoOrdSearch && m_owner &&
                !lineinput::openOrdersAccepted(
                    this, m_customer, m_owner->documentNo(), fGrid->getText(ItemNo, row),
                    fGrid->getText(Color, row), fGrid->getText(Size, row), true)) {
                // Declining here takes the quantity away as well, but does not hold the cursor in
                // the row.
                restoreListPrice(row);
                fGrid->setText(Qty, row, QString());
                return;
            }
        }
        if (otherRow)
            refreshItemPopups(row);
        const double list = Module1::toNumber(fGrid->getText(OrgPrice, row));
        switch (col) {
            case Qty: {
                const std::optional<double> q = numberOf(text);
                // The cell is emptied because a 0 left in it would count as a line in btnOK_Click.
                if (!q || *q == 0) {
                    fGrid->setText(Qty, row, QString());
                    return;
                }
                // Under a group price the first quantity prices its row and spreads the result,
                // which marks all rows "T"; quantities entered after that no longer change the
                // price.
                if (sales() && !(m_groupPrice && fGrid->getText(EditFlag, row) == u"T")) {
                    priceRow(row);
                    spreadPrice(row);
                }
                return;
            }
            case UnitPrice: {
                const double unit = Module1::toNumber(text);
                if (!sales()) {
                    fGrid->setText(UnitPrice, row, Module1::formatUnitCost(unit));
                    return;
                }
                fGrid->setText(UnitPrice, row, amount(unit));
                // The price is read back as formatted, so the discount matches what the cell
                // shows. List 20.00 and an entered 15 give a discount of 5.00 and 25.00 percent.
                const double shown = Module1::toNumber(fGrid->getText(UnitPrice, row));
                if (shown < list) {
                    fGrid->setText(DcAmount, row, amount(Money::fromDouble(list - shown)));
                    fGrid->setText(DcPercent, row,
                                   NumberFormat::format((list - shown) * 100 / list, u"#####0.00"));
                    fGrid->setText(DcAmountEntered, row, QStringLiteral("Y"));
                } else {
                    fGrid->setText(DcPercent, row, QString());
                    fGrid->setText(DcAmount, row, QString());
                    fGrid->setText(DcAmountEntered, row, QStringLiteral("N"));
                }
                spreadPrice(row);
                return;
            }
            case Tax:
                // A lone "y" or "Y" means taxable; any other text becomes "N".
                fGrid->setText(Tax, row,
                               text.compare(u"y", Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                            : QStringLiteral("N"));
                return;
            case DcPercent: {
                const double percent = Module1::toNumber(text);
                if (percent > 100) {
                    fGrid->setText(DcPercent, row, QString());
                    Dialogs::message(QStringLiteral("Please enter D/C % value under 100!"),
                                     lineinput::title(), MsgIcon::Information, MsgButtons::Ok,
                                     MsgAnswer::Ok, this);
                    refuse();
                    return;
                }
                if (percent > 0) {
                    fGrid->setText(DcPercent, row, NumberFormat::format(percent, u"#####0.00"));
                    // The discount is rounded before it is taken off the list price, so the amount
                    // cell and the unit price rest on the same figure.
                    const Money off = Pricing::roundedByMask(
                        Money::fromDouble(list * percent / 100) - Money::fromRaw(50),
                        Module1::gAmountFormat);
                    fGrid->setText(DcAmount, row, amount(off));
                    fGrid->setText(UnitPrice, row, amount(Money::fromDouble(list) - off));
                    // "N" because the amount follows from the percent; entering a discount amount
                    // or a lower unit price sets "Y".
                    fGrid->setText(DcAmountEntered, row, QStringLiteral("N"));
                } else {
                    // A percent of 0 or below, or text that counts as 0, means no discount.
                    restoreListPrice(row);
                }
                spreadPrice(row);
                return;
            }
            case DcAmount: {
                // Text that is no number counts as a discount of 0.
                const double off = numberOf(text).value_or(0);
                if (off > list) {
                    fGrid->setText(DcAmount, row, QString());
                    Dialogs::message(QStringLiteral("D/C amount exceeded standard item price!"),
                                     lineinput::title(), MsgIcon::Information, MsgButtons::Ok,
                                     MsgAnswer::Ok, this);
                    refuse();
                    return;
                }
                // Without a list price there is no percent to compute: the row stays.
                if (list == 0)
                    return;
                // List 50.00 and an entered 7.5 give 15.00 percent and a unit price of 42.50.
                fGrid->setText(DcPercent, row,
                               NumberFormat::format(off * 100 / list, u"#####0.00"));
                fGrid->setText(UnitPrice, row,
                               amount(Money::fromDouble(list) - Money::fromDouble(off)));
                fGrid->setText(DcAmountEntered, row, QStringLiteral("Y"));
                fGrid->setText(DcAmount, row, amount(off));
                spreadPrice(row);
                return;
            }
            case CommPercent:
                fGrid->setText(CommPercent, row, amount(Module1::toNumber(text)));
                spreadPrice(row);
                return;
            default:
                return;
        }
    } catch (const std::exception&) {
        // A value that cannot be computed ends the handling where it is.
    }
}

// --- popups ------------------------------------------------------------------------------------

void so_GroupInput::refreshItemPopups(int row) {
    if (row < 1 || row > fGrid->maxRows())
        return;
    const QString itemNo = fGrid->getText(ItemNo, row);
    // In sales the owner is asked for its customer each time; without an owner, and for purchases,
    // the party given to setGroupName serves.
    const QString party = sales() && m_owner ? m_owner->customerNo() : m_customer;
    // A matrix line hands its color to the stock popup; other lines pass an empty text.
    const bool matrixLine = fGrid->getText(ItemType, row) == u"m";
    popups::followSalesHistory(itemNo, party);
    popups::followStockStatus({itemNo, matrixLine ? fGrid->getText(Color, row) : QString(),
                               QString(), matrixLine, false});
    popups::followPicture(objectName(), itemNo);
    popups::followPriceLookup(itemNo, party);
}

// --- keys --------------------------------------------------------------------------------------

void so_GroupInput::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        btnCancel_Click();
        return;
    }
    // Enter belongs to the grid, never to a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted and not passed on, since QDialog's own handler would click a default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- OK ----------------------------------------------------------------------------------------

void so_GroupInput::btnOK_Click() {
    // What is being typed counts, and the row is left as when the cursor leaves it.
    fGrid->commitEdit();
    const int activeCol = fGrid->activeCol();
    const int activeRow = fGrid->activeRow();
    if (activeRow >= 1) {
        bool cancel = false;
        // Row 0 as the target makes cellLeft treat the row as left, so the minimum price and open
        // order checks run for a value just typed.
        cellLeft(activeCol, activeRow, 0, 0, &cancel);
        if (cancel) {
            fGrid->setFocus();
            return;
        }
    }
    // Collected after cellLeft, which may have emptied the active row's quantity. A negative
    // quantity counts as a line too.
    QList<int> lines;
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        if (numberOf(fGrid->getText(Qty, r)))
            lines << r;
    for (int r : std::as_const(lines)) {
        // Rows without a quantity may lack a price; the first line without one gets the cursor and
        // the dialog stays open.
        if (solines::isNumeric(fGrid->getText(UnitPrice, r)))
            continue;
        Dialogs::message(sales() ? QStringLiteral("Unit Price is required!")
                                 : QStringLiteral("Unit Cost is required!"),
                         lineinput::title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok,
                         this);
        fGrid->setActiveCell(UnitPrice, r);
        fGrid->setFocus();
        return;
    }
    // A price spread over the group may be under a member's own minimum.
    if (sales()) {
        for (int r : std::as_const(lines)) {
            // Prices already accepted for their row pass without a second question.
            if (minimumPriceStands(r))
                continue;
            fGrid->setActiveCell(UnitPrice, r);
            fGrid->setFocus();
            return;
        }
    }
    if (m_owner) {
        const Kind kind = m_owner->documentKind();
        const bool backOrder = m_owner->orderTypeIndex() == 1;
        const Kind orderKind = sales() ? Kind::SalesOrder : Kind::PurchaseOrder;
        const bool shipped = sales() ? kind == Kind::SalesInvoice || kind == Kind::SalesCreditMemo
                                     : kind == Kind::Receiving || kind == Kind::PurchaseDebitMemo;
        grid::SheetModel& target = m_owner->lineGrid().sheet();
        // Room for all lines is requested in one call, and the returned row takes the first of
        // them; the rest follow below in the dialog's order. Without lines the owner's grid is not
        // touched.
        int row =
            lines.isEmpty() ? 0 : lineinput::placeLines(*m_owner, m_insert, int(lines.size()));
        for (int r : std::as_const(lines)) {
            // Has a value for certain: lines holds just the rows where numberOf found one, and no
            // quantity has changed since.
            const double q = *numberOf(fGrid->getText(Qty, r));
            const QString quantity = solines::numberText(q);
            const Money unit = Money::fromDouble(Module1::toNumber(fGrid->getText(UnitPrice, r)));
            for (int c : {int(ItemNo), int(Description), int(Color), int(Size), int(Unit)})
                target.setText(c, row, fGrid->getText(c, r));
            target.setText(Warehouse, row, QStringLiteral("001"));
            target.setText(Qty, row, quantity);
            // An order ships nothing yet: a quantity of 12 gives Ship 0 and, for order type index
            // 1, a back order of 12, otherwise 0. Documents that ship or receive take the whole
            // quantity as shipped. For other kinds both cells stay untouched.
            if (kind == orderKind) {
                target.setText(Ship, row, QStringLiteral("0"));
                target.setText(BackOrder, row, backOrder ? quantity : QStringLiteral("0"));
            } else if (shipped) {
                target.setText(Ship, row, quantity);
                target.setText(BackOrder, row, QStringLiteral("0"));
            }
            target.setText(UnitPrice, row, amount(unit.toDouble()));
            target.setText(Extended, row, amount(unit.timesQuantity(q)));
            // Copies by column number, so this relies on Tax to SalesFactor standing together in
            // the column enumeration; a column placed between them would be copied too.
            for (int c = Tax; c <= SalesFactor; ++c)
                target.setText(c, row, fGrid->getText(c, r));
            // The document line gets its own mark "Y"; the dialog's "T" is not carried over.
            if (sales())
                target.setText(EditFlag, row, QStringLiteral("Y"));
            target.setText(MinPrice, row, fGrid->getText(MinPrice, r));
            ++row;
        }
    }
    accept();
}

void so_GroupInput::btnCancel_Click() {
    // Nothing has to be undone, since the owner's grid is written in btnOK_Click alone.
    reject();
}
