/*
 * Runs the beginning inventory form against a small item table and compares three things: the
 * grid, the lines the form would send, and the database after a save. A test opens the form
 * through open(), which fills the grid, then enters values with type() so that the leave rule of
 * the cell runs. It queues its answers to message boxes in a Dialogs::Script before the call that
 * brings them up. The seeded quantities, costs and numbers recur as literals in the expected
 * values, so a change to addItems() reaches most of the tests.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/Recordset.h"
#include "desktop/in/inv_BegInventory.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/grid/SpreadGrid.h"

// The beginning inventory: the cells with what is stored of them, the cells' leave rules, the
// lines Save sends and what the posting makes of them, the stock lock, the date box and the
// read-only state after a successful save.
class TestBegInventory : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls these three by name: initTestCase once, init and cleanup around each test
    // function and, where there is a _data function, around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    void listedWithWhatIsStored();
    void leaveRules_data();
    void leaveRules();
    void linesSent_data();
    void linesSent();
    void savedThenReadOnly();
    void refusedSaveStaysEditable_data();
    void refusedSaveStaysEditable();
    void lockHeldElsewhere();
    void badDate_data();
    void badDate();
    void emptyItemTable();
    void sortedLinesSaved();
    void render();

private:
    // Writes the stock directly, without any posting. uidcopy joins item and row with a bar, so C
    // with row Red is stored as "C|Red" and A as "A|". The one cost goes into both cost and
    // avecost.
    void addCell(const QString& uid, const QString& row, double stock, double cost) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uidcopy, uname, stock, cost, "
            "avecost) VALUES (?, ?, '', ?, ?, ?, ?, ?)",
            {uid, row, uid + "|" + row, "Desc " + uid, stock, cost, cost});
    }
    // The fixed begdate is what the date box is expected to show as 01/01/2026 once the form is
    // open.
    void addBeg(const QString& transnum, const QString& uid, const QString& row, double qty,
                double cost) {
        m_fx->db().execute(
            "INSERT INTO itembeg (transnum, begdate, uid, uname, itemrow, itemcol, "
            "begstock, begcost) VALUES (?, ?, ?, 'x', ?, '', ?, ?)",
            {transnum, QDate(2026, 1, 1), uid, row, qty, cost});
    }
    // A has no beginning row; B one of 4 at 2.00; C one of 6 at 1.00.
    void addItems() {
        // The stock of B and C equals their beginning quantity, so the expected stock after a save
        // is simply the old stock plus the difference sent. The two numbers used here make
        // 0000000003 the next one.
        addCell("A", "", 0, 3);
        addCell("B", "", 4, 2);
        addCell("C", "Red", 6, 1);
        addBeg("0000000001", "B", "", 4, 2);
        addBeg("0000000002", "C", "Red", 6, 1);
    }
    // The form is not shown here, so its activation is called by hand; the tests read the grid
    // straight afterwards.
    std::unique_ptr<inv_BegInventory> open() {
        auto f = std::make_unique<inv_BegInventory>();
        f->Form_Activate();
        return f;
    }
    // Setting the text alone does not leave the cell. The last step moves to the other entry
    // column of the same row, from 6 (quantity) to 7 (cost) or back, and so triggers the leave
    // rule.
    static void type(grid::SpreadGrid& g, int col, int row, const QString& text) {
        g.setActiveCell(col, row);
        g.setText(col, row, text);
        g.setActiveCell(col == 6 ? 7 : 6, row);
    }
    double stock(const QString& uid) {
        return m_fx->db().query("SELECT stock FROM item WHERE uid = ?", {uid}).toDouble(u"stock");
    }
    // Counts the stock locks of every user, so a lock held by another workstation is included.
    int stockLocks() {
        return m_fx->db()
            .query("SELECT COUNT(*) AS n FROM locktable WHERE tablename = 'stock'")
            .toInt(u"n");
    }
    // Made anew in init and dropped in cleanup. The forms are locals of the tests and are
    // destroyed before it.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip in initTestCase skips the whole class, so the seeding in init does not run on a server
// database.
void TestBegInventory::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestBegInventory::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    addItems();
}

void TestBegInventory::cleanup() {
    m_fx.reset();
}

// Columns 8 to 10 keep the stored key, quantity and cost beside the editable columns 6 and 7. For
// C they are 0000000002, 6 and 1.00. A has no beginning row, so its key and quantities are empty
// while its cost of 3.00 comes from the item.
void TestBegInventory::listedWithWhatIsStored() {
    auto f = open();
    grid::SpreadGrid& g = *f->grid();
    QCOMPARE(g.maxRows(), 3);
    auto line = [&](int r) {
        QStringList cells;
        for (int c = 1; c <= 10; ++c)
            cells << g.getText(c, r);
        return cells;
    };
    QCOMPARE(line(1), (QStringList{"A", "Desc A", "", "", "", "", "3.00", "", "", "3.00"}));
    QCOMPARE(line(3),
             (QStringList{"C", "Desc C", "Red", "", "", "6", "1.00", "0000000002", "6", "1.00"}));
    QCOMPARE(child<QLineEdit>(f.get(), "meinvdate")->text(), QString("01/01/2026"));
    QCOMPARE(g.activeCol(), 6);
    QCOMPARE(g.activeRow(), 1);
    QCOMPARE(f->changedLines().recordCount(), 0);  // nothing typed, nothing sent
}

// A quantity that is zero or no number becomes an empty cell, a cost becomes ".00". An accepted
// entry stays as typed: 2.5 is not padded to 2.50.
void TestBegInventory::leaveRules_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("quantity 0") << 6 << "0"
                                << "";
    QTest::newRow("quantity text") << 6 << "abc"
                                   << "";
    QTest::newRow("quantity 5") << 6 << "5"
                                << "5";
    QTest::newRow("cost 0") << 7 << "0"
                            << ".00";
    QTest::newRow("cost text") << 7 << "abc"
                               << ".00";
    QTest::newRow("cost 2.5") << 7 << "2.5"
                              << "2.5";
}

void TestBegInventory::leaveRules() {
    QFETCH(int, col);
    QFETCH(QString, typed);
    auto f = open();
    // Row 2 is item B with 4 at 2.00 stored, so the expected blank or ".00" also shows that a
    // rejected entry does not fall back to the stored value.
    type(*f->grid(), col, 2, typed);
    QTEST(f->grid()->getText(col, 2), "kept");
}

// The difference is the new quantity less the stored one, and the posting adds it to the stock.
// Clearing C gives 0 - 6 = -6 and a stock of 0; raising B to 10 gives 10 - 4 = 6 and a stock of
// 10. A change of cost alone still sends a line, with difference 0. An empty key marks a row that
// has no beginning record yet.
void TestBegInventory::linesSent_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("stockAfter");
    QTest::newRow("new quantity") << 1 << 6 << "5"
                                  << "" << 5.0 << 3.0 << 5.0 << 5.0;
    QTest::newRow("cost only, keyed row") << 2 << 7 << "2.5"
                                          << "0000000001" << 4.0 << 2.5 << 0.0 << 4.0;
    QTest::newRow("keyed row cleared") << 3 << 6 << ""
                                       << "0000000002" << 0.0 << 1.0 << -6.0 << 0.0;
    QTest::newRow("keyed row raised") << 2 << 6 << "10"
                                      << "0000000001" << 10.0 << 2.0 << 6.0 << 10.0;
}

void TestBegInventory::linesSent() {
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, typed);
    auto f = open();
    type(*f->grid(), col, row, typed);
    // A cost typed for a row without key or quantity is no line.
    type(*f->grid(), 7, 1, row == 1 ? "3.00" : "9");
    // Taken before the save, so that the line can be compared with the table row and its uid can
    // name the item whose stock is read afterwards.
    Recordset sent = f->changedLines();
    QCOMPARE(sent.recordCount(), 1);
    sent.moveFirst();
    QTEST(sent.text(u"transnum"), "key");
    QTEST(sent.toDouble(u"begstock"), "quantity");
    QTEST(sent.toDouble(u"begcost"), "cost");
    QTEST(sent.toDouble(u"stockdiff"), "difference");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    f->btnOK_Click();
    QCOMPARE(script.messages(), QStringList{"Beginning Inventory updated successfully!"});
    QTEST(stock(sent.text(u"uid")), "stockAfter");
    QCOMPARE(stockLocks(), 0);
}

void TestBegInventory::savedThenReadOnly() {
    auto f = open();
    type(*f->grid(), 6, 1, "2");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    click(f.get(), "btnOK");
    QCOMPARE(script.log().last().icon, MsgIcon::Information);
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(f->grid()->mode(), grid::SpreadGrid::Mode::ReadOnly);
    QVERIFY(!child<QPushButton>(f.get(), "btnOK")->isEnabled());
    QCOMPARE(child<QPushButton>(f.get(), "btnCancel")->text(), QString("E&xit"));
    // A had no beginning row, so the save inserts one under the number following the two seeded
    // ones.
    QCOMPARE(m_fx->db()
                 .query("SELECT begstock FROM itembeg WHERE uid = 'A' AND transnum = '0000000003'")
                 .toDouble(u"begstock"),
             2.0);
    // Called directly, because the button is disabled by now and a click would not get through.
    // Posting the 2 a second time would leave a stock of 4.
    f->btnOK_Click();  // a second save is not possible
    QCOMPARE(script.pending(), 0);
    QCOMPARE(stock("A"), 2.0);
}

void TestBegInventory::refusedSaveStaysEditable_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("closed period") << "closed";
    QTest::newRow("item gone") << "item gone";
}

void TestBegInventory::refusedSaveStaysEditable() {
    QFETCH(QString, ending);
    auto f = open();
    type(*f->grid(), 6, 1, "2");
    // The obstacle is set up after the form has loaded and the quantity is typed, so the form
    // still holds a line for A and the refusal has to come during the save.
    if (ending == "closed")
        m_fx->db().execute("UPDATE glinfo SET closeddate = ?", {QDate::currentDate()});
    else
        m_fx->db().execute("DELETE FROM item WHERE uid = 'A'");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    f->btnOK_Click();
    QCOMPARE(script.log().last().title, QString());
    QCOMPARE(f->grid()->mode(), grid::SpreadGrid::Mode::Normal);
    QVERIFY(child<QPushButton>(f.get(), "btnOK")->isEnabled());
    QCOMPARE(stockLocks(), 0);
    // The typed quantity survives the refusal, so the user can save again without entering it
    // anew.
    QCOMPARE(f->grid()->getText(6, 1), QString("2"));
}

void TestBegInventory::lockHeldElsewhere() {
    m_fx->login("PC2", "ANN");
    // An empty answer means that the lock was granted. ANN takes it from PC2, then the login goes
    // back to PC1 for the form.
    QCOMPARE(desk::gServer->Sets_Lock("stock", "Adjustment Register No.",
                                      "Inventory Adjustment Entry", "ALL", 1, "PC2", "ANN"),
             QString());
    m_fx->login("PC1", "BOB");
    auto f = open();
    type(*f->grid(), 6, 1, "2");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    f->btnOK_Click();
    QCOMPARE(script.messages().last(),
             QString("Beginning Inventory: 'ALL' is being used in the Inventory Adjustment Entry "
                     "by User 'ANN' on Machine : 'PC2'"));
    QCOMPARE(stock("A"), 0.0);
    // The one lock left is ANN's: the refused save neither adds its own nor removes hers.
    QCOMPARE(stockLocks(), 1);
    QVERIFY(child<QPushButton>(f.get(), "btnOK")->isEnabled());
}

// Six digits are read as month, day and two-digit year, so 020326 becomes 02/03/2026. An empty box
// is filled with today's date without a message.
void TestBegInventory::badDate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("no date") << "13/45/2026" << true;
    QTest::newRow("digits") << "020326" << false;
    QTest::newRow("empty") << "" << false;
}

void TestBegInventory::badDate() {
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    auto f = open();
    auto* date = child<QLineEdit>(f.get(), "meinvdate");
    Dialogs::Script script;
    // The save checks the box as it stands.
    date->setText("13/45/2026");
    // setText does not leave the box, so the invalid date is still in it when the save reads it.
    script.answer(MsgAnswer::Ok);
    f->btnOK_Click();
    QCOMPARE(script.messages().last(), QString("Date or Date format is invalid!"));
    QCOMPARE(stockLocks(), 0);
    // Leaving the box: a refused text gives today's date.
    date->setText(typed);
    // An answer is queued just for the row that expects a message box.
    if (refused)
        script.answer(MsgAnswer::Ok);
    f->meinvdate_LostFocus();
    const QString today = QDate::currentDate().toString("MM/dd/yyyy");
    QCOMPARE(date->text(), refused || typed.isEmpty() ? today : QString("02/03/2026"));
}

void TestBegInventory::emptyItemTable() {
    // The test deletes nothing from itembeg, yet the box shows today's date: without listed items
    // no stored date is taken over.
    m_fx->db().execute("DELETE FROM item");
    auto f = open();
    QCOMPARE(f->grid()->maxRows(), 0);
    QCOMPARE(child<QLineEdit>(f.get(), "meinvdate")->text(),
             QDate::currentDate().toString("MM/dd/yyyy"));
    QCOMPARE(f->changedLines().recordCount(), 0);
}

// The sort reorders the lines with what they keep; the save works on them as they stand.
void TestBegInventory::sortedLinesSaved() {
    auto f = open();
    Dialogs::Script script;
    // The handler is registered before the click because the sort dialog opens and closes within
    // it.
    script.onForm("", [](QDialog& d) {
        auto* key = d.findChild<QComboBox*>("cboSort_0");
        key->setCurrentIndex(key->findText("Item No."));
        d.findChild<QComboBox*>("cboAsc_0")->setCurrentText("DESCENDING");
        click(&d, "btnSort");
    });
    click(f.get(), "btnSort");
    grid::SpreadGrid& g = *f->grid();
    QCOMPARE(g.getText(1, 1), QString("C"));
    // Descending order gives C, B, A. The stored key has moved with C from row 3 to row 1.
    QCOMPARE(g.getText(8, 1), QString("0000000002"));
    type(g, 6, 3, "7");
    QCOMPARE(g.getText(1, 3), QString("A"));
    script.answer(MsgAnswer::Ok);
    f->btnOK_Click();
    QCOMPARE(stock("A"), 7.0);
    // C stood in row 3 when the form was loaded. Its unchanged stock shows that the 7 typed there
    // after the sort went to A, not to the line that was there before.
    QCOMPARE(stock("C"), 6.0);
}

// Shows the form first, so that the layout gives real positions. The checks ask that the grid ends
// inside the window and that the date label is neither cut off nor runs into its box.
void TestBegInventory::render() {
    auto f = std::make_unique<inv_BegInventory>();
    f->show();
    f->Form_Activate();
    f->grid()->setActiveCell(6, 2);
    f->grid()->setFocus();
    f->grab().save(renderPath("beginventory.png"));
    QVERIFY(f->width() > f->grid()->geometry().right());
    auto* label = f->findChild<QLabel*>("lblDate");
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(label->geometry().right() < child<QLineEdit>(f.get(), "meinvdate")->x());
}

QTEST_MAIN(TestBegInventory)
#include "tst_beginventory.moc"
