/*
 * Drives the server's customer memo calls for add, full edit and quick marking, then reads the
 * m_popup row back by SQL to see which stamps were written. Control runs from init, which opens
 * the database and pins the clock, through addMemo and, before an edit, lock, to the call under
 * test. Monday, Tuesday and Wednesday stand for the add, the edit and the server's clock, so a
 * stored date shows which of them it came from. The number returned by addMemo ties the steps
 * together, and the row count of locktable shows whether a save gave the lock back.
 */
#include <QTest>

#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/Posting.h"

namespace {

// The three days must stay different. If two were equal, a stamp taken from the wrong source would
// still compare equal and the tests would pass.
const QDate kMonday(2026, 3, 2);
const QDate kTuesday(2026, 3, 3);
const QDate kServerDay(2026, 3, 4);

// The memo as the memo form hands it over: lastmodified and userid are the form's date and
// signed-on user.
Recordset memoRecord(const QString& taskDone, const QString& popup, const QDate& when,
                     const QString& user) {
    // The transnum field is declared but left unset, because the memo number travels beside the
    // record as its own argument. Lengths matter when changing the texts below: memo holds 100
    // characters, userid 10 and taskdone a single letter.
    Recordset rs = Recordset::inMemory({{QStringLiteral("transnum"), FieldType::Text, 10},
                                        {QStringLiteral("custno"), FieldType::Text, 10},
                                        {QStringLiteral("custname"), FieldType::Text, 35},
                                        {QStringLiteral("taskdone"), FieldType::Text, 1},
                                        {QStringLiteral("popupall"), FieldType::Text, 1},
                                        {QStringLiteral("memo"), FieldType::Text, 100},
                                        {QStringLiteral("lastmodified"), FieldType::DateTime, 0},
                                        {QStringLiteral("userid"), FieldType::Text, 10}});
    rs.addNew();
    rs.setValue(u"custno", QStringLiteral("C00001"));
    rs.setValue(u"custname", QStringLiteral("O'Neil Supply"));
    rs.setValue(u"taskdone", taskDone);
    rs.setValue(u"popupall", popup);
    rs.setValue(u"memo", QStringLiteral("Call about the March order"));
    rs.setValue(u"lastmodified", QDateTime(when, QTime(0, 0)));
    rs.setValue(u"userid", user);
    rs.update();
    return rs;
}

}  // namespace

class TestCustMemos : public QObject, private ServerFixture {
    Q_OBJECT

    // A memo added on Monday by ANN, done or open.
    QString addMemo(const QString& taskDone) {
        // The lambda receives the number by reference, so the server call can write the drawn
        // number into it. The 1 is the add flag; edits further down pass 2.
        return stored::autoNumbered([&](QString& number) {
            return m_server->Update_CustMemo(
                number, 1,
                memoRecord(taskDone, QStringLiteral("N"), kMonday, QStringLiteral("ANN")));
        });
    }

    Recordset stored(const QString& number) {
        return db().query(QStringLiteral("SELECT * FROM m_popup WHERE transnum = ?"), {number});
    }

    // An empty answer means the lock was granted, which is why callers compare the result with
    // QString(). The lock is held for ANN on PC1, although the later saves are made in BOB's name.
    QString lock(const QString& number) {
        return m_server->Sets_Lock(QStringLiteral("m_popup"), QStringLiteral("Memo Register No."),
                                   QStringLiteral("Customer Memo Maintenance"), number, 1,
                                   QStringLiteral("PC1"), QStringLiteral("ANN"));
    }

    // An invalid date stands for "not done" and demands a real SQL null in donedate, so the second
    // check tells null apart from a value that merely fails to read as a date. A failing QCOMPARE
    // returns from this helper, not from the test that called it.
    static void compareDone(const Recordset& row, const QDate& date, const QString& by) {
        QCOMPARE(row.date(u"donedate"), date);
        QCOMPARE(row.isNull(u"donedate"), !date.isValid());
        QCOMPARE(row.text(u"doneby"), by);
    }

    // Rows must stream their values in this order: state before, state after, expected date,
    // expected user. QFETCH finds them by name and type, so a renamed column has to be renamed in
    // the tests too.
    static void addTransitions() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QDate>("doneDate");
        QTest::addColumn<QString>("doneBy");
    }

