#include "base/OdbcConnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <mutex>

#include "base/DriverStatements.h"
#include "base/FieldValue.h"
#include "base/ReadableSql.h"
#include "base/RunnableStrays.h"
#include "base/SessionHolder.h"
#include "base/SqlTokens.h"
#include "base/SqliteConnection.h"

namespace {

std::atomic<int> g_connections{0};

// Qt's ODBC driver writes each failed call to the program's log in the driver's words
// ("QODBCResult::exec: Unable to execute statement: ..."). Every failure reaches the caller as
// a DbError, which the programs say in their own words: the driver's lines are dropped, and
// every other message goes on to the handler that was there before.
QtMessageHandler g_nextMessageHandler = nullptr;

void dropDriverWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && (text.startsWith(QLatin1String("QODBCResult::")) ||
                                 text.startsWith(QLatin1String("QODBCDriver::"))))
        return;
    if (g_nextMessageHandler)
        g_nextMessageHandler(type, context, text);
}

void installDriverWarningFilter() {
    static std::once_flag once;
    std::call_once(once, [] { g_nextMessageHandler = qInstallMessageHandler(dropDriverWarnings); });
}

std::atomic<bool> g_loseNextCommitAnswer{false};
std::atomic<bool> g_skipTextChecks{false};
std::atomic<int> g_readStatementTimeoutMs{0};
// What a test does between a commit and the answer it then loses (stop the server).
std::function<void()> g_whileCommitAnswerLost;
// What a test does as the next commit is about to go out.
std::function<void()> g_beforeNextCommit;

// The server broke the transaction off: to end a deadlock, or because it could not serialize it.
bool brokenOff(const QString& text) {
    return text.contains(QLatin1String("could not serialize")) ||
           text.contains(QLatin1String("deadlock detected"));
}

// A statement kept prepared no longer fits the table another program has changed.
bool planOutdated(const QSqlError& e) {
    return e.databaseText().contains(QLatin1String("cached plan must not change result type"));
}

// The server went away under the connection (restarted, stopped, the network broke), or could
// not be reached when opening again: the words of PostgreSQL's driver and server for it, over a
// plain connection or an encrypted one (whose end the driver reports as the SSL layer's).
bool connectionLost(const QString& text) {
    static const char* const kWords[] = {"connection lost",
                                         "connection has been lost",
                                         "connection has been closed",
                                         "terminating connection",
                                         "server closed the connection",
                                         "could not send",
                                         "could not receive",
                                         "failed to send",
                                         "no connection to the server",
                                         "connection dead",
                                         "connection refused",
                                         "connection reset",
                                         "connection timed out",
                                         "could not connect to server",
                                         "could not connect to the server",
                                         "communication link failure",
                                         "communication error",
                                         "communication down",
                                         "lost synchronization with server",
                                         "connection not open",
                                         "connection is closed",
                                         "ssl syscall error",
                                         "ssl error",
                                         "eof detected"};
    for (const char* word : kWords)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// The server ended the session because it lay idle inside a transaction past its limit
// (idle_in_transaction_session_timeout): this program paused, the server is fine.
bool pausedTooLong(const QString& text) {
    return text.contains(QLatin1String("idle-in-transaction timeout"), Qt::CaseInsensitive);
}

// The error of a failed call; the statement that failed is kept apart from the text, which
// messages show.
DbError errorFrom(const QSqlError& e, const QString& statement = {}) {
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    if (!ok)
        number = -1;
    if (pausedTooLong(text))
        return DbError::pausedInTransaction(
            number,
            QStringLiteral("This workstation paused for more than %1 seconds in the middle of a "
                           "save, and the database server ended its session: nothing was saved.")
                .arg(OdbcConnection::kIdleInTransactionSeconds),
            statement);
    // The driver gives no SQLSTATE through Qt: the server's own words tell the kind.
    DbError::Kind kind = DbError::Kind::Other;
    if (text.contains(QLatin1String("duplicate key value")) ||
        text.contains(QLatin1String("23505")))
        kind = DbError::Kind::DuplicateKey;
    else if (brokenOff(text) || text.contains(QLatin1String("lock timeout")))
        kind = DbError::Kind::Busy;
    else if (connectionLost(text))
        kind = DbError::Kind::ConnectionLost;
    return DbError(kind, number, text, statement);
}

// The driver manager's words alone do not say which data source it looked for: the message
// names it (or the driver, for a connection text without one).
QString openFailureText(const QString& dsn, const QString& driver, const QString& text) {
    if (!dsn.isEmpty() &&
        text.contains(QLatin1String("Data source name not found"), Qt::CaseInsensitive))
        return QStringLiteral(
                   "The ODBC data source %1 is not defined on this workstation "
                   "(odbc.ini): %2")
            .arg(dsn, text);
    if (!dsn.isEmpty())
        return QStringLiteral("The ODBC data source %1 could not be opened: %2").arg(dsn, text);
    if (!driver.isEmpty())
        return QStringLiteral("The database could not be opened through the ODBC driver %1: %2")
            .arg(driver, text);
    return text;
}

// Whether Qt's ODBC driver passes a database name on to the driver manager as it stands: a
// name with "DRIVER=" or "SERVER=" anywhere in it; any other name gets "DSN=" put in front.
bool heldWhole(const QString& name) {
    return name.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("SERVER="), Qt::CaseInsensitive);
}

