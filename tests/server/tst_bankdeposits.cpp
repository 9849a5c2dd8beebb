/*
 * Drives the server's Update_BankDeposit against a test database and reads the tables back to see
 * what a save stored. The deposit rows travel in a header record set and the receipts in a detail
 * set, while the register number goes in by reference and comes back as the issued one. An empty
 * answer means the register was stored, other text is the refusal. init() rebuilds banks,
 * numbering and receipts before each test row, so no test depends on what another left behind. Two
 * tests reach further: emptyNumber to the other bank postings, numbersOfText to the counting of
 * numbers kept as text.
 */
#include <QTest>
#include <latch>
#include <thread>

#include "BankRecords.h"
#include "ServerFixture.h"
#include "server/NumberSource.h"
#include "server/Posting.h"
#include "server/TextNumbers.h"

using bank::DepositLine;
using bank::DepositRow;

namespace {
const QString kBank = QStringLiteral("BK1");
const QString kOther = QStringLiteral("BK2");
// The number the first automatic save receives: init() sets the prefix DEP, three digits and 7 as
// the next number. Row keys append a five-digit counter to it, as in DEP00700001.
const QString kFirst = QStringLiteral("DEP007");
// One text serves two refusals: an edited row whose key is not stored, and one whose key belongs
// to another register.
const QString kMissing =
    QStringLiteral("Error : Bank deposit detail is missing ! Update canceled !");
}  // namespace

// QObject has to stay the first base class, because moc requires it. The fixture is a private
// base, so its helpers are usable here without becoming part of the test object's interface.
class TestBankDeposits : public QObject, private ServerFixture {
    Q_OBJECT

    QString deposit(QString& number, int flag, const QList<DepositRow>& rows,
                    const QList<DepositLine>& lines = {}) {
        // Both record sets are locals and gone after the call. A test that has to inspect them
        // after the save builds them itself, as refusals() and recordSetsClosedOnSuccess() do.
        Recordset header = bank::depositHeader(rows);
        Recordset detail = bank::depositLines(lines);
        return m_server->Update_BankDeposit(number, flag, header, detail);
    }

    // The next slip number is kept per bank, on the bank's own G/L account row, and as text, so
    // leading zeros count in the comparisons.
    QString nextSlip(const QString& uid) {
        return bank::row(db(), QStringLiteral("glacct"), QStringLiteral("uid"), uid)
            .text(u"nextdepositno");
    }

    // The tests compare the complete list of row keys, so a surplus row fails them just as a
    // missing one does.
    QStringList keysOf(const QString& number) {
        return stored::lineKeys(db(), QStringLiteral("bankdeposit"), number);
    }

    // A receipt's marks sit on its arpayheader row: deposittransnum names the register, glacct the
    // bank and depositno the slip. An empty deposittransnum means the receipt is not deposited.
    Recordset receipt(const QString& transnum) {
        return bank::row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum"), transnum);
    }

private slots:
    // Qt Test calls this before each data row too, not just once per function, so every row starts
    // with DEP007 free and P1 to P3 undeposited.
    void init() {
        openDatabase();
        // The two banks differ in the width of their next slip, 005 against 05. slipNumber() needs
        // both to show that the width follows the typed slip.
        bank::insertBank(db(), kBank, QStringLiteral("005"));
        bank::insertBank(db(), kOther, QStringLiteral("05"));
        bank::setNumbering(db(), QStringLiteral("no_deposit"), QStringLiteral("DEP"), 3, 7);
        for (const char* r : {"P1", "P2", "P3"})
            bank::insertReceipt(db(), QString::fromLatin1(r));
        // The server starts last, when the banks, the number source and the receipts are already
        // in place.
        startServer();
    }

    // Qt Test runs this after a failed check as well, so a broken test still closes what init()
    // opened.
    void cleanup() { closeAll(); }

