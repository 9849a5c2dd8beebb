/*
 * Exercises the stock tracking functions directly, with no window, in two layers. The placement
 * and merge tests build Movement and PeriodSets values by hand and write no documents. The others
 * write documents with the StockRecords helpers and read them back through readOpeningStock and
 * readPeriod on the global server object, and two of them pass the result to merge for lines,
 * balances and totals. The period's first day divides the two readers: what is dated before it
 * goes into the opening stock, what is dated on it becomes a line.
 */
#include <QTest>
#include <memory>
#include <stdexcept>

#include "desktop/DesktopState.h"
#include "desktop/in/StockMovements.h"
#include "server/clsServer.h"
#include "tests/desktop/StockRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

using namespace stockrecords;
using namespace stocktracking;

// Lets QVariant carry a Kind from the "kind" column of a data table to QFETCH. The macro has to
// stand outside every namespace, hence the type's full name in spite of the using directives
// above.
Q_DECLARE_METATYPE(stocktracking::Kind)

// The stock movements of an item cell on each engine: where each kind of movement is shown,
// what it does to the stock and to which total it goes; the merge by date; the opening stock
// from the whole history before the period; the lines of the period and their filters.
class TestStockMovements : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placementAndTotals_data();
    void placementAndTotals();
    void mergeByDate();
    void mergeInSavedOrder_data();
    void mergeInSavedOrder();
    void openingStock_data();
    void openingStock();
    void periodLines();
    void periodLinesInSavedOrder();
    void onlyTheItemCell_data();
    void onlyTheItemCell();
    void apostropheInTheItemNumber();
    void failedStatementIsNoEmptyList();

private:
    Connection& db() { return m_db->db(); }
    // A document dated on this day belongs to the period and not to the opening stock; the "on the
    // start date" rows of openingStock hold that edge.
    static QDate start() { return QDate(2026, 3, 1); }
    static QDate end() { return QDate(2026, 3, 31); }
    // Keeps "not shown in this column" apart from a shown zero: an empty optional gives "", while
    // 0.0 gives "0".
    static QString n(const std::optional<double>& v) { return v ? QString::number(*v) : ""; }
    // Writes each line as kind|number|date|in|out|reference|more reference|balance, so that one
    // comparison covers them all. "Sales Invoice|I1|03/01||3| Customer I1||17" has nothing in the
    // stock-in field, 3 in the stock-out field and 17 on hand afterwards.
    static QStringList texts(const Tracking& t) {
        QStringList out;
        for (const Line& l : t.lines) {
            const Movement& m = l.movement;
            out << QStringList{kindText(m.kind),         m.number,
                               m.date.toString("MM/dd"), n(l.placement.stockIn),
                               n(l.placement.stockOut),  m.reference,
                               m.moreReference,          QString::number(l.onHand)}
                       .join(u'|');
        }
        return out;
    }
    // Fixes the order of the seven figures in the expected lists of this class. A change here has
    // to be made in those lists too, or a figure is compared with the wrong total.
    static QList<double> sums(const Totals& t) {
        return {t.purchase, t.sales,    t.adjustPlus, t.adjustMinus,
                t.soReturn, t.poReturn, t.damaged};
    }

    // Both live from init to cleanup of one test; db() dereferences m_db and may be called only in
    // between.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Dialogs::Script> m_script;
};

// QtTest calls this before each test function and again before each data row, so the documents
// written by one row are not there for the next. The database has to exist before the server can
// be given its data source.
void TestStockMovements::init() {
    m_db = std::make_unique<TestDatabase>();
    m_script = std::make_unique<Dialogs::Script>();
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(m_db->dataSource());
}

// Takes things down in the reverse order of init: the server, which was given the database's data
// source, goes before the database. It is a global, so it would otherwise outlive the test.
void TestStockMovements::cleanup() {
    desk::gServer.reset();
    m_script.reset();
    m_db.reset();
}

