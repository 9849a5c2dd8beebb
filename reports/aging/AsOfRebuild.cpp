#include "reports/aging/AsOfRebuild.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/AsciiCopy.h"
#include "base/FieldValue.h"
#include "base/IsoDayBytes.h"
#include "base/Recordset.h"
#include "base/SqliteConnection.h"
#include "common/report/ReportReader.h"
#include "reports/aging/DocumentWalk.h"
#include "reports/aging/GroupedSums.h"
#include "reports/aging/PayablesModel.h"
#include "reports/aging/SummaryPass.h"

namespace aging {

Money laterLineCorrection(const QString& type, Money amount, Money freight) {
    if (type == u"NSF")
        return Money() - amount - freight;
    if (type == u"RFN")
        return Money() - amount;
    return amount + freight;
}

Money payablesLineCorrection(int payflag, QDate lineDate, QDate asOf, Money amount, Money freight) {
    if (payflag != 2)
        return amount + freight;
    if (lineDate.isValid() && lineDate <= asOf)
        return Money() - amount - freight;
    return Money();
}

namespace {

const QString kPayablesColumns = QStringLiteral(
    "poinv.custno AS owner, poinv.invno AS invno, poinv.type AS doctype, poinv.invdate AS "
    "invdate, poinv.duedate AS duedate, poinv.total AS total, poinv.memo AS memo, poinv.terms AS "
    "terms, poinv.custpo AS custpo, poinv.balance AS balance");
// What the pages print of a document and the rebuild reads: the same without the memo, the terms
// and the type, which no page of the payables prints.
const QString kPayablesPrinted = QStringLiteral(
    "poinv.custno AS owner, poinv.invno AS invno, poinv.invdate AS invdate, poinv.duedate AS "
    "duedate, poinv.total AS total, poinv.custpo AS custpo, poinv.balance AS balance");
// What the sums alone read of a document: its owner, number, dates and amounts.
const QString kPayablesSummed = QStringLiteral(
    "poinv.custno AS owner, poinv.invno AS invno, poinv.invdate AS invdate, poinv.duedate AS "
    "duedate, poinv.total AS total, poinv.balance AS balance");

Statement openRowsOfDay(const QString& columns, QDate asOf) {
    return {QStringLiteral("SELECT ") + columns +
                QStringLiteral(" FROM poinv INDEXED BY poinv_openidx WHERE poinv.balance <> 0 AND "
                               "poinv.invdate <= ? ORDER BY poinv.custno, poinv.invno"),
            {asOf}};
}

Statement settledRowsAmong(const QString& columns, QDate asOf, const QString& numbers) {
    // Each number sought in the documents' own index, as the engine compares numbers.
    return {QStringLiteral("SELECT ") + columns +
                QStringLiteral(" FROM poinv WHERE poinv.invno IN (SELECT value FROM json_each(?)) "
                               "AND (poinv.balance <> 0) IS NOT TRUE AND poinv.invdate <= ?"),
            {numbers, asOf}};
}

}  // namespace

Statement payablesDocumentQuery(QDate asOf) {
    // The vendors drive the join, so that each one's open documents are sought by number.
    return {QStringLiteral("SELECT ") + kPayablesColumns +
                QStringLiteral(" FROM vendor CROSS JOIN poinv WHERE poinv.custno = vendor.uid AND "
                               "poinv.balance <> 0 AND poinv.invdate <= ? ORDER BY vendor.uid, "
                               "poinv.invno"),
            {asOf}};
}

Statement payablesOpenRowsOfDay(QDate asOf) {
    return openRowsOfDay(kPayablesPrinted, asOf);
}

Statement payablesOpenSumRowsOfDay(QDate asOf) {
    return openRowsOfDay(kPayablesSummed, asOf);
}

Statement payablesSettledRows(QDate asOf, const QString& numbers) {
    return settledRowsAmong(kPayablesPrinted, asOf, numbers);
}

Statement payablesSettledSumRows(QDate asOf, const QString& numbers) {
    return settledRowsAmong(kPayablesSummed, asOf, numbers);
}

Statement payablesLaterLineQuery(QDate asOf) {
    // The archived lines of a voided payment are voided lines; the void's entry date is its
    // archived header's, the latest when a number was voided more than once.
    const QString sql =
        QStringLiteral(
            "SELECT %1, appay.paydate AS linedate, appay.payflag AS payflag, appay.amount AS "
            "amount, appay.freight AS freight FROM appay CROSS JOIN poinv WHERE appay.paydate > "
            "? AND poinv.invno = appay.invno AND poinv.invdate <= ? UNION ALL SELECT %1, "
            "v.invdate AS linedate, v.payflag AS payflag, v.amount AS amount, v.freight AS "
            "freight FROM apcheckvoiddetail v CROSS JOIN poinv WHERE v.inputdate > ? AND "
            "poinv.invno = v.invno AND poinv.invdate <= ? UNION ALL SELECT %1, l.paydate AS "
            "linedate, 2 AS payflag, l.amount AS amount, l.freight AS freight FROM appayvoid l "
            "CROSS JOIN poinv WHERE (SELECT MAX(h.inputdate) FROM apcheckvoid h WHERE "
            "h.transnum = l.transnum) > ? AND poinv.invno = l.invno AND poinv.invdate <= ? ORDER "
            "BY owner, invno")
            .arg(kPayablesColumns);
    return {sql, {asOf, asOf, asOf, asOf, asOf, asOf}};
}

namespace {

// Document numbers and party numbers meet as the database compares them: without regard to
// case.
QString numberKey(const QString& number) {
    return number.toCaseFolded();
}

bool numberLess(const QString& a, const QString& b) {
    // Numbers are mostly ASCII: while both are, their letters folded here as the comparison
    // without case folds them, without a table looked up for each character.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < n; ++i) {
        char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= 0x80 || y >= 0x80)
            break;
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x != y)
            return x < y;
    }
    if (i == n && a.size() != b.size())
        return a.size() < b.size();
    const int c = i == n ? 0 : a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

struct Rebuilt {
    AgingDocument doc;
    QDate due;  // the due date, or the document date without one
};

// One owner's payables documents of a run, as their rows spell its number.
struct PartyDocuments {
    QString no;
    std::size_t openCount = 0;  // its open documents
    std::size_t openFirst = 0;  // where they start once gathered by owner
    QList<Rebuilt> paidOff;     // documents known from their later lines, in the order met
    QStringList paidOffKeys;    // their numbers' keys, as the later lines were matched by them
                                // (none once the lines are taken back: Rebuild::corrected)
};

// The payables documents of a run by owner, and what the later lines take back, by document
// number.
struct Rebuild {
    static constexpr std::size_t none = std::size_t(-1);

