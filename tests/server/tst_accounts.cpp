/*
 * Posts general ledger accounts and the default banks per pay sub type through the server, then
 * reads the tables back to check what was stored, changed or refused. The account tests follow an
 * opening balance into its two-line journal entry, first when the account is added and then when
 * it is changed. They rely on init() fixing the number sources before each test function and data
 * row, which makes the first account and first entry numbers known constants. The defaults tests
 * run one sequence of saves against two tables, each step starting from what the one before left.
 */
#include <QTest>

#include "BankRecords.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using bank::Account;

namespace {
// The first number init() lets no_begbal give out: prefix BB and next number 1 padded to 6 digits.
const QString kEntry = QStringLiteral("BB000001");
const QString kAccount = QStringLiteral("GL00001");
// The order matters: defaults() expects the shipped rows to be numbered by position here, CHECK 1
// through OTHER 7.
const QStringList kSubTypes = {"CHECK", "CASH", "VISA", "MASTER", "AMEX", "DISCOVER", "OTHER"};
}  // namespace

// QObject stays the first base, as moc requires. The helpers stand above the private slots section
// because QtTest would run a slot without parameters as a test.
class TestAccounts : public QObject, private ServerFixture {
    Q_OBJECT

    QString save(QString& number, int flag, const Account& a) {
        // Flag 1 adds an account and 2 changes one. number goes in by reference: an add started
        // with Posting::kAutoNo comes back holding the number drawn. An empty answer means the
        // posting was accepted.
        return m_server->Update_Glaccount(number, flag, bank::account(a));
    }

    // A new bank account GL00001 with the given opening balance.
    void addBank(double balance) {
        // A failing QCOMPARE here returns from this helper only, so the calling test records the
        // failure but carries on with its next line.
        QString number = Posting::kAutoNo;
        Account a;
        a.begBal = balance;
        QCOMPARE(save(number, 1, a), QString());
        QCOMPARE(number, kAccount);
    }

    // Sorting by autonum puts the bank line (key ending 0001) before the equity line (0002), an
    // order the tests count on when they step with moveNext().
    Recordset entryLines() {
        return db().query(
            QStringLiteral("SELECT * FROM gljournaldetail WHERE entryno = ? ORDER BY autonum"),
            {kEntry});
    }

    // The table name picks the posting, so one set of cases can drive both; a name other than
    // bankdepositdefault goes to the vendor payment defaults.
    QString saveDefaults(const QString& table, const Recordset& rows) {
        return table == QLatin1String("bankdepositdefault")
                   ? m_server->Update_BankDepositDefault(rows)
                   : m_server->Update_apCheckDefault(rows);
    }

    QList<bank::Default> sevenDefaults(const QString& bank) {
        QList<bank::Default> rows;
        // Sequence numbers run backwards, CHECK 7 down to OTHER 1, the reverse of the shipped
        // order, so the stored numbers show that the save replaced them.
        for (int i = 0; i < kSubTypes.size(); ++i)
            rows.append({bank, bank + QStringLiteral(" Bank"), kSubTypes[i], 7 - i});
        return rows;
    }

    // Gives one string per row, such as CASH=BK1/BK1 Bank/6, so that a whole table compares as a
    // list.
    QStringList storedDefaults(const QString& table) {
        QStringList rows;
        for (Recordset r = db().query(QStringLiteral("SELECT * FROM ") + table +
                                      QStringLiteral(" ORDER BY paysubtype"));
             !r.eof(); r.moveNext())
            rows << r.text(u"paysubtype") + u'=' + r.text(u"uid") + u'/' + r.text(u"uname") + u'/' +
                        QString::number(r.toInt(u"sequenceno"));
        return rows;
    }

private slots:
    void init() {
        // The number sources are set between opening the database and starting the server, before
        // any posting can draw from them.
        openDatabase();
        bank::setNumbering(db(), QStringLiteral("no_glacct"), QStringLiteral("GL"), 5, 1);
        bank::setNumbering(db(), QStringLiteral("no_begbal"), QStringLiteral("BB"), 6, 1);
        startServer();
    }

    // QtTest runs this after a failed test too, so neither the database nor a changed clock
    // reaches the next one.
    void cleanup() { closeAll(); }

