#include "desktop/so/PickAllocation.h"

#include <cmath>

#include "base/Rounding.h"

const QString PickAllocation::kAll = QStringLiteral("** All **");

namespace {

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool fits(const QString& wanted, const QString& have) {
    return wanted == PickAllocation::kAll || sameText(wanted, have);
}

}  // namespace

bool PickAllocation::addRow(const QString& mark, const QString& item, const QString& row,
                            const QString& col, const QString& quantity) {
    if (mark != u"X")
        return false;
    double rest = kNoLimit;
    if (quantity != kAll) {
        bool ok = false;
        const double n = quantity.trimmed().toDouble(&ok);
        if (!ok || !(n > 0))
            return false;
        rest = Rounding::wholeHalfEven(n);
    }
    m_rows.append({item, row, col, rest, 0});
    return true;
}

void PickAllocation::startOrder() {
    m_lastLine.reset();
    m_lastRow = -1;
}

// The first work row, in worksheet order, of the line's item whose row and column texts are the
// line's or "** All **".
int PickAllocation::matchingRow(const Line& line) const {
    for (int i = 0; i < m_rows.size(); ++i) {
        const WorkRow& w = m_rows.at(i);
        if (sameText(w.item, line.itemno) && fits(w.row, line.rowtext) && fits(w.col, line.coltext))
            return i;
    }
    return -1;
}

std::optional<double> PickAllocation::pick(const Line& line, bool backOrder) {
    // The further cells of a matrix line share its line number and draw on its first cell's
    // row.
    int at = -1;
    if (m_lastLine && *m_lastLine == line.linenum) {
        at = m_lastRow;
    } else {
        at = matchingRow(line);
        if (at < 0)
            return std::nullopt;
        m_lastLine = line.linenum;
        m_lastRow = at;
    }
    WorkRow& w = m_rows[at];
    const double base = Rounding::wholeHalfEven(backOrder ? line.qbord : line.qord);
    if (base == 0)
        return std::nullopt;
    double picked = 0;
    if (w.rest == kNoLimit) {
        picked = Rounding::wholeHalfEven(line.qremain);
    } else if (w.rest >= base) {
        picked = base;
        w.rest -= base;
    } else if (w.rest <= 0) {
        return std::nullopt;
    } else {
        const double pack = Rounding::wholeHalfEven(line.scalefactor);
        if (pack <= 0) {
            picked = w.rest;
            w.rest = 0;
        } else if (w.rest >= pack) {
            picked = pack * std::floor(w.rest / pack);
            const double left = w.rest - picked;
            // What the packs leave is kept as a negative rest: later lines get nothing of it.
            w.rest = left > 0 ? -left : 0;
        } else {
            w.rest = -w.rest;
            return std::nullopt;
        }
    }
    if (!(picked > 0))
        return std::nullopt;
    w.generated += picked;
    return picked;
}