    std::vector<PartyDocuments> parties;  // every owner met, once, in the order met
    QHash<QString, std::size_t> partyAt;  // their positions by number
    QHash<QString, Money> corrections;
    // The open documents in one list as they are read, each with its owner's position: no list
    // of its own for each owner. gatherOpen puts each owner's together.
    std::vector<Rebuilt> open;
    std::vector<std::size_t> ownerOf;
    // The later lines are taken back as the documents are read: each party's paidOff holds the
    // documents not open today with their balances as of the day, and corrections is empty.
    bool corrected = false;

    // The owner of number no: one look into the table in the row's own characters, a new one
    // added at the end.
    std::size_t partyIndex(QStringView no) {
        const auto it = partyAt.constFind(QString::fromRawData(no.data(), no.size()));
        return it != partyAt.constEnd() ? *it : addParty(no);
    }
    // An owner whose number is not met before: its number copied once, for its customer.
    std::size_t addParty(QStringView no) {
        const QString kept = no.toString();
        partyAt.insert(kept, parties.size());
        parties.push_back({kept, 0, 0, {}, {}});
        return parties.size() - 1;
    }
    void addOpen(std::size_t party, const Rebuilt& r) {
        open.push_back(r);
        ownerOf.push_back(party);
        ++parties[party].openCount;
    }
    // The open documents of the owners in order (positions in parties), each owner's together
    // in the order they were read.
    void gatherOpen(const std::vector<std::size_t>& order) {
        std::size_t at = 0;
        for (const std::size_t i : order) {
            parties[i].openFirst = at;
            at += parties[i].openCount;
        }
        std::vector<std::size_t> next(parties.size());
        for (std::size_t i = 0; i < parties.size(); ++i)
            next[i] = parties[i].openFirst;
        std::vector<Rebuilt> gathered(open.size());
        for (std::size_t k = 0; k < open.size(); ++k)
            gathered[next[ownerOf[k]]++] = open[k];
        open = std::move(gathered);
    }
};

