#include <QTest>

#include "CheckFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
const QString kI1 = QStringLiteral("I1");
const QString kI2 = QStringLiteral("I2");
const QString kI3 = QStringLiteral("I3");

QString notFoundCheck(const QString& number) {
    return QStringLiteral("Error : Postdate check Register No : ") + number +
           QStringLiteral(" not found ! Update canceled !");
}
QString invoiceMissing(const QString& invno) {
    return QStringLiteral("Invoice No : ") + invno +
           QStringLiteral(" not found! Check this invoice then try again!");
}
}  // namespace

class TestPostdatedChecks : public QObject, private ServerFixture {
    Q_OBJECT

    QString post(QString& number, int flag, const Header& h, const QList<Line>& ls,
                 int lastAutoNo = 0) {
        Header p = h;
        p.type = QStringLiteral("PDC");
        return m_server->Update_PostdateCheck(number, flag, header(HeaderLayout::Payment, p),
                                              lines(LineLayout::Payment, ls, p), lastAutoNo);
    }
    QString newCheck(const QList<Line>& ls, const Header& h = {}) {
        return autoNumbered([&](QString& number) { return post(number, 1, h, ls); });
    }
    QString convert(const QList<Convert>& checks) {
        return m_server->Update_PostdateCheckConvert(convertRecord(checks));
    }
    Recordset headerRow(const QString& number) {
        return row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {number});
    }
    Recordset line(const QString& key) {
        return row(db(), QStringLiteral("arpay"), QStringLiteral("transnumseq = ?"), {key});
    }
    QStringList keys(const QString& number) {
        return lineKeys(db(), QStringLiteral("arpay"), number);
    }
    // The check of the worked example: 100 on I1, 250 with discount 5 on I2, numbered D0001.
    QString exampleCheck() {
        insertInvoice(db(), kI1, 500);
        insertInvoice(db(), kI2, 500);
        Header h;
        h.amount = 350;
        return newCheck({{kI1, 100}, {kI2, 250, 5}}, h);
    }
    // The example check's stored lines as the form sends them back for an edit.
    QList<Line> storedExample(const QString& number, double firstAmount = 100, double firstDc = 0) {
        return {{kI1, firstAmount, firstDc, number + QStringLiteral("00001"), 100, 0},
                {kI2, 250, 5, number + QStringLiteral("00002"), 250, 5}};
    }

