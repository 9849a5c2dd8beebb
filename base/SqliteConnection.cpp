#include "base/SqliteConnection.h"

#include <malloc.h>

// The pre-update hook is declared only where the engine was built with it (Debian builds it so).
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "base/CompanyFileCheck.h"
#include "base/FieldValue.h"
#include "base/IsoDayBytes.h"
#include "base/JournalWatch.h"
#include "base/ReadableSql.h"
#include "base/RecordsetData.h"
#include "base/SqlText.h"
#include "base/SqliteBusyWait.h"
#include "base/SqliteError.h"

namespace {

constexpr int kStatementCacheLimit = 200;

// With TZ unset, the C library checks /etc/localtime with a stat() call on every local-time
// conversion, which made reading date-time columns several times slower. Naming the same file
// in TZ lets it read the zone once; the zone itself does not change.
void pinLocalTimeZone() {
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}
Q_CONSTRUCTOR_FUNCTION(pinLocalTimeZone)

// The engine counts every allocation under one process-wide lock for its memory statistics,
// which nothing here reads: about a tenth of reading a company file's schema at its opening.
// Set before main, while no thread can have used the engine yet.
void leaveMemoryUncounted() {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}
Q_CONSTRUCTOR_FUNCTION(leaveMemoryUncounted)

// The engine frees a connection's page cache whenever another connection has written to the file,
// and the caches of a statement's temporary tables after each run, and allocates them again page
// by page. The C library hands memory at the top of its heap back to the system as soon as it is
// free, so each of those pages was faulted in afresh: freed memory is kept for reuse instead.
// The same holds for a block of more than 128 KB (a summary's list of thousands of parties, a
// run's rows), which the C library maps apart, faults in and unmaps again at every run: such
// blocks come from the heap too, up to the largest the C library allows that way.
void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
Q_CONSTRUCTOR_FUNCTION(keepFreedMemory)

// How a result column is read: by its declared type where the column comes from a table,
// by each value's storage class for expressions.
enum class ReadAs { Text, Currency, Double, Integer, Boolean, Date, DateTime, Time, Dynamic };
constexpr int kReaders = int(ReadAs::Dynamic) + 1;

struct ColumnReader {
    ReadAs readAs = ReadAs::Dynamic;
    bool typeKnown = false;  // the FieldDef type is final (not guessed from a value yet)
};

FieldDef fieldFromDeclaration(const char* name, const char* declared, ColumnReader& reader) {
    FieldDef f;
    f.name = QString::fromUtf8(name);
    if (!declared) {
        f.type = FieldType::Text;
        reader = {ReadAs::Dynamic, false};
        return f;
    }
    const QByteArray decl = QByteArray(declared).toUpper();
    auto set = [&](FieldType t, ReadAs r) {
        f.type = t;
        reader = {r, true};
    };
    if (decl.startsWith("VARCHAR") || decl.startsWith("CHAR") || decl.startsWith("NVARCHAR")) {
        set(FieldType::Text, ReadAs::Text);
        const int open = decl.indexOf('(');
        const int close = decl.indexOf(')');
        if (open > 0 && close > open)
            f.size = decl.mid(open + 1, close - open - 1).trimmed().toInt();
    } else if (decl.contains("TEXT") || decl.contains("CLOB") || decl.contains("MEMO")) {
        set(FieldType::LongText, ReadAs::Text);
    } else if (decl == "CURRENCY" || decl == "MONEY" || decl.startsWith("NUMERIC(19,4)")) {
        set(FieldType::Currency, ReadAs::Currency);
    } else if (decl.contains("DOUB") || decl.contains("REAL") || decl.contains("FLOA")) {
        set(FieldType::Double, ReadAs::Double);
    } else if (decl == "DATETIME" || decl == "TIMESTAMP") {
        set(FieldType::DateTime, ReadAs::DateTime);
    } else if (decl == "DATE") {
        set(FieldType::Date, ReadAs::Date);
    } else if (decl == "TIME") {
        set(FieldType::Time, ReadAs::Time);
    } else if (decl.startsWith("BOOL")) {
        set(FieldType::Boolean, ReadAs::Boolean);
    } else if (decl.contains("INT")) {
        set(FieldType::Integer, ReadAs::Integer);
    } else {
        set(FieldType::Double, ReadAs::Dynamic);
        reader.typeKnown = false;
    }
    return f;
}

// The milliseconds since midnight of "HH:MM:SS[.zzz]", as QTime(h, m, s, ms) gives them; -1
// where that time is invalid or the text is no such time.
int isoMsecs(const unsigned char* p, int n) {
    if (n < 8 || p[2] != ':' || p[5] != ':')
        return -1;
    const int h = isoDigitsAt(p, 2), mi = isoDigitsAt(p + 3, 2), s = isoDigitsAt(p + 6, 2);
    if (h < 0 || mi < 0 || s < 0 || h > 23 || mi > 59 || s > 59)
        return -1;
    int ms = 0;
    if (n >= 12 && p[8] == '.')
        ms = std::max(0, isoDigitsAt(p + 9, 3));
    return ((h * 60 + mi) * 60 + s) * 1000 + ms;
}

// The text a date or date-time column gave last and what it read as: the dates of a column
// mostly repeat row after row (the documents of a day), and the same text need not be read
// again.
struct LastStamp {
    static constexpr int kLongest = 24;
    int size = -1;  // -1: none kept
    unsigned char bytes[kLongest];
    qint64 day = 0;
    int ms = 0;

    bool is(const unsigned char* p, int n) const {
        if (n != size)
            return false;
        if (n < 8)
            return std::memcmp(p, bytes, std::size_t(n)) == 0;
        // Eight bytes at a time, the last eight overlapping those before: no call, no loop.
        auto at = [](const unsigned char* q) {
            quint64 v;
            std::memcpy(&v, q, sizeof v);
            return v;
        };
        quint64 differ = (at(p) ^ at(bytes)) | (at(p + n - 8) ^ at(bytes + n - 8));
        if (n > 16)
            differ |= at(p + 8) ^ at(bytes + 8);
        return differ == 0;
    }
    void keep(const unsigned char* p, int n, qint64 julianDay, int msecs) {
        size = n <= kLongest ? n : -1;
        if (size >= 0)
            std::memcpy(bytes, p, std::size_t(n));
        day = julianDay;
        ms = msecs;
    }
};

QDate isoDate(const unsigned char* p, int n) {
    qint64 julianDay = 0;
    return isoJulianDay(p, n, julianDay) ? QDate::fromJulianDay(julianDay) : QDate();
}

QTime isoTime(const unsigned char* p, int n) {
    const int ms = isoMsecs(p, n);
    return ms >= 0 ? QTime::fromMSecsSinceStartOfDay(ms) : QTime();
}

// Two digits of v (0..99) at out.
void twoDigits(int v, char* out) {
    out[0] = char('0' + v / 10);
    out[1] = char('0' + v % 10);
}

// The Julian days of 0001-01-01 and 9999-12-31, the years that can be stored.
constexpr qint64 kFirstStoredDay = 1721426;
constexpr qint64 kLastStoredDay = 5373484;

// The ISO forms written into a buffer; 0 for an invalid value, -1 for a date beyond the years
// that can be stored. The date is worked out from its Julian day here (the proleptic Gregorian
// calendar, as QDate's): QDate::getDate goes through the calendar classes, a good part of
// binding a row with dates.
int isoDateText(qint64 julianDay, char* out) {
    if (julianDay < kFirstStoredDay || julianDay > kLastStoredDay)
        return -1;
    // The rows of a posting mostly carry the same few dates.
    thread_local struct {
        qint64 julianDay = 0;
        char text[10];
    } last;
    if (last.julianDay == julianDay) {
        std::memcpy(out, last.text, 10);
        return 10;
    }
    // Days since 0000-03-01, in eras of 400 years; the year starts in March.
    const int z = int(julianDay - 1721120);
    const int era = z / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int day = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    twoDigits(y / 100, out);
    twoDigits(y % 100, out + 2);
    out[4] = '-';
    twoDigits(m, out + 5);
    out[7] = '-';
    twoDigits(day, out + 8);
    std::memcpy(last.text, out, 10);
    last.julianDay = julianDay;
    return 10;
}

int isoDateText(const QDate& d, char* out) {
    return d.isValid() ? isoDateText(d.toJulianDay(), out) : 0;
}

// The time ms milliseconds after midnight, to the second.
int isoTimeText(int ms, char* out) {
    twoDigits(ms / 3600000, out);
    out[2] = ':';
    twoDigits(ms / 60000 % 60, out + 3);
    out[5] = ':';
    twoDigits(ms / 1000 % 60, out + 6);
    return 8;
}

int isoTimeText(const QTime& t, char* out) {
    return t.isValid() ? isoTimeText(t.msecsSinceStartOfDay(), out) : 0;
}

// Appends s as UTF-8; false when it is no storable text (a NUL character, half a surrogate
// pair). ASCII, by far the most common, is copied straight.
bool appendUtf8(std::string& out, QStringView s) {
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    const std::size_t start = out.size();
    out.resize(start + std::size_t(n));
    char* w = out.data() + start;
    // ASCII without a NUL, the common case, several units at a time; anything else as below.
    if (AsciiCopy::narrow(p, w, std::size_t(n)) && !std::memchr(w, 0, std::size_t(n)))
        return true;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80) {
            out.resize(start + std::size_t(i));
            const QByteArray rest = s.mid(i).toUtf8();
            out.append(rest.constData(), std::size_t(rest.size()));
            return FieldValue::isStorableText(s.mid(i));
        }
        if (c == 0)
            return false;
        w[i] = char(c);
    }
    return true;
}