// The charge-back dates by document number; the first row of a number counts.
QHash<QString, QDate> readChargebacks(report::ReportReader& reader) {
    QHash<QString, QDate> dates;
    Recordset rs = reader.query(QStringLiteral("SELECT invno, cbdate FROM soinvcb"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = numberKey(rs.text(u"invno"));
        const QDate cb = FieldValue::toDate(rs.value(u"cbdate"));
        // A row without a date gives nothing to age from: the document keeps its own.
        if (cb.isValid() && !dates.contains(key))
            dates.insert(key, cb);
    }
    return dates;
}

// The document of the current row of rows (its position row), with today's balance; its texts
// stay in the row.
Rebuilt documentOf(const Recordset& rs, const DocumentRows* rows, int row) {
    Rebuilt r;
    r.doc.rows = rows;
    r.doc.row = row;
    // Each read as its cell holds it, without a QVariant between.
    r.doc.invdate = rs.date(u"invdate");
    r.doc.totalNull = rs.isNull(u"total");
    r.doc.total = rs.money(u"total");
    r.doc.balance = rs.money(u"balance");
    const QDate due = rs.date(u"duedate");
    r.due = due.isValid() ? due : r.doc.invdate;
    return r;
}

// What the later lines take back from the document of key, its row met first among them: the
// document then known from its lines, its owner met. Today's balance: 0 once settled; a
// document of a vendor the vendor table lacks keeps what is still open.
Money& correctionOf(Rebuild& b, const QString& key, const Recordset& rs, const DocumentRows* rows,
                    int row) {
    auto it = b.corrections.find(key);
    if (it == b.corrections.end()) {
        it = b.corrections.insert(key, Money());
        PartyDocuments& p = b.parties[b.partyIndex(rs.textView(u"owner"))];
        p.paidOff.append(documentOf(rs, rows, row));
        p.paidOffKeys.append(key);
    }
    return *it;
}

void readOpen(report::ReportReader& reader, const Statement& s, Rebuild& b, AgingModel& model) {
    DocumentRows* rows = &model.keepRows(reader, s);
    Recordset& rs = rows->rows();
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        b.addOpen(b.partyIndex(rs.textView(u"owner")), documentOf(rs, rows, ++row));
}

// A date column's text as a date field reads it.
QDate dateOfText(std::string_view text) {
    return FieldValue::toDate(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// The payables lines after the day without their documents: invno, linedate, payflag, amount,
// freight, as payablesLaterLineQuery gives them.
Statement payablesLaterLineRows(QDate asOf) {
    return {QStringLiteral(
                "SELECT appay.invno AS invno, appay.paydate AS linedate, appay.payflag AS payflag, "
                "appay.amount AS amount, appay.freight AS freight FROM appay WHERE appay.paydate "
                "> ? UNION ALL SELECT v.invno, v.invdate, v.payflag, v.amount, v.freight FROM "
                "apcheckvoiddetail v WHERE v.inputdate > ? UNION ALL SELECT l.invno, l.paydate, "
                "2, l.amount, l.freight FROM appayvoid l WHERE (SELECT MAX(h.inputdate) FROM "
                "apcheckvoid h WHERE h.transnum = l.transnum) > ?"),
            {asOf, asOf, asOf}};
}

// A date column's text as the record sets read it: "YYYY-MM-DD" (whatever follows) from its
// digits; any other text by the rules of a date field; the empty text (of a Null) no date.
QDate dayOfText(std::string_view t) {
    if (qint64 julianDay = 0; isoJulianDay(t, julianDay))
        return QDate::fromJulianDay(julianDay);
    return t.empty() ? QDate() : dateOfText(t);
}

// An amount column as the record sets read it: a Null as 0.
Money moneyOf(const SqliteRow& row, int column) {
    return Money::fromDouble(row.toDouble(column));
}

// Two numbers' bytes as the company file compares them: their ASCII letters folded.
bool sameNumber(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x + ('a' - 'A'));
        if (y >= 'A' && y <= 'Z')
            y = char(y + ('a' - 'A'));
        if (x != y)
            return false;
    }
    return true;
}

// What a document's lines after the day change, and whether it was met among the documents
// open today.
struct PayablesChange {
    Money change;
    bool met = false;
};
// By document number as the company file compares numbers (foldNumber).
using PayablesChanges = std::unordered_map<std::string, PayablesChange>;

// The payables lines after the day added up by their document number, each as
// payablesLineCorrection changes it; false on the server.
bool readPayablesChanges(report::ReportReader& reader, QDate asOf, PayablesChanges& out) {
    std::string key;
    const Statement s = payablesLaterLineRows(asOf);
    return reader.eachRow(s.sql, s.params, [&](const SqliteRow& row) {
        if (row.isNull(0))
            return;
        const int payflag = int(row.toDouble(2));
        // Only a voided line asks for its date.
        const QDate date = payflag == 2 ? dayOfText(row.text(1)) : QDate();
        key.assign(row.text(0));
        foldNumber(key);
        out[key].change +=
            payablesLineCorrection(payflag, date, asOf, moneyOf(row, 3), moneyOf(row, 4));
    });
}

// The change of the document numbered number (met among the open ones: met set), nullptr for
// one without later lines. key: room for the number folded.
PayablesChange* changeOf(PayablesChanges& later, std::string& key, std::string_view number) {
    if (later.empty())
        return nullptr;
    key.assign(number);
    foldNumber(key);
    const auto it = later.find(key);
    return it == later.end() ? nullptr : &it->second;
}

PayablesChange* changeOf(PayablesChanges& later, std::string& key, QStringView number) {
    if (later.empty())
        return nullptr;
    key.resize(std::size_t(number.size()));
    if (!AsciiCopy::narrow(number.utf16(), key.data(), key.size()))
        key = number.toUtf8().toStdString();
    foldNumber(key);
    const auto it = later.find(key);
    return it == later.end() ? nullptr : &it->second;
}

// The numbers of the later lines whose documents are not among those open today, as a JSON
// array; empty when there are none: only those can name a document settled since.
QString unmetNumbers(const PayablesChanges& later) {
    std::vector<std::string> numbers;
    for (const auto& [number, c] : later)
        if (!c.met)
            numbers.push_back(number);
    return numbers.empty() ? QString() : jsonTexts(numbers);
}

// Every vendor of the vendor table, by number.
PartyChoice everyVendor() {
    static const AgingCriteria every;
    return {QStringLiteral("vendor"), selectedVendors(every),
            [](const QString& json) { return selectedVendorsAmong(every, json); }, true};
}

// The owner among parties from first on whose number is spelled exactly as no, else
// Rebuild::none: the few spellings of one owner's run, sought one by one.
std::size_t spelledAmong(const std::vector<PartyDocuments>& parties, std::size_t first,
                         QStringView no) {
    for (std::size_t i = first; i < parties.size(); ++i)
        if (parties[i].no == no)
            return i;
    return Rebuild::none;
}

// On a company file the payables as of the day in one pass over what they need, as
// payablesDocumentQuery and payablesLaterLineQuery give them: the lines after the day into a
// table by document number, without their documents; the open documents of the day straight
// down their index, those of the vendors the vendor table holds (found among their owners, a
// seek each or a walk down the vendors' numbers) kept, each with what its lines take back; and
// the documents settled since, sought by the numbers of the lines that named no open one. A
// document with later lines is known from them whatever its vendor. False on the server.
bool readPayablesAsOfInOnePass(report::ReportReader& reader, QDate asOf, Rebuild& b,
                               AgingModel& model) {
    PayablesChanges later;
    if (!readPayablesChanges(reader, asOf, later))
        return false;
    // The documents known from their lines come with their balances taken back, none of them
    // open today.
    b.corrected = true;
    std::string key;
    DocumentRows* rows = &model.keepRows(reader, payablesOpenRowsOfDay(asOf));
    Recordset& rs = rows->rows();
    // Nearly every open document of the day is one of the model's: room for them at once.
    const std::size_t rowCount = std::size_t(std::max(0, rs.recordCount()));
    model.documents->reserve(model.documents->size() + rowCount);
    b.open.reserve(rowCount);
    b.ownerOf.reserve(rowCount);
    const OwnerRuns owners = ownerRunsOf(rs);
    // Each owner of the day's documents comes once: the table by owner made to its size once.
    b.parties.reserve(owners.numbers.size());
    b.partyAt.reserve(qsizetype(owners.numbers.size()));
    std::vector<bool> known(owners.numbers.size(), false);
    eachPartyAmong(reader, everyVendor(), owners.numbers,
                   [&](std::string_view, std::size_t i) { known[i] = true; });
    std::size_t run = 0;
    bool keep = false;
    int row = 0;
    // The parties of the current run start here. A spelling of the run not among them is new:
    // every row of one spelling is in one run, and while a run's rows are kept no other owner
    // is added.
    std::size_t runParties = 0;
    // The owner of the rows as it is spelled, while it stays.
    std::u16string current;
    // A document at row of its rows that no kept party holds open: among its owner's paid off,
    // with what the later lines take back.
    const auto paidOff = [&](const Recordset& from, const DocumentRows* of, int at,
                             const PayablesChange& change) {
        Rebuilt r = documentOf(from, of, at);
        r.doc.balance += change.change;
        b.parties[b.partyIndex(from.textView(u"owner"))].paidOff.append(r);
    };
    std::size_t into = Rebuild::none;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        if (run < owners.runs.size() && owners.runs[run].first == row) {
            keep = known[owners.runs[run++].second];
            runParties = b.parties.size();
            into = Rebuild::none;
        }
        PayablesChange* change = changeOf(later, key, rs.textView(u"invno"));
        if (change)
            change->met = true;
        if (keep) {
            if (const QStringView owner = rs.textView(u"owner");
                into == Rebuild::none || owner != QStringView(current)) {
                current.assign(owner.utf16(), std::size_t(owner.size()));
                into = spelledAmong(b.parties, runParties, owner);
                if (into == Rebuild::none)
                    into = b.addParty(owner);
            }
            Rebuilt r = documentOf(rs, rows, row);
            if (change)
                r.doc.balance += change->change;
            b.addOpen(into, r);
        } else if (change) {
            // Of a vendor the vendor table lacks: known from its lines.
            paidOff(rs, rows, row, *change);
        }
    }
    if (const QString unmet = unmetNumbers(later); !unmet.isEmpty()) {
        DocumentRows* settled = &model.keepRows(reader, payablesSettledRows(asOf, unmet));
        Recordset& done = settled->rows();
        int at = 0;
        for (done.moveFirst(); !done.eof(); done.moveNext()) {
            ++at;
            const PayablesChange* change = changeOf(later, key, done.textView(u"invno"));
            if (!change)
                continue;
            paidOff(done, settled, at, *change);
        }
    }
    return true;
}

// Sums of payables documents: the columns, balance, total, and how many documents.
struct PayablesSums {
    Money columns[MoneyColumns::kMost];
    Money balance, total;
    long long documents = 0;

    void add(int column, Money b, Money t) {
        columns[column] += b;
        balance += b;
        total += t;
        ++documents;
    }
    void addTo(Sums& s) const {
        for (int i = 0; i < s.buckets.size(); ++i)
            s.buckets[i] += columns[i];
        s.balance += balance;
        s.total += total;
    }
};

