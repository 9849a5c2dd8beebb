// Measures the reconciliation save: one reconciliation that lists 20,000 transactions (deposit
// rows, vendor checks, transfer lines and bounced checks) with a service charge and other
// income, through Update_Bankrec, beside the same statements run through the SQLite C API in
// the same run (number draw, reconciliation row, journal entry and lines, one mark per listed
// transaction, the lock release, one transaction). Run by hand: build/bench/bankbench [--memory]
// [count]
// The C API binds every value it writes, as the library does, with the same types.
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "server/forms/BankForms.h"

namespace {

using namespace bench;

struct Kind {
    const char* drcr;
    const char* type;
    const char* table;
    const char* key;
};

// The four kinds of listed transaction, in turn.
constexpr Kind kKinds[] = {
    {"dr", "DEPOSIT", "bankdeposit", "transnumseq"},
    {"cr", "PAY", "apcheck", "transnum"},
    {"dr", "TRANSFER", "gljournaldetail", "autonum"},
    {"dr", "BOUNCE", "arpayheader", "transnum"},
};

std::string sourceKey(int i) {
    return "S" + std::to_string(i);
}

void insertSources(RawSqlite& raw, int n) {
    raw.exec("BEGIN");
    sqlite3_stmt* dep = raw.prepare(
        "INSERT INTO bankdeposit (transnum, transnumseq, bankid, amount) VALUES ('D', ?, 'BK1', "
        "10)");
    sqlite3_stmt* chk = raw.prepare(
        "INSERT INTO apcheck (transnum, type, bankid, amount) VALUES (?, 'PAY', 'BK1', 10)");
    sqlite3_stmt* gl = raw.prepare(
        "INSERT INTO gljournaldetail (autonum, entryno, glacct, debit) VALUES (?, 'T', 'BK1', "
        "10)");
    sqlite3_stmt* nsf = raw.prepare(
        "INSERT INTO arpayheader (transnum, type, glacct, amount) VALUES (?, 'NSF', 'BK1', 10)");
    sqlite3_stmt* by[] = {dep, chk, gl, nsf};
    for (int i = 0; i < n; ++i) {
        bindText(by[i % 4], 1, sourceKey(i));
        raw.step(by[i % 4]);
    }
    raw.exec("COMMIT");
}

Recordset header() {
    Recordset h = Recordset::inMemory(forms::reconciliationHeaderFields());
    h.addNew();
    h.setValue(u"accountno", QStringLiteral("BK1"));
    h.setValue(u"Description", QStringLiteral("First Bank"));
    h.setValue(u"statementdate", QDate(2025, 6, 30));
    h.setValue(u"endbal", 1000.0);
    h.setValue(u"reference", QStringLiteral("June"));
    h.setValue(u"ServiceCharge", 12.5);
    h.setValue(u"OtherCharge", 0.0);
    h.setValue(u"OtherIncome", 3.0);
    h.setValue(u"inputdate", QDate(2025, 7, 1));
    h.setValue(u"inputtime", QTime(9, 0));
    h.setValue(u"userid", QStringLiteral("ANN"));
    h.update();
    return h;
}

Recordset listed(int n) {
    Recordset r = Recordset::inMemory(forms::reconciliationLineFields());
    for (int i = 0; i < n; ++i) {
        const Kind& k = kKinds[i % 4];
        r.addNew();
        r.setValue(u"drcr", QString::fromLatin1(k.drcr));
        r.setValue(u"cleared", i % 3 == 0 ? 0 : 1);
        r.setValue(u"Type", QString::fromLatin1(k.type));
        r.setValue(u"transnum", QString::fromStdString(sourceKey(i)));
        r.update();
    }
    return r;
}

// The same statements as the library, bound the same way.
class RawReconciliation {
public:
    explicit RawReconciliation(RawSqlite& r) : raw(r), numbers(r) {
        rec = raw.prepare(
            "INSERT INTO bankrec (transnum, accountno, description, endbal, statementdate, "
            "reference, inputdate, inputtime, userid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        entry = raw.prepare(
            "INSERT INTO gljournal (entryno, postingdate, postingamount, postingcomment, type, "
            "inputdate, inputtime, userid) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        line = raw.prepare(
            "INSERT INTO gljournaldetail (autonum, entryno, glacct, description, debit, credit, "
            "postingcomment, postingdate, type, bposted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int k = 0; k < 4; ++k)
            mark[k] =
                raw.prepare(std::string("UPDATE ") + kKinds[k].table +
                            " SET bposted = ?, btransnum = ? WHERE " + kKinds[k].key + " = ?");
        lockFind = raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");
    }

    // One save over the n listed transactions; answers its number.
    std::string run(int n) {
        raw.exec("BEGIN IMMEDIATE");
        const RawDraw::Drawn drawn = numbers.draw("no_bankrec");
        const std::string number = keyOf(drawn.prefix, int(drawn.counter), 6);
        bindAll(rec, number, "BK1", "First Bank", 1000.0, "2025-06-30", "June", "2025-07-01",
                "09:00:00", "ANN");
        raw.step(rec);
        bindAll(entry, number, "2025-06-30", 9.5, "Bank Reconcile Journal", "BANKREC", "2025-07-01",
                "09:00:00", "ANN");
        raw.step(entry);
        const struct {
            const char* acct;
            const char* text;
            double debit, credit;
        } lines[] = {{"BK1", "Bank (Service/Other) Charge", 0, 12.5},
                     {"SERVICECHR", "Bank Service Charge", 12.5, 0},
                     {"BK1", "Bank Other Income", 3, 0},
                     {"OTHERINC", "Bank Other Income", 0, 3}};
        for (int i = 0; i < 4; ++i) {
            bindAll(line, number + "000" + std::to_string(i + 1), number, lines[i].acct,
                    lines[i].text, lines[i].debit, lines[i].credit, "Bank Reconcile Journal",
                    "2025-06-30", "BANKREC", 1);
            raw.step(line);
        }
        for (int i = 0; i < n; ++i) {
            sqlite3_stmt* s = mark[i % 4];
            sqlite3_bind_int(s, 1, i % 3 == 0 ? 0 : 1);
            bindText(s, 2, number);
            bindText(s, 3, sourceKey(i));
            raw.step(s);
            if (sqlite3_changes(raw.db) != 1) {
                std::fprintf(stderr, "raw mark missed %s\n", sourceKey(i).c_str());
                std::exit(1);
            }
        }
        bindAll(lockFind, "bankrec", "ALL");
        raw.run(lockFind);
        raw.exec("COMMIT");
        return number;
    }

private:
    RawSqlite& raw;
    RawDraw numbers;
    sqlite3_stmt* rec = nullptr;
    sqlite3_stmt* entry = nullptr;
    sqlite3_stmt* line = nullptr;
    sqlite3_stmt* mark[4] = {};
    sqlite3_stmt* lockFind = nullptr;
};

// How many of the listed transactions carry the reconciliation's number.
long long marked(RawSqlite& raw, const std::string& number) {
    long long sum = 0;
    for (const Kind& k : kKinds)
        sum += raw.count(std::string("SELECT COUNT(*) FROM ") + k.table + " WHERE btransnum = '" +
                         number + "'");
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 20000);
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    raw.exec("UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename = 'no_bankrec'");
    raw.exec("INSERT INTO glacct (uid, uname, accttype) VALUES ('BK1', 'First Bank', 'Bank')");
    insertSources(raw, n);
    SharedSource numbers(raw, "no_bankrec");

