/*
 * Runs the vendor list form against a test database holding five vendors and checks what its
 * criteria select, what it prints and what it refuses. The first slot fixes the clock, the
 * printers, the user and the report font, and later slots rely on those values in the text they
 * expect. Two private helpers carry most checks: one runs the form's selection as a query and
 * returns vendor numbers, the other clicks the print button and returns the recorded document.
 * Tests that need other tables or many vendors build a database of their own.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/vendlist/VendorList.h"
#include "reports/vendlist/prtvend.h"
#include "tests/reports/VendorRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

// One criteria row as list indexes and texts. In the data below, field 0 is the vendor number, 1
// the name, 3 the city and 5 the zip; condition 0 is Begin With, 1 Equals and 2 Between. Only
// Between uses value2.
struct FilterSetting {
    int field = 0;
    int condition = 0;
    QString value1;
    QString value2;
};

// Fills a row in the order a user would: field, its click handler, condition, values. The
// condition and values come last, so nothing the handler does to the row can overwrite them. Each
// row owns two value boxes: row 0 has boxes 0 and 1, row 1 has boxes 2 and 3.
void setRow(report::CriteriaPanel& panel, int row, const FilterSetting& s) {
    panel.fieldList(row)->setCurrentIndex(s.field);
    panel.Combo1_Click(row);
    panel.conditionList(row)->setCurrentIndex(s.condition);
    panel.valueBox(2 * row)->setText(s.value1);
    panel.valueBox(2 * row + 1)->setText(s.value2);
}

}  // namespace

// Lets the test data table carry the struct through QVariant for addColumn and QFETCH. The macro
// specializes a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(FilterSetting)

// The vendor list: its criteria as a table of the vendors they select, the pages and their
// header, Null columns and a failing query; on the database under test.
class TestVendList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The printed header shows this time as "04/02/24 09:05"; with the real clock the expected
        // text would change on each run.
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
        Connection& c = m_db.db();
        records::Vendor v;
        // The names differ in just what the filters must tell apart: an apostrophe (O'Brien Tools,
        // O'Bx), a leading blank before it ( O'Brien) and no apostrophe at all (OBrien).
        v.uid = "A100";
        v.uname = "O'Brien Tools";
        v.zip = "10001";
        records::vendor(c, v);
        v.uid = "B200";
        v.uname = "Baker Supply";
        v.zip = "02110";
        // Without a second address line the printed address keeps two blanks between street and
        // city, as pages() expects.
        v.address2 = QString();
        // The blanks around c1 must survive into the printed row.
        v.custom1 = " c1 ";
        v.custom2 = "c2";
        records::vendor(c, v);
        // Resets the record, so B200's zip, address and custom fields do not carry over to the
        // next vendor.
        v = {};
        v.uid = "B300";
        v.uname = "O'Bx";
        v.zip = "20000";
        v.city = "Albany";
        records::vendor(c, v);
        v = {};
        v.uid = "C100";
        v.uname = " O'Brien";
        // Null columns. The Null telephone yields no text at all in the printed row, while the
        // cells after it still print.
        v.tel = QVariant();
        v.address2 = QVariant();
        v.country = QVariant();
        records::vendor(c, v);
        v = {};
        v.uid = "D100";
        v.uname = "OBrien";
        records::vendor(c, v);
        // The forms read through a connection of their own, opened once the vendors are in.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        report::gReportUserId = QStringLiteral("ANN");
        // A report font of its own: the body takes it, the header does not.
        report::gConfigPath = m_dir.filePath("veskacc.ini");
        IniFile::write(report::gConfigPath, "Report Options", "RFont", "Courier New");
    }
    // Puts back the clock, the printer catalog and the config path, which are set for the whole
    // process and not for one form.
    void cleanupTestCase() {
        Clock::setForTesting(std::nullopt);
        page::PrinterCatalog::setForTesting(std::nullopt);
        report::gConfigPath.clear();
    }

    void startState() {
        prtvend form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Vender Listing"));
        QCOMPARE(form.criteria().fieldList(0)->currentText(), QStringLiteral("Vendor No"));
        QCOMPARE(form.criteria().fieldList(1)->currentText(), QStringLiteral("Vendor No"));
        QCOMPARE(form.sortList()->currentText(), QStringLiteral("Vendor No"));
        QCOMPARE(form.sortList()->count(), 10);
        QCOMPARE(form.criteria().conditionList(0)->currentText(), QStringLiteral("Begin With"));
        QCOMPARE(form.criteria().conditionList(1)->currentText(), QStringLiteral("Begin With"));
        QVERIFY(form.criteria().option(0)->isChecked());
        // isHidden tells whether the widget itself was hidden. isVisible would be false for every
        // widget here, as the form is never shown.
        QVERIFY(form.criteria().rangeBox(0)->isHidden());
        QVERIFY(form.criteria().filterFrame()->isHidden());
        QCOMPARE(form.title()->text(), QStringLiteral("Vender List"));
        QCOMPARE(form.printers()->currentText(), QStringLiteral("P1"));
    }

    // Walks through the range option with two lookups, then checks the selection, the criteria
    // text and typing into a box.
    void rangeWithTheLookup() {
        prtvend form;
        form.Form_Load(m_direct.get());
        report::CriteriaPanel& panel = form.criteria();
        // Picks are handed out in call order, B200 for From and C100 for To. A third lookup would
        // find the list empty.
        QStringList picks{"B200", "C100"};
        QStringList startIds;
        // Takes the place of the lookup window and notes the ID each lookup starts from. It
        // captures the local lists by reference, so it must not be called once this test has
        // returned.
        panel.setLookupRunner([&](const lookup::LookupDefinition& d) -> std::optional<QString> {
            startIds << d.argStartID;
            return picks.takeFirst();
        });
        // setChecked does not emit clicked, so the option's handler is called by hand; the other
        // tests do the same.
        panel.option(1)->setChecked(true);
        panel.Option_Click(1);
        // The first pick lands in both boxes, giving the range B200 to B200. The second one
        // changes only the To box.
        panel.btnbrowse_Click(0);
        QCOMPARE(panel.rangeBox(0)->text(), QStringLiteral("B200"));
        QCOMPARE(panel.rangeBox(1)->text(), QStringLiteral("B200"));
        panel.btnbrowse_Click(1);
        QCOMPARE(panel.rangeBox(0)->text(), QStringLiteral("B200"));
        QCOMPARE(panel.rangeBox(1)->text(), QStringLiteral("C100"));
        QCOMPARE(startIds, (QStringList{"", "B200"}));  // the To lookup opens at From
        // Both ends belong to the range: B200 and C100 are selected along with B300 between them,
        // while A100 and D100 fall outside.
        QCOMPARE(selected(form), (QStringList{"B200", "B300", "C100"}));
        QCOMPARE(form.criteriaLine(), QStringLiteral("Selected Vend No :B200~C100"));

        panel.rangeBox(0)->clear();
        // Sends real key events to check that lower case input turns into capitals as it is typed.
        QTest::keyClicks(panel.rangeBox(0), "abc");
        QCOMPARE(panel.rangeBox(0)->text(), QStringLiteral("ABC"));
    }

    void filterRows_data() {
        QTest::addColumn<FilterSetting>("row1");
        QTest::addColumn<FilterSetting>("row2");
        QTest::addColumn<QStringList>("vendors");
        // Stands for an unused second row; filterRows leaves the row untouched when it gets this.
        const FilterSetting none{0, 0, {}, {}};
        // OBrien is left out for want of the apostrophe, and C100 because its name starts with a
        // blank.
        QTest::newRow("Begin With O'B on the name")
            << FilterSetting{1, 0, "O'B", {}} << none << QStringList{"A100", "B300"};
        QTest::newRow("Begin With counts a leading blank")
            << FilterSetting{1, 0, " O'B", {}} << none << QStringList{"C100"};
        // Equals drops the outer blanks and ignores case, so the typed text finds "Baker Supply".
        QTest::newRow("Equals trims")
            << FilterSetting{1, 1, "  baker supply ", {}} << none << QStringList{"B200"};
        // A missing upper value does not mean an open end: nothing is selected, though 10001 and
        // 20000 lie above 10000.
        QTest::newRow("Between 10000 and nothing")
            << FilterSetting{5, 2, "10000", {}} << none << QStringList{};
        // The upper end is included, so B300 with zip 20000 is in. B200's 02110 lies below 10000.
        QTest::newRow("Between on zip")
            << FilterSetting{5, 2, "10000", "20000"} << none << QStringList{"A100", "B300"};
        QTest::newRow("row 2 without a value is ignored")
            << FilterSetting{0, 0, "B", {}} << FilterSetting{3, 1, {}, {}}
            << QStringList{"B200", "B300"};
        // The first row alone gives B200 and B300; the city narrows that to B300, the one in
        // Albany.
        QTest::newRow("row 2 joins with AND")
            << FilterSetting{0, 0, "B", {}} << FilterSetting{3, 1, "albany", {}}
            << QStringList{"B300"};
    }
    void filterRows() {
        QFETCH(FilterSetting, row1);
        QFETCH(FilterSetting, row2);
        QFETCH(QStringList, vendors);
        prtvend form;
        form.Form_Load(m_direct.get());
        report::CriteriaPanel& panel = form.criteria();
        panel.option(2)->setChecked(true);
        panel.Option_Click(2);
        setRow(panel, 0, row1);
        // A row with a field but no value is still entered, so the "ignored" case really puts City
        // Equals into the panel and does not just skip the row.
        if (!row2.value1.isEmpty() || row2.field != 0)
            setRow(panel, 1, row2);
        // Created before the selection runs, so a message shown on the way ends up in its log and
        // fails the test.
        Dialogs::Script script;
        QCOMPARE(selected(form), vendors);
        QVERIFY(script.log().isEmpty());
    }

    // With the filter option on and row 1 left blank, the run must stop at one message, return
    // false and send nothing to the printer.
    void emptyRow1IsRefused() {
        prtvend form;
        form.Form_Load(m_direct.get());
        form.criteria().option(2)->setChecked(true);
        form.criteria().Option_Click(2);
        page::RecordingPrintSink sink;
        // The printer belongs to the shared fVantorPrint instance, so a test that prints has to
        // set its own sink first.
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.printVendorList(false));
        QCOMPARE(script.messages(), QStringList{"Blank not allowded here"});
        QVERIFY(sink.jobs().empty());
    }

    // The pages: two rows and a rule per vendor, the total, the header in Times New Roman 8.
    void pages() {
        prtvend form;
        form.Form_Load(m_direct.get());
        form.criteria().option(1)->setChecked(true);
        form.criteria().Option_Click(1);
        form.criteria().rangeBox(0)->setText("B200");
        form.criteria().rangeBox(1)->setText("C100");
        form.printers()->setCurrentIndex(1);
        // Changing the index from code does not emit activated, which Qt sends for a user's
        // choice, so the signal is raised by hand.
        form.printers()->activated(1);
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 1);
        const QStringList lines = doc.textLines(1);
        const QStringList header{"Vender List",
                                 "Selected Vend No :B200~C100",
                                 "Date :04/02/24 09:05  By:ANN",
                                 "Page: 1/1",
                                 "Vendor No",
                                 "Name",
                                 "Telephone",
                                 "Contact",
                                 "Terms",
                                 "Address",
                                 "Cust Field1",
                                 "Cust Field2"};
        QCOMPARE(lines.mid(0, header.size()), header);
        // Cells follow each other row by row. C100 has one entry fewer than the others, since its
        // Null telephone leaves no text between the name and the contact.
        const QStringList body{"B200",
                               "Baker Supply",
                               "555-0100",
                               "Ann",
                               "NET 30",
                               "1 Main St  Boston , MA , 02110",
                               " c1 ",
                               "c2",
                               "B300",
                               "O'Bx",
                               "555-0100",
                               "Ann",
                               "NET 30",
                               "1 Main St Suite 2 Albany , MA , 20000",
                               "C100",
                               " O'Brien",
                               "Ann",
                               "NET 30",
                               "1 Main St  Boston , MA , 02110",
                               " Total No of Selected Record :  3"};
        QCOMPARE(lines.mid(header.size()), body);

        int rules = 0;
        for (const page::Op& op : doc.page(1).ops) {
            if (const auto* line = std::get_if<page::Line>(&op.what)) {
                ++rules;
                // Every rule on the page spans the same width, from 480 to 12240 - 480 - 60 =
                // 11700.
                QCOMPARE(line->from.x(), 480);
                QCOMPARE(line->to.x(), 12240 - 480 - 60);
            }
        }
        // Three vendors bring three rules; the other two do not belong to a vendor.
        QCOMPARE(rules, 3 + 2);
        // The rule under the headings stands below their second row, above the first vendor.
        int headingRule = 0;
        // Width and height on the page single out the heading rule. If none matches, headingRule
        // stays 0 and the check against the Address heading fails.
        for (const page::Op& op : doc.page(1).ops) {
            if (const auto* line = std::get_if<page::Line>(&op.what);
                line && line->widthTwips == 20 && line->from.y() > 1150)
                headingRule = line->from.y();
        }
        const std::vector<page::TextRun> runs = doc.textRuns(1);
        // Returns the first run with exactly this text. The result of find_if is dereferenced
        // unchecked, so the text must be on the page.
        const auto at = [&](QStringView text) {
            return *std::find_if(runs.begin(), runs.end(),
                                 [&](const page::TextRun& r) { return r.text == text; });
        };
        QVERIFY(headingRule > at(u"Address").box.bottom());
        QVERIFY(headingRule < at(u"B200").box.top());
        for (const page::TextRun& run : doc.textRuns(1)) {
            // A top of 1900 divides header from body. Above it all is Times New Roman, with the
            // title in 12 and the rest in 8; from there on it is the font written to the config
            // file, bold for the total alone.
            if (run.box.top() < 1900) {
                QCOMPARE(run.font.name, QStringLiteral("Times New Roman"));
                QCOMPARE(run.font.size, run.text == u"Vender List" ? 12.0 : 8.0);
            } else {
                QCOMPARE(run.font.name, QStringLiteral("Courier New"));
                QCOMPARE(run.font.bold, run.text.startsWith(u" Total"));
            }
            // The terms cell is the one right-aligned body cell. Its right edge must lie within
            // 200 of 480 + 10500 = 10980.
            if (run.text == u"NET 30") {
                QCOMPARE(run.align, page::HAlign::Right);
                QVERIFY(qAbs(run.box.right() + 1 - (480 + 10500)) < 200);
            } else if (run.box.top() >= 1900) {
                QCOMPARE(run.align, page::HAlign::Left);
            }
        }
        QCOMPARE(m_sink.jobs().front().request.printer, QStringLiteral("P2"));
    }

    void filterCriteriaLineAndNoVendor() {
        prtvend form;
        form.Form_Load(m_direct.get());
        report::CriteriaPanel& panel = form.criteria();
        panel.option(2)->setChecked(true);
        panel.Option_Click(2);
        setRow(panel, 0, {0, 0, "B", {}});
        setRow(panel, 1, {3, 1, "nowhere", {}});
        // The value appears as typed and in its own case. The two blanks before the comma and the
        // one at the end are part of the expected text.
        QCOMPARE(form.criteriaLine(),
                 QStringLiteral("Vendor No Begin With B  , City Equals nowhere "));
        // A selection that matches no vendor is not refused: it still prints one page, with a
        // total of 0.
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.textLines(1).contains(QStringLiteral(" Total No of Selected Record :  0")));
    }

    void previewIsModal() {
        prtvend form;
        form.Form_Load(m_direct.get());
        Dialogs::Script script;
        bool shown = false;
        // The callback runs while the preview is open. shown can become true only there, so it
        // also proves that the preview opened.
        script.onForm({}, [&](QDialog& d) {
            const auto doc = static_cast<fVantorPrint&>(d).vsPrinter().document();
            shown = doc && doc->contains(1, u"Baker Supply");
            // The run's read ended before the preview showed.
            QVERIFY(!m_direct->connection().inTransaction());
        });
        QVERIFY(form.printVendorList(true));
        QVERIFY(shown);
    }

    void pageNumbers() {
        TestDatabase db;
        records::vendors(db.db(), 170);
        // Declared after the database and so destroyed before it; the form, declared last, goes
        // first.
        DirectTable direct(db.connect());
        prtvend form;
        form.Form_Load(&direct);
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 10);
        // Page 3 already names all ten pages, so the count in the header is that of the finished
        // document.
        QVERIFY(doc.textLines(3).contains(QStringLiteral("Page: 3/10")));
        QVERIFY(doc.contains(10, u" Total No of Selected Record :  170"));
    }

    void failingQueryPrintsNothing() {
        TestDatabase db;
        // With the table gone the query itself fails. The user gets one message that names the
        // table, and no job reaches the sink.
        db.db().execute("DROP TABLE vendor");
        DirectTable direct(db.connect());
        prtvend form;
        form.Form_Load(&direct);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.printVendorList(false));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().front().contains(u"vendor", Qt::CaseInsensitive),
                 qPrintable(script.messages().front()));
        QVERIFY(sink.jobs().empty());
    }

private:
    // Runs the form's current selection and returns the vendor numbers. A refused selection gives
    // a marker text, so it cannot pass for one that matched nothing.
    QStringList selected(prtvend& form) {
        const auto selection = form.selection();
        if (!selection)
            return {QStringLiteral("(refused)")};
        report::ReportReader reader(m_direct->connection());
        return records::uids(reader.query(selection->statement(), selection->params));
    }
    // Prints through the form's button and returns the recorded document. Any dialog, or a job
    // count other than one, gives an empty document, which then fails the caller's page checks.
    page::Document printed(prtvend& form) {
        // Drops the jobs of earlier tests, as the check below expects exactly one.
        m_sink.clear();
        fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
        Dialogs::Script script;
        form.button(0)->click();
        if (!script.log().isEmpty() || m_sink.jobs().size() != 1)
            return {};
        return m_sink.jobs().front().document;
    }

    QTemporaryDir m_dir;
    TestDatabase m_db;
    // Members are destroyed in reverse order, so this connection closes before m_db goes away.
    std::unique_ptr<DirectTable> m_direct;
    // Kept as a member so that pages() can still read the job's printer after printed() has
    // returned.
    page::RecordingPrintSink m_sink;
};

// Supplies main with the application object that widgets need. The moc file is included below
// because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestVendList)
#include "tst_vendlist.moc"