// The sums of the payables as of the day on a company file, in one pass over what they need,
// as readPayablesAsOfInOnePass and the vendors' documents it gives add them up: the lines after
// the day into a table by document number; the open documents of the day straight down their
// index, each read once in place and added up by the spelling of its owner's number, all of
// them for a vendor the vendor table holds, only those with later lines for another; the
// documents settled since, sought by the numbers of the lines that named no open one, whatever
// their vendor; then each spelling with a document, in the vendors' order of numbers. False on
// the server.
bool sumPayablesAsOfInOnePass(report::ReportReader& reader, QDate asOf, const AgingRules& rules,
                              QList<AgingCustomer>& out) {
    PayablesChanges later;
    if (!readPayablesChanges(reader, asOf, later))
        return false;
    // One spelling of an owner's number: the sums of its open documents (of all of them, and of
    // those with later lines alone), of those settled since, and its run (the open documents of
    // its number as the file compares numbers; none for one met among the settled alone).
    struct Spelling {
        std::string number;
        std::size_t run;
        PayablesSums open, lined, settled;
    };
    std::vector<Spelling> spellings;
    std::vector<std::string> runs;      // each run's number as its first row spells it
    std::vector<std::size_t> runFirst;  // where each run's spellings start
    // Each document's column by its due date, its document date without one.
    const auto columnOf = [&](const SqliteRow& row) {
        QDate due = dayOfText(row.text(3));
        if (!due.isValid())
            due = dayOfText(row.text(2));
        return rules.bucketOf(due);
    };
    std::string key;
    std::size_t current = Rebuild::none;
    const Statement open = payablesOpenSumRowsOfDay(asOf);
    reader.eachRow(open.sql, open.params, [&](const SqliteRow& row) {
        // The rows come by owner as the file compares numbers: a run once past does not come
        // again, though its spellings may alternate.
        const std::string_view owner = row.text(0);
        if (current == Rebuild::none || owner != spellings[current].number) {
            if (runs.empty() || !sameNumber(owner, runs.back())) {
                runs.emplace_back(owner);
                runFirst.push_back(spellings.size());
            }
            // Every row of one spelling is in one run: one not among the run's is new.
            current = runFirst.back();
            while (current < spellings.size() && spellings[current].number != owner)
                ++current;
            if (current == spellings.size())
                spellings.push_back({std::string(owner), runs.size() - 1, {}, {}, {}});
        }
        PayablesChange* change = changeOf(later, key, row.text(1));
        Money balance = moneyOf(row, 5);
        if (change) {
            change->met = true;
            balance += change->change;
        }
        const int column = columnOf(row);
        const Money total = moneyOf(row, 4);
        Spelling& s = spellings[current];
        s.open.add(column, balance, total);
        if (change)
            s.lined.add(column, balance, total);
    });
    if (const QString unmet = unmetNumbers(later); !unmet.isEmpty()) {
        // Their owners are sought among every spelling met so far.
        std::unordered_map<std::string, std::size_t> spelled;
        spelled.reserve(spellings.size());
        for (std::size_t i = 0; i < spellings.size(); ++i)
            spelled.emplace(spellings[i].number, i);
        const Statement settled = payablesSettledSumRows(asOf, unmet);
        std::size_t last = Rebuild::none;
        reader.eachRow(settled.sql, settled.params, [&](const SqliteRow& row) {
            const PayablesChange* change = changeOf(later, key, row.text(1));
            if (!change)
                return;
            const std::string_view owner = row.text(0);
            if (last == Rebuild::none || owner != spellings[last].number) {
                const auto [at, added] = spelled.try_emplace(std::string(owner), spellings.size());
                if (added)
                    spellings.push_back({std::string(owner), Rebuild::none, {}, {}, {}});
                last = at->second;
            }
            const int column = columnOf(row);
            spellings[last].settled.add(column, moneyOf(row, 5) + change->change, moneyOf(row, 4));
        });
    }
    std::vector<bool> known(runs.size(), false);
    eachPartyAmong(reader, everyVendor(), runs,
                   [&](std::string_view, std::size_t i) { known[i] = true; });
    const auto openOf = [&](const Spelling& s) -> const PayablesSums& {
        return s.run != Rebuild::none && known[s.run] ? s.open : s.lined;
    };
    // The spellings with a document, by number as the vendors' documents list them: those of
    // the open documents come nearly in that order, the few met among the settled alone are
    // sorted apart and merged in.
    std::vector<std::pair<QString, std::size_t>> listed;
    listed.reserve(spellings.size());
    for (std::size_t i = 0; i < spellings.size(); ++i)
        if (openOf(spellings[i]).documents + spellings[i].settled.documents > 0)
            listed.emplace_back(numberText(spellings[i].number), i);
    const auto byNumber = [](const auto& x, const auto& y) { return numberLess(x.first, y.first); };
    const auto rest = std::is_sorted_until(listed.begin(), listed.end(), byNumber);
    if (rest != listed.end()) {
        std::sort(rest, listed.end(), byNumber);
        std::inplace_merge(listed.begin(), rest, listed.end(), byNumber);
    }
    const int n = rules.bucketCount();
    out.reserve(out.size() + qsizetype(listed.size()));
    for (const auto& [number, i] : listed) {
        // Made where it stays, without a move after.
        AgingCustomer& c = out.emplaceBack();
        c.custno = number;
        if (c.sums.buckets.size() != n)
            c.sums = Sums(n);
        openOf(spellings[i]).addTo(c.sums);
        spellings[i].settled.addTo(c.sums);
    }
    return true;
}

template <typename Change>
void readLater(report::ReportReader& reader, const Statement& s, Rebuild& b, AgingModel& model,
               Change change) {
    DocumentRows* rows = &model.keepRows(reader, s);
    Recordset& rs = rows->rows();
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        correctionOf(b, numberKey(rs.text(u"invno")), rs, rows, row) += change(rs);
    }
}

// docs in the order of their numbers (numbers[i] docs[i]'s).
void putInNumberOrder(QList<Rebuilt>& docs, const QStringList& numbers) {
    std::vector<qsizetype> order(std::size_t(docs.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
        return numberLess(numbers.at(x), numbers.at(y));
    });
    QList<Rebuilt> sorted;
    sorted.reserve(docs.size());
    for (const qsizetype i : order)
        sorted.append(docs.at(i));
    docs = std::move(sorted);
}

// A party's documents with what its later lines take back: each open one the lines name
// changed, each paid off since added, then all in number order.
void matchLater(PartyDocuments& p, const QHash<QString, Money>& corrections, QList<Rebuilt>& docs) {
    // Each document's number read from its row once, for the match and for the sort.
    QStringList numbers;
    numbers.reserve(docs.size() + p.paidOff.size());
    QHash<QString, qsizetype> openAt;
    openAt.reserve(docs.size());
    for (qsizetype i = 0; i < docs.size(); ++i) {
        numbers << docs.at(i).doc.invno();
        openAt.insert(numberKey(numbers.back()), i);
    }
    bool added = false;
    for (qsizetype k = 0; k < p.paidOff.size(); ++k) {
        const QString& key = p.paidOffKeys.at(k);
        const Money change = corrections.value(key);
        if (const auto it = openAt.constFind(key); it != openAt.constEnd()) {
            docs[*it].doc.balance += change;
        } else {
            Rebuilt& r = p.paidOff[k];
            r.doc.balance += change;
            docs.append(r);
            numbers << r.doc.invno();
            added = true;
        }
    }
    if (added)
        putInNumberOrder(docs, numbers);
}

