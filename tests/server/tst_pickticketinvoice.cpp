#include <QFile>
#include <QProcess>
#include <QTest>

#include "EarlierInvoiceTable.h"
#include "OrderRecords.h"
#include "PickInvoiceRecords.h"
#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/Posting.h"

using pickinvoice::Pick;
using pickinvoice::Ticket;

class TestPickTicketInvoice : public QObject, private ServerFixture {
    Q_OBJECT

    double cell(const QString& item, const char* column) {
        return db()
            .query(QStringLiteral("SELECT %1 FROM item WHERE uid = ?").arg(QLatin1String(column)),
                   {item})
            .toDouble(QString::fromLatin1(column));
    }
    QString nextNo() { return m_tdb->nextNumber(QStringLiteral("no_salesinvoice1")); }
    Recordset row(const char* table, const QString& number) {
        return db().query(
            QStringLiteral("SELECT * FROM %1 WHERE invno = ?").arg(QLatin1String(table)), {number});
    }
    Recordset orderLine(const QString& order, const QString& item) {
        return db().query(QStringLiteral("SELECT * FROM sodetail WHERE invno = ? AND itemno = ?"),
                          {order, item});
    }
    int ticketFlag(const QString& ticket) { return row("sopick", ticket).toInt(u"payflag"); }

    // An order of the given items, every line at the given unit price.
    QString order(const QList<records::Line>& lines, double unit = 2.0) {
        QString n = Posting::kAutoNo;
        const QString answer =
            m_server->Update_SalesOrder(n, 1, records::header(), records::lines(lines), 0);
        if (!answer.isEmpty())
            qFatal("%s", qPrintable(answer));
        db().execute(QStringLiteral("UPDATE sodetail SET unit = ?, extended = ? * qord WHERE "
                                    "invno = ?"),
                     {unit, unit, n});
        return n;
    }

    // A pick ticket of the order's items.
    void ticket(const QString& number, const QList<Pick>& picks) {
        QList<records::Line> lines;
        for (const Pick& p : picks)
            lines << records::Line{p.item, p.quantity};
        QString n = number;
        const QString answer =
            m_server->Update_PickTicket(n, 1, records::header(), records::lines(lines), 0);
        if (!answer.isEmpty())
            qFatal("%s", qPrintable(answer));
    }

    // A ticket of its own order, both of the items picked.
    Ticket orderAndTicket(const QString& key, const QString& number, const QList<Pick>& picks) {
        QList<records::Line> lines;
        for (const Pick& p : picks)
            lines << records::Line{p.item, 10};
        const QString so = order(lines);
        ticket(number, picks);
        return {key, number, so, picks};
    }

    QString invoice(const QList<Ticket>& batch, int lastAutoNo = 0) {
        QString number;
        return m_server->Update_PickTicketInvoice(
            number, 1, pickinvoice::headers(batch, records::header().fields()),
            pickinvoice::lines(batch, records::lines().fields()), pickinvoice::boxes(batch),
            lastAutoNo);
    }

