/*
 * Posts, edits and voids four kinds of open item (receivables invoice and credit memo, payables
 * invoice and debit memo) through the server and checks the rows left in the database. Most tests
 * take an index into one table of per-kind values, so a single body runs for several kinds. A test
 * builds its header and lines from plain Doc and Line values, sends them through the posting
 * helper, and reads the result back with direct queries. An empty answer string means success; a
 * refusal is compared with its text, and the rows are then checked to be unchanged. Database,
 * numbering and server are set up anew before each data row, so drawn numbers start again at 0007.
 */
#include <QTest>

#include "CashFixture.h"
#include "MemoFixture.h"
#include "OpenItemRecords.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using openitems::Doc;
using openitems::Line;

namespace {

using stored::kClosed;
// The typed number used wherever a test does not draw one. Line keys are this number followed by a
// counter of at least four digits, so the first line of D100 is D1000000.
const QString kNumber = QStringLiteral("D100");

// The four documents and what tells them apart.
struct Kind {
    const char* name;
    // Picks the header layout in post, the payment table (arpay or appay) and the header checks
    // that differ between the two sides.
    bool receivables;
    // application: a memo's application line type; empty for an invoice.
    QString table, lines, flag, type, source, prefix, lockCaption, form, documentName, application;
};

// The position in this list is the kind that post and voidDoc switch on, and tests use the
// literals 0 and 2 for the invoices and 1 and 3 for the memos. Reordering or inserting an entry
// means changing those places too. An invoice and a memo of one side share the same tables and
// flag column, so the type value is what separates their rows.
const QList<Kind> kKinds = {
    {"ar invoice", true, "soinv", "arinvdetail", "arinvflag", "INV", "no_arinvoice", "AR",
     "A/R Debit Invoice No.", "A/R Debit Invoice Entry", "A/R Debit Invoice", ""},
    {"ar credit memo", true, "soinv", "arinvdetail", "arinvflag", "C/M", "no_salescm", "CM",
     "Credit memo No.", "Credit Memo Entry", "Credit Memo", "C/A"},
    {"ap invoice", false, "poinv", "apinvdetail", "apinvflag", "INV", "no_apinvoice", "AP",
     "A/P Invoice No.", "A/P Invoice Entry", "A/P Invoice", ""},
    {"ap debit memo", false, "poinv", "apinvdetail", "apinvflag", "D/M", "no_purchasedm", "DM",
     "A/P Debit Memo No.", "A/P Debit Memo Entry", "A/P Debit Memo", "D/A"},
};

using stored::cents;

}  // namespace

// The helpers stand in the ordinary private section on purpose: QTest runs private slots as tests,
// so a helper moved below that label would be run as one.
class TestOpenItems : public QObject, private ServerFixture {
    Q_OBJECT

    QString post(int kind, QString& number, int flag, const Recordset& header,
                 const Recordset& lines, int lastAutoNo = 0) {
        // The cases follow the order of kKinds, with 3 falling to the default. The number goes in
        // by reference because the server writes a drawn number back into it.
        switch (kind) {
            case 0:
                return m_server->Update_ArInvoice(number, flag, header, lines, lastAutoNo);
            case 1:
                return m_server->Update_ArCreditMemo(number, flag, header, lines, lastAutoNo);
            case 2:
                return m_server->Update_ApInvoice(number, flag, header, lines, lastAutoNo);
            default:
                return m_server->Update_ApDebitMemo(number, flag, header, lines, lastAutoNo);
        }
    }
    // Builds the record sets from plain values and hands them to the overload above. The flag is 1
    // for a new document and 2 or 3 for an edit. On an edit, new lines are keyed from lastAutoNo +
    // 1, so 3 gives 0004.
    QString post(int kind, QString& number, int flag, const Doc& d, const QList<Line>& lines,
                 int lastAutoNo = 0) {
        return post(kind, number, flag, openitems::docHeader(kKinds[kind].receivables, d),
                    openitems::glLines(lines), lastAutoNo);
    }
    // The user is fixed to BOB, unlike the ANN that the stored headers carry, so a test can tell
    // who voided a document from who entered it.
    QString voidDoc(int kind, const QString& number, const QString& memo = QStringLiteral("typo")) {
        const QString user = QStringLiteral("BOB");
        switch (kind) {
            case 0:
                return m_server->Update_ArInvoiceVoid(number, memo, user);
            case 1:
                return m_server->Update_ArCreditMemoVoid(number, memo, user);
            case 2:
                return m_server->Update_ApInvoiceVoid(number, memo, user);
            default:
                return m_server->Update_ApDebitMemoVoid(number, memo, user);
        }
    }
    // A stored document D100 with the given lines.
    void store(int kind, const QList<Line>& lines, const Doc& d = {}) {
        // A copy is needed because post takes a reference it may write to. A failing QCOMPARE
        // returns from this helper alone: the test is marked as failed, but the caller runs on
        // without its document.
        QString number = kNumber;
        QCOMPARE(post(kind, number, 1, d, lines), QString());
    }
    // The table name is joined into the text because a placeholder can stand for a value but not
    // for an identifier; the number is bound. A missing document gives a record set at eof.
    Recordset header(int kind, const QString& number = kNumber) {
        return db().query(QStringLiteral("SELECT * FROM ") + kKinds[kind].table +
                              QStringLiteral(" WHERE invno = ?"),
                          {number});
    }
    // The tests step through the rows by position, so the order by key matters: without it the
    // database could return them in any order.
    Recordset lines(int kind, const QString& number = kNumber) {
        return db().query(QStringLiteral("SELECT * FROM ") + kKinds[kind].lines +
                              QStringLiteral(" WHERE invno = ? ORDER BY autonum"),
                          {number});
    }
    // Lists the line keys in ascending order, which lets a test check in one comparison which
    // lines exist; a document without lines gives an empty list.
    QStringList keys(int kind, const QString& number = kNumber) {
        QStringList k;
        for (Recordset r = lines(kind, number); !r.eof(); r.moveNext())
            k << r.text(u"autonum");
        return k;
    }
    // Takes the lock on D100 through the server, under the caption and form that a refusal later
    // quotes. The tests use PC1 for the document's own workstation and PC2 for a foreign one.
    void lock(int kind, const QString& computer, const QString& user) {
        QCOMPARE(m_server->Sets_Lock(kKinds[kind].table, kKinds[kind].lockCaption,
                                     kKinds[kind].form, kNumber, 1, computer, user),
                 QString());
    }
    // Shared by the data functions that need one row for each kind. The column's name and type
    // must match QFETCH(int, kind) in the test bodies.
    static void kindColumn() {
        QTest::addColumn<int>("kind");
        for (int k = 0; k < kKinds.size(); ++k)
            QTest::newRow(kKinds[k].name) << k;
    }

private slots:
    // QTest calls this before each data row, so no row sees another's documents or used numbers.
    // The last two arguments are the width and the next number: 4 and 7 make the first drawn
    // number the prefix plus 0007.
    void init() {
        openDatabase();
        for (const Kind& k : kKinds)
            stored::setNumbering(db(), k.source, k.prefix, 4, 7);
        startServer();
    }