// Whether a statement is a query by its first word, read as the server reads it: transaction
// control, which would end the read's own transaction under it, and every command are not.
bool startsAsQuery(const QString& sql) {
    const QString word = sql::firstWord(sql);
    for (const char* query : {"select", "with", "values", "table", "show"}) {
        if (word == QLatin1String(query))
            return true;
    }
    return false;
}

// How a statement is prepared: kept for reuse (what postings run again and again), prepared
// for one run, or a change of the schema, after which the kept statements are prepared anew
// (a plan made for the tables as they were may no longer fit them).
enum class StatementUse { Kept, Once, ChangesSchema };

StatementUse useOf(const QString& sql) {
    const QStringView text = QStringView(sql).trimmed();
    qsizetype end = 0;
    while (end < text.size() && text[end].isLetter())
        ++end;
    const QStringView word = text.left(end);
    for (const char* kept : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"}) {
        if (word.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0)
            return StatementUse::Kept;
    }
    for (const char* change : {"CREATE", "ALTER", "DROP"}) {
        if (word.compare(QLatin1String(change), Qt::CaseInsensitive) == 0)
            return StatementUse::ChangesSchema;
    }
    return StatementUse::Once;
}

// Money goes to the server as exact decimal text: a double would arrive with binary digits
// past the fourth decimal and no longer compare equal to the stored amount.
QVariant boundValue(const QVariant& v) {
    FieldValue::checkStorable(v);
    if (FieldValue::isNull(v))
        return QVariant(QMetaType::fromType<QString>());
    // An empty text is bound as the empty text: the driver would send a null QString as NULL.
    if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
        return QStringLiteral("");
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toPlainString(4);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v;
}

FieldDef fieldOf(const QSqlField& f) {
    FieldDef def;
    def.name = f.name();
    switch (f.metaType().id()) {
        case QMetaType::QString:
            def.type = FieldType::Text;
            break;
        case QMetaType::Double:
            def.type =
                f.length() == 19 && f.precision() == 4 ? FieldType::Currency : FieldType::Double;
            break;
        case QMetaType::QDate:
            def.type = FieldType::Date;
            break;
        case QMetaType::QDateTime:
            def.type = FieldType::DateTime;
            break;
        case QMetaType::QTime:
            def.type = FieldType::Time;
            break;
        case QMetaType::Bool:
            def.type = FieldType::Boolean;
            break;
        default:
            def.type = FieldType::Integer;
            break;
    }
    return def;
}

}  // namespace

// What Connection::forDataSource calls, once it has loaded this library, for a connection text.
extern "C" Q_DECL_EXPORT Connection* ledgerOdbcConnection(const QString& connectionText) {
    return new OdbcConnection(connectionText);
}

OdbcConnection::OdbcConnection(const QString& connectionText)
    : m_name(QStringLiteral("ledger-odbc-%1").arg(++g_connections)) {
    installDriverWarningFilter();
    setDataSource(connectionText);
}