QVariant textValue(sqlite3_stmt* s, int i) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return QString::fromUtf8(t, sqlite3_column_bytes(s, i));
}

QVariant integerValue(sqlite3_int64 v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return int(v);
    return qlonglong(v);
}

// The value of column i of the current row. For an expression column (ReadAs::Dynamic) the
// value's own storage class decides, and names its type in storedType.
QVariant readValue(sqlite3_stmt* s, int i, ReadAs readAs, const FieldDef& field,
                   FieldType& storedType) {
    const int storage = sqlite3_column_type(s, i);
    if (storage == SQLITE_NULL)
        return {};
    switch (readAs) {
        case ReadAs::Text:
            return textValue(s, i);
        case ReadAs::Currency:
            if (storage == SQLITE_INTEGER)
                return QVariant::fromValue(
                    Money::fromRaw(sqlite3_column_int64(s, i) * Money::kScale));
            if (storage == SQLITE_FLOAT)
                return QVariant::fromValue(Money::fromDouble(sqlite3_column_double(s, i)));
            return QVariant::fromValue(FieldValue::toMoney(textValue(s, i)));
        case ReadAs::Double:
            return sqlite3_column_double(s, i);
        case ReadAs::Integer:
            if (storage == SQLITE_FLOAT)
                return sqlite3_column_double(s, i);
            return integerValue(sqlite3_column_int64(s, i));
        case ReadAs::Boolean:
            if (storage == SQLITE_TEXT)
                return FieldValue::convert(field, textValue(s, i));
            return sqlite3_column_int64(s, i) != 0;
        case ReadAs::Date: {
            if (storage != SQLITE_TEXT)
                return {};
            const QDate d = isoDate(sqlite3_column_text(s, i), sqlite3_column_bytes(s, i));
            return d.isValid() ? QVariant(d) : QVariant(FieldValue::toDate(textValue(s, i)));
        }
        case ReadAs::DateTime: {
            if (storage != SQLITE_TEXT)
                return {};
            const unsigned char* p = sqlite3_column_text(s, i);
            const int n = sqlite3_column_bytes(s, i);
            const QDate d = isoDate(p, n);
            if (!d.isValid())
                return FieldValue::toDateTime(textValue(s, i));
            const QTime t = n >= 19 ? isoTime(p + 11, n - 11) : QTime(0, 0);
            return QDateTime(d, t.isValid() ? t : QTime(0, 0));
        }
        case ReadAs::Time: {
            if (storage != SQLITE_TEXT)
                return {};
            return isoTime(sqlite3_column_text(s, i), sqlite3_column_bytes(s, i));
        }
        case ReadAs::Dynamic:
            break;
    }
    switch (storage) {
        case SQLITE_INTEGER:
            storedType = FieldType::Integer;
            return integerValue(sqlite3_column_int64(s, i));
        case SQLITE_FLOAT:
            storedType = FieldType::Double;
            return sqlite3_column_double(s, i);
        case SQLITE_BLOB:
            storedType = FieldType::LongText;
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)),
                              sqlite3_column_bytes(s, i));
        default:
            storedType = FieldType::Text;
            return textValue(s, i);
    }
}

// Resets a statement when the read is over, so that it holds no read lock afterwards, and lets
// go of its bound values unless keepBindings: a statement whose every parameter is bound anew
// before each run (a record set's insert, row after row) need not clear them in between.
struct StatementReset {
    sqlite3_stmt* stmt;
    bool keepBindings = false;
    ~StatementReset() {
        sqlite3_reset(stmt);
        if (!keepBindings)
            sqlite3_clear_bindings(stmt);
    }
};

// The values of the current row of a query, each as its sqlite3_value. The engine keeps a
// row's values one after the other, in its result row, whose i-th sqlite3_column_value(i)
// answers. Where the first row's values lie so (each the same step after the one before), a
// later row whose first value lies where the first row's did has the others at the same
// steps: they are taken from there, with one call into the statement per row where a call
// per value would check the statement and the connection's error state again each time.
// Otherwise, and for a row whose values lie elsewhere, each is asked for.
class RowValues {
public:
    // Made on the statement's first row.
    RowValues(sqlite3_stmt* stmt, int columns) : m_stmt(stmt) {
        if (columns < 2)
            return;
        const auto at = [stmt](int i) {
            return reinterpret_cast<const char*>(sqlite3_column_value(stmt, i));
        };
        const char* first = at(0);
        const std::ptrdiff_t step = at(1) - first;
        if (step <= 0)
            return;
        for (int i = 2; i < columns; ++i) {
            if (at(i) != first + i * step)
                return;
        }
        m_first = first;
        m_step = step;
    }
    // Called for each row, the first too, before its values are taken.
    __attribute__((always_inline)) void row() {
        m_row = m_first && reinterpret_cast<const char*>(sqlite3_column_value(m_stmt, 0)) == m_first
                    ? m_first
                    : nullptr;
    }
    __attribute__((always_inline)) sqlite3_value* operator[](int i) const {
        if (m_row)
            return reinterpret_cast<sqlite3_value*>(const_cast<char*>(m_row + i * m_step));
        return sqlite3_column_value(m_stmt, i);
    }

private:
    sqlite3_stmt* m_stmt;
    const char* m_first = nullptr;
    std::ptrdiff_t m_step = 0;
    const char* m_row = nullptr;
};

// A failed open of the file at path, the file named after the engine's words.
DbError openError(sqlite3* db, int rc, const QString& path) {
    const QString text =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return SqliteError::of(db, rc, path, QStringLiteral("%1: '%2'").arg(text, path));
}

}  // namespace

// The value executeCells bound to a parameter, while it stays bound: its kind (Variant for
// none known, as a value of that kind is bound another way), the value of a number, a date or
// a date-time, where the bytes of a text lie, and the ISO text of a date or date-time, which
// is bound from here.
struct SqliteConnection::CellBinding {
    Recordset::Cells::Kind kind = Recordset::Cells::Kind::Variant;
    quint32 n = 0;     // a text's bytes; a date-time's milliseconds
    qint64 i = 0;      // a whole number or flag; a date's or date-time's Julian day
    quint64 bits = 0;  // a double's
    const char* text = nullptr;
    char iso[32];
};

// A prepared statement of the cache, with its result's fields as last described.
struct SqliteConnection::Statement {
    sqlite3_stmt* stmt = nullptr;
    // How often the engine had prepared the statement again (after a schema change) when the
    // fields were described; -1 before the first description.
    int described = -1;
    FieldList fields;
    std::vector<ColumnReader> readers;
    bool dynamic = false;  // some column's type comes from its first value
    // Values the last run read: a run that outgrows its first reserve goes straight to this
    // size, so that rereading a large result copies and touches its memory once.
    std::size_t lastValues = 0;
    std::size_t lastText = 0;  // the same for the bytes of its texts
    // An insert run by executeCells: what the record set running it holds (the values, the
    // bytes of their texts, the values kept as variants), and what the one before it held at
    // its last row, for reserveAsLastAdds. A run for a record set's first row starts anew.
    struct Held {
        std::size_t values = 0;
        std::size_t text = 0;
        std::size_t variants = 0;
    };
    Held adding;
    Held added;
    // What executeCells bound to each parameter, which stays bound while its runs reset the
    // statement without clearing the bindings: a record set's rows mostly repeat some values
    // (a date, a customer, a flag), which are not bound again. Empty when the parameters may
    // have been bound otherwise since (bind() empties it); sized once, so that the texts
    // bound from it stay put.
    std::vector<CellBinding> cellBindings;
    // The result fields' name table, shared by every record set read through the statement.
    std::shared_ptr<const FieldNames> names;
    // The columns by how they are read: those of reader r are byReader[readerStart[r]] up to
    // byReader[readerStart[r + 1]], so that a row is read one kind of column after the other,
    // each kind in a loop of its own, not through a choice made again for every value.
    std::vector<int> byReader;
    std::array<int, kReaders + 1> readerStart{};

