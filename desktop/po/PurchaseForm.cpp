/*
 * Builds and runs one form that serves as purchase order, receipt or debit memo, with m_policy
 * deciding which widgets exist, their captions and how the lines are totalled. The constructor
 * lays out the header, line and totals pages, then ties the line boxes and grid together through
 * m_line for the shared item and line entry objects, and last applies the stored settings. Lines
 * live as text in the grid; mf_CalcTotals reads them back and fills the totals boxes, which the
 * discount and freight handlers parse again. Widgets that belong to one kind are null for the
 * others, so shared code tests them first.
 */
#include "desktop/po/PurchaseForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "base/Clock.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/FieldWidths.h"
#include "desktop/FormControls.h"
#include "desktop/GridWidths.h"
#include "desktop/Lookup.h"
#include "desktop/NumberBoxes.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/po/PurchaseHeaderEntry.h"
#include "desktop/so/OrderFigures.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineBoxes.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/SalesOrderSetup.h"
#include "desktop/sy/mm_BarcodeScan.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using purchase::Kind;
using WindowPlacement::pixels;

constexpr int kPageHeight = 5100;  // twips below the page tabs
constexpr int kRow = 345;          // one row of boxes
// A remark column declared this wide or wider takes any length.
constexpr int kUnlimitedRemark = 60001;

using WindowPlacement::twips;

using desk::form::label;

using desk::form::box;

// Makes an invisible box that serves as a named store for a value. The parent owns it, and other
// code can reach it with findChild by the name given here.
QLineEdit* hiddenBox(QWidget* parent, const QString& name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->hide();
    return b;
}

// The 15 twips taken off the top centre the 345 high combo on a 315 high text box of the same row,
// so callers pass the row's plain top.
QComboBox* combo(QWidget* parent, const char* name, int left, int top, int width) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(twips(left, top - 15, width, 345));
    return c;
}

// Takes the row's top and moves up 30 twips, so that a 375 high button sits centred on a 315 high
// box. With autoDefault off, Enter in a dialog does not press it.
QPushButton* button(QWidget* parent, const QString& name, const QString& text, int left, int top,
                    int width) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(twips(left, top - 30, width, 375));
    return b;
}

// A small lookup button at the right end of its box, which gives up the room.
QPushButton* browseButton(QLineEdit* box, const QString& name, bool beside = false) {
    // The rectangle is copied before the box shrinks, as the button is placed from the old right
    // edge. A box at x 100, 150 wide and 21 high becomes 127 wide and its button starts at 229,
    // leaving a gap of 2 pixels. With beside set, the box keeps its width and the button starts at
    // 252.
    const QRect r = box->geometry();
    const int side = r.height();
    if (!beside)
        box->setGeometry(r.x(), r.y(), r.width() - side - 2, r.height());
    auto* b = new QPushButton(QStringLiteral("..."), box->parentWidget());
    b->setObjectName(name);
    b->setAutoDefault(false);
    // Without a focus policy, a click on the button leaves the focus in the box, so the box's
    // focus-out handling does not run just because a lookup is opened.
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(beside ? r.right() + 3 : r.right() - side + 1, r.y(), side, side);
    return b;
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

void paint(QWidget* w, bool grey) {
    OrderLineBoxes::paint(w, grey);
}

// The line grid's columns: heading and width in the grid's characters (0 hidden).
struct ColumnDesign {
    const char* heading;
    double width;
};
// The grid counts its columns from 1 and this table from 0, so column c is described by entry c -
// 1. The policy's column count must not exceed the 23 entries.
constexpr ColumnDesign kColumns[23] = {
    {"Item No.", 12.38}, {"Description", 18}, {"Color", 6},           {"Size", 6},
    {"W/H", 0},          {"Order", 5.25},     {"Rcvd", 5.12},         {"Bk Ord", 5},
    {"U/M", 5.75},       {"Unit Cost", 7.5},  {"Extended", 9.75},     {"Taxable", 0},
    {"DC %", 0},         {"DC Amount", 0},    {"DC Amt Entered?", 0}, {"Subj to Comm ?", 0},
    {"Comm %", 0},       {"Item Type", 0},    {"Sales Factor", 0},    {"AutoNum", 0},
    {"EditFlag", 0},     {"Min. Price", 0},   {"S/O No.", 0},
};

// The line boxes, by the grid's column: name, caption and place (row, left, width) in twips
// above the grid; row -1 is a box never shown.
struct LineBoxDesign {
    // Also the index into lineBox, so a box and the grid column it edits share one number
    // throughout the form.
    int column;
    const char* name;
    const char* caption;
    int row, left, width;
};
// Columns 20, 21 and 23 have no box. The entries at positions 2 and 3 must stay the ones for grid
// columns 3 and 4, because buildLinePage takes the places of lblColor and lblSize from them by
// position.
constexpr LineBoxDesign kLineBoxes[] = {
    {1, "txtItemNo", "Item No", 0, 540, 2250},  // its lookup button at its right end
    {2, "txtDescription", "Description", 0, 2850, 2000},
    {3, "TxtRowText", nullptr, 0, 5240, 1905},
    {4, "TxtColText", nullptr, 0, 7205, 1905},
    {9, "txtUM", "U/M", 0, 9170, 1905},  // a new item's "EACH"
    {6, "txtOrder", "Order", 1, 120, 1125},
    {7, "txtShip", "Rcvd", 1, 1305, 1125},
    {8, "txtBkOrd", "Bk Ord", 1, 2490, 1125},
    {10, "txtUnit", "Unit Cost", 1, 3675, 1350},
    {11, "txtExtended", "Extended", 1, 5085, 1380},
    {5, "txtWH", nullptr, -1, 0, 0},
    {12, "txtTax", nullptr, -1, 0, 0},
    {13, "txtDCPercent", nullptr, -1, 0, 0},
    {14, "txtDcAmount", nullptr, -1, 0, 0},
    {15, "txtDCAMTEntered", nullptr, -1, 0, 0},
    {16, "txtSubjComm", nullptr, -1, 0, 0},
    {17, "txtCommPercent", nullptr, -1, 0, 0},
    {18, "txtItemType", nullptr, -1, 0, 0},
    {19, "txtSalesFactor", nullptr, -1, 0, 0},
    {22, "txtMinPrice", nullptr, -1, 0, 0},
};
// The two rows of the line entry (captions above their boxes) and the line's commands after
// the second row's boxes.
constexpr int kLineLabelTop[2] = {30, 690}, kLineBoxTop[2] = {330, 990};
// Starts 120 twips after the second row's last box: txtExtended begins at 5085 and is 1380 wide,
// so it ends at 6465, and the commands begin at 6585.
constexpr int kLineCommandsLeft = 6585;
// The pages' right edge; a code box, and one that gives its right end to its lookup button;
// the bill-to and ship-to addresses side by side.
constexpr int kRight = purchase::kFormWidth - 2 * 120 - 120;
constexpr int kCodeWidth = 1905, kCodeWithLookup = 2250;
// Worked out, the ship-to caption starts at 1650 + 3600 + 120 = 5370 and its boxes at 5370 + 780 =
// 6150. Widening the bill-to side pushes both to the right and narrows the ship-to boxes.
constexpr int kBillWidth = 3600, kShipCaption = 1650 + kBillWidth + 120,
              kShipLeft = kShipCaption + 780;
constexpr int kShipWidth = kRight - kShipLeft;

}  // namespace

// The order of the steps is fixed by what they touch: the pages create the widgets,
// connectLineEntry hands them to the entry objects, readSettings changes them, and setSetup passes
// on what was read.
PurchaseForm::PurchaseForm(Kind kind, QWidget* parent)
    : DocumentForm(purchase::descriptor(kind), parent), m_policy(purchase::policy(kind)) {
    btnList->setText(m_policy.listCaption);
    btnDelete->setText(m_policy.voidCaption);
    lblBrowseBy->setText(m_policy.browseByLabel);
    if (m_policy.isOrder()) {
        // Made for orders alone; the mode methods test the pointer before they use it.
        btnCancelOrder =
            addCommand(QStringLiteral("btnCancelOrder"), QStringLiteral("Cance&l Order"));
        connect(btnCancelOrder, &QPushButton::clicked, this, &PurchaseForm::btnCancelOrder_Click);
    }
    // The side menu's ribbons carry no command here: the menu follows its stored keys.
    ribbonMenu->hide();
    ribbonIn->hide();
    buildHeaderPage();
    buildLinePage();
    buildTotalsPage();
    buildSideMenu();
    // The header entry asks through this function whether the document may be edited. It is
    // evaluated at each call, so a later change of mode is seen.
    m_header =
        new PurchaseHeaderEntry(this, m_policy, [this] { return mode() == Add || mode() == Edit; });
    connect(bkTab, &QTabWidget::currentChanged, this, &PurchaseForm::pageTurned);
    connectLineEntry();

    finishDocument(kPageHeight);
    readSettings();
    // The group input reads the purchasing switches where the sales order reads its own.
    sosetup::ItemInputOptions options;
    options.groupMemberByGroupInput = m_options.inventoryItemInput;
    options.groupItemByGroupInput = m_options.groupItemInput;
    options.matrixByGroupInput = m_options.matrixItemInput;
    options.groupPriceToAllMembers = m_options.groupUnitPrice;
    // Runs after readSettings, which fills the members passed here. A settings step that failed
    // leaves its member as it stood, and that value goes to the item entry.
    m_itemEntry->setSetup({options, m_groupWidths, m_itemLookupByNo, m_itemLookupByDesc});
}

