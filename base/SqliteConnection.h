#pragma once

#include <QDateTime>
#include <QHash>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/AddressSlot.h"
#include "base/Connection.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

// A row of SqliteConnection::eachRow, valid only during the call it is handed to.
class SqliteRow {
public:
    bool isNull(int column) const;
    double toDouble(int column) const;  // Null reads as 0
    // The column's text as UTF-8, without a copy: valid until the next column is read as
    // another kind or the call returns; Null reads as empty.
    std::string_view text(int column) const;

private:
    friend class SqliteConnection;
    explicit SqliteRow(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    sqlite3_stmt* m_stmt;
};

// A value the engine hands over, valid only during the call it is handed to.
class SqliteValue {
public:
    bool isNull() const;
    double toDouble() const;  // Null reads as 0
    // As UTF-8, without a copy; Null reads as empty.
    std::string_view text() const;
    // Of the same storage class and equal: an unchanged column.
    bool operator==(const SqliteValue& other) const;

private:
    friend class SqliteRowChange;
    explicit SqliteValue(sqlite3_value* value) : m_value(value) {}
    sqlite3_value* m_value;
};

// A change of a row of a table of the database that the engine is about to make on the
// connection's handle, valid only during the call it is handed to.
class SqliteRowChange {
public:
    enum class Kind { Insert, Update, Delete };
    Kind kind() const { return m_kind; }
    std::string_view table() const { return m_table; }
    // A column (by its place in the table) as it was (Update, Delete) and as it will be
    // (Insert, Update).
    // A value before the change makes the engine decode the whole row as it was; a value after
    // an update is at hand, one after an insert decodes the new row once.
    SqliteValue before(int column) const;
    SqliteValue after(int column) const;
    // The row's rowid before (Update, Delete) and after (Insert, Update) the change.
    qint64 rowBefore() const { return m_rowBefore; }
    qint64 rowAfter() const { return m_rowAfter; }

private:
    friend class SqliteConnection;
    SqliteRowChange(sqlite3* db, Kind kind, std::string_view table, qint64 rowBefore,
                    qint64 rowAfter)
        : m_db(db), m_kind(kind), m_table(table), m_rowBefore(rowBefore), m_rowAfter(rowAfter) {}
    sqlite3* m_db;
    Kind m_kind;
    std::string_view m_table;
    qint64 m_rowBefore;
    qint64 m_rowAfter;
};

// The company database file through the SQLite C API: WAL journal, so that readers never wait
// for a writer; a busy timeout for writers; BEGIN IMMEDIATE, so a posting takes the write lock
// before its first read and cannot fail half-way on a lock; prepared statements kept per text.
class SqliteConnection final : public Connection {
public:
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    explicit SqliteConnection(const QString& path = {});
    ~SqliteConnection() override;

    // Creates the file (which must not exist yet) and opens it.
    void create();

    Engine engine() const override { return Engine::Sqlite; }
    bool isOpen() const override { return m_db != nullptr; }
    void close() override;
    QString nullSafeEquals(const QString& left, const QString& right) const override;

    // A reading statement's rows handed to each one after the other, without a record set:
    // for the passes that only sum what they read; how many there were. Throws DbError as query
    // does.
    qint64 eachRow(const QString& sql, const QVariantList& params,
                   const std::function<void(const SqliteRow&)>& each);

    // The first column's texts of a reading statement without parameters, in its order: read
    // from the file once and kept while the database stays as it was (no commit of this
    // connection or another since, no change in this connection's open transaction), so that a
    // list a report reads run after run costs a read of the file once. Kept only for a read in
    // a transaction that has begun reading, whose snapshot the engine can date; other reads
    // read the file. Throws DbError as query does.
    std::shared_ptr<const std::vector<std::string>> keptTexts(const QString& sql);
    // The list keptTexts would give without a read of the file: the one kept for sql while the
    // database is unchanged since, else nullptr (nothing is read).
    std::shared_ptr<const std::vector<std::string>> keptTextsAtHand(const QString& sql) const;

