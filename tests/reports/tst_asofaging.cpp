#include <QTest>

#include "base/Recordset.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AsOfRebuild.h"
#include "reports/aging/PayablesModel.h"
#include "reports/aging/SummaryPass.h"
#include "tests/reports/AgingRecords.h"
#include "tests/support/TestDatabase.h"

using namespace aging;
using namespace agingrecords;

namespace {

const QDate D(2005, 3, 31);

AgingCriteria only(const QString& custno) {
    AgingCriteria c;
    c.choice = CustomerChoice::Range;
    c.from = c.to = custno;
    return c;
}

}  // namespace

// The receivables rebuilt as of a past date, on the database under test: which documents and
// lines count, how the later lines take today's balances back, the charge-back switch, and the
// customers of a run.
class TestAsOfAging : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void laterLineCorrection_data();
    void laterLineCorrection();
    void laterByPaymentDate();
    void rebuiltBalances_data();
    void rebuiltBalances();
    void boundsFallYounger_data();
    void boundsFallYounger();
    void chargebacks_data();
    void chargebacks();
    void everyCustomerOnceUnderAnotherSort();
    void customerConditionNarrowsLaterLines();
    void laterLineOnTheOtherKindKeepsTheCustomer();
    void queriesSeekTheirIndexes();
    void plansHoldOnAHundredThousandDocuments_data();
    void plansHoldOnAHundredThousandDocuments();
    void sumsInOnePassAsTheGroupedStatement_data();
    void sumsInOnePassAsTheGroupedStatement();
    void numberTextAsDecoded_data();
    void numberTextAsDecoded();
    void customersAmongNumbers_data();
    void customersAmongNumbers();
    void sumsAloneAsTheDocumentsGive_data();
    void sumsAloneAsTheDocumentsGive();

    void payablesLineCorrection_data();
    void payablesLineCorrection();
    void payablesRebuilt_data();
    void payablesRebuilt();
    void payablesVendorsByNumber();
    void payablesPartiesAndTheirDocuments_data();
    void payablesPartiesAndTheirDocuments();
    void payablesSumsAloneAsTheDocumentsGive();

private:
    // The payables summary as of D (the sums alone) gives the parties of the run with
    // documents, in their order, and each one's sums; and the grand totals.
    static void compareSumsAlone(Connection& db) {
        report::ReportReader reader(db);
        AsOfRequest r;
        r.asOf = D;
        r.ledger = Ledger::Payables;
        const AgingModel documents = buildAsOf(reader, r);
        r.documentLines = false;
        const AgingModel sums = buildAsOf(reader, r);
        reader.end();
        QStringList got, expected;
        const auto line = [](const AgingCustomer& c) {
            QStringList cells{c.custno};
            for (const Money m : c.sums.buckets)
                cells << m.toPlainString(4);
            cells << c.sums.balance.toPlainString(4) << c.sums.total.toPlainString(4);
            return cells.join(u' ');
        };
        for (const AgingCustomer& c : sums.customers) {
            if (db.engine() == Connection::Engine::Sqlite)
                QVERIFY(c.documents.isEmpty());
            got << line(c);
        }
        for (const AgingCustomer& c : documents.customers)
            expected << line(c);
        QCOMPARE(got, expected);
        QCOMPARE(sums.totals.buckets, documents.totals.buckets);
        QCOMPARE(sums.totals.balance, documents.totals.balance);
        QCOMPARE(sums.totals.total, documents.totals.total);
    }

    AgingModel run(const AgingCriteria& c, bool chargebacks = false) {
        report::ReportReader reader(m_db.db());
        return buildAsOf(reader, {c, D, chargebacks});
    }
    const AgingCustomer* customerOf(const AgingModel& m, const QString& custno) {
        for (const AgingCustomer& c : m.customers) {
            if (c.custno == custno)
                return &c;
        }
        return nullptr;
    }
    const AgingDocument* documentOf(const AgingModel& m, const QString& custno,
                                    const QString& invno) {
        if (const AgingCustomer* c = customerOf(m, custno)) {
            for (const AgingDocument& d : c->documents) {
                if (d.invno() == invno)
                    return &d;
            }
        }
        return nullptr;
    }
    void cust(const QString& uid, const QString& name) {
        Customer k;
        k.uid = uid;
        k.uname = name;
        customer(m_db.db(), k);
    }
    void doc(const QString& invno, const QString& custno, QDate invdate, const QVariant& due,
             double total, double balance, const QString& type = QStringLiteral("INV")) {
        Document d;
        d.invno = invno;
        d.custno = custno;
        d.type = type;
        d.invdate = invdate;
        d.duedate = due;
        d.total = money(total);
        d.balance = money(balance);
        d.memo = QStringLiteral("memo ") + invno;
        document(m_db.db(), d);
    }
    void line(const QString& custno, const QString& invno, QDate invdate, QDate paydate,
              double amount, double freight = 0, const QString& type = QStringLiteral("PAY")) {
        Line l;
        l.transnum = QStringLiteral("P") + invno;
        l.type = type;
        l.custno = custno;
        l.invno = invno;
        l.invdate = invdate;
        l.paydate = paydate;
        l.amount = money(amount);
        l.freight = money(freight);
        paymentLine(m_db.db(), l);
    }

    void vendorDoc(const QString& invno, const QString& custno, QDate invdate, double total,
                   double balance, const QVariant& custpo = {}) {
        m_db.db().execute(
            "INSERT INTO poinv (invno, custno, type, invdate, duedate, total, balance, custpo) "
            "VALUES (?, ?, 'INV', ?, ?, ?, ?, ?)",
            {invno, custno, invdate, invdate, QVariant::fromValue(money(total)),
             QVariant::fromValue(money(balance)), custpo});
    }
    void vendorLine(const QString& custno, const QString& invno, QDate paydate, double amount,
                    double freight = 0) {
        static int seq = 0;
        m_db.db().execute(
            "INSERT INTO appay (transnum, transnumseq, type, custno, invno, invdate, paydate, "
            "amount, freight, payflag) VALUES ('VP', ?, 'PAY', ?, ?, ?, ?, ?, ?, 0)",
            {QString::number(++seq), custno, invno, D.addDays(-40), paydate,
             QVariant::fromValue(money(amount)), QVariant::fromValue(money(freight))});
    }
    void voidLine(const QString& custno, const QString& invno, QDate paid, QDate entered,
                  int payflag, double amount) {
        m_db.db().execute(
            "INSERT INTO apcheckvoiddetail (custno, invno, invdate, inputdate, payflag, amount, "
            "freight) VALUES (?, ?, ?, ?, ?, ?, 0)",
            {custno, invno, paid, entered, payflag, QVariant::fromValue(money(amount))});
    }
    AgingModel payables() {
        report::ReportReader reader(m_db.db());
        AsOfRequest r;
        r.asOf = D;
        r.ledger = Ledger::Payables;
        return buildAsOf(reader, r);
    }

    TestDatabase m_db;
};