// Fills m_line, the shared view of the line boxes, grid and commands, and then builds the two
// entry objects on it. The pages must exist by now, since m_line receives their widget pointers.
void PurchaseForm::connectLineEntry() {
    // Slots count from 1 like the grid's columns, hence the <=. Slots without a box are passed on
    // as they are, so code that uses them must allow for a missing box.
    for (int c = 0; c <= solines::ColumnCount; ++c)
        m_line.box[c] = lineBox[c];
    m_line.txtLineNo = txtLineNo;
    // What the sales lines carry of the item's stock and alert; never shown here.
    m_line.txtStock = hiddenBox(bkFrame2, QStringLiteral("txtStock"));
    m_line.txtAlertMsg = hiddenBox(bkFrame2, QStringLiteral("txtAlertMsg"));
    m_line.lblColor = lblColor;
    m_line.lblSize = lblSize;
    m_line.ribbonInsert = ribbonInsert;
    m_line.picBrowseHolder = picBrowseHolder;
    m_line.grid = fGrid;
    m_line.form = this;
    m_line.owner = this;
    // Mode, page and order link are handed over as functions, because they change while the form
    // is open and a copied value would go stale.
    m_line.mode = [this] { return mode(); };
    // The tab widget counts its pages from 0, so index 1 is the line page, which page() calls 2.
    m_line.showLinePage = [this] { bkTab->setCurrentIndex(1); };
    m_line.rules.kind = m_policy.isOrder()     ? LineRules::Kind::PurchaseOrder
                        : m_policy.isReceipt() ? LineRules::Kind::Receipt
                                               : LineRules::Kind::DebitMemo;
    m_line.rules.formName = m_policy.formName;
    m_line.rules.orderLinked = [this] { return m_orderLinked; };
    for (int c : {6, 7, 8, 10, 11})
        lineBox[c]->setAlignment(Qt::AlignRight);
    // The line's Tab order, ending on the accept button.
    QWidget* previous = txtLineNo;
    // setTabOrder links two widgets at a time, so the chain is built from left to right, each box
    // following the previous one. Qt passes over boxes that are hidden or disabled, which lets one
    // chain serve the three kinds.
    for (int c : {1, 2, 6, 7, 8, 10}) {
        setTabOrder(previous, lineBox[c]);
        previous = lineBox[c];
    }
    setTabOrder(previous, btnOK);

    // The item entry comes first because the line entry takes a reference to it. Fields of m_line
    // have to be filled above this point.
    m_itemEntry = new OrderItemEntry(m_line, this);
    m_lineEntry = new OrderLineEntry(m_line, *m_itemEntry, this);
    m_lineEntry->connectCommands(btnbrowseItem, btnOK, btnRemove, ribbonInsert);
    // The scan button exists on a receipt only, so the pointer is tested before it is connected.
    if (btnBarcodeScan)
        connect(btnBarcodeScan, &QPushButton::clicked, this, [this] {
            // The scanner prices nothing for a receipt: no customer, no group.
            try {
                mm_BarcodeScan::openFor(*this, QString(), QString());
            } catch (const std::exception&) {
            }
        });
}

PurchaseForm::~PurchaseForm() = default;

// --- layout -----------------------------------------------------------------------------------

