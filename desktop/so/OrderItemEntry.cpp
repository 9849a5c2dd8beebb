/*
 * Runs the boxes in which one document line is typed, turning focus changes, clicks and keys into
 * item lookups, completion and repricing. Leaving the item number fetches the item and then either
 * fills the boxes or hands over to a group or matrix input dialog. Leaving a quantity box
 * afterwards prices the line, and leaving the unit price recomputes the extended amount. The steps
 * share their state through m_boxes: lookedUp stops a second lookup of the same entry, remembered
 * is the number that browsing continues from, and held keeps values to compare with later. The
 * rules in m_boxes decide at each step whether the line is handled as a sale, a purchase, a credit
 * or a debit memo.
 */
#include "desktop/so/OrderItemEntry.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <memory>
#include <optional>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/LineGridOwner.h"
#include "desktop/LookupPick.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/Screens.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/so/OrderLineBoxes.h"
#include "desktop/so/OrderLineInput.h"
#include "desktop/sy/mm_BarcodeScan.h"
#include "server/Finders.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

using namespace solines;

namespace {

constexpr int kImeKey = 229;
constexpr int kWideDescription = 4605;  // twips while the description is typed

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

QString amountOf(double value) {
    return Module1::formatAmount(value);
}

}  // namespace

OrderItemEntry::OrderItemEntry(OrderLineBoxes& boxes, QObject* parent)
    : QObject(parent), m_boxes(boxes) {
    for (int c : {ItemNo, Description, Order, BackOrder, UnitPrice, Taxable, DcPercent, DcAmount,
                  CommPercent, Ship})
        m_boxes[c]->installEventFilter(this);
    // Measured before the box is first widened, because setDescriptionWide goes back to this
    // width.
    m_descriptionWidth = m_boxes[Description]->width();
    // Typed in capitals, the caret kept.
    for (int c : {ItemNo, Warehouse, Taxable}) {
        QLineEdit* b = m_boxes[c];
        // textEdited is emitted for the user's typing and not for setText, so replacing the text
        // here does not call the handler again. setText moves the caret to the end, which would
        // make typing in the middle of a number jump without the restore below.
        connect(b, &QLineEdit::textEdited, b, [b](const QString& text) {
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            const int caret = b->cursorPosition();
            b->setText(upper);
            b->setCursorPosition(caret);
        });
    }
    if (desk::gServer)
        itemseek::warm(*desk::gServer);
}

// --- events -----------------------------------------------------------------------------------

bool OrderItemEntry::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event, which is done just for the keys handled completely here.
    // Focus changes, clicks and key releases go on to the box after the work is done, since the
    // line edit needs them for its own caret and selection.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    const bool entry = m_boxes.mode() != 0;
    switch (event->type()) {
        case QEvent::FocusIn:
            if (box == m_boxes[ItemNo]) {
                // Coming back to the item box allows a new lookup when it is left again, even if
                // the number has not changed.
                m_boxes.lookedUp = false;
                if (!m_boxes.itemLocked())
                    Module1::highlightField(box);
            } else {
                if (box->isEnabled())
                    Module1::highlightField(box);
                if (box == m_boxes[Description] && m_boxes.rules.kind != LineRules::Kind::DebitMemo)
                    setDescriptionWide(true);
                // txtUnit_LostFocus compares against this text to tell a price changed by hand
                // from a mere pass through the box.
                if (box == m_boxes[UnitPrice])
                    m_boxes.unitOnFocus = box->text();
            }
            break;
        case QEvent::FocusOut:
            // A window opening over the form (a question, a lookup) is no leave.
            if (const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
                r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason)
                break;
            if (box == m_boxes[ItemNo]) {
                // While a search is open the leave is ignored, so neither the lookup nor its
                // messages start underneath it.
                if (!desk::gSearchOpen)
                    lookUpLineItem();
            } else {
                boxLeft(box);
            }
            break;
        case QEvent::MouseButtonPress:
            // A click in the item box starts a new line, also over a line brought back.
            if (box == m_boxes[ItemNo]) {
                m_boxes.clear();
                m_boxes.lookedUp = false;
            }
            break;
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            if (box == m_boxes[ItemNo] || box == m_boxes[Description]) {
                // F2 opens the lookup from either box, but only while the form is in an entry
                // mode; otherwise the key goes on to the line edit.
                if (k->key() == Qt::Key_F2 && entry) {
                    btnbrowseItem_Click(box == m_boxes[ItemNo] ? 0 : 1);
                    return true;
                }
                if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                    k->modifiers() == Qt::NoModifier) {
                    // Return acts as a Tab, so the line is looked up and priced by the leave
                    // handlers and needs no path of its own.
                    Module1::sendTabKey(box);
                    return true;
                }
            }
            if (box == m_boxes[ItemNo] && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
                browseItem(k->key() == Qt::Key_Up);
                return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            // Completion runs on the release because the filter sees a key press before the box
            // does; by the release the typed character is already in the text and the caret stands
            // behind it.
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool erase = key == Qt::Key_Delete || key == Qt::Key_Backspace;
            const quint32 native = static_cast<QKeyEvent*>(event)->nativeVirtualKey();
            // An input method is still composing at this point, and replacing the text would
            // disturb the composition.
            if (native == kImeKey)
                break;
            if (box == m_boxes[ItemNo]) {
                // Erasing must not complete the text, or the part just deleted would come straight
                // back. It does reopen the lookup, since the number is no longer the one that was
                // looked up.
                if (erase) {
                    m_boxes.lookedUp = false;
                } else if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter &&
                           key != Qt::Key_Up && key != Qt::Key_Down && desk::gAutoItemSearch) {
                    itemNoTypeAhead();
                    // Taken after the completion, so Up and Down step on from the completed number
                    // and not from the few characters typed.
                    m_boxes.remembered = box->text();
                }
            } else if (box == m_boxes[Description] && desk::gAutoDescSearch) {
                if (erase) {
                    // The number belonged to the description before the erasure, so it goes rather
                    // than staying beside a text it may not match.
                    m_boxes[ItemNo]->clear();
                    m_boxes.lookedUp = false;
                } else if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab &&
                           key != Qt::Key_Backtab) {
                    descTypeAhead();
                }
            }
            break;
        }
        default:
            break;
    }
    return false;
}

