/*
 * Takes sales orders through picking to posted pick tickets, and in one test on to invoices,
 * against a database filled afresh for each test. PickAllocation holds the worksheet rows and
 * hands out quantities; pickrun::build() reads the orders, draws on that allocation and returns a
 * batch of headers and lines; post() gives the batch to the server, which numbers and stores the
 * tickets. A test therefore adds orders, adds worksheet rows, builds and then posts, in that
 * order. The allocation keeps its running figures between calls, so a second build within a test
 * starts from a new one.
 */
#include <QTest>

#include "base/Clock.h"
#include "desktop/DesktopState.h"
#include "desktop/so/PickAllocation.h"
#include "desktop/so/PickTicketInvoicing.h"
#include "desktop/so/PickTicketRun.h"
#include "server/clsServer.h"
#include "tests/desktop/MasterFormFixture.h"

// Lets lists of the type pass through QVariant, which is how a data table hands its columns to
// QFETCH.
Q_DECLARE_METATYPE(PickAllocation::Line)

// An order line of a taxed order: item, quantity, unit price, taxable, line kind.
struct TaxedLine {
    QString item;
    double qord = 0;
    double unit = 0;
    bool taxable = true;
    // The default kind is one of those that count for tax; the closing query of
    // taxReachesTheInvoice() names them as nm, m and mp.
    QString kind = "nm";
};
Q_DECLARE_METATYPE(TaxedLine)

// The pick ticket generation without its window: the allocation of the picking list among the
// order lines, the choice of orders and the batch of tickets posted.
class TestPickRun : public QObject {
    Q_OBJECT

    using Line = PickAllocation::Line;

    // Builds an untouched order line: nothing back-ordered and the whole quantity still remaining.
    // A case that needs the quantities to differ changes a copy afterwards, as the rows "all picks
    // qremain" and "back order from qbord" do. A pack of 0 means the line is not bound to packs.
    static Line line(qint64 linenum, double qord, double pack = 0, const QString& item = "A",
                     const QString& row = {}, const QString& col = {}) {
        Line l;
        l.linenum = linenum;
        l.itemno = item;
        l.rowtext = row;
        l.coltext = col;
        l.qord = qord;
        l.qbord = 0;
        l.qremain = qord;
        l.scalefactor = pack;
        return l;
    }

    // The ship argument lands in orddate, which run() expects back as the ticket's shipdate. Mind
    // the order of the bound values: ordtype goes in before payflag, the reverse of the arguments.
    // commrate1 is stored as NULL on purpose, because run() checks that the header turns it into
    // 0.
    void addOrder(const QString& invno, const QString& cust, int payflag = 0, int ordtype = 0,
                  const QDate& ship = QDate(2026, 5, 1)) {
        m_fx->db().execute(
            "INSERT INTO so (invno, custno, badressname, invdate, orddate, canceldate, ordtype, "
            "payflag, terms, commrate1, total, amount) VALUES (?, ?, 'Acme', '2026-04-01', ?, "
            "'2026-06-30', ?, ?, 'N30', NULL, 0, 0)",
            {invno, cust, ship, ordtype, payflag});
    }
    void addLine(const QString& invno, int linenum, const QString& item, double qord,
                 double unit = 2, int colpos = 0) {
        m_fx->db().execute(
            "INSERT INTO sodetail (invno, linenum, colpos, itemno, rowtext, coltext, qord, qshp, "
            "qbord, qremain, scalefactor, unit, description, autonum) VALUES (?, ?, ?, ?, '', '', "
            "?, 0, ?, ?, 0, ?, 'd', ?)",
            {invno, linenum, colpos, item, qord, qord, qord, unit,
             invno + QString::number(linenum * 10 + colpos)});
    }
    void addCustomer(const QString& uid, const QString& name) {
        m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES (?, ?)", {uid, name});
    }
    // Returns the server's message; the tests take an empty one as posted and a text as refused.
    QString post(pickrun::Batch& b) {
        QString none;
        return desk::gServer->Update_PickTicket(none, 1, b.headers, b.lines, 0);
    }
    QStringList tickets() {
        QStringList out;
        for (Recordset r = m_fx->db().query("SELECT invno, srcsono FROM sopick ORDER BY invno");
             !r.eof(); r.moveNext())
            out << r.text(u"invno") + ":" + r.text(u"srcsono");
        return out;
    }

private slots:
    // QSKIP in initTestCase leaves out the whole class, so none of the inserts below reach a
    // shared server database.
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the desktop tests run on the company database file");
    }
    // Qt calls this before each test function and again before each data row, so no row sees the
    // tickets or counters of another. The counter starts at 42 with five digits, which makes
    // PT00042 the first ticket of a test.
    void init() {
        m_fx = std::make_unique<MasterFormFixture>();
        m_fx->numbering("no_pickticket", 1, "PT", 5, 42);
        // The items Q and Z are deliberately not among these: missingItemPostsNothing() needs an
        // ordered item without an item record.
        for (const char* item : {"A", "B", "C", "N"})
            m_fx->db().execute(
                "INSERT INTO item (uid, itemrow, itemcol, stock, socut) VALUES "
                "(?, '', '', 5, 0)",
                {QString::fromLatin1(item)});
        // The first two names differ right after "O'B". With the percent sign taken literally
        // "O'B%" fits C2 alone; taken as a wildcard it would fit C1 as well.
        addCustomer("C1", "O'Brien Ltd");
        addCustomer("C2", "O'B% Traders");
        addCustomer("C3", "Zed");
    }
    void cleanup() { m_fx.reset(); }

    void allocation_data();
    void allocation();
    void worksheetRowsTaken();
    void customerFilter();
    void run();
    void openTicketSkipsOnlyThatOrder();
    void missingItemPostsNothing();
    void taxReachesTheInvoice_data();
    void taxReachesTheInvoice();

