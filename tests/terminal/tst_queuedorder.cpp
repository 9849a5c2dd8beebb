// The queued order posting: the worked order, the ship-to and discount rules, trade-show
// numbers, and the failures that leave nothing stored.
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

#include "FreshTab.h"
#include "HandorderFixture.h"
#include "PostingFixture.h"
#include "base/Clock.h"
#include "server/clsServer.h"
#include "terminal/common/Pricing.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/QueuedOrderPosting.h"
#include "terminal/handorder/SoRecordsets.h"
#include "terminal/handorder/frmTerminalMain.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

using namespace Qt::StringLiterals;

// Each test posts an order file to a new database and checks the outcome, the stored rows and what
// the tab shows. post() and postOn() write the lines to a file, run one QueuedOrderPosting for
// terminal 3 and, unless told not to, draw the tab. Posting and drawing are separate steps, so
// tests can look at the grid and labels before the drawing too. m_onEvents, when set, runs
// wherever the posting lets the window's events run, which is how tests step in halfway through an
// order. The last test leaves this set-up aside and drives a whole window over a queue folder.
class TestQueuedOrder : public QObject {
    Q_OBJECT

private:
    // Declared before m_server, so that the database outlives the server connected to it when
    // members are destroyed; cleanup() keeps the same order.
    std::unique_ptr<PostingFixture> m_fx;
    std::unique_ptr<clsServer> m_server;
    // Points into m_gridOwner, and m_tab holds the same pointer. All three are set together in
    // init(), because replacing the owner deletes the grid the others point to.
    SpreadGrid* m_grid = nullptr;
    // These labels live as long as the test object and keep their text from one test to the next.
    // A test that claims a label was left alone therefore sets a known text first.
    QLabel m_invNo, m_custName, m_total;
    std::unique_ptr<SpreadGrid> m_gridOwner;
    TerminalTab m_tab;
    // May be empty. postOn() tests it at each call, since calling an empty std::function throws,
    // and reads it then rather than copying it, so a test may change it at any time. init() clears
    // it.
    std::function<void()> m_onEvents;

    PostingOutcome post(const QByteArray& lines, bool tradeShow = false,
                        const QString& customer = u"C1"_s) {
        return postOn(m_tab, lines, tradeShow, customer);
    }
    // draw: the tab drawn after the posting, as the window draws it when its events next run.
    PostingOutcome postOn(TerminalTab& tab, const QByteArray& lines, bool tradeShow = false,
                          const QString& customer = u"C1"_s, bool draw = true) {
        // New record sets for each order, so no row or value of an earlier order can reach this
        // one. A failure ends the program through qFatal, because QVERIFY leaves by a plain return
        // and this method has to return an outcome.
        Recordset header, detail;
        if (!mf_CreateNewFieldSoHeader(header) || !mf_CreateNewFieldSoDetail(detail))
            qFatal("record sets");
        QueuedOrderPosting posting(*m_server, tradeShow, [this] {
            if (m_onEvents)
                m_onEvents();
        });
        // The 3 is the terminal, which the stored order carries as user "3RF". The tab is passed
        // by reference and keeps what the posting wants shown until draw() puts it into the grid
        // and the labels.
        const PostingOutcome out =
            posting.postQueuedOrder(header, detail, tab, {3, customer, m_fx->orderFile(lines)});
        if (draw)
            tab.draw();
        return out;
    }
    int count(const QString& table) { return m_fx->db.count(table); }

private slots:
    // Qt Test runs this before every test function, and again for each row of a data table, so
    // rows of the same table don't see each other's orders or changed customers.
    void init() {
        m_fx = std::make_unique<PostingFixture>();
        m_server = std::make_unique<clsServer>();
        m_server->setDataSource(m_fx->db.dataSource());
        // The fixture signs the server in once its data source is set; the postings of the tests
        // run on this connection.
        m_fx->signIn(*m_server);
        m_gridOwner = std::make_unique<SpreadGrid>();
        m_grid = m_gridOwner.get();
        linegrid::setUp(m_grid);
        // Assigning a whole new tab also drops whatever the previous test left undrawn in it.
        m_tab = {m_grid, &m_invNo, &m_custName, &m_total};
        m_onEvents = nullptr;
        // A fixed time, so that the order date and input time can be compared exactly:
        // workedOrder() expects 2024-03-15 and 09:05:07 in the stored order.
        Clock::setForTesting(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 7)));
    }
    void cleanup() {
        // The server goes first, while the database it is connected to still exists. The clock is
        // set back last, so that no fixed time stays behind for code outside these tests.
        m_server.reset();
        m_fx.reset();
        Clock::setForTesting(std::nullopt);
    }

    void recordSets();
    void longMasterTexts();
    void workedOrder();
    void quantityAsShown_data();
    void quantityAsShown();
    void tradeShowNumber();
    void customerRules_data();
    void customerRules();
    void shipTo_data();
    void shipTo();
    void unknownCustomer();
    void itemMissingInTheThirdRecord();
    void linesPricedAsAlone();
    void postingRefused();
    void failingLookups_data();
    void failingLookups();
    void gridShowsTheLastOrderAlone_data();
    void gridShowsTheLastOrderAlone();
    void ordersPostedBetweenDrawsAreNeverDrawn();
    void tabDrawnBetweenLinesShowsTheWholeOrderNext();
    void everyOrderFileOfTheQueue();
};

