// The bounds of the open items are kept by the posting library's connection itself, not by the
// paths that remember to: every statement on it that adds an item or changes its total,
// balance or held amount is checked before its commit, inside a posting, in a plain
// transaction, outside any transaction, or handed in as text; and every table that carries an
// open item's columns is under that guard.
#include <QRegularExpression>
#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/OpenItemBounds.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/schema/OpenItemJournal.h"
#include "server/schema/Schema.h"

namespace {

// Tables with an open item's columns that are not open items themselves: copies whose rows
// no payment, memo or bounce ever moves.
const QStringList kCopies = {
    QStringLiteral("soinvvoid"),    // voided sales documents, as they stood at their void
    QStringLiteral("poinvvoid"),    // voided purchase documents
    QStringLiteral("soinvserver"),  // invoices staged for the invoice posting
};

enum class Route { Posting, Transaction, Alone, Text };

// How an open-item table was made otherwise than the program makes it.
enum class Made { WithoutKey, WithoutRowids, WithoutHeld, InTheSession, ReorderedInTheSession };

}  // namespace

class TestOpenItemGuard : public QObject, private ServerFixture {
    Q_OBJECT

    Connection& library() { return m_server->connection(); }

    // Runs the statement on the library's connection by the route; the answer as its caller
    // would show it, empty when it was stored.
    QString run(Route route, const QString& sql, const QVariantList& params) {
        switch (route) {
            case Route::Posting: {
                const PostingRights::Operation operation(*m_server, "Update_ArInvoice");
                return Posting::transact(*m_server, QStringLiteral("Test Entry"),
                                         [&](Connection& c) { c.execute(sql, params); });
            }
            case Route::Transaction:
                try {
                    Transaction t(library());
                    library().execute(sql, params);
                    t.commit();
                    return {};
                } catch (const DbError& e) {
                    return e.text();
                }
            case Route::Alone:
                try {
                    library().execute(sql, params);
                    return {};
                } catch (const DbError& e) {
                    return e.text();
                }
            case Route::Text:
                return m_server->Delete_A_Record(sql, params);
        }
        return {};
    }

private slots:
    void init() {
        openDatabaseAndServer();
        cash::insertInvoice(db(), QStringLiteral("I1"), 100);
        cash::insertPurchaseInvoice(db(), QStringLiteral("P1"), 100);
        // The invoice half paid, the purchase invoice held in part by a post-dated check.
        exec(QStringLiteral("UPDATE soinv SET balance = 40 WHERE invno = 'I1'"));
        exec(QStringLiteral("UPDATE poinv SET cm = 30 WHERE invno = 'P1'"));
        m_server->prepare(clsServer::CursorGroup::Server);
    }
    void cleanup() { closeAll(); }

    // Every table of the schema with an open item's total, balance and held amount is guarded,
    // or is a copy no posting moves: a new one fails here until it is one or the other.
    void everyTableWithOpenItemColumnsIsGuarded() {
        QStringList carrying;
        for (const schema::Table& t : schema::tables()) {
            if (!t.isView() && t.hasColumn(u"total") && t.hasColumn(u"balance") &&
                t.hasColumn(u"cm"))
                carrying << t.name;
        }
        QStringList expected = schema::openitems::tables() + kCopies;
        carrying.sort();
        expected.sort();
        QCOMPARE(carrying, expected);
    }

