/*
 * Tests the application grid by itself, in a bare window that supplies what the form otherwise
 * would: the amount box and the current mode. A test first sets the memo's figures, then fills the
 * rows from open invoices, from stored lines or one by one, and ticks or types amounts. It then
 * checks the cells and the applied and unapplied labels, or collects the lines with
 * fillApplyLines. One test passes those lines on to the posting and reads the balances it leaves.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/Recordset.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/PaymentGrid.h"
#include "desktop/ar/MemoApplyGrid.h"
#include "tests/desktop/AccountRecords.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/grid/SpreadGrid.h"

// The memo application grid: the tick, typed amounts and the cells' leave rule; Auto Apply;
// the rows of stored lines, of open invoices and of Add Invoice; the lines it hands to the
// posting and what the posting makes of them.
class TestMemoApplyGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tick_data();
    void tick();
    void typedAmount_data();
    void typedAmount();
    void autoApply();
    void storedLines();
    void linesSent_data();
    void linesSent();
    void addInvoice_data();
    void addInvoice();
    void registerNumberListed();
    void overOpenRefusedByPosting();
    void focusLook();

private:
    // Stands in for the form around the grid. The members are destroyed in reverse order, so the
    // grid goes before the window it sits in; keep it declared last. The amount box belongs to the
    // window.
    struct Host {
        QWidget window;
        QLineEdit* amount = new QLineEdit(&window);
        // 1 is add and 2 is edit. The grid gets a callback and not the value, so a test may change
        // the mode after building the host.
        int mode = 1;
        std::unique_ptr<MemoApplyGrid> grid;
        explicit Host(bool receivables) {
            grid = std::make_unique<MemoApplyGrid>(
                &window, &window, memoApplySide(receivables), [this] { return mode; }, amount);
        }
        QString applied() const { return grid->core()->appliedLabel()->text(); }
        QString unapplied() const { return grid->core()->unappliedLabel()->text(); }
        // A memo of credit with applied already applied.
        void memo(double credit, double applied) {
            amount->setText(QString::number(credit, 'f', 2));
            // Memo amounts are negative, as in the tables: memo(100, 30) passes a total of -100
            // and a balance of 30 - 100 = -70, while the box shows 100.00.
            grid->setMemo(Money::fromDouble(-credit), Money::fromDouble(applied - credit));
        }
    };
    // Writes a fully open invoice, with the total equal to the balance. The day sets the invoice
    // date, which the tests raise from row to row so that the list has a clear order.
    void invoice(const QString& invno, double balance, const QString& custno = "C1",
                 const QString& type = "INV", int day = 1) {
        accountrecords::soinv(m_fx->db(), invno, type, QDate(2026, 1, day), balance, balance,
                              {{"custno", custno}});
    }
    // Replays what the grid signals when a user types: the edit opens, the text changes, the edit
    // ends as changed, the cell is left for the next column. The text must be set before the edit
    // ends, since the amount is read from the cell.
    static void typeApplied(MemoApplyGrid& g, int row, const QString& text) {
        grid::SpreadGrid* s = g.grid();
        emit s->editMode(MemoApplyGrid::Applied, row, 1, false);
        s->setText(MemoApplyGrid::Applied, row, text);
        emit s->editMode(MemoApplyGrid::Applied, row, 0, true);
        bool cancel = false;
        emit s->leaveCell(MemoApplyGrid::Applied, row, MemoApplyGrid::DateApplied, row, &cancel);
    }
    // Replaced for every test, so no invoice or applied line is carried from one to the next.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestMemoApplyGrid::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestMemoApplyGrid::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // Two customers, because addInvoice needs an invoice that belongs to somebody else.
    for (const char* c : {"C1", "C2"})
        m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES (?, ?)",
                           {QString(c), "Name " + QString(c)});
    m_fx->db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Name V1')");
}

void TestMemoApplyGrid::cleanup() {
    m_fx.reset();
}

void TestMemoApplyGrid::tick_data() {
    QTest::addColumn<double>("unapplied");
    QTest::addColumn<double>("due");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("left");
    // A tick writes the smaller of the unapplied amount and the amount due: 70 against 250 gives
    // 70 and leaves nothing, while 40 due out of 100 gives 40 and leaves 60. Amounts below one are
    // written without a leading zero.
    QTest::newRow("part of the invoice") << 70.0 << 250.0 << "70.00"
                                         << ".00";
    QTest::newRow("the whole invoice") << 100.0 << 40.0 << "40.00"
                                       << "60.00";
    // The tick is still accepted with nothing left to apply, but it writes a zero amount.
    QTest::newRow("nothing unapplied") << 0.0 << 250.0 << ".00"
                                       << ".00";
}

// A tick set by code runs the rule a click runs.
void TestMemoApplyGrid::tick() {
    QFETCH(double, unapplied);
    QFETCH(double, due);
    QFETCH(QString, written);
    QFETCH(QString, left);
    invoice("I1", due);
    Host h(true);
    // The memo is always 100.00; the part already applied is chosen so that the wanted amount
    // remains, for example 100 - 70 = 30.
    h.memo(100, 100 - unapplied);
    QVERIFY(h.grid->listOpenInvoices("C1"));
    h.grid->core()->setTicked(1, true);
    QCOMPARE(h.grid->cell(MemoApplyGrid::Applied, 1), written);
    QCOMPARE(h.unapplied(), left);
    // Unticking empties the cell, rather than writing zero, and returns the full amount to the
    // memo.
    h.grid->core()->setTicked(1, false);
    QCOMPARE(h.grid->cell(MemoApplyGrid::Applied, 1), QString());
    QCOMPARE(h.unapplied(), payamounts::text(Money::fromDouble(unapplied)));
    // A row ticked with nothing to apply is not sent in add mode.
    h.grid->core()->setTicked(1, true);
    Recordset lines = Recordset::inMemory(MemoApplyGrid::lineLayout());
    // Having no line to send is not a failure: the call still returns true and the recordset stays
    // empty.
    QVERIFY(h.grid->fillApplyLines(lines, "C1"));
    QCOMPARE(lines.recordCount(), unapplied > 0 ? 1 : 0);
}

void TestMemoApplyGrid::typedAmount_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("left");
    // The unapplied amount is 70 less what is typed. A typed zero counts as giving the row up, so
    // it clears both the tick and the cell.
    QTest::newRow("0 unticks") << "0" << false << ""
                               << "70.00";
    QTest::newRow("12 ticks") << "12" << true << "12.00"
                              << "58.00";
    // Typed amounts are the posting's to limit.
    QTest::newRow("over the amount due") << "300" << true << "300.00"
                                         << "-230.00";
}

void TestMemoApplyGrid::typedAmount() {
    QFETCH(QString, typed);
    QFETCH(bool, ticked);
    QFETCH(QString, shown);
    QFETCH(QString, left);
    invoice("I1", 250);
    Host h(true);
    h.memo(70, 0);
    QVERIFY(h.grid->listOpenInvoices("C1"));
    // No tick is set by the test. The typed amount alone must set or clear it.
    typeApplied(*h.grid, 1, typed);
    QCOMPARE(h.grid->core()->ticked(1), ticked);
    QCOMPARE(h.grid->cell(MemoApplyGrid::Applied, 1), shown);
    QCOMPARE(h.unapplied(), left);
    // The date applied stays a date.
    h.grid->grid()->setText(MemoApplyGrid::DateApplied, 1, "1/2/26");
    bool cancel = false;
    // Leaving the date cell rewrites its text with two-digit months and days and a four-digit
    // year.
    emit h.grid->grid()->leaveCell(MemoApplyGrid::DateApplied, 1, 7, 1, &cancel);
    QCOMPARE(h.grid->cell(MemoApplyGrid::DateApplied, 1), QString("01/02/2026"));
}

void TestMemoApplyGrid::autoApply() {
    // The dates rise with the numbers, so the rows come in the order I1, I2, I3 that the amounts
    // below rely on.
    invoice("I1", 40, "C1", "INV", 1);
    invoice("I2", 50, "C1", "INV", 2);
    invoice("I3", 60, "C1", "INV", 3);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Host h(true);
    h.memo(70, 0);
    QVERIFY(h.grid->listOpenInvoices("C1"));
    // Works down the list until the memo is used up: 40 of 70 goes to I1, the remaining 30 covers
    // part of the 50 on I2, and I3 gets neither an amount nor a tick.
    h.grid->core()->btnAutoApply_Click();
    QCOMPARE(h.grid->cell(MemoApplyGrid::Applied, 1), QString("40.00"));
    QCOMPARE(h.grid->cell(MemoApplyGrid::Applied, 2), QString("30.00"));
    QCOMPARE(h.grid->cell(MemoApplyGrid::Applied, 3), QString());
    QVERIFY(!h.grid->core()->ticked(3));
    QCOMPARE(h.applied(), QString("70.00"));
    QCOMPARE(script.messages(), QStringList());
    // A second run is refused while rows are ticked, so amounts already given out are not spread
    // twice.
    h.grid->core()->btnAutoApply_Click();
    QCOMPARE(script.messages(), QStringList{"Unmark any applied payment first!"});
}

void TestMemoApplyGrid::storedLines() {
    invoice("I1", 250);
    invoice("CM1", -100, "C1", "C/M");
    // The helper writes total and balance alike, so the effect of the 30.00 line is put on both
    // balances afterwards.
    m_fx->db().execute("UPDATE soinv SET balance = 220 WHERE invno = 'I1'");
    m_fx->db().execute("UPDATE soinv SET balance = -70 WHERE invno = 'CM1'");
    accountrecords::insert(m_fx->db(), "arpay",
                           {{"transnumseq", "CM100001"},
                            {"transnum", "CM1"},
                            {"invno", "I1"},
                            {"custno", "C1"},
                            {"amount", 30.0},
                            {"type", "C/A"},
                            {"paydate", QDate(2026, 2, 3)}});
    Host h(true);
    h.memo(100, 30);
    // The labels come from the memo's figures alone, before any row is loaded. They must read the
    // same after showLines, or the stored 30.00 would be counted twice.
    QCOMPARE(h.applied(), QString("30.00"));
    QCOMPARE(h.unapplied(), QString("70.00"));
    QVERIFY(h.grid->showLines("CM1"));
    QStringList row;
    for (int c = 1; c <= 10; ++c)
        row << h.grid->cell(c, 1);
    // No cell shows the stored balance of 220, because the line's own 30.00 is added back: 250.00
    // can be applied to this row. The 30.00 appears twice, once as the amount that can be changed
    // and once as the one stored, followed by the line's key.
    QCOMPARE(row, (QStringList{"I1", "250.00", "250.00", "1", "30.00", "02/03/2026", "01/01/2026",
                               "30.00", "CM100001", "Y"}));
    // Loading moved nothing.
    QCOMPARE(h.applied(), QString("30.00"));
}

void TestMemoApplyGrid::linesSent_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("sent");  // invoice:amount:orgtransnum
    // In add mode only the ticked rows go out. The stored line that was given up is left out, and
    // the last field is empty for new rows.
    QTest::newRow("add") << 1 << QStringList{"I2:20:", "I3:5:"};
    // Edit mode also sends the stored line that was given up, with amount 0 and its old key, since
    // the posting has to learn that it is to be removed.
    QTest::newRow("edit") << 2 << QStringList{"I1:0:CM100001", "I2:20:", "I3:5:"};
}

void TestMemoApplyGrid::linesSent() {
    QFETCH(int, mode);
    QFETCH(QStringList, sent);
    invoice("I1", 250, "C1", "INV", 1);
    invoice("I2", 50, "C1", "INV", 2);
    invoice("I3", 60, "C1", "INV", 3);
    invoice("I4", 60, "C1", "INV", 4);
    accountrecords::insert(m_fx->db(), "arpay",
                           {{"transnumseq", "CM100001"},
                            {"transnum", "CM1"},
                            {"invno", "I1"},
                            {"custno", "C1"},
                            {"amount", 30.0},
                            {"type", "C/A"}});
    Host h(true);
    // Set before the lines are filled, which is when the mode decides what is sent.
    h.mode = mode;
    h.memo(100, 30);
    QVERIFY(h.grid->showLines("CM1"));
    // Row 1 is the stored line, so these become rows 2 to 4. The last one stays unticked and must
    // be sent in neither mode.
    h.grid->addInvoiceRow("I2", "C1");
    h.grid->addInvoiceRow("I3", "C1");
    h.grid->addInvoiceRow("I4", "C1");
    h.grid->core()->setTicked(1, false);  // the stored line given up
    typeApplied(*h.grid, 2, "20");
    typeApplied(*h.grid, 3, "5");  // I4 stays unticked
    Recordset lines = Recordset::inMemory(MemoApplyGrid::lineLayout());
    QVERIFY(h.grid->fillApplyLines(lines, "C1"));
    QStringList got;
    int seq = 0;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        got << lines.text(u"invno") + ":" + QString::number(lines.toDouble(u"amount")) + ":" +
                   lines.text(u"orgtransnum");
        // The lines are numbered 1, 2, 3 as they are sent, without gaps for the rows left out.
        QCOMPARE(lines.text(u"transnumseq"), QString::number(++seq));
        QCOMPARE(lines.text(u"type"), QString("C/A"));
        QCOMPARE(lines.text(u"custno"), QString("C1"));
    }
    QCOMPARE(got, sent);
}

void TestMemoApplyGrid::addInvoice_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("another customer's")
        << "O1"
        << "Invoice No. : O1 is not the selected customer's invoice!";
    QTest::newRow("listed") << "I1"
                            << "Invoice No : I1 is already in the list! Line # : 1";
    // A memo's negative balance is treated like a settled invoice's zero: neither is open.
    QTest::newRow("a memo") << "CM9"
                            << "Invoice No. : CM9 has no open balance!";
    QTest::newRow("settled") << "S1"
                             << "Invoice No. : S1 has no open balance!";
    QTest::newRow("unknown") << "NONE"
                             << "Invoice No. : NONE not found !";
    // An empty message marks the case in which the invoice is accepted.
    QTest::newRow("open") << "I2"
                          << "";
}

void TestMemoApplyGrid::addInvoice() {
    QFETCH(QString, number);
    QFETCH(QString, message);
    invoice("I1", 40);
    invoice("O1", 40, "C2");
    invoice("CM9", -40, "C1", "C/M");
    invoice("S1", 0);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Host h(true);
    h.memo(70, 0);
    // Lists I1 alone. O1 belongs to another customer, and CM9 and S1 have nothing open.
    QVERIFY(h.grid->listOpenInvoices("C1"));
    // Inserted after the list was made, so that I2 is open but not yet in the grid and can be
    // added.
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, custno, total, balance, invdate) VALUES "
        "('I2', 'INV', 'C1', 15, 15, '2026-03-01')");
    // The number is entered in lower case, so every case also checks that it is matched in
    // capitals.
    script.answerInput(number.toLower());
    h.grid->addInvoice("C1");
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // An accepted invoice makes two rows; a refused one leaves the list at its single row.
    QCOMPARE(h.grid->rows(), message.isEmpty() ? 2 : 1);
    // Without a customer nothing is asked.
    script.clearLog();
    // No input is scripted for this call. The missing customer is reported before a number would
    // be asked for.
    h.grid->addInvoice("");
    QCOMPARE(script.messages(), QStringList{"Select a customer first!"});
}

void TestMemoApplyGrid::registerNumberListed() {
    // A payables invoice has two numbers: the vendor's own in custpo and the register number in
    // invno. The grid shows the first as the invoice and keeps the second in a column of its own.
    accountrecords::insert(m_fx->db(), "poinv",
                           {{"invno", "R100"},
                            {"custpo", "VEND-7"},
                            {"custno", "V1"},
                            {"type", "INV"},
                            {"total", 80.0},
                            {"balance", 80.0},
                            {"invdate", QDate(2026, 1, 4)}});
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    Host h(false);
    h.memo(50, 0);
    QVERIFY(h.grid->listOpenInvoices("V1"));
    QCOMPARE(h.grid->cell(MemoApplyGrid::Invoice, 1), QString("VEND-7"));
    QCOMPARE(h.grid->cell(MemoApplyGrid::Register, 1), QString("R100"));
    // Entering the register number must find the row already listed, although the invoice column
    // shows the vendor's number.
    script.answerInput("R100");
    h.grid->addInvoice("V1");
    QCOMPARE(script.messages(),
             QStringList{"Invoice No : R100 is already in the list! Line # : 1"});
    h.grid->core()->setTicked(1, true);
    Recordset lines = Recordset::inMemory(MemoApplyGrid::lineLayout());
    QVERIFY(h.grid->fillApplyLines(lines, "V1"));
    // The line carries the register number, which is the key in poinv, and not the number shown.
    // The amount is the memo's whole 50.00, as 80.00 is due.
    QCOMPARE(lines.text(u"invno"), QString("R100"));
    QCOMPARE(lines.text(u"type"), QString("D/A"));
    QCOMPARE(lines.toDouble(u"amount"), 50.0);
}

// The grid limits nothing typed; the posting refuses more than an invoice has open and saves
// nothing.
void TestMemoApplyGrid::overOpenRefusedByPosting() {
    invoice("I1", 250);
    invoice("I2", 40, "C1", "INV", 2);
    // The memo must exist in the table as well, because the posting works on stored records and
    // not on the figures given to the host.
    invoice("CM1", -300, "C1", "C/M");
    Host h(true);
    h.memo(300, 0);
    QVERIFY(h.grid->listOpenInvoices("C1"));
    // 260 is within the memo's 300 but over the 250 open on I1, so only the invoice's limit is
    // broken.
    typeApplied(*h.grid, 1, "260");
    Recordset lines = Recordset::inMemory(MemoApplyGrid::lineLayout());
    QVERIFY(h.grid->fillApplyLines(lines, "C1"));
    // The posting answers with an error text, or with an empty string when it has saved.
    const QString refused = desk::gServer->Update_SalesCreditMemoApply("CM1", 1, lines, "", 0);
    QVERIFY2(refused.startsWith("Invoice No : I1 : the amount applied is more than its open "
                                "balance of"),
             qPrintable(refused));
    QCOMPARE(m_fx->db().query("SELECT COUNT(*) AS n FROM arpay").toInt(u"n"), 0);
    // Within both limits the balances follow.
    typeApplied(*h.grid, 1, "250");
    // After 250 of 300 the memo has 50 left, enough for the full 40 of I2. The balances then
    // follow: both invoices reach 0 and the memo -300 + 290 = -10.
    h.grid->core()->setTicked(2, true);
    // A new recordset, so the refused line is not sent again with the corrected ones.
    Recordset ok = Recordset::inMemory(MemoApplyGrid::lineLayout());
    QVERIFY(h.grid->fillApplyLines(ok, "C1"));
    QCOMPARE(desk::gServer->Update_SalesCreditMemoApply("CM1", 1, ok, "", 0), QString());
    auto balance = [this](const char* invno) {
        return m_fx->db()
            .query("SELECT balance FROM soinv WHERE invno = ?", {QString(invno)})
            .toDouble(u"balance");
    };
    QCOMPARE(balance("I1"), 0.0);
    QCOMPARE(balance("I2"), 0.0);
    QCOMPARE(balance("CM1"), -10.0);
}

// The grid shows its active row in the row colours while it has the focus, grey while the
// memo's boxes have it.
void TestMemoApplyGrid::focusLook() {
    invoice("I1", 40);
    invoice("I2", 50, "C1", "INV", 2);
    Host h(true);
    h.memo(100, 0);
    QVERIFY(h.grid->listOpenInvoices("C1"));
    grid::SpreadGrid* g = h.grid->grid();
    // Placed by hand, as the bare window has no layout. It must be shown and active before any
    // focus can move.
    g->setGeometry(0, 40, 600, 200);
    h.window.resize(620, 400);
    h.window.show();
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    // The focus is put on the amount box first, so that making row 2 active does not by itself
    // bring up the row colours.
    h.amount->setFocus();
    g->setActiveCell(MemoApplyGrid::Applied, 2);
    QVERIFY(!g->rowHighlightShown());
    g->setFocus();
    // The look changes with the focus event, which may arrive after setFocus returns, so the check
    // waits for it.
    QTRY_VERIFY(g->rowHighlightShown());
    QCOMPARE(g->highlightBack(MemoApplyGrid::Invoice, 2), QColor(253, 251, 230));
    // Moving back to the box must take the colours away again, while the active row itself has not
    // been changed.
    h.amount->setFocus();
    QTRY_VERIFY(!g->rowHighlightShown());
}

QTEST_MAIN(TestMemoApplyGrid)
#include "tst_memoapplygrid.moc"
