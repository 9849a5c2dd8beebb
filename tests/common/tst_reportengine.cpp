#include <QTest>

#include "common/ReportServer.h"
#include "tests/base/OdbcProbe.h"
#include "tests/common/ReportFixture.h"

using report::clsServer;

// Which database the report data class opens. A test program of its own: the ODBC driver
// manager keeps the data sources it has read, so the probe's are the only ones here.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_probe.reset(); }
    void engineFollowsDatabaseType_data();
    void engineFollowsDatabaseType();

private:
    std::unique_ptr<OdbcProbe> m_probe;
};

void TestReportEngine::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the report data class reads the company database file");
    m_probe = std::make_unique<OdbcProbe>();
}

// DBType alone decides: a database name that reads like an ODBC connection text is a file
// (which does not exist), and no driver that it names is loaded.
void TestReportEngine::engineFollowsDatabaseType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");  // "<file>": the company database; "<driver>": the probe
    QTest::addColumn<bool>("server");
    for (const char* type : {"0", "1", "2"}) {
        for (const char* name : {"<file>", "DSN=x", "<driver>"})
            QTest::addRow("DBType %s, %s", type, name)
                << QString::fromLatin1(type) << QString::fromLatin1(name) << (type[0] == '1');
    }
}

void TestReportEngine::engineFollowsDatabaseType() {
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(bool, server);
    ReportFixture fx;
    fx.db.db().execute("INSERT INTO customer (uid, uname) VALUES ('A', 'Alpha')");
    OdbcProbe& probe = *m_probe;
    probe.reset();
    const bool file = name == u"<file>";
    name = file ? fx.db.dataSource() : probe.databaseName(name);
    fx.setConfig(type, name);
    clsServer s(fx.configPath());
    QCOMPARE(s.isServerDatabase(), server);
    QCOMPARE(s.Get_sqlResult("SELECT uid FROM customer").recordCount(), file && !server ? 1 : 0);
    QCOMPARE(probe.loaded(), server);
}

QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
