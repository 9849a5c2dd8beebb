/*
 * Posts stock and average-cost adjustments through the server object, then reads the tables back
 * to see what was stored. Qt Test runs init() before and cleanup() after each test function and
 * each data row, so the cases share nothing but the two item cells that init() inserts anew. A
 * case may first take a lock, then hands over a header and lines, compares the returned text, and
 * checks stock, registers, next number or locks. An empty returned text means success, any other
 * text is the refusal. The second argument is 1 for a new register and 2 for a change to a saved
 * one.
 */
#include <QTest>

#include "AdjustmentRecords.h"
#include "ServerFixture.h"
#include "server/Posting.h"

using adjustment::header;
using adjustment::Line;
using adjustment::lines;

namespace {

// The pinned clock and the ordinary headers share this date. Tests that need another day derive it
// from here or spell it out, as the closed period test does.
const QDate kDay(2026, 3, 4);

}  // namespace

// QObject has to stay the first base class, because moc requires it. ServerFixture is a private
// base, so its helpers and members (exec, rows, m_server, m_tdb) can be used here without becoming
// part of the test's public interface.
class TestAdjustments : public QObject, private ServerFixture {
    Q_OBJECT

    void addCell(const QString& uid, const QString& row, const QString& col, double stock,
                 double avecost) {
        // The values are bound, not written into the text, so a uid with an apostrophe such as A'1
        // needs no escaping here. The unit of measure is fixed to 'EA', which the saved adjustment
        // line is later expected to carry.
        exec(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, avecost, um) VALUES "
                            "(?, ?, ?, ?, ?, 'EA')"),
             {uid, row, col, stock, avecost});
    }
    // Row and column default to empty, which addresses an item without a matrix such as A'1. For a
    // matrix item all three parts are needed to pick the cell.
    double stock(const QString& uid, const QString& row = {}, const QString& col = {}) {
        return rows(QStringLiteral("SELECT stock FROM item WHERE uid = ? AND itemrow = ? AND "
                                   "itemcol = ?"),
                    {uid, row, col})
            .toDouble(u"stock");
    }
    // Every cell's stock is its opening stock plus what the saved lines adjusted.
    void checkStockFollowsRegisters(const QMap<QString, double>& opening) {
        // A key holds uid, row and column joined by slashes. "POLO/RED/S" splits into three parts,
        // and "A'1//" also gives three, the last two empty, since split() keeps empty parts. Both
        // slashes must therefore be present, or cell[1] and cell[2] would be out of range.
        for (auto it = opening.begin(); it != opening.end(); ++it) {
            const QStringList cell = it.key().split(u'/');
            // COALESCE turns the sum over no lines into 0, so a cell that no register has touched
            // yet must still show its opening stock.
            const double adjusted =
                rows(QStringLiteral("SELECT COALESCE(SUM(qshp), 0) AS q FROM itemajdetail WHERE "
                                    "itemno = ? AND rowtext = ? AND coltext = ?"),
                     {cell[0], cell[1], cell[2]})
                    .toDouble(u"q");
            QCOMPARE(stock(cell[0], cell[1], cell[2]), it.value() + adjusted);
        }
    }
    // Takes the table-wide lock under the key ALL and returns the server's answer, empty when the
    // lock was granted. The defaults PC1 and ANN are the identity whose lock the server gives back
    // after posting; another computer and user stand for a foreign holder.
    QString takeStockLock(const QString& computer = QStringLiteral("PC1"),
                          const QString& user = QStringLiteral("ANN")) {
        return m_server->Sets_Lock(
            QStringLiteral("stock"), QStringLiteral("Adjustment Register No."),
            QStringLiteral("Inventory Adjustment Entry"), QStringLiteral("ALL"), 1, computer, user);
    }
    int locks(const QString& key) {
        return m_tdb->count(QStringLiteral("locktable"),
                            QStringLiteral("tablename = 'stock' AND uidvalue = ?"), {key});
    }
    QString nextNo(const char* source) { return m_tdb->nextNumber(QString::fromLatin1(source)); }