    ~Statement() { sqlite3_finalize(stmt); }

    // Describes the result columns unless the description is still current. Called after the
    // first step, which is where the engine prepares the statement again after a schema change.
    void describe() {
        const int prepares = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (prepares == described)
            return;
        const int n = sqlite3_column_count(stmt);
        fields.clear();
        fields.reserve(n);
        readers.assign(std::size_t(n), ColumnReader{});
        dynamic = false;
        for (int i = 0; i < n; ++i) {
            fields.append(fieldFromDeclaration(sqlite3_column_name(stmt, i),
                                               sqlite3_column_decltype(stmt, i),
                                               readers[std::size_t(i)]));
            dynamic = dynamic || !readers[std::size_t(i)].typeKnown;
        }
        names = FieldNames::of(fields);
        byReader.clear();
        for (int r = 0; r < kReaders; ++r) {
            readerStart[std::size_t(r)] = int(byReader.size());
            for (int i = 0; i < n; ++i) {
                if (int(readers[std::size_t(i)].readAs) == r)
                    byReader.push_back(i);
            }
        }
        readerStart[kReaders] = int(byReader.size());
        described = prepares;
    }
};

std::unique_ptr<Connection> Connection::sqliteFile(const QString& path) {
    return std::make_unique<SqliteConnection>(path);
}

std::unique_ptr<Connection> Connection::createSqliteFile(const QString& path) {
    auto c = std::make_unique<SqliteConnection>(path);
    c->create();
    return c;
}

SqliteConnection::SqliteConnection(const QString& path) {
    setDataSource(path);
}

SqliteConnection::~SqliteConnection() {
    close();
}

void SqliteConnection::setBusyTimeout(int milliseconds) {
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlitewait::waitForLocks(m_db, milliseconds);
    if (m_reader)
        sqlitewait::waitForLocks(m_reader, milliseconds);
}

QString SqliteConnection::nullSafeEquals(const QString& left, const QString& right) const {
    return left + QStringLiteral(" IS ") + right;
}

void SqliteConnection::doOpen() {
    if (dataSource().isEmpty())
        throw DbError(DbError::Kind::CannotOpen, SQLITE_CANTOPEN,
                      QStringLiteral("No database file has been named for the connection."));
    openWithFlags(SQLITE_OPEN_READWRITE);
}

void SqliteConnection::create() {
    if (isOpen())
        throw DbError(DbError::Kind::Other, SQLITE_MISUSE,
                      QStringLiteral("The connection is open already."));
    if (QFileInfo::exists(dataSource()))
        throw DbError(DbError::Kind::Other, SQLITE_CANTOPEN,
                      QStringLiteral("The file '%1' exists already.").arg(dataSource()));
    openWithFlags(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void SqliteConnection::openWithFlags(int flags) {
    const QByteArray path = dataSource().toUtf8();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, flags | SQLITE_OPEN_NOMUTEX,
                                   JournalWatch::vfsName());
    if (rc != SQLITE_OK) {
        const DbError e = openError(db, rc, dataSource());
        sqlite3_close_v2(db);
        throw e;
    }
    m_db = db;
    sqlite3_extended_result_codes(m_db, 1);
    if (m_rowChangeWatch)
        installRowChangeWatch();
    // Set once for the connection's life: setting an authorizer makes the engine prepare every
    // statement anew, which a setting per read would cost each time. It lets everything through
    // but during a read of text (ReadGuard).
    sqlite3_set_authorizer(m_db, &SqliteConnection::authorize, this);
    sqlitewait::waitForLocks(m_db, m_busyTimeoutMs);
    try {
        // The engine would take an empty file for a new database and write one into it, and
        // set its journal mode in the header of any file that begins as a database: what the
        // file is is known first, from its first bytes, then (a company database) from its list
        // of tables, which the first statement reads and which writes nothing.
        if (!(flags & SQLITE_OPEN_CREATE)) {
            if (const std::optional<DbError> e = CompanyFileCheck::byHeader(m_db, dataSource()))
                throw *e;
            // The journal of a database of another kind is its own: nothing of it is folded
            // into the file as this handle closes. (An empty one that this read made goes.)
            const bool journalBefore = QFileInfo::exists(dataSource() + QStringLiteral("-wal"));
            if (const std::optional<DbError> e =
                    companyTables().isEmpty()
                        ? std::nullopt
                        : CompanyFileCheck::byTables(m_db, dataSource(), companyTables())) {
                if (journalBefore)
                    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                throw *e;
            }
        }
        simple("PRAGMA journal_mode=WAL");
        // Every commit reaches the disk before it is reported: a posted document is never lost.
        simple("PRAGMA synchronous=FULL");
    } catch (...) {
        close();
        throw;
    }
}

void SqliteConnection::close() {
    closeReader();
    finalizeAll();
    // A handle opened again counts its changes from the start.
    m_keptTexts.clear();
    if (m_db) {
        // The last connection to close checkpoints the journal into the database file: never one
        // found damaged, whose cut or zeroed frames would overwrite sound pages. It is left for
        // the next program to open the database, which takes what of it is whole, as after a
        // crash.
        JournalWatch::writeStarts(m_db);
        if (JournalWatch::damaged(m_db))
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_journalLoss = JournalLoss::None;
    m_notKept.clear();
    transactionEnded();
}

bool SqliteConnection::journalStands() {
    return m_journalLoss == JournalLoss::None && JournalWatch::stands(m_db);
}

bool SqliteConnection::journalUndeleted() {
    return m_journalLoss == JournalLoss::None && !JournalWatch::deleted(m_db);
}

void SqliteConnection::loseJournal() {
    if (m_journalLoss != JournalLoss::None)
        return;
    if (!JournalWatch::damaged(m_db)) {
        keepWhatWasSaved();
        return;
    }
    m_journalLoss = JournalLoss::Damaged;
    // Found by either handle (the reader's reads swap it in): neither checkpoints it.
    for (sqlite3* handle : {m_db, m_reader}) {
        if (handle)
            sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
}

void SqliteConnection::keepWhatWasSaved() {
    if (m_journalLoss != JournalLoss::None)
        return;
    m_journalLoss = JournalLoss::Gone;
    // FULL waits (within the busy timeout) for other writers and for readers of older
    // snapshots, so that every frame of the journal reaches the database file and is synced.
    int frames = -1;
    int copied = -1;
    const int rc =
        sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_FULL, &frames, &copied);
    if (rc != SQLITE_OK)
        m_notKept = QString::fromUtf8(sqlite3_errmsg(m_db));
    else if (frames != copied)
        m_notKept = QStringLiteral("%1 of %2 pages copied").arg(copied).arg(frames);
}

void SqliteConnection::failOnDamagedJournal(bool save) {
    if (inTransaction() && sqlite3_get_autocommit(m_db))
        transactionEnded();
    loseJournal();
    throw journalLostError(save);
}

DbError SqliteConnection::journalLostError(bool save) const {
    const QString journal = dataSource() + QStringLiteral("-wal");
    if (m_journalLoss == JournalLoss::Damaged)
        return DbError(
            DbError::Kind::Other, SQLITE_IOERR_WRITE,
            QStringLiteral("The journal file ") + journal +
                QStringLiteral(" of the company database was cut short or overwritten while this "
                               "program had the database open. ") +
                (save ? QStringLiteral("This save was not made, and no other will be until the "
                                       "program is started again. ")
                      : QStringLiteral("What was asked for could not be read, and nothing will be "
                                       "saved until the program is started again. ")) +
                QStringLiteral(
                    "What was saved into the journal since it was last written into the company "
                    "database may be lost: close every program that has the company database "
                    "open, then start again and check the documents saved last."));
    QString text = QStringLiteral("The journal file ") + journal +
                   QStringLiteral(
                       " of the company database was deleted or moved while this program had "
                       "the database open. This save was not made, and no other will be until "
                       "the program is started again. ");
    if (m_notKept.isEmpty())
        text += QStringLiteral(
            "Everything saved before has been written into the company database. Close the "
            "program and start it again.");
    else
        text += QStringLiteral(
                    "What was saved since the program opened the database could not be written "
                    "into the company database (") +
                m_notKept +
                QStringLiteral(
                    "): keep the program open and call for help, since closing it loses that "
                    "work.");
    return DbError(DbError::Kind::Other, SQLITE_READONLY_DBMOVED, text);
}

void SqliteConnection::finalizeAll() {
    for (RecentStatement& r : m_recent)
        r = RecentStatement();
    qDeleteAll(m_statements);
    m_statements.clear();
    qDeleteAll(m_readStatements);
    m_readStatements.clear();
}

void SqliteConnection::fail(int code, const QString& statement) {
    const int extended = m_db ? sqlite3_extended_errcode(m_db) : code;
    // A read that meets the end of a journal cut short under the program (another program's
    // write, a read outside a posting) is that loss, told as it is.
    if (m_db && (extended & 0xff) == SQLITE_IOERR &&
        (m_journalLoss == JournalLoss::Damaged ||
         (m_journalLoss == JournalLoss::None && JournalWatch::damaged(m_db))))
        failOnDamagedJournal(inTransaction());
    const DbError error = SqliteError::of(m_db, code, dataSource());
    // Some failures end the transaction inside the engine; keep our flag in step. Any other
    // undoes the failed statement's changes.
    if (m_db && inTransaction()) {
        if (sqlite3_get_autocommit(m_db))
            transactionEnded();
        else
            noteStatementUndone();
    }
    // The statement goes with the error for diagnostics, never into the text a user is shown.
    throw DbError(error.kind(), error.number(), error.text(), statement);
}

void SqliteConnection::simple(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        fail(rc);
}

SqliteConnection::Statement& SqliteConnection::prepare(const QString& sql) {
    RecentStatement& recent = m_recent[recentSlot(sql.constData())];
    if (recent.statement && sql.constData() == recent.sql.constData() &&
        sql.size() == recent.sql.size())
        return *recent.statement;
    if (Statement* cached = m_statements.value(sql)) {
        recent = {sql, cached};
        return *cached;
    }
    if (m_statements.size() >= kStatementCacheLimit)
        finalizeAll();
    Statement* entry = compile(sql);
    m_statements.insert(sql, entry);
    m_recent[recentSlot(sql.constData())] = {sql, entry};
    return *entry;
}

SqliteConnection::Statement& SqliteConnection::prepareRead(const QString& sql) {
    if (Statement* cached = m_readStatements.value(sql))
        return *cached;
    if (m_readStatements.size() >= kStatementCacheLimit) {
        qDeleteAll(m_readStatements);
        m_readStatements.clear();
    }
    m_refusedPart.clear();
    Statement* entry = nullptr;
    try {
        entry = compile(sql);
    } catch (const DbError& e) {
        if ((e.number() & 0xff) != SQLITE_AUTH)
            throw;
        throw DbError(DbError::Kind::Other, e.number(),
                      QStringLiteral("Only a statement that reads the company's tables can be run "
                                     "here, not one with ") +
                          m_refusedPart + u'.',
                      sql);
    }
    m_readStatements.insert(sql, entry);
    return *entry;
}

SqliteConnection::Statement* SqliteConnection::compile(const QString& sql) {
    refuseUnsendableText(sql);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    if (!stmt)
        throw DbError(DbError::Kind::Other, SQLITE_MISUSE, QStringLiteral("Empty statement."));
    // One statement per call: text after the first statement is refused, never run.
    for (const char* p = tail; p && *p; ++p) {
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
            sqlite3_finalize(stmt);
            throw DbError(DbError::Kind::Other, SQLITE_MISUSE,
                          QStringLiteral("Only one statement can be run at a time."), sql);
        }
    }
    auto* entry = new Statement;
    entry->stmt = stmt;
    return entry;
}

void SqliteConnection::startBind(sqlite3_stmt* stmt, int count) {
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != count)
        throw DbError(DbError::Kind::Other, SQLITE_RANGE,
                      QStringLiteral("The statement takes %1 parameters, %2 were given.")
                          .arg(expected)
                          .arg(count),
                      QString::fromUtf8(sqlite3_sql(stmt)));
    // Texts are gathered as UTF-8 in one buffer that lives until the next bind, and bound once
    // it is complete, so that SQLite need not copy them; dates and times go into a slot of
    // their parameter's own and are bound at once.
    m_bindText.clear();
    m_boundTexts.clear();
    if (m_shortTexts.size() < std::size_t(count))
        m_shortTexts.resize(std::size_t(count));
}

