#include "desktop/in/inv_Pricedet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/in/PriceCodeList.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using WindowPlacement::pixels;

namespace {

constexpr int kColumnTwips = 860;
constexpr int kGridBase = 1345;
constexpr int kWindowBase = 2140;
constexpr int kRowHeadingTwips = 1300;
constexpr int kRowTwips = 225;
const QString kNotFound = QStringLiteral("** Not Found");

PopupWindow::ConfigKeys priceKeys() {
    return {QStringLiteral("Popup Window"), QStringLiteral("Price Lookup"),
            QStringLiteral("Price Lookup Auto")};
}

void inform(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// The row of a one-value read, or an empty record set after a failed one.
Recordset readOne(const QString& sql, const QString& key) {
    return desk::gServer->Get_sqlResult(sql, {key});
}

bool found(const Recordset& rs, const char16_t* column) {
    return rs.hasField(column) && !rs.eof();
}

}  // namespace

inv_Pricedet::inv_Pricedet(QWidget* parent)
    : PopupWindow(priceKeys(), ItemBoxRules{false, true, true}, parent) {
    setObjectName(QStringLiteral("inv_Pricedet"));
    setWindowTitle(QStringLiteral("Price Lookup"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->horizontalHeader()->hide();
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->setMaxRows(5);
    fGrid->setMaxCols(1);
    const char* const headings[5] = {"PRICE GROUP.", "To QTY.", "Standard Price", "SALES PRICE",
                                     "D/C %"};
    for (int r = 1; r <= 5; ++r) {
        fGrid->setText(0, r, QString::fromLatin1(headings[r - 1]));
        fGrid->sheet().setRowHeight(r, kRowTwips);
    }
    fGrid->verticalHeader()->setMinimumSectionSize(1);
    fGrid->verticalHeader()->setFixedWidth(pixels(kRowHeadingTwips));
    // The rule description is longer than a column: it runs on over the empty cells beside it.
    fGrid->sheet().setOverflow(true);

    btnDetail = new QPushButton(QStringLiteral("Detail .."), this);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    btnDetail->setFocusPolicy(Qt::NoFocus);
    btnDetail->setAutoDefault(false);
    btnDetail->setGeometry(pixels(0), pixels(0), pixels(765), pixels(285));
    ribbonAuto->setGeometry(pixels(0), pixels(300), pixels(765), pixels(270));
    ribbonSelect->setGeometry(pixels(0), pixels(585), pixels(765), pixels(270));
    btnClose->setGeometry(pixels(0), pixels(870), pixels(765), pixels(285));

    lblCustNo = new QLabel(QStringLiteral("Cust. No. :"), this);
    lblCustNo->setGeometry(pixels(60), pixels(1230), pixels(900), pixels(270));
    txtCustNo = new QLineEdit(this);
    txtCustNo->setObjectName(QStringLiteral("txtCustNo"));
    txtCustNo->setMaxLength(20);
    txtCustNo->setGeometry(pixels(975), pixels(1200), pixels(1410), pixels(300));
    txtCustNo->installEventFilter(this);
    btnbrowseCust = new QPushButton(QStringLiteral("..."), this);
    btnbrowseCust->setObjectName(QStringLiteral("btnbrowseCust"));
    btnbrowseCust->setFocusPolicy(Qt::NoFocus);
    btnbrowseCust->setAutoDefault(false);
    btnbrowseCust->setGeometry(pixels(2400), pixels(1200), pixels(330), pixels(300));
    lblItemNo = new QLabel(QStringLiteral("Item No. :"), this);
    lblItemNo->setGeometry(pixels(60), pixels(1560), pixels(900), pixels(270));
    txtItemNo->setGeometry(pixels(975), pixels(1530), pixels(1410), pixels(300));
    btnbrowseItem->setGeometry(pixels(2400), pixels(1530), pixels(330), pixels(300));
    setTabOrder(txtCustNo, txtItemNo);

    connect(btnDetail, &QPushButton::clicked, this, &inv_Pricedet::btnDetail_Click);
    connect(btnbrowseCust, &QPushButton::clicked, this, &inv_Pricedet::btnbrowseCust_Click);
    setColumns(1);
}

void inv_Pricedet::setHeight(int twips) {
    m_heightTwips = twips;
    setFixedSize(pixels(m_columns * kColumnTwips + kWindowBase), pixels(twips));
}

void inv_Pricedet::setColumns(int columns) {
    m_columns = columns;
    fGrid->setMaxCols(columns);
    const QFontMetricsF m(fGrid->font());
    for (int c = 1; c <= columns; ++c)
        fGrid->setColWidthChars(c, (pixels(kColumnTwips) - 6) / m.averageCharWidth());
    // A new column lays the grid out again at the font's row height: the five rows keep theirs
    // so that all of them fit.
    for (int r = 1; r <= 5; ++r)
        fGrid->setRowHeight(r - 1, pixels(kRowTwips));
    fGrid->setGeometry(pixels(780), pixels(0), pixels(columns * kColumnTwips + kGridBase),
                       pixels(1155));
    setHeight(m_heightTwips);
}

void inv_Pricedet::selectChanged(bool down) {
    setHeight(down ? 2220 : 1530);
}

void inv_Pricedet::set_custItem(const QString& argItemNo, const QString& argCustNo) {
    m_item = argItemNo;
    m_cust = argCustNo;
    if (isVisible())
        showscreen();
}

void inv_Pricedet::showEvent(QShowEvent* event) {
    PopupWindow::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    if (!m_item.isEmpty() && !m_cust.isEmpty())
        showscreen();
}

void inv_Pricedet::showscreen() {
    if (m_everShown && m_item == m_shownItem && m_cust == m_shownCust)
        return;
    m_everShown = true;
    txtCustNo->setText(m_cust);
    txtItemNo->setText(m_item);
    m_shownItem = m_item;
    m_shownCust = m_cust;
    if (m_item.isEmpty() || m_cust.isEmpty()) {
        setWindowTitle(m_item.isEmpty() && m_cust.isEmpty()
                           ? QStringLiteral("** No Item & Customer Selected  ")
                       : m_cust.isEmpty() ? QStringLiteral("** No Customer Selected  ")
                                          : QStringLiteral("** No Item Selected  "));
        return;
    }
    setWindowTitle(QStringLiteral("Customer : ") + m_cust + QStringLiteral("  Item : ") + m_item);
    try {
        draw();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void inv_Pricedet::draw() {
    QString cust = m_cust;
    QString custGroup;
    const Recordset customer =
        readOne(QStringLiteral("SELECT uid, pricelevel FROM customer WHERE uid = ?"), m_cust);
    if (found(customer, u"uid"))
        custGroup = customer.text(u"pricelevel");
    else
        cust = kNotFound;

    QString item = m_item;
    QString itemGroup;
    QString standardText = kNotFound;
    Money standard;
    Money cost;
    const Recordset row = readOne(
        QStringLiteral("SELECT uid, pricecode, price, cost FROM item WHERE uid = ?"), m_item);
    if (found(row, u"uid")) {
        itemGroup = row.text(u"pricecode");
        standard = row.money(u"price");
        cost = row.money(u"cost");
        standardText = Module1::formatAmount(standard.toDouble());
    } else {
        item = kNotFound;
    }

    const Recordset rule = desk::gServer->Get_PriceCodeInfo(cust, custGroup, item, itemGroup);
    const QList<Pricing::LookupColumn> columns =
        rule.hasField(u"blankfield")
            ? QList<Pricing::LookupColumn>{}
            : Pricing::lookupColumns(rule, standard, cost, Module1::gAmountFormat);
    // Removed columns take their cells with them.
    setColumns(1);
    for (int r = 1; r <= 5; ++r)
        fGrid->setText(1, r, QString());
    fGrid->setText(1, 4, standardText);
    if (columns.isEmpty()) {
        for (int r : {1, 2, 3, 5})
            fGrid->setText(1, r, QStringLiteral("N/A"));
        return;
    }
    setColumns(int(columns.size()));
    for (int c = 1; c <= columns.size(); ++c) {
        const Pricing::LookupColumn& col = columns.at(c - 1);
        fGrid->setText(c, 1, col.heading);
        fGrid->setText(c, 2, col.toQuantity);
        fGrid->setText(c, 3, standardText);
        fGrid->setText(c, 4, col.salesPrice.isEmpty() ? standardText : col.salesPrice);
        fGrid->setText(c, 5, col.discount);
    }
}

bool inv_Pricedet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCustNo) {
        if (event->type() == QEvent::FocusIn) {
            Module1::highlightField(txtCustNo);
        } else if (event->type() == QEvent::FocusOut) {
            Module1::unhighlightField(txtCustNo);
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
    if (watched == txtItemNo && event->type() == QEvent::FocusOut)
        Module1::unhighlightField(txtCustNo);
    return PopupWindow::eventFilter(watched, event);
}

void inv_Pricedet::ms_txtItemNoLostFocus() {
    const QString text = txtItemNo->text();
    const Recordset rs = readOne(QStringLiteral("SELECT uid FROM item WHERE uid = ?"), text);
    if (!text.isEmpty() && found(rs, u"uid")) {
        m_item = text;
        showscreen();
        return;
    }
    txtItemNo->clear();
    m_item.clear();
}

void inv_Pricedet::itemPicked() {
    m_item = txtItemNo->text();
    showscreen();
}

void inv_Pricedet::itemNotPicked() {
    txtItemNo->clear();
    m_item.clear();
}

void inv_Pricedet::txtCustNo_LostFocus() {
    const QString text = txtCustNo->text();
    const Recordset rs = readOne(QStringLiteral("SELECT uid FROM customer WHERE uid = ?"), text);
    if (!text.isEmpty() && found(rs, u"uid")) {
        m_cust = text;
        showscreen();
        return;
    }
    txtCustNo->clear();
    m_cust.clear();
}

void inv_Pricedet::btnbrowseCust_Click() {
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        dlg.set_InitialArgument(popupwin::customerLookup(txtCustNo->text()));
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            txtCustNo->setText(dlg.dialogText());
            m_cust = dlg.dialogText();
            showscreen();
        } else {
            txtCustNo->clear();
            m_cust.clear();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void inv_Pricedet::btnDetail_Click() {
    const QString cust = txtCustNo->text();
    const QString item = txtItemNo->text();
    try {
        lookup::LookupDefinition d;
        if (cust.trimmed().isEmpty() && item.trimmed().isEmpty()) {
            inform(QStringLiteral("Select a customer or a item to view the list of price codes!"),
                   this);
            return;
        }
        if (cust.trimmed().isEmpty()) {
            const Recordset rs =
                readOne(QStringLiteral("SELECT uid, pricecode FROM item WHERE uid = ?"), item);
            if (!found(rs, u"uid")) {
                inform(QStringLiteral("Item No. : ") + item + QStringLiteral(" not found!"), this);
                return;
            }
            d = pricecodes::priceCodeList(
                QStringLiteral("Price Code Lists applied to Item No. : ") + item);
            // The rules for all items are stored under " All Items" and belong to every item.
            d.argExtendedWhere =
                QStringLiteral(" and (uid = '' or uid = ' All Items' or uid = ? or uid = ?) ");
            d.argExtendedParams = {item, rs.text(u"pricecode")};
            d.argOrderBy = QStringLiteral("order by uname");
        } else {
            const Recordset rs =
                readOne(QStringLiteral("SELECT uid, pricelevel FROM customer WHERE uid = ?"), cust);
            if (!found(rs, u"uid")) {
                inform(QStringLiteral("Customer No. : ") + cust + QStringLiteral(" not found!"),
                       this);
                return;
            }
            d = pricecodes::priceCodeList(
                QStringLiteral("Price Code Lists applied to Customer No. : ") + cust);
            d.argExtendedWhere = QStringLiteral(
                " and (uname = '' or uname = ' All Customers' or uname = ? or uname = ?) ");
            d.argExtendedParams = {cust, rs.text(u"pricelevel")};
            d.argOrderBy = QStringLiteral("order by uid");
        }
        d.argSearchableCol = QStringLiteral("|3|5|");
        popupwin::showListOnly(d, this, ownerForm());
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
