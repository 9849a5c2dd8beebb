/*
 * Drives the lookup screens of the desktop program against a fresh test database: stepping through
 * records, picking a customer, choosing what to browse by, and sorting a grid. A test stores its
 * rows through the fixture, then calls Module1 or opens a dialog, finds its widgets by object name
 * and works them with simulated keys and clicks. Results come back through return values, the
 * grid's contents, the fixture's settings file and the desk:: globals such as gDialogOK, so those
 * are what the tests compare. Message boxes are answered and recorded by a Dialogs::Script, which
 * must exist before the call that may raise one.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "desktop/Lookup.h"
#include "desktop/mm_BrowseOption.h"
#include "desktop/mm_lookupsort.h"
#include "desktop/mm_selectCustomer.h"
#include "server/clsServer.h"
#include "tests/desktop/DesktopFixture.h"
#include "ui/grid/SpreadGrid.h"

// Qt Test runs the private slots in the order they are declared and pairs a slot with the table in
// the slot of the same name plus "_data". Helpers therefore belong in the plain private section,
// where they are not taken for tests.
class TestLookups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void browseOrders_data();
    void browseOrders();
    void browseClearsTheCallersValues();
    void lookupDefinitionRows();
    void unknownBrowseId();

    void customerSelectionLoadsMore();
    void customerSelectionExactlyTen();
    void customerSelectionFinds_data();
    void customerSelectionFinds();
    void customerSelectionLayoutSetting_data();
    void customerSelectionLayoutSetting();

    void browseOption_data();
    void browseOption();
    void browseOptionCancel();

    void lookupSort_data();
    void lookupSort();
    void lookupSortExitAndSecondGrid();

private:
    void addCustomer(const QString& uid, const QString& name, const QString& tel = {});
    std::unique_ptr<DesktopFixture> m_fx;
};

namespace {

// A screen's own browse definition: 24 fields.
QString definition(const QString& orderBy, const QString& descField) {
    // The list starts with kLookupFields empty strings, so fields not set here still take up their
    // place between the '^' separators. Positions count: 1 is the select clause, 2 the table, 4
    // the order, 6 and 7 the key field and its operator, as lookupDefinitionRows shows for a
    // stored definition.
    QStringList f(Module1::kLookupFields);
    f[1] = "select top 15";
    f[2] = "so";
    f[4] = orderBy;
    f[5] = "ASC";
    f[6] = "invno";
    f[7] = ">=";
    // An empty descField means that there is no second column to browse by, and the key alone
    // decides the order.
    f[10] = descField;
    f[11] = ">=";
    return f.join('^');
}

// Reads one column from top to bottom. Rows count from 1 because row 0 holds the headings, and
// SpreadGrid takes the column before the row.
QStringList gridColumn(const grid::SpreadGrid& g, int col) {
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r)
        out.append(g.getText(col, r));
    return out;
}

}  // namespace

void TestLookups::initTestCase() {
    // A skip raised in initTestCase skips the whole class, so no other test function runs when the
    // tests are set to use a server database.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Runs before every data row, not just once per test function, so rows stored by one case cannot
// show up in the next. The fixture has to come first, because the server object is pointed at the
// fixture's database.
void TestLookups::init() {
    m_fx = std::make_unique<DesktopFixture>();
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(m_fx->db.dataSource());
}

void TestLookups::cleanup() {
    m_fx.reset();
}

// The values are bound as parameters, so a name such as O'Neil can be stored without quoting.
void TestLookups::addCustomer(const QString& uid, const QString& name, const QString& tel) {
    m_fx->db.db().execute("INSERT INTO customer (uid, uname, tel) VALUES (?, ?, ?)",
                          {uid, name, tel});
}

// Directions are 0 first, 1 previous, 2 next and 3 last. The numbers run against the customer
// order on purpose of the cases: next from B-1002 is C-1000, a lower number, and previous from
// B-1001 is A-1003, a higher one. Comparing the number alone would miss both. Stepping past either
// end gives an empty string.
void TestLookups::browseOrders_data() {
    QTest::addColumn<QString>("by");  // "custno": the second column; "": the key column
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    // In customer order: A-1003, B-1001, B-1002, C-1000.
    QTest::newRow("customer: first") << "custno" << 0 << "1002"
                                     << ""
                                     << "1003";
    QTest::newRow("customer: previous within a customer") << "custno" << 1 << "1002"
                                                          << "B"
                                                          << "1001";
    QTest::newRow("customer: previous across customers") << "custno" << 1 << "1001"
                                                         << "B"
                                                         << "1003";
    QTest::newRow("customer: previous on the first") << "custno" << 1 << "1003"
                                                     << "A"
                                                     << "";
    QTest::newRow("customer: next within a customer") << "custno" << 2 << "1001"
                                                      << "B"
                                                      << "1002";
    QTest::newRow("customer: next across customers") << "custno" << 2 << "1002"
                                                     << "B"
                                                     << "1000";
    QTest::newRow("customer: next on the last") << "custno" << 2 << "1000"
                                                << "C"
                                                << "";
    QTest::newRow("customer: last") << "custno" << 3 << "1001"
                                    << " "
                                    << "1000";
    QTest::newRow("number: first") << "" << 0 << "1002"
                                   << ""
                                   << "1000";
    QTest::newRow("number: previous") << "" << 1 << "1002"
                                      << ""
                                      << "1001";
    QTest::newRow("number: previous on the first") << "" << 1 << "1000"
                                                   << ""
                                                   << "";
    QTest::newRow("number: next") << "" << 2 << "1001"
                                  << ""
                                  << "1002";
    QTest::newRow("number: next on the last") << "" << 2 << "1003"
                                              << ""
                                              << "";
    QTest::newRow("number: last") << "" << 3 << "1000"
                                  << ""
                                  << "1003";
}

void TestLookups::browseOrders() {
    QFETCH(QString, by);
    QFETCH(int, direction);
    QFETCH(QString, key);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    for (const auto& [invno, custno] :
         {std::pair{"1003", "A"}, {"1001", "B"}, {"1002", "B"}, {"1000", "C"}})
        m_fx->db.db().execute("INSERT INTO so (invno, custno) VALUES (?, ?)", {invno, custno});
    // The customer order also names invno, which settles the order of B-1001 and B-1002 within the
    // same customer.
    const QString def = by.isEmpty() ? definition("order by invno", "")
                                     : definition("order by custno ASC ,invno", "custno");
    Dialogs::Script script;
    QCOMPARE(Module1::browseRecord("so_browse", key, description, direction, def), expected);
    // Running off either end is an ordinary result, reported by the empty return value and not by
    // a message box.
    QVERIFY(script.log().isEmpty());
}

// browseRecord changes the key and description variables handed to it, so a caller cannot count on
// its old values after a call. With no rows in so, asking for the last record empties both, while
// asking for the first empties the key and leaves the description "B".
void TestLookups::browseClearsTheCallersValues() {
    Dialogs::Script script;
    const QString def = definition("order by custno ASC ,invno", "custno");
    QString key = "1001", description = " ";
    // On an empty table the last record by the second column is none.
    QCOMPARE(Module1::browseRecord("so_browse", key, description, 3, def), QString());
    QCOMPARE(key, QString());
    QCOMPARE(description, QString());
    key = "1001";
    description = "B";
    Module1::browseRecord("so_browse", key, description, 0, def);
    QCOMPARE(key, QString());
    QCOMPARE(description, "B");
}

// Checks how a set_lookup row becomes the '^' separated text that browseRecord works from. Columns
// left out of the insert come back as empty fields, here 3 and 5, so the later fields keep their
// positions.
void TestLookups::lookupDefinitionRows() {
    m_fx->db.db().execute(
        "INSERT INTO set_lookup (uid, uname, defaultflag, argHeaderPanelText, argSelectStr, "
        "argTableName, argOrderBy, argUniqueField, argUniqueFieldOp) VALUES ('so_byno', 'a', 1, "
        "'Sales Orders', 'select top 15', 'so', 'order by invno', 'invno', '>=')");
    m_fx->db.db().execute(
        "INSERT INTO set_lookup (uid, uname, defaultflag, argTableName) VALUES ('old', 'a', 0, "
        "'so')");
    m_fx->db.db().execute("INSERT INTO so (invno) VALUES ('7'), ('8')");
    const QString text = Module1::getLookupDefinition("so_byno");
    QCOMPARE(text.count('^'), Module1::kLookupFields - 1);
    const QStringList f = text.split('^');
    QCOMPARE(f.mid(0, 8), QStringList({"Sales Orders", "select top 15", "so", "", "order by invno",
                                       "", "invno", ">="}));
    // The row stored with defaultflag 0 and little more than a table name gives an empty
    // definition, although its id exists.
    QCOMPARE(Module1::getLookupDefinition("old"), QString());
    // Read by its id when the caller gives no definition.
    QString key = "7", description;
    // With the definition argument left out, the stored one orders by invno, so next after "7" is
    // "8".
    QCOMPARE(Module1::browseRecord("so_byno", key, description, 2), "8");
}

void TestLookups::unknownBrowseId() {
    Dialogs::Script script;
    // The message box for an unknown id has to be acknowledged for the call to return; the script
    // also keeps its text for the comparison below.
    script.acknowledgeOkBoxes();
    QString key = "1", description;
    QCOMPARE(Module1::browseRecord("nothing-001", key, description, 2), QString());
    QCOMPARE(script.messages(),
             QStringList{"Browse ID : nothing-001 not found! Press OK to continue.."});
}

void TestLookups::customerSelectionLoadsMore() {
    // Makes 13 "Smith" and 12 "SMITHSON" names, so typing "smi" must match without regard to case.
    // The padded numbers keep the names in a predictable text order.
    for (int i = 1; i <= 25; ++i)
        addCustomer(QString("C%1").arg(i, 2, 10, QChar('0')),
                    QString(i % 2 ? "Smith %1" : "SMITHSON %1").arg(i, 2, 10, QChar('0')));
    // "Snow" sorts after the matching names, so a full load that ran on past the prefix would
    // bring it in.
    addCustomer("Z1", "Snow");
    mm_selectCustomer dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* name = dialog.findChild<QLineEdit*>("tbox_1");
    auto* g = dialog.findChild<grid::SpreadGrid*>("fGrid");
    QVERIFY(name && g);
    // The first fill stops at ten customers and adds an eleventh row that offers more. That row
    // has no customer number in column 1.
    QTest::keyClicks(name, "smi");
    QCOMPARE(g->maxRows(), 11);
    QCOMPARE(g->getText(2, 11), "More Customers ...");
    QCOMPARE(g->getText(1, 11), QString());
    // Down the rows to "More Customers ...": every match, row 11 active at the top.
    g->setActiveCell(1, 1);
    // The keys go to the name box, yet they move the active row of the grid. Ten presses lead from
    // row 1 to row 11, the "More Customers ..." row, and reaching it triggers the full load.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(name, Qt::Key_Down);
    QCOMPARE(g->maxRows(), 25);
    QCOMPARE(g->activeRow(), 11);
    QCOMPARE(g->topRow(), 11);
    QVERIFY(!gridColumn(*g, 2).contains("Snow"));
    // Row 11 now holds a real customer in place of the offer, so Return can accept it and hand
    // back its number.
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gSelectedCustNo, g->getText(1, 11));
}

// Ten matches fill the first load exactly, so the extra row is offered although nothing more
// exists. Moving to it loads the list again, and the row disappears: 11 rows become 10.
void TestLookups::customerSelectionExactlyTen() {
    for (int i = 1; i <= 10; ++i)
        addCustomer(QString("C%1").arg(i), QString("Baker %1").arg(i, 2, 10, QChar('0')));
    mm_selectCustomer dialog;
    auto* g = dialog.findChild<grid::SpreadGrid*>("fGrid");
    QTest::keyClicks(dialog.findChild<QLineEdit*>("tbox_1"), "Bak");
    QCOMPARE(g->maxRows(), 11);
    g->setActiveCell(1, 1);
    g->setActiveCell(1, 11);
    QCOMPARE(g->maxRows(), 10);
    QVERIFY(!gridColumn(*g, 2).contains("More Customers ..."));
}

void TestLookups::customerSelectionFinds_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");  // the rows shown, in order
    QTest::addColumn<bool>("ok");            // gDialogOK after OK
    QTest::addColumn<QString>("chosen");
    QTest::newRow("apostrophe") << "tbox_1"
                                << "O'N" << QStringList{"O'Neil"} << true << "ON1";
    QTest::newRow("telephone box searches names") << "tbox_2"
                                                  << "ad" << QStringList{"Adams"} << true << "AD1";
    // "Ob" matches nothing, but "Opal" sorts after it, and the grid is emptied. That differs from
    // "zz" below, which has no name after it and leaves the rows as they were.
    QTest::newRow("no name with the prefix") << "tbox_1"
                                             << "Ob" << QStringList() << false << "";
    // Nothing sorts after "zz": the grid keeps what "ad" showed.
    QTest::newRow("text after every name keeps the rows")
        << "tbox_1"
        << "zz" << QStringList{"Adams"} << true << "AD1";
}

void TestLookups::customerSelectionFinds() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    QFETCH(bool, ok);
    QFETCH(QString, chosen);
    addCustomer("AD1", "Adams", "555-0100");
    addCustomer("ON1", "O'Neil");
    addCustomer("OP1", "Opal");
    mm_selectCustomer dialog;
    auto* g = dialog.findChild<grid::SpreadGrid*>("fGrid");
    // Fills the grid first, since the "zz" case is about rows that are already there when the
    // typing finds nothing.
    if (typed == "zz")
        dialog.fillCustomerList(10, "ad");
    QTest::keyClicks(dialog.findChild<QLineEdit*>(box), typed);
    QCOMPARE(gridColumn(*g, 2), names);
    // With an empty grid OK has no row to take, so gDialogOK stays false and the chosen number is
    // empty.
    dialog.findChild<QPushButton*>("btnOK")->click();
    QCOMPARE(desk::gDialogOK, ok);
    QCOMPARE(desk::gSelectedCustNo, chosen);
}

void TestLookups::customerSelectionLayoutSetting_data() {
    QTest::addColumn<QString>("stored");  // "-": none
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<bool>("fullShown");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("missing: compact, N written") << "-" << false << false << "N";
    QTest::newRow("changed to full") << "N" << true << false << "Y";
    QTest::newRow("full kept") << "Y" << false << true << "Y";
    // Only a capital "Y" opens the full layout. With "y" the dialog opens compact, and even
    // pressing the button leaves the stored value alone, unlike "N", which the same press turns
    // into "Y".
    QTest::newRow("lower case y: compact, never rewritten") << "y" << true << false << "y";
}

void TestLookups::customerSelectionLayoutSetting() {
    QFETCH(QString, stored);
    QFETCH(bool, toggle);
    QFETCH(bool, fullShown);
    QFETCH(QString, storedAfter);
    // The setting has to be in the file before the dialog is made, because its button text and
    // boxes are checked straight after construction.
    if (stored != "-")
        IniFile::write(m_fx->configPath(), "Select Customer", "More Options", stored);
    {
        // The inner block ends the dialog's life before the settings are read back, so whatever it
        // writes while closing is included.
        mm_selectCustomer dialog;
        auto* more = dialog.findChild<QPushButton*>("btnShowMoreOptions");
        QCOMPARE(more->text(), fullShown ? "Hide More Search Options" : "Show More Search Options");
        QCOMPARE(dialog.findChild<QLineEdit*>("tbox_4")->isEnabled(), fullShown);
        if (toggle)
            more->click();
        // Leaving by Cancel still stores the layout: the choice of search options is kept apart
        // from whether a customer was picked.
        dialog.findChild<QPushButton*>("btnCancel")->click();
        QVERIFY(!desk::gDialogOK);
    }
    QCOMPARE(m_fx->ini("Select Customer", "More Options"), storedAfter);
    QCOMPARE(m_fx->ini("Select Customer", "Default Focus"), "0");
}

void TestLookups::browseOption_data() {
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<int>("clicked");  // -1: none
    QTest::addColumn<QString>("handedBack");
    // A choice reads "name [explanation]", and the part before the bracket is what OK hands back.
    // The label is matched against the start of a choice: "Cust. No" fits the second but not
    // "Cust. Name [Customer Name]". Without a match the first choice is selected.
    const QStringList three{"S/O No [Sales Order No.]", "Cust. No [Customer No]",
                            "Cust. Name [Customer Name]"};
    QTest::newRow("label begins the second choice") << three << "Cust. No" << 1 << -1 << "Cust. No";
    QTest::newRow("label begins no choice") << three << "Item" << 0 << -1 << "S/O No";
    QTest::newRow("third chosen") << three << "S/O No" << 0 << 2 << "Cust. Name";
    QTest::newRow("one choice") << QStringList{"Vendor No [Vendor]"} << "" << 0 << -1
                                << "Vendor No";
}

void TestLookups::browseOption() {
    QFETCH(QStringList, choices);
    QFETCH(QString, label);
    QFETCH(int, preselected);
    QFETCH(int, clicked);
    QFETCH(QString, handedBack);
    {
        // A dialog that offered three choices before: the next opening starts afresh.
        mm_BrowseOption earlier;
        for (int i = 0; i < 3; ++i)
            earlier.setChoice(i, "x [y]");
    }
    mm_BrowseOption dialog;
    for (int i = 0; i < choices.size(); ++i)
        dialog.setChoice(i, choices.at(i));
    dialog.setBrowseBy(label);
    QList<QRadioButton*> options;
    // Fetches the buttons for unused choices as well, to check that they are hidden, unchecked and
    // not bold.
    for (int i = 0; i < mm_BrowseOption::kOptions; ++i)
        options.append(dialog.findChild<QRadioButton*>(QString("browseOption_%1").arg(i)));
    for (int i = 0; i < options.size(); ++i) {
        // The dialog is not shown in this test, so isVisible() would be false for every button.
        // isVisibleTo() tells whether a button would appear once the dialog does.
        QCOMPARE(options[i]->isVisibleTo(&dialog), i < choices.size());
        QCOMPARE(options[i]->isChecked(), i == preselected);
        QCOMPARE(options[i]->font().bold(), i == preselected);
    }
    if (clicked >= 0) {
        options[clicked]->click();
        for (int i = 0; i < options.size(); ++i)
            QCOMPARE(options[i]->isChecked(), i == clicked);
    }
    dialog.findChild<QPushButton*>("btnOK")->click();
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gDialogText, handedBack);
}

// Cancel hands back no text, even though the first choice was already selected when it was
// pressed.
void TestLookups::browseOptionCancel() {
    mm_BrowseOption dialog;
    dialog.setChoice(0, "S/O No [Sales Order No.]");
    dialog.setBrowseBy("S/O No");
    dialog.findChild<QPushButton*>("btnCancel")->click();
    QVERIFY(!desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString());
}

void TestLookups::lookupSort_data() {
    QTest::addColumn<QStringList>("headings");     // of columns 1 to 3; column 4 is hidden "Code"
    QTest::addColumn<QStringList>("keys");         // heading and "A"/"D" of keys 1 to 3
    QTest::addColumn<QStringList>("firstColumn");  // after OK; empty: not sorted, still open
    const QStringList plain{"Name", "Code", "City"};
    QTest::newRow("first key alone when the second is empty")
        << plain << QStringList{"Name", "D", "", "A", "City", "A"}
        << QStringList{"Carl", "Bea", "Bea", "Anna"};
    // Code 1 belongs to Carl and then to the second Bea, so the Name key has to swap them. Codes 2
    // and 3 follow with Bea and Anna.
    QTest::newRow("two keys") << plain << QStringList{"Code", "A", "Name", "A", "", "A"}
                              << QStringList{"Bea", "Carl", "Bea", "Anna"};
    QTest::newRow("the last listed column") << plain << QStringList{"City", "D", "", "A", "", "A"}
                                            << QStringList{"Bea", "Anna", "Bea", "Carl"};
    // Sorting by the second "Name" column would bring the rows with "1" to the top, Carl or Bea,
    // so Anna in front shows that column 1 was used.
    QTest::newRow("two columns of one heading: the first")
        << QStringList{"Name", "Name", "City"} << QStringList{"Name", "A", "", "A", "", "A"}
        << QStringList{"Anna", "Bea", "Bea", "Carl"};
    // The column list separates its entries with '|', so this heading breaks into two parts and
    // the list can no longer be read as pairs of heading and column number.
    QTest::newRow("heading holding |")
        << QStringList{"Na|me", "Code", "City"} << QStringList{"Na|me", "A", "", "A", "", "A"}
        << QStringList();
}

void TestLookups::lookupSort() {
    QFETCH(QStringList, headings);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, firstColumn);
    grid::SpreadGrid g;
    g.setMaxCols(4);
    g.setMaxRows(4);
    const QStringList rows[] = {{"Bea", "2", "Zug", "x"},
                                {"Anna", "3", "York", "y"},
                                {"Carl", "1", "Bern", "z"},
                                {"Bea", "1", "Oslo", "w"}};
    for (int c = 1; c <= 3; ++c)
        g.setText(c, 0, headings.at(c - 1));
    g.setText(4, 0, "Code");
    // A width of 0 hides the column. Its heading repeats that of column 2 in most cases, so
    // listing it would offer "Code" twice.
    g.setColWidthChars(4, 0);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            g.setText(c, r, rows[r - 1].at(c - 1));
    mm_lookupsort dialog;
    dialog.setSourceVaSpread(&g);
    QCOMPARE(dialog.columnList(),
             QString("|%1|1|%2|2|%3|3").arg(headings[0], headings[1], headings[2]));
    for (int i = 0; i < 3; ++i) {
        auto* sort = dialog.findChild<QComboBox*>(QString("cboSort_%1").arg(i));
        auto* asc = dialog.findChild<QComboBox*>(QString("cboAsc_%1").arg(i));
        QCOMPARE(asc->currentText(), "ASCENDING");
        QCOMPARE(sort->count(), 4);  // the empty entry and the three shown columns
        // keys holds a heading and a direction for each sort box, at 2 * i and 2 * i + 1. An empty
        // heading finds the empty entry, and a repeated heading finds its first entry.
        sort->setCurrentIndex(sort->findText(keys.at(2 * i)));
        asc->setCurrentText(keys.at(2 * i + 1) == "D" ? "DESCENDING" : "ASCENDING");
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    dialog.findChild<QPushButton*>("btnSort")->click();
    // When the headings cannot be read, the dialog reports it, is not accepted, and leaves the
    // rows in the order they were filled in.
    if (firstColumn.isEmpty()) {
        QCOMPARE(script.messages(), QStringList{"Error in header string.."});
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(gridColumn(g, 1), QStringList({"Bea", "Anna", "Carl", "Bea"}));
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(gridColumn(g, 1), firstColumn);
}

void TestLookups::lookupSortExitAndSecondGrid() {
    grid::SpreadGrid first, second;
    first.setMaxCols(2);
    first.setMaxRows(2);
    first.setText(1, 0, "A");
    first.setText(2, 0, "B");
    first.setText(1, 1, "2");
    first.setText(1, 2, "1");
    second.setMaxCols(3);
    second.setText(1, 0, "X");
    second.setText(3, 0, "Z");
    // Hiding the middle column shows that the list keeps real column numbers: "Z" stays 3 and does
    // not move up to 2.
    second.setColWidthChars(2, 0);
    mm_lookupsort dialog;
    dialog.setSourceVaSpread(&first);
    dialog.findChild<QComboBox*>("cboSort_0")->setCurrentText("A");
    dialog.findChild<QPushButton*>("btnExit")->click();
    // An ascending sort by "A" would have given "1", "2", so the unchanged order shows that Exit
    // drops the chosen key.
    QCOMPARE(gridColumn(first, 1), QStringList({"2", "1"}));
    // Handing the same dialog another grid replaces the column list; nothing of the first grid's
    // "A" and "B" remains in it.
    dialog.setSourceVaSpread(&second);
    QCOMPARE(dialog.columnList(), "|X|1|Z|3");
}

// Supplies main() with the application object that the widgets need. The class with Q_OBJECT is
// declared in this source file, so the moc output has to be included here as well.
QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
