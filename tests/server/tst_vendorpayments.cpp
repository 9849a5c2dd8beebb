/*
 * Posts, edits and voids vendor payments through the server and checks what each call leaves in
 * the database: the check in apcheck, its invoice lines in appay, its account lines in glckdetail,
 * the invoice balances, the bank's next check number and the lock. newPayment stores a fresh
 * payment and returns its number; lock then takes the document's lock, and pay or payCounting
 * sends the edit with the stored line keys and the last counters used. An empty answer is success,
 * and the tests of refused calls check that balances and rows stay as they were.
 */
#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AsOfRebuild.h"
#include "server/Posting.h"
#include "server/forms/OpenItemForms.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
const QString kI1 = QStringLiteral("I1");
const QString kI2 = QStringLiteral("I2");
const QString kI3 = QStringLiteral("I3");
const QString kBank = QStringLiteral("BK1");
const QString kNoCheckNumber =
    QStringLiteral("Please setup the Next Check No. for the selected bank!");

struct Account {
    Account(QString acctno_, double amount_, QString autonum_ = {})
        : acctno(std::move(acctno_)), amount(amount_), autonum(std::move(autonum_)) {}
    QString acctno;
    double amount = 0;
    QString autonum;  // the stored key; empty for a new line
};

// The account lines as the payment form builds them.
Recordset accountLines(const QList<Account>& accounts) {
    Recordset r = Recordset::inMemory(forms::checkAccountLineFields());
    int linenum = 0;
    for (const Account& a : accounts) {
        r.addNew();
        r.setValue(u"invno", QString());
        r.setValue(u"acctno", a.acctno);
        r.setValue(u"acctname", QStringLiteral("Account ") + a.acctno);
        r.setValue(u"amount", mv(a.amount));
        r.setValue(u"invdate", kPayDate);
        // linenum counts the lines sent, those with amount 0 included, so it can differ from the
        // counter in the stored key: in newCheckWithInvoiceAndAccountLines account 6300 is the
        // third line sent and keeps linenum 3, but is stored as K00410002.
        r.setValue(u"linenum", ++linenum);
        r.setValue(u"autonum", a.autonum);
        r.setValue(u"editflag", a.autonum.isEmpty() ? QString() : QStringLiteral("Y"));
        r.update();
    }
    return r;
}

// The default card number 1001 is not the bank's next number 000123, so a payment built this way
// leaves the bank's counter alone; tests that want it to move pass 000123. The amount is the
// caller's and is not summed from any lines.
Header check(double amount, const QString& cardno = QStringLiteral("1001")) {
    Header h;
    h.custno = QStringLiteral("V1");
    h.bankid = kBank;
    h.amount = amount;
    h.cardno = cardno;
    return h;
}

}  // namespace

class TestVendorPayments : public QObject, private ServerFixture {
    Q_OBJECT

