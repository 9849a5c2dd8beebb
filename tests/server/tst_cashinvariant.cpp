// A random run of payments, deposits and their applications, post-dated checks and their
// conversions, bounces and every void, refused steps included: after each step every invoice
// holds on cm exactly what its live post-dated check lines hold, and its balance is its total
// less what its live payment and application lines paid, plus what live bounce lines reopened.
// Amounts are whole cents, so no rounding rule applies.
#include <QRandomGenerator>
#include <QTest>

#include "CheckFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
// Six invoices shared by 300 steps mean that lines of many documents meet on the same invoice, and
// one document can name an invoice twice.
constexpr int kInvoices = 6;
const QStringList kOrders = {QStringLiteral("SO1"), QStringLiteral("SO2")};

QString invoiceNo(int i) {
    return QStringLiteral("I%1").arg(i);
}
}  // namespace

class TestCashInvariant : public QObject, private ServerFixture {
    Q_OBJECT

    QRandomGenerator m_random;
    // Accepted steps by name, emptied in init(). A name passed to count() must be spelled as in
    // the list at the end of the test slot, or that check reads 0 and fails.
    QMap<QString, int> m_done;

    // Gives 0 to n - 1. Callers that draw from a list rule out the empty one first.
    int pick(int n) { return int(m_random.bounded(n)); }
    // The bounds are in cents and both can be drawn: cents(100, 9000) gives 1.00 to 90.00.
    double cents(int low, int high) { return (low + pick(high - low + 1)) / 100.0; }

    // The fixed order ties a drawn position to the same document, which a run needs to be
    // repeatable from its seed.
    QStringList documents(const QString& kind) {
        QStringList out;
        for (Recordset r = db().query(
                 QStringLiteral(
                     "SELECT transnum FROM arpayheader WHERE type = ? ORDER BY transnum"),
                 {kind});
             !r.eof(); r.moveNext())
            out << r.text(u"transnum");
        return out;
    }
    // Empty when no document of that kind is stored; the cases in step() then do nothing.
    QString any(const QString& kind) {
        const QStringList d = documents(kind);
        return d.isEmpty() ? QString() : d[pick(int(d.size()))];
    }
    // An invoice, or now and then a bounce's fee receivable.
    QString anyInvoice() {
        // One draw in five tries the fee receivables. While none is stored, the code falls through
        // to an ordinary invoice.
        if (pick(5) == 0) {
            const Recordset fees = db().query(
                QStringLiteral("SELECT invno FROM soinv WHERE type = 'B/F' ORDER BY invno"));
            if (fees.recordCount() > 0) {
                Recordset f = fees;
                f.moveFirst();
                // Skips at most recordCount() - 1 rows, so the record still stands on a row when
                // its number is read.
                for (int skip = pick(f.recordCount()); skip > 0; --skip)
                    f.moveNext();
                return f.text(u"invno");
            }
        }
        return invoiceNo(pick(kInvoices));
    }
    // One to three lines of 1.00 to 90.00. With discounts on, about one line in three also takes
    // 0.01 to 3.00 off. Invoices are drawn independently, so they may repeat.
    QList<Line> someLines(bool discounts) {
        QList<Line> ls;
        const int n = 1 + pick(3);
        for (int i = 0; i < n; ++i)
            ls << Line(anyInvoice(), cents(100, 9000),
                       discounts && pick(3) == 0 ? cents(1, 300) : 0.0);
        return ls;
    }
    // An operation answers with empty text when it is accepted and with a reason when it refuses.
    // A refusal is no test failure here; it just goes uncounted, and the invariant is checked
    // after it all the same.
    void count(const QString& step, const QString& answer) {
        if (answer.isEmpty())
            ++m_done[step];
    }

