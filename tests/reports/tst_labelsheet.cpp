/*
 * Prints vendor labels through LabelSheet::run and checks the page document that results, along
 * with the grid, text and copy-count helpers beside it. A test fills a TestDatabase, describes the
 * stock in a LabelJob and passes a callback that run uses to fetch the rows. The finished document
 * is then read back as text runs, which spots() reduces to one position per label so that whole
 * layouts can be compared as lists. Positions are in twips, 1440 to the inch. Each test builds its
 * own database and writer, so no state passes from one to the next.
 */
#include <QTest>

#include "common/report/ReportReader.h"
#include "reports/common/LabelSheet.h"
#include "tests/reports/PagePicture.h"
#include "tests/reports/VendorRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

namespace {

// Where a label stands: its page and the top-left corner of its box, found from its name line
// (the second line of the box; the first is empty).
struct Spot {
    // Counted from 1, like the page numbers of the document.
    int page;
    int left;
    // Top of the box, one line above the name line that was found.
    int top;
    QString name;
    bool operator==(const Spot&) const = default;
};

// Gives one Spot per label in reading order, whatever order the runs were drawn in. Tests rely on
// that order when they take the first or last element or compare with a literal list.
QList<Spot> spots(const page::Document& doc) {
    QList<Spot> list;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        for (const page::TextRun& run : doc.textRuns(p)) {
            // Picks out the name lines by the names the tests store: "Vendor 1" and so on, or
            // "Name". A label whose name starts otherwise would go uncounted here.
            if (run.text.startsWith(u"Vendor") || run.text.startsWith(u"Name"))
                list.append({p, run.box.left(), run.box.top() - run.box.height(), run.text});
        }
    }
    // Page, then top, then left: across a row before going down to the next. Two labels drawn on
    // the same spot both stay in the list, so an overprint shows up as an extra entry.
    std::stable_sort(list.begin(), list.end(), [](const Spot& a, const Spot& b) {
        return std::tie(a.page, a.top, a.left) < std::tie(b.page, b.top, b.left);
    });
    return list;
}

}  // namespace

QT_BEGIN_NAMESPACE
namespace QTest {
// Lets a failed QCOMPARE print both spots. The specialization has to stand in namespace QTest and
// before its first use in the tests below.
template <>
inline char* toString(const Spot& s) {
    // QTest releases the returned text with delete[], so it must be a fresh copy from qstrdup, not
    // a pointer into the temporary QString.
    return qstrdup(qPrintable(
        QStringLiteral("page %1 (%2, %3) %4").arg(s.page).arg(s.left).arg(s.top).arg(s.name)));
}
}  // namespace QTest
QT_END_NAMESPACE

// The label engine: the two stocks' grids and page rule, the copies, the label text, the page
// control put back after the run, and the failure path; on the database under test.
class TestLabelSheet : public QObject {
    Q_OBJECT

private:
    // A run of count vendors (V00001 on) with copies each on the stock, into a test writer.
    std::shared_ptr<const page::Document> labelsOf(const labels::LabelGeometry& geometry, int count,
                                                   int copies = 1) {
        // Declared first so that it outlives the sheet and the rows read during the run.
        TestDatabase db;
        records::vendors(db.db(), count);
        page::PageWriter w;
        labels::LabelJob job;
        job.geometry = geometry;
        job.copies = copies;
        labels::LabelSheet sheet(&w);
        Dialogs::Script script;
        // The callback opens its reader only when run asks for the rows, and the reader ends with
        // the callback while the rows go on to the sheet.
        const bool done = sheet.run(job, true, [&] {
            report::ReportReader reader(db.db());
            return reader.query("SELECT * FROM vendor ORDER BY uid");
        });
        // Null stands for a failed run or a wrong label count, so callers check the pointer before
        // using it. Two vendors with 3 copies must count 6; the cast keeps the product in 64 bits.
        if (!done || sheet.labelCount() != qint64(count) * copies)
            return nullptr;
        // The shared pointer keeps the document alive after the writer is destroyed on return.
        return w.document();
    }

private slots:
    void laserGrid() {
        const auto doc = labelsOf(labels::laserSheet(), 4);
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        // Columns lie 3974 apart (400, 4374, 8348) and rows 1440 apart, so the fourth label wraps
        // to the left column at 720 + 1440 = 2160.
        const QList<Spot> expected{{1, 400, 720, "Vendor 1"},
                                   {1, 4374, 720, "Vendor 2"},
                                   {1, 8348, 720, "Vendor 3"},
                                   {1, 400, 2160, "Vendor 4"}};
        QCOMPARE(spots(*doc), expected);
        // Letter paper: 8.5 by 11 inches at 1440 twips to the inch.
        QCOMPARE(doc->page(1).sizeTwips, QSize(12240, 15840));
        // Courier New 11, in boxes 3687 wide.
        for (const page::TextRun& run : doc->textRuns(1)) {
            QCOMPARE(run.font.name, QStringLiteral("Courier New"));
            QCOMPARE(run.font.size, 11.0);
            QVERIFY(!run.font.bold);
        }
    }

