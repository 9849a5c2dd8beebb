#include "server/OpenItemBounds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Connection.h"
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

// What a company file session changed of the open items in its transaction, noted from the
// engine's pre-update hook and kept in the program: every row change of the connection passes
// it, whichever statement or trigger makes it, and nothing is written for a note.
class FileJournal {
public:
    struct Noted {
        QString table, invno;
        std::optional<Stand> before;
    };

    // The places of invno, total, balance and cm in each table, read when a session opens.
    void learnColumns(Connection& c) {
        m_tables.clear();
        for (const QString& table : schema::openitems::tables()) {
            Columns columns{table.toStdString(), {-1, -1, -1, -1}};
            const char* const names[] = {"invno", "total", "balance", "cm"};
            for (Recordset r = c.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
                 !r.eof(); r.moveNext())
                for (int i = 0; i < 4; ++i)
                    if (r.text(u"name").compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                        columns.at[std::size_t(i)] = r.toInt(u"cid");
            if (std::find(columns.at.begin(), columns.at.end(), -1) == columns.at.end())
                m_tables.push_back(std::move(columns));
        }
    }

    void changed(quint64 transaction, const SqliteRowChange& change) {
        if (change.kind() == SqliteRowChange::Kind::Delete)
            return;
        const Columns* columns = columnsOf(change.table());
        if (!columns)
            return;
        const auto& at = columns->at;
        if (change.kind() == SqliteRowChange::Kind::Update &&
            std::all_of(at.begin(), at.end(),
                        [&](int c) { return change.before(c) == change.after(c); }))
            return;  // no column of the bound changed
        if (transaction != m_transaction) {
            m_noted.clear();
            m_seen.clear();
            m_transaction = transaction;
        }
        const QString table = QString::fromStdString(columns->table);
        const std::string_view number = change.after(at[0]).text();
        const QString invno = QString::fromUtf8(number.data(), qsizetype(number.size()));
        if (!m_seen.insert(key(table, invno)).second)
            return;  // the first change of an item tells its state before the transaction
        Noted n{table, invno, std::nullopt};
        if (change.kind() == SqliteRowChange::Kind::Update)
            n.before = Stand{amount(change.before(at[1])), amount(change.before(at[2])),
                             amount(change.before(at[3]))};
        m_noted.push_back(std::move(n));
    }

    // What the transaction changed so far, emptied.
    std::vector<Noted> take(quint64 transaction) {
        std::vector<Noted> noted;
        if (transaction == m_transaction)
            noted.swap(m_noted);
        m_noted.clear();
        m_seen.clear();
        return noted;
    }

private:
    struct Columns {
        std::string table;
        std::array<int, 4> at;  // invno, total, balance, cm
    };

    const Columns* columnsOf(std::string_view table) const {
        for (const Columns& c : m_tables)
            if (c.table.size() == table.size() &&
                std::equal(table.begin(), table.end(), c.table.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return &c;
        return nullptr;
    }
    static Money amount(const SqliteValue& v) { return Money::fromDouble(v.toDouble()); }

    std::vector<Columns> m_tables;
    quint64 m_transaction = 0;
    std::vector<Noted> m_noted;
    std::set<QString> m_seen;
};

std::optional<Found> faultOf(const QString& table, const QString& invno,
                             const std::optional<Stand>& before, const Stand& now) {
    if (const Fault fault = faultOfChange(before, now); fault != Fault::None)
        return Found{table, invno, fault, now};
    return std::nullopt;
}

// The first item noted on the company file, in the order touched, that is out of its bounds.
std::optional<Found> firstFault(Connection& db, FileJournal& journal) {
    for (const FileJournal::Noted& n : journal.take(db.transactionNumber())) {
        const Recordset r = db.query(schema::openitems::itemQuery(n.table), {n.invno});
        if (r.eof())
            continue;  // deleted since
        if (auto found = faultOf(n.table, n.invno, n.before,
                                 {r.money(u"total"), r.money(u"balance"), r.money(u"cm")}))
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
        found = faultOf(r.text(u"tablename"), r.text(u"invno"), before,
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

void guard(Connection& db) {
    auto journal = std::make_shared<FileJournal>();
    db.setSessionSetup([journal](Connection& c) {
        // A new database has no tables yet: its sessions are guarded once it has them.
        for (const QString& table : schema::openitems::tables())
            if (c.primaryKey(table).isEmpty())
                return;
        if (auto* file = dynamic_cast<SqliteConnection*>(&c)) {
            journal->learnColumns(c);
            file->setRowChangeWatch([journal, &c](const SqliteRowChange& change) {
                journal->changed(c.transactionNumber(), change);
            });
        }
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
