/*
 * Adds, edits and voids sales invoices through the server and checks what each does to the order,
 * its lines, the stock and the numbering. The order comes from order(), invoice() sends a header,
 * lines and freight boxes built in memory, and the results are read back from the tables. Items
 * start with 100 in stock, and what is open on an order counts in the item's onso: shipping lowers
 * both, a void or a removed line raises them again. Two kinds of random sequence repeat this and
 * compare the counters with the stored documents.
 */
#include <QRandomGenerator>
#include <QTest>

#include "OrderRecords.h"
#include "PickInvoiceRecords.h"
#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/Posting.h"

namespace {

using records::invoiceHeader;

// One line of an invoice as the invoice form sends it.
struct InvLine {
    // The tests fill this by position: item, ordered, shipped, back order, then the two keys. A
    // line of A, 10, 6, 4 and a key ships 6 of 10 and leaves 4 open.
    QString item;
    double qord = 0;
    double qshp = 0;
    double qbord = 0;
    // On a new line, empty means that it names no order line and ships from stock alone.
    QString soautonum = {};  // the order line it ships from
    QString autonum = {};    // a stored line's key
    // A stored line sent with false is not rewritten, whatever quantities it carries.
    bool edited = false;
    double unit = 2.0;
};

struct Box {
    QString boxno;
    double weight = 0;
    // With Y the shipping charge and the service name are stored; without it they become NULL.
    QString hundredweight = {};
    // One amount, used for shippingcharge, dvcharge and misccharge1amount alike.
    double charge = 0;
};

Recordset invoiceLines(const QList<InvLine>& list) {
    Recordset rs = Recordset::inMemory(forms::invoiceLineFields());
    for (const InvLine& l : list) {
        // The fields set after add belong to the same row and reach it with the update below. The
        // extended amount counts shipped units, not ordered ones: 6 shipped of 10 at 2.00 is
        // 12.00.
        records::add(rs, {l.item, l.qord, l.qbord, l.autonum, l.edited});
        rs.setValue(u"qshp", l.qshp);
        rs.setValue(u"unit", l.unit);
        rs.setValue(u"extended", l.unit * l.qshp);
        rs.setValue(u"soautonum", l.soautonum);
        rs.update();
    }
    return rs;
}

Recordset boxes(const QList<Box>& list) {
    Recordset rs = Recordset::inMemory(forms::freightBoxFields());
    for (const Box& b : list) {
        rs.addNew();
        rs.setValue(u"boxno", b.boxno);
        rs.setValue(u"weight", b.weight);
        rs.setValue(u"shippingcharge", b.charge);
        rs.setValue(u"dvcharge", b.charge);
        rs.setValue(u"misccharge1", QStringLiteral("Pallet"));
        rs.setValue(u"misccharge1amount", b.charge);
        rs.setValue(u"usehundredwt", b.hundredweight);
        rs.setValue(u"servicename", QStringLiteral("Ground"));
        rs.update();
    }
    return rs;
}

using stored::cents;

}  // namespace

class TestSalesInvoices : public QObject, private ServerFixture {
    Q_OBJECT

