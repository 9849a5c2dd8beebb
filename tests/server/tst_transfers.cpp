/*
 * Checks fund transfers between two bank accounts through the server: posting, changing and
 * voiding one, and the cases in which the server must refuse. Each test starts from its own
 * database with the banks BK1 and BK2 and the transfer counter at 7, so the first transfer posted
 * is TR007 and the tests can name its keys in advance. Tests that need a stored transfer make it
 * with postFirst(), and some then take the edit lock through lock(). An empty answer means
 * success, and the results are read back from the tables as well.
 */
#include <QTest>

#include "BankRecords.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using bank::TransferLine;

namespace {
const QString kFrom = QStringLiteral("BK1");
const QString kTo = QStringLiteral("BK2");
// The line keys are this number followed by a four-digit counter that starts at 0000.
const QString kNumber = QStringLiteral("TR007");
const QString kMemo = QStringLiteral("To payroll");
}  // namespace

class TestTransfers : public QObject, private ServerFixture {
    Q_OBJECT

    QString transfer(QString& number, int flag, const QDate& date, double amount,
                     const QString& creditKey = {}, const QString& debitKey = {}) {
        // Flag 1 adds and 2 changes. The amount is the credit of BK1 and the debit of BK2, so the
        // two lines balance. An empty key marks a line as new; a key names the stored line to
        // rewrite. The number is passed by reference because the server writes the drawn number
        // back into it.
        return m_server->Update_Transfer(
            number, flag, bank::transferHeader(date, amount, kMemo),
            bank::transferLines(date, kMemo,
                                {{kFrom, 0, amount, creditKey}, {kTo, amount, 0, debitKey}}));
    }

    // TR007 of 250.00 on the given date, its lines TR0070000 and TR0070001.
    void postFirst(const QDate& date = bank::kDate) {
        // A failing QCOMPARE returns from this helper only, so the calling test runs on, already
        // marked as failed.
        QString number = Posting::kAutoNo;
        QCOMPARE(transfer(number, 1, date, 250), QString());
        QCOMPARE(number, kNumber);
    }

    // Takes the edit lock on a transfer for ANN at PC1; an empty answer means it was got. The lock
    // is a row of locktable, which the tests count to see whether a save gave it back.
    QString lock(const QString& number) {
        return m_server->Sets_Lock(QStringLiteral("gljournal"), QStringLiteral("Fund Transfer No."),
                                   QStringLiteral("Fund Transfer Entry"), number, 1,
                                   QStringLiteral("PC1"), QStringLiteral("ANN"));
    }

    // Sorting by autonum puts the BK1 line first and the BK2 line after it. Voided lines keep
    // their entryno, so the same query serves gljournaldetailvoid. The table name is joined into
    // the SQL because a placeholder cannot stand for one.
    Recordset lines(const QString& table = QStringLiteral("gljournaldetail")) {
        return db().query(QStringLiteral("SELECT * FROM ") + table +
                              QStringLiteral(" WHERE entryno = ? ORDER BY autonum"),
                          {kNumber});
    }

private slots:
    void init() {
        openDatabase();
        bank::insertBank(db(), kFrom);
        bank::insertBank(db(), kTo);
        // Prefix TR, three digits and next number 7 make the first drawn number TR007.
        bank::setNumbering(db(), QStringLiteral("no_transfer"), QStringLiteral("TR"), 3, 7);
        startServer();
    }

    void cleanup() { closeAll(); }

    void newTransfer() {
        postFirst();
        const Recordset entry =
            bank::row(db(), QStringLiteral("gljournal"), QStringLiteral("entryno"), kNumber);
        // The amount stands on the header and again on each line, as a credit or a debit. Money is
        // compared in cents, so 250.00 is 25000.
        QCOMPARE(entry.money(u"postingamount"), Money::fromCents(25000));
        QCOMPARE(entry.text(u"postingcomment"), kMemo);
        QCOMPARE(entry.text(u"type"), QStringLiteral("TRANSFER"));
        QCOMPARE(entry.date(u"postingdate"), bank::kDate);
        QCOMPARE(entry.text(u"userid"), QStringLiteral("ANN"));
        Recordset l = lines();
        QCOMPARE(l.recordCount(), 2);
        QCOMPARE(l.text(u"autonum"), QStringLiteral("TR0070000"));
        QCOMPARE(l.text(u"glacct"), kFrom);
        QCOMPARE(l.money(u"credit"), Money::fromCents(25000));
        QCOMPARE(l.money(u"debit"), Money());
        QCOMPARE(l.text(u"type"), QStringLiteral("TRANSFER"));
        QCOMPARE(l.text(u"description"), kFrom + QStringLiteral(" account"));
        l.moveNext();
        QCOMPARE(l.text(u"autonum"), QStringLiteral("TR0070001"));
        QCOMPARE(l.text(u"glacct"), kTo);
        QCOMPARE(l.money(u"debit"), Money::fromCents(25000));
        // A new line is not cleared; refusals() sets this flag to 1 to make the server turn an
        // edit down.
        QCOMPARE(l.toInt(u"bposted"), 0);
    }

