/*
 * Puts invoices straight into the test database, opens the item form, works its widgets and reads
 * the grids and labels that result. Qt Test runs init and cleanup around each test function and
 * each of its data rows, so a row starts with a new fixture and a fixed clock. The expected rows,
 * years and blank months all follow from that clock, which stands at 15 March 2026. Invoices have
 * to be stored before the step that makes the form read them: a click on View History, a pick in
 * the customer lookup, or a change of tab or item.
 */
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "base/Clock.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/in/ItemHistoryTabs.h"
#include "tests/desktop/ItemFormFixture.h"
#include "ui/DateMaskEdit.h"
#include "ui/grid/SpreadGrid.h"

// The item form's history tabs: sales and purchase lines with their totals and date checks,
// and the three-year view by amount or quantity. On the engine of the test database.
class TestItemHistory : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void salesLines_data();
    void salesLines();
    void purchaseLines();
    void datesChecked_data();
    void datesChecked();
    void noItemShown();
    void optionCaptions();
    void customerPicker_data();
    void customerPicker();
    void threeYears_data();
    void threeYears();
    void threeYearsWithoutSales();
    void render();

private:
    // Stores one invoice header and one detail line per pair of quantity and unit price, with the
    // extended amount worked out here: {2, 10} gives 20. The date goes into both header and lines.
    // Neither item nor customer is created, so a line may name an item that is added later, as
    // salesLines does with B200.
    void sale(const QString& invno, const QString& type, const QDate& date,
              QList<std::pair<double, double>> lines, const QString& item = "A100",
              const QString& cust = "C1") {
        m_fx->db().execute("INSERT INTO soinv (invno, custno, type, invdate) VALUES (?, ?, ?, ?)",
                           {invno, cust, type, date});
        for (const auto& [qty, unit] : lines)
            m_fx->db().execute(
                "INSERT INTO soinvdetail (autonum, invno, itemno, qshp, unit, "
                "extended, invdate) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {QString::number(++m_line), invno, item, qty, unit, qty * unit, date});
    }
    // The counterpart of sale for purchases: one line per document, with vendor V1 and item A100
    // fixed in the statements. A return is a document of type D/M, and the caller passes its
    // quantity as a negative number.
    void purchase(const QString& invno, const QString& type, const QDate& date, double qty,
                  double unit) {
        m_fx->db().execute(
            "INSERT INTO poinv (invno, custno, type, invdate) VALUES (?, 'V1', ?, ?)",
            {invno, type, date});
        m_fx->db().execute(
            "INSERT INTO poinvdetail (autonum, invno, itemno, qshp, unit, extended, "
            "invdate) VALUES (?, ?, 'A100', ?, ?, ?, ?)",
            {QString::number(++m_line), invno, qty, unit, qty * unit, date});
    }
    // Opens the form and loads item A100 as if it had been looked up. Tests declare their
    // Dialogs::Script before this form, so the form is destroyed first, while the script is still
    // there, and both are gone before cleanup drops the fixture.
    std::unique_ptr<inv_frmitem> shownForm() {
        auto form = openForm<inv_frmitem>();
        form->showscreen("A100");
        return form;
    }
    // Reads a label by its object name. In the names ending in an index, 0 is the quantity, 1 the
    // amount and 2 the number of documents; the caption labels use the same order.
    QString total(QWidget* form, const char* name) { return child<QLabel>(form, name)->text(); }
    std::unique_ptr<ItemFormFixture> m_fx;
    // Numbers the detail lines of both sales and purchases. It is not reset between tests, which
    // does no harm because the numbers need only differ within one database.
    int m_line = 0;
};

