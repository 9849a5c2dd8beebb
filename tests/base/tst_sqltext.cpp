/*
 * Checks the SQL text helpers in two ways. Quoting, date literals and identifier checks are
 * compared as plain strings or booleans, without a database. The LIKE helpers are judged by the
 * rows a real SQLite table returns, so pattern, escape clause and limit are tested together in one
 * statement. Qt Test runs each data-driven test once per row of its matching _data slot.
 */
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"
#include "base/SqlText.h"

class TestSqlText : public QObject {
    Q_OBJECT

private slots:
    void fixQuote_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("none") << "Smith"
                              << "Smith";
        QTest::newRow("one") << "O'Neil"
                             << "O''Neil";
        // Four quotes become eight: a pair that is already doubled is doubled again, so text must
        // pass through fixQuote only once.
        QTest::newRow("several") << "'a''b'"
                                 << "''a''''b''";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fixQuote() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(sql::fixQuote(in), out);
        // The same expected text serves both helpers; empty input must still give a pair of
        // quotes.
        QCOMPARE(sql::quoted(in), u'\'' + out + u'\'');
    }

    void dateLiterals() {
        QCOMPARE(sql::dateLiteral(QDate(2005, 3, 1), Connection::Engine::Sqlite),
                 QStringLiteral("'2005-03-01'"));
        QCOMPARE(sql::dateLiteral(QDate(2005, 3, 1), Connection::Engine::Odbc),
                 QStringLiteral("DATE '2005-03-01'"));
    }

    void identifiers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("table") << "soinvdetail" << true;
        QTest::newRow("mixed case") << "RptType" << true;
        QTest::newRow("underscore") << "no_setup" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("digit first") << "1abc" << false;
        QTest::newRow("blank") << "so inv" << false;
        QTest::newRow("statement") << "x;drop" << false;
        QTest::newRow("quote") << "a'b" << false;
    }

    void identifiers() {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QCOMPARE(sql::isIdentifier(name), ok);
    }

    // What the user types is matched literally, ignoring case, on a real table.
    void likePatterns_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("prefix ignores case") << "sm" << true << QStringList{"SMITH", "smythe"};
        // Left as a wildcard, the typed percent sign would also let "500 OFF" match.
        QTest::newRow("percent is literal") << "50%" << true << QStringList{"50% OFF"};
        // An unescaped underscore stands for any one character and would find "AXB" too.
        QTest::newRow("underscore is literal") << "A_" << true << QStringList{"A_B"};
        QTest::newRow("backslash is literal") << "C:\\" << true << QStringList{"C:\\TEMP"};
        QTest::newRow("contains") << "th" << false << QStringList{"SMITH", "smythe"};
        QTest::newRow("nothing typed")
            << "" << true
            << QStringList{"50% OFF", "500 OFF", "A_B", "AXB", "C:\\TEMP", "SMITH", "smythe"};
    }

    void likePatterns() {
        QFETCH(QString, typed);
        QFETCH(bool, prefix);
        QFETCH(QStringList, found);
        // Each data row gets a new directory, so CREATE TABLE never meets a table from an earlier
        // row.
        QTemporaryDir dir;
        auto db = Connection::createSqliteFile(dir.filePath("t.tdb"));
        db->execute("CREATE TABLE t (uid VARCHAR(20) COLLATE NOCASE PRIMARY KEY)");
        // The "nothing typed" row expects all seven values, so a change here must be made there
        // too.
        for (const char* v : {"50% OFF", "500 OFF", "A_B", "AXB", "C:\\TEMP", "SMITH", "smythe"})
            db->execute("INSERT INTO t (uid) VALUES (?)", {QString::fromUtf8(v)});
        const QString pattern = prefix ? sql::likePrefix(typed) : sql::likeContains(typed);
        // The lists are compared in order, hence ORDER BY; the limit of 20 stays above the seven
        // rows.
        Recordset rs = db->query("SELECT uid FROM t WHERE uid LIKE ?" + sql::likeEscape() +
                                     " ORDER BY uid" + sql::limit(20),
                                 {pattern});
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << rs.text(u"uid");
        QCOMPARE(got, found);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