void TestAsOfAging::initTestCase() {
    const QDate old = D.addDays(-10);
    // Which lines are later: both carry the document's date, only their payment dates differ.
    cust("SEL", "Selection");
    doc("SEL1", "SEL", D, D, 300, 100);
    line("SEL", "SEL1", D, D, 50);
    line("SEL", "SEL1", D, D.addDays(1), 70);
    doc("SEL2", "SEL", D.addDays(1), D.addDays(1), 40, 40);
    // Each kind of later line on a document open today, one document paid off since.
    cust("REB", "Rebuild");
    doc("RPAY", "REB", old, D, 500, 200);
    line("REB", "RPAY", old, D.addDays(3), 100, 10);
    doc("RNSF", "REB", old, D, 500, 300);
    line("REB", "RNSF", old, D.addDays(3), 100, 15, QStringLiteral("NSF"));
    doc("RRFN", "REB", old, D, 500, 300);
    refundLine(m_db.db(), "REB", "RRFN", D.addDays(4), QStringLiteral("RFN"), money(50), money(5));
    doc("ROFF", "REB", old, {}, 250, 0);
    line("REB", "ROFF", old, D.addDays(2), 150);
    line("REB", "ROFF", old, D.addDays(5), 100, 0, QStringLiteral("CRD"));
    doc("RSETTLED", "REB", old, D, 90, 0);
    line("REB", "RSETTLED", old, D, 90);
    // The bounds.
    cust("BND", "Bounds");
    for (int days : {0, 1, 30, 31, 60, 61, 90, 91})
        doc(QStringLiteral("B%1").arg(days, 2, 10, QLatin1Char('0')), "BND", D.addDays(-100),
            D.addDays(-days), 1, 1);
    // The charge-back list.
    cust("CHB", "Chargebacks");
    doc("CLATE", "CHB", old, D, 100, 100);
    line("CHB", "CLATE", old, D.addDays(2), 30);
    chargeback(m_db.db(), "CLATE", D.addDays(1));
    doc("CSAME", "CHB", old, D.addDays(-200), 100, 100);
    chargeback(m_db.db(), "CSAME", D);
    doc("C45", "CHB", old, D, 100, 100);
    chargeback(m_db.db(), "C45", D.addDays(-45));
    doc("COFF", "CHB", old, D, 80, 0);
    line("CHB", "COFF", old, D.addDays(2), 80);
    chargeback(m_db.db(), "COFF", D.addDays(-5));
    // Names in an order other than the numbers, with later lines and open documents mixed.
    const char* const names[][2] = {{"N1", "Zulu"}, {"N2", "Alpha"}, {"N3", "Mike"}};
    for (const auto& n : names)
        cust(n[0], n[1]);
    doc("N1A", "N1", old, D, 10, 10);
    doc("N2A", "N2", old, D, 20, 0);
    line("N2", "N2A", old, D.addDays(1), 20);
    doc("N3A", "N3", old, D, 30, 5);
    line("N3", "N3A", old, D.addDays(1), 25);
    // A later line on a deposit of a customer with an open invoice.
    // Payables: the vendor's documents and their later lines, a vendor the vendor table lacks.
    m_db.db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor one')");
    const QDate vold = D.addDays(-20);
    vendorDoc("VD", "V1", D, 70, 70, "REF-D");
    vendorDoc("VLATE", "V1", D.addDays(1), 90, 90);
    vendorDoc("VON", "V1", vold, 100, 40);
    vendorLine("V1", "VON", D, 60);
    vendorDoc("VNEXT", "V1", vold, 100, 40);
    vendorLine("V1", "VNEXT", D.addDays(1), 60);
    vendorDoc("VOFF", "V1", vold, 120, 0);
    vendorLine("V1", "VOFF", D.addDays(2), 100, 20);
    vendorDoc("VVOID", "V1", vold, 100, 100);
    voidLine("V1", "VVOID", D.addDays(-3), D.addDays(4), 2, 30);
    vendorDoc("VVLATE", "V1", vold, 100, 100);
    voidLine("V1", "VVLATE", D.addDays(2), D.addDays(4), 2, 30);
    vendorDoc("VVPLAIN", "V1", vold, 100, 50);
    voidLine("V1", "VVPLAIN", D.addDays(-3), D.addDays(4), 0, 25);
    vendorDoc("VVOLD", "V1", vold, 100, 100);
    voidLine("V1", "VVOLD", D.addDays(-3), D, 2, 30);
    vendorDoc("WOFF", "W9", vold, 80, 0);
    vendorLine("W9", "WOFF", D.addDays(1), 80);
    m_db.db().execute("INSERT INTO vendor (uid, uname) VALUES ('a0', 'Lower case')");
    vendorDoc("A1X", "a0", vold, 5, 5);
    // Open today, of no vendor row and without later lines: out, as the vendor list has it.
    vendorDoc("X1", "X0", vold, 5, 5);
    // Due on the columns' bounds, without a due date, and due on a day written otherwise.
    for (int days : {30, 31, 60, 61, 90, 91})
        vendorDoc(QStringLiteral("VB%1").arg(days), "V1", D.addDays(-days), days, days);
    m_db.db().execute(
        "INSERT INTO poinv (invno, custno, type, invdate, duedate, total, balance) VALUES "
        "('VNODUE', 'V1', 'INV', ?, NULL, 11, 11), ('VMDY', 'V1', 'INV', ?, '02/01/2005', 12, 12)",
        {D.addDays(-45), D});
    // Documents whose customer number is spelled in other letters than the customer's.
    cust("QCASE", "Spelling");
    doc("QC1", "qcase", old, D, 50, 20);
    line("qcase", "QC1", old, D.addDays(1), 30);
    doc("QC2", "qcase", old, D, 40, 0);
    line("qcase", "QC2", old, D.addDays(1), 40);
    doc("QC3", "QCASE", old, D.addDays(-70), 60, 0);
    line("QCASE", "QC3", old, D.addDays(1), 60);
    cust("KND", "Kinds");
    doc("KINV", "KND", old, D, 60, 60);
    doc("KDEP", "KND", old, D, 40, 10, QStringLiteral("DEP"));
    line("KND", "KDEP", old, D.addDays(1), 30);
}

