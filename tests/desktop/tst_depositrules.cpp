/*
 * Checks the deposit rules without a form. Two queries, for the list of undeposited receipts and
 * for one receipt by its number, run through desk::gServer on the fixture's database. The
 * remaining functions work on plain lists in memory: rows of receipts become deposit lines, a
 * changed slip is copied down, and sub types are split into groups. The worked case and the
 * thousand receipts take the whole path from stored receipt through ReceiptRow to SummaryLine.
 */
#include <QTest>

#include "desktop/ba/DepositRules.h"
#include "tests/desktop/MasterFormFixture.h"

using deposit::ReceiptRow;
using deposit::SummaryLine;

// The deposit's receipts with their default banks, its lines by bank and slip, the slip copied
// down, the sub type groups.
class TestDepositRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void workedCase();
    void addedByNumber_data();
    void addedByNumber();
    void summaryLines_data();
    void summaryLines();
    void slipCopiedDown_data();
    void slipCopiedDown();
    void thousandReceipts();

private:
    // With deposited left empty the receipt counts as undeposited; any number there takes it out
    // of the queries.
    void addReceipt(const QString& number, const QString& type, const QString& subType,
                    const QString& amount, const QString& deposited = {}) {
        m_fx->db().execute(
            "INSERT INTO arpayheader (transnum, type, custno, custname, paymentdate, amount, "
            "paysubtype, cardno, deposittransnum) VALUES (?, ?, 'C1', 'First Customer', "
            "'2026-03-15', ?, ?, 'REF', ?)",
            {number, type, amount, subType, deposited});
    }
    static QList<ReceiptRow> rowsOf(Recordset r) {
        QList<ReceiptRow> rows;
        // The fields go in by position: tick, bank, bank name, slip, amount. Each row starts
        // ticked, as the form offers them.
        for (; !r.eof(); r.moveNext())
            rows.append({true, r.text(u"uid"), r.text(u"uname"), r.text(u"nextdepositno"),
                         r.money(u"amount")});
        return rows;
    }
    // Made in init and dropped in cleanup, so each test and each data row gets its own database.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestDepositRules::initTestCase() {
    // Raised here, the skip holds for all tests of the class.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestDepositRules::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    Connection& db = m_fx->db();
    db.execute("DELETE FROM glacct");
    db.execute(
        "INSERT INTO glacct (uid, uname, accttype, nextdepositno) VALUES "
        "('1010', 'First Bank', 'Bank', '00025'), ('1020', 'Second Bank', 'Bank', '7')");
    // No sub type keeps a default bank except CHECK, set next; OTHER in the worked case depends on
    // that.
    db.execute("UPDATE bankdepositdefault SET uid = '', uname = ''");
    db.execute(
        "UPDATE bankdepositdefault SET uid = '1010', uname = 'First Bank' "
        "WHERE paysubtype = 'CHECK'");
}

void TestDepositRules::cleanup() {
    m_fx.reset();
}

void TestDepositRules::workedCase() {
    // Stored out of order on purpose: the query has to sort them. P5 is already on deposit D0001
    // and P6 has a type that is not deposited, so neither may appear; their 999 would stand out in
    // the totals.
    addReceipt("P3", "PAY", "CHECK", "300.30");
    addReceipt("P1", "PAY", "CHECK", "100.10");
    addReceipt("P9", "RFN", "OTHER", "50.05");
    addReceipt("P2", "PRE", "CHECK", "200.20");
    addReceipt("P5", "PAY", "CHECK", "999", "D0001");
    addReceipt("P6", "CM", "CHECK", "999");
    Recordset r = deposit::undepositedReceipts(*desk::gServer);
    QStringList numbers, subTypes;
    // Walks a copy, so that r still stands at its first record when rowsOf reads it below.
    for (Recordset c = r; !c.eof(); c.moveNext()) {
        numbers << c.text(u"transnum");
        subTypes << c.text(u"paysubtype");
    }
    QCOMPARE(numbers, (QStringList{"P1", "P2", "P3", "P9"}));
    // Positions count from 0 and name the rows where the sub type changes from the row above. The
    // fourth row is 3; the first row starts no listed group.
    QCOMPARE(deposit::groupStarts(subTypes), QList<int>{3});

    QList<ReceiptRow> rows = rowsOf(r);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rows.at(i).bank, QString("1010"));
        QCOMPARE(rows.at(i).slip, QString("00025"));
    }
    QCOMPARE(rows.at(3).bank, QString());
    QCOMPARE(rows.at(3).slip, QString());
    // Next refuses the fourth until it has a bank.
    QCOMPARE(deposit::firstTickedWithoutBank(rows), 4);
    QCOMPARE(deposit::withoutBankMessage(4), QString("Select a Bank for Line # : 4 !"));
    rows[3].bank = "1020";
    rows[3].bankName = "Second Bank";
    QCOMPARE(deposit::firstTickedWithoutBank(rows), 0);
    QList<SummaryLine> lines;
    deposit::buildSummary(rows, lines, false);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).bank, QString("1010"));
    QCOMPARE(lines.at(0).slip, QString("00025"));
    // 10010 + 20020 + 30030 = 60060 cents, from the three receipts that share bank 1010 and slip
    // 00025.
    QCOMPARE(lines.at(0).total, Money::fromCents(60060));
    QCOMPARE(lines.at(1).bank, QString("1020"));
    QCOMPARE(lines.at(1).bankName, QString("Second Bank"));
    QCOMPARE(lines.at(1).total, Money::fromCents(5005));
}

