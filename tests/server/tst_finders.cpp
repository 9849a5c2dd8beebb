/*
 * Exercises the finders of clsServer and the statements and seeks beneath them, with small tables
 * whose contents fix the expected answers. A test fills the tables through the helper functions,
 * calls a finder on m_server and compares the rows, fields or flag it answers. The rows are chosen
 * so that number order, name order, position order and insertion order differ, and a finder that
 * sorts by the wrong one fails. Two tests leave this pattern: one reads query plans over large
 * tables, and one runs a separate server whose database cannot be reached. Notices raised along
 * the way are recorded by a scripted notifier, which must stay empty outside that last test.
 */
#include <QTest>
#include <functional>

#include "../support/RecordsetChecks.h"
#include "../support/ScriptedNotifier.h"
#include "ServerFixture.h"
#include "server/Finders.h"

// QObject has to be the first base for moc, and ServerFixture supplies the database, m_server and
// m_tdb. Qt Test runs the private slots as tests and pairs a slot with the one of the same name
// ending in _data, whose rows it is then run for.
class TestFinders : public QObject, private ServerFixture {
    Q_OBJECT

    std::unique_ptr<ScriptedNotifier> m_user;

    // Values are bound, so a name such as O'Neil's Deli needs no escaping. The telephone is
    // derived from the number: C1 gets 555-C1.
    void addCustomer(const QString& uid, const QString& name) {
        exec(QStringLiteral("INSERT INTO customer (uid, uname, tel) VALUES (?, ?, ?)"),
             {uid, name, QStringLiteral("555-") + uid});
    }
    // One call adds one row. An item with a matrix takes several calls with the same uid, one for
    // each cell, while the defaults give a plain item without row, column or bar code and with
    // both positions 0.
    void addItem(const QString& uid, const QString& name, const QString& row = {},
                 const QString& col = {}, const QVariant& upc = {}, double rownum = 0,
                 double colnum = 0) {
        exec(QStringLiteral("INSERT INTO item (uid, uname, itemrow, itemcol, upcno, rownum, "
                            "colnum, price) VALUES (?, ?, ?, ?, ?, ?, ?, 9.5)"),
             {uid, name, row, col, upc, rownum, colnum});
    }

    // Customers whose number order differs from their name order, with one name twice.
    void addCustomers() {
        // By name the customers run C4, C2, C5, C3, C1, so the first number has the last name and
        // an answer in number order cannot pass for one in name order.
        addCustomer(QStringLiteral("C1"), QStringLiteral("Zed Supply"));
        addCustomer(QStringLiteral("C2"), QStringLiteral("Baker"));
        addCustomer(QStringLiteral("C3"), QStringLiteral("O'Neil's Deli"));
        // The small initial matters: in a case-sensitive order adams would come after Zed Supply
        // instead of first.
        addCustomer(QStringLiteral("C4"), QStringLiteral("adams"));
        // The second Baker makes the name ambiguous, so the finders have to settle the tie by
        // number: C2, then C5.
        addCustomer(QStringLiteral("C5"), QStringLiteral("Baker"));
    }
    // Items by name: Apple(I5), Banana(I1), Banana(I3), cherry(I2); I4 is a matrix item.
    void addItems() {
        // The first name has the last number, which lets the name steps be told from the number
        // steps: Apple is followed by I1, while nothing follows I5.
        addItem(QStringLiteral("I5"), QStringLiteral("Apple"));
        addItem(QStringLiteral("I1"), QStringLiteral("Banana"));
        addItem(QStringLiteral("I3"), QStringLiteral("Banana"));
        // The bar code is text with a leading zero, which a numeric comparison would lose. It
        // differs from every item number here, so a row found by it was not found by number.
        addItem(QStringLiteral("I2"), QStringLiteral("cherry"), {}, {}, QStringLiteral("0123"));
        // M is at column position 2 and S at 1, so position order gives S, M where alphabetical
        // order gives M, S. This cell is also inserted first, which keeps insertion order from
        // passing as either.
        addItem(QStringLiteral("I4"), QStringLiteral("Shirt"), QStringLiteral("Red"),
                QStringLiteral("M"), {}, 2, 2);
        addItem(QStringLiteral("I4"), QStringLiteral("Shirt"), QStringLiteral("Red"),
                QStringLiteral("S"), {}, 2, 1);
        addItem(QStringLiteral("I4"), QStringLiteral("Shirt"), QStringLiteral("Blue"),
                QStringLiteral("S"), {}, 1, 1);
        // A cell with a column but no row, at position 0/0. It comes before the Blue and Red rows
        // and is the one that a search by column alone can match.
        addItem(QStringLiteral("I4"), QStringLiteral("Shirt"), QString(), QStringLiteral("M"));
    }