OdbcConnection::~OdbcConnection() {
    close();
}

bool OdbcConnection::isOpen() const {
    return !m_lost && QSqlDatabase::contains(m_name) &&
           QSqlDatabase::database(m_name, false).isOpen();
}

void OdbcConnection::dropDatabase() {
    // The prepared statements go before the connection they were prepared on.
    m_statements.clear();
    m_retired.clear();
    m_failedInTransaction = false;
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

void OdbcConnection::close() {
    dropDatabase();
    m_lost = false;
    transactionEnded();
}

DbError OdbcConnection::failure(const QSqlError& e, const QString& statement) {
    DbError error = errorFrom(e, statement);
    if (brokenOff(error.text()))
        noteBrokenOff();
    if (inTransaction())
        m_failedInTransaction = true;
    if (error.kind() == DbError::Kind::ConnectionLost)
        giveUp();
    return error;
}

void OdbcConnection::giveUp() {
    m_lost = true;
    m_statements.clear();
    m_retired.clear();
}

Connection::Clock OdbcConnection::databaseClock() {
    ensureOpen();
    if (!m_postgres)
        return Connection::databaseClock();
    const Recordset r = query(QStringLiteral(
        "SELECT CAST(EXTRACT(EPOCH FROM clock_timestamp()) AS double precision) AS now, "
        "CAST(EXTRACT(EPOCH FROM pg_postmaster_start_time()) AS double precision) AS since"));
    return {clockForTesting(r.toDouble(u"now")), r.toDouble(u"since")};
}

QStringList OdbcConnection::rowLockHolders(const QString& table) {
    ensureOpen();
    if (!m_postgres)
        return {};
    QStringList names;
    for (Recordset r = query(
             QStringLiteral("SELECT DISTINCT a.application_name FROM pg_locks l JOIN "
                            "pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'relation' "
                            "AND l.granted AND l.mode IN ('RowShareLock', 'RowExclusiveLock') "
                            "AND l.relation = to_regclass(?) AND l.database = (SELECT oid FROM "
                            "pg_database WHERE datname = current_database()) AND a.pid <> "
                            "pg_backend_pid() AND a.xact_start IS NOT NULL"),
             {table});
         !r.eof(); r.moveNext())
        names << r.text(u"application_name");
    return names;
}

std::optional<QSet<QString>> OdbcConnection::connectedPrograms() {
    ensureOpen();
    if (!m_postgres)
        return std::nullopt;
    QSet<QString> names;
    for (Recordset r = query(QStringLiteral("SELECT DISTINCT application_name FROM "
                                            "pg_stat_activity WHERE application_name <> '' AND "
                                            "datname = current_database()"));
         !r.eof(); r.moveNext())
        names.insert(r.text(u"application_name"));
    return names;
}

QString OdbcConnection::nullSafeEquals(const QString& left, const QString& right) const {
    return left + QStringLiteral(" IS NOT DISTINCT FROM ") + right;
}

QString OdbcConnection::sessionSettings() {
    const QList<std::pair<const char*, QString>> settings = {
        {"lock_timeout", QString::number(SqliteConnection::kDefaultBusyTimeoutMs)},
        {"application_name", session::ownHolder()},
        {"tcp_keepalives_idle", QString::number(kKeepaliveIdleSeconds)},
        {"tcp_keepalives_interval", QString::number(kKeepaliveIntervalSeconds)},
        {"tcp_keepalives_count", QString::number(kKeepaliveCount)},
        {"tcp_user_timeout",
         QString::number((kKeepaliveIdleSeconds + kKeepaliveIntervalSeconds * kKeepaliveCount) *
                         1000)},
        {"idle_in_transaction_session_timeout", QString::number(kIdleInTransactionSeconds * 1000)},
    };
    // The values are the program's own (the holder text holds letters, digits and ".:@-"
    // only): set_config takes them all in one round trip.
    QStringList calls;
    for (const auto& [name, value] : settings)
        calls << QStringLiteral("set_config('%1', '%2', false)").arg(QLatin1String(name), value);
    return QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
}

void OdbcConnection::doOpen() {
    // Opening again after the server went away: the old connection is dropped, and a failure
    // to reach the server still says that it cannot be reached.
    const bool reopening = m_lost;
    if (reopening)
        dropDatabase();
    if (dataSource().trimmed().isEmpty())
        throw DbError(DbError::Kind::CannotOpen, -1,
                      QStringLiteral("No data source has been named for the connection."));
    QSqlDatabase db = QSqlDatabase::contains(m_name)
                          ? QSqlDatabase::database(m_name, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    if (!db.isValid())
        throw DbError(DbError::Kind::CannotOpen, -1,
                      QStringLiteral("The ODBC driver of Qt Sql is not installed."));
    QString dsn, driver;
    QStringList others;
    for (const auto& [key, value] : splitConnectionText(dataSource())) {
        if (key == QLatin1String("DSN") && dsn.isEmpty())
            dsn = value;
        else if (key != QLatin1String("DSN"))
            others << key + u'=' + quoteConnectionValue(value);
        if (key == QLatin1String("DRIVER") && driver.isEmpty())
            driver = value;
    }
    // The driver options come last, so that they win over the same keywords in the text.
    const QString options = QString::fromLatin1(kDriverOptions);
    QString text;
    if (!dsn.isEmpty() && driver.isEmpty()) {
        // A data source with any further keywords (user, password, database, server ...):
        // the data source first, then the rest as given (values with ";" or braces braced).
        text = QStringLiteral("DSN=") + quoteConnectionValue(dsn) + u';';
        for (const QString& part : std::as_const(others))
            text += part + u';';
        text += options;
        // Qt's driver hands on a text that holds "DRIVER=" or "SERVER=" as it is and puts
        // "DSN=" in front of any other: given whole, "DSN=vk2002sql;Database=sample" would
        // reach the driver manager as "DSN=DSN=vk2002sql;...".
        if (!heldWhole(text))
            text.remove(0, 4);
    } else {
        text = dataSource().trimmed();
        if (!text.endsWith(u';'))
            text += u';';
        text += options;
    }
    db.setDatabaseName(text);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kLoginTimeoutSeconds));
    if (!db.open()) {
        const DbError e = errorFrom(db.lastError());
        throw DbError(reopening ? DbError::Kind::ConnectionLost : DbError::Kind::CannotOpen,
                      e.number(), openFailureText(dsn, driver, e.text()));
    }
    m_lost = false;
    m_postgres = db.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    if (m_postgres) {
        QSqlQuery q(db);
        if (!q.exec(sessionSettings())) {
            const DbError e = errorFrom(q.lastError());
            db.close();
            throw DbError(reopening ? DbError::Kind::ConnectionLost : DbError::Kind::CannotOpen,
                          e.number(), e.text());
        }
    }
}