    // One row per column of each open-item table and route: beyond its bound, refused at the
    // commit and nothing stored; within it, stored.
    void everyStatementIsChecked_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("refusal");  // empty: stored
        const struct {
            const char* name;
            Route route;
            const char* document;  // how the refusal names the posting
        } routes[] = {{"posting", Route::Posting, "Test Entry : "},
                      {"transaction", Route::Transaction, ""},
                      {"alone", Route::Alone, ""},
                      {"text", Route::Text, ""}};
        const struct {
            const char* name;
            const char* sql;
            QVariantList params;
            const char* refusal;
        } statements[] = {
            {"soinv total below what is open",
             "UPDATE soinv SET total = ? WHERE invno = 'I1'",
             {30.0},
             "Invoice No : I1 would be left with a balance of 40.00, outside 0.00 to 30.00"},
            {"soinv total still above what is open",
             "UPDATE soinv SET total = ? WHERE invno = 'I1'",
             {70.0},
             nullptr},
            {"soinv balance below 0",
             "UPDATE soinv SET balance = ? WHERE invno = 'I1'",
             {-0.01},
             "Invoice No : I1 would be left with a balance of -0.01, outside 0.00 to 100.00"},
            {"soinv held beyond the balance",
             "UPDATE soinv SET cm = ? WHERE invno = 'I1'",
             {40.01},
             "Invoice No : I1 would keep 40.01 held by post-dated checks on an open balance of "
             "40.00"},
            {"soinv added above its total",
             "INSERT INTO soinv (invno, type, custno, total, balance) VALUES ('I2', 'INV', 'C1', "
             "?, 120)",
             {100.0},
             "Invoice No : I2 would be left with a balance of 120.00, outside 0.00 to 100.00"},
            {"soinv credit added above 0",
             "INSERT INTO soinv (invno, type, custno, total, balance) VALUES ('K2', 'C/M', 'C1', "
             "?, 5)",
             {-10.0},
             "Invoice No : K2 would be left with a balance of 5.00, outside -10.00 to 0.00"},
            {"soinv renumbered keeps its bound",
             "UPDATE soinv SET invno = 'I3', total = ? WHERE invno = 'I1'",
             {10.0},
             "Invoice No : I3 would be left with a balance of 40.00, outside 0.00 to 10.00"},
            {"poinv total below the held amount",
             "UPDATE poinv SET total = ?, balance = 20 WHERE invno = 'P1'",
             {20.0},
             "P/O Invoice Register No : P1 would keep 30.00 held by post-dated checks on an open "
             "balance of 20.00"},
            {"poinv balance above its total",
             "UPDATE poinv SET balance = ? WHERE invno = 'P1'",
             {100.5},
             "P/O Invoice Register No : P1 would be left with a balance of 100.50, outside 0.00 "
             "to 100.00"},
            {"poinv paid in part",
             "UPDATE poinv SET balance = ? WHERE invno = 'P1'",
             {30.0},
             nullptr},
        };
        for (const auto& r : routes)
            for (const auto& s : statements)
                QTest::addRow("%s: %s", r.name, s.name)
                    << int(r.route) << QString::fromLatin1(s.sql) << s.params
                    << (s.refusal ? QLatin1String(r.document) + QString::fromLatin1(s.refusal) +
                                        QStringLiteral("! Update canceled !")
                                  : QString());
    }
    void everyStatementIsChecked() {
        QFETCH(int, route);
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, refusal);
        const QStringList before = stored::allRows(db(), {"soinv", "poinv"});
        const QString answer = run(Route(route), sql, params);
        if (refusal.isEmpty()) {
            QCOMPARE(answer, QString());
            QVERIFY(stored::allRows(db(), {"soinv", "poinv"}) != before);
            return;
        }
        // A posting's refusal is its answer as it stands; a commit outside a posting fails as
        // the database's error, which the text route words as its other errors.
        if (Route(route) == Route::Text)
            QCOMPARE(answer, QStringLiteral("Error :19 ") + refusal);
        else
            QCOMPARE(answer, refusal);
        QCOMPARE(stored::allRows(db(), {"soinv", "poinv"}), before);
        // The connection goes on: the next change that keeps the bounds is stored.
        QCOMPARE(run(Route(route),
                     QStringLiteral("UPDATE soinv SET balance = 30 WHERE invno = 'I1'"), {}),
                 QString());
    }

    // The guard holds whatever keys the open-item tables have: a table without its key (made
    // by an earlier release, or changed by hand) is followed as any other, and so is one made
    // after the session began (a new company's); a company file whose table the session
    // cannot follow (stored without rowids, or without a column of the item) is refused when
    // it opens.
    void guardWhateverTheTablesKeys_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("made");  // Made
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");  // empty: stored
        const auto beyond = [](const char* item, const char* balance, const char* total) {
            return QStringLiteral(
                       "%1 would be left with a balance of %2, outside 0.00 to %3! "
                       "Update canceled !")
                .arg(QLatin1String(item), QLatin1String(balance), QLatin1String(total));
        };
        QTest::newRow("soinv without its key, above its total")
            << "soinv" << int(Made::WithoutKey)
            << "UPDATE soinv SET balance = 130 WHERE invno = 'I1'"
            << beyond("Invoice No : I1", "130.00", "100.00");
        QTest::newRow("soinv without its key, below 0")
            << "soinv" << int(Made::WithoutKey)
            << "UPDATE soinv SET balance = -500 WHERE invno = 'I1'"
            << beyond("Invoice No : I1", "-500.00", "100.00");
        QTest::newRow("soinv without its key, added beyond")
            << "soinv" << int(Made::WithoutKey)
            << "INSERT INTO soinv (invno, type, custno, total, balance) VALUES ('I2', 'INV', "
               "'C1', 100, 130)"
            << beyond("Invoice No : I2", "130.00", "100.00");
        QTest::newRow("soinv without its key, within")
            << "soinv" << int(Made::WithoutKey)
            << "UPDATE soinv SET balance = 30 WHERE invno = 'I1'"
            << "";
        QTest::newRow("poinv without its key")
            << "poinv" << int(Made::WithoutKey)
            << "UPDATE poinv SET balance = 100.5 WHERE invno = 'P1'"
            << beyond("P/O Invoice Register No : P1", "100.50", "100.00");
        QTest::newRow("soinv without rowids") << "soinv" << int(Made::WithoutRowids) << ""
                                              << "";
        QTest::newRow("poinv without its held amount") << "poinv" << int(Made::WithoutHeld) << ""
                                                       << "";
        QTest::newRow("soinv made after the session began")
            << "soinv" << int(Made::InTheSession)
            << "UPDATE soinv SET balance = 130 WHERE invno = 'I1'"
            << beyond("Invoice No : I1", "130.00", "100.00");
        QTest::newRow("soinv made again in the session, its columns in another order")
            << "soinv" << int(Made::ReorderedInTheSession)
            << "UPDATE soinv SET balance = 130 WHERE invno = 'I1'"
            << beyond("Invoice No : I1", "130.00", "100.00");
    }
    void guardWhateverTheTablesKeys() {
        QFETCH(QString, table);
        QFETCH(int, made);
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        const bool file = db().engine() == Connection::Engine::Sqlite;
        if (!file && Made(made) != Made::WithoutKey)
            QSKIP(
                "the company file's own way of following rows: by rowid, with the item's "
                "columns as the opening finds them");
        if (Made(made) == Made::InTheSession) {
            // A new company's file, its tables made on a session that guards it already.
            const QString path = m_tdb->folder() + QStringLiteral("/new.tdb");
            auto c = Connection::createSqliteFile(path);
            OpenItemBounds::guard(*c);
            schema::createSchema(*c);
            cash::insertInvoice(*c, QStringLiteral("I1"), 100);
            try {
                c->execute(sql);
                QFAIL("stored beyond its bound");
            } catch (const DbError& e) {
                QCOMPARE(e.text(), refusal);
            }
            QCOMPARE(c->query(QStringLiteral("SELECT balance FROM soinv")).money(u"balance"),
                     Money::fromCents(10000));
            return;
        }
        m_server.reset();
        if (Made(made) == Made::ReorderedInTheSession) {
            // Below, once the session has learnt where the item's columns are.
        } else if (!file) {
            const QString key =
                rows(QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid = "
                                    "CAST(? AS regclass) AND contype = 'p'"),
                     {table})
                    .text(u"conname");
            exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, key));
        } else if (Made(made) == Made::WithoutHeld) {
            exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN cm").arg(table));
        } else {
            // Made again as the company file stores it, less its key or its rowids.
            QString create =
                rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                    "name = ?"),
                     {table})
                    .text(u"sql");
            create.replace(QRegularExpression(QStringLiteral("^CREATE TABLE \\w+")),
                           QStringLiteral("CREATE TABLE rebuilt"));
            if (Made(made) == Made::WithoutKey)
                create.remove(QRegularExpression(QStringLiteral(",\\s*PRIMARY KEY \\([^)]*\\)")));
            else
                create += QStringLiteral(" WITHOUT ROWID");
            QVERIFY2(create.startsWith(QStringLiteral("CREATE TABLE rebuilt")), qPrintable(create));
            exec(create);
            exec(QStringLiteral("INSERT INTO rebuilt SELECT * FROM ") + table);
            exec(QStringLiteral("DROP TABLE ") + table);
            exec(QStringLiteral("ALTER TABLE rebuilt RENAME TO ") + table);
        }
        QVERIFY(Made(made) != Made::WithoutKey || db().primaryKey(table).isEmpty());

        startServer();
        if (Made(made) == Made::WithoutRowids || Made(made) == Made::WithoutHeld) {
            const QString answer = m_server->Get_ConnStatus(false);
            QVERIFY2(answer.contains(QStringLiteral("cannot be opened")), qPrintable(answer));
            QVERIFY(!m_server->connection().isOpen());
            return;
        }
        m_server->prepare(clsServer::CursorGroup::Server);
        if (Made(made) == Made::ReorderedInTheSession) {
            QStringList columns;
            for (Recordset r = rows(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER "
                                                   "BY cid DESC"),
                                    {table});
                 !r.eof(); r.moveNext())
                columns << r.text(u"name");
            exec(QStringLiteral("CREATE TABLE rebuilt AS SELECT %1 FROM %2")
                     .arg(columns.join(QStringLiteral(", ")), table));
            exec(QStringLiteral("DROP TABLE ") + table);
            exec(QStringLiteral("ALTER TABLE rebuilt RENAME TO ") + table);
        }
        const QStringList before = stored::allRows(db(), {"soinv", "poinv"});
        for (Route route : {Route::Transaction, Route::Text}) {
            const QString answer = run(route, sql, {});
            if (refusal.isEmpty()) {
                QCOMPARE(answer, QString());
                continue;
            }
            QCOMPARE(answer,
                     route == Route::Text ? QStringLiteral("Error :19 ") + refusal : refusal);
            QCOMPARE(stored::allRows(db(), {"soinv", "poinv"}), before);
        }
    }

    // An item an earlier release left beyond its bound may be moved toward it, or left where
    // it is while other columns change, never moved further away.
    void itemStoredBeyondItsBound_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("stored");
        QTest::newRow("toward its bound")
            << "UPDATE soinv SET balance = -5 WHERE invno = 'I1'" << true;
        QTest::newRow("to within it") << "UPDATE soinv SET balance = 0 WHERE invno = 'I1'" << true;
        QTest::newRow("left where it is")
            << "UPDATE soinv SET balance = balance, memo = 'x' WHERE invno = 'I1'" << true;
        QTest::newRow("further away")
            << "UPDATE soinv SET balance = -10.01 WHERE invno = 'I1'" << false;
        QTest::newRow("past the other bound")
            << "UPDATE soinv SET balance = 110.01 WHERE invno = 'I1'" << false;
    }
    void itemStoredBeyondItsBound() {
        QFETCH(QString, sql);
        QFETCH(bool, stored);
        exec(QStringLiteral("UPDATE soinv SET balance = -10 WHERE invno = 'I1'"));
        QCOMPARE(run(Route::Transaction, sql, {}).isEmpty(), stored);
    }

    // A server database of an earlier release gets the triggers that note the open items at its
    // upgrade.
    void serverTriggersComeWithTheUpgrade() {
        if (db().engine() == Connection::Engine::Sqlite)
            QSKIP(
                "a company file's sessions watch their changes through the engine's pre-update "
                "hook, with no triggers");
        for (const QString& t : schema::openitems::tables())
            exec(QStringLiteral("DROP TRIGGER openitemtouch_%1 ON %1").arg(t));
        QVERIFY(db().query(schema::openitems::triggersPresentQuery()).eof());
        schema::upgrade(db());
        QVERIFY(!db().query(schema::openitems::triggersPresentQuery()).eof());
    }

    // A change that leaves the bound's columns as they were is no change of the item: an item
    // an earlier release left beyond its bound keeps every other column writable.
    void otherColumnsOfAnItemBeyondItsBound() {
        exec(QStringLiteral("UPDATE soinv SET balance = 150 WHERE invno = 'I1'"));
        QCOMPARE(
            run(Route::Transaction,
                QStringLiteral("UPDATE soinv SET memo = 'x', total = total WHERE invno = 'I1'"),
                {}),
            QString());
    }

    // Each commit checks only what its own transaction touched: an item another connection
    // (a tool's, outside the library) left beyond its bound refuses no later posting that does
    // not move it.
    void laterPostingsAreNotBlamed() {
        exec(QStringLiteral("UPDATE soinv SET balance = -10 WHERE invno = 'I1'"));
        QCOMPARE(run(Route::Posting,
                     QStringLiteral("UPDATE poinv SET balance = 30 WHERE invno = "
                                    "'P1'"),
                     {}),
                 QString());
        // A refused transaction leaves nothing noted for the next one.
        QVERIFY(!run(Route::Transaction,
                     QStringLiteral("UPDATE poinv SET balance = -1 WHERE invno = 'P1'"), {})
                     .isEmpty());
        QCOMPARE(run(Route::Transaction, QStringLiteral("UPDATE customer SET uname = 'x'"), {}),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestOpenItemGuard)
#include "tst_openitemguard.moc"
