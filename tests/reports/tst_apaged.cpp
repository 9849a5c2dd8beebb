/*
 * Builds and prints the payables aging from one small set of vendors and invoices and compares the
 * rows, sums and page texts with values worked out by hand. Some tests call the model directly
 * with a fixed day; the others load the form, set its controls, press its print button through a
 * helper and read what was recorded. The fixture is written once before the first test and is
 * shared by the rest, which only read it, so a row added there changes the expected totals of
 * several tests. The clock is pinned for the whole run and released at the end.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AgingText.h"
#include "reports/aging/PayablesModel.h"
#include "reports/apaged/ap_rptapage.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

namespace {

// The day the fixture is built around: due dates are offsets from it, and the pinned clock shows
// it, so headers read 05/15/06.
const QDate T(2006, 5, 15);

// What one press of the print button left behind: the table rows as text with cells parted by |,
// the jobs that reached the sink, and the messages shown.
struct Printed {
    QStringList rows;
    std::vector<page::RecordingPrintSink::Job> jobs;
    QStringList messages;
};

// Presses the form's print button with the recorders in place and collects the result. The sink
// and the row list are locals handed over by address, so both are unhooked again before the
// function returns; otherwise the shared preview and the row recorder would keep pointers to dead
// objects.
Printed print(ap_rptapage& form, bool message = false) {
    Printed p;
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    // An answer is queued just for runs that expect a message box; the script itself lives through
    // the click either way, so its messages can be read afterwards.
    if (message)
        script.answer(MsgAnswer::Ok);
    aging::recordTableRows(&p.rows);
    form.btnprint_Click();
    aging::recordTableRows(nullptr);
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    p.jobs = sink.jobs();
    p.messages = script.messages();
    return p;
}

}  // namespace

// The payables aging: the aging as of today on a fixture, the form's choices and its pages.
class TestApaged : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void agingAsOfToday_data();
    void agingAsOfToday();
    void zeroBalanceVendorsAbsent();
    void sumsWithoutTheDocuments_data();
    void sumsWithoutTheDocuments();
    void detailRows();
    void summaryOnlyRows();
    void groupsDifferingInCase();
    void agingDateBasisHoldsAllAndNone();
    void noneRunsTodayWhateverTheDate();
    void asOfRows();
    void asOfSummaryOnlyRows();
    void badAgingDate();
    void renderForm();
    void renderPages();

private:
    // Inserts one invoice. Total and balance are separate so that a partly paid invoice can be
    // made, and the due date is a QVariant so that it can be null. The default invoice date is 100
    // days before T, 02/04/06, which is the date the as-of test expects on P2A's row.
    void doc(const QString& invno, const QString& custno, const QVariant& due, double total,
             double balance, const QVariant& custpo = {}, QDate invdate = T.addDays(-100)) {
        m_db.db().execute(
            "INSERT INTO poinv (invno, custno, type, invdate, duedate, total, balance, custpo) "
            "VALUES (?, ?, 'INV', ?, ?, ?, ?, ?)",
            {invno, custno, invdate, due, QVariant::fromValue(Money::fromDouble(total)),
             QVariant::fromValue(Money::fromDouble(balance)), custpo});
    }
    // The telephone is made from the vendor number, so P1 prints as 555-P1 in the expected vendor
    // lines.
    void vendor(const QString& uid, const QString& name, const QString& st = {}) {
        m_db.db().execute("INSERT INTO vendor (uid, uname, tel, st) VALUES (?, ?, ?, ?)",
                          {uid, name, QStringLiteral("555-") + uid, st});
    }
    // Builds the model without the form, aged as of T. With documentLines false the customers
    // carry sums but no documents.
    aging::AgingModel today(const aging::AgingCriteria& c = {}, bool documentLines = true) {
        report::ReportReader reader(m_db.db());
        return aging::buildPayables(reader, aging::AgingLists::loadVendors(m_db.db()), c, T,
                                    documentLines);
    }

    // The fixture is written through this database's own connection, while the forms read through
    // m_direct. Being declared first, it is destroyed last, after the connection opened from it.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// Pins the clock at 10:00 on T and sets the user ANN, both of which the page header prints, then
// writes the vendors and invoices.
void TestApaged::initTestCase() {
    Clock::setForTesting(QDateTime(T, QTime(10, 0)));
    report::gReportUserId = QStringLiteral("ANN");
    vendor("AGE", "Ages");
    // Due dates on both sides of each column's edge, one unit of money each; the number is padded
    // to two digits, so 0 days gives G00. With GNULL the vendor AGE owes 8: 1, 1, 2, 2 and 2 from
    // the first column to the last.
    for (int days : {0, 30, 31, 60, 61, 90, 91})
        doc(QStringLiteral("G%1").arg(days, 2, 10, QLatin1Char('0')), "AGE", T.addDays(-days), 1,
            1);
    doc("GNULL", "AGE", {}, 1, 1);
    vendor("ZERO", "Settled");
    // Has a total of 50 but nothing open, so a vendor picked by totals instead of balances would
    // wrongly appear.
    doc("Z1", "ZERO", T, 50, 0);
    vendor("P1", "Partly paid", "ny");
    // Partly paid, so total and balance can be told apart in the output. Its invoice date is
    // 05/12/06, one day after the past day used by the as-of tests, which keeps it out of them.
    doc("P1A", "P1", T, 1200, 200, "REF-1", T.addDays(-3));
    // NY in capitals against ny for P1 and P3: the grouping test relies on this difference.
    vendor("P2", "Second", "NY");
    // 45 days overdue on T and 41 days on T minus 4, so it stands in the 31 to 60 day column in
    // both kinds of run.
    doc("P2A", "P2", T.addDays(-45), 80, 80);
    vendor("P3", "Third", "ny");
    doc("P3A", "P3", T, 10, 10);
    m_direct = std::make_unique<DirectTable>(m_db.connect());
}

// The columns by days overdue: 0 for due today, 1 up to 30 days, 2 for 31 to 60, 3 for 61 to 90,
// and 4 for more than 90. An invoice without a due date goes to the oldest column.
void TestApaged::agingAsOfToday_data() {
    QTest::addColumn<QString>("invno");
    QTest::addColumn<int>("bucket");
    QTest::newRow("due today") << "G00" << 0;
    QTest::newRow("30 days ago") << "G30" << 1;
    QTest::newRow("31 days") << "G31" << 2;
    QTest::newRow("60 days") << "G60" << 2;
    QTest::newRow("61 days") << "G61" << 3;
    QTest::newRow("90 days") << "G90" << 3;
    QTest::newRow("91 days") << "G91" << 4;
    QTest::newRow("no due date") << "GNULL" << 4;
}

// Searches all vendors for the invoice and returns at the match. Running off the end of both loops
// is a failure, so an invoice dropped from the report cannot pass unnoticed.
void TestApaged::agingAsOfToday() {
    QFETCH(QString, invno);
    QFETCH(int, bucket);
    const aging::AgingModel m = today();
    for (const aging::AgingCustomer& c : m.customers) {
        for (const aging::AgingDocument& d : c.documents) {
            if (d.invno() == invno) {
                QCOMPARE(d.bucket, bucket);
                return;
            }
        }
    }
    QFAIL("not listed");
}

// The comparison covers the order as well as the members: vendors come in the order of their
// numbers.
void TestApaged::zeroBalanceVendorsAbsent() {
    QStringList vendors;
    for (const aging::AgingCustomer& c : today().customers)
        vendors << c.custno;
    QCOMPARE(vendors, (QStringList{"AGE", "P1", "P2", "P3"}));
}

void TestApaged::sumsWithoutTheDocuments_data() {
    QTest::addColumn<int>("group");
    QTest::newRow("by vendor") << 0;
    QTest::newRow("by state") << 2;
}

// The sums the database adds up, read without any document, are those of the aged documents,
// vendor by vendor, group by group and for the report: the edges of each column and the
// missing due date included.
void TestApaged::sumsWithoutTheDocuments() {
    QFETCH(int, group);
    aging::AgingCriteria c;
    c.group = group;
    const aging::AgingModel detail = today(c);
    const aging::AgingModel sums = today(c, false);
    QCOMPARE(sums.customers.size(), detail.customers.size());
    // Gathers the hand-made sums of each vendor, to be compared with the report totals after the
    // loop.
    aging::Sums total;
    for (int i = 0; i < detail.customers.size(); ++i) {
        const aging::AgingCustomer& d = detail.customers.at(i);
        const aging::AgingCustomer& s = sums.customers.at(i);
        QCOMPARE(s.custno, d.custno);
        // These two checks show that the runs really differ: one has no documents to add up, the
        // other has some for each vendor.
        QVERIFY(s.documents.isEmpty());
        QVERIFY(!d.documents.isEmpty());
        aging::Sums expected;
        // The expected sums are added up here from the documents themselves, not taken from the
        // detail model's own sums, so an error shared by both models would still show.
        for (const aging::AgingDocument& doc : d.documents) {
            expected.buckets[doc.bucket] += doc.balance;
            expected.balance += doc.balance;
            expected.total += doc.total;
        }
        QCOMPARE(s.sums.buckets, expected.buckets);
        QCOMPARE(s.sums.balance, expected.balance);
        QCOMPARE(s.sums.total, expected.total);
        total.add(expected);
    }
    QCOMPARE(sums.totals.buckets, total.buckets);
    QCOMPARE(sums.totals.total, total.total);
    QCOMPARE(sums.groups.size(), detail.groups.size());
    // The groups must agree in order, value and members too, since equal sums alone could hide a
    // vendor placed in another group.
    for (int g = 0; g < detail.groups.size(); ++g) {
        QCOMPARE(sums.groups.at(g).value, detail.groups.at(g).value);
        QCOMPARE(sums.groups.at(g).customers, detail.groups.at(g).customers);
        QCOMPARE(sums.groups.at(g).sums.buckets, detail.groups.at(g).sums.buckets);
    }
}

void TestApaged::detailRows() {
    ap_rptapage form;
    form.Form_Load(m_direct.get());
    // click() is used because it emits clicked() as a user's press does; setChecked() would not.
    form.criteria().option(1)->click();
    form.criteria().rangeBox(0)->setText("P1");
    form.criteria().rangeBox(1)->setText("P1");
    const Printed p = print(form);
    QCOMPARE(int(p.jobs.size()), 1);
    QCOMPARE(p.rows,
             (QStringList{"P1|Partly paid|555-P1", "REF-1|05/12/06|1,200.00|200.00|||||P1A;",
                          "||Summary:|200.00|.00|.00|.00|.00|200.00;",
                          "Total Summary:|200.00|.00|.00|.00|.00|200.00;"}));
    const page::Document& doc = p.jobs.front().document;
    QCOMPARE(doc.textLines(1).value(1), QStringLiteral("Selected Vendor No :P1~P1"));
    QVERIFY(doc.contains(1, u"Date :05/15/06 10:00  By:ANN"));
    // The documents' totals and their open balances differ for a partly paid one.
    QVERIFY(doc.contains(1, u" Invoice Total :1200.00"));
    QVERIFY(doc.contains(1, u" Total Balance:200.00"));
}

void TestApaged::summaryOnlyRows() {
    ap_rptapage form;
    form.Form_Load(m_direct.get());
    form.criteria().option(1)->click();
    form.criteria().rangeBox(0)->setText("P1");
    form.criteria().rangeBox(1)->setText("P2");
    form.CkDet->setChecked(true);
    const Printed p = print(form);
    QCOMPARE(p.rows, (QStringList{"P1|Partly paid|555-P1", "|||200.00|.00|.00|.00|.00|200.00;",
                                  "P2|Second|555-P2", "|||.00|.00|80.00|.00|.00|80.00;",
                                  "Total Summary:|200.00|.00|80.00|.00|.00|280.00;"}));
}

// States that differ only in case stay two groups, with NY before ny. The ny group holds P1 and
// P3, 200 + 10 = 210; a grouping blind to case would give one group of 290.
void TestApaged::groupsDifferingInCase() {
    aging::AgingCriteria c;
    c.choice = aging::CustomerChoice::Range;
    c.from = "P1";
    c.to = "P3";
    c.group = 2;  // State
    const aging::AgingModel m = today(c);
    QCOMPARE(m.groups.size(), 2);
    QCOMPARE(m.groups.at(0).value, QStringLiteral("NY"));
    QCOMPARE(m.groups.at(1).value, QStringLiteral("ny"));
    QCOMPARE(m.groups.at(1).customers.size(), 2);
    QCOMPARE(m.groups.at(1).sums.bucketSum(), Money::fromDouble(210));
}

// Choosing the aging date basis sets the criteria back to the first option, clears the grouping
// and disables both frames. Going back enables the frames but does not bring the earlier choice
// back.
void TestApaged::agingDateBasisHoldsAllAndNone() {
    ap_rptapage form;
    form.Form_Load(m_direct.get());
    form.criteria().option(2)->click();
    form.Combo1_2->setCurrentIndex(2);
    form.Combo3->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so the
    // tests emit it by hand to run the form's handler.
    emit form.Combo3->activated(1);
    QVERIFY(form.criteria().option(0)->isChecked());
    QCOMPARE(form.Combo1_2->currentIndex(), 0);
    QVERIFY(!form.Frame1->isEnabled() && !form.Frame2->isEnabled());
    form.Combo3->setCurrentIndex(0);
    emit form.Combo3->activated(0);
    QVERIFY(form.Frame1->isEnabled() && form.Frame2->isEnabled());
    QVERIFY(form.criteria().option(0)->isChecked());
}

// With the basis left as the form loads it, the date box is not read: even month 13 gives no
// message and one job is printed. No answer is queued for a message here.
void TestApaged::noneRunsTodayWhateverTheDate() {
    ap_rptapage form;
    form.Form_Load(m_direct.get());
    form.meperiod->setText("13/45/06");
    const Printed p = print(form);
    QVERIFY(p.messages.isEmpty());
    QCOMPARE(int(p.jobs.size()), 1);
    QVERIFY(p.jobs.front().document.contains(1, u"Entry#/Bal Tot"));
}

void TestApaged::asOfRows() {
    ap_rptapage form;
    form.Form_Load(m_direct.get());
    form.Combo3->setCurrentIndex(1);
    emit form.Combo3->activated(1);
    // Sets the aging day to 05/11/06. P2A was due on 03/31/06, 41 days earlier, and so falls in
    // the third column.
    form.meperiod->setDate(T.addDays(-4));
    const Printed p = print(form);
    QCOMPARE(int(p.jobs.size()), 1);
    // P1A is dated after the day; P2A due 41 days before it.
    QVERIFY(!p.rows.contains(QStringLiteral("REF-1|05/12/06|200.00|200.00|||||P1A;")));
    QVERIFY(p.rows.contains(QStringLiteral("P2|Second|555-P2")));
    QVERIFY(p.rows.contains(QStringLiteral("|02/04/06|80.00|||80.00|||P2A;")));
    // The summary row: the balance under Inv Tot, the five columns, the balance again.
    QVERIFY(p.rows.contains(QStringLiteral("||80.00|.00|.00|80.00|.00|.00|80.00;")));
    const page::Document& doc = p.jobs.front().document;
    QVERIFY(doc.contains(1, u"Aging Date:05/11/2006  By:ANN"));
    QVERIFY(doc.contains(1, u"Entry #/Bal Tot"));
    QVERIFY(doc.contains(1, u" Total Balance :"));
}

// As of a past day "Summary Only" prints each vendor's line and summary row as the detail does,
// without its document rows, and the same totals.
void TestApaged::asOfSummaryOnlyRows() {
    QStringList detail;
    // The order matters: the detailed run comes first and fills the list that the summary run is
    // then compared with.
    for (const bool summaryOnly : {false, true}) {
        ap_rptapage form;
        form.Form_Load(m_direct.get());
        form.Combo3->setCurrentIndex(1);
        emit form.Combo3->activated(1);
        form.meperiod->setDate(T.addDays(-4));
        form.CkDet->setChecked(summaryOnly);
        const Printed p = print(form);
        QCOMPARE(int(p.jobs.size()), 1);
        if (!summaryOnly) {
            // The document rows are those dated in their second cell.
            for (const QString& row : p.rows) {
                const QStringList cells = row.split(u'|');
                // A document row has a date such as 02/04/06, with two slashes, in its second
                // cell. Vendor lines have a name there and summary rows an empty cell, so both are
                // kept, as are rows with fewer than two cells.
                if (cells.size() < 2 || cells.at(1).count(u'/') != 2)
                    detail << row;
            }
            // Makes sure the filter took something out; without document rows in the first run the
            // comparison below would prove nothing.
            QVERIFY(detail.size() < p.rows.size());
            continue;
        }
        QCOMPARE(p.rows, detail);
        const page::Document& doc = p.jobs.front().document;
        QVERIFY(doc.contains(1, u" Invoice Total  :"));
        QVERIFY(doc.contains(1, u" Total Balance :"));
    }
}

// 02/30/04 has the right shape but names no day, as February 2004 ended on the 29th. The run must
// stop with one message, send no job and leave the focus on the date box.
void TestApaged::badAgingDate() {
    ap_rptapage form;
    form.Form_Load(m_direct.get());
    form.show();
    form.activateWindow();
    form.Combo3->setCurrentIndex(1);
    emit form.Combo3->activated(1);
    form.meperiod->setText("02/30/04");
    const Printed p = print(form, true);
    QVERIFY(p.jobs.empty());
    QCOMPARE(p.messages.size(), 1);
    QVERIFY(p.messages.first().startsWith(u"Date format or date invalid!"));
    QCOMPARE(form.focusWidget(), form.meperiod);
}

// Saves pictures for a person to look at and compares nothing; it is skipped unless the variable
// names a folder.
void TestApaged::renderForm() {
    const QString dir = qEnvironmentVariable("ARAGED_PNG_DIR");
    if (dir.isEmpty())
        QSKIP("ARAGED_PNG_DIR names no folder");
    ap_rptapage form;
    form.Form_Load(m_direct.get());
    form.show();
    // Taken at the minimum size, where texts and controls have the least room.
    form.resize(form.minimumSize());
    form.grab().save(dir + "/apaged-form.png");
    form.criteria().option(2)->click();
    form.grab().save(dir + "/apaged-filter.png");
}

void TestApaged::renderPages() {
    const QString dir = qEnvironmentVariable("ARAGED_PNG_DIR");
    if (dir.isEmpty())
        QSKIP("ARAGED_PNG_DIR names no folder");
    for (bool asOf : {false, true}) {
        ap_rptapage form;
        form.Form_Load(m_direct.get());
        if (asOf) {
            form.Combo3->setCurrentIndex(1);
            emit form.Combo3->activated(1);
            form.meperiod->setDate(T.addDays(-4));
        }
        const Printed p = print(form);
        QCOMPARE(int(p.jobs.size()), 1);
        const page::Page& pg = p.jobs.front().document.page(1);
        // There are 1440 twips to an inch, so dividing by 12 gives 120 pixels to an inch: a width
        // of 12240 twips becomes 1020 pixels.
        QImage image(pg.sizeTwips / 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(pg, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        painter.end();
        image.save(dir + (asOf ? "/apaged-asof.png" : "/apaged-today.png"));
    }
}

// The test class is declared in a source file, so the moc output has to be included below it for
// its meta-object to be compiled.
QTEST_MAIN(TestApaged)
#include "tst_apaged.moc"