void PurchaseForm::buildHeaderPage() {
    // The vendor panel is a base class widget that also appears on the other pages;
    // customerPanelPlaced adapts its look to the page it stands on.
    bkCustPanel->resize(pixels(kRight - 60), pixels(480));
    label(bkCustPanel, QStringLiteral("Vendor No. :"), 90, 75, 1200);
    txtVendNo = box(bkCustPanel, QStringLiteral("txtVendNo"), 1290, 75, kCodeWithLookup, 10);
    browseButton(txtVendNo, QStringLiteral("btnbrowseVend(0)"));
    // The name caption starts at 1290 + 2250 + 180 = 3720 and its box 660 further on. The box
    // takes the width left up to the panel's right margin.
    const int nameLeft = 1290 + kCodeWithLookup + 180;
    label(bkCustPanel, QStringLiteral("Name :"), nameLeft, 75, 660);
    txtVendName = box(bkCustPanel, QStringLiteral("txtVendName"), nameLeft + 660, 75,
                      kRight - 120 - nameLeft - 660, 35);
    browseButton(txtVendName, QStringLiteral("btnbrowseVend(1)"));

    QWidget* p = bkFrame1;
    // The receipt's two check boxes stand above its vendor, which moves down for them.
    const int top = m_policy.isReceipt() ? 330 : 0;
    if (m_policy.isReceipt()) {
        ckInvoice = new QCheckBox(QStringLiteral("Invoice Received"), p);
        ckInvoice->setObjectName(QStringLiteral("ckInvoice"));
        ckInvoice->setGeometry(twips(120, 30, 2100, 285));
        ckItems = new QCheckBox(QStringLiteral("Items Received"), p);
        ckItems->setObjectName(QStringLiteral("ckItems"));
        ckItems->setGeometry(twips(2340, 30, 2100, 285));
        // Connected to clicked and not toggled, so that setting the boxes from code, as
        // clearFields does, does not run the handlers.
        connect(ckItems, &QCheckBox::clicked, this, &PurchaseForm::ckItems_Click);
        connect(ckInvoice, &QCheckBox::clicked, this, &PurchaseForm::ckInvoice_Click);
    }
    // The left column's boxes stand clear of its longest caption, "Vendor Address :".
    constexpr int kLeftBox = 1650;
    label(p, QStringLiteral("Internal Memo :"), 120, top + 660, 1530);
    txtMemo = box(p, QStringLiteral("txtMemo"), kLeftBox, top + 660, kBillWidth, 30);
    QLabel* shipToLabel = label(p, QStringLiteral("Ship To :"), kShipCaption, top + 660, 780);
    cmbShipTo = combo(p, "cmbShipTo", kShipLeft, top + 660, kShipWidth);
    cmbShipTo->setEditable(true);
    // The editable combo takes no longer name than the order table's sadressname column allows.
    desk::limitToColumn(cmbShipTo->lineEdit(), "po", "sadressname");

    label(p,
          m_policy.isDebitMemo() ? QStringLiteral("Address :") : QStringLiteral("Vendor Address :"),
          120, top + 1005, 1530);
    // The six arrays run in parallel. The order also fixes what bill and ship hold by index: 2, 3
    // and 4 are city, state and zip, which markAddress relies on below.
    const char* const parts[6] = {"Address1", "Address2", "City", "State", "Zip", "Country"};
    const int lengths[6] = {35, 35, 20, 3, 10, 30};
    // City, state and zip have the same row number, 2, and are spread across that row by the left
    // and width arrays; the country follows on row 3.
    const int line[6] = {0, 1, 2, 2, 2, 3};
    // The city, state and zip share their line: the state holds its three letters.
    constexpr int kState = 630, kZip = 1320;
    // The city takes what state, zip and two gaps of 30 leave. For the bill-to that is 3600 - 630
    // - 1320 - 60 = 1590, so the state runs from 3270 to 3900 and the zip starts at 3930.
    const int billCity = kBillWidth - kState - kZip - 60,
              shipCity = kShipWidth - kState - kZip - 60;
    const int billLeft[6] = {
        kLeftBox, kLeftBox, kLeftBox, kLeftBox + billCity + 30, kLeftBox + kBillWidth - kZip,
        kLeftBox};
    const int billWidth[6] = {kBillWidth, kBillWidth, billCity, kState, kZip, kBillWidth};
    const int shipLeft[6] = {kShipLeft,     kShipLeft, kShipLeft, kShipLeft + shipCity + 30,
                             kRight - kZip, kShipLeft};
    const int shipWidth[6] = {kShipWidth, kShipWidth, shipCity, kState, kZip, kShipWidth};
    for (int i = 0; i < 6; ++i) {
        const int y = top + 1005 + line[i] * kRow;
        bill[i] = box(p, QStringLiteral("txtBillTo") + QLatin1String(parts[i]), billLeft[i], y,
                      billWidth[i], lengths[i]);
        // The bill-to is display only here: read-only, outside the Tab order and grey.
        bill[i]->setReadOnly(true);
        bill[i]->setFocusPolicy(Qt::NoFocus);
        paint(bill[i], true);
        ship[i] = box(p, QStringLiteral("txtShipTo") + QLatin1String(parts[i]), shipLeft[i], y,
                      shipWidth[i], lengths[i]);
        paint(ship[i], true);
    }
    desk::fields::markAddress(bill[2], bill[3], bill[4]);
    desk::fields::markAddress(ship[2], ship[3], ship[4]);
    // The ship-to widgets are created for a memo as well and then hidden, so the loops that clear
    // and fill them need no test for the document kind.
    if (m_policy.isDebitMemo()) {
        // The memo keeps a ship-to it never shows.
        shipToLabel->hide();
        cmbShipTo->hide();
        for (QLineEdit* b : ship)
            b->hide();
        btnnewship = button(p, QStringLiteral("btnnewship"), QStringLiteral("&New"), 0, 0, 600);
        btnnewship->hide();
    }

    auto* rule = new QFrame(p);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twips(120, top + 2460, kRight - 120, 30));

    // Three columns: the dates, the codes, the type and references.
    const int rows = top + 2580;
    auto row = [&](int i) { return rows + i * kRow; };
    // Dates beyond the shown ones are still created, just hidden. That keeps the indexes in
    // meinvdate the same whatever is shown, and setDefaults addresses the dates by index.
    for (int i = 0; i < m_policy.dateCaptions.size(); ++i) {
        const bool shown = i < m_policy.shownDates;
        QLabel* l = label(p, m_policy.dateCaptions[i], 120, row(i), 1530);
        auto* d = box(p, QStringLiteral("meinvdate(%1)").arg(i), kLeftBox, row(i), 1125, 11);
        meinvdate << d;
        QPushButton* cal = browseButton(d, QStringLiteral("btnCal(%1)").arg(i), true);
        if (!shown) {
            l->hide();
            d->hide();
            cal->hide();
        }
    }
    const int codes = 3255, codeBox = 4335, codeWidth = kCodeWithLookup;
    label(p, QStringLiteral("Terms :"), codes, row(0), 1080);
    txtTerms = box(p, QStringLiteral("txtTerms"), codeBox, row(0), codeWidth, 6);
    browseButton(txtTerms, QStringLiteral("btnbrowseTerms"));
    label(p, QStringLiteral("Purchaser :"), codes, row(1), 1080);
    txtSalesRep = box(p, QStringLiteral("txtSalesRep"), codeBox, row(1), codeWidth, 10);
    browseButton(txtSalesRep, QStringLiteral("btnbrowseSalesRep"));
    // The purchaser's name has no caption, so its label spans caption and box: 1080 + 2250 = 3330
    // twips, right aligned under the purchaser code.
    lblSalesRepName =
        label(p, QString(), codes, row(2), 1080 + codeWidth, QStringLiteral("lblSalesRepName"));
    lblSalesRepName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(p, QStringLiteral("Ship Via :"), codes, row(3), 1080);
    txtShipVia = box(p, QStringLiteral("txtShipVia"), codeBox, row(3), codeWidth, 10);
    browseButton(txtShipVia, QStringLiteral("btnbrowseShipVia"));
    label(p, QStringLiteral("FOB :"), codes, row(4), 1080);
    txtFob = box(p, QStringLiteral("txtFob"), codeBox, row(4), kCodeWidth, 10);

    const int rightWidth = kCodeWidth, rightBox = kRight - rightWidth, right = rightBox - 2100;
    QLabel* typeLabel = label(p,
                              m_policy.isDebitMemo() ? QStringLiteral("D/M Type :")
                                                     : QStringLiteral("Purchase Order Type :"),
                              right, row(0), 2100);
    cmbOrderType = combo(p, "cmbOrderType", rightBox, row(0), rightWidth);
    cmbOrderStatus = combo(p, "cmbOrderStatus", rightBox, row(1), rightWidth);
    // Hidden for the three kinds, yet still filled by fillCombos and reset by clearFields.
    cmbOrderStatus->hide();
    // On a receipt this first row belongs to the invoice number, so the type's caption and combo
    // give way. The combo still exists for the code shared by the kinds.
    if (m_policy.isReceipt()) {
        typeLabel->hide();
        cmbOrderType->hide();
    }
    // The three branches each create txtCustPO, which is why clearFields uses it untested. An
    // order gets no txtSoNo, and code that reads that one must check it.
    if (m_policy.isOrder()) {
        // The order's reference is kept but not shown.
        label(p, QStringLiteral("Sales Ord. # :"), right, row(2), 2100)->hide();
        txtCustPO = box(p, QStringLiteral("txtCustPO"), rightBox, row(2), rightWidth, 15);
        txtCustPO->hide();
        CkDropShip = new QCheckBox(QStringLiteral("Drop Shipment"), p);
        CkDropShip->setObjectName(QStringLiteral("CkDropShip"));
        CkDropShip->setGeometry(twips(right, row(1) + 30, 1980, 285));
        txtCNo = hiddenBox(p, QStringLiteral("txtCNo"));
    } else if (m_policy.isReceipt()) {
        label(p, QStringLiteral("Invoice No.:"), right, row(0), 2100);
        txtCustPO = box(p, QStringLiteral("txtCustPO"), rightBox, row(0), rightWidth, 15);
        label(p, QStringLiteral("Purchase Order No. :"), right, row(1), 2100);
        txtSoNo = box(p, QStringLiteral("txtSoNo"), rightBox, row(1), rightWidth, 10);
        // The order number is shown for reference and cannot be typed on a receipt; the grey paint
        // says so.
        txtSoNo->setReadOnly(true);
        paint(txtSoNo, true);
    } else {
        // The memo's long source captions stand above their boxes.
        label(p, QStringLiteral("Source P/O Invoice Register No. :"), right, row(1), 3420);
        txtSoNo = box(p, QStringLiteral("txtSoNo"), kRight - kCodeWithLookup, row(2),
                      kCodeWithLookup, 10);
        connect(browseButton(txtSoNo, QStringLiteral("btnSelectSalesOrder")), &QPushButton::clicked,
                this, &PurchaseForm::btnSelectSalesOrder_Click);
        // The filter gives this box its Enter and F2 keys and starts reading the source document
        // when the focus leaves it.
        txtSoNo->installEventFilter(this);
        label(p, QStringLiteral("Source P/O Invoice No. :"), right, row(3), 3420);
        txtCustPO = box(p, QStringLiteral("txtCustPO"), rightBox, row(4), rightWidth, 15);
        txtCustPO->setReadOnly(true);
        paint(txtCustPO, true);
    }
    // A receipt and a memo carry this hidden text; it belongs to the form itself and not to one of
    // the pages.
    if (!m_policy.isOrder())
        lblVersionStamp = hiddenBox(this, QStringLiteral("lblVersionStamp"));
}

