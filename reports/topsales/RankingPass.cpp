#include "reports/topsales/RankingPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/SqliteConnection.h"
#include "common/ItemCopyRows.h"
#include "common/report/ReportReader.h"

namespace topsales::pass {

namespace {

// A key as NOCASE compares it: its ASCII letters in lower case.
char folded(char ch) {
    return ch >= 'A' && ch <= 'Z' ? char(ch + ('a' - 'A')) : ch;
}
void fold(std::string& key) {
    for (char& ch : key)
        ch = folded(ch);
}

// Hashing and comparing keys as NOCASE compares them, so that a row's key is looked up as it
// lies in the row, with no folded copy made for it (the tables hold folded keys).
struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        std::size_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
        for (const char ch : key)
            h = (h ^ std::size_t(static_cast<unsigned char>(folded(ch)))) * 1099511628211ull;
        return h;
    }
};
struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (folded(a[i]) != folded(b[i]))
                return false;
        return true;
    }
};

// What the rows of one key summed; a sum without a value stays Null.
struct Sums {
    std::string spelling;  // the key as its first row wrote it
    double amount = 0;
    double quantity = 0;
    bool hasAmount = false;
    bool hasQuantity = false;
};

// The sums by key as NOCASE compares it (ASCII letters folded to lower case), the Null key
// apart. A flat table of open addressing over the groups: with a company's customers in the
// hundreds of thousands, a map of a node per key (a bucket, a node and its key apart in memory,
// an allocation for each) spent more on its lookups than the pass on its reading, and more per
// row the more keys there were.
class Groups {
public:
    Sums& of(const SqliteRow& row, int column) {
        if (row.isNull(column))
            return ofNull();
        return of(row.text(column));
    }
    Sums& ofNull() {
        m_nullKey = true;
        return m_null;
    }
    Sums& of(std::string_view text) {
        const std::uint64_t hash = FoldedHash{}(text);
        const std::uint32_t tag = std::uint32_t(hash);
        for (std::size_t i = slotOf(hash);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.group == 0)
                break;
            if (slot.tag == tag && FoldedEqual{}(m_groups[slot.group - 1].folded, text))
                return m_groups[slot.group - 1].sums;
        }
        Group& g = m_groups.emplace_back();
        g.folded.assign(text);
        fold(g.folded);
        g.sums.spelling.assign(text);
        if (m_groups.size() * 2 > m_slots.size())
            grow();
        else
            place(hash, m_groups.size());
        return g.sums;
    }

    // A group with its ranking figure; folded is null for the Null key.
    struct Entry {
        const std::string* folded;
        const Sums* sums;
        std::optional<double> figure;
    };
    template <typename Figure>
    std::vector<Entry> entries(Figure figure) const {
        std::vector<Entry> out;
        out.reserve(m_groups.size() + 1);
        if (m_nullKey)
            out.push_back({nullptr, &m_null, figure(m_null)});
        for (const Group& g : m_groups)
            out.push_back({&g.folded, &g.sums, figure(g.sums)});
        return out;
    }

