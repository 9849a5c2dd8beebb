/*
 * Opens the customer and vendor masters over rows written straight to the database, presses their
 * buttons and compares what the opened dialogs were given to show. A lookup or a print preview
 * runs modally inside the click that opens it, so a handler is queued in the script first, copies
 * what it sees into locals and lets the dialog go; the checks follow once the click returns. For
 * the drill-downs init registers a bare DocumentScreen under each document name, which records the
 * numbers it is asked for. The fixture is renewed around each test and each data row.
 */
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "base/Clock.h"
#include "common/lookup/mm_lookup.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/LookupDispatch.h"
#include "desktop/ap/ap_frmvend.h"
#include "desktop/ar/ar_frmcust.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SheetPrint.h"
#include "ui/grid/SpreadGrid.h"

using lookup::mm_lookup;

namespace {

// A document screen of another area, registered under its name: its Exit, its tab strip and
// the numbers it was asked to show.
class DocumentScreen : public QWidget {
    Q_OBJECT

public:
    // The object names matter more than the widgets: the desktop code knows a screen only as a
    // widget and its parts by name. The button and the tab strip have no behaviour of their own.
    explicit DocumentScreen(QWidget* parent) : QWidget(parent) {
        btnExit = new QPushButton(QStringLiteral("E&xit"), this);
        btnExit->setObjectName(QStringLiteral("btnExit"));
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("bkTab"));
    }
    // Public so that a test can disable it, which is how a screen tells the drill-down that it is
    // busy. The widget owns it as its parent.
    QPushButton* btnExit;
    QStringList shown;

public slots:
    // Appends instead of replacing, so a document asked for twice would fail the comparisons with
    // a one-element list.
    void showscreen(const QString& number) { shown << number; }
};

// Serves two ends: init registers these names, and drillDownOpensTheDocument goes through them to
// see that no other screen was opened. A new document type needs its screen listed here for both.
const QStringList kDocumentScreens = {
    "so_frmsoinv",       "ar_frmArinv",       "so_frmsocrd",       "ar_frmArcrd",
    "ar_frmCreditapply", "ar_frmprePay",      "ar_frmprepayapply", "ar_frmPdc",
    "ar_frmqkPay",       "ar_frmRefund",      "ar_frmBounce",      "po_frmpoinv",
    "ap_frmApinv",       "po_frmpocrd",       "ap_frmApdeb",       "ap_frmDebitapply",
    "ap_frmprePay",      "ap_frmprepayapply", "ap_frmApPay",       "ap_frmrefund",
    "po_frmpo",          "so_frmso"};

// Returns null if the screen is not loaded, and does not load it; the tests rely on that to show
// that nothing was opened.
DocumentScreen* documentScreen(const QString& name) {
    return qobject_cast<DocumentScreen*>(desk::openScreen(name));
}

}  // namespace

// The lists of the customer and vendor masters, the documents behind their history rows and
// the printout of a history.
class TestAccountLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void termAddedThroughTheLookupLandsInTheBox();
    void paymentsShowTheFifteenNewest();
    void invoiceHistoryListsSalesInvoicesOnly();
    void cardsAndShipToListEveryRow_data();
    void cardsAndShipToListEveryRow();
    void vendorPaymentsListTheVendorsChecks();
    void openCreditListsCreditDocuments();
    void openItemsRefusedWhileEditing();
    void listsNeedANumber();
    void nsfListsTheBouncedChecks();
    void drillDownOpensTheDocument_data();
    void drillDownOpensTheDocument();
    void drillDownLeavesABusyScreen();
    void drillDownRefusedByTheScreensRight();
    void openOrderOpensTheSalesOrder();
    void printoutHeadsEveryPage();
    void vendorPrintoutByDate();

