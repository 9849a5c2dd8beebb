/*
 * Drives the customer list form against records seeded once, and checks what it prints, what it
 * refuses and how its controls hand on the focus. The printing tests set the form's options, press
 * its print button and read the finished document from a recording sink, with selectRange() and
 * printed() as the shared steps. initTestCase() fixes the clock, printer names, user and report
 * font that the expected texts depend on; tests that need other tables or row counts open a
 * database of their own. The full-disk test has two parts: a parent that starts this program again
 * on a small disk, and the row that runs there.
 */
#include <unistd.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/custlist/CustomerList.h"
#include "reports/custlist/prtcust.h"
#include "tests/reports/CustomerRecords.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/FullTempFolder.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

// Splits a page into header and body: a text run whose top is less than 1900 counts as header, one
// at 1900 or more as body. body() and the font checks in pages() share it, so it has to follow the
// top margin the report uses.
constexpr int kMarginTop = 1900;

// The body texts of every page: what stands below the top margin, in reading order.
QStringList body(const page::Document& doc) {
    // Pages count from 1, so the loop includes pageCount(). The texts of all pages end up in one
    // list, without a mark where a page ends; a document without pages gives an empty list.
    QStringList all;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.box.top() >= kMarginTop)
                all << run.text;
    return all;
}

// Counts the Enter presses that reach the form: those that the control it was pressed in has
// had and passed on.
class EnterAtTheForm : public QObject {
public:
    // Tests expect exactly 1 after one key press: 0 means a control kept the key to itself, 2
    // means the form got it twice.
    int count = 0;

protected:
    // The filter is installed on the form, not on the control. Qt hands a key press to the parent
    // only when the child ignores it, so a press seen here has passed through the control.
    // Key_Return is counted, the keypad's Key_Enter is not.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            ++count;
        // False lets the form handle the event as well; true would swallow the key and change the
        // behaviour being measured.
        return false;
    }
};

// Gives an empty name when nothing has the focus, so that a comparison fails with a readable text
// instead of reading through a null pointer.
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

}  // namespace

