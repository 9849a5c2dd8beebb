#include "server/OpenItemBounds.h"

#include <QSet>
#include <algorithm>

#include "base/Connection.h"
#include "base/Recordset.h"
#include "server/Posting.h"

namespace OpenItemBounds {

namespace {

// Less than a cent beyond a bound is on it.
constexpr Money kCent = Money::fromRaw(100);

thread_local Watch* tInnermost = nullptr;

bool within(Money value, Money low, Money high) {
    return value > low - kCent && value < high + kCent;
}

QString canceled(bool voiding) {
    return voiding ? QStringLiteral("! Void canceled !") : QStringLiteral("! Update canceled !");
}

}  // namespace

Fault faultOf(Money total, Money balance, Money held) {
    const Money zero;
    if (!within(balance, std::min(zero, total), std::max(zero, total)))
        return Fault::Balance;
    if (!within(held, std::min(zero, balance), std::max(zero, balance)))
        return Fault::Held;
    return Fault::None;
}

QString balanceText(const QString& document, const QString& item, Money total, Money balance,
                    bool voiding) {
    const Money zero;
    return document + QStringLiteral(" : ") + item +
           QStringLiteral(" would be left with a balance of ") + balance.format() +
           QStringLiteral(", outside ") + std::min(zero, total).format() + QStringLiteral(" to ") +
           std::max(zero, total).format() + canceled(voiding);
}

QString heldText(const QString& document, const QString& item, Money balance, Money held,
                 bool voiding) {
    return document + QStringLiteral(" : ") + item + QStringLiteral(" would keep ") +
           held.format() + QStringLiteral(" held by post-dated checks on an open balance of ") +
           balance.format() + canceled(voiding);
}

Watch::Watch(Connection& db, QString document, bool voiding)
    : m_db(db), m_document(std::move(document)), m_voiding(voiding), m_outer(tInnermost) {
    tInnermost = this;
}

Watch::~Watch() {
    tInnermost = m_outer;
}

void Watch::check() const {
    QSet<QString> seen;
    for (const Item& item : m_items) {
        const QString key = item.table + u'\n' + item.invno;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // The tables are the postings' own names, never typed ones.
        const Recordset r = m_db.query(QStringLiteral("SELECT total, balance, cm FROM ") +
                                           item.table + QStringLiteral(" WHERE invno = ?"),
                                       {item.invno});
        if (r.eof())
            continue;
        const Money total = r.money(u"total");
        const Money balance = r.money(u"balance");
        const Money held = r.money(u"cm");
        const QString name = item.label + item.invno;
        switch (faultOf(total, balance, held)) {
            case Fault::None:
                break;
            case Fault::Balance:
                throw Posting::Refusal(balanceText(m_document, name, total, balance, m_voiding));
            case Fault::Held:
                throw Posting::Refusal(heldText(m_document, name, balance, held, m_voiding));
        }
    }
}

void touch(Connection& db, const QString& table, const QString& invno, const QString& label) {
    for (Watch* w = tInnermost; w; w = w->m_outer) {
        if (&w->m_db == &db) {
            w->m_items.append({table, invno, label});
            return;
        }
    }
}

}  // namespace OpenItemBounds
