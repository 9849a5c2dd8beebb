#include <QTest>
#include <QToolButton>

#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/so_GroupInput.h"
#include "desktop/so/so_MatrixInput.h"
#include "tests/desktop/OrderEntryFixture.h"
#include "ui/Dialogs.h"

// The sales order form opening the real matrix and group inputs by their names: what it hands
// over reaches the dialog, and the dialog's lines land in the order's grid.
class TestOrderLineInputs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void matrixItem_data();
    void matrixItem();
    void groupMember();

private:
    std::unique_ptr<OrderEntryFixture> m_fx;
};

void TestOrderLineInputs::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestOrderLineInputs::init() {
    m_fx = std::make_unique<OrderEntryFixture>();
    // The dialogs themselves in place of the fixture's stand-ins.
    desk::registerScreen("so_MatrixInput", [](QWidget* owner) {
        return new so_MatrixInput(so_MatrixInput::Mode::Sales, owner);
    });
    desk::registerScreen("so_GroupInput", [](QWidget* owner) {
        return new so_GroupInput(so_GroupInput::Mode::Sales, owner);
    });
    for (const auto& [row, col, rownum, colnum] : QList<std::tuple<QString, QString, int, int>>{
             {"Red", "S", 1, 1}, {"Red", "M", 1, 2}, {"Blue", "S", 2, 1}, {"Blue", "M", 2, 2}})
        m_fx->addItem("M1", "Shirt",
                      {{"itemrow", row},
                       {"itemcol", col},
                       {"rownum", rownum},
                       {"colnum", colnum},
                       {"itemused", 1},
                       {"itemtype", 3},
                       {"style", "G1"}});
}

void TestOrderLineInputs::cleanup() {
    m_fx.reset();
    desk::resetScreens();
}

void TestOrderLineInputs::matrixItem_data() {
    QTest::addColumn<bool>("backOrder");
    QTest::addColumn<QString>("bkOrd");
    QTest::newRow("sales order") << false << "0";
    QTest::newRow("back order") << true << "2";
}

void TestOrderLineInputs::matrixItem() {
    QFETCH(bool, backOrder);
    QFETCH(QString, bkOrd);
    Dialogs::Script script;
    auto form = m_fx->newOrder(backOrder);
    script.onForm("so_MatrixInput", [](QDialog& d) {
        auto& m = static_cast<so_MatrixInput&>(d);
        m.Form_Activate();
        // Blue M and Red S.
        m.grid()->setText(3, 1, "2");
        m.grid()->setText(2, 2, "1");
        m.fGrid_LostFocus();
        m.btnOK_Click();
    });
    box(form.get(), "txtItemNo")->setText("M1");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(script.pending(), 0);
    QCOMPARE(lines(form.get())->maxRows(), 2);
    QCOMPARE(
        rowOf(form.get(), 1),
        (QStringList{"M1", "Shirt", "Blue", "M", "001", "2", "0",  bkOrd, "EACH", "12.50", "25.00",
                     "N",  "",      "",     "N", "N",   "",  "mp", "1",   "",     "Y",     "0"}));
    QCOMPARE(rowOf(form.get(), 2).mid(2, 2), (QStringList{"Red", "S"}));
    // The item box is empty again for the next line.
    QCOMPARE(box(form.get(), "txtItemNo")->text(), QString());
}

void TestOrderLineInputs::groupMember() {
    m_fx->fx.db().execute("DELETE FROM set_default WHERE form_name = 'sodefault'");
    m_fx->fx.db().execute(
        "INSERT INTO set_default (form_name, setting01) VALUES ('sodefault', '0|0|1|0|0')");
    Dialogs::Script script;
    auto form = m_fx->newOrder();
    lines(form.get())->setMaxRows(2);
    lines(form.get())->setText(1, 1, "L1");
    lines(form.get())->setText(1, 2, "L2");
    lines(form.get())->setActiveCell(1, 2);
    child<QToolButton>(form.get(), "ribbonInsert")->setChecked(true);
    script.onForm("so_GroupInput", [](QDialog& d) {
        auto& g = static_cast<so_GroupInput&>(d);
        QCOMPARE(g.windowTitle(), QString(" Item Group : G1"));
        g.Form_Activate();
        grid::SpreadGrid& grid = *g.grid();
        QCOMPARE(grid.maxRows(), 4);
        grid.setActiveCell(so_GroupInput::Qty, 3);
        grid.setText(so_GroupInput::Qty, 3, "5");
        grid.setActiveCell(so_GroupInput::Qty, 4);
        g.btnOK_Click();
    });
    box(form.get(), "txtItemNo")->setText("M1");
    form->itemEntry().lookUpLineItem();
    QCOMPARE(script.pending(), 0);
    // Inserted before the active line.
    QCOMPARE(lines(form.get())->maxRows(), 3);
    QCOMPARE(rowOf(form.get(), 2).mid(0, 8),
             (QStringList{"M1", "Shirt", "Blue", "S", "001", "5", "0", "0"}));
    QCOMPARE(lines(form.get())->getText(1, 3), QString("L2"));
}

QTEST_MAIN(TestOrderLineInputs)
#include "tst_orderlineinputs.moc"
