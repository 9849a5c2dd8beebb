#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "base/Clock.h"
#include "base/Connection.h"
#include "base/Money.h"
#include "common/DirectTable.h"
#include "desktop/Screens.h"
#include "desktop/ar/CustomerSearch.h"
#include "desktop/in/inv_BegInventory.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/so_frmso.h"
#include "desktop/sy/mm_frmUserList.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/docprint/InvoiceStyleRuns.h"
#include "tests/docprint/PrintFixture.h"
#include "ui/grid/SpreadGrid.h"
#include "ui/grid/WorkbookGrid.h"

// A new company's first sale without a workaround: the company made from the empty database by
// the chooser, its first user, then only what the screens ask for before a sale, each through
// its own form; an order with a term Term Code Setup numbered, its pick ticket and its invoice,
// printed in every invoice style.
class TestFirstSale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs the slots in the order they are declared, which is what puts the sale ahead of
    // the prints.
    void firstSaleThroughTheForms();
    void everyStylePrintsTheInvoice_data();
    void everyStylePrintsTheInvoice();

private:
    // The chooser makes the company, the bootstrap user adds the first user, an administrator.
    void makeCompany();
    // The administrator's session: the set-up screens, the order, its ticket and its invoice.
    void setUp(Dialogs::Script& script);
    // Relies on the codes setUp() has stored: customer C00001, term TM0001 and item IT00001 with
    // 100 in stock.
    void sell(Dialogs::Script& script);
    bool start(Dialogs::Script& script, const QString& userId, const QString& password);
    // The screen as a menu command opens it, active as the user finds it.
    template <class Form = QWidget>
    Form* open(const char* name) {
        // Null comes back when the screen does not open, and also when it opens but is not a Form,
        // because of the cast at the end. Callers check the pointer before using it.
        QWidget* screen = desk::showScreen(QString::fromLatin1(name), m_fx->window.get());
        if (!screen)
            return nullptr;
        screen->activateWindow();
        // A window that does not become active gives a warning and no failure, so a later step
        // that depends on the focus may be the one that fails.
        if (!QTest::qWaitForWindowActive(screen))
            qWarning("%s not active", name);
        return qobject_cast<Form*>(screen);
    }
    // Reads the company file by its path, so a check sees what was stored and not what a form
    // shows. It can be used once makeCompany() has set the path.
    Recordset stored(const QString& sql, const QVariantList& params = {}) {
        return Connection::sqliteFile(m_dbPath)->query(sql, params);
    }

    // Outlives both sessions: between them the window is closed and reset, while the fixture
    // itself stays for the print slot.
    std::unique_ptr<DesktopFixture> m_fx;
    QString m_dbPath;
    // What the sale made, for the print.
    QString m_invoice;
    // Filled by sell() from the stored invoice, 39.75 and 2.25, and compared with the printed
    // amounts.
    Money m_total, m_tax;
};