// Sends the leave of a box to its handler. The discount and commission boxes go to the
// discountLeft callback when one is set; without it they fall through to the last branch, like a
// box with no handler, and merely lose their highlight.
void OrderItemEntry::boxLeft(QLineEdit* box) {
    if (box == m_boxes[Description])
        txtDescription_LostFocus();
    else if (box == m_boxes[Order])
        txtOrder_LostFocus();
    else if (box == m_boxes[Ship])
        txtShip_LostFocus();
    else if (box == m_boxes[BackOrder])
        txtBkOrd_LostFocus();
    else if (box == m_boxes[UnitPrice])
        txtUnit_LostFocus();
    else if (box == m_boxes[Taxable])
        txtTax_LostFocus();
    else if (m_boxes.discountLeft &&
             (box == m_boxes[DcAmount] || box == m_boxes[DcPercent] || box == m_boxes[CommPercent]))
        m_boxes.discountLeft(box);
    else if (box->isEnabled())
        Module1::unhighlightField(box);
}

// --- type-ahead and browsing ------------------------------------------------------------------

void OrderItemEntry::itemNoTypeAhead() {
    QLineEdit* box = m_boxes[ItemNo];
    const int p = box->cursorPosition();
    if (p == 0)
        return;
    const QString text = box->text();
    if (const std::optional<itemseek::Entry> found =
            desk::gServer ? itemseek::firstByNumber(*desk::gServer, text) : std::nullopt) {
        const QString uid = found->uid;
        // The match counts only if it agrees with the text up to the caret; what stands behind the
        // caret may be left from an earlier completion.
        if (uid.left(p) == text.left(p)) {
            box->setText(uid);
            // The selection runs backwards from the end, which leaves the caret where the user was
            // typing. With "AB" typed and "ABC-100" found, it starts at 7 with length -5, so
            // "C-100" is selected, the caret stays at 2 and the next key replaces the offered
            // part.
            box->setSelection(uid.size(), p - int(uid.size()));
            return;
        }
    }
    // A number prefix offered from the last line gives way to a first key that continues no
    // item number.
    if (text.size() > 1 && text.at(text.size() - 2) == u'-') {
        // With "AB-" offered and 7 typed, the text "AB-7" that matches no item becomes "7", and
        // the user goes on from there as if the box had been empty.
        box->setText(text.right(1));
        box->setCursorPosition(1);
    }
}

void OrderItemEntry::descTypeAhead() {
    // Completes a description as itemNoTypeAhead does a number, but ignores case and takes over
    // the stored spelling: "wid" can become "Widget" with "get" selected. The item number is kept
    // in step, filled on a match and cleared on a miss, so that leaving the description does not
    // look up an item from an earlier text.
    QLineEdit* box = m_boxes[Description];
    const int p = box->cursorPosition();
    if (p == 0)
        return;
    const QString text = box->text();
    const std::optional<itemseek::Entry> found =
        desk::gServer ? itemseek::firstByName(*desk::gServer, text) : std::nullopt;
    if (!found) {
        m_boxes[ItemNo]->clear();
        return;
    }
    const itemseek::Entry& e = *found;
    if (e.uname.left(p).compare(text.left(p), Qt::CaseInsensitive) != 0) {
        m_boxes[ItemNo]->clear();
        return;
    }
    m_boxes[ItemNo]->setText(e.uid);
    box->setText(e.uname);
    box->setSelection(int(e.uname.size()), p - int(e.uname.size()));
}

