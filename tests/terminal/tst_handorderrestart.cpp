// The queue processor under a database server that stops and starts again: a pass while it is
// down leaves the orders queued with the server's words and stores nothing, and the first pass
// once it is back posts each order once, also when the server went down in the middle of a
// posting. The test runs its own PostgreSQL server (scripts/test-server with a folder and port
// of its own), which it stops and starts; the program reaches it as an installation does,
// through the data source vk2002sql of the odbc.ini the test writes.
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "HandorderFixture.h"
#include "server/Posting.h"
#include "server/clsServer.h"
#include "terminal/common/TerminalDatabase.h"
#include "terminal/handorder/QueueClaim.h"
#include "terminal/handorder/frmTerminalMain.h"
#include "tests/support/OwnTestServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

using namespace Qt::StringLiterals;
using Step = frmTerminalMain::PostingStep;

class TestHandorderRestart : public QObject {
    Q_OBJECT

    // The company database that the installation's data source names.
    static constexpr char kCompany[] = "handorder_restart";

    std::unique_ptr<OwnTestServer> m_pg;
    QString m_odbcIni;
    std::unique_ptr<HandorderFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
    std::unique_ptr<frmTerminalMain> m_w;
    std::unique_ptr<Connection> m_company;

    // The workstation's data sources: the test server's own, and the installation's, which
    // names the company database. Written once: the driver manager keeps what it read of the
    // file for a while.
    void writeOdbcIni() {
        QFile f(m_odbcIni);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(m_odbcIni));
        f.write(QStringLiteral("[ledgertest]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\n"
                               "Port=%1\nDatabase=postgres\n\n"
                               "[%2]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\n"
                               "Database=%3\nUsername=ledger\n")
                    .arg(m_pg->port(), QLatin1String(Connection::kServerDataSourceName),
                         QLatin1String(kCompany))
                    .toUtf8());
    }

    SpreadGrid* grid(const char* name) { return m_w->findChild<SpreadGrid*>(name); }
    int queueRow(const QString& name) {
        for (int r = 1; r <= grid("fQue")->maxRows(); ++r)
            if (grid("fQue")->getText(2, r) == name)
                return r;
        return 0;
    }
    QString status(const QString& name) { return grid("fQue")->getText(6, queueRow(name)); }
    void list() { m_w->listQueuedOrders(m_w->queueFolder(), u"*.ord"_s); }
    // A pass; the timers it starts again are left to the test.
    void pass() {
        m_w->Timer2_Timer();
        QVERIFY(m_w->timer1().isActive() && m_w->timer2().isActive());
        m_w->timer1().stop();
        m_w->timer2().stop();
    }
    int orders(const QString& where = u"TRUE"_s) {
        return m_company->queryValue(u"SELECT COUNT(*) FROM so WHERE "_s + where)->toInt();
    }
    QStringList claims() { return handorder::QueueClaim::stemsIn(m_fx->queueFolder()); }

