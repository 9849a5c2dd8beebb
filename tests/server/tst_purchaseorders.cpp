#include <QTest>

#include "PurchaseFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using purchase::Line;

Q_DECLARE_METATYPE(QList<purchase::Line>)

class TestPurchaseOrders : public QObject, private ServerFixture {
    Q_OBJECT

    double onpo(const QString& item) { return purchase::cell(db(), item).onpo; }

    QString post(QString& number, int flag, const Recordset& lines, int ordtype = 0,
                 int lastAutoNo = 0) {
        purchase::Header h;
        h.ordtype = ordtype;
        return m_server->Update_PurchaseOrder(number, flag, purchase::header(h), lines, lastAutoNo);
    }

    // P1001: a new order of one line, 10 of A.
    void orderOfTen() {
        QString number = QStringLiteral("P1001");
        QCOMPARE(post(number, 1, purchase::lines({{QStringLiteral("A"), 10, 0, 0}})), QString());
    }

    QString lock(const QString& number) {
        return m_server->Sets_Lock(QStringLiteral("po"), QStringLiteral("Purchase Order No."),
                                   QStringLiteral("Purchase Order Entry"), number, 1,
                                   QStringLiteral("PC1"), QStringLiteral("ANN"));
    }

    QMap<QString, double> remaining(const QString& number) {
        QMap<QString, double> m;
        const Recordset r = db().query(
            QStringLiteral("SELECT autonum, qremain FROM podetail WHERE invno = ?"), {number});
        for (Recordset l = r; !l.eof(); l.moveNext())
            m.insert(l.text(u"autonum"), l.toDouble(u"qremain"));
        return m;
    }

private slots:
    void init() {
        openDatabase();
        for (const char* item : {"A", "B", "O'NEIL"})
            purchase::insertItem(db(), QString::fromLatin1(item));
        stored::setNumbering(db(), QStringLiteral("no_purchaseorder"), QStringLiteral("P"), 4,
                             1001);
        startServer();
    }

    void cleanup() { closeAll(); }

    void autoNumberedAdd() {
        QString number = Posting::kAutoNo;
        QCOMPARE(post(number, 1,
                      purchase::lines({{QStringLiteral("A"), 10, 0, 0, 2.5},
                                       {QStringLiteral("B"), 0, 0, 0},
                                       {QStringLiteral("O'NEIL"), 7, 0, 0}})),
                 QString());
        QCOMPARE(number, QStringLiteral("P1001"));
        const QMap<QString, double> expected{{QStringLiteral("P10010000"), 10},
                                             {QStringLiteral("P10010001"), 7}};
        QCOMPARE(remaining(number), expected);
        QCOMPARE(onpo(QStringLiteral("A")), 10.0);
        QCOMPARE(onpo(QStringLiteral("B")), 0.0);
        QCOMPARE(onpo(QStringLiteral("O'NEIL")), 7.0);
        const Recordset po =
            purchase::row(db(), QStringLiteral("po"), QStringLiteral("invno"), number);
        QCOMPARE(po.text(u"custno"), QStringLiteral("V1"));
        QCOMPARE(po.toDouble(u"taxrate"), 0.0);
    }

    void newBackOrderKeepsItsBackOrders() {
        QString number = QStringLiteral("P1001");
        QCOMPARE(post(number, 1, purchase::lines({{QStringLiteral("A"), 10, 0, 4}}), 1), QString());
        QCOMPARE(onpo(QStringLiteral("A")), 4.0);
        QCOMPARE(remaining(number).value(QStringLiteral("P10010000")), 4.0);
    }