private:
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPickRun::allocation_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<bool>("backOrder");
    QTest::addColumn<QList<double>>("picks");  // 0: nothing picked
    QTest::addColumn<double>("rest");
    QTest::addColumn<double>("generated");
    QTest::newRow("limit 10, no pack") << "10" << QList<Line>{line(1, 6), line(2, 6), line(3, 6)}
                                       << false << QList<double>{6, 4, 0} << 0.0 << 10.0;
    // Two packs of 4 fit into 10, so 8 are picked and 2 are left. The expected rest is -2, not 2:
    // what is left below a pack is held as a negative, and the second line gets nothing although
    // it asks for just 2 and has no pack.
    QTest::newRow("pack 4, rest 10, base 12") << "10" << QList<Line>{line(1, 12, 4), line(2, 2, 0)}
                                              << false << QList<double>{8, 0} << -2.0 << 8.0;
    // Less than one pack is there from the start, so nothing is picked and the 3 turns into -3.
    QTest::newRow("pack 4, rest 3")
        << "3" << QList<Line>{line(1, 12, 4)} << false << QList<double>{0} << -3.0 << 0.0;
    // The line could take 6, but one whole pack of 4 is what both the line and the row allow.
    QTest::newRow("pack 4, rest 4, base 6")
        << "4" << QList<Line>{line(1, 6, 4)} << false << QList<double>{4} << 0.0 << 4.0;
    QTest::newRow("pack 4, rest 8, base 12")
        << "8" << QList<Line>{line(1, 12, 4)} << false << QList<double>{8} << 0.0 << 8.0;
    // Ordered 9 with 5 remaining: an unlimited row gives 5, not 9. Its rest stays at kNoLimit
    // while generated still adds up, 5 + 3 = 8.
    Line partly = line(1, 9);
    partly.qremain = 5;
    QTest::newRow("all picks qremain")
        << PickAllocation::kAll << QList<Line>{partly, line(2, 3)} << false << QList<double>{5, 3}
        << PickAllocation::kNoLimit << 8.0;
    // On a back order the base is qbord, so 2 are picked though 9 remain on the line.
    Line back = line(1, 9);
    back.qbord = 2;
    QTest::newRow("back order from qbord")
        << "10" << QList<Line>{back} << true << QList<double>{2} << 8.0 << 2.0;
    // The cells of a matrix line share its number: they draw on the first cell's row, whatever
    // their own item.
    QTest::newRow("matrix line") << "10"
                                 << QList<Line>{line(1, 4), line(1, 4, 0, "Z"), line(2, 4, 0, "Z")}
                                 << false << QList<double>{4, 4, 0} << 2.0 << 8.0;
    // The row's 6.6 is rounded to 7 and the line's 2.5 gives 2, which leaves 5 for the second
    // line. Cutting 6.6 down to 6 would leave 4.
    QTest::newRow("whole numbers") << "6.6" << QList<Line>{line(1, 2.5), line(2, 9)} << false
                                   << QList<double>{2, 5} << 0.0 << 7.0;
}