void TestAsOfAging::laterLineCorrection_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("freight");
    QTest::addColumn<double>("change");
    QTest::newRow("PAY") << "PAY" << 100.0 << 10.0 << 110.0;
    QTest::newRow("NSF") << "NSF" << 100.0 << 15.0 << -115.0;
    QTest::newRow("RFN") << "RFN" << 50.0 << 5.0 << -50.0;
    QTest::newRow("credit") << "CRD" << 20.0 << 0.0 << 20.0;
}

void TestAsOfAging::laterLineCorrection() {
    QFETCH(QString, type);
    QFETCH(double, amount);
    QFETCH(double, freight);
    QFETCH(double, change);
    QCOMPARE(aging::laterLineCorrection(type, money(amount), money(freight)), money(change));
}

void TestAsOfAging::laterByPaymentDate() {
    const AgingModel m = run(only("SEL"));
    QCOMPARE(m.customers.size(), 1);
    const AgingCustomer& c = m.customers.first();
    // Dated on the day: counted; dated after it: never.
    QCOMPARE(c.documents.size(), 1);
    QCOMPARE(c.documents.first().invno(), QStringLiteral("SEL1"));
    // Only the line paid after the day is taken back.
    QCOMPARE(c.documents.first().balance, money(170));
    QCOMPARE(c.sums.total, money(300));
}

void TestAsOfAging::rebuiltBalances_data() {
    QTest::addColumn<QString>("invno");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("balance");
    QTest::newRow("PAY with freight adds both") << "RPAY" << 500.0 << 310.0;
    QTest::newRow("NSF takes amount and freight") << "RNSF" << 500.0 << 185.0;
    QTest::newRow("RFN takes its amount only") << "RRFN" << 500.0 << 250.0;
    QTest::newRow("paid off since: its total, the sum of its lines") << "ROFF" << 250.0 << 250.0;
}

void TestAsOfAging::rebuiltBalances() {
    QFETCH(QString, invno);
    QFETCH(double, total);
    QFETCH(double, balance);
    const AgingModel m = run(only("REB"));
    const AgingDocument* d = documentOf(m, "REB", invno);
    QVERIFY(d);
    QCOMPARE(d->total, money(total));
    QCOMPARE(d->balance, money(balance));
}

void TestAsOfAging::boundsFallYounger_data() {
    QTest::addColumn<QString>("invno");
    QTest::addColumn<int>("bucket");
    QTest::newRow("D") << "B00" << 0;
    QTest::newRow("D-1") << "B01" << 1;
    QTest::newRow("D-30") << "B30" << 1;
    QTest::newRow("D-31") << "B31" << 2;
    QTest::newRow("D-60") << "B60" << 2;
    QTest::newRow("D-61") << "B61" << 3;
    QTest::newRow("D-90") << "B90" << 3;
    QTest::newRow("D-91") << "B91" << 4;
}

void TestAsOfAging::boundsFallYounger() {
    QFETCH(QString, invno);
    QFETCH(int, bucket);
    const AgingModel m = run(only("BND"));
    const AgingDocument* d = documentOf(m, "BND", invno);
    QVERIFY(d);
    QCOMPARE(d->bucket, bucket);
}

void TestAsOfAging::chargebacks_data() {
    QTest::addColumn<bool>("rule");
    QTest::addColumn<QString>("invno");
    QTest::addColumn<int>("bucket");  // -1: left out
    QTest::addColumn<double>("balance");
    QTest::newRow("after D: out with its later lines") << true << "CLATE" << -1 << 0.0;
    QTest::newRow("on D: current whatever its due date") << true << "CSAME" << 0 << 100.0;
    QTest::newRow("45 days before D: 60 days") << true << "C45" << 2 << 100.0;
    QTest::newRow("paid off since, aged from the date") << true << "COFF" << 1 << 80.0;
    QTest::newRow("without the rule: its own dates") << false << "CSAME" << 4 << 100.0;
    QTest::newRow("without the rule: a later one counts") << false << "CLATE" << 0 << 130.0;
}

void TestAsOfAging::chargebacks() {
    QFETCH(bool, rule);
    QFETCH(QString, invno);
    QFETCH(int, bucket);
    QFETCH(double, balance);
    const AgingModel m = run(only("CHB"), rule);
    const AgingDocument* d = documentOf(m, "CHB", invno);
    if (bucket < 0) {
        QVERIFY(!d);
        QCOMPARE(m.totals.balance, money(280));
        return;
    }
    QVERIFY(d);
    QCOMPARE(d->bucket, bucket);
    QCOMPARE(d->balance, money(balance));
}

