#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "desktop/EntryLimits.h"
#include "desktop/FormControls.h"
#include "desktop/NumberBoxes.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

// The three pages of the invoice and credit memo forms, in twips.

namespace {

using WindowPlacement::pixels;

constexpr int kRow = 345;

using WindowPlacement::twips;

using desk::form::label;

QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width,
               const char* column = nullptr) {
    auto* b = desk::form::box(parent, name, left, top, width);
    if (column)
        desk::limitToColumn(b, "soinv", column);
    return b;
}

QLineEdit* shown(QWidget* parent, const QString& name, int left, int top, int width) {
    QLineEdit* b = box(parent, name, left, top, width);
    b->setReadOnly(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAlignment(Qt::AlignRight);
    return b;
}

QComboBox* combo(QWidget* parent, const char* name, int left, int top, int width) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(twips(left, top - 15, width, 345));
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setGeometry(twips(left, top - 30, width, 375));
    return b;
}

QFrame* panel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(twips(left, top, width, height));
    return f;
}

}  // namespace

void SalesInvoiceForm::buildCustomerPage() {
    const SalesInvoicePolicy& p = m_policy;
    bkCustPanel->resize(pixels(9060), pixels(480));
    label(bkCustPanel, QStringLiteral("Customer No. :"), 90, 75, 1470);
    txtCustNo = box(bkCustPanel, QStringLiteral("txtCustNo"), 1560, 75, 1400, "custno");
    btnSelectCustomer =
        button(bkCustPanel, "btnSelectCustomer", QStringLiteral("Sea&rch .."), 3020, 75, 1000);
    label(bkCustPanel, QStringLiteral("Name :"), 4140, 75, 660);
    txtCustName = box(bkCustPanel, QStringLiteral("txtCustName"), 4800, 75, 4140, "badressname");

    QWidget* page = bkFrame1;
    label(page, p.sourceLabel, 120, 660, 1860);
    txtSoNo = box(page, QStringLiteral("txtSoNo"), 1980, 660, 1200, "sono");
    btnSelectSalesOrder = button(page, "btnSelectSalesOrder", p.sourceButton, 3240, 660, 3300);
    label(page, p.billToLabel, 120, 1005, 1500);
    label(page, QStringLiteral("Ship To :"), 4800, 1005, 780);
    cmbShipTo = combo(page, "cmbShipTo", 5580, 1005, 2760);
    cmbShipTo->setEditable(true);
    desk::limitToColumn(cmbShipTo->lineEdit(), "soinv", "sadressname");
    btnnewship = button(page, "btnnewship", QStringLiteral("&New"), 8400, 1005, 660);
    // The search, source and new ship-to buttons are clicked (or reached by their keys); Tab
    // passes them by.
    for (QPushButton* b : {btnSelectCustomer, btnSelectSalesOrder, btnnewship})
        b->setFocusPolicy(Qt::NoFocus);

    // Bill-to and ship-to addresses side by side: two lines, city, state and zip, country.
    struct Address {
        QLineEdit** box;
        const char* name;
        const char* column;
        int top, left, width;
    };
    const int b0 = 1005;
    const int s0 = 1005 + kRow;
    const Address addresses[] = {
        {&txtBillToAddress1, "txtBillToAddress1", "baddress1", b0, 1620, 3060},
        {&txtBillToAddress2, "txtBillToAddress2", "baddress2", b0 + kRow, 1620, 3060},
        {&txtBillToCity, "txtBillToCity", "bcity", b0 + 2 * kRow, 1620, 1500},
        {&txtBillToState, "txtBillToState", "bstate", b0 + 2 * kRow, 3150, 450},
        {&txtBillToZip, "txtBillToZip", "bzip", b0 + 2 * kRow, 3630, 1050},
        {&txtBillToCountry, "txtBillToCountry", "bcountry", b0 + 3 * kRow, 1620, 3060},
        {&txtShipToAddress1, "txtShipToAddress1", "saddress1", s0, 5580, 3480},
        {&txtShipToAddress2, "txtShipToAddress2", "saddress2", s0 + kRow, 5580, 3480},
        {&txtShipToCity, "txtShipToCity", "scity", s0 + 2 * kRow, 5580, 1620},
        {&txtShipToState, "txtShipToState", "sstate", s0 + 2 * kRow, 7230, 450},
        {&txtShipToZip, "txtShipToZip", "szip", s0 + 2 * kRow, 7710, 1350},
        {&txtShipToCountry, "txtShipToCountry", "scountry", s0 + 3 * kRow, 5580, 3480},
    };
    for (const Address& a : addresses)
        *a.box = box(page, QString::fromLatin1(a.name), a.left, a.top, a.width, a.column);
    label(page, QStringLiteral("Internal Memo :"), 120, b0 + 4 * kRow, 1500);
    txtMemo = box(page, QStringLiteral("txtMemo"), 1620, b0 + 4 * kRow, 3060, "memo");

    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twips(120, 2820, 8940, 30));

    // The inner box of three columns.
    auto* picture = new QWidget(page);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(twips(0, 2880, 9180, 6 * kRow + 60));
    const int top = 30;
    auto row = [&](int i) { return top + i * kRow; };
    lblInvoiceFormat = label(picture, QStringLiteral("Inv. # Style :"), 120, row(0), 1500);
    cmbInvoiceFormat = combo(picture, "cmbInvoiceFormat", 1620, row(0), 1500);
    const QString dateCaptions[4] = {p.dateLabel, QStringLiteral("Shipping Date :"),
                                     QStringLiteral("Due Date :"),
                                     QStringLiteral("Discount Date :")};
    for (int i = 0; i < 4; ++i) {
        label(picture, dateCaptions[i], 120, row(i + 1), 1500);
        meinvdate[i] = box(picture, QStringLiteral("meinvdate(%1)").arg(i), 1620, row(i + 1), 1200);
        meinvdate[i]->setMaxLength(10);
    }
    label(picture, QStringLiteral("Terms :"), 120, row(5), 1500);
    txtTerms = box(picture, QStringLiteral("txtTerms"), 1620, row(5), 1200, "terms");

    // The middle column's captions stand a pixel further left, so that "Invoice Status :"
    // fits before its box; the salesperson's name takes the names on file ("Joan Ortiz").
    constexpr int kMiddle = 3225, kMiddleLabel = 1395;
    label(picture, QStringLiteral("Sales Rep :"), kMiddle, row(0), kMiddleLabel);
    txtSalesRep = box(picture, QStringLiteral("txtSalesRep"), 4620, row(0), 800, "salesman");
    lblSalesRepName =
        label(picture, QString(), 5460, row(0), 870, QStringLiteral("lblSalesRepName"));
    label(picture, QStringLiteral("Ship Via :"), kMiddle, row(1), kMiddleLabel);
    txtShipVia = box(picture, QStringLiteral("txtShipVia"), 4620, row(1), 1200, "shipvia");
    label(picture, QStringLiteral("Split Comm?"), kMiddle, row(2), kMiddleLabel);
    txtSplitComm = box(picture, QStringLiteral("txtSplitComm"), 4620, row(2), 420);
    txtSplitComm->setMaxLength(1);
    lblspSplit = label(picture, QString(), 5100, row(2), 1170, QStringLiteral("lblspSplit"));
    lblspSplit->hide();
    label(picture, p.typeLabel, kMiddle, row(3), kMiddleLabel);
    cmbOrderType = combo(picture, "cmbOrderType", 4620, row(3), 1650);
    label(picture, p.statusLabel, kMiddle, row(4), kMiddleLabel);
    cmbOrderStatus = combo(picture, "cmbOrderStatus", 4620, row(4), 1650);
    label(picture, QStringLiteral("House/Factor :"), kMiddle, row(5), kMiddleLabel);
    cmbHF = combo(picture, "cmbHF", 4620, row(5), 720);

    const QString captions[5] = {p.referenceLabel, QStringLiteral("Price Group :"),
                                 QStringLiteral("Credit Ref. :"), QStringLiteral("Department :"),
                                 QStringLiteral("FOB :")};
    const char* const names[5] = {"txtCustPO", "txtTypeRef", "txtCreditRef", "txtDept", "txtFob"};
    const char* const columns[5] = {"custpo", "ordtyperef", "ordstatusref", "deptcode", "fob"};
    QLineEdit** boxes[5] = {&txtCustPO, &txtTypeRef, &txtCreditRef, &txtDept, &txtFob};
    for (int i = 0; i < 5; ++i) {
        label(picture, captions[i], 6390, row(i), 1380);
        *boxes[i] = box(picture, QString::fromLatin1(names[i]), 7770, row(i), 1290, columns[i]);
    }
    if (p.creditMemo) {
        cmbInvoiceFormat->hide();
        lblInvoiceFormat->hide();
    }
    lblVersionStamp = new QLabel(page);
    lblVersionStamp->setObjectName(QStringLiteral("lblVersionStamp"));
    lblVersionStamp->hide();
}