void TestPickRun::allocation() {
    QFETCH(QString, quantity);
    QFETCH(QList<Line>, lines);
    QFETCH(bool, backOrder);
    QFETCH(QList<double>, picks);
    QFETCH(double, rest);
    QFETCH(double, generated);
    PickAllocation a;
    QVERIFY(a.addRow("X", "A", PickAllocation::kAll, PickAllocation::kAll, quantity));
    a.startOrder();
    QList<double> got;
    // A line that gets nothing yields an empty optional, folded here into the 0 of the picks
    // column; worksheetRowsTaken() tells the two apart.
    for (const Line& l : lines)
        got << a.pick(l, backOrder).value_or(0);
    QCOMPARE(got, picks);
    QCOMPARE(a.rows().first().rest, rest);
    QCOMPARE(a.rows().first().generated, generated);
}

void TestPickRun::worksheetRowsTaken() {
    PickAllocation a;
    // A row is refused when its mark is blank or when its quantity is zero, negative, empty or not
    // a number.
    QVERIFY(!a.addRow("", "A", "", "", "5"));
    QVERIFY(!a.addRow("X", "A", "", "", "0"));
    QVERIFY(!a.addRow("X", "A", "", "", "-3"));
    QVERIFY(!a.addRow("X", "A", "", "", ""));
    QVERIFY(!a.addRow("X", "A", "", "", "abc"));
    QVERIFY(a.addRow("X", "A", PickAllocation::kAll, "L", "5"));
    QVERIFY(a.addRow("X", "A", "RED", PickAllocation::kAll, "0.4"));
    // A line takes the first row it fits; a last row of 0.4 (0 when rounded) stops nothing.
    a.startOrder();
    // The item is matched without regard to case. This takes 3 of the first row's 5 and leaves 2
    // for later orders.
    QCOMPARE(a.pick(line(1, 3, 0, "a", "BLUE", "L")), std::optional<double>(3));
    QCOMPARE(a.pick(line(2, 3, 0, "A", "RED", "M")), std::nullopt);
    // The next order's line of the same number is matched on its own; a further cell of the
    // line draws on the row of its first cell.
    a.startOrder();
    QCOMPARE(a.pick(line(2, 3, 0, "A", "RED", "M")), std::nullopt);
    // On its own this cell would fit the first row, which still has 2. It gets nothing because the
    // line's first cell, size M, was tied to the row of 0.4.
    QCOMPARE(a.pick(line(2, 3, 0, "A", "RED", "L")), std::nullopt);
    a.startOrder();
    // After startOrder() the same cell is the first of its line, finds the first row and gets the
    // 2 that are left of the 3 wanted. That brings the row to its full 5.
    QCOMPARE(a.pick(line(2, 3, 0, "A", "RED", "L")), std::optional<double>(2));
    QCOMPARE(a.rows().at(0).generated, 5.0);
}