private:
    // Writes only number, name and terms, past the checks and the numbering of the master form.
    // The number must be given exactly as the test will show it.
    void addCustomer(const QString& uid, const QString& name) {
        m_fx->db().execute("INSERT INTO customer (uid, uname, terms) VALUES (?, ?, 'NT')",
                           {uid, name});
    }
    // The dialog's definition and rows as listed, from the next lookup opened.
    struct Listed {
        lookup::LookupDefinition definition;
        // Holds the column that captureNextLookup was told to read, which is the first only by
        // default.
        QStringList firstColumn;
        QString addKind, viewForm;
        // Each flag starts at the value a test does not expect. If no lookup was captured, a check
        // that paging or showAll is off fails instead of passing on an untouched default.
        bool paging = true, showAll = true, opened = false;
    };
    // Only queues the handler; the caller must then press the button that opens the list. The
    // column is copied but listed is held by reference, so it has to outlive that click.
    void captureNextLookup(Dialogs::Script& script, Listed& listed, int column = 1) {
        script.onForm("mm_lookup", [&listed, column](QDialog& d) {
            auto& l = static_cast<mm_lookup&>(d);
            l.Form_Activate();
            listed.opened = true;
            listed.definition = l.definition();
            listed.addKind = l.formToAdd();
            listed.viewForm = l.formToView();
            listed.paging = l.pagingMode();
            // isHidden asks whether the button itself was hidden, and gives the right answer even
            // if the dialog is not yet on screen. isVisible would be false then for every button.
            listed.showAll = !l.findChild<QPushButton*>("btnShowAll")->isHidden();
            auto* grid = l.findChild<grid::SpreadGrid*>("fGrid");
            for (int r = 1; r <= grid->maxRows(); ++r)
                listed.firstColumn << grid->getText(column, r);
            // Ends the modal dialog without a choice, so the click that opened it returns and the
            // master is left unchanged.
            l.reject();
        });
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

// The skip applies to the whole class, since it is raised before the first test.
void TestAccountLists::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The screens are registered after the fixture is made and before a form is opened, so a
// drill-down finds the recording widget under the document's name. The owner becomes the widget's
// parent and thereby destroys it.
void TestAccountLists::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    desk::installLookupSettings();
    for (const QString& name : kDocumentScreens)
        desk::registerScreen(name, [](QWidget* owner) { return new DocumentScreen(owner); });
}

void TestAccountLists::cleanup() {
    m_fx.reset();
}

// Follows one click through three nested levels: the browse button opens the lookup, its Add opens
// the term screen, and saving there unwinds both back to the customer. The code typed as n45 is
// never typed again; it arrives in the new term as N45 and returns to the box with the term's
// name.
void TestAccountLists::termAddedThroughTheLookupLandsInTheBox() {
    m_fx->numbering("no_customer", 2);
    m_fx->numbering("no_term", 2);
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    click(form.get(), "btnAdd");
    // Set on the line edit itself, without leaving the box, so the unknown code is not checked
    // before the browse button is pressed.
    child<QLineEdit>(form.get(), "txtTerms")->setText("n45");
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        // Has to be arranged before btnAdd_Click, because that call does not return until the term
        // screen is done. The screen is used once it is in add mode.
        whenReady("ar_frmTermCode", adding, [&](QWidget* screen) {
            setText(screen, "txtUname", "Net 45");
            click(screen, "btnSave");
        });
        l.btnAdd_Click();
    });
    click(form.get(), "btnbrowseTerms");
    QCOMPARE(m_fx->fx.db.count("terms", "uid = 'N45'"), 1);
    QCOMPARE(text(form.get(), "txtTerms"), QString("N45"));
    QCOMPARE(child<QLabel>(form.get(), "lblTermsName")->text(), QString("Net 45"));
    // After a choice the focus moves on to the next field, so the user can go on typing.
    QCOMPARE(form->focusWidget(), child<QWidget>(form.get(), "txtCreditLimit"));
    // The customer was still being added, and giving that up asks for confirmation.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

// Of the 40 payments the list shows the last 15, oldest at the top: 40 - 15 + 1 = 26, so it runs
// from P026 to P040. P999 belongs to the other customer and would be the last row if the list were
// not limited to C1.
void TestAccountLists::paymentsShowTheFifteenNewest() {
    addCustomer("C1", "ONE");
    addCustomer("C2", "TWO");
    for (int i = 1; i <= 40; ++i)
        m_fx->db().execute(
            "INSERT INTO arpayheader (transnum, custno, type, amount) VALUES (?, 'C1', 'PAY', 1)",
            {QStringLiteral("P%1").arg(i, 3, 10, QChar('0'))});
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, custno, type, amount) VALUES ('P999', 'C2', 'PAY', 1)");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    Listed listed;
    captureNextLookup(script, listed);
    click(form.get(), "btnMuPaymentHistory");
    QCOMPARE(listed.definition.argHeaderPanelText,
             QString("Payment History for Customer No. : C1"));
    QCOMPARE(listed.firstColumn.size(), 15);
    QCOMPARE(listed.firstColumn.first(), QString("P026"));
    QCOMPARE(listed.firstColumn.last(), QString("P040"));
    QVERIFY(!listed.showAll);
    QCOMPARE(listed.viewForm, QString("ar_frmqkpay"));
}

