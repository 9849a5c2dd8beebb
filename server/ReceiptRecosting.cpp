// Re-costing the items of an edited receipt: per item, its inflows since the receipt's date
// replayed first in, first out against the stock on hand and the later outflows (CostReplay),
// every cost written in the one transaction.
#include <QHash>
#include <map>
#include <optional>
#include <vector>

#include "base/SqlText.h"
#include "server/CostReplay.h"
#include "server/Posting.h"
#include "server/PostingRights.h"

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

// The tables the outflows come from, in the order their costs are written.
enum Table { kAdjustments, kReturns, kSales, kTableCount };
const QString& tableName(int table) {
    static const QString names[kTableCount] = {QStringLiteral("itemajdetail"),
                                               QStringLiteral("poinvdetail"),
                                               QStringLiteral("soinvdetail")};
    return names[table];
}

// The costs an item's outflows get: every line of the item in one document takes the cost of
// the last of them replayed. Documents are numbered as they come, per table, so that a line
// names its document by number and a row costs one look-up of its document number.
class OutflowCosts {
public:
    explicit OutflowCosts(qsizetype lines) {
        m_lines.reserve(lines);
        m_costs.reserve(std::size_t(lines));
        // Sales are by far the most of an item's outflows, and most are documents of their own.
        m_documents[kSales].reserve(lines);
    }
    void set(Table table, const QString& invno, QString autonum, Money cost) {
        const int document = documentOf(table, invno);
        m_costs[std::size_t(document)] = cost;
        m_lines.append({table, document, std::move(autonum)});
        ++m_visited[table];
    }
    // A line whose document got no cost from the replay keeps its own.
    void keep(Table table, const QString& invno, QString autonum) {
        const int document = documentOf(table, invno);
        (m_costs[std::size_t(document)] ? m_lines : m_pending)
            .append({table, document, std::move(autonum)});
        ++m_visited[table];
    }
    // A line the replay leaves as it is.
    void skip(Table table) { ++m_visited[table]; }
    void flushPending() {
        for (Line& l : m_pending)
            if (m_costs[std::size_t(l.document)])
                m_lines.append(std::move(l));
        m_pending.clear();
    }
    // Per table: when every outflow line of the item gets a cost, the most frequent one is set
    // over the item's scope in one statement and the others by line key, up to kBatch keys a
    // statement; otherwise every cost by key. A server is asked a few times an item, not once
    // a line, and each key is sought in the table's index.
    void write(Connection& db, const Scope (&scopes)[kTableCount]) const {
        constexpr int kBatch = 1000;
        for (int table = 0; table < kTableCount; ++table) {
            // How many lines take each cost: the most frequent cost's lines need no key.
            std::map<qint64, qsizetype> counts;
            qsizetype written = 0;
            for (const Line& l : m_lines)
                if (l.table == table) {
                    ++counts[m_costs[std::size_t(l.document)]->raw()];
                    ++written;
                }
            if (written == 0)
                continue;
            std::optional<qint64> common;
            if (written == m_visited[table]) {
                qsizetype most = 0;
                for (const auto& [cost, count] : counts)
                    if (count > most) {
                        most = count;
                        common = cost;
                    }
            }
            const QString& name = tableName(table);
            // A line that has its cost already is not written again: on a server every row
            // written is a new row version in each of the table's indexes.
            if (common) {
                const QVariant cost = QVariant::fromValue(Money::fromRaw(*common));
                QVariantList values{cost};
                values << scopes[table].values << cost;
                db.execute(QStringLiteral("UPDATE %1 SET cost = ? WHERE %2 AND (cost IS NULL OR "
                                          "cost <> ?)")
                               .arg(name, scopes[table].where),
                           values);
                if (counts.size() == 1)
                    continue;
            }
            std::map<qint64, QStringList> byCost;
            for (const Line& l : m_lines) {
                if (l.table != table)
                    continue;
                const qint64 cost = m_costs[std::size_t(l.document)]->raw();
                if (!common || cost != *common)
                    byCost[cost].append(l.autonum);
            }
            for (const auto& [raw, keys] : byCost) {
                for (qsizetype from = 0; from < keys.size(); from += kBatch) {
                    const QStringList batch = keys.mid(from, kBatch);
                    const QVariant cost = QVariant::fromValue(Money::fromRaw(raw));
                    QVariantList values{cost};
                    for (const QString& k : batch)
                        values.append(k);
                    values.append(cost);
                    QStringList marks(batch.size(), db.textParameter());
                    db.execute(QStringLiteral("UPDATE %1 SET cost = ? WHERE autonum IN (%2) AND "
                                              "(cost IS NULL OR cost <> ?)")
                                   .arg(name, marks.join(u',')),
                               values);
                }
            }
        }
    }

private:
    struct Line {
        int table;
        int document;
        QString autonum;
    };
    int documentOf(Table table, const QString& invno) {
        QHash<QString, int>& documents = m_documents[table];
        auto found = documents.constFind(invno);
        if (found != documents.cend())
            return *found;
        const int document = int(m_costs.size());
        documents.insert(invno, document);
        m_costs.emplace_back();
        return document;
    }
    QHash<QString, int> m_documents[kTableCount];
    std::vector<std::optional<Money>> m_costs;  // by document number
    qsizetype m_visited[kTableCount] = {};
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
    // Made once: a lambda handed to the replay line by line would become a new function
    // object, allocated, for each line.
    const CostReplay::UnitSearch before = [&] { return priorUnit(db, item, start, false); };
    const CostReplay::UnitSearch onTheDate = [&] { return priorUnit(db, item, start, true); };
    OutflowCosts costs(out.recordCount());
    for (Recordset r = out; !r.eof(); r.moveNext()) {
        const QString invno = r.text(u"invno");
        QString autonum = r.text(u"autonum");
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
                    costs.set(kReturns, invno, std::move(autonum), *unit);
                else
                    costs.skip(kReturns);
                replay.takeReturned(-quantity);
                break;
            }
            case 3:
                if (const std::optional<Money> cost =
                        replay.costOutflow(quantity, before, onTheDate))
                    costs.set(kSales, invno, std::move(autonum), *cost);
                else
                    costs.keep(kSales, invno, std::move(autonum));
                break;
            default:
                if (const std::optional<Money> cost = replay.costOutflow(quantity, before))
                    costs.set(kAdjustments, invno, std::move(autonum), *cost);
                else
                    costs.keep(kAdjustments, invno, std::move(autonum));
                break;
        }
    }
    costs.flushPending();
    // The parts of the outflow query, one a table.
    const Scope scopes[kTableCount] = {
        {QStringLiteral("itemno = %1 AND invdate >= ? AND qshp < 0").arg(key), {item, start}},
        {QStringLiteral("itemno = %1 AND qshp <> 0 AND invno IN (SELECT invno FROM poinv WHERE "
                        "invdate >= ? AND type = 'D/M')")
             .arg(key),
         {item, start}},
        {QStringLiteral("itemno = %1 AND qshp <> 0 AND invno IN (SELECT invno FROM soinv WHERE "
                        "invdate >= ? AND type <> 'C/M')")
             .arg(key),
         {item, start}}};
    costs.write(db, scopes);
}

}  // namespace

QString clsServer::Update_RecostItemsFromReceipt(const QString& argUnique) {
    const PostingRights::Operation operation(*this, __func__);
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
