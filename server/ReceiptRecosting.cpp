// Re-costing the items of an edited receipt: per item, its inflows since the receipt's date
// replayed first in, first out against the stock on hand and the later outflows (CostReplay),
// every cost written in the one transaction.
#include <QHash>
#include <QMap>

#include "base/SqlText.h"
#include "server/CostReplay.h"
#include "server/Posting.h"

namespace {

const QString kCaption = QStringLiteral("P/O Invoice Register No.");

std::optional<Money> unitOf(Connection& db, const QString& select, const QVariantList& values) {
    const Recordset r = db.query(select, values);
    if (r.eof() || r.isNull(u"unit"))
        return std::nullopt;
    return Money::fromDouble(r.toDouble(u"unit"));
}

// The latest purchase line of the item before the start date (or on it).
std::optional<Money> priorUnit(Connection& db, const QString& item, const QDate& start,
                               bool onTheDate) {
    return unitOf(
        db,
        QStringLiteral("SELECT unit FROM poinvdetail WHERE invdate %1 ? AND itemno = %2 "
                       "ORDER BY invdate DESC, invno DESC")
                .arg(onTheDate ? QStringLiteral("<=") : QStringLiteral("<"), db.textParameter()) +
            sql::limit(1),
        {start, item});
}

// The outflow lines of the item in one table, as the replay read them: a condition and its
// values.
struct Scope {
    QString where;
    QVariantList values;
};

// The costs an item's outflows get: every line of the item in one document takes the cost of
// the last of them replayed.
class OutflowCosts {
public:
    void set(const QString& table, const QString& invno, const QString& autonum, Money cost) {
        const QString document = table + u'|' + invno;
        m_costs.insert(document, cost);
        m_lines.append({table, autonum, document});
        ++m_visited[table];
    }
    // A line whose document got no cost from the replay keeps its own.
    void keep(const QString& table, const QString& invno, const QString& autonum) {
        const QString document = table + u'|' + invno;
        if (m_costs.contains(document))
            m_lines.append({table, autonum, document});
        else
            m_pending.append({table, autonum, document});
        ++m_visited[table];
    }
    // A line the replay leaves as it is.
    void skip(const QString& table) { ++m_visited[table]; }
    void flushPending() {
        for (const Line& l : std::as_const(m_pending))
            if (m_costs.contains(l.document))
                m_lines.append(l);
        m_pending.clear();
    }
    // Per table: when every outflow line of the item gets a cost, the most frequent one is set
    // over the item's scope in one statement and the others by line key, up to kBatch keys a
    // statement; otherwise every cost by key. A server is asked a few times an item, not once
    // a line, and each key is sought in the table's index.
    void write(Connection& db, const QHash<QString, Scope>& scopes) const {
        constexpr int kBatch = 1000;
        QMap<QString, QMap<qint64, QStringList>> byTable;
        QHash<QString, qsizetype> written;
        for (const Line& l : m_lines) {
            byTable[l.table][m_costs.value(l.document).raw()].append(l.autonum);
            ++written[l.table];
        }
        for (auto t = byTable.cbegin(); t != byTable.cend(); ++t) {
            const QString& table = t.key();
            const QMap<qint64, QStringList>& byCost = t.value();
            std::optional<qint64> common;
            const auto scope = scopes.constFind(table);
            if (scope != scopes.cend() && written.value(table) == m_visited.value(table)) {
                qsizetype most = 0;
                for (auto c = byCost.cbegin(); c != byCost.cend(); ++c)
                    if (c.value().size() > most) {
                        most = c.value().size();
                        common = c.key();
                    }
            }
            // A line that has its cost already is not written again: on a server every row
            // written is a new row version in each of the table's indexes.
            if (common) {
                const QVariant cost = QVariant::fromValue(Money::fromRaw(*common));
                QVariantList values{cost};
                values << scope->values << cost;
                db.execute(QStringLiteral("UPDATE %1 SET cost = ? WHERE %2 AND (cost IS NULL OR "
                                          "cost <> ?)")
                               .arg(table, scope->where),
                           values);
            }
            for (auto c = byCost.cbegin(); c != byCost.cend(); ++c) {
                if (common && c.key() == *common)
                    continue;
                const QStringList& keys = c.value();
                for (qsizetype from = 0; from < keys.size(); from += kBatch) {
                    const QStringList batch = keys.mid(from, kBatch);
                    const QVariant cost = QVariant::fromValue(Money::fromRaw(c.key()));
                    QVariantList values{cost};
                    for (const QString& k : batch)
                        values.append(k);
                    values.append(cost);
                    QStringList marks(batch.size(), db.textParameter());
                    db.execute(QStringLiteral("UPDATE %1 SET cost = ? WHERE autonum IN (%2) AND "
                                              "(cost IS NULL OR cost <> ?)")
                                   .arg(table, marks.join(u',')),
                               values);
                }
            }
        }
    }

private:
    struct Line {
        QString table, autonum, document;
    };
    QHash<QString, Money> m_costs;
    QHash<QString, qsizetype> m_visited;
    QList<Line> m_lines, m_pending;
};

void recostItem(Connection& db, const QString& item, const QDate& start) {
    CostReplay replay;
    // The item is sought in each table's item index.
    const QString key = db.textParameter();
    // Receipts whose goods came, returned sales and positive adjustments, oldest first.
    const Recordset in = db.query(
        QStringLiteral(
            "SELECT poinv.invdate AS invdate, poinv.invno AS invno, poinvdetail.qshp AS qshp, "
            "poinvdetail.unit AS unit, 2 AS seq FROM poinv INNER JOIN poinvdetail ON "
            "poinv.invno = poinvdetail.invno WHERE poinv.invdate >= ? AND poinvdetail.qshp <> 0 "
            "AND poinv.ordstatus <> 1 AND poinv.type <> 'D/M' AND poinvdetail.itemno = %1 "
            "UNION ALL SELECT soinv.invdate, soinvdetail.invno, soinvdetail.qshp * -1, "
            "soinvdetail.unit, 3 FROM soinv INNER JOIN soinvdetail ON soinv.invno = "
            "soinvdetail.invno WHERE soinv.invdate >= ? AND soinvdetail.qshp <> 0 AND soinv.type "
            "= 'C/M' AND soinvdetail.itemno = %1 "
            "UNION ALL SELECT invdate, invno, qshp, unit, 4 FROM itemajdetail WHERE invdate >= ? "
            "AND qshp > 0 AND itemno = %1 ORDER BY 1, 5, 2")
            .arg(key),
        {start, item, start, item, start, item});
    for (Recordset r = in; !r.eof(); r.moveNext())
        replay.addInflow(r.toDouble(u"qshp"),
                         r.toInt(u"seq") == 2 ? std::optional<Money>(Money::fromDouble(
                                                    r.isNull(u"unit") ? 0.0 : r.toDouble(u"unit")))
                                              : std::nullopt);
    const Recordset stock = db.query(
        QStringLiteral("SELECT SUM(stock) AS sumstock FROM item WHERE uid = %1").arg(key), {item});
    const double onHand =
        stock.eof() || stock.isNull(u"sumstock") ? 0 : stock.toDouble(u"sumstock");
    if (const std::optional<Money> cost = replay.takeStock(onHand)) {
        for (const char* table : {"item", "itemcopy"})
            db.execute(QStringLiteral("UPDATE %1 SET avecost = ?, lastcost = ? WHERE uid = %2")
                           .arg(QString::fromLatin1(table), key),
                       {QVariant::fromValue(*cost), QVariant::fromValue(*cost), item});
    }

    // Returns to the vendor, sales and negative adjustments, newest first.
    const Recordset out = db.query(
        QStringLiteral(
            "SELECT poinv.invdate AS invdate, poinv.invno AS invno, poinvdetail.qshp AS qshp, "
            "poinv.sono AS pono, 2 AS seq, poinvdetail.autonum AS autonum FROM poinv INNER JOIN "
            "poinvdetail ON poinv.invno = "
            "poinvdetail.invno WHERE poinv.invdate >= ? AND poinvdetail.qshp <> 0 AND poinv.type "
            "= 'D/M' AND poinvdetail.itemno = %1 "
            "UNION ALL SELECT soinv.invdate, soinvdetail.invno, soinvdetail.qshp, '', 3, "
            "soinvdetail.autonum FROM "
            "soinv INNER JOIN soinvdetail ON soinv.invno = soinvdetail.invno WHERE soinv.invdate "
            ">= ? AND soinvdetail.qshp <> 0 AND soinv.type <> 'C/M' AND soinvdetail.itemno = %1 "
            "UNION ALL SELECT invdate, invno, qshp * -1, '', 4, autonum FROM itemajdetail WHERE "
            "invdate "
            ">= ? AND qshp < 0 AND itemno = %1 ORDER BY 1 DESC, 5, 2 DESC")
            .arg(key),
        {start, item, start, item, start, item});
    const auto before = [&] { return priorUnit(db, item, start, false); };
    const auto onTheDate = [&] { return priorUnit(db, item, start, true); };
    OutflowCosts costs;
    for (Recordset r = out; !r.eof(); r.moveNext()) {
        const QString invno = r.text(u"invno");
        const QString autonum = r.text(u"autonum");
        const double quantity = r.toDouble(u"qshp");
        switch (r.toInt(u"seq")) {
            case 2: {
                // A return is costed at its source receipt's unit, else the latest before.
                const QString source = r.isNull(u"pono") ? QString() : r.text(u"pono");
                const std::optional<Money> unit =
                    source.isEmpty()
                        ? before()
                        : unitOf(db,
                                 QStringLiteral("SELECT unit FROM poinvdetail WHERE invno = %1 "
                                                "AND itemno = %1 ORDER BY autonum")
                                         .arg(key) +
                                     sql::limit(1),
                                 {source, item});
                if (unit)
                    costs.set(QStringLiteral("poinvdetail"), invno, autonum, *unit);
                else
                    costs.skip(QStringLiteral("poinvdetail"));
                replay.takeReturned(-quantity);
                break;
            }
            case 3:
                if (const std::optional<Money> cost =
                        replay.costOutflow(quantity, before, onTheDate))
                    costs.set(QStringLiteral("soinvdetail"), invno, autonum, *cost);
                else
                    costs.keep(QStringLiteral("soinvdetail"), invno, autonum);
                break;
            default:
                if (const std::optional<Money> cost = replay.costOutflow(quantity, before))
                    costs.set(QStringLiteral("itemajdetail"), invno, autonum, *cost);
                else
                    costs.keep(QStringLiteral("itemajdetail"), invno, autonum);
                break;
        }
    }
    costs.flushPending();
    // The parts of the outflow query, one a table.
    const QHash<QString, Scope> scopes{
        {QStringLiteral("poinvdetail"),
         {QStringLiteral("itemno = %1 AND qshp <> 0 AND invno IN (SELECT invno FROM poinv WHERE "
                         "invdate >= ? AND type = 'D/M')")
              .arg(key),
          {item, start}}},
        {QStringLiteral("soinvdetail"),
         {QStringLiteral("itemno = %1 AND qshp <> 0 AND invno IN (SELECT invno FROM soinv WHERE "
                         "invdate >= ? AND type <> 'C/M')")
              .arg(key),
          {item, start}}},
        {QStringLiteral("itemajdetail"),
         {QStringLiteral("itemno = %1 AND invdate >= ? AND qshp < 0").arg(key), {item, start}}}};
    costs.write(db, scopes);
}

}  // namespace

QString clsServer::Update_RecostItemsFromReceipt(const QString& argUnique) {
    return Posting::transact(*this, kCaption, [&](Connection& db) {
        const Recordset pairs = db.query(
            QStringLiteral("SELECT DISTINCT itemno, invdate FROM poinvdetail WHERE invno = %1 "
                           "ORDER BY itemno, invdate")
                .arg(db.textParameter()),
            {argUnique});
        for (Recordset p = pairs; !p.eof(); p.moveNext())
            if (!p.isNull(u"invdate"))
                recostItem(db, p.text(u"itemno"), p.date(u"invdate"));
    });
}
