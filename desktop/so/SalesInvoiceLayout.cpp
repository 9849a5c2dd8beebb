/*
 * Creates the widgets of the customer, line and totals pages and the commands of the side menu,
 * for the invoice and the credit memo alike. The form's policy supplies the captions that differ
 * and decides which boxes are hidden, moved or not created at all. Small helpers make named,
 * placed widgets, and the builders store them in form members that the rest of the form works
 * with. Members that belong to one kind of document stay unset in the other, so code shared by
 * both must test them first. Within a page, widgets placed relative to others come after them.
 */
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "desktop/EntryLimits.h"
#include "desktop/FieldWidths.h"
#include "desktop/FormControls.h"
#include "desktop/NumberBoxes.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "desktop/so/SalesPageLayout.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

// The three pages of the invoice and credit memo forms, in twips.

namespace {

using WindowPlacement::pixels;

using salespage::kRow;

using WindowPlacement::twips;

using desk::form::label;

// Both documents are stored in soinv, so the table is fixed here and callers name just the column.
// Without a column the box gets no column limit, as with the totals and the hidden boxes.
QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width,
               const char* column = nullptr) {
    auto* b = desk::form::box(parent, name, left, top, width);
    if (column)
        desk::limitToColumn(b, "soinv", column);
    return b;
}

// For figures the user reads but does not enter: Tab and mouse clicks give it no focus, while code
// can still set its text.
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
    // Raised by 15 so that the taller combo shares its middle with a 315 high box in the same row:
    // at top 660 it runs from 645 to 990, the box from 660 to 975, and both centre on 817.5.
    c->setGeometry(twips(left, top - 15, width, 345));
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Qt makes buttons in a dialog auto-default, which would let Enter in a box press one of them.
    b->setAutoDefault(false);
    // Raised by 30 for the same common middle: 375 high at top 660 runs from 630 to 1005. A caller
    // that needs an exact top edge has to add the 30 back.
    b->setGeometry(twips(left, top - 30, width, 375));
    return b;
}

// Widgets given this frame as parent are placed from its own top left corner, not the page's.
QFrame* panel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(twips(left, top, width, height));
    return f;
}

}  // namespace