void TestPickRun::customerFilter() {
    const pickrun::Condition c = pickrun::buildCustomerFilter("where", 1, 0, " O'B% ", "");
    QCOMPARE(c.text, QString(" where customer.uname LIKE ? ESCAPE '\\'"));
    QCOMPARE(c.params.size(), 1);
    // A field number the filter does not know gives an empty condition, not a broken one.
    QCOMPARE(pickrun::buildCustomerFilter("and", 13, 0, "x", "").text, QString());
    QCOMPARE(pickrun::buildCustomerFilter("and", 0, 2, "A", "").text,
             QString(" and customer.uid BETWEEN ? AND ?"));
    // "Begin With" takes the text literally: "O'B%" finds the name that begins with it only.
    addOrder("S1", "C1");
    addOrder("S2", "C2");
    addOrder("S3", "C3");
    for (const char* o : {"S1", "S2", "S3"})
        addLine(o, 1, "A", 1);
    pickrun::Criteria k;
    k.customers = pickrun::Criteria::Customers::Filter;
    k.filter[0] = {1, 0, "O'B%", {}};
    PickAllocation a;
    a.addRow("X", "A", "", "", PickAllocation::kAll);
    pickrun::Batch b = pickrun::build(*desk::gServer, k, a, "BOB");
    QCOMPARE(b.tickets, 1);
    QCOMPARE(b.headers.text(u"srcsono"), QString("S2"));
    // A second, incomplete condition is left out.
    k.filter[0] = {1, 0, "o'", {}};
    k.filter[1] = {0, 1, " ", {}};
    PickAllocation again;
    again.addRow("X", "A", "", "", PickAllocation::kAll);
    // Without regard to case "o'" begins both O'Brien Ltd and O'B% Traders, hence two tickets. The
    // first batch was not posted, so no open ticket stands in the way of S2.
    QCOMPARE(pickrun::build(*desk::gServer, k, again, "BOB").tickets, 2);
}

// Six orders, of which S1, S5 and S6 give a ticket. The others drop out for their payflag (S2, S3)
// or because no worksheet row names their item (S4).
void TestPickRun::run() {
    addOrder("S1", "C1", 0, 0, QDate(2026, 5, 3));
    addOrder("S2", "C1", 3);  // completed
    addOrder("S3", "C3", 4);  // cancelled
    addOrder("S4", "C3");     // its lines are all of an item not listed
    addOrder("S5", "C3", 0, 1, QDate(2026, 5, 9));
    addOrder("S6", "C1", 0, 0, QDate(2026, 5, 20));
    addLine("S1", 1, "A", 3, 2.5);
    addLine("S1", 2, "B", 1, 10);
    addLine("S2", 1, "A", 3);
    addLine("S3", 1, "A", 3);
    addLine("S4", 1, "Z", 3);
    addLine("S5", 1, "A", 2);
    addLine("S6", 1, "B", 0);
    addLine("S6", 2, "A", 1);
    pickrun::Criteria k;
    k.orderShipDate = true;
    // A cancel date given here replaces the orders' own 2026-06-30 on both headers and lines.
    k.cancelDate = QDate(2026, 7, 4);
    k.sort = 9;  // shipping date
    PickAllocation a;
    a.addRow("X", "A", "", "", PickAllocation::kAll);
    // One piece of B is allowed in the whole run, and S1's second line uses it up.
    a.addRow("X", "B", "", "", "1");
    pickrun::Batch b = pickrun::build(*desk::gServer, k, a, "BOB");
    QCOMPARE(b.tickets, 3);
    // The batch layout is pinned: a column added to or dropped from the headers or lines has to be
    // followed here.
    QCOMPARE(b.headers.fieldCount(), 63);
    QCOMPARE(b.lines.fieldCount(), 31);
    QCOMPARE(b.headers.text(u"srcsono"), QString("S1"));
    // 3 at 2.50 and 1 at 10.00 make 17.50.
    QCOMPARE(b.headers.money(u"amount").toDouble(), 17.5);
    QCOMPARE(b.headers.date(u"shipdate"), QDate(2026, 5, 3));
    QCOMPARE(b.headers.date(u"canceldate"), QDate(2026, 7, 4));
    QCOMPARE(b.headers.toDouble(u"commrate1"), 0.0);
    QCOMPARE(b.lines.date(u"canceldate"), QDate(2026, 7, 4));
    QCOMPARE(b.lines.toDouble(u"extended"), 7.5);
    QCOMPARE(post(b), QString());
    QCOMPARE(tickets(), (QStringList{"PT00042:S1", "PT00043:S5", "PT00044:S6"}));
    // Three tickets were numbered from 42 on, so the counter now stands at 45.
    QCOMPARE(m_fx->db()
                 .query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_pickticket'")
                 .text(u"nnextno"),
             QString("45"));
    // The back order picked its qbord; S6's line without a quantity is left out.
    QCOMPARE(m_fx->fx.db.count("sopickdetail", "invno = 'PT00043' AND qord = 2"), 1);
    QCOMPARE(m_fx->fx.db.count("sopickdetail", "invno = 'PT00044'"), 1);
    // Without the order's date the ticket ships today.
    m_fx->db().execute("DELETE FROM sopick");
    k.orderShipDate = false;
    // With no cancel date given, the ticket falls back to the order's own.
    k.cancelDate.reset();
    PickAllocation again;
    again.addRow("X", "A", "", "", PickAllocation::kAll);
    pickrun::Batch today = pickrun::build(*desk::gServer, k, again, "BOB");
    QCOMPARE(today.headers.date(u"shipdate"), Clock::today());
    QCOMPARE(today.headers.date(u"canceldate"), QDate(2026, 6, 30));
}

