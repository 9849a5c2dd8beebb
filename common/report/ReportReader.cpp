#include "common/report/ReportReader.h"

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

void ReportReader::end() {
    if (!m_open)
        return;
    m_open = false;
    if (m_conn.inTransaction())
        m_conn.rollback();
}

}  // namespace report
