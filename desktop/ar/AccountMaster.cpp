/*
 * Puts the customer and the vendor master on one four-page form and carries a record between that
 * form and the server. The AccountKind given to the constructor holds the entry lists, table names
 * and captions, and its customer flag picks the branch where the two differ. placeEntries turns
 * the lists into widgets kept by name in m_boxes, and filling, saving, clearing and enabling find
 * them there. Loading goes through showscreen, which fetches what the current tab needs and runs
 * again on a tab change or, for customers, when the window becomes active. mode() and the shared
 * desk::gSearchOpen flag hold back reloads and leave checks that would disturb an entry or an open
 * search.
 */
#include "desktop/ar/AccountMaster.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <cstring>
#include <stdexcept>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/CustomerMemoPopup.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/FieldWidths.h"
#include "desktop/Lookup.h"
#include "desktop/LookupPick.h"
#include "desktop/NumberBoxes.h"
#include "desktop/ar/AccountDrillDown.h"
#include "desktop/ar/AccountLookups.h"
#include "desktop/ar/CustomerFields.h"
#include "desktop/ar/CustomerSearch.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;
using Box = AccountKind::Box;

// Layout measures are twips, converted by twips() where a widget is placed. kRow is a box of 315
// and a gap of 60; kPageWidth is two columns of 5760 with a margin of 120 at either side, 11760.
constexpr int kRow = 375;
constexpr int kLabelWidth = 1560;
constexpr int kColumnWidth = 5760;
constexpr int kPageWidth = 11760;
constexpr int kPageHeight = 7440;
// Blue is the high byte, as Focus::fromBgr takes it: C0 blue, FF green, FF red, a pale yellow.
constexpr quint32 kMemoMarkerBgr = 0xC0FFFF;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// "######.00" of a stored number; empty and non-numeric as 0.
QString twoDecimals(const QString& stored) {
    bool ok = false;
    const double v = stored.trimmed().toDouble(&ok);
    return NumberFormat::format(ok ? v : 0.0, u"######.00");
}