private slots:
    void init() {
        openDatabase();
        setSource(db(), QStringLiteral("no_pdc"), QStringLiteral("D"), 1, 4);
        setSource(db(), QStringLiteral("no_payment"), QString(), 501, 0);
        startServer();
    }
    void cleanup() { closeAll(); }

    void newCheckHoldsItsLinesOnTheInvoices() {
        const QString number = exampleCheck();
        QCOMPARE(number, QStringLiteral("D0001"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_pdc")), QStringLiteral("2"));
        QCOMPARE(held(db(), kI1), m(100));
        QCOMPARE(held(db(), kI2), m(255));
        QCOMPARE(balance(db(), kI1), m(500));
        QCOMPARE(balance(db(), kI2), m(500));
        QCOMPARE(payflag(db(), kI2), 0);
        QCOMPARE(keys(number), (QStringList{"D000100001", "D000100002"}));
        const Recordset hdr = headerRow(number);
        QCOMPARE(hdr.text(u"type"), QStringLiteral("PDC"));
        QCOMPARE(hdr.money(u"amount"), m(350));
        const Recordset l = line(QStringLiteral("D000100002"));
        QCOMPARE(l.text(u"type"), QStringLiteral("PDC"));
        QCOMPARE(l.date(u"paydate"), kPayDate);
        QCOMPARE(l.toInt(u"payflag"), 0);
        QCOMPARE(l.money(u"dc"), m(5));
    }

    // An edit takes back what the stored line holds, whatever the form sends as its original
    // amount and discount.
    void editReversesTheStoredLine() {
        const QString number = exampleCheck();
        Header h;
        h.amount = 310;
        QString edit = number;
        QCOMPARE(post(edit, 2, h, {{kI1, 60, 0, number + QStringLiteral("00001"), 10, 5}}),
                 QString());
        QCOMPARE(held(db(), kI1), m(60));
        QCOMPARE(balance(db(), kI1), m(500));
    }

    void editingTheDateRewritesTheHeaderAlone() {
        const QString number = exampleCheck();
        Header h;
        h.amount = 350;
        h.date = QDate(2025, 6, 20);
        QString edit = number;
        QCOMPARE(post(edit, 2, h, storedExample(number)), QString());
        QCOMPARE(headerRow(number).date(u"paymentdate"), h.date);
        for (const QString& key : keys(number))
            QCOMPARE(line(key).date(u"paydate"), kPayDate);
        QCOMPARE(held(db(), kI1), m(100));
        QCOMPARE(held(db(), kI2), m(255));
    }

    void editingTheCheckNumberRewritesEveryLine() {
        const QString number = exampleCheck();
        Header h;
        h.amount = 350;
        h.cardno = QStringLiteral("2002");
        QString edit = number;
        QCOMPARE(post(edit, 2, h, storedExample(number)), QString());
        for (const QString& key : keys(number))
            QCOMPARE(line(key).text(u"cardno"), QStringLiteral("2002"));
        QCOMPARE(keys(number).size(), 2);
        QCOMPARE(held(db(), kI1), m(100));
        QCOMPARE(held(db(), kI2), m(255));
    }

    void editsMoveTheHeldAmountByTheDifference_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("dc");
        QTest::addColumn<double>("heldAfter");
        QTest::addColumn<bool>("lineStays");
        QTest::newRow("raised") << 130.0 << 2.0 << 132.0 << true;
        QTest::newRow("lowered") << 40.0 << 0.0 << 40.0 << true;
        QTest::newRow("sent with nothing") << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("discount alone") << 0.0 << 3.0 << 3.0 << true;
    }
    void editsMoveTheHeldAmountByTheDifference() {
        QFETCH(double, amount);
        QFETCH(double, dc);
        QFETCH(double, heldAfter);
        QFETCH(bool, lineStays);
        const QString number = exampleCheck();
        QString edit = number;
        // Only the first line is sent: the second, left out, keeps its row and its held amount.
        QCOMPARE(post(edit, 2, {}, {storedExample(number, amount, dc).first()}), QString());
        QCOMPARE(held(db(), kI1), m(heldAfter));
        QCOMPARE(balance(db(), kI1), m(500));
        QCOMPARE(keys(number).contains(number + QStringLiteral("00001")), lineStays);
        QCOMPARE(held(db(), kI2), m(255));
        QVERIFY(keys(number).contains(number + QStringLiteral("00002")));
    }

    void addedLinesCountOnFromTheLastCounter() {
        const QString number = exampleCheck();
        insertInvoice(db(), kI3, 80);
        QString edit = number;
        QCOMPARE(post(edit, 2, {}, {{kI3, 30}, {kI3, 0}}, 7), QString());
        QCOMPARE(keys(number), (QStringList{number + "00001", number + "00002", number + "00008",
                                            number + "00009"}));
        QCOMPARE(held(db(), kI3), m(30));
    }

    void refusalsLeaveNothing_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("answer");
        QTest::newRow("missing invoice")
            << 1 << QStringLiteral("Auto No.") << false << invoiceMissing(QStringLiteral("NOPE"));
        QTest::newRow("edit of no check")
            << 2 << QStringLiteral("D0999") << true << Posting::kNotFoundUpdate;
        QTest::newRow("closed period") << 1 << QStringLiteral("Auto No.") << true << kClosed;
    }
    void refusalsLeaveNothing() {
        QFETCH(int, flag);
        QFETCH(QString, number);
        QFETCH(bool, closed);
        QFETCH(QString, answer);
        insertInvoice(db(), kI1, 500);
        if (closed)
            closeThrough(db(), kPayDate);
        QString n = number;
        QCOMPARE(post(n, flag, {}, {{kI1, 100}, {QStringLiteral("NOPE"), 10}}), answer);
        QCOMPARE(n, number);
        QCOMPARE(held(db(), kI1), Money());
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_pdc")), QStringLiteral("1"));
    }

    // A check never holds more of an invoice than is open on it: its balance less what other
    // checks hold, with what an edited line held before given back.
    void holdsAtMostWhatIsOpen_data() {
        QTest::addColumn<double>("otherHeld");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("dc");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the whole balance") << 0.0 << 490.0 << 10.0 << false;
        QTest::newRow("a cent over") << 0.0 << 490.01 << 10.0 << true;
        QTest::newRow("beside another check, what is left") << 200.0 << 300.0 << 0.0 << false;
        QTest::newRow("beside another check, more") << 200.0 << 300.0 << 1.0 << true;
    }
    void holdsAtMostWhatIsOpen() {
        QFETCH(double, otherHeld);
        QFETCH(double, amount);
        QFETCH(double, dc);
        QFETCH(bool, refused);
        insertInvoice(db(), kI1, 500);
        if (otherHeld > 0)
            QCOMPARE(newCheck({{kI1, otherHeld}}), QStringLiteral("D0001"));
        const int checks = m_tdb->count(QStringLiteral("arpayheader"));
        Header h;
        h.amount = amount;
        QString n = QStringLiteral("Auto No.");
        const QString answer = post(n, 1, h, {{kI1, amount, dc}});
        if (refused) {
            QVERIFY2(answer.contains(QStringLiteral("more than its open balance")),
                     qPrintable(answer));
            QCOMPARE(held(db(), kI1), m(otherHeld));
            QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), checks);
        } else {
            QCOMPARE(answer, QString());
            QCOMPARE(held(db(), kI1), m(otherHeld + amount + dc));
        }
    }
    void editMayHoldWhatTheLineHeldBefore() {
        const QString number = exampleCheck();  // holds 100 of I1's 500
        Header h;
        h.amount = 750;
        QString edit = number;
        QCOMPARE(post(edit, 2, h, storedExample(number, 500)), QString());
        QCOMPARE(held(db(), kI1), m(500));
        edit = number;
        h.amount = 751;
        QVERIFY(post(edit, 2, h, storedExample(number, 501)).contains(QStringLiteral("open")));
        QCOMPARE(held(db(), kI1), m(500));
    }

    void typedNumberOfAStoredCheckIsADuplicate() {
        const QString number = exampleCheck();
        QString again = number;
        const QString answer = post(again, 1, {}, {{kI1, 10}});
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")), qPrintable(answer));
        QVERIFY(answer.contains(QStringLiteral("Postdate Check Register No.")));
        QCOMPARE(held(db(), kI1), m(100));
    }

    void voidGivesTheHeldAmountsBackAndArchives() {
        const QString number = exampleCheck();
        const QDateTime now(QDate(2025, 8, 2), QTime(10, 15));
        Clock::setForTesting(now);
        // The void moves no balance: it needs no open period.
        closeThrough(db(), QDate(2025, 7, 31));
        holdLock(db(), QStringLiteral("arpay"), number, QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        QList<Recordset> before;
        for (const QString& key : keys(number))
            before << line(key);
        QCOMPARE(m_server->Update_PostdateCheckVoid(number, QStringLiteral("wrong customer"),
                                                    QStringLiteral("BOB")),
                 QString());
        QCOMPARE(held(db(), kI1), Money());
        QCOMPARE(held(db(), kI2), Money());
        QCOMPARE(balance(db(), kI2), m(500));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        const Recordset arch =
            row(db(), QStringLiteral("arpayheadervoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(arch.text(u"memo"), QStringLiteral("wrong customer"));
        QCOMPARE(arch.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(arch.date(u"inputdate"), now.date());
        QCOMPARE(arch.text(u"type"), QStringLiteral("PDC"));
        QCOMPARE(arch.money(u"amount"), m(350));
        for (const Recordset& l : before) {
            const Recordset a = row(db(), QStringLiteral("arpayvoid"),
                                    QStringLiteral("transnumseq = ?"), {l.text(u"transnumseq")});
            QVERIFY(!a.eof());
            for (const QString& c : CashPosting::kLineColumns)
                QCOMPARE(a.value(c), l.value(c));
        }
        QCOMPARE(m_server->Update_PostdateCheckVoid(number, {}, QStringLiteral("BOB")),
                 Posting::kNotFoundVoid);
    }

    void voidWithAMissingInvoiceChangesNothing() {
        const QString number = exampleCheck();
        db().execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {kI2});
        QCOMPARE(m_server->Update_PostdateCheckVoid(number, {}, QStringLiteral("BOB")),
                 invoiceMissing(kI2));
        QCOMPARE(held(db(), kI1), m(100));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheadervoid")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayvoid")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 2);
    }

    // --- conversion ---

    void conversionRenamesChecksInRecordOrder() {
        insertInvoice(db(), kI1, 500);
        insertInvoice(db(), kI2, 500);
        insertInvoice(db(), kI3, 500);
        Header first;
        first.amount = 150;
        first.cardno = QStringLiteral("3003");
        const QString a = newCheck({{kI1, 100}, {kI2, 50}}, first);
        Header second;
        second.amount = 70;
        second.cardno = QStringLiteral("4004");
        const QString b = newCheck({{kI3, 70}}, second);
        // The first check's lines keep no gaps of their own: an edit added one at counter 9.
        QString edit = a;
        QCOMPARE(post(edit, 2, first, {{kI3, 10}}, 8), QString());
        QCOMPARE(convert({{b}, {a}}), QString());

        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("503"));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'PDC'")), 0);
        const Recordset pb = headerRow(QStringLiteral("501"));
        QCOMPARE(pb.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(pb.text(u"cardno"), QStringLiteral("4004"));
        const Recordset pa = headerRow(QStringLiteral("502"));
        QCOMPARE(pa.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(pa.date(u"paymentdate"), kConvertDate);
        QCOMPARE(pa.date(u"inputdate"), kConvertDate);
        QCOMPARE(pa.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(pa.money(u"amount"), m(150));
        QCOMPARE(pa.text(u"custno"), QStringLiteral("C1"));
        QCOMPARE(pa.text(u"cardno"), QStringLiteral("3003"));
        QCOMPARE(pa.text(u"memo"), QStringLiteral("memo"));
        QCOMPARE(keys(QStringLiteral("502")), (QStringList{"50200001", "50200002", "50200003"}));
        QCOMPARE(keys(QStringLiteral("501")), (QStringList{"50100001"}));
        for (const QString& key : keys(QStringLiteral("502"))) {
            const Recordset l = line(key);
            QCOMPARE(l.text(u"type"), QStringLiteral("PAY"));
            QCOMPARE(l.date(u"paydate"), kConvertDate);
            QCOMPARE(l.toInt(u"payflag"), 0);
        }
        QCOMPARE(keys(a), QStringList());
        QCOMPARE(balance(db(), kI1), m(400));
        QCOMPARE(balance(db(), kI3), m(420));
        for (const QString& inv : {kI1, kI2, kI3})
            QCOMPARE(held(db(), inv), Money());
        // The old number is gone: neither void nor a second conversion finds it.
        QCOMPARE(m_server->Update_PostdateCheckVoid(a, {}, QStringLiteral("BOB")),
                 Posting::kNotFoundVoid);
        QCOMPARE(convert({{a}}), notFoundCheck(a));
    }

    void conversionPaysTheInvoice_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("dc");
        QTest::addColumn<double>("otherHeld");
        QTest::addColumn<double>("balanceAfter");
        QTest::addColumn<double>("heldAfter");
        QTest::addColumn<int>("flag");
        QTest::newRow("settled with discount") << 98.0 << 2.0 << 0.0 << 0.0 << 0.0 << 3;
        QTest::newRow("part, another check still held") << 50.0 << 0.0 << 10.0 << 50.0 << 10.0 << 0;
        QTest::newRow("no near-zero rule") << 99.996 << 0.0 << 0.0 << 0.004 << 0.0 << 0;
    }
    void conversionPaysTheInvoice() {
        QFETCH(double, amount);
        QFETCH(double, dc);
        QFETCH(double, otherHeld);
        QFETCH(double, balanceAfter);
        QFETCH(double, heldAfter);
        QFETCH(int, flag);
        insertInvoice(db(), kI1, 100);
        const QString number = newCheck({{kI1, amount, dc}});
        if (otherHeld != 0)
            newCheck({{kI1, otherHeld}});
        QCOMPARE(convert({{number}}), QString());
        QCOMPARE(balance(db(), kI1), m(balanceAfter));
        QCOMPARE(held(db(), kI1), m(heldAfter));
        QCOMPARE(payflag(db(), kI1), flag);
    }

    void conversionRefusalsConvertNothing_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("answer");
        QTest::newRow("listed twice") << "twice" << notFoundCheck(QStringLiteral("D0001"));
        QTest::newRow("missing invoice on the second") << "invoice" << invoiceMissing(kI2);
        QTest::newRow("closed date") << "closed" << kClosed;
        QTest::newRow("locked elsewhere")
            << "locked"
            << QStringLiteral(
                   "Postdate Check Register No.: 'D0002' is being used in the Entry "
                   "by User 'BOB' on Machine : 'PC2'");
        QTest::newRow("unset number source")
            << "source"
            << QStringLiteral("Error : Number source no_payment is not set up ! Update canceled !");
    }
    void conversionRefusalsConvertNothing() {
        QFETCH(QString, situation);
        QFETCH(QString, answer);
        insertInvoice(db(), kI1, 500);
        insertInvoice(db(), kI2, 500);
        const QString a = newCheck({{kI1, 100}});
        const QString b = newCheck({{kI2, 40}});
        QList<Convert> list{{a}, {b}};
        if (situation == QLatin1String("twice"))
            list = {{a}, {a}};
        else if (situation == QLatin1String("invoice"))
            db().execute(QStringLiteral("DELETE FROM soinv WHERE invno = ?"), {kI2});
        else if (situation == QLatin1String("closed"))
            closeThrough(db(), kConvertDate);
        else if (situation == QLatin1String("locked"))
            holdLock(db(), QStringLiteral("arpay"), b, QStringLiteral("PC2"),
                     QStringLiteral("BOB"));
        else if (situation == QLatin1String("source"))
            db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_payment'"));
        // The caller's own lock on the first check would go with a conversion.
        holdLock(db(), QStringLiteral("arpay"), a, QStringLiteral("PC1"), QStringLiteral("ANN"));
        const int locks = m_tdb->count(QStringLiteral("locktable"));

        QCOMPARE(convert(list), answer);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'PDC'")), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay"), QStringLiteral("type = 'PDC'")), 2);
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'PAY'")), 0);
        if (situation != QLatin1String("source"))
            QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("501"));
        QCOMPARE(held(db(), kI1), m(100));
        QCOMPARE(balance(db(), kI1), m(500));
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), locks);
    }

    void conversionTakesTheCallersOwnLock() {
        insertInvoice(db(), kI1, 500);
        const QString a = newCheck({{kI1, 100}});
        holdLock(db(), QStringLiteral("arpay"), a, QStringLiteral("PC1"), QStringLiteral("ANN"));
        QCOMPARE(convert({{a}}), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    void emptyConversionChangesNothing() {
        insertInvoice(db(), kI1, 500);
        newCheck({{kI1, 100}});
        QCOMPARE(convert({}), QString());
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("501"));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader"), QStringLiteral("type = 'PDC'")), 1);
    }

    void checkWithoutLinesConvertsItsHeader() {
        const QString a = newCheck({});
        QCOMPARE(convert({{a}}), QString());
        QCOMPARE(headerRow(QStringLiteral("501")).text(u"type"), QStringLiteral("PAY"));
    }
};

QTEST_GUILESS_MAIN(TestPostdatedChecks)
#include "tst_postdatedchecks.moc"
