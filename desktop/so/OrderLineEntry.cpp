/*
 * Carries order lines between the entry boxes and the grid in both directions. An accept checks
 * the boxes, finds or makes a row, writes it and clears the boxes for the next line; a click, an
 * arrow key or a typed line number loads a row back and locks its item number. That lock decides
 * whether the next accept overwrites the row or adds one. The grid's active row and the shared
 * boxes, with their insert mode and loaded values, are the state that the handlers have in common.
 */
#include "desktop/so/OrderLineEntry.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/LineGridOwner.h"
#include "desktop/NumberBoxes.h"
#include "desktop/OverridePassword.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineBoxes.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/grid/SpreadGrid.h"

using namespace solines;

namespace {

constexpr quint32 kInsertBgr = 12648447;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Callers go on only when the answer is Yes, so any other result counts as a refusal.
MsgAnswer ask(const QString& text, MsgIcon icon, QWidget* parent,
              MsgAnswer preselected = MsgAnswer::Yes, const QString& caption = title()) {
    return Dialogs::message(text, caption, icon, MsgButtons::YesNo, preselected, parent);
}

void inform(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Being enabled is not enough here: a box whose focus policy leaves out Tab is passed over when
// the next entry box is chosen.
bool tabStop(const QWidget* w) {
    return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The boxes whose arrow keys step through the lines, by their grid column.
constexpr int kArrowColumns[] = {Description, Order,     Ship,     BackOrder,  UnitPrice,
                                 Taxable,     DcPercent, DcAmount, CommPercent};

}  // namespace

// The boxes, the grid and the kind of document must be set before construction: filters and
// signals are attached here, and the kind decides whether the unit price box takes a cost or an
// amount. The boxes and the item entry are kept as references, so both must outlive this object.
OrderLineEntry::OrderLineEntry(OrderLineBoxes& boxes, OrderItemEntry& items, QObject* parent)
    : QObject(parent), m_boxes(boxes), m_items(items) {
    for (int c : kArrowColumns)
        m_boxes[c]->installEventFilter(this);
    m_boxes.txtLineNo->installEventFilter(this);
    // The quantities, price and discounts take numbers only (the rows apply no sign rule);
    // the accept refuses any other text.
    using desk::NumberFlag;
    using desk::NumberKind;
    // Quantities, price and discounts may be negative; the commission rate below goes without that
    // flag.
    const desk::NumberFlags signedLine = NumberFlag::Negative | NumberFlag::LineEntry;
    for (int c : {Order, Ship, BackOrder})
        desk::markNumberBox(m_boxes[c], NumberKind::Quantity, signedLine);
    desk::markNumberBox(m_boxes[UnitPrice],
                        m_boxes.rules.purchase() ? NumberKind::UnitCost : NumberKind::Amount,
                        signedLine);
    desk::markNumberBox(m_boxes[DcPercent], NumberKind::Rate, signedLine);
    desk::markNumberBox(m_boxes[DcAmount], NumberKind::Amount, signedLine);
    desk::markNumberBox(m_boxes[CommPercent], NumberKind::Rate, NumberFlag::LineEntry);
    connect(m_boxes.grid, &grid::SpreadGrid::keyDown, this,
            [this](int* key, Qt::KeyboardModifiers) { gridKey(key); });
    connect(m_boxes.grid, &grid::SpreadGrid::cellClicked, this,
            [this](int col, int row) { LoadGridRowToEditBoxes(col, row); });
}

// The pointer is kept so that eventFilter can tell the button from the line boxes.
void OrderLineEntry::acceptOnFocus(QWidget* button) {
    m_acceptButton = button;
    button->installEventFilter(this);
}

void OrderLineEntry::connectCommands(QPushButton* const browseItem[2], QPushButton* accept,
                                     QPushButton* remove, QToolButton* ribbon) {
    // The mode is asked at each click, not when connecting, because the same form can change
    // between viewing and entry.
    for (int i = 0; i < 2; ++i)
        connect(browseItem[i], &QPushButton::clicked, this, [this, i] {
            if (m_boxes.mode() != 0)
                m_items.btnbrowseItem_Click(i);
        });
    connect(accept, &QPushButton::clicked, this, &OrderLineEntry::btnOK_Click);
    acceptOnFocus(accept);
    connect(remove, &QPushButton::clicked, this, &OrderLineEntry::btnRemove_Click);
    // The toggled signal carries the new state, and Qt also sends it when code changes the
    // button's checked state.
    connect(ribbon, &QToolButton::toggled, this, &OrderLineEntry::ribbonInsert_Click);
}

bool OrderLineEntry::eventFilter(QObject* watched, QEvent* event) {
    // Tabbing out of the last box accepts the line without a key press on the button. Only the Tab
    // reason counts: a mouse click also gives the button focus and then sends clicked, so
    // accepting on every focus would run the accept twice.
    if (watched == m_acceptButton) {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason)
            btnOK_Click();
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    if (box == m_boxes.txtLineNo) {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
            // A context menu or a switch to another window takes the focus only for a while;
            // treating that as leaving would load or clear a line behind the user's back.
            if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
                txtLineNo_LostFocus();
        } else if (event->type() == QEvent::FocusIn && !box->isReadOnly()) {
            Module1::highlightField(box);
        } else if (event->type() == QEvent::MouseButtonPress && m_boxes.mode() != 0) {
            // Clicking the line number during entry drops the line in the boxes, so that another
            // number can be typed.
            m_boxes.clear();
            Module1::highlightField(box);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Module1::sendTabKey(box);
                return true;
            }
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    // Enter works as Tab and is consumed. In the description box it is left to the other handling
    // of that box.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        k->modifiers() == Qt::NoModifier && box != m_boxes[Description]) {
        Module1::sendTabKey(box);
        return true;
    }
    if (k->key() != Qt::Key_Up && k->key() != Qt::Key_Down && k->key() != Qt::Key_Left &&
        k->key() != Qt::Key_Right)
        return false;
    // The column found here goes along with the key, so that the same field gets the focus in the
    // next line.
    for (int c : kArrowColumns)
        if (m_boxes[c] == box)
            return lineArrowKey(box, k->key(), c);
    return false;
}

// --- accepting ------------------------------------------------------------------------------

bool OrderLineEntry::checksPassed() {
    // The first failed check ends the accept, and its focus call points to the box to correct.
    // Missing or unreadable values are refused before the first question, so that nobody confirms
    // a line that then fails on a bad number.
    QLineEdit* item = m_boxes[ItemNo];
    QLineEdit* description = m_boxes[Description];
    QWidget* form = m_boxes.form;
    // A locked item came from the grid. The duplicate and open-order searches leave such a line
    // out; the duplicate search would otherwise find the line's own row.
    const bool newLine = !m_boxes.itemLocked();
    // An empty line is no error worth a message; the focus just returns to the first box that Tab
    // can reach. A description without an item number is accepted as a line of its own.
    if (item->text().isEmpty() && description->text().isEmpty()) {
        if (tabStop(item))
            item->setFocus();
        else if (tabStop(description))
            description->setFocus();
        else
            OrderLineBoxes::focus(item);
        return false;
    }
    const LineRules& rules = m_boxes.rules;
    QList<QPair<int, QString>> required;
    if (rules.credited())
        required = {{Ship, QStringLiteral("Credit Qty is required!")}};
    else if (rules.kind == LineRules::Kind::DebitMemo)
        required = {{Ship, QStringLiteral("Debit Qty is required!")}};
    else
        required = {{Order, QStringLiteral("Order Qty is required!")}};
    if (rules.shipped())
        required += {{Ship, QStringLiteral("Ship Qty is required!")},
                     {BackOrder, QStringLiteral("Back Order Qty is required!")}};
    for (const auto& [column, text] : required) {
        // Only the presence of a number is tested. Zero passes, and it must, since a stored line
        // is dropped by saving it with zero quantities.
        if (!isNumeric(m_boxes[column]->text())) {
            inform(text, form);
            OrderLineBoxes::focus(m_boxes[column]);
            return false;
        }
    }
    // A line with only a description needs no price.
    if (!item->text().isEmpty() && !isNumeric(m_boxes[UnitPrice]->text())) {
        inform(rules.purchase() ? QStringLiteral("Unit Cost is required!")
                                : QStringLiteral("Unit Price is required!"),
               form);
        OrderLineBoxes::focus(m_boxes[UnitPrice]);
        return false;
    }
    if (!desk::numberBoxesValid(item->parentWidget(), true))
        return false;
    // Ordered 5 and shipped 8 raises the question; equal quantities do not.
    if (rules.shipped() &&
        Module1::controlValue(m_boxes[Order]) < Module1::controlValue(m_boxes[Ship]) &&
        ask(QStringLiteral(
                "Ship Quantity exceeded Order Quantity. Do you want to continue anyway?"),
            MsgIcon::Question, form, MsgAnswer::No) != MsgAnswer::Yes) {
        OrderLineBoxes::focus(m_boxes[Ship]);
        return false;
    }
    if (desk::gAutoEntrySearch && newLine) {
        // The search runs from the bottom and stops at the first match, so one question at most is
        // asked. With the item on rows 2 and 5, the message names row 5.
        for (int r = m_boxes.grid->maxRows(); r >= 1; --r) {
            if (m_boxes.grid->getText(ItemNo, r) != item->text())
                continue;
            if (ask(QStringLiteral("The item has been added to the entry already! Line # : %1 "
                                   "Do you want to add anyway?")
                        .arg(r),
                    MsgIcon::Information, form, MsgAnswer::No) != MsgAnswer::Yes) {
                m_boxes.clear();
                OrderLineBoxes::focus(item);
                return false;
            }
            break;
        }
    }
    // A credit takes back what was sold, a purchase buys: no minimum price, stock or open-order
    // step.
    if (rules.credited() || rules.purchase())
        return true;
    // A line brought back from the grid carries no stock or alert value.
    if (m_boxes[MinPrice]->text().isEmpty() || m_boxes.txtStock->text().isEmpty() ||
        m_boxes.txtAlertMsg->text().isEmpty()) {
        const Recordset rs = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT price8, stock, alertmsg FROM item WHERE uid = ?"),
            {item->text()});
        if (!rs.eof() && rs.hasField(u"price8")) {
            m_boxes[MinPrice]->setText(rs.text(u"price8"));
            m_boxes.txtStock->setText(rs.text(u"stock"));
            m_boxes.txtAlertMsg->setText(rs.text(u"alertmsg"));
        }
    }
    const double minimum = Module1::controlValue(m_boxes[MinPrice]);
    // A minimum of zero means there is none. With a minimum of 10, a price of 9.50 needs the
    // question and then the password, while 10 passes.
    if (minimum > 0 && minimum > Module1::controlValue(m_boxes[UnitPrice])) {
        m_boxes.grid->setFocus();
        if (ask(QStringLiteral("Override password required to sell under the minimum sales "
                               "price ! Do you want to continue ?"),
                MsgIcon::Question, form) != MsgAnswer::Yes) {
            OrderLineBoxes::focus(item);
            return false;
        }
        if (!overridepassword::ask(form, overridepassword::Kind::MinimumPrice))
            return false;
    }
    const bool shipped = rules.shipped();
    // An invoice is held against stock by what it ships, the other documents that get this far by
    // what they order. With 10 in stock, 10 passes and 11 asks; the check applies only where the
    // alert value is exactly 1.
    QLineEdit* alerted = m_boxes[shipped ? Ship : Order];
    if (m_boxes.txtAlertMsg->text() == QLatin1String("1") &&
        Module1::controlValue(alerted) > Module1::toNumber(m_boxes.txtStock->text())) {
        if (ask((shipped ? QStringLiteral("Shipping quantity exceeded stock quantity!")
                         : QStringLiteral("Order quantity exceeded stock quantity!")) +
                    QStringLiteral(" Stock on hand:") + m_boxes.txtStock->text() +
                    QStringLiteral(" Do you want to place an order for this item anyway?"),
                MsgIcon::Question, form) != MsgAnswer::Yes) {
            OrderLineBoxes::focus(alerted);
            return false;
        }
    }
    // This search comes last because it queries the server and may show a long question, which is
    // wasted on a line that an earlier check refuses.
    if (desk::gAutoOrdSearch && newLine && !openOrdersAccepted())
        return false;
    return true;
}

