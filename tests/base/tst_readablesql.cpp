#include <QTest>

#include "base/ReadableSql.h"
#include "base/SqlTokens.h"

// The check of a statement handed in as text before a database server runs it: a call is
// found however it is written, and nothing inside a text or a comment is taken for one.
class TestReadableSql : public QObject {
    Q_OBJECT

private slots:
    void refusal_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "SELECT uid, uname FROM customer WHERE uid >= ? ORDER BY uid"
                               << false;
        QTest::newRow("reading functions")
            << "SELECT COUNT(*), SUM(total), COALESCE(a, ''), to_char(d, 'YYYY'), "
               "ROW_NUMBER() OVER (ORDER BY uid) FROM invoice GROUP BY uid"
            << false;
        QTest::newRow("clauses and types before parentheses")
            << "SELECT CAST(x AS VARCHAR(10)), CAST(y AS NUMERIC(19, 4)) FROM t WHERE a IN (1) "
               "AND EXISTS (SELECT 1) AND (b, c) >= (?, ?) UNION ALL (SELECT 2)"
            << false;
        QTest::newRow("function name inside a text") << "SELECT 'zap()' AS a" << false;
        QTest::newRow("function name inside a comment")
            << "SELECT 1 /* zap() /* nested */ set_config() */ -- pg_sleep(1)\n"
            << false;
        QTest::newRow("function name inside a dollar text") << "SELECT $q$ zap() $q$" << false;
        QTest::newRow("quoted column") << "SELECT \"uid\" FROM t" << false;
        QTest::newRow("unknown function") << "SELECT zap()" << true;
        QTest::newRow("capitals") << "SELECT ZAP()" << true;
        QTest::newRow("blank and comment before the parenthesis")
            << "SELECT zap /* x */ \n ()" << true;
        QTest::newRow("named with its schema") << "SELECT public.upper('a')" << true;
        QTest::newRow("quoted name") << "SELECT \"upper\"('a')" << true;
        QTest::newRow("unicode quoted name") << "SELECT U&\"upper\"('a')" << true;
        QTest::newRow("after a number") << "SELECT 1zap()" << true;
        QTest::newRow("in FROM") << "SELECT * FROM generate_series(1, 3)" << true;
        QTest::newRow("operator call") << "SELECT 1 OPERATOR(pg_catalog.+) 2" << true;
        QTest::newRow("after an escaped quote") << "SELECT E'\\'', pg_sleep(1) --'" << true;
        QTest::newRow("after a doubled quote") << "SELECT 'a''', zap() --'" << true;
        QTest::newRow("catalog table") << "SELECT * FROM pg_locks" << true;
        QTest::newRow("catalog as a quoted name") << "SELECT * FROM \"PG_LOCKS\"" << true;
        QTest::newRow("information schema")
            << "SELECT table_name FROM information_schema.tables" << true;
        QTest::newRow("text left open") << "SELECT 'a" << true;
        QTest::newRow("comment left open") << "SELECT 1 /* /* */" << true;
        QTest::newRow("dollar text left open") << "SELECT $a$ zap()" << true;
    }

    void refusal() {
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        QCOMPARE(!sql::readingRefusal(sql).isEmpty(), refused);
    }

    void readingFunctions() {
        for (const char* name : {"count", "SUM", "Coalesce", "like", "strftime", "to_char"})
            QVERIFY2(sql::isReadingFunction(QString::fromLatin1(name)), name);
        for (const char* name : {"set_config", "pg_advisory_lock", "nextval", "load_extension",
                                 "lo_import", "dblink", "zap", ""})
            QVERIFY2(!sql::isReadingFunction(QString::fromLatin1(name)), name);
    }

    void secondStatement_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("second");
        QTest::newRow("one") << "SELECT 1" << false;
        QTest::newRow("trailing semicolons") << "SELECT 1; ;  " << false;
        QTest::newRow("comment after") << "SELECT 1; -- DELETE FROM t" << false;
        QTest::newRow("semicolon in a text") << "SELECT ';DELETE FROM t'" << false;
        QTest::newRow("semicolon in a name") << "SELECT 1 AS \";x\"" << false;
        QTest::newRow("second") << "SELECT 1; DELETE FROM t" << true;
        QTest::newRow("behind a comment") << "SELECT 1 /* ' */; DELETE FROM t --'" << true;
        QTest::newRow("behind an escaped text") << "SELECT E'\\''; DELETE FROM t --'" << true;
        QTest::newRow("behind a dollar text") << "SELECT $$ ' $$; DELETE FROM t --'" << true;
        QTest::newRow("parameter, not a dollar text") << "SELECT $1; DELETE FROM t" << true;
    }

    void secondStatement() {
        QFETCH(QString, sql);
        QFETCH(bool, second);
        QCOMPARE(sql::hasSecondStatement(sql), second);
    }

    void tokenNames() {
        const std::vector<sql::Token> t = sql::tokens(u"SELECT \"a\"\"b\", X'0F', Ab FROM t");
        QCOMPARE(t.size(), std::size_t(8));
        QCOMPARE(t[1].kind, sql::Token::Kind::QuotedName);
        QCOMPARE(t[1].name(), QStringLiteral("a\"b"));
        QCOMPARE(t[3].kind, sql::Token::Kind::Text);
        QCOMPARE(t[5].name(), QStringLiteral("ab"));
    }
};

QTEST_GUILESS_MAIN(TestReadableSql)
#include "tst_readablesql.moc"
