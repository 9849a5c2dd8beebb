#include "server/OpenItemBounds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Connection.h"
#include "base/DbError.h"
#include "base/Recordset.h"
#include "base/SqliteConnection.h"
#include "server/Posting.h"
#include "server/schema/OpenItemJournal.h"

namespace OpenItemBounds {

namespace {

// Less than a cent beyond a bound is on it.
constexpr Money kCent = Money::fromRaw(100);

thread_local Watch* tInnermost = nullptr;

}  // namespace

// An item out of its bounds, as the journal found it.
struct Found {
    QString table, invno;
    Fault fault;
    Stand now;
};

namespace {

// How far value lies outside the range between a and b; 0 within it.
Money beyond(Money value, Money a, Money b) {
    const Money low = std::min(a, b);
    const Money high = std::max(a, b);
    if (value < low)
        return low - value;
    if (value > high)
        return value - high;
    return {};
}

Money balanceBeyond(const Stand& s) {
    return beyond(s.balance, Money(), s.total);
}

Money heldBeyond(const Stand& s) {
    return beyond(s.held, Money(), s.balance);
}

QString canceled(bool voiding) {
    return voiding ? QStringLiteral("! Void canceled !") : QStringLiteral("! Update canceled !");
}

QString named(const QString& document, const QString& item) {
    if (item.isEmpty() || document.isEmpty())
        return document + item;
    return document + QStringLiteral(" : ") + item;
}

QString key(const QString& table, const QString& invno) {
    return table.toLower() + u'\n' + invno.toCaseFolded();
}

QString tableLabel(const QString& table) {
    return table.compare(u"poinv", Qt::CaseInsensitive) == 0
               ? QStringLiteral("P/O Invoice Register No : ")
               : QStringLiteral("Invoice No : ");
}

// What a company file session changed of the open items in its transaction, followed from
// the engine's pre-update hook and kept in the program: every row change of the connection
// passes it, whichever statement or trigger makes it, and nothing is written or read for it.
// Each item is followed by its row (rowid), which keeps its place when renumbered, with the
// number and state its last change left, whatever keys the table has; what it was before the
// transaction is read only for an item found out of its bounds, from the database as its last
// commit left it. A table that was not there when the session began (a new company's, made
// in the session) has each row it changed read back at the commit.
class FileJournal {
public:
    struct Item {
        QString table;
        qint64 row = 0;
        QString invno;             // as the last change left it
        std::optional<Stand> now;  // none: deleted since
        bool unread = false;       // its table made since the opening: read back at the commit
    };