bool OrderLineEntry::openOrdersAccepted() {
    // Looks for the customer's other orders that still wait for this item and asks whether to go
    // on. No such order means true; a failed read or a refusal means false, and a refusal also
    // clears the line.
    const QString row = m_boxes[RowText]->text();
    const QString col = m_boxes[ColText]->text();
    QString sql = QStringLiteral(
        "SELECT so.ordtype, so.invno, so.invdate, sodetail.qord, sodetail.qbord, "
        "sodetail.rowtext, sodetail.coltext FROM sodetail INNER JOIN so ON so.invno = "
        "sodetail.invno WHERE so.payflag < 3 AND so.custno = ? AND so.invno <> ? AND "
        "sodetail.itemno = ?");
    // The order's own lines are not other orders, nor are the lines of the order a document was
    // made from.
    const bool ordered = !m_boxes.rules.billsShipment();
    // The values are bound by position: customer, the document left out, item, and then the row
    // and column when the condition below adds them.
    QVariantList params{m_boxes.owner->customerNo(),
                        m_boxes.rules.madeFromOrder() ? m_boxes.owner->sourceOrderNo()
                                                      : m_boxes.owner->documentNo(),
                        m_boxes[ItemNo]->text()};
    // With a row or column text only the same cell of the item counts, so an open order for
    // another cell raises no question.
    if (!row.isEmpty() || !col.isEmpty()) {
        sql += QStringLiteral(" AND sodetail.rowtext = ? AND sodetail.coltext = ?");
        params << row << col;
    }
    // An order line is open while something remains to ship: 10 ordered and 4 shipped is listed,
    // 10 and 10 is not. Empty quantities count as zero. The message shows the full ordered
    // quantity, 10 in this example, not the 6 that remain.
    sql += QStringLiteral(
        " AND COALESCE(sodetail.qord, 0) - COALESCE(sodetail.qshp, 0) > 0 ORDER BY "
        "sodetail.invno");
    Recordset rs = desk::gServer->Get_sqlResult(sql, params);
    // A failed read has been reported; the line waits rather than pass unseen.
    if (!rs.hasField(u"invno"))
        return false;
    if (rs.eof())
        return true;
    QString entries;
    for (; !rs.eof(); rs.moveNext()) {
        entries += u'(' + rs.text(u"invno") + u',';
        if (!rs.isNull(u"invdate"))
            entries += NumberFormat::formatDate(rs.date(u"invdate"), u"mm/dd/yy");
        const QString r = rs.text(u"rowtext");
        const QString c = rs.text(u"coltext");
        if (!r.isEmpty() || !c.isEmpty())
            entries += QStringLiteral(" ROW:") + r + QStringLiteral(" COL:") + c;
        // Order type 0 shows the ordered quantity and other types the back-ordered one; on an
        // invoice the ordered quantity is shown for both.
        if (!ordered || rs.toInt(u"ordtype") == 0)
            entries += QStringLiteral(", Qty :") + numberText(rs.toDouble(u"qord"));
        else
            entries += QStringLiteral(", BK Qty :") + numberText(rs.toDouble(u"qbord"));
        entries += QStringLiteral(") ");
    }
    if (ask(QStringLiteral("Do you want to proceed orders for this item ? This item has open "
                           "orders as following : ") +
                entries,
            MsgIcon::Question, m_boxes.form) != MsgAnswer::Yes) {
        OrderLineBoxes::focus(m_boxes[ItemNo]);
        m_boxes.clear();
        return false;
    }
    return true;
}