// The sign of a quantity means something else for each kind. An invoice carries a positive 6 that
// takes 6 out of stock; an adjustment carries its own sign, and -3 is shown as 3 in the out column
// and totalled as 3 under Adjust -; a purchase return of -4 is shown, counted and totalled as -4.
void TestStockMovements::placementAndTotals_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("damage");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<double>("effect");
    // Purchase, Sales, Adjust +, Adjust -, S.O Return, P.O Return, Damaged.
    QTest::addColumn<QList<double>>("totals");
    QTest::newRow("beginning stock") << Kind::BeginningStock << false << 5.0 << "5"
                                     << "" << 5.0 << QList<double>{0, 0, 5, 0, 0, 0, 0};
    QTest::newRow("negative beginning stock") << Kind::BeginningStock << false << -2.0 << ""
                                              << "2" << -2.0 << QList<double>{0, 0, 0, 2, 0, 0, 0};
    QTest::newRow("purchase") << Kind::Purchase << false << 10.0 << "10"
                              << "" << 10.0 << QList<double>{10, 0, 0, 0, 0, 0, 0};
    // Column and total part ways here: the -1 is shown as 1 in the out column, but the purchase
    // total keeps the sign, so it nets receipts against their negative lines.
    QTest::newRow("negative receipt line") << Kind::Purchase << false << -1.0 << ""
                                           << "1" << -1.0 << QList<double>{-1, 0, 0, 0, 0, 0, 0};
    QTest::newRow("sales return") << Kind::SalesReturn << false << 2.0 << "2"
                                  << "" << 2.0 << QList<double>{0, 0, 0, 0, 2, 0, 0};
    // The goods are shown coming in as 3, yet the effect is 0: damaged goods do not raise the
    // stock on hand. They are counted under Damaged and not under S.O Return.
    QTest::newRow("damage credit memo") << Kind::SalesReturn << true << 3.0 << "3"
                                        << "" << 0.0 << QList<double>{0, 0, 0, 0, 0, 0, 3};
    QTest::newRow("adjustment up") << Kind::StockAdjustment << false << 4.0 << "4"
                                   << "" << 4.0 << QList<double>{0, 0, 4, 0, 0, 0, 0};
    QTest::newRow("adjustment down") << Kind::StockAdjustment << false << -3.0 << ""
                                     << "3" << -3.0 << QList<double>{0, 0, 0, 3, 0, 0, 0};
    // Unlike a negative receipt line, this stays in the in column with its minus sign and leaves
    // the out column empty.
    QTest::newRow("purchase return") << Kind::PurchaseReturn << false << -4.0 << "-4"
                                     << "" << -4.0 << QList<double>{0, 0, 0, 0, 0, -4, 0};
    QTest::newRow("sales invoice") << Kind::SalesInvoice << false << 6.0 << ""
                                   << "6" << -6.0 << QList<double>{0, 6, 0, 0, 0, 0, 0};
}

// Sets only kind, damage and quantity, so neither the placement nor the totals may depend on a
// number, a date or a stamp.
void TestStockMovements::placementAndTotals() {
    QFETCH(Kind, kind);
    QFETCH(bool, damage);
    QFETCH(double, qty);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(double, effect);
    QFETCH(QList<double>, totals);
    Movement m;
    m.kind = kind;
    m.damage = damage;
    m.quantity = qty;
    const Placement p = placement(m);
    QCOMPARE(n(p.stockIn), in);
    QCOMPARE(n(p.stockOut), out);
    QCOMPARE(p.effect, effect);
    // Starts from empty totals, so the six that the movement does not belong to must still be 0
    // after the add.
    Totals t;
    t.add(m);
    QCOMPARE(sums(t), totals);
}

