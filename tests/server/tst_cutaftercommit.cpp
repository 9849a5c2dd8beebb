// Saves of every kind whose commit goes out to the server and whose connection then breaks
// before the answer comes back (the cable cut right as COMMIT went out, the server's end told or
// not, on a plain connection and on an encrypted one): the posting asks the server about its own
// save on a new connection before it answers, so each is stored once and told saved, or not
// stored and told that the server could not be reached, and the next save on the same
// workstation works. The proxy breaks the connection as the commit leaves, however loaded the
// machine is.
#include <QTest>
#include <functional>
#include <map>

#include "CashFixture.h"
#include "DocumentPostings.h"
#include "OrderRecords.h"
#include "PurchaseFixture.h"
#include "ServerFixture.h"
#include "base/OdbcConnection.h"
#include "server/Posting.h"
#include "tests/support/PausableProxy.h"

namespace {

// One kind of save: what it needs on file, the save (its answer), and how many of what it
// stores there are.
struct SaveCase {
    std::function<void(Connection&)> prepare;
    std::function<QString(clsServer&)> save;
    QString counted;  // SELECT COUNT(*) AS n ...
};

std::map<QString, SaveCase> saveCases() {
    std::map<QString, SaveCase> cases;
    cases["sales order"] = {
        {},
        [](clsServer& s) {
            QString number = Posting::kAutoNo;
            return s.Update_SalesOrder(number, 1, records::header(), records::lines({{"A", 1}}), 0);
        },
        "SELECT COUNT(*) AS n FROM so"};
    cases["purchase order"] = {{},
                               [](clsServer& s) {
                                   QString number = Posting::kAutoNo;
                                   return s.Update_PurchaseOrder(number, 1, purchase::header({}),
                                                                 purchase::lines({{"A", 10, 0, 0}}),
                                                                 0);
                               },
                               "SELECT COUNT(*) AS n FROM po"};
    cases["sales invoice"] = {
        {},
        [](clsServer& s) { return postings::salesInvoice(s, Posting::kAutoNo, 1, 100); },
        "SELECT COUNT(*) AS n FROM soinv WHERE type = 'INV'"};
    cases["receipt"] = {{},
                        [](clsServer& s) { return postings::receipt(s, Posting::kAutoNo, 1, 50); },
                        "SELECT COUNT(*) AS n FROM poinv"};
    cases["credit memo"] = {
        {},
        [](clsServer& s) { return postings::creditMemo(s, Posting::kAutoNo, 1, 20); },
        "SELECT COUNT(*) AS n FROM soinv WHERE type <> 'INV'"};
    cases["customer payment"] = {[](Connection& db) { cash::insertInvoice(db, "I1", 100); },
                                 [](clsServer& s) {
                                     return postings::pay(s, {{"I1", 10}});
                                 },
                                 "SELECT COUNT(*) AS n FROM arpayheader WHERE type = 'PAY'"};
    cases["vendor check"] = {[](Connection& db) { cash::insertPurchaseInvoice(db, "R1", 100); },
                             [](clsServer& s) {
                                 return postings::check(s, {{"R1", 10}});
                             },
                             "SELECT COUNT(*) AS n FROM apcheck"};
    cases["customer deposit"] = {{},
                                 [](clsServer& s) {
                                     cash::Header h;
                                     h.type = QStringLiteral("PRE");
                                     h.amount = 25;
                                     QString number = Posting::kAutoNo;
                                     return s.Update_PrePayment(
                                         number, 1,
                                         cash::header(CashPosting::HeaderLayout::Deposit, h));
                                 },
                                 "SELECT COUNT(*) AS n FROM arpayheader WHERE type = 'PRE'"};
    return cases;
}

}  // namespace

class TestCutAfterCommit : public QObject, private ServerFixture {
    Q_OBJECT

    int count(const QString& counted) { return rows(counted).toInt(u"n"); }

private slots:
    void initTestCase() {
        if (!TestDatabase::onServer())
            QSKIP("a test of the connection to a database server");
    }
    void init() {
        openDatabase();
        for (const char* source :
             {"no_salesorder", "no_purchaseorder", "no_salesinvoice1", "no_purchaseinvoice",
              "no_salescm", "no_payment", "no_appayment", "no_prepayment"})
            stored::setNumbering(db(), QLatin1String(source), QStringLiteral("N"), 5, 1);
        purchase::insertItem(db(), QStringLiteral("A"), {100, 0, 0, 5, 5});
        startServer();
    }
    void cleanup() { closeAll(); }

    void eachSaveStoredOnceAsTold_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<PausableProxy::Break>("broken");
        QTest::addColumn<bool>("encrypted");
        const std::pair<const char*, PausableProxy::Break> breaks[] = {
            {"both ends", PausableProxy::Break::BothEnds},
            {"client end", PausableProxy::Break::ClientEnd}};
        for (const auto& [name, c] : saveCases())
            for (const auto& [where, broken] : breaks)
                for (const bool encrypted : {false, true})
                    QTest::newRow(qPrintable(name + QStringLiteral(", ") + where +
                                             (encrypted ? ", encrypted" : "")))
                        << name << broken << encrypted;
    }
    void eachSaveStoredOnceAsTold() {
        QFETCH(QString, save);
        QFETCH(PausableProxy::Break, broken);
        QFETCH(bool, encrypted);
        if (encrypted && rows(QStringLiteral("SELECT current_setting('ssl') AS s")).text(u"s") !=
                             QLatin1String("on"))
            QSKIP("the test server offers no encrypted connections");
        const SaveCase c = saveCases().at(save);
        if (c.prepare)
            c.prepare(db());
        PausableProxy cable(PausableProxy::portOf(m_tdb->dataSource()));
        m_server->setDataSource(cable.through(m_tdb->dataSource()) +
                                (encrypted ? QStringLiteral(";SSLmode=require") : QString()));
        // Open before the save, so that the commit the proxy breaks is the save's own.
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        const int before = count(c.counted);

        OdbcConnection::beforeNextCommitForTesting(
            [&cable, broken] { cable.breakAfterNextSend(broken); });
        const QString answer = c.save(*m_server);
        QCOMPARE(cable.breaksDone(), 1);
        // The server answers the question: no save is left unsettled.
        QVERIFY2(!answer.contains(u"may have been saved"), qPrintable(answer));
        if (answer.isEmpty()) {
            QCOMPARE(count(c.counted), before + 1);
        } else {
            QVERIFY2(answer.startsWith(Posting::kServerUnreachable), qPrintable(answer));
            QCOMPARE(count(c.counted), before);
        }
        // The next save goes through on a new connection, once.
        const int after = count(c.counted);
        QCOMPARE(c.save(*m_server), QString());
        QCOMPARE(count(c.counted), after + 1);
    }
};

QTEST_GUILESS_MAIN(TestCutAfterCommit)
#include "tst_cutaftercommit.moc"