void OrderLineEntry::btnOK_Click() {
    // The order of steps matters. placeLine must come before writeRow, as it creates the row to
    // write, and the lock and the item number must be read before clear, which unlocks and empties
    // the box.
    if (m_boxes.mode() == 0 || !desk::gServer)
        return;
    if (!checksPassed())
        return;
    const bool newLine = !m_boxes.itemLocked();
    const int row = placeLine();
    writeRow(row);
    QString prefix;
    const QString item = m_boxes[ItemNo]->text();
    // The next item starts with the text up to the first dash: after AB-100-2 the box is filled
    // with "AB-". Changed lines give no prefix.
    if (desk::gAutoDash && newLine && item.contains(u'-'))
        prefix = item.left(item.indexOf(u'-') + 1);
    // Scrolls so that the active row stays in view with eight rows above it: active row 12 puts
    // row 4 on top.
    if (newLine && m_boxes.grid->activeRow() > 8)
        m_boxes.grid->setTopRow(m_boxes.grid->activeRow() - 8);
    m_boxes.clear();
    focusNewLine(prefix);
}

int OrderLineEntry::placeLine() {
    grid::SpreadGrid& g = *m_boxes.grid;
    // An empty grid has no active row to insert before or append after, so its first row is made
    // directly.
    if (g.maxRows() == 0) {
        g.setMaxRows(1);
        g.setActiveCell(1, 1);
        return 1;
    }
    const int active = g.activeRow();
    // No line is inserted before a row of type "m" or "mp"; with insert mode ended, a new line
    // falls through to the append below.
    if (m_boxes.insertMode && active > 0) {
        const QString kind = g.getText(ItemType, active);
        if (kind == QLatin1String("m") || kind == QLatin1String("mp"))
            m_boxes.insertMode = false;
    }
    // A line brought back returns to the row it was loaded from, whose number the load left in the
    // line number box. The grid keeps its size and active row.
    if (m_boxes.itemLocked())
        return m_boxes.txtLineNo->text().toInt();
    if (m_boxes.insertMode && active > 0) {
        // The new row takes the active row's number and pushes the old one down. Inserting at 3
        // moves the old line to 4 and makes 4 active, so the next insertion lands after this one
        // and a run of lines keeps the order it was typed in.
        m_boxes.owner->insertRow(active);
        g.setActiveCell(1, active + 1);
        return active;
    }
    const int row = g.maxRows() + 1;
    g.setMaxRows(row);
    g.setActiveCell(1, row);
    return row;
}