    // Hands watch every change of a row of the database's tables that a statement of this
    // connection is about to make (the engine's pre-update hook), whichever statement or
    // trigger makes it, on this handle and on every handle the connection opens later; an
    // empty watch ends it. watch must not use the connection.
    void setRowChangeWatch(std::function<void(const SqliteRowChange&)> watch);
    // A read of the database as its last commit left it, whatever this connection's open
    // transaction has changed since: run on the connection's second, read-only handle, under the
    // guards of readOnlyQuery.
    Recordset readCommitted(const QString& sql, const QVariantList& params = {});

    // How long a read of text (readOnlyQuery) may run before the engine ends it: far beyond
    // what a lookup or report read of a large company takes, well within a minute.
    static constexpr int kReadTimeLimitSeconds = 30;
    // Sets that limit in milliseconds for a test (0: the limit above).
    static void setReadTimeLimitForTesting(int ms);

    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeoutMs; }

    // executeRow for the fields columns of a record set's row of cells from first on, in that
    // order: a record set's insert binds its assigned values without a QVariant for each.
    int executeCells(const QString& sql, const Recordset::Cells& cells, std::size_t first,
                     const std::vector<int>& columns);
    // Room in cells for as many values and texts as the record set before the one now running
    // the insert sql through executeCells held at its last row: a record set that adds row
    // after row grows at once to what the last one over the same fields reached, instead of
    // copying its rows again and again as they grow.
    void reserveAsLastAdds(const QString& sql, Recordset::Cells& cells) const;

protected:
    void doOpen() override;
    int doExecute(const QString& sql, const QVariantList& params) override;
    int doExecuteRow(const QString& sql, const QVariant* row,
                     const std::vector<int>& columns) override;
    Recordset doQuery(const QString& sql, const QVariantList& params) override;
    std::optional<QVariant> doQueryValue(const QString& sql, const QVariantList& params) override;
    Recordset doReadOnlyQuery(const QString& sql, const QVariantList& params) override;
    void doBegin() override;
    void doBeginRead() override;
    void doCommit() override;
    void doRollback() override;
    QStringList doPrimaryKey(const QString& table) override;
    QStringList doTableNames() override;

private:
    struct Statement;