void TestStockMovements::mergeByDate() {
    auto mv = [](Kind k, const char* no, int day, double q) {
        Movement m;
        m.kind = k;
        m.number = QString::fromLatin1(no);
        m.date = QDate(2026, 3, day);
        m.quantity = q;
        return m;
    };
    // These movements have no posted stamp, so only the date and the set they stand in can order
    // them. Each set is handed over already in date order.
    PeriodSets sets;
    sets.inflows = {mv(Kind::StockAdjustment, "AJ1", 1, 2), mv(Kind::Purchase, "R1", 2, 5)};
    sets.purchaseReturns = {mv(Kind::PurchaseReturn, "D1", 1, -1),
                            mv(Kind::PurchaseReturn, "D2", 3, -2)};
    sets.salesInvoices = {mv(Kind::SalesInvoice, "I1", 1, 3), mv(Kind::SalesInvoice, "I2", 2, 1),
                          mv(Kind::SalesInvoice, "I3", 4, 1)};
    const Tracking t = merge(10, sets);
    QStringList order;
    QList<double> balances;
    for (const Line& l : t.lines) {
        order << l.movement.number;
        balances << l.onHand;
    }
    // On one date the inflows, then the purchase returns, then the invoices; returns and
    // invoices interleave by date after the last inflow.
    QCOMPARE(order, (QStringList{"AJ1", "D1", "I1", "R1", "I2", "D2", "I3"}));
    // From an opening of 10: AJ1 +2 is 12, D1 -1 is 11, I1 -3 is 8, R1 +5 is 13, I2 -1 is 12, D2
    // -2 is 10 and I3 -1 is 9.
    QCOMPARE(balances, (QList<double>{12, 11, 8, 13, 12, 10, 9}));
    QCOMPARE(t.ending, 9.0);
    // The totals lead to the same end as the lines: 10 + 5 purchased - 5 sold + 2 adjusted - 3
    // returned = 9.
    QCOMPARE(sums(t.totals), (QList<double>{5, 5, 2, 0, 0, -3, 0}));
    // With no movement at all the opening stock is carried through as the ending stock.
    QCOMPARE(merge(7, PeriodSets{}).ending, 7.0);
}

// The rows give the same seven movements different stamps. The date is decided first and the stamp
// only orders movements of one date: I1 saved on 03/04 but dated 03/01 still comes before I4 of
// 03/02.
void TestStockMovements::mergeInSavedOrder_data() {
    QTest::addColumn<QStringList>("saved");  // number@day hh:mm, "-" for none
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QList<double>>("balances");
    // All on 03/01 but I4, opening 4: AJ1 +2, R1 +5, C1 +1 (inflows), D1 -1, I1 -3, I2 -4, and
    // I4 -1 on 03/02.
    QTest::newRow("the order they were saved")
        << QStringList{"I2@1 08:05", "R1@1 09:40", "I1@1 11:15", "AJ1@1 13:00",
                       "D1@1 15:30", "C1@1 16:45", "I4@2 08:00"}
        << QStringList{"I2", "R1", "I1", "AJ1", "D1", "C1", "I4"}
        << QList<double>{0, 5, 2, 4, 3, 4, 3};
    // Without stamps the lines follow the sets: inflows, purchase returns, invoices. From 4 the
    // balances run 6, 11, 12, 11, 8, 4 and, with I4 on the next day, 3.
    QTest::newRow("no stamps: the sets' order")
        << QStringList{} << QStringList{"AJ1", "R1", "C1", "D1", "I1", "I2", "I4"}
        << QList<double>{6, 11, 12, 11, 8, 4, 3};
    // Equal stamps must not shuffle the sets' order. I4 has no stamp here and still comes last,
    // because its later date counts before the rule that puts unstamped movements first.
    QTest::newRow("saved together: the sets' order")
        << QStringList{"AJ1@1 10:00", "R1@1 10:00", "C1@1 10:00",
                       "D1@1 10:00",  "I1@1 10:00", "I2@1 10:00"}
        << QStringList{"AJ1", "R1", "C1", "D1", "I1", "I2", "I4"}
        << QList<double>{6, 11, 12, 11, 8, 4, 3};
    // A movement without the stamp (beginning inventory, a document of an older release) comes
    // first; one saved on a later day, back-dated, after the day's own.
    QTest::newRow("unstamped first, back-dated last")
        << QStringList{"I2@1 08:05", "R1@1 09:40", "I1@4 07:00", "D1@1 15:30", "C1@1 16:45"}
        << QStringList{"AJ1", "I2", "R1", "D1", "C1", "I1", "I4"}
        << QList<double>{6, 2, 7, 6, 7, 4, 3};
}