void SqliteConnection::addText(int i, QStringView text, const QVariant& v) {
    const std::size_t offset = m_bindText.size();
    if (!appendUtf8(m_bindText, text))
        FieldValue::checkStorable(v);  // throws the unstorable text's error
    m_boundTexts.push_back({i, offset, int(m_bindText.size() - offset)});
}

void SqliteConnection::bindShort(sqlite3_stmt* stmt, int i, const char* text, int size) {
    char* slot = m_shortTexts[std::size_t(i - 1)].data();
    std::memcpy(slot, text, std::size_t(size));
    const int rc = sqlite3_bind_text(stmt, i, slot, size, SQLITE_STATIC);
    if (rc != SQLITE_OK)
        fail(rc);
}

int SqliteConnection::stampText(const QDateTime& dt, char* out) {
    // The stamps of a posting's rows are mostly one and the same: a local one equal to the
    // last has its text. Only local ones: a stamp of the same instant in another zone is
    // written as its own wall-clock time.
    const bool local = dt.timeSpec() == Qt::LocalTime;
    if (local && m_lastStampSize > 0 && dt == m_lastStamp) {
        std::memcpy(out, m_lastStampText, std::size_t(m_lastStampSize));
        return m_lastStampSize;
    }
    int n = isoDateText(dt.date(), out);
    if (n <= 0)
        return n;
    out[n++] = ' ';
    n += isoTimeText(dt.time(), out + n);
    if (local) {
        m_lastStamp = dt;
        std::memcpy(m_lastStampText, out, std::size_t(n));
        m_lastStampSize = n;
    }
    return n;
}

