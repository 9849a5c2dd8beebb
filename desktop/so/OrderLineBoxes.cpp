/*
 * Keeps the one order line being edited consistent: it empties the boxes, opens or closes them for
 * the kind of document, and picks the quantity that is billed. The answers are worked out on
 * request from the rules, the owner's order type and its source order, so a change there shows in
 * the boxes only after the next clear or load. The item box's read-only flag doubles as the mark
 * of a line brought back from the grid. Purchase documents leave clear early and get their boxes
 * from clearPurchaseLine.
 */
#include "desktop/so/OrderLineBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPair>

#include "base/NumberFormat.h"
#include "desktop/LineGridOwner.h"
#include "ui/Focus.h"

namespace {

constexpr quint32 kGreyBgr = 12632256;

}  // namespace

bool OrderLineBoxes::backOrder() const {
    return owner && owner->orderTypeIndex() == 1;
}

// The ship rules are tested first, so an invoice bills Ship whatever its order type. A sales order
// bills BackOrder at type index 1 and Order otherwise, also when no owner is set.
QLineEdit* OrderLineBoxes::billedQuantity() const {
    if (rules.billsShipment() || rules.quantityInShip())
        return box[solines::Ship];
    return box[backOrder() ? solines::BackOrder : solines::Order];
}

bool OrderLineBoxes::quantitiesFixed() const {
    return rules.shipped() && owner && !owner->sourceOrderNo().isEmpty() && !rules.linked();
}

bool OrderLineBoxes::itemLocked() const {
    return box[solines::ItemNo]->isReadOnly();
}

void OrderLineBoxes::lockItem(bool locked) {
    QLineEdit* item = box[solines::ItemNo];
    item->setReadOnly(locked);
    paint(item, locked);
}

void OrderLineBoxes::showCellBoxes() {
    const bool shown =
        !box[solines::RowText]->text().isEmpty() || !box[solines::ColText]->text().isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(box[solines::RowText]),
                       static_cast<QWidget*>(box[solines::ColText]),
                       static_cast<QWidget*>(lblColor), static_cast<QWidget*>(lblSize)})
        if (w)
            w->setVisible(shown);
}

// The texts go first because showCellBoxes, run last, hides the row and column boxes only once
// both are empty. Insert mode, the remembered item number and the price noted on focus outlive the
// line.
void OrderLineBoxes::clear() {
    for (QLineEdit* b : box)
        if (b)
            b->clear();
    for (QLineEdit* b : {txtLineNo, txtAlertMsg, txtStock})
        if (b)
            b->clear();
    lookedUp = false;
    for (QString& h : held)
        h.clear();
    if (txtLineNo) {
        txtLineNo->setReadOnly(false);
        txtLineNo->setEnabled(true);
        paint(txtLineNo, false);
    }
    // An unlocked item makes this a new line again: the accept then adds a row instead of
    // overwriting one.
    lockItem(false);
    if (rules.purchase()) {
        clearPurchaseLine();
        return;
    }
    for (int c : {solines::Description, solines::UnitPrice, solines::Taxable, solines::DcAmount,
                  solines::DcPercent, solines::CommPercent}) {
        box[c]->setEnabled(true);
        paint(box[c], false);
    }
    // The credit memo's order box stays as its page set it.
    if (!rules.billsShipment()) {
        box[solines::Order]->setEnabled(true);
        paint(box[solines::Order], false);
    }
    if (!rules.billsShipment() && backOrder()) {
        box[solines::BackOrder]->setEnabled(true);
        paint(box[solines::BackOrder], true);
    }
    if (rules.billsShipment()) {
        box[solines::Ship]->setEnabled(true);
        paint(box[solines::Ship], false);
    }
    if (rules.shipped()) {
        // An invoice with a source order it no longer follows keeps both boxes closed, even on an
        // empty line.
        const bool fixed = quantitiesFixed();
        for (int c : {solines::Order, solines::BackOrder}) {
            box[c]->setEnabled(!fixed);
            paint(box[c], fixed);
        }
    }
    showCellBoxes();
}

void OrderLineBoxes::prepareBoxes(QWidget* acceptButton) {
    using namespace solines;
    box[Taxable]->setMaxLength(1);
    box[Taxable]->setAlignment(Qt::AlignCenter);
    for (int c : {UnitPrice, Extended, DcPercent, DcAmount, CommPercent})
        box[c]->setAlignment(Qt::AlignRight);
    const QPair<int, int> lengths[] = {{ItemNo, 20},    {Description, 45}, {RowText, 14},
                                       {ColText, 14},   {Order, 14},       {Ship, 14},
                                       {BackOrder, 14}, {Unit, 10},        {DcPercent, 14},
                                       {DcAmount, 14},  {CommPercent, 14}};
    for (const auto& [column, length] : lengths)
        box[column]->setMaxLength(length);
    QWidget* previous = txtLineNo;
    for (int c : {ItemNo, Description, Order, Ship, BackOrder, Unit, UnitPrice, Warehouse, Taxable,
                  DcPercent, DcAmount, CommPercent}) {
        QWidget::setTabOrder(previous, box[c]);
        previous = box[c];
    }
    QWidget::setTabOrder(previous, acceptButton);
}

void OrderLineBoxes::clearPurchaseLine() {
    using Kind = LineRules::Kind;
    // This has to follow the emptying in clear, which would wipe it; writeRow copies the box to
    // the grid with the others.
    box[solines::SalesFactor]->setText(QStringLiteral("'"));
    for (int c : {solines::Description, solines::UnitPrice}) {
        box[c]->setEnabled(true);
        paint(box[c], false);
    }
    auto editable = [this](int c, bool on) {
        box[c]->setEnabled(on);
        paint(box[c], !on);
    };
    if (rules.kind == Kind::PurchaseOrder) {
        editable(solines::Order, true);
        if (backOrder())
            editable(solines::BackOrder, true);
    } else if (rules.kind == Kind::Receipt) {
        // A receipt's ordered quantities open only while it still follows its purchase order; the
        // received quantity is open either way.
        editable(solines::Order, rules.linked());
        editable(solines::BackOrder, rules.linked());
        editable(solines::Ship, true);
    } else {
        editable(solines::Ship, true);
    }
    showCellBoxes();
}

void OrderLineBoxes::paint(QWidget* w, bool grey) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, grey ? Focus::fromBgr(kGreyBgr) : QColor(Qt::white));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(Qt::black));
    w->setPalette(p);
}

// The result lets callers fall back, as when a loaded line's box is disabled and the grid takes
// the focus instead.
bool OrderLineBoxes::focus(QWidget* w) {
    if (!w || !w->isEnabled())
        return false;
    w->setFocus();
    return true;
}

namespace solines {

// Commas are dropped wherever they stand: " 1,250.5 " is read as 1250.5 and passes, while blanks
// or a lone comma leave nothing and fail.
bool isNumeric(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty())
        return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

QString numberText(double value) {
    return NumberFormat::plainText(value);
}

}  // namespace solines
