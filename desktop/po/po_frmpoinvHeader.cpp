/*
 * Lets the user pick one of five receiving cases, shows the boxes of that case and hands back a
 * ReceivingChoice once the input passes. Option1_Click keeps m_option and the visible controls in
 * step, and the other handlers read m_option to know which boxes count. On OK, checkHeaderInput
 * runs first, since for the two list cases it also stores the ticked receipt number that
 * btnOK_Click then copies into the choice. The outcome goes both to the dialog's own members and
 * to the desktop-wide dialog globals.
 */
#include "desktop/po/po_frmpoinvHeader.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/LookupPick.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Layout measures are in twips and go through twips() or pixels() before Qt sees them; kBoxTop is
// the first box row and kRow the step to the next.
constexpr int kWidth = 9000, kBoxTop = 3680, kRow = 390;

}  // namespace

po_frmpoinvHeader::po_frmpoinvHeader(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("po_frmpoinvHeader"));
    setWindowTitle(QStringLiteral(" Select a Purchase Transaction type"));
    setFixedSize(pixels(kWidth), pixels(7020));
    // A single ampersand marks the shortcut letter and a doubled one shows as a real ampersand, so
    // the first caption reads "Enter Invoice & Receive Items" with Alt+A as its shortcut.
    const char* const captions[5] = {
        " &a.   Enter Invoice && Receive Items", " &b.   Enter Invoice only",
        " &c.   Receive Items for Entered Invoice", " &d.   Receive Items only",
        " &e.   Enter Invoice for Received Items"};
    for (int i = 0; i < 5; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setGeometry(twips(240, 120 + i * 330, 4200, 300));
        // The clicked signal fires on a user's click and not on setChecked, so Option1_Click can
        // check its own button without calling itself again.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    auto* explain = new QLabel(this);
    explain->setObjectName(QStringLiteral("SSPanel1"));
    explain->setFrameShape(QFrame::StyledPanel);
    explain->setGeometry(twips(240, 1860, kWidth - 480, 1700));
    explain->setText(QStringLiteral(
        "Select (a) ---- if you received purchased items with a invoice\n"
        "Select (b) ---- if you received a invoice but didn't received purchased items yet\n"
        "Select (c) ---- if you received purchased items and\n"
        "                        had entered a invoice for the items with option (b)\n"
        "Select (d) ---- if you received purchased items but didn't received a invoice yet\n"
        "Select (e) ---- if you received a invoice and had received purchased items with "
        "option (d)"));

    const char* const labels[8] = {
        "Purchase Order No. :", "Invoice No.:", "Invoice No.:",  "Date Received :",
        "Purchase Order No. :", "Invoice No.:", "Invoice Date:", "Purchase Order No. :"};
    // Each case's boxes take the first one or two rows below the options.
    const int labelRow[8] = {0, 1, 0, 0, 0, 0, 1, 1};
    // Labels 1, 6 and 7 belong to the second row. Labels of different cases lie on top of each
    // other, and Option1_Click shows only those of the current case.
    for (int i = 0; i < 8; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(labels[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Label1[i]->setGeometry(twips(240, kBoxTop + labelRow[i] * kRow + 30, 2100, 285));
    }
    auto box = [this](const char* name, int row, int maxLength) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(2400, kBoxTop + row * kRow, 1800, 315));
        b->setMaxLength(maxLength);
        return b;
    };
    // The number in a box's name is not its option: txtPoNo3 belongs to option 1 and txtPoNo2 to
    // option 3, as orderBox() maps them.
    txtPoNo1 = box("txtPoNo1", 0, 10);
    txtInvoiceNo1 = box("txtInvoiceNo1", 1, 15);
    txtInvoiceNo2 = box("txtInvoiceNo2", 0, 15);
    txtPoNo3 = box("txtPoNo3", 1, 10);
    txtDateReceived = box("txtDateReceived", 0, 15);
    txtPoNo2 = box("txtPoNo2", 0, 10);
    txtInvoiceNo3 = box("txtInvoiceNo3", 0, 15);
    TxtInvDate = box("TxtInvDate", 1, 15);
    // Stays hidden: it carries the receipt number from checkHeaderInput to btnOK_Click.
    txtTransnum = new QLineEdit(this);
    txtTransnum->setObjectName(QStringLiteral("txtTransnum"));
    txtTransnum->hide();
    const QString today = Module1::formatDateText(Clock::today());
    txtDateReceived->setText(today);
    TxtInvDate->setText(today);

    btnSelectPurchaseOrder = new QPushButton(QStringLiteral("Select P/O .."), this);
    btnSelectPurchaseOrder->setObjectName(QStringLiteral("btnSelectPurchaseOrder"));
    // Without this a push button in a QDialog can act as the default, and Enter in a box could
    // open the order list.
    btnSelectPurchaseOrder->setAutoDefault(false);
    connect(btnSelectPurchaseOrder, &QPushButton::clicked, this,
            &po_frmpoinvHeader::btnSelectPurchaseOrder_Click);

    fGrid = new QTableWidget(0, 5, this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Received?"), QStringLiteral("Register No."),
                                      QStringLiteral("Vendor Name"),
                                      QStringLiteral("Purchase Order #"), QStringLiteral("Total")});
    fGrid->verticalHeader()->hide();
    // Turning off editing keeps the texts fixed, while the check box in column 0 still reacts to
    // clicks because its item is user checkable.
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->setGeometry(twips(240, kBoxTop + 2 * kRow, kWidth - 480, 1800));
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Four widths fill a five-entry array; the fifth column takes whatever width is left through
    // the stretched last section.
    const int columnTwips[5] = {1080, 1500, 2400, 1700};
    for (int c = 0; c < 4; ++c)
        fGrid->setColumnWidth(c, pixels(columnTwips[c]));
    fGrid->horizontalHeader()->setStretchLastSection(true);
    infoPanel = new QLabel(QStringLiteral("Click & Check one of 'Received' Column"), this);
    infoPanel->setObjectName(QStringLiteral("infoPanel"));
    infoPanel->setGeometry(twips(4500, kBoxTop + 30, 4260, 285));

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(twips(kWidth - 3000, 6480, 1260, 375));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(twips(kWidth - 1560, 6480, 1260, 375));
    connect(btnOK, &QPushButton::clicked, this, &po_frmpoinvHeader::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &po_frmpoinvHeader::btnCancel_Click);

    Option1[0]->setChecked(true);
    // Runs last because it hides and shows the widgets built above, and setChecked alone would not
    // trigger it.
    Option1_Click(0);
}

