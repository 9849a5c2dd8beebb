// Measures the reconciliation save: one reconciliation that lists 20,000 transactions (deposit
// rows, vendor checks, transfer lines and bounced checks) with a service charge and other
// income, through Update_Bankrec, beside the same statements run through the SQLite C API in
// the same run (number draw, reconciliation row, journal entry and lines, one mark per listed
// transaction, the lock release, one transaction). Run by hand: build/bench/bankbench [count]

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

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
    Recordset h = Recordset::inMemory({{QStringLiteral("transnum"), FieldType::Text, 10},
                                       {QStringLiteral("accountno"), FieldType::Text, 10},
                                       {QStringLiteral("Description"), FieldType::Text, 35},
                                       {QStringLiteral("statementdate"), FieldType::Date, 0},
                                       {QStringLiteral("endbal"), FieldType::Double, 0},
                                       {QStringLiteral("reference"), FieldType::Text, 100},
                                       {QStringLiteral("ServiceCharge"), FieldType::Double, 0},
                                       {QStringLiteral("OtherCharge"), FieldType::Double, 0},
                                       {QStringLiteral("OtherIncome"), FieldType::Double, 0},
                                       {QStringLiteral("inputdate"), FieldType::Date, 0},
                                       {QStringLiteral("inputtime"), FieldType::Time, 0},
                                       {QStringLiteral("userid"), FieldType::Text, 10}});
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
    Recordset r = Recordset::inMemory({{QStringLiteral("drcr"), FieldType::Text, 2},
                                       {QStringLiteral("cleared"), FieldType::Integer, 0},
                                       {QStringLiteral("Type"), FieldType::Text, 10},
                                       {QStringLiteral("transnum"), FieldType::Text, 15}});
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
double rawReconciliation(RawSqlite& raw, int n) {
    RawDraw numbers(raw, "SELECT nnextno FROM no_setup WHERE sourcename = ?");
    sqlite3_stmt* rec = raw.prepare(
        "INSERT INTO bankrec (transnum, accountno, description, endbal, statementdate, "
        "reference, inputdate, inputtime, userid) VALUES (?, 'BK1', 'First Bank', 1000, "
        "'2025-06-30', 'June', '2025-07-01', '09:00:00', 'ANN')");
    sqlite3_stmt* entry = raw.prepare(
        "INSERT INTO gljournal (entryno, postingdate, postingamount, postingcomment, type, "
        "inputdate, inputtime, userid) VALUES (?, '2025-06-30', 9.5, 'Bank Reconcile Journal', "
        "'BANKREC', '2025-07-01', '09:00:00', 'ANN')");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO gljournaldetail (autonum, entryno, glacct, description, debit, credit, "
        "postingcomment, postingdate, type, bposted) VALUES (?, ?, ?, ?, ?, ?, 'Bank Reconcile "
        "Journal', '2025-06-30', 'BANKREC', 1)");
    sqlite3_stmt* mark[4];
    for (int k = 0; k < 4; ++k)
        mark[k] = raw.prepare(std::string("UPDATE ") + kKinds[k].table +
                              " SET bposted = ?, btransnum = ? WHERE " + kKinds[k].key + " = ?");
    sqlite3_stmt* lockFind =
        raw.prepare("SELECT * FROM locktable WHERE tablename = 'bankrec' AND uidvalue = 'ALL'");

    QElapsedTimer t;
    t.start();
    raw.exec("BEGIN IMMEDIATE");
    const std::string number = "RAW" + std::to_string(numbers.draw("no_bankrec").counter);
    bindText(rec, 1, number);
    raw.step(rec);
    bindText(entry, 1, number);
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
        bindText(line, 1, number + "000" + std::to_string(i + 1));
        bindText(line, 2, number);
        bindText(line, 3, lines[i].acct);
        bindText(line, 4, lines[i].text);
        sqlite3_bind_double(line, 5, lines[i].debit);
        sqlite3_bind_double(line, 6, lines[i].credit);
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
    raw.run(lockFind);
    raw.exec("COMMIT");
    return seconds(t);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argument(argc, argv, 1, 20000);
    ScratchCompany company;
    RawSqlite raw(company.path());
    raw.exec("UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename = 'no_bankrec'");
    raw.exec("INSERT INTO glacct (uid, uname, accttype) VALUES ('BK1', 'First Bank', 'Bank')");
    insertSources(raw, n);

    // The form's record sets are built before the clock starts: only the save is measured.
    const Recordset rsHeader = header();
    const Recordset rsDetail = listed(n);

    clsServer server;
    connectServer(server, company.path());
    Samples ours, rawTimes;
    // Each side saves three reconciliations over the same transactions; the best run counts.
    for (int round = 0; round < 3; ++round) {
        const auto one = timePostings(1, "reconciliation failed", [&](int) {
            QString number = QStringLiteral("Auto No.");
            return server.Update_Bankrec(number, rsHeader, rsDetail);
        });
        if (!one)
            return 1;
        ours.add(*one);
        rawTimes.add(rawReconciliation(raw, n));
    }
    printComparison(format("reconciliation of %d transactions:", n),
                    format("%8.1f ms", ours.best() * 1e3),
                    format("%8.1f ms", rawTimes.best() * 1e3), ours.best() / rawTimes.best());
    return 0;
}