private slots:
    void init() {
        openDatabaseAndServer();
        // The time is fixed before anything is posted, so that results do not depend on the day
        // the tests run.
        Clock::setForTesting(QDateTime(kDay, QTime(14, 5, 9)));
        // Two cells cover both kinds of item: A'1 has no row or column, starts at stock 0 and
        // costs 4; POLO/RED/S starts at 10 and costs 2.50. The expected figures in the tests below
        // are worked out from these numbers.
        addCell(QStringLiteral("A'1"), {}, {}, 0, 4);
        addCell(QStringLiteral("POLO"), QStringLiteral("RED"), QStringLiteral("S"), 10, 2.5);
    }
    void cleanup() { closeAll(); }

    void autoNumberedAdjustment() {
        QCOMPARE(takeStockLock(), QString());
        // The number is passed by reference. Going in, kAutoNo asks the server to draw the next
        // number; coming out, the variable holds the number that was given, which is why it is
        // compared after the call.
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_Adjustment(
                     number, 1, header(kDay),
                     lines({{"A'1", "", "", 0, 5, 5}, {"POLO", "RED", "S", 10, -13, -3}}), 0),
                 QString());
        QCOMPARE(number, QStringLiteral("ADJ000001"));
        // The source has moved on by one, from 1 to 2, because number 1 was used for this
        // register.
        QCOMPARE(nextNo("no_adjust"), QStringLiteral("2"));
        QCOMPARE(stock(QStringLiteral("A'1")), 5.0);
        // No lower bound: the cell goes below zero without a message.
        QCOMPARE(stock(QStringLiteral("POLO"), QStringLiteral("RED"), QStringLiteral("S")), -3.0);
        // The posting itself gives the table-wide lock back; the caller does not release it.
        QCOMPARE(locks(QStringLiteral("ALL")), 0);

        const Recordset head = rows(QStringLiteral("SELECT * FROM itemaj"));
        QCOMPARE(head.text(u"invno"), number);
        QCOMPARE(head.date(u"invdate"), kDay);
        QCOMPARE(head.text(u"memo"), QStringLiteral("Count of March"));
        QCOMPARE(head.text(u"userid"), QStringLiteral("ANN"));
        Recordset line = rows(QStringLiteral("SELECT * FROM itemajdetail ORDER BY autonum"));
        QCOMPARE(line.recordCount(), 2);
        // A line's key is the register number followed by a five-digit line index that starts at
        // 0: ADJ000001 and 00000 give ADJ00000100000. The fixed width makes sorting by this text
        // the same as sorting by line.
        QCOMPARE(line.text(u"autonum"), QStringLiteral("ADJ00000100000"));
        QCOMPARE(line.text(u"um"), QStringLiteral("EA"));
        // The unit cost comes out as the cell's average cost and the extended amount as quantity
        // times cost: 5 x 4.00 = 20.00. For the second line, -13 x 2.50 = -32.50, so a reduction
        // is stored with a negative amount.
        QCOMPARE(line.money(u"unit"), Money::fromCents(400));
        QCOMPARE(line.money(u"extended"), Money::fromCents(2000));
        QCOMPARE(line.date(u"shpdate"), kDay);
        QCOMPARE(line.toDouble(u"actualqty"), 1.0);
        line.moveNext();
        QCOMPARE(line.text(u"autonum"), QStringLiteral("ADJ00000100001"));
        QCOMPARE(line.text(u"rowtext"), QStringLiteral("RED"));
        QCOMPARE(line.toDouble(u"qshp"), -13.0);
        QCOMPARE(line.money(u"unit"), Money::fromCents(250));
        QCOMPARE(line.money(u"extended"), -Money::fromCents(3250));
        QCOMPARE(rows(QStringLiteral("SELECT invno FROM invaj")).text(u"invno"), number);
    }

    // Editing a saved line changes the stock by the difference to what it stored; an unchanged
    // line is left alone and a line added during the edit takes the next key.
    void editChangesStockByTheDifference_data() {
        QTest::addColumn<double>("newQty");
        QTest::addColumn<double>("expectedStock");
        // The stock is already 5 when the edit starts, so the expected value is 5 + (new - 5). For
        // +3 that is 5 - 2 = 3, and for -2 it is 5 - 7 = -2. Adding the new quantity without
        // taking off the stored one would give 8 and 3.
        QTest::newRow("+5 to +3") << 3.0 << 3.0;
        QTest::newRow("+5 to 0") << 0.0 << 0.0;
        QTest::newRow("unchanged") << 5.0 << 5.0;
        QTest::newRow("+5 to -2") << -2.0 << -2.0;
    }
    void editChangesStockByTheDifference() {
        QFETCH(double, newQty);
        QFETCH(double, expectedStock);
        const QMap<QString, double> opening = {{"A'1//", 0}, {"POLO/RED/S", 10}};
        // A typed number with an apostrophe goes through every statement of the save, the edit and
        // the lock. Any of them that pasted it unescaped into its SQL text would fail.
        QString number = QStringLiteral("R'1");
        QCOMPARE(m_server->Update_Adjustment(number, 1, header(kDay),
                                             lines({{"A'1", "", "", 0, 5, 5}}), 0),
                 QString());
        checkStockFollowsRegisters(opening);
        // An edit locks just its own register, under the register's number, where a new automatic
        // number uses ALL. The later check on locks(number) shows that the edit removes this one
        // too.
        QCOMPARE(
            m_server->Sets_Lock(QStringLiteral("stock"), QStringLiteral("Adjustment Register No."),
                                QStringLiteral("Inventory Adjustment Entry"), number, 1,
                                QStringLiteral("PC1"), QStringLiteral("ANN")),
            QString());
        // The form's saved quantity is stale on purpose: the stored line decides.
        QCOMPARE(
            m_server->Update_Adjustment(number, 2, header(kDay.addDays(1)),
                                        lines({{"A'1", "", "", 0, newQty, newQty, 4, "R'100000"},
                                               {"POLO", "RED", "S", 10, 1, 11},
                                               {"POLO", "RED", "S", 11, 2, 13}}),
                                        0),
            QString());
        // The first line names its stored key R'100000 and so changes that line. The two POLO
        // lines have no key and are added, which brings POLO from 10 to 10 + 1 + 2 = 13 in every
        // data row.
        QCOMPARE(stock(QStringLiteral("A'1")), expectedStock);
        QCOMPARE(stock(QStringLiteral("POLO"), QStringLiteral("RED"), QStringLiteral("S")), 13.0);
        checkStockFollowsRegisters(opening);
        QCOMPARE(locks(number), 0);
        Recordset keys =
            rows(QStringLiteral("SELECT autonum, qshp FROM itemajdetail ORDER BY autonum"));
        QCOMPARE(keys.recordCount(), 3);
        // Still three lines, with the edited one first under its old key: the change was made in
        // place, and the new lines took indexes 1 and 2.
        QCOMPARE(keys.toDouble(u"qshp"), newQty);
        keys.moveNext();
        QCOMPARE(keys.text(u"autonum"), QStringLiteral("R'100001"));
        keys.moveNext();
        QCOMPARE(keys.text(u"autonum"), QStringLiteral("R'100002"));
        QCOMPARE(rows(QStringLiteral("SELECT invdate FROM itemaj")).date(u"invdate"),
                 kDay.addDays(1));
    }

    // A failure anywhere undoes the whole register: the stock of the lines before it, the
    // number drawn; the table-wide lock is given back all the same, but only by its holder.
    void missingCellUndoesEverything_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("locksLeft");
        QTest::newRow("own lock") << "PC1" << 0;
        QTest::newRow("another workstation's lock") << "PC2" << 1;
    }
    void missingCellUndoesEverything() {
        QFETCH(QString, holder);
        QFETCH(int, locksLeft);
        // The server posts as PC1 in both rows. With the lock held by PC2, the failed posting must
        // leave it standing, hence one lock left instead of none.
        QCOMPARE(
            takeStockLock(holder, holder == u"PC1" ? QStringLiteral("ANN") : QStringLiteral("BOB")),
            QString());
        QString number = Posting::kAutoNo;
        // The good line comes first on purpose of the check: A'1 can be posted and POLO/RED/XL
        // does not exist, so the later zero stock of A'1 shows that work done before the failing
        // line does not survive.
        const QString answer = m_server->Update_Adjustment(
            number, 1, header(kDay),
            lines({{"A'1", "", "", 0, 5, 5}, {"POLO", "RED", "XL", 0, 1, 1}}), 0);
        QCOMPARE(answer, QStringLiteral("Item No : POLO Item Row : RED Item Col : XL not found! "
                                        "Check this item then try again!"));
        // The caller's variable still asks for an automatic number, so the same call can be
        // repeated once the line is corrected.
        QCOMPARE(number, Posting::kAutoNo);
        QCOMPARE(nextNo("no_adjust"), QStringLiteral("1"));
        QCOMPARE(stock(QStringLiteral("A'1")), 0.0);
        QCOMPARE(m_tdb->count(QStringLiteral("itemaj")), 0);
        QCOMPARE(m_tdb->count(QStringLiteral("itemajdetail")), 0);
        QCOMPARE(locks(QStringLiteral("ALL")), locksLeft);
    }

    void closedPeriodRefuses() {
        // The closing date itself belongs to the closed period: 28 February is refused and 1
        // March, the next day, is accepted.
        exec(QStringLiteral("UPDATE glinfo SET closeddate = ?"), {QDate(2026, 2, 28)});
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_Adjustment(number, 1, header(QDate(2026, 2, 28)),
                                             lines({{"A'1", "", "", 0, 5, 5}}), 0),
                 QStringLiteral("The transaction date entered falls into the period which has been "
                                "closed. Once the period is closed, any transaction can't be saved "
                                "into the closed period !"));
        QCOMPARE(stock(QStringLiteral("A'1")), 0.0);
        QCOMPARE(nextNo("no_adjust"), QStringLiteral("1"));
        // The refused call left number at kAutoNo, so this second call draws a number as if the
        // first had not happened.
        QCOMPARE(m_server->Update_Adjustment(number, 1, header(QDate(2026, 3, 1)),
                                             lines({{"A'1", "", "", 0, 5, 5}}), 0),
                 QString());
    }

    void typedNumberTwice() {
        QString number = QStringLiteral("R1");
        // A register without lines is accepted and stores its header, which is enough to occupy
        // the number R1 for the second attempt.
        QCOMPARE(m_server->Update_Adjustment(number, 1, header(kDay), lines({}), 0), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("itemaj")), 1);
        const QString answer = m_server->Update_Adjustment(number, 1, header(kDay),
                                                           lines({{"A'1", "", "", 0, 5, 5}}), 0);
        QVERIFY2(answer.contains(QStringLiteral("(Duplicate Entry)")) &&
                     answer.contains(QStringLiteral("'Next No.' in the Adjustment Register No. "
                                                    "Setup Screen")),
                 qPrintable(answer));
        // The duplicate is refused as a whole, so its line of +5 does not reach the stock.
        QCOMPARE(stock(QStringLiteral("A'1")), 0.0);
    }

    void editOfMissingRegister() {
        QString number = QStringLiteral("NONE");
        QCOMPARE(m_server->Update_Adjustment(number, 2, header(kDay), lines({}), 0),
                 Posting::kNotFoundUpdate);
    }

    void costAdjustmentSetsAverageCost() {
        exec(QStringLiteral("UPDATE item SET avecost = 10, stock = 7 WHERE uid = 'POLO'"));
        QCOMPARE(takeStockLock(), QString());
        QString number = Posting::kAutoNo;
        // In a cost adjustment the three figures of a line are the stock on hand, the old cost and
        // the new cost: 7 pieces go from 10 to 12.50. The new cost replaces the average cost and
        // the stock stays at 7.
        QCOMPARE(m_server->Update_CostAdjustment(number, 1, header(kDay),
                                                 lines({{"POLO", "RED", "S", 7, 10, 12.5}}), 0),
                 QString());
        QCOMPARE(number, QStringLiteral("CADJ000001"));
        const Recordset cell =
            rows(QStringLiteral("SELECT stock, avecost FROM item WHERE uid = 'POLO'"));
        QCOMPARE(cell.toDouble(u"avecost"), 12.5);
        QCOMPARE(cell.toDouble(u"stock"), 7.0);
        const Recordset line = rows(QStringLiteral("SELECT * FROM itemcostajdetail"));
        QCOMPARE(line.text(u"autonum"), QStringLiteral("CADJ00000100000"));
        QCOMPARE(line.money(u"cost"), Money::fromCents(1000));
        // The unit column holds the change in cost, 12.50 - 10.00 = 2.50, while the cost column
        // keeps the old cost.
        QCOMPARE(line.money(u"unit"), Money::fromCents(250));
        QCOMPARE(line.money(u"extended"), Money::fromCents(3125));
        // No quantity moves in a cost adjustment, so qshp is 0 and the stock on hand is kept in
        // the two other quantity columns.
        QCOMPARE(line.toDouble(u"qshp"), 0.0);
        QCOMPARE(line.toDouble(u"qord"), 7.0);
        QCOMPARE(line.toDouble(u"qbord"), 7.0);
        QCOMPARE(locks(QStringLiteral("ALL")), 0);
        QCOMPARE(rows(QStringLiteral("SELECT invno FROM invcostaj")).text(u"invno"), number);

        // A saved register is not saved again: that would set the costs back.
        exec(QStringLiteral("UPDATE item SET avecost = 11 WHERE uid = 'POLO'"));
        QCOMPARE(takeStockLock(), QString());
        // The cost was set to 11 in between, so a repeated save would show up as 12.50. The
        // refusal must keep the 11 and still give back the lock taken for the attempt.
        const QString refused = m_server->Update_CostAdjustment(
            number, 2, header(kDay),
            lines({{"POLO", "RED", "S", 7, 10, 12.5, 2.5, "CADJ00000100000"}}), 0);
        QVERIFY(!refused.isEmpty());
        QCOMPARE(rows(QStringLiteral("SELECT avecost FROM item WHERE uid = 'POLO'"))
                     .toDouble(u"avecost"),
                 11.0);
        QCOMPARE(locks(QStringLiteral("ALL")), 0);
    }

    void costAdjustmentOfMissingCell() {
        QString number = Posting::kAutoNo;
        QCOMPARE(m_server->Update_CostAdjustment(
                     number, 1, header(kDay),
                     lines({{"A'1", "", "", 0, 4, 5}, {"POLO", "BLUE", "S", 0, 1, 2}}), 0),
                 QStringLiteral("Item No : POLO Item Row : BLUE Item Col : S not found! Check this "
                                "item then try again!"));
        // The first line alone would have raised this cost from 4 to 5. It stays at 4 because the
        // second line's missing cell undoes the register.
        QCOMPARE(rows(QStringLiteral("SELECT avecost FROM item WHERE uid = 'A''1'"))
                     .toDouble(u"avecost"),
                 4.0);
        QCOMPARE(m_tdb->count(QStringLiteral("itemcostaj")), 0);
    }

    void salesCostStatement_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("ok");
        QTest::newRow("bound update")
            << "update item set avecost = ?, lastcost = ? where uid = ?" << true;
        QTest::newRow("missing table") << "update nosuchtable set cost = ? where uid = ?" << false;
        QTest::newRow("not an update") << "delete from item where uid = ?" << false;
    }
    void salesCostStatement() {
        QFETCH(QString, sql);
        QFETCH(bool, ok);
        // The statement with three placeholders takes the cost twice, for avecost and lastcost,
        // and then the uid. The other statements get the shorter list.
        const QVariantList params = sql.count(u'?') == 3
                                        ? QVariantList{6.75, 6.75, QStringLiteral("A'1")}
                                        : QVariantList{6.75, QStringLiteral("A'1")};
        const QString answer = m_server->Update_SalesCost(sql, params);
        QCOMPARE(answer.isEmpty(), ok);
        if (!ok)
            QVERIFY2(answer.startsWith(QStringLiteral("Error :")), qPrintable(answer));
        const Recordset cell = rows(QStringLiteral("SELECT avecost FROM item WHERE uid = 'A''1'"));
        // The row must still exist after the delete statement, and a refused statement must leave
        // the cost at the 4 set by init().
        QCOMPARE(cell.recordCount(), 1);
        QCOMPARE(cell.toDouble(u"avecost"), ok ? 6.75 : 4.0);
    }
};

// The main function made here uses a QCoreApplication, so no display is needed. As the Q_OBJECT
// class is defined in this source file, the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestAdjustments)
#include "tst_adjustments.moc"
