// Measures the open-item postings: receivables invoices of five account lines through
// Update_ArInvoice and voids of a tenth of them through Update_ArInvoiceVoid, beside the same
// statements run through the SQLite C API in the same run (closing rule, number draw, header,
// lines; for the void the kind check, applied payments, archive row, deletes and lock release;
// one transaction per document). Run by hand: build/bench/openitembench [count]

#include <QCoreApplication>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "tests/server/OpenItemRecords.h"

namespace {

constexpr int kLines = 5;

using namespace bench;

// The header columns the posting writes, in one statement.
const char* const kHeaderInsert =
    "INSERT INTO soinv (custno, badressname, baddress1, baddress2, bcity, bstate, bzip, "
    "bcountry, sadressname, saddress1, saddress2, scity, sstate, szip, scountry, sono, invdate, "
    "freight, tax, amount, dc, dcamtentered, total, inputdate, inputtime, userid, memo, terms, "
    "salesman, shipvia, ordtype, ordstatus, custpo, taxrate, fob, remark, tdcpercent, "
    "housefactor, commission, ordtyperef, ordstatusref, seasoncode, deptcode, commrate1, "
    "commrate2, commrate3, salesman2, salesman3, orddate, duedate, dcdate, balance, payflag, "
    "type, arinvflag, invno) VALUES ('C1', 'Harbor Supply', '1 Pier Rd', NULL, 'Portland', NULL, "
    "NULL, NULL, ' None', NULL, NULL, NULL, NULL, NULL, NULL, '', '2025-06-10', 0, 0, 100, 0, "
    "'N', 100, '2025-06-11', '09:05:07', 'ANN', 'office rent', 'N30', 'JO', NULL, -1, 3, "
    "'REF-7', 0, '', 'quarterly', 2.5, 'F', 1.5, NULL, 'CR-1', NULL, 'D2', 3, NULL, NULL, 'AL', "
    "NULL, '2025-06-10', '2025-06-10', '2025-06-10', 100, 0, 'INV', 1, ?)";

const char* const kArchiveInsert =
    "INSERT INTO soinvvoid (custno, badressname, baddress1, baddress2, bcity, bstate, bzip, "
    "bcountry, sadressname, saddress1, saddress2, scity, sstate, szip, scountry, sono, invdate, "
    "freight, tax, amount, dc, dcamtentered, total, inputdate, inputtime, userid, terms, "
    "salesman, shipvia, ordtype, ordstatus, custpo, taxrate, fob, remark, tdcpercent, "
    "housefactor, commission, ordtyperef, ordstatusref, seasoncode, deptcode, commrate1, "
    "commrate2, commrate3, salesman2, salesman3, invno, orddate, balance, type, duedate, dcdate, "
    "arinvflag, voiddate, voidtime, voiduser, memo, payflag) SELECT custno, badressname, "
    "baddress1, baddress2, bcity, bstate, bzip, bcountry, sadressname, saddress1, saddress2, "
    "scity, sstate, szip, scountry, sono, invdate, freight, tax, amount, dc, dcamtentered, "
    "total, inputdate, inputtime, userid, terms, salesman, shipvia, ordtype, ordstatus, custpo, "
    "taxrate, fob, remark, tdcpercent, housefactor, commission, ordtyperef, ordstatusref, "
    "seasoncode, deptcode, commrate1, commrate2, commrate3, salesman2, salesman3, invno, "
    "orddate, balance, type, duedate, dcdate, 1, '2025-07-01', '10:00:00', 'BOB', 'typo', 5 "
    "FROM soinv WHERE invno = ?";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argument(argc, argv, 1, 10000);
    const int voids = n / 10;
    ScratchCompany company;
    RawSqlite raw(company.path());
    raw.exec("UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename = 'no_arinvoice'");

    // The form's record sets are built before the clock starts: only the posting is measured.
    const Recordset header = openitems::docHeader(true);
    const Recordset lines =
        openitems::glLines({{10, {}, 1}, {20, {}, 2}, {30, {}, 3}, {25, {}, 4}, {15, {}, 5}});

