/*
 * Checks how saving the beginning inventory changes item stock, average cost, the itembeg rows and
 * the stock lock. A test builds the form's rows as an in-memory recordset, passes them with a
 * begin date to Update_BegInventory and reads the tables back with SQL. Empty text from the server
 * means success; a refusal is compared word for word. The expected figures build on the two cells
 * that init inserts: A with 10 at a cost of 5, and B'1 with 0 at 3.
 */
#include <QTest>

#include "ServerFixture.h"
#include "server/Posting.h"

namespace {

// One row of the form. An empty transnum asks for a new itembeg row, a filled one such as
// 0000000001 names the stored row to change. stockdiff is the change in quantity as the form sees
// it and may disagree with what is stored.
struct Beg {
    QString transnum, uid, row, col;
    double begstock, begcost, stockdiff;
};

// Keeps the order of the list, which movingAverageCost relies on: the first new row becomes
// 0000000001, the second 0000000002.
Recordset begRows(const QList<Beg>& list) {
    const auto text = [](const char* n, int size) {
        return FieldDef{QString::fromLatin1(n), FieldType::Text, size};
    };
    const auto number = [](const char* n) {
        return FieldDef{QString::fromLatin1(n), FieldType::Double, 0};
    };
    // The modified and input columns are declared but not filled by the loop below, so the rows
    // arrive without stamps.
    Recordset rs = Recordset::inMemory(
        {text("transnum", 10), text("uid", 25), text("uname", 45), number("begstock"),
         number("begcost"), text("itemrow", 10), text("itemcol", 10), number("stockdiff"),
         FieldDef{QStringLiteral("modifieddate"), FieldType::Date, 0},
         FieldDef{QStringLiteral("modifiedtime"), FieldType::Time, 0}, text("modifiedby", 10),
         FieldDef{QStringLiteral("inputdate"), FieldType::Date, 0},
         FieldDef{QStringLiteral("inputtime"), FieldType::Time, 0}, text("inputby", 10)});
    for (const Beg& b : list) {
        rs.addNew();
        rs.setValue(u"transnum", b.transnum);
        rs.setValue(u"uid", b.uid);
        rs.setValue(u"uname", b.uid + QStringLiteral(" name"));
        rs.setValue(u"begstock", b.begstock);
        rs.setValue(u"begcost", b.begcost);
        rs.setValue(u"itemrow", b.row);
        rs.setValue(u"itemcol", b.col);
        rs.setValue(u"stockdiff", b.stockdiff);
        rs.update();
    }
    return rs;
}

// One day after the closing date that refusals sets, so it is the first open day there.
const QDate kBegin(2026, 1, 1);

}  // namespace

class TestBegInventory : public QObject, private ServerFixture {
    Q_OBJECT