    void cleanup() { closeAll(); }

    // The family writes the same rows from the same record sets, but for the member's values.
    void family_data() { kindColumn(); }
    // Posts one new document with a drawn number and checks the stored header and lines field by
    // field, including where the receivables and payables rows differ.
    void family() {
        QFETCH(int, kind);
        const Kind& k = kKinds[kind];
        // The braces of each line below hold its amount, its stored key and its line number. An
        // empty key means a line that is not stored yet.
        QString number = Posting::kAutoNo;
        QCOMPARE(post(kind, number, 1, Doc{}, {{10, {}, 1}, {0, {}, 1}, {5, {}, 2}}), QString());
        QCOMPARE(number, k.prefix + QStringLiteral("0007"));
        // The draw moves this kind's own sequence from 7 to 8, and the loop below checks that the
        // other three still stand at 7.
        QCOMPARE(m_tdb->nextNumber(k.source), QStringLiteral("8"));
        for (const Kind& other : kKinds) {
            if (other.source != k.source)
                QCOMPARE(m_tdb->nextNumber(other.source), QStringLiteral("7"));
        }

        // The post has replaced the contents of number with the drawn one, so it is passed here
        // instead of relying on the default D100.
        const Recordset h = header(kind, number);
        QVERIFY(!h.eof());
        QCOMPARE(h.text(u"type"), k.type);
        QCOMPARE(h.toInt(k.flag), 1);
        QCOMPARE(h.text(u"custno"), QStringLiteral("C1"));
        QCOMPARE(h.text(u"badressname"), QStringLiteral("Harbor Supply"));
        QCOMPARE(h.text(u"baddress1"), QStringLiteral("1 Pier Rd"));
        // The leading space belongs to the expected value.
        QCOMPARE(h.text(u"sadressname"), QStringLiteral(" None"));
        // The lines add up to 15 while the header says 100.00: the header's own figures are
        // stored, not a sum of its lines.
        QCOMPARE(h.money(u"amount"), cents(10000));
        QCOMPARE(h.money(u"total"), cents(10000));
        QCOMPARE(h.money(u"balance"), cents(10000));
        // 0 goes with an open balance; newBalance and editBalance show 3 once the balance is 0.
        QCOMPARE(h.toInt(u"payflag"), 0);
        QCOMPARE(h.text(u"memo"), QStringLiteral("office rent"));
        QCOMPARE(h.text(u"terms"), QStringLiteral("N30"));
        QCOMPARE(h.text(u"custpo"), QStringLiteral("REF-7"));
        QCOMPARE(h.text(u"remark"), QStringLiteral("quarterly"));
        QCOMPARE(h.text(u"userid"), QStringLiteral("ANN"));
        QCOMPARE(h.time(u"inputtime"), QTime(9, 5, 7));
        QCOMPARE(h.toInt(u"ordtype"), -1);
        QCOMPARE(h.date(u"invdate"), QDate(2025, 6, 10));
        QCOMPARE(h.date(u"orddate"), QDate(2025, 6, 10));
        if (k.receivables) {
            // Due and discount dates are the document date, whatever the form sent.
            QCOMPARE(h.date(u"duedate"), QDate(2025, 6, 10));
            QCOMPARE(h.date(u"dcdate"), QDate(2025, 6, 10));
            QCOMPARE(h.toInt(u"ordstatus"), 3);
            QCOMPARE(h.text(u"housefactor"), QStringLiteral("F"));
            QCOMPARE(h.toDouble(u"commission"), 1.5);
            QCOMPARE(h.toDouble(u"tdcpercent"), 2.5);
            QCOMPARE(h.text(u"ordstatusref"), QStringLiteral("CR-1"));
            QCOMPARE(h.text(u"deptcode"), QStringLiteral("D2"));
            QCOMPARE(h.text(u"salesman2"), QStringLiteral("AL"));
            QCOMPARE(h.toDouble(u"commrate1"), 3.0);
            QVERIFY(h.isNull(u"versionstamp"));
        } else {
            // Here the two dates stay apart from the document date: 30 and 10 days after June 10.
            QCOMPARE(h.date(u"duedate"), QDate(2025, 7, 10));
            QCOMPARE(h.date(u"dcdate"), QDate(2025, 6, 20));
            // Not written by the payables documents: the table's defaults.
            QCOMPARE(h.toDouble(u"tdcpercent"), 0.0);
            QCOMPARE(h.toDouble(u"commission"), 0.0);
        }

        // Lines 10, 0, 5: two rows keyed from the drawn number, the zero line leaves no trace.
        const Recordset l = lines(kind, number);
        // The zero line also uses up no counter: the line of 5 gets 0001 although it was sent
        // third.
        QCOMPARE(l.recordCount(), 2);
        QCOMPARE(keys(kind, number),
                 QStringList({number + QStringLiteral("0000"), number + QStringLiteral("0001")}));
        // Moving the cursor changes the record set, and l is const, so the steps are made on a
        // copy.
        Recordset r = l;
        r.moveFirst();
        QCOMPARE(r.toDouble(u"amount"), 10.0);
        QCOMPARE(r.toInt(u"linenum"), 1);
        QCOMPARE(r.text(u"acctno"), QStringLiteral("6100"));
        QCOMPARE(r.text(u"acctname"), QStringLiteral("Rent expense"));
        QCOMPARE(r.date(u"invdate"), QDate(2025, 6, 10));
        r.moveNext();
        QCOMPARE(r.toDouble(u"amount"), 5.0);
        QCOMPARE(r.toInt(u"linenum"), 2);
    }

