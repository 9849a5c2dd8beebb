#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base/Connection.h"

class QSqlError;

// The company database on a database server, reached through an ODBC data source (Qt Sql's
// QODBC over unixODBC; PostgreSQL's driver is the tested one). The data source is an ODBC
// connection text ("DSN=vk2002sql;UID=...;PWD=..." or "Driver={...};Server=...;..."); the
// further keywords of a text naming a data source ("Database=sample", "Port=...") go to the
// driver with that data source.
class OdbcConnection final : public Connection {
public:
    // Seconds to wait for the server when opening: an unreachable server fails, never hangs.
    static constexpr int kLoginTimeoutSeconds = 5;
    // What this connection asks of PostgreSQL's driver whatever the data source says: on an
    // error inside a transaction it rolls back nothing by itself (the driver's default wraps
    // every statement in a savepoint of its own, two more round trips each; a failed
    // statement fails the posting, which rolls back whole), a query's rows come in one
    // answer, not a cursor fetched in parts, a prepared statement is prepared by the server
    // (which refuses more than one statement in it), not by the driver, and the connection
    // sends TCP keepalives, so that a server that went away unseen (its cable pulled) is
    // noticed within the keepalive limits below instead of hours. Other drivers pass over the
    // keywords.
    static constexpr const char* kDriverOptions =
        "Protocol=7.4-0;UseDeclareFetch=0;UseServerSidePrepare=1;KeepaliveTime=10;"
        "KeepaliveInterval=5;pqopt={keepalives_count=4 tcp_user_timeout=30000}";
    // How the server watches each connection of the programs, set when it opens: keepalives
    // after 10 idle seconds, every 5 seconds, 4 unanswered ones end it (and data left
    // unacknowledged for as long), so that a workstation that stops answering (its cable
    // pulled, switched off) has its server session ended within 30 seconds; and a session
    // that lies idle inside a transaction this long is ended too, with its row locks. Only
    // idle time counts: a posting that works for minutes is never cut off.
    static constexpr int kKeepaliveIdleSeconds = 10;
    static constexpr int kKeepaliveIntervalSeconds = 5;
    static constexpr int kKeepaliveCount = 4;
    static constexpr int kIdleInTransactionSeconds = 30;
    // How long a statement handed in as text (readOnlyQuery) waits for a lock before it fails:
    // a read that meets another workstation's lock gives up well before a posting would.
    static constexpr int kReadLockTimeoutMs = 2000;
    // How long such a statement may run before the server ends it: far longer than any form's
    // or report's read takes, so that only a statement that would run on and on is ended.
    static constexpr int kReadStatementTimeoutMs = 5 * 60 * 1000;
    // How many prepared statements a connection keeps for reuse.
    static constexpr int kCachedStatements = 64;

    explicit OdbcConnection(const QString& connectionText = {});
    ~OdbcConnection() override;

    // True for a data source text that names an ODBC data source or driver rather than a file.
    static bool isOdbcText(const QString& dataSource);