void SqliteConnection::bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    int rc = SQLITE_OK;
    const QMetaType type = FieldValue::typeOf(v);
    // The common types are read in place, without the variant's conversions.
    if (FieldValue::isNull(v, type)) {
        rc = sqlite3_bind_null(stmt, i);
    } else if (type == QMetaType::fromType<Money>()) {
        rc = sqlite3_bind_double(stmt, i, static_cast<const Money*>(v.constData())->toDouble());
    } else {
        switch (type.id()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt, i, *static_cast<const bool*>(v.constData()) ? 1 : 0);
                break;
            case QMetaType::Int:
                rc = sqlite3_bind_int(stmt, i, *static_cast<const int*>(v.constData()));
                break;
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(stmt, i, *static_cast<const qlonglong*>(v.constData()));
                break;
            case QMetaType::Double: {
                const double d = *static_cast<const double*>(v.constData());
                if (!std::isfinite(d))
                    FieldValue::checkStorable(v);  // throws
                rc = sqlite3_bind_double(stmt, i, d);
                break;
            }
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt, i, v.toLongLong());
                break;
            case QMetaType::Float:
                if (!std::isfinite(v.toDouble()))
                    FieldValue::checkStorable(v);  // throws
                rc = sqlite3_bind_double(stmt, i, v.toDouble());
                break;
            case QMetaType::QString:
                addText(i, *static_cast<const QString*>(v.constData()), v);
                break;
            case QMetaType::QDate: {
                char buf[16];
                const int n = isoDateText(*static_cast<const QDate*>(v.constData()), buf);
                if (n < 0)
                    FieldValue::checkStorable(v);  // throws
                if (n > 0)
                    bindShort(stmt, i, buf, n);
                else
                    rc = sqlite3_bind_null(stmt, i);
                break;
            }
            case QMetaType::QDateTime: {
                char buf[32];
                const int n = stampText(*static_cast<const QDateTime*>(v.constData()), buf);
                if (n < 0)
                    FieldValue::checkStorable(v);  // throws
                if (n > 0)
                    bindShort(stmt, i, buf, n);
                else
                    rc = sqlite3_bind_null(stmt, i);
                break;
            }
            case QMetaType::QTime: {
                char buf[16];
                const int n = isoTimeText(*static_cast<const QTime*>(v.constData()), buf);
                if (n > 0)
                    bindShort(stmt, i, buf, n);
                else
                    rc = sqlite3_bind_null(stmt, i);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString text = v.toString();
                addText(i, text, text);
                break;
            }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteConnection::finishBind(sqlite3_stmt* stmt) {
    for (const BoundText& t : m_boundTexts) {
        const int rc =
            sqlite3_bind_text(stmt, t.index, m_bindText.data() + t.offset, t.size, SQLITE_STATIC);
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

void SqliteConnection::bind(Statement& st, const Params& params) {
    st.cellBindings.clear();
    sqlite3_stmt* stmt = st.stmt;
    startBind(stmt, params.count);
    for (int n = 0; n < params.count; ++n)
        bindValue(stmt, n + 1, params[n]);
    finishBind(stmt);
}

// The cells bind as their values would (bindValue), the common kinds without a QVariant: a
// text straight from the record set's bytes, which stay put until the statement is reset, a
// date or a date-time from its text in bound. A value the same as the one bound (the same
// number, date or date-time; the same bytes of a text, where the bytes it was bound from still
// lie among the record set's and still read the same) is left bound. Inlined into the loop of
// executeCells, its one caller, which runs it for every value added.
inline __attribute__((always_inline)) void SqliteConnection::bindCell(sqlite3_stmt* stmt, int i,
                                                                      const Recordset::Cells& cells,
                                                                      std::size_t at,
                                                                      CellBinding& bound) {
    using Kind = Recordset::Cells::Kind;
    const Recordset::Cells::Cell& c = cells.cells[at];
    const Kind was = bound.kind;
    // Known again only once this value is bound here.
    bound.kind = Kind::Variant;
    int rc = SQLITE_OK;
    switch (c.kind) {
        case Kind::Null:
            if (was != Kind::Null)
                rc = sqlite3_bind_null(stmt, i);
            break;
        case Kind::Int:
        case Kind::Bool: {
            const int v = c.kind == Kind::Bool ? (c.i != 0 ? 1 : 0) : int(c.i);
            if (was != Kind::Int || bound.i != v)
                rc = sqlite3_bind_int(stmt, i, v);
            bound.i = v;
            bound.kind = Kind::Int;
            break;
        }
        case Kind::LongLong:
            if (was != Kind::LongLong || bound.i != c.i)
                rc = sqlite3_bind_int64(stmt, i, c.i);
            bound.i = c.i;
            break;
        case Kind::Money:
        case Kind::Double: {
            const double d = c.kind == Kind::Money ? Money::fromRaw(c.i).toDouble() : c.d;
            if (!std::isfinite(d))
                return bindValue(stmt, i, cells.value(c));  // refused there
            const quint64 bits = std::bit_cast<quint64>(d);
            if (was != Kind::Double || bound.bits != bits)
                rc = sqlite3_bind_double(stmt, i, d);
            bound.bits = bits;
            bound.kind = Kind::Double;
            break;
        }
        case Kind::Date:
        case Kind::DateTime: {
            const quint32 ms = c.kind == Kind::DateTime ? c.n : 0;
            if (was == c.kind && bound.i == c.i && bound.n == ms)
                break;
            int n = isoDateText(c.i, bound.iso);
            if (n <= 0)
                return bindValue(stmt, i, cells.value(c));  // beyond the years stored: refused
            // A local date-time, written as stampText writes it.
            if (c.kind == Kind::DateTime) {
                bound.iso[n++] = ' ';
                n += isoTimeText(int(ms), bound.iso + n);
            }
            rc = sqlite3_bind_text(stmt, i, bound.iso, n, SQLITE_STATIC);
            bound.i = c.i;
            bound.n = ms;
            break;
        }
        case Kind::Text: {
            const char* text = cells.bytes(c);
            const auto lies = [&cells](const char* p, std::size_t n) {
                const auto from = reinterpret_cast<std::uintptr_t>(cells.text.data());
                const auto q = reinterpret_cast<std::uintptr_t>(p);
                return q >= from && q - from <= cells.text.size() &&
                       n <= cells.text.size() - (q - from);
            };
            if (was == Kind::Text && bound.n == c.n && lies(bound.text, c.n) &&
                std::memcmp(bound.text, text, c.n) == 0) {
                bound.kind = Kind::Text;
                return;
            }
            if (std::memchr(text, 0, c.n))
                return bindValue(stmt, i, cells.value(c));  // refused there
            rc = sqlite3_bind_text(stmt, i, text, int(c.n), SQLITE_STATIC);
            bound.text = text;
            bound.n = c.n;
            break;
        }
        case Kind::Variant:
            return bindValue(stmt, i, cells.variants[std::size_t(c.i)]);
        default:
            return bindValue(stmt, i, cells.value(c));
    }
    if (rc != SQLITE_OK)
        fail(rc);
    if (bound.kind == Kind::Variant)
        bound.kind = c.kind;
}

int SqliteConnection::executeCells(const QString& sql, const Recordset::Cells& cells,
                                   std::size_t first, const std::vector<int>& columns) {
    if (!m_db)
        ensureOpen();
    Statement& st = prepare(sql);
    sqlite3_stmt* stmt = st.stmt;
    // startBind checks that every parameter is given; a value left bound from the last run
    // counts as given again.
    StatementReset reset{stmt, true};
    const int count = int(columns.size());
    startBind(stmt, count);
    if (st.cellBindings.size() != std::size_t(count))
        st.cellBindings.assign(std::size_t(count), CellBinding{});
    // Taken once: the engine's calls in between leave the compiler no choice but to read them
    // again for every value.
    const int* column = columns.data();
    CellBinding* bound = st.cellBindings.data();
    for (int k = 0; k < count; ++k)
        bindCell(stmt, k + 1, cells, first + std::size_t(column[k]), bound[k]);
    finishBind(stmt);
    const int changed = run(stmt, sql);
    if (first == 0)
        st.added = st.adding;
    st.adding = {cells.cells.size(), cells.text.size(), cells.variants.size()};
    return changed;
}

void SqliteConnection::reserveAsLastAdds(const QString& sql, Recordset::Cells& cells) const {
    const Statement* st = m_statements.value(sql);
    if (!st)
        return;
    cells.cells.reserve(st->added.values);
    cells.text.reserve(st->added.text);
    cells.variants.reserve(st->added.variants);
}

int SqliteConnection::doExecute(const QString& sql, const QVariantList& params) {
    Statement& st = prepare(sql);
    sqlite3_stmt* stmt = st.stmt;
    StatementReset reset{stmt};
    bind(st, params);
    return run(stmt, sql);
}

int SqliteConnection::doExecuteRow(const QString& sql, const QVariant* row,
                                   const std::vector<int>& columns) {
    Statement& st = prepare(sql);
    sqlite3_stmt* stmt = st.stmt;
    StatementReset reset{stmt};
    bind(st, Params{row, columns.data(), int(columns.size())});
    return run(stmt, sql);
}

int SqliteConnection::run(sqlite3_stmt* stmt, const QString& sql) {
    // A write outside a transaction commits as it runs: the journal is asked about before and
    // after it, as a commit asks (doCommit).
    const bool writes = !sqlite3_stmt_readonly(stmt);
    const bool commits = writes && !inTransaction() && sqlite3_get_autocommit(m_db);
    if (commits) {
        JournalWatch::writeStarts(m_db);
        if (!journalStands()) {
            loseJournal();
            throw journalLostError();
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        if (writes && JournalWatch::damaged(m_db))
            failOnDamagedJournal();
        fail(rc, sql);
    }
    if (commits)
        JournalWatch::committed(m_db);
    if (commits && !journalUndeleted()) {
        keepWhatWasSaved();
        if (!m_notKept.isEmpty())
            throw journalLostError();
    }
    return sqlite3_changes(m_db);
}

std::optional<QVariant> SqliteConnection::doQueryValue(const QString& sql,
                                                       const QVariantList& params) {
    Statement& st = prepare(sql);
    sqlite3_stmt* stmt = st.stmt;
    StatementReset reset{stmt};
    bind(st, params);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        fail(rc, sql);
    st.describe();
    if (st.fields.isEmpty())
        return std::nullopt;
    FieldType stored = FieldType::Text;
    return readValue(stmt, 0, st.readers[0].readAs, st.fields.at(0), stored);
}

Recordset SqliteConnection::doQuery(const QString& sql, const QVariantList& params) {
    return rowsOf(prepare(sql), sql, params);
}

Recordset SqliteConnection::rowsOf(Statement& st, const QString& sql, const QVariantList& params) {
    sqlite3_stmt* stmt = st.stmt;
    StatementReset reset{stmt};
    bind(st, params);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail(rc, sql);
    st.describe();
    FieldList fields = st.fields;
    const int n = int(fields.size());
    // Expression columns take their types from their first values: this result's own copy.
    std::vector<ColumnReader> dynamicReaders;
    if (st.dynamic)
        dynamicReaders = st.readers;
    ColumnReader* readers = st.dynamic ? dynamicReaders.data() : st.readers.data();

    // Each value as readValue gives it, kept in a cell; the forms that are no plain number,
    // date or ISO text are converted here and kept as their QVariant. Each value is taken
    // through its sqlite3_value (RowValues: one call into the statement per row), where its
    // storage class, then its bytes and their length asked of the statement would be three
    // calls, each checking the statement and the connection's error state again. The
    // connection is opened without SQLite's mutexes and used by one thread at a time, so the
    // value needs none.
    using Cells = Recordset::Cells;
    using Cell = Cells::Cell;
    using Kind = Cells::Kind;
    auto result = std::make_shared<Cells>();
    PlainArray<Cell>& cells = result->cells;
    PlainArray<char>& text = result->text;
    std::vector<QVariant>& variants = result->variants;
    auto variant = [&](Cell& c, QVariant v) {
        c = Cell{{qint64(variants.size())}, 0, Kind::Variant};
        variants.push_back(std::move(v));
    };
    auto valueText = [](sqlite3_value* v) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(t, sqlite3_value_bytes(v));
    };
    auto addText = [&](Cell& c, sqlite3_value* v) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int size = sqlite3_value_bytes(v);
        if (!t) {
            variant(c, QString::fromUtf8(t, size));
            return;
        }
        c = Cell{{qint64(text.size())}, quint32(size), Kind::Text};
        text.append(t, std::size_t(size));
    };
    auto addInteger = [](Cell& c, sqlite3_int64 v) {
        const bool fits =
            v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        c = Cell{{v}, 0, fits ? Kind::Int : Kind::LongLong};
    };
    auto addDouble = [](Cell& c, double d) {
        c = Cells::kNull;
        c.kind = Kind::Double;
        c.d = d;
    };
    // A date, date-time or time column's text and its size; only a text is one, any other
    // value reads as Null (written into c, and no text given).
    auto textElseNull = [](sqlite3_value* v, Cell& c, int& size) -> const unsigned char* {
        const unsigned char* p =
            sqlite3_value_type(v) == SQLITE_TEXT ? sqlite3_value_text(v) : nullptr;
        if (!p) {
            c = Cells::kNull;
            return nullptr;
        }
        size = sqlite3_value_bytes(v);
        return p;
    };
    auto columnsOf = [&st](ReadAs r) {
        const int* first = st.byReader.data();
        return std::span<const int>(first + st.readerStart[std::size_t(r)],
                                    first + st.readerStart[std::size_t(r) + 1]);
    };
    // Taken once: the engine's calls in between leave the compiler no choice but to read them
    // from the statement again row after row.
    const std::span<const int> textColumns = columnsOf(ReadAs::Text),
                               amountColumns = columnsOf(ReadAs::Currency),
                               doubleColumns = columnsOf(ReadAs::Double),
                               integerColumns = columnsOf(ReadAs::Integer),
                               flagColumns = columnsOf(ReadAs::Boolean),
                               dateColumns = columnsOf(ReadAs::Date),
                               stampColumns = columnsOf(ReadAs::DateTime),
                               timeColumns = columnsOf(ReadAs::Time),
                               dynamicColumns = columnsOf(ReadAs::Dynamic);
    std::vector<LastStamp> lastStamps(dateColumns.size() + stampColumns.size());
    const std::size_t cols = std::size_t(n);
    std::optional<RowValues> rowValues;
    if (rc == SQLITE_ROW)
        rowValues.emplace(stmt, n);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        RowValues& values = *rowValues;
        values.row();
        if (cells.capacity() - cells.size() < cols) {
            std::size_t want = std::max<std::size_t>(cells.size() * 2, cols * 8);
            if (!cells.empty() && st.lastValues > want) {
                want = st.lastValues + cols;
                if (st.lastText > text.capacity())
                    text.reserve(st.lastText + 256);
            }
            cells.reserve(want);
        }
        // Every column gives one cell: the row's cells are taken at once and written in place.
        Cell* row = cells.extend(cols);
        for (const int i : textColumns) {
            // A value that is not Null always has its text (a number's is made): no need to
            // ask its storage class first, but for a Null.
            Cell& c = row[i];
            sqlite3_value* v = values[i];
            if (const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v))) {
                const int size = sqlite3_value_bytes(v);
                c = Cell{{qint64(text.size())}, quint32(size), Kind::Text};
                text.append(t, std::size_t(size));
            } else if (sqlite3_value_type(v) == SQLITE_NULL) {
                c = Cells::kNull;
            } else {
                addText(c, v);  // no memory for the text: as addText keeps that
            }
        }
        for (const int i : amountColumns) {
            Cell& c = row[i];
            sqlite3_value* v = values[i];
            const int storage = sqlite3_value_type(v);
            Money m;
            if (storage == SQLITE_NULL) {
                c = Cells::kNull;
                continue;
            }
            if (storage == SQLITE_INTEGER)
                m = Money::fromRaw(sqlite3_value_int64(v) * Money::kScale);
            else if (storage == SQLITE_FLOAT)
                m = Money::fromDouble(sqlite3_value_double(v));
            else
                m = FieldValue::toMoney(valueText(v));
            c = Cell{{m.raw()}, 0, Kind::Money};
        }
        for (const int i : doubleColumns) {
            Cell& c = row[i];
            sqlite3_value* v = values[i];
            if (sqlite3_value_type(v) == SQLITE_NULL)
                c = Cells::kNull;
            else
                addDouble(c, sqlite3_value_double(v));
        }
        for (const int i : integerColumns) {
            Cell& c = row[i];
            sqlite3_value* v = values[i];
            const int storage = sqlite3_value_type(v);
            if (storage == SQLITE_NULL)
                c = Cells::kNull;
            else if (storage == SQLITE_FLOAT)
                addDouble(c, sqlite3_value_double(v));
            else
                addInteger(c, sqlite3_value_int64(v));
        }
        for (const int i : flagColumns) {
            Cell& c = row[i];
            sqlite3_value* v = values[i];
            const int storage = sqlite3_value_type(v);
            if (storage == SQLITE_NULL)
                c = Cells::kNull;
            else if (storage == SQLITE_TEXT)
                variant(c, FieldValue::convert(std::as_const(fields)[i], valueText(v)));
            else
                c = Cell{{sqlite3_value_int64(v) != 0 ? 1 : 0}, 0, Kind::Bool};
        }
        LastStamp* last = lastStamps.data();
        for (const int i : dateColumns) {
            Cell& c = row[i];
            LastStamp& known = *last++;
            sqlite3_value* v = values[i];
            int size = 0;
            const unsigned char* p = textElseNull(v, c, size);
            if (!p)
                continue;
            qint64 day = 0;
            if (known.is(p, size)) {
                c = Cell{{known.day}, 0, Kind::Date};
            } else if (isoJulianDay(p, size, day)) {
                c = Cell{{day}, 0, Kind::Date};
                known.keep(p, size, day, 0);
            } else {
                variant(c, FieldValue::toDate(valueText(v)));
            }
        }
        for (const int i : stampColumns) {
            Cell& c = row[i];
            LastStamp& known = *last++;
            sqlite3_value* v = values[i];
            int size = 0;
            const unsigned char* p = textElseNull(v, c, size);
            if (!p)
                continue;
            if (known.is(p, size)) {
                c = Cell{{known.day}, quint32(known.ms), Kind::DateTime};
                continue;
            }
            qint64 day = 0;
            if (!isoJulianDay(p, size, day)) {
                variant(c, FieldValue::toDateTime(valueText(v)));
                continue;
            }
            // A date alone, or a time that does not read, is midnight.
            const int ms = std::max(size >= 19 ? isoMsecs(p + 11, size - 11) : 0, 0);
            c = Cell{{day}, quint32(ms), Kind::DateTime};
            known.keep(p, size, day, ms);
        }
        for (const int i : timeColumns) {
            Cell& c = row[i];
            sqlite3_value* v = values[i];
            int size = 0;
            const unsigned char* p = textElseNull(v, c, size);
            if (!p)
                continue;
            const int ms = isoMsecs(p, size);
            if (ms >= 0)
                c = Cell{{0}, quint32(ms), Kind::Time};
            else
                variant(c, QTime());
        }
        for (const int i : dynamicColumns) {
            Cell& c = row[i];
            sqlite3_value* v = values[i];
            FieldType stored = FieldType::Text;
            switch (sqlite3_value_type(v)) {
                case SQLITE_NULL:
                    c = Cells::kNull;
                    continue;
                case SQLITE_INTEGER:
                    stored = FieldType::Integer;
                    addInteger(c, sqlite3_value_int64(v));
                    break;
                case SQLITE_FLOAT:
                    stored = FieldType::Double;
                    addDouble(c, sqlite3_value_double(v));
                    break;
                case SQLITE_BLOB: {
                    stored = FieldType::LongText;
                    const void* blob = sqlite3_value_blob(v);
                    variant(c, QByteArray(static_cast<const char*>(blob), sqlite3_value_bytes(v)));
                    break;
                }
                default:
                    addText(c, v);
                    break;
            }
            // The first value that is not Null decides the field's type.
            ColumnReader& reader = readers[i];
            if (!reader.typeKnown) {
                fields[i].type = stored;
                reader.typeKnown = true;
            }
        }
    }
    if (rc != SQLITE_DONE)
        fail(rc, sql);
    st.lastValues = cells.size();
    st.lastText = text.size();
    // A result far smaller than the last one gives back what was reserved for that.
    if (cells.capacity() - cells.size() > std::max<std::size_t>(cells.size(), 4096))
        cells.shrinkToFit();
    if (text.capacity() - text.size() > std::max<std::size_t>(text.size(), 65536))
        text.shrinkToFit();
    return Recordset::Data::detached(fields, std::move(result), st.names);
}

