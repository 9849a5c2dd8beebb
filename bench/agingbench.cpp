// agingbench: the receivables and payables aging as of today and as of a past day on companies
// of the report generator (tests/support/bigcompany) of 10,000, 100,000 and 1,000,000 documents
// (each with the generator's 20,000 customers), beside plain programs over the same file through
// the SQLite C API, written as one would by hand. The summaries (and the export) take the sums
// alone; their plain side is one copy-free pass straight down the open documents' partial index
// that reads only what the seven sums need, the owner judged from the parties' numbers read once
// for each run of its documents.
// The detail prints every open document, which gives its sums too; its plain side reads the
// documents once, down the same index without a join to the parties (the owner judged the same
// way), in place (each column looked at where the statement holds it, no text copied), and adds
// each one's balance into its column as it is read, beside the plain statement of their memos
// read the same way; the payables' reads what their pages print (no type, terms or memo), as the
// product does. No page is drawn: the drawing is the same work whichever way the sums came.
// The customer list the form reads once at start-up, beside its plain statement (the record
// set's texts become the list's QStrings, where the plain side keeps the bytes). As of a past
// day (the summaries: receivables with the charge-back list, payables; the details of both) the
// plain side is one pass too: the lines booked after the day into a hash table, one pass down the
// open documents dated by the day with their later lines taken back, and a seek for each number
// of those lines that named none of them (a document settled since); the summaries' reads what
// their sums need, the details' every text their pages print. Every one pass is checked against one
// grouped statement giving the same sums (slower than the pass), and the sums of both sides are
// compared to the ten-thousandth. Each row within 1.5 times its plain side. Every build is measured
// on the file without statistics (as the programs leave it) and again after ANALYZE (as a
// maintenance tool may leave it), its rows naming the size and which.
//
//   agingbench [documents (default: 10,000, 100,000 and 1,000,000 in turn)] [samples (default
//   12: with fewer, one slow stretch of the machine falling on one side decides the ratio; a
//   pass of a few milliseconds is taken more often, until each side has run a quarter second)]
//   LEDGER_BIG_COMPANY=<company file>: that file instead of generated ones
#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BenchHarness.h"
#include "BigCompany.h"
#include "MachineLoad.h"
#include "RawSqlite.h"
#include "base/Connection.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AgingModel.h"
#include "reports/aging/AsOfRebuild.h"
#include "reports/aging/PayablesModel.h"

namespace {

using namespace bench;

// The generator's documents end on this day; the columns are counted back from it.
const QDate kToday(2024, 12, 31);
// The past day of the as-of runs: half a year of payments come after it.
const QDate kAsOf(2024, 6, 30);

// What one side found: the parties, the documents, and the sums of all of them in
// ten-thousandths (the five columns, balance, total).
struct Tally {
    long long parties = 0;
    long long documents = 0;
    std::int64_t sums[7] = {};
    // The plain pass's: the bytes of the texts it looked at (not compared).
    long long textBytes = 0;

