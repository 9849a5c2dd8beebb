/*
 * Opens the desktop's screens one by one on a private copy of the sample company and fails with a
 * list of the texts that are too wide for their controls. fit_data() names a screen and a query
 * for its records, and fit() runs that query through a SampleDesktop built for the row. Ordinary
 * screens come from the screen registry and are measured again after each record. Rows whose name
 * starts with "list " take another path: showListing() opens a dialog, and a handler of the script
 * measures it while it is open. Faults are gathered first and judged at the end, so one run
 * reports them together.
 */
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/ar/AccountLookups.h"
#include "server/clsServer.h"
#include "tests/desktop/CaptionChecker.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/page/PrinterCatalog.h"

// Every screen of the desktop on the sample company: no caption, column heading, tab caption
// or box text is wider than the control that shows it, in the font the control draws with.
// Boxes are judged with the records the screen shows from the sample.
class TestCaptionWidths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fit_data();
    void fit();
};

using captioncheck::bringToFront;
using captioncheck::Checker;

namespace {

// The desktop signed in as the sample's administrator on a copy of the sample company.
class SampleDesktop {
public:
    // The fixture member is built before this body runs, so its folder and configuration path
    // already exist here. The desktop state filled below is global, which is why a screen needs no
    // argument to find the server, the user or the rights.
    SampleDesktop() {
        desk::gIniPath = fx.configPath();
        const QString path = fx.folder() + QStringLiteral("/sample.tdb");
        QFile::copy(qEnvironmentVariable("LEDGER_STAGE_DIR") + QStringLiteral("/sample.tdb"), path);
        // QFile::copy takes over the permissions of the source, so a read-only sample would give a
        // copy that the server could not write to.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // The server gets its file and identity before it is moved into the global; after the move
        // the local pointer is null.
        auto server = std::make_unique<clsServer>();
        server->setDataSource(path);
        server->setIdentity(QStringLiteral("PC1"), QStringLiteral("ADMIN"));
        desk::gServer = std::move(server);
        desk::gWorkstation = QStringLiteral("PC1");
        desk::gUserId = QStringLiteral("ADMIN");
        desk::gAllowCostView = true;
        desk::gRightCache.allowAll = true;
        Module1::gAmountFormat = QStringLiteral("###,###.00");
    }
    // The body runs before the fixture member is destroyed, so the screens are reset while the
    // folder is still there. The amount format is static and would otherwise carry over into the
    // next row.
    ~SampleDesktop() {
        desk::resetScreens();
        Module1::gAmountFormat.clear();
    }
    // Returns the first column of the result as text, in the order of the query. A query without
    // rows gives an empty list.
    QStringList keys(const QString& sql) const {
        QStringList out;
        for (Recordset rs = desk::gServer->Get_sqlResult(sql); !rs.eof(); rs.moveNext())
            out << rs.value(0).toString();
        return out;
    }

    DesktopFixture fx;
};

}  // namespace

void TestCaptionWidths::initTestCase() {
    // A skip in initTestCase() skips the test functions of the class as well, so no SampleDesktop
    // is built in that case.
    if (TestDatabase::onServer())
        QSKIP("the sample company is a database file");
    // Printers of the test's own, one with a name longer than any printer box.
    page::PrinterCatalog::setForTesting(
        QStringList{QStringLiteral("Office"),
                    QStringLiteral("Warehouse_Labels_Zebra_ZT411_Second_Floor_Dock_4")});
}