void TestAsOfAging::everyCustomerOnceUnderAnotherSort() {
    AgingCriteria c;
    c.choice = CustomerChoice::Filter;
    c.rows = {{0, 0, QStringLiteral("N"), {}}};
    c.sort = 1;  // by name
    const AgingModel m = run(c);
    QStringList order;
    Sums sum(5);
    for (const AgingCustomer& k : m.customers) {
        order << k.custno;
        sum.add(k.sums);
    }
    QCOMPARE(order, (QStringList{"N2", "N3", "N1"}));
    QCOMPARE(sum.balance, m.totals.balance);
    QCOMPARE(sum.total, m.totals.total);
    QCOMPARE(sum.buckets, m.totals.buckets);
    QCOMPARE(m.totals.balance, money(60));
}

void TestAsOfAging::customerConditionNarrowsLaterLines() {
    // N2's only document is paid off today; a range without it leaves its later line out.
    const AgingModel m = run(only("N3"));
    QCOMPARE(m.customers.size(), 1);
    QCOMPARE(m.customers.first().custno, QStringLiteral("N3"));
    QCOMPARE(m.totals.balance, money(30));
}

void TestAsOfAging::laterLineOnTheOtherKindKeepsTheCustomer() {
    AgingCriteria c = only("KND");
    c.documentKind = InvoiceOnly;
    const AgingModel invoices = run(c);
    QCOMPARE(invoices.customers.size(), 1);
    QCOMPARE(invoices.totals.balance, money(60));
    c.documentKind = DepositOnly;
    const AgingModel deposits = run(c);
    QCOMPARE(deposits.totals.balance, money(40));
}

// The later lines are sought by their payment date and the open documents by customer, from
// their own index; no statement reads through a document or payment table.
void TestAsOfAging::queriesSeekTheirIndexes() {
    if (m_db.db().engine() != Connection::Engine::Sqlite)
        QSKIP("query plans are read on SQLite");
    AgingCriteria c;
    const Connection::Engine e = Connection::Engine::Sqlite;
    const QList<QPair<Statement, QStringList>> statements{
        {asOfCustomerQuery(c, e, D), {"(custno=?", "paydateidx"}},
        {asOfDocumentQuery(c, e, D, false), {"COVERING INDEX soinv_openidx", "paydateidx"}},
        {asOfDocumentQuery(c, e, D, true), {"COVERING INDEX soinv_openidx", "paydateidx"}},
        {documentQuery(c, e, std::nullopt), {"COVERING INDEX soinv_openidx"}},
        // The memos come down their own partial index, each document seeking its customer.
        {documentMemoQuery(c, e, std::nullopt, D), {"INDEX soinv_openmemoidx"}},
        {payablesDocumentQuery(D), {"openidx"}},
        // The payables passes read their documents from the open documents' index alone.
        {payablesOpenRows(), {"COVERING INDEX poinv_openidx"}},
        {payablesOpenSumRows(), {"COVERING INDEX poinv_openidx"}},
        {payablesOpenRowsOfDay(D), {"COVERING INDEX poinv_openidx"}},
        {payablesOpenSumRowsOfDay(D), {"COVERING INDEX poinv_openidx"}},
        // The documents settled since, each sought by its number.
        {payablesSettledRows(D, QStringLiteral("[\"VOFF\"]")), {"(invno=?)"}},
        {payablesSettledSumRows(D, QStringLiteral("[\"VOFF\"]")), {"(invno=?)"}},
        {payablesLaterLineQuery(D), {"paydateidx", "inputdateidx"}}};
    for (const auto& [s, indexes] : statements) {
        Recordset plan = m_db.db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
        QStringList details;
        for (plan.moveFirst(); !plan.eof(); plan.moveNext())
            details << plan.value(u"detail").toString();
        const QString text = details.join(u'\n');
        for (const QString& index : indexes)
            QVERIFY2(text.contains(index), qPrintable(text));
        for (const char16_t* table : {u"soinv", u"arpay", u"poinv", u"appay"}) {
            const QString scan = QStringLiteral("SCAN ") + QString::fromUtf16(table);
            // A walk of an index that holds only the open documents reads no settled one.
            for (const QString& step : details) {
                if (step == scan || (step.startsWith(scan + u' ') && !step.contains(u"openidx") &&
                                     !step.contains(u"openmemoidx")))
                    QFAIL(qPrintable(text));
            }
        }
    }
}