void OrderLineEntry::writeRow(int row) {
    // A zero discount or commission is stored as empty text, the same as one that was never
    // entered.
    for (int c : {DcPercent, DcAmount, CommPercent})
        if (!m_boxes[c]->text().isEmpty() && Module1::controlValue(m_boxes[c]) == 0)
            m_boxes[c]->clear();
    grid::SpreadGrid& g = *m_boxes.grid;
    // Warehouse and Extended are left out because they are set below: one is a constant, the other
    // is worked out again from price and quantity, whatever their boxes hold.
    for (int c = ItemNo; c <= SalesFactor; ++c)
        if (c != Warehouse && c != Extended)
            g.setText(c, row, m_boxes[c]->text());
    g.setText(Warehouse, row, QStringLiteral("001"));
    // The amount follows the quantity the document bills, so an order of type "Back Order"
    // multiplies the price by BackOrder, not Order.
    const double quantity = Module1::controlValue(m_boxes.billedQuantity());
    if (m_boxes.rules.purchase()) {
        g.setText(Extended, row,
                  Module1::formatUnitCost(Module1::controlValue(m_boxes[UnitPrice]) * quantity));
        g.setText(EditFlag, row, m_boxes.mode() == 2 ? QStringLiteral("Y") : QString());
        return;
    }
    // The sales amount is worked out in Money and then formatted: 2.50 times 4 is stored as
    // "10.00". Purchase lines have returned by now, with a cost format of their own.
    g.setText(
        Extended, row,
        NumberFormat::format(
            Money::fromDouble(Module1::controlValue(m_boxes[UnitPrice])).timesQuantity(quantity),
            u"###,###.00"));
    g.setText(EditFlag, row, m_boxes.mode() == 2 ? QStringLiteral("Y") : QString());
    // MinPrice lies beyond SalesFactor, where the copying loop ends, and only sales lines carry
    // it.
    g.setText(MinPrice, row, m_boxes[MinPrice]->text());
}

