/*
 * Answers type-ahead searches on the item list by binary search in memory. load() and setEntries()
 * sort the entries, then indexNames() derives a name order and a tree of minima from their
 * positions, so it has to run last. The number searches read the entries directly, while
 * firstByName() goes through the two derived vectors.
 */
#include "desktop/in/ItemNameList.h"

#include <algorithm>
#include <climits>

#include "base/Recordset.h"
#include "server/clsServer.h"

namespace {

// The name only breaks ties: "ab1" and "AB1" count as one number, so their names decide.
bool before(const ItemNameList::Entry& a, const ItemNameList::Entry& b) {
    const int c = a.uid.compare(b.uid, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.uname.compare(b.uname, Qt::CaseInsensitive) < 0;
}

}  // namespace

bool ItemNameList::load(clsServer& server) {
    m_entries.clear();
    // In key order, which the item key's index gives without a sort; the rows of one number
    // (a matrix item's cells) are put in name order below when they are not.
    Recordset rs = server.Get_sqlResult(QStringLiteral("SELECT uid, uname FROM item ORDER BY uid"));
    if (!rs.hasField(u"uid") || !rs.hasField(u"uname"))
        return false;
    const int uid = rs.fieldIndex(u"uid");
    const int uname = rs.fieldIndex(u"uname");
    m_entries.reserve(size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext())
        m_entries.push_back({rs.value(uid).toString(), rs.value(uname).toString()});
    // Both engines compare keys without regard to case already; the order searched is this one.
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), before))
        std::stable_sort(m_entries.begin(), m_entries.end(), before);
    indexNames();
    return true;
}

void ItemNameList::setEntries(std::vector<Entry> entries) {
    m_entries = std::move(entries);
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), before))
        std::stable_sort(m_entries.begin(), m_entries.end(), before);
    indexNames();
}

void ItemNameList::clear() {
    m_entries.clear();
    m_byName.clear();
    m_minTree.clear();
}

void ItemNameList::indexNames() {
    const int n = size();
    m_byName.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_byName[size_t(i)] = i;
    std::stable_sort(m_byName.begin(), m_byName.end(), [this](int a, int b) {
        return m_entries[size_t(a)].uname.compare(m_entries[size_t(b)].uname, Qt::CaseInsensitive) <
               0;
    });
    // Leaves sit at n to 2n-1 in name order and node i takes the smaller of nodes 2i and 2i+1,
    // hence the downward loop. Name order 2, 0, 1 gives leaves 3 to 5 and 0 in node 2.
    m_minTree.assign(size_t(2 * n), INT_MAX);
    for (int i = 0; i < n; ++i)
        m_minTree[size_t(n + i)] = m_byName[size_t(i)];
    for (int i = n - 1; i >= 1; --i)
        m_minTree[size_t(i)] = std::min(m_minTree[size_t(2 * i)], m_minTree[size_t(2 * i + 1)]);
}

int ItemNameList::lowerBound(const QString& uid) const {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), uid,
                                     [](const Entry& e, const QString& key) {
                                         return e.uid.compare(key, Qt::CaseInsensitive) < 0;
                                     });
    return int(it - m_entries.begin());
}

int ItemNameList::firstByNumber(const QString& prefix) const {
    // Numbers beginning with the text sort together from here, so one test settles it: in A9, AB1,
    // AC1 the text "AA" lands on AB1 and gives -1.
    const int i = lowerBound(prefix);
    if (i >= size() || !m_entries[size_t(i)].uid.startsWith(prefix, Qt::CaseInsensitive))
        return -1;
    return i;
}

int ItemNameList::firstByName(const QString& prefix) const {
    const qsizetype len = prefix.size();
    // Cut to the prefix length, names that begin with it compare equal and form one run, lo to hi.
    auto head = [len](const QString& s) { return QStringView(s).left(len); };
    const auto lo =
        std::lower_bound(m_byName.begin(), m_byName.end(), prefix, [&](int e, const QString& key) {
            return head(m_entries[size_t(e)].uname).compare(key, Qt::CaseInsensitive) < 0;
        });
    const auto hi = std::upper_bound(lo, m_byName.end(), prefix, [&](const QString& key, int e) {
        return QStringView(key).compare(head(m_entries[size_t(e)].uname), Qt::CaseInsensitive) < 0;
    });
    const int n = size();
    int best = INT_MAX;
    // Climbs from both ends of the half-open run, taking nodes that lie wholly inside it. With
    // name order 2, 0, 1 and a run of its last two names, 4 and 6 become 2 and 3, and node 2 gives
    // 0.
    for (int l = int(lo - m_byName.begin()) + n, r = int(hi - m_byName.begin()) + n; l < r;
         l >>= 1, r >>= 1) {
        if (l & 1)
            best = std::min(best, m_minTree[size_t(l++)]);
        if (r & 1)
            best = std::min(best, m_minTree[size_t(--r)]);
    }
    return best == INT_MAX ? -1 : best;
}

int ItemNameList::step(const QString& from, bool up) const {
    const int start = firstByNumber(from);
    if (start < 0)
        return -1;
    if (up)
        return start - 1;
    // Skips duplicates: from "A1" in A1, A1, A2 the result is 2. A partial "A" sorts before the
    // entry found, so that entry itself is returned.
    const auto it = std::upper_bound(m_entries.begin() + start, m_entries.end(), from,
                                     [](const QString& key, const Entry& e) {
                                         return key.compare(e.uid, Qt::CaseInsensitive) < 0;
                                     });
    return it == m_entries.end() ? -1 : int(it - m_entries.begin());
}