    // The vendor payment header carries the bank after the vendor's name, as a refund's does.
    QString pay(QString& number, int flag, const Header& h, const QList<Line>& ls,
                const QList<Account>& accounts = {}, int lastAutoNo = 0, int lastAcct = 0) {
        // lastAcct is a copy here, so the counter the server moves on is dropped; a test that
        // checks it calls payCounting with its own variable.
        return payCounting(number, flag, h, ls, accounts, lastAutoNo, lastAcct);
    }
    // Two counters travel with an edit, each holding the last one used for its kind of line:
    // lastAutoNo for invoice lines, whose keys end in five digits, and lastAcct for account lines,
    // whose keys end in four. lastAcct is a reference, and a successful edit returns the new last
    // value in it.
    QString payCounting(QString& number, int flag, const Header& h, const QList<Line>& ls,
                        const QList<Account>& accounts, int lastAutoNo, int& lastAcct) {
        return m_server->Update_ApPayment(number, flag, header(HeaderLayout::Refund, h),
                                          lines(LineLayout::Payment, ls, h), accountLines(accounts),
                                          lastAutoNo, lastAcct);
    }
    // The number comes from the no_appayment source that init sets, so the first payment of a test
    // is K0041 and the second K0042.
    QString newPayment(const QList<Line>& ls, const Header& h = check(0),
                       const QList<Account>& accounts = {}) {
        return autoNumbered([&](QString& number) { return pay(number, 1, h, ls, accounts); });
    }
    // Takes the lock as PC1 and ANN, the holder whose edits and voids go through. The number is
    // returned as a copy, so a test can edit through a variable of its own and keep the first one
    // const.
    QString lock(const QString& number) {
        holdLock(db(), QStringLiteral("appay"), number, QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        return number;
    }
    Recordset stored(const QString& number) {
        return row(db(), QStringLiteral("apcheck"), QStringLiteral("transnum = ?"), {number});
    }
    Recordset line(const QString& key) {
        return row(db(), QStringLiteral("appay"), QStringLiteral("transnumseq = ?"), {key});
    }
    QStringList keys(const QString& number) {
        return lineKeys(db(), QStringLiteral("appay"), number);
    }
    // The payment's G/L lines as "autonum account amount".
    QStringList accounts(const QString& number) {
        QStringList out;
        // glckdetail keeps the payment's number in invno. Sorting by autonum puts the lines in the
        // order of their counters, and two fixed decimals make 40 read as 40.00.
        for (Recordset r = db().query(QStringLiteral("SELECT * FROM glckdetail WHERE invno = ? "
                                                     "ORDER BY autonum"),
                                      {number});
             !r.eof(); r.moveNext())
            out << r.text(u"autonum") + u' ' + r.text(u"itemno") + u' ' +
                       r.money(u"amount").toPlainString(2);
        return out;
    }
    void setNextCheck(const QVariant& nextno) {
        db().execute(QStringLiteral("UPDATE glacct SET nextno = ? WHERE uid = ?"), {nextno, kBank});
    }
    // Read as text, so leading zeros count in the comparison. A null number compares equal to an
    // empty QString, which is what the refused null row expects.
    QString nextCheck() {
        return row(db(), QStringLiteral("glacct"), QStringLiteral("uid = ?"), {kBank})
            .text(u"nextno");
    }

private slots:
    // Runs before each test and each data row. The number source and the bank are there before the
    // server starts; invoices are left to the tests.
    void init() {
        openDatabase();
        setSource(db(), QStringLiteral("no_appayment"), QStringLiteral("K"), 41, 4);
        db().execute(QStringLiteral("INSERT INTO glacct (uid, uname, accttype, nextno) VALUES "
                                    "(?, 'Bank one', 'Bank', '000123')"),
                     {kBank});
        startServer();
    }
    void cleanup() { closeAll(); }

    void newCheckWithInvoiceAndAccountLines() {
        insertPurchaseInvoice(db(), kI1, 100);
        insertPurchaseInvoice(db(), kI2, 80);
        // The check of 182 is 100 and 30 on the invoices plus 40 and 12 on the accounts; the
        // discount of 2 is not part of it. Account 6200 with 0 is not stored and uses up no
        // counter, so 6300 gets K00410002.
        const QString number = newPayment({{kI1, 100}, {kI2, 30, 2}}, check(182),
                                          {{QStringLiteral("6100"), 40},
                                           {QStringLiteral("6200"), 0},
                                           {QStringLiteral("6300"), 12}});
        QCOMPARE(number, QStringLiteral("K0041"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_appayment")), QStringLiteral("42"));
        QCOMPARE(keys(number), (QStringList{"K004100001", "K004100002"}));
        QCOMPARE(accounts(number), (QStringList{"K00410001 6100 40.00", "K00410002 6300 12.00"}));
        const Recordset acct = row(db(), QStringLiteral("glckdetail"),
                                   QStringLiteral("autonum = ?"), {QStringLiteral("K00410002")});
        QCOMPARE(acct.text(u"description"), QStringLiteral("Account 6300"));
        QCOMPARE(acct.toInt(u"linenum"), 3);
        QCOMPARE(acct.date(u"invdate"), kPayDate);
        const Recordset h = stored(number);
        QCOMPARE(h.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(h.text(u"bankid"), kBank);
        QCOMPARE(h.text(u"custno"), QStringLiteral("V1"));
        QCOMPARE(h.money(u"amount"), m(182));
        QCOMPARE(h.toInt(u"glck"), 0);
        QCOMPARE(h.toInt(u"bposted"), 0);
        QVERIFY(!h.isNull(u"bposted"));
        // I1 is paid in full, 100 less 100, and gets payflag 3. I2 goes down by payment and
        // discount, 80 less 30 less 2, and with 48 open its payflag stays 0.
        QCOMPARE(purchaseBalance(db(), kI1), Money());
        QCOMPARE(purchasePayflag(db(), kI1), 3);
        QCOMPARE(purchaseBalance(db(), kI2), m(48));
        QCOMPARE(purchasePayflag(db(), kI2), 0);
        const Recordset l = line(QStringLiteral("K004100002"));
        QCOMPARE(l.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(l.money(u"dc"), m(2));
        QCOMPARE(l.date(u"paydate"), kPayDate);
        QCOMPARE(l.toInt(u"payflag"), 0);
        QCOMPARE(l.text(u"custno"), QStringLiteral("V1"));
        QCOMPARE(l.text(u"cardno"), QStringLiteral("1001"));
    }

    void nextCheckNumber_data() {
        QTest::addColumn<QVariant>("nextno");
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("cardno");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("after");
        // The number moves on only when the pay type is exactly CHECK and the payment's card
        // number equals the stored next number; the three rows after this one break one of these
        // conditions each.
        QTest::newRow("the next number moves on") << QVariant(QStringLiteral("000123")) << "CHECK"
                                                  << "000123" << QString() << "000124";
        QTest::newRow("another number leaves it") << QVariant(QStringLiteral("000123")) << "CHECK"
                                                  << "000500" << QString() << "000123";
        QTest::newRow("another type leaves it") << QVariant(QStringLiteral("000123")) << "CASH"
                                                << "000123" << QString() << "000123";
        QTest::newRow("the type is matched with its case")
            << QVariant(QStringLiteral("000123")) << "Check"
            << "000123" << QString() << "000123";
        // The width is a minimum: 0099 becomes 0100 in four digits, but 999 has no room for the
        // carry and becomes 1000.
        QTest::newRow("999 outgrows its width") << QVariant(QStringLiteral("999")) << "CHECK"
                                                << "999" << QString() << "1000";
        QTest::newRow("0099 keeps it") << QVariant(QStringLiteral("0099")) << "CHECK"
                                       << "0099" << QString() << "0100";
        QTest::newRow("null refuses") << QVariant() << "CHECK"
                                      << "000123" << kNoCheckNumber << QString();
        QTest::newRow("empty refuses") << QVariant(QString()) << "CHECK"
                                       << "000123" << kNoCheckNumber << QString();
        QTest::newRow("12A refuses") << QVariant(QStringLiteral("12A")) << "CHECK"
                                     << "12A" << kNoCheckNumber << "12A";
        QTest::newRow("no bank check for cash") << QVariant() << "CASH"
                                                << "" << QString() << QString();
    }
    void nextCheckNumber() {
        QFETCH(QVariant, nextno);
        QFETCH(QString, payType);
        QFETCH(QString, cardno);
        QFETCH(QString, answer);
        QFETCH(QString, after);
        setNextCheck(nextno);
        insertPurchaseInvoice(db(), kI1, 100);
        Header h = check(60, cardno);
        h.payType = payType;
        QString number = Posting::kAutoNo;
        // The payment has an invoice line and an account line, so a refusal has something to leave
        // out of each of the three tables counted below.
        QCOMPARE(pay(number, 1, h, {{kI1, 60}}, {{QStringLiteral("6100"), 5}}), answer);
        QCOMPARE(nextCheck(), after);
        if (answer.isEmpty())
            return;
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("apcheck")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("appay")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("glckdetail")), 0);
        QCOMPARE(purchaseBalance(db(), kI1), m(100));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_appayment")), QStringLiteral("41"));
    }

    // A check on a bank that is not there fails as any other error inside the transaction.
    void checkOnAnUnknownBank() {
        insertPurchaseInvoice(db(), kI1, 100);
        Header h = check(60, QStringLiteral("000123"));
        h.bankid = QStringLiteral("NOBANK");
        QString number = Posting::kAutoNo;
        const QString answer = pay(number, 1, h, {{kI1, 60}});
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(m_tdb->count(QStringLiteral("apcheck")), 0);
        QCOMPARE(purchaseBalance(db(), kI1), m(100));
    }

    void editNeverMovesTheCheckNumber() {
        insertPurchaseInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 60}}, check(60, QStringLiteral("000123")));
        QCOMPARE(nextCheck(), QStringLiteral("000124"));
        QString edit = lock(number);
        // 000124 is now the bank's next number, the very case in which a new check would move it
        // to 000125; the edit must not.
        QCOMPARE(pay(edit, 2, check(60, QStringLiteral("000124")),
                     {{kI1, 60, 0, QStringLiteral("K004100001"), 60}}),
                 QString());
        QCOMPARE(nextCheck(), QStringLiteral("000124"));
        QCOMPARE(stored(number).text(u"cardno"), QStringLiteral("000124"));
        // The new check number reaches the stored line although its amount is the same. A new
        // payment date alone does not, as unchangedLineIsNotRewritten shows.
        QCOMPARE(line(QStringLiteral("K004100001")).text(u"cardno"), QStringLiteral("000124"));
        QCOMPARE(purchaseBalance(db(), kI1), m(40));
    }