// Each row tests one condition: I2 is left out for its arinvflag, I3 for being a credit memo, and
// I4 stays although its balance is 0, because a history also holds what has been paid.
void TestAccountLists::invoiceHistoryListsSalesInvoicesOnly() {
    addCustomer("C1", "ONE");
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, invdate, type, arinvflag, total, balance) VALUES "
        "('I1', 'C1', '2026-01-02', 'INV', 0, 10, 10), ('I2', 'C1', '2026-01-03', 'INV', 1, 10, "
        "10), ('I3', 'C1', '2026-01-04', 'C/M', 0, -5, -5), ('I4', 'C1', '2026-01-05', 'INV', 0, "
        "20, 0)");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    Listed listed;
    captureNextLookup(script, listed);
    click(form.get(), "btnMuInvoiceHistory");
    QCOMPARE(listed.firstColumn, (QStringList{"I1", "I4"}));
    QCOMPARE(listed.viewForm, QString("so_frmsoinv"));
}

// Each insert takes the record number as its one parameter, so the test can run either statement
// in the same loop.
void TestAccountLists::cardsAndShipToListEveryRow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("addKind");
    QTest::newRow("cards") << "btnCreditCardView"
                           << "INSERT INTO ccinfo (transnum, custno, cardno) VALUES (?, 'C1', 'X')"
                           << "CreditCard";
    QTest::newRow("ship-to") << "btnShipToView"
                             << "INSERT INTO shipto (uid, custno, shiptoname) VALUES (?, 'C1', "
                                "'DOCK')"
                             << "Shipto";
}

// Twenty rows are more than the fifteen the payment history stops at, so a list still cut to that
// length would show here. The kind passed for adding tells the lookup what its Add button should
// create.
void TestAccountLists::cardsAndShipToListEveryRow() {
    QFETCH(QString, button);
    QFETCH(QString, insert);
    QFETCH(QString, addKind);
    addCustomer("C1", "ONE");
    for (int i = 1; i <= 20; ++i)
        m_fx->db().execute(insert, {QStringLiteral("R%1").arg(i, 2, 10, QChar('0'))});
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    Listed listed;
    captureNextLookup(script, listed);
    click(form.get(), qPrintable(button));
    QCOMPARE(listed.firstColumn.size(), 20);
    QVERIFY(!listed.paging);
    QCOMPARE(listed.addKind, addKind);
}

// The table keeps the vendor's number in custno, so the list has to be limited by that column.
// Check K2 of the other vendor must not appear.
void TestAccountLists::vendorPaymentsListTheVendorsChecks() {
    m_fx->db().execute("INSERT INTO vendor (uid, uname, terms) VALUES ('V1', 'ACME', 'NT')");
    m_fx->db().execute(
        "INSERT INTO apcheck (transnum, custno, custname, type, amount) VALUES ('K1', 'V1', "
        "'ACME', 'PAY', 5), ('K2', 'V2', 'OTHER', 'PAY', 5)");
    Dialogs::Script script;
    auto form = openForm<ap_frmvend>();
    form->showscreen("V1");
    Listed listed;
    // Reads column 4, which holds the vendor's name in this list. One "ACME" thus shows both the
    // row chosen and the place of the column.
    captureNextLookup(script, listed, 4);
    click(form.get(), "btnMuPaymentHistory");
    QCOMPARE(listed.definition.argHeaderPanelText, QString("Payment History for Vendor No. : V1"));
    QCOMPARE(listed.firstColumn, QStringList{"ACME"});
    QVERIFY(listed.definition.argFieldTitle.contains("Vend. No.|Vendor Name"));
    QCOMPARE(listed.viewForm, QString("ap_frmappay"));
}