// Must run after clear, which would wipe the prefix. The cursor is put behind the prefix so that
// typing continues the number.
void OrderLineEntry::focusNewLine(const QString& prefix) {
    QLineEdit* item = m_boxes[ItemNo];
    QLineEdit* description = m_boxes[Description];
    if (tabStop(item)) {
        item->setFocus();
        if (!prefix.isEmpty()) {
            item->setText(prefix);
            item->setCursorPosition(int(prefix.size()));
        }
    } else if (tabStop(description)) {
        description->setFocus();
    } else {
        OrderLineBoxes::focus(item);
    }
}

// --- bringing a line back -----------------------------------------------------------------------

void OrderLineEntry::LoadGridRowToEditBoxes(int col, int row) {
    // Rows and columns count from 1; anything lower loads nothing and leaves the boxes alone.
    if (col <= 0 || row <= 0)
        return;
    grid::SpreadGrid& g = *m_boxes.grid;
    try {
        if (row > g.maxRows())
            return;
        // The row is made active first, since Remove, insertion and the arrow keys all start from
        // the active row. Its number in the line box is what placeLine uses later to write the
        // line back.
        g.setActiveCell(col, row);
        m_boxes.txtLineNo->setText(QString::number(row));
        for (int c = ItemNo; c <= SalesFactor; ++c)
            m_boxes[c]->setText(g.getText(c, row));
        const LineRules& rules = m_boxes.rules;
        const bool purchase = rules.purchase();
        if (!purchase)
            m_boxes[MinPrice]->setText(g.getText(MinPrice, row));
        // Left filled, these would hold the stock of the item edited before; empty, they make
        // checksPassed read them for this one.
        for (QLineEdit* b : {m_boxes.txtStock, m_boxes.txtAlertMsg})
            if (b)
                b->clear();
        // The copy is what lineArrowKey compares with to tell whether the line was changed.
        for (int c = ItemNo; c <= CommPercent; ++c)
            m_boxes.held[c] = g.getText(c, row);
        // From here on the accept treats the boxes as an existing line.
        m_boxes.lockItem(true);
        m_boxes.showCellBoxes();
        const int mode = m_boxes.mode();
        QList<int> editable{Description, UnitPrice, Taxable, DcAmount, DcPercent, CommPercent};
        editable << (rules.billsShipment() ? Ship : Order);
        if (purchase) {
            loadPurchaseBoxes(mode);
        } else if (mode != 0) {
            m_boxes.txtLineNo->setEnabled(false);
            OrderLineBoxes::paint(m_boxes.txtLineNo, true);
            for (int c : editable) {
                m_boxes[c]->setEnabled(true);
                OrderLineBoxes::paint(m_boxes[c], false);
            }
            // The back order opens only when editing a document of type "Back Order".
            if (!rules.billsShipment() && mode == 2 && m_boxes.backOrder()) {
                m_boxes[BackOrder]->setEnabled(true);
                OrderLineBoxes::paint(m_boxes[BackOrder], false);
            }
            if (rules.shipped()) {
                // Order and BackOrder are not in the list above for an invoice, so their state is
                // settled here by whether it still follows its order.
                const bool fixed = m_boxes.quantitiesFixed();
                for (int c : {Order, BackOrder}) {
                    m_boxes[c]->setEnabled(!fixed);
                    OrderLineBoxes::paint(m_boxes[c], fixed);
                }
            }
        } else {
            m_boxes.txtLineNo->setEnabled(false);
            if (rules.billsShipment())
                editable << Order;
            for (int c : editable) {
                m_boxes[c]->setEnabled(false);
                OrderLineBoxes::paint(m_boxes[c], true);
            }
            m_boxes[BackOrder]->setEnabled(false);
        }
        // The shipment is typed on an invoice and credit memo, and the purchase documents' where
        // their rules enabled it.
        const bool shipTyped = rules.billsShipment() || purchase;
        // The focus goes to the box of the clicked column. If that box is closed, or the column
        // has no entry of its own, the grid takes it, so that the arrow keys go on moving through
        // the rows.
        switch (col) {
            case Ship:
                if (!shipTyped || !OrderLineBoxes::focus(m_boxes[Ship]))
                    g.setFocus();
                break;
            case ItemNo:
            case Unit:
            case Extended:
                g.setFocus();
                break;
            case Description:
            case Order:
            case BackOrder:
            case UnitPrice:
            case Taxable:
            case DcPercent:
            case DcAmount:
            case CommPercent:
                if (!OrderLineBoxes::focus(m_boxes[col]))
                    g.setFocus();
                break;
            default:
                break;
        }
        m_items.refreshItemPopups();
    } catch (const std::exception& e) {
        // A failure halfway could leave a mix of two lines in the boxes, so they are emptied
        // before the next entry.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        m_boxes.clear();
        OrderLineBoxes::focus(m_boxes[ItemNo]);
    }
}