    // The lines of a statement's plan: SQLite's EXPLAIN QUERY PLAN, the server's EXPLAIN.
    QStringList planOf(const finders::Statement& st) {
        QStringList plan;
        const bool server = TestDatabase::onServer();
        // The parameters are bound here too, so the plan is made for the statement in the form in
        // which the finders run it.
        Recordset r = db().query(
            (server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + st.sql,
            st.params);
        // The server answers one unnamed-by-us text column, read by position; SQLite answers
        // several columns, of which detail holds the readable line.
        for (; !r.eof(); r.moveNext())
            plan << (server ? r.value(0).toString() : r.text(u"detail"));
        return plan;
    }

    // Tables large enough that reading them whole costs the planner more than a seek: items,
    // customers and vendors whose name order is not their number order.
    void addManyRows(int n) {
        // The recursive part adds rows while i is below n, so n(i) holds 1 to n: with n = 3 it
        // yields 1, 2, 3.
        const QString rows =
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                "i < %1) ")
                .arg(n);
        // Starting from 100000 keeps the digits at six for n below 900000, so the order as text
        // equals the order as numbers.
        const QString number = QStringLiteral("CAST(100000 + i AS VARCHAR(10))");
        // 7919 shares no factor with the 20000 that the caller passes, so the remainders are a
        // permutation and no name repeats: i = 1, 2, 3 give 107919, 115838, 103757. An n divisible
        // by 7919 would give one name to them all, and an n above about 271000 would overflow the
        // server's 32-bit product.
        const QString scrambled =
            QStringLiteral("CAST(100000 + (i * 7919) % %1 AS VARCHAR(10))").arg(n);
        // Row and column are stored as empty text rather than left out, so these are plain items
        // with a definite value in both columns.
        exec(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, uname) ") + rows +
             QStringLiteral("SELECT 'I' || %1, '', '', 'Item ' || %2 FROM n")
                 .arg(number, scrambled));
        // Vendors get numbers that begin with C as well, which is why one search text serves both
        // tables in the plan test.
        for (const char* table : {"customer", "vendor"})
            exec(QStringLiteral("INSERT INTO %1 (uid, uname) ").arg(QLatin1String(table)) + rows +
                 QStringLiteral("SELECT 'C' || %1, 'Name ' || %2 FROM n").arg(number, scrambled));
        // Without fresh statistics the planner would not know how large the tables have become,
        // and its choice between a seek and a full read would say little.
        exec(QStringLiteral("ANALYZE"));
    }