    // The counters agree with the documents: onso with the open orders, socut with the open
    // tickets, stock with what the invoices shipped.
    void verifyCounters() {
        QStringList wrong = records::onsoMismatches(db());
        wrong << records::socutMismatches(db());
        wrong << records::shippedStockMismatches(db());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The box count and weight of every sales document as "invno boxes weight", in number
    // order; "-" for no value.
    QStringList boxFigures() {
        QStringList out;
        for (Recordset r = rows(QStringLiteral("SELECT invno, nofbox, weight FROM soinv ORDER BY "
                                               "invno"));
             !r.eof(); r.moveNext()) {
            QString line = r.text(u"invno");
            for (const char16_t* f : {u"nofbox", u"weight"})
                line += u' ' + (r.isNull(QStringView(f)) ? QStringLiteral("-")
                                                         : QString::number(r.toDouble(f)));
            out << line;
        }
        return out;
    }

    // The freight update of a ticket: boxes of the given weights.
    void weigh(const QString& ticket, const QList<double>& weights) {
        Recordset boxes = Recordset::inMemory({{QStringLiteral("invno"), FieldType::Text, 10},
                                               {QStringLiteral("boxno"), FieldType::Text, 3},
                                               {QStringLiteral("weight"), FieldType::Double, 0}});
        for (const double w : weights) {
            boxes.addNew();
            boxes.setValue(u"invno", ticket);
            boxes.setValue(u"boxno", QString::number(boxes.recordCount()));
            boxes.setValue(u"weight", w);
            boxes.update();
        }
        const QString answer =
            m_server->Update_PickTicketFreight(ticket, Money::fromCents(700), boxes);
        if (!answer.isEmpty())
            qFatal("%s", qPrintable(answer));
    }

    // The ticket's box count and weight as the invoicing screen copies them from the stored
    // ticket.
    Ticket asStored(Ticket t) {
        const Recordset stored = row("sopick", t.ticket);
        t.boxCount = stored.value(u"nofbox");
        t.weight = stored.value(u"weight");
        return t;
    }

    // What a failed call must leave as it was.
    QStringList snapshot() {
        QStringList s;
        for (const char* t : {"soinv", "soinvdetail", "ftdetail"})
            s << QString::number(m_tdb->count(QString::fromLatin1(t)));
        const Recordset r = db().query(QStringLiteral(
            "SELECT (SELECT SUM(payflag) FROM sopick) AS p, (SELECT SUM(stock + onso + socut) "
            "FROM item) AS q, (SELECT SUM(qshp + qbord) FROM sodetail) AS l, (SELECT "
            "SUM(versionstamp + ordtype) FROM so) AS o FROM glinfo"));
        for (const char* c : {"p", "q", "l", "o"})
            s << QString::number(r.toDouble(QString::fromLatin1(c)));
        s << nextNo();
        return s;
    }

private slots:
    void init() {
        openDatabase();
        for (const char* item : {"A", "B", "C"})
            db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, onso, "
                                        "socut, avecost) VALUES (?, '', '', 100, 0, 0, 1.25)"),
                         {QString::fromLatin1(item)});
        db().execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nnextno = '41' WHERE "
                           "sourcename = 'no_salesorder'"));
        stored::setNumbering(db(), QStringLiteral("no_salesinvoice1"), QStringLiteral("A"), 5, 100);
        startServer();
    }
    void cleanup() { closeAll(); }

    // A batch without tickets is answered, whatever the record sets hold.
    void emptyBatch() {
        QString none;
        QCOMPARE(m_server->Update_PickTicketInvoice(
                     none, 1, pickinvoice::headers({}, records::header().fields()),
                     pickinvoice::lines({}, records::lines().fields()), pickinvoice::boxes({}), 0),
                 QStringLiteral("Error : No pick ticket to invoice."));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_salesinvoice1")), QStringLiteral("100"));
    }

    // Every ticket of a batch becomes its own invoice under a drawn number; the screen's next
    // number moves the source only forward.
    void batchOfThree_data() {
        QTest::addColumn<int>("lastAutoNo");
        QTest::addColumn<QString>("nextNo");
        QTest::newRow("no number from the screen") << 0 << "103";
        QTest::newRow("the screen agrees") << 103 << "103";
        QTest::newRow("the screen is behind") << 90 << "103";
        QTest::newRow("the screen is ahead") << 120 << "120";
    }
    void batchOfThree() {
        QFETCH(int, lastAutoNo);
        QFETCH(QString, nextNo);
        QList<Ticket> batch = {
            orderAndTicket("K1", "PT1", {{"A", 3}, {"B", 2}}),
            orderAndTicket("K2", "PT2", {{"B", 4}}),
            orderAndTicket("K3", "PT3", {{"C", 1}, {"A", 1}}),
        };
        batch[0].boxes = {"1", "2"};
        batch[2].boxes = {"1"};
        QCOMPARE(invoice(batch, lastAutoNo), QString());

        const QStringList numbers = {"A00100", "A00101", "A00102"};
        // The line keys run on across the invoices of the batch.
        const QList<QStringList> keys = {
            {"A001000000", "A001000001"}, {"A001010002"}, {"A001020003", "A001020004"}};
        const int boxCounts[] = {2, 0, 1};
        for (int i = 0; i < 3; ++i) {
            const Recordset inv = row("soinv", numbers[i]);
            QVERIFY(!inv.eof());
            QCOMPARE(inv.text(u"srcpickno"), batch[i].ticket);
            QCOMPARE(inv.text(u"sono"), batch[i].order);
            QCOMPARE(inv.text(u"type"), QStringLiteral("INV"));
            QCOMPARE(ticketFlag(batch[i].ticket), 3);
            const Recordset l = db().query(
                QStringLiteral("SELECT autonum FROM soinvdetail WHERE invno = ? ORDER BY autonum"),
                {numbers[i]});
            QStringList stored;
            for (Recordset r = l; !r.eof(); r.moveNext())
                stored << r.text(u"autonum");
            QCOMPARE(stored, keys[i]);
            QCOMPARE(
                m_tdb->count(QStringLiteral("ftdetail"), QStringLiteral("invno = ?"), {numbers[i]}),
                boxCounts[i]);
        }
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 3);
        QCOMPARE(this->nextNo(), nextNo);
        // A box stores its number and weight only.
        QVERIFY(db().query(QStringLiteral("SELECT shippingcharge FROM ftdetail"))
                    .isNull(u"shippingcharge"));
        verifyCounters();
    }

    // One failing ticket leaves nothing of the batch.
    void failureLeavesNothing_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("answer");
        QTest::newRow("missing item in ticket 2") << "item"
                                                  << "Item No : ZZ Item Row :";
        QTest::newRow("ticket 3 invoiced meanwhile") << "ticket"
                                                     << "Pickticket No. : PT3";
        QTest::newRow("closed period for ticket 3") << "date"
                                                    << "The transaction date";
    }
    void failureLeavesNothing() {
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QList<Ticket> batch = {
            orderAndTicket("K1", "PT1", {{"A", 3}}),
            orderAndTicket("K2", "PT2", {{"B", 4}}),
            orderAndTicket("K3", "PT3", {{"C", 1}}),
        };
        if (change == QLatin1String("item"))
            batch[1].picks << Pick{"ZZ", 1};
        if (change == QLatin1String("ticket"))
            db().execute(QStringLiteral("UPDATE sopick SET payflag = 3 WHERE invno = 'PT3'"));
        const QStringList before = snapshot();
        Recordset headers = pickinvoice::headers(batch, records::header().fields());
        if (change == QLatin1String("date")) {
            db().execute(QStringLiteral("UPDATE glinfo SET closeddate = ?"), {QDate(2025, 6, 1)});
            headers.moveLast();
            headers.setValue(u"invdate", QDate(2025, 5, 30));
            headers.update();
            headers.moveFirst();
            headers.setValue(u"invdate", QDate(2025, 6, 5));
            headers.update();
            headers.moveNext();
            headers.setValue(u"invdate", QDate(2025, 6, 5));
            headers.update();
            headers.moveFirst();
        }
        QString number;
        const QString got = m_server->Update_PickTicketInvoice(
            number, 1, headers, pickinvoice::lines(batch, records::lines().fields()),
            pickinvoice::boxes(batch), 110);
        QVERIFY2(got.startsWith(answer), qPrintable(got));
        QCOMPARE(snapshot(), before);
    }

    // The order follows the ticket: what stays open on its lines, its total with its freight
    // and discount, a back order from now on, the stamp raised; the invoice keeps the stamp the
    // screen sends.
    void orderAfterTheInvoice() {
        // Line A 10 at 2.00, line B 4 at 5.00.
        const QString so = order({{"A", 10}, {"B", 4}});
        db().execute(
            QStringLiteral("UPDATE sodetail SET unit = 5, extended = 20 WHERE "
                           "itemno = 'B'"));
        db().execute(QStringLiteral("UPDATE so SET freight = 10, dc = 3, versionstamp = 4 WHERE "
                                    "invno = ?"),
                     {so});
        ticket("PT1", {{"A", 6}, {"B", 4}});
        QCOMPARE(invoice({{"K1", "PT1", so, {{"A", 6, 2.0}, {"B", 4, 5.0}}}}), QString());

        const Recordset o = row("so", so);
        QCOMPARE(o.money(u"amount"), Money::fromCents(800));
        QCOMPARE(o.money(u"balance"), Money::fromCents(800));
        QCOMPARE(o.money(u"total"), Money::fromCents(1500));
        QCOMPARE(o.money(u"dc"), Money::fromCents(300));
        QCOMPARE(o.toInt(u"ordtype"), 1);
        QCOMPARE(o.toInt(u"payflag"), 0);
        QCOMPARE(o.toInt(u"versionstamp"), 5);
        QCOMPARE(row("soinv", QStringLiteral("A00100")).toInt(u"versionstamp"), -1);
        verifyCounters();
    }

    // The order line keeps what is left after what it shipped before and this shipment; a
    // back order's open amount is then the sum of its back-ordered lines, and an order with
    // nothing left is completed.
    void orderLineRest_data() {
        QTest::addColumn<double>("shipped");
        QTest::addColumn<double>("rest");
        QTest::addColumn<int>("payflag");
        QTest::newRow("rest of 1") << 5.0 << 1.0 << 0;
        QTest::newRow("the whole rest") << 6.0 << 0.0 << 3;
        QTest::newRow("more than the rest") << 7.0 << 0.0 << 3;
    }
    void orderLineRest() {
        QFETCH(double, shipped);
        QFETCH(double, rest);
        QFETCH(int, payflag);
        // A back order of 10 at 2.50, 4 shipped before, 6 still open.
        const QString so = order({{"A", 10}}, 2.5);
        db().execute(QStringLiteral("UPDATE sodetail SET qshp = 4, qbord = 6, qremain = 6, "
                                    "extended = 15 WHERE invno = ?"),
                     {so});
        db().execute(QStringLiteral("UPDATE so SET ordtype = 1 WHERE invno = ?"), {so});
        db().execute(QStringLiteral("UPDATE item SET onso = 6 WHERE uid = 'A'"));
        ticket("PT1", {{"A", shipped}});
        QCOMPARE(invoice({{"K1", "PT1", so, {{"A", shipped, 2.5}}}}), QString());

        const Recordset l = orderLine(so, QStringLiteral("A"));
        QCOMPARE(l.toDouble(u"qshp"), 4 + shipped);
        QCOMPARE(l.toDouble(u"qbord"), rest);
        QCOMPARE(l.toDouble(u"qremain"), rest);
        QCOMPARE(l.toDouble(u"extended"), 2.5 * rest);
        const Recordset o = row("so", so);
        QCOMPARE(o.money(u"amount"), Money::fromDouble(2.5 * rest));
        QCOMPARE(o.toInt(u"payflag"), payflag);
        // onso never falls by more than the order line had open; socut by the whole ticket.
        QCOMPARE(cell(QStringLiteral("A"), "onso"), rest);
        QCOMPARE(cell(QStringLiteral("A"), "socut"), 0.0);
        QCOMPARE(cell(QStringLiteral("A"), "stock"), 100 - shipped);
        verifyCounters();

        // Its void gives back what the invoice took: the order line has its 6 open again,
        // however much more the ticket shipped.
        QCOMPARE(
            m_server->Update_SalesInvoiceVoid(QStringLiteral("A00100"), {}, QStringLiteral("BOB")),
            QString());
        const Recordset back = orderLine(so, QStringLiteral("A"));
        QCOMPARE(back.toDouble(u"qshp"), 4.0);
        QCOMPARE(back.toDouble(u"qbord"), 6.0);
        QCOMPARE(back.toDouble(u"qremain"), 6.0);
        QCOMPARE(back.toDouble(u"extended"), 15.0);
        QCOMPARE(cell(QStringLiteral("A"), "onso"), 6.0);
        QCOMPARE(cell(QStringLiteral("A"), "stock"), 100.0);
        verifyCounters();
    }

    // The closing rule holds for every invoice of a batch, whichever header the caller's
    // record set stands on when it hands it in.
    void closedDateOfAnyHeaderRefused_data() {
        QTest::addColumn<int>("closedRow");
        QTest::addColumn<int>("standsOn");
        QTest::newRow("first closed, set on the second") << 1 << 2;
        QTest::newRow("second closed, set on the first") << 2 << 1;
    }
    void closedDateOfAnyHeaderRefused() {
        QFETCH(int, closedRow);
        QFETCH(int, standsOn);
        const Ticket t1 = orderAndTicket(QStringLiteral("K1"), QStringLiteral("PT1"), {{"A", 3}});
        const Ticket t2 = orderAndTicket(QStringLiteral("K2"), QStringLiteral("PT2"), {{"B", 2}});
        db().execute(QStringLiteral("UPDATE glinfo SET closeddate = ?"), {QDate(2025, 5, 31)});
        Recordset headers = pickinvoice::headers({t1, t2}, records::header().fields());
        headers.setAbsolutePosition(closedRow);
        headers.setValue(u"invdate", QDate(2025, 5, 20));
        headers.update();
        headers.setAbsolutePosition(standsOn);
        const QStringList before = snapshot();
        QString number;
        QVERIFY(m_server
                    ->Update_PickTicketInvoice(
                        number, 1, headers, pickinvoice::lines({t1, t2}, records::lines().fields()),
                        pickinvoice::boxes({t1, t2}), 0)
                    .startsWith(QStringLiteral("The transaction date entered falls into")));
        QCOMPARE(snapshot(), before);
    }

    // A ticket line that matches no order line, or a ticket of no order, ships from stock
    // only; the ticket leaves socut all the same.
    void unmatchedLine_data() {
        QTest::addColumn<bool>("withOrder");
        QTest::newRow("item not on the order") << true;
        QTest::newRow("ticket of no order") << false;
    }
    void unmatchedLine() {
        QFETCH(bool, withOrder);
        const QString so = order({{"A", 10}});
        ticket("PT1", {{"C", 2}});
        QCOMPARE(invoice({{"K1", "PT1", withOrder ? so : QString(), {{"C", 2}}}}), QString());
        QCOMPARE(cell(QStringLiteral("C"), "stock"), 98.0);
        QCOMPARE(cell(QStringLiteral("C"), "socut"), 0.0);
        QCOMPARE(cell(QStringLiteral("A"), "onso"), 10.0);
        QCOMPARE(orderLine(so, QStringLiteral("A")).toDouble(u"qshp"), 0.0);
        QCOMPARE(row("soinv", QStringLiteral("A00100")).isNull(u"versionstamp"), !withOrder);
        QCOMPARE(ticketFlag(QStringLiteral("PT1")), 3);
        verifyCounters();
    }

    // The invoice's balance and total come from its amount, tax, freight and discount; the
    // small-balance rule settles what is left under a cent.
    void invoiceTotal_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("freight");
        QTest::addColumn<double>("dc");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("payflag");
        QTest::newRow("open") << 100.0 << 8.25 << 12.0 << 5.0 << 115.25 << 115.25 << 0;
        QTest::newRow("nothing to pay") << 5.0 << 0.0 << 0.0 << 5.0 << 0.0 << 0.0 << 3;
        QTest::newRow("under a cent") << 5.004 << 0.0 << 0.0 << 5.0 << 0.004 << 0.0 << 3;
    }
    void invoiceTotal() {
        QFETCH(double, amount);
        QFETCH(double, tax);
        QFETCH(double, freight);
        QFETCH(double, dc);
        QFETCH(double, total);
        QFETCH(double, balance);
        QFETCH(int, payflag);
        ticket("PT1", {{"A", 1}});
        Ticket t{"K1", "PT1", {}, {{"A", 1}}};
        t.amount = Money::fromDouble(amount);
        t.tax = Money::fromDouble(tax);
        t.freight = Money::fromDouble(freight);
        t.dc = Money::fromDouble(dc);
        QCOMPARE(invoice({t}), QString());
        const Recordset inv = row("soinv", QStringLiteral("A00100"));
        QCOMPARE(inv.money(u"total"), Money::fromDouble(total));
        QCOMPARE(inv.money(u"balance"), Money::fromDouble(balance));
        QCOMPARE(inv.toInt(u"payflag"), payflag);
    }

    // An invoice holds its ticket's box count and weight as the freight update left them, and 0
    // for a ticket that no freight update weighed, also on a company file of an earlier release
    // whose columns give no default: the invoice styles take no invoice without them.
    void boxFiguresFromTheTicket_data() {
        QTest::addColumn<QList<double>>("weighed");  // the ticket's boxes; empty: never weighed
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("stored");
        for (const bool earlier : {false, true}) {
            const char* file = earlier ? "earlier company file" : "new company";
            QTest::addRow("ticket never weighed, %s", file)
                << QList<double>() << earlier << QStringLiteral("A00100 0 0");
            QTest::addRow("ticket weighed, %s", file)
                << QList<double>{4.5, 7.25} << earlier << QStringLiteral("A00100 2 11.75");
        }
    }
    void boxFiguresFromTheTicket() {
        QFETCH(QList<double>, weighed);
        QFETCH(bool, earlier);
        QFETCH(QString, stored);
        if (earlier) {
            m_server.reset();
            giveBoxFiguresNoDefault(db());
            startServer();
        }
        const Ticket t = orderAndTicket("K1", "PT1", {{"A", 2}});
        if (!weighed.isEmpty())
            weigh(t.ticket, weighed);
        const Ticket handed = asStored(t);
        QCOMPARE(handed.boxCount.isNull(), weighed.isEmpty());
        QCOMPARE(invoice({handed}), QString());
        QCOMPARE(boxFigures(), QStringList{stored});
    }

    // A batch of tickets, some weighed and some not: each invoice has the figures of its own
    // ticket.
    void batchKeepsEachTicketsFigures() {
        Ticket t1 = orderAndTicket("K1", "PT1", {{"A", 1}});
        Ticket t2 = orderAndTicket("K2", "PT2", {{"B", 1}});
        Ticket t3 = orderAndTicket("K3", "PT3", {{"C", 1}});
        weigh(t1.ticket, {3.0});
        weigh(t3.ticket, {1.5, 2.0, 2.5});
        QCOMPARE(invoice({asStored(t1), asStored(t2), asStored(t3)}), QString());
        QCOMPARE(boxFigures(), QStringList({"A00100 1 3", "A00101 0 0", "A00102 3 6"}));
    }

    // A company file of an earlier release, whose documents were stored without a box count or
    // a weight: the first program on it gives each document 0 for every figure it lacks, and
    // leaves the figures it holds.
    void earlierCompanyFileGetsBoxFigures() {
        QList<Ticket> batch;
        for (const char* n : {"1", "2", "3", "4"})
            batch << orderAndTicket(QStringLiteral("K") + QLatin1String(n),
                                    QStringLiteral("PT") + QLatin1String(n), {{"A", 1}});
        QCOMPARE(invoice(batch), QString());
        m_server.reset();
        exec(
            QStringLiteral("UPDATE soinv SET nofbox = NULL, weight = NULL WHERE invno = 'A00100'"));
        exec(QStringLiteral("UPDATE soinv SET nofbox = NULL, weight = 3.5 WHERE invno = 'A00101'"));
        exec(QStringLiteral("UPDATE soinv SET nofbox = 2, weight = NULL WHERE invno = 'A00102'"));
        exec(QStringLiteral("UPDATE soinv SET nofbox = 4, weight = 8.25 WHERE invno = 'A00103'"));
        QCOMPARE(boxFigures(),
                 QStringList({"A00100 - -", "A00101 - 3.5", "A00102 2 -", "A00103 4 8.25"}));
        const QStringList filled = {"A00100 0 0", "A00101 0 3.5", "A00102 2 0", "A00103 4 8.25"};

        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        QCOMPARE(boxFigures(), filled);

        // A second program finds nothing left to do.
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        QCOMPARE(boxFigures(), filled);
    }

    // The look at every start for documents without the figures reads the documents that lack
    // them from their own index, not the whole table.
    void lookForMissingBoxFiguresTakesItsIndex() {
        const QString look = QStringLiteral(
            "SELECT invno FROM soinv WHERE nofbox IS NULL OR weight IS NULL LIMIT 1");
        QStringList plan;
        if (TestDatabase::onServer()) {
            // A table this small is read whole unless the planner is told not to.
            exec(QStringLiteral("SET enable_seqscan = off"));
            for (Recordset r = db().query(QStringLiteral("EXPLAIN ") + look); !r.eof();
                 r.moveNext())
                plan << r.value(0).toString();
            exec(QStringLiteral("RESET enable_seqscan"));
        } else {
            for (Recordset r = db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + look); !r.eof();
                 r.moveNext())
                plan << r.text(u"detail");
        }
        const QString text = plan.join(u'\n');
        QVERIFY2(text.contains(QStringLiteral("soinv_noboxfiguresidx")), qPrintable(text));
    }

    // A ticket is invoiced once: a second call, here or on another workstation, is refused.
    void invoicedTicketRefused_data() {
        QTest::addColumn<int>("payflag");
        QTest::newRow("invoiced") << 3;
        QTest::newRow("voided") << 4;
    }
    void invoicedTicketRefused() {
        QFETCH(int, payflag);
        const Ticket t = orderAndTicket("K1", "PT1", {{"A", 2}});
        if (payflag == 3)
            QCOMPARE(invoice({t}), QString());
        else
            QCOMPARE(m_server->Update_PickTicketVoid(QStringLiteral("PT1"), {}, {}), QString());
        const QStringList before = snapshot();
        const QString answer = invoice({t});
        QVERIFY2(answer.startsWith(QStringLiteral("Pickticket No. : PT1 is not open")),
                 qPrintable(answer));
        QCOMPARE(snapshot(), before);
        verifyCounters();
    }

    void twoWorkstationsInvoicingOneTicket() {
        const QString so = order({{"A", 10}});
        ticket("PT1", {{"A", 4}});
        m_server.reset();
        const QStringList args{QStringLiteral("invoice"), m_tdb->dataSource(), "PT1", so, "A", "4"};
        // The second workstation is built beside the tests.
        const QString workstation =
            QCoreApplication::applicationDirPath() + QStringLiteral("/server_workstation");
        QVERIFY(QFile::exists(workstation));
        QProcess a, b;
        a.start(workstation, args);
        b.start(workstation, args);
        QVERIFY(a.waitForFinished(60000));
        QVERIFY(b.waitForFinished(60000));
        QStringList answers;
        for (QProcess* p : {&a, &b})
            answers << QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        QCOMPARE(answers.count(QStringLiteral("OK")), 1);
        answers.removeAll(QStringLiteral("OK"));
        QVERIFY2(answers.first().startsWith(QStringLiteral("Pickticket No. : PT1 is not open")),
                 qPrintable(answers.first()));
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("soinvdetail")), 1);
        QCOMPARE(orderLine(so, QStringLiteral("A")).toDouble(u"qshp"), 4.0);
        verifyCounters();
    }
};

QTEST_GUILESS_MAIN(TestPickTicketInvoice)
#include "tst_pickticketinvoice.moc"
