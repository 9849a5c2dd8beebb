/*
 * Saves batches of opening balances through the server's customer and vendor calls and compares
 * the answers and the stored rows, soinv for customers and poinv for vendors. Most tests run once
 * per ledger, steered by a bool that also picks the table, the flag column and the server call. A
 * batch is built from BegBal values, sent by the save helper, and read back by invoice number.
 * Where a test needs payments, closed periods or other kinds of rows, it writes them straight into
 * the tables first. The last test starts two separate processes on one database to check that
 * their numbers do not collide.
 */
#include <QProcess>
#include <QSet>
#include <QTest>

#include "OpenItemRecords.h"
#include "ServerFixture.h"
#include "StoredRows.h"
#include "server/Posting.h"

using openitems::BegBal;
using openitems::begBal;

namespace {

using stored::kClosed;

}  // namespace

class TestOpeningBalances : public QObject, private ServerFixture {
    Q_OBJECT

    static QString table(bool customer) {
        return customer ? QStringLiteral("soinv") : QStringLiteral("poinv");
    }
    // The column that tells kinds of rows apart within one table. Opening balances carry the value
    // 2; notFound stores rows with 0 and 1, which must not be taken for one.
    static QString flag(bool customer) {
        return customer ? QStringLiteral("arinvflag") : QStringLiteral("apinvflag");
    }
    // Sends one batch and returns the server's answer, which is empty on success. The number
    // variable starts empty and receives the number of the last row, handed on through unique when
    // the caller wants it. lastAutoNo is the counter the caller believes to be the latest, and
    // dbFlag 2 also releases a lock, as the locks test shows.
    QString save(bool customer, const QList<BegBal>& rows, int lastAutoNo = 0, int dbFlag = 1,
                 QString* unique = nullptr) {
        QString number;
        const Recordset rs = openitems::begBalRows(rows);
        const QString answer = customer
                                   ? m_server->Update_CustomerBegBal(number, dbFlag, rs, lastAutoNo)
                                   : m_server->Update_VendorBegBal(number, dbFlag, rs, lastAutoNo);
        if (unique)
            *unique = number;
        return answer;
    }
    // Returns an empty recordset, with eof true, when no row has that number; the tests use this
    // to check that a row was not stored or has gone.
    Recordset row(bool customer, const QString& invno) {
        return db().query(
            QStringLiteral("SELECT * FROM ") + table(customer) + QStringLiteral(" WHERE invno = ?"),
            {invno});
    }
    // A stored opening balance OB1: total 100, balance 70, paid before the opening amtpaid.
    void storeOpening(bool customer, double amtpaid) {
        QCOMPARE(save(customer, {begBal(QStringLiteral("OB1"), 100, 100)}), QString());
        // Lowering the balance directly stands for 30 having left it. For a customer, what was
        // applied since the opening is total less amtpaid less balance: with amtpaid 0 that is 100
        // - 0 - 70 = 30, with amtpaid 30 it is 100 - 30 - 70 = 0. The vendor row has no such
        // split, so there the 30 counts as applied.
        db().execute(QStringLiteral("UPDATE ") + table(customer) +
                     QStringLiteral(" SET balance = 70 WHERE invno = 'OB1'"));
        if (customer)
            db().execute(QStringLiteral("UPDATE soinv SET amtpaid = ? WHERE invno = 'OB1'"),
                         {amtpaid});
    }
    // Shared by the tests that need nothing but the ledger as data, each of which then runs twice.
    static void ledgerColumn() {
        QTest::addColumn<bool>("customer");
        QTest::newRow("customer") << true;
        QTest::newRow("vendor") << false;
    }

private slots:
    void init() { openDatabaseAndServer(); }

    void cleanup() { closeAll(); }

