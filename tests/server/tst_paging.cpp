/*
 * Checks how the server pages through a table and steps between single records, by running its
 * list and browse calls against a test database. Each test fills in a page description, passes it
 * on through one of two small helpers, and compares the returned keys, or the single key, with an
 * order worked out beforehand. A scripted notifier records the messages shown to the user, so a
 * test can tell an empty answer that is normal from one caused by a failure. Database, server and
 * notifier are set up afresh for each data row, so tables start without the rows that an earlier
 * test inserted. One further test asks the database for its query plan, to show that an index
 * supplies the order of the page.
 */
#include <QSet>
#include <QTest>
#include <algorithm>

#include "../support/RecordsetChecks.h"
#include "../support/ScriptedNotifier.h"
#include "ServerFixture.h"
#include "base/ListPage.h"

namespace {

// The thirteen arguments of a page query, named.
struct Page {
    // The start id and description together name the row from which a page goes on; both empty
    // means from the beginning of the chosen order.
    QString startId;
    QString startDesc;
    // This default is where the page size of 15 in the paging tests comes from; browsing tests
    // replace it with top 1.
    QString select = QStringLiteral("select top 15");
    QString table;
    QString extendedWhere;
    QString orderBy;
    QString ascDes;
    QString uniqueField;
    QString uniqueOp;
    QString descField;
    QString descOp;
    QString fields;
    QString sql;
};

}  // namespace

class TestPaging : public QObject, private ServerFixture {
    Q_OBJECT

    std::unique_ptr<ScriptedNotifier> m_user;

    // The arguments go by position and are all texts, so the compiler would not notice two that
    // are swapped; naming them in Page keeps that risk in this helper and in browse().
    Recordset list(const Page& p) {
        return m_server->Get_ListData(p.startId, p.startDesc, p.select, p.table, p.extendedWhere,
                                      p.orderBy, p.ascDes, p.uniqueField, p.uniqueOp, p.descField,
                                      p.descOp, p.fields, p.sql);
    }
    // Takes the same arguments as list() but returns just the key of the first matching record, or
    // an empty text if there is none or the call fails.
    QString browse(const Page& p) {
        return m_server->Get_BrowseData(p.startId, p.startDesc, p.select, p.table, p.extendedWhere,
                                        p.orderBy, p.ascDes, p.uniqueField, p.uniqueOp, p.descField,
                                        p.descOp, p.fields, p.sql);
    }

    // Four invoices; two share a date, one has no customer PO, one an empty one.
    void addInvoices() {
        // The totals are out of step with the numbers on purpose: by total the order is 3, 2, 1,
        // 4, by date 1, 2, 3, 4, and by PO then number 1, 3, 4, 2. A test that sorted by the wrong
        // column would therefore show it.
        exec(QStringLiteral(
            "INSERT INTO soinv (invno, custno, invdate, total, custpo) VALUES "
            "('1', 'C1', '2026-01-10', 50, ''), ('2', 'C2', '2026-01-10', 20, 'B'), "
            "('3', 'C1', '2026-01-11', -5, ''), ('4', 'C3', '2026-02-01', 100, 'A')"));
    }