void SalesInvoiceForm::buildLinePage() {
    QWidget* p = bkFrame2;
    const int labelTop[2] = {30, 720};
    const int boxTop[2] = {360, 1050};
    for (const solines::LineBoxDesign& d : solines::kLineBoxes) {
        auto* b = new QLineEdit(p);
        b->setObjectName(QString::fromLatin1(d.name));
        lineBox[d.column] = b;
        if (d.row < 0) {
            b->hide();
            continue;
        }
        b->setGeometry(twips(d.left, boxTop[d.row], d.width, 315));
        if (!d.caption)
            continue;
        const bool shipped = d.column == solines::Ship;
        // A credit memo owes nothing back: its credited quantity takes the back order's place.
        if (m_policy.creditMemo && d.column == solines::BackOrder) {
            b->hide();
            continue;
        }
        label(p, shipped ? m_policy.shippedHeader : QString::fromLatin1(d.caption), d.left,
              labelTop[d.row], shipped && m_policy.creditMemo ? 1620 : d.width);
    }
    lineBox[solines::Extended]->setReadOnly(true);
    lineBox[solines::Extended]->setFocusPolicy(Qt::NoFocus);
    btnbrowseItem[0] = button(p, "btnbrowseItem(0)", QStringLiteral(".."), 1380, boxTop[0], 270);
    btnbrowseItem[1] = button(p, "btnbrowseItem(1)", QStringLiteral(".."), 4140, boxTop[0], 270);
    for (QPushButton* b : btnbrowseItem)
        b->setFocusPolicy(Qt::NoFocus);
    label(p, QStringLiteral("#"), 8520, labelTop[1], 480);
    m_line.txtLineNo = box(p, QStringLiteral("txtLineNo"), 8520, boxTop[1], 480);
    m_line.txtLineNo->setFocusPolicy(Qt::ClickFocus);
    if (!m_policy.creditMemo) {
        m_line.txtAlertMsg = box(p, QStringLiteral("txtAlertMsg"), 0, 0, 300);
        m_line.txtAlertMsg->setText(QStringLiteral("Alert Msg"));
        m_line.txtAlertMsg->hide();
        m_line.txtStock = box(p, QStringLiteral("txtStock"), 0, 0, 300);
        m_line.txtStock->setText(QStringLiteral("Stock"));
        m_line.txtStock->hide();
    }
    lblColor = label(p, QString(), 4440, labelTop[0], 840, QStringLiteral("lblColor"));
    lblSize = label(p, QString(), 5340, labelTop[0], 840, QStringLiteral("lblSize"));
    btnOK = button(p, "btnOK", QStringLiteral("&OK"), 6960, boxTop[0], 600);
    // Below the grid, left of the page buttons: the line commands.
    const int commandTop = 5400 - 375 - 60;
    btnRemove = button(p, "btnRemove", QStringLiteral("&Delete Line"), 120, commandTop, 1380);
    ribbonInsert = new QToolButton(p);
    ribbonInsert->setObjectName(QStringLiteral("ribbonInsert"));
    ribbonInsert->setText(QStringLiteral("Insert Mode"));
    ribbonInsert->setCheckable(true);
    ribbonInsert->setFocusPolicy(Qt::NoFocus);
    ribbonInsert->setGeometry(twips(1560, commandTop - 30, 1380, 375));

    fGrid = new grid::SpreadGrid(p);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->setGeometry(twips(120, 1470, 8940, 2940));
    solines::setUp(*fGrid, QStringLiteral("Color"), QStringLiteral("Size"), true);
    fGrid->setText(solines::Ship, 0, m_policy.shippedHeader);
    if (m_policy.creditMemo) {
        // The credit memo credits what was shipped; what was ordered and is owed stay hidden.
        fGrid->setColWidthChars(solines::Order, 0);
        fGrid->setColWidthChars(solines::BackOrder, 0);
        fGrid->setColWidthChars(solines::Ship, 8);
    }

    const char* const popups[4] = {"[F5] Sales History", "[F6] Stock Detail", "[F7] Item Picture",
                                   "[F8] Price Detail"};
    for (int i = 0; i < 4; ++i) {
        btnPopUp[i] = button(p, "", QString::fromLatin1(popups[i]), 120 + i * 1680, 4500, 1620);
        btnPopUp[i]->setObjectName(QStringLiteral("btnPopUp(%1)").arg(i));
        btnPopUp[i]->setFocusPolicy(Qt::NoFocus);
    }
    if (!m_policy.creditMemo)
        btnBarcodeScan =
            button(p, "btnBarcodeScan", QStringLiteral("&Barcode Scanning .."), 6840, 4500, 2220);
}

