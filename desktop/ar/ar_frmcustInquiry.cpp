/*
 * Shows the status of one customer: master data with an aging summary, the transaction history,
 * and the sales orders of a year. The constructor builds the tabs once. A number from
 * setCustomerNo or a lookup goes to showscreen, which loads the full record and summary or, on the
 * history and order tabs, just the name and that tab's list. Changing tabs loads the newly opened
 * one from the number box. Widgets also hold state: the year lives in lblYear, and the credit
 * limit is read back from its box.
 */
#include "desktop/ar/ar_frmcustInquiry.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/Lookup.h"
#include "desktop/ar/AccountHistory.h"
#include "desktop/ar/AccountLookups.h"
#include "desktop/ar/AccountSummary.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/CustomerSearch.h"
#include "desktop/ar/OrderList.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

// These four sizes are in twips and pass through twips() or pixels() before they reach Qt. A row
// step of 360 with boxes 315 high leaves 45 between rows.
constexpr int kFrameWidth = 12900;
constexpr int kFrameHeight = 7260;
constexpr int kRowStep = 360;
constexpr int kBoxHeight = 315;

using WindowPlacement::twips;

QString amountText(Money m) {
    return NumberFormat::format(m, Module1::gAmountFormat);
}

// An invalid date, which stands for a missing one, gives an empty text and never reaches the
// formatter.
QString dateText(QDate d) {
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

// Sets both colour roles because it serves labels, which draw with WindowText, and line edits,
// which draw with Text. Callers pass black and false to undo an earlier highlight.
void setColour(QWidget* w, const QColor& colour, bool bold) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

}  // namespace