void OrderLineEntry::loadPurchaseBoxes(int mode) {
    using Kind = LineRules::Kind;
    const LineRules& rules = m_boxes.rules;
    auto editable = [this](int c, bool on) {
        m_boxes[c]->setEnabled(on);
        OrderLineBoxes::paint(m_boxes[c], !on);
    };
    // A loaded line keeps its number fixed, because the accept uses that number as the row to
    // write.
    m_boxes.txtLineNo->setEnabled(false);
    OrderLineBoxes::paint(m_boxes.txtLineNo, true);
    const bool entry = mode != 0;
    for (int c : {Description, UnitPrice})
        editable(c, entry);
    if (rules.kind == Kind::PurchaseOrder) {
        editable(Order, entry);
        // When adding, or when the order type is not "Back Order", BackOrder keeps the state it
        // had.
        if (!entry)
            editable(BackOrder, false);
        else if (mode == 2 && m_boxes.backOrder())
            editable(BackOrder, true);
    } else if (rules.kind == Kind::Receipt) {
        editable(Order, entry && rules.linked());
        editable(BackOrder, entry && rules.linked());
        editable(Ship, entry);
    } else {
        editable(Ship, entry);
        if (!entry)
            editable(Order, false);
    }
}

// --- keys -------------------------------------------------------------------------------------

