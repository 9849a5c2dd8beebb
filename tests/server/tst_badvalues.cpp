/*
 * Plants one bad value at a time in an otherwise valid posting and checks that it is refused with
 * the right words and that the database is unchanged. A data row names the operation, the place
 * for the value and the expected refusal; attempt() builds the records, sets the value and posts,
 * while snapshot() is taken before and after for comparison. The last tests skip the postings and
 * bind values straight to the connection, both ones it must refuse and unusual ones it must store
 * unchanged. All cases rely on init() having stored a payment that the bounce can refer to.
 */
#include <QTest>
#include <cmath>
#include <limits>

#include "CheckFixture.h"
#include "OrderRecords.h"
#include "ServerFixture.h"
#include "base/DbError.h"
#include "server/Posting.h"
#include "server/schema/Schema.h"

// Values no posting may store: numbers that are not finite, amounts beyond what Money holds,
// dates outside the years 1 to 9999, texts holding a NUL character or half a surrogate pair,
// and empty typed numbers.
// Each is refused with a message before anything is written. A value that the caller's record
// set cannot take is refused when it is assigned there; one that a posting is handed otherwise
// (an argument, a date, a text) is refused by the posting.

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The number that storePayment() must receive, since init() starts the payment source at 501. The
// bounce operations name their payment by it, so the two values have to change together.
const QString kPayment = QStringLiteral("501");

enum class Op { Order, Payment, Bounce, Customer };

// Where the value goes: a field of the header, a field of the first line, the typed number,
// or an argument of the operation.
enum class Target { Header, Line, Number, Argument };

}  // namespace

// The data table carries both enums from addColumn to QFETCH by their metatype. The macro has to
// be used at global scope, so it stands after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Target)

class TestBadValues : public QObject, private ServerFixture {
    Q_OBJECT

