/*
 * Fills a small database once with sales and purchase orders, then drives the two forms, and the
 * statement and sheet code below them, against it. A typical test makes a form, loads it with the
 * shared DirectTable, sets criteria, builds or prints, and compares the sheet's cells, the
 * messages or the recorded print job. The expected figures are worked from the orders in
 * initTestCase(), so changing one of those lines moves results in several tests. The clock stands
 * at a fixed day while the tests run. Tests that need other quantities use a database of their
 * own, and the index tests read SQLite's plan and byte code through lineReadAfterOrder().
 */
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <functional>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/MonthGridPicker.h"
#include "common/report/ReportReader.h"
#include "reports/common/OpenOrders/OpenQtyByItem.h"
#include "reports/common/OpenOrders/SheetPrintCommand.h"
#include "reports/poopenitem/po_poStatus.h"
#include "reports/soopenitem/so_soStatus.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/CodeWidth.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

#include <QImage>
#include <QPainter>

namespace {

using openorders::OpenOrderCriteria;
using openorders::OpenOrderForm;

void item(Connection& c, const QString& uid, const QString& name) {
    c.execute(
        "INSERT INTO itemcopy (uid, itemrow, itemcol, uname, pline) VALUES (?, '', '', ?, "
        "'P1')",
        {uid, name});
}

// Numbers the order lines. Sales and purchase lines share it and it is never set back, so no
// autonum is used twice, in either table or in the second database of largeFiguresPrintWhole().
int gLine = 0;

// Writes the order's header and then its lines, given as item, ordered quantity, back-ordered
// quantity and unit price. The tests show how type picks the quantity: with 0 the ordered one
// counts, with 1 the back-ordered one. Orders with payflag 0 or 1 turn up in the sheets; the one
// with 2 does not.
void salesOrder(Connection& c, const QString& no, const QString& cust, QDate date,
                const QString& rep, int type, int payflag,
                const QList<std::tuple<QString, double, double, double>>& lines) {
    c.execute(
        "INSERT INTO so (invno, custno, orddate, salesman, ordtype, payflag) VALUES (?, ?, "
        "?, ?, ?, ?)",
        {no, cust, date, rep, type, payflag});
    for (const auto& [itemno, qord, qbord, unit] : lines)
        c.execute(
            "INSERT INTO sodetail (autonum, invno, itemno, qord, qbord, unit) VALUES (?, ?, "
            "?, ?, ?, ?)",
            {QString::number(++gLine), no, itemno, qord, qbord, unit});
}

// The third value of a line is the shipped quantity here, not a back-ordered one as in
// salesOrder(). What is open is ordered less shipped: 9 ordered and 2 shipped leave 7.
void purchaseOrder(Connection& c, const QString& no, const QString& vendor, QDate date, int payflag,
                   const QList<std::tuple<QString, double, double, double>>& lines) {
    c.execute("INSERT INTO po (invno, custno, invdate, payflag) VALUES (?, ?, ?, ?)",
              {no, vendor, date, payflag});
    for (const auto& [itemno, qord, qshp, unit] : lines)
        c.execute(
            "INSERT INTO podetail (autonum, invno, itemno, qord, qshp, unit) VALUES (?, ?, "
            "?, ?, ?, ?)",
            {QString::number(++gLine), no, itemno, qord, qshp, unit});
}

// The item names of a built sheet in row order. Column 1 is empty on the further rows of an item
// whose detail takes more than one, so such rows are passed over, as is the grand total. An item
// listed twice would appear twice in the result.
QStringList items(const grid::SheetModel& s) {
    QStringList out;
    for (int r = 1; r <= s.maxRows(); ++r) {
        const QString t = s.text(1, r);
        if (!t.isEmpty() && !t.startsWith(u"*** Grand Total"))
            out << t;
    }
    return out;
}

// What is wrong with how the engine's program of an item-range statement reads the order
// lines (empty when nothing is): their item index gives each line's order number, which is
// looked for in the index of the open orders; a line's own row is read only once its order has
// been found open (the program seeks the row late), so a line of a closed order costs index
// entries only.
QString lineReadAfterOrder(Connection& c, const openorders::Statement& st, bool sales) {
    const QString lines = sales ? QStringLiteral("sodetail") : QStringLiteral("podetail");
    const QString header = sales ? QStringLiteral("so") : QStringLiteral("po");
    const QString index = lines + QStringLiteral("_itemnoidx");
    QStringList steps;
    // The statement is explained with its own parameters bound, so the plan is the one for this
    // very selection.
    for (Recordset r = c.query(u"EXPLAIN QUERY PLAN "_qs + st.sql, st.params); !r.eof();
         r.moveNext())
        steps << r.value(u"detail").toString();
    const QString plan = steps.join(u'\n');
    // Both indexes have to be in the plan: the lines sought by item, the header by order number
    // among the open ones. If either is missing, the whole plan is handed back as the failure text
    // and the byte code is not looked at.
    if (!plan.contains(QStringLiteral("SEARCH %1 USING INDEX %2 (itemno").arg(lines, index)) ||
        !plan.contains(QStringLiteral("USING INDEX %1_openidx (invno=?)").arg(header)))
        return plan;
    // SQLite's byte code names a table or index by its root page and not by name, so the pages of
    // the three are looked up first.
    QHash<qint64, QString> roots;
    for (Recordset r = c.query(QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE "
                                              "name IN (?, ?, ?)"),
                               {lines, header, index});
         !r.eof(); r.moveNext())
        roots.insert(r.value(u"rootpage").toLongLong(), r.text(u"name"));
    // Every cursor the program opens on each of them (the order is opened twice: for the look
    // into the open orders and for its columns).
    QHash<QString, QSet<qint64>> cursors;
    // Tells whether a cursor number was opened on the named table or index, as far as the listing
    // has been read. It works on the gathered sets, so an OpenRead has to come before the steps
    // that use its cursor.
    const auto on = [&cursors](const QString& name, qint64 cursor) {
        return cursors.value(name).contains(cursor);
    };
    // -1 means not met yet; after that, only the first address of each kind is kept.
    qint64 firstLineColumn = -1, firstHeaderColumn = -1;
    bool lateSeek = false;
    // In OpenRead p1 is the cursor and p2 the root page. In DeferredSeek p1 is the index cursor
    // and p3 the table cursor whose move is put off until one of its columns is wanted, which is
    // why a Column step on the lines is the moment their row is read.
    for (Recordset r = c.query(u"EXPLAIN "_qs + st.sql, st.params); !r.eof(); r.moveNext()) {
        const QString op = r.text(u"opcode");
        const qint64 addr = r.value(u"addr").toLongLong();
        const qint64 p1 = r.value(u"p1").toLongLong();
        if (op == u"OpenRead" && roots.contains(r.value(u"p2").toLongLong()))
            cursors[roots.value(r.value(u"p2").toLongLong())].insert(p1);
        else if (op == u"DeferredSeek" && on(index, p1) && on(lines, r.value(u"p3").toLongLong()))
            lateSeek = true;
        else if (op == u"Column" && on(lines, p1) && firstLineColumn < 0)
            firstLineColumn = addr;
        else if (op == u"Column" && on(header, p1) && firstHeaderColumn < 0)
            firstHeaderColumn = addr;
    }
    if (!lateSeek)
        return QStringLiteral("the line's row is not sought late\n") + plan;
    // Addresses stand for the order of the steps. With the first header column at 20, a first line
    // column at 31 passes and one at 12 is reported. A program that reads no line column at all
    // keeps -1 and is reported as well, so a changed statement cannot pass by having nothing to
    // compare.
    if (firstHeaderColumn < 0 || firstLineColumn < firstHeaderColumn)
        return QStringLiteral("the line's row is read before its order's\n") + plan;
    return {};
}