void TestQueuedOrder::recordSets() {
    Recordset h, d;
    QVERIFY(mf_CreateNewFieldSoHeader(h));
    QVERIFY(mf_CreateNewFieldSoDetail(d));
    QCOMPARE(h.fieldCount(), 63);
    QCOMPARE(d.fieldCount(), 31);
    QCOMPARE(h.recordCount(), 0);
    // Names without regard to case; unset fields Null.
    h.addNew();
    // Written with capitals and read back in lower case below, which shows that names are matched
    // without regard to case on both ways.
    h.setValue(u"CustNo", u"C1"_s);
    h.update();
    QCOMPARE(h.text(u"custno"), u"C1"_s);
    QVERIFY(h.isNull(u"sAddress1"));
    QCOMPARE(h.field(h.fieldIndex(u"inputtime")).type, FieldType::Time);
    QCOMPARE(h.field(h.fieldIndex(u"amount")).type, FieldType::Currency);
    // As wide as the order tables' columns, never narrower than listed.
    QCOMPARE(d.field(d.fieldIndex(u"autonum")).size, 30);
    QCOMPARE(d.field(d.fieldIndex(u"editflag")).size, 1);
    QCOMPARE(h.field(h.fieldIndex(u"bstate")).size, 10);
    QCOMPARE(h.field(h.fieldIndex(u"dcamtentered")).size, 1);
}

// Names, states and terms as long as the masters hold them fit into the order.
void TestQueuedOrder::longMasterTexts() {
    // The lengths are the point: a name of 50 characters, a city of 30 and a state written out
    // instead of its two letters. A narrower order field would cut the text or make the posting
    // fail, and either shows below.
    m_fx->db.db().execute(
        u"UPDATE customer SET uname = ?, st = 'Maine', terms = 'NET 30 DAYS', city = ?"_s,
        {QString(50, u'N'), QString(30, u'c')});
    m_fx->db.db().execute(u"UPDATE item SET uname = ?, salesum = 'CARTON' WHERE uid = 'A100'"_s,
                          {QString(50, u'd')});
    const PostingOutcome out = post("A100\t1\r\n");
    QVERIFY2(out.posted, qPrintable(out.status));
    Recordset so = m_fx->rows(u"SELECT bstate, terms, badressname FROM so"_s);
    QCOMPARE(so.text(u"bstate"), u"Maine"_s);
    QCOMPARE(so.text(u"terms"), u"NET 30 DAYS"_s);
    QCOMPARE(so.text(u"badressname"), QString(50, u'N'));
    QCOMPARE(m_fx->rows(u"SELECT description FROM sodetail"_s).text(u"description"),
             QString(50, u'd'));
}

// The line stores the quantity its grid row shows: a number of more digits than the 15 shown
// as the number the text reads.
void TestQueuedOrder::quantityAsShown_data() {
    QTest::addColumn<QByteArray>("quantity");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("stored");
    // The grid shows 15 significant digits. 0.30000000000000004 becomes 0.3, and
    // 123456789.12345678 loses its last two digits and rounds up to 123456789.123457. The stored
    // number has to be the one read back from that shorter text.
    QTest::newRow("short") << QByteArray("2.5") << u"2.5"_s << 2.5;
    QTest::newRow("binary noise") << QByteArray("0.30000000000000004") << u"0.3"_s << 0.3;
    QTest::newRow("seventeen digits")
        << QByteArray("123456789.12345678") << u"123456789.123457"_s << 123456789.123457;
    QTest::newRow("small") << QByteArray("1e-7") << u"1e-07"_s << 1e-7;
}

void TestQueuedOrder::quantityAsShown() {
    QFETCH(QByteArray, quantity);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    const PostingOutcome out = post("A100\t" + quantity + "\r\n");
    QVERIFY2(out.posted, qPrintable(out.status));
    QCOMPARE(m_grid->getText(linegrid::Order, 1), shown);
    // Compared exactly: a fuzzy comparison would take the unrounded number too.
    const double qord = m_fx->rows(u"SELECT qord FROM sodetail"_s).toDouble(u"qord");
    // 17 significant digits tell any two doubles apart, so equal texts mean the same number bit
    // for bit.
    QCOMPARE(QString::number(qord, 'g', 17), QString::number(stored, 'g', 17));
}