struct OdbcConnection::Prepared {
    explicit Prepared(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    quint64 lastUse = 0;
};

void OdbcConnection::retire(std::shared_ptr<Prepared> statement) {
    // The driver drops a statement's plan on the server when it is freed, but not while a
    // failed statement holds the transaction: it would give the next statement prepared the
    // same name. Inside a transaction the statement is freed once the transaction is over.
    if (inTransaction())
        m_retired.push_back(std::move(statement));
}

void OdbcConnection::forgetStatements() {
    for (const std::shared_ptr<Prepared>& p : std::as_const(m_statements))
        retire(p);
    m_statements.clear();
}

std::shared_ptr<OdbcConnection::Prepared> OdbcConnection::run(const QString& sql,
                                                              const QVariantList& params,
                                                              bool serverParsed) {
    if (!g_skipTextChecks && sql::hasSecondStatement(sql))
        throw DbError(DbError::Kind::Other, -1,
                      QStringLiteral("Only one statement can be run at a time."), sql);
    const StatementUse use = useOf(sql);
    std::shared_ptr<Prepared> p;
    if (use == StatementUse::Kept)
        p = m_statements.value(sql);
    const bool reused = p != nullptr;
    if (!p) {
        // A statement kept was checked when it was prepared.
        refuseUnsendableText(sql);
        if (use == StatementUse::ChangesSchema)
            forgetStatements();
        p = std::make_shared<Prepared>(QSqlDatabase::database(m_name, false));
        // Rows are read once, in order: the driver need not keep a scrollable cursor.
        p->query.setForwardOnly(true);
        // A statement run once without values (a savepoint, a change of the schema) goes as
        // it stands: it needs no plan kept on the server, which the driver could not drop
        // while a failed statement holds the transaction.
        if (use != StatementUse::Kept && params.isEmpty() && !serverParsed) {
            m_sinceLastCall.start();
            if (!p->query.exec(sql))
                throw failure(p->query.lastError(), sql);
            return p;
        }
        if (!p->query.prepare(sql))
            throw failure(p->query.lastError(), sql);
        if (use == StatementUse::Kept) {
            if (m_statements.size() >= kCachedStatements) {
                auto oldest = m_statements.begin();
                for (auto it = m_statements.begin(); it != m_statements.end(); ++it) {
                    if (it.value()->lastUse < oldest.value()->lastUse)
                        oldest = it;
                }
                retire(oldest.value());
                m_statements.erase(oldest);
            }
            m_statements.insert(sql, p);
        }
    }
    p->lastUse = ++m_uses;
    m_sinceLastCall.start();
    for (qsizetype i = 0; i < params.size(); ++i)
        p->query.bindValue(int(i), boundValue(params[i]));
    if (!p->query.exec()) {
        // Prepared afresh next time: a statement the server refused may no longer fit its
        // tables.
        const QSqlError e = p->query.lastError();
        m_statements.remove(sql);
        retire(p);
        if (reused && planOutdated(e)) {
            // Another program changed the table since the statement was prepared: outside a
            // transaction it is simply run again; inside one, the whole transaction must be,
            // as after a deadlock.
            if (!inTransaction())
                return run(sql, params, serverParsed);
            noteBrokenOff();
        }
        DbError error = failure(e, sql);
        if (error.kind() == DbError::Kind::Busy) {
            QStringList values;
            for (const QVariant& v : params)
                if (v.typeId() == QMetaType::QString)
                    values << v.toString();
            error.setValues(values);
        }
        throw error;
    }
    return p;
}

int OdbcConnection::doExecute(const QString& sql, const QVariantList& params) {
    const std::shared_ptr<Prepared> p = run(sql, params);
    const int changed = p->query.numRowsAffected();
    p->query.finish();
    return changed;
}

Recordset OdbcConnection::doQuery(const QString& sql, const QVariantList& params) {
    return rowsOf(sql, params, false);
}

Recordset OdbcConnection::rowsOf(const QString& sql, const QVariantList& params,
                                 bool serverParsed) {
    const std::shared_ptr<Prepared> p = run(sql, params, serverParsed);
    QSqlQuery& q = p->query;
    const QSqlRecord record = q.record();
    FieldList fields;
    for (int i = 0; i < record.count(); ++i)
        fields.append(fieldOf(record.field(i)));
    std::vector<QVariant> values;
    while (q.next()) {
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = q.value(i);
            if (!v.isValid() || v.isNull()) {
                values.emplace_back();
                continue;
            }
            switch (fields[i].type) {
                case FieldType::Currency:
                    values.push_back(QVariant::fromValue(Money::fromDouble(v.toDouble())));
                    break;
                case FieldType::Integer:
                    values.push_back(v.metaType().id() == QMetaType::LongLong ||
                                             v.metaType().id() == QMetaType::ULongLong
                                         ? QVariant(v.toLongLong())
                                         : QVariant(v.toInt()));
                    break;
                default:
                    values.push_back(v);
                    break;
            }
        }
    }
    if (q.lastError().isValid()) {
        const DbError error = failure(q.lastError(), sql);
        m_statements.remove(sql);
        retire(p);
        throw error;
    }
    q.finish();
    return makeRecordset(fields, std::move(values));
}