    void edit_data() {
        QTest::addColumn<QList<Line>>("edited");
        QTest::addColumn<int>("ordtype");
        QTest::addColumn<int>("lastAutoNo");
        QTest::addColumn<double>("onpoA");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<double>>("remain");
        const QString a = QStringLiteral("A"), key = QStringLiteral("P10010000");
        const QString y = QStringLiteral("Y");
        QTest::newRow("ordered 10 to 12") << QList<Line>{{a, 12, 0, 0, 0, key, y}} << 0 << 0 << 12.0
                                          << QStringList{key} << QList<double>{12};
        QTest::newRow("line removed") << QList<Line>{{a, 0, 0, 0, 0, key, y}} << 0 << 0 << 0.0
                                      << QStringList{} << QList<double>{};
        QTest::newRow("new lines after the last counter")
            << QList<Line>{{a, 3, 0, 0, 0, {}, y}, {a, 4, 0, 0, 0, {}, y}} << 0 << 12 << 17.0
            << QStringList{key, QStringLiteral("P10010013"), QStringLiteral("P10010014")}
            << QList<double>{10, 3, 4};
        QTest::newRow("new order to back order") << QList<Line>{{a, 10, 0, 4, 0, key, y}} << 1 << 0
                                                 << 4.0 << QStringList{key} << QList<double>{4};
        QTest::newRow("untouched lines stay") << QList<Line>{{a, 99, 0, 0, 0, key, {}}} << 0 << 0
                                              << 10.0 << QStringList{key} << QList<double>{10};
        QTest::newRow("type change re-measures untouched lines")
            << QList<Line>{{a, 10, 0, 0, 0, key, {}}} << 1 << 0 << 0.0 << QStringList{key}
            << QList<double>{0};
    }

    void edit() {
        QFETCH(QList<Line>, edited);
        QFETCH(int, ordtype);
        QFETCH(int, lastAutoNo);
        QFETCH(double, onpoA);
        QFETCH(QStringList, keys);
        QFETCH(QList<double>, remain);
        orderOfTen();
        QString number = QStringLiteral("P1001");
        QCOMPARE(lock(number), QString());
        Recordset lines = purchase::lines();
        for (const Line& l : edited)
            purchase::add(lines, l);
        QCOMPARE(post(number, 2, lines, ordtype, lastAutoNo), QString());
        QCOMPARE(onpo(QStringLiteral("A")), onpoA);
        const QMap<QString, double> stored = remaining(number);
        QCOMPARE(stored.keys(), keys);
        QCOMPARE(stored.values(), remain);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        // Whatever the edit, onpo is what the order's lines keep on order.
        double kept = 0;
        for (double r : stored)
            kept += r;
        QCOMPARE(onpo(QStringLiteral("A")), kept);
    }

    // The order's state and what its lines received are the receipts' own: an edit keeps
    // them whatever the form sends, so the void still sees the receipt history.
    void editKeepsStateAndReceived() {
        orderOfTen();
        db().execute(QStringLiteral("UPDATE po SET payflag = 3"));
        db().execute(QStringLiteral("UPDATE podetail SET qshp = 4"));
        QString number = QStringLiteral("P1001");
        QCOMPARE(lock(number), QString());
        const QString y = QStringLiteral("Y");
        QCOMPARE(post(number, 2,
                      purchase::lines(
                          {{QStringLiteral("A"), 12, 0, 0, 0, QStringLiteral("P10010000"), y},
                           {QStringLiteral("B"), 5, 3, 0, 0, {}, y}}),
                      0, 0),
                 QString());
        QCOMPARE(purchase::row(db(), QStringLiteral("po"), QStringLiteral("invno"), number)
                     .toInt(u"payflag"),
                 3);
        const auto received = [&](const char* key) {
            return purchase::row(db(), QStringLiteral("podetail"), QStringLiteral("autonum"),
                                 QString::fromLatin1(key))
                .toDouble(u"qshp");
        };
        QCOMPARE(received("P10010000"), 4.0);
        QCOMPARE(received("P10010001"), 0.0);
        QCOMPARE(onpo(QStringLiteral("A")), 12.0);
        QCOMPARE(m_server->Update_PurchaseOrderVoid(number, {}, QStringLiteral("BOB")),
                 QStringLiteral("Purchase Order with a invoice/items receipt history can't be "
                                "voided! If you want to cancel the remaining quantity for this "
                                "Purchase Order then click 'Cancel Order' button to cancel the "
                                "Purchase Order!"));
    }