    clsServer server;
    connectServer(server, company.path());
    std::vector<QString> posted;
    posted.reserve(size_t(n));
    const auto ours = timePostings(n, "posting failed", [&](int) {
        QString number = QStringLiteral("Auto No.");
        const QString answer = server.Update_ArInvoice(number, 1, header, lines, 0);
        posted.push_back(number);
        return answer;
    });
    if (!ours)
        return 1;
    const auto oursVoid = timePostings(voids, "void failed", [&](int i) {
        return server.Update_ArInvoiceVoid(posted[size_t(i)], QStringLiteral("typo"),
                                           QStringLiteral("BOB"));
    });
    if (!oursVoid)
        return 1;

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    RawDraw numbers(raw);
    sqlite3_stmt* head = raw.prepare(kHeaderInsert);
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arinvdetail (acctno, acctname, amount, invdate, linenum, autonum, invno) "
        "VALUES ('6100', 'Rent expense', ?, '2025-06-10', ?, ?, ?)");
    sqlite3_stmt* stored =
        raw.prepare("SELECT * FROM soinv WHERE invno = ? AND arinvflag = 1 AND type = 'INV'");
    sqlite3_stmt* applied = raw.prepare(
        "SELECT transnum, type FROM arpay WHERE invno = ? ORDER BY transnum, transnumseq LIMIT 1");
    sqlite3_stmt* archive = raw.prepare(kArchiveInsert);
    sqlite3_stmt* dropHead =
        raw.prepare("DELETE FROM soinv WHERE invno = ? AND arinvflag = 1 AND type = 'INV'");
    sqlite3_stmt* dropLines = raw.prepare("DELETE FROM arinvdetail WHERE invno = ?");
    sqlite3_stmt* lockFind =
        raw.prepare("SELECT * FROM locktable WHERE tablename = 'soinv' AND uidvalue = ?");

    std::vector<std::string> rawPosted;
    rawPosted.reserve(size_t(n));
    const double amounts[kLines] = {10, 20, 30, 25, 15};
    // The raw side draws its own numbers from here on, clear of the library's.
    raw.exec("UPDATE no_setup SET nnextno = '1000000' WHERE sourcename = 'no_arinvoice'");
    const double rawTime = timed([&] {
        for (int i = 0; i < n; ++i) {
            raw.exec("BEGIN IMMEDIATE");
            raw.run(closing);
            const std::string number = "AR" + std::to_string(numbers.draw("no_arinvoice").counter);
            bindText(head, 1, number);
            raw.step(head);
            for (int l = 0; l < kLines; ++l) {
                sqlite3_bind_double(line, 1, amounts[l]);
                sqlite3_bind_int(line, 2, l + 1);
                bindText(line, 3, keyOf(number, l, 4));
                bindText(line, 4, number);
                raw.step(line);
            }
            raw.exec("COMMIT");
            rawPosted.push_back(number);
        }
    });
    const double rawVoid = timed([&] {
        for (int i = 0; i < voids; ++i) {
            const std::string& number = rawPosted[size_t(i)];
            raw.exec("BEGIN IMMEDIATE");
            bindText(stored, 1, number);
            raw.run(stored);
            raw.run(closing);
            bindText(stored, 1, number);
            raw.run(stored);
            bindText(applied, 1, number);
            raw.run(applied);
            bindText(archive, 1, number);
            raw.step(archive);
            bindText(dropHead, 1, number);
            raw.step(dropHead);
            bindText(dropLines, 1, number);
            raw.step(dropLines);
            bindText(lockFind, 1, number);
            raw.run(lockFind);
            raw.exec("COMMIT");
        }
    });

    printRates(format("%d invoices of %d lines:", n, kLines), n, *ours, rawTime, "documents");
    printRates(format("%d voids:                ", voids), voids, *oursVoid, rawVoid, "documents");
    return 0;
}
