#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "base/Recordset.h"

// Fields of one record set matched once to the columns of another, so that copying row after
// row does not look names up again. A name either side lacks fails as reading it would.
class ColumnMap {
public:
    ColumnMap() = default;
    ColumnMap(const Recordset& from, const Recordset& to, const QStringList& names);
    void add(const Recordset& from, const Recordset& to, const QString& fromName,
             const QString& toName);
    void copy(const Recordset& from, Recordset& to) const;

private:
    std::vector<std::pair<int, int>> m_pairs;
};

// Whether two field lists name the same fields in the same order: what was matched by name
// over the one holds for the other.
bool sameNames(const FieldList& a, const FieldList& b);

// What a posting matched by name between two record sets (a ColumnMap, field positions), kept
// for the next document over record sets with the same field names: a form posts document
// after document with one layout, and matching the names again was a good part of the
// posting's own work. A match that fails (a missing field) is not kept.
template <typename Layout>
class KeptLayout {
public:
    template <typename Build>
    const Layout& of(const Recordset& from, const Recordset& to, Build&& build) {
        if (!m_layout || !sameNames(m_from, from.fields()) || !sameNames(m_to, to.fields())) {
            Layout layout = build();
            m_from = from.fields();
            m_to = to.fields();
            m_layout.emplace(std::move(layout));
        }
        return *m_layout;
    }

private:
    FieldList m_from, m_to;
    std::optional<Layout> m_layout;
};