    void missingItemChangesNothing() {
        orderOfTen();
        QString number = QStringLiteral("P1001");
        QCOMPARE(lock(number), QString());
        const QString answer =
            post(number, 2,
                 purchase::lines({{QStringLiteral("A"), 12, 0, 0, 0, QStringLiteral("P10010000"),
                                   QStringLiteral("Y")},
                                  {QStringLiteral("A"),
                                   1,
                                   0,
                                   0,
                                   0,
                                   {},
                                   QStringLiteral("Y"),
                                   {},
                                   QStringLiteral("RED"),
                                   QStringLiteral("L")}}));
        QCOMPARE(answer, QStringLiteral("Item No : A Item Row : RED Item Col : L not found! Check "
                                        "this item then try again!"));
        QCOMPARE(remaining(number), (QMap<QString, double>{{QStringLiteral("P10010000"), 10}}));
        QCOMPARE(onpo(QStringLiteral("A")), 10.0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);

        QString fresh = Posting::kAutoNo;
        QVERIFY(!post(fresh, 1, purchase::lines({{QStringLiteral("MISSING"), 1, 0, 0}})).isEmpty());
        QCOMPARE(fresh, Posting::kAutoNo);
        QCOMPARE(db().query(QStringLiteral("SELECT nnextno FROM no_setup WHERE sourcename = "
                                           "'no_purchaseorder'"))
                     .text(u"nnextno"),
                 QStringLiteral("1001"));
        QCOMPARE(m_tdb->count(QStringLiteral("po")), 1);
    }

