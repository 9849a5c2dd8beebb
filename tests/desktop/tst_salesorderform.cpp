/*
 * Drives the sales order form as a user would, against order rows written straight into a fixture
 * database, and compares the texts, enabled states and focus it ends up with. A typical test
 * stores its rows, creates a dialog script, opens the form, queues the answer to a coming message
 * and only then clicks. The rows have to be in place before the form reads them, and the answer
 * before the call that raises the message. Locals are destroyed in reverse order, so the form goes
 * before the script, and both go before cleanup releases the fixture.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "base/IniFile.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DocumentFormDescriptor.h"
#include "desktop/Options.h"
#include "desktop/ar/ar_frmcustInquiry.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/so_frmso.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/LineGridDesign.h"
#include "tests/support/Refusals.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

// The sales order entry: the state, header, lines and figures of a shown order, new orders
// and edits, browsing, the order lists, and what the form reads when it opens.
class TestSalesOrderForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test runs the slots in the order declared here and pairs each one ending in _data with
    // its namesake, which is then called once per row with init and cleanup around every call.
    void states_data();
    void states();
    void stateHeaderComesBack();
    void headerShown();
    void totals_data();
    void totals();
    void lineCells();
    void notFound();
    void prepaymentShownOnlyWhenTaken_data();
    void prepaymentShownOnlyWhenTaken();
    void clearingKeepsTheOrderStatus();
    void newOrderDefaults_data();
    void newOrderDefaults();
    void newOrderSelectsTheCustomerFirst_data();
    void newOrderSelectsTheCustomerFirst();
    void editLastLineNumber_data();
    void editLastLineNumber();
    void editKeepsABackOrder_data();
    void editKeepsABackOrder();
    void editRefusedByState_data();
    void editRefusedByState();
    void numberBoxNearList();
    void browsing_data();
    void browsing();
    void browseKeyChooser_data();
    void browseKeyChooser();
    void openOrderList();
    void orderHistory();
    void loadReadsTheLineEntrySetup();
    void loadWithoutSetupRows();
    void invoiceNumberStylesAtStartUp();
    void sideMenuEntries();
    void inquiryKeyHandsTheCustomerOn();
    void registeredScreen();
    void captionsFitAndNothingOverlaps();
    void render();

private:
    void addOrder(const QString& invno, const QString& custno = "C1", const QString& name = "Acme",
                  int payflag = 0, int ordtype = 0, const QString& invdate = "2026-03-02") {
        // Just these columns are filled, so a test that needs a prepayment, a rep or an address
        // updates the row afterwards or writes its own insert, as headerShown does. The defaults
        // describe an open sales order: payflag 0 and ordtype 0.
        m_fx->db().execute(
            "INSERT INTO so (invno, custno, badressname, payflag, ordtype, invdate) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {invno, custno, name, payflag, ordtype, invdate});
    }
    // One stored line: kind, ordered, shipped, back-ordered, unit price, extended, taxable,
    // subject to commission, factor (Null when empty).
    void addLine(const QString& invno, int counter, const QStringList& v) {
        // The key is the order number followed by the counter padded to four digits, so counter 2
        // of SO000001 becomes SO0000010002. Padding does not cut, so counter 10000 keeps its five
        // digits, which editLastLineNumber relies on.
        const QString autonum = invno + QString::number(counter).rightJustified(4, '0');
        // An empty text is stored as NULL and not as 0, which lets a row describe a figure that is
        // missing; the factor case in totals_data depends on it.
        auto num = [](const QString& s) {
            return s.isEmpty() ? QVariant() : QVariant(s.toDouble());
        };
        // v must hold nine entries, since they are read by index. Entries 6 and 7 are bound as the
        // texts they are, while the figures go through num. The counter doubles as the line number
        // and as the tail of the item number.
        m_fx->db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, itemno, itype, qord, qshp, qbord, "
            "unit, "
            "extended, applytax, commission, actualqty) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)",
            {autonum, invno, counter, "IT" + QString::number(counter), v[0], num(v[1]), num(v[2]),
             num(v[3]), num(v[4]), num(v[5]), v[6], v[7], num(v[8])});
    }
    std::unique_ptr<so_frmso> open() { return openForm<so_frmso>(); }
    // Cells of this grid are addressed column first, then row, and row 0 holds the headings:
    // getText(8, 0) is the heading of column 8.
    static grid::SpreadGrid* lineGrid(QWidget* form) {
        return child<grid::SpreadGrid>(form, "fGrid");
    }
    // Shown with its page: not hidden by the form (the page itself may lie behind another).
    static bool isShown(QWidget* form, const char* name) {
        return !child<QWidget>(form, name)->isHidden();
    }
    // Pages are counted from 1 here, while the tab widget's index counts from 0: page 3 is index
    // 2.
    static void toPage(QWidget* form, int page) {
        child<QTabWidget>(form, "bkTab")->setCurrentIndex(page - 1);
    }
    // Built anew by init and released by cleanup around every row, so the tests can reuse numbers
    // such as SO000001 without meeting each other's orders.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestSalesOrderForm::initTestCase() {
    // A skip in initTestCase passes over the whole class, so on a server database none of the
    // tests below run.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestSalesOrderForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // Order numbers start out with method 1; a test that cares about the method, such as
    // newOrderDefaults with 0, calls numbering again before it opens the form.
    m_fx->numbering("no_salesorder", 1, "SO", 6, 1);
    // These are globals and outlive a test. A picked customer travels through gDialogText, so a
    // pick left by one test could otherwise be taken for the answer of a later one.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestSalesOrderForm::cleanup() {
    m_fx.reset();
}

// --- showing ----------------------------------------------------------------------------------

void TestSalesOrderForm::states_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("column8");
    QTest::newRow("open sales order") << 0 << 0 << "NEW ORDER"
                                      << "Bk Ord";
    QTest::newRow("open back order") << 2 << 1 << "BACK ORDER"
                                     << "Bk Ord";
    QTest::newRow("cancelled") << 4 << 1 << "< CANCELED >"
                               << "Cancel";
    QTest::newRow("completed") << 3 << 0 << "< COMPLETED >"
                               << "Bk Ord";
    // Among these rows payflag 4 alone turns the heading of column 8 into Cancel. A 5 lies above
    // it and reads as completed like 3, so the cancelled state is an exact match and not
    // everything from 4 up.
    QTest::newRow("above cancelled") << 5 << 0 << "< COMPLETED >"
                                     << "Bk Ord";
}

void TestSalesOrderForm::states() {
    QFETCH(int, payflag);
    QFETCH(int, ordtype);
    QFETCH(QString, status);
    QFETCH(QString, column8);
    addOrder("SO000001", "C1", "Acme", payflag, ordtype);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), status);
    QCOMPARE(lineGrid(form.get())->getText(8, 0), column8);
    // Mode 0 is viewing; btnAdd takes the form to 1 and btnEdit to 2. The three buttons are
    // enabled even for a completed or cancelled order, because the refusal comes on the click, as
    // editRefusedByState shows.
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    for (const char* b : {"btnEdit", "btnDelete", "btnCancelOrder"})
        QVERIFY2(child<QPushButton>(form.get(), b)->isEnabled(), b);
}

// One form shows a cancelled order, an open one, the cancelled one again and then a completed one.
// The heading of column 8 has to be put back by each later order; states opens a new form per row
// and would not notice a heading left over.
void TestSalesOrderForm::stateHeaderComesBack() {
    addOrder("SO000001", "C1", "Acme", 4);
    addOrder("SO000002", "C1", "Acme", 0);
    addOrder("SO000003", "C1", "Acme", 3);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    QCOMPARE(lineGrid(form.get())->getText(8, 0), QString("Cancel"));
    form->showscreen("SO000002");
    QCOMPARE(lineGrid(form.get())->getText(8, 0), QString("Bk Ord"));
    form->showscreen("SO000001");
    form->showscreen("SO000003");
    QCOMPARE(lineGrid(form.get())->getText(8, 0), QString("Bk Ord"));
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("< COMPLETED >"));
}

void TestSalesOrderForm::headerShown() {
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('R1', 'Rita Rep')");
    // dcamtentered is NULL and salesman2 is filled to exercise the two flags: the NULL reads as N
    // in totDcAmtEntered, and the second rep goes with a Y in txtSplitComm. Only R1 has an
    // employee row, which is where the name beside the rep comes from.
    m_fx->db().execute(
        "INSERT INTO so (invno, custno, badressname, baddress1, bcity, bstate, bzip, sadressname, "
        "saddress1, scity, memo, invdate, orddate, canceldate, terms, salesman, shipvia, ordtype, "
        "ordstatus, housefactor, custpo, ordtyperef, ordstatusref, deptcode, fob, remark, amount, "
        "dc, dcamtentered, tdcpercent, taxrate, tax, commission, total, salesman2, commrate1, "
        "commrate2) VALUES ('SO000007', 'C1', 'Acme', '1 Main St', 'Dover', 'DE', '19901', "
        "'Warehouse', '9 Dock Rd', 'Camden', 'call first', '2026-03-02', '2026-03-09', "
        "'2026-04-02', 'N30', 'R1', 'UPS', 0, 2, 'F', 'PO-5', 'WHOLE', 'CR1', 'D1', 'Origin', "
        "'line one\r\nline two', 1234.5, 10, NULL, 2.5, 8.25, 101.01, 3, 1325.51, 'R2', 60, 40)");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000007");
    const QList<QPair<const char*, QString>> boxes = {{"txtTransnum", "SO000007"},
                                                      {"txtCustNo", "C1"},
                                                      {"txtCustName", "Acme"},
                                                      {"txtBillToAddress1", "1 Main St"},
                                                      {"txtBillToCity", "Dover"},
                                                      {"txtBillToZip", "19901"},
                                                      {"txtShipToAddress1", "9 Dock Rd"},
                                                      {"txtShipToCity", "Camden"},
                                                      {"txtMemo", "call first"},
                                                      {"meinvdate(0)", "03/02/2026"},
                                                      {"meinvdate(1)", "03/09/2026"},
                                                      {"meinvdate(2)", "04/02/2026"},
                                                      {"txtTerms", "N30"},
                                                      {"txtSalesRep", "R1"},
                                                      {"txtShipVia", "UPS"},
                                                      {"txtCustPO", "PO-5"},
                                                      {"txtTypeRef", "WHOLE"},
                                                      {"txtCreditRef", "CR1"},
                                                      {"txtDept", "D1"},
                                                      {"txtFob", "Origin"},
                                                      {"totSalesAmt", "1,234.50"},
                                                      {"totDcAmt", "10.00"},
                                                      {"totDcAmtCopy", "10.00"},
                                                      {"totDcAmtEntered", "N"},
                                                      {"totDcRate", "2.50"},
                                                      {"totTaxRate", "8.25"},
                                                      {"totTaxAmt", "101.01"},
                                                      {"totTaxAmtCopy", "101.01"},
                                                      {"totCommRate", "3.00"},
                                                      {"totTotAmt", "1,325.51"},
                                                      {"txtSplitComm", "Y"}};
    // The failure text carries the box's name and what it holds, since inside a loop the failing
    // line alone would not tell which box differed.
    for (const auto& [name, value] : boxes)
        QVERIFY2(text(form.get(), name) == value,
                 qPrintable(QString("%1: %2").arg(name, text(form.get(), name))));
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->currentText(), QString("Warehouse"));
    QCOMPARE(child<QComboBox>(form.get(), "cmbOrderType")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(form.get(), "cmbOrderStatus")->currentIndex(), 2);
    QCOMPARE(child<QComboBox>(form.get(), "cmbHF")->currentText(), QString("F"));
    QCOMPARE(child<QLabel>(form.get(), "lblSalesRepName")->text(), QString("Rita Rep"));
    // The first rep always, the others while named.
    QCOMPARE(child<QLabel>(form.get(), "lblspSplit")->text(), QString("R1\t60.00\tR2\t40.00\t"));
    QCOMPARE(form->remarkText(), QString("line one\r\nline two"));
    // The remark box takes what its column holds, a line break counting as CR LF.
    auto* remark = child<QPlainTextEdit>(form.get(), "txtRemark");
    // After abc the text counts 250 + 2 + 3 = 255 characters, the line break taking two, and is
    // still accepted. The d would make it 256 and is dropped, so the text stays as it was.
    // setPlainText leaves the cursor at the start, hence the move to the end before inserting.
    remark->setPlainText(QString(250, 'x'));
    remark->moveCursor(QTextCursor::End);
    remark->insertPlainText("\nabc");
    QCOMPARE(form->remarkText(), QString(250, 'x') + "\r\nabc");
    remark->insertPlainText("d");
    QCOMPARE(form->remarkText(), QString(250, 'x') + "\r\nabc");
    // The price group is the content of ordtyperef, the same text that txtTypeRef shows.
    QCOMPARE(form->priceGroup(), QString("WHOLE"));
}

void TestSalesOrderForm::totals_data() {
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<QList<QStringList>>("lines");
    QTest::addColumn<QStringList>("figures");  // order, shipped, remained, tax, comm, qty
    QTest::addColumn<QStringList>("messages");
    // kind, ordered, shipped, back-ordered, unit, extended, taxable, commission, factor
    const QList<QStringList> two = {{"nm", "10", "4", "6", "2.5", "15", "1", "0", "1"},
                                    {"m", "5", "0", "5", "1", "5", "0", "1", "2"}};
    // The order value is 10 x 2.5 + 5 x 1 = 30 and the shipped value 4 x 2.5 = 10. A back order
    // remains by 6 x 2.5 + 5 x 1 = 20, and its quantity is 6 x 1 + 5 x 2 = 16, the factor
    // multiplying what is back-ordered.
    QTest::newRow("back order remains by its back-ordered quantity")
        << 1 << two << QStringList{"30.00", "10.00", "20.00", "15.00", "5.00", "16"}
        << QStringList{};
    // With ordtype 0 the same lines remain at their ordered value of 30, although 10 is shipped,
    // and the quantity is 10 x 1 + 5 x 2 = 20. The 15 and 5 for tax and commission are the
    // extended amounts of the flagged lines, whichever the order type.
    QTest::newRow("sales order remains its whole value")
        << 0 << two << QStringList{"30.00", "10.00", "30.00", "15.00", "5.00", "20"}
        << QStringList{};
    // The 9s in the first three lines would swell the figures if one of them counted. Just mp is
    // left: 2 x 3 = 6 ordered, 1 x 3 = 3 shipped, the extended 6 for both tax and commission, and
    // a quantity of 2.
    QTest::newRow("headings and type 6 items count nowhere")
        << 0
        << QList<QStringList>{{"mh", "9", "9", "9", "9", "9", "1", "1", "1"},
                              {"ph", "9", "9", "9", "9", "9", "1", "1", "1"},
                              {"ni", "9", "9", "9", "9", "9", "1", "1", "1"},
                              {"mp", "2", "1", "1", "3", "6", "1", "1", "1"}}
        << QStringList{"6.00", "3.00", "6.00", "6.00", "6.00", "2"} << QStringList{};
    // The quantity is rounded to a whole number after each line, with halves going to the even
    // side: 0 + 0.5 gives 0, three times over. Rounding once at the end would turn 1.5 into 2, and
    // rounding halves up on the way would reach 3. The money keeps its halves and adds up to 1.50.
    QTest::newRow("halves rounded to even after each line")
        << 0
        << QList<QStringList>{{"nm", "0.5", "0", "0", "1", ".5", "0", "0", "1"},
                              {"nm", "0.5", "0", "0", "1", ".5", "0", "0", "1"},
                              {"nm", "0.5", "0", "0", "1", ".5", "0", "0", "1"}}
        << QStringList{"1.50", ".00", "1.50", ".00", ".00", "0"} << QStringList{};
    QTest::newRow("a factor that is no number")
        << 0
        << QList<QStringList>{{"nm", "2", "0", "0", "1", "2", "0", "0", "1"},
                              {"nm", "3", "0", "0", "1", "3", "0", "0", ""},
                              {"nm", "1.5", "0", "0", "2", "3", "0", "0", "1"}}
        << QStringList{"8.00", ".00", "8.00", ".00", ".00", "4"}
        << QStringList{
               "Number Error ! Line # : 2 Check the line in Line Items Tab then try again!"};
}

void TestSalesOrderForm::totals() {
    QFETCH(int, ordtype);
    QFETCH(QList<QStringList>, lines);
    QFETCH(QStringList, figures);
    QFETCH(QStringList, messages);
    addOrder("SO000001", "C1", "Acme", 0, ordtype);
    for (int i = 0; i < lines.size(); ++i)
        addLine("SO000001", i, lines[i]);
    Dialogs::Script script;
    auto form = open();
    // One Ok is queued per expected message before the order is shown, because the figures are
    // worked out, and the messages raised, within showscreen.
    for (int i = 0; i < messages.size(); ++i)
        script.answer(MsgAnswer::Ok);
    form->showscreen("SO000001");
    QCOMPARE(script.messages(), messages);
    for (const auto& c : script.log())
        QCOMPARE(c.icon, MsgIcon::Information);
    // These names stand in the order of the figures column, so an entry moved in one has to move
    // in the other.
    const char* const boxes[6] = {"txtTotalOrder", "txtTotalShipped", "txtTotalRemained",
                                  "totSubjTax",    "totSubjComm",     "totTotQty"};
    for (int i = 0; i < 6; ++i)
        QVERIFY2(text(form.get(), boxes[i]) == figures[i],
                 qPrintable(QString("%1: %2").arg(boxes[i], text(form.get(), boxes[i]))));
    // The order is shown whatever its lines hold.
    QVERIFY(form->recordShown());
    // Lines that count nowhere or raise a message still take a row in the grid.
    QCOMPARE(lineGrid(form.get())->maxRows(), int(lines.size()));
    // Viewing shows panelOrderStatus; adding and editing put panelOrderTotal on show instead.
    QVERIFY(isShown(form.get(), "panelOrderStatus"));
    QVERIFY(!isShown(form.get(), "panelOrderTotal"));
}

void TestSalesOrderForm::lineCells() {
    addOrder("SO000001");
    m_fx->db().execute(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, description, rowtext, coltext, "
        "itype, qord, qshp, qbord, um, unit, extended, applytax, dcpercent, dcamount, "
        "dcamtentered, commission, commrate, actualqty) VALUES ('SO0000010001', 'SO000001', 2, "
        "'A-1', 'Shirt', 'RED', 'L', 'm', 12, 2, 10, 'EA', 1234.5, 14814, '1', 5, 0.75, NULL, "
        "'0', 7.5, 1)");
    m_fx->db().execute(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, itype) VALUES ('SO0000010000', "
        "'SO000001', 1, 'HEAD', 'mh')");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    grid::SpreadGrid* g = lineGrid(form.get());
    QCOMPARE(g->maxRows(), 2);
    QCOMPARE(g->getText(1, 1), QString("HEAD"));  // by line number
    // The texts for columns 1 to 22, the index being the column minus 1. A flag of '1' shows as Y,
    // while '0' and NULL both show as N. Amounts carry two decimals and no leading zero, so 0.75
    // becomes .75, whereas quantities such as 12 stay bare.
    const QStringList expected = {
        "A-1", "Shirt", "RED", "L", "",  "12",   "2", "10", "EA",           "1,234.50", "14,814.00",
        "Y",   "5.00",  ".75", "N", "N", "7.50", "m", "1",  "SO0000010001", "",         ""};
    for (int c = 1; c <= 22; ++c)
        QVERIFY2(g->getText(c, 2) == expected[c - 1],
                 qPrintable(QString("column %1: %2").arg(c).arg(g->getText(c, 2))));
}

void TestSalesOrderForm::notFound() {
    addOrder("SO000001");
    Dialogs::Script script;
    auto form = open();
    // An order is shown first so that the failed search has something to clear. The name and lines
    // must go, or they would stand beside a number they do not belong to.
    form->showscreen("SO000001");
    script.answer(MsgAnswer::Ok);
    form->showscreen("SO000099");
    QCOMPARE(script.messages(), QStringList{"Sales Order No. : SO000099 not found!"});
    QCOMPARE(script.log().last().icon, MsgIcon::Information);
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtCustName"), QString());
    QCOMPARE(lineGrid(form.get())->maxRows(), 0);
}

void TestSalesOrderForm::prepaymentShownOnlyWhenTaken_data() {
    QTest::addColumn<QVariant>("prepayment");
    QTest::addColumn<bool>("shown");
    // NULL and 0 are separate rows because the column can hold either, and both have to hide the
    // boxes.
    QTest::newRow("none") << QVariant() << false;
    QTest::newRow("zero") << QVariant(0.0) << false;
    QTest::newRow("taken") << QVariant(50.0) << true;
}

void TestSalesOrderForm::prepaymentShownOnlyWhenTaken() {
    QFETCH(QVariant, prepayment);
    QFETCH(bool, shown);
    addOrder("SO000001");
    // The remainder is 20 in every row, so when totUnappliedAmount is hidden, the missing
    // prepayment is the cause and not a lack of anything to show.
    m_fx->db().execute("UPDATE so SET prepayment = ?, prepaymentremain = 20", {prepayment});
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    for (const char* w :
         {"totPrepayAmt", "lblPrepayAmt", "totUnappliedAmount", "lblUnappliedAmount"})
        QVERIFY2(isShown(form.get(), w) == shown, w);
    QCOMPARE(text(form.get(), "totPrepayAmt"), shown ? QString("50.00") : QString());
    QCOMPARE(text(form.get(), "totUnappliedAmount"), shown ? QString("20.00") : QString());
}

void TestSalesOrderForm::clearingKeepsTheOrderStatus() {
    addOrder("SO000001", "C1", "Acme", 4);
    addLine("SO000001", 0, {"nm", "2", "1", "1", "5", "10", "1", "1", "1"});
    m_fx->db().execute("UPDATE so SET salesman = 'R1', commrate1 = 5");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    // The cancelled order left Cancel in column 8 and a value of 2 x 5 = 10.00. Clearing empties
    // the lines, the status and the quantity and brings the heading back to Bk Ord. The order
    // value and the split text of the order last shown are expected to stay, so a change to
    // clearscreen that wipes them fails here.
    form->clearscreen();
    QCOMPARE(lineGrid(form.get())->maxRows(), 0);
    QCOMPARE(lineGrid(form.get())->getText(8, 0), QString("Bk Ord"));
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString());
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("N"));
    QCOMPARE(text(form.get(), "totDcAmtEntered"), QString("N"));
    QCOMPARE(text(form.get(), "totTotQty"), QString());
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("10.00"));
    QCOMPARE(child<QLabel>(form.get(), "lblspSplit")->text(), QString("R1\t5.00\t"));
    // The blank in front of None is part of the text.
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->currentText(), QString(" None"));
    QVERIFY(!form->recordShown());
    QVERIFY(!child<QPushButton>(form.get(), "btnCancelOrder")->isEnabled());
}

// --- new orders and edits -------------------------------------------------------------------

void TestSalesOrderForm::newOrderDefaults_data() {
    QTest::addColumn<QStringList>("lines");  // Line1, Line2, Line3
    QTest::addColumn<QString>("remark");
    QTest::newRow("no default remark") << QStringList{} << "";
    // Empty lines in front or in between keep their place: the second line alone starts with CR
    // LF, and A, empty, C gives two breaks in a row. Empty lines at the end add nothing, so Thank
    // you stays without a break.
    QTest::newRow("first line only") << QStringList{"Thank you", "", ""} << "Thank you";
    QTest::newRow("second line only") << QStringList{"", "Line2", ""} << "\r\nLine2";
    QTest::newRow("first and third") << QStringList{"A", "", "C"} << "A\r\n\r\nC";
}

void TestSalesOrderForm::newOrderDefaults() {
    QFETCH(QStringList, lines);
    QFETCH(QString, remark);
    // The defaults have to be in the ini file before the click that reads them. The keys count
    // from 1, so lines[0] becomes Line1; with an empty list nothing is written at all.
    for (int i = 0; i < lines.size(); ++i)
        IniFile::write(desk::gIniPath, "DefaultRemark", QString("Line%1").arg(i + 1), lines[i]);
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    Dialogs::Script script;
    auto form = open();
    // Starting from page 2 shows that btnAdd itself brings page 1 to the front.
    toPage(form.get(), 2);
    click(form.get(), "btnAdd");
    QCOMPARE(form->mode(), 1);
    QCOMPARE(form->page(), 1);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    QCOMPARE(form->remarkText(), remark);
    const QDate today = QDate::currentDate();
    QCOMPARE(text(form.get(), "meinvdate(0)"), today.toString("MM/dd/yyyy"));
    QCOMPARE(text(form.get(), "meinvdate(1)"), today.toString("MM/dd/yyyy"));
    // The third date lies one calendar month ahead. addMonths stops at the end of a shorter month,
    // so January 31 gives the last day of February.
    QCOMPARE(text(form.get(), "meinvdate(2)"), today.addMonths(1).toString("MM/dd/yyyy"));
    QVERIFY(!child<QLineEdit>(form.get(), "txtBkOrd")->isEnabled());
    // A new order offers the prepayment box, unlike an edit, which hides it together with the
    // unapplied amount.
    QVERIFY(isShown(form.get(), "totPrepayAmt"));
    QVERIFY(!isShown(form.get(), "totUnappliedAmount"));
    QVERIFY(isShown(form.get(), "panelOrderTotal"));
    QVERIFY(!isShown(form.get(), "panelOrderStatus"));
    QCOMPARE(child<QComboBox>(form.get(), "cmbOrderType")->currentText(), QString("Sales Order"));
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->count(), 2);
    // btnOK and btnRemove may be enabled or disabled at this point; the other three have to be
    // enabled.
    for (const char* b : {"btnSelectCustomer", "btnnewship", "btnOK", "btnRemove", "btnRemark"})
        QVERIFY2(child<QWidget>(form.get(), b)->isEnabled() || QString(b) == "btnOK" ||
                     QString(b) == "btnRemove",
                 b);
    QVERIFY(child<QWidget>(form.get(), "ribbonInsert") != nullptr);
    // The customer number box takes the focus after the number drawn at save.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
    QCOMPARE(script.messages(), QStringList{});

    // Saved without a customer: refused before anything is built.
    toPage(form.get(), 3);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(), QString("Customer No is required ! "));
    QCOMPARE(form->page(), 1);
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("so"), 0);
    // Cancelling asks before it drops a new order, hence the Yes queued ahead of the click.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestSalesOrderForm::newOrderSelectsTheCustomerFirst_data() {
    QTest::addColumn<int>("method");  // of the order numbers
    QTest::addColumn<bool>("always");
    QTest::addColumn<QString>("picked");  // empty: the search closed without a pick
    QTest::addColumn<bool>("searched");
    QTest::newRow("always, a customer picked") << 0 << true << "C7" << true;
    QTest::newRow("always, none picked") << 1 << true << "" << true;
    QTest::newRow("not always") << 0 << false << "" << false;
    // A number the user types comes first.
    QTest::newRow("typed numbers") << 2 << true << "" << false;
}

void TestSalesOrderForm::newOrderSelectsTheCustomerFirst() {
    QFETCH(int, method);
    QFETCH(bool, always);
    QFETCH(QString, picked);
    QFETCH(bool, searched);
    m_fx->numbering("no_salesorder", method, "SO", 6);
    desk::gSelectCustomerAlways = always;
    // A picked number is loaded as a customer on file.
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C7', 'Seven')");
    Dialogs::Script script;
    auto form = open();
    bool opened = false;
    // The handler is registered just for the rows that expect the search. It plays the user: it
    // leaves the number in gDialogText, where the form picks it up, and closes the dialog as
    // accepted, or as rejected when nothing is picked.
    if (searched)
        script.onForm("ar_frmCustSearch", [&](QDialog& d) {
            opened = true;
            desk::gDialogText = picked;
            d.done(picked.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        });
    click(form.get(), "btnAdd");
    QCOMPARE(opened, searched);
    QCOMPARE(form->mode(), 1);
    // A pick fills in the number and also the name from the customer row stored above. A search
    // closed without one leaves both empty, yet the form is in add mode all the same.
    QCOMPARE(text(form.get(), "txtCustNo"), picked);
    QCOMPARE(text(form.get(), "txtCustName"), picked.isEmpty() ? QString() : QString("Seven"));
    // With method 2 the user types the order number, so the focus waits there; otherwise it waits
    // at the customer number.
    QCOMPARE(QApplication::focusWidget(),
             child<QWidget>(form.get(), method == 2 ? "txtTransnum" : "txtCustNo"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestSalesOrderForm::editLastLineNumber_data() {
    QTest::addColumn<QList<int>>("counters");
    QTest::addColumn<QString>("last");
    // An order without lines gives 0000. In the second row the counters are stored out of order,
    // so the highest counts and not the one written last. In the third, 9999 would beat 10000 if
    // they were compared as text, and the result has to keep its fifth digit.
    QTest::newRow("no lines") << QList<int>{} << "0000";
    QTest::newRow("three lines") << QList<int>{0, 2, 1} << "0002";
    QTest::newRow("beyond four digits") << QList<int>{9998, 9999, 10000} << "10000";
}

void TestSalesOrderForm::editLastLineNumber() {
    QFETCH(QList<int>, counters);
    QFETCH(QString, last);
    addOrder("SO000001");
    for (int c : counters)
        addLine("SO000001", c, {"nm", "1", "0", "1", "1", "1", "0", "0", "1"});
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    QCOMPARE(text(form.get(), "txtLastAutoNo"), last);
    // An edit keeps the number it was opened with, so the box is disabled.
    QVERIFY(!child<QLineEdit>(form.get(), "txtTransnum")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child<QTabWidget>(form.get(), "bkTab")->tabBar());
    // btnEdit takes one row in locktable for this order, and cancelling has to give it back;
    // otherwise the lock would outlast the edit.
    QCOMPARE(m_fx->fx.db.count("locktable", "tablename = 'so' AND uidvalue = 'SO000001'"), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestSalesOrderForm::editKeepsABackOrder_data() {
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<bool>("typeEnabled");
    QTest::newRow("sales order") << 0 << true;
    QTest::newRow("back order") << 1 << false;
}

void TestSalesOrderForm::editKeepsABackOrder() {
    QFETCH(int, ordtype);
    QFETCH(bool, typeEnabled);
    addOrder("SO000001", "C1", "Acme", 0, ordtype);
    // The order gets a prepayment so that its boxes are on show while viewing, and their vanishing
    // can be put down to btnEdit.
    m_fx->db().execute("UPDATE so SET prepayment = 50, prepaymentremain = 50");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    QVERIFY(isShown(form.get(), "totPrepayAmt"));
    click(form.get(), "btnEdit");
    // The type may change for a sales order (ordtype 0) but not for a back order (1). The disabled
    // state must not stick to the form, which is why an add follows the cancel below.
    QCOMPARE(child<QComboBox>(form.get(), "cmbOrderType")->isEnabled(), typeEnabled);
    for (const char* w : {"totPrepayAmt", "lblPrepayAmt", "totUnappliedAmount"})
        QVERIFY2(!isShown(form.get(), w), w);
    QVERIFY(!child<QPushButton>(form.get(), "btnCancelOrder")->isEnabled());
    QVERIFY(isShown(form.get(), "panelOrderTotal"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    // Back in view mode a new order may be of either type again.
    click(form.get(), "btnAdd");
    QVERIFY(child<QComboBox>(form.get(), "cmbOrderType")->isEnabled());
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestSalesOrderForm::editRefusedByState_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("completed") << 3 << "Cannot edit the completed order!";
    QTest::newRow("cancelled") << 4 << "Cannot edit the canceled order!";
}

void TestSalesOrderForm::editRefusedByState() {
    QFETCH(int, payflag);
    QFETCH(QString, refusal);
    addOrder("SO000001", "C1", "Acme", payflag);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnEdit");
    QCOMPARE(script.messages(), QStringList{refusal});
    // The refusal comes before the edit begins: the form stays in view mode and no row is left in
    // locktable.
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestSalesOrderForm::numberBoxNearList() {
    // Two numbers end in 12 under different prefixes and one ends in 13, which gives a case with
    // several matches and a case with a single one.
    for (const char* invno : {"SO000012", "XX000012", "SO000013"})
        addOrder(invno, "C1", QString("Order ") + invno);
    Dialogs::Script script;
    QString header;
    QStringList listed;
    // The list opens inside txtUid_LostFocus, so this handler reads and picks while that call is
    // still running. The active cell is given as column 1, row 2, which is XX000012.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    auto form = open();
    // Setting the text does not move the focus, so the form's handler for leaving the box is
    // called directly.
    child<QLineEdit>(form.get(), "txtTransnum")->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a Sales Order"));
    QCOMPARE(listed, (QStringList{"SO000012", "XX000012"}));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("XX000012"));
    QCOMPARE(text(form.get(), "txtCustName"), QString("Order XX000012"));

    // One order ending in the digits is shown at once.
    child<QLineEdit>(form.get(), "txtTransnum")->setText("13");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000013"));
    script.answer(MsgAnswer::Ok);
    // No order ends in 77, so a message comes instead of a list. Its text ends in a blank, which
    // the message from showscreen in notFound does not have.
    child<QLineEdit>(form.get(), "txtTransnum")->setText("77");
    form->txtUid_LostFocus();
    QCOMPARE(script.messages().last(), QString("Sales Order No. : 77 not found! "));
}

// --- browsing and lists -------------------------------------------------------------------------

void TestSalesOrderForm::browsing_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("from");
    // The number ends the button's name: btnarrow0 is first, 1 previous, 2 next and 3 last.
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QString>("to");  // empty: a beep, the screen unchanged
    // Orders: numbers, customers and names not in one order.
    QTest::newRow("by number, first") << "S/O No"
                                      << "SO000003" << 0 << "SO000001";
    QTest::newRow("by number, next") << "S/O No"
                                     << "SO000003" << 2 << "SO000004";
    QTest::newRow("by number, last") << "S/O No"
                                     << "SO000001" << 3 << "SO000005";
    QTest::newRow("before the first") << "S/O No"
                                      << "SO000001" << 1 << "";
    QTest::newRow("after the last") << "S/O No"
                                    << "SO000005" << 2 << "";
    // By customer the orders stand as 2 and 3 (both C1), 1 (C2), 4 (C3), 5 (C4), with the order
    // number deciding within a customer. Next from SO000002 therefore stays with C1, and next from
    // SO000003 goes on to SO000001, although that number is lower.
    QTest::newRow("customer's next order") << "Cust. No"
                                           << "SO000002" << 2 << "SO000003";
    QTest::newRow("next customer's first order") << "Cust. No"
                                                 << "SO000003" << 2 << "SO000001";
    QTest::newRow("previous customer's last order") << "Cust. No"
                                                    << "SO000001" << 1 << "SO000003";
    QTest::newRow("by customer, first") << "Cust. No"
                                        << "SO000005" << 0 << "SO000002";
    QTest::newRow("by customer, last") << "Cust. No"
                                       << "SO000001" << 3 << "SO000005";
    // By name the orders stand as 2 and 5 (both Acme), 1 (Beta), 3 (Gamma), 4 (Zeta). Stepping on
    // the name alone could pass over the second Acme, so the number has to break the tie in both
    // directions.
    QTest::newRow("equal names by number") << "Cust. Name"
                                           << "SO000002" << 2 << "SO000005";
    QTest::newRow("next name") << "Cust. Name"
                               << "SO000005" << 2 << "SO000001";
    QTest::newRow("back over equal names") << "Cust. Name"
                                           << "SO000001" << 1 << "SO000005";
    QTest::newRow("by name, last") << "Cust. Name"
                                   << "SO000002" << 3 << "SO000004";
}

void TestSalesOrderForm::browsing() {
    QFETCH(QString, key);
    QFETCH(QString, from);
    QFETCH(int, arrow);
    QFETCH(QString, to);
    addOrder("SO000001", "C2", "Beta");
    addOrder("SO000002", "C1", "Acme");
    addOrder("SO000003", "C1", "Gamma");
    addOrder("SO000004", "C3", "Zeta");
    addOrder("SO000005", "C4", "Acme");
    Dialogs::Script script;
    auto form = open();
    // The browse key is read from this label, so the test writes it there and leaves the chooser
    // to browseKeyChooser.
    child<QLabel>(form.get(), "lblBrowseBy")->setText(key);
    form->showscreen(from);
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    QVERIFY(child<QWidget>(form.get(), "arwpanel")->isVisible());
    click(form.get(), QString("btnarrow%1").arg(arrow).toLatin1().constData());
    // At either end the order stays on the screen and one beep sounds; a step that finds an order
    // is silent.
    QCOMPARE(text(form.get(), "txtTransnum"), to.isEmpty() ? from : to);
    QCOMPARE(script.beeps(), to.isEmpty() ? 1 : 0);
    QVERIFY(form->recordShown());
}

void TestSalesOrderForm::browseKeyChooser_data() {
    QTest::addColumn<int>("option");  // -1: cancelled
    QTest::addColumn<QString>("key");
    QTest::newRow("customer name") << 2 << "Cust. Name";
    QTest::newRow("customer number") << 1 << "Cust. No";
    QTest::newRow("cancelled") << -1 << "Cust. No";
}

void TestSalesOrderForm::browseKeyChooser() {
    QFETCH(int, option);
    QFETCH(QString, key);
    Dialogs::Script script;
    auto form = open();
    auto* label = child<QLabel>(form.get(), "lblBrowseBy");
    QCOMPARE(label->text(), QString("S/O No"));
    // The key is moved off its starting value, so a cancel that reset it to S/O No would be
    // noticed.
    label->setText("Cust. No");
    QStringList captions;
    script.onForm("mm_BrowseOption", [&](QDialog& d) {
        // Five possible options are looked at and the hidden ones passed over; three are left for
        // orders. The handler has to close the dialog on both paths, since btnBrowseBy_Click waits
        // for it.
        for (int i = 0; i < 5; ++i) {
            auto* b = d.findChild<QRadioButton*>(QString("browseOption_%1").arg(i));
            if (b && !b->isHidden())
                captions << b->text();
        }
        if (option < 0) {
            d.findChild<QPushButton*>("btnCancel")->click();
            return;
        }
        d.findChild<QRadioButton*>(QString("browseOption_%1").arg(option))->click();
        d.findChild<QPushButton*>("btnOK")->click();
    });
    form->btnBrowseBy_Click();
    // The part before the bracket is the key that reaches the label: Cust. Name [Customer Name]
    // gives Cust. Name.
    QCOMPARE(captions, (QStringList{"S/O No [Sales Order No.]", "Cust. No [Customer No]",
                                    "Cust. Name [Customer Name]"}));
    QCOMPARE(label->text(), key);
}

void TestSalesOrderForm::openOrderList() {
    // One order is stored per payflag from 0 to 4 and its number ends in the flag, so the listed
    // numbers tell which states got through: payflag < 3 leaves 0, 1 and 2.
    for (int payflag = 0; payflag <= 4; ++payflag)
        addOrder(QString("SO00000%1").arg(payflag), "C1", "Acme", payflag);
    Dialogs::Script script;
    auto form = open();
    QStringList listed;
    bool nextWaited = false;
    lookup::LookupDefinition used;
    // Runs while the click on btnList is still in progress, and captures form, which therefore has
    // to be opened first. A failing QVERIFY returns from this handler alone and so skips the pick
    // at its end.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        used = l.definition();
        auto* next = form->findChild<QPushButton*>("btnNext1");
        // isEnabledTo looks at the button below its parent, so a disabled widget further out does
        // not affect the answer. The button has to be disabled while the list is open and enabled
        // again after the pick.
        nextWaited = !next->isEnabledTo(next->parentWidget());
        QVERIFY(!l.pagingMode());
        QVERIFY(!l.findChild<QPushButton*>("btnShowAll")->isEnabled());
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        l.grid()->setActiveCell(1, 3);
        l.pick();
    });
    click(form.get(), "btnList");
    QCOMPARE(used.argHeaderPanelText, QString("Open Sales Order List"));
    QCOMPARE(used.argExtendedWhere, QString(" and payflag < 3 "));
    QCOMPARE(listed, (QStringList{"SO000000", "SO000001", "SO000002"}));
    QVERIFY(nextWaited);
    auto* next = child<QPushButton>(form.get(), "btnNext1");
    QVERIFY(next->isEnabledTo(next->parentWidget()));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000002"));
    QVERIFY(form->recordShown());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtTransnum"));

    // Closed without a choice: the screen as it was.
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    click(form.get(), "btnList");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000002"));
    QVERIFY(form->recordShown());
}

void TestSalesOrderForm::orderHistory() {
    // 20 orders over 6 dates, numbers not in date order.
    QList<QPair<QString, QString>> rows;
    // The numbers run down from SO000099 to SO000080, while i % 6 spreads the orders over January
    // 1 to 6 and i % 5 over the five states, so neither number nor state follows the date.
    for (int i = 0; i < 20; ++i) {
        const QString invno = QString("SO%1").arg(99 - i, 6, 10, QChar('0'));
        const QString date = QDate(2026, 1, 1).addDays(i % 6).toString("yyyy-MM-dd");
        addOrder(invno, "C1", "Acme", i % 5, 0, date);
        rows << qMakePair(date, invno);
    }
    // The pairs sort by date and then by number; dates written year first sort correctly as text.
    // The last 15 of the 20 make the newest page: the four orders of January 1 and SO000080 of
    // January 2 fall away, so the first expected row is SO000086.
    std::sort(rows.begin(), rows.end());
    QStringList expected;
    for (const auto& r : rows.mid(rows.size() - 15))
        expected << r.second;
    Dialogs::Script script;
    auto form = open();
    QStringList listed;
    lookup::LookupDefinition used;
    QString optional;
    bool showAllHidden = false;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        used = l.definition();
        optional = l.insertFlag();
        showAllHidden = l.findChild<QPushButton*>("btnShowAll")->isHidden();
        QVERIFY(l.pagingMode());
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        l.grid()->setActiveCell(1, 1);
        l.pick();
    });
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    click(form.get(), "btnAll");
    QCOMPARE(used.argHeaderPanelText, QString("Sales Order History"));
    QCOMPARE(used.argStartDesc, QString("^d01/01/1900"));
    QCOMPARE(optional, QString("True"));
    QVERIFY(showAllHidden);
    // The newest page, whatever the orders' states, by number within a date.
    QCOMPARE(listed, expected);
    QCOMPARE(text(form.get(), "txtTransnum"), expected.first());
}

// --- opening --------------------------------------------------------------------------------

void TestSalesOrderForm::loadReadsTheLineEntrySetup() {
    // Writes one set_gridwidth row under the given form name. The columns are numbered with two
    // digits from col_width01, so values[12] goes to col_width13. The three rows stored below
    // serve different ends: tab stops, group grid widths and line grid widths.
    auto widths = [&](const QString& name, const QStringList& values) {
        QStringList cols{"form_name"};
        QStringList marks{"?"};
        QVariantList v{name};
        for (int i = 0; i < values.size(); ++i) {
            cols << QString("col_width%1").arg(i + 1, 2, 10, QChar('0'));
            marks << "?";
            v << values[i];
        }
        m_fx->db().execute(QString("INSERT INTO set_gridwidth (%1) VALUES (%2)")
                               .arg(cols.join(','), marks.join(',')),
                           v);
    };
    // A 1 keeps a box in the tab order and a 0 takes it out. The index is one less than the grid
    // column, so 1 and 12 stand for columns 2 and 13.
    QStringList tabs(20, "1");
    tabs[1] = "0";   // the description
    tabs[12] = "0";  // the discount percent
    widths("fgridtabso", tabs);
    QStringList group;
    for (int i = 1; i <= 20; ++i)
        group << QString::number(i * 100);
    widths("fgridgroupso", group);
    // The widths are thousandths of a character: 7000 makes column 6 exactly 7.0 wide, 0 closes
    // column 2, and -1 leaves a column as designed.
    QStringList so(20, "-1");
    so[5] = "7000";
    so[1] = "0";
    widths("fgridso", so);
    // The fields are read by position: the first four become the group and matrix options in the
    // order they are checked below, and the fifth the invoice number flag. Alternating 1 and 0
    // brings out a mix-up of neighbouring fields.
    m_fx->db().execute(
        "INSERT INTO set_default (form_name, setting01) VALUES ('sodefault', '1|0|1|0|1')");
    for (const char* uid : {"b-2", "A-9", "a-1", "C"})
        m_fx->db().execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
                           {uid, QString("Item ") + uid});
    // Set before the form opens, because it takes these texts for the headings of columns 3 and 4
    // while loading.
    desk::gRowDesc = "Colour";
    desk::gColDesc = "Fit";
    Dialogs::Script script;
    auto form = open();
    for (const char* b : {"txtItemNo", "txtUnit", "txtTax", "txtDcAmount", "txtCommPercent"})
        QVERIFY2(child<QWidget>(form.get(), b)->focusPolicy() & Qt::TabFocus, b);
    for (const char* b : {"txtDescription", "txtDCPercent"})
        QVERIFY2(!(child<QWidget>(form.get(), b)->focusPolicy() & Qt::TabFocus), b);
    QCOMPARE(form->groupGridWidths(),
             QString("|100|200|300|400|500|600|700|800|900|1000|1100|1200|1300|1400|1500|1600|"
                     "1700|1800|1900|2000|"));
    QVERIFY(form->itemInputOptions().groupMemberByGroupInput);
    QVERIFY(!form->itemInputOptions().groupItemByGroupInput);
    QVERIFY(form->itemInputOptions().matrixByGroupInput);
    QVERIFY(!form->itemInputOptions().groupPriceToAllMembers);
    QVERIFY(desk::gInvoiceNumberStyles);
    grid::SpreadGrid* g = lineGrid(form.get());
    QCOMPARE(g->colWidthChars(6), 7.0);
    QCOMPARE(g->colWidthChars(2), 0.0);
    QCOMPARE(g->colWidthChars(1), lineGridDesignWidth(1));  // a negative value keeps the design
    QCOMPARE(g->getText(3, 0), QString("Colour"));
    QCOMPARE(g->getText(4, 0), QString("Fit"));
    QCOMPARE(child<QLabel>(form.get(), "lblColor")->text(), QString("Colour"));
    QVERIFY(form->itemLookupByNumber().startsWith("Select a Item^select distinct top 15^item"));
    QVERIFY(!form->itemLookupByDescription().isEmpty());
    // The arrows of the item box walk the items in number order, without regard to case.
    QLineEdit* item = child<QLineEdit>(form.get(), "txtItemNo");
    // There is no item A, so the first step lands on the next number after it, a-1. Sorting by
    // character code would put A-9 and C ahead of a-1 and b-2.
    item->setText("A");
    QStringList items;
    for (int i = 0; i < 4; ++i) {
        form->itemEntry().browseItem(false);
        items << item->text() + u' ' + child<QLineEdit>(form.get(), "txtDescription")->text();
    }
    QCOMPARE(items, (QStringList{"a-1 Item a-1", "A-9 Item A-9", "b-2 Item b-2", "C Item C"}));
}

void TestSalesOrderForm::loadWithoutSetupRows() {
    // Starts as true, so that false afterwards proves the load has written the flag and not merely
    // left it alone.
    desk::gInvoiceNumberStyles = true;
    Dialogs::Script script;
    auto form = open();
    // Without sodefault every option is off, and so is the invoice flag.
    QVERIFY(!desk::gInvoiceNumberStyles);
    QVERIFY(!form->itemInputOptions().matrixByGroupInput);
    QCOMPARE(form->groupGridWidths(), QString());
    grid::SpreadGrid* g = lineGrid(form.get());
    QCOMPARE(g->maxCols(), 22);
    // The design widths, each shown column as wide as its longest value, the rest hidden.
    for (int c : {2, 5, 15, 16, 18, 19, 20, 21, 22})
        QVERIFY2(qFuzzyCompare(g->colWidthChars(c) + 1, (c == 2 ? 20 : 0) + 1),
                 qPrintable(QString::number(c)));
    // The loop above adds 1 to both sides because qFuzzyCompare is of no use against zero. The
    // columns here have real widths and are compared directly.
    for (int c : {1, 6, 7, 8, 9, 10, 12})
        QVERIFY2(qFuzzyCompare(g->colWidthChars(c), lineGridDesignWidth(c)),
                 qPrintable(QString::number(c)));
    QVERIFY(g->colWidthChars(1) > 12.38);  // a code of the longest length, wider than drawn
    // "Extended Price" takes what its heading needs in the grid's font, at least its length.
    QVERIFY(g->colWidthChars(11) >= 11.2);
    QCOMPARE(g->getText(3, 0), QString("Color"));
    QCOMPARE(g->getText(11, 0), QString("Extended Price"));
    QCOMPARE(g->getText(22, 0), QString("Min. Price"));
    QCOMPARE(script.messages(), QStringList{});
}

void TestSalesOrderForm::invoiceNumberStylesAtStartUp() {
    // The flag is the fifth field, as in the form's own load: the 1 turns it on and the 0 in the
    // second text turns it off again. No form is opened, so readProgramDefaults has to do this by
    // itself, and it has to accept a text of five fields as well as one of seven.
    m_fx->db().execute(
        "INSERT INTO set_default (form_name, setting01) VALUES ('sodefault', '0|0|0|0|1|S|1')");
    desk::gInvoiceNumberStyles = false;
    desk::readProgramDefaults();
    QVERIFY(desk::gInvoiceNumberStyles);
    QVERIFY(desk::gServerAgent);
    m_fx->db().execute("UPDATE set_default SET setting01 = '0|0|0|0|0'");
    desk::readProgramDefaults();
    QVERIFY(!desk::gInvoiceNumberStyles);
}

void TestSalesOrderForm::sideMenuEntries() {
    Dialogs::Script script;
    auto form = open();
    QStringList entries;
    auto* menu = child<QWidget>(form.get(), "menuTab");
    QList<QPushButton*> buttons = menu->findChildren<QPushButton*>();
    // findChildren returns the buttons by their place in the object tree, which need not be the
    // order on the screen, so they are sorted by their top edge.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->y() < b->y(); });
    for (QPushButton* b : buttons)
        entries << b->objectName() + "=" + b->text();
    QCOMPARE(
        entries,
        (QStringList{
            "btnMenuClose=Close Menu", "btnMuSalesHistory=  [ F5 ]   Sales History",
            "btnMuStockStatus=  [ F6 ]   Stock Status", "btnMuPicture=  [ F7 ]   Item Picture",
            "btnMuPriceLookup=  [ F8 ]   Price Lookup", "btnMuInvoiceHistory=  Invoice History"}));
    QCOMPARE(form->windowTitle(), QString(" Sales Order Entry"));
    QCOMPARE(form->documentDescriptor().menuKey, QString("SoMenu"));
}

void TestSalesOrderForm::inquiryKeyHandsTheCustomerOn() {
    addOrder("SO000001", "C9");
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C9', 'Acme')");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("SO000001");
    // The inquiry opens modally over the form with the order's customer.
    QString given;
    // sendEvent below does not return until the modal inquiry closes, so the timer is started
    // first and fires inside the inquiry's event loop. It reads the customer and closes the
    // window, which lets sendEvent come back. If openScreen yields something other than the
    // inquiry, given stays empty and the last compare fails.
    QTimer::singleShot(50, [&given] {
        if (auto* inquiry = qobject_cast<ar_frmcustInquiry*>(
                desk::openScreen(QStringLiteral("ar_frmcustInquiry")))) {
            given = inquiry->givenCustomerNo();
            inquiry->close();
        }
    });
    // sendEvent delivers at once and does not take the event over, so it can live on the stack.
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(child<QWidget>(form.get(), "txtTransnum"), &f4);
    QCOMPARE(given, QString("C9"));
}

void TestSalesOrderForm::registeredScreen() {
    Dialogs::Script script;
    // Opened by name through the list of screens and not with openForm, so the registration itself
    // is put to the test. The pointer is a plain one: the test closes the form but does not delete
    // it.
    QWidget* form = desk::showScreen("so_frmso", nullptr);
    QVERIFY(form);
    QCOMPARE(form->objectName(), QString("so_frmso"));
    QVERIFY(qobject_cast<so_frmso*>(form));
    form->close();
    desk::resetScreens();

    // Whoever opens it, the screen holds its opener to view right 13.
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // With vwr at 0 the call gives one message and a null pointer. Raising vwr to 1 in this same
    // row is all that changes before the second attempt succeeds.
    m_fx->fx.db.db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr) VALUES ('13', 'Sales Order', 'CLERK', 0)");
    script.answer(MsgAnswer::Ok);
    QVERIFY(!desk::showScreen("so_frmso", nullptr));
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    m_fx->fx.db.db().execute("UPDATE userright SET vwr = 1 WHERE uid = '13'");
    form = desk::showScreen("so_frmso", nullptr);
    QVERIFY(form);
    form->close();
}

void TestSalesOrderForm::captionsFitAndNothingOverlaps() {
    Dialogs::Script script;
    auto form = open();
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    // Each container is checked by itself: its direct children must lie inside it and clear of one
    // another. Widgets nested deeper are covered where their own parent is in this list.
    const char* const containers[] = {"bkFrame1",    "bkFrame2",        "bkFrame3",
                                      "bkCustPanel", "panelOrderTotal", "panelOrderStatus",
                                      "arwpanel",    "menuTab",         "btnpanel"};
    QStringList faults;
    for (const char* name : containers) {
        auto* parent = child<QWidget>(form.get(), name);
        // A page of the tab control is laid out at its size when it comes to the front.
        if (auto* tabs = child<QTabWidget>(form.get(), "bkTab"); tabs->indexOf(parent) >= 0) {
            // The blocker keeps currentChanged from reaching the form while the pages are turned;
            // the tab widget still switches. A container that is no page has index -1 and does not
            // come here.
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentWidget(parent);
        }
        QList<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Widgets hidden on their own account cannot cover anything and may share a place with
            // others. isHidden is asked and not isVisible, because the latter is also false when
            // just a parent is out of sight.
            if (!w || w->isHidden() || w->objectName() == "menuCaption")
                continue;
            shown << w;
            const QString what = QString("%1/%2").arg(name, w->objectName());
            // A child's geometry is given in its parent's coordinates, as is the parent's rect, so
            // the two compare without mapping.
            if (!parent->rect().contains(w->geometry()))
                faults << what + " outside";
            // Stays empty for anything but labels and buttons, and then nothing is measured. An &
            // in a button's text marks its shortcut key and is not drawn, so it is taken out
            // first.
            QString caption;
            if (auto* l = qobject_cast<QLabel*>(w))
                caption = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text().remove('&');
            if (!caption.isEmpty() && w->fontMetrics().horizontalAdvance(caption) > w->width())
                faults << what + " clipped: " + caption;
        }
        // j starts behind i, so a pair is tested once and no widget against itself. Neighbours
        // whose edges merely touch share no pixel and do not intersect.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    faults << QString("%1: %2 over %3")
                                  .arg(name, shown[i]->objectName(), shown[j]->objectName());
    }
    // The faults are gathered over all containers and reported together, so one run names them
    // all.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

void TestSalesOrderForm::render() {
    // A back order with both addresses, a prepayment and a dozen lines, so that the pictures show
    // filled pages. The lines with an odd counter are taxable.
    addOrder("SO000001", "C100", "Acme Wholesale Supply", 0, 1);
    m_fx->db().execute(
        "UPDATE so SET baddress1 = '1200 Harbor Blvd', bcity = 'Long Beach', bstate = 'CA', "
        "bzip = '90802', bcountry = 'USA', sadressname = 'Acme Warehouse', saddress1 = '55 Dock "
        "Rd', scity = 'Carson', sstate = 'CA', szip = '90745', terms = 'NET30', salesman = 'R1', "
        "shipvia = 'UPS', custpo = 'PO-123456', ordtyperef = 'WHOLE', fob = 'Origin', prepayment "
        "= 100, prepaymentremain = 40, remark = 'Deliver before noon'");
    for (int i = 0; i < 12; ++i)
        addLine("SO000001", i, {"nm", "12", "4", "8", "12.5", "100", i % 2 ? "1" : "0", "1", "1"});
    m_fx->db().execute("UPDATE sodetail SET description = 'Cotton shirt, long sleeve', um = 'EA'");
    // The pictures go to the folder named in LEDGER_RENDER_DIR, or to the fixture's own folder
    // when it is not set. They are not compared with anything; the test asks that they can be
    // saved.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QDir().mkpath(dir);
    Dialogs::Script script;
    auto form = open();
    // Pending layout and paint events are worked off first, so the picture shows the state after
    // the last click. QVERIFY returns from this lambda alone, so the later pictures are still
    // tried after one fails.
    auto shot = [&](const char* name) {
        QApplication::processEvents();
        QVERIFY(form->grab().save(dir + "/so_frmso_" + name + ".png"));
    };
    form->showscreen("SO000001");
    shot("view1");
    toPage(form.get(), 2);
    shot("view2");
    toPage(form.get(), 3);
    shot("view3");
    toPage(form.get(), 1);
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    shot("browse");
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    click(form.get(), "btnEdit");
    shot("edit1");
    toPage(form.get(), 2);
    shot("edit2");
    // The edit has to be left before btnAdd can start a new order on the same form, and leaving it
    // raises the question answered here.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    click(form.get(), "btnAdd");
    shot("add1");
    toPage(form.get(), 3);
    shot("add3");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    child<QToolButton>(form.get(), "ribbonMenu")->click();
    child<QToolButton>(form.get(), "ribbonIn")->click();
    shot("menu");
    // This is a lower bound; a wider window passes too.
    QVERIFY(form->width() >= WindowPlacement::pixels(9615));
}

// Provides main with the QApplication that widgets need. The moc include has to follow because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestSalesOrderForm)
#include "tst_salesorderform.moc"