    // Runs one operation drawn from twelve cases. Entering a post-dated check owns two of them, so
    // it comes up twice as often as the others. The document number stays on automatic except in
    // the edit of case 7.
    void step() {
        Header h;
        QString number = Posting::kAutoNo;
        switch (pick(12)) {
            case 0: {
                const QList<Line> ls = someLines(true);
                // The 1 after the number enters a new document; the 2 in case 7 edits a stored
                // one.
                count(QStringLiteral("payment"),
                      m_server->Update_Payment(number, 1, header(HeaderLayout::Payment, h),
                                               lines(LineLayout::Payment, ls, h), 0));
                break;
            }
            case 1: {
                const QString p = any(QStringLiteral("PAY"));
                if (!p.isEmpty())
                    count(QStringLiteral("payment void"),
                          m_server->Update_PaymentVoid(p, {}, QStringLiteral("U")));
                break;
            }
            case 2: {
                h.type = QStringLiteral("PRE");
                h.amount = cents(1000, 50000);
                h.sono = kOrders[pick(int(kOrders.size()))];
                count(QStringLiteral("deposit"),
                      m_server->Update_PrePayment(number, 1, header(HeaderLayout::Deposit, h)));
                break;
            }
            case 3: {
                const QString d = any(QStringLiteral("PRE"));
                if (d.isEmpty())
                    break;
                // The order comes from the stored header, so the application names the order its
                // deposit was taken for.
                const QString order =
                    row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {d})
                        .text(u"sono");
                // Up to 200.00 is asked for, while a deposit may be as small as 10.00, so some
                // applications want more than the deposit holds.
                const QList<Line> ls{Line(invoiceNo(pick(kInvoices)), cents(100, 20000))};
                count(QStringLiteral("application"),
                      m_server->Update_PrepaymentApply(d, 1, lines(LineLayout::Application, ls),
                                                       order, 0));
                break;
            }
            case 4: {
                const QString d = any(QStringLiteral("PRE"));
                if (d.isEmpty())
                    break;
                // The same drawn deposit loses either its applications or itself, with even odds.
                if (pick(2))
                    count(QStringLiteral("application void"),
                          m_server->Update_PrepaymentApplyVoid(d, {}, QStringLiteral("U")));
                else
                    count(QStringLiteral("deposit void"),
                          m_server->Update_PrepaymentVoid(d, {}, QStringLiteral("U")));
                break;
            }
            case 5:
            case 6: {
                h.type = QStringLiteral("PDC");
                const QList<Line> ls = someLines(true);
                count(QStringLiteral("post-dated check"),
                      m_server->Update_PostdateCheck(number, 1, header(HeaderLayout::Payment, h),
                                                     lines(LineLayout::Payment, ls, h), 0));
                break;
            }
            case 7: {
                // An edit of one stored line of a post-dated check, to nothing now and then.
                const QString c = any(QStringLiteral("PDC"));
                if (c.isEmpty())
                    break;
                // Takes the first line found. A check may have a header and no line, in which case
                // there is nothing to edit.
                Recordset l = row(db(), QStringLiteral("arpay"),
                                  QStringLiteral("transnum = ? AND type = 'PDC'"), {c});
                if (l.eof())
                    break;
                const bool empty = pick(3) == 0;
                h.type = QStringLiteral("PDC");
                // The new amount and discount come first, then the key of the stored line and the
                // amount and discount it holds now, as an edit form would send them.
                const QList<Line> ls{Line(l.text(u"invno"), empty ? 0.0 : cents(100, 9000),
                                          empty ? 0.0 : cents(0, 200), l.text(u"transnumseq"),
                                          l.money(u"amount").toDouble(),
                                          l.money(u"dc").toDouble())};
                // An edit has to address the stored document, so the automatic number is replaced.
                number = c;
                count(QStringLiteral("post-dated check edit"),
                      m_server->Update_PostdateCheck(number, 2, header(HeaderLayout::Payment, h),
                                                     lines(LineLayout::Payment, ls, h), 99));
                break;
            }
            case 8: {
                const QString c = any(QStringLiteral("PDC"));
                if (!c.isEmpty())
                    count(QStringLiteral("post-dated check void"),
                          m_server->Update_PostdateCheckVoid(c, {}, QStringLiteral("U")));
                break;
            }
            case 9: {
                QList<Convert> list;
                // Every stored post-dated check joins with even odds, so one conversion can cover
                // several checks; a draw that picks none is skipped.
                for (const QString& c : documents(QStringLiteral("PDC")))
                    if (pick(2))
                        list << Convert{c};
                if (!list.isEmpty())
                    count(QStringLiteral("conversion"),
                          m_server->Update_PostdateCheckConvert(convertRecord(list)));
                break;
            }
            case 10: {
                // Payments and deposits can both bounce. Nothing here leaves out a check that has
                // bounced before, so that case is tried as well.
                const QString check = any(pick(2) ? QStringLiteral("PAY") : QStringLiteral("PRE"));
                if (check.isEmpty())
                    break;
                const Bounce b{check, pick(2) ? 25.0 : 0.0, 100};
                count(QStringLiteral("bounce"),
                      m_server->Update_Bounce(number, 1, bounceHeader(b), b.check, b.fee));
                break;
            }
            case 11: {
                const QString b = any(QStringLiteral("NSF"));
                if (!b.isEmpty())
                    count(QStringLiteral("bounce void"),
                          m_server->Update_BounceVoid(b, {}, QStringLiteral("U")));
                break;
            }
        }
    }

    // What the live lines say every invoice must hold, beside what it holds.
    void checkInvariant(int stepNo) {
        // Sums per invoice, gathered from all lines before any invoice is compared. For a total of
        // 100.00 with a payment of 30.00 plus 2.00 discount, an application of 50.00 and a bounce
        // line of 32.00, paid is 32 + 50 - 32 = 50.00 and the balance must be 50.00.
        QMap<QString, Money> held, paid;
        for (Recordset l = db().query(QStringLiteral("SELECT type, invno, amount, dc FROM arpay"));
             !l.eof(); l.moveNext()) {
            const QString type = l.text(u"type");
            const QString inv = l.text(u"invno");
            // A discount settles its part of the invoice just as the money does.
            const Money withDc = l.money(u"amount") + l.money(u"dc");
            // A post-dated check counts as held and leaves the balance alone; only payment,
            // application and bounce lines move paid. Application lines count without a discount.
            if (type == QLatin1String("PDC"))
                held[inv] += withDc;
            else if (type == QLatin1String("PAY"))
                paid[inv] += withDc;
            else if (type == QLatin1String("P/A"))
                paid[inv] += l.money(u"amount");
            else if (type == QLatin1String("NSF"))
                paid[inv] -= withDc;
        }
        // Reads every invoice row, the fee receivables of bounces included, so those must add up
        // too.
        for (Recordset i =
                 db().query(QStringLiteral("SELECT invno, total, balance, cm FROM soinv"));
             !i.eof(); i.moveNext()) {
            const QString inv = i.text(u"invno");
            const QString where = QStringLiteral("step %1, invoice %2").arg(stepNo).arg(inv);
            // value() gives a zero amount for an invoice that no line names.
            QVERIFY2(i.money(u"cm") == held.value(inv), qPrintable(where));
            QVERIFY2(i.money(u"balance") == i.money(u"total") - paid.value(inv), qPrintable(where));
        }
        // A deposit has unapplied what its applications leave, nothing while it is bounced.
        for (Recordset d = db().query(QStringLiteral(
                 "SELECT transnum, amount, unappliedamount FROM arpayheader WHERE type = 'PRE'"));
             !d.eof(); d.moveNext()) {
            const QString number = d.text(u"transnum");
            // Applications are stored under the number of their deposit. A deposit of 500.00 with
            // 120.00 applied must show 380.00, or 0.00 while it is bounced.
            Money applied;
            for (Recordset a = row(db(), QStringLiteral("arpay"),
                                   QStringLiteral("transnum = ? AND type = 'P/A'"), {number});
                 !a.eof(); a.moveNext())
                applied += a.money(u"amount");
            const bool bounced = !Bounces::bounceOf(db(), number).isEmpty();
            QVERIFY2(
                d.money(u"unappliedamount") == (bounced ? Money() : d.money(u"amount") - applied),
                qPrintable(QStringLiteral("step %1, deposit %2").arg(stepNo).arg(number)));
        }
    }

