/*
 * Drives the lookup window against a fresh customer database and checks the rows its grid shows,
 * the key it hands back, and how it pages, searches, sorts and prints. init builds the fixture,
 * then a server object on it, then the source that dialog() gives to new windows; cleanup takes
 * these down again. A typical test fills the table, passes a LookupDefinition to the window, calls
 * Form_Activate and then reads the grid. Answers to message and input boxes are queued in a
 * Dialogs::Script before the call that asks for them, and the same object counts the beeps.
 */
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "../../support/ScriptedNotifier.h"
#include "common/ReportServer.h"
#include "common/lookup/mm_lookup.h"
#include "server/clsServer.h"
#include "tests/common/ReportFixture.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

using lookup::LookupDefinition;
using lookup::mm_lookup;

namespace {

// Pages of 15 by a single key: customers whose uid is at or after startId, in uid order.
// argSearchableCol names columns 1 and 2, so a search on City, column 3, is refused. The struct is
// returned by value, and tests change fields of their own copy before handing it over.
LookupDefinition customersByNumber(const QString& startId = {}) {
    LookupDefinition d;
    d.argHeaderPanelText = "Select Customer";
    d.argStartID = startId;
    d.argSelectStr = "select top 15";
    d.argTableName = "customer";
    d.argOrderBy = "order by uid ";
    d.argUniqueField = "uid";
    d.argUniqueFieldOp = ">=";
    d.argUniqueFieldPos = "1";
    d.argSelectFieldPos = "1";
    d.argSelectedField = "uid,uname,city";
    d.argDisplayingField = "uid,uname,city";
    d.argSearchableCol = "|1|2|";
    d.argFieldTitle = "Customer No|Name|City";
    d.argFieldWidth = "10,20,10";
    d.argFieldAlign = "0,0,0";
    return d;
}

// Customers by the date they became customers, several a date, the number telling them apart.
LookupDefinition customersBySince() {
    // Adds a second level to the key definition: since sorts first and uid settles ties. since is
    // the second selected field, hence position "2" and a "d" after the comma in argColDataType.
    // The start date lies before every date the tests insert.
    LookupDefinition d = customersByNumber();
    d.argStartDesc = "^d01/01/1900";
    d.argOrderBy = "order by since ASC ,uid";
    d.argAscDes = "ASC";
    d.argDescField = "since";
    d.argDescFieldOp = ">=";
    d.argDescFieldPos = "2";
    d.argSelectedField = "uid,since";
    d.argDisplayingField = "uid,since";
    d.argFieldTitle = "Customer No|Since";
    d.argFieldWidth = "10,10";
    d.argColDataType = ",d";
    return d;
}

// Data rows count from 1, as row 0 holds the titles, and getText takes the column before the row.
// An empty grid gives an empty list.
QStringList column(const grid::SpreadGrid* g, int col) {
    QStringList out;
    for (int r = 1; r <= g->maxRows(); ++r)
        out << g->getText(col, r);
    return out;
}

}  // namespace

class tst_Lookup : public QObject {
    Q_OBJECT

    std::unique_ptr<ReportFixture> fx;
    // A test run fills one of the two servers, chosen by the global data row, and source is taken
    // from that one.
    std::unique_ptr<report::clsServer> server;
    std::unique_ptr<clsServer> desktopServer;
    lookup::LookupSource source;

    std::unique_ptr<mm_lookup> dialog() { return std::make_unique<mm_lookup>(source); }
    void addCustomer(const QString& uid, const QString& name, const QDate& since = {}) {
        // Without a valid date since is stored as NULL, which is what tests that don't sort by
        // date get.
        fx->db.db().execute("INSERT INTO customer (uid, uname, city, since) VALUES (?, ?, ?, ?)",
                            {uid, name, "Town", since.isValid() ? QVariant(since) : QVariant()});
    }
    // C001..C040 after A001..A005: keys that sort as text and by number alike.
    void addNumberedCustomers() {
        // 45 customers in all, three pages of 15. Padding to three digits matters: C9 would sort
        // after C10 as text, while C009 sorts before C010.
        for (int i = 1; i <= 5; ++i)
            addCustomer(QString("A%1").arg(i, 3, 10, QChar('0')), "Alpha");
        for (int i = 1; i <= 40; ++i)
            addCustomer(QString("C%1").arg(i, 3, 10, QChar('0')), "Cee");
    }
    // Both ends are included: keys("C", 1, 15) gives the fifteen keys C001 to C015.
    static QStringList keys(const QString& prefix, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QString("%1%2").arg(prefix).arg(i, 3, 10, QChar('0'));
        return out;
    }

private slots:
    // Every case through both data objects the programs have.
    void initTestCase_data() {
        // Qt Test repeats every test function for each row of this global table, so a test with
        // its own data table runs each of its rows twice, once per data object.
        QTest::addColumn<bool>("desktop");
        QTest::newRow("report programs") << false;
        QTest::newRow("desktop") << true;
    }
    void init() {
        QFETCH_GLOBAL(bool, desktop);
        fx = std::make_unique<ReportFixture>();
        if (desktop) {
            desktopServer = std::make_unique<clsServer>();
            desktopServer->setDataSource(fx->db.dataSource());
            desktopServer->Get_ConnStatus(false);
            source = lookup::sourceOf(*desktopServer);
        } else {
            // The report data class reaches a database server only through the installation's
            // data source (DBType 1), which a test server does not define.
            if (TestDatabase::onServer())
                QSKIP("the report data class reads the company database file here");
            server = std::make_unique<report::clsServer>(fx->configPath());
            source = lookup::sourceOf(*server);
        }
        // The program is set on the class and not on a window, so it would outlast the test that
        // set it. Some tests put pointers to their own local variables in it; without this reset
        // the next window could write through pointers to variables that are gone.
        mm_lookup::setProgram({});
    }
    void cleanup() {
        // The reverse of init: the source goes before the server it was taken from, and the
        // fixture with its database goes last.
        source = {};
        server.reset();
        desktopServer.reset();
        fx.reset();
    }

