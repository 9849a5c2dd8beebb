/*
 * Keeps the quantity levels of a price code joined together while the user edits them.
 * chooseMethod or load sets the starting rows; after that leaveTo stores an upper quantity,
 * derives the next row's from quantity and opens or closes the rows below. Methods 5 to 10 start
 * with all rows open and their upper quantities locked. Rows are numbered from 1 to kLevels, and
 * callers must stay in that range because the accessors index the array directly.
 */
#include "desktop/in/PriceCodeLevels.h"

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"

namespace pricecodes {

namespace {

const QString kEmptyValue = QStringLiteral(".00");

bool groupMethod(int method) {
    return method >= 5 && method <= 10;
}

// The from quantity of the row after one that ends at to.
QString nextFrom(double to) {
    // A row ending at 9 is followed by 10; one ending at the limit gives 0.
    return to + 1 > kNoUpperLimit ? QStringLiteral("0") : plain(to + 1);
}

}  // namespace

int priority(int itemKind, int customerKind) {
    // With kinds 0 to 2 the results run from 1 to 9 without ties: item kind 0 with customer kind 2
    // gives 3, item kind 1 with customer kind 0 gives 4.
    return 3 * itemKind + customerKind + 1;
}

QString plain(double value) {
    return NumberFormat::format(value, u"");
}

// Reads an optional sign, digits and one point, then stops: "12abc" gives 12, "1.5.2" gives 1.5,
// "1,000" gives 1 and "-" gives 0.
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t.at(end) == u'-' || t.at(end) == u'+'))
        ++end;
    bool point = false;
    while (end < t.size() && (t.at(end).isDigit() || (!point && t.at(end) == u'.'))) {
        point = point || t.at(end) == u'.';
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0;
}

void LevelRows::closeFrom(int r) {
    for (int n = r; n <= kLevels; ++n)
        at(n) = LevelRow{};
}

void LevelRows::emptyRow(int r) {
    LevelRow& row = at(r);
    row.from.clear();
    row.to.clear();
    row.price.clear();
    row.commission.clear();
}

// Leaves the from quantity alone, so callers set it themselves.
void LevelRows::open(int r, bool toEnabled) {
    LevelRow& row = at(r);
    row.to = plain(kNoUpperLimit);
    row.price = kEmptyValue;
    row.commission = kEmptyValue;
    row.open = true;
    row.toEnabled = toEnabled;
}

void LevelRows::chooseMethod(int method) {
    m_method = method;
    closeFrom(1);
    if (groupMethod(method)) {
        for (int r = 1; r <= kLevels; ++r) {
            at(r).from = QStringLiteral("0");
            open(r, false);
        }
        return;
    }
    at(1).from = QStringLiteral("0");
    open(1, true);
}

void LevelRows::load(const Recordset& code) {
    // Runs first because it resets every row; the stored levels then overwrite them.
    chooseMethod(code.isNull(u"method") ? 0 : code.toInt(u"method"));
    if (!groupMethod(m_method))
        closeFrom(2);
    at(1).from = QStringLiteral("0");
    for (int n = 1; n <= kLevels; ++n) {
        const QString suffix = QString::number(n);
        LevelRow& row = at(n);
        row.to = plain(code.toDouble(QStringLiteral("to") + suffix));
        row.price = Module1::formatTierPrice(code.toDouble(QStringLiteral("p") + suffix));
        row.commission = Module1::formatTierCommission(code.toDouble(QStringLiteral("c") + suffix));
        row.open = true;
        row.toEnabled = true;
        if (n > 1)
            row.from = nextFrom(code.toDouble(QStringLiteral("to") + QString::number(n - 1)));
        // Looks ahead, so row 1 is filled even when its own quantity is 0. The n < kLevels test
        // keeps the loop from asking for a sixth level.
        if (n < kLevels && code.toDouble(QStringLiteral("to") + QString::number(n + 1)) == 0)
            break;
    }
}

QString LevelRows::leaveTo(int r, const QString& text) {
    LevelRow& row = at(r);
    if (!row.toEnabled)
        return {};
    const double to = leadingNumber(text);
    row.to = plain(to);
    // No row follows the last one, so whatever was typed becomes the limit.
    if (r == kLevels) {
        row.to = plain(kNoUpperLimit);
        return {};
    }
    if (to == 0) {
        if (m_method == 4 && r >= 2)
            closeFrom(r);
        else
            row.to = plain(kNoUpperLimit);
        return {};
    }
    // Equal quantities pass: 10 to 10 is a level for a single quantity.
    if (leadingNumber(row.from) > to) {
        row.to = plain(kNoUpperLimit);
        return QStringLiteral("To Quantity should be bigger than From Quantity !");
    }
    // Nothing lies above the limit, so the rows below are closed, except under method 4.
    if (to == kNoUpperLimit) {
        if (m_method != 4)
            closeFrom(r + 1);
        return {};
    }
    LevelRow& next = at(r + 1);
    next.from = nextFrom(to);
    // An empty upper quantity marks a row not opened yet; a row already filled keeps its price.
    if (next.to.isEmpty()) {
        open(r + 1, true);
        return {};
    }
    // Typing 20 above a row that ends at 15 would make that row run from 21 to 15, so this row
    // takes the limit and the rows below are closed.
    if (to >= leadingNumber(next.to)) {
        row.to = plain(kNoUpperLimit);
        closeFrom(r + 1);
    }
    return {};
}

void LevelRows::groupNext(int r) {
    if (m_method < 5 || m_method > 9 || r >= kLevels)
        return;
    LevelRow& next = at(r + 1);
    next.from = nextFrom(leadingNumber(at(r).to));
    if (next.to.isEmpty())
        open(r + 1, true);
}

void LevelRows::leavePrice(int r, const QString& text) {
    if (!at(r).open)
        return;
    at(r).price = Module1::formatTierPrice(Module1::toNumber(text));
    groupNext(r);
}

void LevelRows::leaveCommission(int r, const QString& text) {
    if (!at(r).open)
        return;
    at(r).commission = Module1::formatTierCommission(Module1::toNumber(text));
    groupNext(r);
}

}  // namespace pricecodes