namespace {

DbError readRefused(const QString& sql, const QString& why = {}) {
    return DbError(
        DbError::Kind::Other, -1,
        why.isEmpty() ? QStringLiteral("Only a statement that reads can be run here.") : why, sql);
}

}  // namespace

void OdbcConnection::skipTextChecksForTesting(bool skip) {
    g_skipTextChecks = skip;
}

void OdbcConnection::setReadStatementTimeoutForTesting(int ms) {
    g_readStatementTimeoutMs = ms;
}

Recordset OdbcConnection::doReadOnlyQuery(const QString& sql, const QVariantList& params) {
    // Nothing goes to the server for a text that is no valid Unicode.
    refuseUnsendableText(sql);
    // A transaction that a posting has open cannot be made read-only for one statement. A
    // statement that is no query is refused before it runs.
    if (inTransaction() || !startsAsQuery(sql))
        throw readRefused(sql);
    if (!g_skipTextChecks) {
        // The text checked is the one the server receives: one that the driver would send
        // otherwise than with its markers numbered (a second statement it finds, an escape it
        // rewrites, a marker that joins what stands beside it) is refused before it goes.
        if (const QString why = driverstatements::rewriteRefusal(sql, params.size());
            !why.isEmpty())
            throw readRefused(sql, why);
        // A read-only transaction still lets a function take a lock that outlives it (advisory
        // locks), end other sessions or read files: the functions a read calls by name are
        // checked here, on the text as sent; what it would run without naming it (a view's
        // functions, an overload of a reading function's name) the server's catalogue tells.
        const QString sent = driverstatements::asSent(sql);
        if (sql::hasSecondStatement(sent))
            throw readRefused(sql);
        if (const QString why = sql::readingRefusal(sent); !why.isEmpty())
            throw readRefused(sql, why);
    }
    return m_postgres ? postgresRead(sql, params) : otherServerRead(sql, params);
}

