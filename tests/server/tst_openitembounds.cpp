// Every posting that moves open items leaves each item it touched between 0 and its own total
// (the total to 0 for credits), with no more held by post-dated checks than is open; a posting
// that would not is refused with a message naming the document and the item, and stores
// nothing. One row per money path, with positive, negative and zero lines, negative discounts
// and holds.
#include <QTest>
#include <functional>

#include "CheckFixture.h"
#include "DocumentPostings.h"
#include "MemoFixture.h"
#include "OpenItemRecords.h"
#include "ServerFixture.h"
#include "server/OpenItemBounds.h"
#include "server/Posting.h"
#include "server/forms/OpenItemForms.h"

using namespace cash;
using CashPosting::HeaderLayout;
using CashPosting::LineLayout;

// Drives a running server through one posting or document edit per data row and checks what the
// open items look like afterwards. A row's items string is inserted first, an optional Step
// prepares the state through the same wrapper methods, then an Act makes the call under test and
// returns the server's answer. An empty answer means stored, and every item is then checked
// against its bounds; any other answer means refused, and the tables are compared with a snapshot
// taken just before the call. A second, smaller table tests the bound rule itself without the
// server.
class TestOpenItemBounds;
using Step = std::function<void(TestOpenItemBounds&)>;
using Act = std::function<QString(TestOpenItemBounds&)>;
// The rows keep their lambdas in test table columns, which hold values as QVariant, so both
// function types must be declared as metatypes before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Act)

class TestOpenItemBounds : public QObject, private ServerFixture {
    Q_OBJECT

public:
    // --- the postings, as their forms call them -----------------------------------------------

    QString pay(const QList<Line>& ls, int flag = 1, QString number = Posting::kAutoNo) {
        // Flag 1 with the automatic number adds a payment. The edit rows pass flag 2 with the
        // number already given out, such as Y0001, and lines that carry their stored line id and
        // the amount they took before.
        return postings::pay(*m_server, ls, flag, number);
    }
    QString payVoid(const QString& number) {
        return m_server->Update_PaymentVoid(number, {}, QStringLiteral("ANN"));
    }
    QString check(const QList<Line>& ls) { return postings::check(*m_server, ls); }
    QString checkVoid(const QString& number) {
        return m_server->Update_ApPaymentVoid(number, {}, QStringLiteral("ANN"));
    }
    QString refund(const QList<Line>& ls) {
        // Unlike postdated(), this leaves the header amount at its default; the rows depend only
        // on what the lines do to the items.
        Header h;
        h.type = QStringLiteral("RFN");
        h.payType = QStringLiteral("CASH");
        QString number = Posting::kAutoNo;
        return m_server->Update_Refund(number, 1, header(HeaderLayout::Refund, h),
                                       lines(LineLayout::Payment, ls, h), 0);
    }
    QString refundVoid(const QString& number) {
        return m_server->Update_RefundVoid(number, {}, QStringLiteral("ANN"));
    }
    QString vendorRefund(const QList<Line>& ls) {
        Header h;
        // The header field custno carries the vendor here, V1, which is also the owner
        // insertItems() gives each poinv item.
        h.custno = QStringLiteral("V1");
        h.type = QStringLiteral("RFN");
        QString number = Posting::kAutoNo;
        return m_server->Update_ApRefund(number, 1, header(HeaderLayout::Payment, h),
                                         lines(LineLayout::Payment, ls, h), 0);
    }
    QString vendorRefundVoid(const QString& number) {
        return m_server->Update_ApRefundVoid(number, {}, QStringLiteral("ANN"));
    }
    QString creditApply(const QString& memo, const QList<memos::Apply>& ls) {
        return postings::creditApply(*m_server, memo, ls);
    }
    QString debitApply(const QString& memo, const QList<memos::Apply>& ls) {
        return m_server->Update_PurchaseDebitMemoApply(
            memo, 1, memos::applyLines(ls, QStringLiteral("D/A"), QStringLiteral("V1")), {}, 0);
    }
    QString creditApplyVoid(const QString& memo) {
        // The void is sent only after a lock on the memo has been asked for in the same user's
        // name, ANN. The table, number label, screen title and memo number together say what is
        // locked.
        m_server->Sets_Lock(QStringLiteral("soinv"), QStringLiteral("Credit Memo No."),
                            QStringLiteral("Apply Credit Entry"), memo, 1, QStringLiteral("PC1"),
                            QStringLiteral("ANN"));
        return m_server->Update_SalesCreditMemoApplyVoid(memo, {}, QStringLiteral("ANN"));
    }
    QString debitApplyVoid(const QString& memo) {
        // Same order as creditApplyVoid(), with the purchase table and the debit memo's own
        // labels; a lock under the sales names would be for another document.
        m_server->Sets_Lock(QStringLiteral("poinv"), QStringLiteral("Debit Memo No."),
                            QStringLiteral("Apply Debit Entry"), memo, 1, QStringLiteral("PC1"),
                            QStringLiteral("ANN"));
        return m_server->Update_PurchaseDebitMemoApplyVoid(memo, {}, QStringLiteral("ANN"));
    }
    QString postdated(const QList<Line>& ls) {
        Header h;
        h.type = QStringLiteral("PDC");
        // The header takes the sum of the paid amounts without the discounts. A line of 98 with a
        // discount of 2 gives a header of 98, although the invoice is then held for 100.
        for (const Line& l : ls)
            h.amount += l.amount;
        QString number = Posting::kAutoNo;
        return m_server->Update_PostdateCheck(number, 1, header(HeaderLayout::Payment, h),
                                              lines(LineLayout::Payment, ls, h), 0);
    }
    QString postdatedVoid(const QString& number) {
        return m_server->Update_PostdateCheckVoid(number, {}, QStringLiteral("ANN"));
    }
    QString convert(const QString& number) {
        // The conversion takes a record of checks rather than a single number; a list of one
        // converts just this check.
        return m_server->Update_PostdateCheckConvert(convertRecord({Convert{number}}));
    }
    QString deposit(double amount) {
        // A deposit names no items when it is taken, so it has a header amount and no lines. It
        // reaches invoices only through depositApply().
        Header h;
        h.type = QStringLiteral("PRE");
        h.amount = amount;
        QString number = Posting::kAutoNo;
        return m_server->Update_PrePayment(number, 1, header(HeaderLayout::Deposit, h));
    }
    QString depositVoid(const QString& number) {
        return m_server->Update_PrepaymentVoid(number, {}, QStringLiteral("ANN"));
    }
    QString depositApply(const QString& number, const QList<Line>& ls) {
        return m_server->Update_PrepaymentApply(number, 1, lines(LineLayout::Application, ls), {},
                                                0);
    }
    QString depositApplyVoid(const QString& number) {
        return m_server->Update_PrepaymentApplyVoid(number, {}, QStringLiteral("ANN"));
    }
    QString bounce(const QString& check) {
        QString number = Posting::kAutoNo;
        const Bounce b{check, 0, 100};
        // The number is drawn by the server, so the rows count on the first bounce being B0001.
        // The check is the register number of an earlier payment, such as Y0001.
        return m_server->Update_Bounce(number, 1, bounceHeader(b), b.check, b.fee);
    }
    QString bounceVoid(const QString& number) {
        return m_server->Update_BounceVoid(number, {}, QStringLiteral("ANN"));
    }