// Creates the line boxes from kLineBoxes, adapts them to the document kind, and sets up the grid
// that holds the entered lines. The adaptations come after the loop because they change boxes it
// has made.
void PurchaseForm::buildLinePage() {
    QWidget* p = bkFrame2;
    label(p, QStringLiteral("#"), 120, kLineLabelTop[0], 360);
    txtLineNo = box(p, QStringLiteral("txtLineNo"), 120, kLineBoxTop[0], 360);
    // ClickFocus keeps the line number out of Tab's way, while a click can still reach it.
    txtLineNo->setFocusPolicy(Qt::ClickFocus);
    for (const LineBoxDesign& d : kLineBoxes) {
        QLineEdit* b =
            d.row >= 0 ? box(p, QString::fromLatin1(d.name), d.left, kLineBoxTop[d.row], d.width)
                       : hiddenBox(p, QString::fromLatin1(d.name));
        // A box is stored under its grid column, not its place in the table, so lineBox[10] edits
        // column 10.
        lineBox[d.column] = b;
        if (d.caption) {
            QString caption = QString::fromLatin1(d.caption);
            // On a memo the quantity in column 7 is what is debited, not what was received, so the
            // caption changes while the column stays the same.
            if (d.column == 7)
                caption = m_policy.isDebitMemo() ? QStringLiteral("Debit Qty.") : caption;
            label(p, caption, d.left, kLineLabelTop[d.row], d.width,
                  QStringLiteral("lblLine%1").arg(d.column));
        }
    }
    lineBox[1]->setMaxLength(20);
    lineBox[2]->setMaxLength(45);
    for (int c : {6, 7, 8})
        lineBox[c]->setMaxLength(14);
    btnbrowseItem[0] = browseButton(lineBox[1], QStringLiteral("btnbrowseItem(0)"));
    picBrowseHolder = new QWidget(p);
    picBrowseHolder->setObjectName(QStringLiteral("picBrowseHolder"));
    // The holder's place comes from the description box's real pixel edge, turned back into twips.
    // With the box ending near 2850 + 2000 = 4850 the holder starts near 4880 and ends near 5195,
    // short of the next box at 5240.
    picBrowseHolder->setGeometry(twips(
        WindowPlacement::twips(lineBox[2]->geometry().right() + 1) + 30, kLineBoxTop[0], 315, 315));
    btnbrowseItem[1] = new QPushButton(QStringLiteral("..."), picBrowseHolder);
    btnbrowseItem[1]->setObjectName(QStringLiteral("btnbrowseItem(1)"));
    btnbrowseItem[1]->setFocusPolicy(Qt::NoFocus);
    btnbrowseItem[1]->setGeometry(0, 0, pixels(315), pixels(315));
    // Design Tab stops: item number and unit cost; the settings may move them.
    lineBox[2]->setFocusPolicy(Qt::ClickFocus);
    // Unit of measure and extended amount are not typed: their boxes are read-only, disabled and
    // grey.
    for (int c : {9, 11}) {
        lineBox[c]->setReadOnly(true);
        lineBox[c]->setEnabled(false);
        lineBox[c]->setFocusPolicy(Qt::NoFocus);
        paint(lineBox[c], true);
    }
    // An order records what is ordered, so its received quantity is shown but cannot be entered.
    if (m_policy.isOrder()) {
        lineBox[7]->setReadOnly(true);
        lineBox[7]->setEnabled(false);
        paint(lineBox[7], true);
    }
    if (m_policy.isDebitMemo()) {
        // The debited quantity takes the room of the order's three boxes.
        lineBox[7]->setGeometry(twips(120, kLineBoxTop[1], 3495, 315));
        findChild<QLabel*>(QStringLiteral("lblLine7"))
            ->setGeometry(twips(120, kLineLabelTop[1] + 30, 3495, 285));
        for (int c : {6, 8}) {
            lineBox[c]->hide();
            lineBox[c]->setEnabled(false);
            findChild<QLabel*>(QStringLiteral("lblLine%1").arg(c))->hide();
        }
    }

    const int commandTop = kLineBoxTop[1];
    btnOK = button(p, QStringLiteral("btnOK"), QStringLiteral("&OK"), kLineCommandsLeft, commandTop,
                   600);
    // The commands stand 60 twips apart: this one runs from 7245 to 8445 and the insert button
    // starts at 8505.
    btnRemove = button(p, QStringLiteral("btnRemove"), QStringLiteral("&Delete Line"),
                       kLineCommandsLeft + 660, commandTop, 1200);
    ribbonInsert = new QToolButton(p);
    ribbonInsert->setObjectName(QStringLiteral("ribbonInsert"));
    ribbonInsert->setText(QStringLiteral("Insert Mode"));
    ribbonInsert->setCheckable(true);
    ribbonInsert->setFocusPolicy(Qt::NoFocus);
    ribbonInsert->setGeometry(twips(kLineCommandsLeft + 1920, commandTop - 30, 1200, 375));
    // A variant item's row and column, shown while either holds a value, their captions above
    // them.
    const LineBoxDesign& rowBox = kLineBoxes[2];
    const LineBoxDesign& colBox = kLineBoxes[3];
    lblColor = label(p, QString(), rowBox.left, kLineLabelTop[0], rowBox.width,
                     QStringLiteral("lblColor"));
    lblSize =
        label(p, QString(), colBox.left, kLineLabelTop[0], colBox.width, QStringLiteral("lblSize"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblColor, lblSize, lineBox[3], lineBox[4]})
        w->hide();
    // The two variant boxes only display what the chosen item brings; they cannot be typed in even
    // when shown.
    for (QLineEdit* b : {lineBox[3], lineBox[4]}) {
        b->setReadOnly(true);
        b->setEnabled(false);
    }

    fGrid = new grid::SpreadGrid(p);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    // The grid starts without a visible current cell. eventFilter changes the mode when the focus
    // enters or leaves it.
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->setGeometry(twips(120, 1410, kRight - 120, 3150));
    const int columns = m_policy.gridColumns();
    fGrid->setMaxCols(columns);
    // The grid has one row per entered line, so it starts with none, and maxRows serves as the
    // line count elsewhere.
    fGrid->setMaxRows(0);
    for (int c = 1; c <= columns; ++c) {
        // Row 0 is the heading row; the document's lines begin at row 1.
        fGrid->setText(c, 0, QString::fromLatin1(kColumns[c - 1].heading));
        fGrid->setColWidthChars(c, kColumns[c - 1].width);
    }
    // Column 7 means something different on each kind, so the policy's heading replaces the one
    // from the table.
    fGrid->setText(7, 0, m_policy.quantityHeading);
    if (m_policy.isReceipt())
        fGrid->setText(23, 0, QStringLiteral("Org Po Trans"));
    // A memo has a single quantity: the order and back order columns shrink to width 0 and column
    // 7 gets the room. Their cells still exist and are still read by mf_CalcTotals.
    if (m_policy.isDebitMemo()) {
        fGrid->setColWidthChars(6, 0);
        fGrid->setColWidthChars(7, 8);
        fGrid->setColWidthChars(8, 0);
    }

    // The sum gives 4665; button() takes off 30, so the buttons stand at 4635, end at 5010 and
    // leave 90 twips free below them.
    const int bottom = kPageHeight - 375 - 90 + 30;
    for (int i : {1, 2}) {
        QPushButton* b = button(
            p, QStringLiteral("btnPopUp(%1)").arg(i),
            i == 1 ? QStringLiteral("[F6] Stock Detail") : QStringLiteral("[F7] Item Picture"),
            120 + (i - 1) * 1860, bottom, 1800);
        b->setFocusPolicy(Qt::NoFocus);
        // Button 1 sends key 6 and button 2 sends key 7, matching the F6 and F7 in their captions.
        connect(b, &QPushButton::clicked, this, [this, i] { sideMenuKey(5 + i); });
    }
    if (m_policy.isReceipt())
        btnBarcodeScan = button(p, QStringLiteral("btnBarcodeScan"),
                                QStringLiteral("&Barcode Scanning .."), 3840, bottom, 1980);
    fGrid->installEventFilter(this);
}