// The summed column of the one row, empty when the sum is Null or the query failed.
std::optional<double> sumOf(const QString& sql, const QString& number) {
    // SUM over no rows still returns one row, holding Null. The Null test therefore tells "nothing
    // on file" from a sum that is really zero, and showSums leaves the box empty for the first and
    // prints an amount for the second.
    const Recordset rs = desk::gServer->Get_sqlResult(sql, {number});
    if (rs.eof() || rs.fields().isEmpty() || rs.value(0).isNull())
        return std::nullopt;
    bool ok = false;
    const double v = rs.value(0).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

// The order of the steps matters: the pages exist before placeEntries fills them, the entries
// exist before the labels, buttons and code boxes are looked up by name, and finishForm comes
// after everything has been added.
AccountMaster::AccountMaster(MasterFormDescriptor descriptor, AccountKind kind, QWidget* parent)
    : MasterForm(std::move(descriptor), parent), m_kind(std::move(kind)) {
    addLabel(QStringLiteral("Label1(1)"), QStringLiteral("Name :"), 120, 60, 1500);
    // The name takes what the record handed to the server holds.
    int nameLength = 0;
    // Without a uname field in the record, nameLength stays 0.
    for (const FieldDef& f : std::as_const(m_kind.record))
        if (f.name == u"uname")
            nameLength = f.size;
    auto* name = addBox(QStringLiteral("txtUname"), 1680, 60, 4500, nameLength);
    // The name box is made by addBox and not by placeEntries, so it is entered in the map by hand;
    // writeFields and clearFields reach it through m_boxes.
    m_boxes.insert(name->objectName(), name);

    bkTab = new QTabWidget(bkFrame);
    bkTab->setObjectName(QStringLiteral("bkTab"));
    bkTab->setGeometry(twips(60, 480, kPageWidth + 120, kPageHeight + 420));
    // The page tabs are clicked or reached by their access keys: Tab goes from the name
    // straight into the first box of the page.
    bkTab->tabBar()->setFocusPolicy(Qt::ClickFocus);
    bkFrame1 = new QWidget;
    bkFrame1->setObjectName(QStringLiteral("bkFrame1"));
    bkFrame2 = new QWidget;
    bkFrame2->setObjectName(QStringLiteral("bkFrame2"));
    auto* page3 = new QWidget;
    page3->setObjectName(QStringLiteral("bkFrame3"));
    auto* page4 = new QWidget;
    page4->setObjectName(QStringLiteral("bkFrame4"));
    // The order of the tabs is fixed by number elsewhere: 0 is the main page, 1 the further fields
    // with the monthly totals, 2 the history, 3 the orders. showTab, showscreen, refuseEdit and
    // entryEnabled all test these indexes, so a tab put in between means changing them too.
    bkTab->addTab(bkFrame1, m_kind.tabCaptions.value(0));
    bkTab->addTab(bkFrame2, m_kind.tabCaptions.value(1));
    bkTab->addTab(page3, m_kind.tabCaptions.value(2));
    bkTab->addTab(page4, m_kind.tabCaptions.value(3));

    // The result is where the first column ends, and the comment box is placed from it. The second
    // page has nothing below its entries and drops the result.
    const int used = placeEntries(bkFrame1, m_kind.mainTab);
    placeEntries(bkFrame2, m_kind.moreTab);
    buildMonthly(bkFrame2);
    buildHistory(page3);
    buildOrders(page4);

    auto* commentLabel = new QLabel(
        m_kind.customer ? QStringLiteral(" Comment") : QStringLiteral("Comment :"), bkFrame1);
    commentLabel->setObjectName(QStringLiteral("lblComment"));
    commentLabel->setGeometry(twips(120, used + 60, kLabelWidth, 285));
    txtComment = new QPlainTextEdit(bkFrame1);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    // Tab leaves the comment as it leaves every box (the Enter key keeps its own rule).
    txtComment->setTabChangesFocus(true);
    txtComment->setGeometry(
        twips(120 + kLabelWidth, used + 30, kColumnWidth - kLabelWidth - 120, kRow * 4));

    // Found by object name, so this has to follow placeEntries. A kind whose entries lack one of
    // these labels leaves the pointer null, which checkCode, fillFields and newRecord test for.
    lblTermsName = findChild<QLabel*>(QStringLiteral("lblTermsName"));
    lblSalesRepName = findChild<QLabel*>(QStringLiteral("lblSalesRepName"));

    // The look-ups of the number and the name, typed ahead as the workstation asks.
    btnbrowseUid[0] = new QPushButton(QStringLiteral(".."), this);
    btnbrowseUid[1] = new QPushButton(QStringLiteral(".."), bkFrame);
    for (int i = 0; i < 2; ++i) {
        btnbrowseUid[i]->setObjectName(QStringLiteral("btnbrowseUid(%1)").arg(i));
        // Without focus of their own, the buttons do not pull the focus out of the box when
        // clicked, so a click does not set off the leave check of the name.
        btnbrowseUid[i]->setFocusPolicy(Qt::NoFocus);
    }
    btnbrowseUid[1]->setGeometry(twips(6240, 60, 330, 315));
    m_pair = new CustomerFields(this, txtUid, name, btnbrowseUid[0], btnbrowseUid[1],
                                [this] { return mode() == View; });
    m_pair->setVendors(!m_kind.customer);
    m_pair->setLookupHandler([this](int index) { btnbrowseUid_Click(index); });
    // eventFilter then sees the clicks into the name box and the focus leaving it.
    name->installEventFilter(this);
    // textEdited comes from typing and not from setText, so loading a record does not pass here.
    // The number is also left alone while it shows kAutoNo or is read-only.
    connect(name, &QLineEdit::textEdited, this, [this] {
        if (txtUid->text() != QLatin1String(kAutoNo) && !txtUid->isReadOnly())
            Module1::setTextCase(txtUid, 1);
    });

    // The vendor form makes none of these commands, which is why clearFields and entryEnabled test
    // btnMemo and btnSelectCustomer before using them.
    if (m_kind.customer) {
        btnSelectCustomer = new QPushButton(QStringLiteral("Sea&rch .."), bkFrame);
        btnSelectCustomer->setObjectName(QStringLiteral("btnSelectCustomer"));
        btnSelectCustomer->setGeometry(twips(6660, 30, 1200, 375));
        connect(btnSelectCustomer, &QPushButton::clicked, this,
                &AccountMaster::btnSelectCustomer_Click);
        btnMemo = addCommand(QStringLiteral("btnMemo"), QStringLiteral("Popup &Memo"));
        // showSums colours this button through its palette when the customer has a popup memo.
        btnMemo->setAutoFillBackground(true);
        connect(btnMemo, &QPushButton::clicked, this, [this] {
            accountlookups::showListing(accountlookups::Listing::CustomerMemos, txtUid->text(),
                                        this);
        });
        connect(
            addCommand(QStringLiteral("btnCreditCardView"), QStringLiteral("C&redit Card Info")),
            &QPushButton::clicked, this, [this] {
                accountlookups::showListing(accountlookups::Listing::CreditCards, txtUid->text(),
                                            this);
            });
        connect(addCommand(QStringLiteral("btnShipToView"), QStringLiteral("Shi&pping Address")),
                &QPushButton::clicked, this, [this] {
                    accountlookups::showListing(accountlookups::Listing::ShipTo, txtUid->text(),
                                                this);
                });
        // The customer's bounced checks.
        connect(addCommand(QStringLiteral("btnbhistory"), QStringLiteral("NSF ..")),
                &QPushButton::clicked, this, [this] {
                    accountlookups::showListing(accountlookups::Listing::BouncedChecks,
                                                txtUid->text(), this);
                });
        setUpFactorBoxes();
        // The order is the one of the list in openItems: credits, prepayments, post-dated checks.
        // button() gives null for a name that was not placed, so the customer's entries must hold
        // all three.
        static const char* const drills[] = {"btnOpenCredit", "btnOpenDeposit", "btnPostDateCheck"};
        for (int i = 0; i < 3; ++i)
            connect(button(drills[i]), &QPushButton::clicked, this, [this, i] { openItems(i); });
        // The two definitions are fetched once and reused by each click on the look-up buttons. A
        // failure is reported and the form still opens.
        try {
            m_defByNumber = Module1::getLookupDefinition(QStringLiteral("cust_lookupByCustNo-001"));
            m_defByName = Module1::getLookupDefinition(QStringLiteral("cust_lookupByCustName-001"));
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        }
    } else {
        // Vendors are browsed by number alone.
        btnBrowseBy->hide();
    }
    // The side menu: the payment, order and invoice histories of the number.
    using accountlookups::Listing;
    const bool c = m_kind.customer;
    connect(
        addMenuCommand(QStringLiteral("btnMuPaymentHistory"), QStringLiteral("  Payment History")),
        &QPushButton::clicked, this, [this, c] {
            accountlookups::showListing(c ? Listing::CustomerPayments : Listing::VendorPayments,
                                        txtUid->text(), this);
        });
    connect(addMenuCommand(QStringLiteral("btnMuOrderHistory"), QStringLiteral("  Order History")),
            &QPushButton::clicked, this, [this, c] {
                accountlookups::showListing(c ? Listing::SalesOrders : Listing::PurchaseOrders,
                                            txtUid->text(), this);
            });
    connect(
        addMenuCommand(QStringLiteral("btnMuInvoiceHistory"), QStringLiteral("  Invoice History")),
        &QPushButton::clicked, this, [this, c] {
            accountlookups::showListing(c ? Listing::CustomerInvoices : Listing::VendorInvoices,
                                        txtUid->text(), this);
        });
    // Double-clicks on the grids open the document of the row.
    for (grid::SpreadGrid* g : {fGrid, fgrid2})
        connect(g, &grid::SpreadGrid::cellDoubleClicked, this, [this, g](int, int row) {
            if (row > 0)
                openTransactionDocument(row, g);
        });
    // A customer's order list holds sales orders and opens them directly; a vendor's rows go by
    // the type in column 2, like the history rows.
    connect(fgridSo, &grid::SpreadGrid::cellDoubleClicked, this, [this](int, int row) {
        if (row <= 0)
            return;
        if (m_kind.customer)
            openSalesOrder(row);
        else
            openTransactionDocument(row, fgridSo);
    });
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // With the window as its context, F12 prints from whichever page or box has the focus.
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, &AccountMaster::printTransactions);
    // The index runs as accountlookups::Code does, 0 terms, 1 salesperson, 2 ship via. codeLookup
    // casts it to that enum and afterLookup uses it as an array index, so a new code must take the
    // same place in each.
    static const char* const codeBoxes[] = {"txtTerms", "txtSalesRep", "txtShipVia"};
    static const char* const codeButtons[] = {"btnbrowseTerms", "btnbrowseSalesRep",
                                              "btnbrowseShipVia"};
    for (int code = 0; code < 3; ++code) {
        auto* box = qobject_cast<QLineEdit*>(m_boxes.value(QString::fromLatin1(codeBoxes[code])));
        if (!box)
            continue;
        if (auto* button =
                qobject_cast<QPushButton*>(m_boxes.value(QString::fromLatin1(codeButtons[code]))))
            connect(button, &QPushButton::clicked, this, [this, code] { codeLookup(code); });
        // Each box has its own F2, active while that box has the focus. A wider context would make
        // the three shortcuts ambiguous, and Qt would run none of them.
        auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), box);
        f2->setContext(Qt::WidgetShortcut);
        connect(f2, &QShortcut::activated, this, [this, code] {
            if (mode() != View)
                codeLookup(code);
        });
        // Terms and salesperson are checked against their tables on leaving the box; ship via,
        // index 2, is taken as typed.
        if (code < 2)
            connect(box, &QLineEdit::editingFinished, this, [this, code] { checkCode(code); });
    }
    // An entry list that places btnCal must place txtCustomerSince as well, because the handler
    // uses that box without a test.
    if (auto* cal = qobject_cast<QPushButton*>(m_boxes.value(QStringLiteral("btnCal"))))
        connect(cal, &QPushButton::clicked, this, [this] {
            auto* since =
                qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtCustomerSince")));
            since->setFocus();
            mm_frmcal calendar(this);
            calendar.getCntr(since, 0, 0);
            Dialogs::execDialog(calendar);
        });
    if (auto* acct = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtDefGlAcct"))))
        connect(acct, &QLineEdit::editingFinished, this, &AccountMaster::checkExpenseAccount);
    // showscreen loads only what the current tab shows, so a change of tab loads the record again
    // for the new one. The test for View keeps a change of tab during Add or Edit from writing
    // stored values over typed ones.
    connect(bkTab, &QTabWidget::currentChanged, this, [this] {
        if (mode() == View && !txtUid->text().trimmed().isEmpty())
            showscreen(txtUid->text());
    });
    finishForm(kPageWidth + 240, kPageHeight + 1020);
    // Placed beside btnList, whose geometry is read here, and therefore after finishForm.
    btnbrowseUid[0]->setGeometry(btnList->geometry().right() + pixels(60), btnList->y(),
                                 pixels(330), btnList->height());
}

