#include "server/OpenItemBounds.h"

#include <algorithm>

#include "base/Connection.h"
#include "base/Recordset.h"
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

// The first item the journal holds, in the order touched, that is out of its bounds. Empties
// the journal.
std::optional<Found> firstFault(Connection& db) {
    Recordset r = db.query(schema::openitems::journalQuery());
    if (r.eof())
        return std::nullopt;
    std::optional<Found> found;
    for (; !r.eof() && !found; r.moveNext()) {
        if (r.isNull(u"total") && r.isNull(u"balance"))
            continue;  // deleted since
        const Stand now{r.money(u"total"), r.money(u"balance"), r.money(u"cm")};
        std::optional<Stand> before;
        if (r.toInt(u"added") == 0)
            before = Stand{r.money(u"oldtotal"), r.money(u"oldbalance"), r.money(u"oldcm")};
        if (const Fault fault = faultOfChange(before, now); fault != Fault::None)
            found = Found{r.text(u"tablename"), r.text(u"invno"), fault, now};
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

void guard(Connection& db) {
    db.setSessionSetup([](Connection& c) {
        // A new database has no tables yet: its sessions are guarded once it has them.
        for (const QString& table : schema::openitems::tables())
            if (c.primaryKey(table).isEmpty())
                return;
        for (const QString& statement : schema::openitems::sessionStatements(c.engine()))
            c.execute(statement);
    });
    db.setCommitCheck(checkConnection);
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
    if (const std::optional<Found> f = firstFault(m_db))
        throw Posting::Refusal(refusal(*f));
}

void label(Connection& db, const QString& table, const QString& invno, const QString& label) {
    const QString k = key(table, invno);
    for (Watch* w = tInnermost; w; w = w->m_outer)
        if (&w->m_db == &db)
            w->m_labels.insert(k, label);
}

void checkConnection(Connection& db) {
    const std::optional<Found> f = firstFault(db);
    if (!f)
        return;
    if (const Watch* watch = Watch::innermost(db))
        throw Posting::Refusal(watch->refusal(*f));
    throw DbError(DbError::Kind::Other, 19,
                  refusalText({}, tableLabel(f->table) + f->invno, *f, false));
}

}  // namespace OpenItemBounds
