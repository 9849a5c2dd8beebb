// The stock update lock handed from one workstation to the next on a database server: a
// workstation that finds it held waits on the server, which gives it the lock as the holder's
// release commits; workstations taking turns at it never see a failed take nor hold it together.
#include <QProcess>
#include <QTest>

#include "ServerFixture.h"

class TestStockWait : public QObject, private ServerFixture {
    Q_OBJECT

    static constexpr int kHangMs = 60000;

    QString stockLock(int action) {
        return m_server->Sets_UpdateLock(QStringLiteral("stock_update"), {}, {},
                                         QStringLiteral("update"), action, QStringLiteral("PC1"),
                                         QStringLiteral("ANN"));
    }
    QStringList holders() {
        QStringList names;
        for (Recordset r = rows(QStringLiteral(
                 "SELECT computername FROM locktable WHERE tablename = 'stock_update'"));
             !r.eof(); r.moveNext())
            names << r.text(u"computername");
        return names;
    }
    // Connections of the database waiting for a lock of the server's own (ResourceGate).
    int waitingOnTheServer() {
        return rows(QStringLiteral("SELECT COUNT(*) AS n FROM pg_stat_activity WHERE datname = "
                                   "current_database() AND wait_event_type = 'Lock' AND "
                                   "wait_event = 'advisory'"))
            .value(u"n")
            .toInt();
    }
    QProcess* station(const QStringList& args) {
        auto* p = new QProcess(this);
        p->start(QStringLiteral(WORKSTATION_PATH), args);
        return p;
    }
    static QString answerOf(QProcess* p) {
        if (!p->canReadLine() && !p->waitForReadyRead(kHangMs))
            return QStringLiteral("(no answer)");
        return QString::fromUtf8(p->readLine()).trimmed();
    }

private slots:
    void init() {
        if (!TestDatabase::onServer())
            QSKIP("a company file has no server to wait on; its waits ask again");
        openDatabase();
        startServer();
    }
    void cleanup() { closeAll(); }

    // PC2 asks while PC1 holds the lock: its ask waits on the server, unanswered, and is
    // answered with the lock as PC1 gives it back.
    void waiterGetsTheLockAsTheHolderGivesItBack() {
        QCOMPARE(stockLock(1), QString());
        QProcess* pc2 =
            station({QStringLiteral("stockwait"), m_tdb->dataSource(), QStringLiteral("PC2")});
        QCOMPARE(answerOf(pc2), QStringLiteral("ready"));
        pc2->write("take\n");
        QTRY_COMPARE_WITH_TIMEOUT(waitingOnTheServer(), 1, kHangMs);
        QVERIFY(!pc2->canReadLine());
        QCOMPARE(holders(), QStringList{QStringLiteral("PC1")});

        QCOMPARE(stockLock(2), QString());
        QCOMPARE(answerOf(pc2), QStringLiteral("OK"));
        QCOMPARE(holders(), QStringList{QStringLiteral("PC2")});
        // Now PC1 finds it PC2's, without waiting.
        QVERIFY(stockLock(1).startsWith(u"stock_update: is being used"));

        pc2->write("give\n");
        QCOMPARE(answerOf(pc2), QStringLiteral("OK"));
        QVERIFY(pc2->waitForFinished(kHangMs));
        QCOMPARE(holders(), QStringList());
        QCOMPARE(stockLock(1), QString());
    }

    // Two workstations take it in turns as fast as they can: every take waits its turn and
    // gets the lock, none fails (a lost race would be a failed statement and its error text),
    // and no two hold it at once.
    void twoWorkstationsTakeTurnsWithoutFailedTakes() {
        constexpr int kTurns = 300;
        QList<QProcess*> stations;
        for (const char* pc : {"PC2", "PC3"})
            stations << station({QStringLiteral("stockturns"), m_tdb->dataSource(),
                                 QString::fromLatin1(pc), QString::number(kTurns)});
        QStringList answers;
        for (QProcess* p : stations) {
            QVERIFY(p->waitForFinished(kHangMs * 2));
            QCOMPARE(p->exitCode(), 0);
            answers
                << QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }
        QCOMPARE(answers.size(), 2 * kTurns);
        const QStringList failed = answers.filter(QRegularExpression(QStringLiteral("^(?!OK$)")));
        QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("%1 turns failed, first: %2")
                                                  .arg(failed.size())
                                                  .arg(failed.value(0))));
        QCOMPARE(holders(), QStringList());
    }
};

QTEST_MAIN(TestStockWait)
#include "tst_stockwait.moc"