    bool operator==(const Tally& o) const {
        if (parties != o.parties || documents != o.documents)
            return false;
        for (int i = 0; i < 7; ++i)
            if (sums[i] != o.sums[i])
                return false;
        return true;
    }
    std::string text() const {
        return format("%lld parties, %lld documents, balance %lld, total %lld", parties, documents,
                      (long long)sums[5], (long long)sums[6]);
    }
};

Tally tallyOf(const aging::AgingModel& m) {
    Tally t;
    for (const aging::AgingCustomer& c : m.customers) {
        if (c.skipped)
            continue;
        ++t.parties;
        t.documents += c.documents.size();
    }
    for (int i = 0; i < 5; ++i)
        t.sums[i] = m.totals.buckets.at(i).raw();
    t.sums[5] = m.totals.balance.raw();
    t.sums[6] = m.totals.total.raw();
    return t;
}

// The plain side's statements: each column's balances summed as its own case, the amounts in
// ten-thousandths. ?1 ... ?4: the first days of Current, 1-30, 31-60 and 61-90.
std::string groupedStatement(const char* parties, const char* documents, const char* age) {
    const std::string b = "CAST(ROUND(d.balance * 10000) AS INTEGER)";
    const char* const a = age;
    return format(
        "SELECT p.uid, SUM(CASE WHEN %s >= ?1 THEN %s END), SUM(CASE WHEN %s < ?1 AND %s >= ?2 "
        "THEN %s END), SUM(CASE WHEN %s < ?2 AND %s >= ?3 THEN %s END), SUM(CASE WHEN %s < ?3 "
        "AND %s >= ?4 THEN %s END), SUM(CASE WHEN %s >= ?4 THEN NULL ELSE %s END), SUM(%s), "
        "SUM(CAST(ROUND(d.total * 10000) AS INTEGER)) FROM %s p CROSS JOIN %s d WHERE d.custno = "
        "p.uid AND d.balance <> 0 GROUP BY p.uid ORDER BY p.uid",
        a, b.c_str(), a, a, b.c_str(), a, a, b.c_str(), a, a, b.c_str(), a, b.c_str(), b.c_str(),
        parties, documents);
}

const char* const kInvoiceAge =
    "CASE WHEN d.type COLLATE BINARY = 'INV' THEN d.duedate ELSE d.invdate END";

// The memos straight down their own partial index.
const char* const kReceivableMemos =
    "SELECT custno, invno, memo FROM soinv INDEXED BY soinv_openmemoidx WHERE balance <> 0 AND "
    "memo <> ''";
// The plainest passes: straight down the partial index of the open documents, in its order (by
// owner and number), without a join; the owner judged from the numbers of the parties read
// once. The summaries read only what their sums need.
const char* const kOpenReceivables =
    "SELECT custno, type, invdate, duedate, total, balance, invno, terms FROM soinv INDEXED BY "
    "soinv_openidx WHERE balance <> 0";
const char* const kOpenReceivableSums =
    "SELECT custno, duedate, total, balance FROM soinv INDEXED BY soinv_openidx WHERE balance <> "
    "0";
const char* const kOpenPayables =
    "SELECT custno, invno, invdate, duedate, total, balance, custpo FROM poinv INDEXED BY "
    "poinv_openidx WHERE balance <> 0";
const char* const kOpenPayableSums =
    "SELECT custno, duedate, total, balance FROM poinv INDEXED BY poinv_openidx WHERE balance <> 0";

using Owners = std::unordered_set<std::string>;

Owners ownersOf(RawSqlite& raw, const char* table) {
    sqlite3_stmt* s = raw.prepare(std::string("SELECT uid FROM ") + table);
    Owners out;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        out.insert(columnText(s, 0));
    check(rc, raw.db);
    sqlite3_reset(s);
    return out;
}

// The as-of side: each document dated by the day ?5 that is open today or has a line after
// it, its balance today's less what those lines booked (in ten-thousandths, each amount rounded
// as it is read), aged by its due date (its date without one) into the same five columns.
// corrections: the later lines' changes, one row a document number (invno, c). With
// chargebacks a document charged back after the day is left out, one charged back by it ages
// from then (the first dated row of its number).
std::string asOfStatement(const char* parties, const char* documents, const char* corrections,
                          bool chargebacks) {
    const std::string keep = chargebacks ? "(cb.cbdate IS NULL OR cb.cbdate <= ?5)" : "1";
    const std::string age = chargebacks ? "COALESCE(cb.cbdate, d.duedate, d.invdate)"
                                        : "COALESCE(d.duedate, d.invdate)";
    const std::string cbJoin =
        chargebacks ? " LEFT JOIN (SELECT invno, cbdate, MIN(rowid) FROM soinvcb WHERE cbdate IS "
                      "NOT NULL GROUP BY invno) cb ON cb.invno = d.invno"
                    : "";
    // The open documents from their own index (not by date), then those settled since.
    const std::string rows = format(
        "SELECT p.uid AS owner, %s AS age, CASE WHEN %s THEN CAST(ROUND(d.balance * 10000) AS "
        "INTEGER) + COALESCE(l.c, 0) END AS b, CASE WHEN %s THEN CAST(ROUND(d.total * 10000) AS "
        "INTEGER) END AS t FROM %s p CROSS JOIN %s d LEFT JOIN l ON l.invno = d.invno%s WHERE "
        "d.custno = p.uid AND d.balance <> 0 AND +d.invdate <= ?5 UNION ALL SELECT p.uid, %s, "
        "CASE WHEN %s THEN CAST(ROUND(COALESCE(d.balance, 0) * 10000) AS INTEGER) + l.c END, CASE "
        "WHEN %s THEN CAST(ROUND(d.total * 10000) AS INTEGER) END FROM l CROSS JOIN %s d CROSS "
        "JOIN %s p%s WHERE d.invno = l.invno AND (d.balance <> 0) IS NOT TRUE AND d.invdate <= "
        "?5 AND p.uid = d.custno",
        age.c_str(), keep.c_str(), keep.c_str(), parties, documents, cbJoin.c_str(), age.c_str(),
        keep.c_str(), keep.c_str(), documents, parties, cbJoin.c_str());
    const char* const a = "x.age";
    const char* const v = "x.b";
    return format(
        "WITH l AS (%s) SELECT x.owner, SUM(CASE WHEN %s >= ?1 THEN %s END), SUM(CASE WHEN %s < "
        "?1 AND %s >= ?2 THEN %s END), SUM(CASE WHEN %s < ?2 AND %s >= ?3 THEN %s END), SUM(CASE "
        "WHEN %s < ?3 AND %s >= ?4 THEN %s END), SUM(CASE WHEN %s >= ?4 THEN NULL ELSE %s END), "
        "SUM(%s), SUM(x.t) FROM (%s) x GROUP BY x.owner ORDER BY x.owner",
        corrections, a, v, a, a, v, a, a, v, a, a, v, a, v, v, rows.c_str());
}

// The receivables lines after the day: a returned check takes amount and freight off, a
// refund its amount, any other line adds both.
const char* const kReceivableCorrections =
    "SELECT invno, SUM(CASE WHEN t COLLATE BINARY = 'NSF' THEN -a - f WHEN t COLLATE BINARY = "
    "'RFN' THEN -a ELSE a + f END) AS c FROM (SELECT invno, type AS t, CAST(ROUND(COALESCE(amount, "
    "0) * 10000) AS INTEGER) AS a, CAST(ROUND(COALESCE(freight, 0) * 10000) AS INTEGER) AS f FROM "
    "arpay WHERE paydate > ?5 UNION ALL SELECT invno, type, CAST(ROUND(COALESCE(amount, 0) * "
    "10000) AS INTEGER), CAST(ROUND(COALESCE(freight, 0) * 10000) AS INTEGER) FROM arrefund "
    "WHERE invdate > ?5) GROUP BY invno";
// The payables lines after the day: a payment line adds amount and freight back, a voided line
// of a later payment changes nothing (the company has no voided payments).
const char* const kPayableCorrections =
    "SELECT invno, SUM(CASE WHEN COALESCE(payflag, 0) = 2 THEN 0 ELSE CAST(ROUND(COALESCE(amount, "
    "0) * 10000) AS INTEGER) + CAST(ROUND(COALESCE(freight, 0) * 10000) AS INTEGER) END) AS c "
    "FROM appay WHERE paydate > ?5 GROUP BY invno";

// The documents of the as-of detail with their rebuilt balances (in ten-thousandths), by
// customer and number, and the memos of those open today.
const char* const kReceivableAsOfDocuments =
    "SELECT p.uid, d.invno, d.type, d.invdate, d.duedate, d.terms, d.total, "
    "CAST(ROUND(d.balance * 10000) AS INTEGER) + COALESCE(l.c, 0) FROM customer p "
    "CROSS JOIN soinv d LEFT JOIN l ON l.invno = d.invno WHERE d.custno = p.uid AND d.balance <> "
    "0 AND +d.invdate <= ?5 UNION ALL SELECT p.uid, d.invno, d.type, d.invdate, d.duedate, "
    "d.terms, d.total, CAST(ROUND(COALESCE(d.balance, 0) * 10000) AS INTEGER) + l.c "
    "FROM l CROSS JOIN soinv d CROSS JOIN customer p WHERE d.invno = l.invno AND (d.balance <> 0) "
    "IS NOT TRUE AND d.invdate <= ?5 AND p.uid = d.custno ORDER BY 1, 2";

struct PlainParty {
    std::string uid;
    std::int64_t sums[7];
};

// The grouped rows, read as a program keeps them, and their tally.
Tally plainSums(RawSqlite& raw, sqlite3_stmt* s, QDate day = kToday) {
    for (int i = 0; i < 4; ++i)
        bindText(s, i + 1,
                 day.addDays(-QList<int>{0, 30, 60, 90}.at(i)).toString(Qt::ISODate).toStdString());
    if (day != kToday)
        bindText(s, 5, day.toString(Qt::ISODate).toStdString());
    std::vector<PlainParty> parties;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        PlainParty p;
        p.uid = columnText(s, 0);
        for (int i = 0; i < 7; ++i)
            p.sums[i] = sqlite3_column_int64(s, i + 1);
        parties.push_back(std::move(p));
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    Tally t;
    t.parties = (long long)parties.size();
    for (const PlainParty& p : parties)
        for (int i = 0; i < 7; ++i)
            t.sums[i] += p.sums[i];
    return t;
}

// An amount in ten-thousandths as the grouped statements take it, CAST(ROUND(x * 10000) AS
// INTEGER): rounded half away from zero, as SQLite's ROUND does.
std::int64_t tenThousandths(double x) {
    const double r = x * 10000;
    return r >= 0 ? std::int64_t(r + 0.5) : -std::int64_t(-r + 0.5);
}

std::string_view textOf(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? std::string_view(t, std::size_t(sqlite3_column_bytes(s, i))) : std::string_view();
}

// How a detail's documents are aged: by the due date, by the due date of an invoice and the date
// of any other document (the receivables detail), or by the due date and the date without one
// (the as-of detail).
enum class AgeBy { DueDate, InvoiceDueDate, DueDateOrDate };

// The columns of a detail's document rows: texts those of the owner, invno, type, invdate,
// duedate and terms (or reference), -1 for one a pass does not read; total and balance those of the
// amounts, the balance in ten-thousandths when rebuilt (the as-of detail's statement rebuilds it).
struct DetailRows {
    int texts[6];
    int total;
    int balance;
    bool rebuilt;
    AgeBy age;
};

// The detail's plain side in one pass, copy-free: every document row read once, each column
// looked at where the statement holds it (its text as a view of the statement's bytes, no copy
// made), its balance added into its aging column as the grouped statements split them (Current
// from the first day ?1 on, then 1-30, 31-60, 61-90 from ?2, ?3, ?4, the rest and the undated
// over 90), its balance and total into theirs, the parties counted as the owner changes (the rows
// come by owner). The same tally as the grouped statement beside the documents, from one read of
// them; the texts' lengths are added up so that every one of them is read.
// With owners, a row whose owner is not among them is passed over (the owner looked up once for
// each run of its rows).
Tally plainDetail(RawSqlite& raw, sqlite3_stmt* s, const DetailRows& c, QDate day = kToday,
                  const Owners* owners = nullptr) {
    std::string firstDays[4];
    for (int i = 0; i < 4; ++i)
        firstDays[i] =
            day.addDays(-QList<int>{0, 30, 60, 90}.at(i)).toString(Qt::ISODate).toStdString();
    Tally t;
    std::string owner;
    std::string seen;
    bool known = false;
    bool started = false;
    std::size_t textBytes = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (owners) {
            const std::string_view o = textOf(s, c.texts[0]);
            if (!started || o != seen) {
                started = true;
                seen.assign(o);
                known = owners->count(seen) > 0;
            }
            if (!known)
                continue;
        }
        std::string_view texts[6];
        for (int i = 0; i < 6; ++i) {
            if (c.texts[i] < 0)
                continue;
            texts[i] = textOf(s, c.texts[i]);
            textBytes += texts[i].size();
        }
        const double total = sqlite3_column_double(s, c.total);
        const std::int64_t balance = c.rebuilt
                                         ? sqlite3_column_int64(s, c.balance)
                                         : tenThousandths(sqlite3_column_double(s, c.balance));
        std::string_view age;
        switch (c.age) {
            case AgeBy::DueDate:
                age = texts[4];
                break;
            case AgeBy::InvoiceDueDate:
                age = texts[2] == "INV" ? texts[4] : texts[3];
                break;
            case AgeBy::DueDateOrDate:
                age = sqlite3_column_type(s, c.texts[4]) == SQLITE_NULL ? texts[3] : texts[4];
                break;
        }
        int column = 4;
        for (int i = 0; i < 4 && column == 4; ++i)
            if (age >= firstDays[i])
                column = i;
        t.sums[column] += balance;
        t.sums[5] += balance;
        t.sums[6] += tenThousandths(total);
        if (t.documents == 0 || texts[0] != owner) {
            owner.assign(texts[0]);
            ++t.parties;
        }
        ++t.documents;
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    t.textBytes = (long long)textBytes;
    return t;
}

// The summaries' plain side, as a program written for the sums alone would read them: one pass
// down the open documents' index over the owner, the due date, the total and the balance (in
// that order), the owner judged once for each run of its rows, each balance added into the
// column of its due date (Current from the first day ?1 on, then 1-30, 31-60, 61-90 from ?2, ?3,
// ?4, the rest and the undated over 90), its balance and total into theirs; the parties counted as
// the owner changes.
Tally plainSummary(RawSqlite& raw, sqlite3_stmt* s, const Owners& owners, QDate day = kToday) {
    std::string firstDays[4];
    for (int i = 0; i < 4; ++i)
        firstDays[i] =
            day.addDays(-QList<int>{0, 30, 60, 90}.at(i)).toString(Qt::ISODate).toStdString();
    Tally t;
    std::string seen;
    bool known = false, started = false;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string_view owner = textOf(s, 0);
        if (!started || owner != seen) {
            started = true;
            seen.assign(owner);
            known = owners.count(seen) > 0;
            t.parties += known;
        }
        if (!known)
            continue;
        const std::string_view due = textOf(s, 1);
        int column = 4;
        for (int i = 0; i < 4; ++i) {
            if (due >= firstDays[i]) {
                column = i;
                break;
            }
        }
        const std::int64_t balance = tenThousandths(sqlite3_column_double(s, 3));
        t.sums[column] += balance;
        t.sums[5] += balance;
        t.sums[6] += tenThousandths(sqlite3_column_double(s, 2));
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return t;
}

// The memo rows: a number and its memo, from the column first on.
long long plainMemos(RawSqlite& raw, sqlite3_stmt* s, int first) {
    std::vector<std::pair<std::string, std::string>> memos;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        memos.emplace_back(columnText(s, first), columnText(s, first + 1));
    check(rc, raw.db);
    sqlite3_reset(s);
    return (long long)memos.size();
}

// The same rows read in place, as the detail's one pass reads its documents: the number and the
// memo looked at where the statement holds them, no copy kept; the rows and their bytes counted.
std::pair<long long, std::size_t> memosInPlace(RawSqlite& raw, sqlite3_stmt* s, int first) {
    long long rows = 0;
    std::size_t bytes = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        bytes += textOf(s, first).size() + textOf(s, first + 1).size();
        ++rows;
    }
    check(rc, raw.db);
    sqlite3_reset(s);
    return {rows, bytes};
}

