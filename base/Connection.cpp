/*
 * Runs the engine-independent half of a database connection: public calls such as execute, query
 * and begin open the connection on demand, keep the shared state (open transaction, savepoint
 * stack, cached keys and table shapes) and leave the engine's part to the virtual do... methods.
 * Queries and BEGIN pass through onceMoreIfLost, which may repeat them on a new connection;
 * changes pass through changeChecked, which may wrap them in a transaction for the commit check.
 * Transaction and Savepoint tie the paired calls to a scope. While m_inTransaction is set, a lost
 * connection is not reopened until rollback() clears it.
 */
#include "base/Connection.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>

#include "base/DatabaseLockFile.h"
#include "base/FieldValue.h"
#include "base/RecordsetData.h"
#include "base/SqlText.h"

// Defined here because the header only forward-declares DatabaseLockFile, and the unique_ptr
// m_presence needs the complete type wherever it may be destroyed.
Connection::Connection() = default;

namespace {
// One value for the whole process, so a test that sets it moves the clock of every connection that
// reads it.
std::optional<double> g_clockForTesting;
}

Connection::Clock Connection::databaseClock() {
    // Milliseconds become fractional seconds: 1500 ms reads as 1.5. The 0 says that the running
    // time is unknown.
    return {g_clockForTesting.value_or(double(QDateTime::currentMSecsSinceEpoch()) / 1000.0), 0};
}

void Connection::setClockForTesting(std::optional<double> now) {
    g_clockForTesting = now;
}

double Connection::clockForTesting(double now) {
    return g_clockForTesting.value_or(now);
}
Connection::~Connection() = default;  // the presence lock goes with the connection

void Connection::setDataSource(const QString& source) {
    if (isOpen())
        throw DbError(DbError::Kind::Other, 3705,
                      QStringLiteral("Operation is not allowed when the object is open."));
    m_dataSource = source;
    // Keys, table shapes and the presence lock all belong to the old source; kept, they would
    // describe or lock the wrong database.
    m_keys.clear();
    m_tables.clear();
    m_presence.reset();
}

bool Connection::ensureOpen() {
    if (isOpen())
        return false;
    // A connection lost inside a transaction took the transaction with it: the statements after
    // the break must not run on a new connection outside it, as if the first ones had been saved.
    if (m_inTransaction)
        throw DbError(DbError::Kind::ConnectionLost, -1,
                      QStringLiteral("The connection to the database was lost during the "
                                     "transaction; nothing of it was saved."));
    // The presence lock comes first: a file that a maintenance program holds exclusively is
    // not opened at all, since the program may be about to replace it.
    if (m_holdsPresence && !m_presence && engine() == Engine::Sqlite &&
        QFileInfo(m_dataSource).isFile()) {
        auto presence = std::make_unique<DatabaseLockFile>(m_dataSource);
        // A lock that is not acquired stays in the local pointer and goes at the end of this
        // block, so m_presence stays null and the next open tries again.
        if (presence->acquire()) {
            m_presence = std::move(presence);
        } else if (presence->refusedByExclusiveHolder()) {
            throw DbError(DbError::Kind::Busy, 3045,
                          QStringLiteral("The company database ") + m_dataSource +
                              QStringLiteral(" is being maintained. Try again when the "
                                             "maintenance has ended."));
        }
        // A lock that cannot be taken for another reason (a folder without write access)
        // leaves the program unseen, as it would be without this lock.
    }
    m_tables.clear();  // a new session describes its tables anew
    doOpen();
    if (m_sessionSetup) {
        try {
            m_sessionSetup(*this);
        } catch (...) {
            // Closed again, since an open connection without its setup would pass the isOpen()
            // test above and the setup would be skipped from then on.
            close();
            throw;
        }
    }
    return true;
}

void Connection::setSessionSetup(std::function<void(Connection&)> setup) {
    m_sessionSetup = std::move(setup);
    if (m_sessionSetup && isOpen())
        m_sessionSetup(*this);
}