// Every screen of the registry, with the records of the sample it shows.
void TestCaptionWidths::fit_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("keys");  // the records shown one after the other
    // The screen name is also the tag of the data row, so a single screen can be run by its name.
    // Empty keys mean the screen is judged just as it opens, without a record.
    auto row = [](const char* screen, const char* keys = "") {
        QTest::newRow(screen) << QString::fromLatin1(screen) << QString::fromLatin1(keys);
    };
    row("mm_frmcalendar");
    row("ar_frmTermCode", "SELECT uid FROM terms");
    row("ar_frmShipCode", "SELECT uid FROM shipvia");
    row("ar_frmSalesRep", "SELECT uid FROM employee");
    row("mm_prtShipLabel");
    row("mm_frmUserList", "SELECT uid FROM userinfo");
    row("mm_frmUserRight", "SELECT uid FROM usersecuritytable");
    row("mm_NextNoSetup");
    row("mm_CloseSystem");
    row("mm_CompanyInfo");
    row("ar_frmCreditCard", "SELECT transnum FROM ccinfo");
    row("ap_frmCreditCard", "SELECT transnum FROM companyccinfo");
    row("ar_frmCustMemo", "SELECT transnum FROM m_popup");
    row("mm_workstationSetup");
    row("mm_SystemDefault");
    row("mm_setGridWidth");
    row("mm_setTabStop");
    row("ap_frmDefaultDeposit");
    row("ar_frmcustInquiry", "SELECT uid FROM customer");
    row("so_frmFCharge");
    row("so_pTicket");
    row("so_pTicketInv");
    row("so_frmShiptoAdd", "SELECT uid FROM shipto");
    row("so_frmRemarkCode", "SELECT uid FROM soremark");
    row("ar_frmcust", "SELECT uid FROM customer");
    row("ap_frmvend", "SELECT uid FROM vendor");
    row("inv_frmpcode", "SELECT transnum FROM pricecode");
    row("inv_frmStockTracking");
    row("inv_invAdjust", "SELECT invno FROM itemaj");
    row("inv_invCostAdjust", "SELECT invno FROM itemcostaj");
    row("inv_BegInventory");
    row("so_frmso", "SELECT invno FROM so");
    row("so_frmPickticket", "SELECT invno FROM sopick");
    row("so_MatrixInput");
    row("po_MatrixInput");
    row("so_GroupInput");
    row("po_GroupInput");
    // One table holds several kinds of document, so the type filter picks those that belong to the
    // screen. A record of another kind would be refused with a message and its texts never
    // measured.
    row("so_frmsoinv", "SELECT invno FROM soinv WHERE type = 'INV'");
    row("so_frmsocrd", "SELECT invno FROM soinv WHERE type = 'C/M'");
    // DISTINCT gives a uid once even if several rows of item carry it, so no item is shown twice.
    row("inv_frmitem", "SELECT DISTINCT uid FROM item");
    row("ar_frmqkPay", "SELECT transnum FROM arpayheader WHERE type = 'PAY'");
    row("ar_frmPdc", "SELECT transnum FROM arpayheader WHERE type = 'PDC'");
    row("ar_frmPdcDeposit");
    row("ap_frmApPay", "SELECT transnum FROM apcheck WHERE type = 'PAY'");
    row("ar_frmRefund", "SELECT transnum FROM arpayheader WHERE type = 'RFN'");
    row("ap_frmrefund", "SELECT transnum FROM apcheck WHERE type = 'RFN'");
    row("ar_frmBounce", "SELECT transnum FROM arpayheader WHERE type = 'NSF'");
    row("ar_frmprePay", "SELECT transnum FROM arpayheader WHERE type = 'PRE'");
    row("ap_frmprePay", "SELECT transnum FROM apcheck WHERE type = 'PRE'");
    row("gl_frmBank", "SELECT uid FROM glacct WHERE accttype = 'Bank'");
    // The counterpart of the bank row above. An account whose accttype is NULL meets neither
    // condition and is shown by neither screen.
    row("gl_frmAcct", "SELECT uid FROM glacct WHERE accttype <> 'Bank'");
    row("ba_frmDefaultDeposit");
    row("ba_frmDeposit", "SELECT transnum FROM bankdeposit");
    row("ar_frmBegBal");
    row("ap_frmBegBal");
    row("ar_frmCreditapply", "SELECT invno FROM soinv WHERE type = 'C/M'");
    row("ap_frmDebitapply", "SELECT invno FROM poinv WHERE type = 'D/M'");
    row("ar_frmprepayapply", "SELECT transnum FROM arpayheader WHERE type = 'PRE'");
    row("ap_frmprepayapply", "SELECT transnum FROM apcheck WHERE type = 'PRE'");
    row("ba_frmFundTransfer", "SELECT entryno FROM gljournal WHERE type = 'TRANSFER'");
    row("ba_frmBankRec", "SELECT transnum FROM bankrec");
    row("gl_frmBankInquiry", "SELECT uid FROM glacct WHERE accttype = 'Bank'");
    row("po_frmpo", "SELECT invno FROM po");
    row("po_frmpoinv", "SELECT invno FROM poinv WHERE type = 'INV'");
    row("po_frmpocrd", "SELECT invno FROM poinv WHERE type = 'D/M'");
    row("ar_frmArinv", "SELECT invno FROM soinv WHERE type = 'INV'");
    row("ar_frmArcrd", "SELECT invno FROM soinv WHERE type = 'C/M'");
    row("ap_frmApinv", "SELECT invno FROM poinv WHERE type = 'INV'");
    row("ap_frmApdeb", "SELECT invno FROM poinv WHERE type = 'D/M'");
    // The lists of one customer or vendor the masters open, for the one with the most rows.
    auto most = [](const char* table, const char* where = "1 = 1") {
        return QStringLiteral(
                   "SELECT custno FROM %1 WHERE %2 GROUP BY custno ORDER BY COUNT(*) "
                   "DESC LIMIT 1")
            .arg(QString::fromLatin1(table), QString::fromLatin1(where));
    };
    // The prefix "list " sends the row down the dialog path of fit(), and the rest of the name
    // must match an entry of kListings. The keys column holds the query for one customer or vendor
    // number here, not a list of records.
    auto list = [](const char* name, const QString& number) {
        QTest::newRow(qPrintable(QStringLiteral("list ") + QString::fromLatin1(name)))
            << QStringLiteral("list ") + QString::fromLatin1(name) << number;
    };
    list("CustomerMemos", most("m_popup"));
    list("CustomerPayments", most("arpayheader", "type = 'PAY'"));
    list("VendorPayments", most("apcheck", "type = 'PAY'"));
    list("CreditCards", most("ccinfo"));
    list("CustomerInvoices", most("soinv"));
    list("VendorInvoices", most("poinv"));
    list("ShipTo", most("shipto"));
    // The small margin keeps rounding remainders out: a balance of -0.01 counts as open credit,
    // one of -0.004 does not.
    list("OpenCredit", most("soinv", "balance < -0.009"));
    list("OpenPrepayments", most("arpayheader", "type = 'PRE'"));
    list("PostDatedChecks", most("arpayheader", "type = 'PDC'"));
    list("BouncedChecks", most("arpayheader", "type = 'NSF'"));
    list("SalesOrders", most("so"));
    list("PurchaseOrders", most("po"));
}