// A document number as the file compares numbers: its ASCII letters folded.
std::string folded(std::string_view number) {
    std::string key(number);
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch + ('a' - 'A'));
    return key;
}

// The as-of side in one pass over what it needs, as a program written for it would: the lines
// booked after the day into a hash table by document number (the change each makes, in
// ten-thousandths), the first dated charge-back of each listed number into another; then one
// pass straight down the open documents dated by the day, each with its later lines taken back,
// and a seek by number for each document of the later lines not met there (settled since); each
// one aged by its charge-back date, its due date or its date into the five columns, its balance
// and total added. The detail also reads every document's texts and the memos of those open
// today in place. The parties are the owners met (with owners, only those among them).
struct AsOfPass {
    aging::Ledger ledger;
    sqlite3_stmt* lines;        // invno, type (receivables) or payflag, amount, freight; ?1 the day
    sqlite3_stmt* open;         // owner, invno, invdate, duedate, total, balance[, type, terms]
    sqlite3_stmt* one;          // the same columns[, memo] of the number ?1 dated by the day ?2
    sqlite3_stmt* chargebacks;  // invno, cbdate; or none
    sqlite3_stmt* memos;        // invno, memo of the open documents dated by ?1; or none
    bool detail;
};

struct LaterChange {
    std::int64_t change = 0;
    bool met = false;  // among the open documents
};

