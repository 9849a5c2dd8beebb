// A company database made before an index's entries changed gets the index as the schema now
// gives it from its next upgrade, on both engines, with no index left beside it, its condition
// kept; its other indexes are not made again.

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

    // Whether the index holds only the rows of a condition.
    bool partial(const QString& index) {
        if (onSqlite())
            return rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                       "name = ?"),
                        {index})
                .text(u"sql")
                .contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
        return rows(QStringLiteral("SELECT count(*) AS n FROM pg_index x JOIN pg_class ic ON "
                                   "ic.oid = x.indexrelid JOIN pg_namespace n ON n.oid = "
                                   "ic.relnamespace WHERE n.nspname = current_schema() AND "
                                   "ic.relname = ? AND x.indpred IS NOT NULL"),
                    {index})
                   .toInt(u"n") == 1;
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

    // The order lines' item index took the order number beside the item; the payables' open
    // documents index took every column the aging reads. Each as an earlier release made it
    // (its entries and its condition), a row of the table, and a statement that finds the row.
    void widenedIndexIsMadeAgain_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QStringList>("earlierEntries");
        QTest::addColumn<QStringList>("widened");
        QTest::addColumn<bool>("isPartial");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("found");
        const QStringList byItem{QStringLiteral("itemno"), QStringLiteral("invno")};
        for (const char* table : {"sodetail", "podetail"})
            QTest::newRow(table) << QString::fromLatin1(table)
                                 << QStringLiteral("%1_itemnoidx").arg(QLatin1String(table))
                                 << QStringLiteral("(itemno)")
                                 << QStringList{QStringLiteral("itemno")} << byItem << false
                                 << QStringLiteral(
                                        "INSERT INTO %1 (autonum, invno, itemno) VALUES "
                                        "('1', 'O1', 'I1')")
                                        .arg(QLatin1String(table))
                                 << QStringLiteral("SELECT invno FROM %1 WHERE itemno = 'I1'")
                                        .arg(QLatin1String(table));
        QTest::newRow("poinv open documents")
            << QStringLiteral("poinv") << QStringLiteral("poinv_openidx")
            << QStringLiteral("(custno, invno) WHERE balance <> 0")
            << QStringList{QStringLiteral("custno"), QStringLiteral("invno")}
            << QStringList{QStringLiteral("custno"),  QStringLiteral("invno"),
                           QStringLiteral("invdate"), QStringLiteral("duedate"),
                           QStringLiteral("total"),   QStringLiteral("balance"),
                           QStringLiteral("custpo")}
            << true
            << QStringLiteral(
                   "INSERT INTO poinv (invno, custno, total, balance) VALUES ('O1', "
                   "'V1', 5, 5)")
            << QStringLiteral("SELECT invno FROM poinv WHERE custno = 'V1' AND balance <> 0");
    }
    void widenedIndexIsMadeAgain() {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, earlier);
        QFETCH(QStringList, earlierEntries);
        QFETCH(QStringList, widened);
        QFETCH(bool, isPartial);
        QFETCH(QString, row);
        QFETCH(QString, found);
        QCOMPARE(entries(index), widened);
        exec(QStringLiteral("DROP INDEX %1").arg(index));
        exec(QStringLiteral("CREATE INDEX %1 ON %2 %3").arg(index, table, earlier));
        exec(row);
        // As a file of the earlier release: its header carries no stamp of this build.
        if (onSqlite())
            exec(QStringLiteral("PRAGMA user_version = 0"));
        const QHash<QString, qint64> before = indexIds();
        QCOMPARE(entries(index), earlierEntries);
        QCOMPARE(partial(index), isPartial);

        schema::upgrade(db());

        QCOMPARE(entries(index), widened);
        QCOMPARE(partial(index), isPartial);
        const QHash<QString, qint64> after = indexIds();
        QCOMPARE(after.size(), before.size());
        for (auto i = before.cbegin(); i != before.cend(); ++i) {
            QVERIFY2(after.contains(i.key()), qPrintable(i.key()));
            if (i.key() != index)
                QVERIFY2(after.value(i.key()) == i.value(), qPrintable(i.key()));
        }
        QCOMPARE(rows(found).text(u"invno"), QStringLiteral("O1"));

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
