#include "reports/aging/SummaryPass.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/AsciiCopy.h"
#include "base/SqliteConnection.h"
#include "common/report/ReportReader.h"

namespace aging {

void foldNumber(std::string& key) {
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch + ('a' - 'A'));
}

QString numberText(std::string_view utf8) {
    // Numbers are mostly ASCII: widened as they are, without decoding them.
    QString text(qsizetype(utf8.size()), Qt::Uninitialized);
    if (AsciiCopy::widen(utf8.data(), reinterpret_cast<char16_t*>(text.data()), utf8.size()))
        return text;
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::int64_t roundedTenThousandths(double x) {
    const double r = x * 10000;
    return r >= 0 ? std::int64_t(r + 0.5) : -std::int64_t(-r + 0.5);
}

namespace {

// One customer's sums in ten-thousandths: the columns, balance, total; and the documents due
// before the cut-off.
struct RawSums {
    std::int64_t columns[8] = {};  // the rules have six columns at most
    std::int64_t balance = 0;
    std::int64_t total = 0;
    long long kept = 0;
};

std::string isoText(QDate d) {
    return d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string();
}

}  // namespace

QString jsonTexts(const std::vector<std::string>& numbers) {
    std::string json = "[";
    for (const std::string& n : numbers) {
        if (json.size() > 1)
            json += ',';
        json += '"';
        for (const char ch : n) {
            if (ch == '"' || ch == '\\') {
                json += '\\';
                json += ch;
            } else if (static_cast<unsigned char>(ch) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                json += "\\u00";
                json += hex[(ch >> 4) & 0xf];
                json += hex[ch & 0xf];
            } else {
                json += ch;
            }
        }
        json += '"';
    }
    json += ']';
    return QString::fromStdString(json);
}

namespace {

// Folded numbers, each with the position of its number.
using FoldedKeys = std::vector<std::pair<std::string, std::size_t>>;

// The keys in the engine's order of numbers.
void putInOrder(FoldedKeys& keys) {
    // NOCASE compares the folded bytes, as std::string does.
    if (!std::is_sorted(keys.begin(), keys.end()))
        std::sort(keys.begin(), keys.end());
}

// The numbers by their folded keys, in the engine's order of numbers: each with its position.
FoldedKeys foldedInOrder(const std::vector<std::string>& numbers) {
    FoldedKeys keys;
    keys.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        keys.emplace_back(numbers[i], i);
        foldNumber(keys.back().first);
    }
    putInOrder(keys);
    return keys;
}

// A folded key against a number as NOCASE compares them: the number's ASCII letters folded.
__attribute__((always_inline)) inline int compareFolded(std::string_view key,
                                                        std::string_view number) {
    const std::size_t n = std::min(key.size(), number.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(key[i]);
        unsigned char b = static_cast<unsigned char>(number[i]);
        // Most bytes of two numbers compared are digits, the same as they stand: folded only
        // where they differ.
        if (a == b)
            continue;
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b + ('a' - 'A'));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return key.size() == number.size() ? 0 : key.size() < number.size() ? -1 : 1;
}

}  // namespace