QString OdbcConnection::readSettings(int timeoutMs) {
    return QStringLiteral(
               "SELECT set_config('transaction_read_only', 'on', true) AS ro, "
               "set_config('lock_timeout', '%1', true) AS lt, "
               "set_config('statement_timeout', '%2', true) AS st, "
               "set_config('standard_conforming_strings', 'on', true) AS sc, (%3) AS "
               "stray, (%4) AS fieldcall")
        .arg(kReadLockTimeoutMs)
        .arg(timeoutMs)
        .arg(runnablestrays::firstStrayQuery(), runnablestrays::fieldCallQuery());
}

Recordset OdbcConnection::postgresRead(const QString& sql, const QVariantList& params) {
    const int timeoutMs =
        g_readStatementTimeoutMs > 0 ? g_readStatementTimeoutMs.load() : kReadStatementTimeoutMs;
    auto end = [&] {
        try {
            doRollback();
        } catch (const DbError&) {
            // Nothing to undo: the transaction has ended already.
        }
        releaseReadLocks();
    };
    Recordset rs;
    try {
        doBegin();
        // For this transaction only, before the statement: it reads only (one statement cannot
        // end the transaction to write after it), a row or table lock is waited for briefly
        // instead of keeping the form waiting as a posting would, a statement that runs on is
        // ended, and texts are read with the standard quoting that the check above read them
        // with.
        // In the same round trip: whether the database holds anything of its own that the
        // read could run without naming it.
        // And whether a name after a "." could call a function beyond the reading ones, which
        // only the server can tell from a field.
        const QStringList afterDot =
            g_skipTextChecks ? QStringList() : sql::namesAfterDot(driverstatements::asSent(sql));
        const Recordset settings =
            rowsOf(readSettings(timeoutMs), {runnablestrays::fieldNamesValue(afterDot)}, false);
        if (!g_skipTextChecks && !settings.isNull(u"stray"))
            throw readRefused(sql, runnablestrays::refusal(settings.text(u"stray")));
        if (!g_skipTextChecks && !settings.isNull(u"fieldcall"))
            throw readRefused(sql, runnablestrays::fieldCallRefusal(settings.text(u"fieldcall")));
        rs = rowsOf(sql, params, true);
    } catch (...) {
        try {
            end();
        } catch (const DbError&) {
            // The statement's own failure is the one to report.
        }
        throw;
    }
    end();
    if (rs.fieldCount() == 0)
        throw readRefused(sql);  // no rows to give: a command, never a query
    return rs;
}