void OrderItemEntry::browseItem(bool up) {
    QLineEdit* box = m_boxes[ItemNo];
    // With nothing remembered, browsing starts from the text in the box. A box emptied since then
    // ends the run instead: the remembered number is dropped and the key does nothing more.
    if (m_boxes.remembered.isEmpty()) {
        if (box->text().isEmpty())
            return;
        m_boxes.remembered = box->text();
    } else if (box->text().isEmpty()) {
        m_boxes.remembered.clear();
        return;
    }
    // The step starts from the remembered number, so an edit made in the box since then is undone
    // first.
    if (box->text() != m_boxes.remembered)
        box->setText(m_boxes.remembered);
    const std::optional<itemseek::Entry> found =
        desk::gServer ? itemseek::step(*desk::gServer, box->text(), up) : std::nullopt;
    if (found) {
        box->setText(found->uid);
        m_boxes[Description]->setText(found->uname);
        m_boxes.remembered = found->uid;
    } else {
        // When there is no further item the number stays in the box, but its description goes and
        // the memory is reset, so the next key starts again from the box's text.
        m_boxes[Description]->clear();
        m_boxes.remembered.clear();
    }
    box->selectAll();
}

// --- the item lookup --------------------------------------------------------------------------

void OrderItemEntry::lookUpLineItem() {
    QLineEdit* box = m_boxes[ItemNo];
    // A locked item belongs to a line brought back for changing, whose price and quantities must
    // not be overwritten by a fresh fill.
    if (m_boxes.itemLocked())
        return;
    Module1::unhighlightField(box);
    const QString typed = box->text();
    if (typed.isEmpty()) {
        m_boxes.lookedUp = false;
        return;
    }
    if (m_boxes.lookedUp || !desk::gServer)
        return;
    m_boxes.remembered = typed;
    // Set before the query so that leaving the description meanwhile does not start the same
    // lookup. A declined discontinued item, the not-found message and an exception set it back to
    // false, which lets the user try again.
    m_boxes.lookedUp = true;
    try {
        const Recordset rs = desk::gServer->Get_A_Item(
            typed, m_boxes[RowText]->text(), m_boxes[ColText]->text(), desk::gAutoUpcSearch);
        const bool found = !rs.eof() && rs.hasField(u"uid");
        // The default answer is No, so a hasty Return does not order a discontinued item. Anything
        // but Yes puts the focus back with the typed number still in the box and the other boxes
        // untouched.
        if (found && rs.toInt(u"discont") == 1 && m_boxes.rules.asksDiscontinued()) {
            const QString question =
                QStringLiteral("The Selected item is discontinued!") +
                QStringLiteral(" Stock on hand:") + numberText(rs.toDouble(u"stock")) +
                QStringLiteral(" Do you want to place an order for this item anyway?");
            if (Dialogs::message(question, title(), MsgIcon::Question, MsgButtons::YesNo,
                                 MsgAnswer::No, m_boxes.form) != MsgAnswer::Yes) {
                m_boxes.lookedUp = false;
                box->setFocus();
                return;
            }
        }
        if (!found) {
            // With automatic popups on, an unknown number opens the lookup dialog in place of the
            // message; that dialog then decides what becomes of the line.
            if (desk::gAutoItemPopup) {
                btnbrowseItem_Click(0);
                return;
            }
            Dialogs::message(
                QStringLiteral("Item No : ' ") + typed + QStringLiteral(" ' not found !"), title(),
                MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, m_boxes.form);
            if (m_boxes.showLinePage)
                m_boxes.showLinePage();
            box->clear();
            m_boxes.clear();
            OrderLineBoxes::focus(box);
            m_boxes.lookedUp = false;
            return;
        }
        // The search may have matched on something other than the item number, such as a UPC. The
        // record's own number replaces the typed text because the popups, the costs and the prices
        // are later fetched with what the box holds.
        box->setText(rs.text(u"uid"));
        const int type = rs.toInt(u"itemtype");
        const bool matrix = type >= 2 && type <= 4;
        const bool blankStyle = rs.text(u"style").trimmed().isEmpty();
        const sosetup::ItemInputOptions& o = m_setup.options;
        // The group input is tested first, so it wins over the matrix input. Type 3 goes to the
        // group input with matrixByGroupInput and to the matrix input without it. Type 1 without
        // groupItemByGroupInput is filled as a plain line, and so is an item of another type whose
        // style is blank, since the group input is opened by style.
        if ((o.groupMemberByGroupInput && !(type >= 1 && type <= 4) && !blankStyle) ||
            (o.matrixByGroupInput && matrix) || (o.groupItemByGroupInput && type == 1))
            routeToInput(m_boxes.rules.groupInput(), rs, false);
        else if (matrix)
            routeToInput(m_boxes.rules.matrixInput(), rs, true);
        else
            fillPlainLine(rs);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        m_boxes.lookedUp = false;
    }
}