    // A change rewrites the named lines in place; their keys and cleared marks stay.
    void change() {
        postFirst();
        // Only btransnum is set and bposted stays 0, so the change is still let through;
        // refusals() sets both, and there the server refuses.
        db().execute(QStringLiteral("UPDATE gljournaldetail SET btransnum = 'REC1'"));
        QVERIFY(lock(kNumber).isEmpty());
        QString number = kNumber;
        // Called directly because transfer() builds two lines and this change sends three. The
        // keyed lines go from 250 to 300 and one day later; the BK3 line has no key, so it is
        // added.
        QCOMPARE(m_server->Update_Transfer(
                     number, 2, bank::transferHeader(bank::kDate.addDays(1), 300, kMemo),
                     bank::transferLines(bank::kDate.addDays(1), kMemo,
                                         {{kFrom, 0, 300, QStringLiteral("TR0070000")},
                                          {kTo, 300, 0, QStringLiteral("TR0070001")},
                                          {QStringLiteral("BK3"), 0, 0, {}}})),
                 QString());
        QCOMPARE(number, kNumber);
        QCOMPARE(bank::row(db(), QStringLiteral("gljournal"), QStringLiteral("entryno"), kNumber)
                     .money(u"postingamount"),
                 Money::fromCents(30000));
        Recordset l = lines();
        QCOMPARE(l.recordCount(), 3);
        QCOMPARE(l.money(u"credit"), Money::fromCents(30000));
        QCOMPARE(l.date(u"postingdate"), bank::kDate.addDays(1));
        // Deleting the lines and writing them anew would lose this mark.
        QCOMPARE(l.text(u"btransnum"), QStringLiteral("REC1"));
        l.moveLast();
        // A line the entry did not hold takes the entry's next counter.
        QCOMPARE(l.text(u"autonum"), QStringLiteral("TR0070002"));
        QCOMPARE(l.text(u"glacct"), QStringLiteral("BK3"));
        // The save gives back the edit lock taken before it.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void closedPeriod_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QDate>("stored");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("refused");
        const QDate closed(2025, 5, 31);
        // The books are closed through 31 May 2025, that day included. A change is refused if
        // either its old or its new date is closed: 5 June to 31 May and 31 May to 5 June both
        // fail, while 5 June to 6 June passes. The stored date is null for a new transfer, which
        // has no old date.
        QTest::newRow("new in the closed period") << 1 << QDate() << closed << true;
        QTest::newRow("new after it") << 1 << QDate() << closed.addDays(1) << false;
        QTest::newRow("change into it") << 2 << closed.addDays(5) << closed << true;
        QTest::newRow("change out of it") << 2 << closed << closed.addDays(5) << true;
        QTest::newRow("change after it") << 2 << closed.addDays(5) << closed.addDays(6) << false;
    }

