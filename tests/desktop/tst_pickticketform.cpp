/*
 * Drives the pick ticket form the way a user would, mostly on tickets written straight into sopick
 * and sopickdetail. A test opens the form, shows a ticket, fills boxes and clicks buttons, then
 * compares the boxes, the messages and the stored rows. Dialogs::Script stands in for the user at
 * message boxes and dialogs, so a reply has to be queued before the click that raises the
 * question. In these tests mode() is 2 during an edit and 0 otherwise, and a row in locktable
 * marks the ticket being edited. Many tests therefore end by clicking btnCancel with a Yes queued,
 * to leave the edit properly.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>

#include "base/IniFile.h"
#include "common/SmallDialogs.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/PickAllocation.h"
#include "desktop/so/PickTicketRun.h"
#include "desktop/so/so_frmPickticket.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/LineGridDesign.h"
#include "ui/grid/SpreadGrid.h"

// The pick ticket maintenance: opening without Add, the state and figures of a shown ticket,
// the number entry and lists, edit, save, void and print of a ticket, and what the form shows.
class TestPickTicketForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithoutAdd();
    void registeredScreen();
    void closingAndTheSideMenu();
    void lineEntrySetup();
    void states_data();
    void states();
    void stateHeaderComesBack();
    void figures_data();
    void figures();
    void generatedTicketTotals_data();
    void generatedTicketTotals();
    void prepaymentHidden();
    void numberEntry();
    void lists();
    void editRefused_data();
    void editRefused();
    void editLastLineNumber_data();
    void editLastLineNumber();
    void saveInEdit();
    void saveRefusedByThePosting();
    void splitCodeChecked();
    void totalsIncludeTheFreight();
    void plainItemOnABackOrderTicket();
    void quantityBreakPrice();
    void lineDiscountPercent();
    void insertedLine();
    void openOrdersLeaveOutTheSourceOrder_data();
    void openOrdersLeaveOutTheSourceOrder();
    void customerWithoutPastDueStep();
    void invoiceHistoryNeedsACustomer();
    void voided();
    void voidRefused_data();
    void voidRefused();
    void voidRefusedByThePosting();
    void print();
    void printOfAnUnknownTicket();
    void showingManyLines();
    void captionsFitAndNothingOverlaps();
    void render();

private:
    // The one date fills invdate, orddate and canceldate. Each ticket names SO000007 as its source
    // order without such an order being filed; openOrdersLeaveOutTheSourceOrder() and print() rely
    // on that number.
    void addTicket(const QString& invno, int payflag = 0, int ordtype = 0,
                   const QString& invdate = "2026-03-02", const QString& custno = "C1") {
        m_fx->db().execute(
            "INSERT INTO sopick (invno, custno, badressname, payflag, ordtype, invdate, orddate, "
            "canceldate, srcsono, salesman, freight) VALUES (?, ?, 'Harbor Tools', ?, ?, ?, ?, ?, "
            "'SO000007', 'R1', 0)",
            {invno, custno, payflag, ordtype, invdate, invdate, invdate});
    }
    // One line of item B1: ordered, shipped, back-ordered, unit price, kind.
    void addLine(const QString& invno, int counter, double qord, double qshp, double qbord,
                 double unit, const QString& kind = "nm") {
        // The key is the ticket number followed by the counter in four digits, for example
        // PK0000010012 for counter 12. The extended amount comes from the ordered quantity,
        // whatever was shipped. The row goes in directly and does not touch the item's socut, so a
        // test that watches socut sets it first.
        m_fx->db().execute(
            "INSERT INTO sopickdetail (autonum, invno, linenum, itemno, rowtext, coltext, itype, "
            "qord, qshp, qbord, unit, extended, applytax, commission, actualqty) VALUES (?, ?, ?, "
            "'B1', '', '', ?, ?, ?, ?, ?, ?, 1, 0, 1)",
            {invno + QString::number(counter).rightJustified(4, '0'), invno, counter, kind, qord,
             qshp, qbord, unit, qord * unit});
    }
    std::unique_ptr<so_frmPickticket> open() { return openForm<so_frmPickticket>(); }
    static grid::SpreadGrid* lineGrid(QWidget* form) {
        return child<grid::SpreadGrid>(form, "fGrid");
    }
    static QString status(QWidget* form) { return child<QLabel>(form, "lblStatus")->text(); }
    // Pages are counted from 1 here and tabs from 0 in Qt, so page 3, the totals, is tab index 2.
    static void toPage(QWidget* form, int page) {
        child<QTabWidget>(form, "bkTab")->setCurrentIndex(page - 1);
    }
    static void memo(Dialogs::Script& script, const QString& text,
                     std::function<void()> meanwhile = {}) {
        // Answers the memo dialog when it opens. The optional step runs after the text is entered
        // and before OK, that is, after the form has done its own checks but before anything is
        // posted. voidRefusedByThePosting() uses that moment to change the ticket behind the
        // form's back.
        script.onForm("mm_inputbox", [text, meanwhile](QDialog& d) {
            d.findChild<QLineEdit*>("txtAnswer")->setText(text);
            if (meanwhile)
                meanwhile();
            static_cast<mm_inputbox&>(d).btnOK_Click();
        });
    }
    // The quantity of B1 held by tickets, which saving raises and voiding lowers.
    double socut() {
        return m_fx->db().query("SELECT socut FROM item WHERE uid = 'B1'").toDouble(u"socut");
    }
    int count(const QString& table, const QString& where = {}) {
        return m_fx->fx.db.count(table, where);
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPickTicketForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestPickTicketForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // The number series has the prefix PK and six digits; numberEntry() depends on that length,
    // and generatedTicketTotals() on the first ticket being PK000001.
    m_fx->numbering("no_pickticket", 0, "PK", 6, 1);
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor Tools')");
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('R1', 'Rita')");
    m_fx->db().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, stock, socut, itemtype) VALUES "
        "('B1', '', '', 'Bolt', 2, 100, 0, 1)");
    // These settings are globals and outlive a form, so they are put back before each test. With
    // the searches off, entering an item raises no extra question that a script would have to
    // answer.
    desk::gAutoItemSearch = desk::gAutoDescSearch = desk::gAutoItemPopup = false;
    desk::gAutoUpcSearch = desk::gAutoEntrySearch = desk::gAutoOrdSearch = false;
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestPickTicketForm::cleanup() {
    m_fx.reset();
}

// --- opening ------------------------------------------------------------------------------------

void TestPickTicketForm::opensWithoutAdd() {
    Dialogs::Script script;
    auto form = open();
    QCOMPARE(form->windowTitle(),
             QString(" Pickticket Maintenance (View/Modify Generated Picktickets)"));
    // isHidden() asks whether the button itself was hidden, whatever the state of the window
    // around it.
    QVERIFY(child<QPushButton>(form.get(), "btnAdd")->isHidden());
    for (const char* r : {"ribbonMenu", "ribbonIn"})
        QVERIFY2(child<QWidget>(form.get(), r)->isHidden(), r);
    QVERIFY(child<QPushButton>(form.get(), "btnCancelOrder")->isHidden());
    QCOMPARE(form->documentDescriptor().menuKey, QString("SoMenu"));
    QCOMPARE(child<QPushButton>(form.get(), "btnDelete")->text(), QString("&Void Pickticket"));
    QCOMPARE(child<QPushButton>(form.get(), "btnList")->text(),
             QString(" &List Open Pickticket .."));
    QCOMPARE(child<QLabel>(form.get(), "lblBrowseBy")->text(), QString("PK No"));
    // Many tests address the grid by column and row number, so the column count and the caption of
    // column 8 are pinned here. Row 0 is the header row.
    QCOMPARE(lineGrid(form.get())->maxCols(), 22);
    QCOMPARE(lineGrid(form.get())->getText(8, 0), QString("Bk Ord"));
    // Whatever reaches it, the form never adds.
    form->doadd();
    // doadd() is called directly because the Add button is hidden; the mode has to stay at 0 even
    // so.
    QCOMPARE(form->mode(), 0);
    // A number not on file offers nothing to add.
    script.answer(MsgAnswer::Ok);
    setText(form.get(), "txtTransnum", "PK999999");
    form->txtUid_LostFocus();
    // One message and no question: the list of messages would hold a second entry if the form
    // offered to add the number.
    QCOMPARE(script.messages(), QStringList{"Pickticket No. : PK999999 not found! "});
    QCOMPARE(form->mode(), 0);
}

void TestPickTicketForm::registeredScreen() {
    // The pick ticket menu opens it without a right of its own.
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // The CLERK level gets vwr 0 for Sales Order. The screen has to come up without a message all
    // the same.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr) VALUES ('13', 'Sales Order', 'CLERK', 0)");
    Dialogs::Script script;
    QWidget* form = desk::showScreen("so_frmPickticket", nullptr);
    QVERIFY(form);
    QVERIFY(qobject_cast<so_frmPickticket*>(form));
    QCOMPARE(script.messages(), QStringList{});
    form->close();
}

void TestPickTicketForm::closingAndTheSideMenu() {
    // The side menu keys are the sales order form's.
    IniFile::write(desk::gIniPath, "Menu Bar", "SoMenu", "Y");
    addTicket("PK000001");
    Dialogs::Script script;
    {
        // The inner block destroys the form before the settings are read and the sales order form
        // is opened.
        auto form = open();
        QVERIFY(child<QWidget>(form.get(), "menuTab")->isVisible());
        form->showscreen("PK000001");
        click(form.get(), "btnEdit");
        // Closing during an edit raises this message, and the form stays open with the edit
        // intact. The edit has to be cancelled, and that confirmed with Yes, before close() works.
        script.answer(MsgAnswer::Ok);
        form->close();
        QVERIFY(form->isVisible());
        QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
        script.answer(MsgAnswer::Yes);
        click(form.get(), "btnCancel");
        click(form.get(), "btnMenuClose");
        QVERIFY(!child<QWidget>(form.get(), "menuTab")->isVisible());
        form->close();
        QVERIFY(!form->isVisible());
    }
    // Both keys are written as N, although just SoMenu was set at the start.
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "SoMenu"), QString("N"));
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "SoMenuIn"), QString("N"));
    // The sales order form reads the same keys, so closing the side menu here leaves it closed
    // there too.
    auto order = openForm<so_frmso>();
    QVERIFY(!order->menuPressed());
}

void TestPickTicketForm::lineEntrySetup() {
    // Stores one row of settings for a grid. The column names are numbered from 01 with two
    // digits, so the first value goes to col_width01 and the twentieth to col_width20.
    auto widths = [&](const QString& name, const QStringList& values) {
        QStringList cols{"form_name"}, marks{"?"};
        QVariantList v{name};
        for (int i = 0; i < values.size(); ++i) {
            cols << QString("col_width%1").arg(i + 1, 2, 10, QChar('0'));
            marks << "?";
            v << values[i];
        }
        m_fx->db().execute(QString("INSERT INTO set_gridwidth (%1) VALUES (%2)")
                               .arg(cols.join(','), marks.join(',')),
                           v);
    };
    // A 1 keeps a box in the tab order and a 0 takes it out; the checks below look at one box of
    // each sort.
    QStringList tabs(20, "1");
    tabs[0] = "0";  // the item number
    widths("fgridtabso", tabs);
    QStringList group;
    for (int i = 1; i <= 20; ++i)
        group << QString::number(i);
    widths("fgridgroupso", group);
    // A width of -1 keeps the designed width and 0 closes the column. Column 2 is index 1 of this
    // list.
    QStringList so(20, "-1");
    so[1] = "0";
    widths("fGridSo", so);
    Dialogs::Script script;
    auto form = open();
    QVERIFY(!(child<QWidget>(form.get(), "txtItemNo")->focusPolicy() & Qt::TabFocus));
    QVERIFY(child<QWidget>(form.get(), "txtUnit")->focusPolicy() & Qt::TabFocus);
    // The widths come back as one text with 21 bars, though 20 values were stored.
    QCOMPARE(form->groupGridWidths().count('|'), 21);
    QCOMPARE(lineGrid(form.get())->colWidthChars(2), 0.0);
    // Column 1 was stored as -1, so it has to match the design and not a width of -1.
    QCOMPARE(lineGrid(form.get())->colWidthChars(1), lineGridDesignWidth(1));
}

// --- showing ------------------------------------------------------------------------------------

void TestPickTicketForm::states_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<bool>("invoice");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("column8");
    QTest::newRow("open") << 0 << false << "NEW PK. TICKET"
                          << "Bk Ord";
    // Column 8 changes its caption for a voided ticket, the one state of the five that does so.
    QTest::newRow("voided") << 4 << false << "< VOIDED >"
                            << "Cancel";
    QTest::newRow("invoiced") << 3 << true << "< INVOICE # : IN00120 >"
                              << "Bk Ord";
    // Without an invoice that names the ticket in srcpickno, the state is shown without a number.
    QTest::newRow("invoiced, no invoice") << 3 << false << "< INVOICED >"
                                          << "Bk Ord";
    // A flag above 4 counts as invoiced, so the form has to test for exactly 4 to call a ticket
    // voided.
    QTest::newRow("above voided") << 5 << false << "< INVOICED >"
                                  << "Bk Ord";
}

void TestPickTicketForm::states() {
    QFETCH(int, payflag);
    QFETCH(bool, invoice);
    QFETCH(QString, state);
    QFETCH(QString, column8);
    addTicket("PK000001", payflag);
    if (invoice)
        m_fx->db().execute(
            "INSERT INTO soinv (invno, type, custno, srcpickno) VALUES ('IN00120', 'INV', 'C1', "
            "'PK000001')");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    QCOMPARE(status(form.get()), state);
    QCOMPARE(lineGrid(form.get())->getText(8, 0), column8);
    QCOMPARE(text(form.get(), "txtSourceSoNo"), QString("SO000007"));
    QVERIFY(form->recordShown());
    // Edit and Void stay enabled even for an invoiced or voided ticket. The refusal comes as a
    // message on the click, which editRefused() and voidRefused() check.
    for (const char* b : {"btnEdit", "btnDelete"})
        QVERIFY2(child<QPushButton>(form.get(), b)->isEnabled(), b);
}

// The voided ticket is shown first so that its caption has to be undone when the same form moves
// on to an open one.
void TestPickTicketForm::stateHeaderComesBack() {
    addTicket("PK000001", 4);
    // An apostrophe would end the text early if the number were pasted into the SQL instead of
    // bound.
    addTicket("PK00'02", 0);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    QCOMPARE(lineGrid(form.get())->getText(8, 0), QString("Cancel"));
    // A number with an apostrophe is found as any other.
    form->showscreen("PK00'02");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("PK00'02"));
    QCOMPARE(lineGrid(form.get())->getText(8, 0), QString("Bk Ord"));
    QCOMPARE(status(form.get()), QString("NEW PK. TICKET"));
}

void TestPickTicketForm::figures_data() {
    QTest::addColumn<int>("ordtype");
    QTest::addColumn<QString>("remained");
    QTest::addColumn<QString>("quantity");
    // 10 ordered at 2.00, 4 shipped, 6 back-ordered; and 5 at 1.00, 2 back-ordered.
    QTest::newRow("back order") << 1 << "14.00"
                                << "8";
    // For a sales order the remaining figures follow the ordered quantity, 10 x 2.00 + 5 x 1.00 =
    // 25.00 and 10 + 5 = 15, although 4 were shipped. For a back order they follow the
    // back-ordered one, 6 x 2.00 + 2 x 1.00 = 14.00 and 6 + 2 = 8.
    QTest::newRow("sales order") << 0 << "25.00"
                                 << "15";
}

void TestPickTicketForm::figures() {
    QFETCH(int, ordtype);
    QFETCH(QString, remained);
    QFETCH(QString, quantity);
    addTicket("PK000001", 0, ordtype);
    addLine("PK000001", 0, 10, 4, 6, 2);
    addLine("PK000001", 1, 5, 0, 2, 1);
    // A line of kind mh takes up a row in the grid but stays out of the figures. Its quantity of
    // 99 would stand out at once if it were counted.
    addLine("PK000001", 2, 99, 0, 99, 1, "mh");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("25.00"));
    // 4 shipped at 2.00; the second line has shipped nothing.
    QCOMPARE(text(form.get(), "txtTotalShipped"), QString("8.00"));
    QCOMPARE(text(form.get(), "txtTotalRemained"), remained);
    QCOMPARE(text(form.get(), "totTotQty"), quantity);
    QCOMPARE(lineGrid(form.get())->maxRows(), 3);
}

void TestPickTicketForm::generatedTicketTotals_data() {
    QTest::addColumn<int>("ordtype");
    QTest::newRow("sales order") << 0;
    QTest::newRow("back order") << 1;
}

// Shows a ticket made by the pick run instead of addTicket(), so the figures stored by the run are
// held against those the form shows and works out itself. Both order types have to give the same
// totals, since the order's back-ordered and ordered quantities are equal.
void TestPickTicketForm::generatedTicketTotals() {
    QFETCH(int, ordtype);
    // An order taxed at 8.50 %: 5 at 11.80 and 5 at 6.75 taxable, 2 at 10.00 not.
    m_fx->db().execute(
        "INSERT INTO so (invno, custno, badressname, invdate, orddate, canceldate, ordtype, "
        "payflag, salesman, taxrate, amount, total) VALUES ('SO000009', 'C1', 'Harbor Tools', "
        "'2026-03-02', '2026-03-05', '2026-04-01', ?, 0, 'R1', 8.5, 0, 0)",
        {ordtype});
    const struct {
        const char* item;
        double unit;
        double qord;
        const char* taxable;
    } lines[] = {{"T1", 11.80, 5, "1"}, {"T2", 6.75, 5, "1"}, {"N1", 10.00, 2, "0"}};
    PickAllocation allocation;
    int n = 0;
    for (const auto& l : lines) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, uname, price, stock, socut, itemtype) "
            "VALUES (?, '', '', 'Part', ?, 100, 0, 1)",
            {l.item, l.unit});
        // The values in a braced list are evaluated from left to right, so the key is made from n
        // before ++n raises it: the first line gets key 0000 and line number 1. Swapping the two
        // values would shift the keys.
        m_fx->db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, colpos, itemno, rowtext, coltext, "
            "itype, qord, qshp, qbord, qremain, scalefactor, unit, extended, applytax, "
            "commission, actualqty) VALUES (?, 'SO000009', ?, 0, ?, '', '', 'nm', ?, 0, ?, ?, "
            "0, ?, ?, ?, 0, 1)",
            {QString("SO000009%1").arg(n, 4, 10, QChar('0')), ++n, l.item, l.qord, l.qord, l.qord,
             l.unit, l.qord * l.unit, l.taxable});
        // One unlimited worksheet row for each item; a line whose item has no row would be missing
        // from the ticket.
        allocation.addRow("X", l.item, "", "", PickAllocation::kAll);
    }
    pickrun::Batch batch = pickrun::build(*desk::gServer, {}, allocation, "BOB");
    QString none;
    QCOMPARE(desk::gServer->Update_PickTicket(none, 1, batch.headers, batch.lines, 0), QString());

    // With LEDGER_RENDER_DIR set the pictures go to that folder; otherwise they go to the
    // fixture's own.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QDir().mkpath(dir);
    const QString shot = dir + "/so_frmPickticket_generated_%1_%2.png";
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    toPage(form.get(), 3);
    // Lets the page finish its layout and painting before the picture is taken.
    QApplication::processEvents();
    QVERIFY(form->grab().save(shot.arg(ordtype).arg("view")));
    QCOMPARE(text(form.get(), "totTotQty"), QString("12"));
    // 5 x 11.80 + 5 x 6.75 = 92.75 is subject to tax, and 8.50 % of it is 7.88375, shown as 7.88.
    // The untaxed 20.00 brings the sales amount to 112.75, and the tax brings the total to 120.63.
    QCOMPARE(text(form.get(), "totSubjTax"), QString("92.75"));
    QCOMPARE(text(form.get(), "totTaxRate"), QString("8.50"));
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("7.88"));
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("112.75"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("120.63"));
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("112.75"));
    QCOMPARE(text(form.get(), "txtTotalRemained"), QString("112.75"));
    // Entering the page in an edit works the tax out again from the rate: the same figures.
    toPage(form.get(), 1);
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    toPage(form.get(), 3);
    QApplication::processEvents();
    QVERIFY(form->grab().save(shot.arg(ordtype).arg("edit")));
    QCOMPARE(text(form.get(), "totTotQty"), QString("12"));
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("7.88"));
    QCOMPARE(text(form.get(), "totTaxAmtCopy"), QString("7.88"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("120.63"));
    // Checked before the Yes is queued and Cancel clicked, because cancelling raises a question
    // that would then be in the list.
    QCOMPARE(script.messages(), QStringList());
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

// The ticket with a prepayment is shown first, so the boxes have to be hidden again when the next
// ticket has none.
void TestPickTicketForm::prepaymentHidden() {
    addTicket("PK000001");
    addTicket("PK000002");
    m_fx->db().execute(
        "UPDATE sopick SET prepayment = 50, prepaymentremain = 20 WHERE invno = 'PK000002'");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000002");
    QVERIFY(!child<QWidget>(form.get(), "totPrepayAmt")->isHidden());
    QCOMPARE(text(form.get(), "totUnappliedAmount"), QString("20.00"));
    form->showscreen("PK000001");
    for (const char* w : {"totPrepayAmt", "lblPrepayAmt", "totUnappliedAmount"})
        QVERIFY2(child<QWidget>(form.get(), w)->isHidden(), w);
}

// --- number entry and lists ---------------------------------------------------------------------

void TestPickTicketForm::numberEntry() {
    // Two of the three numbers end in 13 and one in 12, so a short entry can have one match or
    // several.
    for (const char* invno : {"PK000012", "PK000013", "XX000013"})
        addTicket(invno);
    Dialogs::Script script;
    QString header;
    QStringList listed;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // The handler calls Form_Activate() itself, then reads the rows, and picks the second one
        // so that the result differs from a default choice of the first.
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    auto form = open();
    setText(form.get(), "txtTransnum", "12");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtTransnum"), QString("PK000012"));
    // An empty header shows that no list was opened: one match for "12" is taken straight away.
    QCOMPARE(header, QString());
    setText(form.get(), "txtTransnum", "13");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a Pickticket"));
    QCOMPARE(listed, (QStringList{"PK000013", "XX000013"}));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("XX000013"));
    // As long as the series: not found at once, no list.
    header.clear();
    script.answer(MsgAnswer::Ok);
    // Six digits are as many as the series has, so the entry counts as a complete number and is
    // not searched for as an ending.
    setText(form.get(), "txtTransnum", "000014");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString());
    QCOMPARE(script.messages().last(), QString("Pickticket No. : 000014 not found! "));
    QVERIFY(!form->recordShown());
}

void TestPickTicketForm::lists() {
    // The four tickets carry four different flags and are numbered out of date order, so both the
    // choice and the sorting of the lists can be seen.
    addTicket("PK000001", 0, 0, "2026-03-01");
    addTicket("PK000002", 3, 0, "2026-03-05");
    addTicket("PK000003", 4, 1, "2026-03-03");
    addTicket("PK000004", 2, 1, "2026-03-04");
    Dialogs::Script script;
    QString header;
    QStringList listed, kinds;
    // Sets up the answer to the next list; it is called before each of the two clicks. The second
    // column is read too, since it tells a new order from a back order.
    auto expectList = [&] {
        script.onForm("mm_lookup", [&](QDialog& d) {
            auto& l = static_cast<lookup::mm_lookup&>(d);
            l.Form_Activate();
            header = l.definition().argHeaderPanelText;
            listed.clear();
            kinds.clear();
            for (int r = 1; r <= l.grid()->maxRows(); ++r) {
                listed << l.grid()->getText(1, r);
                kinds << l.grid()->getText(2, r);
            }
            l.grid()->setActiveCell(1, 1);
            l.pick();
        });
    };
    auto form = open();
    expectList();
    click(form.get(), "btnList");
    QCOMPARE(header, QString("Open Pickticket List"));
    // Flags 0 and 2 count as open. The invoiced PK000002 and the voided PK000003 are left out.
    QCOMPARE(listed, (QStringList{"PK000001", "PK000004"}));
    QCOMPARE(kinds, (QStringList{"New", "B/O"}));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("PK000001"));
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    expectList();
    click(form.get(), "btnAll");
    // Every ticket, the page of the newest pick dates, in date order.
    QCOMPARE(header, QString("Pickticket History"));
    // By date this runs from 1 March over the 3rd and 4th to the 5th, which puts PK000002 last.
    QCOMPARE(listed, (QStringList{"PK000001", "PK000003", "PK000004", "PK000002"}));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("PK000001"));
}

// --- edit and save ------------------------------------------------------------------------------

void TestPickTicketForm::editRefused_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("invoiced") << 3 << "Cannot edit the completed Pickticket!";
    QTest::newRow("voided") << 4 << "Cannot edit the voided Pickticket!";
}

void TestPickTicketForm::editRefused() {
    QFETCH(int, payflag);
    QFETCH(QString, refusal);
    addTicket("PK000001", payflag);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnEdit");
    QCOMPARE(script.messages(), QStringList{refusal});
    QCOMPARE(form->mode(), 0);
    // A refused edit must leave no lock behind, or the ticket would look taken to other users.
    QCOMPARE(count("locktable"), 0);
}

void TestPickTicketForm::editLastLineNumber_data() {
    QTest::addColumn<QList<int>>("counters");
    QTest::addColumn<QString>("last");
    QTest::newRow("no lines") << QList<int>{} << "0000";
    // The counters go in as 3, 12, 9, so the result has to be the highest and not the last one
    // stored or the number of lines.
    QTest::newRow("up to 0012") << QList<int>{3, 12, 9} << "0012";
}

void TestPickTicketForm::editLastLineNumber() {
    QFETCH(QList<int>, counters);
    QFETCH(QString, last);
    addTicket("PK000001");
    for (int c : counters)
        addLine("PK000001", c, 1, 0, 0, 2);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    // The box holds the last line number in use, and new lines are numbered from it. saveInEdit()
    // shows the step: after 0000 the added line is stored as 0001.
    QCOMPARE(text(form.get(), "txtLastAutoNo"), last);
    // Starting the edit writes one lock row for the ticket, and cancelling removes it.
    QCOMPARE(count("locktable", "tablename = 'sopick' AND uidvalue = 'PK000001'"), 1);
    // The number is closed during an edit, so the lines being edited cannot be carried over to
    // another ticket.
    QVERIFY(!child<QLineEdit>(form.get(), "txtTransnum")->isEnabled());
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(count("locktable"), 0);
}

void TestPickTicketForm::saveInEdit() {
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    // Books the four pieces of the existing line by hand, as if the ticket had been posted in the
    // usual way. Saving then has to add just the three new ones.
    m_fx->db().execute("UPDATE item SET socut = 4");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    // A new line of three.
    toPage(form.get(), 2);
    setText(form.get(), "txtItemNo", "B1");
    // The order of the calls follows the user's: the item is looked up first and fills the price,
    // then the quantity is entered and left, and OK puts the line in the grid.
    form->itemEntry().lookUpLineItem();
    setText(form.get(), "txtOrder", "3");
    form->itemEntry().txtOrder_LostFocus();
    form->lineEntry().btnOK_Click();
    QCOMPARE(lineGrid(form.get())->maxRows(), 2);
    toPage(form.get(), 1);
    child<QComboBox>(form.get(), "cmbShipTo")->setCurrentIndex(1);  // " Same As Bill To"
    toPage(form.get(), 3);
    // A tax typed by hand is kept through the save. The amount is 4 x 2.00 + 3 x 2.00 = 14.00,
    // which makes the total 15.25.
    setText(form.get(), "totTaxAmt", "1.25");
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{});
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    QCOMPARE(count("locktable"), 0);
    QCOMPARE(count("sopickdetail", "invno = 'PK000001'"), 2);
    // The line number was given out on saving, one after the existing 0000.
    QCOMPARE(count("sopickdetail", "autonum = 'PK0000010001' AND qord = 3"), 1);
    const Recordset row = m_fx->db().query("SELECT * FROM sopick WHERE invno = 'PK000001'");
    // Choosing the bill-to address for shipping copied its name into the stored ship-to fields.
    QCOMPARE(row.text(u"sadressname"), QString("Harbor Tools"));
    QCOMPARE(row.text(u"srcsono"), QString("SO000007"));
    QCOMPARE(row.toDouble(u"tax"), 1.25);
    QCOMPARE(row.toDouble(u"amount"), 14.0);
    QCOMPARE(row.toDouble(u"total"), 15.25);
    // 4 + 3: the old line is not booked a second time.
    QCOMPARE(socut(), 7.0);
    // After the save the form shows the ticket again, and the typed tax has to be there still.
    QCOMPARE(text(form.get(), "totTaxAmt"), QString("1.25"));
}

void TestPickTicketForm::saveRefusedByThePosting() {
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    setText(form.get(), "txtMemo", "rush");
    // Another workstation invoices the ticket meanwhile.
    m_fx->db().execute("UPDATE sopick SET payflag = 3");
    toPage(form.get(), 3);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"This PickTicket has been invoiced already !"});
    // After a refusal by the server the form stays in the edit with the memo and the line as they
    // were, so the user's entries are not lost.
    QCOMPARE(form->mode(), 2);
    QCOMPARE(text(form.get(), "txtMemo"), QString("rush"));
    QCOMPARE(lineGrid(form.get())->maxRows(), 1);
}

void TestPickTicketForm::splitCodeChecked() {
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    // The split is stored as a second sales person and two rates; showing the ticket turns that
    // into a Y in txtSplitComm.
    m_fx->db().execute("UPDATE sopick SET salesman2 = 'R2', commrate1 = 60, commrate2 = 40");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    QCOMPARE(text(form.get(), "txtSplitComm"), QString("Y"));
    click(form.get(), "btnEdit");
    // The label carries the split as code and percentage, each followed by a tab. Setting it
    // directly skips the dialog that would check the codes, so the save has to catch a code
    // without an employee. init() files just R1.
    child<QLabel>(form.get(), "lblspSplit")->setText("R9\t60.00\tR2\t40.00\t");
    toPage(form.get(), 3);
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{"Sales Person Split Code invalid!"});
    QCOMPARE(form->mode(), 2);
}

void TestPickTicketForm::totalsIncludeTheFreight() {
    addTicket("PK000001");
    // 100 at 2.00 gives a round base of 200.00 for the discounts below.
    addLine("PK000001", 0, 100, 0, 0, 2);
    m_fx->db().execute("UPDATE sopick SET freight = 7.5");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    QCOMPARE(text(form.get(), "totFreight"), QString("7.50"));
    click(form.get(), "btnEdit");
    toPage(form.get(), 3);
    // The freight box is taken as it stands; the total holds it.
    setText(form.get(), "totFreight", "7.5");
    setText(form.get(), "totDcAmt", "50");
    setText(form.get(), "totDcAmtEntered", "Y");
    // With totDcAmtEntered at Y the amount leads and the rate follows: 50 of 200 is 25.00 %. The
    // total is 200.00 - 50.00 + 7.50 = 157.50.
    QVERIFY(form->RecalcOrderTotals());
    QCOMPARE(text(form.get(), "totFreight"), QString("7.5"));
    QCOMPARE(text(form.get(), "totDcRate"), QString("25.00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("157.50"));
    QCOMPARE(text(form.get(), "totFreightCopy"), QString("7.5"));
    // Under the rate, a discount only follows while an amount stands.
    setText(form.get(), "totDcAmtEntered", "N");
    // At N the rate leads, but an amount of 0 means there is no discount. The 10 is cleared to .00
    // and the total returns to 200.00 + 7.50 = 207.50.
    setText(form.get(), "totDcRate", "10");
    setText(form.get(), "totDcAmt", "0");
    QVERIFY(form->RecalcOrderTotals());
    QCOMPARE(text(form.get(), "totDcRate"), QString(".00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("207.50"));
    // A counted line whose amount is no number stops the totals, naming its row.
    lineGrid(form.get())->setText(11, 1, "x");
    script.answer(MsgAnswer::Ok);
    QVERIFY(!form->RecalcOrderTotals());
    QCOMPARE(script.messages().last(),
             QString("Number Error ! Line # : 1 Check the line in Line Items Tab then try again!"));
    // The failed run leaves the total from before in place and does not show a partial sum.
    QCOMPARE(text(form.get(), "totTotAmt"), QString("207.50"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPickTicketForm::plainItemOnABackOrderTicket() {
    addTicket("PK000001", 0, 1);
    addLine("PK000001", 0, 4, 0, 4, 2);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    toPage(form.get(), 2);
    setText(form.get(), "txtItemNo", "B1");
    form->itemEntry().lookUpLineItem();
    // On a back-order ticket a new line starts with one piece ordered, nothing shipped and one
    // back-ordered. The shipped box is closed, so it stays at 0.
    QCOMPARE(text(form.get(), "txtOrder"), QString("1"));
    QCOMPARE(text(form.get(), "txtShip"), QString("0"));
    QCOMPARE(text(form.get(), "txtBkOrd"), QString("1"));
    QVERIFY(!child<QLineEdit>(form.get(), "txtShip")->isEnabled());
    // A saved line goes only when the ticket is saved.
    form->lineEntry().LoadGridRowToEditBoxes(1, 1);
    // Answering No keeps the line, so this checks the wording of the question and nothing is
    // removed.
    script.answer(MsgAnswer::No);
    click(form.get(), "btnRemove");
    QVERIFY(script.messages().last().endsWith("when you save this Sales Order."));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPickTicketForm::quantityBreakPrice() {
    // List 10.00; 11 to 24 pieces at 15 % off with 5 % commission.
    m_fx->db().execute("UPDATE item SET price = 10");
    // The columns to1 and to2 bound the step, p2 is its discount and c2 its commission. The
    // quantity of 12 used below lies within 11 to 24.
    m_fx->db().execute(
        "INSERT INTO pricecode (transnum, uid, uname, priority, method, to1, to2, p1, p2, c1, c2) "
        "VALUES ('1', ' All Items', ' All Customers', 1, 0, 11, 24, 0, 15, 0, 5)");
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    toPage(form.get(), 2);
    setText(form.get(), "txtItemNo", "B1");
    form->itemEntry().lookUpLineItem();
    setText(form.get(), "txtOrder", "12");
    // Leaving the quantity box is what looks up the price for that quantity, so it is called after
    // the text is set. The discount is 15 % of 10.00 = 1.50, which leaves 8.50.
    form->itemEntry().txtOrder_LostFocus();
    QCOMPARE(text(form.get(), "txtUnit"), QString("8.50"));
    QCOMPARE(text(form.get(), "txtDcAmount"), QString("1.50"));
    QCOMPARE(text(form.get(), "txtDCPercent"), QString("15.00"));
    QCOMPARE(text(form.get(), "txtCommPercent"), QString("5.00"));
    // N marks the discount as coming from a percentage and not from an amount typed by hand.
    QCOMPARE(text(form.get(), "txtDCAMTEntered"), QString("N"));
    QCOMPARE(script.messages(), QStringList{});
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPickTicketForm::lineDiscountPercent() {
    m_fx->db().execute("UPDATE item SET price = 12.34");
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    toPage(form.get(), 2);
    setText(form.get(), "txtItemNo", "B1");
    form->itemEntry().lookUpLineItem();
    setText(form.get(), "txtOrder", "3");
    form->itemEntry().txtOrder_LostFocus();
    auto* percent = child<QLineEdit>(form.get(), "txtDCPercent");
    // Typed through the real focus and key events, since the calculation hangs on the box losing
    // the focus. Moving to the commission box sets it off.
    percent->setFocus();
    QTest::keyClicks(percent, "10");
    child<QLineEdit>(form.get(), "txtCommPercent")->setFocus();
    // 10 % of 12.34 is 1.234, rounded to 1.23 before it is taken off. The unit price is then
    // 11.11, and three pieces make 33.33.
    QCOMPARE(text(form.get(), "txtDcAmount"), QString("1.23"));
    QCOMPARE(text(form.get(), "txtUnit"), QString("11.11"));
    QCOMPARE(text(form.get(), "txtExtended"), QString("33.33"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPickTicketForm::insertedLine() {
    addTicket("PK000001");
    // The quantities 1 to 4 tell the rows apart: row 3 holds 3 pieces and the key ending in 0002.
    for (int i = 0; i < 4; ++i)
        addLine("PK000001", i, i + 1, 0, 0, 2);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    toPage(form.get(), 2);
    child<QToolButton>(form.get(), "ribbonInsert")->click();
    grid::SpreadGrid* g = lineGrid(form.get());
    g->setActiveCell(1, 3);
    setText(form.get(), "txtItemNo", "B1");
    form->itemEntry().lookUpLineItem();
    form->lineEntry().btnOK_Click();
    QCOMPARE(g->maxRows(), 5);
    // Row 3 now holds the new line with its default of one piece. It has no key yet, because a key
    // is given on saving.
    QCOMPARE(g->getText(6, 3), QString("1"));
    QCOMPARE(g->getText(20, 3), QString());
    // The former third row moved down by one and kept its key, and the active cell moved down with
    // it.
    QCOMPARE(g->getText(20, 4), QString("PK0000010002"));
    QCOMPARE(g->activeRow(), 4);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPickTicketForm::openOrdersLeaveOutTheSourceOrder_data() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("asked");
    QTest::newRow("the ticket's own order") << "SO000007" << false;
    QTest::newRow("another order") << "SO000008" << true;
}

void TestPickTicketForm::openOrdersLeaveOutTheSourceOrder() {
    QFETCH(QString, order);
    QFETCH(bool, asked);
    // The order belongs to the ticket's customer, and the line added below gives it five open
    // pieces of B1, the item that is entered on the ticket later.
    m_fx->db().execute(
        "INSERT INTO so (invno, custno, payflag, ordtype, invdate) VALUES (?, 'C1', 0, 0, "
        "'2026-03-01')",
        {order});
    m_fx->db().execute(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, rowtext, coltext, qord, qshp, "
        "qbord) VALUES (?, ?, 0, 'B1', '', '', 5, 0, 5)",
        {order + "0000", order});
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    // Turns on the search for other open orders with the same item, which init() switches off.
    desk::gAutoOrdSearch = true;
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    toPage(form.get(), 2);
    setText(form.get(), "txtItemNo", "B1");
    form->itemEntry().lookUpLineItem();
    // A reply is queued just for the case that asks; the ticket's own order has to pass without a
    // question.
    if (asked)
        script.answer(MsgAnswer::Yes);
    form->lineEntry().btnOK_Click();
    // Put back before the checks, because a failing QCOMPARE leaves the function at once.
    desk::gAutoOrdSearch = false;
    QCOMPARE(script.messages().size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(script.messages().first().contains("(SO000008,"));
    // The line is added in both cases: either nothing was asked or the question was answered with
    // Yes.
    QCOMPARE(lineGrid(form.get())->maxRows(), 2);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPickTicketForm::customerWithoutPastDueStep() {
    // The customer is well past the limit, with 250 open and due 200 days ago against 30 days
    // allowed. Loading the customer on a pick ticket still raises no message.
    desk::gOverDueDays = 30;
    m_fx->db().execute(
        "INSERT INTO soinv (invno, type, custno, balance, payflag, duedate) VALUES ('IN1', "
        "'INV', 'C1', 250, 0, ?)",
        {QDate::currentDate().addDays(-200)});
    addTicket("PK000001");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    click(form.get(), "btnEdit");
    QVERIFY(form->headerEntry().LoadCustomer("C1"));
    QCOMPARE(script.messages(), QStringList{});
    QCOMPARE(text(form.get(), "txtCustName"), QString("Harbor Tools"));
    // init() does not reset this setting, so the test does it itself.
    desk::gOverDueDays = 0;
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

void TestPickTicketForm::invoiceHistoryNeedsACustomer() {
    Dialogs::Script script;
    auto form = open();
    // No ticket is shown, so the form has no customer to look up.
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnMuInvoiceHistory");
    QCOMPARE(script.messages(), QStringList{"Select a Customer first!"});
}

// --- void and print ------------------------------------------------------------------------------

void TestPickTicketForm::voided() {
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    addLine("PK000001", 1, 3, 0, 0, 2);
    // Set to 10 so that the release can be told from a reset: voiding gives back 4 + 3 and leaves
    // 3, not 0.
    m_fx->db().execute("UPDATE item SET socut = 10");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    // Two steps are prepared in the order in which they come up: first the question, then the memo
    // with the reason.
    script.answer(MsgAnswer::Yes);
    memo(script, "customer gone");
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages(), QStringList{"Void current Pickticket ?"});
    // The header stays on file with flag 4 and the reason as its remark, while the lines are
    // removed.
    QCOMPARE(count("sopick", "payflag = 4 AND remark = 'customer gone'"), 1);
    QCOMPARE(count("sopickdetail"), 0);
    QCOMPARE(socut(), 3.0);
    QCOMPARE(count("locktable"), 0);
    // The form is emptied after the void and does not show the voided ticket.
    QVERIFY(!form->recordShown());
}

void TestPickTicketForm::voidRefused_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("invoiced") << 3 << "Cannot void the completed Pickticket!";
    QTest::newRow("voided") << 4 << "Cannot void the voided Pickticket!";
}

void TestPickTicketForm::voidRefused() {
    QFETCH(int, payflag);
    QFETCH(QString, refusal);
    addTicket("PK000001", payflag);
    // A remark is put in beforehand to show that the refused void does not overwrite it.
    m_fx->db().execute("UPDATE sopick SET remark = 'first'");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    // The question comes before the check of the state, so two messages need a reply. No memo is
    // prepared, as the form must not get that far.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    // Refused before the memo is asked.
    QCOMPARE(script.messages(), (QStringList{"Void current Pickticket ?", refusal}));
    QCOMPARE(count("sopick", "remark = 'first'"), 1);
    QCOMPARE(count("locktable"), 0);
}

void TestPickTicketForm::voidRefusedByThePosting() {
    addTicket("PK000001");
    addLine("PK000001", 0, 4, 0, 0, 2);
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    script.answer(MsgAnswer::Yes);
    // Invoiced on another workstation while the memo is typed.
    memo(script, "gone", [&] { m_fx->db().execute("UPDATE sopick SET payflag = 3"); });
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages(), (QStringList{"Void current Pickticket ?",
                                             "This PickTicket has been invoiced already !"}));
    // The refused posting leaves the line on file, the lock is released and the ticket stays on
    // the screen.
    QCOMPARE(count("sopickdetail"), 1);
    QCOMPARE(count("locktable"), 0);
    QVERIFY(form->recordShown());
}

void TestPickTicketForm::print() {
    QTemporaryDir reports;
    desk::gReportsDir = reports.path() + "/";
    // Replaces the registered pick ticket reports with a single one, so there is just one program
    // the form can start.
    m_fx->db().execute("DELETE FROM RptType WHERE Type = 'PT'");
    m_fx->db().execute("INSERT INTO RptType (Type, Name) VALUES ('PT', 'sopickprint')");
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    QVERIFY(
        QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", desk::gReportsDir + "sopickprint"));
    addTicket("PK000001");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    form->btnPrint_Click();
    // The program gets its input through the ini file, so the test reads there what the form
    // handed over.
    QCOMPARE(script.messages(), QStringList{});
    // The picking sheet program prints sales orders: it is handed the ticket's.
    QCOMPARE(IniFile::read(rptIni, "SoPrint", "Number"), QString("SO000007"));
    QCOMPARE(IniFile::read(rptIni, "WindowState", "Normal"), QString("sopickprint"));
    // The entry under Running is the program's process id, which the last step uses to end it.
    auto running = [&] { return IniFile::read(rptIni, "Running", "sopickprint"); };
    // The program starts beside the test and its entry appears with a delay, so the check is
    // repeated until it does or the time runs out.
    QTRY_VERIFY(!running().isEmpty());
    ::kill(pid_t(running().toLongLong()), SIGKILL);
    // The setting is a global and the temporary folder disappears with this function, so the path
    // must not stay behind.
    desk::gReportsDir.clear();
}

// A number that names no ticket is said so; nothing is handed, nothing started.
void TestPickTicketForm::printOfAnUnknownTicket() {
    QTemporaryDir reports;
    desk::gReportsDir = reports.path() + "/";
    m_fx->db().execute("DELETE FROM RptType WHERE Type = 'PT'");
    m_fx->db().execute("INSERT INTO RptType (Type, Name) VALUES ('PT', 'sopickprint')");
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    addTicket("PK000001");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = open();
    // The number is typed but not shown first, so it is printing itself that has to look for the
    // ticket.
    setText(form.get(), "txtTransnum", "PK000009");
    form->btnPrint_Click();
    QCOMPARE(script.messages(), QStringList{"Cannot find the Pickticket # : PK000009"});
    // Both entries stay empty: the ticket is checked before anything is written for the report
    // program.
    QCOMPARE(IniFile::read(rptIni, "SoPrint", "Number"), QString());
    QCOMPARE(IniFile::read(rptIni, "WindowState", "Normal"), QString());
    desk::gReportsDir.clear();
}

void TestPickTicketForm::showingManyLines() {
    addTicket("PK000001");
    // One transaction around the 200 inserts saves a commit for each of them.
    m_fx->db().execute("BEGIN");
    for (int i = 0; i < 200; ++i)
        addLine("PK000001", i, 2, 1, 1, 3);
    m_fx->db().execute("COMMIT");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    QCOMPARE(lineGrid(form.get())->maxRows(), 200);
    // 200 lines of 2 at 3.00 make 1,200.00, which also checks the thousands separator.
    QCOMPARE(text(form.get(), "txtTotalOrder"), QString("1,200.00"));
}

void TestPickTicketForm::captionsFitAndNothingOverlaps() {
    addTicket("PK000001");
    // Without a prepayment its boxes are hidden and would escape the check.
    m_fx->db().execute("UPDATE sopick SET prepayment = 10, prepaymentremain = 5");
    Dialogs::Script script;
    auto form = open();
    form->showscreen("PK000001");
    // Findings are gathered and reported together at the end, so one run names every place and
    // does not stop at the first.
    QStringList faults;
    for (const char* name : {"bkFrame1", "bkFrame2", "bkFrame3", "bkCustPanel", "panelOrderTotal",
                             "panelOrderStatus", "btnpanel"}) {
        auto* parent = child<QWidget>(form.get(), name);
        // A page of the tab control is laid out at its size when it comes to the front.
        if (auto* tabs = child<QTabWidget>(form.get(), "bkTab"); tabs->indexOf(parent) >= 0) {
            // The blocker keeps the form from reacting to the change of page; the page is brought
            // forward just for its layout.
            const QSignalBlocker quiet(tabs);
            tabs->setCurrentWidget(parent);
        }
        QList<QWidget*> shown;
        // Looks at direct children and asks isHidden(), not isVisible(): a widget whose parent is
        // not showing would count as invisible though it was never hidden itself.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden())
                shown << w;
        for (QWidget* w : shown) {
            const QString what = QString("%1/%2").arg(name, w->objectName());
            // A child's geometry is given in its parent's coordinates, so it can be held against
            // the parent's own rectangle.
            if (!parent->rect().contains(w->geometry()))
                faults << what + " outside";
            QString caption;
            if (auto* l = qobject_cast<QLabel*>(w))
                caption = l->text();
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                caption = b->text().remove('&');
            // The caption is measured in the widget's own font. For buttons the ampersand is taken
            // out first, as it marks the shortcut key and takes no room.
            if (!caption.isEmpty() && w->fontMetrics().horizontalAdvance(caption) > w->width())
                faults << what + " clipped: " + caption;
        }
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    faults << QString("%1: %2 over %3")
                                  .arg(name, shown[i]->objectName(), shown[j]->objectName());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

// Takes pictures of the three pages, in view and in edit, for a person to look at. The test itself
// checks that the pictures can be saved, not what they show.
void TestPickTicketForm::render() {
    addTicket("PK000001", 0, 1);
    // Fills the address, terms and remark fields so that the pictures show a ticket with realistic
    // contents.
    m_fx->db().execute(
        "UPDATE sopick SET baddress1 = '1200 Harbor Blvd', bcity = 'Long Beach', bstate = 'CA', "
        "bzip = '90802', sadressname = 'Acme Warehouse', saddress1 = '55 Dock Rd', terms = "
        "'NET30', shipvia = 'UPS', custpo = 'PO-123456', freight = 12.5, weight = 40, remark = "
        "'Deliver before noon'");
    for (int i = 0; i < 12; ++i)
        addLine("PK000001", i, 12, 4, 8, 12.5);
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QDir().mkpath(dir);
    Dialogs::Script script;
    auto form = open();
    // A failing QVERIFY in here returns from the lambda and not from the test; the failure is
    // still recorded while the remaining pictures are taken.
    auto shot = [&](const char* name) {
        QApplication::processEvents();
        QVERIFY(form->grab().save(dir + "/so_frmPickticket_" + name + ".png"));
    };
    form->showscreen("PK000001");
    shot("view1");
    toPage(form.get(), 2);
    shot("view2");
    toPage(form.get(), 3);
    shot("view3");
    toPage(form.get(), 1);
    // Edit is clicked with the first page in front, so the second round of pictures goes through
    // the pages in the same order as the first.
    click(form.get(), "btnEdit");
    shot("edit1");
    toPage(form.get(), 2);
    shot("edit2");
    toPage(form.get(), 3);
    shot("edit3");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
}

QTEST_MAIN(TestPickTicketForm)
#include "tst_pickticketform.moc"
