// Several workstations posting on the same records at once: postings wait for each other and
// run again when the server breaks a transaction off, so contention never becomes a refusal;
// a wait that lasts too long ends in one refusal text on both engines, with nothing written.
#include <QProcess>
#include <QTest>

#include "OrderRecords.h"
#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/Posting.h"
#include "server/PostingRights.h"

class TestContention : public QObject, private ServerFixture {
    Q_OBJECT

    static constexpr double kStartStock = 1000000;

    QString postOrder(const QList<records::Line>& lines) {
        QString number = Posting::kAutoNo;
        return m_server->Update_SalesOrder(number, 1, records::header(), records::lines(lines), 0);
    }

    // stock: what each cell started with less what the stored invoices ship.
    QStringList stockMismatches() {
        return records::counterMismatches(
            db(), QStringLiteral("stock"),
            QStringLiteral("SELECT %1 - COALESCE(SUM(d.qshp), 0) FROM soinvdetail d WHERE "
                           "d.itemno = item.uid AND d.rowtext = item.itemrow AND d.coltext = "
                           "item.itemcol")
                .arg(kStartStock));
    }

private slots:
    void init() {
        openDatabase();
        for (const char* item : {"I1", "I2", "I3", "I4", "I5", "I6"})
            db().execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, onso, "
                                        "socut, avecost) VALUES (?, '', '', ?, 0, 0, 1)"),
                         {QString::fromLatin1(item), kStartStock});
        stored::setNumbering(db(), QStringLiteral("no_salesorder"), QStringLiteral("SO"), 6, 1);
        stored::setNumbering(db(), QStringLiteral("no_salesinvoice1"), QStringLiteral("IN"), 6, 1);
        startServer();
    }

    void cleanup() { closeAll(); }

    // Four workstations post orders and invoices on the same six items, each with its lines in
    // an order of its own, for 20 seconds on the server database (a few on the file).
    void fourWorkstationsOnTheSameItems() {
        const int seconds = TestDatabase::onServer() ? 20 : 4;
        QList<QProcess*> stations;
        for (int i = 0; i < 4; ++i) {
            auto* p = new QProcess(this);
            p->start(QStringLiteral(WORKSTATION_PATH),
                     {QStringLiteral("contend"), m_tdb->dataSource(), QString::number(seconds),
                      QString::number(17 + i)});
            stations << p;
        }
        QStringList answers;
        for (QProcess* p : stations) {
            QVERIFY(p->waitForFinished((seconds + 60) * 1000));
            QCOMPARE(p->exitCode(), 0);
            answers
                << QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }
        const QStringList refused = answers.filter(QRegularExpression(QStringLiteral("^(?!OK$)")));
        QVERIFY2(refused.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2 postings refused, first: %3")
                                .arg(refused.size())
                                .arg(answers.size())
                                .arg(refused.value(0))));
        qInfo("%d postings", int(answers.size()));
        QVERIFY2(answers.size() >= 40, qPrintable(QString::number(answers.size())));
        QCOMPARE(m_tdb->count(QStringLiteral("so")) + m_tdb->count(QStringLiteral("soinv")),
                 int(answers.size()));
        QCOMPARE(records::onsoMismatches(db()), QStringList());
        QCOMPARE(stockMismatches(), QStringList());
    }

    // Another workstation holds a record the posting must change, longer than a posting
    // waits: the posting gives up with the in-use text and writes nothing.
    void waitForARecordEndsInRefusal() {
        auto other = m_tdb->connect();
        const QString holder = QStringLiteral("lg:7:7@elsewhere");
        if (TestDatabase::onServer()) {
            // The other workstation's program, signed in as BOB on WS3.
            other->query(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                         {holder});
            other->execute(QStringLiteral("INSERT INTO loginuser (computername, userid, "
                                          "loggeddate, holder) VALUES ('WS3', 'BOB', ?, ?)"),
                           {QDate(2025, 6, 2), holder});
        }
        other->begin();  // the file: its write lock
        other->query(QStringLiteral("SELECT stock FROM item WHERE uid = 'I2'") +
                     other->lockingRead());  // the server: the item's row
        other->execute(QStringLiteral("UPDATE item SET stock = stock WHERE uid = 'I2'"));
        const QString answer = postOrder({{"I1", 2}, {"I2", 3}});
        other->rollback();
        // On the server the text names the record and who holds it; a company file's write
        // lock names no one.
        const QString named =
            TestDatabase::onServer()
                ? Posting::kRecordInUse +
                      QStringLiteral(
                          " (item 'I1' or 'I2', in use by User 'BOB' on Machine : 'WS3')")
                : Posting::kRecordInUse;
        QVERIFY2(answer.startsWith(QLatin1String("Error :")) && answer.endsWith(named),
                 qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("so")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("sodetail")), 0);
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_salesorder")), QStringLiteral("1"));
        QCOMPARE(m_tdb->cellQuantity(QStringLiteral("onso"), QStringLiteral("I1")), 0.0);
        // Free again: the same posting goes through.
        QCOMPARE(postOrder({{"I1", 2}, {"I2", 3}}), QString());
    }

    // A transaction the server breaks off (a deadlock) is run again from its start; one that
    // keeps being broken off ends, after a few tries, in the in-use text.
    void brokenOffPostingRunsAgain_data() {
        QTest::addColumn<int>("breaks");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("posted");
        QTest::newRow("once") << 1 << 2 << true;
        QTest::newRow("every time") << 99 << 5 << false;
    }

    void brokenOffPostingRunsAgain() {
        if (!TestDatabase::onServer())
            QSKIP("a transaction on the file holds the whole database and is never broken off");
        QFETCH(int, breaks);
        QFETCH(int, runs);
        QFETCH(bool, posted);
        int ran = 0;
        const PostingRights::Operation operation(*m_server, "Update_Adjustment");
        const QString answer =
            Posting::transact(*m_server, QStringLiteral("Test"), [&](Connection& c) {
                ++ran;
                c.execute(QStringLiteral("UPDATE item SET stock = stock + 1 WHERE uid = 'I1'"));
                if (ran <= breaks)
                    c.execute(
                        QStringLiteral("DO 'BEGIN RAISE EXCEPTION ''deadlock detected'' "
                                       "USING ERRCODE = ''40P01''; END'"));
            });
        QVERIFY2(ran == runs, qPrintable(answer));
        QCOMPARE(answer.isEmpty(), posted);
        if (!posted)
            QVERIFY2(answer.endsWith(Posting::kRecordInUse), qPrintable(answer));
        // The broken-off runs left nothing behind.
        QCOMPARE(m_tdb->cellQuantity(QStringLiteral("stock"), QStringLiteral("I1")),
                 kStartStock + (posted ? 1 : 0));
    }
};

QTEST_GUILESS_MAIN(TestContention)
#include "tst_contention.moc"