    void newBankWithOpeningBalance() {
        addBank(500);
        const Recordset acct =
            bank::row(db(), QStringLiteral("glacct"), QStringLiteral("uid"), kAccount);
        QCOMPARE(acct.text(u"uname"), QStringLiteral("First Bank"));
        QCOMPARE(acct.text(u"accttype"), QStringLiteral("Bank"));
        QCOMPARE(acct.text(u"nextno"), QStringLiteral("000100"));
        QCOMPARE(acct.text(u"nextdepositno"), QStringLiteral("001"));
        QCOMPARE(acct.toInt(u"breakid"), 2);
        QCOMPARE(acct.money(u"begBal"), Money::fromCents(50000));
        QCOMPARE(acct.date(u"postingdate"), bank::kDate);

        const Recordset entry =
            bank::row(db(), QStringLiteral("gljournal"), QStringLiteral("entryno"), kEntry);
        QCOMPARE(entry.money(u"postingamount"), Money::fromCents(50000));
        QCOMPARE(entry.text(u"type"), QStringLiteral("BANKBEGBAL"));
        QCOMPARE(entry.text(u"postingcomment"), QStringLiteral("Bank Opening Balance"));
        QCOMPARE(entry.text(u"userid"), QStringLiteral("ANN"));
        Recordset l = entryLines();
        // A balance of 500 is a double entry: the bank account is debited 500 and BEGEQUITY
        // credited 500, with the opposite side of each line left at zero.
        QCOMPARE(l.recordCount(), 2);
        // A line key is the account number followed by a four-digit position, here GL000010001.
        QCOMPARE(l.text(u"autonum"), kAccount + QStringLiteral("0001"));
        QCOMPARE(l.text(u"glacct"), kAccount);
        QCOMPARE(l.text(u"description"), QStringLiteral("First Bank"));
        QCOMPARE(l.money(u"debit"), Money::fromCents(50000));
        QCOMPARE(l.money(u"credit"), Money());
        QCOMPARE(l.toInt(u"bposted"), 0);
        l.moveNext();
        QCOMPARE(l.text(u"autonum"), kAccount + QStringLiteral("0002"));
        QCOMPARE(l.text(u"glacct"), QStringLiteral("BEGEQUITY"));
        QCOMPARE(l.text(u"description"), QStringLiteral("Bank Opening Balance"));
        QCOMPARE(l.money(u"credit"), Money::fromCents(50000));
        QCOMPARE(l.money(u"debit"), Money());
        // The next number is 2, so the whole posting drew a single entry number.
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_begbal")), QStringLiteral("2"));
    }

