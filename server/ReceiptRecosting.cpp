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
    return unitOf(db,
                  QStringLiteral("SELECT unit FROM poinvdetail WHERE invdate %1 ? AND itemno = ? "
                                 "ORDER BY invdate DESC, invno DESC")
                          .arg(onTheDate ? QStringLiteral("<=") : QStringLiteral("<")) +
                      sql::limit(1),
                  {start, item});
}

// The costs an item's outflows get: every line of the item in one document takes the cost of
// the last of them replayed. Written by line key, which every database finds at once.
class OutflowCosts {
public:
    void set(const QString& table, const QString& invno, const QString& autonum, Money cost) {
        const QString document = table + u'|' + invno;
        m_costs.insert(document, cost);
        m_lines.append({table, autonum, document});
    }
    // One statement per table, cost and up to kBatch lines: a server is asked a few times,
    // not once a line.
    void write(Connection& db) const {
        constexpr int kBatch = 200;
        QMap<QPair<QString, qint64>, QStringList> byCost;
        for (const Line& l : m_lines)
            byCost[{l.table, m_costs.value(l.document).raw()}].append(l.autonum);
        for (auto it = byCost.cbegin(); it != byCost.cend(); ++it) {
            const QStringList& keys = it.value();
            for (qsizetype from = 0; from < keys.size(); from += kBatch) {
                const QStringList batch = keys.mid(from, kBatch);
                QVariantList values{QVariant::fromValue(Money::fromRaw(it.key().second))};
                for (const QString& k : batch)
                    values.append(k);
                QStringList marks(batch.size(), QStringLiteral("?"));
                db.execute(QStringLiteral("UPDATE %1 SET cost = ? WHERE autonum IN (%2)")
                               .arg(it.key().first, marks.join(u',')),
                           values);
            }
        }
    }
    // A line whose document got no cost from the replay keeps its own.
    void keep(const QString& table, const QString& invno, const QString& autonum) {
        const QString document = table + u'|' + invno;
        if (m_costs.contains(document))
            m_lines.append({table, autonum, document});
        else
            m_pending.append({table, autonum, document});
    }
    void flushPending() {
        for (const Line& l : std::as_const(m_pending))
            if (m_costs.contains(l.document))
                m_lines.append(l);
        m_pending.clear();
    }

private:
    struct Line {
        QString table, autonum, document;
    };
    QHash<QString, Money> m_costs;
    QList<Line> m_lines, m_pending;
};

void recostItem(Connection& db, const QString& item, const QDate& start) {
    CostReplay replay;
    // Receipts whose goods came, returned sales and positive adjustments, oldest first.
    const Recordset in = db.query(
        QStringLiteral(
            "SELECT poinv.invdate AS invdate, poinv.invno AS invno, poinvdetail.qshp AS qshp, "
            "poinvdetail.unit AS unit, 2 AS seq FROM poinv INNER JOIN poinvdetail ON "
            "poinv.invno = poinvdetail.invno WHERE poinv.invdate >= ? AND poinvdetail.qshp <> 0 "
            "AND poinv.ordstatus <> 1 AND poinv.type <> 'D/M' AND poinvdetail.itemno = ? "
            "UNION ALL SELECT soinv.invdate, soinvdetail.invno, soinvdetail.qshp * -1, "
            "soinvdetail.unit, 3 FROM soinv INNER JOIN soinvdetail ON soinv.invno = "
            "soinvdetail.invno WHERE soinv.invdate >= ? AND soinvdetail.qshp <> 0 AND soinv.type "
            "= 'C/M' AND soinvdetail.itemno = ? "
            "UNION ALL SELECT invdate, invno, qshp, unit, 4 FROM itemajdetail WHERE invdate >= ? "
            "AND qshp > 0 AND itemno = ? ORDER BY 1, 5, 2"),
        {start, item, start, item, start, item});
    for (Recordset r = in; !r.eof(); r.moveNext())
        replay.addInflow(r.toDouble(u"qshp"),
                         r.toInt(u"seq") == 2 ? std::optional<Money>(Money::fromDouble(
                                                    r.isNull(u"unit") ? 0.0 : r.toDouble(u"unit")))
                                              : std::nullopt);
    const Recordset stock =
        db.query(QStringLiteral("SELECT SUM(stock) AS sumstock FROM item WHERE uid = ?"), {item});
    const double onHand =
        stock.eof() || stock.isNull(u"sumstock") ? 0 : stock.toDouble(u"sumstock");
    if (const std::optional<Money> cost = replay.takeStock(onHand)) {
        for (const char* table : {"item", "itemcopy"})
            db.execute(QStringLiteral("UPDATE %1 SET avecost = ?, lastcost = ? WHERE uid = ?")
                           .arg(QString::fromLatin1(table)),
                       {QVariant::fromValue(*cost), QVariant::fromValue(*cost), item});
    }

    // Returns to the vendor, sales and negative adjustments, newest first.
    const Recordset out = db.query(
        QStringLiteral(
            "SELECT poinv.invdate AS invdate, poinv.invno AS invno, poinvdetail.qshp AS qshp, "
            "poinv.sono AS pono, 2 AS seq, poinvdetail.autonum AS autonum FROM poinv INNER JOIN "
            "poinvdetail ON poinv.invno = "
            "poinvdetail.invno WHERE poinv.invdate >= ? AND poinvdetail.qshp <> 0 AND poinv.type "
            "= 'D/M' AND poinvdetail.itemno = ? "
            "UNION ALL SELECT soinv.invdate, soinvdetail.invno, soinvdetail.qshp, '', 3, "
            "soinvdetail.autonum FROM "
            "soinv INNER JOIN soinvdetail ON soinv.invno = soinvdetail.invno WHERE soinv.invdate "
            ">= ? AND soinvdetail.qshp <> 0 AND soinv.type <> 'C/M' AND soinvdetail.itemno = ? "
            "UNION ALL SELECT invdate, invno, qshp * -1, '', 4, autonum FROM itemajdetail WHERE "
            "invdate "
            ">= ? AND qshp < 0 AND itemno = ? ORDER BY 1 DESC, 5, 2 DESC"),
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
                                 QStringLiteral("SELECT unit FROM poinvdetail WHERE invno = ? "
                                                "AND itemno = ? ORDER BY autonum") +
                                     sql::limit(1),
                                 {source, item});
                if (unit)
                    costs.set(QStringLiteral("poinvdetail"), invno, autonum, *unit);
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
    costs.write(db);
}

}  // namespace

QString clsServer::Update_RecostItemsFromReceipt(const QString& argUnique) {
    return Posting::transact(*this, kCaption, [&](Connection& db) {
        const Recordset pairs = db.query(
            QStringLiteral("SELECT DISTINCT itemno, invdate FROM poinvdetail WHERE invno = ? "
                           "ORDER BY itemno, invdate"),
            {argUnique});
        for (Recordset p = pairs; !p.eof(); p.moveNext())
            if (!p.isNull(u"invdate"))
                recostItem(db, p.text(u"itemno"), p.date(u"invdate"));
    });
}
