/*
 * Runs the price lookup popup against a small company database and checks what it shows for an
 * item and a customer. Before each test, init builds the database, an owner form and customer C1;
 * the test then writes its item, its price codes and perhaps a last sale, and opens the popup on
 * them. The checks read the popup's grid by rows: 1 is the description, 2 the upper quantities, 3
 * the standard price, 4 the resulting price and 5 the discount. The last test compares the popup
 * with the line pricing function for methods 0 to 10.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "common/lookup/mm_lookup.h"
#include "desktop/PopupRegistry.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/in/inv_Pricedet.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using popups::Kind;
using WindowPlacement::pixels;

namespace {

// One price code: its sides (with whether each is a number rather than a group), priority,
// method, upper quantities, level values.
struct Code {
    // A code left at its defaults applies to all items and all customers; the leading blank is
    // part of the stored text. The tests fill this struct with designated initializers, which must
    // follow the declaration order, so moving a field breaks them.
    QString item = QStringLiteral(" All Items");
    bool isItem = false;
    QString customer = QStringLiteral(" All Customers");
    bool isCustomer = false;
    // The smaller number wins: in shows_data a code of priority 3 beats one of priority 4.
    int priority = 9;
    int method = 0;
    // The two lists pair up by index: p.at(k) is the value for quantities up to to.at(k). The
    // method decides what the value means: on a price of 20.00, a 1 under method 1 takes off an
    // amount and gives 19.00, while a 15 under method 0 is a percent and gives 17.00.
    QList<double> to = {};
    QList<double> p = {};
};

}  // namespace

// The macro specializes a Qt template, so it has to stand outside the unnamed namespace that holds
// Code. The codes column of shows_data stores a QList of this type.
Q_DECLARE_METATYPE(Code)

// The price lookup opened as an entry form opens it: the rule it finds for an item and a
// customer, its levels, prices and discounts, and the lists of price codes.
class TestPriceLookup : public QObject {
    Q_OBJECT

private slots:
    // The owner form has to be the active window because one test sends it key presses. C1 gets
    // the price level WHOLESALE, which is what codes for a customer group are matched against.
    void init() {
        m_fx = std::make_unique<MasterFormFixture>();
        m_form = std::make_unique<QWidget>();
        m_form->setGeometry(200, 150, 600, 400);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_fx->db().execute(
            "INSERT INTO customer (uid, uname, pricelevel) VALUES ('C1', 'First', 'WHOLESALE')");
    }
    // The popups go first, while their owner form and the database still exist, then the form,
    // then the database. The registry outlives a single test, so a popup left loaded would carry
    // its state into the next one.
    void cleanup() {
        popups::unloadAll();
        m_form.reset();
        m_fx.reset();
    }

    void shows_data();
    void shows();
    void samePairOnce();
    void missingSides();
    void detailListsAllItemsRule();
    void lookupsWithoutChoiceEmpty();
    void itemFormKeyToggles();
    void render();
    void agreesWithLinePricing_data();
    void agreesWithLinePricing();

private:
    // The item's own pricecode, SHIRTS, is its item group: a code whose item side is SHIRTS with
    // isItem false reaches I1 through it.
    void item(double price, double cost) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode) VALUES "
            "('I1', '', '', 'Shirt', ?, ?, 'SHIRTS')",
            {price, cost});
    }
    // The values are bound by position: seven leading ones, five quantities, five level values.
    // Shorter lists are padded with 0, so {10, 9999999} is stored as 10, 9999999, 0, 0, 0 and the
    // popup shows two columns. Entries past the fifth are dropped.
    void code(const QString& number, const Code& c) {
        QVariantList values{number,       c.item,     c.isItem, c.customer,
                            c.isCustomer, c.priority, c.method};
        for (int k = 0; k < 5; ++k)
            values << (k < c.to.size() ? c.to.at(k) : 0.0);
        for (int k = 0; k < 5; ++k)
            values << (k < c.p.size() ? c.p.at(k) : 0.0);
        m_fx->db().execute(
            "INSERT INTO pricecode (transnum, uid, isitem, uname, iscustomer, priority, method, "
            "to1, to2, to3, to4, to5, p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES (?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
            values);
    }
    // Gives C1 one invoice with one line for I1, the source of the price that method 10 looks for.
    void lastSale(double unit) {
        m_fx->db().execute(
            "INSERT INTO soinv (invno, type, custno, invdate) VALUES ('N1', 'INV', 'C1', "
            "'2026-03-01')");
        m_fx->db().execute(
            "INSERT INTO soinvdetail (autonum, invno, itemno, unit) VALUES ('1', 'N1', 'I1', ?)",
            {unit});
    }
    // The popup belongs to the registry, so the reference holds only until it is unloaded. The
    // static_cast checks nothing at run time and relies on PriceLookup being registered for this
    // class alone.
    inv_Pricedet& open(const QString& itemNo, const QString& custNo) {
        popups::openPriceLookup(m_form.get(), itemNo, custNo);
        return *static_cast<inv_Pricedet*>(popups::loaded(Kind::PriceLookup));
    }
    // The grid's row r, its columns joined by "|".
    static QString row(const inv_Pricedet& p, int r) {
        QStringList cells;
        // Columns count from 1, and getText takes the column before the row.
        for (int c = 1; c <= p.grid().maxCols(); ++c)
            cells << p.grid().getText(c, r);
        return cells.join(u'|');
    }

    std::unique_ptr<MasterFormFixture> m_fx;
    std::unique_ptr<QWidget> m_form;
};

// Each case gives the codes, the item's price and cost, the last sale and the five grid rows
// expected. Columns are joined by a bar, so a description that fills only the first of two columns
// ends in one.
void TestPriceLookup::shows_data() {
    QTest::addColumn<QList<Code>>("codes");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("sold");  // the last invoice's unit price; below 0 none
    QTest::addColumn<QStringList>("rows");

    // Method 1 takes an amount off the price: 20 - 1 = 19.00 is 5.00 % off, and 20 - 2 = 18.00 is
    // 10.00 % off.
    const Code shirts{.item = "SHIRTS", .method = 1, .to = {10, 9999999}, .p = {1, 2}};
    QTest::newRow("1: two levels off the price")
        << QList<Code>{shirts} << 20.0 << 8.0 << -1.0
        << QStringList{"ALL CUST. ---- Item Group : SHIRTS|", "10|9999999", "20.00|20.00",
                       "19.00|18.00", "5.00 %|10.00 %"};
    // The same levels read as percents: 20 less 15 % is 17.00 and less 20 % is 16.00. The discount
    // row shows the stored figure as it is, without the two decimals of a computed one.
    Code percent = shirts;
    percent.method = 0;
    percent.p = {15, 20};
    QTest::newRow("0: the stored percents")
        << QList<Code>{percent} << 20.0 << 8.0 << -1.0
        << QStringList{"ALL CUST. ---- Item Group : SHIRTS|", "10|9999999", "20.00|20.00",
                       "17.00|16.00", "15 %|20 %"};
    // Method 2 starts from the cost: 8 plus 12.5 % is 9.00. The discount is still measured against
    // the price: (20 - 9) / 20 = 55.00 %.
    QTest::newRow("2: cost markup")
        << QList<Code>{{.item = "I1", .isItem = true, .method = 2, .to = {9999999}, .p = {12.5}}}
        << 20.0 << 8.0 << -1.0
        << QStringList{"ALL CUST. ---- Item : I1", "9999999", "20.00", "9.00", "55.00 %"};
    // Parentheses make five copies of the number; braces would make a list of two.
    const QList<double> groups(5, 9999999);
    // Here the level values are the prices themselves, one for each customer group, and every
    // column has the same upper quantity. The first discount is (15 - 10) / 15 = 33.33 %.
    QTest::newRow("9: the five groups")
        << QList<Code>{{.method = 9, .to = groups, .p = {10, 11, 12, 13, 14}}} << 15.0 << 8.0
        << -1.0
        << QStringList{"GROUP: 1|GROUP: 2|GROUP: 3|GROUP: 4|GROUP: 5",
                       "9999999|9999999|9999999|9999999|9999999", "15.00|15.00|15.00|15.00|15.00",
                       "10.00|11.00|12.00|13.00|14.00", "33.33 %|26.67 %|20.00 %|13.33 %|6.67 %"};
    QTest::newRow("10: the last invoice price")
        << QList<Code>{{.method = 10, .to = groups}} << 20.0 << 8.0 << 18.0
        << QStringList{"LAST INVOICE PRICE", "N/A", "20.00", "18.00", "10.00 %"};
    // Without an earlier sale, method 10 has no price to offer and the result is the same as with
    // no code at all: the item's own 20.00 and N/A elsewhere.
    QTest::newRow("10 never bought: no rule")
        << QList<Code>{{.method = 10, .to = groups}} << 20.0 << 8.0 << -1.0
        << QStringList{"N/A", "N/A", "N/A", "20.00", "N/A"};
    QTest::newRow("no rule") << QList<Code>{} << 20.0 << 8.0 << -1.0
                             << QStringList{"N/A", "N/A", "N/A", "20.00", "N/A"};
    // The codes are written in the losing order, so the insertion order cannot decide. The
    // customer's code would give 20 - 5 = 15.00; the item's gives 20 - 1 = 19.00.
    QTest::newRow("priority 3 wins over 4")
        << QList<Code>{{.item = "SHIRTS",
                        .customer = "C1",
                        .isCustomer = true,
                        .priority = 4,
                        .method = 1,
                        .to = {9999999},
                        .p = {5}},
                       {.item = "I1",
                        .isItem = true,
                        .priority = 3,
                        .method = 1,
                        .to = {9999999},
                        .p = {1}}}
        << 20.0 << 8.0 << -1.0
        << QStringList{"ALL CUST. ---- Item : I1", "9999999", "20.00", "19.00", "5.00 %"};
    QTest::newRow("customer's group, all items")
        << QList<Code>{{.customer = "WHOLESALE", .method = 1, .to = {9999999}, .p = {1}}} << 20.0
        << 8.0 << -1.0
        << QStringList{"Customer Group : WHOLESALE  ALL ITEMS", "9999999", "20.00", "19.00",
                       "5.00 %"};
    // The amount is taken off even when that goes below zero: 0 - 2 = -2.00. A discount against a
    // price of 0 would divide by zero, so 0.00 % is expected.
    QTest::newRow("standard price 0 below 0")
        << QList<Code>{{.method = 1, .to = {9999999}, .p = {2}}} << 0.0 << 0.0 << -1.0
        << QStringList{"ALL CUST.  ALL ITEMS", "9999999", ".00", "-2.00", " 0.00 %"};
}

void TestPriceLookup::shows() {
    QFETCH(QList<Code>, codes);
    QFETCH(double, price);
    QFETCH(double, cost);
    QFETCH(double, sold);
    item(price, cost);
    // The codes are numbered P1, P2 and so on, in list order.
    for (qsizetype i = 0; i < codes.size(); ++i)
        code(QStringLiteral("P%1").arg(i + 1), codes.at(i));
    if (sold >= 0)
        lastSale(sold);
    inv_Pricedet& p = open("I1", "C1");
    QCOMPARE(p.windowTitle(), QString("Customer : C1  Item : I1"));
    QFETCH(QStringList, rows);
    QStringList shown;
    for (int r = 1; r <= 5; ++r)
        shown << row(p, r);
    QCOMPARE(shown, rows);
    const int columns = p.grid().maxCols();
    // The window and the grid widen by 860 for each column: with two levels the window is 2 * 860
    // + 2140 = 3860 before the conversion to pixels. The height does not depend on the columns.
    QCOMPARE(p.width(), pixels(columns * 860 + 2140));
    QCOMPARE(p.grid().width(), pixels(columns * 860 + 1345));
    QCOMPARE(p.height(), pixels(1560));
}

// Asking again for the pair already shown does not price it again. The code is changed behind the
// popup's back to make a second pricing visible: 19.00 would turn into 20 - 3 = 17.00.
void TestPriceLookup::samePairOnce() {
    item(20, 8);
    code("P1", {.method = 1, .to = {9999999}, .p = {1}});
    inv_Pricedet& p = open("I1", "C1");
    QCOMPARE(row(p, 4), QString("19.00"));
    m_fx->db().execute("UPDATE pricecode SET p1 = 3");
    p.set_custItem("I1", "C1");
    QCOMPARE(row(p, 4), QString("19.00"));
    // Select down and up: the heights of the two states.
    p.findChild<QPushButton*>("ribbonSelect")->click();
    QCOMPARE(p.height(), pixels(2220));
    p.findChild<QPushButton*>("ribbonSelect")->click();
    QCOMPARE(p.height(), pixels(1530));
    // Auto down: the form's next line reaches it.
    p.findChild<QPushButton*>("ribbonAuto")->click();
    // Going to C2 and back makes I1 and C1 a new pair again, so the changed code is read at last.
    popups::followPriceLookup("I1", "C2");
    QCOMPARE(p.windowTitle(), QString("Customer : C2  Item : I1"));
    popups::followPriceLookup("I1", "C1");
    QCOMPARE(row(p, 4), QString("17.00"));
    // Closing stores the Auto state and the window's place, so both are checked only after it.
    p.close();
    QCOMPARE(m_fx->fx.ini("Popup Window", "Price Lookup Auto"), QString("Y"));
    QVERIFY(!m_fx->fx.ini("Popup Window", "Price Lookup").isEmpty());
}

void TestPriceLookup::missingSides() {
    item(20, 8);
    code("P1", {.method = 1, .to = {9999999}, .p = {1}});
    // The first showing draws only with both numbers.
    inv_Pricedet& p = open("I1", "");
    QCOMPARE(p.windowTitle(), QString("Price Lookup"));
    // set_custItem takes the item first and the customer second, despite its name.
    p.set_custItem("", "");
    QCOMPARE(p.windowTitle(), QString("** No Item & Customer Selected  "));
    p.set_custItem("I1", "");
    QCOMPARE(p.windowTitle(), QString("** No Customer Selected  "));
    p.set_custItem("", "C1");
    QCOMPARE(p.windowTitle(), QString("** No Item Selected  "));
    // An unknown customer is priced as one: only the rules for all customers match.
    p.set_custItem("I1", "C9");
    QCOMPARE(row(p, 4), QString("19.00"));
    // An unknown item shows as not found, priced from nothing.
    p.set_custItem("X9", "C1");
    QCOMPARE(row(p, 3), QString("** Not Found"));
    // Without an item record the standard price counts as 0, and P1 still takes off its 1: 0 - 1 =
    // -1.00.
    QCOMPARE(row(p, 4), QString("-1.00"));
    // A typed customer that is not on file empties the box and leaves the display.
    auto* cust = p.findChild<QLineEdit*>("txtCustNo");
    cust->setText("C9");
    // The handler is called directly because setText alone moves no focus.
    p.txtCustNo_LostFocus();
    QCOMPARE(cust->text(), QString());
    QCOMPARE(p.windowTitle(), QString("Customer : C1  Item : X9"));
}

// With only an item given, the list holds every code that can reach it: P1 through all items and
// P2 by its number. P3 names another item and has to stay out.
void TestPriceLookup::detailListsAllItemsRule() {
    item(20, 8);
    code("P1", {.method = 1, .to = {9999999}, .p = {1}});
    code("P2", {.item = "I1", .isItem = true, .priority = 3, .method = 0, .to = {9999999}});
    code("P3", {.item = "OTHER", .isItem = true, .priority = 3, .method = 0, .to = {9999999}});
    inv_Pricedet& p = open("I1", "C1");
    p.set_custItem("I1", "");
    Dialogs::Script script;
    QStringList listed;
    QString header;
    // The handler is set before the click, because the dialog opens during it.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.windowTitle();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(1, r).isEmpty())
                listed << QStringList{l.grid()->getText(1, r), l.grid()->getText(2, r),
                                      l.grid()->getText(4, r), l.grid()->getText(7, r)}
                              .join(u'|');
    });
    p.findChild<QPushButton*>("btnDetail")->click();
    // Sorting keeps the check independent of the order in which the lookup lists the codes.
    listed.sort();
    QCOMPARE(listed, (QStringList{"P1|Item Group :|Customer Group :|Price D/C Amount",
                                  "P2|Item No :|Customer Group :|Price D/C %"}));
    // Without either side: the advice.
    p.findChild<QLineEdit*>("txtItemNo")->clear();
    script.answer(MsgAnswer::Ok);
    p.btnDetail_Click();
    QCOMPARE(script.messages(),
             QStringList{"Select a customer or a item to view the list of price codes!"});
}

void TestPriceLookup::lookupsWithoutChoiceEmpty() {
    item(20, 8);
    inv_Pricedet& p = open("I1", "C1");
    Dialogs::Script script;
    // One handler for each of the two lookups below; each closes its dialog without a choice.
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    p.btnbrowseItem_Click();
    QCOMPARE(p.findChild<QLineEdit*>("txtItemNo")->text(), QString());
    QCOMPARE(p.itemNo(), QString());
    p.btnbrowseCust_Click();
    QCOMPARE(p.findChild<QLineEdit*>("txtCustNo")->text(), QString());
    QCOMPARE(p.custNo(), QString());
    // The display stays until the next refresh.
    QCOMPARE(p.windowTitle(), QString("Customer : C1  Item : I1"));
}

// The item form's F8: the rules of the item for every customer; pressed again, the popup goes.
void TestPriceLookup::itemFormKeyToggles() {
    item(20, 8);
    code("P1", {.method = 1, .to = {9999999}, .p = {1}});
    // This code has the better priority but is only for C1. If it were applied, its 50 % would
    // give 10.00, so the 19.00 below shows that customer codes are left out when pricing for all
    // customers.
    code("P2", {.item = "I1",
                .isItem = true,
                .customer = "C1",
                .isCustomer = true,
                .priority = 1,
                .to = {9999999},
                .p = {50}});
    popups::installItemPopupKeys(m_form.get(), [] { return QString("I1"); });
    QTest::keyClick(m_form.get(), Qt::Key_F8);
    QVERIFY(popups::isShown(Kind::PriceLookup));
    auto* p = static_cast<inv_Pricedet*>(popups::loaded(Kind::PriceLookup));
    QCOMPARE(p->windowTitle(), QString("Customer :  All Customer  Item : I1"));
    QCOMPARE(row(*p, 4), QString("19.00"));
    // The form's next item reaches it while Auto is down.
    p->findChild<QPushButton*>("ribbonAuto")->click();
    popups::followPriceLookup("X9", popups::kAllCustomer);
    QCOMPARE(p->windowTitle(), QString("Customer :  All Customer  Item : X9"));
    // The popup may have taken the activation, and the second F8 has to arrive at an active form.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(m_form.get(), Qt::Key_F8);
    QVERIFY(!popups::isLoaded(Kind::PriceLookup));
}

void TestPriceLookup::render() {
    item(20, 8);
    code("P1", {.item = "SHIRTS",
                .customer = "WHOLESALE",
                .priority = 5,
                .method = 0,
                .to = {10, 50, 9999999},
                .p = {5, 10, 15}});
    inv_Pricedet& p = open("I1", "C1");
    // Without the variable the pictures go to the test's own folder, so saving is exercised in
    // every run.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QVERIFY(p.grab().save(dir + "/inv_Pricedet.png"));
    // The description longer than the grid is there in full on pointing at it.
    QCOMPARE(p.findChild<QWidget*>("fGrid")->toolTip(),
             QString("Customer Group : WHOLESALE ---- Item Group : SHIRTS"));
    p.findChild<QPushButton*>("ribbonSelect")->click();
    QVERIFY(p.grab().save(dir + "/inv_Pricedet-select.png"));
}

void TestPriceLookup::agreesWithLinePricing_data() {
    QTest::addColumn<int>("method");
    for (int m = 0; m <= 10; ++m)
        QTest::newRow(qPrintable(QString::number(m))) << m;
}

// Prices the same item, customer and code in both ways. The popup shows every level, whereas line
// pricing returns the one price for its quantity, so the matching column has to be picked out.
void TestPriceLookup::agreesWithLinePricing() {
    QFETCH(int, method);
    item(19.99, 7.77);
    // From method 5 on, the five columns share one upper quantity; below it they are quantity
    // levels, and 15 lies above 10 and within 20.
    const QList<double> to =
        method >= 5 ? QList<double>(5, 9999999) : QList<double>{10, 20, 50, 100, 9999999};
    // The customer side "2" is a group, not a number; C1 belongs to it only after the update
    // below. The second value gives 19.99 - 7.345 = 12.645 under method 1, half a cent that both
    // ways must round alike.
    code("P1", {.customer = "2", .method = method, .to = to, .p = {12.5, 7.345, 3, 2, 1}});
    m_fx->db().execute("UPDATE customer SET pricelevel = '2'");
    if (method == 10)
        lastSale(15.555);
    const Pricing::QtyBreakPrice line =
        Pricing::Get_QtyBreakPrice(*desk::gServer, "I1", "", "", "15", "C1", "2");
    inv_Pricedet& p = open("I1", "C1");
    // Quantity 15 falls in the second level; group "2" is the second column.
    const int column = method == 10 ? 1 : 2;
    QCOMPARE(p.grid().getText(column, 4), Module1::formatAmount(line.price.toDouble()));
}

QTEST_MAIN(TestPriceLookup)
#include "tst_pricelookup.moc"
