#include <QTest>

#include "ServerFixture.h"
#include "server/Posting.h"

namespace {

// The price rule as the price code form hands it over.
Recordset priceCode(const QString& item, bool isItem, const QString& customer, bool isCustomer,
                    int method, double p1) {
    FieldList fields = {{QStringLiteral("uid"), FieldType::Text, 25},
                        {QStringLiteral("uname"), FieldType::Text, 15},
                        {QStringLiteral("description"), FieldType::Text, 30},
                        {QStringLiteral("method"), FieldType::Double, 0}};
    for (const char* level : {"to", "p", "c"})
        for (int i = 1; i <= 5; ++i)
            fields << FieldDef{QString::fromLatin1(level) + QString::number(i), FieldType::Double,
                               0};
    fields << FieldDef{QStringLiteral("isItem"), FieldType::Boolean, 0}
           << FieldDef{QStringLiteral("isCustomer"), FieldType::Boolean, 0}
           << FieldDef{QStringLiteral("priority"), FieldType::Integer, 0}
           << FieldDef{QStringLiteral("transnum"), FieldType::Text, 10};
    Recordset rs = Recordset::inMemory(fields);
    rs.addNew();
    for (const FieldDef& f : fields)
        if (f.type == FieldType::Double)
            rs.setValue(f.name, 0.0);
    rs.setValue(u"uid", item);
    rs.setValue(u"uname", customer);
    rs.setValue(u"description", QStringLiteral("Spring list"));
    rs.setValue(u"method", method);
    rs.setValue(u"to1", 10.0);
    rs.setValue(u"to2", 9999999.0);
    rs.setValue(u"p1", p1);
    rs.setValue(u"c1", 2.5);
    rs.setValue(u"isItem", isItem);
    rs.setValue(u"isCustomer", isCustomer);
    rs.setValue(u"priority", 3);
    rs.update();
    return rs;
}

}  // namespace

class TestPriceCodes : public QObject, private ServerFixture {
    Q_OBJECT

private slots:
    void init() { openDatabaseAndServer(); }
    void cleanup() { closeAll(); }

    void autoNumberedRule() {
        db().execute(
            QStringLiteral("UPDATE no_setup SET nprefix = 'PC', ndigit = 4, "
                           "nnextno = '7' WHERE sourcename = 'no_pricecode'"));
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_PriceCode(
                     number, 1, priceCode(" All Items", false, " All Customers", false, 4, 9.5)),
                 QString());
        QCOMPARE(number, QStringLiteral("PC0007"));
        QCOMPARE(rows(QStringLiteral("SELECT nnextno FROM no_setup WHERE sourcename = "
                                     "'no_pricecode'"))
                     .text(u"nnextno"),
                 QStringLiteral("8"));
        const Recordset rule = rows(QStringLiteral("SELECT * FROM pricecode"));
        QCOMPARE(rule.recordCount(), 1);
        QCOMPARE(rule.text(u"transnum"), number);
        QCOMPARE(rule.text(u"uid"), QStringLiteral(" All Items"));
        QCOMPARE(rule.toBool(u"isitem"), false);
        QCOMPARE(rule.text(u"uname"), QStringLiteral(" All Customers"));
        QCOMPARE(rule.toInt(u"method"), 4);
        QCOMPARE(rule.toInt(u"priority"), 3);
        QCOMPARE(rule.toDouble(u"to2"), 9999999.0);
        QCOMPARE(rule.toDouble(u"p1"), 9.5);
        QCOMPARE(rule.toDouble(u"c1"), 2.5);
        QVERIFY(!rule.hasField(u"description"));
        // The price lookup of the sales documents finds it.
        QCOMPARE(m_server
                     ->Get_PriceCodeInfo(QStringLiteral("C1"), QStringLiteral("1"),
                                         QStringLiteral("I1"), QStringLiteral("B"))
                     .text(u"transnum"),
                 number);
    }

    void editReleasesTheLock_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("locksLeft");
        QTest::newRow("edit") << "PC'1" << 2 << "" << 0;
        QTest::newRow("other mode keeps the lock") << "PC'1" << 3 << "" << 1;
        QTest::newRow("deleted meanwhile") << "GONE" << 2 << Posting::kNotFoundUpdate << 1;
    }
    void editReleasesTheLock() {
        QFETCH(QString, number);
        QFETCH(int, flag);
        QFETCH(QString, answer);
        QFETCH(int, locksLeft);
        QString stored = QStringLiteral("PC'1");
        QCOMPARE(m_server->Update_PriceCode(stored, 1, priceCode("I1", true, "C1", true, 0, 5)),
                 QString());
        QCOMPARE(
            m_server->Sets_Lock(QStringLiteral("pricecode"), QStringLiteral("Price Code Setup No."),
                                QStringLiteral("Price Code Setup"), number, 1,
                                QStringLiteral("PC1"), QStringLiteral("ANN")),
            QString());
        QCOMPARE(
            m_server->Update_PriceCode(number, flag, priceCode("I1", true, "C1", true, 1, 0.75)),
            answer);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), locksLeft);
        QCOMPARE(rows(QStringLiteral("SELECT method FROM pricecode")).toInt(u"method"),
                 answer.isEmpty() ? 1 : 0);
        QCOMPARE(m_tdb->count(QStringLiteral("pricecode"),
                              QStringLiteral("isitem = 1 AND iscustomer = 1")),
                 1);
    }

    void typedNumberTwice() {
        QString number = QStringLiteral("R1");
        QCOMPARE(m_server->Update_PriceCode(number, 1, priceCode("I1", true, "C1", true, 0, 5)),
                 QString());
        const QString answer =
            m_server->Update_PriceCode(number, 1, priceCode("I2", true, "C1", true, 0, 5));
        QVERIFY2(answer.contains(QStringLiteral("'Next No.' in the Price Code Setup No. Setup")),
                 qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("pricecode")), 1);
    }
};

QTEST_GUILESS_MAIN(TestPriceCodes)
#include "tst_pricecodes.moc"