// Fills two parents: the customer's number and name go into bkCustPanel, everything else into
// bkFrame1, so the tops used for the two are measured from different origins.
void SalesInvoiceForm::buildCustomerPage() {
    using namespace salespage;
    const SalesInvoicePolicy& p = m_policy;
    bkCustPanel->resize(pixels(kRight - 60), pixels(480));
    label(bkCustPanel, QStringLiteral("Customer No. :"), 90, 75, kCustomerBox - 90);
    txtCustNo =
        box(bkCustPanel, QStringLiteral("txtCustNo"), kCustomerBox, 75, kCodeWithLookup, "custno");
    btnSelectCustomer = button(bkCustPanel, "btnSelectCustomer", QStringLiteral("Sea&rch .."),
                               kSearchLeft, 75, kSearchWidth);
    label(bkCustPanel, QStringLiteral("Name :"), kNameCaption, 75, kNameCaptionWidth);
    // The width is worked back from the right, so the box ends at kRight - 120, which is 60 twips
    // inside the panel's width of kRight - 60.
    txtCustName = box(bkCustPanel, QStringLiteral("txtCustName"), kCustomerName, 75,
                      kRight - 120 - kCustomerName, "badressname");

    QWidget* page = bkFrame1;
    label(page, p.sourceLabel, kLeftCaption, 660, 1860);
    txtSoNo = box(page, QStringLiteral("txtSoNo"), 1980, 660, kCodeWidth, "sono");
    btnSelectSalesOrder =
        button(page, "btnSelectSalesOrder", p.sourceButton, 1980 + kCodeWidth + 60, 660, 3300);
    label(page, p.billToLabel, kLeftCaption, 1005, kLeftCaptionWidth);
    label(page, QStringLiteral("Ship To :"), kShipToCaption, 1005, kShipToCaptionWidth);
    // The 720 twips taken off the column's width make room for the 660 wide New button.
    cmbShipTo = combo(page, "cmbShipTo", kShipTo, 1005, kShipToWidth - 720);
    // Must come before the limit below: a combo box that is not editable has no line edit, and
    // lineEdit() would return null.
    cmbShipTo->setEditable(true);
    desk::limitToColumn(cmbShipTo->lineEdit(), "soinv", "sadressname");
    btnnewship = button(page, "btnnewship", QStringLiteral("&New"), kRight - 660, 1005, 660);
    // The search, source and new ship-to buttons are clicked (or reached by their keys); Tab
    // passes them by.
    for (QPushButton* b : {btnSelectCustomer, btnSelectSalesOrder, btnnewship})
        b->setFocusPolicy(Qt::NoFocus);

    // Bill-to and ship-to addresses side by side: two lines, city, state and zip, country.
    struct Address {
        // Points at the form's member, so the loop below can store the new box in it.
        QLineEdit** box;
        const char* name;
        const char* column;
        int top, left, width;
    };
    const int b0 = 1005;
    // The ship-to address starts one row lower because its first row holds the ship-to combo. The
    // bill-to name stands in the customer panel, so that address can start at once.
    const int s0 = 1005 + kRow;
    // City, state and zip share one row. The state follows the city after a gap of 30, and the zip
    // is placed from the right so that it ends with the column.
    const int billCity = cityWidth(kAddressWidth), shipCity = cityWidth(kShipToWidth);
    const Address addresses[] = {
        {&txtBillToAddress1, "txtBillToAddress1", "baddress1", b0, kBillTo, kAddressWidth},
        {&txtBillToAddress2, "txtBillToAddress2", "baddress2", b0 + kRow, kBillTo, kAddressWidth},
        {&txtBillToCity, "txtBillToCity", "bcity", b0 + 2 * kRow, kBillTo, billCity},
        {&txtBillToState, "txtBillToState", "bstate", b0 + 2 * kRow, kBillTo + billCity + 30,
         kStateWidth},
        {&txtBillToZip, "txtBillToZip", "bzip", b0 + 2 * kRow, kBillTo + kAddressWidth - kZipWidth,
         kZipWidth},
        {&txtBillToCountry, "txtBillToCountry", "bcountry", b0 + 3 * kRow, kBillTo, kAddressWidth},
        {&txtShipToAddress1, "txtShipToAddress1", "saddress1", s0, kShipTo, kShipToWidth},
        {&txtShipToAddress2, "txtShipToAddress2", "saddress2", s0 + kRow, kShipTo, kShipToWidth},
        {&txtShipToCity, "txtShipToCity", "scity", s0 + 2 * kRow, kShipTo, shipCity},
        {&txtShipToState, "txtShipToState", "sstate", s0 + 2 * kRow, kShipTo + shipCity + 30,
         kStateWidth},
        {&txtShipToZip, "txtShipToZip", "szip", s0 + 2 * kRow, kRight - kZipWidth, kZipWidth},
        {&txtShipToCountry, "txtShipToCountry", "scountry", s0 + 3 * kRow, kShipTo, kShipToWidth},
    };
    // The table's order is also the order of creation, which Qt takes as the default tab order:
    // the whole bill-to address, then the ship-to address.
    for (const Address& a : addresses)
        *a.box = box(page, QString::fromLatin1(a.name), a.left, a.top, a.width, a.column);
    // Has to follow the loop, which is what gives these members their boxes.
    desk::fields::markAddress(txtBillToCity, txtBillToState, txtBillToZip);
    desk::fields::markAddress(txtShipToCity, txtShipToState, txtShipToZip);
    label(page, QStringLiteral("Internal Memo :"), kLeftCaption, b0 + 4 * kRow, kLeftCaptionWidth);
    txtMemo = box(page, QStringLiteral("txtMemo"), kBillTo, b0 + 4 * kRow, kAddressWidth, "memo");

    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twips(120, 2820, kRight - 120, 30));

    // The inner box of three columns.
    auto* picture = new QWidget(page);
    picture->setObjectName(QStringLiteral("Picture1"));
    // Room for rows 0 to 5 with 30 twips above and 30 below. A seventh row would need a greater
    // height here, as a child widget is clipped to its parent.
    picture->setGeometry(twips(0, 2880, kRight + 120, 6 * kRow + 60));
    const int top = 30;
    auto row = [&](int i) { return top + i * kRow; };
    lblInvoiceFormat =
        label(picture, QStringLiteral("Inv. # Style :"), kLeftCaption, row(0), kLeftCaptionWidth);
    cmbInvoiceFormat = combo(picture, "cmbInvoiceFormat", kLeftBox, row(0), 1500);
    const QString dateCaptions[4] = {p.dateLabel, QStringLiteral("Shipping Date :"),
                                     QStringLiteral("Due Date :"),
                                     QStringLiteral("Discount Date :")};
    // Index 0 is the document's own date, 1 shipping, 2 due and 3 discount. Each stands one row
    // below its index because row 0 holds the number style, so the due date is in row 3.
    for (int i = 0; i < 4; ++i) {
        label(picture, dateCaptions[i], kLeftCaption, row(i + 1), kLeftCaptionWidth);
        meinvdate[i] =
            box(picture, QStringLiteral("meinvdate(%1)").arg(i), kLeftBox, row(i + 1), kDateWidth);
        // Ten characters hold a two-digit day and month, a four-digit year and two separators.
        meinvdate[i]->setMaxLength(10);
    }
    label(picture, QStringLiteral("Terms :"), kLeftCaption, row(5), kLeftCaptionWidth);
    txtTerms = box(picture, QStringLiteral("txtTerms"), kLeftBox, row(5), kCodeWithLookup, "terms");

    // The middle column; the salesperson's name stands after its code's lookup button.
    label(picture, QStringLiteral("Sales Rep :"), kMiddleCaption, row(0), kMiddleCaptionWidth);
    txtSalesRep = box(picture, QStringLiteral("txtSalesRep"), kMiddleBox, row(0), kCodeWithLookup,
                      "salesman");
    lblSalesRepName = desk::form::nameLabel(picture, kNameLeft, row(0), kNameWidth, kNameRows, kRow,
                                            QStringLiteral("lblSalesRepName"));
    label(picture, QStringLiteral("Ship Via :"), kMiddleCaption, row(1), kMiddleCaptionWidth);
    txtShipVia =
        box(picture, QStringLiteral("txtShipVia"), kMiddleBox, row(1), kCodeWithLookup, "shipvia");
    // The codes take what the documents store of them (a terms code six characters).
    desk::limitToStored(txtTerms, "soinv", "terms");
    desk::limitToStored(txtSalesRep, "soinv", "salesman");
    desk::limitToStored(txtShipVia, "soinv", "shipvia");
    label(picture, QStringLiteral("Split Comm?"), kMiddleCaption, row(2), kMiddleCaptionWidth);
    txtSplitComm = box(picture, QStringLiteral("txtSplitComm"), kMiddleBox, row(2), 420);
    txtSplitComm->setMaxLength(1);
    // Begins 60 twips after the 420 wide box and stops 120 short of the right-hand captions. It
    // starts empty and hidden.
    lblspSplit = label(picture, QString(), kMiddleBox + 480, row(2),
                       kRightCaption - 120 - (kMiddleBox + 480), QStringLiteral("lblspSplit"));
    lblspSplit->hide();
    label(picture, p.typeLabel, kMiddleCaption, row(3), kMiddleCaptionWidth);
    cmbOrderType = combo(picture, "cmbOrderType", kMiddleBox, row(3), 1650);
    label(picture, p.statusLabel, kMiddleCaption, row(4), kMiddleCaptionWidth);
    cmbOrderStatus = combo(picture, "cmbOrderStatus", kMiddleBox, row(4), 1650);
    label(picture, QStringLiteral("House/Factor :"), kMiddleCaption, row(5), kMiddleCaptionWidth);
    cmbHF = combo(picture, "cmbHF", kMiddleBox, row(5), 720);

    // The four arrays are read with one index and must stay in step: entry 3 is the caption
    // "Department :", the name txtDept, the column deptcode and the member txtDept, all for row 3.
    const QString captions[5] = {p.referenceLabel, QStringLiteral("Price Group :"),
                                 QStringLiteral("Credit Ref. :"), QStringLiteral("Department :"),
                                 QStringLiteral("FOB :")};
    const char* const names[5] = {"txtCustPO", "txtTypeRef", "txtCreditRef", "txtDept", "txtFob"};
    const char* const columns[5] = {"custpo", "ordtyperef", "ordstatusref", "deptcode", "fob"};
    QLineEdit** boxes[5] = {&txtCustPO, &txtTypeRef, &txtCreditRef, &txtDept, &txtFob};
    for (int i = 0; i < 5; ++i) {
        label(picture, captions[i], kRightCaption, row(i), kRightCaptionWidth);
        *boxes[i] =
            box(picture, QString::fromLatin1(names[i]), kRightBox, row(i), kCodeWidth, columns[i]);
    }
    // Hidden rather than left out, so both members are valid in either form and the other rows
    // keep their places.
    if (p.creditMemo) {
        cmbInvoiceFormat->hide();
        lblInvoiceFormat->hide();
    }
    lblVersionStamp = new QLabel(page);
    lblVersionStamp->setObjectName(QStringLiteral("lblVersionStamp"));
    lblVersionStamp->hide();
}