void TestAsOfAging::plansHoldOnAHundredThousandDocuments_data() {
    QTest::addColumn<Statement>("statement");
    // Each text the plan must hold, and one it must not.
    QTest::addColumn<QStringList>("indexes");
    QTest::addColumn<QString>("never");
    const Connection::Engine e = Connection::Engine::Sqlite;
    const QDate T(2005, 4, 30);
    for (const bool range : {false, true}) {
        const AgingCriteria c = range ? only("R1") : AgingCriteria();
        const char* const who = range ? "range" : "all customers";
        const AgingRules rules(BucketSet::Five, T);
        const auto row = [&](const char* name, const Statement& s, const QStringList& indexes,
                             const QString& never = QString()) {
            QTest::addRow("%s, %s", name, who) << s << indexes << never;
        };
        row("customers", customerQuery(c, e), {"(custno=?)"});
        row("customer sums", customerSumsQuery(c, e, rules, AgingBasis::InvoiceDueDate, T),
            {"COVERING INDEX soinv_openidx"});
        row("documents", documentQuery(c, e, std::nullopt), {"COVERING INDEX soinv_openidx"});
        row("documents due before", documentQuery(c, e, T), {"COVERING INDEX soinv_openidx"});
        row("summary pass", openDocumentSumRows(c), {"COVERING INDEX soinv_openidx"});
        // Only the documents with a memo cost a lookup of their row.
        row("memos", documentMemoQuery(c, e, std::nullopt), {"INDEX soinv_openmemoidx"},
            "soinv_openidx");
        row("memos due before", documentMemoQuery(c, e, T), {"INDEX soinv_openmemoidx"},
            "soinv_openidx");
        row("memos as of", documentMemoQuery(c, e, std::nullopt, D), {"INDEX soinv_openmemoidx"},
            "soinv_openidx");
        row("prepayments", prepaymentQuery(c, e), {"custtypedateidx"});
        row("post-dated checks", postdatedCheckQuery(c, e), {"custtypedateidx"});
        row("as-of customers", asOfCustomerQuery(c, e, D), {"(custno=?", "paydateidx"});
        row("as-of documents", asOfDocumentQuery(c, e, D, false),
            {"COVERING INDEX soinv_openidx", "paydateidx"});
        row("as-of documents, charge-back list", asOfDocumentQuery(c, e, D, true),
            {"COVERING INDEX soinv_openidx", "paydateidx"});
        row("as-of later lines", asOfLaterLineRows(D), {"paydateidx"});
        // By owner in the index's order, which the sums' pass relies on: nothing to sort.
        row("as-of open documents", asOfOpenDocumentRows(c, D), {"COVERING INDEX soinv_openidx"},
            "TEMP B-TREE");
        row("as-of settled documents", asOfSettledDocumentRows(c, D),
            {"(invno=?)", "COVERING INDEX arpay_paydateidx"});
        row("as-of settled documents with memos", asOfSettledDocumentRows(c, D, true),
            {"(invno=?)", "COVERING INDEX arpay_paydateidx"});
        // The passes without the customers keep the index's order: nothing to sort.
        row("open documents", openDocumentRows(c), {"COVERING INDEX soinv_openidx"}, "TEMP B-TREE");
        row("customers walked", selectedCustomers(c, e), {"COVERING INDEX"}, "TEMP B-TREE");
        row("customers sought", selectedCustomersAmong(c, QStringLiteral("[\"R1\"]")), {"(uid=?)"},
            "TEMP B-TREE");
        row("vendors walked", selectedVendors(c), {"COVERING INDEX"}, "TEMP B-TREE");
    }
    const auto payables = [](const char* name, const Statement& s, const QStringList& indexes) {
        QTest::addRow("%s", name) << s << indexes << QStringLiteral("TEMP B-TREE");
    };
    // Every open document read from the index alone, no seek into its row.
    payables("payables open documents", payablesOpenRows(), {"COVERING INDEX poinv_openidx"});
    payables("payables summary pass", payablesOpenSumRows(), {"COVERING INDEX poinv_openidx"});
    payables("payables open documents of the day", payablesOpenRowsOfDay(D),
             {"COVERING INDEX poinv_openidx"});
    payables("payables sums of the day", payablesOpenSumRowsOfDay(D),
             {"COVERING INDEX poinv_openidx"});
    payables("payables settled since", payablesSettledSumRows(D, QStringLiteral("[\"A1\"]")),
             {"(invno=?)"});
    QTest::addRow("payables documents")
        << payablesDocumentQuery(D) << QStringList{"openidx"} << QString();
    QTest::addRow("payables later lines")
        << payablesLaterLineQuery(D) << QStringList{"paydateidx", "inputdateidx"} << QString();
}

// Once a file of 100,000 documents is analysed, its statistics (as ANALYZE left them on the
// generated company: every one of its 35,000 sales documents open, none with a memo, 20,000
// customers) make no statement of a run leave its index: the memos keep theirs rather than the
// index of every open document with a lookup for each. The statistics are set by hand on the
// small file, whose plans then are those of the large one.
void TestAsOfAging::plansHoldOnAHundredThousandDocuments() {
    if (m_db.db().engine() != Connection::Engine::Sqlite)
        QSKIP("query plans are read on SQLite");
    QFETCH(Statement, statement);
    QFETCH(QStringList, indexes);
    QFETCH(QString, never);
    Connection& db = m_db.db();
    struct Statistics {
        Connection& c;
        ~Statistics() {
            c.execute("DROP TABLE IF EXISTS sqlite_stat1");
            c.execute("ANALYZE sqlite_master");
        }
    } analysed{db};
    db.execute("ANALYZE");
    db.execute("DELETE FROM sqlite_stat1");
    static const char* const rows[][3] = {
        {"customer", "sqlite_autoindex_customer_1", "20000 1"},
        {"customer", "customer_uididx", "20000 1"},
        {"customer", "customer_unameidx", "20000 1 1"},
        {"customer", "customer_searchnameidx", "20000 1 1 1 1"},
        {"customer", "customer_searchzipidx", "20000 3 3 1 1"},
        {"soinv", "sqlite_autoindex_soinv_1", "35000 1"},
        {"soinv", "soinv_invnoidx", "35000 1"},
        {"soinv", "soinv_invnohfidx", "35000 1 1"},
        {"soinv", "soinv_custnoidx", "35000 3"},
        {"soinv", "soinv_custdateidx", "35000 3 1"},
        {"soinv", "soinv_invdateidx", "35000 32"},
        {"soinv", "soinv_datetypeidx", "35000 32 17"},
        {"soinv", "soinv_openidx", "35000 3 1 1 1 1 1 1 1 1"},
        {"soinv", "soinv_openbydateidx", "35000 3 1"},
        {"soinv", "soinv_periodidx", "35000 32 1 1 1 1 1"},
        {"soinv", "soinv_registeridx", "35000 32 17 6 5 1 1 1 1"},
        {"soinv", "soinv_sonoidx", "35000 35000 3 1 1 1"},
        {"arpay", "sqlite_autoindex_arpay_1", "15000 1 1"},
        {"arpay", "arpay_invnoidx", "15000 2"},
        {"arpay", "arpay_custnoidx", "15000 2"},
        {"arpay", "arpay_paydateidx", "15000 14 1"},
        {"arpay", "arpay_custpaydateidx", "15000 2 1"},
        {"arpay", "arpay_invdatecustidx", "15000 14 1"},
        {"arpayheader", "sqlite_autoindex_arpayheader_1", "15000 1"},
        {"arpayheader", "arpayheader_custnoidx", "15000 2"},
        {"arpayheader", "arpayheader_custtypedateidx", "15000 2 2 1"},
        {"arpayheader", "arpayheader_custdateidx", "15000 2 1"},
        {"arpayheader", "arpayheader_paymentdateidx", "15000 14"},
        {"soinvcb", "soinvcb_invnoidx", "300 1"},
        {"vendor", "sqlite_autoindex_vendor_1", "2000 1"},
        {"vendor", "vendor_uididx", "2000 1"},
        {"poinv", "sqlite_autoindex_poinv_1", "7000 1"},
        {"poinv", "poinv_invnoidx", "7000 1"},
        {"poinv", "poinv_custnoidx", "7000 4"},
        {"poinv", "poinv_openidx", "7000 4 1 1 1 1 1 1"},
        {"poinv", "poinv_invdateidx", "7000 7 1 1 1"},
        {"appay", "sqlite_autoindex_appay_1", "5000 1 1"},
        {"appay", "appay_invnoidx", "5000 2"},
        {"appay", "appay_paydateidx", "5000 5 1"},
    };
    for (const auto& r : rows) {
        db.execute(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) SELECT ?, ?, ? WHERE "
                                  "EXISTS (SELECT 1 FROM sqlite_master WHERE name = ?)"),
                   {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                    QString::fromLatin1(r[1])});
    }
    // The planner takes the statistics as they now stand.
    db.execute("ANALYZE sqlite_master");
    Recordset plan =
        db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql, statement.params);
    QStringList details;
    for (plan.moveFirst(); !plan.eof(); plan.moveNext())
        details << plan.value(u"detail").toString();
    const QString text = details.join(u'\n');
    for (const QString& index : indexes)
        QVERIFY2(text.contains(index), qPrintable(text));
    if (!never.isEmpty())
        QVERIFY2(!text.contains(never), qPrintable(text));
    // No walk of a whole document table.
    for (const QString& step : details)
        QVERIFY2(step != u"SCAN soinv" && step != u"SCAN poinv" && step != u"SCAN arpay",
                 qPrintable(text));
}