void TestQueuedOrder::workedOrder() {
    // C300 comes without a tab or a quantity and counts as 0. It sits between the two others so
    // that the numbering of the stored lines can be seen to pass over it.
    const PostingOutcome out = post("A100\t10\r\nC300\r\nB200\t3\r\n");
    QVERIFY2(out.posted, qPrintable(out.status));
    QCOMPARE(out.number, u"SO000123"_s);
    // Traced: 10 at 8.50 is 85.00 and 3 at 2.00 is 6.00, together 91.00. Tax adds 7.01 and the 5
    // percent discount takes off 4.55, which leaves 93.46.
    QCOMPARE(out.total, Money::fromCents(9346));
    QCOMPARE(m_invNo.text(), u"SO000123"_s);
    QCOMPARE(m_custName.text(), u"Harbor Supply"_s);
    QCOMPARE(m_total.text(), u"93.46"_s);
    // The line of quantity 0 is shown, not stored.
    QCOMPARE(m_grid->maxRows(), 3);
    QCOMPARE(m_grid->getText(linegrid::Extended, 1), u"85.00"_s);
    QCOMPARE(m_grid->getText(linegrid::Taxable, 1), u"Y"_s);
    QCOMPARE(m_grid->getText(linegrid::Order, 2), u"0"_s);
    QCOMPARE(m_grid->getText(linegrid::Extended, 2), u".00"_s);
    QCOMPARE(m_grid->getText(linegrid::Extended, 3), u"6.00"_s);
    QCOMPARE(m_grid->getText(linegrid::ItemType, 3), u"nm"_s);

    Recordset so = m_fx->rows(u"SELECT * FROM so WHERE invno = 'SO000123'"_s);
    QCOMPARE(so.recordCount(), 1);
    QCOMPARE(so.money(u"amount"), Money::fromCents(9100));
    QCOMPARE(so.money(u"tax"), Money::fromCents(701));
    // The discount is taken on the amount before tax: 5 percent of 91.00 is 4.55. Taken after tax
    // it would be 4.90.
    QCOMPARE(so.money(u"dc"), Money::fromCents(455));
    QCOMPARE(so.toDouble(u"tdcpercent"), 5.0);
    QCOMPARE(so.money(u"balance"), Money::fromCents(9346));
    QCOMPARE(so.money(u"total"), Money::fromCents(9346));
    QCOMPARE(so.text(u"userid"), u"3RF"_s);
    QCOMPARE(so.text(u"housefactor"), u"H"_s);
    QCOMPARE(so.toInt(u"ordtype"), 0);
    QCOMPARE(so.toInt(u"ordstatus"), 0);
    QCOMPARE(so.text(u"salesman"), u"S1"_s);
    QCOMPARE(so.toDouble(u"commission"), 2.5);
    QCOMPARE(so.time(u"inputtime"), QTime(9, 5, 7));
    QCOMPARE(so.date(u"orddate"), QDate(2024, 3, 15));
    QCOMPARE(so.text(u"sadressname"), u"Harbor Supply"_s);
    QCOMPARE(so.text(u"scity"), u"Portland"_s);
    QVERIFY(!so.toBool(u"addedinshow"));

    Recordset lines = m_fx->rows(
        u"SELECT itemno, linenum, autonum, qord, unit, extended, applytax FROM sodetail "
        "WHERE invno = 'SO000123' ORDER BY linenum"_s);
    QCOMPARE(lines.recordCount(), 2);
    QCOMPARE(lines.text(u"itemno"), u"A100"_s);
    QCOMPARE(lines.toInt(u"linenum"), 1);
    QCOMPARE(lines.text(u"autonum"), u"SO0001230000"_s);
    QCOMPARE(lines.toDouble(u"unit"), 8.5);
    QCOMPARE(lines.text(u"applytax"), u"1"_s);
    lines.moveNext();
    QCOMPARE(lines.text(u"itemno"), u"B200"_s);
    QCOMPARE(lines.toInt(u"linenum"), 2);
    QCOMPARE(lines.text(u"autonum"), u"SO0001230001"_s);
    QCOMPARE(lines.toDouble(u"extended"), 6.0);
    // Posting also raises each item's quantity on sales orders by what was stored. C300, with
    // quantity 0, stays at 0.
    QCOMPARE(m_fx->db.cellQuantity(u"onso"_s, u"A100"_s), 10.0);
    QCOMPARE(m_fx->db.cellQuantity(u"onso"_s, u"B200"_s), 3.0);
    QCOMPARE(m_fx->db.cellQuantity(u"onso"_s, u"C300"_s), 0.0);
}

void TestQueuedOrder::tradeShowNumber() {
    const PostingOutcome out = post("A100\t2.5\r\n", true);
    QVERIFY2(out.posted, qPrintable(out.status));
    // The trade-show order draws from the same number sequence, 000123 here, and gets an "S" at
    // the end. The label and the stored key carry the full number.
    QCOMPARE(out.number, u"SO000123S"_s);
    QCOMPARE(m_invNo.text(), u"SO000123S"_s);
    Recordset so =
        m_fx->rows(u"SELECT addedinshow, amount FROM so WHERE invno = ?"_s, {u"SO000123S"_s});
    QVERIFY(so.toBool(u"addedinshow"));
    // A decimal quantity is priced, extended and stored as it is.
    QCOMPARE(so.money(u"amount"), Money::fromCents(2125));
    // 2.5 at 8.50 gives the 21.25 checked above; a quantity cut to 2 would give 17.00.
    QCOMPARE(m_fx->rows(u"SELECT qord FROM sodetail"_s).toDouble(u"qord"), 2.5);
}

void TestQueuedOrder::customerRules_data() {
    // The text after "UPDATE customer SET"; tax and dc are in cents. Each row changes one rule of
    // the customer in workedOrder(), so the untouched columns keep that order's 701, 455, 5.0 and
    // 2.5.
    QTest::addColumn<QString>("update");
    QTest::addColumn<qint64>("tax");
    QTest::addColumn<qint64>("dc");
    QTest::addColumn<double>("tdcpercent");
    QTest::addColumn<double>("commission");
    QTest::newRow("tax rate 0: no tax on a taxable item")
        << u"taxrate = 0"_s << qint64(0) << qint64(455) << 5.0 << 2.5;
    QTest::newRow("discount 0") << u"DcPercent = 0"_s << qint64(701) << qint64(0) << 0.0 << 2.5;
    // A discount below 0 counts as none and is not added to the total: dc and its percentage are
    // both stored as 0.
    QTest::newRow("negative discount")
        << u"DcPercent = -2"_s << qint64(701) << qint64(0) << 0.0 << 2.5;
    QTest::newRow("no salesperson")
        << u"salesperson = NULL"_s << qint64(701) << qint64(455) << 5.0 << 0.0;
    // A salesperson without an employee row doesn't stop the posting; the order is stored with
    // commission 0.
    QTest::newRow("salesperson not found")
        << u"salesperson = 'S9'"_s << qint64(701) << qint64(455) << 5.0 << 0.0;
    QTest::newRow("no price level, no ship-to name")
        << u"pricelevel = NULL, shipto = NULL"_s << qint64(701) << qint64(455) << 5.0 << 2.5;
}

