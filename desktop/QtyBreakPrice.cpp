/*
 * Turns the winning price rule of a customer and item into a unit price with its discount,
 * commission and box texts, or into the columns of the price lookup. Get_QtyBreakPrice reads the
 * item row and passes list price, cost and price code to priceOfItem, which reads the rule and
 * hands it to priceByRule. The sales line and the lookup both compute a level with levelPrice, so
 * a change there moves both. The two functions that take the server turn a standard exception into
 * a result with failed set.
 */
#include "desktop/QtyBreakPrice.h"

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "server/clsServer.h"

namespace Pricing {

namespace {

// A failed read comes back as the blank record set.
bool failed(const Recordset& rs) {
    // Callers ask this before eof(), so that a failed read is reported and not taken for a missing
    // item or rule.
    return rs.hasField(u"blankfield");
}

// R3: rounded to three decimals as the format "######.000" does.
Money r3(double x) {
    return Money::fromDouble(NumberFormat::roundHalfAway(x, 3));
}

double number(const Recordset& rs, const char* column, int tier) {
    // The tier number completes the column name: "p" with 3 reads p3, "c" with 3 the commission c3
    // of the same tier.
    return rs.toDouble(QString::fromLatin1(column) + QString::number(tier));
}

std::optional<Money> tierPrice(int method, int tier, const Recordset& rule, Money listPrice,
                               Money cost, const QString& amountFormat) {
    return levelPrice(method, number(rule, "p", tier), listPrice, cost, amountFormat);
}

// The tier of a quantity break: the first bound that holds the quantity, else the last tier
// while it has a bound at all; nullopt when none applies.
std::optional<int> tierByQuantity(const Recordset& rule, double quantity) {
    // Bounds are inclusive and tried from the lowest tier up; a null bound is skipped. With to1 =
    // 10 and to2 = 50, quantity 10 takes tier 1 and 11 takes tier 2.
    for (int k = 1; k <= 4; ++k) {
        const QString bound = QStringLiteral("to%1").arg(k);
        if (!rule.isNull(bound) && quantity <= rule.toDouble(bound))
            return k;
    }
    // Only the presence of to5 counts, not its value: with to5 = 100 a quantity of 500 still takes
    // tier 5.
    if (!rule.isNull(u"to5"))
        return 5;
    return std::nullopt;
}

// Method 10's price: the last sale's unit in the amount format, the list price without one.
Money lastSalePrice(const Recordset& rule, Money listPrice, const QString& amountFormat) {
    // The list price goes back unrounded; only the last sale's unit is brought to the mask's
    // decimals.
    return rule.isNull(u"unit") ? listPrice : roundedByMask(rule.money(u"unit"), amountFormat);
}

// The line box texts from the list price, the computed price and the commission.
void fillBoxes(QtyBreakPrice& out, Money listPrice, double commission) {
    out.boxesSet = true;
    // A price above the list price makes this negative, and the boxes then show "0" instead of a
    // negative discount.
    const Money below = listPrice - out.price;
    if (below > Money()) {
        // Reads out.discountAmount, so priceByRule must have set it before it calls this function.
        out.dcAmount = Module1::formatAmount(out.discountAmount.toDouble());
        // With a list price of 0 a negative price still counts as below it, so the division needs
        // its own guard.
        out.dcPercent = listPrice.isZero()
                            ? QStringLiteral("0")
                            : NumberFormat::format(100.0 * below.toDouble() / listPrice.toDouble(),
                                                   u"###,###.00");
    } else {
        out.dcAmount = QStringLiteral("0");
        out.dcPercent = QStringLiteral("0");
    }
    out.commPercent = commission == 0 ? QString() : NumberFormat::format(commission, u"####.00");
}

}  // namespace

std::optional<Money> levelPrice(int method, double value, Money listPrice, Money cost,
                                const QString& amountFormat) {
    // Folds the group methods onto the quantity methods, so 7 prices as 2; 10 and negative numbers
    // pass unchanged and end in the default.
    switch (method >= 5 && method <= 9 ? method - 5 : method) {
        case 0:
            // The discount is rounded, not the price: 7.5 percent of 19.99 is 1.49925, rounded to
            // 1.499, which leaves 18.491. Such a price can carry three decimals.
            return listPrice - r3(listPrice.toDouble() * value / 100);
        case 1:
            return listPrice - Money::fromDouble(value);
        case 2:
            return cost + r3(cost.toDouble() * value / 100);
        case 3:
            return cost + Money::fromDouble(value);
        case 4:
            // The value is itself the price here; list price and cost play no part.
            return roundedByMask(Money::fromDouble(value), amountFormat);
        default:
            return std::nullopt;
    }
}

QString levelDiscountText(int method, double value, Money standardPrice, Money salesPrice) {
    // Only method 0 shows its value as entered. Method 5 prices the same way but shows the percent
    // computed from the two prices.
    if (method == 0)
        return NumberFormat::format(value, u"") + QStringLiteral(" %");
    const Money below = standardPrice - salesPrice;
    if (below > Money() && !standardPrice.isZero())
        return NumberFormat::format(100.0 * below.toDouble() / standardPrice.toDouble(),
                                    u"###,###.00") +
               QStringLiteral(" %");
    return QStringLiteral(" 0.00 %");
}

QString ruleDescription(const Recordset& rule) {
    const QString customer = rule.text(u"uname");
    const QString item = rule.text(u"uid");
    // The compared text begins with a blank; a name without it falls through to the customer or
    // group wording.
    QString text = customer == QLatin1String(" All Customers") ? QStringLiteral("ALL CUST.")
                   : rule.toBool(u"iscustomer") ? QStringLiteral("Customer : ") + customer
                                                : QStringLiteral("Customer Group : ") + customer;
    if (item == QLatin1String(" All Items"))
        return text + QStringLiteral("  ALL ITEMS");
    return text + QStringLiteral(" ---- ") +
           (rule.toBool(u"isitem") ? QStringLiteral("Item : ") : QStringLiteral("Item Group : ")) +
           item;
}

QList<LookupColumn> lookupColumns(const Recordset& rule, Money standardPrice, Money cost,
                                  const QString& amountFormat) {
    QList<LookupColumn> columns;
    if (rule.eof())
        return columns;
    const int method = rule.isNull(u"method") ? 0 : rule.toInt(u"method");
    if (method == 10) {
        const Money p = lastSalePrice(rule, standardPrice, amountFormat);
        columns.append({QStringLiteral("LAST INVOICE PRICE"), QStringLiteral("N/A"),
                        Module1::formatAmount(p.toDouble()),
                        levelDiscountText(method, 0, standardPrice, p)});
        return columns;
    }
    // Past this check the method is 0 to 9, which is what makes the unchecked dereference of
    // levelPrice's result in the loop valid.
    if (method < 0 || method > 9) {
        columns.append({ruleDescription(rule), {}, {}, {}});
        return columns;
    }
    for (int n = 1; n <= 5; ++n) {
        const double to = number(rule, "to", n);
        if (!(to > 0))
            break;
        const double value = number(rule, "p", n);
        const Money p = *levelPrice(method, value, standardPrice, cost, amountFormat);
        // Group methods number each column. A quantity rule puts its description over the first
        // column only and leaves the other headings blank.
        columns.append({method >= 5 ? QStringLiteral("GROUP: %1").arg(n)
                        : n == 1    ? ruleDescription(rule)
                                    : QString(),
                        NumberFormat::format(to, u""), Module1::formatAmount(p.toDouble()),
                        levelDiscountText(method, value, standardPrice, p)});
    }
    // A rule without a usable first level still yields one column, so an empty list means that
    // there was no rule.
    if (columns.isEmpty())
        columns.append({method >= 5 ? QString() : ruleDescription(rule), {}, {}, {}});
    return columns;
}

Money roundedByMask(Money x, const QString& mask) {
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    if (mask.isEmpty())
        return x;
    // A mask without a point keeps 0 decimals and rounds to whole numbers, unlike the empty mask,
    // which rounds nothing.
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < mask.size(); ++i) {
            if (mask.at(i) == QLatin1Char('0') || mask.at(i) == QLatin1Char('#'))
                ++decimals;
            else
                break;
        }
    }
    if (decimals >= 4)
        return x;
    // Money's raw value counts ten-thousandths, so two decimals give a unit of 100. For 18.495 the
    // raw 184950 leaves remainder 50, twice that reaches 100, and the result is 18.50; 18.491
    // leaves 10 and becomes 18.49.
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    const std::int64_t raw = x.raw();
    // The sign is taken off and put back at the end, so that -18.495 becomes -18.50, away from
    // zero like its positive twin.
    const std::int64_t magnitude = raw < 0 ? -raw : raw;
    std::int64_t q = magnitude / unit;
    if (2 * (magnitude % unit) >= unit)
        ++q;
    return Money::fromRaw((raw < 0 ? -q : q) * unit);
}