void TestStockMovements::mergeInSavedOrder() {
    QFETCH(QStringList, saved);
    QFETCH(QStringList, order);
    QFETCH(QList<double>, balances);
    QHash<QString, QDateTime> stamps;
    for (const QString& s : saved) {
        // "I2@1 08:05" splits at the @ into the number I2 and "1 08:05", which splits at the blank
        // into day 1 of March 2026 and the time.
        const QStringList parts = s.split(u'@');
        const QStringList when = parts[1].split(u' ');
        stamps.insert(parts[0], QDateTime(QDate(2026, 3, when[0].toInt()),
                                          QTime::fromString(when[1], "HH:mm")));
    }
    auto mv = [&](Kind k, const char* no, int day, double q) {
        Movement m;
        m.kind = k;
        m.number = QString::fromLatin1(no);
        m.date = QDate(2026, 3, day);
        m.quantity = q;
        // A number that is not in the table gets a null QDateTime, which stands for a document
        // saved without a stamp.
        m.posted = stamps.value(m.number);
        return m;
    };
    PeriodSets sets;
    sets.inflows = {mv(Kind::StockAdjustment, "AJ1", 1, 2), mv(Kind::Purchase, "R1", 1, 5),
                    mv(Kind::SalesReturn, "C1", 1, 1)};
    sets.purchaseReturns = {mv(Kind::PurchaseReturn, "D1", 1, -1)};
    sets.salesInvoices = {mv(Kind::SalesInvoice, "I1", 1, 3), mv(Kind::SalesInvoice, "I2", 1, 4),
                          mv(Kind::SalesInvoice, "I4", 2, 1)};
    const Tracking t = merge(4, sets);
    QStringList listed;
    QList<double> onHand;
    for (const Line& l : t.lines) {
        listed << l.movement.number;
        onHand << l.onHand;
    }
    QCOMPARE(listed, order);
    QCOMPARE(onHand, balances);
    // The order moves no figure but the balances between the lines.
    QCOMPARE(t.ending, 3.0);
    // The same for every row of the table: 4 + 5 purchased - 8 sold (3 + 4 + 1) + 2 adjusted + 1
    // returned by a customer - 1 returned to a vendor = 3.
    QCOMPARE(sums(t.totals), (QList<double>{5, 8, 2, 0, 1, -1, 0}));
}

void TestStockMovements::openingStock_data() {
    QTest::addColumn<QString>("history");
    QTest::addColumn<double>("opening");
    QTest::newRow("no history") << "" << 0.0;
    QTest::newRow("beginning stock before") << "beginning" << 5.0;
    QTest::newRow("beginning stock on the start date") << "beginning on start" << 0.0;
    QTest::newRow("receipt") << "receipt" << 10.0;
    QTest::newRow("receipt on the start date") << "receipt on start" << 0.0;
    QTest::newRow("receipt whose goods did not come") << "receipt status 1" << 0.0;
    QTest::newRow("return credit memo") << "return" << 2.0;
    QTest::newRow("damage credit memo") << "damage" << 0.0;
    QTest::newRow("adjustment up") << "adjust up" << 3.0;
    QTest::newRow("adjustment down") << "adjust down" << -2.0;
    QTest::newRow("debit memo") << "debit memo" << -4.0;
    QTest::newRow("debit memo without receipt") << "debit memo without receipt" << 0.0;
    QTest::newRow("invoice") << "invoice" << -6.0;
    // Lines whose row and column are NULL in the database must count for the cell with an empty
    // row and column, exactly as lines with empty texts do.
    QTest::newRow("line without row and column") << "invoice null row" << -6.0;
    QTest::newRow("another item") << "other item" << 0.0;
    QTest::newRow("another row") << "other row" << 0.0;
    // 5 beginning + 10 received + 2 returned + 3 - 2 adjusted - 4 debit memo - 6 invoiced = 8. The
    // damage memo, the receipt R2, the debit memo D2 and the invoices of other cells are there too
    // and must add nothing.
    QTest::newRow("everything") << "all" << 8.0;
}