void TestQueuedOrder::customerRules() {
    QFETCH(QString, update);
    QFETCH(qint64, tax);
    QFETCH(qint64, dc);
    QFETCH(double, tdcpercent);
    QFETCH(double, commission);
    m_fx->db.db().execute(u"UPDATE customer SET "_s + update);
    // The same amounts as the worked order, 91.00 before tax and discount, without its line of
    // quantity 0.
    const PostingOutcome out = post("A100\t10\r\nB200\t3\r\n");
    QVERIFY2(out.posted, qPrintable(out.status));
    Recordset so = m_fx->rows(u"SELECT * FROM so"_s);
    // raw() counts ten-thousandths, a hundred to the cent: a tax of 701 cents is 70100. Comparing
    // raw values also catches a fraction of a cent left unrounded.
    QCOMPARE(so.money(u"tax").raw(), tax * 100);
    QCOMPARE(so.money(u"dc").raw(), dc * 100);
    QCOMPARE(so.toDouble(u"tdcpercent"), tdcpercent);
    QCOMPARE(so.toDouble(u"commission"), commission);
    // For example, with tax rate 0 it is 9100 + 0 - 455 = 8645 cents, and with discount 0 it is
    // 9100 + 701 - 0 = 9801.
    QCOMPARE(so.money(u"total"), Money::fromCents(9100 + tax - dc));
    if (update.startsWith(u"salesperson = NULL"))
        QCOMPARE(so.text(u"salesman"), QString());
}

void TestQueuedOrder::shipTo_data() {
    QTest::addColumn<QString>("shipto");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    // The text, with its leading blank, is a marker and not a name: it copies the customer's own
    // name and address. It has to match exactly. In lower case it is taken as an ordinary ship-to
    // name, for which there is no row.
    QTest::newRow("same as bill to")
        << u" Same As Bill To"_s << u"Harbor Supply"_s << u"Portland"_s << u"ME"_s;
    QTest::newRow("compared with case")
        << u" same as bill to"_s << u" same as bill to"_s << QString() << QString();
    QTest::newRow("a ship-to row") << u"DEPOT"_s << u"DEPOT"_s << u"Bangor"_s << u"ME"_s;
    // A name without a row is still stored as the ship-to name, with city and state left empty,
    // and the order is posted.
    QTest::newRow("no ship-to row") << u"NOWHERE"_s << u"NOWHERE"_s << QString() << QString();
}

void TestQueuedOrder::shipTo() {
    QFETCH(QString, shipto);
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, state);
    // Inserted for every row of the table, so that the cases expecting an empty city show that
    // DEPOT's address isn't used for another name.
    m_fx->db.db().execute(
        u"INSERT INTO shipto (custno, shiptoname, address1, city, state) "
        "VALUES ('C1', 'DEPOT', '9 Mill Rd', 'Bangor', 'ME')"_s);
    m_fx->db.db().execute(u"UPDATE customer SET shipto = ?"_s, {shipto});
    const PostingOutcome out = post("B200\t1\r\n");
    QVERIFY2(out.posted, qPrintable(out.status));
    Recordset so = m_fx->rows(u"SELECT * FROM so"_s);
    QCOMPARE(so.text(u"sadressname"), name);
    QCOMPARE(so.text(u"scity"), city);
    QCOMPARE(so.text(u"sstate"), state);
}

void TestQueuedOrder::unknownCustomer() {
    const PostingOutcome out = post("A100\t1\r\n", false, u"NOBODY"_s);
    QVERIFY(!out.posted);
    // An unknown customer is a result and not a failure: nothing is posted and the status stays
    // empty. Failed lookups, in failingLookups(), do give a status.
    QCOMPARE(out.status, QString());
    QCOMPARE(m_grid->maxRows(), 0);
    QCOMPARE(count(u"so"_s), 0);
}

void TestQueuedOrder::itemMissingInTheThirdRecord() {
    m_invNo.setText(u"earlier"_s);
    // Read before the posting, to show at the end that an order given up while its lines are read
    // uses up no number.
    const QString next = m_fx->db.nextNumber(u"no_salesorder"_s);
    const PostingOutcome out = post("A100\t1\r\nB200\t2\r\nZ999\t3\r\nC300\t1\r\n");
    QVERIFY(!out.posted);
    QCOMPARE(out.status, QString());
    // Reading stops at Z999. The two lines before it stay in the grid, C300 after it is never
    // reached, and the number label keeps its earlier text.
    QCOMPARE(m_grid->maxRows(), 2);
    QCOMPARE(m_invNo.text(), u"earlier"_s);
    QCOMPARE(count(u"so"_s), 0);
    QCOMPARE(count(u"sodetail"_s), 0);
    QCOMPARE(m_fx->db.nextNumber(u"no_salesorder"_s), next);
}