    // Every bank posting refuses a new document whose typed number is empty, as a missing
    // number source is refused: nothing is stored under an empty key.
    void emptyNumber_data() {
        QTest::addColumn<QString>("posting");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::newRow("deposit") << "deposit"
                                 << ""
                                 << "bankdeposit"
                                 << "Bank Deposit Register No.";
        // Blanks count as empty, and the refusal must hand them back as typed rather than trimmed.
        QTest::newRow("deposit, blanks") << "deposit"
                                         << "   "
                                         << "bankdeposit"
                                         << "Bank Deposit Register No.";
        QTest::newRow("reconciliation") << "reconciliation"
                                        << ""
                                        << "bankrec"
                                        << "Reconcile Register No.";
        QTest::newRow("transfer") << "transfer"
                                  << ""
                                  << "gljournal"
                                  << "Fund Transfer No.";
        QTest::newRow("account") << "account"
                                 << ""
                                 << "glacct"
                                 << "G/L Account No.";
    }
    void emptyNumber() {
        QFETCH(QString, posting);
        QFETCH(QString, number);
        QFETCH(QString, table);
        QFETCH(QString, caption);
        bank::insertReceipt(db(), QStringLiteral("C9"), 40, QStringLiteral("RFN"));
        // The count is taken after the setup and compared with itself later, since a table need
        // not be empty here: glacct already holds the two banks.
        const int before = m_tdb->count(table);
        // The posting gets a copy by reference. Comparing it with the fetched number afterwards
        // shows that a refusal leaves the caller's number alone.
        QString typed = number;
        QString answer;
        if (posting == QLatin1String("deposit")) {
            answer =
                deposit(typed, 1, {{{}, kBank, {}, 100}}, {{1, QStringLiteral("P1"), {}, kBank}});
        } else if (posting == QLatin1String("reconciliation")) {
            answer = m_server->Update_Bankrec(
                typed, bank::reconciliationHeader(kBank, 0.0, 0.0, 0.0),
                bank::reconciliationLines(
                    {{QStringLiteral("DR"), 1, QStringLiteral("RFN"), QStringLiteral("C9")}}));
        } else if (posting == QLatin1String("transfer")) {
            answer = m_server->Update_Transfer(
                typed, 1, bank::transferHeader(bank::kDate, 50, QStringLiteral("m")),
                bank::transferLines(bank::kDate, QStringLiteral("m"),
                                    {{kBank, 0, 50, {}}, {kOther, 50, 0, {}}}));
        } else {
            // The last branch takes the remaining data row, "account". A new row with another
            // posting name would land here too unless it gets a branch of its own.
            answer = m_server->Update_Glaccount(typed, 1, bank::account({}));
        }
        QCOMPARE(answer, QStringLiteral("Error : ") + caption +
                             QStringLiteral(" is required ! Update canceled !"));
        QCOMPARE(typed, number);
        QCOMPARE(m_tdb->count(table), before);
    }