    // 40 customers: names repeated across page ends, O'Neil twice, letter case mixed, and
    // numbers in an order unrelated to the names. Returns the uids in (name, uid) order.
    QStringList addFortyCustomers() {
        // The list is already in caseless name order. With pages of 15 rows, the four Lees
        // (positions 14 to 17) and the five Smiths (29 to 33) lie across the two page ends, so
        // going on by name alone would skip or repeat rows there.
        const QStringList names{
            "Adams",  "baker",  "Baker",  "Brown", "Chen",  "Davis",  "Evans",  "Fox",
            "Garcia", "Hill",   "Irwin",  "Jones", "Khan",  "Lee",    "Lee",    "Lee",
            "Lee",    "Lopez",  "Miller", "Moore", "Nash",  "O'Neil", "O'Neil", "Oak Farm",
            "Owens",  "Parker", "Quinn",  "Reed",  "Smith", "Smith",  "Smith",  "Smith",
            "Smith",  "Taylor", "Upton",  "Vance", "White", "Xu",     "Young",  "Zhang"};
        // Both the uid formula below and the expected page sizes of 15, 15 and 10 rest on this
        // count.
        Q_ASSERT(names.size() == 40);
        QList<std::pair<QString, QString>> rows;  // (name, uid)
        for (int i = 0; i < names.size(); ++i) {
            // 17 and 40 have no common factor, so the 40 uids are distinct and run from C01 to C40
            // in mixed order: i = 0, 1, 2, 3 gives C01, C18, C35, C12. Padding to two digits makes
            // their text order the same as their number order.
            const QString uid = QStringLiteral("C%1").arg((i * 17) % 40 + 1, 2, 10, QChar(u'0'));
            exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES (?, ?)"),
                 {uid, names[i]});
            rows.append({names[i], uid});
        }
        // The database compares text without regard to case.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            // Equal names are ordered by uid, as the page queries do. The four Lees are inserted
            // as C22, C39, C16, C33 and are expected as C16, C22, C33, C39.
            const int byName = QString::compare(a.first, b.first, Qt::CaseInsensitive);
            return byName != 0 ? byName < 0
                               : QString::compare(a.second, b.second, Qt::CaseInsensitive) < 0;
        });
        QStringList uids;
        for (const auto& r : rows)
            uids << r.second;
        return uids;
    }

    // Leaves the start values, order and operators empty for the caller. Without a start
    // description the page goes by uid alone, although a description field is named here, so the
    // same base also serves the tests by key.
    Page customersByName() const {
        Page p;
        p.table = QStringLiteral("customer");
        p.uniqueField = QStringLiteral("uid");
        p.descField = QStringLiteral("uname");
        p.fields = QStringLiteral("uid,uname");
        return p;
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so rows inserted
    // by one case are not there for the next.
    void init() {
        openDatabase();
        startServerNotSignedIn();
        m_user = std::make_unique<ScriptedNotifier>();
    }

    // Runs after each case, also after a failed one, and takes things down in the reverse order of
    // init(): the notifier first, then what the fixture opened.
    void cleanup() {
        m_user.reset();
        closeAll();
    }

    // A page of the row-and-column item lookups seeks the index on the joined key (and, by
    // description, on the description and the key) instead of reading every item.
    void itemKeyPagesSeekAnIndex_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("uname");
        QTest::addColumn<QString>("startDesc");
        QTest::addColumn<QString>("index");
        for (const char* variant :
             {"Item Lookup with Item Col", "Item Lookup with Item Row & Col"}) {
            // An empty start description makes the page go by the joined key alone, so the index
            // on that key is the one expected.
            QTest::addRow("by number, %s", variant) << "item_lookupbyitemno-001" << variant << ""
                                                    << "item_itemkeyidx";
            // With a start description the order is description, then key, which takes the index
            // that covers both.
            QTest::addRow("by description, %s", variant)
                << "item_lookupbydesc-001" << variant << "BLUE"
                << "item_unameitemkeyidx";
        }
    }

    void itemKeyPagesSeekAnIndex() {
        QFETCH(QString, uid);
        QFETCH(QString, uname);
        QFETCH(QString, startDesc);
        QFETCH(QString, index);
        // The query's parts come from the stored lookup definition, so the test covers the
        // statement that this definition leads to and not a copy of it.
        const Recordset d = db().query(
            QStringLiteral("SELECT * FROM set_lookup WHERE uid = ? AND uname = ?"), {uid, uname});
        // Stops here if the definition is absent, before its fields are read below.
        QVERIFY(!d.eof());
        // The members are filled by position, so their order here must follow the declaration of
        // ListPage::Query. The start key has three parts joined by bars, like the key that the
        // index holds.
        const ListPage::Query q{QStringLiteral("A1|R|C"),    startDesc,
                                d.text(u"argSelectStr"),     d.text(u"argTableName"),
                                d.text(u"argExtendedWhere"), d.text(u"argOrderBy"),
                                d.text(u"argAscDes"),        d.text(u"argUniqueField"),
                                d.text(u"argUniqueFieldOp"), d.text(u"argDescField"),
                                d.text(u"argDescFieldOp"),   {}};
        // Filled by ListPage::statement() with one value for each question mark in the SQL, in the
        // same order. The loop below relies on that: it replaces the first question mark left with
        // the next value, which works as long as no value contains a question mark or an
        // apostrophe itself.
        QVariantList params;
        QString sql =
            ListPage::statement(q, d.text(u"argSelectedField"), std::nullopt, true, params);
        // The plan of the statement with its values written in (constant test texts).
        for (const QVariant& v : params)
            sql.replace(sql.indexOf(u'?'), 1, u'\'' + v.toString() + u'\'');
        QStringList plan;
        // The two databases explain a query in different ways: PostgreSQL answers EXPLAIN with one
        // line of text per row, read by position, while SQLite has EXPLAIN QUERY PLAN with the
        // text in the detail column.
        if (TestDatabase::onServer()) {
            // A table this small is read whole (or through a bitmap, then sorted) unless the
            // planner is told not to: what counts is that an ordered index scan serves the page.
            exec(QStringLiteral("SET enable_seqscan = off"));
            exec(QStringLiteral("SET enable_bitmapscan = off"));
            for (Recordset r = db().query(QStringLiteral("EXPLAIN ") + sql); !r.eof(); r.moveNext())
                plan << r.value(0).toString();
            // Planner settings last for the session, so they are put back before the checks below,
            // because a failing QVERIFY2 returns from the function at once.
            exec(QStringLiteral("RESET enable_seqscan"));
            exec(QStringLiteral("RESET enable_bitmapscan"));
        } else {
            for (Recordset r = db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !r.eof();
                 r.moveNext())
                plan << r.text(u"detail");
        }
        const QString text = plan.join(u'\n');
        QVERIFY2(text.contains(index, Qt::CaseInsensitive), qPrintable(text));
        // SQLite reports a temporary B-tree when it has to sort rows itself. Finding the index
        // name is not enough, since an index can find the rows and still leave them to be sorted.
        QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
        // The same check for PostgreSQL, whose plans name such a step Sort.
        QVERIFY2(!text.contains(QStringLiteral("Sort")), qPrintable(text));
    }

    // The lookup dialog's walk through a list ordered by name: each page continues after the
    // last row shown (down) or before the first (up), 15 rows at a time.
    void pagesByNameBothWays() {
        const QStringList expected = addFortyCustomers();

        Page down = customersByName();
        // A single blank stands for the empty text, which is at or before each name, so the walk
        // starts at the top by name. An empty description would instead select by uid alone.
        down.startDesc = QStringLiteral(" ");
        down.uniqueOp = down.descOp = QStringLiteral(">=");
        down.orderBy = QStringLiteral("order by uname ASC ,uid");
        down.ascDes = QStringLiteral("ASC");
        QStringList seen;
        QList<int> sizes;
        // The walk takes four calls, three with rows and one empty. The limit of ten keeps a page
        // that fails to advance from looping for ever.
        for (int guard = 0; guard < 10; ++guard) {
            Recordset rs = list(down);
            if (rs.recordCount() == 0)
                break;
            sizes << rs.recordCount();
            seen += column(rs, u"uid");
            // The last row shown supplies both start values, because the name alone does not say
            // where to go on among equal names.
            rs.moveLast();
            down.startId = rs.text(u"uid");
            down.startDesc = rs.text(u"uname");
            // From the second page on the start row itself must be left out. Page one ends with
            // Lee C22, so page two takes Lee with a uid above C22, or a later name, and starts
            // with Lee C33.
            down.uniqueOp = down.descOp = QStringLiteral(">");
            // The first page states the direction and later ones leave it empty; both must give
            // ascending order.
            down.ascDes.clear();
        }
        // Empty pages end the loop before their size is noted, so these are the pages with rows:
        // 15 + 15 + 10 = 40.
        QCOMPARE(sizes, (QList<int>{15, 15, 10}));
        QCOMPARE(seen, expected);

        // From the end upwards: fetched in descending order, each row goes on top.
        Page up = customersByName();
        up.orderBy = QStringLiteral("order by uname DESC ,uid");
        // The order text puts DESC on the name alone. The direction passed here must reach the uid
        // as well, or equal names would come in ascending uid order and the reversed pages would
        // not match the expected list.
        up.ascDes = QStringLiteral("DESC");
        // With no start values, each uid is greater than the empty text, so no row is left out and
        // the descending order alone makes this the last page of the list.
        up.uniqueOp = up.descOp = QStringLiteral(">");
        QStringList upwards;
        sizes.clear();
        for (int guard = 0; guard < 10; ++guard) {
            Recordset rs = list(up);
            if (rs.recordCount() == 0)
                break;
            sizes << rs.recordCount();
            QStringList page = column(rs, u"uid");
            // A page arrives from the bottom up, so it is turned round and then put in front of
            // what has been gathered. The first one runs from Zhang back to Parker and ends up as
            // Parker to Zhang.
            std::reverse(page.begin(), page.end());
            upwards = page + upwards;
            // The last row fetched is the topmost one on the page, and the next page must lie
            // before it, hence the change to a less-than operator below.
            rs.moveLast();
            up.startId = rs.text(u"uid");
            up.startDesc = rs.text(u"uname");
            up.uniqueOp = up.descOp = QStringLiteral("<");
        }
        QCOMPARE(sizes, (QList<int>{15, 15, 10}));
        QCOMPARE(upwards, expected);
        // Reaching either end of the list is no failure, so no message may have been shown.
        QVERIFY(m_user->log().isEmpty());
    }

    // Walks the same customers by uid alone. The description operator can stay empty because no
    // start description is given; with one, failures() shows that the page is refused.
    void pagesByKey() {
        QStringList expected = addFortyCustomers();
        // The helper returns the uids in name order; sorted as text they run C01 to C40.
        expected.sort(Qt::CaseInsensitive);
        Page p = customersByName();
        p.orderBy = QStringLiteral("order by uid");
        p.uniqueOp = QStringLiteral(">=");
        QStringList seen;
        for (int guard = 0; guard < 10; ++guard) {
            Recordset rs = list(p);
            if (rs.recordCount() == 0)
                break;
            QVERIFY(rs.recordCount() <= 15);
            seen += column(rs, u"uid");
            rs.moveLast();
            p.startId = rs.text(u"uid");
            p.uniqueOp = QStringLiteral(">");
        }
        QCOMPARE(seen, expected);
    }

    // Start values of each kind on a list of invoices by date, amount or PO, then number.
    void startValues_data() {
        // A start description may begin with a mark that tells its kind: ^d for a date written
        // month/day/year, ^c for a number. Without a mark it is compared as text.
        QTest::addColumn<QString>("startId");
        QTest::addColumn<QString>("startDesc");
        QTest::addColumn<QString>("descField");
        QTest::addColumn<QString>("uniqueOp");
        QTest::addColumn<QString>("descOp");
        QTest::addColumn<QString>("extendedWhere");
        QTest::addColumn<QStringList>("invnos");
        // A row qualifies if its date passes the description operator, or if the date is equal and
        // the number passes the key operator. Invoice 2 comes in by the second way, 3 and 4 by the
        // first.
        QTest::newRow("date, same day told apart by number") << "1"
                                                             << "^d01/10/2026"
                                                             << "invdate"
                                                             << ">"
                                                             << ">"
                                                             << "" << QStringList{"2", "3", "4"};
        QTest::newRow("date from 1900") << ""
                                        << "^d01/01/1900"
                                        << "invdate"
                                        << ">="
                                        << ">="
                                        << "" << QStringList{"1", "2", "3", "4"};
        // A list falls back to the earliest start when the date cannot be read. Browsing treats
        // the same text as a failure, as browseFailures() shows.
        QTest::newRow("no date pages from 1900") << ""
                                                 << "^dnot a date"
                                                 << "invdate"
                                                 << ">="
                                                 << ">="
                                                 << "" << QStringList{"1", "2", "3", "4"};
        // Invoices 1 and 2 share a date and come back as 2, 1, so the descending direction applies
        // to the number too.
        QTest::newRow("date before, descending") << "3"
                                                 << "^d01/11/2026"
                                                 << "invdate"
                                                 << "<"
                                                 << "<"
                                                 << "" << QStringList{"2", "1"};
        // Marks are case-sensitive. Taken as text, ^D01/01/1900 sorts after the two empty POs and
        // before A and B, which leaves 4 and 2.
        QTest::newRow("upper-case mark is text") << ""
                                                 << "^D01/01/1900"
                                                 << "custpo"
                                                 << ">="
                                                 << ">="
                                                 << "" << QStringList{"4", "2"};
        QTest::newRow("number from the lowest") << ""
                                                << "^c-99999999"
                                                << "total"
                                                << ">="
                                                << ">="
                                                << "" << QStringList{"3", "2", "1", "4"};
        QTest::newRow("number after") << "2"
                                      << "^c20"
                                      << "total"
                                      << ">"
                                      << ">"
                                      << "" << QStringList{"1", "4"};
        QTest::newRow("fraction") << ""
                                  << "^c19.995"
                                  << "total"
                                  << ">"
                                  << ">"
                                  << "" << QStringList{"2", "1", "4"};
        // The condition must bind to both ways of qualifying. Invoice 3 has a later date but a
        // total of -5, so it would appear if the condition applied to the same-day rows alone.
        QTest::newRow("extra condition in both groups")
            << "1"
            << "^d01/10/2026"
            << "invdate"
            << ">"
            << ">"
            << " and total > 0" << QStringList{"2", "4"};
        // The two operators act separately: number below 2 on the same day gives 1, and any later
        // day gives 3 and 4.
        QTest::newRow("mixed operators") << "2"
                                         << "^d01/10/2026"
                                         << "invdate"
                                         << "<"
                                         << ">"
                                         << "" << QStringList{"1", "3", "4"};
        // Here the date test alone lets in the whole start day, so the key operator excludes
        // nothing, not even the start row 2.
        QTest::newRow("description operator with equality")
            << "2"
            << "^d01/10/2026"
            << "invdate"
            << ">"
            << ">="
            << "" << QStringList{"1", "2", "3", "4"};
        // The POs equal to the empty text need a number greater than the empty start id, which 1
        // and 3 have; A and B then follow as later texts.
        QTest::newRow("blank is the empty text") << ""
                                                 << " "
                                                 << "custpo"
                                                 << ">"
                                                 << ">"
                                                 << "" << QStringList{"1", "3", "4", "2"};
        // The same list as for the blank, reached another way: rows are chosen by number alone and
        // are still ordered by PO.
        QTest::newRow("no description: by key alone") << ""
                                                      << ""
                                                      << "custpo"
                                                      << ">"
                                                      << ">"
                                                      << "" << QStringList{"1", "3", "4", "2"};
        QTest::newRow("text with apostrophe") << ""
                                              << "O'Hare"
                                              << "custpo"
                                              << ">"
                                              << ">"
                                              << "" << QStringList{};
    }

    void startValues() {
        QFETCH(QString, startId);
        QFETCH(QString, startDesc);
        QFETCH(QString, descField);
        QFETCH(QString, uniqueOp);
        QFETCH(QString, descOp);
        QFETCH(QString, extendedWhere);
        QFETCH(QStringList, invnos);
        addInvoices();
        Page p;
        p.startId = startId;
        p.startDesc = startDesc;
        p.table = QStringLiteral("soinv");
        p.extendedWhere = extendedWhere;
        // The direction follows the description operator alone, so the case with mixed operators
        // stays ascending although its key operator is less-than.
        const bool descending = descOp == QLatin1String("<");
        p.orderBy = QStringLiteral("order by ") + descField +
                    (descending ? QStringLiteral(" DESC ,invno") : QStringLiteral(" ASC ,invno"));
        p.ascDes = descending ? QStringLiteral("DESC") : QString();
        p.uniqueField = QStringLiteral("invno");
        p.uniqueOp = uniqueOp;
        p.descField = descField;
        p.descOp = descOp;
        p.fields = QStringLiteral("invno, invdate, total");
        const Recordset rs = list(p);
        // A page without rows is still a real result. The O'Hare case expects no invoices yet must
        // pass here, while failures() expects a blank recordset.
        QVERIFY(!isBlank(rs));
        QCOMPARE(column(rs, u"invno"), invnos);
        QVERIFY(m_user->log().isEmpty());
    }

    void selectHead_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<int>("rows");
        QTest::newRow("top 2") << "select top 2"
                               << "invno" << 2;
        QTest::newRow("top 1 with a blank") << "select top 1 "
                                            << "invno" << 1;
        QTest::newRow("upper case") << "SELECT TOP 3"
                                    << "invno" << 3;
        QTest::newRow("more than there are") << "select top 15"
                                             << "invno" << 4;
        // Four invoices belong to three customers. Duplicates must go before the limit is applied
        // and the count is taken.
        QTest::newRow("distinct top") << "select distinct top 15"
                                      << "custno" << 3;
        // Without a top clause no limit applies, so all four invoices are returned.
        QTest::newRow("no top") << "select"
                                << "invno" << 4;
    }

    void selectHead() {
        QFETCH(QString, select);
        QFETCH(QString, fields);
        QFETCH(int, rows);
        addInvoices();
        Page p;
        p.select = select;
        p.table = QStringLiteral("soinv");
        // Ordering by the selected column keeps the distinct case valid, as PostgreSQL wants the
        // order columns of a SELECT DISTINCT in its select list.
        p.orderBy = QStringLiteral("order by ") + fields;
        p.uniqueField = QStringLiteral("invno");
        // With an empty start id this lets every invoice through, so the row count depends on the
        // select text alone.
        p.uniqueOp = QStringLiteral(">=");
        p.fields = fields;
        QCOMPARE(list(p).recordCount(), rows);
    }

    void keyWithApostrophe() {
        for (const char* uid : {"O'BRIEN", "O'NEIL", "OAK"})
            exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES (?, 'x')"),
                 {QString::fromLatin1(uid)});
        Page p = customersByName();
        // In lower case on purpose: the key comparison ignores case, so O'NEIL equals the start
        // and is included, O'BRIEN lies before it and OAK after.
        p.startId = QStringLiteral("o'neil");
        p.orderBy = QStringLiteral("order by uid");
        p.uniqueOp = QStringLiteral(">=");
        const QStringList first = column(list(p), u"uid");
        QCOMPARE(first, (QStringList{"O'NEIL", "OAK"}));
        // Repeating the call must give the same rows, and the start id must keep its single
        // apostrophe.
        QCOMPARE(column(list(p), u"uid"), first);
        QCOMPARE(p.startId, QStringLiteral("o'neil"));
        QVERIFY(m_user->log().isEmpty());
    }

    // A complete statement is run as it stands; the other twelve arguments play no part.
    void completeStatement() {
        addInvoices();
        Page p;
        p.select.clear();
        p.sql = QStringLiteral("SELECT invno FROM soinv WHERE total > 30 ORDER BY invno");
        QCOMPARE(column(list(p), u"invno"), (QStringList{"1", "4"}));
        // This column is not in the statement's result. Browsing takes the statement's own value
        // from its first row, invoice 1, whether a key field is named or not.
        p.uniqueField = QStringLiteral("custno");
        QCOMPARE(browse(p), QStringLiteral("1"));
        p.uniqueField.clear();
        QCOMPARE(browse(p), QStringLiteral("1"));
        QVERIFY(m_user->log().isEmpty());
    }

    // Whatever goes wrong, the user sees the connection warning once and the list is empty;
    // nothing but the one SELECT ever runs.
    void failures_data() {
        QTest::addColumn<QString>("startDesc");
        QTest::addColumn<QString>("uniqueOp");
        QTest::addColumn<QString>("descOp");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("misspelt column") << ""
                                         << ">="
                                         << ">="
                                         << "order by nosuch";
        // Unlike an unreadable date, an unreadable number has no fallback in a list.
        QTest::newRow("not a number") << "^cabc"
                                      << ">="
                                      << ">="
                                      << "order by invno";
        // An operator that is more than a comparison must be refused; the row count at the end of
        // failures() shows that the DELETE did not run.
        QTest::newRow("operator with a statement") << ""
                                                   << "> '' ; DELETE FROM soinv --"
                                                   << ">="
                                                   << "order by invno";
        // A start description needs its own operator, so leaving that empty is an error here,
        // while pagesByKey() may do so.
        QTest::newRow("description operator missing") << "^c1"
                                                      << ">="
                                                      << ""
                                                      << "order by invno";
    }

    void failures() {
        QFETCH(QString, startDesc);
        QFETCH(QString, uniqueOp);
        QFETCH(QString, descOp);
        QFETCH(QString, orderBy);
        addInvoices();
        Page p;
        p.startDesc = startDesc;
        p.table = QStringLiteral("soinv");
        p.orderBy = orderBy;
        p.uniqueField = QStringLiteral("invno");
        p.uniqueOp = uniqueOp;
        p.descField = QStringLiteral("total");
        p.descOp = descOp;
        p.fields = QStringLiteral("invno");
        QVERIFY(isBlank(list(p)));
        QCOMPARE(m_user->log().size(), 1);
        QCOMPARE(m_user->log().constFirst().title, QStringLiteral("Quillory"));
        // The beginning of the text is left open, as the check covers just the advice that closes
        // it.
        QVERIFY(m_user->log().constFirst().text.endsWith(
            QStringLiteral(" Check the connection with the database and try again ...")));
        // Browsing the same page fails as well and adds a message of its own, so the log grows
        // from one to two.
        QCOMPARE(browse(p), QString());
        QCOMPARE(m_user->log().size(), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 4);
    }

    // Record browsing: first, previous, next and last by key and by name.
    void browseRecord_data() {
        QTest::addColumn<QString>("startId");
        QTest::addColumn<QString>("startDesc");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("ascDes");
        QTest::addColumn<QString>("uniqueOp");
        QTest::addColumn<QString>("descOp");
        QTest::addColumn<QString>("key");
        // Customers: A1 Zed, B2 Baker, C3 O'Neil, D4 Baker.
        const QString byKey = QStringLiteral("order by uid");
        // By name and then uid the customers run B2 Baker, D4 Baker, C3 O'Neil, A1 Zed, which
        // differs from the uid order, so the two kinds of browsing give different neighbours.
        const QString byName = QStringLiteral("order by uname ASC ,uid");
        const QString byNameDown = QStringLiteral("order by uname DESC ,uid");
        QTest::newRow("first by key") << ""
                                      << "" << byKey << ""
                                      << ">="
                                      << ">="
                                      << "A1";
        QTest::newRow("next by key") << "B2"
                                     << "" << byKey << ""
                                     << ">"
                                     << ">="
                                     << "C3";
        QTest::newRow("previous by key") << "B2"
                                         << "" << byKey << "DESC"
                                         << "<"
                                         << ">="
                                         << "A1";
        // The order text names no direction, so it is the separate DESC argument that turns the
        // first record into the last.
        QTest::newRow("last by key") << ""
                                     << "" << byKey << "DESC"
                                     << ">="
                                     << ">="
                                     << "D4";
        // Moving past an end gives an empty key and, as browseRecord() checks, no message.
        QTest::newRow("next after the last") << "D4"
                                             << "" << byKey << ""
                                             << ">"
                                             << ">="
                                             << "";
        QTest::newRow("previous of the first") << "A1"
                                               << "" << byKey << "DESC"
                                               << "<"
                                               << ">="
                                               << "";
        QTest::newRow("next by name, same name") << "B2"
                                                 << "Baker" << byName << ""
                                                 << ">"
                                                 << ">"
                                                 << "D4";
        QTest::newRow("next by name, apostrophe") << "D4"
                                                  << "Baker" << byName << ""
                                                  << ">"
                                                  << ">"
                                                  << "C3";
        // Both Bakers lie before O'Neil; going down, the higher uid comes first, so D4 is the
        // nearest.
        QTest::newRow("previous by name") << "C3"
                                          << "O'Neil" << byNameDown << "DESC"
                                          << "<"
                                          << "<"
                                          << "D4";
        // An empty description means selection by uid, which each customer passes; the descending
        // name order then puts Zed on top.
        QTest::newRow("last by name") << ""
                                      << "" << byNameDown << "DESC"
                                      << ">"
                                      << ">"
                                      << "A1";
        QTest::newRow("next by name after the last") << "A1"
                                                     << "Zed" << byName << ""
                                                     << ">"
                                                     << ">"
                                                     << "";
    }

    void browseRecord() {
        QFETCH(QString, startId);
        QFETCH(QString, startDesc);
        QFETCH(QString, orderBy);
        QFETCH(QString, ascDes);
        QFETCH(QString, uniqueOp);
        QFETCH(QString, descOp);
        QFETCH(QString, key);
        exec(
            QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('A1', 'Zed'), "
                           "('B2', 'Baker'), ('C3', 'O''Neil'), ('D4', 'Baker')"));
        Page p = customersByName();
        p.select = QStringLiteral("select top 1 ");
        p.startId = startId;
        p.startDesc = startDesc;
        p.orderBy = orderBy;
        p.ascDes = ascDes;
        p.uniqueOp = uniqueOp;
        p.descOp = descOp;
        // The selected columns play no part in browsing.
        p.fields = QStringLiteral("nosuch");
        QCOMPARE(browse(p), key);
        QVERIFY(m_user->log().isEmpty());
    }

    void browseFailures_data() {
        QTest::addColumn<QString>("startDesc");
        QTest::addColumn<QString>("sql");
        QTest::newRow("no date") << "^dnot a date"
                                 << "";
        // A row does come back here, but a key that is null counts as a failure and is reported,
        // unlike a search that finds no record.
        QTest::newRow("null key") << ""
                                  << "SELECT NULL AS uid";
    }

    void browseFailures() {
        QFETCH(QString, startDesc);
        QFETCH(QString, sql);
        // This customer has a date, so a start from an early date would find A1. The empty answer
        // to the unreadable date thus comes from the refusal and not from an empty table.
        exec(
            QStringLiteral("INSERT INTO customer (uid, uname, since) VALUES ('A1', 'Zed', "
                           "'2026-01-01')"));
        Page p = customersByName();
        p.select = QStringLiteral("select top 1 ");
        p.startDesc = startDesc;
        p.descField = QStringLiteral("since");
        p.orderBy = QStringLiteral("order by since ASC ,uid");
        p.uniqueOp = p.descOp = QStringLiteral(">=");
        // Empty in the first case, so the page query is built from the parts above; in the second
        // the given statement runs instead of them.
        p.sql = sql;
        QCOMPARE(browse(p), QString());
        QCOMPARE(m_user->log().size(), 1);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include must come after
// the class, since the generated code refers to it and the class is declared in this source file.
QTEST_GUILESS_MAIN(TestPaging)
#include "tst_paging.moc"
