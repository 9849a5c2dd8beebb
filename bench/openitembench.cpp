// Measures the open-item postings: receivables invoices of five account lines through
// Update_ArInvoice and voids of a tenth of them through Update_ArInvoiceVoid, beside the same
// statements run through the SQLite C API in the same run (closing rule, number draw, header,
// lines; for the void the kind check, applied payments, archive row, deletes and lock release;
// one transaction per document). Run by hand: build/bench/openitembench [--memory] [count]
// The C API binds every value it writes, as the library does, with the same types.
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <iterator>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "tests/server/OpenItemRecords.h"

namespace {

constexpr int kLines = 5;

using namespace bench;

// The header columns the posting writes, in one statement, every value bound.
const std::string kHeaderInsert =
    std::string(
        "INSERT INTO soinv (custno, badressname, baddress1, baddress2, bcity, bstate, bzip, "
        "bcountry, sadressname, saddress1, saddress2, scity, sstate, szip, scountry, sono, "
        "invdate, freight, tax, amount, dc, dcamtentered, total, inputdate, inputtime, userid, "
        "memo, terms, salesman, shipvia, ordtype, ordstatus, custpo, taxrate, fob, remark, "
        "tdcpercent, housefactor, commission, ordtyperef, ordstatusref, seasoncode, deptcode, "
        "commrate1, commrate2, commrate3, salesman2, salesman3, orddate, duedate, dcdate, balance, "
        "payflag, type, arinvflag, invno) VALUES (") +
    marks(56) + ")";

// The void archive row: the stored document's columns as read, then the void stamp.
const char* const kArchived[] = {
    "custno",      "badressname", "baddress1",   "baddress2",    "bcity",      "bstate",
    "bzip",        "bcountry",    "sadressname", "saddress1",    "saddress2",  "scity",
    "sstate",      "szip",        "scountry",    "sono",         "invdate",    "freight",
    "tax",         "amount",      "dc",          "dcamtentered", "total",      "inputdate",
    "inputtime",   "userid",      "terms",       "salesman",     "shipvia",    "ordtype",
    "ordstatus",   "custpo",      "taxrate",     "fob",          "remark",     "tdcpercent",
    "housefactor", "commission",  "ordtyperef",  "ordstatusref", "seasoncode", "deptcode",
    "commrate1",   "commrate2",   "commrate3",   "salesman2",    "salesman3",  "invno",
    "orddate",     "balance",     "type",        "duedate",      "dcdate"};
constexpr int kArchivedCount = int(std::size(kArchived));

std::string archiveInsert() {
    std::string columns;
    for (const char* c : kArchived)
        columns += std::string(c) + ", ";
    return "INSERT INTO soinvvoid (" + columns +
           "arinvflag, voiddate, voidtime, voiduser, memo, payflag) VALUES (" +
           marks(kArchivedCount + 6) + ")";
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    const int voids = n / 10;
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    raw.exec("UPDATE no_setup SET nmethod = 1, nnextno = '1' WHERE sourcename = 'no_arinvoice'");
    SharedSource numbers(raw, "no_arinvoice");

    // The form's record sets are built before the clock starts: only the posting is measured.
    const Recordset header = openitems::docHeader(true);
    const Recordset lines =
        openitems::glLines({{10, {}, 1}, {20, {}, 2}, {30, {}, 3}, {25, {}, 4}, {15, {}, 5}});

    clsServer server;
    connectServer(server, company.path());

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    RawDraw draw(raw);
    sqlite3_stmt* head = raw.prepare(kHeaderInsert);
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arinvdetail (acctno, acctname, amount, invdate, linenum, autonum, invno) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* stored =
        raw.prepare("SELECT * FROM soinv WHERE invno = ? AND arinvflag = 1 AND type = ?");
    sqlite3_stmt* applied = raw.prepare(
        "SELECT transnum, type FROM arpay WHERE invno = ? ORDER BY transnum, transnumseq LIMIT 1");
    sqlite3_stmt* archive = raw.prepare(archiveInsert());
    ReadColumn copied[kArchivedCount];
    for (int k = 0; k < kArchivedCount; ++k)
        copied[k] = readColumn(stored, kArchived[k]);
    sqlite3_stmt* dropHead =
        raw.prepare("DELETE FROM soinv WHERE invno = ? AND arinvflag = 1 AND type = ?");
    sqlite3_stmt* dropLines = raw.prepare("DELETE FROM arinvdetail WHERE invno = ?");
    sqlite3_stmt* lockFind =
        raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");

    // The numbers of the invoices to be voided, the first tenth of each side's: only those are
    // kept, so that the memory stays the same however many are posted.
    std::vector<QString> posted(static_cast<size_t>(voids));
    std::vector<std::string> rawPosted(static_cast<size_t>(voids));
    const double amounts[kLines] = {10, 20, 30, 25, 15};
    const auto rawInvoice = [&](int i) {
        raw.exec("BEGIN IMMEDIATE");
        raw.run(closing);
        const RawDraw::Drawn drawn = draw.draw("no_arinvoice");
        const std::string number = keyOf(drawn.prefix, int(drawn.counter), 6);
        bindAll(head, "C1", "Harbor Supply", "1 Pier Rd", nullptr, "Portland", Nulls{3}, " None",
                Nulls{6}, "", "2025-06-10", 0.0, 0.0, 100.0, 0.0, "N", 100.0, "2025-06-11",
                "09:05:07", "ANN", "office rent", "N30", "JO", nullptr, -1, 3, "REF-7", 0.0, "",
                "quarterly", 2.5, "F", 1.5, nullptr, "CR-1", nullptr, "D2", 3.0, nullptr, nullptr,
                "AL", nullptr, "2025-06-10", "2025-06-10", "2025-06-10", 100.0, 0, "INV", 1,
                number);
        raw.step(head);
        for (int l = 0; l < kLines; ++l) {
            bindAll(line, "6100", "Rent expense", amounts[l], "2025-06-10", l + 1,
                    keyOf(number, l, 4), number);
            raw.step(line);
        }
        raw.exec("COMMIT");
        if (i < voids)
            rawPosted[size_t(i)] = number;
    };
    const auto rawVoid = [&](int i) {
        const std::string& number = rawPosted[size_t(i)];
        raw.exec("BEGIN IMMEDIATE");
        bindAll(stored, number, "INV");
        raw.run(stored);
        raw.run(closing);
        // The document as read is the archive row, with the void stamp.
        bindAll(stored, number, "INV");
        raw.row(stored);
        bindText(applied, 1, number);
        raw.run(applied);
        for (int k = 0; k < kArchivedCount; ++k)
            bindColumn(archive, k + 1, stored, copied[k]);
        sqlite3_reset(stored);
        bindFrom(archive, kArchivedCount + 1, 1, "2025-07-01", "10:00:00", "BOB", "typo", 5);
        raw.step(archive);
        bindAll(dropHead, number, "INV");
        raw.step(dropHead);
        bindText(dropLines, 1, number);
        raw.step(dropLines);
        bindAll(lockFind, "soinv", number);
        raw.run(lockFind);
        raw.exec("COMMIT");
    };

    const auto invoices = takePostingTurns(
        n, numbers, "posting failed",
        [&](int i) {
            QString number = QStringLiteral("Auto No.");
            const QString answer = server.Update_ArInvoice(number, 1, header, lines, 0);
            if (i < voids)
                posted[size_t(i)] = number;
            return answer;
        },
        [&](int begin, int end) { return timedEach(begin, end, rawInvoice); });
    if (!invoices)
        return 1;
    const auto voided = takePostingTurns(
        voids, "void failed",
        [&](int i) {
            return server.Update_ArInvoiceVoid(posted[size_t(i)], QStringLiteral("typo"),
                                               QStringLiteral("BOB"));
        },
        [&](int begin, int end) { return timedEach(begin, end, rawVoid); });
    if (!voided)
        return 1;

    Report report;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const std::string inRange = numbers.inRange(side, "invno", 2);
        report.equal(who + ": invoice numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": invoices in its number blocks left after the voids",
                     raw.count("SELECT COUNT(*) FROM soinv WHERE type = 'INV' AND " + inRange),
                     n - voids);
        report.equal(who + ": account lines in its number blocks left after the voids",
                     raw.count("SELECT COUNT(*) FROM arinvdetail WHERE " + inRange),
                     (long long)(n - voids) * kLines);
        report.equal(who + ": voided invoices archived",
                     raw.count("SELECT COUNT(*) FROM soinvvoid WHERE " + inRange), voids);
        report.near(who + ": total of its open invoices",
                    raw.number("SELECT SUM(total) FROM soinv WHERE type = 'INV' AND " + inRange),
                    100.0 * (n - voids));
    }
    report.equal("no invoice lock left behind",
                 raw.count("SELECT COUNT(*) FROM locktable WHERE tablename = 'soinv'"), 0);
    report.rates(format("%d invoices of %d lines:", n, kLines), n, *invoices, "documents");
    report.within(1.25);
    report.rates(format("%d voids:                ", voids), voids, *voided, "documents");
    report.within(1.25);
    return report.finish();
}