// The order's items and price rules are read for all its lines at once: every line gets the cell
// and the price it would get priced alone, in orders longer than one read too.
void TestQueuedOrder::linesPricedAsAlone() {
    Connection& c = m_fx->db.db();
    // The price level lets rules written for "LVL" apply to this customer, beside those for C1 and
    // those for all customers.
    c.execute(u"UPDATE customer SET pricelevel = 'LVL'"_s);
    c.execute(u"UPDATE item SET pricecode = 'G1' WHERE uid = 'A100'"_s);
    // A matrix item: its first cell by row and column is BLUE/M.
    c.execute(
        u"INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode, salesum, "
        "taxable) VALUES ('M400', 'RED', 'L', 'Shirt', 20, 8, 'G2', 'EA', 0), "
        "('M400', 'BLUE', 'S', 'Shirt', 12, 8, 'G2', 'EA', 0), "
        "('M400', 'BLUE', 'M', 'Shirt', 11, 8, 'G2', 'EA', 0)"_s);
    QStringList lines;
    // Items I01 to I18 cost the customer 10 + i before any rule, fall in turn into price codes G4,
    // G5 and G3, and are ordered in quantities from 1 to 7, so that different rules and quantity
    // tiers are met.
    for (int i = 1; i <= 18; ++i) {
        const QString uid = u"I%1"_s.arg(i, 2, 10, QChar(u'0'));
        c.execute(
            u"INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode, "
            "salesum, taxable) VALUES (?, '', '', ?, ?, ?, ?, 'EA', 1)"_s,
            {uid, u"Item "_s + uid, 10.0 + i, 4.0 + i / 4, u"G%1"_s.arg(i % 3 + 3)});
        // One typed in lower case.
        lines << (i == 2 ? uid.toLower() : uid) + u'\t' + QString::number(i % 7 + 1);
    }
    // Each rule has tiers up to 2, 4, 6 and 8 pieces, with values p1 to p5 and commissions c1 to
    // c5. The upper bound belongs to its tier: 2 pieces of M400 get p1. The last argument changes
    // columns after the insert, for this rule alone.
    const auto rule = [&c](const QString& no, const QString& uid, const QString& uname,
                           int priority, int method, const QString& more = {}) {
        c.execute(
            u"INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, to3, "
            "to4, to5, p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES (?, ?, ?, ?, ?, 2, 4, "
            "6, 8, 0, 1, 2, 3, 4, 5, 1, 1.5, 2, 2.5, 3)"_s,
            {no, uid, uname, priority, method});
        if (!more.isEmpty())
            c.execute(u"UPDATE pricecode SET "_s + more + u" WHERE transnum = ?"_s, {no});
    };
    // Both this rule and the next fit A100. The lower priority number wins, so R02 takes 2 off
    // 8.50 and gives 6.50; at 1 piece this one would give 7.50.
    rule(u"R01"_s, u"A100"_s, u"C1"_s, 5, 1);
    rule(u"R02"_s, u"G1"_s, u"LVL"_s, 3, 1, u"p1 = 2"_s);  // wins by priority
    rule(u"R04"_s, u"B200"_s, u" All Customers"_s, 2, 1, u"p1 = 0.5"_s);
    // Same priority as R04 and inserted after it, but the lower rule number wins: 2.00 less 0.25
    // is 1.75, where R04 would give 1.50.
    rule(u"R03"_s, u"B200"_s, u" All Customers"_s, 2, 1, u"p1 = 0.25"_s);  // wins the tie
    rule(u"R05"_s, u"C300"_s, u" All Customers"_s, 1, 10);
    rule(u"R06"_s, u"I01"_s, u"C9"_s, 1, 4);  // another customer's
    rule(u"R07"_s, u" All Items"_s, u" All Customers"_s, 9, 0);
    rule(u"R08"_s, u"G4"_s, u"LVL"_s, 4, 3);
    // A price with half a cent, the same in the first three tiers, to check rounding: 12.125 is
    // stored as 12.13.
    rule(u"R09"_s, u"I17"_s, u"C1"_s, 1, 4, u"p1 = 12.125, p2 = 12.125, p3 = 12.125"_s);
    rule(u"R10"_s, u"G2"_s, u" All Customers"_s, 1, 1, u"p1 = 3"_s);
    // An earlier invoice of C1 with C300 at 2.75. Rule R05 takes its price from there, which is
    // why 2.75 is expected for C300 below.
    c.execute(u"INSERT INTO soinv (invno, custno, invdate) VALUES ('V1', 'C1', '2024-02-01')"_s);
    c.execute(
        u"INSERT INTO soinvdetail (autonum, invno, itemno, unit, commrate) VALUES "
        "('V10000', 'V1', 'C300', 2.75, 4)"_s);
    // Items with special rules are spread among the others, and A100 comes twice with different
    // quantities, so a result kept by item alone or given to the wrong line would show. Each index
    // counts in the list as already lengthened. With the last A100 there are 23 lines.
    lines.insert(3, u"A100\t3"_s);
    lines.insert(7, u"B200\t2"_s);
    lines.insert(9, u"C300\t1"_s);
    lines.insert(12, u"M400\t2"_s);
    lines << u"A100\t1"_s;
    QCOMPARE_GT(lines.size(), terminaldb::LineReads::kLinesPerRead);

    const PostingOutcome out = post((lines.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
    QVERIFY2(out.posted, qPrintable(out.status));
    Recordset stored = m_fx->rows(
        u"SELECT itemno, rowtext, coltext, qord, unit, dcpercent, dcamount, commrate FROM "
        "sodetail ORDER BY linenum"_s);
    // Every line has a quantity above 0, so all are stored and the n-th row by linenum is the n-th
    // line of the file. The loop below relies on this.
    QCOMPARE(stored.recordCount(), lines.size());
    // A second server prices each line on its own, by a separate getItemPrice() call, to compare
    // with what the posting stored from its reads for many lines.
    clsServer alone;
    alone.setDataSource(m_fx->db.dataSource());
    pricing::ServerPriceSource source(alone);
    QHash<QString, double> units;
    for (int n = 0; !stored.eof(); stored.moveNext(), ++n) {
        const QString item = stored.text(u"itemno");
        // Compared with the line in capitals: i02, typed in lower case, has to be stored under the
        // item's own spelling.
        QCOMPARE(item, lines[n].section(u'\t', 0, 0).toUpper());
        const pricing::ItemPrice p =
            pricing::getItemPrice(source, item, stored.text(u"rowtext"), stored.text(u"coltext"),
                                  QString::number(stored.toDouble(u"qord")), u"C1"_s, u"LVL"_s);
        QCOMPARE(stored.toDouble(u"unit"), p.unitPrice);
        QCOMPARE(stored.toDouble(u"dcpercent"), p.discountPercent);
        QCOMPARE(stored.toDouble(u"dcamount"), p.discountAmount.toDouble());
        QCOMPARE(stored.toDouble(u"commrate"), p.commissionRate);
        QCOMPARE(m_grid->getText(linegrid::UnitPrice, n + 1), QString::number(p.unitPrice));
        // Keyed by item, row and column. A100 comes twice and the later line replaces the earlier,
        // so the value checked below is that of 1 piece.
        units[item + u'/' + stored.text(u"rowtext") + u'/' + stored.text(u"coltext")] = p.unitPrice;
    }
    // Fixed numbers besides the comparison: if both ways of pricing were wrong alike, the loop
    // above would not notice.
    QCOMPARE(units.value(u"A100//"_s), 6.5);
    QCOMPARE(units.value(u"B200//"_s), 1.75);
    QCOMPARE(units.value(u"C300//"_s), 2.75);
    // 11 less R10's 3. At 20 or 12, the prices of the other two cells, the same rule would give 17
    // or 9, so this also shows which cell was chosen.
    QCOMPARE(units.value(u"M400/BLUE/M"_s), 8.0);
    QCOMPARE(units.value(u"I17//"_s), 12.13);
    // R07 at 7 pieces, tier 4: 16 less 4 percent.
    QCOMPARE(units.value(u"I06//"_s), 15.36);
}

void TestQueuedOrder::postingRefused() {
    const QString next = m_fx->db.nextNumber(u"no_salesorder"_s);
    // The item row goes between reading the lines and posting them.
    int turns = 0;
    // The callback is counted because the posting calls it several times. With two lines, the
    // third call comes after both have been read, when only the posting itself can still miss
    // B200.
    m_onEvents = [&] {
        if (++turns == 3)
            m_fx->db.db().execute(u"DELETE FROM item WHERE uid = 'B200'"_s);
    };
    const PostingOutcome out = post("A100\t1\r\nB200\t2\r\n");
    QVERIFY(!out.posted);
    QVERIFY2(out.status.contains(u"B200"_s) && out.status.contains(u"not found"_s),
             qPrintable(out.status));
    // Unlike an item missing while the lines are read, which leaves the labels alone, a refusal by
    // the posting is shown: error text for the number, the customer's name, and an empty total.
    QCOMPARE(m_invNo.text(), u"**ERROR**"_s);
    QCOMPARE(m_custName.text(), u"Harbor Supply"_s);
    QCOMPARE(m_total.text(), QString());
    QCOMPARE(count(u"so"_s), 0);
    QCOMPARE(count(u"sodetail"_s), 0);
    // A100 is the line before the one refused and could have been posted alone. Its quantity on
    // order has to be 0 and the number unused, so the order is stored whole or not at all.
    QCOMPARE(m_fx->db.cellQuantity(u"onso"_s, u"A100"_s), 0.0);
    QCOMPARE(m_fx->db.nextNumber(u"no_salesorder"_s), next);
}

void TestQueuedOrder::failingLookups_data() {
    QTest::addColumn<QString>("statement");
    // How far the posting got: 0 when a lookup fails before any line is shown, 2 when it fails
    // after both lines were read, which is where salesperson, ship-to and order number are looked
    // up.
    QTest::addColumn<int>("gridRows");
    QTest::newRow("customer lookup") << u"ALTER TABLE customer RENAME TO customer_gone"_s << 0;
    QTest::newRow("item lookup") << u"ALTER TABLE item RENAME TO item_gone"_s << 0;
    QTest::newRow("pricing query") << u"ALTER TABLE pricecode RENAME TO pricecode_gone"_s << 0;
    QTest::newRow("salesperson lookup") << u"ALTER TABLE employee RENAME TO employee_gone"_s << 2;
    // Two statements, split in the test. The customer first gets a ship-to with a name of its own,
    // since "same as bill to" is filled from the customer.
    QTest::newRow("ship-to lookup")
        << u"UPDATE customer SET shipto = 'DEPOT'; ALTER TABLE shipto RENAME TO shipto_gone"_s << 2;
    QTest::newRow("no number source") << u"DELETE FROM no_setup WHERE sourcename = "
                                         "'no_salesorder'"_s
                                      << 2;
}

void TestQueuedOrder::failingLookups() {
    QFETCH(QString, statement);
    QFETCH(int, gridRows);
    for (const QString& s : statement.split(u"; "_s))
        m_fx->db.db().execute(s);
    const PostingOutcome out = post("A100\t1\r\nB200\t2\r\n");
    QVERIFY(!out.posted);
    QVERIFY2(!out.status.isEmpty(), "the failure is told");
    QCOMPARE(m_grid->maxRows(), gridRows);
    // True for the customer lookup row alone: the ship-to row's statement names customer too, and
    // the second condition lets it go on to the count.
    if (statement.contains(u"customer") && !statement.contains(u"shipto"))
        return;
    QCOMPARE(count(u"so"_s), 0);
}

// Every cell of a terminal's grid as text, row by row.
static QStringList gridTexts(const SpreadGrid& grid) {
    QStringList rows;
    // Rows and columns count from 1, and getText() takes the column first.
    for (int r = 1; r <= grid.maxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= grid.maxCols(); ++c)
            cells << grid.getText(c, r);
        rows << cells.join(u'|');
    }
    return rows;
}

void TestQueuedOrder::gridShowsTheLastOrderAlone_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("between");
    // When given: undoes between, and the last order is third, posted after second.
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QByteArray>("third");
    QTest::addColumn<int>("rows");
    const QByteArray three = "A100\t10\r\nC300\r\nB200\t3\r\n";
    const QByteArray one = "B200\t1\r\n";
    // Z999 doesn't exist, so this order shows one row and is not posted. Shown after three rows,
    // it proves that rows 2 and 3 of the order before are taken away.
    const QByteArray missingSecond = "B200\t1\r\nZ999\t2\r\nA100\t1\r\n";
    const QString itemGone = u"ALTER TABLE item RENAME TO item_gone"_s;
    const QString itemBack = u"ALTER TABLE item_gone RENAME TO item"_s;
    QTest::newRow("fewer lines") << three << one << QString() << QString() << QByteArray() << 1;
    QTest::newRow("more lines") << QByteArray("C300\t2\r\n") << three << QString() << QString()
                                << QByteArray() << 3;
    QTest::newRow("item missing in the second line")
        << three << missingSecond << QString() << QString() << QByteArray() << 1;
    QTest::newRow("item lookup failing")
        << three << one << itemGone << QString() << QByteArray() << 0;
    QTest::newRow("pricing query failing")
        << three << one << u"ALTER TABLE pricecode RENAME TO pricecode_gone"_s << QString()
        << QByteArray() << 0;
    // Rows taken away and made again: the new rows show every column of their lines.
    QTest::newRow("more lines after an item missing")
        << three << missingSecond << QString() << QString() << three << 3;
    QTest::newRow("more lines after the item lookup failed")
        << three << one << itemGone << itemBack << three << 3;
}

