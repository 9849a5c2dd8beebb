/*
 * Drives the two search popups through their real widgets, against a database that is rebuilt for
 * every test. The usual path is to seed rows, construct a popup, let found() pick an option, type
 * and press Return, and then compare the grid rows it reads back. What a popup hands back is
 * checked in the globals desk::gDialogText and desk::gSearchOpen, which outlive the popup. Each
 * test that opens a popup first creates a Dialogs::Script, which supplies message box answers and
 * counts beeps.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "desktop/ar/CustomerSearch.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The customer and ship-to search popups: the prefix searches and their stop, the options and
// their keys, the hand-back and the search-open flag.
class TestCustSearch : public QObject {
    Q_OBJECT

private slots:
    // A QSKIP raised here skips every test in the class, not just this step.
    void initTestCase();
    void init();
    void cleanup();

    void nameSearchStopsAtTheFirstOtherName();
    void customerWithTwoMatchingAddresses();
    void invoiceOption_data();
    void invoiceOption();
    void optionKeys();
    void escapeHandsBackNothing();
    void emptyBoxAndEmptyGrid();
    void shipToSearchHandsBackTheAddressKey();
    void apostropheFound();
    void render();

private:
    // Telephone, zip and city differ from those in addShipTo, so a grid cell shows which table its
    // row came from.
    void addCustomer(const QString& uid, const QString& name, const QString& contact = {}) {
        m_fx->db().execute(
            "INSERT INTO customer (uid, uname, tel, contact, zip, city, st) VALUES (?, ?, "
            "'555-0100', ?, '90210', 'Ames', 'IA')",
            {uid, name, contact});
    }
    // The key is the address's own uid, separate from the customer number. The ship-to popup hands
    // back the former, the customer popup the latter.
    void addShipTo(const QString& key, const QString& custNo, const QString& name) {
        m_fx->db().execute(
            "INSERT INTO shipto (uid, custno, shiptoname, tel, zip, city, state) VALUES (?, ?, "
            "?, '555-0199', '50010', 'Boone', 'IA')",
            {key, custNo, name});
    }
    // The popup's search for typed with the option; the grid's rows as "number|name|source".
    QStringList found(CustomerSearchPopup& popup, int option, const QString& typed) {
        // The option is set before typing because choosing one empties the box, as optionKeys
        // checks.
        popup.Option1_Click(option);
        auto* box = child<QLineEdit>(&popup, "Text1");
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        auto* grid = child<grid::SpreadGrid>(&popup, "fGrid");
        QStringList rows;
        // Data rows count from 1, and getText takes the column first, then the row. An empty grid
        // gives an empty list.
        for (int r = 1; r <= grid->maxRows(); ++r)
            rows << grid->getText(1, r) + "|" + grid->getText(2, r) + "|" + grid->getText(3, r);
        return rows;
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestCustSearch::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The names sit on both sides of the prefix "sm": Sawyer sorts before it and Snow after it, with
// mixed case in between. C3 matches only through its addresses, and S3 is added after S1 although
// its name sorts first.
void TestCustSearch::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    addCustomer("C1", "Smith Supply", "Jo Smith");
    addCustomer("C2", "SMALL PARTS");
    addCustomer("C3", "Snow Tools");
    addCustomer("C4", "Sawyer Mill");
    addCustomer("C5", "smeed co");
    addShipTo("S1", "C3", "Smelter Yard");
    addShipTo("S2", "C4", "Snap Dock");
    addShipTo("S3", "C3", "Sm Annex");
}

// Runs even when a check has failed and left the test early. The popups are locals of the test, so
// they are gone before the fixture is.
void TestCustSearch::cleanup() {
    m_fx.reset();
}

void TestCustSearch::nameSearchStopsAtTheFirstOtherName() {
    Dialogs::Script script;
    ar_frmCustSearch popup;
    QVERIFY(desk::gSearchOpen);
    popup.show();
    // focusWidget() is null while no window of the application is active, so the focus checks need
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    const QStringList rows = found(popup, 0, "sm");
    // Customers come first, then addresses, each group by name without regard to case. Snow Tools
    // and Snap Dock share only the "s" and stay out.
    QCOMPARE(rows, (QStringList{"C2|SMALL PARTS|Bill To", "C5|smeed co|Bill To",
                                "C1|Smith Supply|Bill To", "C3|Sm Annex|Ship To",
                                "C3|Smelter Yard|Ship To"}));
    auto* grid = child<grid::SpreadGrid>(&popup, "fGrid");
    QCOMPARE(grid->getText(4, 1), QString("555-0100"));
    QCOMPARE(grid->getText(6, 1), QString("90210"));
    QCOMPARE(grid->getText(8, 4), QString("IA"));
    QCOMPARE(grid->getText(7, 4), QString("Boone"));
    QCOMPARE(script.beeps(), 1);
    // Rows found: the box is emptied and the grid has the focus.
    QCOMPARE(text(&popup, "Text1"), QString());
    QCOMPARE(QApplication::focusWidget(), grid);
    // Choosing a ship-to row hands back its customer.
    grid->setActiveCell(1, 5);
    popup.madeselect();
    QCOMPARE(desk::gDialogText, QString("C3"));
    QVERIFY(!desk::gSearchOpen);
}

// One customer may fill several rows: C9 appears once for itself and once for each address. The
// capitals typed still match the mixed-case names.
void TestCustSearch::customerWithTwoMatchingAddresses() {
    addCustomer("C9", "Maple Corner");
    addShipTo("S9", "C9", "Maple Depot");
    addShipTo("S10", "C9", "Maple Yard");
    Dialogs::Script script;
    ar_frmCustSearch popup;
    QCOMPARE(found(popup, 0, "MAPLE"),
             (QStringList{"C9|Maple Corner|Bill To", "C9|Maple Depot|Ship To",
                          "C9|Maple Yard|Ship To"}));
}

void TestCustSearch::invoiceOption_data() {
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("on file") << "I100" << QStringList{"C4|Sawyer Mill|Bill To"};
    QTest::newRow("missing") << "9999" << QStringList{};
}

void TestCustSearch::invoiceOption() {
    QFETCH(QString, invoice);
    QFETCH(QStringList, rows);
    // init() runs again for each data row, so the invoice never collides with an earlier insert.
    m_fx->db().execute("INSERT INTO soinv (invno, custno) VALUES ('I100', 'C4')");
    Dialogs::Script script;
    ar_frmCustSearch popup;
    popup.show();
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    // The answer has to be queued before the search, since the message comes up while found() is
    // still handling Return.
    if (rows.isEmpty())
        script.answer(MsgAnswer::Ok);
    QCOMPARE(found(popup, 4, invoice), rows);
    QCOMPARE(child<QLabel>(&popup, "Label1")->text(), QString("Invoice No :"));
    if (rows.isEmpty()) {
        QCOMPARE(script.messages(), QStringList{"Invoice No: 9999 not found!"});
        QCOMPARE(script.log().last().title, QString("Quillory Dorsk"));
        QCOMPARE(text(&popup, "Text1"), QString());
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(&popup, "Text1"));
    }
}

void TestCustSearch::optionKeys() {
    Dialogs::Script script;
    ar_frmCustSearch popup;
    popup.show();
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    auto* label = child<QLabel>(&popup, "Label1");
    QCOMPARE(label->text(), QString("Bill (Ship) To Name : "));
    auto* box = child<QLineEdit>(&popup, "Text1");
    box->setFocus();
    box->setText("old");
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QApplication::sendEvent(box, &f3);
    QCOMPARE(popup.option(), 2);
    QVERIFY(child<QRadioButton>(&popup, "Option1(2)")->isChecked());
    QCOMPARE(label->text(), QString("Bill (Ship) To Contact :"));
    QCOMPARE(box->text(), QString());
    QCOMPARE(QApplication::focusWidget(), box);
    // The contact option searches contacts.
    QCOMPARE(found(popup, 2, "jo"), QStringList{"C1|Smith Supply|Bill To"});

    ar_frmShipToSearch shipTo;
    QCOMPARE(child<QLabel>(&shipTo, "Label1")->text(), QString("Ship To Name : "));
    shipTo.Option1_Click(1);
    QCOMPARE(child<QLabel>(&shipTo, "Label1")->text(), QString("Ship To Telephone # :"));
}

void TestCustSearch::escapeHandsBackNothing() {
    Dialogs::Script script;
    desk::gDialogText = "stale";
    desk::gSearchOpen = true;  // as the caller sets it
    ar_frmCustSearch popup;
    QCOMPARE(desk::gDialogText, QString());
    popup.show();
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    found(popup, 0, "sm");
    // The key goes to the window rather than to one widget, as a user's would, and reaches
    // whatever has the focus. windowHandle() is null until the popup has been shown.
    QTest::keyClick(popup.windowHandle(), Qt::Key_Escape);
    QVERIFY(!popup.isVisible());
    QCOMPARE(desk::gDialogText, QString());
    QVERIFY(!desk::gSearchOpen);
}

void TestCustSearch::emptyBoxAndEmptyGrid() {
    Dialogs::Script script;
    ar_frmCustSearch popup;
    popup.show();
    QVERIFY(QTest::qWaitForWindowActive(&popup));
    QCOMPARE(found(popup, 0, ""), QStringList{});
    QCOMPARE(script.beeps(), 0);
    QCOMPARE(found(popup, 0, "zz"), QStringList{});
    // The script's count runs on through the test: the empty search added nothing and "zz" added
    // the one beep.
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(&popup, "Text1"));
    click(&popup, "btnOK");
    QCOMPARE(desk::gDialogText, QString());
    QVERIFY(!desk::gSearchOpen);
}

void TestCustSearch::shipToSearchHandsBackTheAddressKey() {
    Dialogs::Script script;
    ar_frmShipToSearch popup;
    QCOMPARE(popup.windowTitle(), QString(" ShipTo Address Search"));
    QCOMPARE(found(popup, 0, "sm"),
             (QStringList{"C3|Sm Annex|Ship To", "C3|Smelter Yard|Ship To"}));
    auto* grid = child<grid::SpreadGrid>(&popup, "fGrid");
    grid->setActiveCell(1, 2);
    popup.madeselect();
    // Row 2 is Smelter Yard, so the result is its key S1 and not the customer C3.
    QCOMPARE(desk::gDialogText, QString("S1"));
    // Customer numbers from the typed one on, every address, by zip code.
    QCOMPARE(found(popup, 4, "C4").size(), 1);
    // C3 sorts below "C4", which leaves only S2 in the search above. All three addresses sort
    // after "C".
    QCOMPARE(found(popup, 4, "C").size(), 3);
}

// The quote must reach the database as part of the name and not end a string in the query.
void TestCustSearch::apostropheFound() {
    addCustomer("C7", "O'Brien Tools");
    Dialogs::Script script;
    ar_frmCustSearch popup;
    QCOMPARE(found(popup, 0, "o'b"), QStringList{"C7|O'Brien Tools|Bill To"});
}

void TestCustSearch::render() {
    Dialogs::Script script;
    ar_frmCustSearch popup;
    popup.show();
    found(popup, 0, "s");
    ar_frmShipToSearch shipTo;
    shipTo.show();
    found(shipTo, 0, "s");
    // The casts give both pointers one type, which the braced list needs. The object names become
    // the file names, so they must differ or the second picture replaces the first.
    for (QWidget* w : {static_cast<QWidget*>(&popup), static_cast<QWidget*>(&shipTo)}) {
        QVERIFY(w->grab().save(m_fx->fx.folder() + "/" + w->objectName() + ".png"));
        if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
            w->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + w->objectName() +
                           ".png");
    }
}

// Supplies main() with a QApplication, which widgets require. The moc include has to follow
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCustSearch)
#include "tst_custsearch.moc"
