/*
 * Checks which dates the server treats as closed, how the number of days to close is saved, and
 * what happens when a posted record is about to be edited. Each test runs with the clock set to 30
 * June 2005, from which the day cutoffs are counted. The tests write rows directly through the
 * database connection, call the server, then compare its answer and, where it may write, the rows
 * left behind. An empty answer means the action may go on.
 */
#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "ServerFixture.h"

namespace {
// Compared whole, so a change in the server's wording, even in the space before the exclamation
// mark, has to be made here too.
const QString kClosedPeriod = QStringLiteral(
    "The transaction date entered falls into the period which has been closed. Once the period "
    "is closed, any transaction can't be saved into the closed period !");
QString daysMessage(const QString& cutoff) {
    return QStringLiteral("The transaction date closed as of ") + cutoff +
           QStringLiteral(
               "   If you want to add/modify transactions before the date, please "
               "change '# of days to close' setting in the 'Close System' Menu");
}
}  // namespace

class TestClosing : public QObject, private ServerFixture {
    Q_OBJECT

    void setGlInfo(const QVariant& closed, const QVariant& days) {
        // An UPDATE adds no row, so this relies on glinfo already holding one.
        db().execute(QStringLiteral("UPDATE glinfo SET closeddate = ?, daystoclose = ?"),
                     {closed, days});
    }

private slots:
    void init() {
        openDatabase();
        startServer();
        Clock::setForTesting(QDateTime(QDate(2005, 6, 30), QTime(10, 0)));
    }

    void cleanup() { closeAll(); }

    void closingRule_data() {
        QTest::addColumn<QVariant>("closed");
        QTest::addColumn<QVariant>("days");
        // org is the date a transaction was stored with, now the date it is to be saved with.
        QTest::addColumn<QDate>("org");
        QTest::addColumn<QDate>("now");
        QTest::addColumn<QString>("answer");
        const QVariant none;
        const QVariant march31 = QDate(2005, 3, 31);
        QTest::newRow("nothing closed")
            << none << QVariant(0) << QDate(1999, 1, 1) << QDate(1999, 1, 1) << "";
        // The closing date itself counts as closed; 1 April is the first open day.
        QTest::newRow("on the closing date")
            << march31 << QVariant(0) << QDate(2005, 3, 31) << QDate(2005, 3, 31) << kClosedPeriod;
        QTest::newRow("before the closing date")
            << march31 << none << QDate(2005, 1, 2) << QDate(2005, 1, 2) << kClosedPeriod;
        QTest::newRow("the day after")
            << march31 << QVariant(0) << QDate(2005, 4, 1) << QDate(2005, 4, 1) << "";
        // Either date is enough to refuse: here only org lies in the closed period, in the next
        // row only now does.
        QTest::newRow("moved out of the closed period")
            << march31 << QVariant(0) << QDate(2005, 3, 15) << QDate(2005, 4, 5) << kClosedPeriod;
        QTest::newRow("moved into the closed period")
            << march31 << QVariant(0) << QDate(2005, 4, 5) << QDate(2005, 3, 15) << kClosedPeriod;
        // 30 June less 30 days is 31 May. The cutoff day itself is refused, while 1 June passes.
        QTest::newRow("on the cutoff") << none << QVariant(30) << QDate(2005, 5, 31)
                                       << QDate(2005, 5, 31) << daysMessage("05/31/2005");
        QTest::newRow("after the cutoff")
            << none << QVariant(30) << QDate(2005, 6, 1) << QDate(2005, 6, 1) << "";
        QTest::newRow("stored before the cutoff")
            << none << QVariant(30) << QDate(2005, 5, 1) << QDate(2005, 6, 10)
            << daysMessage("05/31/2005");
        // As a plain offset, -5 would put the cutoff at 5 July and refuse 1999. The empty answer
        // shows that a number below zero switches the rule off, as zero does in the first row.
        QTest::newRow("negative days")
            << none << QVariant(-5) << QDate(1999, 1, 1) << QDate(1999, 1, 1) << "";
        QTest::newRow("empty days") << none << none << QDate(1999, 1, 1) << QDate(1999, 1, 1) << "";
        // 1 March falls under both rules, and the closing date's message has to be the one
        // returned.
        QTest::newRow("closing date wins")
            << march31 << QVariant(30) << QDate(2005, 3, 1) << QDate(2005, 3, 1) << kClosedPeriod;
    }

    void closingRule() {
        QFETCH(QVariant, closed);
        QFETCH(QVariant, days);
        QFETCH(QDate, org);
        QFETCH(QDate, now);
        QFETCH(QString, answer);
        // The server is already running here, so is_Closed has to read the settings as they are
        // now, not as they were at start-up.
        setGlInfo(closed, days);
        // The rule is the same for every kind of transaction.
        for (int kind = 0; kind < 3; ++kind)
            QCOMPARE(m_server->is_Closed(org, now, kind == 0, kind == 1, kind == 2), answer);
    }

    void noGlInfoRowOpensEverything() {
        db().execute(QStringLiteral("DELETE FROM glinfo"));
        QCOMPARE(m_server->is_Closed(QDate(1900, 1, 1), QDate(1900, 1, 1), true, false, false),
                 QString());
    }

