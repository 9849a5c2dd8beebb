// Measures the re-costing of an edited receipt's items against the same statements run through
// the SQLite C API in the same run: a receipt of 20 items, each with 5,000 later sales, every
// sale's cost written; then the same re-costing again with nothing changed since, which writes
// no line.
// The C API keeps the library's rule that every line of one document takes the document's
// last cost, so it reads each line's document and looks it up as the library does.
// Run by hand: build/bench/corerecostbench [--memory] [rounds]
// The library and the C API take turns round by round on one database, each on items of its
// own, at least twelve rounds each (a checkpoint of the database falls on both sides alike), and
// the costs both sides wrote are checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <QDate>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

constexpr int kItems = 20;
constexpr int kSales = 5000;
constexpr double kReceiptUnit = 2;

using namespace bench;

// Each side's receipt and items: the library re-costs "LIB1" with items "L0" and on, the raw
// side "RAW1" with "R0" and on.
std::string receiptOf(Side side) {
    return side == Side::Library ? "LIB1" : "RAW1";
}
std::string itemOf(Side side, int i) {
    return (side == Side::Library ? "L" : "R") + std::to_string(i);
}

const char* const kStart = "2026-03-02";

void fill(RawSqlite& raw) {
    raw.exec("BEGIN");
    sqlite3_stmt* item = raw.prepare(
        "INSERT INTO item (uid, itemrow, itemcol, stock, avecost, lastcost) VALUES (?, '', '', "
        "100, 1, 1)");
    sqlite3_stmt* copy = raw.prepare(
        "INSERT INTO itemcopy (uid, itemrow, itemcol, avecost, lastcost) VALUES (?, '', '', 1, 1)");
    sqlite3_stmt* receipt = raw.prepare(
        "INSERT INTO poinv (invno, type, invdate, ordstatus, sono) VALUES (?, 'INV', ?, 0, '')");
    sqlite3_stmt* receiptLine = raw.prepare(
        "INSERT INTO poinvdetail (autonum, invno, itemno, rowtext, coltext, qshp, unit, invdate, "
        "cost) VALUES (?, ?, ?, '', '', 100000, ?, ?, 0)");
    sqlite3_stmt* sale = raw.prepare(
        "INSERT INTO soinvdetail (autonum, invno, itemno, rowtext, coltext, qshp, unit, cost) "
        "VALUES (?, ?, ?, '', '', 1, 9, 0)");
    for (Side side : {Side::Library, Side::Raw}) {
        bindAll(receipt, receiptOf(side), kStart);
        raw.step(receipt);
        for (int i = 0; i < kItems; ++i) {
            const std::string uid = itemOf(side, i);
            bindAll(item, uid);
            raw.step(item);
            bindAll(copy, uid);
            raw.step(copy);
            bindAll(receiptLine, receiptOf(side) + uid, receiptOf(side), uid, kReceiptUnit, kStart);
            raw.step(receiptLine);
            for (int s = 0; s < kSales; ++s) {
                bindAll(sale, uid + '-' + std::to_string(s), "S" + std::to_string(s), uid);
                raw.step(sale);
            }
        }
    }
    // The sales invoices both sides' lines belong to, after the receipt.
    sqlite3_stmt* invoice =
        raw.prepare("INSERT INTO soinv (invno, type, invdate) VALUES (?, 'INV', ?)");
    const QDate start = QDate::fromString(QString::fromLatin1(kStart), Qt::ISODate);
    for (int s = 0; s < kSales; ++s) {
        bindAll(invoice, "S" + std::to_string(s),
                start.addDays(1 + s % 300).toString(Qt::ISODate).toStdString());
        raw.step(invoice);
    }
    raw.exec("COMMIT");
}