void TestStockMovements::openingStock() {
    QFETCH(QString, history);
    QFETCH(double, opening);
    // The last day that still counts as history, which makes these rows the counterpart of those
    // dated start().
    const QDate before = start().addDays(-1);
    const bool all = history == "all";
    if (history == "beginning" || all)
        beginning(db(), "0000000001", before, 5);
    if (history == "beginning on start")
        beginning(db(), "0000000001", start(), 5);
    if (history == "receipt" || all)
        receipt(db(), "R1", before, 10);
    if (history == "receipt on start")
        receipt(db(), "R1", start(), 10);
    if (history == "receipt status 1" || all)
        receipt(db(), "R2", before, 7, {}, 1);
    // A credit memo is written with a negative quantity that puts goods back: -2 makes an opening
    // of 2. The last argument parts the two sorts: with 0 the memo counts, with 2, as for C2, it
    // is a damage memo and does not.
    if (history == "return" || all)
        creditMemo(db(), "C1", before, -2, 0);
    if (history == "damage" || all)
        creditMemo(db(), "C2", before, -2, 2);
    if (history == "adjust up" || all)
        adjustment(db(), "AJ1", before, 3);
    if (history == "adjust down" || all)
        adjustment(db(), "AJ2", before, -2);
    // D1 carries a receipt number and takes 4 from the stock; D2 below has an empty one and takes
    // nothing.
    if (history == "debit memo" || all)
        debitMemo(db(), "D1", before, -4, "R1");
    if (history == "debit memo without receipt" || all)
        debitMemo(db(), "D2", before, -4, "");
    if (history == "invoice" || history == "invoice null row" || all)
        invoice(db(), "I1", before, 6);
    // The helper writes the line first and the update then blanks its cell, so the case covers
    // NULL itself and not an empty text.
    if (history == "invoice null row")
        db().execute("UPDATE soinvdetail SET rowtext = NULL, coltext = NULL");
    if (history == "other item" || all)
        invoice(db(), "I2", before, 6, Cell{"B1", {}, {}});
    if (history == "other row" || all)
        invoice(db(), "I3", before, 6, Cell{"A1", "RED", {}});
    QCOMPARE(readOpeningStock(*desk::gServer, ItemCell{"A1", {}, {}}, start()), opening);
}