    void numbering_data() {
        // The lists sent, numbers and stamps run in parallel, one entry for each row of the batch;
        // last is the counter passed by the caller.
        QTest::addColumn<bool>("customer");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<int>>("stamps");
        const QString a = Posting::kAutoNo;
        for (bool c : {true, false}) {
            const QByteArray n = c ? "customer " : "vendor ";
            QTest::newRow(n + "from 0")
                << c << 0 << QStringList{a, a} << QStringList{"BB-0000001", "BB-0000002"}
                << QList<int>{1, 2};
            // A typed number does not advance the counter but is stamped with its current value:
            // from 5 the first row gets 6, T1 is stamped 6 as well, and the next drawn number is
            // 7.
            QTest::newRow(n + "auto, typed, auto")
                << c << 5 << QStringList{a, "T1", a}
                << QStringList{"BB-0000006", "T1", "BB-0000007"} << QList<int>{6, 6, 7};
            QTest::newRow(n + "typed first")
                << c << 0 << QStringList{"T1"} << QStringList{"T1"} << QList<int>{0};
            // The marker for a drawn number is matched with its letter case, so this text is
            // stored as an ordinary typed number.
            QTest::newRow(n + "other letter case")
                << c << 0 << QStringList{"auto no."} << QStringList{"auto no."} << QList<int>{0};
            // Seven is the least number of digits, not the most: 9999999 + 1 is written out in
            // full with eight.
            QTest::newRow(n + "eight digits") << c << 9999999 << QStringList{a}
                                              << QStringList{"BB-10000000"} << QList<int>{10000000};
        }
    }
    void numbering() {
        QFETCH(bool, customer);
        QFETCH(int, last);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, numbers);
        QFETCH(QList<int>, stamps);
        QList<BegBal> rows;
        for (const QString& s : sent)
            rows << begBal(s, 100, 100);
        QString unique;
        QCOMPARE(save(customer, rows, last, 1, &unique), QString());
        // The number handed back is that of the last row in the batch, whether it was drawn or
        // typed.
        QCOMPARE(unique, numbers.last());
        QCOMPARE(m_tdb->count(table(customer)), numbers.size());
        for (int i = 0; i < numbers.size(); ++i) {
            const Recordset r = row(customer, numbers[i]);
            QVERIFY2(!r.eof(), qPrintable(numbers[i]));
            QCOMPARE(r.toInt(u"versionstamp"), stamps[i]);
            QCOMPARE(r.toInt(flag(customer)), 2);
            QCOMPARE(r.text(u"type"), QStringLiteral("INV"));
        }
    }

    // The counter continues after the highest stamp stored when the caller's is behind, and the
    // two ledgers count apart.
    void counterFollowsStoredStamps() {
        // An empty BegBal stands for a row with a drawn number. Starting from 8, the three rows
        // take 9, 10 and 11. The next caller passes 3, which is behind the stored 11, and so gets
        // 12. The vendor ledger has no rows yet and begins at 1.
        QCOMPARE(save(true, {{}, {}, {}}, 8), QString());
        QString unique;
        QCOMPARE(save(true, {{}}, 3, 1, &unique), QString());
        QCOMPARE(unique, QStringLiteral("BB-0000012"));
        QCOMPARE(save(false, {{}}, 0, 1, &unique), QString());
        QCOMPARE(unique, QStringLiteral("BB-0000001"));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void newRow_data() { ledgerColumn(); }
    void newRow() {
        QFETCH(bool, customer);
        // 150 is the invoice amount and 100 is what is still open. The customer row keeps the
        // total of 150 and records the difference of 50 as paid. The vendor row takes the open 100
        // as its total and shows the 150 in amount alone.
        QCOMPARE(save(customer, {begBal(QStringLiteral("OB1"), 150, 100)}), QString());
        const Recordset r = row(customer, QStringLiteral("OB1"));
        QCOMPARE(r.money(u"amount"), Money::fromCents(15000));
        QCOMPARE(r.money(u"total"), Money::fromCents(customer ? 15000 : 10000));
        QCOMPARE(r.money(u"balance"), Money::fromCents(10000));
        if (customer) {
            QCOMPARE(r.money(u"amtpaid"), Money::fromCents(5000));
            QCOMPARE(r.text(u"housefactor"), QStringLiteral("H"));
        }
        QCOMPARE(r.toInt(u"payflag"), 0);
        QCOMPARE(r.text(u"memo"), QStringLiteral("Beginning Balance Invoice"));
        // The leading blank is part of the stored value and of the compare.
        QCOMPARE(r.text(u"sadressname"), QStringLiteral(" None"));
        QCOMPARE(r.text(u"badressname"), QStringLiteral("Harbor Supply"));
        QCOMPARE(r.text(u"terms"), QStringLiteral("N30"));
        QCOMPARE(r.date(u"invdate"), QDate(2025, 6, 10));
        QCOMPARE(r.date(u"orddate"), QDate(2025, 6, 10));
        QCOMPARE(r.date(u"dcdate"), QDate(2025, 6, 10));
        // The due date lies 30 days after the invoice date, from June 10 to July 10.
        QCOMPARE(r.date(u"duedate"), QDate(2025, 7, 10));
        QCOMPARE(r.text(u"dcamtentered"), QStringLiteral("N"));
        QCOMPARE(r.text(u"userid"), QStringLiteral("ANN"));

        // A row with nothing open is stored settled, not skipped.
        QCOMPARE(save(customer, {begBal(QStringLiteral("OB2"), 0, 0)}), QString());
        // In payflag 0 marks a row that is still open and 3 a settled one.
        QCOMPARE(row(customer, QStringLiteral("OB2")).toInt(u"payflag"), 3);
    }

    // A changed row is rewritten with what has been applied since the opening taken off.
    void changedRow_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<double>("amtpaid");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<qint64>("storedBalance");  // cents
        QTest::addColumn<int>("payflag");
        for (bool c : {true, false}) {
            const QByteArray n = c ? "customer " : "vendor ";
            // With 30 applied since the opening, a new amount of 120 leaves 120 - 30 = 90, still
            // open. A new amount of 30 leaves exactly 0, and the row becomes settled instead of
            // being refused or removed.
            QTest::newRow(n + "120") << c << 0.0 << 120.0 << 120.0 << true << 9000LL << 0;
            QTest::newRow(n + "30") << c << 0.0 << 30.0 << 30.0 << true << 0LL << 3;
        }
        // Paid before the opening, nothing applied since: the row goes.
        QTest::newRow("customer zero, nothing applied")
            << true << 30.0 << 0.0 << 0.0 << false << 0LL << 0;
        // An amount below one cent is not treated as zero: the row is kept, its balance is not
        // rounded away, and it stays open. The storedBalance value of this row is not used,
        // because the test checks its balance separately.
        QTest::newRow("customer 0.004") << true << 30.0 << 0.004 << 0.004 << true << 0LL << 0;
    }
    void changedRow() {
        QFETCH(bool, customer);
        QFETCH(double, amtpaid);
        QFETCH(double, total);
        QFETCH(double, balance);
        QFETCH(bool, kept);
        QFETCH(qint64, storedBalance);
        QFETCH(int, payflag);
        storeOpening(customer, amtpaid);
        // The fourth argument is the stamp OB1 was stored with, and it makes this a change of the
        // stored row; the calls without it add a row.
        QCOMPARE(
            save(customer, {begBal(QStringLiteral("OB1"), total, balance, QStringLiteral("0"))}),
            QString());
        const Recordset r = row(customer, QStringLiteral("OB1"));
        QCOMPARE(!r.eof(), kept);
        if (!kept)
            return;
        // Comparing doubles for equality works here because the same literal comes through the
        // data table without arithmetic. Money holds ten-thousandths, so 0.004 is 40 raw units.
        if (balance == 0.004) {
            QCOMPARE(r.money(u"balance"), Money::fromRaw(40));  // stored as computed
        } else {
            QCOMPARE(r.money(u"balance"), Money::fromCents(storedBalance));
            QCOMPARE(r.money(u"total"), Money::fromDouble(total));
        }
        QCOMPARE(r.money(u"amount"), Money::fromDouble(total));
        QCOMPARE(r.toInt(u"payflag"), payflag);
        QCOMPARE(r.toInt(u"versionstamp"), 0);  // the stamp stays
        // The changed row was sent with balance equal to total, so nothing counts as paid before
        // the opening.
        if (customer && amtpaid == 0)
            QCOMPARE(r.money(u"amtpaid"), Money());
    }

    // A row changed to less than has been applied to it since the opening would be left with a
    // balance below 0 (or, typed above its total, beyond it): refused, the row as it stood.
    void changedRowBeyondItsBoundsRefused_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("answer");
        for (bool c : {true, false}) {
            const QString doc =
                c ? QStringLiteral("Customer Beg Balance : Invoice No : OB1")
                  : QStringLiteral("Vendor Beg Balance : P/O Invoice Register No : OB1");
            const QByteArray n = c ? "customer " : "vendor ";
            // The refused balance is the new open amount less the 30 applied since: 0 - 30 = -30
            // here, and 20 - 30 = -10 in the next row. The upper bound in the message is the new
            // total.
            QTest::newRow(n + "zero, applied")
                << c << 0.0 << 0.0
                << doc + QStringLiteral(
                             " would be left with a balance of -30.00, outside 0.00 "
                             "to 0.00! Update canceled !");
            QTest::newRow(n + "20, applied")
                << c << 20.0 << 20.0
                << doc + QStringLiteral(
                             " would be left with a balance of -10.00, outside 0.00 "
                             "to 20.00! Update canceled !");
        }
        // The other bound: 150 - 30 = 120 lies above the total of 100. There is no vendor
        // counterpart, since a vendor row takes its total from the open amount.
        QTest::newRow("customer open above its total")
            << true << 100.0 << 150.0
            << QStringLiteral(
                   "Customer Beg Balance : Invoice No : OB1 would be left with a "
                   "balance of 120.00, outside 0.00 to 100.00! Update canceled !");
    }
    void changedRowBeyondItsBoundsRefused() {
        QFETCH(bool, customer);
        QFETCH(double, total);
        QFETCH(double, balance);
        QFETCH(QString, answer);
        storeOpening(customer, 0);
        // Both ledgers are captured whole, so a change to any row of either, not just to OB1,
        // would show after the refusal.
        const QStringList before = stored::allRows(db(), {"soinv", "poinv"});
        QCOMPARE(
            save(customer, {begBal(QStringLiteral("OB1"), total, balance, QStringLiteral("0"))}),
            answer);
        QCOMPARE(stored::allRows(db(), {"soinv", "poinv"}), before);
    }

    // A new customer opening balance typed above its total is refused; nothing is stored.
    void newRowAboveItsTotalRefused() {
        // Nothing has been applied to a new row, so its balance would be the full 150 against a
        // total of 100.
        QCOMPARE(save(true, {begBal(QStringLiteral("OB9"), 100, 150)}),
                 QStringLiteral("Customer Beg Balance : Invoice No : OB9 would be left with a "
                                "balance of 150.00, outside 0.00 to 100.00! Update canceled !"));
        QVERIFY(row(true, QStringLiteral("OB9")).eof());
    }

    // The vendor row with nothing applied since the opening goes when sent with zeros.
    void vendorRowDeleted() {
        QCOMPARE(save(false, {begBal(QStringLiteral("OB1"), 100, 100)}), QString());
        // The balance still equals the total, so nothing has been applied, and the zeros remove
        // the row. zeroRowNamedByALine sends the same change with a payment line present and
        // expects the opposite.
        QCOMPARE(save(false, {begBal(QStringLiteral("OB1"), 0, 0, QStringLiteral("0"))}),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("poinv")), 0);
    }

    // A row sent with zeros is not deleted while a live line still names it, though the line
    // moved nothing of its balance.
    void zeroRowNamedByALine_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("transnum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("held");  // what the line holds in cm
        QTest::newRow("customer: a post-dated check holds part of it")
            << true << QStringLiteral("D0001") << QStringLiteral("PDC") << 30.0 << 30.0;
        QTest::newRow("customer: a payment line of 0")
            << true << QStringLiteral("501") << QStringLiteral("PAY") << 0.0 << 0.0;
        QTest::newRow("vendor: a payment line of 0")
            << false << QStringLiteral("K0041") << QStringLiteral("PAY") << 0.0 << 0.0;
    }
    void zeroRowNamedByALine() {
        QFETCH(bool, customer);
        QFETCH(QString, transnum);
        QFETCH(QString, type);
        QFETCH(double, amount);
        QFETCH(double, held);
        QCOMPARE(save(customer, {begBal(QStringLiteral("OB1"), 100, 100)}), QString());
        // The held amount and the line are written directly, and the balance is left at 100. By
        // the amounts alone nothing has been applied and the row could go, so the refusal has to
        // come from the line that names OB1.
        db().execute(QStringLiteral("UPDATE ") + table(customer) +
                         QStringLiteral(" SET cm = ? WHERE invno = 'OB1'"),
                     {stored::money(held)});
        db().execute(QStringLiteral("INSERT INTO ") +
                         (customer ? QStringLiteral("arpay") : QStringLiteral("appay")) +
                         QStringLiteral(" (transnum, transnumseq, type, invno, amount, dc) "
                                        "VALUES (?, ?, ?, 'OB1', ?, 0)"),
                     {transnum, transnum + QStringLiteral("00001"), type, stored::money(amount)});
        // The answer names the transaction number and type of the line found, which is why both
        // are part of the test data.
        QCOMPARE(save(customer, {begBal(QStringLiteral("OB1"), 0, 0, QStringLiteral("0"))}),
                 QStringLiteral("There's a transaction associated with this Beginning Balance "
                                "Invoice. Transaction # : ") +
                     transnum + QStringLiteral(" , Transaction Type : ") + type +
                     QStringLiteral(". This Beginning Balance Invoice cannot be voided!"));
        const Recordset r = row(customer, QStringLiteral("OB1"));
        QVERIFY(!r.eof());
        QCOMPARE(r.money(u"total"), Money::fromCents(10000));
        QCOMPARE(r.money(u"balance"), Money::fromCents(10000));
    }

    // A row dated in the closed period rolls the whole batch back.
    void closedPeriod_data() { ledgerColumn(); }
    void closedPeriod() {
        QFETCH(bool, customer);
        QCOMPARE(save(customer, {begBal(QStringLiteral("OB1"), 100, 100)}), QString());
        // The old rows are removed first, so the date inserted next is the one closing date in the
        // table. OB1 was saved before this, while its date of June 10 was still accepted.
        db().execute(QStringLiteral("DELETE FROM glinfo"));
        db().execute(QStringLiteral("INSERT INTO glinfo (closeddate) VALUES (?)"),
                     {QDate(2025, 6, 30)});
        BegBal late;
        late.invdate = QStringLiteral("07/15/2025");
        BegBal early;
        early.invdate = QStringLiteral("06/15/2025");
        // The acceptable July row comes first and the refused June row second. A count still at 1
        // afterwards, for OB1, shows that the first was undone with the second.
        QCOMPARE(save(customer, {late, early}), kClosed);
        QCOMPARE(m_tdb->count(table(customer)), 1);
        // Nor is a stored row moved out of it.
        QCOMPARE(save(customer, {begBal(QStringLiteral("OB1"), 100, 100, QStringLiteral("0"),
                                        QStringLiteral("07/15/2025"))}),
                 kClosed);
        QCOMPARE(row(customer, QStringLiteral("OB1")).date(u"invdate"), QDate(2025, 6, 10));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    // Only an opening balance is changed: another row of that number is not found.
    void notFound_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<int>("flagValue");
        // A flagValue of 0 or 1 stores a row X1 of another kind, and -1 stores none. Both
        // situations must get the same answer.
        QTest::newRow("sales invoice") << true << 0;
        QTest::newRow("ar invoice") << true << 1;
        QTest::newRow("receipt") << false << 0;
        QTest::newRow("ap invoice") << false << 1;
        QTest::newRow("customer, missing") << true << -1;
        QTest::newRow("vendor, missing") << false << -1;
    }
    void notFound() {
        QFETCH(bool, customer);
        QFETCH(int, flagValue);
        if (flagValue >= 0)
            db().execute(QStringLiteral("INSERT INTO ") + table(customer) +
                             QStringLiteral(" (invno, type, ") + flag(customer) +
                             QStringLiteral(", total, balance) VALUES ('X1', 'INV', ?, 40, 40)"),
                         {flagValue});
        // The first row of the batch is a valid new one, and the stamp 3 marks X1 as a change. As
        // X1 is refused, the new row must go too, so the count stays at what was there before.
        QCOMPARE(save(customer, {{}, begBal(QStringLiteral("X1"), 5, 5, QStringLiteral("3"))}),
                 QStringLiteral(
                     "Error : Beginning Balance Invoice No. : X1 not found ! Update canceled !"));
        QCOMPARE(m_tdb->count(table(customer)), flagValue >= 0 ? 1 : 0);
        if (flagValue >= 0)
            QCOMPARE(row(customer, QStringLiteral("X1")).money(u"total"), Money::fromCents(4000));
    }

    // argdbFlag 2 releases the lock of the last number written; 1 leaves the locks alone.
    void locks_data() { ledgerColumn(); }
    void locks() {
        QFETCH(bool, customer);
        const QString t = table(customer);
        // The lock is set on the number that the first save is going to draw: counter 9 gives
        // BB-0000010.
        QCOMPARE(m_server->Sets_Lock(t, QStringLiteral("Key"), QStringLiteral("Form"),
                                     QStringLiteral("BB-0000010"), 1, QStringLiteral("PC1"),
                                     QStringLiteral("ANN")),
                 QString());
        QCOMPARE(save(customer, {{}}, 9, 1), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
        // The caller passes 9 again, but stamp 10 is stored by now, so this save draws BB-0000011.
        // Flag 2 releases a lock under that number and must not touch the one on BB-0000010.
        QCOMPARE(save(customer, {{}}, 9, 2), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);  // BB-0000011 had no lock
        QCOMPARE(m_tdb->count(t), 2);
        // Changing BB-0000010 under its stamp 10 makes it the last number written, and now flag 2
        // removes its lock.
        QCOMPARE(save(customer, {begBal(QStringLiteral("BB-0000010"), 7, 7, QStringLiteral("10"))},
                      11, 2),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void badDate() {
        BegBal b;
        // There is neither a month 13 nor a day 45. The valid row ahead of it must not remain, so
        // the table is expected to be empty.
        b.invdate = QStringLiteral("13/45/2025");
        const QString answer = save(true, {{}, b});
        QVERIFY2(answer.startsWith(QLatin1String("Error :13 ")), qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("soinv")), 0);
    }

    void counterOverflow() {
        // The largest value of a signed 32-bit integer leaves no next number. An error is expected
        // and no stored row, rather than a number formed from a wrapped counter.
        const QString answer = save(false, {{}}, 2147483647);
        QVERIFY2(answer.startsWith(QLatin1String("Error :")), qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("poinv")), 0);
    }

    void emptyBatch() {
        // A batch without rows is answered with an error, not with the empty answer that means
        // success.
        const QString answer = save(true, {});
        QVERIFY2(answer.startsWith(QLatin1String("Error :3021 ")), qPrintable(answer));
    }

    // Two workstations saving system-numbered rows at once, each passing counter 0, never form
    // the same number.
    void twoWorkstations_data() { ledgerColumn(); }
    void twoWorkstations() {
        QFETCH(bool, customer);
        QProcess a, b;
        // Both processes get the same data source and ledger and the same 40, the number of rows
        // each is to save.
        const QStringList args{QStringLiteral("begbal"), m_tdb->dataSource(),
                               customer ? QStringLiteral("customer") : QStringLiteral("vendor"),
                               QStringLiteral("40")};
        // Both are started before either is waited for, so that their saves can overlap. Each wait
        // allows up to two minutes, and the exit codes are checked before the output is trusted to
        // be complete.
        a.start(QStringLiteral(WORKSTATION_PATH), args);
        b.start(QStringLiteral(WORKSTATION_PATH), args);
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        // The set drops repeats while saved counts each printed number, so 80 in both means that
        // no number was given out twice.
        QSet<QString> numbers;
        int saved = 0;
        for (QProcess* p : {&a, &b}) {
            for (const QString& n : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
                // Splitting at line ends yields an empty piece after the last line, which is not a
                // number.
                if (n.isEmpty())
                    continue;
                QVERIFY2(n.startsWith(QLatin1String("BB-")), qPrintable(n));
                numbers.insert(n);
                ++saved;
            }
        }
        QCOMPARE(saved, 80);
        QCOMPARE(numbers.size(), 80);
        // The rows stored must match the numbers reported. Finding BB-0000080 among 80 different
        // numbers fits a counter that started at 1 and skipped none.
        QCOMPARE(m_tdb->count(table(customer)), 80);
        QVERIFY(numbers.contains(QStringLiteral("BB-0000080")));
    }
};

// The tests need an application object but no windows, so the main function is the one built on
// QCoreApplication.
QTEST_GUILESS_MAIN(TestOpeningBalances)
#include "tst_openingbalances.moc"