    void addItem(const QString& uid) {
        exec(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, onso, socut) VALUES "
                            "(?, '', '', 10, 0, 0)"),
             {uid});
    }

    // The example payment that a bounce mirrors: 100.00 on invoice I1.
    void storePayment() {
        // The invoice must exist before the payment, whose single line pays 100 on it.
        cash::insertInvoice(db(), QStringLiteral("I1"), 100);
        cash::Header h;
        h.amount = 100;
        QString number = Posting::kAutoNo;
        QCOMPARE(
            m_server->Update_Payment(
                number, 1, cash::header(CashPosting::HeaderLayout::Payment, h),
                cash::lines(CashPosting::LineLayout::Payment, {{QStringLiteral("I1"), 100}}, h), 0),
            QString());
        // If the source handed out another number, every bounce would refer to a missing payment,
        // so this is checked at once.
        QCOMPARE(number, kPayment);
    }

    // A customer record as the customer form hands it over.
    static Recordset customerRecord() {
        // Starts from the schema's own field list, so a column added to the customer table appears
        // here without a change. The two fields appended are supplied by the form in addition to
        // that list.
        FieldList fields = schema::findTable(u"customer")->fields();
        fields << FieldDef{QStringLiteral("salesman"), FieldType::Text, 20}
               << FieldDef{QStringLiteral("comment"), FieldType::LongText, 5000};
        Recordset r = Recordset::inMemory(fields);
        r.addNew();
        r.setValue(u"uname", QStringLiteral("Harbor Supply"));
        r.setValue(u"creditlimit", QVariant::fromValue(Money::fromCents(500000)));
        r.setValue(u"since", QDate(2025, 6, 2));
        r.setValue(u"dcpercent", 2.0);
        r.update();
        return r;
    }

    // Everything a refused posting must leave as it was.
    QStringList snapshot() {
        // Row counts reveal inserted or deleted rows but not a change inside a row. The next
        // numbers, the item's stock and onso, and the total open balance are therefore read as
        // values of their own. Everything becomes text, so one comparison of two lists covers it
        // and a failure shows the entry that differs.
        QStringList s;
        for (const char* table : {"so", "sodetail", "soinv", "arpayheader", "arpay", "customer",
                                  "m_cust", "locktable", "transtable"})
            s << QStringLiteral("%1: %2").arg(table).arg(m_tdb->count(QString::fromLatin1(table)));
        // A refused posting must not use up a number either, so every source is listed, in a fixed
        // order to keep two snapshots comparable.
        for (Recordset r = rows(QStringLiteral("SELECT sourcename, nnextno FROM no_setup ORDER BY "
                                               "sourcename"));
             !r.eof(); r.moveNext())
            s << r.text(u"sourcename") + QStringLiteral(" next ") + r.text(u"nnextno");
        const Recordset item = rows(QStringLiteral("SELECT stock, onso FROM item WHERE uid = 'A'"));
        s << QStringLiteral("A stock %1 onso %2")
                 .arg(item.toDouble(u"stock"))
                 .arg(item.toDouble(u"onso"));
        const Recordset open = rows(QStringLiteral("SELECT SUM(balance) AS b FROM soinv"));
        s << QStringLiteral("open ") + open.money(u"b").toPlainString(4);
        return s;
    }

    // The answer to the attempt: the error of the assignment when the record set refuses the
    // value (atAssignment true), else the posting's result.
    QString attempt(Op op, Target target, const QString& field, const QVariant& value,
                    bool& atAssignment) {
        // The flag is cleared first and set only in the catch block below, so the caller learns
        // which layer refused the value.
        atAssignment = false;
        Recordset header;
        Recordset lines;
        QString number = Posting::kAutoNo;
        // Builds records that would post as they are, so the one value planted afterwards is the
        // only reason for a refusal. Bounce and Customer have no lines, hence Target::Line makes
        // sense only for Order and Payment.
        switch (op) {
            case Op::Order:
                header = records::header();
                lines = records::lines({{QStringLiteral("A"), 5}});
                break;
            case Op::Payment: {
                cash::Header h;
                h.amount = 100;
                header = cash::header(CashPosting::HeaderLayout::Payment, h);
                lines =
                    cash::lines(CashPosting::LineLayout::Payment, {{QStringLiteral("I2"), 100}}, h);
                break;
            }
            case Op::Bounce:
                // The bounce mirrors the stored payment 501 over its full 100.
                header = cash::bounceHeader({kPayment, 0, 100});
                break;
            case Op::Customer:
                header = customerRecord();
                // The customer is saved under a typed number, where the other operations ask for
                // an automatic one.
                number = QStringLiteral("C9");
                break;
        }
        // Only the bounce uses this, as its fee. It is a plain number and not a field, so it does
        // not pass through a record set before the posting sees it.
        double argument = 25;
        // The try block covers the assignment alone. An error thrown by the posting itself is not
        // caught here, so it cannot be mistaken for a refusal by the record set.
        try {
            switch (target) {
                case Target::Header:
                    header.setValue(field, value);
                    break;
                case Target::Line:
                    // The value belongs in the first line, wherever the building of the lines left
                    // the cursor.
                    lines.moveFirst();
                    lines.setValue(field, value);
                    break;
                case Target::Number:
                    // Replaces kAutoNo or C9 with the text under test, so an empty text reaches
                    // the posting as a typed number and not as a request for an automatic one.
                    number = value.toString();
                    break;
                case Target::Argument:
                    argument = value.toDouble();
                    break;
            }
        } catch (const DbError& e) {
            atAssignment = true;
            return e.text();
        }
        switch (op) {
            case Op::Order:
                return m_server->Update_SalesOrder(number, 1, header, lines, 0);
            case Op::Payment:
                return m_server->Update_Payment(number, 1, header, lines, 0);
            case Op::Bounce:
                return m_server->Update_Bounce(number, 1, header, kPayment, argument);
            case Op::Customer:
                return m_server->Update_Customer(number, 1, header, false);
        }
        // Not reached for any value of Op, since each case above returns.
        return {};
    }