// Builds the entry boxes from the solines::kLineBoxes table, then the buttons placed by them, the
// grid and the commands below it. The same solines column numbers index the boxes and the grid.
void SalesInvoiceForm::buildLinePage() {
    QWidget* p = bkFrame2;
    // Captions and boxes of the two entry rows. The second row's captions start at 720, its 315
    // high boxes run from 1050 to 1365, and the grid begins at 1470.
    const int labelTop[2] = {30, 720};
    const int boxTop[2] = {360, 1050};
    for (const solines::LineBoxDesign& d : solines::kLineBoxes) {
        auto* b = new QLineEdit(p);
        b->setObjectName(QString::fromLatin1(d.name));
        // Stored before the tests below, so a column that is not shown still has a box to hold its
        // value.
        lineBox[d.column] = b;
        // A negative row marks a column without a place on the page; it needs no geometry or
        // caption.
        if (d.row < 0) {
            b->hide();
            continue;
        }
        const salespage::LineBox& at = salespage::lineBox(d.column);
        b->setGeometry(twips(at.left, boxTop[at.row], at.width, 315));
        // Such a box is placed and visible, but gets no label in this loop.
        if (!d.caption)
            continue;
        const bool shipped = d.column == solines::Ship;
        // A credit memo owes nothing back: its credited quantity takes the back order's place.
        if (m_policy.creditMemo && d.column == solines::BackOrder) {
            b->hide();
            continue;
        }
        // The credit memo's "Credit Qty." is longer than "Ship", so its caption is widened to
        // 1620, over the place the hidden back order leaves free.
        label(p, shipped ? m_policy.shippedHeader : QString::fromLatin1(d.caption), at.left,
              labelTop[at.row], shipped && m_policy.creditMemo ? 1620 : at.width);
    }
    lineBox[solines::Extended]->setReadOnly(true);
    lineBox[solines::Extended]->setFocusPolicy(Qt::NoFocus);
    // Gives the left edge for a button 30 twips after a box. Qt's right() is the last pixel
    // inside: a box at 100 and 50 wide has right() 149, so 1 is added to get 150. It reads real
    // geometry, so the loop above must have placed the boxes.
    const auto after = [this](int column) {
        return WindowPlacement::twips(lineBox[column]->geometry().right() + 1) + 30;
    };
    btnbrowseItem[0] =
        button(p, "btnbrowseItem(0)", QStringLiteral(".."), after(solines::ItemNo), boxTop[0], 270);
    btnbrowseItem[1] = button(p, "btnbrowseItem(1)", QStringLiteral(".."),
                              after(solines::Description), boxTop[0], 270);
    for (QPushButton* b : btnbrowseItem)
        b->setFocusPolicy(Qt::NoFocus);
    label(p, QStringLiteral("#"), salespage::kLineNumber, labelTop[0], 480);
    m_line.txtLineNo = box(p, QStringLiteral("txtLineNo"), salespage::kLineNumber, boxTop[0], 480);
    // Tab passes the line number by, but a click can still enter it.
    m_line.txtLineNo->setFocusPolicy(Qt::ClickFocus);
    // On a credit memo both members stay unset, so code that serves both forms has to test them.
    if (!m_policy.creditMemo) {
        m_line.txtAlertMsg = box(p, QStringLiteral("txtAlertMsg"), 0, 0, 300);
        m_line.txtAlertMsg->setText(QStringLiteral("Alert Msg"));
        m_line.txtAlertMsg->hide();
        m_line.txtStock = box(p, QStringLiteral("txtStock"), 0, 0, 300);
        m_line.txtStock->setText(QStringLiteral("Stock"));
        m_line.txtStock->hide();
    }
    const salespage::LineBox& rowBox = salespage::lineBox(solines::RowText);
    const salespage::LineBox& colBox = salespage::lineBox(solines::ColText);
    // These two captions are kept as members and start empty, so their text can be set later,
    // unlike the fixed captions above.
    lblColor =
        label(p, QString(), rowBox.left, labelTop[0], rowBox.width, QStringLiteral("lblColor"));
    lblSize =
        label(p, QString(), colBox.left, labelTop[0], colBox.width, QStringLiteral("lblSize"));
    btnOK = button(p, "btnOK", QStringLiteral("&OK"), salespage::kLineCommands, boxTop[1], 600);
    // Below the grid, left of the page buttons: the line commands.
    const int commandTop = 5400 - 375 - 60;
    btnRemove = button(p, "btnRemove", QStringLiteral("&Delete Line"), 120, commandTop, 1380);
    ribbonInsert = new QToolButton(p);
    ribbonInsert->setObjectName(QStringLiteral("ribbonInsert"));
    ribbonInsert->setText(QStringLiteral("Insert Mode"));
    ribbonInsert->setCheckable(true);
    ribbonInsert->setFocusPolicy(Qt::NoFocus);
    // Set directly rather than through button(), so the 30 that button() takes off is taken off
    // here to line up with Delete Line beside it.
    ribbonInsert->setGeometry(twips(1560, commandTop - 30, 1380, 375));

    fGrid = new grid::SpreadGrid(p);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->setGeometry(twips(120, 1470, salespage::kRight - 120, 2940));
    // The policy's heading and the credit memo's widths below come after this call, so that they
    // have the last word over what it sets.
    solines::setUp(*fGrid, QStringLiteral("Color"), QStringLiteral("Size"), true);
    fGrid->setText(solines::Ship, 0, m_policy.shippedHeader);
    // A width of 0 hides a column without removing it, so the solines column numbers still fit the
    // grid in both forms.
    if (m_policy.creditMemo) {
        // The credit memo credits what was shipped; what was ordered and is owed stay hidden.
        fGrid->setColWidthChars(solines::Order, 0);
        fGrid->setColWidthChars(solines::BackOrder, 0);
        fGrid->setColWidthChars(solines::Ship, 8);
    }

    const char* const popups[4] = {"[F5] Sales History", "[F6] Stock Detail", "[F7] Item Picture",
                                   "[F8] Price Detail"};
    // A step of 1680 for buttons 1620 wide leaves gaps of 60; the last one runs from 5160 to 6780.
    for (int i = 0; i < 4; ++i) {
        btnPopUp[i] = button(p, "", QString::fromLatin1(popups[i]), 120 + i * 1680, 4500, 1620);
        btnPopUp[i]->setObjectName(QStringLiteral("btnPopUp(%1)").arg(i));
        // Without focus of its own, a clicked button leaves the cursor in the line box being
        // filled in.
        btnPopUp[i]->setFocusPolicy(Qt::NoFocus);
    }
    if (!m_policy.creditMemo)
        btnBarcodeScan = button(p, "btnBarcodeScan", QStringLiteral("&Barcode Scanning .."),
                                salespage::kRight - 2220, 4500, 2220);
}