bool OrderLineEntry::lineArrowKey(QLineEdit* box, int key, int col) {
    grid::SpreadGrid& g = *m_boxes.grid;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (m_boxes.itemLocked()) {
            // The leave handler may record the box as loaded (a new shipment); the line was
            // changed against the value it had before.
            const QString loaded = m_boxes.held[col];
            // The focus has not left the box yet, so its leave handling is run by hand; the
            // comparison below then sees the text as that handling left it.
            m_items.boxLeft(box);
            if (m_boxes.mode() != 0 && (box == m_boxes[Description] || !box->text().isEmpty())) {
                // A changed line is accepted like a press of the button, while an unchanged one is
                // only cleared, which spares its checks and questions.
                if (box->text() != loaded) {
                    btnOK_Click();
                } else {
                    m_boxes.clear();
                    OrderLineBoxes::focus(m_boxes[ItemNo]);
                }
            }
        }
        const int active = g.activeRow();
        const int next = key == Qt::Key_Down ? active + 1 : active - 1;
        if (next >= 1 && next <= g.maxRows() && active >= 1) {
            // Keeps the target within the first ten rows shown: row 12 puts row 3 on top, and up
            // to row 10 the grid starts at 1. Past either end no row is loaded, but the key is
            // still consumed.
            g.setTopRow(next > 10 ? next - 9 : 1);
            LoadGridRowToEditBoxes(col, next);
        }
        return true;
    }
    // Left and Right belong to the text until the cursor reaches its edge. In "125" Right leaves
    // the box only behind the 5 and Left only before the 1; with text selected, both stay in the
    // box.
    if (box->hasSelectedText())
        return false;
    const bool left = key == Qt::Key_Left;
    if (left ? box->cursorPosition() != 0 : box->cursorPosition() != box->text().size())
        return false;
    if (!left && box == m_boxes[CommPercent])
        return false;
    if (g.activeRow() >= 1)
        LoadGridRowToEditBoxes(col, g.activeRow());
    // Loading may have moved the focus to the grid, so the Tab is sent to whichever widget has it
    // now, not to the box the key came from.
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent tab(QEvent::KeyPress, left ? Qt::Key_Backtab : Qt::Key_Tab,
                      left ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(now, &tab);
    }
    return true;
}

void OrderLineEntry::gridKey(int* key) {
    grid::SpreadGrid& g = *m_boxes.grid;
    const int k = *key;
    *key = 0;  // the grid is never edited in place
    if (k != Qt::Key_Up && k != Qt::Key_Down)
        return;
    const int active = g.activeRow();
    const int next = k == Qt::Key_Down ? active + 1 : active - 1;
    // Stepping past the first or last row leaves the grid for an empty line with the focus in the
    // item box.
    if (next < 1 || next > g.maxRows()) {
        m_boxes.clear();
        OrderLineBoxes::focus(m_boxes[ItemNo]);
        return;
    }
    // The load refuses column 0, so a grid without an active column uses the first one.
    LoadGridRowToEditBoxes(qMax(1, g.activeCol()), next);
}