void OrderItemEntry::routeToInput(const QString& name, const Recordset& cells, bool matrix) {
    QLineEdit* box = m_boxes[ItemNo];
    const bool insert = m_boxes.ribbonInsert && m_boxes.ribbonInsert->isChecked();
    const QString customer = m_boxes.owner->customerNo();
    const QString priceGroup = m_boxes.owner->priceGroup();
    // The unique_ptr deletes the screen on every way out, so none pile up under the form; Qt takes
    // a deleted child off its parent's list.
    std::unique_ptr<QWidget> screen(desk::makeScreen(name, m_boxes.form));
    auto* input = dynamic_cast<OrderLineInput*>(screen.get());
    auto* dialog = qobject_cast<QDialog*>(screen.get());
    // The screen has to be both an OrderLineInput, to take the item, and a QDialog, to be run. If
    // either cast fails, the item box is emptied and the user can enter another item.
    if (!input || !dialog) {
        Dialogs::message(name + QStringLiteral(": not built yet."), title(), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, m_boxes.form);
        box->clear();
        m_boxes.lookedUp = false;
        OrderLineBoxes::focus(box);
        return;
    }
    if (matrix) {
        const QWidget* f = m_boxes.form;
        // Places the dialog 100 twips to the right of the form's corner and 1200 below it; the
        // form's position is in pixels and is converted before the offset is added.
        input->setformXY(WindowPlacement::twips(f->x()) + 100,
                         WindowPlacement::twips(f->y()) + 1200);
        input->setCustomerInfo(customer, priceGroup,
                               m_boxes.creditLimit ? m_boxes.creditLimit() : Money());
        input->setItemRecord(cells, insert);
        // The popups read the item number from the box, so they have to be refreshed before it is
        // cleared.
        refreshItemPopups();
        input->setowner(m_boxes.owner);
        box->clear();
    } else {
        input->setGroupName(cells.text(u"style"), customer, priceGroup, insert,
                            m_setup.options.groupPriceToAllMembers);
        input->setGridWidth(m_setup.groupWidths);
        // The debit memo's popups follow the lines the group input writes.
        if (m_boxes.rules.kind != LineRules::Kind::DebitMemo)
            refreshItemPopups();
        input->setowner(m_boxes.owner);
        // The number is handed over before the box is emptied. The box is empty while the dialog
        // runs because the input writes its lines through the owner and not through these boxes.
        input->ms_setItem(box->text());
        box->clear();
    }
    Dialogs::execDialog(*dialog);
    m_boxes.lookedUp = false;
    OrderLineBoxes::focus(box);
}

void OrderItemEntry::fillPlainLine(const Recordset& item) {
    if (m_boxes.rules.purchase()) {
        fillCostLine(item);
        return;
    }
    refreshItemPopups();
    m_boxes[Description]->setText(item.text(u"uname"));
    m_boxes[Order]->setText(QStringLiteral("1"));
    // An invoice ships what is ordered; an order ships nothing yet.
    const bool ordered = !m_boxes.rules.billsShipment();
    m_boxes[Ship]->setText(ordered ? QStringLiteral("0") : QStringLiteral("1"));
    m_boxes[BackOrder]->setText(ordered && m_boxes.backOrder() ? QStringLiteral("1")
                                                               : QStringLiteral("0"));
    const QString row = item.text(u"itemrow");
    const QString col = item.text(u"itemcol");
    m_boxes[RowText]->setText(row.isEmpty() && col.isEmpty() ? QString() : row);
    m_boxes[ColText]->setText(row.isEmpty() && col.isEmpty() ? QString() : col);
    m_boxes.showCellBoxes();
    m_boxes[Unit]->setText(item.text(u"um"));
    // The quantity starts at 1, so the unit price is also the extended price and one text serves
    // for both. An item without a price starts at 0.
    const QString price = amountOf(item.isNull(u"price") ? 0.0 : item.toDouble(u"price"));
    m_boxes[UnitPrice]->setText(price);
    m_boxes[Extended]->setText(price);
    // Item type 6 gives a line of kind "ni", which the order's totals leave out; other types give
    // "nm", which they count.
    m_boxes[ItemType]->setText(item.toInt(u"itemtype") == 6 ? QStringLiteral("ni")
                                                            : QStringLiteral("nm"));
    m_boxes[Warehouse]->setText(QStringLiteral("001"));
    m_boxes[Taxable]->setText(item.toInt(u"taxable") == 1 ? QStringLiteral("Y")
                                                          : QStringLiteral("N"));
    m_boxes[SubjectToCommission]->setText(item.toInt(u"commission") == 1 ? QStringLiteral("Y")
                                                                         : QStringLiteral("N"));
    m_boxes[SalesFactor]->setText(QStringLiteral("1"));
    m_boxes[MinPrice]->setText(item.text(u"price8"));
    if (m_boxes.txtAlertMsg)
        m_boxes.txtAlertMsg->setText(item.text(u"alertmsg"));
    if (m_boxes.txtStock)
        m_boxes.txtStock->setText(item.text(u"stock"));
    m_boxes.held[Order] = QStringLiteral("1");
    m_boxes.held[Ship] = QStringLiteral("0");
    m_boxes.held[BackOrder] = QStringLiteral("0");
    m_boxes.held[UnitPrice] = price;
}