// Options 2 and 4 have no order box and give nullptr; callers use that to tell whether the case
// takes an order at all.
QLineEdit* po_frmpoinvHeader::orderBox() const {
    return m_option == 0 ? txtPoNo1 : m_option == 1 ? txtPoNo3 : m_option == 3 ? txtPoNo2 : nullptr;
}

void po_frmpoinvHeader::Option1_Click(int index) {
    // Set before anything else, since orderBox() below reads it.
    m_option = index;
    Option1[index]->setChecked(true);
    // Everything is hidden first and the case's own set shown afterwards, so switching options
    // leaves nothing of the old case on screen. What was typed in hidden boxes stays there.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtPoNo1, txtPoNo2, txtPoNo3, txtInvoiceNo1, txtInvoiceNo2, txtInvoiceNo3,
             txtDateReceived, TxtInvDate, btnSelectPurchaseOrder, fGrid, infoPanel})
        w->hide();
    for (QLabel* l : Label1)
        l->hide();
    auto showAll = [](std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws)
            w->show();
    };
    if (QLineEdit* order = orderBox()) {
        const QRect r = order->geometry();
        btnSelectPurchaseOrder->setGeometry(r.right() + pixels(90), r.y() - pixels(30),
                                            pixels(1500), pixels(375));
        btnSelectPurchaseOrder->show();
    }
    // Only the two list cases query the server. If that throws, the grid and its hint stay hidden,
    // as they are shown after the fill, and the option remains selected with an error message.
    try {
        switch (index) {
            case 0:
                showAll({Label1[0], Label1[1], txtPoNo1, txtInvoiceNo1});
                break;
            case 1:
                showAll({Label1[2], Label1[7], txtInvoiceNo2, txtPoNo3});
                break;
            case 2:
                showAll({Label1[3], txtDateReceived});
                fGrid->horizontalHeaderItem(4)->setText(QStringLiteral("Invoice Total"));
                fillReceipts(1);
                showAll({fGrid, infoPanel});
                break;
            case 3:
                showAll({Label1[4], txtPoNo2});
                break;
            case 4:
                showAll({Label1[5], Label1[6], txtInvoiceNo3, TxtInvDate});
                fGrid->horizontalHeaderItem(4)->setText(QStringLiteral("Total Received"));
                fillReceipts(2);
                showAll({fGrid, infoPanel});
                break;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The status is matched with ordstatus: option 2 lists receipts in status 1 and option 4 those in
// status 2. Old rows and their ticks are dropped before the query, so switching options starts
// with nothing ticked.
void po_frmpoinvHeader::fillReceipts(int status) {
    fGrid->setRowCount(0);
    Recordset rows = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT invno, badressname, custpo, total FROM poinv WHERE type = 'INV' "
                       "AND apinvflag = 0 AND ordstatus = ?"),
        {status});
    if (!rows.hasField(u"invno"))
        return;
    for (; !rows.eof(); rows.moveNext()) {
        const int r = fGrid->rowCount();
        fGrid->insertRow(r);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(Qt::Unchecked);
        fGrid->setItem(r, 0, tick);
        fGrid->setItem(r, 1, new QTableWidgetItem(rows.text(u"invno")));
        fGrid->setItem(r, 2, new QTableWidgetItem(rows.text(u"badressname")));
        fGrid->setItem(r, 3, new QTableWidgetItem(rows.text(u"custpo")));
        auto* total = new QTableWidgetItem(
            Module1::formatAmount(rows.isNull(u"total") ? 0.0 : rows.toDouble(u"total")));
        total->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fGrid->setItem(r, 4, total);
    }
}