namespace {

const QString kCompany = QStringLiteral("Bayside Wholesale Ltd");
const QString kBank = QStringLiteral("First Harbor Bank");

// The user picks entry i of a row's list in a column of a default bank grid.
void pick(grid::SpreadGrid* g, int col, int row, int i) {
    // The index is set before the signal goes out, so whatever the form has connected to it finds
    // the new choice already in the cell.
    g->sheet().setComboIndex(col, row, i);
    emit g->comboSelChange(col, row);
}

// Every pay type of a default bank screen picked to the bank, then Save.
void everyPayTypeTo(QWidget* form, const QString& bank) {
    // Column 1 names the pay type, column 2 lists the bank numbers and column 3 shows the name of
    // the chosen bank. A failing check returns from this helper alone; Save is then not clicked,
    // and the caller's comparison of messages fails too.
    auto* g = child<grid::SpreadGrid>(form, "fGrid");
    QVERIFY(g && g->maxRows() > 0);
    for (int r = 1; r <= g->maxRows(); ++r) {
        // indexOf gives -1 for a bank that is not listed, and entry 0 is not accepted either, so
        // the bank has to stand at 1 or later.
        const int at = int(g->sheet().comboItems(2, r).indexOf(bank));
        QVERIFY2(at > 0, qPrintable(g->getText(1, r)));
        pick(g, 2, r, at);
        QCOMPARE(g->getText(2, r), bank);
        QCOMPARE(g->getText(3, r), kBank);
    }
    click(form, "btnSave");
}

// A beginning inventory cell typed as the user types it: entered, then left for the next.
void type(grid::SpreadGrid& g, int col, int row, const QString& text) {
    g.setActiveCell(col, row);
    g.setText(col, row, text);
    // The active cell has to change for the entry to count as left: from column 6 it moves to 7,
    // from any other column to 6, on the same row.
    g.setActiveCell(col == 6 ? 7 : 6, row);
}

// The amounts printed for a label (a pattern, any case): after it on its line, past a colon
// and a dollar sign, or alone on the next text line as the page layouts give their texts.
QList<Money> amountsAfter(const QString& printed, const QString& label) {
    // The whole line has to fit: label, optional colon and dollar sign, optional amount with two
    // decimals. "Total: $39.75" gives 39.75, while "Subtotal 37.50" does not match the label
    // "total", as the label must begin the line. The label sits in a group that does not capture,
    // so alternatives in it stay together and capture 1 is the amount; a label passed in must not
    // bring capturing groups of its own.
    const QRegularExpression labelled(
        QStringLiteral(R"(^\s*(?:%1)\s*:?\s*(?:\$\s*)?([-\d,]*\.\d\d)?[^\w.]*$)").arg(label),
        QRegularExpression::CaseInsensitiveOption);
    // Does not depend on the label, so it is built once, unlike the pattern above.
    static const QRegularExpression alone(
        QStringLiteral(R"(^\s*(?:\$\s*)?([-\d,]*\.\d\d)[^\w.]*$)"));
    const QStringList lines = printed.split(u'\n');
    QList<Money> out;
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = labelled.match(lines.at(i));
        if (!m.hasMatch())
            continue;
        QString amount = m.captured(1);
        // A label with no amount on its line takes it from the next one: "Tax" followed by "$2.25"
        // gives 2.25. If the next line is something else, or there is none, the amount stays empty
        // and the label adds nothing to the list.
        if (amount.isEmpty() && i + 1 < lines.size())
            amount = alone.match(lines.at(i + 1)).captured(1);
        if (!amount.isEmpty())
            out << Money::fromDouble(amount.remove(u',').toDouble());
    }
    return out;
}

}  // namespace

void TestFirstSale::initTestCase() {
    // A skip in initTestCase keeps the other test functions from running, as does a failure of the
    // check below.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
    QVERIFY(!qEnvironmentVariableIsEmpty("LEDGER_STAGE_DIR"));
}

void TestFirstSale::cleanupTestCase() {
    // Released here and not at the end of the sale, because the print slot still asks the fixture
    // for its configuration path.
    m_fx.reset();
}

bool TestFirstSale::start(Dialogs::Script& script, const QString& userId, const QString& password) {
    // Both answers are registered before the application starts, since the login form comes up
    // while start() is running.
    script.acknowledgeOkBoxes();
    script.onForm(QStringLiteral("password"), typeLogin(userId, password));
    return m_fx->start();
}

void TestFirstSale::makeCompany() {
    m_fx = std::make_unique<DesktopFixture>();
    const QString company = m_fx->folder() + QStringLiteral("/bayside");
    // Just the folder is made here; the database file in it is left to the chooser's New button.
    QVERIFY(QDir().mkpath(company));
    m_dbPath = company + QStringLiteral("/tovandata.tdb");
    Dialogs::Script script;
    // The chooser's click on New leads to a file question, which the next line answers with the
    // path of the company to make.
    script.onForm(QStringLiteral("mm_frmSelectDB"), [](QDialog& d) { click(&d, "btnNew"); });
    script.answerFile(m_dbPath);
    QVERIFY(start(script, {}, {}));
    // The file has no users yet, so the session runs as SETUP and the one message asks for users
    // to be added.
    QCOMPARE(desk::gUserId, QStringLiteral("SETUP"));
    QCOMPARE(script.messages(),
             QStringList{QStringLiteral("Please add users in User Setup Menu in Company Module.")});
    auto* users = open<mm_frmUserList>("mm_frmUserList");
    QVERIFY(users);
    click(users, "btnAdd");
    setText(users, "txtUname", QStringLiteral("Ann Boss"));
    auto* password = child<QLineEdit>(users, "txtPassword");
    // Typed key by key in small letters, while the next session logs in with capitals, so the two
    // spellings have to pass as the same password.
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("bosspw"));
    click(users, "btnSave");
    QCOMPARE(text(users, "txtUid"), QStringLiteral("U00001"));
    // The log has not been cleared since the start: the request to add users is the first message,
    // the notice about the first user the second.
    QCOMPARE(script.messages().size(), 2);
    QVERIFY(script.messages().last().startsWith(
        QStringLiteral("User ID : 'U00001' is the first user of this company")));
    // Ends the SETUP session, so that the next start() can log in as the user just made.
    m_fx->window->close();
    m_fx->window.reset();
}

