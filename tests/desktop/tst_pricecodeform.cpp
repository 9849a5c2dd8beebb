/*
 * Drives the price code form through its widgets and checks what it shows, which messages it
 * raises and what reaches the pricecode table. Before a test runs, init builds a test database
 * with one item and one customer and opens the form on it; cleanup takes both down again. A test
 * queues its answers in a Dialogs::Script before the click that raises the message, since the
 * dialogs are answered from there. Rows that another workstation would have written go in by plain
 * SQL, past the form, and results are read back the same way.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "common/lookup/mm_lookup.h"
#include "desktop/in/inv_frmpcode.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The price code form on the entry-form frame, on the engine of the test database: the kinds
// and the priority, the level rows as typed, the save with its checks and the number drawn,
// Edit, Delete, Copy From, the list and the browse lookups.
class TestPriceCodeForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savedWithDrawnNumber();
    void kindsSetPriorityAndSides_data();
    void kindsSetPriorityAndSides();
    void shownPriorityIsSaved_data();
    void shownPriorityIsSaved();
    void secondRuleForPairRefused();
    void sideNotOnFileAsks_data();
    void sideNotOnFileAsks();
    void typedNumberRequired();
    void levelRowsAsTyped();
    void groupRowsAndStoredLevels();
    void loadedRowsStopAtUnusedLevel();
    void editStopsWhenCodeIsGone();
    void saveOfCodeGoneMeanwhileRefused();
    void deleteRemovesOnlyThatCode();
    void copyFromSavesAsNew();
    void listShowsSidesAndMethods();
    void numberBoxCompletesTail();
    void browseLookups_data();
    void browseLookups();
    void render();

private:
    // A price code as another workstation saved it: sides, method, levels.
    void code(const QString& number, const QString& item, int isItem, const QString& customer,
              int isCustomer, int method, const QList<double>& to = {9999999},
              const QList<double>& p = {0}) {
        // The kind of a side follows from its flag and text: flag set is 0, the "All" text with
        // its leading space is 2, anything else is 1. SHIRTS with flag 0 and C1 with flag 1 give
        // kinds 1 and 0, so priority 4.
        QVariantList v{number,
                       item,
                       isItem,
                       customer,
                       isCustomer,
                       pricecodes::priority(isItem                 ? 0
                                            : item == " All Items" ? 2
                                                                   : 1,
                                            isCustomer                     ? 0
                                            : customer == " All Customers" ? 2
                                                                           : 1),
                       method};
        // Levels missing from a list are stored as 0, which the form reads as unused. The defaults
        // thus give one level without an upper limit. With the seven values above, the two loops
        // make up the 17 bound parameters of the insert.
        for (int k = 0; k < 5; ++k)
            v << (k < to.size() ? to.at(k) : 0.0);
        for (int k = 0; k < 5; ++k)
            v << (k < p.size() ? p.at(k) : 0.0);
        // The commissions are fixed at 1 to 5, one per level, so a loaded row can be told by its
        // commission: row 2 reads 2.00.
        m_fx->db().execute(
            "INSERT INTO pricecode (transnum, uid, isitem, uname, iscustomer, priority, method, "
            "to1, to2, to3, to4, to5, p1, p2, p3, p4, p5, c1, c2, c3, c4, c5) VALUES (?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 2, 3, 4, 5)",
            v);
    }
    QComboBox* combo(const char* name) { return child<QComboBox>(m_form.get(), name); }
    QLineEdit* box(const QString& name) { return child<QLineEdit>(m_form.get(), qPrintable(name)); }
    // Types into a box that has the focus and leaves it with Tab, as a user does.
    void type(const QString& name, const QString& text) {
        // The box is driven by real key events, because the level rows react when a box is left.
        // Without selectAll the keys would be added to the old text, and "10" typed over 9999999
        // would not give 10.
        QLineEdit* b = box(name);
        b->setFocus();
        QVERIFY(b->hasFocus());
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Tab);
    }
    // Each level row as "from|to|price|commission", with "-" for a row that takes no input and
    // "(to)" marking an upper quantity that takes none.
    QStringList rows() {
        QStringList out;
        // Whether a box takes input as the row says, the frame's own state aside.
        QWidget* frame = child<QWidget>(m_form.get(), "bkFrame");
        // The price box decides whether a row counts as closed. The upper quantity cannot, because
        // a group row has that box disabled and still takes a price; such a row comes out as
        // "0|(9999999)|.00|.00". Asking isEnabledTo the frame lets the rows also be read while a
        // record is only shown.
        for (int r = 1; r <= 5; ++r) {
            const QString n = QString::number(r);
            QLineEdit* to = box("tboxto(" + n + ")");
            QLineEdit* price = box("tboxprice(" + n + ")");
            if (!price->isEnabledTo(frame)) {
                out << "-";
                continue;
            }
            out << QStringList{box("tboxfrom(" + n + ")")->text(),
                               to->isEnabledTo(frame) ? to->text() : "(" + to->text() + ")",
                               price->text(), box("tboxComm(" + n + ")")->text()}
                       .join(u'|');
        }
        return out;
    }
    // Mode 1 is a new record being entered. The tests also see 0 when nothing is being edited and
    // 2 while a stored code is edited.
    void startAdd() {
        click(m_form.get(), "btnAdd");
        QCOMPARE(m_form->mode(), 1);
    }
    // The kind is set before the text, so the text stands whatever a change of kind does to the
    // box. Kinds are the combo indexes: 0 a single number, 1 a price group, 2 all. For 2 the text
    // argument is ignored, as that box is hidden.
    void fillSides(int itemKind, const QString& item, int custKind, const QString& cust) {
        combo("cmbItem")->setCurrentIndex(itemKind);
        if (itemKind != 2)
            box("tbox(0)")->setText(item);
        combo("cmbCustomer")->setCurrentIndex(custKind);
        if (custKind != 2)
            box("tbox(1)")->setText(cust);
    }
    // Returns the named columns of one code joined by "|", in the order asked for. The list goes
    // into the SELECT as it is and is split again for reading, so it must hold plain column names
    // with commas. "(none)" tells a missing row from a row with empty values, which
    // deleteRemovesOnlyThatCode relies on.
    QString stored(const QString& number, const QString& columns) {
        const Recordset rs =
            m_fx->db().query("SELECT " + columns + " FROM pricecode WHERE transnum = ?", {number});
        if (rs.eof())
            return "(none)";
        QStringList values;
        for (const QString& c : columns.split(u',')) {
            const QString name = c.trimmed();
            // Flags read as numbers whatever the engine's type for them.
            values << (rs.isNull(name)          ? QString("null")
                       : name.startsWith(u"is") ? QString::number(rs.toInt(name))
                                                : rs.text(name));
        }
        return values.join(u'|');
    }

    // The form works on the fixture's database, so the fixture is declared first and goes last.
    std::unique_ptr<MasterFormFixture> m_fx;
    std::unique_ptr<inv_frmpcode> m_form;
};

void TestPriceCodeForm::init() {
    // The rows must be on file before the form opens and the tests save. A1, its group SHIRTS, C1
    // and its price level WHOLESALE are the sides a save finds without asking; sideNotOnFileAsks
    // uses values outside this set.
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->db().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, pricecode) VALUES ('A1', "
        "'', '', 'Shirt', 20, 8, 'SHIRTS')");
    m_fx->db().execute(
        "INSERT INTO customer (uid, uname, pricelevel) VALUES ('C1', 'First', 'WHOLESALE')");
    // Sets up drawn numbers with the prefix PC, five digits and 7 as the next one, so the first
    // code saved in a test is PC00007. Tests that need another way of numbering call this again
    // with 1 or 2.
    m_fx->numbering("no_pricecode", 0, "PC", 5, 7);
    m_form = openForm<inv_frmpcode>();
}

// The form is destroyed while the fixture is still alive; the other way round it would outlive the
// database it was opened on.
void TestPriceCodeForm::cleanup() {
    m_form.reset();
    m_fx.reset();
}

// Follows one new code from Add to the stored row. The sides are given in lower case and must be
// stored in capitals. Leaving row 1 with 10 opens row 2, which is why a price can be typed there
// without touching its upper quantity.
void TestPriceCodeForm::savedWithDrawnNumber() {
    Dialogs::Script script;
    startAdd();
    QLineEdit* number = box("txtTransnum");
    QCOMPARE(number->text(), QString("Auto No."));
    QVERIFY(number->isReadOnly());
    QVERIFY(box("tbox(0)")->hasFocus());
    fillSides(0, "a1", 1, "wholesale");
    type("tboxto(1)", "10");
    type("tboxprice(1)", "15");
    type("tboxComm(1)", "2");
    type("tboxprice(2)", "20");
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    // The number is drawn by the save and not by Add: until then the box shows "Auto No.".
    QCOMPARE(number->text(), QString("PC00007"));
    QCOMPARE(m_form->mode(), 0);
    QVERIFY(m_form->recordShown());
    QVERIFY(child<QPushButton>(m_form.get(), "btnEdit")->isEnabled());
    // Item number with customer group is kinds 0 and 1, so priority 2. Row 2 was left open-ended
    // and is stored with 9999999, while the unused third level is stored as 0. The commission
    // nobody typed in row 2 is stored as 0 too.
    QCOMPARE(
        stored("PC00007", "uid,isitem,uname,iscustomer,priority,method,to1,to2,to3,p1,p2,c1,c2"),
        QString("A1|1|WHOLESALE|0|2|0|10|9999999|0|15|20|2|0"));
    // Drawing 7 moves the counter on to 8, so the next code cannot get the same number.
    QCOMPARE(m_fx->fx.db.nextNumber("no_pricecode"), QString("8"));
    QCOMPARE(text(m_form.get(), "tbox(0)"), QString("A1"));
}

// An "All" side is stored as its text with a leading space and with flag 0, the same flag a group
// has, so the text alone tells the two apart. The priority is 3 * item kind + customer kind + 1:
// all items with one customer gives 3 * 2 + 0 + 1 = 7.
void TestPriceCodeForm::kindsSetPriorityAndSides_data() {
    QTest::addColumn<int>("itemKind");
    QTest::addColumn<int>("custKind");
    QTest::addColumn<QString>("priority");
    QTest::addColumn<QString>("storedSides");
    QTest::newRow("item group, all customers") << 1 << 2 << "6"
                                               << "SHIRTS|0| All Customers|0|6";
    QTest::newRow("all items, all customers") << 2 << 2 << "9"
                                              << " All Items|0| All Customers|0|9";
    QTest::newRow("all items, customer") << 2 << 0 << "7"
                                         << " All Items|0|C1|1|7";
}

void TestPriceCodeForm::kindsSetPriorityAndSides() {
    QFETCH(int, itemKind);
    QFETCH(int, custKind);
    Dialogs::Script script;
    startAdd();
    // Text typed before the kind changes must not survive into the record. With all items the box
    // is hidden but the save still has to write " All Items" and not "TYPED".
    box("tbox(0)")->setText("TYPED");
    fillSides(itemKind, "shirts", custKind, "c1");
    QTEST(combo("cmbPriority")->currentText(), "priority");
    QCOMPARE(combo("cmbPriority")->focusPolicy(), Qt::NoFocus);
    // "All" hides its side's box and browse button.
    QCOMPARE(box("tbox(0)")->isVisible(), itemKind != 2);
    QCOMPARE(child<QPushButton>(m_form.get(), "btnbrowseItem")->isVisible(), itemKind != 2);
    QCOMPARE(box("tbox(1)")->isVisible(), custKind != 2);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QTEST(stored("PC00007", "uid,isitem,uname,iscustomer,priority"), "storedSides");
}

// Three pairs with different priorities, each stored the way another workstation would leave it,
// so the value must come out right both from a loaded record and from the kinds chosen by hand.
void TestPriceCodeForm::shownPriorityIsSaved_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("isItem");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("isCustomer");
    QTest::addColumn<QString>("priority");
    QTest::newRow("item, customer") << "A1" << 1 << "C1" << 1 << "1";
    QTest::newRow("item, all customers") << "A1" << 1 << " All Customers" << 0 << "3";
    QTest::newRow("all items, customer") << " All Items" << 0 << "C1" << 1 << "7";
}

// The priority is compared at each stage: after loading, on entering Edit, in the stored row and
// once more after the save. An edit saved without changes must therefore leave both sides and the
// priority as they were.
void TestPriceCodeForm::shownPriorityIsSaved() {
    QFETCH(QString, item);
    QFETCH(int, isItem);
    QFETCH(QString, customer);
    QFETCH(int, isCustomer);
    QFETCH(QString, priority);
    code("P1", item, isItem, customer, isCustomer, 0);
    Dialogs::Script script;
    m_form->showpricecode("P1");
    QCOMPARE(combo("cmbPriority")->currentText(), priority);
    click(m_form.get(), "btnEdit");
    QCOMPARE(m_form->mode(), 2);
    QCOMPARE(combo("cmbPriority")->currentText(), priority);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(m_form->mode(), 0);
    QCOMPARE(stored("P1", "uid,uname,priority"), item + "|" + customer + "|" + priority);
    QCOMPARE(combo("cmbPriority")->currentText(), priority);

    // A new code of the same kinds is saved with the priority it shows.
    m_fx->db().execute("DELETE FROM pricecode");
    // The table was emptied because the same pair still on file would make this save stop with the
    // message tested in secondRuleForPairRefused.
    startAdd();
    fillSides(isItem ? 0 : 2, "a1", isCustomer ? 0 : 2, "c1");
    QCOMPARE(combo("cmbPriority")->currentText(), priority);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    // The edit above drew no number, so the new code still gets the first one.
    QCOMPARE(stored("PC00007", "priority"), priority);
}

// One pair of sides may have only one code. The check runs on the save, and a refusal leaves the
// form in add mode with nothing written.
void TestPriceCodeForm::secondRuleForPairRefused() {
    code("P1", "A1", 1, "WHOLESALE", 0, 0);
    Dialogs::Script script;
    startAdd();
    fillSides(0, "A1", 1, "WHOLESALE");
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"A price skim already exist for this customer (or Price Group) and item "
                         "(or Item Price Group) ! Please delete the existing price skim then try "
                         "again!"});
    QCOMPARE(m_form->mode(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(m_form.get(), "btnCancel"));
    QCOMPARE(m_fx->fx.db.count("pricecode"), 1);
    click(m_form.get(), "btnCancel");

    // The rule itself, edited and saved unchanged, passes: its own number does not count.
    script.clearLog();
    // The log was cleared, so the empty message list further down speaks for this edit alone and
    // not for the refusal before it.
    m_form->showpricecode("P1");
    click(m_form.get(), "btnEdit");
    QCOMPARE(m_form->mode(), 2);
    // Edit takes one row in locktable for the code and a successful save gives it back. A row left
    // behind would show in the count of 0 below.
    QCOMPARE(m_fx->fx.db.count("locktable", "tablename = 'pricecode'"), 1);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(m_form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("locktable", "tablename = 'pricecode'"), 0);
    // The upper quantity and the commission prove that the levels went through the edit unchanged:
    // commission 1 is what the code helper stored for level 1.
    QCOMPARE(stored("P1", "uid,uname,priority,to1,c1"), QString("A1|WHOLESALE|2|9999999|1"));
}

// In each row one side is missing from the files and the other is either on file or set to all, so
// exactly one question is expected and the focus must go to the box of the missing side.
void TestPriceCodeForm::sideNotOnFileAsks_data() {
    QTest::addColumn<int>("itemKind");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("custKind");
    QTest::addColumn<QString>("cust");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("focused");
    QTest::newRow("item number") << 0 << "X9" << 0 << "C1"
                                 << "Item No : 'X9' not found! Do you want to save anyway ?"
                                 << "tbox(0)";
    QTest::newRow("item group") << 1 << "HATS" << 0 << "C1"
                                << "Price Group : 'HATS' not found! Do you want to save anyway ?"
                                << "tbox(0)";
    QTest::newRow("customer number") << 2 << "" << 0 << "C9"
                                     << "Customer No : 'C9' not found! Do you want to save anyway ?"
                                     << "tbox(1)";
    QTest::newRow("customer group")
        << 0 << "A1" << 1 << "RETAIL"
        << "Customer Group : 'RETAIL' not found! Do you want to save anyway ?"
        << "tbox(1)";
}

// An unknown side is a question and not a refusal. The default answer is No, so a code with a
// mistyped side is not saved by just pressing Enter. No returns to the entry with nothing stored;
// Yes on the same entry saves it.
void TestPriceCodeForm::sideNotOnFileAsks() {
    QFETCH(int, itemKind);
    QFETCH(QString, item);
    QFETCH(int, custKind);
    QFETCH(QString, cust);
    QFETCH(QString, question);
    QFETCH(QString, focused);
    Dialogs::Script script;
    startAdd();
    fillSides(itemKind, item, custKind, cust);
    script.answer(MsgAnswer::No);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{question});
    QCOMPARE(script.log().last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(script.log().last().buttons, MsgButtons::YesNo);
    QCOMPARE(m_form->mode(), 1);
    QCOMPARE(QApplication::focusWidget(), box(focused));
    QCOMPARE(m_fx->fx.db.count("pricecode"), 0);
    // Yes saves it all the same.
    script.answer(MsgAnswer::Yes);
    click(m_form.get(), "btnSave");
    QCOMPARE(m_form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("pricecode"), 1);
}

// With numbering kind 2 the user supplies the number: the box starts empty instead of showing
// "Auto No.", and a save without a number is refused before anything is written. The number typed
// as own1 is stored as OWN1.
void TestPriceCodeForm::typedNumberRequired() {
    m_fx->numbering("no_pricecode", 2);
    Dialogs::Script script;
    startAdd();
    QCOMPARE(text(m_form.get(), "txtTransnum"), QString());
    fillSides(0, "A1", 0, "C1");
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"Price Code Setup No. is required ! "});
    QCOMPARE(m_fx->fx.db.count("pricecode"), 0);
    setText(m_form.get(), "txtTransnum", "own1");
    click(m_form.get(), "btnSave");
    QCOMPARE(stored("OWN1", "uid,uname"), QString("A1|C1"));
}

// The five rows form a chain: each starts one above the end of the row before it, and the last
// open row ends at 9999999. The steps build on each other, so their order matters, and every
// comparison lists all five rows to catch a change in a row that was not touched.
void TestPriceCodeForm::levelRowsAsTyped() {
    Dialogs::Script script;
    startAdd();
    QCOMPARE(rows(), (QStringList{"0|9999999|.00|.00", "-", "-", "-", "-"}));
    QCOMPARE(text(m_form.get(), "tboxfrom(1)"), QString("0"));
    // 10 in row 1 opens row 2 from 11 without an upper limit.
    type("tboxto(1)", "10");
    QCOMPARE(rows(), (QStringList{"0|10|.00|.00", "11|9999999|.00|.00", "-", "-", "-"}));
    QVERIFY(box("tboxprice(1)")->hasFocus());
    // 5 in row 2 is below its from quantity: refused, and the box takes the focus back.
    script.answer(MsgAnswer::Ok);
    type("tboxto(2)", "5");
    QCOMPARE(script.messages(), QStringList{"To Quantity should be bigger than From Quantity !"});
    QCOMPARE(text(m_form.get(), "tboxto(2)"), QString("9999999"));
    QVERIFY(box("tboxto(2)")->hasFocus());
    // Rows 2 and 3 end at 20 and 30; 25 in row 2 then passes row 3's end: row 2 becomes the
    // last level.
    type("tboxto(2)", "20");
    type("tboxto(3)", "30");
    QCOMPARE(rows(), (QStringList{"0|10|.00|.00", "11|20|.00|.00", "21|30|.00|.00",
                                  "31|9999999|.00|.00", "-"}));
    // 35 lies beyond the 30 that ends row 3, so row 3 would have nothing left to cover. Row 2
    // becomes open-ended and rows 3 and 4 close.
    type("tboxto(2)", "35");
    QCOMPARE(rows(), (QStringList{"0|10|.00|.00", "11|9999999|.00|.00", "-", "-", "-"}));
    // A price is written as an amount.
    type("tboxprice(1)", "1,234.5");
    QCOMPARE(text(m_form.get(), "tboxprice(1)"), QString("1,234.50"));

    // With method 4, 0 in row 3 closes rows 3 to 5; with method 0 it means no upper limit.
    combo("service")->setCurrentIndex(4);
    QCOMPARE(child<QLabel>(m_form.get(), "lblmethod")->text(), QString("Given Price"));
    type("tboxto(1)", "10");
    type("tboxto(2)", "20");
    type("tboxto(3)", "0");
    QCOMPARE(rows(), (QStringList{"0|10|.00|.00", "11|20|.00|.00", "-", "-", "-"}));
    combo("service")->setCurrentIndex(0);
    // The same three entries are made again from row 1 on, so the two results differ by the method
    // alone.
    type("tboxto(1)", "10");
    type("tboxto(2)", "20");
    type("tboxto(3)", "0");
    QCOMPARE(rows(),
             (QStringList{"0|10|.00|.00", "11|20|.00|.00", "21|9999999|.00|.00", "-", "-"}));
}

// With a group method the rows are not a chain of quantities but five separate groups. All are
// open from 0 to 9999999 and their upper quantity takes no input, which rows() shows in brackets.
void TestPriceCodeForm::groupRowsAndStoredLevels() {
    Dialogs::Script script;
    startAdd();
    fillSides(0, "A1", 2, "");
    combo("service")->setCurrentIndex(9);
    QCOMPARE(child<QLabel>(m_form.get(), "lblLevel")->text(), QString("Group"));
    QCOMPARE(rows(), QStringList(5, "0|(9999999)|.00|.00"));
    // Row 5 is filled before row 4 on purpose: were leaving row 4 to reset the rows after it, the
    // 14.00 would be lost.
    type("tboxprice(5)", "14");
    type("tboxprice(4)", "13");
    // Leaving group row 4 keeps the price of group row 5.
    QCOMPARE(text(m_form.get(), "tboxprice(5)"), QString("14.00"));
    box("tboxprice(3)")->clear();
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList());
    // An empty price box is saved as 0.
    QCOMPARE(stored("PC00007", "method,priority,to1,to5,p3,p4,p5"),
             QString("9|3|9999999|9999999|0|13|14"));
    // The last invoice price heads its price column for the commission.
    click(m_form.get(), "btnAdd");
    combo("service")->setCurrentIndex(10);
    QCOMPARE(child<QLabel>(m_form.get(), "lblmethod")->text(), QString("Price for Comm."));
    QCOMPARE(child<QLabel>(m_form.get(), "lblLevel")->text(), QString("Level"));
    click(m_form.get(), "btnCancel");
}

void TestPriceCodeForm::loadedRowsStopAtUnusedLevel() {
    // The upper quantity of the second level is 0, so loading stops after row 1. The 30 and the
    // prices 2 and 3 behind it are not shown, and row 2 stays closed although row 1 ends at 10.
    code("P1", "A1", 1, "C1", 1, 1, {10, 0, 30}, {1.5, 2, 3});
    code("P2", "A1", 1, " All Customers", 0, 1, {10, 20, 9999999}, {1, 2, 3});
    Dialogs::Script script;
    m_form->showpricecode("P1");
    QCOMPARE(rows(), (QStringList{"0|10|1.50|1.00", "-", "-", "-", "-"}));
    QCOMPARE(combo("service")->currentIndex(), 1);
    m_form->showpricecode("P2");
    QCOMPARE(rows(),
             (QStringList{"0|10|1.00|1.00", "11|20|2.00|2.00", "21|9999999|3.00|3.00", "-", "-"}));
    // The stored text has a leading space that the combo entry does not have, so the loaded side
    // must still be matched to the right entry.
    QCOMPARE(combo("cmbCustomer")->currentText(), QString("All Customers"));
    QCOMPARE(combo("cmbPriority")->currentText(), QString("3"));
    QVERIFY(!box("tbox(1)")->isVisible());
}

// The code disappears after it was shown and before Edit. Edit has to find this out from the
// database and not from what is on screen: it stays in mode 0, drops the shown record and leaves
// no lock behind.
void TestPriceCodeForm::editStopsWhenCodeIsGone() {
    code("P1", "A1", 1, "C1", 1, 0);
    Dialogs::Script script;
    m_form->showpricecode("P1");
    m_fx->db().execute("DELETE FROM pricecode");
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnEdit");
    QCOMPARE(script.messages(), QStringList{"Price Code Setup # : P1 not found!"});
    QCOMPARE(m_form->mode(), 0);
    QVERIFY(!m_form->recordShown());
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QVERIFY(!child<QPushButton>(m_form.get(), "btnSave")->isEnabled());
}

// Here the code disappears after Edit has started, so the lock is already held. The save must not
// put the row back: the table stays empty and the form remains in mode 2 until the user cancels.
void TestPriceCodeForm::saveOfCodeGoneMeanwhileRefused() {
    code("P1", "A1", 1, "C1", 1, 0);
    Dialogs::Script script;
    m_form->showpricecode("P1");
    click(m_form.get(), "btnEdit");
    QCOMPARE(m_form->mode(), 2);
    m_fx->db().execute("DELETE FROM pricecode");
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{"Error : Selected record not found ! Update canceled !"});
    QCOMPARE(script.log().last().title, QString("Quillory Dorsk"));
    QCOMPARE(m_form->mode(), 2);
    QCOMPARE(m_fx->fx.db.count("pricecode"), 0);
    // Cancel gives the lock back.
    click(m_form.get(), "btnCancel");
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

// The apostrophe in P'1 would end a text literal in SQL, so the number has to get through loading
// and deleting intact. The second code has the same item, which shows that the delete goes by the
// number.
void TestPriceCodeForm::deleteRemovesOnlyThatCode() {
    code("P'1", "A1", 1, "C1", 1, 0);
    code("P2", "A1", 1, "WHOLESALE", 0, 0);
    Dialogs::Script script;
    m_form->showpricecode("P'1");
    script.answer(MsgAnswer::No);
    click(m_form.get(), "btnDelete");
    QCOMPARE(script.log().last().title, QString("Confirm Delete"));
    QCOMPARE(script.log().last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(m_fx->fx.db.count("pricecode"), 2);
    script.answer(MsgAnswer::Yes);
    click(m_form.get(), "btnDelete");
    // The log keeps both questions, the one answered No and the one answered Yes.
    QCOMPARE(script.messages(), (QStringList(2, "Delete Current Price Code ?")));
    QCOMPARE(stored("P'1", "uid"), QString("(none)"));
    QCOMPARE(stored("P2", "uid"), QString("A1"));
    QCOMPARE(text(m_form.get(), "txtTransnum"), QString());
}

void TestPriceCodeForm::copyFromSavesAsNew() {
    code("P1", "A1", 1, "WHOLESALE", 0, 1, {10, 9999999}, {1, 2});
    Dialogs::Script script;
    startAdd();
    // The number to copy from is asked for in an input dialog, so its answer is queued before the
    // click.
    script.answerInput("P1");
    click(m_form.get(), "btnCopyFrom");
    QCOMPARE(script.log().last().text,
             QString("Type the Price Code Setup No. to copy from .. then click OK."));
    QCOMPARE(script.log().last().title, QString("Price Code Copy"));
    QCOMPARE(text(m_form.get(), "txtTransnum"), QString("Auto No."));
    QCOMPARE(m_form->mode(), 1);
    // A copy takes over the sides, method and levels but is no stored record yet. The form stays
    // in add mode, keeps "Auto No." and offers no Edit, which could otherwise reach the code
    // copied from.
    QVERIFY(!m_form->recordShown());
    QVERIFY(!child<QPushButton>(m_form.get(), "btnEdit")->isEnabled());
    QCOMPARE(rows(), (QStringList{"0|10|1.00|1.00", "11|9999999|2.00|2.00", "-", "-", "-"}));
    // Saved unchanged it is the same pair again.
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnSave");
    // Only the start of the message is compared here; secondRuleForPairRefused checks the full
    // text.
    QCOMPARE(script.messages().last().left(24), QString("A price skim already exi"));
    box("tbox(1)")->setText("C1");
    combo("cmbCustomer")->setCurrentIndex(0);
    // Setting the text again after the change from customer group to customer number makes C1 the
    // saved side whatever that change did to the box.
    box("tbox(1)")->setText("C1");
    click(m_form.get(), "btnSave");
    // The refused save used up no number: 7 is still the one drawn.
    QCOMPARE(text(m_form.get(), "txtTransnum"), QString("PC00007"));
    QCOMPARE(stored("PC00007", "uid,uname,iscustomer,method,to1,p2"), QString("A1|C1|1|1|10|2"));
    QCOMPARE(stored("P1", "uname"), QString("WHOLESALE"));
}

void TestPriceCodeForm::listShowsSidesAndMethods() {
    code("P1", "A1", 1, "WHOLESALE", 0, 0);
    code("P2", " All Items", 0, " All Customers", 0, 10);
    code("P3", "SHIRTS", 0, "C1", 1, 9);
    Dialogs::Script script;
    QStringList listed;
    // The starting values are the opposite of what is expected below, so a lookup that never
    // opened fails the test.
    bool paging = true, showAll = true, sort = false;
    // The handler takes the user's place once the lookup opens, so it must be registered before
    // the click on the list button. It activates the form itself, reads the grid and then picks a
    // row.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        paging = l.findChild<QWidget*>("arwPanel")->isEnabled();
        showAll = l.findChild<QWidget*>("btnShowAll")->isEnabled();
        sort = l.findChild<QWidget*>("btnSort")->isVisibleTo(&l);
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(1, r).isEmpty()) {
                QStringList cells;
                for (int c = 1; c <= 7; ++c)
                    cells << l.grid()->getText(c, r);
                listed << cells.join(u'|');
            }
        // Column 1 of row 3 is P3, the code the form must show afterwards.
        l.grid()->setActiveCell(1, 3);
        l.pick();
    });
    click(m_form.get(), "btnList");
    // A side set to all has flag 0 and is therefore listed under the group heading, with its text
    // as stored, leading space included. Methods 0, 10 and 9 appear by name.
    QCOMPARE(listed,
             (QStringList{"P1|Item No :|A1|Customer Group :|WHOLESALE|2|Price D/C %",
                          "P2|Item Group :| All Items|Customer Group :| All Customers|9|Last "
                          "Invoice Price",
                          "P3|Item Group :|SHIRTS|Customer No :|C1|4|Given Price(Fixed Group)"}));
    QVERIFY(!paging);
    QVERIFY(!showAll);
    QVERIFY(sort);
    // The pick is shown.
    QCOMPARE(text(m_form.get(), "txtTransnum"), QString("P3"));
    QCOMPARE(combo("cmbItem")->currentText(), QString("Item Price Group"));
    QCOMPARE(text(m_form.get(), "tbox(0)"), QString("SHIRTS"));
    QVERIFY(m_form->recordShown());
}

// A few last digits are enough to find a code. One match is shown at once, several open a list to
// choose from and none gives a message.
void TestPriceCodeForm::numberBoxCompletesTail() {
    m_fx->numbering("no_pricecode", 1, "", 5, 20);
    code("00012", "A1", 1, "C1", 1, 0);
    // This number is longer than the five digits set above, so it is found for 12 only if the
    // digits are compared with the end of the number. Filling 12 up with zeros would give 00012
    // alone.
    code("1000012", "A1", 1, "WHOLESALE", 0, 0);
    code("00013", "SHIRTS", 0, "C1", 1, 0);
    Dialogs::Script script;
    QLineEdit* number = box("txtTransnum");
    number->setText("13");
    // Calling the handler directly stands for leaving the number box.
    m_form->txtUid_LostFocus();
    QCOMPARE(number->text(), QString("00013"));
    QCOMPARE(text(m_form.get(), "tbox(0)"), QString("SHIRTS"));
    // Two numbers end in the digits: the list holds exactly those.
    QStringList listed;
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.windowTitle();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(1, r).isEmpty())
                listed << l.grid()->getText(1, r);
        // The second row is chosen so that the result differs from simply taking the first match.
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    number->setText("12");
    m_form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a Price Code"));
    QCOMPARE(listed, (QStringList{"00012", "1000012"}));
    QCOMPARE(number->text(), QString("1000012"));
    QCOMPARE(text(m_form.get(), "tbox(1)"), QString("WHOLESALE"));
    // None: numbered by the source, so no offer to add.
    script.answer(MsgAnswer::Ok);
    number->setText("99");
    m_form->txtUid_LostFocus();
    QCOMPARE(script.messages(), QStringList{"Price Code Setup No. : 99 not found! "});
    QVERIFY(!m_form->recordShown());
}

// After a pick the focus moves on to the next entry: from the item side to the customer kind, from
// the customer side to the method.
void TestPriceCodeForm::browseLookups_data() {
    QTest::addColumn<bool>("itemSide");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("item") << true << 0 << "Select Item"
                          << "A1"
                          << "cmbCustomer";
    QTest::newRow("item group") << true << 1 << "Select Price Group"
                                << "SHIRTS"
                                << "cmbCustomer";
    QTest::newRow("customer") << false << 0 << "Select Customer"
                              << "C1"
                              << "service";
    QTest::newRow("customer group") << false << 1 << "Select Price Group"
                                    << "WHOLESALE"
                                    << "service";
}

// Each kind has its own lookup, told apart by the title. Group names come from the items and
// customers that carry them, so a group shared by A1 and A2 must still appear once.
void TestPriceCodeForm::browseLookups() {
    QFETCH(bool, itemSide);
    QFETCH(int, kind);
    QFETCH(QString, picked);
    // A second item of the same group: the group is listed once.
    m_fx->db().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, pricecode) VALUES ('A2', '', '', "
        "'Blouse', 'SHIRTS')");
    Dialogs::Script script;
    startAdd();
    combo(itemSide ? "cmbItem" : "cmbCustomer")->setCurrentIndex(kind);
    QString header;
    QStringList listed;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.windowTitle();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            if (!l.grid()->getText(1, r).isEmpty())
                listed << l.grid()->getText(1, r);
        // No cell is set first, so the pick takes the row that is active on opening, which must be
        // the first one listed.
        l.pick();
    });
    const char* const boxName = itemSide ? "tbox(0)" : "tbox(1)";
    // F2 in the box is the browse button.
    box(boxName)->setFocus();
    QTest::keyClick(box(boxName), Qt::Key_F2);
    QTEST(header, "header");
    QCOMPARE(listed.first(), picked);
    QCOMPARE(listed.count(picked), 1);
    QCOMPARE(text(m_form.get(), boxName), picked);
    QFETCH(QString, focusAfter);
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
    // Without a choice the box keeps its text and the focus.
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    click(m_form.get(), itemSide ? "btnbrowseItem" : "btnbrowseCust");
    QCOMPARE(text(m_form.get(), boxName), picked);
    QCOMPARE(QApplication::focusWidget(), box(boxName));
    click(m_form.get(), "btnCancel");
}

// Writes pictures of the form in its show, edit and add states and of the open method list. It
// checks that they are saved but not what they look like. The folder comes from LEDGER_RENDER_DIR,
// or from the fixture if that is not set.
void TestPriceCodeForm::render() {
    code("P1", "A1", 1, "WHOLESALE", 0, 0, {10, 50, 9999999}, {5, 7.5, 10});
    Dialogs::Script script;
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    m_form->showpricecode("P1");
    QVERIFY(m_form->grab().save(dir + "/inv_frmpcode-show.png"));
    click(m_form.get(), "btnEdit");
    QCOMPARE(m_form->mode(), 2);
    QVERIFY(m_form->grab().save(dir + "/inv_frmpcode-edit.png"));
    // The edit is cancelled first, so Add starts from an idle form.
    click(m_form.get(), "btnCancel");
    startAdd();
    combo("cmbItem")->setCurrentIndex(1);
    combo("cmbCustomer")->setCurrentIndex(2);
    combo("service")->setCurrentIndex(7);
    QVERIFY(m_form->grab().save(dir + "/inv_frmpcode-add.png"));
    combo("service")->showPopup();
    // The list of a combo box opens in a window of its own, which grabbing the form would not
    // include. It exists on screen only between showPopup and hidePopup.
    QVERIFY(combo("service")->view()->window()->grab().save(dir + "/inv_frmpcode-methods.png"));
    combo("service")->hidePopup();
    click(m_form.get(), "btnCancel");
}

// The test class is declared in a source file, so the moc output for its Q_OBJECT has to be
// included after it.
QTEST_MAIN(TestPriceCodeForm)
#include "tst_pricecodeform.moc"
