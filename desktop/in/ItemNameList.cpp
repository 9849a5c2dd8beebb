#include "desktop/in/ItemNameList.h"

#include <algorithm>

#include "base/Recordset.h"
#include "server/clsServer.h"

namespace {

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
    return true;
}

int ItemNameList::lowerBound(const QString& uid) const {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), uid,
                                     [](const Entry& e, const QString& key) {
                                         return e.uid.compare(key, Qt::CaseInsensitive) < 0;
                                     });
    return int(it - m_entries.begin());
}