// The clock is set first, so that whatever asks for the date while the fixture or a form is being
// built already gets 15 March 2026.
void TestItemHistory::init() {
    Clock::setForTesting(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    m_fx = std::make_unique<ItemFormFixture>();
    m_fx->addItem("A100", "Anchor");
    // The doubled quote is SQL's way to write one apostrophe. The stored name is Ann's Shop, and
    // salesLines expects it unchanged in the grid.
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Ann''s Shop')");
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C2', 'Bolt Bros')");
    m_fx->db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vera Supply')");
}

void TestItemHistory::cleanup() {
    m_fx.reset();
    Clock::setForTesting(std::nullopt);
}

// The expected totals come from the invoices that salesLines stores. An empty customer means no
// filter.
void TestItemHistory::salesLines_data() {
    QTest::addColumn<bool>("returns");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("documents");
    // I1 gives 2 and 1 at 10, I2 gives 1 at 15: three rows, quantity 4, amount 20 + 10 + 15 = 45.
    // The documents are counted by invoice, so I1 with its two lines counts once.
    QTest::newRow("sales") << false << "" << 3 << "4.00"
                           << "45.00"
                           << "2";
    // C1 leaves just the two lines of I1: quantity 3, amount 30, one invoice.
    QTest::newRow("one customer") << false << "C1" << 2 << "3.00"
                                  << "30.00"
                                  << "1";
    // The credit memo M1 keeps the sign of its line, -1 at 10, so both totals are negative while
    // the document count is 1.
    QTest::newRow("returns") << true << "" << 1 << "-1.00"
                             << "-10.00"
                             << "1";
}

void TestItemHistory::salesLines() {
    QFETCH(bool, returns);
    QFETCH(QString, customer);
    QFETCH(int, rows);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, documents);
    // Two lines of one invoice, another customer's invoice, a credit memo, a line of no
    // quantity, another item, and a sale before the period.
    sale("I1", "INV", QDate(2026, 3, 5), {{2, 10}, {1, 10}});
    // The second pair has quantity 0 and must not appear; with it the unfiltered list would have
    // four rows instead of three.
    sale("I2", "INV", QDate(2026, 3, 9), {{1, 15}, {0, 15}}, "A100", "C2");
    sale("I3", "INV", QDate(2026, 3, 9), {{7, 1}}, "B200");
    // No dates are entered in this test, so the form's own period applies. It has to take in 5
    // March and leave out 27 February, or the expected rows change.
    sale("I0", "INV", QDate(2026, 2, 27), {{9, 1}});
    sale("M1", "C/M", QDate(2026, 3, 10), {{-1, 10}});
    Dialogs::Script script;
    auto form = shownForm();
    // The sales tab is made current because the last check expects a reload from showing another
    // item, with no further click on View History.
    form->tabs()->setCurrentIndex(2);
    if (returns)
        child<QRadioButton>(form.get(), "Option1(1)")->click();
    setText(form.get(), "tboxCustNo", customer);
    click(form.get(), "btnViewHistorySo");
    // grid(false) is the sales grid and grid(true) the purchase grid. The pointer is used again
    // after the item changes, so the form has to refill this grid and not replace it.
    const grid::SpreadGrid* g = form->history()->grid(false);
    QCOMPARE(g->maxRows(), rows);
    QCOMPARE(total(form.get(), "lblTotalSo(0)"), quantity);
    QCOMPARE(total(form.get(), "lblTotalSo(1)"), amount);
    QCOMPARE(total(form.get(), "lblTotalSo(2)"), documents);
    // Cells are addressed by column, then row, both from 1. Cell (6, 3) is thus the customer name
    // on the third line, which is invoice I2 of Bolt Bros.
    if (!returns && customer.isEmpty()) {
        QCOMPARE(g->getText(1, 1), QString("I1"));
        QCOMPARE(g->getText(2, 1), QString("03/05/2026"));
        QCOMPARE(g->getText(3, 1), QString("2"));
        QCOMPARE(g->getText(4, 1), QString("10.00"));
        QCOMPARE(g->getText(5, 1), QString("20.00"));
        QCOMPARE(g->getText(6, 1), QString("Ann's Shop"));
        QCOMPARE(g->getText(6, 3), QString("Bolt Bros"));
    }
    // Another item shown on the tab reloads its lines.
    m_fx->addItem("B200", "Bolt");
    form->showscreen("B200");
    // B200 has the one sale I3 and no credit memo. I3 belongs to C1, so the row that filters by C1
    // also expects one line.
    QCOMPARE(g->maxRows(), returns ? 0 : 1);
}

