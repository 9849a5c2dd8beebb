/*
 * Prices an order line in two steps: getItemPrice looks up the item's cell, uses that cell's
 * pricecode to look up the rule, and hands both record sets to priceOf, which does the arithmetic
 * with no lookup of its own. OrderRules reads the rules of a whole order up front, and its rule()
 * answers in the form priceOf takes. A failed lookup travels as the blank record set and ends as
 * lookupFailed, while a needed number that is missing travels as a NoPrice exception that priceOf
 * turns into a price of 0.
 */
#include "terminal/common/Pricing.h"

#include <array>
#include <cmath>
#include <optional>

#include "base/DbError.h"
#include "base/NumberFormat.h"
#include "base/SqlText.h"
#include "server/clsServer.h"
#include "server/modServer.h"
#include "terminal/common/TerminalDatabase.h"

namespace pricing {

namespace {

// Asked before eof() wherever both are checked, so that a failed lookup is not taken for one that
// found nothing.
bool failed(const Recordset& rs) {
    return rs.hasField(u"blankfield");
}

// A number of the record, nullopt when Null (or not a number).
std::optional<double> number(const Recordset& rs, const QString& field) {
    const QVariant v = rs.value(field);
    if (v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    // A finite double (a zero without its minus, which its text drops) and a whole number within
    // a double's exact range read back from their texts as they are: no text made for them.
    constexpr qlonglong kExact = qlonglong(1) << 53;
    switch (v.metaType().id()) {
        case QMetaType::Double:
            if (const double d = v.toDouble(); std::isfinite(d))
                return d == 0 ? 0.0 : d;
            break;
        case QMetaType::Int:
            return double(v.toInt());
        case QMetaType::LongLong:
            if (const qlonglong i = v.toLongLong(); i >= -kExact && i <= kExact)
                return double(i);
            break;
        default:
            break;
    }
    // Everything else goes by its text, read without regard to locale: " 2.50 " gives 2.5, while
    // an empty text or "1,5" gives nullopt.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

double round(double value, int decimals) {
    return NumberFormat::roundHalfAway(value, decimals);
}

// A sum or difference written as the decimal it stands for, without binary noise.
double exact(double value) {
    // For example 0.3 - 0.1 is 0.19999999999999998 in binary and comes back as 0.2.
    return NumberFormat::roundHalfAway(value, 10);
}

// The fields of a rule's tiers 1 to 5 (to1 to to5, p1 to p5, c1 to c5), named once.
struct TierFields {
    std::array<QString, 5> to, p, c;
};
const TierFields& tierFields() {
    // Built on the first call and shared from then on, so pricing a line builds no field names.
    // Tier n sits at index n - 1.
    static const TierFields kFields = [] {
        TierFields f;
        for (std::size_t n = 0; n < 5; ++n) {
            const QString digit = QString::number(n + 1);
            f.to[n] = QStringLiteral("to") + digit;
            f.p[n] = u'p' + digit;
            f.c[n] = u'c' + digit;
        }
        return f;
    }();
    return kFields;
}

// Swallowed failures of the price itself (a value missing where a number is needed).
struct NoPrice {};

// Call this only beneath the try block of priceOf, which is where NoPrice is caught.
double need(const std::optional<double>& v) {
    if (!v)
        throw NoPrice{};
    return *v;
}

// The unit price of tier n of a rule by the four ways of the methods 0 to 4 (5 to 9).
double tierPrice(int way, const Recordset& rule, int n, double list,
                 const std::optional<double>& cost) {
    // Read before the way is chosen: a tier without its p value has no price by any way. A missing
    // cost matters only to ways 2 and 3.
    const double p = need(number(rule, tierFields().p[std::size_t(n - 1)]));
    switch (way) {
        case 0:
            // The percentage amount is rounded to 3 decimals before it is subtracted: list 9.99
            // with p 12.5 gives 1.24875, then 1.249, and a price of 8.741.
            return exact(list - round(list * p * 0.01, 3));
        case 1:
            return exact(list - p);
        case 2:
            return exact(need(cost) + round(need(cost) * p * 0.01, 3));
        case 3:
            return exact(need(cost) + p);
        default:
            // Here p is the price itself; neither list nor cost enters into it.
            return round(p, 2);
    }
}

}  // namespace

Recordset ServerPriceSource::priceInfo(const QString& item, const QString& row,
                                       const QString& col) {
    return m_server.Get_A_PriceInfo(item, row, col);
}

Recordset ServerPriceSource::priceRule(const QString& customer, const QString& priceLevel,
                                       const QString& item, const QString& itemPriceGroup) {
    return m_server.Get_PriceCodeInfo(customer, priceLevel, item, itemPriceGroup);
}

ItemPrice getItemPrice(PriceSource& source, const QString& item, const QString& row,
                       const QString& col, const QString& quantity, const QString& customer,
                       const QString& priceLevel) {
    ItemPrice r;
    if (item.isEmpty() || quantity.isEmpty())
        return r;
    const Recordset cell = source.priceInfo(item, row, col);
    if (failed(cell)) {
        r.lookupFailed = true;
        return r;
    }
    if (cell.eof())
        return r;
    // The rule lookup needs the group from the cell, so the two lookups cannot be swapped.
    const QString group = cell.text(u"pricecode");
    return priceOf(cell, source.priceRule(customer, priceLevel, item, group), quantity, priceLevel);
}

ItemPrice priceOf(const Recordset& cell, const Recordset& rule, const QString& quantity,
                  const QString& priceLevel) {
    ItemPrice r;
    try {
        // Read first because it is the answer when the rule lookup failed or found no rule. Those
        // two cases return before the quantity is parsed, so an unreadable quantity gives 0 only
        // when there is a rule.
        const double list = need(number(cell, QStringLiteral("price")));
        if (failed(rule)) {
            r.lookupFailed = true;
            r.unitPrice = list;
            return r;
        }
        if (rule.eof()) {
            r.unitPrice = list;
            return r;
        }
        bool ok = false;
        const double qty = quantity.trimmed().toDouble(&ok);
        if (!ok)
            return r;
        const int method = int(need(number(rule, QStringLiteral("method"))));
        double commission = 0;
        double unit = 0;
        if (method >= 0 && method <= 4) {
            // A zero quantity picks no tier: it takes the list price with no commission.
            if (qty == 0) {
                unit = list;
            } else {
                // The first tier whose upper bound reaches the quantity wins, the bound included,
                // and a Null bound is passed over. With to1 = 10 and to2 = 20, a quantity of 10
                // takes tier 1 and 10.5 takes tier 2.
                int tier = 0;
                for (int n = 1; n <= 4 && tier == 0; ++n) {
                    const auto to = number(rule, tierFields().to[std::size_t(n - 1)]);
                    if (to && qty <= *to)
                        tier = n;
                }
                if (tier == 0) {
                    // Tier 5 takes whatever lies beyond the others. Its bound only has to be
                    // present and is not compared: with to5 = 100, a quantity of 500 still gets
                    // tier 5.
                    if (!number(rule, tierFields().to[4]))
                        return r;
                    tier = 5;
                }
                unit = tierPrice(method, rule, tier, list, number(cell, QStringLiteral("cost")));
                commission = need(number(rule, tierFields().c[std::size_t(tier - 1)]));
            }
        } else if (method >= 5 && method <= 9) {
            static const QStringList kLevels = {QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("3"), QStringLiteral("4"),
                                                QStringLiteral("5")};
            // The price level picks the tier here, not the quantity. indexOf gives -1 for a text
            // other than exactly "1" to "5", which becomes 0 and leaves the price at 0.
            const int tier = int(kLevels.indexOf(priceLevel)) + 1;
            if (tier == 0)
                return r;
            // Methods 5 to 9 reuse ways 0 to 4, so method 7 is way 2, cost plus a percentage.
            unit = tierPrice(method - 5, rule, tier, list, number(cell, QStringLiteral("cost")));
            commission = need(number(rule, tierFields().c[std::size_t(tier - 1)]));
        } else if (method == 10) {
            // Unlike in the tiered methods, missing values are tolerated: no unit falls back to
            // the list price, no commrate to 0.
            const auto last = number(rule, QStringLiteral("unit"));
            unit = last ? round(*last, 2) : list;
            commission = number(rule, QStringLiteral("commrate")).value_or(0);
        } else {
            return r;
        }
        // A unit price at or above the list price leaves both discount fields at 0.
        if (exact(list - unit) > 0) {
            // The amount is taken from the unit price rounded to cents, the percentage from the
            // unrounded one. List 9.99 and unit 8.741 give 9.99 - 8.74 = 1.25 and 12.5 percent,
            // while unitPrice itself stays 8.741.
            r.discountAmount = Money::fromDouble(round(list - round(unit, 2), 2));
            r.discountPercent = list == 0 ? 0 : round(100 * (list - unit) / list, 2);
        }
        r.commissionRate = commission != 0 ? round(commission, 2) : 0;
        r.unitPrice = unit;
        return r;
    } catch (const NoPrice&) {
        // Each need() runs before the discount and commission are stored, so those are still 0
        // here.
        r.unitPrice = 0;
        return r;
    }
}

OrderRules::OrderRules(clsServer& server, const QString& customer, const QString& priceLevel,
                       const QList<Line>& lines)
    : m_server(server), m_customer(customer), m_priceLevel(priceLevel), m_lines(lines) {
    // The order within each entry matters: the query reads the item as k.column2 and the group as
    // k.column3.
    QList<QVariantList> values;
    values.reserve(lines.size());
    for (const Line& l : lines)
        values << QVariantList{l.item, l.itemPriceGroup};
    try {
        m_server.prepare(clsServer::CursorGroup::Detached);
        // Get_PriceCodeInfo's choice for every line at once: of the rules of the line's item
        // side by the customer's side the lowest priority, the rule number settling a tie.
        static const QString kRules =
            QStringLiteral(
                "SELECT k.column1 AS linekey, p.method AS method, p.to1 AS to1, p.to2 AS to2, "
                "p.to3 AS to3, p.to4 AS to4, p.to5 AS to5, p.p1 AS p1, p.p2 AS p2, p.p3 AS p3, "
                "p.p4 AS p4, p.p5 AS p5, p.c1 AS c1, p.c2 AS c2, p.c3 AS c3, p.c4 AS c4, "
                "p.c5 AS c5 FROM %1 INNER JOIN pricecode p ON p.transnum = (SELECT q.transnum "
                "FROM pricecode q WHERE (q.uid = ' All Items' OR q.uid = k.column2 OR q.uid = "
                "k.column3) AND (q.uname = ' All Customers' OR q.uname = ? OR q.uname = ?) "
                "ORDER BY q.priority, q.transnum") +
            sql::limit(1) + QStringLiteral(") WHERE k.column2 IS NOT NULL ORDER BY k.column1");
        // The customer and price level fill the two q.uname placeholders in that order. If this
        // throws, m_rules stays null, which rule() reports as a failed lookup for every line.
        m_rules = std::make_unique<terminaldb::LineReads>(m_server.connection(), kRules, values,
                                                          QVariantList{customer, priceLevel});
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
    }
}

// Defined here because unique_ptr needs the complete LineReads type to destroy it, and the header
// only declares that type.
OrderRules::~OrderRules() = default;

// The reference points either into m_rules or at m_answer, which a later call may overwrite.
const Recordset& OrderRules::rule(int line) {
    if (!m_rules) {
        m_answer = Recordset::blank();
        return m_answer;
    }
    const Recordset* found = m_rules->first(line);
    if (!found) {
        m_answer = Recordset();
        return m_answer;
    }
    // A Null method is handed on as found; priceOf then makes it a price of 0.
    if (found->isNull(u"method") || found->toInt(u"method") != 10)
        return *found;
    // Method 10: the lookup itself answers with the customer's last invoice line of the item.
    const Line& l = m_lines[line];
    // Each call for such a line runs this lookup again, since the result is not kept per line.
    m_answer = m_server.Get_PriceCodeInfo(m_customer, m_priceLevel, l.item, l.itemPriceGroup);
    return m_answer;
}

}  // namespace pricing
