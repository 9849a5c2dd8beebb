// The sample's stock: a beginning inventory of every cell, counted adjustments and cost
// adjustments, each through its register's posting.
#include <cmath>

#include "server/Posting.h"
#include "server/clsServer.h"
#include "server/forms/FormRecord.h"
#include "server/schema/SampleBuilder.h"

namespace sample {

namespace {

// Both dates take the posting date and the time is fixed at 16:30. The invno field is declared but
// gets no value here: the number goes to the posting as a separate argument.
Recordset registerHeader(const QDate& date, const QString& memo, const QString& user) {
    return forms::record({forms::text("invno", 10), forms::typed("invdate", FieldType::Date),
                          forms::text("memo", 30), forms::typed("inputdate", FieldType::Date),
                          forms::typed("inputtime", FieldType::Time), forms::text("userid", 10)},
                         {{QStringLiteral("invdate"), date},
                          {QStringLiteral("memo"), memo},
                          {QStringLiteral("inputdate"), date},
                          {QStringLiteral("inputtime"), QTime(16, 30)},
                          {QStringLiteral("userid"), user}});
}

// Starts empty. Both the count adjustments and the cost adjustment fill it through
// addRegisterLine, so a change to these fields affects both registers.
Recordset registerLines() {
    const auto number = [](const char* n) { return forms::typed(n, FieldType::Double); };
    return Recordset::inMemory(
        {forms::text("invno", 10), forms::text("itemno", 25), forms::text("description", 45),
         forms::text("rowtext", 10), forms::text("coltext", 10), number("qord"), number("qshp"),
         number("qbord"), number("orgqty"), forms::text("autonum", 15), forms::text("itype", 10)});
}

// qord, qshp and qbord as the register grids use them: before, change, after.
void addRegisterLine(Recordset& lines, const Cell& c, double before, double change, double after) {
    forms::addRow(lines, {{QStringLiteral("itemno"), c.item},
                          {QStringLiteral("description"), c.name},
                          {QStringLiteral("rowtext"), c.row},
                          {QStringLiteral("coltext"), c.col},
                          {QStringLiteral("qord"), before},
                          {QStringLiteral("qshp"), change},
                          {QStringLiteral("qbord"), after},
                          {QStringLiteral("orgqty"), 0.0},
                          {QStringLiteral("autonum"), QString()},
                          {QStringLiteral("itype"), QStringLiteral("0")}});
}

}  // namespace

// The order matters: the beginning inventory is posted first because the later steps read their
// starting figures back from item. The cost adjustment is dated 14 February but posted after the
// March count, so it reads the stock as it stands then.
void Builder::stock() {
    const QDate begin = firstDay();
    on(begin);
    signOn(QStringLiteral("TOM"));
    Recordset rows = Recordset::inMemory(
        {forms::text("transnum", 10), forms::text("uid", 25), forms::text("uname", 45),
         forms::typed("begstock", FieldType::Double), forms::typed("begcost", FieldType::Double),
         forms::text("itemrow", 10), forms::text("itemcol", 10),
         forms::typed("stockdiff", FieldType::Double),
         forms::typed("modifieddate", FieldType::Date),
         forms::typed("modifiedtime", FieldType::Time), forms::text("modifiedby", 10),
         forms::typed("inputdate", FieldType::Date), forms::typed("inputtime", FieldType::Time),
         forms::text("inputby", 10)});
    for (int i = 0; i < cellCount(); ++i) {
        // The test i % 23 == 7 picks cells 7, 30, 53 and so on. Those make no rng() draw, so
        // changing the rule also shifts the random figures that come after it.
        const Cell& c = cell(i);
        // A few slow movers start empty.
        const double qty = i % 23 == 7 ? 0 : 40 + 10 * rng().below(9);
        // begstock and stockdiff carry the same quantity, since nothing was there before. The
        // modified fields are left unset.
        forms::addRow(rows, {{QStringLiteral("transnum"), QString()},
                             {QStringLiteral("uid"), c.item},
                             {QStringLiteral("uname"), c.name},
                             {QStringLiteral("begstock"), qty},
                             {QStringLiteral("begcost"), c.cost},
                             {QStringLiteral("itemrow"), c.row},
                             {QStringLiteral("itemcol"), c.col},
                             {QStringLiteral("stockdiff"), qty},
                             {QStringLiteral("inputdate"), begin},
                             {QStringLiteral("inputtime"), QTime(8, 30)},
                             {QStringLiteral("inputby"), user()}});
    }
    ok(QStringLiteral("beginning inventory"), server().Update_BegInventory(rows, begin), false);

    // Counts at the end of each month: a few cells found short or over.
    for (int month = 1; month <= 3; ++month) {
        // Going to the next month's first day and back one finds the month end whatever its
        // length: for month 2, 1 February becomes 1 March, then 28 February.
        const QDate d = QDate(2026, month, 1).addMonths(1).addDays(-1);
        on(d);
        Recordset lines = registerLines();
        for (int k = 0; k < 4; ++k) {
            // Gives cells 17, 46, 75 and 104 in January, up to 138 in March. The twelve are all
            // different, and none is a cell that started empty.
            const Cell& c = cell(month * 17 + k * 29);
            const double before = query(QStringLiteral("SELECT stock FROM item WHERE uid = ? AND "
                                                       "itemrow = ? AND itemcol = ?"),
                                        {c.item, c.row, c.col})
                                      .toDouble(u"stock");
            // Even k is a shortage and odd k an overage, so each month has two of both. The 1 +
            // keeps a draw of 0 from giving a line without a change.
            const double change = (k % 2 == 0 ? -1 : 1) * (1 + rng().below(3));
            addRegisterLine(lines, c, before, change, before + change);
        }
        // Declared inside the loop so that each month's posting starts from kAutoNo again,
        // whatever the call before did to its variable.
        QString number = Posting::kAutoNo;
        ok(QStringLiteral("stock adjustment"),
           server().Update_Adjustment(
               number, 1, registerHeader(d, QStringLiteral("Month-end count"), user()), lines, 0));
    }

    // A supplier's price change taken into the average cost of two items.
    on(QDate(2026, 2, 14));
    Recordset costs = registerLines();
    for (int k : {3, 40}) {
        const Cell& c = cell(k);
        const Recordset now = query(QStringLiteral("SELECT stock, avecost FROM item WHERE uid = ? "
                                                   "AND itemrow = ? AND itemcol = ?"),
                                    {c.item, c.row, c.col});
        // The columns mean something else here: qord holds the stock, qshp the old average cost
        // and qbord the new one. The new cost is 8% higher, rounded to cents: 7.35 * 108 = 793.8,
        // rounded to 794, gives 7.94.
        addRegisterLine(costs, c, now.toDouble(u"stock"), now.toDouble(u"avecost"),
                        std::round(now.toDouble(u"avecost") * 108.0) / 100.0);
    }
    QString number = Posting::kAutoNo;
    ok(QStringLiteral("cost adjustment"),
       server().Update_CostAdjustment(
           number, 1, registerHeader(day(), QStringLiteral("Supplier price change"), user()), costs,
           0));
    // Without this, TOM would stay signed on for whatever the builder does next.
    signOn(QStringLiteral("ADMIN"));
}

}  // namespace sample
