#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/DbError.h"
#include "base/FieldNames.h"
#include "base/FieldType.h"
#include "base/Recordset.h"

class DatabaseLockFile;

// A connection to the company database. One interface, one subclass per engine (the SQLite
// file, an ODBC data source). Statements take bound parameters ("?" placeholders); values are
// QString, integers, double, bool, Money, QDate, QDateTime, QTime, or a null QVariant.
// Failures throw DbError.
class Connection {
public:
    enum class Engine { Sqlite, Odbc };

    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The SQLite company database file at path (opened on demand, never created).
    static std::unique_ptr<Connection> sqliteFile(const QString& path);
    // A new, empty SQLite database file at path, open; throws when the file exists already.
    static std::unique_ptr<Connection> createSqliteFile(const QString& path);
    // An ODBC data source for a connection text ("DSN=..." or "Driver=..."), else the SQLite
    // file at that path. For a connection text that a developer or a test gives; what an
    // installation names goes through forInstallation.
    static std::unique_ptr<Connection> forDataSource(const QString& dataSource);

    // The ODBC data source of the server database on every workstation.
    static constexpr char kServerDataSourceName[] = "vk2002sql";
    // Whether DBType (section Access of veskacc.ini) names the server database: the number 1.
    // Anything else names the company database file.
    static bool isServerDatabaseType(const QString& dbType);
    // What an installation's DBType and DBName open, as a text for forDataSource: the server's
    // data source "DSN=vk2002sql" for the server database, else the file DBName as an absolute
    // path. The type alone decides: a file named like a connection text stays a file (which
    // does not exist), so no driver it names is ever loaded.
    static QString installationDataSource(const QString& dbType, const QString& dbName);
    // A value for an ODBC connection text: as it is, or in braces with each "}" doubled when it
    // holds a ";", a brace, or blanks at its ends.
    static QString quoteConnectionValue(const QString& value);
    // The keyword and value pairs of a connection text, keywords upper case, braces taken off.
    static QList<QPair<QString, QString>> splitConnectionText(const QString& text);
    // The connection for an installation's DBType and DBName, decided as above.
    static std::unique_ptr<Connection> forInstallation(const QString& dbType,
                                                       const QString& dbName);

    virtual Engine engine() const = 0;

    // What to open: a file path (SQLite) or a connection text (ODBC). Changing it while the
    // connection is open throws.
    void setDataSource(const QString& source);
    QString dataSource() const { return m_dataSource; }

    virtual bool isOpen() const = 0;
    // Opens the connection when it is closed; true when this call opened it.
    bool ensureOpen();
    // Whether the connection, once it has opened a database file, holds the file's presence
    // lock (DatabaseLockFile) until it is destroyed or pointed at another source, so that other
    // programs see this one at work and leave its edit locks and session alone. The posting
    // library's connections do. Off by default; a server database has no such file.
    void setHoldsPresenceLock(bool on) { m_holdsPresence = on; }
    // The tables of which a company database holds at least one (the schema's). Once set, a
    // database file is opened only after its list of tables, read before anything is written
    // into the file (its journal mode in its header), shows it to be a company database; a
    // database of another kind is refused as what it is (CompanyFileCheck::byTables) and left
    // as it was. The programs' data classes set them; empty (the default): any database.
    void setCompanyTables(QStringList tables) { m_companyTables = std::move(tables); }
    const QStringList& companyTables() const { return m_companyTables; }
    // What a caller sets up on every session of the connection (temporary tables and
    // triggers of its own): run right after each open, a new connection after a lost one
    // included, and at once when the connection is open already. A failure fails the open.
    void setSessionSetup(std::function<void(Connection&)> setup);
    // What every commit on the connection checks first, inside the transaction: a check that
    // throws leaves the transaction open for the caller to roll back, and nothing is stored.
    void setCommitCheck(std::function<void(Connection&)> check) {
        m_commitCheck = std::move(check);
    }
    // The commit check run now, in the transaction open, for what it has written so far.
    void checkBeforeCommit() {
        if (m_commitCheck && m_inTransaction)
            m_commitCheck(*this);
    }
    virtual void close() = 0;