QtyBreakPrice priceByRule(const Recordset& rule, Money listPrice, Money cost, double quantity,
                          const QString& customerPriceLevel, const QString& amountFormat,
                          int groupAmountMethod) {
    QtyBreakPrice out;
    const int method = rule.isNull(u"method") ? 0 : rule.toInt(u"method");
    double commission = 0;
    if (method >= 0 && method <= 4) {
        out.amountFlag = method == 1 ? QStringLiteral("Y") : QStringLiteral("N");
        // Must come before the tier choice: a quantity of 0 would fit under the first bound and
        // take that tier's price and commission.
        if (quantity == 0) {
            out.price = listPrice;
            fillBoxes(out, listPrice, 0);
            return out;
        }
        const std::optional<int> tier = tierByQuantity(rule, quantity);
        // Returns a blank result and not out, so that the amount flag set above does not reach the
        // line.
        if (!tier)
            return {};
        out.price = *tierPrice(method, *tier, rule, listPrice, cost, amountFormat);
        commission = number(rule, "c", *tier);
    } else if (method >= 5 && method <= 9) {
        static const QStringList levels = {QStringLiteral("1"), QStringLiteral("2"),
                                           QStringLiteral("3"), QStringLiteral("4"),
                                           QStringLiteral("5")};
        // The level must match exactly. indexOf gives -1 for an unknown or empty level, which
        // becomes tier 0 and ends without a price.
        const int tier = int(levels.indexOf(customerPriceLevel)) + 1;
        if (tier == 0)
            return {};
        out.amountFlag = method == groupAmountMethod ? QStringLiteral("Y") : QStringLiteral("N");
        out.price = *tierPrice(method - 5, tier, rule, listPrice, cost, amountFormat);
        commission = number(rule, "c", tier);
    } else if (method == 10) {
        out.price = lastSalePrice(rule, listPrice, amountFormat);
        commission = rule.isNull(u"commrate") ? 0 : rule.toDouble(u"commrate");
    } else {
        return out;
    }
    const Money below = listPrice - out.price;
    if (below > Money()) {
        // The price is rounded before it is subtracted, so the amount matches the price shown.
        // With list 19.99, price 18.495 and two decimals this gives 19.99 - 18.50 = 1.49, where
        // rounding the difference itself would give 1.50.
        out.discountAmount =
            roundedByMask(listPrice - roundedByMask(out.price, amountFormat), amountFormat);
        if (!listPrice.isZero())
            out.discountPercent =
                NumberFormat::roundHalfAway(100.0 * below.toDouble() / listPrice.toDouble(), 2);
    }
    out.commissionRate = commission == 0 ? 0 : NumberFormat::roundHalfAway(commission, 2);
    fillBoxes(out, listPrice, commission);
    return out;
}