    void residue_data() {
        QTest::addColumn<double>("open");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("flag");
        // A remainder of less than a cent either way becomes 0 and the invoice counts as paid with
        // payflag 3: 100.004 less 100 leaves 0.004, and 99.991 less 100 leaves -0.009. A full cent
        // is a real balance, so 100.01 keeps 0.01 open with payflag 0.
        QTest::newRow("0.004 is 0") << 100.004 << 100.0 << 0.0 << 3;
        QTest::newRow("exactly 0.01 stays") << 100.01 << 100.0 << 0.01 << 0;
        QTest::newRow("-0.009 is 0") << 99.991 << 100.0 << 0.0 << 3;
        // A payment never takes an invoice below 0: a cent over is refused, the invoice as it
        // was.
        QTest::newRow("exactly -0.01 is refused") << 99.99 << 100.0 << 99.99 << 0;
        QTest::newRow("overpaid is refused") << 95.0 << 100.0 << 95.0 << 0;
    }
    void residue() {
        QFETCH(double, open);
        QFETCH(double, paid);
        QFETCH(double, stored);
        QFETCH(int, flag);
        insertPurchaseInvoice(db(), kI1, open);
        QString number = Posting::kAutoNo;
        const QString answer = pay(number, 1, check(paid, QStringLiteral("000123")), {{kI1, paid}});
        // The refused rows are those whose stored value repeats the open one, so a row for an
        // accepted payment must change the balance.
        QCOMPARE(answer.isEmpty(), stored != open);
        QCOMPARE(purchaseBalance(db(), kI1), m(stored));
        QCOMPARE(purchasePayflag(db(), kI1), flag);
        // A refused check keeps the bank's next number.
        QCOMPARE(nextCheck(),
                 answer.isEmpty() ? QStringLiteral("000124") : QStringLiteral("000123"));
    }