private slots:
    void init() {
        openDatabase();
        // Prefix, next number and width: the first payment becomes Y0001. The four prefixes must
        // differ, because all these documents share arpayheader and arpay and are looked up by
        // number.
        setSource(db(), QStringLiteral("no_payment"), QStringLiteral("Y"), 1, 4);
        setSource(db(), QStringLiteral("no_prepayment"), QStringLiteral("P"), 1, 4);
        setSource(db(), QStringLiteral("no_pdc"), QStringLiteral("D"), 1, 4);
        setSource(db(), QStringLiteral("no_bounce"), QStringLiteral("B"), 1, 4);
        // 300 steps of three lines at 93.00 could take at most 83,700.00 off one invoice, so these
        // never run down to zero. More steps or larger amounts would need a larger total.
        for (int i = 0; i < kInvoices; ++i)
            insertInvoice(db(), invoiceNo(i), 100000);
        for (const QString& o : kOrders)
            insertOrder(db(), o);
        startServer();
        m_done.clear();
    }
    void cleanup() { closeAll(); }

    void invoicesAgreeWithTheirLiveLines_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 19u, 2024u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void invoicesAgreeWithTheirLiveLines() {
        QFETCH(quint32, seed);
        // Seeding anew makes each row independent of the draws made by the rows before it.
        m_random.seed(seed);
        for (int i = 0; i < 300; ++i) {
            step();
            checkInvariant(i);
            // A failed check returns only from checkInvariant(), so the loop has to ask and stop
            // itself; otherwise later steps would bury the first failure.
            if (QTest::currentTestFailed())
                return;
        }
        // The run did each kind of step, not only refusals.
        for (const char* s :
             {"payment", "deposit", "application", "post-dated check", "post-dated check edit",
              "post-dated check void", "conversion", "bounce", "bounce void"})
            QVERIFY2(m_done.value(QString::fromLatin1(s)) > 0, s);
    }
};

QTEST_GUILESS_MAIN(TestCashInvariant)
#include "tst_cashinvariant.moc"