QtyBreakPrice Get_QtyBreakPrice(clsServer& server, const QString& itemNo, const QString& rowText,
                                const QString& colText, const QString& quantityText,
                                const QString& customerNo, const QString& customerPriceLevel,
                                int groupAmountMethod) {
    if (itemNo.isEmpty() || quantityText.isEmpty())
        return {};
    QtyBreakPrice failure;
    failure.failed = true;
    try {
        const Recordset item = server.Get_A_PriceInfo(itemNo, rowText, colText);
        if (failed(item))
            return failure;
        // A missing item leaves failed unset, which keeps it apart from a read that went wrong.
        if (item.eof())
            return {};
        return priceOfItem(server, itemNo, item.money(u"price"), item.money(u"cost"),
                           item.text(u"pricecode"), quantityText, customerNo, customerPriceLevel,
                           groupAmountMethod);
    } catch (const std::exception&) {
        return failure;
    }
}

QtyBreakPrice priceOfItem(clsServer& server, const QString& itemNo, Money listPrice, Money cost,
                          const QString& priceCode, const QString& quantityText,
                          const QString& customerNo, const QString& customerPriceLevel,
                          int groupAmountMethod) {
    if (itemNo.isEmpty() || quantityText.isEmpty())
        return {};
    QtyBreakPrice failure;
    failure.failed = true;
    QString digits = quantityText.trimmed();
    digits.remove(u',');
    bool numeric = false;
    const double quantity = digits.toDouble(&numeric);
    try {
        const Recordset rule =
            server.Get_PriceCodeInfo(customerNo, customerPriceLevel, itemNo, priceCode);
        if (failed(rule))
            return failure;
        // Stands before the check of the number: without a rule the quantity does not matter, and
        // even an unreadable one gets the list price.
        if (rule.eof()) {
            QtyBreakPrice out;
            out.price = listPrice;
            return out;
        }
        if (!numeric)
            return failure;
        return priceByRule(rule, listPrice, cost, quantity, customerPriceLevel,
                           Module1::gAmountFormat, groupAmountMethod);
    } catch (const std::exception&) {
        // A price that cannot be computed (an amount out of range) prices nothing.
        return failure;
    }
}

}  // namespace Pricing