void SalesInvoiceForm::buildTotalsPage() {
    QWidget* p = bkFrame3;
    const int top = 720;
    QFrame* left = panel(p, "frameTotals", 120, top - 60, 4560, 7 * kRow + 120);
    auto leftRow = [&](int i) { return 60 + i * kRow; };
    auto pair = [&](const char* name, const QString& caption, int i, bool readOnly) {
        // The captions take "Amount Subject to Commission :"; the boxes stand after them.
        label(left, caption, 60, leftRow(i), 2940);
        QLineEdit* b = readOnly ? shown(left, QString::fromLatin1(name), 3000, leftRow(i), 1500)
                                : box(left, QString::fromLatin1(name), 3000, leftRow(i), 1500);
        b->setAlignment(Qt::AlignRight);
        return b;
    };
    totDcRate = pair("totDcRate", QStringLiteral("Discount Rate % :"), 0, false);
    totDcAmt = pair("totDcAmt", QStringLiteral("Discount Amount :"), 1, false);
    totTaxRate = pair("totTaxRate", QStringLiteral("Sales Tax Rate % :"), 2, false);
    totSubjTax = pair("totSubjTax", QStringLiteral("Amount Subject to Sales Tax :"), 3, true);
    totTaxAmt = pair("totTaxAmt", QStringLiteral("Sales Tax Amount :"), 4, false);
    totCommRate = pair("totCommRate", QStringLiteral("Commission Rate % :"), 5, false);
    totSubjComm = pair("totSubjComm", QStringLiteral("Amount Subject to Commission :"), 6, true);
    totDcAmtEntered = box(p, QStringLiteral("totDcAmtEntered"), 0, 0, 300);
    totDcAmtEntered->hide();

    // Quantity, boxes and weight under the left frame, then the remark.
    const int under = top - 60 + 7 * kRow + 180;
    label(p, QStringLiteral("Total Quantity:"), 180, under, 1980);
    totTotQty = shown(p, QStringLiteral("totTotQty"), 2160, under, 900);
    if (m_policy.creditMemo) {
        label(p, QStringLiteral("Total Weight :"), 180, under + kRow, 1980);
        totWeight = box(p, QStringLiteral("totWeight"), 2160, under + kRow, 900);
    } else {
        label(p, QStringLiteral("Total Box / Weight :"), 180, under + kRow, 1980);
        totbox = box(p, QStringLiteral("totbox"), 2160, under + kRow, 600);
        totWeight = box(p, QStringLiteral("totWeight"), 2820, under + kRow, 900);
        totbox->setAlignment(Qt::AlignRight);
    }
    totWeight->setAlignment(Qt::AlignRight);
    // The number of boxes is a count, the weight a quantity.
    if (totbox)
        desk::markNumberBox(totbox, desk::NumberKind::Whole);
    desk::markNumberBox(totWeight, desk::NumberKind::Quantity);

    const int remarkTop = under + 2 * kRow + 30;
    label(p, QStringLiteral(" Remarks"), 180, remarkTop, 900);
    btnRemark = button(p, "btnRemark", QStringLiteral("Select a Remark .."), 1080, remarkTop, 1800);
    txtRemark = new QPlainTextEdit(p);
    txtRemark->setObjectName(QStringLiteral("txtRemark"));
    txtRemark->setGeometry(twips(180, remarkTop + kRow + 30, 4500, 5310 - remarkTop - kRow - 90));
    txtRemark->setTabChangesFocus(true);

    // The summary column.
    QFrame* summary = panel(p, "frameSummary", 4800, top - 60, 4260, 7 * kRow + 120);
    auto sum = [&](const char* name, const QString& caption, int i) {
        label(summary, caption, 60, 60 + i * kRow, 2400);
        return shown(summary, QString::fromLatin1(name), 2520, 60 + i * kRow, 1620);
    };
    totSalesAmt = sum("totSalesAmt", m_policy.salesAmountLabel, 0);
    totDcAmtCopy = sum("totDcAmtCopy", QStringLiteral("Discount Amount :"), 1);
    totTaxAmtCopy = sum("totTaxAmtCopy", QStringLiteral("Sales Tax Amount :"), 2);
    label(summary, QStringLiteral("Freight Charge :"), 60, 60 + 3 * kRow, 2400);
    totFreight = box(summary, QStringLiteral("totFreight"), 2520, 60 + 3 * kRow, 1620);
    totFreight->setAlignment(Qt::AlignRight);
    totFreightCopy = shown(summary, QStringLiteral("totFreightCopy"), 0, 0, 300);
    totFreightCopy->hide();
    lblPrepayAmt = label(summary, QStringLiteral("Deposit/Prepay to Apply :"), 60, 60 + 4 * kRow,
                         2400, QStringLiteral("lblPrepayAmt"));
    totPrepayAmt = shown(summary, QStringLiteral("totPrepayAmt"), 2520, 60 + 4 * kRow, 1620);
    totTotAmt = sum("totTotAmt", m_policy.totalLabel, 5);
    if (!m_policy.creditMemo) {
        lblPayment = label(summary, QStringLiteral("Amount Paid :"), 60, 60 + 6 * kRow, 2400);
        txtPayment = box(summary, QStringLiteral("txtPayment"), 2520, 60 + 6 * kRow, 1620);
        txtPayment->setAlignment(Qt::AlignRight);
    } else {
        label(summary, QStringLiteral("Source Inv. Balance :"), 60, 60 + 6 * kRow, 2400);
        txtSourceInvBalance =
            shown(summary, QStringLiteral("txtSourceInvBalance"), 2520, 60 + 6 * kRow, 1620);
        txtSourceInvBalance->setText(QStringLiteral(".00"));
    }
    txtLastAutoNo = box(p, QStringLiteral("txtLastAutoNo"), 0, 0, 300);
    txtLastAutoNo->hide();
    txtSourceDepositNo = box(p, QStringLiteral("txtSourceDepositNo"), 0, 0, 300);
    txtSourceDepositNo->hide();

    const int buttonTop = 5400 - 375 - 90;
    if (!m_policy.creditMemo) {
        // Usable while a stored invoice is only shown: over the page, as placed by pageShown.
        freightPanel = new QWidget(bkTab);
        freightPanel->setObjectName(QStringLiteral("freightPanel"));
        freightPanel->resize(pixels(2280), pixels(405 + 375));
        freightPanel->hide();
        btnFtdetail = button(freightPanel, "btnFtdetail", QStringLiteral("&Box detail"), 0,
                             buttonTop + 30 - kFreightPanelTop, 1140);
        btnFtCharge = button(freightPanel, "btnFtCharge", QStringLiteral("&Ft. Charge"), 1200,
                             buttonTop + 30 - kFreightPanelTop, 1080);
        btnFtUpdate = button(freightPanel, "btnFtUpdate", QStringLiteral("Freight Charge &Update"),
                             0, 30, 2280);
        fs = new grid::SpreadGrid(p);
        fs->setObjectName(QStringLiteral("fs"));
        fs->setMode(grid::SpreadGrid::Mode::ReadOnly);
        fs->setMaxCols(14);
        fs->setMaxRows(0);
        fs->setText(1, 0, QStringLiteral("Box #"));
        fs->setText(2, 0, QStringLiteral("Weight"));
        fs->hide();
        return;
    }
    optionApplyPanel = panel(p, "optionApplyPanel", 4800, top + 7 * kRow + 120, 4260, 4 * 300 + 90);
    const char* const options[4] = {
        "Apply Credit to the Source Invoice Now", "Apply Credit to available Invoices Now",
        "Apply Credit to the Next Sales Invoice", "Leave this credit open to apply later"};
    for (int i = 0; i < 4; ++i) {
        OptionApply[i] = new QRadioButton(QString::fromLatin1(options[i]), optionApplyPanel);
        OptionApply[i]->setObjectName(QStringLiteral("OptionApply(%1)").arg(i));
        OptionApply[i]->setGeometry(twips(90, 45 + i * 300, 4080, 285));
    }
    // Usable in view mode, where the page itself is disabled: the panel lies over the page
    // (placed by setUnappliedShown).
    unappliedPanel = panel(bkTab, "unappliedPanel", 4800, top + 7 * kRow + 120, 4260, 900);
    label(unappliedPanel, QStringLiteral("Unapplied Amount :"), 60, 60, 1800);
    lblUnappliedAmount = label(unappliedPanel, QStringLiteral(".00"), 1860, 60, 1260,
                               QStringLiteral("lblUnappliedAmount"));
    lblUnappliedAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btnViewApplied = button(unappliedPanel, "btnViewApplied",
                            QStringLiteral("View Applied Detail .."), 60, 450, 2040);
    btnApplyPayment = button(unappliedPanel, "btnApplyPayment", QStringLiteral("Apply Credit .."),
                             2160, 450, 2040);
    unappliedPanel->hide();
    optionApplyPanel->hide();
}

void SalesInvoiceForm::buildSideMenu() {
    addMenuCommand(QStringLiteral("btnMuSalesHistory"), QStringLiteral("  [ F5 ]   Sales History"));
    addMenuCommand(QStringLiteral("btnMuStockStatus"), QStringLiteral("  [ F6 ]   Stock Status"));
    addMenuCommand(QStringLiteral("btnMuPicture"), QStringLiteral("  [ F7 ]   Item Picture"));
    addMenuCommand(QStringLiteral("btnMuPriceLookup"), QStringLiteral("  [ F8 ]   Price Lookup"));
    addMenuCommand(QStringLiteral("btnMuInvoiceHistory"), QStringLiteral("  Invoice History"));
    // Entries the menu lists without an action.
    addMenuCommand(QStringLiteral("btnMuOrderStatus"), QStringLiteral("  Order Status Inquiry"));
    addMenuCommand(QStringLiteral("btnMuShipAddress"), QStringLiteral("  Shipping Address"));
    addMenuCommand(QStringLiteral("btnMuCustInquiry"), QStringLiteral("  Customer Inquiry"));
}