namespace {

using accountlookups::Listing;

// Ties the names used by list() in fit_data() to the enumeration. fit() searches by exact text, so
// a new listing needs the same spelling in both places.
const std::pair<const char*, Listing> kListings[] = {
    {"CustomerMemos", Listing::CustomerMemos},
    {"CustomerPayments", Listing::CustomerPayments},
    {"VendorPayments", Listing::VendorPayments},
    {"CreditCards", Listing::CreditCards},
    {"CustomerInvoices", Listing::CustomerInvoices},
    {"VendorInvoices", Listing::VendorInvoices},
    {"ShipTo", Listing::ShipTo},
    {"OpenCredit", Listing::OpenCredit},
    {"OpenPrepayments", Listing::OpenPrepayments},
    {"PostDatedChecks", Listing::PostDatedChecks},
    {"BouncedChecks", Listing::BouncedChecks},
    {"SalesOrders", Listing::SalesOrders},
    {"PurchaseOrders", Listing::PurchaseOrders},
};

}  // namespace

// The order of the locals matters: the form is declared after the desktop and the script, so it is
// destroyed first, while the server, the folder and the answers to its messages still exist.
void TestCaptionWidths::fit() {
    QFETCH(QString, screen);
    QFETCH(QString, keys);
    SampleDesktop desktop;
    Dialogs::Script script;
    // The screens say what they refuse to show (a record of another kind) and go on.
    script.acknowledgeOkBoxes();
    if (screen.startsWith(u"list ")) {
        const QStringList number = desktop.keys(keys);
        // The query is limited to one row, so this fails when the sample has nothing to list. An
        // empty dialog would pass without having measured a row.
        QCOMPARE(number.size(), 1);
        Listing listing{};
        for (const auto& [name, l] : kListings)
            if (screen.mid(5) == QLatin1String(name))
                listing = l;
        QStringList faults;
        // Registered before showListing() opens the dialog. The handler writes to faults by
        // reference, and the verdict is given outside, because a failed QVERIFY in a lambda would
        // leave just the lambda.
        script.onForm(QStringLiteral("mm_lookup"), [&](QDialog& d) {
            static_cast<lookup::mm_lookup&>(d).Form_Activate();
            d.show();
            QApplication::processEvents();
            Checker check(&d);
            check.everyPage();
            // This assigns rather than appends, so the cell faults below have to be added after
            // it.
            faults = check.faults();
            // The rows listed show their texts whole in their columns: a document number, a
            // date with its century.
            for (const auto* grid : d.findChildren<const QTableView*>()) {
                const QAbstractItemModel* model = grid->model();
                for (int c = 0; c < model->columnCount(); ++c) {
                    const int width = grid->columnWidth(c);
                    // A hidden column has width 0, and its texts would be reported as too wide.
                    if (grid->isColumnHidden(c) || width <= 0)
                        continue;
                    for (int r = 0; r < model->rowCount(); ++r) {
                        const QString text = model->index(r, c).data().toString();
                        // Six pixels are added to the text for the space around it: a text of 60
                        // px needs 66, so a column of 65 is a fault and one of 66 is not.
                        const int needs = grid->fontMetrics().horizontalAdvance(text) + 6;
                        if (needs > width)
                            faults << QStringLiteral("cell \"%1\" needs %2 px, has %3")
                                          .arg(text)
                                          .arg(needs)
                                          .arg(width);
                    }
                }
            }
            if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
                d.grab().save(renderPath(screen + QStringLiteral(".png")));
            d.reject();
        });
        accountlookups::showListing(listing, number.first(), nullptr);
        // Shows that the handler really ran. Without it, a dialog that never opened would leave
        // faults empty and the row would pass.
        QCOMPARE(script.pending(), 0);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(u'\n')));
        return;
    }
    QVERIFY(desk::hasScreen(screen));
    std::unique_ptr<QWidget> form(desk::makeScreen(screen, nullptr));
    QVERIFY(form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();

    // One checker serves the whole row and collects faults over the opening state and the records,
    // so they are read once, at the end.
    Checker check(form.get());
    check.everyPage();
    // A new item's unit, which its document lines carry.
    check.boxValue(QStringLiteral("txtUM"), QStringLiteral("EACH"));
    const QStringList shown = keys.isEmpty() ? QStringList() : desktop.keys(keys);
    for (const QString& key : shown) {
        // The form is known here just as a QWidget, so showscreen is called by name. The call
        // returns false if the form has no invokable method taking a QString, so a screen given a
        // query in fit_data() must offer one.
        QVERIFY(QMetaObject::invokeMethod(form.get(), "showscreen", Q_ARG(QString, key)));
        QApplication::processEvents();
        check.everyPage();
    }
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")) {
        // The counter runs on over the tab widgets of the form, so their pictures do not overwrite
        // one another: the first page is "-0", the next "-1". A form without tab pages leaves it
        // at 0 and is saved whole. The pictures show the last record of the query.
        int n = 0;
        for (QTabWidget* tabs : form->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i) {
                bringToFront(tabs->widget(i), form.get());
                form->grab().save(renderPath(QStringLiteral("%1-%2.png").arg(screen).arg(n++)));
            }
        if (n == 0)
            form->grab().save(renderPath(screen + QStringLiteral(".png")));
    }
    const QStringList faults = check.faults();
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(u'\n')));
}

QTEST_MAIN(TestCaptionWidths)
#include "tst_captionwidths.moc"