// Lays out the sums on the left, the discount, freight and prepayment boxes on the right, and the
// panels that only one kind has. Boxes made for one kind stay null for the others.
void PurchaseForm::buildTotalsPage() {
    QWidget* p = bkFrame3;
    const int top = 660;
    auto row = [&](int i) { return top + i * kRow; };
    auto readOnly = [](QLineEdit* b) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAlignment(Qt::AlignRight);
        paint(b, true);
    };

    panelOrderTotal = new QFrame(p);
    panelOrderTotal->setObjectName(QStringLiteral("panelOrderTotal"));
    panelOrderTotal->setFrameShape(QFrame::StyledPanel);
    // Captions and names are parallel lists and must grow together. An order has three rows; a
    // receipt or memo gets a freight row before the total, which makes four.
    QStringList captions = {m_policy.isDebitMemo() ? QStringLiteral("Debit Amount :")
                                                   : QStringLiteral("Purchase Amount :"),
                            QStringLiteral("Discount Amount :")};
    QStringList names = {QStringLiteral("totSalesAmt"), QStringLiteral("totDcAmtCopy")};
    if (!m_policy.isOrder()) {
        captions << QStringLiteral("Freight Charge :");
        names << QStringLiteral("totFreightCopy");
    }
    captions << (m_policy.isDebitMemo() ? QStringLiteral("Total Debit Amount:")
                                        : QStringLiteral("Total Amount :"));
    names << QStringLiteral("totTotAmt");
    // The height follows the number of rows: 90 + 3 * 345 = 1125 for an order, 90 + 4 * 345 = 1470
    // otherwise.
    panelOrderTotal->setGeometry(twips(120, top, 4320, 90 + int(names.size()) * kRow));
    QList<QLineEdit*> totals;
    for (int i = 0; i < names.size(); ++i) {
        label(panelOrderTotal, captions[i], 90, 60 + i * kRow, 2160);
        totals << box(panelOrderTotal, names[i], 2280, 60 + i * kRow, 1920);
        readOnly(totals.last());
    }
    totSalesAmt = totals[0];
    totDcAmtCopy = totals[1];
    // Index 2 is the freight copy only when that row exists; on an order the same index holds the
    // total, so the pointer must be null there.
    totFreightCopy = m_policy.isOrder() ? nullptr : totals[2];
    totTotAmt = totals.last();
    if (m_policy.isOrder()) {
        panelOrderStatus = new QFrame(p);
        panelOrderStatus->setObjectName(QStringLiteral("panelOrderStatus"));
        panelOrderStatus->setFrameShape(QFrame::StyledPanel);
        // Lies exactly over the totals panel, so the two are shown in turn; enableControls brings
        // the totals back for editing.
        panelOrderStatus->setGeometry(panelOrderTotal->geometry());
        const char* const statusCaptions[3] = {
            "Total Order :", "Total Received :", "Total Remained :"};
        const char* const statusNames[3] = {"txtTotalOrder", "txtTotalShipped", "txtTotalRemained"};
        for (int i = 0; i < 3; ++i) {
            label(panelOrderStatus, QString::fromLatin1(statusCaptions[i]), 90, 60 + i * kRow,
                  2160);
            QLineEdit* b = box(panelOrderStatus, QString::fromLatin1(statusNames[i]), 2280,
                               60 + i * kRow, 1920);
            readOnly(b);
            if (i == 0)
                txtTotalOrder = b;
        }
        panelOrderStatus->hide();
    }

    const int labelLeft = 4620, boxLeft = 6720, boxWidth = 1500;
    const char* const rightCaptions[4] = {
        "Discount Rate % :", "Discount Amount :", "Freight Charge :", "Total Quantity:"};
    const char* const rightNames[4] = {"totDcRate", "totDcAmt", "totFreight", "totTotQty"};
    // Holds the addresses of the member pointers, so that the loop can create the four boxes and
    // store them in their members.
    QLineEdit** right[4] = {&totDcRate, &totDcAmt, &totFreight, &totTotQty};
    for (int i = 0; i < 4; ++i) {
        label(p, QString::fromLatin1(rightCaptions[i]), labelLeft, row(i), 2040);
        *right[i] = box(p, QString::fromLatin1(rightNames[i]), boxLeft, row(i), boxWidth);
        (*right[i])->setAlignment(Qt::AlignRight);
    }
    readOnly(totTotQty);
    auto* ups = button(p, QStringLiteral("Command2"), QStringLiteral("&UPS .."), 8280, row(3), 780);
    ups->setFocusPolicy(Qt::NoFocus);
    lblPrepayAmt = label(p,
                         m_policy.isOrder() ? QStringLiteral("Prepayment Amount :")
                                            : QStringLiteral("Deposit/Prepay to Apply :"),
                         labelLeft, row(4), 2040, QStringLiteral("lblPrepayAmt"));
    totPrepayAmt = box(p, QStringLiteral("totPrepayAmt"), boxLeft, row(4), boxWidth);
    totPrepayAmt->setAlignment(Qt::AlignRight);
    lblUnappliedAmount = label(p, QStringLiteral("Unapplied Amount :"), labelLeft, row(5), 2040,
                               QStringLiteral("lblUnappliedAmount"));
    totUnappliedAmount = box(p, QStringLiteral("totUnappliedAmount"), boxLeft, row(5), boxWidth);
    readOnly(totUnappliedAmount);
    lblUnappliedAmount->hide();
    totUnappliedAmount->hide();
    if (!m_policy.isOrder()) {
        lblPrepayAmt->hide();
        totPrepayAmt->hide();
    }
    totDcAmtEntered = hiddenBox(p, QStringLiteral("totDcAmtEntered"));
    // The flag tells which figure governs the discount. N means the rate does; eventFilter turns
    // it to Y when a digit is typed into the discount amount.
    totDcAmtEntered->setText(QStringLiteral("N"));
    txtLastAutoNo = hiddenBox(p, QStringLiteral("txtLastAutoNo"));
    // Kept by object name alone: applicationHandOff finds it with findChild, so the name must stay
    // the same in both places.
    if (!m_policy.isOrder())
        hiddenBox(p, QStringLiteral("txtSourceDepositNo"));
    if (m_policy.isDebitMemo())
        txtSourceInvBalance = hiddenBox(p, QStringLiteral("txtSourceInvBalance"));

    auto* remarks = new QGroupBox(QStringLiteral(" Remarks"), p);
    remarks->setObjectName(QStringLiteral("frameRemarks"));
    // Works out to 660 + 90 + 1380 + 120 = 2250, below a totals panel of four rows. The frame then
    // reaches down to 4500, with 1410 twips for the text and the button under it.
    const int remarkTop = top + 90 + 4 * kRow + 120;
    remarks->setGeometry(twips(120, remarkTop, 4320, 4500 - remarkTop));
    txtRemark = new QPlainTextEdit(remarks);
    txtRemark->setObjectName(QStringLiteral("txtRemark"));
    txtRemark->setGeometry(twips(90, 300, 4140, 4500 - remarkTop - 840));
    // Tab moves on to the next control and does not put a tab character into the remark.
    txtRemark->setTabChangesFocus(true);
    txtRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnRemark = button(remarks, QStringLiteral("btnRemark"), QStringLiteral("Select a Remark .."),
                       90, 4500 - remarkTop - 450, 1800);
    // The remark takes what the order's remark column holds, each line break stored as CR LF.
    const int width = desk::columnWidth("po", "remark");
    // A limit of 0 stands for no limit. It results when the column's width is not known to be
    // positive as well as when the column is declared very wide.
    m_remarkLimit = width > 0 && width < kUnlimitedRemark ? width : 0;
    connect(txtRemark, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtRemark->toPlainText();
        // The editor holds a line break as one character but it is stored as two, so each is
        // counted once more. A remark of "ab", a break and "cd" has 5 characters and needs 6; with
        // a limit of 5 it is refused.
        if (m_remarkLimit <= 0 || text.size() + text.count(u'\n') <= m_remarkLimit) {
            m_remarkKept = text;
            return;
        }
        // Putting the kept text back would fire textChanged again and re-enter this handler, so
        // the signal is blocked. The text goes back as a whole, which means a paste that is too
        // long is dropped entirely and not cut.
        const QSignalBlocker quiet(txtRemark);
        txtRemark->setPlainText(m_remarkKept);
        txtRemark->moveCursor(QTextCursor::End);
    });

    if (m_policy.isDebitMemo()) {
        optionApplyPanel = new QFrame(p);
        optionApplyPanel->setObjectName(QStringLiteral("optionApplyPanel"));
        optionApplyPanel->setFrameShape(QFrame::StyledPanel);
        optionApplyPanel->setGeometry(twips(4620, row(5), 4440, 1500));
        const char* const options[4] = {
            "Apply Debit to the Source Invoice Now", "Apply Debit to available Invoices Now",
            "Apply Debit to the Next Sales Invoice", "Leave this Debit open to apply later"};
        // The index is the meaning: chooseApplyOption checks 0, 1 or 2, and debitApplyHandOff
        // opens the apply entry for 0 and 1. Sharing one parent makes the four buttons exclude
        // each other.
        for (int i = 0; i < 4; ++i) {
            OptionApply[i] = new QRadioButton(QString::fromLatin1(options[i]), optionApplyPanel);
            OptionApply[i]->setObjectName(QStringLiteral("OptionApply(%1)").arg(i));
            OptionApply[i]->setGeometry(twips(90, 60 + i * kRow, 4260, 300));
        }
        optionApplyPanel->hide();
        // Usable in view mode, where the page itself is disabled: the panel lies over the page
        // (placed by setUnappliedShown).
        unappliedPanel = new QFrame(bkTab);
        unappliedPanel->setObjectName(QStringLiteral("unappliedPanel"));
        unappliedPanel->setFrameShape(QFrame::StyledPanel);
        unappliedPanel->setGeometry(optionApplyPanel->geometry());
        label(unappliedPanel, QStringLiteral("Unapplied Amount :"), 90, 60, 1980);
        // Has the same object name as the caption label on the totals page, so it must be looked
        // up from unappliedPanel; a search from the form could return the other one.
        label(unappliedPanel, QString(), 2100, 60, 1500, QStringLiteral("lblUnappliedAmount"));
        connect(button(unappliedPanel, QStringLiteral("btnViewApplied"),
                       QStringLiteral("View Applied Detail .."), 90, 510, 2100),
                &QPushButton::clicked, this, &PurchaseForm::btnViewApplied_Click);
        connect(button(unappliedPanel, QStringLiteral("btnApplyPayment"),
                       QStringLiteral("Apply Debit .."), 2280, 510, 1500),
                &QPushButton::clicked, this, &PurchaseForm::btnApplyPayment_Click);
        unappliedPanel->hide();
    }
    if (m_policy.isReceipt()) {
        // Offered while a receipt is edited: its items' costs worked out again after the save.
        ckAdjustCost = new QCheckBox(QStringLiteral("Adjust Cost Information"), p);
        ckAdjustCost->setObjectName(QStringLiteral("ckAdjustCost"));
        ckAdjustCost->setGeometry(twips(4620, 3900, 2700, 285));
        ckAdjustCost->hide();
    }
    // The filter reacts when one of these boxes loses the focus, and for the two discount boxes
    // also to typed digits.
    for (QLineEdit* b : {totDcRate, totDcAmt, totFreight, totPrepayAmt})
        b->installEventFilter(this);
    // The discount rate and the amounts take numbers only; the save refuses any other text.
    desk::markNumberBox(totDcRate, desk::NumberKind::Rate);
    for (QLineEdit* b : {totDcAmt, totFreight, totPrepayAmt})
        desk::markNumberBox(b, desk::NumberKind::Amount);
    // The sums and copies, shown only: as a stored document shows them, after its save too (the
    // recalculation writes the order value plainly); a receipt's amount is in unit costs.
    desk::markNumberBox(
        totSalesAmt, m_policy.isReceipt() ? desk::NumberKind::UnitCost : desk::NumberKind::Amount);
    // The freight copy is null on an order and the order total is null on the other kinds, hence
    // the test.
    for (QLineEdit* b : {totDcAmtCopy, totFreightCopy, totTotAmt, txtTotalOrder})
        if (b)
            desk::markNumberBox(b, desk::NumberKind::Amount);
}