    // Runs a statement that returns no rows; the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // The same with the parameters taken from a row: the values at the given column indexes,
    // in that order (a record set's insert binds its assigned fields without copying them).
    int executeRow(const QString& sql, const QVariant* row, const std::vector<int>& columns);
    // Runs a query and reads every row into a detached record set.
    Recordset query(const QString& sql, const QVariantList& params = {});
    // The first column of a query's first row; nullopt when it finds no row. For the reads of
    // one value that postings make per line, without a record set around it.
    std::optional<QVariant> queryValue(const QString& sql, const QVariantList& params = {});
    // The same for a statement handed in as text: one statement that only reads the company's
    // tables and calls only reading functions (sql::isReadingFunction), else it is refused
    // (DbError) and nothing is changed, and nothing it takes outlives the call. On SQLite the
    // engine itself refuses every write and every other part for the length of the call
    // (query_only and an authorizer; inside an open transaction too, which it leaves as it
    // was, seeing its writes). On a database server the text is checked first
    // (sql::readingRefusal), then sent to be prepared, so that the server itself refuses more
    // than one statement, and runs in a read-only transaction of its own with a short lock
    // wait and a time limit, rolled back at the end; every session lock it took is let go
    // after it. It is refused while a transaction is open.
    Recordset readOnlyQuery(const QString& sql, const QVariantList& params = {});
    // An updatable record set over one table: "SELECT * FROM table [WHERE where]". Its
    // update() and deleteRecord() write through this connection, which must outlive it.
    Recordset openTable(const QString& table, const QString& where = {},
                        const QVariantList& params = {});
    // The same with no rows, for adding.
    Recordset openForAdd(const QString& table) { return openTable(table, QStringLiteral("1=2")); }

    // One transaction at a time. begin() while one is open throws; rollback() with none open
    // does nothing. Postings use begin(): on SQLite it takes the write lock at once.
    void begin();
    // A transaction that only reads, so that a report sees one snapshot of the database from
    // its first query to its last: a deferred BEGIN on SQLite (no write lock taken), REPEATABLE
    // READ on a database server. Ended by commit() or rollback() like any other.
    void beginRead();
    void commit();
    // The commit of a posting, whose retry would store the document twice: when the commit
    // went out and no answer of the server's came back (the connection lost, or any failure
    // the driver cannot tell from it), stored asks on a new connection whether the
    // transaction was stored (by what it wrote: a save token). A stored one returns as a commit
    // does, one that was not throws the lost connection's error, and one that cannot be asked
    // about, or that the server cannot tell yet, throws DbError::Kind::OutcomeUnknown. By
    // default the plain commit.
    virtual void commitKnowingOutcome(const std::function<std::optional<bool>()>& stored) {
        Q_UNUSED(stored);
        commit();
    }
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    // Counts the transactions begun on the connection: what is noted for one transaction is
    // told from what an earlier one left.
    quint64 transactionNumber() const { return m_transactionNumber; }
    // Counts the statements and savepoints undone inside transactions (a failed statement, a
    // rollback to a savepoint): what was seen of a transaction's changes before one is no longer
    // sure to stand.
    quint64 statementsUndone() const { return m_statementsUndone; }
    // True when, since the last begin(), the server broke off the transaction to end a
    // deadlock or because it could not serialize it: nothing of it stays, and running it again
    // from the start may well succeed. Set also when the caller caught the failure.
    bool transactionBrokenOff() const { return m_brokenOff; }

    // Savepoints, for the one statement of a transaction that may fail and be answered (a
    // duplicate key the posting reports and goes on from): on the server a failed statement
    // spoils the whole transaction unless a savepoint before it is rolled back to. Nested;
    // outside a transaction they do nothing. Savepoint below is the form to use.
    void savepoint();
    void releaseSavepoint();
    void rollbackToSavepoint();