// Checks that purchases and returns are listed apart. D1 is stored from the start but must stay
// out of the first list, whose totals are then 5 and 5 * 2 = 10.
void TestItemHistory::purchaseLines() {
    purchase("P1", "INV", QDate(2026, 3, 2), 5, 2);
    purchase("D1", "D/M", QDate(2026, 3, 3), -1, 2);
    Dialogs::Script script;
    auto form = shownForm();
    click(form.get(), "btnViewHistoryPo");
    const grid::SpreadGrid* g = form->history()->grid(true);
    QCOMPARE(g->maxRows(), 1);
    QCOMPARE(g->getText(1, 1), QString("P1"));
    QCOMPARE(g->getText(6, 1), QString("Vera Supply"));
    QCOMPARE(total(form.get(), "lblTotalPo(0)"), QString("5.00"));
    QCOMPARE(total(form.get(), "lblTotalPo(1)"), QString("10.00"));
    child<QRadioButton>(form.get(), "Option2(1)")->click();
    // Choosing the other option does not reload the lines, so a second click is needed before D1
    // can be expected.
    click(form.get(), "btnViewHistoryPo");
    QCOMPARE(g->maxRows(), 1);
    QCOMPARE(g->getText(1, 1), QString("D1"));
}

// An empty message marks dates that are accepted. For refused dates, focus names the field the
// form must return to.
void TestItemHistory::datesChecked_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A reversed period is no error: it is accepted without a message and finds nothing.
    QTest::newRow("from after to") << "03/20/2026"
                                   << "03/01/2026"
                                   << ""
                                   << "";
    // The year 26 has to be read as 2026, otherwise the sale of 5 March would not be found.
    QTest::newRow("two-digit year") << "03/01/26"
                                    << "03/31/26"
                                    << ""
                                    << "";
    QTest::newRow("invalid from") << "13/45/2026"
                                  << "03/31/2026"
                                  << "Date format or date invalid! Date format should be "
                                     "MM/DD/YY or MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"
                                  << "meperiod(0)";
    // The text has the right shape, but February has no 30th day. The first field is valid here,
    // so the focus must go to the second.
    QTest::newRow("invalid to") << "03/01/2026"
                                << "02/30/2026"
                                << "Date format or date invalid! Date format should be "
                                   "MM/DD/YY or MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"
                                << "meperiod(1)";
}

void TestItemHistory::datesChecked() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    sale("I1", "INV", QDate(2026, 3, 5), {{2, 10}});
    Dialogs::Script script;
    auto form = shownForm();
    form->tabs()->setCurrentIndex(2);
    child<DateMaskEdit>(form.get(), "meperiod(0)")->setText(from);
    child<DateMaskEdit>(form.get(), "meperiod(1)")->setText(to);
    // The answer is queued before the click, because the message box opens while the click is
    // still being handled.
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    click(form.get(), "btnViewHistorySo");
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!focus.isEmpty()) {
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // Refused dates end the test here; the list and totals are checked just for accepted ones.
        return;
    }
    // Works out which accepted period contains 5 March: 03/01/26 does, 03/20/2026 does not.
    const bool found = from.endsWith("26") && QString(from).left(5) == "03/01";
    QCOMPARE(form->history()->grid(false)->maxRows(), found ? 1 : 0);
    // With nothing found, quantity and amount read .00 without a leading zero, while the document
    // count reads 0.
    if (!found) {
        QCOMPARE(total(form.get(), "lblTotalSo(0)"), QString(".00"));
        QCOMPARE(total(form.get(), "lblTotalSo(1)"), QString(".00"));
        QCOMPARE(total(form.get(), "lblTotalSo(2)"), QString("0"));
    }
}

void TestItemHistory::noItemShown() {
    Dialogs::Script script;
    // Opened without showscreen, unlike in shownForm, so the form has no current item when the
    // button is clicked. The message is compared letter for letter.
    auto form = openForm<inv_frmitem>();
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnViewHistorySo");
    QCOMPARE(script.messages(), QStringList{"Selcet a Item first!"});
}