Tally plainAsOf(RawSqlite& raw, const AsOfPass& q, QDate day, const Owners* owners) {
    const std::string dayText = day.toString(Qt::ISODate).toStdString();
    std::string firstDays[4];
    for (int i = 0; i < 4; ++i)
        firstDays[i] =
            day.addDays(-QList<int>{0, 30, 60, 90}.at(i)).toString(Qt::ISODate).toStdString();
    std::unordered_map<std::string, LaterChange> later;
    bindText(q.lines, 1, dayText);
    int rc;
    while ((rc = sqlite3_step(q.lines)) == SQLITE_ROW) {
        if (sqlite3_column_type(q.lines, 0) == SQLITE_NULL)
            continue;
        const std::int64_t a = tenThousandths(sqlite3_column_double(q.lines, 2));
        const std::int64_t f = tenThousandths(sqlite3_column_double(q.lines, 3));
        std::int64_t change = a + f;
        if (q.ledger == aging::Ledger::Receivables) {
            const std::string_view type = textOf(q.lines, 1);
            change = type == "NSF" ? -a - f : type == "RFN" ? -a : a + f;
        } else if (sqlite3_column_int(q.lines, 1) == 2) {
            change = 0;  // a voided line of a payment after the day
        }
        later[folded(textOf(q.lines, 0))].change += change;
    }
    check(rc, raw.db);
    sqlite3_reset(q.lines);
    std::unordered_map<std::string, std::string> charged;
    if (q.chargebacks) {
        while ((rc = sqlite3_step(q.chargebacks)) == SQLITE_ROW)
            charged.emplace(folded(textOf(q.chargebacks, 0)), columnText(q.chargebacks, 1));
        check(rc, raw.db);
        sqlite3_reset(q.chargebacks);
    }
    std::size_t textBytes = 0;
    if (q.memos) {
        bindText(q.memos, 1, dayText);
        while ((rc = sqlite3_step(q.memos)) == SQLITE_ROW)
            textBytes += textOf(q.memos, 0).size() + textOf(q.memos, 1).size();
        check(rc, raw.db);
        sqlite3_reset(q.memos);
    }

    Tally t;
    std::unordered_set<std::string> parties;
    std::string seen;
    bool known = false, started = false;
    // One document row of s: its owner judged, its balance taken back, aged and added.
    const auto take = [&](sqlite3_stmt* s, LaterChange* lines) {
        const std::string_view owner = textOf(s, 0);
        if (!started || owner != seen) {
            started = true;
            seen.assign(owner);
            known = !owners || owners->count(seen) > 0;
            if (known)
                parties.insert(seen);
        }
        if (!known)
            return;
        const std::string_view invno = textOf(s, 1);
        std::int64_t balance = tenThousandths(sqlite3_column_double(s, 5));
        if (lines) {
            balance += lines->change;
        } else if (const auto it = later.find(folded(invno)); it != later.end()) {
            it->second.met = true;
            balance += it->second.change;
        }
        std::string_view age =
            sqlite3_column_type(s, 3) == SQLITE_NULL ? textOf(s, 2) : textOf(s, 3);
        if (!charged.empty()) {
            if (const auto cb = charged.find(folded(invno)); cb != charged.end()) {
                if (cb->second > dayText)
                    return;
                age = cb->second;
            }
        }
        if (q.detail) {
            textBytes += invno.size();
            for (int i = 6; i < sqlite3_column_count(s); ++i)
                textBytes += textOf(s, i).size();
        }
        int column = 4;
        for (int i = 0; i < 4 && column == 4; ++i)
            if (!age.empty() && age >= firstDays[i])
                column = i;
        t.sums[column] += balance;
        t.sums[5] += balance;
        if (sqlite3_column_type(s, 4) != SQLITE_NULL)
            t.sums[6] += tenThousandths(sqlite3_column_double(s, 4));
        ++t.documents;
    };
    bindText(q.open, 1, dayText);
    while ((rc = sqlite3_step(q.open)) == SQLITE_ROW)
        take(q.open, nullptr);
    check(rc, raw.db);
    sqlite3_reset(q.open);
    for (auto& [number, lines] : later) {
        if (lines.met)
            continue;
        bindText(q.one, 1, number);
        bindText(q.one, 2, dayText);
        started = false;
        while ((rc = sqlite3_step(q.one)) == SQLITE_ROW)
            take(q.one, &lines);
        check(rc, raw.db);
        sqlite3_reset(q.one);
    }
    t.parties = (long long)parties.size();
    t.textBytes = (long long)textBytes;
    if (!q.detail)
        t.documents = 0;
    return t;
}