    void laserCopiesFillARow() {
        const auto doc = labelsOf(labels::laserSheet(), 2, 3);
        QVERIFY(doc);
        // Copies of one vendor take neighbouring cells before the next vendor starts; with 3
        // copies on 3 columns each vendor fills exactly one row.
        const QList<Spot> expected{{1, 400, 720, "Vendor 1"},   {1, 4374, 720, "Vendor 1"},
                                   {1, 8348, 720, "Vendor 1"},  {1, 400, 2160, "Vendor 2"},
                                   {1, 4374, 2160, "Vendor 2"}, {1, 8348, 2160, "Vendor 2"}};
        QCOMPARE(spots(*doc), expected);
    }

    void pageRule_data() {
        // QTest runs pageRule once for each row added here, and QFETCH there finds the values by
        // these column names and types, so both must change together.
        QTest::addColumn<bool>("laser");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastPageLabels");
        // Three columns by ten rows. Ten rows from 720 end at 720 + 10 * 1440 = 15120, and an
        // eleventh would need 16560 on a page 15840 high.
        QTest::newRow("laser 30: one page") << true << 30 << 1 << 30;
        QTest::newRow("laser 31") << true << 31 << 2 << 1;
        QTest::newRow("laser 60") << true << 60 << 2 << 30;
        // Starting at 0, eleven labels of 1440 fill the 15840 exactly, so a label that just
        // reaches the page end must still fit.
        QTest::newRow("dot matrix 11: one page") << false << 11 << 1 << 11;
        QTest::newRow("dot matrix 12") << false << 12 << 2 << 1;
    }
    void pageRule() {
        QFETCH(bool, laser);
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, lastPageLabels);
        const auto doc = labelsOf(laser ? labels::laserSheet() : labels::dotMatrixStock(), count);
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), pages);
        const QList<Spot> all = spots(*doc);
        QCOMPARE(int(std::count_if(all.begin(), all.end(),
                                   [&](const Spot& s) { return s.page == pages; })),
                 lastPageLabels);
        // A page's first label stands top left.
        const auto first =
            std::find_if(all.begin(), all.end(), [&](const Spot& s) { return s.page == pages; });
        // The count just checked is at least 1 in each data row, so the iterator points at a
        // label; being sorted, it is the top left one.
        QCOMPARE(first->left, 400);
        QCOMPARE(first->top, laser ? 720 : 0);
        // The record that did not fit opens the new page, neither skipped nor printed twice.
        if (laser && count == 31)
            QCOMPARE(first->name, QStringLiteral("Vendor 31"));
    }

    void dotMatrixOneAcross() {
        const auto doc = labelsOf(labels::dotMatrixStock(), 12);
        QVERIFY(doc);
        const QList<Spot> all = spots(*doc);
        QCOMPARE(all.size(), 12);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(all.at(i), (Spot{1, 400, 1440 * i, QStringLiteral("Vendor %1").arg(i + 1)}));
        // The row position starts again at 0 on the new page instead of running on to 15840.
        QCOMPARE(all.at(11), (Spot{2, 400, 0, "Vendor 12"}));

        // With a single column the copies go down the page, again one vendor's before the next
        // one's.
        const auto twice = labelsOf(labels::dotMatrixStock(), 2, 2);
        QVERIFY(twice);
        const QList<Spot> expected{{1, 400, 0, "Vendor 1"},
                                   {1, 400, 1440, "Vendor 1"},
                                   {1, 400, 2880, "Vendor 2"},
                                   {1, 400, 4320, "Vendor 2"}};
        QCOMPARE(spots(*twice), expected);
    }

    // The stock's page size is the page's: ten labels on a page 14400 high.
    void pageSizeOfTheStock() {
        labels::LabelGeometry g = labels::dotMatrixStock();
        g.pageSize = QSize(12240, 14400);
        const auto doc = labelsOf(g, 11);
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 2);
        QCOMPARE(doc->page(1).sizeTwips, QSize(12240, 14400));
        // After sorting, the last spot is the eleventh label, pushed to the second page by the
        // shorter paper.
        QCOMPARE(spots(*doc).last(), (Spot{2, 400, 0, "Vendor 11"}));
    }

    void labelText_data() {
        QTest::addColumn<QVariant>("address2");
        QTest::addColumn<QVariant>("country");
        QTest::addColumn<QString>("expected");
        // Lines are separated by a carriage return, and the leading one makes the empty first line
        // that spots() allows for.
        QTest::newRow("full") << QVariant("Suite 2") << QVariant("USA")
                              << "\rName\r1 Main St\rSuite 2\rBoston, MA 02110  USA";
        // An empty second address leaves a blank line rather than closing up, so the city keeps
        // its place.
        QTest::newRow("empty address2")
            << QVariant("") << QVariant("USA") << "\rName\r1 Main St\r\rBoston, MA 02110  USA";
        // Null reads as empty text. The two blanks that go before the country remain at the end of
        // the city line.
        QTest::newRow("Null address2 and country")
            << QVariant() << QVariant() << "\rName\r1 Main St\r\rBoston, MA 02110  ";
    }
    void labelText() {
        QFETCH(QVariant, address2);
        QFETCH(QVariant, country);
        QFETCH(QString, expected);
        TestDatabase db;
        records::Vendor v;
        v.uid = "A1";
        v.uname = "Name";
        v.address2 = address2;
        v.country = country;
        v.tel = QVariant();
        records::vendor(db.db(), v);
        Recordset rows = db.db().query("SELECT * FROM vendor");
        QCOMPARE(labels::labelText(rows), expected);

        // Drawn: the city line stays the fifth line of the box.
        page::PageWriter w;
        labels::LabelJob job;
        job.geometry = labels::laserSheet();
        labels::LabelSheet sheet(&w);
        QVERIFY(sheet.run(job, true, [&] { return rows; }));
        const std::vector<page::TextRun> runs = w.document()->textRuns(1);
        const auto city = std::find_if(runs.begin(), runs.end(), [](const page::TextRun& r) {
            return r.text.startsWith(u"Boston");
        });
        QVERIFY(city != runs.end());
        // The fifth line starts four line heights below the box top at 720, also in the rows where
        // the fourth line is blank.
        QCOMPARE(city->box.top(), 720 + 4 * city->box.height());
    }

    // Every column at its full size in the table (a name and address lines of 50 characters, a
    // city of 30, a state of 10, a ZIP code of 15, a country of 30): each of the label's lines
    // keeps one line of its box, cut within it and marked, so that the city line still prints
    // inside the box below the name and the two address lines.
    void fullSizeColumnsKeepEveryLine_data() {
        QTest::addColumn<bool>("laser");
        QTest::addColumn<QString>("name");
        // 48 characters, so leftJustified adds two dots to reach the column's 50.
        const QString words = QStringLiteral("Northwest Industrial Supply and Equipment Co Ltd");
        QTest::newRow("laser, words") << true << words.leftJustified(50, u'.');
        // No blank anywhere, so the line cannot be broken between words.
        QTest::newRow("laser, one word") << true << QString(50, u'N');
        QTest::newRow("dot matrix, words") << false << words.leftJustified(50, u'.');
        QTest::newRow("dot matrix, one word") << false << QString(50, u'N');
    }
    void fullSizeColumnsKeepEveryLine() {
        QFETCH(bool, laser);
        QFETCH(QString, name);
        TestDatabase db;
        records::Vendor v;
        v.uname = name;
        v.address1 = QStringLiteral("12345 Commerce Park Boulevard West Building 7 Dock");
        const QString address2 =
            QStringLiteral("Attention Receiving Department Suite 1200 Floor 12");
        v.address2 = address2;
        v.city = QStringLiteral("Rancho Santa Margarita Heights");
        v.st = QStringLiteral("California");
        v.zip = QStringLiteral("92688-1234-5678");
        const QString country = QStringLiteral("United States of America Natl.");
        v.country = country;
        // Four equal vendors that differ in uid: on the laser stock they fill the first row and
        // start a second, on the other they stand one below another.
        for (const char* uid : {"A1", "A2", "A3", "A4"}) {
            v.uid = QString::fromLatin1(uid);
            records::vendor(db.db(), v);
        }
        // Guards the test data itself: three texts of 50, then 30 + 10 + 15 + 30 = 85. A shortened
        // literal would otherwise weaken the test unnoticed.
        QCOMPARE(v.uname.size() + v.address1.size() + address2.size(), 150);
        QCOMPARE(v.city.size() + v.st.size() + v.zip.size() + country.size(), 85);
        page::PageWriter w;
        labels::LabelJob job;
        job.geometry = laser ? labels::laserSheet() : labels::dotMatrixStock();
        labels::LabelSheet sheet(&w);
        QVERIFY(sheet.run(job, true, [&] { return db.db().query("SELECT * FROM vendor"); }));
        // Four texts, since the label's empty first line yields no run. The last is 30 + 2 + 10 +
        // 1 + 15 + 2 + 30 = 90 characters long.
        const QStringList lines{v.uname, v.address1, address2,
                                v.city + u", "_qs + v.st + u' ' + v.zip + u"  "_qs + country};
        const labels::LabelGeometry& g = job.geometry;
        int labelsSeen = 0;
        const auto doc = w.document();
        for (int p = 1; p <= doc->pageCount(); ++p) {
            const std::vector<page::TextRun> runs = doc->textRuns(p);
            for (int left : g.lefts) {
                // Visits the rows whose box still fits the page height, taking the grid from the
                // geometry itself so that both stocks share the loop.
                for (int top = g.firstTop; top + g.boxHeight <= doc->page(p).sizeTwips.height();
                     top += g.rowPitch) {
                    QStringList texts;
                    for (const page::TextRun& run : runs) {
                        // Assigns a run to a cell by its top left corner. The height used is the
                        // row pitch, not the box height, so a line that slipped below its box is
                        // still collected and then fails the next check.
                        if (run.box.left() < left || run.box.left() >= left + g.boxWidth ||
                            run.box.top() < top || run.box.top() >= top + g.rowPitch)
                            continue;
                        QVERIFY2(run.box.right() < left + g.boxWidth &&
                                     run.box.bottom() < top + g.boxHeight,
                                 qPrintable(run.text));
                        texts << run.text;
                    }
                    // Cells after the fourth label hold nothing.
                    if (texts.isEmpty())
                        continue;
                    ++labelsSeen;
                    QCOMPARE(texts.size(), lines.size());
                    for (int i = 0; i < lines.size(); ++i) {
                        // A line cut shows the mark after the beginning it keeps.
                        QString kept = texts.at(i);
                        // A text that fitted is compared whole; one that was cut must end in the
                        // mark, which is taken off to compare the rest with the start of the full
                        // line.
                        if (kept != lines.at(i)) {
                            QVERIFY2(kept.endsWith(u"..."), qPrintable(kept));
                            kept.chop(3);
                        }
                        // The length counts the mark. Without this minimum a bare "..." would
                        // pass, because every text starts with the empty string left after the
                        // chop.
                        QVERIFY2(texts.at(i).size() >= 20 && lines.at(i).startsWith(kept),
                                 qPrintable(texts.at(i)));
                    }
                }
            }
        }
        // Without this count, labels drawn outside all the cells would leave the loops with
        // nothing to check and the test would pass.
        QCOMPARE(labelsSeen, 4);
        // The data tag becomes part of the file name: "laser, one word" gives
        // labels-full-size-laser-one-word.png.
        picture::savePage(*doc, 1,
                          QStringLiteral("labels-full-size-%1.png")
                              .arg(QTest::currentDataTag())
                              .replace(u' ', u'-')
                              .remove(u','));
    }

    void copies_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("copies");
        // Empty text and "0" both give one copy, so a run is not left without labels.
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("99") << "99" << 99;
        // Digits at the start count and what follows them is ignored.
        QTest::newRow("leading number") << "2x" << 2;
    }
    void copies() {
        QFETCH(QString, typed);
        QFETCH(int, copies);
        QCOMPARE(labels::labelCopies(typed), copies);
    }

    // The margins and the paper are the page control's again after the run, also after a
    // failure; during it the stock's were set.
    void pageControlPutBack_data() {
        QTest::addColumn<bool>("laser");
        QTest::addColumn<bool>("fails");
        QTest::newRow("laser") << true << false;
        QTest::newRow("dot matrix") << false << false;
        QTest::newRow("failing query") << true << true;
    }
    void pageControlPutBack() {
        QFETCH(bool, laser);
        QFETCH(bool, fails);
        TestDatabase db;
        records::vendors(db.db(), 2);
        page::PageWriter w;
        page::RecordingPrintSink sink;
        // Collects the print jobs for the checks at the end.
        w.setPrintSink(&sink);
        // The four margins differ from each other and from both stocks' values, so a margin left
        // unrestored or swapped with another is noticed.
        w.setMarginTop(1000);
        w.setMarginBottom(1100);
        w.setMarginLeft(1200);
        w.setMarginRight(1300);
        w.setPaperSize(QSize(12240, 20160));
        labels::LabelJob job;
        job.geometry = laser ? labels::laserSheet() : labels::dotMatrixStock();
        job.device = QStringLiteral("P2");
        labels::LabelSheet sheet(&w);
        // Filled inside the callback, the one moment the test can look at the writer in mid-run;
        // it stays empty if the rows are never asked for.
        QList<int> during;
        Dialogs::Script script;
        // The failing query raises a message box, which the script answers.
        script.acknowledgeOkBoxes();
        const bool done = sheet.run(job, false, [&] {
            during = {w.marginTop(), w.marginBottom(), w.marginLeft(), w.marginRight()};
            report::ReportReader reader(db.db());
            return reader.query(fails ? "SELECT * FROM missingtable" : "SELECT * FROM vendor");
        });
        QCOMPARE(done, !fails);
        // In the order of during: top, bottom, left, right.
        const QList<int> stock =
            laser ? QList<int>{720, 720, 274, 274} : QList<int>{-1, -1, 0, 100};
        QCOMPARE(during, stock);
        QCOMPARE(w.marginTop(), 1000);
        QCOMPARE(w.marginBottom(), 1100);
        QCOMPARE(w.marginLeft(), 1200);
        QCOMPARE(w.marginRight(), 1300);
        QCOMPARE(w.paperSize(), QSize(12240, 20160));
        if (fails) {
            // Its message, nothing printed.
            QCOMPARE(script.messages().size(), 1);
            QVERIFY(script.messages().first().contains(u"missingtable"));
            QVERIFY(sink.jobs().empty());
            // A failed query leaves no document behind, not even an empty one.
            QVERIFY(!w.document());
        } else {
            QVERIFY(script.log().isEmpty());
            QCOMPARE(int(sink.jobs().size()), 1);
            QCOMPARE(sink.jobs().front().request.printer, QStringLiteral("P2"));
            // The paper is not among the values noted in the callback; this shows that the job
            // went out on the stock's 15840 height, not the 20160 set before the run.
            QCOMPARE(sink.jobs().front().document.page(1).sizeTwips, QSize(12240, 15840));
        }
    }
};

// Supplies main and runs the private slots as tests. Because the Q_OBJECT class is defined in a
// .cpp, its moc output has to be included after it.
QTEST_MAIN(TestLabelSheet)
#include "tst_labelsheet.moc"