    // The places of invno, total, balance and cm in each table, read when a session opens and
    // again after the database's tables were changed.
    void learnColumns(Connection& c) {
        m_schema = schemaVersion(c);
        m_tables.clear();
        for (const QString& table : schema::openitems::tables()) {
            Columns columns{table.toStdString(), table, {-1, -1, -1, -1}};
            const char* const names[] = {"invno", "total", "balance", "cm"};
            for (Recordset r = c.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
                 !r.eof(); r.moveNext())
                for (int i = 0; i < 4; ++i)
                    if (r.text(u"name").compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                        columns.at[std::size_t(i)] = r.toInt(u"cid");
            columns.known = std::find(columns.at.begin(), columns.at.end(), -1) == columns.at.end();
            m_tables.push_back(std::move(columns));
        }
    }

    void changed(const Connection& c, const SqliteRowChange& change) {
        const Columns* columns = columnsOf(change.table());
        if (!columns)
            return;
        if (c.transactionNumber() != m_transaction) {
            m_items.clear();
            m_index.clear();
            m_transaction = c.transactionNumber();
            m_undone = c.statementsUndone();
        }
        using Kind = SqliteRowChange::Kind;
        if (!columns->known) {
            if (change.kind() != Kind::Insert)
                item(*columns, change.rowBefore()).unread = true;
            if (change.kind() != Kind::Delete)
                item(*columns, change.rowAfter()).unread = true;
            return;
        }
        if (change.kind() == Kind::Delete) {
            item(*columns, change.rowBefore()).now.reset();
            return;
        }
        // A row moved to another rowid leaves the one it had.
        if (change.kind() == Kind::Update && change.rowBefore() != change.rowAfter())
            item(*columns, change.rowBefore()).now.reset();
        Item& i = item(*columns, change.rowAfter());
        const auto& at = columns->at;
        const std::string_view number = change.after(at[0]).text();
        i.invno = QString::fromUtf8(number.data(), qsizetype(number.size()));
        auto amount = [&](int k) {
            return Money::fromDouble(change.after(at[std::size_t(k)]).toDouble());
        };
        i.now = Stand{amount(1), amount(2), amount(3)};
    }

    // What the transaction changed, in the order first touched, emptied; reread tells whether
    // the states the changes left may differ from what the database holds (a statement or
    // savepoint undone since the first change), so that they must be read again.
    // A statement that changed the tables since the columns were learnt (a table made again,
    // a column dropped) may have moved them: what the changes noted is read again, and the
    // columns learnt anew.
    std::vector<Item> take(Connection& c, bool& reread) {
        std::vector<Item> items;
        if (c.transactionNumber() == m_transaction)
            items.swap(m_items);
        reread = c.statementsUndone() != m_undone;
        m_items.clear();
        m_index.clear();
        if (!items.empty() && schemaVersion(c) != m_schema) {
            reread = true;
            learnColumns(c);
        }
        return items;
    }

private:
    struct Columns {
        std::string name;
        QString table;
        std::array<int, 4> at;  // invno, total, balance, cm
        bool known = false;     // all four found
    };
    struct RowKey {
        std::ptrdiff_t table;
        qint64 row;
        bool operator==(const RowKey&) const = default;
    };
    struct RowHash {
        std::size_t operator()(const RowKey& k) const {
            return std::hash<qint64>()(k.row) ^ std::size_t(k.table);
        }
    };

    const Columns* columnsOf(std::string_view table) const {
        for (const Columns& c : m_tables)
            if (c.name.size() == table.size() &&
                std::equal(table.begin(), table.end(), c.name.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return &c;
        return nullptr;
    }

    Item& item(const Columns& columns, qint64 row) {
        const auto [it, added] =
            m_index.try_emplace(RowKey{&columns - m_tables.data(), row}, m_items.size());
        if (added)
            m_items.push_back({columns.table, row, {}, std::nullopt});
        return m_items[it->second];
    }

    static qint64 schemaVersion(Connection& c) {
        return c.query(QStringLiteral("PRAGMA schema_version")).value(0).toLongLong();
    }

    std::vector<Columns> m_tables;
    qint64 m_schema = 0;  // the database's schema version when the columns were learnt
    quint64 m_transaction = 0;
    quint64 m_undone = 0;
    std::vector<Item> m_items;
    std::unordered_map<RowKey, std::size_t, RowHash> m_index;
};

std::optional<Found> foundOf(const QString& table, const QString& invno,
                             const std::optional<Stand>& before, const Stand& now) {
    if (const Fault fault = faultOfChange(before, now); fault != Fault::None)
        return Found{table, invno, fault, now};
    return std::nullopt;
}

// An item's row on the company file, by its rowid: as this transaction left it, or (committed)
// as the last commit left it; none when it is not there, or (committed) holds another number.
std::optional<Stand> rowOf(Connection& db, FileJournal::Item& item, bool committed) {
    const QString sql =
        QStringLiteral("SELECT invno, total, balance, cm FROM %1 WHERE rowid = ?").arg(item.table);
    auto& file = static_cast<SqliteConnection&>(db);
    const Recordset r = committed ? file.readCommitted(sql, {item.row}) : db.query(sql, {item.row});
    if (r.eof() || (committed && r.text(u"invno").compare(item.invno, Qt::CaseInsensitive) != 0))
        return std::nullopt;
    if (!committed)
        item.invno = r.text(u"invno");
    return Stand{r.money(u"total"), r.money(u"balance"), r.money(u"cm")};
}

// The first item changed on the company file, in the order touched, that is out of its bounds.
std::optional<Found> firstFault(Connection& db, FileJournal& journal) {
    bool reread = false;
    for (FileJournal::Item& item : journal.take(db, reread)) {
        if (reread || item.unread)
            item.now = rowOf(db, item, false);
        if (!item.now || faultOf(item.now->total, item.now->balance, item.now->held) == Fault::None)
            continue;
        // Out of its bounds: kept only by an item that stood as far out before.
        if (auto found = foundOf(item.table, item.invno, rowOf(db, item, true), *item.now))
            return found;
    }
    return std::nullopt;
}

// The same for the server's journal, read with the items in one statement and emptied.
std::optional<Found> firstFault(Connection& db) {
    Recordset r = db.query(schema::openitems::journalQuery());
    if (r.eof())
        return std::nullopt;
    std::optional<Found> found;
    for (; !r.eof() && !found; r.moveNext()) {
        if (r.isNull(u"total") && r.isNull(u"balance"))
            continue;  // deleted since
        std::optional<Stand> before;
        if (r.toInt(u"added") == 0)
            before = Stand{r.money(u"oldtotal"), r.money(u"oldbalance"), r.money(u"oldcm")};
        found = foundOf(r.text(u"tablename"), r.text(u"invno"), before,
                        {r.money(u"total"), r.money(u"balance"), r.money(u"cm")});
    }
    db.execute(schema::openitems::clearJournal());
    return found;
}

QString refusalText(const QString& document, const QString& item, const Found& f, bool voiding) {
    return f.fault == Fault::Balance
               ? balanceText(document, item, f.now.total, f.now.balance, voiding)
               : heldText(document, item, f.now.balance, f.now.held, voiding);
}

}  // namespace

Fault faultOf(Money total, Money balance, Money held) {
    return faultOfChange(std::nullopt, Stand{total, balance, held});
}

Fault faultOfChange(const std::optional<Stand>& before, const Stand& now) {
    const Money balance = balanceBeyond(now);
    if (balance >= kCent && (!before || balance > balanceBeyond(*before)))
        return Fault::Balance;
    const Money held = heldBeyond(now);
    if (held >= kCent && (!before || held > heldBeyond(*before)))
        return Fault::Held;
    return Fault::None;
}

QString balanceText(const QString& document, const QString& item, Money total, Money balance,
                    bool voiding) {
    const Money zero;
    return named(document, item) + QStringLiteral(" would be left with a balance of ") +
           balance.format() + QStringLiteral(", outside ") + std::min(zero, total).format() +
           QStringLiteral(" to ") + std::max(zero, total).format() + canceled(voiding);
}

QString heldText(const QString& document, const QString& item, Money balance, Money held,
                 bool voiding) {
    return named(document, item) + QStringLiteral(" would keep ") + held.format() +
           QStringLiteral(" held by post-dated checks on an open balance of ") + balance.format() +
           canceled(voiding);
}

// The check of every commit of a guarded connection: the posting's refusal under a Watch,
// else a DbError.
void check(Connection& db, const std::shared_ptr<FileJournal>& journal) {
    const std::optional<Found> f =
        db.engine() == Connection::Engine::Sqlite ? firstFault(db, *journal) : firstFault(db);
    if (!f)
        return;
    if (const Watch* watch = Watch::innermost(db))
        throw Posting::Refusal(watch->refusal(*f));
    throw DbError(DbError::Kind::Other, 19,
                  refusalText({}, tableLabel(f->table) + f->invno, *f, false));
}

// Refuses to open a company file whose open items the engine's pre-update hook cannot follow:
// a table of them stored without rowids, a view in a table's place, or a table without one of
// the item's columns, which no upgrade gives it. A table not there yet (a new database) is
// followed once it is made.
void requireFollowedRows(Connection& c) {
    for (const QString& table : schema::openitems::tables()) {
        const Recordset r =
            c.query(QStringLiteral("SELECT type, wr FROM pragma_table_list WHERE schema = 'main' "
                                   "AND name = ? COLLATE NOCASE"),
                    {table});
        if (r.eof())
            continue;
        if (r.text(u"type") == u"table" && r.toInt(u"wr") == 0 &&
            c.query(QStringLiteral(
                        "SELECT COUNT(*) AS n FROM pragma_table_info(?) WHERE lower(name) IN "
                        "('invno', 'total', 'balance', 'cm')"),
                    {table})
                    .toInt(u"n") == 4)
            continue;
        throw DbError(DbError::Kind::Other, 3049,
                      QStringLiteral("The company database %1 cannot be opened: its table %2 is "
                                     "not stored as this program stores it, so the balances of "
                                     "its open items could not be kept. Restore the company "
                                     "from a backup.")
                          .arg(c.dataSource(), table));
    }
}

void guard(Connection& db) {
    auto journal = std::make_shared<FileJournal>();
    db.setSessionSetup([journal](Connection& c) {
        if (auto* file = dynamic_cast<SqliteConnection*>(&c)) {
            // Whatever the tables' keys, and for tables made only later in the session (a new
            // company's): every row change passes the hook.
            requireFollowedRows(c);
            journal->learnColumns(c);
            file->setRowChangeWatch(
                [journal, &c](const SqliteRowChange& change) { journal->changed(c, change); });
            return;
        }
        // A new database has no tables yet: its sessions are guarded once it has them. Their
        // keys do not matter: the journal follows the items by number.
        const QStringList stored = c.tableNames();
        for (const QString& table : schema::openitems::tables())
            if (!stored.contains(table, Qt::CaseInsensitive))
                return;
        for (const QString& statement : schema::openitems::sessionStatements(c.engine()))
            c.execute(statement);
    });
    db.setCommitCheck([journal](Connection& c) { check(c, journal); });
}

Watch::Watch(Connection& db, QString document, bool voiding, QString table, QString number)
    : m_db(db),
      m_document(std::move(document)),
      m_voiding(voiding),
      m_table(std::move(table)),
      m_number(std::move(number)),
      m_outer(tInnermost) {
    tInnermost = this;
}

Watch::~Watch() {
    tInnermost = m_outer;
}

const Watch* Watch::innermost(const Connection& db) {
    for (const Watch* w = tInnermost; w; w = w->m_outer)
        if (&w->m_db == &db)
            return w;
    return nullptr;
}

QString Watch::labelOf(const QString& table, const QString& invno) const {
    const QString k = key(table, invno);
    for (const Watch* w = this; w; w = w->m_outer) {
        if (&w->m_db != &m_db)
            continue;
        const auto it = w->m_labels.constFind(k);
        if (it != w->m_labels.constEnd())
            return *it + invno;
    }
    return tableLabel(table) + invno;
}

QString Watch::refusal(const Found& f) const {
    // The posting's own row is named once, as the document.
    const bool itself = f.table.compare(m_table, Qt::CaseInsensitive) == 0 &&
                        f.invno.compare(m_number, Qt::CaseInsensitive) == 0;
    return refusalText(m_document, itself ? QString() : labelOf(f.table, f.invno), f, m_voiding);
}

void Watch::check() const {
    m_db.checkBeforeCommit();
}

void label(Connection& db, const QString& table, const QString& invno, const QString& label) {
    const QString k = key(table, invno);
    for (Watch* w = tInnermost; w; w = w->m_outer)
        if (&w->m_db == &db)
            w->m_labels.insert(k, label);
}

}  // namespace OpenItemBounds
