/*
 * Checks the credit memo report by salesperson and the behaviour of two salesperson forms, that of
 * this report and that of the sales report. Page tests call run(), which sends the memos of March
 * 2024 to a recording sink or a preview and hands the documents back for comparison with sums of
 * the inserted amounts. Form tests mostly take a program number from a data function, build the
 * form with makeForm() and branch where the two are meant to differ. The layout at page ends is
 * tried on a fresh database for each data row, apart from the shared fixture.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "base/Money.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PeriodRange.h"
#include "reports/cmhistory/CreditMemoPages.h"
#include "reports/cmhistory/ar_rptar2.h"
#include "reports/salesrep/ar_rptasp.h"
#include "tests/common/ReportFixture.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/support/Refusals.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

namespace {

// The period lies in the month that memo() writes. The day the clock is set to falls after it, so
// a form's default dates cannot be taken for the report period.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);
const QDate kToday(2024, 4, 2);

// Takes a day and puts it in March 2024, so a memo of another month needs an update afterwards, as
// M6 does. The comment is made from the number, "memo M1" for M1, and the type defaults to C/M,
// which the report lists.
void memo(Connection& c, const QString& invno, const QVariant& salesman, const QString& custno,
          const QVariant& reference, int day, qint64 total, qint64 balance,
          const QString& type = QStringLiteral("C/M")) {
    c.execute(
        "INSERT INTO soinv (invno, salesman, custno, custpo, invdate, type, total, balance, memo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {invno, salesman, custno, reference, QDate(2024, 3, day), type,
         QVariant::fromValue(Money::fromCents(total)),
         QVariant::fromValue(Money::fromCents(balance)), QStringLiteral("memo ") + invno});
}

// Unscoped, so its values pass as the int column that the data functions declare and QFETCH reads.
enum Program { SalesRep, CmHistory };

// Returns the base type, so one test body can serve both forms. Any number other than SalesRep
// gives the credit memo form.
std::unique_ptr<listing::ListingForm> makeForm(int program) {
    if (program == SalesRep)
        return std::make_unique<ar_rptasp>();
    return std::make_unique<ar_rptar2>();
}

// What run() brings back after its writer and sink are gone. The jobs are copies, and preview
// stays null unless a preview was asked for.
struct Run {
    bool ok = false;
    std::vector<page::Document> jobs;
    std::shared_ptr<const page::Document> preview;
};

}  // namespace

// The credit memo report by salesperson on a fixture of memos, on the database under test, and
// the two salesperson forms over one table.
class TestCmHistory : public QObject {
    Q_OBJECT

private slots:
    // The expected totals count all the March memos of a salesperson, so one more for E1 changes
    // several tests at once.
    void initTestCase() {
        Clock::setForTesting(QDateTime(kToday, QTime(9, 5)));
        Connection& c = m_db.db();
        c.execute("INSERT INTO employee (uid, uname) VALUES ('E1', 'Ann'), ('E2', 'Bob')");
        c.execute(
            "INSERT INTO customer (uid, uname, tel) VALUES ('C1', 'Acme', '555-1'), "
            "('C2', 'Beta', '555-2')");
        // Ann's memos M1 to M3 have totals of 100.00, 10.00 and 5.00 and balances of 40.00, 0.00
        // and 5.00, which gives her closing lines of 115.00 and 45.00. The "Applied" figure is the
        // sum of the totals, with no balance taken off.
        memo(c, "M1", "E1", "C1", "R1", 5, 10000, 4000);
        memo(c, "M2", "E1", "C1", QVariant(), 6, 1000, 0);
        memo(c, "M3", "E1", "C2", "R1", 7, 500, 500);
        memo(c, "M4", "E2", "C1", "R2", 8, 2000, 2000);
        // Has neither a salesperson nor a customer on file. It must still print, under the empty
        // code and as "*** Not Found ***", so the report may not lose memos whose related rows are
        // absent.
        memo(c, "M5", QVariant(), "C9", "", 9, 100, 100);
        // Matches Ann's memos in everything but the type. If it counted, her totals would rise by
        // 999.00.
        memo(c, "N1", "E1", "C1", "R1", 9, 99900, 99900, QStringLiteral("INV"));
        memo(c, "M6", "E1", "C1", "R1", 30, 700, 700);
        // Moves the memo one day past the end of the period; a date test that ran over kTo would
        // add 7.00 to both of Ann's totals.
        c.execute("UPDATE soinv SET invdate = ? WHERE invno = 'M6'", {QDate(2024, 4, 1)});
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        // bigCompany() leaves its connection in the member, and it is dropped here rather than
        // with the test object.
        m_big.reset();
        Clock::setForTesting(std::nullopt);
    }

    // Three salespersons (the empty code among them) give three print jobs, each its own
    // document with its header and "Page: 1/1".
    void oneJobPerSalesperson() {
        const Run r = run(false, false);
        QVERIFY(r.ok);
        QCOMPARE(int(r.jobs.size()), 3);
        // The empty code sorts first. With no employee to name, its parentheses hold two blanks.
        const QStringList heads{"Selected Date :03/01/24~03/31/24 , Salesperson:  (  )",
                                "Selected Date :03/01/24~03/31/24 , Salesperson: E1 (Ann)",
                                "Selected Date :03/01/24~03/31/24 , Salesperson: E2 (Bob)"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(r.jobs.at(i).pageCount(), 1);
            QCOMPARE(listingpages::rows(r.jobs.at(i), 1).value(1), heads.at(i));
            QVERIFY(r.jobs.at(i).contains(1, u"Page: 1/1"));
        }
        // Each customer closes with its own sums, 110.00 and 40.00 for C1, 5.00 and 5.00 for C2,
        // and the last two lines add the customers up. M2 is listed although nothing remains on
        // it.
        const QStringList ann{"C1|Acme|555-1",
                              "M1|03/05/24|memo M1|100.00|40.00",
                              "M2|03/06/24|memo M2|10.00|0.00",
                              "Credit Applied :|110.00|Credit Remained :|40.00",
                              "C2|Beta|555-2",
                              "M3|03/07/24|memo M3|5.00|5.00",
                              "Credit Applied :|5.00|Credit Remained :|5.00",
                              " Total Credit Applied (ALL)     : 115.00",
                              " Total Credit Remained (ALL) : 45.00"};
        QCOMPARE(listingpages::body(r.jobs.at(1), 1900), ann);
        QCOMPARE(listingpages::body(r.jobs.at(0), 1900).first(),
                 QStringLiteral("C9|*** Not Found ***"));
        QCOMPARE(listingpages::rows(r.jobs.at(1), 1).value(3),
                 QStringLiteral("Cust No|Name|Telephone"));
    }

    // The preview holds them all, in order, each numbered on its own.
    void previewTogether() {
        const Run r = run(true, false);
        QVERIFY(r.ok && r.preview);
        // A preview may send nothing to the sink, even though run() sets one on the writer in both
        // cases.
        QVERIFY(r.jobs.empty());
        QCOMPARE(r.preview->pageCount(), 3);
        for (int p = 1; p <= 3; ++p)
            QVERIFY(r.preview->contains(p, u"Page: 1/1"));
        QVERIFY(r.preview->contains(3, u"Salesperson: E2 (Bob)"));
    }

    // By reference: memos without one under the empty reference and in the "(ALL)" totals; the
    // same customer under each of its references.
    void groupedByReference() {
        const Run r = run(false, true);
        QVERIFY(r.ok);
        QCOMPARE(int(r.jobs.size()), 3);
        // C1 appears twice, since M2 has no reference and M1 has R1. The group sums 10.00 and
        // 105.00 add up to 115.00, so the closing lines equal those of the ungrouped report. A
        // zero balance prints as 0.00 on a memo's line but as .00 in a line of totals.
        const QStringList expected{" Group Field: ",
                                   "C1|Acme|555-1",
                                   "M2|03/06/24|memo M2|10.00|0.00",
                                   "Credit Applied :|10.00|Credit Remained :|.00",
                                   "Credit Applied (Group) :|10.00|Credit Remained (Group):|.00",
                                   " Group Field: R1",
                                   "C1|Acme|555-1",
                                   "M1|03/05/24|memo M1|100.00|40.00",
                                   "Credit Applied :|100.00|Credit Remained :|40.00",
                                   "C2|Beta|555-2",
                                   "M3|03/07/24|memo M3|5.00|5.00",
                                   "Credit Applied :|5.00|Credit Remained :|5.00",
                                   "Credit Applied (Group) :|105.00|Credit Remained (Group):|45.00",
                                   " Total Credit Applied (ALL)     : 115.00",
                                   " Total Credit Remained (ALL) : 45.00"};
        QCOMPARE(listingpages::body(r.jobs.at(1), 1900), expected);
    }

    void rangeAndEmptyPeriod() {
        // E9 is no employee, so the end of a range need not exist. From E2 to E9 only Bob's M4 is
        // left, hence one job.
        cmhistory::CreditMemoRun range = period();
        range.range = true;
        range.rangeFrom = QStringLiteral("E2");
        range.rangeTo = QStringLiteral("E9");
        Run r = run(false, false, range);
        QCOMPARE(int(r.jobs.size()), 1);
        cmhistory::CreditMemoRun none = period();
        // No memo falls on this day. The run still reports success, so a true result does not mean
        // that a page came out.
        none.from = none.to = QDate(2020, 1, 1);
        r = run(false, false, none);
        QVERIFY(r.ok);
        QVERIFY(r.jobs.empty());
    }

    // In SQLite's plan a table read from end to end shows as SCAN with the name it has in the
    // query, one reached through an index lookup as SEARCH. The memo lines go by the name d there,
    // so "SCAN d" is the text that must not occur.
    void queryReadsByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        const QString text = plan(m_db.db(), cmhistory::creditMemoQuery(period()));
        QVERIFY2(!text.contains(u"SCAN d"), qPrintable(text));
    }

    // The two salesperson forms over one table.
    void formDefaults_data() { forms(); }
    // isVisibleTo() answers for a form that was never shown, so the defaults can be read without a
    // window. Form_Load() gets no table here, and loading has to work without one.
    void formDefaults() {
        QFETCH(int, program);
        auto form = makeForm(program);
        form->Form_Load(nullptr);
        // Both ends of the period start on the day of the fixed clock, not on the machine's date.
        QCOMPARE(form->period().from(), kToday);
        QCOMPARE(form->period().to(), kToday);
        QVERIFY(form->criteria().option(0)->isChecked());
        QCOMPARE(form->criteria().option(0)->text(), QStringLiteral("All Salespersons"));
        QCOMPARE(form->criteria().option(2)->isVisibleTo(form.get()), program == SalesRep);
        if (program == SalesRep) {
            QCOMPARE(form->windowTitle(), QStringLiteral(" Sales Report  By Salesperson"));
            QVERIFY(form->reportType(0)->isChecked());
            QCOMPARE(form->reportType(0)->text(), QStringLiteral("By Invoice"));
            QCOMPARE(form->groupList()->currentText(), QStringLiteral("NONE"));
            QCOMPARE(form->groupList()->count(), 7);
            QCOMPARE(form->criteria().fieldList(0)->count(), 12);
            QCOMPARE(form->criteria().fieldList(0)->itemText(7),
                     QStringLiteral("Salesperson (Inv)"));
        } else {
            QCOMPARE(form->windowTitle(), QStringLiteral(" Credit Memo Report By Salesperson"));
            QVERIFY(!form->check(0)->isChecked());
            QCOMPARE(form->check(0)->text(), QStringLiteral("Group By Reference"));
            QVERIFY(!form->groupList()->isVisibleTo(form.get()));
        }
    }

    // Chooses the filter option and a group before switching to the second report type, so the
    // test sees both choices taken back and not merely locked.
    void byItemHoldsAllAndNone() {
        ar_rptasp form;
        form.Form_Load(nullptr);
        form.criteria().option(2)->click();
        form.groupList()->setCurrentIndex(1);
        form.reportType(1)->click();
        QVERIFY(form.criteria().option(0)->isChecked());
        QVERIFY(!form.criteria().option(2)->isEnabled());
        QVERIFY(!form.groupList()->isEnabled());
        QCOMPARE(form.groupList()->currentText(), QStringLiteral("NONE"));
        QVERIFY(!form.criteria().filterFrame()->isVisibleTo(&form));
        // Going back unlocks the controls without restoring the earlier choice: the first option
        // stays checked, and the filter has to be picked again.
        form.reportType(0)->click();
        QVERIFY(form.criteria().option(0)->isChecked());
        QVERIFY(form.criteria().option(2)->isEnabled());
        QVERIFY(form.groupList()->isEnabled());
    }

    void lookupPicks_data() { forms(); }
    // The runner answers E1 each time, while start and used keep what the latest call was given.
    // The focus checks need an exposed window, so the test waits for one.
    void lookupPicks() {
        QFETCH(int, program);
        auto form = makeForm(program);
        form->Form_Load(nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        report::CriteriaPanel& c = form->criteria();
        QString start;
        lookup::LookupDefinition used;
        c.setLookupRunner([&](const lookup::LookupDefinition& d) -> std::optional<QString> {
            start = d.argStartID;
            used = d;
            return QStringLiteral("E1");
        });
        c.option(1)->click();
        c.lookupButton(0)->click();
        // One pick fills both ends of the range, so a single salesperson needs no second lookup,
        // and the focus moves on to the upper end.
        QCOMPARE(c.rangeBox(0)->text(), QStringLiteral("E1"));
        QCOMPARE(c.rangeBox(1)->text(), QStringLiteral("E1"));
        QCOMPARE(QApplication::focusWidget(), c.rangeBox(1));
        c.lookupButton(1)->click();
        // The second lookup starts from E1, the code that the first pick left in the box.
        QCOMPARE(start, QStringLiteral("E1"));
        QCOMPARE(used.argHeaderPanelText, QStringLiteral("Select Salesperson"));
        QCOMPARE(used.argTableName, QStringLiteral("employee"));
        // Here the forms part: after the second pick the credit memo form moves the focus to its
        // title, while the sales report leaves it in the upper box. The cast gives both arms of
        // the conditional one pointer type.
        QCOMPARE(QApplication::focusWidget(),
                 program == CmHistory ? static_cast<QWidget*>(form->title()) : c.rangeBox(1));
    }

    // F3 opens the calendar in the sales report's period boxes only.
    void calendarKey_data() { forms(); }
    void calendarKey() {
        QFETCH(int, program);
        auto form = makeForm(program);
        form->Form_Load(nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Dialogs::Script script;
        // Rejects the calendar as soon as it opens, so that the key press can return. The credit
        // memo form gets no handler because no dialog may open there.
        if (program == SalesRep)
            script.onForm({}, [](QDialog& d) { d.reject(); });
        form->period().box(0)->setFocus();
        QTest::keyClick(form->period().box(0), Qt::Key_F3);
        QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), program == SalesRep ? 1 : 0);
    }

    void periodTexts_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("valid");
        // Three texts for each form make six rows; the program's name in front keeps the row names
        // apart.
        for (int p : {SalesRep, CmHistory}) {
            const char* name = p == SalesRep ? "salesrep" : "cmhistory";
            QTest::addRow("%s two digits", name) << p << "03/15/97" << true;
            QTest::addRow("%s four digits", name) << p << "03/15/1997" << true;
            QTest::addRow("%s month 13", name) << p << "13/15/1997" << false;
        }
    }
    void periodTexts() {
        QFETCH(int, program);
        QFETCH(QString, from);
        QFETCH(bool, valid);
        auto form = makeForm(program);
        form->Form_Load(nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->period().box(0)->setText(from);
        Dialogs::Script script;
        // The refusal shows a message that waits for OK, so the answer is queued before the check
        // runs.
        if (!valid)
            script.answer(MsgAnswer::Ok);
        QCOMPARE(form->period().checkPeriodDates(), valid);
        // A refused date gives a single message, and the focus lands on the box that holds it,
        // ready for correction.
        if (!valid) {
            QCOMPARE(script.messages(), QStringList{report::PeriodRange::invalidDateMessage()});
            QCOMPARE(QApplication::focusWidget(), form->period().box(0));
        }
    }

    void accessDenied() {
        if (TestDatabase::onServer())
            QSKIP("the report programs' rights are read through the company database file");
        ReportFixture fx;
        fx.logIn("JANE", "CLERK");
        // The group has a right for salesrep alone. The hand-off file names both programs, so the
        // refusal of cmhistory comes from the absent right and not from the file.
        fx.addRight("CLERK", "salesrep", 1, 0);
        fx.writeHandOffFile({"salesrep", "cmhistory"});
        // Both are globals of the report start-up. The guard stands before the program name is
        // set, so a failed check, which returns early, still leaves them cleared for the next
        // test.
        const auto restore = qScopeGuard([] {
            report::gReportServer.reset();
            report::gProgramFile.clear();
        });
        report::gProgramFile = QStringLiteral("cmhistory");
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!report::initReportProgram(fx.reportsFolder));
        QCOMPARE(refusalsCut(script.messages()),
                 QStringList{QStringLiteral("Access Denied! Need Permission!")});
    }

    // The form's run on the database: both jobs sent, the title on each.
    void formPrints() {
        // Goes through the form, so the title in the first row is the form's own, where run()
        // passes a plain "T". Three jobs are expected, one for each salesperson of the period with
        // the empty code among them.
        ar_rptar2 form;
        form.Form_Load(m_direct.get());
        form.period().setDates(kFrom, kTo);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        QVERIFY(form.printCreditMemos(false));
        // The printer is shared and the sink is local, so the sink is taken off before it goes out
        // of scope.
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 3);
        QCOMPARE(listingpages::rows(sink.jobs().back().document, 1).value(0),
                 QStringLiteral("Credit Memo Report By Salesperson"));
    }

    // Saves each form as loaded and with the range option chosen; the filter picture is taken of
    // the sales report alone, since the other form hides that option. The pictures are not
    // compared with anything.
    void renderFormsAndPages() {
        for (int program : {SalesRep, CmHistory}) {
            auto form = makeForm(program);
            form->Form_Load(nullptr);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            const QString base = renderPath(program == SalesRep ? QStringLiteral("i77-ar_rptasp")
                                                                : QStringLiteral("i77-ar_rptar2"));
            QVERIFY(form->grab().save(base + QStringLiteral(".png")));
            form->criteria().option(1)->click();
            QVERIFY(form->grab().save(base + QStringLiteral("-range.png")));
            if (program == SalesRep) {
                form->criteria().option(2)->click();
                QVERIFY(form->grab().save(base + QStringLiteral("-filter.png")));
            }
        }
        const Run r = run(false, true);
        QVERIFY(r.ok);
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Job 1 is Ann's, where the grouping shows both the empty reference and R1.
        page::paintPage(r.jobs.at(1).page(1), painter, QRectF(0, 0, 850, 1100));
        painter.end();
        image.save(renderPath(QStringLiteral("i77-cmhistory.png")));
    }

    // A salesperson's closing lines never stand alone on its last page, whether its last
    // customer's memos end near a page's foot or a memo's comment runs over more than a page:
    // the comment goes on over the pages, and its last lines stay with the closing lines. No
    // line prints below the bottom margin, and each prints once.
    void closingLinesKeepTheirLastRow_data() {
        QTest::addColumn<int>("memos");
        QTest::addColumn<int>("commentLines");
        // Nine counts from 49 to 73 shift the closing lines down the sheet three memos at a time,
        // so the test need not know how many lines a page holds.
        for (int n = 49; n <= 73; n += 3)
            QTest::addRow("%d memos", n) << n << 1;
        for (int lines : {70, 100, 130})
            QTest::addRow("a comment of %d lines", lines) << 1 << lines;
    }
    void closingLinesKeepTheirLastRow() {
        QFETCH(int, memos);
        QFETCH(int, commentLines);
        // A static switch, so it holds for other writers too until it is turned off. The guard
        // does that even when a check returns early.
        page::PageWriter::setLaidLinesKept(true);
        const auto keep = qScopeGuard([] { page::PageWriter::setLaidLinesKept(false); });
        // Made anew for each data row, so memos of an earlier row cannot add to the count.
        TestDatabase db;
        db.db().execute("INSERT INTO customer (uid, uname, tel) VALUES ('C1', 'Acme', '555-1')");
        // Numbers are padded to three digits, which makes the first one M000, the number the
        // update below looks for. The day stays between 1 and 28: memo 27 falls on the 28th, memo
        // 28 on the 1st again, all inside the period.
        for (int i = 0; i < memos; ++i)
            memo(db.db(), QStringLiteral("M%1").arg(i, 3, 10, QChar(u'0')), "E1", "C1", "R1",
                 1 + i % 28, 100, 0);
        QStringList comment;
        for (int i = 1; i <= commentLines; ++i)
            comment << QStringLiteral("comment line %1").arg(i);
        // The comment's lines are parted by a carriage return alone. In the rows with one comment
        // line, the number of memos is what moves the page end.
        db.db().execute("UPDATE soinv SET memo = ? WHERE invno = 'M000'",
                        {comment.join(QChar(13))});
        page::PageWriter w;
        page::RecordingPrintSink sink;
        w.setPrintSink(&sink);
        report::PageSetup setup;
        setup.marginTop = 1900;
        QVERIFY(cmhistory::printCreditMemos(&w, setup, {}, db.db(), period(), false));
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        // On a single page the closing lines cannot be parted from the rest, so such a row would
        // prove nothing.
        QVERIFY(doc.pageCount() >= 2);
        QCOMPARE(pagegeometry::defects(doc), QStringList());
        const QStringList last = listingpages::rows(doc, doc.pageCount(), 1900);
        // Two closing lines end the document, so a last page of two rows or fewer could hold
        // nothing else. It may not open with a line of totals either: a line of another kind has
        // to stand above them.
        QVERIFY2(last.size() > 2 && !last.first().startsWith(u" Total Credit") &&
                     !last.first().startsWith(u"Credit Applied"),
                 qPrintable(last.join(u'\n')));
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY): a year printed, its lines
    // read by their dates' index. Its time is measured by bench/reportcompanybench.
    void bigCompany() {
        // Holds either a data source string, known by DSN= or DRIVER= at its start, or the path of
        // an SQLite file. Without it the test is skipped.
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        cmhistory::CreditMemoRun year;
        year.from = QDate(2024, 1, 1);
        year.to = QDate(2024, 12, 31);
        page::PageWriter w;
        // The last argument asks for a preview, so a year of memos is laid out without going to a
        // printer.
        QVERIFY(cmhistory::printCreditMemos(&w, {}, {}, *m_big, year, true));
        // The plan is asked for in SQLite's own syntax, so on a server the test ends with the
        // pages.
        if (!server) {
            const QString text = plan(*m_big, cmhistory::creditMemoQuery(year));
            QVERIFY2(!text.contains(u"SCAN d"), qPrintable(text));
        }
    }

private:
    // Shared by the data functions of the tests that run once for each form; a third form would
    // need a row here and a branch in makeForm().
    static void forms() {
        QTest::addColumn<int>("program");
        QTest::newRow("salesrep") << int(SalesRep);
        QTest::newRow("cmhistory") << int(CmHistory);
    }
    // Gives a new value on each call, so a test can change the range or the dates without touching
    // the others.
    static cmhistory::CreditMemoRun period() {
        cmhistory::CreditMemoRun r;
        r.from = kFrom;
        r.to = kTo;
        return r;
    }
    // The byReference argument overrides whatever r carries. The margin of 1900 goes together with
    // the 1900 that the tests pass to body(); if one changes, so must the other.
    Run run(bool preview, bool byReference, cmhistory::CreditMemoRun r = period()) {
        r.byReference = byReference;
        page::PageWriter w;
        page::RecordingPrintSink sink;
        w.setPrintSink(&sink);
        report::PageSetup setup;
        setup.marginTop = 1900;
        report::PageHeader base;
        base.title = QStringLiteral("T");
        Run out;
        out.ok = cmhistory::printCreditMemos(&w, setup, base, m_direct->connection(), r, preview);
        // Copied out because the sink ends with this call.
        for (const auto& job : sink.jobs())
            out.jobs.push_back(job.document);
        // Left null after a print run. The shared pointer keeps the document alive once the writer
        // is gone.
        if (preview)
            out.preview = w.document();
        return out;
    }
    // Runs the query's own SQL and parameters behind EXPLAIN QUERY PLAN and joins the detail of
    // each step into one text. Callers first make sure that the engine is SQLite, which this
    // syntax belongs to.
    static QString plan(Connection& c, const listing::ListingQuery& q) {
        Recordset rs = c.query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
        QStringList details;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            details << rs.value(u"detail").toString();
        return details.join(u'\n');
    }

    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    // Null unless bigCompany() has opened a database.
    std::unique_ptr<Connection> m_big;
};

// Starts the slots with a QApplication in place. A slot whose name ends in _data supplies the rows
// for the test it is named after and does not run as a test itself.
QTEST_MAIN(TestCmHistory)
#include "tst_cmhistory.moc"