bool SqliteRow::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

double SqliteRow::toDouble(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

std::string_view SqliteRow::text(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return t ? std::string_view(t, std::size_t(sqlite3_column_bytes(m_stmt, column)))
             : std::string_view();
}

bool SqliteValue::isNull() const {
    return sqlite3_value_type(m_value) == SQLITE_NULL;
}

double SqliteValue::toDouble() const {
    return sqlite3_value_double(m_value);
}

std::string_view SqliteValue::text() const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(m_value));
    return t ? std::string_view(t, std::size_t(sqlite3_value_bytes(m_value))) : std::string_view();
}

bool SqliteValue::operator==(const SqliteValue& other) const {
    const int type = sqlite3_value_type(m_value);
    if (type != sqlite3_value_type(other.m_value))
        return false;
    switch (type) {
        case SQLITE_NULL:
            return true;
        case SQLITE_INTEGER:
            return sqlite3_value_int64(m_value) == sqlite3_value_int64(other.m_value);
        case SQLITE_FLOAT:
            return sqlite3_value_double(m_value) == sqlite3_value_double(other.m_value);
        default:
            return text() == other.text();
    }
}

SqliteValue SqliteRowChange::before(int column) const {
    sqlite3_value* v = nullptr;
    sqlite3_preupdate_old(m_db, column, &v);
    return SqliteValue(v);
}

