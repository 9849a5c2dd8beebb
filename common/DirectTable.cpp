/*
 * Turns table, index and column names into SQL text by way of the company schema and runs it on
 * one owned Connection. Where a method takes a table name, requireTable looks it up first, and the
 * schema's spelling, not the caller's, goes into the statement. Reads return a Recordset; the two
 * printed-mark methods write inside a Transaction that counts once commit is reached.
 */
#include "common/DirectTable.h"

#include <QFileInfo>
#include <QThread>

#include "base/IniFile.h"
#include "base/SqliteConnection.h"
#include "common/ReportServer.h"
#include "server/schema/Schema.h"

namespace {

const schema::Table& requireTable(const QString& table) {
    const schema::Table* t = schema::findTable(table);
    if (!t)
        throw DbError(DbError::Kind::MissingField, 3078,
                      QStringLiteral("The table '%1' does not exist.").arg(table));
    return *t;
}

}  // namespace

DirectTable::DirectTable(std::unique_ptr<Connection> connection) : m_conn(std::move(connection)) {
    Q_ASSERT(m_conn);
    // Seen at work by the desktop's start-up, which then leaves the locks and sessions alone.
    m_conn->setHoldsPresenceLock(true);
    // A file of another kind is refused as what it is, untouched.
    m_conn->setCompanyTables(schema::tableNames());
}

DirectTable::~DirectTable() = default;

// The timeout is set while the concrete SqliteConnection is still at hand, because the object
// keeps it as a plain Connection.
std::unique_ptr<DirectTable> DirectTable::openFile(const QString& path, int busyTimeoutMs) {
    auto conn = std::make_unique<SqliteConnection>(path);
    conn->setBusyTimeout(busyTimeoutMs);
    return std::make_unique<DirectTable>(std::move(conn));
}

std::unique_ptr<DirectTable> DirectTable::openFromConfig(const QString& configPath) {
    const QString type =
        IniFile::read(configPath, QStringLiteral("Access"), QStringLiteral("DBType"));
    const QString name =
        IniFile::read(configPath, QStringLiteral("Access"), QStringLiteral("DBName"));
    if (!report::clsServer::isServerDatabaseType(type))
        return openFile(name);
    // The configuration file's own folder goes along as an absolute path, so the result does not
    // hang on the working directory.
    return std::make_unique<DirectTable>(Connection::forDataSource(
        report::clsServer::dataSourceFor(type, name, QFileInfo(configPath).absolutePath())));
}

std::optional<Recordset> DirectTable::seekEqual(const QString& table, const QString& indexName,
                                                const QVariant& key) {
    const schema::Table& t = requireTable(table);
    const schema::Index* index = t.index(indexName);
    // One key is bound to one placeholder, so an index over several columns is refused just like
    // an unknown one.
    if (!index || index->columns.size() != 1)
        throw DbError(DbError::Kind::MissingField, 3800,
                      QStringLiteral("'%1' is not an index of table '%2'.").arg(indexName, table));
    const QString& column = index->columns.front();
    Q_ASSERT(schema::isColumnOf(t.name, column));
    Recordset rs = m_conn->query(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? LIMIT 1").arg(t.name, column), {key});
    if (rs.recordCount() == 0)
        return std::nullopt;
    return rs;
}

Recordset DirectTable::forwardQuery(const QString& sql, const QVariantList& params) {
    return m_conn->query(sql, params);
}

Recordset DirectTable::snapshotQuery(const QString& sql, const QVariantList& params) {
    return m_conn->query(sql, params);
}

Recordset DirectTable::dynaset(const QString& table, const QString& where,
                               const QVariantList& params) {
    return m_conn->openTable(requireTable(table).name, where, params);
}

void DirectTable::markPrinted(const QString& table, const QVariant& key) {
    const schema::Table& t = requireTable(table);
    if (!t.hasColumn(u"ordstatus") || t.key.size() != 1)
        throw DbError(DbError::Kind::MissingField, 3265,
                      QStringLiteral("Table '%1' has no printed mark.").arg(table));
    const QString statement =
        QStringLiteral("UPDATE %1 SET ordstatus = 1 WHERE %2 = ?").arg(t.name, t.key.front());

    // The count starts afresh after the checks above, so a refused table leaves the previous count
    // standing.
    m_lastAttempts = 0;
    // A policy of zero or fewer attempts still gives one try. With 3 attempts and 200 ms, two busy
    // tries are each followed by a pause and a third busy one throws, so the pauses add 400 ms at
    // most.
    const int attempts = qMax(1, m_retry.attempts);
    for (;;) {
        ++m_lastAttempts;
        try {
            // The transaction lives inside the try block, so it is gone before the handler runs
            // and is not held through the pause.
            Transaction tx(*m_conn);
            const int changed = m_conn->execute(statement, {key});
            if (changed == 0)
                throw DbError(
                    DbError::Kind::Conflict, 3021,
                    QStringLiteral("Selected record not found: %1 %2").arg(t.name, key.toString()));
            tx.commit();
            return;
        } catch (const DbError& e) {
            // Just Busy is worth another try. The Conflict thrown above passes through here too
            // and leaves at once.
            if (e.kind() != DbError::Kind::Busy || m_lastAttempts >= attempts)
                throw;
        }
        if (m_retry.waitMs > 0)
            QThread::msleep(ulong(m_retry.waitMs));
    }
}

void DirectTable::resetPrinted(const QString& table, const QVariantList& keys) {
    const schema::Table& t = requireTable(table);
    if (!t.hasColumn(u"ordstatus") || t.key.size() != 1)
        throw DbError(DbError::Kind::MissingField, 3265,
                      QStringLiteral("Table '%1' has no printed mark.").arg(table));
    if (keys.isEmpty())
        return;
    const QString statement =
        QStringLiteral("UPDATE %1 SET ordstatus = 0 WHERE %2 = ?").arg(t.name, t.key.front());
    // One commit covers all the keys, so an error on the way leaves before any of them is
    // committed. Unlike markPrinted, there is no retry here, and a key that matches no row is
    // passed over.
    Transaction tx(*m_conn);
    for (const QVariant& key : keys)
        m_conn->execute(statement, {key});
    tx.commit();
}
