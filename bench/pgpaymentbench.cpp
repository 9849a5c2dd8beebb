// Measures customer payments on the PostgreSQL server database: payments of ten lines
// against open invoices through Update_Payment (Qt Sql's ODBC driver), beside the statements
// the posting sends run through PostgreSQL's own client library (libpq) as prepared
// statements, in alternating blocks on one database. Run by hand against the test server
// (scripts/test-server start), on one line:
//   ODBCINI=$(scripts/test-server odbcini) build/bench/pgpaymentbench
//       "$(scripts/test-server odbc)" "$(scripts/test-server libpq)" [count]

#include <libpq-fe.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "CashBench.h"
#include "CompanyBench.h"

namespace {

using namespace bench;

constexpr int kLines = 10;
constexpr int kInvoices = 1000;
constexpr int kTurnsEachSide = 10;  // blocks per side, the sides taking turns
constexpr double kOpen = 1e9;

// One libpq connection; failures throw with the server's message.
class Pq {
public:
    explicit Pq(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(std::string("libpq: ") + PQerrorMessage(conn_));
        // The server's notices ("does not exist, skipping") are not the benchmark's output.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~Pq() { PQfinish(conn_); }
    Pq(const Pq&) = delete;
    Pq& operator=(const Pq&) = delete;

    void exec(const std::string& sql) { check(PQexec(conn_, sql.c_str()), sql); }
    // The first column of the first row of a query as text.
    std::string value(const std::string& sql) {
        PGresult* r = check(PQexec(conn_, sql.c_str()), sql, false);
        std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return v;
    }
    // A statement prepared once under a name of its own.
    std::string prepare(const std::string& sql) {
        const std::string name = "s" + std::to_string(++statements_);
        check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), sql);
        return name;
    }
    // Runs a prepared statement with text parameters; the result, which the caller clears.
    PGresult* run(const std::string& name, const std::vector<std::string>& params) {
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const std::string& p : params)
            values.push_back(p.c_str());
        return check(PQexecPrepared(conn_, name.c_str(), int(values.size()), values.data(), nullptr,
                                    nullptr, 0),
                     name, false);
    }
    void runOnly(const std::string& name, const std::vector<std::string>& params) {
        PQclear(run(name, params));
    }
    // The same with values given as they go to libpq, nullptr for NULL.
    void runValues(const std::string& name, const std::vector<const char*>& values) {
        check(PQexecPrepared(conn_, name.c_str(), int(values.size()), values.data(), nullptr,
                             nullptr, 0),
              name);
    }

private:
    PGresult* check(PGresult* r, const std::string& what, bool clear = true) {
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error("libpq: " + message + " (" + what + ")");
        }
        if (clear) {
            PQclear(r);
            return nullptr;
        }
        return r;
    }

    PGconn* conn_;
    int statements_ = 0;
};

// The same statements as the posting, in the same order, through libpq: the arpayheader
// field list read before the transaction, the closing rule, the number draw, the header, the
// arpay field list, and per line the invoice's balance read for update, written, and the line.
class RawPayment {
public:
    explicit RawPayment(Pq& pq)
        : pq_(pq),
          headerFields_(pq.prepare("SELECT * FROM arpayheader WHERE 1=2")),
          closing_(pq.prepare("SELECT closeddate, daystoclose, stockupdated FROM glinfo LIMIT 1")),
          source_(pq.prepare("SELECT * FROM no_setup WHERE sourcename = $1 FOR UPDATE")),
          draw_(pq.prepare("UPDATE no_setup SET nnextno = $1 WHERE sourcename = $2 AND nnextno "
                           "IS NOT DISTINCT FROM $3")),
          header_(pq.prepare(
              "INSERT INTO arpayheader (transnum, type, custno, custname, paymentdate, amount, "
              "paytype, paysubtype, cardno, cardholder, expdate, memo, inputdate, inputtime, "
              "userid) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15)")),
          lineFields_(pq.prepare("SELECT * FROM arpay WHERE 1=2")),
          invoice_(pq.prepare("SELECT balance FROM soinv WHERE invno = $1 FOR UPDATE")),
          settle_(pq.prepare("UPDATE soinv SET balance = $1, payflag = $2 WHERE invno = $3")),
          line_(pq.prepare(
              "INSERT INTO arpay (transnum, transnumseq, type, custno, invno, invdate, duedate, "
              "dcdate, paydate, terms, amount, dc, dcpercent, balance, payflag, paytype, "
              "paysubtype, cardno) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, "
              "$13, $14, $15, $16, $17, $18)")) {}

    // Payment p of kLines lines of 1.00, paying invoices "B<(p * kLines + l) % kInvoices>".
    void post(int p) {
        pq_.runOnly(headerFields_, {});
        pq_.exec("BEGIN");
        pq_.runOnly(closing_, {});
        PGresult* source = pq_.run(source_, {"no_payment"});
        const std::string stored = PQgetvalue(source, 0, PQfnumber(source, "nnextno"));
        PQclear(source);
        const std::string number = stored;
        pq_.runOnly(draw_, {std::to_string(std::stoll(stored) + 1), "no_payment", stored});
        runWithNulls(header_, {number,
                               "PAY",
                               "C1",
                               "Bench customer",
                               "2025-06-10",
                               "10.0000",
                               "CHECK",
                               {},
                               "1001",
                               {},
                               {},
                               {},
                               "2025-06-10",
                               "09:00:00",
                               "BENCH"});
        pq_.runOnly(lineFields_, {});
        for (int l = 0; l < kLines; ++l) {
            const std::string inv = invoiceNo('B', (p * kLines + l) % kInvoices);
            PGresult* open = pq_.run(invoice_, {inv});
            const double balance = std::stod(PQgetvalue(open, 0, 0)) - 1.0;
            PQclear(open);
            pq_.runOnly(settle_, {format("%.4f", balance), balance == 0 ? "3" : "0", inv});
            runWithNulls(line_, {number,
                                 keyOf(number, l + 1, 5),
                                 "PAY",
                                 "C1",
                                 inv,
                                 "2025-06-01",
                                 "2025-07-01",
                                 "2025-06-11",
                                 "2025-06-10",
                                 "NET30",
                                 "1.0000",
                                 "0.0000",
                                 "0",
                                 "1.0000",
                                 "0",
                                 "CHECK",
                                 {},
                                 "1001"});
        }
        pq_.exec("COMMIT");
    }

private:
    // Parameters where an empty optional is a NULL.
    void runWithNulls(const std::string& name, const std::vector<std::optional<std::string>>& ps) {
        std::vector<const char*> values;
        for (const auto& p : ps)
            values.push_back(p ? p->c_str() : nullptr);
        pq_.runValues(name, values);
    }