void TestItemHistory::optionCaptions() {
    sale("I1", "INV", QDate(2026, 3, 5), {{2, 10}});
    Dialogs::Script script;
    auto form = shownForm();
    click(form.get(), "btnViewHistorySo");
    // The choice changes the captions at once, the lines only at the next View History.
    child<QRadioButton>(form.get(), "Option1(1)")->click();
    QCOMPARE(total(form.get(), "lblTotalCaptionSo(2)"), QString("# of Returns :"));
    QCOMPARE(total(form.get(), "lblTotalCaptionSo(1)"), QString("Total Return $:"));
    QCOMPARE(total(form.get(), "lblTotalCaptionSo(0)"), QString("Total Qty :"));
    // I1 is a sale, so a reload under the returns option would have emptied the grid. The one row
    // shows that the click changed the captions alone.
    QCOMPARE(form->history()->grid(false)->maxRows(), 1);
    child<QRadioButton>(form.get(), "Option2(1)")->click();
    QCOMPARE(total(form.get(), "lblTotalCaptionPo(0)"), QString("Total Return Qty:"));
    child<QRadioButton>(form.get(), "Option2(0)")->click();
    QCOMPARE(total(form.get(), "lblTotalCaptionPo(0)"), QString("Total Received Qty:"));
    QCOMPARE(total(form.get(), "lblTotalCaptionPo(2)"), QString("# of Purchase :"));
}

void TestItemHistory::customerPicker_data() {
    QTest::addColumn<bool>("pick");
    QTest::newRow("picked") << true;
    QTest::newRow("cancelled") << false;
}

void TestItemHistory::customerPicker() {
    QFETCH(bool, pick);
    sale("I1", "INV", QDate(2026, 3, 5), {{2, 10}});
    sale("I2", "INV", QDate(2026, 3, 6), {{1, 10}}, "A100", "C2");
    Dialogs::Script script;
    auto form = shownForm();
    QString header, kind;
    bool addShown = true;
    // The handler runs while the click on the browse button is still being handled. It copies what
    // it sees into the locals above, which are checked after the dialog has closed.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        header = l.definition().argHeaderPanelText;
        kind = l.formToAdd();
        // isHidden tells whether the button itself was hidden. isVisible would also be false
        // whenever the dialog is not on screen.
        addShown = !l.findChild<QWidget*>("btnAdd")->isHidden();
        l.Form_Activate();
        if (pick) {
            l.grid()->setActiveCell(1, 2);  // by name: Ann's Shop, then Bolt Bros
            l.pick();
        }
    });
    click(form.get(), "btnbrowseCust");
    QCOMPARE(header, QString("Select Customer"));
    QCOMPARE(kind, QString("Customer"));
    QVERIFY(!addShown);
    QCOMPARE(text(form.get(), "tboxCustNo"), pick ? QString("C2") : QString());
    const grid::SpreadGrid* g = form->history()->grid(false);
    // A pick loads the list without View History, filtered to C2, hence the single row I2.
    // Cancelling leaves both the box and the grid empty.
    QCOMPARE(g->maxRows(), pick ? 1 : 0);
    if (pick)
        QCOMPARE(g->getText(1, 1), QString("I2"));
}

void TestItemHistory::threeYears_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("january");
    QTest::addColumn<QString>("total");
    // 2 at 400 and 1 at 430 make 800 + 430 = 1,230; by quantity the same lines make 3. The leading
    // blank belongs to the expected text.
    QTest::newRow("by amount") << 0 << " 1,230.00"
                               << " 1,230.00";
    QTest::newRow("by quantity") << 1 << " 3.00"
                                 << " 3.00";
}