// Gives null when no such name was placed or when the widget is not a push button.
QPushButton* AccountMaster::button(const char* name) const {
    return qobject_cast<QPushButton*>(m_boxes.value(QString::fromLatin1(name)));
}

accounts::Host AccountMaster::host() const {
    return m_kind.customer ? accounts::Host::Customer : accounts::Host::Vendor;
}

// The page becomes the parent and frees the label; callers keep plain pointers. buildMonthly sets
// its year captions to centred afterwards.
static QLabel* sunken(QWidget* page, const QString& name, const QRect& where) {
    auto* l = new QLabel(page);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setGeometry(where);
    return l;
}

// The labels are created empty and their pointers kept in m_monthly, which showTab hands to
// accounts::showMonthly for filling.
void AccountMaster::buildMonthly(QWidget* page) {
    // Beside the tax boxes: three years of twelve months with their totals.
    const int left = 120 + kColumnWidth;
    auto* caption =
        new QLabel(m_kind.customer ? QStringLiteral("Account Sales History ( Based on Invoice "
                                                    "Total )")
                                   : QStringLiteral("Account History ( Based on Invoice Total )"),
                   page);
    caption->setObjectName(QStringLiteral("lblHistoryFrame"));
    caption->setGeometry(twips(left, 120, kColumnWidth, 285));
    static const char* const months[] = {"01. Jan", "02. Feb", "03. Mar", "04. Apr",
                                         "05. May", "06. Jun", "07. Jul", "08. Aug",
                                         "09. Sep", "10. Oct", "11. Nov", "12. Dec"};
    const int colWidth = 1500;
    for (int y = 0; y < 3; ++y) {
        m_monthly.years[y] = sunken(page, QStringLiteral("lblSalesYear(%1)").arg(y),
                                    twips(left + 900 + y * (colWidth + 60), 480, colWidth, 285));
        m_monthly.years[y]->setAlignment(Qt::AlignCenter);
    }
    // The months are stored year by year, index y * 12 + m. March (m = 2) of the second year (y =
    // 1) is months[14], named lblSaleHistory(14).
    for (int m = 0; m < 12; ++m) {
        auto* l = new QLabel(QString::fromLatin1(months[m]), page);
        l->setGeometry(twips(left, 840 + m * 345, 840, 285));
        for (int y = 0; y < 3; ++y)
            m_monthly.months[y * 12 + m] =
                sunken(page, QStringLiteral("lblSaleHistory(%1)").arg(y * 12 + m),
                       twips(left + 900 + y * (colWidth + 60), 840 + m * 345, colWidth, 285));
    }
    // The total stands where a thirteenth month would, 60 lower: 840 + 12 * 345 + 60 = 5040.
    auto* total = new QLabel(QStringLiteral("Total"), page);
    total->setGeometry(twips(left, 840 + 12 * 345 + 60, 840, 285));
    for (int y = 0; y < 3; ++y)
        m_monthly.totals[y] =
            sunken(page, QStringLiteral("lblTotalSales(%1)").arg(y),
                   twips(left + 900 + y * (colWidth + 60), 840 + 12 * 345 + 60, colWidth, 285));
}

// Both history grids take the same area and one is visible at a time; showTab switches between
// them by the radio buttons.
void AccountMaster::buildHistory(QWidget* page) {
    const char* const options[] = {"By Transaction No.", "By Transaction Date"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(options[i]), page);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[i]->setGeometry(twips(120 + i * 2400, 90, 2300, 300));
        // clicked comes from the user and not from setChecked, so checking the first option below
        // loads nothing while the form is still being built.
        connect(Option1[i], &QRadioButton::clicked, this, [this] {
            if (mode() == View)
                showTab(2, txtUid->text());
        });
    }
    Option1[0]->setChecked(true);
    // The grid ends at 450 + 6090 = 6540, and the balance captions start at 6600. The 900 kept
    // free here must agree with the one in top below.
    const QRect area = twips(60, 450, kPageWidth - 120, kPageHeight - 450 - 900);
    fGrid = new grid::SpreadGrid(page);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(area);
    accounts::setUpByNumberGrid(*fGrid, host());
    fgrid2 = new grid::SpreadGrid(page);
    fgrid2->setObjectName(QStringLiteral("fgrid2"));
    fgrid2->setGeometry(area);
    accounts::setUpByDateGrid(*fgrid2, host());
    fgrid2->hide();
    const char* const captions[] = {"Total Balance",  "Current",        "Over due 1-30 ",
                                    "Over due 31-60", "Over due 61-90", "Over due Over 90"};
    // Six columns of (11760 - 240) / 6 = 1920, each label 1860 wide with a gap of 60.
    const int step = (kPageWidth - 240) / 6;
    const int top = kPageHeight - 900 + 60;
    for (int i = 0; i < 6; ++i) {
        auto* c = new QLabel(QString::fromLatin1(captions[i]), page);
        c->setAlignment(Qt::AlignCenter);
        c->setGeometry(twips(60 + i * step, top, step - 60, 270));
        // The six balance labels belong to both views; whichever history is loaded last has filled
        // them.
        lbbal[i] = sunken(page, QStringLiteral("lbbal(%1)").arg(i),
                          twips(60 + i * step, top + 300, step - 60, 300));
    }
}

void AccountMaster::buildOrders(QWidget* page) {
    fgridSo = new grid::SpreadGrid(page);
    fgridSo->setObjectName(QStringLiteral("fgridSo"));
    fgridSo->setGeometry(twips(60, 120, kPageWidth - 120, kPageHeight - 120 - 660));
    accounts::setUpOrderGrid(*fgridSo, host());
    const char* const captions[] = {"Total Order",
                                    m_kind.customer ? "# of Sales Orders" : "# of Purchase Orders",
                                    "Total Unshipped"};
    // Each label made in the loop is stored through its pointer in m_orderTotals, so captions and
    // targets must keep the same order.
    QLabel** targets[] = {&m_orderTotals.totalOrder, &m_orderTotals.count,
                          &m_orderTotals.totalUnshipped};
    const int top = kPageHeight - 660 + 60;
    // The names carry on the numbering of the history page, which uses lbbal(0) to lbbal(5): the
    // three positions here become 6, 7 and 14.
    for (int i = 0; i < 3; ++i) {
        auto* c = new QLabel(QString::fromLatin1(captions[i]), page);
        c->setGeometry(twips(120 + i * 3900, top + 30, 2100, 285));
        *targets[i] = sunken(page,
                             QStringLiteral("lbbal(%1)")
                                 .arg(i == 0   ? 6
                                      : i == 1 ? 7
                                               : 14),
                             twips(2280 + i * 3900, top, 1500, 315));
    }
}