void po_frmpoinvHeader::btnSelectPurchaseOrder_Click() {
    QLineEdit* target = orderBox();
    if (!target)
        return;
    try {
        lookup::LookupDefinition d = doclookups::orderList(
            QStringLiteral("Open Purchase Order List"), doclookups::Orders::Purchase, false);
        // The same limit as in orderRefused, which turns down payflag 3 and above, so the list
        // offers no order that OK would refuse for that reason.
        d.argExtendedWhere = QStringLiteral(" and payflag < 3 ");
        d.argSelectedField = d.argDisplayingField;
        d.argSearchableCol = QStringLiteral("|1|8|9|");
        d.argFieldColor = QStringLiteral("1,,2,,,3");
        if (const auto pick = desk::pickFromLookup(this, d, {.unpaged = true})) {
            target->setText(*pick);
            focusNextChild();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// True means the order stops the dialog: it was not found or has payflag 3 or more. In both cases
// a message is shown and the focus returns to the box. An empty box passes, because a receipt may
// have no purchase order.
bool po_frmpoinvHeader::orderRefused(QLineEdit* box) {
    const QString number = box->text().trimmed();
    if (number.isEmpty())
        return false;
    const Recordset order = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT invno, payflag, amount FROM po WHERE invno = ?"), {number});
    if (!order.hasField(u"invno") || order.eof()) {
        information(
            QStringLiteral("Purchase Order No : ") + number + QStringLiteral(" not found !"), this);
    } else if (order.toInt(u"payflag") >= 3) {
        information(QStringLiteral("Purchase Order No : ") + number +
                        QStringLiteral(" has been completed and cannot process for this "
                                       "purchase order !"),
                    this);
    } else {
        return false;
    }
    box->setFocus();
    return true;
}

// requireField answers true when it stops the input, the reverse of validateDateField, hence the
// differing negations. Option 3 has no required box of its own.
bool po_frmpoinvHeader::checkHeaderInput() {
    const QString label = QStringLiteral("Invoice No");
    switch (m_option) {
        case 0:
            if (Module1::requireField(txtInvoiceNo1, label))
                return false;
            break;
        case 1:
            if (Module1::requireField(txtInvoiceNo2, label))
                return false;
            break;
        case 2:
            if (!Module1::validateDateField(txtDateReceived, 1))
                return false;
            break;
        case 4:
            if (Module1::requireField(txtInvoiceNo3, label) ||
                !Module1::validateDateField(TxtInvDate, 1))
                return false;
            break;
        default:
            break;
    }
    // Options 0, 1 and 3 are settled by their order check and do not reach the list test below.
    if (QLineEdit* order = orderBox())
        return !orderRefused(order);
    if (m_option == 2 || m_option == 4) {
        // txtTransnum ends up with the last ticked row, which is the right one only when exactly
        // one is ticked; the count below enforces that.
        int ticked = 0;
        for (int r = 0; r < fGrid->rowCount(); ++r) {
            if (fGrid->item(r, 0)->checkState() == Qt::Checked) {
                txtTransnum->setText(fGrid->item(r, 1)->text());
                ++ticked;
            }
        }
        if (ticked != 1) {
            information(
                ticked == 0
                    ? QStringLiteral("Click and check one row on 'Received?' column !")
                    : QStringLiteral("Click and check only one row on 'Received?' column !"),
                this);
            fGrid->setFocus();
            return false;
        }
    }
    return true;
}

void po_frmpoinvHeader::btnOK_Click() {
    if (!checkHeaderInput())
        return;
    // Cleared first so that a field the current option does not use stays empty, whatever an
    // earlier OK stored.
    m_choice = {};
    m_choice.option = m_option;
    switch (m_option) {
        case 0:
            m_choice.orderNo = txtPoNo1->text().trimmed();
            m_choice.invoiceNo = txtInvoiceNo1->text();
            break;
        case 1:
            m_choice.orderNo = txtPoNo3->text().trimmed();
            m_choice.invoiceNo = txtInvoiceNo2->text();
            break;
        case 2:
            m_choice.receiptNo = txtTransnum->text();
            m_choice.dateReceived = txtDateReceived->text();
            break;
        case 3:
            m_choice.orderNo = txtPoNo2->text().trimmed();
            break;
        case 4:
            m_choice.receiptNo = txtTransnum->text();
            m_choice.invoiceNo = txtInvoiceNo3->text();
            m_choice.invoiceDate = TxtInvDate->text();
            break;
    }
    m_dialogOK = true;
    desk::gDialogOK = true;
    desk::gDialogText = QString::number(m_option);
    accept();
}

void po_frmpoinvHeader::btnCancel_Click() {
    // The choice is not cleared on cancel, so it has meaning only while dialogOK() is true.
    m_dialogOK = false;
    desk::gDialogOK = false;
    reject();
}
