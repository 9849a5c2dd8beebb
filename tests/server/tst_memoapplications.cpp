#include <QRandomGenerator>
#include <QTest>

#include "MemoFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using memos::Apply;
using memos::cents;

Q_DECLARE_METATYPE(QList<memos::Apply>)

namespace {

// What differs between the two ledgers for the tests.
struct Side {
    bool credit = true;
    QString documents;
    QString applications;
    QString archive;
    QString rowType;
    QString memoType;
    QString party;
    QString invoiceCaption;
    QString partyWord;
    QString memoCaption;
};

Side sideOf(const QString& name) {
    if (name == QLatin1String("credit"))
        return {true,
                QStringLiteral("soinv"),
                QStringLiteral("arpay"),
                QStringLiteral("arpayvoid"),
                QStringLiteral("C/A"),
                QStringLiteral("C/M"),
                QStringLiteral("C1"),
                QStringLiteral("Invoice No : "),
                QStringLiteral("customer"),
                QStringLiteral("Credit Memo No.")};
    return {false,
            QStringLiteral("poinv"),
            QStringLiteral("appay"),
            QStringLiteral("appayvoid"),
            QStringLiteral("D/A"),
            QStringLiteral("D/M"),
            QStringLiteral("V1"),
            QStringLiteral("P/O Invoice Register No : "),
            QStringLiteral("vendor"),
            QStringLiteral("Debit Memo No.")};
}

const QString kMemo = QStringLiteral("M1");

QString key(int counter) {
    return kMemo + QStringLiteral("%1").arg(counter, 5, 10, QLatin1Char('0'));
}

}  // namespace

class TestMemoApplications : public QObject, private ServerFixture {
    Q_OBJECT

    Side m_side;

    void setUp(const QString& side) {
        m_side = sideOf(side);
        const QString& t = m_side.documents;
        memos::insertDocument(db(), t, kMemo, m_side.memoType, m_side.party, cents(-10000),
                              cents(-10000));
        memos::insertDocument(db(), t, QStringLiteral("M2"), m_side.memoType, m_side.party,
                              cents(-5000), cents(-5000));
        const std::pair<const char*, qint64> invoices[] = {
            {"I1", 6000}, {"I2", 5000}, {"I3", 25000}, {"I4", 10000}};
        for (const auto& [no, amount] : invoices)
            memos::insertDocument(db(), t, QString::fromLatin1(no), QStringLiteral("INV"),
                                  m_side.party, cents(amount), cents(amount));
        memos::insertDocument(db(), t, QStringLiteral("O1"), QStringLiteral("INV"),
                              QStringLiteral("P2"), cents(1000), cents(1000));
    }

    QString apply(int flag, const QList<Apply>& lines, int lastAutoNo = 0,
                  const QString& memo = kMemo) {
        const Recordset rs = memos::applyLines(lines, m_side.rowType, m_side.party);
        return m_side.credit
                   ? m_server->Update_SalesCreditMemoApply(memo, flag, rs, {}, lastAutoNo)
                   : m_server->Update_PurchaseDebitMemoApply(memo, flag, rs, {}, lastAutoNo);
    }
    QString voidAll(const QString& memo = kMemo) {
        return m_side.credit
                   ? m_server->Update_SalesCreditMemoApplyVoid(memo, {}, QStringLiteral("ANN"))
                   : m_server->Update_PurchaseDebitMemoApplyVoid(memo, {}, QStringLiteral("ANN"));
    }
    void lock(const QString& memo = kMemo) {
        QCOMPARE(
            m_server->Sets_Lock(m_side.documents, m_side.memoCaption, QStringLiteral("Apply Entry"),
                                memo, 1, QStringLiteral("PC1"), QStringLiteral("ANN")),
            QString());
    }
    int locks(const QString& memo = kMemo) {
        return m_tdb->count(QStringLiteral("locktable"),
                            QStringLiteral("tablename = ? AND uidvalue = ?"),
                            {m_side.documents, memo});
    }

