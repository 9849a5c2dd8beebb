/*
 * Saves bank reconciliations through Update_Bankrec and checks the three things a save leaves: the
 * bankrec row, a journal entry for the statement's charges and income, and marks on the listed
 * transactions. init() places one transaction with the key K1 in each of four tables, so markOf()
 * can show both that the right row was marked and that the other three were not. reconcile()
 * carries each save; an empty answer means success. The refusal tests then look at the same tables
 * to see that nothing stayed behind.
 */
#include <QTest>

#include "BankRecords.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using bank::Listed;

namespace {
const QString kBank = QStringLiteral("BK1");
const QString kComment = QStringLiteral("Bank Reconcile Journal");

// One expected journal line. Amounts are written as plain doubles and turned into Money when they
// are compared, and the side not in use is 0.
struct Line {
    QString glacct;
    QString description;
    double debit;
    double credit;
};
}  // namespace

// This has to stand outside the namespace, at global scope, because the macro specializes a Qt
// template. It lets QFETCH carry the list of expected lines through a QVariant.
Q_DECLARE_METATYPE(QList<Line>)

class TestBankrec : public QObject, private ServerFixture {
    Q_OBJECT

    QString reconcile(QString& number, const QVariant& sc, const QVariant& oc, const QVariant& oi,
                      const QList<Listed>& lines) {
        // The three statement amounts are QVariants so that a test can leave one out: an empty
        // QVariant is a missing value, which the server refuses, while 0.0 is an ordinary amount.
        return m_server->Update_Bankrec(number, bank::reconciliationHeader(kBank, sc, oc, oi),
                                        bank::reconciliationLines(lines));
    }

    // One row under the key K1 in every table a listed transaction can live in.
    void insertSources() {
        // The key column differs by table: transnumseq here, transnum in arpayheader and apcheck,
        // autonum in gljournaldetail. The same value K1 in all four makes a mark in the wrong
        // table visible.
        db().execute(
            QStringLiteral("INSERT INTO bankdeposit (transnum, transnumseq, bankid, "
                           "amount) VALUES ('K', 'K1', 'BK1', 10)"));
        bank::insertReceipt(db(), QStringLiteral("K1"), 10, QStringLiteral("NSF"));
        db().execute(
            QStringLiteral("INSERT INTO gljournaldetail (autonum, entryno, glacct, "
                           "debit) VALUES ('K1', 'K', 'BK1', 10)"));
        db().execute(
            QStringLiteral("INSERT INTO apcheck (transnum, type, bankid, amount) VALUES "
                           "('K1', 'PAY', 'BK1', 10)"));
    }

    QString markOf(const QString& table, const QString& key) {
        // Table and column names cannot be bound as SQL parameters, so they are joined into the
        // text; the callers pass names written in these tests. The result reads register/flag:
        // "REC004/1" for a cleared row, "/0" for one that was never marked.
        const Recordset r = db().query(QStringLiteral("SELECT bposted, btransnum FROM ") + table +
                                       QStringLiteral(" WHERE ") + key + QStringLiteral(" = 'K1'"));
        return r.text(u"btransnum") + u'/' + QString::number(r.toInt(u"bposted"));
    }

private slots:
    void init() {
        openDatabase();
        bank::insertBank(db(), kBank);
        // Prefix REC, three digits and 4 as the next number, so the first automatic reconciliation
        // is REC004.
        bank::setNumbering(db(), QStringLiteral("no_bankrec"), QStringLiteral("REC"), 3, 4);
        insertSources();
        startServer();
    }

    void cleanup() { closeAll(); }

