/*
 * Posts customer receipts, vendor checks and customer refunds through the server, then reads the
 * tables back to compare balances, pay flags, line keys and number series. A test describes a
 * posting as a header and a list of lines; the helpers turn these into record sets, and the server
 * answers with an empty string on success or the refusal text. Edits depend on an earlier posting
 * in the same test, because they name stored lines by key and repeat the amounts those lines held.
 * The database and server are set up again for every test function and data row, so number series
 * start from the same values.
 */
#include <QTest>

#include "CashFixture.h"
#include "ServerFixture.h"
#include "server/Posting.h"
#include "server/forms/OpenItemForms.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

namespace {
// Shared invoice numbers; a test still has to insert the invoices it uses, since init() creates
// none.
const QString kI1 = QStringLiteral("I1");
const QString kI2 = QStringLiteral("I2");
const QString kI3 = QStringLiteral("I3");

// Lines written as "invno amount discount" joined by ", "; "I1 167.93 3.70, I2 50 0".
QList<Line> parseLines(const QString& text) {
    QList<Line> out;
    for (const QString& part : text.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(u' ');
        out.append(Line(f.value(0), f.value(1).toDouble(), f.value(2).toDouble()));
    }
    return out;
}

// The refusal of a line that takes more than is open.
QString takesTooMuch(bool check, const QString& invno, const QString& open) {
    // The wording for checks and receipts differs just in the leading label. The open balance is
    // passed as text with its two decimals, so the comparison also covers how the server formats
    // money.
    return (check ? QStringLiteral("Transaction No : ") : QStringLiteral("Invoice No : ")) + invno +
           QStringLiteral(
               " : the amount paid and the discount are more than its open balance "
               "of ") +
           open + QStringLiteral("! Update canceled !");
}
}  // namespace

// The fixture is inherited privately, so its helpers and the members m_server and m_tdb are used
// here like the class's own. QtTest runs the private slots as tests, with init() and cleanup()
// around each run and the _data slots feeding their namesakes.
class TestPayments : public QObject, private ServerFixture {
    Q_OBJECT

    QString pay(QString& number, int flag, const Header& h, const QList<Line>& ls,
                int lastAutoNo = 0) {
        // The number goes in by reference: Posting::kAutoNo asks for a drawn number and comes back
        // replaced by it. Flag 1 posts a new payment and 2 edits a stored one. lastAutoNo is the
        // last line counter in use, so an added line takes the one after it.
        return m_server->Update_Payment(number, flag, header(HeaderLayout::Payment, h),
                                        lines(LineLayout::Payment, ls, h), lastAutoNo);
    }
    QString refund(QString& number, int flag, const Header& h, const QList<Line>& ls,
                   int lastAutoNo = 0) {
        // The type is set on a copy, which leaves the caller's header as it was for a later edit.
        // The lines are built from the same copy so that header and lines agree.
        Header r = h;
        r.type = QStringLiteral("RFN");
        return m_server->Update_Refund(number, flag, header(HeaderLayout::Refund, r),
                                       lines(LineLayout::Payment, ls, r), lastAutoNo);
    }
    // A new "Auto No." payment; its number.
    QString newPayment(const QList<Line>& ls, const Header& h = {}) {
        // A default header carries no amount, so the amount stored in the header can differ from
        // the sum of the lines in tests that use this helper.
        return autoNumbered([&](QString& number) { return pay(number, 1, h, ls); });
    }
    Recordset line(const QString& key) {
        // The key is the payment number followed by a five-digit line counter, for example 501 and
        // 00002 give 50100002.
        return row(db(), QStringLiteral("arpay"), QStringLiteral("transnumseq = ?"), {key});
    }