void OdbcConnection::releaseReadLocks() {
    // Outside a transaction the statement is one of its own. The locks held across calls are
    // held for it by the transaction as well, so that none of them is free for a moment, while
    // every hold of the session is let go; then each is taken once more for the session.
    QList<std::pair<QPair<int, int>, int>> kept;
    for (auto it = sessionLocks().constBegin(); it != sessionLocks().constEnd(); ++it)
        kept.append({it.key(), it.value()});
    if (kept.isEmpty()) {
        doExecute(QStringLiteral("SELECT pg_advisory_unlock_all()"), {});
        return;
    }
    QStringList rows;
    QVariantList params;
    for (const auto& [key, process] : kept) {
        rows << QStringLiteral("(CAST(? AS integer), CAST(? AS integer), CAST(? AS integer))");
        params << key.first << key.second << process;
    }
    doExecute(
        QStringLiteral("WITH kept AS MATERIALIZED (SELECT a, b FROM (VALUES ") +
            rows.join(QStringLiteral(", ")) +
            QStringLiteral(
                ") AS k(a, b, p) WHERE p = pg_backend_pid()), held AS MATERIALIZED (SELECT "
                "COUNT(*) AS n FROM kept, LATERAL pg_advisory_xact_lock(kept.a, kept.b) AS x), "
                "freed AS MATERIALIZED (SELECT CASE WHEN pg_advisory_unlock_all() IS NULL THEN "
                "n ELSE n END AS n FROM held) SELECT (SELECT n FROM freed) AS freed, (SELECT "
                "COUNT(*) FROM kept, freed, LATERAL pg_advisory_lock(CAST(kept.a + 0 * freed.n AS "
                "integer), kept.b) AS x) AS kept"),
        params);
}

