// Measures the stock adjustment posting against the same statements run through the SQLite C
// API in the same run: registers of 10 lines, each numbered "Auto No.", changing the stock of
// 10 item cells, with the table-wide stock lock given back in the transaction.
// Run by hand: build/bench/inventorybench [--memory] [registers]
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

// kItems has to stay a multiple of kLines. main then builds kItems / kLines = 10 line sets that
// cover each library item once, and the raw side's modulo arithmetic lands on the same positions
// for the same register index.
constexpr int kLines = 10;
constexpr int kItems = 100;

using namespace bench;

// The library adjusts the items "ITEM<i>", the raw side "RAWI<i>", so each side's cells are its
// own.
QString itemNo(Side side, int i) {
    // Padded to four digits, so item 7 is ITEM0007 or RAWI0007. Both prefixes are four letters
    // long, which the stock check in main relies on when it cuts the prefix out with left(4).
    return (side == Side::Library ? QStringLiteral("ITEM") : QStringLiteral("RAWI")) +
           QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}

// One header serves all registers of the library side. invno gets no value here because the number
// goes to Update_Adjustment as an argument of its own. The other values match headValues on the
// raw side, so both write the same header.
Recordset headerRecord() {
    Recordset rs = Recordset::inMemory({{QStringLiteral("invno"), FieldType::Text, 10},
                                        {QStringLiteral("invdate"), FieldType::Date, 0},
                                        {QStringLiteral("memo"), FieldType::Text, 30},
                                        {QStringLiteral("inputdate"), FieldType::Date, 0},
                                        {QStringLiteral("inputtime"), FieldType::Time, 0},
                                        {QStringLiteral("userid"), FieldType::Text, 10}});
    rs.addNew();
    rs.setValue(u"invdate", QDate(2026, 3, 4));
    rs.setValue(u"memo", QStringLiteral("Cycle count"));
    rs.setValue(u"inputdate", QDate(2026, 3, 4));
    rs.setValue(u"inputtime", QTime(9, 0, 0));
    rs.setValue(u"userid", QStringLiteral("ANN"));
    rs.update();
    return rs;
}

