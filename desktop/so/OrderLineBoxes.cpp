#include "desktop/so/OrderLineBoxes.h"

#include <QLabel>
#include <QLineEdit>

#include "desktop/LineGridOwner.h"
#include "ui/Focus.h"

namespace {

constexpr quint32 kGreyBgr = 12632256;

}  // namespace

bool OrderLineBoxes::backOrder() const {
    return owner && owner->orderTypeIndex() == 1;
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
    lockItem(false);
    if (rules.purchase()) {
        clearPurchaseLine();
        return;
    }
    for (int c : {solines::Description, solines::Order, solines::UnitPrice, solines::Taxable,
                  solines::DcAmount, solines::DcPercent, solines::CommPercent}) {
        box[c]->setEnabled(true);
        paint(box[c], false);
    }
    if (backOrder()) {
        box[solines::BackOrder]->setEnabled(true);
        paint(box[solines::BackOrder], true);
    }
    showCellBoxes();
}

void OrderLineBoxes::clearPurchaseLine() {
    using Kind = LineRules::Kind;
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

bool OrderLineBoxes::focus(QWidget* w) {
    if (!w || !w->isEnabled())
        return false;
    w->setFocus();
    return true;
}

namespace solines {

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
    return QString::number(value, 'g', 15);
}

}  // namespace solines
