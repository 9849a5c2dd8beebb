#include "terminal/common/Pricing.h"

#include <optional>

#include "base/NumberFormat.h"
#include "server/clsServer.h"

namespace pricing {

namespace {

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
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

double round(double value, int decimals) {
    return NumberFormat::roundHalfAway(value, decimals);
}

// A sum or difference written as the decimal it stands for, without binary noise.
double exact(double value) {
    return NumberFormat::roundHalfAway(value, 10);
}

// Swallowed failures of the price itself (a value missing where a number is needed).
struct NoPrice {};

double need(const std::optional<double>& v) {
    if (!v)
        throw NoPrice{};
    return *v;
}

// The unit price of tier n of a rule by the four ways of the methods 0 to 4 (5 to 9).
double tierPrice(int way, const Recordset& rule, int n, double list,
                 const std::optional<double>& cost) {
    const double p = need(number(rule, QStringLiteral("p%1").arg(n)));
    switch (way) {
        case 0:
            return exact(list - round(list * p * 0.01, 3));
        case 1:
            return exact(list - p);
        case 2:
            return exact(need(cost) + round(need(cost) * p * 0.01, 3));
        case 3:
            return exact(need(cost) + p);
        default:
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
    const QString group = cell.text(u"pricecode");
    const Recordset rule = source.priceRule(customer, priceLevel, item, group);
    try {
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
            if (qty == 0) {
                unit = list;
            } else {
                int tier = 0;
                for (int n = 1; n <= 4 && tier == 0; ++n) {
                    const auto to = number(rule, QStringLiteral("to%1").arg(n));
                    if (to && qty <= *to)
                        tier = n;
                }
                if (tier == 0) {
                    if (!number(rule, QStringLiteral("to5")))
                        return r;
                    tier = 5;
                }
                unit = tierPrice(method, rule, tier, list, number(cell, QStringLiteral("cost")));
                commission = need(number(rule, QStringLiteral("c%1").arg(tier)));
            }
        } else if (method >= 5 && method <= 9) {
            static const QStringList kLevels = {QStringLiteral("1"), QStringLiteral("2"),
                                                QStringLiteral("3"), QStringLiteral("4"),
                                                QStringLiteral("5")};
            const int tier = int(kLevels.indexOf(priceLevel)) + 1;
            if (tier == 0)
                return r;
            unit = tierPrice(method - 5, rule, tier, list, number(cell, QStringLiteral("cost")));
            commission = need(number(rule, QStringLiteral("c%1").arg(tier)));
        } else if (method == 10) {
            const auto last = number(rule, QStringLiteral("unit"));
            unit = last ? round(*last, 2) : list;
            commission = number(rule, QStringLiteral("commrate")).value_or(0);
        } else {
            return r;
        }
        if (exact(list - unit) > 0) {
            r.discountAmount = Money::fromDouble(round(list - round(unit, 2), 2));
            r.discountPercent = list == 0 ? 0 : round(100 * (list - unit) / list, 2);
        }
        r.commissionRate = commission != 0 ? round(commission, 2) : 0;
        r.unitPrice = unit;
        return r;
    } catch (const NoPrice&) {
        r.unitPrice = 0;
        return r;
    }
}

}  // namespace pricing