// Fills the grids or labels of one tab; tab 0 has nothing to fetch here. Exceptions end in a
// message, so showscreen goes on after a failed fill.
void AccountMaster::showTab(int tab, const QString& number) {
    try {
        if (tab == 1) {
            accounts::showMonthly(host(), number, m_monthly);
        } else if (tab == 2) {
            // The grid that is hidden is not refilled and may still hold the rows of an earlier
            // record. printTransactions therefore loads its grid anew.
            const bool byNumber = Option1[0]->isChecked();
            fGrid->setVisible(byNumber);
            fgrid2->setVisible(!byNumber);
            if (byNumber)
                accounts::showHistoryByNo(host(), number, *fGrid, lbbal);
            else
                accounts::showHistoryByDate(host(), number, *fgrid2, lbbal);
        } else if (tab == 3) {
            accounts::showOrders(host(), number, 0, *fgridSo, m_orderTotals);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// This body runs before QWidget deletes the children, so the pointers in m_boxes can still be
// used.
AccountMaster::~AccountMaster() {
    // Closing moves the focus out of a box; its leave check must not run on a form half gone.
    for (QWidget* w : std::as_const(m_boxes))
        w->blockSignals(true);
}

// Lays the entries out in two columns and returns the first free height below column 0. Each
// column keeps its own top and left, so entries of both may be mixed in the list, but col must be
// 0 or 1 and the first entry of a column must start a new line, or it lands at the left edge of
// the page. With two lines in column 0, top goes 120, 495 and the result is 870.
int AccountMaster::placeEntries(QWidget* page, const QList<AccountKind::Entry>& entries) {
    int top[2] = {120, 120};
    int left[2] = {0, 0};
    int bottom = 120;
    for (const AccountKind::Entry& e : entries) {
        const int c = e.col;
        const int base = 120 + c * kColumnWidth;
        if (e.newLine) {
            // left is 0 until the column has its first line, so that line stays at 120 and each
            // later one moves down by 375.
            if (left[c])
                top[c] += kRow;
            left[c] = base + kLabelWidth;
            // A caption of 24 characters still stands beside its box; from 25 on it takes the full
            // column width and the box moves one row down, at its usual left edge.
            if (*e.label) {
                // A long caption takes its own line above the box.
                const bool above = std::strlen(e.label) > 24;
                auto* l = new QLabel(QString::fromLatin1(e.label), page);
                l->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(e.name));
                l->setGeometry(
                    twips(base, top[c] + 30, (above ? kColumnWidth : kLabelWidth) - 30, 285));
                if (above)
                    top[c] += kRow;
            }
        }
        const QString name = QString::fromLatin1(e.name);
        QWidget* w = nullptr;
        if (e.box == Box::Combo || e.box == Box::EditableCombo) {
            auto* cb = new QComboBox(page);
            cb->setEditable(e.box == Box::EditableCombo);
            w = cb;
        } else if (e.box == Box::Button || e.box == Box::Drill) {
            auto* b = new QPushButton(QStringLiteral(".."), page);
            // A click leaves the focus in the box the button belongs to.
            b->setFocusPolicy(Qt::NoFocus);
            w = b;
        } else if (name.startsWith(u"lbl")) {
            // The name decides here: an entry called lbl... becomes a label that cannot be typed
            // into, and the QLineEdit branches of filling and saving pass it by.
            auto* l = new QLabel(page);
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            w = l;
        } else {
            auto* b = new QLineEdit(page);
            // The record's field is looked for under the field name, or under the column name for
            // an entry that is shown and not saved. The index found is used on m_kind.record
            // directly, so the record set must keep the order of that list.
            const int f = Recordset::inMemory(m_kind.record)
                              .fieldIndex(QString::fromLatin1(*e.field ? e.field : e.column));
            // Text fields of a known size limit the box first; the stored width below can lower
            // that limit and never raise it.
            if (f >= 0 && m_kind.record[f].type == FieldType::Text && m_kind.record[f].size > 0)
                b->setMaxLength(m_kind.record[f].size);
            // No longer than the column keeps, nor a code longer than the documents take (the
            // terms code: six characters).
            if (const int stored =
                    *e.column ? desk::storedWidth(m_kind.table.toLatin1().constData(), e.column)
                              : 0;
                stored > 0 && stored < b->maxLength())
                b->setMaxLength(stored);
            if (e.box == Box::ReadOnly) {
                b->setReadOnly(true);
                b->setFocusPolicy(Qt::NoFocus);
            }
            if (e.box == Box::Upper || e.box == Box::Amount || e.box == Box::Percent)
                b->setAlignment(e.box == Box::Upper ? Qt::AlignLeft : Qt::AlignRight);
            if (e.box == Box::Upper)
                connect(b, &QLineEdit::editingFinished, b,
                        [b] { b->setText(b->text().toUpper()); });
            // Amounts and percents take numbers only; the save refuses any other text.
            if (e.box == Box::Amount)
                desk::markNumberBox(b, desk::NumberKind::Amount);
            else if (e.box == Box::Percent)
                desk::markNumberBox(b, desk::NumberKind::Rate);
            // An emptied amount stays empty on the screen and is not turned into zero here.
            if (e.box == Box::Amount)
                connect(b, &QLineEdit::editingFinished, b, [b] {
                    if (!b->text().trimmed().isEmpty())
                        b->setText(Module1::formatAmount(Module1::controlValue(b)));
                });
            if (e.box == Box::Date)
                connect(b, &QLineEdit::editingFinished, b, [b] {
                    // Text that formatDateText cannot read as a date is replaced by today's date,
                    // the same fallback writeFields uses.
                    const auto shown = Module1::formatDateText(b->text());
                    b->setText(shown ? *shown : Module1::formatDateText(Clock::today()));
                });
            w = b;
        }
        w->setObjectName(name);
        w->setGeometry(twips(left[c], top[c], e.width, 315));
        // A name shown after its code keeps to its column (the code may have widened).
        auto* text = qobject_cast<QLineEdit*>(w);
        // The width is cut at the column's right edge. In column 0 that edge is 120 + 5760 = 5880,
        // so a name starting at 3000 gets at most 2880, even if its entry asks for 3500.
        if (name.startsWith(u"lbl") ||
            (text && desk::fields::kindOf(text) == desk::fields::Kind::Text))
            w->setGeometry(
                twips(left[c], top[c], std::min(e.width, base + kColumnWidth - left[c]), 315));
        // A box is at least as wide as its longest value; the entries after it move along.
        if (auto* b = qobject_cast<QLineEdit*>(w); b && !name.startsWith(u"lbl")) {
            // The mark goes on before fit() is called on the same box.
            if (name.endsWith(u"City") || name.endsWith(u"Zip"))
                desk::fields::mark(b, desk::fields::Kind::Text);
            desk::fields::fit(b);
        }
        // Measured from the widget as it now is, converted back to twips, because fit() may have
        // widened it. A box that grew from 900 to 1200 pushes the next entry 1260 to the right.
        left[c] += WindowPlacement::twips(w->width()) + 60;
        // Names have to be unique over both pages: a second insert of a name replaces the first
        // widget in the map, and the first could no longer be filled, saved or enabled.
        m_boxes.insert(name, w);
        // Column 1 does not count, since the comment stands under column 0 alone.
        if (c == 0)
            bottom = top[0] + kRow;
    }
    // The comment goes below the first column.
    return bottom;
}

// --- showing ----------------------------------------------------------------------------------

QString AccountMaster::lookupName(const QString& table, const QString& code) const {
    if (code.trimmed().isEmpty())
        return {};
    // The table name becomes part of the statement and must be a fixed name from the code; the
    // code typed by the user is bound. A code not on file gives an empty name.
    const Recordset rs = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uname FROM %1 WHERE uid = ?").arg(table), {code});
    return rs.eof() ? QString() : rs.text(u"uname");
}

void AccountMaster::setStyleOf(QLineEdit* box, const QColor& colour, bool bold) {
    // Works on a copy of the box's own palette and font, so colours and font settings other than
    // these two stay as they were.
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
    QFont f = box->font();
    f.setBold(bold);
    box->setFont(f);
}

// Loads a record for the tab in front. The history and order tabs take a short way with number,
// name and their grid; the first two load the whole record through MasterForm and then add the
// memo and, for customers, the sums and the popup.
void AccountMaster::showscreen(const QString& key) {
    if (key.trimmed().isEmpty() || !desk::gServer)
        return;
    const int tab = bkTab->currentIndex();
    if (tab >= 2) {
        // The base class is not called on this way, so the boxes of the first two pages are not
        // refreshed. Going back to one of them raises currentChanged, which loads the record in
        // full.
        txtUid->setText(key);
        const Recordset rs = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT uname FROM %1 WHERE uid = ?").arg(m_kind.table), {key});
        if (auto* name = qobject_cast<QLineEdit*>(nameBox()))
            name->setText(rs.eof() ? QStringLiteral("** Not Found **") : rs.text(u"uname"));
        showTab(tab, key);
        // On these tabs the popup is asked for at each load; m_lastPopupNo is neither read nor
        // set.
        if (m_kind.customer)
            Module1::showCustomerMemoPopup(key, 2, this);
        return;
    }
    // The second page shows both the monthly totals and fields of the record, so the load goes on
    // below after the totals are filled.
    if (tab == 1)
        showTab(1, key);
    MasterForm::showscreen(key);
    // Without a record on the screen there is no memo or sum to fetch.
    if (!recordShown())
        return;
    try {
        // The comment lives in a table of its own and is not among the entries, so fillFields
        // cannot supply it. No row there empties the box, which keeps the previous record's
        // comment from staying.
        const Recordset memo = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT memo FROM %1 WHERE uid = ?").arg(m_kind.memoTable), {key});
        txtComment->setPlainText(memo.eof() ? QString() : memo.text(u"memo"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (!m_kind.customer)
        return;
    showSums(key);
    // Lets the filled form paint before the popup covers it. Other waiting events are handled here
    // too, so handlers of this form may run before the next line.
    QApplication::processEvents();
    // The same customer is loaded again on each change between the first two tabs and each return
    // to the window; comparing the number keeps the popup from coming up every time.
    if (key != m_lastPopupNo)
        Module1::showCustomerMemoPopup(txtUid->text(), 2, this);
    m_lastPopupNo = key;
}

void AccountMaster::showSums(const QString& number) {
    // No sum gives an empty box in black; a sum, zero included, gives a formatted amount in the
    // given colour. A box that was not placed is skipped.
    auto show = [this](const char* box, std::optional<double> sum, const QColor& colour) {
        auto* b = qobject_cast<QLineEdit*>(m_boxes.value(QString::fromLatin1(box)));
        if (!b)
            return;
        b->setText(sum ? Module1::formatAmount(*sum) : QString());
        setStyleOf(b, sum ? colour : QColor(Qt::black), false);
    };
    // Balances within a cent of zero are settled, as the open-credit list counts them.
    std::optional<double> credit = sumOf(
        QStringLiteral("SELECT SUM(balance) FROM soinv WHERE custno = ? AND balance < -0.009"),
        number);
    // The rows are negative balances, and the box shows the credit as a positive amount: -25.00
    // and -10.50 become 35.50. A balance of -0.005 is left out by the filter, one of -0.01 counts.
    if (credit)
        *credit = -*credit;
    show("txtOpenCredit", credit, Qt::red);
    show("txtPostDateCheck",
         sumOf(QStringLiteral("SELECT SUM(amount) FROM arpayheader WHERE custno = ? AND "
                              "type = 'PDC'"),
               number),
         Qt::blue);
    // What is still open of the prepayments, the rows the prepayment list shows.
    show("txtOpenDeposit",
         sumOf(QStringLiteral("SELECT SUM(unappliedamount) FROM arpayheader WHERE custno = ? AND "
                              "type = 'PRE' AND unappliedamount > 0"),
               number),
         Qt::red);
    // Whether a row exists is all that counts here; with none, the button gets the form's own
    // button colour back, so the mark of the previous customer does not stay.
    const Recordset marker = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnum FROM m_popup WHERE custno = ?"), {number});
    QPalette p = btnMemo->palette();
    p.setColor(QPalette::Button,
               marker.eof() ? palette().color(QPalette::Button) : Focus::fromBgr(kMemoMarkerBgr));
    btnMemo->setPalette(p);
}

// An entry's column names where its value is read from, and its field where writeFields puts it.
// Either may be empty: no column means that nothing is read from the row, no field that nothing is
// saved.
void AccountMaster::fillFields(const Recordset& row) {
    if (auto* name = qobject_cast<QLineEdit*>(nameBox()))
        name->setText(row.text(u"uname"));
    auto all = m_kind.mainTab + m_kind.moreTab;
    for (const AccountKind::Entry& e : all) {
        // A box of no column that is typed into (the factor's) shows nothing of a record.
        if (!*e.column && !*e.field && e.box != Box::ReadOnly)
            if (auto* typed = qobject_cast<QLineEdit*>(m_boxes.value(QString::fromLatin1(e.name))))
                typed->clear();
        // A column the row does not carry leaves its box unchanged.
        if (!*e.column || !row.hasField(QString::fromLatin1(e.column)))
            continue;
        QWidget* w = m_boxes.value(QString::fromLatin1(e.name));
        const QString value = row.text(QString::fromLatin1(e.column));
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // onorder is stored as a number and shown as the list position: 2 selects the third
            // item, while 5, -1 or an empty value selects the first. writeFields saves the
            // position back the same way.
            if (QLatin1String(e.column) == u"onorder") {
                bool ok = false;
                const int i = value.toDouble(&ok);
                cb->setCurrentIndex(ok && i >= 0 && i <= 2 ? i : 0);
            } else {
                // In an editable box the text is shown as it is; in a fixed list it selects the
                // matching item, and a text not in the list leaves the selection alone.
                cb->setCurrentText(value);
            }
            continue;
        }
        auto* b = qobject_cast<QLineEdit*>(w);
        if (!b)
            continue;
        switch (e.box) {
            case Box::Amount: {
                bool ok = false;
                const double v = value.toDouble(&ok);
                b->setText(ok ? Module1::formatAmount(v) : QStringLiteral(".00"));
                break;
            }
            case Box::Percent: {
                // A stored 5 shows as 5.00. For dcpercent any value but zero also turns red and
                // bold, and a zero sets the plain style again, so the style of the last record
                // does not carry over.
                b->setText(twoDecimals(value));
                if (QLatin1String(e.column) == u"dcpercent")
                    setStyleOf(b,
                               value.toDouble() != 0 ? QColor(Qt::red)
                                                     : palette().color(QPalette::WindowText),
                               value.toDouble() != 0);
                break;
            }
            case Box::Date: {
                // The date is taken from the value itself and not from its text; a Null or invalid
                // one empties the box.
                const QVariant v = row.value(QString::fromLatin1(e.column));
                const QDate d = v.toDate();
                b->setText(d.isValid() ? Module1::formatDateText(d) : QString());
                break;
            }
            default:
                // A code kept longer than the box takes is shown whole, for the save to refuse.
                desk::putStored(b, value);
        }
    }
    // Has to follow the loop: it reads the account number just put in its box, fetches the name
    // for it, and clears both when the account is not on file.
    checkExpenseAccount();
    // The names come from the codes in the row, not from the boxes. checkCode is not used here
    // because it may show a message and clear the code, which a mere display must not do.
    if (lblTermsName)
        lblTermsName->setText(lookupName(QStringLiteral("terms"), row.text(u"terms")));
    if (lblSalesRepName)
        lblSalesRepName->setText(lookupName(QStringLiteral("employee"), row.text(u"salesperson")));
}

// Goes by widget type over the whole map, so read-only boxes and the names beside codes are
// emptied too. Buttons match none of the types and stay as they are.
void AccountMaster::clearFields() {
    for (QWidget* w : std::as_const(m_boxes)) {
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // A fixed list cannot show an empty text and goes back to its first item instead.
            if (cb->isEditable())
                cb->setCurrentText(QString());
            else
                cb->setCurrentIndex(0);
        } else if (auto* b = qobject_cast<QLineEdit*>(w)) {
            b->clear();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->clear();
        }
    }
    // refuseEdit adds the customer's own ship-to names to this list. Building it again from the
    // fixed items keeps them from being offered for the next customer.
    if (auto* ship = qobject_cast<QComboBox*>(m_boxes.value(QStringLiteral("cmbShipTo")))) {
        ship->clear();
        ship->addItems(m_kind.shipToList);
        ship->setCurrentIndex(m_kind.customer ? 1 : 0);
    }
    if (auto* dc = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtDCPercent"))))
        setStyleOf(dc, palette().color(QPalette::WindowText), false);
    if (txtComment)
        txtComment->clear();
    if (btnMemo)
        btnMemo->setPalette(palette());
}

// Runs on leaving the account box and at the end of fillFields. A form without the two boxes
// returns at once.
void AccountMaster::checkExpenseAccount() {
    auto* acct = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtDefGlAcct")));
    auto* name = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtDefGlAcctName")));
    if (!acct || !name)
        return;
    // An account not on file empties both boxes without a word; one typed in another case
    // shows as stored.
    const Recordset rs =
        acct->text().isEmpty()
            ? Recordset()
            : desk::gServer->Get_sqlResult(
                  QStringLiteral("SELECT uid, uname FROM glacct WHERE UPPER(uid) = UPPER(?)"),
                  {acct->text()});
    // An empty box skips the query and comes through here with a record set of no fields, as does
    // a failed query, so the name never stands beside an empty or unknown account.
    if (rs.eof() || !rs.hasField(u"uid")) {
        acct->clear();
        name->clear();
        return;
    }
    acct->setText(rs.text(u"uid"));
    name->setText(rs.text(u"uname"));
}

void AccountMaster::codeLookup(int code) {
    static const char* const boxes[] = {"txtTerms", "txtSalesRep", "txtShipVia"};
    auto* box = qobject_cast<QLineEdit*>(m_boxes.value(QString::fromLatin1(boxes[code])));
    if (!box)
        return;
    // Cancelling the dialog, or an exception, leaves next on the box itself, and the focus returns
    // to where the look-up began.
    QWidget* next = box;
    try {
        const accountlookups::CodeLookup c =
            accountlookups::codeLookup(accountlookups::Code(code), m_kind.customer, box->text());
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        dlg.set_InitialArgument(c.definition);
        desk::offerAdd(dlg, c.addKind, box->text().toUpper());
        // The flag is shared by the dialogs of the program, so it is reset before this one runs.
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (dlg.dialogOK()) {
            // The picked code is put in the box first, because checkCode reads the box to find the
            // name. setText alone would not raise editingFinished, so the check is called by hand.
            desk::putStored(box, dlg.dialogText());
            if (code < 2)
                checkCode(code);
            next = afterLookup(code);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // afterLookup may give null for a box this kind does not have, and a disabled box cannot take
    // the focus; both cases fall back to the code box.
    if (next && next->isEnabled())
        next->setFocus();
    else
        box->setFocus();
}

// The box that follows each code, by the same index as codeLookup. After the terms, for example, a
// customer goes on to the credit limit and a vendor to the purchaser.
QWidget* AccountMaster::afterLookup(int code) const {
    static const char* const customerNext[] = {"txtCreditLimit", "txtPriceGroup", "txtRoute"};
    static const char* const vendorNext[] = {"txtSalesRep", "txtPriceGroup", "txtDefGlAcct"};
    return m_boxes.value(
        QString::fromLatin1(m_kind.customer ? customerNext[code] : vendorNext[code]));
}

// Checks one code on leaving its box or after a pick: 0 is the terms, 1 the salesperson or
// purchaser. It sets the name label and, for an unknown code, reports it and brings the focus
// back.
void AccountMaster::checkCode(int code) {
    // The customer search takes the focus out of a box when it opens; without this test a message
    // could come up over the search.
    if (desk::gSearchOpen)
        return;
    auto* box = qobject_cast<QLineEdit*>(
        m_boxes.value(code == 0 ? QStringLiteral("txtTerms") : QStringLiteral("txtSalesRep")));
    QLabel* label = code == 0 ? lblTermsName : lblSalesRepName;
    if (!box || !label)
        return;
    try {
        // The code is raised to capitals before the query, so nt is looked up and kept as NT.
        box->setText(box->text().toUpper());
        if (box->text().isEmpty()) {
            // The vendor's purchaser keeps its name when emptied.
            if (code == 1 && m_kind.customer)
                label->clear();
            return;
        }
        QString name;
        const QString refused =
            code == 0
                ? desk::gServer->Gets_Description(QStringLiteral("terms"), QStringLiteral("uid"),
                                                  QStringLiteral("uname"), box->text(), name,
                                                  QStringLiteral("Terms Code :"))
                : desk::gServer->Gets_Description(QStringLiteral("employee"), QStringLiteral("uid"),
                                                  QStringLiteral("uname"), box->text(), name,
                                                  QStringLiteral("Salesperson Code :"));
        // The server answers with the text of the refusal; an empty answer means the code was
        // found and name has been filled.
        if (refused.isEmpty()) {
            label->setText(name);
            return;
        }
        label->clear();
        // A disabled box gets no message and keeps its code, so a leave check raised outside an
        // entry cannot wipe a stored value. Just the name goes blank.
        if (box->isEnabled()) {
            Dialogs::message(refused, title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            box->clear();
            box->setFocus();
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

bool AccountMaster::checkFields() {
    auto* terms = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtTerms")));
    // Terms are demanded of a new record alone; an edit, or a form without the box, passes. The
    // negation is needed because a true answer from requireField has to make this return false.
    return mode() != Add || !terms || !Module1::requireField(terms, QStringLiteral("Terms"));
}

// --- saving -----------------------------------------------------------------------------------

void AccountMaster::writeFields(Recordset& rs) {
    auto all = m_kind.mainTab + m_kind.moreTab;
    // The name box is in neither entry list, so an entry for it is added here; without it the name
    // would not reach the record.
    all.prepend({"txtUname", "", "uname", "uname", 0});
    for (const AccountKind::Entry& e : all) {
        // An entry without a field is for display, and nothing of it is saved.
        if (!*e.field)
            continue;
        const QString field = QString::fromLatin1(e.field);
        QWidget* w = m_boxes.value(QString::fromLatin1(e.name));
        if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // The list position is saved, not the text. A box with nothing selected has position
            // -1, which is saved as 0.
            if (field == u"onorder")
                rs.setValue(field, double(std::max(0, cb->currentIndex())));
            else
                rs.setValue(field, cb->currentText());
            continue;
        }
        auto* b = qobject_cast<QLineEdit*>(w);
        // Labels and buttons that name a field are passed over; they hold no typed value.
        if (!b)
            continue;
        switch (e.box) {
            case Box::Amount:
            case Box::Percent:
                // Saves the value controlValue reads from the box, not the formatted text on the
                // screen.
                rs.setValue(field, Module1::controlValue(b));
                break;
            case Box::Date: {
                // The text is first brought to MM/dd/yyyy and then parsed in that one format. If
                // either step fails, today's date is saved.
                const auto shown = Module1::formatDateText(b->text());
                const QDate typed =
                    shown ? QDate::fromString(*shown, QStringLiteral("MM/dd/yyyy")) : QDate();
                rs.setValue(field, typed.isValid() ? typed : Clock::today());
                break;
            }
            default:
                rs.setValue(field, b->text());
        }
    }
    // One reading of the clock serves every stamp below, so the date and time of a save belong
    // together even when it falls on midnight.
    const QDateTime now = Clock::now();
    if (m_kind.customer) {
        // A held customer is stamped at every save; released, the stamps go and the reference
        // stays.
        auto* hold = qobject_cast<QComboBox*>(m_boxes.value(QStringLiteral("cmbCreditHold")));
        if (hold && hold->currentText() == u"Y") {
            rs.setValue(u"creditholddatetime", now);
            rs.setValue(u"creditholdby", desk::gUserId);
        } else {
            // An empty variant stores no date at all. It is written at each save of a customer not
            // on hold, whether or not there was a stamp before.
            rs.setValue(u"creditholddatetime", QVariant());
            rs.setValue(u"creditholdby", QString());
        }
    }
    // The comment travels in the record's comment field, although showscreen reads it back from
    // the memo table.
    rs.setValue(u"comment", txtComment->toPlainText());
    // Customers added while the program runs on the trade-show database are marked.
    if (m_kind.customer && mode() == Add && desk::gTradeShowMode)
        rs.setValue(u"addedinshow", true);
    else if (!m_kind.customer)
        rs.setValue(u"addedinshow", false);
    if (mode() == Add) {
        // Date and time are kept in separate fields, so the date part is set to midnight. A save
        // at 14:30 gives the day at 00:00 in the first and 14:30 in the second.
        rs.setValue(u"inputdate", QDateTime(now.date(), QTime(0, 0)));
        rs.setValue(u"inputtime", now.time());
        rs.setValue(u"inputby", desk::gUserId);
    } else {
        rs.setValue(u"modifieddate", QDateTime(now.date(), QTime(0, 0)));
        rs.setValue(u"modifiedtime", now.time());
        rs.setValue(u"modifiedby", desk::gUserId);
    }
}

// The parameter mode hides the method mode() here: the value sent to the server is the caller's.
// The server's answer is handed back without being read.
QString AccountMaster::postRecord(QString& key, int mode, const Recordset& rs) {
    return m_kind.customer ? desk::gServer->Update_Customer(key, mode, rs, false)
                           : desk::gServer->Update_Vendor(key, mode, rs, false);
}

// --- commands ---------------------------------------------------------------------------------

void AccountMaster::newRecord() {
    // entryEnabled hides the history and order tabs during an entry, so an Add begun there has to
    // move to the first page.
    bkTab->setCurrentIndex(0);
    if (auto* since = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtCustomerSince"))))
        since->setText(Module1::formatDateText(Clock::today()));
    // A new record starts with the terms NT. setText does not raise editingFinished, so checkCode
    // does not run and the matching name is set by hand below; the two must be changed together.
    if (auto* terms = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtTerms"))))
        terms->setText(QStringLiteral("NT"));
    if (lblTermsName)
        lblTermsName->setText(QStringLiteral("No Term"));
}

QWidget* AccountMaster::firstField() const {
    // In Add the number box can be read-only; the focus then starts there, and in the other cases
    // on the name.
    if (mode() == Add && txtUid->isReadOnly())
        return txtUid;
    return nameBox();
}

QWidget* AccountMaster::editFocus() const {
    return bkTab;
}

// Never refuses: it uses the call to get the form ready for the edit. It leaves a tab that is
// about to be hidden and extends the ship-to list with the customer's own addresses.
bool AccountMaster::refuseEdit(const QString& key) {
    if (bkTab->currentIndex() > 1)
        bkTab->setCurrentIndex(0);
    auto* ship = qobject_cast<QComboBox*>(m_boxes.value(QStringLiteral("cmbShipTo")));
    if (m_kind.customer && ship) {
        // Emptying the list also drops the selection, so the text is kept and set again once the
        // addresses are in.
        const QString kept = ship->currentText();
        ship->clear();
        ship->addItems(m_kind.shipToList);
        Recordset names = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT shiptoname FROM shipto WHERE custno = ?"), {key});
        for (; !names.eof(); names.moveNext())
            ship->addItem(names.text(u"shiptoname"));
        ship->setCurrentText(kept);
    }
    return false;
}

void AccountMaster::entryEnabled(bool editing) {
    // These two pages show documents already on file and are loaded in View alone, so they are
    // hidden while a record is being entered.
    bkTab->setTabVisible(2, !editing);
    bkTab->setTabVisible(3, !editing);
    auto all = m_kind.mainTab + m_kind.moreTab;
    // The drill buttons stay enabled during an entry; openItems answers them with a message.
    // placeEntries has put a widget in the map for each entry, so the result of value() is used
    // without a test.
    for (const AccountKind::Entry& e : all)
        if (e.box != Box::Drill)
            m_boxes.value(QString::fromLatin1(e.name))->setEnabled(editing);
    txtComment->setEnabled(editing);
    // These work the other way round from the boxes: looking up another record while one is being
    // edited would replace what was typed. The vendor form has no btnMemo or btnSelectCustomer,
    // hence the test.
    for (QPushButton* b : {btnbrowseUid[0], btnbrowseUid[1], btnMemo, btnSelectCustomer})
        if (b)
            b->setEnabled(!editing);
    // The memo mark is taken off during an entry; showSums sets it again when the customer is next
    // loaded in full.
    if (btnMemo && editing)
        btnMemo->setPalette(palette());
}

// --- look-ups and lists -----------------------------------------------------------------------

void AccountMaster::btnbrowseUid_Click(int index) {
    // The result is copied out of the dialog and used after the try block, when the dialog is
    // already gone, so showscreen runs without it on the screen.
    bool picked = false;
    QString key;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        auto* name = qobject_cast<QLineEdit*>(nameBox());
        // Vendor definitions are built for each click from the typed text; the customer's were
        // fetched in the constructor and just get the start values here.
        if (!m_kind.customer)
            dlg.set_InitialArgument(
                accountlookups::vendorLookup(index, txtUid->text(), name->text()));
        else if (index == 0)
            dlg.set_InitialArgumentImport(QStringLiteral("Cust_lookupByCustNo-001"), txtUid->text(),
                                          QString(), m_defByNumber);
        else
            dlg.set_InitialArgumentImport(QStringLiteral("Cust_lookupByCustNo-001"), txtUid->text(),
                                          name->text() + u' ', m_defByName);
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
    // After a cancelled or failed look-up the focus goes back to the box it started from, number
    // for 0 and name for 1.
    QWidget* box = index == 0 ? static_cast<QWidget*>(txtUid) : nameBox();
    if (box->isEnabled())
        box->setFocus();
}

void AccountMaster::btnSelectCustomer_Click() {
    // While this is set, checkCode and nameLeft do nothing, so moving the focus into the search
    // neither reports a code nor loads a record.
    desk::gSearchOpen = true;
    {
        ar_frmCustSearch search(this);
        Dialogs::execDialog(search);
    }
    // Reset after the block has destroyed the search window, so focus changes during its closing
    // are still covered.
    desk::gSearchOpen = false;
    if (desk::gDialogText.isEmpty()) {
        txtUid->setFocus();
        return;
    }
    // The picked number is handled as if it had been typed and the box left, so it loads in the
    // same way as a typed one.
    txtUid->setText(desk::gDialogText);
    txtUid_LostFocus();
}

void AccountMaster::openItems(int list) {
    // Reached during an entry because entryEnabled leaves the drill buttons on.
    if (mode() != View) {
        Dialogs::message(QStringLiteral("Cannot browse detail Info. while in Add or Edit Mode"),
                         title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        Dialogs::beep();
        return;
    }
    using accountlookups::Listing;
    // The index comes from the drills array in the constructor, so both lists must keep the same
    // order.
    const Listing lists[] = {Listing::OpenCredit, Listing::OpenPrepayments,
                             Listing::PostDatedChecks};
    accountlookups::showListing(lists[list], txtUid->text(), this);
}

// --- drill-downs and the printout ---------------------------------------------------------------

void AccountMaster::openTransactionDocument(int row, grid::SpreadGrid* grid) {
    // The row must lie between 1 and the number of rows; a double-click below the last row opens
    // nothing.
    if (!grid || row < 1 || row > grid->maxRows())
        return;
    // Column 2 holds the document's type and column 1 its number. A type without a target gives
    // null, and the double-click then does nothing.
    const accountdrill::Target* target =
        accountdrill::targetOf(m_kind.customer, grid->getText(2, row));
    if (target)
        accountdrill::openDocument(*target, grid->getText(1, row), this);
}

void AccountMaster::openSalesOrder(int row) {
    if (row < 1 || row > fgridSo->maxRows())
        return;
    // The order list holds one kind of document, so no type is read, just the number in column 1.
    accountdrill::openDocument(accountdrill::salesOrder(), fgridSo->getText(1, row), this);
}

void AccountMaster::printTransactions() {
    BusyCursor busy;
    // The option chosen on the history page decides what is printed, even when F12 is pressed on
    // another page.
    const bool byNumber = Option1[0]->isChecked();
    grid::SpreadGrid* grid = byNumber ? fGrid : fgrid2;
    // Refilled for the record on screen, so that the header never names another's rows.
    const QString number = txtUid->text();
    // Without a number there is nothing to query, and rows left from an earlier record are removed
    // before printing.
    if (number.trimmed().isEmpty())
        grid->setMaxRows(0);
    else if (byNumber)
        accounts::showHistoryByNo(host(), number, *grid, lbbal);
    else
        accounts::showHistoryByDate(host(), number, *grid, lbbal);
    grid::SheetPrintSettings& print = grid->sheet().print;
    print.colHeaders = true;
    print.rowHeaders = false;
    print.border = false;
    print.color = false;
    print.grid = false;
    print.shadows = true;
    print.useDataMax = true;
    print.marginTop = print.marginBottom = print.marginLeft = print.marginRight = 360;
    const QDateTime now = Clock::now();
    const QString who = m_kind.customer ? QStringLiteral("Customer") : QStringLiteral("Vendor");
    // The header has the title with the number and name on the screen, then the print date and the
    // page figures. It is built after the grid has been refilled for that same number.
    print.header = QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") + who +
                   QStringLiteral(" Transaction Detail /n ") + who + QStringLiteral(" No : ") +
                   txtUid->text() + QStringLiteral("   Name : ") +
                   qobject_cast<QLineEdit*>(nameBox())->text() + QStringLiteral(" /n ") +
                   QStringLiteral("/n") + QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") +
                   QStringLiteral("/l/f2 Print Date ") +
                   now.date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("  ") +
                   now.time().toString(QStringLiteral("hh:mm")) +
                   QStringLiteral("/r Page : /p // /pc /n/n");
    // The grid is taken out of single selection for as long as the preview uses it as its source,
    // and put back once the preview object is gone.
    grid->setMode(grid::SpreadGrid::Mode::Normal);
    {
        fS_spreadpreview preview(this);
        preview.setSourceSheet(grid);
        Dialogs::execDialog(preview);
    }
    grid->setMode(grid::SpreadGrid::Mode::SingleSelect);
}

// --- the number and name boxes, activation ------------------------------------------------------

void AccountMaster::setUpFactorBoxes() {
    // The factor's expiry date: digits only (MMDDYYYY), its whole text selected when entered.
    if (auto* expiry = qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("meinvdate")))) {
        // Eight digits take MMDDYYYY without separators, such as 12312025. The pattern below also
        // accepts an empty text, so the box can be cleared.
        expiry->setMaxLength(8);
        expiry->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), expiry));
        expiry->installEventFilter(this);
    }
    if (auto* account =
            qobject_cast<QLineEdit*>(m_boxes.value(QStringLiteral("txtFactorAcctNo")))) {
        // A code of ten characters, shown whole.
        account->setMaxLength(desk::fields::kCodeLength);
        desk::fields::fit(account);
    }
}

// Serves the expiry box and the name box, told apart by object name and by pointer. It swallows
// nothing itself: each event goes on to MasterForm at the end.
bool AccountMaster::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched->objectName() == u"meinvdate") {
        auto* expiry = static_cast<QLineEdit*>(watched);
        // After the click or key that entered it has placed the caret.
        QTimer::singleShot(0, expiry, &QLineEdit::selectAll);
    }
    if (watched == nameBox()) {
        // In View a click into the name starts a new search, so the record on the screen is
        // cleared first. During an entry the click just places the caret.
        if (event->type() == QEvent::MouseButtonPress && mode() == View) {
            clearscreen();
            svdisable();
        } else if (event->type() == QEvent::FocusOut) {
            // Switching to another window or opening a popup menu also takes the focus away, but
            // the user has not left the box then. For the other reasons the check waits for the
            // event loop, when the focus has reached its new place.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, &AccountMaster::nameLeft);
        }
    }
    return MasterForm::eventFilter(watched, event);
}

void AccountMaster::nameLeft() {
    auto* name = qobject_cast<QLineEdit*>(nameBox());
    // Done before the returns below, so the highlight goes whatever the mode.
    Module1::unhighlightField(name);
    if (desk::gSearchOpen || mode() != View)
        return;
    try {
        // With a record shown, it is loaded again only if the number box now holds a different
        // number, so merely passing through the name costs no query.
        if (recordShown()) {
            if (txtUid->text() != shownKey())
                txtUid_LostFocus();
            return;
        }
        // With no record shown, a name typed here loads nothing: it is removed, and the number box
        // decides what happens next.
        name->clear();
        txtUid_LostFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void AccountMaster::changeEvent(QEvent* event) {
    MasterForm::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation;
    // isActiveWindow() keeps the first. Closing a dialog opened over the form counts as a return
    // too, so the customer is loaded again after it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_kind.customer)
        reloadShownTab();
}

void AccountMaster::reloadShownTab() {
    // A reload during Add or Edit would write stored values over typed ones, so it is left to
    // View, and to a form that has a number.
    if (mode() != View || txtUid->text().trimmed().isEmpty())
        return;
    // A failed reload leaves the screen as it was; the next command reports what fails.
    try {
        showscreen(txtUid->text());
    } catch (const std::exception&) {
    }
}

bool AccountMaster::refuseDelete(const QString& key) {
    // Fails closed: a test that cannot run refuses; the server tests again as it deletes.
    const Recordset open = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT invno FROM %1 WHERE custno = ? AND payflag < 3")
            .arg(m_kind.openDocTable),
        {key});
    // One open document is enough to refuse. A query that failed returns no invno column, and the
    // second test turns that into a refusal as well, where eof() alone would have let the delete
    // go on.
    if (!open.eof() || !open.hasField(u"invno")) {
        Dialogs::message(m_kind.openDocMessage, title(), MsgIcon::Information, MsgButtons::Ok,
                         MsgAnswer::Ok, this);
        return true;
    }
    return false;
}

QString AccountMaster::deleteRecord(const QString& key) {
    // The server's answer is handed back as it is; refuseDelete is a separate step and is not
    // repeated here.
    return m_kind.customer ? desk::gServer->Delete_Customer_Record(key)
                           : desk::gServer->Delete_Vendor_Record(key);
}
