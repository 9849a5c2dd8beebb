/*
 * Drives the receivables aging form through its own controls and print button, with the aging date
 * at March 31, 2005 and the clock 90 days later, and compares the outcome with exact expected
 * texts. Most tests take the same path: AsOfForm loads a form on the shared connection, print()
 * presses the button while table rows, print jobs and messages are captured, and the test checks
 * what came back. The two customers entered by initTestCase serve nearly all tests, so a test that
 * changes them has to put them back. The grouped test skips the form and calls the model builder
 * and page drawing directly.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AgingText.h"
#include "reports/aging/AsOfRebuild.h"
#include "reports/aging/DetailPages.h"
#include "reports/araged/ar_rptarage.h"
#include "tests/reports/AgingRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

using namespace agingrecords;

namespace {

const QDate D(2005, 3, 31);

// A form on the aging date basis with the aging date in its box.
struct AsOfForm {
    // Loads the form and switches it to the second entry of Combo3 before any date is entered. A
    // given text goes into the box as it stands, which lets a test enter a date that no QDate
    // could hold; without one the box gets D.
    explicit AsOfForm(DirectTable* db, const QString& dateText = QString()) {
        form.Form_Load(db);
        form.show();
        form.Combo3->setCurrentIndex(1);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand to run whatever the form has connected to it.
        emit form.Combo3->activated(1);
        if (dateText.isEmpty())
            form.meperiod->setDate(D);
        else
            form.meperiod->setText(dateText);
    }
    void summary(bool landscape) {
        form.CkSum->click();
        if (landscape)
            form.OptOrient[1]->click();
    }
    ar_rptarage form;
};

// What one press of the print button left behind, copied out so that it outlives the sink and the
// script that print() keeps on its stack.
struct Printed {
    QStringList rows;
    std::vector<page::RecordingPrintSink::Job> jobs;
    QStringList messages;
};

// Runs the print button with every output captured. Pass message as true when the run is expected
// to show one message, which is then answered with Ok; the script is in place either way, so
// unexpected messages also end up in the result.
Printed print(ar_rptarage& form, bool message = false) {
    Printed p;
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    Dialogs::Script script;
    if (message)
        script.answer(MsgAnswer::Ok);
    aging::recordTableRows(&p.rows);
    form.btnprint_Click();
    // Both captures are switched off before returning: the row recorder holds a pointer into p and
    // the shared preview's printer holds one to the local sink, and either would dangle once this
    // function has ended.
    aging::recordTableRows(nullptr);
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    p.jobs = sink.jobs();
    p.messages = script.messages();
    return p;
}

}  // namespace

// The aging form's builders as of the aging date on a fixture: the date check, the detail and
// summary pages and the export file.
class TestAragedAsOf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Gives the clock back after the last test, undoing the fixed time that initTestCase set.
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void badDateRunsNothing();
    void detailRows();
    void summaryOnlyHasTheSameTotals();
    void depositTitles();
    void landscapeSummaryRows();
    void exportGolden();
    void exportCancelledAfterAnExportWritesNothing();
    void failingQueryEndsTheRun();
    void groupedDetail();
    void renderPages();

private:
    TestDatabase m_db;
    // Declared after m_db so that it is destroyed first, while the database its connection came
    // from still exists.
    std::unique_ptr<DirectTable> m_direct;
};

// Runs once before the tests and fills the database they share. Due dates decide the columns as of
// D: A1 and BD are due on D and stay current, B1 is 5 days past due and falls under 30 days, A3 is
// 80 days past due and falls under 90 days. A9 is dated the day after D, so the run as of D leaves
// it out.
void TestAragedAsOf::initTestCase() {
    // The fixed time is June 29, 2005, 08:30, which the page heading prints; it also keeps today
    // clearly apart from the aging date.
    Clock::setForTesting(QDateTime(D.addDays(90), QTime(8, 30)));
    report::gReportUserId = QStringLiteral("ANN");
    Connection& c = m_db.db();
    const auto cust = [&](const QString& uid, const QString& name, const QString& tel,
                          const QVariant& terms) {
        Customer k;
        k.uid = uid;
        k.uname = name;
        k.tel = tel;
        k.terms = terms;
        customer(c, k);
    };
    const auto doc = [&](const QString& invno, const QString& custno, const QString& type,
                         QDate invdate, QDate due, double total, double balance) {
        Document d;
        d.invno = invno;
        d.custno = custno;
        d.type = type;
        d.invdate = invdate;
        d.duedate = due;
        d.total = money(total);
        d.balance = money(balance);
        d.memo = QStringLiteral("m") + invno;
        document(c, d);
    };
    cust("A100", "Acme", "555-0100", "NET 30");
    // Paid off since the aging date; a credit 80 days old; a document of a later date.
    doc("A1", "A100", "INV", D.addDays(-10), D, 100, 0);
    // A1 has a balance of 0 today, but this payment of 100 is dated five days after D. Taking it
    // back gives 0 + 100 = 100, the balance the reports must show for A1.
    Line l;
    l.transnum = "P1";
    l.custno = "A100";
    l.invno = "A1";
    l.invdate = D.addDays(-10);
    l.paydate = D.addDays(5);
    l.amount = money(100);
    paymentLine(c, l);
    doc("A3", "A100", "C/M", D.addDays(-80), D.addDays(-80), -20, -20);
    doc("A9", "A100", "INV", D.addDays(1), D.addDays(1), 500, 500);
    cust("B200", "Bay", "555-0200", {});
    doc("B1", "B200", "C/M", D.addDays(-5), D.addDays(-5), -25.5, -25.5);
    doc("BD", "B200", "DEP", D.addDays(-2), D, 40, 40);
    m_direct = std::make_unique<DirectTable>(m_db.connect());
}

// Month 13 and day 45 do not exist, so the button must stop at the date check: one message with
// the exact wording, no print job, and the focus on the date box for a correction.
void TestAragedAsOf::badDateRunsNothing() {
    AsOfForm f(m_direct.get(), QStringLiteral("13/45/05"));
    f.form.activateWindow();
    const Printed p = print(f.form, true);
    QVERIFY(p.jobs.empty());
    QCOMPARE(p.messages, QStringList{"Date format or date invalid! Date format should be MM/DD/YY "
                                     "or MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"});
    QCOMPARE(f.form.focusWidget(), f.form.meperiod);
}

void TestAragedAsOf::detailRows() {
    AsOfForm f(m_direct.get());
    const Printed p = print(f.form);
    QVERIFY2(p.messages.isEmpty(), qPrintable(p.messages.join(u'\n')));
    QCOMPARE(int(p.jobs.size()), 1);
    // Each document row carries its balance twice, once as a figure and once in its age column.
    // A100 comes to 100.00 - 20.00 = 80.00 and B200 to 40.00 - 25.50 = 14.50, which makes the
    // 94.50 checked at the foot of the page.
    QCOMPARE(p.rows, (QStringList{
                         "A100|Acme|555-0100",
                         "A1|03/21/05|100.00|100.00|||||mA1;",
                         "A3|01/10/05|-20.00||||-20.00||mA3;",
                         "Balance :|80.00|Summary:|100.00|.00|.00|-20.00|.00;",
                         "B200|Bay|555-0200",
                         "B1|03/26/05|-25.50||-25.50||||mB1;",
                         "BD|03/29/05|40.00|40.00|||||mBD;",
                         "Balance :|14.50|Summary:|40.00|-25.50|.00|.00|.00;",
                         "Total Summary:|140.00|-25.50|.00|-20.00|.00;",
                     }));
    const page::Document& doc = p.jobs.front().document;
    QCOMPARE(doc.textLines(1).value(1),
             QStringLiteral("Selected AR :House AR+Factor AR , Sort By: Customer No"));
    QVERIFY(doc.contains(1, u"Date : 06/29/05 08:30  Aging Date:03/31/2005  By:ANN"));
    QVERIFY(doc.contains(1, u"Page: 1/1"));
    QVERIFY(doc.contains(1, u" Invoice Total  :94.50"));
    QVERIFY(doc.contains(1, u" Total Balance :94.50"));
}

void TestAragedAsOf::summaryOnlyHasTheSameTotals() {
    AsOfForm f(m_direct.get());
    f.summary(false);
    const Printed p = print(f.form);
    // The total row must equal the one in detailRows, column by column; here the customer's
    // balance stands ahead of the age columns instead of in a row of its own.
    QCOMPARE(p.rows, (QStringList{
                         "A100|Acme|555-0100",
                         "||80.00|100.00|.00|.00|-20.00|.00;",
                         "B200|Bay|555-0200",
                         "||14.50|40.00|-25.50|.00|.00|.00;",
                         "Total Summary:|140.00|-25.50|.00|-20.00|.00;",
                     }));
}

// With Option2[1] chosen only the deposit BD remains, so A100 drops out and every total is 40.00.
// The rows are then customer, document, balance and total, hence the indexes 2 and 3; value()
// yields an empty string for a missing row, so the comparison fails instead of reading out of
// range.
void TestAragedAsOf::depositTitles() {
    AsOfForm f(m_direct.get());
    f.form.Option2[1]->click();
    const Printed p = print(f.form);
    QCOMPARE(int(p.jobs.size()), 1);
    for (const char16_t* title : {u"Dep No.", u"Dep Date", u"Inv Tot", u"Over 90"})
        QVERIFY2(p.jobs.front().document.contains(1, title),
                 qPrintable(p.jobs.front().document.textLines(1).join(u'\n')));
    QCOMPARE(p.rows.value(2), QStringLiteral("Balance :|40.00|Summary:|40.00|.00|.00|.00|.00;"));
    QCOMPARE(p.rows.value(3), QStringLiteral("Total Summary:||40.00|.00|.00|.00|.00;"));
}

void TestAragedAsOf::landscapeSummaryRows() {
    AsOfForm f(m_direct.get());
    f.summary(true);
    const Printed p = print(f.form);
    QCOMPARE(int(p.jobs.size()), 1);
    // In landscape each customer takes a single row, with the terms and the balance after the age
    // columns. B200 was entered without terms, so its cell stays empty but still holds its place.
    QCOMPARE(p.rows, (QStringList{
                         "A100|Acme|555-0100|100.00|.00|.00|-20.00|.00|NET 30|80.00;",
                         "B200|Bay|555-0200|40.00|-25.50|.00|.00|.00||14.50;",
                         "Total Summary:|140.00|-25.50|.00|-20.00|.00||94.50;",
                     }));
    const page::Document& doc = p.jobs.front().document;
    QCOMPARE(doc.orientation, QPageLayout::Landscape);
    QVERIFY(doc.contains(1, u"Bal Tot"));
    QVERIFY(doc.contains(1, u" Total Balance : 94.50"));
}

// Compares the export byte for byte. Option2[0] leaves the deposit BD out, so B200 shows only its
// credit of -25.50 and the total is 80.00 - 25.50 = 54.50, not the 94.50 of the printed pages.
void TestAragedAsOf::exportGolden() {
    AsOfForm f(m_direct.get());
    f.form.Option2[0]->click();
    f.summary(false);
    // Emitting clicked runs the connected slots with true but does not toggle the box itself,
    // unlike the click() used for the other controls.
    emit f.form.CkExp->clicked(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("asof.txt");
    Dialogs::Script script;
    script.answerFile(path);
    f.form.btnprint_Click();
    QFile file(path);
    // Opened without the Text flag, so the line ends are compared as the \r\n bytes stored in the
    // file.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        file.readAll(),
        QByteArray("CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|TERMS|Total\r\n"
                   "A100|Acme|555-0100|100.00|.00|.00|-20.00|.00|NET 30|80.00\r\n"
                   "B200|Bay|555-0200|.00|-25.50|.00|.00|.00||-25.50\r\n"
                   "||Total Summary:|100.00|-25.50|.00|-20.00|.00||54.50;\r\n"
                   "<End Of Data>\r\n"
                   "Invoice Total:|54.50\r\n"
                   "Total Balance:|54.50\r\n"));
}

// The same form exports twice, and the second run must ask for a file again instead of falling
// back on the path of the first.
void TestAragedAsOf::exportCancelledAfterAnExportWritesNothing() {
    AsOfForm f(m_direct.get());
    f.summary(false);
    emit f.form.CkExp->clicked(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("first.txt");
    {
        // The block ends the first script before the second is created, so the counts below belong
        // to the second run alone.
        Dialogs::Script script;
        script.answerFile(path);
        f.form.btnprint_Click();
    }
    // With the first file gone the folder is empty, so the last check would notice a second run
    // that wrote to the old path again.
    QVERIFY(QFile::remove(path));
    Dialogs::Script script;
    script.answerFile(QString());
    f.form.btnprint_Click();
    QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).size(), 1);
    QVERIFY(script.calls(Dialogs::CallKind::Message).isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

// A later-line table that cannot be read ends the run with its message: no page, no file.
void TestAragedAsOf::failingQueryEndsTheRun() {
    // This test drops a table, so it works on a database of its own and leaves the shared one
    // intact. The form is loaded before the drop and therefore starts on a complete schema.
    TestDatabase db;
    DirectTable direct(db.connect());
    AsOfForm f(&direct);
    db.db().execute("DROP TABLE arrefund");
    {
        const Printed p = print(f.form, true);
        QCOMPARE(p.messages.size(), 1);
        QVERIFY(p.jobs.empty());
    }
    f.summary(false);
    emit f.form.CkExp->clicked(true);
    Dialogs::Script script;
    // The export run shows two messages, one more than the printed run, and each needs an answer.
    // Only the second is checked for its title and text, and no file name may be asked for.
    script.answer(MsgAnswer::Ok).answer(MsgAnswer::Ok);
    f.form.btnprint_Click();
    const auto messages = script.calls(Dialogs::CallKind::Message);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1).title, QStringLiteral("ERROR"));
    QVERIFY(messages.at(1).text.startsWith(u"Error:"));
    QVERIFY(script.calls(Dialogs::CallKind::SaveFile).isEmpty());
}

// Grouped, the detail lists each customer's documents open today at today's balances, aged
// against the aging date: the one paid off since is left out, the one dated after the day is
// in; found customers on one plain line; each group closed by its summary.
void TestAragedAsOf::groupedDetail() {
    Connection& c = m_db.db();
    c.execute("UPDATE customer SET st = 'CA', contact = 'Kim' WHERE uid = 'A100'");
    c.execute("UPDATE customer SET st = 'NV' WHERE uid = 'B200'");
    // A failing QCOMPARE or QVERIFY returns from the function at once, so the guard is what makes
    // sure the shared customers lose their state and contact again on every way out.
    const auto restore = qScopeGuard([&c] {
        c.execute("UPDATE customer SET st = NULL, contact = NULL WHERE uid IN ('A100', 'B200')");
    });
    const aging::AgingLists lists = aging::AgingLists::load(c, false);
    aging::AsOfRequest request;
    request.criteria.group = 2;  // State
    request.asOf = D;
    report::ReportReader reader(c);
    const aging::AgingModel model = aging::buildAsOfByGroup(reader, lists, request);
    reader.end();
    page::PageWriter w;
    QStringList rows;
    aging::recordTableRows(&rows);
    w.startDoc();
    aging::drawDetailPages(w, model, lists, {&aging::AgingVariant::asOfDate(), false, 8});
    w.endDoc();
    aging::recordTableRows(nullptr);
    // A1 is missing because its balance today is 0, while A9 counts with 500.00 and is current,
    // being due after D. A100 gives 500.00 - 20.00 = 480.00, and with the 14.50 of B200 the
    // invoice total is 494.50.
    QCOMPARE(rows, (QStringList{
                       "A3|01/10/05|-20.00||||-20.00;",
                       "A9|04/01/05|500.00|500.00;",
                       "Balance :|480.00|Summary:|500.00|.00|.00|-20.00|.00;",
                       " Group Summary:|500.00|.00|.00|-20.00|.00;",
                       "B1|03/26/05|-25.50||-25.50;",
                       "BD|03/29/05|40.00|40.00;",
                       "Balance :|14.50|Summary:|40.00|-25.50|.00|.00|.00;",
                       " Group Summary:|40.00|-25.50|.00|.00|.00;",
                       "Total Summary:|540.00|-25.50|.00|-20.00|.00;",
                   }));
    const std::shared_ptr<const page::Document> doc = w.document();
    const QStringList lines = doc->textLines(1);
    for (const QString& text :
         {QStringLiteral("Group Field: CA"), QStringLiteral("Group Field: NV"),
          QStringLiteral("A100     Acme     555-0100     Kim     NET 30     "),
          QStringLiteral("B200     Bay     555-0200               "),
          QStringLiteral(" Invoice Total:494.50"), QStringLiteral(" Total Balance:494.50")})
        QVERIFY2(doc->contains(1, text), qPrintable(text + u'\n' + lines.join(u'\n')));
}

// Writes the detail and the landscape summary as pictures to look at, and is skipped unless the
// environment variable names a folder.
void TestAragedAsOf::renderPages() {
    const QString dir = qEnvironmentVariable("ARAGED_PNG_DIR");
    if (dir.isEmpty())
        QSKIP("ARAGED_PNG_DIR names no folder");
    for (bool landscape : {false, true}) {
        AsOfForm f(m_direct.get());
        if (landscape)
            f.summary(true);
        const Printed p = print(f.form);
        QCOMPARE(int(p.jobs.size()), 1);
        const page::Page& pg = p.jobs.front().document.page(1);
        // A twip is 1/1440 inch, so dividing by 12 gives 120 pixels to the inch; a width of 12240
        // twips, for example, becomes 1020 pixels.
        QImage image(pg.sizeTwips / 12, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(pg, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        painter.end();
        image.save(dir + (landscape ? "/asof-landscape.png" : "/asof-detail.png"));
    }
}

// The tests show real widgets, so they need the QApplication that this macro creates. The moc
// include has to follow the class, because Q_OBJECT is used inside a .cpp file.
QTEST_MAIN(TestAragedAsOf)
#include "tst_aragedasof.moc"