// The raw side's re-costing: the statements the library runs for this receipt, its replay of
// the layers done in plain C++.
class RawRecost {
public:
    explicit RawRecost(RawSqlite& raw)
        : raw_(raw),
          pairs_(raw.prepare(
              "SELECT DISTINCT itemno, invdate FROM poinvdetail WHERE invno = ? ORDER BY itemno, "
              "invdate")),
          in_(raw.prepare(
              "SELECT poinv.invdate AS invdate, poinv.invno AS invno, poinvdetail.qshp AS qshp, "
              "poinvdetail.unit AS unit, 2 AS seq FROM poinv INNER JOIN poinvdetail ON "
              "poinv.invno = poinvdetail.invno WHERE poinv.invdate >= ? AND poinvdetail.qshp <> 0 "
              "AND poinv.ordstatus <> 1 AND poinv.type <> 'D/M' AND poinvdetail.itemno = ? "
              "UNION ALL SELECT soinv.invdate, soinvdetail.invno, soinvdetail.qshp * -1, "
              "soinvdetail.unit, 3 FROM soinv INNER JOIN soinvdetail ON soinv.invno = "
              "soinvdetail.invno WHERE soinv.invdate >= ? AND soinvdetail.qshp <> 0 AND "
              "soinv.type = 'C/M' AND soinvdetail.itemno = ? "
              "UNION ALL SELECT invdate, invno, qshp, unit, 4 FROM itemajdetail WHERE invdate >= "
              "? AND qshp > 0 AND itemno = ? ORDER BY 1, 5, 2")),
          stock_(raw.prepare("SELECT SUM(stock) AS sumstock FROM item WHERE uid = ?")),
          item_(raw.prepare("UPDATE item SET avecost = ?, lastcost = ? WHERE uid = ?")),
          copy_(raw.prepare("UPDATE itemcopy SET avecost = ?, lastcost = ? WHERE uid = ?")),
          out_(raw.prepare(
              "SELECT poinv.invdate AS invdate, poinv.invno AS invno, poinvdetail.qshp AS qshp, "
              "poinv.sono AS pono, 2 AS seq, poinvdetail.autonum AS autonum FROM poinv INNER "
              "JOIN poinvdetail ON poinv.invno = poinvdetail.invno WHERE poinv.invdate >= ? AND "
              "poinvdetail.qshp <> 0 AND poinv.type = 'D/M' AND poinvdetail.itemno = ? "
              "UNION ALL SELECT soinv.invdate, soinvdetail.invno, soinvdetail.qshp, '', 3, "
              "soinvdetail.autonum FROM soinv INNER JOIN soinvdetail ON soinv.invno = "
              "soinvdetail.invno WHERE soinv.invdate >= ? AND soinvdetail.qshp <> 0 AND "
              "soinv.type <> 'C/M' AND soinvdetail.itemno = ? "
              "UNION ALL SELECT invdate, invno, qshp * -1, '', 4, autonum FROM itemajdetail WHERE "
              "invdate >= ? AND qshp < 0 AND itemno = ? ORDER BY 1 DESC, 5, 2 DESC")),
          common_(raw.prepare(
              "UPDATE soinvdetail SET cost = ? WHERE itemno = ? AND qshp <> 0 AND invno IN "
              "(SELECT invno FROM soinv WHERE invdate >= ? AND type <> 'C/M') AND (cost IS NULL "
              "OR cost <> ?)")) {}

    void run(const std::string& receipt) {
        raw_.exec("BEGIN IMMEDIATE");
        bindAll(pairs_, receipt);
        std::vector<std::pair<std::string, std::string>> pairs;
        while (sqlite3_step(pairs_) == SQLITE_ROW)
            pairs.emplace_back(columnText(pairs_, 0), columnText(pairs_, 1));
        sqlite3_reset(pairs_);
        for (const auto& [item, start] : pairs)
            recost(item, start);
        raw_.exec("COMMIT");
    }

private:
    struct Layer {
        double quantity;
        double unit;
    };