// Names no number source and no texts for duplicates or deletion, since the form has no add, edit
// or delete mode. Static, because the constructor needs it for MasterForm.
MasterFormDescriptor ar_frmcustInquiry::makeDescriptor() {
    MasterFormDescriptor d;
    d.formName = QStringLiteral("ar_frmcustInquiry");
    d.caption = QStringLiteral(" Customer Status Inquiry");
    d.table = QStringLiteral("customer");
    d.keyLabel = QStringLiteral("Customer No :");
    d.notFoundText = QStringLiteral("Customer # : ");
    d.browseKeys = {QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.browseDescriptionAsShown = true;
    d.callerContexts.clear();
    d.frameFollowsMode = false;
    return d;
}

ar_frmcustInquiry::ar_frmcustInquiry(QWidget* parent) : MasterForm(makeDescriptor(), parent) {
    // The same length as uid in recordLayout; change the two together.
    txtUid->setMaxLength(20);
    // These buttons take no focus, so clicking one while the name is being typed does not send the
    // name box a FocusOut. Otherwise nameLeft could clear the name that btnbrowseUid_Click is
    // about to search for.
    auto smallButton = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnbrowseUid[0] = smallButton(QStringLiteral("btnbrowseUid(0)"), QStringLiteral(".."));
    btnSelectCustomer = smallButton(QStringLiteral("btnSelectCustomer"), QStringLiteral("?"));
    auto* nameLabel = new QLabel(QStringLiteral("Name :"), this);
    txtUname = new QLineEdit(this);
    txtUname->setObjectName(QStringLiteral("txtUname"));
    txtUname->setMaxLength(50);
    btnbrowseUid[1] = smallButton(QStringLiteral("btnbrowseUid(1)"), QStringLiteral(".."));
    btnMemo = addCommand(QStringLiteral("btnMemo"), QStringLiteral("&Memo .."));

    bkTab = new QTabWidget(bkFrame);
    bkTab->setObjectName(QStringLiteral("bkTab"));
    bkTab->setGeometry(twips(60, 60, kFrameWidth - 120, kFrameHeight - 120));
    const char* const captions[] = {"&1. General Info.", "    More Info.     ",
                                    "&2. Invoices && Payments", " &3. Sales Order History"};
    QWidget* pages[4];
    // Page i is named bkFrame(i + 1), so the page at index 2 is bkFrame3. The code tests the
    // index, not the name.
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(QStringLiteral("bkFrame%1").arg(i + 1));
        bkTab->addTab(pages[i], QString::fromLatin1(captions[i]));
    }
    buildGeneralTab(pages[0]);
    // The factor and custom fields: filled with the customer but never shown.
    for (int i = 1; i <= 5; ++i) {
        auto* l = new QLabel(QStringLiteral("Field %1 :").arg(i), pages[1]);
        l->setGeometry(twips(120, 150 + (i - 1) * kRowStep + 30, 1200, 285));
        auto* b = new QLineEdit(pages[1]);
        b->setObjectName(QStringLiteral("txtCustom%1").arg(i));
        b->setReadOnly(true);
        b->setGeometry(twips(1380, 150 + (i - 1) * kRowStep, 3600, kBoxHeight));
        // Being in this list is what lets clearFields empty the box.
        m_generalBoxes << b;
    }
    buildHistoryTab(pages[2]);
    buildOrdersTab(pages[3]);
    // A hidden tab keeps its index, so history stays 2 and orders stay 3, the values showscreen,
    // headerLoad and bkTab_Click test for. Removing the page instead would shift them.
    bkTab->setTabVisible(1, false);

    m_customer = new CustomerFields(this, txtUid, txtUname, btnbrowseUid[0], btnbrowseUid[1],
                                    [] { return true; });
    // Sends lookups from both browse buttons to one method: index 0 is the number, 1 the name.
    m_customer->setLookupHandler([this](int index) { btnbrowseUid_Click(index); });
    // The filter sees mouse presses and focus changes of the name box, which carry no signal of
    // their own.
    txtUname->installEventFilter(this);
    connect(txtUname, &QLineEdit::textChanged, this, [this] { Module1::setTextCase(txtUid, 1); });
    connect(btnSelectCustomer, &QPushButton::clicked, this,
            &ar_frmcustInquiry::btnSelectCustomer_Click);
    connect(btnMemo, &QPushButton::clicked, this, &ar_frmcustInquiry::btnMemo_Click);
    // Connected after the pages are added, because adding the first page already sends
    // currentChanged. bkTab_Click would then run during construction.
    connect(bkTab, &QTabWidget::currentChanged, this, &ar_frmcustInquiry::bkTab_Click);

    finishForm(kFrameWidth, kFrameHeight);
    // No modes: only Memo and Exit are commands; the number and name sit on the top row.
    QWidget* const unused[] = {btnList,   btnAdd,    btnEdit,    btnSave,
                               btnCancel, btnDelete, ribbonMenu, ribbonIn};
    for (QWidget* w : unused)
        w->hide();
    // After the number box, as wide as a whole number needs; the name gives up the room.
    const int shift = WindowPlacement::twips(txtUid->geometry().right() + 1) - 3600;
    btnbrowseUid[0]->setGeometry(twips(3660 + shift, 120, 330, kBoxHeight));
    btnSelectCustomer->setGeometry(twips(4020 + shift, 120, 330, kBoxHeight));
    nameLabel->setGeometry(twips(4500 + shift, 165, 660, 285));
    txtUname->setGeometry(twips(5160 + shift, 120, 3600 - shift, kBoxHeight));
    btnbrowseUid[1]->setGeometry(twips(8790, 120, 330, kBoxHeight));
    const int panelWidth = btnpanel->width();
    // Placed from the right edge of the panel. Exit starts 1590 twips from it and is 1500 wide,
    // leaving 90; Memo starts another 1590 to the left, so 90 separates the two.
    btnExit->setGeometry(panelWidth - pixels(1590), pixels(30), pixels(1500), pixels(435));
    btnMemo->setGeometry(panelWidth - pixels(3180), pixels(30), pixels(1500), pixels(435));
    setWindowTitle(descriptor().caption);

    // Load: the lists, the stored lookup definitions, this year's orders.
    try {
        // Kept for btnbrowseUid_Click. If reading fails, the user gets a message and the form
        // still opens.
        m_defByNumber = Module1::getLookupDefinition(QStringLiteral("cust_lookupByCustNo-001"));
        m_defByName = Module1::getLookupDefinition(QStringLiteral("cust_lookupByCustName-001"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Must happen before any orders are shown, since year() reads the label and an empty label
    // would give year 0.
    setYear(Clock::today().year());
    bkTab->setCurrentIndex(0);
}

// Fills the first tab in three columns, with the aging line across the bottom. Boxes are made by
// name: fillFields finds many of them again by that name, and members are kept for those used
// directly. The helpers turn a row number into a position, so row 2 starts at 120 + 2 * 360 = 840
// twips.
void ar_frmcustInquiry::buildGeneralTab(QWidget* page) {
    auto label = [page](const QString& name, const QString& text, int left, int row, int width) {
        auto* l = new QLabel(text, page);
        l->setObjectName(name);
        // Starting 30 lower and being 285 high, a label ends level with its 315 high box.
        l->setGeometry(twips(left, 120 + row * kRowStep + 30, width, 285));
        return l;
    };
    auto box = [this, page](const char* name, int left, int row, int width) {
        auto* b = new QLineEdit(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setReadOnly(true);
        b->setGeometry(twips(left, 120 + row * kRowStep, width, kBoxHeight));
        // Registers the box for clearFields, so a box made through this helper needs no clearing
        // code of its own.
        m_generalBoxes << b;
        return b;
    };
    auto combo = [page](const char* name, int left, int row, int width, const QStringList& items) {
        auto* c = new QComboBox(page);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        // Disabled because the form only shows the value; a combo box has no read-only switch like
        // that of a line edit.
        c->setEnabled(false);
        c->setGeometry(twips(left, 120 + row * kRowStep, width, kBoxHeight));
        return c;
    };
    // Address and contacts.
    constexpr int l1 = 120, b1 = 1440, w1 = 3300;
    // The box names must match those in fillFields, which passes over a name it cannot find
    // without any message.
    const struct {
        const char* caption;
        const char* box;
    } left[] = {{"Address :", "txtBillToAddress1"},
                {"", "txtBillToAddress2"},
                {"City :", "txtBillToCity"},
                {"State :", "txtBillToState"},
                {"Zip :", "txtBillToZip"},
                {"Country :", "txtBillToCountry"},
                {"Contact 1 :", "txtContact1"},
                {"Contact 2 :", "txtContact2"},
                {"Tel 1 :", "txtTel1"},
                {"Tel 2 :", "txtTel2"},
                {"Fax :", "txtFax"},
                {"E-Mail :", "txtEmail"}};
    int row = 0;
    for (const auto& f : left) {
        label(QString(), QString::fromLatin1(f.caption), l1, row, b1 - l1 - 60);
        box(f.box, b1, row, w1);
        ++row;
    }
    // row has been counted up by the loop and is 12 here, the first free row under the address and
    // contacts.
    label(QString(), QStringLiteral("Comment :"), l1, row, b1 - l1 - 60);
    txtComment = box("txtComment", b1, row, w1);

    // Terms, credit and the customer's settings.
    // The captions reach to two pixels before their boxes ("Credit Remain :" whole).
    constexpr int l2 = 4920, b2 = 6540, w2 = 1560;
    // This column starts again at the top. In each pair below, the label is made first with the
    // current row, and the box then uses that row and moves on with row++. Swapping the two would
    // put the caption one row too low.
    row = 0;
    label(QString(), QStringLiteral("Terms :"), l2, row, b2 - l2 - 30);
    box("txtTerms", b2, row, 720);
    lblTermsName = label(QStringLiteral("lblTermsName"), QString(), b2 + 780, row, 1500);
    ++row;
    label(QString(), QStringLiteral("Sales Rep :"), l2, row, b2 - l2 - 30);
    box("txtSalesRep", b2, row++, w2);
    label(QString(), QStringLiteral("Price Group :"), l2, row, b2 - l2 - 30);
    box("txtPriceGroup", b2, row++, w2);
    label(QString(), QStringLiteral("Credit Limit :"), l2, row, b2 - l2 - 30);
    txtCreditLimit = box("txtCreditLimit", b2, row++, w2);
    creditRemainLabel = label(QStringLiteral("Label1(5)"), QStringLiteral("Credit Remain :"), l2,
                              row, b2 - l2 - 30);
    txtCreditAvailable = box("txtCreditAvailable", b2, row++, w2);
    label(QString(), QStringLiteral("Credit Hold :"), l2, row, b2 - l2 - 30);
    cmbCreditHold =
        combo("cmbCreditHold", b2, row++, 720, {QStringLiteral("N"), QStringLiteral("Y")});
    label(QString(), QStringLiteral("Hold Ref. :"), l2, row, b2 - l2 - 30);
    box("txtCreditHoldRef", b2, row++, w2);
    label(QString(), QStringLiteral("Discount % :"), l2, row, b2 - l2 - 30);
    box("txtDCPercent", b2, row++, w2);
    label(QString(), QStringLiteral("Ship To :"), l2, row, b2 - l2 - 30);
    // Wide enough for " Same As Bill To", still short of the terms name's right edge.
    cmbShipTo = combo("cmbShipTo", b2, row++, w2 + 300,
                      {QStringLiteral(" None"), QStringLiteral(" Same As Bill To")});
    // A ship-to text need not be one of the two list entries, and setEditText in fillFields works
    // only on an editable combo box.
    cmbShipTo->setEditable(true);
    label(QString(), QStringLiteral("Ship Via :"), l2, row, b2 - l2 - 30);
    box("txtShipVia", b2, row++, w2);
    label(QString(), QStringLiteral("Route :"), l2, row, b2 - l2 - 30);
    box("txtRoute", b2, row++, w2);
    label(QString(), QStringLiteral("Invoice Format :"), l2, row, b2 - l2 - 30);
    cmbInvoiceFormat = combo(
        "cmbInvoiceFormat", b2, row++, w2,
        {QStringLiteral("Default A"), QStringLiteral("Format B"), QStringLiteral("Foramt C")});
    label(QString(), QStringLiteral("Tax Rate :"), l2, row, b2 - l2 - 30);
    box("txtTaxRate", b2, row++, w2);
    label(QString(), QStringLiteral("Tax Exempt # :"), l2, row, b2 - l2 - 30);
    box("txtTaxExempt", b2, row++, w2);
    label(QString(), QStringLiteral("Customer Since :"), l2, row, b2 - l2 - 30);
    box("txtCustomerSince", b2, row++, w2);

    // The account summary.
    constexpr int l3 = 8880, b3 = 10620, w3 = 1860;
    // Each entry carries the address of the member that receives its box, so one loop both builds
    // the column and sets the pointers used by showAccountSummary.
    const struct {
        const char* caption;
        const char* box;
        QLineEdit** into;
    } summary[] = {{"Open Credit :", "txtOpenCredit", &txtOpenCredit},
                   {"Postdate Check :", "txtPostDateCheck", &txtPostDateCheck},
                   {"Last Payment :", "txtLastPaymentDate", &txtLastPaymentDate},
                   {"Last Pay $ :", "txtLastPaymentAmt", &txtLastPaymentAmt},
                   {"Last Order :", "txtLastOrderDate", &txtLastOrderDate},
                   {"Last Order $ :", "txtLastOrderAmt", &txtLastOrderAmt},
                   {"Last Invoice :", "txtLastInvoiceDate", &txtLastInvoiceDate},
                   {"Last Invoice $ :", "txtLastInvoiceAmt", &txtLastInvoiceAmt},
                   {"# of Open Order :", "txtOpenOrderNum", &txtOpenOrderNum},
                   {"Open Order $ :", "txtOpenOrderAmt", &txtOpenOrderAmt}};
    row = 0;
    for (const auto& f : summary) {
        label(QString(), QString::fromLatin1(f.caption), l3, row, b3 - l3 - 60);
        *f.into = box(f.box, b3, row++, w3);
    }

    // The aging line.
    auto* aging = new QFrame(page);
    aging->setObjectName(QStringLiteral("agingPanel"));
    aging->setFrameShape(QFrame::StyledPanel);
    // Starts at 120 + 15 * 360 + 60 = 5580. The middle column fills rows 0 to 14 and ends at 5475,
    // so a sixteenth row there would run into this panel.
    aging->setGeometry(twips(60, 120 + 15 * kRowStep + 60, kFrameWidth - 360, 660));
    const char* const agingCaptions[] = {"Current",   "Over 1-30 ", "Over31-60",
                                         "Over61-90", "Over 90",    "Total Balance :"};
    // Six equal columns: (12900 - 480) / 6 = 2070 twips each, of which a label takes 2010 and 60
    // is the gap.
    const int step = (kFrameWidth - 480) / 6;
    // The order must match figures in showAccountSummary, with the total last. The panel on the
    // history tab uses another array, lbbal, and has the total first.
    for (int i = 0; i < 6; ++i) {
        auto* c = new QLabel(QString::fromLatin1(agingCaptions[i]), aging);
        c->setAlignment(Qt::AlignCenter);
        c->setGeometry(twips(60 + i * step, 30, step - 60, 270));
        lblbal[i] = new QLabel(aging);
        lblbal[i]->setObjectName(QStringLiteral("lblbal(%1)").arg(i));
        lblbal[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblbal[i]->setFrameShape(QFrame::Panel);
        lblbal[i]->setFrameShadow(QFrame::Sunken);
        lblbal[i]->setGeometry(twips(60 + i * step, 300, step - 60, 300));
    }
}

// Two grids share one place on this tab, by number and by date, and Option1_Click decides which is
// visible. Both use the same row of totals, the labels lbbal 0 to 5.
void ar_frmcustInquiry::buildHistoryTab(QWidget* page) {
    const char* const options[] = {"By Transaction No.", "By Transaction Date"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(options[i]), page);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setGeometry(twips(120 + i * 2400, 90, 2300, 300));
        // clicked is sent for the user's click but not for setChecked, so the setChecked calls
        // below and in Option1_Click start no load.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[0]->setChecked(true);
    const QRect gridArea = twips(60, 450, kFrameWidth - 360, kFrameHeight - 450 - 1260);
    fGrid = new grid::SpreadGrid(page);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(gridArea);
    accounts::setUpByNumberGrid(*fGrid, accounts::Host::Inquiry);
    fgrid2 = new grid::SpreadGrid(page);
    fgrid2->setObjectName(QStringLiteral("fgrid2"));
    fgrid2->setGeometry(gridArea);
    accounts::setUpByDateGrid(*fgrid2, accounts::Host::Inquiry);
    // Matches the radio button checked above: by number is the view the tab opens with.
    fgrid2->hide();

    auto* panel = new QFrame(page);
    panel->setObjectName(QStringLiteral("SSPanel2(0)"));
    panel->setFrameShape(QFrame::StyledPanel);
    // gridArea is already in pixels, so the distances added to it are converted with pixels() and
    // must not go through twips() again.
    panel->setGeometry(gridArea.left(), gridArea.bottom() + pixels(60), gridArea.width(),
                       pixels(660));
    const char* const captions[] = {"Total Balance",  "Current",        "Over due 1-30 ",
                                    "Over due 31-60", "Over due 61-90", "Over due Over 90"};
    const int step = (kFrameWidth - 480) / 6;
    for (int i = 0; i < 6; ++i) {
        auto* c = new QLabel(QString::fromLatin1(captions[i]), panel);
        c->setAlignment(Qt::AlignCenter);
        c->setGeometry(twips(60 + i * step, 30, step - 60, 270));
        lbbal[i] = new QLabel(panel);
        lbbal[i]->setObjectName(QStringLiteral("lbbal(%1)").arg(i));
        lbbal[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbbal[i]->setFrameShape(QFrame::Panel);
        lbbal[i]->setFrameShadow(QFrame::Sunken);
        lbbal[i]->setGeometry(twips(60 + i * step, 300, step - 60, 300));
    }
}

// Builds the year buttons, the order grid and its three totals. The year label between the buttons
// is also the place where the chosen year is kept.
void ar_frmcustInquiry::buildOrdersTab(QWidget* page) {
    btnLeft = new QPushButton(QStringLiteral("<"), page);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnLeft->setAutoDefault(false);
    btnLeft->setGeometry(twips(120, 90, 420, kBoxHeight));
    lblYear = new QLabel(page);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    lblYear->setAlignment(Qt::AlignCenter);
    lblYear->setFrameShape(QFrame::Panel);
    lblYear->setFrameShadow(QFrame::Sunken);
    lblYear->setGeometry(twips(600, 90, 900, kBoxHeight));
    btnRight = new QPushButton(QStringLiteral(">"), page);
    btnRight->setObjectName(QStringLiteral("btnRight"));
    btnRight->setAutoDefault(false);
    btnRight->setGeometry(twips(1560, 90, 420, kBoxHeight));
    connect(btnLeft, &QPushButton::clicked, this, &ar_frmcustInquiry::btnLeft_Click);
    connect(btnRight, &QPushButton::clicked, this, &ar_frmcustInquiry::btnRight_Click);

    fgridSo = new grid::SpreadGrid(page);
    fgridSo->setObjectName(QStringLiteral("fgridSo"));
    fgridSo->setGeometry(twips(60, 480, kFrameWidth - 360, kFrameHeight - 480 - 1260));
    accounts::setUpOrderGrid(*fgridSo, accounts::Host::Inquiry);

    // The totals use places 6, 7 and 14 of lbbal, the array whose first six labels belong to the
    // history tab, so these numbers must stay clear of 0 to 5.
    const struct {
        int index;
        const char* caption;
    } totals[] = {{6, "Total Order"}, {7, "# of Sales Orders"}, {14, "Total Unshipped"}};
    // Measured from the grid in pixels, which is why the labels below convert each distance on its
    // own.
    const int top = fgridSo->geometry().bottom() + pixels(120);
    for (int i = 0; i < 3; ++i) {
        auto* c = new QLabel(QString::fromLatin1(totals[i].caption), page);
        c->setGeometry(pixels(120 + i * 3900), top + pixels(30), pixels(1800), pixels(285));
        // A reference to the array element, so the assignment that follows stores the new label in
        // lbbal and not in a local pointer.
        QLabel*& l = lbbal[totals[i].index];
        l = new QLabel(page);
        l->setObjectName(QStringLiteral("lbbal(%1)").arg(totals[i].index));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setGeometry(pixels(1980 + i * 3900), top, pixels(1680), pixels(kBoxHeight));
    }
}

// Describes the key alone; the other columns are read by name in fillFields.
FieldList ar_frmcustInquiry::recordLayout() const {
    return {{QStringLiteral("uid"), FieldType::Text, 20}};
}

// Reads the year back from the label. Text that is not a number, an empty one included, gives 0.
int ar_frmcustInquiry::year() const {
    return lblYear->text().toInt();
}

// Pads to four digits, so 2024 becomes "2024" and 987 becomes "0987"; toInt in year() reads either
// back as the same number.
void ar_frmcustInquiry::setYear(int year) {
    lblYear->setText(QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
}

// Just keeps the number. It is loaded when the form is next shown or activated, so a caller can
// set it before showing the form.
void ar_frmcustInquiry::setCustomerNo(const QString& number) {
    m_given = number;
}

// --- activation -------------------------------------------------------------------------------

void ar_frmcustInquiry::showEvent(QShowEvent* event) {
    MasterForm::showEvent(event);
    // Deferred to the event loop, so the load starts after the show event has been dealt with.
    QTimer::singleShot(0, this, &ar_frmcustInquiry::inquiryActivate);
}

void ar_frmcustInquiry::changeEvent(QEvent* event) {
    MasterForm::changeEvent(event);
    // ActivationChange is sent on losing activation as well as on gaining it, so the window state
    // is tested. Showing the form can thus lead to two calls of inquiryActivate; on the first tab,
    // showscreen skips the second if the record is already shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        QTimer::singleShot(0, this, &ar_frmcustInquiry::inquiryActivate);
}

void ar_frmcustInquiry::inquiryActivate() {
    try {
        if (!m_given.isEmpty())
            showscreen(m_given);
    } catch (const std::exception&) {
        // An activation goes on whatever a load met; the load has shown its own message.
    }
    // Reached after a failed load too, so the focus ends on Exit either way.
    btnExit->setFocus();
}

// --- loading ----------------------------------------------------------------------------------

void ar_frmcustInquiry::showscreen(const QString& number) {
    // Without a number or a server connection nothing is changed, and what is on the screen stays.
    if (number.isEmpty() || !desk::gServer)
        return;
    const int tab = bkTab->currentIndex();
    // Saves a second read of the record on display. The test covers the first tab alone; the lists
    // on the other tabs are read again each time.
    if (tab == 0 && isRecordShown() && number == shownKey())
        return;
    // Here the full record is left for later. headerLoad does not change the shown key, so when
    // the user returns to the first tab, bkTab_Click calls showscreen, finds a different key and
    // loads the rest.
    if (tab == 2 || tab == 3) {
        headerLoad(number);
        return;
    }
    MasterForm::showscreen(number);
    // The base class shows no record when the load did not succeed, and then there is no account
    // to sum up.
    if (!isRecordShown())
        return;
    // Lets the filled boxes be painted before the summary is read, so the user sees the customer
    // at once. Other waiting events can run here as well.
    QApplication::processEvents();
    showAccountSummary(number);
}

// Loads the number, the name and the list of the open tab, without the rest of the record. Called
// for tabs 2 and 3, so whatever is not the order tab is treated as history, and the radio buttons
// choose which kind.
void ar_frmcustInquiry::headerLoad(const QString& number) {
    txtUid->setText(number);
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uname FROM customer WHERE uid = ?"), {number});
    // An unknown number shows this text in the name box; the list is still requested for it.
    txtUname->setText(row.hasField(u"uname") && !row.eof() ? row.text(u"uname")
                                                           : QStringLiteral("** Not Found **"));
    if (bkTab->currentIndex() == 3)
        showOrdersOfYear(number);
    else if (Option1[0]->isChecked())
        showTransByNumber(number);
    else
        showTransByDate(number);
}

// Puts a customer row into the first tab and the hidden fields, then asks the server for the terms
// name, the comment and whether memos exist. Missing columns are tolerated: texts become empty and
// numbers fall back to 0.
void ar_frmcustInquiry::fillFields(const Recordset& row) {
    auto put = [this](const char* box, const QString& text) {
        // Searches by object name and does nothing when no box has it.
        if (auto* b = findChild<QLineEdit*>(QString::fromLatin1(box)))
            b->setText(text);
    };
    auto textOf = [&row](QStringView column) {
        return row.hasField(column) ? Module1::nullToEmpty(row.value(column)) : QString();
    };
    // An empty result covers both a missing column and a null, so each caller picks its own
    // fallback.
    auto number = [&row](QStringView column) -> std::optional<double> {
        if (!row.hasField(column) || row.isNull(column))
            return std::nullopt;
        return Module1::toNumber(row.value(column));
    };
    txtUname->setText(textOf(u"uname"));
    put("txtBillToAddress1", textOf(u"address1"));
    put("txtBillToAddress2", textOf(u"address2"));
    put("txtBillToCity", textOf(u"city"));
    put("txtBillToState", textOf(u"st"));
    put("txtBillToZip", textOf(u"zip"));
    put("txtBillToCountry", textOf(u"country"));
    cmbShipTo->setEditText(textOf(u"shipto"));
    put("txtShipVia", textOf(u"shipvia"));
    put("txtRoute", textOf(u"routeno"));
    put("txtContact1", textOf(u"contact"));
    put("txtContact2", textOf(u"contact2"));
    put("txtTel1", textOf(u"tel"));
    put("txtTel2", textOf(u"tel2"));
    put("txtFax", textOf(u"fax"));
    put("txtEmail", textOf(u"email"));
    put("txtTerms", textOf(u"terms"));
    // Cleared before the query, so a customer without terms, or with unknown ones, does not keep
    // the name from the customer before.
    lblTermsName->clear();
    if (!textOf(u"terms").isEmpty()) {
        const Recordset term = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT uname FROM terms WHERE uid = ?"), {textOf(u"terms")});
        if (term.hasField(u"uname") && !term.eof())
            lblTermsName->setText(term.text(u"uname"));
    }
    // Must be set before the credit display below and before showAccountSummary, since both read
    // the limit back from this box.
    txtCreditLimit->setText(Module1::formatAmount(number(u"creditlimit").value_or(0)));
    // Exactly "Y" selects the second entry; "N", an empty value or other text selects "N".
    cmbCreditHold->setCurrentIndex(textOf(u"credithold") == QLatin1String("Y") ? 1 : 0);
    put("txtCreditHoldRef", textOf(u"creditholdreference"));
    put("txtSalesRep", textOf(u"salesperson"));
    put("txtPriceGroup", textOf(u"pricelevel"));
    put("txtDCPercent", NumberFormat::format(number(u"dcpercent").value_or(0), u"######.00"));
    const QDate since = row.hasField(u"since") ? row.date(u"since") : QDate();
    put("txtCustomerSince", dateText(since));
    put("txtTaxRate", NumberFormat::format(number(u"taxrate").value_or(0), u"######.00"));
    put("txtTaxExempt", textOf(u"taxexempt"));
    // onorder holds the position in the invoice format list. The values 0, 1 and 2 select an
    // entry, 1.5 is cut to 1, and null, -1 or 3 falls back to 0, "Default A".
    const std::optional<double> format = number(u"onorder");
    cmbInvoiceFormat->setCurrentIndex(format && *format >= 0 && *format <= 2 ? int(*format) : 0);
    // The name is built as a temporary byte array, which lives until the call to put has returned,
    // so the pointer passed stays valid.
    for (int i = 1; i <= 5; ++i)
        put(QStringLiteral("txtCustom%1").arg(i).toLatin1().constData(),
            textOf(QStringLiteral("custom%1").arg(i)));

    // Credit display: no limit shows N/A; a limit gets its remainder from the summary.
    if (Module1::controlValue(txtCreditLimit) == 0) {
        txtCreditAvailable->setText(QStringLiteral("N/A"));
        setColour(creditRemainLabel, Qt::black, false);
        setColour(txtCreditAvailable, Qt::black, false);
    } else {
        setColour(creditRemainLabel, Qt::blue, true);
        setColour(txtCreditAvailable, Qt::blue, true);
    }
    const QString uid = row.text(u"uid");
    // The comment is kept in its own table. A customer without a row there gets an empty box,
    // which also removes the previous customer's comment.
    const Recordset comment = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT memo FROM m_cust WHERE uid = ?"), {uid});
    txtComment->setText(comment.hasField(u"memo") && !comment.eof() ? comment.text(u"memo")
                                                                    : QString());
    // One row is enough, as the question is just whether the customer has memos. If so, the Memo
    // button turns pale yellow; if not, it gets the application's colour back, which undoes the
    // yellow of an earlier customer.
    const Recordset memo = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnum FROM m_popup WHERE custno = ? LIMIT 1"), {uid});
    QPalette p = btnMemo->palette();
    p.setColor(QPalette::Button, memo.hasField(u"transnum") && !memo.eof()
                                     ? QColor(255, 255, 192)
                                     : QApplication::palette().color(QPalette::Button));
    btnMemo->setPalette(p);
}

void ar_frmcustInquiry::clearFields() {
    txtUname->clear();
    // Covers the boxes made by the box helper, the summary boxes among them, and the five custom
    // fields. Labels and combo boxes are not in the list, so a new one needs its own line here.
    for (QLineEdit* b : std::as_const(m_generalBoxes))
        b->clear();
    lblTermsName->clear();
    for (QLabel* l : lblbal)
        l->clear();
    cmbShipTo->setCurrentIndex(0);
    cmbInvoiceFormat->setCurrentIndex(0);
    cmbCreditHold->setCurrentIndex(0);
}

// Fills the aging line and the right column. fillFields has to run first, because the credit limit
// comes from its box. Errors are shown here and do not reach the caller.
void ar_frmcustInquiry::showAccountSummary(const QString& number) {
    if (number.isEmpty() || !desk::gServer)
        return;
    try {
        // Everything is read before the first box changes, so a failed read leaves the boxes as
        // they were.
        const accounts::AccountSummary s = accounts::readAccountSummary(number, Clock::today());
        const accounts::Aging& a = s.aging;
        // Same order as the captions over lblbal: the five ages and then the total.
        const Money figures[] = {a.current,    a.days1to30, a.days31to60,
                                 a.days61to90, a.over90(),  a.total};
        for (int i = 0; i < 6; ++i)
            lblbal[i]->setText(amountText(figures[i]));
        txtOpenCredit->setText(amountText(s.openCredit));
        // An amount other than zero is red and bold. Zero sets plain black again, or the highlight
        // would carry over to the next customer.
        setColour(txtOpenCredit, s.openCredit.isZero() ? Qt::black : Qt::red,
                  !s.openCredit.isZero());
        txtOpenOrderNum->setText(QString::number(s.openOrderCount));
        txtOpenOrderAmt->setText(amountText(s.openOrderAmount));
        const Money limit = Money::fromDouble(Module1::controlValue(txtCreditLimit));
        // With no remainder to show, the text fillFields put in the box stays, which is "N/A" for
        // a customer without a limit.
        if (const std::optional<Money> remain = s.creditRemain(limit))
            txtCreditAvailable->setText(amountText(*remain));
        txtPostDateCheck->setText(amountText(s.postDatedChecks));
        // Unlike open credit, this is highlighted only above zero.
        const bool held = s.postDatedChecks > Money();
        setColour(txtPostDateCheck, held ? Qt::blue : Qt::black, held);
        // A customer with no such entry gets two empty boxes, so the date and amount of another
        // customer cannot remain.
        auto last = [](const std::optional<accounts::LastEntry>& e, QLineEdit* date,
                       QLineEdit* amount) {
            date->setText(e ? dateText(e->date) : QString());
            amount->setText(e ? amountText(e->amount) : QString());
        };
        last(s.lastPayment, txtLastPaymentDate, txtLastPaymentAmt);
        last(s.lastOrder, txtLastOrderDate, txtLastOrderAmt);
        last(s.lastInvoice, txtLastInvoiceDate, txtLastInvoiceAmt);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// The labels are passed as total, unshipped and count, places 6, 14 and 7, which is not their
// numeric order. The year comes from the label, so setYear has to be called before this.
void ar_frmcustInquiry::showOrdersOfYear(const QString& number) {
    accounts::showOrders(accounts::Host::Inquiry, number, year(), *fgridSo,
                         {lbbal[6], lbbal[14], lbbal[7]});
}

// Fills the grid without making it visible; Option1_Click does that. showTransByDate works the
// same way and receives the same array of total labels.
void ar_frmcustInquiry::showTransByNumber(const QString& number) {
    accounts::showHistoryByNo(accounts::Host::Inquiry, number, *fGrid, lbbal);
}

void ar_frmcustInquiry::showTransByDate(const QString& number) {
    accounts::showHistoryByDate(accounts::Host::Inquiry, number, *fgrid2, lbbal);
}

// --- events -----------------------------------------------------------------------------------

void ar_frmcustInquiry::bkTab_Click(int index) {
    try {
        const QString number = txtUid->text();
        if (index == 0) {
            showscreen(number);
        } else if (index == 2) {
            // Passes on the radio button already checked, so a return to this tab keeps the chosen
            // view and reads it anew.
            Option1_Click(Option1[0]->isChecked() ? 0 : 1);
        } else if (index == 3) {
            showOrdersOfYear(number);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Shows one grid, hides the other, and loads the visible one. The radio button is set here too, so
// that button and grid agree even when the call does not come from a click.
void ar_frmcustInquiry::Option1_Click(int index) {
    Option1[index]->setChecked(true);
    fGrid->setVisible(index == 0);
    fgrid2->setVisible(index == 1);
    if (index == 0)
        showTransByNumber(txtUid->text());
    else
        showTransByDate(txtUid->text());
}

void ar_frmcustInquiry::btnLeft_Click() {
    // The new year must be in the label first, as showOrdersOfYear takes it from there. Stepping
    // left from 2024 loads 2023.
    setYear(year() - 1);
    // Lives to the end of the method, so it spans the whole load.
    BusyCursor busy(this);
    showOrdersOfYear(txtUid->text());
}

void ar_frmcustInquiry::btnRight_Click() {
    setYear(year() + 1);
    BusyCursor busy(this);
    showOrdersOfYear(txtUid->text());
}

void ar_frmcustInquiry::btnMemo_Click() {
    accountlookups::showListing(accountlookups::Listing::CustomerMemos, txtUid->text(), this);
}

// Opens the customer lookup by number (0) or by name (1). The outcome is copied into picked and
// key, so the dialog is gone by the time the customer is loaded. After an error picked is still
// false, and the focus returns as after a cancel.
void ar_frmcustInquiry::btnbrowseUid_Click(int index) {
    bool picked = false;
    QString key;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        // The name search gets a text that is never empty: "ABC" is passed as " ABC", and an empty
        // name box gives a single blank.
        if (index == 0)
            dlg.set_InitialArgumentImport(QStringLiteral("Cust_lookupByCustNo-001"), txtUid->text(),
                                          QString(), m_defByNumber);
        else
            dlg.set_InitialArgumentImport(QStringLiteral("Cust_lookupByCustNo-001"), txtUid->text(),
                                          u' ' + txtUname->text(), m_defByName);
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        picked = dlg.dialogOK();
        key = dlg.dialogText();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (picked) {
        showscreen(key);
        return;
    }
    // Nothing was chosen, so the user goes back to the box the lookup belongs to, provided it can
    // take the focus.
    QLineEdit* box = index == 0 ? txtUid : txtUname;
    if (box->isEnabled())
        box->setFocus();
}

void ar_frmcustInquiry::btnSelectCustomer_Click() {
    {
        // The inner block destroys the search dialog before its result is used and the customer is
        // loaded.
        ar_frmCustSearch search(this);
        Dialogs::execDialog(search);
    }
    // The choice comes back in the shared dialog text, where empty means no customer.
    if (desk::gDialogText.isEmpty()) {
        txtUid->setFocus();
        return;
    }
    txtUid->setText(desk::gDialogText);
    // Treats the chosen number as if it had been typed and the box then left.
    txtUid_LostFocus();
}

// A mouse press in the name box clears the form, ready for another customer, and leaving the box
// leads to nameLeft. The event still goes on to the base class, whose answer is returned, so this
// method itself swallows nothing.
bool ar_frmcustInquiry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUname) {
        if (event->type() == QEvent::MouseButtonPress) {
            clearscreen();
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup menu also takes the focus, but the
            // user has not finished with the box then.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, &ar_frmcustInquiry::nameLeft);
        }
    }
    return MasterForm::eventFilter(watched, event);
}

// Runs after the name box has lost the focus, by timer, so the next widget already has it. A typed
// name with no record shown is dropped, and the number box decides what is loaded.
void ar_frmcustInquiry::nameLeft() {
    Module1::unhighlightField(txtUname);
    // While a search is open, it will supply the customer, so the boxes are left alone.
    if (desk::gSearchOpen)
        return;
    try {
        if (isRecordShown()) {
            // With "1001" shown, leaving the name box does nothing while the number box says
            // "1001"; if it says "1002", that number is handled as a new entry.
            if (txtUid->text() != shownKey())
                txtUid_LostFocus();
            return;
        }
        txtUname->clear();
        txtUid_LostFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