SqliteValue SqliteRowChange::after(int column) const {
    sqlite3_value* v = nullptr;
    sqlite3_preupdate_new(m_db, column, &v);
    return SqliteValue(v);
}

void SqliteConnection::setRowChangeWatch(std::function<void(const SqliteRowChange&)> watch) {
    m_rowChangeWatch = std::move(watch);
    if (m_db)
        installRowChangeWatch();
}

void SqliteConnection::installRowChangeWatch() {
    if (!m_rowChangeWatch) {
        sqlite3_preupdate_hook(m_db, nullptr, nullptr);
        return;
    }
    sqlite3_preupdate_hook(
        m_db,
        [](void* self, sqlite3* db, int op, const char* database, const char* table,
           sqlite3_int64 rowBefore, sqlite3_int64 rowAfter) {
            // The temporary tables are the session's own, no company data.
            if (std::strcmp(database, "main") != 0)
                return;
            const SqliteRowChange::Kind kind = op == SQLITE_INSERT ? SqliteRowChange::Kind::Insert
                                               : op == SQLITE_DELETE
                                                   ? SqliteRowChange::Kind::Delete
                                                   : SqliteRowChange::Kind::Update;
            static_cast<SqliteConnection*>(self)->m_rowChangeWatch(
                SqliteRowChange(db, kind, std::string_view(table), rowBefore, rowAfter));
        },
        this);
}

qint64 SqliteConnection::eachRow(const QString& sql, const QVariantList& params,
                                 const std::function<void(const SqliteRow&)>& each) {
    Statement& st = prepare(sql);
    sqlite3_stmt* stmt = st.stmt;
    if (!sqlite3_stmt_readonly(stmt) || sqlite3_column_count(stmt) == 0)
        throw DbError(DbError::Kind::Other, SQLITE_READONLY,
                      QStringLiteral("Only a statement that reads can be run here."), sql);
    StatementReset reset{stmt};
    bind(st, params);
    const SqliteRow row(stmt);
    qint64 rows = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        each(row);
    }
    if (rc != SQLITE_DONE)
        fail(rc, sql);
    return rows;
}

namespace {

// The engine's counts of the changes of the main database as this connection's read sees it
// (any commit, its own or another connection's, moves the pager's data version; its own
// changes not yet committed move the total of changes), when they date a snapshot: in a read
// transaction that has begun reading. In a write transaction, or before a read has begun,
// nothing dates what the next statement reads.
std::optional<std::pair<unsigned, long long>> snapshotCounts(sqlite3* db) {
    if (!db || sqlite3_txn_state(db, "main") != SQLITE_TXN_READ)
        return std::nullopt;
    unsigned version = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return std::pair<unsigned, long long>(version, sqlite3_total_changes64(db));
}

}  // namespace

std::shared_ptr<const std::vector<std::string>> SqliteConnection::keptTextsAtHand(
    const QString& sql) const {
    if (const auto now = snapshotCounts(m_db)) {
        const auto kept = m_keptTexts.constFind(sql);
        if (kept != m_keptTexts.constEnd() && kept->dataVersion == now->first &&
            kept->changes == now->second)
            return kept->texts;
    }
    return nullptr;
}

std::shared_ptr<const std::vector<std::string>> SqliteConnection::keptTexts(const QString& sql) {
    if (auto kept = keptTextsAtHand(sql))
        return kept;
    auto texts = std::make_shared<std::vector<std::string>>();
    eachRow(sql, {}, [&](const SqliteRow& row) { texts->emplace_back(row.text(0)); });
    // The read itself may have begun the transaction's snapshot: dated after it.
    if (const auto after = snapshotCounts(m_db)) {
        // A few lists are read so: a program that read more keeps the latest.
        constexpr qsizetype kMostLists = 16;
        if (m_keptTexts.size() >= kMostLists && !m_keptTexts.contains(sql))
            m_keptTexts.clear();
        m_keptTexts.insert(sql, {after->first, after->second, texts});
    } else {
        m_keptTexts.remove(sql);
    }
    return texts;
}

namespace {

// A table of the engine's own (its schema, statistics and sequences; the pragmas, the page
// statistics and the JSON readers as tables), which no read of the company's data names.
bool isEngineTable(const char* table) {
    if (!table)
        return true;
    const QByteArray name = QByteArray(table).toLower();
    return name.startsWith("sqlite_") || name.startsWith("pragma_") || name == "dbstat" ||
           name == "json_each" || name == "json_tree";
}

}  // namespace

int SqliteConnection::authorize(void* self, int action, const char* first, const char* second,
                                const char* database, const char* viewOrTrigger) {
    if (!static_cast<SqliteConnection*>(self)->m_readingText)
        return SQLITE_OK;
    return authorizeRead(self, action, first, second, database, viewOrTrigger);
}

int SqliteConnection::authorizeRead(void* self, int action, const char* first, const char* second,
                                    const char* database, const char* /*viewOrTrigger*/) {
    auto* connection = static_cast<SqliteConnection*>(self);
    auto refuse = [connection](const QString& part) {
        if (connection->m_refusedPart.isEmpty())  // the first refusal is the one to tell
            connection->m_refusedPart = part;
        return SQLITE_DENY;
    };
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_READ:
            // A table read for its rows alone (COUNT(*)) comes without its database's name:
            // the main one, since a read attaches no other and the library makes no
            // temporary tables.
            if ((!database || std::strcmp(database, "main") == 0) && !isEngineTable(first))
                return SQLITE_OK;
            return refuse(QStringLiteral("a table that is none of the company's"));
        case SQLITE_FUNCTION:
            if (second && sql::isReadingFunction(QString::fromUtf8(second)))
                return SQLITE_OK;
            return refuse(QStringLiteral("the function ") +
                          QString::fromUtf8(second ? second : ""));
        case SQLITE_PRAGMA:
            return refuse(QStringLiteral("PRAGMA ") + QString::fromUtf8(first ? first : ""));
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            return refuse(QStringLiteral("a change of a table"));
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            return refuse(QStringLiteral("another database file"));
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            return refuse(QStringLiteral("a transaction statement"));
        default:
            // Changes of the schema, ANALYZE, REINDEX and whatever else is no read.
            return refuse(QStringLiteral("a change of the database"));
    }
}