    // --- the document edits, as their forms send them ----------------------------------------

    QString salesInvoice(const QString& number, int flag, double amount, double dc = 0,
                         double freight = 0) {
        // The stored total is amount less dc plus freight: 100 with a dc of 30 and freight of 20
        // gives 90. Flag 1 adds the invoice and flag 2 edits it.
        return postings::salesInvoice(*m_server, number, flag, amount, dc, freight);
    }
    QString invoiceFreight(const QString& number, double freight) {
        // The call needs these two arguments, but their values are not looked at; the rows read
        // the stored item instead.
        Money total, balance;
        return m_server->Update_SalesInvoiceFreight(number, m(freight), total, balance);
    }
    QString receipt(const QString& number, int flag, double amount, double dc = 0) {
        // The purchase side of salesInvoice(): the item lands in poinv with a total of amount less
        // dc, so 100 with a dc of 10 stands at 90.
        return postings::receipt(*m_server, number, flag, amount, dc);
    }
    QString creditMemo(const QString& number, int flag, double amount, double dc = 0) {
        // The amount is given as positive but the item is stored as a credit: 100 with a dc of 20
        // becomes a total of -80, with bounds of -80 to 0.
        return postings::creditMemo(*m_server, number, flag, amount, dc);
    }
    // Opening balance OB1 of customer C1 or vendor V1, added or (stamp 0) edited.
    QString opening(bool customer, double total, double balance, bool edit) {
        // A new row has a null stamp. The edit sends total and balance as the form would, without
        // taking off what has been paid, so the server has to work that out.
        openitems::BegBal b =
            openitems::begBal(QStringLiteral("OB1"), total, balance, edit ? "0" : QString());
        // The same field names the owner on both sides; only the server call chosen below decides
        // whether it is read as a customer or a vendor.
        b.custno = customer ? QStringLiteral("C1") : QStringLiteral("V1");
        QString number;
        const Recordset rs = openitems::begBalRows({b});
        return customer ? m_server->Update_CustomerBegBal(number, 1, rs, 0)
                        : m_server->Update_VendorBegBal(number, 1, rs, 0);
    }

    // A document moved outside the postings, as data of an earlier release may stand.
    void setItem(const QString& table, const QString& invno, const QString& column, double v) {
        // Table and column names cannot be bound as parameters, so they are joined into the
        // statement and must be literals from the rows; the value and the number are bound. Only
        // this one column changes: setting the balance leaves total and held amount as they were.
        exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column +
                 QStringLiteral(" = ? WHERE invno = ?"),
             {mv(v), invno});
    }

private:
    // "s I1 INV 100, p D1 D/M -10": soinv or poinv, number, type, total (= balance).
    void insertItems(const QString& items) {
        // The separator is a comma and one space, and the fields are split on single spaces, so
        // neither numbers nor types may contain a space. An empty string inserts nothing, which
        // the rows that create their own documents rely on.
        for (const QString& part : items.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QStringList f = part.split(u' ');
            // Any first field other than "s" means the purchase table, here and in compareItems().
            const bool sales = f.value(0) == QLatin1String("s");
            insertOpenDocument(db(), sales ? QStringLiteral("soinv") : QStringLiteral("poinv"),
                               f.value(1), f.value(3).toDouble(), f.value(2),
                               sales ? QStringLiteral("C1") : QStringLiteral("V1"));
        }
    }
    // "s I1 0 0, p D1 -10 0": each item's balance and held amount.
    void compareItems(const QString& items) {
        // Only the items named are compared, and the figures are the balance and the held amount,
        // not the type and total that insertItems() reads. A failed check leaves this helper only;
        // the caller goes on with the row already marked as failed.
        for (const QString& part : items.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QStringList f = part.split(u' ');
            const QString table = f.value(0) == QLatin1String("s") ? QStringLiteral("soinv")
                                                                   : QStringLiteral("poinv");
            const Recordset r = row(db(), table, QStringLiteral("invno = ?"), {f.value(1)});
            // Checked before the amounts are read, so that an item that was never stored is
            // reported by its own text, such as "s I1 0 0".
            QVERIFY2(!r.eof(), qPrintable(part));
            // Both sides are compared as formatted money, so a failure prints readable amounts and
            // the binary remainder of a double such as 103.85 plays no part.
            QCOMPARE(r.money(u"balance").format(), m(f.value(2).toDouble()).format());
            QCOMPARE(r.money(u"cm").format(), m(f.value(3).toDouble()).format());
        }
    }
    // Every item as it stands, by table and number.
    QHash<QString, OpenItemBounds::Stand> stands() {
        // The key is table and number, such as "soinv I1", because a sales and a purchase item may
        // have the same number and would otherwise overwrite each other.
        QHash<QString, OpenItemBounds::Stand> all;
        for (const char* table : {"soinv", "poinv"})
            for (Recordset r = db().query(QStringLiteral("SELECT invno, total, balance, cm FROM ") +
                                          QString::fromLatin1(table));
                 !r.eof(); r.moveNext())
                all.insert(QString::fromLatin1(table) + u' ' + r.text(u"invno"),
                           {r.money(u"total"), r.money(u"balance"), r.money(u"cm")});
        return all;
    }
    // Every item within its bounds, whatever the row expects of it; one that stood beyond a
    // bound before (data of an earlier release) no further beyond it.
    void everyItemWithinBounds(const QHash<QString, OpenItemBounds::Stand>& before) {
        // This goes through the items as stored now, including ones the row does not name, so a
        // posting that moved a bystander out of bounds fails as well.
        const QHash<QString, OpenItemBounds::Stand> now = stands();
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            // Stays empty for an item the act itself created, which has no earlier position to be
            // excused by. For the others the change is judged: a balance of 80 on a total of 60
            // may go to 70, but not to 90.
            std::optional<OpenItemBounds::Stand> was;
            if (before.contains(it.key()))
                was = before.value(it.key());
            QVERIFY2(OpenItemBounds::faultOfChange(was, *it) == OpenItemBounds::Fault::None,
                     qPrintable(it.key()));
        }
    }
    QStringList everything() {
        // Reaches beyond the two item tables to payments, checks, their void tables, orders,
        // document lines and stock, so a refusal that left any half of a posting behind shows up
        // as a difference.
        return allRows(db(), {"soinv", "poinv", "arpay", "appay", "arpayheader", "apcheck",
                              "arpayvoid", "appayvoid", "arpayheadervoid", "apcheckvoid",
                              "no_setup", "so", "soinvdetail", "poinvdetail", "item"});
    }