    void keyOnlyPagingFromStartKey() {
        addNumberedCustomers();
        Dialogs::Script script;
        auto dlg = dialog();
        // The lower-case start key still opens on C001. The five A rows sort before it and stay
        // off the page.
        dlg->set_InitialArgument(customersByNumber("c"));
        dlg->Form_Activate();
        grid::SpreadGrid* g = dlg->grid();
        QCOMPARE(column(g, 1), keys("C", 1, 15));
        // Row 15 is the last one loaded, so Key_Down has no row to move to. It fetches the next 15
        // below, and the cursor lands on row 16, the first of them.
        g->setActiveCell(1, 15);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(column(g, 1), keys("C", 1, 30));
        QCOMPARE(g->activeRow(), 16);

        // Page down to the end: the last fetch finds nothing, beeps and shows the last row.
        while (script.calls(Dialogs::CallKind::Beep).isEmpty() && g->maxRows() < 100)
            dlg->doscroll(4);
        // Forty C rows make two full pages and one of ten. The limit of 100 rows in the loop above
        // ends it should fetches keep adding rows without a beep.
        QCOMPARE(column(g, 1), keys("C", 1, 40));
        QCOMPARE(g->activeRow(), 40);

        // First: the list starts again from the first record; line up there beeps and stays.
        const auto beeps = script.calls(Dialogs::CallKind::Beep).size();
        // In these tests doscroll takes 0 for the first page, 1 for a page up, 2 for a line up, 4
        // for a page down and 5 for the last page.
        dlg->doscroll(0);
        // Going to the first page replaces the 40 loaded rows. The start key no longer holds, so
        // the five A rows come first and ten C rows fill the page.
        QCOMPARE(column(g, 1), keys("A", 1, 5) + keys("C", 1, 10));
        dlg->doscroll(2);
        QCOMPARE(script.calls(Dialogs::CallKind::Beep).size(), beeps + 1);
        QCOMPARE(g->activeRow(), 1);
        QCOMPARE(g->maxRows(), 15);
    }