namespace {

// What the meeting of keys with a list the connection keeps needs of it: its numbers folded as
// the keys are, so that they compare as bytes stand, and as texts, so that a party made from one
// shares its text. Made once for each such list (a kept list never changes; a changed file gives
// a new one).
struct KeptParties {
    std::vector<std::string> folded;
    QList<QString> texts;
};

// The same for the list: those of the last few runs, by the list they were made of.
std::shared_ptr<const KeptParties> keptParties(
    const std::shared_ptr<const std::vector<std::string>>& list) {
    struct Made {
        std::weak_ptr<const std::vector<std::string>> of;
        std::shared_ptr<const KeptParties> parties;
    };
    // The customers' and the vendors' lists, the one made longest ago replaced.
    thread_local Made made[2];
    thread_local std::size_t next = 0;
    for (const Made& m : made) {
        if (m.of.lock() == list)
            return m.parties;
    }
    auto parties = std::make_shared<KeptParties>();
    parties->folded = *list;
    for (std::string& number : parties->folded)
        foldNumber(number);
    parties->texts.reserve(qsizetype(list->size()));
    for (const std::string& number : *list)
        parties->texts.append(numberText(number));
    made[next] = {list, parties};
    next = (next + 1) % std::size(made);
    return parties;
}

// A party met: its number as the table spells it, the position of the key it matched, and its
// text when one is at hand (nullptr: none).
using EachParty = std::function<void(std::string_view, std::size_t, const QString*)>;

// The keys met in a list of the parties in the keys' own order, with what keptParties made of
// it: each sought from where the last one was found, in steps that double and then by halves, so
// that a few keys cost a few steps each however long the list is.
void meetInOrder(const std::vector<std::string>& list, const KeptParties& parties,
                 const std::vector<std::pair<std::string, std::size_t>>& keys,
                 const EachParty& each) {
    const std::vector<std::string>& folded = parties.folded;
    const std::size_t n = folded.size();
    std::size_t at = 0;
    for (const auto& [key, position] : keys) {
        const auto below = [&key](const std::string& number) { return number < key; };
        // Every entry before lo is below the key; the one at hi (or the end) is not.
        std::size_t lo = at, hi = at, step = 1;
        while (hi < n && below(folded[hi])) {
            lo = hi + 1;
            hi = lo + step;
            step *= 2;
        }
        hi = std::min(hi, n);
        at = std::size_t(std::partition_point(folded.begin() + std::ptrdiff_t(lo),
                                              folded.begin() + std::ptrdiff_t(hi), below) -
                         folded.begin());
        if (at == n)
            return;
        if (folded[at] == key) {
            each(list[at], position, &parties.texts.at(qsizetype(at)));
            ++at;
        }
    }
}

}  // namespace

namespace {

// eachPartyAmong with the numbers' folded keys in order (foldedInOrder).
void eachPartyAmongKeys(report::ReportReader& reader, const PartyChoice& choice,
                        const std::vector<std::string>& numbers, const FoldedKeys& keys,
                        const EachParty& each) {
    if (numbers.empty())
        return;
    // The list of the choice that the connection still keeps from an earlier run is met in
    // memory, whatever the table's size: neither a count nor a seek reads as little.
    const bool keepable = choice.all.params.isEmpty();
    std::shared_ptr<const std::vector<std::string>> kept =
        keepable ? reader.keptTextsAtHand(choice.all.sql) : nullptr;
    bool seek = false;
    if (!kept) {
        // The engine counts the table's entries without reading them.
        double parties = 0;
        reader.eachRow(QStringLiteral("SELECT COUNT(*) FROM ") + choice.table, {},
                       [&](const SqliteRow& row) { parties = row.toDouble(0); });
        seek = double(numbers.size()) * choice.seekCost < parties;
    }
    const Statement s = seek ? choice.among(jsonTexts(numbers)) : choice.all;
    // The whole table as the connection keeps its list while the file is unchanged: a run after
    // the first reads none of it.
    if (!kept && !seek && keepable)
        kept = reader.keptTexts(s.sql);
    if (kept && choice.byNumber) {
        meetInOrder(*kept, *keptParties(kept), keys, each);
        return;
    }
    const auto eachUid = [&](const std::function<void(std::string_view)>& f) {
        if (kept)
            for (const std::string& uid : *kept)
                f(uid);
        else
            reader.eachRow(s.sql, s.params, [&](const SqliteRow& row) { f(row.text(0)); });
    };
    if (choice.byNumber) {
        // By number the parties come in the keys' own order: the two meet as they go.
        std::size_t next = 0;
        eachUid([&](std::string_view uid) {
            if (next == keys.size())
                return;
            int c;
            while ((c = compareFolded(keys[next].first, uid)) < 0)
                if (++next == keys.size())
                    return;
            if (c == 0)
                each(uid, keys[next++].second, nullptr);
        });
        return;
    }
    std::unordered_map<std::string, std::size_t> at;
    at.reserve(keys.size());
    for (const auto& k : keys)
        at.emplace(k.first, k.second);
    std::string key;
    eachUid([&](std::string_view uid) {
        key.assign(uid);
        foldNumber(key);
        if (const auto it = at.find(key); it != at.end())
            each(uid, it->second, nullptr);
    });
}

}  // namespace

void eachPartyAmong(report::ReportReader& reader, const PartyChoice& choice,
                    const std::vector<std::string>& numbers,
                    const std::function<void(std::string_view, std::size_t)>& each) {
    if (!numbers.empty())
        eachPartyAmongKeys(
            reader, choice, numbers, foldedInOrder(numbers),
            [&](std::string_view uid, std::size_t i, const QString*) { each(uid, i); });
}