// For the length of a read of text handed in inside a transaction of this handle: the engine
// refuses every write (query_only) and compiles nothing but reads of the company's tables and
// calls of reading functions (the authorizer); the transaction then goes on as before. Both
// are undone however the read ends. Switching query_only makes the engine prepare this handle's
// statements anew at their next run, which the reader spares the reads outside a transaction.
class SqliteConnection::ReadGuard {
public:
    explicit ReadGuard(SqliteConnection& connection) : m_connection(connection) {
        m_connection.simple("PRAGMA query_only = 1");
        m_connection.m_readingText = true;
    }
    ~ReadGuard() {
        m_connection.m_readingText = false;
        // Sets a flag of the connection only: no file is touched, nothing waits.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (sqlite3_exec(m_connection.m_db, "PRAGMA query_only = 0", nullptr, nullptr,
                             nullptr) == SQLITE_OK)
                break;
        }
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;

private:
    SqliteConnection& m_connection;
};

// For the length of a read of text on the reader: the connection's handle and read statements
// are the reader's, so that every step of the read (its errors too) is the reader's own.
class SqliteConnection::OnReader {
public:
    explicit OnReader(SqliteConnection& connection) : m_connection(connection) { swap(); }
    ~OnReader() { swap(); }
    OnReader(const OnReader&) = delete;
    OnReader& operator=(const OnReader&) = delete;

private:
    void swap() {
        std::swap(m_connection.m_db, m_connection.m_reader);
        std::swap(m_connection.m_readStatements, m_connection.m_readerStatements);
    }
    SqliteConnection& m_connection;
};

void SqliteConnection::openReader() {
    if (m_reader)
        return;
    const QByteArray path = dataSource().toUtf8();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             JournalWatch::vfsName());
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlitewait::waitForLocks(db, m_busyTimeoutMs);
        // It never writes, so it never checkpoints either: the journal is the other handle's.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Set before the authorizer, which refuses every PRAGMA, and never changed again.
        rc = sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const DbError e = openError(db, rc, dataSource());
        sqlite3_close_v2(db);
        throw e;
    }
    sqlite3_set_authorizer(db, &SqliteConnection::authorizeRead, this);
    m_reader = db;
}

void SqliteConnection::closeReader() {
    qDeleteAll(m_readerStatements);
    m_readerStatements.clear();
    if (m_reader) {
        sqlite3_close_v2(m_reader);
        m_reader = nullptr;
    }
}

Recordset SqliteConnection::doReadOnlyQuery(const QString& sql, const QVariantList& params) {
    // Outside a transaction the read goes to the reader, opened read-only with its settings
    // fixed. Inside one (a posting's, a report's snapshot) it is this handle's, so that it sees
    // what the transaction sees, under the same guards for the length of the read.
    if (!inTransaction()) {
        openReader();
        const OnReader on(*this);
        return checkedRead(sql, params);
    }
    const ReadGuard guard(*this);
    return checkedRead(sql, params);
}

Recordset SqliteConnection::readCommitted(const QString& sql, const QVariantList& params) {
    ensureOpen();
    openReader();
    const OnReader on(*this);
    return checkedRead(sql, params);
}

namespace {

std::atomic<int> g_readTimeLimitMs{0};

// For the length of a read of text: the engine is stopped once the read has run past its time
// limit (asked every few thousand of its steps, so that a read at work never waits on it).
class ReadTimeLimit {
public:
    explicit ReadTimeLimit(sqlite3* db)
        : m_db(db),
          m_deadline(std::chrono::milliseconds(
              g_readTimeLimitMs > 0 ? g_readTimeLimitMs.load()
                                    : SqliteConnection::kReadTimeLimitSeconds * 1000)) {
        sqlite3_progress_handler(m_db, 10000, &ReadTimeLimit::stop, this);
    }
    ~ReadTimeLimit() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    ReadTimeLimit(const ReadTimeLimit&) = delete;
    ReadTimeLimit& operator=(const ReadTimeLimit&) = delete;

    bool passed() const { return m_passed; }
    static int limitSeconds() {
        return g_readTimeLimitMs > 0 ? std::max(1, (g_readTimeLimitMs.load() + 999) / 1000)
                                     : SqliteConnection::kReadTimeLimitSeconds;
    }

private:
    static int stop(void* self) {
        auto* limit = static_cast<ReadTimeLimit*>(self);
        limit->m_passed = limit->m_passed || limit->m_deadline.hasExpired();
        return limit->m_passed ? 1 : 0;
    }
    sqlite3* m_db;
    QDeadlineTimer m_deadline;
    bool m_passed = false;
};

}  // namespace

void SqliteConnection::setReadTimeLimitForTesting(int ms) {
    g_readTimeLimitMs = ms;
}

Recordset SqliteConnection::checkedRead(const QString& sql, const QVariantList& params) {
    // Compiled under the authorizer, and kept apart from the statements of query() and
    // execute(), which it never saw: neither kind is ever run as the other.
    Statement& st = prepareRead(sql);
    // Statements that change nothing on disk but the connection itself (BEGIN, COMMIT, ATTACH)
    // count as read-only to the engine; none of them gives rows, and the authorizer refuses
    // them already.
    if (!sqlite3_stmt_readonly(st.stmt) || sqlite3_column_count(st.stmt) == 0)
        throw DbError(DbError::Kind::Other, SQLITE_READONLY,
                      QStringLiteral("Only a statement that reads can be run here."), sql);
    // A read that would run on and on (a recursion without end) holds its program no longer
    // than its time limit.
    const ReadTimeLimit limit(m_db);
    try {
        return rowsOf(st, sql, params);
    } catch (const DbError& e) {
        if (!limit.passed())
            throw;
        throw DbError(DbError::Kind::Other, SQLITE_INTERRUPT,
                      QStringLiteral("The statement was ended after %1 seconds: a statement that "
                                     "reads may run for at most %1 seconds.")
                          .arg(ReadTimeLimit::limitSeconds()),
                      sql);
    }
}

void SqliteConnection::doBegin() {
    if (m_journalLoss != JournalLoss::None)
        throw journalLostError();
    JournalWatch::writeStarts(m_db);
    try {
        openTransaction(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const DbError&) {
        // Its first read may meet the journal's lost frames.
        if (JournalWatch::damaged(m_db))
            failOnDamagedJournal();
        throw;
    }
}

void SqliteConnection::doBeginRead() {
    openTransaction(QStringLiteral("BEGIN"));
}

void SqliteConnection::openTransaction(const QString& sql) {
    // Not through run(): a BEGIN is no write that commits as it runs, and the journal is asked
    // about at the transaction's commit.
    sqlite3_stmt* stmt = prepare(sql).stmt;
    StatementReset reset{stmt};
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        fail(rc, sql);
}

void SqliteConnection::doCommit() {
    // A commit is reported only while its journal still stands at its path, whole: one that has
    // lost its name (deleted, moved) would take the commit, and all before it that no checkpoint
    // has copied yet, with it when the program ends; so would one cut short or overwritten, at
    // the next opening. Then the transaction is rolled back and, for a journal gone, what the
    // journal holds goes into the database file through the handle still open.
    const bool writes = sqlite3_txn_state(m_db, "main") == SQLITE_TXN_WRITE;
    if (writes && !journalStands()) {
        doExecute(QStringLiteral("ROLLBACK"), {});
        transactionEnded();
        loseJournal();
        throw journalLostError();
    }
    try {
        doExecute(QStringLiteral("COMMIT"), {});
    } catch (const DbError&) {
        // The journal's watch refused the commit's frames (one emptied under this program).
        if (writes && JournalWatch::damaged(m_db))
            failOnDamagedJournal();
        throw;
    }
    // Its last frame is what the next write's question reads back.
    if (writes)
        JournalWatch::committed(m_db);
    // Deleted between the question and the commit: this commit is kept with the rest. (One moved
    // meanwhile is seen by the next write's question, which keeps it the same way.)
    if (writes && !journalUndeleted()) {
        keepWhatWasSaved();
        if (!m_notKept.isEmpty())
            throw journalLostError();
    }
}

void SqliteConnection::doRollback() {
    if (sqlite3_get_autocommit(m_db))
        return;  // the engine has ended the transaction already
    doExecute(QStringLiteral("ROLLBACK"), {});
}

QStringList SqliteConnection::doPrimaryKey(const QString& table) {
    if (!sql::isIdentifier(table))
        throw DbError(DbError::Kind::Other, SQLITE_ERROR,
                      QStringLiteral("'%1' is not a table name.").arg(table));
    Recordset info = doQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table), {});
    QMap<int, QString> ordered;
    for (; !info.eof(); info.moveNext()) {
        const int pk = info.toInt(u"pk");
        if (pk > 0)
            ordered.insert(pk, info.text(u"name"));
    }
    return ordered.values();
}

QStringList SqliteConnection::doTableNames() {
    Recordset rs = doQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                                          "('table', 'view') AND name NOT LIKE 'sqlite\\_%' "
                                          "ESCAPE '\\' ORDER BY name"),
                           {});
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.text(u"name");
    return names;
}