    // The form's record sets are built before the clock starts: only the save is measured.
    const Recordset rsHeader = header();
    const Recordset rsDetail = listed(n);

    clsServer server;
    connectServer(server, company.path());
    RawReconciliation rawSave(raw);
    // Each side saves a reconciliation over the same transactions in turn, kBlocks times; after
    // each save every listed transaction must carry its number.
    int fullyMarked[2] = {0, 0};
    const auto turns = takeRounds(kBlocks, numbers, [&](Side side, int) -> std::optional<double> {
        std::string number;
        std::optional<double> t;
        if (side == Side::Library) {
            QString saved = QStringLiteral("Auto No.");
            t = timePostings(1, "reconciliation failed",
                             [&](int) { return server.Update_Bankrec(saved, rsHeader, rsDetail); });
            number = saved.toStdString();
        } else {
            t = timed([&] { number = rawSave.run(n); });
        }
        if (t && marked(raw, number) == n)
            ++fullyMarked[side == Side::Library ? 0 : 1];
        return t;
    });
    if (!turns)
        return 1;

    Report report;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const int saves = kBlocks;
        report.equal(who + ": reconciliation numbers drawn", numbers.drawn(side), saves);
        report.equal(
            who + ": reconciliations in its number blocks",
            raw.count("SELECT COUNT(*) FROM bankrec WHERE " + numbers.inRange(side, "transnum", 3)),
            saves);
        report.equal(who + ": journal lines of its reconciliations",
                     raw.count("SELECT COUNT(*) FROM gljournaldetail WHERE type = 'BANKREC' AND " +
                               numbers.inRange(side, "entryno", 3)),
                     4LL * saves);
        report.equal(who + ": saves after which every listed transaction carried its number",
                     fullyMarked[side == Side::Library ? 0 : 1], saves);
    }
    report.perOne(format("reconciliation of %d transactions (mean of %d saves):", n, kBlocks),
                  kBlocks, *turns, "%8.1f ms", 1e3);
    report.within(1.25);
    return report.finish();
}
