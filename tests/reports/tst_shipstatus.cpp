/*
 * Checks the order and shipping status report from its criteria to its printed pages. A fixture of
 * orders and invoices is put into the test database once; tests of the selection run the statement
 * built from the form's criteria and compare the rows, while tests of the pages let the form print
 * into a recording sink through printed() and read the document back. Other tests drive the form
 * by keys and clicks and watch focus and messages. The clock and the report user are fixed in
 * initTestCase, before any page is printed, because the header shows both. Tests that need other
 * data open a database of their own.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <functional>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "reports/soshipstatus/ShipStatusBody.h"
#include "reports/soshipstatus/so_soBookShip.h"
#include "tests/reports/OrderPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

namespace {

// Shared by order() and invoice() and not set back between tests, so a line number is not used
// twice in either table, whichever database it goes to.
int gLine = 0;

// An order or invoice may name a customer that has no row here; its total then prints "**Not
// Found**" for the name.
void customer(Connection& c, const QString& uid, const QString& name) {
    c.execute("INSERT INTO customer (uid, uname) VALUES (?, ?)", {uid, name});
}

// An order with its lines (item, quantity still open, unit price).
void order(Connection& c, const QString& no, const QString& cust, QDate date, int payflag,
           const QString& rep, const QList<std::tuple<QString, double, double>>& lines) {
    // In this fixture payflag 0 and 1 are open orders, whose lines the report lists, and 3 is a
    // closed one, whose own lines it leaves out.
    c.execute("INSERT INTO so (invno, custno, invdate, payflag, salesman) VALUES (?, ?, ?, ?, ?)",
              {no, cust, date, payflag, rep});
    // unit is a price for one piece: 6 still open at 2 come out as an open amount of 12.
    for (const auto& [item, qremain, unit] : lines)
        c.execute(
            "INSERT INTO sodetail (autonum, invno, itemno, qremain, unit) VALUES (?, ?, ?, "
            "?, ?)",
            {QString::number(++gLine), no, item, qremain, unit});
}

// An invoice of an order with its lines (item, quantity shipped, extended amount).
void invoice(Connection& c, const QString& no, const QString& cust, const QVariant& sono,
             QDate date, const QString& rep,
             const QList<std::tuple<QString, double, double>>& lines) {
    // sono ties the invoice to its order and is null for an invoice without one. The type is fixed
    // to 'INV' for the whole fixture.
    c.execute(
        "INSERT INTO soinv (invno, custno, sono, invdate, salesman, type) VALUES (?, ?, ?, "
        "?, ?, 'INV')",
        {no, cust, sono, date, rep});
    // Unlike an order line's unit, extended is the amount of the whole line: 4 shipped with 8
    // means 8 in all.
    for (const auto& [item, qshp, extended] : lines)
        c.execute(
            "INSERT INTO soinvdetail (autonum, invno, itemno, qshp, extended) VALUES (?, "
            "?, ?, ?, ?)",
            {QString::number(++gLine), no, item, qshp, extended});
}

void item(Connection& c, const QString& uid, const QString& name) {
    c.execute("INSERT INTO itemcopy (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
              {uid, name});
}

// The stream's rows as custno|orderno|kind|invno|qty|amount.
QStringList streamOf(Connection& c, const shipstatus::StatusSelection& s) {
    // The statement is built for the engine of this connection, and the values typed into the form
    // travel separately as parameters.
    const shipstatus::Statement st = shipstatus::statusStatement(s, c.engine());
    Recordset rs = c.query(st.sql, st.params);
    QStringList out;
    // An empty result gives an empty list, which some criteria below expect. QString::number keeps
    // six significant digits, enough for the small fixture figures, but 9999981 would come out as
    // 9.99998e+06.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << QStringList{rs.value(u"custno").toString(),
                           rs.value(u"orderno").toString(),
                           rs.value(u"kind").toString(),
                           rs.value(u"invno").toString(),
                           QString::number(rs.value(u"qty").toDouble()),
                           QString::number(rs.value(u"amount").toDouble())}
                   .join(u'|');
    return out;
}

using Setup = std::function<void(so_soBookShip&)>;

// Option 1 of a panel is its From/To range. setText puts the values in without key presses, so
// they reach the criteria in the case given here.
void range(report::CriteriaPanel& p, const QString& from, const QString& to) {
    QTest::mouseClick(p.option(1), Qt::LeftButton);
    p.rangeBox(0)->setText(from);
    p.rangeBox(1)->setText(to);
}

// Fills the first filter row, which owns value boxes 0 and 1; the second row starts at box 2. The
// conditions are 0 begins with, 1 equals, 2 between and, for items, 3 not equal. v2 counts under
// between alone.
void filter(report::CriteriaPanel& p, int field, int condition, const QString& v1,
            const QString& v2 = {}) {
    QTest::mouseClick(p.option(2), Qt::LeftButton);
    p.fieldList(0)->setCurrentIndex(field);
    p.conditionList(0)->setCurrentIndex(condition);
    p.valueBox(0)->setText(v1);
    p.valueBox(1)->setText(v2);
}

// The expected stream rows by customer. Kind 0 is an open order line and kind 1 a shipped invoice
// line: 6 open at 2 make 12, and I1 shipped 4 for 8.
const QString kOpen1 = QStringLiteral("a1|SO1|0||6|12");
const QString kShip1 = QStringLiteral("a1|SO1|1|I1|4|8");
const QString kOpen2 = QStringLiteral("B2|SO2|0||2.5|2.5");
// In the order of the invoice numbers, although the fixture inserts I3c first.
const QStringList kShip3{"b3|SO3|1|I3a|1|1", "b3|SO3|1|I3b|2|2", "b3|SO3|1|I3c|3|3"};
// The order number is empty since the invoice has none, and the customer number comes from the
// invoice itself.
const QString kShip9 = QStringLiteral("C4||1|I9|3.5|3.5");
const QStringList kOpen6{"d6|SO6|0||2.5|2.5", "d6|SO7|0||2.5|2.5"};

}  // namespace

// Lets a std::function be the type of a test data column. The macro has to stand outside any
// namespace, so it cannot move up next to the alias.
Q_DECLARE_METATYPE(Setup)

// The order and shipping status report on a fixture of orders and invoices, on the database
// under test: what the criteria select, the body, the header and the form's runs.
class TestShipStatus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The header prints this moment as "04/02/26 09:30"; with the real clock its text could
        // not be compared.
        Clock::setForTesting(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        Connection& c = m_db.db();
        item(c, "I1", "Alpha");
        // The customer numbers mix small and capital letters so that sorting and ranges show
        // whether they ignore case. The names hold an apostrophe and a percent sign, both of which
        // mean something in SQL.
        item(c, "I2", "Beta");
        customer(c, "a1", "500 Alpha");
        customer(c, "B2", "O'Neil");
        customer(c, "b3", "5% Club");
        customer(c, "d6", "Delta");
        // S1 is the one salesperson on file; S2, S3, S6 and ZZ occur on orders or invoices without
        // an employee row.
        c.execute("INSERT INTO employee (uid, uname) VALUES ('S1', 'Sam Seller')");
        order(c, "SO1", "a1", QDate(2026, 3, 5), 0, "S1", {{"I1", 6, 2}});
        invoice(c, "I1", "a1", "SO1", QDate(2026, 3, 10), "S1", {{"I1", 4, 8}});
        order(c, "SO2", "B2", QDate(2026, 1, 10), 1, "S2", {{"I2", 2.5, 1}});
        // A closed order: its invoices count only without an order-date range.
        order(c, "SO3", "b3", QDate(2026, 3, 20), 3, "S1", {{"I1", 1, 1}});
        // Put in out of order on purpose for the check: the rows can come as I3a, I3b, I3c only if
        // the report sorts them.
        invoice(c, "I3c", "b3", "SO3", QDate(2026, 3, 23), "S3", {{"I1", 3, 3}});
        invoice(c, "I3a", "b3", "SO3", QDate(2026, 3, 21), "S3", {{"I1", 1, 1}});
        invoice(c, "I3b", "b3", "SO3", QDate(2026, 3, 22), "S3", {{"I1", 2, 2}});
        // An invoice without an order, of a customer not on file.
        invoice(c, "I9", "C4", QVariant(), QDate(2026, 2, 1), "ZZ", {{"I2", 3.5, 3.5}});
        // Two orders of 2.5 for one customer: the total is taken from the sum 5, not from two
        // rounded halves, which would make 4.
        order(c, "SO6", "d6", QDate(2026, 2, 6), 0, "S6", {{"I2", 2.5, 1}});
        order(c, "SO7", "d6", QDate(2026, 2, 7), 0, "S6", {{"I2", 2.5, 1}});
        // The forms read through this second connection, while the fixture is written and the
        // stream queried through m_db.db().
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        report::gReportUserId = QStringLiteral("ANN");
    }
    void cleanupTestCase() {
        m_direct.reset();
        Clock::setForTesting(std::nullopt);
    }

    // A row pairs a function that sets up the loaded form with the stream rows its criteria must
    // select, in order.
    void criteriaSelect_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("rows");
        // The customers come as a1, B2, b3, C4, d6, which is an order without regard to case; by
        // character codes the capitals would come first.
        QTest::newRow("defaults: every open order, every invoice line")
            << Setup([](so_soBookShip&) {})
            << (QStringList{kOpen1, kShip1, kOpen2} + kShip3 + QStringList{kShip9} + kOpen6);
        // Boxes 0 and 3 are the invoice dates. I1 of March 10 stays, I3a to I3c of March 21 to 23
        // and I9 of February 1 go, and the open lines are untouched. Years are taken with two or
        // four digits.
        QTest::newRow("invoice dates limit the shipped lines only") << Setup([](so_soBookShip& f) {
            f.invoiceDateChoice()->setCurrentIndex(1);
            f.dateBox(0)->setText("03/01/26");
            f.dateBox(3)->setText("03/15/2026");
        }) << (QStringList{kOpen1, kShip1, kOpen2} + kOpen6);
        // Boxes 1 and 2 are the order dates. SO1 of March 5 stays with its invoice. SO3 of March
        // 20 lies in the range too, but it is closed, so its shipments go, and so does I9, which
        // has no order to date it.
        QTest::newRow("order dates limit both, closed orders' shipments dropped")
            << Setup([](so_soBookShip& f) {
                   f.orderDateChoice()->setCurrentIndex(1);
                   f.dateBox(1)->setText("03/01/26");
                   f.dateBox(2)->setText("03/31/26");
               })
            << QStringList{kOpen1, kShip1};
        // A range chosen but left blank selects nothing; it does not fall back to all customers.
        QTest::newRow("customer numbers left empty")
            << Setup([](so_soBookShip& f) { range(f.customers(), {}, {}); }) << QStringList{};
        // Typed in small letters, "b2" still finds B2, so the range compares without regard to
        // case.
        QTest::newRow("customer range as typed")
            << Setup([](so_soBookShip& f) { range(f.customers(), "b2", "b3"); })
            << (QStringList{kOpen2} + kShip3);
        QTest::newRow("an apostrophe matches literally")
            << Setup([](so_soBookShip& f) { filter(f.customers(), 1, 1, "O'Neil"); })
            << QStringList{kOpen2};
        // Read as a wildcard, the sign would let "500 Alpha" through as well, since that name also
        // begins with 5.
        QTest::newRow("a percent sign begins literally")
            << Setup([](so_soBookShip& f) { filter(f.customers(), 1, 0, "5%"); }) << kShip3;
        // The range works on lines of both kinds: the open ones of SO2, SO6 and SO7 and the
        // shipped one of I9 all carry I2.
        QTest::newRow("item range") << Setup([](so_soBookShip& f) { range(f.items(), "I2", "I2"); })
                                    << (QStringList{kOpen2, kShip9} + kOpen6);
        // Field 1 is the item's name, which is kept in itemcopy and not on the lines. Leaving out
        // Beta leaves the lines of I1.
        QTest::newRow("item filter on itemcopy")
            << Setup([](so_soBookShip& f) { filter(f.items(), 1, 3, "Beta"); })
            << (QStringList{kOpen1, kShip1} + kShip3);
        QTest::newRow("order range, on the invoices' order number") << Setup([](so_soBookShip& f) {
            QTest::mouseClick(f.orders().orderOption(1), Qt::LeftButton);
            f.orders().orderBox(0)->setText("SO1");
            f.orders().orderBox(1)->setText("SO1");
        }) << QStringList{kOpen1, kShip1};
        // SO3 was sold by S1 but its invoices carry S3, so they drop out: a shipped line goes by
        // the salesperson of its invoice, not of its order.
        QTest::newRow("salesperson of the order and of the invoice")
            << Setup([](so_soBookShip& f) { f.orders().salesperson()->setText("S1"); })
            << QStringList{kOpen1, kShip1};
    }
    void criteriaSelect() {
        QFETCH(Setup, setup);
        QFETCH(QStringList, rows);
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        setup(form);
        // Created after the setup, so the empty log speaks for the check and the selection: valid
        // criteria must raise no message.
        Dialogs::Script script;
        QVERIFY(form.checkCriteria());
        // Empty when the criteria are refused, as onlyRowTwoFailsOnRowOne shows, so it is tested
        // before it is used.
        const std::optional<shipstatus::StatusSelection> s = form.selection();
        QVERIFY(s);
        QVERIFY(script.log().isEmpty());
        QCOMPARE(streamOf(m_db.db(), *s), rows);
    }

    void formOpensWithItsDefaults() {
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Order & Shipping Status Report By Customer"));
        QVERIFY(form.items().option(0)->isChecked());
        QVERIFY(form.customers().option(0)->isChecked());
        QVERIFY(form.orders().orderOption(0)->isChecked());
        QCOMPARE(form.customers().fieldList(0)->count(), 12);
        QCOMPARE(form.customers().conditionList(0)->count(), 3);
        QCOMPARE(form.items().conditionList(0)->itemText(3), QStringLiteral("Not Equal To"));
        // The second filter row starts with no field chosen, which is how the form can tell that
        // the row is not in use.
        QCOMPARE(form.customers().fieldList(1)->currentIndex(), -1);
        QCOMPARE(form.invoiceDateChoice()->currentText(), QStringLiteral("None"));
        QCOMPARE(form.orderDateChoice()->currentText(), QStringLiteral("None"));
        // The form is not shown here, so isVisible() would be false for every box. isVisibleTo
        // asks whether the box would show together with the form.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!form.dateBox(i)->isVisibleTo(&form));
        form.invoiceDateChoice()->setCurrentIndex(1);
        QVERIFY(form.dateBox(0)->isVisibleTo(&form) && form.dateBox(3)->isVisibleTo(&form));
        QVERIFY(!form.dateBox(1)->isVisibleTo(&form));
        form.orderDateChoice()->setCurrentIndex(1);
        QVERIFY(form.orderDatePanel()->isVisibleTo(&form));
        QCOMPARE(form.orders().title()->text(),
                 QStringLiteral("Order & Shipping Status Report By Customer"));
        QCOMPARE(form.findChildren<QComboBox*>("Combo3").size(), 1);
        QVERIFY(form.findChild<QPushButton*>("btnbrowseCust_2"));
        QVERIFY(form.findChild<QPushButton*>("btnbrowseCust_6"));
    }

    // The lookups: a From pick fills both boxes and moves to To; customer numbers keep their
    // case, item and order numbers turn to capitals.
    void lookupsAndCase() {
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        // Focus is checked below, and QApplication::focusWidget() has nothing to give while no
        // window of the application is active.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QList<lookup::LookupDefinition> asked;
        std::optional<QString> answer = QStringLiteral("b3");
        // The runner stands in for the lookup window. It holds answer and asked by reference, so
        // changing answer between the steps changes what the next lookup returns, and an empty
        // answer is a cancelled one.
        const auto runner = [&](const lookup::LookupDefinition& d) {
            asked << d;
            return answer;
        };
        form.customers().setLookupRunner(runner);
        form.orders().setLookupRunner(runner);
        report::CriteriaPanel& c = form.customers();
        QTest::mouseClick(c.option(1), Qt::LeftButton);
        // Keys are sent rather than setText called, because the change to capitals belongs to
        // typing; here "a1" must stay as it is.
        QTest::keyClicks(c.rangeBox(0), "a1");
        QCOMPARE(c.rangeBox(0)->text(), QStringLiteral("a1"));
        // F2 opens the lookup, and what stands in the box goes along as the place to start from.
        QTest::keyClick(c.rangeBox(0), Qt::Key_F2);
        QCOMPARE(asked.last().argTableName, QStringLiteral("customer"));
        QCOMPARE(asked.last().argStartID, QStringLiteral("a1"));
        QCOMPARE(c.rangeBox(0)->text(), QStringLiteral("b3"));
        QCOMPARE(c.rangeBox(1)->text(), QStringLiteral("b3"));
        QCOMPARE(QApplication::focusWidget(), c.rangeBox(1));
        // A cancelled lookup on the To box leaves the focus where it was.
        answer.reset();
        c.btnbrowse_Click(1);
        QCOMPARE(QApplication::focusWidget(), c.rangeBox(1));
        report::CriteriaPanel& i = form.items();
        QTest::mouseClick(i.option(1), Qt::LeftButton);
        QTest::keyClicks(i.rangeBox(0), "i1");
        QCOMPARE(i.rangeBox(0)->text(), QStringLiteral("I1"));
        i.btnbrowse_Click(0);
        QCOMPARE(QApplication::focusWidget(), i.rangeBox(0));
        QTest::mouseClick(form.orders().orderOption(1), Qt::LeftButton);
        QTest::keyClicks(form.orders().orderBox(0), "so1");
        QCOMPARE(form.orders().orderBox(0)->text(), QStringLiteral("SO1"));
        // This lookup asks for employees and, once answered, moves on to the title box.
        answer = QStringLiteral("S1");
        form.orders().btnbrowseCust6_Click();
        QCOMPARE(asked.last().argTableName, QStringLiteral("employee"));
        QCOMPARE(form.orders().salesperson()->text(), QStringLiteral("S1"));
        QCOMPARE(QApplication::focusWidget(), form.orders().title());
    }

    // Enter moves on as Tab does; the invoice From date goes to the salesman box.
    void enterMovesOn() {
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(QApplication::focusWidget(), form.printers());
        QTest::keyClick(form.printers(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.items().option(0));
        QTest::keyClick(form.items().option(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.customers().option(0));
        QTest::keyClick(form.customers().option(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.orders().orderOption(0));
        // The date boxes are hidden while the choice is "None", and a hidden widget cannot take
        // the focus, so the range has to be chosen first.
        form.invoiceDateChoice()->setCurrentIndex(1);
        form.dateBox(0)->setFocus();
        QTest::keyClick(form.dateBox(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.orders().salesperson());
        form.orders().title()->setFocus();
        QTest::keyClick(form.orders().title(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.button(0));
    }

    // A filter in row two with row one left blank is refused: selection() comes back empty after
    // one message, and the focus goes to the first value box of row one.
    void onlyRowTwoFailsOnRowOne() {
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        report::CriteriaPanel& p = form.customers();
        QTest::mouseClick(p.option(2), Qt::LeftButton);
        p.fieldList(1)->setCurrentIndex(1);
        // setCurrentIndex does not send the activated signal of a user's choice, so the handler is
        // called here directly.
        p.Combo1_Click(1);
        p.valueBox(2)->setText("Delta");
        Dialogs::Script script;
        // The answer has to be queued before selection() runs, as the message is raised inside
        // that call.
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.selection());
        QCOMPARE(script.messages(), QStringList{report::CriteriaPanel::blankMessage()});
        QCOMPARE(QApplication::focusWidget(), p.valueBox(0));
    }

    // The pages of the defaults: detail rows, customer totals with the names, the grand total.
    void bodyOfTheDefaults() {
        // The body is taken from 1800 twips down, which leaves the header lines out.
        const page::Document doc = printed([](so_soBookShip&) {});
        const QStringList body = orderpages::bodyLines(doc, 1800);
        // Empty columns are missing from a line, so SO2 has no place for an invoice number.
        // Ordered is open plus shipped: SO1 has 6 + 4 = 10 for 12 + 8 = 20.00. DZ is the open
        // quantity in dozens, 6 / 12 = .5.
        const QStringList expected{
            // An open order with its invoice, as one row.
            "a1|SO1|10|20.00|I1|4|8.00|6|.5|12.00", "a1|500 Alpha|10|20.00|4|8.00|6|.5|12.00",
            "B2|SO2|2.5|2.50|0|.00|2.5|.2|2.50",
            // Quantities total half to even; the row keeps its decimals.
            "B2|O'Neil|2|2.50|0|.00|2|.2|2.50",
            // Three invoices of one order in one row, a line each, in invoice order.
            "b3|SO3|6|6.00|I3a|1|1.00|0|.0|.00", "I3b|2|2.00", "I3c|3|3.00",
            "b3|5% Club|6|6.00|6|6.00|0|.0|.00", "C4|3.5|3.50|I9|3.5|3.50|0|.0|.00",
            "C4|**Not Found**|4|3.50|4|3.50|0|.0|.00", "d6|SO6|2.5|2.50|0|.00|2.5|.2|2.50",
            "d6|SO7|2.5|2.50|0|.00|2.5|.2|2.50", "d6|Delta|5|5.00|0|.00|5|.4|5.00",
            "Grand Total :|27|37.00|14|17.50|14|1.1|19.50"};
        // The totals round for themselves, from unrounded sums: open and shipped are 13.5 each and
        // print as 14, while ordered is 27, not 28. Dozens come from the 13.5 too: 1.125 prints as
        // 1.1.
        QCOMPARE(body, expected);
        QVERIFY(orderpages::boldRun(doc, "500 Alpha"));
        QVERIFY(!orderpages::boldRun(doc, "SO1"));
        QVERIFY(orderpages::boldRun(doc, "Grand Total :"));
    }

    void headerOfTheDefaults() {
        const page::Document doc = printed([](so_soBookShip&) {});
        QCOMPARE(doc.pageCount(), 1);
        const QStringList head = orderpages::lines(doc, 1).mid(0, 4);
        QCOMPARE(head,
                 (QStringList{"Order & Shipping Status Report By Customer", "Selected Item : ALL ",
                              "Date : 04/02/26 09:30  By:ANN|Page: 1/1",
                              "Cust No|Order No|Ord Qty|Ord Amt|Inv No|Ship Qty|ShpAmt|"
                              "Open Qty|DZ|Open Amt"}));
    }

    // Each criterion adds its piece to the header, which runs on into a second line here. Dates
    // print with two-digit years however they were typed.
    void headerNamesTheCriteria() {
        const page::Document doc = printed([](so_soBookShip& f) {
            range(f.items(), "I1", "I2");
            // S3 is on the three invoices of SO3 but is no employee, so the header says "** Not
            // Found **" while the rows are still selected by the number.
            f.orders().salesperson()->setText("S3");
            f.invoiceDateChoice()->setCurrentIndex(1);
            f.dateBox(0)->setText("01/01/2026");
            f.dateBox(3)->setText("12/31/26");
            // With the order dates at "None", the header must not mention them.
            f.orderDateChoice()->setCurrentIndex(0);
            QTest::mouseClick(f.orders().orderOption(1), Qt::LeftButton);
            f.orders().orderBox(0)->setText("S");
            f.orders().orderBox(1)->setText("Z");
        });
        const QStringList head = orderpages::lines(doc, 1);
        QCOMPARE(head.value(1),
                 QStringLiteral("Selected Item :I1~I2 , Invoice Date Range  01/01/26 "
                                "and 12/31/26 , Salesperson: ** Not Found **"));
        QCOMPARE(
            head.value(2),
            QStringLiteral("Selected Ord No: S ~ Z , Date : 04/02/26 09:30  By:ANN|Page: 1/1"));
        QVERIFY(head.contains(u"b3|5% Club|6|6.00|6|6.00|0|.0|.00"_qs));
    }

    // The value "Z" stays in its box when the condition changes from between to equals, but must
    // no longer show in the line. The argument is the salesperson's name, and an empty one leaves
    // that part out.
    void secondValueOnlyUnderBetween() {
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        filter(form.customers(), 0, 2, "A", "Z");
        QCOMPARE(form.criteriaLine({}),
                 QStringLiteral("Selected Item : ALL  , Customer No Between A Z"));
        form.customers().conditionList(0)->setCurrentIndex(1);
        QCOMPARE(form.criteriaLine(QStringLiteral("Sam")),
                 QStringLiteral("Selected Item : ALL  , Customer No Equals A  , Salesperson: Sam"));
    }

    // Page 1 must already say "1/3", a number that is known only when the last page has been laid
    // out.
    void everyPageCountsThePages() {
        TestDatabase db;
        for (int i = 0; i < 40; ++i) {
            // Padded to K000 up to K039, so that the order as text is also the order by number.
            const QString cust = QStringLiteral("K%1").arg(i, 3, 10, QChar(u'0'));
            order(db.db(), cust + "-1", cust, QDate(2026, 3, 1), 0, "S1", {{"I1", 1, 1}});
        }
        DirectTable direct(db.connect());
        const page::Document doc = printed([](so_soBookShip&) {}, &direct);
        QCOMPARE(doc.pageCount(), 3);
        for (int n = 1; n <= 3; ++n)
            QVERIFY(doc.contains(n, QStringLiteral("Page: %1/3").arg(n)));
        // 40 pieces open are 40 / 12 = 3.33 dozen, printed as 3.3.
        QVERIFY(orderpages::bodyLines(doc, 1800).contains(
            u"Grand Total :|40|40.00|0|.00|40|3.3|40.00"_qs));
    }

    // The figures of a large company print whole: an open quantity of 9999981 (833331.8
    // dozen), lines of 9,999,999.99 and totals up to 99,999,999.90, within the rule.
    void largeFiguresPrintWhole() {
        TestDatabase db;
        Connection& c = db.db();
        // The price of 0 keeps this huge quantity out of the amounts, so that quantity and amount
        // reach their limits separately.
        order(c, "Q1", "K1", QDate(2026, 3, 1), 0, "S1", {{"I1", 9999981, 0}});
        for (int i = 1; i <= 9; ++i)
            invoice(c, QStringLiteral("V%1").arg(i), "K2", QVariant(), QDate(2026, 3, 2), "S1",
                    {{"I1", 1, 9999999.99}});
        // 9 at 1,111,111.11 make 9,999,999.99. With the nine invoices, 9 * 9,999,999.99 =
        // 89,999,999.91, the grand total reaches 99,999,999.90.
        order(c, "Q3", "K3", QDate(2026, 3, 3), 0, "S1", {{"I1", 9, 1111111.11}});
        DirectTable direct(db.connect());
        const page::Document doc = printed([](so_soBookShip&) {}, &direct);
        QVERIFY(doc.pageCount() > 0);
        const QStringList marks = pagegeometry::figuresAsMarks(doc);
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
        const QStringList body = orderpages::bodyLines(doc, 1800);
        // The quantities add up as 9999981 + 9 + 9 = 9999999 ordered and 9999990 open, which is
        // 833332.5 dozen.
        QCOMPARE(body.last(), QStringLiteral("Grand Total :|9999999|99,999,999.90|9|89,999,999.91|"
                                             "9999990|833332.5|9,999,999.99"));
        QVERIFY(body.contains(u"K1|Q1|9999981|.00|0|.00|9999981|833331.8|.00"_qs));
        QVERIFY(body.contains(u"K2|**Not Found**|9|89,999,999.91|9|89,999,999.91|0|.0|.00"_qs));
        QVERIFY(body.contains(u"K3|Q3|9|9,999,999.99|0|.00|9|.8|9,999,999.99"_qs));
        // In twips, twentieths of a point. Every text from 1800 down, on every page, has to end
        // left of this edge.
        const int ruleEnd = doc.page(1).sizeTwips.width() - 480 - 60;
        for (int p = 1; p <= doc.pageCount(); ++p)
            for (const page::TextRun& run : doc.textRuns(p))
                if (run.box.top() >= 1800)
                    QVERIFY2(run.box.right() < ruleEnd, qPrintable(pagegeometry::describe(run)));
        orderpages::savePage(doc, doc.pageCount(), renderPath(u"shipstatus-large.png"_qs));
    }

    // A customer's invoices without an order fill a row taller than a page: the row goes on
    // over the next pages between its lines, each part under the customer and the order again
    // marked continued, nothing below the bottom margin, every invoice once, and the customer's
    // total after the row's last line.
    void invoicesWithoutAnOrderGoOnOverThePages_data() {
        QTest::addColumn<int>("invoices");
        for (int n : {100, 117, 130})
            QTest::addRow("%d invoices", n) << n;
    }
    void invoicesWithoutAnOrderGoOnOverThePages() {
        QFETCH(int, invoices);
        // The setting is static and would reach the tests that follow. A failing QVERIFY or
        // QCOMPARE returns from the function at once, so a guard puts it back and not a last line.
        page::PageWriter::setLaidLinesKept(true);
        const auto keep = qScopeGuard([] { page::PageWriter::setLaidLinesKept(false); });
        TestDatabase db;
        Connection& c = db.db();
        // One customer sorts before K1 and one after it, so the long row neither starts the body
        // nor ends it.
        order(c, "Q1", "K0", QDate(2026, 3, 1), 0, "S1", {{"I1", 2, 1}});
        for (int i = 0; i < invoices; ++i)
            invoice(c, QStringLiteral("W%1").arg(i, 3, 10, QChar(u'0')), "K1", QVariant(),
                    QDate(2026, 3, 2), "S1", {{"I1", 1, 1}});
        order(c, "Q2", "K2", QDate(2026, 3, 3), 0, "S1", {{"I1", 3, 1}});
        DirectTable direct(db.connect());
        const page::Document doc = printed([](so_soBookShip&) {}, &direct);
        QVERIFY(doc.pageCount() >= 3);
        QCOMPARE(pagegeometry::defects(doc), QStringList());
        // From here on the name hides the member function printed(), which was last called just
        // above.
        QStringList printed;
        // Operations marked as repeats are left out, so that a number drawn again for a continued
        // page does not count as a second print of the invoice.
        for (int p = 1; p <= doc.pageCount(); ++p)
            for (const page::Op& op : doc.page(p).ops)
                if (const auto* run = std::get_if<page::TextRun>(&op.what);
                    run && !op.repeat && run->text.startsWith(u'W'))
                    printed << run->text;
        // The two checks belong together: the size shows that none is missing, the set that none
        // stands in for another by being printed twice.
        QCOMPARE(printed.size(), invoices);
        QCOMPARE(QSet<QString>(printed.begin(), printed.end()).size(), invoices);
        // The pages the row goes on to begin with its keys again.
        int first = 0, continued = 0;
        for (int p = 1; p <= doc.pageCount(); ++p) {
            const QStringList body = orderpages::lines(doc, p, 1800);
            if (body.filter(QRegularExpression(u"(^|\\|)W\\d"_qs)).isEmpty())
                continue;
            // The first page with invoices holds the row's ordinary start, so the continued mark
            // is asked for from the next such page on.
            if (first == 0) {
                first = p;
                continue;
            }
            QVERIFY2(body.value(0).startsWith(u"K1|(continued)|W"), qPrintable(body.value(0)));
            ++continued;
        }
        QVERIFY(continued >= 1);
        const QStringList body = orderpages::bodyLines(doc, 1800);
        // An invoice is 1 piece for 1.00, so 100 of them total 100 and 100.00. indexOf gives -1
        // when the line is missing, and the test for more than 0 also makes sure that there is a
        // line before it to look at.
        const qsizetype total = body.indexOf(
            QStringLiteral("K1|**Not Found**|%1|%1.00|%1|%1.00|0|.0|.00").arg(invoices));
        QVERIFY(total > 0);
        // Numbering starts at 0, so for 100 invoices the last line is that of W099.
        QVERIFY2(body.at(total - 1).endsWith(
                     QStringLiteral("W%1|1|1.00").arg(invoices - 1, 3, 10, QChar(u'0'))),
                 qPrintable(body.at(total - 1)));
        orderpages::savePage(doc, 2, renderPath(u"shipstatus-continued.png"_qs));
    }

    void nothingFoundShowsNoPreview() {
        TestDatabase db;
        DirectTable direct(db.connect());
        so_soBookShip form;
        form.Form_Load(&direct);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnprint_Click(1);  // a preview would be an unanswered dialog
        QCOMPARE(script.messages(), QStringList{so_soBookShip::noDataMessage()});
        // The report's wait cursor must be gone even when it ends early.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // With a To date alone the report is refused: one message, the focus on the empty From box,
    // and nothing sent to the sink.
    void orderDateRangeNeedsItsDates() {
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.orderDateChoice()->setCurrentIndex(1);
        form.dateBox(2)->setText("03/31/26");
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnprint_Click(0);
        QCOMPARE(script.messages(), QStringList{report::PeriodRange::invalidDateMessage()});
        QCOMPARE(QApplication::focusWidget(), form.dateBox(1));
        QVERIFY(sink.jobs().empty());
        // Rubbish in hidden order dates does not matter.
        form.orderDateChoice()->setCurrentIndex(0);
        // The To date is still in its box and From still empty, but with the choice at "None"
        // neither is checked, and the same form now prints one job.
        form.btnprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
    }

    void failingQueryShowsItsText() {
        TestDatabase db;
        // Dropped in a database of this test's own, so the shared fixture keeps its table.
        db.db().execute("DROP TABLE soinvdetail");
        DirectTable direct(db.connect());
        so_soBookShip form;
        form.Form_Load(&direct);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.printStatusReport(false));
        QCOMPARE(script.messages().size(), 1);
        // The message has to carry the database's own text, which names the table; the comparison
        // ignores case because engines may write the name differently.
        QVERIFY2(script.messages().front().contains(u"soinvdetail", Qt::CaseInsensitive),
                 qPrintable(script.messages().front()));
        QVERIFY(sink.jobs().empty());
        // The form must be usable again after the failure: enabled, and with no wait cursor left
        // over.
        QVERIFY(form.isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // The form with its filter rows and ranges open, and a page of the report, as pictures.
    void formRenders() {
        so_soBookShip form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(renderPath(u"soshipstatus.png"_qs)));
        filter(form.items(), 0, 2, "A", "Z");
        range(form.customers(), "a1", "b3");
        form.invoiceDateChoice()->setCurrentIndex(1);
        form.orderDateChoice()->setCurrentIndex(1);
        QTest::mouseClick(form.orders().orderOption(1), Qt::LeftButton);
        QVERIFY(form.grab().save(renderPath(u"soshipstatus-open.png"_qs)));
        // The lower right corner of every widget that would show has to lie inside the form, now
        // that all rows are open; anything pushed past the right or bottom edge fails under its
        // object name.
        for (QWidget* w : form.findChildren<QWidget*>())
            if (w->isVisibleTo(&form))
                QVERIFY2(form.rect().contains(w->mapTo(&form, w->rect().bottomRight())),
                         qPrintable(w->objectName()));
        const page::Document doc = printed([](so_soBookShip&) {});
        QVERIFY(orderpages::savePage(doc, 1, renderPath(u"soshipstatus-page.png"_qs)));
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY: its file, or with "DSN="
    // or "DRIVER=" its server database): the last month of open orders' dates, and the defaults,
    // which read every invoice line; the month's orders by their dates' index.
    void bigCompany_data() {
        QTest::addColumn<bool>("month");
        QTest::newRow("one month of order dates") << true;
        QTest::newRow("defaults") << false;
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(bool, month);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // Opened for the first data row and kept for the next one.
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        shipstatus::StatusSelection s;
        // The selection is built by hand here, without a form, so the item filter must be set as
        // well.
        s.orders.filter = openorders::itemFilter();
        if (month) {
            // From the first of the month to the newest open order: a last date of March 20 gives
            // March 1 to 20.
            const QDate last = m_big->query("SELECT MAX(invdate) AS d FROM so WHERE payflag < 2")
                                   .value(0)
                                   .toDate();
            s.orderDates = {QDate(last.year(), last.month(), 1), last};
        }
        // Declared outside the block because the rows are needed after the reader has gone out of
        // scope.
        std::optional<Recordset> stream;
        {
            report::ReportReader reader(*m_big);
            const shipstatus::Statement st = shipstatus::statusStatement(s, m_big->engine());
            stream = reader.query(st.sql, st.params);
        }
        // The pages are written straight from the stream, with no form or printer between.
        // startDoc has to come before the rows and endDoc after them; the margin keeps the first
        // 1800 twips free.
        page::PageWriter w;
        w.setMarginTop(1800);
        w.startDoc();
        shipstatus::writeStatusPages(w, *stream);
        w.endDoc();
        QVERIFY(stream->recordCount() > 0);
        QVERIFY(w.pageCount() > 0);
        // EXPLAIN QUERY PLAN, in this form, is SQLite's own, and the defaults have no date range
        // that could use the index on the order date.
        if (!server && month) {
            // The month's orders by their date, their invoices by the order's number.
            const shipstatus::Statement st =
                shipstatus::statusStatement(s, Connection::Engine::Sqlite);
            Recordset rs = m_big->query(u"EXPLAIN QUERY PLAN "_qs + st.sql, st.params);
            QStringList details;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                details << rs.value(u"detail").toString();
            const QString plan = details.join(u'\n');
            qInfo("%s", qPrintable(plan));
            // The month must be found through the date index and not by reading the whole table. A
            // covering index goes further: SQLite answers from the index without fetching the
            // invoice rows.
            QVERIFY2(plan.contains(u"so USING INDEX so_invdateidx"_qs), qPrintable(plan));
            QVERIFY2(plan.contains(u"soinv USING COVERING INDEX soinv_sonoidx"_qs),
                     qPrintable(plan));
        }
    }

private:
    std::unique_ptr<Connection> m_big;
    // The document the form prints with the criteria set up.
    page::Document printed(const Setup& setup, DirectTable* direct = nullptr) {
        // Without a DirectTable of its own the form reads the shared fixture. The table passed in
        // must outlive the call, as the form works on it until the print is done.
        so_soBookShip form;
        form.Form_Load(direct ? direct : m_direct.get());
        setup(form);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        // No answers are queued, since these prints should raise no message; one that does is
        // logged, which helps to explain an empty document.
        Dialogs::Script script;
        form.btnprint_Click(0);
        if (!script.log().isEmpty())
            qWarning() << script.messages();
        // With no job the result is a document without pages, so the callers' checks on page count
        // or text fail, not this function.
        if (sink.jobs().empty())
            return {};
        return sink.jobs().front().document;
    }

    // Declared before m_direct and so destroyed after it: the connection goes before its database.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestShipStatus)
#include "tst_shipstatus.moc"
