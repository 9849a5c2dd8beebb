/*
 * Checks the voided transaction list at three levels: the sections written straight to a page
 * writer, the form's printing and preview, and the reads beneath them. Two helpers insert void
 * records, and the shared fixture places them on and just outside the edges of March 2024, so that
 * each expected line or absence shows one rule of the period. Tests that count records, drop a
 * table or post during a read use a database of their own and leave the shared one unchanged. The
 * last tests check that a run reads one snapshot and that its queries use indexes.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "reports/voidrpt/VoidList.h"
#include "reports/voidrpt/mm_rsvoid.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

// The period under test. Both days belong to it: SO1 is voided on the first, SO3 on the last and
// SO9 one day too late.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// Adds one voided order to the given archive. The table name is put into the text because SQL
// cannot bind names; all values are bound. The balance of 150050 cents is what the list prints as
// 1,500.50.
void orderVoid(Connection& c, const QString& table, const QString& invno, QDate voiddate,
               QTime time, const QVariant& memo = QStringLiteral("wrong customer")) {
    c.execute(QStringLiteral("INSERT INTO %1 (invno, badressname, invdate, salesman, balance, "
                             "voiddate, voidtime, voiduser, memo) VALUES (?, 'Acme', ?, 'S1', "
                             "?, ?, ?, 'BOB', ?)")
                  .arg(table),
              {invno, QDate(2024, 2, 20), QVariant::fromValue(Money::fromCents(150050)), voiddate,
               time, memo});
}

// Adds one voided payment with separate payment and input dates, so a test can put one inside the
// period and the other outside. The memo is Null.
void paymentVoid(Connection& c, const QString& table, const QString& transnum, QDate paid,
                 QDate input) {
    c.execute(QStringLiteral("INSERT INTO %1 (transnum, custname, paymentdate, paysubtype, amount, "
                             "inputdate, inputtime, userid, memo) VALUES (?, 'Acme', ?, 'CHECK', "
                             "?, ?, ?, 'ANN', NULL)")
                  .arg(table),
              {transnum, paid, QVariant::fromValue(Money::fromCents(2500)), input, QTime(14, 30)});
}

// The lines of the document's body: what stands below the header rule.
QStringList bodyLines(const page::Document& doc) {
    // Pages are read in order and joined into one list, so positions in it can be compared across
    // page breaks. Text that starts above 1600 counts as header and is dropped.
    QStringList lines;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const page::TextRun& run : doc.textRuns(p)) {
            if (run.box.top() >= 1600)
                lines << run.text;
        }
    }
    return lines;
}

}  // namespace

// The voided transaction list on a fixture of void archives, on the database under test, and
// the report form's output of it.
class TestVoidRpt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        // SO3 goes in first, so a list that starts with SO1 owes its order to the query and not to
        // the insertion. Its memo is Null.
        orderVoid(c, "sovoid", "SO3", kTo, QTime(9, 5), QVariant());
        orderVoid(c, "sovoid", "SO1", kFrom, QTime(16, 45));
        // Midnight, to check that a time of zero is still printed and not taken for a missing one.
        orderVoid(c, "sovoid", "SO2", kFrom.addDays(5), QTime(0, 0));
        orderVoid(c, "sovoid", "SO9", kTo.addDays(1), QTime(9, 5));
        // The memo holds a semicolon and a bar; sectionsOfThePeriod checks how the two come out.
        orderVoid(c, "povoid", "PO1", kFrom.addDays(2), QTime(10, 10), QStringLiteral("a;b|c"));
        // A payment is dated by its input date, not its payment date.
        paymentVoid(c, "arpayheadervoid", "P1", QDate(2024, 1, 5), kFrom.addDays(1));
        paymentVoid(c, "arpayheadervoid", "P2", kFrom.addDays(1), QDate(2024, 4, 5));
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        report::gReportUserId = QStringLiteral("ANN");
    }
    // The clock setting holds for the whole process, so it is taken back at the end.
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void sectionsOfThePeriod() {
        page::PageWriter w;
        // Starts the body at 1700, below the 1600 limit in bodyLines, so the first caption is not
        // lost as header text.
        w.setMarginTop(1700);
        w.startDoc();
        report::ReportReader reader(m_direct->connection());
        voidrpt::printVoidList(w, reader, kFrom, kTo);
        w.endDoc();
        const QStringList lines = bodyLines(*w.document());
        // The caption, nine column headings, the nine cells of SO1, then the start of SO2.
        const QStringList expectedStart{"  ** Voided Sales Order List **",
                                        "Order No",
                                        "Customer",
                                        "Ord Date",
                                        "Sales Rep",
                                        "UnShipped",
                                        "Void Date",
                                        "Time",
                                        "Void By",
                                        "Memo",
                                        "SO1",
                                        "Acme",
                                        "02/20/24",
                                        "S1",
                                        "1,500.50",
                                        "03/01/24",
                                        "16:45",
                                        "BOB",
                                        "wrong customer",
                                        "SO2"};
        QCOMPARE(lines.mid(0, expectedStart.size()), expectedStart);
        // SO1, SO2 and SO3 count; SO9, voided on April 1, does not.
        QVERIFY(lines.contains(QStringLiteral("# Of Voided Transactions: 3")));
        // Hours and minutes print without leading zeros: midnight is 0:0 and five past nine is
        // 9:5.
        QVERIFY(lines.contains(QStringLiteral("0:0")));
        QVERIFY(lines.contains(QStringLiteral("9:5")));  // SO3 on the To date
        QVERIFY(!lines.contains(QStringLiteral("SO9")));
        // A section with no voids in the period leaves out even its caption.
        QVERIFY(!lines.contains(u"  ** Voided Invoice List **"_qs));
        QVERIFY(!lines.contains(u"  ** Voided A/P Payment List **"_qs));
        const qsizetype po = lines.indexOf(u"  ** Voided Purchase Order List **"_qs);
        const qsizetype pay = lines.indexOf(u"  ** Voided Customer Payment List **"_qs);
        // Purchase orders come after the sales orders, hence an index above 0, and customer
        // payments come after them.
        QVERIFY(po > 0 && pay > po);
        // The semicolon prints as U+037E and the bar as U+00A6, which look much the same, and the
        // memo stays in one piece.
        QVERIFY(lines.contains(QStringLiteral("a\u037Eb\u00A6c")));  // one cell, as typed
        QVERIFY(lines.contains(u"P1"_qs));
        QVERIFY(!lines.contains(u"P2"_qs));
        QVERIFY(lines.contains(u"Tarans. No"_qs));
        // One such line for the purchase order PO1 and one for the payment P1.
        QCOMPARE(lines.count(u"# Of Voided Transactions: 1"_qs), 2);
        // Bold caption rows and count lines, a rule under each count.
        int rules = 0;
        for (const page::Op& op : w.document()->page(1).ops) {
            if (std::holds_alternative<page::Line>(op.what))
                ++rules;
            if (const auto* run = std::get_if<page::TextRun>(&op.what)) {
                if (run->text == u"Order No" || run->text.startsWith(u"# Of"))
                    QVERIFY(run->font.bold);
                if (run->text == u"SO1")
                    QVERIFY(!run->font.bold);
            }
        }
        // Three sections have voids, so there are three counts and three rules, all on page 1.
        QCOMPARE(rules, 3);
    }

    void formPrintsWithTheHeader() {
        constexpr int kVoids = 40;
        page::PrinterCatalog::setForTesting(QStringList{"P1", "P2"}, QStringLiteral("P1"));
        // A failed QVERIFY or QCOMPARE returns from the test at once; the guard resets the
        // printers on that path too.
        const auto restore = qScopeGuard([] { page::PrinterCatalog::setForTesting(std::nullopt); });
        // Enough voids for a second landscape page.
        TestDatabase db;
        // Numbers run from IN000 to IN039, padded to three digits so that they sort as text in the
        // same order as by number.
        for (int i = 0; i < kVoids; ++i)
            orderVoid(db.db(), "soinvvoid", QStringLiteral("IN%1").arg(i, 3, 10, QChar(u'0')),
                      kFrom, QTime(8, 0));
        DirectTable direct(db.connect());
        mm_rsvoid form;
        form.Form_Load(&direct);
        QCOMPARE(form.printers()->currentText(), QStringLiteral("P1"));
        form.printers()->setCurrentIndex(1);
        // One date has a four-digit year and the other a two-digit one. Both are accepted, and the
        // header repeats each as typed.
        form.period().box(0)->setText(QStringLiteral("03/01/2024"));
        form.period().box(1)->setText(QStringLiteral("03/31/24"));
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        form.btnprint_Click();
        QVERIFY(script.log().isEmpty());
        // The size is cast because QCOMPARE wants both sides to have the same type.
        QCOMPARE(int(sink.jobs().size()), 1);
        QCOMPARE(sink.jobs().front().request.printer, QStringLiteral("P2"));
        const page::Document& doc = sink.jobs().front().document;
        QCOMPARE(doc.pageCount(), 2);
        // The header is repeated in full on each page, with that page's own number.
        for (int n = 1; n <= 2; ++n) {
            const QStringList lines = doc.textLines(n);
            QCOMPARE(lines.value(0), QStringLiteral("Voided Transaction Report"));
            QCOMPARE(lines.value(1), QStringLiteral("Selected Date :03/01/2024~03/31/24"));
            QVERIFY(doc.contains(n, u"Date :04/02/24 09:05  By:ANN"));
            QVERIFY(doc.contains(n, QStringLiteral("Page: %1/2").arg(n)));
        }
        // The count stands on the last page and covers all 40 voids, not just those on that page.
        QVERIFY(doc.contains(2, QStringLiteral("# Of Voided Transactions: %1").arg(kVoids)));
        QCOMPARE(doc.orientation, QPageLayout::Landscape);
        // Printing must not open the preview. isLoaded is asked first, so instance is reached only
        // when the form is loaded.
        QVERIFY(!fVantorPrint::isLoaded() || !fVantorPrint::instance().isVisible());
    }

    void previewIsModal() {
        mm_rsvoid form;
        form.Form_Load(m_direct.get());
        form.period().setDates(kFrom, kTo);
        Dialogs::Script script;
        bool shown = false;
        // Runs while the preview is open and records whether the first page shows SO1. If the
        // preview never opened, shown would stay false and the test would fail.
        script.onForm({}, [&](QDialog& d) {
            auto& preview = static_cast<fVantorPrint&>(d);
            shown = preview.vsPrinter().document() &&
                    preview.vsPrinter().document()->contains(1, u"SO1");
            // The run's read ended before the preview showed.
            QVERIFY(!m_direct->connection().inTransaction());
        });
        form.btnpreview_Click();
        QVERIFY(shown);
    }

    void missingArchiveEndsTheRun() {
        TestDatabase db;
        db.db().execute("DROP TABLE povoid");
        // Sales orders come before purchase orders in the list, so the run has a section to print
        // before it meets the missing table. Even so, nothing of it may reach the printer.
        orderVoid(db.db(), "sovoid", "SO1", kFrom, QTime(9, 0));
        DirectTable direct(db.connect());
        mm_rsvoid form;
        form.Form_Load(&direct);
        form.period().setDates(kFrom, kTo);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnprint_Click();
        // One message ends the run; the sections after the failed one must not add more.
        QCOMPARE(script.calls(Dialogs::CallKind::Message).size(), 1);
        QVERIFY2(script.messages().front().contains(u"povoid", Qt::CaseInsensitive),
                 qPrintable(script.messages().front()));
        QVERIFY(sink.jobs().empty());
    }

    void enterInAPeriodBoxStays() {
        mm_rsvoid form;
        form.Form_Load(m_direct.get());
        form.show();
        // Keyboard focus needs a window on screen, so the test waits for it before it sets and
        // checks the focus.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.period().box(0)->setFocus();
        Dialogs::Script script;  // Enter presses no button either
        // In a dialog, Return would normally press the default button. Here the focus must stay in
        // the box and no dialog may appear.
        QTest::keyClick(form.period().box(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.period().box(0));
        QVERIFY(script.log().isEmpty());
    }

    void refusedPeriodPrintsNothing() {
        mm_rsvoid form;
        form.Form_Load(m_direct.get());
        // An empty From box makes the period invalid, so the run must end with the date message
        // before anything is printed.
        form.period().box(0)->clear();
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnprint_Click();
        QCOMPARE(script.messages(), QStringList{report::PeriodRange::invalidDateMessage()});
        QVERIFY(sink.jobs().empty());
    }

    // A posting that commits while a run reads does not change what the run sees.
    void runReadsOneSnapshot() {
        // A database of its own, so the counts below start from exactly one void.
        TestDatabase db;
        orderVoid(db.db(), "sovoid", "SO1", kFrom, QTime(9, 0));
        // Reader and posting need separate connections, as one connection would see its own
        // uncommitted changes.
        auto reading = db.connect();
        report::ReportReader reader(*reading);
        const QString count =
            QStringLiteral("SELECT COUNT(*) AS n FROM sovoid WHERE voiddate BETWEEN ? AND ?");
        // This first query opens the snapshot that the later count through the same reader must
        // still see.
        QCOMPARE(reader.query(count, {kFrom, kTo}).value(0).toInt(), 1);
        {
            // The block closes the posting connection again, after its commit and before the
            // second count.
            auto posting = db.connect();
            Transaction t(*posting);
            orderVoid(*posting, "sovoid", "SO2", kFrom, QTime(9, 1));
            t.commit();
        }
        // Still 1: SO2 is committed by now and lies in the period, but it came after the snapshot.
        QCOMPARE(reader.query(count, {kFrom, kTo}).value(0).toInt(), 1);
        // Ends the snapshot. The same connection then counts 2, which proves that SO2 was there
        // and only hidden from the reader.
        reader.end();
        QCOMPARE(reading->query(count, {kFrom, kTo}).value(0).toInt(), 2);
    }

    void voidQueriesSearchTheirIndexes() {
        // The plan text compared below is SQLite's own wording, so other engines skip this test.
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        // Takes table, date column and sort column from the report's own list of sections, so a
        // section added there is checked here too.
        for (const voidrpt::VoidSection& s : voidrpt::voidSections()) {
            Recordset plan = m_db.db().query(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2 BETWEEN ? AND ? "
                               "ORDER BY %3")
                    .arg(s.table, s.dateColumn, s.orderColumn),
                {kFrom, kTo});
            QStringList details;
            for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                details << plan.value(u"detail").toString();
            const QString text = details.join(u'\n');
            // SQLite writes SEARCH when it goes through an index to the matching rows and SCAN
            // when it walks the whole table, so a missing date index shows up here.
            QVERIFY2(text.contains(QStringLiteral("SEARCH %1 USING INDEX").arg(s.table)),
                     qPrintable(text));
        }
    }

private:
    TestDatabase m_db;
    // Declared after m_db, so the connection is destroyed before the database it belongs to.
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestVoidRpt)
#include "tst_voidrpt.moc"