void PurchaseForm::buildSideMenu() {
    const char* const entries[][2] = {
        {"btnMuSalesHistory", "  [ F5 ]   Sales History"},
        {"btnMuStockStatus", "  [ F6 ]   Stock Status"},
        {"btnMuPicture", "  [ F7 ]   Item Picture"},
        {"btnMuPriceLookup", "  [ F8 ]   Price Lookup"},
        {"btnMuInvoiceHistory", "  Invoice History"},
        {"SSCommand1", "  Order Status Inquiry"},
        {"SSCommand2", "  Shipping Address"},
        {"SSCommand3", "  Customer Inquiry"},
    };
    for (const auto& e : entries)
        addMenuCommand(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]));
    // Connects a command by its object name, so the loop above must have added the buttons first.
    // A name that is not found is skipped.
    auto onClick = [this](const char* name, auto action) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, action);
    };
    if (m_policy.isDebitMemo())
        onClick("btnMuInvoiceHistory", [this] { btnMuInvoiceHistory_Click(); });
    onClick("btnMuStockStatus", [this] { sideMenuKey(6); });
    onClick("btnMuPicture", [this] { sideMenuKey(7); });
    // Item and vendor are read at the moment of the click, so the history opens for the line then
    // in the boxes.
    onClick("btnMuSalesHistory",
            [this] { popups::openSalesHistory(this, lineBox[1]->text(), txtVendNo->text()); });
    onClick("btnMuPriceLookup", [this] {
        try {
            popups::openPriceLookup(this, lineBox[1]->text(), txtVendNo->text());
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        }
    });
}

// --- settings ---------------------------------------------------------------------------------

void PurchaseForm::readSettings() {
    // Without a server the design settings stay in force: the Tab stops, headings and widths set
    // by buildLinePage.
    if (!desk::gServer)
        return;
    // The table name is put into the statement as text, because a table cannot be a bound
    // parameter; callers pass literals from this method. The form name is bound.
    auto read = [](const char* table, const QString& formName) {
        return desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM %1 WHERE form_name = ?").arg(QLatin1String(table)),
            {formName});
    };
    // Each step on its own: one that fails is said and the next one runs.
    auto step = [](auto action) {
        try {
            action();
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        }
    };
    // A missing row or column leaves the Tab stops from buildLinePage untouched.
    step([&] {
        const Recordset tabs = read("set_gridwidth", m_policy.tabStopRow);
        if (tabs.eof() || !tabs.hasField(u"col_width01"))
            return;
        // The stored stops are object names. A listed box gets StrongFocus, which Tab and click
        // both reach; an unlisted one gets ClickFocus and Tab passes it by. Item number,
        // description and unit cost are the boxes this can change.
        const QStringList stops = sosetup::tabStops(tabs);
        for (int c : {1, 2, 10})
            lineBox[c]->setFocusPolicy(stops.contains(lineBox[c]->objectName()) ? Qt::StrongFocus
                                                                                : Qt::ClickFocus);
    });
    step([&] {
        const Recordset group = read("set_gridwidth", QStringLiteral("fgridgrouppo"));
        if (!group.eof() && group.hasField(u"col_width01"))
            m_groupWidths = sosetup::groupWidthText(group);
    });
    step([&] {
        // Reset first, so that a missing row or a failing query leaves plain defaults and not
        // values from an earlier read.
        m_options = {};
        const Recordset defaults = read("set_default", QStringLiteral("podefault"));
        if (defaults.eof() || !defaults.hasField(u"setting01"))
            return;
        m_options = purchase::inputOptions(defaults.text(u"setting01"));
        // The result is assigned before this test. Options that were read therefore stay in
        // m_options and reach the item entry, while the step reports the shortage.
        if (!m_options.complete)
            throw std::runtime_error("the purchasing defaults hold fewer values than expected");
    });
    step([&] {
        // The two variant captions are shared desktop settings, with Color and Size standing in
        // when they are empty. The same text goes to the grid headings and to the labels above the
        // boxes.
        const QString rowCaption =
            desk::gRowDesc.isEmpty() ? QStringLiteral("Color") : desk::gRowDesc;
        const QString colCaption =
            desk::gColDesc.isEmpty() ? QStringLiteral("Size") : desk::gColDesc;
        fGrid->setText(3, 0, rowCaption);
        fGrid->setText(4, 0, colCaption);
        lblColor->setText(rowCaption);
        lblSize->setText(colCaption);
        // Comes after the widths set in buildLinePage, so that the stored widths can replace them.
        Module1::applyGridWidths(*fGrid, m_policy.gridWidthRow);
    });
    step([&] {
        m_itemLookupByNo = Module1::getLookupDefinition(QStringLiteral("item_lookupbyitemno-001"));
        m_itemLookupByDesc = Module1::getLookupDefinition(QStringLiteral("item_lookupbydesc-001"));
    });
}

// --- LineGridOwner ----------------------------------------------------------------------------

QString PurchaseForm::sourceOrderNo() const {
    // An order has no source document box, so it answers with an empty string.
    return txtSoNo ? txtSoNo->text() : QString();
}

// The line entry is shared with sales and asks for a customer; on a purchase document the vendor
// takes that part.
QString PurchaseForm::customerNo() const {
    return txtVendNo->text();
}

QString PurchaseForm::documentNo() const {
    return txtUid->text();
}

bool PurchaseForm::insertFlag() const {
    return ribbonInsert->isChecked();
}

// --- the record -------------------------------------------------------------------------------

void PurchaseForm::clearFields() {
    // These boxes exist for the three kinds and need no test; the ones that may be null are
    // cleared in their own loop further down.
    for (QLineEdit* b : {txtVendNo, txtVendName, txtMemo, txtTerms, txtSalesRep, txtShipVia, txtFob,
                         txtCustPO, totDcRate, totDcAmt, totTotQty, totSalesAmt, totDcAmtCopy,
                         totTotAmt, totPrepayAmt, totFreight})
        b->clear();
    for (QLineEdit* b : bill)
        b->clear();
    for (QLineEdit* b : ship)
        b->clear();
    for (QLineEdit* b : meinvdate)
        b->clear();
    for (QLineEdit* b : {txtSoNo, totFreightCopy, txtSourceInvBalance})
        if (b)
            b->clear();
    // Goes back to the first choice, or to no selection when the list has not been filled yet.
    for (QComboBox* c : {cmbShipTo, cmbOrderType, cmbOrderStatus})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    lblStatus->clear();
    lblSalesRepName->clear();
    txtRemark->clear();
    // A new document starts with the rate governing the discount, whatever was typed on the one
    // before.
    totDcAmtEntered->setText(QStringLiteral("N"));
    fGrid->setMaxRows(0);
    clearLineEntry();
    if (!m_policy.isDebitMemo())
        fGrid->setText(8, 0, QStringLiteral("Bk Ord"));
    if (CkDropShip)
        CkDropShip->setChecked(false);
    // A receipt's two check boxes are unticked and enabled again, so a lock from the previous
    // record does not carry over. On the other kinds both pointers are null.
    for (QCheckBox* c : {ckInvoice, ckItems}) {
        if (c) {
            c->setChecked(false);
            c->setEnabled(true);
        }
    }
    if (!m_policy.isOrder()) {
        lblPrepayAmt->hide();
        totPrepayAmt->hide();
    }
    if (unappliedPanel)
        setUnappliedShown(false);
}

// Remembers whether the panel is wanted and shows it only while the totals page, tab index 2, is
// in front. Since it lies over the tab widget, it would otherwise cover the other pages too;
// pageTurned calls this again with the remembered wish.
void PurchaseForm::setUnappliedShown(bool shown) {
    m_unappliedShown = shown;
    const bool visible = shown && bkTab->currentIndex() == 2;
    if (visible) {
        // The option panel's place is relative to the page, so it is converted to the tab widget's
        // coordinates. Raising the panel then puts it above the page.
        unappliedPanel->move(bkFrame3->mapTo(bkTab, optionApplyPanel->pos()));
        unappliedPanel->raise();
    }
    unappliedPanel->setVisible(visible);
}

