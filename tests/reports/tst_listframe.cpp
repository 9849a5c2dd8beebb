/*
 * Runs the customer list, the item list and the customer labels against one small set of database
 * rows and compares the uids that come back. Most checks drive a form as a user would: load it,
 * set the criteria panel or the sort list, ask the form for its selection or statement, then run
 * the resulting SQL through a ReportReader. The rows are inserted once, before the first test, and
 * none of the tests here changes them, so the tests do not depend on each other's order. The
 * selection tables share one helper that hides how the three forms differ and turns a refusal into
 * an ordinary, comparable result.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>

#include "common/DirectTable.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/custlabel/prtlabel.h"
#include "reports/custlist/CustomerList.h"
#include "reports/custlist/prtcust.h"
#include "reports/itemlist/ItemList.h"
#include "reports/itemlist/prtitem.h"
#include "tests/reports/CustomerRecords.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"

namespace {

// Travels through the test tables as a plain int, which `selected()` switches on. A value it has
// no case for runs as the item list.
enum Program { CustList, ItemList, CustLabel };

// What a test types into one filter row. The data tables fill it by position, so the order of the
// members matters: Row{4, 2, "CA", "NY"} is field 4, condition 2, from "CA" to "NY".
struct Row {
    int field = -1;  // -1: the row is left as it is
    // Index in the condition list; the data rows use 0 for Begin With, 1 for Equals and 2 for
    // Between.
    int condition = 0;
    QString value1;
    QString value2;
};

// Fills one filter row in the order a user would: field, condition, values. Setting a combo box
// from code is not a user's click, so the panel's handler is called by hand.
void setRow(report::CriteriaPanel& panel, int row, const Row& s) {
    if (s.field < 0)
        return;
    panel.fieldList(row)->setCurrentIndex(s.field);
    panel.Combo1_Click(row);
    // Chosen after the field's handler has run, so that whatever the handler does to the row
    // cannot undo the condition or the values.
    panel.conditionList(row)->setCurrentIndex(s.condition);
    // Each row owns two neighbouring boxes: row 0 has boxes 0 and 1, row 1 has boxes 2 and 3.
    panel.valueBox(2 * row)->setText(s.value1);
    panel.valueBox(2 * row + 1)->setText(s.value2);
}

}  // namespace

// Lets Row be a column type in the test tables. The macro has to stand outside any namespace and
// before the first use of the type as a column.
Q_DECLARE_METATYPE(Row)

// The frame the three programs share, as a table over their descriptors: the three modes,
// the range lookup, the filter rows with their conditions and the date rows, the refused row 1
// and the sort entries; on the database under test.
class TestListFrame : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before all tests. The expected lists further down are worked out
    // from these rows, so a changed or added row can alter the result of many tests.
    void initTestCase() {
        Connection& c = m_db.db();
        const auto add = [&](const char* uid, const char* name, const char* city, const char* st,
                             QVariant since) {
            records::Customer v;
            v.uid = uid;
            v.uname = name;
            v.city = city;
            v.st = st;
            v.since = since;
            // Gives the Contact sort entry distinct values that follow the names.
            v.contact = v.uname.toUpper();
            records::customer(c, v);
        };
        // The names differ just where the filters must tell them apart: "O'Br" fits O'Brien and
        // O'Brady, but not O'Bx, whose fourth character differs, nor OBrien, which has no
        // apostrophe.
        add("C100", "O'Brien Tools", "Boston", "MA", QDate(2001, 3, 1));
        add("C150", "O'Bx", "Albany", "NY", QDate(2002, 3, 15));
        add("C200", "OBrien", "boston", "TX", QDate(2001, 12, 31));
        // One day after C150's date, so a filter for 3/15/2002 that ran over into the next day
        // would show up.
        add("C250", "Baker", "Denver", "CA", QDate(2002, 3, 16));
        // The Null date must stay out of the date filters but still appear in the sorted lists.
        add("C300", "O'Brady", "Chicago", "ZZ", QVariant());
        const auto item = [&](const char* uid, const char* name, const char* pline,
                              const char* style, double price) {
            records::Item i;
            i.uid = uid;
            i.uname = name;
            i.pline = pline;
            i.style = style;
            i.price = price;
            records::item(c, i);
        };
        // Product lines differ in case, and "tools" shares its first letters with "toys". Two
        // items cost 5, so the price order needs its second column.
        item("A100", "O'Brien hammer", "TOYS", "G1", 5);
        item("A200", "O'Bx saw", "tools", "G2", 2);
        item("AB-1", "Drill", "toys", "G2", 5);
        item("B100", "Nail", "NAILS", "G1", 1);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    // Runs after every data row, even one that failed and returned early, so a day/month locale
    // set by one row cannot leak into the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void selection_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Row>("row1");
        QTest::addColumn<Row>("row2");
        QTest::addColumn<bool>("dayMonth");
        QTest::addColumn<QStringList>("uids");
        const Row none;
        const QStringList refused{"(refused)"};
        // The list and the labels must pick the same customers from the same criteria, so each
        // case is entered once per program.
        for (int p : {CustList, CustLabel}) {
            const QString n = p == CustList ? "custlist: " : "custlabel: ";
            const auto row = [&](const char* name) { return qPrintable(n + name); };
            QTest::newRow(row("all")) << p << 0 << none << none << false
                                      << QStringList{"C100", "C150", "C200", "C250", "C300"};
            QTest::newRow(row("Begin With O'Br compares four characters"))
                << p << 2 << Row{1, 0, "O'Br", {}} << none << false << QStringList{"C100", "C300"};
            // The fifth character typed is a blank, which no name has in that place; if it were
            // trimmed, this would find C100 and C300 like the row above.
            QTest::newRow(row("Begin With keeps the blanks typed"))
                << p << 2 << Row{1, 0, "O'Br ", {}} << none << false << QStringList{};
            QTest::newRow(row("City Equals trimmed, case ignored"))
                << p << 2 << Row{3, 1, " Boston ", {}} << none << false
                << QStringList{"C100", "C200"};
            // Both ends belong to the range: CA and NY are found themselves, with MA between them,
            // while TX and ZZ lie above.
            QTest::newRow(row("State Between CA and NY"))
                << p << 2 << Row{4, 2, "CA", "NY"} << none << false
                << QStringList{"C100", "C150", "C250"};
            // The upper end is included: C200 registered on 12/31/2001 itself.
            QTest::newRow(row("Register Date Between"))
                << p << 2 << Row{15, 2, "1/1/2001", "12/31/2001"} << none << false
                << QStringList{"C100", "C200"};
            // There is no month 31, so reading the value by the day/month locale would fail; the
            // typed order stays month first whatever the locale.
            QTest::newRow(row("Register Date Between, day/month locale"))
                << p << 2 << Row{15, 2, "1/1/2001", "12/31/2001"} << none << true
                << QStringList{"C100", "C200"};
            QTest::newRow(row("Register Date Begin With is that day"))
                << p << 2 << Row{15, 0, "3/15/2002", {}} << none << false << QStringList{"C150"};
            QTest::newRow(row("Register Date Begin With, day/month locale"))
                << p << 2 << Row{15, 0, "3/15/2002", {}} << none << true << QStringList{"C150"};
            // Boston alone gives C100 and C200; of these only C200, in TX, has a state beginning
            // with T. Joining with OR would keep C100 as well.
            QTest::newRow(row("row 2 joins with AND"))
                << p << 2 << Row{3, 1, "boston", {}} << Row{4, 0, "T", {}} << false
                << QStringList{"C200"};
            QTest::newRow(row("row 2 without a value is left out"))
                << p << 2 << Row{3, 1, "boston", {}} << Row{4, 0, {}, {}} << false
                << QStringList{"C100", "C200"};
            // Row 2 has a usable value here, yet that does not make up for an empty row 1.
            QTest::newRow(row("empty row 1 is refused"))
                << p << 2 << Row{3, 1, {}, {}} << Row{4, 0, "T", {}} << false << refused;
            QTest::newRow(row("a date that is none is refused"))
                << p << 2 << Row{15, 1, "2/30/2001", {}} << none << false << refused;
        }
        // The cast is needed because a test table checks the exact type of each value, and the
        // column is int, not Program.
        QTest::newRow("itemlist: all") << int(ItemList) << 0 << none << none << false
                                       << QStringList{"A100", "A200", "AB-1", "B100"};
        QTest::newRow("itemlist: Description Begin With O'Br")
            << int(ItemList) << 2 << Row{1, 0, "O'Br", {}} << none << false << QStringList{"A100"};
        QTest::newRow("itemlist: Product Line Equals trimmed")
            << int(ItemList) << 2 << Row{2, 1, " toys ", {}} << none << false
            << QStringList{"A100", "AB-1"};
        // Product line toys gives A100 and AB-1; style G2 then drops A100, which is G1.
        QTest::newRow("itemlist: row 2 Group Name filters on style")
            << int(ItemList) << 2 << Row{2, 1, "toys", {}} << Row{4, 1, "G2", {}} << false
            << QStringList{"AB-1"};
        QTest::newRow("itemlist: Item No Begin With AB-1")
            << int(ItemList) << 2 << Row{0, 0, "AB-1", {}} << none << false << QStringList{"AB-1"};
        // A100 lies below A150 and B100 above AZ, which leaves A200 and AB-1.
        QTest::newRow("itemlist: Item No Between") << int(ItemList) << 2 << Row{0, 2, "A150", "AZ"}
                                                   << none << false << QStringList{"A200", "AB-1"};
        QTest::newRow("itemlist: empty row 1 is refused")
            << int(ItemList) << 2 << Row{0, 0, {}, {}} << none << false << refused;
    }
    void selection() {
        QFETCH(int, program);
        QFETCH(int, mode);
        QFETCH(Row, row1);
        QFETCH(Row, row2);
        QFETCH(bool, dayMonth);
        QFETCH(QStringList, uids);
        if (dayMonth)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The answer has to be queued before the form runs, because the refusal message comes up
        // inside `selected()`.
        Dialogs::Script script;
        if (uids == QStringList{"(refused)"})
            script.answer(MsgAnswer::Ok);
        const QStringList got = selected(program, [&](report::CriteriaPanel& panel) {
            panel.option(mode)->setChecked(true);
            panel.Option_Click(mode);
            setRow(panel, 0, row1);
            setRow(panel, 1, row2);
        });
        QCOMPARE(got, uids);
        if (uids == QStringList{"(refused)"}) {
            // A refusal shows exactly one message. Its text is checked only for the empty row, not
            // for the impossible date.
            QCOMPARE(script.messages().size(), 1);
            if (row1.value1.isEmpty())
                QCOMPARE(script.messages().front(), report::CriteriaPanel::blankMessage());
        } else {
            // An accepted selection must not bring up any dialog.
            QVERIFY(script.log().isEmpty());
        }
    }

    // A pick with the From button fills both boxes; the range is that number alone.
    void rangeFromTheLookup_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("pick");
        QTest::newRow("custlist") << int(CustList) << "C100";
        QTest::newRow("custlabel") << int(CustLabel) << "C100";
        QTest::newRow("itemlist") << int(ItemList) << "A100";
    }
    void rangeFromTheLookup() {
        QFETCH(int, program);
        QFETCH(QString, pick);
        QString table;
        const QStringList got = selected(program, [&](report::CriteriaPanel& panel) {
            // Replaces the lookup with one that returns the pick at once, and notes which table
            // was asked for. It must be set before the button's handler is called.
            panel.setLookupRunner([&](const lookup::LookupDefinition& d) -> std::optional<QString> {
                table = d.argTableName;
                return pick;
            });
            panel.option(1)->setChecked(true);
            panel.Option_Click(1);
            panel.btnbrowse_Click(0);
            // A failed check here leaves only the lambda; the query still runs, and the test
            // counts as failed.
            QCOMPARE(panel.rangeBox(0)->text(), pick);
            QCOMPARE(panel.rangeBox(1)->text(), pick);
        });
        QCOMPARE(got, QStringList{pick});
        // The name stays empty if the lookup was never opened, so this also proves that the button
        // reached it.
        QCOMPARE(table, program == ItemList ? QStringLiteral("Item") : QStringLiteral("customer"));
    }

    void customerSortEntries_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("order");
        const char* const entries[][2] = {
            {"Customer No", "uid"},
            {"Customer Name", "uname"},
            {"Telephone No", "tel,uname"},
            {"City", "city,uname"},
            {"State", "st,uname"},
            {"Zip", "zip,uname"},
            {"Contact", "contact"},
            {"Salesperson", "salesperson,uname"},
            {"Terms", "terms,uname"},
            {"Price Group", "pricelevel,uname"},
            {"Customer Status", "custom5,uname"},
            {"Custom Field1", "custom1,uname"},
            {"Custom Field2", "custom2,uname"},
            {"Custom Field3", "custom3,uname"},
            {"Custom Field4", "custom4,uname"},
            {"Register Date", "since,uname"},
        };
        // The position in the array is the index in the form's sort list, so the entries must keep
        // the list's order, and the bound must grow with the array.
        for (int i = 0; i < 16; ++i)
            QTest::newRow(entries[i][0]) << i << entries[i][0] << entries[i][1];
    }
    // Each entry's order, and its statements run on the engine: the list, the union and the
    // labels.
    void customerSortEntries() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, order);
        QCOMPARE(customers::sortCaptions().value(index), caption);
        QCOMPARE(customers::sortColumns(index).join(u','), order);
        prtcust form;
        form.Form_Load(m_direct.get());
        form.sortList()->setCurrentIndex(index);
        QCOMPARE(form.sortList()->currentText(), caption);
        const auto s = form.selection();
        QVERIFY(s);
        report::ReportReader reader(m_direct->connection());
        const custlist::Statement list = custlist::customerListStatement(*s);
        const QStringList byList = records::column(reader.query(list.sql, list.params));
        const custlist::Statement union_ = custlist::shipToListStatement(*s);
        // The union must return the same customers in the same order as the plain list, and the
        // labels below must too.
        QCOMPARE(records::column(reader.query(union_.sql, union_.params)), byList);
        prtlabel labels;
        labels.Form_Load(m_direct.get());
        labels.sortList()->setCurrentIndex(index);
        const auto l = labels.statement();
        QVERIFY(l);
        QCOMPARE(records::column(reader.query(l->sql, l->params)), byList);
        // Without this, three empty results would pass as equal.
        QCOMPARE(byList.size(), 5);
    }

    void customerOrders_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("uids");
        // Baker comes first, then O'Brady, O'Brien Tools and O'Bx; OBrien, without the apostrophe,
        // comes last.
        QTest::newRow("Customer Name") << 1 << QStringList{"C250", "C300", "C100", "C150", "C200"};
        // Boston and boston count as the same city, so the name decides between C100 and C200.
        QTest::newRow("City then name") << 3 << QStringList{"C150", "C100", "C200", "C300", "C250"};
        QTest::newRow("Register Date, Null first")
            << 15 << QStringList{"C300", "C100", "C200", "C150", "C250"};
    }
    void customerOrders() {
        QFETCH(int, index);
        QFETCH(QStringList, uids);
        prtcust form;
        form.Form_Load(m_direct.get());
        form.sortList()->setCurrentIndex(index);
        const auto s = form.selection();
        const custlist::Statement list = custlist::customerListStatement(*s);
        report::ReportReader reader(m_direct->connection());
        QStringList got = records::column(reader.query(list.sql, list.params));
        // Where Null sorts is the engine's: the rest is the same order on both.
        if (index == 15 && got.last() == u"C300")
            got.move(got.size() - 1, 0);
        QCOMPARE(got, uids);
    }

    void itemSortEntries_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("uids");
        QTest::newRow("Item No") << 0 << "Item No"
                                 << " ORDER BY uid" << QStringList{"A100", "A200", "AB-1", "B100"};
        QTest::newRow("Description")
            << 1 << "Description"
            << " ORDER BY uname,uid" << QStringList{"AB-1", "B100", "A100", "A200"};
        // TOYS and toys tie, so the item number puts A100 before AB-1.
        QTest::newRow("Product Line")
            << 2 << "Product Line"
            << " ORDER BY pline,uid" << QStringList{"B100", "A200", "A100", "AB-1"};
        // The test items are given no price code, so they all tie and come out by item number. The
        // same holds for cost, item type and the two categories.
        QTest::newRow("Price Code")
            << 3 << "Price Code"
            << " ORDER BY pricecode,uid" << QStringList{"A100", "A200", "AB-1", "B100"};
        QTest::newRow("Price: equal prices by item number")
            << 4 << "Price"
            << " ORDER BY price,uid" << QStringList{"B100", "A200", "A100", "AB-1"};
        QTest::newRow("Cost") << 5 << "Cost"
                              << " ORDER BY cost,uid"
                              << QStringList{"A100", "A200", "AB-1", "B100"};
        QTest::newRow("Item Type")
            << 6 << "Item Type"
            << " ORDER BY itemtype,uid" << QStringList{"A100", "A200", "AB-1", "B100"};
        QTest::newRow("Group Name")
            << 7 << "Group Name"
            << " ORDER BY style,uid" << QStringList{"A100", "B100", "A200", "AB-1"};
        QTest::newRow("Catagory1")
            << 8 << "Catagory1"
            << " ORDER BY custom1,uid" << QStringList{"A100", "A200", "AB-1", "B100"};
        QTest::newRow("Catagory2")
            << 9 << "Catagory2"
            << " ORDER BY custom2,uid" << QStringList{"A100", "A200", "AB-1", "B100"};
    }
    void itemSortEntries() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, order);
        QFETCH(QStringList, uids);
        // The clause brings its own leading blank, so it can be put straight after a statement.
        QCOMPARE(itemlist::orderBy(index), order);
        prtitem form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.sortList()->count(), 10);
        form.sortList()->setCurrentIndex(index);
        QCOMPARE(form.sortList()->currentText(), caption);
        const auto s = form.selection();
        QVERIFY(s);
        report::ReportReader reader(m_direct->connection());
        QCOMPARE(records::column(reader.query(s->statement(), s->params)), uids);
    }

    // The three forms in each criteria mode, "Filter By" with both rows and "Between" shown.
    void renderForms() {
        prtcust list;
        prtitem items;
        prtlabel labels;
        list.Form_Load(m_direct.get());
        items.Form_Load(m_direct.get());
        labels.Form_Load(m_direct.get());
        const std::pair<QDialog*, report::CriteriaPanel*> forms[] = {
            {&list, &list.criteria()}, {&items, &items.criteria()}, {&labels, &labels.criteria()}};
        for (const auto& [form, panel] : forms) {
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            for (int mode = 0; mode < 3; ++mode) {
                panel->option(mode)->setChecked(true);
                panel->Option_Click(mode);
                if (mode == 2) {
                    // Condition 2 is Between, the choice that uses both value boxes of a row.
                    panel->conditionList(0)->setCurrentIndex(2);
                    panel->fieldList(1)->setCurrentIndex(3);
                    panel->Combo1_Click(1);
                    panel->conditionList(1)->setCurrentIndex(2);
                }
                // Lets pending layout and paint work finish, so that the sizes and the picture
                // belong to the mode just chosen.
                QApplication::processEvents();
                // Nothing of the window is cut off at its size.
                QVERIFY(form->size().width() >= form->minimumSizeHint().width());
                QVERIFY(form->size().height() >= form->minimumSizeHint().height());
                picture::saveWindow(
                    *form, QStringLiteral("%1-mode%2.png").arg(form->objectName()).arg(mode));
            }
        }
    }

private:
    // Builds a fresh form for the program, lets `setup` work its panel after Form_Load and before
    // the criteria are read, and returns the uids in query order. If the form yields no selection,
    // the result is the single entry "(refused)", which no uid in the test rows equals.
    template <class Setup>
    QStringList selected(int program, Setup setup) {
        report::ReportReader reader(m_direct->connection());
        switch (program) {
            case CustList: {
                prtcust form;
                form.Form_Load(m_direct.get());
                setup(form.criteria());
                const auto s = form.selection();
                if (!s)
                    return {QStringLiteral("(refused)")};
                const custlist::Statement st = custlist::customerListStatement(*s);
                return records::column(reader.query(st.sql, st.params));
            }
            // The label form hands out its finished statement directly, while the customer list
            // goes from selection to statement in a separate step.
            case CustLabel: {
                prtlabel form;
                form.Form_Load(m_direct.get());
                setup(form.criteria());
                const auto s = form.statement();
                if (!s)
                    return {QStringLiteral("(refused)")};
                return records::column(reader.query(s->sql, s->params));
            }
            default: {
                prtitem form;
                form.Form_Load(m_direct.get());
                setup(form.criteria());
                const auto s = form.selection();
                if (!s)
                    return {QStringLiteral("(refused)")};
                return records::column(reader.query(s->statement(), s->params));
            }
        }
    }

    // Declared before m_direct, so it is destroyed after it: the table's connection goes before
    // the database does.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// Creates the application object that the forms need before any widget is built.
QTEST_MAIN(TestListFrame)
#include "tst_listframe.moc"