void TestPickRun::openTicketSkipsOnlyThatOrder() {
    addOrder("S1", "C1");
    addOrder("S2", "C1");
    addLine("S1", 1, "A", 1);
    addLine("S2", 1, "A", 1);
    m_fx->db().execute(
        "INSERT INTO sopick (invno, srcsono, payflag, orddate) VALUES ('P1', 'S1', "
        "0, '2026-05-02')");
    m_fx->db().execute(
        "INSERT INTO sopickdetail (autonum, invno, itemno, qord) VALUES "
        "('P10000', 'P1', 'A', 1)");
    QStringList asked;
    pickrun::Hooks hooks;
    // The hook is asked when an order already has an open ticket, with the order, that ticket and
    // the ticket's orddate. Returning false leaves this one order out and lets the run go on to
    // S2.
    hooks.anotherTicket = [&](const QString& order, const QString& ticket, const QDate& d) {
        asked << order + ":" + ticket + ":" + d.toString("MM/dd/yy");
        return false;
    };
    PickAllocation a;
    a.addRow("X", "A", "", "", PickAllocation::kAll);
    pickrun::Batch b = pickrun::build(*desk::gServer, {}, a, "BOB", hooks);
    QCOMPARE(asked, QStringList{"S1:P1:05/02/26"});
    QCOMPARE(b.tickets, 1);
    QCOMPARE(b.headers.text(u"srcsono"), QString("S2"));
}

void TestPickRun::missingItemPostsNothing() {
    addOrder("S1", "C1");
    addLine("S1", 1, "A", 1);
    addLine("S1", 2, "Q", 1);
    PickAllocation a;
    a.addRow("X", "A", "", "", PickAllocation::kAll);
    a.addRow("X", "Q", "", "", PickAllocation::kAll);
    pickrun::Batch b = pickrun::build(*desk::gServer, {}, a, "BOB");
    // The build accepts the unknown item; it is the posting that refuses. One bad line holds back
    // the whole batch, including the good line of item A, and no ticket number is used up.
    QCOMPARE(post(b), QString("Item No : Q Item Row :  Item Col :  not found! Check this item "
                              "then try again!"));
    QCOMPARE(m_fx->fx.db.count("sopick"), 0);
    QCOMPARE(m_fx->db()
                 .query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_pickticket'")
                 .text(u"nnextno"),
             QString("42"));
}

void TestPickRun::taxReachesTheInvoice_data() {
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QList<TaxedLine>>("lines");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("total");
    // Taxable are 5 x 11.80 + 5 x 6.75 = 92.75. With the untaxed 20.00 the goods come to 112.75,
    // and with 7.88 of tax to 120.63.
    const QList<TaxedLine> mixed{{"A", 5, 11.80}, {"B", 5, 6.75}, {"C", 2, 10.00, false}};
    // 8.50 % of the taxable 92.75 is 7.88375.
    QTest::newRow("order at 8.50 %") << 0 << 8.5 << mixed << "7.88"
                                     << "120.63";
    QTest::newRow("back order at 8.50 %") << 1 << 8.5 << mixed << "7.88"
                                          << "120.63";
    QTest::newRow("half a cent rounds up") << 0 << 0.5 << QList<TaxedLine>{{"A", 1, 1.00}} << "0.01"
                                           << "1.01";
    // The kinds the ticket form leaves out of its figures are left out of the tax too.
    QTest::newRow("only counted kinds")
        << 0 << 10.0 << QList<TaxedLine>{{"A", 2, 5.00, true, "m"}, {"N", 1, 50.00, true, "ni"}}
        << "1.00"
        << "61.00";
    QTest::newRow("untaxed order") << 0 << 0.0 << mixed << "0.00"
                                   << "112.75";
}

