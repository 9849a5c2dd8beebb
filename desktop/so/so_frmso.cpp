/*
 * Builds and runs the sales order window, which a Policy can turn into a related sales document:
 * it sets captions, optional boxes and the commands offered. The constructor builds three pages
 * and the side menu, then hands the boxes to helper objects for customer, line, discount and
 * totals entry. A saved record goes through fillFields, which loads the lines into the grid and
 * works out the shown totals from the grid cells. The mode hooks swap two panels in one place:
 * live order values during entry, shipped state while showing. Helpers take boxes, so pages must
 * be built before they are connected.
 */
#include "desktop/so/so_frmso.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/FieldWidths.h"
#include "desktop/FormControls.h"
#include "desktop/GridWidths.h"
#include "desktop/Lookup.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/CustomerSearch.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/OrderDiscountEntry.h"
#include "desktop/so/OrderFigures.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/OrderLineGrid.h"
#include "desktop/so/OrderTotalsEntry.h"
#include "desktop/so/SalesLineMenu.h"
#include "desktop/so/SalesPageLayout.h"
#include "desktop/so/so_splitComm.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

constexpr int kPageHeight = 5100;  // twips below the page tabs
using salespage::kRow;             // one row of boxes
constexpr quint32 kGreyBgr = 12632256;

using WindowPlacement::twips;

using desk::form::label;

// Makes a text box and, when a column is named, limits it to that column of table so. The table
// name is fixed here, so a document with another policy gets the same limits. Without a column, as
// for the totals boxes, no limit is set here.
QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width,
               const char* column = nullptr) {
    auto* b = desk::form::box(parent, name, left, top, width);
    if (column)
        desk::limitToColumn(b, "so", column);
    return b;
}

// Sits 15 twips above the row's top and is 345 high, so it stands out evenly around a box 315
// high: for a row at 660 it spans 645 to 990, the box 660 to 975.
QComboBox* combo(QWidget* parent, const char* name, int left, int top, int width) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(twips(left, top - 15, width, 345));
    return c;
}

// Placed 30 twips above the given top and 375 high, which centres it on a box 315 high: with top
// 360 it spans 330 to 705, the box 360 to 675. Auto-default is off so that Enter in a box of a
// dialog does not press whichever button Qt would choose.
QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int width) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setGeometry(twips(left, top - 30, width, 375));
    return b;
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Changes only the Base role, the fill behind the text of an entry box, on a copy of the palette
// that is then set back; the other colours stay as they were.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// NULL gives an empty box, so a rate never entered can be told from a stored 0, which is formatted
// like any other number.
QString percentText(const Recordset& row, QStringView field) {
    return row.isNull(field) ? QString() : NumberFormat::format(row.toDouble(field), u"######.00");
}

// Unlike a rate, a NULL amount is shown as a formatted zero, so the amount boxes are not left
// blank by a saved record.
QString amountText(const Recordset& row, QStringView field) {
    return Module1::formatAmount(row.isNull(field) ? 0.0 : row.toDouble(field));
}

// NULL and an unreadable date both end as an empty box, since an invalid QDate is never formatted.
QString dateText(const Recordset& row, QStringView field) {
    const QDate d = row.isNull(field) ? QDate() : row.date(field);
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

}  // namespace

namespace {

// The plain sales order keeps the defaults of Policy and sets only the descriptor; what differs
// for another document goes into its own Policy, not into this form's code.
so_frmso::Policy salesOrderPolicy() {
    so_frmso::Policy p;
    p.descriptor = so_frmso::makeDescriptor();
    return p;
}

}  // namespace

so_frmso::so_frmso(QWidget* parent) : so_frmso(salesOrderPolicy(), parent) {}