private slots:
    void init() {
        openDatabaseAndServer();
        // Pinning the clock to Wednesday 10:15 makes server-made stamps predictable and keeps them
        // apart from the Monday and Tuesday dates that the records carry.
        Clock::setForTesting(QDateTime(kServerDay, QTime(10, 15)));
    }

    void cleanup() { closeAll(); }

    void addStampsCreatedAndDone_data() {
        QTest::addColumn<QString>("taskDone");
        QTest::addColumn<QDate>("doneDate");
        QTest::addColumn<QString>("doneBy");
        QTest::newRow("added done") << "Y" << kMonday << "ANN";
        // QDate() is the invalid date that compareDone reads as null, and the empty string is the
        // matching doneby.
        QTest::newRow("added open") << "N" << QDate() << "";
    }

    void addStampsCreatedAndDone() {
        QFETCH(QString, taskDone);
        QFETCH(QDate, doneDate);
        QFETCH(QString, doneBy);
        const QString number = addMemo(taskDone);
        // MM00001 holds because init opens a database in which no memo number has been drawn yet.
        // A second memo added earlier in this test would break it.
        QCOMPARE(number, QStringLiteral("MM00001"));
        const Recordset row = stored(number);
        QCOMPARE(row.text(u"memo"), QStringLiteral("Call about the March order"));
        QCOMPARE(row.text(u"custname"), QStringLiteral("O'Neil Supply"));
        QCOMPARE(row.text(u"taskdone"), taskDone);
        // Monday, not the clock's Wednesday, shows that the created stamp comes from the record's
        // date.
        QCOMPARE(row.date(u"createddate"), kMonday);
        QCOMPARE(row.text(u"createdby"), QStringLiteral("ANN"));
        compareDone(row, doneDate, doneBy);
        // The last change is not stamped on add.
        QVERIFY(row.isNull(u"lastmodified"));
        QVERIFY(row.isNull(u"userid"));
    }

    // The memo form saves on Tuesday as BOB.
    void editMovesTheDoneStamp_data() {
        addTransitions();
        QTest::newRow("marked done") << "N"
                                     << "Y" << kTuesday << "BOB";
        // Here taskdone goes from Y to Y while the record carries Tuesday and BOB, so finding
        // Monday and ANN shows that only a change of state moves the stamp.
        QTest::newRow("still done keeps the first stamp") << "Y"
                                                          << "Y" << kMonday << "ANN";
        QTest::newRow("reopened") << "Y"
                                  << "N" << QDate() << "";
        QTest::newRow("still open") << "N"
                                    << "N" << QDate() << "";
    }

    void editMovesTheDoneStamp() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QDate, doneDate);
        QFETCH(QString, doneBy);
        QString number = addMemo(before);
        // The lock is taken first so that the zero count of locktable at the end means something:
        // one row before the save, none after it.
        QCOMPARE(lock(number), QString());
        QCOMPARE(
            m_server->Update_CustMemo(
                number, 2, memoRecord(after, QStringLiteral("Y"), kTuesday, QStringLiteral("BOB"))),
            QString());
        const Recordset row = stored(number);
        QCOMPARE(row.text(u"taskdone"), after);
        // The add stored N here, so reading Y shows that the edit wrote the pop-up mark as well.
        QCOMPARE(row.text(u"popupall"), QStringLiteral("Y"));
        compareDone(row, doneDate, doneBy);
        QCOMPARE(row.date(u"lastmodified"), kTuesday);
        QCOMPARE(row.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(row.date(u"createddate"), kMonday);
        QCOMPARE(row.text(u"createdby"), QStringLiteral("ANN"));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    // The pop-up window sends Tuesday; the stamps take the server's day.
    void quickMarksStampTheServerDay_data() {
        addTransitions();
        QTest::newRow("ticked done") << "N"
                                     << "Y" << kServerDay << "BOB";
        QTest::newRow("unticked") << "Y"
                                  << "N" << QDate() << "";
        QTest::newRow("done stays done") << "Y"
                                         << "Y" << kMonday << "ANN";
        // The done mark stays N, yet the test still expects popupall to become Y and the
        // last-change stamps to be set.
        QTest::newRow("only the pop-up mark") << "N"
                                              << "N" << QDate() << "";
    }

    void quickMarksStampTheServerDay() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QDate, doneDate);
        QFETCH(QString, doneBy);
        const QString number = addMemo(before);
        QCOMPARE(lock(number), QString());
        // The quick call takes the done mark, the pop-up mark, the user and the caller's date, in
        // that order, with no memo record at all.
        QCOMPARE(m_server->Update_CustMemoquick(number, after, QStringLiteral("Y"),
                                                QStringLiteral("BOB"), kTuesday),
                 QString());
        const Recordset row = stored(number);
        QCOMPARE(row.text(u"taskdone"), after);
        QCOMPARE(row.text(u"popupall"), QStringLiteral("Y"));
        compareDone(row, doneDate, doneBy);
        // Tuesday was passed in, but Wednesday is expected, as the server's clock wins over the
        // caller's date.
        QCOMPARE(row.date(u"lastmodified"), kServerDay);
        QCOMPARE(row.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(row.text(u"memo"), QStringLiteral("Call about the March order"));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void missingMemoKeepsTheLock_data() {
        QTest::addColumn<bool>("quick");
        QTest::newRow("memo form") << false;
        QTest::newRow("pop-up window") << true;
    }

    void missingMemoKeepsTheLock() {
        QFETCH(bool, quick);
        // No memo with this number is ever added, and the apostrophe also checks that a quote in a
        // key passes through the lock and update calls unharmed.
        QString number = QStringLiteral("O'X");
        QCOMPARE(lock(number), QString());
        const QString answer =
            quick ? m_server->Update_CustMemoquick(number, QStringLiteral("Y"), QStringLiteral("N"),
                                                   QStringLiteral("BOB"), kTuesday)
                  : m_server->Update_CustMemo(number, 2,
                                              memoRecord(QStringLiteral("Y"), QStringLiteral("N"),
                                                         kTuesday, QStringLiteral("BOB")));
        QCOMPARE(answer, Posting::kNotFoundUpdate);
        QCOMPARE(m_tdb->count(QStringLiteral("m_popup")), 0);
        // The one row is the lock taken above: a save that finds no memo must not release it.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    void typedNumberThatExists() {
        const QString first = addMemo(QStringLiteral("N"));
        // The number is copied because the call may write to its argument, and passing an existing
        // number with flag 1 is what provokes the duplicate answer.
        QString number = first;
        const QString answer = m_server->Update_CustMemo(
            number, 1,
            memoRecord(QStringLiteral("N"), QStringLiteral("N"), kTuesday, QStringLiteral("BOB")));
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(answer));
        // The wording is pinned: the caption has to occur three times in the message, so
        // rephrasing the server's text means changing this count.
        QCOMPARE(answer.count(QStringLiteral("Customer Memo Register No.")), 3);
        QCOMPARE(m_tdb->count(QStringLiteral("m_popup")), 1);
    }
};

// Generates a main with a QCoreApplication and no GUI. The moc file included after it is needed
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestCustMemos)
#include "tst_custmemos.moc"