// A party's open documents with those known from their later lines alone, their balances as
// of the day (Rebuild::corrected), added, all in number order.
void addPaidOff(const PartyDocuments& p, QList<Rebuilt>& docs) {
    QStringList numbers;
    numbers.reserve(docs.size() + p.paidOff.size());
    for (const Rebuilt& r : std::as_const(docs))
        numbers << r.doc.invno();
    for (const Rebuilt& r : p.paidOff) {
        docs.append(r);
        numbers << r.doc.invno();
    }
    putInNumberOrder(docs, numbers);
}

// One vendor's documents as of the day: its open ones taken back, those paid off since added,
// in number order, aged and summed; into the model's documents and, as its customer, the
// model's customers. b's open documents are gathered by owner (Rebuild::gatherOpen).
void rebuildParty(PartyDocuments& p, const Rebuild& b, const AgingRules& rules, AgingModel& model) {
    // Made where it stays, without a move after.
    AgingCustomer& c = model.customers.emplaceBack();
    c.custno = p.no;
    if (c.sums.buckets.size() != rules.bucketCount())
        c.sums = Sums(rules.bucketCount());
    const auto open = b.open.begin() + std::ptrdiff_t(p.openFirst);
    const std::size_t first = model.documents->size();
    const auto add = [&](Rebuilt r) {
        r.doc.bucket = qint8(rules.bucketOf(r.due));
        c.sums.buckets[r.doc.bucket] += r.doc.balance;
        c.sums.balance += r.doc.balance;
        c.sums.total += r.doc.total;
        model.documents->push_back(r.doc);
    };
    // Only a party with later lines needs its documents matched to them.
    if (p.paidOff.isEmpty()) {
        std::for_each(open, open + std::ptrdiff_t(p.openCount), add);
    } else {
        QList<Rebuilt> docs(open, open + std::ptrdiff_t(p.openCount));
        if (b.corrected)
            addPaidOff(p, docs);
        else
            matchLater(p, b.corrections, docs);
        std::for_each(docs.cbegin(), docs.cend(), add);
    }
    c.documents = DocumentRun(model.documents, first, model.documents->size() - first);
}

// The receivables documents as of the day, read once, in place, as the database rebuilds them:
// each customer's as its rows come, those of the charge-back list settled against it. By
// customer number, the owners of the rows, as they come, are the customers the customer query
// would give; by any other sort key it gives them.
void readAsOfDocuments(report::ReportReader& reader, const AsOfRequest& request,
                       const AgingRules& rules, AgingModel& model) {
    const QDate d = request.asOf;
    const Connection::Engine engine = reader.connection().engine();
    const bool ownersInOrder = request.criteria.sort == 0;
    if (!ownersInOrder)
        model.appendCustomers(reader, asOfCustomerQuery(request.criteria, engine, d));
    QHash<QString, QString> memos =
        readMemos(reader, documentMemoQuery(request.criteria, engine, std::nullopt, d));
    const QHash<QString, QDate> chargebacks =
        request.chargebacks ? readChargebacks(reader) : QHash<QString, QDate>();
    DocumentRows& source =
        model.keepRows(reader, asOfDocumentQuery(request.criteria, engine, d, request.chargebacks),
                       std::move(memos));
    Recordset& rs = source.rows();
    const DocumentRows* rows = &source;
    // Each field by its name, in the same order row after row: each is found at once.
    readDocumentsByOwner(rs, model, !ownersInOrder, [&](AgingDocument& doc, int row) {
        const QVariant balance = rs.value(u"bal");
        // A document paid off since of an owner spelled otherwise: left out.
        if (balance.isNull())
            return false;
        const QVariant total = rs.value(u"tot");
        doc.invdate = rs.date(u"invdate");
        QDate due = rs.date(u"duedate");
        if (!due.isValid())
            due = doc.invdate;
        if (rs.toInt(u"cb") == 1) {
            const auto listed = chargebacks.constFind(numberKey(rs.text(u"invno")));
            if (listed != chargebacks.constEnd()) {
                // Charged back after the day: left out with its later lines.
                if (*listed > d)
                    return false;
                due = *listed;
            }
        }
        doc.rows = rows;
        doc.row = row;
        doc.balance = Money::fromRaw(balance.toLongLong());
        doc.totalNull = total.isNull();
        doc.total = doc.totalNull ? Money() : Money::fromRaw(total.toLongLong());
        doc.bucket = qint8(rules.bucketOf(due));
        return true;
    });
}

// Sums in ten-thousandths: the columns, balance, total.
struct RawAsOfSums {
    std::int64_t columns[8] = {};
    std::int64_t balance = 0;
    std::int64_t total = 0;

    void add(int column, std::int64_t b, std::int64_t t) {
        columns[column] += b;
        balance += b;
        total += t;
    }
};

// The documents of one spelling of a customer number in the as-of sums of one pass: what they
// add up to when the spelling is the customer's own (their later lines taken back, those settled
// since counted), and when it is not (today's balances, those settled since counting nothing).
struct AsOfSpelling {
    std::string number;
    RawAsOfSums own;
    RawAsOfSums other;
};

// One customer number of the as-of sums of one pass, as the engine compares numbers: the sums
// of each spelling of it its documents give, nearly always one.
struct AsOfOwner {
    AsOfSpelling first;
    std::vector<AsOfSpelling> others;

    AsOfSpelling& spelling(std::string_view number) {
        if (first.number == number)
            return first;
        for (AsOfSpelling& s : others)
            if (s.number == number)
                return s;
        others.push_back({std::string(number), {}, {}});
        return others.back();
    }
    template <typename F>
    void eachSpelling(F&& f) const {
        f(first);
        for (const AsOfSpelling& s : others)
            f(s);
    }
};

// What the receivables lines booked after the day change, by document number as the engine
// compares numbers (in ten-thousandths, each amount rounded as the statements round it); and the
// numbers of the charge-back list with a date, likewise, with their dates as the list's first
// dated row of a number gives them. False on the server.
struct LaterChanges {
    std::unordered_map<std::string, std::int64_t> change;
    std::unordered_set<std::string> listed;
    QHash<QString, QDate> chargebacks;
};