// Builds the lines for kLines consecutive items from first, wrapping at kItems. The record has no
// unit, extended or um field; the raw side reads the cost and um from the item's cell instead.
Recordset lineRecord(int first) {
    const auto t = [](const char* n, int size) {
        return FieldDef{QString::fromLatin1(n), FieldType::Text, size};
    };
    const auto d = [](const char* n) {
        return FieldDef{QString::fromLatin1(n), FieldType::Double, 0};
    };
    Recordset rs = Recordset::inMemory({t("invno", 10), t("itemno", 25), t("description", 45),
                                        t("rowtext", 10), t("coltext", 10), d("qord"), d("qshp"),
                                        d("qbord"), d("orgqty"), t("autonum", 15), t("itype", 10)});
    for (int i = 0; i < kLines; ++i) {
        rs.addNew();
        rs.setValue(u"itemno", itemNo(Side::Library, (first + i) % kItems));
        rs.setValue(u"description", QStringLiteral("Counted item"));
        rs.setValue(u"rowtext", QStringLiteral(""));
        rs.setValue(u"coltext", QStringLiteral(""));
        rs.setValue(u"qord", 0.0);
        // The raw side adds the same 2.0 to its cells and the final stock check multiplies by it,
        // so the three places change together.
        rs.setValue(u"qshp", 2.0);
        rs.setValue(u"qbord", 2.0);
        rs.setValue(u"orgqty", 0.0);
        rs.setValue(u"autonum", QStringLiteral(""));
        rs.setValue(u"itype", QStringLiteral("0"));
        rs.update();
    }
    return rs;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options(argc, argv);
    const int n = options.count(1, 1000);
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    // One transaction around the 200 inserts, so SQLite commits once and not after each row.
    raw.exec("BEGIN");
    for (Side side : {Side::Library, Side::Raw})
        for (int i = 0; i < kItems; ++i)
            raw.exec("INSERT INTO item (uid, itemrow, itemcol, stock, avecost, um) VALUES ('" +
                     itemNo(side, i).toStdString() + "', '', '', 100, 2.5, 'EA')");
    raw.exec("COMMIT");
    // Both sides draw from this one source, so their registers lie mixed in itemaj. The ranges
    // kept here are what later tells them apart.
    SharedSource numbers(raw, "no_adjust");

    clsServer server;
    server.setIdentity(QStringLiteral("PC1"), QStringLiteral("ANN"));
    connectServer(server, company.path());
    const Recordset header = headerRecord();
    QList<Recordset> lines;
    for (int i = 0; i < kItems; i += kLines)
        lines << lineRecord(i);

    // The same statements, prepared once, values bound.
    sqlite3_stmt* emptyHeader = raw.prepare("SELECT * FROM itemaj WHERE 1=2");
    sqlite3_stmt* closing =
        raw.prepare("SELECT closeddate, daystoclose, stockupdated FROM glinfo LIMIT 1");
    RawDraw draw(raw);
    sqlite3_stmt* head = raw.prepare(
        "INSERT INTO itemaj (invno, invdate, memo, inputdate, inputtime, userid) VALUES (?, ?, ?, "
        "?, ?, ?)");
    sqlite3_stmt* emptyLines = raw.prepare("SELECT * FROM itemajdetail WHERE 1=2");
    sqlite3_stmt* cell =
        raw.prepare("SELECT avecost, um FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    sqlite3_stmt* stock = raw.prepare(
        "UPDATE item SET stock = stock + ? WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO itemajdetail (qord, qshp, qbord, unit, extended, invno, itemno, description, "
        "um, applytax, commission, itype, actualqty, autonum, invdate, shpdate, rowtext, coltext) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* lock =
        raw.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?");
    // Posts register i in one transaction. Register 13 takes items (130 + l) % 100, that is 30 to
    // 39, the same positions as lines[13 % 10] on the library side.
    const auto rawAdjustment = [&](int i) {
        raw.run(emptyHeader);
        // IMMEDIATE takes the write lock at once. A plain BEGIN would start as a reader and could
        // fail with a busy error when it first writes.
        raw.exec("BEGIN IMMEDIATE");
        raw.run(closing);
        // Drawn inside the transaction, so whatever the draw writes is committed or rolled back
        // together with the register.
        const RawDraw::Drawn drawn = draw.draw("no_adjust");
        const std::string number = keyOf(drawn.prefix, int(drawn.counter), 6);
        const char* headValues[] = {"2026-03-04", "Cycle count", "2026-03-04", "09:00:00", "ANN"};
        bindText(head, 1, number);
        // Parameter 1 is the number, so the five values go to parameters 2 to 6, in the order of
        // the INSERT's column list.
        for (int v = 0; v < 5; ++v)
            bindText(head, v + 2, headValues[v]);
        raw.run(head);
        raw.run(emptyLines);
        for (int l = 0; l < kLines; ++l) {
            const std::string item = itemNo(Side::Raw, (i * kLines + l) % kItems).toStdString();
            bindText(cell, 1, item);
            bindText(cell, 2, "");
            bindText(cell, 3, "");
            raw.row(cell);
            const double average = sqlite3_column_double(cell, 0);
            const std::string um = columnText(cell, 1);
            // Both columns are read before the reset, which ends the row. Without the reset,
            // SQLite would refuse the next line's binds on this statement.
            sqlite3_reset(cell);
            sqlite3_bind_double(stock, 1, 2.0);
            bindText(stock, 2, item);
            bindText(stock, 3, "");
            bindText(stock, 4, "");
            raw.run(stock);
            // In column order: qord, qshp, qbord, unit, extended. With the seeded cost of 2.5 the
            // last two are 2.5 and 5.0.
            const double values[] = {0.0, 2.0, 2.0, average, average * 2.0};
            for (int v = 0; v < 5; ++v)
                sqlite3_bind_double(line, v + 1, values[v]);
            bindText(line, 6, number);
            bindText(line, 7, item);
            bindText(line, 8, "Counted item");
            bindText(line, 9, um);
            sqlite3_bind_int(line, 10, 0);
            sqlite3_bind_int(line, 11, 0);
            bindText(line, 12, "0");
            sqlite3_bind_double(line, 13, 1.0);
            // The line key is made from the register number and the line index, which starts at 0.
            bindText(line, 14, keyOf(number, l, 5));
            bindText(line, 15, "2026-03-04");
            bindText(line, 16, "2026-03-04");
            bindText(line, 17, "");
            bindText(line, 18, "");
            raw.run(line);
        }
        bindText(lock, 1, "stock");
        bindText(lock, 2, "ALL");
        raw.run(lock);
        raw.exec("COMMIT");
    };

    const auto turns = takePostingTurns(
        n, numbers, "posting",
        [&](int i) {
            // Set anew for each posting, so each call asks for a number of its own.
            QString number = QStringLiteral("Auto No.");
            return server.Update_Adjustment(number, 1, header, lines[i % lines.size()], 0);
        },
        [&](int begin, int end) { return timedEach(begin, end, rawAdjustment); });
    if (!turns)
        return 1;

    Report report;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const std::string inRange = numbers.inRange(side, "invno", 3);
        report.equal(who + ": adjustment numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": registers in its number blocks",
                     raw.count("SELECT COUNT(*) FROM itemaj WHERE " + inRange), n);
        // The cast comes before the multiplication, so a large register count can't overflow int.
        report.equal(who + ": register lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM itemajdetail WHERE " + inRange),
                     (long long)n * kLines);
        // Each line adds 2, so 1000 registers of 10 lines must raise the side's cells by 20000 in
        // all. Subtracting 100 per row removes the seeded stock.
        report.near(who + ": stock its item cells took on",
                    raw.number("SELECT SUM(stock - 100) FROM item WHERE uid LIKE '" +
                               itemNo(side, 0).left(4).toStdString() + "%'"),
                    2.0 * kLines * n);
    }
    report.equal("no stock lock left behind",
                 raw.count("SELECT COUNT(*) FROM locktable WHERE tablename = 'stock'"), 0);
    // The factor 1e6 turns seconds into microseconds.
    report.perOne(format("%d stock adjustments of %d lines:", n, kLines), n, *turns,
                  "%8.1f us per adjustment", 1e6);
    report.within(1.25);
    return report.finish();
}