private slots:
    void initTestCase() {
        if (!TestDatabase::onServer())
            QSKIP("a test of the server database");
        // Apart from the ports of the other tests that run a server of their own.
        m_pg = std::make_unique<OwnTestServer>(59000);
        m_pg->start();
        m_odbcIni = m_pg->folder() + u"/workstation-odbc.ini"_s;
        writeOdbcIni();
        qputenv("ODBCINI", QFile::encodeName(m_odbcIni));
        // The companies of the tests on this server.
        qputenv("LEDGER_TEST_ODBC", m_pg->odbc().toLocal8Bit());
    }

    void cleanupTestCase() {
        cleanup();
        m_pg.reset();
    }

    void init() {
        // The company of the fixture, once filled, copied under the data source's name.
        m_fx = std::make_unique<HandorderFixture>();
        const QString filled = m_fx->db.dataSource().section(u"Database="_s, 1);
        const QString odbc = qEnvironmentVariable("LEDGER_TEST_ODBC");
        {
            auto admin = Connection::forDataSource(odbc + u";Database=postgres"_s);
            admin->query(
                u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                u"datname = ? AND pid <> pg_backend_pid()"_s,
                {filled});
            admin->execute(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(kCompany));
            admin->execute(u"CREATE DATABASE %1 TEMPLATE %2"_s.arg(kCompany, filled));
        }
        m_company = Connection::forDataSource(odbc + u";Database="_s + QLatin1String(kCompany));
        // Installed on the server database: the type alone names it.
        m_fx->setAccess(u"DBType"_s, u"1"_s);
        m_fx->setAccess(u"DBName"_s, QString());
        m_script = std::make_unique<Dialogs::Script>();
        m_w = std::make_unique<frmTerminalMain>(m_fx->program);
        QVERIFY(m_w->Form_Load());
        m_w->timer1().stop();
        m_w->timer2().stop();
        QCOMPARE(terminaldb::server().connection().dataSource(),
                 u"DSN="_s + QLatin1String(Connection::kServerDataSourceName));
        m_w->findChild<QLineEdit*>("txtDefQty")->setText(u"0"_s);
    }

    void cleanup() {
        m_w.reset();
        terminaldb::release();
        m_script.reset();
        m_company.reset();
        m_fx.reset();
    }

    void ordersWaitForTheServer_data() {
        QTest::addColumn<int>("stopAt");  // a posting step of the first order, or -1
        QTest::addColumn<bool>("firstStored");
        QTest::newRow("down before the pass") << -1 << false;
        // The first order's claim holds its token: whether it was stored is asked again.
        QTest::newRow("down as the posting begins") << int(Step::Recorded) << false;
        QTest::newRow("down after the first posting") << int(Step::Posted) << true;
    }

    void ordersWaitForTheServer() {
        QFETCH(int, stopAt);
        QFETCH(bool, firstStored);
        m_fx->queueOrder(1, 10, "A100\t1\r\n");
        m_fx->queueOrder(2, 11, "B200\t2\r\n");
        list();
        QCOMPARE(grid("fQue")->maxRows(), 2);
        const QString first = grid("fQue")->getText(2, 1);
        const QString second = grid("fQue")->getText(2, 2);

        bool down = false;
        if (stopAt < 0) {
            m_pg->stop();
            down = true;
        }
        m_w->setPostingStepHook([&](Step step) {
            if (!down && int(step) == stopAt) {
                m_pg->stop();
                down = true;
            }
        });
        pass();
        QVERIFY(down);
        m_w->setPostingStepHook({});

        // The orders not stored stay queued and say why.
        const QStringList waiting = firstStored ? QStringList{second} : QStringList{first, second};
        QCOMPARE(grid("fQue")->maxRows(), waiting.size());
        QCOMPARE(grid("fDone")->maxRows(), firstStored ? 1 : 0);
        for (const QString& name : waiting) {
            QVERIFY2(status(name).contains(Posting::kServerUnreachable), qPrintable(status(name)));
            QVERIFY(m_fx->files(u"ordqueue"_s).contains(name));
        }
        // A claim stays only where the posting may have gone through; a listing and a pass
        // while the server is still down change nothing.
        const QStringList left =
            stopAt == int(Step::Recorded) ? QStringList{queue::stemOf(first)} : QStringList();
        QCOMPARE(claims(), left);
        list();
        pass();
        QCOMPARE(grid("fQue")->maxRows(), waiting.size());
        QCOMPARE(claims(), left);

        m_pg->resume();
        QCOMPARE(orders(), firstStored ? 1 : 0);
        list();
        pass();
        QCOMPARE(grid("fQue")->maxRows(), 0);
        QCOMPARE(grid("fDone")->maxRows(), 2);
        QCOMPARE(m_fx->files(u"ordqueue"_s), QStringList());
        QCOMPARE(m_fx->files(u"ordsaved"_s).size(), 4);
        QCOMPARE(claims(), QStringList());
        // Each order once, and no pass after posts any again.
        QCOMPARE(orders(u"userid = '1RF'"_s), 1);
        QCOMPARE(orders(u"userid = '2RF'"_s), 1);
        list();
        pass();
        QCOMPARE(orders(), 2);
    }
};

QTEST_MAIN(TestHandorderRestart)
#include "tst_handorderrestart.moc"