bool readLaterChanges(report::ReportReader& reader, QDate d, bool withChargebacks,
                      LaterChanges& out) {
    std::string key;
    const Statement lines = asOfLaterLineRows(d);
    const bool onFile = reader.eachRow(lines.sql, lines.params, [&](const SqliteRow& row) {
        if (row.isNull(0))
            return;
        const std::int64_t a = roundedTenThousandths(row.toDouble(2));
        const std::int64_t f = roundedTenThousandths(row.toDouble(3));
        const std::string_view type = row.text(1);
        key.assign(row.text(0));
        foldNumber(key);
        out.change[key] += type == "NSF" ? -a - f : type == "RFN" ? -a : a + f;
    });
    if (!onFile)
        return false;
    if (withChargebacks) {
        reader.eachRow(QStringLiteral("SELECT invno FROM soinvcb WHERE cbdate IS NOT NULL"), {},
                       [&](const SqliteRow& row) {
                           if (row.isNull(0))
                               return;
                           key.assign(row.text(0));
                           foldNumber(key);
                           out.listed.insert(key);
                       });
        if (!out.listed.empty())
            out.chargebacks = readChargebacks(reader);
    }
    return true;
}

// The documents of the receivables detail as of the day on a company file, read once, in
// place, as asOfDocumentQuery gives them: those dated by the day open today straight down their
// index, and those settled since found by their later lines, each with today's balance less
// what its later lines booked (its owner spelled otherwise than the customer: an open one keeps
// today's balance, a settled one is left out), those of the charge-back list settled against
// it; the customers of the choice then found among their owners (a seek each, or a walk down
// the customers' numbers when they are most of them), each with its documents by number, so
// that a run costs what its documents of the day cost. False on the server.
bool readAsOfDocumentsInOnePass(report::ReportReader& reader, const AsOfRequest& request,
                                const AgingRules& rules, AgingModel& model) {
    const QDate d = request.asOf;
    LaterChanges later;
    if (!readLaterChanges(reader, d, request.chargebacks, later))
        return false;
    const Connection::Engine engine = reader.connection().engine();
    DocumentRows& open = model.keepRows(
        reader, asOfOpenDocumentRows(request.criteria, d),
        readMemos(reader, documentMemoQuery(request.criteria, engine, std::nullopt, d)));
    DocumentRows* settled = nullptr;
    if (!later.change.empty())
        settled = &model.keepRows(reader, asOfSettledDocumentRows(request.criteria, d, true));

    // A document of the day as its row gives it, and whose number (folded) it is.
    struct Dated {
        AgingDocument doc;
        std::string invno;     // folded
        std::size_t owner;     // position in numbers
        std::size_t spelling;  // position in its owner's spellings
        bool open;
        bool sameSpelling;
    };
    std::vector<Dated> dated;
    std::vector<std::string> numbers;  // each owner once, as first spelled
    std::unordered_map<std::string, std::size_t> ownerAt;
    // By owner: the spellings of its number its documents give.
    std::vector<std::vector<std::string>> spellings;
    std::string key;
    const auto readRows = [&](DocumentRows& source, bool isOpen) {
        Recordset& rs = source.rows();
        int row = 0;
        // The owner's spelling as the rows before gave it: a row of the same owner is told by
        // its characters, without a text made for it.
        std::u16string current;
        std::size_t owner = 0, spelling = 0;
        std::string spelled;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            ++row;
            const QStringView no = rs.textView(u"custno");
            if (row == 1 || QStringView(current) != no) {
                current.assign(no.utf16(), std::size_t(no.size()));
                spelled = utf8Of(no);
                key = spelled;
                foldNumber(key);
                const auto [at, added] = ownerAt.emplace(key, numbers.size());
                if (added) {
                    numbers.push_back(spelled);
                    spellings.emplace_back();
                }
                owner = at->second;
                std::vector<std::string>& known = spellings[owner];
                spelling =
                    std::size_t(std::find(known.begin(), known.end(), spelled) - known.begin());
                if (spelling == known.size())
                    known.push_back(spelled);
            }
            Dated x;
            x.doc.rows = &source;
            x.doc.row = row;
            x.owner = owner;
            x.spelling = spelling;
            x.open = isOpen;
            x.invno = utf8Of(rs.textView(u"invno"));
            foldNumber(x.invno);
            x.doc.invdate = rs.date(u"invdate");
            QDate due = rs.date(u"duedate");
            if (!due.isValid())
                due = x.doc.invdate;
            if (!later.listed.empty() && later.listed.count(x.invno)) {
                const auto cb = later.chargebacks.constFind(numberKey(rs.text(u"invno")));
                if (cb != later.chargebacks.constEnd()) {
                    // Charged back after the day: left out with its later lines.
                    if (*cb > d)
                        continue;
                    due = *cb;
                }
            }
            x.doc.bucket = qint8(rules.bucketOf(due));
            x.doc.totalNull = rs.isNull(u"total");
            x.doc.total = x.doc.totalNull
                              ? Money()
                              : Money::fromRaw(roundedTenThousandths(rs.toDouble(u"total")));
            x.doc.balance = Money::fromRaw(roundedTenThousandths(rs.toDouble(u"balance")));
            x.sameSpelling = false;
            dated.push_back(std::move(x));
        }
    };
    readRows(open, true);
    if (settled)
        readRows(*settled, false);

    // The customers of the choice among the owners, in their order; each owner's documents
    // then by number, as the engine compares numbers.
    std::vector<qsizetype> partyOf(numbers.size(), -1);
    std::vector<std::string> uidOf(numbers.size());
    const int n = rules.bucketCount();
    eachSelectedCustomerAmong(reader, request.criteria, numbers,
                              [&](std::string_view uid, std::size_t i) {
                                  partyOf[i] = model.customers.size();
                                  uidOf[i].assign(uid);
                                  AgingCustomer c;
                                  c.custno = numberText(uid);
                                  if (c.sums.buckets.size() != n)
                                      c.sums = Sums(n);
                                  model.customers.append(std::move(c));
                              });
    std::vector<std::size_t> order;
    order.reserve(dated.size());
    for (std::size_t i = 0; i < dated.size(); ++i) {
        Dated& x = dated[i];
        if (partyOf[x.owner] < 0)
            continue;
        x.sameSpelling = spellings[x.owner][x.spelling] == uidOf[x.owner];
        if (x.sameSpelling) {
            if (const auto it = later.change.find(x.invno); it != later.change.end())
                x.doc.balance += Money::fromRaw(it->second);
        } else if (!x.open) {
            // Settled since, of an owner spelled otherwise: left out.
            continue;
        }
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const qsizetype pa = partyOf[dated[a].owner], pb = partyOf[dated[b].owner];
        return pa != pb ? pa < pb : dated[a].invno < dated[b].invno;
    });
    DocumentList& documents = *model.documents;
    documents.reserve(documents.size() + order.size());
    for (std::size_t k = 0; k < order.size();) {
        const qsizetype party = partyOf[dated[order[k]].owner];
        AgingCustomer& c = model.customers[party];
        const std::size_t first = documents.size();
        for (; k < order.size() && partyOf[dated[order[k]].owner] == party; ++k) {
            const AgingDocument& doc = dated[order[k]].doc;
            c.sums.buckets[doc.bucket] += doc.balance;
            c.sums.balance += doc.balance;
            c.sums.total += doc.total;
            documents.push_back(doc);
        }
        c.documents = DocumentRun(model.documents, first, documents.size() - first);
    }
    return true;
}