// The rows of an order are written over the rows of the order before: what the grid shows is
// what a grid that showed nothing before shows of the same order.
void TestQueuedOrder::gridShowsTheLastOrderAlone() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, between);
    QFETCH(QString, undo);
    QFETCH(QByteArray, third);
    QFETCH(int, rows);
    QVERIFY(post(first).posted);
    QVERIFY(m_grid->maxRows() > 0);
    if (!between.isEmpty())
        m_fx->db.db().execute(between);
    post(second);
    if (!undo.isEmpty())
        m_fx->db.db().execute(undo);
    // The order the grid has to show at the end. Without an undo the broken table stays broken, so
    // the fresh tab below meets the same failure and shows the same rows.
    const QByteArray last = third.isEmpty() ? second : third;
    if (!third.isEmpty())
        QVERIFY(post(third).posted);
    FreshTab fresh;
    postOn(fresh.tab, last);
    QCOMPARE(m_grid->maxRows(), rows);
    QCOMPARE(gridTexts(*m_grid), gridTexts(fresh.grid));
    // Redraw has to be on again after these orders, failed ones included; a sheet left with it off
    // would no longer show its changes.
    QVERIFY(m_grid->sheet().redraw());
}

// The tab is drawn as the window's events run: of the orders posted since the last drawing, the
// last alone is written to the grid and the labels, as if it were the only one.
void TestQueuedOrder::ordersPostedBetweenDrawsAreNeverDrawn() {
    const QByteArray three = "A100\t10\r\nC300\r\nB200\t3\r\n";
    const QByteArray one = "B200\t1\r\n";
    m_invNo.setText(u"before"_s);
    QVERIFY(postOn(m_tab, three, false, u"C1"_s, false).posted);
    QCOMPARE(m_grid->maxRows(), 0);
    QCOMPARE(m_invNo.text(), u"before"_s);
    const PostingOutcome last = postOn(m_tab, one, false, u"C1"_s, false);
    QVERIFY(last.posted);
    QCOMPARE(m_grid->maxRows(), 0);
    m_tab.draw();
    FreshTab fresh;
    postOn(fresh.tab, one);
    QCOMPARE(gridTexts(*m_grid), gridTexts(fresh.grid));
    // Compared with the outcome and not with the fresh tab, whose posting stores the order once
    // more under a number of its own.
    QCOMPARE(m_invNo.text(), last.number);
    QCOMPARE(m_custName.text(), u"Harbor Supply"_s);
    QCOMPARE(m_total.text(), fresh.total.text());
    // Drawn once: nothing changed since, nothing is written again.
    m_grid->setText(linegrid::ItemNo, 1, u"X"_s);
    m_tab.draw();
    QCOMPARE(m_grid->getText(linegrid::ItemNo, 1), u"X"_s);
}