private:
    // A slot: the low half of its key's hash and its group's place counted from 1, 0 when
    // empty.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t group = 0;
    };
    struct Group {
        std::string folded;
        Sums sums;
    };

    // The slot a hash starts at: its bits mixed by a multiplication and the top ones taken, so
    // that numbers that differ in their last digit spread over the table.
    std::size_t slotOf(std::uint64_t hash) const {
        return std::size_t((hash * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void place(std::uint64_t hash, std::size_t group) {
        std::size_t i = slotOf(hash);
        while (m_slots[i].group != 0)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = {std::uint32_t(hash), std::uint32_t(group)};
    }
    // Twice as many slots, never more than half of them taken.
    void grow() {
        m_slots.assign(m_slots.size() * 2, Slot{});
        --m_shift;
        for (std::size_t g = 0; g < m_groups.size(); ++g)
            place(FoldedHash{}(m_groups[g].folded), g + 1);
    }

    std::vector<Slot> m_slots = std::vector<Slot>(64);
    int m_shift = 64 - 6;
    std::deque<Group> m_groups;  // whose elements stay put as it grows: a caller keeps their sums
    Sums m_null;
    bool m_nullKey = false;
};

void add(double& sum, bool& has, const SqliteRow& row, int column) {
    if (row.isNull(column))
        return;
    sum += row.toDouble(column);
    has = true;
}

// The rows that can be among the first n by their figure (descending, Null last): the first n
// and every one whose figure lies so close to the n-th's that the grid may print them the
// same; every row when there is no n-th figure. In the order of their key, Null first.
std::vector<Groups::Entry> nearTheCut(std::vector<Groups::Entry> all, int n) {
    if (n <= 0)
        return {};
    std::vector<std::optional<double>> figures;
    figures.reserve(all.size());
    for (const Groups::Entry& e : all)
        figures.push_back(e.figure);
    std::optional<double> last;
    if (int(figures.size()) >= n) {
        const auto ahead = [](const auto& a, const auto& b) { return a && (!b || *a > *b); };
        std::nth_element(figures.begin(), figures.begin() + (n - 1), figures.end(), ahead);
        last = figures[std::size_t(n - 1)];
    }
    if (last) {
        const double floor = *last - 0.01 - std::fabs(*last) * 0.000000001;
        std::erase_if(all, [&](const Groups::Entry& e) { return !e.figure || *e.figure < floor; });
    }
    std::sort(all.begin(), all.end(), [](const Groups::Entry& a, const Groups::Entry& b) {
        return !a.folded ? b.folded != nullptr : b.folded && *a.folded < *b.folded;
    });
    return all;
}

QVariant keyOf(const Groups::Entry& e) {
    return e.folded ? QVariant(QString::fromStdString(e.sums->spelling)) : QVariant();
}

QVariant sumOf(double sum, bool has) {
    return has ? QVariant(sum) : QVariant();
}

void addRow(Recordset& rs, const QVariantList& values) {
    rs.addNew();
    for (int i = 0; i < values.size(); ++i)
        rs.setValue(i, values.at(i));
    rs.update();
}

// The customers' names by their key as the engine compares it: found and uname.
QHash<QString, std::pair<QVariant, QVariant>> names(report::ReportReader& reader,
                                                    const std::vector<Groups::Entry>& kept) {
    QHash<QString, std::pair<QVariant, QVariant>> out;
    constexpr std::size_t kChunk = 200;
    for (std::size_t at = 0; at < kept.size(); at += kChunk) {
        QVariantList keys;
        for (std::size_t i = at; i < std::min(kept.size(), at + kChunk); ++i)
            if (kept[i].folded)
                keys << keyOf(kept[i]);
        if (keys.isEmpty())
            continue;
        QString marks = QStringLiteral("?");
        marks += QStringLiteral(", ?").repeated(keys.size() - 1);
        Recordset rs = reader.query(
            QStringLiteral("SELECT uid, uname FROM customer WHERE uid IN (%1)").arg(marks), keys);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            std::string key = rs.text(0).toStdString();
            fold(key);
            out.insert(QString::fromStdString(key), {rs.value(0), rs.value(1)});
        }
    }
    return out;
}

FieldDef field(const char* name, FieldType type) {
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    return f;
}

}  // namespace

Statement itemLines(QDate from, QDate to) {
    return {QStringLiteral("SELECT itemno, extended, actualqty * qshp FROM soinvdetail "
                           "INDEXED BY soinvdetail_salesitemidx WHERE invdate BETWEEN ? AND ?"),
            {from, to}};
}

Statement customerDocuments(QDate from, QDate to) {
    return {
        QStringLiteral("SELECT custno, total FROM soinv INDEXED BY "
                       "soinv_salesanalysisidx WHERE invdate BETWEEN ? AND ? AND arinvflag = 0"),
        {from, to}};
}