    // The receivables credit memo draws from the sales credit memos' source, the payables debit
    // memo from the purchase debit memos': each draw takes the next number of that sequence.
    void sharedMemoSequences_data() {
        // Limited to the two memos because the stock memo helper in the test has a call for these
        // two kinds alone.
        QTest::addColumn<int>("kind");
        QTest::newRow("credit memo") << 1;
        QTest::newRow("debit memo") << 3;
    }
    // The receivables credit memo shares its series with the sales credit memo, the payables
    // debit memo with the purchase debit memo: drawn in turn, the numbers follow each other.
    void sharedMemoSequences() {
        QFETCH(int, kind);
        const Kind& k = kKinds[kind];
        // Posts a stock memo of -10.00 without lines: a sales credit memo for kind 1, otherwise a
        // purchase debit memo. It writes the drawn number into its argument, just as post does.
        const auto stockMemo = [&](QString& number) {
            const memos::Header h{memos::cents(-1000), memos::cents(-1000)};
            return kind == 1 ? m_server->Update_SalesCreditMemo(number, 1, memos::creditHeader(h),
                                                                memos::creditLines({}), 0)
                             : m_server->Update_PurchaseDebitMemo(number, 1, memos::debitHeader(h),
                                                                  memos::debitLines({}), 0);
        };
        // Three variables are needed because each call overwrites its own with the number drawn.
        // Reusing one would send 0007 back as a typed number, and the second document would not
        // draw at all.
        QString first = Posting::kAutoNo;
        QString second = Posting::kAutoNo;
        QString third = Posting::kAutoNo;
        QCOMPARE(post(kind, first, 1, Doc{}, {}), QString());
        QCOMPARE(stockMemo(second), QString());
        QCOMPARE(post(kind, third, 1, Doc{}, {}), QString());
        // The stock memo is posted between the other two, so separate sequences would show at
        // once: the third number would then be 0008 instead of 0009.
        QCOMPARE(first, k.prefix + QStringLiteral("0007"));
        QCOMPARE(second, k.prefix + QStringLiteral("0008"));
        QCOMPARE(third, k.prefix + QStringLiteral("0009"));
        QCOMPARE(m_tdb->nextNumber(k.source), QStringLiteral("10"));
    }

    void editLines_data() { kindColumn(); }
    // One edit mixes a deletion, a rewrite, an untouched line and additions, and the sent order
    // differs from the key order, so the result cannot come from matching lines by position.
    void editLines() {
        QFETCH(int, kind);
        store(kind, {{1, {}, 1}, {2, {}, 2}, {3, {}, 3}});
        const QString k0 = kNumber + QStringLiteral("0000");
        const QString k1 = kNumber + QStringLiteral("0001");
        const QString k2 = kNumber + QStringLiteral("0002");
        // Stored 0000 sent with 0 goes, 0001 is rewritten, 0002 is not sent and stays; the new
        // lines take 0004 and 0005 after the caller's last counter 3, the new zero line none.
        QString number = kNumber;
        QCOMPARE(post(kind, number, 2, Doc{},
                      {{7, {}, 1}, {0, k0, 1}, {0, {}, 1}, {8, {}, 2}, {9, k1, 3}}, 3),
                 QString());
        QCOMPARE(number, kNumber);
        QCOMPARE(keys(kind), QStringList({k1, k2, kNumber + QStringLiteral("0004"),
                                          kNumber + QStringLiteral("0005")}));
        // Read in key order, the amounts are 9 for the rewritten 0001, 3 for the untouched 0002,
        // then 7 and 8 for the new lines in the order they were sent.
        Recordset r = lines(kind);
        r.moveFirst();
        QCOMPARE(r.toDouble(u"amount"), 9.0);
        // The line number is the one sent with the line, 3, and not its place as fifth in the
        // list.
        QCOMPARE(r.toInt(u"linenum"), 3);
        r.moveNext();
        QCOMPARE(r.toDouble(u"amount"), 3.0);
        r.moveNext();
        QCOMPARE(r.toDouble(u"amount"), 7.0);
        r.moveNext();
        QCOMPARE(r.toDouble(u"amount"), 8.0);

        // An empty line set leaves the lines as they are.
        QCOMPARE(post(kind, number, 2, Doc{}, {}, 5), QString());
        // The four keys of the first edit are still there, so sending no lines does not mean
        // deleting them.
        QCOMPARE(keys(kind).size(), 4);
    }

    // Four digits are a minimum width, not a limit: after 9999 the counter becomes 10000 and the
    // key simply grows by a digit, giving D10010000. It neither wraps to 0000 nor loses a digit.
    void longCounter() {
        store(0, {{1, {}, 1}});
        QString number = kNumber;
        QCOMPARE(post(0, number, 2, Doc{}, {{4, {}, 2}}, 9999), QString());
        QCOMPARE(keys(0), QStringList({kNumber + QStringLiteral("0000"),
                                       kNumber + QStringLiteral("10000")}));
    }