    // The stored state as text: "I1=0.00/3 ... M1=-20.00/0 | M100001:60.00 ...".
    QString state() {
        QStringList parts;
        const Recordset docs =
            db().query(QStringLiteral("SELECT invno, balance, payflag FROM ") + m_side.documents +
                       QStringLiteral(" WHERE invno IN ('I1', 'I2', 'I3', 'I4', 'M1') ORDER BY "
                                      "invno"));
        for (Recordset r = docs; !r.eof(); r.moveNext())
            parts << QStringLiteral("%1=%2/%3")
                         .arg(r.text(u"invno"), r.money(u"balance").toPlainString())
                         .arg(r.toInt(u"payflag"));
        parts << QStringLiteral("|");
        const Recordset rows =
            db().query(QStringLiteral("SELECT transnumseq, amount, type, "
                                      "custno FROM ") +
                       m_side.applications + QStringLiteral(" ORDER BY transnumseq"));
        for (Recordset r = rows; !r.eof(); r.moveNext()) {
            parts << r.text(u"transnumseq") + u':' + r.money(u"amount").toPlainString();
            if (r.text(u"type") != m_side.rowType || r.text(u"custno") != m_side.party)
                parts << QStringLiteral("(wrong row)");
        }
        return parts.join(u' ');
    }

    static void bothSides(const char* name) {
        for (const char* side : {"credit", "debit"})
            QTest::newRow(QByteArray(side).append(": ").append(name).constData()) << side;
    }

private slots:
    void init() { openDatabaseAndServer(); }
    void cleanup() { closeAll(); }

