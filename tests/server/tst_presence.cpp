// A program that has the company file open through the posting library is seen by the others:
// it holds the file's presence lock, so the desktop's start-up, which clears every edit lock and
// session when no program has the file open, leaves its lock and session alone.
#include <QProcess>
#include <QTest>

#include "ServerFixture.h"
#include "base/DatabaseLockFile.h"

class TestPresence : public QObject, private ServerFixture {
    Q_OBJECT

    // What the desktop's start-up does on the company file: a new posting object that clears
    // the locks and sessions only when nobody else has the file open.
    void startDesktop() {
        const bool nobodyElse = !DatabaseLockFile::othersHaveOpen(m_tdb->dataSource());
        QCOMPARE(workstation()->Get_ConnStatus(nobodyElse), QString());
    }

    int heldRows() {
        return m_tdb->count(QStringLiteral("locktable"), QStringLiteral("computername = 'PC9'")) +
               m_tdb->count(QStringLiteral("loginuser"), QStringLiteral("computername = 'PC9'"));
    }

private slots:
    void initTestCase() {
        if (TestDatabase::onServer())
            QSKIP("the start-up clears nothing on a server database");
    }

    void init() { openDatabase(); }
    void cleanup() { closeAll(); }

    void libraryProgramKeepsItsLockAndSession() {
        QProcess other;
        other.start(QStringLiteral(WORKSTATION_PATH),
                    {QStringLiteral("hold"), m_tdb->dataSource(), QStringLiteral("PC9")});
        QVERIFY(other.waitForReadyRead(30000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
        QCOMPARE(heldRows(), 2);
        QVERIFY(DatabaseLockFile::othersHaveOpen(m_tdb->dataSource()));

        startDesktop();
        QCOMPARE(heldRows(), 2);

        // Once that program has ended, what it left behind is cleared at the next start.
        other.write("\n");
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(!DatabaseLockFile::exists(m_tdb->dataSource()));  // the last holder removed it
        startDesktop();
        QCOMPARE(heldRows(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPresence)
#include "tst_presence.moc"