    // A start key after the last key ("NT" among term codes that all sort before it) opens on
    // the last page with its last row chosen; paging up from there goes on as from any page.
    void startKeyAfterTheLastRow() {
        addNumberedCustomers();
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber("ZZ"));
        dlg->Form_Activate();
        grid::SpreadGrid* g = dlg->grid();
        // These are the last 15 of the 45 rows. The active row is 15 and not 45 because grid rows
        // are counted within what is loaded.
        QCOMPARE(column(g, 1), keys("C", 26, 40));
        QCOMPARE(g->activeRow(), 15);
        QVERIFY(script.calls(Dialogs::CallKind::Beep).isEmpty());
        dlg->doscroll(1);
        // The page up puts C011 to C025 in front of the rows already there, giving 30.
        QCOMPARE(column(g, 1), keys("C", 11, 40));
    }

    // After a page fetch the first new row stands at the top of the view, shown or not.
    void pageMovesPutTheNewRowsOnTop_data() {
        QTest::addColumn<bool>("shown");
        QTest::newRow("hidden window") << false;
        QTest::newRow("shown window") << true;
    }
    void pageMovesPutTheNewRowsOnTop() {
        QFETCH(bool, shown);
        // Three fetches after the first page reach row 60, so with 100 customers each of them
        // brings a full page.
        for (int i = 1; i <= 100; ++i)
            addCustomer(QString("P%1").arg(i, 3, 10, QChar('0')), "Pee");
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber());
        dlg->Form_Activate();
        if (shown) {
            dlg->show();
            QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        }
        grid::SpreadGrid* g = dlg->grid();
        // For page 3 the checks expect 45 rows loaded, with row 31 both active and at the top of
        // the view, and P031 in it.
        for (int page = 2; page <= 4; ++page) {
            dlg->doscroll(4);
            QCOMPARE(g->maxRows(), 15 * page);  // every Page Down fetched
            QCOMPARE(g->topRow(), 15 * (page - 1) + 1);
            QCOMPARE(g->activeRow(), 15 * (page - 1) + 1);
            QCOMPARE(g->getText(1, g->topRow()),
                     keys("P", 15 * (page - 1) + 1, 15 * (page - 1) + 1).first());
        }
        // From the last page upwards: the rows put in on top are the ones shown.
        dlg->doscroll(5);
        // The last 15 of 100 rows start at 100 - 15 + 1 = 86.
        QCOMPARE(g->getText(1, 1), QString("P086"));
        dlg->doscroll(1);
        // P071 to P085 now stand in rows 1 to 15 and P086 has moved down to row 16. The view has
        // to go to row 1 for the new rows to be seen.
        QCOMPARE(g->maxRows(), 30);
        QCOMPARE(g->topRow(), 1);
        QCOMPARE(g->getText(1, g->topRow()), QString("P071"));
        QCOMPARE(g->activeRow(), 1);
    }

    void twoLevelPagingByDate_data() {
        QTest::addColumn<bool>("newestFirst");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending, shown oldest first") << true;
    }
    void twoLevelPagingByDate() {
        QFETCH(bool, newestFirst);
        // 37 customers over 9 dates, four or five a date, numbers not in date order.
        QStringList expected;
        QList<QPair<QDate, QString>> rows;
        // i % 9 gives the first date five customers (i = 0, 9, 18, 27, 36) and the other eight
        // dates four each. The keys fall as i rises, from K097 to K061, so within a date the order
        // of insertion is the reverse of the order expected: K061 has to come first on 2024-03-01.
        for (int i = 0; i < 37; ++i) {
            const QDate since = QDate(2024, 3, 1).addDays(i % 9);
            const QString uid = QString("K%1").arg(97 - i, 3, 10, QChar('0'));
            addCustomer(uid, "Kay", since);
            rows << qMakePair(since, uid);
        }
        // Pairs compare by date first and by number second, the same order the two-level list has
        // to show.
        std::sort(rows.begin(), rows.end());
        for (const auto& r : rows)
            expected << r.second;

        Dialogs::Script script;
        auto dlg = dialog();
        LookupDefinition d = customersBySince();
        if (newestFirst) {
            d.argOrderBy = "order by since DESC,uid";
            d.argAscDes = "DESC";
            dlg->set_OptionalArgument("True");
        }
        dlg->set_InitialArgument(d);
        dlg->Form_Activate();
        grid::SpreadGrid* g = dlg->grid();
        // The descending list opens on the newest 15 customers, shown oldest first, which are the
        // last 15 of expected. Going to the first page from there brings both data rows to the
        // same state, so the checks that follow serve them both.
        if (newestFirst) {
            QCOMPARE(column(g, 1), expected.mid(expected.size() - 15));
            dlg->doscroll(0);
        }
        // The first three dates hold 5 + 4 + 4 = 13 customers, so this page ends in the middle of
        // the fourth date. The next page has to go on from date and number together: from the date
        // alone it would repeat or lose customers.
        QCOMPARE(column(g, 1), expected.mid(0, 15));
        while (script.calls(Dialogs::CallKind::Beep).isEmpty() && g->maxRows() < 100)
            dlg->doscroll(4);
        QCOMPARE(column(g, 1), expected);

        // From the last rows upwards, a page at a time.
        dlg->doscroll(5);
        QCOMPARE(column(g, 1), expected.mid(expected.size() - 15));
        // The script still holds the beep that ended the paging down, so the way up waits for the
        // count to grow instead of for a first beep.
        const auto beeps = script.calls(Dialogs::CallKind::Beep).size();
        while (script.calls(Dialogs::CallKind::Beep).size() == beeps && g->maxRows() < 100)
            dlg->doscroll(1);
        QCOMPARE(column(g, 1), expected);
        // rows.first() is the oldest date, so the second column should read 03/01/2024.
        QCOMPARE(g->getText(2, 1), rows.first().first.toString("MM/dd/yyyy"));
    }

    // An apostrophe would end a text literal if the typed words were put into the statement as
    // they are. The start key in lower case must find O'BRIEN, with NOLAN left out before it and
    // OAKS sorting after it, and the search must find the name by its first letters.
    void apostropheInStartKeyAndSearch() {
        addCustomer("NOLAN", "Nolan");
        addCustomer("O'BRIEN", "O'Brien Supply");
        addCustomer("OAKS", "Oaks");
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber("o'brien"));
        dlg->Form_Activate();
        QCOMPARE(dlg->grid()->getText(1, 1), QString("O'BRIEN"));

        // columnSearch asks for the text while it runs, so the answer has to be queued before the
        // call.
        script.answerInput("o'b");
        dlg->columnSearch(2);
        QCOMPARE(column(dlg->grid(), 2), QStringList{"O'Brien Supply"});
    }

    // The extra condition's values are bound wherever the condition goes: key pages, pages by
    // description and key (where it stands twice), and a whole statement of the caller's.
    void boundExtendedWhere_data() {
        QTest::addColumn<QString>("startDesc");
        QTest::addColumn<QString>("descOp");
        QTest::addColumn<bool>("wholeStatement");
        QTest::newRow("by key") << ""
                                << "" << false;
        QTest::newRow("by name and key") << "A"
                                         << ">" << false;
        QTest::newRow("by name, two groups") << "A"
                                             << "<>" << false;
        QTest::newRow("whole statement") << ""
                                         << "" << true;
    }
    void boundExtendedWhere() {
        QFETCH(QString, startDesc);
        QFETCH(QString, descOp);
        QFETCH(bool, wholeStatement);
        // The first value keeps C000123 and D000123, and the second drops D000123, whose name is
        // Pike. C000124 already fails the pattern, which leaves C000123 alone. Either value lost
        // or bound in the wrong place would change that result.
        addCustomer("C000123", "O'Neil");
        addCustomer("D000123", "Pike");
        addCustomer("C000124", "Quill");
        Dialogs::Script script;
        auto dlg = dialog();
        LookupDefinition d = customersByNumber();
        const QString tail = "%000123' OR 'x'='x";  // a value, never statement text
        d.argExtendedWhere = " and uid like ? and uname <> ?";
        d.argExtendedParams = {"%000123", "Pike"};
        // A start description turns the key list into a two-level one by name and number, with the
        // operator of the data row deciding how the name is compared.
        if (!startDesc.isEmpty()) {
            d.argStartDesc = startDesc;
            d.argOrderBy = "order by uname ASC ,uid";
            d.argAscDes = "ASC";
            d.argDescField = "uname";
            d.argDescFieldOp = descOp;
        }
        // The caller's own statement has a single question mark, so the two values give way to
        // one. C% then matches C000123 and C000124.
        if (wholeStatement) {
            d.argSqlStr = "select uid, uname, city from customer where uid like ? order by uid";
            d.argExtendedParams = {"C%"};
        }
        dlg->set_InitialArgument(d);
        dlg->Form_Activate();
        QCOMPARE(column(dlg->grid(), 1),
                 wholeStatement ? (QStringList{"C000123", "C000124"}) : QStringList{"C000123"});
        // The same condition with a hostile value finds nothing.
        auto again = dialog();
        // Put into the statement as text, the quote in tail would close the pattern and 'x'='x'
        // would hold for every row. Bound as a value it is one long pattern that no uid matches,
        // so the list stays empty.
        d.argExtendedParams = {tail, "Pike"};
        if (!wholeStatement) {
            again->set_InitialArgument(d);
            again->Form_Activate();
            QCOMPARE(again->grid()->maxRows(), 0);
        }
    }

    void columnSearch_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QStringList>("found");
        // Case is ignored in matching and in sorting. The blank after SMITH sorts before the e of
        // smithers, and both come before Smythe.
        QTest::newRow("name prefix, any case, in order")
            << 2 << "sm"
            << "Type first few ' Name ' then press Enter or click OK .."
            << QStringList{"SMITH & CO", "smithers", "Smythe"};
        QTest::newRow("one leading blank dropped")
            << 2 << " smy"
            << "Type first few ' Name ' then press Enter or click OK .." << QStringList{"Smythe"};
        // The typed % must match only itself. No name begins with "sm%", so nothing is found,
        // whereas a working wildcard would bring all three names. The null prompt skips the prompt
        // check further down.
        QTest::newRow("wildcards are letters") << 2 << "sm%" << QString() << QStringList{};
        // The search runs on the number column, where b matches B1 and B2, while the names are
        // what is compared. Key order therefore puts Brown before Baker.
        QTest::newRow("number column")
            << 1 << "b"
            << "Type first few ' Customer No ' then press Enter or click OK .."
            << QStringList{"Brown", "Baker"};
    }
    void columnSearch() {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, prompt);
        QFETCH(QStringList, found);
        addCustomer("A1", "Adams");
        addCustomer("B1", "Brown");
        addCustomer("B2", "Baker");
        addCustomer("S1", "Smythe");
        addCustomer("S2", "SMITH & CO");
        addCustomer("S3", "smithers");
        addCustomer("T1", "Taylor");
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber());
        dlg->Form_Activate();
        script.answerInput(typed);
        dlg->columnSearch(col);
        QCOMPARE(column(dlg->grid(), 2), found);
        if (!prompt.isEmpty())
            QCOMPARE(script.calls(Dialogs::CallKind::Input).first().text, prompt);
        // The result of a search is a complete list and not a page, so paging is off and the sort
        // button is offered.
        QVERIFY(!dlg->pagingMode());
        // isVisibleTo asks whether the button would show if its window did. isVisible would be
        // false here in any case, since the window is never shown.
        QVERIFY(dlg->findChild<QPushButton*>("btnSort")->isVisibleTo(dlg.get()));
    }

    void searchOnlyWhereAllowed() {
        addCustomer("A1", "Adams");
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber());
        dlg->Form_Activate();
        // Column 3 isn't in argSearchableCol, so the answer queued here is for a message box and
        // no text is asked for. The refusal must leave the list in paging mode.
        script.answer(MsgAnswer::Ok);
        dlg->columnSearch(3);
        QCOMPARE(script.messages(),
                 QStringList{"This column doesn't provide the search function!"});
        QVERIFY(dlg->pagingMode());
    }

    void showAllWithCancel_data() {
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("yes keeps the rows so far") << MsgAnswer::Yes << 1;
        QTest::newRow("no lists on") << MsgAnswer::No << 45;
    }
    void showAllWithCancel() {
        QFETCH(MsgAnswer, answer);
        QFETCH(int, rows);
        addNumberedCustomers();
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber("C"));
        dlg->Form_Activate();
        auto* showAll = dlg->findChild<QPushButton*>("btnShowAll");
        // The click that reaches the listing while it runs, captioned "Cancel".
        QTimer::singleShot(0, showAll, [showAll] {
            QCOMPARE(showAll->text(), QString("Cancel"));
            showAll->click();
        });
        script.answer(answer);
        showAll->click();
        // Yes stops after the one row listed by then; No lets the listing run on to all 45.
        QCOMPARE(dlg->grid()->maxRows(), rows);
        // The window was opened at "C", but Show All lists from the first customer whatever the
        // start key was.
        QCOMPARE(dlg->grid()->getText(1, 1), QString("A001"));
        QCOMPARE(showAll->text(), QString("Sho&w All "));
        QVERIFY(dlg->findChild<QPushButton*>("btnSort")->isVisibleTo(dlg.get()));
        // The arrows are for paging, so they go away with the full list, whether or not it was cut
        // short.
        QVERIFY(!dlg->findChild<QWidget*>("arwPanel")->isVisibleTo(dlg.get()));
    }

    void digitKeySearchesTheNumberedTitle() {
        addCustomer("A1", "Adams");
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber());
        dlg->Form_Activate();
        // A single answer is queued, for the box that key 2 opens through the title "Name (2)".
        // Key 3 must open none, which the unchanged count of one input call shows.
        script.cancelInput();
        QTest::keyClick(dlg->grid(), Qt::Key_2);
        QCOMPARE(script.calls(Dialogs::CallKind::Input).size(), 1);
        QCOMPARE(script.calls(Dialogs::CallKind::Input).first().title, QString("Name Search"));
        QTest::keyClick(dlg->grid(), Qt::Key_3);  // no title carries "(3)"
        QCOMPARE(script.calls(Dialogs::CallKind::Input).size(), 1);
    }

    void copiesOfTheWindow_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstTitle");
        QTest::newRow("desktop") << int(lookup::LookupProgram::Kind::Desktop) << "Customer No (1)";
        QTest::newRow("invoice print")
            << int(lookup::LookupProgram::Kind::InvoicePrint) << "Customer No (1)";
        QTest::newRow("aging report")
            << int(lookup::LookupProgram::Kind::AgingReport) << "Customer No (1)";
        QTest::newRow("other report") << int(lookup::LookupProgram::Kind::Report) << "Customer No";
    }
    // Each copy numbers its titles as its program has them, and closes on Escape with nothing
    // picked, as the Close button does.
    void copiesOfTheWindow() {
        QFETCH(int, kind);
        QFETCH(QString, firstTitle);
        addCustomer("A1", "Adams");
        lookup::LookupProgram p;
        p.kind = lookup::LookupProgram::Kind(kind);
        // Both values start as the opposite of what is expected at the end, so false and empty
        // prove that the window wrote them.
        bool ok = true;
        QString text = "before";  // emptied as the window loads
        p.dialogOK = &ok;
        p.dialogText = &text;
        // Must come before dialog(), since a window takes up the program's pointers as it is
        // constructed.
        mm_lookup::setProgram(p);
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber());
        dlg->Form_Activate();
        QCOMPARE(dlg->grid()->getText(1, 0), firstTitle);
        QSignalSpy rejected(dlg.get(), &QDialog::rejected);
        QTest::keyClick(dlg->grid(), Qt::Key_Escape);
        QCOMPARE(rejected.size(), 1);
        QVERIFY(!ok);
        QVERIFY(text.isEmpty());
    }

    void printListHeader() {
        addCustomer("A1", "Adams");
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber());
        dlg->Form_Activate();
        grid::SpreadGrid* g = dlg->grid();
        // The check runs inside the form that F12 opens, so it has to be registered before the key
        // is pressed. While the form is open the grid marks a cell; once it has closed, the last
        // check finds the row highlight back.
        script.onForm(
            {}, [g](QDialog&) { QCOMPARE(g->highlight(), grid::SpreadGrid::Highlight::Cell); });
        QTest::keyClick(g, Qt::Key_F12);
        const grid::SheetPrintSettings& p = g->sheet().print;
        // Just the start and the end of the header are compared, so whatever is printed between
        // them may vary.
        QVERIFY(p.header.startsWith("/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1Select Customer/n"));
        QVERIFY(p.header.endsWith("/r Page : /p // /pc /n/n"));
        QCOMPARE(p.marginLeft, 360.0);
        QVERIFY(p.useDataMax && p.colHeaders && !p.rowHeaders && !p.grid);
        QCOMPARE(g->highlight(), grid::SpreadGrid::Highlight::Row);
    }

    void sortByTitleInFullListOnly() {
        addCustomer("A1", "Zeta");
        addCustomer("B1", "Alpha");
        addCustomer("C1", "Mid");
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgument(customersByNumber());
        dlg->Form_Activate();
        // While paging, the grid holds one page of a list ordered by the statement, so sorting by
        // a title must do nothing and the keys stay in order. After showAll every row is loaded
        // and the same call sorts by name.
        dlg->sortByColumn(2);
        QCOMPARE(column(dlg->grid(), 1), (QStringList{"A1", "B1", "C1"}));
        dlg->showAll();
        dlg->sortByColumn(2);
        QCOMPARE(column(dlg->grid(), 2), (QStringList{"Alpha", "Mid", "Zeta"}));
    }

    void pickHandsBackTheKeyColumn() {
        addCustomer("A1", "Adams");
        addCustomer("B1", "Brown");
        Dialogs::Script script;
        bool ok = false;
        QString text = "old";
        bool open = false;
        lookup::LookupProgram p;
        p.dialogOK = &ok;
        p.dialogText = &text;
        p.searchOpen = &open;
        mm_lookup::setProgram(p);
        {
            auto dlg = dialog();
            // The flag is raised and the text emptied as soon as the window exists, before it has
            // a definition. The block around the window lets the check after it see the flag
            // lowered once the window is gone.
            QVERIFY(open);
            QVERIFY(text.isEmpty());
            LookupDefinition d = customersByNumber();
            // The value handed back comes from this column and not from the cell the cursor is in.
            // The cursor goes to column 1 of row 2, where B1 stands, and pick returns Brown from
            // column 2.
            d.argSelectFieldPos = "2";
            dlg->set_InitialArgument(d);
            dlg->Form_Activate();
            dlg->grid()->setActiveCell(1, 2);
            dlg->pick();
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
        }
        QVERIFY(ok);
        QCOMPARE(text, QString("Brown"));
        QVERIFY(!open);

        // An empty list picks nothing.
        fx->db.db().execute("DELETE FROM customer");
        // ok is still true from the first pick, so the new window has to set it to false itself.
        // With no customers left, a start key past the end has no last page to fall back on
        // either.
        auto empty = dialog();
        empty->set_InitialArgument(customersByNumber("ZZZ"));
        empty->Form_Activate();
        empty->pick();
        QVERIFY(!ok);
        QVERIFY(!empty->dialogOK());
    }

    void columnSetUp_data() {
        QTest::addColumn<QString>("titles");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<QString>("colours");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("shownTitles");
        QTest::addColumn<QString>("coloured");  // the coloured columns, as "col=code"
        QTest::addColumn<QString>("kinds");     // per column: t text, n number, m money, d date
        // Items of the colour list belong to columns by position, and an empty item leaves its
        // column plain: ",,2,3," colours column 3 with code 2 and column 4 with code 3.
        QTest::newRow("colours by item") << "A|B|C|D|E"
                                         << "1,2,3,4,5"
                                         << ",,2,3,"
                                         << ""
                                         << "A (1)|B (2)|C|D|E"
                                         << "3=2,4=3"
                                         << "ttttt";
        // One item without commas is not taken by position: "2" colours column 3, the last, and
        // not column 1.
        QTest::newRow("a lone colour goes to the last column") << "A|B|C"
                                                               << "1,1,1"
                                                               << "2"
                                                               << ""
                                                               << "A (1)|B (2)|C"
                                                               << "3=2"
                                                               << "ttt";
        // The same type letter gives two results: c makes the first column a plain number and the
        // last one money.
        QTest::newRow("money in the last column only") << "A|B|C"
                                                       << "1,1,1"
                                                       << ""
                                                       << "c,d,c"
                                                       << "A (1)|B (2)|C"
                                                       << ""
                                                       << "ndm";
        // The titles before the last are replaced by the row and column descriptions and numbered
        // like other searchable columns. The last title keeps its own text, ampersand included.
        QTest::newRow("matrix descriptions before the last title")
            << "&Color|&Size|&Color"
            << "1,1,1"
            << ""
            << ""
            << "Row Desc. (1)|Column Desc. (2)|&Color"
            << ""
            << "ttt";
    }
    void columnSetUp() {
        QFETCH(QString, titles);
        QFETCH(QString, widths);
        QFETCH(QString, colours);
        QFETCH(QString, types);
        QFETCH(QString, shownTitles);
        QFETCH(QString, coloured);
        QFETCH(QString, kinds);
        addCustomer("A1", "Adams");
        Dialogs::Script script;
        auto dlg = dialog();
        LookupDefinition d = customersByNumber();
        // Five fields are selected in every case, but the number of titles sets the number of
        // columns: three titles give three.
        d.argSelectedField = d.argDisplayingField = "uid,uname,city,tel,st";
        d.argFieldTitle = titles;
        d.argFieldWidth = widths;
        d.argFieldColor = colours;
        d.argColDataType = types;
        d.argFieldAlign = "";
        dlg->set_InitialArgument(d);
        dlg->Form_Activate();
        grid::SpreadGrid* g = dlg->grid();
        const QStringList shown = shownTitles.split('|');
        QCOMPARE(g->maxCols(), int(shown.size()));
        static const QColor codes[] = {
            {240, 242, 241}, {239, 234, 233}, {243, 241, 235}, {237, 241, 241}};
        // Columns that aren't listed yield an invalid QColor from value(), so the comparison below
        // also proves that no other column was coloured.
        QMap<int, QColor> colourOf;
        for (const QString& item : coloured.split(',', Qt::SkipEmptyParts))
            colourOf[item.section('=', 0, 0).toInt()] = codes[item.section('=', 1).toInt()];
        for (int c = 1; c <= g->maxCols(); ++c) {
            QCOMPARE(g->getText(c, 0), shown[c - 1]);
            QCOMPARE(g->sheet().backColor(c, 1), colourOf.value(c));
            const char kind = kinds.at(c - 1).toLatin1();
            // A text column isn't held to one kind: for t the checks rule out money and nothing
            // more.
            const grid::CellKind expected = kind == 'n'   ? grid::CellKind::Number
                                            : kind == 'm' ? grid::CellKind::Money
                                            : kind == 'd' ? grid::CellKind::Date
                                                          : g->sheet().kind(c, 1);
            QCOMPARE(g->sheet().kind(c, 1), expected);
            if (kind == 't')
                QVERIFY(g->sheet().kind(c, 1) != grid::CellKind::Money);
        }
    }

    void sizingFromWidths_data() {
        QTest::addColumn<bool>("paging");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("centred");
        // The grid is 320 twips wider when there are no arrows beside it: 6632 against 6312 for
        // the same widths. An empty width list leaves the designed size and place alone.
        QTest::newRow("with arrows") << true << "12,20,10,10" << 6312 << true;
        QTest::newRow("without arrows") << false << "12,20,10,10" << 6632 << true;
        QTest::newRow("no widths keeps the design") << true << "" << 6045 << false;
    }
    void sizingFromWidths() {
        QFETCH(bool, paging);
        QFETCH(QString, widths);
        QFETCH(int, gridWidth);
        QFETCH(bool, centred);
        auto dlg = dialog();
        // Paging is switched before the definition is handed over, because set_InitialArgument
        // already works out the width. Form_Activate isn't needed, nor are any customers.
        dlg->setPagingEnabled(paging);
        LookupDefinition d = customersByNumber();
        d.argFieldWidth = widths;
        dlg->set_InitialArgument(d);
        QCOMPARE(dlg->gridWidthTwips(), gridWidth);
        QCOMPARE(dlg->centred(), centred);
        QCOMPARE(dlg->windowTitle(), QString("Select Customer"));
    }

    // A list without paging (the near lists of the number boxes) holds every row it lists and
    // scrolls up and down by its bar.
    void listWithoutPagingScrolls() {
        addNumberedCustomers();
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->setPagingEnabled(false);
        LookupDefinition d = customersByNumber();
        // Without "top 15" the statement has no limit, so all 45 customers arrive in one go.
        d.argSelectStr = "select";
        dlg->set_InitialArgument(d);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->Form_Activate();
        grid::SpreadGrid* g = dlg->grid();
        QCOMPARE(g->maxRows(), 45);
        QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The bar appears only after the shown window has laid itself out, which may take a few
        // rounds of events, so the check is repeated until it holds or times out.
        QTRY_VERIFY(g->verticalScrollBar()->isVisible());
        QVERIFY(g->verticalScrollBar()->maximum() > 0);
        // With paging the arrows page instead.
        auto paged = dialog();
        paged->set_InitialArgument(customersByNumber());
        QCOMPARE(paged->grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void storedDefinitions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstTitle");
        QTest::newRow("customer by number") << "Cust_lookupByCustNo-001"
                                            << "Customer No (1)";
        QTest::newRow("customer by name") << "cust_lookupByCustName-001"
                                          << "Name (1)";
        QTest::newRow("item by number") << "Item_lookupByItemNo-001"
                                        << "Item No (1)";
        QTest::newRow("item by description") << "item_lookupbydesc-001"
                                             << "Description (1)";
    }
    void storedDefinitions() {
        QFETCH(QString, name);
        QFETCH(QString, firstTitle);
        addCustomer("A1", "Adams");
        fx->db.db().execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?,?,?,?)",
                            {"W100", "", "", "Widget"});
        Dialogs::Script script;
        auto dlg = dialog();
        // The definitions by name or description get a blank as start description and the ones by
        // number an empty text. A blank sorts before any name, so the list opens at its first row.
        dlg->set_InitialArgumentImport(
            name, "", name.contains("Name") || name.contains("desc") ? " " : "", {});
        dlg->Form_Activate();
        QCOMPARE(dlg->grid()->getText(1, 0), firstTitle);
        QCOMPARE(dlg->grid()->maxRows(), 1);
        dlg->pick();
        // The key is handed back even where the name or description is the first column. The
        // comparison ignores case because the stored names begin with both "Item" and "item".
        QCOMPARE(dlg->dialogText(), name.startsWith("item", Qt::CaseInsensitive) ? "W100" : "A1");
    }

    void everyStoredVariantLists() {
        fx->db.db().execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?,?,?,?)",
                            {"W100", "RED", "S", "Widget"});
        // Each variant in turn as the one in force.
        const Recordset variants =
            fx->db.db().query("SELECT uid, uname FROM set_lookup WHERE uid LIKE 'item%'");
        // Guards the loop below, which would pass without checking anything if the query found no
        // variants.
        QVERIFY(variants.recordCount() >= 5);
        Recordset rs = variants;
        for (; !rs.eof(); rs.moveNext()) {
            // Variants share a uid and differ in uname. The update raises the flag of one and
            // clears it for the others under that uid, so the import by uid has a single default
            // to find.
            fx->db.db().execute(
                "UPDATE set_lookup SET defaultflag = CASE WHEN uname = ? THEN 1 "
                "ELSE 0 END WHERE uid = ?",
                {rs.text(u"uname"), rs.text(u"uid")});
            Dialogs::Script script;
            auto dlg = dialog();
            dlg->set_InitialArgumentImport(rs.text(u"uid"), "",
                                           rs.text(u"uid").contains("desc") ? " " : "", {});
            dlg->Form_Activate();
            QVERIFY2(dlg->grid()->maxRows() == 1, qPrintable(rs.text(u"uname")));
            dlg->pick();
            // A variant hands back either the item number alone or number, row and column joined
            // by bars, as in W100|RED|S.
            QVERIFY(dlg->dialogText() == "W100" || dlg->dialogText() == "W100|RED|S");
        }
    }

    // A stored definition's complete statement only reads: one that would write lists
    // nothing and changes nothing.
    void storedStatementOnlyReads_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::newRow("DELETE") << "DELETE FROM customer" << 0;
        QTest::newRow("UPDATE") << "UPDATE customer SET uname = 'X'" << 0;
        QTest::newRow("INSERT") << "INSERT INTO customer (uid, uname) VALUES ('Z', 'Zed')" << 0;
        QTest::newRow("CREATE") << "CREATE TABLE evil (a INTEGER)" << 0;
        QTest::newRow("writing PRAGMA") << "PRAGMA user_version = 7" << 0;
        QTest::newRow("plain SELECT") << "SELECT uid, uname, city FROM customer ORDER BY uid" << 2;
    }
    void storedStatementOnlyReads() {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        addCustomer("A1", "Adams");
        addCustomer("B1", "Baker");
        Connection& db = fx->db.db();
        // The statement under test is bound as a value, so the quotes inside it need no escaping.
        db.execute(
            "INSERT INTO set_lookup (uid, uname, defaultflag, argHeaderPanelText, "
            "argSelectedField, argDisplayingField, argSearchableCol, argFieldTitle, "
            "argFieldWidth, argFieldAlign, argUniqueField, argUniqueFieldPos, "
            "argSelectFieldPos, argSqlStr) VALUES ('cust_stmt', 'stored', 1, "
            "'Select Customer', 'uid,uname,city', 'uid,uname,city', '|1|2|', "
            "'Customer No|Name|City', '10,20,10', '0,0,0', 'uid', '1', '1', ?)",
            {sql});
        auto state = [&db] {
            Recordset rs = db.query("SELECT uid, uname FROM customer ORDER BY uid");
            QStringList out;
            for (; !rs.eof(); rs.moveNext())
                out << rs.text(u"uid") + rs.text(u"uname");
            out << db.tableNames().join(',');
            if (db.engine() == Connection::Engine::Sqlite)
                out << db.query("PRAGMA user_version").text(u"user_version");
            return out.join('|');
        };
        // Taken after the definition row is stored and before the window runs it, so that the only
        // possible difference is the statement's doing.
        const QString before = state();
        QFETCH_GLOBAL(bool, desktop);
        // Has to exist before the window lists, to catch the message of a refused statement. One
        // is expected from the desktop's data object and none from the report one, nor after the
        // plain SELECT.
        ScriptedNotifier user;
        Dialogs::Script script;
        auto dlg = dialog();
        dlg->set_InitialArgumentImport("cust_stmt", "", "", {});
        dlg->Form_Activate();
        QCOMPARE(dlg->grid()->maxRows(), rows);
        QCOMPARE(state(), before);
        // The desktop's data object tells a refused list as any failed one.
        QCOMPARE(user.log().size(), desktop && rows == 0 ? 1 : 0);
    }

    void unknownDefinitionName() {
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        auto dlg = dialog();
        dlg->set_InitialArgumentImport("no_such_lookup", "", "", {});
        dlg->Form_Activate();
        QCOMPARE(script.messages(),
                 QStringList{"Lookup Name : 'no_such_lookup' not found! You need to contact the "
                             "program vendor."});
        // Nobody closes the window here: it has rejected itself by the end of Form_Activate.
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(!dlg->dialogOK());
    }

    void definitionString() {
        addCustomer("A1", "Adams");
        Dialogs::Script script;
        auto dlg = dialog();
        QStringList parts;
        LookupDefinition d = customersByNumber();
        // A definition can also travel as one text, its 24 stored fields in order with ^ between
        // them. No field of customersByNumber contains that sign, so the joined text splits back
        // into the same fields.
        for (int i = 0; i < 24; ++i)
            parts << *d.stored(i);
        // With a definition text given, the name "x" doesn't have to exist among the stored ones.
        // The start key "A" opens the list on A1.
        dlg->set_InitialArgumentImport("x", "A", "", parts.join('^'));
        dlg->Form_Activate();
        QCOMPARE(dlg->grid()->getText(1, 1), QString("A1"));
        auto shortOne = dialog();
        // Two parts instead of 24 must be refused with an exception and not taken as a definition
        // with empty fields.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 shortOne->set_InitialArgumentImport("x", "", "", "a^b"));
    }

    void orderClause_data() {
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("ascDes");
        QTest::addColumn<bool>("twoLevel");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("clause");
        // With one level the given direction is simply put after the column: DESC gives "order by
        // uid DESC", and an empty one leaves "order by uid" without its trailing blank.
        QTest::newRow("key up") << "order by uid "
                                << "DESC" << false << true << "order by uid DESC";
        QTest::newRow("key down") << "order by uid "
                                  << "" << false << false << "order by uid";
        // With two levels both columns get the same direction, DESC for up and ASC for down,
        // whatever direction the clause was written with. Otherwise a page up would walk dates and
        // numbers in different directions.
        QTest::newRow("two-level up") << "order by invdate DESC,invno"
                                      << "" << true << true << "order by invdate DESC, invno DESC";
        QTest::newRow("two-level down, no direction written")
            << "ORDER BY uname,uid"
            << "" << true << false << "order by uname ASC, uid ASC";
        // The comma inside the parentheses belongs to the expression. Splitting there would put a
        // direction into the middle of coalesce(a, b).
        QTest::newRow("expressions keep their commas")
            << "order by coalesce(a, b) ASC ,uid"
            << "" << true << true << "order by coalesce(a, b) DESC, uid DESC";
    }
    void orderClause() {
        QFETCH(QString, orderBy);
        QFETCH(QString, ascDes);
        QFETCH(bool, twoLevel);
        QFETCH(bool, up);
        QFETCH(QString, clause);
        // A static function of its arguments, so this test makes no window.
        QCOMPARE(mm_lookup::orderClause(orderBy, ascDes, twoLevel, up), clause);
    }
};

QTEST_MAIN(tst_Lookup)
#include "tst_lookup.moc"