// The window's events may run between an order's lines, and draw the lines read so far: the next
// drawing shows the whole order.
void TestQueuedOrder::tabDrawnBetweenLinesShowsTheWholeOrderNext() {
    const QByteArray three = "A100\t10\r\nC300\r\nB200\t3\r\n";
    int drawings = 0;
    m_onEvents = [&] {
        // Draws at the first call only, when one line has been read, and leaves the later lines
        // undrawn. That is why the grid still has one row after the posting.
        if (drawings++ == 0)
            m_tab.draw();
    };
    QVERIFY(postOn(m_tab, three, false, u"C1"_s, false).posted);
    QCOMPARE(m_grid->maxRows(), 1);
    m_tab.draw();
    // The callback refers to the local counter, and the posting for the fresh tab would call it
    // too.
    m_onEvents = nullptr;
    FreshTab fresh;
    postOn(fresh.tab, three);
    QCOMPARE(m_grid->maxRows(), 3);
    QCOMPARE(gridTexts(*m_grid), gridTexts(fresh.grid));
}

// The queue processor takes every "*.ord" of its queue, whatever its stem: an order whose name
// gives its terminal is posted and filed under its own name; one whose name gives no terminal
// with a tab, or that is larger than any terminal's order, stays queued and is named, in its row
// and once in the window's messages, after every pass.
void TestQueuedOrder::everyOrderFileOfTheQueue() {
    HandorderFixture fx;
    fx.installForTheEngine();
    const auto queued = [&fx](const QString& stem, const QByteArray& lines) {
        queue::writeCustomer(QDir(fx.queueFolder()).filePath(queue::queuedCustomerName(stem)),
                             {u"C1"_s, u"Harbor Supply"_s});
        HandorderFixture::orderFileIn(fx.queueFolder(), queue::queuedOrderName(stem), lines);
    };
    // Posted: the terminal's digit after the first "T", whatever stands around it.
    const QStringList posted{u"20240315T3"_s, u"T2"_s, u"order of T5, the 15th"_s};
    for (const QString& stem : posted)
        queued(stem, "A100\t1\r\n");
    const QString noTerminal =
        u"... is left in the queue: its name gives no terminal 1 to 6 after "
        "its first \"T\", so its order cannot be posted."_s;
    // In turn: no T at all, a digit outside 1 to 6, a small t, which doesn't count, and nothing
    // after the T.
    const QStringList left{u"ORDER1"_s, u"Order7T7"_s, u"20240315_142530t3"_s, u"T"_s};
    for (const QString& stem : left)
        queued(stem, "A100\t1\r\n");
    // Its name gives terminal 4, so its size alone keeps it in the queue: one byte over the limit.
    const QString large = u"20240315_142531T4"_s;
    queued(large, QByteArray(queue::kMaxOrderFileSize + 1, 'x'));

    // Made before the window, so that a message box opened at any later point is recorded here
    // instead of waiting for an answer. The test expects none.
    Dialogs::Script script;
    // Declared before the window, so it runs after the window is destroyed and before the fixture
    // goes: the shared database is let go once nothing uses it and while it still exists.
    const auto released = qScopeGuard([] { terminaldb::release(); });
    frmTerminalMain w(fx.program);
    QVERIFY(w.Form_Load());
    // The timers are stopped so that passes run only where the test calls them; they are stopped
    // again after each pass.
    w.timer1().stop();
    w.timer2().stop();
    if (TestDatabase::onServer())
        QVERIFY(terminaldb::server().connection().dataSource().startsWith(
            u"DSN="_s + QLatin1String(Connection::kServerDataSourceName)));
    w.findChild<QLineEdit*>("txtDefQty")->setText(u"0"_s);
    w.listQueuedOrders(w.queueFolder(), u"*.ord"_s);
    auto* que = w.findChild<SpreadGrid*>("fQue");
    // Before the first pass all eight orders are listed: three to be posted, four without a
    // terminal, and the large one. Each pass then has to leave five.
    QCOMPARE(que->maxRows(), int(posted.size() + left.size()) + 1);
    const auto leftText = [&](const QString& stem) {
        const QString name = queue::queuedOrderName(stem);
        return stem == large ? name +
                                   u" is left in the queue: at %1 bytes it is larger than any "
                                   "order a terminal saves, so it is not read."_s.arg(
                                       queue::kMaxOrderFileSize + 1)
                             : QString(noTerminal).replace(u"..."_s, name);
    };
    // Two passes, because the skipped orders are met again in the second: their rows are marked
    // each time, but the window's messages may name them once only.
    for (int pass = 0; pass < 2; ++pass) {
        w.Timer2_Timer();
        w.timer1().stop();
        w.timer2().stop();
        QCOMPARE(que->maxRows(), int(left.size()) + 1);
        for (int r = 1; r <= que->maxRows(); ++r) {
            const QString stem = queue::stemOf(que->getText(2, r));
            QVERIFY2(left.contains(stem) || stem == large, qPrintable(stem));
            QCOMPARE(que->getText(6, r), u"** SKIPPED ** "_s + leftText(stem));
        }
    }
    QCOMPARE(script.messages(), QStringList());
    // Named once each in the window's messages.
    QStringList named;
    // Cuts off the date, time and two blanks before each message, 21 characters, measured on a
    // pattern of the same length. Both lists are sorted, so order doesn't matter, but a message
    // given twice would make them differ.
    for (const QString& m : w.messages())
        named << m.mid(u"MM/dd/yyyy hh:mm:ss  "_s.size());
    named.sort();
    QStringList expected;
    for (const QString& stem : left + QStringList{large})
        expected << leftText(stem);
    expected.sort();
    QCOMPARE(named, expected);

    // The posted orders are filed under their own stems and stored as their terminals'.
    for (const QString& stem : posted) {
        QVERIFY2(QFile::exists(fx.program + u"/ordsaved/"_s + queue::savedOrderName(stem)),
                 qPrintable(stem));
        QVERIFY(QFile::exists(fx.program + u"/ordsaved/"_s + queue::savedCustomerName(stem)));
    }
    // The user is the terminal's digit followed by "RF", so the three names T3, T2 and T5 give
    // these users, one order each.
    QStringList users;
    for (Recordset so = fx.rows(u"SELECT userid FROM so ORDER BY userid"_s); !so.eof();
         so.moveNext())
        users << so.text(u"userid");
    QCOMPARE(users, (QStringList{u"2RF"_s, u"3RF"_s, u"5RF"_s}));
    // The others stay queued as they were, with their customer files.
    QStringList queuedFiles;
    // Five orders with an order file and a customer file each make ten names. Exact equality also
    // shows that the posted orders' files have left the queue.
    for (const QString& stem : left + QStringList{large})
        queuedFiles << queue::queuedOrderName(stem) << queue::queuedCustomerName(stem);
    queuedFiles.sort();
    QStringList inQueue = fx.files(u"ordqueue"_s);
    inQueue.sort();
    QCOMPARE(inQueue, queuedFiles);
}

QTEST_MAIN(TestQueuedOrder)
#include "tst_queuedorder.moc"