QWidget* PurchaseForm::firstField() const {
    return txtVendNo;
}

// --- lists, defaults and modes ----------------------------------------------------------------

void PurchaseForm::fillCombos() {
    // The lists are emptied before they are filled, so a second call does not double the entries.
    cmbShipTo->clear();
    cmbShipTo->addItems({QStringLiteral(" None"), QStringLiteral(" Same As Bill To")});
    cmbOrderType->clear();
    cmbOrderType->addItems(m_policy.orderTypes);
    cmbOrderStatus->clear();
    cmbOrderStatus->addItems(m_policy.orderStatuses);
    for (QComboBox* c : {cmbShipTo, cmbOrderType, cmbOrderStatus})
        c->setCurrentIndex(0);
    fGrid->setMaxRows(0);
}

void PurchaseForm::setDefaults() {
    // The document dates start on today; the receipt's arrival and receiving dates wait for
    // the invoice and the goods.
    const QString today = Module1::formatDateText(Clock::today());
    // A receipt dates its first three boxes today and leaves the rest empty; the other kinds date
    // them all, hidden ones included.
    const int dated = m_policy.isReceipt() ? 3 : int(meinvdate.size());
    for (int i = 0; i < dated; ++i)
        meinvdate[i]->setText(today);
    // An order is cancelled a month on (the month's last day when it has no such day).
    if (m_policy.isOrder())
        meinvdate[2]->setText(Module1::formatDateText(Clock::today().addMonths(1)));
}

// Sets up the controls for Add or Edit, with several choices depending on which of the two it is,
// so the mode must be set before this runs.
void PurchaseForm::enableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btnRemove, ribbonInsert, btnRemark})
        w->setEnabled(true);
    // Cancelling applies to a stored order on view, not to one being edited; disableControls turns
    // the command on again when a record is shown.
    if (btnCancelOrder)
        btnCancelOrder->setEnabled(false);
    // While a document is edited, the type can be changed only if it stands on the first entry;
    // one on the second is locked. In Add it is free.
    if (!m_policy.isDebitMemo()) {
        // A back order keeps its type.
        cmbOrderType->setEnabled(mode() != Edit || cmbOrderType->currentIndex() == 0);
        // The prepayment is taken with a new order only.
        if (m_policy.isOrder()) {
            lblPrepayAmt->setVisible(mode() == Add);
            totPrepayAmt->setVisible(mode() == Add);
        }
        totUnappliedAmount->clear();
        totUnappliedAmount->hide();
        lblUnappliedAmount->hide();
    }
    if (panelOrderStatus) {
        panelOrderStatus->hide();
        panelOrderTotal->show();
    }
    if (m_policy.isDebitMemo()) {
        btnnewship->setEnabled(true);
        // A memo's vendor and source are chosen when it is made.
        const bool adding = mode() == Add;
        // These widgets are fetched by name and used untested, so the names have to match those
        // given in buildHeaderPage.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 txtSoNo, findChild<QWidget*>(QStringLiteral("btnSelectSalesOrder")), txtVendNo,
                 txtVendName, findChild<QWidget*>(QStringLiteral("btnbrowseVend(0)")),
                 findChild<QWidget*>(QStringLiteral("btnbrowseVend(1)"))})
            w->setEnabled(adding);
        // The options and the unapplied amount take the same place on the page: the first is for
        // editing, the second for viewing.
        optionApplyPanel->show();
        setUnappliedShown(false);
    }
}

// Counterpart of enableControls for viewing. The cancel command needs a record on the screen, so
// it stays off on an empty form.
void PurchaseForm::disableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{btnOK, btnRemove, ribbonInsert, btnRemark})
        w->setEnabled(false);
    if (btnCancelOrder)
        btnCancelOrder->setEnabled(recordShown());
    if (m_policy.isDebitMemo()) {
        findChild<QWidget*>(QStringLiteral("btnSelectSalesOrder"))->setEnabled(false);
        cmbOrderType->setEnabled(true);
        optionApplyPanel->hide();
    }
}

// --- pages ------------------------------------------------------------------------------------

void PurchaseForm::customerPanelPlaced(int page) {
    // The receipt's vendor stands below its two check boxes on the header page.
    if (page == 1 && m_policy.isReceipt())
        bkCustPanel->move(pixels(60), pixels(390));
    // The vendor can be chosen on the header page alone. On the other pages its boxes turn grey
    // and the lookup buttons disappear.
    for (QLineEdit* b : {txtVendNo, txtVendName})
        paint(b, page != 1);
    for (const char* name : {"btnbrowseVend(0)", "btnbrowseVend(1)"})
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(page == 1);
}

// Readies the page just shown. The line and apply steps run only while editing, so turning pages
// in view mode changes no figures.
void PurchaseForm::pageTurned() {
    const bool editing = mode() != View;
    const int current = page();
    if (unappliedPanel)
        setUnappliedShown(m_unappliedShown);
    if (m_policy.isDebitMemo()) {
        // The memo's vendor stays on the header page, where its source is chosen in add mode.
        if (current == 1) {
            // Once a source number is in the box it is locked, because the memo's lines and vendor
            // then belong to that source.
            const bool choose = mode() == Add && txtSoNo->text().isEmpty();
            txtSoNo->setEnabled(choose);
            findChild<QWidget*>(QStringLiteral("btnSelectSalesOrder"))->setEnabled(choose);
        }
    }
    if (current == 2 && editing) {
        if (m_policy.isReceipt()) {
            // A receipt linked to an order works with ordered and back ordered quantities, so
            // those boxes open; without a link they are closed and grey. The received quantity is
            // open either way.
            const bool linked = m_orderLinked;
            for (int c : {6, 8}) {
                lineBox[c]->setEnabled(linked);
                paint(lineBox[c], !linked);
            }
            lineBox[7]->setEnabled(true);
            paint(lineBox[7], false);
            // Asked after the boxes are set, since the question is modal and the page shows behind
            // it.
            askCompleteReceipt();
        } else if (m_policy.isDebitMemo()) {
            lineBox[7]->setEnabled(true);
            paint(lineBox[7], false);
        }
    }
    // After the totals: a line that failed their check has left Save off.
    if (current == 3 && editing && m_policy.isDebitMemo() && mode() == Add &&
        !txtSoNo->text().isEmpty() && btnSave->isEnabled())
        chooseApplyOption();
}

// Offers to fill the received quantities in one go. A single received quantity other than zero
// suppresses the question, so figures already entered are not overwritten.
void PurchaseForm::askCompleteReceipt() {
    const int rows = fGrid->maxRows();
    if (rows == 0)
        return;
    for (int r = 1; r <= rows; ++r)
        if (Module1::toNumber(fGrid->getText(7, r)) != 0)
            return;
    // No is passed as the default answer, since Yes rewrites three columns of each line.
    if (Dialogs::message(
            QStringLiteral("Is this a complete receipt ? If Yes ,then received field will be "
                           "filled with the quantity ordered. If not, received quantity will be "
                           "defaulted to zero(0) quantity."),
            QStringLiteral("Confirm Complete Receipt"), MsgIcon::Question, MsgButtons::YesNo,
            MsgAnswer::No, this) != MsgAnswer::Yes)
        return;
    // A line with 12 ordered at 2.50 becomes 12 received, 0 back ordered and 30 extended. The
    // ordered text is copied as it stands, so the two quantity cells read the same.
    for (int r = 1; r <= rows; ++r) {
        const QString order = fGrid->getText(6, r);
        fGrid->setText(7, r, order);
        fGrid->setText(8, r, QStringLiteral("0"));
        fGrid->setText(11, r,
                       Module1::formatUnitCost(Module1::toNumber(fGrid->getText(10, r)) *
                                               Module1::toNumber(order)));
    }
}

// Proposes what to do with the new memo. A total of 120 against a source balance of 200, or of
// exactly 120, picks option 0. With a source balance of 50 the vendor's open sum decides: 300
// gives option 1, and 0 or less gives option 2.
void PurchaseForm::chooseApplyOption() {
    const double total = Module1::toNumber(totTotAmt->text());
    int option = 0;
    if (Module1::toNumber(txtSourceInvBalance->text()) < total) {
        // The sum takes in the vendor's negative balances too, so open debits reduce it. SQL
        // returns NULL when there are no rows to add, and that is read as 0.
        const Recordset sum = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT SUM(balance) AS sumbalance FROM poinv WHERE custno = ?"),
            {txtVendNo->text()});
        const double open = sum.eof() || !sum.hasField(u"sumbalance") || sum.isNull(u"sumbalance")
                                ? 0.0
                                : sum.toDouble(u"sumbalance");
        option = open > 0 ? 1 : 2;
    }
    OptionApply[option]->setChecked(true);
}

