#include <QTest>

#include "base/DriverStatements.h"
#include "base/ReadableSql.h"
#include "base/SqlTokens.h"

// The check of a statement handed in as text before a database server runs it: a call is
// found however it is written, and nothing inside a text or a comment is taken for one; the
// text is cut into statements as the server cuts it, and as the server's ODBC driver does
// before it sends it.
using namespace Qt::StringLiterals;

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
        QTest::newRow("call after a name with a letter above 0x7F")
            << u"SELECT 1 AS x€$$, pg_advisory_lock(1) --$$"_s << true;
        QTest::newRow("call after a line comment ended by a carriage return")
            << "SELECT 1 --\r, pg_advisory_lock(1)" << true;
        QTest::newRow("catalog behind a unicode escape")
            << "SELECT * FROM U&\"pg\\005flocks\"" << true;
        QTest::newRow("name with an escape character of its own")
            << "SELECT * FROM U&\"pg!005flocks\" UESCAPE '!'" << true;
        QTest::newRow("letters above 0x7F in names")
            << u"SELECT uname AS größe, \"Näme\" AS n FROM t WHERE x€ = 1"_s << false;
        QTest::newRow("function called as a field of a value")
            << "SELECT ('SELECT zap()'::text).ts_stat" << true;
        QTest::newRow("function called as a field of a column")
            << "SELECT (uname).zap FROM t" << true;
        QTest::newRow("function called as a field of a parameter") << "SELECT $1.zap" << true;
        QTest::newRow("function called as a field of an element")
            << "SELECT (a)[1].zap FROM t" << true;
        QTest::newRow("column of a table") << "SELECT t.uid, t.* FROM customer t" << false;
        QTest::newRow("vertical tab before a continued escaped text")
            << "SELECT E'a' \v\n'b'" << true;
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
        QTest::newRow("name with a letter above 0x7F before $$")
            << u"SELECT 1 AS x€$$; DELETE FROM t; SELECT 2 AS z€$$"_s << true;
        QTest::newRow("no-break space inside a name")
            << u"SELECT 1 AS a\u00a0$$; DELETE FROM t; SELECT $$"_s << true;
        QTest::newRow("dollar sign inside a name")
            << "SELECT 1 AS a$b$; DELETE FROM t --$b$" << true;
        QTest::newRow("tag of letters above 0x7F") << u"SELECT $é$ ; DELETE FROM t; $é$"_s << false;
        QTest::newRow("tag with an underscore") << "SELECT $a_b$ ; DELETE FROM t; $a_b$" << false;
        QTest::newRow("line comment ended by a carriage return")
            << "SELECT 1 --\r; DELETE FROM t" << true;
        QTest::newRow("escaped text continued on the next line")
            << "SELECT E'a'\n'\\' , $$'; DELETE FROM t; --$$" << true;
        QTest::newRow("escaped quote in a continued escaped text")
            << "SELECT E'a'\r\n  '\\'; DELETE FROM t; --'" << false;
        QTest::newRow("escaped text continued after a comment")
            << "SELECT E'a' -- x\n'\\'; DELETE FROM t; --'" << false;
        QTest::newRow("escaped text and a text on one line")
            << "SELECT E'a' '\\' , $$'; DELETE FROM t; --$$" << false;
    }

    void secondStatement() {
        QFETCH(QString, sql);
        QFETCH(bool, second);
        QCOMPARE(sql::hasSecondStatement(sql), second);
    }

    void firstWord_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << "SELECT 1"
                               << "select";
        QTest::newRow("parentheses") << "(( WITH x AS (SELECT 1) SELECT 1))"
                                     << "with";
        QTest::newRow("nested comment") << "/* /* */ SELECT */ DO $$x$$"
                                        << "do";
        QTest::newRow("line comment ended by a carriage return") << "-- x\rDELETE FROM t"
                                                                 << "delete";
        QTest::newRow("quoted name") << "\"select\" FROM t"
                                     << "";
    }

    void firstWord() {
        QFETCH(QString, sql);
        QFETCH(QString, word);
        QCOMPARE(sql::firstWord(sql), word);
    }

    // Texts that the server's driver would send otherwise than as they stand, but for their
    // parameter markers: refused wherever the character stands (the driver's reading of texts,
    // names and comments is not the server's), with as many values bound as given.
    void driverRewrite_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("bound");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "SELECT uid FROM customer WHERE uid = ?" << 1 << false;
        QTest::newRow("markers in a list") << "SELECT 1 WHERE a IN (?, ?) AND b=?" << 3 << false;
        QTest::newRow("marker before a cast") << "SELECT ?::text AS a" << 1 << false;
        QTest::newRow("trailing semicolon") << "SELECT 1;  \n" << 0 << false;
        QTest::newRow("second statement") << "SELECT 1; SELECT 2" << 0 << true;
        QTest::newRow("semicolon in a text") << "SELECT 'a;b'" << 0 << true;
        QTest::newRow("semicolon in a comment after a line comment ended by a carriage return")
            << "SELECT 1 --\r; SELECT 2" << 0 << true;
        QTest::newRow("function escape") << "SELECT {fn UCASE(uid)} FROM customer" << 0 << true;
        QTest::newRow("closing brace alone") << "SELECT 1 }" << 0 << true;
        QTest::newRow("braces in a text") << "SELECT '{1,2}' AS a" << 0 << true;
        QTest::newRow("braces in a dollar text") << "SELECT $q$ {fn x} $q$" << 0 << true;
        QTest::newRow("marker after a dollar")
            << "SELECT $?$ AS a, '$$||' AS b, ', (SELECT count(pg_terminate_backend(pid)) FROM "
               "pg_stat_activity) AS n, CAST(? AS text) AS d, $$' AS c --$$"
            << 2 << true;
        QTest::newRow("marker in a name") << "SELECT a? FROM t" << 1 << true;
        QTest::newRow("marker before a digit") << "SELECT ?1 AS a" << 1 << true;
        QTest::newRow("marker after E") << "SELECT E? AS a" << 1 << true;
        QTest::newRow("marker in a text") << "SELECT 'why?' AS a" << 0 << true;
        QTest::newRow("fewer values than markers") << "SELECT ? AS a, ? AS b" << 1 << true;
        QTest::newRow("more values than markers") << "SELECT ? AS a" << 2 << true;
        QTest::newRow("server's own marker") << "SELECT $1 AS a" << 1 << true;
        QTest::newRow("high surrogate before a quote")
            << u"SELECT 'A\xD800' AS a, '; COMMIT; BEGIN READ WRITE; SELECT 1 AS x\xD800'"_s << 0
            << true;
        QTest::newRow("lone low surrogate") << u"SELECT 1 AS \xDC00"_s << 0 << true;
        QTest::newRow("surrogate pair") << u"SELECT '\xD83D\xDE00' AS a"_s << 0 << false;
        QTest::newRow("NUL") << QString(u"SELECT 1 AS a\0; DELETE FROM customer"_s) << 0 << true;
    }

    void driverRewrite() {
        QFETCH(QString, sql);
        QFETCH(int, bound);
        QFETCH(bool, refused);
        QCOMPARE(!driverstatements::rewriteRefusal(sql, bound).isEmpty(), refused);
    }

    void asSentNumbersTheMarkers() {
        QCOMPARE(driverstatements::asSent(u"SELECT a FROM t WHERE b = ? AND c IN (?, ?)"),
                 QStringLiteral("SELECT a FROM t WHERE b = $1 AND c IN ($2, $3)"));
    }

    void tokenNames() {
        const std::vector<sql::Token> t = sql::tokens(u"SELECT \"a\"\"b\", X'0F', Ab FROM t");
        QCOMPARE(t.size(), std::size_t(8));
        QCOMPARE(t[1].kind, sql::Token::Kind::QuotedName);
        QCOMPARE(t[1].name(), QStringLiteral("a\"b"));
        QCOMPARE(t[3].kind, sql::Token::Kind::Text);
        QCOMPARE(t[5].name(), QStringLiteral("ab"));
        const std::vector<sql::Token> u = sql::tokens(u"SELECT U&\"d\\0061t\\+000061\"");
        QCOMPARE(u.size(), std::size_t(2));
        QCOMPARE(u[1].name(), QStringLiteral("data"));
    }
};

QTEST_GUILESS_MAIN(TestReadableSql)
#include "tst_readablesql.moc"