    void applications_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QList<Apply>>("first");  // added before (flag 1)
        QTest::addColumn<int>("flag");
        QTest::addColumn<QList<Apply>>("lines");
        QTest::addColumn<int>("lastAutoNo");
        QTest::addColumn<QString>("expected");
        const QString k1 = key(1);
        const QString k2 = key(2);
        for (const char* side : {"credit", "debit"}) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(QByteArray(side).append(": ").append(name).constData())
                       << QString::fromLatin1(side);
            };
            row("60 and 20 of 100")
                << QList<Apply>{} << 1
                << QList<Apply>{{QStringLiteral("I1"), 60}, {QStringLiteral("I2"), 20}} << 0
                << QStringLiteral(
                       "I1=0.00/3 I2=30.00/0 I3=250.00/0 "
                       "I4=100.00/0 M1=-20.00/0 | M100001:60.00 "
                       "M100002:20.00");
            row("40 of 100 on 250")
                << QList<Apply>{} << 1 << QList<Apply>{{QStringLiteral("I3"), 40}} << 0
                << QStringLiteral(
                       "I1=60.00/0 I2=50.00/0 I3=210.00/0 "
                       "I4=100.00/0 M1=-60.00/0 | M100001:40.00");
            row("edit 40 to 25 under the old key")
                << QList<Apply>{{QStringLiteral("I3"), 40}} << 2
                << QList<Apply>{{QStringLiteral("I3"), 25, k1, 40}} << 1
                << QStringLiteral(
                       "I1=60.00/0 I2=50.00/0 I3=225.00/0 I4=100.00/0 M1=-75.00/0 | "
                       "M100001:25.00");
            row("edited to 0: row deleted, amount given back")
                << QList<Apply>{{QStringLiteral("I3"), 40}} << 2
                << QList<Apply>{{QStringLiteral("I3"), 0, k1, 40}} << 1
                << QStringLiteral("I1=60.00/0 I2=50.00/0 I3=250.00/0 I4=100.00/0 M1=-100.00/0 |");
            row("unchanged amount touches nothing")
                << QList<Apply>{{QStringLiteral("I3"), 40}} << 2
                << QList<Apply>{{QStringLiteral("I3"), 40, k1, 40}} << 1
                << QStringLiteral(
                       "I1=60.00/0 I2=50.00/0 I3=210.00/0 I4=100.00/0 M1=-60.00/0 | "
                       "M100001:40.00");
            row("new rows after the last counter")
                << QList<Apply>{{QStringLiteral("I1"), 10},
                                {QStringLiteral("I2"), 10},
                                {QStringLiteral("I3"), 10}}
                << 2 << QList<Apply>{{QStringLiteral("I4"), 5}, {QStringLiteral("I4"), 7}} << 3
                << QStringLiteral(
                       "I1=50.00/0 I2=40.00/0 I3=240.00/0 I4=88.00/0 M1=-58.00/0 | "
                       "M100001:10.00 M100002:10.00 M100003:10.00 M100004:5.00 "
                       "M100005:7.00");
            row("a second add continues after the highest key")
                << QList<Apply>{{QStringLiteral("I1"), 10}} << 1
                << QList<Apply>{{QStringLiteral("I2"), 10}} << 0
                << QStringLiteral(
                       "I1=50.00/0 I2=40.00/0 I3=250.00/0 I4=100.00/0 M1=-80.00/0 | "
                       "M100001:10.00 M100002:10.00");
            row("an edit behind a stale counter takes a free key")
                << QList<Apply>{{QStringLiteral("I1"), 10}, {QStringLiteral("I2"), 10}} << 2
                << QList<Apply>{{QStringLiteral("I3"), 10}} << 0
                << QStringLiteral(
                       "I1=50.00/0 I2=40.00/0 I3=240.00/0 I4=100.00/0 M1=-70.00/0 | "
                       "M100001:10.00 M100002:10.00 M100003:10.00");
            row("both settled") << QList<Apply>{} << 1 << QList<Apply>{{QStringLiteral("I4"), 100}}
                                << 0
                                << QStringLiteral(
                                       "I1=60.00/0 I2=50.00/0 I3=250.00/0 I4=0.00/3 "
                                       "M1=0.00/3 | M100001:100.00");
            row("a new line of 0 writes nothing")
                << QList<Apply>{} << 1 << QList<Apply>{{QStringLiteral("I4"), 0}} << 0
                << QStringLiteral(
                       "I1=60.00/0 I2=50.00/0 I3=250.00/0 "
                       "I4=100.00/0 M1=-100.00/0 |");
        }
    }
    void applications() {
        QFETCH(QString, side);
        QFETCH(QList<Apply>, first);
        QFETCH(int, flag);
        QFETCH(QList<Apply>, lines);
        QFETCH(int, lastAutoNo);
        QFETCH(QString, expected);
        setUp(side);
        if (!first.isEmpty())
            QCOMPARE(apply(1, first), QString());
        lock();
        QCOMPARE(apply(flag, lines, lastAutoNo), QString());
        QCOMPARE(state(), expected);
        // Only an edit ends the memo's record lock.
        QCOMPARE(locks(), flag == 2 ? 0 : 1);
    }

    void refusalsChangeNothing_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QList<Apply>>("lines");
        QTest::addColumn<QString>("answer");
        for (const char* name : {"credit", "debit"}) {
            const Side s = sideOf(QString::fromLatin1(name));
            auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(QByteArray(name).append(": ").append(what).constData())
                       << QString::fromLatin1(name);
            };
            const QString memoWord =
                s.credit ? QStringLiteral("Credit Memo No.") : QStringLiteral("Debit Memo No.");
            row("20 edited to 50, beyond the credit")
                << 2 << QList<Apply>{{QStringLiteral("I2"), 50, key(2), 20}}
                << memoWord +
                       QStringLiteral(
                           " : M1 : the amounts applied are more than its "
                           "unapplied credit of 20.00! Check this ") +
                       memoWord + QStringLiteral(" then try again!");
            row("above the invoice's balance")
                << 1 << QList<Apply>{{QStringLiteral("I4"), 5}, {QStringLiteral("I3"), 251}}
                << s.invoiceCaption +
                       QStringLiteral(
                           "I3 : the amount applied is more than its open balance of "
                           "250.00! Check this invoice then try again!");
            row("a negative amount")
                << 1 << QList<Apply>{{QStringLiteral("I4"), 5}, {QStringLiteral("I3"), -5}}
                << s.invoiceCaption +
                       QStringLiteral(
                           "I3 : the amount applied cannot be less than 0! Check this "
                           "invoice then try again!");
            row("another party's invoice")
                << 1 << QList<Apply>{{QStringLiteral("I4"), 5}, {QStringLiteral("O1"), 5}}
                << QStringLiteral("Invoice No. : O1 is not the selected ") + s.partyWord +
                       QStringLiteral("'s invoice!");
            row("a memo as the target")
                << 1 << QList<Apply>{{QStringLiteral("I4"), 5}, {QStringLiteral("M2"), 5}}
                << s.invoiceCaption +
                       QStringLiteral("M2 not found! Check this invoice then try again!");
            row("an unknown invoice")
                << 1 << QList<Apply>{{QStringLiteral("I4"), 5}, {QStringLiteral("X"), 5}}
                << s.invoiceCaption +
                       QStringLiteral("X not found! Check this invoice then try again!");
        }
    }
    void refusalsChangeNothing() {
        QFETCH(QString, side);
        QFETCH(int, flag);
        QFETCH(QList<Apply>, lines);
        QFETCH(QString, answer);
        setUp(side);
        QCOMPARE(apply(1, {{QStringLiteral("I1"), 60}, {QStringLiteral("I2"), 20}}), QString());
        const QString before = state();
        lock();
        QCOMPARE(apply(flag, lines, 2), answer);
        QCOMPARE(state(), before);
        QCOMPARE(locks(), 1);
    }

    // A memo settles every open debit document of its party that the application form lists:
    // invoices of every kind, opening balances and, on the receivables side, bounce fees; never
    // a credit document or another party's row.
    void debitDocuments_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("flag");  // arinvflag, apinvflag
        QTest::addColumn<bool>("otherParty");
        QTest::addColumn<QString>("answer");
        for (const char* name : {"credit", "debit"}) {
            const Side s = sideOf(QString::fromLatin1(name));
            auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(QByteArray(name).append(": ").append(what).constData())
                       << QString::fromLatin1(name);
            };
            const QString notFound =
                s.invoiceCaption +
                QStringLiteral("T1 not found! Check this invoice then try again!");
            const QString otherParty = QStringLiteral("Invoice No. : T1 is not the selected ") +
                                       s.partyWord + QStringLiteral("'s invoice!");
            row("an invoice") << QStringLiteral("INV") << 0 << false << QString();
            row("a ledger invoice") << QStringLiteral("INV") << 1 << false << QString();
            row("an opening balance") << QStringLiteral("INV") << 2 << false << QString();
            row("another party's opening balance")
                << QStringLiteral("INV") << 2 << true << otherParty;
            row("a credit document") << s.memoType << 1 << false << notFound;
            if (s.credit) {
                row("a bounce fee") << QStringLiteral("B/F") << 0 << false << QString();
                row("another party's bounce fee")
                    << QStringLiteral("B/F") << 0 << true << otherParty;
            }
        }
    }
    void debitDocuments() {
        QFETCH(QString, side);
        QFETCH(QString, type);
        QFETCH(int, flag);
        QFETCH(bool, otherParty);
        QFETCH(QString, answer);
        setUp(side);
        const Money open = type == m_side.memoType ? cents(-4000) : cents(4000);
        memos::insertDocument(db(), m_side.documents, QStringLiteral("T1"), type,
                              otherParty ? QStringLiteral("P2") : m_side.party, open, open);
        exec(QStringLiteral("UPDATE ") + m_side.documents + QStringLiteral(" SET ") +
                 (m_side.credit ? QStringLiteral("arinvflag") : QStringLiteral("apinvflag")) +
                 QStringLiteral(" = ? WHERE invno = 'T1'"),
             {flag});
        QCOMPARE(apply(1, {{QStringLiteral("T1"), 25}}), answer);
        const bool applied = answer.isEmpty();
        auto balanceOf = [&](const QString& invno) {
            return rows(QStringLiteral("SELECT balance FROM ") + m_side.documents +
                            QStringLiteral(" WHERE invno = ?"),
                        {invno})
                .money(u"balance");
        };
        QCOMPARE(balanceOf(QStringLiteral("T1")), applied ? open - cents(2500) : open);
        QCOMPARE(balanceOf(kMemo), applied ? cents(-7500) : cents(-10000));
        QCOMPARE(m_tdb->count(m_side.applications), applied ? 1 : 0);
    }

    void unknownMemo_data() {
        QTest::addColumn<QString>("side");
        bothSides("unknown memo");
    }
    void unknownMemo() {
        QFETCH(QString, side);
        setUp(side);
        const QString caption = m_side.memoCaption;
        QCOMPARE(apply(1, {{QStringLiteral("I1"), 5}}, 0, QStringLiteral("I2")),
                 caption + QStringLiteral(" : I2 not found! Check this ") + caption +
                     QStringLiteral(" then try again!"));
        QCOMPARE(voidAll(QStringLiteral("I2")), Posting::kNotFoundVoid);
        QCOMPARE(m_tdb->count(m_side.applications), 0);
    }

    void voidGivesEverythingBack_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QList<Apply>>("first");
        for (const char* side : {"credit", "debit"}) {
            QTest::newRow(QByteArray(side).append(": 60 and 20").constData())
                << QString::fromLatin1(side)
                << QList<Apply>{{QStringLiteral("I1"), 60}, {QStringLiteral("I2"), 20}};
            QTest::newRow(QByteArray(side).append(": settled memo").constData())
                << QString::fromLatin1(side)
                << QList<Apply>{{QStringLiteral("I4"), 40}, {QStringLiteral("I3"), 60}};
        }
    }
    void voidGivesEverythingBack() {
        QFETCH(QString, side);
        QFETCH(QList<Apply>, first);
        setUp(side);
        const QString fresh = state();
        QCOMPARE(apply(1, first), QString());
        const int applied = m_tdb->count(m_side.applications);
        lock();
        QCOMPARE(voidAll(), QString());
        QCOMPARE(state(), fresh);  // the memo back at -100.00 with payflag 0, invoices open
        QCOMPARE(locks(), 0);
        QCOMPARE(m_tdb->count(m_side.archive), applied);
        const Recordset copy = db().query(QStringLiteral("SELECT * FROM ") + m_side.archive +
                                          QStringLiteral(" ORDER BY transnumseq"));
        QCOMPARE(copy.text(u"transnum"), kMemo);
        QCOMPARE(copy.text(u"transnumseq"), key(1));
        QCOMPARE(copy.text(u"invno"), first.first().invno);
        QCOMPARE(copy.money(u"amount"), Money::fromDouble(first.first().amount));
        QCOMPARE(copy.text(u"type"), m_side.rowType);
        QCOMPARE(copy.date(u"paydate"), QDate(2025, 6, 3));
        // Applied again from the start.
        QCOMPARE(apply(1, first), QString());
        QCOMPARE(m_tdb->count(m_side.applications), applied);
    }

    void voidWithAnInvoiceGone_data() {
        QTest::addColumn<QString>("side");
        bothSides("invoice gone");
    }
    void voidWithAnInvoiceGone() {
        QFETCH(QString, side);
        setUp(side);
        QCOMPARE(apply(1, {{QStringLiteral("I4"), 10}, {QStringLiteral("I1"), 60}}), QString());
        db().execute(QStringLiteral("DELETE FROM ") + m_side.documents +
                     QStringLiteral(" WHERE invno = 'I1'"));
        const QString before = state();
        lock();
        QCOMPARE(voidAll(), m_side.invoiceCaption +
                                QStringLiteral("I1 not found! Check this invoice then try again!"));
        QCOMPARE(state(), before);
        QCOMPARE(m_tdb->count(m_side.archive), 0);
        QCOMPARE(locks(), 1);
    }

    // Memos posted and voided, applied, edited and voided at random: every balance stays what
    // the stored applications say, and stock follows the memos.
    void randomSequenceKeepsTheBooks_data() {
        QTest::addColumn<QString>("side");
        bothSides("random");
    }
    void randomSequenceKeepsTheBooks() {
        QFETCH(QString, side);
        m_side = sideOf(side);
        purchase::insertItem(db(), QStringLiteral("A"), {100, 0, 0, 5, 5});
        const QStringList invoices = {QStringLiteral("I1"), QStringLiteral("I2"),
                                      QStringLiteral("I3")};
        for (const QString& i : invoices)
            memos::insertDocument(db(), m_side.documents, i, QStringLiteral("INV"), m_side.party,
                                  cents(20000), cents(20000));
        db().execute(
            QStringLiteral("UPDATE no_setup SET nmethod = 1, nprefix = 'M', ndigit = 3, "
                           "nnextno = '1' WHERE sourcename IN ('no_salescm', "
                           "'no_purchasedm')"));
        QRandomGenerator rng(m_side.credit ? 7 : 11);
        QStringList memoNos;
        int refused = 0;
        for (int step = 0; step < 150; ++step) {
            const int op = memoNos.isEmpty() ? 0 : rng.bounded(5);
            const QString memo =
                memoNos.isEmpty() ? QString() : memoNos[rng.bounded(memoNos.size())];
            QString answer;
            if (op == 0) {
                QString number = Posting::kAutoNo;
                const Money total = cents(-100 * rng.bounded(20, 200));
                const QList<memos::Line> lines = {
                    {QStringLiteral("A"), -double(rng.bounded(1, 6)), {}, false, 5}};
                answer = m_side.credit ? m_server->Update_SalesCreditMemo(
                                             number, 1, memos::creditHeader({total, total}),
                                             memos::creditLines(lines), 0)
                                       : m_server->Update_PurchaseDebitMemo(
                                             number, 1, memos::debitHeader({total, total}),
                                             memos::debitLines(lines), 0);
                QCOMPARE(answer, QString());
                memoNos << number;
            } else if (op == 1) {
                answer = m_side.credit
                             ? m_server->Update_SalesCreditMemoApply(
                                   memo, 1,
                                   memos::applyLines(
                                       {{invoices[rng.bounded(3)], double(rng.bounded(1, 90))}},
                                       m_side.rowType, m_side.party),
                                   {}, 0)
                             : m_server->Update_PurchaseDebitMemoApply(
                                   memo, 1,
                                   memos::applyLines(
                                       {{invoices[rng.bounded(3)], double(rng.bounded(1, 90))}},
                                       m_side.rowType, m_side.party),
                                   {}, 0);
            } else if (op == 2) {
                const Recordset rows =
                    db().query(QStringLiteral("SELECT transnumseq, invno, amount FROM ") +
                                   m_side.applications + QStringLiteral(" WHERE transnum = ?"),
                               {memo});
                if (rows.eof())
                    continue;
                const Apply edit{rows.text(u"invno"), double(rng.bounded(0, 90)),
                                 rows.text(u"transnumseq"), rows.toDouble(u"amount")};
                const Recordset rs = memos::applyLines({edit}, m_side.rowType, m_side.party);
                answer = m_side.credit
                             ? m_server->Update_SalesCreditMemoApply(memo, 2, rs, {}, 0)
                             : m_server->Update_PurchaseDebitMemoApply(memo, 2, rs, {}, 0);
            } else if (op == 3) {
                answer = voidAll(memo);
                QCOMPARE(answer, QString());
            } else {
                answer =
                    m_side.credit
                        ? m_server->Update_SalesCreditMemoVoid(memo, {}, QStringLiteral("ANN"))
                        : m_server->Update_PurchaseDebitMemoVoid(memo, {}, QStringLiteral("ANN"));
                if (answer.isEmpty())
                    memoNos.removeAll(memo);
            }
            if (!answer.isEmpty())
                ++refused;

            const QString sums = QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM ") +
                                 m_side.applications + QStringLiteral(" a WHERE a.");
            const Recordset wrong = db().query(
                QStringLiteral("SELECT d.invno, d.type, d.total, d.balance FROM ") +
                m_side.documents +
                QStringLiteral(" d WHERE (d.type = 'INV' AND (d.total - d.balance <> (") + sums +
                QStringLiteral("invno = d.invno) OR d.balance < 0)) OR (d.type <> 'INV' AND "
                               "(d.balance - d.total <> (") +
                sums + QStringLiteral("transnum = d.invno) OR d.balance > 0))"));
            if (!wrong.eof())
                QFAIL(qPrintable(QStringLiteral("step %1: %2 %3 total %4 balance %5")
                                     .arg(step)
                                     .arg(wrong.text(u"invno"), wrong.text(u"type"),
                                          wrong.money(u"total").toPlainString(),
                                          wrong.money(u"balance").toPlainString())));
            const QString detail =
                m_side.credit ? QStringLiteral("soinvdetail") : QStringLiteral("poinvdetail");
            const double returned =
                db().query(QStringLiteral("SELECT COALESCE(SUM(qshp), 0) AS q FROM ") + detail)
                    .toDouble(u"q");
            QCOMPARE(m_tdb->cellQuantity(QStringLiteral("stock"), QStringLiteral("A")),
                     m_side.credit ? 100 - returned : 100 + returned);
        }
        QVERIFY(refused > 0);  // the sequence did try to take more than was open
        QVERIFY(m_tdb->count(m_side.applications) > 0);
    }
};

QTEST_GUILESS_MAIN(TestMemoApplications)
#include "tst_memoapplications.moc"