bool PurchaseForm::computeTotals() {
    return mf_CalcTotals();
}

// Recomputes the totals from the grid's text. False means a line could not be used and the totals
// keep their old values; a totals box that holds no number still returns true, with the figures
// that depend on it left alone.
bool PurchaseForm::mf_CalcTotals() {
    // The cells are passed by position: item type, order, received, back order, unit cost,
    // extended and sales factor. The columns picked here must keep to that order.
    QList<purchase::LineCells> lines;
    lines.reserve(fGrid->maxRows());
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        lines.append({fGrid->getText(18, r), fGrid->getText(6, r), fGrid->getText(7, r),
                      fGrid->getText(8, r), fGrid->getText(10, r), fGrid->getText(11, r),
                      fGrid->getText(19, r)});
    const bool backOrder = m_policy.isOrder() && cmbOrderType->currentIndex() == 1;
    const purchase::LineTotals t = purchase::lineTotals(m_policy.kind, lines, backOrder);
    // Grid rows count from 1, so 0 can stand for no bad row and the number can go straight into
    // the message.
    if (t.badRow) {
        information(QStringLiteral("Number Error ! Line # : %1 Check the line in Line Items Tab "
                                   "then try again!")
                        .arg(t.badRow),
                    this);
        return false;
    }
    if (t.unreadableRow) {
        Module1::showErrorMessage(
            1, QStringLiteral("line %1 holds a quantity or unit cost that is not a number")
                   .arg(t.unreadableRow));
        return false;
    }
    // Written with up to 15 significant digits and no padding, so 1234.5 shows as 1234.5. The box
    // exists on an order only.
    if (txtTotalOrder)
        txtTotalOrder->setText(QString::number(t.orderValue, 'g', 15));
    totTotQty->setText(QString::number(t.quantity, 'g', 15));
    totSalesAmt->setText(Module1::formatAmount(t.amount));
    // A box that holds no number stays as it stands for the save to refuse, and the figures
    // made from it wait: they would read it as 0.
    for (const QLineEdit* b : {totFreight, totDcRate, totDcAmt})
        if (!desk::numberIn(b))
            return true;
    // Only a receipt or memo has the copy. Both boxes then show the same formatted text.
    if (totFreightCopy) {
        totFreight->setText(Module1::formatAmount(Module1::toNumber(totFreight->text())));
        totFreightCopy->setText(totFreight->text());
    }
    // Uses the flag kept by eventFilter to decide whether rate or amount is worked out from the
    // new sum. The last two members, total and message, are results and go in empty.
    showDiscount(purchase::recomputeDiscount(
        {totDcRate->text(), totDcAmt->text(), totDcAmtEntered->text(), QString(), QString()},
        t.amount, Module1::toNumber(totFreight->text())));
    return true;
}

// The amount is taken from the shown text, so it is the rounded figure and is current only after
// mf_CalcTotals has filled the box.
double PurchaseForm::purchaseAmount() const {
    return Module1::toNumber(totSalesAmt->text());
}

// Writes the discount amount to both its boxes, so the entry and the copy in the sums panel cannot
// differ. The message, if there is one, is left to the caller.
void PurchaseForm::showDiscount(const purchase::DiscountBoxes& b) {
    totDcRate->setText(b.rate);
    totDcAmt->setText(b.amount);
    totDcAmtCopy->setText(b.amount);
    totTotAmt->setText(b.total);
}

// Runs when the rate or amount box loses the focus. The box that was left decides which
// calculation is used, and the result is shown before its message appears.
void PurchaseForm::discountLeft(bool rate) {
    const purchase::DiscountBoxes before{totDcRate->text(), totDcAmt->text(),
                                         totDcAmtEntered->text(), totTotAmt->text(), QString()};
    const double freight = Module1::toNumber(totFreight->text());
    const purchase::DiscountBoxes after =
        rate ? purchase::rateLeft(before, purchaseAmount(), freight)
             : purchase::amountLeft(before, purchaseAmount(), freight);
    showDiscount(after);
    if (!after.message.isEmpty()) {
        information(after.message, this);
        QLineEdit* back = rate ? totDcRate : totDcAmt;
        // After a message the user is sent back to the box it concerns, unless that box has been
        // disabled in the meantime.
        if (back->isEnabled())
            back->setFocus();
    }
}

void PurchaseForm::freightLeft() {
    // A text that is no amount stays as it stands for the save to refuse, and the total waits.
    const std::optional<double> freight = desk::numberIn(totFreight);
    if (!freight)
        return;
    // A box left empty stays empty and is not turned into a zero; the total below is still worked
    // out with the number read from it.
    if (!totFreight->text().trimmed().isEmpty())
        totFreight->setText(purchase::fixedText(*freight));
    if (totFreightCopy)
        totFreightCopy->setText(totFreight->text());
    // Only the total depends on the freight, so the discount stays as it is.
    totTotAmt->setText(purchase::totalText(purchaseAmount(), *freight, totDcAmt->text()));
}

// Watches the totals boxes, a memo's source number and the grid. Enter and F2 in the source number
// are consumed; other events are passed on to the base class after handling.
bool PurchaseForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == totDcRate || watched == totDcAmt) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Key release and not key press, because by then the typed digit is part of the text that
        // is tested.
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
            // Typing 5 into the amount sets the flag to Y, and typing a digit into the rate sets
            // it back to N. An amount whose text is no longer a number also gives N, so the rate
            // takes over.
            const bool numeric = sofigures::cellNumber(box->text()).has_value();
            // A digit typed decides which of the two governs the discount.
            if (box == totDcRate && digit && numeric)
                totDcAmtEntered->setText(QStringLiteral("N"));
            else if (box == totDcAmt && (digit || !numeric))
                totDcAmtEntered->setText(digit && numeric ? QStringLiteral("Y")
                                                          : QStringLiteral("N"));
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                   mode() != View) {
            // Switching to another window also takes the focus but is not leaving the box, so that
            // reason is left out. View mode is left out as well, to keep stored figures unchanged.
            discountLeft(box == totDcRate);
        }
    } else if (watched == totFreight && event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
               mode() != View) {
        freightLeft();
    } else if (watched == totPrepayAmt && event->type() == QEvent::FocusOut && mode() != View) {
        // A text that is not a number stays as typed, so the user can see and correct it.
        if (const std::optional<double> amount = desk::numberIn(totPrepayAmt))
            totPrepayAmt->setText(Module1::formatUnitCost(*amount));
    } else if (watched == txtSoNo && m_policy.isDebitMemo()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter acts as Tab here: the focus moves on, which in turn starts the reading of
                // the source. The key is consumed, so it does not also press a default button.
                Module1::sendTabKey(txtSoNo);
                return true;
            }
            if (key == Qt::Key_F2 && mode() != View) {
                btnSelectSalesOrder_Click();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Neither a switch of window nor an opening popup such as the context menu means the
            // user is done with the number, so the source is not read for those two.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The source is read once the focus has settled (its lock message, its question).
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, &PurchaseForm::txtSoNo_LostFocus);
        }
    } else if (watched == fGrid) {
        // The grid shows its current cell while it has the focus, plain rows without it.
        if (event->type() == QEvent::FocusIn)
            fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
        else if (event->type() == QEvent::FocusOut)
            fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    }
    return DocumentForm::eventFilter(watched, event);
}

// --- line entry -------------------------------------------------------------------------------

void PurchaseForm::clearLineEntry() {
    // The grid pointer is set in connectLineEntry; until then there is no line entry to clear.
    if (m_line.grid)
        m_line.clear();
}

QWidget* PurchaseForm::lineGrid() const {
    return fGrid;
}

QWidget* PurchaseForm::itemNumberBox() const {
    return lineBox[1];
}

QWidget* PurchaseForm::descriptionBox() const {
    return lineBox[2];
}

QWidget* PurchaseForm::totalsFirstBox() const {
    return totDcRate;
}

// Shared by the side menu, the two buttons under the grid and the function keys. It works on the
// item number now in the line box, and keys other than 6 and 7 do nothing.
void PurchaseForm::sideMenuKey(int functionKey) {
    // F5 and F8 have no popup here; the menu's commands open those.
    const QString item = lineBox[1]->text();
    // An exception from a popup ends as a message here, so it does not travel up into Qt's event
    // handling.
    try {
        if (functionKey == 6)
            popups::openStockPopup(popups::Kind::StockStatus, this, item);
        else if (functionKey == 7)
            popups::openPicture(this, m_policy.formName, item);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

namespace purchase {

// Returns the form as a plain QWidget, so callers need no knowledge of its class. The parent owns
// it; with a null parent the caller has to delete it.
QWidget* createForm(Kind kind, QWidget* parent) {
    return new PurchaseForm(kind, parent);
}

}  // namespace purchase