    // An invalid QVariant in changed means that the account is only added. amount is the size of
    // the balance without its sign, while the sign picks the side: -200 posts 200 as a bank
    // credit, 125.25 as a bank debit. A change to 0 keeps the entry with all its amounts at zero.
    void openingBalance_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("bankDebit");
        QTest::addColumn<double>("bankCredit");
        QTest::newRow("new below 0") << -200.0 << QVariant() << 200.0 << 0.0 << 200.0;
        QTest::newRow("500 to -200") << 500.0 << QVariant(-200.0) << 200.0 << 0.0 << 200.0;
        QTest::newRow("500 to 0") << 500.0 << QVariant(0.0) << 0.0 << 0.0 << 0.0;
        QTest::newRow("500 to 125.25") << 500.0 << QVariant(125.25) << 125.25 << 125.25 << 0.0;
    }

    // The entry is rewritten in place: same number, same line keys, the sides of the new balance.
    void openingBalance() {
        QFETCH(double, first);
        QFETCH(QVariant, changed);
        QFETCH(double, amount);
        QFETCH(double, bankDebit);
        QFETCH(double, bankCredit);
        addBank(first);
        if (changed.isValid()) {
            // Marks the lines as posted so that the bposted check further down proves something:
            // the change has to set the flag back to 0.
            db().execute(QStringLiteral("UPDATE gljournaldetail SET bposted = 1"));
            QString number = kAccount;
            Account a;
            a.begBal = changed.toDouble();
            // Names the existing entry to the posting; the tests leave this empty for an account
            // that has none yet.
            a.sourcetransnum = kEntry;
            QCOMPARE(save(number, 2, a), QString());
        }
        // Still one entry after a change, so the old one was not joined by a second.
        QCOMPARE(m_tdb->count(QStringLiteral("gljournal")), 1);
        QCOMPARE(bank::row(db(), QStringLiteral("gljournal"), QStringLiteral("entryno"), kEntry)
                     .money(u"postingamount"),
                 Money::fromDouble(amount));
        Recordset l = entryLines();
        QCOMPARE(l.recordCount(), 2);
        QCOMPARE(l.text(u"autonum"), kAccount + QStringLiteral("0001"));
        QCOMPARE(l.text(u"glacct"), kAccount);
        QCOMPARE(l.money(u"debit"), Money::fromDouble(bankDebit));
        QCOMPARE(l.money(u"credit"), Money::fromDouble(bankCredit));
        QCOMPARE(l.toInt(u"bposted"), 0);
        l.moveNext();
        QCOMPARE(l.text(u"glacct"), QStringLiteral("BEGEQUITY"));
        // The equity line mirrors the bank line, so the expected debit and credit swap places and
        // the entry stays in balance.
        QCOMPARE(l.money(u"debit"), Money::fromDouble(bankCredit));
        QCOMPARE(l.money(u"credit"), Money::fromDouble(bankDebit));
    }

    // entries is the number of journal entries after the change, not after the add. The last two
    // rows differ only in the posting date: a balance going from 0 to 80 gets its entry with a
    // date and none without one.
    void entryWrittenOrNot_data() {
        QTest::addColumn<QString>("accttype");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("withEntry");
        QTest::addColumn<int>("entries");
        QTest::newRow("name only") << "Bank" << 500.0 << 500.0 << true << true << 1;
        QTest::newRow("income account") << "Income" << 0.0 << 0.0 << true << false << 0;
        QTest::newRow("first balance on change") << "Bank" << 0.0 << 80.0 << true << false << 1;
        QTest::newRow("first balance without date") << "Bank" << 0.0 << 80.0 << false << false << 0;
    }

    void entryWrittenOrNot() {
        QFETCH(QString, accttype);
        QFETCH(double, first);
        QFETCH(double, balance);
        QFETCH(bool, dated);
        QFETCH(bool, withEntry);
        QFETCH(int, entries);
        QString number = Posting::kAutoNo;
        Account a;
        a.accttype = accttype;
        a.begBal = first;
        QCOMPARE(save(number, 1, a), QString());
        // Adding an account with a zero balance writes no entry, while one with 500 writes one.
        QCOMPARE(m_tdb->count(QStringLiteral("gljournal")), first != 0.0 ? 1 : 0);
        // Read after the add and before the change, so that only a number drawn by the change can
        // move it.
        const QString before = m_tdb->nextNumber(QStringLiteral("no_begbal"));
        a.uname = QStringLiteral("Renamed");
        a.begBal = balance;
        a.postingdate = dated ? bank::kDate : QDate();
        // Only the case that added the account with a balance has an entry to name.
        a.sourcetransnum = withEntry ? kEntry : QString();
        QCOMPARE(save(number, 2, a), QString());
        QCOMPARE(
            bank::row(db(), QStringLiteral("glacct"), QStringLiteral("uid"), number).text(u"uname"),
            QStringLiteral("Renamed"));
        QCOMPARE(m_tdb->count(QStringLiteral("gljournal")), entries);
        if (withEntry)  // nothing rewritten: the bank line keeps the name it had
            QCOMPARE(entryLines().text(u"description"), QStringLiteral("First Bank"));
        else
            QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_begbal")),
                     entries ? QString::number(before.toInt() + 1) : before);
    }

    // Each case stops the change at a different point: the account is missing, the named entry is
    // missing, or a new entry is needed and its number source is gone.
    void refusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("noSource");
        QTest::addColumn<QString>("answer");
        QTest::newRow("unknown account") << "GL09999"
                                         << "" << false << QString(Posting::kNotFoundUpdate);
        QTest::newRow("unknown entry")
            << kAccount << "BB000777" << false << QString(Posting::kNotFoundUpdate);
        QTest::newRow("entry source not set up")
            << kAccount << "" << true
            << "Error : Number source no_begbal is not set up ! Update canceled !";
    }

    // A refused change leaves the account, its entry and the edit lock as they were.
    void refusals() {
        QFETCH(QString, number);
        QFETCH(QString, entry);
        QFETCH(bool, noSource);
        QFETCH(QString, answer);
        // Added with a zero balance, so no entry exists yet. A change to 75 without an entry named
        // must therefore draw a number from no_begbal, which the last case has removed.
        QString added = Posting::kAutoNo;
        QCOMPARE(save(added, 1, {}), QString());
        // Locks the number about to be saved, which in the first case is GL09999 and not the
        // account just added.
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("glacct"), QStringLiteral("G/L Account No."),
                                     QStringLiteral("G/L Account Maintenance"), number, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        if (noSource)
            db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_begbal'"));
        Account a;
        a.uname = QStringLiteral("Changed");
        a.begBal = 75;
        a.sourcetransnum = entry;
        QCOMPARE(save(number, 2, a), answer);
        const Recordset acct =
            bank::row(db(), QStringLiteral("glacct"), QStringLiteral("uid"), kAccount);
        QCOMPARE(acct.text(u"uname"), QStringLiteral("First Bank"));
        // The balance is still zero, not 75, and the name is the old one: a change that fails at
        // its entry must not leave the account half updated.
        QCOMPARE(acct.money(u"begBal"), Money());
        QCOMPARE(m_tdb->count(QStringLiteral("gljournal")), 0);
        // The lock survives the refusal; only an accepted change gives it up, as
        // changeReleasesTheLock() shows.
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    // Takes the lock under the same workstation and user that startServer() signed in, then
    // expects an accepted change to remove it without a separate unlock call.
    void changeReleasesTheLock() {
        addBank(0);
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("glacct"), QStringLiteral("G/L Account No."),
                                     QStringLiteral("G/L Account Maintenance"), kAccount, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        QString number = kAccount;
        QCOMPARE(save(number, 2, {}), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    // The name serves twice: saveDefaults() chooses the posting by it and storedDefaults() reads
    // that table.
    void defaults_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("deposits") << "bankdepositdefault";
        QTest::newRow("vendor payments") << "apcheckdefault";
    }

    // Both default tables under one table of cases: the shipped rows, a full save, an unknown
    // sub type, an empty save and a sub type sent twice.
    void defaults() {
        QFETCH(QString, table);
        QStringList shipped;
        // A shipped row has neither bank number nor name, only its sequence, as in CHECK=//1.
        for (int i = 0; i < kSubTypes.size(); ++i)
            shipped << kSubTypes[i] + QStringLiteral("=//") + QString::number(i + 1);
        // kSubTypes is not alphabetical, so the expected list is sorted to match the paysubtype
        // order of the query.
        shipped.sort(Qt::CaseInsensitive);
        QCOMPARE(storedDefaults(table), shipped);

        QCOMPARE(saveDefaults(table, bank::defaults(sevenDefaults(QStringLiteral("BK1")))),
                 QString());
        QStringList all;
        for (int i = 0; i < kSubTypes.size(); ++i)
            all << kSubTypes[i] + QStringLiteral("=BK1/BK1 Bank/") + QString::number(7 - i);
        all.sort(Qt::CaseInsensitive);
        QCOMPARE(storedDefaults(table), all);

        QList<bank::Default> unknown = sevenDefaults(QStringLiteral("BK2"));
        // Replaces the fifth row, with four valid BK2 rows ahead of it. The table must still equal
        // the earlier BK1 save, so none of those four may remain stored.
        unknown[4].paysubtype = QStringLiteral("BARTER");
        QCOMPARE(saveDefaults(table, bank::defaults(unknown)),
                 QStringLiteral("Error : Pay Sub Type : BARTER not found ! Update canceled !"));
        QCOMPARE(storedDefaults(table), all);

        // An empty record set is accepted and changes nothing; it does not clear the table.
        QCOMPARE(saveDefaults(table, bank::defaults({})), QString());
        QCOMPARE(storedDefaults(table), all);

        // With one sub type sent twice the later row wins: BK3 with sequence 2 replaces BK2 with
        // sequence 1. The filtered list holds a single string, so no second CASH row was added
        // either.
        QCOMPARE(saveDefaults(table, bank::defaults({{QStringLiteral("BK2"), QStringLiteral("A"),
                                                      QStringLiteral("CASH"), 1},
                                                     {QStringLiteral("BK3"), QStringLiteral("B"),
                                                      QStringLiteral("CASH"), 2}})),
                 QString());
        QCOMPARE(storedDefaults(table).filter(QStringLiteral("CASH=")),
                 QStringList{QStringLiteral("CASH=BK3/B/2")});
    }
};

// Runs on a QCoreApplication, without a display. The moc include has to follow because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