    void statementCharges_data() {
        QTest::addColumn<double>("sc");
        QTest::addColumn<double>("oc");
        QTest::addColumn<double>("oi");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QList<Line>>("lines");
        // The bank's charge line is a credit of 12.5: money leaves the bank account, and the
        // matching debit goes to SERVICECHR.
        const Line bankCharge{kBank, QStringLiteral("Bank (Service/Other) Charge"), 0, 12.5};
        // The amount is the posting amount of the journal entry, the difference between charges
        // and income without its sign: 12.5 + 0 - 3 gives 9.5 here, and 1 + 1.5 - 5 gives 2.5 in
        // the net income row.
        QTest::newRow("service charge and income")
            << 12.5 << 0.0 << 3.0 << 9.5
            << QList<Line>{
                   bankCharge,
                   {QStringLiteral("SERVICECHR"), QStringLiteral("Bank Service Charge"), 12.5, 0},
                   {kBank, QStringLiteral("Bank Other Income"), 3, 0},
                   {QStringLiteral("OTHERINC"), QStringLiteral("Bank Other Income"), 0, 3}};
        // The amount -1 is a marker for the test itself: it stands for "no journal entry
        // expected", since a real posting amount here is not negative.
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << -1.0 << QList<Line>{};
        QTest::newRow("income only")
            << 0.0 << 0.0 << 4.25 << 4.25
            << QList<Line>{
                   {kBank, QStringLiteral("Bank Other Income"), 4.25, 0},
                   {QStringLiteral("OTHERINC"), QStringLiteral("Bank Other Income"), 0, 4.25}};
        // Both charges share one bank line, a credit of 1 + 1.5 = 2.5, but each has its own debit
        // line. The income is not netted against them and gets a separate pair of lines for 5.
        QTest::newRow("net income")
            << 1.0 << 1.5 << 5.0 << 2.5
            << QList<Line>{
                   {kBank, QStringLiteral("Bank (Service/Other) Charge"), 0, 2.5},
                   {QStringLiteral("SERVICECHR"), QStringLiteral("Bank Service Charge"), 1, 0},
                   {QStringLiteral("OTHERCHR"), QStringLiteral("Bank Other Charge"), 1.5, 0},
                   {kBank, QStringLiteral("Bank Other Income"), 5, 0},
                   {QStringLiteral("OTHERINC"), QStringLiteral("Bank Other Income"), 0, 5}};
    }

