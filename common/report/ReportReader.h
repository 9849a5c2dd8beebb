#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

#include "base/Connection.h"
#include "base/Recordset.h"

class SqliteRow;

// How a report reads: every query of one run inside one read transaction, so that what it
// prints is one snapshot of the database even while postings commit meanwhile. A failing query
// throws DbError, which ends the run; nothing of it is shown. The transaction ends with end()
// (before a modal preview shows) or when the reader goes away.
namespace report {

class ReportReader {
public:
    explicit ReportReader(Connection& connection);
    ~ReportReader();
    ReportReader(const ReportReader&) = delete;
    ReportReader& operator=(const ReportReader&) = delete;

    Connection& connection() { return m_conn; }
    Recordset query(const QString& sql, const QVariantList& params = {});
    // On a company file, the statement's rows handed to each one after the other without a
    // record set (SqliteConnection::eachRow), and true; on the server nothing is run: false.
    bool eachRow(const QString& sql, const QVariantList& params,
                 const std::function<void(const SqliteRow&)>& each);
    void end();

    // The statements this reader ran, with their values, for the benchmarks' query plans.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    const QList<Statement>& statements() const { return m_statements; }

private:
    Connection& m_conn;
    bool m_open = false;
    QList<Statement> m_statements;
};

}  // namespace report