// The two frames, the quantities, the remark and the summary are common to both documents. An
// invoice then gets its freight buttons and box grid and returns; the code after that return runs
// for a credit memo.
void SalesInvoiceForm::buildTotalsPage() {
    QWidget* p = bkFrame3;
    const int top = 720;
    QFrame* left = panel(p, "frameTotals", 120, top - 60, 4560, 7 * kRow + 120);
    auto leftRow = [&](int i) { return 60 + i * kRow; };
    // Makes one row of the left frame, a caption and a right-aligned box. readOnly picks shown()
    // for the two "subject to" amounts and an entry box for the rates and amounts.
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
    // A hidden box that carries a value for the code, so its position and width mean nothing. The
    // other boxes placed at 0, 0 and hidden on this page are of the same sort.
    totDcAmtEntered = box(p, QStringLiteral("totDcAmtEntered"), 0, 0, 300);
    totDcAmtEntered->hide();

    // Quantity, boxes and weight under the left frame, then the remark.
    const int under = top - 60 + 7 * kRow + 180;
    label(p, QStringLiteral("Total Quantity:"), 180, under, 1980);
    totTotQty = shown(p, QStringLiteral("totTotQty"), 2160, under, 1350);
    // A credit memo has no box count, so its weight moves left to 2160 and totbox stays unset. The
    // test of totbox below relies on that member starting out null.
    if (m_policy.creditMemo) {
        label(p, QStringLiteral("Total Weight :"), 180, under + kRow, 1980);
        totWeight = box(p, QStringLiteral("totWeight"), 2160, under + kRow, 1080);
    } else {
        label(p, QStringLiteral("Total Box / Weight :"), 180, under + kRow, 1980);
        totbox = box(p, QStringLiteral("totbox"), 2160, under + kRow, 660);
        totWeight = box(p, QStringLiteral("totWeight"), 2880, under + kRow, 1080);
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
    // The height is what remains of the page: whatever the rows above take, the lower edge falls
    // at 5250.
    txtRemark->setGeometry(twips(180, remarkTop + kRow + 30, 4500, 5310 - remarkTop - kRow - 90));
    // Tab would otherwise be typed into the remark instead of leaving it.
    txtRemark->setTabChangesFocus(true);

    // The summary column.
    QFrame* summary = panel(p, "frameSummary", 4800, top - 60, 4260, 7 * kRow + 120);
    // Makes one read-only row of the summary. The freight charge is entered by the user, so it is
    // built by hand in row 3 instead.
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
    // A hidden second copy of the freight; the freight update writes the same text to both, and
    // they should be kept equal.
    totFreightCopy = shown(summary, QStringLiteral("totFreightCopy"), 0, 0, 300);
    totFreightCopy->hide();
    lblPrepayAmt = label(summary, QStringLiteral("Deposit/Prepay to Apply :"), 60, 60 + 4 * kRow,
                         2400, QStringLiteral("lblPrepayAmt"));
    totPrepayAmt = shown(summary, QStringLiteral("totPrepayAmt"), 2520, 60 + 4 * kRow, 1620);
    totTotAmt = sum("totTotAmt", m_policy.totalLabel, 5);
    // The last summary row differs: an invoice takes a payment, a credit memo shows what is still
    // open on its source invoice. The other form's member stays unset.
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
        // The parent is bkTab and not the page, because Qt disables the children of a disabled
        // widget along with it.
        freightPanel->setObjectName(QStringLiteral("freightPanel"));
        // Wide enough for the lower pair: 1140, a gap of 60, then 1080 make 2280, the width of the
        // update button above them.
        freightPanel->resize(pixels(2280), pixels(405 + 375));
        freightPanel->hide();
        // The page position is turned into one within the panel by taking off kFreightPanelTop.
        // The added 30 cancels what button() takes off, so the button's edge lies exactly at
        // buttonTop.
        btnFtdetail = button(freightPanel, "btnFtdetail", QStringLiteral("&Box detail"), 0,
                             buttonTop + 30 - kFreightPanelTop, 1140);
        btnFtCharge = button(freightPanel, "btnFtCharge", QStringLiteral("&Ft. Charge"), 1200,
                             buttonTop + 30 - kFreightPanelTop, 1080);
        btnFtUpdate = button(freightPanel, "btnFtUpdate", QStringLiteral("Freight Charge &Update"),
                             0, 30, 2280);
        // This grid is not for display: it stays hidden and holds the invoice's boxes, one to a
        // row, for the box detail and the rate calculator. It starts with no rows, which
        // btnFtCharge_Click reads as an invoice without boxes.
        fs = new grid::SpreadGrid(p);
        fs->setObjectName(QStringLiteral("fs"));
        fs->setMode(grid::SpreadGrid::Mode::ReadOnly);
        fs->setMaxCols(14);
        fs->setMaxRows(0);
        fs->setText(1, 0, QStringLiteral("Box #"));
        fs->setText(2, 0, QStringLiteral("Weight"));
        fs->hide();
        // An invoice is finished here, so anything both documents need must be built above this
        // branch.
        return;
    }
    optionApplyPanel = panel(p, "optionApplyPanel", 4800, top + 7 * kRow + 120, 4260, 4 * 300 + 90);
    const char* const options[4] = {
        "Apply Credit to the Source Invoice Now", "Apply Credit to available Invoices Now",
        "Apply Credit to the Next Sales Invoice", "Leave this credit open to apply later"};
    // Radio buttons with the same parent exclude each other in Qt, so no button group is needed.
    // The index tells the choices apart, so changing the order of the texts changes what each
    // index means.
    for (int i = 0; i < 4; ++i) {
        OptionApply[i] = new QRadioButton(QString::fromLatin1(options[i]), optionApplyPanel);
        OptionApply[i]->setObjectName(QStringLiteral("OptionApply(%1)").arg(i));
        OptionApply[i]->setGeometry(twips(90, 45 + i * 300, 4080, 285));
    }
    // Usable in view mode, where the page itself is disabled: the panel lies over the page
    // (placed by setUnappliedShown).
    unappliedPanel = panel(bkTab, "unappliedPanel", 4800, top + 7 * kRow + 120, 4260, 900);
    label(unappliedPanel, QStringLiteral("Unapplied Amount :"), 60, 60, 1800);
    // Shows zero until an amount is set.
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

// The first four commands follow the order and the keys of the F5 to F8 buttons on the line page.
// The key in brackets is plain caption text, so a changed key has to be changed in both places.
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
