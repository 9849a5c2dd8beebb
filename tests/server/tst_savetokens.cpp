// The save tokens by which the outcome of a posting whose commit answer was lost is asked: the
// question finds the posting's token or not, and says in plain words when it cannot tell; each
// program at work keeps one row, and what programs of this computer that have ended left goes.
#include <QProcess>
#include <QTest>

#include "OrderFixture.h"
#include "ServerFixture.h"
#include "base/SessionHolder.h"
#include "server/Posting.h"

class TestSaveTokens : public QObject, private ServerFixture {
    Q_OBJECT

    QString postOrder() {
        QString number = Posting::kAutoNo;
        Recordset lines = fixture::orderLines();
        fixture::addLine(lines, QStringLiteral("WIDGET"), 1);
        return fixture::postOrder(*m_server, number, 1,
                                  fixture::orderHeader(QStringLiteral("C1"), QDate(2026, 3, 2)),
                                  lines);
    }
    int tokens(const QString& where, const QVariantList& params = {}) {
        return m_tdb->count(QStringLiteral("savetoken"), where, params);
    }

private slots:
    void init() {
        openDatabaseAndServer();
        exec(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, onso) VALUES "
                           "('WIDGET', '', '', 0)"));
    }
    void cleanup() { closeAll(); }

    void outcomeOfAToken_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("outcome");
        QTest::newRow("stored") << "STORED" << int(clsServer::SaveOutcome::Saved);
        QTest::newRow("not stored") << "MISSING" << int(clsServer::SaveOutcome::NotSaved);
        // Its commit still under way in another transaction.
        QTest::newRow("held") << "HELD" << int(clsServer::SaveOutcome::Unknown);
        // The question itself fails (here the table has gone).
        QTest::newRow("no answer") << "NOTABLE" << int(clsServer::SaveOutcome::Unknown);
    }
    void outcomeOfAToken() {
        QFETCH(QString, token);
        QFETCH(int, outcome);
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        exec(QStringLiteral("INSERT INTO savetoken (token, holder) VALUES ('STORED', '')"));
        std::unique_ptr<Connection> other = m_tdb->connect();
        if (token == u"HELD") {
            other->begin();
            other->execute(QStringLiteral("INSERT INTO savetoken (token, holder) VALUES (?, '')"),
                           {token});
        }
        if (token == u"NOTABLE")
            exec(QStringLiteral("DROP TABLE savetoken"));
        QString why;
        QCOMPARE(int(m_server->saveOutcome({token, QStringLiteral("SO-1")}, why)), outcome);
        if (outcome == int(clsServer::SaveOutcome::Unknown))
            QCOMPARE(why, QStringLiteral("The database server could not tell whether the "
                                         "earlier save was stored."));
        other->rollback();
        if (token == u"NOTABLE")
            return;
        // The question leaves nothing behind, and a settled token goes.
        QCOMPARE(tokens(QStringLiteral("token = ?"), {token}), 0);
    }

    // On the server each posting writes a token; a program keeps one row however many it saves,
    // and its first posting removes what programs of this computer that have ended left, never
    // a row of a program at work here or elsewhere.
    void tokensOfEndedProgramsGo() {
        if (!TestDatabase::onServer())
            QSKIP("the company file answers every commit in the program");
        QProcess gone;
        gone.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(gone.waitForStarted());
        const QString goneHolder = session::holderOfProcess(gone.processId());
        QVERIFY(!goneHolder.isEmpty());
        gone.kill();
        QVERIFY(gone.waitForFinished());
        const QString elsewhere = QStringLiteral("lg:1:1@elsewhere");
        for (const auto& [token, holder] :
             {std::pair{QStringLiteral("GONE"), goneHolder},
              std::pair{QStringLiteral("ELSEWHERE"), elsewhere},
              std::pair{QStringLiteral("HERE"), session::ownHolder()}})
            exec(QStringLiteral("INSERT INTO savetoken (token, holder) VALUES (?, ?)"),
                 {token, holder});

        QCOMPARE(postOrder(), QString());
        QCOMPARE(tokens(QStringLiteral("token = 'GONE'")), 0);
        QCOMPARE(tokens(QStringLiteral("token = 'ELSEWHERE'")), 1);
        QCOMPARE(tokens(QStringLiteral("token = 'HERE'")), 1);
        const int mine = tokens(QStringLiteral("holder = ?"), {session::ownHolder()});
        QCOMPARE(mine, 2);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(postOrder(), QString());
        QCOMPARE(tokens(QStringLiteral("holder = ?"), {session::ownHolder()}), mine);
    }

    // The company file writes none: its commits are answered in the program itself.
    void noTokensOnTheCompanyFile() {
        if (TestDatabase::onServer())
            QSKIP("a test of the company file");
        QCOMPARE(postOrder(), QString());
        QCOMPARE(tokens({}), 0);
    }
};

QTEST_GUILESS_MAIN(TestSaveTokens)
#include "tst_savetokens.moc"