// The base class is initialised before the members, so the descriptor is read from policy before
// the move empties it. From the body on only m_policy may be used.
so_frmso::so_frmso(Policy policy, QWidget* parent)
    : DocumentForm(salespage::widened(policy.descriptor), parent), m_policy(std::move(policy)) {
    btnList->setText(m_policy.listCaption);
    btnDelete->setText(m_policy.deleteCaption);
    // Made for every document, even where it is taken out again at once: clearFields, fillFields
    // and the mode methods enable or disable it without a null test, so the pointer must stay
    // usable.
    btnCancelOrder = addCommand(QStringLiteral("btnCancelOrder"), QStringLiteral("Cance&l Order"));
    if (!m_policy.cancelOrder)
        removeCommand(btnCancelOrder);
    if (!m_policy.adds) {
        // Documents that only come from elsewhere: no Add, and the side menu stays as it was
        // left (its ribbons are not offered).
        removeCommand(btnAdd);
        ribbonMenu->hide();
        ribbonIn->hide();
    }
    // The three pages come first because everything below works on their boxes. The side menu has
    // to exist before connectLineEntry, which finds its buttons by name.
    buildCustomerPage();
    buildLinePage();
    buildTotalsPage();
    buildSideMenu();
    // Gets the mode as a function, so it asks for the current mode at each use instead of keeping
    // the one the form was opened in. Only Add and Edit count as entering.
    m_header = new OrderCustomerEntry(
        this, [this] { return mode() == Add || mode() == Edit; }, m_priceGroup, m_creditLimit,
        m_policy.header);
    connect(btnSelectCustomer, &QPushButton::clicked, this, &so_frmso::btnSelectCustomer_Click);
    connectLineEntry();
    splitcomm::attachSplitBox(*this, txtSplitComm);
    m_totals = new OrderTotalsEntry(this, m_policy.totals);
    connect(btnCancelOrder, &QPushButton::clicked, this, &so_frmso::btnCancelOrder_Click);

    // Called once all boxes, buttons and helpers exist, with the height the pages need below their
    // tabs.
    finishDocument(kPageHeight);
    // A failed setup read is reported and the form still opens. The item entry then gets its setup
    // from whatever the members hold at that point, which is why setSetup stands after the catch
    // and not inside the try.
    try {
        m_priceGroup.clear();
        loadLineEntrySetup();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    m_itemEntry->setSetup({m_inputOptions, m_groupWidths, m_itemLookupByNo, m_itemLookupByDesc});
}

so_frmso::~so_frmso() = default;

// --- layout -----------------------------------------------------------------------------------

void so_frmso::buildCustomerPage() {
    using namespace salespage;
    bkCustPanel->resize(pixels(kRight - 60), pixels(480));
    label(bkCustPanel, QStringLiteral("Customer No. :"), 90, 75, kCustomerBox - 90);
    // The column names given to the boxes on this page are the same ones fillFields reads, which
    // makes this the place to see which stored field a box belongs to.
    txtCustNo =
        box(bkCustPanel, QStringLiteral("txtCustNo"), kCustomerBox, 75, kCodeWithLookup, "custno");
    btnSelectCustomer = button(bkCustPanel, "btnSelectCustomer", m_policy.searchCaption,
                               kSearchLeft, 75, kSearchWidth);
    label(bkCustPanel, QStringLiteral("Name :"), kNameCaption, 75, kNameCaptionWidth);
    txtCustName = box(bkCustPanel, QStringLiteral("txtCustName"), kCustomerName, 75,
                      kRight - 120 - kCustomerName, "badressname");

    QWidget* p = bkFrame1;
    label(p, QStringLiteral("Internal Memo :"), kLeftCaption, 660, kLeftCaptionWidth);
    txtMemo = box(p, QStringLiteral("txtMemo"), kBillTo, 660, kAddressWidth);
    label(p, QStringLiteral("Ship To :"), kShipToCaption, 660, kShipToCaptionWidth);
    cmbShipTo = combo(p, "cmbShipTo", kShipTo, 660, kShipToWidth - 720);
    // Editable because a saved ship-to name need not be one of the list entries; fillFields writes
    // it as edit text and does not look it up.
    cmbShipTo->setEditable(true);
    desk::limitToColumn(cmbShipTo->lineEdit(), "so", "sadressname");
    btnnewship = button(p, "btnnewship", QStringLiteral("New"), kRight - 660, 660, 660);
    // The search and new ship-to buttons are clicked (or reached by their keys); Tab passes
    // them by.
    for (QPushButton* b : {btnSelectCustomer, btnnewship})
        b->setFocusPolicy(Qt::NoFocus);

    // Bill-to and ship-to addresses side by side: two lines, city, state and zip, country.
    label(p, QStringLiteral("Bill To :"), kLeftCaption, 1005, kLeftCaptionWidth);
    struct Address {
        QLineEdit** box;
        const char* name;
        const char* column;
        int line, left, width;
    };
    // The city box takes what the state and zip boxes leave of the address width. The zip is
    // placed from the right edge, the state 30 twips after the city.
    const int billCity = cityWidth(kAddressWidth), shipCity = cityWidth(kShipToWidth);
    const Address addresses[] = {
        {&txtBillToAddress1, "txtBillToAddress1", "baddress1", 0, kBillTo, kAddressWidth},
        {&txtBillToAddress2, "txtBillToAddress2", "baddress2", 1, kBillTo, kAddressWidth},
        {&txtBillToCity, "txtBillToCity", "bcity", 2, kBillTo, billCity},
        {&txtBillToState, "txtBillToState", "bstate", 2, kBillTo + billCity + 30, kStateWidth},
        {&txtBillToZip, "txtBillToZip", "bzip", 2, kBillTo + kAddressWidth - kZipWidth, kZipWidth},
        {&txtBillToCountry, "txtBillToCountry", "bcountry", 3, kBillTo, kAddressWidth},
        {&txtShipToAddress1, "txtShipToAddress1", "saddress1", 0, kShipTo, kShipToWidth},
        {&txtShipToAddress2, "txtShipToAddress2", "saddress2", 1, kShipTo, kShipToWidth},
        {&txtShipToCity, "txtShipToCity", "scity", 2, kShipTo, shipCity},
        {&txtShipToState, "txtShipToState", "sstate", 2, kShipTo + shipCity + 30, kStateWidth},
        {&txtShipToZip, "txtShipToZip", "szip", 2, kRight - kZipWidth, kZipWidth},
        {&txtShipToCountry, "txtShipToCountry", "scountry", 3, kShipTo, kShipToWidth},
    };
    // Creates each box and stores it through the pointer in the table, so the address members are
    // unset until this loop has run. The markAddress calls after it need them.
    for (const Address& a : addresses)
        *a.box =
            box(p, QString::fromLatin1(a.name), a.left, 1005 + a.line * kRow, a.width, a.column);
    desk::fields::markAddress(txtBillToCity, txtBillToState, txtBillToZip);
    desk::fields::markAddress(txtShipToCity, txtShipToState, txtShipToZip);

    auto* rule = new QFrame(p);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(twips(120, 2460, kRight - 120, 30));

    // Three columns of header boxes.
    const int top = 2580;
    auto row = [&](int i) { return top + i * kRow; };
    // Only the first caption changes with the document. The boxes below are read by index
    // everywhere: 0 shows invdate, 1 shows orddate although its caption says Shipping Date, and 2
    // shows canceldate.
    const QString dateCaptions[3] = {m_policy.dateCaption, QStringLiteral("Shipping Date :"),
                                     QStringLiteral("Cancel Date :")};
    for (int i = 0; i < 3; ++i) {
        label(p, dateCaptions[i], kLeftCaption, row(i), kLeftCaptionWidth);
        meinvdate[i] = box(p, QStringLiteral("meinvdate(%1)").arg(i), kLeftBox, row(i), kDateWidth);
        meinvdate[i]->setMaxLength(10);
    }
    label(p, QStringLiteral("Terms :"), kLeftCaption, row(3), kLeftCaptionWidth);
    txtTerms = box(p, QStringLiteral("txtTerms"), kLeftBox, row(3), kCodeWithLookup, "terms");
    label(p, QStringLiteral("Ship Via :"), kLeftCaption, row(4), kLeftCaptionWidth);
    txtShipVia = box(p, QStringLiteral("txtShipVia"), kLeftBox, row(4), kCodeWithLookup, "shipvia");
    // Without this policy switch txtSourceSoNo is not created, so code shared by all documents has
    // to test it for null, as clearFields does.
    if (m_policy.sourceOrderBox) {
        label(p, QStringLiteral("S/O # :"), kLeftCaption, row(5), kLeftCaptionWidth);
        txtSourceSoNo = box(p, QStringLiteral("txtSourceSoNo"), kLeftBox, row(5), kCodeWithLookup);
        // Display only: grey, its text in black.
        txtSourceSoNo->setEnabled(false);
        OrderLineBoxes::paint(txtSourceSoNo, true);
    }

    label(p, m_policy.typeCaption, kMiddleCaption, row(0), kMiddleCaptionWidth);
    cmbOrderType = combo(p, "cmbOrderType", kMiddleBox, row(0), 1650);
    label(p, m_policy.statusCaption, kMiddleCaption, row(1), kMiddleCaptionWidth);
    cmbOrderStatus = combo(p, "cmbOrderStatus", kMiddleBox, row(1), 1650);
    label(p, QStringLiteral("House/Factor :"), kMiddleCaption, row(2), kMiddleCaptionWidth);
    cmbHF = combo(p, "cmbHF", kMiddleBox, row(2), 720);
    label(p, QStringLiteral("Sales Rep :"), kMiddleCaption, row(3), kMiddleCaptionWidth);
    txtSalesRep =
        box(p, QStringLiteral("txtSalesRep"), kMiddleBox, row(3), kCodeWithLookup, "salesman");
    // Shows the employee name belonging to the code in txtSalesRep; showRepName fills it, and it
    // is not stored with the order by anything on this page.
    lblSalesRepName = desk::form::nameLabel(p, kNameLeft, row(3), kNameWidth, kNameRows, kRow,
                                            QStringLiteral("lblSalesRepName"));
    // The codes take what the documents store of them (a terms code six characters).
    desk::limitToStored(txtTerms, "so", "terms");
    desk::limitToStored(txtSalesRep, "so", "salesman");
    desk::limitToStored(txtShipVia, "so", "shipvia");
    label(p, QStringLiteral("Split Comm?"), kMiddleCaption, row(4), kMiddleCaptionWidth);
    // Holds Y or N. fillFields derives it from the commission rates of the saved order, and
    // clearFields puts it back to N.
    txtSplitComm = box(p, QStringLiteral("txtSplitComm"), kMiddleBox, row(4), 420);
    txtSplitComm->setMaxLength(1);
    lblspSplit = label(p, QString(), kMiddleBox + 480, row(4),
                       kRightCaption - 120 - (kMiddleBox + 480), QStringLiteral("lblspSplit"));
    // Hidden at first; fillFields only changes its text and does not make it visible.
    lblspSplit->hide();

    // Captions, names, columns and members run in parallel by position, so an entry must be added
    // to all of them at the same place. Two captions differ from their columns: Price Group is
    // stored in ordtyperef and Credit Ref. in ordstatusref.
    const char* const captions[5] = {
        "P.O # :", "Price Group :", "Credit Ref. :", "Department :", "FOB :"};
    const char* const names[5] = {"txtCustPO", "txtTypeRef", "txtCreditRef", "txtDept", "txtFob"};
    const char* const columns[5] = {"custpo", "ordtyperef", "ordstatusref", "deptcode", "fob"};
    QLineEdit** boxes[5] = {&txtCustPO, &txtTypeRef, &txtCreditRef, &txtDept, &txtFob};
    for (int i = 0; i < 5; ++i) {
        label(p, QString::fromLatin1(captions[i]), kRightCaption, row(i), kRightCaptionWidth);
        *boxes[i] =
            box(p, QString::fromLatin1(names[i]), kRightBox, row(i), kCodeWidth, columns[i]);
    }
}

void so_frmso::buildLinePage() {
    QWidget* p = bkFrame2;
    // The entry boxes stand in two rows with the captions 330 twips above them: a box of row 0 is
    // at 360 with its caption at 30, one of row 1 at 1050 with its caption at 720.
    const int labelTop[2] = {30, 720};
    const int boxTop[2] = {360, 1050};
    // The design table decides which boxes exist, and each is filed under its grid column, so
    // lineBox[column] is the entry box for that column of fGrid.
    for (const solines::LineBoxDesign& d : solines::kLineBoxes) {
        auto* b = new QLineEdit(p);
        b->setObjectName(QString::fromLatin1(d.name));
        lineBox[d.column] = b;
        // A negative row marks a column without a place on the page. Its box is still made, so
        // code that goes through the columns finds a widget there, but it gets neither geometry
        // nor caption. It must be skipped before boxTop is indexed.
        if (d.row < 0) {
            b->hide();
            continue;
        }
        const salespage::LineBox& at = salespage::lineBox(d.column);
        b->setGeometry(twips(at.left, boxTop[at.row], at.width, 315));
        if (d.caption)
            label(p, QString::fromLatin1(d.caption), at.left, labelTop[at.row], at.width);
    }
    // The extended amount is a result, so it cannot be typed and takes no focus.
    lineBox[solines::Extended]->setReadOnly(true);
    lineBox[solines::Extended]->setFocusPolicy(Qt::NoFocus);
    // The item lookups beside the two item boxes; the description's moves along as the box
    // widens while it is typed.
    const QRect item = lineBox[solines::ItemNo]->geometry();
    // QRect::right() is the last pixel inside the box, not the edge: a box at 10 that is 50 wide
    // has right() 59. The added 1 gives the edge at 60, which is turned back into twips before the
    // gap of 30 is added.
    const QRect description = lineBox[solines::Description]->geometry();
    btnbrowseItem[0] = button(p, "btnbrowseItem(0)", QStringLiteral(".."),
                              WindowPlacement::twips(item.right() + 1) + 30, boxTop[0], 270);
    // The second lookup button sits in a holder so that both can be moved as one. The holder is 30
    // twips above the row and the button's top of 30 is reduced to 0 by button(), so it lands at
    // 330, level with the first lookup button.
    picBrowseHolder = new QWidget(p);
    picBrowseHolder->setObjectName(QStringLiteral("picBrowseHolder"));
    picBrowseHolder->setGeometry(
        twips(WindowPlacement::twips(description.right() + 1) + 30, boxTop[0] - 30, 300, 375));
    btnbrowseItem[1] =
        button(picBrowseHolder, "btnbrowseItem(1)", QStringLiteral(".."), 0, 30, 270);
    for (QPushButton* b : btnbrowseItem)
        b->setFocusPolicy(Qt::NoFocus);
    const int lineNo = salespage::kLineNumber;
    label(p, QStringLiteral("#"), lineNo, labelTop[0], 480);
    // Takes focus by click only, so Tab goes from box to box of the line without stopping at the
    // line number.
    m_line.txtLineNo = box(p, QStringLiteral("txtLineNo"), lineNo, boxTop[0], 480);
    m_line.txtLineNo->setFocusPolicy(Qt::ClickFocus);
    // This box and txtStock are never placed or shown here; they carry values for the line entry,
    // which reaches them through m_line.
    m_line.txtAlertMsg = box(p, QStringLiteral("txtAlertMsg"), 0, 0, 300);
    m_line.txtAlertMsg->hide();
    m_line.txtStock = box(p, QStringLiteral("txtStock"), 0, 0, 300);
    m_line.txtStock->hide();
    const salespage::LineBox& rowBox = salespage::lineBox(solines::RowText);
    const salespage::LineBox& colBox = salespage::lineBox(solines::ColText);
    // The color and size captions start empty. They are handed to the setup loader together with
    // the grid, so they stay blank until loadLineEntrySetup has run.
    lblColor =
        label(p, QString(), rowBox.left, labelTop[0], rowBox.width, QStringLiteral("lblColor"));
    lblSize =
        label(p, QString(), colBox.left, labelTop[0], colBox.width, QStringLiteral("lblSize"));
    const int commands = salespage::kLineCommands;
    btnOK = button(p, "btnOK", QStringLiteral("&OK"), commands, boxTop[1], 600);
    btnRemove = button(p, "btnRemove", QStringLiteral("Re&move"), commands + 660, boxTop[1], 780);
    // A toggle, not a command: its checked state is what insertFlag reports to the line entry.
    ribbonInsert = new QToolButton(p);
    ribbonInsert->setObjectName(QStringLiteral("ribbonInsert"));
    ribbonInsert->setText(QStringLiteral("Insert"));
    ribbonInsert->setCheckable(true);
    ribbonInsert->setFocusPolicy(Qt::NoFocus);
    ribbonInsert->setGeometry(twips(commands + 1500, boxTop[1] - 30, 600, 375));

    fGrid = new grid::SpreadGrid(p);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    // The grid only displays lines. They are typed in the boxes above it, so a cell is not edited
    // in place.
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->setGeometry(twips(120, 1470, salespage::kRight - 120, 2400));
    solines::setUp(*fGrid, QStringLiteral("Color"), QStringLiteral("Size"));

    // The order's values while it is entered, and its shipped state while it is shown, on the
    // totals page, where they are worked out. With the freight a third row holds its copy.
    const int panelHeight = m_policy.freightBoxes ? 780 + kRow : 780;
    // Both panels get the same place and size and therefore cover each other. showLines and
    // enableControls always show one and hide the other; a change to one of them needs the
    // matching change in the other.
    auto panel = [this, panelHeight](const char* name) {
        auto* f = new QFrame(bkFrame3);
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameShape(QFrame::StyledPanel);
        f->setGeometry(twips(120, 3930, 6840, panelHeight));
        return f;
    };
    panelOrderTotal = panel("panelOrderTotal");
    label(panelOrderTotal, m_policy.salesAmountCaption, 60, 60, 1800);
    // The boxes of this panel are read-only copies or results. The discount, tax and freight
    // amounts themselves are entered in the boxes made by buildTotalsPage.
    totSalesAmt = box(panelOrderTotal, QStringLiteral("totSalesAmt"), 1860, 60, 1320);
    label(panelOrderTotal, QStringLiteral("Discount Amount :"), 3240, 60, 1680);
    totDcAmtCopy = box(panelOrderTotal, QStringLiteral("totDcAmtCopy"), 4980, 60, 1320);
    label(panelOrderTotal, QStringLiteral("Sales Tax Amount :"), 60, 60 + kRow, 1800);
    totTaxAmtCopy = box(panelOrderTotal, QStringLiteral("totTaxAmtCopy"), 1860, 60 + kRow, 1320);
    label(panelOrderTotal, QStringLiteral("Total Amount :"), 3240, 60 + kRow, 1680);
    totTotAmt = box(panelOrderTotal, QStringLiteral("totTotAmt"), 4980, 60 + kRow, 1320);
    if (m_policy.freightBoxes) {
        label(panelOrderTotal, QStringLiteral("Freight :"), 60, 60 + 2 * kRow, 1800);
        totFreightCopy =
            box(panelOrderTotal, QStringLiteral("totFreightCopy"), 1860, 60 + 2 * kRow, 1320);
    }

    panelOrderStatus = panel("panelOrderStatus");
    label(panelOrderStatus, m_policy.totalOrderCaption, 60, 60, 1800);
    txtTotalOrder = box(panelOrderStatus, QStringLiteral("txtTotalOrder"), 1860, 60, 1320);
    label(panelOrderStatus, QStringLiteral("Total Shipped :"), 3240, 60, 1680);
    txtTotalShipped = box(panelOrderStatus, QStringLiteral("txtTotalShipped"), 4980, 60, 1320);
    label(panelOrderStatus, QStringLiteral("Total Remained :"), 60, 60 + kRow, 1800);
    txtTotalRemained =
        box(panelOrderStatus, QStringLiteral("txtTotalRemained"), 1860, 60 + kRow, 1320);
    // totFreightCopy is in the list for all documents but exists only with the freight boxes,
    // hence the null test.
    for (QLineEdit* b : {totSalesAmt, totDcAmtCopy, totTaxAmtCopy, totTotAmt, txtTotalOrder,
                         txtTotalShipped, txtTotalRemained, totFreightCopy}) {
        if (!b)
            continue;
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAlignment(Qt::AlignRight);
    }
    panelOrderStatus->hide();
    btnBarcodeScan = button(p, "btnBarcodeScan", QStringLiteral("&Barcode Scan"), 7080, 3960, 1560);
    btnBarcodeScan->setVisible(m_policy.barcodeScan);
}

void so_frmso::buildTotalsPage() {
    QWidget* p = bkFrame3;
    const int top = 720;
    auto row = [&](int i) { return top + i * kRow; };
    const char* const leftCaptions[4] = {
        "Amount Subject to Sales Tax :", "Amount Subject to Commission :", "Total Quantity:",
        "Commission Rate % :"};
    const char* const leftNames[4] = {"totSubjTax", "totSubjComm", "totTotQty", "totCommRate"};
    QLineEdit** left[4] = {&totSubjTax, &totSubjComm, &totTotQty, &totCommRate};
    // Creates the boxes through the member addresses in left, by the position shared with the
    // captions and names. Of the four only the commission rate stays open for typing; the others
    // are sums over the lines.
    for (int i = 0; i < 4; ++i) {
        label(p, QString::fromLatin1(leftCaptions[i]), 120, row(i), 3000);
        *left[i] = box(p, QString::fromLatin1(leftNames[i]), 3120, row(i), 1380);
        (*left[i])->setAlignment(Qt::AlignRight);
    }
    totSubjTax->setReadOnly(true);
    totSubjComm->setReadOnly(true);
    totTotQty->setReadOnly(true);

    const char* const rightCaptions[6] = {
        "Discount Rate % :",  "Discount Amount :",   "Sales Tax Rate % :",
        "Sales Tax Amount :", "Prepayment Amount :", "Unapplied Amount :"};
    const char* const rightNames[6] = {"totDcRate", "totDcAmt",     "totTaxRate",
                                       "totTaxAmt", "totPrepayAmt", "totUnappliedAmount"};
    QLineEdit** right[6] = {&totDcRate, &totDcAmt,     &totTaxRate,
                            &totTaxAmt, &totPrepayAmt, &totUnappliedAmount};
    // Kept only so that the labels of the last two rows, 4 and 5, can be stored as members: they
    // are hidden and shown together with their boxes.
    QLabel* rightLabels[6];
    for (int i = 0; i < 6; ++i) {
        rightLabels[i] = label(p, QString::fromLatin1(rightCaptions[i]), 4560, row(i), 2040);
        *right[i] = box(p, QString::fromLatin1(rightNames[i]), 6660, row(i), 1440);
        (*right[i])->setAlignment(Qt::AlignRight);
    }
    lblPrepayAmt = rightLabels[4];
    lblPrepayAmt->setObjectName(QStringLiteral("lblPrepayAmt"));
    lblUnappliedAmount = rightLabels[5];
    lblUnappliedAmount->setObjectName(QStringLiteral("lblUnappliedAmount"));
    totUnappliedAmount->setReadOnly(true);
    // Rows 6 and 7 follow directly on the six rows above. Without freight boxes both members stay
    // unset and have to be tested before use.
    if (m_policy.freightBoxes) {
        label(p, QStringLiteral("Freight :"), 4560, row(6), 2040);
        totFreight = box(p, QStringLiteral("totFreight"), 6660, row(6), 1440);
        totFreight->setAlignment(Qt::AlignRight);
        label(p, QStringLiteral("Weight :"), 4560, row(7), 2040);
        totWeight = box(p, QStringLiteral("totWeight"), 6660, row(7), 1440);
        totWeight->setAlignment(Qt::AlignRight);
    }
    // A hidden flag kept as text beside the discount amount. It is N for a cleared form and for a
    // saved order with nothing stored in dcamtentered.
    totDcAmtEntered = box(p, QStringLiteral("totDcAmtEntered"), 0, 0, 300);
    totDcAmtEntered->hide();
    // Hidden store for the highest line counter of the order being edited: prepareEdit writes it
    // and lastLineNumber reads it back as a number.
    txtLastAutoNo = box(p, QStringLiteral("txtLastAutoNo"), 0, 0, 300);
    txtLastAutoNo->hide();

    label(p, QStringLiteral("Remark :"), 120, row(4), 1000);
    btnRemark = button(p, "btnRemark", QStringLiteral("Remark .."), 1140, row(4), 1100);
    txtRemark = new QPlainTextEdit(p);
    txtRemark->setObjectName(QStringLiteral("txtRemark"));
    txtRemark->setGeometry(twips(120, row(5), 4320, 1380));
    txtRemark->setTabChangesFocus(true);
    // The remark takes what its column holds, each line break stored as CR LF.
    connect(txtRemark, &QPlainTextEdit::textChanged, this, [this] {
        // The length is measured on the stored form, where a line break counts as two characters.
        // With a limit of 10, two lines of four letters make 9 characters in the box but 10
        // stored, which fits; one more letter is refused. A limit of 0 or less means no check.
        const int limit = desk::columnWidth("so", "remark");
        if (limit <= 0 || remarkText().size() <= limit) {
            m_remarkKept = txtRemark->toPlainText();
            return;
        }
        // Setting the text would fire textChanged again and re-enter this handler, so signals are
        // off while the last accepted text is put back. A paste that is too long is thus refused
        // whole, not cut. Resetting the text moves the cursor to the start, so it is sent to the
        // end.
        const QSignalBlocker quiet(txtRemark);
        txtRemark->setPlainText(m_remarkKept);
        txtRemark->moveCursor(QTextCursor::End);
    });
}

// connectLineEntry finds these buttons by the object names given here. A name changed in one place
// only leaves its button without effect, because a button that is not found is silently skipped.
void so_frmso::buildSideMenu() {
    addMenuCommand(QStringLiteral("btnMuSalesHistory"), QStringLiteral("  [ F5 ]   Sales History"));
    addMenuCommand(QStringLiteral("btnMuStockStatus"), QStringLiteral("  [ F6 ]   Stock Status"));
    addMenuCommand(QStringLiteral("btnMuPicture"), QStringLiteral("  [ F7 ]   Item Picture"));
    addMenuCommand(QStringLiteral("btnMuPriceLookup"), QStringLiteral("  [ F8 ]   Price Lookup"));
    addMenuCommand(QStringLiteral("btnMuInvoiceHistory"), QStringLiteral("  Invoice History"));
}

void so_frmso::loadLineEntrySetup() {
    // The loader works directly on the grid and the two caption labels, so they must exist by now.
    // What it returns is copied into members, which the constructor then passes to the item entry.
    const sosetup::LineEntrySetup setup = sosetup::loadLineEntrySetup(
        this, *fGrid, lblColor, lblSize,
        {QStringLiteral("fgridtabso"), QStringLiteral("fgridso"),
         QStringLiteral("item_lookupbyitemno-001"), QStringLiteral("item_lookupbydesc-001")});
    m_inputOptions = setup.options;
    // The order entry sets the invoice number styles also without the row.
    desk::gInvoiceNumberStyles = m_inputOptions.invoiceNumberStyles;
    m_groupWidths = setup.groupWidths;
    m_itemLookupByNo = setup.itemLookupByNo;
    m_itemLookupByDesc = setup.itemLookupByDesc;
}

// --- showing ----------------------------------------------------------------------------------

void so_frmso::setColumn8Header(const QString& header) {
    fGrid->setText(solines::BackOrder, 0, header);
}

void so_frmso::fillFields(const Recordset& row) {
    // Stored as a number that is also the index in cmbOrderType. With the entries of fillCombos 0
    // is a sales order and 1 a back order.
    const int ordtype = row.toInt(u"ordtype");
    const sofigures::OrderState state = sofigures::orderState(row.toInt(u"payflag"), ordtype);
    lblStatus->setText(state.status);
    setColumn8Header(state.column8);

    txtCustNo->setText(row.text(u"custno"));
    txtCustName->setText(row.text(u"badressname"));
    txtBillToAddress1->setText(row.text(u"baddress1"));
    txtBillToAddress2->setText(row.text(u"baddress2"));
    txtBillToCity->setText(row.text(u"bcity"));
    txtBillToState->setText(row.text(u"bstate"));
    txtBillToZip->setText(row.text(u"bzip"));
    txtBillToCountry->setText(row.text(u"bcountry"));
    cmbShipTo->setEditText(row.text(u"sadressname"));
    txtShipToAddress1->setText(row.text(u"saddress1"));
    txtShipToAddress2->setText(row.text(u"saddress2"));
    txtShipToCity->setText(row.text(u"scity"));
    txtShipToState->setText(row.text(u"sstate"));
    txtShipToZip->setText(row.text(u"szip"));
    txtShipToCountry->setText(row.text(u"scountry"));
    txtMemo->setText(row.text(u"memo"));
    meinvdate[0]->setText(dateText(row, u"invdate"));
    meinvdate[1]->setText(dateText(row, u"orddate"));
    meinvdate[2]->setText(dateText(row, u"canceldate"));
    desk::putStored(txtTerms, row.text(u"terms"));
    desk::putStored(txtSalesRep, row.text(u"salesman"));
    showRepName();
    desk::putStored(txtShipVia, row.text(u"shipvia"));
    // A stored number outside the list selects nothing instead of a wrong entry: with two order
    // types 1 picks Back Order, while 2 or a negative number gives index -1.
    cmbOrderType->setCurrentIndex(ordtype >= 0 && ordtype < cmbOrderType->count() ? ordtype : -1);
    const int status = row.toInt(u"ordstatus");
    cmbOrderStatus->setCurrentIndex(status >= 0 && status < cmbOrderStatus->count() ? status : -1);
    // findText returns -1 for a text that is not in the list, which leaves the box without a
    // selection.
    cmbHF->setCurrentIndex(cmbHF->findText(row.text(u"housefactor")));
    txtCustPO->setText(row.text(u"custpo"));
    txtTypeRef->setText(row.text(u"ordtyperef"));
    // Taken from the box after it is filled, so the price group used for the lines is the text the
    // user sees.
    m_priceGroup = txtTypeRef->text();
    txtCreditRef->setText(row.text(u"ordstatusref"));
    txtDept->setText(row.text(u"deptcode"));
    txtFob->setText(row.text(u"fob"));
    // The opposite of remarkText: stored line breaks are CR LF, the text box works with a single
    // LF. Without this step the breaks would not come back in the form the length check counts on.
    txtRemark->setPlainText(
        row.text(u"remark").replace(QLatin1String("\r\n"), QLatin1String("\n")));
    totSalesAmt->setText(amountText(row, u"amount"));
    totDcAmt->setText(amountText(row, u"dc"));
    // The copies are read from the boxes just filled, so both pages show the same formatted text.
    // The source box has to be set first.
    totDcAmtCopy->setText(totDcAmt->text());
    const QString entered = row.text(u"dcamtentered");
    totDcAmtEntered->setText(entered.isEmpty() ? QStringLiteral("N") : entered);
    totDcRate->setText(percentText(row, u"tdcpercent"));
    totTaxRate->setText(percentText(row, u"taxrate"));
    totTaxAmt->setText(amountText(row, u"tax"));
    totTaxAmtCopy->setText(totTaxAmt->text());
    totCommRate->setText(percentText(row, u"commission"));
    totTotAmt->setText(amountText(row, u"total"));

    auto rate = [&](QStringView f) { return row.isNull(f) ? 0.0 : row.toDouble(f); };
    // The order counts as split when the three rates add up to more than 0, with NULL taken as 0.
    // Rates of 5, NULL and NULL give Y and a split list; three empty rates give N and no list.
    if (rate(u"commrate1") + rate(u"commrate2") + rate(u"commrate3") > 0) {
        txtSplitComm->setText(QStringLiteral("Y"));
        lblspSplit->setText(sofigures::splitList(row));
    } else {
        txtSplitComm->setText(QStringLiteral("N"));
        lblspSplit->clear();
    }
    showPrepayment(row);
    // Needs the order number already in txtUid, since the lines are read by it. Order type 1, the
    // back order, makes shownTotals count the lines as those of a back order.
    showLines(txtUid->text(), ordtype == 1);
    btnCancelOrder->setEnabled(true);
}

// The label is cleared first, so an empty code or one without an employee leaves no name of the
// order shown before.
void so_frmso::showRepName() {
    lblSalesRepName->clear();
    const QString rep = txtSalesRep->text().trimmed();
    if (rep.isEmpty())
        return;
    const Recordset name = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uname FROM employee WHERE uid = ?"), {rep});
    if (!name.eof() && name.hasField(u"uname"))
        lblSalesRepName->setText(name.text(u"uname"));
}

// Any amount other than 0, also a negative one, brings up both prepayment rows. Otherwise their
// boxes are emptied as well as hidden, so no amount of an earlier order stays behind in them.
void so_frmso::showPrepayment(const Recordset& row) {
    const double prepayment = row.isNull(u"prepayment") ? 0.0 : row.toDouble(u"prepayment");
    if (prepayment != 0) {
        totPrepayAmt->setText(Module1::formatAmount(prepayment));
        totUnappliedAmount->setText(amountText(row, u"prepaymentremain"));
    } else {
        totPrepayAmt->clear();
        totUnappliedAmount->clear();
    }
    setPrepaymentVisible(prepayment != 0);
    setUnappliedVisible(prepayment != 0);
}

// Kept apart from setUnappliedVisible because a new order shows the prepayment alone, while a
// saved one with a prepayment shows both.
void so_frmso::setPrepaymentVisible(bool visible) {
    lblPrepayAmt->setVisible(visible);
    totPrepayAmt->setVisible(visible);
}

void so_frmso::setUnappliedVisible(bool visible) {
    lblUnappliedAmount->setVisible(visible);
    totUnappliedAmount->setVisible(visible);
}

void so_frmso::showLines(const QString& orderNo, bool backOrder) {
    Recordset lines;
    try {
        // The table name comes from the document's descriptor and is put into the text, as SQL
        // cannot take it as a parameter; the order number is bound. The order by linenum decides
        // the grid rows.
        lines = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT * FROM %1 WHERE invno = ? ORDER BY linenum")
                .arg(documentDescriptor().lineTable),
            {orderNo});
    } catch (const std::exception& e) {
        // After a failed read the method goes on with an empty Recordset: the grid is emptied and
        // the totals are worked out from no lines, so the lines of the previous order do not
        // remain under this one.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Redrawing is off while the rows are replaced. It must be switched on again on each path, so
    // no return belongs between the two calls.
    fGrid->sheet().setRedraw(false);
    fGrid->setMaxRows(0);
    // Tells a real result from the empty Recordset left by a failed read, which has no such
    // column.
    if (lines.hasField(u"autonum")) {
        fGrid->setMaxRows(lines.recordCount());
        int r = 0;
        for (lines.moveFirst(); !lines.eof(); lines.moveNext())
            solines::fillRow(*fGrid, ++r, lines);
    }
    fGrid->sheet().setRedraw(true);

    // The totals are taken from the grid cells and not from the records, so they agree with what
    // the user sees in the lines.
    QList<sofigures::LineCells> cells;
    cells.reserve(fGrid->maxRows());
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        cells << solines::cellsOf(*fGrid, r);
    const sofigures::OrderTotals t = sofigures::shownTotals(cells, backOrder);
    // Each line whose numbers could not be read is reported by its grid row; the totals are shown
    // all the same.
    for (int bad : t.badRows)
        information(QStringLiteral("Number Error ! Line # : %1 Check the line in Line Items Tab "
                                   "then try again!")
                        .arg(bad),
                    this);
    txtTotalOrder->setText(Module1::formatAmount(t.totalOrder.toDouble()));
    txtTotalShipped->setText(Module1::formatAmount(t.totalShipped.toDouble()));
    txtTotalRemained->setText(Module1::formatAmount(t.totalRemained.toDouble()));
    panelOrderStatus->show();
    panelOrderTotal->hide();
    // Without decimals, so a quantity of 12.4 is shown as 12.
    totTotQty->setText(QString::number(t.quantity, 'f', 0));
    totSubjTax->setText(Module1::formatAmount(t.subjectToTax.toDouble()));
    totSubjComm->setText(Module1::formatAmount(t.subjectToCommission.toDouble()));
}

// The remark as it is stored. The length check in the remark box uses it too, so what is counted
// there is what is saved.
QString so_frmso::remarkText() const {
    return txtRemark->toPlainText().replace(u'\n', QLatin1String("\r\n"));
}

// --- clearing and new orders --------------------------------------------------------------------

void so_frmso::clearFields() {
    for (QLineEdit* b :
         {txtCustNo,      txtCustName,    txtBillToAddress1, txtBillToAddress2, txtBillToCity,
          txtBillToState, txtBillToZip,   txtBillToCountry,  txtShipToAddress1, txtShipToAddress2,
          txtShipToCity,  txtShipToState, txtShipToZip,      txtShipToCountry,  txtMemo,
          txtTerms,       txtSalesRep,    txtShipVia,        meinvdate[0],      meinvdate[1],
          meinvdate[2],   txtCustPO,      txtDept,           txtCreditRef,      txtTypeRef,
          txtFob,         totDcRate,      totDcAmt,          totSubjTax,        totTaxRate,
          totTaxAmt,      totSubjComm,    totCommRate,       totTotQty,         totSalesAmt,
          totDcAmtCopy,   totTaxAmtCopy,  totTotAmt,         totPrepayAmt})
        b->clear();
    // Back to the first entry, or to no selection while the list is still empty, as before
    // fillCombos has run.
    for (QComboBox* c : {cmbShipTo, cmbOrderType, cmbOrderStatus})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    lblStatus->clear();
    lblSalesRepName->clear();
    txtSplitComm->setText(QStringLiteral("N"));
    txtRemark->clear();
    totDcAmtEntered->setText(QStringLiteral("N"));
    // These boxes depend on the policy and may not exist, so they are kept out of the list above,
    // which has no null test.
    for (QLineEdit* b : {txtSourceSoNo, totFreight, totFreightCopy, totWeight})
        if (b)
            b->clear();
    fGrid->setMaxRows(0);
    clearLineEntry();
    setColumn8Header(QStringLiteral("Bk Ord"));
    btnCancelOrder->setEnabled(false);
    // The limit belongs to the customer just cleared. The line entry asks for it through
    // m_line.creditLimit and would otherwise go on checking against the old one.
    m_creditLimit = Money();
}

// The position of an entry is its stored number: fillFields uses ordtype and ordstatus as the
// index, so ordstatus 2 shows Hold. Reordering or inserting entries would change the meaning of
// saved orders.
void so_frmso::fillCombos() {
    cmbShipTo->clear();
    cmbShipTo->addItems({QStringLiteral(" None"), QStringLiteral(" Same As Bill To")});
    cmbOrderType->clear();
    cmbOrderType->addItems({QStringLiteral("Sales Order"), QStringLiteral("Back Order")});
    cmbOrderStatus->clear();
    cmbOrderStatus->addItems(
        {QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("Hold")});
    cmbHF->clear();
    cmbHF->addItems({QStringLiteral("H"), QStringLiteral("F")});
    for (QComboBox* c : {cmbShipTo, cmbOrderType, cmbOrderStatus, cmbHF})
        c->setCurrentIndex(0);
}

void so_frmso::setDefaults() {
    // The split of the order shown before is no split of the new one.
    lblspSplit->clear();
    // A new order is entered by what is ordered; the back order follows from the shipment.
    QLineEdit* backOrder = lineBox[solines::BackOrder];
    backOrder->setEnabled(false);
    setBackground(backOrder, Focus::fromBgr(kGreyBgr));
    // The cancel date is one month ahead. addMonths keeps to the end of a shorter month, so an
    // order entered on January 31 gets the last day of February.
    const QDate today = QDate::currentDate();
    meinvdate[0]->setText(Module1::formatDateText(today));
    meinvdate[1]->setText(Module1::formatDateText(today));
    meinvdate[2]->setText(Module1::formatDateText(today.addMonths(1)));
    // Uses the path already set for the program and falls back to the standard configuration path
    // only when that is empty.
    const QString ini = desk::gIniPath.isEmpty() ? desk::configPath() : desk::gIniPath;
    txtRemark->setPlainText(
        sosetup::defaultRemark(ini).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void so_frmso::doadd() {
    // The base method may leave without starting a new record. The customer search is opened only
    // if the form is really in Add mode and has an order number.
    DocumentForm::doadd();
    if (mode() != Add || txtUid->text().isEmpty())
        return;
    if (desk::gSelectCustomerAlways)
        btnSelectCustomer_Click();
}

QWidget* so_frmso::firstField() const {
    return txtCustNo;
}

void so_frmso::btnSelectCustomer_Click() {
    m_header->btnSelectCustomer_Click();
}

// --- modes ------------------------------------------------------------------------------------

void so_frmso::enableControls() {
    // disableControls holds the same list; a control added to one needs to be in the other, or it
    // keeps the state of the last mode.
    for (QWidget* w : std::initializer_list<QWidget*>{btnSelectCustomer, btnnewship, btnOK,
                                                      btnRemove, ribbonInsert, btnRemark})
        w->setEnabled(true);
    // An order cannot be canceled while it is being entered; the button comes back through
    // disableControls or fillFields.
    btnCancelOrder->setEnabled(false);
    // A back order is never turned back into a sales order.
    cmbOrderType->setEnabled(mode() != Edit || cmbOrderType->currentIndex() == 0);
    panelOrderStatus->hide();
    panelOrderTotal->show();
    totUnappliedAmount->clear();
    setUnappliedVisible(false);
    // A prepayment is taken with a new order only.
    setPrepaymentVisible(mode() == Add);
}

void so_frmso::disableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{btnSelectCustomer, btnnewship, btnOK,
                                                      btnRemove, ribbonInsert, btnRemark})
        w->setEnabled(false);
    // Follows whether a record is shown, so leaving the entry with an empty form does not offer
    // the command.
    btnCancelOrder->setEnabled(recordShown());
}

bool so_frmso::refuseByState() {
    // The state is judged by the label's text, which fillFields takes from sofigures::orderState.
    // Both texts must match it to the letter, including the brackets; a changed wording there
    // would let such orders be edited. True means refused, with the message already shown.
    if (lblStatus->text() == QLatin1String("< COMPLETED >")) {
        information(QStringLiteral("Cannot edit the completed order!"), this);
        return true;
    }
    if (lblStatus->text() == QLatin1String("< CANCELED >")) {
        information(QStringLiteral("Cannot edit the canceled order!"), this);
        return true;
    }
    return false;
}

void so_frmso::prepareEdit() {
    // The largest counter as a number: keys past 9999 sort before 9999 as text.
    const QString orderNo = txtUid->text().trimmed();
    Recordset keys =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT autonum FROM %1 WHERE invno = ?")
                                         .arg(documentDescriptor().lineTable),
                                     {orderNo});
    // All keys are collected and lastLineCounter picks the highest by value: as text 10000 would
    // come before 9999. An order without lines hands over an empty list.
    QStringList autonums;
    if (keys.hasField(u"autonum"))
        for (; !keys.eof(); keys.moveNext())
            autonums << keys.text(u"autonum");
    txtLastAutoNo->setText(
        sofigures::lineCounterText(sofigures::lastLineCounter(orderNo, autonums)));
}

