// The stock update lock around a stock posting of the desktop: taken for the posting and given
// back after it; held by another workstation, waited for behind "Initializing .." while it is
// asked for again, the wait ending as soon as the other gives it back and never past its
// second, after which the posting goes on without it.
#include <QTest>
#include <QTimer>
#include <memory>

#include "base/SessionHolder.h"
#include "desktop/StockUpdateLock.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"

class TestStockLock : public QObject {
    Q_OBJECT

    std::unique_ptr<MasterFormFixture> m_fx;

    QString takeAs(const QString& workstation, const QString& user, int action = 1) {
        return desk::gServer->Sets_UpdateLock(QStringLiteral("stock_update"), {}, {},
                                              QStringLiteral("update"), action, workstation, user);
    }
    // The workstations holding the lock now.
    QStringList holders() {
        QStringList names;
        for (Recordset rs = m_fx->fx.db.db().query(QStringLiteral(
                 "SELECT computername FROM locktable WHERE tablename = 'stock_update'"));
             !rs.eof(); rs.moveNext())
            names << rs.text(u"computername");
        return names;
    }
    // A posting that notes who held the lock while it ran.
    std::function<QString()> posting(QStringList& heldDuring, int& posted) {
        return [this, &heldDuring, &posted] {
            heldDuring = holders();
            ++posted;
            return QString();
        };
    }

private slots:
    void init() {
        m_fx = std::make_unique<MasterFormFixture>();
        m_fx->login("PC1", "BOB");
    }
    void cleanup() {
        stocklock::setWaitClockForTesting({});
        m_fx.reset();
    }

    // Free: taken for the posting, given back after it, with no wait.
    void freeLock() {
        Dialogs::Script script;
        QStringList during;
        int posted = 0;
        QCOMPARE(stocklock::postUnderStockLock(nullptr, false, false, posting(during, posted)),
                 QString());
        QCOMPARE(posted, 1);
        QCOMPARE(during, QStringList{QStringLiteral("PC1")});
        QCOMPARE(holders(), QStringList());
        QVERIFY(script.calls(Dialogs::CallKind::Form).isEmpty());
    }

    // Held by PC2, which gives it back while PC1 waits: the wait ends with the lock asked
    // again and taken, and PC1 posts under it. The clock stands still: the second never ends
    // the wait.
    void waitEndsWhenTheHolderGivesItBack() {
        QCOMPARE(takeAs(QStringLiteral("PC2"), QStringLiteral("ANN")), QString());
        int clockReads = 0;
        stocklock::setWaitClockForTesting([&] {
            ++clockReads;
            return qint64(0);
        });
        Dialogs::Script script;
        script.runForm(QStringLiteral("mm_wait"));
        // PC2's save is done as soon as PC1's wait runs.
        QTimer::singleShot(0, [this] {
            QCOMPARE(takeAs(QStringLiteral("PC2"), QStringLiteral("ANN"), 2), QString());
        });
        QStringList during;
        int posted = 0;
        QCOMPARE(stocklock::postUnderStockLock(nullptr, false, false, posting(during, posted)),
                 QString());
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), 1);
        QVERIFY(clockReads >= 2);
        QCOMPARE(posted, 1);
        QCOMPARE(during, QStringList{QStringLiteral("PC1")});
        QCOMPARE(holders(), QStringList());
    }

    // Held by a program that has gone, which its lease would still cover: ended on this
    // computer, or (on a server) every connection of it gone from the server. The save takes
    // the lock at once, with no wait.
    void goneHolderCostsNoWait_data() {
        QTest::addColumn<bool>("ended");
        QTest::newRow("process ended here") << true;
        QTest::newRow("connections gone from the server") << false;
    }
    void goneHolderCostsNoWait() {
        QFETCH(bool, ended);
        if (!ended && !TestDatabase::onServer())
            QSKIP("a company file has no list of connections");
        QString holder = QStringLiteral("lg:1:1@elsewhere");
        if (ended) {
            // This process under another start: a process that has ended.
            holder = session::ownHolder();
            holder.replace(holder.indexOf(u':', 3), holder.indexOf(u'@') - holder.indexOf(u':', 3),
                           QStringLiteral(":0"));
        }
        Connection& db = m_fx->fx.db.db();
        db.execute(QStringLiteral("INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, "
                                  "formname, computername, username, lockedtime, holder, renewed) "
                                  "VALUES ('stock_updateupdate', 'stock_update', '', 'update', '', "
                                  "'PC2', 'ANN', ?, ?, ?)"),
                   {QDateTime::currentDateTime(), holder, db.databaseClock().now});
        Dialogs::Script script;
        QStringList during;
        int posted = 0;
        QCOMPARE(stocklock::postUnderStockLock(nullptr, false, false, posting(during, posted)),
                 QString());
        QVERIFY(script.calls(Dialogs::CallKind::Form).isEmpty());
        QCOMPARE(during, QStringList{QStringLiteral("PC1")});
        QCOMPARE(holders(), QStringList());
    }

    // Never given back: the wait asks until its clock shows a second and then lets the posting
    // go on without the lock, which stays PC2's.
    void waitNeverPastItsSecond() {
        QCOMPARE(takeAs(QStringLiteral("PC2"), QStringLiteral("ANN")), QString());
        qint64 now = 0;
        int clockReads = 0;
        stocklock::setWaitClockForTesting([&] {
            ++clockReads;
            now += 250;
            return now;
        });
        Dialogs::Script script;
        script.runForm(QStringLiteral("mm_wait"));
        QStringList during;
        int posted = 0;
        QCOMPARE(stocklock::postUnderStockLock(nullptr, false, false, posting(during, posted)),
                 QString());
        // Read as it began and at each turn: 250, 500, 750 since then are asked, 1000 ends it.
        QCOMPARE(clockReads, 5);
        QCOMPARE(posted, 1);
        QCOMPARE(during, QStringList{QStringLiteral("PC2")});
        QCOMPARE(holders(), QStringList{QStringLiteral("PC2")});
    }
};

QTEST_MAIN(TestStockLock)
#include "tst_stocklock.moc"
