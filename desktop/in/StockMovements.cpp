/*
 * Reads what moved the stock of one item cell and turns it into a running balance.
 * readOpeningStock() sums the history before a date, readPeriod() fetches the movements of a date
 * range as three sorted sets, and merge() walks those sets day by day, using placement() for the
 * effect of each line and Totals::add() for the sums. The SQL signs and date fields of the opening
 * stock have to agree with those of the period and with placement(), or the balance jumps at the
 * start date. No state is kept between calls.
 */
#include "desktop/in/StockMovements.h"

#include <QVariantList>
#include <algorithm>
#include <stdexcept>

#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "server/clsServer.h"

namespace stocktracking {

namespace {

// The item filter on the given columns; the values go into params. An empty row or column
// stands for the lines stored with an empty or no text there. With a row or column given the
// lookup is an index seek on item, row and column; without, on the item.
QString cellFilter(const QString& itemColumn, const QString& rowColumn, const QString& colColumn,
                   const ItemCell& cell, QVariantList& params) {
    // Values are appended in the order of their placeholders: item, row, column. An empty part
    // adds a condition but no value: item A with no row and column M gives "d.itemno = ? AND
    // (d.rowtext = '' OR d.rowtext IS NULL) AND d.coltext = ?" with the two values A and M.
    QString sql = itemColumn + QStringLiteral(" = ?");
    params << cell.item;
    auto part = [&](const QString& column, const QString& value) {
        if (value.isEmpty()) {
            sql += QStringLiteral(" AND (%1 = '' OR %1 IS NULL)").arg(column);
        } else {
            sql += QStringLiteral(" AND %1 = ?").arg(column);
            params << value;
        }
    };
    part(rowColumn, cell.row);
    part(colColumn, cell.col);
    return sql;
}

QString detailFilter(const ItemCell& cell, QVariantList& params) {
    return cellFilter(QStringLiteral("d.itemno"), QStringLiteral("d.rowtext"),
                      QStringLiteral("d.coltext"), cell, params);
}

// Beginning inventory keeps the item number and cell under other column names than the document
// lines, hence the second set of names.
QString begFilter(const ItemCell& cell, QVariantList& params) {
    return cellFilter(QStringLiteral("b.uid"), QStringLiteral("b.itemrow"),
                      QStringLiteral("b.itemcol"), cell, params);
}

// The item's lines first, by the item index, each with its document: a cross join keeps that
// order on a file without statistics too, where the engine would rather walk the documents of a
// type and date and read the item's lines again for each of them.
QString joined(const char* header, const char* detail) {
    // The text ends in AND, so a caller must go on with a condition, which here is the detail
    // filter. The alias d stands for the lines and h for the document header in every statement
    // built on it.
    return QStringLiteral(" FROM %2 d CROSS JOIN %1 h WHERE h.invno = d.invno AND ")
        .arg(QLatin1String(header), QLatin1String(detail));
}

// The expected name must be a column the statement returns, as its absence is the sign of failure.
// A statement that ran but found nothing still has the column and passes as an empty set.
Recordset read(clsServer& server, const QString& sql, const QVariantList& params,
               QStringView expected, const char* what) {
    Recordset rs = server.Get_sqlResult(sql, params);
    // A failed statement comes back as the blank record set; it must not read as no lines.
    if (!rs.hasField(expected))
        throw std::runtime_error(std::string("the ") + what + " could not be read");
    return rs;
}

double sumOf(clsServer& server, const QString& sql, const QVariantList& params, const char* what) {
    const Recordset rs = read(server, sql, params, u"total", what);
    // SUM over no rows gives one row holding null, which counts as 0; an item without history
    // therefore opens at 0.
    return rs.eof() || rs.isNull(u"total") ? 0 : rs.toDouble(u"total");
}

// The rows of one period set, read by column position once.
QList<Movement> movements(Recordset rs, std::optional<Kind> fixedKind) {
    const int kind = rs.fieldIndex(u"kind");
    const int invno = rs.fieldIndex(u"invno");
    const int date = rs.fieldIndex(u"movedate");
    const int qty = rs.fieldIndex(u"qty");
    const int name = rs.fieldIndex(u"refname");
    const int more = rs.fieldIndex(u"moreref");
    const int ordtype = rs.fieldIndex(u"ordtype");
    const int postDate = rs.fieldIndex(u"postdate");
    const int postTime = rs.fieldIndex(u"posttime");
    QList<Movement> out;
    out.reserve(rs.recordCount());
    // A column the statement lacks has a negative index and reads as empty text. The purchase
    // returns and sales invoices have no moreref, for example.
    auto textAt = [&rs](int index) {
        if (index < 0)
            return QString();
        const QVariant v = rs.value(index);
        return v.isNull() ? QString() : v.toString();
    };
    for (; !rs.eof(); rs.moveNext()) {
        const Recordset& r = rs;
        Movement m;
        m.kind = fixedKind ? *fixedKind : Kind(r.value(kind).toInt());
        m.number = textAt(invno);
        m.date = FieldValue::toDate(r.value(date));
        m.quantity = r.value(qty).toDouble();
        if (postDate >= 0 && postTime >= 0) {
            const QDate day = FieldValue::toDate(r.value(postDate));
            const QTime time = FieldValue::toTime(r.value(postTime));
            // Both parts are needed for a stamp. With only a date or only a time, posted stays
            // invalid and savedBefore() puts the movement ahead of the stamped ones of its day.
            if (day.isValid() && time.isValid())
                m.posted = QDateTime(day, time);
        }
        const QString refName = textAt(name);
        const QString moreRef = textAt(more);
        switch (m.kind) {
            case Kind::BeginningStock:
                break;
            case Kind::Purchase:
                m.reference = u' ' + refName;
                m.moreReference = QStringLiteral(" P.O # : ") + moreRef;
                break;
            case Kind::StockAdjustment:
                m.reference = u' ' + refName;
                if (!moreRef.isEmpty())
                    m.reference += u'(' + moreRef + u')';
                break;
            case Kind::SalesReturn:
                // Order type 2 marks a damage credit memo, the same test that the opening stock
                // makes in its CASE.
                m.damage = ordtype >= 0 && r.value(ordtype).toInt() == 2;
                m.reference = u' ' + refName;
                break;
            case Kind::PurchaseReturn:
            case Kind::SalesInvoice:
                m.reference = u' ' + refName;
                break;
        }
        out.append(std::move(m));
    }
    return out;
}

}  // namespace

QString kindText(Kind kind) {
    switch (kind) {
        case Kind::BeginningStock:
            return QStringLiteral("Beginning Stock");
        case Kind::Purchase:
            return QStringLiteral("Purchase");
        case Kind::SalesReturn:
            return QStringLiteral("Sales Return");
        case Kind::StockAdjustment:
            return QStringLiteral("Stock Adjustment");
        case Kind::PurchaseReturn:
            return QStringLiteral("Purchase Return");
        case Kind::SalesInvoice:
            return QStringLiteral("Sales Invoice");
    }
    // Reached only by a number cast to Kind that matches no enumerator.
    return {};
}

// The shown column and the effect are set apart because they can differ. A damage return of 4
// shows 4 as stock in but has effect 0, so the balance stays as it was.
Placement placement(const Movement& m) {
    Placement p;
    const double q = m.quantity;
    switch (m.kind) {
        case Kind::BeginningStock:
        case Kind::Purchase:
        case Kind::SalesReturn:
        case Kind::StockAdjustment:
            // The sign picks the column: an adjustment of -3 shows 3 as stock out, while its
            // effect remains -3.
            if (q > 0)
                p.stockIn = q;
            else
                p.stockOut = -q;
            p.effect = m.kind == Kind::SalesReturn && m.damage ? 0 : q;
            break;
        case Kind::PurchaseReturn:
            // The quantity of a debit memo is stored negative and is kept so: a return of 5 shows
            // -5 in the stock-in column and lowers the balance by 5.
            p.stockIn = q;
            p.effect = q;
            break;
        case Kind::SalesInvoice:
            p.stockOut = q;
            p.effect = -q;
            break;
    }
    return p;
}

// Beginning stock is summed with the adjustments. A beginning stock of 12 with adjustments of 5
// and -3 gives adjustPlus 17 and adjustMinus 3. Purchase returns keep their negative sign in
// poReturn, and a damage return counts in damaged instead of soReturn.
void Totals::add(const Movement& m) {
    const double q = m.quantity;
    switch (m.kind) {
        case Kind::BeginningStock:
        case Kind::StockAdjustment:
            if (q > 0)
                adjustPlus += q;
            else
                adjustMinus += -q;
            break;
        case Kind::Purchase:
            purchase += q;
            break;
        case Kind::SalesReturn:
            (m.damage ? damaged : soReturn) += q;
            break;
        case Kind::PurchaseReturn:
            poReturn += q;
            break;
        case Kind::SalesInvoice:
            sales += q;
            break;
    }
}

namespace {

// Saved earlier; a movement without the stamp before every stamped one.
bool savedBefore(const Movement& a, const Movement& b) {
    // Two movements without a stamp count as equal, since neither comes before the other. The
    // stable sort needs such a consistent order and then leaves them in the order of their sets.
    if (!b.posted.isValid())
        return false;
    return !a.posted.isValid() || a.posted < b.posted;
}

}  // namespace

// Each set must already be sorted by date, because only the entry at each set's cursor is looked
// at. The day list holds pointers into the sets, which stay unchanged during the merge.
Tracking merge(double opening, const PeriodSets& sets) {
    Tracking t;
    t.lines.reserve(sets.inflows.size() + sets.purchaseReturns.size() + sets.salesInvoices.size());
    double balance = opening;
    const QList<Movement>* lists[] = {&sets.inflows, &sets.purchaseReturns, &sets.salesInvoices};
    qsizetype next[] = {0, 0, 0};
    QList<const Movement*> day;
    for (;;) {
        // The next day is the smallest date at the three cursors; when no set has an entry left,
        // it stays empty and ends the loop.
        std::optional<QDate> earliest;
        for (int s = 0; s < 3; ++s) {
            if (next[s] < lists[s]->size()) {
                const QDate d = lists[s]->at(next[s]).date;
                if (!earliest || d < *earliest)
                    earliest = d;
            }
        }
        if (!earliest)
            break;
        day.clear();
        for (int s = 0; s < 3; ++s) {
            const QList<Movement>& list = *lists[s];
            // Takes the whole run of that date from each set, inflows first, so every pass moves
            // at least one cursor forward.
            while (next[s] < list.size() && list[next[s]].date == *earliest)
                day.append(&list[next[s]++]);
        }
        // Stable: the sets' order stands among movements saved at the same moment.
        std::stable_sort(day.begin(), day.end(),
                         [](const Movement* a, const Movement* b) { return savedBefore(*a, *b); });
        for (const Movement* m : std::as_const(day)) {
            const Placement p = placement(*m);
            // The balance is updated before the line is stored, so onHand is the stock after the
            // movement. With an opening of 10, a purchase of 5 and an invoice of 8 give 15 and
            // then 7.
            balance += p.effect;
            t.totals.add(*m);
            t.lines.append(Line{*m, p, balance});
        }
    }
    t.ending = balance;
    return t;
}

// Three sums make up the figure: inflows plus debit memos minus outflows. Inflows of 50, debit
// memos of -5 and outflows of 20 give 25. The date test is strictly before start, so a period read
// from that same date counts no movement twice.
double readOpeningStock(clsServer& server, const ItemCell& cell, QDate start) {
    QVariantList in;
    QString inflows = QStringLiteral(
                          "SELECT SUM(q) AS total FROM (SELECT b.begstock AS q FROM "
                          "itembeg b WHERE ") +
                      begFilter(cell, in) + QStringLiteral(" AND b.begdate < ?");
    in << start;
    // Each statement calls the filter once and the date is appended afterwards, which matches the
    // placeholders: the filter's values first, then the date. Moving the date test ahead of the
    // filter would bind the values wrongly.
    inflows += QStringLiteral(" UNION ALL SELECT d.qshp AS q") + joined("poinv", "poinvdetail") +
               detailFilter(cell, in) +
               QStringLiteral(
                   " AND h.datereceived < ? AND d.qshp <> 0 AND h.ordstatus <> 1 AND "
                   "h.type <> 'D/M'");
    in << start;
    // A Damage credit memo puts no goods back.
    inflows += QStringLiteral(
                   " UNION ALL SELECT CASE WHEN h.ordtype = 2 THEN 0 ELSE -d.qshp END "
                   "AS q") +
               joined("soinv", "soinvdetail") + detailFilter(cell, in) +
               QStringLiteral(" AND h.invdate < ? AND d.qshp <> 0 AND h.type = 'C/M'");
    in << start;
    // Adjustments are split by sign: the positive ones are added here, the negative ones are
    // turned positive in the outflows and subtracted there.
    inflows += QStringLiteral(" UNION ALL SELECT d.qshp AS q") + joined("itemaj", "itemajdetail") +
               detailFilter(cell, in) + QStringLiteral(" AND d.invdate < ? AND d.qshp > 0) t");
    in << start;

    QVariantList dm;
    // Debit memos are summed as stored, negative, and so are added in the result. The inflows
    // leave the type out, so these lines are not counted a second time.
    const QString debitMemos = QStringLiteral("SELECT SUM(d.qshp) AS total") +
                               joined("poinv", "poinvdetail") + detailFilter(cell, dm) +
                               QStringLiteral(
                                   " AND h.type = 'D/M' AND h.invdate < ? AND d.qshp "
                                   "<> 0 AND h.sono <> ''");
    dm << start;

    QVariantList outParams;
    QString outflows = QStringLiteral("SELECT SUM(q) AS total FROM (SELECT d.qshp AS q") +
                       joined("soinv", "soinvdetail") + detailFilter(cell, outParams) +
                       QStringLiteral(" AND h.invdate < ? AND d.qshp <> 0 AND h.type <> 'C/M'");
    outParams << start;
    outflows += QStringLiteral(" UNION ALL SELECT -d.qshp AS q") +
                joined("itemaj", "itemajdetail") + detailFilter(cell, outParams) +
                QStringLiteral(" AND d.invdate < ? AND d.qshp < 0) t");
    outParams << start;

    return sumOf(server, inflows, in, "inflows before the period") +
           sumOf(server, debitMemos, dm, "purchase returns before the period") -
           sumOf(server, outflows, outParams, "outflows before the period");
}

PeriodSets readPeriod(clsServer& server, const ItemCell& cell, QDate from, QDate to) {
    PeriodSets sets;

    // The column names of the whole UNION come from this first SELECT, and movements() looks them
    // up by name. The other halves must give their values in the same order, with placeholders
    // such as '' or 0 where a kind has none.
    QVariantList a;
    QString inflows =
        QStringLiteral(
            "SELECT 1 AS kind, '' AS invno, b.begdate AS movedate, b.begstock AS qty, "
            "'' AS refname, '' AS moreref, 0 AS ordtype, NULL AS postdate, NULL AS posttime, "
            "b.transnum AS lineorder FROM itembeg b WHERE ") +
        begFilter(cell, a) + QStringLiteral(" AND b.begdate BETWEEN ? AND ?");
    a << from << to;
    // Purchases are dated by the day the goods were received, as in the opening stock, while
    // purchase returns go by the invoice date.
    inflows += QStringLiteral(
                   " UNION ALL SELECT 2, h.invno, h.datereceived, d.qshp, "
                   "h.badressname, h.sono, 0, h.inputdate, h.inputtime, d.autonum") +
               joined("poinv", "poinvdetail") + detailFilter(cell, a) +
               QStringLiteral(
                   " AND h.datereceived BETWEEN ? AND ? AND d.qshp <> 0 AND "
                   "h.ordstatus <> 1 AND h.type <> 'D/M'");
    a << from << to;
    inflows += QStringLiteral(
                   " UNION ALL SELECT 3, h.invno, h.invdate, -d.qshp, h.badressname, "
                   "'', h.ordtype, h.inputdate, h.inputtime, d.autonum") +
               joined("soinv", "soinvdetail") + detailFilter(cell, a) +
               QStringLiteral(" AND h.invdate BETWEEN ? AND ? AND d.qshp <> 0 AND h.type = 'C/M'");
    a << from << to;
    // Both signs of adjustment come in one set, and placement() parts them later. The sort by
    // date, kind, number and line closes the whole UNION and gives merge() the date order it
    // relies on.
    inflows += QStringLiteral(
                   " UNION ALL SELECT 4, d.invno, d.invdate, d.qshp, h.memo, d.dupid, "
                   "0, h.inputdate, h.inputtime, d.autonum") +
               joined("itemaj", "itemajdetail") + detailFilter(cell, a) +
               QStringLiteral(
                   " AND d.invdate BETWEEN ? AND ? AND d.qshp <> 0 ORDER BY movedate, "
                   "kind, invno, lineorder");
    a << from << to;
    sets.inflows = movements(read(server, inflows, a, u"kind", "inflows of the period"), {});

    // The conditions repeat those of the debit memo sum in readOpeningStock(), including the one
    // on sono, so that a document counts alike before and within the period.
    QVariantList b;
    const QString returns =
        QStringLiteral(
            "SELECT h.invno AS invno, h.invdate AS movedate, d.qshp AS qty, "
            "h.badressname AS refname, h.inputdate AS postdate, h.inputtime AS posttime") +
        joined("poinv", "poinvdetail") + detailFilter(cell, b) +
        QStringLiteral(
            " AND h.invdate BETWEEN ? AND ? AND d.qshp <> 0 AND h.type = 'D/M' AND "
            "h.sono <> '' ORDER BY h.invdate, h.invno, d.autonum");
    b << from << to;
    sets.purchaseReturns =
        movements(read(server, returns, b, u"qty", "purchase returns"), Kind::PurchaseReturn);

    // Every type but the credit memo is an outflow. The quantity stays positive here and
    // placement() turns it into a negative effect.
    QVariantList c;
    const QString invoices =
        QStringLiteral(
            "SELECT h.invno AS invno, h.invdate AS movedate, d.qshp AS qty, "
            "h.badressname AS refname, h.inputdate AS postdate, h.inputtime AS posttime") +
        joined("soinv", "soinvdetail") + detailFilter(cell, c) +
        QStringLiteral(
            " AND h.invdate BETWEEN ? AND ? AND d.qshp <> 0 AND h.type <> 'C/M' ORDER "
            "BY h.invdate, h.invno, d.autonum");
    c << from << to;
    sets.salesInvoices =
        movements(read(server, invoices, c, u"qty", "sales invoices"), Kind::SalesInvoice);
    return sets;
}

}  // namespace stocktracking