    void closedPeriod() {
        QFETCH(int, flag);
        QFETCH(QDate, stored);
        QFETCH(QDate, date);
        QFETCH(bool, refused);
        // The transfer to change is posted before the period is closed, since a posting dated 31
        // May would be refused afterwards.
        if (flag == 2)
            postFirst(stored);
        bank::closeThrough(db(), QDate(2025, 5, 31));
        QString number = flag == 2 ? kNumber : Posting::kAutoNo;
        const QString answer = flag == 2
                                   ? transfer(number, 2, date, 99, QStringLiteral("TR0070000"),
                                              QStringLiteral("TR0070001"))
                                   : transfer(number, 1, date, 99);
        QCOMPARE(answer, refused ? bank::kClosed : QString());
        // postFirst() stores 250, so an entry of 99 can come only from the save under test: none
        // when it was refused, one when it passed.
        const int stored99 = m_tdb->count(QStringLiteral("gljournal"),
                                          QStringLiteral("postingamount = ?"), {bank::money(99)});
        QCOMPARE(stored99, refused ? 0 : 1);
        // A refused posting must not use up a number: the next one stays 7, and moves to 8 after a
        // stored transfer.
        if (flag == 1)
            QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_transfer")),
                     refused ? QStringLiteral("7") : QStringLiteral("8"));
    }

    // A bank account's opening balance is a journal entry of another kind: under its number a
    // change or void of a transfer finds nothing and leaves it as it is.
    void otherKindOfEntry_data() {
        QTest::addColumn<bool>("voiding");
        QTest::newRow("change") << false;
        QTest::newRow("void") << true;
    }
    void otherKindOfEntry() {
        QFETCH(bool, voiding);
        const QString number = QStringLiteral("BB000001");
        exec(QStringLiteral("INSERT INTO gljournal (entryno, type, postingdate, postingamount) "
                            "VALUES (?, 'BANKBEGBAL', ?, ?)"),
             {number, bank::kDate, bank::money(500)});
        // The keys become BK10001 and BK10002, the account followed by a counter.
        for (const char* line : {"0001", "0002"})
            exec(QStringLiteral("INSERT INTO gljournaldetail (autonum, entryno, glacct, debit, "
                                "type) VALUES (?, ?, ?, ?, 'BANKBEGBAL')"),
                 {kFrom + QString::fromLatin1(line), number, kFrom, bank::money(500)});
        // Comparing all rows of the three tables before and after shows a changed column, a
        // missing line or a stray copy in the void table alike.
        const QStringList before =
            stored::allRows(db(), {"gljournal", "gljournaldetail", "gljournaldetailvoid"});
        QString edit = number;
        QCOMPARE(voiding ? m_server->Update_TransferVoid(number, kMemo, QStringLiteral("ANN"))
                         : transfer(edit, 2, bank::kDate, 75),
                 Posting::kNotFoundUpdate);
        QCOMPARE(stored::allRows(db(), {"gljournal", "gljournaldetail", "gljournaldetailvoid"}),
                 before);
    }

    void voidTransfer() {
        postFirst();
        QVERIFY(lock(kNumber).isEmpty());
        // The void date and time are taken from this clock, while the archived lines keep the
        // transfer's own posting date.
        Clock::setForTesting(QDateTime(QDate(2025, 6, 20), QTime(15, 45)));
        QCOMPARE(m_server->Update_TransferVoid(kNumber, QStringLiteral("Wrong bank"),
                                               QStringLiteral("BOB")),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("gljournal")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("gljournaldetail")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        // The void moves both lines here with their keys and amounts unchanged. The memo given
        // with the void replaces their comment, and BOB, who voided it, becomes their user
        // although ANN took the lock.
        Recordset a = lines(QStringLiteral("gljournaldetailvoid"));
        QCOMPARE(a.recordCount(), 2);
        QCOMPARE(a.text(u"autonum"), QStringLiteral("TR0070000"));
        QCOMPARE(a.text(u"glacct"), kFrom);
        QCOMPARE(a.money(u"credit"), Money::fromCents(25000));
        QCOMPARE(a.text(u"postingcomment"), QStringLiteral("Wrong bank"));
        QCOMPARE(a.date(u"postingdate"), bank::kDate);
        QCOMPARE(a.date(u"voiddate"), QDate(2025, 6, 20));
        QCOMPARE(a.time(u"voidtime"), QTime(15, 45));
        QCOMPARE(a.text(u"userid"), QStringLiteral("BOB"));
        a.moveNext();
        QCOMPARE(a.text(u"autonum"), QStringLiteral("TR0070001"));
        QCOMPARE(a.money(u"debit"), Money::fromCents(25000));
    }

    void refusals_data() {
        // refusals() reads the action by its words: the start chooses void or change, the end
        // chooses what is prepared first. A new row has to keep to this form.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        const QString notFound = Posting::kNotFoundUpdate;
        QTest::newRow("change of an unknown number") << "change unknown" << notFound;
        QTest::newRow("void of an unknown number") << "void unknown" << notFound;
        QTest::newRow("change of an unknown line") << "change line" << notFound;
        QTest::newRow("void in the closed period") << "void closed" << bank::kClosed;
        QTest::newRow("change of a cleared transfer")
            << "change cleared"
            << "This transaction has been reconciled already! Bank Rec. REF # : REC9 , This "
               "transaction cannot be edited!";
        QTest::newRow("void of a cleared transfer")
            << "void cleared"
            << "There's a transaction associated with this Transfer No. Transaction # : REC9 , "
               "This transfer cannot be voided!";
    }

    // A refused change or void leaves the transfer, its lines and the edit lock as they were.
    void refusals() {
        QFETCH(QString, action);
        QFETCH(QString, answer);
        postFirst();
        QVERIFY(lock(kNumber).isEmpty());
        // One cleared line, here the BK2 one, is enough to block the whole transfer.
        if (action.endsWith(QLatin1String("cleared")))
            db().execute(
                QStringLiteral("UPDATE gljournaldetail SET bposted = 1, btransnum = "
                               "'REC9' WHERE autonum = 'TR0070001'"));
        if (action.endsWith(QLatin1String("closed")))
            bank::closeThrough(db(), bank::kDate);
        // TR999 is not stored. The lock and the checks below stay on TR007 in either case.
        QString number =
            action.endsWith(QLatin1String("unknown")) ? QStringLiteral("TR999") : kNumber;
        // The "change line" action sends the key TR0070009, which TR007 does not hold, together
        // with one good key; a single unknown key must stop the whole change.
        QString got;
        if (action.startsWith(QLatin1String("void")))
            got = m_server->Update_TransferVoid(number, QStringLiteral("memo"),
                                                QStringLiteral("BOB"));
        else
            got = transfer(number, 2, bank::kDate, 400,
                           action == QLatin1String("change line") ? QStringLiteral("TR0070009")
                                                                  : QStringLiteral("TR0070000"),
                           QStringLiteral("TR0070001"));
        QCOMPARE(got, answer);
        QCOMPARE(lines().recordCount(), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("gljournaldetailvoid")), 0);
        // A change sends 400, so 250.00 here shows that the header was not rewritten.
        QCOMPARE(bank::row(db(), QStringLiteral("gljournal"), QStringLiteral("entryno"), kNumber)
                     .money(u"postingamount"),
                 Money::fromCents(25000));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }
};

QTEST_GUILESS_MAIN(TestTransfers)
#include "tst_transfers.moc"