    void statementCharges() {
        QFETCH(double, sc);
        QFETCH(double, oc);
        QFETCH(double, oi);
        QFETCH(double, amount);
        QFETCH(QList<Line>, lines);
        QString number = QStringLiteral("R5");
        // The one listed deposit is there because a reconciliation that lists nothing is refused,
        // as refusedSaves() checks. The lower-case "dr" selects the incoming side.
        QCOMPARE(
            reconcile(number, sc, oc, oi,
                      {{QStringLiteral("dr"), 1, QStringLiteral("DEPOSIT"), QStringLiteral("K1")}}),
            QString());
        QCOMPARE(number, QStringLiteral("R5"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_bankrec")), QStringLiteral("4"));
        const Recordset rec =
            bank::row(db(), QStringLiteral("bankrec"), QStringLiteral("transnum"), number);
        QCOMPARE(rec.text(u"accountno"), kBank);
        QCOMPARE(rec.text(u"description"), QStringLiteral("First Bank"));
        QCOMPARE(rec.text(u"reference"), QStringLiteral("June statement"));
        QCOMPARE(rec.money(u"endbal"), Money::fromCents(100000));
        QCOMPARE(rec.date(u"statementdate"), bank::kDate);

        const Recordset entry =
            bank::row(db(), QStringLiteral("gljournal"), QStringLiteral("entryno"), number);
        // Without charges or income the reconciliation itself is stored, checked above, but no
        // journal entry and no detail line may exist under its number.
        if (amount < 0) {
            QVERIFY(entry.eof());
            QCOMPARE(m_tdb->count(QStringLiteral("gljournaldetail"), QStringLiteral("entryno = ?"),
                                  {number}),
                     0);
            return;
        }
        QCOMPARE(entry.money(u"postingamount"), Money::fromDouble(amount));
        QCOMPARE(entry.text(u"type"), QStringLiteral("BANKREC"));
        QCOMPARE(entry.text(u"postingcomment"), kComment);
        QCOMPARE(entry.date(u"postingdate"), bank::kDate);
        // The filter on entryno keeps out the K1 line from insertSources(), which belongs to entry
        // K. Sorting by autonum puts the lines in the order in which they were numbered.
        Recordset stored =
            db().query(QStringLiteral("SELECT * FROM gljournaldetail WHERE entryno = ? ORDER BY "
                                      "autonum"),
                       {number});
        QCOMPARE(stored.recordCount(), lines.size());
        for (int i = 0; i < lines.size(); ++i, stored.moveNext()) {
            // Line keys are the number and a four-digit counter, R50001 for the first line of R5.
            // The fixed three zeros in this text hold for up to nine expected lines.
            QCOMPARE(stored.text(u"autonum"), number + QStringLiteral("000%1").arg(i + 1));
            QCOMPARE(stored.text(u"glacct"), lines[i].glacct);
            QCOMPARE(stored.text(u"description"), lines[i].description);
            QCOMPARE(stored.money(u"debit"), Money::fromDouble(lines[i].debit));
            QCOMPARE(stored.money(u"credit"), Money::fromDouble(lines[i].credit));
            // The lines the save writes itself count as cleared from the start, with bposted 1,
            // but their btransnum stays empty.
            QCOMPARE(stored.toInt(u"bposted"), 1);
            QCOMPARE(stored.text(u"btransnum"), QString());
            QCOMPARE(stored.text(u"type"), QStringLiteral("BANKREC"));
            QCOMPARE(stored.text(u"postingcomment"), kComment);
        }
    }

    void routing_data() {
        QTest::addColumn<QString>("drcr");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        const QString dep = QStringLiteral("bankdeposit");
        const QString pay = QStringLiteral("arpayheader");
        const QString gl = QStringLiteral("gljournaldetail");
        const QString ap = QStringLiteral("apcheck");
        // On the incoming side DEPOSIT goes to bankdeposit, BOUNCE to arpayheader and the other
        // types tried to the journal. On the outgoing side TRANSFER and BANKBEGBAL go to the
        // journal and the rest to apcheck, even DEPOSIT.
        QTest::newRow("in DEPOSIT") << "dr"
                                    << "DEPOSIT" << dep << "transnumseq";
        QTest::newRow("in BOUNCE") << "dr"
                                   << "BOUNCE" << pay << "transnum";
        QTest::newRow("in TRANSFER") << "dr"
                                     << "TRANSFER" << gl << "autonum";
        QTest::newRow("in BANKBEGBAL") << "dr"
                                       << "BANKBEGBAL" << gl << "autonum";
        QTest::newRow("in other type") << "dr"
                                       << "PAY" << gl << "autonum";
        QTest::newRow("out PAY") << "cr"
                                 << "PAY" << ap << "transnum";
        QTest::newRow("out PRE") << "cr"
                                 << "PRE" << ap << "transnum";
        QTest::newRow("out TRANSFER") << "cr"
                                      << "TRANSFER" << gl << "autonum";
        QTest::newRow("out BANKBEGBAL") << "cr"
                                        << "BANKBEGBAL" << gl << "autonum";
        QTest::newRow("out RFN") << "cr"
                                 << "RFN" << ap << "transnum";
        QTest::newRow("out DEPOSIT") << "cr"
                                     << "DEPOSIT" << ap << "transnum";
        // List text other than "dr" is handled as outgoing, so BOUNCE reaches apcheck here and not
        // arpayheader.
        QTest::newRow("out, other list text") << "xx"
                                              << "BOUNCE" << ap << "transnum";
    }

    // Each listed transaction marks the one row its list and type name, and no other.
    void routing() {
        QFETCH(QString, drcr);
        QFETCH(QString, type);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QString number = Posting::kAutoNo;
        // With all three statement amounts 0 no journal entry is written, so the marks are the
        // only change in the four source tables.
        QCOMPARE(reconcile(number, 0.0, 0.0, 0.0, {{drcr, 1, type, QStringLiteral("K1")}}),
                 QString());
        QCOMPARE(number, QStringLiteral("REC004"));
        const QList<QPair<QString, QString>> all = {{"bankdeposit", "transnumseq"},
                                                    {"arpayheader", "transnum"},
                                                    {"gljournaldetail", "autonum"},
                                                    {"apcheck", "transnum"}};
        // All four tables are checked on each run. A save that marked the right row and a second
        // one as well would fail on the table that should still read "/0".
        for (const auto& [t, k] : all)
            QCOMPARE(markOf(t, k), t == table ? QStringLiteral("REC004/1") : QStringLiteral("/0"));
    }

    void listedButNotCleared() {
        // At this point K1 is the only row in apcheck, so the update needs no condition. K2 is
        // inserted afterwards with the same marks of the earlier REC001.
        db().execute(QStringLiteral("UPDATE apcheck SET bposted = 1, btransnum = 'REC001'"));
        db().execute(
            QStringLiteral("INSERT INTO apcheck (transnum, type, bposted, btransnum) "
                           "VALUES ('K2', 'PAY', 1, 'REC001')"));
        QString number = Posting::kAutoNo;
        QCOMPARE(
            reconcile(number, 0.0, 0.0, 0.0,
                      {{QStringLiteral("cr"), 0, QStringLiteral("PAY"), QStringLiteral("K1")}}),
            QString());
        // A transaction listed without its tick is still taken over by this reconciliation: the
        // register becomes REC004 and the flag falls from 1 to 0.
        QCOMPARE(markOf(QStringLiteral("apcheck"), QStringLiteral("transnum")),
                 QStringLiteral("REC004/0"));
        // A row the reconciliation did not list keeps its marks.
        const Recordset k2 =
            bank::row(db(), QStringLiteral("apcheck"), QStringLiteral("transnum"), "K2");
        QCOMPARE(k2.text(u"btransnum"), QStringLiteral("REC001"));
        QCOMPARE(k2.toInt(u"bposted"), 1);
    }

    void refusedSaves_data() {
        QTest::addColumn<QVariant>("serviceCharge");
        QTest::addColumn<QList<Listed>>("lines");
        QTest::addColumn<QString>("answer");
        const Listed found{QStringLiteral("dr"), 1, QStringLiteral("DEPOSIT"),
                           QStringLiteral("K1")};
        // The valid deposit stands ahead of the missing payment. If the save kept what it did
        // before it met the missing row, the deposit would stay marked, and the "/0" check would
        // fail.
        QTest::newRow("missing source row")
            << QVariant(12.5)
            << QList<Listed>{found,
                             {QStringLiteral("cr"), 1, QStringLiteral("PAY"),
                              QStringLiteral("NOPE")}}
            << "Source Transaction No : NOPE Transaction Type : PAY not found! Check this "
               "transaction then try again!";
        // The other two rows compare just the start of the answer, "Error :", while the first row
        // gives the full text for the missing transaction.
        QTest::newRow("missing charge") << QVariant() << QList<Listed>{found} << "Error :";
        QTest::newRow("nothing listed") << QVariant(12.5) << QList<Listed>{} << "Error :";
    }

    // A refused reconciliation stores nothing: no row, no journal, no marks, no number.
    void refusedSaves() {
        QFETCH(QVariant, serviceCharge);
        QFETCH(QList<Listed>, lines);
        QFETCH(QString, answer);
        QString number = Posting::kAutoNo;
        // The income of 3 means a journal entry would be due in each of these rows, so an empty
        // gljournal shows that the refusal covers the entry as well.
        const QString got = reconcile(number, serviceCharge, 0.0, 3.0, lines);
        QVERIFY2(got.startsWith(answer), qPrintable(got));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("bankrec")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("gljournal")), 0);
        // The one remaining line is the K1 row from insertSources(), not a line of the refused
        // entry.
        QCOMPARE(m_tdb->count(QStringLiteral("gljournaldetail")), 1);
        QCOMPARE(markOf(QStringLiteral("bankdeposit"), QStringLiteral("transnumseq")),
                 QStringLiteral("/0"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_bankrec")), QStringLiteral("4"));
    }

    void releasesTheReconciliationLock() {
        // The lock is held under the key ALL and not under a register number. The save has to
        // release that one, although its own number is REC004.
        QCOMPARE(
            m_server->Sets_Lock(QStringLiteral("bankrec"), QStringLiteral("Reconcile Register No."),
                                QStringLiteral("Bank Reconcile Entry"), QStringLiteral("ALL"), 1,
                                QStringLiteral("PC1"), QStringLiteral("ANN")),
            QString());
        QString number = Posting::kAutoNo;
        QCOMPARE(
            reconcile(number, 0.0, 0.0, 0.0,
                      {{QStringLiteral("dr"), 1, QStringLiteral("BOUNCE"), QStringLiteral("K1")}}),
            QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        // With no lock left to release the next one saves as well.
        number = Posting::kAutoNo;
        // K1 already carries the marks of REC004, and listing it again is accepted. This second
        // save therefore tests the missing lock alone, and it receives the following number,
        // REC005.
        QCOMPARE(
            reconcile(number, 0.0, 0.0, 0.0,
                      {{QStringLiteral("dr"), 1, QStringLiteral("BOUNCE"), QStringLiteral("K1")}}),
            QString());
        QCOMPARE(number, QStringLiteral("REC005"));
    }
};

// As there is no window to show, the guiless main with its QCoreApplication is enough. The moc
// output has to follow the class it describes, so the include stays at the end.
QTEST_GUILESS_MAIN(TestBankrec)
#include "tst_bankrec.moc"