void OrderLineEntry::txtLineNo_LostFocus() {
    const QString text = m_boxes.txtLineNo->text().trimmed();
    bool ok = false;
    const int row = text.toInt(&ok);
    // Leaving the box empty must not touch the boxes, as a new line may be in progress. With five
    // rows, 3 loads a line, while 0, 9 or letters clear the boxes.
    if (text.isEmpty())
        return;
    if (ok && row >= 1 && row <= m_boxes.grid->maxRows())
        LoadGridRowToEditBoxes(1, row);
    else
        m_boxes.clear();
}

// --- removing and inserting ---------------------------------------------------------------------

void OrderLineEntry::btnRemove_Click() {
    const int mode = m_boxes.mode();
    if (mode == 0)
        return;
    grid::SpreadGrid& g = *m_boxes.grid;
    QWidget* form = m_boxes.form;
    try {
        const LineRules& rules = m_boxes.rules;
        // The invoice, the credit memo and the debit memo drop a stored line by its zero
        // quantities; the orders refuse Remove once a line has shipped.
        const bool zeroed = rules.billsShipment() || rules.kind == LineRules::Kind::DebitMemo;
        // A shipped quantity on one row blocks Remove for the whole document, not just for that
        // row.
        if (mode == 2 && !zeroed) {
            for (int r = 1; r <= g.maxRows(); ++r) {
                if (Module1::toNumber(g.getText(Ship, r)) > 0) {
                    inform(QStringLiteral("Order with a shipping history can't be deleted! If you "
                                          "want to cancel this line ,change back order quantity "
                                          "to zero!"),
                           form);
                    return;
                }
            }
        }
        const int active = g.activeRow();
        if (active >= 1 && active <= g.maxRows()) {
            Dialogs::beep();
            const QString document = rules.documentName();
            // A row with an AutoNum value counts as stored. Rows added during this edit have none
            // and can be deleted outright.
            if (mode == 2 && !g.getText(AutoNum, active).isEmpty()) {
                inform(zeroed ? QStringLiteral(
                                    "Cannot delete saved items in the Edit Mode! To delete the "
                                    "line, you need to enter 0 (zero) in the order,ship and back "
                                    "order field. System will delete the items with zero quantity "
                                    "when you save this ") +
                                    document + u'.'
                       : m_boxes.backOrder()
                           ? QStringLiteral(
                                 "Cannot delete saved items in the Edit Mode! To delete the "
                                 "line, you need to enter 0 (zero) in the Order field and Bk Ord "
                                 "(Back Order) field. System will delete the items with zero "
                                 "quantity when you save this ") +
                                 document + QStringLiteral(".")
                           : QStringLiteral(
                                 "Cannot delete saved items in the Edit Mode! To delete the "
                                 "line, you need to enter 0 (zero) in the Order field. System "
                                 "will delete the items with zero quantity when you save this ") +
                                 document + QStringLiteral("."),
                       form);
                return;
            }
            if (ask(QStringLiteral("Delete Current Row : %1 ?").arg(active), MsgIcon::Question,
                    form, MsgAnswer::No, QStringLiteral("Confirm Delete")) == MsgAnswer::Yes)
                g.deleteActiveRow();
            // Deleting the last row can leave the active row past the end, so the cell is set only
            // when that row still exists.
            if (g.activeRow() >= 1 && g.activeRow() <= g.maxRows())
                g.setActiveCell(1, g.activeRow());
        }
        // The boxes may still hold the deleted line with its old row number, and accepting that
        // would overwrite whichever row moved up.
        m_boxes.clear();
        OrderLineBoxes::focus(m_boxes[ItemNo]);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void OrderLineEntry::ribbonInsert_Click(bool pressed) {
    // placeLine reads this at the next accept; lines already in the grid stay where they are.
    m_boxes.insertMode = pressed;
    QToolButton* t = m_boxes.ribbonInsert;
    QPalette p = t->palette();
    p.setColor(QPalette::Button, pressed ? Focus::fromBgr(kInsertBgr)
                                         : QApplication::palette().color(QPalette::Button));
    t->setPalette(p);
    t->setAutoFillBackground(pressed);
}