private slots:
    // Runs before each test function and again before each of its data rows, so rows added for one
    // case are not seen by the next. The notifier is new each time, and its log therefore counts
    // the notices of one case.
    void init() {
        openDatabase();
        startServerNotSignedIn();
        m_user = std::make_unique<ScriptedNotifier>();
    }

    // Runs after each case. The log is checked before the notifier is released, and not at all
    // once the case has failed, since a second failure would hide the first one's cause.
    void cleanup() {
        // A finder that worked shows nothing.
        if (!QTest::currentTestFailed() &&
            QLatin1String(QTest::currentTestFunction()) != QLatin1String("unreachableDatabase"))
            QCOMPARE(m_user->log().size(), 0);
        // Takes down in the reverse of the order in init: the notifier goes first, then what the
        // fixture opened.
        m_user.reset();
        closeAll();
    }

    // The bound just past the texts that begin with a typed text, in each engine's case-blind
    // order: the last character raised past the capitals, which a folded text never holds.
    void prefixEnd_data() {
        // The bound is the exclusive end of a range: texts that begin with the typed one lie from
        // its folded form up to, but not including, end.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("end");
        // For these rows both engines must give the same bound. The engine is part of the row name
        // to keep the names distinct.
        for (bool server : {false, true}) {
            const char* engine = server ? "server" : "SQLite";
            // Ab folds to ab and the last character b is raised to c, so abacus lies inside the
            // range and ac is the first text outside it.
            QTest::addRow("letters, %s", engine) << "Ab" << server << "ac";
            QTest::addRow("digit, %s", engine) << "I1" << server << "i2";
            // The character after @ is A, which a folded text never contains. The bound therefore
            // jumps over A to Z and lands on the bracket that follows Z.
            QTest::addRow("before the capitals, %s", engine) << "a@" << server << "a[";
            // Folding comes before raising: Z becomes z, and the character after z is the opening
            // brace. Raising Z itself would give the bracket, which sorts before z.
            QTest::addRow("last capital, %s", engine) << "Z" << server << "{";
            QTest::addRow("apostrophe, %s", engine) << "O'" << server << "o(";
            // An empty text has no last character to raise, so the answer is empty and stands for
            // no upper bound.
            QTest::addRow("empty, %s", engine) << "" << server << "";
            // U+10FFFF is the last code point and cannot be raised, so it is dropped and the a
            // before it becomes b. It takes two UTF-16 units, so the raising has to work on whole
            // code points and not on single units.
            QTest::addRow("last character, %s", engine)
                << QString("a") + QString::fromUcs4(U"\U0010FFFF") << server << "b";
        }
        // SQLite folds the ASCII capitals only; the server's citext folds every letter.
        QTest::newRow("accented capital, SQLite") << "\u00C9" << false << "\u00CA";
        // On the server U+00C9 first folds to U+00E9, and that is raised to U+00EA. SQLite leaves
        // the capital as it is, hence U+00CA in the row above.
        QTest::newRow("accented capital, server") << "\u00C9" << true << "\u00EA";
        // U+00C0 is an accented capital, but SQLite does not fold it, so stored texts can hold it
        // and it is a proper bound.
        QTest::newRow("before accented capitals, SQLite") << "\u00BF" << false << "\u00C0";
        // The server folds U+00C0 to U+00D6 away, so the raise skips the whole run and stops at
        // U+00D7, the multiplication sign, which has no small form.
        QTest::newRow("before accented capitals, server") << "\u00BF" << true << "\u00D7";
    }
    // The engine is passed in and not taken from the open database, so the rules of both engines
    // are checked whichever one the tests run on.
    void prefixEnd() {
        QFETCH(QString, typed);
        QFETCH(bool, server);
        QFETCH(QString, end);
        QCOMPARE(itemseek::prefixEnd(
                     typed, server ? Connection::Engine::Odbc : Connection::Engine::Sqlite),
                 end);
    }

    // The item boxes' seeks answer as the item list in number order did: the first number or
    // description that begins with the text in any case, and the neighbours of a number, a
    // matrix item's cells being one stop.
    void itemSeeks_data() {
        // kind picks the seek: number and name search for the text, up and down step from it.
        // found is the number and the name joined by a space, or empty when no item answers.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        // In number order AA9 BOLT, AB1 Nut, AB2 bolt, ABC-12 Washer, M1 (cells) Shirt, M2 Cap.
        QTest::newRow("number prefix") << "number"
                                       << "ab"
                                       << "AB1 Nut";
        QTest::newRow("number whole") << "number"
                                      << "ABC-12"
                                      << "ABC-12 Washer";
        // ABC-12 shares the first four characters, and M1 would be the next number after the text.
        // Neither counts, because the number has to begin with the whole text.
        QTest::newRow("number none") << "number"
                                     << "ABC-Q"
                                     << "";
        // An empty text begins every number, so the first item in number order answers.
        QTest::newRow("number empty") << "number"
                                      << ""
                                      << "AA9 BOLT";
        QTest::newRow("number of a matrix item") << "number"
                                                 << "m"
                                                 << "M1 Shirt";
        // Both AA9 BOLT and AB2 bolt match, and the smaller number wins although AB2 is inserted
        // first.
        QTest::newRow("name first in number order") << "name"
                                                    << "bol"
                                                    << "AA9 BOLT";
        QTest::newRow("name case") << "name"
                                   << "WASH"
                                   << "ABC-12 Washer";
        QTest::newRow("name apostrophe") << "name"
                                         << "o'n"
                                         << "O'N1 O'Neil's";
        QTest::newRow("name none") << "name"
                                   << "Zed"
                                   << "";
        QTest::newRow("name empty") << "name"
                                    << ""
                                    << "AA9 BOLT";
        // No item has the number AB, so stepping down lands on the first one that begins with it.
        // Stepping past the prefix would skip AB1.
        QTest::newRow("down from a prefix") << "down"
                                            << "AB"
                                            << "AB1 Nut";
        // Here the text is a whole number in another case, so the step must leave AB1 itself
        // behind.
        QTest::newRow("down from an item") << "down"
                                           << "ab1"
                                           << "AB2 bolt";
        QTest::newRow("up from an item") << "up"
                                         << "AB1"
                                         << "AA9 BOLT";
        QTest::newRow("up from the first") << "up"
                                           << "AA9"
                                           << "";
        // M1 has two rows. A step to the next row would stay on M1 and the box would never leave a
        // matrix item.
        QTest::newRow("down over the cells") << "down"
                                             << "M1"
                                             << "M2 Cap";
        QTest::newRow("up over the cells") << "up"
                                           << "M2"
                                           << "M1 Shirt";
        // O sorts after M, so the apostrophe item ends the list and there is nothing below it.
        QTest::newRow("down from the last") << "down"
                                            << "O'N1"
                                            << "";
        QTest::newRow("no item begins so") << "down"
                                           << "Q"
                                           << "";
    }
    void itemSeeks() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, found);
        // Inserted out of number order, so that a seek which forgets its ordering does not get the
        // right item by luck.
        addItem(QStringLiteral("AB2"), QStringLiteral("bolt"));
        addItem(QStringLiteral("ABC-12"), QStringLiteral("Washer"));
        addItem(QStringLiteral("AA9"), QStringLiteral("BOLT"));
        addItem(QStringLiteral("AB1"), QStringLiteral("Nut"));
        addItem(QStringLiteral("M1"), QStringLiteral("Shirt"), QStringLiteral("Red"),
                QStringLiteral("S"));
        addItem(QStringLiteral("M1"), QStringLiteral("Shirt"), QStringLiteral("Blue"),
                QStringLiteral("M"));
        addItem(QStringLiteral("M2"), QStringLiteral("Cap"));
        addItem(QStringLiteral("O'N1"), QStringLiteral("O'Neil's"));
        // Stays without a value when the seek finds nothing, which the comparison below turns into
        // an empty text.
        std::optional<itemseek::Entry> e;
        if (kind == QLatin1String("number"))
            e = itemseek::firstByNumber(*m_server, text);
        else if (kind == QLatin1String("name"))
            e = itemseek::firstByName(*m_server, text);
        else
            e = itemseek::step(*m_server, text, kind == QLatin1String("up"));
        // Qt treats a null QString as equal to an empty one, so no item matches the empty found of
        // a row.
        QCOMPARE(e ? e->uid + u' ' + e->uname : QString(), found);
    }

    // Every statement that the type-ahead of an item, customer or vendor box runs is answered
    // by a seek on an index of its table, never by reading the table, on tables large enough
    // that the planner would read a small one whole: for a text that many rows begin with and
    // for one that few do. The tables are filled once for all the statements.
    void typeAheadSeeksAnIndex() {
        // Gives items I100001 to I120000, customers and vendors C100001 to C120000, and names
        // numbered 100000 to 119999 in scrambled order.
        addManyRows(20000);
        Connection& c = db();
        // table is both the table the statement reads and the word looked for in the plan, while
        // name only labels a failure.
        struct Case {
            const char* name;
            QString table;
            finders::Statement statement;
        };
        QList<Case> cases;
        for (const QString text : {"I", "I1", "i10123"}) {
            cases.append({"item number", "item", itemseek::byNumber(c, text)});
            cases.append({"item after", "item", itemseek::after(c, text)});
        }
        for (const QString text : {"I2", "i10123"})
            cases.append({"item before", "item", itemseek::before(c, text)});
        // The first text begins ten descriptions and the second a hundred, 101200 to 101299, each
        // in a case unlike the stored one.
        for (const QString text : {"item 10123", "ITEM 1012"})
            cases.append({"item description", "item", itemseek::byName(c, text)});
        for (const QString table : {"customer", "vendor"}) {
            cases.append({"number", table, finders::firstByKey(c, table, "c10123")});
            cases.append({"name", table, finders::firstByName(c, table, "NAME 1012", {})});
            // Continuing after a key puts a further condition on the search, so its plan is
            // checked separately from that of a plain name search.
            cases.append({"name after a key", table,
                          finders::firstByName(c, table, "Name 10123", "C100001")});
        }
        for (const Case& k : cases) {
            const QString plan = planOf(k.statement).join(u'\n');
            // The plan goes into the message, since a failure cannot be understood without it. The
            // four texts are filled in by one arg call, so a percent sign in a plan or a text is
            // not taken for a place marker.
            const QString what = QStringLiteral("%1 %2 %3:\n%4")
                                     .arg(k.table, QLatin1String(k.name),
                                          k.statement.params.value(0).toString(), plan);
            if (TestDatabase::onServer()) {
                // Looks at the plan as one text, so a full read in any of its nodes fails the
                // case, not just one in the outermost.
                QVERIFY2(!plan.contains(QStringLiteral("Seq Scan")), qPrintable(what));
                // The word is common to plain, index-only and bitmap index scans, so the planner
                // remains free to choose among them.
                QVERIFY2(plan.contains(QStringLiteral("Index")), qPrintable(what));
                QVERIFY2(plan.contains(QStringLiteral(" on ") + k.table), qPrintable(what));
            } else {
                // SQLite writes SEARCH for a seek and SCAN for a walk from end to end, even when
                // the walk goes along an index. Looking for an index name alone would let such a
                // walk pass.
                QVERIFY2(
                    plan.contains(QStringLiteral("SEARCH ") + k.table + QStringLiteral(" USING")),
                    qPrintable(what));
                // A statement with several parts could seek in one and walk the table in another,
                // so finding a SEARCH is not enough.
                QVERIFY2(!plan.contains(QStringLiteral("SCAN ") + k.table), qPrintable(what));
            }
            // The statement finds what it is there for.
            QVERIFY2(!db().query(k.statement.sql, k.statement.params).eof(), qPrintable(what));
        }
    }

    void customerList_data() {
        QTest::addColumn<int>("maxRecords");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("uids");
        // Name order in any case, with the two Bakers in number order.
        const QStringList all{"C4", "C2", "C5", "C3", "C1"};
        QTest::newRow("all, empty text") << 0 << "" << all;
        QTest::newRow("negative is all") << -1 << "" << all;
        QTest::newRow("at most two") << 2 << "" << QStringList{"C4", "C2"};
        // The text is a starting point: only adams sorts before it and drops out.
        QTest::newRow("at or after, any case")
            << 0 << "baker" << QStringList{"C2", "C5", "C3", "C1"};
        // Zed Supply does not begin with O'N and is still listed, as the list runs on from the
        // text to the end or to the limit of 15.
        QTest::newRow("apostrophe") << 15 << "O'N" << QStringList{"C3", "C1"};
        // The empty list still goes through the field check below, so a caller can rely on the
        // columns even when there are no rows.
        QTest::newRow("after the last") << 15 << "zz" << QStringList{};
    }

    void customerList() {
        QFETCH(int, maxRecords);
        QFETCH(QString, from);
        QFETCH(QStringList, uids);
        addCustomers();
        // A limit of 0 or below means no limit, as the first two data rows require.
        const Recordset rs = m_server->Get_CustomerList(maxRecords, from);
        QCOMPARE(column(rs, u"uid"), uids);
        for (const char* f :
             {"uid", "uname", "tel", "address1", "address2", "city", "st", "zip", "contact"})
            QVERIFY2(rs.hasField(QString::fromLatin1(f)), f);
    }

    // The type-ahead and stepping finders: the row each one answers, "" for an empty result.
    void firstAndNeighbour_data() {
        // op names the finder. key is the number of the row to continue after, except for acctNo
        // and acctName, where it carries the account type.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("uid");
        QTest::newRow("cust no at") << "custNo"
                                    << "c2"
                                    << ""
                                    << "C2";
        QTest::newRow("cust no after the last") << "custNo"
                                                << "D"
                                                << ""
                                                << "";
        QTest::newRow("cust name typed") << "custName"
                                         << "o'n"
                                         << ""
                                         << "C3";
        // Name and number together mark the place: after Baker C2 comes Baker C5. Going by name
        // alone would either repeat C2 or miss C5.
        QTest::newRow("cust name, duplicate after key") << "custName"
                                                        << "Baker"
                                                        << "C2"
                                                        << "C5";
        // After the last Baker the next name follows, though its number is smaller.
        QTest::newRow("cust name, next name") << "custName"
                                              << "Baker"
                                              << "C5"
                                              << "C3";
        QTest::newRow("item no at") << "itemNo"
                                    << "I3"
                                    << ""
                                    << "I3";
        // I2 follows I1 in number order, although by name its cherry comes after both Bananas.
        QTest::newRow("next item") << "nextItem"
                                   << "I1"
                                   << ""
                                   << "I2";
        QTest::newRow("next item after the last") << "nextItem"
                                                  << "I5"
                                                  << ""
                                                  << "";
        QTest::newRow("previous item") << "previousItem"
                                       << "I3"
                                       << ""
                                       << "I2";
        QTest::newRow("previous of the first") << "previousItem"
                                               << "I1"
                                               << ""
                                               << "";
        // Two Bananas match, and the smaller number answers.
        QTest::newRow("item name typed") << "itemName"
                                         << "b"
                                         << ""
                                         << "I1";
        QTest::newRow("next name, same name") << "nextItemName"
                                              << "Banana"
                                              << "I1"
                                              << "I3";
        // Apple is I5 and the next name belongs to I1. Requiring a larger number as well as a
        // later name would find nothing for Apple but the end of the list.
        QTest::newRow("next name, smaller number") << "nextItemName"
                                                   << "Apple"
                                                   << "I5"
                                                   << "I1";
        // Without a number there is no place among equal names, so the step passes both Bananas
        // and reaches cherry.
        QTest::newRow("next name, no number") << "nextItemName"
                                              << "Banana"
                                              << ""
                                              << "I2";
        // The Shirt has four rows with one number and name. They count as one item, so none of its
        // other cells may answer as the next.
        QTest::newRow("next name after the last") << "nextItemName"
                                                  << "Shirt"
                                                  << "I4"
                                                  << "";
        QTest::newRow("previous name, same name") << "previousItemName"
                                                  << "Banana"
                                                  << "I3"
                                                  << "I1";
        QTest::newRow("previous name, larger number") << "previousItemName"
                                                      << "Banana"
                                                      << "I1"
                                                      << "I5";
        // Coming from a later name, the step back enters the Bananas at their largest number, the
        // mirror image of stepping forward.
        QTest::newRow("previous name, no number") << "previousItemName"
                                                  << "cherry"
                                                  << ""
                                                  << "I3";
        QTest::newRow("previous of the first name") << "previousItemName"
                                                    << "Apple"
                                                    << "I5"
                                                    << "";
        QTest::newRow("vend no") << "vendNo"
                                 << "V"
                                 << ""
                                 << "V1";
        QTest::newRow("vend name") << "vendName"
                                   << "o'b"
                                   << ""
                                   << "V2";
        QTest::newRow("acct no, any type") << "acctNo"
                                           << "1"
                                           << ""
                                           << "1000";
        // The account number 5000 does not begin with 1. It answers because it is the first
        // Expense account at or after the text, which shows that this finder does not ask for a
        // prefix.
        QTest::newRow("acct no, of a type") << "acctNo"
                                            << "1"
                                            << "Expense"
                                            << "5000";
        // Cash sorts before Ch and is passed over, which leaves Checking as the first Bank
        // account.
        QTest::newRow("acct name, of a type") << "acctName"
                                              << "Ch"
                                              << "Bank"
                                              << "1010";
        // The empty text excludes no name, so it is the type alone that empties the result.
        QTest::newRow("acct name, no such type") << "acctName"
                                                 << ""
                                                 << "Income"
                                                 << "";
    }

    // Runs one finder for each data row on the same customers, items, vendors and accounts.
    void firstAndNeighbour() {
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, uid);
        addCustomers();
        addItems();
        exec(
            QStringLiteral("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Acme'), "
                           "('V2', 'O''Brien')"));
        exec(
            QStringLiteral("INSERT INTO glacct (uid, uname, accttype) VALUES "
                           "('1000', 'Cash', 'Bank'), ('1010', 'Checking', 'Bank'), "
                           "('5000', 'Rent', 'Expense')"));
        // Kept for the last comparison, which checks that a finder leaves the caller's text as it
        // was.
        const QString before = text;
        Recordset rs;
        if (op == QLatin1String("custNo"))
            rs = m_server->Get_Any_First_CustNo(text);
        else if (op == QLatin1String("custName"))
            rs = m_server->Get_Any_First_CustName(text, key);
        else if (op == QLatin1String("itemNo"))
            rs = m_server->Get_Any_First_Item(text);
        else if (op == QLatin1String("nextItem"))
            rs = m_server->Get_The_Next_Item(text);
        else if (op == QLatin1String("previousItem"))
            rs = m_server->Get_The_Previous_Item(text);
        else if (op == QLatin1String("itemName"))
            rs = m_server->Get_Any_First_ItemName(text, key);
        else if (op == QLatin1String("nextItemName"))
            rs = m_server->Get_The_Next_ItemName(text, key);
        else if (op == QLatin1String("previousItemName"))
            rs = m_server->Get_The_Previous_ItemName(text, key);
        else if (op == QLatin1String("vendNo"))
            rs = m_server->Get_Any_First_VendNo(text);
        else if (op == QLatin1String("vendName"))
            rs = m_server->Get_Any_First_VendName(text, key);
        else if (op == QLatin1String("acctNo"))
            rs = m_server->Get_Any_First_AcctNo(text, key);
        else if (op == QLatin1String("acctName"))
            rs = m_server->Get_Any_First_AcctName(text, {}, key);
        // Checked before looking for a row, as the two fields have to be there for an empty result
        // too.
        QVERIFY(rs.hasField(u"uid") && rs.hasField(u"uname"));
        QCOMPARE(rs.eof() ? QString() : rs.text(u"uid"), uid);
        // These finders answer one place in the list, so a matrix item must not bring its further
        // cells along.
        QVERIFY(rs.recordCount() <= 1);
        QCOMPARE(text, before);
    }

    // Covers the account name finder with a key and a type together, which the table above cannot
    // express because its key column holds the type.
    void accountNameAfterKey() {
        // Three accounts share the name Cash, one of them with another type, and the next name has
        // the smallest number of all.
        exec(
            QStringLiteral("INSERT INTO glacct (uid, uname, accttype) VALUES "
                           "('1000', 'Cash', 'Bank'), ('1010', 'Cash', 'Bank'), "
                           "('1020', 'Cash', 'Other'), ('0900', 'Deposits', 'Bank')"));
        const auto next = [&](const QString& key) {
            const Recordset rs = m_server->Get_Any_First_AcctName(QStringLiteral("Cash"), key,
                                                                  QStringLiteral("Bank"));
            return rs.eof() ? QString() : rs.text(u"uid");
        };
        QCOMPARE(next(QString()), QStringLiteral("1000"));
        QCOMPARE(next(QStringLiteral("1000")), QStringLiteral("1010"));
        // 1020 is also Cash but of type Other, so it is skipped. The step goes on to Deposits,
        // whose number 0900 is smaller than the key, so the number may count only among equal
        // names.
        QCOMPARE(next(QStringLiteral("1010")), QStringLiteral("0900"));
    }

    void oneRecord() {
        addCustomers();
        // The doubled quote is SQL's way of writing one, so the stored number is V'1, the text
        // asked for below.
        exec(QStringLiteral("INSERT INTO vendor (uid, uname) VALUES ('V''1', 'Acme')"));
        // The number is stored as C3, so a single record is found in any case, as in the lists.
        Recordset c = m_server->Get_A_Customer(QStringLiteral("c3"));
        QCOMPARE(c.recordCount(), 1);
        QCOMPARE(c.text(u"uname"), QStringLiteral("O'Neil's Deli"));
        QVERIFY(c.hasField(u"creditlimit"));
        // An unknown number is no error: the result has no rows, and cleanup checks that no notice
        // was shown.
        QCOMPARE(m_server->Get_A_Customer(QStringLiteral("C9")).recordCount(), 0);
        QCOMPARE(m_server->Get_A_Vendor(QStringLiteral("V'1")).text(u"uname"),
                 QStringLiteral("Acme"));
    }

    void item_data() {
        QTest::addColumn<QString>("itemNo");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("col");
        QTest::addColumn<bool>("upcSearch");
        QTest::addColumn<QStringList>("cells");  // itemrow/itemcol of the rows found
        // A plain item has neither row nor column, which leaves the bare slash between two empty
        // texts.
        QTest::newRow("plain item") << "I1"
                                    << ""
                                    << "" << false << QStringList{"/"};
        // With both texts empty the item is not narrowed to a cell, so its four rows come back.
        // They are listed in text order, where the slash sorts before the letters.
        QTest::newRow("every cell") << "I4"
                                    << ""
                                    << "" << false << QStringList{"/M", "Blue/S", "Red/M", "Red/S"};
        QTest::newRow("one cell") << "i4"
                                  << "Red"
                                  << "S" << false << QStringList{"Red/S"};
        // A column alone still asks for the row text, empty.
        QTest::newRow("column only") << "I4"
                                     << ""
                                     << "M" << false << QStringList{"/M"};
        // S exists under Blue and Red but not without a row, so nothing is found. Ignoring the
        // empty row text would give two cells.
        QTest::newRow("column only, no such cell") << "I4"
                                                   << ""
                                                   << "S" << false << QStringList{};
        // 0123 is the bar code of I2, a plain item, hence the single slash.
        QTest::newRow("bar code asked for") << "0123"
                                            << ""
                                            << "" << true << QStringList{"/"};
        QTest::newRow("bar code not asked for") << "0123"
                                                << ""
                                                << "" << false << QStringList{};
        // Turning the bar code search on must not stop an item from being found by its number.
        QTest::newRow("number wins over bar code") << "I1"
                                                   << ""
                                                   << "" << true << QStringList{"/"};
    }

    void item() {
        QFETCH(QString, itemNo);
        QFETCH(QString, row);
        QFETCH(QString, col);
        QFETCH(bool, upcSearch);
        QFETCH(QStringList, cells);
        addItems();
        Recordset rs = m_server->Get_A_Item(itemNo, row, col, upcSearch);
        QStringList found;
        for (; !rs.eof(); rs.moveNext())
            found << rs.text(u"itemrow") + u'/' + rs.text(u"itemcol");
        // Row order is not part of what is tested here, so the cells are sorted before the
        // comparison.
        found.sort();
        QCOMPARE(found, cells);
        for (const char* f : {"uid", "uname", "um", "price", "pricecode", "avecost", "itemtype",
                              "taxable", "commission", "price8", "style", "itemrow", "itemcol",
                              "cost", "lastcost", "stock", "alertmsg", "discont"})
            QVERIFY2(rs.hasField(QString::fromLatin1(f)), f);
        // The loop above names 18 fields, so this count rules out any further ones.
        QCOMPARE(rs.fieldCount(), 18);
        // The price and cost finders take the same condition.
        QCOMPARE(m_server->Get_A_PriceInfo(itemNo, row, col).recordCount(),
                 upcSearch && itemNo == QLatin1String("0123") ? 0 : int(cells.size()));
        const Recordset cost = m_server->Get_A_CostInfo(itemNo, row, col);
        QCOMPARE(cost.fieldCount(), 3);
        QVERIFY(cost.hasField(u"lastcost"));
    }

    // Leaves the last argument out, so it pins the default itself: a default of on would find I2
    // by its bar code.
    void itemUpcSearchDefaultsToOff() {
        addItems();
        QCOMPARE(m_server->Get_A_Item(QStringLiteral("0123"), {}, {}).recordCount(), 0);
    }

    void matrix() {
        addItems();
        // true asks for the row headings alone, and false, further down, for the cells.
        Recordset rows = m_server->Get_Matrix_Detail(QStringLiteral("I4"), true);
        // Distinct row headings in row position order (the cell without a row has none).
        QCOMPARE(column(rows, u"itemrow"), (QStringList{"", "Blue", "Red"}));
        QCOMPARE(rows.fieldCount(), 2);
        // Cells go by row position and then column position: 0/0, 1/1, 2/1, 2/2. That puts Red/S
        // before Red/M, against both the alphabet and the order of insertion.
        Recordset cells = m_server->Get_Matrix_Detail(QStringLiteral("I4"), false);
        QStringList order;
        for (; !cells.eof(); cells.moveNext())
            order << cells.text(u"itemrow") + u'/' + cells.text(u"itemcol");
        QCOMPARE(order, (QStringList{"/M", "Blue/S", "Red/S", "Red/M"}));
        QVERIFY(cells.hasField(u"itemused") && cells.hasField(u"colnum"));

        // mitem shows the item's cells: the rows above are its content.
        Recordset stock =
            m_server->Get_Matrix_StockInfo(QStringLiteral("I4"), QStringLiteral("red"));
        // The heading is stored as Red and asked for as red. The cells come in column position
        // order, 1 for S and 2 for M.
        QCOMPARE(column(stock, u"itemcol"), (QStringList{"S", "M"}));
        for (const char* f : {"itemcol", "itemused", "stock", "onpo", "onso", "soCut", "poCut"})
            QVERIFY2(stock.hasField(QString::fromLatin1(f)), f);
    }

    void shippingAndLastInvoice() {
        // Main exists for both customers, so an address is identified by customer and name
        // together.
        exec(
            QStringLiteral("INSERT INTO shipto (custno, shiptoname, city) VALUES "
                           "('C1', 'Main', 'Austin'), ('C1', 'O''Hare Dock', 'Chicago'), "
                           "('C2', 'Main', 'Boston')"));
        QCOMPARE(m_server->Get_A_ShippingAddress(QStringLiteral("C1")).recordCount(), 2);
        const Recordset one = m_server->Get_Selected_ShippingAddress(QStringLiteral("C1"),
                                                                     QStringLiteral("O'Hare Dock"));
        QCOMPARE(one.recordCount(), 1);
        QCOMPARE(one.text(u"city"), QStringLiteral("Chicago"));

        // C1's latest document is of type CM and the latest INV belongs to C2. Leaving out the
        // type would answer 3, and leaving out the customer 4.
        exec(
            QStringLiteral("INSERT INTO soinv (invno, custno, type, invdate, total) VALUES "
                           "('1', 'C1', 'INV', '2026-01-05', 10), "
                           "('2', 'C1', 'INV', '2026-02-01', 20), "
                           "('3', 'C1', 'CM', '2026-03-01', -5), "
                           "('4', 'C2', 'INV', '2026-04-01', 40)"));
        const Recordset last = m_server->Get_the_LastInvoiceHeader(QStringLiteral("C1"));
        QCOMPARE(last.recordCount(), 1);
        QCOMPARE(last.text(u"invno"), QStringLiteral("2"));
        QCOMPARE(last.date(u"invdate"), QDate(2026, 2, 1));
        // The total is stored as 20 and compared as 2000 cents, so the check is exact and free of
        // rounding.
        QCOMPARE(last.money(u"total"), Money::fromCents(2000));
        QCOMPARE(m_server->Get_the_LastInvoiceHeader(QStringLiteral("C9")).recordCount(), 0);
    }

    void exists_data() {
        // type is used by the two account checks alone, where an empty text admits any type.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("found");
        QTest::newRow("cust no") << "custNo"
                                 << "C3"
                                 << "" << true;
        QTest::newRow("cust no, other case") << "custNo"
                                             << "c3"
                                             << "" << true;
        // Five customer numbers begin with C, and still the answer is no: unlike the type-ahead
        // finders, these checks compare the whole text.
        QTest::newRow("cust no, part") << "custNo"
                                       << "C"
                                       << "" << false;
        QTest::newRow("cust name with apostrophe") << "custName"
                                                   << "O'Neil's Deli"
                                                   << "" << true;
        QTest::newRow("cust name, part") << "custName"
                                         << "O'Neil's Del"
                                         << "" << false;
        // Pasted into the SQL between quotes, this text would turn the condition into one that is
        // true for each row. Bound as a value, it is merely a name that no customer has.
        QTest::newRow("cust name, injected") << "custName"
                                             << "x' OR '1'='1"
                                             << "" << false;
        QTest::newRow("vend no") << "vendNo"
                                 << "V1"
                                 << "" << true;
        QTest::newRow("vend name") << "vendName"
                                   << "O'Brien"
                                   << "" << true;
        QTest::newRow("vend name, none") << "vendName"
                                         << "Brien"
                                         << "" << false;
        // The item has four rows, so the check must accept several matches as well as one.
        QTest::newRow("item no") << "itemNo"
                                 << "I4"
                                 << "" << true;
        QTest::newRow("item name") << "itemName"
                                   << "banana"
                                   << "" << true;
        QTest::newRow("item name, none") << "itemName"
                                         << "Banan"
                                         << "" << false;
        QTest::newRow("acct no, any type") << "acctNo"
                                           << "5000"
                                           << "" << true;
        QTest::newRow("acct no, its type") << "acctNo"
                                           << "5000"
                                           << "Expense" << true;
        // The account exists but as an Expense, so the type has to match along with the number.
        QTest::newRow("acct no, other type") << "acctNo"
                                             << "5000"
                                             << "Bank" << false;
        QTest::newRow("acct name, its type") << "acctName"
                                             << "Rent"
                                             << "Expense" << true;
        QTest::newRow("acct name, other type") << "acctName"
                                               << "Rent"
                                               << "Bank" << false;
    }

    void exists() {
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, type);
        QFETCH(bool, found);
        addCustomers();
        addItems();
        exec(QStringLiteral("INSERT INTO vendor (uid, uname) VALUES ('V1', 'O''Brien')"));
        exec(
            QStringLiteral("INSERT INTO glacct (uid, uname, accttype) VALUES "
                           "('5000', 'Rent', 'Expense')"));
        // Starts as the opposite of what is expected, so a data row whose op matches no branch
        // fails instead of passing unnoticed.
        bool answer = !found;
        if (op == QLatin1String("custNo"))
            answer = m_server->is_CustNo_Exist(value);
        else if (op == QLatin1String("custName"))
            answer = m_server->is_CustName_Exist(value);
        else if (op == QLatin1String("vendNo"))
            answer = m_server->is_VendNo_Exist(value);
        else if (op == QLatin1String("vendName"))
            answer = m_server->is_VendName_Exist(value);
        else if (op == QLatin1String("itemNo"))
            answer = m_server->is_ItemNo_Exist(value);
        else if (op == QLatin1String("itemName"))
            answer = m_server->is_ItemName_Exist(value);
        else if (op == QLatin1String("acctNo"))
            answer = m_server->is_AcctNo_Exist(value, type);
        else if (op == QLatin1String("acctName"))
            answer = m_server->is_AcctName_Exist(value, type);
        QCOMPARE(answer, found);
        // The five customers added above must still be there, whatever text was asked for.
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 5);
    }

    // Every member shows the connection warning once per call and answers its empty result.
    void unreachableDatabase() {
        // A server of its own, pointed at a file that does not exist in the test folder, so the
        // fixture's m_server keeps its working database.
        clsServer lost;
        lost.setDataSource(m_tdb->folder() + QStringLiteral("/missing.tdb"));
        // Each entry makes one call and tells whether its answer was empty: a blank recordset or
        // false. The entries hold lost by reference and are not run until the loop below, so lost
        // has to outlive them.
        const QList<std::function<bool()>> calls{
            [&] { return isBlank(lost.Get_CustomerList(15, {})); },
            [&] { return isBlank(lost.Get_A_Customer(QStringLiteral("C1"))); },
            [&] { return isBlank(lost.Get_Any_First_CustName(QStringLiteral("A"), {})); },
            [&] { return isBlank(lost.Get_A_Item(QStringLiteral("I1"), {}, {}, true)); },
            [&] { return isBlank(lost.Get_The_Previous_ItemName(QStringLiteral("A"), {})); },
            [&] { return isBlank(lost.Get_Matrix_Detail(QStringLiteral("I4"), true)); },
            [&] { return !lost.is_CustName_Exist(QStringLiteral("A")); },
            [&] { return !lost.is_AcctNo_Exist(QStringLiteral("1000"), {}); },
        };
        // After call i both the log and the beeps must stand at i + 1. Counting inside the loop
        // catches a call that warns twice as well as one that stays silent, which a total at the
        // end could balance out.
        for (int i = 0; i < calls.size(); ++i) {
            QVERIFY2(calls[i](), qPrintable(QString::number(i)));
            QCOMPARE(m_user->log().size(), i + 1);
            QCOMPARE(m_user->beeps(), i + 1);
        }
        // The log cannot be empty here, since the loop has just counted its entries. This is the
        // notice of the last call, made by a check that answers a bool.
        const ScriptedNotifier::Entry& box = m_user->log().constLast();
        QCOMPARE(box.title, QStringLiteral("Quillory"));
        QCOMPARE(box.icon, MsgIcon::Warning);
        // Only the two ends of the text are fixed; what stands between them is left open.
        QVERIFY(box.text.startsWith(QStringLiteral("Error ! ")));
        QVERIFY(box.text.endsWith(
            QStringLiteral(" Check the connection with the database and try again ...")));
    }
};

// Starts the tests with a QCoreApplication, so they need no display. The moc file is included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestFinders)
#include "tst_finders.moc"
