#include <QTest>

#include "base/Recordset.h"
#include "base/SqlText.h"
#include "desktop/KeyEntry.h"
#include "tests/support/TestDatabase.h"

// The key number entry's match of keys by their last characters, on the engine of the test
// database (the company file, or the server database with LEDGER_TEST_ODBC): any letter case,
// the typed text taken literally, the value bound.
class TestKeySuffix : public QObject {
    Q_OBJECT

private slots:
    void matchesTheTail_data();
    void matchesTheTail();
};

void TestKeySuffix::matchesTheTail_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("matched");
    QTest::newRow("digits, any case") << "000012" << QStringList{"SO000012", "xo000012"};
    QTest::newRow("lower case typed") << "o000012" << QStringList{"SO000012", "xo000012"};
    QTest::newRow("percent") << "A%1" << QStringList{"XA%1"};
    QTest::newRow("underscore") << "A_1" << QStringList{"XA_1"};
    QTest::newRow("backslash") << "A\\1" << QStringList{"XA\\1"};
    QTest::newRow("exclamation") << "A!1" << QStringList{"XA!1"};
    QTest::newRow("apostrophe") << "O'1" << QStringList{"XO'1"};
}

void TestKeySuffix::matchesTheTail() {
    QFETCH(QString, tail);
    QFETCH(QStringList, matched);
    TestDatabase tdb;
    Connection& db = tdb.db();
    for (const char* key : {"SO000012", "xo000012", "SO000112", "XA%1", "XA_1", "XAB1", "XA\\1",
                            "XA!1", "XO'1", "XO1"})
        db.execute(QStringLiteral("INSERT INTO so (invno) VALUES (?)"), {QString::fromLatin1(key)});
    const Recordset rs =
        db.query(QStringLiteral("SELECT invno FROM so WHERE ") +
                     keyentry::suffixCondition(QStringLiteral("invno"), db.engine()) +
                     QStringLiteral(" ORDER BY invno"),
                 {keyentry::suffixValue(tail, db.engine())});
    QStringList found;
    for (Recordset r = rs; !r.eof(); r.moveNext())
        found << r.text(u"invno");
    found.sort(Qt::CaseInsensitive);
    matched.sort(Qt::CaseInsensitive);
    QCOMPARE(found, matched);
}

QTEST_MAIN(TestKeySuffix)
#include "tst_keysuffix.moc"