void eachSelectedCustomerAmong(report::ReportReader& reader, const AgingCriteria& criteria,
                               const std::vector<std::string>& numbers,
                               const std::function<void(std::string_view, std::size_t)>& each) {
    eachPartyAmong(
        reader,
        {QStringLiteral("customer"), selectedCustomers(criteria, Connection::Engine::Sqlite),
         [&](const QString& json) { return selectedCustomersAmong(criteria, json); },
         criteria.sort == 0},
        numbers, each);
}

bool sumCustomersInOnePass(report::ReportReader& reader, const AgingCriteria& criteria,
                           const AgingRules& rules, AgingBasis basis,
                           std::optional<QDate> dueBefore, QList<AgingCustomer>& out) {
    return sumPartiesInOnePass(
        reader, openDocumentSumRows(criteria, basis),
        {QStringLiteral("customer"), selectedCustomers(criteria, Connection::Engine::Sqlite),
         [&](const QString& json) { return selectedCustomersAmong(criteria, json); },
         criteria.sort == 0},
        rules, basis, dueBefore, out);
}

bool sumPartiesInOnePass(report::ReportReader& reader, const Statement& rows,
                         const PartyChoice& choice, const AgingRules& rules, AgingBasis basis,
                         std::optional<QDate> dueBefore, QList<AgingCustomer>& out) {
    const int n = rules.bucketCount();
    // The bounds as the statement binds them, ISO texts compared with the stored dates; an
    // invalid bound (bound as Null) takes no date.
    std::vector<std::string> bounds;
    for (int i = 0; i + 1 < n; ++i)
        bounds.push_back(isoText(rules.bound(i)));
    const std::string cutoff = dueBefore ? isoText(*dueBefore) : std::string();

    // The rows come by owner as the engine compares numbers: a number once past does not
    // come again, though its spellings may alternate.
    std::vector<RawSums> sums;
    std::vector<std::string> numbers;  // each customer number once, as first spelled
    FoldedKeys keys;                   // their folded numbers, in the order they came
    RawSums* current = nullptr;
    const bool onFile = reader.eachRow(rows.sql, rows.params, [&](const SqliteRow& row) {
        // A number spelled as the one before belongs to the same customer; one spelled
        // otherwise may still be its number.
        const std::string_view custno = row.text(0);
        if (!current ||
            (custno != numbers.back() && compareFolded(keys.back().first, custno) != 0)) {
            keys.emplace_back(custno, sums.size());
            foldNumber(keys.back().first);
            sums.emplace_back();
            numbers.emplace_back(custno);
            current = &sums.back();
        }
        const std::string_view due = row.text(3);
        if (dueBefore) {
            if (row.isNull(3) || cutoff.empty() || !(due < cutoff))
                return;
            ++current->kept;
        }
        // An undated document (Null, read as the empty text) is past every bound: the last
        // column.
        std::string_view age = due;
        if (basis != AgingBasis::DueDate && row.text(1) != "INV")
            age = row.text(2);
        int column = n - 1;
        for (int i = 0; i + 1 < n; ++i)
            if (!bounds[std::size_t(i)].empty() && age >= bounds[std::size_t(i)]) {
                column = i;
                break;
            }
        const std::int64_t balance = roundedTenThousandths(row.toDouble(5));
        current->columns[column] += balance;
        current->balance += balance;
        // A Null total reads as 0, and adds nothing.
        current->total += roundedTenThousandths(row.toDouble(4));
    });
    if (!onFile)
        return false;

    // The customers of the choice in their order, among those the pass found.
    out.reserve(out.size() + qsizetype(sums.size()));
    putInOrder(keys);
    eachPartyAmongKeys(reader, choice, numbers, keys,
                       [&](std::string_view uid, std::size_t i, const QString* text) {
                           const RawSums& raw = sums[i];
                           // Made where it stays, without a move after.
                           AgingCustomer& c = out.emplaceBack();
                           c.custno = text ? *text : numberText(uid);
                           // With a cut-off a customer without a document due before it is left
                           // out.
                           c.skipped = dueBefore && raw.kept == 0;
                           if (c.sums.buckets.size() != n)
                               c.sums = Sums(n);
                           if (!c.skipped) {
                               for (int i = 0; i < n; ++i)
                                   c.sums.buckets[i] = Money::fromRaw(raw.columns[i]);
                               c.sums.balance = Money::fromRaw(raw.balance);
                               c.sums.total = Money::fromRaw(raw.total);
                           }
                       });
    return true;
}

}  // namespace aging