// Column 3 gives the kind of each document, and M2, the sales credit memo, is listed before M1
// from receivables. The rest are left out: M3 because its remaining 0.005 is less than a cent, I1
// as an invoice, and M4 as another customer's.
void TestAccountLists::openCreditListsCreditDocuments() {
    addCustomer("C1", "ONE");
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, invdate, type, arinvflag, total, balance) VALUES "
        "('M1', 'C1', '2026-01-02', 'C/M', 1, -100, -100), ('M2', 'C1', '2026-01-03', 'C/M', 0, "
        "-50, -50), ('M3', 'C1', '2026-01-04', 'C/M', 0, -1, -0.005), ('I1', 'C1', "
        "'2026-01-05', 'INV', 0, 20, 20), ('M4', 'C2', '2026-01-05', 'C/M', 0, -9, -9)");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    Listed listed;
    captureNextLookup(script, listed, 3);
    click(form.get(), "btnOpenCredit");
    QCOMPARE(listed.definition.argHeaderPanelText, QString("View Open Credit"));
    QCOMPARE(listed.firstColumn, (QStringList{"Sales C/M", "A/R C/M"}));
    QVERIFY(!listed.showAll);
}

// While the customer is being edited the three open-item lists are refused, but the order history
// still opens. The history is tried in the same edit, so the difference lies in the button and not
// in the state of the form.
void TestAccountLists::openItemsRefusedWhileEditing() {
    addCustomer("C1", "ONE");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    form->showscreen("C1");
    click(form.get(), "btnEdit");
    for (const char* button : {"btnOpenCredit", "btnOpenDeposit", "btnPostDateCheck"}) {
        // One answer per button, as each refused click raises one box. An answer left unused would
        // show in the pending count at the end.
        script.answer(MsgAnswer::Ok);
        click(form.get(), button);
        QCOMPARE(script.messages().last(),
                 QString("Cannot browse detail Info. while in Add or Edit Mode"));
    }
    Listed listed;
    captureNextLookup(script, listed);
    click(form.get(), "btnMuOrderHistory");
    QVERIFY(listed.opened);
    QCOMPARE(listed.definition.argHeaderPanelText, QString("Sales Order History"));
    QCOMPARE(listed.viewForm, QString("so_frmso"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(script.pending(), 0);
}

// Neither form has shown a record yet. The messages are compared exactly, including the small
// "customer" of the memo button against the capital one of the history.
void TestAccountLists::listsNeedANumber() {
    Dialogs::Script script;
    auto cust = openForm<ar_frmcust>();
    // Covers the boxes of both forms, so no answer has to be queued for each click.
    script.acknowledgeOkBoxes();
    click(cust.get(), "btnMemo");
    click(cust.get(), "btnMuOrderHistory");
    auto vend = openForm<ap_frmvend>();
    click(vend.get(), "btnMuInvoiceHistory");
    QCOMPARE(script.messages(), (QStringList{"Select a customer first!", "Select a Customer first!",
                                             "Select a Vendor first!"}));
}

// "NSF .." of the customer's bottom row lists the shown customer's bounced checks alone, the
// newest at the foot; Source shows the chosen one in the bounce check entry. Without a customer
// it says to select one first.
void TestAccountLists::nsfListsTheBouncedChecks() {
    addCustomer("C1", "ONE");
    addCustomer("C2", "TWO");
    // Only N001 and N002 fit: P001 is C1's but an ordinary payment, and N003 is a bounced check of
    // another customer.
    m_fx->db().execute(
        "INSERT INTO arpayheader (transnum, custno, type, amount) VALUES ('N001', 'C1', 'NSF', "
        "25), ('N002', 'C1', 'NSF', 30), ('P001', 'C1', 'PAY', 40), ('N003', 'C2', 'NSF', 5)");
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    auto* nsf = child<QPushButton>(form.get(), "btnbhistory");
    QCOMPARE(nsf->text(), QString("NSF .."));
    QCOMPARE(nsf->parentWidget()->objectName(), QString("btnpanel"));
    script.answer(MsgAnswer::Ok);
    nsf->click();
    QCOMPARE(script.messages().last(), QString("Select a Customer first!"));

    form->showscreen("C1");
    Listed listed;
    captureNextLookup(script, listed);
    nsf->click();
    QVERIFY(listed.opened);
    QCOMPARE(listed.definition.argHeaderPanelText, QString("NSF History for Customer No. : C1"));
    QCOMPARE(listed.firstColumn, (QStringList{"N001", "N002"}));
    // The list names the screen in lower case, while it is registered as ar_frmBounce. The Source
    // button below still finds it, so names are matched without regard to case.
    QCOMPARE(listed.viewForm, QString("ar_frmbounce"));

    // The entry is shown modally: it is read and closed from its own event loop.
    QStringList shown;
    script.onForm("mm_lookup", [&shown](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        // The arguments are column, then row, so this selects the second check, N002. Choosing the
        // first row would not tell a chosen row from the default.
        l.grid()->setActiveCell(1, 2);
        // The timer must be started before btnSource_Click, which blocks until the entry is
        // closed. The entry's event loop then fires it, and the lambda reads the number and closes
        // the screen; started afterwards, it would never get to run.
        QTimer::singleShot(0, qApp, [&shown] {
            if (DocumentScreen* bounce = documentScreen("ar_frmBounce")) {
                // Copied before the close, so the comparison does not depend on the screen
                // outliving it.
                shown = bounce->shown;
                bounce->close();
            }
        });
        l.btnSource_Click();
    });
    nsf->click();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(shown, QStringList{"N002"});
}

// The type is the text of the history grid's second column. A "|AR" after it leads to the
// receivables screen for a customer and, with the same suffix, to the payables screen for a
// vendor: "INV|AR" opens ar_frmArinv or ap_frmApinv. Bounced checks and their fees share one
// screen and open it without a beep; unknown types and deposits open nothing, also silently.
void TestAccountLists::drillDownOpensTheDocument_data() {
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("screen");  // empty: nothing opens
    QTest::addColumn<int>("beeps");
    QTest::newRow("sales invoice") << true << "INV"
                                   << "so_frmsoinv" << 1;
    QTest::newRow("receivables invoice") << true << "INV|AR"
                                         << "ar_frmArinv" << 1;
    QTest::newRow("receivables credit memo") << true << "C/M|AR"
                                             << "ar_frmArcrd" << 1;
    QTest::newRow("payment") << true << "PAY"
                             << "ar_frmqkPay" << 1;
    QTest::newRow("bounced check") << true << "NSF"
                                   << "ar_frmBounce" << 0;
    QTest::newRow("bounce fee") << true << "B/F"
                                << "ar_frmBounce" << 0;
    QTest::newRow("unknown") << true << "UNK"
                             << "" << 0;
    QTest::newRow("deposit") << true << "DEP"
                             << "" << 0;
    QTest::newRow("purchase invoice") << false << "INV"
                                      << "po_frmpoinv" << 1;
    QTest::newRow("payables invoice") << false << "INV|AR"
                                      << "ap_frmApinv" << 1;
    QTest::newRow("purchase order") << false << "P/O"
                                    << "po_frmpo" << 1;
    QTest::newRow("back order") << false << "B/O"
                                << "po_frmpo" << 1;
    QTest::newRow("vendor unknown") << false << "UNK"
                                    << "" << 0;
}

// Fills one row by hand, so no document has to exist in the database: the drill-down works from
// the number in column 1 and the type in column 2.
void TestAccountLists::drillDownOpensTheDocument() {
    QFETCH(bool, customer);
    QFETCH(QString, type);
    QFETCH(QString, screen);
    QFETCH(int, beeps);
    Dialogs::Script script;
    std::unique_ptr<AccountMaster> form;
    if (customer)
        form = openForm<ar_frmcust>();
    else
        form = openForm<ap_frmvend>();
    // The vendor's open orders drill down by the same table.
    auto* grid = child<grid::SpreadGrid>(
        form.get(), type.contains('/') && !customer && type != "D/M" ? "fgridSo" : "fgrid2");
    grid->setMaxRows(1);
    grid->setText(1, 1, "D0001");
    grid->setText(2, 1, type);
    emit grid->cellDoubleClicked(1, 1);
    // Goes through all the registered names, not just the expected one, so a second screen opened
    // by mistake fails too. With an empty expected name none may be loaded.
    for (const QString& name : kDocumentScreens) {
        DocumentScreen* shown = documentScreen(name);
        QCOMPARE(shown != nullptr, name == screen);
        if (shown)
            QCOMPARE(shown->shown, QStringList{"D0001"});
    }
    QCOMPARE(script.beeps(), beeps);
    // The wait cursor has to be restored on every path, including the one that opens nothing.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The document screen is loaded beforehand and its Exit button disabled, as during an entry. The
// drill-down must then leave it alone, or it would replace the document being entered.
void TestAccountLists::drillDownLeavesABusyScreen() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    auto* doc = qobject_cast<DocumentScreen*>(desk::showScreen("so_frmsoinv", nullptr));
    doc->btnExit->setEnabled(false);  // adding an invoice
    auto* grid = child<grid::SpreadGrid>(form.get(), "fGrid");
    grid->setMaxRows(1);
    grid->setText(1, 1, "I1");
    grid->setText(2, 1, "INV");
    script.answer(MsgAnswer::Ok);
    // Called directly with a row number, where the other tests send the grid's double click.
    form->openTransactionDocument(1, grid);
    QCOMPARE(script.messages(),
             QStringList{"Cannot display detail information! Source Form is in use!"});
    QVERIFY(doc->shown.isEmpty());
}

// No row is stored for right 5, and a missing right must count as refused. The two grid rows
// differ only in type, so the first is stopped and the second opens from the same form, which
// shows that the right checked is that of the target screen.
void TestAccountLists::drillDownRefusedByTheScreensRight() {
    // BOB may see the customers (0) and sales invoices but not receivables invoices (5).
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    m_fx->fx.addRight("CLERK", "0", "Customer", 1);
    m_fx->fx.addRight("CLERK", "14", "Sales Invoice", 1);
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    auto* grid = child<grid::SpreadGrid>(form.get(), "fGrid");
    grid->setMaxRows(2);
    grid->setText(1, 1, "I1");
    grid->setText(2, 1, "INV|AR");
    grid->setText(1, 2, "I2");
    grid->setText(2, 2, "INV");
    script.answer(MsgAnswer::Ok);
    form->openTransactionDocument(1, grid);
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QVERIFY(!documentScreen("ar_frmArinv"));
    // A refusal happens in the middle of opening and must not leave the wait cursor behind.
    QVERIFY(!QGuiApplication::overrideCursor());
    form->openTransactionDocument(2, grid);
    QVERIFY(documentScreen("so_frmsoinv"));
}

// Only the number is filled in, because the customer's open orders all lead to the sales order
// screen whatever the second column says. The single beep at the end belongs to the filled row;
// the double click on the empty one was silent.
void TestAccountLists::openOrderOpensTheSalesOrder() {
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    auto* grid = child<grid::SpreadGrid>(form.get(), "fgridSo");
    grid->setMaxRows(2);
    grid->setText(1, 1, "S1");
    emit grid->cellDoubleClicked(1, 2);  // an empty row
    QVERIFY(!documentScreen("so_frmso"));
    emit grid->cellDoubleClicked(1, 1);
    QVERIFY(documentScreen("so_frmso"));
    QCOMPARE(documentScreen("so_frmso")->shown, QStringList{"S1"});
    QCOMPARE(script.beeps(), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Prints a history long enough for seven pages and examines the third, since a heading printed
// only at the start would pass on page one. The preview's sheet is rendered to a document whose
// text can be read with its position and font.
void TestAccountLists::printoutHeadsEveryPage() {
    m_fx->db().execute(
        "INSERT INTO customer (uid, uname, terms) VALUES ('C000123', 'SMITH SUPPLY', 'NT'), "
        "('C2', 'OTHER', 'NT')");
    // The recursive query counts from 1 to 330, the last step being taken from 329, and yields
    // I0001 to I0330.
    m_fx->db().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 330) "
        "INSERT INTO soinv (invno, custno, invdate, duedate, type, arinvflag, total, balance, "
        "payflag) SELECT printf('I%04d', i), 'C000123', '2026-01-05', '2026-02-04', 'INV', 0, 10, "
        "10, 3 FROM n");
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, invdate, type, total, balance) VALUES ('X1', 'C2', "
        "'2026-01-05', 'INV', 1, 1)");
    // Fixes the clock so that the print date can be compared as text: 4 March 2026, 9:05 becomes
    // "03/04/2026  09:05".
    Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 5)));
    Dialogs::Script script;
    auto form = openForm<ar_frmcust>();
    // The grid last showed another customer's history.
    form->showscreen("C2");
    // Switching to another tab and back loads C2's history into the grid. C000123 is then shown
    // without doing this again, so the print key itself must bring the grid up to date, or X1
    // would be printed under the wrong name.
    form->tabs()->setCurrentIndex(2);
    form->tabs()->setCurrentIndex(0);
    form->showscreen("C000123");
    std::shared_ptr<const page::Document> doc;
    grid::SheetPrintSettings settings;
    script.onForm("fS_spreadpreview", [&](QDialog& d) {
        auto* sheet = static_cast<fS_spreadpreview&>(d).sourceSheet();
        // The settings are copied and the sheet is rendered while the dialog is open; the document
        // is shared, so it can still be read after the dialog has gone.
        settings = sheet->print;
        doc = grid::renderSheet(*sheet);
        d.reject();
    });
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(child<QWidget>(form.get(), "txtUid"), &f12);
    // Reset before the first check, because a failing QVERIFY returns from the function at once
    // and would leave the clock fixed for the tests that follow.
    Clock::setForTesting(std::nullopt);
    QVERIFY(doc);
    QCOMPARE(doc->pageCount(), 7);
    const QStringList lines = doc->textLines(3);
    QCOMPARE(lines.value(0).trimmed(), QString("Customer Transaction Detail"));
    QCOMPARE(lines.value(1).trimmed(), QString("Customer No : C000123   Name : SMITH SUPPLY"));
    // An empty line under the name, then the small line.
    QCOMPARE(lines.value(2).trimmed(), QString());
    QCOMPARE(lines.value(3).trimmed(), QString("Print Date 03/04/2026  09:05"));
    QCOMPARE(lines.value(4).trimmed(), QString("Page : 3 / 7"));
    QVERIFY(!lines.join(' ').contains("X1"));
    // Finds the first piece of text on page 3 that begins with the given words. If there is none
    // it returns an empty run, whose font and box then fail the checks below.
    auto run = [&doc](const QString& start) {
        for (const page::TextRun& r : doc->textRuns(3))
            if (r.text.trimmed().startsWith(start))
                return r;
        return page::TextRun{};
    };
    QVERIFY(run("Customer Transaction").font.bold);
    QVERIFY(qAbs(run("Customer Transaction").box.center().x() - page::kLetterWidth / 2) < 30);
    QCOMPARE(run("Print Date").font.size, 8.0);
    QCOMPARE(run("Print Date").box.left(), 360);
    // The right edge mirrors the left margin of 360. The further 1 is taken off because right() of
    // an integer rectangle is the last position inside it, not the one after.
    QCOMPARE(run("Page :").box.right(), page::kLetterWidth - 360 - 1);
    QCOMPARE(settings.marginTop, 360.0);
    QCOMPARE(settings.marginLeft, 360.0);
    QVERIFY(!settings.rowHeaders);
    QVERIFY(settings.colHeaders);
    QVERIFY(settings.useDataMax);
    // After printing, the grid on the form must still be in single selection, so that a row can be
    // chosen for a drill-down.
    QCOMPARE(child<grid::SpreadGrid>(form.get(), "fGrid")->mode(),
             grid::SpreadGrid::Mode::SingleSelect);
}