// Every build on one company file, its rows named after size (the company's documents).
void runOn(const QString& path, const std::string& size, int samples, Report& report) {
    // What other programs did while the sides took their turns, printed at the end.
    const MachineLoad load(QFileInfo(path).absolutePath());
    auto conn = Connection::sqliteFile(path);
    Connection& c = *conn;
    RawSqlite raw(path);
    std::printf("%lld open sales documents, %lld open purchase documents\n",
                raw.count("SELECT count(*) FROM soinv WHERE balance <> 0"),
                raw.count("SELECT count(*) FROM poinv WHERE balance <> 0"));

    // The lists the form reads once at start-up.
    sqlite3_stmt* plainCustomers = raw.prepare(
        "SELECT uid, uname, tel, terms, city, st, salesperson, pricelevel, custom1, custom2, "
        "contact FROM customer ORDER BY uid");
    sqlite3_stmt* plainCustomerMemos = raw.prepare("SELECT uid, memo FROM m_cust ORDER BY uid");
    {
        // A read of some 40 ms: five times the rounds of the builds, so that one slow round of
        // either side on a shared machine does not decide the ratio.
        const int rounds = samples * 5;
        long long ours = 0, plain = 0;
        const Turns t = warmTurns(
            rounds,
            [&] {
                const aging::AgingLists lists = aging::AgingLists::load(c, true);
                ours = lists.customer(QStringLiteral("C000001")) ? 1 : 0;
            },
            [&] {
                std::vector<std::array<std::string, 11>> rows;
                int rc;
                while ((rc = sqlite3_step(plainCustomers)) == SQLITE_ROW) {
                    std::array<std::string, 11> row;
                    for (int i = 0; i < 11; ++i)
                        row[std::size_t(i)] = columnText(plainCustomers, i);
                    rows.push_back(std::move(row));
                }
                check(rc, raw.db);
                sqlite3_reset(plainCustomers);
                plain = (long long)rows.size();
                plainMemos(raw, plainCustomerMemos, 0);
            });
        report.equal("the customer list holds a generated customer", ours, 1);
        report.comparison(format("%s: customer list, %lld customers, mean:", size.c_str(), plain),
                          format("%8.1f ms", t.library / rounds * 1e3),
                          format("%8.1f ms", t.raw / rounds * 1e3), t.library / t.raw, "library",
                          "plain statement");
        report.within(1.5);
    }
    const aging::AgingLists customers = aging::AgingLists::load(c, true);
    const aging::AgingLists vendors = aging::AgingLists::loadVendors(c);

    sqlite3_stmt* receivablesByDue =
        raw.prepare(groupedStatement("customer", "soinv", "d.duedate"));
    sqlite3_stmt* payables = raw.prepare(groupedStatement("vendor", "poinv", "d.duedate"));
    // The grouped statements of the details, run once each for the check of their one pass.
    sqlite3_stmt* receivablesByInvoice =
        raw.prepare(groupedStatement("customer", "soinv", kInvoiceAge));
    sqlite3_stmt* receivablesAsOfDetail =
        raw.prepare(asOfStatement("customer", "soinv", kReceivableCorrections, false));
    sqlite3_stmt* receivablesAsOf =
        raw.prepare(asOfStatement("customer", "soinv", kReceivableCorrections, true));
    sqlite3_stmt* payablesAsOf =
        raw.prepare(asOfStatement("vendor", "poinv", kPayableCorrections, false));
    sqlite3_stmt* receivableAsOfDocuments = raw.prepare(
        std::string("WITH l AS (") + kReceivableCorrections + ") " + kReceivableAsOfDocuments);
    sqlite3_stmt* receivableMemos = raw.prepare(kReceivableMemos);

    const auto receivables = [&](bool detail) {
        aging::AgingRequest r;
        r.today = kToday;
        if (!detail) {
            // As the landscape summary and the export ask: by due date, every document.
            r.basis = aging::AgingBasis::DueDate;
            r.applyPeriod = false;
            r.documentLines = false;
        }
        report::ReportReader reader(c);
        const aging::AgingModel m = aging::AgingModel::build(reader, customers, r);
        reader.end();
        return tallyOf(m);
    };
    const auto payablesRun = [&](bool detail) {
        report::ReportReader reader(c);
        const aging::AgingModel m = aging::buildPayables(reader, vendors, {}, kToday, detail);
        reader.end();
        return tallyOf(m);
    };
    // As the as-of summary and its export ask: the sums alone, the receivables' charge-back list
    // applied.
    const auto asOfRun = [&](aging::Ledger ledger) {
        aging::AsOfRequest r;
        r.asOf = kAsOf;
        r.ledger = ledger;
        r.chargebacks = ledger == aging::Ledger::Receivables;
        r.documentLines = false;
        report::ReportReader reader(c);
        const aging::AgingModel m = aging::buildAsOf(reader, r);
        reader.end();
        return tallyOf(m);
    };
    // As the as-of detail asks: every document with its lines, the charge-back list not applied.
    const auto asOfDetail = [&](aging::Ledger ledger) {
        aging::AsOfRequest r;
        r.asOf = kAsOf;
        r.ledger = ledger;
        report::ReportReader reader(c);
        const aging::AgingModel m = aging::buildAsOf(reader, r);
        reader.end();
        return tallyOf(m);
    };
    const std::string asOfText = kAsOf.toString(Qt::ISODate).toStdString();
    // The payables print no type.
    const DetailRows payableRows{{0, 1, -1, 2, 3, 6}, 4, 5, false, AgeBy::DueDate};
    const DetailRows receivableRows{{0, 6, 1, 2, 3, 7}, 4, 5, false, AgeBy::InvoiceDueDate};
    sqlite3_stmt* openReceivables = raw.prepare(kOpenReceivables);
    sqlite3_stmt* openReceivableSums = raw.prepare(kOpenReceivableSums);
    sqlite3_stmt* openPayables = raw.prepare(kOpenPayables);
    sqlite3_stmt* openPayableSums = raw.prepare(kOpenPayableSums);
    // Read once, as a program that keeps them for its run would.
    const Owners customerNumbers = ownersOf(raw, "customer");
    const Owners vendorNumbers = ownersOf(raw, "vendor");
    // The as-of passes' statements.
    sqlite3_stmt* receivableLines = raw.prepare(
        "SELECT invno, type, amount, freight FROM arpay WHERE paydate > ?1 UNION ALL SELECT "
        "invno, type, amount, freight FROM arrefund WHERE invdate > ?1");
    sqlite3_stmt* openReceivablesByDay = raw.prepare(
        "SELECT custno, invno, invdate, duedate, total, balance, type, terms FROM soinv INDEXED "
        "BY soinv_openidx WHERE balance <> 0 AND invdate <= ?1");
    sqlite3_stmt* settledReceivable = raw.prepare(
        "SELECT custno, invno, invdate, duedate, total, balance, type, terms, memo FROM soinv "
        "WHERE invno = ?1 AND (balance <> 0) IS NOT TRUE AND invdate <= ?2");
    sqlite3_stmt* chargebackDates =
        raw.prepare("SELECT invno, cbdate FROM soinvcb WHERE cbdate IS NOT NULL ORDER BY rowid");
    sqlite3_stmt* openMemosByDay = raw.prepare(
        "SELECT invno, memo FROM soinv INDEXED BY soinv_openmemoidx WHERE balance <> 0 AND memo "
        "<> '' AND invdate <= ?1");
    sqlite3_stmt* payableLines =
        raw.prepare("SELECT invno, payflag, amount, freight FROM appay WHERE paydate > ?1");
    // The open documents and the settled ones with what the sums need, and with what the pages
    // print of them too (no type, terms or memo).
    sqlite3_stmt* openPayableSumsByDay = raw.prepare(
        "SELECT custno, invno, invdate, duedate, total, balance FROM poinv INDEXED BY "
        "poinv_openidx WHERE balance <> 0 AND invdate <= ?1");
    sqlite3_stmt* payableSumsOfLines = raw.prepare(
        "SELECT custno, invno, invdate, duedate, total, balance FROM poinv WHERE invno = ?1 AND "
        "invdate <= ?2");
    sqlite3_stmt* openPayablesByDay = raw.prepare(
        "SELECT custno, invno, invdate, duedate, total, balance, custpo FROM poinv INDEXED BY "
        "poinv_openidx WHERE balance <> 0 AND invdate <= ?1");
    sqlite3_stmt* payableOfLines = raw.prepare(
        "SELECT custno, invno, invdate, duedate, total, balance, custpo FROM poinv WHERE invno = "
        "?1 AND invdate <= ?2");
    const AsOfPass receivablesAsOfPass{aging::Ledger::Receivables,
                                       receivableLines,
                                       openReceivablesByDay,
                                       settledReceivable,
                                       chargebackDates,
                                       nullptr,
                                       false};
    const AsOfPass receivablesAsOfDetailPass{aging::Ledger::Receivables,
                                             receivableLines,
                                             openReceivablesByDay,
                                             settledReceivable,
                                             nullptr,
                                             openMemosByDay,
                                             true};
    const AsOfPass payablesAsOfPass{aging::Ledger::Payables,
                                    payableLines,
                                    openPayableSumsByDay,
                                    payableSumsOfLines,
                                    nullptr,
                                    nullptr,
                                    false};
    const AsOfPass payablesAsOfDetailPass{aging::Ledger::Payables,
                                          payableLines,
                                          openPayablesByDay,
                                          payableOfLines,
                                          nullptr,
                                          nullptr,
                                          true};

    // A plain side that is a one pass has grouped: the grouped statement's sums (beside the count
    // of documents for a detail), which the one pass must give too. The summaries and the details
    // of today are measured beside the passes down the open documents' index; the as-of ones
    // beside the statements that rebuild the balances.
    struct Run {
        const char* name;
        std::function<Tally()> library;
        std::function<Tally()> plain;
        std::function<Tally()> grouped = {};
    };
    const Run runs[] = {
        {"receivables summary", [&] { return receivables(false); },
         [&] { return plainSummary(raw, openReceivableSums, customerNumbers); },
         [&] { return plainSums(raw, receivablesByDue); }},
        {"receivables detail", [&] { return receivables(true); },
         [&] {
             memosInPlace(raw, receivableMemos, 1);
             return plainDetail(raw, openReceivables, receivableRows, kToday, &customerNumbers);
         },
         [&] {
             Tally t = plainSums(raw, receivablesByInvoice);
             t.documents = raw.count("SELECT count(*) FROM soinv WHERE balance <> 0");
             return t;
         }},
        {"payables summary", [&] { return payablesRun(false); },
         [&] { return plainSummary(raw, openPayableSums, vendorNumbers); },
         [&] { return plainSums(raw, payables); }},
        {"receivables as of summary", [&] { return asOfRun(aging::Ledger::Receivables); },
         [&] { return plainAsOf(raw, receivablesAsOfPass, kAsOf, &customerNumbers); },
         [&] { return plainSums(raw, receivablesAsOf, kAsOf); }},
        {"receivables as of detail", [&] { return asOfDetail(aging::Ledger::Receivables); },
         [&] { return plainAsOf(raw, receivablesAsOfDetailPass, kAsOf, &customerNumbers); },
         [&] {
             Tally t = plainSums(raw, receivablesAsOfDetail, kAsOf);
             bindText(receivableAsOfDocuments, 5, asOfText);
             int rc;
             while ((rc = sqlite3_step(receivableAsOfDocuments)) == SQLITE_ROW)
                 ++t.documents;
             check(rc, raw.db);
             sqlite3_reset(receivableAsOfDocuments);
             return t;
         }},
        {"payables as of summary", [&] { return asOfRun(aging::Ledger::Payables); },
         [&] { return plainAsOf(raw, payablesAsOfPass, kAsOf, &vendorNumbers); },
         [&] { return plainSums(raw, payablesAsOf, kAsOf); }},
        {"payables as of detail", [&] { return asOfDetail(aging::Ledger::Payables); },
         [&] { return plainAsOf(raw, payablesAsOfDetailPass, kAsOf, &vendorNumbers); },
         [&] {
             Tally t = plainSums(raw, payablesAsOf, kAsOf);
             t.documents = raw.count(
                 "WITH l AS (SELECT DISTINCT invno FROM appay WHERE paydate > '" + asOfText +
                 "') SELECT count(*) FROM poinv d WHERE d.invdate <= '" + asOfText +
                 "' AND (d.balance <> 0 OR d.invno IN (SELECT invno FROM l)) AND d.custno IN "
                 "(SELECT uid FROM vendor)");
             return t;
         }},
        {"payables detail", [&] { return payablesRun(true); },
         [&] { return plainDetail(raw, openPayables, payableRows, kToday, &vendorNumbers); },
         [&] {
             Tally t = plainSums(raw, payables);
             t.documents = raw.count("SELECT count(*) FROM poinv WHERE balance <> 0");
             return t;
         }},
    };
    // The builds first on the file as the programs leave it, without statistics (nothing in the
    // product writes them; a file named in LEDGER_BIG_COMPANY may have them from before), then
    // again once the file is analysed, as a maintenance tool might leave it: the plans must hold
    // on both.
    for (const bool statistics : {false, true}) {
        raw.exec(statistics ? "ANALYZE" : "DROP TABLE IF EXISTS sqlite_stat1");
        const char* const state = statistics ? "with statistics" : "without statistics";
        for (const Run& run : runs) {
            const std::string name = format("%s: %s, %s", size.c_str(), run.name, state);
            Tally ours, plain;
            // A pass of a millisecond at the small sizes: repeated until each side has run for
            // a quarter of a second, so that a preemption does not decide the ratio.
            int rounds = samples;
            const Turns t = enoughTurns(
                samples, rounds, [&] { ours = run.library(); }, [&] { plain = run.plain(); }, 0.25);
            report.check(format("%s: the same sums", name.c_str()), ours == plain,
                         ours == plain
                             ? std::string()
                             : format("%s; plain %s", ours.text().c_str(), plain.text().c_str()));
            if (run.grouped) {
                const Tally grouped = run.grouped();
                report.check(
                    format("%s: one pass gives the grouped statement's sums", name.c_str()),
                    plain == grouped,
                    plain == grouped
                        ? std::string()
                        : format("%s; grouped %s", plain.text().c_str(), grouped.text().c_str()));
            }
            report.comparison(format("%s, %lld parties, %lld documents, mean:", name.c_str(),
                                     ours.parties, ours.documents),
                              format("%8.2f ms", t.library / rounds * 1e3),
                              format("%8.2f ms", t.raw / rounds * 1e3), t.library / t.raw,
                              "library", run.grouped ? "one pass" : "grouped statement");
            report.within(1.5);
        }
    }
    // Left as the programs leave it, for whatever reads the same file after this.
    raw.exec("DROP TABLE IF EXISTS sqlite_stat1");
    load.print();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int documents = options.count(1, 0);
    const int samples = qMax(1, options.count(2, kBlocks));
    Report report;

    const QString named = qEnvironmentVariable("LEDGER_BIG_COMPANY");
    if (!named.isEmpty()) {
        std::printf("company: %s\n", qPrintable(named));
        runOn(named, "named company", samples, report);
        return report.finish();
    }
    // The costs must follow the open items at every size: a small company whose customers
    // outnumber its open documents as much as a large one.
    eachGeneratedCompany(documents, options.memory(), QStringLiteral("aging.tdb"),
                         [&](const QString& path, int size) {
                             runOn(path, format("%d documents", size), samples, report);
                         });
    return report.finish();
}