    Recordset cell(const QString& uid) {
        // The uid alone finds one row because init gives each uid a single cell. A second cell for
        // a uid would need itemrow and itemcol in this filter.
        return rows(QStringLiteral("SELECT stock, avecost FROM item WHERE uid = ?"), {uid});
    }
    // Takes the stock lock as ANN on PC1 and returns empty text when it is granted.
    // Update_BegInventory gives the lock back, so a test that wants it held must take it again
    // before the next save. Saves without it beforehand work too, as several tests show.
    QString takeLock() {
        return m_server->Sets_Lock(QStringLiteral("stock"), QStringLiteral("Beginning Inventory"),
                                   QStringLiteral("Beginning Inventory Entry"),
                                   QStringLiteral("ALL"), 1, QStringLiteral("PC1"),
                                   QStringLiteral("ANN"));
    }
    // Counts without looking at the holder, so a lock from any workstation is seen.
    int stockLocks() {
        return m_tdb->count(QStringLiteral("locktable"),
                            QStringLiteral("tablename = 'stock' AND uidvalue = 'ALL'"));
    }
    // Every cell's stock is its stock before the beginning inventory plus its beginning stock.
    void checkStockFollowsBeginningRows(const QMap<QString, double>& before) {
        // The map holds stock without beginning rows and stays the same through a test: once A's 4
        // has become 6, the expected stock is 10 + 6 = 16.
        for (auto it = before.begin(); it != before.end(); ++it) {
            // SUM over no rows gives NULL, which COALESCE turns into 0. B'1 needs this after its
            // row is removed.
            const double beg = rows(QStringLiteral("SELECT COALESCE(SUM(begstock), 0) AS q FROM "
                                                   "itembeg WHERE uid = ?"),
                                    {it.key()})
                                   .toDouble(u"q");
            QCOMPARE(cell(it.key()).toDouble(u"stock"), it.value() + beg);
        }
    }

private slots:
    void init() {
        openDatabaseAndServer();
        Clock::setForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        // The doubled quote stores the uid B'1, so the server has to cope with a quote inside a
        // key.
        exec(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, avecost) VALUES "
                           "('A', '', '', 10, 5), ('B''1', 'RED', 'S', 0, 3)"));
    }
    void cleanup() { closeAll(); }

    // The moving average: the old beginning quantity at its cost goes out, the new comes in.
    void movingAverageCost() {
        const QMap<QString, double> before = {{"A", 10}, {"B'1", 0}};
        QCOMPARE(takeLock(), QString());
        QCOMPARE(
            m_server->Update_BegInventory(
                begRows({{"", "A", "", "", 4, 8, 4}, {"", "B'1", "RED", "S", 2, 3.5, 2}}), kBegin),
            QString());
        QCOMPARE(stockLocks(), 0);
        Recordset beg = rows(QStringLiteral("SELECT * FROM itembeg ORDER BY transnum"));
        QCOMPARE(beg.recordCount(), 2);
        QCOMPARE(beg.text(u"transnum"), QStringLiteral("0000000001"));
        QCOMPARE(beg.date(u"begdate"), kBegin);
        QCOMPARE(beg.text(u"uname"), QStringLiteral("A name"));
        beg.moveNext();
        QCOMPARE(beg.text(u"transnum"), QStringLiteral("0000000002"));
        // Q = 14, V = 82: 82 / 14 to four decimals.
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"stock"), 14.0);
        // QCOMPARE allows doubles only a tiny relative difference, so an unrounded 5.857142...
        // would fail here.
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"avecost"), 5.8571);
        // B'1 had no stock, so its old cost of 3 carries no weight: 2 * 3.5 / 2 = 3.5.
        QCOMPARE(cell(QStringLiteral("B'1")).toDouble(u"avecost"), 3.5);
        checkStockFollowsBeginningRows(before);

        // 4 at 8 becomes 6 at 8: Q = 16, V = 98 (as far as 5.8571 carries it), 6.125.
        QCOMPARE(takeLock(), QString());
        // 14 * 5.8571 = 81.9994, less 4 * 8 and plus 6 * 8, is 97.9994. Divided by 16 that is
        // 6.1249625, stored as 6.125.
        QCOMPARE(
            m_server->Update_BegInventory(begRows({{"0000000001", "A", "", "", 6, 8, 2}}), kBegin),
            QString());
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"stock"), 16.0);
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"avecost"), 6.125);
        checkStockFollowsBeginningRows(before);

        // A cost-only change moves the average, not the stock.
        QCOMPARE(
            m_server->Update_BegInventory(begRows({{"0000000001", "A", "", "", 6, 10, 0}}), kBegin),
            QString());
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"stock"), 16.0);
        // 16 * 6.125 = 98, less 6 * 8 and plus 6 * 10, is 110, and 110 / 16 = 6.875.
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"avecost"), 6.875);

        // Zero removes the row and its stock; with nothing left the cost is the row's own.
        QCOMPARE(m_server->Update_BegInventory(
                     begRows({{"0000000002", "B'1", "RED", "S", 0, 4, -2}}), kBegin),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("itembeg")), 1);
        QCOMPARE(cell(QStringLiteral("B'1")).toDouble(u"stock"), 0.0);
        // With a quantity of 0 there is nothing to divide by, so the 4 comes from the submitted
        // row and not from the stored 3.5.
        QCOMPARE(cell(QStringLiteral("B'1")).toDouble(u"avecost"), 4.0);
        checkStockFollowsBeginningRows(before);
    }

    // The stock follows the stored beginning rows, even when the form showed an old figure.
    void staleFormDifferenceIsNotAddedTwice() {
        QCOMPARE(m_server->Update_BegInventory(begRows({{"", "A", "", "", 4, 5, 4}}), kBegin),
                 QString());
        // The stored row has 4, so the true difference is 2 while the form reports 6. Adding the 6
        // would give 20 instead of 16.
        QCOMPARE(
            m_server->Update_BegInventory(begRows({{"0000000001", "A", "", "", 6, 5, 6}}), kBegin),
            QString());
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"stock"), 16.0);
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"avecost"), 5.0);
    }

    // Another workstation's stock lock is neither removed nor worked around.
    void anotherWorkstationsLockRefuses() {
        QCOMPARE(
            m_server->Sets_Lock(QStringLiteral("stock"), QStringLiteral("Beginning Inventory"),
                                QStringLiteral("Beginning Inventory Entry"), QStringLiteral("ALL"),
                                1, QStringLiteral("PC2"), QStringLiteral("BOB")),
            QString());
        QCOMPARE(m_server->Update_BegInventory(begRows({{"", "A", "", "", 4, 8, 4}}), kBegin),
                 QStringLiteral("Beginning Inventory: 'ALL' is being used in the Beginning "
                                "Inventory Entry by User 'BOB' on Machine : 'PC2'"));
        QCOMPARE(stockLocks(), 1);
        QCOMPARE(m_tdb->count(QStringLiteral("itembeg")), 0);
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"stock"), 10.0);
    }

    void newDateMovesEveryRow() {
        QCOMPARE(m_server->Update_BegInventory(begRows({{"", "A", "", "", 4, 8, 4}}), kBegin),
                 QString());
        // Only B'1 is in this save, yet A's row takes the new date as well, so DISTINCT finds a
        // single begdate.
        QCOMPARE(m_server->Update_BegInventory(begRows({{"", "B'1", "RED", "S", 1, 3, 1}}),
                                               kBegin.addDays(31)),
                 QString());
        Recordset beg = rows(QStringLiteral("SELECT DISTINCT begdate FROM itembeg"));
        QCOMPARE(beg.recordCount(), 1);
        QCOMPARE(beg.date(u"begdate"), kBegin.addDays(31));
    }

    // A refused save changes nothing, and still gives the stock lock back.
    void refusals_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("answer");
        // B'1 exists only as RED / S, which makes BLUE / S the missing cell.
        QTest::newRow("missing cell") << kBegin << "B'1"
                                      << "Item No : B'1 Item Row : BLUE Item Col : S not found! "
                                         "Check this item then try again!";
        // The date equals closeddate, so the closing day itself counts as closed. A has no BLUE /
        // S cell either, but the period message is the one returned.
        QTest::newRow("closed period")
            << QDate(2025, 12, 31) << "A"
            << "The transaction date entered falls into the period which has been closed. Once "
               "the period is closed, any transaction can't be saved into the closed period !";
    }
    void refusals() {
        QFETCH(QDate, date);
        QFETCH(QString, item);
        QFETCH(QString, answer);
        exec(QStringLiteral("UPDATE glinfo SET closeddate = ?"), {QDate(2025, 12, 31)});
        QCOMPARE(takeLock(), QString());
        // The first row is valid on its own. A staying at 10 and 5 shows that one bad row keeps
        // the whole list from being saved.
        QCOMPARE(m_server->Update_BegInventory(
                     begRows({{"", "A", "", "", 4, 8, 4}, {"", item, "BLUE", "S", 1, 1, 1}}), date),
                 answer);
        QCOMPARE(m_tdb->count(QStringLiteral("itembeg")), 0);
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"stock"), 10.0);
        QCOMPARE(cell(QStringLiteral("A")).toDouble(u"avecost"), 5.0);
        QCOMPARE(stockLocks(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBegInventory)
#include "tst_beginventory.moc"