// The sums of the receivables as of the day on a company file, in one pass over what they need,
// as the grouped statement (asOfSumsQuery, and the charge-back documents after it) adds them up:
// the lines booked after the day into a table by document number (the change each makes, in
// ten-thousandths, its amounts rounded as the statement rounds them), then the selected
// documents open today and those settled since, each read once and added up by its customer
// number as the engine compares numbers; then the customers of the choice among those numbers,
// in the order of the sort key, each with the sums of its documents. A document whose owner is
// spelled otherwise than its customer keeps today's balance and, settled since, counts for
// nothing; either way the customer is listed. A document of the charge-back list charged back
// after the day is left out, one charged back by then ages from that day. On the server
// nothing is read: false.
bool sumAsOfInOnePass(report::ReportReader& reader, const AsOfRequest& request,
                      const AgingRules& rules, QList<AgingCustomer>& out) {
    const QDate d = request.asOf;
    const int n = rules.bucketCount();
    LaterChanges changes;
    if (!readLaterChanges(reader, d, request.chargebacks, changes))
        return false;
    const std::unordered_map<std::string, std::int64_t>& later = changes.change;
    const std::unordered_set<std::string>& listed = changes.listed;
    const QHash<QString, QDate>& chargebacks = changes.chargebacks;
    std::string key;

    std::vector<std::string> bounds;
    for (int i = 0; i + 1 < n; ++i)
        bounds.push_back(rules.bound(i).isValid()
                             ? rules.bound(i).toString(Qt::ISODate).toStdString()
                             : std::string());
    // Each customer number of the documents once, as the engine compares numbers, with the
    // sums of each spelling of it they give. The open documents come in the order of their
    // owners' numbers (the index's): an owner is the last one met or a new one. The settled
    // ones come by document number: their owner is sought among those, else among those they
    // brought.
    std::vector<AsOfOwner> owners;
    std::vector<std::string> keys;     // each owner's number folded, the open ones in order
    std::vector<std::string> numbers;  // each owner's number as first spelled
    std::size_t inOrder = 0;           // the owners of the open documents, keys in order
    std::unordered_map<std::string, std::size_t> brought;  // those of the settled ones
    std::string seen, invno;
    AsOfSpelling* spelling = nullptr;
    bool started = false, settledPass = false;
    const auto ownerOf = [&](std::string_view custno) -> std::size_t {
        key.assign(custno);
        foldNumber(key);
        if (!settledPass) {
            if (!owners.empty() && keys.back() == key)
                return owners.size() - 1;
        } else {
            const auto end = keys.begin() + std::ptrdiff_t(inOrder);
            const auto at = std::lower_bound(keys.begin(), end, key);
            if (at != end && *at == key)
                return std::size_t(at - keys.begin());
            if (const auto it = brought.find(key); it != brought.end())
                return it->second;
            brought.emplace(key, owners.size());
        }
        owners.emplace_back();
        owners.back().first.number.assign(custno);
        keys.push_back(key);
        numbers.emplace_back(custno);
        return owners.size() - 1;
    };
    const auto take = [&](const SqliteRow& row, bool open) {
        const std::string_view custno = row.text(0);
        if (!started || custno != seen) {
            started = true;
            seen.assign(custno);
            spelling = &owners[ownerOf(custno)].spelling(custno);
        }
        invno.assign(row.text(1));
        foldNumber(invno);
        const std::int64_t balance = roundedTenThousandths(row.toDouble(5));
        std::int64_t change = 0;
        if (const auto it = later.find(invno); it != later.end())
            change = it->second;
        const std::int64_t total = row.isNull(4) ? 0 : roundedTenThousandths(row.toDouble(4));
        int column = n - 1;
        if (!listed.empty() && listed.count(invno)) {
            QDate due = dateOfText(row.text(3));
            if (!due.isValid())
                due = dateOfText(row.text(2));
            const std::string_view number = row.text(1);
            const auto cb = chargebacks.constFind(
                numberKey(QString::fromUtf8(number.data(), qsizetype(number.size()))));
            if (cb != chargebacks.constEnd()) {
                // Charged back after the day: left out with its later lines.
                if (*cb > d)
                    return;
                due = *cb;
            }
            column = rules.bucketOf(due);
        } else {
            // By due date, the document date without one, against the columns' first days.
            const bool dueNull = row.isNull(3);
            const bool ageNull = dueNull && row.isNull(2);
            const std::string_view age = dueNull ? row.text(2) : row.text(3);
            if (!ageNull)
                for (int i = 0; i + 1 < n; ++i)
                    if (!bounds[std::size_t(i)].empty() && age >= bounds[std::size_t(i)]) {
                        column = i;
                        break;
                    }
        }
        spelling->own.add(column, balance + change, total);
        // Settled since, of an owner spelled otherwise: no figure.
        if (open)
            spelling->other.add(column, balance, total);
    };
    const Statement open = asOfOpenDocumentRows(request.criteria, d);
    reader.eachRow(open.sql, open.params, [&](const SqliteRow& row) { take(row, true); });
    inOrder = owners.size();
    if (!later.empty()) {
        started = false;
        settledPass = true;
        const Statement settled = asOfSettledDocumentRows(request.criteria, d);
        reader.eachRow(settled.sql, settled.params,
                       [&](const SqliteRow& row) { take(row, false); });
    }

    // The customers of the choice with a document of the day, in their order.
    out.reserve(out.size() + qsizetype(numbers.size()));
    eachSelectedCustomerAmong(reader, request.criteria, numbers,
                              [&](std::string_view uid, std::size_t i) {
                                  RawAsOfSums sums;
                                  owners[i].eachSpelling([&](const AsOfSpelling& s) {
                                      const RawAsOfSums& part = s.number == uid ? s.own : s.other;
                                      for (int i = 0; i < n; ++i)
                                          sums.columns[i] += part.columns[i];
                                      sums.balance += part.balance;
                                      sums.total += part.total;
                                  });
                                  // Made where it stays, without a move after.
                                  AgingCustomer& c = out.emplaceBack();
                                  c.custno = numberText(uid);
                                  if (c.sums.buckets.size() != n)
                                      c.sums = Sums(n);
                                  for (int i = 0; i < n; ++i)
                                      c.sums.buckets[i] = Money::fromRaw(sums.columns[i]);
                                  c.sums.balance = Money::fromRaw(sums.balance);
                                  c.sums.total = Money::fromRaw(sums.total);
                              });
    return true;
}