private slots:
    // Qt Test calls this before every data row, not once per function, so each row starts on its
    // own database and its own server with the numbering back at 1.
    void init() {
        openDatabase();
        // Each register gets its own letter, starts at 1 and is padded to four digits. The
        // expected messages and the void calls are written against this: the first payment is
        // Y0001, the first check V0001, the first deposit P0001.
        setSource(db(), QStringLiteral("no_payment"), QStringLiteral("Y"), 1, 4);
        setSource(db(), QStringLiteral("no_appayment"), QStringLiteral("V"), 1, 4);
        setSource(db(), QStringLiteral("no_refund"), QStringLiteral("R"), 1, 4);
        setSource(db(), QStringLiteral("no_aprefund"), QStringLiteral("A"), 1, 4);
        setSource(db(), QStringLiteral("no_prepayment"), QStringLiteral("P"), 1, 4);
        setSource(db(), QStringLiteral("no_pdc"), QStringLiteral("D"), 1, 4);
        setSource(db(), QStringLiteral("no_bounce"), QStringLiteral("B"), 1, 4);
        // The item the documents' lines sell, receive and take back.
        purchase::insertItem(db(), QStringLiteral("A"), {100, 0, 0, 5, 5});
        // Started last, once the number sources and the item are in place.
        startServer();
    }
    // Also runs after a row that failed or returned early, so the next init() does not meet an
    // open server or database.
    void cleanup() { closeAll(); }

    // Qt Test finds the rows by the _data suffix; renaming one of the pair without the other would
    // leave the test without its columns.
    void everyPathKeepsItsItemsWithinBounds_data();
    // The order matters: insert the items, prepare, take the snapshots, act once, then compare.
    // The snapshots come after the preparation so that a refused act is measured against the
    // prepared state and not against an empty database.
    void everyPathKeepsItsItemsWithinBounds() {
        QFETCH(QString, items);
        QFETCH(Step, before);
        QFETCH(Act, act);
        QFETCH(QString, answer);
        QFETCH(QString, after);
        insertItems(items);
        // A default-constructed Step() is an empty function, and calling it would throw; it stands
        // for a row without preparation.
        if (before)
            before(*this);
        // A failed QCOMPARE inside ok() or a lambda returns only from that function, so without
        // this the act would run on a half-prepared state and report a misleading second failure.
        if (QTest::currentTestFailed())
            return;
        const QStringList stored = everything();
        const QHash<QString, OpenItemBounds::Stand> standing = stands();
        // The act runs here, exactly once. A wrong answer ends the row, so the checks below can
        // rely on the expected answer to tell stored from refused.
        QCOMPARE(act(*this), answer);
        // For a refusal every row of the listed tables must be as it was, which also covers the
        // bounds; the check of each item is therefore needed only after a stored posting.
        if (!answer.isEmpty())
            QCOMPARE(everything(), stored);
        compareItems(after);
        if (answer.isEmpty())
            everyItemWithinBounds(standing);
    }

    // These rows need neither items nor postings: they give total, balance and held amount
    // directly to the rule.
    void faultOfEachBound_data();
    void faultOfEachBound();
};

namespace {

// The steps of the rows, which fail the row when they are refused.
void ok(const QString& answer) {
    // The comparison, rather than a plain check for emptiness, makes a failure print the server's
    // refusal. A null and an empty QString compare as equal, so either counts as success.
    QCOMPARE(answer, QString());
}

// An empty item: the document itself is the item.
QString outside(const QString& document, const QString& item, const QString& balance,
                const QString& low, const QString& high, bool voiding = false) {
    // With a document and an item the text starts "Pay. Register No. Y0001 : Invoice No : I1";
    // with an empty item the separator is dropped too. The amounts are passed as text so that each
    // row spells out the two decimals it expects.
    return (item.isEmpty() ? document : document + QStringLiteral(" : ") + item) +
           QStringLiteral(" would be left with a balance of ") + balance +
           QStringLiteral(", outside ") + low + QStringLiteral(" to ") + high +
           (voiding ? QStringLiteral("! Void canceled !") : QStringLiteral("! Update canceled !"));
}

// Used where a document edit lowers its own item below the hold; the document is then the item, so
// there is no second name. The ending is fixed because no row expects this message from a void.
QString held(const QString& document, const QString& amount, const QString& balance) {
    return document + QStringLiteral(" would keep ") + amount +
           QStringLiteral(" held by post-dated checks on an open balance of ") + balance +
           QStringLiteral("! Update canceled !");
}

}  // namespace

