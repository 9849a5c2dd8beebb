/*
 * Drives the vendor label form through its widgets and compares what it shows, selects, prints and
 * leaves in the ini file with expected values. One database of five vendors and one DirectTable
 * are set up before the first test and shared by the rest, while each test builds its own form and
 * calls Form_Load before touching it. Printed output goes through the shared fVantorPrint instance
 * into a recording sink, whose jobs the tests read back. A Dialogs::Script stands in wherever a
 * run could bring up a message or the preview.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/vendlabel/vndlabel.h"
#include "tests/reports/VendorRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

// Used twice: as the program name registered in the ini file and as the key running() reads back,
// so both must stay the same.
constexpr char kProgram[] = "vendlabel";

// The names on the labels of a document in reading order, with their boxes' corners.
QStringList names(const page::Document& doc) {
    // Entries read text@left,top, with the box's top worked out from the run: a name whose run
    // starts at 720 plus its own height gives 720, which divides evenly and is listed as
    // "...,720". Lines further down a label leave a remainder and are skipped.
    QStringList list;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const page::TextRun& run : doc.textRuns(p)) {
            // A name line stands one line below its box's top; every box's top is a whole
            // number of half inches.
            if ((run.box.top() - run.box.height()) % 720 == 0)
                list << QStringLiteral("%1@%2,%3")
                            .arg(run.text)
                            .arg(run.box.left())
                            .arg(run.box.top() - run.box.height());
        }
    }
    return list;
}

}  // namespace

// The vendor mailing label form: its start, the count box, the printer, which layout runs and
// what it selects on the database under test, and the program's end after a run that reached
// its end.
class TestVendLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Two printers with P1 as the default: startState expects P1 preselected, and
        // chosenPrinterReceivesTheOutput needs a second one to switch to.
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
        Connection& c = m_db.db();
        const auto add = [&](const char* uid, const char* name, const char* city) {
            records::Vendor v;
            v.uid = uid;
            v.uname = name;
            v.city = city;
            records::vendor(c, v);
        };
        // The rows are chosen so that number, name and city each give a different order. Two names
        // start with O'B, and OBrien without the apostrophe must not match them.
        add("A100", "O'Brien Tools", "Denver");
        add("B200", "Baker Supply", "Austin");
        add("B300", "O'Bx", "Chicago");
        // Explicit null variants, so that nullColumnsPrintEmpty has a vendor with real nulls
        // instead of empty strings.
        records::Vendor n;
        n.uid = "C100";
        n.uname = "Nulls";
        n.city = "Boston";
        n.tel = QVariant();
        n.address2 = QVariant();
        n.country = QVariant();
        records::vendor(c, n);
        add("D100", "OBrien", "Albany");
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        // The ini file lies in the temporary directory, so the Running key is written and read
        // there and disappears with it.
        report::gRptIniPath = m_dir.filePath("veskRpt.ini");
        report::gProgramFile = QString::fromLatin1(kProgram);
    }
    void cleanupTestCase() { page::PrinterCatalog::setForTesting(std::nullopt); }
    // Qt Test calls this before each test function and again before each data row, so job counts
    // start from zero every time.
    void init() {
        m_sink.clear();
        fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
    }

    void startState() {
        vndlabel form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Vendor Mailing"));
        report::CriteriaPanel& panel = form.criteria();
        QVERIFY(panel.option(0)->isChecked());
        // The form is never shown in this test, so isVisible() would be false for everything;
        // isVisibleTo(&form) tells whether the widget itself is hidden.
        for (const char* name : {"txtfrom_0", "txtfrom_1", "btnbrowseCust_0", "btnbrowseCust_1",
                                 "Label1_0", "Label1_1", "Combo1_0", "Label1_3", "Text1"}) {
            QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(w && !w->isVisibleTo(&form), name);
        }
        QCOMPARE(panel.fieldList(0)->currentText(), QStringLiteral("Vendor No"));
        QCOMPARE(panel.fieldList(0)->count(), 7);
        QCOMPARE(form.sortList()->currentText(), QStringLiteral("Vendor No"));
        QCOMPARE(form.sortList()->count(), 7);
        QCOMPARE(form.labelList()->currentText(), QStringLiteral("Laser Label (Avery 5160)"));
        QCOMPARE(form.labelList()->itemText(1), QStringLiteral("Dot Matrix Label (Avery 4013)"));
        QCOMPARE(form.labelCount()->text(), QStringLiteral("1"));
        QCOMPARE(form.printers()->currentText(), QStringLiteral("P1"));

        // "Filter By" shows the field list, "Begin with:" and its emptied box.
        panel.valueBox(0)->setText("x");
        // setChecked() does not emit clicked(), so Option_Click is called by hand, here and in the
        // other tests that choose an option.
        panel.option(2)->setChecked(true);
        panel.Option_Click(2);
        QVERIFY(panel.fieldList(0)->isVisibleTo(&form));
        QCOMPARE(form.findChild<QLabel*>("Label1_3")->text(), QStringLiteral("Begin with:"));
        QVERIFY(form.findChild<QLineEdit*>("Text1")->isVisibleTo(&form));
        QCOMPARE(panel.valueBox(0)->text(), QString());
        QVERIFY(!panel.conditionList(0)->isVisibleTo(&form));
    }

    void countBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "12"
                                << "12";
        QTest::newRow("two at most") << "123"
                                     << "12";
        QTest::newRow("no letter, sign or point") << "a-.+7"
                                                  << "7";
    }
    void countBox() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        vndlabel form;
        form.Form_Load(m_direct.get());
        // The box starts with "1", which would take one of the two places and spoil the expected
        // text.
        form.labelCount()->clear();
        QTest::keyClicks(form.labelCount(), typed);
        QCOMPARE(form.labelCount()->text(), shown);
    }

    void enterMovesOnWithoutTyping() {
        vndlabel form;
        form.Form_Load(m_direct.get());
        form.show();
        // Keyboard focus is only dependable once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.labelCount()->setFocus();
        Dialogs::Script script;
        QTest::keyClick(form.labelCount(), Qt::Key_Return);
        QCOMPARE(form.labelCount()->text(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), form.button(0));
        QVERIFY(script.log().isEmpty());
    }

    // What the layouts select and in which order, on both stocks.
    void selection_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("vendors");
        // Columns are option, field index, from, to, sort index and the expected numbers in order.
        // Index 0 is the vendor number, 1 the name and 3 the city.
        QTest::newRow("all by number")
            << 0 << 0 << ""
            << "" << 0 << QStringList{"A100", "B200", "B300", "C100", "D100"};
        QTest::newRow("all by city")
            << 0 << 0 << ""
            << "" << 3 << QStringList{"D100", "B200", "C100", "B300", "A100"};
        // The upper bound is compared as plain text, not as a prefix: "D100" sorts after "D", so
        // D100 stays out.
        QTest::newRow("range B to D") << 1 << 0 << "B"
                                      << "D" << 0 << QStringList{"B200", "B300", "C100"};
        // Lower case input finds "O'Brien Tools" and "O'Bx", so the match ignores case, and the
        // apostrophe has to reach the query intact.
        QTest::newRow("name begins with o'b") << 2 << 1 << "o'b"
                                              << "" << 0 << QStringList{"A100", "B300"};
        // An empty prefix keeps all five vendors; the result then shows just the sort by name.
        QTest::newRow("begins with nothing")
            << 2 << 3 << ""
            << "" << 1 << QStringList{"B200", "C100", "A100", "B300", "D100"};
        // If % acted as a wildcard, all five vendors would come back instead of none.
        QTest::newRow("a typed % is a character") << 2 << 1 << "%"
                                                  << "" << 0 << QStringList{};
    }
    void selection() {
        QFETCH(int, mode);
        QFETCH(int, field);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, sort);
        QFETCH(QStringList, vendors);
        vndlabel form;
        form.Form_Load(m_direct.get());
        report::CriteriaPanel& panel = form.criteria();
        panel.option(mode)->setChecked(true);
        panel.Option_Click(mode);
        if (mode == 1) {
            panel.rangeBox(0)->setText(from);
            panel.rangeBox(1)->setText(to);
        } else if (mode == 2) {
            panel.fieldList(0)->setCurrentIndex(field);
            panel.valueBox(0)->setText(from);
        }
        form.sortList()->setCurrentIndex(sort);
        // Runs the form's own statement with its parameters without printing. The lists are
        // compared element by element, so a wrong order fails as well as a wrong selection.
        const vndlabel::Statement s = form.statement();
        report::ReportReader reader(m_direct->connection());
        QCOMPARE(records::uids(reader.query(s.sql, s.params)), vendors);
    }

    void layoutOfTheStock() {
        for (int stock = 0; stock < 2; ++stock) {
            vndlabel form;
            form.Form_Load(m_direct.get());
            form.criteria().option(2)->setChecked(true);
            form.criteria().Option_Click(2);
            form.criteria().fieldList(0)->setCurrentIndex(1);
            form.criteria().valueBox(0)->setText("O'B");
            form.labelList()->setCurrentIndex(stock);
            form.labelCount()->setText("2");
            // init() runs once for the whole function, so the second stock has to drop the first
            // one's job itself.
            m_sink.clear();
            fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
            Dialogs::Script script;
            form.button(0)->click();
            QVERIFY(script.log().isEmpty());
            QCOMPARE(int(m_sink.jobs().size()), 1);
            // Two vendors with two copies each make four labels, the copies of a vendor following
            // one another. Stock 0 sets three across, 3974 apart (400, 4374, 8348), and the fourth
            // wraps to the left edge 1440 lower. Stock 1 has a single column starting at 0 with
            // the same step of 1440.
            const QStringList expected =
                stock == 0 ? QStringList{"O'Brien Tools@400,720", "O'Brien Tools@4374,720",
                                         "O'Bx@8348,720", "O'Bx@400,2160"}
                           : QStringList{"O'Brien Tools@400,0", "O'Brien Tools@400,1440",
                                         "O'Bx@400,2880", "O'Bx@400,4320"};
            QCOMPARE(names(m_sink.jobs().front().document), expected);
        }
    }

    void nullColumnsPrintEmpty() {
        vndlabel form;
        form.Form_Load(m_direct.get());
        form.criteria().option(1)->setChecked(true);
        form.criteria().Option_Click(1);
        // Equal bounds pick exactly one vendor, since both ends of the range are included.
        form.criteria().rangeBox(0)->setText("C100");
        form.criteria().rangeBox(1)->setText("C100");
        Dialogs::Script script;
        form.button(0)->click();
        QVERIFY(script.log().isEmpty());
        QCOMPARE(int(m_sink.jobs().size()), 1);
        // The null second address line leaves no gap between street and city. The two blanks
        // ending the last line are part of the expected text.
        QCOMPARE(m_sink.jobs().front().document.textLines(1),
                 (QStringList{"Nulls", "1 Main St", "Boston, MA 02110  "}));
    }

    void chosenPrinterReceivesTheOutput() {
        vndlabel form;
        form.Form_Load(m_direct.get());
        form.printers()->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), the signal a user's choice would send, so
        // it is emitted here.
        form.printers()->activated(1);
        QCOMPARE(fVantorPrint::instance().vsPrinter().device(), QStringLiteral("P2"));
        fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
        Dialogs::Script script;
        form.button(0)->click();
        QCOMPARE(int(m_sink.jobs().size()), 1);
        QCOMPARE(m_sink.jobs().front().request.printer, QStringLiteral("P2"));
    }

    // After a print, or after the preview closes, the program has ended: the form closed and
    // its Running key empty.
    void endsAfterARun_data() {
        QTest::addColumn<bool>("preview");
        QTest::newRow("print") << false;
        QTest::newRow("preview") << true;
    }
    void endsAfterARun() {
        QFETCH(bool, preview);
        // Fills the Running key first; otherwise the empty key expected at the end would prove
        // nothing.
        report::registerRunning(report::gRptIniPath, report::gProgramFile, 4242);
        auto* form = new vndlabel;
        new report::ReportSession(form);
        form->Form_Load(m_direct.get());
        form->show();
        QVERIFY(!running().isEmpty());
        Dialogs::Script script;
        bool shown = false;
        if (preview)
            script.onForm({}, [&](QDialog& d) {
                // Runs while the preview is up, and its result is read right after click()
                // returns. In the print row no handler is set, so shown stays false and equals
                // preview there too.
                shown = static_cast<fVantorPrint&>(d).vsPrinter().document()->contains(
                    1, u"Baker Supply");
            });
        form->button(preview ? 1 : 0)->click();
        QCOMPARE(shown, preview);
        // Reading the form here and deleting it below relies on closing only hiding it, not
        // destroying it.
        QVERIFY(!form->isVisible());
        QCOMPARE(running(), QString());
        // Opening and closing the preview sends nothing to the printer.
        QCOMPARE(int(m_sink.jobs().size()), preview ? 0 : 1);
        delete form;
    }

    void failureKeepsTheFormOpen() {
        // A separate database, because dropping the table in the shared one would break the other
        // tests.
        TestDatabase db;
        db.db().execute("DROP TABLE vendor");
        DirectTable direct(db.connect());
        report::registerRunning(report::gRptIniPath, report::gProgramFile, 4242);
        vndlabel form;
        auto* session = new report::ReportSession(&form);
        form.Form_Load(&direct);
        form.show();
        // Stock and count are moved off their defaults, so that a form reset by the failure would
        // be noticed.
        form.labelList()->setCurrentIndex(1);
        form.labelCount()->setText("3");
        Dialogs::Script script;
        // The answer must be queued before the click, as the message comes up during it.
        script.answer(MsgAnswer::Ok);
        form.button(0)->click();
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().front().contains(u"vendor", Qt::CaseInsensitive),
                 qPrintable(script.messages().front()));
        QVERIFY(m_sink.jobs().empty());
        QVERIFY(form.isVisible());
        QCOMPARE(form.labelList()->currentIndex(), 1);
        QCOMPARE(form.labelCount()->text(), QStringLiteral("3"));
        QVERIFY(!running().isEmpty());
        // The failed run did not end the program, so the test unloads the session itself.
        session->unload();
    }

private:
    QString running() const {
        return IniFile::read(report::gRptIniPath, "Running", QString::fromLatin1(kProgram));
    }

    QTemporaryDir m_dir;
    TestDatabase m_db;
    // Declared after m_db so that it is destroyed first, while the database it was connected to
    // still exists.
    std::unique_ptr<DirectTable> m_direct;
    page::RecordingPrintSink m_sink;
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestVendLabel)
#include "tst_vendlabel.moc"