    void daysToCloseSaved() {
        setGlInfo(QDate(2005, 3, 31), 0);
        // The record has no closeddate field, so the 31 March check below shows that the update
        // leaves that column alone.
        Recordset rec = Recordset::inMemory({{QStringLiteral("daystoclose"), FieldType::Integer, 0},
                                             {QStringLiteral("userid"), FieldType::Text, 10}});
        rec.addNew();
        rec.setValue(u"daystoclose", 45);
        rec.setValue(u"userid", QStringLiteral("ANN"));
        rec.update();
        QCOMPARE(m_server->Update_DaysToClose(rec), QString());
        Recordset info = db().query(QStringLiteral("SELECT * FROM glinfo"));
        QCOMPARE(info.recordCount(), 1);
        QCOMPARE(info.toInt(u"daystoclose"), 45);
        QCOMPARE(info.text(u"userid"), QStringLiteral("ANN"));
        QCOMPARE(info.dateTime(u"lastupdated"), Clock::now());
        QCOMPARE(info.date(u"closeddate"), QDate(2005, 3, 31));

        // With the row gone, the same record has to create one instead of updating nothing.
        db().execute(QStringLiteral("DELETE FROM glinfo"));
        QCOMPARE(m_server->Update_DaysToClose(rec), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("glinfo")), 1);
    }

    void postedCheck_data() {
        QTest::addColumn<int>("posted");
        QTest::addColumn<bool>("deleteSource");
        QTest::addColumn<int>("answer");  // -1: no question expected
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("postedAfter");
        QTest::addColumn<int>("entriesAfter");
        QTest::newRow("not posted") << 0 << true << -1 << "" << 0 << 2;
        QTest::newRow("check switched off") << 1 << false << -1 << "" << 1 << 2;
        QTest::newRow("posted, user declines")
            << 1 << true << int(MsgAnswer::No) << "NOEDIT" << 1 << 2;
        // Agreeing undoes the posting: the flag returns to 0 and both entries with postno 7 go.
        QTest::newRow("posted, user agrees") << 1 << true << int(MsgAnswer::Yes) << "" << 0 << 0;
    }

    void postedCheck() {
        QFETCH(int, posted);
        QFETCH(bool, deleteSource);
        QFETCH(int, answer);
        QFETCH(QString, result);
        QFETCH(int, postedAfter);
        QFETCH(int, entriesAfter);
        Connection& db = m_tdb->db();
        // postno 7 ties the invoice to two of the entries below; the one with 8 belongs elsewhere
        // and has to survive. The quote in the invoice number would break any SQL text it was
        // pasted into unescaped.
        db.execute(QStringLiteral("INSERT INTO soinv (invno, posted, postno) VALUES (?, ?, 7)"),
                   {QStringLiteral("IN'1"), posted});
        db.execute(QStringLiteral("INSERT INTO glentry (postno) VALUES (7)"));
        db.execute(QStringLiteral("INSERT INTO glentry (postno) VALUES (7)"));
        db.execute(QStringLiteral("INSERT INTO glentry (postno) VALUES (8)"));
        ScriptedNotifier user;
        // The reply must be queued first, because the question is asked and answered inside
        // ckPosted.
        if (answer >= 0)
            user.answer(MsgAnswer(answer));
        QCOMPARE(m_server->ckPosted(QStringLiteral("soinv"), QStringLiteral("invno"),
                                    QStringLiteral("IN'1"), deleteSource),
                 result);
        // A failed QCOMPARE returns from the test, so first() below is reached only when one
        // question was logged.
        QCOMPARE(user.log().size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            const auto& asked = user.log().first();
            QCOMPARE(asked.title, QStringLiteral("Quillory"));
            QCOMPARE(asked.buttons, MsgButtons::YesNo);
            QCOMPARE(asked.defaultAnswer, MsgAnswer::No);
            QVERIFY(asked.text.startsWith(QStringLiteral("This transaction has been posted!\r")));
            QVERIFY(asked.text.endsWith(QStringLiteral("Do you want to edit this record anyway?")));
        }
        QCOMPARE(db.query(QStringLiteral("SELECT posted FROM soinv")).toInt(u"posted"),
                 postedAfter);
        QCOMPARE(m_tdb->count(QStringLiteral("glentry"), QStringLiteral("postno = 7")),
                 entriesAfter);
        QCOMPARE(m_tdb->count(QStringLiteral("glentry"), QStringLiteral("postno = 8")), 1);
    }

    void postedCheckRefusesNamesOutsideTheSchema() {
        ScriptedNotifier user;
        // Table and column names cannot be bound as SQL parameters, so ckPosted has to answer an
        // unsuitable name with an error text.
        QVERIFY(m_server
                    ->ckPosted(QStringLiteral("soinv; DELETE FROM glentry"),
                               QStringLiteral("invno"), QStringLiteral("1"), true)
                    .startsWith(QStringLiteral("Error")));
        QVERIFY(m_server
                    ->ckPosted(QStringLiteral("customer"), QStringLiteral("uid"),
                               QStringLiteral("1"), true)
                    .startsWith(QStringLiteral("Error")));
        // Accepted names with a number that matches no row are no error: there is nothing posted
        // to ask about.
        QVERIFY(m_server
                    ->ckPosted(QStringLiteral("soinv"), QStringLiteral("invno"),
                               QStringLiteral("none"), true)
                    .isEmpty());
    }
};

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestClosing)
#include "tst_closing.moc"