    // A receipt (Update_Payment of customer C1) or a check (Update_ApPayment of vendor V1,
    // paid in cash so that no bank is needed), its amount the sum of its lines.
    QString post(bool check, QString& number, int flag, const QList<Line>& ls, int lastAutoNo = 0) {
        // Just the amounts are added up, not the discounts: "I1 98 2, I2 50 0" gives a header
        // amount of 148.
        Header h;
        for (const Line& l : ls)
            h.amount += l.amount;
        if (!check)
            return pay(number, flag, h, ls, lastAutoNo);
        // A check is posted to a vendor, so the header's customer field carries the vendor number
        // here. The account line set passed below has its fields but no rows, which leaves the
        // open items as the sole content of the check.
        h.custno = QStringLiteral("V1");
        h.payType = QStringLiteral("CASH");
        h.cardno = QStringLiteral("CASH");
        int lastAcct = 0;
        return m_server->Update_ApPayment(
            number, flag, header(HeaderLayout::Refund, h), lines(LineLayout::Payment, ls, h),
            Recordset::inMemory(forms::checkAccountLineFields()), lastAutoNo, lastAcct);
    }
    // Receipts settle sales invoices and checks settle purchase invoices. The tests can share
    // their queries because both tables have the columns invno, balance and cm.
    static QString invoiceTable(bool check) {
        return check ? QStringLiteral("poinv") : QStringLiteral("soinv");
    }
    static QString lineTable(bool check) {
        return check ? QStringLiteral("appay") : QStringLiteral("arpay");
    }
    // Every open item as "invno balance" (balance less what post-dated checks hold).
    QStringList openItems(bool check) {
        // The order by invoice number makes the list comparable with the expected column. An
        // invoice of 100 with 30 held shows "I1 70.00" before a payment and "I1 0.00" after one of
        // 70, although its stored balance is then still 30.
        QStringList out;
        for (Recordset r = db().query(QStringLiteral("SELECT invno, balance, cm FROM ") +
                                      invoiceTable(check) + QStringLiteral(" ORDER BY invno"));
             !r.eof(); r.moveNext())
            out << r.text(u"invno") + u' ' +
                       (r.money(u"balance") - r.money(u"cm")).toPlainString(2);
        return out;
    }
    // What the stored lines take of each item (amount and discount), by invoice.
    QHash<QString, Money> taken(bool check) {
        // QHash creates a zero amount the first time an invoice is met, so several lines on one
        // invoice simply add up. Lines of all payments in the table count, which is what a first
        // and a second payment together need.
        QHash<QString, Money> out;
        for (Recordset r =
                 db().query(QStringLiteral("SELECT invno, amount, dc FROM ") + lineTable(check));
             !r.eof(); r.moveNext())
            out[r.text(u"invno")] += r.money(u"amount") + r.money(u"dc");
        return out;
    }
    QStringList keys(const QString& number) {
        return lineKeys(db(), QStringLiteral("arpay"), number);
    }

private slots:
    // The number sources are set before the server starts. They make the first drawn payment
    // number 501, without padding, and the first refund F001, with a prefix and three digits; many
    // expected keys below are built on these two.
    void init() {
        openDatabase();
        setSource(db(), QStringLiteral("no_payment"), QString(), 501, 0);
        setSource(db(), QStringLiteral("no_refund"), QStringLiteral("F"), 1, 3);
        startServer();
    }
    void cleanup() { closeAll(); }