    void missingNumberSourceRefuses() {
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_purchaseorder'"));
        QString number = Posting::kAutoNo;
        const QString answer = post(number, 1, purchase::lines({{QStringLiteral("A"), 1, 0, 0}}));
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("po")), 0);
        QCOMPARE(onpo(QStringLiteral("A")), 0.0);
    }

    void cancel_data() {
        QTest::addColumn<int>("ordtype");
        QTest::addColumn<double>("qbord");
        QTest::addColumn<double>("onpoAfter");
        QTest::addColumn<double>("qbordAfter");
        QTest::newRow("new order") << 0 << 0.0 << 0.0 << 10.0;
        QTest::newRow("back order") << 1 << 4.0 << 0.0 << 4.0;
    }

    void cancel() {
        QFETCH(int, ordtype);
        QFETCH(double, qbord);
        QFETCH(double, onpoAfter);
        QFETCH(double, qbordAfter);
        purchase::insertItem(db(), QStringLiteral("C"), {0, 100});  // on order elsewhere
        QString number = QStringLiteral("P1001");
        QCOMPARE(post(number, 1, purchase::lines({{QStringLiteral("A"), 10, 0, qbord}}), ordtype),
                 QString());
        QCOMPARE(lock(number), QString());
        Clock::setForTesting(QDateTime(QDate(2025, 7, 1), QTime(9, 30)));
        QCOMPARE(m_server->Update_PurchaseOrderCancel(number, QStringLiteral("No longer needed"),
                                                      QStringLiteral("BOB")),
                 QString());
        QCOMPARE(onpo(QStringLiteral("A")), onpoAfter);
        QCOMPARE(onpo(QStringLiteral("C")), 100.0);
        const Recordset po =
            purchase::row(db(), QStringLiteral("po"), QStringLiteral("invno"), number);
        QCOMPARE(po.toInt(u"payflag"), 4);
        QCOMPARE(po.text(u"memo"), QStringLiteral("No longer needed"));
        QCOMPARE(po.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(po.date(u"inputdate"), QDate(2025, 7, 1));
        QCOMPARE(po.time(u"inputtime"), QTime(9, 30));
        QCOMPARE(db().query(QStringLiteral("SELECT qbord FROM podetail")).toDouble(u"qbord"),
                 qbordAfter);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);

        // A cancelled order is neither cancelled again nor edited; its void takes nothing
        // off onpo a second time.
        QCOMPARE(m_server->Update_PurchaseOrderCancel(number, {}, QStringLiteral("BOB")),
                 QStringLiteral("Purchase Order No : P1001 has been cancelled and cannot be "
                                "cancelled !"));
        QCOMPARE(post(number, 2, purchase::lines()),
                 QStringLiteral("Purchase Order No : P1001 has been cancelled and cannot be "
                                "edited !"));
        QCOMPARE(m_server->Update_PurchaseOrderVoid(number, QStringLiteral("gone"),
                                                    QStringLiteral("BOB")),
                 QString());
        QCOMPARE(onpo(QStringLiteral("A")), onpoAfter);
        const Recordset archived =
            purchase::row(db(), QStringLiteral("povoid"), QStringLiteral("invno"), number);
        QCOMPARE(archived.toInt(u"payflag"), 5);
        QCOMPARE(archived.text(u"memo"), QStringLiteral("gone"));
        QCOMPARE(m_tdb->count(QStringLiteral("po")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("podetail")), 0);
    }

    void refusals_data() {
        QTest::addColumn<bool>("voiding");
        QTest::addColumn<QString>("setupSql");
        QTest::addColumn<QString>("message");
        const QString deposit = QStringLiteral(
            "There's a unapplied deposit/prepayment for this Purchase Order No. : P1001 ! Please "
            "remove the Purchase Order No. from Vendor Deposit/Prepayment Entry then try again!");
        QTest::newRow("void with a received line")
            << true << QStringLiteral("UPDATE podetail SET qshp = 3")
            << QStringLiteral(
                   "Purchase Order with a invoice/items receipt history can't be "
                   "voided! If you want to cancel the remaining quantity for this "
                   "Purchase Order then click 'Cancel Order' button to cancel the "
                   "Purchase Order!");
        QTest::newRow("void with a deposit")
            << true << QStringLiteral("UPDATE po SET prepaymentremain = 50") << deposit;
        QTest::newRow("cancel with a deposit")
            << false << QStringLiteral("UPDATE po SET prepaymentremain = 50") << deposit;
        QTest::newRow("cancel of a completed order")
            << false << QStringLiteral("UPDATE po SET payflag = 3")
            << QStringLiteral(
                   "Purchase Order No : P1001 has been completed and cannot be "
                   "cancelled !");
        QTest::newRow("no such order")
            << false << QStringLiteral("DELETE FROM po") << Posting::kNotFoundUpdate;
    }

    void refusals() {
        QFETCH(bool, voiding);
        QFETCH(QString, setupSql);
        QFETCH(QString, message);
        orderOfTen();
        db().execute(setupSql);
        QCOMPARE(lock(QStringLiteral("P1001")), QString());
        const QString number = QStringLiteral("P1001");
        const QString answer =
            voiding ? m_server->Update_PurchaseOrderVoid(number, {}, QStringLiteral("BOB"))
                    : m_server->Update_PurchaseOrderCancel(number, {}, QStringLiteral("BOB"));
        QCOMPARE(answer, message);
        QCOMPARE(onpo(QStringLiteral("A")), 10.0);
        QCOMPARE(m_tdb->count(QStringLiteral("povoid")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    void voidArchivesAndTakesOffOrder() {
        QString number = QStringLiteral("P1001");
        QCOMPARE(post(number, 1,
                      purchase::lines(
                          {{QStringLiteral("A"), 10, 0, 0}, {QStringLiteral("B"), 5, 0, 0}})),
                 QString());
        db().execute(QStringLiteral("UPDATE po SET memo = 'own memo', amount = 77"));
        QCOMPARE(m_server->Update_PurchaseOrderVoid(number, QStringLiteral("dup order"),
                                                    QStringLiteral("BOB")),
                 QString());
        QCOMPARE(onpo(QStringLiteral("A")), 0.0);
        QCOMPARE(onpo(QStringLiteral("B")), 0.0);
        QCOMPARE(m_tdb->count(QStringLiteral("po")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("podetail")), 0);
        const Recordset archived =
            purchase::row(db(), QStringLiteral("povoid"), QStringLiteral("invno"), number);
        QCOMPARE(archived.recordCount(), 1);
        QCOMPARE(archived.toInt(u"payflag"), 5);
        QCOMPARE(archived.text(u"memo"), QStringLiteral("dup order"));
        QCOMPARE(archived.text(u"voiduser"), QStringLiteral("BOB"));
        QCOMPARE(archived.money(u"amount"), Money::fromCents(7700));
        QVERIFY(archived.date(u"voiddate").isValid());
    }
};

QTEST_GUILESS_MAIN(TestPurchaseOrders)
#include "tst_purchaseorders.moc"
