/*
 * Keeps a line's dollar discount, percent discount, unit price and extended amount in step as the
 * entry boxes are left. An event filter on the two discount boxes notes their text on focus and
 * lets typed keys set the DcAmountEntered flag, which decides whose leave rule acts on a numeric
 * value. The governing rule asks the server for the list price, takes the discount off it, then
 * fills in the other discount, the unit price and the extended amount. The filter must have seen
 * the focus and the keys before a leave rule runs, since both rules compare against the kept text
 * and read the flag.
 */
#include "desktop/so/OrderDiscountEntry.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/so/OrderDiscounts.h"
#include "desktop/so/OrderLineBoxes.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

using namespace solines;

namespace {

void inform(const QString& text, QWidget* form, MsgIcon icon = MsgIcon::Information) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), icon, MsgButtons::Ok,
                     MsgAnswer::Ok, form);
}

QString amountText(double value) {
    return Module1::formatAmount(value);
}

QString amountText(Money value) {
    return Module1::formatAmount(value.toDouble());
}

// A key that counts for the discount flags: a digit, of the main keys or the keypad.
bool countingKey(int key) {
    // Qt gives keypad digits the same key codes and tells them apart by a modifier only, so one
    // range covers both.
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

Money moneyOf(const QLineEdit* box) {
    return Money::fromDouble(Module1::controlValue(box));
}

}  // namespace

OrderDiscountEntry::OrderDiscountEntry(OrderLineBoxes& boxes, QObject* parent)
    : QObject(parent), m_boxes(boxes) {
    // Only these two line edits are filtered; eventFilter relies on that for its cast and for
    // treating any box other than DcAmount as the percent.
    for (int c : {DcAmount, DcPercent})
        m_boxes[c]->installEventFilter(this);
}

bool OrderDiscountEntry::eventFilter(QObject* watched, QEvent* event) {
    auto* box = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        (box == m_boxes[DcAmount] ? m_keptAmount : m_keptPercent) = box->text();
    } else if (event->type() == QEvent::KeyRelease) {
        // On release the box already holds the typed character, so the numeric test sees the new
        // text. Tab, arrows or Backspace leave the flag alone while the text stays numeric.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool number = isNumeric(box->text());
        if (countingKey(key) || !number) {
            QLineEdit* flag = m_boxes[DcAmountEntered];
            // Typing 5 in the amount box sets Y and typing 5 in the percent box sets N. Text that
            // is not numeric sets N from the amount box but changes nothing from the percent box.
            if (box == m_boxes[DcAmount])
                flag->setText(number ? QStringLiteral("Y") : QStringLiteral("N"));
            else if (number)
                flag->setText(QStringLiteral("N"));
        }
    }
    // False lets the line edit still handle the event itself.
    return false;
}

void OrderDiscountEntry::boxLeft(QLineEdit* box) {
    if (box->isEnabled())
        Module1::unhighlightField(box);
    if (box == m_boxes[DcAmount])
        txtDcAmount_LostFocus();
    else if (box == m_boxes[DcPercent])
        txtDCPercent_LostFocus();
    else if (box == m_boxes[CommPercent])
        txtCommPercent_LostFocus();
}

bool OrderDiscountEntry::unchanged(QLineEdit* box) const {
    // A brought-back line keeps its values until the text is changed.
    const QString kept = box == m_boxes[DcAmount] ? m_keptAmount : m_keptPercent;
    const int column = box == m_boxes[DcAmount] ? DcAmount : DcPercent;
    // While the item is locked, text equal to the held value also counts as unchanged, even if it
    // differs from the text at focus.
    return box->text() == kept || (m_boxes.itemLocked() && box->text() == m_boxes.held[column]);
}

double OrderDiscountEntry::lineQuantity() const {
    return Module1::controlValue(m_boxes.backOrder() ? m_boxes[BackOrder] : m_boxes[Order]);
}

void OrderDiscountEntry::clearDiscounts() {
    m_boxes[DcAmount]->clear();
    m_boxes[DcPercent]->clear();
}

std::optional<double> OrderDiscountEntry::listPrice() {
    const QString item = m_boxes[ItemNo]->text();
    const QString row = m_boxes[RowText]->text();
    const QString col = m_boxes[ColText]->text();
    const Recordset cells = desk::gServer->Get_A_PriceInfo(item, row, col);
    // A missing row and a missing price column are both treated as not found, whereas a null price
    // is a found price of 0.
    if (cells.eof() || !cells.hasField(u"price")) {
        Dialogs::message(QStringLiteral("Item # : ") + item + QStringLiteral("Item Row : ") + row +
                             QStringLiteral(" Item Col : ") + col + QStringLiteral(" not found!"),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::None, MsgButtons::Ok,
                         MsgAnswer::Ok, m_boxes.form);
        clearDiscounts();
        Dialogs::beep();
        return std::nullopt;
    }
    return cells.isNull(u"price") ? 0.0 : cells.toDouble(u"price");
}