    // What a receipt or a check may take of its open items: the amount and the discount
    // together leave every item at or above 0, a new payment or an edit, one line or several.
    // The items are "invno balance [held by post-dated checks]"; the first payment is posted
    // new, then the second ("new ..." another payment, "edit ..." the first one's lines in
    // their order, more lines added after them). A refused posting stores nothing.
    void neverBelowZero_data() {
        // The column order must match the order of the << values in each row, and check comes
        // first because the row helper below streams it before the rest.
        QTest::addColumn<bool>("check");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("refusal");   // of the last posting; "invno open" or empty
        QTest::addColumn<QStringList>("open");  // every item after both
        // Each case in this loop is run once as a receipt and once as a check, so both postings
        // are held to the same limits.
        for (const bool check : {false, true}) {
            const char* ledger = check ? "check: " : "receipt: ";
            // The row's tag is built from the ledger name and the case name, which keeps tags
            // apart between the two passes. std::ref is needed because a lambda with a deduced
            // return type would return the QTestData by value; the wrapper turns back into the
            // reference that the following << expects.
            auto row = [&](const char* name) {
                return std::ref(QTest::newRow((QByteArray(ledger) + name).constData()) << check);
            };
            // A new company's first payment: an invoice of 185.19 with a credit of 13.56 applied
            // is due 171.63, terms 2 % (3.70).
            row("exact open amount with the discount")
                << QStringList{"I1 171.63"} << "I1 171.63 3.70" << QString() << "I1 171.63"
                << QStringList{"I1 171.63"};
            // 167.93 and the discount of 3.70 add up to exactly 171.63, the whole open amount, so
            // the item closes.
            row("open less the discount") << QStringList{"I1 171.63"} << "I1 167.93 3.70"
                                          << QString() << QString() << QStringList{"I1 0.00"};
            row("whole open amount, no discount")
                << QStringList{"I1 171.63"} << "I1 171.63 0" << QString() << QString()
                << QStringList{"I1 0.00"};
            // The first payment leaves 60, and 58 with a discount of 2 takes just that.
            row("partial payments") << QStringList{"I1 100"} << "I1 40 0"
                                    << "new I1 58 2" << QString() << QStringList{"I1 0.00"};
            // After 40 is paid, 60 is open, and 59 with a discount of 2 would take 61. The refusal
            // quotes the 60.00 left by the first payment, not the original 100.
            row("second partial payment over what is left")
                << QStringList{"I1 100"} << "I1 40 0"
                << "new I1 59 2"
                << "I1 60.00" << QStringList{"I1 60.00"};
            // Of the balance of 100, 30 is held, so a payment of 70 uses up all that is free.
            row("held by a post-dated check first")
                << QStringList{"I1 100 30"} << "I1 70 0" << QString() << QString()
                << QStringList{"I1 0.00"};
            // 69 and 1.01 make 70.01, one cent more than the 70 left beside the held 30.
            row("more than a post-dated check leaves")
                << QStringList{"I1 100 30"} << "I1 69 1.01" << QString() << "I1 70.00"
                << QStringList{"I1 70.00"};
            row("two items in one payment")
                << QStringList{"I1 100", "I2 50"} << "I1 98 2, I2 50 0" << QString() << QString()
                << QStringList{"I1 0.00", "I2 0.00"};
            // The first line would fit on its own, yet I1 stays at 100.00: one line over its limit
            // refuses the whole posting.
            row("two items, the second over")
                << QStringList{"I1 100", "I2 50"} << "I1 100 0, I2 49 1.01" << QString()
                << "I2 50.00" << QStringList{"I1 100.00", "I2 50.00"};
            // Lines on the same item are counted one after another. The first leaves 40, the
            // second wants 40.01, and so the message says 40.00 while the stored item remains at
            // 100.00.
            row("one item twice over") << QStringList{"I1 100"} << "I1 60 0, I1 40 0.01"
                                       << QString() << "I1 40.00" << QStringList{"I1 100.00"};
            // 99.99 less 100 is -0.01, a full cent below zero, and is refused.
            row("a cent over") << QStringList{"I1 99.99"} << "I1 100 0" << QString() << "I1 99.99"
                               << QStringList{"I1 99.99"};
            // 99.991 less 100 is -0.009. This is less than a cent, so it is accepted and the
            // balance is stored as zero.
            row("less than a cent over is 0") << QStringList{"I1 99.991"} << "I1 100 0" << QString()
                                              << QString() << QStringList{"I1 0.00"};
            // An edit first gets back what its own line took: 40 open and 60 returned allow 100,
            // which 98 and 2 use up.
            row("edit up to the open amount")
                << QStringList{"I1 100"} << "I1 60 0"
                << "edit I1 98 2" << QString() << QStringList{"I1 0.00"};
            // The limit quoted is 100.00, the open 40 plus the line's own 60. The item itself
            // shows 40.00 afterwards because the first payment stands unchanged.
            row("edit over the open amount") << QStringList{"I1 100"} << "I1 60 0"
                                             << "edit I1 98 2.01"
                                             << "I1 100.00" << QStringList{"I1 40.00"};
            // I1 repeats its stored 60 and is no problem; the added line on I2 asks for 51 of 50
            // and takes the whole edit down.
            row("edit adding an item over") << QStringList{"I1 100", "I2 50"} << "I1 60 0"
                                            << "edit I1 60 0, I2 51 0"
                                            << "I2 50.00" << QStringList{"I1 40.00", "I2 50.00"};
            // The line goes from 100 taken, discount included, to 50, so the other 50 returns to
            // the item.
            row("edit giving back") << QStringList{"I1 100"} << "I1 98 2"
                                    << "edit I1 50 0" << QString() << QStringList{"I1 50.00"};
        }
        // A credit balance listed among a customer's items is given back, never taken further.
        QTest::newRow("receipt: negative item given back")
            << false << QStringList{"I1 -10"} << "I1 -10 0" << QString() << QString()
            << QStringList{"I1 0.00"};
        // A positive amount would push the balance from -10 to -11, so the refusal names an open
        // balance of -10.00.
        QTest::newRow("receipt: negative item taken further")
            << false << QStringList{"I1 -10"} << "I1 1 0" << QString() << "I1 -10.00"
            << QStringList{"I1 -10.00"};
    }
    void neverBelowZero() {
        QFETCH(bool, check);
        QFETCH(QStringList, items);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, refusal);
        QFETCH(QStringList, open);
        // The check series exists in receipt rows as well, where it is not used.
        setSource(db(), QStringLiteral("no_appayment"), QStringLiteral("K"), 41, 4);
        QHash<QString, Money> before;
        for (const QString& item : items) {
            const QStringList f = item.split(u' ');
            if (check)
                insertPurchaseInvoice(db(), f[0], f[1].toDouble());
            else
                insertInvoice(db(), f[0], f[1].toDouble());
            // The held amount is set for every item; where the third word is missing, it becomes
            // 0.
            exec(QStringLiteral("UPDATE ") + invoiceTable(check) +
                     QStringLiteral(" SET cm = ? WHERE invno = ?"),
                 {mv(f.value(2).toDouble()), f[0]});
            before[f[0]] = m(f[1].toDouble());
        }
        const QString source =
            check ? QStringLiteral("no_appayment") : QStringLiteral("no_payment");
        const QList<Line> firstLines = parseLines(first);
        // Starts as the request for a drawn number. After a successful first payment it holds the
        // real number, which an edit reuses; after a refusal it must still be the request.
        QString number = Posting::kAutoNo;
        QString answer = post(check, number, 1, firstLines);
        if (!second.isEmpty()) {
            QCOMPARE(answer, QString());
            // The first word, "new" or "edit", is cut off, and the rest has the same form as the
            // first payment.
            QList<Line> next = parseLines(second.section(u' ', 1));
            const bool edit = second.startsWith(QLatin1String("edit"));
            int flag = 1;
            QString again = Posting::kAutoNo;
            if (edit) {
                flag = 2;
                again = number;
                // Stored keys are read back and given to the new lines by position, together with
                // the amount and discount each line had before. A line beyond the stored ones
                // keeps an empty key, which marks it as added. In "edit I1 60 0, I2 51 0" the
                // first line gets a key and the second does not.
                const QStringList keys = lineKeys(db(), lineTable(check), number);
                for (int i = 0; i < next.size() && i < keys.size(); ++i) {
                    next[i].storedKey = keys[i];
                    next[i].orgAmount = firstLines[i].amount;
                    next[i].orgDc = firstLines[i].dc;
                }
                holdLock(db(), lineTable(check), number, QStringLiteral("PC1"),
                         QStringLiteral("ANN"));
            }
            // The invoice, line, header and numbering tables are compared as a whole, so a refused
            // second payment that used up a number or left a header behind would show. The lock
            // table is not part of it.
            const auto snapshot = [&] {
                return check ? allRows(db(), {"poinv", "appay", "apcheck", "no_setup"})
                             : allRows(db(), {"soinv", "arpay", "arpayheader", "no_setup"});
            };
            // Has to be taken after the first payment and before the second, because the state to
            // be kept is the one with the first payment in it.
            const QStringList stored = snapshot();
            // The number of first lines equals the last counter in use, so a line added by an edit
            // gets the next one: after one stored line, the added line becomes 00002.
            answer = post(check, again, flag, next, int(firstLines.size()));
            // A refused edit or second payment leaves everything as the first one stored it.
            if (!refusal.isEmpty())
                QCOMPARE(snapshot(), stored);
        } else if (!refusal.isEmpty()) {
            // A refused first payment stores nothing and draws no number.
            QCOMPARE(m_tdb->count(lineTable(check)), 0);
            // Lines were counted above; the header table is checked too, since a header without
            // lines would otherwise go unnoticed.
            QCOMPARE(
                m_tdb->count(check ? QStringLiteral("apcheck") : QStringLiteral("arpayheader")), 0);
            QCOMPARE(number, Posting::kAutoNo);
            QCOMPARE(m_tdb->nextNumber(source),
                     check ? QStringLiteral("41") : QStringLiteral("501"));
        }
        // "I1 60.00" is split at its space into the invoice number and the open amount. An empty
        // refusal stands for the empty answer of a successful posting.
        QCOMPARE(answer, refusal.isEmpty() ? QString()
                                           : takesTooMuch(check, refusal.section(u' ', 0, 0),
                                                          refusal.section(u' ', 1)));
        QCOMPARE(openItems(check), open);
        // Every item at or above 0 unless it was below before, and what the lines took is what
        // the items lost.
        const QHash<QString, Money> took = taken(check);
        // This holds the result against the stored lines and not just against the expected list,
        // so a balance that moved without a matching line would fail.
        for (const QString& item : openItems(check)) {
            const QString invno = item.section(u' ', 0, 0);
            const Money now = Money::parse(item.section(u' ', 1)).value();
            // An item that began below zero, such as the credit of -10, may stay there and is left
            // out of this check.
            if (before[invno] >= Money())
                QVERIFY2(now >= Money(), qPrintable(item));
            const Money balance =
                row(db(), invoiceTable(check), QStringLiteral("invno = ?"), {invno})
                    .money(u"balance");
            // What was open, less what the lines took, less what is stored must come to nothing.
            // For 99.991 paid with 100 it is -0.009, and openBalance() is what makes such a
            // remainder count as zero.
            QCOMPARE((before[invno] - took.value(invno) - balance).openBalance(), Money());
        }
    }

    // The second line pays 49.996 of 50. The 0.004 left over is treated as nothing, so the invoice
    // is closed with flag 3, while header and line keep the third decimal of the amounts sent.
    void newPaymentPaysBothInvoices() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 50);
        Header h;
        h.amount = 149.996;
        const QString number = newPayment({{kI1, 100}, {kI2, 49.996}}, h);
        QCOMPARE(number, QStringLiteral("501"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("502"));
        QCOMPARE(keys(number), (QStringList{"50100001", "50100002"}));
        for (const QString& inv : {kI1, kI2}) {
            QCOMPARE(balance(db(), inv), Money());
            QCOMPARE(payflag(db(), inv), 3);
        }
        const Recordset hdr =
            row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(hdr.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(hdr.money(u"amount"), m(149.996));
        const Recordset l = line(QStringLiteral("50100002"));
        QCOMPARE(l.text(u"type"), QStringLiteral("PAY"));
        QCOMPARE(l.date(u"paydate"), kPayDate);
        // The flag on the payment line stays 0 even though the invoice it paid is marked 3.
        QCOMPARE(l.toInt(u"payflag"), 0);
        QCOMPARE(l.money(u"amount"), m(49.996));
    }

    void residue_data() {
        QTest::addColumn<double>("open");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("flag");
        QTest::newRow("exactly 0.01 stays") << 100.01 << 100.0 << 0.01 << 0;
        QTest::newRow("0.004 is 0") << 100.004 << 100.0 << 0.0 << 3;
        QTest::newRow("-0.009 is 0") << 99.991 << 100.0 << 0.0 << 3;
    }
    // Shows the limit between an open and a settled invoice: a remainder of one cent is kept and
    // leaves the flag at 0, while a smaller one, above or below zero, is stored as 0 and sets the
    // flag to 3.
    void residue() {
        QFETCH(double, open);
        QFETCH(double, paid);
        QFETCH(double, stored);
        QFETCH(int, flag);
        insertInvoice(db(), kI1, open);
        newPayment({{kI1, paid}});
        QCOMPARE(balance(db(), kI1), m(stored));
        QCOMPARE(payflag(db(), kI1), flag);
    }

    // 98 paid and a discount of 2 lower the balance by 100 together.
    void discountLowersTheInvoiceToo() {
        insertInvoice(db(), kI1, 100);
        newPayment({{kI1, 98, 2}});
        QCOMPARE(balance(db(), kI1), Money());
        QCOMPARE(payflag(db(), kI1), 3);
    }

    void editAddsLinesAfterTheLastCounter() {
        for (const QString& inv : {kI1, kI2, kI3})
            insertInvoice(db(), inv, 100);
        insertInvoice(db(), QStringLiteral("I4"), 100);
        const QString number = newPayment({{kI1, 10}, {kI2, 10}});
        QString edit = number;
        // The last counter is given as 3 although just 00001 and 00002 are stored, so the added
        // lines become 00004 and 00005 and no line gets 00003. The two stored lines are not sent
        // and stay as they are.
        QCOMPARE(pay(edit, 2, {}, {{kI3, 30}, {QStringLiteral("I4"), 40}}, 3), QString());
        QCOMPARE(edit, number);
        QCOMPARE(keys(number), (QStringList{"50100001", "50100002", "50100004", "50100005"}));
        QCOMPARE(balance(db(), kI3), m(70));
        QCOMPARE(balance(db(), QStringLiteral("I4")), m(60));
    }

    void storedLineSentWithNothingLeaves() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 100);
        const QString number = newPayment({{kI1, 60, 5}, {kI2, 10}});
        QCOMPARE(balance(db(), kI1), m(35));
        QString edit = number;
        // The values after the invoice are the new amount and discount, the stored key, and the
        // amount and discount stored before. With 0 and 0 as the new values the line is deleted
        // and 60 and 5 go back: 35 becomes 100. The second line is not sent and stays.
        QCOMPARE(pay(edit, 2, {}, {{kI1, 0, 0, number + "00001", 60, 5}}), QString());
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(payflag(db(), kI1), 0);
        QCOMPARE(keys(number), QStringList{number + "00002"});
    }

    void changedAmountMovesOnlyTheDifference() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        QString edit = number;
        // The line goes from 30 to 45, so the invoice loses another 15 and falls from 70 to 55.
        // Taking the full 45 again would give 25.
        QCOMPARE(pay(edit, 2, {}, {{kI1, 45, 0, number + "00001", 30, 0}}), QString());
        QCOMPARE(balance(db(), kI1), m(55));
        QCOMPARE(line(number + "00001").money(u"amount"), m(45));
    }

    void changedCheckNumberRewritesEveryLine() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 100);
        const QString number = newPayment({{kI1, 30}, {kI2, 20}});
        Header h;
        h.cardno = QStringLiteral("2002");
        h.date = QDate(2025, 6, 12);
        QString edit = number;
        // The amounts equal the stored ones, so the balances must not move. The new check number
        // in the header is enough to have both lines rewritten, and they take the new date along
        // with it.
        QCOMPARE(pay(edit, 2, h,
                     {{kI1, 30, 0, number + "00001", 30}, {kI2, 20, 0, number + "00002", 20}}),
                 QString());
        QCOMPARE(balance(db(), kI1), m(70));
        QCOMPARE(balance(db(), kI2), m(80));
        for (const QString& key : keys(number)) {
            QCOMPARE(line(key).text(u"cardno"), QStringLiteral("2002"));
            QCOMPARE(line(key).date(u"paydate"), QDate(2025, 6, 12));
        }
    }

    // Counterpart to the changed check number: with a new date alone, the header takes the date
    // while the unchanged line keeps its old one.
    void unchangedLinesAreLeftAlone() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        Header h;
        h.date = QDate(2025, 6, 12);
        QString edit = number;
        QCOMPARE(pay(edit, 2, h, {{kI1, 30, 0, number + "00001", 30}}), QString());
        QCOMPARE(line(number + "00001").date(u"paydate"), kPayDate);
        QCOMPARE(row(db(), QStringLiteral("arpayheader"), QStringLiteral("transnum = ?"), {number})
                     .date(u"paymentdate"),
                 QDate(2025, 6, 12));
        QCOMPARE(balance(db(), kI1), m(70));
    }

    // Paying 10 of 10.004 leaves 0.004, which is stored as 0. The void adds back the 10 that the
    // line holds, so the invoice ends at 10 and not at 10.004. The second invoice gets back the
    // amount and the discount, 20 and 1.
    void voidGivesBackWithoutRounding() {
        insertInvoice(db(), kI1, 10.004);
        insertInvoice(db(), kI2, 50);
        const QString number = newPayment({{kI1, 10}, {kI2, 20, 1}});
        QCOMPARE(balance(db(), kI1), Money());
        QCOMPARE(payflag(db(), kI1), 3);
        // The clock is fixed before the void so that the archived input date and time can be
        // compared exactly.
        Clock::setForTesting(QDateTime(QDate(2025, 7, 1), QTime(14, 5)));
        holdLock(db(), QStringLiteral("arpay"), number, QStringLiteral("PC1"),
                 QStringLiteral("ANN"));
        QCOMPARE(m_server->Update_PaymentVoid(number, QStringLiteral("wrong customer"),
                                              QStringLiteral("BOB")),
                 QString());
        QCOMPARE(balance(db(), kI1), m(10));
        QCOMPARE(payflag(db(), kI1), 0);
        QCOMPARE(balance(db(), kI2), m(50));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        const Recordset archived =
            row(db(), QStringLiteral("arpayheadervoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(archived.text(u"memo"), QStringLiteral("wrong customer"));
        QCOMPARE(archived.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(archived.date(u"inputdate"), QDate(2025, 7, 1));
        QCOMPARE(archived.time(u"inputtime"), QTime(14, 5));
        QCOMPARE(archived.text(u"type"), QStringLiteral("PAY"));
        // The header amount is zero although the lines add up to 30, because newPayment() was
        // given no header with an amount.
        QCOMPARE(archived.money(u"amount"), Money());
        const Recordset lines =
            db().query(QStringLiteral("SELECT * FROM arpayvoid ORDER BY transnumseq"));
        QCOMPARE(lines.recordCount(), 2);
        QCOMPARE(lines.text(u"transnumseq"), number + "00001");
        QCOMPARE(lines.money(u"amount"), m(10));
        QCOMPARE(lines.text(u"invno"), kI1);
    }

    // The first line is valid and the second names an invoice that does not exist. Neither the
    // first line's balance change nor the drawn number may remain.
    void missingInvoiceStoresNothing() {
        insertInvoice(db(), kI1, 100);
        QString number = Posting::kAutoNo;
        QCOMPARE(pay(number, 1, {}, {{kI1, 100}, {QStringLiteral("GONE"), 5}}),
                 QStringLiteral("Invoice No : GONE not found! Check this invoice then try again!"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("501"));
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
    }

    // A statement that fails late in the posting (here the second line's insert, whose key a
    // stray row holds) takes everything before it back: header, first line, balances. The
    // number is typed: a drawn one passes over the number that the stray row holds.
    void laterStatementFailingStoresNothing() {
        insertInvoice(db(), kI1, 100);
        insertInvoice(db(), kI2, 50);
        exec(
            QStringLiteral("INSERT INTO arpay (transnum, transnumseq, invno, amount) VALUES "
                           "('501', '50100002', 'I9', 1)"));
        QString number = QStringLiteral("501");
        const QString answer = pay(number, 1, {}, {{kI1, 100}, {kI2, 50}});
        QVERIFY2(answer.contains(QLatin1String("(Duplicate Entry)")), qPrintable(answer));
        QCOMPARE(number, QStringLiteral("501"));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_payment")), QStringLiteral("501"));
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(balance(db(), kI2), m(50));
        QCOMPARE(m_tdb->count(QStringLiteral("arpayheader")), 0);
        // The one row left is the stray row itself.
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 1);
        // The connection goes on: the next payment posts, past the number the stray row holds.
        QCOMPARE(newPayment({{kI1, 10}}), QStringLiteral("502"));
        QCOMPARE(balance(db(), kI1), m(90));
    }

    void storedLineThatIsGoneFailsTheEdit() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        QString edit = number;
        // No stored line has the counter 00009. The edit ends with an error and the balance stays
        // at 70, so the difference of 10 between the old and new amount is not taken.
        const QString answer = pay(edit, 2, {}, {{kI1, 40, 0, number + "00009", 30}});
        QVERIFY2(answer.startsWith(QLatin1String("Error :3021")), qPrintable(answer));
        QCOMPARE(balance(db(), kI1), m(70));
    }

    // An apostrophe in the payment or invoice number would end a quoted SQL string early if it
    // were pasted into the statement. Post and void are both run with one, and the typed number is
    // used as it stands in the line key.
    void paymentNumberWithAnApostrophe() {
        insertInvoice(db(), QStringLiteral("O'1"), 10);
        QString number = QStringLiteral("P'1");
        QCOMPARE(pay(number, 1, {}, {{QStringLiteral("O'1"), 10}}), QString());
        QCOMPARE(keys(number), QStringList{QStringLiteral("P'100001")});
        QCOMPARE(m_server->Update_PaymentVoid(number, {}, {}), QString());
        QCOMPARE(balance(db(), QStringLiteral("O'1")), m(10));
    }

    // An amount of 0 deletes a stored line in an edit, but a new line with 0 is kept. It uses
    // counter 00001 and leaves the invoice untouched.
    void newLineOfNothingIsStored() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 0}});
        QCOMPARE(keys(number), QStringList{number + "00001"});
        QCOMPARE(balance(db(), kI1), m(100));
        QCOMPARE(payflag(db(), kI1), 0);
    }

    void closedPeriod() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        closeThrough(db(), QDate(2025, 6, 15));
        const QString closed = QStringLiteral(
            "The transaction date entered falls into the period which has been closed. Once the "
            "period is closed, any transaction can't be saved into the closed period !");
        // The new date lies after the closing date, and the edit is still refused: moving a
        // payment out of the closed period is not allowed either.
        Header h;
        h.date = QDate(2025, 6, 20);
        QString edit = number;
        QCOMPARE(pay(edit, 2, h, {{kI1, 40, 0, number + "00001", 30}}), closed);
        QCOMPARE(m_server->Update_PaymentVoid(number, {}, {}), closed);
        // A number that does not exist is reported as such before the closing rule.
        edit = QStringLiteral("NONE");
        QCOMPARE(pay(edit, 2, {}, {}), Posting::kNotFoundUpdate);
        QCOMPARE(m_server->Update_PaymentVoid(QStringLiteral("NONE"), {}, {}),
                 Posting::kNotFoundVoid);
        QCOMPARE(balance(db(), kI1), m(70));
    }

    // Credits have negative balances, and a refund raises them towards zero by a positive amount.
    // -40 with 25 refunded becomes -15 and stays open with flag 0, while the two paid back in full
    // reach 0 and flag 3.
    void refundSettlesCredits() {
        insertInvoice(db(), QStringLiteral("C1"), -100, QStringLiteral("C/M"));
        insertInvoice(db(), QStringLiteral("C2"), -40, QStringLiteral("C/M"));
        insertInvoice(db(), QStringLiteral("C3"), -0.5, QStringLiteral("C/M"));
        QString number = Posting::kAutoNo;
        QCOMPARE(refund(number, 1, {},
                        {{QStringLiteral("C1"), 100},
                         {QStringLiteral("C2"), 25},
                         {QStringLiteral("C3"), 0.5}}),
                 QString());
        QCOMPARE(number, QStringLiteral("F001"));
        QCOMPARE(balance(db(), QStringLiteral("C1")), Money());
        QCOMPARE(payflag(db(), QStringLiteral("C1")), 3);
        QCOMPARE(balance(db(), QStringLiteral("C2")), m(-15));
        QCOMPARE(payflag(db(), QStringLiteral("C2")), 0);
        QCOMPARE(balance(db(), QStringLiteral("C3")), Money());
        QCOMPARE(payflag(db(), QStringLiteral("C3")), 3);
        QCOMPARE(keys(number), (QStringList{"F00100001", "F00100002", "F00100003"}));
        // The header of a refund is stored in apcheck, while its lines share arpay with the
        // receipts.
        QCOMPARE(row(db(), QStringLiteral("apcheck"), QStringLiteral("transnum = ?"), {number})
                     .text(u"type"),
                 QStringLiteral("RFN"));
    }

    void refundMovesTheCheckNumber_data() {
        QTest::addColumn<QString>("nextno");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QString>("after");
        // The bank's next number moves on when the refund uses exactly that number, and it keeps
        // its leading zeros.
        QTest::newRow("on the next number") << "000123"
                                            << "000123"
                                            << "CHECK"
                                            << "000124";
        // A check number other than the bank's next one leaves the series where it was.
        QTest::newRow("another number") << "000123"
                                        << "500"
                                        << "CHECK"
                                        << "000123";
        // 999 is followed by 1000: the width grows and no digit is cut off.
        QTest::newRow("outgrows its width") << "999"
                                            << "999"
                                            << "CHECK"
                                            << "1000";
        // The number matches the bank's next one, but a cash refund uses no check, so nothing
        // moves.
        QTest::newRow("cash") << "000123"
                              << "000123"
                              << "CASH"
                              << "000123";
    }
    void refundMovesTheCheckNumber() {
        QFETCH(QString, nextno);
        QFETCH(QString, check);
        QFETCH(QString, payType);
        QFETCH(QString, after);
        db().execute(QStringLiteral("INSERT INTO glacct (uid, nextno) VALUES ('BANK1', ?)"),
                     {nextno});
        insertInvoice(db(), QStringLiteral("C1"), -100, QStringLiteral("C/M"));
        Header h;
        h.bankid = QStringLiteral("BANK1");
        h.cardno = check;
        h.payType = payType;
        QString number = Posting::kAutoNo;
        QCOMPARE(refund(number, 1, h, {{QStringLiteral("C1"), 30}}), QString());
        // Reads the bank row anew at each call, so the same check can follow the refund, the edit
        // and the void.
        const auto nextNo = [&] {
            return row(db(), QStringLiteral("glacct"), QStringLiteral("uid = 'BANK1'"), {})
                .text(u"nextno");
        };
        QCOMPARE(nextNo(), after);
        // An edit never moves it, and the void does not give it back.
        QString edit = number;
        // The first refund brought the credit from -100 to -70; raising the line from 30 to 40
        // gives -60, and the void returns it to -100.
        QCOMPARE(refund(edit, 2, h, {{QStringLiteral("C1"), 40, 0, number + "00001", 30}}),
                 QString());
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-60));
        QCOMPARE(nextNo(), after);
        QCOMPARE(m_server->Update_RefundVoid(number, QStringLiteral("memo"), QStringLiteral("BOB")),
                 QString());
        QCOMPARE(nextNo(), after);
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-100));
        QCOMPARE(m_tdb->count(QStringLiteral("apcheck")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
        const Recordset archived =
            row(db(), QStringLiteral("apcheckvoid"), QStringLiteral("transnum = ?"), {number});
        QCOMPARE(archived.text(u"bankid"), QStringLiteral("BANK1"));
        QCOMPARE(archived.text(u"memo"), QStringLiteral("memo"));
        QCOMPARE(archived.text(u"type"), QStringLiteral("RFN"));
        QCOMPARE(
            m_tdb->count(QStringLiteral("arpayvoid"), QStringLiteral("transnum = ?"), {number}), 1);
    }

    void refundLineToZeroLeavesWhateverItsDiscount() {
        insertInvoice(db(), QStringLiteral("C1"), -100, QStringLiteral("C/M"));
        QString number = Posting::kAutoNo;
        // The discount of 2 does not count in a refund: -100 becomes -70 and not -68. In the edit
        // below, the line still carries its discount of 2, but an amount of 0 is enough to delete
        // it.
        QCOMPARE(refund(number, 1, {}, {{QStringLiteral("C1"), 30, 2}}), QString());
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-70));
        QString edit = number;
        QCOMPARE(refund(edit, 2, {}, {{QStringLiteral("C1"), 0, 2, number + "00001", 30, 2}}),
                 QString());
        QCOMPARE(balance(db(), QStringLiteral("C1")), m(-100));
        QCOMPARE(m_tdb->count(QStringLiteral("arpay")), 0);
    }

    // Receipt lines and refund lines lie in the same table, yet a receipt's number is reported as
    // not found by both the refund void and the refund edit, and the receipt keeps its effect.
    void refundVoidOfAPaymentNumberIsRefused() {
        insertInvoice(db(), kI1, 100);
        const QString number = newPayment({{kI1, 30}});
        QCOMPARE(m_server->Update_RefundVoid(number, {}, {}), Posting::kNotFoundVoid);
        QString edit = number;
        QCOMPARE(refund(edit, 2, {}, {}), Posting::kNotFoundUpdate);
        QCOMPARE(balance(db(), kI1), m(70));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPayments)
#include "tst_payments.moc"