// The purchase counterpart of the plain fill: it proposes a cost in place of a price and leaves
// the tax, commission and minimum price boxes alone. Only a purchase order starts with 0 in Ship,
// as nothing has been received yet; the other purchase documents start with 1.
void OrderItemEntry::fillCostLine(const Recordset& item) {
    refreshItemPopups();
    const bool order = m_boxes.rules.kind == LineRules::Kind::PurchaseOrder;
    m_boxes[Description]->setText(item.text(u"uname"));
    m_boxes[Order]->setText(QStringLiteral("1"));
    m_boxes[Ship]->setText(order ? QStringLiteral("0") : QStringLiteral("1"));
    m_boxes[BackOrder]->setText(order && m_boxes.backOrder() ? QStringLiteral("1")
                                                             : QStringLiteral("0"));
    const QString row = item.text(u"itemrow");
    const QString col = item.text(u"itemcol");
    m_boxes[RowText]->setText(row.isEmpty() && col.isEmpty() ? QString() : row);
    m_boxes[ColText]->setText(row.isEmpty() && col.isEmpty() ? QString() : col);
    m_boxes.showCellBoxes();
    m_boxes[Unit]->setText(item.text(u"um"));
    // The last cost paid, else the standard cost.
    const double last = item.isNull(u"lastcost") ? 0.0 : item.toDouble(u"lastcost");
    // With a last cost of 7.25 and a standard cost of 6.00 the line starts at 7.25; with a null or
    // zero last cost it starts at 6.00, and with neither at 0.
    const double cost = last != 0 ? last : (item.isNull(u"cost") ? 0.0 : item.toDouble(u"cost"));
    const QString unit = Module1::formatUnitCost(cost);
    m_boxes[UnitPrice]->setText(unit);
    m_boxes[Extended]->setText(unit);
    m_boxes[ItemType]->setText(item.toInt(u"itemtype") == 6 ? QStringLiteral("ni")
                                                            : QStringLiteral("nm"));
    m_boxes[Warehouse]->setText(QStringLiteral("001"));
    m_boxes[SalesFactor]->setText(QStringLiteral("1"));
    m_boxes.held[Order] = QStringLiteral("1");
    m_boxes.held[Ship] = QStringLiteral("0");
    m_boxes.held[BackOrder] = QStringLiteral("0");
    m_boxes.held[UnitPrice] = unit;
}

// The quantity text decides only whether to ask at all: a blank one gives 0, and the text is not
// sent to the server, so 1 and 100 pieces get the same cost. A missing record also gives 0, which
// the callers write into the price box like any other cost.
double OrderItemEntry::mf_GetItemCost(const QString& quantityText) const {
    const QString item = m_boxes[ItemNo]->text();
    if (item.isEmpty() || quantityText.isEmpty())
        return 0;
    const Recordset rs =
        desk::gServer->Get_A_CostInfo(item, m_boxes[RowText]->text(), m_boxes[ColText]->text());
    if (rs.eof() || !rs.hasField(u"cost"))
        return 0;
    const double last = rs.isNull(u"lastcost") ? 0.0 : rs.toDouble(u"lastcost");
    return last > 0 ? last : (rs.isNull(u"cost") ? 0.0 : rs.toDouble(u"cost"));
}

// --- the lookup dialog ------------------------------------------------------------------------

void OrderItemEntry::btnbrowseItem_Click(int index) {
    // Index 0 starts from the item number and 1 from the description; it selects the search setup
    // and the box that gets the focus back.
    if (m_boxes.itemLocked() || !desk::gServer)
        return;
    QLineEdit* item = m_boxes[ItemNo];
    QLineEdit* description = m_boxes[Description];
    lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), m_boxes.form);
    try {
        if (index == 0)
            dlg.set_InitialArgumentImport(QString(), item->text(), QString(),
                                          m_setup.lookupByNumber);
        else
            dlg.set_InitialArgumentImport(
                QString(), item->text(),
                description->text().isEmpty() ? QStringLiteral(" ") : description->text(),
                m_setup.lookupByDescription);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    desk::gDialogOK = false;
    // Both boxes are blank while the dialog is open and get their texts back whatever the answer.
    // On a cancel the line is cleared after that, so what was typed does not survive it.
    const QString keptItem = item->text();
    const QString keptDescription = description->text();
    item->clear();
    description->clear();
    desk::offerAdd(dlg, QStringLiteral("Item"), QString());
    Dialogs::execDialog(dlg);
    item->setText(keptItem);
    description->setText(keptDescription);
    QLineEdit* back = index == 1 ? description : item;
    if (!dlg.dialogOK()) {
        m_boxes.clear();
        OrderLineBoxes::focus(back);
        return;
    }
    // The picked item has not been fetched yet, so an earlier lookup must not stop the one that
    // follows.
    m_boxes.lookedUp = false;
    if (index == 1) {
        description->clear();
        setDescriptionWide(false);
    }
    // A cell comes as "item|…|row|column".
    const QString pick = dlg.dialogText();
    // A plain pick also clears row and column, or the lookup would ask for the new item with the
    // cell of the previous one. In a cell pick the second part is skipped and the column takes
    // everything from the fourth on: "A1|x|RED|L|XL" gives item A1, row RED and column "L|XL".
    if (!pick.contains(u'|')) {
        item->setText(pick);
        m_boxes[RowText]->clear();
        m_boxes[ColText]->clear();
    } else {
        const QStringList parts = pick.split(u'|');
        item->setText(parts.value(0));
        m_boxes[RowText]->setText(parts.value(2));
        m_boxes[ColText]->setText(parts.size() > 3 ? parts.mid(3).join(u'|') : QString());
    }
    // Coming from the description, the item box is not left, so the lookup is called directly.
    // From the item box the Tab is enough, since leaving it runs the lookup through the event
    // filter.
    if (index == 1) {
        lookUpLineItem();
        if (OrderLineBoxes::focus(description))
            Module1::sendTabKey(description);
    } else if (OrderLineBoxes::focus(item)) {
        Module1::sendTabKey(item);
    }
}