void TestAsOfAging::sumsInOnePassAsTheGroupedStatement_data() {
    QTest::addColumn<AgingCriteria>("criteria");
    AgingCriteria byName;
    byName.sort = 1;
    AgingCriteria invoices;
    invoices.documentKind = InvoiceOnly;
    AgingCriteria deposits;
    deposits.documentKind = DepositOnly;
    QTest::newRow("every customer") << AgingCriteria();
    QTest::newRow("by name") << byName;
    QTest::newRow("invoices only") << invoices;
    QTest::newRow("deposits only") << deposits;
    QTest::newRow("one customer") << only("REB");
    QTest::newRow("other spelling") << only("QCASE");
}

// On the company file the sums as of the day come from one pass over the later lines and the
// documents; they are those the server's grouped statement adds up, customer by customer in its
// order.
void TestAsOfAging::sumsInOnePassAsTheGroupedStatement() {
    QFETCH(AgingCriteria, criteria);
    report::ReportReader reader(m_db.db());
    AsOfRequest request{criteria, D, false};
    request.documentLines = false;
    const AgingModel sums = buildAsOf(reader, request);
    const Statement grouped =
        asOfSumsQuery(criteria, m_db.db().engine(), AgingRules(BucketSet::Five, D), false);
    Recordset rs = m_db.db().query(grouped.sql, grouped.params);
    const QList<AgingCustomer> expected = readPartySums(rs, 5);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(sums.customers.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(sums.customers.at(i).custno, expected.at(i).custno);
        QCOMPARE(sums.customers.at(i).sums.buckets, expected.at(i).sums.buckets);
        QCOMPARE(sums.customers.at(i).sums.balance, expected.at(i).sums.balance);
        QCOMPARE(sums.customers.at(i).sums.total, expected.at(i).sums.total);
    }
}

using EachParty = std::function<void(std::string_view, std::size_t)>;

void TestAsOfAging::numberTextAsDecoded_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ASCII") << QByteArray("C000123");
    QTest::newRow("ASCII with a space and signs") << QByteArray("AB-7 x/9");
    QTest::newRow("long ASCII") << QByteArray("CUSTOMER-0000000012345");
    QTest::newRow("beyond ASCII after sixteen") << QStringLiteral(u"CUSTOMER-00000000é").toUtf8();
    QTest::newRow("letters beyond ASCII") << QStringLiteral(u"Ärger-é1").toUtf8();
    QTest::newRow("beyond ASCII at the end") << QStringLiteral(u"C00012\u6f22").toUtf8();
}