// The labels run through three years of twelve months, so the index is 12 * year + month, both
// from 0. January 2026 is 24 and May 2025 is 12 + 4 = 16.
void TestItemHistory::threeYears() {
    QFETCH(int, option);
    QFETCH(QString, january);
    QFETCH(QString, total);
    // Sales only in January of this year (March); purchases in May of last year.
    sale("I1", "INV", QDate(2026, 1, 5), {{2, 400}});
    // The credit memo is stored with positive figures here, so it adds to January.
    sale("M1", "C/M", QDate(2026, 1, 20), {{1, 430}});
    // One day before the first year shown. Were it counted, a cell or a total of 2024 would no
    // longer be zero.
    sale("I9", "INV", QDate(2023, 12, 31), {{50, 1}});
    purchase("P1", "INV", QDate(2025, 5, 2), 4, 100);
    Dialogs::Script script;
    auto form = shownForm();
    auto* choice = child<QComboBox>(form.get(), "cboOption");
    QCOMPARE(choice->currentText(), QString("By Amount"));
    form->tabs()->setCurrentIndex(4);
    if (option == 1) {
        choice->setCurrentIndex(1);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand.
        emit choice->activated(1);
    }
    // Builds a label name such as lblSaleHistory(24). The local variable total hides the method of
    // that name in this function, so labels are read through this lambda.
    auto cell = [&](const char* kind, int i) {
        return child<QLabel>(form.get(), QStringLiteral("%1(%2)").arg(kind).arg(i).toLatin1());
    };
    QCOMPARE(cell("lblSalesYear", 0)->text(), QString("2024"));
    QCOMPARE(cell("lblSalesYear", 2)->text(), QString("2026"));
    QCOMPARE(cell("lblSaleHistory", 24)->text(), january);
    QVERIFY(cell("lblSaleHistory", 24)->font().bold());
    // February and March have begun and had no sales: they show a zero with a trailing blank. The
    // months from April on are still to come and show a single blank.
    QCOMPARE(cell("lblSaleHistory", 25)->text(), QString(".00 "));
    QCOMPARE(cell("lblSaleHistory", 26)->text(), QString(".00 "));
    QVERIFY(!cell("lblSaleHistory", 26)->font().bold());
    for (int i = 27; i < 36; ++i)
        QCOMPARE(cell("lblSaleHistory", i)->text(), QString(" "));
    for (int i = 0; i < 24; ++i)
        QCOMPARE(cell("lblSaleHistory", i)->text(), QString(".00 "));
    // The yearly totals put the blank in front even when zero, unlike the monthly cells.
    QCOMPARE(cell("lblTotalSales", 0)->text(), QString(" .00"));
    QCOMPARE(cell("lblTotalSales", 1)->text(), QString(" .00"));
    QCOMPARE(cell("lblTotalSales", 2)->text(), total);
    QCOMPARE(cell("lblPurchaseHistory", 16)->text(), option == 0 ? QString(" 400.00") : " 4.00");
    QCOMPARE(cell("lblTotalPurchase", 1)->text(), option == 0 ? QString(" 400.00") : " 4.00");
    // Clearing the form empties the view.
    form->clearscreen();
    // A cleared cell holds an empty text, not the single blank of a month to come.
    QCOMPARE(cell("lblSaleHistory", 24)->text(), QString());
}

// An item with no sales at all shows blanks in all 36 cells, where threeYears expects zeros for
// empty months. The total still reads as zero.
void TestItemHistory::threeYearsWithoutSales() {
    Dialogs::Script script;
    auto form = shownForm();
    form->tabs()->setCurrentIndex(4);
    for (int i = 0; i < 36; ++i)
        QCOMPARE(child<QLabel>(form.get(), QStringLiteral("lblSaleHistory(%1)").arg(i).toLatin1())
                     ->text(),
                 QString(" "));
    QCOMPARE(child<QLabel>(form.get(), "lblTotalSales(1)")->text(), QString(" .00"));
}

void TestItemHistory::render() {
    // The large amounts show whether figures with thousands separators fit their columns and
    // labels; 120 at 1001.25 makes 120,150 in July 2025.
    sale("I1", "INV", QDate(2026, 3, 5), {{2, 10}, {1, 12345.5}});
    sale("I0", "INV", QDate(2025, 7, 5), {{120, 1001.25}});
    purchase("P1", "INV", QDate(2026, 3, 2), 5, 2);
    Dialogs::Script script;
    auto form = shownForm();
    click(form.get(), "btnViewHistorySo");
    for (int tab : {2, 4}) {
        form->tabs()->setCurrentIndex(tab);
        const QImage shot = form->grab().toImage();
        const QString name = tab == 2 ? "item_sales_filled" : "item_years_filled";
        // Saving into the fixture's folder must succeed. The copy for viewing is made when the
        // variable is set, and its result is not checked. The pictures are not compared with
        // anything.
        QVERIFY(shot.save(m_fx->fx.folder() + "/" + name + ".png"));
        if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
            shot.save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/" + name + ".png");
    }
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it; without that the program does not link.
QTEST_MAIN(TestItemHistory)
#include "tst_itemhistory.moc"