// --- leaving the boxes ------------------------------------------------------------------------

void OrderItemEntry::setDescriptionWide(bool wide) {
    // Credited documents keep the description at its normal width, so the browse button stays in
    // place too.
    if (m_boxes.rules.credited())
        return;
    QLineEdit* d = m_boxes[Description];
    const int width = wide ? WindowPlacement::pixels(kWideDescription) : m_descriptionWidth;
    d->resize(width, d->height());
    if (wide)
        d->raise();
    if (m_boxes.picBrowseHolder) {
        // right() is the last pixel inside the box, so a box at 100 with width 200 gives 299 and
        // puts the holder at 300, flush against it. This has to follow the resize to use the new
        // edge.
        m_boxes.picBrowseHolder->move(d->geometry().right() + 1, m_boxes.picBrowseHolder->y());
        m_boxes.picBrowseHolder->raise();
    }
}

void OrderItemEntry::txtDescription_LostFocus() {
    QLineEdit* d = m_boxes[Description];
    if (d->isEnabled())
        Module1::unhighlightField(d);
    setDescriptionWide(false);
    // A description typed without finding an item opens the lookup on that text. If the type-ahead
    // did find one, its number is already in the item box and is looked up below, since the item
    // box itself was never left.
    if (desk::gAutoItemPopup && m_boxes[ItemNo]->text().isEmpty() && !d->text().isEmpty()) {
        btnbrowseItem_Click(1);
        return;
    }
    if (desk::gAutoDescSearch && !m_boxes.lookedUp && !m_boxes[ItemNo]->text().isEmpty())
        lookUpLineItem();
}

// Prices a new line for a quantity the callers have already checked to be a number. False means
// that pricing failed, the line was cleared and the focus was sent to the item box, so nothing
// more should be written to the line.
bool OrderItemEntry::reprice(const QString& quantityText) {
    if (m_boxes.rules.purchase()) {
        // The unit cost proposed for the quantity; the debit memo shows amounts.
        const double unit = mf_GetItemCost(quantityText);
        m_boxes[UnitPrice]->setText(Module1::formatUnitCost(unit));
        const double extended = Module1::toNumber(quantityText) * unit;
        m_boxes[Extended]->setText(m_boxes.rules.kind == LineRules::Kind::DebitMemo
                                       ? Module1::formatAmount(extended)
                                       : Module1::formatUnitCost(extended));
        return true;
    }
    const Pricing::QtyBreakPrice p = Pricing::Get_QtyBreakPrice(
        *desk::gServer, m_boxes[ItemNo]->text(), m_boxes[RowText]->text(), m_boxes[ColText]->text(),
        quantityText, m_boxes.owner->customerNo(), m_boxes.owner->priceGroup(),
        m_boxes.rules.groupAmountMethod());
    if (p.failed) {
        Module1::showErrorMessage(1, QStringLiteral("The price could not be computed."));
        m_boxes.clear();
        OrderLineBoxes::focus(m_boxes[ItemNo]);
        return false;
    }
    m_boxes[UnitPrice]->setText(amountOf(p.price.toDouble()));
    m_boxes[Extended]->setText(
        amountOf(p.price.timesQuantity(Module1::toNumber(quantityText)).toDouble()));
    // The discount and commission boxes are replaced only when the pricing supplies them;
    // otherwise they keep what they hold. An empty amount flag likewise leaves the present one
    // standing.
    if (p.boxesSet) {
        m_boxes[DcAmount]->setText(p.dcAmount);
        m_boxes[DcPercent]->setText(p.dcPercent);
        m_boxes[CommPercent]->setText(p.commPercent);
        if (!p.amountFlag.isEmpty())
            m_boxes[DcAmountEntered]->setText(p.amountFlag);
    }
    return true;
}