    Engine engine() const override { return Engine::Odbc; }
    bool isOpen() const override;
    void close() override;
    QString nullSafeEquals(const QString& left, const QString& right) const override;
    QString lockingRead() const override { return QStringLiteral(" FOR UPDATE"); }
    // The driver sends a text as varchar, which a citext column would meet as plain text,
    // past its index.
    QString textParameter() const override { return QStringLiteral("CAST(? AS citext)"); }
    // PostgreSQL's clock and its start (pg_postmaster_start_time).
    Clock databaseClock() override;
    // From pg_stat_activity, whose application names every role may read.
    std::optional<QSet<QString>> connectedPrograms() override;
    // From pg_locks: the sessions whose transactions hold a row lock's table lock on it.
    QStringList rowLockHolders(const QString& table) override;
    void commitKnowingOutcome(const std::function<std::optional<bool>()>& stored) override;
    // For tests: the next posting's commit (commitKnowingOutcome) is carried out and its answer
    // then lost, as when the server goes away between the two; meanwhile runs in between (a
    // test stops the server there).
    static void loseNextCommitAnswerForTesting(std::function<void()> meanwhile = {});
    // For tests: a statement handed in as text goes to the server without the check of its
    // text (its second statements, functions and catalogs), to show what the server's own
    // guards keep it to; and the time limit of such a statement, 0 for kReadStatementTimeoutMs.
    static void skipTextChecksForTesting(bool skip);
    static void setReadStatementTimeoutForTesting(int ms);
    // For tests: runs once, as the next commit is about to go to the server (a test breaks the
    // connection right after it).
    static void beforeNextCommitForTesting(std::function<void()> then);

protected:
    void doOpen() override;
    int doExecute(const QString& sql, const QVariantList& params) override;
    Recordset doQuery(const QString& sql, const QVariantList& params) override;
    Recordset doReadOnlyQuery(const QString& sql, const QVariantList& params) override;
    void doBegin() override;
    void doBeginRead() override;
    void doCommit() override;
    void doRollback() override;
    QStringList doPrimaryKey(const QString& table) override;
    QStringList doTableNames() override;
    void doRollbackToSavepoint(const QString& name) override;

private:
    struct Prepared;

    // The one statement that sets up a new PostgreSQL session: the lock timeout (a posting
    // waits for another's row lock as long as it waits for the file's write lock on SQLite,
    // then fails instead of hanging), the program's holder name (session::ownHolder), the
    // keepalives and the idle-in-transaction limit.
    static QString sessionSettings();
    // The error of a failed call, noting a transaction the server broke off and, inside a
    // transaction, that the server will now refuse its commit.
    DbError failure(const QSqlError& e, const QString& context = {});
    // The connection taken for lost: whatever the server held for it (its statements, its
    // transaction) has gone with it, and the statements kept here name plans it no longer has.
    void giveUp();
    // The statement prepared for sql, from the cache or newly prepared, its values bound and
    // run; throws the failure. A statement run once without values goes as it stands unless
    // serverParsed, which has the server prepare every statement.
    std::shared_ptr<Prepared> run(const QString& sql, const QVariantList& params,
                                  bool serverParsed = false);
    // The rows of a query run through run().
    Recordset rowsOf(const QString& sql, const QVariantList& params, bool serverParsed);
    // The settings of a read's transaction on PostgreSQL, set by its first statement, which
    // also answers whether the database holds anything the read could run unnamed.
    static QString readSettings(int timeoutMs);
    // A statement handed in as text on PostgreSQL, and on another server.
    Recordset postgresRead(const QString& sql, const QVariantList& params);
    Recordset otherServerRead(const QString& sql, const QVariantList& params);
    // After a read on PostgreSQL: every session lock of the session let go but those noted
    // as held across calls (Connection::sessionLocks), which stay held once each.
    void releaseReadLocks();
    // Ends the Qt Sql connection, keeping the transaction state for the caller's rollback.
    void dropDatabase();
    // Drops the kept statements (the schema changed).
    void forgetStatements();
    void retire(std::shared_ptr<Prepared> statement);

    QString m_name;                      // the Qt Sql connection name, unique per object
    bool m_readOnlyTransactions = true;  // false once the server has refused them
    QHash<QString, std::shared_ptr<Prepared>> m_statements;
    // Statements dropped inside the open transaction, freed when it ends (retire).
    std::vector<std::shared_ptr<Prepared>> m_retired;
    quint64 m_uses = 0;
    // A statement of the open transaction failed and no savepoint took it back: the server
    // has aborted the transaction, and its commit would only roll it back.
    bool m_failedInTransaction = false;
    // The server could not be reached by the last call: the next call opens a new connection.
    bool m_lost = false;
    // The last commit went to the server (doCommit): what became of it only the server knows.
    bool m_commitSent = false;
    bool m_postgres = false;
    // How long the connection lay unused before a transaction is checked first (doBegin).
    static constexpr qint64 kIdleCheckMs = 100;
    QElapsedTimer m_sinceLastCall;
};
