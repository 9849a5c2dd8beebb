#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"
#include "base/DbError.h"
#include "tests/base/OdbcProbe.h"

// Which database an installation's DBType and DBName open: the type alone decides.
class TestInstallation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void engineFollowsType_data();
    void engineFollowsType();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<OdbcProbe> m_probe;
    QString m_file;
    QString m_previousFolder;  // "<driver>" in the table: "driver=" and the probe's library
};

void TestInstallation::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_probe = std::make_unique<OdbcProbe>();
    // Relative names are looked for here, where no file of a connection text's name exists.
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    m_file = m_dir.filePath(QStringLiteral("company.tdb"));
    Connection::createSqliteFile(m_file)->execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
}

void TestInstallation::cleanupTestCase() {
    QDir::setCurrent(m_previousFolder);
    m_probe.reset();
}

void TestInstallation::engineFollowsType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");  // "<file>" for the company database file
    QTest::addColumn<bool>("server");
    const struct {
        const char* type;
        bool server;
    } types[] = {{"0", false}, {"1", true}, {"2", false}};
    for (const auto& t : types) {
        for (const QString& name :
             {QStringLiteral("<file>"), QStringLiteral("DSN=x"), QStringLiteral("dsn=x"),
              QStringLiteral("<driver>"), QStringLiteral("DRIVER={LedgerProbe}")}) {
            QTest::addRow("DBType %s, %s", t.type, qPrintable(name))
                << QString::fromLatin1(t.type) << name << t.server;
        }
    }
    QTest::newRow("DBType missing, DSN=x") << QString() << "DSN=x" << false;
    QTest::newRow("DBType 1.0, file") << "1.0"
                                      << "<file>" << true;
}

void TestInstallation::engineFollowsType() {
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(bool, server);
    OdbcProbe& probe = *m_probe;
    probe.reset();
    name = name == u"<file>" ? m_file : probe.databaseName(name);
    QCOMPARE(Connection::isServerDatabaseType(type), server);
    const QString source = Connection::installationDataSource(type, name);
    QCOMPARE(source,
             server ? QStringLiteral("DSN=vk2002sql") : QDir(m_dir.path()).absoluteFilePath(name));

    // Every program opens through the one choice, directly or as the data source text.
    for (int route = 0; route < 2; ++route) {
        const auto db = route == 0 ? Connection::forInstallation(type, name)
                                   : Connection::forDataSource(source);
        QCOMPARE(db->engine(), server ? Connection::Engine::Odbc : Connection::Engine::Sqlite);
        if (name == m_file && !server) {
            QCOMPARE(db->query(QStringLiteral("SELECT COUNT(*) AS n FROM t")).toInt(u"n"), 0);
            continue;
        }
        // A file of that name does not exist; on the server type the probe driver is no driver.
        QVERIFY_THROWS_EXCEPTION(DbError, db->ensureOpen());
        QVERIFY(!db->isOpen());
    }
    QCOMPARE(probe.loaded(), server);
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("DSN=x"))));  // nothing created
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