void OrderItemEntry::txtOrder_LostFocus() {
    QLineEdit* order = m_boxes[Order];
    if (order->isEnabled())
        Module1::unhighlightField(order);
    if (order->text().isEmpty())
        return;
    if (!isNumeric(order->text())) {
        m_boxes.clear();
        OrderLineBoxes::focus(m_boxes[ItemNo]);
        return;
    }
    // A locked item marks a loaded line, which keeps its agreed price; a new line is priced afresh
    // for the quantity. The branches below follow from this and from which quantity the document
    // bills.
    const bool changing = m_boxes.itemLocked();
    const bool withItem = !m_boxes[ItemNo]->text().isEmpty();
    if (m_boxes.rules.quantityInShip()) {
        // The received (or debited) quantity follows the ordered one on a new line.
        if (changing || !withItem)
            return;
        m_boxes[Ship]->setText(order->text());
        const double unit = mf_GetItemCost(order->text());
        m_boxes[UnitPrice]->setText(Module1::formatUnitCost(unit));
        m_boxes[Extended]->setText(Module1::formatAmount(Module1::controlValue(order) * unit));
        return;
    }
    if (m_boxes.rules.billsShipment()) {
        // A new line ships what is ordered, priced for it; a loaded line's order changes
        // nothing else.
        if (changing || !withItem)
            return;
        m_boxes[Ship]->setText(order->text());
        reprice(order->text());
        return;
    }
    if (!m_boxes.backOrder()) {
        // Only the extended amount follows the new quantity: a loaded line at 12.50 changed to 4
        // shows 50.00, even if 4 pieces would be priced differently on a new line.
        if (changing && m_boxes.rules.purchase())
            m_boxes[Extended]->setText(Module1::formatUnitCost(
                Module1::controlValue(order) * Module1::controlValue(m_boxes[UnitPrice])));
        else if (changing)
            m_boxes[Extended]->setText(
                amountOf(Money::fromDouble(Module1::controlValue(m_boxes[UnitPrice]))
                             .timesQuantity(Module1::controlValue(order))
                             .toDouble()));
        else if (withItem)
            reprice(order->text());
        return;
    }
    // On a back order the extended amount goes by the back ordered quantity, so changing the order
    // on a loaded line recomputes nothing here; txtBkOrd_LostFocus does that. On a new line the
    // whole order is taken as back ordered and priced.
    if (changing || !withItem)
        return;
    m_boxes[BackOrder]->setText(order->text());
    reprice(order->text());
}

void OrderItemEntry::txtBkOrd_LostFocus() {
    QLineEdit* backOrder = m_boxes[BackOrder];
    if (backOrder->isEnabled())
        Module1::unhighlightField(backOrder);
    // Without an ordered quantity there is no line to work on, and the number check below would
    // clear the boxes for nothing.
    if (m_boxes[Order]->text().isEmpty())
        return;
    if (!isNumeric(backOrder->text())) {
        m_boxes.clear();
        OrderLineBoxes::focus(m_boxes[ItemNo]);
        return;
    }
    // The invoice's back order is only checked; a credit memo for a shortage is priced by it.
    if (!m_boxes.backOrder() || m_boxes.rules.shipped() || m_boxes.rules.quantityInShip())
        return;
    // A loaded line is recomputed at the unit price it shows, while a new one is priced again,
    // because a changed quantity may reach another price break.
    if (m_boxes.itemLocked() && m_boxes.rules.purchase())
        m_boxes[Extended]->setText(Module1::formatUnitCost(
            Module1::controlValue(backOrder) * Module1::controlValue(m_boxes[UnitPrice])));
    else if (m_boxes.itemLocked())
        m_boxes[Extended]->setText(
            amountOf(Money::fromDouble(Module1::controlValue(m_boxes[UnitPrice]))
                         .timesQuantity(Module1::controlValue(backOrder))
                         .toDouble()));
    else if (!m_boxes[ItemNo]->text().isEmpty())
        reprice(backOrder->text());
}