// A row reads from left to right as items, preparation, act, expected answer, items afterwards.
// For refused rows the last column repeats the position before the act. The lambdas are only
// stored here and run later, once per row, so they must not refer to locals of this function.
void TestOpenItemBounds::everyPathKeepsItsItemsWithinBounds_data() {
    using T = TestOpenItemBounds;
    // The values of a row are matched to the columns by position and type, so this order has to
    // agree with every row below and the names with the QFETCH calls.
    QTest::addColumn<QString>("items");
    QTest::addColumn<Step>("before");
    QTest::addColumn<Act>("act");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("after");
    const QString inv = QStringLiteral("Invoice No : ");
    const QString pay = QStringLiteral("Pay. Register No. ");

    // Customer payments and their edits.
    QTest::newRow("receipt pays an invoice") << "s I1 INV 100" << Step() << Act([](T& t) {
        return t.pay({{"I1", 100}});
    }) << ""
                                             << "s I1 0 0";
    // Payment and discount both reduce the balance: 100 - 98 - 2 = 0.
    QTest::newRow("receipt takes its discount") << "s I1 INV 100" << Step() << Act([](T& t) {
        return t.pay({{"I1", 98, 2}});
    }) << ""
                                                << "s I1 0 0";
    // A line of 0 is accepted and moves nothing; it is not treated as an error.
    QTest::newRow("receipt of a zero line") << "s I1 INV 100" << Step() << Act([](T& t) {
        return t.pay({{"I1", 0}});
    }) << ""
                                            << "s I1 100 0";
    // A payment line is subtracted, so a negative one raises a credit: -10 + 15 = 5, above the
    // upper bound of 0. The message names Y0001 although nothing is stored under that number.
    QTest::newRow("receipt of -15 on a credit of -10") << "s K1 INV -10" << Step() << Act([](T& t) {
        return t.pay({{"K1", -15}});
    }) << outside(pay + "Y0001", inv + "K1", "5.00", "-10.00", "0.00")
                                                       << "s K1 -10 0";
    // -10 + 5 = -5 stays between -10 and 0, so a negative line is the normal way to use up a
    // credit.
    QTest::newRow("receipt of -5 on a credit of -10") << "s K1 INV -10" << Step() << Act([](T& t) {
        return t.pay({{"K1", -5}});
    }) << ""
                                                      << "s K1 -5 0";
    QTest::newRow("receipt of -50 on an invoice of 100")
        << "s I1 INV 100" << Step() << Act([](T& t) {
               return t.pay({{"I1", -50}});
           })
        << outside(pay + "Y0001", inv + "I1", "150.00", "0.00", "100.00") << "s I1 100 0";
    // The same line of -50 as in the row above, but from a balance of 40 it ends at 90, within the
    // total of 100. The result decides, not the sign of the line.
    QTest::newRow("receipt of -50 on an invoice half paid")
        << "s I1 INV 100" << Step([](T& t) { t.setItem("soinv", "I1", "balance", 40); })
        << Act([](T& t) {
               return t.pay({{"I1", -50}});
           })
        << ""
        << "s I1 90 0";
    // 120 and -20 add up to 100 and would close the invoice at exactly 0, so the bounds alone
    // would let it through. The sign of the discount is checked separately, with its own message.
    QTest::newRow("receipt of 120 with a discount of -20")
        << "s I1 INV 100" << Step() << Act([](T& t) {
               return t.pay({{"I1", 120, -20}});
           })
        << "Invoice No : I1 : a discount of -20.00 is against its total of 100.00! Update "
           "canceled !"
        << "s I1 100 0";
    // An edit first gives back what the stored line took and then takes the new amount: 0 + 100 +
    // 20 = 120. The last two values of the line are its stored id and the 100 it took before.
    QTest::newRow("receipt edit gives back more than the line took")
        << "s I1 INV 100" << Step([](T& t) {
               ok(t.pay({{"I1", 100}}));
           })
        << Act([](T& t) {
               return t.pay({{"I1", -20, 0, "Y000100001", 100}}, 2, "Y0001");
           })
        << outside(pay + "Y0001", inv + "I1", "120.00", "0.00", "100.00") << "s I1 0 0";
    // The counterpart within bounds: 0 + 100 - 0 = 100, exactly the total, which is still allowed.
    QTest::newRow("receipt edit down to nothing") << "s I1 INV 100" << Step([](T& t) {
        ok(t.pay({{"I1", 100}}));
    }) << Act([](T& t) {
        return t.pay({{"I1", 0, 0, "Y000100001", 100}}, 2, "Y0001");
    }) << ""
                                                  << "s I1 100 0";
    // The stored balance is 100, but 100 of it is held, so only 0.00 is free to be paid. This is
    // refused before the bounds come into it, hence the different message.
    QTest::newRow("receipt on an invoice a post-dated check holds")
        << "s I1 INV 100" << Step([](T& t) {
               ok(t.postdated({{"I1", 100}}));
           })
        << Act([](T& t) {
               return t.pay({{"I1", 100}});
           })
        << "Invoice No : I1 : the amount paid and the discount are more than its open balance "
           "of 0.00! Update canceled !"
        << "s I1 100 100";
    // The void must give back the discount with the payment: 38 + 60 + 2 = 100.
    QTest::newRow("receipt void") << "s I1 INV 100" << Step([](T& t) {
        ok(t.pay({{"I1", 60, 2}}));
    }) << Act([](T& t) { return t.payVoid("Y0001"); })
                                  << ""
                                  << "s I1 100 0";
    // The total is lowered by hand to 50 while the balance is 40. Giving back 60 would make 100,
    // so the void is refused, and the text ends in "Void canceled" instead of "Update canceled".
    QTest::newRow("receipt void on an invoice since lowered")
        << "s I1 INV 100" << Step([](T& t) {
               ok(t.pay({{"I1", 60}}));
               t.setItem("soinv", "I1", "total", 50);
           })
        << Act([](T& t) { return t.payVoid("Y0001"); })
        << outside(pay + "Y0001", inv + "I1", "100.00", "0.00", "50.00", true) << "s I1 40 0";

    // Vendor checks (Write Checks) and their void.
    const QString tr = QStringLiteral("Transaction No : ");
    QTest::newRow("check pays a purchase invoice") << "p P1 INV 100" << Step() << Act([](T& t) {
        return t.check({{"P1", 100}});
    }) << ""
                                                   << "p P1 0 0";
    // The same arithmetic as for a customer credit, -10 + 15 = 5, with the purchase wording
    // "Transaction No" for the item.
    QTest::newRow("check of -15 on a debit memo of -10")
        << "p D1 D/M -10" << Step() << Act([](T& t) {
               return t.check({{"D1", -15}});
           })
        << outside(pay + "V0001", tr + "D1", "5.00", "-10.00", "0.00") << "p D1 -10 0";
    QTest::newRow("check of -50 on a purchase invoice of 100")
        << "p P1 INV 100" << Step() << Act([](T& t) {
               return t.check({{"P1", -50}});
           })
        << outside(pay + "V0001", tr + "P1", "150.00", "0.00", "100.00") << "p P1 100 0";
    // 110 - 10 = 100 would close the invoice within its bounds; as with receipts, the discount's
    // sign alone refuses it.
    QTest::newRow("check with a negative discount")
        << "p P1 INV 100" << Step() << Act([](T& t) {
               return t.check({{"P1", 110, -10}});
           })
        << "Transaction No : P1 : a discount of -10.00 is against its total of 100.00! Update "
           "canceled !"
        << "p P1 100 0";
    QTest::newRow("check void") << "p P1 INV 100" << Step([](T& t) {
        ok(t.check({{"P1", 100}}));
    }) << Act([](T& t) { return t.checkVoid("V0001"); })
                                << ""
                                << "p P1 100 0";

    // Customer and vendor refunds.
    const QString rfn = QStringLiteral("Refund Register No. ");
    // A refund line has the opposite sign to a payment line: a positive amount raises the credit,
    // -10 + 10 = 0.
    QTest::newRow("refund of 10 on a credit memo of -10")
        << "s CM1 C/M -10" << Step() << Act([](T& t) {
               return t.refund({{"CM1", 10}});
           })
        << ""
        << "s CM1 0 0";
    QTest::newRow("refund of 15 on a credit memo of -10")
        << "s CM1 C/M -10" << Step() << Act([](T& t) {
               return t.refund({{"CM1", 15}});
           })
        << outside(rfn + "R0001", inv + "CM1", "5.00", "-10.00", "0.00") << "s CM1 -10 0";
    // The lower bound of a credit: -10 - 15 = -25 would owe more than the memo was ever worth.
    QTest::newRow("refund of -15 on a credit memo of -10")
        << "s CM1 C/M -10" << Step() << Act([](T& t) {
               return t.refund({{"CM1", -15}});
           })
        << outside(rfn + "R0001", inv + "CM1", "-25.00", "-10.00", "0.00") << "s CM1 -10 0";
    QTest::newRow("refund void") << "s CM1 C/M -10" << Step([](T& t) {
        ok(t.refund({{"CM1", 10}}));
    }) << Act([](T& t) { return t.refundVoid("R0001"); })
                                 << ""
                                 << "s CM1 -10 0";
    // Vendor refunds name the item "Invoice No" and the register like customer refunds do, unlike
    // checks, which say "Transaction No".
    QTest::newRow("vendor refund of 15 on a debit memo of -10")
        << "p D1 D/M -10" << Step() << Act([](T& t) {
               return t.vendorRefund({{"D1", 15}});
           })
        << outside(rfn + "A0001", inv + "D1", "5.00", "-10.00", "0.00") << "p D1 -10 0";
    // A partial refund, so the void has to bring -6 back to -10 rather than start from a closed
    // item.
    QTest::newRow("vendor refund void") << "p D1 D/M -10" << Step([](T& t) {
        ok(t.vendorRefund({{"D1", 4}}));
    }) << Act([](T& t) { return t.vendorRefundVoid("A0001"); })
                                        << ""
                                        << "p D1 -10 0";

    // Credit and debit memo applications.
    QTest::newRow("credit memo applied")
        << "s I1 INV 100, s CM1 C/M -100" << Step() << Act([](T& t) {
               // One application moves two items in opposite directions, 100 - 100 = 0 and -100 +
               // 100 = 0, and both must stay within their bounds.
               return t.creditApply("CM1", {{"I1", 100}});
           })
        << ""
        << "s I1 0 0, s CM1 0 0";
    // The new balance of 0 would lie within 0 to 100; it is the 100 still held by the check that
    // no longer fits, so the hold rule refuses it.
    QTest::newRow("credit memo on an invoice a post-dated check holds")
        << "s I1 INV 100, s CM1 C/M -100" << Step([](T& t) {
               ok(t.postdated({{"I1", 100}}));
           })
        << Act([](T& t) {
               return t.creditApply("CM1", {{"I1", 100}});
           })
        << "Credit Memo No. CM1 : Invoice No : I1 would keep 100.00 held by post-dated checks on "
           "an open balance of 0.00! Update canceled !"
        << "s I1 100 100, s CM1 -100 0";
    QTest::newRow("credit memo application void")
        << "s I1 INV 100, s CM1 C/M -100" << Step([](T& t) {
               ok(t.creditApply("CM1", {{"I1", 30}}));
           })
        << Act([](T& t) { return t.creditApplyVoid("CM1"); }) << ""
        << "s I1 100 0, s CM1 -100 0";
    // The invoice would go from 70 to 100, above its lowered total of 80. The memo's own way back
    // from -70 to -100 would fit, yet it stays at -70: the void is stored whole or not at all.
    QTest::newRow("credit memo application void on an invoice since lowered")
        << "s I1 INV 100, s CM1 C/M -100" << Step([](T& t) {
               ok(t.creditApply("CM1", {{"I1", 30}}));
               t.setItem("soinv", "I1", "total", 80);
           })
        << Act([](T& t) { return t.creditApplyVoid("CM1"); })
        << outside("Credit Memo No. CM1", inv + "I1", "100.00", "0.00", "80.00", true)
        << "s I1 70 0, s CM1 -70 0";
    QTest::newRow("debit memo applied") << "p P1 INV 60, p D1 D/M -100" << Step() << Act([](T& t) {
        return t.debitApply("D1", {{"P1", 60}});
    }) << ""
                                        << "p P1 0 0, p D1 -40 0";
    // An item stored beyond its bounds by an earlier release may be moved toward them, never
    // further away.
    QTest::newRow("debit memo on an invoice stored above its total")
        << "p P1 INV 60, p D1 D/M -100"
        << Step([](T& t) { t.setItem("poinv", "P1", "balance", 80); }) << Act([](T& t) {
               // From 80 to 70 is still above the total of 60 but nearer to it, so it is accepted.
               // A plain check of the bounds would leave such an item impossible to settle in
               // steps.
               return t.debitApply("D1", {{"P1", 10}});
           })
        << ""
        << "p P1 70 0, p D1 -90 0";
    // The opposite direction: 120 + 10 = 130 is further from the total of 100 than before, so it
    // is refused with the ordinary range in the message.
    QTest::newRow("deposit pushes an invoice stored above its total further up")
        << "s I1 INV 100" << Step([](T& t) {
               t.setItem("soinv", "I1", "balance", 120);
               ok(t.deposit(200));
           })
        << Act([](T& t) {
               return t.depositApply("P0001", {{"I1", -10}});
           })
        << outside(QStringLiteral("Register No. P0001"), inv + "I1", "130.00", "0.00", "100.00")
        << "s I1 120 0";
    QTest::newRow("debit memo application void") << "p P1 INV 60, p D1 D/M -100" << Step([](T& t) {
        ok(t.debitApply("D1", {{"P1", 60}}));
    }) << Act([](T& t) { return t.debitApplyVoid("D1"); })
                                                 << ""
                                                 << "p P1 60 0, p D1 -100 0";

    // Post-dated checks and their conversion.
    const QString pdc = QStringLiteral("Postdate Check Register No. ");
    // A post-dated check leaves the balance alone and puts payment and discount, 98 + 2, into the
    // held amount.
    QTest::newRow("post-dated check holds an invoice") << "s I1 INV 100" << Step() << Act([](T& t) {
        return t.postdated({{"I1", 98, 2}});
    }) << ""
                                                       << "s I1 100 100";
    QTest::newRow("post-dated check with a negative discount")
        << "s I1 INV 100" << Step() << Act([](T& t) {
               return t.postdated({{"I1", 110, -10}});
           })
        << "Invoice No : I1 : a discount of -10.00 is against its total of 100.00! Update "
           "canceled !"
        << "s I1 100 0";
    // The conversion does two things at once: it takes 100 off the balance and releases the 100
    // held. If only one happened, the item would end with a hold on nothing or stay open.
    QTest::newRow("post-dated check converted") << "s I1 INV 100" << Step([](T& t) {
        ok(t.postdated({{"I1", 100}}));
    }) << Act([](T& t) { return t.convert("D0001"); })
                                                << ""
                                                << "s I1 0 0";
    // With the balance already at 0 the conversion would end at -100. The hold of 100 stays as
    // well, since a refusal may not release it on the side.
    QTest::newRow("post-dated check converted on an invoice paid meanwhile")
        << "s I1 INV 100" << Step([](T& t) {
               ok(t.postdated({{"I1", 100}}));
               t.setItem("soinv", "I1", "balance", 0);
           })
        << Act([](T& t) { return t.convert("D0001"); })
        << outside(pdc + "D0001", inv + "I1", "-100.00", "0.00", "100.00") << "s I1 0 100";
    // Only the hold of 40 goes back to 0; the balance never moved, so nothing may be added to it.
    QTest::newRow("post-dated check void") << "s I1 INV 100" << Step([](T& t) {
        ok(t.postdated({{"I1", 40}}));
    }) << Act([](T& t) { return t.postdatedVoid("D0001"); })
                                           << ""
                                           << "s I1 100 0";

    // Deposits applied, their application void and the deposit's void.
    const QString reg = QStringLiteral("Register No. ");
    QTest::newRow("deposit applied")
        << "s I1 INV 100" << Step([](T& t) { ok(t.deposit(200)); }) << Act([](T& t) {
               return t.depositApply("P0001", {{"I1", 100}});
           })
        << ""
        << "s I1 0 0";
    // A negative application is added to the invoice: 100 + 50 = 150.
    QTest::newRow("deposit applied at -50 to an invoice of 100")
        << "s I1 INV 100" << Step([](T& t) { ok(t.deposit(200)); }) << Act([](T& t) {
               return t.depositApply("P0001", {{"I1", -50}});
           })
        << outside(reg + "P0001", inv + "I1", "150.00", "0.00", "100.00") << "s I1 100 0";
    QTest::newRow("deposit application void") << "s I1 INV 100" << Step([](T& t) {
        ok(t.deposit(200));
        ok(t.depositApply("P0001", {{"I1", 70}}));
    }) << Act([](T& t) { return t.depositApplyVoid("P0001"); })
                                              << ""
                                              << "s I1 100 0";
    // The application has not been voided beforehand, so the deposit's void has to give the 70
    // back to the invoice itself.
    QTest::newRow("deposit void") << "s I1 INV 100" << Step([](T& t) {
        ok(t.deposit(200));
        ok(t.depositApply("P0001", {{"I1", 70}}));
    }) << Act([](T& t) { return t.depositVoid("P0001"); })
                                  << ""
                                  << "s I1 100 0";

    // Bounced checks reopen their items up to their amount; the void pays them again.
    QTest::newRow("bounce reopens a paid invoice") << "s I1 INV 100" << Step([](T& t) {
        // The bounce gives back the discount of 2 as well as the 98, since the customer did not
        // earn it with a check that failed.
        ok(t.pay({{"I1", 98, 2}}));
    }) << Act([](T& t) { return t.bounce("Y0001"); })
                                                   << ""
                                                   << "s I1 100 0";
    // The item was paid down to 0 and then set to 50 by hand, so giving back 100 would leave 150.
    QTest::newRow("bounce would reopen beyond the amount")
        << "s I1 INV 100" << Step([](T& t) {
               ok(t.pay({{"I1", 100}}));
               t.setItem("soinv", "I1", "balance", 50);
           })
        << Act([](T& t) { return t.bounce("Y0001"); })
        << outside("Bounce Register No. B0001", inv + "I1", "150.00", "0.00", "100.00")
        << "s I1 50 0";
    // The second payment closes the invoice again, so voiding the bounce would pay it twice: 0 -
    // 100 = -100. Note that the void names the register "Bounce Check Register No.", while the
    // bounce itself says "Bounce Register No."
    QTest::newRow("bounce void on an invoice paid again")
        << "s I1 INV 100" << Step([](T& t) {
               ok(t.pay({{"I1", 100}}));
               ok(t.bounce("Y0001"));
               ok(t.pay({{"I1", 100}}));
           })
        << Act([](T& t) { return t.bounceVoid("B0001"); })
        << outside("Bounce Check Register No. B0001", inv + "I1", "-100.00", "0.00", "100.00", true)
        << "s I1 0 0";
    QTest::newRow("bounce void") << "s I1 INV 100" << Step([](T& t) {
        ok(t.pay({{"I1", 100}}));
        ok(t.bounce("Y0001"));
    }) << Act([](T& t) { return t.bounceVoid("B0001"); })
                                 << ""
                                 << "s I1 0 0";
    // Document edits and freight updates lowering what was paid or held; the payments keep
    // what they took.
    const QString invI1 = QStringLiteral("Invoice No. I1");
    // An edit recomputes the balance as the new total less what was paid: 90 - 100 = -10. The
    // document is its own item here, so the item name passed to outside() is empty.
    QTest::newRow("invoice paid in full, edited with a discount") << "" << Step([](T& t) {
        ok(t.salesInvoice("I1", 1, 100));
        ok(t.pay({{"I1", 100}}));
    }) << Act([](T& t) {
        return t.salesInvoice("I1", 2, 100, 10);
    }) << outside(invI1, "", "-10.00", "0.00", "90.00") << "s I1 0 0";
    QTest::newRow("unpaid invoice, edited with a discount")
        << "" << Step([](T& t) { ok(t.salesInvoice("I1", 1, 100)); })
        << Act([](T& t) { return t.salesInvoice("I1", 2, 100, 10); }) << ""
        << "s I1 90 0";
    // The new total is 207.70 - 150 = 57.70, and 57.70 - 103.85 = -46.15. The upper bound in the
    // message is the new total, not the stored one.
    QTest::newRow("invoice half paid, discounted below what was paid") << "" << Step([](T& t) {
        ok(t.salesInvoice("I1", 1, 207.70));
        ok(t.pay({{"I1", 103.85}}));
    }) << Act([](T& t) {
        return t.salesInvoice("I1", 2, 207.70, 150);
    }) << outside(invI1, "", "-46.15", "0.00", "57.70") << "s I1 103.85 0";
    // The edge of the row above: a total of 103.85 less the 103.85 paid is exactly 0 and is
    // accepted. Odd cents would show up any rounding remainder.
    QTest::newRow("invoice half paid, discounted down to what is open") << "" << Step([](T& t) {
        ok(t.salesInvoice("I1", 1, 207.70));
        ok(t.pay({{"I1", 103.85}}));
    }) << Act([](T& t) { return t.salesInvoice("I1", 2, 207.70, 103.85); })
                                                                        << ""
                                                                        << "s I1 0 0";
    // A discount of the full amount makes the total 0, so both bounds are 0.00 and any earlier
    // payment is too much: 0 - 100 = -100.
    QTest::newRow("receipt paid in full, edited with a discount")
        << "" << Step([](T& t) {
               ok(t.receipt("R1", 1, 100));
               ok(t.check({{"R1", 100}}));
           })
        << Act([](T& t) { return t.receipt("R1", 2, 100, 100); })
        << outside("Invoice Register No. R1", "", "-100.00", "0.00", "0.00") << "p R1 0 0";
    QTest::newRow("unpaid receipt, edited with a discount")
        << "" << Step([](T& t) { ok(t.receipt("R1", 1, 100)); })
        << Act([](T& t) { return t.receipt("R1", 2, 100, 10); }) << ""
        << "p R1 90 0";
    // The memo shrinks to -80 while 100 has been applied: -80 + 100 = 20, above 0. The invoice I9
    // must also keep what it received.
    QTest::newRow("credit memo fully applied, edited smaller")
        << "s I9 INV 100" << Step([](T& t) {
               ok(t.creditMemo("CM1", 1, 100));
               ok(t.creditApply("CM1", {{"I9", 100}}));
           })
        << Act([](T& t) { return t.creditMemo("CM1", 2, 100, 20); })
        << outside("Credit Memo No. CM1", "", "20.00", "-80.00", "0.00") << "s CM1 0 0, s I9 0 0";
    QTest::newRow("open credit memo, edited smaller")
        << "" << Step([](T& t) { ok(t.creditMemo("CM1", 1, 100)); })
        << Act([](T& t) { return t.creditMemo("CM1", 2, 100, 20); }) << ""
        << "s CM1 -80 0";
    // The invoice was 100 plus 20 freight and is paid with 120. Freight 0 gives a total of 100 and
    // a balance of -20; freight -5 gives 95 and -25. The act captures freight by value because it
    // runs after this loop has ended.
    for (const double freight : {0.0, -5.0}) {
        const QByteArray name = "freight of a paid invoice set to " + QByteArray::number(freight);
        const double total = 100 + freight;
        QTest::newRow(name.constData()) << "" << Step([](T& t) {
            ok(t.salesInvoice("I1", 1, 100, 0, 20));
            ok(t.pay({{"I1", 120}}));
        }) << Act([freight](T& t) { return t.invoiceFreight("I1", freight); })
                                        << outside(invI1, "", QString::number(total - 120, 'f', 2),
                                                   "0.00", QString::number(total, 'f', 2))
                                        << "s I1 0 0";
    }
    // The balance of 90 would be valid by itself; the 100 held by the check is what does not fit
    // under it.
    const QString heldOn90 = held(invI1, "100.00", "90.00");
    QTest::newRow("invoice a post-dated check holds, edited below it") << "" << Step([](T& t) {
        ok(t.salesInvoice("I1", 1, 100));
        ok(t.postdated({{"I1", 100}}));
    }) << Act([](T& t) { return t.salesInvoice("I1", 2, 100, 10); }) << heldOn90
                                                                       << "s I1 100 100";
    // With freight cut from 20 to 5 the total is 105, less than the 120 held.
    QTest::newRow("freight below what a post-dated check holds") << "" << Step([](T& t) {
        ok(t.salesInvoice("I1", 1, 100, 0, 20));
        ok(t.postdated({{"I1", 120}}));
    }) << Act([](T& t) { return t.invoiceFreight("I1", 5); }) << held(invI1, "120.00", "105.00")
                                                                 << "s I1 120 120";
    QTest::newRow("post-dated check converted after refused edits") << "" << Step([](T& t) {
        ok(t.salesInvoice("I1", 1, 100, 0, 20));
        ok(t.postdated({{"I1", 120}}));
        // 100 - 30 + 20 = 90, below the 120 held. QCOMPARE can stand in a Step because a Step
        // returns nothing; an Act returns a QString, and the macro's bare return would not compile
        // there.
        QCOMPARE(t.salesInvoice("I1", 2, 100, 30, 20), held("Invoice No. I1", "120.00", "90.00"));
        // Without freight the total is 100, still below the 120. Both refusals must leave balance
        // and hold at 120, or the conversion that follows would not end at 0 and 0.
        QCOMPARE(t.invoiceFreight("I1", 0), held("Invoice No. I1", "120.00", "100.00"));
    }) << Act([](T& t) { return t.convert("D0001"); }) << ""
                                                                    << "s I1 0 0";
    // The same case for both sides: 100 opened, 60 paid, then edited to a total and balance of 50.
    // The 60 still counts, 50 - 60 = -10, and the stored balance stays 40. The lambdas capture the
    // flag by value because they outlive the loop.
    for (const bool customer : {true, false}) {
        const QByteArray name = customer ? "customer" : "vendor";
        QTest::newRow(name + " opening balance edited below what was paid")
            << "" << Step([customer](T& t) {
                   ok(t.opening(customer, 100, 100, false));
                   ok(customer ? t.pay({{"OB1", 60}}) : t.check({{"OB1", 60}}));
               })
            << Act([customer](T& t) { return t.opening(customer, 50, 50, true); })
            << outside(customer ? "Customer Beg Balance" : "Vendor Beg Balance",
                       customer ? "Invoice No : OB1" : "P/O Invoice Register No : OB1", "-10.00",
                       "0.00", "50.00")
            << QString(customer ? "s" : "p") + " OB1 40 0";
    }
}