    void numbersOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("following");
        // Only leading digits count, and the successor is padded to the length of the whole old
        // text. So 12A reads as 12 and is followed by 013, three characters wide, and A12 reads as
        // 0 and gives 001. The width grows when the digits need it: 99 becomes 100.
        QTest::newRow("zero-padded") << "0012" << qint64(12) << "0013";
        QTest::newRow("trailing letter") << "12A" << qint64(12) << "013";
        QTest::newRow("no digit") << "A12" << qint64(0) << "001";
        QTest::newRow("009") << "009" << qint64(9) << "010";
        QTest::newRow("99") << "99" << qint64(99) << "100";
        QTest::newRow("empty") << "" << qint64(0) << "1";
    }

    void numbersOfText() {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QFETCH(QString, following);
        QCOMPARE(NumberSource::leadingNumber(text), value);
        QCOMPARE(TextNumbers::following(text), following);
    }

    void slipNumber_data() {
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("next");
        // A new register moves the bank's next slip to the one after the typed slip, unless that
        // slip is below the stored next one. With 005 stored, 009 gives 010 and 005 gives 006, but
        // 003 leaves 005. An edit, flag 2, does not move it at all.
        QTest::newRow("009 on 005") << kBank << "009" << 1 << "010";
        QTest::newRow("99 on 05") << kOther << "99" << 1 << "100";
        QTest::newRow("same as next") << kBank << "005" << 1 << "006";
        QTest::newRow("lower slip") << kBank << "003" << 1 << "005";
        QTest::newRow("edit") << kBank << "009" << 2 << "005";
    }

    void slipNumber() {
        // This local has the name of the namespace. bank::row below still compiles because lookup
        // of a name before :: considers only namespaces, types and templates.
        QFETCH(QString, bank);
        QFETCH(QString, slip);
        QFETCH(int, flag);
        QFETCH(QString, next);
        QString number = Posting::kAutoNo;
        QString seq;
        if (flag == 2) {
            // An edit needs a stored row first. Its slip 001 is below the bank's 005 and leaves
            // the next slip alone, so the 005 expected at the end depends on the edit with 009
            // alone.
            QCOMPARE(deposit(number, 1, {{{}, bank, QStringLiteral("001"), 50}}), QString());
            seq = keysOf(number).value(0);
        }
        QCOMPARE(deposit(number, flag, {{seq, bank, slip, 50}}), QString());
        QCOMPARE(nextSlip(bank), next);
        QCOMPARE(bank::row(db(), QStringLiteral("bankdeposit"), QStringLiteral("transnum"), number)
                     .text(u"depositno"),
                 slip);
    }

    void rowsOfNewRegister() {
        QString number = Posting::kAutoNo;
        // The first row has the amount 0 and is not stored, yet it uses up a counter: the row for
        // 250.50 is stored as DEP00700002, not 00001.
        QCOMPARE(deposit(number, 1,
                         {{{}, kBank, QStringLiteral("011"), 0}, {{}, kOther, QString(), 250.5}}),
                 QString());
        QCOMPARE(number, kFirst);
        QCOMPARE(keysOf(number), QStringList{kFirst + QStringLiteral("00002")});
        const Recordset r = bank::row(db(), QStringLiteral("bankdeposit"),
                                      QStringLiteral("transnumseq"), kFirst + "00002");
        QCOMPARE(r.text(u"bankid"), kOther);
        QCOMPARE(r.money(u"amount"), Money::fromCents(25050));
        QCOMPARE(r.text(u"memo"), QStringLiteral("Morning deposit"));
        QCOMPARE(r.date(u"depositdate"), bank::kDate);
        QCOMPARE(r.text(u"userid"), QStringLiteral("ANN"));
        // Number 7 went to this register, so the source now stands at 8.
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_deposit")), QStringLiteral("8"));
    }

    // New rows of an edit come after the highest stored counter, wherever the form lists them.
    void rowsOfEdit() {
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, {{{}, kBank, {}, 10}, {{}, kOther, {}, 20}}), QString());
        const QString one = kFirst + QStringLiteral("00001");
        const QString two = kFirst + QStringLiteral("00002");
        // The extra parentheses are needed because QCOMPARE is a macro: the comma inside the
        // braces would otherwise split the list into two arguments.
        QCOMPARE(keysOf(number), (QStringList{one, two}));
        // The lock is taken as an entry form would take it before editing. The save has to release
        // it, which the empty locktable at the end confirms.
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("bankdeposit"),
                                     QStringLiteral("Bank Deposit Register No."),
                                     QStringLiteral("Bank Deposit Entry"), number, 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        // Rows without a key are new, rows with one are updates. The highest stored counter is 2,
        // so the new rows become 00003 and 00004 in form order, although the first of them stands
        // above the stored rows. The amount 0 removes the stored row 00002.
        QCOMPARE(deposit(number, 2,
                         {{{}, kBank, {}, 30},
                          {one, kBank, {}, 11},
                          {{}, kOther, {}, 40},
                          {two, kOther, {}, 0}}),
                 QString());
        QCOMPARE(keysOf(number), (QStringList{one, kFirst + "00003", kFirst + "00004"}));
        QCOMPARE(bank::row(db(), QStringLiteral("bankdeposit"), QStringLiteral("transnumseq"), one)
                     .money(u"amount"),
                 Money::fromCents(1100));
        QCOMPARE(bank::row(db(), QStringLiteral("bankdeposit"), QStringLiteral("transnumseq"),
                           kFirst + "00003")
                     .money(u"amount"),
                 Money::fromCents(3000));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void receiptMarks() {
        QString number = Posting::kAutoNo;
        // The leading 1 or 0 of a detail line is its tick. P3 is listed without one and stays
        // unmarked, and GONE names no stored receipt, which the save passes over without refusing.
        QCOMPARE(deposit(number, 1, {{{}, kBank, QStringLiteral("006"), 200}},
                         {{1, QStringLiteral("P1"), QStringLiteral("006"), kBank},
                          {1, QStringLiteral("P2"), QStringLiteral("006"), kBank},
                          {0, QStringLiteral("P3"), QStringLiteral("006"), kBank},
                          {1, QStringLiteral("GONE"), QStringLiteral("006"), kBank}}),
                 QString());
        for (const char* r : {"P1", "P2"}) {
            const Recordset p = receipt(QString::fromLatin1(r));
            QCOMPARE(p.text(u"deposittransnum"), number);
            QCOMPARE(p.text(u"glacct"), kBank);
            QCOMPARE(p.text(u"depositno"), QStringLiteral("006"));
        }
        QCOMPARE(receipt(QStringLiteral("P3")).text(u"deposittransnum"), QString());

        // An edit that unticks P2 takes it out of the register again.
        const QString seq = keysOf(number).value(0);
        // The edit passes the stored row key, so the row is updated in place. P2 has to lose all
        // three marks, not just the register number.
        QCOMPARE(deposit(number, 2, {{seq, kBank, QStringLiteral("006"), 100}},
                         {{1, QStringLiteral("P1"), QStringLiteral("006"), kBank},
                          {0, QStringLiteral("P2"), QStringLiteral("006"), kBank}}),
                 QString());
        QCOMPARE(receipt(QStringLiteral("P1")).text(u"deposittransnum"), number);
        const Recordset p2 = receipt(QStringLiteral("P2"));
        QCOMPARE(p2.text(u"deposittransnum"), QString());
        QCOMPARE(p2.text(u"glacct"), QString());
        QCOMPARE(p2.text(u"depositno"), QString());
    }

    // Each deposit row gets a number of its own, and the applied lines of its receipts that
    // number, "-" and their place with their invoice's total; an untick clears them, an edit
    // keeps the row's number.
    void receiptLinesLinked() {
        // The invoice totals 150 and 80 differ from the amounts applied below, 60, 40, 90 and 80,
        // except for P3. A lineamount taken from the applied amount would therefore show up in P1
        // and P2.
        exec("INSERT INTO soinv (invno, custno, total) VALUES ('I1', 'C1', ?), ('I2', 'C1', ?)",
             {stored::money(150), stored::money(80)});
        exec(
            "INSERT INTO arpay (transnum, transnumseq, invno, custno, amount) VALUES ('P1', '1', "
            "'I1', 'C1', ?), ('P1', '2', 'I2', 'C1', ?), ('P2', '1', 'I1', 'C1', ?), ('P3', "
            "'1', 'I2', 'C1', ?)",
            {stored::money(60), stored::money(40), stored::money(90), stored::money(80)});
        // A refund received from a vendor, paying back a debit memo.
        bank::insertReceipt(db(), QStringLiteral("RF1"), 70, QStringLiteral("RFN"));
        // The debit memo has a negative total. The refund line is expected to carry that sign in
        // lineamount, -70, while its amount stays 70.
        exec("INSERT INTO poinv (invno, custno, total) VALUES ('D1', 'V1', ?)",
             {stored::money(-70)});
        exec(
            "INSERT INTO appay (transnum, transnumseq, type, custno, invno, invdate, amount, "
            "memo) VALUES ('RF1', '1', 'RFN', 'V1', 'D1', ?, ?, 'back')",
            {bank::kDate, stored::money(70)});
        QString number = Posting::kAutoNo;
        // Receipts find their deposit row by bank and slip together: P1 and P2 belong to BK1 with
        // 006, P3 to BK2 without a slip, RF1 to BK1 with 007. Two rows share the bank BK1, so the
        // bank alone would not tell them apart.
        QCOMPARE(deposit(number, 1,
                         {{{}, kBank, QStringLiteral("006"), 190},
                          {{}, kOther, {}, 80},
                          {{}, kBank, QStringLiteral("007"), 70}},
                         {{1, QStringLiteral("P1"), QStringLiteral("006"), kBank},
                          {1, QStringLiteral("P2"), QStringLiteral("006"), kBank},
                          {1, QStringLiteral("P3"), {}, kOther},
                          {1, QStringLiteral("RF1"), QStringLiteral("007"), kBank}}),
                 QString());
        const Recordset third = bank::row(db(), QStringLiteral("bankdeposit"),
                                          QStringLiteral("transnumseq"), kFirst + "00003");
        QCOMPARE(third.value(u"transno").toLongLong(), 3);
        // The row holding the vendor refund is stored with postno -2, whereas the first row, with
        // customer receipts only, has 0.
        QCOMPARE(third.value(u"postno").toInt(), -2);
        // A refund line carries the bare row number 3, without the "-" and place that the applied
        // receipt lines get.
        const Recordset refunds = rows(
            "SELECT custno, invno, amount, lineamount, memo FROM aprefund "
            "WHERE custchecktransnum = '3'");
        QVERIFY(!refunds.eof());
        QCOMPARE(refunds.text(u"custno"), QStringLiteral("V1"));
        QCOMPARE(refunds.text(u"invno"), QStringLiteral("D1"));
        QCOMPARE(refunds.money(u"amount"), Money::fromCents(7000));
        QCOMPARE(refunds.money(u"lineamount"), Money::fromCents(-7000));
        QCOMPARE(refunds.text(u"memo"), QStringLiteral("back"));
        QCOMPARE(m_tdb->count(QStringLiteral("aprefund")), 1);
        // Each call queries arpay anew, so the same lambda serves before and after the edit. A
        // null lineamount is printed as "null" because a cleared link must not pass for an amount
        // of 0.
        const auto links = [&] {
            QStringList out;
            for (Recordset r = rows("SELECT transnum, transnumseq, custchecktransnum, lineamount "
                                    "FROM arpay ORDER BY transnum, transnumseq");
                 !r.eof(); r.moveNext())
                out << r.text(u"transnum") + u'/' + r.text(u"custchecktransnum") + u'/' +
                           (r.value(u"lineamount").isNull()
                                ? QStringLiteral("null")
                                : QString::number(r.money(u"lineamount").toDouble()));
            return out;
        };
        const Recordset first = bank::row(db(), QStringLiteral("bankdeposit"),
                                          QStringLiteral("transnumseq"), kFirst + "00001");
        const Recordset second = bank::row(db(), QStringLiteral("bankdeposit"),
                                           QStringLiteral("transnumseq"), kFirst + "00002");
        QCOMPARE(first.value(u"transno").toLongLong(), 1);
        QCOMPARE(second.value(u"transno").toLongLong(), 2);
        QCOMPARE(first.value(u"postno").toInt(), 0);
        QCOMPARE(first.value(u"deposit").toInt(), 0);
        // The place runs on across the receipts of one deposit row: P1 has two lines, 1-1 and 1-2,
        // so P2 continues with 1-3. P3 belongs to the second row and starts again at 2-1.
        QCOMPARE(links(), (QStringList{"P1/1-1/150", "P1/1-2/80", "P2/1-3/150", "P3/2-1/80"}));

        // Only the first row is sent, and P3 is not listed. The edit clears P2, which is unticked,
        // but leaves P3 linked to the second row: what a form does not list is not touched.
        QCOMPARE(deposit(number, 2, {{kFirst + "00001", kBank, QStringLiteral("006"), 100}},
                         {{1, QStringLiteral("P1"), QStringLiteral("006"), kBank},
                          {0, QStringLiteral("P2"), QStringLiteral("006"), kBank}}),
                 QString());
        QCOMPARE(bank::row(db(), QStringLiteral("bankdeposit"), QStringLiteral("transnumseq"),
                           kFirst + "00001")
                     .value(u"transno")
                     .toLongLong(),
                 1);
        QCOMPARE(links(), (QStringList{"P1/1-1/150", "P1/1-2/80", "P2//null", "P3/2-1/80"}));
        // Posting the register again keeps one set of refund lines.
        QCOMPARE(deposit(number, 2, {{kFirst + "00003", kBank, QStringLiteral("007"), 70}},
                         {{1, QStringLiteral("RF1"), QStringLiteral("007"), kBank}}),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("aprefund")), 1);
    }

    // A receipt is deposited once: another register neither takes it nor takes it out.
    void receiptDepositedOnce() {
        QString first = Posting::kAutoNo;
        QCOMPARE(deposit(first, 1, {{{}, kBank, {}, 100}}, {{1, QStringLiteral("P1"), {}, kBank}}),
                 QString());
        QString second = Posting::kAutoNo;
        // P2 is free and stands ahead of P1, which is taken. The refusal of P1 must therefore also
        // undo anything done for P2, or P2 would stay marked for a register that does not exist.
        QCOMPARE(
            deposit(second, 1, {{{}, kOther, {}, 100}},
                    {{1, QStringLiteral("P2"), {}, kOther}, {1, QStringLiteral("P1"), {}, kOther}}),
            QStringLiteral("Register # : P1 is deposited already (Bank Deposit Register No. "
                           ": DEP007) ! Update canceled !"));
        // The variable still asks for an automatic number, so the next save below can reuse it as
        // it is.
        QCOMPARE(second, Posting::kAutoNo);
        QCOMPARE(receipt(QStringLiteral("P2")).text(u"deposittransnum"), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("bankdeposit")), 1);

        // Unticking P1 here is accepted but has no effect, because P1 is marked for the first
        // register. Without that rule a second form could release a receipt it never held.
        QCOMPARE(
            deposit(second, 1, {{{}, kOther, {}, 100}},
                    {{1, QStringLiteral("P2"), {}, kOther}, {0, QStringLiteral("P1"), {}, kOther}}),
            QString());
        QCOMPARE(receipt(QStringLiteral("P1")).text(u"deposittransnum"), first);
        QCOMPARE(receipt(QStringLiteral("P1")).text(u"glacct"), kBank);
        QCOMPARE(receipt(QStringLiteral("P2")).text(u"deposittransnum"), second);
    }

    void twoWorkstationsOneReceipt() {
        // Both threads wait here until the other has arrived, so the two saves start as close
        // together as possible.
        std::latch start(2);
        QString answers[2];
        // The numbers are typed and different, so the shared receipt P1 is what the two saves
        // compete for, not a number from the source.
        QString numbers[2] = {QStringLiteral("DA"), QStringLiteral("DB")};
        for (int i = 0; i < 2; ++i)
            addUser(QStringLiteral("U%1").arg(i), QStringLiteral("ADMIN"));
        auto work = [&](int i) {
            const auto server =
                workstation(QStringLiteral("PC%1").arg(i), QStringLiteral("U%1").arg(i));
            Recordset header = bank::depositHeader({{{}, kBank, {}, 100}});
            Recordset detail = bank::depositLines({{1, QStringLiteral("P1"), {}, kBank}});
            // Called ahead of the latch, so that its work is finished before the race begins.
            server->Get_ConnStatus(false);
            start.arrive_and_wait();
            // Each thread writes only its own element of answers and numbers, and the main thread
            // reads them after both joins, so no mutex is needed.
            answers[i] = server->Update_BankDeposit(numbers[i], 1, header, detail);
        };
        std::thread a(work, 0);
        std::thread b(work, 1);
        // Both joins come before the first check. A failing check returns from the function, and
        // destroying a thread that is still joinable ends the whole program.
        a.join();
        b.join();
        // If both saves failed this would pick index 1, so the check below first makes sure that
        // exactly one of them succeeded.
        const int won = answers[0].isEmpty() ? 0 : 1;
        QVERIFY2(answers[0].isEmpty() != answers[1].isEmpty(),
                 qPrintable(answers[0] + QStringLiteral(" / ") + answers[1]));
        QCOMPARE(receipt(QStringLiteral("P1")).text(u"deposittransnum"), numbers[won]);
        QCOMPARE(m_tdb->count(QStringLiteral("bankdeposit")), 1);
    }

    void refusals_data() {
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("answer");
        QTest::newRow("missing row") << kFirst + "00009" << false << kMissing;
        // This key really exists: it is the first row of the second register, DEP008, that
        // refusals() saves. The refusal thus depends on the register and not merely on whether the
        // row is there.
        QTest::newRow("row of another register") << "DEP00800001" << false << kMissing;
        QTest::newRow("reconciled")
            << kFirst + "00001" << true
            << "This transaction has been reconciled already! Bank Rec. REF # : REC1 , This "
               "transaction cannot be edited!";
    }

    // A refused edit stores nothing: rows, slips and marks stay as they were.
    void refusals() {
        QFETCH(QString, storedKey);
        QFETCH(bool, cleared);
        QFETCH(QString, answer);
        QString number = Posting::kAutoNo;
        QCOMPARE(deposit(number, 1, {{{}, kBank, {}, 10}}, {{1, QStringLiteral("P1"), {}, kBank}}),
                 QString());
        QString other = Posting::kAutoNo;
        QCOMPARE(deposit(other, 1, {{{}, kOther, {}, 10}}), QString());
        // The update has no condition and marks the rows of both registers, including the one
        // edited below.
        if (cleared)
            db().execute(QStringLiteral("UPDATE bankdeposit SET bposted = 1, btransnum = 'REC1'"));
        // An acceptable new row comes before the refused one, and the receipts change in both
        // directions, P1 off and P2 on. Each of these changes would be visible afterwards if the
        // save kept part of its work.
        Recordset header = bank::depositHeader({{{}, kBank, {}, 70}, {storedKey, kBank, {}, 80}});
        Recordset detail = bank::depositLines(
            {{0, QStringLiteral("P1"), {}, kBank}, {1, QStringLiteral("P2"), {}, kBank}});
        QCOMPARE(m_server->Update_BankDeposit(number, 2, header, detail), answer);
        QCOMPARE(keysOf(number), QStringList{kFirst + "00001"});
        QCOMPARE(receipt(QStringLiteral("P1")).text(u"deposittransnum"), number);
        QCOMPARE(receipt(QStringLiteral("P2")).text(u"deposittransnum"), QString());
        // After a failure the caller keeps its record sets.
        QCOMPARE(header.recordCount(), 2);
        QCOMPARE(detail.recordCount(), 2);
    }

    void recordSetsClosedOnSuccess() {
        // A typed number is stored as given and takes nothing from the number source, which stays
        // at 7.
        QString number = QStringLiteral("D100");
        Recordset header = bank::depositHeader({{{}, kBank, {}, 10}});
        Recordset detail = bank::depositLines({});
        QCOMPARE(m_server->Update_BankDeposit(number, 1, header, detail), QString());
        QCOMPARE(number, QStringLiteral("D100"));
        QCOMPARE(header.fieldCount(), 0);
        QCOMPARE(detail.fieldCount(), 0);
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_deposit")), QStringLiteral("7"));
    }

    void numberSourceNotSetUp() {
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_deposit'"));
        QString number = Posting::kAutoNo;
        // The slip 009 would move the bank's next slip to 010 if the register were stored. Finding
        // 005 afterwards shows that the refusal left the bank row alone too.
        QCOMPARE(deposit(number, 1, {{{}, kBank, QStringLiteral("009"), 10}}),
                 QStringLiteral("Error : Number source no_deposit is not set up ! Update "
                                "canceled !"));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("bankdeposit")), 0);
        QCOMPARE(nextSlip(kBank), QStringLiteral("005"));
    }

    void registerWithoutRows() {
        QString number = Posting::kAutoNo;
        // A ticked receipt without a deposit row is refused as a whole: P1 stays unmarked, and the
        // number 7 is still free for the next register.
        const QString answer = deposit(number, 1, {}, {{1, QStringLiteral("P1"), {}, kBank}});
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(receipt(QStringLiteral("P1")).text(u"deposittransnum"), QString());
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_deposit")), QStringLiteral("7"));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The moc output is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBankDeposits)
#include "tst_bankdeposits.moc"