void TestStockMovements::periodLines() {
    beginning(db(), "0000000001", QDate(2026, 2, 1), 10);
    const QDate d1(2026, 3, 1);
    adjustment(db(), "AJ1", d1, 2, "Count", "X7");
    invoice(db(), "I1", d1, 3);
    debitMemo(db(), "D1", d1, -1, "R0");
    receipt(db(), "R1", d1, 5);
    beginning(db(), "0000000002", d1, 4);
    // C2 is written before C1 and expected after it: the lines of a day must not simply come in
    // the order in which the documents were written.
    creditMemo(db(), "C2", QDate(2026, 3, 5), -1, 0);
    creditMemo(db(), "C1", QDate(2026, 3, 5), -2, 2);
    invoice(db(), "I2", QDate(2026, 3, 7), 1);
    debitMemo(db(), "D2", QDate(2026, 3, 6), -2, "R1");
    // Neither a receipt whose goods did not come nor a debit memo without a receipt moves stock.
    receipt(db(), "R9", QDate(2026, 3, 20), 9, {}, 1);
    debitMemo(db(), "D9", QDate(2026, 3, 20), -9, "");
    invoice(db(), "I9", QDate(2026, 4, 1), 9);
    // Lies within the period, but a quantity of 0 moves nothing and must leave no line.
    adjustment(db(), "AJ9", QDate(2026, 3, 21), 0, "nothing");

    const ItemCell cell{"A1", {}, {}};
    const double opening = readOpeningStock(*desk::gServer, cell, start());
    // Only the beginning stock of 02/01 lies before the period; the one of 03/01 is a line of the
    // period and takes the balance from 10 to 14.
    QCOMPARE(opening, 10.0);
    const Tracking t = merge(opening, readPeriod(*desk::gServer, cell, start(), end()));
    QCOMPARE(texts(t), (QStringList{
                           "Beginning Stock||03/01|4||||14",
                           "Purchase|R1|03/01|5|| Vendor R1| P.O # : PR1|19",
                           "Stock Adjustment|AJ1|03/01|2|| Count(X7)||21",
                           "Purchase Return|D1|03/01|-1|| Vendor D1||20",
                           "Sales Invoice|I1|03/01||3| Customer I1||17",
                           "Sales Return|C1|03/05|2|| Customer C1||17",
                           "Sales Return|C2|03/05|1|| Customer C2||18",
                           "Purchase Return|D2|03/06|-2|| Vendor D2||16",
                           "Sales Invoice|I2|03/07||1| Customer I2||15",
                       }));
    // Adjust + is 6 because the beginning stock of 4 is totalled there with AJ1's 2. The damage
    // memo C1 appears only as the last figure, 2.
    QCOMPARE(sums(t.totals), (QList<double>{5, 4, 6, 0, 1, -3, 2}));
    QCOMPARE(t.ending, 15.0);
    // The totals account for the change of the period; a damage credit memo changes nothing.
    const Totals& s = t.totals;
    QCOMPARE(
        opening + s.purchase - s.sales + s.adjustPlus - s.adjustMinus + s.soReturn + s.poReturn,
        t.ending);
    QCOMPARE(t.lines.last().onHand, t.ending);
}

// The entry stamps of the documents order a day's lines; the ending stock is the same.
void TestStockMovements::periodLinesInSavedOrder() {
    const QDate day(2026, 3, 2);
    beginning(db(), "0000000001", QDate(2026, 2, 1), 2);
    invoice(db(), "I7", day, 2);
    receipt(db(), "R3", day, 10);
    invoice(db(), "I2", day, 4);
    adjustment(db(), "AJ9", day, -1, "Broken");
    debitMemo(db(), "D4", day, -2, "R0");
    creditMemo(db(), "C8", day, -1, 0);
    // The two arrays go together by index: the first document is saved at 8:05, the last at 16:45.
    const QTime times[] = {QTime(8, 5),  QTime(9, 40),  QTime(11, 15),
                           QTime(13, 0), QTime(15, 30), QTime(16, 45)};
    // The stamp sits with the document's header: invoices and credit memos share soinv, receipts
    // and debit memos share poinv, adjustments have itemaj.
    const QPair<const char*, const char*> documents[] = {{"soinv", "I7"}, {"poinv", "R3"},
                                                         {"soinv", "I2"}, {"itemaj", "AJ9"},
                                                         {"poinv", "D4"}, {"soinv", "C8"}};
    for (int i = 0; i < 6; ++i)
        saved(db(), documents[i].first, documents[i].second, QDateTime(day, times[i]));

    const ItemCell cell{"A1", {}, {}};
    const double opening = readOpeningStock(*desk::gServer, cell, start());
    const Tracking t = merge(opening, readPeriod(*desk::gServer, cell, start(), end()));
    QStringList listed;
    QList<double> onHand;
    for (const Line& l : t.lines) {
        listed << l.movement.number;
        onHand << l.onHand;
        // The stamp itself must survive the way from the table through readPeriod and merge,
        // besides giving the right order.
        QCOMPARE(l.movement.posted.date(), day);
    }
    QCOMPARE(listed, (QStringList{"I7", "R3", "I2", "AJ9", "D4", "C8"}));
    // From an opening of 2: I7 -2 is 0, R3 +10 is 10, I2 -4 is 6, AJ9 -1 is 5, D4 -2 is 3 and C8
    // +1 is 4.
    QCOMPARE(onHand, (QList<double>{0, 10, 6, 5, 3, 4}));
    QCOMPARE(t.ending, 4.0);
}