void OrderDiscountEntry::txtDcAmount_LostFocus() {
    QLineEdit* box = m_boxes[DcAmount];
    QLineEdit* unit = m_boxes[UnitPrice];
    if (m_boxes[ItemNo]->text().isEmpty() || box->text().isEmpty() || unchanged(box))
        return;
    // A numeric amount is applied only when it was typed here; otherwise the percent governs. Text
    // that is not numeric passes on and is rewritten as a number.
    if (m_boxes[DcAmountEntered]->text() != u"Y" && isNumeric(box->text()))
        return;
    try {
        box->setText(amountText(Module1::controlValue(box)));
        if (const std::optional<double> price = listPrice()) {
            // Starting again from the list price keeps a second discount from being taken off an
            // already reduced price. A list price of 0 leaves the unit price in the box as the
            // base.
            if (*price != 0)
                unit->setText(amountText(*price));
            const Money discount = moneyOf(box);
            if (discount > Money::fromDouble(*price)) {
                inform(QStringLiteral("D/C amount exceeded standard item price!"), m_boxes.form);
                // The boxes are emptied before the focus returns, so the focus event keeps the
                // empty text as the one to compare with. The unit price has already gone back to
                // the list price.
                clearDiscounts();
                box->setFocus();
                return;
            }
            const Money before = moneyOf(unit);
            // A unit price of 0 leaves the percent as it was.
            if (!before.isZero())
                m_boxes[DcPercent]->setText(NumberFormat::format(
                    discount.toDouble() * 100 / before.toDouble(), u"#####0.00"));
            // With a list price of 20.00, a discount of 5.00 and a quantity of 3, the percent
            // becomes 25.00, the unit price 15.00 and the extended amount 45.00.
            const Money after = before - discount;
            unit->setText(amountText(after));
            m_boxes[Extended]->setText(amountText(after.timesQuantity(lineQuantity())));
        }
        if (Module1::controlValue(box) == 0) {
            m_boxes[DcPercent]->setText(QStringLiteral(".00"));
            box->setText(amountText(0.0));
        }
    } catch (const std::exception&) {
        // The steps go on without the one that failed, as the box always has.
    }
    // Keeping the reformatted text makes a second leave without an edit do nothing, as when an
    // arrow key runs the rule and the focus then really moves.
    m_keptAmount = box->text();
}

void OrderDiscountEntry::txtDCPercent_LostFocus() {
    QLineEdit* box = m_boxes[DcPercent];
    QLineEdit* unit = m_boxes[UnitPrice];
    if (m_boxes[ItemNo]->text().isEmpty() || box->text().isEmpty() || unchanged(box))
        return;
    // The mirror of the amount rule: with the flag at Y a numeric percent is only the derived
    // figure and must not be applied again.
    if (m_boxes[DcAmountEntered]->text() == u"Y" && isNumeric(box->text()))
        return;
    const double percent = sodiscount::leadingNumber(box->text());
    box->setText(NumberFormat::format(percent, u"######.00"));
    if (const std::optional<double> price = listPrice()) {
        if (*price != 0)
            unit->setText(amountText(*price));
        // Exactly 100 is accepted; only more is refused.
        if (percent > 100) {
            inform(QStringLiteral("Please enter D/C % value under 100!"), m_boxes.form);
            clearDiscounts();
            box->setFocus();
            return;
        }
        Money after = moneyOf(unit);
        if (percent > 0) {
            // The discount is rounded once, and the same figure is shown and subtracted, so the
            // amount box and the unit price agree.
            const Money discount = sodiscount::percentDiscount(after, percent);
            m_boxes[DcAmount]->setText(NumberFormat::format(discount, u"######.00"));
            after -= discount;
            unit->setText(amountText(after));
        }
        m_boxes[Extended]->setText(amountText(after.timesQuantity(lineQuantity())));
    }
    if (percent == 0) {
        box->setText(QStringLiteral(".00"));
        m_boxes[DcAmount]->setText(amountText(0.0));
    }
    m_keptPercent = box->text();
}

void OrderDiscountEntry::txtCommPercent_LostFocus() {
    QLineEdit* box = m_boxes[CommPercent];
    if (!box->text().isEmpty())
        box->setText(amountText(sodiscount::leadingNumber(box->text())));
}