    // A key that names no stored line of the document rolls everything back.
    void unknownLineKey_data() { kindColumn(); }
    // The unknown key comes last, after a new line and a valid rewrite of 0000. A posting that
    // handled the lines in turn and stopped without rolling back would leave a second line or an
    // amount of 3.
    void unknownLineKey() {
        QFETCH(int, kind);
        store(kind, {{1, {}, 1}});
        QString number = kNumber;
        Doc changed;
        // 500.00 differs from the stored 100.00, so a header change that outlived the refusal
        // would show in the last check.
        changed.total = cents(50000);
        QCOMPARE(post(kind, number, 2, changed,
                      {{5, {}, 1},
                       {3, kNumber + QStringLiteral("0000"), 2},
                       {3, QStringLiteral("D1009999"), 3}},
                      0),
                 Posting::kNotFoundUpdate);
        QCOMPARE(keys(kind), QStringList({kNumber + QStringLiteral("0000")}));
        QCOMPARE(lines(kind).toDouble(u"amount"), 1.0);
        QCOMPARE(header(kind).money(u"total"), cents(10000));
    }

    void newBalance_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("sent");  // ten-thousandths
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("payflag");
        // Amounts are raw units of a ten-thousandth: 50 is half a cent and 100 is one cent. Half a
        // cent on either side of zero is stored as 0 and counts as settled, payflag 3, while a
        // full cent stays open with payflag 0.
        for (int k : {0, 2}) {
            // A QByteArray, because two C strings cannot be joined with + to form the row's name.
            const QByteArray n = kKinds[k].name;
            QTest::newRow(n + " 0.005") << k << qint64(50) << qint64(0) << 3;
            QTest::newRow(n + " -0.005") << k << qint64(-50) << qint64(0) << 3;
            QTest::newRow(n + " 0.01") << k << qint64(100) << qint64(100) << 0;
        }
    }
    // The total stays at its default of 100.00. The -0.005 row is accepted, although a balance of
    // -0.01 is refused in balanceOutOfBoundsRefused: the half cent is dropped instead of being
    // held against the lower bound.
    void newBalance() {
        QFETCH(int, kind);
        QFETCH(qint64, sent);
        QFETCH(qint64, stored);
        QFETCH(int, payflag);
        Doc d;
        // Set from raw units because half a cent cannot be written as a whole number of cents.
        d.balance = Money::fromRaw(sent);
        store(kind, {}, d);
        QCOMPARE(header(kind).money(u"balance"), Money::fromRaw(stored));
        QCOMPARE(header(kind).toInt(u"payflag"), payflag);
    }

    // A document is never stored with a balance beyond its total or below 0 (a credit: above 0
    // or beyond its total), new or edited after payments took part of it; nothing is stored.
    void balanceOutOfBoundsRefused_data() {
        // A row with paid at 0 describes a new document, and one with another value describes an
        // edit of a stored document from which that much was already paid.
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("total");  // cents
        QTest::addColumn<qint64>("paid");
        QTest::addColumn<qint64>("newTotal");
        QTest::addColumn<qint64>("newBalance");  // a new document's balance; -1: an edit
        QTest::addColumn<QString>("answer");
        // How the postings name each kind in their refusals.
        const char* const captions[] = {"A/R Debit Invoice No.", "Credit Memo No.",
                                        "A/P Invoice No.", "A/P Debit Memo No."};
        for (int k = 0; k < kKinds.size(); ++k) {
            const QByteArray n = kKinds[k].name;
            const bool credit = k == 1 || k == 3;
            // Memos carry negative amounts, so one sign mirrors total, paid part and new total,
            // and the allowed range turns from 0.00 to 100.00 into -100.00 to 0.00.
            const qint64 sign = credit ? -1 : 1;
            // These captions are kept apart from lockCaption because the credit memo's is spelled
            // with a capital M here and a small one there.
            const QString doc = QLatin1String(captions[k]) + QStringLiteral(" D100");
            // The memos get no such row because -0.01 lies inside their range of -100.00 to 0.00
            // and would be no reason to refuse.
            if (!credit)
                QTest::newRow(n + " new at -0.01")
                    << k << 10000LL << 0LL << 10000LL << -1LL
                    << doc + QStringLiteral(
                                 " would be left with a balance of -0.01, outside "
                                 "0.00 to 100.00! Update canceled !");
            QTest::newRow(n + " new above its total")
                << k << sign * 10000LL << 0LL << sign * 10000LL << sign * 15000LL
                << doc + (credit ? QStringLiteral(" would be left with a balance of -150.00, "
                                                  "outside -100.00 to 0.00! Update canceled !")
                                 : QStringLiteral(" would be left with a balance of 150.00, "
                                                  "outside 0.00 to 100.00! Update canceled !"));
            // The stored balance is 100.00 - 60.00 = 40.00. Lowering the total to 50.00 moves it
            // by -50.00 to -10.00, below 0. For a memo the same sum runs from -40.00 to 10.00,
            // above 0.
            QTest::newRow(n + " lowered below what was paid")
                << k << sign * 10000LL << sign * 6000LL << sign * 5000LL << -1LL
                << doc + (credit ? QStringLiteral(" would be left with a balance of 10.00, outside "
                                                  "-50.00 to 0.00! Update canceled !")
                                 : QStringLiteral(" would be left with a balance of -10.00, "
                                                  "outside 0.00 to 50.00! Update canceled !"));
        }
    }
    // Two paths share this body: a new document must leave no header at all, while a refused edit
    // must leave the old total and balance as they were.
    void balanceOutOfBoundsRefused() {
        QFETCH(int, kind);
        QFETCH(qint64, total);
        QFETCH(qint64, paid);
        QFETCH(qint64, newTotal);
        QFETCH(qint64, newBalance);
        QFETCH(QString, answer);
        Doc d;
        d.total = cents(total);
        d.balance = cents(total);
        // The paid column alone decides between the paths. In a row for a new document, a
        // newBalance of -1 is therefore an amount, -0.01, written as -100 raw units below.
        const bool edit = paid != 0;
        QString number = kNumber;
        if (!edit) {
            d.balance = newBalance == -1 ? Money::fromRaw(-100) : cents(newBalance);
            QCOMPARE(post(kind, number, 1, d, {}), answer);
            QVERIFY(header(kind).eof());
            return;
        }
        // The document is first stored unpaid, then its balance is set directly, for example to
        // 40.00. This acts as a payment without needing a payment document or its lines.
        store(kind, {}, d);
        db().execute(QStringLiteral("UPDATE ") + kKinds[kind].table +
                         QStringLiteral(" SET balance = ? WHERE invno = ?"),
                     {cents(total - paid).toDouble(), kNumber});
        d.total = cents(newTotal);
        QCOMPARE(post(kind, number, 2, d, {}), answer);
        QCOMPARE(header(kind).money(u"total"), cents(total));
        QCOMPARE(header(kind).money(u"balance"), cents(total - paid));
    }

    // An edit moves the stored balance by the change of the total, keeping what was paid.
    void editBalance_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("newTotal");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("payflag");
        // Of 100.00, 60.00 was paid. Raising the total to 120.00 gives 40.00 + 20.00 = 60.00 open.
        // Lowering it to 60.00 gives exactly 0.00, which is still allowed and turns payflag to 3.
        for (int k : {0, 2}) {
            const QByteArray n = kKinds[k].name;
            QTest::newRow(n + " to 120") << k << 10000LL << 4000LL << 12000LL << 6000LL << 0;
            QTest::newRow(n + " to 60") << k << 10000LL << 4000LL << 6000LL << 0LL << 3;
        }
        // The memos are unpaid here: a change from -100.00 to -80.00 moves the balance by +20.00,
        // so it follows the total to -80.00.
        QTest::newRow("credit memo") << 1 << -10000LL << -10000LL << -8000LL << -8000LL << 0;
        QTest::newRow("debit memo") << 3 << -10000LL << -10000LL << -8000LL << -8000LL << 0;
    }
    void editBalance() {
        QFETCH(int, kind);
        QFETCH(qint64, total);
        QFETCH(qint64, balance);
        QFETCH(qint64, newTotal);
        QFETCH(qint64, expected);
        QFETCH(int, payflag);
        Doc d;
        d.total = cents(total);
        d.balance = cents(total);
        store(kind, {}, d);
        // A payment took its part off in the meantime.
        db().execute(QStringLiteral("UPDATE ") + kKinds[kind].table +
                         QStringLiteral(" SET balance = ? WHERE invno = ?"),
                     {cents(balance).toDouble(), kNumber});
        // Doc d is reused, so the new total is the one intended change; the balance set next is a
        // decoy that would show up if the edit stored it.
        d.total = cents(newTotal);
        d.balance = cents(999999);  // not read on an edit
        QString number = kNumber;
        QCOMPARE(post(kind, number, 2, d, {}), QString());
        QCOMPARE(header(kind).money(u"total"), cents(newTotal));
        QCOMPARE(header(kind).money(u"balance"), cents(expected));
        QCOMPARE(header(kind).toInt(u"payflag"), payflag);
    }

    void closedPeriod_data() { kindColumn(); }
    // Covers a new document, an edit and a void against a closing date of June 30, with the
    // document dated June 10. The document has to be stored before the period is closed, since
    // afterwards it would be refused itself.
    void closedPeriod() {
        QFETCH(int, kind);
        store(kind, {{1, {}, 1}});
        // The old row goes first, so the closing date inserted next is the one row in the table.
        db().execute(QStringLiteral("DELETE FROM glinfo"));
        db().execute(QStringLiteral("INSERT INTO glinfo (closeddate) VALUES (?)"),
                     {QDate(2025, 6, 30)});
        // A new document dated in the closed period.
        QString number = Posting::kAutoNo;
        QCOMPARE(post(kind, number, 1, Doc{}, {{1, {}, 1}}), kClosed);
        // The refused document used up no number: the next one is still 7.
        QCOMPARE(m_tdb->nextNumber(kKinds[kind].source), QStringLiteral("7"));
        // A stored document in the closed period, moved after it.
        Doc later;
        // August 1 is open, so the refusal must come from the stored date of June 10. A check of
        // the new date alone would let a document be moved out of a closed period.
        later.date = QDate(2025, 8, 1);
        later.total = cents(5);
        number = kNumber;
        QCOMPARE(post(kind, number, 2, later, {{2, {}, 1}}, 0), kClosed);
        QCOMPARE(header(kind).date(u"invdate"), QDate(2025, 6, 10));
        QCOMPARE(keys(kind).size(), 1);
        QCOMPARE(m_tdb->count(kKinds[kind].table), 1);
        // Nor is it voided.
        QCOMPARE(voidDoc(kind, kNumber), kClosed);
        QCOMPARE(m_tdb->count(kKinds[kind].table), 1);
    }

    // Only "Auto No." exactly draws a number; any other letter case is a typed number.
    void autoNoCase() {
        // The text is accepted as it stands: the document is stored under "auto no.", its first
        // line becomes "auto no.0000", and the sequence stays at 7.
        QString number = QStringLiteral("auto no.");
        QCOMPARE(post(0, number, 1, Doc{}, {{1, {}, 1}}), QString());
        QCOMPARE(number, QStringLiteral("auto no."));
        QCOMPARE(m_tdb->nextNumber(QStringLiteral("no_arinvoice")), QStringLiteral("7"));
        QCOMPARE(keys(0, number), QStringList({QStringLiteral("auto no.0000")}));
    }

    // Without its row in no_setup a source cannot give a number. The post has to fail with an
    // error answer and leave neither a header nor lines behind.
    void missingNumberSource() {
        db().execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = 'no_apinvoice'"));
        QString number = Posting::kAutoNo;
        const QString answer = post(2, number, 1, Doc{}, {{1, {}, 1}});
        QVERIFY2(answer.startsWith(QLatin1String("Error :")), qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("poinv")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("apinvdetail")), 0);
    }

    // The first document is stored without lines, so a count of 0 in the detail table proves that
    // the second post, which did bring a line, left nothing there.
    void duplicateNumber() {
        store(1, {});
        QString number = kNumber;
        const QString answer = post(1, number, 1, Doc{}, {{1, {}, 1}});
        QVERIFY2(answer.contains(QLatin1String("(Duplicate Entry)")), qPrintable(answer));
        QVERIFY2(answer.contains(QLatin1String("the Credit Memo No. Setup Screen")),
                 qPrintable(answer));
        QCOMPARE(m_tdb->count(QStringLiteral("arinvdetail")), 0);
    }

    // A row of another kind under the number is no document of this kind: an edit or void
    // reads it as not found and leaves it.
    void otherKind_data() {
        // Both the flag and the type must match. A kind's own rows have flag 1 and its own type,
        // and each row here breaks one of the two: flag 0 or 2 with the right type, or flag 1 with
        // another type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("type");
        QTest::newRow("ar invoice, sales invoice") << 0 << 0 << QStringLiteral("INV");
        QTest::newRow("ar invoice, opening balance") << 0 << 2 << QStringLiteral("INV");
        QTest::newRow("ar invoice, credit memo") << 0 << 1 << QStringLiteral("C/M");
        QTest::newRow("ar credit memo, sales credit memo") << 1 << 0 << QStringLiteral("C/M");
        QTest::newRow("ar credit memo, ar invoice") << 1 << 1 << QStringLiteral("INV");
        QTest::newRow("ap invoice, receipt") << 2 << 0 << QStringLiteral("INV");
        QTest::newRow("ap invoice, opening balance") << 2 << 2 << QStringLiteral("INV");
        QTest::newRow("ap invoice, debit memo") << 2 << 1 << QStringLiteral("D/M");
        QTest::newRow("ap debit memo, purchase debit memo") << 3 << 0 << QStringLiteral("D/M");
        QTest::newRow("ap debit memo, ap invoice") << 3 << 1 << QStringLiteral("INV");
    }
    // The row is written with SQL because posting this kind would itself set flag 1 and the
    // matching type.
    void otherKind() {
        QFETCH(int, kind);
        QFETCH(int, flag);
        QFETCH(QString, type);
        const Kind& k = kKinds[kind];
        db().execute(QStringLiteral("INSERT INTO ") + k.table + QStringLiteral(" (invno, type, ") +
                         k.flag +
                         QStringLiteral(", invdate, total, balance) VALUES (?, ?, ?, ?, 40, 40)"),
                     {kNumber, type, flag, QDate(2025, 6, 1)});
        db().execute(QStringLiteral("INSERT INTO ") + k.lines +
                         QStringLiteral(" (autonum, invno, amount) VALUES (?, ?, 40)"),
                     {kNumber + QStringLiteral("0000"), kNumber});
        // The line key sent below names a line that does exist under D100, so the not-found answer
        // must come from the header's kind and not from an unknown line.
        QString number = kNumber;
        QCOMPARE(post(kind, number, 2, Doc{}, {{5, kNumber + QStringLiteral("0000"), 1}}, 0),
                 Posting::kNotFoundUpdate);
        QCOMPARE(voidDoc(kind, kNumber), Posting::kNotFoundUpdate);
        const Recordset h = header(kind);
        QCOMPARE(h.text(u"type"), type);
        QCOMPARE(h.toInt(k.flag), flag);
        QCOMPARE(h.money(u"total"), cents(4000));
        QCOMPARE(lines(kind).toDouble(u"amount"), 40.0);
        // The void was refused before any copy reached the archive table, whose name is the
        // document table's plus "void".
        QCOMPARE(m_tdb->count(k.table + QStringLiteral("void")), 0);
    }

    void voids_data() { kindColumn(); }
    // Checks that a void moves the header into the archive table, deletes the document, its lines
    // and its lock, and stamps who voided it and when.
    void voids() {
        QFETCH(int, kind);
        const Kind& k = kKinds[kind];
        Doc d;
        // A value of its own lets the archive checks tell a copied order number from an empty one.
        d.sono = QStringLiteral("S9");
        if (kind == 1 || kind == 3) {
            d.total = cents(-10000);
            d.balance = cents(-10000);
        }
        store(kind, {{-1, {}, 1}, {-2, {}, 2}}, d);
        // Both values are set by hand to differ from what the void should write or what posting
        // left: the archive must show payflag 5 in place of 3, but keep ordstatus 2 where it is
        // copied.
        db().execute(QStringLiteral("UPDATE ") + k.table +
                         QStringLiteral(" SET payflag = 3, ordstatus = 2 WHERE invno = ?"),
                     {kNumber});
        // The lock is held by ANN on PC1 while the void is made in BOB's name. It is not refused
        // for that, and the lock is gone afterwards.
        lock(kind, QStringLiteral("PC1"), QStringLiteral("ANN"));
        // The clock must be fixed before the void, which takes the archive's date and time from
        // it.
        Clock::setForTesting(QDateTime(QDate(2025, 7, 1), QTime(10, 20, 30)));
        QCOMPARE(voidDoc(kind, kNumber, QStringLiteral("entered twice")), QString());

        QCOMPARE(m_tdb->count(k.table), 0);
        QCOMPARE(m_tdb->count(k.lines), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
        const Recordset a = db().query(
            QStringLiteral("SELECT * FROM ") + k.table + QStringLiteral("void WHERE invno = ?"),
            {kNumber});
        QCOMPARE(a.recordCount(), 1);
        QCOMPARE(a.toInt(u"payflag"), 5);
        QCOMPARE(a.toInt(k.flag), 1);
        QCOMPARE(a.text(u"type"), k.type);
        QCOMPARE(a.text(u"memo"), QStringLiteral("entered twice"));
        QCOMPARE(a.text(u"voiduser"), QStringLiteral("BOB"));
        QCOMPARE(a.date(u"voiddate"), QDate(2025, 7, 1));
        QCOMPARE(a.text(u"voiddate").size(), 10);  // no time part
        QCOMPARE(a.time(u"voidtime"), QTime(10, 20, 30));
        QVERIFY(!a.text(u"voidtime").contains(QLatin1String("2025")));  // no date part
        // The amounts are archived as they stood, negative for the memos; voiding does not set the
        // balance to 0.
        QCOMPARE(a.money(u"total"), d.total);
        QCOMPARE(a.money(u"balance"), d.balance);
        QCOMPARE(a.money(u"amount"), d.total);
        QCOMPARE(a.text(u"custno"), QStringLiteral("C1"));
        QCOMPARE(a.text(u"terms"), QStringLiteral("N30"));
        QCOMPARE(a.date(u"orddate"), QDate(2025, 6, 10));
        if (kind == 3) {
            // The debit memo's archive keeps no order fields.
            QCOMPARE(a.text(u"sono"), QString());
            QCOMPARE(a.toInt(u"ordtype"), 0);
            QCOMPARE(a.toInt(u"ordstatus"), 0);
        } else {
            QCOMPARE(a.text(u"sono"), QStringLiteral("S9"));
            QCOMPARE(a.toInt(u"ordtype"), -1);
            QCOMPARE(a.toInt(u"ordstatus"), 2);
        }
        if (k.receivables) {
            QCOMPARE(a.text(u"housefactor"), QStringLiteral("F"));
            QCOMPARE(a.text(u"deptcode"), QStringLiteral("D2"));
        }
        // A second void finds nothing.
        QCOMPARE(voidDoc(kind, kNumber), Posting::kNotFoundUpdate);
    }

    // Payments applied to an invoice, or a memo's own applications, keep it from being voided.
    void voidApplied_data() { kindColumn(); }
    // One payment line is inserted directly, and the void must then refuse, name that line in its
    // answer and leave document, lines and archive as they were.
    void voidApplied() {
        QFETCH(int, kind);
        const Kind& k = kKinds[kind];
        store(kind, {{1, {}, 1}});
        const QString other = QStringLiteral("X1");
        // The link runs in opposite directions. An invoice is found in the payment's invno, as in
        // T77, PAY, D100. A memo applies itself, so its own number is the transnum, as in D100,
        // C/A, X1.
        const bool byInvoice = k.application.isEmpty();
        const QString type = byInvoice ? QStringLiteral("PAY") : k.application;
        db().execute(
            QStringLiteral("INSERT INTO ") +
                (k.receivables ? QStringLiteral("arpay") : QStringLiteral("appay")) +
                QStringLiteral(" (transnum, transnumseq, type, invno, amount) VALUES "
                               "(?, '1', ?, ?, 10)"),
            {byInvoice ? QStringLiteral("T77") : kNumber, type, byInvoice ? kNumber : other});
        // The answer names the transaction number of the blocking line, which is T77 for an
        // invoice but the memo's own D100 for a memo.
        const QString transnum = byInvoice ? QStringLiteral("T77") : kNumber;
        QCOMPARE(voidDoc(kind, kNumber),
                 QStringLiteral("There's a transaction associated with this ") + k.documentName +
                     QStringLiteral(". Transaction # : ") + transnum +
                     QStringLiteral(" , Transaction Type : ") + type + QStringLiteral(". This ") +
                     k.documentName + QStringLiteral(" cannot be voided!"));
        QCOMPARE(m_tdb->count(k.table), 1);
        QCOMPARE(m_tdb->count(k.lines), 1);
        QCOMPARE(m_tdb->count(k.table + QStringLiteral("void")), 0);
    }

    // A memo is kept by the lines that settle it: its applications and the refunds paid out of
    // it. A payment or deposit that carries the memo's number as its own register number is no
    // line of the memo.
    void memoVoidCountsItsOwnLines_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("transnum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("invno");
        QTest::addColumn<bool>("refused");
        for (int kind : {1, 3}) {
            // Starts a row with the kind already filled in, leaving four columns to the caller.
            // The return type is spelled out because plain deduction would drop the reference and
            // try to copy a QTestData, which cannot be copied.
            auto row = [&](const char* what) -> QTestData& {
                return QTest::newRow(
                           QByteArray(kKinds[kind].name).append(": ").append(what).constData())
                       << kind;
            };
            row("a refund of it") << QStringLiteral("R77") << QStringLiteral("RFN") << kNumber
                                  << true;
            row("a payment under its number")
                << kNumber << QStringLiteral("PAY") << QStringLiteral("X1") << false;
            row("a deposit applied under its number")
                << kNumber << QStringLiteral("P/A") << QStringLiteral("X1") << false;
            row("a post-dated check under its number")
                << kNumber << QStringLiteral("PDC") << QStringLiteral("X1") << false;
        }
    }
    // Matching on the number alone would be wrong here: the refund blocks through its invno,
    // whereas the other lines carry D100 as transnum with a type that is not the memo's
    // application, and must not block.
    void memoVoidCountsItsOwnLines() {
        QFETCH(int, kind);
        QFETCH(QString, transnum);
        QFETCH(QString, type);
        QFETCH(QString, invno);
        QFETCH(bool, refused);
        const Kind& k = kKinds[kind];
        store(kind, {{1, {}, 1}});
        const QString lineTable = k.receivables ? QStringLiteral("arpay") : QStringLiteral("appay");
        db().execute(QStringLiteral("INSERT INTO ") + lineTable +
                         QStringLiteral(" (transnum, transnumseq, type, invno, amount) VALUES "
                                        "(?, '1', ?, ?, 10)"),
                     {transnum, type, invno});
        QCOMPARE(voidDoc(kind, kNumber),
                 refused ? QStringLiteral("There's a transaction associated with this ") +
                               k.documentName + QStringLiteral(". Transaction # : ") + transnum +
                               QStringLiteral(" , Transaction Type : ") + type +
                               QStringLiteral(". This ") + k.documentName +
                               QStringLiteral(" cannot be voided!")
                         : QString());
        QCOMPARE(m_tdb->count(k.table), refused ? 1 : 0);
        QCOMPARE(m_tdb->count(k.table + QStringLiteral("void")), refused ? 0 : 1);
        // The payment line itself stays in both outcomes; voiding a memo does not remove lines
        // that belong to another transaction.
        QCOMPARE(m_tdb->count(lineTable), 1);
    }

    // A refund paid out of a memo settles part of it: the memo is voided only after the refund,
    // which can then still be voided.
    void refundedMemo_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("ar credit memo") << 1;
        QTest::newRow("ap debit memo") << 3;
    }
    // Uses a real refund posting instead of an inserted row, so the memo's balance moves as well:
    // -100.00, then -60.00 with the refund, then -100.00 again once the refund is voided.
    void refundedMemo() {
        QFETCH(int, kind);
        const Kind& k = kKinds[kind];
        Doc d;
        d.total = cents(-10000);
        d.balance = cents(-10000);
        store(kind, {{-100, {}, 1}}, d);
        // Refunds draw from a source of their own, which init does not set up. Next number 1 with
        // three digits gives R001, the number expected in the refusal below.
        cash::setSource(db(),
                        k.receivables ? QStringLiteral("no_refund") : QStringLiteral("no_aprefund"),
                        QStringLiteral("R"), 1, 3);
        cash::Header h;
        h.type = QStringLiteral("RFN");
        h.amount = 40;
        h.payType = QStringLiteral("CASH");
        // Both sides use the same line layout; the headers differ, with Refund for receivables and
        // Payment for payables.
        const Recordset refundLines =
            cash::lines(CashPosting::LineLayout::Payment, {{kNumber, 40}}, h);
        QString refund = Posting::kAutoNo;
        QCOMPARE(k.receivables ? m_server->Update_Refund(
                                     refund, 1, cash::header(CashPosting::HeaderLayout::Refund, h),
                                     refundLines, 0)
                               : m_server->Update_ApRefund(
                                     refund, 1, cash::header(CashPosting::HeaderLayout::Payment, h),
                                     refundLines, 0),
                 QString());
        // The refund of 40 is sent as a positive amount and takes the memo from -100.00 towards 0.
        QCOMPARE(header(kind).money(u"balance"), cents(-6000));

        QCOMPARE(voidDoc(kind, kNumber),
                 QStringLiteral("There's a transaction associated with this ") + k.documentName +
                     QStringLiteral(". Transaction # : R001 , Transaction Type : RFN. This ") +
                     k.documentName + QStringLiteral(" cannot be voided!"));
        QCOMPARE(m_tdb->count(k.table), 1);
        QCOMPARE(m_tdb->count(k.table + QStringLiteral("void")), 0);

        // The order matters: the refund has to be voided first, because that puts the 40.00 back
        // on the memo and frees it for its own void.
        QCOMPARE(k.receivables ? m_server->Update_RefundVoid(refund, QStringLiteral("m"), {})
                               : m_server->Update_ApRefundVoid(refund, QStringLiteral("m"), {}),
                 QString());
        QCOMPARE(header(kind).money(u"balance"), cents(-10000));
        QCOMPARE(voidDoc(kind, kNumber), QString());
        QCOMPARE(m_tdb->count(k.table), 0);
    }

    // A lock another workstation took over keeps its holder's work: the edit and the void are
    // refused with the holder's message, and the archive is rolled back.
    void lockTakenOver_data() { kindColumn(); }
    void lockTakenOver() {
        QFETCH(int, kind);
        const Kind& k = kKinds[kind];
        store(kind, {{1, {}, 1}});
        lock(kind, QStringLiteral("PC2"), QStringLiteral("BOB"));
        // The refusal quotes the caption and form given when the lock was taken, plus the holder
        // and the machine, so a user can see whom to ask.
        const QString held = k.lockCaption + QStringLiteral(": 'D100' is being used in the ") +
                             k.form + QStringLiteral(" by User 'BOB' on Machine : 'PC2'");
        QString number = kNumber;
        Doc changed;
        changed.total = cents(777);
        QCOMPARE(post(kind, number, 2, changed, {{3, {}, 1}}, 0), held);
        QCOMPARE(header(kind).money(u"total"), cents(10000));
        QCOMPARE(keys(kind).size(), 1);
        // The credit memo's void names its key with a capital M.
        QCOMPARE(
            voidDoc(kind, kNumber),
            kind == 1 ? QString(held).replace(QLatin1String("memo"), QLatin1String("Memo")) : held);
        // Document and lines are still there, the archive is empty, and PC2's lock remains, so the
        // refused void left no half-finished move.
        QCOMPARE(m_tdb->count(k.table), 1);
        QCOMPARE(m_tdb->count(k.lines), 1);
        QCOMPARE(m_tdb->count(k.table + QStringLiteral("void")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);

        // argdbFlag 3 edits without releasing; a new document leaves the locks alone.
        QCOMPARE(post(kind, number, 3, changed, {}, 0), QString());
        // The edit with flag 3 went through although PC2 still holds the lock, in contrast to the
        // same edit with flag 2 above.
        QCOMPARE(header(kind).money(u"total"), cents(777));
        QString fresh = QStringLiteral("D200");
        QCOMPARE(post(kind, fresh, 1, Doc{}, {}), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 1);
    }

    // The editing workstation's own lock goes with the committed edit.
    void editReleasesOwnLock() {
        store(2, {{1, {}, 1}});
        lock(2, QStringLiteral("PC1"), QStringLiteral("ANN"));
        QString number = kNumber;
        QCOMPARE(post(2, number, 2, Doc{}, {}, 0), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("locktable")), 0);
    }

    // An apostrophe would end a quoted string if the number were pasted into the SQL text.
    // Creating, editing and voiding in turn runs the number through insert, update, archive and
    // delete.
    void apostropheNumber() {
        const QString number = QStringLiteral("O'NEIL1");
        QString n = number;
        QCOMPARE(post(0, n, 1, Doc{}, {{1, {}, 1}}), QString());
        // Set again before the edit because post takes n by reference and may have changed it.
        n = number;
        QCOMPARE(post(0, n, 2, Doc{}, {{2, {}, 1}}, 0), QString());
        // The edit sent one new line with a last counter of 0, so it becomes 0001 beside the
        // stored 0000, which was not sent and stays.
        QCOMPARE(keys(0, number),
                 QStringList({number + QStringLiteral("0000"), number + QStringLiteral("0001")}));
        QCOMPARE(voidDoc(0, number), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("arinvdetail")), 0);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The include after it is
// required because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestOpenItems)
#include "tst_openitems.moc"