    Pq& pq_;
    std::string headerFields_, closing_, source_, draw_, header_, lineFields_, invoice_, settle_,
        line_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: pgpaymentbench <odbc text> <libpq conninfo> [count]\n");
        return 2;
    }
    const std::string odbc = argv[1];
    const std::string conninfo = argv[2];
    const int perBlock = std::max(1, argument(argc, argv, 3, 1000) / kTurnsEachSide);
    const int n = perBlock * kTurnsEachSide;  // per side, the warm-up payment not counted
    const std::string database =
        "ledger_pgbench_" + std::to_string(QCoreApplication::applicationPid());
    Report report;
    try {
        Pq admin(conninfo + " dbname=postgres");
        admin.exec("DROP DATABASE IF EXISTS " + database);
        admin.exec("CREATE DATABASE " + database + " TEMPLATE ledger_template");
        // Dropped however the run ends, after every connection to it has closed.
        struct Dropped {
            Pq& admin;
            const std::string& name;
            ~Dropped() {
                try {
                    admin.exec("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                }
            }
        } dropped{admin, database};
        {
            Pq pq(conninfo + " dbname=" + database);
            pq.exec(
                "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' WHERE "
                "sourcename = 'no_payment'");
            for (char prefix : {'A', 'B'})
                pq.exec(
                    format("INSERT INTO soinv (invno, type, custno, invdate, amount, total, "
                           "balance, payflag) SELECT '%c' || g, 'INV', 'C1', '2025-06-01', "
                           "%.0f, %.0f, %.0f, 0 FROM generate_series(0, %d) g",
                           prefix, kOpen, kOpen, kOpen, kInvoices - 1));
            // Analysed as the server leaves such a load by itself (its autovacuum analyses a
            // table a tenth changed within a minute or so), so that the turns do not depend on
            // whether it has yet; nothing of the program's own does it.
            pq.exec("ANALYZE");

            clsServer server;
            connectServer(server, QString::fromStdString(odbc + ";Database=" + database));
            RawPayment raw(pq);
            // Each payment's record sets are made just before it is posted, outside the time:
            // only the posting is measured.
            const auto make = [](int i) { return customerPayment(i, kLines, kInvoices); };
            const auto ours = [&](int, const PaymentForm& made) {
                QString number = QStringLiteral("Auto No.");
                return server.Update_Payment(number, 1, made.header, made.lines, 0);
            };
            // One payment each first, so that neither side's first statements are measured.
            if (!timeMadePostings(0, 1, "posting failed", make, ours))
                return 1;
            raw.post(0);

            // Payments 1 to n on each side, in blocks of perBlock.
            const auto turns = takeMadePostingTurns(
                n, "posting failed", [&](int i) { return make(1 + i); }, ours,
                [&](int begin, int end) {
                    return timedEach(begin, end, [&](int i) { raw.post(1 + i); });
                },
                kTurnsEachSide);
            if (!turns)
                return 1;

            // Both sides draw from the one number source and pay invoices of their own.
            const int each = n + 1;
            const auto same = [&](const std::string& what, const std::string& got,
                                  const std::string& want) {
                report.check(what, got == want, got == want ? "" : got + ", expected " + want);
            };
            same("payments posted", pq.value("SELECT COUNT(*) FROM arpayheader"),
                 std::to_string(2 * each));
            same("next payment number",
                 pq.value("SELECT nnextno FROM no_setup WHERE sourcename = 'no_payment'"),
                 std::to_string(2 * each + 1));
            for (Side side : {Side::Library, Side::Raw}) {
                const std::string who = side == Side::Library ? "library" : "libpq";
                const char prefix = side == Side::Library ? 'A' : 'B';
                same(who + ": applied lines",
                     pq.value(format("SELECT COUNT(*) FROM arpay WHERE invno LIKE '%c%%'", prefix)),
                     std::to_string(each * kLines));
                same(who + format(": payments with %d lines", kLines),
                     pq.value(format("SELECT COUNT(*) FROM (SELECT transnum FROM arpay WHERE invno "
                                     "LIKE '%c%%' GROUP BY transnum HAVING COUNT(*) = %d) t",
                                     prefix, kLines)),
                     std::to_string(each));
                same(who + ": open balance of its invoices",
                     pq.value(
                         format("SELECT SUM(balance) FROM soinv WHERE invno LIKE '%c%%'", prefix)),
                     format("%.4f", kInvoices * kOpen - each * kLines));
            }
            report.perOne(format("%d payments of %d lines each side, in %d blocks each, the "
                                 "invoices analysed as autovacuum leaves them:",
                                 n, kLines, kTurnsEachSide),
                          n, *turns, "%8.3f ms a payment", 1e3, "posting library (ODBC)", "libpq");
            report.within(3.0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return report.finish();
}