void TestDepositRules::addedByNumber_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("deposited");
    QTest::addColumn<bool>("found");
    QTest::newRow("payment") << "PAY"
                             << "" << true;
    QTest::newRow("prepayment") << "PRE"
                                << "" << true;
    // Refunds are listed by undepositedReceipts, as P9 is in the worked case, but are not found by
    // number.
    QTest::newRow("refund received") << "RFN"
                                     << "" << false;
    QTest::newRow("deposited") << "PAY"
                               << "D0001" << false;
}

void TestDepositRules::addedByNumber() {
    QFETCH(QString, type);
    QFETCH(QString, deposited);
    QFETCH(bool, found);
    addReceipt("P7", type, "CHECK", "10", deposited);
    const Recordset r = deposit::undepositedReceipt(*desk::gServer, "P7");
    QCOMPARE(!r.eof(), found);
    if (found)
        QCOMPARE(r.text(u"nextdepositno"), QString("00025"));
    // The whole text is compared as one receipt number and matches none. Pasted into the statement
    // as it stands, its OR would be true for any row.
    QVERIFY(deposit::undepositedReceipt(*desk::gServer, "P7' OR '1'='1").eof());
}

void TestDepositRules::summaryLines_data() {
    QTest::addColumn<QList<ReceiptRow>>("rows");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QStringList>("expected");  // bank/slip=total|key
    const Money ten = Money::fromCents(1000);
    // A line is identified by bank and slip together, so a difference in either one gives a second
    // line.
    QTest::newRow("one bank, two slips")
        << QList<ReceiptRow>{{true, "1010", "B", "1", ten}, {true, "1010", "B", "2", ten}} << false
        << QStringList{"1010/1=10.00|", "1010/2=10.00|"};
    QTest::newRow("one slip, two banks")
        << QList<ReceiptRow>{{true, "1010", "B", "1", ten}, {true, "1020", "S", "1", ten}} << false
        << QStringList{"1010/1=10.00|", "1020/1=10.00|"};
    QTest::newRow("unticked rows left out") << QList<ReceiptRow>{{false, "1010", "B", "1", ten},
                                                                 {true, "1010", "B", "1", ten},
                                                                 {true, "1010", "B", "1", ten}}
                                            << false << QStringList{"1010/1=20.00|"};
    QTest::newRow("edit: an emptied line stays at 0")
        << QList<ReceiptRow>{{false, "1010", "B", "1", ten}, {true, "1020", "S", "9", ten}} << true
        << QStringList{"1010/1=0.00|K1", "1020/9=10.00|"};
}

void TestDepositRules::summaryLines() {
    QFETCH(QList<ReceiptRow>, rows);
    QFETCH(bool, editing);
    QFETCH(QStringList, expected);
    // A stored line, as showscreen leaves it.
    QList<SummaryLine> lines{{"1010", "B", "1", Money::fromCents(1000), "K1"}};
    deposit::buildSummary(rows, lines, editing);
    QStringList got;
    for (const SummaryLine& l : lines)
        got << l.bank + u'/' + l.slip + u'=' + l.total.toPlainString(2) + u'|' + l.transnumSeq;
    QCOMPARE(got, expected);
}

void TestDepositRules::slipCopiedDown_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after");
    // Row 0 went from 25 to 30. The two rows of 25 right below follow; the 9 ends the run, so the
    // last 25 stays although it is equal.
    QTest::newRow("the run below") << QStringList{"30", "25", "25", "9", "25"} << 0
                                   << QStringList{"30", "30", "30", "9", "25"};
    QTest::newRow("to the last row")
        << QStringList{"1", "5", "2", "2"} << 1 << QStringList{"1", "5", "5", "5"};
    QTest::newRow("the last row") << QStringList{"25", "30"} << 1 << QStringList{"25", "30"};
}

void TestDepositRules::slipCopiedDown() {
    QFETCH(QStringList, before);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    // The row was changed from the slip the rows below hold.
    QStringList slips = before;
    // The old slip is taken from the row below the changed one. For the last row there is none, so
    // an empty text is passed and nothing changes.
    deposit::copySlipDown(slips, row, row + 1 < before.size() ? before.at(row + 1) : QString());
    QCOMPARE(slips, after);
}

// 1,000 undeposited receipts listed with their default banks and summed into a line a bank.
void TestDepositRules::thousandReceipts() {
    Connection& db = m_fx->db();
    db.execute("BEGIN");
    const QStringList subTypes{"CASH", "CHECK", "VISA", "AMEX"};
    // The remainder by 4 gives 250 receipts to each sub type.
    for (int i = 0; i < 1000; ++i)
        addReceipt(QString("R%1").arg(i, 5, 10, QChar('0')), "PAY", subTypes.at(i % 4), "12.34");
    db.execute("COMMIT");
    // CHECK keeps 1010 with its 250 receipts; the other three share 1020 with 750. Two banks with
    // one slip each make two lines.
    db.execute(
        "UPDATE bankdepositdefault SET uid = '1020', uname = 'Second Bank' "
        "WHERE paysubtype IN ('CASH', 'VISA', 'AMEX')");
    QList<ReceiptRow> rows = rowsOf(deposit::undepositedReceipts(*desk::gServer));
    QList<SummaryLine> lines;
    deposit::buildSummary(rows, lines, false);
    QCOMPARE(rows.size(), 1000);
    QCOMPARE(lines.size(), 2);
    // 308500 + 925500 = 1234000 cents: the sum of both lines shows that no receipt is lost or
    // counted twice, whichever line comes first.
    QCOMPARE(lines.at(0).total + lines.at(1).total, Money::fromCents(1234 * 1000));
}

// The moc output is included after this because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDepositRules)
#include "tst_depositrules.moc"