    void addItem(const QString& uid, double stock) {
        // The avecost of 1.25 is the cost that a shipped invoice line must take over.
        db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, onso, socut, "
                                    "avecost) VALUES (?, '', '', ?, 0, 0, 1.25)"),
                     {uid, stock});
    }

    // The column name goes into the SQL text, since a name cannot be bound as a parameter; callers
    // pass fixed names only.
    double cell(const QString& item, const char* column) {
        return db()
            .query(QStringLiteral("SELECT %1 FROM item WHERE uid = ?").arg(QLatin1String(column)),
                   {item})
            .toDouble(QString::fromLatin1(column));
    }

    Recordset orderRow(const QString& number) {
        return db().query(QStringLiteral("SELECT * FROM so WHERE invno = ?"), {number});
    }
    Recordset orderLine(const QString& autonum) {
        return db().query(QStringLiteral("SELECT * FROM sodetail WHERE autonum = ?"), {autonum});
    }
    Recordset invoiceRow(const QString& number) {
        return db().query(QStringLiteral("SELECT * FROM soinv WHERE invno = ?"), {number});
    }

    // An order of a random choice of the items, at least one, of 1 to 9 each.
    QString randomOrder(QRandomGenerator& rng, const QString& number, const QStringList& items) {
        QList<records::Line> lines;
        // The first item is always taken, because the list is still empty then; each further one
        // has an even chance. The draw comes before the test for an empty list, so it is made for
        // every item, the first included.
        for (const QString& i : items)
            if (rng.bounded(2) || lines.isEmpty())
                lines.append({i, double(1 + rng.bounded(9))});
        return order(number, lines);
    }

    // An order of the given items (10 each unless said), all at 2.00.
    QString order(const QString& number, const QList<records::Line>& lines) {
        // The server takes the number by reference and may replace it, hence the copy.
        QString n = number;
        const QString answer =
            m_server->Update_SalesOrder(n, 1, records::header(), records::lines(lines), 0);
        // QCOMPARE contains a plain return and cannot be used in a function that returns a value,
        // so a refused order ends the program here.
        if (!answer.isEmpty())
            qFatal("%s", qPrintable(answer));
        // Has no WHERE: it sets price and extended amount on the lines of all orders, by ordered
        // quantity. A test that checks amounts therefore makes its orders before it invoices them.
        db().execute(QStringLiteral("UPDATE sodetail SET unit = 2, extended = 2 * qord"));
        return n;
    }

    // Flag 1 adds and 2 edits; 3 is a second edit mode that keeps the stored freight boxes and the
    // invoice lock. For an edit, lastAutoNo is the highest line number in use: passing 7 gives the
    // first new line a key ending in 0008.
    QString invoice(QString& number, int flag, const QString& sono, const QList<InvLine>& lines,
                    const QList<Box>& box = {}, int lastAutoNo = 0, Money total = Money(),
                    Money balance = Money()) {
        return m_server->Update_SalesInvoice(number, flag, invoiceHeader(sono, total, balance),
                                             invoiceLines(lines), boxes(box), lastAutoNo);
    }

    // Matches invoice lines to order lines by order number and item, not by key. It therefore fits
    // only orders with one line per item, and no invoice line of such an item that ships beside
    // the order line; tests with such a line check their figures one by one instead.
    void verifyCounters() {
        QStringList wrong = records::onsoMismatches(db());
        wrong << records::shippedStockMismatches(db());
        // every order line: shipped quantity is what its invoices ship.
        const Recordset lines = db().query(QStringLiteral(
            "SELECT d.autonum, d.qshp, COALESCE((SELECT SUM(i.qshp) FROM soinvdetail i INNER "
            "JOIN soinv h ON h.invno = i.invno WHERE h.sono = d.invno AND i.itemno = d.itemno), "
            "0) AS invoiced FROM sodetail d"));
        // Quantities are doubles, so a difference of up to 1e-9 counts as equal.
        for (Recordset r = lines; !r.eof(); r.moveNext())
            if (qAbs(r.toDouble(u"qshp") - r.toDouble(u"invoiced")) > 1e-9)
                wrong << QStringLiteral("%1: qshp %2, invoiced %3")
                             .arg(r.text(u"autonum"))
                             .arg(r.toDouble(u"qshp"))
                             .arg(r.toDouble(u"invoiced"));
        // Reports all mismatches at once. On failure it returns from this helper only, so a loop
        // that calls it has to ask currentTestFailed().
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    QString nextNo(const QString& source) { return m_tdb->nextNumber(source); }

private slots:
    void init() {
        openDatabase();
        for (const char* item : {"A", "B", "C"})
            addItem(QString::fromLatin1(item), 100);
        db().execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nnextno = '41' WHERE "
                           "sourcename = 'no_salesorder'"));
        const char* sources[] = {"no_salesinvoice1", "no_salesinvoice2", "no_salesinvoice3"};
        // Prefixes A, B and C with next numbers 100, 200 and 300 in five digits give A00100,
        // B00200 and C00300, so a number shows which source it was drawn from.
        for (int i = 0; i < 3; ++i)
            stored::setNumbering(db(), QString::fromLatin1(sources[i]),
                                 QStringLiteral("ABC").mid(i, 1), 5, 100 * (i + 1));
        startServer();
    }

    void cleanup() { closeAll(); }

    void invoiceFromOrderShipsAndClosesIt() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        const QString ol = so + QStringLiteral("0000");
        // A stamp of 4 makes the raise visible: the invoice takes the order to 5 and stores 5
        // itself. As long as the two agree, the invoice is the order's latest, which decides what
        // an edit of it may move.
        db().execute(QStringLiteral("UPDATE so SET versionstamp = 4"));
        QCOMPARE(cell("A", "onso"), 10.0);

        QString first = Posting::kAutoNo;
        QCOMPARE(invoice(first, 1, so, {{"A", 10, 6, 4, ol}}), QString());
        QCOMPARE(first, QStringLiteral("A00100"));
        Recordset line = orderLine(ol);
        QCOMPARE(line.toDouble(u"qshp"), 6.0);
        QCOMPARE(line.toDouble(u"qbord"), 4.0);
        QCOMPARE(line.toDouble(u"qremain"), 4.0);
        // After a shipment the order line's amount is that of its back order: 4 left at 2.00 make
        // 8.00, which is also the order's amount and balance.
        QCOMPARE(line.toDouble(u"extended"), 8.0);
        QCOMPARE(cell("A", "onso"), 4.0);
        QCOMPARE(cell("A", "stock"), 94.0);
        Recordset header = orderRow(so);
        QCOMPARE(header.money(u"amount"), cents(800));
        QCOMPARE(header.money(u"balance"), cents(800));
        // ordtype turns from 0 to 1 with the first invoice; from then on qbord, not qord, is what
        // is open on a line.
        QCOMPARE(header.toInt(u"ordtype"), 1);
        QCOMPARE(header.toInt(u"payflag"), 0);
        QCOMPARE(header.toInt(u"versionstamp"), 5);
        QCOMPARE(invoiceRow(first).toInt(u"versionstamp"), 5);
        QCOMPARE(invoiceRow(first).text(u"sono"), so);
        QCOMPARE(db().query(QStringLiteral("SELECT cost FROM soinvdetail")).toDouble(u"cost"),
                 1.25);
        verifyCounters();

        QString second = Posting::kAutoNo;
        QCOMPARE(invoice(second, 1, so, {{"A", 10, 4, 0, ol}}), QString());
        line = orderLine(ol);
        QCOMPARE(line.toDouble(u"qshp"), 10.0);
        QCOMPARE(line.toDouble(u"qbord"), 0.0);
        QCOMPARE(cell("A", "onso"), 0.0);
        QCOMPARE(cell("A", "stock"), 90.0);
        header = orderRow(so);
        QCOMPARE(header.money(u"amount"), Money());
        QCOMPARE(header.money(u"balance"), Money());
        // payflag 3 is a completed order: 6 and 4 shipped, nothing open.
        QCOMPARE(header.toInt(u"payflag"), 3);
        QCOMPARE(header.toInt(u"versionstamp"), 6);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        verifyCounters();
    }

    void lineWithoutOrderLineShipsFromStockOnly() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        QString n = QStringLiteral("I-1");
        // Two lines of the same item: 6 against the order line and 2 without a key. Stock falls by
        // 8 to 92, but onso and the order line move by the 6 alone.
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 6, 4, so + "0000"}, {"A", 2, 2, 0}}), QString());
        QCOMPARE(orderLine(so + "0000").toDouble(u"qshp"), 6.0);
        QCOMPARE(cell("A", "onso"), 4.0);
        QCOMPARE(cell("A", "stock"), 92.0);
        QCOMPARE(orderRow(so).money(u"amount"), cents(800));
    }

    void invoiceOfACompletedOrderRefused() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        // Set by hand while 10 are still open, so the refusal comes from the flag and not from the
        // quantities.
        db().execute(QStringLiteral("UPDATE so SET payflag = 3"));
        QString n = Posting::kAutoNo;
        QVERIFY(!invoice(n, 1, so, {{"A", 10, 6, 4, so + QStringLiteral("0000")}}).isEmpty());
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
        QCOMPARE(cell("A", "stock"), 100.0);
    }

    void numberSourceByFormat_data() {
        QTest::addColumn<QVariant>("format");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("source");
        // Only 1 and 2 choose a source of their own; 0, null and the unknown 3 fall back to the
        // first.
        QTest::newRow("0") << QVariant(0) << "A00100"
                           << "no_salesinvoice1";
        QTest::newRow("null") << QVariant() << "A00100"
                              << "no_salesinvoice1";
        QTest::newRow("3") << QVariant(3) << "A00100"
                           << "no_salesinvoice1";
        QTest::newRow("1") << QVariant(1) << "B00200"
                           << "no_salesinvoice2";
        QTest::newRow("2") << QVariant(2) << "C00300"
                           << "no_salesinvoice3";
    }
    void numberSourceByFormat() {
        QFETCH(QVariant, format);
        QFETCH(QString, number);
        QFETCH(QString, source);
        // Read beforehand, so the test also shows that exactly one number was drawn from this
        // source.
        const QString before = nextNo(source);
        QString n = Posting::kAutoNo;
        QCOMPARE(m_server->Update_SalesInvoice(n, 1, invoiceHeader({}, Money(), Money(), format),
                                               invoiceLines({{"A", 3, 3, 0}}), boxes({}), 0),
                 QString());
        QCOMPARE(n, number);
        QCOMPARE(nextNo(source), QString::number(before.toInt() + 1));
        // A direct invoice ships from stock only.
        QCOMPARE(cell("A", "stock"), 97.0);
        QCOMPARE(cell("A", "onso"), 0.0);
        // Without an order there is no stamp to copy.
        QVERIFY(invoiceRow(n).isNull(u"versionstamp"));
    }

    void orderDiscountFollowsTheInvoice_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<Money>("orderDc");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("unit");
        QTest::addColumn<Money>("invoiceDc");
        QTest::addColumn<Money>("dc");
        // With Y the discount is an amount and shrinks by what the invoice used: 50.00 less 20.00
        // leaves 30.00, and a larger use of 60.00 stops at zero instead of going to -10.00.
        QTest::newRow("amount left")
            << "Y" << cents(5000) << 0.0 << 2.0 << cents(2000) << cents(3000);
        QTest::newRow("amount used up")
            << "Y" << cents(5000) << 0.0 << 2.0 << cents(6000) << Money();
        // The back order left is one unit at the line's price.
        QTest::newRow("2% of 1234.567")
            << "N" << Money() << 2.0 << 1234.567 << Money() << cents(2469);
        // With N the discount is worked out anew as a percentage of what is left open and rounded
        // to cents: 10% of 123456.78 is 12345.678, stored as 12345.68; 2% of 1234.567 is 24.69134,
        // stored as 24.69.
        QTest::newRow("10% of 123456.78")
            << "N" << Money() << 10.0 << 123456.78 << Money() << cents(1234568);
        QTest::newRow("1% of 50") << "N" << Money() << 1.0 << 50.0 << Money() << cents(50);
    }
    void orderDiscountFollowsTheInvoice() {
        QFETCH(QString, entered);
        QFETCH(Money, orderDc);
        QFETCH(double, percent);
        QFETCH(double, unit);
        QFETCH(Money, invoiceDc);
        QFETCH(Money, dc);
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        db().execute(QStringLiteral("UPDATE so SET dcamtentered = ?, dc = ?, tdcpercent = ?"),
                     {entered, QVariant::fromValue(orderDc), percent});
        // Has to come after order(), which sets the price to 2 on all lines. Shipping 9 of 10
        // leaves one unit, so the open amount equals the price.
        db().execute(QStringLiteral("UPDATE sodetail SET unit = ?"), {unit});
        Recordset header = invoiceHeader(so, Money(), Money());
        // The header is a record in memory, and the changed dc is written to it by the update that
        // follows.
        header.setValue(u"dc", QVariant::fromValue(invoiceDc));
        header.update();
        QString n = QStringLiteral("I-1");
        QCOMPARE(m_server->Update_SalesInvoice(
                     n, 1, header, invoiceLines({{"A", 10, 9, 1, so + "0000", {}, false, unit}}),
                     boxes({}), 0),
                 QString());
        QCOMPARE(orderRow(so).money(u"dc"), dc);
        // Unlike the discount, the amount is not rounded to cents: 1234.567 is kept, as Money
        // holds four decimals.
        QCOMPARE(orderRow(so).money(u"amount"), Money::fromDouble(unit));
    }

    void missingNumberSourceRefused() {
        // Format 1 draws from no_salesinvoice2, the row deleted here.
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_salesinvoice2'"));
        QString n = Posting::kAutoNo;
        const QString answer =
            m_server->Update_SalesInvoice(n, 1, invoiceHeader({}, Money(), Money(), 1),
                                          invoiceLines({{"A", 3, 3, 0}}), boxes({}), 0);
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        // The caller's number must still be the marker, so that saving the same form again asks
        // for a new number.
        QCOMPARE(n, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
        QCOMPARE(cell("A", "stock"), 100.0);
    }

    void locksReleasedByMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("invoiceLocks");
        QTest::newRow("edit releases both") << 2 << 0;
        QTest::newRow("mode 3 keeps the invoice lock") << 3 << 1;
    }
    void locksReleasedByMode() {
        QFETCH(int, mode);
        QFETCH(int, invoiceLocks);
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 6, 4, so + "0000"}}), QString());
        m_server->Sets_Lock(QStringLiteral("soinv"), QStringLiteral("Invoice No."),
                            QStringLiteral("Invoice Entry"), n, 1, QStringLiteral("PC1"),
                            QStringLiteral("ANN"));
        m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                            QStringLiteral("Invoice Entry"), so, 1, QStringLiteral("PC1"),
                            QStringLiteral("ANN"));
        // No lines are sent, so the quantities of the stored line stay out of this test.
        QCOMPARE(invoice(n, mode, so, {}), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable"), QStringLiteral("tablename = 'so'")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable"), QStringLiteral("tablename = 'soinv'")),
                 invoiceLocks);
    }

    void typedNumberDrawsNone() {
        // Not equal to Posting::kAutoNo, so it is an ordinary typed number: it is stored as it
        // stands and the counter stays at 100.
        QString n = QStringLiteral("auto no.");
        QCOMPARE(invoice(n, 1, {}, {{"A", 3, 3, 0}}), QString());
        QCOMPARE(n, QStringLiteral("auto no."));
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("100"));
    }

    void closingRuleRefusesBeforeNumbering_data() {
        QTest::addColumn<QVariant>("closed");
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed period")
            << QVariant(QDate(2025, 6, 30)) << QVariant()
            << "The transaction date entered falls into the period which has been closed. Once "
               "the period is closed, any transaction can't be saved into the closed period !";
        // 15 June less 10 days gives the 06/05/2025 of the message.
        QTest::newRow("days to close")
            << QVariant() << QVariant(10)
            << "The transaction date closed as of 06/05/2025   If you want to add/modify "
               "transactions before the date, please change '# of days to close' setting in "
               "the 'Close System' Menu";
    }
    void closingRuleRefusesBeforeNumbering() {
        QFETCH(QVariant, closed);
        QFETCH(QVariant, days);
        QFETCH(QString, message);
        // The clock is fixed because the days to close count back from today.
        Clock::setForTesting(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        db().execute(QStringLiteral("UPDATE glinfo SET closeddate = ?, daystoclose = ?"),
                     {closed, days});
        QString n = Posting::kAutoNo;
        QCOMPARE(invoice(n, 1, {}, {{"A", 3, 3, 0}}), message);
        // The marker is unchanged and the counter stays at 100, so a refused invoice leaves no gap
        // in the numbering.
        QCOMPARE(n, Posting::kAutoNo);
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("100"));
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
        QCOMPARE(cell("A", "stock"), 100.0);
    }

    void editMovesBalanceByTotal_data() {
        QTest::addColumn<Money>("storedTotal");
        QTest::addColumn<Money>("storedBalance");
        QTest::addColumn<int>("storedFlag");
        QTest::addColumn<Money>("newTotal");
        QTest::addColumn<Money>("balance");
        QTest::addColumn<int>("payflag");
        // The balance moves by the change of the total: 40.00 open and a total going from 100.00
        // to 110.00 give 50.00, and the 60.00 already paid stay paid.
        QTest::newRow("paid part kept")
            << cents(10000) << cents(4000) << 0 << cents(11000) << cents(5000) << 0;
        QTest::newRow("paid in full")
            << cents(10000) << cents(4000) << 0 << cents(6000) << Money() << 3;
        // Money counts in ten-thousandths: raw 40 is 0.004 and raw -90 is -0.009. A balance of
        // less than one cent either way becomes zero and the invoice is settled with payflag 3.
        QTest::newRow("0.004 is settled")
            << cents(10000) << Money::fromRaw(40) << 0 << cents(10000) << Money() << 3;
        QTest::newRow("-0.009 is settled")
            << cents(10000) << Money::fromRaw(-90) << 0 << cents(10000) << Money() << 3;
        QTest::newRow("0.01 stays open")
            << cents(10000) << cents(1) << 0 << cents(10000) << cents(1) << 0;
        QTest::newRow("-0.01 stays open")
            << cents(10000) << cents(-1) << 0 << cents(10000) << cents(-1) << 0;
        QTest::newRow("flag 1 kept while open")
            << cents(10000) << cents(4000) << 1 << cents(10000) << cents(4000) << 1;
    }
    void editMovesBalanceByTotal() {
        QFETCH(Money, storedTotal);
        QFETCH(Money, storedBalance);
        QFETCH(int, storedFlag);
        QFETCH(Money, newTotal);
        QFETCH(Money, balance);
        QFETCH(int, payflag);
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, {}, {{"A", 3, 3, 0}}, {}, 0, storedTotal, storedTotal), QString());
        // The stored balance and flag are set directly, so that the case begins from a partly paid
        // invoice without any payment record.
        db().execute(QStringLiteral("UPDATE soinv SET balance = ?, payflag = ?"),
                     {QVariant::fromValue(storedBalance), storedFlag});
        // The balance of 9999.99 that is sent must be ignored: on an edit the server works from
        // the stored one.
        QCOMPARE(invoice(n, 2, {}, {}, {}, 0, newTotal, Money::fromCents(999999)), QString());
        const Recordset row = invoiceRow(n);
        QCOMPARE(row.money(u"balance"), balance);
        QCOMPARE(row.money(u"total"), newTotal);
        QCOMPARE(row.toInt(u"payflag"), payflag);
    }

    void newInvoiceSmallBalance_data() {
        QTest::addColumn<Money>("sent");
        QTest::addColumn<Money>("balance");
        QTest::addColumn<int>("payflag");
        QTest::newRow("0.004") << Money::fromRaw(40) << Money() << 3;
        QTest::newRow("-0.009") << Money::fromRaw(-90) << Money() << 3;
        QTest::newRow("0.01") << cents(1) << cents(1) << 0;
        // On an add the balance is taken as sent, 5.00 here against a total of 100.00, whereas an
        // edit works it out from the stored one.
        QTest::newRow("balance as sent, not total") << cents(500) << cents(500) << 0;
    }
    void newInvoiceSmallBalance() {
        QFETCH(Money, sent);
        QFETCH(Money, balance);
        QFETCH(int, payflag);
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, {}, {{"A", 3, 3, 0}}, {}, 0, cents(10000), sent), QString());
        QCOMPARE(invoiceRow(n).money(u"balance"), balance);
        QCOMPARE(invoiceRow(n).toInt(u"payflag"), payflag);
        QCOMPARE(invoiceRow(n).money(u"total"), cents(10000));
    }

    void editWithAgreeingStampsMovesByTheChange() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}, {"B", 5}});
        const QString la = so + QStringLiteral("0000");
        const QString lb = so + QStringLiteral("0001");
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 6, 4, la}, {"B", 5, 3, 2, lb}}), QString());
        // A leaves 4 and B leaves 2 open; 6 units at 2.00 make 12.00.
        QCOMPARE(orderRow(so).money(u"amount"), cents(1200));
        m_server->Sets_Lock(QStringLiteral("soinv"), QStringLiteral("Invoice No."),
                            QStringLiteral("Invoice Entry"), n, 1, QStringLiteral("PC1"),
                            QStringLiteral("ANN"));
        // The edit below sends B as 1 shipped and 4 open without marking it as edited, so its
        // stored 3 and 2 must count. The open amount is then 5 x 2.00 + 2 x 2.00 = 14.00; the
        // figures sent would give 18.00.
        const Recordset storedB =
            db().query(QStringLiteral("SELECT * FROM soinvdetail WHERE autonum = ?"), {n + "0001"});
        // A changed to ship 5 and leave 5; B sent untouched with other figures.
        QCOMPARE(
            invoice(n, 2, so,
                    {{"A", 10, 5, 5, {}, n + "0000", true}, {"B", 5, 1, 4, {}, n + "0001"}}, {}, 1),
            QString());
        const Recordset line = orderLine(la);
        QCOMPARE(line.toDouble(u"qshp"), 5.0);
        QCOMPARE(line.toDouble(u"qbord"), 5.0);
        QCOMPARE(line.toDouble(u"qremain"), 5.0);
        QCOMPARE(cell("A", "onso"), 5.0);
        QCOMPARE(cell("A", "stock"), 95.0);
        // The untouched line is counted in the open amount and not rewritten.
        QCOMPARE(orderRow(so).money(u"amount"), cents(1400));
        // An edit does not raise the stamp, so the invoice stays the order's latest and can be
        // edited this way again.
        QCOMPARE(orderRow(so).toInt(u"versionstamp"), 1);
        const Recordset b =
            db().query(QStringLiteral("SELECT * FROM soinvdetail WHERE autonum = ?"), {n + "0001"});
        QCOMPARE(b.toDouble(u"qshp"), storedB.toDouble(u"qshp"));
        QCOMPARE(b.toDouble(u"qbord"), storedB.toDouble(u"qbord"));
        QCOMPARE(cell("B", "stock"), 97.0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        verifyCounters();
    }

    void editOfAnOlderInvoiceMovesStockOnly() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        const QString la = so + QStringLiteral("0000");
        QString first = QStringLiteral("I-1");
        QCOMPARE(invoice(first, 1, so, {{"A", 10, 6, 4, la}}), QString());
        QString second = QStringLiteral("I-2");
        QCOMPARE(invoice(second, 1, so, {{"A", 10, 2, 2, la}}), QString());
        const Recordset before = orderRow(so);
        const double onso = cell("A", "onso");
        // The second invoice raised the order's stamp past the first one's. Editing the first from
        // 6 to 4 therefore corrects the shipped total, 8 to 6, and the stock, 92 to 94, but leaves
        // the back order, onso and the order header as the latest invoice set them.
        QCOMPARE(invoice(first, 2, so, {{"A", 10, 4, 6, {}, first + "0000", true}}), QString());
        const Recordset line = orderLine(la);
        QCOMPARE(line.toDouble(u"qshp"), 6.0);
        QCOMPARE(line.toDouble(u"qbord"), 2.0);
        QCOMPARE(cell("A", "onso"), onso);
        QCOMPARE(cell("A", "stock"), 94.0);
        const Recordset after = orderRow(so);
        // Compared as text, so that one loop serves money and plain numbers alike.
        for (const char* c : {"amount", "balance", "dc", "payflag", "ordtype", "versionstamp"})
            QCOMPARE(after.value(QString::fromLatin1(c)).toString(),
                     before.value(QString::fromLatin1(c)).toString());
    }

    void editRemovesAndAddsLines() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}, {"B", 5}});
        QString n = QStringLiteral("I-1");
        // B is sent with zeros only and is not stored, so just one line is counted below.
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 6, 4, so + "0000"}, {"B", 0, 0, 0, so + "0001"}}),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 1);
        // A removed (all zero), B added from its order line, and an added line left empty
        // passed over.
        QCOMPARE(invoice(n, 2, so,
                         {{"A", 0, 0, 0, {}, n + "0000", true},
                          {"C", 0, 0, 0, {}, {}, true},
                          {"B", 5, 5, 0, so + "0001", {}, true}},
                         {}, 7),
                 QString());
        const Recordset lines =
            db().query(QStringLiteral("SELECT autonum, itemno FROM soinvdetail"));
        QCOMPARE(lines.recordCount(), 1);
        // 7 was passed as the last line number, so B gets 0008; the empty C line before it used up
        // no number.
        QCOMPARE(lines.text(u"autonum"), n + QStringLiteral("0008"));
        QCOMPARE(cell("A", "stock"), 100.0);
        QCOMPARE(cell("B", "stock"), 95.0);
        QCOMPARE(cell("C", "stock"), 100.0);
        // The removed shipment went back to the order's back order.
        QCOMPARE(orderLine(so + "0000").toDouble(u"qbord"), 10.0);
        // A is open again with 10 at 2.00 and B is fully shipped: 20.00.
        QCOMPARE(orderRow(so).money(u"amount"), cents(2000));
        verifyCounters();
    }

    void freightBoxesReplacedOnEdit() {
        QString n = QStringLiteral("I-1");
        // An invoice may come without lines. The two boxes numbered 2 are both kept, so the box
        // number alone does not identify a row.
        QCOMPARE(invoice(n, 1, {}, {}, {{"1", 10.5, "Y", 7.5}, {"2", 3, {}, 4}, {"2", 1, {}, 0}}),
                 QString());
        // The weight sorts the two boxes numbered 2, so the rows come in a fixed order: box 1,
        // then box 2 with weight 3, then box 2 with weight 1.
        Recordset rows = db().query(
            QStringLiteral("SELECT * FROM ftdetail WHERE invno = ? ORDER BY boxno, weight DESC"),
            {n});
        QCOMPARE(rows.recordCount(), 3);
        QCOMPARE(rows.toDouble(u"shippingcharge"), 7.5);
        QCOMPARE(rows.text(u"misccharge1"), QStringLiteral("Pallet"));
        QCOMPARE(rows.text(u"servicename"), QStringLiteral("Ground"));
        rows.moveNext();
        QCOMPARE(rows.toDouble(u"weight"), 3.0);
        QVERIFY(rows.isNull(u"shippingcharge"));
        QVERIFY(rows.isNull(u"servicename"));
        QCOMPARE(invoice(n, 2, {}, {}, {{"9", 2, "Y", 1}}), QString());
        rows = db().query(QStringLiteral("SELECT boxno FROM ftdetail"));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.text(u"boxno"), QStringLiteral("9"));
        // Any other edit mode keeps the stored boxes beside the new ones.
        QCOMPARE(invoice(n, 3, {}, {}, {{"8", 2}}), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("ftdetail")), 2);
    }

    void missingItemOnThirdLineLeavesNothing() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}, {"B", 5}});
        const QString ordersBefore = orderRow(so).value(u"amount").toString();
        QString n = Posting::kAutoNo;
        // The first two lines are good. Whatever they, the freight box and the numbering have
        // changed by the time the third line fails has to be taken back.
        QCOMPARE(
            invoice(n, 1, so,
                    {{"A", 10, 6, 4, so + "0000"}, {"B", 5, 5, 0, so + "0001"}, {"Z", 1, 1, 0}},
                    {{"1", 2, "Y", 3}}),
            QStringLiteral("Item No : Z Item Row :  Item Col :  not found! Check this item "
                           "then try again!"));
        QCOMPARE(n, Posting::kAutoNo);
        QCOMPARE(nextNo(QStringLiteral("no_salesinvoice1")), QStringLiteral("100"));
        for (const char* t : {"soinv", "soinvdetail", "ftdetail"})
            QCOMPARE(m_tdb->count(QString::fromLatin1(t)), 0);
        QCOMPARE(cell("A", "stock"), 100.0);
        QCOMPARE(cell("A", "onso"), 10.0);
        QCOMPARE(cell("B", "onso"), 5.0);
        QCOMPARE(orderLine(so + "0000").toDouble(u"qshp"), 0.0);
        QCOMPARE(orderRow(so).value(u"amount").toString(), ordersBefore);
        QCOMPARE(orderRow(so).toInt(u"ordtype"), 0);
        // The failed call must also end its transaction, or later work on this connection would go
        // into it.
        QVERIFY(!m_server->connection().inTransaction());
    }

    void voidGivesBackToOrderAndStock() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        QString n = QStringLiteral("I-1");
        // Shipping all 10 completes the order, so the void also has to open it again.
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 10, 0, so + "0000"}}, {{"1", 2}}, 0, cents(2000),
                         cents(2000)),
                 QString());
        QCOMPARE(orderRow(so).toInt(u"payflag"), 3);
        const QDateTime now(QDate(2025, 6, 20), QTime(14, 30, 15));
        // The void row takes its date and time from the clock, which is therefore fixed before the
        // void.
        Clock::setForTesting(now);
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, QStringLiteral("wrong customer"),
                                                   QStringLiteral("BOB")),
                 QString());
        const Recordset v = db().query(QStringLiteral("SELECT * FROM soinvvoid"));
        QCOMPARE(v.recordCount(), 1);
        QCOMPARE(v.text(u"invno"), n);
        QCOMPARE(v.text(u"memo"), QStringLiteral("wrong customer"));
        QCOMPARE(v.text(u"voiduser"), QStringLiteral("BOB"));
        QCOMPARE(v.date(u"voiddate"), now.date());
        QCOMPARE(v.value(u"voidtime").toTime(), now.time());
        // The invoice moves to soinvvoid with payflag 5 and keeps its total and order number; its
        // lines and boxes are deleted.
        QCOMPARE(v.toInt(u"payflag"), 5);
        QCOMPARE(v.toInt(u"arinvflag"), 0);
        QCOMPARE(v.money(u"total"), cents(2000));
        QCOMPARE(v.text(u"sono"), so);
        for (const char* t : {"soinv", "soinvdetail", "ftdetail"})
            QCOMPARE(m_tdb->count(QString::fromLatin1(t)), 0);
        const Recordset line = orderLine(so + "0000");
        QCOMPARE(line.toDouble(u"qshp"), 0.0);
        QCOMPARE(line.toDouble(u"qbord"), 10.0);
        QCOMPARE(line.toDouble(u"extended"), 20.0);
        QCOMPARE(cell("A", "stock"), 100.0);
        QCOMPARE(cell("A", "onso"), 10.0);
        QCOMPARE(orderRow(so).money(u"amount"), cents(2000));
        QCOMPARE(orderRow(so).toInt(u"payflag"), 0);
        // The order stays a back order, ordtype 1, even with nothing shipped any more, so its open
        // quantity is still read from qbord.
        QCOMPARE(orderRow(so).toInt(u"ordtype"), 1);
        verifyCounters();
    }

    // A void, or an edit that removes the line, gives the order line and onso back exactly
    // what the invoice took: an invoice that shipped more than the line had open took only
    // that open rest.
    void giveBackWhatTheInvoiceTook_data() {
        QTest::addColumn<double>("earlier");  // shipped by an invoice before, 0: none
        QTest::addColumn<double>("shipped");
        QTest::addColumn<bool>("removeInEdit");
        // 12 shipped of 10 took only the 10 that were open: onso went to 0, not to -2. Giving back
        // 12 would leave 12 open on a line of 10.
        QTest::newRow("12 of 10, void") << 0.0 << 12.0 << false;
        // 4 shipped earlier, 6 open, 8 shipped now: the line gets 6 back and again shows 4 shipped
        // and 6 open, while the stock gets all 8 back, from 88 to 96.
        QTest::newRow("8 of the 6 left, void") << 4.0 << 8.0 << false;
        QTest::newRow("6 of 10, void") << 0.0 << 6.0 << false;
        QTest::newRow("12 of 10, removed in an edit") << 0.0 << 12.0 << true;
        QTest::newRow("8 of the 6 left, removed in an edit") << 4.0 << 8.0 << true;
    }
    void giveBackWhatTheInvoiceTook() {
        QFETCH(double, earlier);
        QFETCH(double, shipped);
        QFETCH(bool, removeInEdit);
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        const QString ol = so + QStringLiteral("0000");
        if (earlier > 0) {
            QString first = QStringLiteral("I-0");
            QCOMPARE(invoice(first, 1, so, {{"A", 10, earlier, 10 - earlier, ol}}), QString());
        }
        // Read before the invoice under test, so that the give-back is compared with an onso that
        // already includes the earlier shipment.
        const double onso = cell("A", "onso");
        const double open = 10 - earlier;
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, shipped, qMax(0.0, open - shipped), ol}}), QString());
        QCOMPARE(cell("A", "onso"), qMax(0.0, open - shipped));
        if (removeInEdit)
            QCOMPARE(invoice(n, 2, so, {{"A", 0, 0, 0, {}, n + "0000", true}}), QString());
        else
            QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")), QString());
        const Recordset after = orderLine(ol);
        QCOMPARE(after.toDouble(u"qshp"), earlier);
        QCOMPARE(after.toDouble(u"qbord"), open);
        QCOMPARE(after.toDouble(u"qremain"), open);
        QCOMPARE(after.toDouble(u"extended"), 2 * open);
        QCOMPARE(cell("A", "onso"), onso);
        QCOMPARE(cell("A", "stock"), 100 - earlier);
        // A unit at 2.00 is 200 cents: 6 open make 12.00.
        QCOMPARE(orderRow(so).money(u"amount"), cents(qRound(200 * open)));
        verifyCounters();
    }

    // An order-line key that names a line of another item is no order line of this one: the
    // line ships from stock only, and neither item's order line nor onso moves, on the
    // invoice or on its void.
    void keyOfAnotherItemsOrderLine() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}, {"B", 5}});
        QString n = QStringLiteral("I-1");
        // The key ending in 0000 is the order's line of A, while the invoice line is for B.
        QCOMPARE(invoice(n, 1, so, {{"B", 5, 3, 2, so + QStringLiteral("0000")}}), QString());
        // verifyCounters does not fit here: it would set the 3 shipped of B against the order's
        // line of B, whose qshp stays at 0.
        const auto unchanged = [&] {
            QCOMPARE(orderLine(so + "0000").toDouble(u"qshp"), 0.0);
            QCOMPARE(orderLine(so + "0000").toDouble(u"qbord"), 10.0);
            QCOMPARE(orderLine(so + "0001").toDouble(u"qshp"), 0.0);
            QCOMPARE(orderLine(so + "0001").toDouble(u"qbord"), 5.0);
            QCOMPARE(cell("A", "onso"), 10.0);
            QCOMPARE(cell("B", "onso"), 5.0);
            const QStringList wrong = records::onsoMismatches(db());
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        };
        unchanged();
        QCOMPARE(cell("B", "stock"), 97.0);
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")), QString());
        unchanged();
        QCOMPARE(cell("B", "stock"), 100.0);
    }

    // A line typed in during an edit of an order's invoice ships from stock only, as one typed
    // in when the invoice was added; the void then gives the order line only what it shipped.
    void lineTypedInAnEditShipsFromStockOnly() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        const QString ol = so + QStringLiteral("0000");
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 6, 4, ol}}), QString());
        // The line has neither a stored key nor an order-line key. That makes it a typed-in line,
        // although the order has a line of the same item.
        QCOMPARE(invoice(n, 2, so, {{"A", 2, 2, 0, {}, {}, true}}, {}, 0), QString());
        QCOMPARE(orderLine(ol).toDouble(u"qshp"), 6.0);
        QCOMPARE(orderLine(ol).toDouble(u"qbord"), 4.0);
        QCOMPARE(cell("A", "onso"), 4.0);
        QCOMPARE(cell("A", "stock"), 92.0);
        QCOMPARE(orderRow(so).money(u"amount"), cents(800));
        // Of the 8 units voided, 6 go back to the order line and all 8 to the stock.
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")), QString());
        QCOMPARE(orderLine(ol).toDouble(u"qshp"), 0.0);
        QCOMPARE(orderLine(ol).toDouble(u"qbord"), 10.0);
        QCOMPARE(cell("A", "onso"), 10.0);
        QCOMPARE(cell("A", "stock"), 100.0);
    }

    void anotherItemOnAStoredLine() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}, {"B", 5}});
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 6, 4, so + "0000"}}), QString());
        // The stored line changes from A to B. The 6 of A go back to its order line; the 3 of B
        // are taken from the order's own line of B, which is found although the invoice line sends
        // no order-line key.
        QCOMPARE(invoice(n, 2, so, {{"B", 5, 3, 2, {}, n + "0000", true}}), QString());
        QCOMPARE(cell("A", "stock"), 100.0);
        QCOMPARE(cell("B", "stock"), 97.0);
        QCOMPARE(orderLine(so + "0000").toDouble(u"qshp"), 0.0);
        QCOMPARE(orderLine(so + "0000").toDouble(u"qbord"), 10.0);
        QCOMPARE(orderLine(so + "0001").toDouble(u"qbord"), 2.0);
        verifyCounters();
    }

    void voidInAClosedPeriodRefused() {
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, {}, {{"A", 4, 4, 0}}), QString());
        // The period is closed only after the invoice was added, so the refusal comes from the
        // void.
        db().execute(QStringLiteral("UPDATE glinfo SET closeddate = ?"), {QDate(2025, 6, 30)});
        QVERIFY(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB"))
                    .startsWith(QStringLiteral("The transaction date entered falls into")));
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvvoid")), 0);
        QCOMPARE(cell("A", "stock"), 96.0);
    }

    void voidAfterTheOrderIsGoneGivesBackStock() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 10, 0, so + "0000"}}), QString());
        // Voiding the order first leaves an invoice that points to an order no longer there. The
        // void of the invoice has to do without it and must not bring onso back.
        QCOMPARE(m_server->Update_SalesOrderVoid(so, {}, QStringLiteral("ANN")), QString());
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")), QString());
        QCOMPARE(cell("A", "stock"), 100.0);
        QCOMPARE(cell("A", "onso"), 0.0);
    }

    // A completed order whose line still shows a back order (closed by hand) opens again
    // when an invoice of it is voided; onso then counts all of its lines.
    void voidReopensACompletedOrder() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}, {"B", 5}});
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 10, 0, so + "0000"}, {"B", 5, 3, 2, so + "0001"}}),
                 QString());
        // Imitates closing by hand: A is fully shipped, B still has 2 open, and a completed order
        // counts nothing in onso.
        db().execute(QStringLiteral("UPDATE so SET payflag = 3"));
        db().execute(QStringLiteral("UPDATE item SET onso = 0"));
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")), QString());
        QCOMPARE(orderRow(so).toInt(u"payflag"), 0);
        QCOMPARE(cell("A", "onso"), 10.0);
        // 2 left open plus the 3 given back. Adding only the voided 3 to an onso of 0 would give
        // 3.
        QCOMPARE(cell("B", "onso"), 5.0);
        verifyCounters();
    }

    void voidOfADirectInvoiceRaisesNoOnso() {
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, {}, {{"A", 4, 4, 0}}), QString());
        // No order asked for these 4 units, so they were not in onso, and giving them back must
        // not raise it.
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")), QString());
        QCOMPARE(cell("A", "stock"), 100.0);
        QCOMPARE(cell("A", "onso"), 0.0);
        verifyCounters();
    }

    void voidOfACanceledOrdersInvoiceGivesBackStockOnly() {
        const QString so = order(QStringLiteral("SO-1"), {{"A", 10}});
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, so, {{"A", 10, 6, 4, so + "0000"}}), QString());
        QCOMPARE(
            m_server->Update_SalesOrderCancel(so, QStringLiteral("gone"), QStringLiteral("ANN")),
            QString());
        QCOMPARE(cell("A", "onso"), 0.0);
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")), QString());
        // payflag 4, canceled, survives the void: the order is not opened again, so the 6 units
        // return to stock only.
        QCOMPARE(orderRow(so).toInt(u"payflag"), 4);
        QCOMPARE(cell("A", "onso"), 0.0);
        QCOMPARE(cell("A", "stock"), 100.0);
    }

    void voidRefusedWhileApplied() {
        QString n = QStringLiteral("I-1");
        QCOMPARE(invoice(n, 1, {}, {{"A", 4, 4, 0}}), QString());
        // The invoice's own receivable row does not count, a payment does.
        db().execute(
            QStringLiteral("INSERT INTO arpay (transnum, transnumseq, type, invno) "
                           "VALUES ('I-1', '1', 'INV', 'I-1'), ('P-7', '1', 'PAY', "
                           "'I-1')"));
        QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")),
                 QStringLiteral("There's a transaction associated with this Invoice No. "
                                "Transaction # : P-7 , Transaction Type : PAY. This invoice "
                                "cannot be voided!"));
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvvoid")), 0);
        QCOMPARE(cell("A", "stock"), 96.0);
    }

    void notFoundAndOtherKinds_data() {
        QTest::addColumn<bool>("voiding");
        QTest::newRow("edit") << false;
        QTest::newRow("void") << true;
    }
    void notFoundAndOtherKinds() {
        QFETCH(bool, voiding);
        db().execute(
            QStringLiteral("INSERT INTO soinv (invno, type, arinvflag) VALUES ('CM-1', "
                           "'CM', 0)"));
        // CM-1 exists in soinv but is of type CM, so for both calls it is as good as missing and
        // gives the same answer as an unknown number.
        for (const char* number : {"NOPE", "CM-1"}) {
            QString n = QString::fromLatin1(number);
            const QString answer =
                voiding ? m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB"))
                        : invoice(n, 2, {}, {{"A", 1, 1, 0, {}, {}, true}});
            QCOMPARE(answer, Posting::kNotFoundUpdate);
        }
        QCOMPARE(cell("A", "stock"), 100.0);
    }

    // Orders, invoices and invoiced pick tickets that ship more than is open, lines of an item
    // the order does not have (typed in, or naming another item's order line), edits of an
    // order's latest invoice as the form sends them, voids and cancels in random order: besides
    // the counters, every line of an open or completed back order keeps open exactly what it
    // has not shipped.
    void openRestAgreesOverARandomSequence_data() {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds, with the seed as row name, so a failing sequence can be run again.
        for (quint32 seed : {20261219u, 11u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void openRestAgreesOverARandomSequence() {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        QStringList orders;
        QStringList invoices;
        // Orders have A and B; C is shipped from stock beside them.
        const QStringList items = {QStringLiteral("A"), QStringLiteral("B")};
        bool overShipped = false, canceled = false, stray = false, picked = false;
        const int steps = TestDatabase::onServer() ? 60 : 150;
        for (int step = 0; step < steps; ++step) {
            // 0 adds an order, 1 and 2 invoice one, 3 edits, 4 voids, 5 cancels and 6 goes through
            // a pick ticket. A draw of 3 or 4 while there is no invoice does nothing but still
            // runs the checks below.
            const int what = rng.bounded(7);
            QString answer;
            if (what == 0 || orders.isEmpty()) {
                orders << randomOrder(rng, QStringLiteral("SO-%1").arg(step), items);
            } else if (what <= 2) {
                const QString so = orders.at(rng.bounded(orders.size()));
                // payflag 3 is completed and 4 canceled; neither takes an invoice. The continue
                // uses up the step without a check, as nothing has changed.
                if (orderRow(so).toInt(u"payflag") >= 3)
                    continue;
                const bool back = orderRow(so).toInt(u"ordtype") != 0;
                QList<InvLine> lines;
                const Recordset ol = db().query(
                    QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY autonum"),
                    {so});
                for (Recordset r = ol; !r.eof(); r.moveNext()) {
                    const double open = back ? r.toDouble(u"qbord") : r.toDouble(u"qord");
                    // Draws 0 to two more than is open: with 6 open, up to 8 may ship. The back
                    // order that is sent stops at zero.
                    const double ship = double(rng.bounded(int(open) + 3));
                    overShipped = overShipped || ship > open;
                    lines.append({r.text(u"itemno"), r.toDouble(u"qord"), ship,
                                  qMax(0.0, open - ship), r.text(u"autonum")});
                }
                // C is on no order, so these 2 must move the stock only, even when the line
                // carries the key of the order's first line.
                if (rng.bounded(2) == 0) {
                    // C typed in, or naming the order's first line.
                    const QString key = rng.bounded(2) ? lines.first().soautonum : QString();
                    lines.append({QStringLiteral("C"), 2, 2, 0, key});
                    stray = true;
                }
                QString n = Posting::kAutoNo;
                answer = invoice(n, 1, so, lines);
                // invoice() has put the drawn number into n, which later edits and voids need.
                invoices << n;
            } else if (what == 3 && !invoices.isEmpty()) {
                // The order's latest invoice ships a little more or less on its first line; the
                // form offers the back order that the order line then has left.
                const QString n = invoices.at(rng.bounded(invoices.size()));
                const Recordset inv = invoiceRow(n);
                const QString so = inv.text(u"sono");
                // Only the order's latest invoice, whose stamp equals the order's, moves the back
                // order when it is edited; an older one would leave qbord as it was and break the
                // check below. Invoices of canceled orders are passed over as well.
                if (orderRow(so).toInt(u"versionstamp") != inv.toInt(u"versionstamp") ||
                    orderRow(so).toInt(u"payflag") == 4)
                    continue;
                // Lines of C are left out, as they have no order line to work the rest out from.
                const Recordset l = db().query(
                    QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? AND itemno <> 'C' "
                                   "ORDER BY autonum") +
                        QStringLiteral(" LIMIT 1"),
                    {n});
                if (l.eof())
                    continue;
                const Recordset ol = db().query(
                    QStringLiteral(
                        "SELECT qord, qshp FROM sodetail WHERE invno = ? AND itemno = ?"),
                    {so, l.text(u"itemno")});
                // Changes the shipped quantity by -2 to +2, but not below zero.
                const double shp = qMax(0.0, l.toDouble(u"qshp") + double(rng.bounded(5)) - 2);
                // Takes the order line's shipped total with this line's old quantity replaced by
                // the new one. With 9 ordered, 7 shipped, 4 of them here, and 6 now: 9 - (7 - 4 +
                // 6) = 0 left.
                const double rest =
                    ol.toDouble(u"qord") - (ol.toDouble(u"qshp") - l.toDouble(u"qshp") + shp);
                QString number = n;
                answer = invoice(number, 2, so,
                                 {{l.text(u"itemno"),
                                   l.toDouble(u"qord"),
                                   shp,
                                   qMax(0.0, rest),
                                   {},
                                   l.text(u"autonum"),
                                   true}},
                                 {}, 50);
            } else if (what == 4 && !invoices.isEmpty()) {
                // takeAt removes the number from the list, so a voided invoice is not chosen
                // again.
                const QString n = invoices.takeAt(rng.bounded(invoices.size()));
                answer = m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB"));
            } else if (what == 5) {
                const QString so = orders.at(rng.bounded(orders.size()));
                // Read before the cancel, which sets it to 4.
                const int payflag = orderRow(so).toInt(u"payflag");
                answer = m_server->Update_SalesOrderCancel(so, {}, QStringLiteral("ANN"));
                // A completed or canceled order has to refuse; the expected refusal is then
                // cleared so that the common check after the branches passes.
                if (payflag >= 3) {
                    QVERIFY(!answer.isEmpty());
                    answer.clear();
                }
                canceled = canceled || payflag < 3;
            } else if (what == 6) {
                // A pick ticket of an open order, picked up to two over what is open, invoiced.
                const QString so = orders.at(rng.bounded(orders.size()));
                const Recordset o = orderRow(so);
                if (o.toInt(u"payflag") >= 3)
                    continue;
                const Recordset ol = db().query(
                    QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY autonum"),
                    {so});
                pickinvoice::Ticket t{
                    QStringLiteral("K"), QStringLiteral("PT-%1").arg(step), so, {}};
                QList<records::Line> ticketLines;
                for (Recordset r = ol; !r.eof(); r.moveNext()) {
                    const double open =
                        o.toInt(u"ordtype") != 0 ? r.toDouble(u"qbord") : r.toDouble(u"qord");
                    // Draws 1 to two more than is open, so at least one is picked even when the
                    // line has nothing open.
                    const double pick = double(1 + rng.bounded(int(open) + 2));
                    overShipped = overShipped || pick > open;
                    t.picks.append({r.text(u"itemno"), pick});
                    ticketLines.append({r.text(u"itemno"), pick});
                }
                // The call takes the number by reference; the copy keeps t.ticket unchanged for
                // the query below.
                QString ticket = t.ticket;
                answer = m_server->Update_PickTicket(ticket, 1, records::header(),
                                                     records::lines(ticketLines), 0);
                QString none;
                if (answer.isEmpty())
                    answer = m_server->Update_PickTicketInvoice(
                        none, 1, pickinvoice::headers({t}, records::header().fields()),
                        pickinvoice::lines({t}, records::lines().fields()), pickinvoice::boxes({t}),
                        0);
                // The new invoice is found through the ticket number it stores, and joins the list
                // for later edits and voids.
                const Recordset inv = db().query(
                    QStringLiteral("SELECT invno FROM soinv WHERE srcpickno = ?"), {t.ticket});
                if (!inv.eof())
                    invoices << inv.text(u"invno");
                picked = true;
            }
            // All branches arrive here with an empty answer if the server did what was expected.
            QVERIFY2(answer.isEmpty(),
                     qPrintable(QStringLiteral("step %1: %2").arg(step).arg(answer)));

            QStringList wrong = records::onsoMismatches(db());
            wrong << records::socutMismatches(db());
            wrong << records::shippedStockMismatches(db());
            const Recordset lines = db().query(QStringLiteral(
                "SELECT d.autonum, d.qord, d.qshp, d.qbord, d.qremain, so.ordtype, "
                "COALESCE((SELECT SUM(i.qshp) FROM soinvdetail i INNER JOIN soinv h ON h.invno = "
                "i.invno WHERE h.sono = d.invno AND i.itemno = d.itemno), 0) AS invoiced FROM "
                "sodetail d INNER JOIN so ON so.invno = d.invno WHERE so.payflag <> 4"));
            for (Recordset r = lines; !r.eof(); r.moveNext()) {
                const double qshp = r.toDouble(u"qshp");
                const bool back = r.toInt(u"ordtype") != 0;
                const double open = qMax(0.0, r.toDouble(u"qord") - qshp);
                // The shipped total must match for each order in the list, but qbord and qremain
                // only once the order is a back order, since before that the open quantity is read
                // from qord. Shipping 12 of 10 leaves 0 open, not -2.
                if (qAbs(qshp - r.toDouble(u"invoiced")) > 1e-9 ||
                    (back && (qAbs(r.toDouble(u"qbord") - open) > 1e-9 ||
                              qAbs(r.toDouble(u"qremain") - open) > 1e-9)))
                    wrong << QStringLiteral("%1: qord %2 qshp %3 qbord %4 qremain %5, invoiced %6")
                                 .arg(r.text(u"autonum"))
                                 .arg(r.toDouble(u"qord"))
                                 .arg(qshp)
                                 .arg(r.toDouble(u"qbord"))
                                 .arg(r.toDouble(u"qremain"))
                                 .arg(r.toDouble(u"invoiced"));
            }
            QVERIFY2(
                wrong.isEmpty(),
                qPrintable(
                    QStringLiteral("step %1: %2").arg(step).arg(wrong.join(QStringLiteral("; ")))));
        }
        // Make sure that the sequence really reached the special cases. Another seed, step count
        // or order of draws can miss one and then fails here, although the counters agree.
        QVERIFY(overShipped);
        QVERIFY(canceled);
        QVERIFY(stray);
        QVERIFY(picked);
    }

    // Orders, invoices, edits and voids in random order: onso, stock and the order lines'
    // shipped quantities always agree with the stored documents.
    void quantitiesAgreeOverARandomSequence() {
        QRandomGenerator rng(20250602);
        QStringList orders;
        QList<QString> invoices;
        const QStringList items = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        for (int step = 0; step < 150; ++step) {
            const int what = rng.bounded(5);
            if (what == 0 || orders.isEmpty()) {
                orders << randomOrder(rng, QStringLiteral("SO-%1").arg(step), items);
            } else if (what <= 2) {
                // Invoice what is open on an order, part of it or all.
                const QString so = orders.at(rng.bounded(orders.size()));
                if (orderRow(so).toInt(u"payflag") >= 3)
                    continue;
                const bool back = orderRow(so).toInt(u"ordtype") != 0;
                QList<InvLine> lines;
                const Recordset ol =
                    db().query(QStringLiteral("SELECT * FROM sodetail WHERE invno = ?"), {so});
                for (Recordset r = ol; !r.eof(); r.moveNext()) {
                    const double open = back ? r.toDouble(u"qbord") : r.toDouble(u"qord");
                    // Draws 0 to all of what is open, never more, unlike the sequence above.
                    const double ship = double(rng.bounded(int(open) + 1));
                    lines.append({r.text(u"itemno"), r.toDouble(u"qord"), ship, open - ship,
                                  r.text(u"autonum")});
                }
                QString n = Posting::kAutoNo;
                QCOMPARE(invoice(n, 1, so, lines), QString());
                invoices << n;
            } else if (what == 3 && !invoices.isEmpty()) {
                // Edit one line of an invoice: ship one less or one more.
                const QString n = invoices.at(rng.bounded(invoices.size()));
                const Recordset l = db().query(
                    QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? ORDER BY autonum") +
                        QStringLiteral(" LIMIT 1"),
                    {n});
                if (l.eof())
                    continue;
                const QString so = invoiceRow(n).text(u"sono");
                // One more or one less, but not below zero. The back order that is sent moves the
                // other way: 3 shipped and 2 open become 4 and 1. Older invoices are edited too,
                // as the stamps are not compared here.
                const double shp = qMax(0.0, l.toDouble(u"qshp") + (rng.bounded(2) ? 1 : -1));
                const double bord = qMax(0.0, l.toDouble(u"qbord") + l.toDouble(u"qshp") - shp);
                QString number = n;
                QCOMPARE(invoice(number, 2, so,
                                 {{l.text(u"itemno"),
                                   l.toDouble(u"qord"),
                                   shp,
                                   bord,
                                   {},
                                   l.text(u"autonum"),
                                   true}},
                                 {}, 50),
                         QString());
            } else if (!invoices.isEmpty()) {
                const QString n = invoices.takeAt(rng.bounded(invoices.size()));
                QCOMPARE(m_server->Update_SalesInvoiceVoid(n, {}, QStringLiteral("BOB")),
                         QString());
            }
            verifyCounters();
            // A failure inside verifyCounters only leaves that helper, so the loop is ended here
            // and the step is named.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after step %1").arg(step)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSalesInvoices)
#include "tst_salesinvoices.moc"