    // Key columns of a table, in key order; empty when it has none. Cached.
    QStringList primaryKey(const QString& table);
    // Drops the cached keys, after a statement has changed a table's key.
    void forgetKeys() {
        m_keys.clear();
        m_tables.clear();
    }
    QStringList tableNames();

    // "a IS b" in the engine's words: true when both are equal or both are null.
    virtual QString nullSafeEquals(const QString& left, const QString& right) const = 0;
    // What ends a SELECT that reads rows the transaction is about to change, so that another
    // workstation waits instead of reading them too. SQLite needs none: BEGIN IMMEDIATE
    // already keeps other writers out.
    virtual QString lockingRead() const { return {}; }
    // The placeholder of a bound text compared with a text column, typed as the column is so
    // that the engine seeks the column's index. SQLite compares a bound text so as it stands;
    // a server whose text columns have a type of their own casts to it.
    virtual QString textParameter() const { return QStringLiteral("?"); }
    // The database's own clock, for the leases of lock and session rows (session::Liveness):
    // seconds since 1970 (UTC) now, and since when the database has been running (0 when it
    // cannot tell: a file). Every workstation reads the same clock, whatever its own says.
    struct Clock {
        double now = 0;
        double runningSince = 0;
    };
    // By default this computer's clock: a database file has no clock of its own.
    virtual Clock databaseClock();
    // Tests: the time databaseClock() answers as now, in place of the database's; nullopt
    // returns to the database's own.
    static void setClockForTesting(std::optional<double> now);
    // The names (application names) of every connection to this database now, so that a
    // program whose connections have all gone is known to have gone (a server holds other
    // companies' databases too, whose connections say nothing of this one); nullopt when the
    // engine cannot tell (a file).
    virtual std::optional<QSet<QString>> connectedPrograms() { return std::nullopt; }
    // The names of the other connections whose open transactions have locked or changed rows
    // of the table in this database (a copy of the schema in another database has the same
    // table ids), so that a statement that waited too long for a row can say who holds it;
    // empty when the engine cannot tell (a file, whose write lock names no one).
    virtual QStringList rowLockHolders(const QString& table) {
        Q_UNUSED(table);
        return {};
    }
    // The server's session locks (advisory locks named by two numbers) that a caller holds on
    // the connection from one call to the next, each with the server process of the session
    // that took it; nullopt lets it go. A read lets go of every other session lock it finds
    // (readOnlyQuery), and leaves these as they were.
    void noteSessionLock(int space, int key, std::optional<int> process);
    std::optional<int> sessionLockProcess(int space, int key) const;
    const QHash<QPair<int, int>, int>& sessionLocks() const { return m_sessionLocks; }

    // sql followed by lockingRead(): a statement text built once is named again as it stands
    // where there is nothing to append.
    QString withLockingRead(const QString& sql) const {
        const QString locking = lockingRead();
        return locking.isEmpty() ? sql : sql + locking;
    }

protected:
    Connection();

    // now, or the time a test has set in its place (setClockForTesting).
    static double clockForTesting(double now);

    virtual void doOpen() = 0;
    virtual int doExecute(const QString& sql, const QVariantList& params) = 0;
    // By default the first row of doQuery.
    virtual std::optional<QVariant> doQueryValue(const QString& sql, const QVariantList& params);
    // By default the row's values are gathered into a list for doExecute.
    virtual int doExecuteRow(const QString& sql, const QVariant* row,
                             const std::vector<int>& columns);
    virtual Recordset doQuery(const QString& sql, const QVariantList& params) = 0;
    virtual Recordset doReadOnlyQuery(const QString& sql, const QVariantList& params) = 0;
    virtual void doBegin() = 0;
    // By default the same as doBegin.
    virtual void doBeginRead() { doBegin(); }
    virtual void doCommit() = 0;
    virtual void doRollback() = 0;
    virtual QStringList doPrimaryKey(const QString& table) = 0;
    virtual QStringList doTableNames() = 0;
    // The savepoint statements by name; both engines take them as they stand.
    virtual void doSavepoint(const QString& name);
    virtual void doReleaseSavepoint(const QString& name);
    virtual void doRollbackToSavepoint(const QString& name);