// The customer list: its start, its pages and their header, Null columns, a failing query, and
// the list with ship-to addresses (one union, duplicates dropped, both halves selected by the
// customer); on the database under test.
class TestCustList : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Expected names, totals and orders further down are worked out
    // from these records, so a change here has to be carried into pages(), shipToEntries_data()
    // and shipToPages().
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        // P1 is the default printer, which startState() expects to be preselected; pages() picks
        // P2 to show that the choice reaches the print job.
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
        Connection& c = m_db.db();
        records::Customer v;
        v.uid = "C100";
        v.uname = "O'Brien Tools";
        // A single blank, not an empty text. The address prints as address1, blank, address2,
        // blank, city, so C100 shows three blanks between "1 Main St" and "Boston", where C200
        // shows " Suite 2 ".
        v.address2 = QStringLiteral(" ");
        v.custom1 = " c1 ";
        v.custom2 = "c2";
        v.since = QDate(2001, 3, 15);
        records::customer(c, v);
        records::comment(c, "C100", "Pays late; call first | always");
        // The reset puts all fields back to the defaults of records::Customer. Without it C200
        // would inherit the custom fields and the register date of C100.
        v = {};
        v.uid = "C200";
        v.uname = "Baker Supply";
        // An invalid QVariant is bound as SQL NULL. C200 therefore has neither telephone nor
        // contact, and on the page its name is followed directly by "RETAIL".
        v.tel = QVariant();
        v.contact = QVariant();
        v.custom5 = "B";
        records::customer(c, v);
        records::comment(c, "C200", "");
        v = {};
        v.uid = "C250";
        v.uname = "Zeta";
        v.city = "Albany";
        v.st = "NY";
        v.zip = "12207";
        v.custom5 = "A";
        records::customer(c, v);
        // C300 lies outside the range C100 to C250, so it must be missing from the printed range
        // and its total of 3, but present when all customers are listed.
        v = {};
        v.uid = "C300";
        v.uname = "Outside";
        v.custom5 = "C";
        records::customer(c, v);
        // C250's three ship-to addresses, one equal to its own entry but for the letter case,
        // C100's one equal to its own; one of a customer that is not there.
        const auto ship = [&](const char* uid, const char* custno, const char* name,
                              const char* city) {
            // Fields not set here keep the defaults of records::ShipTo. S1, for example, sets only
            // its name and city, and prints as "9 Dock Rd  Salem , MA  01970".
            records::ShipTo s;
            s.uid = uid;
            s.custno = custno;
            s.shiptoname = name;
            s.city = city;
            records::shipTo(c, s);
        };
        ship("S1", "C250", "Zeta Dock", "Salem");
        ship("S2", "C250", "Alpha Yard", "Boston");
        ship("S3", "C250", "Mid Store", "Albany");
        // Every field that is set matches C250's own entry except the case of "ZETA" and "ann".
        // The union is expected to merge the two, which leaves C250 with four entries: its own,
        // S1, S2 and S3.
        records::ShipTo same;
        same.uid = "S4";
        same.custno = "C250";
        same.shiptoname = "ZETA";
        same.tel = "555-0100";
        same.contact = "ann";
        same.address1 = "1 Main St";
        same.address2 = "Suite 2";
        same.city = "Albany";
        same.state = "NY";
        same.zip = "12207";
        records::shipTo(c, same);
        // No customer C999 exists, so this address must not appear in a list that selects by
        // customer; shipToPages() checks that "Orphan" is absent.
        ship("S5", "C999", "Orphan", "Boston");
        // Opens a second connection to the test database, after the records are in. The forms read
        // through this one, while m_db.db() stays the connection that writes.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        report::gReportUserId = QStringLiteral("ANN");
        // A report font of its own: the body takes it, the header does not.
        report::gConfigPath = m_dir.filePath("veskacc.ini");
        IniFile::write(report::gConfigPath, "Report Options", "RFont", "Arial");
    }
    // The clock, the printer names and the config path are set for the whole process, so they are
    // taken back here. The path points into m_dir, whose folder is deleted together with the test
    // object.
    void cleanupTestCase() {
        Clock::setForTesting(std::nullopt);
        page::PrinterCatalog::setForTesting(std::nullopt);
        report::gConfigPath.clear();
    }

    // Checks the form straight after Form_Load, before any input. Both the field list and the sort
    // list hold 16 entries, so the last one is at index 15.
    void startState() {
        prtcust form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Customer Listing"));
        QCOMPARE(form.criteria().fieldList(0)->count(), 16);
        QCOMPARE(form.criteria().fieldList(0)->currentText(), QStringLiteral("Customer No"));
        QCOMPARE(form.criteria().fieldList(0)->itemText(15), QStringLiteral("Register Date"));
        QCOMPARE(form.sortList()->count(), 16);
        QCOMPARE(form.sortList()->currentText(), QStringLiteral("Customer No"));
        QCOMPARE(form.criteria().conditionList(0)->count(), 3);
        QVERIFY(form.criteria().option(0)->isChecked());
        QCOMPARE(form.criteria().option(0)->text(), QStringLiteral("All Customers"));
        QCOMPARE(form.title()->text(), QStringLiteral("Customer List"));
        QCOMPARE(form.shipToBox()->text(), QStringLiteral("Include Shipping Address"));
        QVERIFY(!form.shipToBox()->isChecked());
        QCOMPARE(form.printers()->currentText(), QStringLiteral("P1"));
    }

    // Enter in the criteria controls moves the focus on in tab order (hidden controls passed
    // over) and still reaches the control: a box signals it, and the control passes it on.
    void enterMovesOn_data() {
        QTest::addColumn<int>("mode");      // the criteria option chosen first
        QTest::addColumn<bool>("between");  // row 1's condition "Between"
        QTest::addColumn<bool>("row2");     // row 2's field picked
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("next");
        // Each row gives the option, the two flags, the control that gets Enter and the one
        // expected to have the focus afterwards. The names are Qt object names, which
        // enterMovesOn() looks up with findChild().
        QTest::newRow("printer list") << 0 << false << false << "cmb_printers"
                                      << "Option1_0";
        QTest::newRow("Selected Customer No") << 1 << false << false << "Option1_1"
                                              << "txtfrom_0";
        QTest::newRow("From box") << 1 << false << false << "txtfrom_0"
                                  << "btnbrowseCust_0";
        QTest::newRow("To box") << 1 << false << false << "txtfrom_1"
                                << "btnbrowseCust_1";
        QTest::newRow("Filter By") << 2 << false << false << "Option1_2"
                                   << "Combo1_0";
        QTest::newRow("row 1 field") << 2 << false << false << "Combo1_0"
                                     << "Combo2_0";
        QTest::newRow("row 1 condition") << 2 << false << false << "Combo2_0"
                                         << "Text1_0";
        QTest::newRow("row 1 value") << 2 << false << false << "Text1_0"
                                     << "Combo1_1";
        // With "Between" chosen, row 1 shows its second box and Enter in Text1_0 goes there. In
        // the row above, without it, the same key goes straight on to Combo1_1.
        QTest::newRow("row 1 first of two") << 2 << true << false << "Text1_0"
                                            << "Text1_1";
        QTest::newRow("row 1 second value") << 2 << true << false << "Text1_1"
                                            << "Combo1_1";
        // While row 2 has no field picked, its condition and value are passed over and the focus
        // lands on the sort list, Combo1_2.
        QTest::newRow("row 2 field unpicked") << 2 << false << false << "Combo1_1"
                                              << "Combo1_2";
        QTest::newRow("row 2 field") << 2 << false << true << "Combo1_1"
                                     << "Combo2_1";
        // Value boxes are numbered two to a criteria row: Text1_0 and Text1_1 belong to row 1, so
        // row 2 starts at Text1_2.
        QTest::newRow("row 2 condition") << 2 << false << true << "Combo2_1"
                                         << "Text1_2";
        QTest::newRow("row 2 value") << 2 << false << true << "Text1_2"
                                     << "Combo1_2";
        QTest::newRow("sort list") << 0 << false << false << "Combo1_2"
                                   << "TxtTitle";
    }
    void enterMovesOn() {
        QFETCH(int, mode);
        QFETCH(bool, between);
        QFETCH(bool, row2);
        QFETCH(QString, control);
        QFETCH(QString, next);
        prtcust form;
        form.Form_Load(m_direct.get());
        form.show();
        // Focus can be given only in a window that is really on screen, so the test waits for it
        // before touching the controls.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        report::CriteriaPanel& c = form.criteria();
        // setChecked() does not emit clicked(), so the handler is called by hand. The same holds
        // below for setCurrentIndex(), which does not emit activated(), and Combo1_Click().
        c.option(mode)->setChecked(true);
        c.Option_Click(mode);
        if (between)
            c.conditionList(0)->setCurrentIndex(2);
        if (row2) {
            c.fieldList(1)->setCurrentIndex(1);
            c.Combo1_Click(1);
        }
        // A name that matches no control gives null, and the check stops the row before the
        // pointer is used.
        auto* w = form.findChild<QWidget*>(control);
        QVERIFY(w);
        w->setFocus();
        // Makes sure the starting point is right: a hidden or disabled control would not take the
        // focus, and the key press would then prove nothing.
        QCOMPARE(focusName(), control);
        EnterAtTheForm reached;
        form.installEventFilter(&reached);
        // Only line edits have returnPressed, and a QSignalSpy cannot exist without a signal to
        // watch, so the spy is created just for the boxes and stays empty for lists and options.
        std::optional<QSignalSpy> returned;
        if (auto* box = qobject_cast<QLineEdit*>(w))
            returned.emplace(box, &QLineEdit::returnPressed);
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(focusName(), next);
        QCOMPARE(reached.count, 1);
        if (returned)
            QCOMPARE(returned->count(), 1);
    }

    // Enter in an open list takes the entry it stands on, closes the list and moves on; in row
    // 2's field list the row opens first, so the focus goes to its condition list.
    void enterInAnOpenList_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("next");
        QTest::newRow("row 1 field") << 0 << "Combo2_0";
        QTest::newRow("row 2 field") << 1 << "Combo2_1";
    }
    void enterInAnOpenList() {
        QFETCH(int, row);
        QFETCH(QString, next);
        prtcust form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        report::CriteriaPanel& c = form.criteria();
        c.option(2)->setChecked(true);
        c.Option_Click(2);
        QComboBox* list = c.fieldList(row);
        list->setFocus();
        // Starting from entry 0, one Down stands on entry 1, "Customer Name", whatever the list
        // held before. Row 2 has no field picked at first, so its start has to be set.
        list->setCurrentIndex(0);
        list->showPopup();
        QAbstractItemView* view = list->view();
        // The popup may open only after some turns of the event loop, so its visibility is polled
        // for up to 30 seconds. The keys then go to the view, since an open popup holds the
        // keyboard.
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 30000);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(focusName(), next);
        QCOMPARE(list->currentText(), QStringLiteral("Customer Name"));
        QVERIFY(!view->isVisible());
    }

    // The pages: two rows, a rule and an empty line per customer, the total; the header in
    // Times New Roman whatever the report font.
    void pages() {
        prtcust form;
        form.Form_Load(m_direct.get());
        selectRange(form, "C100", "C250");
        // setCurrentIndex() alone does not emit activated(), so the signal is sent as a user's
        // pick would send it. The printer is checked at the end of the test.
        form.printers()->setCurrentIndex(1);
        form.printers()->activated(1);
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 1);
        const QStringList lines = doc.textLines(1);
        const QStringList header{"Customer List",
                                 "Selected Cust No :C100~C250",
                                 "Date :04/02/24 09:05  By:ANN",
                                 "Page: 1/1",
                                 "Cust No",
                                 "Name",
                                 "Telephone",
                                 "Contact",
                                 "Cust Type",
                                 "Rep",
                                 "Terms",
                                 "Address",
                                 "Comment",
                                 "Cust Field1",
                                 "Cust Field2",
                                 "Reg. Date"};
        // Only the first 16 lines are compared here; the customers' rows that follow on the page
        // are checked through body().
        QCOMPARE(lines.mid(0, header.size()), header);
        const QStringList expected{"C100",
                                   "O'Brien Tools",
                                   "555-0100",
                                   "Ann",
                                   "RETAIL",
                                   "S1",
                                   "NET 30",
                                   "1 Main St   Boston , MA  02110",
                                   "Pays late; call first | always",
                                   " c1 ",
                                   "c2",
                                   "3/15/2001",
                                   "C200",
                                   "Baker Supply",
                                   "RETAIL",
                                   "S1",
                                   "NET 30",
                                   "1 Main St Suite 2 Boston , MA  02110",
                                   "C250",
                                   "Zeta",
                                   "555-0100",
                                   "Ann",
                                   "RETAIL",
                                   "S1",
                                   "NET 30",
                                   "1 Main St Suite 2 Albany , NY  12207",
                                   " Total No of Selected Record :  3"};
        // Joining with a character that none of the texts contains keeps the cell borders in the
        // comparison, and a failure shows the whole page as one string.
        QCOMPARE(body(doc).join(u'#'), expected.join(u'#'));
        // A rule under every customer, and the header's two.
        int rules = 0;
        // A page is a list of drawing operations of different kinds; get_if picks out the lines
        // and gives null for the others.
        for (const page::Op& op : doc.page(1).ops)
            if (const auto* line = std::get_if<page::Line>(&op.what)) {
                ++rules;
                QCOMPARE(line->to.x(), 12240 - 480 - 60);
            }
        // Three customers with one rule each and two rules in the header make 5.
        QCOMPARE(rules, 3 + 2);
        for (const page::TextRun& run : doc.textRuns(1)) {
            if (run.box.top() < kMarginTop) {
                QCOMPARE(run.font.name, QStringLiteral("Times New Roman"));
                // In the header the title is 12 points and the rest 8. In the body all text is 8
                // points, and only the total row is bold.
                QCOMPARE(run.font.size, run.text == u"Customer List" ? 12.0 : 8.0);
                if (run.text.startsWith(u"Page:"))
                    QCOMPARE(run.align, page::HAlign::Right);
            } else {
                QCOMPARE(run.font.name, QStringLiteral("Arial"));
                QCOMPARE(run.font.size, 8.0);
                QCOMPARE(run.font.bold, run.text.startsWith(u" Total"));
            }
            if (run.text == u"NET 30")
                QCOMPARE(run.align, page::HAlign::Right);
            if (run.text == u"S1")
                QCOMPARE(run.align, page::HAlign::Center);
        }
        // The sink still holds the job at this point, because printed() clears it at its start and
        // not at its end.
        QCOMPARE(m_sink.jobs().front().request.printer, QStringLiteral("P2"));
        picture::savePage(doc, 1, "custlist-page.png");
    }

    // Forty customers in a database of their own fill three pages. The page count and the
    // selection line must stand on each of them, while the total is looked for on page 3. value(1)
    // gives an empty text if a page has too few lines, so the comparison fails cleanly.
    void pageNumbersAndTheCriteriaLine() {
        TestDatabase db;
        records::customers(db.db(), 40, QStringLiteral("C1"));
        DirectTable direct(db.connect());
        prtcust form;
        form.Form_Load(&direct);
        selectRange(form, "C100", "C250");
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 3);
        for (int p = 1; p <= 3; ++p) {
            const QStringList lines = doc.textLines(p);
            QVERIFY(lines.contains(QStringLiteral("Page: %1/3").arg(p)));
            QCOMPARE(lines.value(1), QStringLiteral("Selected Cust No :C100~C250"));
        }
        QVERIFY(doc.contains(3, u" Total No of Selected Record :  40"));
    }

    // Filter By is chosen but row 1 gets no value. The form must stop with one message and hand
    // the sink no job.
    void emptyRow1IsRefused() {
        prtcust form;
        form.Form_Load(m_direct.get());
        form.criteria().option(2)->setChecked(true);
        form.criteria().Option_Click(2);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.button(0)->click();
        QCOMPARE(script.messages(), QStringList{"Blank not allowded here"});
        QVERIFY(sink.jobs().empty());
    }

    void refusedQueryShowsItsMessage() {
        TestDatabase db;
        db.db().execute("DROP TABLE m_cust");
        DirectTable direct(db.connect());
        // The first pass runs the plain list with m_cust gone, the second the ship-to list with
        // shipto gone as well. Since both tables are missing by then, the second message has to
        // name shipto.
        for (const bool shipTo : {false, true}) {
            prtcust form;
            form.Form_Load(&direct);
            form.shipToBox()->setChecked(shipTo);
            if (shipTo)
                db.db().execute("DROP TABLE shipto");
            page::RecordingPrintSink sink;
            fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
            // The script starts after Form_Load, so it records the messages of the print run
            // alone, and there must be exactly one.
            Dialogs::Script script;
            script.answer(MsgAnswer::Ok);
            form.button(0)->click();
            QCOMPARE(script.messages().size(), 1);
            const QString table = shipTo ? QStringLiteral("shipto") : QStringLiteral("m_cust");
            QVERIFY2(script.messages().front().contains(table, Qt::CaseInsensitive),
                     qPrintable(script.messages().front()));
            QVERIFY(sink.jobs().empty());
        }
    }

    // The callback runs while the preview is open, inside click(). At that moment the page must be
    // complete and the connection out of its transaction, so that a preview left open holds no
    // database lock.
    void previewIsModal() {
        prtcust form;
        form.Form_Load(m_direct.get());
        Dialogs::Script script;
        bool shown = false;
        script.onForm({}, [&](QDialog& d) {
            const auto doc = static_cast<fVantorPrint&>(d).vsPrinter().document();
            shown = doc && doc->contains(1, u"Baker Supply");
            QVERIFY(!m_direct->connection().inTransaction());
        });
        // The flag is tested after the click because a callback that was never called would
        // otherwise let the test pass.
        form.button(1)->click();
        QVERIFY(shown);
    }

    // The ship-to list: entries as the union gives them, in the order chosen.
    void shipToEntries_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("names");
        // The customer's own entry first, then its ship-to addresses by their key.
        QTest::newRow("a customer and its three ship-tos stand together")
            << 0 << 0 << QStringList{"O'Brien Tools", "Baker Supply", "Zeta",   "Zeta Dock",
                                     "Alpha Yard",    "Mid Store",    "Outside"};
        // The sort compares each entry's own name, so C250's addresses part from it: "Alpha Yard"
        // comes first and "Zeta Dock" last.
        QTest::newRow("by name, each ship-to at its own name")
            << 0 << 1 << QStringList{"Alpha Yard", "Baker Supply", "Mid Store", "O'Brien Tools",
                                     "Outside",    "Zeta",         "Zeta Dock"};
        // Custom5 is A for C250, B for C200 and C for C300, and a ship-to address sorts by its
        // customer's value. Within the four entries of C250 the name decides.
        QTest::newRow("by status, the customer's custom5")
            << 0 << 10 << QStringList{"O'Brien Tools", "Alpha Yard",   "Mid Store", "Zeta",
                                      "Zeta Dock",     "Baker Supply", "Outside"};
        // The filter tests the customer, not the address: "Alpha Yard" is in Boston and "Zeta
        // Dock" in Salem, yet both stay because C250 itself is in Albany.
        QTest::newRow("filter City Albany: its customers and all their ship-tos")
            << 2 << 1 << QStringList{"Alpha Yard", "Mid Store", "Zeta", "Zeta Dock"};
    }
    void shipToEntries() {
        QFETCH(int, mode);
        QFETCH(int, sort);
        QFETCH(QStringList, names);
        prtcust form;
        form.Form_Load(m_direct.get());
        form.criteria().option(mode)->setChecked(true);
        form.criteria().Option_Click(mode);
        if (mode == 2) {
            form.criteria().fieldList(0)->setCurrentIndex(3);
            form.criteria().conditionList(0)->setCurrentIndex(1);
            form.criteria().valueBox(0)->setText("Albany");
        }
        form.sortList()->setCurrentIndex(sort);
        // Takes the selection from the form but runs the statement directly, so that order and
        // duplicates are checked without page layout in between.
        const auto s = form.selection();
        QVERIFY(s);
        const custlist::Statement st = custlist::shipToListStatement(*s);
        report::ReportReader reader(m_direct->connection());
        QStringList got = records::column(reader.query(st.sql, st.params), u"uname");
        // Of two entries that differ in letter case only, either may stand.
        for (QString& name : got)
            if (name == u"ZETA")
                name = QStringLiteral("Zeta");
        QCOMPARE(got, names);
    }

    // The pages of the ship-to list: the customer's number on each of its entries, the second
    // row of three columns, empty cells for Null telephone and contact, the count of entries.
    void shipToPages() {
        prtcust form;
        form.Form_Load(m_direct.get());
        selectRange(form, "C200", "C250");
        form.shipToBox()->setChecked(true);
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 1);
        const QStringList lines = doc.textLines(1);
        // The first ten header texts are skipped. In the plain list "Comment" follows "Address";
        // here "Cust Field1" does, so the ship-to list has no comment column.
        QCOMPARE(lines.mid(10, 4), (QStringList{"Terms", "Address", "Cust Field1", "Cust Field2"}));
        const QStringList got = body(doc);
        QCOMPARE(got.mid(0, 6), (QStringList{"C200", "Baker Supply", "RETAIL", "S1", "NET 30",
                                             "1 Main St Suite 2 Boston , MA  02110"}));
        QCOMPARE(got.count(u"C250"_qs), 4);
        // C250's own entry, then its ship-to addresses by their key.
        const QStringList own{"Zeta", "Zeta Dock", "Alpha Yard", "Mid Store"};
        QStringList names;
        for (const QString& text : got)
            if (own.contains(text, Qt::CaseInsensitive))
                names << (text == u"ZETA" ? u"Zeta"_qs : text);  // either spelling may stand
        QCOMPARE(names, own);
        QVERIFY(got.contains(u"9 Dock Rd  Salem , MA  01970"_qs));
        QVERIFY(!got.contains(u"Orphan"_qs));
        // C200 gives one entry and C250 four, which makes 5. The total counts entries, not
        // customers.
        QCOMPARE(got.last(), QStringLiteral(" Total No of Selected Record :  5"));
        picture::savePage(doc, 1, "custlist-shipto-page.png");
    }

    void fullTemporaryFolder_data() {
        QTest::addColumn<int>("room");  // bytes the temporary folder still takes
        QTest::newRow("full") << 0;
        QTest::newRow("4 KiB free") << 4096;
    }
    // The parent: the row run with the temporary folder on a small disk of its own.
    void fullTemporaryFolder() {
        // The same program runs as parent and as child. Inside the small disk this function steps
        // aside, otherwise it would start itself again.
        if (smalldisk::inside())
            QSKIP("The row itself runs in onTheFullTemporaryFolder.");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString why;
        const auto run = fulltemp::run(
            u"onTheFullTemporaryFolder:"_qs + QString::fromLatin1(QTest::currentDataTag()),
            dir.path(), &why);
        if (!run)
            QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_qs + why));
        QVERIFY2(run->exitCode == 0, qPrintable(run->output));
        // An exit code of 0 is not enough, because a skipped test also ends with 0. The PASS line
        // proves that the child really ran the row.
        QVERIFY2(run->output.contains(u"PASS   : TestCustList::onTheFullTemporaryFolder("_qs),
                 qPrintable(run->output));
    }
    // Sharing the rows keeps the data tags equal, so the tag the parent passes on finds its row in
    // the child.
    void onTheFullTemporaryFolder_data() { fullTemporaryFolder_data(); }
    // The list printed on the system's default printer while the temporary folder cannot take
    // its job whole: the report says that it did not print and that the disk is full, and the
    // scheduler is handed nothing. With room again it prints.
    void onTheFullTemporaryFolder() {
        if (!smalldisk::inside())
            QSKIP("Runs on the small disk of fullTemporaryFolder only.");
        QFETCH(int, room);
        CupsTestServer cups;
        if (!cups.isRunning())
            QSKIP(qPrintable(u"no print scheduler: "_qs + cups.error()));
        QVERIFY2(cups.addQueue(u"OfficePDF"_qs), qPrintable(cups.error()));
        QVERIFY(cups.run(u"lpadmin"_qs, {u"-d"_qs, u"OfficePDF"_qs}));
        // Removes the made-up names P1 and P2 so that the catalog can offer the queue that was
        // just set as default.
        page::PrinterCatalog::setForTesting(std::nullopt);
        prtcust form;
        form.Form_Load(m_direct.get());
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);  // the system's printers
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        fulltemp::Full full(room);
        QVERIFY(full.isFull());
        form.button(0)->click();
        // The job folder carries the user's numeric id, so the expected message is put together at
        // run time.
        const QString said =
            u"The report did not print. The print job for the printer OfficePDF could not be "
            u"written whole: the disk of "_qs +
            full.folder() + u"/ledger-textjobs-"_qs + QString::number(::getuid()) +
            u" is full. Nothing was sent to the printer."_qs;
        QCOMPARE(script.messages(), QStringList{said});
        QVERIFY(cups.jobs().isEmpty());
        // The failed attempt must not leave a partly written job file behind.
        QCOMPARE(full.files(), QStringList());

        full.makeRoom();
        form.button(0)->click();
        // The list still holds just the first message, so the second print ran without one.
        QCOMPARE(script.messages(), QStringList{said});
        const QList<CupsTestServer::Job> jobs = cups.jobs();
        QCOMPARE(jobs.size(), 1);
        // The finished job is larger than the room that was left, which confirms that it could not
        // have fitted in the 4096-byte row either.
        QVERIFY(QFileInfo(jobs[0].file).size() > room);
        // The tests share one process, so the fixed printer names are put back for whatever runs
        // next.
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
    }

private:
    static void selectRange(prtcust& form, const char* from, const char* to) {
        form.criteria().option(1)->setChecked(true);
        form.criteria().Option_Click(1);
        form.criteria().rangeBox(0)->setText(from);
        form.criteria().rangeBox(1)->setText(to);
    }
    // Presses the print button and returns the page document. If a dialog came up, or the sink did
    // not receive exactly one job, the result is an empty document, on which the caller's page
    // checks fail. The document is returned by value, so a later clear() of the sink does not
    // touch it.
    page::Document printed(prtcust& form) {
        m_sink.clear();
        fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
        Dialogs::Script script;
        form.button(0)->click();
        if (!script.log().isEmpty() || m_sink.jobs().size() != 1)
            return {};
        return m_sink.jobs().front().document;
    }

    // Members are destroyed in reverse order, so m_direct closes its connection before m_db goes.
    QTemporaryDir m_dir;
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    page::RecordingPrintSink m_sink;
};

QTEST_MAIN(TestCustList)
#include "tst_custlist.moc"
