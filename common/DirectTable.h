#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

#include "base/Connection.h"
#include "base/Recordset.h"

// The print and report programs' own way into the company database: one connection, opened
// when the program starts and kept for its life, on which the layouts seek a row by an index,
// read the rows of a query, and mark the documents they have printed. Table, index and column
// names are checked against the company schema before they go into statement text; every value
// is a bound parameter. Failures throw DbError, which the layouts' own error handling takes.
class DirectTable {
public:
    // How a printed mark waits for a database that another program is writing: each attempt
    // waits up to the connection's busy timeout for the write lock, then waitMs more before
    // the next one. The count of the last markPrinted() is in lastAttempts().
    struct RetryPolicy {
        int attempts = 3;
        int waitMs = 200;
    };

    // The busy timeout of openFile(): short, because the mark's retries do the waiting.
    static constexpr int kBusyTimeoutMs = 500;

    explicit DirectTable(std::unique_ptr<Connection> connection);
    ~DirectTable();
    DirectTable(const DirectTable&) = delete;
    DirectTable& operator=(const DirectTable&) = delete;

    // The company database file at path (opened on first use, never created).
    static std::unique_ptr<DirectTable> openFile(const QString& path,
                                                 int busyTimeoutMs = kBusyTimeoutMs);

    // The company database that veskacc.ini at configPath names, as the print programs open it
    // when they start: the file [Access] DBName, or the server database when DBType is "1",
    // with the installation's login (report::clsServer::dataSourceFor). Throws DbError when
    // DBType is no number (number 13).
    static std::unique_ptr<DirectTable> openFromConfig(const QString& configPath);

    Connection& connection() { return *m_conn; }

    // The row of table whose column of index indexName ("uididx" on uid, "invnoidx" on invno)
    // equals key, text compared without regard to case; nullopt when there is none (no match).
    // The record set holds that one row. A table or index that the schema does not have throws
    // DbError (MissingField).
    std::optional<Recordset> seekEqual(const QString& table, const QString& indexName,
                                       const QVariant& key);

    // Every row of a SELECT, read at once and detached from the connection; the two names are
    // the two ways the layouts ask for read-only rows, and both give the same record set.
    Recordset forwardQuery(const QString& sql, const QVariantList& params = {});
    Recordset snapshotQuery(const QString& sql, const QVariantList& params = {});
    // Rows of one table that can be edited and written back by key.
    Recordset dynaset(const QString& table, const QString& where = {},
                      const QVariantList& params = {});

    // The printed mark: ordstatus := 1 on the row of table whose key equals key, in a
    // transaction of its own that takes the write lock first. While another program holds the
    // lock the mark is tried again (retry policy); then DbError Busy. A key that names no row
    // throws DbError Conflict. Only tables with an ordstatus column and a one-column key.
    void markPrinted(const QString& table, const QVariant& key);

    // Takes back the printed marks of documents that did not reach the printer: ordstatus := 0
    // on the rows with these keys, in one short transaction of its own. Only for marks the
    // caller wrote itself (rows that stood at 0 before), so nothing printed earlier is undone.
    void resetPrinted(const QString& table, const QVariantList& keys);

    void setRetryPolicy(RetryPolicy policy) { m_retry = policy; }
    RetryPolicy retryPolicy() const { return m_retry; }
    int lastAttempts() const { return m_lastAttempts; }

private:
    std::unique_ptr<Connection> m_conn;
    RetryPolicy m_retry;
    int m_lastAttempts = 0;
};
