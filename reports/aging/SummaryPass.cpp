#include "reports/aging/SummaryPass.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/SqliteConnection.h"
#include "common/report/ReportReader.h"

namespace aging {

void foldNumber(std::string& key) {
    for (char& ch : key)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch + ('a' - 'A'));
}

std::int64_t roundedTenThousandths(double x) {
    const double r = x * 10000;
    return r >= 0 ? std::int64_t(r + 0.5) : -std::int64_t(-r + 0.5);
}

namespace {

// One customer's sums in ten-thousandths: the columns, balance, total; and the documents due
// before the cut-off.
struct RawSums {
    std::vector<std::int64_t> columns;
    std::int64_t balance = 0;
    std::int64_t total = 0;
    long long kept = 0;
};

std::string isoText(QDate d) {
    return d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string();
}

}  // namespace

namespace {

// The numbers as a JSON array of texts.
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

}  // namespace

void eachSelectedCustomerAmong(report::ReportReader& reader, const AgingCriteria& criteria,
                               const std::vector<std::string>& numbers,
                               const std::function<void(std::string_view)>& each) {
    if (numbers.empty())
        return;
    // The engine counts the table's entries without reading them.
    double customers = 0;
    reader.eachRow(QStringLiteral("SELECT COUNT(*) FROM customer"), {},
                   [&](const SqliteRow& row) { customers = row.toDouble(0); });
    // A seek costs some times a step of the walk down the numbers.
    const bool seek = double(numbers.size()) * 4 < customers;
    const Statement s = seek ? selectedCustomersAmong(criteria, jsonTexts(numbers))
                             : selectedCustomers(criteria, Connection::Engine::Sqlite);
    reader.eachRow(s.sql, s.params, [&](const SqliteRow& row) { each(row.text(0)); });
}

bool sumCustomersInOnePass(report::ReportReader& reader, const AgingCriteria& criteria,
                           const AgingRules& rules, AgingBasis basis,
                           std::optional<QDate> dueBefore, QList<AgingCustomer>& out) {
    const int n = rules.bucketCount();
    // The bounds as the statement binds them, ISO texts compared with the stored dates; an
    // invalid bound (bound as Null) takes no date.
    std::vector<std::string> bounds;
    for (int i = 0; i + 1 < n; ++i)
        bounds.push_back(isoText(rules.bound(i)));
    const std::string cutoff = dueBefore ? isoText(*dueBefore) : std::string();

    std::unordered_map<std::string, RawSums> byCustomer;
    std::string seen, key;
    std::vector<std::string> numbers;  // each customer number once, as first spelled
    RawSums* current = nullptr;
    const Statement rows = openDocumentSumRows(criteria);
    const bool onFile = reader.eachRow(rows.sql, rows.params, [&](const SqliteRow& row) {
        const std::string_view custno = row.text(0);
        if (!current || custno != seen) {
            seen.assign(custno);
            key = seen;
            foldNumber(key);
            current = &byCustomer[key];
            if (current->columns.empty()) {
                current->columns.assign(std::size_t(n), 0);
                numbers.push_back(seen);
            }
        }
        const bool dueNull = row.isNull(3);
        const std::string_view due = row.text(3);
        if (dueBefore) {
            if (dueNull || cutoff.empty() || !(due < cutoff))
                return;
            ++current->kept;
        }
        bool ageNull = dueNull;
        std::string_view age = due;
        if (basis != AgingBasis::DueDate && row.text(1) != "INV") {
            ageNull = row.isNull(2);
            age = row.text(2);
        }
        int column = n - 1;
        if (!ageNull)
            for (int i = 0; i + 1 < n; ++i)
                if (!bounds[std::size_t(i)].empty() && age >= bounds[std::size_t(i)]) {
                    column = i;
                    break;
                }
        const std::int64_t balance = roundedTenThousandths(row.toDouble(5));
        current->columns[std::size_t(column)] += balance;
        current->balance += balance;
        if (!row.isNull(4))
            current->total += roundedTenThousandths(row.toDouble(4));
    });
    if (!onFile)
        return false;

    // The customers of the choice in their order, among those the pass found.
    out.reserve(out.size() + qsizetype(byCustomer.size()));
    eachSelectedCustomerAmong(reader, criteria, numbers, [&](std::string_view uid) {
        key.assign(uid);
        foldNumber(key);
        const auto it = byCustomer.find(key);
        if (it == byCustomer.end())
            return;
        const RawSums& raw = it->second;
        AgingCustomer c;
        c.custno = QString::fromUtf8(uid.data(), qsizetype(uid.size()));
        // With a cut-off a customer without a document due before it is left out.
        c.skipped = dueBefore && raw.kept == 0;
        c.sums = Sums(n);
        if (!c.skipped) {
            for (int i = 0; i < n; ++i)
                c.sums.buckets[i] = Money::fromRaw(raw.columns[std::size_t(i)]);
            c.sums.balance = Money::fromRaw(raw.balance);
            c.sums.total = Money::fromRaw(raw.total);
        }
        out.append(std::move(c));
    });
    return true;
}

}  // namespace aging