    void recost(const std::string& item, const std::string& start) {
        std::vector<Layer> layers;
        bindAll(in_, start, item, start, item, start, item);
        double last = 0;
        while (sqlite3_step(in_) == SQLITE_ROW) {
            if (sqlite3_column_int(in_, 4) == 2)
                last = sqlite3_column_double(in_, 3);
            layers.push_back({sqlite3_column_double(in_, 2), last});
        }
        sqlite3_reset(in_);

        bindAll(stock_, item);
        raw_.row(stock_);
        double onHand = sqlite3_column_double(stock_, 0);
        sqlite3_reset(stock_);
        // The stock on hand takes the newest layers; the item's cost is their average.
        double quantity = 0, value = 0;
        while (onHand > 0 && !layers.empty()) {
            Layer& top = layers.back();
            const double taken = std::min(onHand, top.quantity);
            quantity += taken;
            value += taken * top.unit;
            top.quantity -= taken;
            onHand -= taken;
            if (top.quantity <= 0)
                layers.pop_back();
        }
        const double cost = quantity > 0 ? value / quantity : last;
        for (sqlite3_stmt* s : {item_, copy_}) {
            bindAll(s, cost, cost, item);
            raw_.run(s);
        }

        // Outflows newest first, each costed at the newest layer left; every line of one
        // document takes the cost of the last of its lines replayed, as in the library.
        std::unordered_map<std::string, std::size_t> documents;
        std::vector<double> documentCost;
        std::vector<std::pair<std::size_t, std::string>> lines;
        bindAll(out_, start, item, start, item, start, item);
        while (sqlite3_step(out_) == SQLITE_ROW) {
            double wanted = sqlite3_column_double(out_, 2);
            double unit = 0;
            while (wanted > 0 && !layers.empty()) {
                Layer& top = layers.back();
                const double taken = std::min(wanted, top.quantity);
                unit = top.unit;
                top.quantity -= taken;
                wanted -= taken;
                if (top.quantity <= 0)
                    layers.pop_back();
            }
            const auto [document, added] =
                documents.try_emplace(columnText(out_, 1), documentCost.size());
            if (added)
                documentCost.push_back(unit);
            else
                documentCost[document->second] = unit;
            lines.emplace_back(document->second, columnText(out_, 5));
        }
        sqlite3_reset(out_);
        std::map<double, std::vector<const std::string*>> byCost;
        for (const auto& [document, autonum] : lines)
            byCost[documentCost[document]].push_back(&autonum);
        // Every line got a cost: the most frequent one is set over the item's scope at once.
        auto most = byCost.cbegin();
        for (auto c = byCost.cbegin(); c != byCost.cend(); ++c)
            if (c->second.size() > most->second.size())
                most = c;
        if (most != byCost.cend()) {
            bindAll(common_, most->first, item, start, most->first);
            raw_.run(common_);
        }
    }

    RawSqlite& raw_;
    sqlite3_stmt* pairs_;
    sqlite3_stmt* in_;
    sqlite3_stmt* stock_;
    sqlite3_stmt* item_;
    sqlite3_stmt* copy_;
    sqlite3_stmt* out_;
    sqlite3_stmt* common_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int rounds = std::max(kBlocks, options.count(1, kBlocks));
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    fill(raw);
    RawRecost rawRecost(raw);

    clsServer server;
    server.setIdentity(QStringLiteral("PC1"), QStringLiteral("ANN"));
    connectServer(server, company.path());

    const auto itemsOf = [](Side side) {
        return std::string("itemno LIKE '") + (side == Side::Library ? "L" : "R") + "%'";
    };
    const auto costsLeft = [&](Side side) {
        return raw.count("SELECT COUNT(*) FROM soinvdetail WHERE " + itemsOf(side) +
                         " AND cost <> 2");
    };
    Report report;
    std::string refused;
    // Each round starts from sales without cost; the first re-costing writes every one, the
    // second finds nothing to write.
    Turns first, again;
    const auto round = [&](Side side) -> bool {
        raw.exec("UPDATE soinvdetail SET cost = 0 WHERE " + itemsOf(side));
        const QString receipt = QString::fromStdString(receiptOf(side));
        const auto pass = [&] {
            if (side == Side::Raw) {
                rawRecost.run(receiptOf(side));
                return;
            }
            const QString answer = server.Update_RecostItemsFromReceipt(receipt);
            if (!answer.isEmpty() && refused.empty())
                refused = answer.toStdString();
        };
        (side == Side::Library ? first.library : first.raw) += timed(pass);
        const bool written = costsLeft(side) == 0;
        (side == Side::Library ? again.library : again.raw) += timed(pass);
        return written && costsLeft(side) == 0 && refused.empty();
    };
    bool done = true;
    for (int r = 0; r < rounds && done; ++r)
        for (Side side : {Side::Library, Side::Raw})
            done = done && round(side);
    if (!refused.empty())
        std::fprintf(stderr, "re-costing: %s\n", refused.c_str());
    report.check("every round re-costed every sale of both sides", done);
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        report.equal(
            who + ": sales at the receipt's cost",
            raw.count("SELECT COUNT(*) FROM soinvdetail WHERE " + itemsOf(side) + " AND cost = 2"),
            (long long)kItems * kSales);
        report.equal(who + ": items at the receipt's cost",
                     raw.count("SELECT COUNT(*) FROM item WHERE uid LIKE '" +
                               itemOf(side, 0).substr(0, 1) + "%' AND avecost = 2"),
                     kItems);
    }
    report.perOne(format("re-costing %d items of %d sales each:", kItems, kSales), rounds, first,
                  "%8.1f ms", 1e3);
    report.within(1.25);
    report.perOne(format("the same again, nothing to write:      "), rounds, again, "%8.1f ms",
                  1e3);
    report.within(1.25);
    return report.finish();
}