// The second option button switches the vendor's history to the view in fgrid2, and printing has
// to follow the view in use. The key is sent to the form here and to the number box in the
// customer test, so it must work from either.
void TestAccountLists::vendorPrintoutByDate() {
    m_fx->db().execute("INSERT INTO vendor (uid, uname, terms) VALUES ('V1', 'ACME', 'NT')");
    m_fx->db().execute(
        "INSERT INTO poinv (invno, custno, invdate, duedate, type, apinvflag, total, balance) "
        "VALUES ('R1', 'V1', '2026-01-05', '2026-02-04', 'INV', 0, 10, 10)");
    Dialogs::Script script;
    auto form = openForm<ap_frmvend>();
    form->showscreen("V1");
    child<QRadioButton>(form.get(), "Option1(1)")->setChecked(true);
    QString sheetOf;
    QStringList lines;
    script.onForm("fS_spreadpreview", [&](QDialog& d) {
        auto* sheet = static_cast<fS_spreadpreview&>(d).sourceSheet();
        // Compares addresses, which shows that the preview works on the sheet of the form's own
        // grid and not on a copy of it.
        sheetOf =
            sheet == &child<grid::SpreadGrid>(form.get(), "fgrid2")->sheet() ? "fgrid2" : "other";
        lines = grid::renderSheet(*sheet)->textLines(1);
        d.reject();
    });
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &f12);
    QCOMPARE(sheetOf, QString("fgrid2"));
    QCOMPARE(lines.value(0).trimmed(), QString("Vendor Transaction Detail"));
    QCOMPARE(lines.value(1).trimmed(), QString("Vendor No : V1   Name : ACME"));
    QVERIFY(lines.join(' ').contains("R1"));
}

// Both DocumentScreen and the test class carry Q_OBJECT in this source file, so the moc output is
// included after them.
QTEST_MAIN(TestAccountLists)
#include "tst_accountlists.moc"
