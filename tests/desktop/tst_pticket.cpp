/*
 * Drives the picking list form through its controls and checks the worksheet, the messages and the
 * pick tickets written. Before each test, init creates a database with two open orders and opens
 * the form on it. A worksheet row holds the mark, item, color, size and quantity to pick; Command2
 * or Command3 fills the rows, a test alters them, and btnprint turns the marked ones into tickets
 * numbered from a series. A Dialogs::Script answers the dialogs, so its answers must be queued
 * before the click that raises them and in the order in which they appear.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/lookup/mm_lookup.h"
#include "common/preview/fVantorPrint.h"
#include "desktop/DesktopState.h"
#include "desktop/Screens.h"
#include "desktop/so/so_pTicket.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/WorkbookGrid.h"
#include "ui/page/PrinterCatalog.h"

// The picking list worksheet and the pick ticket generation run behind it.
class TestPTicket : public QObject {
    Q_OBJECT

    void addOrder(const QString& invno, int payflag = 0) {
        // A payflag of 0 leaves the order open. The tests pass 3 for a completed order and 4 for a
        // cancelled one, neither of which may be picked.
        m_fx->db().execute(
            "INSERT INTO so (invno, custno, badressname, invdate, orddate, ordtype, payflag) "
            "VALUES (?, 'C1', 'Acme', '2026-04-01', '2026-05-01', 0, ?)",
            {invno, payflag});
    }
    // Nothing has shipped on a new line, so the one quantity is written as ordered, backordered
    // and remaining. The key joins order, line number, color and size, for example S11REDL, and
    // stays unique as long as an order does not repeat a line number.
    void addLine(const QString& invno, int linenum, const QString& item, const QString& row,
                 const QString& col, double qord) {
        m_fx->db().execute(
            "INSERT INTO sodetail (autonum, invno, linenum, colpos, itemno, rowtext, coltext, "
            "qord, qshp, qbord, qremain, unit, shpdate) VALUES (?, ?, ?, 0, ?, ?, ?, ?, 0, ?, ?, "
            "2, '2026-05-01')",
            {invno + QString::number(linenum) + row + col, invno, linenum, item, row, col, qord,
             qord, qord});
    }
    // The stock given here is what Command3 offers as the quantity to pick, since socut is 0.
    void addItem(const QString& uid, const QString& row, const QString& col, double stock) {
        m_fx->db().execute(
            "INSERT INTO item (uid, itemrow, itemcol, stock, socut) VALUES (?, ?, "
            "?, ?, 0)",
            {uid, row, col, stock});
    }
    // Gives one string for each row, its first five columns joined by a bar. Note that textRC
    // takes the row first, while getText and setActiveCell take the column first.
    static QStringList sheet(grid::WorkbookGrid* wb) {
        QStringList out;
        for (int r = 1; r <= wb->maxRows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c)
                cells << wb->textRC(r, c);
            out << cells.join("|");
        }
        return out;
    }
    // Searches the form on each call, so the pointer is good only while m_form exists.
    grid::WorkbookGrid* wb() { return child<grid::WorkbookGrid>(m_form.get(), "wb"); }

private slots:
    void initTestCase() {
        // A skip raised in initTestCase skips every test of the class, so init never runs against
        // a server.
        if (TestDatabase::onServer())
            QSKIP("the desktop tests run on the company database file");
    }
    void init() {
        m_fx = std::make_unique<MasterFormFixture>();
        // The series writes PT and five digits and stands at 42, so the first ticket is PT00042.
        m_fx->numbering("no_pickticket", 1, "PT", 5, 42);
        m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')");
        // The stock differs on purpose: 7 of A RED L, none of A RED M and 3 of B. C is ordered
        // below but gets no item record, which covers an item without a known stock.
        addItem("A", "RED", "L", 7);
        addItem("A", "RED", "M", 0);
        addItem("B", "", "", 3);
        addOrder("S1");
        addOrder("S2");
        addLine("S1", 1, "A", "RED", "L", 2);
        addLine("S1", 2, "A", "RED", "M", 1);
        addLine("S2", 1, "A", "RED", "L", 3);
        addLine("S2", 2, "C", "", "", 1);
        addLine("S2", 3, "B", "", "", 2);
        m_form = openForm<so_pTicket>();
    }
    // The form goes before the database it works on.
    void cleanup() {
        m_form.reset();
        m_fx.reset();
    }

    void fills();
    void pickItemNo();
    void editing();
    void refusedEditKeepsFocus_data();
    void refusedEditKeepsFocus();
    void idleControls_data();
    void idleControls();
    void printers_data();
    void printers();
    void files();
    void criteria();
    void lookups();
    void run();
    void runDeclined();
    void rights();
    void render();

private:
    std::unique_ptr<MasterFormFixture> m_fx;
    std::unique_ptr<so_pTicket> m_form;
};

// Command2 lists what the open orders ask for, once for each item, color and size: A RED L is on
// both S1 and S2 but takes one row. The rows come sorted, although S2 has C before B.
void TestPTicket::fills() {
    Dialogs::Script script;
    click(m_form.get(), "Command2");
    QCOMPARE(sheet(wb()), (QStringList{"X|A|RED|L|** All **", "X|A|RED|M|** All **",
                                       "X|B|||** All **", "X|C|||** All **"}));
    QCOMPARE(wb()->getText(5, 0), QString("Qty to Pick"));
    // Command3 replaces the rows and puts the stock in the quantity. A stock of 0 is shown as 0,
    // while C, which has no record, keeps "** All **".
    click(m_form.get(), "Command3");
    QCOMPARE(sheet(wb()),
             (QStringList{"X|A|RED|L|7", "X|A|RED|M|0", "X|B|||3", "X|C|||** All **"}));
}

// Command4 adds the rows of one item to those already there. Small letters find the item too: "b"
// gives the row of B, and "a" then adds the two sizes of A, which makes three rows.
void TestPTicket::pickItemNo() {
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "Command4");
    QCOMPARE(script.messages(), QStringList{"Type Item No to select first!"});
    setText(m_form.get(), "tboxItemNo", "b");
    click(m_form.get(), "Command4");
    QCOMPARE(sheet(wb()), QStringList{"X|B|||** All **"});
    setText(m_form.get(), "tboxItemNo", "a");
    click(m_form.get(), "Command4");
    QCOMPARE(wb()->maxRows(), 3);
    script.clearLog();
    script.answer(MsgAnswer::Ok);
    // The item is typed in the other case than before, so the check for a repeated item has to
    // ignore case as well. The refusal also beeps and empties the box.
    setText(m_form.get(), "tboxItemNo", "A");
    click(m_form.get(), "Command4");
    QCOMPARE(script.messages(), QStringList{"This item was added already!"});
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(child<QLineEdit>(m_form.get(), "tboxItemNo")->text(), QString());
}

// Works on the worksheet by hand, without filling it from the orders: row 1 has an item and row 2
// is blank.
void TestPTicket::editing() {
    Dialogs::Script script;
    auto* g = wb();
    g->setMaxRows(2);
    g->setTextRC(1, 1, "X");
    g->setTextRC(1, 2, "A");
    g->setTextRC(1, 5, "4");
    // Column 1 toggles only on a row with an item.
    emit g->cellClicked(1, 1);
    QCOMPARE(g->textRC(1, 1), QString());
    // The signal gives the column and then the row, so this is the mark of the blank second row,
    // which must stay empty.
    emit g->cellClicked(1, 2);
    QCOMPARE(g->textRC(2, 1), QString());
    // Letters in the quantity are refused with a beep; "** All **" and numbers pass.
    g->setFocus();
    // Each entry starts from what the previous one left. "abc" is refused and the 4 comes back;
    // the other two are kept, so there is a single beep after the loop.
    for (const auto& [typed, kept] :
         {std::pair{"abc", "4"}, std::pair{"** All **", "** All **"}, std::pair{"12", "12"}}) {
        g->setActiveCell(5, 1);
        // The first key starts the edit, the rest goes to the cell's editor.
        const QString text = QString::fromLatin1(typed);
        QTest::keyClicks(g, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        g->endEdit();
        QCOMPARE(g->textRC(1, 5), QString(kept));
    }
    QCOMPARE(script.beeps(), 1);
    // Typing elsewhere starts no edit.
    g->setActiveCell(2, 1);
    QTest::keyClicks(g, "Z");
    QVERIFY(!g->isEditing());
    QCOMPARE(g->textRC(1, 2), QString("A"));
    // Delete asks; on the only row it empties the row and keeps it.
    script.answer(MsgAnswer::Yes);
    // Row 2 goes first, which leaves one row. The active cell then falls back to row 1, the row
    // named in the second question.
    g->setActiveCell(1, 2);
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(g->maxRows(), 1);
    script.answer(MsgAnswer::Yes);
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(script.messages().last(), QString("Delete Current Row : 1 ?"));
    QCOMPARE(g->maxRows(), 1);
    QCOMPARE(sheet(g), QStringList{"||||"});
    // Puts something back into the row, so that the clearing by Command5 can be seen.
    g->setTextRC(1, 2, "A");
    script.answer(MsgAnswer::Yes);
    click(m_form.get(), "Command5");
    QCOMPARE(script.messages().last(),
             QString("Do you want to clear all the contents of Pick Table?"));
    QCOMPARE(sheet(g), QStringList{"||||"});
}

// The three entries cover a refused text, a number and the wording for no limit. Only the refused
// one brings back the old 4 and the focus.
void TestPTicket::refusedEditKeepsFocus_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("backToSheet");
    QTest::newRow("letters") << "abc"
                             << "4" << true;
    QTest::newRow("number") << "12"
                            << "12" << false;
    QTest::newRow("no limit") << "** All **"
                              << "** All **" << false;
}

// Leaving the worksheet ends the edit; an entry refused then keeps the user on the sheet.
void TestPTicket::refusedEditKeepsFocus() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, backToSheet);
    Dialogs::Script script;
    auto* g = wb();
    g->setTextRC(1, 1, "X");
    g->setTextRC(1, 2, "A");
    g->setTextRC(1, 5, "4");
    g->setFocus();
    g->setActiveCell(5, 1);
    QTest::keyClicks(g, typed.left(1));
    // Once the first key has opened the editor, the editor holds the focus, so the remaining keys
    // are sent there and not to the grid.
    QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
    QVERIFY(g->isEditing());
    auto* item = child<QLineEdit>(m_form.get(), "tboxItemNo");
    // Moving the focus is what ends the edit here; endEdit is not called, unlike in the editing
    // test.
    item->setFocus();
    QVERIFY(!g->isEditing());
    QCOMPARE(g->textRC(1, 5), kept);
    // Exactly one of the two widgets may hold the focus: the sheet after a refusal, the item box
    // otherwise.
    QCOMPARE(QApplication::focusWidget() == g, backToSheet);
    QCOMPARE(QApplication::focusWidget() == item, !backToSheet);
    QCOMPARE(script.beeps(), backToSheet ? 1 : 0);
}

// The caption is compared only for labels and buttons; the other kinds leave it empty. The last
// two controls exist but stay hidden.
void TestPTicket::idleControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    QTest::newRow("report") << "Command1"
                            << "&Print Pick Available Report" << true;
    QTest::newRow("printer label") << "Label1(6)"
                                   << "Printer :" << true;
    QTest::newRow("printers") << "cmb_printers"
                              << "" << true;
    QTest::newRow("next pick label") << "Label5"
                                     << "Next Pick # :" << true;
    QTest::newRow("next pick") << "Text2"
                               << "" << true;
    QTest::newRow("header label") << "Label4"
                                  << "Pick # Header :" << true;
    QTest::newRow("header") << "tboxPickNoHeader"
                            << "" << true;
    QTest::newRow("second sheet") << "F1Book1"
                                  << "" << false;
    QTest::newRow("list") << "List1"
                          << "" << false;
}

// The controls without a role are there with their captions; using them changes nothing.
void TestPTicket::idleControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, shown);
    auto* w = m_form->findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->isVisible(), shown);
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<QPushButton*>(w))
        QCOMPARE(button->text(), caption);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        // Nothing reads them, so they take no entry.
        QVERIFY(box->isReadOnly());
        QVERIFY(box->text().isEmpty());
    }
    Dialogs::Script script;
    click(m_form.get(), "Command2");
    // The sheet is filled first, so that a button which altered the rows would be noticed.
    const QStringList listed = sheet(wb());
    if (auto* button = qobject_cast<QPushButton*>(w))
        button->click();
    QCOMPARE(script.log().size(), 0);
    QCOMPARE(sheet(wb()), listed);
    QCOMPARE(m_fx->fx.db.count("sopick"), 0);
}

// The system default is Label Dot, which is neither the first nor the last printer listed, so each
// of the three ways of choosing leads to a different name.
void TestPTicket::printers_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the preview's printer") << "Draft"
                                           << "Draft";
    QTest::newRow("none: the default") << ""
                                       << "Label Dot";
    QTest::newRow("not listed: the first") << "Gone"
                                           << "Office Laser";
}

// The printer list shows the system's printers with the page preview's printer chosen; the
// choice prints nothing and leaves the preview's printer alone.
void TestPTicket::printers() {
    QFETCH(QString, device);
    QFETCH(QString, chosen);
    // A made-up list takes the place of the machine's printers, so the result does not depend on
    // where the test runs. It is withdrawn at the end.
    page::PrinterCatalog::setForTesting(QStringList{"Office Laser", "Label Dot", "Draft"},
                                        "Label Dot");
    page::PageWriter& printer = fVantorPrint::instance().vsPrinter();
    // The preview is one shared instance for the whole program, so its device is remembered here
    // and put back afterwards.
    const QString before = printer.device();
    printer.setDevice(device);
    {
        // The form is built after the device is set, because that is what it chooses its printer
        // from. The block ends its life before the device is put back.
        so_pTicket form;
        form.show();
        auto* list = child<QComboBox>(&form, "cmb_printers");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentText(), chosen);
        // Changing the index from code does not send activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand.
        list->setCurrentIndex(2);
        emit list->activated(2);
        QCOMPARE(printer.device(), device);
    }
    printer.setDevice(before);
    page::PrinterCatalog::setForTesting(std::nullopt);
}

// Saves the sheet, declines to overwrite the file, loads it back and finally tries a file with a
// wrong quantity.
void TestPTicket::files() {
    QTemporaryDir dir;
    const QString path = dir.filePath("monday.pkl");
    Dialogs::Script script;
    click(m_form.get(), "Command2");
    const QStringList listed = sheet(wb());
    script.answerFile(path);
    click(m_form.get(), "btnSave");
    QVERIFY(QFile::exists(path));
    // Saving over it asks; No writes nothing.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // With a changed cell, a save that wrote in spite of the No would alter the file's bytes.
    wb()->setTextRC(1, 5, "9");
    // Three dialogs follow one another: the file choice, the question about replacing it and the
    // notice of the cancelled save.
    script.answerFile(path).answer(MsgAnswer::No).answer(MsgAnswer::Ok);
    click(m_form.get(), "btnSave");
    QCOMPARE(script.messages(),
             (QStringList{"File: " + path + " already exist! Do you want to replace the file?",
                          "Pick Style save Canceled!"}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();
    // Loading gives back every row and the five headings.
    script.answer(MsgAnswer::Yes);
    click(m_form.get(), "Command5");
    // The changed heading shows that loading brings back the headings as well as the cells.
    wb()->setColHeading(2, "changed");
    script.answerFile(path);
    click(m_form.get(), "Command6");
    QCOMPARE(sheet(wb()), listed);
    QStringList headings;
    for (int c = 1; c <= 5; ++c)
        headings << wb()->getText(c, 0);
    QCOMPARE(headings, (QStringList{"Pick?", "Item No", "Color", "Size", "Qty to Pick"}));
    // A malformed picking list is refused.
    wb()->setTextRC(1, 5, "many");
    const QString bad = dir.filePath("bad.pkl");
    // The grid saves the file itself, without the form's button. An empty string is its answer for
    // success.
    QCOMPARE(wb()->save(bad), QString());
    script.clearLog();
    script.answerFile(bad).answer(MsgAnswer::Ok);
    click(m_form.get(), "Command6");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(script.messages().first().startsWith("Error Occured :"));
    QCOMPARE(wb()->textRC(1, 5), QString("many"));
}

// Each wrong or absent criterion stops the action with its own message, and in the end no ticket
// has been written.
void TestPTicket::criteria() {
    Dialogs::Script script;
    // Month 13 and day 40 make no date. The listing by Command2 checks the period too, not only
    // the run.
    child<DateMaskEdit>(m_form.get(), "meperiod(0)")->setText("13/40/26");
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "Command2");
    QCOMPARE(script.messages(), QStringList{so_pTicket::kDateMessage});
    child<DateMaskEdit>(m_form.get(), "meperiod(0)")->setDate(QDate(2026, 5, 1));
    child<QRadioButton>(m_form.get(), "Option1(1)")->click();
    script.clearLog();
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnprint");
    QCOMPARE(script.messages(), QStringList{"Input required here!"});
    QCOMPARE(script.log().first().title, QString("INPUT REQUIRED"));
    child<QRadioButton>(m_form.get(), "Option1(2)")->click();
    QVERIFY(child<QComboBox>(m_form.get(), "Combo1(0)")->isVisible());
    script.clearLog();
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnprint");
    QCOMPARE(script.messages(), QStringList{"Blank not allowded here"});
    // Where the workstation shows the cancel date, the run wants one first.
    IniFile::write(desk::gIniPath, "Select Items to Pick", "Cancel Date", "Y");
    // A second form is opened after the setting is written, since m_form was built without it.
    so_pTicket withCancel;
    withCancel.show();
    child<QRadioButton>(&withCancel, "Option1(1)")->click();
    script.clearLog();
    script.answer(MsgAnswer::Ok);
    click(&withCancel, "btnprint");
    // The customer boxes are empty here as well, so the message shows that the cancel date is
    // checked before them.
    QCOMPARE(script.messages(), QStringList{so_pTicket::kDateMessage});
    QCOMPARE(m_fx->fx.db.count("sopick"), 0);
}

// Browsing from the From box fills both ends of the range with the one choice, first for orders
// and then for customers.
void TestPTicket::lookups() {
    addOrder("S3", 3);  // completed: not listed
    Dialogs::Script script;
    child<QRadioButton>(m_form.get(), "Option2(1)")->click();
    QStringList listed;
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // The handler activates the form itself before it reads the header and the rows.
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        // Column 1, row 2: the second order, S2, so that a lookup which just took the first row
        // would fail.
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    click(m_form.get(), "btnbrowseSo(2)");
    QCOMPARE(header, QString("Open Sales Order List"));
    QCOMPARE(listed, (QStringList{"S1", "S2"}));
    QCOMPARE(child<QLineEdit>(m_form.get(), "txtfrom(2)")->text(), QString("S2"));
    QCOMPARE(child<QLineEdit>(m_form.get(), "txtfrom(3)")->text(), QString("S2"));
    // The customer lookup: From fills both boxes.
    child<QRadioButton>(m_form.get(), "Option1(1)")->click();
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        l.grid()->setActiveCell(1, 1);
        l.pick();
    });
    click(m_form.get(), "btnbrowse(0)");
    QCOMPARE(header, QString("Select Customer"));
    QCOMPARE(child<QLineEdit>(m_form.get(), "txtfrom(0)")->text(), QString("C1"));
    QCOMPARE(child<QLineEdit>(m_form.get(), "txtfrom(1)")->text(), QString("C1"));
}

// Two runs in a row: the first builds a ticket for each open order, the second meets those tickets
// and has to ask about them.
void TestPTicket::run() {
    addOrder("S3", 4);  // cancelled
    // B is an item that is picked in this run, so the cancelled S3 would get a ticket if its state
    // were not looked at.
    addLine("S3", 1, "B", "", "", 1);
    Dialogs::Script script;
    click(m_form.get(), "Command2");
    // The rows are 1 A RED L, 2 A RED M, 3 B and 4 C. S2 orders 2 of B, and the limit of 1 must
    // reach its ticket detail.
    wb()->setTextRC(3, 5, "1");  // B: one of the two
    wb()->setTextRC(4, 1, "");   // C unmarked
    script.answer(MsgAnswer::Yes);
    click(m_form.get(), "btnprint");
    QCOMPARE(script.messages(), QStringList{"Save all transactions ?"});
    // A beep for each ticket built.
    QCOMPARE(script.beeps(), 2);
    QStringList tickets;
    for (Recordset r = m_fx->db().query("SELECT invno, srcsono FROM sopick ORDER BY invno");
         !r.eof(); r.moveNext())
        tickets << r.text(u"invno") + ":" + r.text(u"srcsono");
    QCOMPARE(tickets, (QStringList{"PT00042:S1", "PT00043:S2"}));
    QCOMPARE(m_fx->fx.db.count("sopickdetail", "invno = 'PT00043' AND itemno = 'B' AND qord = 1"),
             1);
    // Two tickets move the series from 42 to 44.
    QCOMPARE(m_fx->db()
                 .query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_pickticket'")
                 .text(u"nnextno"),
             QString("44"));
    // After posting, the sheet is cleared to one blank row and the panel shows the number of
    // tickets built.
    QCOMPARE(sheet(wb()), QStringList{"||||"});
    QCOMPARE(child<QLabel>(m_form.get(), "panelNo")->text(), QString("2"));
    // The next run meets the open tickets; No skips only that order.
    click(m_form.get(), "Command2");
    // Filling the sheet marks every row again, so C has to be unmarked once more.
    wb()->setTextRC(4, 1, "");
    script.clearLog();
    // The answers are for S1's open ticket, S2's open ticket and the final question whether to
    // save.
    script.answer(MsgAnswer::No).answer(MsgAnswer::Yes).answer(MsgAnswer::Yes);
    click(m_form.get(), "btnprint");
    QCOMPARE(script.messages().size(), 3);
    // Check1 unticked: the tickets ship today.
    QVERIFY(script.messages().at(0).startsWith(
        "Open Pick ticket # : PT00042 Expected Shipping "
        "Date:" +
        Clock::today().toString("MM/dd/yy") + " found for Order # : S1."));
    QCOMPARE(script.beeps(), 1);
    // S2 has its first ticket and a new one; S1 was skipped and keeps the one it had.
    QCOMPARE(m_fx->fx.db.count("sopick", "srcsono = 'S2'"), 2);
    QCOMPARE(m_fx->fx.db.count("sopick", "srcsono = 'S1'"), 1);
}

void TestPTicket::runDeclined() {
    Dialogs::Script script;
    click(m_form.get(), "Command2");
    // A read that fails asks to retry; No ends the run with nothing posted.
    m_fx->db().execute("ALTER TABLE sopickdetail RENAME TO sopickdetail_away");
    script.answer(MsgAnswer::No);
    click(m_form.get(), "btnprint");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY(
        script.messages().first().startsWith("Error Occured during Pick Generation.. Err Desc: "));
    QVERIFY(script.messages().first().endsWith(" Press Yes to retry or No to terminate!"));
    // The engine's words, never the statement.
    QVERIFY2(!script.messages().first().contains("SELECT"), qPrintable(script.messages().first()));
    // After a run that broke off, the form must be usable again.
    QVERIFY(m_form->isEnabled());
    m_fx->db().execute("ALTER TABLE sopickdetail_away RENAME TO sopickdetail");
    // No to "Save all transactions ?" posts nothing and leaves the series.
    script.clearLog();
    script.answer(MsgAnswer::No);
    click(m_form.get(), "btnprint");
    QCOMPARE(script.messages(), QStringList{"Save all transactions ?"});
    QCOMPARE(m_fx->fx.db.count("sopick"), 0);
    // The four rows are still there, so the user can run again without listing them anew, and no
    // number has been used up.
    QCOMPARE(wb()->maxRows(), 4);
    QCOMPARE(m_fx->db()
                 .query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_pickticket'")
                 .text(u"nnextno"),
             QString("42"));
}

// Seeing the screen and adding tickets are separate rights: vwr lets the user open it, adr lets
// the run write.
void TestPTicket::rights() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // The form was opened by init before this row existed, so the refusal depends on the rights
    // being read at the click on btnprint.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr) VALUES ('13', "
        "'Pick', 'CLERK', 1, 0)");
    Dialogs::Script script;
    click(m_form.get(), "Command2");
    script.answer(MsgAnswer::Ok);
    click(m_form.get(), "btnprint");
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QCOMPARE(m_fx->fx.db.count("sopick"), 0);
    // Without vwr the screen does not open at all: after the message, showScreen returns null.
    m_fx->db().execute("UPDATE userright SET vwr = 0 WHERE uid = '13'");
    script.answer(MsgAnswer::Ok);
    QCOMPARE(desk::showScreen("so_pTicket", nullptr), nullptr);
    m_fx->db().execute("UPDATE userright SET vwr = 1 WHERE uid = '13'");
    QWidget* screen = desk::showScreen("so_pTicket", nullptr);
    QVERIFY(screen);
    screen->close();
}

// Draws the form in three states: as filled, with the filters in use, and with the cancel date.
// Pictures are written only if the variable names a folder; otherwise the test just checks that
// the filtered form can be drawn.
void TestPTicket::render() {
    const QString dir = qEnvironmentVariable("PICK_PNG_DIR");
    Dialogs::Script script;
    click(m_form.get(), "Command2");
    if (!dir.isEmpty())
        m_form->grab().save(dir + "/so_pTicket.png");
    child<QRadioButton>(m_form.get(), "Option1(2)")->click();
    child<QComboBox>(m_form.get(), "Combo2(0)")->setCurrentIndex(2);
    // As setCurrentIndex does not send activated, the signal is sent by hand to let the form react
    // to the choice.
    emit child<QComboBox>(m_form.get(), "Combo2(0)")->activated(2);
    child<QRadioButton>(m_form.get(), "Option2(1)")->click();
    QVERIFY(!m_form->grab().isNull());
    if (!dir.isEmpty())
        m_form->grab().save(dir + "/so_pTicket_filter.png");
    IniFile::write(desk::gIniPath, "Select Items to Pick", "Cancel Date", "Y");
    so_pTicket withCancel;
    withCancel.show();
    child<QRadioButton>(&withCancel, "Option1(1)")->click();
    if (!dir.isEmpty())
        withCancel.grab().save(dir + "/so_pTicket_cancel.png");
}

QTEST_MAIN(TestPTicket)
#include "tst_pticket.moc"