namespace {

// The group of each item number (folded) as its chosen copy row gives it, and the sums of that
// group once a line of the item has been read.
struct ItemGroup {
    std::optional<std::string> group;  // Null: the Null group
    Sums* sums = nullptr;
};

}  // namespace

std::optional<Recordset> items(report::ReportReader& reader, QDate from, QDate to, Rank rank, int n,
                               const QString& groupColumn) {
    Groups groups;
    std::unordered_map<std::string, ItemGroup, FoldedHash, FoldedEqual> itemGroups;
    if (!groupColumn.isEmpty()) {
        const QString sql =
            QStringLiteral("SELECT c.uid, c.%1 FROM itemcopy c WHERE ").arg(groupColumn) +
            itemcopyrows::isChosen(QStringLiteral("c"));
        std::string key;
        if (!reader.eachRow(sql, {}, [&](const SqliteRow& row) {
                key.assign(row.text(0));
                fold(key);
                ItemGroup& g = itemGroups[key];
                if (row.isNull(1))
                    g.group.reset();
                else
                    g.group = std::string(row.text(1));
            }))
            return std::nullopt;
    }
    const Statement s = itemLines(from, to);
    const auto sumsOf = [&](const SqliteRow& row) -> Sums* {
        if (groupColumn.isEmpty())
            return &groups.of(row, 0);
        // A line whose item number has no copy row (or none) is left out, as the join leaves it.
        if (row.isNull(0))
            return nullptr;
        const auto it = itemGroups.find(row.text(0));
        if (it == itemGroups.end())
            return nullptr;
        ItemGroup& g = it->second;
        if (!g.sums)
            g.sums = g.group ? &groups.of(*g.group) : &groups.ofNull();
        return g.sums;
    };
    if (!reader.eachRow(s.sql, s.params, [&](const SqliteRow& row) {
            if (Sums* sums = sumsOf(row)) {
                add(sums->amount, sums->hasAmount, row, 1);
                add(sums->quantity, sums->hasQuantity, row, 2);
            }
        }))
        return std::nullopt;
    const auto figure = [rank](const Sums& s) -> std::optional<double> {
        if (rank == Rank::Amount)
            return s.hasAmount ? s.amount : 0.0;
        return s.hasQuantity ? std::optional<double>(s.quantity) : std::nullopt;
    };
    Recordset rs = Recordset::inMemory(
        {field("grp", FieldType::Text), field("totext", FieldType::Double),
         field("totcount", FieldType::Double), field("rnk", FieldType::Double)});
    for (const Groups::Entry& e : nearTheCut(groups.entries(figure), n))
        addRow(rs, {keyOf(e), sumOf(e.sums->amount, e.sums->hasAmount),
                    sumOf(e.sums->quantity, e.sums->hasQuantity),
                    e.figure ? QVariant(*e.figure) : QVariant()});
    return rs;
}

std::optional<Recordset> customers(report::ReportReader& reader, QDate from, QDate to, int n) {
    Groups groups;
    const Statement s = customerDocuments(from, to);
    if (!reader.eachRow(s.sql, s.params, [&](const SqliteRow& row) {
            Sums& sums = groups.of(row, 0);
            add(sums.amount, sums.hasAmount, row, 1);
        }))
        return std::nullopt;
    const std::vector<Groups::Entry> kept =
        nearTheCut(groups.entries([](const Sums& s) { return s.hasAmount ? s.amount : 0.0; }), n);
    const auto found = names(reader, kept);
    Recordset rs =
        Recordset::inMemory({field("custno", FieldType::Text), field("totext", FieldType::Double),
                             field("rnk", FieldType::Double), field("found", FieldType::Text),
                             field("uname", FieldType::Text)});
    for (const Groups::Entry& e : kept) {
        const auto name = e.folded ? found.value(QString::fromStdString(*e.folded))
                                   : std::pair<QVariant, QVariant>{};
        addRow(rs, {keyOf(e), sumOf(e.sums->amount, e.sums->hasAmount), QVariant(*e.figure),
                    name.first, name.second});
    }
    return rs;
}

}  // namespace topsales::pass