    void missingInvoiceSavesNothing() {
        insertPurchaseInvoice(db(), kI1, 100);
        QString number = Posting::kAutoNo;
        // The line on I1 is good and stands ahead of the missing one, so its balance of 100 and
        // the bank's unmoved number show that one bad line undoes the whole payment.
        QCOMPARE(pay(number, 1, check(150, QStringLiteral("000123")),
                     {{kI1, 100}, {QStringLiteral("GONE"), 50}}, {{QStringLiteral("6100"), 5}}),
                 QStringLiteral("Transaction No : GONE not found! Check this transaction No. then "
                                "try again!"));
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(purchaseBalance(db(), kI1), m(100));
        QCOMPARE(nextCheck(), QStringLiteral("000123"));
        for (const char* t : {"apcheck", "appay", "glckdetail"})
            QCOMPARE(m_tdb->count(QString::fromLatin1(t)), 0);
    }

    void editMovesTheInvoicesByTheChange_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("dc");
        // The balance after the edit is 200 less the new amount and discount: 60 and 5 leave 135,
        // 100 and 3 leave 97.
        QTest::addColumn<double>("open");
        QTest::addColumn<bool>("stored");
        // The stored line paid 100.00 with a discount of 5.00 on an invoice of 200.00.
        QTest::newRow("amount 100 to 60") << 60.0 << 5.0 << 135.0 << true;
        QTest::newRow("discount 5 to 3") << 100.0 << 3.0 << 97.0 << true;
        // A line goes only when amount and discount are both 0; with a discount of 5 left it stays
        // and keeps the invoice at 195.
        QTest::newRow("nothing left deletes the line") << 0.0 << 0.0 << 200.0 << false;
        QTest::newRow("a discount alone keeps it") << 0.0 << 5.0 << 195.0 << true;
    }
    void editMovesTheInvoicesByTheChange() {
        QFETCH(double, amount);
        QFETCH(double, dc);
        QFETCH(double, open);
        QFETCH(bool, stored);
        insertPurchaseInvoice(db(), kI1, 200);
        const QString number = newPayment({{kI1, 100, 5}}, check(100));
        QCOMPARE(purchaseBalance(db(), kI1), m(95));
        QString edit = lock(number);
        // The line sends its new amount and discount, its key, then the amount and discount it had
        // before. The 1 at the end is the last invoice counter, as one line is stored.
        QCOMPARE(pay(edit, 2, check(amount),
                     {{kI1, amount, dc, QStringLiteral("K004100001"), 100, 5}}, {}, 1),
                 QString());
        QCOMPARE(purchaseBalance(db(), kI1), m(open));
        QCOMPARE(keys(number).size(), stored ? 1 : 0);
        if (stored)
            QCOMPARE(line(QStringLiteral("K004100001")).money(u"amount"), m(amount));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    // An edit gives back what the stored line paid, whatever the form sends as its original
    // amount and discount.
    void editReversesTheStoredLine() {
        insertPurchaseInvoice(db(), kI1, 200);
        const QString number = newPayment({{kI1, 100, 5}}, check(100));
        QString edit = lock(number);
        // The form claims 20 and 1 as the old values while 100 and 5 are stored. Giving back the
        // stored 105 takes 95 to 200, and less 60 that is 140; giving back 21 would have ended at
        // 56.
        QCOMPARE(
            pay(edit, 2, check(60), {{kI1, 60, 0, QStringLiteral("K004100001"), 20, 1}}, {}, 1),
            QString());
        QCOMPARE(purchaseBalance(db(), kI1), m(140));
    }

    void unchangedLineIsNotRewritten() {
        insertPurchaseInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 60}}, check(60));
        QString edit = lock(number);
        Header h = check(60);
        // Only the header's date changes. The header takes it over, but a line with nothing else
        // changed is not written, so its paydate remains the old day.
        h.date = kPayDate.addDays(3);
        QCOMPARE(pay(edit, 2, h, {{kI1, 60, 0, QStringLiteral("K004100001"), 60}}, {}, 1),
                 QString());
        QCOMPARE(line(QStringLiteral("K004100001")).date(u"paydate"), kPayDate);
        QCOMPARE(stored(number).date(u"paymentdate"), kPayDate.addDays(3));
        QCOMPARE(purchaseBalance(db(), kI1), m(40));
    }

    void editAddsInvoiceLinesAfterTheLastCounter() {
        for (const QString& inv : {kI1, kI2, kI3})
            insertPurchaseInvoice(db(), inv, 100);
        const QString number = newPayment({{kI1, 10}, {kI2, 10}}, check(20));
        QString edit = lock(number);
        // The edit sends just the new line, without a key, and 2 as the last counter, so it
        // becomes K004100003. Stored lines that are not sent stay as they are; leaving a line out
        // does not delete it.
        QCOMPARE(pay(edit, 2, check(50), {{kI3, 30}}, {}, 2), QString());
        QCOMPARE(keys(number), (QStringList{"K004100001", "K004100002", "K004100003"}));
        QCOMPARE(purchaseBalance(db(), kI3), m(70));
    }

    void editOfTheAccountLines() {
        insertPurchaseInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 10}}, check(60),
                                          {{QStringLiteral("6100"), 20},
                                           {QStringLiteral("6200"), 20},
                                           {QStringLiteral("6300"), 10}});
        QCOMPARE(accounts(number), (QStringList{"K00410001 6100 20.00", "K00410002 6200 20.00",
                                                "K00410003 6300 10.00"}));
        QString edit = lock(number);
        int lastAcct = 3;
        // Three lines were stored, so counting resumes after 3. Account 6400 is new with amount 0
        // and takes no counter, so 6500 gets 4 and 6600 gets 5, the value lastAcct comes back
        // with.
        QCOMPARE(payCounting(edit, 2, check(75), {},
                             {{QStringLiteral("6100"), 25, QStringLiteral("K00410001")},
                              {QStringLiteral("6200"), 0, QStringLiteral("K00410002")},
                              {QStringLiteral("6400"), 0},
                              {QStringLiteral("6500"), 15},
                              {QStringLiteral("6600"), 5}},
                             1, lastAcct),
                 QString());
        QCOMPARE(lastAcct, 5);
        // The line left out keeps its row, the one sent with 0 is gone, the new ones follow the
        // last counter.
        QCOMPARE(accounts(number), (QStringList{"K00410001 6100 25.00", "K00410003 6300 10.00",
                                                "K00410004 6500 15.00", "K00410005 6600 5.00"}));
        QCOMPARE(purchaseBalance(db(), kI1), m(90));
    }

    void storedAccountLineThatIsGone() {
        const QString number = newPayment({}, check(20), {{QStringLiteral("6100"), 20}});
        // The row goes while the form still holds its key, so the edit must be refused rather than
        // store the line anew. The header's amount stays 20, not 25, so nothing of the edit
        // remains.
        db().execute(QStringLiteral("DELETE FROM glckdetail"));
        QString edit = lock(number);
        const QString answer =
            pay(edit, 2, check(25), {}, {{QStringLiteral("6100"), 25, number + "0001"}}, 0, 1);
        QCOMPARE(answer, QStringLiteral("Error :3021 The line ") + number +
                             QStringLiteral("0001 is no longer stored."));
        QCOMPARE(stored(number).money(u"amount"), m(20));
        QCOMPARE(m_tdb->count(QStringLiteral("glckdetail")), 0);
    }

    void failedEditLeavesTheAccountCounter() {
        const QString number = newPayment({}, check(20), {{QStringLiteral("6100"), 20}});
        QString edit = lock(number);
        // The new account line would have taken counter 2. As the missing invoice undoes the edit,
        // the caller's lastAcct must stay 1, or a second try would skip a key. The lock stays too,
        // so the document is still held for that try.
        int lastAcct = 1;
        QCOMPARE(payCounting(edit, 2, check(30), {{QStringLiteral("GONE"), 10}},
                             {{QStringLiteral("6500"), 10}}, 0, lastAcct),
                 QStringLiteral("Transaction No : GONE not found! Check this transaction No. then "
                                "try again!"));
        QCOMPARE(lastAcct, 1);
        QCOMPARE(accounts(number), QStringList{QStringLiteral("K00410001 6100 20.00")});
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    // An account line is found under its own payment only: a key of another payment is not
    // rewritten.
    void accountLineOfAnotherPaymentIsNotTouched() {
        const QString first = newPayment({}, check(20), {{QStringLiteral("6100"), 20}});
        const QString second = newPayment({}, check(30), {{QStringLiteral("6200"), 30}});
        QString edit = lock(second);
        int lastAcct = 1;
        // K00410001 exists, but under K0041, while K0042 is being edited. A search by the key
        // alone would turn the first payment's 6100 20.00 into 6900 99.00.
        const QString answer = payCounting(
            edit, 2, check(30), {}, {{QStringLiteral("6900"), 99, first + QStringLiteral("0001")}},
            0, lastAcct);
        QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        QCOMPARE(accounts(first), QStringList{QStringLiteral("K00410001 6100 20.00")});
        QCOMPARE(accounts(second), QStringList{QStringLiteral("K00420001 6200 30.00")});
    }

    void otherPayablePayment() {
        // A payment needs neither a vendor nor an invoice line: with custno empty it is stored
        // with its account line alone, and appay stays empty.
        Header h = check(75);
        h.custno.clear();
        const QString number = newPayment({}, h, {{QStringLiteral("6100"), 75}});
        QCOMPARE(stored(number).text(u"custno"), QString());
        QCOMPARE(stored(number).text(u"custname"), QStringLiteral("Customer "));
        QCOMPARE(m_tdb->count(QStringLiteral("appay")), 0);
        QCOMPARE(accounts(number), QStringList{QStringLiteral("K00410001 6100 75.00")});
    }

    void editKeepsTheBankMarks() {
        insertPurchaseInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 60}}, check(60));
        // bposted is still 0, so the edit is let through in spite of the btransnum. The edit keeps
        // btransnum but sets glck back from 1 to 0.
        db().execute(QStringLiteral("UPDATE apcheck SET btransnum = 'R4', glck = 1 WHERE "
                                    "transnum = ?"),
                     {number});
        QString edit = lock(number);
        QCOMPARE(pay(edit, 2, check(60), {}, {}, 1), QString());
        QCOMPARE(stored(number).toInt(u"bposted"), 0);
        QCOMPARE(stored(number).text(u"btransnum"), QStringLiteral("R4"));
        QCOMPARE(stored(number).toInt(u"glck"), 0);
    }

    void reconciledCheckIsRefused() {
        insertPurchaseInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 60}}, check(60));
        // bposted at 1 is what refuses; btransnum only supplies the R4 in the text, as
        // editKeepsTheBankMarks edits a check that carries the same R4 with bposted 0.
        db().execute(QStringLiteral("UPDATE apcheck SET bposted = 1, btransnum = 'R4' WHERE "
                                    "transnum = ?"),
                     {number});
        const QString head =
            QStringLiteral("This transaction has been reconciled already! Bank Rec. REF # : R4");
        QString edit = lock(number);
        QCOMPARE(pay(edit, 2, check(40), {{kI1, 40, 0, QStringLiteral("K004100001"), 60}}, {}, 1),
                 head + QStringLiteral(" , This transaction cannot be edited!"));
        QCOMPARE(m_server->Update_ApPaymentVoid(number, {}, QStringLiteral("BOB")),
                 head + QStringLiteral(" , This transaction cannot be voided!"));
        QCOMPARE(purchaseBalance(db(), kI1), m(40));
        QCOMPARE(stored(number).money(u"amount"), m(60));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("apcheckvoid")), 0);
    }

    void voidGivesEverythingBack() {
        insertPurchaseInvoice(db(), kI1, 102);
        insertPurchaseInvoice(db(), kI2, 50);
        // I1 is closed exactly, by 100 and the discount of 2 on 102. I2 is paid by two lines, 20
        // and 10, so the void has to give back each line, not each invoice once, to bring it to 50
        // again.
        const QString number =
            newPayment({{kI1, 100, 2}, {kI2, 20}, {kI2, 10}}, check(130, QStringLiteral("000123")),
                       {{QStringLiteral("6100"), 7}});
        QCOMPARE(purchaseBalance(db(), kI1), Money());
        QCOMPARE(purchasePayflag(db(), kI1), 3);
        QCOMPARE(nextCheck(), QStringLiteral("000124"));
        Clock::setForTesting(QDateTime(QDate(2025, 7, 2), QTime(8, 15)));
        lock(number);
        QCOMPARE(m_server->Update_ApPaymentVoid(number, QStringLiteral("wrong vendor"),
                                                QStringLiteral("BOB")),
                 QString());
        QCOMPARE(purchaseBalance(db(), kI1), m(102));
        QCOMPARE(purchasePayflag(db(), kI1), 0);
        QCOMPARE(purchaseBalance(db(), kI2), m(50));
        // A voided check's number is not given back to the bank: the next one stays 000124.
        QCOMPARE(nextCheck(), QStringLiteral("000124"));
        for (const char* t : {"apcheck", "appay", "glckdetail", "locktable"})
            QCOMPARE(m_tdb->count(QString::fromLatin1(t)), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("apcheckvoid")), 1);
        const Recordset archived =
            row(db(), QStringLiteral("apcheckvoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(archived.text(u"memo"), QStringLiteral("wrong vendor"));
        QCOMPARE(archived.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(archived.date(u"inputdate"), QDate(2025, 7, 2));
        QCOMPARE(archived.time(u"inputtime"), QTime(8, 15));
        QCOMPARE(archived.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(archived.toInt(u"glck"), 0);
        QVERIFY(!archived.isNull(u"glck"));
        QCOMPARE(archived.money(u"amount"), m(130));
        QCOMPARE(archived.text(u"cardno"), QStringLiteral("000123"));
        Recordset lines = db().query(
            QStringLiteral("SELECT * FROM appayvoid WHERE transnum = ? ORDER BY transnumseq"),
            {number});
        QCOMPARE(lines.recordCount(), 3);
        QCOMPARE(lines.text(u"transnumseq"), QStringLiteral("K004100001"));
        QCOMPARE(lines.money(u"amount"), m(100));
        QCOMPARE(lines.money(u"dc"), m(2));
        QCOMPARE(lines.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(lines.text(u"custno"), QStringLiteral("V1"));
        QCOMPARE(m_server->Update_ApPaymentVoid(number, {}, {}), Posting::kNotFoundVoid);
    }

    // The payables aging as of a past date sees the void of a later day: as of a day between
    // the payment and its void the invoice held what the payment left; before the payment, all.
    void voidShowsInTheAgingBeforeIt() {
        exec(QStringLiteral("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor one')"));
        insertPurchaseInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 60}}, check(60));
        Clock::setForTesting(QDateTime(kPayDate.addDays(20), QTime(9, 0)));
        lock(number);
        QCOMPARE(m_server->Update_ApPaymentVoid(number, {}, QStringLiteral("BOB")), QString());
        QCOMPARE(purchaseBalance(db(), kI1), m(100));
        const auto balanceAsOf = [&](QDate d) {
            report::ReportReader reader(db());
            aging::AsOfRequest r;
            r.asOf = d;
            r.ledger = aging::Ledger::Payables;
            const aging::AgingModel model = aging::buildAsOf(reader, r);
            return model.totals.balance;
        };
        // Both limits count their own day: on the payment's day 100 less 60 is already 40, and on
        // the day of the void, 20 days later, the balance is 100 again.
        QCOMPARE(balanceAsOf(kPayDate), m(40));
        QCOMPARE(balanceAsOf(kPayDate.addDays(10)), m(40));
        QCOMPARE(balanceAsOf(kPayDate.addDays(-1)), m(100));
        QCOMPARE(balanceAsOf(kPayDate.addDays(20)), m(100));
    }

    void voidOfAMissingInvoiceChangesNothing() {
        for (const QString& inv : {kI1, kI2, kI3})
            insertPurchaseInvoice(db(), inv, 100);
        const QString number = newPayment({{kI1, 10}, {kI2, 20}, {kI3, 30}}, check(60));
        // Only the third invoice is missing, so the first two could be given back. Their balances
        // of 90 and 80 show that the void is all or nothing, with the lines, the lock and the
        // empty archives as before.
        db().execute(QStringLiteral("DELETE FROM poinv WHERE invno = ?"), {kI3});
        lock(number);
        QCOMPARE(m_server->Update_ApPaymentVoid(number, {}, {}),
                 QStringLiteral("Transaction No : I3 not found! Check this transaction No. then "
                                "try again!"));
        QCOMPARE(purchaseBalance(db(), kI1), m(90));
        QCOMPARE(purchaseBalance(db(), kI2), m(80));
        QCOMPARE(m_tdb->count(QStringLiteral("apcheckvoid")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("appayvoid")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("appay")), 3);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    void notFound() {
        // The row has the number asked for but type PRE, and the payment calls answer as if no
        // such document existed.
        db().execute(QStringLiteral("INSERT INTO apcheck (transnum, type, amount, paymentdate) "
                                    "VALUES ('K0099', 'PRE', 10, ?)"),
                     {kPayDate});
        QString number = QStringLiteral("K0099");
        // With the period closed as well, the answer shows which check comes first: not found wins
        // over closed.
        closeThrough(db(), kPayDate.addDays(30));
        QCOMPARE(pay(number, 2, check(10), {}), Posting::kNotFoundUpdate);
        QCOMPARE(m_server->Update_ApPaymentVoid(number, {}, {}), Posting::kNotFoundVoid);
        QCOMPARE(m_tdb->count(QStringLiteral("apcheck")), 1);
    }

    void closedPeriod() {
        insertPurchaseInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 60}}, check(60));
        // The payment's own day is still open, so it is the new date, five days earlier, that
        // refuses the edit.
        closeThrough(db(), kPayDate.addDays(-1));
        QString edit = lock(number);
        Header into = check(60);
        into.date = kPayDate.addDays(-5);
        QCOMPARE(pay(edit, 2, into, {}, {}, 1), kClosed);
        // Closing is inclusive: with the payment's own day as the last closed one, a new payment,
        // an edit and a void are all refused.
        closeThrough(db(), kPayDate);
        QString fresh = Posting::kAutoNo;
        QCOMPARE(pay(fresh, 1, check(10), {{kI1, 10}}), kClosed);
        QCOMPARE(pay(edit, 2, check(60), {}, {}, 1), kClosed);
        QCOMPARE(m_server->Update_ApPaymentVoid(number, {}, {}), kClosed);
        QCOMPARE(purchaseBalance(db(), kI1), m(40));
        QCOMPARE(m_tdb->count(QStringLiteral("apcheck")), 1);
    }

    void duplicateTypedNumber() {
        const QString number = newPayment({}, check(20), {{QStringLiteral("6100"), 20}});
        // Sends a stored number with flag 1, so a new payment is asked for under it. The first
        // payment keeps its line and gets none for 6200.
        QString again = number;
        const QString answer = pay(again, 1, check(30), {}, {{QStringLiteral("6200"), 30}});
        QVERIFY2(answer.contains(QStringLiteral("Pay. Register No.")), qPrintable(answer));
        QCOMPARE(accounts(number), QStringList{QStringLiteral("K00410001 6100 20.00")});
    }
};

QTEST_GUILESS_MAIN(TestVendorPayments)
#include "tst_vendorpayments.moc"