// Follows the tax of one order from the built batch to the stored ticket and then to the invoice,
// comparing the same two amounts at each stage. A figure lost or rounded differently on the way
// shows up at the stage where it happens.
void TestPickRun::taxReachesTheInvoice() {
    QFETCH(int, ordtype);
    QFETCH(double, rate);
    QFETCH(QList<TaxedLine>, lines);
    QFETCH(QString, tax);
    QFETCH(QString, total);
    m_fx->numbering("no_salesinvoice1", 0, "IN", 5, 120);
    addOrder("S9", "C1", 0, ordtype);
    m_fx->db().execute("UPDATE so SET taxrate = ? WHERE invno = 'S9'", {rate});
    PickAllocation a;
    for (int i = 0; i < lines.size(); ++i) {
        const TaxedLine& l = lines[i];
        addLine("S9", i + 1, l.item, l.qord, l.unit);
        // addLine() leaves out the tax flag, kind and actualqty, so they are set here before the
        // build reads the line.
        m_fx->db().execute(
            "UPDATE sodetail SET applytax = ?, itype = ?, actualqty = 1 WHERE invno = 'S9' AND "
            "linenum = ?",
            {l.taxable ? "1" : "0", l.kind, i + 1});
        a.addRow("X", l.item, "", "", PickAllocation::kAll);
    }
    pickrun::Batch b = pickrun::build(*desk::gServer, {}, a, "BOB");
    QCOMPARE(b.tickets, 1);
    QCOMPARE(b.headers.money(u"tax").format(), tax);
    QCOMPARE(b.headers.money(u"total").format(), total);
    QCOMPARE(b.headers.money(u"balance").format(), total);
    QCOMPARE(post(b), QString());
    const Recordset ticket = m_fx->db().query("SELECT * FROM sopick WHERE invno = 'PT00042'");
    QCOMPARE(ticket.money(u"tax").format(), tax);
    QCOMPARE(ticket.money(u"total").format(), total);
    // A back-order ticket holds what it picks in its back-order quantity as well.
    QCOMPARE(m_fx->fx.db.count("sopickdetail", ordtype == 0 ? "qbord <> 0" : "qbord <> qord"), 0);

    pickinvoice::Choice choice;
    choice.invoiceDate = QDate(2026, 5, 4);
    // The invoices are built from the stored tickets, so this has to come after post().
    pickinvoice::Batch invoices = pickinvoice::build(*desk::gServer, choice, "BOB");
    QString none;
    QCOMPARE(desk::gServer->Update_PickTicketInvoice(none, 1, invoices.headers, invoices.lines,
                                                     invoices.boxes, 0),
             QString());
    const Recordset invoice = m_fx->db().query("SELECT * FROM soinv WHERE srcpickno = 'PT00042'");
    QCOMPARE(invoice.money(u"tax").format(), tax);
    QCOMPARE(invoice.money(u"total").format(), total);
    QCOMPARE(invoice.money(u"balance").format(), total);
    // The invoice owes the order's rate over the taxable lines it invoices.
    const Recordset taxable = m_fx->db().query(
        "SELECT COALESCE(SUM(extended), 0) AS subject FROM soinvdetail WHERE invno = ? AND "
        "applytax = '1' AND itype IN ('nm', 'm', 'mp')",
        {invoice.text(u"invno")});
    QCOMPARE(taxable.money(u"subject").timesPercent(invoice.toDouble(u"taxrate")).roundedToCents(),
             invoice.money(u"tax"));
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestPickRun)
#include "tst_pickrun.moc"
