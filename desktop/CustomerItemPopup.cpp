/*
 * Keeps an item number and a customer number in step with their two boxes and calls showscreen
 * when one is taken over. A number arrives through set_custItem, by leaving a box after typing, or
 * from a lookup. Each way stores it in m_item or m_cust before the refresh, since takePair reads
 * those members and not the boxes.
 */
#include "desktop/CustomerItemPopup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"

namespace {

// Whether the number is on file; a failed read counts as not.
bool onFile(const QString& table, const QString& number) {
    // An empty box is settled without a query and then treated like an unknown number by both
    // callers.
    if (number.isEmpty())
        return false;
    const Recordset rs = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uid FROM %1 WHERE uid = ?").arg(table), {number});
    return rs.hasField(u"uid") && !rs.eof();
}

}  // namespace

CustomerItemPopup::CustomerItemPopup(const ConfigKeys& keys, const QString& customerLabel,
                                     QWidget* parent)
    : PopupWindow(keys, ItemBoxRules{false, true, true}, parent) {
    lblCustNo = new QLabel(customerLabel, this);
    txtCustNo = new QLineEdit(this);
    txtCustNo->setObjectName(QStringLiteral("txtCustNo"));
    txtCustNo->setMaxLength(20);
    // eventFilter is what calls txtCustNo_LostFocus, so without this a typed customer would not be
    // taken over.
    txtCustNo->installEventFilter(this);
    btnbrowseCust = new QPushButton(QStringLiteral("..."), this);
    btnbrowseCust->setObjectName(QStringLiteral("btnbrowseCust"));
    // A click must not pull the focus out of txtCustNo: the check on leaving would empty a
    // half-typed number before the lookup reads it as its starting text.
    btnbrowseCust->setFocusPolicy(Qt::NoFocus);
    btnbrowseCust->setAutoDefault(false);
    lblItemNo = new QLabel(QStringLiteral("Item No. :"), this);
    setTabOrder(txtCustNo, txtItemNo);
    connect(btnbrowseCust, &QPushButton::clicked, this, &CustomerItemPopup::btnbrowseCust_Click);
}

void CustomerItemPopup::set_custItem(const QString& argItemNo, const QString& argCustNo) {
    m_item = argItemNo;
    m_cust = argCustNo;
    if (isVisible())
        showscreen();
}

void CustomerItemPopup::showEvent(QShowEvent* event) {
    PopupWindow::showEvent(event);
    // The first activation draws what the opener handed over.
    if (m_activated)
        return;
    m_activated = true;
    // With only one number handed over nothing is drawn yet; typing or picking the other one
    // brings the refresh.
    if (!m_item.isEmpty() && !m_cust.isEmpty())
        showscreen();
}

bool CustomerItemPopup::takePair() {
    // m_everShown lets the first refresh through even for two empty numbers, which would otherwise
    // equal the still empty shown pair.
    if (m_everShown && m_item == m_shownItem && m_cust == m_shownCust)
        return false;
    m_everShown = true;
    txtCustNo->setText(m_cust);
    txtItemNo->setText(m_item);
    m_shownItem = m_item;
    m_shownCust = m_cust;
    return true;
}

QString CustomerItemPopup::missingCaption(const QString& item, const QString& cust) {
    // Both missing has to be tested first, because an empty pair also meets the customer test
    // below.
    if (item.isEmpty() && cust.isEmpty())
        return QStringLiteral("** No Item & Customer Selected  ");
    if (cust.isEmpty())
        return QStringLiteral("** No Customer Selected  ");
    if (item.isEmpty())
        return QStringLiteral("** No Item Selected  ");
    return {};
}

bool CustomerItemPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCustNo) {
        if (event->type() == QEvent::FocusIn) {
            Module1::highlightField(txtCustNo);
        } else if (event->type() == QEvent::FocusOut) {
            Module1::unhighlightField(txtCustNo);
            // While gSearchOpen is set, losing the focus does not count as leaving the box, so
            // unfinished text is neither checked nor emptied.
            if (!desk::gSearchOpen)
                txtCustNo_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Module1::sendTabKey(txtCustNo);
                return true;
            }
            if (key == Qt::Key_F2) {
                btnbrowseCust_Click();
                return true;
            }
        }
    }
    // Leaving either box gives both their own colour back.
    if (watched == txtItemNo && event->type() == QEvent::FocusOut)
        Module1::unhighlightField(txtCustNo);
    return PopupWindow::eventFilter(watched, event);
}

void CustomerItemPopup::ms_txtItemNoLostFocus() {
    const QString text = txtItemNo->text();
    if (onFile(QStringLiteral("item"), text)) {
        m_item = text;
        showscreen();
        return;
    }
    txtItemNo->clear();
    // The shown pair is left alone: with A1 and C1 on display, a wrong X9 followed by A1 again
    // makes takePair return false, and the display still fits.
    m_item.clear();
}

void CustomerItemPopup::txtCustNo_LostFocus() {
    const QString text = txtCustNo->text();
    if (onFile(QStringLiteral("customer"), text)) {
        m_cust = text;
        showscreen();
        return;
    }
    txtCustNo->clear();
    m_cust.clear();
}

void CustomerItemPopup::itemPicked() {
    // Reads the pick from the box, which must be filled before this call; unlike typed text it is
    // not looked up on file again.
    m_item = txtItemNo->text();
    showscreen();
}

void CustomerItemPopup::itemNotPicked() {
    txtItemNo->clear();
    m_item.clear();
}

void CustomerItemPopup::btnbrowseCust_Click() {
    try {
        if (const auto pick =
                desk::pickFromLookup(this, popupwin::customerLookup(txtCustNo->text()))) {
            txtCustNo->setText(*pick);
            m_cust = *pick;
            showscreen();
        } else {
            txtCustNo->clear();
            m_cust.clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
