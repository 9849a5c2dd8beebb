#pragma once

#include <QString>
#include <QStringList>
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
