#include "common/report/ReportReader.h"

#include "base/SqliteConnection.h"

namespace report {

ReportReader::ReportReader(Connection& connection) : m_conn(connection) {
    m_conn.beginRead();
    m_open = true;
}

ReportReader::~ReportReader() {
    try {
        end();
    } catch (...) {
        // Nothing was written; a failed end of a read leaves nothing to undo.
    }
}

Recordset ReportReader::query(const QString& sql, const QVariantList& params) {
    m_statements.append({sql, params});
    return m_conn.query(sql, params);
}

bool ReportReader::eachRow(const QString& sql, const QVariantList& params,
                           const std::function<void(const SqliteRow&)>& each) {
    auto* file = dynamic_cast<SqliteConnection*>(&m_conn);
    if (!file)
        return false;
    m_statements.append({sql, params});
    file->eachRow(sql, params, each);
    return true;
}

void ReportReader::end() {
    if (!m_open)
        return;
    m_open = false;
    if (m_conn.inTransaction())
        m_conn.rollback();
}

}  // namespace report