    // For engine subclasses: a detached record set over the given fields and rows
    // (row-major, fields.size() values a row).
    // names: the fields' name table when the caller keeps one for them (FieldNames::of).
    static Recordset makeRecordset(const FieldList& fields, std::vector<QVariant>&& values,
                                   std::shared_ptr<const FieldNames> names = {});
    // Throws before anything goes to the engine when the statement's text is not valid Unicode
    // (a NUL character, half a surrogate pair): converted for the engine, it would no longer be
    // the text that was checked or meant.
    static void refuseUnsendableText(const QString& sql);
    // Called by a subclass when the engine reports that a transaction ended by itself.
    void transactionEnded() { m_inTransaction = false; }
    // Called by a subclass when a statement of the open transaction failed and was undone.
    void noteStatementUndone() { ++m_statementsUndone; }
    // Called by a subclass when the server broke off the transaction (transactionBrokenOff).
    void noteBrokenOff() { m_brokenOff = true; }

private:
    friend class Recordset;  // keeps its insert texts in m_tables

    // Runs a statement through run, in a transaction of its own when it changes rows outside
    // one on a connection with a commit check.
    template <typename Run>
    int changeChecked(const QString& sql, Run run);

    // Runs call on the open connection; when the server had gone away since the last call,
    // once more on a new connection, outside a transaction only.
    template <typename Call>
    auto onceMoreIfLost(Call call);

    // What openTable and an add work out for a table from its fields, kept for the next record
    // set over it. Valid only for the same field description: a record set's fields share
    // their list with the statement that read them until the engine describes the statement
    // anew (after a schema change, here or on another connection), and the copy kept here keeps
    // that list from being changed or its memory reused.
    struct TableShape {
        FieldList fields;
        std::vector<int> keyIndex;
        struct Insert {
            std::vector<bool> touched;
            std::vector<int> columns;
            QString sql;
        };
        std::vector<Insert> inserts;
        bool describes(const FieldList& other) const {
            return !fields.isEmpty() && fields.constData() == other.constData() &&
                   fields.size() == other.size();
        }
    };
    static constexpr std::size_t kInsertsPerTable = 8;
    // By the table's name as the caller spells it.
    QHash<QString, TableShape> m_tables;

    QString m_dataSource;
    bool m_holdsPresence = false;
    QStringList m_companyTables;
    std::function<void(Connection&)> m_sessionSetup;
    std::function<void(Connection&)> m_commitCheck;
    std::unique_ptr<DatabaseLockFile> m_presence;
    bool m_inTransaction = false;
    quint64 m_transactionNumber = 0;
    quint64 m_statementsUndone = 0;
    bool m_brokenOff = false;
    QHash<QString, QStringList> m_keys;
    // One entry per open savepoint: whether it was taken (false outside a transaction).
    std::vector<bool> m_savepoints;
    QHash<QPair<int, int>, int> m_sessionLocks;
};

// Rolls back on scope exit unless committed: the shape of every posting.
class Transaction {
public:
    explicit Transaction(Connection& connection) : m_conn(connection) { m_conn.begin(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_conn;
    bool m_done = false;
};

// A savepoint around one statement that may fail: rolled back to on scope exit unless
// released, so that its failure undoes only itself and the transaction goes on:
//     try { Savepoint sp(db); db.execute(insert, params); sp.release(); }
//     catch (const DbError& e) { if (!e.isDuplicateKey()) throw; ... }
class Savepoint {
public:
    explicit Savepoint(Connection& connection) : m_conn(connection) { m_conn.savepoint(); }
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();

private:
    Connection& m_conn;
    bool m_done = false;
};
