/*
 * Sends statement texts from two shared tables through a clsServer and checks that the refused
 * ones come back blank and leave the database as it was. initTestCase builds a database with three
 * customers, writes a configuration that leads the server object to it, by file or by ODBC data
 * source, and proves the connection with a plain query. The test rows then take a snapshot on the
 * test's own connection, run the statement through the server object and compare row count,
 * blankness and snapshot. Database and server object are shared by all rows, so a statement that
 * did write would also disturb the rows after it.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "../support/RecordsetChecks.h"
#include "../support/WritingStatements.h"

#include "base/IniFile.h"
#include "common/ReportServer.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

using report::clsServer;

// A statement handed in as text to the report data class only reads: one that would write, take
// something that outlives the call or reach beyond the company's tables is refused with the
// stand-by result and changes nothing, through Get_sqlResult, a complete Get_ListData statement
// and a list page built from a definition's pieces, on the company database file and on the
// server database through the installation's data source.
class TestReportReadOnly : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void writingStatementsAreRefused_data();
    void writingStatementsAreRefused();
    void writingPiecesAreRefused_data();
    void writingPiecesAreRefused();

private:
    // Reads through m_tdb's own connection, not through m_server, so the comparison does not rest
    // on the class under test.
    QString state();

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<clsServer> m_server;
};

void TestReportReadOnly::initTestCase() {
    // Removed here as well as at the end: a run that was cut short skips cleanupTestCase and would
    // leave the file to this one.
    QFile::remove(kStrayFile);
    m_tdb = std::make_unique<TestDatabase>();
    // The count of three is checked at the end of this method and after each statement; the list
    // and those checks change together.
    for (const char* uid : {"A", "B", "C"})
        m_tdb->db().execute(
            "INSERT INTO customer (uid, uname) VALUES (?, ?)",
            {QString::fromLatin1(uid), QStringLiteral("Name ") + QLatin1String(uid)});
    createWritingFunction(m_tdb->db());
    const QString config = m_dir.filePath("veskacc.ini");
    if (TestDatabase::onServer()) {
        // The installation's data source vk2002sql, on the test server's driver and database,
        // beside the data sources defined already.
        const QString defined = qEnvironmentVariable("ODBCINI");
        QFile in(defined);
        // With ODBCINI unset the name is empty, the open fails and no test row runs.
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll() + "\n[vk2002sql]\n";
        QString dsn;
        // Turns the connection text into data source entries: "DSN=x;SERVER=h;UID=u" gives
        // Servername=h and Username=u, while x is kept for the driver lookup below. Other parts
        // are copied as they stand, and the empty part after a closing semicolon is dropped.
        for (const QString& part : m_tdb->dataSource().split(u';')) {
            const QString key = part.section(u'=', 0, 0).trimmed().toLower();
            const QString value = part.section(u'=', 1);
            if (key == u"dsn")
                dsn = value;
            else if (key == u"server")
                text += "Servername=" + value.toUtf8() + "\n";
            else if (key == u"uid")
                text += "Username=" + value.toUtf8() + "\n";
            else if (key == u"pwd")
                text += "Password=" + value.toUtf8() + "\n";
            else if (!key.isEmpty())
                text += part.toUtf8() + "\n";
        }
        // Looked up after the loop, because the DSN part may stand anywhere in the connection
        // text.
        text += "Driver=" + IniFile::read(defined, dsn, "Driver").toUtf8() + "\n";
        const QString ini = m_dir.filePath("odbc.ini");
        QFile out(ini);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        // Closing flushes the text to disk before the driver manager is pointed at the file.
        out.close();
        qputenv("ODBCINI", QFile::encodeName(ini));
        IniFile::write(config, "Access", "DBType", "1");
        IniFile::write(config, "Access", "DBName", "ignored for the server database");
    } else {
        IniFile::write(config, "Access", "DBType", "0");
        IniFile::write(config, "Access", "DBName", m_tdb->dataSource());
    }
    m_server = std::make_unique<clsServer>(config);
    QCOMPARE(m_server->isServerDatabase(), TestDatabase::onServer());
    const Recordset rs = m_server->Get_sqlResult("SELECT uid FROM customer");
    // A connection that fails would make refused statements look right, so a reading query has to
    // succeed first.
    QVERIFY2(rs.recordCount() == 3,
             qPrintable(m_server->lastError() ? m_server->lastError()->text() : QString()));
}

void TestReportReadOnly::cleanupTestCase() {
    // The class under test lets go of the database before the database itself is taken down.
    m_server.reset();
    m_tdb.reset();
    QFile::remove(kStrayFile);
}

QString TestReportReadOnly::state() {
    return writingState(m_tdb->db());
}

void TestReportReadOnly::writingStatementsAreRefused_data() {
    QTest::addColumn<bool>("listData");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");  // -1: refused
    QTest::addColumn<bool>("serverOnly");
    for (const bool listData : {false, true}) {
        for (const auto& st : kTextStatements)
            QTest::addRow("%s: %s", listData ? "Get_ListData" : "Get_sqlResult", st.name)
                << listData << statementText(st.sql) << st.rowsOn(m_tdb->db().engine())
                << st.serverOnly;
    }
}

void TestReportReadOnly::writingStatementsAreRefused() {
    QFETCH(bool, listData);
    QFETCH(QString, sql);
    QFETCH(int, rows);
    QFETCH(bool, serverOnly);
    if (serverOnly && !TestDatabase::onServer())
        QSKIP("SQL cannot define a function on SQLite");
    const QString before = state();
    Dialogs::Script script;  // a refused list beeps, as every failed list does
    const Recordset rs =
        listData ? m_server->Get_ListData({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, sql)
                 : m_server->Get_sqlResult(sql);
    // A row count of 0 does not tell a refusal from an empty result, so isBlank decides: rows -1
    // expects 0 records and a blank result, rows 0 expects 0 records and a result that is not
    // blank.
    QCOMPARE(rs.recordCount(), std::max(rows, 0));
    QCOMPARE(isBlank(rs), rows < 0);
    QCOMPARE(state(), before);
    // The same server object must still answer after a refusal.
    QCOMPARE(m_server->Get_sqlResult("SELECT uid FROM customer").recordCount(), 3);
}

void TestReportReadOnly::writingPiecesAreRefused_data() {
    QTest::addColumn<int>("piece");
    for (std::size_t i = 0; i < std::size(kPieceStatements); ++i)
        QTest::addRow("%s", kPieceStatements[i].name) << int(i);
}

void TestReportReadOnly::writingPiecesAreRefused() {
    QFETCH(int, piece);
    const PieceStatement& p = kPieceStatements[piece];
    if (p.serverOnly && !TestDatabase::onServer())
        QSKIP("SQL cannot define a function on SQLite");
    const QString before = state();
    Dialogs::Script script;
    // The last argument, the complete statement, stays empty here, so the list is built from the
    // pieces: select, table, extra condition and columns come from the table row, order and key
    // column are fixed to uid.
    const Recordset rs = m_server->Get_ListData(
        {}, {}, statementText(p.selectStr), statementText(p.table), statementText(p.extendedWhere),
        "order by uid", {}, "uid", ">=", {}, {}, statementText(p.columns), {});
    QCOMPARE(rs.recordCount(), std::max(p.rows, 0));
    QCOMPARE(isBlank(rs), p.rows < 0);
    QCOMPARE(state(), before);
    QCOMPARE(m_server->Get_sqlResult("SELECT uid FROM customer").recordCount(), 3);
}

QTEST_MAIN(TestReportReadOnly)
#include "tst_reportreadonly.moc"