    void openWithFlags(int flags);
    Statement& prepare(const QString& sql);
    // The same for readOnlyQuery: compiled while ReadGuard is in place, kept in a cache of
    // its own.
    Statement& prepareRead(const QString& sql);
    // A new statement of one SQL statement; throws for an error and for text after it.
    Statement* compile(const QString& sql);
    // The rows of a prepared statement with params bound (doQuery's work).
    Recordset rowsOf(Statement& st, const QString& sql, const QVariantList& params);
    void finalizeAll();
    // The authorizer (sqlite3_set_authorizer) of the connection: lets everything through but
    // while m_readingText, when it lets through only what a read of the company's tables
    // needs, and notes in m_refusedPart what it refused.
    static int authorize(void* self, int action, const char* first, const char* second,
                         const char* database, const char* viewOrTrigger);
    // What a read of text may compile, the reader's authorizer always.
    static int authorizeRead(void* self, int action, const char* first, const char* second,
                             const char* database, const char* viewOrTrigger);
    class ReadGuard;
    class OnReader;
    // The reader (m_reader) opened on first use; closed with the connection.
    void openReader();
    void closeReader();
    // A read of text on the handle in place: compiled under the authorizer, refused unless it
    // only reads and gives rows.
    Recordset checkedRead(const QString& sql, const QVariantList& params);
    // The values bound: count of them, the k-th at values[columns ? columns[k] : k].
    struct Params {
        const QVariant* values;
        const int* columns;
        int count;
        const QVariant& operator[](int k) const { return values[columns ? columns[k] : k]; }
    };
    // The parameters of the statement bound anew, what executeCells bound last forgotten.
    void bind(Statement& st, const QVariantList& params) {
        bind(st, Params{params.constData(), nullptr, int(params.size())});
    }
    void bind(Statement& st, const Params& params);
    // bind in its steps: the count checked, each value, then the texts gathered.
    void startBind(sqlite3_stmt* stmt, int count);
    void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v);
    // What executeCells bound to one parameter (Statement::cellBindings).
    struct CellBinding;
    void bindCell(sqlite3_stmt* stmt, int i, const Recordset::Cells& cells, std::size_t at,
                  CellBinding& bound);
    void finishBind(sqlite3_stmt* stmt);
    void addText(int i, QStringView text, const QVariant& v);
    // A date's or a time's text (at most 32 bytes) bound to parameter i.
    void bindShort(sqlite3_stmt* stmt, int i, const char* text, int size);
    // The ISO text of a date-time at out, as isoDateText and isoTimeText write it.
    int stampText(const QDateTime& dt, char* out);
    int run(sqlite3_stmt* stmt, const QString& sql);
    // BEGIN or BEGIN IMMEDIATE, run as it stands.
    void openTransaction(const QString& sql);
    [[noreturn]] void fail(int code, const QString& statement = {});
    void simple(const char* sql);
    // Whether the journal the commits go into still stands at its path, neither cut short nor
    // overwritten (JournalWatch); false too once it has been found gone or damaged.
    bool journalStands();
    // The cheaper question asked again after a commit: false once the journal has been deleted
    // (JournalWatch::deleted, one fstat) or found gone.
    bool journalUndeleted();
    // Once the journal is found gone or damaged: the connection writes no more until it is
    // closed, after keepWhatWasSaved for a journal gone, or with no checkpoint at all for one
    // damaged.
    void loseJournal();
    // What a journal gone holds is checkpointed into the database file through the still open
    // handle.
    void keepWhatWasSaved();
    // A write refused by the journal's watch (JournalWatch::damaged), or a read outside a
    // transaction (save false) that met the journal damaged: the connection's transaction,
    // which the engine has ended, is over here too, and the journal is lost.
    [[noreturn]] void failOnDamagedJournal(bool save = true);
    // The refusal of a write after that; of a read, when save is false.
    DbError journalLostError(bool save = true) const;

    enum class JournalLoss { None, Gone, Damaged };

    sqlite3* m_db = nullptr;
    JournalLoss m_journalLoss = JournalLoss::None;
    // Why the checkpoint after the journal was lost failed; empty when it kept everything.
    QString m_notKept;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
    // Prepared once per text and reset after each run; finalized on close.
    QHash<QString, Statement*> m_statements;
    // The same for the statements of readOnlyQuery, compiled under the authorizer's check.
    QHash<QString, Statement*> m_readStatements;
    // keptTexts' lists by their statement, each with the database's change counts it was read
    // at.
    struct KeptTexts {
        unsigned dataVersion = 0;
        long long changes = 0;
        std::shared_ptr<const std::vector<std::string>> texts;
    };
    QHash<QString, KeptTexts> m_keptTexts;
    // The file opened a second time, read-only, for the reads of text outside a transaction:
    // the engine keeps it from writing by its opening, by query_only and by an authorizer that
    // lets through only reads, all set once, so that neither handle's statements are prepared
    // again for a setting switched per read. Its statements are kept apart.
    sqlite3* m_reader = nullptr;
    std::function<void(const SqliteRowChange&)> m_rowChangeWatch;
    void installRowChangeWatch();
    QHash<QString, Statement*> m_readerStatements;
    bool m_readingText = false;
    QString m_refusedPart;
    // The statements of recent prepare() calls by where their text's characters lie: a
    // posting names its statements with texts built once, and finds them again without
    // hashing the text. A slot keeps a copy of its text, which keeps the buffer alive and
    // unchanged, so a text at the same place and of the same size is the same text.
    struct RecentStatement {
        QString sql;
        Statement* statement = nullptr;
    };
    static constexpr unsigned kRecentBits = 6;
    RecentStatement m_recent[std::size_t(1) << kRecentBits];
    static std::size_t recentSlot(const QChar* chars) { return addressSlot<kRecentBits>(chars); }
    // The bound texts of the statement being run, in UTF-8, one after the other.
    std::string m_bindText;
    struct BoundText {
        int index;
        std::size_t offset;
        int size;
    };
    std::vector<BoundText> m_boundTexts;
    // The dates and times bound, each in the slot of its parameter, until the next bind.
    std::vector<std::array<char, 32>> m_shortTexts;
    // The last local date-time bound and its text.
    QDateTime m_lastStamp;
    char m_lastStampText[32] = {};
    int m_lastStampSize = 0;
};