// A number's text as its UTF-8 decodes, whether it is ASCII (widened as it stands) or not.
void TestAsOfAging::numberTextAsDecoded() {
    QFETCH(QByteArray, utf8);
    const QString text = numberText(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    QCOMPARE(text, QString::fromUtf8(utf8));
    QCOMPARE(text.size(), QString::fromUtf8(utf8).size());
}

void TestAsOfAging::customersAmongNumbers_data() {
    QTest::addColumn<AgingCriteria>("criteria");
    // 0: a number spelled otherwise and an unknown one; 1: every number; 3: every third one
    QTest::addColumn<int>("every");
    AgingCriteria byName;
    byName.sort = 1;
    for (const int every : {0, 1, 3}) {
        const char* const which = every == 1   ? "every number"
                                  : every == 3 ? "every third number"
                                               : "a few numbers";
        QTest::addRow("all customers, %s", which) << AgingCriteria() << every;
        QTest::addRow("by name, %s", which) << byName << every;
    }
}

// The customers of a pass among the numbers it met come in the order of the sort key, found as
// the engine compares numbers, whether they are sought one by one (a few) or the table is read
// whole (most of them).
void TestAsOfAging::customersAmongNumbers() {
    if (m_db.db().engine() != Connection::Engine::Sqlite)
        QSKIP("the passes run on the company file");
    QFETCH(AgingCriteria, criteria);
    QFETCH(int, every);
    const Statement all = selectedCustomers(criteria, Connection::Engine::Sqlite);
    QStringList numbers;
    Recordset rs = m_db.db().query(all.sql, all.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        numbers << rs.text(0);
    QVERIFY(numbers.size() >= 9);
    std::vector<std::string> met;
    QStringList expected;
    if (every) {
        for (qsizetype i = 0; i < numbers.size(); i += every) {
            // Spelled otherwise now and then: met as the engine compares numbers.
            met.push_back((i % 2 ? numbers.at(i).toLower() : numbers.at(i)).toStdString());
            expected << numbers.at(i);
        }
    } else {
        // Sought one by one: far fewer than the customers.
        const QString first = numbers.at(numbers.size() - 2);
        met = {first.toLower().toStdString(), "NO SUCH ONE"};
        expected << first;
    }
    report::ReportReader reader(m_db.db());
    const auto found = [&](const std::function<void(const EachParty&)>& run) {
        QStringList got;
        run([&](std::string_view uid, std::size_t i) {
            got << QString::fromUtf8(uid.data(), qsizetype(uid.size()));
            // The number it matched, as the engine compares numbers.
            QCOMPARE(QString::fromStdString(met.at(i)).compare(got.last(), Qt::CaseInsensitive), 0);
        });
        return got;
    };
    QCOMPARE(found([&](const EachParty& each) {
                 eachSelectedCustomerAmong(reader, criteria, met, each);
             }),
             expected);
    // Sought one by one and met on the walk down the table alike, whatever their count; the
    // walk again from the list the connection kept, which once kept is met in memory however
    // few the numbers are, without the table counted or sought.
    int pass = 0;
    for (const double seekCost : {0.0, 0.0, 1e9}) {
        const PartyChoice choice{
            QStringLiteral("customer"), all,
            [&](const QString& json) { return selectedCustomersAmong(criteria, json); },
            criteria.sort == 0, seekCost};
        const qsizetype before = reader.statements().size();
        QCOMPARE(found([&](const EachParty& each) { eachPartyAmong(reader, choice, met, each); }),
                 expected);
        if (pass++ == 0 || !all.params.isEmpty())
            continue;
        for (qsizetype k = before; k < reader.statements().size(); ++k)
            QCOMPARE(reader.statements().at(k).sql, all.sql);
    }
}

void TestAsOfAging::sumsAloneAsTheDocumentsGive_data() {
    QTest::addColumn<AgingCriteria>("criteria");
    QTest::addColumn<bool>("chargebacks");
    AgingCriteria byName;
    byName.sort = 1;
    AgingCriteria invoices;
    invoices.documentKind = InvoiceOnly;
    AgingCriteria deposits;
    deposits.documentKind = DepositOnly;
    QTest::newRow("every customer") << AgingCriteria() << false;
    QTest::newRow("every customer, charge-back list") << AgingCriteria() << true;
    QTest::newRow("by name, charge-back list") << byName << true;
    QTest::newRow("invoices only") << invoices << true;
    QTest::newRow("deposits only") << deposits << false;
    QTest::newRow("one customer") << only("REB") << false;
    QTest::newRow("other spelling") << only("QCASE") << false;
}

// The summaries read the sums alone; they are those the documents of the detail add up to, for
// the same customers in the same order.
void TestAsOfAging::sumsAloneAsTheDocumentsGive() {
    QFETCH(AgingCriteria, criteria);
    QFETCH(bool, chargebacks);
    report::ReportReader reader(m_db.db());
    AsOfRequest request{criteria, D, chargebacks};
    const AgingModel documents = buildAsOf(reader, request);
    request.documentLines = false;
    const AgingModel sums = buildAsOf(reader, request);
    QVERIFY(!documents.customers.isEmpty());
    QCOMPARE(sums.customers.size(), documents.customers.size());
    for (qsizetype i = 0; i < sums.customers.size(); ++i) {
        const AgingCustomer& a = sums.customers.at(i);
        const AgingCustomer& b = documents.customers.at(i);
        QCOMPARE(a.custno, b.custno);
        QVERIFY(a.documents.isEmpty());
        QCOMPARE(a.sums.buckets, b.sums.buckets);
        QCOMPARE(a.sums.balance, b.sums.balance);
        QCOMPARE(a.sums.total, b.sums.total);
    }
    QCOMPARE(sums.totals.buckets, documents.totals.buckets);
    QCOMPARE(sums.totals.balance, documents.totals.balance);
    QCOMPARE(sums.totals.total, documents.totals.total);
}

void TestAsOfAging::payablesLineCorrection_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<int>("lineDay");  // days after D
    QTest::addColumn<double>("change");
    QTest::newRow("payment after D: back") << 0 << 1 << 15.0;
    QTest::newRow("void of a payment by D: off") << 2 << 0 << -15.0;
    QTest::newRow("void of a later payment: nothing") << 2 << 1 << 0.0;
    QTest::newRow("other flag: back") << 3 << -5 << 15.0;
}

void TestAsOfAging::payablesLineCorrection() {
    QFETCH(int, payflag);
    QFETCH(int, lineDay);
    QFETCH(double, change);
    QCOMPARE(aging::payablesLineCorrection(payflag, D.addDays(lineDay), D, money(10), money(5)),
             money(change));
}

void TestAsOfAging::payablesRebuilt_data() {
    QTest::addColumn<QString>("invno");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("balance");  // -1: not listed
    QTest::newRow("dated D: listed") << "VD" << 70.0 << 70.0;
    QTest::newRow("dated D+1: left out") << "VLATE" << 90.0 << -1.0;
    QTest::newRow("paid on D: not added back") << "VON" << 100.0 << 40.0;
    QTest::newRow("paid on D+1: added back") << "VNEXT" << 100.0 << 100.0;
    QTest::newRow("paid off since: amount and freight") << "VOFF" << 120.0 << 120.0;
    QTest::newRow("void after D of a payment by D: lower") << "VVOID" << 100.0 << 70.0;
    QTest::newRow("void after D of a later payment: same") << "VVLATE" << 100.0 << 100.0;
    QTest::newRow("void line of another flag: added back") << "VVPLAIN" << 100.0 << 75.0;
    QTest::newRow("void entered on D: today's") << "VVOLD" << 100.0 << 100.0;
}

void TestAsOfAging::payablesRebuilt() {
    QFETCH(QString, invno);
    QFETCH(double, total);
    QFETCH(double, balance);
    const AgingModel m = payables();
    const AgingDocument* d = documentOf(m, "V1", invno);
    if (balance < 0) {
        QVERIFY(!d);
        return;
    }
    QVERIFY(d);
    QCOMPARE(d->total, money(total));
    QCOMPARE(d->balance, money(balance));
}

void TestAsOfAging::payablesVendorsByNumber() {
    const AgingModel m = payables();
    QStringList order;
    for (const AgingCustomer& c : m.customers)
        order << c.custno;
    // Without regard to case; a vendor the vendor table lacks only through its later lines.
    QCOMPARE(order, (QStringList{"a0", "V1", "W9"}));
    QCOMPARE(documentOf(m, "W9", "WOFF")->balance, money(80));
    QCOMPARE(documentOf(m, "V1", "VD")->reference(), QStringLiteral("REF-D"));
    QCOMPARE(documentOf(m, "V1", "VD")->bucket, 0);
}

void TestAsOfAging::payablesPartiesAndTheirDocuments_data() {
    // Each case on a company of its own: the vendor table's numbers; the documents, "invno
    // custno balance" (a total of 100, dated 20 days before D); the lines paid the day after
    // D, "custno invno amount"; and what the run lists, "custno invno balance" in its order.
    QTest::addColumn<QStringList>("vendors");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("paid off since: in number order among the open ones")
        << QStringList{"V2"} << QStringList{"B2 V2 10", "B1 V2 0", "B3 V2 25"}
        << QStringList{"V2 B1 40", "V2 B3 5"} << QStringList{"V2 B1 40", "V2 B2 10", "V2 B3 30"};
    QTest::newRow("open today of a vendor the table lacks: only with later lines")
        << QStringList{"V1"} << QStringList{"U1A U1 30", "U1B U1 15", "U2A U2 5", "V1A V1 10"}
        << QStringList{"U1 U1A 20"} << QStringList{"U1 U1A 50", "V1 V1A 10"};
    QTest::newRow("a vendor's number spelled in other letters: a party of each spelling")
        << QStringList{"V3"} << QStringList{"A1 v3 10", "A2 V3 20", "A3 v3 30"}
        << QStringList{"v3 A3 5"} << QStringList{"V3 A2 20", "v3 A1 10", "v3 A3 35"};
    QTest::newRow("a line naming its document in other letters")
        << QStringList{"V4"} << QStringList{"C1 V4 10", "c2 V4 0", "C3 V4 5"}
        << QStringList{"V4 c1 7", "V4 C2 8"} << QStringList{"V4 C1 17", "V4 c2 8", "V4 C3 5"};
    QTest::newRow("known from later lines alone, before and after the open ones")
        << QStringList{"M5"} << QStringList{"M5A M5 10", "A9X A9 0", "Z9X Z9 0"}
        << QStringList{"A9 A9X 3", "Z9 Z9X 4"} << QStringList{"A9 A9X 3", "M5 M5A 10", "Z9 Z9X 4"};
    QTest::newRow("numbers beyond ASCII: by their letters folded")
        << QStringList{"M5"} << QStringList{"M5A M5 10", "X1 Ä9 0", "X2 ä8 0", "X3 b7 0"}
        << QStringList{"Ä9 X1 3", "ä8 X2 4", "b7 X3 5"}
        << QStringList{"b7 X3 5", "M5 M5A 10", "ä8 X2 4", "Ä9 X1 3"};
    QTest::newRow("a vendor's number beyond ASCII: found in the vendor table")
        << QStringList{"Ö1", "P1"} << QStringList{"Ö1A Ö1 10", "Ü2A Ü2 5", "P1A P1 20"}
        << QStringList{} << QStringList{"P1 P1A 20", "Ö1 Ö1A 10"};
}

void TestAsOfAging::payablesPartiesAndTheirDocuments() {
    QFETCH(QStringList, vendors);
    QFETCH(QStringList, documents);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, listed);
    TestDatabase company;
    Connection& db = company.db();
    for (const QString& uid : vendors)
        db.execute("INSERT INTO vendor (uid, uname) VALUES (?, ?)", {uid, uid});
    for (const QString& d : documents) {
        const QStringList f = d.split(u' ');
        db.execute(
            "INSERT INTO poinv (invno, custno, type, invdate, duedate, total, balance) VALUES "
            "(?, ?, 'INV', ?, ?, ?, ?)",
            {f[0], f[1], D.addDays(-20), D.addDays(-20), QVariant::fromValue(money(100)),
             QVariant::fromValue(money(f[2].toDouble()))});
    }
    int seq = 0;
    for (const QString& l : lines) {
        const QStringList f = l.split(u' ');
        db.execute(
            "INSERT INTO appay (transnum, transnumseq, type, custno, invno, invdate, paydate, "
            "amount, freight, payflag) VALUES ('VP', ?, 'PAY', ?, ?, ?, ?, ?, 0, 0)",
            {QString::number(++seq), f[0], f[1], D.addDays(-20), D.addDays(1),
             QVariant::fromValue(money(f[2].toDouble()))});
    }
    report::ReportReader reader(db);
    AsOfRequest r;
    r.asOf = D;
    r.ledger = Ledger::Payables;
    const AgingModel m = buildAsOf(reader, r);
    QStringList got;
    for (const AgingCustomer& c : m.customers) {
        // A party without a document would show as its number alone.
        if (c.documents.begin() == c.documents.end())
            got << c.custno;
        for (const AgingDocument& d : c.documents)
            got << QStringLiteral("%1 %2 %3").arg(c.custno, d.invno()).arg(d.balance.toDouble());
    }
    reader.end();
    QCOMPARE(got, listed);
    compareSumsAlone(db);
}

// Each kind of later line and void, the dates of the columns' bounds, a document without a due
// date or with one written otherwise, vendors of other letters and one the vendor table lacks:
// the summary's sums are those its documents give.
void TestAsOfAging::payablesSumsAloneAsTheDocumentsGive() {
    compareSumsAlone(m_db.db());
}

QTEST_GUILESS_MAIN(TestAsOfAging)
#include "tst_asofaging.moc"