Recordset OdbcConnection::otherServerRead(const QString& sql, const QVariantList& params) {
    // The session defaults to read-only while the statement runs in a transaction of its own:
    // the server refuses every write, and the rollback undoes any setting the statement made.
    // A server without read-only transactions still has the rollback.
    bool readOnly = m_readOnlyTransactions;
    if (readOnly) {
        try {
            doExecute(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"), {});
        } catch (const DbError& e) {
            // A server that went away (a restart) is asked again on a new connection; only a
            // server that refused the setting has no read-only transactions.
            if (e.isServerUnreachable())
                throw;
            readOnly = m_readOnlyTransactions = false;
        }
    }
    auto restore = [&] {
        try {
            doRollback();
        } catch (const DbError&) {
            // Nothing to undo: the transaction has ended already.
        }
        if (readOnly)
            doExecute(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"), {});
    };
    Recordset rs;
    try {
        doBegin();
        rs = rowsOf(sql, params, true);
    } catch (...) {
        try {
            restore();
        } catch (const DbError&) {
            // The statement's own failure is the one to report.
        }
        throw;
    }
    restore();
    if (rs.fieldCount() == 0)
        throw readRefused(sql);
    return rs;
}

void OdbcConnection::doBegin() {
    // The driver sends BEGIN with the first statement, so a connection the server dropped
    // while it lay unused (a restart) would only fail inside the transaction: after a pause it
    // is asked first, and a dropped one opens anew before the transaction starts.
    if (m_postgres && m_sinceLastCall.isValid() && m_sinceLastCall.elapsed() > kIdleCheckMs)
        doExecute(QStringLiteral("SELECT 1"), {});
    m_failedInTransaction = false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.transaction())
        throw failure(db.lastError());
}

void OdbcConnection::doBeginRead() {
    doBegin();
    // The first statement of the transaction, before any read takes its snapshot.
    doExecute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"), {});
    // A report may take its time between two reads of its snapshot; it holds no row locks.
    if (m_postgres)
        doExecute(
            QStringLiteral("SELECT set_config('idle_in_transaction_session_timeout', '0', true)"),
            {});
}

void OdbcConnection::doCommit() {
    if (m_lost)
        throw DbError(DbError::Kind::ConnectionLost, -1,
                      QStringLiteral("The connection to the database was lost during the "
                                     "transaction; nothing of it was saved."));
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (m_failedInTransaction) {
        // The server would answer the commit by rolling back, and the caller would take the
        // lost work for saved.
        m_failedInTransaction = false;
        db.rollback();
        m_retired.clear();
        transactionEnded();
        throw DbError(DbError::Kind::Other, -1,
                      QStringLiteral("A statement of the transaction failed; nothing of it "
                                     "was saved."));
    }
    if (const std::function<void()> then = std::exchange(g_beforeNextCommit, {}))
        then();
    m_commitSent = true;
    const bool committed = db.commit();
    m_retired.clear();
    if (!committed)
        throw failure(db.lastError());
}

void OdbcConnection::loseNextCommitAnswerForTesting(std::function<void()> meanwhile) {
    g_whileCommitAnswerLost = std::move(meanwhile);
    g_loseNextCommitAnswer = true;
}

void OdbcConnection::beforeNextCommitForTesting(std::function<void()> then) {
    g_beforeNextCommit = std::move(then);
}

void OdbcConnection::commitKnowingOutcome(const std::function<std::optional<bool>()>& stored) {
    if (!inTransaction()) {
        commit();
        return;
    }
    m_commitSent = false;
    try {
        commit();
        if (m_postgres && g_loseNextCommitAnswer.exchange(false)) {
            if (const std::function<void()> meanwhile = std::exchange(g_whileCommitAnswerLost, {}))
                meanwhile();
            m_lost = true;
            m_statements.clear();
            throw DbError(DbError::Kind::ConnectionLost, -1,
                          QStringLiteral("The connection has been lost (a test lost the answer "
                                         "to the commit)"));
        }
    } catch (const DbError& e) {
        // Refused before the commit went out (a statement of the transaction failed, its check
        // before the commit, a connection found lost): nothing of it was stored. A session the
        // server ended for its pause took the transaction with it, unstored; a commit the
        // server broke off (a deadlock, a conflict) was answered, and rolled back.
        if (!m_commitSent || e.isPausedInTransaction() || e.kind() == DbError::Kind::Busy ||
            e.kind() == DbError::Kind::DuplicateKey)
            throw;
        // Any other failure of a commit that went out may have lost its answer, whatever words
        // the driver found for it: the connection is given up, and the transaction is asked
        // about on a new one.
        giveUp();
        rollback();
        std::optional<bool> outcome;
        try {
            outcome = stored();
        } catch (const DbError&) {
            // The server is still away: the transaction may have been stored or not, and only
            // the server can tell, later.
            outcome.reset();
        }
        if (!outcome)
            throw DbError(DbError::Kind::OutcomeUnknown, e.number(), e.text(), e.statement());
        if (!*outcome)
            throw;
    }
}

void OdbcConnection::doRollback() {
    m_failedInTransaction = false;
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    const bool rolledBack = db.rollback();
    m_retired.clear();
    if (!rolledBack)
        throw failure(db.lastError());
}

void OdbcConnection::doRollbackToSavepoint(const QString& name) {
    Connection::doRollbackToSavepoint(name);
    // What failed after the savepoint is undone; the transaction goes on.
    m_failedInTransaction = false;
}

QStringList OdbcConnection::doPrimaryKey(const QString& table) {
    const Recordset rs = doQuery(
        QStringLiteral("SELECT kcu.column_name AS name FROM information_schema.table_constraints "
                       "tc JOIN information_schema.key_column_usage kcu ON tc.constraint_name = "
                       "kcu.constraint_name AND tc.table_schema = kcu.table_schema WHERE "
                       "tc.constraint_type = 'PRIMARY KEY' AND tc.table_schema = current_schema() "
                       "AND tc.table_name = ? ORDER BY kcu.ordinal_position"),
        {table.toLower()});
    QStringList key;
    for (Recordset r = rs; !r.eof(); r.moveNext())
        key << r.text(u"name");
    return key;
}

QStringList OdbcConnection::doTableNames() {
    Recordset rs =
        doQuery(QStringLiteral("SELECT table_name AS name FROM information_schema.tables "
                               "WHERE table_schema = current_schema() ORDER BY "
                               "table_name"),
                {});
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.text(u"name");
    return names;
}