// The order of the steps matters: the bank exists before the pay types are pointed at it, the term
// and salesperson before the customer that names them, the item before its beginning inventory.
// The message log adds up, so a step that leaves a message clears it, and the next comparison sees
// its own messages alone.
void TestFirstSale::setUp(Dialogs::Script& script) {
    // The company header the documents print.
    QWidget* info = open("mm_CompanyInfo");
    QVERIFY(info);
    setText(info, "txtCompanyName", kCompany);
    setText(info, "txtAddress1", QStringLiteral("40 Pier Road"));
    setText(info, "txtAddress2", QStringLiteral("Halifax, NS B3H 1A1"));
    setText(info, "txtTel", QStringLiteral("902-555-0140"));
    click(info, "btnSave");
    QCOMPARE(script.messages(),
             QStringList{QStringLiteral("Company Information saved successfully.")});
    info->close();
    script.clearLog();

    // Banking > 4. Bank Setup: the bank account, numbered as the company's numbers come.
    auto* bank = open<MasterForm>("gl_frmBank");
    QVERIFY(bank);
    click(bank, "btnAdd");
    // A new record shows this placeholder until Save gives it its number, which is why the number
    // is read from the form after the save.
    QCOMPARE(text(bank, "txtUid"), QString::fromLatin1(MasterForm::kAutoNo));
    setText(bank, "txtUname", kBank);
    click(bank, "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(bank->mode(), int(MasterForm::View));
    const QString bankNo = text(bank, "txtUid");
    QCOMPARE(bankNo, QStringLiteral("GL00001"));
    bank->close();

    // The bank each pay type deposits into, and the one vendors are paid from.
    QWidget* deposits = open("ba_frmDefaultDeposit");
    QVERIFY(deposits);
    everyPayTypeTo(deposits, bankNo);
    QCOMPARE(script.messages(),
             QStringList{QStringLiteral("Bank Deposit Default saved successfully!")});
    deposits->close();
    script.clearLog();
    QWidget* payments = open("ap_frmDefaultDeposit");
    QVERIFY(payments);
    everyPayTypeTo(payments, bankNo);
    QCOMPARE(script.messages(), QStringList{QStringLiteral("Default Bank saved successfully!")});
    payments->close();
    script.clearLog();
    // The stored rows are checked as well as the grid: a count of zero means that no row names a
    // bank other than this one.
    QCOMPARE(
        stored("SELECT COUNT(*) AS n FROM bankdepositdefault WHERE uid <> ?", {bankNo}).toInt(u"n"),
        0);
    QCOMPARE(
        stored("SELECT COUNT(*) AS n FROM apcheckdefault WHERE uid <> ?", {bankNo}).toInt(u"n"), 0);

    // Sales Orders > Salesperson Setup.
    auto* rep = open<MasterForm>("ar_frmSalesRep");
    QVERIFY(rep);
    click(rep, "btnAdd");
    QCOMPARE(text(rep, "txtUid"), QString::fromLatin1(MasterForm::kAutoNo));
    setText(rep, "txtUname", QStringLiteral("Sam Seller"));
    click(rep, "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(rep, "txtUid"), QStringLiteral("SP00001"));
    rep->close();

    // Term Code Setup: a term numbered by the shipped number method.
    auto* term = open<MasterForm>("ar_frmTermCode");
    QVERIFY(term);
    click(term, "btnAdd");
    QCOMPARE(text(term, "txtUid"), QString::fromLatin1(MasterForm::kAutoNo));
    setText(term, "txtUname", QStringLiteral("Net 30"));
    setText(term, "txtDueDays", QStringLiteral("30"));
    click(term, "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(term->mode(), int(MasterForm::View));
    QCOMPARE(text(term, "txtUid"), QStringLiteral("TM0001"));
    term->close();

    // The customer with its term, salesperson and tax rate.
    auto* customer = open<MasterForm>("ar_frmcust");
    QVERIFY(customer);
    click(customer, "btnAdd");
    QCOMPARE(text(customer, "txtUid"), QString::fromLatin1(MasterForm::kAutoNo));
    setText(customer, "txtUname", QStringLiteral("Harbourfront Hardware"));
    setText(customer, "txtBillToAddress1", QStringLiteral("7 Water Street"));
    setText(customer, "txtBillToCity", QStringLiteral("Dartmouth"));
    // Typed in small letters on purpose: the field turns the code into capitals and shows the name
    // of the term beside it.
    setText(customer, "txtTerms", QStringLiteral("tm0001"));
    QCOMPARE(text(customer, "txtTerms"), QStringLiteral("TM0001"));
    QCOMPARE(child<QLabel>(customer, "lblTermsName")->text(), QStringLiteral("Net 30"));
    setText(customer, "txtSalesRep", QStringLiteral("SP00001"));
    QCOMPARE(child<QLabel>(customer, "lblSalesRepName")->text(), QStringLiteral("Sam Seller"));
    // The rate is a percentage: it is stored as 6.0, not as 0.06.
    setText(customer, "txtTaxRate", QStringLiteral("6"));
    click(customer, "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(customer->mode(), int(MasterForm::View));
    QCOMPARE(text(customer, "txtUid"), QStringLiteral("C00001"));
    customer->close();
    // No condition is needed, as the new company has this one customer.
    const Recordset cust = stored("SELECT terms, salesperson, taxrate FROM customer");
    QCOMPARE(cust.text(u"terms"), QStringLiteral("TM0001"));
    QCOMPARE(cust.text(u"salesperson"), QStringLiteral("SP00001"));
    QCOMPARE(cust.toDouble(u"taxrate"), 6.0);

    // The item, taxable, and its stock as the beginning inventory.
    auto* item = open<MasterForm>("inv_frmitem");
    QVERIFY(item);
    click(item, "btnAdd");
    // Unlike the records above, the item has its number as soon as Add is clicked, before it is
    // saved.
    const QString itemNo = text(item, "txtUid");
    QCOMPARE(itemNo, QStringLiteral("IT00001"));
    setText(item, "txtUname", QStringLiteral("Brass Hinge"));
    setText(item, "txtPrice", QStringLiteral("12.50"));
    setText(item, "txtCost", QStringLiteral("5"));
    setText(item, "txtTaxable", QStringLiteral("Y"));
    click(item, "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(item->mode(), int(MasterForm::View));
    item->close();

    auto* beginning = open<inv_BegInventory>("inv_BegInventory");
    QVERIFY(beginning);
    // Waits for the grid to fill, and expects the single item of the company in it.
    QTRY_COMPARE(beginning->grid()->maxRows(), 1);
    QCOMPARE(beginning->grid()->getText(1, 1), itemNo);
    // Column 6 takes the quantity that ends up as the item's stock of 100; column 7 gets 5, the
    // same figure as the item's cost.
    type(*beginning->grid(), 6, 1, QStringLiteral("100"));
    type(*beginning->grid(), 7, 1, QStringLiteral("5"));
    click(beginning, "btnOK");
    QCOMPARE(script.messages(),
             QStringList{QStringLiteral("Beginning Inventory updated successfully!")});
    beginning->close();
    script.clearLog();
    QCOMPARE(stored("SELECT stock FROM item WHERE uid = ?", {itemNo}).toDouble(u"stock"), 100.0);
}

void TestFirstSale::sell(Dialogs::Script& script) {
    // The first order: the customer's term and tax rate come with it.
    auto* order = open<so_frmso>("so_frmso");
    QVERIFY(order);
    // A new order asks for its customer first: found by the first letters of its name.
    QString searched;
    // The search form comes up inside the click on Add, so its handler is registered first. The
    // number it finds is carried out in a local and compared after the click, because a failing
    // QCOMPARE inside the handler would return from the handler alone.
    script.onForm(QStringLiteral("ar_frmCustSearch"), [&](QDialog& d) {
        auto& search = static_cast<CustomerSearchPopup&>(d);
        search.Option1_Click(0);
        child<QLineEdit>(&search, "Text1")->setText(QStringLiteral("harbour"));
        search.search();
        auto* found = child<grid::SpreadGrid>(&search, "fGrid");
        searched = found->getText(1, 1);
        found->setActiveCell(1, 1);
        search.madeselect();
    });
    click(order, "btnAdd");
    QCOMPARE(order->mode(), int(MasterForm::Add));
    QCOMPARE(searched, QStringLiteral("C00001"));
    QCOMPARE(text(order, "txtCustNo"), QStringLiteral("C00001"));
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(order, "txtCustName"), QStringLiteral("Harbourfront Hardware"));
    QCOMPARE(text(order, "txtTerms"), QStringLiteral("TM0001"));
    QCOMPARE(text(order, "totTaxRate"), QStringLiteral("6.00"));
    child<QTabWidget>(order, "bkTab")->setCurrentIndex(1);
    child<QLineEdit>(order, "txtItemNo")->setText(QStringLiteral("IT00001"));
    // Setting the text of a QLineEdit does not move the focus, so the steps a user would set off
    // by leaving the fields are called here in their order: look up the item, take the quantity,
    // accept the line.
    order->itemEntry().lookUpLineItem();
    child<QLineEdit>(order, "txtOrder")->setText(QStringLiteral("3"));
    order->itemEntry().txtOrder_LostFocus();
    order->lineEntry().btnOK_Click();
    child<QTabWidget>(order, "bkTab")->setCurrentIndex(2);
    QCOMPARE(script.messages(), QStringList());
    click(order, "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(order->mode(), int(MasterForm::View));
    const QString orderNo = text(order, "txtTransnum");
    QCOMPARE(orderNo, QStringLiteral("SO000001"));
    order->close();
    const Recordset so = stored("SELECT * FROM so WHERE invno = ?", {orderNo});
    QVERIFY(!so.eof());
    QCOMPARE(so.text(u"terms"), QStringLiteral("TM0001"));
    // 3 at 12.50, taxed at 6 %.
    QCOMPARE(so.value(u"amount").value<Money>(), Money::fromCents(3750));
    QCOMPARE(so.value(u"tax").value<Money>(), Money::fromCents(225));

    // The picking list worksheet: every item of the open orders, the tickets generated.
    auto* picking = open("so_pTicket");
    QVERIFY(picking);
    click(picking, "Command2");
    QCOMPARE(child<grid::WorkbookGrid>(picking, "wb")->textRC(1, 2), QStringLiteral("IT00001"));
    // The answer is queued before the click that asks; the check of pending() afterwards shows
    // that it was used up.
    script.answer(MsgAnswer::Yes);
    click(picking, "btnprint");
    QCOMPARE(script.messages(), QStringList{QStringLiteral("Save all transactions ?")});
    QCOMPARE(script.pending(), 0);
    picking->close();
    script.clearLog();
    const Recordset ticket = stored("SELECT * FROM sopick");
    QCOMPARE(ticket.recordCount(), 1);
    const QString ticketNo = ticket.text(u"invno");
    QCOMPARE(ticketNo, QStringLiteral("PT000001"));
    QCOMPARE(ticket.text(u"srcsono"), orderNo);
    QCOMPARE(ticket.text(u"terms"), QStringLiteral("TM0001"));

    // Pick Ticket Invoicing: every open ticket invoiced on today's date.
    QWidget* invoicing = open("so_pTicketInv");
    QVERIFY(invoicing);
    click(invoicing, "btnProceed");
    QCOMPARE(script.messages(), QStringList());
    invoicing->close();
    // The invoice is found through the ticket it came from, which links order SO000001, ticket
    // PT000001 and invoice INV000001.
    const Recordset invoice = stored("SELECT * FROM soinv WHERE srcpickno = ?", {ticketNo});
    QCOMPARE(invoice.recordCount(), 1);
    m_invoice = invoice.text(u"invno");
    QCOMPARE(m_invoice, QStringLiteral("INV000001"));
    QCOMPARE(invoice.text(u"terms"), QStringLiteral("TM0001"));
    // Today plus the 30 due days entered for the term, so the term has to reach the invoice with
    // its days and not just its code.
    QCOMPARE(invoice.date(u"duedate"), Clock::today().addDays(30));
    m_tax = invoice.value(u"tax").value<Money>();
    m_total = invoice.value(u"total").value<Money>();
    QCOMPARE(m_tax, Money::fromCents(225));
    // 37.50 for the goods and 2.25 tax make 39.75. Nothing is paid yet, so the balance below
    // equals the total.
    QCOMPARE(m_total, Money::fromCents(3975));
    QCOMPARE(invoice.value(u"balance").value<Money>(), m_total);
    // The three shipped leave the stock; nothing is left on order.
    const Recordset item = stored("SELECT stock, onso FROM item WHERE uid = 'IT00001'");
    // 100 from the beginning inventory less the 3 sold.
    QCOMPARE(item.toDouble(u"stock"), 97.0);
    QCOMPARE(item.toDouble(u"onso"), 0.0);
}

void TestFirstSale::firstSaleThroughTheForms() {
    makeCompany();
    // A failing check inside makeCompany() returns from that method alone, so the test has to ask
    // whether it failed before it goes on. The same holds after setUp().
    if (QTest::currentTestFailed())
        return;
    // A fresh script starts with an empty log and without the first session's handlers. The
    // company now has a user, so this start brings no message.
    Dialogs::Script script;
    QVERIFY(start(script, QStringLiteral("U00001"), QStringLiteral("BOSSPW")));
    QCOMPARE(script.messages(), QStringList());
    setUp(script);
    if (QTest::currentTestFailed())
        return;
    sell(script);
    m_fx->window->close();
    m_fx->window.reset();
}

void TestFirstSale::everyStylePrintsTheInvoice_data() {
    QTest::addColumn<QString>("style");
    for (const QString& code : invoicestyles::codes())
        QTest::newRow(qPrintable(code)) << code;
}

void TestFirstSale::everyStylePrintsTheInvoice() {
    QFETCH(QString, style);
    // Empty when the sale failed before its invoice, or when this slot is run by itself.
    if (m_invoice.isEmpty())
        QSKIP("the sale made no invoice");
    // Two lookups: the style code gives the name of a layout, and the name gives the function that
    // prints it. The name is checked first, because value() on a missing key would hand back a
    // default-made entry.
    const QString layout = invoicestyles::layoutOf(style);
    const QHash<QString, invoicestyles::Layout> known = invoicestyles::layouts();
    QVERIFY2(known.contains(layout), qPrintable(layout));

    DirectTable db(Connection::forDataSource(m_dbPath));
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // The range begins and ends with the same number, so a single invoice is printed.
    PrintWindow w = PrintFixture::range(m_invoice, m_invoice);
    if (invoicestyles::printsText(layout))
        w.printer = QStringLiteral("Text Q");
    // Page layouts draw into this sink and text layouts write to the raw one. Both are read into
    // one string below, so the checks need not know which kind the style is.
    page::RecordingPrintSink sink;
    invoicestyles::KeptRawSink raw;
    FakePreview preview;
    const LayoutContext ctx{w,       CompanyHeader::read(db),    db, m_fx->configPath(), &sink,
                            preview, [] { return Clock::now(); }};
    QCOMPARE(ctx.company.name, kCompany);
    known.value(layout)(ctx, raw);
    QCOMPARE(script.messages(), QStringList());

    QString printed = raw.texts;
    // Pages count from 1. Each one ends with a line break, so its last line does not run into the
    // next page and amountsAfter() can split the text into lines.
    for (const auto& job : sink.jobs())
        for (int n = 1; n <= job.document.pageCount(); ++n)
            printed += job.document.textLines(n).join(u'\n') + u'\n';
    QVERIFY2(printed.contains(m_invoice), qPrintable(printed));
    // A layout may print the code of the term or its name; either will do.
    QVERIFY2(
        printed.contains(QStringLiteral("TM0001")) || printed.contains(QStringLiteral("Net 30")),
        qPrintable(printed));
    // At least one total has to be found, and each one found has to be the invoice's, so a layout
    // that prints it twice is checked twice.
    const QList<Money> totals = amountsAfter(printed, QStringLiteral(R"((?:invoice\s+)?total)"));
    QVERIFY2(!totals.isEmpty(), qPrintable(printed));
    for (const Money& t : totals)
        QCOMPARE(t, m_total);
    const QList<Money> taxes = amountsAfter(printed, QStringLiteral("tax"));
    QVERIFY2(!taxes.isEmpty(), qPrintable(printed));
    for (const Money& t : taxes)
        QCOMPARE(t, m_tax);
    // Setting this variable writes the collected text to the test output, for reading a layout by
    // eye.
    if (qEnvironmentVariableIsSet("FIRSTSALE_DUMP"))
        qInfo().noquote() << printed;
}

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included at its end.
QTEST_MAIN(TestFirstSale)
#include "tst_firstsale.moc"