// The sums of the receivables as of the day, one grouped row a customer in the order of the
// sort key; the documents of the charge-back list are settled one by one against that list. On
// a company file one pass gives the same (sumAsOfInOnePass).
AgingModel buildAsOfSums(report::ReportReader& reader, const AsOfRequest& request,
                         const AgingRules& rules, AgingModel model) {
    const QDate d = request.asOf;
    const Connection::Engine engine = reader.connection().engine();
    const int n = rules.bucketCount();
    const bool withChargebacks = request.chargebacks;
    if (sumAsOfInOnePass(reader, request, rules, model.customers)) {
        for (const AgingCustomer& c : std::as_const(model.customers))
            model.totals.add(c.sums);
        return model;
    }
    {
        const Statement st = asOfSumsQuery(request.criteria, engine, rules, withChargebacks);
        Recordset rs = reader.query(st.sql, st.params);
        model.customers = readPartySums(rs, n);
    }
    if (withChargebacks) {
        const QHash<QString, QDate> chargebacks = readChargebacks(reader);
        const Statement st = asOfChargebackDocumentQuery(request.criteria, engine, d);
        Recordset rs = reader.query(st.sql, st.params);
        QHash<QString, qsizetype> at;
        for (qsizetype i = 0; i < model.customers.size(); ++i)
            at.insert(model.customers.at(i).custno, i);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const auto party = at.constFind(rs.text(u"owner"));
            if (party == at.constEnd())
                continue;
            QDate due = FieldValue::toDate(rs.value(u"duedate"));
            if (!due.isValid())
                due = FieldValue::toDate(rs.value(u"invdate"));
            const auto cb = chargebacks.constFind(numberKey(rs.text(u"invno")));
            if (cb != chargebacks.constEnd()) {
                if (*cb > d)
                    continue;
                due = *cb;
            }
            const QVariant bal = rs.value(u"bal"), tot = rs.value(u"tot");
            Sums& sums = model.customers[*party].sums;
            const Money balance = bal.isNull() ? Money() : Money::fromRaw(bal.toLongLong());
            sums.buckets[rules.bucketOf(due)] += balance;
            sums.balance += balance;
            if (!tot.isNull())
                sums.total += Money::fromRaw(tot.toLongLong());
        }
    }
    for (const AgingCustomer& c : std::as_const(model.customers))
        model.totals.add(c.sums);
    return model;
}

}  // namespace

AgingModel buildAsOf(report::ReportReader& reader, const AsOfRequest& request) {
    const QDate d = request.asOf;
    const AgingRules rules(BucketSet::Five, d);
    AgingModel model;
    model.request.criteria = request.criteria;
    model.request.criteria.group = 0;
    model.request.criteria.period = 0;
    model.request.buckets = BucketSet::Five;
    model.request.basis = AgingBasis::DueDate;
    model.request.today = d;
    model.request.applyPeriod = false;
    model.totals = Sums(rules.bucketCount());
    if (!request.documentLines && request.ledger == Ledger::Receivables)
        return buildAsOfSums(reader, request, rules, std::move(model));
    if (!request.documentLines && request.ledger == Ledger::Payables &&
        sumPayablesAsOfInOnePass(reader, d, rules, model.customers)) {
        for (const AgingCustomer& c : std::as_const(model.customers))
            model.totals.add(c.sums);
        return model;
    }

    if (request.ledger == Ledger::Receivables) {
        if (!readAsOfDocumentsInOnePass(reader, request, rules, model))
            readAsOfDocuments(reader, request, rules, model);
    } else {
        Rebuild b;
        if (!readPayablesAsOfInOnePass(reader, d, b, model)) {
            readOpen(reader, payablesDocumentQuery(d), b, model);
            readLater(reader, payablesLaterLineQuery(d), b, model, [d](const Recordset& rs) {
                return payablesLineCorrection(rs.value(u"payflag").toInt(),
                                              FieldValue::toDate(rs.value(u"linedate")), d,
                                              rs.money(u"amount"), rs.money(u"freight"));
            });
        }
        // Every vendor with a document of the day, also one the vendor table lacks, by number.
        // The open documents give them in order; the few known from later lines alone come
        // after them, sorted apart and merged in (no two are the same number).
        std::vector<std::size_t> order(b.parties.size());
        std::iota(order.begin(), order.end(), 0);
        const auto byNumber = [&](std::size_t x, std::size_t y) {
            return numberLess(b.parties[x].no, b.parties[y].no);
        };
        const auto rest = std::is_sorted_until(order.begin(), order.end(), byNumber);
        if (rest != order.end()) {
            std::sort(rest, order.end(), byNumber);
            std::inplace_merge(order.begin(), rest, order.end(), byNumber);
        }
        b.gatherOpen(order);
        model.customers.reserve(model.customers.size() + qsizetype(order.size()));
        for (const std::size_t i : order)
            rebuildParty(b.parties[i], b, rules, model);
    }
    for (const AgingCustomer& c : std::as_const(model.customers))
        model.totals.add(c.sums);
    return model;
}

AgingModel buildAsOfByGroup(report::ReportReader& reader, const AgingLists& lists,
                            const AsOfRequest& request) {
    const QDate d = request.asOf;
    const AgingRules rules(BucketSet::Five, d);
    const Connection::Engine engine = reader.connection().engine();
    AgingModel model;
    model.request.criteria = request.criteria;
    model.request.criteria.period = 0;
    model.request.buckets = BucketSet::Five;
    model.request.basis = AgingBasis::DueDate;
    model.request.today = d;
    model.request.applyPeriod = false;
    model.totals = Sums(rules.bucketCount());

    model.appendCustomers(reader, asOfCustomerQuery(request.criteria, engine, d));
    // Today's open documents at today's balances, read once, in place.
    DocumentRows* rows =
        &model.keepRows(reader, documentQuery(request.criteria, engine, std::nullopt));
    Recordset& rs = rows->rows();
    readDocumentsByOwner(rs, model, true, [&](AgingDocument& doc, int row) {
        doc.rows = rows;
        doc.row = row;
        doc.invdate = rs.date(u"invdate");
        const QDate due = rs.date(u"duedate");
        doc.total = rs.money(u"total");
        doc.totalNull = doc.total.isZero() && rs.isNull(u"total");
        doc.balance = rs.money(u"balance");
        doc.bucket = qint8(rules.bucketOf(due.isValid() ? due : doc.invdate));
        return true;
    });
    for (const AgingCustomer& c : std::as_const(model.customers))
        model.totals.add(c.sums);
    groupCustomers(model, lists);
    return model;
}

}  // namespace aging