int so_frmso::lastLineNumber() const {
    // toInt gives 0 for an empty box or one that holds no number.
    return txtLastAutoNo->text().toInt();
}

// --- pages and line entry -------------------------------------------------------------------

void so_frmso::clearLineEntry() {
    // Until connectLineEntry has set the grid, m_line holds no widgets to clear, so a clearing
    // before that point does nothing here.
    if (m_line.grid)
        m_line.clear();
}

// Hands the line page to m_line and then creates the helpers that work on it. The boxes, labels
// and grid have to be filled in before prepareBoxes and the helpers use them.
void so_frmso::connectLineEntry() {
    // The upper bound is included, so both arrays need ColumnCount + 1 entries.
    for (int c = 0; c <= solines::ColumnCount; ++c)
        m_line.box[c] = lineBox[c];
    m_line.lblColor = lblColor;
    m_line.lblSize = lblSize;
    m_line.ribbonInsert = ribbonInsert;
    m_line.picBrowseHolder = picBrowseHolder;
    m_line.grid = fGrid;
    m_line.form = this;
    m_line.owner = this;
    // Mode and credit limit are passed as functions, because both change while the form is open; a
    // copied value would stay at the state of the constructor.
    m_line.mode = [this] { return mode(); };
    m_line.creditLimit = [this] { return m_creditLimit; };
    m_line.showLinePage = [this] { bkTab->setCurrentIndex(1); };
    m_line.rules.kind = m_policy.lineKind;
    // Read once here, so the form's object name has to be set by the base constructor already; a
    // later change would not reach the rules.
    m_line.rules.formName = objectName();
    // Display only: grey, their text in black.
    for (int c : {solines::RowText, solines::ColText, solines::Ship, solines::Unit}) {
        lineBox[c]->setEnabled(false);
        OrderLineBoxes::paint(lineBox[c], true);
    }
    lineBox[solines::BackOrder]->setFocusPolicy(Qt::ClickFocus);
    m_line.prepareBoxes(btnOK);
    m_line.showCellBoxes();

    // The order counts: the line entry takes the item entry by dereferencing it, so that one must
    // exist first. The form is passed as parent to each helper.
    m_itemEntry = new OrderItemEntry(m_line, this);
    m_discounts = new OrderDiscountEntry(m_line, this);
    m_line.discountLeft = [this](QLineEdit* box) { m_discounts->boxLeft(box); };
    m_lineEntry = new OrderLineEntry(m_line, *m_itemEntry, this);
    m_lineEntry->connectCommands(btnbrowseItem, btnOK, btnRemove, ribbonInsert);
    connect(btnBarcodeScan, &QPushButton::clicked, m_itemEntry,
            &OrderItemEntry::btnBarcodeScan_Click);
    // Pairs each button with the number of the function key named in its caption, so a click runs
    // the same sideMenuKey call as that key's number.
    const QPair<const char*, int> menu[] = {{"btnMuSalesHistory", 5},
                                            {"btnMuStockStatus", 6},
                                            {"btnMuPicture", 7},
                                            {"btnMuPriceLookup", 8}};
    for (const auto& [name, key] : menu)
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, [this, key] { sideMenuKey(key); });
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnMuInvoiceHistory")))
        connect(b, &QPushButton::clicked, this, &so_frmso::btnMuInvoiceHistory_Click);
}

