// A company database made before an index's entries changed gets the index as the schema now
// gives it from its next upgrade, on both engines, with no index left beside it; its other
// indexes are not made again.

#include <QHash>
#include <QTest>

#include "ServerFixture.h"
#include "server/schema/Schema.h"

class TestIndexUpgrade : public QObject, private ServerFixture {
    Q_OBJECT

    bool onSqlite() { return db().engine() == Connection::Engine::Sqlite; }

    // The entries of an index, in their order.
    QStringList entries(const QString& index) {
        QStringList out;
        Recordset r =
            onSqlite()
                ? rows(QStringLiteral(
                           "SELECT name AS entry FROM pragma_index_info(?) ORDER BY seqno"),
                       {index})
                : rows(QStringLiteral(
                           "SELECT a.attname AS entry FROM pg_index x "
                           "JOIN pg_class ic ON ic.oid = x.indexrelid "
                           "JOIN pg_namespace n ON n.oid = ic.relnamespace "
                           "CROSS JOIN LATERAL unnest(x.indkey::int2[]) WITH ORDINALITY AS "
                           "k(attnum, ord) "
                           "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                           "WHERE n.nspname = current_schema() AND ic.relname = ? ORDER BY k.ord"),
                       {index});
        for (; !r.eof(); r.moveNext())
            out << r.text(u"entry").toLower();
        return out;
    }

    // Every index of the database by name, with what tells one made again from the one before
    // (its first page in the file, its object id on the server).
    QHash<QString, qint64> indexIds() {
        QHash<QString, qint64> out;
        Recordset r =
            onSqlite()
                ? rows(QStringLiteral(
                      "SELECT lower(name) AS name, rootpage AS id FROM sqlite_master WHERE "
                      "type = 'index'"))
                : rows(QStringLiteral(
                      "SELECT c.relname AS name, CAST(c.oid AS bigint) AS id FROM pg_class c "
                      "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'i' AND "
                      "n.nspname = current_schema()"));
        for (; !r.eof(); r.moveNext())
            out.insert(r.text(u"name"), r.value(u"id").toLongLong());
        return out;
    }

private slots:
    void init() { openDatabase(); }
    void cleanup() { closeAll(); }

    // The order lines' item index took the order number beside the item.
    void widenedIndexIsMadeAgain_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("sales order lines") << "sodetail";
        QTest::newRow("purchase order lines") << "podetail";
    }
    void widenedIndexIsMadeAgain() {
        QFETCH(QString, table);
        const QString index = table + QStringLiteral("_itemnoidx");
        const QStringList widened{QStringLiteral("itemno"), QStringLiteral("invno")};
        QCOMPARE(entries(index), widened);
        exec(QStringLiteral("DROP INDEX %1").arg(index));
        exec(QStringLiteral("CREATE INDEX %1 ON %2 (itemno)").arg(index, table));
        exec(QStringLiteral("INSERT INTO %1 (autonum, invno, itemno) VALUES ('1', 'O1', 'I1')")
                 .arg(table));
        // As a file of the earlier release: its header carries no stamp of this build.
        if (onSqlite())
            exec(QStringLiteral("PRAGMA user_version = 0"));
        const QHash<QString, qint64> before = indexIds();
        QCOMPARE(entries(index), QStringList{QStringLiteral("itemno")});

        schema::upgrade(db());

        QCOMPARE(entries(index), widened);
        const QHash<QString, qint64> after = indexIds();
        QCOMPARE(after.size(), before.size());
        for (auto i = before.cbegin(); i != before.cend(); ++i) {
            QVERIFY2(after.contains(i.key()), qPrintable(i.key()));
            if (i.key() != index)
                QVERIFY2(after.value(i.key()) == i.value(), qPrintable(i.key()));
        }
        QCOMPARE(rows(QStringLiteral("SELECT invno FROM %1 WHERE itemno = 'I1'").arg(table))
                     .text(u"invno"),
                 QStringLiteral("O1"));

        // The next upgrade finds it as the schema gives it.
        schema::upgrade(db());
        QCOMPARE(indexIds(), after);
    }

    // A company made before the number draw looked in every column that holds a number gets
    // the indexes it looks with from its next upgrade, and keeps its rows.
    void heldNumberIndexesComeWithTheUpgrade_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("a voided invoice's order") << "soinvvoid"
                                                  << "sono";
        QTest::newRow("an item's vendor") << "item"
                                          << "vend1";
        QTest::newRow("a voided vendor payment line's vendor") << "apcheckvoiddetail"
                                                               << "custno";
        QTest::newRow("a document's terms") << "soinv"
                                            << "terms";
    }
    void heldNumberIndexesComeWithTheUpgrade() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        const QString index = table + u'_' + column + QStringLiteral("idx");
        QCOMPARE(entries(index), QStringList{column});
        exec(QStringLiteral("DROP INDEX %1").arg(index));
        QVERIFY(entries(index).isEmpty());
        if (onSqlite())
            exec(QStringLiteral("PRAGMA user_version = 0"));

        schema::upgrade(db());

        QCOMPARE(entries(index), QStringList{column});
    }
};

QTEST_MAIN(TestIndexUpgrade)
#include "tst_indexupgrade.moc"