namespace {

// Whether a statement may change a table's columns or key: CREATE, ALTER or DROP.
bool mayChangeSchema(const QString& sql) {
    // Looks at the start of the text only, without a word boundary. A false match costs no more
    // than a rebuilt cache.
    const QStringView text = QStringView(sql).trimmed();
    for (const char* word : {"CREATE", "ALTER", "DROP"}) {
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether a statement changes rows: INSERT, UPDATE, DELETE, REPLACE, or a WITH before one.
bool changesRows(const QString& sql) {
    // A WITH that leads to a SELECT matches too; through execute it then merely runs in a
    // transaction it did not need.
    const QStringView text = QStringView(sql).trimmed();
    for (const char* word : {"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"}) {
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace

template <typename Run>
int Connection::changeChecked(const QString& sql, Run run) {
    // A change outside a transaction runs in one of its own, so that the commit check sees it
    // as it sees every other.
    if (!m_commitCheck || m_inTransaction || !changesRows(sql))
        return run();
    // If run or the check inside commit() throws, the destructor rolls the change back, so a
    // refused change leaves no row and no open transaction behind.
    Transaction transaction(*this);
    const int changed = run();
    transaction.commit();
    return changed;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    ensureOpen();
    // Dropped before the statement runs, so the shapes are gone even when it fails halfway. The
    // keys in m_keys stay: after a change of key the caller has to call forgetKeys().
    if (!m_tables.isEmpty() && mayChangeSchema(sql))
        m_tables.clear();
    // Not sent through onceMoreIfLost: a change whose connection broke may have been stored
    // already, and a repeat could store it twice.
    return changeChecked(sql, [&] { return doExecute(sql, params); });
}

int Connection::executeRow(const QString& sql, const QVariant* row,
                           const std::vector<int>& columns) {
    ensureOpen();
    return changeChecked(sql, [&] { return doExecuteRow(sql, row, columns); });
}

int Connection::doExecuteRow(const QString& sql, const QVariant* row,
                             const std::vector<int>& columns) {
    QVariantList params;
    params.reserve(qsizetype(columns.size()));
    // The order of columns is the order of the placeholders: {2, 0} binds row[2] to the first "?"
    // and row[0] to the second. The indexes are not checked against the row.
    for (const int c : columns)
        params << row[c];
    return doExecute(sql, params);
}

// Needs call to be repeatable as a whole. The second attempt stands outside the try, so a second
// loss reaches the caller instead of looping.
template <typename Call>
auto Connection::onceMoreIfLost(Call call) {
    ensureOpen();
    try {
        return call();
    } catch (const DbError& e) {
        // The server went away since the last call (a restart): a read or a BEGIN has changed
        // nothing, so it goes once more on a new connection. Inside a transaction nothing is
        // repeated: the transaction went with the connection.
        if (e.kind() != DbError::Kind::ConnectionLost || m_inTransaction || isOpen())
            throw;
        // Opens a new session, session setup included, before the repeat; temporary tables made by
        // that setup exist again when the call runs.
        ensureOpen();
        return call();
    }
}

std::optional<QVariant> Connection::queryValue(const QString& sql, const QVariantList& params) {
    return onceMoreIfLost([&] { return doQueryValue(sql, params); });
}

std::optional<QVariant> Connection::doQueryValue(const QString& sql, const QVariantList& params) {
    const Recordset r = doQuery(sql, params);
    // No row gives nullopt, whereas a row whose first column is null gives an optional that holds
    // a null QVariant. Callers can tell the two apart.
    if (r.eof() || r.fieldCount() == 0)
        return std::nullopt;
    return r.value(0);
}

void Connection::refuseUnsendableText(const QString& sql) {
    if (!FieldValue::isStorableText(sql))
        throw DbError(DbError::Kind::Other, 13,
                      QStringLiteral("The statement holds a NUL character or half a surrogate "
                                     "pair, and cannot be run."),
                      sql);
}

Recordset Connection::query(const QString& sql, const QVariantList& params) {
    return onceMoreIfLost([&] { return doQuery(sql, params); });
}

Recordset Connection::readOnlyQuery(const QString& sql, const QVariantList& params) {
    return onceMoreIfLost([&] { return doReadOnlyQuery(sql, params); });
}

void Connection::noteSessionLock(int space, int key, std::optional<int> process) {
    if (process)
        m_sessionLocks.insert({space, key}, *process);
    else
        m_sessionLocks.remove({space, key});
}

std::optional<int> Connection::sessionLockProcess(int space, int key) const {
    const auto it = m_sessionLocks.constFind({space, key});
    if (it == m_sessionLocks.constEnd())
        return std::nullopt;
    return *it;
}

bool Connection::isServerDatabaseType(const QString& dbType) {
    bool ok = false;
    const double type = dbType.trimmed().toDouble(&ok);
    // Rounds to the nearest whole number, so "1", " 1.0 " and "1.4" name the server, while "1.5"
    // rounds to 2 and does not. Empty or non-numeric text fails the conversion and means a file.
    return ok && std::lround(type) == 1;
}

QString Connection::installationDataSource(const QString& dbType, const QString& dbName) {
    if (isServerDatabaseType(dbType))
        return QStringLiteral("DSN=") + QLatin1String(kServerDataSourceName);
    // An absolute path never reads as a connection text.
    return dbName.isEmpty() ? QString() : QFileInfo(dbName).absoluteFilePath();
}

QString Connection::quoteConnectionValue(const QString& value) {
    // Trimming changes a value with blanks at its ends, which a reader of the text would otherwise
    // lose. An empty value counts as plain.
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       value.trimmed() == value;
    if (plain)
        return value;
    QString v = value;
    // Only the closing brace is doubled, since it alone could end the value early: a;b}c becomes
    // {a;b}}c}, which splitConnectionText turns back into a;b}c.
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// Walks the text with i at the start of each part, and keeps repeated keywords in their order. For
// example, "Driver={a;b}}c};x" gives DRIVER with a;b}c, then X with an empty value.
QList<QPair<QString, QString>> Connection::splitConnectionText(const QString& text) {
    QList<QPair<QString, QString>> parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        // The semicolon comes before the next "=", so that "=" belongs to a later part and must
        // not be taken for this one's.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // A part without "=": a keyword alone.
            const QString key = text.mid(i, (semi < 0 ? n : semi) - i).trimmed().toUpper();
            if (!key.isEmpty())
                parts.push_back({key, QString()});
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        qsizetype j = eq + 1;
        while (j < n && text.at(j) == u' ')
            ++j;
        QString value;
        if (j < n && text.at(j) == u'{') {
            // Braced: up to the first "}" that is not doubled.
            ++j;
            // A semicolon in here is part of the value. Without a closing brace the value runs to
            // the end of the text.
            while (j < n) {
                if (text.at(j) == u'}') {
                    if (j + 1 < n && text.at(j + 1) == u'}') {
                        value += u'}';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // Whatever stands between the closing brace and the next semicolon is skipped.
            const qsizetype next = text.indexOf(u';', j);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = text.indexOf(u';', j);
            value = text.mid(j, (next < 0 ? n : next) - j).trimmed();
            i = next < 0 ? n : next + 1;
        }
        // A part such as "=x" has no keyword and is dropped.
        if (!key.isEmpty())
            parts.push_back({key, value});
    }
    return parts;
}

std::unique_ptr<Connection> Connection::forInstallation(const QString& dbType,
                                                        const QString& dbName) {
    if (isServerDatabaseType(dbType))
        return forDataSource(installationDataSource(dbType, dbName));
    // Goes straight to sqliteFile, so the name is never examined as a connection text.
    return sqliteFile(installationDataSource(dbType, dbName));
}

Recordset Connection::openTable(const QString& table, const QString& where,
                                const QVariantList& params) {
    // A table name cannot be a bound parameter and is pasted into the statement, hence the check.
    // The where text is pasted unchecked; its values belong in params.
    if (!sql::isIdentifier(table))
        throw DbError(DbError::Kind::Other, 3078,
                      QStringLiteral("'%1' is not a table name.").arg(table));
    QString text = QStringLiteral("SELECT * FROM ") + table;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    Recordset rs = query(text, params);
    rs.d->conn = this;
    rs.d->table = table;
    // Looked up only after the query, because a reopening inside it empties m_tables and would
    // leave an earlier iterator dangling.
    const auto known = m_tables.constFind(table);
    if (known != m_tables.constEnd() && known->describes(rs.d->fields)) {
        rs.d->keyIndex = known->keyIndex;
        return rs;
    }
    // Turns the key's column names into positions in this record set, in key order. A table
    // without a key leaves keyIndex empty.
    for (const QString& column : primaryKey(table)) {
        const int i = rs.fieldIndex(column);
        if (i < 0)
            throw DbError(DbError::Kind::MissingField, 3265,
                          QStringLiteral("Key column '%1' of '%2' is missing.").arg(column, table));
        rs.d->keyIndex.push_back(i);
    }
    // Replaces an entry whose fields no longer match, along with its insert texts. Empty field
    // lists are not stored, as describes() would never accept them.
    if (!rs.d->fields.isEmpty())
        m_tables.insert(table, TableShape{rs.d->fields, rs.d->keyIndex, {}});
    return rs;
}

void Connection::begin() {
    if (m_inTransaction)
        throw DbError(DbError::Kind::Other, 3034,
                      QStringLiteral("A transaction is already open on this connection."));
    m_brokenOff = false;
    m_savepoints.clear();
    onceMoreIfLost([&] { doBegin(); });
    // Set only once the engine has begun: a failed BEGIN leaves no transaction, and onceMoreIfLost
    // would refuse the repeat if the flag were set earlier.
    m_inTransaction = true;
    ++m_transactionNumber;
}

void Connection::beginRead() {
    if (m_inTransaction)
        throw DbError(DbError::Kind::Other, 3034,
                      QStringLiteral("A transaction is already open on this connection."));
    m_brokenOff = false;
    m_savepoints.clear();
    onceMoreIfLost([&] { doBeginRead(); });
    m_inTransaction = true;
    ++m_transactionNumber;
}

void Connection::commit() {
    if (!m_inTransaction)
        throw DbError(DbError::Kind::Other, 3034,
                      QStringLiteral("You tried to commit without a transaction."));
    // Runs while the savepoints and the flag are untouched, so a check that throws leaves a
    // transaction that can still be rolled back.
    checkBeforeCommit();
    m_savepoints.clear();
    doCommit();
    m_inTransaction = false;
}

void Connection::rollback() {
    if (!m_inTransaction)
        return;
    // Cleared before the engine is asked, so the transaction counts as over even if doRollback
    // throws. On a lost connection this is all that happens, and ensureOpen may then connect
    // again.
    m_inTransaction = false;
    m_savepoints.clear();
    if (isOpen())
        doRollback();
}

namespace {

QString savepointName(std::size_t level) {
    return QStringLiteral("ledger_sp%1").arg(level);
}

}  // namespace

void Connection::savepoint() {
    const bool taken = m_inTransaction;
    // Levels count from 1, so the first savepoint is ledger_sp1 and one nested in it ledger_sp2.
    // If the statement throws, nothing is pushed and the stack still matches the engine.
    if (taken)
        doSavepoint(savepointName(m_savepoints.size() + 1));
    // Pushed outside a transaction too, as false, so that the matching release or rollback pops
    // its own entry and not an outer one.
    m_savepoints.push_back(taken);
}

void Connection::releaseSavepoint() {
    if (m_savepoints.empty())
        return;
    // Read before the pop, because the name was formed from the stack's size with this entry in
    // it.
    const std::size_t level = m_savepoints.size();
    const bool taken = m_savepoints.back();
    m_savepoints.pop_back();
    if (taken && m_inTransaction)
        doReleaseSavepoint(savepointName(level));
}

void Connection::rollbackToSavepoint() {
    if (m_savepoints.empty())
        return;
    const std::size_t level = m_savepoints.size();
    const bool taken = m_savepoints.back();
    m_savepoints.pop_back();
    if (taken && m_inTransaction && isOpen()) {
        // Counted before the statement runs, so that a failure of it is counted as well.
        ++m_statementsUndone;
        doRollbackToSavepoint(savepointName(level));
    }
}

void Connection::doSavepoint(const QString& name) {
    // Calls doExecute directly: execute() would first try to reopen a lost connection.
    doExecute(QStringLiteral("SAVEPOINT ") + name, {});
}

void Connection::doReleaseSavepoint(const QString& name) {
    doExecute(QStringLiteral("RELEASE SAVEPOINT ") + name, {});
}

void Connection::doRollbackToSavepoint(const QString& name) {
    doExecute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, {});
}

QStringList Connection::primaryKey(const QString& table) {
    // Lower case, so that "Orders" and "orders" share one entry. An empty key is cached too, and
    // the entries outlive a reopening.
    const QString k = table.toLower();
    auto it = m_keys.constFind(k);
    if (it != m_keys.constEnd())
        return *it;
    ensureOpen();
    const QStringList key = doPrimaryKey(table);
    m_keys.insert(k, key);
    return key;
}

QStringList Connection::tableNames() {
    ensureOpen();
    return doTableNames();
}

Recordset Connection::makeRecordset(const FieldList& fields, std::vector<QVariant>&& values,
                                    std::shared_ptr<const FieldNames> names) {
    auto data = std::make_unique<Recordset::Data>();
    data->fields = fields;
    if (names) {
        data->names = std::move(names);
        data->namesHashed = true;
    }
    data->shared = std::make_shared<std::vector<QVariant>>(std::move(values));
    // Starts on the first row, or at -1 when there are no rows.
    data->pos = data->rows() == 0 ? -1 : 0;
    return Recordset(std::move(data));
}

Transaction::~Transaction() {
    if (!m_done) {
        try {
            // An exception leaving a destructor would end the program, so it is caught here. When
            // the transaction has already ended, rollback() does nothing.
            m_conn.rollback();
        } catch (...) {
            // A failed rollback leaves nothing to do here: the engine drops the transaction.
        }
    }
}

void Transaction::commit() {
    m_conn.commit();
    // Reached only when the commit succeeded; after a throw the destructor still rolls back.
    m_done = true;
}

Savepoint::~Savepoint() {
    if (!m_done) {
        try {
            m_conn.rollbackToSavepoint();
        } catch (...) {
            // The transaction's own rollback, which follows a failure here, undoes it all.
        }
    }
}

void Savepoint::release() {
    // Set first, unlike in Transaction::commit: releaseSavepoint pops the entry before its
    // statement can fail, and a rollback from the destructor would then hit the enclosing
    // savepoint.
    m_done = true;
    m_conn.releaseSavepoint();
}