QString so_frmso::customerNo() const {
    return txtCustNo->text();
}

QString so_frmso::documentNo() const {
    return txtUid->text();
}

bool so_frmso::insertFlag() const {
    return ribbonInsert->isChecked();
}

QWidget* so_frmso::lineGrid() const {
    return fGrid;
}

QWidget* so_frmso::itemNumberBox() const {
    return lineBox[solines::ItemNo];
}

QWidget* so_frmso::descriptionBox() const {
    return lineBox[solines::Description];
}

QWidget* so_frmso::totalsFirstBox() const {
    return totDcRate;
}

// The customer panel is shared by the pages. Its two boxes are painted for the page it now stands
// on, and the search button is offered on page 1 only.
void so_frmso::customerPanelPlaced(int page) {
    for (QLineEdit* b : {txtCustNo, txtCustName})
        custfields::paintPanelBox(b, page);
    btnSelectCustomer->setVisible(page == 1);
}

void so_frmso::customerInquiry() {
    custfields::showCustomerInquiry(this, txtCustNo->text());
}

void so_frmso::orderLeft() {
    m_itemEntry->txtOrder_LostFocus();
}

void so_frmso::sideMenuKey(int functionKey) {
    // Works on the item in the entry box, not on a selected grid row; with an empty box an empty
    // item number is passed on.
    popups::openSalesLineMenu(this, functionKey, objectName(), lineBox[solines::ItemNo]->text(),
                              txtCustNo->text());
}