// An empty row or column is a value of its own and no wildcard: "red without column" finds I3 but
// not I1, and "neither" finds I4 alone.
void TestStockMovements::onlyTheItemCell_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("col");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("red small") << "RED"
                               << "S" << QStringList{"I1"};
    QTest::newRow("blue small") << "BLUE"
                                << "S" << QStringList{"I2"};
    QTest::newRow("red without column") << "RED"
                                        << "" << QStringList{"I3"};
    QTest::newRow("neither") << ""
                             << "" << QStringList{"I4"};
}

void TestStockMovements::onlyTheItemCell() {
    QFETCH(QString, row);
    QFETCH(QString, col);
    QFETCH(QStringList, numbers);
    invoice(db(), "I1", start(), 1, Cell{"M1", "RED", "S"});
    invoice(db(), "I2", start(), 1, Cell{"M1", "BLUE", "S"});
    invoice(db(), "I3", start(), 1, Cell{"M1", "RED", ""});
    invoice(db(), "I4", start(), 1, Cell{"M1", "", ""});
    invoice(db(), "I5", start(), 1, Cell{"M2", "RED", "S"});
    const PeriodSets sets = readPeriod(*desk::gServer, ItemCell{"M1", row, col}, start(), end());
    QStringList found;
    for (const Movement& m : sets.salesInvoices)
        found << m.number;
    QCOMPARE(found, numbers);
    // Asked as of the period's end, the invoices of 03/01 have become history. Each is for 1, so
    // anything but -1 means that another cell's line was counted or the cell's own was missed.
    QCOMPARE(readOpeningStock(*desk::gServer, ItemCell{"M1", row, col}, end()), -1.0);
}

void TestStockMovements::apostropheInTheItemNumber() {
    const Cell cell{"O'NEIL", {}, {}};
    receipt(db(), "R1", start(), 3, cell);
    // One document on each side of the start, so the apostrophe goes through both readers: the
    // invoice of 02/26 into the opening stock, the receipt into the period.
    invoice(db(), "I1", start().addDays(-3), 1, cell);
    const ItemCell c{"O'NEIL", {}, {}};
    QCOMPARE(readOpeningStock(*desk::gServer, c, start()), -1.0);
    QCOMPARE(readPeriod(*desk::gServer, c, start(), end()).inflows.size(), 1);
}

void TestStockMovements::failedStatementIsNoEmptyList() {
    adjustment(db(), "AJ1", start(), 2);
    // Takes away the table of the adjustment lines, so a statement that reads them fails on the
    // database.
    db().execute("DROP TABLE itemajdetail");
    const ItemCell cell{"A1", {}, {}};
    // The failure has to reach the caller as an exception. Swallowed, it would look like an item
    // with no history: an opening of 0 and an empty list.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, readOpeningStock(*desk::gServer, cell, start()));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, readPeriod(*desk::gServer, cell, start(), end()));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code moc
// generates for it has to be included here, below the class.
QTEST_MAIN(TestStockMovements)
#include "tst_stockmovements.moc"