void OrderItemEntry::txtShip_LostFocus() {
    QLineEdit* ship = m_boxes[Ship];
    if (ship->isEnabled())
        Module1::unhighlightField(ship);
    const LineRules& rules = m_boxes.rules;
    if (!rules.shipTyped() || ship->text().isEmpty())
        return;
    if (!isNumeric(ship->text())) {
        m_boxes.clear();
        OrderLineBoxes::focus(m_boxes[ItemNo]);
        return;
    }
    const double quantity = Module1::controlValue(ship);
    const bool memo = rules.kind == LineRules::Kind::DebitMemo;
    // The sales lines bill in money; the purchase ones show the cost, the debit memo's as an
    // amount.
    auto extendedText = [&](double unit) {
        if (!rules.purchase())
            return amountOf(Money::fromDouble(unit).timesQuantity(quantity).toDouble());
        return memo ? Module1::formatAmount(quantity * unit)
                    : Module1::formatUnitCost(quantity * unit);
    };
    if (m_boxes.itemLocked()) {
        // A loaded line keeps its price; a credit orders what it credits, a linked invoice's or
        // receipt's back order follows the shipment.
        if (quantity == Module1::toNumber(m_boxes.held[Ship]))
            return;
        if (rules.credited() || memo) {
            m_boxes[Order]->setText(ship->text());
        } else if (rules.linked()) {
            // With 10 ordered and 4 shipped, 6 stay back ordered; shipping 12 gives 0 and not -2.
            const double rest = Module1::controlValue(m_boxes[Order]) - quantity;
            m_boxes[BackOrder]->setText(rest > 0 ? numberText(rest) : QStringLiteral("0"));
        } else if (rules.purchase() && m_boxes.owner->sourceOrderNo().isEmpty()) {
            m_boxes[Order]->setText(ship->text());
        }
        m_boxes[Extended]->setText(extendedText(Module1::controlValue(m_boxes[UnitPrice])));
        // The next leave is compared with this quantity; without the update, going back to the
        // loaded one would look like no change and leave the extended amount behind.
        m_boxes.held[Ship] = numberText(quantity);
        return;
    }
    if (m_boxes[ItemNo]->text().isEmpty())
        return;
    // A new purchase line entered by its received quantity counts as ordered in full, so nothing
    // remains on back order.
    if (rules.purchase()) {
        m_boxes[Order]->setText(ship->text());
        m_boxes[BackOrder]->setText(QStringLiteral("0"));
        const double unit = mf_GetItemCost(ship->text());
        m_boxes[UnitPrice]->setText(Module1::formatUnitCost(unit));
        m_boxes[Extended]->setText(extendedText(unit));
        return;
    }
    // A direct invoice keeps the ordered quantity as typed; one from an order, and a credit,
    // order what is shipped.
    if (rules.credited() || !m_boxes.owner->sourceOrderNo().isEmpty())
        m_boxes[Order]->setText(ship->text());
    m_boxes[BackOrder]->setText(QStringLiteral("0"));
    reprice(ship->text());
}

void OrderItemEntry::txtUnit_LostFocus() {
    QLineEdit* unit = m_boxes[UnitPrice];
    if (unit->isEnabled())
        Module1::unhighlightField(unit);
    if (unit->isReadOnly() || unit->text().isEmpty())
        return;
    if (m_boxes.rules.purchase()) {
        const double cost = Module1::controlValue(unit);
        // The box shows the formatted cost, but the extended amount uses the value as typed, so
        // digits the format does not show still count.
        unit->setText(Module1::formatUnitCost(cost));
        const bool memo = m_boxes.rules.kind == LineRules::Kind::DebitMemo;
        const double extended = Module1::controlValue(m_boxes.billedQuantity()) * cost;
        m_boxes[Extended]->setText(memo ? Module1::formatAmount(extended)
                                        : Module1::formatUnitCost(extended));
        return;
    }
    const double price = Module1::controlValue(unit);
    // Formatted before the comparison below, so a price retyped in another notation does not count
    // as changed when the box held the amount format on focus.
    unit->setText(amountOf(price));
    const double quantity = Module1::controlValue(m_boxes.billedQuantity());
    m_boxes[Extended]->setText(
        NumberFormat::format(Money::fromDouble(price).timesQuantity(quantity), u"###,###.00"));
    // A price changed by hand drops the line's discount.
    if (unit->text() != m_boxes.unitOnFocus) {
        m_boxes[DcAmount]->clear();
        m_boxes[DcPercent]->clear();
        m_boxes[DcAmountEntered]->setText(QStringLiteral("N"));
    }
}

void OrderItemEntry::txtTax_LostFocus() {
    QLineEdit* tax = m_boxes[Taxable];
    if (tax->isEnabled())
        Module1::unhighlightField(tax);
    // Whatever is not "Y" becomes "N", a blank included, since the totals tax a line on an exact
    // "Y". A typed "y" is already a capital by now. Without an item the box is left alone, so an
    // empty line does not pick up an "N".
    if (!m_boxes[ItemNo]->text().isEmpty() && tax->text() != QLatin1String("Y"))
        tax->setText(QStringLiteral("N"));
}

// --- popups and scanner -----------------------------------------------------------------------

void OrderItemEntry::refreshItemPopups() {
    const QString item = m_boxes[ItemNo]->text();
    const QString customer = m_boxes.owner->customerNo();
    const QString kind = m_boxes[ItemType]->text();
    // The row is passed on for matrix kinds alone; for other lines the stock popup gets a blank
    // one, even if the row box holds text.
    const bool matrixLine = kind == QLatin1String("m") || kind == QLatin1String("mp");
    popups::followSalesHistory(item, customer);
    popups::followStockStatus(
        {item, matrixLine ? m_boxes[RowText]->text() : QString(), QString(), matrixLine, false});
    popups::followPicture(m_boxes.rules.formName, item);
    popups::followPriceLookup(item, customer);
}

void OrderItemEntry::btnBarcodeScan_Click() {
    mm_BarcodeScan::openFor(*m_boxes.owner, m_boxes.owner->customerNo(),
                            m_boxes.owner->priceGroup());
}