void TestOpenItemBounds::faultOfEachBound_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("balance");
    QTest::addColumn<double>("held");
    QTest::addColumn<int>("fault");
    using F = OpenItemBounds::Fault;
    // The held amount may equal the balance; the whole open amount can be covered by post-dated
    // checks.
    QTest::newRow("open invoice") << 100.0 << 40.0 << 40.0 << int(F::None);
    QTest::newRow("invoice at its total") << 100.0 << 100.0 << 0.0 << int(F::None);
    // One cent over is already a fault; there is no tolerance of a whole cent.
    QTest::newRow("invoice above its total") << 100.0 << 100.01 << 0.0 << int(F::Balance);
    QTest::newRow("invoice below 0") << 100.0 << -0.01 << 0.0 << int(F::Balance);
    // Less than half a cent counts as 0, so the remainder of a calculation in doubles does not
    // refuse a posting.
    QTest::newRow("less than a cent below 0") << 100.0 << -0.004 << 0.0 << int(F::None);
    // One cent more than is open, which marks the other side of the first row.
    QTest::newRow("held beyond the balance") << 100.0 << 40.0 << 40.01 << int(F::Held);
    // A hold has a lower bound of its own, whatever the balance.
    QTest::newRow("held below 0") << 100.0 << 40.0 << -1.0 << int(F::Held);
    // For a negative total the range is turned round, -10 to 0, and -4 lies inside it.
    QTest::newRow("open credit") << -10.0 << -4.0 << 0.0 << int(F::None);
    QTest::newRow("credit above 0") << -10.0 << 5.0 << 0.0 << int(F::Balance);
    QTest::newRow("credit beyond its total") << -10.0 << -25.0 << 0.0 << int(F::Balance);
    // A total of 0 leaves exactly one allowed position, a balance of 0 with nothing held.
    QTest::newRow("nothing on nothing") << 0.0 << 0.0 << 0.0 << int(F::None);
}

void TestOpenItemBounds::faultOfEachBound() {
    QFETCH(double, total);
    QFETCH(double, balance);
    // Inside this function the name means the fetched amount and hides the message builder held()
    // above.
    QFETCH(double, held);
    QFETCH(int, fault);
    // The enum is compared as int to match the column, which spares the fault type its own
    // metatype; a failure prints the two numbers.
    QCOMPARE(int(OpenItemBounds::faultOf(m(total), m(balance), m(held))), fault);
}

// Runs with a QCoreApplication and no GUI, so the test needs no display. The .moc include after it
// is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOpenItemBounds)
#include "tst_openitembounds.moc"
