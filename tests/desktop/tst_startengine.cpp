#include <QFileInfo>
#include <QTest>

#include "tests/base/OdbcProbe.h"
#include "tests/desktop/DesktopFixture.h"

// Which database the desktop opens at its start: DBType alone decides. A test program of its
// own: the ODBC driver manager keeps the data sources it has read, so the probe's are the only
// ones here.
class TestStartEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the desktop tests run on the company database file");
        m_probe = std::make_unique<OdbcProbe>();
    }
    void cleanupTestCase() { m_probe.reset(); }

    void startOpensWhatTheTypeNames_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");  // "<driver>": "driver=" and the probe's library
        QTest::addColumn<bool>("server");
        for (const char* type : {"0", "1", "2"}) {
            for (const char* name : {"DSN=x", "dsn=x", "<driver>"})
                QTest::addRow("DBType %s, %s", type, name)
                    << QString::fromLatin1(type) << QString::fromLatin1(name) << (type[0] == '1');
        }
    }

    // The open fails and is told, the open dialog comes (cancelled here), the user quits.
    void startOpensWhatTheTypeNames() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(bool, server);
        m_probe->reset();
        name = m_probe->databaseName(name);
        DesktopFixture fx;
        fx.useCompanyDatabase();
        IniFile::write(fx.configPath(), "Access", "DBType", type);
        IniFile::write(fx.configPath(), "Access", "DBName", name);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        script.answerFile({});
        script.answer(MsgAnswer::Yes);
        QVERIFY(!fx.start());
        QCOMPARE(m_probe->loaded(), server);
        QCOMPARE(script.messages().size(), 2);
        QCOMPARE(script.messages().at(1),
                 QString("A Company has not been selected. Do you want to quit?"));
        QVERIFY(!QFileInfo::exists(name));
        QCOMPARE(fx.db.count("loginuser"), 0);
    }

private:
    std::unique_ptr<OdbcProbe> m_probe;
};

QTEST_MAIN(TestStartEngine)
#include "tst_startengine.moc"