using Setup = std::function<void(OpenOrderForm&)>;

}  // namespace

// Lets a Setup travel through the test's data table as a column type. The macro belongs at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Setup)

// The open sales and purchase orders by item on a fixture of orders, on the database under
// test: the criteria and what they select, the sheets, and the print command's texts and output.
class TestOpenOrders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The date box opens on this day, and formOpensWithItsDefaults() expects it there as
        // 04/02/2026.
        Clock::setForTesting(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        Connection& c = m_db.db();
        item(c, "I1", "Alpha");
        item(c, "I2", "Beta");
        item(c, "I3", "O'Brien Tee");
        // I4 is ordered only with payflag 2 in sales and 3 in purchases, so its absence from the
        // lists shows that such orders are left out.
        item(c, "I4", "Delta");
        // X%1 and XA1 are a pair for the wildcard test: a percent sign taken as a wildcard in "X%"
        // would find both, taken literally it finds only the first.
        item(c, "X%1", "Percent");
        item(c, "XA1", "Plain");
        salesOrder(c, "100", "C1", QDate(2026, 3, 1), "S1", 0, 0,
                   {{"I1", 44, 0, 1.0}, {"I2", 10, 0, 2.0}, {"X%1", 1, 0, 1}, {"XA1", 1, 0, 1}});
        // The I3 line carries 1 ordered and 5 back-ordered on an order of type 0, so counting the
        // wrong column would show in the sheet as 5 in place of 1.
        salesOrder(c, "150", "C2", QDate(2026, 3, 20), "S2", 0, 1,
                   {{"I2", 20, 0, 2.0}, {"I3", 1, 5, 3.0}});
        // Two equal lines on one order: both have to be counted, so a join or grouping that drops
        // duplicates would show up in I3's quantity.
        salesOrder(c, "200", "C3", QDate(2026, 4, 15), "S1", 1, 0,
                   {{"I3", 9, 2, 3.0}, {"I3", 9, 2, 3.0}});
        salesOrder(c, "300", "C4", QDate(2026, 3, 5), "S3", 0, 2, {{"I4", 7, 0, 1.0}});
        purchaseOrder(c, "PO100", "V1", QDate(2026, 3, 9), 0, {{"I1", 9, 2, 2.0}});
        purchaseOrder(c, "PO200", "V2", QDate(2026, 3, 1), 1, {{"I1", 0.5, 0, 1}, {"I2", 1, 0, 4}});
        purchaseOrder(c, "PO300", "V3", QDate(2026, 3, 1), 3, {{"I4", 5, 0, 1}});
        // The forms read through a connection of their own, separate from the one that wrote the
        // orders.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        // Let go here, while m_db still stands.
        m_direct.reset();
        Clock::setForTesting(std::nullopt);
    }

    void formOpensWithItsDefaults() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        OpenOrderCriteria& c = form.criteria();
        QCOMPARE(c.items().fieldList(0)->currentText(), QStringLiteral("Item No"));
        // The second filter row starts with no field chosen, though its condition is already set.
        QCOMPARE(c.items().fieldList(1)->currentIndex(), -1);
        QCOMPARE(c.items().conditionList(0)->currentText(), QStringLiteral("Begin With"));
        QCOMPARE(c.items().conditionList(1)->currentText(), QStringLiteral("Begin With"));
        QCOMPARE(c.dateOperator()->currentText(), QStringLiteral("None"));
        QCOMPARE(c.dateBox()->text(), QStringLiteral("04/02/2026"));
        QVERIFY(c.items().option(0)->isChecked());
        QCOMPARE(c.items().option(0)->text(), QStringLiteral("All Items"));
        QVERIFY(c.orderOption(0)->isChecked());
        QCOMPARE(c.orderOption(0)->text(), QStringLiteral("All  Orders"));
        QVERIFY(!form.findChild<QCheckBox*>("Check5")->isHidden());
        QVERIFY(!form.findChild<QCheckBox*>("ckMatrix")->isHidden());
        QVERIFY(!form.findChild<QCheckBox*>("ckMatrix")->isChecked());
        QCOMPARE(c.sortList()->count(), 6);
        QCOMPARE(c.title()->text(), QStringLiteral("Open Sales Order Report By Item"));
        po_poStatus po;
        po.Form_Load(m_direct.get());
        // The purchase form opens with detail on. The sales tests that want the detail text switch
        // it on themselves.
        QVERIFY(po.findChild<QCheckBox*>("Ckdetail")->isChecked());
        QVERIFY(!po.findChild<QCheckBox*>("Check1")->isHidden());
        QVERIFY(!po.findChild<QCheckBox*>("Check1")->isChecked());
        // The first real choice of the date operator differs between the forms: >= for purchases,
        // <= for sales. Tests that set index 1 therefore get opposite comparisons.
        QCOMPARE(po.criteria().dateOperator()->itemText(1), QStringLiteral(">="));
        QCOMPARE(po.findChild<QPushButton*>("btnpreview")->text(), QStringLiteral("E&xit"));
        // The purchase form has no salesperson box and returns null for it, so code meant for both
        // forms has to test the pointer first.
        QVERIFY(!po.criteria().salesperson());
    }

    void orderKindsExcludeEachOther() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        QCheckBox* back = form.criteria().backOnly();
        QCheckBox* fresh = form.criteria().newOnly();
        // The boxes are clicked, not set, because the exclusion hangs on the click:
        // criteria_data() ticks both with setChecked and they both stay on. The second click on
        // the same box clears it and leaves neither chosen, so these are not radio buttons that
        // always keep one on.
        QTest::mouseClick(back, Qt::LeftButton);
        QTest::mouseClick(fresh, Qt::LeftButton);
        QVERIFY(fresh->isChecked() && !back->isChecked());
        QTest::mouseClick(fresh, Qt::LeftButton);
        QVERIFY(!fresh->isChecked() && !back->isChecked());
    }

    void enterMovesOn() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        form.show();
        // Keyboard focus can only be followed in a window that is really up, so the form is shown
        // and waited for before the first key.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        OpenOrderCriteria& c = form.criteria();
        QCOMPARE(QApplication::focusWidget(), c.newOnly());
        QTest::keyClick(c.newOnly(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c.backOnly());
        QTest::keyClick(c.backOnly(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c.items().option(0));
        c.title()->setFocus();
        QTest::keyClick(c.title(), Qt::Key_Return);
        // On the sales form the title leads to Text3, and from there Return reaches the first
        // button.
        QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("Text3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.button(0));
        c.sortList()->setFocus();
        QTest::keyClick(c.sortList(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c.salesperson());
        po_poStatus po;
        po.Form_Load(m_direct.get());
        po.show();
        QVERIFY(QTest::qWaitForWindowExposed(&po));
        po.criteria().title()->setFocus();
        QTest::keyClick(po.criteria().title(), Qt::Key_Return);
        // On the purchase form Return in the title goes to the detail box.
        QCOMPARE(QApplication::focusWidget(), po.criteria().detail());
    }

    void lookups() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        OpenOrderCriteria& c = form.criteria();
        QList<lookup::LookupDefinition> asked;
        std::optional<QString> answer;
        c.setLookupRunner([&](const lookup::LookupDefinition& d) {
            asked << d;
            return answer;
        });
        report::CriteriaPanel& p = c.items();
        QTest::mouseClick(p.option(1), Qt::LeftButton);
        // Typed in small letters on purpose: the lookup has to start from I2, and the picked i3
        // has to land as I3.
        p.rangeBox(0)->setText("i2");
        answer = QStringLiteral("i3");
        p.btnbrowse_Click(0);
        QCOMPARE(asked.last().argStartID, QStringLiteral("I2"));
        QCOMPARE(p.rangeBox(0)->text(), QStringLiteral("I3"));
        // A pick for From is copied to To as well and the focus moves there. The pick for To
        // further down changes To alone and leaves From at I3.
        QCOMPARE(p.rangeBox(1)->text(), QStringLiteral("I3"));
        QCOMPARE(QApplication::focusWidget(), p.rangeBox(1));
        answer = QStringLiteral("I4");
        p.btnbrowse_Click(1);
        QCOMPARE(asked.last().argStartID, QStringLiteral("I3"));
        QCOMPARE(p.rangeBox(0)->text(), QStringLiteral("I3"));
        QCOMPARE(p.rangeBox(1)->text(), QStringLiteral("I4"));
        // Nothing picked: From moves on to To; To to the order From box when it is shown.
        answer.reset();
        p.rangeBox(0)->setFocus();
        p.btnbrowse_Click(0);
        QCOMPARE(QApplication::focusWidget(), p.rangeBox(1));
        p.btnbrowse_Click(1);
        // The order range is not chosen yet, so there is no order box to go to and the focus stays
        // in To. Once the order range option is clicked, the same press goes to the order From
        // box.
        QCOMPARE(QApplication::focusWidget(), p.rangeBox(1));
        QTest::mouseClick(c.orderOption(1), Qt::LeftButton);
        p.btnbrowse_Click(1);
        QCOMPARE(QApplication::focusWidget(), c.orderBox(0));
        QCOMPARE(p.rangeBox(1)->text(), QStringLiteral("I4"));
        // The salesperson: the employee lookup from the box's code, the title box next.
        c.salesperson()->setText("s");
        answer = QStringLiteral("s1");
        c.btnbrowseCust6_Click();
        QCOMPARE(asked.last().argTableName, QStringLiteral("employee"));
        // Unlike the item boxes, the salesperson code is passed on and stored as typed, without
        // capitals.
        QCOMPARE(asked.last().argStartID, QStringLiteral("s"));
        QCOMPARE(asked.last().argFieldTitle,
                 QStringLiteral("Salesman No|Name|Telephone #|Address|City|State|Zip Code"));
        QCOMPARE(c.salesperson()->text(), QStringLiteral("s1"));
        QCOMPARE(QApplication::focusWidget(), c.title());
        answer.reset();
        c.btnbrowseCust6_Click();
        // With nothing picked the old code stays, and the focus returns to the salesperson box and
        // does not go on to the title.
        QCOMPARE(c.salesperson()->text(), QStringLiteral("s1"));
        QCOMPARE(QApplication::focusWidget(), c.salesperson());
    }

    // What the criteria select, or the message that refuses them.
    void criteria_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message");
        // In sorted order, because criteria() sorts what it finds before comparing; the percent
        // sign sorts before the letter A.
        const QStringList all{"I1", "I2", "I3", "X%1", "XA1"};
        // Options are clicked, not just checked, so that the panel goes through the same steps as
        // for a user before the boxes are filled.
        const auto range = [](OpenOrderForm& f, const QString& from, const QString& to) {
            QTest::mouseClick(f.criteria().items().option(1), Qt::LeftButton);
            f.criteria().items().rangeBox(0)->setText(from);
            f.criteria().items().rangeBox(1)->setText(to);
        };
        const auto orders = [](OpenOrderForm& f, const QString& from, const QString& to) {
            QTest::mouseClick(f.criteria().orderOption(1), Qt::LeftButton);
            f.criteria().orderBox(0)->setText(from);
            f.criteria().orderBox(1)->setText(to);
        };
        // Field 0 is the item number and 1 the item name. Of the conditions, 0 is Begin With, 2 is
        // Between and 3 is not equal to. Only Between makes use of the second value.
        const auto filter = [](OpenOrderForm& f, int field, int condition, const QString& v1,
                               const QString& v2 = {}) {
            QTest::mouseClick(f.criteria().items().option(2), Qt::LeftButton);
            f.criteria().items().fieldList(0)->setCurrentIndex(field);
            f.criteria().items().conditionList(0)->setCurrentIndex(condition);
            f.criteria().items().valueBox(0)->setText(v1);
            f.criteria().items().valueBox(1)->setText(v2);
        };
        // Index 1 is the sales form's <=. The date box alone selects nothing, as the rows without
        // an operator show.
        const auto date = [](OpenOrderForm& f, const QString& text) {
            f.criteria().dateOperator()->setCurrentIndex(1);
            f.criteria().dateBox()->setText(text);
        };
        const QString input = QStringLiteral("Input required here!");
        const QString badDate = QStringLiteral(
            "Date format or date invalid! Date format should be MM/DD/YY or MM/DD/YYYY format! "
            "ex) 03/15/97  or  03/15/1997");
        QTest::newRow("all open") << Setup([](OpenOrderForm&) {}) << all << "";
        // Only order 200 has type 1, and both its lines are for I3.
        QTest::newRow("back orders only")
            << Setup([](OpenOrderForm& f) { f.criteria().backOnly()->setChecked(true); })
            << QStringList{"I3"} << "";
        // I3 stays in the list through order 150, which has type 0, so new orders alone still give
        // the five items.
        QTest::newRow("new orders only")
            << Setup([](OpenOrderForm& f) { f.criteria().newOnly()->setChecked(true); }) << all
            << "";
        QTest::newRow("both kinds: back orders") << Setup([](OpenOrderForm& f) {
            f.criteria().backOnly()->setChecked(true);
            f.criteria().newOnly()->setChecked(true);
        }) << QStringList{"I3"} << "";
        // Only order 100, of 03/01, falls on or before 03/10; 150 is of 03/20 and 200 of 04/15. So
        // I3 drops out while I2 stays. The helpers are captured by copy because the setup runs in
        // criteria(), after this function and its locals are gone.
        QTest::newRow("shipping date on or before")
            << Setup([=](OpenOrderForm& f) { date(f, "03/10/2026"); })
            << QStringList{"I1", "I2", "X%1", "XA1"} << "";
        QTest::newRow("date not tested without operator")
            << Setup([](OpenOrderForm& f) { f.criteria().dateBox()->setText("13/45/2026"); }) << all
            << "";
        // Text typed into the operator list does not change its chosen index. Had <= been applied
        // with 03/01, only order 100 would be left and I3 would be missing, so the full list
        // proves that the text was ignored.
        QTest::newRow("typed operator is no choice") << Setup([](OpenOrderForm& f) {
            f.criteria().dateOperator()->setEditText("<=");
            f.criteria().dateBox()->setText("03/01/2026");
        }) << all << "";
        // Two things are wrong here, the date and the empty item range, but only the date message
        // is expected: the date is checked first and the build stops at its first refusal.
        QTest::newRow("bad date with operator") << Setup([=](OpenOrderForm& f) {
            date(f, "13/45/2026");
            range(f, "", "");
        }) << QStringList{} << badDate;
        // Both ends of the range belong to it.
        QTest::newRow("item range") << Setup([=](OpenOrderForm& f) { range(f, "I2", "I3"); })
                                    << QStringList{"I2", "I3"} << "";
        // Two spaces count as blank, just like an empty box.
        QTest::newRow("blank To") << Setup([=](OpenOrderForm& f) { range(f, "I1", "  "); })
                                  << QStringList{} << input;
        // Order 150 brings I2 and I3, order 200 brings I3 again. The item is still listed once.
        QTest::newRow("order range") << Setup([=](OpenOrderForm& f) { orders(f, "150", "200"); })
                                     << QStringList{"I2", "I3"} << "";
        QTest::newRow("blank order To")
            << Setup([=](OpenOrderForm& f) { orders(f, "150", ""); }) << QStringList{} << input;
        // The apostrophe has to reach the database as part of the value; pasted into the statement
        // text it would end the string early.
        QTest::newRow("name with an apostrophe")
            << Setup([=](OpenOrderForm& f) { filter(f, 1, 0, "O'Brien"); }) << QStringList{"I3"}
            << "";
        QTest::newRow("not equal to") << Setup([=](OpenOrderForm& f) { filter(f, 0, 3, "I2"); })
                                      << QStringList{"I1", "I3", "X%1", "XA1"} << "";
        // An empty upper value is not refused. The build succeeds and simply finds no item, which
        // is different from the blank first value below, where it stops with a message.
        QTest::newRow("between with an empty second value")
            << Setup([=](OpenOrderForm& f) { filter(f, 0, 2, "I1"); }) << QStringList{} << "";
        QTest::newRow("begin with takes wildcards literally")
            << Setup([=](OpenOrderForm& f) { filter(f, 0, 0, "X%"); }) << QStringList{"X%1"} << "";
        QTest::newRow("blank first filter row")
            << Setup([=](OpenOrderForm& f) { filter(f, 0, 0, ""); }) << QStringList{}
            << "Blank not allowded here";
        // S1 has orders 100 and 200, which together hold the five items. S2 has only order 150,
        // hence I2 and I3 in the next row.
        QTest::newRow("salesperson")
            << Setup([](OpenOrderForm& f) { f.criteria().salesperson()->setText("S1"); }) << all
            << "";
        QTest::newRow("salesperson S2")
            << Setup([](OpenOrderForm& f) { f.criteria().salesperson()->setText("S2"); })
            << QStringList{"I2", "I3"} << "";
        // Blanks mean no salesperson term; searched for as a code they would find no order.
        QTest::newRow("salesperson of blanks")
            << Setup([](OpenOrderForm& f) { f.criteria().salesperson()->setText("   "); }) << all
            << "";
    }
    void criteria() {
        QFETCH(Setup, setup);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        so_soStatus form;
        form.Form_Load(m_direct.get());
        setup(form);
        Dialogs::Script script;
        // The script takes the refusal's message box, and the list it keeps is compared whole: a
        // good build must raise no message, a refused one exactly the one expected.
        script.acknowledgeOkBoxes();
        const bool built = form.buildOpenOrderSheet();
        QCOMPARE(built, message.isEmpty());
        QCOMPARE(script.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!built)
            return;
        QStringList got = items(form.report().sheet());
        // The sheet's own order is left to salesSheet(); here only the selection counts.
        // Duplicates are kept, so an item listed twice fails the comparison.
        got.sort();
        QCOMPARE(got, expected);
    }

    void refusalsPutTheFocus() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.criteria().items().option(1), Qt::LeftButton);
        form.criteria().items().rangeBox(0)->setText("I1");
        form.criteria().items().rangeBox(1)->setText(" ");
        // The From box is filled and only To is blank, so the focus check below can tell that the
        // refusal goes to the very box at fault and not just to the start of the range.
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        QVERIFY(!form.buildOpenOrderSheet());
        QCOMPARE(script.log().at(0).title, QStringLiteral("INPUT REQUIRED"));
        QCOMPARE(script.log().at(0).icon, MsgIcon::Information);
        QCOMPARE(QApplication::focusWidget(), form.criteria().items().rangeBox(1));
    }

    void salesSheet() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        // Column 2 is checked for its detail text below, and the sales form opens without it.
        form.criteria().detail()->setChecked(true);
        QVERIFY(form.buildOpenOrderSheet());
        const grid::SheetModel& s = form.report().sheet();
        QCOMPARE(s.text(1, 1), QStringLiteral("I1"));
        QCOMPARE(s.text(2, 1), QStringLiteral("(C1,100,03/01/2026,44) "));
        QCOMPARE(s.text(9, 1), QStringLiteral("44"));
        QCOMPARE(s.text(10, 1), QStringLiteral("4"));
        // The latest shipping date first.
        QCOMPARE(s.text(2, 2), QStringLiteral("(C2,150,03/20/2026,20) (C1,100,03/01/2026,10) "));
        QCOMPARE(s.text(9, 2), QStringLiteral("30"));
        QCOMPARE(s.text(10, 2), QStringLiteral("3"));
        // 10 from order 100 and 20 from order 150 make 30, at 2.00 each.
        QCOMPARE(s.text(11, 2), QStringLiteral("60.00"));
        // A back order counts its back-ordered quantity, a new order its ordered one.
        QCOMPARE(s.text(1, 3), QStringLiteral("I3"));
        // The three entries of I3 take two rows: two on its first row and the third on row 4,
        // where column 1 is empty. That is why X%1 stands on row 5 and the total on row 7.
        QCOMPARE(s.text(2, 3), QStringLiteral("(C3,200,04/15/2026,2) (C3,200,04/15/2026,2) "));
        QCOMPARE(s.text(2, 4), QStringLiteral("(C2,150,03/20/2026,1) "));
        // 2 and 2 back-ordered from order 200 and 1 ordered from order 150.
        QCOMPARE(s.text(9, 3), QStringLiteral("5"));
        QCOMPARE(s.text(1, 5), QStringLiteral("X%1"));
        QVERIFY(s.text(1, 7).startsWith(u"*** Grand Total"));
        // The pieces are 44 + 30 + 5 + 1 + 1 = 81, and the amounts 44 + 60 + 15 + 1 + 1 = 121.00.
        QCOMPARE(s.text(9, 7), QStringLiteral("81"));
        QCOMPARE(s.text(11, 7), QStringLiteral("121.00"));
    }

    void purchaseSheet() {
        po_poStatus form;
        form.Form_Load(m_direct.get());
        QVERIFY(form.buildOpenOrderSheet());
        const grid::SheetModel& s = form.report().sheet();
        // I4 is missing because its only purchase order has payflag 3.
        QCOMPARE(items(s), (QStringList{"I1", "I2"}));
        QCOMPARE(s.text(2, 1),
                 QStringLiteral("(V1,PO100,03/09/2026,7) (V2,PO200,03/01/2026,0.5) "));
        QCOMPARE(s.text(9, 1), QStringLiteral("8"));  // 7.5 to the even 8
        // The amount comes from the unrounded quantities: 7 at 2.00 and 0.5 at 1.00 make 14.50,
        // although the quantity beside it shows 8.
        QCOMPARE(s.text(11, 1), QStringLiteral("14.50"));
        QCOMPARE(s.text(9, 2), QStringLiteral("1"));
        QVERIFY(s.bold(1, 3));
        // The total adds the exact quantities, 7.5 + 1 = 8.5, and rounds once at the end. Adding
        // the rounded 8 and 1 would show 9.
        QCOMPARE(s.text(9, 3), QStringLiteral("8"));  // 8.5 to the even 8
        // On or after the order date.
        form.criteria().dateOperator()->setCurrentIndex(1);
        // PO200 of 03/01 falls out. It holds the half piece of I1 and the only line of I2, so one
        // item with one order remains. The reference s still shows the result because the form
        // rebuilds the same sheet.
        form.criteria().dateBox()->setText("03/05/2026");
        QVERIFY(form.buildOpenOrderSheet());
        QCOMPARE(s.text(2, 1), QStringLiteral("(V1,PO100,03/09/2026,7) "));
        QCOMPARE(items(s), QStringList{"I1"});
    }

    void headerText_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("expected");
        // The print codes are the same for both forms, but sales puts "/l/f2" before the font
        // codes and purchases after them. The blanks between the parts differ as well, and the
        // comparison is exact.
        const QString font = "/fz\"8\"/fb0/fi0/fu0/fk0/fs2";
        QTest::newRow("sales") << true
                               << "/l/f2" + font +
                                      " Selected Item :A~B Shipping Date <=  03/31/2026  "
                                      "Salesperson :S1  Selected Ord No :100~200 /n";
        QTest::newRow("purchases") << false
                                   << font + "/l/f2" +
                                          " Selected Item :A~B Shipping Date >=  03/31/2026 "
                                          "Selected Ord No :100~200 /n";
    }
    void headerText() {
        QFETCH(bool, sales);
        QFETCH(QString, expected);
        std::unique_ptr<OpenOrderForm> form;
        if (sales)
            form = std::make_unique<so_soStatus>();
        else
            form = std::make_unique<po_poStatus>();
        form->Form_Load(m_direct.get());
        OpenOrderCriteria& c = form->criteria();
        // Without criteria the header is just the codes and the line end. The font codes are 26
        // characters and "/l/f2" is 5, so the first 31 characters of the expected text are the
        // codes in either order.
        QCOMPARE(form->headerText(), expected.left(31) + "/n");
        QTest::mouseClick(c.items().option(1), Qt::LeftButton);
        c.items().rangeBox(0)->setText("A");
        c.items().rangeBox(1)->setText("B");
        c.dateOperator()->setCurrentIndex(1);
        c.dateBox()->setText("03/31/2026");
        // Only the sales form has this box.
        if (c.salesperson())
            c.salesperson()->setText("S1");
        QTest::mouseClick(c.orderOption(1), Qt::LeftButton);
        c.orderBox(0)->setText("100");
        c.orderBox(1)->setText("200");
        QCOMPARE(form->headerText(), expected);
    }

    void filterRowsInTheHeader() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        report::CriteriaPanel& p = form.criteria().items();
        QTest::mouseClick(p.option(2), Qt::LeftButton);
        p.conditionList(0)->setCurrentIndex(2);
        p.valueBox(0)->setText("A");
        p.valueBox(1)->setText("C");
        p.fieldList(1)->setCurrentIndex(1);
        p.Combo1_Click(1);
        // The second row already has a field and a condition but no value, so it is left out of
        // the text. It joins after a comma once its value is filled in.
        QCOMPARE(form.criteria().itemText(), QStringLiteral(" Item No Between A C"));
        // Each filter row has two value boxes: 0 and 1 belong to the first row, 2 is the first box
        // of the second.
        p.valueBox(2)->setText("Tee");
        QCOMPARE(form.criteria().itemText(),
                 QStringLiteral(" Item No Between A C , Item Name Begin With Tee "));
    }

    void columnList() {
        so_soStatus form;
        form.Form_Load(m_direct.get());
        // The bars keep the places of the columns: Item No is column 1, seven empty ones follow,
        // and Qty is column 9, the column where salesSheet() reads the quantities. The detail
        // heading takes one of the empty places, so Qty does not move.
        QCOMPARE(form.columnList(), QStringLiteral("0Item No||||||||1Qty|1Dz|1Amount|"));
        form.criteria().detail()->setChecked(true);
        QCOMPARE(form.columnList(),
                 QStringLiteral("0Item No|0Detail(Cust# , Order# , Orderdate , Qty)|||||||"
                                "1Qty|1Dz|1Amount|"));
        // Text3 sets how many empty columns follow the detail heading. With 4 there are four in
        // place of six, so Qty moves from column 9 to column 7.
        form.findChild<QLineEdit*>("Text3")->setText("4");
        QCOMPARE(form.columnList(),
                 QStringLiteral("0Item No|0Detail(Cust# , Order# , Orderdate , Qty)|||||"
                                "1Qty|1Dz|1Amount|"));
        po_poStatus po;
        po.Form_Load(m_direct.get());
        QCOMPARE(po.columnList(),
                 QStringLiteral("0Item No|0Detail (Vendor# , Ord# , Orderdate , Qty)|||||||"
                                "1Qty|1Dz|1Amount|"));
    }

    void printLayoutAndOutput() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // The sink is a local object that the grid code points to, so the pointer has to be
        // cleared before the sink goes. The guard is declared after the sink and therefore runs
        // first, on a failed check too.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_soStatus form;
        form.Form_Load(m_direct.get());
        form.criteria().detail()->setChecked(true);
        Dialogs::Script script;
        form.btnprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(sink.jobs().front().request.printer, QString());
        const grid::SheetModel& s = form.report().sheet();
        // Printing puts three rows above the data: a rule, the headings and a second rule. They
        // are frozen, and the first item moves from row 1 to row 4.
        QCOMPARE(s.text(1, 1), QString(885, u'='));
        QCOMPARE(s.text(1, 2), QStringLiteral("Item No"));
        QCOMPARE(s.text(2, 2), QStringLiteral("Detail(Cust# , Order# , Orderdate , Qty)"));
        QCOMPARE(s.text(9, 2), QStringLiteral("Qty"));
        QCOMPARE(s.text(11, 2), QStringLiteral("Amount"));
        QVERIFY(s.bold(1, 2) && s.bold(11, 2));
        QCOMPARE(s.text(1, 3), QString(885, u'='));
        QCOMPARE(s.frozenRows(), 3);
        QCOMPARE(s.text(1, 4), QStringLiteral("I1"));
        // As wide as the widest code in bold, the customers' headings' face.
        QCOMPARE(s.colWidth(1), qMax(15.0, grid::ColumnFit(s).width(page::widestCode(), true)));
        QCOMPARE(s.colWidth(2), 4.0);
        QCOMPARE(s.colWidth(3), 4.0);
        QVERIFY(!s.print.colHeaders);
        QVERIFY(s.print.header.contains(u"Open Sales Order Report By Item"));
        QVERIFY(sink.jobs().front().document.contains(1, u"I1"));

        // The preview: modeless, one window for two presses, showing the rebuilt sheet.
        form.btnprint_Click(1);
        fS_spreadpreview* preview = form.report().previewWindow();
        QVERIFY(preview && preview->isVisible() && !preview->isModal());
        QTest::mouseClick(form.criteria().items().option(1), Qt::LeftButton);
        form.criteria().items().rangeBox(0)->setText("I2");
        form.criteria().items().rangeBox(1)->setText("I2");
        form.btnprint_Click(1);
        QCOMPARE(form.report().previewWindow(), preview);
        // The window is the same one as before but shows the new selection, so the second press
        // rebuilt the sheet and did not just raise the window.
        QCOMPARE(preview->sourceSheet()->text(1, 4), QStringLiteral("I2"));
        // Still the one job from the print button: a preview sends nothing to the printer.
        QCOMPARE(int(sink.jobs().size()), 1);
        QVERIFY(script.log().isEmpty());
        delete preview;
    }

    // The figures of a large company print whole: items of 9,999,999.99 open, one of 9999989
    // pieces, totals of 99,999,999.90 and 9999999; the page still holds every column.
    void largeFiguresPrintWhole_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<bool>("detail");
        QTest::newRow("sales") << true << false;
        QTest::newRow("sales, detail") << true << true;
        QTest::newRow("purchases") << false << false;
    }
    void largeFiguresPrintWhole() {
        QFETCH(bool, sales);
        QFETCH(bool, detail);
        // A database of its own, because these items would change the lists and totals that the
        // other tests expect from the shared one.
        TestDatabase db;
        Connection& c = db.db();
        QList<std::tuple<QString, double, double, double>> lines;
        for (int i = 0; i < 10; ++i) {
            const QString no = QStringLiteral("B%1").arg(i, 2, 10, QChar(u'0'));
            item(c, no, no);
            // Ten items of one piece at 9,999,999.99 make an amount of 99,999,999.90.
            lines.append({no, 1, 0, 9999999.99});
        }
        item(c, "BQ", "Pieces");
        // With no price this line adds pieces only: 9999989 and the ten single ones make 9999999,
        // while the total amount stays as it is.
        lines.append({QStringLiteral("BQ"), 9999989, 0, 0});
        if (sales)
            salesOrder(c, "S1", "C1", QDate(2026, 3, 1), "S1", 0, 0, lines);
        else
            purchaseOrder(c, "P1", "V1", QDate(2026, 3, 1), 0, lines);
        DirectTable direct(db.connect());
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        std::unique_ptr<OpenOrderForm> form;
        if (sales)
            form = std::make_unique<so_soStatus>();
        else
            form = std::make_unique<po_poStatus>();
        form->Form_Load(&direct);
        // Set in both directions, because the purchase form opens with detail on and its row here
        // wants it off.
        form->criteria().detail()->setChecked(detail);
        Dialogs::Script script;
        form->btnprint_Click(0);
        QVERIFY(script.log().isEmpty());
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const QStringList marks = pagegeometry::figuresAsMarks(doc);
        QVERIFY2(marks.isEmpty(), qPrintable(marks.join(u'\n')));
        const QStringList cut = pagegeometry::textsNotPrintedWhole(
            doc, {QStringLiteral("9,999,999.99"), QStringLiteral("99,999,999.90"),
                  QStringLiteral("9999989"), QStringLiteral("9999999")});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        // The first and the last heading on each page show that neither side of the table was
        // pushed off the paper.
        for (int p = 1; p <= doc.pageCount(); ++p)
            QVERIFY(doc.contains(p, u"Item No") && doc.contains(p, u"Amount"));
        picture::savePage(doc, 1,
                          QStringLiteral("openorders-large-%1%2.png").arg(sales).arg(detail));
    }

    // An item range reads the lines of its items through their item index: on SQLite the row
    // of a line of a closed order is never read, whatever the other terms.
    void itemRangeReadsOnlyTheOpenOrdersLines_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<bool>("withTerms");
        QTest::newRow("sales") << true << false;
        QTest::newRow("purchases") << false << false;
        QTest::newRow("sales, with a date, a type and a salesperson") << true << true;
        QTest::newRow("purchases, with a date") << false << true;
    }
    void itemRangeReadsOnlyTheOpenOrdersLines() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        QFETCH(bool, sales);
        QFETCH(bool, withTerms);
        // The selection is filled in directly, without a form, and its statement is only explained
        // and never run for its rows. The result therefore depends on the statement and the
        // indexes, not on what the items contain.
        openorders::Selection s;
        s.kind = sales ? openorders::Kind::Sales : openorders::Kind::Purchase;
        s.filter = openorders::itemFilter();
        s.detail = true;
        s.itemRange = {QStringLiteral("I1"), QStringLiteral("I3")};
        // Further terms give the planner other ways into the tables, so the same reading order is
        // asked for with them as without. Type and salesperson are set for sales only.
        if (withTerms) {
            s.date = QDate(2026, 4, 30);
            if (sales) {
                s.orderType = openorders::OrderType::Back;
                s.salesperson = QStringLiteral("S1");
            }
        }
        const openorders::Statement st =
            openorders::openLinesStatement(s, Connection::Engine::Sqlite);
        const QString fault = lineReadAfterOrder(m_db.db(), st, sales);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void refusedBuildPrintsNothing() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        po_poStatus form;
        form.Form_Load(m_direct.get());
        grid::SheetModel& s = form.report().sheet();
        // The sheet gets recognisable contents first. A refused build has to leave the text and
        // the width alone and must not add the frozen heading rows, which an empty sheet could not
        // show.
        s.setMaxCols(3);
        s.setMaxRows(2);
        s.setColWidth(1, 9);
        s.setText(1, 1, QStringLiteral("before"));
        // An operator with an empty date is what gets the build refused.
        form.criteria().dateOperator()->setCurrentIndex(1);
        form.criteria().dateBox()->clear();
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        form.btnprint_Click(0);
        form.btnprint_Click(1);
        // One message for the print press and one for the preview press: both build first and stop
        // there, so there is neither a job nor a window.
        QCOMPARE(script.messages().size(), 2);
        QVERIFY(sink.jobs().empty());
        QVERIFY(!form.report().previewWindow());
        QCOMPARE(s.text(1, 1), QStringLiteral("before"));
        QCOMPARE(s.colWidth(1), 9.0);
        QCOMPARE(s.frozenRows(), 0);
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY: its file, or with "DSN="
    // or "DRIVER=" its server database), whose 20,000 open orders of each kind are a tenth of
    // the sales orders and a quarter of the purchase orders: the sheets built through the open
    // orders' index; the lines of an item range read through their item index, the row of a
    // line of a closed order left unread. Their times are measured by bench/reportcompanybench.
    void bigCompany_data() {
        QTest::addColumn<bool>("sales");
        QTest::addColumn<QString>("lastItem");
        QTest::newRow("sales, every item") << true << QString();
        QTest::newRow("purchases, every item") << false << QString();
        // Ranges start at I005000, so I005009 takes in ten items and I005999 a thousand. An empty
        // last item means no range.
        QTest::newRow("sales, ten items") << true << "I005009";
        QTest::newRow("purchases, ten items") << false << "I005009";
        QTest::newRow("sales, a thousand items") << true << "I005999";
        QTest::newRow("purchases, a thousand items") << false << "I005999";
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(bool, sales);
        QFETCH(QString, lastItem);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // Opened by the first row that gets here and kept for the rest, so the large database is
        // not connected to again for every row.
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        openorders::Selection s;
        s.kind = sales ? openorders::Kind::Sales : openorders::Kind::Purchase;
        s.filter = openorders::itemFilter();
        s.detail = true;
        if (!lastItem.isEmpty())
            s.itemRange = {QStringLiteral("I005000"), lastItem};
        grid::SheetModel sheet;
        {
            // The reader lives only in this block, so it is gone before the statements below are
            // explained on the same connection.
            report::ReportReader reader(*m_big);
            openorders::buildOpenQtyByItem(reader, s, sheet);
        }
        QVERIFY(sheet.lastDataRow() > 1);
        // Plans are read for the SQLite file only. With a server database the test ends once the
        // sheet has been built with more than one row.
        if (!server) {
            const openorders::Statement st =
                openorders::openLinesStatement(s, Connection::Engine::Sqlite);
            // With an item range the lines are reached first, through their items, so the check is
            // on when their rows are read. Without one the open orders are reached first, and the
            // check below looks for their index.
            if (s.itemRange) {
                const QString fault = lineReadAfterOrder(*m_big, st, sales);
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
                return;
            }
            // The orders are reached through the index of the open ones only.
            Recordset rs = m_big->query(u"EXPLAIN QUERY PLAN "_qs + st.sql, st.params);
            QStringList details;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                details << rs.value(u"detail").toString();
            const QString plan = details.join(u'\n');
            const QString header = sales ? QStringLiteral("so") : QStringLiteral("po");
            const QString index = header + u'_' + QStringLiteral("openidx");
            // Either form of the index will do: SQLite says COVERING when the index alone holds
            // what is needed and the table's rows need not be read.
            QVERIFY2(plan.contains(header + QStringLiteral(" USING INDEX ") + index) ||
                         plan.contains(header + QStringLiteral(" USING COVERING INDEX ") + index),
                     qPrintable(plan));
            qInfo("%s", qPrintable(plan));
        }
    }

    // Pictures of the forms and of a printed page when LEDGER_PRINT_PNG names a file prefix.
    void pictures() {
        const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
        if (prefix.isEmpty())
            QSKIP("LEDGER_PRINT_PNG names no prefix");
        so_soStatus so;
        so.Form_Load(m_direct.get());
        so.show();
        QVERIFY(QTest::qWaitForWindowExposed(&so));
        so.grab().save(prefix + "-so.png");
        // Opens up the filter rows, with Between in the first and a field chosen in the second,
        // and the order range, so that the picture shows the form with these parts in use.
        QTest::mouseClick(so.criteria().items().option(2), Qt::LeftButton);
        so.criteria().items().conditionList(0)->setCurrentIndex(2);
        so.criteria().items().fieldList(1)->setCurrentIndex(1);
        so.criteria().items().Combo1_Click(1);
        QTest::mouseClick(so.criteria().orderOption(1), Qt::LeftButton);
        so.grab().save(prefix + "-so-filter.png");
        po_poStatus po;
        po.Form_Load(m_direct.get());
        po.show();
        QVERIFY(QTest::qWaitForWindowExposed(&po));
        QTest::mouseClick(po.criteria().items().option(1), Qt::LeftButton);
        po.grab().save(prefix + "-po.png");
        MonthGridPicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.grab().save(prefix + "-monthgrid.png");
        picker.close();

        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        Dialogs::Script script;
        // Goes back to all items and all orders. The filter chosen for the picture has no values,
        // and a blank first filter value is refused, which would leave no page to draw.
        so.criteria().items().option(0)->setChecked(true);
        so.criteria().orderOption(0)->setChecked(true);
        so.criteria().detail()->setChecked(true);
        so.btnprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Page& first = sink.jobs().front().document.page(1);
        // A twip is 1/1440 inch, so dividing by 12 draws the page at 120 pixels to the inch: a
        // width of 12240 twips becomes 1020 pixels.
        QImage image(first.sizeTwips / 12, QImage::Format_RGB32);
        // A new QImage holds no defined pixels, so the paper has to be filled in before the page
        // is painted.
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(first, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        // Painting has to be finished before the image is saved.
        painter.end();
        image.save(prefix + "-so-page.png");
    }

private:
    // Declared before m_direct and so destroyed after it, even when cleanupTestCase() has not let
    // the table go.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    std::unique_ptr<Connection> m_big;
};

QTEST_MAIN(TestOpenOrders)
#include "tst_openorders.moc"