void so_frmso::btnMuInvoiceHistory_Click() {
    lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
    if (auto* arrows = dlg.findChild<QWidget*>(QStringLiteral("arwpanel")))
        arrows->setEnabled(false);
    // The history is limited to one customer, so without a number there is nothing to list and the
    // dialog, though already made, is not opened.
    if (txtCustNo->text().isEmpty()) {
        information(QStringLiteral("Select a Customer first!"), this);
        return;
    }
    lookup::LookupDefinition d;
    d.argHeaderPanelText = QStringLiteral("Invoice History (20 Lines)");
    d.argSelectStr = QStringLiteral("select top 20 ");
    d.argTableName = QStringLiteral("soinv");
    // The customer number is bound through argExtendedParams to the question mark here. Together
    // with the descending date order and the top 20 above, this lists the customer's latest
    // invoices.
    d.argExtendedWhere = QStringLiteral(" and custno = ? and soinv.type = 'INV' ");
    d.argExtendedParams = {txtCustNo->text()};
    d.argOrderBy = QStringLiteral("order by invdate desc");
    d.argUniqueField = QStringLiteral("invno");
    d.argUniqueFieldOp = QStringLiteral(">=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    // The lists of fields, titles, widths and alignments run in parallel by position: the sixth
    // field, balance, has the title Balance and the width 6. Each holds eleven entries, so a new
    // column must be added to all of them at the same place.
    d.argSelectedField = QStringLiteral(
        "invno,invdate,amount,freight,total,balance,nofbox,sadressname,custpo,sono,srcpickno");
    d.argDisplayingField = d.argSelectedField;
    // The two literals join into one text, so the eighth title reads Ship To.
    d.argFieldTitle = QStringLiteral(
        "Inv. No.|Inv. Date|Amount|Freight|Total|Balance|Box|Ship "
        "To|Cust. P.O|S/O No.|Pick No");
    d.argFieldWidth = QStringLiteral("8,8,6,5,6,6,4,9,7,8,7");
    d.argFieldAlign = QStringLiteral("0,2,1,1,1,1,2,0,0,0,0");
    d.argFieldColor = QStringLiteral("1,,,,2,3,");
    d.argSearchableCol = QStringLiteral("|8|");
    d.argColDataType = QStringLiteral(",,c,c,c,c,,,");
    try {
        // If the definition cannot be set up, the error is shown and the dialog stays closed.
        dlg.set_InitialArgument(d);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    if (auto* all = dlg.findChild<QWidget*>(QStringLiteral("btnShowAll")))
        all->setEnabled(false);
    if (auto* sort = dlg.findChild<QWidget*>(QStringLiteral("btnSort")))
        sort->setVisible(true);
    // The flag is shared between forms and is reset before the dialog runs, so that an OK left
    // from an earlier one is not taken for this one's.
    desk::gDialogOK = false;
    Dialogs::execDialog(dlg);
}