private slots:
    void init() {
        openDatabase();
        addItem(QStringLiteral("A"));
        // The number sources are set up before the server starts, and the payment is stored after
        // it, because storePayment() posts through the server.
        cash::setSource(db(), QStringLiteral("no_salesorder"), QStringLiteral("SO"), 41, 6);
        cash::setSource(db(), QStringLiteral("no_payment"), QString(), 501, 0);
        cash::setSource(db(), QStringLiteral("no_bounce"), QStringLiteral("B"), 1, 3);
        startServer();
        storePayment();
        // A second open invoice for the Payment operation, as the stored payment was made against
        // I1.
        cash::insertInvoice(db(), QStringLiteral("I2"), 100);
    }

    void cleanup() { closeAll(); }

    // Each operation posts with the fixture's own values: the refusals below are the values'.
    void validValuesPost() {
        bool atAssignment = false;
        // The four operations run one after another in the same database, each with a harmless
        // value in the place where the table below puts bad ones. If one of them failed here, its
        // refusals below would prove nothing.
        QCOMPARE(attempt(Op::Order, Target::Line, QStringLiteral("qord"), 5.0, atAssignment),
                 QString());
        QCOMPARE(attempt(Op::Payment, Target::Header, QStringLiteral("Memo"), QStringLiteral("ok"),
                         atAssignment),
                 QString());
        QCOMPARE(attempt(Op::Bounce, Target::Argument, QString(), 25.0, atAssignment), QString());
        QCOMPARE(attempt(Op::Customer, Target::Header, QStringLiteral("uname"),
                         QStringLiteral("Harbor"), atAssignment),
                 QString());
    }

    void refusedWithNothingWritten_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Target>("target");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // True where the field holds a number or an amount, since the record set has to convert
        // the value and refuses it then. Dates and texts are accepted by the record set, and typed
        // numbers and the fee do not go through it, so those rows say false and the posting has to
        // refuse.
        QTest::addColumn<bool>("atAssignment");
        QTest::addColumn<QString>("words");

        const QString notFinite = QStringLiteral("not a finite number");
        const QString overflow = QStringLiteral("Overflow");
        const QString year = QStringLiteral("year 10000");
        const QString nul = QStringLiteral("NUL character");
        // The first day past the allowed range. QDate itself treats it as a valid date, so a test
        // of isValid() would let it through.
        const QVariant year10000 = QDate(10000, 1, 1);
        // Ten characters with the NUL in fifth place. Code that treats the text as a C string
        // would see only "call".
        const QVariant textWithNul =
            QStringLiteral("call") + QChar(u'\0') + QStringLiteral("first");
        // The same amount is tried as a floating point number, as an integer and as typed text,
        // because a variant of each type may be converted in its own way.
        const QVariant e15 = qlonglong(1'000'000'000'000'000);
        // Half a surrogate pair: one engine would store "?", the other another character.
        const QString surrogate = QStringLiteral("surrogate pair");
        // A high half (D800 to DBFF) must be followed by a low half (DC00 to DFFF). Here the high
        // half is the last character, so a check has to cope with the end of the text; the next
        // value has a low half with no high half before it.
        const QVariant loneHigh = QStringLiteral("caf") + QChar(0xD83D);
        const QVariant loneLow = QStringLiteral("ca") + QChar(0xDE00) + QStringLiteral("fe");

        QTest::newRow("order: NaN quantity")
            << Op::Order << Target::Line << "qord" << QVariant(kNaN) << true << notFinite;
        // Qt's conversion from text to double accepts "nan" and "inf", so typed text can become
        // such a number without any conversion error.
        QTest::newRow("order: \"nan\" typed as quantity")
            << Op::Order << Target::Line << "qord" << QVariant("nan") << true << notFinite;
        QTest::newRow("order: infinite price")
            << Op::Order << Target::Line << "unit" << QVariant(kInf) << true << notFinite;
        QTest::newRow("order: \"-inf\" typed as quantity")
            << Op::Order << Target::Line << "qbord" << QVariant("-inf") << true << notFinite;
        QTest::newRow("order: amount 1e15")
            << Op::Order << Target::Header << "amount" << QVariant(1e15) << true << overflow;
        // 1e15 still fits a 64-bit integer and 1e20 does not (the limit is about 9.2e18). Both
        // sizes are tried because a range check made after a cast to an integer could miss the
        // larger one.
        QTest::newRow("order: total 1e20")
            << Op::Order << Target::Header << "total" << QVariant(1e20) << true << overflow;
        QTest::newRow("order: amount 10^15 as an integer")
            << Op::Order << Target::Header << "amount" << e15 << true << overflow;
        QTest::newRow("order: amount 10^15 typed")
            << Op::Order << Target::Header << "amount" << QVariant("1000000000000000") << true
            << overflow;
        QTest::newRow("order: date in the year 10000")
            << Op::Order << Target::Header << "invdate" << year10000 << false << year;
        QTest::newRow("order: NUL in the memo")
            << Op::Order << Target::Header << "memo" << textWithNul << false << nul;
        QTest::newRow("order: half a surrogate pair ending the memo")
            << Op::Order << Target::Header << "memo" << loneHigh << false << surrogate;
        QTest::newRow("order: empty typed number")
            << Op::Order << Target::Number << "" << QVariant("") << false
            << "Sales Order No. is required";
        // Blanks alone count as empty and get the same message as no text at all.
        QTest::newRow("order: blank typed number")
            << Op::Order << Target::Number << "" << QVariant("   ") << false
            << "Sales Order No. is required";

        QTest::newRow("payment: NaN amount")
            << Op::Payment << Target::Header << "amount" << QVariant(kNaN) << true << notFinite;
        QTest::newRow("payment: line amount 1e15")
            << Op::Payment << Target::Line << "amount" << QVariant(1e15) << true << overflow;
        QTest::newRow("payment: discount 10^15 as an integer")
            << Op::Payment << Target::Line << "dc" << e15 << true << overflow;
        QTest::newRow("payment: date in the year 10000")
            << Op::Payment << Target::Header << "paymentdate" << year10000 << false << year;
        QTest::newRow("payment: NUL in the memo")
            << Op::Payment << Target::Header << "Memo" << textWithNul << false << nul;
        QTest::newRow("payment: second half of a surrogate pair alone in the memo")
            << Op::Payment << Target::Header << "Memo" << loneLow << false << surrogate;
        QTest::newRow("payment: empty typed number")
            << Op::Payment << Target::Number << "" << QVariant("") << false << "is required";

        // The fee arrives as a bare double, so the posting has to check it itself. NaN and
        // infinity share one message, while a finite fee that is too large is reported as an
        // overflow.
        QTest::newRow("bounce: NaN fee handed in")
            << Op::Bounce << Target::Argument << "" << QVariant(kNaN) << false << "not a number";
        QTest::newRow("bounce: infinite fee handed in")
            << Op::Bounce << Target::Argument << "" << QVariant(kInf) << false << "not a number";
        QTest::newRow("bounce: fee 1e15 handed in")
            << Op::Bounce << Target::Argument << "" << QVariant(1e15) << false << overflow;
        QTest::newRow("bounce: fee 1e20 handed in")
            << Op::Bounce << Target::Argument << "" << QVariant(1e20) << false << overflow;

        QTest::newRow("customer: empty typed number")
            << Op::Customer << Target::Number << "" << QVariant("") << false
            << "Customer No. is required";
        QTest::newRow("customer: NaN discount")
            << Op::Customer << Target::Header << "dcpercent" << QVariant(kNaN) << true << notFinite;
        QTest::newRow("customer: credit limit 1e20")
            << Op::Customer << Target::Header << "creditlimit" << QVariant(1e20) << true
            << overflow;
        QTest::newRow("customer: since the year 10000")
            << Op::Customer << Target::Header << "since" << year10000 << false << year;
        QTest::newRow("customer: NUL in the name")
            << Op::Customer << Target::Header << "uname" << textWithNul << false << nul;
        QTest::newRow("customer: half a surrogate pair in the name")
            << Op::Customer << Target::Header << "uname" << loneLow << false << surrogate;
    }

    void refusedWithNothingWritten() {
        QFETCH(Op, op);
        QFETCH(Target, target);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, atAssignment);
        QFETCH(QString, words);
        // Taken after init() has stored its payment, so that payment is part of the expected
        // state.
        const QStringList before = snapshot();
        bool refusedAtAssignment = false;
        const QString answer = attempt(op, target, field, value, refusedAtAssignment);
        QVERIFY2(answer.contains(words), qPrintable(answer));
        // The place of the refusal is part of the contract: a value that slips past the record set
        // and is stopped only by the posting fails here, even with the right words.
        QCOMPARE(refusedAtAssignment, atAssignment);
        QCOMPARE(snapshot(), before);
        // A refusal must also end the transaction; one left open would hold up or swallow later
        // work on the same connection.
        QVERIFY(!m_server->connection().inTransaction());
    }

    // The last guard, under every statement of either engine: a bound value that the other
    // engine would store otherwise (SQLite: Null; PostgreSQL: NaN, another date, a cut text).
    void connectionRefusesToStore_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("NaN") << "stock" << QVariant(kNaN);
        QTest::newRow("infinity") << "onso" << QVariant(-kInf);
        QTest::newRow("year 10000") << "modifieddate" << QVariant(QDate(10000, 1, 1));
        QTest::newRow("date-time of year 10000")
            << "modifieddate" << QVariant(QDateTime(QDate(10000, 1, 1), QTime(9, 0)));
        // QDate has no year 0, so this is the day directly before 1 January of year 1, the lower
        // edge of the range.
        QTest::newRow("year -1") << "modifieddate" << QVariant(QDate(-1, 12, 31));
        QTest::newRow("NUL") << "uname"
                             << QVariant(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
        QTest::newRow("first half of a surrogate pair")
            << "uname" << QVariant(QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"));
        QTest::newRow("second half of a surrogate pair")
            << "uname" << QVariant(QStringLiteral("ab") + QChar(0xDE00));
        // Both halves are there, but low before high, so neither has a partner. Merely counting
        // the halves would find one of each and accept the text.
        QTest::newRow("halves in the wrong order")
            << "uname" << QVariant(QString(QChar(0xDE00)) + QChar(0xD83D));
    }

    void connectionRefusesToStore() {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const QStringList before = snapshot();
        // A column name cannot be bound as a parameter, so it is put into the text; the value
        // under test is bound, which is the path being checked.
        const QString sql = QStringLiteral("UPDATE item SET %1 = ? WHERE uid = 'A'").arg(column);
        // One refusal for every value of a kind: a bad text is refused as a text with NUL is.
        int number = 0;
        // The number stays 0 when nothing is thrown, so a value that was stored also fails the
        // comparison below.
        try {
            db().execute(sql, {value});
        } catch (const DbError& e) {
            number = e.number();
        }
        QCOMPARE(number, 13);
        QCOMPARE(snapshot(), before);
        // The edges of the range are stored as they are.
        db().execute(QStringLiteral("UPDATE item SET modifieddate = ? WHERE uid = 'A'"),
                     {QDate(9999, 12, 31)});
        // 31 December 9999 is the last day allowed, one day before the date refused above, and it
        // must come back unchanged.
        QCOMPARE(rows(QStringLiteral("SELECT modifieddate FROM item WHERE uid = 'A'"))
                     .date(u"modifieddate"),
                 QDate(9999, 12, 31));
    }

    // A whole pair, and every other text, is stored exactly as given.
    void textsStoredExactly_data() {
        QTest::addColumn<QString>("text");
        // D83D followed by DE00 is the single character U+1F600, which takes two QChars in a
        // QString.
        QTest::newRow("a whole surrogate pair")
            << QStringLiteral("caf") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("!");
        // After the first pair comes another high half. A check that does not step over both
        // halves of a pair could take the second pair for an error.
        QTest::newRow("two pairs in a row")
            << QString(QChar(0xD83D)) + QChar(0xDE00) + QChar(0xD83D) + QChar(0xDE01);
        QTest::newRow("accents and the euro sign") << QStringLiteral("Caf\u00e9 \u20ac 5");
    }

    void textsStoredExactly() {
        QFETCH(QString, text);
        // The returned 1 is the number of rows changed, which shows that the update found item A
        // before the text is read back.
        QCOMPARE(db().execute(QStringLiteral("UPDATE item SET uname = ? WHERE uid = 'A'"), {text}),
                 1);
        QCOMPARE(rows(QStringLiteral("SELECT uname FROM item WHERE uid = 'A'")).text(u"uname"),
                 text);
    }
};

QTEST_GUILESS_MAIN(TestBadValues)
#include "tst_badvalues.moc"
